// The 3-D view working on real selectables: fits over the drawables a
// selectable gathers from its children, hover highlight and its clearing,
// and the click selection.

#include "selection/CSelectionTest.h"

#include "common/CTestSimulation.h"
#include "framework/CPreferences.h"
#include "view/COpenGLDrawer.h"
#include "view/CPointDrawable.h"

#include <QCursor>
#include <QMouseEvent>

namespace
{
// A selectable shown by point markers it owns.
class CPointSelectable : public CPlainSelectable
{
public:
    CPointSelectable(qint64 simulationId, std::initializer_list<DVector3D> points)
        : CPlainSelectable(1, simulationId, 1, -1, true)
    {
        for (const DVector3D& point : points) {
            auto* drawable = new CPointDrawable(simulationId, 1, -1);
            drawable->setXYZ(point);
            drawable->setSelectable(this);
            m_pDrawableList.append(drawable);
        }
    }
};

class ViewSelectablesTest : public CSelectionTest
{
protected:
    void SetUp() override
    {
        CSelectionTest::SetUp();
        Preferences()->reset();
        Preferences()->initializeQuickData();
        m_nSimulationId = SimulationManager()->addSimulation(new CTestSimulation, 1);
        SimulationManager()->setActiveSimulationId(1, m_nSimulationId);
        m_pView = std::make_unique<COpenGLDrawer>();
        m_pView->setViewId(1);
        m_pView->setActive(true);
    }
    void TearDown() override
    {
        m_pView.reset();
        CSelectionTest::TearDown();
    }
    // The window as (left, right, top, bottom).
    QVector<double> window() const
    {
        const SCamera camera = m_pView->getCamera();
        const double halfWidth = camera.m_size.width() / 2.0;
        const double halfHeight = camera.m_size.height() / 2.0;
        return {camera.m_center.x() - halfWidth, camera.m_center.x() + halfWidth, camera.m_center.y() + halfHeight,
                camera.m_center.y() - halfHeight};
    }

    qint64 m_nSimulationId = -1;
    std::unique_ptr<COpenGLDrawer> m_pView;
};
} // namespace

TEST_F(ViewSelectablesTest, FitsReachTheDrawablesOfAttachedChildren)
{
    CPointSelectable parent(m_nSimulationId, {DVector3D(0, 0, 0)});
    CPointSelectable child(m_nSimulationId, {DVector3D(4, 2, 0)});
    CPointSelectable detached(m_nSimulationId, {DVector3D(-8, -8, 0)});
    parent.addChildSelectable(&child, false);
    parent.addChildSelectable(&detached, true);
    parent.setIsSelected(true);

    // The selected parent brings its attached child's point, not the detached one's.
    m_pView->zoomToSelection();
    EXPECT_EQ(window(), QVector<double>({0, 4, 3, -1}));

    // All of the view: every registered selectable with its own and its children's points.
    m_pView->zoomToDrawables();
    EXPECT_EQ(window(), QVector<double>({-8, 4, 3, -9}));
}

TEST_F(ViewSelectablesTest, LeavingTheWidgetClearsTheHighlightOfRealSelectables)
{
    CPointSelectable first(m_nSimulationId, {DVector3D(0, 0, 0)});
    CPointSelectable second(m_nSimulationId, {DVector3D(1, 1, 0)});
    first.setIsHighlighted(true);
    second.setIsHighlighted(true);
    ASSERT_TRUE(first.getIsHighlighted());

    // A mouse event marks the cursor inside; the next tick finds it outside the widget.
    QMouseEvent move(QEvent::MouseMove, QPointF(-5, -5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_pView.get(), &move);
    QCursor::setPos(m_pView->mapToGlobal(QPoint(m_pView->width() + 50, m_pView->height() + 50)));
    QCoreApplication::processEvents();
    m_pView->SlotTimerUpdate();
    EXPECT_FALSE(first.getIsHighlighted());
    EXPECT_FALSE(second.getIsHighlighted());
}

TEST_F(ViewSelectablesTest, AClickOnEmptySpaceDeselectsTheActiveSimulation)
{
    CPointSelectable first(m_nSimulationId, {DVector3D(0, 0, 0)});
    CPointSelectable second(m_nSimulationId, {DVector3D(1, 1, 0)});
    first.setIsSelected(true);
    second.setIsSelected(true);

    m_pView->selectObjectBelow();
    EXPECT_FALSE(first.getIsSelected());
    EXPECT_FALSE(second.getIsSelected());
}
