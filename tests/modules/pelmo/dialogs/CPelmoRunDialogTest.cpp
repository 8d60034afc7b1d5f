// The Pelmo "Start Run" dialog: its form, binding without writing back, its
// own texts, and a run started from the real main window's "Start Run...".

#include "modules/common/CBlockRunFixtures.h"
#include "modules/common/RunDialogGridUpload.h"
#include "modules/pelmo/CPelmoWindowFixture.h"

#include "common/CFakeRemoteConnection.h"
#include "common/CTestPasswordSshServer.h"
#include "common/CTestSshServer.h"
#include "framework/CPreferences.h"
#include "framework/IProcess.h"
#include "modules/pelmo/dialogs/CPelmoRunDialog.h"
#include "remote/ssh/CSshClient.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextStream>

#include "common/QtPrinters.h"

namespace
{
// Runs the dialog tests in the real main window, but with remote connections and processes made by
// factories that hand out test doubles. Tests that need a real log-in drop the connection factory
// again before they open the window.
class CPelmoRunDialogTest : public CPelmoWindowFixture
{
protected:
    void SetUp() override
    {
        CPelmoWindowFixture::SetUp();
        Preferences()->reset();
        m_pWorld = std::make_shared<SFakeRemoteWorld>();
        // The lambda captures this local shared pointer by value, not the fixture, so the factory
        // keeps the world alive by itself and every connection it makes works on the same world as
        // m_pWorld.
        std::shared_ptr<SFakeRemoteWorld> world = m_pWorld;
        setRemoteConnectionFactory([world] { return new CFakeRemoteConnection(world); });
        setProcessFactory([] { return new CRecordingRunProcess; });
    }
    void TearDown() override
    {
        // The base teardown comes first, while both factories are still installed, so nothing it
        // does can reach a default connection or process.
        CPelmoWindowFixture::TearDown();
        setProcessFactory(nullptr);
        setRemoteConnectionFactory(nullptr);
        Preferences()->reset();
    }
    // An empty file at the folder's path, executable when asked.
    QString makeFile(const QString& name, bool executable)
    {
        // Opening for writing is enough to create the file. It is closed again before the execute
        // bit is added to the permissions it already has.
        QFile file(m_Folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return file.fileName();
    }

    // Expects one shown call for each beginning, in order.
    static void expectBeginnings(const QStringList& shown, const QStringList& beginnings)
    {
        // A differing count ends this helper before at() could run past the shorter list, and
        // prints all the shown calls. It returns only from the helper: the calling test goes on
        // and must guard its own accesses.
        ASSERT_EQ(shown.size(), beginnings.size()) << shown.join("\n").toStdString();
        for (int i = 0; i < shown.size(); ++i)
            EXPECT_TRUE(shown.at(i).startsWith(beginnings.at(i))) << shown.at(i).toStdString();
    }

    std::shared_ptr<SFakeRemoteWorld> m_pWorld;
};

// Stops the real SSH servers a test started, and forgets their known-hosts file.
struct SRealServersStop
{
    // As a local object it also runs when a failed ASSERT leaves the test early, and it runs
    // before the fixture's TearDown.
    ~SRealServersStop()
    {
        CSshClient::setKnownHostsFile(QString());
        CTestSshServer::shutdown();
        CTestPasswordSshServer::shutdown();
    }
};
} // namespace

TEST_F(CPelmoRunDialogTest, FormShowsStoredSettingsWithoutWritingBack)
{
    ASSERT_TRUE(openWindow());
    const qint64 server = Preferences()->addRemoteServer("n1", "host", 22, "u", 1, "", "/key");
    // The two lists pair up by position: the added server gets 4 processes, which is the "Remote
    // (4 processes)" expected below. The second id, server + 1, is not one this test has added.
    m_pSimulation->setRemoteServerIdList({server, server + 1});
    m_pSimulation->setRemoteServerProcessCountList({4, 8});
    m_pSimulation->setParameter("Run.ProcessCount", qint64(20000), qint64(1));
    m_pSimulation->setParameter("Run.ThreadPerRank", qint64(7), qint64(1));
    // Taken after the setters and before the dialog exists, so a later difference can only come
    // from the dialog.
    const QByteArray before = m_pSimulation->saveToByteArray();

    CPelmoRunDialog dialog;
    dialog.setSimulationId(m_nSimulationId);
    EXPECT_EQ(dialog.objectName(), "CPelmoRunDialog");
    EXPECT_EQ(dialog.windowTitle(), "Start Run");
    EXPECT_EQ(dialog.size(), QSize(752, 658));
    auto* serverCB = dialog.findChild<QComboBox*>("m_pServerCB");
    // findChild gives null when no child has both this name and this type, so pointers used
    // repeatedly are asserted first.
    ASSERT_TRUE(serverCB);
    EXPECT_EQ(serverCB->itemText(1), "Remote (4 processes)");
    EXPECT_EQ(dialog.findChild<QSpinBox*>("m_pThreadE")->value(), 7);
    EXPECT_EQ(dialog.findChild<QSpinBox*>("m_pThreadE")->maximum(), 100000);
    auto* balance = dialog.findChild<QComboBox*>("m_pPerformanceBalanceCB");
    EXPECT_EQ(QStringList({balance->itemText(0), balance->itemText(1), balance->itemText(2)}),
              QStringList({"Low memory & speed", "Balanced", "High memory & speed"}));
    auto* table = dialog.findChild<QTableWidget*>("m_pLocalRemoteGridTable");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "Local Grid Path");
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Remote Grid Path");
    EXPECT_TRUE(table->horizontalHeader()->stretchLastSection());
    for (const char* name : {"m_pServerB", "m_pWorkingDirectoryB", "m_pSolverPathB"})
    {
        auto* button = dialog.findChild<QPushButton*>(name);
        ASSERT_TRUE(button) << name;
        EXPECT_TRUE(button->isFlat() && button->text().isEmpty() && !button->icon().isNull()) << name;
    }
    EXPECT_TRUE(dialog.findChild<QPushButton*>("m_pStartB")->isDefault());
    // Equal bytes show that no value changed, and the undo count of 0 that no step was recorded
    // either. Both checks must stay above the solver path click, which does write to the
    // simulation.
    EXPECT_EQ(m_pSimulation->saveToByteArray(), before);
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);

    // The answer has to be queued before the click, because the prompt is answered while click()
    // is still running. The path reaches the simulation at once, without Start being pressed.
    TestPrompt().answer(QString("/opt/pelmo"));
    dialog.findChild<QPushButton*>("m_pSolverPathB")->click();
    EXPECT_EQ(TestPrompt().lastCall().title, "Select Pelmo Solver Path");
    EXPECT_EQ(m_pSimulation->getSolverPath(), "/opt/pelmo");
}

