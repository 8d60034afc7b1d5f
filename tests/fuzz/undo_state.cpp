// Undo-step bytes (the model, then each view's display and the time it is shown at) loaded into a
// simulation shown in a view, over the items it has, as undo and redo load them. Whatever loads
// keeps every item findable, writes a state that loads back to itself, and goes through an edit of
// an item and the display, its undo and its redo; damaged bytes are refused.

#include "FuzzSupport.h"

#include "common/CTestSimulation.h"
#include "framework/CSimulationManager.h"

TAVLO_FUZZ_TARGET(undo_state)
{
    Fuzz::setUp();
    SRegisteredSimulation registered;
    CTestSimulation& simulation = *registered.simulation;
    Fuzz::addNamedItems(simulation);
    simulation.loadDispFromByteArray("shown", 1, -1);
    const QByteArray bytes = Fuzz::bytes(data, size);
    simulation.getIsSameStateByteArray(bytes);
    if (simulation.loadStateFromByteArray(bytes)) {
        Fuzz::checkItemsFindable(simulation);
        const QByteArray state = simulation.saveStateByteArray();
        if (!simulation.loadStateFromByteArray(state) || !simulation.getIsSameStateByteArray(state))
            Fuzz::fail("a loaded undo state does not load back to itself");
        if (CItem* first = simulation.getItemList(-1).value(0)) {
            const QString name = first->getName(0);
            const QByteArray display = simulation.saveDispToByteArray(1);
            simulation.startAction();
            first->setName(name + "x", 0);
            simulation.loadDispFromByteArray(display + "x", 1, -1);
            simulation.endAction(false);
            if (simulation.getUndoCount() != 1)
                Fuzz::fail("an edit of an item's name made no undo step");
            simulation.undoAction();
            if (simulation.getItemList(-1).value(0) != first || first->getName(0) != name ||
                simulation.saveDispToByteArray(1) != display)
                Fuzz::fail("an undo does not bring the item's name and the display back");
            simulation.redoAction();
            if (first->getName(0) != name + "x" || simulation.saveDispToByteArray(1) != display + "x")
                Fuzz::fail("a redo does not bring the edit back");
            Fuzz::checkItemsFindable(simulation);
        }
    }
    SimulationManager()->reset();
    return 0;
}
