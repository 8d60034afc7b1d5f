// CZone: cutting the zone into crop pieces under a point budget, the search
// for interpolation donors, and locating a point in the zone's cells.

#include "modules/dravo/model/CZone.h"

#include "data/grid/CGrid.h"
#include "data/grid/GridGeometry.h"
#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/solution/IStructredSolution.h"
#include "data/solution/SolutionValues.h"
#include "data/variable/CVariableManager.h"
#include "framework/CDisposer.h"

#include <algorithm>

// ---------------------------------------------------------------- cropping

void CZone::cropZone(qint64 maximumPoints)
{
    clearCropList();
    QVector<bool> enabled;
    QVector<qint64> limits;
    for (qint64 d = 0; d < 3; ++d) {
        enabled.append(getEnableCropDirection(d));
        limits.append(getCropLimit(d));
    }
    QVector<IVector3D> pieces;
    cropRange(IVector3D(1, 1, 1), getGridDimension(), maximumPoints, enabled, limits, pieces);
    // One piece is the whole zone: it stays uncropped.
    if (pieces.size() < 4)
        return;
    for (int p = 0; p + 1 < pieces.size(); p += 2) {
        m_CropMin.append(pieces.at(p));
        m_CropMax.append(pieces.at(p + 1));
        m_CropBoard.append(-1);
    }
}

void CZone::cropRange(const IVector3D& start, const IVector3D& end, qint64 maximumPoints, const QVector<bool>& enabled,
                      const QVector<qint64>& limits, QVector<IVector3D>& pieces)
{
    const IVector3D n = end - start + IVector3D(1, 1, 1);
    if (n.i * n.j * n.k < maximumPoints) {
        pieces << start << end;
        return;
    }
    // A direction of fewer than three points has no plane whose halves are
    // both smaller than the range: cutting it would never end.
    int direction = -1;
    for (int d = 0; d < 3; ++d) {
        const qint64 count = component(n, d);
        const bool eligible =
            enabled.value(d, false) && count >= 3 && limits.value(d, 2) <= count / 2 + 1;
        if (eligible && (direction == -1 || count > component(n, direction)))
            direction = d;
    }
    if (direction == -1) {
        pieces << start << end;
        return;
    }
    const qint64 plane = component(start, direction) + component(n, direction) / 2;
    IVector3D lowerEnd = end;
    component(lowerEnd, direction) = plane;
    IVector3D upperStart = start;
    component(upperStart, direction) = plane;
    cropRange(start, lowerEnd, maximumPoints, enabled, limits, pieces);
    cropRange(upperStart, end, maximumPoints, enabled, limits, pieces);
}

// ---------------------------------------------------------------- interpolation donors

void CZone::resetInterpolationData()
{
    m_InterpolationData = QVector<SInterpolationData>(int(qMax<qint64>(getCellCount(), 0)));
    m_nInterpolationFound = 0;
    m_DonorIds.clear();
}

const QVector<SInterpolationData>& CZone::getInterpolationData() const
{
    return m_InterpolationData;
}

qint64 CZone::getInterpolationCount() const
{
    return m_InterpolationData.size();
}

qint64 CZone::getInterpolationFound() const
{
    return m_nInterpolationFound;
}

const QVector<qint64>& CZone::getDonorIdList() const
{
    return m_DonorIds;
}

void CZone::searchInterpolation(IGrid* donor, qint64 donorId, IGrid* own)
{
    if (m_nInterpolationFound == getInterpolationCount())
        return;
    CDisposer disposer;
    if (!own) {
        own = GridManager()->getTransformGrid(getSimulationId(), getId(), -1.0);
        disposer.append(own);
        if (!own)
            return;
    }
    const qint64 found = CGrid::SearchInterpolation(donor, own, m_InterpolationData.data(), donorId);
    m_nInterpolationFound += found;
    if (found > 0)
        m_DonorIds.append(donorId);
}

// ---------------------------------------------------------------- hit tests

namespace
{
// The zone's grid as the hit test reads it: coordinates by linear node index
// (the arrays where the grid holds them) and the hole values, if any.
struct SHitGrid
{
    IGrid* grid = nullptr;
    IStructredSolution* hole = nullptr;
    IVector3D n;
    const double* xyz[3] = {nullptr, nullptr, nullptr};

    SHitGrid(qint64 simulationId, qint64 itemId, double time, bool withHoles, CDisposer& disposer)
    {
        grid = GridManager()->getGrid(simulationId, itemId, -1, -1.0);
        disposer.append(grid);
        if (!grid)
            return;
        n = grid->getDimension();
        if (n.i < 1 || n.j < 1 || n.k < 1 || grid->getPointCount() != n.i * n.j * n.k) {
            grid = nullptr;
            return;
        }
        for (int a = 0; a < 3; ++a)
            xyz[a] = grid->getDoubleVec(Axis_e(a));
        if (!xyz[0] || !xyz[1] || !xyz[2])
            xyz[0] = xyz[1] = xyz[2] = nullptr;
        if (!withHoles)
            return;
        // Without hole values (none registered, or none that can be read) every node counts as valid.
        const qint64 variable = VariableManager()->searchVariable(simulationId, QStringLiteral("Hole"),
                                                                   VariablePosition_Nodes);
        if (variable == -1)
            return;
        ISolution* solution =
            SolutionManager()->getSolution(variable, simulationId, itemId, time, IVector3D(1, 1, 1), n);
        disposer.append(solution);
        hole = solutionLacksValues(solution) ? nullptr : dynamic_cast<IStructredSolution*>(solution);
    }

