// "Start Run..." of the Corvu module in the real main window: a local run
// restarted over saved results, a grid uploaded for a remote run, a remote
// grid of the wrong size refused, a link lost during a check of Start, Cancel
// of Start or a browse while a server says nothing, a log-in the user
// cancelled, a log-in refused on every path that connects (one message each),
// and an upload whose end could not be confirmed.

#include "modules/common/CBlockRunFixtures.h"
#include "modules/common/RunDialogGridUpload.h"
#include "modules/corvu/CCorvuWindowFixture.h"

#include "common/CFakeRemoteConnection.h"
#include "common/CTestPasswordSshServer.h"
#include "common/CTestSilentServer.h"
#include "common/WaitFor.h"
#include "framework/CPreferences.h"
#include "framework/IProcess.h"
#include "remote/ssh/CSshClient.h"
#include "ui/widgets/CCustomDataWidget.h"

#include <functional>
#include <memory>

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>

#include "common/QtPrinters.h"

namespace
{
class CCorvuRunDialogWindowTest : public CCorvuWindowFixture
{
protected:
    void SetUp() override
    {
        CCorvuWindowFixture::SetUp();
        Preferences()->reset();
        m_pWorld = std::make_shared<SFakeRemoteWorld>();
        std::shared_ptr<SFakeRemoteWorld> world = m_pWorld;
        setRemoteConnectionFactory([world] { return new CFakeRemoteConnection(world); });
        setProcessFactory([] { return new CRecordingRunProcess; });
    }
    void TearDown() override
    {
        CCorvuWindowFixture::TearDown();
        setProcessFactory(nullptr);
        setRemoteConnectionFactory(nullptr);
        Preferences()->reset();
        // The password server and its known-hosts file go with the test that used them.
        if (m_bPasswordServer)
        {
            CSshClient::setKnownHostsFile(QString());
            CTestPasswordSshServer::shutdown();
        }
    }

    // Real log-ins on the in-process password server, its key known.
    CTestPasswordSshServer& passwordServer()
    {
        m_bPasswordServer = true;
        CTestPasswordSshServer& server = CTestPasswordSshServer::instance();
        CSshClient::setKnownHostsFile(server.knownHostsFile());
        setRemoteConnectionFactory(nullptr);
        return server;
    }
    // The cell of the first block's row in the dialog's grid table: column 0 uploads, 1 browses.
    static CCustomDataWidget* gridCell(QDialog* dialog, int column)
    {
        auto* table = dialog->findChild<QTableWidget*>("m_pLocalRemoteGridTable");
        return table ? qobject_cast<CCustomDataWidget*>(table->cellWidget(0, column)) : nullptr;
    }
    // Clicks the upload button of the first block's row.
    static void clickUpload(QDialog* dialog)
    {
        CCustomDataWidget* cell = gridCell(dialog, 0);
        ASSERT_TRUE(cell);
        cell->findChild<QPushButton*>()->click();
    }
    // The message boxes the prompt showed, as "title|text".
    static QStringList shownMessages()
    {
        QStringList shown;
        for (const SPromptCall& call : TestPrompt().calls())
            if (call.kind == "message")
                shown << call.title + "|" + call.text;
        return shown;
    }

    // A server of the fake world that has the folder /home/u/run and the solver /opt/corvu.
    qint64 addFakeServer()
    {
        const qint64 server = Preferences()->addRemoteServer("n1", "host", 22, "u", 1, "", "/key");
        m_pWorld->reachable.insert(server);
        m_pWorld->directories["/home/u/"] = QStringList("run");
        m_pWorld->addFile("/opt/corvu");
        return server;
    }
    // Opens the Start Run dialog, clicks Start, then Cancel: the dialog's result after Start.
    int startThenCancel()
    {
        int result = -1;
        TestPrompt().answerDialog([&](QDialog* dialog) {
            dialog->findChild<QPushButton*>("m_pStartB")->click();
            result = dialog->result();
            dialog->findChild<QPushButton*>("m_pCancelB")->click();
            return dialog->result();
        });
        moduleAction("Start Run...")->trigger();
        return result;
    }
    // The simulation runs on the server with 2 processes in /home/u/run, its solver /opt/corvu.
    void runRemotelyOn(qint64 server)
    {
        m_pSimulation->setParameter("Run.IsRemoteServer", true, false);
        m_pSimulation->setRemoteServerIdList({server});
        m_pSimulation->setRemoteServerProcessCountList({2});
        m_pSimulation->setWorkingDirectory("/home/u/run");
        m_pSimulation->setSolverPath("/opt/corvu");
    }
    // The program the simulation's run process started; empty when none started.
    QString startedProgram() const
    {
        const auto* process = dynamic_cast<CRecordingRunProcess*>(m_pSimulation->getProcess());
        return process ? process->m_sProgram : QStringLiteral("(no run process)");
    }

