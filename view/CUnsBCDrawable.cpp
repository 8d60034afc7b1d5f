/*
 * Turns the polygons of one boundary condition into flat vertex and index arrays and attaches
 * solution values to them. prepareSurfaceGeometry has to run first, because it fills m_vGridIndex,
 * which maps each surface vertex to its grid point. The scalar, threshold and vector passes read
 * the grid point values through that map, and the pick items carry its indices. getGLIdPoint takes
 * such an index back from a picked item to look up the value to report.
 */
#include "view/CUnsBCDrawable.h"

#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"
#include "data/variable/CThreshold.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDisposer.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "view/CGLPoint.h"

#include <QHash>
#include <QPair>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// Threshold variables a boundary surface tests at most.
const int g_nThresholdSlots = 2;
} // namespace

CUnsBCDrawable::CUnsBCDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, const QString& bcName)
    : CSurfaceFrame(simulationId, viewId, itemId)
{
    addValueDisplayTypes();
    m_sBCName = bcName;
}

CUnsBCDrawable::~CUnsBCDrawable() = default;

CTransform CUnsBCDrawable::getModelTransform() const
{
    return GridManager()->getTransform(m_nSimulationId, m_nItemId, m_dTimeCode);
}

QVector<const QVector<qint64>*> CUnsBCDrawable::findFaces(IGrid* grid) const
{
    QVector<const QVector<qint64>*> faces;
    if (!grid)
        return faces;
    // Names and polygon groups are parallel lists, so the position of the name selects the group.
    // The check below covers an unknown name (-1) and a name without a group.
    const int index = grid->getBCNameList(true).indexOf(m_sBCName);
    const BCPolygonList& groups = grid->getBCPolygonList(true);
    if (index < 0 || index >= groups.size())
        return faces;
    // The result holds pointers to the grid's own faces, not copies, so it can be used only while
    // the grid and its polygon list exist.
    for (const QVector<qint64>& face : groups.at(index))
        if (face.size() >= 3)
            faces << &face;
    return faces;
}

void CUnsBCDrawable::prepareSurfaceGeometry()
{
    SSurfaceArrays& s = arrays();
    const CTransform transform = beginGeometryPass();
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    CDisposer disposer;
    IGrid* grid = simulation && simulation->getItem(m_nItemId, -1) ? fetchGrid(disposer) : nullptr;
    const QVector<const QVector<qint64>*> faces = findFaces(grid);
    qint64 vertices = 0;
    qint64 triangles = 0;
    for (const QVector<qint64>* face : faces) {
        // A face of n vertices gives n points and a fan of n - 2 triangles. A quad and a triangle
        // give 7 points and 3 triangles, so 9 shaded and 14 wireframe indices, and 14 goes into
        // the size check. The outline is a subset of the wireframe edges and needs no term of its
        // own.
        vertices += face->size();
        triangles += face->size() - 2;
    }
    if (vertices == 0 || !acceptSurfaceSize(vertices, qMax(3 * triangles, 2 * vertices))) {
        // Emptying both arrays makes fillPerVertex refuse to run and leaves no vertices to pick.
        // The pass that was begun above is still finished.
        s.m_vPoint.clear();
        m_vGridIndex.clear();
        finishGeometryPass();
        return;
    }
    s.m_vPoint.resize(int(vertices));
    s.m_vNormal.resize(int(vertices));
    s.m_vIsOutline.fill(0.0f, int(vertices));
    m_vGridIndex.resize(int(vertices));
    s.m_vShadedIndex.clear();
    s.m_vShadedIndex.reserve(int(3 * triangles));
    s.m_vWireframeIndex.clear();
    s.m_vWireframeIndex.reserve(int(2 * vertices));
    s.m_vOutlineIndex.clear();
    const bool shaded = getDrawShaded();
    // How many face edges of the condition join two grid points (smaller index first).
    QHash<QPair<qint64, qint64>, int> edgeUse;
    // Neighbouring faces often run along a shared edge in opposite directions, so 5 to 9 and 9 to
    // 5 both have to count under (5, 9).
    auto edgeKey = [](qint64 a, qint64 b) { return a < b ? qMakePair(a, b) : qMakePair(b, a); };
    // The position in the arrays of the current face's first vertex. The index lists hold such
    // positions, not grid point indices.
    unsigned t = 0;
    for (const QVector<qint64>* face : faces) {
        const int n = face->size();
        for (int k = 0; k < n; ++k) {
            const qint64 index = face->at(k);
            s.m_vPoint[int(t) + k] = grid->getP(index);
            m_vGridIndex[int(t) + k] = index;
            addVertex(s.m_vPoint.at(int(t) + k));
            // The modulo joins the last vertex to the first and so closes the polygon.
            ++edgeUse[edgeKey(index, face->at((k + 1) % n))];
        }
        // When nothing is shaded, this fixed direction skips the calculation but keeps the normals
        // as long as the points.
        DVector3D normal(0.0, 0.0, 1.0);
        if (shaded) {
            const DVector3D& p0 = s.m_vPoint.at(int(t));
            const DVector3D& p1 = s.m_vPoint.at(int(t) + 1);
            const DVector3D& p2 = s.m_vPoint.at(int(t) + 2);
            const double a[3] = {p0.x, p0.y, p0.z};
            const double b[3] = {p1.x, p1.y, p1.z};
            const double c[3] = {p2.x, p2.y, p2.z};
            double out[3];
            DVector3D::normalFromPoints(a, b, c, out);
            normal = DVector3D(out[0], out[1], out[2]);
        }
        // One normal, taken from the first three vertices, serves the whole face. This works
        // because shared grid points are copied for each face.
        std::fill_n(s.m_vNormal.begin() + int(t), n, normal);
        // A quad that starts at t = 4 gives the triangles 4, 5, 6 and 4, 6, 7.
        for (int k = 0; k + 2 < n; ++k)
            s.m_vShadedIndex << t << t + unsigned(k) + 1 << t + unsigned(k) + 2;
        for (int k = 0; k < n; ++k)
            s.m_vWireframeIndex << t + unsigned(k) << t + unsigned((k + 1) % n);
        t += unsigned(n);
    }
    t = 0;
    // The outline needs a second pass because the edge counts are complete only after the last
    // face. Two triangles with a common edge have six face edges; the common one counts 2 and is
    // left out for both, which leaves four pairs. A closed surface gets no outline. The faces come
    // in the same order as before, so t matches the arrays.
    for (const QVector<qint64>* face : faces) {
        const int n = face->size();
        for (int k = 0; k < n; ++k)
            if (edgeUse.value(edgeKey(face->at(k), face->at((k + 1) % n))) == 1)
                s.m_vOutlineIndex << t + unsigned(k) << t + unsigned((k + 1) % n);
        t += unsigned(n);
    }
    placeXYZLimits(transform);
    finishGeometryPass();
}

