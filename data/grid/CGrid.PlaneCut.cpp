// Plane cuts of structured IJK boxes and the ordering of cut points into
// polygons (CGrid): convex ones by place, concave ones by the cell's faces.

#include "data/grid/CGrid.h"
#include "data/grid/CellCutRing.h"
#include "data/grid/CPlaneCutCover.h"
#include "data/grid/GridGeometry.h"
#include "data/grid/SPlaneCut.h"
#include "data/grid/SPlaneCutSet.h"

#include "core/CGeometry.h"
#include "core/PoolParts.h"
#include "core/Prefetch.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(sizeof(DVector3D) == 3 * sizeof(double), "point data is read as three doubles a point");

namespace
{
double planeValue(const double* plane, const DVector3D& p)
{
    return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
}

// The plane value of a point as the cut takes it: 0 within the tolerance.
double planeValue(const double* plane, double tolerance, const DVector3D& p)
{
    return SPlaneCutSet::onPlane(planeValue(plane, p), tolerance);
}

// Kinds of plane values, or-ed over groups of points.
enum : unsigned char { Above = 1, Below = 2, OnPlane = 4, NotANumber = 8 };

// Points read through the grid's lookups: by IJK for the box tests and by
// linear index for the cells, as any grid answers them.
struct SLookupPoints
{
    // Lookups may load or report: they are asked exactly as the algorithm lists them.
    static constexpr bool direct = false;
    const CGrid& grid;
    DVector3D atIJK(qint64 i, qint64 j, qint64 k, qint64) const { return grid.getP(i, j, k); }
    DVector3D atIndex(qint64 n) const { return grid.getP(n); }
    // The round-off of the stored coordinates, relative.
    double epsilon() const
    {
        return grid.getPrecision() == Precision_Single ? double(FLT_EPSILON) : double(DBL_EPSILON);
    }
    void classify(const double*, double, qint64, qint64, unsigned char*, unsigned char*) const {}
    void prefetch(qint64, const qint64*, const qint64*) const {}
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
    // Asks for count[1] x count[2] rows of count[0] points, the first at
    // index first, to be read into the cache.
    void prefetch(qint64 first, const qint64* stride, const qint64* count) const
    {
        const size_t bytes = size_t(count[0]) * sizeof(T);
        for (qint64 k = 0; k < count[2]; ++k) {
            for (qint64 j = 0; j < count[1]; ++j) {
                const qint64 n = first + j * stride[1] + k * stride[2];
                for (const T* a : {x, y, z})
                    prefetchBytes(a + n, bytes);
            }
        }
    }
    DVector3D atIndex(qint64 n) const { return DVector3D(double(x[n]), double(y[n]), double(z[n])); }
    // The round-off of the stored coordinates, relative.
    double epsilon() const { return double(std::numeric_limits<T>::epsilon()); }
    // Writes the kind of plane value of each of the count points from first
    // on: Above (1), Below (2), OnPlane (4, within the tolerance) or
    // NotANumber (8), those of each four points in turn 64 bytes after the
    // previous four; and or-s the kinds of each four points into tiles, a byte each.
    void classify(const double* plane, double tolerance, qint64 first, qint64 count, unsigned char* kinds,
                  unsigned char* tiles) const
    {
        qint64 m = 0;
#if defined(__SSE2__)
        if constexpr (std::is_same<T, double>::value) {
            // Two points at a time, with the same operations in the same order.
            const __m128d a = _mm_set1_pd(plane[0]), b = _mm_set1_pd(plane[1]);
            const __m128d c = _mm_set1_pd(plane[2]), d = _mm_set1_pd(plane[3]);
            const __m128d above = _mm_set1_pd(tolerance), below = _mm_set1_pd(-tolerance);
            const __m128i bits[4] = {_mm_set1_epi64x(1), _mm_set1_epi64x(2), _mm_set1_epi64x(4), _mm_set1_epi64x(8)};
            auto value = [&](qint64 n) {
                return _mm_add_pd(
                    _mm_add_pd(_mm_add_pd(_mm_mul_pd(a, _mm_loadu_pd(x + n)), _mm_mul_pd(b, _mm_loadu_pd(y + n))),
                               _mm_mul_pd(c, _mm_loadu_pd(z + n))),
                    d);
            };
            // The kinds of the two values, one in the low byte of each half.
            auto pair = [&](__m128d f) {
                const __m128d up = _mm_cmpgt_pd(f, above);
                const __m128d down = _mm_cmplt_pd(f, below);
                const __m128d nan = _mm_cmpunord_pd(f, f);
                const __m128d on = _mm_andnot_pd(_mm_or_pd(_mm_or_pd(up, down), nan), _mm_castsi128_pd(bits[2]));
                return _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_castpd_si128(up), bits[0]),
                                                 _mm_and_si128(_mm_castpd_si128(down), bits[1])),
                                    _mm_or_si128(_mm_castpd_si128(on), _mm_and_si128(_mm_castpd_si128(nan), bits[3])));
            };
            for (; m + 3 < count; m += 4) {
                const __m128d f0 = value(first + m);
                const __m128d f1 = value(first + m + 2);
                // Most groups lie wholly on one side: one kind for all four.
                if (_mm_movemask_pd(_mm_and_pd(_mm_cmpgt_pd(f0, above), _mm_cmpgt_pd(f1, above))) == 3) {
                    std::memset(kinds + (m << 4), Above, 4);
                    tiles[m >> 2] |= Above;
                    continue;
                }
                if (_mm_movemask_pd(_mm_and_pd(_mm_cmplt_pd(f0, below), _mm_cmplt_pd(f1, below))) == 3) {
                    std::memset(kinds + (m << 4), Below, 4);
                    tiles[m >> 2] |= Below;
                    continue;
                }
                // Four kinds as 32-bit words, packed to four bytes.
                const __m128i low = _mm_shuffle_epi32(pair(f0), _MM_SHUFFLE(3, 3, 2, 0));
                const __m128i high = _mm_shuffle_epi32(pair(f1), _MM_SHUFFLE(3, 3, 2, 0));
                const __m128i words = _mm_unpacklo_epi64(low, high);
                const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(words, words), _mm_setzero_si128());
                const unsigned four = unsigned(_mm_cvtsi128_si32(bytes));
                std::memcpy(kinds + (m << 4), &four, 4);
                tiles[m >> 2] |= (unsigned char)(four | four >> 8 | four >> 16 | four >> 24);
            }
        }