TEST_F(CPelmoRunDialogTest, StartRunFromTheWindowRefusesAFileAsFolderThenContinuesTheRun)
{
    ASSERT_TRUE(openWindow());
    ASSERT_TRUE(addBlock());
    const QString work = m_Folder.filePath("run");
    // mkpath creates the working directory and its save folder in one call. The empty wing.sol
    // puts a saved solution in place for the run that is to be continued.
    ASSERT_TRUE(QDir().mkpath(work + "/save"));
    QFile saved(work + "/save/wing.sol");
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.close();
    // This path exists but is a file, so the first start is refused for not being a folder rather
    // than for being missing.
    const QString plain = makeFile("plain", false);
    const QString solver = makeFile("pelmo", true);

    QAction* start = moduleAction("Start Run...");
    ASSERT_TRUE(start);
    int firstResult = -1;
    // The callback runs inside start->trigger(), when the dialog opens. Capturing by reference
    // works because the locals are still alive then.
    TestPrompt().answerDialog([&](QDialog* dialog) {
        dialog->findChild<QSpinBox*>("m_pProcessCountE")->setValue(3);
        dialog->findChild<QLineEdit*>("m_pWorkingDirectoryE")->setText(plain);
        dialog->findChild<QLineEdit*>("m_pSolverPathE")->setText(solver);
        dialog->findChild<QPushButton*>("m_pStartB")->click();
        // Read between the two clicks, since the second start changes the dialog's result.
        firstResult = dialog->result();
        dialog->findChild<QLineEdit*>("m_pWorkingDirectoryE")->setText(work);
        // Queued only after the first click, which should stop at a message; the second click, now
        // with a real folder, uses it for the menu.
        TestPrompt().answer(QString("Continue Simulation"));
        dialog->findChild<QPushButton*>("m_pStartB")->click();
        return dialog->result();
    });
    start->trigger();

    EXPECT_NE(firstResult, QDialog::Accepted);
    // Guards the at() calls below. Call 0 is the dialog itself, call 1 the refusal from the first
    // click and call 2 the menu from the second.
    ASSERT_GE(TestPrompt().calls().size(), 3);
    EXPECT_EQ(TestPrompt().calls().at(1).title, "Working Directory");
    EXPECT_EQ(TestPrompt().calls().at(1).text, "Please set a valid working directory");
    EXPECT_EQ(TestPrompt().calls().at(2).kind, "menu");
    EXPECT_EQ(m_pSimulation->getWorkingDirectory(), work);
    EXPECT_EQ(m_pSimulation->getParameterInt("Run.ProcessCount", 1), 3);
    EXPECT_TRUE(m_pSimulation->getIsContinueSimulation());
    // The cast succeeds only if the run took its process from the factory installed in SetUp.
    auto* process = dynamic_cast<CRecordingRunProcess*>(m_pSimulation->getProcess());
    ASSERT_TRUE(process);
    EXPECT_EQ(process->m_sProgram, solver);
    // Two arguments, not six: the process count typed into the dialog, then all solver options as
    // one string with spaces. The load path is relative to the working directory and names the
    // save folder made above.
    EXPECT_EQ(process->m_Arguments, QStringList({"3", "--f inputfile --solve -load.path ./save/"}));
    EXPECT_TRUE(QFile::exists(work + "/inputfile"));
}

