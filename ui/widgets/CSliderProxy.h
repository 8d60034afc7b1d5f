#pragma once

#include <QProxyStyle>

// Style of the multiple-handle sliders: 16-pixel thickness and handle length.
class CSliderProxy : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};
