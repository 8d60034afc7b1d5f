// A Dravo case whose grid file was moved, opened through the real main window:
// the issues dialog comes up; cancelling it twice opens the case with the grid
// still missing, browsing for the moved file mends the zone.

#include "modules/dravo/CDravoSimulationFixture.h"
#include "modules/dravo/ZoneGridFiles.h"
#include "common/CScriptedPrompt.h"
#include "ui/WindowTestServices.h"

#include "framework/CModuleManager.h"
#include "modules/dravo/module/CDravoModule.h"
#include "modules/dravo/module/DravoServices.h"
#include "ui/widgets/CTabWidget.h"
#include "ui/window/CMainWindow.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace
{
// Opens a saved case through the main window after its grid file has moved, and checks both the
// dialogs shown and the zone that results. SetUp builds the case on disk with the grid at its old
// path, drops the simulation from memory, moves the grid and only then creates the window. Each
// test queues its dialog answers before it calls SlotOpenSimulation, since the handlers run while
// that call is opening the case. Afterwards opened() fetches the loaded simulation, whose zone is
// compared with the old or the new path.
class CDravoGridIssuesWindowTest : public CDravoSimulationFixture
{
protected:
    void SetUp() override
    {
        CDravoSimulationFixture::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        // A saved case with one zone on a grid file, which then moves away.
        m_sGrid = m_Folder.filePath("zone.x");
        ASSERT_TRUE(writeZoneGridFile(m_sGrid, {IVector3D(3, 3, 3)}));
        ASSERT_NE(m_pSimulation->createZone(m_sGrid, 0, IVector3D(3, 3, 3)), -1);
        m_sFile = m_Folder.filePath("wing.tavlo");
        ASSERT_TRUE(CDravoModule().startSaveSimulation(m_sFile, m_nSimulationId));
        // Removed so that the manager holds no simulation before the window opens one; opened()
        // relies on there being exactly one.
        SimulationManager()->removeSimulation(m_nSimulationId, 1);
        ASSERT_TRUE(QDir().mkdir(m_Folder.filePath("moved")));
        m_sMoved = m_Folder.filePath("moved/zone.x");
        // The move has to follow the save: the case is written while the grid is still at m_sGrid,
        // so that is the path the zone looks for on opening.
        ASSERT_TRUE(QFile::rename(m_sGrid, m_sMoved));

        startWindowTest();
        installDravoServices();
        m_pWindow = std::make_unique<CMainWindow>();
        TestPrompt().clear();
    }
    void TearDown() override
    {
        destroyInEventLoop(m_pWindow);
        endWindowTest();
        ModuleManager()->reset();
        CDravoSimulationFixture::TearDown();
    }
    // The simulation the window opened, or null.
    CDravoSimulation* opened() const
    {
        const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
        // With no simulation or more than one the result is null, as it is when the single one is
        // not a CDravoSimulation.
        return ids.size() == 1 ? dynamic_cast<CDravoSimulation*>(SimulationManager()->getSimulation(ids.first()))
                               : nullptr;
    }

    QTemporaryDir m_Folder;
    QString m_sGrid;
    QString m_sMoved;
    QString m_sFile;
    std::unique_ptr<CMainWindow> m_pWindow;
};
} // namespace

TEST_F(CDravoGridIssuesWindowTest, CancellingTwiceOpensTheCaseWithTheGridStillMissing)
{
    QStringList shown;
    // Three answers are queued for two expected dialogs, so a third dialog would be answered too
    // and show up in the checks below instead of going unanswered.
    for (int i = 0; i < 3; ++i)
        TestPrompt().answerDialog([&](QDialog* dialog) {
            const auto* headline = dialog->findChild<QLabel*>("m_pHeadlineT");
            shown << dialog->windowTitle() + " | " + (headline ? headline->text() : QString());
            // Dravo items always show their grids: no going on without them.
            const auto* discard = dialog->findChild<QPushButton*>("m_pDiscardDisplayB");
            EXPECT_TRUE(discard && discard->isHidden());
            return int(QDialog::Rejected);
        });
    m_pWindow->SlotOpenSimulation(m_sFile);

    CDravoSimulation* simulation = opened();
    ASSERT_TRUE(simulation);
    const QVector<CItem*> zones = simulation->getItemList(ItemTypeZone);
    ASSERT_EQ(zones.size(), 1);
    const QString expected = "Grid Not Found | " + zones.first()->getFullName() + " grid was not found";
    EXPECT_EQ(shown, QStringList({expected, expected}));
    // Of the three answers two were used, 3 - 2 = 1, so no third dialog came up.
    EXPECT_EQ(TestPrompt().pendingAnswers(), 1);
    EXPECT_EQ(zones.first()->getGridStatus(), 0);
    EXPECT_EQ(zones.first()->getGridAbsoluteFileName(), m_sGrid);
    auto* tabs = m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList");
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), simulation->getName());
}

TEST_F(CDravoGridIssuesWindowTest, BrowsingForTheMovedFileMendsTheZone)
{
    TestPrompt().answerDialog([&](QDialog* dialog) {
        // The path is queued before the click, because the browse prompt takes its answer during
        // click().
        TestPrompt().answer(m_sMoved);
        dialog->findChild<QPushButton*>("m_pBrowseB")->click();
        // Returns the result the dialog has after browsing, where the other test forces Rejected.
        return dialog->result();
    });
    m_pWindow->SlotOpenSimulation(m_sFile);

    EXPECT_EQ(TestPrompt().callCount("dialog"), 1);
    EXPECT_EQ(TestPrompt().pendingAnswers(), 0);
    CDravoSimulation* simulation = opened();
    ASSERT_TRUE(simulation);
    const QVector<CItem*> zones = simulation->getItemList(ItemTypeZone);
    ASSERT_EQ(zones.size(), 1);
    // The mended zone has status -1, against 0 for the missing grid in the test above.
    EXPECT_EQ(zones.first()->getGridStatus(), -1);
    EXPECT_EQ(zones.first()->getGridAbsoluteFileName(), m_sMoved);
    EXPECT_EQ(zones.first()->getGridDimension(), IVector3D(3, 3, 3));
}
