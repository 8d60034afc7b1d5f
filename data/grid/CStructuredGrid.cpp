/*
 * Numbers the points, edges, faces and cells of a block and finds neighbours by arithmetic on (i,
 * j, k) positions. updateTopology fills the tables the other methods read, so it has to run after
 * a change of dimension. A query turns a number into a row and position with locate, shifts the
 * position along the axes and turns it back with number. The convert methods return that result
 * untested; the list methods keep the candidates that pass inside and write them to the caller's
 * buffer.
 */
#include "data/grid/CStructuredGrid.h"

namespace
{
int across1(int d)
{
    // With across2 this gives the axes normal to d in cyclic order: 1 and 2 for d = 0, 2 and 0 for
    // d = 1, 0 and 1 for d = 2. The order of the lists rests on it.
    return (d + 1) % 3;
}

int across2(int d)
{
    return (d + 2) % 3;
}
} // namespace

CStructuredGrid::CStructuredGrid()
{
    // The tables have no initial values of their own, so they are filled before a count can be
    // asked.
    updateTopology();
}

void CStructuredGrid::setData(const QString& fileName, qint64 fileIndex, const IVector3D& dimension,
                              const IVector3D& ijkOffset, bool structured)
{
    CGrid::setData(fileName, fileIndex, dimension, ijkOffset, structured);
    // Has to follow the base call, because updateTopology reads the dimension back through the
    // getters.
    updateTopology();
}

void CStructuredGrid::setDimension(const IVector3D& dimension)
{
    CGrid::setDimension(dimension);
    updateTopology();
}

void CStructuredGrid::updateTopology()
{
    const IVector3D p = getDimension();
    const IVector3D c = getCellDimension();
    const qint64 points[3] = {p.i, p.j, p.k};
    const qint64 cells[3] = {c.i, c.j, c.k};
    for (int a = 0; a < 3; ++a) {
        m_Dim[KindPoint][a] = points[a];
        m_Dim[KindCell][a] = cells[a];
        for (int d = 0; d < 3; ++d) {
            // Edges of direction d take the cell count along d, faces the point count.
            m_Dim[KindEdge + d][a] = a == d ? cells[a] : points[a];
            m_Dim[KindFace + d][a] = a == d ? points[a] : cells[a];
        }
    }
    for (int row = 0; row < 8; ++row)
        m_Size[row] = m_Dim[row][0] * m_Dim[row][1] * m_Dim[row][2];
    m_Base[KindPoint] = 0;
    m_Base[KindCell] = 0;
    // Edges and faces are separate number ranges that both start at 0, with the directions laid
    // end to end: in the example the J edges start at 40 and the K edges at 40 + 45 = 85.
    m_Base[KindEdge] = 0;
    m_Base[KindEdge + 1] = m_Size[KindEdge];
    m_Base[KindEdge + 2] = m_Size[KindEdge] + m_Size[KindEdge + 1];
    m_Base[KindFace] = 0;
    m_Base[KindFace + 1] = m_Size[KindFace];
    m_Base[KindFace + 2] = m_Size[KindFace] + m_Size[KindFace + 1];
}

bool CStructuredGrid::is2D() const
{
    return m_Dim[KindPoint][0] == 1 || m_Dim[KindPoint][1] == 1 || m_Dim[KindPoint][2] == 1;
}

qint64 CStructuredGrid::getPointCount() const
{
    return m_Size[KindPoint];
}

qint64 CStructuredGrid::getEdgeCount() const
{
    return m_Size[KindEdge] + m_Size[KindEdge + 1] + m_Size[KindEdge + 2];
}

qint64 CStructuredGrid::getFaceCount() const
{
    return m_Size[KindFace] + m_Size[KindFace + 1] + m_Size[KindFace + 2];
}

qint64 CStructuredGrid::getCellCount() const
{
    return m_Size[KindCell];
}

