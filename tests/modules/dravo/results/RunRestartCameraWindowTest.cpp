// An analysed Dravo run shown in two 3-D panes side by side, brought back by a
// complete restart in the real main window, in the same run of the program and
// in a new one (whose window starts with one pane): each pane shows the camera
// it was saved with, and the zone is drawn on the same pixels.

#include "modules/dravo/CAnalysedRunWindowFixture.h"

#include "common/DrawnBox.h"
#include "common/QtPrinters.h"
#include "framework/CItem.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "modules/dravo/module/DravoMasks.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QApplication>

namespace
{
class RunRestartCameraWindowTest : public CAnalysedRunWindowFixture
{
protected:
    QAction* action(const QString& text) const { return findAction(m_pWindow->getActionList(), text); }
    QList<COglViewer*> panes() const { return m_pWindow->getOglViewerList(); }
    // The pending events handled (layout, docks, paints), then each pane's camera and the box
    // of its pixels that are not the white background.
    QVector<QPair<SCamera, QRect>> settled() const
    {
        QTest::qWait(100);
        QCoreApplication::processEvents();
        QVector<QPair<SCamera, QRect>> shown;
        for (COglViewer* pane : panes())
            shown.append({pane->getCamera(), drawnBox(pane->getOpenGLDrawer()->grabFramebuffer())});
        return shown;
    }
};
} // namespace

TEST_F(RunRestartCameraWindowTest, ACompleteRestartBringsEachPaneCameraBackInTheSameAndANewRun)
{
    const QString restart = m_Folder.filePath("run.crst");
    for (const bool newRun : {false, true})
    {
        SCOPED_TRACE(newRun ? "new run" : "same run");
        if (newRun)
            startProgramAgain();
        // A white background without the axis cross, so that every other pixel is the zone.
        Preferences()->m_BackgroundBrush = QBrush(Qt::white);
        Preferences()->m_bShowAxes = false;
        showWindowOrSkip();
        if (IsSkipped() || HasFatalFailure())
            return;
        writeBlockRun(IVector3D(5, 4, 2), [](int, const IVector3D&) { return 1.0; });
        const qint64 run = analyseRun();
        ASSERT_NE(run, -1);
        // The zone shown shaded and looked at from +Z, the pane split into two side by side
        // showing it, and the left one zoomed in off the zone's middle.
        const ISimulation* simulation = SimulationManager()->getSimulation(run);
        const CItem* zone = simulation->getItem(simulation->getItemIdList(ItemTypeZone).value(0, -1), -1);
        ASSERT_TRUE(zone);
        const qint64 view = m_pWindow->getActiveViewId();
        SelectableManager()->selectOnly(view, run, {zone->getMainSelectable(view)});
        action("Show")->trigger();
        action("Shaded")->trigger();
        SelectableManager()->selectOnly(view, run, {});
        action("Z Positive")->trigger();
        action("Zoom To Fit")->trigger();
        m_pWindow->SlotViewerSplit(1, Qt::Horizontal, ViewSplitCopy, 0);
        ASSERT_EQ(panes().size(), 2);
        TestPrompt().answer(int(PromptButton::Yes));
        closeFirstSimulationTab(m_pWindow.get());
        ASSERT_EQ(SimulationManager()->getSimulationViewIdList(run), QVector<qint64>({2}));
        SCamera camera = panes().last()->getCamera();
        camera.m_center += QPointF(0.8, 0.5);
        camera.m_size *= 0.6;
        panes().last()->setCamera(camera, -1);
        const QVector<QPair<SCamera, QRect>> saved = settled();
        ASSERT_FALSE(saved.last().second.isEmpty());
        TestPrompt().answer(restart);
        action("Complete")->trigger();
        ASSERT_TRUE(QFile::exists(restart));

        // The view moved away first; in a new run the run is not open and the window has one pane.
        action("Reset View")->trigger();
        if (newRun)
        {
            startProgramAgain();
            Preferences()->m_BackgroundBrush = QBrush(Qt::white);
            Preferences()->m_bShowAxes = false;
            showWindowOrSkip();
            ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
            ASSERT_EQ(panes().size(), 1);
        }
        TestPrompt().clear();
        TestPrompt().answer(restart);
        action("Complete (Data and Display)")->trigger();
        EXPECT_EQ(TestPrompt().calls().size(), 1);
        ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 1);
        const QVector<QPair<SCamera, QRect>> back = settled();
        ASSERT_EQ(back.size(), 2);
        for (int pane = 0; pane < 2; ++pane)
        {
            SCOPED_TRACE(pane == 0 ? "left pane" : "right pane");
            const SCamera& expected = saved.at(pane).first;
            const SCamera& shown = back.at(pane).first;
            EXPECT_EQ(shown.m_viewport, expected.m_viewport);
            EXPECT_NEAR(shown.m_center.x(), expected.m_center.x(), 1e-9);
            EXPECT_NEAR(shown.m_center.y(), expected.m_center.y(), 1e-9);
            EXPECT_NEAR(shown.m_size.width(), expected.m_size.width(), 1e-9);
            EXPECT_NEAR(shown.m_size.height(), expected.m_size.height(), 1e-9);
            EXPECT_EQ(shown.m_viewMatrix, expected.m_viewMatrix);
            EXPECT_EQ(back.at(pane).second, saved.at(pane).second);
        }
    }
}
