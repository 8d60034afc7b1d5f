#pragma once

#include "core/CGLItemSource.h"
#include "core/CTransform.h"
#include "core/DVector3D.h"
#include "core/IVector3D.h"
#include "core/SCloudTriangle.h"

#include <QVector>

#include <functional>
#include <memory>
#include <vector>

// The picking items of the point clouds of a cut or an iso-surface, kept as
// numbers in the drawable's tree: the points of every cloud, one cloud after
// another, each placed by its cloud's placement and then by the drawable's
// transform, with its hole flag and three ids, and runs over them; the
// clouds' lists are read where they are (shared, not copied) unless a
// placement moves the points. The objects it makes are those addGLItem makes:
// points with the value 999999 and the group, segments and triangles.
class CCloudPickSource : public CGLItemSource
{
public:
    // Items of the drawable in the group, point p of cloud c picked as ids(c, p).
    CCloudPickSource(qint64 drawableId, int group, const CTransform& transform, std::function<IVector3D(int, int)> ids);

    // Adds the first count points of cloud c (after those of the clouds added before), placed by
    // the placement, with their hole flags (empty: none is one). Clouds come before any run.
    void addCloud(int c, const QVector<DVector3D>& points, int count, const CTransform& placement,
                  const QVector<char>& holes);
    // The vertex number of the first point of cloud c; the vertex count for a cloud not added.
    quint32 cloudStart(int c) const;
    // Adds the triangles of cloud c (read where they are) as a run, or their edges as segments.
    void addCloudTriangles(int c, const QVector<SCloudTriangle>& triangles);
    void addCloudTriangleEdges(int c, const QVector<SCloudTriangle>& triangles);

    CGLItem* makeItem(quint32 kind, const quint32* v, bool flag, CGLItemStore& store) const override;

private:
    struct SCloud
    {
        int index = 0;
        quint32 first = 0;
        QVector<DVector3D> points;
        // The placed positions when a placement moves the points (null: the points as they are).
        std::unique_ptr<double[]> placed;
        QVector<char> holes;
        QVector<SCloudTriangle> triangles;
    };
    const SCloud* cloudOfVertex(quint32 v) const;
    // Cloud c, keeping the triangles; null when not added.
    SCloud* cloudAt(int c, const QVector<SCloudTriangle>& triangles);

    qint64 m_nDrawableId;
    int m_nGroup;
    CTransform m_Transform;
    std::function<IVector3D(int, int)> m_Ids;
    quint32 m_nPoints = 0;
    std::vector<std::unique_ptr<SCloud>> m_Clouds;
};
