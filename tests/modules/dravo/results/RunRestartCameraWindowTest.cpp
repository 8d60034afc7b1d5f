// An analysed Dravo run brought back by a complete restart in the real main
// window, in the same run of the program and in a new one: the pane shows the
// camera it was saved with, and the zone is drawn on the same pixels.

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
    COpenGLDrawer* drawer() const { return m_pWindow->getOglViewerList().first()->getOpenGLDrawer(); }
    // A white background without the axis cross, so that every other pixel is the zone.
    static void plainBackground()
    {
        Preferences()->m_BackgroundBrush = QBrush(Qt::white);
        Preferences()->m_bShowAxes = false;
    }
    // The window shown, the pending events handled (layout, docks, paints), and the view's picture.
    QImage settled() const
    {
        QTest::qWait(100);
        QCoreApplication::processEvents();
        return drawer()->grabFramebuffer();
    }
};
} // namespace

TEST_F(RunRestartCameraWindowTest, ACompleteRestartBringsThePaneCameraBackInTheSameAndANewRun)
{
    const QString restart = m_Folder.filePath("run.crst");
    for (const bool newRun : {false, true})
    {
        SCOPED_TRACE(newRun ? "new run" : "same run");
        if (newRun)
            startProgramAgain();
        plainBackground();
        showWindowOrSkip();
        if (IsSkipped() || HasFatalFailure())
            return;
        writeBlockRun(IVector3D(5, 4, 2), [](int, const IVector3D&) { return 1.0; });
        const qint64 run = analyseRun();
        ASSERT_NE(run, -1);
        // The zone shown shaded, looked at from +Z, then zoomed in off its middle.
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
        SCamera camera = drawer()->getCamera();
        camera.m_center += QPointF(0.8, 0.5);
        camera.m_size *= 0.6;
        drawer()->setCamera(camera, -1);
        const QImage before = settled();
        const SCamera saved = drawer()->getCamera();
        const QRect drawn = drawnBox(before);
        ASSERT_FALSE(drawn.isEmpty());
        TestPrompt().answer(restart);
        action("Complete")->trigger();
        ASSERT_TRUE(QFile::exists(restart));

        // In the same run the view is moved away first; in a new one the run is not open.
        if (newRun)
        {
            startProgramAgain();
            plainBackground();
            showWindowOrSkip();
            ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
        }
        else
        {
            action("Reset View")->trigger();
        }
        TestPrompt().clear();
        TestPrompt().answer(restart);
        action("Complete (Data and Display)")->trigger();
        const QImage after = settled();
        ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 1);
        EXPECT_TRUE(TestPrompt().calls().size() == 1) << TestPrompt().lastCall().text.toStdString();
        const SCamera back = drawer()->getCamera();
        EXPECT_EQ(back.m_viewport, saved.m_viewport);
        EXPECT_NEAR(back.m_center.x(), saved.m_center.x(), 1e-9);
        EXPECT_NEAR(back.m_center.y(), saved.m_center.y(), 1e-9);
        EXPECT_NEAR(back.m_size.width(), saved.m_size.width(), 1e-9);
        EXPECT_NEAR(back.m_size.height(), saved.m_size.height(), 1e-9);
        EXPECT_EQ(back.m_viewMatrix, saved.m_viewMatrix);
        EXPECT_EQ(drawnBox(after), drawn);
    }
}
