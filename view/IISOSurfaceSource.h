#pragma once

#include "view/IPointCloudSource.h"

// The iso-surface clouds of the selectable that owns an iso-surface drawable:
// one cloud per base item, every three consecutive points one triangle.
class IISOSurfaceSource : public IPointCloudSource
{
public:
    // Per cloud the id of its base item, -1 for none.
    virtual const QVector<qint64>& getItemIdList() const = 0;
};
