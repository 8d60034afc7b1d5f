/*
 * Turns a sheet of imax x jmax grid nodes into the arrays it is drawn and picked from, and into
 * glyphs and contour lines. The geometry pass lays out the vertices and records the size and
 * border state it used; the solution and threshold passes fill values for the same nodes. Arrays
 * that follow from the points and this record may be released and are made again by restoreArrays.
 * Node (a, b), counted from 1, has the number (a - 1) * jmax + (b - 1), and the walks, index lists
 * and picking all depend on that numbering.
 */
#include "view/CSurface.h"

#include "data/grid/IGrid.h"
#include "data/solution/IStructredSolution.h"
#include "data/variable/CThreshold.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDisposer.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "view/CGLPoint.h"

#include <QMutex>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>

namespace
{
// Threshold variables a surface tests at most; the third slot holds the hole value.
const int g_nThresholdSlots = 2;

// The segments of a quad by the corners at or below a level (bit c for corner
// c): the crossings x -> y as (x0, y0, x1, y1) per segment, -1 after the last.
// A corner alone on its side, two against two along an edge, and the saddles
// (0 and 2 against 1 and 3) as a closed loop through the four crossings.
const int g_QuadSegments[16][17] = {
    {-1},
    {0, 1, 0, 3, -1},
    {1, 2, 1, 0, -1},
    {2, 1, 0, 3, -1},
    {2, 3, 2, 1, -1},
    {0, 1, 2, 1, 2, 1, 2, 3, 2, 3, 0, 3, 0, 3, 0, 1, -1},
    {3, 2, 1, 0, -1},
    {3, 0, 3, 2, -1},
    {3, 0, 3, 2, -1},
    {3, 2, 1, 0, -1},
    {0, 1, 2, 1, 2, 1, 2, 3, 2, 3, 0, 3, 0, 3, 0, 1, -1},
    {2, 3, 2, 1, -1},
    {2, 1, 0, 3, -1},
    {1, 2, 1, 0, -1},
    {0, 1, 0, 3, -1},
    {-1},
};

// An exact test without tolerance: a normal counts as absent only when all three components are 0.
bool isZero(const double* v)
{
    return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0;
}

// Makes the array n entries long as resize does (the first kept, the others made anew), in a
// block of just that size: a growing resize keeps room for more.
template <class T> void resizeExactly(QVector<T>& array, int n)
{
    if (array.size() == n)
        return;
    // The old and the new block exist side by side until the swap; the old one is let go with the
    // local array.
    QVector<T> exact(n);
    std::copy_n(array.constBegin(), std::min(array.size(), n), exact.begin());
    array.swap(exact);
}
} // namespace

CSurface::CSurface(qint64 simulationId, qint64 viewId, qint64 itemId) : CSurfaceFrame(simulationId, viewId, itemId)
{}

CSurface::~CSurface() = default;

unsigned CSurface::getWireframeMode() const
{
    // A strip fits because makeIndexList lays the wireframe and the outline out as one unbroken
    // path each.
    return GL_LINE_STRIP;
}

// With the outline drawn only border nodes count: on a 4 x 5 sheet that is 14 of the 20.
// isLaidEvaluated repeats this rule for the recorded layout, so the two have to change together.
bool CSurface::isEvaluated(long long a, long long b, long long imax, long long jmax) const
{
    return !getDrawOutline() || a == 1 || b == 1 || a == imax || b == jmax;
}

// Gives the sizes a pass works with. n counts nodes without their repeats and is 0 when the sheet
// is empty or its size is refused, which the passes test before they touch an array. A 4 x 5 sheet
// with r = 5 has n = 20 and arrays of 100 entries.
CSurface::SWalk CSurface::beginWalk(long long repeat) const
{
    SWalk walk;
    walk.imax = getImax();
    walk.jmax = getJmax();
    walk.r = repeatCount(repeat);
    const qint64 n = walk.imax * walk.jmax;
    walk.n = n > 0 && acceptSurfaceSize(n * walk.r, 0) ? n : 0;
    return walk;
}

// Calls f with a, b and the node number, b running fastest. Skipped nodes still use up their
// number, so an array indexed by it needs room for all n nodes. With jmax = 5, node (2, 3) has
// number 1 * 5 + 2 = 7.
template <class F> void CSurface::forEachNode(const SWalk& walk, F f) const
{
    for (long long a = 1; a <= walk.imax; ++a)
        for (long long b = 1; b <= walk.jmax; ++b)
            if (isEvaluated(a, b, walk.imax, walk.jmax))
                f(a, b, (a - 1) * walk.jmax + (b - 1));
}

// Node v owns the r entries from v * r on: for v = 7 and r = 5 these are 35 to 39. The array must
// already have n * r entries.
template <class T> void CSurface::fillRepeated(QVector<T>& array, const SWalk& walk, qint64 v, const T& value)
{
    std::fill(array.begin() + v * walk.r, array.begin() + (v + 1) * walk.r, value);
}

IStructredSolution* CSurface::fetchSurfaceHoleSolution(CDisposer& disposer) const
{
    return fetchHoleSolution(getIJK(1, 1), getIJK(getImax(), getJmax()), disposer);
}

