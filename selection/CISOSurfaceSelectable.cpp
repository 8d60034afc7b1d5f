#include "selection/CISOSurfaceSelectable.h"

#include "core/CAlgebra.h"
#include "core/CTransform.h"
#include "core/ExactSize.h"
#include "core/PoolParts.h"
#include "core/Prefetch.h"
#include "data/grid/CGrid.h"
#include "data/grid/GridGeometry.h"
#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/solution/IStructredSolution.h"
#include "data/solution/SolutionValues.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDebugger.h"
#include "framework/CDisposer.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "framework/SceneRevision.h"
#include "view/CISOSurface.h"

#include <QScopeGuard>
#include <QtAlgorithms>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
const IVector3D g_FirstIJK(1, 1, 1);
const IVector3D g_LastIJK(32000, 32000, 32000);

// A cell corner as the walk reads it.
struct SCorner
{
    DVector3D position;
    double value = 0.0;
    IVector3D ijk;
};

// Corners read through the grid's and the solution's lookups.
struct SLookupCorners
{
    IGrid* grid;
    IStructredSolution* solution;
    bool cells;
    double tolerance;
    double value(qint64 n) const { return solution->getScalar(n); }
    void place(SCorner& c, qint64 i, qint64 j, qint64 k) const
    {
        c.position = cells ? grid->getCell(i, j, k, tolerance) : grid->getP(i, j, k);
        c.ijk = IVector3D(i, j, k);
    }
    void readAhead(qint64, qint64, qint64, qint64, qint64, bool) const {}
};

// Corners read straight from held coordinate and value arrays (the same numbers the lookups give).
template <typename T> struct SHeldCorners
{
    // The grid's dimension and offset (its linear point index).
    IVector3D gridDimension;
    IVector3D gridOffset;
    const T* const* xyz;
    const SValueArray& values;
    double value(qint64 n) const { return values.value(n); }
    void place(SCorner& c, qint64 i, qint64 j, qint64 k) const
    {
        const qint64 p =
            (i - gridOffset.i) + gridDimension.i * ((j - gridOffset.j) + gridDimension.j * (k - gridOffset.k));
        c.position = DVector3D(double(xyz[0][p]), double(xyz[1][p]), double(xyz[2][p]));
        c.ijk = IVector3D(i, j, k);
    }
    // Asks for the count values from linear index n and, with positions, the count points from (i, j, k) along i.
    void readAhead(qint64 n, qint64 count, qint64 i, qint64 j, qint64 k, bool positions) const
    {
        if (values.doubles)
            prefetchBytes(values.doubles + n, size_t(count) * sizeof(double));
        else
            prefetchBytes(values.floats + n, size_t(count) * sizeof(float));
        if (!positions)
            return;
        const qint64 p =
            (i - gridOffset.i) + gridDimension.i * ((j - gridOffset.j) + gridDimension.j * (k - gridOffset.k));
        for (int c = 0; c < 3; ++c)
            prefetchBytes(xyz[c] + p, size_t(count) * sizeof(T));
    }
};

// What every box of one extraction shares: the lookup boxes, the index ranges and the value.
struct SBoxFrame
{
    const IVector3D* boxMin;
    const IVector3D* boxMax;
    IVector3D gridMin;
    IVector3D gridMax;
    IVector3D offset;
    IVector3D dimension;
    double iso;

    // The box cut to the indices both the grid and the solution hold; false when no cell is left.
    bool clamp(qint64 box, IVector3D& lower, IVector3D& upper) const
    {
        lower = boxMin[box];
        upper = boxMax[box];
        for (int d = 0; d < 3; ++d) {
            lower[d] = qMax(lower[d], qMax(gridMin[d], offset[d]));
            upper[d] = qMin(upper[d], qMin(gridMax[d], offset[d] + dimension[d] - 1));
        }
        return lower.i < upper.i && lower.j < upper.j && lower.k < upper.k;
    }
};

// Per kind: the bits of the corners its triangles' edges join.
const std::array<quint8, 256>& cornersUsed()
{
    static const std::array<quint8, 256> used = [] {
        std::array<quint8, 256> bits{};
        const CAlgebra& algebra = Algebra();
        for (int kind = 0; kind < 256 && kind < algebra.m_nTriangleEdgeCount.size(); ++kind)
            for (qint64 e = 0; e < algebra.m_nTriangleEdgeCount.at(kind); ++e)
                bits[size_t(kind)] |= quint8(1u << algebra.m_pTriangleEdges.at(kind)[e]);
        return bits;
    }();
    return used;
}

// Places the corners of the cell below layer k that the kind's triangles join.
template <typename Reader>
void placeCorners(const Reader& reader, int kind, const double* value, qint64 i, qint64 j, qint64 k, SCorner* corner)
{
    const quint8 used = cornersUsed()[size_t(kind)];
    for (int c = 0; c < 8; ++c)
        if (used & (1u << c)) {
            corner[c].value = value[c];
            reader.place(corner[c], i + (c & 1), j + ((c >> 1) & 1), k - 1 + (c >> 2));
        }
}

// The cells of a box the surface cuts, one bit each in the order of the walk, for a box of at most
// 128 cells; a larger box is walked again.
struct SCutCells
{
    quint64 bits[2] = {0, 0};
    bool walk = false;
};

// The cells of a box between its lower and upper layers.
qint64 cellCount(const IVector3D& lower, const IVector3D& upper)
{
    return (upper.i - lower.i) * (upper.j - lower.j) * (upper.k - lower.k);
}

