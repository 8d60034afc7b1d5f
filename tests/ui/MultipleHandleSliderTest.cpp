/*
 * Checks how slider handles keep their values inside a range, how outer handles change that range,
 * and how values map to pixels. Each test builds its own sliders and calls their methods directly,
 * reading members such as m_dMin and m_HandleList. Signal spies separate silent changes from
 * reported ones.
 */
#include "ui/CRangeSlider.h"
#include "ui/CSingleSlider.h"
#include "ui/CSliderHandle.h"

#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(CMultipleHandleSlider, StartValuesAndRanges)
{
    CRangeSlider range(nullptr);
    EXPECT_EQ(range.getHandleValue(0), 0.0);
    EXPECT_EQ(range.getHandleValue(1), 100.0);
    EXPECT_EQ(range.getHandleValue(-1), 0.0);
    EXPECT_EQ(range.getHandleValue(2), 100.0);
    CSingleSlider single(nullptr);
    EXPECT_EQ(single.getHandleValue(0), 0.0);

    // An empty range (5 to 5) and a reversed one (7 to 3) are both ignored, so 0 to 100 stays.
    range.setRange(QPointF(5, 5));
    range.setRange(QPointF(7, 3));
    EXPECT_EQ(range.m_dMin, 0.0);
    EXPECT_EQ(range.m_dMax, 100.0);
    range.setRange(QPointF(10, 50));
    EXPECT_EQ(range.getHandleValue(0), 10.0);
    EXPECT_EQ(range.getHandleValue(1), 50.0);
}

TEST(CMultipleHandleSlider, OuterHandlesWidenTheRangeUnlessFixed)
{
    CRangeSlider slider(nullptr);
    QSignalSpy changed(&slider, &CMultipleHandleSlider::HandleChanged);
    // An outer handle set beyond the range moves the limit with it, and the accepted value is not
    // signalled.
    slider.setHandleValue(0, -10);
    EXPECT_EQ(slider.m_dMin, -10.0);
    EXPECT_EQ(slider.getHandleValue(0), -10.0);
    EXPECT_EQ(changed.count(), 0);

    CRangeSlider fixed(nullptr);
    fixed.m_bFixedRange = true;
    QSignalSpy clamped(&fixed, &CMultipleHandleSlider::HandleChanged);
    fixed.setHandleValue(0, -10);
    EXPECT_EQ(fixed.getHandleValue(0), 0.0);
    // The handle stood at 0 already, so the signal reports that -10 was corrected, not that the
    // value changed.
    ASSERT_EQ(clamped.count(), 1);
    EXPECT_EQ(clamped.at(0).at(1).toDouble(), 0.0);

    fixed.m_bHoldSignals = true;
    fixed.setHandleValue(1, 500);
    EXPECT_EQ(clamped.count(), 1);
}

TEST(CMultipleHandleSlider, HandlePositionsAndDrag)
{
    QWidget host;
    // The host widget owns the slider and deletes it.
    CRangeSlider& slider = *new CRangeSlider(&host);
    slider.setOrientation(Qt::Horizontal);
    slider.setIsFlip(false);
    slider.setGeometry(0, 0, 216, 16);
    slider.setHandleValue(0, 50);
    slider.setHandleValue(1, 50);
    // Two 16-pixel handles leave 216 - 32 = 184 pixels of travel: 50 of 100 puts the first at 92,
    // and the second sits one handle width further, at 108.
    EXPECT_EQ(slider.m_HandleList[0]->x(), 92);
    EXPECT_EQ(slider.m_HandleList[1]->x(), 108);

    // Dragging the first handle past the second stops at the second's value.
    slider.setHandleValue(1, 60);
    slider.setHandleValue(0, 20);
    QSignalSpy minimum(&slider, &CRangeSlider::MinValueChanged);
    // The drag moves the active handle, so this comes first; the later drags rely on it too.
    slider.activeHandle(0);
    slider.setDragPosition(slider.mapToGlobal(QPoint(210, 8)));
    slider.eventHandleMoved();
    EXPECT_EQ(slider.getHandleValue(0), 60.0);
    ASSERT_EQ(minimum.count(), 1);
    EXPECT_EQ(minimum.at(0).at(0).toDouble(), 60.0);

    // Integer mode cuts toward zero: 24 of 184 pixels give 13.04 -> 13, 23 give 12.5 -> 12.
    slider.setIsInt(true);
    slider.setHandleValue(0, 0);
    // The 8 is half a handle, as the drag position refers to the handle's centre.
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
    // The handles now sit on the limits, so shrinking again changes nothing.
    slider.shrinkRange();
    EXPECT_EQ(slider.m_dMin, 20.0);
    EXPECT_EQ(slider.m_dMax, 60.0);
}
