/*
 * Sends real wheel, mouse and key events to a shown chart view and checks how they move the axis
 * ranges. Positions are given as fractions of the plot area and converted to viewport pixels, so
 * the tests do not depend on the exact layout. The events go through the view to the chart's axes,
 * and some tests also read the resulting range back from the item's properties. The geometry is
 * valid only once the widget has been exposed, so each test calls show() first and skips when that
 * fails.
 */
#include "analysis/CAnalysisTest.h"
#include "analysis/item/CScatter2DItem.h"
#include "analysis/widgets/CChartView.h"
#include "analysis/widgets/CScatter2DChart.h"
#include "analysis/widgets/CScatter2DWidget.h"

#include <QtCharts/QValueAxis>

#include <QRubberBand>
#include <QTest>
#include <QWheelEvent>

#include <memory>

// A shown scatter widget with points from 0 to 10 on both axes.
class ChartView : public CAnalysisTest
{
protected:
    void SetUp() override
    {
        CAnalysisTest::SetUp();
        m_pItem = static_cast<CScatter2DItem*>(AnalyzeItemManager()->createItem(AnalyzeItem_Scatter2D));
        m_pWidget = static_cast<CScatter2DWidget*>(m_pItem->getWidget(0));
        // The widget is built and initialised before the source is added, so that adding it fits
        // the axes of an existing chart. The points run from 0 to 10, and a margin of 5 percent on
        // each side gives -0.5 to 10.5.
        m_pItem->initializeWidget(0);
        CTestDataFilter* filter = makeFilter({{0, 5, 10}, {0, 5, 10}});
        CDataSource source(m_pItem->getId(), filter->getId());
        source.setDataIdList({1, 2}, 0);
        m_pItem->addDataSource(source);
        m_pView = m_pWidget->findChild<CChartView*>("m_pChartView");
        m_pChart = m_pWidget->getChart();
    }
    void TearDown() override
    {
        m_pWidget->hide();
        CAnalysisTest::TearDown();
    }
    // False means the test has to be skipped: either the platform is offscreen or the window was
    // not exposed in time.
    bool show()
    {
        if (QGuiApplication::platformName() == "offscreen")
            return false;
        m_pWidget->resize(640, 480);
        m_pWidget->show();
        return QTest::qWaitForWindowExposed(m_pWidget);
    }
    // A point of the plot area as a position in the view's viewport.
    QPoint plotPoint(double fx, double fy) const
    {
        // The fractions run from the left and from the top, so a larger fy is lower on the screen.
        // The plot area is read on each call because a zoom can change the width of the tick
        // labels and with it the layout.
        const QRectF area = m_pChart->plotArea();
        const QPointF scene = m_pChart->mapToScene(
            QPointF(area.left() + fx * area.width(), area.top() + fy * area.height()));
        return m_pView->mapFromScene(scene);
    }
    void wheel(const QPoint& position, int delta)
    {
        // The event goes to the viewport, which is where a graphics view receives its mouse input.
        // A delta of 120 is one notch of an ordinary wheel, and its sign gives the direction.
        QWheelEvent event(QPointF(position), QPointF(m_pView->viewport()->mapToGlobal(position)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_pView->viewport(), &event);
    }
    QtCharts::QValueAxis* x() const { return m_pChart->getAxisX(); }
    QtCharts::QValueAxis* y() const { return m_pChart->getAxisY(); }

    CScatter2DItem* m_pItem = nullptr;
    CScatter2DWidget* m_pWidget = nullptr;
    CChartView* m_pView = nullptr;
    CScatter2DChart* m_pChart = nullptr;
};

TEST_F(ChartView, WheelStepsZoomAboutTheCursorAndUndoEachOther)
{
    if (!show())
        GTEST_SKIP() << "needs a shown widget";
    ASSERT_NEAR(x()->min(), -0.5, 1e-9);
    const double spanX = x()->max() - x()->min();
    const double spanY = y()->max() - y()->min();
    const QPoint at = plotPoint(0.25, 0.5);
    // The position passes from viewport to scene to chart to axis value, the reverse of plotPoint.
    const QPointF under = m_pChart->mapToValue(m_pChart->mapFromScene(m_pView->mapToScene(at)));

    wheel(at, 120);
    // The span of 11 shrinks to 9.9.
    EXPECT_NEAR(x()->max() - x()->min(), spanX * 0.9, spanX * 1e-6);
    // The value under the cursor stays there (up to the new layout of the tick labels);
    // the range went into the item.
    const QPointF after = m_pChart->mapToValue(m_pChart->mapFromScene(m_pView->mapToScene(at)));
    EXPECT_NEAR(after.x(), under.x(), spanX * 1e-2);
    EXPECT_NEAR(m_pItem->getPropertyValueDouble("XMin", 0), x()->min(), 1e-6);
    EXPECT_NEAR(m_pItem->getPropertyValueDouble("YMax", 0), y()->max(), 1e-6);
    // The loop starts at 1 because one step was already made. Ten steps in and ten out have to
    // cancel, so zooming out must divide by 0.9; a factor of 1.1 would leave about 0.99 to the
    // tenth power, or 0.90 of the span.
    for (int i = 1; i < 10; ++i)
        wheel(at, 120);
    for (int i = 0; i < 10; ++i)
        wheel(at, -120);
    EXPECT_NEAR((x()->max() - x()->min()) / spanX, 1, 1e-6);
    EXPECT_NEAR((y()->max() - y()->min()) / spanY, 1, 1e-6);

    // Outside the plot area the wheel is not a zoom.
    const double min = x()->min();
    wheel(QPoint(2, 2), 120);
    EXPECT_DOUBLE_EQ(x()->min(), min);
}

TEST_F(ChartView, ShiftDragPansByTheMouseAndMiddleClickFitsTheUnlockedAxes)
{
    if (!show())
        GTEST_SKIP() << "needs a shown widget";
    const double spanX = x()->max() - x()->min();
    const double minX = x()->min();
    const double minY = y()->min();
    const double pixelsX = m_pChart->plotArea().width();
    const QPoint from = plotPoint(0.5, 0.5);
    QWidget* viewport = m_pView->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::ShiftModifier, from);
    EXPECT_EQ(m_pView->cursor().shape(), Qt::ClosedHandCursor);
    // The move is built by hand because QTest::mouseMove takes neither a held button nor a
    // modifier, and this drag needs both.
    QMouseEvent move(QEvent::MouseMove, from - QPoint(40, 0), viewport->mapToGlobal(from - QPoint(40, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::ShiftModifier, from - QPoint(40, 0));
    // Dragged 40 pixels to the left: the plot follows, the view shows 40 pixels further right.
    EXPECT_NEAR(x()->min() - minX, 40 * spanX / pixelsX, spanX * 1e-3);
    EXPECT_NEAR(y()->min(), minY, 1e-6);
    // The closed hand of the press has to be removed again, not merely replaced by another cursor.
    // A visible rubber band would mean the drag was also taken for a zoom selection.
    EXPECT_FALSE(m_pView->testAttribute(Qt::WA_SetCursor));
    const auto* band = m_pView->findChild<QRubberBand*>();
    EXPECT_TRUE(!band || !band->isVisible());

    // A middle click with X locked fits Y only.
    m_pItem->setPropertyValue("LockX", true);
    const double pannedX = x()->min();
    // Y is moved away from its fitted range first, so the click has something to restore, while X
    // is still panned and would move if the lock were ignored.
    m_pItem->setPropertyValue("YMin", QString("-40"));
    ASSERT_DOUBLE_EQ(y()->min(), -40);
    QTest::mouseClick(viewport, Qt::MiddleButton, Qt::NoModifier, from);
    EXPECT_NEAR(y()->min(), -0.5, 1e-9);
    EXPECT_NEAR(y()->max(), 10.5, 1e-9);
    EXPECT_DOUBLE_EQ(x()->min(), pannedX);
}

TEST_F(ChartView, KeysZoomByTheToolkitsFactorAndScrollByTenPixels)
{
    if (!show())
        GTEST_SKIP() << "needs a shown widget";
    const double spanX = x()->max() - x()->min();
    QTest::keyClick(m_pView, Qt::Key_Plus);
    // The span goes from 11 to 5.5 and the minus key brings it back to 11, so the scroll below
    // starts from the full span.
    EXPECT_NEAR(x()->max() - x()->min(), spanX / 2, spanX * 1e-6);
    QTest::keyClick(m_pView, Qt::Key_Minus);
    EXPECT_NEAR(x()->max() - x()->min(), spanX, spanX * 1e-6);
    const double minX = x()->min();
    QTest::keyClick(m_pView, Qt::Key_Right);
    EXPECT_NEAR(x()->min() - minX, 10 * spanX / m_pChart->plotArea().width(), spanX * 1e-3);
}
