// A new user's first Dravo steps in the real main window: File > Analyze... > Dravo on folders
// that hold no run says why and leaves the folder as it was; a saved case
// exported through File > Export > "Input File..." still closes without the
// question about unsaved data; a closed case hands its memory back once its
// close has run.

#include "modules/dravo/CDravoSimulationFixture.h"
#include "modules/dravo/ZoneGridFiles.h"
#include "common/CScriptedPrompt.h"
#include "ui/WindowTestServices.h"

#include "data/io/registry/CGridManager.h"
#include "data/memory/CMemoryManager.h"
#include "data/variable/CVariableManager.h"
#include "framework/CDrawableManager.h"
#include "framework/CModuleManager.h"
#include "modules/dravo/module/CDravoModule.h"
#include "modules/dravo/module/DravoServices.h"
#include "ui/widgets/CTabWidget.h"
#include "ui/window/CMainWindow.h"
#include "view/COpenGLDrawer.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{
class CDravoFirstUseWindowTest : public CDravoSimulationFixture
{
protected:
    void SetUp() override
    {
        CDravoSimulationFixture::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        SimulationManager()->removeSimulation(m_nSimulationId, 1);
        startWindowTest();
        installDravoServices();
        m_pWindow = std::make_unique<CMainWindow>();
    }
    void TearDown() override
    {
        destroyInEventLoop(m_pWindow);
        endWindowTest();
        ModuleManager()->reset();
        CDravoSimulationFixture::TearDown();
    }
    // File > Analyze... > Dravo with the folder chosen in the dialog.
    void analyze(const QString& folder)
    {
        TestPrompt().answer(folder);
        QAction* action = findAction(m_pWindow->getActionList(), "Dravo", 1);
        ASSERT_TRUE(action);
        action->trigger();
    }

    QTemporaryDir m_Folder;
    std::unique_ptr<CMainWindow> m_pWindow;
};
} // namespace

TEST_F(CDravoFirstUseWindowTest, AnAnalyzeThatFailsSaysWhyAndWritesNothingIntoTheFolder)
{
    struct SCase
    {
        QString folder;
        QByteArray echo; // the folder's "global.log"; none when empty
        QString message;
    };
    const SCase cases[] = {
        {"no-log", QByteArray(), "Failed to analyze simulation. File %1/global.log not found"},
        {"no-echo", "solver started\nsolver stopped\n",
         "Failed to analyze simulation. File %1/global.log holds no configuration echo"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const QString folder = m_Folder.filePath(c.folder);
        ASSERT_TRUE(QDir().mkpath(folder));
        if (!c.echo.isEmpty()) {
            QFile echo(folder + "/global.log");
            ASSERT_TRUE(echo.open(QIODevice::WriteOnly));
            echo.write(c.echo);
        }
        TestPrompt().clear();
        analyze(folder);
        ASSERT_EQ(TestPrompt().calls().size(), 2);
        EXPECT_EQ(TestPrompt().lastCall().kind, "message");
        EXPECT_EQ(TestPrompt().lastCall().title, "Analyze Error");
        EXPECT_EQ(TestPrompt().lastCall().text, c.message.arg(folder));
        EXPECT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), c.echo.isEmpty() ? QStringList() : QStringList{"global.log"});
    }
    // Nor when the window closes.
    destroyInEventLoop(m_pWindow);
    for (const SCase& c : cases)
        EXPECT_FALSE(QFileInfo::exists(m_Folder.filePath(c.folder + "/analyze.disp"))) << c.folder.toStdString();
}

TEST_F(CDravoFirstUseWindowTest, AnExportKeepsASavedCaseSaved)
{
    // A saved case whose two zones carry one name: the export numbers the second.
    auto* simulation = new CDravoSimulation;
    const qint64 id = SimulationManager()->addSimulation(simulation, 1);
    const QString grid = m_Folder.filePath("zone.x");
    ASSERT_TRUE(writeZoneGridFile(grid, {IVector3D(3, 3, 3)}));
    for (int n = 0; n < 2; ++n) {
        const qint64 zone = simulation->createZone(grid, 0, IVector3D(3, 3, 3));
        ASSERT_NE(zone, -1);
        simulation->getItem(zone, -1)->setName("wing", 0);
    }
    const QString file = m_Folder.filePath("wing.tavlo");
    ASSERT_TRUE(CDravoModule().startSaveSimulation(file, id));
    SimulationManager()->removeSimulation(id, 1);

    m_pWindow->SlotOpenSimulation(file);
    const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
    ASSERT_EQ(ids.size(), 1);
    auto* opened = dynamic_cast<CDravoSimulation*>(SimulationManager()->getSimulation(ids.first()));
    ASSERT_TRUE(opened);
    TestPrompt().clear();
    TestPrompt().answer(m_Folder.filePath("input"));
    QAction* exportAction = findAction(ModuleManager()->getModule(qint64(ModuleTypeDravo))->getActionList().toList(),
                                       "Input File...");
    ASSERT_TRUE(exportAction);
    exportAction->trigger();
    EXPECT_EQ(TestPrompt().lastCall().title, "Export Input File");
    const QVector<CItem*> zones = opened->getItemList(ItemTypeZone);
    ASSERT_EQ(zones.size(), 2);
    auto* second = dynamic_cast<CDravoItem*>(zones.at(1));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->getAppendedId(), 2);

    // Closing its tab asks only whether to close.
    TestPrompt().clear();
    emit m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList")->tabCloseRequested(0);
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().text, QString("Would you like to close the simulation '%1'?").arg(opened->getName()));
}

// A case whose model deletes its selectables itself leaves nothing for the window to wait for: its
// free memory is handed back once the close has run to its end, not from within it, when the rest
// of the close still held what it lets go; nothing of the case is left.
TEST_F(CDravoFirstUseWindowTest, AClosedCaseHandsBackItsMemoryOnceTheCloseHasRun)
{
    auto* simulation = new CDravoSimulation;
    const qint64 id = SimulationManager()->addSimulation(simulation, 1);
    const QString grid = m_Folder.filePath("zone.x");
    ASSERT_TRUE(writeZoneGridFile(grid, {IVector3D(3, 3, 3)}));
    for (int n = 0; n < 3; ++n)
        ASSERT_NE(simulation->createZone(grid, 0, IVector3D(3, 3, 3)), -1);
    const QString file = m_Folder.filePath("zones.tavlo");
    ASSERT_TRUE(CDravoModule().startSaveSimulation(file, id));
    SimulationManager()->removeSimulation(id, 1);
    QCoreApplication::processEvents();

    for (int cycle = 1; cycle <= 2; ++cycle) {
        SCOPED_TRACE(cycle);
        m_pWindow->SlotOpenSimulation(file);
        const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
        ASSERT_EQ(ids.size(), 1);
        ASSERT_EQ(SimulationManager()->getSimulation(ids.first())->getItemList(ItemTypeZone).size(), 3);
        QCoreApplication::processEvents();
        const qint64 returns = CMemoryManager::getFreeMemoryReturns();
        TestPrompt().clear();
        TestPrompt().answer(int(PromptButton::Yes));
        emit m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList")->tabCloseRequested(0);
        ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
        EXPECT_EQ(CMemoryManager::getFreeMemoryReturns(), returns);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(CMemoryManager::getFreeMemoryReturns(), returns + 1);
        EXPECT_EQ(DrawableManager()->getSimulationDrawables(ids.first()), QVector<IDrawable*>());
        EXPECT_EQ(GridManager()->getGridCount(), 0);
        EXPECT_EQ(VariableManager()->getVariableIdList(ids.first(), true), QVector<qint64>());
    }
}
