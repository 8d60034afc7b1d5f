// A pane copied with Split > Copy in the real main window shows what its source
// pane shows: a PLOT3D block and a coordinate surface through it, shaded and
// coloured by R, are drawn alike in both panes, at the source's time code, and
// the display commands act on the copy's own selectables.

#include "modules/plot3d/CPlot3DWindowFixture.h"

#include "modules/common/BlockPlacementSteps.h"

#include "common/PixelContrast.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "view/CDrawable.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

namespace
{
class CPlot3DCopyPaneWindowTest : public CPlot3DWindowFixture
{
protected:
    void activate(const COglViewer* pane) const
    {
        m_pWindow->SlotViewerActivated(pane->getPaneId(), true);
        ASSERT_EQ(m_pWindow->getActiveViewId(), pane->getId());
    }
    // The pane's picture, nothing selected.
    QImage paneImage(COglViewer* pane) const
    {
        const ISimulation* shown = BlockPlacementSteps::simulation();
        SelectableManager()->deselectAll(pane->getId(), shown->getId());
        QApplication::processEvents();
        return pane->getOpenGLDrawer()->grabFramebuffer();
    }
    // The coordinate surfaces of the simulation in the view.
    static QVector<CCoordinateSurfaceSelectable*> cuts(qint64 viewId)
    {
        QVector<CCoordinateSurfaceSelectable*> found;
        for (ISelectable* s :
             SelectableManager()->getSelectableList(viewId, BlockPlacementSteps::simulation()->getId(), 2, false))
            if (auto* cut = dynamic_cast<CCoordinateSurfaceSelectable*>(s))
                found.append(cut);
        return found;
    }
};
} // namespace

TEST_F(CPlot3DCopyPaneWindowTest, ACopiedPaneDrawsTheColouredCutAsItsSourceAndTakesDisplayCommands)
{
    build();
    if (!showWindow(1600, 800))
        GTEST_SKIP() << "no display";
    showColouredBlocks();
    if (HasFatalFailure())
        return;
    // The block hidden, a cut z = 0.05 through it, seen face on, shaded and coloured by R.
    selectBlocks();
    action("Hide")->trigger();
    moduleAction("Coordinate Surface")->trigger();
    const qint64 source = m_pWindow->getActiveViewId();
    ASSERT_EQ(cuts(source).size(), 1);
    CCoordinateSurfaceSelectable* cut = cuts(source).first();
    cut->getPlaneIntersector()->setPlane(DVector3D(0, 0, 1), 0.05);
    SelectableManager()->selectOnly(source, cut->getSimulationId(), QVector<ISelectable*>{cut});
    m_pWindow->updatePossibleActions();
    action("Shaded")->trigger();
    TestPrompt().answerDialog(pickVariable("R"));
    action("Browse", 0)->trigger();
    TestPrompt().clear();

    // Copied as made, and copied again after the case was saved and opened again.
    const QString file = m_Dir.filePath("case.tavlo");
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "after a reopen" : "as made");
        if (reopened) {
            BlockPlacementSteps::saveAndOpen(m_pWindow.get(), file);
            ASSERT_EQ(m_pWindow->getOglViewerList().size(), 1);
        }
        COglViewer* first = m_pWindow->getOglViewerList().first();
        const QPair<int, int> drawn = colouredAndGrey(paneImage(first));
        ASSERT_GT(drawn.first, 100);
        m_pWindow->SlotViewerSplit(first->getPaneId(), Qt::Horizontal, ViewSplitCopy, 0);
        ASSERT_EQ(m_pWindow->getOglViewerList().size(), 2);
        COglViewer* copy = m_pWindow->getOglViewerList().at(1);
        ASSERT_EQ(cuts(copy->getId()).size(), 1);
        CCoordinateSurfaceSelectable* copied = cuts(copy->getId()).first();
        ASSERT_EQ(copied->getPlaneIntersector()->getExaminedIdList().size(),
                  cuts(first->getId()).first()->getPlaneIntersector()->getExaminedIdList().size());
        const QPair<int, int> left = colouredAndGrey(paneImage(first));
        EXPECT_GT(left.first, 100);
        EXPECT_EQ(colouredAndGrey(paneImage(copy)), left);

        // The display commands on the copy's cut change the copy alone.
        activate(copy);
        const auto command = [&](const char* text) {
            SelectableManager()->selectOnly(copy->getId(), copied->getSimulationId(), QVector<ISelectable*>{copied});
            m_pWindow->updatePossibleActions();
            action(text)->trigger();
        };
        command("Hide");
        EXPECT_EQ(colouredAndGrey(paneImage(copy)).first, 0);
        EXPECT_EQ(colouredAndGrey(paneImage(first)), left);
        command("Show");
        command("Wireframe");
        EXPECT_LT(colouredAndGrey(paneImage(copy)).first, left.first / 2);
        command("Shaded");
        EXPECT_EQ(colouredAndGrey(paneImage(copy)), left);
        EXPECT_EQ(colouredAndGrey(paneImage(first)), left);
        activate(first);
        TestPrompt().answer(PromptButton::Yes);
        m_pWindow->SlotViewerClose(copy->getPaneId());
        TestPrompt().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
