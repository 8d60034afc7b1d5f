#pragma once

#include <QVector>

class IVector3D;

// Marching-cube case tables, generated from fifteen base configurations by
// the 48 symmetries of the cube and by complement, plus small helpers on
// corner lists and a bisection search on sorted id lists. Corner n of a cell
// lies at offset (n & 1, (n >> 1) & 1, (n >> 2) & 1); case bit n is set when
// corner n is inside. Read-only after construction, so any thread may read.
class CAlgebra
{
public:
    // Builds the tables.
    CAlgebra();
    CAlgebra(const CAlgebra&) = delete;
    CAlgebra& operator=(const CAlgebra&) = delete;

    // Rebuilds all four tables.
    void InitializeMarchingCube();

    // Mask of the corners 0 to 7 in the list.
    qint64 calcBitMask(const QVector<qint64>& corners) const;
    // Mask of the corners renumbered by their positions in the order.
    qint64 calcBitMask(const QVector<qint64>& corners, const QVector<qint64>& order) const;
    // Positions 0 to 7 of the set bits of the mask, ascending.
    QVector<qint64> calcBitIndexList(qint64 mask) const;
    // The corners 0 to 7 not in the list, ascending.
    QVector<qint64> flipBitSign(const QVector<qint64>& corners) const;
    // The eight corners in the order of the cube symmetry given by an axis
    // permutation and a flip pattern.
    QVector<qint64> calcIndexList(const IVector3D& axisOrder, const IVector3D& flips) const;
    // The values with each v replaced by order[v].
    QVector<qint64> calcVertexList(const QVector<qint64>& values, const QVector<qint64>& order) const;

    // Position of the id in the ascending list between first and last, or -1.
    static qint64 searchIdIndex(const qint64& id, const QVector<qint64>& sorted, const qint64& first,
                                const qint64& last);
    // Position of the id in the whole ascending list, or -1.
    static qint64 IdIndex(const qint64& id, const QVector<qint64>& sorted);

    // Per case: corner pairs naming the edges of the triangle vertices, six values per triangle.
    QVector<QVector<qint64>> m_TriangleEdges;
    // Per case: the base configuration (0 to 14) it was derived from.
    QVector<qint64> m_BaseCase;
    // Per case: the values of m_TriangleEdges, for inner loops.
    QVector<const qint64*> m_pTriangleEdges;
    // Per case: the number of values in m_TriangleEdges.
    QVector<qint64> m_nTriangleEdgeCount;
};

// The process-wide tables.
const CAlgebra& Algebra();
