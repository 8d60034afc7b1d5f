// Simulation bytes (the pack and every item's entry and bytes), loaded the
// three ways the program loads them: into an empty simulation (opening a
// file), over existing items (undo and redo), and as an import that appends
// the items with shifted ids. The first byte chooses the way. Whatever
// loads keeps every item findable by its ids; what does not load leaves the
// simulation as it was.

#include "FuzzSupport.h"

#include "common/CTestSimulation.h"

TAVLO_FUZZ_TARGET(simulation)
{
    Fuzz::setUp();
    if (size < 1)
        return 0;
    const int way = data[0] % 3;
    // Registered, as the program's simulations are, so that its items find it.
    SRegisteredSimulation registered;
    CTestSimulation& simulation = *registered.simulation;
    if (way != 0) {
        Fuzz::addNamedItems(simulation);
        simulation.getItem(1, 0)->setParameter("#ChildIdList", QVector<long long>{2, 3}, QVector<long long>());
        simulation.setName("Existing");
    }
    if (way == 2) {
        simulation.setIsImporting(true);
        simulation.setImportIdOffset(simulation.generateItemId());
    }
    const QByteArray before = simulation.saveToByteArray();
    const bool loaded = simulation.loadFromByteArray(Fuzz::bytes(data + 1, size - 1), 1.7);
    simulation.setImportIdOffset(0);
    simulation.setIsImporting(false);
    if (!loaded && simulation.saveToByteArray() != before)
        Fuzz::fail("a failed load changed the simulation");
    Fuzz::checkItemsFindable(simulation);
    if (loaded) {
        // What loaded saves to bytes that load again.
        CTestSimulation again;
        if (!again.loadFromByteArray(simulation.saveToByteArray(), -1))
            Fuzz::fail("saved bytes of a loaded simulation do not load");
        Fuzz::checkItemsFindable(again);
        simulation.generateItemId();
    }
    SimulationManager()->reset();
    return 0;
}
