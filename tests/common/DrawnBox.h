#pragma once

// Where a picture read back from a view is drawn on.

#include <QImage>
#include <QRect>

// The rectangle of the picture's pixels that are not the background colour (white by default);
// empty when every pixel is background.
inline QRect drawnBox(const QImage& picture, QRgb background = 0xffffff)
{
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xffffff) != (background & 0xffffff))
                box |= QRect(x, y, 1, 1);
    return box;
}
