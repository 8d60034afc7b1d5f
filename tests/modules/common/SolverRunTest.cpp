// Run preparation, start lines, starts and instruction files of the block
// solvers, local and over a recording remote connection.

#include "modules/common/SolverRun.h"

#include "common/CFakeRemoteConnection.h"
#include "common/CScriptedPrompt.h"
#include "framework/CPreferences.h"
#include "framework/CSimulationManager.h"
#include "modules/common/CBlockRunFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
// Runs the preparation, start and instruction writing of SolverRun against fakes, without a solver
// process or a network. SetUp registers one simulation with the manager and installs two
// factories: remote connections that all report into one shared world, and a process that records
// what it was asked to start. A test sets the simulation up, calls SolverRun, then reads the
// outcome from the temporary directory, from m_pWorld, from m_pProcess or from the recorded
// prompts. The manager, the preferences, the prompt and the factories outlive a single test, so
// they are reset on both sides of it.
class SolverRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SimulationManager()->reset();
        Preferences()->reset();
        TestPrompt().clear();
        m_pWorld = std::make_shared<SFakeRemoteWorld>();
        // The factory captures this local copy, so it shares ownership of the world instead of
        // reaching it through the fixture. Each connection it makes reports into the same world,
        // which the test can still inspect afterwards.
        std::shared_ptr<SFakeRemoteWorld> world = m_pWorld;
        setRemoteConnectionFactory([world] { return new CFakeRemoteConnection(world); });
        // Each call overwrites m_pProcess, so the tests see the process made last. The lambda
        // holds the fixture itself and must not outlive it; TearDown removes it for that reason.
        setProcessFactory([this] { return m_pProcess = new CRecordingRunProcess; });
        m_pSimulation = new CTestBlockSimulation;
        m_nId = SimulationManager()->addSimulation(m_pSimulation, 1);
        m_sDirectory = m_Dir.path();
        m_pSimulation->setWorkingDirectory(m_sDirectory);
        m_pSimulation->setSolverPath("/s/run");
        // A local run takes this count as its first argument, "8". A remote run takes the count of
        // the chosen server instead, so a 4 in the remote start line shows which of the two was
        // used.
        m_pSimulation->setParameter("Run.ProcessCount", qint64(8), qint64(1));
    }
    void TearDown() override
    {
        SimulationManager()->reset();
        setProcessFactory(nullptr);
        setRemoteConnectionFactory(nullptr);
        Preferences()->reset();
        TestPrompt().clear();
    }
    // A reachable server "n1" with the count, chosen for a remote run.
    qint64 useRemoteServer(qint64 count, bool reachable = true)
    {
        // The user, host and port given here come back in the failure messages as u@host:22, and
        // the name n1 in the host file. An id left out of the reachable set makes the connection
        // fail.
        const qint64 id = Preferences()->addRemoteServer("n1", "host", 22, "u", 1, "", "/key");
        if (reachable)
            m_pWorld->reachable.insert(id);
        m_pSimulation->setRemoteServerIdList({id});
        m_pSimulation->setRemoteServerProcessCountList({count});
        m_pSimulation->setParameter("Run.IsRemoteServer", true, false);
        return id;
    }
    static QByteArray read(const QString& path)
    {
        // The marker keeps a file that is absent or cannot be opened apart from an empty one, so a
        // comparison that fails shows which it was.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString lastMessage() const { return TestPrompt().lastCall().title + ": " + TestPrompt().lastCall().text; }

    QTemporaryDir m_Dir;
    QString m_sDirectory;
    std::shared_ptr<SFakeRemoteWorld> m_pWorld;
    CTestBlockSimulation* m_pSimulation = nullptr;
    CRecordingRunProcess* m_pProcess = nullptr;
    qint64 m_nId = -1;
};
} // namespace