qint64 CStructuredGrid::number(int row, const SPosition& p) const
{
    const qint64* d = m_Dim[row];
    // In the example the J edge at (1, 2, 1), in a row of 3 x 3 x 5, gets 40 + 1 + 3 * (2 + 3 * 1)
    // = 56.
    return m_Base[row] + p.q[0] + d[0] * (p.q[1] + d[1] * p.q[2]);
}

bool CStructuredGrid::inside(int row, const SPosition& p) const
{
    for (int a = 0; a < 3; ++a) {
        if (p.q[a] < 0 || p.q[a] >= m_Dim[row][a])
            return false;
    }
    return true;
}

CStructuredGrid::SPosition CStructuredGrid::position(int row, qint64 local) const
{
    // Undoes number once the base is taken off: local 16 in 3 x 3 x 5 gives 16 % 3 = 1, 5 % 3 = 2
    // and 16 / 9 = 1. Needs 0 <= local < m_Size[row], which also rules out zero divisors.
    const qint64* d = m_Dim[row];
    SPosition p;
    p.q[0] = local % d[0];
    p.q[1] = (local / d[0]) % d[1];
    p.q[2] = local / (d[0] * d[1]);
    return p;
}

bool CStructuredGrid::locate(int kind, qint64 n, int* row, SPosition* p) const
{
    // Tested first, because the direction methods compare only with upper bounds and would give 0
    // for a negative number.
    if (n < 0)
        return false;
    if (kind == KindPoint || kind == KindCell) {
        if (n >= m_Size[kind])
            return false;
        *row = kind;
    } else {
        // The direction selects the row and its base: edge 56 lies between 40 and 85, so it is a J
        // edge with local number 16.
        const qint64 d = kind == KindEdge ? getEdgeDirection(n) : getFaceDirection(n);
        if (d < 0)
            return false;
        *row = kind + int(d);
    }
    *p = position(*row, n - m_Base[*row]);
    return true;
}

qint64 CStructuredGrid::writeList(qint64*& buffer, qint64& capacity, qint64 max, const qint64* candidates, int count)
{
    // The buffer must come from new[] or be null, since it is freed here and its old entries are
    // lost. Room is made for the maximum and not for the entries found, so later calls for the
    // same list can reuse it.
    if (capacity < max) {
        delete[] buffer;
        buffer = new qint64[size_t(max)];
        capacity = max;
    }
    qint64 written = 0;
    for (int c = 0; c < count; ++c) {
        // Negative candidates mark positions outside the block. The others close up, so near the
        // boundary an entry's index no longer tells which neighbour it is.
        if (candidates[c] >= 0)
            buffer[written++] = candidates[c];
    }
    return written;
}

namespace
{
// The position moved by the given steps along I, J and K.
template <typename P> P moved(P p, qint64 di, qint64 dj, qint64 dk)
{
    // p is a copy, so the caller's position stays as it was. Its type is a template parameter
    // because SPosition is private to the class.
    p.q[0] += di;
    p.q[1] += dj;
    p.q[2] += dk;
    return p;
}

// The position moved by one step along direction d (times by).
template <typename P> P step(P p, int d, qint64 by = 1)
{
    p.q[d] += by;
    return p;
}
} // namespace

qint64 CStructuredGrid::getEdgeDirection(qint64 edge) const
{
    if (edge < m_Size[KindEdge])
        return 0;
    if (edge < m_Size[KindEdge] + m_Size[KindEdge + 1])
        return 1;
    if (edge < getEdgeCount())
        return 2;
    return -1;
}

qint64 CStructuredGrid::getFaceDirection(qint64 face) const
{
    if (face < m_Size[KindFace])
        return 0;
    if (face < m_Size[KindFace] + m_Size[KindFace + 1])
        return 1;
    if (face < getFaceCount())
        return 2;
    return -1;
}

// Conversions: the formula of the derived position, without a range test on it.

template <typename Derive> qint64 CStructuredGrid::convert(int kind, qint64 n, qint64 direction, Derive derive) const
{
    int row;
    SPosition p;
    if (direction < 0 || direction > 2 || !locate(kind, n, &row, &p))
        return -1;
    return derive(row, p);
}

