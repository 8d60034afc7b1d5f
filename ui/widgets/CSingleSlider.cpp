/*
 * Forwards the base slider's HandleChanged as Changed, without the index since one handle exists.
 */
#include "ui/widgets/CSingleSlider.h"

CSingleSlider::CSingleSlider(QWidget* parent) : CMultipleHandleSlider(1, parent)
{
    connect(this, &CMultipleHandleSlider::HandleChanged, this, &CSingleSlider::HandleChangedIn);
}

void CSingleSlider::HandleChangedIn(qint64, double dValue)
{
    if (!m_bHoldSignals)
        emit Changed(dValue);
}
