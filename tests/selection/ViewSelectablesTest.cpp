// The 3-D view working on real selectables: fits over the drawables a
// selectable gathers from its children, hover highlight and its clearing,
// the click selection, and the frames as a selectable is deleted.

#include "selection/CSelectionTest.h"

#include "common/CTestSimulation.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "view/COpenGLDrawer.h"
#include "view/CPointDrawable.h"
#include "view/FreshViewFrame.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <functional>
#include <memory>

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

// The view's frame as a selectable goes: one removed (its points leave the view) is deleted later,
// its drawables after it, and the frame that no longer shows it is drawn again; a selected parent
// deleted, at once or after its removal, leaves its child shown and no longer selected. The frame
// after each deletion is the one a view made afresh draws.
TEST_F(ViewSelectablesTest, ASelectableDeletedRedrawsTheViewOnlyWhereItChangesWhatTheViewShows)
{
    Preferences()->m_BackgroundBrush = QBrush(Qt::black);
    Preferences()->m_bShowAxes = false;
    Preferences()->m_bShowScaling = false;
    m_pView->resize(160, 120);
    m_pView->show();
    if (!QTest::qWaitForWindowExposed(m_pView.get()) || !m_pView->context() || !m_pView->context()->isValid())
        GTEST_SKIP() << "no OpenGL context";
    m_pView->zoomToFit(DVector3D(-8, -8, -1), DVector3D(8, 8, 1));
    const SCamera camera = m_pView->getCamera();
    const auto pixels = [](const QImage& image, const std::function<bool(QRgb)>& of) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += of(image.pixel(x, y)) ? 1 : 0;
        return n;
    };
    const QRgb select = Preferences()->m_SelectColor.rgb();
    const auto selected = [&](const QImage& image) { return pixels(image, [select](QRgb c) { return c == select; }); };
    const auto shown = [&](const QImage& image) { return pixels(image, [](QRgb c) { return c != qRgb(0, 0, 0); }); };
    // Deletions posted in turn: the selectable, then the disposal of its drawables.
    const auto runDisposals = [] {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const struct
    {
        const char* name;
        // Whether it is removed as the window removes it (its deletion posted), else deleted at once.
        bool removed;
        bool parent;
        // Whether the frame after the deletion is drawn again.
        bool kept;
    } cases[] = {
        {"a selectable removed, then deleted", true, false, true},
        {"a selected parent deleted", false, true, false},
        {"a selected parent removed, then deleted", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* going = new CPointSelectable(m_nSimulationId, {DVector3D(0, 0, 0)});
        const auto child =
            std::make_unique<CPointSelectable>(m_nSimulationId, std::initializer_list<DVector3D>{DVector3D(4, 2, 0)});
        const CPointSelectable other(m_nSimulationId, {DVector3D(-4, -2, 0)});
        if (c.parent)
            going->addChildSelectable(child.get(), false);
        going->setIsSelected(true);
        m_pView->setCamera(camera, 0);
        const QImage before = m_pView->grabFramebuffer();
        EXPECT_GT(selected(before), 0);
        if (c.removed) {
            SelectableManager()->removeSelectable(going, true);
            // Its points left; a child still shows its selection.
            const QImage removed = m_pView->grabFramebuffer();
            EXPECT_NE(removed, before);
            EXPECT_EQ(selected(removed) > 0, c.parent);
            runDisposals();
        } else {
            delete going;
        }
        const qint64 kept = m_pView->getKeptFrameCount();
        const QImage after = m_pView->grabFramebuffer();
        EXPECT_EQ(m_pView->getKeptFrameCount() > kept, c.kept);
        EXPECT_EQ(selected(after), 0);
        EXPECT_GT(shown(after), 0);
        EXPECT_EQ(freshViewFrame(m_pView->size(), camera), after);
    }
}
