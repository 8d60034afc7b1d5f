// Undo-step bytes of a PLOT3D simulation (the base's state and every block's
// placement) compared with and loaded into a registered simulation. Damaged
// bytes are refused; what loads is the same state as the bytes it came from.

#include "FuzzSupport.h"

#include "framework/CSimulationManager.h"
#include "modules/plot3d/model/CPlot3DSimulation.h"

TAVLO_FUZZ_TARGET(plot3d_undo_state)
{
    Fuzz::setUp();
    Fuzz::acceptingPrompt();
    auto* simulation = new CPlot3DSimulation;
    SimulationManager()->addSimulation(simulation, 1);
    const QByteArray bytes = Fuzz::bytes(data, size);
    simulation->getIsSameStateByteArray(bytes);
    if (simulation->loadStateFromByteArray(bytes) &&
        !simulation->getIsSameStateByteArray(simulation->saveStateByteArray()))
        Fuzz::fail("a loaded undo state differs from itself saved again");
    SimulationManager()->reset();
    return 0;
}
