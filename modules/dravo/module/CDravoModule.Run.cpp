// The Dravo module's run commands: start, stop, run instructions, the run
// actions' state and parameter sweeps.
//
// Run instruction file "dravo.ins" in the run directory: ASCII, one instruction
// per line, each line ended by "\n"; every writing replaces the whole file.

#include "modules/dravo/module/CDravoModule.h"
#include "core/SaveFile.h"

#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IProcess.h"
#include "framework/IPrompt.h"
#include "modules/common/SolverRun.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/dialogs/CInstructionDialog.h"
#include "modules/dravo/dialogs/CStartRunDialog.h"
#include "modules/dravo/dialogs/CSweepSimulationDialog.h"

#include <QAction>
#include <QDir>
#include <QSaveFile>

#include <algorithm>

namespace
{
// True when a line holds no control character (it stays one line of the file).
bool isPlainLine(const QString& line)
{
    // Space (0x20) passes, while a tab (0x09) or a line feed (0x0a) is refused. An empty line
    // passes too, as it has no character to fail on.
    return std::none_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}
} // namespace

void CDravoModule::SlotStartRun()
{
    CDravoSimulation* simulation = activeSimulation();
    if (!simulation || simulation->getOpenSimulation() != OpenSimulationEdit || simulation->getIsRunning())
        return;
    // Checked before the dialog opens, so the user does not fill it in for a simulation that has
    // no case file yet.
    if (simulation->getFileName().isEmpty()) {
        Prompt().message(nullptr, PromptCritical, tr("Simulation Not Saved"),
                         tr("Please save the simulation before starting a run"));
        return;
    }
    CStartRunDialog dialog;
    dialog.setSimulationId(simulation->getId());
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    // The dialog may have outlived the simulation's tab.
    simulation = findSimulation(simulation->getId());
    // The terminal is brought up only for a run that really started.
    if (simulation && simulation->startRun())
        WidgetManager()->showTerminal();
}

void CDravoModule::SlotStopRun()
{
    CDravoSimulation* simulation = activeSimulation();
    if (!simulation || !simulation->getIsRunning())
        return;
    // The id is kept rather than the pointer, because the simulation may be closed or its run may
    // end while the question is on screen. Both are tested again after the answer.
    const qint64 id = simulation->getId();
    const SolverRun::StopChoice_e choice = SolverRun::askStopChoice(tr("Stop Run (save restart)"));
    simulation = findSimulation(id);
    if (choice == SolverRun::StopNone || !simulation || !simulation->getIsRunning())
        return;
    // Kill ends the run through the simulation at once. The other choice writes a "stop"
    // instruction and leaves the ending to the solver.
    if (choice == SolverRun::StopKill)
        simulation->stopRun();
    else
        SlotInstructRun({QStringLiteral("stop")});
}

// Sends instructions to the active run. A list passed in is written without asking; an empty one
// opens the dialog, and if that is cancelled the list stays empty and nothing is written.
void CDravoModule::SlotInstructRun(const QStringList& instructions)
{
    CDravoSimulation* simulation = activeSimulation();
    if (!simulation || simulation->getOpenSimulation() != OpenSimulationEdit || !simulation->getIsRunning())
        return;
    QStringList lines = instructions;
    if (lines.isEmpty()) {
        CInstructionDialog dialog;
        if (Prompt().dialog(&dialog) == QDialog::Accepted)
            lines = dialog.getInstructionList();
    }
    // One unfit line drops the whole list, since a line feed inside it would become two
    // instructions in the file.
    if (lines.isEmpty() || !std::all_of(lines.begin(), lines.end(), isPlainLine))
        return;
    IProcess* process = simulation->getProcess();
    const QString directory = process ? process->getRunDirectory() : QString();
    const QString path = directory + QDir::separator() + "dravo.ins";
    QSaveFile file(path);
    // Without a process the directory is empty, and this test comes first, so the path built from
    // it is not opened.
    if (directory.isEmpty() || !file.open(QIODevice::WriteOnly)) {
        Prompt().message(nullptr, PromptCritical, tr("Error"),
                         tr("Failed to open instruction file for writing (%1)").arg(path));
        return;
    }
    // The content is put together in memory so that one write can be compared with its full
    // length: {"stop"} gives 5 bytes, the word and its line end.
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + '\n';
    // QSaveFile keeps the old file in place until the commit, so a running solver does not meet a
    // half-written one.
    if (file.write(bytes) != bytes.size() || !commitSaveFile(file))
        Prompt().message(nullptr, PromptCritical, tr("Error"),
                         tr("Failed to open instruction file for writing (%1)").arg(path));
}

void CDravoModule::SlotSimulationProcessStateChanged(qint64 simulationId, QProcess::ProcessState)
{
    // The run actions follow the run through the module's one action refresh.
    ISimulation* simulation = getActiveSimulation();
    // The signal comes for other simulations too, and these must not change the actions of the
    // active one. The last test covers the time before the actions exist.
    if (!simulation || simulation->getId() != simulationId || simulation->getModuleType() != getModuleType() ||
        !m_pStartRunA)
        return;
    refreshActions(getActiveViewId(), simulationId);
}

void CDravoModule::SlotSweepSimulation()
{
    CSweepSimulationDialog dialog(getActiveSimulationId(), nullptr);
    // The lists run in parallel with four entries each: entry 0 is "Mach", "Flow.Mach", 0.4,
    // CheckUnchanged and 0. A new parameter needs an entry in all five.
    dialog.setParameterList({"Mach", "Alpha", "Beta", "Height"}, {"Flow.Mach", "Flow.Alpha", "Flow.Beta", "Flow.Height"},
                            {0.4, 0, 0, 0}, {CheckUnchanged, CheckUnchanged, CheckUnchanged, CheckTrue},
                            {0, -1, -1, -1});
    Prompt().dialog(&dialog);
}