TEST_F(CPelmoRunDialogTest, UploadCopiesEveryFileTheBlocksGridIsMadeOf)
{
    ASSERT_TRUE(openWindow());
    ASSERT_TRUE(addBlock());
    // A second block beside the one from addBlock(), so the upload has to cover the grids of both.
    auto* starCD = addStarCDBlock("body");
    ASSERT_TRUE(starCD);
    const QStringList remote = uploadEveryBlockGrid(moduleAction("Start Run..."), *m_pSimulation, *m_pWorld);

    expectEveryGridFileUploaded(remote, *m_pSimulation, *m_pWorld, m_Folder.path(), *starCD);
}

TEST_F(CPelmoRunDialogTest, AStarCDGridWithoutBoundaryFileUploadsAndAFailedTransferNamesItsFile)
{
    ASSERT_TRUE(openWindow());
    // The StarCD block is the only one this test adds, so the uploads and the failed transfer
    // concern its files alone.
    auto* starCD = addStarCDBlock("body");
    ASSERT_TRUE(starCD);
    expectStarCDGridWithoutBoundaryFileUploaded(moduleAction("Start Run..."), *m_pSimulation, *m_pWorld,
                                                m_Folder.path(), *starCD);
}

TEST_F(CPelmoRunDialogTest, ARefusedPasswordIsAskedForAgainAtTheNextBrowseAndAKeptOneOutlivesOtherRefusals)
{
    // Real log-ins: on the password server, which refuses every password but its own, and on the
    // private OpenSSH server, which takes keys only and so never sees a password.
    const SRealServersStop stop;
    CTestPasswordSshServer& passwords = CTestPasswordSshServer::instance();
    ASSERT_TRUE(passwords.isRunning()) << passwords.failure().toStdString();
    CTestSshServer& keys = CTestSshServer::instance();
    ASSERT_TRUE(keys.isRunning()) << keys.failure().toStdString();
    // SetUp installed the fake connection; with the factory cleared, browsing logs in to the two
    // servers for real.
    setRemoteConnectionFactory(nullptr);
    ASSERT_TRUE(openWindow());

    const QString refused = QString("message|Connection Failed|Logging in to pat@127.0.0.1:%1 failed: the password "
                                    "was refused.\nAccess denied")
                                .arg(passwords.port());
    // Each arg() replaces the lowest numbered marker left, so the user must come before the port.
    const QString keysOnly = QString("message|Connection Failed|Logging in to %1@127.0.0.1:%2 failed: the server "
                                     "takes no password log-in for this account.\nAccess denied")
                                 .arg(keys.user())
                                 .arg(keys.port());
    // The mistyped case expects three entries from two clicks: question, refusal, then a second
    // question that is cancelled and so brings no message. The kept password is never asked for,
    // so its two clicks give just the same refusal twice.
    const struct
    {
        const char* name;
        bool keysOnly;
        QString kept;      // the entry's password; empty to be asked for
        QStringList asked; // the questions and messages of two browse clicks (messages by their start)
        QString left;      // the entry's password afterwards
    } cases[] = {
        {"a mistyped password",
         false,
         "",
         {"password|Remote Server|Password of pat on 127.0.0.1:", refused,
          "password|Remote Server|Password of pat on 127.0.0.1:"},
         ""},
        {"a kept password on a server that takes keys only", true, "kept-pw", {keysOnly, keysOnly}, "kept-pw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPrompt().clear();
        // Set before the log-in and switched with each case, because each server has its own
        // known-hosts file.
        CSshClient::setKnownHostsFile(c.keysOnly ? keys.knownHostsFile() : passwords.knownHostsFile());
        const qint64 id =
            c.keysOnly ? Preferences()->addRemoteServer("cluster", "127.0.0.1", keys.port(), keys.user(), 0, c.kept, "")
                       : passwords.addServer("pat", c.kept, "cluster");
        m_pSimulation->setRemoteServerIdList({id});
        m_pSimulation->setRemoteServerProcessCountList({2});

        TestPrompt().answerDialog([&c](QDialog* dialog) {
            // Entry 1 is the remote server, the only one in the simulation's list; browsing then
            // goes to that server.
            dialog->findChild<QComboBox*>("m_pServerCB")->setCurrentIndex(1);
            auto* browse = dialog->findChild<QPushButton*>("m_pWorkingDirectoryB");
            if (c.kept.isEmpty())
                TestPrompt().answer(QString("mistyped"));
            browse->click();
            // Each answer is queued right before the click that needs it, and none for a kept
            // password, where no question is expected to use it up.
            if (c.kept.isEmpty())
                TestPrompt().answerCancel();
            browse->click();
            dialog->findChild<QPushButton*>("m_pCancelB")->click();
            return dialog->result();
        });
        moduleAction("Start Run...")->trigger();

        expectBeginnings(TestPrompt().shownCalls(), c.asked);
        // The mistyped password must not have been stored, so the entry stays empty. The kept one
        // must survive two refusals, as that server turned down the log-in method and not the
        // password.
        EXPECT_EQ(Preferences()->getRemoteServerPassword(id), c.left);
        EXPECT_TRUE(m_pSimulation->getWorkingDirectory().isEmpty());
    }
}

TEST_F(CPelmoRunDialogTest, ABrowsePutsTheServersQuestionToTheUserAndShowsWhatTheServerSaid)
{
    // Real log-ins on the password server: a second factor asked before the password, and a notice sent
    // with the password question, followed by new-password questions.
    const SRealServersStop stop;
    CTestPasswordSshServer& passwords = CTestPasswordSshServer::instance();
    ASSERT_TRUE(passwords.isRunning()) << passwords.failure().toStdString();
    CSshClient::setKnownHostsFile(passwords.knownHostsFile());
    setRemoteConnectionFactory(nullptr);
    ASSERT_TRUE(openWindow());

    // Stored in each entry, so the password question needs no user and only the server's further
    // questions reach the prompt.
    const QString right = CTestPasswordSshServer::password();
    const QString notice = "You are required to change your password immediately (administrator enforced)";
    // The typed answers are used in the order of the questions. In the second case the retyped
    // "other-pw" differs from the new password given first, and the log-in is expected to end with
    // that password refused.
    const struct
    {
        const char* user;
        QStringList typed;
        QStringList shown; // the questions and the message of one browse click
    } cases[] = {
        {"secondfactor",
         {"135790"},
         {"password|Log In to 127.0.0.1|Second factor:",
          QString("message|Connection Failed|Logging in to secondfactor@127.0.0.1:%1 failed: the one-time code was "
                  "refused.\nAccess denied")
              .arg(passwords.port())}},
        {"notice",
         {CTestPasswordSshServer::newPassword(), "other-pw"},
         {"password|Log In to 127.0.0.1|New password:", "password|Log In to 127.0.0.1|Retype new password:",
          QString("message|Connection Failed|Logging in to notice@127.0.0.1:%1 failed: the new password was refused.\n"
                  "Access denied")
              .arg(passwords.port())}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        TestPrompt().clear();
        const qint64 id = passwords.addServer(c.user, right, "cluster");
        m_pSimulation->setRemoteServerIdList({id});
        m_pSimulation->setRemoteServerProcessCountList({2});
        TestPrompt().answerDialog([&c](QDialog* dialog) {
            dialog->findChild<QComboBox*>("m_pServerCB")->setCurrentIndex(1);
            // A single click goes through the whole log-in, so all answers must be waiting before
            // it.
            for (const QString& answer : c.typed)
                TestPrompt().answer(answer);
            dialog->findChild<QPushButton*>("m_pWorkingDirectoryB")->click();
            dialog->findChild<QPushButton*>("m_pCancelB")->click();
            return dialog->result();
        });
        moduleAction("Start Run...")->trigger();

        const QStringList shown = TestPrompt().shownCalls();
        expectBeginnings(shown, c.shown);
        // expectBeginnings does not stop this test when it fails, so last() needs its own guard
        // against an empty list.
        ASSERT_FALSE(shown.isEmpty());
        // The notice came with a question the program answered itself.
        EXPECT_EQ(shown.last().endsWith("\nThe server said: " + notice), QString(c.user) == "notice")
            << shown.last().toStdString();
        // Only the password's own refusal forgets it.
        EXPECT_EQ(Preferences()->getRemoteServerPassword(id), right);
        // No log-in succeeded, so the browse had no folder to hand over.
        EXPECT_TRUE(m_pSimulation->getWorkingDirectory().isEmpty());
    }
}
