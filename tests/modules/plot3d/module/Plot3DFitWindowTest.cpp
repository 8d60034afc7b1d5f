// Zoom To Fit in the real main window over a PLOT3D duct of two blocks, 2 x 1 x
// 0.5: after a block is turned by 90 degrees and the turn undone or redone, and
// in the end-on views the keys 7 and 8 turn to, the fit shows the duct whole,
// in the middle of the view and touching it on the limiting side.

#include "modules/plot3d/CPlot3DWindowFixture.h"

#include "common/DrawnBox.h"
#include "framework/CSelectableManager.h"
#include "framework/CStateSaver.h"
#include "modules/common/BlockPlacementSteps.h"
#include "ui/TypeInto.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QComboBox>
#include <QTest>

#include <functional>

namespace
{
class CPlot3DFitWindowTest : public CPlot3DWindowFixture
{
protected:
    void TearDown() override
    {
        // The rotate dock's inputs last for the run: the next test starts without them.
        StateSaver()->reset();
        CPlot3DWindowFixture::TearDown();
    }
    COpenGLDrawer* view() const { return m_pWindow->getOglViewer(m_pWindow->getActiveViewIndex())->getOpenGLDrawer(); }
    // The view's picture once fitted by the fit given: the drawing lies inside it, in its middle, and
    // reaches its edges (within a line's width) on one side or the other.
    void expectFitted(const std::function<void()>& fit, const char* name)
    {
        SCOPED_TRACE(name);
        findAction(m_pWindow->getActionList(), "Zoom In")->trigger();
        fit();
        const QImage picture = BlockPlacementSteps::picture(m_pWindow.get());
        const QRect box = drawnBox(picture);
        ASSERT_FALSE(box.isEmpty());
        const int left = box.left();
        const int right = picture.width() - 1 - box.right();
        const int top = box.top();
        const int bottom = picture.height() - 1 - box.bottom();
        const std::string margins =
            QString("left %1 right %2 top %3 bottom %4").arg(left).arg(right).arg(top).arg(bottom).toStdString();
        EXPECT_LE(std::abs(left - right), 3) << margins;
        EXPECT_LE(std::abs(top - bottom), 3) << margins;
        EXPECT_TRUE(left + right <= 6 || top + bottom <= 6) << margins;
    }
    // Every fit the user has: the button, Alt+Z and a middle click.
    void expectEveryFitFitted()
    {
        const QPoint middle(view()->width() / 2, view()->height() / 2);
        expectFitted([this] { findAction(m_pWindow->getActionList(), "Zoom To Fit")->trigger(); }, "the button");
        expectFitted([this] { QTest::keyClick(m_pWindow.get(), Qt::Key_Z, Qt::AltModifier); }, "Alt+Z");
        expectFitted([this, middle] { QTest::mouseClick(view(), Qt::MiddleButton, Qt::NoModifier, middle); },
                     "a middle click");
    }
};
} // namespace

TEST_F(CPlot3DFitWindowTest, AFitAfterATurnAndItsUndoAndInEndOnViewsShowsTheDuctWhole)
{
    build();
    if (!showWindow(1200, 800))
        GTEST_SKIP() << "no display";
    // Two blocks of 3 x 3 x 2 nodes side by side in x: the duct [0, 2] x [0, 1] x [0, 0.5].
    QVector<SBlock> blocks;
    for (int b = 0; b < 2; ++b)
        blocks.append({IVector3D(3, 3, 2), [b](qint64 i, qint64 j, qint64 k) {
                           return DVector3D(double(b) + 0.5 * double(i - 1), 0.5 * double(j - 1), 0.5 * double(k - 1));
                       }});
    writeFiles("duct", blocks);
    ASSERT_NE(analyseFiles("duct", 2), -1);
    BlockPlacementSteps::frameBlockAndItsMoves(m_pWindow.get());
    CItem* first = BlockPlacementSteps::block();
    ASSERT_TRUE(first);
    const qint64 viewId = m_pWindow->getActiveViewId();
    expectEveryFitFitted();
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        findAction(m_pWindow->getActionList(), "Z Positive")->trigger();
        SelectableManager()->selectOnly(viewId, first->getSimulationId(), first->getMainSelectable(viewId));
        BlockPlacementSteps::editEntry(m_pWindow.get(), "Rotate...");
        QWidget* dock = m_pWindow->getOwnDockList().value(DockRotate);
        ASSERT_TRUE(dock && dock->isVisible());
        dock->findChild<QComboBox*>("m_pRotationAxisE")->setCurrentIndex(axis);
        typeInto(dock, "m_pRotateAngleE", "90");
        dock->findChild<QPushButton*>("m_pApplyB")->click();
        SelectableManager()->deselectAll(viewId, first->getSimulationId());
        {
            SCOPED_TRACE("turned");
            expectEveryFitFitted();
        }
        BlockPlacementSteps::editEntry(m_pWindow.get(), "Undo");
        {
            SCOPED_TRACE("undone");
            expectEveryFitFitted();
        }
        BlockPlacementSteps::editEntry(m_pWindow.get(), "Redo");
        {
            SCOPED_TRACE("redone");
            expectEveryFitFitted();
        }
        BlockPlacementSteps::editEntry(m_pWindow.get(), "Undo");
    }
    // End on, turned there by 7 or 8 twice (45 degrees each).
    for (int key : {Qt::Key_7, Qt::Key_8}) {
        SCOPED_TRACE(key == Qt::Key_7 ? "7" : "8");
        findAction(m_pWindow->getActionList(), "Z Positive")->trigger();
        QTest::mouseMove(view(), QPoint(view()->width() / 2, view()->height() / 2));
        QTest::keyClick(view(), Qt::Key(key));
        QTest::keyClick(view(), Qt::Key(key));
        expectEveryFitFitted();
    }
}