#endif
        for (; m < count; ++m) {
            const double f = planeValue(plane, tolerance, atIndex(first + m));
            const unsigned kind =
                unsigned(f > 0.0) | unsigned(f < 0.0) << 1 | unsigned(f == 0.0) << 2 | unsigned(f != f) << 3;
            kinds[((m >> 2) << 6) + (m & 3)] = (unsigned char)kind;
            tiles[m >> 2] |= (unsigned char)kind;
        }
    }
};

// The cut of one plane through one grid, reading the points from Points.
template <typename Points> class CCutter
{
public:
    // Plane values within the tolerance count as 0 (points within the distance lie on the plane).
    CCutter(const CGrid& grid, const Points& points, const double* plane, double tolerance, double distance,
            SPlaneCut& out, const qint64* reference)
        : m_Grid(grid), m_Points(points), m_pPlane(plane), m_dTolerance(tolerance), m_dDistance(distance), m_Out(out),
          m_pReference(reference), m_Dimension(grid.getDimension()), m_Offset(grid.getIJKOffset())
    {
    }

    // Cuts the box [lo, hi] and the boxes it splits into; gives the points added.
    qint64 cut(const qint64* lo, const qint64* hi)
    {
        for (int d = 0; d < 3; ++d) {
            m_RangeLo[d] = lo[d];
            m_RangeHi[d] = hi[d];
        }
        if constexpr (Points::direct) {
            classifyTiles(lo, hi);
            if ((hi[0] - lo[0] + 1) * (hi[1] - lo[1] + 1) * (hi[2] - lo[2] + 1) > s_nPartPoints)
                return cutInParts(lo, hi);
        }
        return box(m_Out, lo, hi);
    }

private:
    // Tiles of this many points a side, from the low corner of the cut, keep
    // which kinds of plane values their points have.
    static constexpr int s_nTileShift = 2; // as classify's groups of four
    // Cut boxes this small (and no larger box around them) read their points ahead.
    static constexpr qint64 s_nFetchExtent = 4;
    // Points classified by one part of the work; a cut of more points is cut in parts too.
    static constexpr qint64 s_nPartPoints = qint64(1) << 18;
    // Boxes of at most this many cells (or one cell thick) are cut as one part.
    static constexpr qint64 s_nPartCells = qint64(1) << 15;

    struct SBox
    {
        qint64 lo[3];
        qint64 hi[3];
    };

    // The direction a box of these extents is split in: K when it is longer
    // than both others, else J when longer than I, else I.
    static int splitAxis(const qint64* extent)
    {
        if (extent[2] > extent[0] && extent[2] > extent[1])
            return 2;
        return extent[1] > extent[0] ? 1 : 0;
    }
    // The two halves of a box split in direction d.
    static void halves(const qint64* lo, const qint64* hi, int d, qint64* lowHi, qint64* highLo)
    {
        const qint64 mid = (lo[d] + hi[d]) / 2;
        for (int a = 0; a < 3; ++a) {
            lowHi[a] = hi[a];
            highLo[a] = lo[a];
        }
        lowHi[d] = mid;
        highLo[d] = mid;
    }

    // The boxes the recursion reaches, in its order, down to part size;
    // boxes it would drop as uncut are dropped here.
    void collectParts(const qint64* lo, const qint64* hi, std::vector<SBox>& parts) const
    {
        if (lo[0] == hi[0] && lo[1] == hi[1] && lo[2] == hi[2])
            return;
        const qint64 extent[3] = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
        if (extent[0] == 1 || extent[1] == 1 || extent[2] == 1 || extent[0] * extent[1] * extent[2] <= s_nPartCells) {
            parts.push_back({{lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]}});
            return;
        }
        if (!boxIsCut(lo, hi))
            return;
        qint64 lowHi[3], highLo[3];
        halves(lo, hi, splitAxis(extent), lowHi, highLo);
        collectParts(lo, lowHi, parts);
        collectParts(highLo, hi, parts);
    }

    // The recursion's boxes of part size cut on the pool into lists of
    // their own, then joined in the recursion's order: the same lists, and
    // the same growth of the caller's lists, as one recursion gives.
    qint64 cutInParts(const qint64* lo, const qint64* hi)
    {
        std::vector<SBox> boxes;
        collectParts(lo, hi, boxes);
        const qint64 count = qint64(boxes.size());
        std::vector<std::unique_ptr<SPlaneCut>> parts(boxes.size());
        runParts(count, [&](qint64 n) {
            // A plane through a box of c cells cuts about c^(2/3) of them, four points each.
            const SBox& part = boxes[size_t(n)];
            const double cells = double(std::max<qint64>(1, part.hi[0] - part.lo[0])) *
                                 double(std::max<qint64>(1, part.hi[1] - part.lo[1])) *
                                 double(std::max<qint64>(1, part.hi[2] - part.lo[2]));
            parts[size_t(n)] = std::make_unique<SPlaneCut>(qint64(4.0 * std::cbrt(cells * cells)) + 16);
            box(*parts[size_t(n)], boxes[size_t(n)].lo, boxes[size_t(n)].hi);
        });
        struct SStart
        {
            qint64 point, edge, triangle, polygon;
        };
        std::vector<SStart> starts(boxes.size());
        SStart next{m_Out.count, m_Out.edgeCount, m_Out.triangles.size(), m_Out.polygons.size()};
        m_Out.turns.polygons.resize(size_t(next.polygon), SCutTurns::None);
        for (size_t n = 0; n < parts.size(); ++n) {
            starts[n] = next;
            for (qint64 polygon : parts[n]->facesFromAbove)
                m_Out.facesFromAbove.append(polygon + next.polygon);
            parts[n]->turns.polygons.resize(size_t(parts[n]->polygons.size()), SCutTurns::None);
            m_Out.turns.append(parts[n]->turns);
            next.point += parts[n]->count;
            next.edge += parts[n]->edgeCount;
            next.triangle += parts[n]->triangles.size();
            next.polygon += parts[n]->polygons.size();
        }
        const qint64 added = next.point - m_Out.count;
        m_Out.reservePoints(added);
        m_Out.reserveEdges(next.edge - m_Out.edgeCount);
        m_Out.triangles.resize(int(next.triangle));
        m_Out.polygons.resize(int(next.polygon));
        IVector3D* triangles = m_Out.triangles.data();
        QVector<qint64>* polygons = m_Out.polygons.data();
        // Every part writes its own places, its indices moved past the parts before it.
        runParts(count, [&](qint64 n) {
            SPlaneCut& part = *parts[size_t(n)];
            const SStart& at = starts[size_t(n)];
            std::copy_n(part.pointData(), part.count, m_Out.pointData() + at.point);
            std::copy_n(part.firstData(), part.count, m_Out.firstData() + at.point);
            std::copy_n(part.secondData(), part.count, m_Out.secondData() + at.point);
            std::copy_n(part.weightData(), part.count, m_Out.weightData() + at.point);
            for (qint64 e = 0; e < part.edgeCount; ++e)
                m_Out.edgeData()[at.edge + e] = part.edgeData()[e] + at.point;
            for (int t = 0; t < part.triangles.size(); ++t) {
                const IVector3D& v = part.triangles.at(t);
                triangles[at.triangle + t] = IVector3D(v.i + at.point, v.j + at.point, v.k + at.point);
            }
            for (int m = 0; m < part.polygons.size(); ++m) {
                QVector<qint64>& polygon = polygons[at.polygon + m];
                polygon = std::move(part.polygons[m]);
                for (qint64& corner : polygon)
                    corner += at.point;
            }
            parts[size_t(n)].reset();
        });
        m_Out.count = next.point;
        m_Out.edgeCount = next.edge;
        return added;
    }

    qint64 box(SPlaneCut& out, const qint64* lo, const qint64* hi, bool fetched = false)
    {
        if (lo[0] == hi[0] && lo[1] == hi[1] && lo[2] == hi[2])
            return 0;
        const qint64 extent[3] = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
        if (extent[0] == 1 || extent[1] == 1 || extent[2] == 1)
            return leaf(out, lo, hi);
        if (!boxIsCut(lo, hi))
            return 0;
        if constexpr (Points::direct) {
            // The points of the cells of a small box are asked for soon: read them ahead together.
            if (extent[0] <= s_nFetchExtent && extent[1] <= s_nFetchExtent && extent[2] <= s_nFetchExtent &&
                !fetched)
            {
                const qint64 stride[3] = {1, m_Dimension.i, m_Dimension.i * m_Dimension.j};
                const qint64 count[3] = {extent[0] + 1, extent[1] + 1, extent[2] + 1};
                m_Points.prefetch(index(lo[0], lo[1], lo[2]), stride, count);
            }
            fetched = fetched || (extent[0] <= s_nFetchExtent && extent[1] <= s_nFetchExtent &&
                                  extent[2] <= s_nFetchExtent);
        }
        qint64 lowHi[3], highLo[3];
        halves(lo, hi, splitAxis(extent), lowHi, highLo);
        const qint64 first = box(out, lo, lowHi, fetched);
        return first + box(out, highLo, hi, fetched);
    }

    // One pass over the points of the cut: the kind of plane value of every
    // point, and of each tile the kinds of its points or-ed.
    void classifyTiles(const qint64* lo, const qint64* hi)
    {
        for (int d = 0; d < 3; ++d) {
            m_TileOrigin[d] = lo[d];
            m_TileCount[d] = ((hi[d] - lo[d]) >> s_nTileShift) + 1;
            m_KindCount[d] = hi[d] - lo[d] + 1;
        }
        m_Tiles.assign(size_t(m_TileCount[0] * m_TileCount[1] * m_TileCount[2]), 0);
        // Every kind is written before it is read (the places of partial
        // tiles beyond the cut are neither).
        m_Kinds.reset(new unsigned char[m_Tiles.size() << (3 * s_nTileShift)]);
        // Layers of tiles along K, a few at a time, on the pool for a big cut;
        // no two parts share a tile.
        const qint64 layerPoints = m_KindCount[0] * m_KindCount[1] << s_nTileShift;
        const qint64 layers = std::max<qint64>(1, s_nPartPoints / layerPoints);
        const qint64 parts = (m_TileCount[2] + layers - 1) / layers;
        auto classifyPart = [&](qint64 part) {
            const qint64 first = lo[2] + (part * layers << s_nTileShift);
            const qint64 last = std::min(hi[2], first + (layers << s_nTileShift) - 1);
            for (qint64 k = first; k <= last; ++k) {
                for (qint64 j = lo[1]; j <= hi[1]; ++j) {
                    m_Points.classify(m_pPlane, m_dTolerance, index(lo[0], j, k), m_KindCount[0],
                                      m_Kinds.get() + kindIndex(lo[0], j, k), m_Tiles.data() + tileIndex(lo[0], j, k));
                }
            }
        };
        if (parts > 1)
            runParts(parts, classifyPart);
        else
            classifyPart(0);
    }
    qint64 tileIndex(qint64 i, qint64 j, qint64 k) const
    {
        return ((i - m_TileOrigin[0]) >> s_nTileShift) +
               m_TileCount[0] * (((j - m_TileOrigin[1]) >> s_nTileShift) +
                                 m_TileCount[1] * ((k - m_TileOrigin[2]) >> s_nTileShift));
    }
    // Position of a point of the cut among the kinds: tile by tile, each
    // tile's 64 kinds I fastest, so that a small box reads few cache lines.
    qint64 kindIndex(qint64 i, qint64 j, qint64 k) const
    {
        const qint64 di = i - m_TileOrigin[0], dj = j - m_TileOrigin[1], dk = k - m_TileOrigin[2];
        return (tileIndex(i, j, k) << (3 * s_nTileShift)) + (di & 3) + ((dj & 3) << 2) + ((dk & 3) << 4);
    }
    unsigned char kindAt(qint64 i, qint64 j, qint64 k) const { return m_Kinds[size_t(kindIndex(i, j, k))]; }

    qint64 index(qint64 i, qint64 j, qint64 k) const
    {
        return (i - m_Offset.i) + m_Dimension.i * ((j - m_Offset.j) + m_Dimension.j * (k - m_Offset.k));
    }
    double valueAt(qint64 i, qint64 j, qint64 k) const
    {
        return planeValue(m_pPlane, m_dTolerance, m_Points.atIJK(i, j, k, index(i, j, k)));
    }

    // Whether the kinds of some points show the plane reaching them: one on
    // it, or some above and some below.
    static bool kindsCut(unsigned kinds)
    {
        return (kinds & OnPlane) || (kinds & (Above | Below)) == (Above | Below);
    }

    // Whether the plane reaches the points of the box's six faces: some value
    // is 0, or some are above and some below. Which face points show it does
    // not matter, so held arrays try the corners first and read the kinds
    // of the faces' points.
    bool boxIsCut(const qint64* lo, const qint64* hi) const
    {
        if constexpr (Points::direct) {
            unsigned kinds = 0;
            for (int c = 0; c < 8; ++c)
                kinds |= kindAt(c & 1 ? hi[0] : lo[0], c & 2 ? hi[1] : lo[1], c & 4 ? hi[2] : lo[2]);
            return kindsCut(kinds) || facesAreCut(lo, hi, kinds);
        }
        bool positive = false;
        bool negative = false;
        auto cuts = [&](double f) {
            positive = positive || f > 0.0;
            negative = negative || f < 0.0;
            return f == 0.0 || (positive && negative);
        };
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
    // below) says so for its face points; the kinds of the points of other
    // tiles are read one by one.
    bool facesAreCut(const qint64* lo, const qint64* hi, unsigned kinds) const
    {
        const qint64 tile = qint64(1) << s_nTileShift;
        // Steps between the kinds of neighbouring points within a tile.
        const qint64 stride[3] = {1, 4, 16};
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
                    const unsigned char tileKinds = m_Tiles[size_t(tileIndex(ijk[0], ijk[1], ijk[2]))];
                    if (tileKinds == Above || tileKinds == Below) {
                        kinds |= tileKinds;
                    } else {
                        const unsigned char* row = m_Kinds.get() + kindIndex(ijk[0], ijk[1], ijk[2]);
                        for (qint64 v = b0; v <= b1; ++v, row += stride[b]) {
                            const unsigned char* point = row;
                            for (qint64 u = a0; u <= a1; ++u, point += stride[a])
                                kinds |= *point;
                        }
                    }
                    if (kindsCut(kinds))
                        return true;
                    a0 = a1 + 1;
                }
                b0 = b1 + 1;
            }
        }
        return false;
    }

    // Cuts a box one cell thick in some direction, cell by cell.
    qint64 leaf(SPlaneCut& out, const qint64* lo, const qint64* hi)
    {
        const qint64 added = out.count;
        qint64 end[3];
        qint64 thick[3];
        for (int d = 0; d < 3; ++d) {
            end[d] = std::max(lo[d], hi[d] - 1);
            thick[d] = lo[d] < hi[d] ? 1 : 0;
        }
        // Linear offsets of the eight corners (i offset outermost, k innermost)
        // in the grid and, for held arrays, among the kinds.
        const IVector3D dim = m_Dimension;
        qint64 gridOffset[8];
        for (int c = 0; c < 8; ++c) {
            const qint64 oi = (c >> 2) * thick[0], oj = ((c >> 1) & 1) * thick[1], ok = (c & 1) * thick[2];
            gridOffset[c] = oi + dim.i * (oj + dim.j * ok);
        }
        qint64 cell[3];
        for (cell[0] = lo[0]; cell[0] <= end[0]; ++cell[0]) {
            for (cell[1] = lo[1]; cell[1] <= end[1]; ++cell[1]) {
                for (cell[2] = lo[2]; cell[2] <= end[2]; ++cell[2]) {
                    const qint64 base = index(cell[0], cell[1], cell[2]);
                    bool anyZero = false;
                    if constexpr (Points::direct) {
                        // The kinds say whether a corner is <= 0 (Below or
                        // OnPlane) or >= 0 (Above or OnPlane).
                        unsigned kinds = 0;
                        for (int c = 0; c < 8; ++c)
                            kinds |= kindAt(cell[0] + (c >> 2) * thick[0], cell[1] + ((c >> 1) & 1) * thick[1],
                                            cell[2] + (c & 1) * thick[2]);
                        // Most cells lie wholly on one side and add nothing.
                        if (!(kinds & (Below | OnPlane)) || !(kinds & (Above | OnPlane)))
                            continue;
                        anyZero = (kinds & OnPlane) != 0;
                    }
                    double f[8];
                    DVector3D p[8];
                    Hold_e hold = HoldsNothing;
                    if constexpr (Points::direct) {
                        for (int c = 0; c < 8; ++c) {
                            p[c] = m_Points.atIndex(base + gridOffset[c]);
                            f[c] = planeValue(m_pPlane, m_dTolerance, p[c]);
                        }
                        hold = holdsCut(f, p, cell, thick);
                        if (hold == HoldsNothing)
                            continue;
                    } else {
                        // Lookups are asked for the values, then for the points of a cut
                        // cell (first, for a cell lying on the plane whole).
                        bool allOn = true;
                        for (int c = 0; c < 8; ++c) {
                            f[c] = planeValue(m_pPlane, m_dTolerance, m_Points.atIndex(base + gridOffset[c]));
                            anyZero = anyZero || f[c] == 0.0;
                            allOn = allOn && f[c] == 0.0;
                        }
                        if (allOn)
                            for (int c = 0; c < 8; ++c)
                                p[c] = m_Points.atIndex(base + gridOffset[c]);
                        hold = holdsCut(f, p, cell, thick);
                        if (hold == HoldsNothing)
                            continue;
                        if (!allOn)
                            for (int c = 0; c < 8; ++c)
                                p[c] = m_Points.atIndex(base + gridOffset[c]);
                    }
                    cutCell(out, cell, thick, p, f, anyZero, hold == HoldsFaceFromAbove);
                }
            }
        }
        return out.count - added;
    }

    // What part of the cut a cell holds.
    enum Hold_e
    {
        HoldsNothing,
        HoldsCut,
        HoldsFaceFromAbove // only a face on the plane, from a cell reaching nowhere below it
    };

    // What part of the cut a cell holds. A corner on the plane counts as not
    // below it (as a value equal to an iso value does): a cell is cut when it
    // has corners below the plane and corners not below it. A cell reaching
    // nowhere below the plane holds a face of it lying on the plane as a face
    // from above, which the cover decides on; a flat cell (a face range) only
    // when it lies on the plane whole. A face from above whose other side in
    // the range is given by a cell there is not listed at all: a cell beyond
    // it reaching below gives it from below (on the same nodes, so counted
    // exactly where this face would be), and a cell beyond it lying on the
    // plane gives it itself, the lowest one of a layer of such cells (in
    // index) where there are several. The points are read only for a cell
    // lying on the plane whole.
    Hold_e holdsCut(const double (&f)[8], const DVector3D (&p)[8], const qint64* cell, const qint64* thick) const
    {
        bool below = false;
        bool notBelow = false;
        bool allOn = true;
        for (const double v : f) {
            below = below || v < 0.0;
            notBelow = notBelow || v >= 0.0;
            allOn = allOn && v == 0.0;
        }
        if (!notBelow)
            return HoldsNothing;
        if (below)
            return HoldsCut;
        if (thick[0] == 0 || thick[1] == 0 || thick[2] == 0)
            return holdsFaceOnPlane(f, cell, thick) ? HoldsFaceFromAbove : HoldsNothing;
        bool holds = false;
        for (int d = 0; d < 3; ++d) {
            for (int end = 0; end < 2; ++end) {
                if (!faceOnPlane(f, d, end) || (allOn && !faceHasArea(p, d, end)))
                    continue;
                holds = true;
                const unsigned beyond = kindsBeyond(cell, d, end);
                if ((beyond & Below) || (beyond == OnPlane && (!allOn || end == 0)))
                    return HoldsNothing;
            }
        }
        return holds ? HoldsFaceFromAbove : HoldsNothing;
    }

    // The bit of a corner's offset in each direction (i offset outermost).
    static constexpr int s_Bit[3] = {4, 2, 1};

    // Whether the four corners at one end of direction d lie on the plane.
    static bool faceOnPlane(const double (&f)[8], int d, int end)
    {
        for (int c = 0; c < 8; ++c)
            if (((c & s_Bit[d]) != 0) == (end == 1) && f[c] != 0.0)
                return false;
        return true;
    }

    // Whether the face at one end of direction d is wider than the distance
    // of "on the plane" (a side of a cell collapsed onto the plane is not).
    bool faceHasArea(const DVector3D (&p)[8], int d, int end) const
    {
        // The corners (0, 0), (0, 1), (1, 0), (1, 1) in the two other directions.
        DVector3D q[4];
        for (int c = 0, n = 0; c < 8; ++c)
            if (((c & s_Bit[d]) != 0) == (end == 1))
                q[n++] = p[c];
        const DVector3D first = q[3] - q[0], second = q[2] - q[1];
        const double span = cross(first, second).length();
        return span > m_dDistance * (first.length() + second.length()) && span > 0.0;
    }

    // The kinds of plane values of the far corners of the cell across the face
    // at one end of direction d; 0 where the range has no cell there.
    unsigned kindsBeyond(const qint64* cell, int d, int end) const
    {
        const qint64 layer = end == 0 ? cell[d] - 1 : cell[d] + 2;
        if (layer < m_RangeLo[d] || layer > m_RangeHi[d])
            return 0;
        const int a = (d + 1) % 3, b = (d + 2) % 3;
        unsigned kinds = 0;
        qint64 ijk[3];
        ijk[d] = layer;
        for (int u = 0; u < 2; ++u) {
            for (int v = 0; v < 2; ++v) {
                ijk[a] = cell[a] + u;
                ijk[b] = cell[b] + v;
                if constexpr (Points::direct) {
                    kinds |= kindAt(ijk[0], ijk[1], ijk[2]);
                } else {
                    const double value = valueAt(ijk[0], ijk[1], ijk[2]);
                    kinds |= value > 0.0 ? Above : value < 0.0 ? Below : value == 0.0 ? OnPlane : NotANumber;
                }
            }
        }
        return kinds;
    }

    // Whether the four corners at one end of some direction all lie on the
    // plane, for a flat cell (a face range): in a flat direction, or in another
    // at the edge of the range, where its side is an edge of the surface.
    bool holdsFaceOnPlane(const double (&f)[8], const qint64* cell, const qint64* thick) const
    {
        for (int d = 0; d < 3; ++d) {
            for (int end = 0; end < 2; ++end) {
                if (thick[d] != 0 && (end == 0 ? cell[d] != m_RangeLo[d] : cell[d] + 1 != m_RangeHi[d]))
                    continue;
                if (faceOnPlane(f, d, end))
                    return true;
            }
        }
        return false;
    }

    // Adds the points, polygon and triangles of a cell the plane reaches; the
    // polygon of a face from above is listed as such.
    void cutCell(SPlaneCut& out, const qint64* cell, const qint64* thick, const DVector3D (&p)[8],
                 const double (&f)[8], bool anyZero, bool fromAbove)
    {
        const qint64 start = out.count;
        const int polygons = out.polygons.size();
        // What of the cell each point lies on, in the order they are written.
        SCellCutPoint places[s_nRingPoints];
        if (anyZero)
            addPlaneCorners(out, cell, thick, p, f, start, places);
        addEdgePoints(out, cell, thick, p, f, places + (out.count - start));
        const qint64 n = out.count - start;
        const DVector3D normal(m_pPlane[0], m_pPlane[1], m_pPlane[2]);
        // The ring of the points by the cell's faces, where it was needed.
        int ring[s_nRingPoints];
        bool ringed = false;
        if (n == 3) {
            out.triangles.append(IVector3D(start, start + 1, start + 2));
            out.polygons.append({start, start + 1, start + 2});
        } else if (n > 3) {
            m_Grid.triangulatePoints(reinterpret_cast<double*>(out.pointData()), start, n, &normal.x, out.triangles,
                                     out.polygons);
            // Points in convex position have no other order round them; else
            // the cell's faces give it.
            if (n <= s_nRingPoints) {
                DVector3D corners[s_nRingPoints];
                const QVector<qint64>& polygon = out.polygons.last();
                for (int m = 0; m < int(n); ++m)
                    corners[m] = out.pointData()[polygon.at(m)];
                if (!CGeometry::isConvexPolygon(corners, int(n), normal))
                    ringed = splitConcave(out, places, f, start, int(n), normal, ring);
            }
        }
        if (fromAbove)
            for (int q = polygons; q < out.polygons.size(); ++q)
                out.facesFromAbove.append(q);
        // How the cell's section turns: a face from above, or a cut of a flat cell, says nothing.
        std::vector<unsigned char>& turns = out.turns.polygons;
        turns.resize(size_t(polygons), SCutTurns::None);
        unsigned char entry = n >= 3 && n <= s_nRingPoints && !fromAbove && thick[0] && thick[1] && thick[2]
                                  ? turnOf(out, start, int(n), places, ringed ? ring : nullptr, f, normal)
                                  : SCutTurns::None;
        if (entry != SCutTurns::None) {
            // The directions in which the section lies on the cell's upper side only.
            quint64 nodes = 0;
            for (int m = 0; m < int(n); ++m)
                nodes |= places[m].nodes;
            for (int d = 0; d < 3; ++d)
                if ((nodes & cellFaceBits()[2 * d]) == 0)
                    entry |= (unsigned char)(4 << d);
        }
        turns.resize(size_t(out.polygons.size()), entry);
    }

    // Most points a cell's cut is ordered by its faces for (a cell gives at most 20).
    static constexpr int s_nRingPoints = 24;

    // The faces of a cell (corner c at offsets (c >> 2, (c >> 1) & 1, c & 1)),
    // each round it counter-clockwise seen from outside, and as corner bits.
    static const SCellFace* cellFaces()
    {
        static const SCellFace faces[6] = {{4, {0, 1, 3, 2}}, {4, {4, 6, 7, 5}}, {4, {0, 4, 5, 1}},
                                           {4, {2, 3, 7, 6}}, {4, {0, 2, 6, 4}}, {4, {1, 5, 7, 3}}};
        return faces;
    }
    static const quint64* cellFaceBits()
    {
        static const quint64 bits[6] = {0x0F, 0xF0, 0x33, 0xCC, 0x55, 0xAA};
        return bits;
    }

    // How the cut of a thick cell turns against the cell's index directions
    // (SCutTurns), its n points from start in order round it by the cell's
    // faces (ring), or by place as the polygon last written; adds the area of
    // a section that turns either way to that way.
    SCutTurns::Kind_e turnOf(SPlaneCut& out, qint64 start, int n, const SCellCutPoint* places, const int* ring,
                             const double (&f)[8], const DVector3D& normal) const
    {
        SCellCutFaces faces{cellFaces(), cellFaceBits(), 6};
        for (int c = 0; c < 8; ++c)
            (f[c] == 0.0 ? faces.onPlane : f[c] < 0.0 ? faces.below : faces.above) |= quint64(1) << c;
        int order[s_nRingPoints];
        if (ring) {
            std::copy(ring, ring + n, order);
        } else {
            const QVector<qint64>& polygon = out.polygons.last();
            for (int m = 0; m < n; ++m)
                order[m] = int(polygon.at(m) - start);
        }
        double area = 0.0;
        const auto kind = SCutTurns::Kind_e(cellCutKind(places, out.pointData() + start, order, n, ring != nullptr,
                                                        faces, normal, m_Points.epsilon(), &area));
        (kind == SCutTurns::Along ? out.turns.along : out.turns.turned) += area;
        return kind;
    }

    // Orders the n points of a cell's cut from start round it by the cell's
    // faces (places: what of the cell each lies on) and puts its triangles
    // inside it in place of the polygon and fan the last cut appended: the
    // polygon from the corner its fan lies inside from, or, where no fan does,
    // each of its triangles a polygon of its own. Keeps them where the faces
    // give no single ring. Gives whether they did, and then the ring (positions
    // from start).
    bool splitConcave(SPlaneCut& out, const SCellCutPoint* places, const double (&f)[8], qint64 start, int n,
                      const DVector3D& normal, int* ring) const
    {
        quint64 onPlane = 0;
        for (int c = 0; c < 8; ++c)
            if (f[c] == 0.0)
                onPlane |= quint64(1) << c;
        if (!orderCellCutRing(places, n, cellFaceBits(), 6, onPlane, ring))
            return false;
        // The ring turns as the order it replaces.
        const QVector<qint64>& replaced = out.polygons.last();
        DVector3D ordered[s_nRingPoints];
        DVector3D was[s_nRingPoints];
        for (int m = 0; m < n; ++m) {
            ordered[m] = out.pointData()[start + ring[m]];
            was[m] = out.pointData()[replaced.at(m)];
        }
        if (polygonTurn(ordered, n, normal) * polygonTurn(was, n, normal) < 0.0) {
            std::reverse(ring, ring + n);
            std::reverse(ordered, ordered + n);
        }
        int triangles[3 * (s_nRingPoints - 2)];
        const int from = CGeometry::splitPolygon(ordered, n, normal, triangles);
        if (from >= 0) {
            // The polygon and its fan, the last written, take the ring from that corner.
            QVector<qint64>& polygon = out.polygons.last();
            for (int m = 0; m < n; ++m)
                polygon[m] = start + ring[(from + m) % n];
            IVector3D* fan = out.triangles.data() + out.triangles.size() - (n - 2);
            for (int m = 1; m + 1 < n; ++m)
                *fan++ = IVector3D(polygon.at(0), polygon.at(m), polygon.at(m + 1));
            return true;
        }
        out.triangles.resize(out.triangles.size() - (n - 2));
        out.polygons.removeLast();
        for (int t = 0; t + 2 < n; ++t) {
            const qint64 a = start + ring[triangles[3 * t]], b = start + ring[triangles[3 * t + 1]],
                         c = start + ring[triangles[3 * t + 2]];
            out.triangles.append(IVector3D(a, b, c));
            out.polygons.append({a, b, c});
        }
        return true;
    }

    // Twice the area of a polygon seen along the normal.
    static double polygonTurn(const DVector3D* corners, int n, const DVector3D& normal)
    {
        DVector3D sum;
        for (int m = 1; m + 1 < n; ++m)
            sum += cross(corners[m] - corners[0], corners[m + 1] - corners[0]);
        return dot(normal, sum);
    }

    // IJK of corner c of a cell.
    static IVector3D corner(const qint64* cell, const qint64* thick, int c)
    {
        return IVector3D(cell[0] + (c >> 2) * thick[0], cell[1] + ((c >> 1) & 1) * thick[1],
                         cell[2] + (c & 1) * thick[2]);
    }

    // The corners with value exactly 0, each place once per cell, in corner
    // order; places[m] notes the corners at point start + m.
    void addPlaneCorners(SPlaneCut& out, const qint64* cell, const qint64* thick, const DVector3D (&p)[8],
                         const double (&f)[8], qint64 start, SCellCutPoint* places)
    {
        for (int c = 0; c < 8; ++c) {
            if (f[c] != 0.0)
                continue;
            qint64 seen = -1;
            for (qint64 n = start; n < out.count && seen < 0; ++n)
                if (out.pointData()[n] == p[c])
                    seen = n;
            if (seen >= 0) {
                places[seen - start].nodes |= quint64(1) << c;
                continue;
            }
            SCellCutPoint& place = places[out.count - start];
            place.nodes = quint64(1) << c;
            place.onNode = true;
            const IVector3D ijk = corner(cell, thick, c);
            out.addPoint(p[c], ijk, ijk, 1.0);
        }
    }

    // Edges along I, then J, then K; each from its offset-0 end to its
    // offset-1 end, with (u, v) its offsets in the two other directions a, b.
    void addEdgePoints(SPlaneCut& out, const qint64* cell, const qint64* thick, const DVector3D (&p)[8],
                       const double (&f)[8], SCellCutPoint* places)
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
            places->nodes = (quint64(1) << e.from) | (quint64(1) << e.to);
            places->onNode = false;
            ++places;
            out.addPoint(p[e.from] * w + p[e.to] * (1.0 - w), corner(cell, thick, e.from), corner(cell, thick, e.to),
                         w);
            if ((e.u == 1 || cell[e.a] == m_pReference[e.a]) && (e.v == 1 || cell[e.b] == m_pReference[e.b]))
                out.addEdge(out.count - 1);
        }
    }

    const CGrid& m_Grid;
    Points m_Points;
    const double* m_pPlane;
    double m_dTolerance;
    double m_dDistance;
    SPlaneCut& m_Out;
    const qint64* m_pReference;
    IVector3D m_Dimension;
    IVector3D m_Offset;
    qint64 m_TileOrigin[3] = {0, 0, 0};
    // The whole range cut.
    qint64 m_RangeLo[3] = {0, 0, 0};
    qint64 m_RangeHi[3] = {0, 0, 0};
    qint64 m_TileCount[3] = {0, 0, 0};
    std::vector<unsigned char> m_Tiles;
    qint64 m_KindCount[3] = {0, 0, 0}; // points of the cut in each direction
    std::unique_ptr<unsigned char[]> m_Kinds;
};

