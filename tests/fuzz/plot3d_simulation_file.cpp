// A whole PLOT3D simulation file opened as the program opens it (model with its
// blocks and surfaces, display bytes, camera), saved and opened again. Damaged
// files are refused with a message or load what is sound; nothing stops the
// program.

#include "FuzzSupport.h"

#include "framework/CSimulationManager.h"
#include "modules/plot3d/module/CPlot3DModule.h"

TAVLO_FUZZ_TARGET(plot3d_simulation_file)
{
    Fuzz::setUp();
    static CPlot3DModule* module = new CPlot3DModule;
    Fuzz::openSimulationFile(*module, Fuzz::bytes(data, size));
    SimulationManager()->reset();
    return 0;
}