// Lays out one vertex per node and records the size, the border state and whether normals were
// computed. Those records and the points are all that restoreArrays needs for the derived arrays,
// so they must change together with the points. Arrays named by leanArrays are left empty and
// marked as released.
void CSurface::prepareSurfaceGeometry()
{
    // Values and thresholds held by the evaluated flags are made before the flags change.
    SSurfaceArrays& s = surfaceArraysWith(Array_Value | Array_Threshold);
    const CTransform transform = getModelTransform();
    m_ModelMatrix = transform.m_ShaderMatrix;
    clearXYZLimits();
    const SWalk walk = beginWalk(1);
    const long long imax = walk.imax;
    const long long jmax = walk.jmax;
    const qint64 n = walk.n;
    CDisposer disposer;
    IGrid* grid = nullptr;
    // The second number is the larger of the wireframe and triangle index counts. For a 4 x 5
    // sheet these are 39 and 72, so 72 is tested. A refused size leaves the grid null and takes
    // the same way out as a missing grid.
    if (n > 0 && acceptSurfaceSize(n, qMax(2 * n - 1, 6 * (imax - 1) * (jmax - 1))))
        grid = fetchGrid(disposer);
    if (!grid) {
        // What the last pass laid out stays as it was.
        surfaceArraysWith(Array_All);
        // A laid size of 0 makes addPickItems count no vertices and releaseArrays return early
        // until a later pass succeeds.
        m_nLaidImax = 0;
        m_nLaidJmax = 0;
        s.m_vPoint.clear();
        s.m_vHole.clear();
        s.m_vEvaluated.clear();
        finishGeometryPass();
        return;
    }
    const int lean = leanArrays();
    const bool makeIJ = !(lean & Array_IJ);
    const bool makeOutline = !(lean & Array_IsOutline);
    // The evaluated flags are what the pass lays out: a lean surface never makes them.
    const bool makeEvaluated = lean == 0;
    const double tolerance = cellPointTolerance();
    // The points are made whatever leanArrays says, since normals can only be made again from
    // them.
    resizeExactly(s.m_vPoint, int(n));
    // No hole flags while no vertex is blanked.
    s.m_vHole = QVector<char>();
    if (makeEvaluated) {
        resizeExactly(s.m_vEvaluated, int(n));
        // resizeExactly keeps earlier entries, so flags from the last pass would survive without
        // this.
        s.m_vEvaluated.fill(0);
    } else {
        s.m_vEvaluated = QVector<char>();
    }
    // Nodes not evaluated have no indices and no outline flag.
    if (makeIJ)
        s.m_vIJ.fill(DVector3D(), int(n));
    if (makeOutline)
        s.m_vIsOutline.fill(0.0f, int(n));
    IStructredSolution* hole = fetchSurfaceHoleSolution(disposer);
    bool valid = false;
    forEachNode(walk, [&](long long a, long long b, qint64 v) {
        s.m_vPoint[int(v)] = getPoint(a, b, valid, grid, tolerance);
        const bool blanked = hole && isHoleValue(getScalar(a, b, hole));
        if (blanked) {
            // Made at the first blanked node; the nodes walked before it get their 0 here.
            if (s.m_vHole.isEmpty())
                s.m_vHole = QVector<char>(int(n), 0);
            s.m_vHole[int(v)] = 1;
        }
        if (makeEvaluated)
            s.m_vEvaluated[int(v)] = 1;
        // A blanked node keeps its point and its number, so the index lists stay valid; it is only
        // kept out of addVertex.
        if (!blanked)
            addVertex(s.m_vPoint.at(int(v)));
        if (makeOutline)
            s.m_vIsOutline[int(v)] = a == 1 || a == imax || b == 1 || b == jmax ? 1.0f : 0.0f;
        if (makeIJ)
            s.m_vIJ[int(v)] = DVector3D(double(a), double(b), 0.0);
    });
    // nodeNormal reads a whole cell, so both directions need two nodes. With imax = 1 it would ask
    // for row 0, which does not exist. Narrower sheets get the constant normal (0, 0, 1).
    m_bLaidNormals = getDrawShaded() && imax >= 2 && jmax >= 2;
    // Kept apart from the live setting, because getDrawOutline may change before the arrays are
    // made again.
    m_bLaidBorder = getDrawOutline();
    m_nLaidImax = imax;
    m_nLaidJmax = jmax;
    if (lean & Array_Normal) {
        s.m_vNormal = QVector<DVector3D>();
    } else {
        resizeExactly(s.m_vNormal, int(n));
        if (m_bLaidNormals)
            computeNormals(s, imax, jmax);
        else
            s.m_vNormal.fill(DVector3D(0.0, 0.0, 1.0));
    }
    if (!makeIJ)
        s.m_vIJ = QVector<DVector3D>();
    if (!makeOutline)
        s.m_vIsOutline = QVector<float>();
    const int lists = Array_WireframeIndex | Array_ShadedIndex | Array_OutlineIndex;
    // An unneeded list is replaced by an empty one, so that nothing from an earlier, fuller pass
    // remains under a released mark.
    if (lean & Array_WireframeIndex)
        s.m_vWireframeIndex = QVector<unsigned>();
    if (lean & Array_ShadedIndex)
        s.m_vShadedIndex = QVector<unsigned>();
    if (lean & Array_OutlineIndex)
        s.m_vOutlineIndex = QVector<unsigned>();
    buildIndexLists(s, imax, jmax, lists & ~lean);
    const int derived = Array_Normal | Array_IJ | Array_IsOutline | lists;
    // The two calls together cover every derived array, so no mark is left over from the last
    // pass. Values and thresholds are not touched: they were made again at the top and belong to
    // other passes.
    setArraysReleased((derived & lean) | (makeEvaluated ? 0 : Array_Evaluated), true);
    setArraysReleased((derived & ~lean) | (makeEvaluated ? Array_Evaluated : 0), false);
#ifndef QT_NO_DEBUG
    // Debug builds make the derived arrays twice more, once as a full pass would and once through
    // restoreArrays, and assert that both agree with each other and with what this pass kept.
    if (lean != 0) {
        // What is made at the first use is what the whole pass makes.
        SSurfaceArrays whole;
        whole.m_vPoint = s.m_vPoint;
        whole.m_vNormal.resize(int(n));
        if (m_bLaidNormals)
            computeNormals(whole, imax, jmax);
        else
            whole.m_vNormal.fill(DVector3D(0.0, 0.0, 1.0));
        whole.m_vIJ.fill(DVector3D(), int(n));
        whole.m_vIsOutline.fill(0.0f, int(n));
        whole.m_vEvaluated.fill(0, int(n));
        forEachNode(walk, [&](long long a, long long b, qint64 v) {
            whole.m_vEvaluated[int(v)] = 1;
            whole.m_vIsOutline[int(v)] = a == 1 || a == imax || b == 1 || b == jmax ? 1.0f : 0.0f;
            whole.m_vIJ[int(v)] = DVector3D(double(a), double(b), 0.0);
        });
        buildIndexLists(whole, imax, jmax);
        SSurfaceArrays made;
        made.m_vPoint = s.m_vPoint;
        // Values and thresholds are left out because they do not follow from the points and the
        // layout.
        restoreArrays(made, Array_All & ~(Array_Value | Array_Threshold));
        Q_ASSERT(made.m_vEvaluated == whole.m_vEvaluated);
        Q_ASSERT(made.m_vNormal == whole.m_vNormal && made.m_vIJ == whole.m_vIJ &&
                 made.m_vIsOutline == whole.m_vIsOutline && made.m_vWireframeIndex == whole.m_vWireframeIndex &&
                 made.m_vShadedIndex == whole.m_vShadedIndex && made.m_vOutlineIndex == whole.m_vOutlineIndex);
        Q_ASSERT((lean & Array_Normal) || s.m_vNormal == whole.m_vNormal);
        Q_ASSERT((lean & Array_IJ) || s.m_vIJ == whole.m_vIJ);
        Q_ASSERT((lean & Array_IsOutline) || s.m_vIsOutline == whole.m_vIsOutline);
        Q_ASSERT((lean & Array_WireframeIndex) || s.m_vWireframeIndex == whole.m_vWireframeIndex);
        Q_ASSERT((lean & Array_ShadedIndex) || s.m_vShadedIndex == whole.m_vShadedIndex);
        Q_ASSERT((lean & Array_OutlineIndex) || s.m_vOutlineIndex == whole.m_vOutlineIndex);
    }
#endif
    placeXYZLimits(transform);
    finishGeometryPass();
}

