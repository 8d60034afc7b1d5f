#pragma once

#include "core/CPolygonList.h"
#include "view/IPointCloudSource.h"

// The cut of chosen selectables by one plane, as the coordinate surface reads
// it: per cloud index the examined selectable and its cut (points, the
// triangles and outline polygons over them, the points that carry vectors).
class IPlaneIntersector : public IPointCloudSource
{
public:
    // Per cloud index the id of the examined selectable, -1 for none.
    virtual const QVector<qint64>& getExaminedIdList() const = 0;
    // The plane normal (not necessarily of unit length).
    virtual DVector3D getNormal() const = 0;
    // Per cloud the outline polygons as lists of point indices (closed implicitly).
    virtual const QVector<CPolygonList>& getPolygonList() const = 0;
    // Per cloud the indices of the points that carry vectors.
    virtual const QVector<QVector<qint64>>& getVectorPointList() const = 0;
    // The time code the clouds are cut at; a different one outdates them all.
    virtual void setTimeCode(double timeCode) = 0;
    // A number that changes whenever a cloud is recomputed, added or removed, by
    // whichever reader brought the cut up to date: a drawing made from other
    // clouds than those held is made again.
    virtual quint64 getPointCloudRevision() const = 0;
};