    std::shared_ptr<SFakeRemoteWorld> m_pWorld;
    bool m_bPasswordServer = false;
};
} // namespace

TEST_F(CCorvuRunDialogWindowTest, LocalRunOverSavedResultsRestarts)
{
    ASSERT_TRUE(openWindow());
    ASSERT_TRUE(addBlock());
    const QString work = m_Folder.filePath("work");
    ASSERT_TRUE(QDir().mkpath(work + "/save"));
    QFile saved(work + "/save/wing.sol");
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.close();
    QFile solver(m_Folder.filePath("corvu.sh"));
    ASSERT_TRUE(solver.open(QIODevice::WriteOnly));
    solver.close();
    solver.setPermissions(solver.permissions() | QFileDevice::ExeOwner);

    QAction* start = moduleAction("Start Run...");
    ASSERT_TRUE(start);
    TestPrompt().answerDialog([&](QDialog* dialog) {
        EXPECT_EQ(dialog->findChild<QComboBox*>("m_pServerCB")->currentText(), "Local");
        dialog->findChild<QSpinBox*>("m_pProcessCountE")->setValue(2);
        auto* directory = dialog->findChild<QLineEdit*>("m_pWorkingDirectoryE");
        directory->setText(work);
        emit directory->editingFinished();
        dialog->findChild<QLineEdit*>("m_pSolverPathE")->setText(solver.fileName());
        TestPrompt().answer(QString("Restart Simulation"));
        dialog->findChild<QPushButton*>("m_pStartB")->click();
        return dialog->result();
    });
    m_pSimulation->setIsContinueSimulation(true);
    start->trigger();

    EXPECT_EQ(TestPrompt().pendingAnswers(), 0);
    EXPECT_EQ(TestPrompt().lastCall().kind, "menu");
    EXPECT_EQ(m_pSimulation->getWorkingDirectory(), work);
    EXPECT_EQ(m_pSimulation->getSolverPath(), solver.fileName());
    EXPECT_FALSE(m_pSimulation->getIsContinueSimulation());
    auto* process = dynamic_cast<CRecordingRunProcess*>(m_pSimulation->getProcess());
    ASSERT_TRUE(process);
    EXPECT_EQ(process->m_sProgram, solver.fileName());
    EXPECT_EQ(process->m_Arguments, QStringList({"2", "--f inputfile"}));
}

TEST_F(CCorvuRunDialogWindowTest, RemoteGridUploadedFromTheDialog)
{
    ASSERT_TRUE(openWindow());
    auto* block = addBlock();
    ASSERT_TRUE(block);
    const qint64 server = Preferences()->addRemoteServer("n1", "host", 22, "u", 1, "", "/key");
    m_pWorld->reachable.insert(server);
    m_pWorld->directories["/home/u/"] = QStringList("run");
    m_pSimulation->setRemoteServerIdList({server});
    m_pSimulation->setRemoteServerProcessCountList({4});

    TestPrompt().answerDialog([&](QDialog* dialog) {
        auto* serverCB = dialog->findChild<QComboBox*>("m_pServerCB");
        serverCB->setCurrentIndex(1);
        EXPECT_EQ(serverCB->currentText(), "Remote (4 processes)");
        auto* directory = dialog->findChild<QLineEdit*>("m_pWorkingDirectoryE");
        directory->setText("/home/u/run");
        emit directory->editingFinished();
        auto* table = dialog->findChild<QTableWidget*>("m_pLocalRemoteGridTable");
        EXPECT_TRUE(table->isVisibleTo(dialog));
        auto* local = qobject_cast<CCustomDataWidget*>(table->cellWidget(0, 0));
        EXPECT_TRUE(local);
        if (local)
            local->findChild<QPushButton*>()->click();
        auto* remote = qobject_cast<CCustomDataWidget*>(table->cellWidget(0, 1));
        EXPECT_EQ(remote ? remote->getLineEdit(0)->text() : QString(), "/home/u/run/grids/wing.cgns");
        dialog->findChild<QPushButton*>("m_pCancelB")->click();
        return dialog->result();
    });
    moduleAction("Start Run...")->trigger();

    EXPECT_TRUE(m_pWorld->calls.contains(
        QString("upload %1 /home/u/run/grids/wing.cgns 1").arg(m_Folder.filePath("wing.cgns"))))
        << m_pWorld->calls.join("\n").toStdString();
    EXPECT_EQ(block->getGridRemoteFileName(), "/home/u/run/grids/wing.cgns");
    EXPECT_TRUE(m_pSimulation->getParameterBool("Run.IsRemoteServer", false));
    EXPECT_EQ(m_pSimulation->getWorkingDirectory(), "/home/u/run");
    EXPECT_EQ(startedProgram(), "");
}

