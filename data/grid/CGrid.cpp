/*
 * Answers what can be worked out for a structured block from its point lookups: counts, index
 * arithmetic, cell centres and faces, coordinate ranges, sample points and the arrays of a flat
 * block turned about an axis. Coordinates are read through the virtual pointByIndex and
 * pointByIJK, except where RangePlaneNormal can read held arrays directly. Linear indices run
 * fastest in I, then J, then K, counted from the IJK offset. Ranges come from a walk over the
 * block's six faces; Range starts it when the stored values are still unset, and
 * clearCoordinateCaches makes them unset again. The revolve arrays, the search tree and its query
 * guide are owned here and released by the destructor.
 */
#include "data/grid/CGrid.h"

#include "core/CGridNode.h"
#include "core/CTransform.h"
#include "data/grid/GridGeometry.h"
#include "data/grid/IGridRegistry.h"

#include "core/PoolParts.h"

#include <QtMath>

#include <cmath>
#include <new>
#include <vector>

namespace
{
// Rows of a box's boundary one part of its walk over the pool takes.
constexpr size_t g_nBoundaryRowsPerPart = 16;

// A row of the boundary walk below: index a along direction d, b along the next; the third runs.
struct SBoundaryRow
{
    int d;
    qint64 a;
    qint64 b;
};

// rowVisit(row) for the rows of the boundary walk below, in its order.
template <typename Visit> void walkBoundaryRows(const qint64* lo, const qint64* hi, Visit&& rowVisit)
{
    // A step of the full width makes the loop over a stop at lo and hi only: for 1..5 the step is
    // 4 and a takes 1 and 5. A width of zero needs the step 1, or the loop would never advance.
    qint64 step[3];
    for (int d = 0; d < 3; ++d)
        step[d] = hi[d] - lo[d] == 0 ? 1 : hi[d] - lo[d];
    // Points on the box's edges and corners belong to several faces and are visited more than
    // once, so a visitor must tolerate repeats, as a minimum or maximum does. A box with hi below
    // lo in every direction gives no rows.
    for (int d = 0; d < 3; ++d) {
        const int d1 = (d + 1) % 3;
        for (qint64 a = lo[d]; a <= hi[d]; a += step[d])
            for (qint64 b = lo[d1]; b <= hi[d1]; ++b)
                rowVisit(SBoundaryRow{d, a, b});
    }
}

// visit(ijk) for the points of one row, in order.
template <typename Visit>
void walkBoundaryRow(const SBoundaryRow& row, const qint64* lo, const qint64* hi, Visit&& visit)
{
    const int d1 = (row.d + 1) % 3;
    const int d2 = (row.d + 2) % 3;
    qint64 ijk[3];
    ijk[row.d] = row.a;
    ijk[d1] = row.b;
    for (qint64 c = lo[d2]; c <= hi[d2]; ++c) {
        ijk[d2] = c;
        visit(ijk);
    }
}

// Visits the points of the six faces of the IJK box [lo, hi]: for each
// direction d the index of d takes lo and hi only (every value when the box is
// one point thick there), the other two run over the box.
template <typename Visit> void walkBoxBoundary(const qint64* lo, const qint64* hi, Visit&& visit)
{
    walkBoundaryRows(lo, hi, [&](const SBoundaryRow& row) { walkBoundaryRow(row, lo, hi, visit); });
}

// Probe index of a direction of n points.
qint64 probeIndex(qint64 n)
{
    // About the middle of 1..n: 10 gives 5, 4 gives 3, 2 and 3 give 1. For n of 2 or more the
    // result is at most n - 1, so the next index is still a point of the block; getIsRightHand
    // relies on this.
    return qint64(std::min(2.0 * std::floor(double(n) / 4.0) + 1.0, double(n)));
}
} // namespace

CGrid::CGrid()
{
    ClearEdgeData();
    for (int a = 0; a < 3; ++a) {
        // The minimum above the maximum marks a range as not yet computed; Range tests for exactly
        // this pair, and any first coordinate scanned replaces both ends.
        m_Range[a][0] = s_dUnset;
        m_Range[a][1] = -s_dUnset;
        m_MinIJK[a] = m_IJKOffset;
        m_MaxIJK[a] = m_IJKOffset;
    }
}

CGrid::~CGrid()
{
    ClearRevolveVec();
    deleteSearchTree();
}

void CGrid::Dispose()
{
    GridRegistry().disposeGrid(this);
}