void CUnsBCDrawable::addPickItems(SurfaceNeed_e need, const CTransform& transform)
{
    if (need != SurfaceNeed_Surface)
        return;
    const SSurfaceArrays& s = needArrays(need);
    // The lambda below holds its own copy of the map, so it does not depend on this member after
    // the call. It puts the grid point index in the first component, where getGLIdPoint reads it.
    const QVector<qint64> grid = m_vGridIndex;
    const int count = qMin(s.m_vPoint.size(), grid.size());
    beginPickRuns(transform, count, [grid](int v) { return IVector3D(grid.at(v), 0, 0); }, false);
    // Points can be picked whatever is drawn; lines and triangles only when their display is on.
    addPickRun(CGLItemSource::Run_Points, count);
    if (getDrawWireframe())
        addPickRun(CGLItemSource::Run_Lines, s.m_vWireframeIndex);
    if (getDrawOutline())
        addPickRun(CGLItemSource::Run_Lines, s.m_vOutlineIndex);
    if (getDrawShaded())
        addPickRun(CGLItemSource::Run_Triangles, s.m_vShadedIndex);
}

template <class T, class F> bool CUnsBCDrawable::fillPerVertex(QVector<T>& array, long long repeat, F entry)
{
    // Vector glyphs and contour lines of this kind stay empty: only the surface has entries.
    const SSurfaceArrays& s = arrays();
    // Different lengths mean that the points and the map do not belong together, so nothing is
    // written.
    if (currentNeed() != SurfaceNeed_Surface || s.m_vPoint.isEmpty() || s.m_vPoint.size() != m_vGridIndex.size())
        return false;
    // The copies of a vertex lie side by side: with r = 3 and grid points 7 and 9, the array holds
    // the value of 7 three times, then that of 9 three times. The size is checked before it is
    // narrowed to int.
    const long long r = repeatCount(repeat);
    if (!acceptSurfaceSize(s.m_vPoint.size() * r, 0))
        return false;
    array.resize(int(s.m_vPoint.size() * r));
    T* out = array.data();
    for (qint64 index : m_vGridIndex)
        out = std::fill_n(out, r, entry(index));
    return true;
}