// Marching cubes over the cells of one box: visit(kind, corners, cell, i, j, k) for
// every cell (i, j, k - 1) whose corners all hold finite values and whose kind cuts
// it, the cell counted in the order of the walk. The walk reads values only; the corners of
// a cut cell that its triangles join are placed when positions are asked for
// (not when counting).
template <bool Positions, typename Reader, typename Visit>
void walkBox(const Reader& reader, const SBoxFrame& frame, const IVector3D& lower, const IVector3D& upper,
             Visit&& visit)
{
    const CAlgebra& algebra = Algebra();
    const IVector3D& offset = frame.offset;
    const IVector3D& dimension = frame.dimension;
    const double iso = frame.iso;
    // Corner c lies at (i + bit 0, j + bit 1, k - 1 + bit 2) of c.
    double value[8] = {};
    SCorner corner[8];
    qint64 cell = -1;
    for (qint64 i = lower.i; i < upper.i; ++i) {
        for (qint64 j = lower.j; j < upper.j; ++j) {
            for (qint64 k = lower.k; k <= upper.k; ++k) {
                for (int c = 0; c < 4; ++c)
                    value[c] = value[c + 4];
                const qint64 n =
                    (k - offset.k) * dimension.i * dimension.j + (j - offset.j) * dimension.i + (i - offset.i);
                value[4] = reader.value(n);
                value[5] = reader.value(n + 1);
                value[6] = reader.value(n + dimension.i);
                value[7] = reader.value(n + dimension.i + 1);
                if (k == lower.k)
                    continue;
                ++cell;
                // A corner without a finite value would place vertices at NaN.
                int kind = 0;
                bool finite = true;
                for (int c = 0; c < 8; ++c) {
                    finite = finite && std::isfinite(value[c]);
                    if (value[c] < iso)
                        kind |= 1 << c;
                }
                if (!finite || algebra.m_nTriangleEdgeCount.at(kind) <= 0)
                    continue;
                if (Positions)
                    placeCorners(reader, kind, value, i, j, k, corner);
                visit(kind, corner, cell, i, j, k);
            }
        }
    }
}

// visit(kind, corners, i, j, k) for the cells of a box that a walk found cut, in the walk's
// order: the same cells with the same corners, without walking the others again.
template <bool Positions, typename Reader, typename Visit>
void visitCutCells(const Reader& reader, const SBoxFrame& frame, const IVector3D& lower, const IVector3D& upper,
                   const SCutCells& cuts, Visit&& visit)
{
    const IVector3D& offset = frame.offset;
    const IVector3D& dimension = frame.dimension;
    const double iso = frame.iso;
    const qint64 cellsJ = upper.j - lower.j;
    const qint64 cellsK = upper.k - lower.k;
    const qint64 layer = dimension.i * dimension.j;
    double value[8];
    SCorner corner[8];
    for (int word = 0; word < 2; ++word)
        for (quint64 bits = cuts.bits[word]; bits != 0; bits &= bits - 1) {
            const qint64 cell = 64 * word + qCountTrailingZeroBits(bits);
            const qint64 i = lower.i + cell / (cellsJ * cellsK);
            const qint64 j = lower.j + cell / cellsK % cellsJ;
            const qint64 k = lower.k + 1 + cell % cellsK;
            const qint64 n = (k - 1 - offset.k) * layer + (j - offset.j) * dimension.i + (i - offset.i);
            const qint64 at[8] = {n, n + 1, n + dimension.i, n + dimension.i + 1};
            int kind = 0;
            for (int c = 0; c < 8; ++c) {
                value[c] = reader.value((c < 4 ? at[c] : at[c - 4] + layer));
                if (value[c] < iso)
                    kind |= 1 << c;
            }
            if (Positions)
                placeCorners(reader, kind, value, i, j, k, corner);
            visit(kind, corner, i, j, k);
        }
}

// Asks for the rows of a box's corner values (and positions) ahead of its walk: a walk along k
// meets new rows at every step, which the hardware does not foresee.
template <typename Reader>
void readAheadBox(const Reader& reader, const SBoxFrame& frame, const IVector3D& lower, const IVector3D& upper,
                  bool positions)
{
    const IVector3D& offset = frame.offset;
    const IVector3D& dimension = frame.dimension;
    for (qint64 k = lower.k; k <= upper.k; ++k)
        for (qint64 j = lower.j; j <= upper.j; ++j)
            reader.readAhead((k - offset.k) * dimension.i * dimension.j + (j - offset.j) * dimension.i +
                                 (lower.i - offset.i),
                             upper.i - lower.i + 1, lower.i, j, k, positions);
}

// Node of corner c of the cell below layer k: (i + bit 0, j + bit 1, k - 1 + bit 2) of c.
IVector3D cornerNode(qint64 i, qint64 j, qint64 k, int c)
{
    return IVector3D(i + (c & 1), j + ((c >> 1) & 1), k - 1 + (c >> 2));
}

// A point on a box's face, which the boxes beside it may give too: its number in the box,
// its edge, and the point of an earlier box it is once the boxes are joined (-1: its own).
struct SFacePoint
{
    quint32 number;
    // While the boxes are joined: the point's place among its box's own points.
    quint32 own = 0;
    SEdgeNodes edge;
    qint64 earlier = -1;
};

// What the cells of one box give: its points (each edge's once, in the order of their first
// corner), its triangles and the cells that give them, its points on its faces; and, once the
// boxes are joined, where its own points and its triangles start in the cloud.
struct SBoxCount
{
    SCutCells cuts;
    quint32 points = 0;
    quint32 triangles = 0;
    std::vector<SFacePoint> faces;
    qint64 firstPoint = 0;
    qint64 firstTriangle = 0;
};