void CGrid::setData(const QString& fileName, qint64 fileIndex, const IVector3D& dimension, const IVector3D& ijkOffset,
                    bool structured)
{
    // Only stores the values: ranges, edge data and the search tree already computed are left as
    // they stand.
    m_FileName = fileName;
    m_nFileIndex = fileIndex;
    m_Dimension = dimension;
    m_IJKOffset = ijkOffset;
    m_bIsStructured = structured;
}

bool CGrid::is2D() const
{
    const IVector3D dim = getDimension();
    const IVector3D offset = getIJKOffset();
    return dim.i == offset.i || dim.j == offset.j || dim.k == offset.k;
}

qint64 CGrid::getPointCount() const
{
    const IVector3D dim = getDimension();
    return dim.i * dim.j * dim.k;
}

qint64 CGrid::getEdgeCount() const
{
    const IVector3D n = getDimension();
    const IVector3D c = getCellDimension();
    // Edges along one direction number its cells times the points of the other two. A block of 3 x
    // 4 x 5 points has 2 x 3 x 4 cells, so 2*4*5 + 3*3*5 + 3*4*4 = 133 edges.
    return c.i * n.j * n.k + n.i * c.j * n.k + n.i * n.j * c.k;
}

qint64 CGrid::getFaceCount() const
{
    const IVector3D n = getDimension();
    const IVector3D c = getCellDimension();
    // Faces across one direction number its points times the cells of the other two: for 3 x 4 x 5
    // points, 3*3*4 + 2*4*4 + 2*3*5 = 98.
    return n.i * c.j * c.k + c.i * n.j * c.k + c.i * c.j * n.k;
}

qint64 CGrid::getCellCount() const
{
    const IVector3D c = getCellDimension();
    return c.i * c.j * c.k;
}

IVector3D CGrid::getCellDimension() const
{
    IVector3D c = getDimension() - IVector3D(1, 1, 1);
    for (int d = 0; d < 3; ++d) {
        // A direction one point thick counts as one cell, so that a surface of 5 x 4 x 1 points
        // has 4 x 3 x 1 = 12 cells and not zero.
        if (component(c, d) == 0)
            component(c, d) = 1;
    }
    return c;
}

QStringList& CGrid::getBCNameList(bool)
{
    // The flag is ignored. The reference is to the grid's own list, so changes by the caller are
    // changes to the grid.
    return m_BCNameList;
}

BCPolygonList& CGrid::getBCPolygonList(bool)
{
    return m_BCPolygonList;
}

IVector3D CGrid::getIJKMax() const
{
    return getIJKOffset() + getDimension() - IVector3D(1, 1, 1);
}

// Judges the block by one cell near its middle: the triple product of the edges leaving the probe
// point along I, J and K is negative for a left-handed cell. Flat blocks and blocks whose offset
// is not (1, 1, 1) are reported right-handed without a test, and so is a probed cell whose product
// is zero.
bool CGrid::getIsRightHand() const
{
    if (is2D())
        return true;
    if (!(getIJKOffset() == IVector3D(1, 1, 1)))
        return true;
    const IVector3D dim = getDimension();
    const qint64 i = probeIndex(dim.i);
    const qint64 j = probeIndex(dim.j);
    const qint64 k = probeIndex(dim.k);
    const DVector3D p0 = getP(i, j, k);
    const DVector3D a = getP(i + 1, j, k) - p0;
    const DVector3D b = getP(i, j + 1, k) - p0;
    const DVector3D c = getP(i, j, k + 1) - p0;
    return dot(cross(a, b), c) >= 0.0;
}

DVector3D CGrid::getIdentifyPoint(qint64 n) const
{
    // The indices below count from 1. For 9 x 9 x 9 points the four samples are (1, 1, 1), (5, 5,
    // 5), (9, 9, 9) and (3, 5, 7); the last uses a different fraction of each direction, so it
    // lies off the diagonal of the others.
    const IVector3D dim = getDimension();
    switch (n) {
    case 0:
        return getP(IVector3D(1, 1, 1));
    case 1:
        return getP(IVector3D(probeIndex(dim.i), probeIndex(dim.j), probeIndex(dim.k)));
    case 2:
        return getP(dim);
    case 3:
        return getP(IVector3D(std::min(dim.i / 4 + 1, dim.i), std::min(2 * (dim.j / 4) + 1, dim.j),
                              std::min(3 * (dim.k / 4) + 1, dim.k)));
    default:
        return DVector3D();
    }
}