TEST_F(CCorvuRunDialogWindowTest, UploadCopiesEveryFileTheBlocksGridIsMadeOf)
{
    ASSERT_TRUE(openWindow());
    ASSERT_TRUE(addBlock());
    auto* starCD = addStarCDBlock("body");
    ASSERT_TRUE(starCD);
    const QStringList remote = uploadEveryBlockGrid(moduleAction("Start Run..."), *m_pSimulation, *m_pWorld);

    expectEveryGridFileUploaded(remote, *m_pSimulation, *m_pWorld, m_Folder.path(), *starCD);
}

TEST_F(CCorvuRunDialogWindowTest, AStarCDGridWithoutBoundaryFileUploadsAndAFailedTransferNamesItsFile)
{
    ASSERT_TRUE(openWindow());
    auto* starCD = addStarCDBlock("body");
    ASSERT_TRUE(starCD);
    expectStarCDGridWithoutBoundaryFileUploaded(moduleAction("Start Run..."), *m_pSimulation, *m_pWorld,
                                                m_Folder.path(), *starCD);
}

// A remote grid whose size differs from the local file's (an upload cut short) is never run on:
// Start says which file and leaves the dialog open.
TEST_F(CCorvuRunDialogWindowTest, StartRefusesARemoteGridOfAnotherSize)
{
    ASSERT_TRUE(openWindow());
    ASSERT_TRUE(addBlock());
    const QString local = m_Folder.filePath("wing.cgns");
    const qint64 size = QFileInfo(local).size();
    ASSERT_GT(size, 1000);
    const qint64 server = addFakeServer();
    m_pWorld->addFile("/home/u/run/grids/wing.cgns");
    m_pWorld->sizes["/home/u/run/grids/wing.cgns"] = size - 1000;
    m_pSimulation->getItemList(0).value(0)->setGridRemoteFileName("/home/u/run/grids/wing.cgns");
    runRemotelyOn(server);

    const int result = startThenCancel();

    EXPECT_EQ(result, QDialog::Rejected);
    const SPromptCall message = TestPrompt().lastCall();
    EXPECT_EQ(message.title, "Invalid Grid");
    EXPECT_EQ(message.text, QString("The remote grid file '/home/u/run/grids/wing.cgns' on u@host:22 holds %1 bytes, "
                                    "but its local file %2 holds %3: upload the grid again")
                                .arg(size - 1000)
                                .arg(local)
                                .arg(size));
    EXPECT_TRUE(m_pWorld->runs.isEmpty());
}

// The link breaks while Start checks the solver path: one message says the connection was lost
// during that check (not that the path is wrong), and nothing is started.
TEST_F(CCorvuRunDialogWindowTest, ALinkLostDuringAStartCheckIsToldAndNothingStarts)
{
    ASSERT_TRUE(openWindow());
    ASSERT_TRUE(addBlock());
    const qint64 server = addFakeServer();
    m_pWorld->dropAt = "pathInfo /opt/corvu";
    runRemotelyOn(server);

    const int result = startThenCancel();

    EXPECT_NE(result, QDialog::Accepted);
    EXPECT_EQ(shownMessages(), QStringList("Connection Lost|The connection to u@host:22 was lost during the check of "
                                           "the solver path: nothing was started.\nThe connection to host was lost"));
    EXPECT_EQ(m_pWorld->calls.last(), "pathInfo /opt/corvu");
    EXPECT_TRUE(m_pWorld->runs.isEmpty());
    EXPECT_EQ(startedProgram(), "");
}

