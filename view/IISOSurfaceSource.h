#pragma once

#include "view/IPointCloudSource.h"

// The iso-surface clouds of the selectable that owns an iso-surface drawable:
// one cloud per base item, in the item's grid coordinates, its triangles over
// its points (every point of a cloud is a corner of some triangle).
class IISOSurfaceSource : public IPointCloudSource
{
public:
    // Per cloud the id of its base item, -1 for none.
    virtual const QVector<qint64>& getItemIdList() const = 0;
};
