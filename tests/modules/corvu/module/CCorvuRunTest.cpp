// Runs of a Corvu simulation: the prepared working directory, the solver's
// start (local program and arguments, remote shell line), the stop menu and
// the instruction file.

#include "common/CFakeMainWindow.h"
#include "common/CFakeRemoteConnection.h"
#include "common/CScriptedPrompt.h"
#include "framework/CItem.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IProcess.h"
#include "modules/corvu/model/CCorvuSimulation.h"
#include "modules/corvu/module/CCorvuModule.h"
#include "modules/corvu/module/CorvuDocks.h"
#include "remote/IRemoteConnection.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A solver process that records how it was started and reports the states a test sets.
class CRunRecordingProcess : public IProcess
{
public:
    QByteArray readAllStandardOutput() override { return {}; }
    QByteArray readAllStandardError() override { return {}; }
    void kill() override { ++m_nKills; }
    // A local run arrives here with its program and arguments apart, a remote run in the overload
    // below as one command line. Both count in m_nStarts, and each leaves the other's fields
    // untouched, so an empty m_sCommandLine shows that no remote start took place.
    void start(const QString& program, const QStringList& arguments, bool) override
    {
        m_sProgram = program;
        m_sArguments = arguments;
        ++m_nStarts;
    }
    void start(const QString& commandLine, bool) override
    {
        m_sCommandLine = commandLine;
        ++m_nStarts;
    }
    void setRemoteServerId(qint64 id) override { m_nRemoteServerId = id; }
    qint64 getRemoteServerId() const override { return m_nRemoteServerId; }
    void setRunDirectory(const QString& directory) override { m_sRunDirectory = directory; }
    QString getRunDirectory() const override { return m_sRunDirectory; }
    void setProcessWorkingDirectory(const QString& directory) override { m_sWorkingDirectory = directory; }
    void setState(qint64 simulationId, QProcess::ProcessState state) { reportState(simulationId, state); }

    QString m_sProgram;
    QStringList m_sArguments;
    QString m_sCommandLine;
    int m_nStarts = 0;
    int m_nKills = 0;
    // Starts at a value other than -1, so that finding -1 after a local run proves startRun() set
    // it.
    qint64 m_nRemoteServerId = 7;
    QString m_sRunDirectory;
    QString m_sWorkingDirectory;
};