qint64 CStructuredGrid::convertCellToPoint(qint64 cell) const
{
    return convert(KindCell, cell, 0, [this](int, const SPosition& p) { return number(KindPoint, p); });
}

qint64 CStructuredGrid::convertCellToEdge(qint64 cell, qint64 direction) const
{
    return convert(KindCell, cell, direction,
                   [&](int, const SPosition& p) { return number(KindEdge + int(direction), p); });
}

qint64 CStructuredGrid::convertCellToFace(qint64 cell, qint64 direction) const
{
    return convert(KindCell, cell, direction,
                   [&](int, const SPosition& p) { return number(KindFace + int(direction), p); });
}

qint64 CStructuredGrid::convertFaceToPoint(qint64 face) const
{
    return convert(KindFace, face, 0, [this](int, const SPosition& p) { return number(KindPoint, p); });
}

qint64 CStructuredGrid::convertFaceToEdge(qint64 face, qint64 direction) const
{
    return convert(KindFace, face, direction, [&](int row, const SPosition& p) {
        const int d = row - KindFace;
        // An edge in the face's plane shares the face's position; one along the normal is taken a
        // step back, so that it ends at the face's first corner.
        return number(KindEdge + int(direction), direction == d ? step(p, d, -1) : p);
    });
}

qint64 CStructuredGrid::convertFaceToCell(qint64 face) const
{
    return convert(KindFace, face, 0,
                   [this](int row, const SPosition& p) { return number(KindCell, step(p, row - KindFace, -1)); });
}

qint64 CStructuredGrid::convertEdgeToPoint(qint64 edge) const
{
    return convert(KindEdge, edge, 0, [this](int, const SPosition& p) { return number(KindPoint, p); });
}

qint64 CStructuredGrid::convertEdgeToFace(qint64 edge, qint64 direction) const
{
    return convert(KindEdge, edge, direction, [&](int row, SPosition p) {
        const int e = int(direction);
        for (int t : {across1(e), across2(e)}) {
            if (t != row - KindEdge)
                p = step(p, t, -1);
        }
        return number(KindFace + e, p);
    });
}

qint64 CStructuredGrid::convertEdgeToCell(qint64 edge) const
{
    return convert(KindEdge, edge, 0, [this](int row, const SPosition& p) {
        const int d = row - KindEdge;
        return number(KindCell, step(step(p, across1(d), -1), across2(d), -1));
    });
}

qint64 CStructuredGrid::convertPointToEdge(qint64 point, qint64 direction) const
{
    return convert(KindPoint, point, direction, [&](int, const SPosition& p) {
        return number(KindEdge + int(direction), step(p, int(direction), -1));
    });
}

qint64 CStructuredGrid::convertPointToFace(qint64 point, qint64 direction) const
{
    return convert(KindPoint, point, direction, [&](int, const SPosition& p) {
        const int e = int(direction);
        return number(KindFace + e, step(step(p, across1(e), -1), across2(e), -1));
    });
}

qint64 CStructuredGrid::convertPointToCell(qint64 point) const
{
    return convert(KindPoint, point, 0,
                   [this](int, const SPosition& p) { return number(KindCell, moved(p, -1, -1, -1)); });
}

// Lists: every candidate position is tested against its kind's dimensions.