// The points of the cells of one box by their edges: an edge gives one point for each
// direction a case runs it in (a point of the other direction is not the same number to the
// last bit), numbered as first met. One per thread, used box after box.
class CBoxPoints
{
public:
    void begin(const IVector3D& lower, const IVector3D& upper)
    {
        m_Lower = lower;
        m_Upper = upper;
        m_nJ = upper.j - lower.j + 1;
        m_nK = upper.k - lower.k + 1;
        const size_t slotCount = size_t((upper.i - lower.i + 1) * m_nJ * m_nK * 6);
        if (m_Stamps.size() < slotCount) {
            m_Stamps.assign(slotCount, 0);
            m_Numbers.resize(slotCount);
            m_nStamp = 0;
        }
        // A new stamp forgets the last box's points without clearing them.
        if (++m_nStamp == 0) {
            std::fill(m_Stamps.begin(), m_Stamps.end(), 0);
            m_nStamp = 1;
        }
        m_nCount = 0;
    }
    // The slot of the point on the edge from corner a to corner b of the cell below layer k.
    size_t slot(qint64 i, qint64 j, qint64 k, int a, int b, IVector3D& low, int& axis) const
    {
        const int bit = a ^ b;
        axis = bit == 1 ? 0 : bit == 2 ? 1 : 2;
        const bool forward = (a & bit) == 0;
        low = cornerNode(i, j, k, forward ? a : b);
        const IVector3D at = low - m_Lower;
        return size_t(((at.i * m_nJ + at.j) * m_nK + at.k) * 6 + 2 * axis + (forward ? 0 : 1));
    }
    // Whether the edge (from its low node along the axis) lies on a face of the box.
    bool onFace(const IVector3D& low, int axis) const
    {
        for (int d = 0; d < 3; ++d)
            if (d != axis && (low[d] == m_Lower[d] || low[d] == m_Upper[d]))
                return true;
        return false;
    }
    // The number of the point in the slot; new (true) when the box has none there yet, numbered next.
    bool take(size_t slot, quint32& number)
    {
        if (m_Stamps[slot] == m_nStamp) {
            number = m_Numbers[slot];
            return false;
        }
        m_Stamps[slot] = m_nStamp;
        m_Numbers[slot] = number = m_nCount++;
        return true;
    }
    // Gives the point in the slot another number (its place in the cloud).
    void renumber(size_t slot, quint32 number) { m_Numbers[slot] = number; }
    quint32 count() const { return m_nCount; }

private:
    std::vector<quint32> m_Stamps;
    std::vector<quint32> m_Numbers;
    quint32 m_nStamp = 0;
    quint32 m_nCount = 0;
    IVector3D m_Lower;
    IVector3D m_Upper;
    qint64 m_nJ = 0;
    qint64 m_nK = 0;
};

// The points, triangles and cut cells of one box, and its points on its faces.
template <typename Reader>
void countBox(const Reader& reader, const SBoxFrame& frame, const IVector3D& lower, const IVector3D& upper,
              CBoxPoints& points, SBoxCount& box)
{
    const CAlgebra& algebra = Algebra();
    box = SBoxCount();
    box.cuts.walk = cellCount(lower, upper) > 128;
    points.begin(lower, upper);
    walkBox<false>(
        reader, frame, lower, upper, [&](int kind, const SCorner*, qint64 cell, qint64 i, qint64 j, qint64 k) {
            const qint64 count = algebra.m_nTriangleEdgeCount.at(kind);
            const qint64* edges = algebra.m_pTriangleEdges.at(kind);
            for (qint64 e = 0; e + 1 < count; e += 2) {
                IVector3D low;
                int axis = 0;
                const size_t slot = points.slot(i, j, k, int(edges[e]), int(edges[e + 1]), low, axis);
                quint32 number = 0;
                if (points.take(slot, number) && points.onFace(low, axis))
                    box.faces.push_back(
                        {number, 0,
                         SEdgeNodes(cornerNode(i, j, k, int(edges[e])), cornerNode(i, j, k, int(edges[e + 1]))), -1});
            }
            box.triangles += quint32(count / 6);
            if (!box.cuts.walk)
                box.cuts.bits[cell / 64] |= quint64(1) << (cell % 64);
        });
    box.points = points.count();
}