// Whether every point of the box lies in held arrays of count points.
bool boxInArrays(const CGrid& grid, const qint64* lo, const qint64* hi, qint64 count)
{
    return boxInHeldArrays(grid.getDimension(), grid.getIJKOffset(), lo, hi, count);
}
} // namespace

double CGrid::planeCutTolerance() const
{
    // The box of the block's boundary points, along the three axes.
    double diagonal = 0.0;
    for (const DVector3D& axis : {DVector3D(1, 0, 0), DVector3D(0, 1, 0), DVector3D(0, 0, 1)}) {
        const QPair<double, double> range = RangePlaneNormal(axis, getIJKMin(), getIJKMax());
        if (range.first <= range.second)
            diagonal += (range.second - range.first) * (range.second - range.first);
    }
    return SPlaneCutSet::toleranceFor(std::sqrt(diagonal));
}

qint64 CGrid::calculatePlaneIntersection(const double* plane, QVector<DVector3D>& points, QVector<IVector3D>& ijkA,
                                         QVector<IVector3D>& ijkB, QVector<double>& factors,
                                         QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                                         QVector<qint64>& edgeList, const qint64* referenceIJK, const qint64* ijkMin,
                                         const qint64* ijkMax, qint64& capacity, qint64& count, qint64& edgeCapacity,
                                         qint64& edgeCount, DVector3D*& pointData, IVector3D*& ijkAData,
                                         IVector3D*& ijkBData, double*& factorData, qint64*& edgeData,
                                         const SPlaneCutSet& set)
{
    return cutIntoLists(points, ijkA, ijkB, factors, triangles, polygons, edgeList, capacity, count, edgeCapacity,
                        edgeCount, pointData, ijkAData, ijkBData, factorData, edgeData, set,
                        [&](SPlaneCut& cut) { cutPlane(plane, referenceIJK, ijkMin, ijkMax, cut, set); });
}