// Returns the set of arrays the geometry pass need not make, or 0 when it has to make them all. A
// sheet that is only shaded leaves out the indices, the outline flags and the wireframe and
// outline lists, but keeps its normals and triangles.
int CSurface::leanArrays() const
{
    // Drawing without display lists, or drawing nodes, rules out a lean layout altogether.
    if (!useDisplayLists() || getDrawNodes() || getNodeVisible())
        return 0;
    // What releaseArrays lets go of, less what the part's own draw or its batch reads first.
    const bool outline = getDrawOutline();
    const bool shaded = getDrawShaded();
    const bool wireframe = getDrawWireframe();
    int lean = Array_IJ;
    if (!shaded)
        lean |= Array_Normal | Array_ShadedIndex;
    if (!wireframe)
        lean |= Array_IsOutline;
    // With the outline drawn, its list takes the place of the grid lines even when the wireframe
    // is on.
    if (outline || !wireframe)
        lean |= Array_WireframeIndex;
    if (!outline)
        lean |= Array_OutlineIndex;
    return lean;
}

// The solution and threshold passes also run from prepareContours, so the need decides where they
// write. For the surface need, the named arrays are first made again if released, because nodes
// that are not evaluated have to keep their earlier entries.
SSurfaceArrays& CSurface::stepArrays(int arrays)
{
    return currentNeed() == SurfaceNeed_Surface ? surfaceArraysWith(arrays) : this->arrays();
}

// Averages the normals of the two triangles of one cell and scales the sum to length 1. Both
// counts must be at least 2. The points come through a callable, so that the surface pass and the
// glyph pass, which repeats its vertices, can share this.
template <class P>
DVector3D CSurface::nodeNormal(long long a, long long b, long long imax, long long jmax, P point)
{
    // Nodes of the last row or column have no cell ahead of them and take the one before: on a 4 x
    // 5 sheet node (4, 5) uses cell (3, 4).
    const long long a0 = qMin(a, imax - 1);
    const long long b0 = qMin(b, jmax - 1);
    const DVector3D& p00 = point(a0, b0);
    const DVector3D& p10 = point(a0 + 1, b0);
    const DVector3D& p01 = point(a0, b0 + 1);
    const DVector3D& p11 = point(a0 + 1, b0 + 1);
    const double c00[3] = {p00.x, p00.y, p00.z};
    const double c10[3] = {p10.x, p10.y, p10.z};
    const double c01[3] = {p01.x, p01.y, p01.z};
    const double c11[3] = {p11.x, p11.y, p11.z};
    double t1[3];
    double t2[3];
    DVector3D::normalFromPoints(c00, c10, c01, t1);
    // Starting at the opposite corner and going c01, c10 turns this triangle the same way as the
    // first, so on a flat cell the two normals add up and do not cancel.
    DVector3D::normalFromPoints(c11, c01, c10, t2);
    // Where two corners coincide and one triangle has no normal, the other one speaks for the
    // whole cell. If both are zero they stay so.
    if (isZero(t1))
        std::copy(t2, t2 + 3, t1);
    if (isZero(t2))
        std::copy(t1, t1 + 3, t2);
    const DVector3D sum(t1[0] + t2[0], t1[1] + t2[1], t1[2] + t2[2]);
    const double length = sum.length();
    // A sum of length 0 gives the default vector, which avoids a division by 0.
    return length > 0.0 ? DVector3D(sum.x / length, sum.y / length, sum.z / length) : DVector3D();
}

// Fills the normals of all nodes, border or not, from the points held in s. The normal array must
// already have imax * jmax entries.
void CSurface::computeNormals(SSurfaceArrays& s, long long imax, long long jmax)
{
    auto point = [&](long long a, long long b) { return s.m_vPoint.at(int((a - 1) * jmax + (b - 1))); };
    for (long long a = 1; a <= imax; ++a)
        for (long long b = 1; b <= jmax; ++b)
            s.m_vNormal[int((a - 1) * jmax + (b - 1))] = nodeNormal(a, b, imax, jmax, point);
}

namespace
{
// These values form the low two bits of the key in CSharedIndexLists, so they have to stay below
// 4.
enum IndexList_e : int
{
    IndexList_Shaded = 0,
    IndexList_Wireframe = 1,
    IndexList_Outline = 2
};

// One index list of an imax x jmax surface.
QVector<unsigned> makeIndexList(IndexList_e list, long long imax, long long jmax)
{
    auto vertex = [jmax](long long a, long long b) { return unsigned((a - 1) * jmax + (b - 1)); };
    QVector<unsigned> index;
    if (list == IndexList_Shaded) {
        // Two triangles per cell, sharing the diagonal from i00 to i11. With jmax = 5 the first
        // cell gives 1 6 0 and 5 6 0.
        index.reserve(int(6 * (imax - 1) * (jmax - 1)));
        for (long long a = 1; a < imax; ++a)
            for (long long b = 1; b < jmax; ++b) {
                const unsigned i00 = vertex(a, b);
                const unsigned i01 = vertex(a, b + 1);
                const unsigned i10 = vertex(a + 1, b);
                const unsigned i11 = vertex(a + 1, b + 1);
                index << i01 << i11 << i00 << i10 << i11 << i00;
            }
        return index;
    }
    // One path over every grid line: the rows back and forth, then the columns
    // back and forth from the column where the rows ended.
    if (list == IndexList_Wireframe) {
        // The rows take imax * jmax entries, the way back along one column imax - 1, and the other
        // columns (jmax - 1) * imax, which adds up to 2 * imax * jmax - 1. A 2 x 3 sheet gives the
        // 11 entries 0 1 2 5 4 3 0 1 4 5 2.
        index.reserve(int(2 * imax * jmax - 1));
        for (long long a = 1; a <= imax; ++a)
            for (long long c = 1; c <= jmax; ++c)
                index << vertex(a, a % 2 == 1 ? c : jmax + 1 - c);
        // Odd rows run forward, so the path ends in the last column when imax is odd and in the
        // first when it is even. The columns are then walked away from that side.
        const bool endRight = imax % 2 == 1;
        const long long step = endRight ? -1 : 1;
        long long b = endRight ? jmax : 1;
        for (long long a = imax - 1; a >= 1; --a)
            index << vertex(a, b);
        // The climb before ended in row 1, so the next column runs from row 1 to imax and the one
        // after it back. A wrong start would draw a line across the sheet.
        bool up = true;
        for (b += step; b >= 1 && b <= jmax; b += step, up = !up)
            for (long long k = 1; k <= imax; ++k)
                index << vertex(up ? k : imax + 1 - k, b);
        return index;
    }
    // A closed loop around the border that returns to vertex 0: a 2 x 3 sheet gives 0 1 2 5 4 3 0,
    // which is 2 * 5 - 3 = 7 entries. With one row only, the way back retraces it, so a 1 x 3
    // sheet gives 0 1 2 1 0.
    index.reserve(int(2 * (imax + jmax) - 3));
    for (long long c = 1; c <= jmax; ++c)
        index << vertex(1, c);
    if (imax >= 2)
        for (long long a = 2; a <= imax; ++a)
            index << vertex(a, jmax);
    if (jmax >= 2)
        for (long long c = jmax - 1; c >= 1; --c)
            index << vertex(imax, c);
    if (imax >= 2)
        for (long long a = imax - 1; a >= 1; --a)
            index << vertex(a, 1);
    return index;
}

// The index lists of small surfaces, one per size and list shared by every surface of that size
// (a list depends on the size alone; a surface that changes its copy detaches it). A list no
// surface holds any more goes at a later sweep.
class CSharedIndexLists
{
public:
    // Larger sheets get a list of their own at each call. A 64 x 64 sheet is just within the
    // limit.
    static constexpr long long MaximumVertices = 4096;