void CUnsBCDrawable::prepareSurfaceSolution(long long repeat)
{
    if (currentNeed() != SurfaceNeed_Surface)
        return;
    // The limits start reversed, so the first usable value replaces both. That is also why the two
    // tests below are independent: a single value has to become minimum and maximum.
    m_dMinimumValue = DBL_MAX;
    m_dMaximumValue = -DBL_MAX;
    CDisposer disposer;
    IGrid* grid = fetchGrid(disposer);
    const SNodeSolution solution = fetchItemSolution(getScalarVariable(), m_nItemId, disposer);
    const double fallback = fallbackValue();
    // The grid is tested first because the lambda reads point positions from it. Without a
    // solution each vertex gets the fallback value.
    const bool filled = grid && fillPerVertex(arrays().m_vValue, repeat, [&](qint64 index) {
        const double v = solution ? solution.solution->getScalar(index) : fallback;
        // A value outside the usable range is still stored for its vertex but does not touch the
        // limits.
        if (!isRangeValue(v))
            return float(v);
        if (v < m_dMinimumValue) {
            m_dMinimumValue = v;
            m_MinimumLocation = grid->getP(index);
        }
        if (v > m_dMaximumValue) {
            m_dMaximumValue = v;
            m_MaximumLocation = grid->getP(index);
        }
        return float(v);
    });
    if (!filled)
        return;
    // With no scalar variable chosen (-1), nothing counts as missing.
    setValuesMissing(getScalarVariable() != -1 && lacksValues(solution));
    m_Colormap.m_LocalRange = QPointF(m_dMinimumValue, m_dMaximumValue);
    // If no vertex had a usable value the limits are still reversed, and the colormap keeps its
    // earlier range.
    if (getBindColormapToLocalRange() && m_dMinimumValue != DBL_MAX)
        m_Colormap.m_Range = QPointF(m_dMinimumValue, m_dMaximumValue);
}

void CUnsBCDrawable::prepareSurfaceThreshold(long long repeat)
{
    const CThreshold threshold(getThresholdEnabled(), getThresholdVariable(), getThresholdRange());
    const auto& constraints = threshold.getConstraintList();
    // With thresholds disabled no channel is fetched, and constraints beyond the second are
    // ignored.
    const int used = threshold.getEnabled() ? qMin(constraints.size(), g_nThresholdSlots) : 0;
    CDisposer disposer;
    SNodeSolution channels[3];
    for (int k = 0; k < used; ++k)
        channels[k] = fetchItemSolution(constraints.at(k).variableId, m_nItemId, disposer);
    const double fallback = fallbackValue();
    // Channels without a solution give the fallback: with one constraint whose solution is found,
    // a vertex holds (value, fallback, fallback).
    fillPerVertex(arrays().m_vThreshold, repeat, [&](qint64 index) {
        double component[3];
        for (int k = 0; k < 3; ++k)
            component[k] = channels[k] ? channels[k].solution->getScalar(index) : fallback;
        return DVector3D(component[0], component[1], component[2]);
    });
}

void CUnsBCDrawable::prepareSurfaceVec(long long repeat)
{
    CDisposer disposer;
    const SNodeSolution solution = fetchItemSolution(getVectorVariable(), m_nItemId, disposer);
    if (solution)
        fillPerVertex(arrays().m_vVector, repeat, [&](qint64 index) { return solution.solution->getVec(index); });
}

void CUnsBCDrawable::getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                                  QString& text)
{
    Q_UNUSED(ijk);
    if (!item)
        return;
    // The outputs get neutral values before the early returns, so a caller with an item never sees
    // old data. DBL_MAX stands for no value.
    position = DVector3D(item->m_Position);
    name.clear();
    text.clear();
    value = DBL_MAX;
    if (!isContourDrawn() && !isColormapDrawn())
        return;
    const IVariable* variable = VariableManager()->getVariable(getScalarVariable());
    if (!variable)
        return;
    name = variable->getName();
    // The items are surface vertices (this kind has no contour items): the value is the grid point's.
    CDisposer disposer;
    const SNodeSolution solution = fetchItemSolution(getScalarVariable(), m_nItemId, disposer);
    // Values that cannot be had show none.
    if (solution && !lacksValues(solution))
        value = solution.solution->getScalar(item->m_IJK[0]);
    if (!variable->getIsFlagD() || value == DBL_MAX)
        return;
    // The sign and the fraction are dropped, so -12.0 looks up item 12. The limit of 9.0e18 lies
    // just below the largest qint64, about 9.22e18, and keeps the conversion defined; a NaN fails
    // the comparison and gives no item.
    const double id = std::fabs(value);
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    const CItem* named = simulation && id < 9.0e18 ? simulation->getItem(qint64(id), -1) : nullptr;
    text = named ? QString(": %1 [%2]").arg(named->getFullName(), QString::number(value, 'g', 6))
                 : QStringLiteral(": None");
}
