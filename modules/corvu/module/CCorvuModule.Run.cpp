// The Corvu module's run commands: start, stop, run instructions and the run
// actions' state.
//
// Run instruction file "corvu.ins" in the run's working directory: one
// instruction per line, each ended by "\n"; every writing replaces the file.

#include "modules/corvu/module/CCorvuModule.h"

#include "framework/CWidgetManager.h"
#include "framework/IProcess.h"
#include "framework/IPrompt.h"
#include "modules/common/SolverRun.h"
#include "modules/corvu/dialogs/CCorvuRunDialog.h"
#include "modules/corvu/model/CCorvuSimulation.h"

#include <QAction>

void CCorvuModule::SlotStartRun()
{
    CCorvuSimulation* simulation = activeSimulation();
    if (!simulation || simulation->getIsRunning())
        return;
    const qint64 id = simulation->getId();
    CCorvuRunDialog dialog;
    dialog.setSimulationId(id);
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    // The dialog may have outlived the simulation's tab.
    simulation = findSimulation(id);
    if (simulation && simulation->startRun())
        WidgetManager()->showTerminal();
}

void CCorvuModule::SlotStopRun()
{
    CCorvuSimulation* simulation = activeSimulation();
    if (!simulation || !simulation->getIsRunning())
        return;
    const qint64 id = simulation->getId();
    const SolverRun::StopChoice_e choice = SolverRun::askStopChoice(tr("Stop Run (save data)"));
    simulation = findSimulation(id);
    if (choice == SolverRun::StopNone || !simulation || !simulation->getIsRunning())
        return;
    if (choice == SolverRun::StopKill)
        simulation->stopRun();
    else
        SlotInstructRun({QStringLiteral("stop")});
}

void CCorvuModule::SlotInstructRun(QStringList sInstructionList)
{
    CCorvuSimulation* simulation = activeSimulation();
    if (!simulation || !simulation->getIsRunning() || sInstructionList.isEmpty())
        return;
    IProcess* process = simulation->getProcess();
    if (process)
        SolverRun::writeInstructions(*process, QStringLiteral("corvu.ins"), sInstructionList);
}

void CCorvuModule::SlotSimulationProcessStateChanged(qint64 simulationId, QProcess::ProcessState)
{
    // The run actions follow the run through the module's one action refresh.
    ISimulation* simulation = getActiveSimulation();
    if (!simulation || simulation->getId() != simulationId || simulation->getModuleType() != getModuleType() ||
        !m_pStartRunA)
        return;
    refreshActions(getActiveViewId(), simulationId);
}