TEST_F(SolverRunTest, StartLinesLocalAndRemote)
{
    struct SCase
    {
        bool remote;
        bool continued;
        QString directory;
        QString program;
        QStringList arguments;
        // Local cases leave this empty and fill program and arguments; remote cases do the
        // reverse. In the remote line && stops the solver from starting in a wrong directory when
        // cd fails, and exec keeps the shell's process id, so the number echoed is the solver's
        // own. The '--f inputfile' stays one quoted word, just as it is one list entry locally. A
        // quote inside a directory closes the quoted word, is escaped and opens it again: /w/';
        // becomes '/w/'\'';.
        QString commandLine;
    } cases[] = {
        {false, false, "/w", "/s/run", {"8", "--f inputfile"}, ""},
        {false, true, "/w", "/s/run", {"8", "--f inputfile --solve -load.path ./save/"}, ""},
        {true, false, "/w", "", {}, "cd -- /w && echo pid $$ && exec /s/run 8 machinefile '--f inputfile'"},
        {true, true, "/w", "", {},
         "cd -- /w && echo pid $$ && exec /s/run 8 machinefile '--f inputfile --solve -load.path ./save/'"},
        // A directory written to break out of its word stays one word.
        {true, false, "/w/'; touch X #", "", {},
         "cd -- '/w/'\\''; touch X #' && echo pid $$ && exec /s/run 8 machinefile '--f inputfile'"},
    };
    for (const SCase& c : cases)
    {
        SolverRun::SRunSettings settings;
        settings.remote = c.remote;
        settings.continueRun = c.continued;
        settings.workingDirectory = c.directory;
        settings.solverPath = "/s/run";
        settings.processCount = 8;
        SolverRun::SStartLine line;
        ASSERT_TRUE(SolverRun::startLine(settings, &line)) << c.directory.toStdString();
        EXPECT_EQ(line.program, c.program);
        EXPECT_EQ(line.arguments, c.arguments);
        EXPECT_EQ(line.commandLine, c.commandLine);
    }
}

TEST_F(SolverRunTest, RemoteStartLineRefusesLineBreaksAndNul)
{
    // The NUL is appended as a QChar because a string literal would end at it and leave a plain
    // "/w", which is accepted.
    for (const QString& bad : {QString("/w\nrm -rf ~"), QString("/w\r"), QString("/w") + QChar(0)})
    {
        SolverRun::SRunSettings settings;
        settings.remote = true;
        settings.workingDirectory = bad;
        settings.solverPath = "/s/run";
        SolverRun::SStartLine line;
        EXPECT_FALSE(SolverRun::startLine(settings, &line));
        // The directory is made valid again so that the second refusal can come only from the
        // solver path.
        settings.workingDirectory = "/w";
        settings.solverPath = bad;
        EXPECT_FALSE(SolverRun::startLine(settings, &line));
        EXPECT_TRUE(line.commandLine.isEmpty());
    }
}

TEST_F(SolverRunTest, LocalPreparationMakesDirectoriesAndInputFileOnly)
{
    // Neither method writes a host file for a local run. The second pass also finds the
    // directories already there, which must not count as a failure.
    for (qint64 method : {0, 1})
    {
        m_pSimulation->setParameter("Run.ParallelMethod", method, qint64(0));
        ASSERT_TRUE(SolverRun::prepare(*m_pSimulation)) << lastMessage().toStdString();
        for (const char* name : {"save", "plot", "log"})
            EXPECT_TRUE(QFileInfo(m_Dir.filePath(name)).isDir()) << name;
        EXPECT_TRUE(read(m_Dir.filePath("inputfile")).contains("--solver\n"));
        EXPECT_FALSE(QFile::exists(m_Dir.filePath("machinefile")));
    }
    EXPECT_TRUE(m_pWorld->calls.isEmpty());
}

