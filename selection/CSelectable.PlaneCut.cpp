// The plane cut of a selectable's item grid, the range of planes that meet it,
// and the empty integrals of selectables that are not surfaces.

#include "selection/CSelectable.h"

#include "core/DVector4D.h"
#include "data/grid/CTransformGrid.h"
#include "data/grid/CUnstructuredGrid.h"
#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"
#include "framework/CDisposer.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// The placed view of an unstructured grid (one shown away from where it was read), or null.
const CTransformGrid* placedUnstructured(IGrid* grid)
{
    const auto* placed = dynamic_cast<const CTransformGrid*>(grid);
    if (!placed || placed->isPassThrough() || !placed->getSource())
        return nullptr;
    return dynamic_cast<CUnstructuredGrid*>(placed->getSource()->getSourceGrid()) ? placed : nullptr;
}

// The unstructured grid a grid shows, placed or not; null for none.
CUnstructuredGrid* unstructuredOf(IGrid* grid)
{
    if (!grid)
        return nullptr;
    const CTransformGrid* placed = placedUnstructured(grid);
    return dynamic_cast<CUnstructuredGrid*>(placed ? placed->getSource()->getSourceGrid() : grid->getSourceGrid());
}

// The plane a x + b y + c z + d = 0 of a placed grid x = A s + t taken back to where the grid was
// read: (a, b, c) = A^T n and d = n . t + w, whose values at the unplaced points are the plane's
// at the placed ones.
DVector4D takenBack(const CTransformGrid& placed, const DVector4D& plane)
{
    return placed.getTransform().m_Matrix.Transpose().Map(plane);
}

// The seven lists of a cut.
struct SCutLists
{
    QVector<DVector3D>& points;
    QVector<IVector3D>& firstNodes;
    QVector<IVector3D>& secondNodes;
    QVector<double>& factors;
    QVector<IVector3D>& triangles;
    QVector<QVector<qint64>>& polygons;
    QVector<qint64>& boundaryPoints;
};

// The counters and data pointers a grid cut writes through; it takes the pointers afresh whenever it grows a list.
struct SCutCounts
{
    qint64 capacity = 0;
    qint64 count = 0;
    qint64 edgeCapacity = 0;
    qint64 edgeCount = 0;
    DVector3D* pointData = nullptr;
    IVector3D* firstData = nullptr;
    IVector3D* secondData = nullptr;
    double* factorData = nullptr;
    qint64* edgeData = nullptr;
};

double determinant3(const DMatrix4x4& m)
{
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// Empties the lists, then has call cut the grid (null: nothing) with the plane and the set and
// trims the lists to what it wrote. A placed unstructured grid is cut where it was read with the
// plane taken back, so the same cells are cut at the same weights between the grid's own nodes;
// a given tolerance of values stays that of the placed grid, and the grid's own one scales with
// it. The points found are then placed. Under a mirror (det A < 0) the order counter-clockwise
// about A^T n runs clockwise about n, so an oriented cut's polygons and triangles are turned back.
template <typename Call>
void runCut(IGrid* grid, const DVector4D& plane, const SPlaneCutSet& set, bool oriented, const SCutLists& lists,
            Call call)
{
    // Triangles index the points written from 0, so nothing of an earlier cut may stay.
    lists.points.clear();
    lists.firstNodes.clear();
    lists.secondNodes.clear();
    lists.factors.clear();
    lists.triangles.clear();
    lists.polygons.clear();
    lists.boundaryPoints.clear();
    if (!grid)
        return;
    const CTransformGrid* placed = placedUnstructured(grid);
    DVector4D taken = plane;
    SPlaneCutSet takenSet = set;
    if (placed) {
        taken = takenBack(*placed, plane);
        const double length = std::sqrt(plane.x * plane.x + plane.y * plane.y + plane.z * plane.z);
        const double takenLength = std::sqrt(taken.x * taken.x + taken.y * taken.y + taken.z * taken.z);
        if (!(takenLength > 0.0))
            return;
        if (set.tolerance >= 0.0)
            takenSet.tolerance = set.tolerance * length / takenLength;
        grid = placed->getSource()->getSourceGrid();
    }
    const double coefficients[4] = {taken.x, taken.y, taken.z, taken.w};
    SCutCounts counts;
    counts.pointData = lists.points.data();
    counts.firstData = lists.firstNodes.data();
    counts.secondData = lists.secondNodes.data();
    counts.factorData = lists.factors.data();
    counts.edgeData = lists.boundaryPoints.data();
    call(grid, coefficients, takenSet, counts);
    const int kept = int(qBound<qint64>(0, counts.count, lists.points.size()));
    lists.points.resize(kept);
    lists.firstNodes.resize(kept);
    lists.secondNodes.resize(kept);
    lists.factors.resize(kept);
    lists.boundaryPoints.resize(int(qBound<qint64>(0, counts.edgeCount, lists.boundaryPoints.size())));
    if (!placed)
        return;
    const DMatrix4x4& matrix = placed->getTransform().m_Matrix;
    for (DVector3D& point : lists.points)
        point = matrix.Map(point);
    if (!oriented || determinant3(matrix) >= 0.0)
        return;
    for (IVector3D& triangle : lists.triangles)
        std::swap(triangle.j, triangle.k);
    for (QVector<qint64>& polygon : lists.polygons)
        if (polygon.size() > 2)
            std::reverse(polygon.begin() + 1, polygon.end());
}
} // namespace

