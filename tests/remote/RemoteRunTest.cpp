// Remote commands on the private SSH server: run ids, line-complete output,
// closing and killing, and the solver process of a simulation run locally
// and remotely.

#include "CSshTestFixture.h"

#include "framework/CSimulationManager.h"
#include "common/CTestPasswordSshServer.h"
#include "common/CTestRelay.h"
#include "common/CTestSilentServer.h"
#include "common/CTestSimulation.h"
#include "common/QtPrinters.h"
#include "remote/CProcess.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include <signal.h>
#include <unistd.h>

namespace
{
// Records what a connection reports about its runs, in order.
struct SRunLog
{
    explicit SRunLog(CSshConnection& connection)
    {
        QObject::connect(&connection, &IRemoteConnection::SignalRunnerProcessStarted,
                         [this](qint64 id) { events << QString("started %1").arg(id); });
        QObject::connect(&connection, &IRemoteConnection::SignalRunnerReadyReadStandardOutput,
                         [this, &connection](qint64 id) {
                             events << "out " + QString::fromUtf8(connection.readAllStandardOutput(id));
                         });
        QObject::connect(&connection, &IRemoteConnection::SignalRunnerReadyReadStandardError,
                         [this, &connection](qint64 id) {
                             events << "err " + QString::fromUtf8(connection.readAllStandardError(id));
                         });
        QObject::connect(&connection, &IRemoteConnection::SignalRunnerProcessClosed, [this](qint64 id, int status) {
            events << QString("closed %1 %2").arg(id).arg(status);
        });
        QObject::connect(&connection, &IRemoteConnection::SignalRunnerConnectionError,
                         [this](qint64 id) { events << QString("lost %1").arg(id); });
    }
    bool closed(qint64 id) const
    {
        return events.filter(QRegularExpression(QString("^closed %1 ").arg(id))).size() > 0;
    }
    QStringList events;
};

using RemoteRunnerTest = CSshTestFixture;

TEST_F(RemoteRunnerTest, OutputComesInWholeLinesAndTheRestAtTheClose)
{
    CSshConnection connection;
    ASSERT_TRUE(connectWithKey(connection));
    SRunLog log(connection);
    EXPECT_EQ(connection.runProcess("printf 'a\\nb\\nc'", false), 1);
    ASSERT_TRUE(waitFor([&] { return log.closed(1); }));
    // The output may come in several pieces: each read before the close holds whole lines
    // (or nothing while a line is incomplete), and the close gives the unfinished rest.
    ASSERT_GE(log.events.size(), 3);
    EXPECT_EQ(log.events.first(), "started 1");
    EXPECT_EQ(log.events.mid(log.events.size() - 2), QStringList({"out c", "closed 1 0"}));
    QStringList lines = log.events.mid(1, log.events.size() - 3);
    lines.removeAll("out ");
    EXPECT_EQ(lines.join('\n').remove("out "), "a\nb");

    // Standard error comes as it arrives, partial lines included.
    EXPECT_EQ(connection.runProcess("printf 'x\\ny' >&2; exit 3", false), 2);
    ASSERT_TRUE(waitFor([&] { return log.closed(2); }));
    EXPECT_GT(log.events.indexOf("started 2"), log.events.indexOf("closed 1 0"));
    EXPECT_EQ(log.events.last(), "closed 2 3");
    EXPECT_EQ(log.events.filter("err ").join("").remove("err "), "x\ny");
}

// The two streams of a run come in the order the server sent them (the password server sends
// a script's lines at once, so both streams have output waiting when the session reads).
TEST_F(RemoteRunnerTest, BothStreamsComeInTheOrderTheServerSentThem)
{
    CTestPasswordSshServer& passwords = CTestPasswordSshServer::instance();
    ASSERT_TRUE(passwords.isRunning()) << passwords.failure().toStdString();
    CSshClient::setKnownHostsFile(passwords.knownHostsFile());
    SSshParameters parameters;
    parameters.host = "127.0.0.1";
    parameters.port = passwords.port();
    parameters.userName = "pat";
    parameters.password = CTestPasswordSshServer::password();
    CSshClient client(parameters);
    bool connected = false;
    bool closed = false;
    QStringList chunks;
    QObject::connect(&client, &CSshClient::connected, [&] { connected = true; });
    QObject::connect(&client, &CSshClient::runClosed, [&] { closed = true; });
    QObject::connect(&client, &CSshClient::runOutput, [&](quint32, const QByteArray& bytes, bool standardError) {
        const QString stream = standardError ? "err|" : "out|";
        // Pieces of one stream in a row are one chunk.
        if (!chunks.isEmpty() && chunks.last().startsWith(stream))
            chunks.last() += QString::fromUtf8(bytes);
        else
            chunks << stream + QString::fromUtf8(bytes);
    });
    client.connectToHost();
    ASSERT_TRUE(waitFor([&] { return connected; }));
    client.startRun("o:out 1;e:err 1;o:out 2;e:err 2;o:out 3", false);
    ASSERT_TRUE(waitFor([&] { return closed; }));
    EXPECT_EQ(chunks, QStringList({"out|out 1\n", "err|err 1\n", "out|out 2\n", "err|err 2\n", "out|out 3\n"}))
        << chunks.join(' ').toStdString();
}

TEST_F(RemoteRunnerTest, OutputWithoutLineFeedWaitsForOne)
{
    CSshConnection connection;
    ASSERT_TRUE(connectWithKey(connection));
    SRunLog log(connection);
    const qint64 id = connection.runProcess("printf 'part'; sleep 0.3; printf 'ial\\nnext'", false);
    ASSERT_TRUE(waitFor([&] { return log.closed(id); }));
    // The first chunk holds no line end: its read is empty. Later chunks may come split.
    QStringList reads = log.events.filter("out ");
    EXPECT_EQ(reads.first(), "out ");
    reads.removeAll("out ");
    EXPECT_EQ(reads, QStringList({"out partial", "out next"}));
}

TEST_F(RemoteRunnerTest, KillEndsARunAndRunIdsAreNeverReused)
{
    CSshConnection connection;
    ASSERT_TRUE(connectWithKey(connection));
    SRunLog log(connection);
    const qint64 id = connection.runProcess("sleep 30", false);
    ASSERT_TRUE(waitFor([&] { return log.events.contains(QString("started %1").arg(id)); }));
    // The run ends once the server has the signal.
    connection.killRun(id);
    ASSERT_TRUE(waitFor([&] { return log.closed(id); }));
    EXPECT_EQ(log.events.last(), QString("closed %1 0").arg(id));
    EXPECT_TRUE(connection.isRunFinished(id));
    EXPECT_TRUE(connection.isRunKilled(id));

    // Killing a closed run reports the close again; an unknown id nothing.
    connection.killRun(id);
    EXPECT_EQ(log.events.last(), QString("closed %1 0").arg(id));
    const int count = log.events.size();
    connection.killRun(99);
    EXPECT_EQ(log.events.size(), count);

    connection.endConnection();
    ASSERT_TRUE(connectWithKey(connection));
    EXPECT_EQ(connection.runProcess("true", false), id + 1);
}

TEST_F(RemoteRunnerTest, KillingARunOrDestroyingTheConnectionEndsTheRemoteProcess)
{
    const QString directory = scratch();
    auto remotePid = [&](const QString& name) {
        QByteArray pid;
        waitFor([&] { return !(pid = readFile(directory + '/' + name).trimmed()).isEmpty() && pid != "<missing>"; });
        return QString::fromLatin1(pid);
    };
    auto command = [&](const QString& name) {
        return QString("echo $$ > %1/%2; exec sleep 30").arg(directory, name).toUtf8();
    };
    auto connection = std::make_unique<CSshConnection>();
    ASSERT_TRUE(connectWithKey(*connection));
    // In a terminal the hang-up ends the command; without one the kill signal does,
    // which OpenSSH refuses for root's sessions (they are not privilege separated).
    const qint64 killed = connection->runProcess(command("killed"), true);
    const qint64 signalled = connection->runProcess(command("signalled"), false);
    const qint64 kept = connection->runProcess(command("kept"), true);
    const QString killedPid = remotePid("killed");
    const QString signalledPid = remotePid("signalled");
    const QString keptPid = remotePid("kept");
    ASSERT_FALSE(killedPid.isEmpty() || signalledPid.isEmpty() || keptPid.isEmpty());

    connection->killRun(killed);
    connection->killRun(signalled);
    EXPECT_TRUE(waitFor([&] { return !QFileInfo::exists("/proc/" + killedPid); }));
    if (getuid() != 0) {
        EXPECT_TRUE(waitFor([&] { return !QFileInfo::exists("/proc/" + signalledPid); }));
    }
    EXPECT_TRUE(QFileInfo::exists("/proc/" + keptPid));
    EXPECT_FALSE(connection->isRunFinished(kept));

    connection.reset();
    EXPECT_TRUE(waitFor([&] { return !QFileInfo::exists("/proc/" + keptPid); }));
    if (getuid() == 0 && QFileInfo::exists("/proc/" + signalledPid))
        ::kill(pid_t(signalledPid.toLongLong()), SIGKILL);
}

// A run whose connection broke did not end with an exit status: it is reported lost, never closed.
TEST_F(RemoteRunnerTest, ALostConnectionEndsTheRunAsLost)
{
    CSshConnection connection;
    ASSERT_TRUE(connectWithKey(connection));
    SRunLog log(connection);
    const qint64 id = connection.runProcess("echo begun; sleep 30", false);
    ASSERT_TRUE(waitFor([&] { return log.events.contains("out begun"); }));
    server().dropSessions();
    ASSERT_TRUE(waitFor([&] { return log.events.contains(QString("lost %1").arg(id)); }));
    EXPECT_EQ(log.events.last(), QString("lost %1").arg(id));
    EXPECT_FALSE(log.closed(id));
    EXPECT_TRUE(connection.isRunFinished(id));
    EXPECT_FALSE(connection.isRunKilled(id));
    // The run's end tells it: no message box besides.
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_TRUE(connection.errorString().startsWith(
        QString("The connection to %1@127.0.0.1:%2 was lost").arg(server().user()).arg(server().port())))
        << connection.errorString().toStdString();
}

// The solver process of a simulation, collected by the registry.
class ProcessTest : public CSshTestFixture
{
protected:
    void SetUp() override
    {
        CSshTestFixture::SetUp();
        SimulationManager()->reset();
        m_nSimulationId = SimulationManager()->addSimulation(new CTestSimulation, 1);
        m_pProcess = qobject_cast<CProcess*>(SimulationManager()->getSimulationProcess(m_nSimulationId));
        ASSERT_NE(m_pProcess, nullptr);
        QObject::connect(m_pProcess, &IProcess::SignalStateChanged,
                         [this](qint64, QProcess::ProcessState state) { m_States.append(int(state)); });
    }
    void TearDown() override
    {
        SimulationManager()->reset();
        CSshClient::setLinkTimes(0, 0);
        CSshTestFixture::TearDown();
    }
    // Runs until the process has gone back to not running after a start.
    bool finished()
    {
        return waitFor([this] { return m_States.size() > 1 && m_States.last() == QProcess::NotRunning; });
    }
    QStringList output() const { return SimulationManager()->getSimulationProcessOutput(m_nSimulationId); }