// The points of earlier boxes that the boxes' face points are, in the boxes' order (a point
// keeps the place of its first box); then where each box's own points and triangles start.
// Gives the cloud's points and triangles. The face points go in shards by their edges, each
// shard's in the boxes' order, so that the first box to give an edge keeps its point as one pass
// over the boxes would; the shards, and then the boxes, are joined on the pool.
void joinBoxes(std::vector<SBoxCount>& boxes, qint64& pointCount, qint64& triangleCount)
{
    constexpr int shardBits = 6;
    constexpr size_t shards = size_t(1) << shardBits;
    constexpr size_t boxesPerPart = 64;
    const size_t parts = (boxes.size() + boxesPerPart - 1) / boxesPerPart;
    auto hashOf = [](const SEdgeNodes& edge) {
        return (edge.first * 0x9E3779B97F4A7C15ull) ^ (edge.second * 0xC2B2AE3D27D4EB4Full) ^ (edge.second >> 29);
    };
    auto shardOf = [&](const SEdgeNodes& edge) { return size_t(hashOf(edge) >> (64 - shardBits)); };
    auto eachBox = [&](qint64 part, auto&& visit) {
        const size_t last = std::min(boxes.size(), size_t(part + 1) * boxesPerPart);
        for (size_t b = size_t(part) * boxesPerPart; b < last; ++b)
            visit(b, boxes[b]);
    };
    // The face points of each part in each shard, then where they go in the shard's list.
    std::vector<quint32> starts(parts * shards, 0);
    runParts(qint64(parts), [&](qint64 part) {
        quint32* count = starts.data() + size_t(part) * shards;
        eachBox(part, [&](size_t, const SBoxCount& box) {
            for (const SFacePoint& face : box.faces)
                ++count[shardOf(face.edge)];
        });
    });
    std::vector<size_t> shardStart(shards + 1, 0);
    size_t faces = 0;
    for (size_t shard = 0; shard < shards; ++shard) {
        shardStart[shard] = faces;
        for (size_t part = 0; part < parts; ++part) {
            const quint32 count = starts[part * shards + shard];
            starts[part * shards + shard] = quint32(faces);
            faces += count;
        }
    }
    shardStart[shards] = faces;
    // Each face point as its box and its place in the box's list.
    std::vector<std::pair<quint32, quint32>> listed(faces);
    runParts(qint64(parts), [&](qint64 part) {
        quint32* next = starts.data() + size_t(part) * shards;
        eachBox(part, [&](size_t b, const SBoxCount& box) {
            for (size_t f = 0; f < box.faces.size(); ++f)
                listed[next[shardOf(box.faces[f].edge)]++] = {quint32(b), quint32(f)};
        });
    });
    // Per shard, open addressing over the edges met so far: a later face point names the first.
    struct SSlot
    {
        SEdgeNodes edge;
        qint64 first = -1;
    };
    runParts(qint64(shards), [&](qint64 shard) {
        const size_t begin = shardStart[size_t(shard)];
        const size_t end = shardStart[size_t(shard) + 1];
        size_t size = 16;
        while (size < 2 * (end - begin))
            size *= 2;
        std::vector<SSlot> table(size);
        for (size_t n = begin; n < end; ++n) {
            SFacePoint& face = boxes[listed[n].first].faces[listed[n].second];
            size_t at = size_t(hashOf(face.edge)) & (size - 1);
            while (table[at].first != -1 && table[at].edge != face.edge)
                at = (at + 1) & (size - 1);
            if (table[at].first != -1) {
                face.earlier = table[at].first;
                continue;
            }
            table[at].edge = face.edge;
            table[at].first = qint64(listed[n].first) << 32 | listed[n].second;
        }
    });
    // A box's own points leave out those earlier boxes gave.
    std::vector<qint64> ownPoints(boxes.size());
    runParts(qint64(parts), [&](qint64 part) {
        eachBox(part, [&](size_t b, SBoxCount& box) {
            quint32 shared = 0;
            for (SFacePoint& face : box.faces) {
                face.own = face.number - shared;
                shared += face.earlier != -1 ? 1 : 0;
            }
            ownPoints[b] = qint64(box.points) - shared;
        });
    });
    pointCount = 0;
    triangleCount = 0;
    for (size_t b = 0; b < boxes.size(); ++b) {
        boxes[b].firstPoint = pointCount;
        boxes[b].firstTriangle = triangleCount;
        pointCount += ownPoints[b];
        triangleCount += boxes[b].triangles;
    }
    runParts(qint64(parts), [&](qint64 part) {
        eachBox(part, [&](size_t, SBoxCount& box) {
            for (SFacePoint& face : box.faces)
                if (face.earlier != -1) {
                    const SBoxCount& first = boxes[size_t(face.earlier >> 32)];
                    face.earlier = first.firstPoint + first.faces[size_t(face.earlier & 0xFFFFFFFF)].own;
                }
        });
    });
}

// The cloud's lists, sized for every box, written from the places of the boxes.
struct SCloudWriter
{
    DVector3D* points;
    SEdgeNodes* nodes;
    double* weights;
    SCloudTriangle* triangles;
    double iso;
    void add(qint64 at, const SCorner& a, const SCorner& b) const
    {
        const double t = (iso - a.value) / (b.value - a.value);
        points[at] = b.position * t + a.position * (1.0 - t);
        nodes[at] = SEdgeNodes(a.ijk, b.ijk);
        weights[at] = 1.0 - t;
    }
};

template <typename Reader>
void extractBox(const Reader& reader, const SBoxFrame& frame, const IVector3D& lower, const IVector3D& upper,
                const SBoxCount& box, CBoxPoints& points, const SCloudWriter& out)
{
    const CAlgebra& algebra = Algebra();
    points.begin(lower, upper);
    // The box's points are numbered as its count numbered them; those earlier boxes gave take
    // their numbers, the others the next places of the box's own.
    size_t face = 0;
    qint64 shared = 0;
    qint64 triangle = box.firstTriangle;
    auto write = [&](int kind, const SCorner* corner, qint64 i, qint64 j, qint64 k) {
        const qint64 count = algebra.m_nTriangleEdgeCount.at(kind);
        const qint64* edges = algebra.m_pTriangleEdges.at(kind);
        quint32 corners[3];
        for (qint64 e = 0; e + 1 < count; e += 2) {
            IVector3D low;
            int axis = 0;
            const int a = int(edges[e]);
            const int b = int(edges[e + 1]);
            const size_t slot = points.slot(i, j, k, a, b, low, axis);
            quint32 number = 0;
            if (points.take(slot, number)) {
                qint64 at = box.firstPoint + qint64(number) - shared;
                if (face < box.faces.size() && box.faces[face].number == number) {
                    if (box.faces[face].earlier != -1) {
                        at = box.faces[face].earlier;
                        ++shared;
                    } else {
                        out.add(at, corner[a], corner[b]);
                    }
                    ++face;
                } else {
                    out.add(at, corner[a], corner[b]);
                }
                number = quint32(at);
                points.renumber(slot, number);
            }
            corners[(e / 2) % 3] = number;
            if ((e / 2) % 3 == 2)
                out.triangles[triangle++] = SCloudTriangle(corners[0], corners[1], corners[2]);
        }
    };
    if (box.cuts.walk)
        walkBox<true>(reader, frame, lower, upper,
                      [&](int kind, const SCorner* corner, qint64, qint64 i, qint64 j, qint64 k) {
                          write(kind, corner, i, j, k);
                      });
    else
        visitCutCells<true>(reader, frame, lower, upper, box.cuts, write);
}

