#pragma once

#include <QtGlobal>

class DMatrix4x4;

// Base of the pickable primitives (points, segments, triangles) that a
// drawable inserts into its picking tree; the tree owns and deletes them.
class CGLItem
{
public:
    CGLItem(qint64 ownerId, quint32 kind, bool flag) : m_nOwnerId(ownerId), m_nKind(kind), m_bFlag(flag) {}
    virtual ~CGLItem() = default;

    // Side of the item relative to the plane coordinate[axis] = value:
    // negative wholly below, positive wholly above, 0 touching or crossing.
    virtual double splitSide(const qint64& axis, const double& value) const = 0;
    // Whether the item, mapped by the view matrix, touches the circle (centre, squared radius).
    virtual bool isInCircle(const DMatrix4x4& m, const double* centre, const double& radius2) const = 0;
    // Whether the item, mapped by the view matrix, meets the rectangle lo-hi.
    virtual bool isInRect(const DMatrix4x4& m, const double* lo, const double* hi) const = 0;
    // The positions of the item's corners (1 point, 2 segment, 3 triangle) into p; 0 when it gives none.
    virtual int cornerPositions(const double** p) const
    {
        Q_UNUSED(p);
        return 0;
    }

    // Id of the drawable that owns the item.
    qint64 m_nOwnerId = -1;
    // Kind bit: 1 point, 2 segment, 4 triangle.
    quint32 m_nKind = 0;
    // Flagged (hidden) items count only when a query asks for them.
    bool m_bFlag = false;
    // Made in a tree's item store (CGLNode::makeItem) rather than on the heap.
    bool m_bStored = false;
};