    static QVector<unsigned> get(IndexList_e list, long long imax, long long jmax)
    {
        if (imax < 1 || jmax < 1 || imax * jmax > MaximumVertices)
            return makeIndexList(list, imax, jmax);
        static CSharedIndexLists shared;
        // imax starts at bit 32, jmax at bit 2 and the list fills bits 0 and 1. The parts cannot
        // overlap, as the test above keeps both counts at 4096 or less. The outline of a 4 x 5
        // sheet has 4 in the upper half and 20 + 2 = 22 in the lower.
        const quint64 key = (quint64(imax) << 32) | (quint64(jmax) << 2) | quint64(list);
        QMutexLocker lock(&shared.m_Mutex);
        const auto found = shared.m_Lists.find(key);
        if (found != shared.m_Lists.end())
            return found->second;
        // The list is built without the lock, so other threads can fetch theirs meanwhile. Two
        // threads may then build the same one, which emplace settles below.
        lock.unlock();
        QVector<unsigned> made = makeIndexList(list, imax, jmax);
        lock.relock();
        // Another thread may have made it meanwhile: the first one made stays.
        const auto placed = shared.m_Lists.emplace(key, made);
        if (!placed.second)
            return placed.first->second;
        // The sweep may drop the new entry too (an empty list): the list made is returned.
        if (shared.m_Lists.size() > shared.m_nSweepAt)
            shared.sweep();
        return made;
    }

private:
    // Drops the lists held here alone (none can be copied but under the lock) and the empty ones.
    void sweep()
    {
        // A detached list has no holder but the map. The list just added is still shared by the
        // local copy in get, so it outlives this sweep unless it is empty.
        for (auto it = m_Lists.begin(); it != m_Lists.end();)
            it = it->second.isEmpty() || it->second.isDetached() ? m_Lists.erase(it) : std::next(it);
        // The next sweep waits until the map has outgrown twice what is left, which keeps sweeps
        // rare: 100 lists left give 200, 20 left give 64.
        m_nSweepAt = std::max<size_t>(64, 2 * m_Lists.size());
    }

    // Guards the map and the sweep limit, and also the copying of lists out of the map, on which
    // the test in sweep relies.
    QMutex m_Mutex;
    std::map<quint64, QVector<unsigned>> m_Lists;
    size_t m_nSweepAt = 64;
};
} // namespace

// Replaces only the lists named in the set. Small ones share their block with other surfaces, so
// they should be read and not written in place, which would make a private copy.
void CSurface::buildIndexLists(SSurfaceArrays& s, long long imax, long long jmax, int lists)
{
    if (lists & Array_ShadedIndex)
        s.m_vShadedIndex = CSharedIndexLists::get(IndexList_Shaded, imax, jmax);
    if (lists & Array_WireframeIndex)
        s.m_vWireframeIndex = CSharedIndexLists::get(IndexList_Wireframe, imax, jmax);
    if (lists & Array_OutlineIndex)
        s.m_vOutlineIndex = CSharedIndexLists::get(IndexList_Outline, imax, jmax);
}

void CSurface::addPickItems(SurfaceNeed_e need, const CTransform& transform)
{
    if (need != SurfaceNeed_Surface)
        return;
    // The arrays as held: what the picking reads is never released.
    const SSurfaceArrays& s = heldSurfaceArrays();
    // The smaller of the points held and the nodes laid out, so no vertex is offered that lacks a
    // point or a place in the layout.
    const int count = qMin<qint64>(s.m_vPoint.size(), m_nLaidImax * m_nLaidJmax);
    // The surface indices of vertex v: (a, b) of an evaluated node, none for another. The counts
    // fit an int each, as their product does.
    const int imax = int(m_nLaidImax);
    const int jmax = int(m_nLaidJmax);
    // The lambda gets copies of the size and border state and no reference to the surface, so its
    // answers stay those of this layout after a later pass.
    const bool border = m_bLaidBorder;
    beginPickRuns(
        transform, count,
        [imax, jmax, border](int v) {
            if (v < 0 || v >= imax * jmax)
                return IVector3D(0, 0, 0);
            // Undoes the vertex numbering: with jmax = 5, vertex 7 is a = 7 / 5 + 1 = 2 and b = 7
            // % 5 + 1 = 3.
            const int a = v / jmax + 1;
            const int b = v % jmax + 1;
            if (border && a != 1 && b != 1 && a != imax && b != jmax)
                return IVector3D(0, 0, 0);
            return IVector3D(qint64(a), qint64(b), 0);
        },
        true);
    const bool outlineOnly = getDrawOutline();
    // With the outline drawn, interior nodes were not evaluated and their points mean nothing, so
    // only the vertices of the outline list are offered.
    if (outlineOnly)
        addPickRun(CGLItemSource::Run_Points, s.m_vOutlineIndex, true);
    else
        addPickRun(CGLItemSource::Run_Points, count);
    if (getDrawWireframe() || getDrawOutline())
        addPickRun(CGLItemSource::Run_LineStrip, outlineOnly ? s.m_vOutlineIndex : s.m_vWireframeIndex);
    if (getDrawShaded())
        addPickRun(CGLItemSource::Run_Triangles, s.m_vShadedIndex);
}

namespace
{
// Whether an array is one value at the evaluated vertices and another at the others, bit for
// bit (an array of another length: one value everywhere); the two values into evaluated and other.
template <class T> bool isTwoValued(const QVector<T>& array, const QVector<char>& flags, T& evaluated, T& other)
{
    if (array.isEmpty())
        return false;
    // The flags can tell entries apart only when there is one entry per vertex. An array of
    // another length, such as one with repeats, has to be uniform throughout.
    const bool byFlag = array.size() == flags.size();
    // Comparing bytes lets a NaN match itself and keeps 0.0 apart from -0.0, so the array made
    // again is identical to the one let go.
    const auto same = [](const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; };
    bool seen[2] = {false, false};
    // Starting both with the first entry gives a defined value even to a group that has no vertex.
    T value[2] = {array.constFirst(), array.constFirst()};
    for (int v = 0; v < array.size(); ++v) {
        const int k = byFlag && !flags.at(v) ? 1 : 0;
        if (!seen[k]) {
            value[k] = array.at(v);
            seen[k] = true;
        } else if (!same(value[k], array.at(v))) {
            return false;
        }
    }
    evaluated = value[0];
    // Without any vertex of the second kind the evaluated value stands in for it. The two results
    // are written only on success, so a failed test leaves the caller's earlier record intact.
    other = seen[1] ? value[1] : value[0];
    return true;
}

// Makes an array isTwoValued let go of again: entries entries, the evaluated or the other value each.
template <class T> void fillTwoValued(QVector<T>& array, int entries, const QVector<char>& flags, const T& evaluated,
                                      const T& other)
{
    array.resize(entries);
    const bool byFlag = entries == flags.size();
    for (int v = 0; v < entries; ++v)
        array[v] = byFlag && !flags.at(v) ? other : evaluated;
}
} // namespace

