// A whole Pelmo simulation file opened as the program opens it (model with its
// solver settings and blocks, display bytes, camera), then its input file
// written as "Export > Input File..." writes it, and the simulation saved and
// opened again. Damaged files are refused with a message or load what is
// sound; nothing stops the program, and the input file of many result files
// is written in time.

#include "FuzzSupport.h"

#include "framework/CSimulationManager.h"
#include "modules/pelmo/module/CPelmoModule.h"
#include "modules/pelmo/solver/PelmoHelpLists.h"

TAVLO_FUZZ_TARGET(pelmo_simulation_file)
{
    Fuzz::setUp();
    static CPelmoModule* module = [] {
        extractPelmoData();
        return new CPelmoModule;
    }();
    Fuzz::writeInputFile(Fuzz::openSimulationFile(*module, Fuzz::bytes(data, size)));
    SimulationManager()->reset();
    return 0;
}
