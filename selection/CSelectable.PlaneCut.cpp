// The plane cut of a selectable's item grid, the range of planes that meet it,
// and the empty integrals of selectables that are not surfaces.

#include "selection/CSelectable.h"

#include "core/DVector4D.h"
#include "data/grid/CGridPack.h"
#include "data/grid/CInterpGrid.h"
#include "data/grid/CTransformGrid.h"
#include "data/grid/CUnstructuredGrid.h"
#include "data/grid/IGrid.h"
#include "data/grid/SPlaneCut.h"
#include "data/io/registry/CGridManager.h"
#include "data/memory/CMemoryManager.h"
#include "framework/CDisposer.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// The unstructured grid a grid view shows and where: the point s of the grid as read is shown
// at matrix s. A view that shows it otherwise has no grid and says why.
struct SShownUnstructured
{
    enum Problem_e
    {
        Shown,
        Packed,         // several grids answered as one
        DifferentBlend, // a blend of two time codes whose grids are not the same grid
    };
    CUnstructuredGrid* grid = nullptr;
    DMatrix4x4 matrix;
    bool placed = false; // the matrix is not the identity
    Problem_e problem = Shown;
};

// A grid as a view hands it out: a placement over a grid, or the grid itself.
SShownUnstructured shownSide(IGrid* grid)
{
    SShownUnstructured shown;
    if (!grid)
        return shown;
    const auto* placed = dynamic_cast<const CTransformGrid*>(grid);
    if (placed && !placed->isPassThrough() && placed->getSource()) {
        shown.grid = dynamic_cast<CUnstructuredGrid*>(placed->getSource()->getSourceGrid());
        shown.matrix = placed->getTransform().m_Matrix;
        shown.placed = shown.grid != nullptr;
        return shown;
    }
    shown.grid = dynamic_cast<CUnstructuredGrid*>(grid->getSourceGrid());
    return shown;
}

// Whether two unstructured grids hold the same nodes: one grid, or two reads of one file.
bool sameNodes(CUnstructuredGrid& a, CUnstructuredGrid& b)
{
    return &a == &b || (a.getFileName() == b.getFileName() && a.getFileIndex() == b.getFileIndex() &&
                        a.getPointCount() == b.getPointCount());
}

// The unstructured grid a grid shows and where. A blend of one grid at two time codes shows it
// at the blend of the two placements, w A s + (1 - w) B s = (w A + (1 - w) B) s.
SShownUnstructured shownUnstructured(IGrid* grid)
{
    if (auto* pack = dynamic_cast<CGridPack*>(grid)) {
        SShownUnstructured shown;
        for (IGrid* block : pack->getGridList()) {
            const SShownUnstructured part = shownUnstructured(block);
            if (part.grid || part.problem != SShownUnstructured::Shown)
                shown.problem = SShownUnstructured::Packed;
        }
        return shown;
    }
    auto* blend = dynamic_cast<CInterpGrid*>(grid);
    if (!blend)
        return shownSide(grid);
    SShownUnstructured first = shownSide(blend->getSource());
    const SShownUnstructured second = shownSide(blend->getSecondGrid());
    if (!first.grid && !second.grid)
        return first;
    if (!first.grid || !second.grid || !sameNodes(*first.grid, *second.grid)) {
        SShownUnstructured different;
        different.problem = SShownUnstructured::DifferentBlend;
        return different;
    }
    const double w = blend->getFirstWeight();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            first.matrix(r, c) = w * first.matrix(r, c) + (1.0 - w) * second.matrix(r, c);
    first.placed = first.matrix != DMatrix4x4();
    return first;
}

// The plane a x + b y + c z + d = 0 of a grid shown at x = A s + t taken back to where the grid
// was read: (a, b, c) = A^T n and d = n . t + w, whose values at the unplaced points are the
// plane's at the placed ones.
DVector4D takenBack(const DMatrix4x4& matrix, const DVector4D& plane)
{
    return matrix.Transpose().Map(plane);
}

