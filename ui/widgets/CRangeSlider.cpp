/*
 * Splits the base slider's HandleChanged by handle index: the first handle reports as minimum, the
 * last as maximum, and neither while signals are held.
 */
#include "ui/widgets/CRangeSlider.h"

CRangeSlider::CRangeSlider(QWidget* parent) : CMultipleHandleSlider(2, parent)
{
    connect(this, &CMultipleHandleSlider::HandleChanged, this, &CRangeSlider::HandleChangedIn);
}

void CRangeSlider::HandleChangedIn(qint64 nHandleIndex, double dValue)
{
    if (m_bHoldSignals)
        return;
    if (nHandleIndex == 0)
        emit MinValueChanged(dValue);
    else if (nHandleIndex == getHandleCount() - 1)
        emit MaxValueChanged(dValue);
}