// Lets go of an array a copy shares, so that refilling it does not copy it first;
// one of its own keeps its memory (and elements, overwritten when refilled).
template <typename T> void releaseShared(QVector<T>& array)
{
    if (!array.isDetached())
        array = QVector<T>();
}
} // namespace

CISOSurfaceSelectable::CISOSurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                             bool registerNow)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    setColumnCount(2);
    setCanCalculatePlaneIntersection(true);
    setCanCalculateScalarExtreme(true);
    setBaseMask(3);
    setBaseDataDockMask(3);
    setIsSupportAnnotationColormap(true);
    m_pISOSurface = new CISOSurface(simulationId, viewId, itemId);
    m_pISOSurface->setSelectable(this);
    m_pDrawableList.append(m_pISOSurface);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationTimeChanged, this,
            &CISOSurfaceSelectable::SlotSimulationTimeChanged);
    connect(SelectableManager(), &CSelectableManager::SignalUpdateSelectable, this,
            &CISOSurfaceSelectable::SlotSelectableChanged);
    if (registerNow)
        SelectableManager()->addSelectable(this);
}

CISOSurfaceSelectable::~CISOSurfaceSelectable()
{
    // Announcements made while the selectable goes must not reach it.
    disconnect(SelectableManager(), nullptr, this, nullptr);
}

QString CISOSurfaceSelectable::getStatusbarString() const
{
    return QString("ISO Surface: %1 = %2").arg(getColumnText(0), getColumnText(1));
}

QString CISOSurfaceSelectable::getColumnText(qint64 column) const
{
    if (column == 0) {
        const qint64 id = getISOVariable();
        const IVariable* variable = id == -1 ? nullptr : VariableManager()->getVariable(id);
        return variable ? variable->getName() : QString("Not Set");
    }
    if (column == 1)
        return QString::number(getISOValue(), 'g', 6);
    return QString();
}

ISelectable* CISOSurfaceSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    auto* duplicate = new CISOSurfaceSelectable(getMask(), getSimulationId(), viewId, itemId, true);
    duplicate->copySelectableData(this);
    duplicate->m_nBaseItemIdList = m_nBaseItemIdList;
    duplicate->m_nItemIdList = m_nItemIdList;
    duplicate->m_bRefreshedList = m_bRefreshedList;
    duplicate->m_PointCloudList = m_PointCloudList;
    duplicate->m_NodeList = m_NodeList;
    duplicate->m_TriangleList = m_TriangleList;
    duplicate->m_dFirstWeightList = m_dFirstWeightList;
    duplicate->m_dCloudTimeCode = m_dCloudTimeCode;
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}

void CISOSurfaceSelectable::variableIdDeleted(qint64 variableId)
{
    if (variableId != -1 && variableId == getISOVariable())
        setISOVariable(-1);
}

void CISOSurfaceSelectable::setISOVariable(qint64 variableId)
{
    if (variableId == getISOVariable())
        return;
    m_bRefreshedList.fill(false);
    SceneRevision::touch();
    m_pISOSurface->setISOVariable(variableId);
    SelectableManager()->updateSelectable(this);
}

qint64 CISOSurfaceSelectable::getISOVariable() const
{
    return m_pISOSurface ? m_pISOSurface->getISOVariable() : -1;
}

void CISOSurfaceSelectable::setISOValue(double value)
{
    if (value == getISOValue())
        return;
    m_bRefreshedList.fill(false);
    SceneRevision::touch();
    m_pISOSurface->setISOValue(value);
    SelectableManager()->updateSelectable(this);
}

double CISOSurfaceSelectable::getISOValue() const
{
    return m_pISOSurface ? m_pISOSurface->getISOValue() : 0.0;
}

void CISOSurfaceSelectable::outdateDrawable()
{
    if (m_pISOSurface)
        m_pISOSurface->setAllOutdated();
}

QVector<qint64> CISOSurfaceSelectable::baseItemsOf(const QVector<qint64>& itemIds) const
{
    QVector<qint64> bases;
    const ISimulation* simulation = SimulationManager()->getSimulation(getSimulationId());
    if (!simulation)
        return bases;
    for (qint64 itemId : itemIds) {
        const CItem* item = simulation->getItem(itemId, -1);
        if (!item)
            continue;
        for (qint64 id : item->getChildIdList(-1, true)) {
            if (bases.contains(id))
                continue;
            CDisposer disposer;
            IGrid* grid = GridManager()->getGrid(getSimulationId(), id, -1, -1.0);
            disposer.append(grid);
            if (grid)
                bases.append(id);
        }
    }
    return bases;
}

