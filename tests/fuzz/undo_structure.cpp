// An action that deletes an item, makes one and renames another, each name the input, and
// sets the simulation's own value to it (a structure action): undo and redo bring back exactly
// the model bytes before and after it. The input read as the simulation's own bytes is taken
// whole or refused with nothing changed.

#include "FuzzSupport.h"

#include "common/CTestSimulation.h"
#include "framework/CSimulationManager.h"

TAVLO_FUZZ_TARGET(undo_structure)
{
    Fuzz::setUp();
    SRegisteredSimulation registered;
    CTestSimulation& simulation = *registered.simulation;
    Fuzz::addNamedItems(simulation);
    const QByteArray input = Fuzz::bytes(data, size);
    const QString name = QString::fromUtf8(input);
    const QVector<CItem*> items = simulation.getItemList(-1);
    // The last item names the second: the deletion tells it.
    items.at(3)->addDependedItemId(items.at(1)->getId());
    const QByteArray before = simulation.saveToByteArray();
    simulation.startStructureAction(QVector<const CItem*>{items.at(0)});
    items.at(0)->setName(name, 0);
    simulation.removeItem(items.at(1)->getId(), items.at(1)->getInnerId());
    simulation.add(1)->setName(name, 0);
    simulation.setParameter("Own", name, QString());
    simulation.endAction(false);
    const QByteArray after = simulation.saveToByteArray();
    if (simulation.getUndoCount() != 1)
        Fuzz::fail("a structure action that deleted and made items left no step");
    for (int round = 0; round < 2; ++round) {
        simulation.undoAction();
        if (simulation.saveToByteArray() != before)
            Fuzz::fail("an undo of a structure action does not bring the items back");
        Fuzz::checkItemsFindable(simulation);
        simulation.redoAction();
        if (simulation.saveToByteArray() != after)
            Fuzz::fail("a redo of a structure action does not bring its changes back");
        Fuzz::checkItemsFindable(simulation);
    }
    const QByteArray own = simulation.saveOwnToByteArray();
    if (!simulation.loadOwnFromByteArray(input) && simulation.saveOwnToByteArray() != own)
        Fuzz::fail("refused own bytes changed the simulation");
    SimulationManager()->reset();
    return 0;
}