void CGrid::cutPlane(const double* plane, const qint64* referenceIJK, const qint64* ijkMin, const qint64* ijkMax,
                     SPlaneCut& cut, const SPlaneCutSet& set)
{
    const double distance = set.tolerance >= 0.0 ? set.tolerance : planeCutTolerance();
    const double tolerance = SPlaneCutSet::valueTolerance(distance, plane);
    // Held arrays are read straight; any other grid, or a box reaching
    // outside the arrays, through the lookups.
    const SCoordinateArrays arrays = coordinateArrays();
    if (arrays.doubles[0] && boxInArrays(*this, ijkMin, ijkMax, arrays.count)) {
        const SArrayPoints<double> source{arrays.doubles[0], arrays.doubles[1], arrays.doubles[2]};
        CCutter<SArrayPoints<double>>(*this, source, plane, tolerance, distance, cut, referenceIJK)
            .cut(ijkMin, ijkMax);
    } else if (arrays.floats[0] && boxInArrays(*this, ijkMin, ijkMax, arrays.count)) {
        const SArrayPoints<float> source{arrays.floats[0], arrays.floats[1], arrays.floats[2]};
        CCutter<SArrayPoints<float>>(*this, source, plane, tolerance, distance, cut, referenceIJK).cut(ijkMin, ijkMax);
    } else {
        CCutter<SLookupPoints>(*this, SLookupPoints{*this}, plane, tolerance, distance, cut, referenceIJK)
            .cut(ijkMin, ijkMax);
    }
    // A cell's lowest node is the least of the nodes of its section's points, a layer lower
    // where its section lies on its upper side.
    settleCutTurns(cut, [&cut](int polygon, unsigned below) {
        IVector3D least(std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max(),
                        std::numeric_limits<qint64>::max());
        for (const qint64 p : cut.polygons.at(polygon))
            for (const IVector3D& node : {cut.firstData()[p], cut.secondData()[p]})
                least = IVector3D(std::min(least.i, node.i), std::min(least.j, node.j), std::min(least.k, node.k));
        return least - IVector3D(below & 1, (below >> 1) & 1, (below >> 2) & 1);
    });
    CPlaneCutCover::settle(cut, plane, set, distance);
}