TEST_F(SolverRunTest, LocalPreparationFailures)
{
    m_pSimulation->setWorkingDirectory(m_Dir.filePath("missing"));
    EXPECT_FALSE(SolverRun::prepare(*m_pSimulation));
    // The message names save because it is the first of the three directories made. A missing
    // working directory is not created along the way, as the next check shows.
    EXPECT_EQ(lastMessage(), "Create Directory: Failed to create directory " + m_Dir.filePath("missing") + "/save");
    EXPECT_FALSE(QFile::exists(m_Dir.filePath("missing")));

    // No working directory: nothing is made at the root.
    m_pSimulation->setWorkingDirectory(QString());
    TestPrompt().clear();
    EXPECT_FALSE(SolverRun::prepare(*m_pSimulation));
    EXPECT_EQ(lastMessage(), "Create Directory: Failed to create directory /save");

    m_pSimulation->setWorkingDirectory(m_sDirectory);
    // The directories can be made again here, so the preparation gets as far as the input file and
    // fails there.
    m_pSimulation->m_Pack.m_bWrites = false;
    TestPrompt().clear();
    EXPECT_FALSE(SolverRun::prepare(*m_pSimulation));
    EXPECT_EQ(lastMessage(), "Input File: Failed to create input file " + m_sDirectory + "/inputfile");
    // The directories made before the failure stay.
    EXPECT_TRUE(QFileInfo(m_Dir.filePath("log")).isDir());
}

TEST_F(SolverRunTest, RemotePreparationUploadsInputAndHostFile)
{
    useRemoteServer(4);
    m_pSimulation->setWorkingDirectory("/r/w");
    ASSERT_TRUE(SolverRun::prepare(*m_pSimulation)) << lastMessage().toStdString();
    // The first recorded call is left out; the three after it must be the directories, in this
    // order.
    EXPECT_EQ(m_pWorld->calls.mid(1, 3), QStringList({"mkdir /r/w/save 0", "mkdir /r/w/plot 0", "mkdir /r/w/log 0"}));
    EXPECT_TRUE(m_pWorld->uploads.value("/r/w/inputfile").contains("--solver\n"));
    // The line is built from the server's name and its process count: n1 with 4 gives "n1
    // slots=4".
    EXPECT_EQ(m_pWorld->uploads.value("/r/w/machinefile"), QByteArray("n1 slots=4\n"));

    // Parallel method 1 writes no host file.
    m_pWorld->uploads.clear();
    m_pSimulation->setParameter("Run.ParallelMethod", qint64(1), qint64(0));
    ASSERT_TRUE(SolverRun::prepare(*m_pSimulation));
    EXPECT_TRUE(m_pWorld->uploads.contains("/r/w/inputfile"));
    EXPECT_FALSE(m_pWorld->uploads.contains("/r/w/machinefile"));
}

TEST_F(SolverRunTest, RemotePreparationFailures)
{
    // Each failure names the server and the server's reason; a failed connect the connection told
    // shows no second box.
    struct SCase
    {
        // The fields up to error set the fake world up; message is the one box expected, empty for
        // none. An upload answer of 1 means written. A reason in error follows the message on a
        // line of its own, and without one the message ends at the server. A count of 0 leaves no
        // process for the host file, so that step fails after the input file was uploaded.
        bool reachable;
        bool told;
        bool directories;
        qint64 upload;
        qint64 count;
        QString error;
        QString message;
    } cases[] = {
        {false, false, true, 1, 4, "", "Connection: Failed to connect to remote server u@host:22"},
        {false, false, true, 1, 4, "Its server entry has the log-in type 2",
         "Connection: Failed to connect to remote server u@host:22\nIts server entry has the log-in type 2"},
        {false, true, true, 1, 4, "Logging in to u@host:22 failed", ""},
        {true, false, false, 1, 4, "/r/w/save: Permission denied",
         "Create Directory: Failed to create directory /r/w/save on u@host:22\n/r/w/save: Permission denied"},
        // Neither a failed nor a refused (busy) upload counts as written.
        {true, false, true, 0, 4, "", "Input File: Failed to create input file /r/w/inputfile on u@host:22"},
        {true, false, true, -1, 4, "", "Input File: Failed to create input file /r/w/inputfile on u@host:22"},
        {true, false, true, 1, 0, "", "Machine File: Failed to create machine file /r/w/machinefile"},
    };
    for (const SCase& c : cases)
    {
        // The cases share one test, so each builds the fixture anew to start with a fresh world,
        // simulation and prompt. SetUp and TearDown therefore also run twice in a row around the
        // loop and have to bear it.
        SetUp();
        useRemoteServer(c.count, c.reachable);
        m_pSimulation->setWorkingDirectory("/r/w");
        m_pWorld->directoriesMade = c.directories;
        m_pWorld->uploadAnswer = c.upload;
        m_pWorld->error = c.error;
        m_pWorld->connectFailureTold = c.told;
        EXPECT_FALSE(SolverRun::prepare(*m_pSimulation));
        EXPECT_EQ(TestPrompt().callCount("message"), c.message.isEmpty() ? 0 : 1);
        if (!c.message.isEmpty())
            EXPECT_EQ(lastMessage(), c.message);
        TearDown();
    }
}