    qint64 m_nSimulationId = -1;
    CProcess* m_pProcess = nullptr;
    QVector<int> m_States;
};

TEST_F(ProcessTest, ARemoteRunReachesTheRegistryLineByLine)
{
    m_pProcess->setRemoteServerId(server().addKeyServer());
    m_pProcess->start("printf 'a\\nb\\nc'", false);
    ASSERT_TRUE(finished());
    EXPECT_EQ(m_States, QVector<int>({QProcess::Starting, QProcess::Running, QProcess::NotRunning}));
    // The last line is the program's: how the run ended, not part of the solver's bytes.
    EXPECT_EQ(output(), QStringList({"a", "b", "c", "Run ended with exit status 0"}));
    EXPECT_EQ(SimulationManager()->getSimulationProcessByteArray(m_nSimulationId), "a\nb\nc");
}

// How a run ended reaches the simulation and the last line of its output, local or remote.
TEST_F(ProcessTest, TheEndOfARunSaysItsExitStatusOrSignal)
{
    const qint64 remote = server().addKeyServer();
    struct SCase
    {
        const char* name;
        qint64 serverId;
        QString command;
        RunEnd_e kind;
        int status;
        QString line;
    };
    const SCase cases[] = {
        {"local exit 3", -1, "sh -c \"echo going; exit 3\"", RunEndExited, 3, "Run ended with exit status 3"},
        {"local signal", -1, "sh -c \"kill -TERM $$\"", RunEndCrashed, SIGTERM,
         QString("Run ended by signal %1").arg(SIGTERM)},
        {"local not started", -1, "/nonexistent/solver", RunEndNotStarted, 0, "Run did not start"},
        {"remote exit 3", remote, "echo going; exit 3", RunEndExited, 3, "Run ended with exit status 3"},
        {"remote signal", remote, "kill -TERM $$", RunEndCrashed, -1, "Run ended without an exit status"},
    };
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_States.clear();
        m_pProcess->setRemoteServerId(c.serverId);
        m_pProcess->start(c.command, false);
        EXPECT_EQ(simulation->getRunEnd().kind, RunEndNone);
        ASSERT_TRUE(finished());
        EXPECT_EQ(simulation->getRunEnd().kind, c.kind);
        EXPECT_EQ(simulation->getRunEnd().status, c.status);
        EXPECT_EQ(output().last(), c.line);
    }
}

