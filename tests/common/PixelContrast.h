#pragma once

// Contrast of text against its background in a picture read back from a widget,
// measured as the accessibility rules of the web measure it (relative luminance).

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPair>
#include <QRect>

#include <algorithm>
#include <cmath>

// The relative luminance of a colour, 0 (black) to 1 (white).
inline double relativeLuminance(const QColor& color)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

// The contrast ratio of two colours, 1 (none) to 21 (black on white).
inline double contrastRatio(const QColor& first, const QColor& second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The colour most pixels of the rectangle have: the background under a text.
inline QColor dominantColor(const QImage& image, const QRect& rect)
{
    QHash<QRgb, int> counts;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
    {
        if (it.value() > most)
        {
            most = it.value();
            best = it.key();
        }
    }
    return QColor::fromRgb(best);
}

// The strongest contrast of a pixel of the rectangle against the rectangle's
// background: that of a text's full strokes; 1 when the rectangle holds no text.
inline double textContrast(const QImage& image, const QRect& rect)
{
    const QColor background = dominantColor(image, rect);
    double strongest = 1.0;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            strongest = std::max(strongest, contrastRatio(QColor::fromRgb(image.pixel(x, y)), background));
    return strongest;
}

// Whether a pixel shows a colour of the colour tables (a strongly coloured one), not a grey.
inline bool isColoured(QRgb pixel)
{
    const int high = qMax(qRed(pixel), qMax(qGreen(pixel), qBlue(pixel)));
    const int low = qMin(qRed(pixel), qMin(qGreen(pixel), qBlue(pixel)));
    return qAlpha(pixel) == 255 && high - low > 60;
}

// Counts the opaque pixels of a picture that are coloured, and those that are grey (a surface
// in its shade colour).
inline QPair<int, int> colouredAndGrey(const QImage& image)
{
    QPair<int, int> count(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (isColoured(pixel))
                ++count.first;
            else if (qAlpha(pixel) == 255 && qRed(pixel) > 40 && qAbs(qRed(pixel) - qGreen(pixel)) <= 4 &&
                     qAbs(qBlue(pixel) - qRed(pixel)) <= 12)
                ++count.second;
        }
    return count;
}