TEST_F(SolverRunTest, StartRunsThePreparedSolver)
{
    // Without an earlier line the empty output checked below would prove nothing about the start
    // clearing it.
    SimulationManager()->appendSimulationProcessOutput(m_nId, "old line");
    ASSERT_TRUE(SolverRun::start(*m_pSimulation)) << lastMessage().toStdString();
    ASSERT_NE(m_pProcess, nullptr);
    EXPECT_EQ(m_pProcess->m_nStarts, 1);
    EXPECT_EQ(m_pProcess->m_sProgram, "/s/run");
    EXPECT_EQ(m_pProcess->m_Arguments, QStringList({"8", "--f inputfile"}));
    EXPECT_EQ(m_pProcess->m_sDirectory, m_sDirectory);
    EXPECT_EQ(m_pProcess->m_nServer, -1);
    EXPECT_TRUE(SimulationManager()->getSimulationProcessOutput(m_nId).isEmpty());
    EXPECT_TRUE(QFile::exists(m_Dir.filePath("inputfile")));

    // Running: true, nothing more is started.
    m_pProcess->setState(m_nId, QProcess::Running);
    EXPECT_TRUE(SolverRun::start(*m_pSimulation));
    EXPECT_EQ(m_pProcess->m_nStarts, 1);

    // A continued run keeps the collected output.
    m_pProcess->setState(m_nId, QProcess::NotRunning);
    SimulationManager()->appendSimulationProcessOutput(m_nId, "kept");
    m_pSimulation->setIsContinueSimulation(true);
    ASSERT_TRUE(SolverRun::start(*m_pSimulation));
    // Reading with value gives an empty string when the list is too short, so the check fails
    // instead of stopping the program.
    EXPECT_EQ(m_pProcess->m_Arguments.value(1), "--f inputfile --solve -load.path ./save/");
    EXPECT_FALSE(SimulationManager()->getSimulationProcessOutput(m_nId).isEmpty());
}

TEST_F(SolverRunTest, RemoteStartSendsOneQuotedLine)
{
    const qint64 server = useRemoteServer(4);
    m_pSimulation->setWorkingDirectory("/r/my w");
    ASSERT_TRUE(SolverRun::start(*m_pSimulation)) << lastMessage().toStdString();
    // The directory is quoted for its space while the plain solver path is not.
    EXPECT_EQ(m_pProcess->m_sCommandLine,
              "cd -- '/r/my w' && echo pid $$ && exec /s/run 4 machinefile '--f inputfile'");
    EXPECT_TRUE(m_pProcess->m_sProgram.isEmpty());
    EXPECT_EQ(m_pProcess->m_nServer, server);
    EXPECT_EQ(m_pProcess->m_sDirectory, "/r/my w");

    // A line break in the directory is refused before anything is made.
    m_pProcess->m_nStarts = 0;
    m_pWorld->calls.clear();
    m_pSimulation->setWorkingDirectory("/r/w\nreboot");
    EXPECT_FALSE(SolverRun::start(*m_pSimulation));
    EXPECT_EQ(TestPrompt().lastCall().title, "Start Run");
    EXPECT_EQ(m_pProcess->m_nStarts, 0);
    EXPECT_TRUE(m_pWorld->calls.isEmpty());
}

