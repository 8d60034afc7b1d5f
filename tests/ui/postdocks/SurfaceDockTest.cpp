// The grid surface dock: node and cell counts, the clipping rows of each
// constant direction, one undo step per real change, closing, deletion and
// the line thickness.

#include "ui/postdocks/CPostDockFixture.h"

#include "selection/CSurfaceSelectable.h"
#include "ui/postdocks/CSurfaceDataDock.h"
#include "ui/widgets/CRangeSlider.h"
#include "ui/widgets/CSingleSlider.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace
{
// Every test starts with a block of 11 x 5 x 3 nodes, a surface at constant I = 4 that spans the
// whole block, and a dock that has not been given the surface yet. A test hands it over with
// open(), then drives the dock through child widgets found by object name and compares them with
// the surface and the undo count.
class SurfaceDockTest : public CPostDockFixture
{
protected:
    void SetUp() override
    {
        CPostDockFixture::SetUp();
        // The block has to come first, because the surface is built with its id.
        m_pBlock = addBlock(IVector3D(11, 5, 3));
        m_pBlock->setName("Wing", 0);
        m_pSurface = std::make_unique<CSurfaceSelectable>(1, simulation(), 1, m_pBlock->getId(), Direction_I, 4,
                                                          IVector3D(1, 1, 1), IVector3D(11, 5, 3), true);
        m_pDock = std::make_unique<CSurfaceDataDock>();
        connectDeletions(m_pDock.get());
    }
    void TearDown() override
    {
        // The dock goes before the surface it may still show, and both go before the base class
        // takes the rest down. A test may already have reset the surface; a second reset of an
        // empty pointer does nothing.
        m_pDock.reset();
        m_pSurface.reset();
        CPostDockFixture::TearDown();
    }
    // findChild() gives null when no child has this name and type, and the callers dereference the
    // result at once, so the strings must match the object names in the dock.
    template <class T> T* child(const char* name) const { return m_pDock->findChild<T*>(name); }
    QSpinBox* box(const char* name) const { return child<QSpinBox>(name); }
    QString label(const char* name) const { return child<QLabel>(name)->text(); }
    void open() { m_pDock->SlotSelectableDoubleClicked(m_pSurface.get()); }

    CTestItem* m_pBlock = nullptr;
    std::unique_ptr<CSurfaceSelectable> m_pSurface;
    std::unique_ptr<CSurfaceDataDock> m_pDock;
};
} // namespace

TEST_F(SurfaceDockTest, NodesAndCellsSetTheCountsAndRanges)
{
    EXPECT_EQ(m_pDock->windowTitle(), "Surface: Not Selected");
    // The title bar has no close button; the dock is closed through m_pCloseB instead.
    EXPECT_FALSE(m_pDock->features() & QDockWidget::DockWidgetClosable);
    open();
    EXPECT_EQ(m_pDock->windowTitle(), "Surface: [Zone Wing]");
    EXPECT_EQ(label("m_pDimensionE"), "11 x 5 x 3 [nodes]");
    EXPECT_EQ(box("m_pConstValueE")->minimum(), 1);
    EXPECT_EQ(box("m_pConstValueE")->maximum(), 11);
    EXPECT_EQ(box("m_pConstValueE")->value(), 4);
    EXPECT_EQ(label("m_pMDirectionT"), "J [5]");
    EXPECT_EQ(label("m_pNDirectionT"), "K [3]");
    EXPECT_EQ(box("m_pMDirectionEndE")->maximum(), 5);
    EXPECT_EQ(child<CRangeSlider>("m_pMDirectionSlider")->getHandleValue(1), 5.0);

    // Index 1 switches from nodes to cells, which makes each count one smaller: 11 x 5 x 3 becomes
    // 10 x 4 x 2. The M end stood at 5 and is pulled down to 4, yet the whole switch is one undo
    // step.
    child<QComboBox>("m_pDisplayOnCB")->setCurrentIndex(1);
    EXPECT_FALSE(m_pSurface->getDisplayOnNodes());
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(label("m_pDimensionE"), "10 x 4 x 2 [cells]");
    EXPECT_EQ(box("m_pConstValueE")->maximum(), 10);
    EXPECT_EQ(label("m_pMDirectionT"), "J [4]");
    EXPECT_EQ(box("m_pMDirectionEndE")->maximum(), 4);
    EXPECT_EQ(box("m_pMDirectionEndE")->value(), 4);

    // The constant index wraps from the last to the first.
    box("m_pConstValueE")->setValue(10);
    box("m_pConstValueE")->stepUp();
    EXPECT_EQ(box("m_pConstValueE")->value(), 1);
    EXPECT_EQ(m_pSurface->getConstantValue(Direction_I), 1);
}

