// "Start Run..." of the Corvu module in the real main window: a local run
// restarted over saved results, and a grid uploaded for a remote run.

#include "modules/common/CBlockRunFixtures.h"
#include "modules/common/RunDialogGridUpload.h"
#include "modules/corvu/CCorvuWindowFixture.h"

#include "common/CFakeRemoteConnection.h"
#include "framework/CPreferences.h"
#include "framework/IProcess.h"
#include "ui/widgets/CCustomDataWidget.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextStream>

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
    }

    std::shared_ptr<SFakeRemoteWorld> m_pWorld;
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
    auto* process = dynamic_cast<CRecordingRunProcess*>(m_pSimulation->getProcess());
    ASSERT_TRUE(process);
    EXPECT_TRUE(process->m_sProgram.isEmpty());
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