TEST_F(SolverRunTest, FailedPreparationStartsNothing)
{
    m_pSimulation->setWorkingDirectory(m_Dir.filePath("missing"));
    EXPECT_FALSE(SolverRun::start(*m_pSimulation));
    // The process object exists even though the start failed, so the number of starts is what
    // tells that nothing ran.
    ASSERT_NE(m_pProcess, nullptr);
    EXPECT_EQ(m_pProcess->m_nStarts, 0);
}

TEST_F(SolverRunTest, LocalInstructionsReplaceTheFile)
{
    CRecordingRunProcess process;
    process.setRunDirectory(m_sDirectory);
    // The old content is longer than the new, so writing over it without truncating would leave a
    // tail behind "stop".
    QFile old(m_Dir.filePath("solver.ins"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier content\nmore\n");
    old.close();
    EXPECT_TRUE(SolverRun::writeInstructions(process, "solver.ins", {"stop"}));
    EXPECT_EQ(read(m_Dir.filePath("solver.ins")), QByteArray("stop\n"));

    // Nothing for an empty list or a line that would split.
    EXPECT_FALSE(SolverRun::writeInstructions(process, "solver.ins", {}));
    // One bad line refuses the whole list: "a" is not written either, the file keeps its content
    // and no box is shown.
    EXPECT_FALSE(SolverRun::writeInstructions(process, "solver.ins", {"a", "b\nc"}));
    EXPECT_EQ(read(m_Dir.filePath("solver.ins")), QByteArray("stop\n"));
    EXPECT_TRUE(TestPrompt().calls().isEmpty());

    process.setRunDirectory(m_Dir.filePath("missing"));
    EXPECT_FALSE(SolverRun::writeInstructions(process, "solver.ins", {"stop"}));
    EXPECT_EQ(lastMessage(), "Error: Failed to open instruction file for writing (" + m_Dir.filePath("missing") +
                                 "/solver.ins)");
}

TEST_F(SolverRunTest, RemoteInstructionsCountOnlyWrittenUploads)
{
    // The server is entered but not yet reachable, so the first two attempts fail at the
    // connection, before any upload.
    const qint64 server = Preferences()->addRemoteServer("n1", "host", 22, "u", 1, "", "/key");
    CRecordingRunProcess process;
    process.setRunDirectory("/r/w");
    process.setRemoteServerId(server);

    EXPECT_FALSE(SolverRun::writeInstructions(process, "solver.ins", {"stop"}));
    EXPECT_EQ(lastMessage(), "Connection: Failed to connect to remote server u@host:22");
    EXPECT_TRUE(m_pWorld->uploads.isEmpty());
    // A connection that told why shows the only box.
    TestPrompt().clear();
    m_pWorld->connectFailureTold = true;
    EXPECT_FALSE(SolverRun::writeInstructions(process, "solver.ins", {"stop"}));
    EXPECT_TRUE(TestPrompt().calls().isEmpty());

    m_pWorld->reachable.insert(server);
    for (qint64 answer : {0, -1})
    {
        m_pWorld->uploadAnswer = answer;
        // Cleared on each pass so that the message compared belongs to this answer and not to the
        // one before.
        TestPrompt().clear();
        EXPECT_FALSE(SolverRun::writeInstructions(process, "solver.ins", {"stop"}));
        EXPECT_EQ(lastMessage(), "Connection: Failed to create remote file /r/w/solver.ins on u@host:22");
    }
    m_pWorld->uploadAnswer = 1;
    // Each instruction ends with its own line break, the last one too.
    EXPECT_TRUE(SolverRun::writeInstructions(process, "solver.ins", {"stop", "cfl 2"}));
    EXPECT_EQ(m_pWorld->uploads.value("/r/w/solver.ins"), QByteArray("stop\ncfl 2\n"));
}
