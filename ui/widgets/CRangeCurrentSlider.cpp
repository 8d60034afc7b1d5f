/*
 * Splits the base slider's HandleChanged into three signals by handle index: the first is the
 * minimum, the last the maximum, the one between the current value.
 */
#include "ui/widgets/CRangeCurrentSlider.h"

CRangeCurrentSlider::CRangeCurrentSlider(QWidget* parent) : CMultipleHandleSlider(3, parent)
{
    connect(this, &CMultipleHandleSlider::HandleChanged, this, &CRangeCurrentSlider::HandleChangedIn);
}

void CRangeCurrentSlider::HandleChangedIn(qint64 nHandleIndex, double dValue)
{
    if (m_bHoldSignals)
        return;
    if (nHandleIndex == 0)
        emit MinValueChanged(dValue);
    else if (nHandleIndex == getHandleCount() - 1)
        emit MaxValueChanged(dValue);
    else
        emit CurValueChanged(dValue);
}