namespace
{
// Corner offsets of a cell: bottom face, then top face, each in cyclic order.
const int g_CellCorners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                 {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
} // namespace

template <int N, typename Fill>
qint64 CStructuredGrid::list(int kind, qint64 n, qint64*& buffer, qint64& capacity, Fill fill) const
{
    qint64 candidates[N];
    int count = 0;
    int row;
    SPosition p;
    // A number out of range leaves count at 0, so the result is 0 entries, but writeList still
    // makes room in the buffer.
    if (locate(kind, n, &row, &p)) {
        // fill takes add by value, yet its copies share count and candidates through the
        // references held here. N must cover the candidates a fill adds.
        auto add = [&](int candidateRow, const SPosition& q) {
            candidates[count++] = inside(candidateRow, q) ? number(candidateRow, q) : -1;
        };
        fill(row, p, add);
    }
    return writeList(buffer, capacity, N, candidates, count);
}

qint64 CStructuredGrid::getCellPointList(qint64 cell, qint64*& buffer, qint64& capacity) const
{
    return list<8>(KindCell, cell, buffer, capacity, [](int, const SPosition& p, auto add) {
        for (const auto& c : g_CellCorners)
            add(KindPoint, moved(p, c[0], c[1], c[2]));
    });
}

qint64 CStructuredGrid::getCellEdgeList(qint64 cell, qint64*& buffer, qint64& capacity) const
{
    return list<12>(KindCell, cell, buffer, capacity, [](int, const SPosition& p, auto add) {
        for (int d = 0; d < 3; ++d) {
            const int a = across1(d);
            const int b = across2(d);
            for (const SPosition& q : {p, step(p, a), step(step(p, a), b), step(p, b)})
                add(KindEdge + d, q);
        }
    });
}

qint64 CStructuredGrid::getCellFaceList(qint64 cell, qint64*& buffer, qint64& capacity) const
{
    return list<6>(KindCell, cell, buffer, capacity, [](int, const SPosition& p, auto add) {
        for (int d = 0; d < 3; ++d) {
            add(KindFace + d, p);
            add(KindFace + d, step(p, d));
        }
    });
}

qint64 CStructuredGrid::getCellAdjCellList(qint64 cell, qint64*& buffer, qint64& capacity) const
{
    return list<6>(KindCell, cell, buffer, capacity, [](int, const SPosition& p, auto add) {
        // Runs in the order of getCellFaceList: candidate 2 * d lies across the lower face of axis
        // d, candidate 2 * d + 1 across the upper one.
        for (int d = 0; d < 3; ++d) {
            add(KindCell, step(p, d, -1));
            add(KindCell, step(p, d));
        }
    });
}

qint64 CStructuredGrid::getFacePointList(qint64 face, qint64*& buffer, qint64& capacity) const
{
    return list<4>(KindFace, face, buffer, capacity, [](int row, const SPosition& p, auto add) {
        const int a = across1(row - KindFace);
        const int b = across2(row - KindFace);
        for (const SPosition& q : {p, step(p, a), step(step(p, a), b), step(p, b)})
            add(KindPoint, q);
    });
}

qint64 CStructuredGrid::getFaceEdgeList(qint64 face, qint64*& buffer, qint64& capacity) const
{
    return list<4>(KindFace, face, buffer, capacity, [](int row, const SPosition& p, auto add) {
        const int a = across1(row - KindFace);
        const int b = across2(row - KindFace);
        // Opposite edges come in pairs and not in a cycle: two along a, one step along b apart,
        // then two along b.
        add(KindEdge + a, p);
        add(KindEdge + a, step(p, b));
        add(KindEdge + b, p);
        add(KindEdge + b, step(p, a));
    });
}

qint64 CStructuredGrid::getFaceAdjFaceList(qint64 face, qint64*& buffer, qint64& capacity) const
{
    return list<4>(KindFace, face, buffer, capacity, [](int row, const SPosition& p, auto add) {
        const int a = across1(row - KindFace);
        const int b = across2(row - KindFace);
        for (const SPosition& q : {step(p, a, -1), step(p, b, -1), step(p, b), step(p, a)})
            add(row, q);
    });
}

qint64 CStructuredGrid::getFaceCellList(qint64 face, qint64*& buffer, qint64& capacity) const
{
    return list<2>(KindFace, face, buffer, capacity, [](int row, const SPosition& p, auto add) {
        // A boundary face gives one entry, which may be either side: at the lower end the cell
        // below drops out, at the upper end the cell at p does.
        add(KindCell, step(p, row - KindFace, -1));
        add(KindCell, p);
    });
}

qint64 CStructuredGrid::getEdgePointList(qint64 edge, qint64*& buffer, qint64& capacity) const
{
    return list<2>(KindEdge, edge, buffer, capacity, [](int row, const SPosition& p, auto add) {
        add(KindPoint, p);
        add(KindPoint, step(p, row - KindEdge));
    });
}

qint64 CStructuredGrid::getEdgeAdjEdgeList(qint64 edge, qint64*& buffer, qint64& capacity) const
{
    return list<2>(KindEdge, edge, buffer, capacity, [](int row, const SPosition& p, auto add) {
        add(row, step(p, row - KindEdge, -1));
        add(row, step(p, row - KindEdge));
    });
}

qint64 CStructuredGrid::getEdgeFaceList(qint64 edge, qint64*& buffer, qint64& capacity) const
{
    return list<4>(KindEdge, edge, buffer, capacity, [](int row, const SPosition& p, auto add) {
        const int u = across1(row - KindEdge);
        const int v = across2(row - KindEdge);
        add(KindFace + u, step(p, v, -1));
        add(KindFace + u, p);
        add(KindFace + v, step(p, u, -1));
        add(KindFace + v, p);
    });
}

qint64 CStructuredGrid::getEdgeCellList(qint64 edge, qint64*& buffer, qint64& capacity) const
{
    return list<4>(KindEdge, edge, buffer, capacity, [](int row, const SPosition& p, auto add) {
        const int a = across1(row - KindEdge);
        const int b = across2(row - KindEdge);
        // c0 is the lowest of the four cells; the loop goes round the edge from there.
        const SPosition c0 = step(step(p, a, -1), b, -1);
        for (const SPosition& q : {c0, step(c0, a), step(step(c0, a), b), step(c0, b)})
            add(KindCell, q);
    });
}

qint64 CStructuredGrid::getPointAdjPointList(qint64 point, qint64*& buffer, qint64& capacity) const
{
    return list<6>(KindPoint, point, buffer, capacity, [](int, const SPosition& p, auto add) {
        for (int d = 0; d < 3; ++d) {
            add(KindPoint, step(p, d, -1));
            add(KindPoint, step(p, d));
        }
    });
}

qint64 CStructuredGrid::getPointEdgeList(qint64 point, qint64*& buffer, qint64& capacity) const
{
    return list<6>(KindPoint, point, buffer, capacity, [](int, const SPosition& p, auto add) {
        for (int d = 0; d < 3; ++d) {
            add(KindEdge + d, step(p, d, -1));
            add(KindEdge + d, p);
        }
    });
}

qint64 CStructuredGrid::getPointFaceList(qint64 point, qint64*& buffer, qint64& capacity) const
{
    return list<12>(KindPoint, point, buffer, capacity, [](int, const SPosition& p, auto add) {
        for (int d = 0; d < 3; ++d) {
            const int a = across1(d);
            const int b = across2(d);
            // g is the face whose last corner is the point. Inside the block each direction has 4
            // such faces, which makes the 12.
            const SPosition g = step(step(p, a, -1), b, -1);
            for (const SPosition& q : {g, step(g, a), step(step(g, a), b), step(g, b)})
                add(KindFace + d, q);
        }
    });
}

qint64 CStructuredGrid::getPointCellList(qint64 point, qint64*& buffer, qint64& capacity) const
{
    return list<8>(KindPoint, point, buffer, capacity, [](int, const SPosition& p, auto add) {
        // Starts from the cell whose highest corner is the point, so the corner offsets reach the
        // cells around it. At point (0, 0, 0) only the offset (1, 1, 1) leads back into the block,
        // to cell (0, 0, 0).
        const SPosition c0 = moved(p, -1, -1, -1);
        for (const auto& c : g_CellCorners)
            add(KindCell, moved(c0, c[0], c[1], c[2]));
    });
}
