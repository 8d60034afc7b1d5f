// Analysed runs of the Dravo module: opening a solver's run folder, and
// reloading it while the run goes on or after it ended.

#include "modules/dravo/module/CDravoModule.h"

#include "framework/CPreferences.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IMainWindow.h"
#include "framework/IPrompt.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/common/CWaitCursor.h"
#include "modules/common/SimulationFiles.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QMenu>

#include <cmath>

namespace
{
// Null when no widget is registered as the main window or it lacks this interface, so callers must
// test the result.
IMainWindow* mainWindow()
{
    return dynamic_cast<IMainWindow*>(WidgetManager()->getWidget(WidgetMainWindow));
}
} // namespace

// Returns the new simulation's id, or -1 when the folder prompt is cancelled or the load fails. An
// empty path asks for the folder; a viewId of -1 means the active view.
qint64 CDravoModule::startAnalyzeSimulation(const QString& path, qint64 viewId) const
{
    QString directory = path;
    if (directory.isEmpty()) {
        QString start = Preferences()->getRecentDirectory();
        // A remembered folder that has since been removed is not offered as the starting point.
        if (!start.isEmpty() && !QDir(start).exists())
            start.clear();
        directory = Prompt().existingDirectory(nullptr, QStringLiteral("Select DRAVO solution directory"), start);
        if (directory.isEmpty())
            return -1;
    }

    auto* simulation = new CDravoSimulation;
    simulation->setOpenSimulation(OpenSimulationAnalyze);
    // The load further down is given no path, so the folder has to be stored in the simulation
    // first.
    simulation->setParameter("Directory", directory, QString());
    simulation->setName(QDir(directory).dirName() + QStringLiteral("-Dravo"));
    simulation->setToolTip(directory);
    const qint64 target = viewId == -1 ? getActiveViewId() : viewId;
    const qint64 id = SimulationManager()->addSimulation(simulation, target);

    CWaitCursor wait;
    // Drawing stays blocked while the data is only partly loaded. Both ways out must lift the
    // block, and the failing one does so while the id still belongs to a simulation.
    WidgetManager()->blockSimulationViewDrawing(id, true);
    if (!simulation->loadAnalyzeSimulation(true)) {
        WidgetManager()->blockSimulationViewDrawing(id, false);
        SimulationManager()->removeSimulation(id, target);
        return -1;
    }
    WidgetManager()->blockSimulationViewDrawing(id, false);
    // The display left at the last close of the run, when it was backed up: what the run's
    // folder holds, against which a restart measures what it would lose.
    simulation->restoreDisplayFromFile(target);
    // Has to follow the display restore, so that the restored display is part of the state taken
    // as saved.
    SimulationFiles::takeAsSaved(*simulation, target);
    simulation->refreshViews();
    // Reached only after a successful load: a cancelled prompt or a failed load leaves the
    // remembered folder as it was.
    Preferences()->setRecentDirectory(directory);
    Preferences()->savePreferences(QStringLiteral("MORVEK"), QStringLiteral("TAVLO"));
    return id;
}

bool CDravoModule::canRefreshSimulation(qint64 simulationId) const
{
    // An unknown id or another kind of simulation gives null and so false. startRefreshSimulation
    // relies on this check for its static_cast.
    const auto* simulation = dynamic_cast<CDravoSimulation*>(SimulationManager()->getSimulation(simulationId));
    return simulation && simulation->getModuleType() == getModuleType() &&
           simulation->getOpenSimulation() != OpenSimulationEdit;
}

bool CDravoModule::startRefreshSimulation(qint64 simulationId) const
{
    if (!canRefreshSimulation(simulationId))
        return false;
    auto* simulation = static_cast<CDravoSimulation*>(SimulationManager()->getSimulation(simulationId));

    bool incremental = false;
    // With fewer than two time codes there is no choice to offer and everything is reloaded.
    // Dismissing the menu returns false before any data is read.
    if (simulation->getTimeCodeCount() >= 2) {
        QMenu menu;
        QAction* additional = menu.addAction(QStringLiteral("Load additional transient data"));
        menu.addAction(QStringLiteral("Reload all simulations' data"));
        QAction* chosen = Prompt().menu(&menu, QCursor::pos());
        if (!chosen)
            return false;
        incremental = chosen == additional;
    }

    CWaitCursor wait;
    if (incremental) {
        simulation->readGlobalLogLocally(QString());
        const double last = simulation->getTimeCodeRange().y();
        // Reading resumes from the last time code held, cut to a whole number: 1200.7 passes 1200.
        // A range without a finite end passes 0, as converting infinity or NaN to an integer is
        // undefined.
        simulation->readSolutionData(QString(), std::isfinite(last) ? qint64(last) : 0);
        simulation->reportRunGridIssues();
    } else {
        simulation->refreshAnalyzeSimulation();
    }
    // Counted again because the reload may have added time codes: a run that had one before may
    // now have two.
    if (simulation->getTimeCodeCount() >= 2)
        if (IMainWindow* window = mainWindow())
            window->SlotActiveSimulationChanged();
    simulation->refreshViews();
    return true;
}