// Answers for the layout as recorded and not for the present outline setting. With a border laid,
// the recorded jmax must not be 0, as it is the divisor here.
bool CSurface::isLaidEvaluated(qint64 v) const
{
    if (!m_bLaidBorder)
        return true;
    const long long a = v / m_nLaidJmax + 1;
    const long long b = v % m_nLaidJmax + 1;
    return a == 1 || b == 1 || a == m_nLaidImax || b == m_nLaidJmax;
}

// Makes the named arrays in a from the recorded layout, from the points in a for the normals, and
// from the recorded pair for values and thresholds. It changes no released marks; that is left to
// the caller. It can also fill a scratch object, as the debug checks do.
void CSurface::restoreArrays(SSurfaceArrays& a, int arrays) const
{
    const long long imax = m_nLaidImax;
    const long long jmax = m_nLaidJmax;
    const int n = int(imax * jmax);
    // First, because indices, outline flags, values and thresholds below all read the flags.
    if (arrays & Array_Evaluated) {
        a.m_vEvaluated = QVector<char>(n);
        for (int v = 0; v < n; ++v)
            a.m_vEvaluated[v] = isLaidEvaluated(v) ? 1 : 0;
    }
    // Released flags not asked for are made for the other arrays alone.
    SSurfaceArrays laid;
    // Goes one level deep only, since a call for the flags alone does not meet this condition.
    if (a.m_vEvaluated.size() != n && (arrays & (Array_IJ | Array_IsOutline | Array_Value | Array_Threshold)))
        restoreArrays(laid, Array_Evaluated);
    const QVector<char>& evaluated = a.m_vEvaluated.size() != n ? laid.m_vEvaluated : a.m_vEvaluated;
    if (arrays & Array_Normal) {
        a.m_vNormal.resize(n);
        if (m_bLaidNormals)
            computeNormals(a, imax, jmax);
        else
            a.m_vNormal.fill(DVector3D(0.0, 0.0, 1.0));
    }
    if (arrays & (Array_IJ | Array_IsOutline)) {
        QVector<DVector3D> ij(n);
        QVector<float> outline(n, 0.0f);
        for (int v = 0; v < n; ++v)
            if (evaluated.at(v)) {
                const long long i = v / jmax + 1;
                const long long j = v % jmax + 1;
                ij[v] = DVector3D(double(i), double(j), 0.0);
                outline[v] = i == 1 || i == imax || j == 1 || j == jmax ? 1.0f : 0.0f;
            }
        if (arrays & Array_IJ)
            a.m_vIJ = ij;
        if (arrays & Array_IsOutline)
            a.m_vIsOutline = outline;
    }
    const int lists = arrays & (Array_ShadedIndex | Array_WireframeIndex | Array_OutlineIndex);
    if (lists != 0)
        buildIndexLists(a, imax, jmax, lists);
    // The recorded length is used and not n, because a released array may have held several
    // entries per node.
    if (arrays & Array_Value)
        fillTwoValued(a.m_vValue, m_nReleasedValues, evaluated, m_fReleasedValue[0], m_fReleasedValue[1]);
    if (arrays & Array_Threshold)
        fillTwoValued(a.m_vThreshold, m_nReleasedThresholds, evaluated, m_ReleasedThreshold[0],
                      m_ReleasedThreshold[1]);
}

// Lets go of each array that can be made again exactly, and returns the released set with these
// added. What the picking runs read stays: addPickItems takes the lists as they are held, so the
// choice below has to match the runs it adds.
int CSurface::releaseArrays(SSurfaceArrays& a, int released)
{
    const qint64 n = m_nLaidImax * m_nLaidJmax;
    // Released flags are what the pass laid out: they stay released, made for this call alone where it reads them.
    const bool flagsReleased = (released & Array_Evaluated) != 0;
    SSurfaceArrays laid;
    // Yields the flags whether held or released, and makes them at most once per call.
    const auto flags = [&]() -> const QVector<char>& {
        if (!flagsReleased)
            return a.m_vEvaluated;
        if (laid.m_vEvaluated.size() != n)
            restoreArrays(laid, Array_Evaluated);
        return laid.m_vEvaluated;
    };
    // Only arrays the last geometry pass laid out as a whole, and nothing of a surface drawn as nodes.
    if (n <= 0 || a.m_vPoint.size() != n || (!flagsReleased && a.m_vEvaluated.size() != n) || getDrawNodes() ||
        getNodeVisible())
        return released;
    // The picking's runs: the outline alone, or every vertex with the grid lines and the cells shown.
    const bool outline = getDrawOutline();
    // These three follow from the points and the layout, and no picking run reads them.
    int go = Array_Normal | Array_IJ | Array_IsOutline;
    if (!getDrawShaded())
        go |= Array_ShadedIndex;
    if (outline || !getDrawWireframe())
        go |= Array_WireframeIndex;
    if (!outline)
        go |= Array_OutlineIndex;
    // Arrays released earlier are already empty; they must not be compared or counted a second
    // time.
    go &= ~released;
    // Arrays of other lengths than the pass laid out stay.
    if ((go & Array_Normal) && a.m_vNormal.size() != n)
        go &= ~Array_Normal;
    if ((go & Array_IJ) && a.m_vIJ.size() != n)
        go &= ~Array_IJ;
    if ((go & Array_IsOutline) && a.m_vIsOutline.size() != n)
        go &= ~Array_IsOutline;
#ifndef QT_NO_DEBUG
    {
        // What is made again is what is let go.
        SSurfaceArrays made;
        made.m_vEvaluated = flags();
        made.m_vPoint = a.m_vPoint;
        restoreArrays(made, go);
        Q_ASSERT(!(go & Array_Normal) || made.m_vNormal == a.m_vNormal);
        Q_ASSERT(!(go & Array_IJ) || made.m_vIJ == a.m_vIJ);
        Q_ASSERT(!(go & Array_IsOutline) || made.m_vIsOutline == a.m_vIsOutline);
        Q_ASSERT(!(go & Array_ShadedIndex) || made.m_vShadedIndex == a.m_vShadedIndex);
        Q_ASSERT(!(go & Array_WireframeIndex) || made.m_vWireframeIndex == a.m_vWireframeIndex);
        Q_ASSERT(!(go & Array_OutlineIndex) || made.m_vOutlineIndex == a.m_vOutlineIndex);
    }
#endif
    // Assigning an empty array gives up the memory, or this surface's share of an index list that
    // others still hold.
    if (go & Array_Normal)
        a.m_vNormal = QVector<DVector3D>();
    if (go & Array_IJ)
        a.m_vIJ = QVector<DVector3D>();
    if (go & Array_IsOutline)
        a.m_vIsOutline = QVector<float>();
    if (go & Array_ShadedIndex)
        a.m_vShadedIndex = QVector<unsigned>();
    if (go & Array_WireframeIndex)
        a.m_vWireframeIndex = QVector<unsigned>();
    if (go & Array_OutlineIndex)
        a.m_vOutlineIndex = QVector<unsigned>();
    // Values do not follow from the layout, so they go only when two numbers describe them all.
    // The test itself stores those two numbers in the members.
    if (!(released & Array_Value) && isTwoValued(a.m_vValue, flags(), m_fReleasedValue[0], m_fReleasedValue[1])) {
        // Recorded because the length may differ from the number of nodes, and restoreArrays has
        // nothing else to take it from.
        m_nReleasedValues = a.m_vValue.size();
#ifndef QT_NO_DEBUG
        QVector<float> made;
        fillTwoValued(made, m_nReleasedValues, flags(), m_fReleasedValue[0], m_fReleasedValue[1]);
        Q_ASSERT(std::memcmp(made.constData(), a.m_vValue.constData(), size_t(made.size()) * sizeof(float)) == 0);
#endif
        a.m_vValue = QVector<float>();
        go |= Array_Value;
    }
    if (!(released & Array_Threshold) &&
        isTwoValued(a.m_vThreshold, flags(), m_ReleasedThreshold[0], m_ReleasedThreshold[1])) {
        m_nReleasedThresholds = a.m_vThreshold.size();
#ifndef QT_NO_DEBUG
        QVector<DVector3D> made;
        fillTwoValued(made, m_nReleasedThresholds, flags(), m_ReleasedThreshold[0], m_ReleasedThreshold[1]);
        Q_ASSERT(std::memcmp(made.constData(), a.m_vThreshold.constData(), size_t(made.size()) * sizeof(DVector3D)) ==
                 0);
#endif
        a.m_vThreshold = QVector<DVector3D>();
        go |= Array_Threshold;
    }
    // The flags come last, since the value and threshold tests above still had to read them.
    if (flagsReleased)
        return released | go;
    // The flags are what the pass laid out (nothing else writes them).
    bool asLaid = true;
    // Compared with the recorded rule node by node; a single difference keeps the flags, as they
    // could not be made again.
    for (int v = 0; v < a.m_vEvaluated.size() && asLaid; ++v)
        asLaid = (a.m_vEvaluated.at(v) != 0) == isLaidEvaluated(v);
    if (asLaid) {
        a.m_vEvaluated = QVector<char>();
        go |= Array_Evaluated;
    }
    return released | go;
}