double determinant3(const DMatrix4x4& m)
{
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// Empties the cut, then has call cut the grid (null: nothing) with the plane and the set and trims
// the lists to what it wrote. An unstructured grid is cut as read; one shown away from there
// (placed, or blended between two placements) is cut where it was read with the plane taken back,
// so the same cells are cut at the same weights between the grid's own nodes; a given tolerance of
// values stays that of the shown grid, and the grid's own one scales with it. The points found are
// then placed, those of the cells that are not sound too, which go to the set when it takes them.
// Under a mirror (det A < 0) the order counter-clockwise about A^T n runs clockwise
// about n, so an oriented cut's polygons and triangles are turned back.
template <typename Call>
void runCut(IGrid* grid, const DVector4D& plane, const SPlaneCutSet& set, bool oriented, SPlaneCut& cut, Call call)
{
    // Triangles index the points written from 0, so nothing of an earlier cut may stay.
    cut.clear();
    if (!grid)
        return;
    const SShownUnstructured shown = shownUnstructured(grid);
    if (shown.grid)
        grid = shown.grid;
    const bool placed = shown.grid && shown.placed;
    DVector4D taken = plane;
    SPlaneCutSet takenSet = set;
    if (placed) {
        taken = takenBack(shown.matrix, plane);
        const double length = std::sqrt(plane.x * plane.x + plane.y * plane.y + plane.z * plane.z);
        const double takenLength = std::sqrt(taken.x * taken.x + taken.y * taken.y + taken.z * taken.z);
        if (!(takenLength > 0.0))
            return;
        if (set.tolerance >= 0.0)
            takenSet.tolerance = set.tolerance * length / takenLength;
    }
    const double coefficients[4] = {taken.x, taken.y, taken.z, taken.w};
    call(grid, coefficients, takenSet);
    cut.trim();
    if (placed) {
        for (DVector3D& point : cut.points)
            point = shown.matrix.Map(point);
        for (DVector3D& point : cut.faults.corners)
            point = shown.matrix.Map(point);
    }
    if (set.faults)
        set.faults->append(cut.faults);
    if (!placed)
        return;
    const DMatrix4x4& matrix = shown.matrix;
    if (!oriented || determinant3(matrix) >= 0.0)
        return;
    for (IVector3D& triangle : cut.triangles)
        std::swap(triangle.j, triangle.k);
    for (QVector<qint64>& polygon : cut.polygons)
        if (polygon.size() > 2)
            std::reverse(polygon.begin() + 1, polygon.end());
}

// Runs a cut into the caller's seven lists.
template <typename Run>
void intoLists(QVector<DVector3D>& points, QVector<IVector3D>& firstNodes, QVector<IVector3D>& secondNodes,
               QVector<double>& factors, QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
               QVector<qint64>& boundaryPoints, Run&& run)
{
    SPlaneCut cut;
    cut.exchange(points, firstNodes, secondNodes, factors, triangles, polygons, boundaryPoints);
    run(cut);
    cut.exchange(points, firstNodes, secondNodes, factors, triangles, polygons, boundaryPoints);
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
    return grid && shownUnstructured(grid).grid != nullptr;
}

void CSelectable::cutGrid(IGrid* grid, const DVector4D& plane, const IVector3D& ijkMin, const IVector3D& ijkMax,
                          QVector<DVector3D>& points, QVector<IVector3D>& firstNodes, QVector<IVector3D>& secondNodes,
                          QVector<double>& factors, QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                          QVector<qint64>& boundaryPoints, const SPlaneCutSet& set)
{
    const CUnstructuredGrid* unstructured = grid ? shownUnstructured(grid).grid : nullptr;
    // A grid read without its cells has nothing to cut.
    IGrid* cutOf = unstructured && !unstructured->readsCells() ? nullptr : grid;
    intoLists(points, firstNodes, secondNodes, factors, triangles, polygons, boundaryPoints, [&](SPlaneCut& cut) {
        runCut(cutOf, plane, set, true, cut, [&](IGrid* shown, const double* coefficients, const SPlaneCutSet& taken) {
            const qint64 first[3] = {ijkMin.i, ijkMin.j, ijkMin.k};
            const qint64 last[3] = {ijkMax.i, ijkMax.j, ijkMax.k};
            shown->cutPlane(coefficients, first, first, last, cut, taken);
        });
    });
}

void CSelectable::cutGridBoundary(IGrid* grid, const DVector4D& plane, const QVector<QVector<qint64>>& rings,
                                  QVector<DVector3D>& points, QVector<IVector3D>& firstNodes,
                                  QVector<IVector3D>& secondNodes, QVector<double>& factors,
                                  QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                                  QVector<qint64>& boundaryPoints, const SPlaneCutSet& set)
{
    // Rings keep their edge order wherever the grid lies.
    intoLists(points, firstNodes, secondNodes, factors, triangles, polygons, boundaryPoints, [&](SPlaneCut& cut) {
        runCut(isUnstructuredGrid(grid) ? grid : nullptr, plane, set, false, cut,
               [&](IGrid* shown, const double* coefficients, const SPlaneCutSet& taken) {
                   static_cast<CUnstructuredGrid*>(shown)->cutPlaneOnBc(coefficients, rings, cut, taken);
               });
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
    const SShownUnstructured shown = grid ? shownUnstructured(grid) : SShownUnstructured();
    const bool cellless = shown.grid && !shown.grid->readsCells();
    disposer.disposeSelf();
    const QString name = item->getFullName();
    if (cellless)
        return QStringLiteral("%1 has no cells to cut: its grid is read without them").arg(name);
    if (shown.problem == SShownUnstructured::Packed)
        return QStringLiteral("%1 is not cut: it is shown as several grids at once").arg(name);
    if (shown.problem == SShownUnstructured::DifferentBlend)
        return QStringLiteral("%1 is not cut between two time codes: its grids at them differ").arg(name);
    return QString();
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
    const SShownUnstructured shown = grid ? shownUnstructured(grid) : SShownUnstructured();
    if (shown.grid) {
        // The shown grid's range is that of the normal taken back over the grid as read, which
        // is read first: it may not be yet.
        const DVector4D back = takenBack(shown.matrix, DVector4D(normal.x, normal.y, normal.z, 0.0));
        CMemoryManager* memory = MemoryManager();
        memory->LoadMemoryItem(memory->getMemoryItem(shown.grid->getMemoryItemId(), false));
        const QPair<double, double> values = shown.grid->RangePlaneNormal(
            DVector3D(back.x, back.y, back.z), shown.grid->getIJKMin(), shown.grid->getIJKMax());
        range = QPointF(values.first + back.w, values.second + back.w);
    } else if (grid) {
        const QPair<double, double> values = grid->RangePlaneNormal(normal, grid->getIJKMin(), grid->getIJKMax());
        range = QPointF(values.first, values.second);
    }
    disposer.disposeSelf();
    return range;
}
