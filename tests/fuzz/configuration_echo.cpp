// A solver's configuration echo ("global.log") imported into a Dravo
// simulation as the import command does: any text is imported or refused,
// and a refused import restores the simulation to the state it had.

#include "FuzzSupport.h"

#include "common/CScriptedPrompt.h"
#include "framework/CSimulationManager.h"
#include "modules/dravo/model/CDravoSimulation.h"

#include <QDir>

TAVLO_FUZZ_TARGET(configuration_echo)
{
    Fuzz::setUp();
    Fuzz::readDravoHelpLists();
    const QString directory = QDir::currentPath();
    const QString path = Fuzz::writeFile("global.log", Fuzz::bytes(data, size));
    auto* simulation = new CDravoSimulation;
    const qint64 id = SimulationManager()->addSimulation(simulation, 1);
    const QByteArray before = simulation->saveStateByteArray();
    simulation->startAction();
    simulation->setIsImporting(true);
    simulation->setImportIdOffset(simulation->generateItemId() - 1);
    const bool imported = simulation->importGlobalLog(path);
    simulation->setImportIdOffset(0);
    simulation->setIsImporting(false);
    simulation->endAction(!imported);
    if (!imported) {
        if (!simulation->loadStateFromByteArray(before) || !simulation->getIsSameStateByteArray(before))
            Fuzz::fail("a refused echo that leaves the simulation changed");
    }
    SimulationManager()->removeSimulation(id, 1);
    SimulationManager()->reset();
    // The import makes the echo's folder the current one.
    QDir::setCurrent(directory);
    return 0;
}
