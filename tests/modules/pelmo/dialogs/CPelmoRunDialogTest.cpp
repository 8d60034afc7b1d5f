// The Pelmo "Start Run" dialog: its form, binding without writing back, its
// own texts, and a run started from the real main window's "Start Run...".

#include "modules/common/CBlockRunFixtures.h"
#include "modules/common/RunDialogGridUpload.h"
#include "modules/pelmo/CPelmoWindowFixture.h"

#include "common/CFakeRemoteConnection.h"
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
class CPelmoRunDialogTest : public CPelmoWindowFixture
{
protected:
    void SetUp() override
    {
        CPelmoWindowFixture::SetUp();
        Preferences()->reset();
        m_pWorld = std::make_shared<SFakeRemoteWorld>();
        std::shared_ptr<SFakeRemoteWorld> world = m_pWorld;
        setRemoteConnectionFactory([world] { return new CFakeRemoteConnection(world); });
        setProcessFactory([] { return new CRecordingRunProcess; });
    }
    void TearDown() override
    {
        CPelmoWindowFixture::TearDown();
        setProcessFactory(nullptr);
        setRemoteConnectionFactory(nullptr);
        Preferences()->reset();
    }
    // An empty file at the folder's path, executable when asked.
    QString makeFile(const QString& name, bool executable)
    {
        QFile file(m_Folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return file.fileName();
    }

    std::shared_ptr<SFakeRemoteWorld> m_pWorld;
};
} // namespace

TEST_F(CPelmoRunDialogTest, FormShowsStoredSettingsWithoutWritingBack)
{
    ASSERT_TRUE(openWindow());
    const qint64 server = Preferences()->addRemoteServer("n1", "host", 22, "u", 1, "", "/key");
    m_pSimulation->setRemoteServerIdList({server, server + 1});
    m_pSimulation->setRemoteServerProcessCountList({4, 8});
    m_pSimulation->setParameter("Run.ProcessCount", qint64(20000), qint64(1));
    m_pSimulation->setParameter("Run.ThreadPerRank", qint64(7), qint64(1));
    const QByteArray before = m_pSimulation->saveToByteArray();

    CPelmoRunDialog dialog;
    dialog.setSimulationId(m_nSimulationId);
    EXPECT_EQ(dialog.objectName(), "CPelmoRunDialog");
    EXPECT_EQ(dialog.windowTitle(), "Start Run");
    EXPECT_EQ(dialog.size(), QSize(752, 658));
    auto* serverCB = dialog.findChild<QComboBox*>("m_pServerCB");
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
    EXPECT_EQ(m_pSimulation->saveToByteArray(), before);
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);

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
    ASSERT_TRUE(QDir().mkpath(work + "/save"));
    QFile saved(work + "/save/wing.sol");
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.close();
    const QString plain = makeFile("plain", false);
    const QString solver = makeFile("pelmo", true);

    QAction* start = moduleAction("Start Run...");
    ASSERT_TRUE(start);
    int firstResult = -1;
    TestPrompt().answerDialog([&](QDialog* dialog) {
        dialog->findChild<QSpinBox*>("m_pProcessCountE")->setValue(3);
        dialog->findChild<QLineEdit*>("m_pWorkingDirectoryE")->setText(plain);
        dialog->findChild<QLineEdit*>("m_pSolverPathE")->setText(solver);
        dialog->findChild<QPushButton*>("m_pStartB")->click();
        firstResult = dialog->result();
        dialog->findChild<QLineEdit*>("m_pWorkingDirectoryE")->setText(work);
        TestPrompt().answer(QString("Continue Simulation"));
        dialog->findChild<QPushButton*>("m_pStartB")->click();
        return dialog->result();
    });
    start->trigger();

    EXPECT_NE(firstResult, QDialog::Accepted);
    ASSERT_GE(TestPrompt().calls().size(), 3);
    EXPECT_EQ(TestPrompt().calls().at(1).title, "Working Directory");
    EXPECT_EQ(TestPrompt().calls().at(1).text, "Please set a valid working directory");
    EXPECT_EQ(TestPrompt().calls().at(2).kind, "menu");
    EXPECT_EQ(m_pSimulation->getWorkingDirectory(), work);
    EXPECT_EQ(m_pSimulation->getParameterInt("Run.ProcessCount", 1), 3);
    EXPECT_TRUE(m_pSimulation->getIsContinueSimulation());
    auto* process = dynamic_cast<CRecordingRunProcess*>(m_pSimulation->getProcess());
    ASSERT_TRUE(process);
    EXPECT_EQ(process->m_sProgram, solver);
    EXPECT_EQ(process->m_Arguments, QStringList({"3", "--f inputfile --solve -load.path ./save/"}));
    EXPECT_TRUE(QFile::exists(work + "/inputfile"));
}

TEST_F(CPelmoRunDialogTest, UploadCopiesEveryFileTheBlocksGridIsMadeOf)
{
    ASSERT_TRUE(openWindow());
    ASSERT_TRUE(addBlock());
    auto* starCD = addStarCDBlock("body");
    ASSERT_TRUE(starCD);
    const QStringList remote = uploadEveryBlockGrid(moduleAction("Start Run..."), *m_pSimulation, *m_pWorld);

    expectEveryGridFileUploaded(remote, *m_pSimulation, *m_pWorld, m_Folder.path(), *starCD);
}

TEST_F(CPelmoRunDialogTest, ARefusedPasswordIsAskedForAgainAtTheNextBrowse)
{
    // A real log-in on the private SSH server, which refuses every password.
    struct SServerStop
    {
        ~SServerStop()
        {
            CSshClient::setKnownHostsFile(QString());
            CTestSshServer::shutdown();
        }
    } stop;
    CTestSshServer& server = CTestSshServer::instance();
    ASSERT_TRUE(server.isRunning()) << server.failure().toStdString();
    CSshClient::setKnownHostsFile(server.knownHostsFile());
    setRemoteConnectionFactory(nullptr);
    ASSERT_TRUE(openWindow());
    const qint64 id = Preferences()->addRemoteServer("cluster", "127.0.0.1", server.port(), server.user(), 0, "", "");
    m_pSimulation->setRemoteServerIdList({id});
    m_pSimulation->setRemoteServerProcessCountList({2});

    TestPrompt().answerDialog([](QDialog* dialog) {
        dialog->findChild<QComboBox*>("m_pServerCB")->setCurrentIndex(1);
        auto* browse = dialog->findChild<QPushButton*>("m_pWorkingDirectoryB");
        TestPrompt().answer(QString("mistyped"));
        browse->click();
        TestPrompt().answerCancel();
        browse->click();
        dialog->findChild<QPushButton*>("m_pCancelB")->click();
        return dialog->result();
    });
    moduleAction("Start Run...")->trigger();

    QStringList asked;
    for (const SPromptCall& call : TestPrompt().calls())
        if (call.kind != "dialog")
            asked << call.kind + "|" + call.title + "|" + call.text;
    const QString question = QString("password|Remote Server|Password of %1 on 127.0.0.1:").arg(server.user());
    ASSERT_EQ(asked.size(), 3) << asked.join("\n").toStdString();
    EXPECT_EQ(asked.at(0), question);
    EXPECT_TRUE(asked.at(1).startsWith("message|Connection Failed|Access denied")) << asked.at(1).toStdString();
    EXPECT_EQ(asked.at(2), question);
    EXPECT_TRUE(Preferences()->getRemoteServerPassword(id).isEmpty());
    EXPECT_TRUE(m_pSimulation->getWorkingDirectory().isEmpty());
}
