// Integrals, extremes and values over the cut of a plane intersector; values
// at a cut point are blended from the two grid nodes of its edge. A solution is
// read at a node's indices clamped into its own index range, so a cell-centred
// solution gives each node the cell whose lower corner it is, and the last node
// of a row the last cell.

#include "selection/CPlaneIntersector.h"

#include "core/CGeometry.h"
#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/solution/IStructredSolution.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDisposer.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "selection/CSelectable.h"

namespace
{
const IVector3D g_FirstIJK(1, 1, 1);
const IVector3D g_LastIJK(32000, 32000, 32000);

double dot(const DVector3D& a, const DVector3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A variable's registered object, or null for -1 or an unknown id.
const IVariable* variableOf(qint64 variableId)
{
    return variableId == -1 ? nullptr : VariableManager()->getVariable(variableId);
}

// The solution of a variable (or none) for one item at a time code, kept in the disposer.
const IStructredSolution* solutionOf(const IVariable* variable, qint64 simulationId, qint64 itemId, double timeCode,
                                     CDisposer& disposer)
{
    if (!variable)
        return nullptr;
    ISolution* solution = SolutionManager()->getSolution(variable->getVariableId(), simulationId, itemId, timeCode,
                                                         g_FirstIJK, g_LastIJK);
    disposer.append(solution);
    return dynamic_cast<const IStructredSolution*>(solution);
}

// The points of one cloud with the blend rule over a solution.
struct SCloud
{
    const QVector<DVector3D>& points;
    const QVector<IVector3D>& first;
    const QVector<IVector3D>& second;
    const QVector<double>& weights;

    bool has(qint64 p) const
    {
        return p >= 0 && p < points.size() && p < first.size() && p < second.size() && p < weights.size();
    }
    // The node's indices clamped into the solution's range; false for a solution without values.
    static bool clamp(const IStructredSolution* solution, IVector3D& ijk)
    {
        const IVector3D first = solution->getIJKOffset();
        const IVector3D dimension = solution->getDimension();
        for (int c = 0; c < 3; ++c) {
            if (dimension[c] < 1)
                return false;
            ijk[c] = qBound(first[c], ijk[c], first[c] + dimension[c] - 1);
        }
        return true;
    }
    static double at(const IStructredSolution* solution, IVector3D ijk)
    {
        return clamp(solution, ijk) ? solution->getScalar(ijk) : 0.0;
    }
    // The blended value at point p; fallback without a solution.
    double value(const IStructredSolution* solution, qint64 p, double fallback) const
    {
        if (!solution)
            return fallback;
        const double w = weights.at(int(p));
        return w * at(solution, first.at(int(p))) + (1.0 - w) * at(solution, second.at(int(p)));
    }
    // Whether both nodes of point p are in use (hole value exactly 1).
    bool open(const IStructredSolution* holes, qint64 p) const
    {
        if (!holes)
            return true;
        auto one = [holes](IVector3D ijk) { return clamp(holes, ijk) && holes->getScalar(ijk) == 1.0; };
        return one(first.at(int(p))) && one(second.at(int(p)));
    }
    // Whether the triangle's three points exist and are in use.
    bool usable(const IVector3D& triangle, const IStructredSolution* holes) const
    {
        for (int c = 0; c < 3; ++c)
            if (!has(triangle[c]) || !open(holes, triangle[c]))
                return false;
        return true;
    }
    double mean(const IStructredSolution* solution, const IVector3D& triangle, double fallback) const
    {
        return (value(solution, triangle.i, fallback) + value(solution, triangle.j, fallback) +
                value(solution, triangle.k, fallback)) /
               3.0;
    }
};
} // namespace

qint64 CPlaneIntersector::takingPartItemId(int examinedIndex, const ISimulation* simulation) const
{
    const CSelectable* selectable = findSelectable(m_nExaminedIdList.at(examinedIndex));
    const CItem* item = selectable ? simulation->getItem(selectable->getItemId(), -1) : nullptr;
    return item && item->getGridType() != 0 ? selectable->getItemId() : -1;
}

SScalarIntegral CPlaneIntersector::integrateScalar(qint64 scalarVariableId, qint64 uVariableId, qint64 vVariableId,
                                                   qint64 wVariableId, double timeCode)
{
    bringUpToDate(timeCode);
    SScalarIntegral result;
    result.m_dTimeCode = timeCode;
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    const IVariable* scalar = variableOf(scalarVariableId);
    if (!simulation || !scalar)
        return result;
    const IVariable* hole = VariableManager()->getHoleVariable(m_nSimulationId, scalar->getPosition());
    const IVariable* velocity[3] = {variableOf(uVariableId), variableOf(vVariableId), variableOf(wVariableId)};
    const DVector3D normal = m_Normal.normalized();

    for (int k = 0; k < m_nExaminedIdList.size(); ++k) {
        const qint64 itemId = takingPartItemId(k, simulation);
        if (itemId == -1)
            continue;
        CDisposer disposer;
        const IStructredSolution* s = solutionOf(scalar, m_nSimulationId, itemId, m_dTimeCode, disposer);
        if (!s)
            continue;
        const IStructredSolution* v[3];
        for (int c = 0; c < 3; ++c)
            v[c] = solutionOf(velocity[c], m_nSimulationId, itemId, m_dTimeCode, disposer);
        const IStructredSolution* holes = solutionOf(hole, m_nSimulationId, itemId, m_dTimeCode, disposer);
        const SCloud cloud{m_Points.at(k), m_FirstNodes.at(k), m_SecondNodes.at(k), m_Weights.at(k)};
        for (const IVector3D& triangle : m_Triangles.at(k)) {
            if (!cloud.usable(triangle, holes))
                continue;
            const double mean = cloud.mean(s, triangle, 0.0);
            const DVector3D flow(cloud.mean(v[0], triangle, 0.0), cloud.mean(v[1], triangle, 0.0),
                                 cloud.mean(v[2], triangle, 0.0));
            const double area = DVector3D::triangleArea(&cloud.points.at(int(triangle.i)).x,
                                                        &cloud.points.at(int(triangle.j)).x,
                                                        &cloud.points.at(int(triangle.k)).x);
            result.add(area, normal, mean, flow);
        }
    }
    return result;
}

QVector<SForceSegment> CPlaneIntersector::integrateForce(const DVector3D& direction, const QPointF& range,
                                                         qint64 segmentCount, const DVector3D& pivot,
                                                         qint64 pressureVariableId, qint64, qint64, qint64, qint64,
                                                         qint64 factorVariableId, double timeCode)
{
    bringUpToDate(timeCode);
    if (segmentCount < 2)
        return {};
    QVector<SForceSegment> segments(int(segmentCount - 1));
    for (SForceSegment& segment : segments)
        segment.m_nSelectableId = m_nOwnerId;
    QVector<double> positions(static_cast<int>(segmentCount));
    for (int k = 0; k < positions.size(); ++k)
        positions[k] = range.x() + double(k) / double(segmentCount - 1) * (range.y() - range.x());
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (!simulation)
        return segments;
    const IVariable* pressure = variableOf(pressureVariableId);
    const IVariable* factor = variableOf(factorVariableId);
    const IVariable* hole = VariableManager()->getHoleVariable(m_nSimulationId, VariablePosition_Nodes);
    const DVector3D normal = m_Normal.normalized();
    const bool alongDirection = dot(direction, direction) != 0.0;
    QVector<double> shares(segments.size());

    for (int k = 0; k < m_nExaminedIdList.size(); ++k) {
        const qint64 itemId = m_Points.at(k).isEmpty() ? -1 : takingPartItemId(k, simulation);
        if (itemId == -1)
            continue;
        CDisposer disposer;
        const IStructredSolution* p = solutionOf(pressure, m_nSimulationId, itemId, m_dTimeCode, disposer);
        if (!p)
            continue;
        const IStructredSolution* f = solutionOf(factor, m_nSimulationId, itemId, m_dTimeCode, disposer);
        const IStructredSolution* holes = solutionOf(hole, m_nSimulationId, itemId, m_dTimeCode, disposer);
        const SCloud cloud{m_Points.at(k), m_FirstNodes.at(k), m_SecondNodes.at(k), m_Weights.at(k)};
        for (const IVector3D& triangle : m_Triangles.at(k)) {
            if (!cloud.usable(triangle, holes))
                continue;
            const DVector3D& p0 = cloud.points.at(int(triangle.i));
            const DVector3D& p1 = cloud.points.at(int(triangle.j));
            const DVector3D& p2 = cloud.points.at(int(triangle.k));
            const double area = DVector3D::triangleArea(&p0.x, &p1.x, &p2.x);
            if (!(area > 0.0))
                continue;
            const DVector3D centre = (p0 + p1 + p2) * (1.0 / 3.0);
            const double meanFactor = cloud.mean(f, triangle, 1.0);
            const DVector3D areaVector = normal * (meanFactor * area);
            const DVector3D force = normal * (-cloud.mean(p, triangle, 0.0) * meanFactor * area);
            const DVector3D moment = DVector3D::crossProduct(centre - pivot, force);
            shares.fill(0.0);
            if (alongDirection)
                CGeometry::calculateAreaBetweenPlanes(segmentCount, &direction.x, positions.constData(),
                                                      shares.data(), &p0.x, &p1.x, &p2.x);
            else
                shares[0] = area;
            for (int m = 0; m < segments.size(); ++m)
                if (shares.at(m) > 0.0)
                    segments[m].addShare(shares.at(m), area, 1.0, areaVector,
                                         DVector3D::crossProduct(centre - pivot, areaVector), force, moment,
                                         DVector3D(), DVector3D(), centre);
        }
    }
    for (SForceSegment& segment : segments)
        segment.finish();
    return segments;
}

SScalarExtreme CPlaneIntersector::getScalarExtreme(qint64 variableId) const
{
    SScalarExtreme extreme(m_nOwnerId);
    const IVariable* variable = variableOf(variableId);
    if (!variable)
        return extreme;
    const IVariable* hole = VariableManager()->getHoleVariable(m_nSimulationId, variable->getPosition());
    for (int k = 0; k < m_nExaminedIdList.size(); ++k) {
        const qint64 id = m_nExaminedIdList.at(k);
        const CSelectable* selectable = id == -1 ? nullptr : findSelectable(id);
        if (!selectable || selectable->getItemId() == -1)
            continue;
        CDisposer disposer;
        const qint64 itemId = selectable->getItemId();
        IGrid* grid = GridManager()->getTransformGrid(m_nSimulationId, itemId, m_dTimeCode);
        disposer.append(grid);
        const IStructredSolution* s = solutionOf(variable, m_nSimulationId, itemId, m_dTimeCode, disposer);
        if (!grid || !s)
            continue;
        const IStructredSolution* holes = solutionOf(hole, m_nSimulationId, itemId, m_dTimeCode, disposer);
        const SCloud cloud{m_Points.at(k), m_FirstNodes.at(k), m_SecondNodes.at(k), m_Weights.at(k)};
        for (const IVector3D& triangle : m_Triangles.at(k)) {
            for (int c = 0; c < 3; ++c) {
                const qint64 p = triangle[c];
                if (!cloud.has(p) || !cloud.open(holes, p))
                    continue;
                const double value = cloud.value(s, p, 0.0);
                if (value < extreme.m_dMin) {
                    extreme.m_dMin = value;
                    extreme.m_MinXYZ = cloud.points.at(int(p));
                    extreme.m_MinIJK = cloud.first.at(int(p));
                    extreme.m_nMinSelectableId = id;
                }
                if (value > extreme.m_dMax) {
                    extreme.m_dMax = value;
                    extreme.m_MaxXYZ = cloud.points.at(int(p));
                    extreme.m_MaxIJK = cloud.first.at(int(p));
                    extreme.m_nMaxSelectableId = id;
                }
            }
        }
    }
    return extreme;
}

void CPlaneIntersector::getScalarCloud(qint64 variableId, QVector<DVector3D>& positions,
                                       QVector<double>& values) const
{
    positions.clear();
    values.clear();
    const IVariable* variable = variableOf(variableId);
    if (!variable)
        return;
    const IVariable* hole = VariableManager()->getHoleVariable(m_nSimulationId, variable->getPosition());
    for (int k = 0; k < m_nExaminedIdList.size(); ++k) {
        const qint64 itemId = valueItemId(k);
        if (itemId == -1)
            continue;
        CDisposer disposer;
        IGrid* grid = GridManager()->getTransformGrid(m_nSimulationId, itemId, m_dTimeCode);
        disposer.append(grid);
        const IStructredSolution* s = solutionOf(variable, m_nSimulationId, itemId, m_dTimeCode, disposer);
        if (!grid || !s)
            continue;
        const IStructredSolution* holes = solutionOf(hole, m_nSimulationId, itemId, m_dTimeCode, disposer);
        const SCloud cloud{m_Points.at(k), m_FirstNodes.at(k), m_SecondNodes.at(k), m_Weights.at(k)};
        for (qint64 p = 0; p < cloud.points.size(); ++p) {
            if (!cloud.has(p) || !cloud.open(holes, p))
                continue;
            positions.append(cloud.points.at(int(p)));
            values.append(cloud.value(s, p, 0.0));
        }
    }
}

QVector<QVector<double>> CPlaneIntersector::getScalarCloud(qint64 variableId) const
{
    const IVariable* variable = variableOf(variableId);
    if (!variable)
        return {};
    QVector<QVector<double>> clouds(m_nExaminedIdList.size());
    for (int k = 0; k < m_nExaminedIdList.size(); ++k) {
        const qint64 itemId = valueItemId(k);
        if (itemId == -1)
            continue;
        CDisposer disposer;
        const IStructredSolution* s = solutionOf(variable, m_nSimulationId, itemId, m_dTimeCode, disposer);
        if (!s)
            continue;
        const SCloud cloud{m_Points.at(k), m_FirstNodes.at(k), m_SecondNodes.at(k), m_Weights.at(k)};
        QVector<double>& values = clouds[k];
        values.reserve(cloud.points.size());
        for (qint64 p = 0; p < cloud.points.size() && cloud.has(p); ++p)
            values.append(cloud.value(s, p, 0.0));
    }
    return clouds;
}

double CPlaneIntersector::getScalar(qint64 variableId, qint64 examinedIndex, qint64 pointIndex) const
{
    const double none = 999999.0;
    const IVariable* variable = variableOf(variableId);
    if (!variable || examinedIndex < 0 || examinedIndex >= m_nExaminedIdList.size())
        return none;
    const int k = int(examinedIndex);
    const SCloud cloud{m_Points.at(k), m_FirstNodes.at(k), m_SecondNodes.at(k), m_Weights.at(k)};
    const qint64 itemId = cloud.has(pointIndex) ? valueItemId(k) : -1;
    if (itemId == -1)
        return none;
    CDisposer disposer;
    const IStructredSolution* s = solutionOf(variable, m_nSimulationId, itemId, m_dTimeCode, disposer);
    return s ? cloud.value(s, pointIndex, none) : none;
}

qint64 CPlaneIntersector::valueItemId(int examinedIndex) const
{
    const qint64 id = m_nExaminedIdList.at(examinedIndex);
    const CSelectable* selectable = id == -1 ? nullptr : findSelectable(id);
    return selectable ? selectable->getItemId() : -1;
}