// A file that cannot be opened gives the same empty result as an empty file, so the tests compare
// with text that is not empty.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An initialised module, a fake main window whose active view 1 shows a Corvu simulation,
// recording processes and remote connections, and a scratch working directory.
class CCorvuRunTest : public ::testing::Test
{
protected:
    // The factories are set before the simulation is created, so that no real process or
    // connection is made. A failed ASSERT in here keeps the test body from running, but TearDown()
    // still follows.
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.isValid());
        setProcessFactory([] { return new CRunRecordingProcess; });
        m_pRemote = std::make_shared<SFakeRemoteWorld>();
        // The lambda holds its own share of the fake world instead of the fixture. Every
        // connection it makes uses that one world, so calls and uploads can still be read when the
        // connection is gone.
        std::shared_ptr<SFakeRemoteWorld> remote = m_pRemote;
        setRemoteConnectionFactory([remote] { return new CFakeRemoteConnection(remote); });
        Preferences()->reset();
        SimulationManager()->reset();
        SelectableManager()->reset();
        TestPrompt().clear();
        clearCorvuDockCreators();
        m_Module.initializeData();
        m_pSimulation = new CCorvuSimulation;
        m_nId = SimulationManager()->addSimulation(m_pSimulation, 1);
        m_Window.m_nActiveViewId = 1;
        m_Window.m_nActiveSimulationId = m_nId;
        WidgetManager()->addWidget(&m_Window, WidgetMainWindow);
        m_pSimulation->setWorkingDirectory(m_Folder.path());
        m_pSimulation->setSolverPath(path("corvu"));
        // An empty file marked executable is enough to be accepted as a solver path. It is never
        // run, because the recording process only notes the start.
        QFile solver(path("corvu"));
        ASSERT_TRUE(solver.open(QIODevice::WriteOnly));
        solver.close();
        ASSERT_TRUE(solver.setPermissions(solver.permissions() | QFileDevice::ExeOwner));
    }
    // The simulations go first and their pending deletions are carried out while the factories are
    // still in place; after that the factories are reset so that the next test does not inherit
    // the fakes.
    void TearDown() override
    {
        WidgetManager()->removeWidget(&m_Window);
        SimulationManager()->reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SelectableManager()->reset();
        Preferences()->reset();
        setRemoteConnectionFactory(nullptr);
        setProcessFactory({});
        TestPrompt().clear();
    }
    QString path(const QString& name) const { return m_Folder.filePath(name); }
    CRunRecordingProcess* process() const { return static_cast<CRunRecordingProcess*>(m_pSimulation->getProcess()); }
    // A remote run on one server with the process count.
    void makeRemote(const QString& directory, qint64 count)
    {
        // The id given by the preferences ties the parts together: the fake world must know it as
        // reachable, and the simulation lists it with the process count at the same position.
        // Calling this twice without resetting the preferences would leave two servers there.
        const qint64 server = Preferences()->addRemoteServer("n1", "host", 22, "u", 1, "", "/key");
        m_pRemote->reachable.insert(server);
        m_pSimulation->setParameter("Run.IsRemoteServer", true, false);
        m_pSimulation->setRemoteServerIdList({server});
        m_pSimulation->setRemoteServerProcessCountList({count});
        m_pSimulation->setWorkingDirectory(directory);
        m_pSimulation->setSolverPath("/opt/solver");
    }
    QString lastText() const { return TestPrompt().lastCall().text; }

    QTemporaryDir m_Folder;
    std::shared_ptr<SFakeRemoteWorld> m_pRemote;
    CCorvuModule m_Module;
    CCorvuSimulation* m_pSimulation = nullptr;
    qint64 m_nId = -1;
    CFakeMainWindow m_Window;
};
} // namespace

