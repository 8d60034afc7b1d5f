// Plane cuts of structured IJK boxes and the ordering of cut points into
// convex polygons (CGrid).

#include "data/grid/CGrid.h"
#include "data/grid/GridGeometry.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(sizeof(DVector3D) == 3 * sizeof(double), "point data is read as three doubles a point");

namespace
{
// The output lists of one cut with their data pointers, counts and capacities.
struct SCutOutput
{
    QVector<DVector3D>& points;
    QVector<IVector3D>& ijkA;
    QVector<IVector3D>& ijkB;
    QVector<double>& factors;
    QVector<IVector3D>& triangles;
    QVector<QVector<qint64>>& polygons;
    QVector<qint64>& edgeList;
    qint64& capacity;
    qint64& count;
    qint64& edgeCapacity;
    qint64& edgeCount;
    DVector3D*& pointData;
    IVector3D*& ijkAData;
    IVector3D*& ijkBData;
    double*& factorData;
    qint64*& edgeData;

    void addPoint(const DVector3D& p, const IVector3D& a, const IVector3D& b, double w)
    {
        if (count >= capacity) {
            capacity = count == 0 ? 10 : 2 * count;
            points.resize(int(capacity));
            ijkA.resize(int(capacity));
            ijkB.resize(int(capacity));
            factors.resize(int(capacity));
            pointData = points.data();
            ijkAData = ijkA.data();
            ijkBData = ijkB.data();
            factorData = factors.data();
        }
        pointData[count] = p;
        ijkAData[count] = a;
        ijkBData[count] = b;
        factorData[count] = w;
        ++count;
    }

