/*
 * Maps real values to pixel slots for child handle widgets and turns drags back into values. A
 * press on a handle or on the band marks it active and records the cursor; an eventHandleMoved
 * call then computes a value from the recorded position, clamps it, moves the widget and emits
 * HandleChanged unless signals are held. Range, flip flag and widget length all enter the
 * positions, so changing one of them calls for refreshSlider.
 */
#include "ui/widgets/CMultipleHandleSlider.h"

#include "ui/widgets/CRangeHandle.h"
#include "ui/widgets/CSliderHandle.h"
#include "ui/widgets/CSliderProxy.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace
{
// Every handle takes this many pixels along the slider.
constexpr int HandleSize = 16;

// The toolkit's fuzzy equality, also near zero.
bool fuzzyEqual(double x, double y)
{
    // A relative bound would shrink to zero beside a zero, hence the fixed one. Otherwise 100 and
    // 100 + 1e-11 count as equal (10 <= 100), while 100 and 100 + 1e-9 do not (1000 > 100).
    if (x == 0.0 || y == 0.0)
        return std::fabs(x - y) <= 1e-12;
    return std::fabs(x - y) * 1e12 <= std::min(std::fabs(x), std::fabs(y));
}
}

CMultipleHandleSlider::CMultipleHandleSlider(qint64 handleCount, QWidget* parent) : QSlider(Qt::Vertical, parent)
{
    for (qint64 index = 0; index < handleCount; ++index) {
        auto* handle = new CSliderHandle(this, index);
        // Three handles start at 0, 50 and 100. The value goes straight into the field because a
        // position depends on the handle count, which is final only after the loop.
        handle->m_dValue = handleCount > 1 ? 100.0 * double(index) / double(handleCount - 1) : 0.0;
        m_HandleList.append(handle);
    }
    m_pProxy = new CSliderProxy;
    setStyle(m_pProxy);
    setAcceptDrops(true);
    setStyleSheet("QSlider::handle:horizontal {border: 0px solid #5c5c5c; width: 0px; margin: 0px 0;} "
                  "QSlider::handle:vertical {border: 0px solid #5c5c5c; height: 0px; margin: 0px 0;}");
    refreshSlider();
}

CMultipleHandleSlider::~CMultipleHandleSlider()
{
    // A widget does not own the style set on it, so the proxy is detached first and then deleted
    // here.
    setStyle(nullptr);
    delete m_pProxy;
}

int CMultipleHandleSlider::getLength() const
{
    return orientation() == Qt::Horizontal ? width() : height();
}

int CMultipleHandleSlider::getHandlePosition(qint64 index, double value) const
{
    const int length = getLength();
    const int travel = length - HandleSize * int(m_HandleList.size());
    const double span = m_dMax - m_dMin;
    const double relative = span != 0.0 ? (value - m_dMin) / span : 0.0;
    // Travel is what the handles leave free, and each index shifts by one slot. With length 200,
    // three handles and range [0, 100], handle 0 at 25 lies at trunc(0.25 * 152) = 38, or at 200 -
    // 38 - 16 = 146 when flipped.
    const int position = int(std::trunc(relative * travel)) + HandleSize * int(index);
    return m_bIsFlip ? length - position - HandleSize : position;
}

double CMultipleHandleSlider::getHandleValue(qint64 index) const
{
    if (index < 0)
        return m_dMin;
    if (index >= m_HandleList.size())
        return m_dMax;
    return m_HandleList.at(int(index))->m_dValue;
}

void CMultipleHandleSlider::setHandleValue(qint64 index, double value)
{
    if (index < 0 || index >= m_HandleList.size())
        return;
    const qint64 last = m_HandleList.size() - 1;
    // Widening comes before the move, or the clamp in setValue would cut the value. A lone handle
    // is both first and last and can widen either end.
    if (!m_bFixedRange) {
        if (index == 0 && value < m_dMin && !(value >= m_dMax)) {
            m_dMin = value;
            refreshSlider();
        }
        if (index == last && value > m_dMax && !(value <= m_dMin)) {
            m_dMax = value;
            refreshSlider();
        }
    }
    CSliderHandle* handle = m_HandleList.at(int(index));
    handle->setValue(value);
    // A plain programmatic move stays silent; one that had to be pulled into
    // the range reports where the handle ended.
    if (!m_bHoldSignals && handle->m_dValue != value)
        emit HandleChanged(index, handle->m_dValue);
    if (m_pRangeHandle)
        m_pRangeHandle->refreshHandle();
}