// Records an array that would hold one value at all evaluated nodes as released, without ever
// making it. A false return changes nothing, and the caller then has to make the array in full.
template <class T>
bool CSurface::keepUniform(int array, QVector<T>& held, int& entries, T (&released)[2], const SWalk& walk,
                           const T& value)
{
    // The shortcut only fits the layout that restoreArrays would use later. Repeated entries,
    // another need, a layout that is not lean, or a size or outline setting that differs from the
    // recorded one all rule it out.
    if (walk.n == 0 || walk.r != 1 || currentNeed() != SurfaceNeed_Surface || leanArrays() == 0 ||
        walk.imax != m_nLaidImax || walk.jmax != m_nLaidJmax || m_bLaidBorder != getDrawOutline())
        return false;
    // The array made would hold the value at the evaluated nodes and, at the others, what it held there.
    T other = value;
    // With the outline drawn, interior nodes keep what they held before. That is known from an
    // earlier release of the same length, or is the default value when nothing was held; an array
    // still held could contain anything there, so it is refused.
    if (getDrawOutline()) {
        if (releasedArrays() & array) {
            if (entries != walk.n)
                return false;
            other = released[1];
        } else if (held.isEmpty()) {
            other = T();
        } else {
            return false;
        }
    }
    held = QVector<T>();
    entries = int(walk.n);
    released[0] = value;
    released[1] = other;
    setArraysReleased(array, true);
    return true;
}

// Reads a single entry of a released array from its recorded pair, so that a lookup does not bring
// the whole array back. An index outside the recorded length gives the value passed as missing.
template <class T>
T CSurface::releasedEntry(int v, int entries, const T (&released)[2], const T& missing) const
{
    if (v < 0 || v >= entries)
        return missing;
    // As restoreArrays makes the array: by the evaluated flags when it has one entry per vertex.
    const qint64 n = m_nLaidImax * m_nLaidJmax;
    if (entries != n)
        return released[0];
    const QVector<char>& flags = heldSurfaceArrays().m_vEvaluated;
    // Flags still held are taken first; when they are gone too, the recorded layout gives the same
    // answer.
    const bool evaluated = flags.size() == n ? flags.at(v) != 0 : isLaidEvaluated(v);
    return evaluated ? released[0] : released[1];
}

float CSurface::heldValue(int v) const
{
    // An array that is not released is read by the base class.
    if (!(releasedArrays() & Array_Value))
        return CSurfaceFrame::heldValue(v);
    return releasedEntry(v, m_nReleasedValues, m_fReleasedValue, 0.0f);
}

DVector3D CSurface::heldThreshold(int v) const
{
    if (!(releasedArrays() & Array_Threshold))
        return CSurfaceFrame::heldThreshold(v);
    return releasedEntry(v, m_nReleasedThresholds, m_ReleasedThreshold, DVector3D(0, 0, 1));
}

void CSurface::prepareSurfaceSolution(long long repeat)
{
    // The range starts inverted, so the first value that counts sets both ends. If none counts,
    // the minimum stays DBL_MAX, which is tested at the end.
    m_dMinimumValue = DBL_MAX;
    m_dMaximumValue = -DBL_MAX;
    const SWalk walk = beginWalk(repeat);
    CDisposer disposer;
    IGrid* grid = walk.n > 0 ? fetchGrid(disposer) : nullptr;
    IStructredSolution* solution = walk.n > 0 ? fetchBlockSolution(getScalarVariable(), disposer) : nullptr;
    // Without a solution every node has the one value that stands for none.
    const double none = solution || walk.n == 0 ? 0.0 : getScalar(1, 1, nullptr);
    // Without a solution every node gets the same value, so the array need not exist. If the
    // shortcut is refused, stepArrays brings a released array back before it is filled.
    const bool uniform = m_nItemId != -1 && grid && !solution &&
                         keepUniform(Array_Value, surfaceArraysWith(0).m_vValue, m_nReleasedValues, m_fReleasedValue,
                                     walk, float(none));
    SSurfaceArrays& s = uniform ? surfaceArraysWith(0) : stepArrays(Array_Value);
    if (walk.n == 0)
        return;
    if (!uniform)
        s.m_vValue.resize(int(walk.n * walk.r));
    if (m_nItemId == -1 || !grid)
        return;
    IStructredSolution* hole = fetchSurfaceHoleSolution(disposer);
    // The tolerance is read once, for the first extreme found.
    double tolerance = 0.0;
    bool toleranceRead = false;
    const auto locate = [&](long long a, long long b) {
        if (!toleranceRead) {
            tolerance = cellPointTolerance();
            toleranceRead = true;
        }
        bool valid = false;
        return getPoint(a, b, valid, grid, tolerance);
    };
    // Walked even when no array is filled, as the extremes and their locations are found here as
    // well.
    forEachNode(walk, [&](long long a, long long b, qint64 v) {
        const double x = solution ? getScalar(a, b, solution) : none;
        if (!uniform)
            fillRepeated(s.m_vValue, walk, v, float(x));
        // The value has been stored by now; blanked nodes and values outside the accepted range
        // only stay out of the extremes.
        if ((hole && isHoleValue(getScalar(a, b, hole))) || !isRangeValue(x))
            return;
        // The strict comparison keeps the first node in walk order when several share the extreme.
        // The point is fetched only when a new extreme turns up.
        if (x < m_dMinimumValue) {
            m_dMinimumValue = x;
            m_MinimumLocation = locate(a, b);
        }
        if (x > m_dMaximumValue) {
            m_dMaximumValue = x;
            m_MaximumLocation = locate(a, b);
        }
    });
    setValuesMissing(getScalarVariable() != -1 && lacksValues(solution));
    m_Colormap.m_LocalRange = QPointF(m_dMinimumValue, m_dMaximumValue);
    // Without any counted value the range is still inverted, and the colormap keeps the one it
    // had.
    if (getBindColormapToLocalRange() && m_dMinimumValue != DBL_MAX)
        m_Colormap.m_Range = QPointF(m_dMinimumValue, m_dMaximumValue);
}