SScalarIntegral CSelectable::integrateScalar(qint64, qint64, qint64, qint64, double) const
{
    return SScalarIntegral();
}

QVector<SForceSegment> CSelectable::integrateForce(const DVector3D&, const QPointF&, qint64, const DVector3D&, qint64,
                                                   qint64, qint64, qint64, qint64, qint64, double) const
{
    return {};
}

double CSelectable::currentTimeCode() const
{
    return SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false);
}

bool CSelectable::isUnstructuredGrid(IGrid* grid)
{
    return unstructuredOf(grid) != nullptr;
}

void CSelectable::cutGrid(IGrid* grid, const DVector4D& plane, const IVector3D& ijkMin, const IVector3D& ijkMax,
                          QVector<DVector3D>& points, QVector<IVector3D>& firstNodes, QVector<IVector3D>& secondNodes,
                          QVector<double>& factors, QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                          QVector<qint64>& boundaryPoints, const SPlaneCutSet& set)
{
    const CUnstructuredGrid* unstructured = unstructuredOf(grid);
    // A grid read without its cells has nothing to cut.
    IGrid* cut = unstructured && !unstructured->readsCells() ? nullptr : grid;
    const SCutLists lists{points, firstNodes, secondNodes, factors, triangles, polygons, boundaryPoints};
    runCut(cut, plane, set, true, lists, [&](IGrid* shown, const double* coefficients, const SPlaneCutSet& taken,
                                             SCutCounts& c) {
        const qint64 first[3] = {ijkMin.i, ijkMin.j, ijkMin.k};
        const qint64 last[3] = {ijkMax.i, ijkMax.j, ijkMax.k};
        shown->calculatePlaneIntersection(coefficients, points, firstNodes, secondNodes, factors, triangles, polygons,
                                          boundaryPoints, first, first, last, c.capacity, c.count, c.edgeCapacity,
                                          c.edgeCount, c.pointData, c.firstData, c.secondData, c.factorData,
                                          c.edgeData, taken);
    });
}