QVector<DVector3D> CGrid::getIdentifyPointList() const
{
    return {getIdentifyPoint(0), getIdentifyPoint(1), getIdentifyPoint(2), getIdentifyPoint(3)};
}

QVector<IVector3D> CGrid::getIdentifyDeltaIJKList() const
{
    const IVector3D dim = getDimension();
    QVector<IVector3D> list;
    // The nearest neighbour of the first point, along K for a thick block and along J for one that
    // is flat in K; a block with a single J and K index gets no such entry.
    if (dim.k > 1)
        list.append(IVector3D(1, 1, 2));
    else if (dim.j > 1)
        list.append(IVector3D(1, 2, 1));
    list.append(IVector3D(dim.i, 1, 1));
    list.append(IVector3D(1, dim.j, 1));
    list.append(IVector3D(1, 1, dim.k));
    list.append(dim);
    if (dim.i < 1 || dim.j < 1 || dim.k < 1)
        return list;
    // The stride is a quarter of the dimension rounded up, so a direction gives at most four
    // samples and the lattice at most 64. With 10 points the stride is 3 and the samples are 1, 4,
    // 7 and 10. The dimensions are at least 1 here, so the strides are too and the loops advance.
    // Entries may repeat ones already appended above.
    const qint64 si = (dim.i + 3) / 4;
    const qint64 sj = (dim.j + 3) / 4;
    const qint64 sk = (dim.k + 3) / 4;
    for (qint64 i = 1; i <= dim.i; i += si) {
        for (qint64 j = 1; j <= dim.j; j += sj) {
            for (qint64 k = 1; k <= dim.k; k += sk)
                list.append(IVector3D(i, j, k));
        }
    }
    return list;
}

bool CGrid::isInsideRange(qint64 i, qint64 j, qint64 k) const
{
    const IVector3D o = getIJKOffset();
    const IVector3D n = getDimension();
    return i >= o.i && i < o.i + n.i && j >= o.j && j < o.j + n.j && k >= o.k && k < o.k + n.k;
}

qint64 CGrid::getCellIndex(const qint64& i, const qint64& j, const qint64& k) const
{
    const IVector3D o = getIJKOffset();
    const IVector3D c = getCellDimension();
    // Strides are cell counts, not point counts, so this differs from the point index of the
    // cell's first corner. With 5 x 4 x 3 points and offset 1, cell (2, 2, 1) is 1 + 4*1 = 5,
    // while its corner is point 6.
    return (i - o.i) + c.i * ((j - o.j) + c.j * (k - o.k));
}

IVector3D CGrid::extractIJK(qint64 n) const
{
    const IVector3D o = getIJKOffset();
    const IVector3D dim = getDimension();
    const qint64 plane = dim.i * dim.j;
    if (dim.i <= 0 || plane <= 0)
        return o;
    // The inverse of linearIndex. With 5 x 4 x 3 points and offset 1, index 27 gives i = 1 + 27 %
    // 5 = 3, j = 1 + 7 / 5 = 2 and k = 1 + 27 / 20 = 2. The index is not checked against the point
    // count.
    return IVector3D(o.i + n % dim.i, o.j + (n % plane) / dim.i, o.k + n / plane);
}

void CGrid::pointByIJK(qint64 i, qint64 j, qint64 k, double* out) const
{
    pointByIndex(linearIndex(i, j, k), out);
}

void CGrid::getP(const qint64& i, const qint64& j, const qint64& k, double* out) const
{
    pointByIJK(i, j, k, out);
}

void CGrid::getP(const IVector3D& ijk, double* out) const
{
    pointByIJK(ijk.i, ijk.j, ijk.k, out);
}

void CGrid::getP(const qint64& index, double* out) const
{
    pointByIndex(index, out);
}

void CGrid::getP(const qint64& i, const qint64& j, const qint64& k, DVector3D& out) const
{
    // Started from the caller's value because the lookup may write nothing, and the copy back
    // would then overwrite out with garbage.
    double p[3] = {out.x, out.y, out.z};
    pointByIJK(i, j, k, p);
    out = DVector3D(p);
}

void CGrid::getP(const IVector3D& ijk, DVector3D& out) const
{
    getP(ijk.i, ijk.j, ijk.k, out);
}

void CGrid::getP(const qint64& index, DVector3D& out) const
{
    double p[3] = {out.x, out.y, out.z};
    pointByIndex(index, p);
    out = DVector3D(p);
}

