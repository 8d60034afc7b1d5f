/*
 * Cuts the chosen secondary grid lines into segments and searches the primary box for them. Load
 * marks the collar points unset, builds the segment array with optional extensions, runs
 * CalculateCollarPoints and reports TaskDone only when no point is left unset. The search halves
 * the primary box recursively and moves segments that cannot meet the current box behind the
 * others in the shared array, so a deeper level never looks at more segments than the one above.
 * GetEdgesRange supplies the box used for this culling.
 */
#include "data/collar/CCollarSolver.h"

#include "data/collar/CCollarGrid.h"
#include "data/grid/CGrid.h"
#include "data/grid/GridGeometry.h"
#include "data/grid/IGridRegistry.h"
#include "data/collar/Segment.h"
#include "framework/CDisposer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
bool isUnset(const DVector3D& p)
{
    // Only x is compared, and exactly, so a point must be marked by storing the sentinel itself.
    return p.x == CGrid::s_dUnset;
}

// Sets a segment from p0 to p1 with its widened box and line indexes.
void setSegment(Segment& s, const DVector3D& p0, const DVector3D& p1, double tolerance, qint64 lineB, qint64 lineC)
{
    const double a[3] = {p0.x, p0.y, p0.z};
    const double b[3] = {p1.x, p1.y, p1.z};
    for (int m = 0; m < 3; ++m) {
        s.start[m] = a[m];
        s.end[m] = b[m];
        // The widening gives thickness to a segment parallel to an axis: x from 2 to 2 with
        // tolerance 0.001 becomes 1.999 to 2.001.
        s.boxMin[m] = std::min(a[m], b[m]) - tolerance;
        s.boxMax[m] = std::max(a[m], b[m]) + tolerance;
    }
    s.lineB = double(lineB);
    s.lineC = double(lineC);
}
} // namespace

TaskStatus_e CCollarSolver::Load(IGrid* collarGrid)
{
    // A cast across to the sibling base of the collar grid classes; it gives null for a null
    // pointer or a plain grid.
    auto* collar = dynamic_cast<CCollarGrid*>(collarGrid);
    if (!collar)
        return TaskInvalid;
    CDisposer disposer;
    IGrid* primary = GridRegistry().getGrid(collar->m_nPrimaryGridId);
    disposer.append(primary);
    IGrid* secondary = GridRegistry().getGrid(collar->m_nSecondaryGridId);
    disposer.append(secondary);
    if (!primary || !secondary)
        return TaskInvalid;

    const IVector3D dim = collar->CollarDimension();
    // A collar without points in some direction gives n = 0, so nothing is allocated or marked
    // below.
    const qint64 n = dim.i > 0 && dim.j > 0 && dim.k > 0 ? dim.i * dim.j * dim.k : 0;
    // Existing storage is reused only when its dimension matches; otherwise offset and dimension
    // are set before the new allocation.
    if (collarGrid->MemoryUsage() == 0 || !(collarGrid->getDimension() == dim)) {
        collarGrid->setIJKOffset(IVector3D(1, 1, 1));
        collarGrid->setDimension(dim);
        if (n > 0 && !collarGrid->allocateMemory(n))
            return TaskMemoryRefused;
    }
    const DVector3D unset(CGrid::s_dUnset, CGrid::s_dUnset, CGrid::s_dUnset);
    // Marks each point before the search, since the count at the end recognises missed points by
    // this value.
    for (qint64 p = 0; p < n; ++p)
        collarGrid->setP(p, unset);

    if (!collar->AllocateSegments())
        return TaskMemoryRefused;
    const int a = collar->m_nSecondaryAxis[0];
    const int b = collar->m_nSecondaryAxis[1];
    const int c = collar->m_nSecondaryAxis[2];
    const IVector3D& lo = collar->m_SecondaryIJKMin;
    const IVector3D& hi = collar->m_SecondaryIJKMax;
    const double tolerance = collar->m_dTolerance;
    const qint64 amount = collar->SegmentAmount();
    qint64 built = 0;
    auto at = [&](qint64 i, qint64 j, qint64 k) {
        qint64 ijk[3];
        // Maps segment and line axes back to i, j, k: with axes 2, 0, 1 the call at(5, 1, 3) reads
        // getP(1, 3, 5).
        ijk[a] = i;
        ijk[b] = j;
        ijk[c] = k;
        return secondary->getP(ijk[0], ijk[1], ijk[2]);
    };
    // Appends a segment unless the array is full; counts it either way.
    auto add = [&](const DVector3D& p0, const DVector3D& p1, qint64 j, qint64 k) {
        // Line indexes are stored from 1, whatever the lower corner of the secondary box is.
        if (built < collar->m_nSegmentCount)
            setSegment(collar->m_pSegments[built], p0, p1, tolerance, j - component(lo, b) + 1,
                       k - component(lo, c) + 1);
        ++built;
    };
    // The upper end is excluded along a because a segment joins i and i + 1, while both line axes
    // include their last index.
    for (qint64 i = component(lo, a); i < component(hi, a); ++i) {
        for (qint64 j = component(lo, b); j <= component(hi, b); ++j) {
            for (qint64 k = component(lo, c); k <= component(hi, c); ++k)
                add(at(i, j, k), at(i + 1, j, k), j, k);
        }
    }
    const double e = collar->m_dExtensionFactor;
    if (e > 0.0) {
        for (qint64 j = component(lo, b); j <= component(hi, b); ++j) {
            for (qint64 k = component(lo, c); k <= component(hi, c); ++k) {
                const DVector3D p0 = at(component(lo, a), j, k);
                // Runs outward from the first point by e times the first segment: points at x = 1
                // and x = 3 with e = 0.5 end the extension at x = 0.
                add(p0, p0 - (at(component(lo, a) + 1, j, k) - p0) * e, j, k);
            }
        }
        for (qint64 j = component(lo, b); j <= component(hi, b); ++j) {
            for (qint64 k = component(lo, c); k <= component(hi, c); ++k) {
                const DVector3D p0 = at(component(hi, a), j, k);
                // The same at the far end: points at x = 7 and x = 9 with e = 0.5 end the
                // extension at x = 10.
                add(p0, p0 + (p0 - at(component(hi, a) - 1, j, k)) * e, j, k);
            }
        }
    }
    // As built also counts segments that found no room, this catches both a wrong total and a full
    // array before the search reads built entries.
    if (built != amount || built > collar->m_nSegmentCount)
        return TaskFailed;

    collarGrid->setIJKOffset(IVector3D(1, 1, 1));
    collarGrid->setDimension(dim);
    const int d = int(collar->m_ePrimaryDirection);
    const IVector3D& pmin = collar->m_PrimaryIJKMin;
    const IVector3D& pmax = collar->m_PrimaryIJKMax;
    CalculateCollarPoints(collarGrid, primary, d, component(pmin, d), pmin.i, pmax.i, pmin.j, pmax.j, pmin.k, pmax.k,
                          built, collar->m_pSegments, tolerance);

    qint64 unsetCount = 0;
    for (qint64 p = 0; p < n; ++p)
        unsetCount += isUnset(collarGrid->getP(p)) ? 1 : 0;
    if (unsetCount == 0)
        return TaskDone;

    // Points stay unset: the search does no work at its leaves, and how a
    // point would be repaired from the estimates of its set neighbours is
    // not settled, so no repair pass runs.
    return TaskFailed;
}

