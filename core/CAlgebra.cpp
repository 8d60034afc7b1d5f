/*
 * Builds the triangle lists for all 256 inside/outside patterns of a cube's corners from fifteen
 * hand-written ones. For each pattern the table build tries symmetries until the renumbered corner
 * mask equals a base mask, then carries that base's edges back through the same symmetry. The mask
 * and list helpers are the steps of this build and keep no state. The bisection search does not
 * use the tables. Algebra() shares one instance, built on first use.
 */
#include "core/CAlgebra.h"

#include "core/IVector3D.h"

namespace
{
// A base configuration: its inside corners and its triangles as corner
// pairs (edges), three edges per triangle.
struct SBaseCase
{
    QVector<qint64> inside;
    // Each pair joins an inside corner to an outside one, where the surface crosses: {0, 1, 0, 4,
    // 0, 2} is one triangle with vertices on edges 0-1, 0-4 and 0-2.
    QVector<qint64> edges;
};

const QVector<SBaseCase>& baseCases()
{
    static const QVector<SBaseCase> cases = {
        {{}, {}},
        {{0}, {0, 1, 0, 4, 0, 2}},
        {{0, 1}, {0, 4, 1, 5, 0, 2, 0, 2, 1, 5, 1, 3}},
        {{0, 3}, {0, 1, 0, 4, 0, 2, 2, 3, 3, 7, 1, 3}},
        {{0, 7}, {0, 1, 0, 4, 0, 2, 3, 7, 6, 7, 5, 7}},
        {{1, 4, 5}, {0, 1, 0, 4, 1, 3, 0, 4, 4, 6, 1, 3, 1, 3, 5, 7, 4, 6}},
        {{0, 1, 7}, {0, 4, 1, 5, 0, 2, 0, 2, 1, 5, 1, 3, 3, 7, 6, 7, 5, 7}},
        {{1, 2, 7}, {2, 3, 2, 6, 2, 0, 0, 1, 3, 1, 5, 1, 3, 7, 6, 7, 5, 7}},
        {{0, 1, 4, 5}, {0, 2, 1, 3, 5, 7, 0, 2, 4, 6, 5, 7}},
        {{0, 4, 5, 6}, {0, 1, 0, 2, 1, 5, 0, 2, 1, 5, 2, 6, 2, 6, 1, 5, 5, 7, 2, 6, 5, 7, 6, 7}},
        {{0, 2, 5, 7}, {0, 4, 0, 1, 2, 3, 0, 4, 2, 6, 2, 3, 1, 5, 4, 5, 3, 7, 6, 7, 4, 5, 3, 7}},
        {{0, 4, 5, 7}, {0, 1, 0, 2, 4, 6, 0, 1, 4, 6, 3, 7, 4, 6, 3, 7, 6, 7, 0, 1, 1, 5, 3, 7}},
        {{1, 2, 4, 5}, {2, 0, 2, 3, 2, 6, 0, 1, 0, 4, 4, 6, 0, 1, 4, 6, 1, 3, 1, 3, 4, 6, 5, 7}},
        {{0, 3, 5, 6}, {0, 1, 0, 4, 0, 2, 5, 1, 5, 4, 5, 7, 3, 1, 3, 2, 3, 7, 6, 2, 6, 4, 6, 7}},
        {{1, 4, 5, 6}, {0, 1, 0, 4, 2, 6, 0, 1, 2, 6, 5, 7, 2, 6, 5, 7, 6, 7, 0, 1, 1, 3, 5, 7}},
    };
    return cases;
}
} // namespace

CAlgebra::CAlgebra()
{
    InitializeMarchingCube();
}

void CAlgebra::InitializeMarchingCube()
{
    m_TriangleEdges.clear();
    m_BaseCase.clear();

    const QVector<SBaseCase>& bases = baseCases();
    QVector<qint64> baseMasks;
    for (const SBaseCase& base : bases)
        baseMasks.append(calcBitMask(base.inside));

    // The 48 symmetries in the order they are tried.
    const IVector3D axisOrders[6] = {IVector3D(0, 1, 2), IVector3D(0, 2, 1), IVector3D(1, 2, 0),
                                     IVector3D(1, 0, 2), IVector3D(2, 0, 1), IVector3D(2, 1, 0)};
    QVector<QVector<qint64>> symmetries;
    for (const IVector3D& axisOrder : axisOrders) {
        for (qint64 f = 0; f < 8; ++f)
            symmetries.append(calcIndexList(axisOrder, IVector3D((f >> 2) & 1, (f >> 1) & 1, f & 1)));
    }

    for (qint64 c = 0; c < 256; ++c) {
        // Case 254 has seven inside corners, flips to {0} and so gets the same list as case 1.
        QVector<qint64> corners = calcBitIndexList(c);
        // Five or more inside corners: the triangles of the complement.
        if (corners.size() > 4)
            corners = flipBitSign(corners);
        bool found = false;
        // The identity comes first, so a case whose mask is itself a base mask keeps that base's
        // own edges. The first match wins; another order of symmetries can give other triangles.
        for (const QVector<qint64>& order : symmetries) {
            // Position p in the order stands for base corner p, so the same order maps the edges
            // back. Case 2 (corner 1) first matches with x flipped, order {1, 0, 3, 2, 5, 4, 7,
            // 6}: mask 1, base 1, edges {1, 0, 1, 5, 1, 3}.
            const qint64 mask = calcBitMask(corners, order);
            const int b = baseMasks.indexOf(mask);
            if (b < 0)
                continue;
            m_BaseCase.append(b);
            m_TriangleEdges.append(calcVertexList(bases[b].edges, order));
            found = true;
            break;
        }
        // Every case matches some base; keep the tables complete regardless.
        if (!found) {
            m_BaseCase.append(0);
            m_TriangleEdges.append(QVector<qint64>());
        }
    }

    m_pTriangleEdges.clear();
    m_nTriangleEdgeCount.clear();
    // The pointers lead into the finished lists, so changing a list afterwards would leave them
    // dangling.
    for (const QVector<qint64>& edges : m_TriangleEdges) {
        m_pTriangleEdges.append(edges.constData());
        m_nTriangleEdgeCount.append(edges.size());
    }
}