DVector3D CGrid::getP(const qint64& i, const qint64& j, const qint64& k) const
{
    double p[3] = {0.0, 0.0, 0.0};
    pointByIJK(i, j, k, p);
    return DVector3D(p);
}

DVector3D CGrid::getP(const IVector3D& ijk) const
{
    return getP(ijk.i, ijk.j, ijk.k);
}

DVector3D CGrid::getP(const qint64& index) const
{
    double p[3] = {0.0, 0.0, 0.0};
    pointByIndex(index, p);
    return DVector3D(p);
}

void CGrid::getCell(const qint64& i, const qint64& j, const qint64& k, double* out, double tolerance) const
{
    const DVector3D c = getCell(i, j, k, tolerance);
    out[0] = c.x;
    out[1] = c.y;
    out[2] = c.z;
}

void CGrid::getCell(const IVector3D& cell, double* out, double tolerance) const
{
    getCell(cell.i, cell.j, cell.k, out, tolerance);
}

// Averages the distinct corners of the cell. Corners that fail isValid are left out, so a cell of
// a block flat in K is averaged over its four existing corners.
DVector3D CGrid::getCell(const qint64& i, const qint64& j, const qint64& k, double tolerance) const
{
    const IVector3D dim = getDimension();
    const IVector3D o = getIJKOffset();
    const qint64 base = (i - o.i) + dim.i * ((j - o.j) + dim.j * (k - o.k));
    DVector3D corners[8];
    int recorded = 0;
    DVector3D sum;
    for (int di = 0; di < 2; ++di) {
        for (int dj = 0; dj < 2; ++dj) {
            for (int dk = 0; dk < 2; ++dk) {
                if (!isValid(i + di, j + dj, k + dk))
                    continue;
                const DVector3D p = getP(base + di + dj * dim.i + dk * dim.i * dim.j);
                bool seen = false;
                for (int c = 0; c < recorded && !seen; ++c) {
                    // A corner within the tolerance on all three axes of one already recorded
                    // counts once, so a collapsed edge does not pull the centre towards itself: a
                    // cell with one edge shrunk to a point is divided by 7, not 8. The comparison
                    // is with recorded corners only, so near the tolerance the result can depend
                    // on their order.
                    seen = std::fabs(corners[c].x - p.x) <= tolerance && std::fabs(corners[c].y - p.y) <= tolerance &&
                           std::fabs(corners[c].z - p.z) <= tolerance;
                }
                if (seen)
                    continue;
                corners[recorded++] = p;
                sum += p;
            }
        }
    }
    return recorded == 0 ? DVector3D() : sum * (1.0 / double(recorded));
}

DVector3D CGrid::getCell(const IVector3D& cell, double tolerance) const
{
    return getCell(cell.i, cell.j, cell.k, tolerance);
}

// Gives the corners in rows, not around the face: p2 and p3 are both neighbours of p1, and p4 lies
// opposite it, so the outline runs p1, p2, p4, p3. Corners are not tested with isValid as in
// getCell, so the cell must have the next points the face's offsets reach.
void CGrid::CellFace(const IVector3D& cell, Face_e face, DVector3D& p1, DVector3D& p2, DVector3D& p3,
                     DVector3D& p4) const
{
    // Corner offsets (i, j, k) of p1 .. p4 for each face.
    static const int corners[6][4][3] = {
        {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}}, {{1, 0, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1}},
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 0}, {1, 1, 1}},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}},
    };
    DVector3D* out[4] = {&p1, &p2, &p3, &p4};
    // A face number outside the table gives the block's first point four times, so the outputs are
    // still written.
    if (face < 0 || face > 5) {
        for (DVector3D* p : out)
            *p = getP(qint64(0));
        return;
    }
    const IVector3D dim = getDimension();
    const IVector3D o = getIJKOffset();
    const qint64 base = (cell.i - o.i) + dim.i * ((cell.j - o.j) + dim.j * (cell.k - o.k));
    for (int c = 0; c < 4; ++c) {
        const int* d = corners[face][c];
        *out[c] = getP(base + d[0] + d[1] * dim.i + d[2] * dim.i * dim.j);
    }
}

