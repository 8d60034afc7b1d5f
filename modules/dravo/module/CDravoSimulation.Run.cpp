// Runs of a Dravo simulation on this computer: run settings, the prepared run
// directory, the solver's command line and the load-balance estimate.
//
// Run directory after preparation:
//   restart/     the solver's restart files (a continued run reads ./restart/)
//   backup/      kept for the solver
//   input_file   the whole input file, never split

#include "modules/dravo/model/CDravoSimulation.h"

#include "framework/CDebugger.h"
#include "framework/CSimulationManager.h"
#include "framework/IProcess.h"
#include "framework/IPrompt.h"
#include "modules/dravo/module/CDravoModule.h"
#include "modules/dravo/model/CZone.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace
{
// Makes one directory level when it is missing; false when it cannot.
bool ensureDirectory(const QString& path)
{
    // mkdir reports failure for an existing directory, hence the test before it. It creates no
    // parents, so the run directory itself must already exist.
    return QFileInfo(path).isDir() || QDir().mkdir(path);
}
} // namespace

void CDravoSimulation::setCorePerBoardCount(qint64 count)
{
    // Must use the same key as getCorePerBoardCount, whose value startRun passes as the last
    // number after -parallel.
    setParameter("Run.CorePerBoardCount", count, qint64(1));
}

qint64 CDravoSimulation::getCorePerBoardCount() const
{
    return getParameterInt("Run.CorePerBoardCount", 1);
}

bool CDravoSimulation::prepareRun(bool attachProcess)
{
    const QString directory = QDir(getUsedWorkingDirectory()).absolutePath();
    const QString separator = QDir::separator();
    if (!ensureDirectory(directory + separator + "restart") || !ensureDirectory(directory + separator + "backup"))
        return false;
    const bool written =
        exportInputFile(directory + separator + "input_file", InputFileModeAll, QVector<qint64>(), true, false);
    IProcess* process = getProcess();
    // The process is pointed at the directory only once the input file is written; without a
    // process the result still tells whether the writing worked.
    if (attachProcess && written && process) {
        process->setRunDirectory(directory);
        process->setProcessWorkingDirectory(directory);
    }
    return written;
}

bool CDravoSimulation::startRun()
{
    IProcess* process = getProcess();
    if (!process)
        return false;
    // A run in progress counts as success, and its directory and output stay untouched.
    if (getIsRunning())
        return true;
    if (getFileName().isEmpty())
        return false;
    // Set before the path checks, since the solver file is looked up on this computer.
    process->setRemoteServerId(-1);
    const QString solver = getSolverPath();
    const QFileInfo solverInfo(solver);
    if (solver.isEmpty() || !solverInfo.isFile())
        return false;
    if (solver.contains(QLatin1Char(' '))) {
        Prompt().message(nullptr, PromptCritical, "Invalid Path",
                         "The entered DRAVO solver path should not contain any spaces", PromptButton::Ok);
        return false;
    }
    // The path may come from a simulation file: it runs only as an executable file, as
    // one program (never through a shell), and after the user agreed to it.
    if (!solverInfo.isExecutable()) {
        Prompt().message(nullptr, PromptCritical, "Invalid Solver", "The selected solver is not an executable file",
                         PromptButton::Ok);
        return false;
    }
    // Asked before prepareRun, so a refusal leaves the run directory as it was.
    if (!confirmRunSettings(CDravoModule::getDefaultDravoExectuable()))
        return false;
    if (!prepareRun(true))
        return false;
    // The relative names work because prepareRun(true) made the run directory the process's
    // working directory. A continued run on 2 boards with 8 cores each gets: -f input_file -sim
    // load ./restart/ -parallel 2 8.
    QStringList arguments{"-f", "input_file"};
    if (m_bContinueRun)
        arguments << "-sim" << "load" << "./restart/";
    arguments << "-parallel" << QString::number(getBoardCount()) << QString::number(getCorePerBoardCount());
    // Only a fresh run drops the earlier output, and only after preparation succeeded; a continued
    // run keeps it.
    if (!m_bContinueRun)
        SimulationManager()->clearSimulationProcessOutput(getId());
    process->start(solver, arguments, false);
    return true;
}

double CDravoSimulation::evaluateEfficiency() const
{
    const qint64 boards = getBoardCount();
    const QVector<CItem*> zones = getItemList(ItemTypeZone);
    if (boards < 2 || zones.isEmpty())
        return 1.0;
    // The crop lists read below include the automatic crops only until clearAutoCropping, so an
    // early return added in between would leave them on the zones.
    applyAutoCropping();
    QVector<qint64> loads(int(boards), 0);
    QVector<qint64> unassigned;
    for (CItem* item : zones) {
        const auto* zone = dynamic_cast<const CZone*>(item);
        if (!zone)
            continue;
        QVector<qint64> sizes;
        // With fewer than two crops the zone counts as one block of all its cells.
        if (zone->getCropCount() >= 2) {
            const QVector<IVector3D>& minimum = zone->getCropMinList();
            const QVector<IVector3D>& maximum = zone->getCropMaxList();
            for (int i = 0; i < minimum.size() && i < maximum.size(); ++i) {
                // Each direction counts at least 1, so a flat block still has a load: an extent of
                // 10, 5, 0 gives 50. The product is formed in 64 bits.
                const IVector3D extent = maximum[i] - minimum[i];
                sizes.append(qMax<qint64>(extent.i, 1) * qMax<qint64>(extent.j, 1) * qMax<qint64>(extent.k, 1));
            }
        } else {
            sizes.append(zone->getCellCount());
        }
        const QVector<qint64>& board = zone->getCropBoardList();
        for (int i = 0; i < sizes.size(); ++i) {
            // Block i belongs to board entry i. A missing entry or -1 leaves the block for
            // balanceLoads to place; any other number outside 0 to boards - 1 leaves it out of the
            // estimate.
            const qint64 b = i < board.size() ? board[i] : -1;
            if (b == -1)
                unassigned.append(sizes[i]);
            else if (b >= 0 && b < boards)
                loads[int(b)] += sizes[i];
        }
    }
    clearAutoCropping();
    return balanceLoads(loads, unassigned);
}

double CDravoSimulation::balanceLoads(QVector<qint64> loads, QVector<qint64> unassigned)
{
    const int boards = loads.size();
    if (boards == 0)
        return 0.0;
    // Largest first: the big blocks are spread one per board, and the smaller ones then even out
    // the differences.
    std::sort(unassigned.begin(), unassigned.end(), std::greater<qint64>());
    const int first = qMin(unassigned.size(), boards);
    for (int i = 0; i < first; ++i)
        loads[i] += unassigned[i];
    int target = boards - 1;
    for (int i = first; i < unassigned.size(); ++i) {
        loads[target] += unassigned[i];
        // The target keeps receiving blocks until its load exceeds that of the next lower board
        // (board 1 for board 0), then moves down one, wrapping from 0 to the last. Two empty
        // boards with blocks 6, 5 and 4 become 6 and 5, then 6 and 9, and the result is 6/9, about
        // 0.67.
        const int neighbour = target == 0 ? qMin(1, boards - 1) : target - 1;
        if (loads[target] > loads[neighbour])
            target = target == 0 ? boards - 1 : target - 1;
    }
    const auto range = std::minmax_element(loads.begin(), loads.end());
    // An idle board gives 0, which also avoids dividing by zero when all loads are 0.
    if (*range.first == 0)
        return 0.0;
    return double(*range.first) / double(*range.second);
}