TEST_F(CCorvuRunTest, LocalRunPreparesTheDirectoryAndStartsTheSolver)
{
    m_pSimulation->setParameter("Run.ProcessCount", qint64(4), qint64(1));
    // The folder exists already and holds a file, which shows that preparing the run keeps earlier
    // results.
    QDir().mkdir(path("save"));
    QFile kept(path("save/earlier.dat"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    SimulationManager()->appendSimulationProcessOutput(m_nId, "earlier");
    ASSERT_TRUE(m_pSimulation->startRun());
    EXPECT_EQ(process()->m_sProgram, path("corvu"));
    // The options are a single argument containing a space, not two arguments; the 4 in front is
    // the process count set above.
    EXPECT_EQ(process()->m_sArguments, QStringList({"4", "--f inputfile"}));
    EXPECT_TRUE(process()->m_sCommandLine.isEmpty());
    EXPECT_EQ(process()->m_nRemoteServerId, -1);
    EXPECT_EQ(process()->m_sWorkingDirectory, m_Folder.path());
    EXPECT_EQ(process()->m_sRunDirectory, m_Folder.path());
    for (const char* directory : {"save", "plot", "log"})
        EXPECT_TRUE(QFileInfo(path(directory)).isDir()) << directory;
    EXPECT_TRUE(QFile::exists(path("save/earlier.dat")));
    EXPECT_FALSE(QFileInfo(path("table")).exists());
    // A machine file belongs to remote runs; a local one must not leave it behind.
    EXPECT_FALSE(QFileInfo(path("machinefile")).exists());
    EXPECT_TRUE(readAll(path("inputfile")).startsWith("!TAVLO Version"));
    // A fresh start drops the output "earlier" that was collected before it.
    EXPECT_TRUE(SimulationManager()->getSimulationProcessOutput(m_nId).isEmpty());

    // Continued: the saved solution is loaded and the collected output kept.
    SimulationManager()->appendSimulationProcessOutput(m_nId, "first run");
    m_pSimulation->setIsContinueSimulation(true);
    ASSERT_TRUE(m_pSimulation->startRun());
    EXPECT_EQ(process()->m_sArguments, QStringList({"4", "--f inputfile --solve -load.path ./save/"}));
    EXPECT_FALSE(SimulationManager()->getSimulationProcessOutput(m_nId).isEmpty());

    // While it runs a start does nothing more.
    process()->setState(m_nId, QProcess::Running);
    // The call still succeeds, so the return value cannot tell that nothing was started. The count
    // can: one fresh start and one continued start make 2.
    EXPECT_TRUE(m_pSimulation->startRun());
    EXPECT_EQ(process()->m_nStarts, 2);
}

TEST_F(CCorvuRunTest, MissingWorkingDirectoryFailsAtTheFirstDirectory)
{
    // The working directory itself is not created. The attempt to make "save" inside it fails, the
    // message names that path, and the run ends before the solver starts.
    const QString missing = path("none");
    m_pSimulation->setWorkingDirectory(missing);
    EXPECT_FALSE(m_pSimulation->startRun());
    EXPECT_EQ(TestPrompt().lastCall().title, "Create Directory");
    EXPECT_EQ(lastText(), "Failed to create directory " + missing + "/save");
    EXPECT_EQ(process()->m_nStarts, 0);
}

TEST_F(CCorvuRunTest, RemoteRunSendsOneQuotedShellLine)
{
    struct SCase
    {
        QString directory;
        qint64 method;
        bool continued;
        QString line;
        bool machineFile;
    };
    // Only words that need it are quoted: /runs/a stays bare, while the space and semicolon in
    // "/runs/a b;x" bring single quotes. "cd --" keeps a directory starting with a dash from being
    // read as an option, and && stops the line if the change of directory fails. "$$" is the
    // shell's process id; since exec replaces the shell with the solver, the number printed is
    // also the solver's.
    const SCase cases[] = {
        {"/runs/a", 0, false, "cd -- /runs/a && echo pid $$ && exec /opt/solver 16 machinefile '--f inputfile'", true},
        {"/runs/a b;x", 0, true,
         "cd -- '/runs/a b;x' && echo pid $$ && exec /opt/solver 16 machinefile '--f inputfile --solve -load.path "
         "./save/'",
         true},
        // The host file is left out, though the line names it.
        {"/runs/a", 1, false, "cd -- /runs/a && echo pid $$ && exec /opt/solver 16 machinefile '--f inputfile'", false},
    };
    for (const SCase& c : cases) {
        Preferences()->reset();
        m_pRemote->calls.clear();
        // Without this the third case would fail: it uses the same directory as the first, whose
        // uploaded machine file would still be found although none is expected.
        m_pRemote->uploads.clear();
        makeRemote(c.directory, 16);
        // Method 0 expects an uploaded machine file and method 1 none, while the command line is
        // the same for both.
        m_pSimulation->setParameter("Run.ParallelMethod", c.method, qint64(0));
        m_pSimulation->setIsContinueSimulation(c.continued);
        ASSERT_TRUE(m_pSimulation->startRun()) << c.directory.toStdString();
        EXPECT_EQ(process()->m_sCommandLine, c.line);
        EXPECT_EQ(process()->m_nRemoteServerId, m_pSimulation->getMainRemoteServerId());
        EXPECT_EQ(process()->m_sRunDirectory, c.directory);
        EXPECT_TRUE(m_pRemote->calls.contains(QString("mkdir %1/save 0").arg(c.directory)));
        EXPECT_TRUE(m_pRemote->uploads.value(c.directory + "/inputfile").startsWith("!TAVLO Version"));
        EXPECT_EQ(m_pRemote->uploads.contains(c.directory + "/machinefile"), c.machineFile);
        if (c.machineFile) {
            // The line is built from what makeRemote() registered: the server name "n1" and its 16
            // processes.
            EXPECT_EQ(m_pRemote->uploads.value(c.directory + "/machinefile"), "n1 slots=16\n");
        }
    }
}

TEST_F(CCorvuRunTest, RemoteRunRefusesWhatItCannotSendOrWrite)
{
    // A line break in the directory cannot stay one shell line.
    makeRemote("/runs/a\nrm -rf ~", 16);
    EXPECT_FALSE(m_pSimulation->startRun());
    EXPECT_EQ(TestPrompt().lastCall().buttons, int(PromptButton::Ok));
    EXPECT_EQ(process()->m_nStarts, 0);
    // No call at all reached the remote side, so the refusal comes before the connection is even
    // tried.
    EXPECT_TRUE(m_pRemote->calls.isEmpty());

    // An upload refused as "not connected or busy" (-1) is no written file.
    Preferences()->reset();
    // The preferences were reset just above, so the new server is the only one and the broken
    // directory is replaced by a valid one.
    makeRemote("/runs/a", 16);
    m_pRemote->uploadAnswer = -1;
    TestPrompt().clear();
    EXPECT_FALSE(m_pSimulation->startRun());
    EXPECT_EQ(TestPrompt().lastCall().title, "Input File");
    EXPECT_EQ(lastText(), "Failed to create input file /runs/a/inputfile on u@host:22");

    m_pRemote->uploadAnswer = 1;
    // Uploads work again and only the connection is taken away, so the next failure can have no
    // other cause.
    m_pRemote->reachable.clear();
    TestPrompt().clear();
    EXPECT_FALSE(m_pSimulation->startRun());
    EXPECT_EQ(lastText(), "Failed to connect to remote server u@host:22");
    EXPECT_EQ(process()->m_nStarts, 0);
    // A connection that told why itself shows the only box.
    m_pRemote->connectFailureTold = true;
    TestPrompt().clear();
    EXPECT_FALSE(m_pSimulation->startRun());
    EXPECT_EQ(TestPrompt().callCount("message"), 0);
    EXPECT_EQ(process()->m_nStarts, 0);
}

TEST_F(CCorvuRunTest, StopMenuKillsOrWritesTheStopInstruction)
{
    // Not running: no menu.
    m_Module.SlotStopRun();
    EXPECT_TRUE(TestPrompt().calls().isEmpty());

    // No run was started here, so the directory and server that startRun() would have set are
    // given by hand. The server id has to become -1, because the recording process begins with
    // another value and the stop would not be treated as local.
    process()->setRunDirectory(m_Folder.path());
    process()->setRemoteServerId(-1);
    process()->setState(m_nId, QProcess::Running);
    TestPrompt().answer("Stop Run (save data)");
    m_Module.SlotStopRun();
    EXPECT_EQ(TestPrompt().lastCall().options, QStringList({"Kill Run (without saving data)", "Stop Run (save data)"}));
    // The instruction is written with a line end into the run directory of the process. The kill
    // count stays 0, because this choice leaves the ending to the solver.
    EXPECT_EQ(readAll(path("corvu.ins")), "stop\n");
    EXPECT_EQ(process()->m_nKills, 0);

    TestPrompt().answer("Kill Run (without saving data)");
    m_Module.SlotStopRun();
    EXPECT_EQ(process()->m_nKills, 1);

    // An empty list and a line holding a line break write nothing.
    QFile::remove(path("corvu.ins"));
    m_Module.SlotInstructRun({});
    m_Module.SlotInstructRun({"stop\nrm"});
    EXPECT_FALSE(QFile::exists(path("corvu.ins")));

    // Remote: uploaded to the process's server.
    const qint64 server = Preferences()->addRemoteServer("n1", "host", 22, "u", 1, "", "/key");
    m_pRemote->reachable.insert(server);
    // The same slot now uploads instead of writing locally, because it follows the server and
    // directory held by the process.
    process()->setRemoteServerId(server);
    process()->setRunDirectory("/runs/a");
    m_Module.SlotInstructRun({"stop"});
    EXPECT_EQ(m_pRemote->uploads.value("/runs/a/corvu.ins"), "stop\n");
    // An answer of 0 counts as a failed upload, just as -1 does for the input file; 1 is success.
    // The message names the remote path with user, host and port.
    m_pRemote->uploadAnswer = 0;
    m_Module.SlotInstructRun({"stop"});
    EXPECT_EQ(lastText(), "Failed to create remote file /runs/a/corvu.ins on u@host:22");
}

TEST_F(CCorvuRunTest, StartCommandRunsTheDialogThenTheSolver)
{
    m_pSimulation->setParameter("Run.ProcessCount", qint64(3), qint64(1));
    // The scripted answer presses the dialog's own start button and returns the result that this
    // left, so the dialog's checks take part as they do for a user.
    TestPrompt().answerDialog([](QDialog* dialog) {
        dialog->findChild<QPushButton*>("m_pStartB")->click();
        return dialog->result();
    });
    m_Module.SlotStartRun();
    EXPECT_EQ(process()->m_sArguments, QStringList({"3", "--f inputfile"}));
    // Starting from the menu also calls on the main window for the terminal, which the fake window
    // records.
    EXPECT_TRUE(m_Window.m_Calls.contains("terminal"));

    // Saved results of the simulation's first block: asked whether to continue.
    process()->setState(m_nId, QProcess::NotRunning);
    // The block's name has to match the start of the saved file's name: "wing" with
    // save/wing_100.sav. The save folder is there because the first start above created it.
    CItem* block = m_pSimulation->getItem(m_pSimulation->createItem(0, 0, false, -1, -1, 0), 0);
    block->setName("wing", 0);
    QFile saved(path("save/wing_100.sav"));
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.close();
    TestPrompt().clear();
    TestPrompt().answerDialog([](QDialog* dialog) {
        dialog->findChild<QPushButton*>("m_pStartB")->click();
        return dialog->result();
    });
    TestPrompt().answer("Continue Simulation");
    m_Module.SlotStartRun();
    // Call 0 is the run dialog and call 1 the question, so the question comes only after the
    // dialog was accepted.
    EXPECT_EQ(TestPrompt().calls()[1].options, QStringList({"Continue Simulation", "Restart Simulation"}));
    EXPECT_TRUE(m_pSimulation->getIsContinueSimulation());
    EXPECT_EQ(process()->m_sArguments, QStringList({"3", "--f inputfile --solve -load.path ./save/"}));

    // While the run goes on the dialog is not shown.
    process()->setState(m_nId, QProcess::Running);
    // Earlier prompts are cleared, so the empty list below can only mean that this start asked
    // nothing.
    TestPrompt().clear();
    m_Module.SlotStartRun();
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

TEST_F(CCorvuRunTest, RunDialogChecksTheSettingsBeforeAccepting)
{
    struct SCase
    {
        const char* name;
        std::function<void()> arrange;
        QString text;
    };
    // Each case spoils one setting of an otherwise valid run. The last switches to a remote run
    // without giving it a server.
    const SCase cases[] = {
        {"directory", [this] { m_pSimulation->setWorkingDirectory(path("none")); },
         "Please set a valid working directory"},
        {"solver", [this] { m_pSimulation->setSolverPath(path("none")); }, "Please set a valid solver path"},
        {"servers", [this] { m_pSimulation->setParameter("Run.IsRemoteServer", true, false); },
         "Please set the remote server(s)"},
    };
    for (const SCase& c : cases) {
        // Valid settings are restored before each case, so a fault from the previous one cannot be
        // reported in its place.
        m_pSimulation->setWorkingDirectory(m_Folder.path());
        m_pSimulation->setSolverPath(path("corvu"));
        m_pSimulation->setParameter("Run.IsRemoteServer", false, false);
        c.arrange();
        TestPrompt().clear();
        // Begins at -1, which is not QDialog::Rejected (0), so the check below also fails if the
        // dialog was never shown.
        int result = -1;
        TestPrompt().answerDialog([&result](QDialog* dialog) {
            dialog->findChild<QPushButton*>("m_pStartB")->click();
            result = dialog->result();
            // The dialog would stay open after the refused start; returning Rejected closes it as
            // a cancel, and no run may follow.
            return QDialog::Rejected;
        });
        m_Module.SlotStartRun();
        EXPECT_EQ(result, QDialog::Rejected) << c.name;
        EXPECT_EQ(lastText(), c.text) << c.name;
        EXPECT_EQ(process()->m_nStarts, 0) << c.name;
    }
}