TEST_F(SurfaceDockTest, EachRealChangeIsOneUndoStep)
{
    open();
    // The same start, direction or index again makes no step.
    box("m_pMDirectionStartE")->setValue(1);
    child<QComboBox>("m_pConstDirectionCB")->setCurrentIndex(0);
    // A spin box emits nothing when it is set to the value it already holds, so the signal is
    // emitted by hand to bring the unchanged index 4 to the dock.
    emit box("m_pConstValueE")->valueChanged(4);
    EXPECT_EQ(undoSteps(), 0);

    box("m_pMDirectionStartE")->setValue(2);
    EXPECT_EQ(undoSteps(), 1);
    // M is J here, so the new start lands in the second component only.
    EXPECT_EQ(m_pSurface->getIJKMin(), IVector3D(1, 2, 1));
    EXPECT_EQ(m_pSurface->getIJKMax(), IVector3D(11, 5, 3));
    // The start limits the end and the end the start.
    EXPECT_EQ(box("m_pMDirectionEndE")->minimum(), 2);
    box("m_pNDirectionEndE")->setValue(2);
    EXPECT_EQ(box("m_pNDirectionStartE")->maximum(), 2);
    EXPECT_EQ(undoSteps(), 2);

    // A slider handle moves through its spin box.
    emit child<CRangeSlider>("m_pMDirectionSlider")->MaxValueChanged(4.7);
    // 4.7 is cut to 4, not rounded to 5. The maximum also shows K = 2 from the N end set above.
    EXPECT_EQ(box("m_pMDirectionEndE")->value(), 4);
    EXPECT_EQ(m_pSurface->getIJKMax(), IVector3D(11, 4, 2));
    EXPECT_EQ(undoSteps(), 3);
    emit child<CSingleSlider>("m_pConstValueSlider")->Changed(7.9);
    EXPECT_EQ(m_pSurface->getConstantValue(Direction_I), 7);
    EXPECT_EQ(undoSteps(), 4);

    // Constant J: the clipping rows are K (M) and I (N).
    child<QComboBox>("m_pConstDirectionCB")->setCurrentIndex(1);
    EXPECT_EQ(undoSteps(), 5);
    EXPECT_EQ(m_pSurface->getConstantDirection(), Direction_J);
    EXPECT_TRUE(label("m_pMDirectionT").startsWith("K"));
    EXPECT_TRUE(label("m_pNDirectionT").startsWith("I"));
    // The constant index now runs over the 5 nodes of J instead of the 11 of I.
    EXPECT_EQ(box("m_pConstValueE")->maximum(), 5);

    // The line thickness is no step.
    child<QDoubleSpinBox>("m_pLineThicknessSurfaceE")->setValue(3.5);
    EXPECT_EQ(m_pSurface->getLineThickness(), 3.5);
    EXPECT_EQ(undoSteps(), 5);
}

TEST_F(SurfaceDockTest, ClosedOrDeletedSurfacesLeaveTheDockEmpty)
{
    m_pSurface->setLineThickness(4.04, false);
    // Read back instead of assuming 4.04, so the later comparison does not depend on how the
    // surface stores the number.
    const double stored = m_pSurface->getLineThickness();
    open();
    EXPECT_EQ(child<QDoubleSpinBox>("m_pLineThicknessSurfaceE")->value(), 4.0);
    // The box shows 4.04 as 4.0. The update must not write that shorter value back into the
    // surface.
    m_pDock->UpdateLineThicknessInSurfaceDataDock();
    EXPECT_EQ(m_pSurface->getLineThickness(), stored);

    child<QPushButton>("m_pCloseB")->click();
    // Going to view 2 and back to view 1 would bring back a surface still remembered for view 1;
    // after Close there is none.
    m_pDock->setViewSimulationId(2, simulation());
    m_pDock->setViewSimulationId(1, simulation());
    EXPECT_EQ(m_pDock->windowTitle(), "Surface: Not Selected");
    // Without a surface the fields are disabled, the Close is not.
    EXPECT_FALSE(child<QWidget>("m_pDisplayOnCB")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("m_pCloseB")->isEnabled());

    open();
    EXPECT_TRUE(child<QWidget>("m_pDisplayOnCB")->isEnabled());
    // Deleting the surface closes the dock.
    EXPECT_FALSE(m_pDock->isHidden());
    // The surface is destroyed while the dock shows it, so the dock has to let go of it. The view
    // change below checks that it is not looked up again.
    m_pSurface.reset();
    EXPECT_EQ(m_pDock->windowTitle(), "Surface: Not Selected");
    EXPECT_TRUE(m_pDock->isHidden());
    m_pDock->setViewSimulationId(1, simulation());
    EXPECT_EQ(m_pDock->windowTitle(), "Surface: Not Selected");
}
