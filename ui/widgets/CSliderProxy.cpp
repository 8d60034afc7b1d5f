/*
 * Fixes two slider metrics at 16 pixels and delegates the rest to QProxyStyle.
 */
#include "ui/widgets/CSliderProxy.h"

int CSliderProxy::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == PM_SliderThickness || metric == PM_SliderLength)
        return 16;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