void CMultipleHandleSlider::setRange(QPointF range)
{
    // The negated test also turns away a NaN bound.
    if (!(range.x() < range.y()))
        return;
    m_dMin = range.x();
    m_dMax = range.y();
    refreshSlider();
}

void CMultipleHandleSlider::setIsFlip(bool flip)
{
    m_bIsFlip = flip;
    refreshSlider();
}

void CMultipleHandleSlider::setIsInt(bool isInt)
{
    m_bInteger = isInt;
}

void CMultipleHandleSlider::setRangeHandle(qint64 first, qint64 second)
{
    const qint64 count = m_HandleList.size();
    if (first == second || first < 0 || second < 0 || first >= count || second >= count)
        return;
    if (m_pRangeHandle)
        m_pRangeHandle->setHandles(QPoint(int(first), int(second)));
    else
        m_pRangeHandle = new CRangeHandle(this, first, second);
    m_pRangeHandle->lower();
}

void CMultipleHandleSlider::refreshSlider()
{
    // The clamped value replaces the stored one: a handle at 90 cut to 50 by a narrower range
    // stays at 50 when the range widens again.
    for (CSliderHandle* handle : qAsConst(m_HandleList))
        handle->refreshHandle();
    if (m_pRangeHandle)
        m_pRangeHandle->refreshHandle();
}

void CMultipleHandleSlider::shrinkRange()
{
    if (m_bFixedRange || m_HandleList.isEmpty())
        return;
    const double first = m_HandleList.first()->m_dValue;
    const double last = m_HandleList.last()->m_dValue;
    if (fuzzyEqual(first, m_dMin) && fuzzyEqual(last, m_dMax))
        return;
    // Equal or reversed values would leave no span, so a single handle never shrinks the range.
    if (first < last) {
        m_dMin = first;
        m_dMax = last;
        refreshSlider();
    }
}

void CMultipleHandleSlider::activeHandle(qint64 index)
{
    for (CSliderHandle* handle : qAsConst(m_HandleList))
        handle->m_bActive = handle->m_nIndex == index;
    if (m_pRangeHandle)
        m_pRangeHandle->m_bActive = false;
}

void CMultipleHandleSlider::activeRangeHandle()
{
    for (CSliderHandle* handle : qAsConst(m_HandleList))
        handle->m_bActive = false;
    if (m_pRangeHandle)
        m_pRangeHandle->m_bActive = true;
}

void CMultipleHandleSlider::eventHandleMoved()
{
    CSliderHandle* handle = nullptr;
    for (CSliderHandle* candidate : qAsConst(m_HandleList))
        if (candidate->m_bActive) {
            handle = candidate;
            break;
        }
    if (!handle) {
        eventRangeHandleMoved();
        return;
    }
    const bool horizontal = orientation() == Qt::Horizontal;
    // geometry() is relative to the parent, so the screen position is mapped there too.
    const QPoint cursor = parentWidget() ? parentWidget()->mapFromGlobal(m_DragPosition) : m_DragPosition;
    const double c = horizontal ? cursor.x() : cursor.y();
    const double q = horizontal ? geometry().x() : geometry().y();
    const double length = getLength();
    const double count = double(m_HandleList.size());
    const double i = double(handle->m_nIndex);
    // Without travel (length at most 16 pixels per handle) there is nothing to divide by.
    if (length - HandleSize * count <= 0)
        return;
    double start = q + HandleSize * i;
    double end = q + length - HandleSize * count + HandleSize * i;
    if (m_bIsFlip) {
        start = q + length - HandleSize * i - HandleSize;
        end = q + HandleSize * count - HandleSize * i - HandleSize;
    }
    // start and end are the slot starts at minimum and maximum, and the cursor counts as the
    // handle's centre. Unflipped, with q = 0, length 200, three handles and range [0, 100], handle
    // 0 runs from 0 to 152, so a cursor at 84 gives (84 - 8) / 152 = 0.5 and value 50.
    double value = m_dMin + (c - HandleSize / 2 - start) / (end - start) * (m_dMax - m_dMin);
    if (m_bInteger)
        value = std::trunc(value);
    // The neighbours' values bound the drag; the outer handles stop at the range ends and do not
    // widen it.
    const double lower = handle->m_nIndex == 0 ? m_dMin : getHandleValue(handle->m_nIndex - 1);
    const double upper =
        handle->m_nIndex == m_HandleList.size() - 1 ? m_dMax : getHandleValue(handle->m_nIndex + 1);
    value = std::min(upper, std::max(value, lower));
    handle->setValue(value);
    if (m_pRangeHandle &&
        (m_pRangeHandle->m_nFirst == handle->m_nIndex || m_pRangeHandle->m_nSecond == handle->m_nIndex))
        m_pRangeHandle->refreshHandle();
    if (!m_bHoldSignals)
        emit HandleChanged(handle->m_nIndex, value);
}

