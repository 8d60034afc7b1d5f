/*
 * Feeds a drawable's vertices to the item source as plain doubles and builds item objects on
 * demand. The constructor settles positions and hole flags and gives the base pointers into this
 * object's own arrays. makeItem later turns vertex numbers back into ids and positions, and
 * makeObject chooses the class by corner count.
 */
#include "view/CVertexPickSource.h"

#include "core/CGLNode.h"
#include "view/CGLLine.h"
#include "view/CGLPoint.h"
#include "view/CGLTriangle.h"

#include <algorithm>
#include <cstddef>
#include <new>

// Lets the untransformed points pass as one packed array: vertex 2 occupies doubles 6 to 8, as in
// the placed copy.
static_assert(sizeof(DVector3D) == 3 * sizeof(double) && offsetof(DVector3D, y) == sizeof(double) &&
                  offsetof(DVector3D, z) == 2 * sizeof(double),
              "positions are read as three doubles a point");

CVertexPickSource::CVertexPickSource(qint64 drawableId, int group, const QVector<DVector3D>& points, int count,
                                     const QVector<char>& flags, const CTransform& transform,
                                     std::function<IVector3D(int)> ids)
    : m_nDrawableId(drawableId), m_nGroup(group), m_Points(points), m_Flags(flags), m_Ids(std::move(ids))
{
    const int n = qBound(0, count, m_Points.size());
    const double* positions = n > 0 ? &m_Points.constData()->x : nullptr;
    // An identity transform needs no copy; the base then gets a pointer into m_Points.
    if (n > 0 && !transform.m_Matrix.isIdentity()) {
        m_Placed.reset(new double[size_t(n) * 3]);
        for (int v = 0; v < n; ++v) {
            double* p = &m_Placed[size_t(v) * 3];
            const DVector3D& point = m_Points.at(v);
            p[0] = point.x;
            p[1] = point.y;
            p[2] = point.z;
            transform.m_Matrix.Map(p);
        }
        positions = m_Placed.get();
    }
    // A flag list shorter than the vertices flags none of those past its end.
    if (!m_Flags.isEmpty() && m_Flags.size() < n)
        m_Flags.resize(n);
    // Checked after the resize, which can move the data whose address goes to the base; with no
    // flag set the base gets null.
    const bool anyFlag = std::any_of(m_Flags.constBegin(), m_Flags.constEnd(), [](char f) { return f != 0; });
    setVertices(positions, quint32(n), anyFlag ? m_Flags.constData() : nullptr);
}

CGLItem* CVertexPickSource::makeItem(quint32 kind, const quint32* v, bool flag, CGLItemStore& store) const
{
    const int corners = kind == 1 ? 1 : kind == 2 ? 2 : 3;
    // Corners past the item's count keep zero ids and null positions; makeObject does not read
    // them.
    qint64 ijk[3][3] = {};
    const double* p[3] = {};
    for (int c = 0; c < corners; ++c) {
        const IVector3D ids = m_Ids(int(v[c]));
        ijk[c][0] = ids.i;
        ijk[c][1] = ids.j;
        ijk[c][2] = ids.k;
        p[c] = position(v[c]);
    }
    return makeObject(m_nDrawableId, m_nGroup, corners, p, ijk, flag, store);
}

CGLItem* CVertexPickSource::makeObject(qint64 drawableId, int group, int corners, const double* const* positions,
                                       const qint64 (*ids)[3], bool flag, CGLItemStore& store)
{
    if (corners == 1) {
        auto* point = new (store.allocate(sizeof(CGLPoint), alignof(CGLPoint)))
            CGLPoint(drawableId, positions[0], ids[0], 999999.0, flag);
        // Only points get the group; the segment and triangle branches leave it unused.
        point->m_nGroup = group;
        return point;
    }
    if (corners == 2)
        return new (store.allocate(sizeof(CGLLine), alignof(CGLLine)))
            CGLLine(drawableId, positions[0], ids[0], positions[1], ids[1], flag);
    const double* p[3] = {positions[0], positions[1], positions[2]};
    const qint64* ijks[3] = {ids[0], ids[1], ids[2]};
    return new (store.allocate(sizeof(CGLTriangle), alignof(CGLTriangle))) CGLTriangle(drawableId, p, ijks, flag);
}
