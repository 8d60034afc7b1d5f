#pragma once

// The point items of a drawable's picking tree, for tests that check what a pick finds, and the
// delay before the surface drawables route their items.

#include "view/CDrawable.h"
#include "view/CGLPoint.h"
#include "view/CSurfaceFrame.h"

#include <QVector>

// The point items of a drawable's picking tree, flagged ones included.
inline QVector<CGLPoint*> pointItems(CDrawable& drawable)
{
    QVector<CGLItem*> items;
    qint64 used = 0;
    qint64 size = 0;
    drawable.getGLNodeTree()->appendAllItems(items, used, size, 1, true);
    QVector<CGLPoint*> points;
    for (qint64 n = 0; n < used; ++n)
        points.append(static_cast<CGLPoint*>(items.at(int(n))));
    return points;
}

// The delay before the surface drawables route their picking items on the pool, while it lives.
struct SPickingDelay
{
    explicit SPickingDelay(int milliseconds) : previous(CSurfaceFrame::setPickingDelay(milliseconds)) {}
    ~SPickingDelay() { CSurfaceFrame::setPickingDelay(previous); }
    SPickingDelay(const SPickingDelay&) = delete;
    SPickingDelay& operator=(const SPickingDelay&) = delete;
    int previous;
};