qint64 CAlgebra::calcBitMask(const QVector<qint64>& corners) const
{
    qint64 mask = 0;
    for (qint64 n : corners) {
        if (n >= 0 && n <= 7)
            mask |= qint64(1) << n;
    }
    return mask;
}

qint64 CAlgebra::calcBitMask(const QVector<qint64>& corners, const QVector<qint64>& order) const
{
    qint64 mask = 0;
    for (qint64 n : corners) {
        const int p = order.indexOf(n);
        if (p >= 0 && p <= 7)
            mask |= qint64(1) << p;
    }
    return mask;
}

QVector<qint64> CAlgebra::calcBitIndexList(qint64 mask) const
{
    QVector<qint64> positions;
    for (qint64 n = 0; n < 8; ++n) {
        if (mask & (qint64(1) << n))
            positions.append(n);
    }
    return positions;
}

QVector<qint64> CAlgebra::flipBitSign(const QVector<qint64>& corners) const
{
    QVector<qint64> rest;
    for (qint64 n = 0; n < 8; ++n) {
        if (!corners.contains(n))
            rest.append(n);
    }
    return rest;
}

QVector<qint64> CAlgebra::calcIndexList(const IVector3D& axisOrder, const IVector3D& flips) const
{
    const qint64 axes[3] = {axisOrder.i, axisOrder.j, axisOrder.k};
    const qint64 flip[3] = {flips.i, flips.j, flips.k};
    QVector<qint64> list(8, 0);
    for (qint64 u = 0; u < 8; ++u) {
        const qint64 bit[3] = {u & 1, (u >> 1) & 1, (u >> 2) & 1};
        qint64 corner = 0;
        // Bit d of u, flipped if asked, becomes the bit of axis axes[d]. With axes (1, 0, 2) and
        // flips (1, 0, 0), u = 2 gives corner 2 | 1 = 3.
        for (int d = 0; d < 3; ++d) {
            if (axes[d] >= 0 && axes[d] <= 2)
                corner |= ((flip[d] ^ bit[d]) & 1) << axes[d];
        }
        list[u] = corner;
    }
    return list;
}

QVector<qint64> CAlgebra::calcVertexList(const QVector<qint64>& values, const QVector<qint64>& order) const
{
    QVector<qint64> mapped;
    mapped.reserve(values.size());
    for (qint64 v : values)
        mapped.append(v >= 0 && v < order.size() ? order[v] : v);
    return mapped;
}

// Needs an ascending list. Among duplicates it returns one, not necessarily the first: 5 in {1, 5,
// 5, 5, 9} gives 2.
qint64 CAlgebra::searchIdIndex(const qint64& id, const QVector<qint64>& sorted, const qint64& first, const qint64& last)
{
    if (first < 0 || last >= sorted.size())
        return -1;
    qint64 lo = first;
    qint64 hi = last;
    for (;;) {
        if (hi < lo)
            return -1;
        if (id < sorted[lo] || sorted[hi] < id)
            return -1;
        if (id == sorted[lo])
            return lo;
        if (id == sorted[hi])
            return hi;
        // Here sorted[lo] < id < sorted[hi], so neighbouring bounds leave no place for the id.
        // Otherwise mid lies strictly between them and the range shrinks.
        if (hi == lo + 1)
            return -1;
        const qint64 mid = (lo + hi) / 2;
        if (sorted[mid] >= id)
            hi = mid;
        else
            lo = mid;
    }
}

qint64 CAlgebra::IdIndex(const qint64& id, const QVector<qint64>& sorted)
{
    // An empty list passes last = -1, which the search answers with -1.
    return searchIdIndex(id, sorted, 0, sorted.size() - 1);
}

const CAlgebra& Algebra()
{
    static const CAlgebra algebra;
    return algebra;
}