void CMultipleHandleSlider::eventRangeHandleMoved()
{
    if (!m_pRangeHandle || !m_pRangeHandle->m_bActive)
        return;
    const bool horizontal = orientation() == Qt::Horizontal;
    double moved = horizontal ? m_DragPosition.x() - m_pRangeHandle->m_PressPosition.x()
                              : m_DragPosition.y() - m_pRangeHandle->m_PressPosition.y();
    if (m_bIsFlip)
        moved = -moved;
    const qint64 count = m_HandleList.size();
    const int travel = getLength() - HandleSize * int(count);
    if (travel <= 0)
        return;
    // Movement counts from the press, not from the last step, so cut fractions do not add up over
    // a drag.
    double delta = (m_dMax - m_dMin) * moved / travel;
    if (m_bInteger)
        delta = std::trunc(delta);

    const qint64 f = m_pRangeHandle->m_nFirst;
    const qint64 g = m_pRangeHandle->m_nSecond;
    const double s = m_pRangeHandle->m_dStartValue;
    const double m = getHandleValue(g) - getHandleValue(f) + s;
    double offset = delta;
    // The smaller of the two moves allowed applies to both handles, keeping their gap. An adjacent
    // partner moves along and is no obstacle, so the range end takes its place. Handles at 20 and
    // 50 with delta -30 and minimum 0 get max(-30, -20, -50) = -20 and land on 0 and 30.
    if (delta < 0) {
        const double firstBound = f <= 0 || f == g + 1 ? m_dMin : (f > count ? m_dMax : getHandleValue(f - 1));
        const double secondBound = g <= 0 || g == f + 1 ? m_dMin : (g > count ? m_dMax : getHandleValue(g - 1));
        offset = std::max({delta, firstBound - s, secondBound - m});
    } else {
        const double firstBound =
            g == f + 1 ? m_dMax : (f < -1 ? m_dMin : (f + 1 < count ? getHandleValue(f + 1) : m_dMax));
        const double secondBound =
            f == g + 1 ? m_dMax : (g < -1 ? m_dMin : (g + 1 < count ? getHandleValue(g + 1) : m_dMax));
        offset = std::min({delta, firstBound - s, secondBound - m});
    }
    // Both handles move before either signal goes out, so a receiver reads the new pair.
    m_HandleList.at(int(f))->setValue(s + offset);
    m_HandleList.at(int(g))->setValue(m + offset);
    m_pRangeHandle->refreshHandle();
    if (!m_bHoldSignals) {
        emit HandleChanged(f, s + offset);
        emit HandleChanged(g, m + offset);
    }
}

void CMultipleHandleSlider::mouseReleased()
{
    if (!m_bHoldSignals)
        emit HandleReleased(-1);
}

void CMultipleHandleSlider::mouseReleaseEvent(QMouseEvent* event)
{
    for (CSliderHandle* handle : qAsConst(m_HandleList)) {
        handle->show();
        if (handle->m_bActive) {
            // Cleared before the signal, so a receiver sees the drag as ended.
            handle->m_bActive = false;
            if (!m_bHoldSignals)
                emit HandleReleased(handle->m_nIndex);
        }
    }
    if (m_pRangeHandle) {
        m_pRangeHandle->show();
        m_pRangeHandle->m_bActive = false;
    }
    event->accept();
}

void CMultipleHandleSlider::mouseDoubleClickEvent(QMouseEvent* event)
{
    QSlider::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        shrinkRange();
}

void CMultipleHandleSlider::resizeEvent(QResizeEvent* event)
{
    QSlider::resizeEvent(event);
    refreshSlider();
}
