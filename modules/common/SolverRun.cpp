/*
 * Prepares a solver's working directory, starts the solver locally or through a remote shell line,
 * and writes instruction files for a run that is under way. A start reads the settings from the
 * simulation, builds the start line, asks the user to confirm, prepares the directory, then reads
 * the settings and builds the line once more before handing it to the process. No state is kept
 * here between calls: the settings live in the simulation, while the server id and run directory
 * put on the process at the start are what later instruction writes go by. Remote file work opens
 * a connection of its own each time, which ends with the scope.
 */
#include "modules/common/SolverRun.h"

#include "core/SaveFile.h"
#include "framework/CSimulationManager.h"
#include "framework/IProcess.h"
#include "framework/IPrompt.h"
#include "modules/common/CBlockSimulation.h"
#include "remote/IRemoteConnection.h"
#include "remote/ShellQuote.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <memory>

namespace
{
// The leading space matters: the text is appended to "--f inputfile" inside the same argument, not
// passed as a separate one.
const char* const ContinueText = " --solve -load.path ./save/";

void critical(const QString& title, const QString& text)
{
    Prompt().message(nullptr, PromptCritical, title, text, PromptButton::Ok);
}

// A connection that ends when it goes out of scope.
struct SConnection
{
    std::unique_ptr<IRemoteConnection> link{createRemoteConnection()};
    // Runs for a link that was never started too, since prepare makes this object for local runs
    // as well.
    ~SConnection()
    {
        if (link)
            link->endConnection();
    }
    // False after one box telling why, unless the connection told it itself.
    bool open(qint64 serverId)
    {
        if (!link)
            return false;
        // A negative server id is not tried at all and goes straight to the failure report.
        if (serverId >= 0 && link->startConnection(serverId))
            return true;
        tellConnectFailure(*link, nullptr);
        return false;
    }
    // Only a positive answer is a written file (0 failed, -1 not connected or busy).
    bool upload(const QByteArray& bytes, const QString& path) { return link->uploadData(bytes, path) > 0; }
    // A failure's text naming the server and the server's reason: "<text> on <server>\n<reason>".
    QString failure(const QString& text) const
    {
        // Gives, for example, "Failed to create directory /w/save on <server>" and the reason on a
        // second line; without a reason there is no second line. Needs a link, so callers use it
        // only after open succeeded.
        const QString reason = link->errorString();
        const QString named = QStringLiteral("%1 on %2").arg(text, remoteServerName(*link));
        return reason.isEmpty() ? named : named + QLatin1Char('\n') + reason;
    }
};

// True when a text can go into one shell word of one line.
bool isOneLine(const QString& text)
{
    // An empty text passes. Tabs and other control characters pass too, as quoting keeps them
    // inside one word.
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() == 0 || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    });
}

// True when a line holds no control character (it stays one line of the file).
bool isPlainLine(const QString& line)
{
    // Stricter than isOneLine: a tab (0x09) or DEL (0x7f) is refused as well, while a space (0x20)
    // and an empty line pass.
    return std::none_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

bool makeDirectory(const QString& path, bool remote, SConnection& connection)
{
    if (remote)
        return connection.link->createDirectory(path, false);
    // The directory test comes first because mkdir reports failure for a path that already exists.
    // mkdir makes one level only, so a missing parent fails.
    return QFileInfo(path).isDir() || QDir().mkdir(path);
}
} // namespace

