// The plane cut of a selectable's item grid, the range of planes that meet it,
// and the empty integrals of selectables that are not surfaces.

#include "selection/CSelectable.h"

#include "core/DVector4D.h"
#include "data/grid/CUnstructuredGrid.h"
#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"
#include "framework/CDisposer.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"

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
    return grid && dynamic_cast<CUnstructuredGrid*>(grid->getSourceGrid()) != nullptr;
}

void CSelectable::cutGrid(IGrid* grid, const DVector4D& plane, const IVector3D& ijkMin, const IVector3D& ijkMax,
                          QVector<DVector3D>& points, QVector<IVector3D>& firstNodes, QVector<IVector3D>& secondNodes,
                          QVector<double>& factors, QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                          QVector<qint64>& boundaryPoints, const SPlaneCutSet& set)
{
    // Triangles index the points written from 0, so nothing of an earlier cut may stay.
    points.clear();
    firstNodes.clear();
    secondNodes.clear();
    factors.clear();
    triangles.clear();
    polygons.clear();
    boundaryPoints.clear();
    if (!grid)
        return;
    const double coefficients[4] = {plane.x, plane.y, plane.z, plane.w};
    const qint64 first[3] = {ijkMin.i, ijkMin.j, ijkMin.k};
    const qint64 last[3] = {ijkMax.i, ijkMax.j, ijkMax.k};
    qint64 capacity = 0;
    qint64 count = 0;
    qint64 edgeCapacity = 0;
    qint64 edgeCount = 0;
    // The grid takes the data pointers afresh whenever it grows a list.
    DVector3D* pointData = points.data();
    IVector3D* firstData = firstNodes.data();
    IVector3D* secondData = secondNodes.data();
    double* factorData = factors.data();
    qint64* edgeData = boundaryPoints.data();
    grid->calculatePlaneIntersection(coefficients, points, firstNodes, secondNodes, factors, triangles, polygons,
                                     boundaryPoints, first, first, last, capacity, count, edgeCapacity, edgeCount,
                                     pointData, firstData, secondData, factorData, edgeData, set);
    const int kept = int(qBound<qint64>(0, count, points.size()));
    points.resize(kept);
    firstNodes.resize(kept);
    secondNodes.resize(kept);
    factors.resize(kept);
    boundaryPoints.resize(int(qBound<qint64>(0, edgeCount, boundaryPoints.size())));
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
    if (grid) {
        const QPair<double, double> values = grid->RangePlaneNormal(normal, grid->getIJKMin(), grid->getIJKMax());
        range = QPointF(values.first, values.second);
    }
    disposer.disposeSelf();
    return range;
}