TEST_F(ProcessTest, ALostConnectionSaysSoAndThatTheRunsStateIsUnknown)
{
    m_pProcess->setRemoteServerId(server().addKeyServer());
    m_pProcess->start("echo begun; sleep 30", false);
    ASSERT_TRUE(waitFor([&] { return output().contains("begun"); }));
    server().dropSessions();
    ASSERT_TRUE(finished());
    EXPECT_EQ(m_pProcess->getRunEnd().kind, RunEndLost);
    // Then a line naming the server and why.
    ASSERT_EQ(output().size(), 3);
    EXPECT_EQ(output().mid(0, 2), QStringList({"begun", "Run ended: the connection to the remote server was lost; "
                                                        "the state of the run on the server is unknown"}));
    EXPECT_TRUE(output().last().startsWith(
        QString("The connection to %1@127.0.0.1:%2 was lost").arg(server().user()).arg(server().port())))
        << output().last().toStdString();
    // A new start is taken.
    m_States.clear();
    m_pProcess->start("echo again", false);
    ASSERT_TRUE(finished());
    EXPECT_EQ(output().last(), "Run ended with exit status 0");
}

TEST_F(ProcessTest, AKilledRunSaysItWasKilled)
{
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    for (const qint64 serverId : {qint64(-1), server().addKeyServer()}) {
        SCOPED_TRACE(serverId);
        m_States.clear();
        m_pProcess->setRemoteServerId(serverId);
        m_pProcess->start("sleep 30", false);
        ASSERT_TRUE(waitFor([this] { return m_pProcess->getProcessState() == QProcess::Running; }));
        simulation->stopRun();
        ASSERT_TRUE(finished());
        EXPECT_EQ(simulation->getRunEnd().kind, RunEndKilled);
        EXPECT_EQ(output().last(), "Run killed");
        // The kill is the user's: no crash is reported.
        EXPECT_FALSE(output().contains("Process crashed"));
    }
}