void CGrid::triangulatePoints(double* pointData, qint64 first, qint64 count, const double* normal,
                              QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons) const
{
    if (count <= 0)
        return;
    const DVector3D n(normal);
    auto pointAt = [pointData](qint64 index) { return DVector3D(pointData + 3 * index); };
    DVector3D centroid;
    for (qint64 m = 0; m < count; ++m) {
        const DVector3D p = pointAt(first + m);
        centroid.x += p.x;
        centroid.y += p.y;
        centroid.z += p.z;
    }
    centroid = centroid * (1.0 / double(count));
    // DVector3D's normalized, inline.
    auto normalized = [](const DVector3D& w) {
        const double length = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
        return length != 0.0 ? DVector3D(w.x / length, w.y / length, w.z / length) : w;
    };
    const DVector3D u = normalized(pointAt(first) - centroid);
    const DVector3D v = normalized(cross(n, u));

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
    QVector<qint64> polygon(static_cast<int>(count));
    qint64* corner = polygon.data();
    for (qint64 m = uppers - 1; m >= 0; --m)
        *corner++ = upper[m];
    *corner++ = keys[0].index;
    for (qint64 m = 0; m < lowers; ++m)
        *corner++ = lower[m];
    if (count >= 3) {
        const int start = triangles.size();
        triangles.resize(start + int(count) - 2);
        IVector3D* fan = triangles.data() + start;
        const qint64* p = polygon.constData();
        for (qint64 m = 1; m + 1 < count; ++m)
            *fan++ = IVector3D(p[0], p[m], p[m + 1]);
    }
    polygons.append(std::move(polygon));
}
