#pragma once

#include "core/CGLItemSource.h"
#include "core/CTransform.h"
#include "core/DVector3D.h"
#include "core/IVector3D.h"

#include <QVector>

#include <functional>
#include <memory>

// The picking items of a drawable's vertex arrays, kept as numbers in its
// tree: the vertices placed by the drawable's transform, each with its hole
// flag and three ids, and runs over them as addGLItem would take the same
// vertices in the same mode. The objects it makes are those addGLItem makes:
// points with the value 999999 and the group, segments and triangles.
class CVertexPickSource : public CGLItemSource
{
public:
    // The first count points (at most their number) with the flags (an entry
    // past their end is no hole) and ids(v) for vertex v; the arrays are kept as they are now.
    CVertexPickSource(qint64 drawableId, int group, const QVector<DVector3D>& points, int count,
                      const QVector<char>& flags, const CTransform& transform,
                      std::function<IVector3D(int)> ids);

    CGLItem* makeItem(quint32 kind, const quint32* v, bool flag, CGLItemStore& store) const override;
    // The object of an item of one to three corners (a point, a segment or a triangle) at the
    // positions with their ids, made in the store as addGLItem makes it.
    static CGLItem* makeObject(qint64 drawableId, int group, int corners, const double* const* positions,
                               const qint64 (*ids)[3], bool flag, CGLItemStore& store);

private:
    qint64 m_nDrawableId;
    int m_nGroup;
    QVector<DVector3D> m_Points;
    // The placed positions when the transform moves them (null: the points as they are).
    std::unique_ptr<double[]> m_Placed;
    QVector<char> m_Flags;
    std::function<IVector3D(int)> m_Ids;
};
