// A whole Corvu simulation file opened as the program opens it (model with its
// solver settings and blocks, display bytes, camera), then its input file
// written as "Export > Input File..." writes it, and the simulation saved and
// opened again. Damaged files are refused with a message or load what is
// sound; nothing stops the program.

#include "FuzzSupport.h"

#include "framework/CSimulationManager.h"
#include "modules/corvu/module/CCorvuModule.h"
#include "modules/corvu/solver/CorvuHelpLists.h"

TAVLO_FUZZ_TARGET(corvu_simulation_file)
{
    Fuzz::setUp();
    static CCorvuModule* module = [] {
        extractCorvuData();
        return new CCorvuModule;
    }();
    Fuzz::writeInputFile(Fuzz::openSimulationFile(*module, Fuzz::bytes(data, size)));
    SimulationManager()->reset();
    return 0;
}
