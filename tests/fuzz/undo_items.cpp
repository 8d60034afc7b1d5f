// An edit of one item alone (an items action) that gives it the input as its name and as its
// display in the view: the step keeps that item's bytes and display only, its undo and redo
// bring back exactly what the item wrote before and after, and the other items are left alone.

#include "FuzzSupport.h"

#include "common/CTestSimulation.h"
#include "framework/CSimulationManager.h"

TAVLO_FUZZ_TARGET(undo_items)
{
    Fuzz::setUp();
    SRegisteredSimulation registered;
    CTestSimulation& simulation = *registered.simulation;
    Fuzz::addNamedItems(simulation);
    const QVector<CItem*> items = simulation.getItemList(-1);
    CItem* edited = items.at(1);
    edited->loadDispFromByteArray("shown", 1, -1);
    const QByteArray input = Fuzz::bytes(data, size);
    const QByteArray bytesBefore = edited->saveToByteArray();
    const QByteArray displayBefore = edited->saveDispToByteArray(1);
    const QByteArray othersBefore = items.at(0)->saveToByteArray() + items.at(2)->saveToByteArray();
    simulation.startItemsAction(QVector<const CItem*>{edited});
    edited->setName(QString::fromUtf8(input), 0);
    edited->loadDispFromByteArray(input, 1, -1);
    simulation.endAction(false);
    const QByteArray bytesAfter = edited->saveToByteArray();
    const QByteArray displayAfter = edited->saveDispToByteArray(1);
    const bool changed = bytesAfter != bytesBefore || displayAfter != displayBefore;
    if (simulation.getUndoCount() != (changed ? 1 : 0))
        Fuzz::fail("an items edit left a step when it changed nothing, or none when it did");
    if (changed) {
        simulation.undoAction();
        if (simulation.getItemList(-1) != items || edited->saveToByteArray() != bytesBefore ||
            edited->saveDispToByteArray(1) != displayBefore)
            Fuzz::fail("an undo of an items edit does not bring the item back");
        simulation.redoAction();
        if (edited->saveToByteArray() != bytesAfter || edited->saveDispToByteArray(1) != displayAfter)
            Fuzz::fail("a redo of an items edit does not bring the edit back");
    }
    if (items.at(0)->saveToByteArray() + items.at(2)->saveToByteArray() != othersBefore)
        Fuzz::fail("an items edit changed another item");
    Fuzz::checkItemsFindable(simulation);
    SimulationManager()->reset();
    return 0;
}
