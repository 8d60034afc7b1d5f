// Model bytes of a Pelmo simulation (the simulation body and the solver
// settings pack) loaded into a registered simulation, as opening a file does.
// What does not load leaves the solver settings as they were; what loads saves
// to bytes that load again.

#include "FuzzSupport.h"

#include "framework/CSimulationManager.h"
#include "modules/pelmo/model/CPelmoSimulation.h"

TAVLO_FUZZ_TARGET(pelmo_simulation)
{
    Fuzz::setUp();
    Fuzz::acceptingPrompt();
    auto* simulation = new CPelmoSimulation;
    SimulationManager()->addSimulation(simulation, 1);
    const QByteArray before = simulation->getSolver().saveToByteArray();
    const bool loaded = simulation->loadFromByteArray(Fuzz::bytes(data, size), 1.0);
    if (!loaded && simulation->getSolver().saveToByteArray() != before)
        Fuzz::fail("a failed load changed the solver settings");
    if (loaded)
    {
        auto* again = new CPelmoSimulation;
        SimulationManager()->addSimulation(again, 1);
        if (!again->loadFromByteArray(simulation->saveToByteArray(), 1.0))
            Fuzz::fail("saved bytes of a loaded Pelmo simulation do not load");
    }
    SimulationManager()->reset();
    return 0;
}