    qint64 index(qint64 i, qint64 j, qint64 k) const { return i + n.i * (j + n.j * k); }
    DVector3D point(qint64 index) const
    {
        if (xyz[0])
            return DVector3D(xyz[0][index], xyz[1][index], xyz[2][index]);
        return grid->getP(index);
    }
    // Whether the node is neither blanked nor interpolated.
    bool isValidNode(qint64 i, qint64 j, qint64 k) const
    {
        return !hole || hole->getScalar(IVector3D(i + 1, j + 1, k + 1)) == 1.0;
    }
    bool isInsideCell(const DVector3D& p, const qint64 (&corners)[8]) const
    {
        DVector3D points[8];
        for (int c = 0; c < 8; ++c)
            points[c] = point(corners[c]);
        return CGrid::IsPointInsideTrilinearCell(points, p);
    }
};

// The box is { i0, i1, j0, j1, k0, k1 }; each extent is at least 1.
qint64 hitTest(const SHitGrid& grid, const DVector3D& p, const qint64 (&box)[6])
{
    const qint64 i0 = box[0], i1 = box[1], j0 = box[2], j1 = box[3], k0 = box[4], k1 = box[5];
    if (i1 == i0 + 1 && j1 == j0 + 1 && k1 == k0 + 1) {
        const qint64 corners[8] = {grid.index(i0, j0, k0), grid.index(i1, j0, k0), grid.index(i0, j1, k0),
                                   grid.index(i1, j1, k0), grid.index(i0, j0, k1), grid.index(i1, j0, k1),
                                   grid.index(i0, j1, k1), grid.index(i1, j1, k1)};
        for (int c = 0; c < 8; ++c)
            if (!grid.isValidNode(c & 1 ? i1 : i0, c & 2 ? j1 : j0, c & 4 ? k1 : k0))
                return -1;
        return grid.isInsideCell(p, corners) ? corners[0] : -1;
    }

    // The bounds of the box's six faces hold every point of its cells.
    DVector3D lo = grid.point(grid.index(i0, j0, k0));
    DVector3D hi = lo;
    const auto take = [&](qint64 i, qint64 j, qint64 k) {
        const DVector3D q = grid.point(grid.index(i, j, k));
        lo = DVector3D(std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z));
        hi = DVector3D(std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z));
    };
    for (qint64 k = k0; k <= k1; ++k)
        for (qint64 j = j0; j <= j1; ++j) {
            take(i0, j, k);
            take(i1, j, k);
        }
    for (qint64 k = k0; k <= k1; ++k)
        for (qint64 i = i0; i <= i1; ++i) {
            take(i, j0, k);
            take(i, j1, k);
        }
    for (qint64 j = j0; j <= j1; ++j)
        for (qint64 i = i0; i <= i1; ++i) {
            take(i, j, k0);
            take(i, j, k1);
        }
    if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y || p.z < lo.z || p.z > hi.z)
        return -1;

    const qint64 di = i1 - i0, dj = j1 - j0, dk = k1 - k0;
    const int d = dk > std::max(di, dj) ? 2 : (di >= dj ? 0 : 1);
    const qint64 middle = (box[2 * d] + box[2 * d + 1]) / 2;
    qint64 lower[6] = {i0, i1, j0, j1, k0, k1};
    qint64 upper[6] = {i0, i1, j0, j1, k0, k1};
    lower[2 * d + 1] = middle;
    upper[2 * d] = middle;
    // The longest extent is at least 2, so both halves are smaller boxes of at least one cell.
    const qint64 found = hitTest(grid, p, lower);
    return found != -1 ? found : hitTest(grid, p, upper);
}
} // namespace

qint64 CZone::zoneHitTest(double x, double y, double z, qint64 i0, qint64 i1, qint64 j0, qint64 j1, qint64 k0,
                          qint64 k1, double time) const
{
    // A box with an extent below one holds no cell (and would be halved for ever).
    if (i1 - i0 < 1 || j1 - j0 < 1 || k1 - k0 < 1)
        return -1;
    CDisposer disposer;
    const SHitGrid grid(getSimulationId(), getId(), time, true, disposer);
    if (!grid.grid)
        return -1;
    if (i0 < 0 || j0 < 0 || k0 < 0 || i1 >= grid.n.i || j1 >= grid.n.j || k1 >= grid.n.k)
        return -1;
    const qint64 box[6] = {i0, i1, j0, j1, k0, k1};
    return hitTest(grid, DVector3D(x, y, z), box);
}

bool CZone::quadHitTest(double x, double y, double z, const qint64 (&corners)[8]) const
{
    CDisposer disposer;
    const SHitGrid grid(getSimulationId(), getId(), -1.0, false, disposer);
    if (!grid.grid)
        return false;
    const qint64 count = grid.n.i * grid.n.j * grid.n.k;
    for (qint64 corner : corners)
        if (corner < 0 || corner >= count)
            return false;
    return grid.isInsideCell(DVector3D(x, y, z), corners);
}