// Scans only when asked to and only while both ends are unset; a range given through setRange is
// therefore kept. Without calculate, a range never computed comes back with its minimum above its
// maximum.
QPair<double, double> CGrid::Range(Axis_e axis, bool calculate)
{
    if (calculate && fuzzyCompare(m_Range[axis][0], s_dUnset) && fuzzyCompare(m_Range[axis][1], -s_dUnset))
        CalculateMinMax();
    return qMakePair(m_Range[axis][0], m_Range[axis][1]);
}

// The extremes of normal · p over the boundary of the box; interior points are not looked at. The
// normal is used as given, so the result scales with its length. A box without points gives the
// unset pair.
QPair<double, double> CGrid::RangePlaneNormal(const DVector3D& normal, const IVector3D& ijkMin,
                                              const IVector3D& ijkMax) const
{
    const qint64 lo[3] = {ijkMin.i, ijkMin.j, ijkMin.k};
    const qint64 hi[3] = {ijkMax.i, ijkMax.j, ijkMax.k};
    const SCoordinateArrays arrays = coordinateArrays();
    // The direct path indexes the arrays through linearIndex without further checks, so the box
    // has to pass this test first; otherwise the lookups below are used.
    if ((arrays.doubles[0] || arrays.floats[0]) && boxInHeldArrays(m_Dimension, m_IJKOffset, lo, hi, arrays.count))
        return arrays.doubles[0] ? heldRangePlaneNormal(normal, lo, hi, arrays.doubles)
                                 : heldRangePlaneNormal(normal, lo, hi, arrays.floats);
    double minimum = s_dUnset;
    double maximum = -s_dUnset;
    walkBoxBoundary(lo, hi, [&](const qint64* ijk) {
        double p[3] = {0.0, 0.0, 0.0};
        getP(ijk[0], ijk[1], ijk[2], p);
        const double s = normal.x * p[0] + normal.y * p[1] + normal.z * p[2];
        minimum = std::min(minimum, s);
        maximum = std::max(maximum, s);
    });
    return qMakePair(minimum, maximum);
}

template <typename T>
QPair<double, double> CGrid::heldRangePlaneNormal(const DVector3D& normal, const qint64* lo, const qint64* hi,
                                                  const T* const* coordinates) const
{
    // Rows in parts over the pool; the parts' ranges joined in the walk's order give what one walk gives.
    std::vector<SBoundaryRow> rows;
    walkBoundaryRows(lo, hi, [&](const SBoundaryRow& row) { rows.push_back(row); });
    // Rounded up, so a last short part is kept: a box of 5 x 5 x 5 points has 30 rows, which make
    // (30 + 15) / 16 = 2 parts of 16 and 14 rows. No rows make no parts.
    const qint64 parts = qint64(rows.size() + g_nBoundaryRowsPerPart - 1) / g_nBoundaryRowsPerPart;
    std::vector<QPair<double, double>> ranges(size_t(parts), qMakePair(s_dUnset, -s_dUnset));
    runParts(parts, [&](qint64 part) {
        // Each part writes its own slot and only reads the shared rows, so no lock is needed. The
        // joining loop after runParts relies on every part having finished by then.
        QPair<double, double>& range = ranges[size_t(part)];
        const size_t end = std::min(rows.size(), size_t(part + 1) * g_nBoundaryRowsPerPart);
        for (size_t r = size_t(part) * g_nBoundaryRowsPerPart; r < end; ++r)
            walkBoundaryRow(rows[r], lo, hi, [&](const qint64* ijk) {
                const qint64 n = linearIndex(ijk[0], ijk[1], ijk[2]);
                const double p[3] = {double(coordinates[0][n]), double(coordinates[1][n]), double(coordinates[2][n])};
                const double s = normal.x * p[0] + normal.y * p[1] + normal.z * p[2];
                range.first = std::min(range.first, s);
                range.second = std::max(range.second, s);
            });
    });
    double minimum = s_dUnset;
    double maximum = -s_dUnset;
    for (const QPair<double, double>& range : ranges) {
        minimum = std::min(minimum, range.first);
        maximum = std::max(maximum, range.second);
    }
    return qMakePair(minimum, maximum);
}

void CGrid::setRange(Axis_e axis, double minimum, double maximum)
{
    m_Range[axis][0] = minimum;
    m_Range[axis][1] = maximum;
}

IVector3D CGrid::MinIJK(Axis_e axis)
{
    // The extreme index is filled by the same scan as the range, so an unset range has to be
    // computed before it is read.
    Range(axis, true);
    return m_MinIJK[axis];
}

