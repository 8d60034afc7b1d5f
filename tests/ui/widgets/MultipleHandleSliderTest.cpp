/*
 * Checks the sliders with one, two and three handles, and a plain slider that shows its value in a
 * tip. Values are set either directly or by a simulated drag, which needs activeHandle() first,
 * then setDragPosition() with a global point, then eventHandleMoved(). Handles keep their order,
 * so a drag stops at the neighbour's value.
 */
#include "ui/widgets/CRangeCurrentSlider.h"
#include "ui/widgets/CRangeSlider.h"
#include "ui/widgets/CSingleSlider.h"
#include "ui/widgets/CSliderHandle.h"
#include "ui/widgets/CSliderWithValue.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QToolTip>

#include <gtest/gtest.h>

TEST(CMultipleHandleSlider, StartValuesAndRanges)
{
    CRangeSlider range(nullptr);
    EXPECT_EQ(range.getHandleValue(0), 0.0);
    EXPECT_EQ(range.getHandleValue(1), 100.0);
    // An index outside the handles is moved to the nearest one: -1 reads the first, 2 the last.
    EXPECT_EQ(range.getHandleValue(-1), 0.0);
    EXPECT_EQ(range.getHandleValue(2), 100.0);
    CSingleSlider single(nullptr);
    EXPECT_EQ(single.getHandleValue(0), 0.0);

    // An empty or reversed range is ignored and 0 to 100 stays.
    range.setRange(QPointF(5, 5));
    range.setRange(QPointF(7, 3));
    EXPECT_EQ(range.m_dMin, 0.0);
    EXPECT_EQ(range.m_dMax, 100.0);
    range.setRange(QPointF(10, 50));
    // Both handles lay outside 10 to 50 and are moved to its ends.
    EXPECT_EQ(range.getHandleValue(0), 10.0);
    EXPECT_EQ(range.getHandleValue(1), 50.0);
}

TEST(CMultipleHandleSlider, OuterHandlesWidenTheRangeUnlessFixed)
{
    CRangeSlider slider(nullptr);
    QSignalSpy changed(&slider, &CMultipleHandleSlider::HandleChanged);
    // The range grows to -10, so the handle gets exactly the value asked for and no signal is
    // sent.
    slider.setHandleValue(0, -10);
    EXPECT_EQ(slider.m_dMin, -10.0);
    EXPECT_EQ(slider.getHandleValue(0), -10.0);
    EXPECT_EQ(changed.count(), 0);

    CRangeSlider fixed(nullptr);
    fixed.m_bFixedRange = true;
    QSignalSpy clamped(&fixed, &CMultipleHandleSlider::HandleChanged);
    fixed.setHandleValue(0, -10);
    EXPECT_EQ(fixed.getHandleValue(0), 0.0);
    ASSERT_EQ(clamped.count(), 1);
    // With a fixed range -10 becomes 0, and the signal carries that corrected value.
    EXPECT_EQ(clamped.at(0).at(1).toDouble(), 0.0);

    fixed.m_bHoldSignals = true;
    fixed.setHandleValue(1, 500);
    EXPECT_EQ(clamped.count(), 1);
}

TEST(CMultipleHandleSlider, HandlePositionsAndDrag)
{
    QWidget host;
    CRangeSlider& slider = *new CRangeSlider(&host);
    slider.setOrientation(Qt::Horizontal);
    slider.setIsFlip(false);
    slider.setGeometry(0, 0, 216, 16);
    slider.setHandleValue(0, 50);
    slider.setHandleValue(1, 50);
    // The handles are 16 pixels wide, which leaves 216 - 32 = 184 pixels of travel. Value 50 is
    // pixel 92, and the second handle is shifted by the width of the first to 108, so equal values
    // sit side by side.
    EXPECT_EQ(slider.m_HandleList[0]->x(), 92);
    EXPECT_EQ(slider.m_HandleList[1]->x(), 108);

    // Dragging the first handle past the second stops at the second's value.
    slider.setHandleValue(1, 60);
    slider.setHandleValue(0, 20);
    QSignalSpy minimum(&slider, &CRangeSlider::MinValueChanged);
    slider.activeHandle(0);
    // Pixel 210 less half a handle is 202 of 184 pixels, far beyond the 60 of the second handle.
    slider.setDragPosition(slider.mapToGlobal(QPoint(210, 8)));
    slider.eventHandleMoved();
    EXPECT_EQ(slider.getHandleValue(0), 60.0);
    ASSERT_EQ(minimum.count(), 1);
    EXPECT_EQ(minimum.at(0).at(0).toDouble(), 60.0);

    // Integer mode cuts toward zero: 24 of 184 pixels give 13.04 -> 13, 23 give 12.5 -> 12.
    slider.setIsInt(true);
    slider.setHandleValue(0, 0);
    slider.setDragPosition(slider.mapToGlobal(QPoint(8 + 24, 8)));
    slider.eventHandleMoved();
    EXPECT_EQ(slider.getHandleValue(0), 13.0);
    slider.setDragPosition(slider.mapToGlobal(QPoint(8 + 23, 8)));
    slider.eventHandleMoved();
    EXPECT_EQ(slider.getHandleValue(0), 12.0);
}

