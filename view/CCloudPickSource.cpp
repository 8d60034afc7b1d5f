/*
 * Numbers the points of several clouds in one sequence and turns a picked vertex back into cloud
 * and point. addCloud hands the positions to the base class and records where the cloud starts;
 * the triangle runs are then added relative to that start, so a cloud has to be added before its
 * triangles. For a hit, makeItem finds the cloud of each corner, asks the id function for its ids
 * and builds the object.
 */
#include "view/CCloudPickSource.h"

#include "view/CVertexPickSource.h"

#include <algorithm>
#include <cstddef>

static_assert(sizeof(DVector3D) == 3 * sizeof(double) && offsetof(DVector3D, y) == sizeof(double) &&
                  offsetof(DVector3D, z) == 2 * sizeof(double),
              "positions are read as three doubles a point");

CCloudPickSource::CCloudPickSource(qint64 drawableId, int group, const CTransform& transform,
                                   std::function<IVector3D(int, int)> ids)
    : m_nDrawableId(drawableId), m_nGroup(group), m_Transform(transform), m_Ids(std::move(ids))
{}

void CCloudPickSource::addCloud(int c, const QVector<DVector3D>& points, int count, const CTransform& placement,
                                const QVector<char>& holes)
{
    const int n = qBound(0, count, points.size());
    // An empty cloud leaves no record: cloudStart then gives the vertex count for it and its
    // triangles are ignored.
    if (n == 0)
        return;
    auto cloud = std::make_unique<SCloud>();
    cloud->index = c;
    cloud->first = m_nPoints;
    cloud->points = points;
    const bool placed = !placement.m_bIsIdentity;
    const bool moved = !m_Transform.m_Matrix.isIdentity();
    // Points into the cloud's own shared list, which has to stay unchanged while the source reads
    // it. Views the points as a flat array of doubles, as the layout check above permits.
    const double* positions = &cloud->points.constData()->x;
    if (placed || moved) {
        cloud->placed.reset(new double[size_t(n) * 3]);
        for (int v = 0; v < n; ++v) {
            // As the points were placed into the arrays, then by the drawable's transform.
            const DVector3D point = placed ? placement.m_Matrix.Map(points.at(v)) : points.at(v);
            double* p = &cloud->placed[size_t(v) * 3];
            p[0] = point.x;
            p[1] = point.y;
            p[2] = point.z;
            if (moved)
                m_Transform.m_Matrix.Map(p);
        }
        positions = cloud->placed.get();
    }
    // A flag list shorter than the points flags none of those past its end.
    const bool anyHole = std::any_of(holes.constBegin(), holes.constEnd(), [](char f) { return f != 0; });
    if (anyHole) {
        cloud->holes = holes;
        cloud->holes.resize(n);
    }
    addVertices(positions, quint32(n), anyHole ? cloud->holes.constData() : nullptr);
    // Moves on only by the points really taken, so the next cloud starts right behind this one.
    m_nPoints += quint32(n);
    m_Clouds.push_back(std::move(cloud));
}

quint32 CCloudPickSource::cloudStart(int c) const
{
    for (const std::unique_ptr<SCloud>& cloud : m_Clouds)
        if (cloud->index == c)
            return cloud->first;
    return m_nPoints;
}

void CCloudPickSource::addCloudTriangles(int c, const QVector<SCloudTriangle>& triangles)
{
    if (SCloud* cloud = cloudAt(c, triangles))
        addTriangles(cloud->triangles.constData(), quint32(cloud->triangles.size()), cloud->first);
}

void CCloudPickSource::addCloudTriangleEdges(int c, const QVector<SCloudTriangle>& triangles)
{
    if (SCloud* cloud = cloudAt(c, triangles))
        addTriangleEdges(cloud->triangles.constData(), quint32(cloud->triangles.size()), cloud->first);
}

CCloudPickSource::SCloud* CCloudPickSource::cloudAt(int c, const QVector<SCloudTriangle>& triangles)
{
    for (std::unique_ptr<SCloud>& cloud : m_Clouds)
        if (cloud->index == c) {
            // Kept for the source's life (shared with the cloud's list).
            cloud->triangles = triangles;
            return cloud.get();
        }
    return nullptr;
}

const CCloudPickSource::SCloud* CCloudPickSource::cloudOfVertex(quint32 v) const
{
    // Clouds are stored with strictly rising starts, which allows a binary search for the last
    // start not above v. With starts 0, 100 and 250, vertex 120 stops at 250 and steps back to the
    // cloud at 100.
    const auto next =
        std::upper_bound(m_Clouds.begin(), m_Clouds.end(), v,
                         [](quint32 vertex, const std::unique_ptr<SCloud>& cloud) { return vertex < cloud->first; });
    return next == m_Clouds.begin() ? nullptr : (next - 1)->get();
}

CGLItem* CCloudPickSource::makeItem(quint32 kind, const quint32* v, bool flag, CGLItemStore& store) const
{
    // Kind 1 is a point and 2 a segment; the rest are triangles. Unused corners stay zero or null.
    const int corners = kind == 1 ? 1 : kind == 2 ? 2 : 3;
    qint64 ijk[3][3] = {};
    const double* p[3] = {};
    for (int c = 0; c < corners; ++c) {
        const SCloud* cloud = cloudOfVertex(v[c]);
        // The id function expects the point's number within its cloud: vertex 120 of a cloud
        // starting at 100 is point 20.
        const IVector3D ids = cloud ? m_Ids(cloud->index, int(v[c] - cloud->first)) : IVector3D(-1, -1, -1);
        ijk[c][0] = ids.i;
        ijk[c][1] = ids.j;
        ijk[c][2] = ids.k;
        p[c] = position(v[c]);
    }
    return CVertexPickSource::makeObject(m_nDrawableId, m_nGroup, corners, p, ijk, flag, store);
}