    void addEdge(qint64 index)
    {
        if (edgeCount >= edgeCapacity) {
            edgeCapacity = edgeCount == 0 ? 10 : 2 * edgeCount;
            edgeList.resize(int(edgeCapacity));
            edgeData = edgeList.data();
        }
        edgeData[edgeCount++] = index;
    }
};

double planeValue(const double* plane, const DVector3D& p)
{
    return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
}

// Points read through the grid's lookups: by IJK for the box tests and by
// linear index for the cells, as any grid answers them.
struct SLookupPoints
{
    // Lookups may load or report: they are asked exactly as the algorithm lists them.
    static constexpr bool direct = false;
    const CGrid& grid;
    DVector3D atIJK(qint64 i, qint64 j, qint64 k, qint64) const { return grid.getP(i, j, k); }
    DVector3D atIndex(qint64 n) const { return grid.getP(n); }
    unsigned char kinds(const double*, qint64, qint64) const { return 0; }
};

// Points read straight from held arrays in element type T; the caller made
// sure every point of the box lies in them.
template <typename T> struct SArrayPoints
{
    static constexpr bool direct = true;
    const T* x;
    const T* y;
    const T* z;
    DVector3D atIJK(qint64, qint64, qint64, qint64 n) const { return atIndex(n); }
    DVector3D atIndex(qint64 n) const { return DVector3D(double(x[n]), double(y[n]), double(z[n])); }
    // The kinds of plane values of the count points from first on: Above
    // (1), Below (2), OnPlane (4), NotANumber (8), or-ed.
    unsigned char kinds(const double* plane, qint64 first, qint64 count) const
    {
        qint64 m = 0;
        unsigned kinds = 0;
#if defined(__SSE2__)
        if constexpr (std::is_same<T, double>::value) {
            // Two points at a time, with the same operations in the same order.
            const __m128d a = _mm_set1_pd(plane[0]), b = _mm_set1_pd(plane[1]);
            const __m128d c = _mm_set1_pd(plane[2]), d = _mm_set1_pd(plane[3]);
            const __m128d zero = _mm_setzero_pd();
            __m128d above = zero, below = zero, on = zero, nan = zero;
            for (; m + 1 < count; m += 2) {
                const qint64 n = first + m;
                const __m128d f = _mm_add_pd(
                    _mm_add_pd(_mm_add_pd(_mm_mul_pd(a, _mm_loadu_pd(x + n)), _mm_mul_pd(b, _mm_loadu_pd(y + n))),
                               _mm_mul_pd(c, _mm_loadu_pd(z + n))),
                    d);
                above = _mm_or_pd(above, _mm_cmpgt_pd(f, zero));
                below = _mm_or_pd(below, _mm_cmplt_pd(f, zero));
                on = _mm_or_pd(on, _mm_cmpeq_pd(f, zero));
                nan = _mm_or_pd(nan, _mm_cmpunord_pd(f, f));
            }
            kinds = unsigned(_mm_movemask_pd(above) != 0) | unsigned(_mm_movemask_pd(below) != 0) << 1 |
                    unsigned(_mm_movemask_pd(on) != 0) << 2 | unsigned(_mm_movemask_pd(nan) != 0) << 3;
        }
#endif
        for (; m < count; ++m) {
            const double f = planeValue(plane, atIndex(first + m));
            kinds |= unsigned(f > 0.0) | unsigned(f < 0.0) << 1 | unsigned(f == 0.0) << 2 | unsigned(f != f) << 3;
        }
        return (unsigned char)kinds;
    }
};

// The cut of one plane through one grid, reading the points from Points.
template <typename Points> class CCutter
{
public:
    CCutter(const CGrid& grid, const Points& points, const double* plane, SCutOutput& out, const qint64* reference)
        : m_Grid(grid), m_Points(points), m_pPlane(plane), m_Out(out), m_pReference(reference),
          m_Dimension(grid.getDimension()), m_Offset(grid.getIJKOffset())
    {
    }

    // Cuts the box [lo, hi] and the boxes it splits into; gives the points added.
    qint64 cut(const qint64* lo, const qint64* hi)
    {
        if (Points::direct)
            classifyTiles(lo, hi);
        return box(lo, hi);
    }

private:
    // Tiles of this many points a side, from the low corner of the cut, keep
    // which kinds of plane values their points have.
    static constexpr int s_nTileShift = 2;
    enum : unsigned char { Above = 1, Below = 2, OnPlane = 4, NotANumber = 8 };

    qint64 box(const qint64* lo, const qint64* hi)
    {
        if (lo[0] == hi[0] && lo[1] == hi[1] && lo[2] == hi[2])
            return 0;
        const qint64 extent[3] = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
        if (extent[0] == 1 || extent[1] == 1 || extent[2] == 1)
            return leaf(lo, hi);
        if (!boxIsCut(lo, hi))
            return 0;
        int d = 0;
        if (extent[2] > extent[0] && extent[2] > extent[1])
            d = 2;
        else if (extent[1] > extent[0])
            d = 1;
        const qint64 mid = (lo[d] + hi[d]) / 2;
        qint64 lowHi[3] = {hi[0], hi[1], hi[2]};
        lowHi[d] = mid;
        qint64 highLo[3] = {lo[0], lo[1], lo[2]};
        highLo[d] = mid;
        const qint64 first = box(lo, lowHi);
        return first + box(highLo, hi);
    }

    // One pass over the points of the cut: the kinds of values of each tile.
    void classifyTiles(const qint64* lo, const qint64* hi)
    {
        for (int d = 0; d < 3; ++d) {
            m_TileOrigin[d] = lo[d];
            m_TileCount[d] = ((hi[d] - lo[d]) >> s_nTileShift) + 1;
        }
        m_Tiles.assign(size_t(m_TileCount[0] * m_TileCount[1] * m_TileCount[2]), 0);
        const qint64 tile = qint64(1) << s_nTileShift;
        for (qint64 k = lo[2]; k <= hi[2]; ++k) {
            for (qint64 j = lo[1]; j <= hi[1]; ++j) {
                unsigned char* row = m_Tiles.data() + tileIndex(lo[0], j, k);
                const qint64 first = index(lo[0], j, k);
                for (qint64 i = lo[0]; i <= hi[0]; i += tile)
                    row[(i - lo[0]) >> s_nTileShift] |=
                        m_Points.kinds(m_pPlane, first + (i - lo[0]), std::min(tile, hi[0] - i + 1));
            }
        }
    }
    qint64 tileIndex(qint64 i, qint64 j, qint64 k) const
    {
        return ((i - m_TileOrigin[0]) >> s_nTileShift) +
               m_TileCount[0] * (((j - m_TileOrigin[1]) >> s_nTileShift) +
                                 m_TileCount[1] * ((k - m_TileOrigin[2]) >> s_nTileShift));
    }

    qint64 index(qint64 i, qint64 j, qint64 k) const
    {
        return (i - m_Offset.i) + m_Dimension.i * ((j - m_Offset.j) + m_Dimension.j * (k - m_Offset.k));
    }
    double valueAt(qint64 i, qint64 j, qint64 k) const
    {
        return planeValue(m_pPlane, m_Points.atIJK(i, j, k, index(i, j, k)));
    }

    // Whether the plane reaches the points of the box's six faces: some value
    // is 0, or some are above and some below. Which face points show it does
    // not matter, so held arrays try the corners first and scan the faces
    // nearest to their storage order.
    bool boxIsCut(const qint64* lo, const qint64* hi) const
    {
        bool positive = false;
        bool negative = false;
        auto cuts = [&](double f) {
            positive = positive || f > 0.0;
            negative = negative || f < 0.0;
            return f == 0.0 || (positive && negative);
        };
        for (int c = 0; Points::direct && c < 8; ++c) {
            if (cuts(valueAt(c & 1 ? hi[0] : lo[0], c & 2 ? hi[1] : lo[1], c & 4 ? hi[2] : lo[2])))
                return true;
        }
        if (Points::direct)
            return facesAreCut(lo, hi, positive, negative);
        for (int face = 0; face < 6; ++face) {
            const int d = face / 2;
            const int a = (d + 1) % 3;
            const int b = (d + 2) % 3;
            const int inner = b;
            const int outer = a;
            qint64 ijk[3];
            ijk[d] = face % 2 == 0 ? lo[d] : hi[d];
            for (ijk[outer] = lo[outer]; ijk[outer] <= hi[outer]; ++ijk[outer]) {
                for (ijk[inner] = lo[inner]; ijk[inner] <= hi[inner]; ++ijk[inner]) {
                    if (cuts(valueAt(ijk[0], ijk[1], ijk[2])))
                        return true;
                }
            }
        }
        return false;
    }

    // The face test over the tiles: a tile whose points are all above (or all
    // below) says so for its face points; the points of other tiles are
    // tried one by one.
    bool facesAreCut(const qint64* lo, const qint64* hi, bool positive, bool negative) const
    {
        auto cuts = [&](double f) {
            positive = positive || f > 0.0;
            negative = negative || f < 0.0;
            return f == 0.0 || (positive && negative);
        };
        const qint64 tile = qint64(1) << s_nTileShift;
        for (int face = 0; face < 6; ++face) {
            const int d = face / 2;
            const int a = std::min((d + 1) % 3, (d + 2) % 3);
            const int b = std::max((d + 1) % 3, (d + 2) % 3);
            qint64 ijk[3];
            ijk[d] = face % 2 == 0 ? lo[d] : hi[d];
            // Tile by tile over the face: [a0, a1] x [b0, b1] within one tile.
            for (qint64 b0 = lo[b]; b0 <= hi[b];) {
                const qint64 b1 = std::min(hi[b], b0 - ((b0 - m_TileOrigin[b]) & (tile - 1)) + tile - 1);
                for (qint64 a0 = lo[a]; a0 <= hi[a];) {
                    const qint64 a1 = std::min(hi[a], a0 - ((a0 - m_TileOrigin[a]) & (tile - 1)) + tile - 1);
                    ijk[a] = a0;
                    ijk[b] = b0;
                    const unsigned char kinds = m_Tiles[size_t(tileIndex(ijk[0], ijk[1], ijk[2]))];
                    if (kinds == Above || kinds == Below) {
                        if (cuts(kinds == Above ? 1.0 : -1.0))
                            return true;
                    } else {
                        for (ijk[b] = b0; ijk[b] <= b1; ++ijk[b]) {
                            for (ijk[a] = a0; ijk[a] <= a1; ++ijk[a]) {
                                if (cuts(valueAt(ijk[0], ijk[1], ijk[2])))
                                    return true;
                            }
                        }
                    }
                    a0 = a1 + 1;
                }
                b0 = b1 + 1;
            }
        }
        return false;
    }

    // Cuts a box one cell thick in some direction, cell by cell.
    qint64 leaf(const qint64* lo, const qint64* hi)
    {
        const qint64 added = m_Out.count;
        qint64 end[3];
        qint64 thick[3];
        qint64 points[3];
        for (int d = 0; d < 3; ++d) {
            end[d] = std::max(lo[d], hi[d] - 1);
            thick[d] = lo[d] < hi[d] ? 1 : 0;
            points[d] = hi[d] - lo[d] + 1;
        }
        // Linear offsets of the eight corners (i offset outermost, k innermost)
        // in the grid and, for held arrays, in the box's own values.
        const IVector3D dim = m_Dimension;
        qint64 gridOffset[8];
        qint64 boxOffset[8];
        for (int c = 0; c < 8; ++c) {
            const qint64 oi = (c >> 2) * thick[0], oj = ((c >> 1) & 1) * thick[1], ok = (c & 1) * thick[2];
            gridOffset[c] = oi + dim.i * (oj + dim.j * ok);
            boxOffset[c] = oi + points[0] * (oj + points[1] * ok);
        }
        // Held arrays: the plane values of the box's points once, each shared by its cells.
        constexpr qint64 s_nLocal = 512;
        double values[Points::direct ? s_nLocal : 1];
        const bool shared = Points::direct && points[0] * points[1] * points[2] <= s_nLocal;
        if (shared) {
            double* v = values;
            for (qint64 k = lo[2]; k <= hi[2]; ++k) {
                for (qint64 j = lo[1]; j <= hi[1]; ++j) {
                    const qint64 row = index(lo[0], j, k);
                    for (qint64 i = 0; i < points[0]; ++i)
                        *v++ = planeValue(m_pPlane, m_Points.atIndex(row + i));
                }
            }
        }
        qint64 cell[3];
        for (cell[0] = lo[0]; cell[0] <= end[0]; ++cell[0]) {
            for (cell[1] = lo[1]; cell[1] <= end[1]; ++cell[1]) {
                for (cell[2] = lo[2]; cell[2] <= end[2]; ++cell[2]) {
                    const qint64 base = index(cell[0], cell[1], cell[2]);
                    double f[8];
                    if (shared) {
                        const double* v = values + (cell[0] - lo[0]) +
                                          points[0] * ((cell[1] - lo[1]) + points[1] * (cell[2] - lo[2]));
                        for (int c = 0; c < 8; ++c)
                            f[c] = v[boxOffset[c]];
                    } else {
                        for (int c = 0; c < 8; ++c)
                            f[c] = planeValue(m_pPlane, m_Points.atIndex(base + gridOffset[c]));
                    }
                    bool anyBelow = false;
                    bool anyAbove = false;
                    bool anyZero = false;
                    for (const double v : f) {
                        anyBelow = anyBelow || v <= 0.0;
                        anyAbove = anyAbove || v >= 0.0;
                        anyZero = anyZero || v == 0.0;
                    }
                    // Most cells lie wholly on one side and add nothing.
                    if (!anyBelow || !anyAbove)
                        continue;
                    DVector3D p[8];
                    for (int c = 0; c < 8; ++c)
                        p[c] = m_Points.atIndex(base + gridOffset[c]);
                    cutCell(cell, thick, p, f, anyZero);
                }
            }
        }
        return m_Out.count - added;
    }

    // Adds the points, polygon and triangles of a cell the plane reaches.
    void cutCell(const qint64* cell, const qint64* thick, const DVector3D (&p)[8], const double (&f)[8], bool anyZero)
    {
        const qint64 start = m_Out.count;
        if (anyZero)
            addPlaneCorners(cell, thick, p, f, start);
        addEdgePoints(cell, thick, p, f);
        const qint64 n = m_Out.count - start;
        if (n == 3) {
            m_Out.triangles.append(IVector3D(start, start + 1, start + 2));
            m_Out.polygons.append({start, start + 1, start + 2});
        } else if (n > 3) {
            const double planeNormal[3] = {m_pPlane[0], m_pPlane[1], m_pPlane[2]};
            m_Grid.triangulatePoints(reinterpret_cast<double*>(m_Out.pointData), start, n, planeNormal,
                                     m_Out.triangles, m_Out.polygons);
        }
    }

    // IJK of corner c of a cell.
    static IVector3D corner(const qint64* cell, const qint64* thick, int c)
    {
        return IVector3D(cell[0] + (c >> 2) * thick[0], cell[1] + ((c >> 1) & 1) * thick[1],
                         cell[2] + (c & 1) * thick[2]);
    }

    // The corners with value exactly 0, each once per cell, in corner order.
    void addPlaneCorners(const qint64* cell, const qint64* thick, const DVector3D (&p)[8], const double (&f)[8],
                         qint64 start)
    {
        for (int c = 0; c < 8; ++c) {
            if (f[c] != 0.0)
                continue;
            bool seen = false;
            for (qint64 n = start; n < m_Out.count && !seen; ++n)
                seen = m_Out.pointData[n] == p[c];
            if (seen)
                continue;
            const IVector3D ijk = corner(cell, thick, c);
            m_Out.addPoint(p[c], ijk, ijk, 1.0);
        }
    }

    // Edges along I, then J, then K; each from its offset-0 end to its
    // offset-1 end, with (u, v) its offsets in the two other directions a, b.
    void addEdgePoints(const qint64* cell, const qint64* thick, const DVector3D (&p)[8], const double (&f)[8])
    {
        struct SEdge
        {
            int from, to, a, b, u, v;
        };
        static constexpr SEdge s_Edges[12] = {
            {0, 4, 1, 2, 0, 0}, {1, 5, 1, 2, 0, 1}, {2, 6, 1, 2, 1, 0}, {3, 7, 1, 2, 1, 1},
            {0, 2, 0, 2, 0, 0}, {1, 3, 0, 2, 0, 1}, {4, 6, 0, 2, 1, 0}, {5, 7, 0, 2, 1, 1},
            {0, 1, 0, 1, 0, 0}, {2, 3, 0, 1, 0, 1}, {4, 5, 0, 1, 1, 0}, {6, 7, 0, 1, 1, 1},
        };
        for (const SEdge& e : s_Edges) {
            const double f1 = f[e.from];
            const double f2 = f[e.to];
            if (f1 == 0.0 || f2 == 0.0 || (f1 > 0.0) == (f2 > 0.0))
                continue;
            const double w = m_Grid.getFactorForLinearInterpolationIntersectZeroValue(f1, f2);
            m_Out.addPoint(p[e.from] * w + p[e.to] * (1.0 - w), corner(cell, thick, e.from),
                           corner(cell, thick, e.to), w);
            if ((e.u == 1 || cell[e.a] == m_pReference[e.a]) && (e.v == 1 || cell[e.b] == m_pReference[e.b]))
                m_Out.addEdge(m_Out.count - 1);
        }
    }

    const CGrid& m_Grid;
    Points m_Points;
    const double* m_pPlane;
    SCutOutput& m_Out;
    const qint64* m_pReference;
    IVector3D m_Dimension;
    IVector3D m_Offset;
    qint64 m_TileOrigin[3] = {0, 0, 0};
    qint64 m_TileCount[3] = {0, 0, 0};
    std::vector<unsigned char> m_Tiles;
};

// Whether every point of the box lies in held arrays of count points.
bool boxInArrays(const CGrid& grid, const qint64* lo, const qint64* hi, qint64 count)
{
    return boxInHeldArrays(grid.getDimension(), grid.getIJKOffset(), lo, hi, count);
}
} // namespace

