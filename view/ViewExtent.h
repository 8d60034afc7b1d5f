#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The largest coordinate a view can show: no widget is wider or higher than
// this many pixels. Positions, sizes and rectangles read from bytes are
// bounded by it, so sums of a few of them never overflow an int.
constexpr int MaxViewExtent = 16777215;

// Whether a coordinate lies within what a view can show.
inline bool withinViewExtent(qint64 value)
{
    return value >= -qint64(MaxViewExtent) && value <= qint64(MaxViewExtent);
}

inline bool withinViewExtent(const QPoint& point)
{
    return withinViewExtent(point.x()) && withinViewExtent(point.y());
}

inline bool withinViewExtent(const QSize& size)
{
    return withinViewExtent(size.width()) && withinViewExtent(size.height());
}

// Both corners within the extent.
inline bool withinViewExtent(const QRect& rect)
{
    return withinViewExtent(rect.topLeft()) && withinViewExtent(rect.bottomRight());
}

// A length computed from what is shown, held within the extent.
inline int boundedViewLength(qint64 length)
{
    return int(qBound<qint64>(0, length, MaxViewExtent));
}