void CCollarSolver::CalculateCollarPoints(IGrid* collarGrid, IGrid* primary, int direction, qint64 startIndex,
                                          qint64 iMin, qint64 iMax, qint64 jMin, qint64 jMax, qint64 kMin, qint64 kMax,
                                          qint64 segmentCount, Segment* segments, double tolerance)
{
    // Extents count cells, not points: indexes 1 to 5 make 4.
    const qint64 extent[3] = {iMax - iMin, jMax - jMin, kMax - kMin};
    // The two directions across the primary one, taken cyclically: direction 2 gives 0 and 1. Only
    // these are ever split; the range along the primary direction goes down unchanged.
    const int d1 = (direction + 1) % 3;
    const int d2 = (direction + 2) % 3;
    // Ends the recursion at an empty box or at one a single cell wide in both directions across.
    if (extent[d1] <= 0 || extent[d2] <= 0 || (extent[d1] == 1 && extent[d2] == 1))
        return;
    const qint64 box[6] = {iMin, jMin, kMin, iMax, jMax, kMax};
    double boxMin[3];
    double boxMax[3];
    GetEdgesRange(primary, box, boxMin, boxMax);

    // Culling: the segments whose boxes overlap the box's move to the front.
    qint64 kept = segmentCount;
    qint64 n = 0;
    while (n < kept) {
        const Segment& s = segments[n];
        bool overlaps = true;
        // Boxes that merely touch count as overlapping, so a segment lying on a shared face is
        // kept for both halves.
        for (int m = 0; m < 3 && overlaps; ++m)
            overlaps = boxMin[m] <= s.boxMax[m] && s.boxMin[m] <= boxMax[m];
        if (overlaps) {
            ++n;
        } else {
            // The segment swapped in from the back is untested, so n stays and the next pass looks
            // at it.
            std::swap(segments[n], segments[kept - 1]);
            --kept;
        }
    }
    if (kept == 0)
        return;

    // Halves the wider direction; a tie goes to d2. Its extent is at least 2 here, so both halves
    // are smaller than the box and the recursion ends.
    const int split = extent[d1] > extent[d2] ? d1 : d2;
    qint64 lower[6] = {iMin, jMin, kMin, iMax, jMax, kMax};
    qint64 upper[6] = {iMin, jMin, kMin, iMax, jMax, kMax};
    // The halves share the middle index, so no cell is lost: 1 to 6 splits at 3 into 1 to 3 and 3
    // to 6.
    const qint64 mid = (box[split] + box[3 + split]) / 2;
    lower[3 + split] = mid;
    upper[split] = mid;
    // The first half may reorder the leading kept segments but leaves the same set there, so the
    // second half can work on the same array.
    CalculateCollarPoints(collarGrid, primary, direction, startIndex, lower[0], lower[3], lower[1], lower[4], lower[2],
                          lower[5], kept, segments, tolerance);
    CalculateCollarPoints(collarGrid, primary, direction, startIndex, upper[0], upper[3], upper[1], upper[4], upper[2],
                          upper[5], kept, segments, tolerance);
}