void CISOSurfaceSelectable::addItemId(qint64 itemId)
{
    if (m_nItemIdList.contains(itemId))
        return;
    m_nItemIdList.append(itemId);
    const int before = m_nBaseItemIdList.size();
    for (qint64 id : baseItemsOf({itemId}))
        addBaseItemId(id);
    if (m_nBaseItemIdList.size() != before)
        outdateDrawable();
}

void CISOSurfaceSelectable::setItemIdList(const QVector<qint64>& itemIds)
{
    if (!SimulationManager()->getSimulation(getSimulationId()))
        return;
    const QVector<qint64> bases = baseItemsOf(itemIds);
    const QVector<qint64> old = m_nBaseItemIdList;
    bool changed = bases.size() != old.size();
    for (qint64 id : old) {
        if (!bases.contains(id)) {
            removeBaseItemId(id);
            changed = true;
        }
    }
    for (qint64 id : bases)
        if (!old.contains(id))
            addBaseItemId(id);
    m_nItemIdList = itemIds;
    if (changed)
        outdateDrawable();
}

void CISOSurfaceSelectable::removeItemId(qint64 itemId)
{
    if (!m_nItemIdList.contains(itemId))
        return;
    m_nItemIdList.removeAll(itemId);
    const ISimulation* simulation = SimulationManager()->getSimulation(getSimulationId());
    if (!simulation || !simulation->getItem(itemId, -1))
        return;
    const QVector<qint64> bases = baseItemsOf(m_nItemIdList);
    for (qint64 id : QVector<qint64>(m_nBaseItemIdList))
        if (!bases.contains(id))
            removeBaseItemId(id);
    outdateDrawable();
}

void CISOSurfaceSelectable::addBaseItemId(qint64 itemId)
{
    if (m_nBaseItemIdList.contains(itemId))
        return;
    m_nBaseItemIdList.append(itemId);
    m_bRefreshedList.append(false);
    m_PointCloudList.append(QVector<DVector3D>());
    m_NodeList.append(QVector<SEdgeNodes>());
    m_TriangleList.append(QVector<SCloudTriangle>());
    m_dFirstWeightList.append(QVector<double>());
}

void CISOSurfaceSelectable::removeBaseItemId(qint64 itemId)
{
    const int index = m_nBaseItemIdList.indexOf(itemId);
    if (index < 0)
        return;
    m_nBaseItemIdList.remove(index);
    m_bRefreshedList.remove(index);
    m_PointCloudList.remove(index);
    m_NodeList.remove(index);
    m_TriangleList.remove(index);
    m_dFirstWeightList.remove(index);
}

qint64 CISOSurfaceSelectable::getTriangleCount() const
{
    qint64 count = 0;
    for (const QVector<SCloudTriangle>& triangles : m_TriangleList)
        count += triangles.size();
    return count;
}

qint64 CISOSurfaceSelectable::getNotRefreshedPointCloudCount() const
{
    return m_bRefreshedList.count(false);
}

void CISOSurfaceSelectable::refreshPointClouds()
{
    for (int index = 0; index < m_nBaseItemIdList.size(); ++index)
        if (!m_bRefreshedList.at(index))
            refreshPointCloud(index);
}

void CISOSurfaceSelectable::SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId)
{
    if (viewId == getViewId() && simulationId == getSimulationId()) {
        m_bRefreshedList.fill(false);
        SceneRevision::touch();
    }
}

void CISOSurfaceSelectable::SlotSelectableChanged(ISelectable* selectable)
{
    if (!selectable || selectable == this || !m_pISOSurface || !selectable->getIsMainSelectable() ||
        selectable->getViewId() != getViewId() || selectable->getSimulationId() != getSimulationId() ||
        !m_nBaseItemIdList.contains(selectable->getItemId()))
        return;
    // The clouds lie in grid coordinates: a new placement only moves them.
    const qint64 item = selectable->getItemId();
    const DMatrix4x4 placement = GridManager()->getTransform(getSimulationId(), item, currentTimeCode()).m_Matrix;
    if (m_PlacementList.contains(item) && m_PlacementList.value(item) == placement)
        return;
    m_PlacementList.insert(item, placement);
    m_pISOSurface->setGeometryOutdated();
    m_pISOSurface->setContourOutdated();
    SelectableManager()->updateSelectable(this);
}