void CSurface::prepareSurfaceThreshold(long long repeat)
{
    const SWalk walk = beginWalk(repeat);
    const CThreshold threshold(getThresholdEnabled(), getThresholdVariable(), getThresholdRange());
    const auto& constraints = threshold.getConstraintList();
    // Constraints beyond the second are ignored: three enabled ones give used = 2. The third
    // component is reserved for blanking and is filled even when the threshold is off.
    const int used = walk.n > 0 && threshold.getEnabled() ? qMin(constraints.size(), g_nThresholdSlots) : 0;
    CDisposer disposer;
    IStructredSolution* solutions[3] = {nullptr, nullptr, nullptr};
    const IVector3D first = walk.n > 0 ? getIJK(1, 1) : IVector3D();
    const IVector3D last = walk.n > 0 ? getIJK(walk.imax, walk.jmax) : IVector3D();
    for (int k = 0; k < used; ++k)
        solutions[k] = fetchSolution(constraints.at(k).variableId, first, last, disposer);
    if (IStructredSolution* hole = walk.n > 0 ? fetchSurfaceHoleSolution(disposer) : nullptr)
        solutions[2] = hole;
    // A slot without a solution holds the one value that stands for none at every node.
    const double none = walk.n > 0 ? getScalar(1, 1, nullptr) : 0.0;
    // Only with all three slots empty is the entry the same at each node. keepUniform is called
    // last because it changes the record as soon as it succeeds.
    if (!solutions[0] && !solutions[1] && !solutions[2] &&
        keepUniform(Array_Threshold, surfaceArraysWith(0).m_vThreshold, m_nReleasedThresholds, m_ReleasedThreshold,
                    walk, DVector3D(none, none, none)))
        return;
    SSurfaceArrays& s = stepArrays(Array_Threshold);
    if (walk.n == 0)
        return;
    s.m_vThreshold.resize(int(walk.n * walk.r));
    const auto slot = [&](int k, long long a, long long b) {
        // A slot without a solution is filled as well, so each entry has three defined components.
        return solutions[k] ? getScalar(a, b, solutions[k]) : none;
    };
    forEachNode(walk, [&](long long a, long long b, qint64 v) {
        fillRepeated(s.m_vThreshold, walk, v, DVector3D(slot(0, a, b), slot(1, a, b), slot(2, a, b)));
    });
}

void CSurface::prepareSurfaceVec(long long repeat)
{
    SSurfaceArrays& s = arrays();
    const SWalk walk = beginWalk(repeat);
    if (walk.n == 0)
        return;
    s.m_vVector.resize(int(walk.n * walk.r));
    CDisposer disposer;
    IStructredSolution* solution = fetchBlockSolution(getVectorVariable(), disposer);
    // Without a solution the array still has its full length, with whatever entries resize left in
    // it.
    if (!solution)
        return;
    forEachNode(
        walk, [&](long long a, long long b, qint64 v) { fillRepeated(s.m_vVector, walk, v, getVec(a, b, solution)); });
}

// Gives each node r vertices at the same point, told apart by the third index component, and
// appends its glyph indices. With r = 5, node 7 owns vertices 35 to 39 with third components 0 to
// 4. Interior nodes are included even when only the outline is drawn, because isEvaluated is not
// asked.
void CSurface::prepareVectorsGeometry()
{
    SSurfaceArrays& s = arrays();
    const CTransform transform = beginGlyphPass();
    const long long imax = getImax();
    const long long jmax = getJmax();
    const qint64 n = imax > 0 && jmax > 0 ? imax * jmax : 0;
    const long long r = repeatCount(5);
    CDisposer disposer;
    // Tests the size with the repeats counted in, and room for 14 indices per node, the same
    // number reserved below.
    IGrid* grid = n > 0 && acceptSurfaceSize(n * r, 14 * n) ? fetchGrid(disposer) : nullptr;
    if (!grid) {
        abandonGlyphPass();
        return;
    }
    const double tolerance = cellPointTolerance();
    IStructredSolution* hole = fetchSurfaceHoleSolution(disposer);
    s.m_vPoint.resize(int(n * r));
    s.m_vNormal.resize(int(n * r));
    s.m_vIJ.resize(int(n * r));
    s.m_vIsOutline.fill(0.0f, int(n * r));
    s.m_vWireframeIndex.clear();
    s.m_vWireframeIndex.reserve(int(14 * n));
    bool valid = false;
    for (long long a = 1; a <= imax; ++a)
        for (long long b = 1; b <= jmax; ++b) {
            const qint64 p = (a - 1) * jmax + (b - 1);
            const DVector3D point = getPoint(a, b, valid, grid, tolerance);
            for (long long k = 0; k < r; ++k) {
                s.m_vPoint[int(p * r + k)] = point;
                // a and b are stored counted from 0 here, while the surface pass stores them from
                // 1.
                s.m_vIJ[int(p * r + k)] = DVector3D(double(a - 1), double(b - 1), double(k));
            }
            addGlyphPoint(point, IVector3D(a, b, 0), hole && isHoleValue(getScalar(a, b, hole)));
            appendGlyphIndices(s.m_vWireframeIndex, p);
        }
    // A separate walk after the points, because nodeNormal reads the neighbours ahead, which the
    // first walk had not yet reached.
    if (imax >= 2 && jmax >= 2) {
        // Reads the first of the r copies of a node; the others hold the same point.
        auto point = [&](long long a, long long b) { return s.m_vPoint.at(int(((a - 1) * jmax + (b - 1)) * r)); };
        for (long long a = 1; a <= imax; ++a)
            for (long long b = 1; b <= jmax; ++b) {
                const qint64 p = (a - 1) * jmax + (b - 1);
                std::fill(s.m_vNormal.begin() + p * r, s.m_vNormal.begin() + (p + 1) * r,
                          nodeNormal(a, b, imax, jmax, point));
            }
    } else {
        s.m_vNormal.fill(DVector3D(0.0, 0.0, 1.0));
    }
    finishGlyphPass(transform);
}

