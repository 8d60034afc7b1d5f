#pragma once

#include "core/DVector3D.h"
#include "core/SCloudTriangle.h"
#include "core/SEdgeNodes.h"

#include <QVector>

// Point clouds that a drawable above the data reads and never changes: one
// cloud per index, each a list of points lying on grid cell edges, with the
// two grid nodes of each point's edge and the weight w of the first node
// (point = w * node 1 + (1 - w) * node 2), and triangles over the points of
// the cloud. A point that several triangles share is kept once. The owner
// recomputes the clouds that are marked not refreshed when asked. The plane
// intersector and the iso-surface selectable implement it above the view library.
class IPointCloudSource
{
public:
    virtual ~IPointCloudSource() = default;

    // The number of clouds still to be recomputed.
    virtual qint64 getNotRefreshedPointCloudCount() const = 0;
    // Recomputes every cloud that is not refreshed.
    virtual void refreshPointClouds() = 0;

    // The points of each cloud.
    virtual const QVector<QVector<DVector3D>>& getPointCloudList() const = 0;
    // The first and the second node of the cell edge of each point, per cloud.
    virtual const QVector<QVector<SEdgeNodes>>& getNodeList() const = 0;
    // The weight of the first node of each point, per cloud.
    virtual const QVector<QVector<double>>& getFactorList() const = 0;
    // Per cloud the triangles as three of its points.
    virtual const QVector<QVector<SCloudTriangle>>& getTriangleList() const = 0;
    // A point inside a face a cut clipped blends a third node: that node (packed
    // as SEdgeNodes packs one) and its weight t3 per point (value = w * node 1 +
    // (1 - w - t3) * node 2 + t3 * node 3), per cloud; a cloud's lists are empty
    // when no point has one.
    virtual const QVector<QVector<quint64>>& getThirdNodeList() const { return s_NoNodes; }
    virtual const QVector<QVector<double>>& getThirdFactorList() const { return s_NoWeights; }

private:
    static inline const QVector<QVector<quint64>> s_NoNodes;
    static inline const QVector<QVector<double>> s_NoWeights;
};
