// A Dravo simulation file, opened as the program opens it (model, display
// bytes of the active view, camera) and then imported into the simulation it
// opened as (ids shifted, display applied). Damaged files are refused with a
// message or load what is sound; nothing stops the program. The bytes read as
// the simulation's own (pack and solver) are taken whole or refused unchanged.

#include "FuzzSupport.h"

#include "core/DMatrix4x4.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "modules/dravo/module/CDravoModule.h"

TAVLO_FUZZ_TARGET(dravo_simulation)
{
    Fuzz::setUp();
    static CDravoModule* module = [] {
        Fuzz::readDravoHelpLists();
        return new CDravoModule;
    }();
    Fuzz::acceptingPrompt();
    const QString path = Fuzz::writeFile("case.tavlo", Fuzz::bytes(data, size));
    const qint64 id = module->startOpenSimulation(path, -1);
    if (id != -1) {
        ISimulation* simulation = SimulationManager()->getSimulation(id);
        if (!simulation)
            Fuzz::fail("an opened simulation that is not registered");
        module->startImportSimulationFile(id, path, true, DMatrix4x4());
        // The file read as the simulation's own bytes (its pack and solver): taken or refused whole.
        const QByteArray own = simulation->saveOwnToByteArray();
        if (!simulation->loadOwnFromByteArray(Fuzz::bytes(data, size)) && simulation->saveOwnToByteArray() != own)
            Fuzz::fail("refused own bytes changed the simulation");
    }
    SimulationManager()->reset();
    return 0;
}
