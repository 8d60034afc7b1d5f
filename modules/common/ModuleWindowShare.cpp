/*
 * Shows a module's share of the main window, sets its run actions, reads its view mask and finds
 * its simulation. The functions keep no state: what they need comes from the arguments, the
 * actions and the simulation manager.
 */
#include "modules/common/ModuleWindowShare.h"

#include "framework/CModuleInterface.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QToolBar>

void ModuleWindowShare::show(const CModuleInterface& module, const QVector<QAction*>& maskActions,
                             const QVector<QAction*>& offered)
{
    for (QMenu* menu : module.getMenuList()) {
        menu->menuAction()->setVisible(true);
        menu->update();
    }
    for (QToolBar* bar : module.getToolBarList())
        bar->setVisible(true);
    for (QAction* action : module.getToolBarActionList())
        action->setVisible(true);
    for (QAction* action : module.getImportActionList() + module.getExportActionList() + module.getActionList())
        action->setVisible(true);
    // Must come last: the loops above may just have shown mask actions that are not offered.
    for (QAction* action : maskActions)
        action->setVisible(offered.contains(action));
}

void ModuleWindowShare::showRunState(QAction* startRun, const QVector<QAction*>& liveRunActions, bool canRun,
                                     bool running)
{
    if (startRun) {
        startRun->setEnabled(canRun && !running);
        startRun->setIcon(QIcon(running ? QStringLiteral(":/Icons/running.png") : QStringLiteral(":/Icons/start.ico")));
    }
    // Null entries are allowed, so a module can pass an action it does not have.
    for (QAction* action : liveRunActions)
        if (action)
            action->setEnabled(canRun && running);
}

qint64 ModuleWindowShare::checkedMask(const QVector<QAction*>& maskActions, const QVector<QAction*>& offered)
{
    qint64 mask = 0;
    qint64 bit = 1;
    for (QAction* action : maskActions) {
        if (offered.contains(action) && action->isChecked())
            mask += bit;
        // The bit moves on for skipped actions too, so it stays tied to the position: with the
        // first and third checked the mask is 1 + 4 = 5.
        bit *= 2;
    }
    return mask;
}

ISimulation* ModuleWindowShare::findSimulation(qint64 simulationId, qint64 moduleType)
{
    // The id is tested against the list of registered ones first, so an old id gives null here.
    if (!SimulationManager()->getSimulationIdList().contains(simulationId))
        return nullptr;
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    return simulation && simulation->getModuleType() == moduleType ? simulation : nullptr;
}