// Cuts each cell with each level that passes through it and adds the resulting segments. Points,
// values and usability are gathered first, so that a node shared by up to four cells is read once.
void CSurface::prepareContoursGeometry()
{
    const CTransform transform = beginContourPass(false);
    const DVector3D normal(0.0, 0.0, 1.0);
    const long long imax = getImax();
    const long long jmax = getJmax();
    const QVector<double> levels = contourLevels();
    // Needs at least one cell and one level. The pass is finished on this way out too, so that it
    // does not stay open.
    if (imax <= 1 || jmax <= 1 || levels.isEmpty() || !acceptSurfaceSize(imax * jmax, 0)) {
        finishContourPass(transform, normal);
        return;
    }
    CDisposer disposer;
    IGrid* grid = fetchGrid(disposer);
    const IVector3D first = getIJK(1, 1);
    const IVector3D last = getIJK(imax, jmax);
    IStructredSolution* solution = fetchSolution(getScalarVariable(), first, last, disposer);
    const qint64 holeId = contourHoleVariableId();
    IStructredSolution* hole = holeId == -1 ? nullptr : fetchSolution(holeId, first, last, disposer);
    // Blanking that cannot be had blanks nothing.
    if (hole && lacksValues(hole))
        hole = nullptr;
    // Each node's point, value and usability (valid, not blanked, a finite value), read once.
    const int n = int(imax * jmax);
    QVector<DVector3D> points(n);
    QVector<double> values(n);
    QVector<char> usable(n);
    for (long long a = 1; a <= imax; ++a)
        for (long long b = 1; b <= jmax; ++b) {
            const int v = int((a - 1) * jmax + (b - 1));
            double point[3];
            bool valid = false;
            getPoint(point, a, b, valid, grid, 0.0);
            points[v] = DVector3D(point);
            values[v] = getScalar(a, b, solution);
            // A value that is NaN or infinite makes the node unusable, and with it all cells that
            // touch it.
            usable[v] = valid && std::isfinite(values[v]) && !(hole && isHoleValue(getScalar(a, b, hole))) ? 1 : 0;
        }
    setValuesMissing(getScalarVariable() != -1 && lacksValues(solution));
    // The first and last level serve as the bounds for skipping cells, so the levels have to come
    // in ascending order.
    const double lowest = levels.first();
    const double highest = levels.last();
    for (long long a = 1; a < imax; ++a)
        for (long long b = 1; b < jmax; ++b) {
            // Corners 0 (a, b), 1 (a + 1, b), 2 (a + 1, b + 1), 3 (a, b + 1).
            const int corner[4] = {int((a - 1) * jmax + (b - 1)), int(a * jmax + (b - 1)), int(a * jmax + b),
                                   int((a - 1) * jmax + b)};
            if (!usable[corner[0]] || !usable[corner[1]] || !usable[corner[2]] || !usable[corner[3]])
                continue;
            DVector3D p[4];
            double v[4];
            for (int c = 0; c < 4; ++c) {
                p[c] = points.at(corner[c]);
                v[c] = values.at(corner[c]);
            }
            const double cellMin = std::min({v[0], v[1], v[2], v[3]});
            const double cellMax = std::max({v[0], v[1], v[2], v[3]});
            if (lowest > cellMax || cellMin > highest)
                continue;
            for (int j = 0; j < levels.size(); ++j) {
                const double level = levels.at(j);
                // A level outside the range of the cell crosses none of its edges.
                if (!(cellMin <= level && level <= cellMax))
                    continue;
                // Which corners lie at or below the level.
                int below = 0;
                for (int c = 0; c < 4; ++c)
                    if (level - v[c] >= 0.0)
                        below |= 1 << c;
                // Up to four segments, each from two crossings x -> y.
                const int* row = g_QuadSegments[below];
                // Four entries make one segment and -1 ends the row. The saddle rows use all 16
                // entries before it, so the bound and the end mark stop at the same place.
                for (int e = 0; e < 16 && row[e] >= 0; e += 4)
                    addContourSegment(contourCrossing(p[row[e]], v[row[e]], p[row[e + 1]], v[row[e + 1]], level),
                                      contourCrossing(p[row[e + 2]], v[row[e + 2]], p[row[e + 3]], v[row[e + 3]], level),
                                      level, IVector3D(j, 0, 0));
            }
        }
    finishContourPass(transform, normal);
}

// The solution pass comes first and sets the value range and colormap before levels and segments
// are made. Both report missing values, so the report of the geometry pass is the one that stands.
void CSurface::prepareContours()
{
    prepareSurfaceSolution(1);
    prepareContoursGeometry();
    prepareSurfaceThreshold(1);
}

// Fills the description of a picked point. For a surface point the indices lead to the ijk and the
// value is read anew; a contour item brings its own value, and ijk stays as the caller passed it.
void CSurface::getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                            QString& text)
{
    if (!item)
        return;
    const bool contours = item->m_nGroup == SurfaceNeed_Contour;
    const long long a = item->m_IJK[0];
    const long long b = item->m_IJK[1];
    position = DVector3D(item->m_Position);
    name.clear();
    text.clear();
    // DBL_MAX stands for no value, and stays when no colormap is drawn or the values cannot be
    // had.
    value = DBL_MAX;
    if (!contours)
        ijk = getIJK(a, b);
    if (!contours && !isColormapDrawn())
        return;
    const qint64 index = VariableManager()->getIndex(getScalarVariable());
    const QVector<IVariable*>& variables = VariableManager()->getVariableList();
    const IVariable* variable =
        getScalarVariable() != -1 && index >= 0 && index < variables.size() ? variables.at(int(index)) : nullptr;
    if (variable)
        name = variable->getName();
    if (contours) {
        value = item->m_dValue;
    } else {
        CDisposer disposer;
        // Asks for the range of this single node only, not for the whole sheet.
        IStructredSolution* solution = fetchSolution(getScalarVariable(), ijk, ijk, disposer);
        // Values that cannot be had show none.
        if (!lacksValues(solution))
            value = getScalar(a, b, solution);
    }
    if (!variable || !variable->getIsFlagD() || value == DBL_MAX)
        return;
    // The sign is dropped for the lookup but kept in the text: -12 looks up item 12 and shows
    // [-12].
    const double id = std::fabs(value);
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    // The bound lies below the largest qint64, so the cast cannot overflow. A NaN fails the
    // comparison and is shown as no item.
    const CItem* named = simulation && id < 9.0e18 ? simulation->getItem(qint64(id), -1) : nullptr;
    text = named ? QString(": %1 [%2]").arg(named->getFullName(), QString::number(value, 'g', 6))
                 : QStringLiteral(": None");
}