// Start and the remote browse buttons against a server that takes the connection and then says
// nothing: the connect is waited for with Cancel live; Cancel ends it within a second (the
// connection's own time-out is 100 s), no browser and no message show, nothing is chosen or started and the dialog
// closes.
TEST_F(CCorvuRunDialogWindowTest, CancelAnswersWhileTheServerSaysNothing)
{
    ASSERT_TRUE(openWindow());
    ASSERT_TRUE(addBlock());
    CTestSilentServer silent;
    ASSERT_TRUE(silent.isListening());
    setRemoteConnectionFactory(nullptr);
    const qint64 server = Preferences()->addRemoteServer("silent", "127.0.0.1", silent.serverPort(), "u", 1, "",
                                                         m_Folder.filePath("no-key"));
    runRemotelyOn(server);
    const struct
    {
        const char* name;
        std::function<QPushButton*(QDialog*)> button;
    } cases[] = {
        {"start", [](QDialog* d) { return d->findChild<QPushButton*>("m_pStartB"); }},
        {"working directory", [](QDialog* d) { return d->findChild<QPushButton*>("m_pWorkingDirectoryB"); }},
        {"solver", [](QDialog* d) { return d->findChild<QPushButton*>("m_pSolverPathB"); }},
        {"grid", [](QDialog* d) {
             auto* table = d->findChild<QTableWidget*>("m_pLocalRemoteGridTable");
             QWidget* cell = table ? table->cellWidget(0, 1) : nullptr;
             return cell ? cell->findChild<QPushButton*>() : nullptr;
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestPrompt().clear();
        const int held = silent.held();
        bool cancelLive = false;
        bool rejected = false;
        qint64 waited = -1;
        TestPrompt().answerDialog([&](QDialog* dialog) {
            QObject::connect(dialog, &QDialog::rejected, [&] { rejected = true; });
            auto* cancel = dialog->findChild<QPushButton*>("m_pCancelB");
            QElapsedTimer clock;
            QTimer::singleShot(300, dialog, [&] {
                cancelLive = cancel->isEnabled();
                clock.start();
                cancel->click();
            });
            QPushButton* browse = c.button(dialog);
            EXPECT_TRUE(browse);
            if (browse)
                browse->click();
            waited = clock.isValid() ? clock.elapsed() : -1;
            EXPECT_TRUE(waitFor([&] { return rejected; }, 5000));
            return dialog->result();
        });
        moduleAction("Start Run...")->trigger();

        EXPECT_TRUE(cancelLive);
        EXPECT_GE(waited, 0);
        EXPECT_LT(waited, 1000);
        EXPECT_TRUE(rejected);
        EXPECT_GT(silent.held(), held);
        // Only the dialog itself was shown: no browser, no message.
        EXPECT_EQ(TestPrompt().calls().size(), 1);
        EXPECT_EQ(m_pSimulation->getSolverPath(), "/opt/corvu");
        EXPECT_EQ(m_pSimulation->getWorkingDirectory(), "/home/u/run");
        EXPECT_EQ(m_pSimulation->getItemList(0).value(0)->getGridRemoteFileName(), "");
        EXPECT_EQ(startedProgram(), "");
    }
}

// Start over a real connection whose log-in the user ends by cancelling the code question: one
// message in the program's words, nothing started, the dialog open.
TEST_F(CCorvuRunDialogWindowTest, ALogInTheUserCancelledShowsOneMessage)
{
    ASSERT_TRUE(openWindow());
    ASSERT_TRUE(addBlock());
    CTestPasswordSshServer& passwords = passwordServer();
    ASSERT_TRUE(passwords.isRunning()) << passwords.failure().toStdString();
    const qint64 server = passwords.addServer("otp", CTestPasswordSshServer::password());
    runRemotelyOn(server);

    // The code question goes unanswered: Cancel.
    const int result = startThenCancel();

    EXPECT_NE(result, QDialog::Accepted);
    const QString address = QString("otp@127.0.0.1:%1").arg(passwords.port());
    EXPECT_EQ(TestPrompt().shownCalls(),
              QStringList({"password|Log In to 127.0.0.1|Verification code:",
                           QString("message|Connection|Failed to connect to remote server %1\nLogging in to %1 was "
                                   "cancelled")
                               .arg(address)}));
    EXPECT_EQ(startedProgram(), "");
}

// A log-in the server refuses, on each path of the dialog that connects (Start, an upload, a remote
// browser): the connection's one message with the server, the step and the server's reason, no second
// one; nothing is uploaded or chosen, and the block names no remote grid.
TEST_F(CCorvuRunDialogWindowTest, ARefusedLogInShowsOneMessageOnEveryPathThatConnects)
{
    ASSERT_TRUE(openWindow());
    auto* block = addBlock();
    ASSERT_TRUE(block);
    CTestPasswordSshServer& passwords = passwordServer();
    ASSERT_TRUE(passwords.isRunning()) << passwords.failure().toStdString();
    const struct
    {
        const char* name;
        std::function<void(QDialog*)> act;
    } paths[] = {
        {"Start", [](QDialog* dialog) { dialog->findChild<QPushButton*>("m_pStartB")->click(); }},
        {"an upload", [](QDialog* dialog) { clickUpload(dialog); }},
        {"the working directory's browser",
         [](QDialog* dialog) { dialog->findChild<QPushButton*>("m_pWorkingDirectoryB")->click(); }},
        {"the solver's browser", [](QDialog* dialog) { dialog->findChild<QPushButton*>("m_pSolverPathB")->click(); }},
    };
    for (const auto& path : paths)
    {
        SCOPED_TRACE(path.name);
        TestPrompt().clear();
        // The refused password is forgotten: each path gets an entry that still keeps it.
        runRemotelyOn(passwords.addServer("pat", "mistyped"));
        TestPrompt().answerDialog([&](QDialog* dialog) {
            path.act(dialog);
            dialog->findChild<QPushButton*>("m_pCancelB")->click();
            return dialog->result();
        });
        moduleAction("Start Run...")->trigger();

        const QStringList shown = TestPrompt().shownCalls();
        ASSERT_EQ(shown.size(), 1) << shown.join("\n").toStdString();
        EXPECT_TRUE(shown.first().startsWith(QString("message|Connection Failed|Logging in to pat@127.0.0.1:%1 failed: "
                                                     "the password was refused.\nAccess denied")
                                                 .arg(passwords.port())))
            << shown.first().toStdString();
        EXPECT_EQ(block->getGridRemoteFileName(), "");
        EXPECT_EQ(m_pSimulation->getWorkingDirectory(), "/home/u/run");
        EXPECT_EQ(m_pSimulation->getSolverPath(), "/opt/corvu");
        EXPECT_EQ(startedProgram(), "");
    }
}

// The link breaks while an uploaded grid is put in place, so its end cannot be confirmed: the message
// says so, the block names the remote grid, and Start's check decides: no copy there is refused, a
// copy of the local file's size starts.
TEST_F(CCorvuRunDialogWindowTest, AnUploadWhoseEndIsNotConfirmedLeavesItToStartsCheck)
{
    ASSERT_TRUE(openWindow());
    auto* block = addBlock();
    ASSERT_TRUE(block);
    const QString local = m_Folder.filePath("wing.cgns");
    const QString remote = "/home/u/run/grids/wing.cgns";
    runRemotelyOn(addFakeServer());
    const struct
    {
        const char* name;
        bool stands;
    } cases[] = {{"no copy stands", false}, {"the copy stands", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestPrompt().clear();
        block->setGridRemoteFileName("");
        m_pWorld->dropAt = "upload " + local;
        m_pWorld->dropSkip = 0;
        m_pWorld->unconfirmedDrop = true;
        m_pWorld->error.clear();
        int result = -1;
        QString cell;
        TestPrompt().answerDialog([&](QDialog* dialog) {
            clickUpload(dialog);
            CCustomDataWidget* remoteCell = gridCell(dialog, 1);
            cell = remoteCell ? remoteCell->getLineEdit(0)->text() : QString();
            // What the server did before the link broke.
            if (c.stands)
            {
                m_pWorld->addFile(remote);
                m_pWorld->sizes[remote] = QFileInfo(local).size();
            }
            dialog->findChild<QPushButton*>("m_pStartB")->click();
            result = dialog->result();
            if (result != QDialog::Accepted)
                dialog->findChild<QPushButton*>("m_pCancelB")->click();
            return dialog->result();
        });
        moduleAction("Start Run...")->trigger();

        const QStringList shown = shownMessages();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.first(), QString("Upload Not Confirmed|The end of the upload of grid file %1 could not be "
                                         "confirmed: the connection to u@host:22 was lost while the file was put in "
                                         "place. Start compares the size of each remote grid file with its local "
                                         "file.\nThe connection to host was lost")
                                     .arg(local));
        EXPECT_EQ(cell, remote);
        EXPECT_EQ(block->getGridRemoteFileName(), remote);
        if (c.stands)
        {
            EXPECT_EQ(shown.size(), 1) << shown.join("\n").toStdString();
            EXPECT_EQ(result, QDialog::Accepted);
        }
        else
        {
            EXPECT_EQ(shown.mid(1), QStringList("Invalid Grid|Failed to locate remote grid file '" + remote + "'"));
            EXPECT_NE(result, QDialog::Accepted);
        }
        // The remote run's command line, once started.
        const auto* process = dynamic_cast<CRecordingRunProcess*>(m_pSimulation->getProcess());
        ASSERT_TRUE(process);
        EXPECT_EQ(process->m_nStarts, c.stands ? 1 : 0);
        EXPECT_EQ(process->m_sCommandLine.contains("/opt/corvu"), c.stands) << process->m_sCommandLine.toStdString();
    }
}