TEST(CMultipleHandleSlider, DoubleClickNarrowsTheRangeOnce)
{
    CRangeSlider slider(nullptr);
    slider.setHandleValue(0, 20);
    slider.setHandleValue(1, 60);
    slider.shrinkRange();
    EXPECT_EQ(slider.m_dMin, 20.0);
    EXPECT_EQ(slider.m_dMax, 60.0);
    // The handles already stand at both ends, so a second call has nothing left to cut.
    slider.shrinkRange();
    EXPECT_EQ(slider.m_dMin, 20.0);
    EXPECT_EQ(slider.m_dMax, 60.0);
}

TEST(CMultipleHandleSlider, TheRangeCurrentSliderNamesItsThreeHandles)
{
    QWidget host;
    CRangeCurrentSlider& slider = *new CRangeCurrentSlider(&host);
    EXPECT_EQ(slider.getHandleValue(0), 0.0);
    EXPECT_EQ(slider.getHandleValue(1), 50.0);
    EXPECT_EQ(slider.getHandleValue(2), 100.0);

    // The middle handle never widens the range.
    slider.setHandleValue(1, 150);
    EXPECT_EQ(slider.m_dMax, 100.0);
    EXPECT_EQ(slider.getHandleValue(1), 100.0);
    slider.setHandleValue(1, 50);

    slider.setOrientation(Qt::Horizontal);
    slider.setIsFlip(false);
    // Three handles take 48 of the 248 pixels, leaving two pixels for each unit of value.
    slider.setGeometry(0, 0, 248, 16);
    QSignalSpy minimum(&slider, &CRangeCurrentSlider::MinValueChanged);
    QSignalSpy current(&slider, &CRangeCurrentSlider::CurValueChanged);
    QSignalSpy maximum(&slider, &CRangeCurrentSlider::MaxValueChanged);
    // Travel 200 pixels; handle 1's slot starts 16 pixels in: 16 + 60 + 8 is the value 30.
    slider.activeHandle(1);
    slider.setDragPosition(slider.mapToGlobal(QPoint(84, 8)));
    slider.eventHandleMoved();
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.at(0).at(0).toDouble(), 30.0);
    slider.activeHandle(2);
    // The drag position is still 84. Handle 2's slot starts at 32, so (84 - 32 - 8) / 2 would be
    // 22, but the middle handle at 30 stops it.
    slider.eventHandleMoved();
    ASSERT_EQ(maximum.count(), 1);
    EXPECT_EQ(maximum.at(0).at(0).toDouble(), 30.0);
    EXPECT_EQ(minimum.count(), 0);

    // Held signals silence drags as well.
    slider.m_bHoldSignals = true;
    slider.activeHandle(0);
    // (84 - 8) / 2 would be 38, again stopped at 30. The handle moves, yet the total stays at the
    // two signals from before.
    slider.eventHandleMoved();
    EXPECT_EQ(slider.getHandleValue(0), 30.0);
    EXPECT_EQ(minimum.count() + current.count() + maximum.count(), 2);
}

TEST(CMultipleHandleSlider, AHandleDragWithoutTravelIsIgnored)
{
    // Two handles need 32 pixels; shorter or equal sliders leave no travel to divide by.
    for (int length : {20, 32})
        for (bool flip : {false, true}) {
            QWidget host;
            CRangeSlider& slider = *new CRangeSlider(&host);
            slider.setOrientation(Qt::Horizontal);
            slider.setIsFlip(flip);
            slider.setGeometry(0, 0, length, 16);
            QSignalSpy changed(&slider, &CMultipleHandleSlider::HandleChanged);
            slider.activeHandle(0);
            slider.setDragPosition(slider.mapToGlobal(QPoint(2, 8)));
            slider.eventHandleMoved();
            // A division by the missing travel would leave infinity or NaN here instead of 0.
            EXPECT_EQ(slider.getHandleValue(0), 0.0) << length << flip;
            EXPECT_EQ(changed.count(), 0) << length << flip;
        }
}

TEST(CSliderWithValue, MovingShowsTheValueInATip)
{
    CSliderWithValue slider(Qt::Horizontal, nullptr);
    slider.setRange(0, 100);
    slider.resize(200, 20);
    slider.show();
    slider.setValue(42);
    EXPECT_EQ(QToolTip::text(), "42");
    // The tip belongs to the whole application, so it is taken down before other tests run.
    QToolTip::hideText();
}