void CISOSurfaceSelectable::refreshPointCloud(qint64 index)
{
    if (index < 0 || index >= m_nBaseItemIdList.size() || m_nBaseItemIdList.at(int(index)) == -1)
        return;
    const int b = int(index);
    const qint64 baseItem = m_nBaseItemIdList.at(b);
    m_bRefreshedList[b] = true;
    m_dCloudTimeCode = currentTimeCode();
    m_PlacementList.insert(baseItem,
                           GridManager()->getTransform(getSimulationId(), baseItem, currentTimeCode()).m_Matrix);
    QVector<DVector3D>& points = m_PointCloudList[b];
    QVector<SEdgeNodes>& nodes = m_NodeList[b];
    QVector<double>& weights = m_dFirstWeightList[b];
    QVector<SCloudTriangle>& triangles = m_TriangleList[b];
    releaseShared(points);
    releaseShared(nodes);
    releaseShared(weights);
    releaseShared(triangles);
    // Every way out before the arrays are refilled leaves them empty.
    bool filled = false;
    const auto emptyUnlessFilled = qScopeGuard([&] {
        if (!filled) {
            points.clear();
            nodes.clear();
            weights.clear();
            triangles.clear();
        }
    });

    const qint64 variableId = getISOVariable();
    const IVariable* variable = variableId == -1 ? nullptr : VariableManager()->getVariable(variableId);
    if (!variable)
        return;
    const bool cells = variable->getPosition() == VariablePosition_CellCentres;
    const ISimulation* simulation = SimulationManager()->getSimulation(getSimulationId());
    const CItem* item = simulation ? simulation->getItem(baseItem, -1) : nullptr;
    const double tolerance = item ? item->getCellPointTolerance() : 0.0;
    const double timeCode = currentTimeCode();
    CDisposer disposer;
    ISolution* values =
        SolutionManager()->getSolution(variableId, getSimulationId(), baseItem, timeCode, g_FirstIJK, g_LastIJK);
    disposer.append(values);
    IGrid* grid = GridManager()->getGrid(getSimulationId(), baseItem, -1, timeCode);
    disposer.append(grid);
    // Unstructured data offers no cells by index: such items give no surface.
    IStructredSolution* solution = dynamic_cast<IStructredSolution*>(values);
    if (!solution || !grid || isUnstructuredGrid(grid) || (item && item->getGridType() == 2) ||
        solutionLacksValues(values))
        return;

    const double iso = getISOValue();
    solution->prepareLookupStructure(IVector3D(5, 5, 5));
    const QVector<qint64> boxes = solution->getBlockList(iso);
    if (boxes.isEmpty())
        return;
    const IVector3D* boxMin = solution->getLookupBoxMinList();
    const IVector3D* boxMax = solution->getLookupBoxMaxList();
    const IVector3D offset = solution->getIJKOffset();
    const IVector3D dimension = solution->getDimension();
    const IVector3D gridMin = grid->getIJKMin();
    IVector3D gridMax = grid->getIJKMax();
    if (cells)
        gridMax = gridMax - IVector3D(1, 1, 1);
    if (!(gridMin.i < gridMax.i && gridMin.j < gridMax.j) || !boxMin || !boxMax)
        return;
    // The clouds keep the corners' indices in 21 bits each.
    if (!SEdgeNodes::fits(grid->getIJKMax()) || !SEdgeNodes::fits(gridMin)) {
        Debugger()->Debug(QStringLiteral("ISO surface of item %1 not extracted: its grid is too large").arg(baseItem),
                          DebugLevelError);
        return;
    }
    // Held grid and solution arrays are read straight, the boxes shared out
    // over the pool; any other source through its lookups on this thread.
    CGrid* held = cells ? nullptr : dynamic_cast<CGrid*>(grid);
    const CGrid::SCoordinateArrays arrays = held ? held->coordinateArrays() : CGrid::SCoordinateArrays();
    const SValueArray valueArray = held ? solution->getValueArray() : SValueArray();
    const IVector3D heldDimension = held ? held->getDimension() : IVector3D();
    const IVector3D heldOffset = held ? held->getIJKOffset() : IVector3D();
    // The boxes cut to what the grid and the solution hold; held arrays only when they cover them all.
    const SBoxFrame frame{boxMin, boxMax, gridMin, gridMax, offset, dimension, iso};
    QVector<IVector3D> ranges;
    ranges.reserve(2 * boxes.size());
    bool direct = held && (arrays.doubles[0] || arrays.floats[0]) && valueArray.count > 0 &&
                  valueArray.count >= dimension.i * dimension.j * dimension.k;
    for (qint64 box : boxes) {
        IVector3D lower, upper;
        if (!frame.clamp(box, lower, upper))
            continue;
        const qint64 lo[3] = {lower.i, lower.j, lower.k};
        const qint64 hi[3] = {upper.i, upper.j, upper.k};
        direct = direct && boxInHeldArrays(heldDimension, heldOffset, lo, hi, arrays.count);
        ranges << lower << upper;
    }
    const qint64 boxCount = ranges.size() / 2;
    // Two passes: the vertices of each box counted (and its cut cells noted), then written at
    // the box's place in arrays sized once, so the boxes' order is kept whoever walks them.
    const qint64 threads = direct ? qMax(1, QThreadPool::globalInstance()->maxThreadCount()) : 1;
    const qint64 perPart = qMax<qint64>(1, (boxCount + 8 * threads - 1) / (8 * threads));
    const qint64 partCount = (boxCount + perPart - 1) / perPart;
    // part(walk) for every part of the boxes, where walk(work) calls work(box, lower, upper, next
    // box's lower and upper or null) for every box of the part: what a part keeps, it keeps for its boxes.
    auto eachPart = [&](auto&& part) {
        auto runPart = [&](qint64 p) {
            part([&](auto&& work) {
                const qint64 last = qMin(boxCount, (p + 1) * perPart);
                for (qint64 b = p * perPart; b < last; ++b)
                    work(b, ranges.at(int(2 * b)), ranges.at(int(2 * b + 1)),
                         b + 1 < last ? ranges.constData() + 2 * (b + 1) : nullptr);
            });
        };
        if (direct)
            runParts(partCount, runPart);
        else
            for (qint64 p = 0; p < partCount; ++p)
                runPart(p);
    };
    auto withReader = [&](auto&& work) {
        if (!direct)
            work(SLookupCorners{grid, solution, cells, tolerance});
        else if (arrays.doubles[0])
            work(SHeldCorners<double>{heldDimension, heldOffset, arrays.doubles, valueArray});
        else
            work(SHeldCorners<float>{heldDimension, heldOffset, arrays.floats, valueArray});
    };
    // Two passes: the points and triangles of each box counted (its cut cells and its points on
    // its faces noted), the boxes joined where they share points, then each box written at its
    // place in lists sized once, so the boxes' order is kept whoever walks them.
    std::vector<SBoxCount> counts{size_t(boxCount)};
    // Each walk asks for the next box's rows while it walks one.
    withReader([&](const auto& reader) {
        eachPart([&](auto&& walkPart) {
            CBoxPoints boxPoints;
            walkPart([&](qint64 b, const IVector3D& lower, const IVector3D& upper, const IVector3D* next) {
                if (next)
                    readAheadBox(reader, frame, next[0], next[1], false);
                countBox(reader, frame, lower, upper, boxPoints, counts[size_t(b)]);
            });
        });
    });
    qint64 pointCount = 0;
    qint64 triangleCount = 0;
    joinBoxes(counts, pointCount, triangleCount);
    if (triangleCount == 0 || pointCount > std::numeric_limits<int>::max() ||
        triangleCount > std::numeric_limits<int>::max())
        return;
    // Room kept from a surface about as big is used again: only new elements are made.
    resizeExactly(points, int(pointCount));
    resizeExactly(nodes, int(pointCount));
    resizeExactly(weights, int(pointCount));
    resizeExactly(triangles, int(triangleCount));
    filled = true;
    const SCloudWriter writer{points.data(), nodes.data(), weights.data(), triangles.data(), iso};
    withReader([&](const auto& reader) {
        eachPart([&](auto&& walkPart) {
            CBoxPoints boxPoints;
            walkPart([&](qint64 b, const IVector3D& lower, const IVector3D& upper, const IVector3D* next) {
                if (next)
                    readAheadBox(reader, frame, next[0], next[1], true);
                extractBox(reader, frame, lower, upper, counts[size_t(b)], boxPoints, writer);
            });
        });
    });
}