IVector3D CGrid::MaxIJK(Axis_e axis)
{
    Range(axis, true);
    return m_MaxIJK[axis];
}

void CGrid::CalculateMinMax()
{
    const IVector3D offset = getIJKOffset();
    for (int a = 0; a < 3; ++a) {
        // Put back to the offset first, so that a block without a valid point still reports an
        // index of the block.
        m_MinIJK[a] = offset;
        m_MaxIJK[a] = offset;
    }
    const IVector3D ijkMin = getIJKMin();
    const IVector3D ijkMax = getIJKMax();
    const qint64 lo[3] = {ijkMin.i, ijkMin.j, ijkMin.k};
    const qint64 hi[3] = {ijkMax.i, ijkMax.j, ijkMax.k};
    double minimum[3] = {s_dUnset, s_dUnset, s_dUnset};
    double maximum[3] = {-s_dUnset, -s_dUnset, -s_dUnset};
    walkBoxBoundary(lo, hi, [&](const qint64* ijk) {
        if (!isValid(ijk[0], ijk[1], ijk[2]))
            return;
        double p[3] = {0.0, 0.0, 0.0};
        getP(ijk[0], ijk[1], ijk[2], p);
        for (int a = 0; a < 3; ++a) {
            // The strict comparison keeps the first point in walk order among equal ones, so the
            // reported index does not change when edge points are visited again.
            if (p[a] < minimum[a]) {
                minimum[a] = p[a];
                m_MinIJK[a] = IVector3D(ijk);
            }
            if (p[a] > maximum[a]) {
                maximum[a] = p[a];
                m_MaxIJK[a] = IVector3D(ijk);
            }
        }
    });
    for (int a = 0; a < 3; ++a)
        setRange(Axis_e(a), minimum[a], maximum[a]);
}

void CGrid::CalculateMinMax(const qint64* ijkMin, const qint64* ijkMax, double* minOut, double* maxOut, double margin)
{
    for (int a = 0; a < 3; ++a) {
        minOut[a] = s_dUnset;
        maxOut[a] = -s_dUnset;
    }
    // Works on the caller's arrays and leaves the grid's stored ranges alone. The margin is
    // applied to visited points only, so a box with no valid point keeps the unset pair.
    walkBoxBoundary(ijkMin, ijkMax, [&](const qint64* ijk) {
        if (!isValid(ijk[0], ijk[1], ijk[2]))
            return;
        double p[3] = {0.0, 0.0, 0.0};
        getP(ijk[0], ijk[1], ijk[2], p);
        for (int a = 0; a < 3; ++a) {
            minOut[a] = std::min(minOut[a], p[a] - margin);
            maxOut[a] = std::max(maxOut[a], p[a] + margin);
        }
    });
}

qint64 CGrid::getReversedIndex(Direction_e direction, qint64 n) const
{
    // With offset 1 and 10 points, index 1 becomes 10, 10 becomes 1 and 4 becomes 7.
    return component(getDimension(), direction) + component(getIJKOffset(), direction) - n;
}

