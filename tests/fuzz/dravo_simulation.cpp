// A Dravo simulation file, opened as the program opens it (model, display
// bytes of the active view, camera) and then imported into the simulation it
// opened as (ids shifted, display applied). Damaged files are refused with a
// message or load what is sound; nothing stops the program.

#include "FuzzSupport.h"

#include "common/CScriptedPrompt.h"
#include "core/DMatrix4x4.h"
#include "framework/CSimulationManager.h"
#include "modules/common/GasComponents.h"
#include "modules/dravo/module/CDravoModule.h"
#include "modules/dravo/solver/DravoHelpLists.h"

#include <QDialog>

namespace
{
// Answers the dialog of zones whose grid files are missing (shown until accepted) with an
// accept, every other question with a cancel.
class CAcceptingPrompt : public CScriptedPrompt
{
public:
    int dialog(QDialog*) override { return QDialog::Accepted; }
};
} // namespace

TAVLO_FUZZ_TARGET(dravo_simulation)
{
    Fuzz::setUp();
    static CAcceptingPrompt prompt;
    static CDravoModule* module = [] {
        ExtractYuVOComponents();
        ExtractP3DData();
        ExtractLogData();
        return new CDravoModule;
    }();
    prompt.clear();
    setPrompt(&prompt);
    const QString path = Fuzz::writeFile("case.tavlo", Fuzz::bytes(data, size));
    const qint64 id = module->startOpenSimulation(path, -1);
    if (id != -1) {
        ISimulation* simulation = SimulationManager()->getSimulation(id);
        if (!simulation)
            Fuzz::fail("an opened simulation that is not registered");
        module->startImportSimulationFile(id, path, true, DMatrix4x4());
    }
    SimulationManager()->reset();
    return 0;
}