SScalarExtreme CISOSurfaceSelectable::getScalarExtreme(qint64 variableId) const
{
    SScalarExtreme extreme(getSelectableId());
    const IVariable* variable = variableId == -1 ? nullptr : VariableManager()->getVariable(variableId);
    if (!variable)
        return extreme;
    const double timeCode = currentTimeCode();
    // The clouds are a cache of the surface: it is searched as it stands now, extracted
    // again where it changed, also at a new time code this surface has not heard of yet.
    auto* surface = const_cast<CISOSurfaceSelectable*>(this);
    if (!(m_dCloudTimeCode == timeCode)) {
        surface->m_bRefreshedList.fill(false);
        SceneRevision::touch();
    }
    surface->refreshPointClouds();
    const IVariable* hole = VariableManager()->getHoleVariable(getSimulationId(), variable->getPosition());
    auto at = [](const IStructredSolution* solution, const IVector3D& ijk) {
        return solution->getIsInsideRange(ijk.i, ijk.j, ijk.k) ? solution->getScalar(ijk) : 0.0;
    };
    for (int b = 0; b < m_nBaseItemIdList.size(); ++b) {
        const QVector<DVector3D>& points = m_PointCloudList.at(b);
        if (points.isEmpty())
            continue;
        const qint64 baseItem = m_nBaseItemIdList.at(b);
        CDisposer disposer;
        IGrid* grid = GridManager()->getTransformGrid(getSimulationId(), baseItem, timeCode);
        disposer.append(grid);
        ISolution* values =
            SolutionManager()->getSolution(variableId, getSimulationId(), baseItem, timeCode, g_FirstIJK, g_LastIJK);
        disposer.append(values);
        const IStructredSolution* solution = dynamic_cast<const IStructredSolution*>(values);
        if (!grid || !solution || solutionLacksValues(values))
            continue;
        const IStructredSolution* holes = nullptr;
        if (hole) {
            ISolution* holeValues = SolutionManager()->getSolution(hole->getVariableId(), getSimulationId(),
                                                                   baseItem, timeCode, g_FirstIJK, g_LastIJK);
            disposer.append(holeValues);
            if (!solutionLacksValues(holeValues))
                holes = dynamic_cast<const IStructredSolution*>(holeValues);
        }
        // The clouds lie in grid coordinates; the extreme is reported where the view shows it.
        const CTransform placement = GridManager()->getTransform(getSimulationId(), baseItem, timeCode);
        // Each point once, in the order of its first corner: the first of equal values is the same.
        const QVector<SEdgeNodes>& nodes = m_NodeList.at(b);
        const QVector<double>& weights = m_dFirstWeightList.at(b);
        const int count = qMin(points.size(), qMin(nodes.size(), weights.size()));
        for (int v = 0; v < count; ++v) {
            const IVector3D first = nodes.at(v).firstNode();
            const IVector3D second = nodes.at(v).secondNode();
            if (holes && (at(holes, first) != 1.0 || at(holes, second) != 1.0))
                continue;
            const double w = weights.at(v);
            const double value = w * at(solution, first) + (1.0 - w) * at(solution, second);
            const bool lower = value < extreme.m_dMin;
            const bool higher = value > extreme.m_dMax;
            if (!lower && !higher)
                continue;
            const DVector3D position =
                placement.m_bIsIdentity ? points.at(v) : placement.m_Matrix.Map(points.at(v));
            if (lower) {
                extreme.m_dMin = value;
                extreme.m_MinXYZ = position;
                extreme.m_MinIJK = first;
                extreme.m_nMinSelectableId = baseItem;
            }
            if (higher) {
                extreme.m_dMax = value;
                extreme.m_MaxXYZ = position;
                extreme.m_MaxIJK = first;
                extreme.m_nMaxSelectableId = baseItem;
            }
        }
    }
    return extreme;
}