qint64 CGrid::calculatePlaneIntersection(const double* plane, QVector<DVector3D>& points, QVector<IVector3D>& ijkA,
                                         QVector<IVector3D>& ijkB, QVector<double>& factors,
                                         QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                                         QVector<qint64>& edgeList, const qint64* referenceIJK, const qint64* ijkMin,
                                         const qint64* ijkMax, qint64& capacity, qint64& count, qint64& edgeCapacity,
                                         qint64& edgeCount, DVector3D*& pointData, IVector3D*& ijkAData,
                                         IVector3D*& ijkBData, double*& factorData, qint64*& edgeData)
{
    SCutOutput out{points, ijkA,         ijkB,      factors,   triangles, polygons, edgeList,   capacity,
                   count,  edgeCapacity, edgeCount, pointData, ijkAData,  ijkBData, factorData, edgeData};
    // Held arrays are read straight; any other grid, or a box reaching
    // outside the arrays, through the lookups.
    const SCoordinateArrays arrays = coordinateArrays();
    if (arrays.doubles[0] && boxInArrays(*this, ijkMin, ijkMax, arrays.count)) {
        const SArrayPoints<double> source{arrays.doubles[0], arrays.doubles[1], arrays.doubles[2]};
        return CCutter<SArrayPoints<double>>(*this, source, plane, out, referenceIJK).cut(ijkMin, ijkMax);
    }
    if (arrays.floats[0] && boxInArrays(*this, ijkMin, ijkMax, arrays.count)) {
        const SArrayPoints<float> source{arrays.floats[0], arrays.floats[1], arrays.floats[2]};
        return CCutter<SArrayPoints<float>>(*this, source, plane, out, referenceIJK).cut(ijkMin, ijkMax);
    }
    return CCutter<SLookupPoints>(*this, SLookupPoints{*this}, plane, out, referenceIJK).cut(ijkMin, ijkMax);
}