void CSelectable::cutGridBoundary(IGrid* grid, const DVector4D& plane, const QVector<QVector<qint64>>& rings,
                                  QVector<DVector3D>& points, QVector<IVector3D>& firstNodes,
                                  QVector<IVector3D>& secondNodes, QVector<double>& factors,
                                  QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                                  QVector<qint64>& boundaryPoints, const SPlaneCutSet& set)
{
    const SCutLists lists{points, firstNodes, secondNodes, factors, triangles, polygons, boundaryPoints};
    // Rings keep their edge order wherever the grid lies.
    runCut(unstructuredOf(grid) ? grid : nullptr, plane, set, false, lists,
           [&](IGrid* shown, const double* coefficients, const SPlaneCutSet& taken, SCutCounts& c) {
               static_cast<CUnstructuredGrid*>(shown)->calculatePlaneIntersectionOnBc(
                   coefficients, points, firstNodes, secondNodes, factors, triangles, polygons, boundaryPoints, rings,
                   c.capacity, c.count, c.edgeCapacity, c.edgeCount, c.pointData, c.firstData, c.secondData,
                   c.factorData, c.edgeData, taken);
           });
}

QString CSelectable::getPlaneCutNote(double timeCode) const
{
    const CItem* item = getIsMainSelectable() ? findItem() : nullptr;
    if (!item || item->getGridType() != 2)
        return QString();
    CDisposer disposer;
    IGrid* grid = GridManager()->getTransformGrid(m_nSimulationId, m_nItemId, timeCode);
    disposer.append(grid);
    const CUnstructuredGrid* unstructured = unstructuredOf(grid);
    const bool cellless = unstructured && !unstructured->readsCells();
    disposer.disposeSelf();
    return cellless ? QStringLiteral("%1 has no cells to cut: its grid is read without them").arg(item->getFullName())
                    : QString();
}

void CSelectable::calculatePlaneIntersection(double timeCode, DVector4D plane, QVector<DVector3D>& points,
                                             QVector<IVector3D>& firstNodes, QVector<IVector3D>& secondNodes,
                                             QVector<double>& factors, QVector<IVector3D>& triangles,
                                             QVector<QVector<qint64>>& polygons, QVector<qint64>& boundaryPoints,
                                             const SPlaneCutSet& set) const
{
    IGrid* grid = nullptr;
    CDisposer disposer;
    const CItem* item = getIsMainSelectable() ? findItem() : nullptr;
    if (item && item->getGridType() != 0) {
        grid = GridManager()->getTransformGrid(m_nSimulationId, m_nItemId, timeCode);
        disposer.append(grid);
    }
    if (grid && item->getGridType() == 1) {
        cutGrid(grid, plane, grid->getIJKMin(), grid->getIJKMax(), points, firstNodes, secondNodes, factors, triangles,
                polygons, boundaryPoints, set);
    } else {
        // Unstructured grids cut themselves whole; the range is not used.
        cutGrid(item && item->getGridType() == 2 && isUnstructuredGrid(grid) ? grid : nullptr, plane, IVector3D(),
                IVector3D(), points, firstNodes, secondNodes, factors, triangles, polygons, boundaryPoints, set);
    }
    disposer.disposeSelf();
}

QPointF CSelectable::calculatePlaneNormalRange(const DVector3D& normal, double timeCode) const
{
    const CItem* item = getIsMainSelectable() ? findItem() : nullptr;
    if (!item || item->getGridType() == 0)
        return QPointF(1, 0);
    CDisposer disposer;
    IGrid* grid = GridManager()->getTransformGrid(m_nSimulationId, m_nItemId, timeCode);
    disposer.append(grid);
    QPointF range(1, 0);
    if (const CTransformGrid* placed = placedUnstructured(grid)) {
        // The placed grid's range is that of the normal taken back over the grid as read.
        const DVector4D back = takenBack(*placed, DVector4D(normal.x, normal.y, normal.z, 0.0));
        IGrid* read = placed->getSource()->getSourceGrid();
        const QPair<double, double> values =
            read->RangePlaneNormal(DVector3D(back.x, back.y, back.z), read->getIJKMin(), read->getIJKMax());
        range = QPointF(values.first + back.w, values.second + back.w);
    } else if (grid) {
        const QPair<double, double> values = grid->RangePlaneNormal(normal, grid->getIJKMin(), grid->getIJKMax());
        range = QPointF(values.first, values.second);
    }
    disposer.disposeSelf();
    return range;
}
