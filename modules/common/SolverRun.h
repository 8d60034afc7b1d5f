#pragma once

#include <QString>
#include <QStringList>

class CBlockSimulation;
class IProcess;

// Runs of the block solvers (one working directory per run, local or on a
// remote computer over SSH). Run directory after preparation:
//   save/ plot/ log/   made when missing (one level: the working directory must exist)
//   inputfile          the solver input file of the simulation
//   machinefile        remote MPI runs only ("Run.ParallelMethod" not 1): the host file
// A continued run tells the solver to load "./save/".
namespace SolverRun
{
// The run settings the run dialog stores in the simulation.
struct SRunSettings
{
    bool remote = false;
    QString workingDirectory;
    QString solverPath;
    // "Run.ProcessCount" for a local run, the chosen servers' total for a remote one.
    qint64 processCount = 1;
    qint64 parallelMethod = 0;
    bool continueRun = false;
    // The main remote server; -1 for a local run.
    qint64 serverId = -1;
};

// What a start hands to the process: a program with arguments (local), or one
// shell line (remote, commandLine not empty).
struct SStartLine
{
    QString program;
    QStringList arguments;
    QString commandLine;
};

// The settings of a simulation as the next run would use them.
SRunSettings readSettings(const CBlockSimulation& simulation);

// Makes the working directory ready (directories, input file, host file; nothing without a
// working directory); false after a critical box ("Connection", "Create Directory",
// "Input File", "Machine File").
bool prepare(CBlockSimulation& simulation);

// The start of a run: local, the solver path with the process count and
// "--f inputfile" (continuation appended to that one argument); remote, the
// line "cd -- <wd> && echo pid $$ && exec <solver> <count> machinefile '--f inputfile...'"
// with the directory and solver quoted as single shell words. False when the
// line cannot be made safely (a NUL, CR or LF in the directory or solver path).
bool startLine(const SRunSettings& settings, SStartLine* line);

// Prepares and starts the simulation's run; true when started or already running,
// false without a process, when the user refused the run settings or preparation failed.
bool start(CBlockSimulation& simulation);

// Writes the instruction file "<run directory>/<fileName>" of a running process,
// one line each ended by "\n", replacing the file: locally through a save file,
// remotely through an upload on the process's server. Nothing for an empty list or
// a line holding a control character. False after a critical box ("Error" or "Connection").
bool writeInstructions(const IProcess& process, const QString& fileName, const QStringList& lines);

// What the stop menu of a running solver chose.
enum StopChoice_e
{
    StopNone,
    StopKill,
    StopSave
};
// Asks at the cursor, through the prompt seam, "Kill Run (without saving data)" or the
// module's saving stop text.
StopChoice_e askStopChoice(const QString& saveText);
} // namespace SolverRun