void CGrid::triangulatePoints(double* pointData, qint64 first, qint64 count, const double* normal,
                              QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons) const
{
    if (count <= 0)
        return;
    const DVector3D n(normal);
    auto pointAt = [pointData](qint64 index) { return DVector3D(pointData + 3 * index); };
    DVector3D centroid;
    for (qint64 m = 0; m < count; ++m)
        centroid += pointAt(first + m);
    centroid = centroid * (1.0 / double(count));
    DVector3D u = pointAt(first) - centroid;
    if (u.length() != 0.0)
        u = u.normalized();
    DVector3D v = cross(n, u);
    if (v.length() != 0.0)
        v = v.normalized();

    struct SKey
    {
        qint64 index;
        double x, y;
    };
    // A cell gives a few points: they are ordered on the stack.
    constexpr qint64 s_nLocal = 32;
    SKey localKeys[s_nLocal];
    qint64 localSides[2 * s_nLocal];
    std::vector<SKey> heapKeys;
    std::vector<qint64> heapSides;
    SKey* keys = localKeys;
    qint64* sides = localSides;
    if (count > s_nLocal) {
        heapKeys.resize(size_t(count));
        heapSides.resize(2 * size_t(count));
        keys = heapKeys.data();
        sides = heapSides.data();
    }
    bool comparable = true;
    for (qint64 m = 0; m < count; ++m) {
        const DVector3D p = pointAt(first + m);
        keys[m] = {first + m, dot(p, u), dot(p, v)};
        comparable = comparable && keys[m].x == keys[m].x && keys[m].y == keys[m].y;
    }
    auto before = [](const SKey& a, const SKey& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
    if (comparable) {
        // Keys without NaN are totally ordered: any stable sort gives this order.
        for (qint64 m = 1; m < count; ++m) {
            const SKey key = keys[m];
            qint64 n = m;
            for (; n > 0 && before(key, keys[n - 1]); --n)
                keys[n] = keys[n - 1];
            keys[n] = key;
        }
    } else {
        std::stable_sort(keys, keys + count, before);
    }

    // The points on one side of the chord from the first to the last run
    // back from the last, then the first, then the other side's points.
    const DVector3D a0 = pointAt(keys[0].index);
    const DVector3D chord = pointAt(keys[count - 1].index) - a0;
    qint64* upper = sides;
    qint64* lower = sides + count;
    qint64 uppers = 0;
    qint64 lowers = 0;
    for (qint64 m = 1; m < count; ++m) {
        const double t = dot(n, cross(pointAt(keys[m].index) - a0, chord));
        if (t < 0.0)
            lower[lowers++] = keys[m].index;
        else
            upper[uppers++] = keys[m].index;
    }
    QVector<qint64> polygon;
    polygon.reserve(int(count));
    for (qint64 m = uppers - 1; m >= 0; --m)
        polygon.append(upper[m]);
    polygon.append(keys[0].index);
    for (qint64 m = 0; m < lowers; ++m)
        polygon.append(lower[m]);
    polygons.append(polygon);
    for (int m = 1; m + 1 < polygon.size(); ++m)
        triangles.append(IVector3D(polygon[0], polygon[m], polygon[m + 1]));
}