namespace SolverRun
{
SRunSettings readSettings(const CBlockSimulation& simulation)
{
    SRunSettings settings;
    settings.remote = simulation.getParameterBool("Run.IsRemoteServer", false);
    settings.workingDirectory = simulation.getWorkingDirectory();
    settings.solverPath = simulation.getSolverPath();
    settings.parallelMethod = simulation.getParameterInt("Run.ParallelMethod", 0);
    settings.continueRun = simulation.getIsContinueSimulation();
    // The server id and the process count both follow the remote flag, so a local run carries -1
    // and the count stored in the simulation, 1 when none is stored.
    settings.serverId = settings.remote ? simulation.getMainRemoteServerId() : -1;
    settings.processCount =
        settings.remote ? simulation.getRemoteServerProcessCount() : simulation.getParameterInt("Run.ProcessCount", 1);
    return settings;
}

// Works in a fixed order (connection, directories, input file, host file) and stops at the first
// failure. What was made before that stays, and a later call accepts the directories that already
// exist.
bool prepare(CBlockSimulation& simulation)
{
    const SRunSettings settings = readSettings(simulation);
    const QString directory = settings.workingDirectory;
    SConnection connection;
    if (settings.remote && !connection.open(settings.serverId))
        return false;
    for (const char* name : {"save", "plot", "log"})
    {
        const QString path = QStringLiteral("%1/%2").arg(directory, QLatin1String(name));
        // Without a working directory the paths would name folders at the file system's root.
        if (directory.isEmpty() || !makeDirectory(path, settings.remote, connection))
        {
            const QString text = QStringLiteral("Failed to create directory %1").arg(path);
            // With an empty directory nothing was asked of the server, so its last error would not
            // explain the failure and the plain text is shown.
            critical(QStringLiteral("Create Directory"),
                     settings.remote && !directory.isEmpty() ? connection.failure(text) : text);
            return false;
        }
    }

    const QString inputPath = QStringLiteral("%1/inputfile").arg(directory);
    bool written = false;
    if (!settings.remote)
    {
        written = simulation.exportInputFile(inputPath, false);
    }
    else
    {
        // The remote input file is built whole in memory and uploaded in one piece over the
        // connection that made the directories.
        QByteArray bytes;
        QTextStream stream(&bytes);
        written = simulation.exportInputFile(stream);
        // QTextStream buffers its output; without the flush, bytes could miss the end of the file
        // at the upload.
        stream.flush();
        written = written && connection.upload(bytes, inputPath);
    }
    if (!written)
    {
        const QString text = QStringLiteral("Failed to create input file %1").arg(inputPath);
        critical(QStringLiteral("Input File"), settings.remote ? connection.failure(text) : text);
        return false;
    }

    if (settings.remote && settings.parallelMethod != 1)
    {
        const QString machinePath = QStringLiteral("%1/machinefile").arg(directory);
        // An empty host list counts as a failure and is not uploaded. The server is named only
        // when the upload itself failed.
        const QByteArray hosts = simulation.getMachineFileData();
        if (hosts.isEmpty() || !connection.upload(hosts, machinePath))
        {
            const QString text = QStringLiteral("Failed to create machine file %1").arg(machinePath);
            critical(QStringLiteral("Machine File"), hosts.isEmpty() ? text : connection.failure(text));
            return false;
        }
    }
    return true;
}

bool startLine(const SRunSettings& settings, SStartLine* line)
{
    const QString count = QString::number(settings.processCount);
    const QString continuation = settings.continueRun ? QString::fromLatin1(ContinueText) : QString();
    *line = SStartLine();
    if (!settings.remote)
    {
        line->program = settings.solverPath;
        // Two arguments in all: a continued run on 4 processes gets "4" and "--f inputfile --solve
        // -load.path ./save/".
        line->arguments = QStringList{count, QStringLiteral("--f inputfile") + continuation};
        return true;
    }
    if (!isOneLine(settings.workingDirectory) || !isOneLine(settings.solverPath))
        return false;
    // The shell prints its own process id and exec then replaces it with the solver, so the
    // printed id is the solver's. The && keeps the solver from starting when the directory cannot
    // be entered, and "--" lets a directory name begin with a dash.
    line->commandLine = QStringLiteral("cd -- %1 && echo pid $$ && exec %2 %3 machinefile %4")
                            .arg(shellQuote(settings.workingDirectory), shellQuote(settings.solverPath), count,
                                 shellQuote(QStringLiteral("--f inputfile") + continuation));
    return true;
}

// A run already going is left untouched and counts as success. The order below matters: questions
// and checks come before any file is written, and the process is set up only after the preparation
// succeeded.
bool start(CBlockSimulation& simulation)
{
    IProcess* process = simulation.getProcess();
    if (!process)
        return false;
    if (simulation.getIsRunning())
        return true;
    SStartLine line;
    // Built here only as a check, so that an unusable path is reported before the user is asked
    // and before directories are made.
    if (!startLine(readSettings(simulation), &line))
    {
        critical(QStringLiteral("Start Run"),
                 QStringLiteral("The working directory or the solver path holds a line break or a NUL character"));
        return false;
    }
    if (!simulation.confirmRunSettings(simulation.getSolverPath()))
        return false;
    if (!prepare(simulation))
        return false;
    // Read again: the preparation may have waited in an event loop.
    const SRunSettings settings = readSettings(simulation);
    // The line is made from the same fresh settings as the server id and directory set below, so
    // the three agree.
    if (!startLine(settings, &line))
        return false;
    // Must be set before the start: writeInstructions later reads the server id and run directory
    // from the process, with -1 meaning a local run.
    process->setRemoteServerId(settings.remote ? settings.serverId : -1);
    process->setRunDirectory(settings.workingDirectory);
    if (!settings.remote)
        process->setProcessWorkingDirectory(settings.workingDirectory);
    // A continued run adds to the output already held; a new one begins with it cleared.
    if (!settings.continueRun)
        SimulationManager()->clearSimulationProcessOutput(simulation.getId());
    if (settings.remote)
        process->start(line.commandLine, false);
    else
        process->start(line.program, line.arguments, false);
    return true;
}

// All lines are checked before anything is opened, so a refused list leaves the existing file as
// it was. The lines "a" and "b" become the four bytes "a\nb\n", in UTF-8.
bool writeInstructions(const IProcess& process, const QString& fileName, const QStringList& lines)
{
    if (lines.isEmpty() || !std::all_of(lines.begin(), lines.end(), isPlainLine))
        return false;
    const QString path = QStringLiteral("%1/%2").arg(process.getRunDirectory(), fileName);
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + '\n';

    const qint64 serverId = process.getRemoteServerId();
    if (serverId == -1)
    {
        // QSaveFile leaves the target alone until the commit, so a solver reading it meets the old
        // or the new content, not a half-written file. The empty directory is tested before the
        // open, as the path would then point at the file system's root.
        QSaveFile file(path);
        if (process.getRunDirectory().isEmpty() || !file.open(QIODevice::WriteOnly) ||
            file.write(bytes) != bytes.size() || !commitSaveFile(file))
        {
            critical(QStringLiteral("Error"), QStringLiteral("Failed to open instruction file for writing (%1)").arg(path));
            return false;
        }
        return true;
    }
    SConnection connection;
    if (!connection.open(serverId))
        return false;
    if (!connection.upload(bytes, path))
    {
        critical(QStringLiteral("Connection"),
                 connection.failure(QStringLiteral("Failed to create remote file %1").arg(path)));
        return false;
    }
    return true;
}
} // namespace SolverRun

SolverRun::StopChoice_e SolverRun::askStopChoice(const QString& saveText)
{
    QMenu menu;
    QAction* kill = menu.addAction(QCoreApplication::translate("SolverRun", "Kill Run (without saving data)"));
    QAction* save = menu.addAction(saveText);
    QAction* chosen = Prompt().menu(&menu, QCursor::pos());
    // The actions belong to the menu and are compared by pointer while it still exists. A menu
    // closed without a choice matches neither and gives StopNone.
    return chosen == kill ? StopKill : chosen == save ? StopSave : StopNone;
}