// The link of a run stalls, the user kills the run, the link recovers and the user starts the
// simulation again: the kill is told, the new run runs, and the session of the killed run ends
// without anything touching what it left behind (a crash under the sanitizers).
TEST_F(ProcessTest, AKillOverAStalledLinkThatRecoversIsToldAndTheNextRunRuns)
{
    CTestRelay relay(quint16(server().port()));
    ASSERT_NE(relay.port(), 0);
    CSshClient::setKnownHostsFile(knownHostsForPort(scratch(), relay.port()));
    m_pProcess->setRemoteServerId(Preferences()->addRemoteServer("relay", "127.0.0.1", relay.port(), server().user(),
                                                                 1, QString(), server().keyFile()));
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    // The solver's child goes on writing every millisecond after the kill, as the ranks of a killed
    // launcher do: its output keeps coming for the killed run's channel until the server closes it.
    m_pProcess->start("perl -e '$|=1; if (fork) { wait } else { while (1) { print \"tick\\n\"; "
                      "select(undef, undef, undef, 0.001) } }'",
                      false);
    ASSERT_TRUE(waitFor([&] { return output().contains("tick"); }));
    relay.stall();
    // The solver goes on writing while the link holds everything.
    waitFor([] { return false; }, 300);
    simulation->stopRun();
    waitFor([] { return false; }, 300);
    relay.recover();
    ASSERT_TRUE(finished());
    EXPECT_EQ(simulation->getRunEnd().kind, RunEndKilled);
    EXPECT_EQ(output().last(), "Run killed");

    m_States.clear();
    m_pProcess->start("echo again", false);
    ASSERT_TRUE(finished());
    EXPECT_EQ(output().mid(output().size() - 2), QStringList({"again", "Run ended with exit status 0"}));
    // The session of the killed run goes meanwhile, reading what the server sent it.
    waitFor([] { return false; }, 1000);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

// Keep-alives every few seconds; a server that answers none within the link's time-out (made short
// here) has lost its connection: the run ends as lost, and a kill sent meanwhile says that it was not
// confirmed. A quiet run over a link that answers goes on.
TEST_F(ProcessTest, ALinkThatStopsAnsweringIsLostAndAKillOverItIsNotConfirmed)
{
    CSshClient::setLinkTimes(200, 1500);
    const struct
    {
        const char* name;
        const char* command;
        bool stall;
        bool kill;
        QString end; // the end line; a lost link adds the line naming the server and why
    } cases[] = {
        {"a quiet run over a link that answers", "sleep 2.5; echo done", false, false, "Run ended with exit status 0"},
        {"a stalled link", "while :; do echo tick; sleep 0.05; done", true, false,
         "Run ended: the connection to the remote server was lost; the state of the run on the server is unknown"},
        {"a kill over a stalled link", "while :; do echo tick; sleep 0.05; done", true, true,
         "Kill not confirmed: the connection to the remote server was lost before the kill signal reached it; the "
         "state of the run on the server is unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTestRelay relay(quint16(server().port()));
        CSshClient::setKnownHostsFile(knownHostsForPort(scratch(), relay.port()));
        m_pProcess->setRemoteServerId(Preferences()->addRemoteServer("relay", "127.0.0.1", relay.port(),
                                                                     server().user(), 1, QString(), server().keyFile()));
        m_States.clear();
        m_pProcess->start(c.command, false);
        ASSERT_TRUE(waitFor([&] { return m_pProcess->getProcessState() == QProcess::Running; }));
        QElapsedTimer clock;
        clock.start();
        if (c.stall)
            relay.stall();
        if (c.kill)
            m_pProcess->kill();
        ASSERT_TRUE(finished());
        const QString why = QString("The connection to %1@127.0.0.1:%2 was lost: the server did not answer for 1.5 "
                                    "seconds")
                                .arg(server().user())
                                .arg(relay.port());
        EXPECT_EQ(output().mid(output().size() - (c.stall ? 2 : 1)),
                  c.stall ? QStringList({c.end, why}) : QStringList(c.end));
        // Well before the session's own time-outs.
        EXPECT_LT(clock.elapsed(), 15000);
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    }
    CSshClient::setLinkTimes(0, 0);
}

TEST_F(ProcessTest, ArgumentsReachTheRemoteProgramAsTheyAre)
{
    m_pProcess->setRemoteServerId(server().addKeyServer());
    m_pProcess->start("printf", {"%s\\n", "x y", "z;echo hi", "$HOME", "it's"}, false);
    ASSERT_TRUE(finished());
    EXPECT_EQ(output(), QStringList({"x y", "z;echo hi", "$HOME", "it's", "Run ended with exit status 0"}));
}

// One box for a failed connect: the connection's own where it tells why (a refused key, a changed host
// key), else one naming why; the run's end says it did not start, and why. The next start is taken.
TEST_F(ProcessTest, AFailedRemoteConnectShowsOneBoxAndAllowsTheNextStart)
{
    QTemporaryDir dir;
    const QString otherKey = dir.filePath("other");
    ASSERT_EQ(QProcess::execute("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", otherKey}), 0);
    const QString changedHosts = dir.filePath("known_hosts");
    ASSERT_TRUE(writeFile(changedHosts, QString("[127.0.0.1]:%1 %2\n")
                                            .arg(server().port())
                                            .arg(QString::fromLatin1(readFile(otherKey + ".pub")).section(' ', 0, 1))
                                            .toLatin1()));
    const QString address = QString("%1@127.0.0.1:%2").arg(server().user()).arg(server().port());
    const QString gone = "The remote server is no longer among the servers of the preferences";
    const struct
    {
        const char* name;
        bool entry;         // a server entry of the preferences
        QString keyFile;    // the entry's key
        QString knownHosts; // empty: the server's key is known
        QString box;        // the one box shown, "title|start of the text"
    } cases[] = {
        {"no server entry", false, QString(), QString(), "Connection|Failed to connect to remote server\n" + gone},
        {"a refused key", true, otherKey, QString(),
         QString("Connection Failed|Logging in to %1 failed: the key in %2 was refused.").arg(address, otherKey)},
        {"a changed host key", true, server().keyFile(), changedHosts,
         QString("Connection Failed|Connecting to %1 was refused: the host key of 127.0.0.1 (port %2) does not match")
             .arg(address)
             .arg(server().port())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPrompt().clear();
        SimulationManager()->clearSimulationProcessOutput(m_nSimulationId);
        m_States.clear();
        CSshClient::setKnownHostsFile(c.knownHosts.isEmpty() ? server().knownHostsFile() : c.knownHosts);
        m_pProcess->setRemoteServerId(c.entry ? Preferences()->addRemoteServer("local", "127.0.0.1", server().port(),
                                                                               server().user(), 1, "", c.keyFile)
                                              : 77);
        m_pProcess->start("true", false);
        ASSERT_TRUE(finished());
        EXPECT_EQ(m_States, QVector<int>({QProcess::Starting, QProcess::NotRunning}));
        ASSERT_EQ(messages().size(), 1) << messages().join("\n").toStdString();
        EXPECT_TRUE(messages().first().startsWith(c.box)) << messages().first().toStdString();
        EXPECT_EQ(m_pProcess->getProcessState(), QProcess::NotRunning);
        // The end, then why, as the box said it.
        ASSERT_GE(output().size(), 2);
        EXPECT_EQ(output().first(), "Run did not start");
        EXPECT_TRUE(messages().first().contains(output().at(1))) << output().at(1).toStdString();
        EXPECT_TRUE(c.entry || output().at(1) == gone);
    }

    TestPrompt().clear();
    CSshClient::setKnownHostsFile(server().knownHostsFile());
    m_pProcess->setRemoteServerId(server().addKeyServer());
    m_States.clear();
    m_pProcess->start("echo again", false);
    ASSERT_TRUE(finished());
    EXPECT_EQ(output().mid(output().size() - 2), QStringList({"again", "Run ended with exit status 0"}));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ProcessTest, KillStopsARemoteRun)
{
    m_pProcess->setRemoteServerId(server().addKeyServer());
    m_pProcess->start("sleep 30", false);
    ASSERT_TRUE(waitFor([this] { return m_pProcess->getProcessState() == QProcess::Running; }));
    m_pProcess->kill();
    // A second kill while the first is on its way sends nothing more.
    m_pProcess->kill();
    ASSERT_TRUE(finished());
    EXPECT_EQ(m_pProcess->getRunEnd().kind, RunEndKilled);
    // A kill after the end has no run left to end.
    m_pProcess->kill();
    waitFor([] { return false; }, 100);
    EXPECT_EQ(m_States.count(QProcess::NotRunning), 1);
}

// A Kill chosen while a remote run still connects (its server says nothing yet, or a question of
// the log-in is open) cancels the start: nothing is started on the server, no message box tells of
// a failed connection, and the run's end says so. The next start runs.
TEST_F(ProcessTest, AKillDuringTheConnectCancelsTheStart)
{
    CTestSilentServer silent;
    ASSERT_TRUE(silent.isListening());
    const QString folder = scratch();
    const QString ran = folder + "/ran";
    const struct
    {
        const char* name;
        bool silent;
    } cases[] = {{"a server that says nothing yet", true}, {"the question of an unknown host key", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPrompt().clear();
        m_States.clear();
        if (c.silent) {
            m_pProcess->setRemoteServerId(Preferences()->addRemoteServer(
                "silent", "127.0.0.1", silent.serverPort(), server().user(), 1, QString(), server().keyFile()));
            QTimer::singleShot(300, m_pProcess, [this] { m_pProcess->kill(); });
        } else {
            CSshClient::setKnownHostsFile(folder + "/known_hosts_empty");
            m_pProcess->setRemoteServerId(server().addKeyServer());
            TestPrompt().answerMessage([this] {
                m_pProcess->kill();
                return int(PromptButton::Yes);
            });
        }
        QElapsedTimer clock;
        clock.start();
        m_pProcess->start("touch " + ran, false);
        ASSERT_TRUE(finished());
        // Well before the connect's own time-out.
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(m_States, QVector<int>({QProcess::Starting, QProcess::NotRunning}));
        EXPECT_EQ(m_pProcess->getRunEnd().kind, RunEndCancelled);
        EXPECT_EQ(output().last(), "Run cancelled: killed while connecting to the remote server; nothing was started");
        const QStringList shown = messages();
        EXPECT_EQ(shown.size(), c.silent ? 0 : 1) << shown.join('\n').toStdString();
        if (!c.silent && !shown.isEmpty()) {
            EXPECT_TRUE(shown.first().startsWith("Unknown Host Key|")) << shown.first().toStdString();
        }
        waitFor([] { return false; }, 500);
        EXPECT_FALSE(QFileInfo::exists(ran));
        CSshClient::setKnownHostsFile(server().knownHostsFile());
    }
    m_States.clear();
    m_pProcess->setRemoteServerId(server().addKeyServer());
    m_pProcess->start("echo again", false);
    ASSERT_TRUE(finished());
    EXPECT_EQ(output().mid(output().size() - 2), QStringList({"again", "Run ended with exit status 0"}));
}

// A remote run's session ends with the run, killed or ended by itself: nothing of it stays on the
// server sending keep-alives until the next start.
TEST_F(ProcessTest, AnEndedRemoteRunClosesItsSession)
{
    const qint64 serverId = server().addKeyServer();
    const int before = server().sessionCount();
    const struct
    {
        const char* name;
        const char* command;
        bool kill;
        RunEnd_e end;
    } cases[] = {{"killed", "sleep 30", true, RunEndKilled}, {"ended by itself", "sleep 0.3", false, RunEndExited}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_States.clear();
        m_pProcess->setRemoteServerId(serverId);
        m_pProcess->start(c.command, false);
        ASSERT_TRUE(waitFor([this] { return m_pProcess->getProcessState() == QProcess::Running; }));
        EXPECT_EQ(server().sessionCount(), before + 1);
        if (c.kill)
            m_pProcess->kill();
        ASSERT_TRUE(finished());
        EXPECT_EQ(m_pProcess->getRunEnd().kind, c.end);
        EXPECT_FALSE(m_pProcess->getRemoteConnection()->isConnected());
        EXPECT_TRUE(waitFor([&] { return server().sessionCount() == before; }, 3000)) << server().sessionCount();
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

TEST_F(ProcessTest, ALocalRunCollectsBothChannels)
{
    // In the order the program wrote them, as a terminal shows them.
    m_pProcess->start("sh", {"-c", "printf 'l1\\nl2'; printf 'e1\\n' >&2; echo l3; echo e2 >&2"}, false);
    ASSERT_TRUE(finished());
    EXPECT_EQ(output(), QStringList({"l1", "l2e1", "l3", "e2", "Run ended with exit status 0"}));

    m_States.clear();
    // Split as the local process splits command lines (double quotes group).
    m_pProcess->start("printf \"x y\"", false);
    ASSERT_TRUE(finished());
    EXPECT_EQ(output().mid(output().size() - 2), QStringList({"x y", "Run ended with exit status 0"}));
}

TEST_F(ProcessTest, ALocalProgramThatCannotStartEndsNotRunning)
{
    for (const QString& commandLine : {QString("/nonexistent/solver"), QString()}) {
        SCOPED_TRACE(commandLine.toStdString());
        m_States.clear();
        const int lines = output().size();
        m_pProcess->start(commandLine, false);
        ASSERT_TRUE(finished());
        // The reason is a line of its own, then the end of the run.
        EXPECT_EQ(output().size(), lines + 2);
        EXPECT_EQ(output().last(), "Run did not start");
    }
}
}