void CCollarSolver::CalculateCollarPointsFinal(IGrid*, IGrid*, int, qint64, qint64, qint64, qint64, qint64, qint64,
                                               qint64, qint64, Segment*, double)
{}

void CCollarSolver::GetEdgesRange(IGrid* grid, const qint64* box, double* boxMin, double* boxMax)
{
    // Starting from a real point spares artificial extremes, and a box of a single point yields
    // that point twice.
    const DVector3D first = grid->getP(box[0], box[1], box[2]);
    const double f[3] = {first.x, first.y, first.z};
    for (int m = 0; m < 3; ++m) {
        boxMin[m] = f[m];
        boxMax[m] = f[m];
    }
    for (int d = 0; d < 3; ++d) {
        const int d1 = (d + 1) % 3;
        const int d2 = (d + 2) % 3;
        // Jumps from the minimum face straight to the maximum one, skipping the interior: 1 to 6
        // steps by 5. An extent of 0 or 1 uses step 1, because a step of 0 would never end the
        // loop. Edges and corners are read more than once, which does not change a minimum or
        // maximum.
        const qint64 step = box[3 + d] - box[d] >= 2 ? box[3 + d] - box[d] : 1;
        qint64 ijk[3];
        for (ijk[d] = box[d]; ijk[d] <= box[3 + d]; ijk[d] += step) {
            for (ijk[d1] = box[d1]; ijk[d1] <= box[3 + d1]; ++ijk[d1]) {
                for (ijk[d2] = box[d2]; ijk[d2] <= box[3 + d2]; ++ijk[d2]) {
                    const DVector3D p = grid->getP(ijk[0], ijk[1], ijk[2]);
                    const double v[3] = {p.x, p.y, p.z};
                    for (int m = 0; m < 3; ++m) {
                        boxMin[m] = std::min(boxMin[m], v[m]);
                        boxMax[m] = std::max(boxMax[m], v[m]);
                    }
                }
            }
        }
    }
}

bool CCollarSolver::IntersectSegmentTriangle(const DVector3D& p0, const DVector3D& p1, const DVector3D& a,
                                             const DVector3D& b, const DVector3D& c, double tolerance, DVector3D& point)
{
    const DVector3D u = b - a;
    const DVector3D v = c - a;
    const DVector3D n = cross(u, v);
    const DVector3D direction = p1 - p0;
    const DVector3D w = p0 - a;
    const double denominator = dot(n, direction);
    // Rejects a segment parallel to the plane, and also a triangle without area, whose normal is
    // zero; this guards both divisions below.
    if (std::fabs(denominator) < 2.220446049250313e-16)
        return false;
    // The fraction along the segment at which it meets the plane: from z = -1 to z = 3, the plane
    // z = 0 gives r = 0.25. The tolerance is therefore a share of the segment's length, not a
    // distance.
    const double r = -dot(n, w) / denominator;
    if (r < -tolerance || r > 1.0 + tolerance)
        return false;
    // Written before the inside test, so the caller's point changes even when false is returned
    // further down.
    point = p0 + direction * r;
    const double uu = dot(u, u);
    const double uv = dot(u, v);
    const double vv = dot(v, v);
    const DVector3D wi = point - a;
    const double wu = dot(wi, u);
    const double wv = dot(wi, v);
    // Solves point = a + s * u + t * v from the dot products; d is minus the squared length of n.
    const double d = uv * uv - uu * vv;
    const double s = (uv * wv - vv * wu) / d;
    if (s < -tolerance || s > 1.0 + tolerance)
        return false;
    const double t = (uv * wu - uu * wv) / d;
    // The sum keeps the point on the inner side of the edge b-c: s = 0.7 and t = 0.5 are each
    // within range, but add up to 1.2 and are refused.
    return t >= -tolerance && s + t <= 1.0 + tolerance;
}