bool CGrid::GenerateRevolveVec(Axis_e axis, qint64 count, Precision_e precision)
{
    if (!(getIJKOffset() == IVector3D(1, 1, 1)))
        return false;
    // Only a flat block revolves, into a whole number of quarter turns: any
    // other request would leave positions unwritten or write past the arrays.
    const IVector3D dim = getDimension();
    const int r = dim.i == 1 ? 0 : (dim.j == 1 ? 1 : (dim.k == 1 ? 2 : -1));
    if (r < 0 || count <= 0 || count % 4 != 0)
        return false;
    // Done after the checks, so a refused request keeps the earlier arrays. From here on a failure
    // leaves none, because the old ones are already gone.
    ClearRevolveVec();

    IVector3D revolved = dim;
    for (int d = 0; d < 3; ++d) {
        // One position more than count: the last repeats the first after a full turn, which closes
        // the surface.
        if (component(revolved, d) == 1)
            component(revolved, d) = count + 1;
    }
    const qint64 total = revolved.i * revolved.j * revolved.k;
    const bool single = precision == Precision_Single;
    for (int a = 0; a < 3; ++a) {
        if (single)
            m_pRevolveFloatVec[a] = new (std::nothrow) float[size_t(total)]();
        else
            m_pRevolveDoubleVec[a] = new (std::nothrow) double[size_t(total)]();
        if (single ? !m_pRevolveFloatVec[a] : !m_pRevolveDoubleVec[a]) {
            ClearRevolveVec();
            return false;
        }
    }

    // Takes ijk by value because its flat index is replaced by the position. For a 5 x 3 x 1 block
    // with count 8 the result is 5 x 3 x 9; point (2, 3, 1) at position 4 goes to element 1 + (3*3
    // + 2)*5 = 56.
    auto store = [&](IVector3D ijk, qint64 position, const DVector3D& q) {
        component(ijk, r) = position;
        const qint64 n = (ijk.i - 1) + ((ijk.k - 1) * revolved.j + (ijk.j - 1)) * revolved.i;
        const double v[3] = {q.x, q.y, q.z};
        for (int a = 0; a < 3; ++a) {
            if (single)
                m_pRevolveFloatVec[a][n] = float(v[a]);
            else
                m_pRevolveDoubleVec[a][n] = v[a];
        }
    };

    // Position 1 + quarter * t holds the point turned by whole quarters
    // (exactly), position e + 1 + quarter * t the point turned by e / t of a
    // quarter and then by whole quarters; the turns are the same for every point.
    const qint64 t = count / 4;
    std::vector<DMatrix4x4> turns;
    turns.reserve(size_t(t));
    for (qint64 e = 1; e < t; ++e)
        turns.push_back(CTransform::RotationMatrix(double(e) * 0.5 / double(t) * M_PI, axis));
    for (qint64 i = 1; i <= dim.i; ++i) {
        for (qint64 j = 1; j <= dim.j; ++j) {
            for (qint64 k = 1; k <= dim.k; ++k) {
                const IVector3D ijk(i, j, k);
                const DVector3D p = getP(i, j, k);
                for (qint64 e = 0; e < t; ++e) {
                    DVector3D q = e == 0 ? p : turns[size_t(e - 1)].Map(p);
                    // Only the unturned point takes a fifth position, the closing one at count +
                    // 1; for any other e it would lie beyond the last position.
                    for (qint64 quarter = 0; quarter <= (e == 0 ? 4 : 3); ++quarter) {
                        store(ijk, e + 1 + quarter * t, q);
                        q = CTransform::Rotate90(axis, q);
                    }
                }
            }
        }
    }
    return true;
}

void CGrid::ClearRevolveVec()
{
    for (int a = 0; a < 3; ++a) {
        delete[] m_pRevolveFloatVec[a];
        delete[] m_pRevolveDoubleVec[a];
        m_pRevolveFloatVec[a] = nullptr;
        m_pRevolveDoubleVec[a] = nullptr;
    }
}

bool CGrid::fuzzyCompare(double a, double b)
{
    // A relative test against zero would accept only zero itself, so an absolute tolerance is used
    // when either value is zero.
    if (a == 0.0 || b == 0.0)
        return std::fabs(a - b) <= 1e-12;
    // Relative to the smaller magnitude: 1000 and 1000 + 5e-10 are equal, 1000 and 1000 + 1e-8 are
    // not. Equality does not carry over: 1e-13 and 2e-13 both equal 0 but not each other.
    return std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b));
}

void CGrid::clearCoordinateCaches()
{
    // The revolve arrays are not touched here; they stay until ClearRevolveVec or the next
    // accepted GenerateRevolveVec.
    ClearEdgeData();
    deleteSearchTree();
    const IVector3D offset = getIJKOffset();
    for (int a = 0; a < 3; ++a) {
        m_Range[a][0] = s_dUnset;
        m_Range[a][1] = -s_dUnset;
        m_MinIJK[a] = offset;
        m_MaxIJK[a] = offset;
    }
}

void CGrid::appendUsedGrids(QVector<IGrid*>& list, IGrid* grid)
{
    if (!grid)
        return;
    // Grids keep the order of their first appearance. The list holds plain pointers and takes no
    // ownership.
    for (IGrid* used : grid->getUsedGrids()) {
        if (!list.contains(used))
            list.append(used);
    }
}

void CGrid::deleteSearchTree()
{
    // The guide serves queries of this tree, so it goes first, and before the early return so that
    // it is released even when there is no tree.
    deleteQueryGuide();
    if (!m_pInterpolationSearchTree)
        return;
    m_pInterpolationSearchTree->ClearData();
    delete m_pInterpolationSearchTree;
    // Cleared so that a later call, such as the one from the destructor, does not delete the tree
    // twice.
    m_pInterpolationSearchTree = nullptr;
}
