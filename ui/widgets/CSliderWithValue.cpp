/*
 * Hooks QSlider's change notification to show the value at the handle, for programmatic changes as
 * well as drags.
 */
#include "ui/widgets/CSliderWithValue.h"

#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>

CSliderWithValue::CSliderWithValue(QWidget* parent) : QSlider(parent) {}

CSliderWithValue::CSliderWithValue(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {}

void CSliderWithValue::sliderChange(SliderChange change)
{
    QSlider::sliderChange(change);
    // Range, step and orientation changes arrive here too and show no tip.
    if (change != SliderValueChange)
        return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    QToolTip::showText(mapToGlobal(handle.bottomLeft()), QString::number(value()), this);
}
