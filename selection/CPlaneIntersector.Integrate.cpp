// Integrals, extremes and values over the cut of a plane intersector; values
// at a cut point are blended from the two grid nodes of its edge (a point
// inside a clipped face from a third node too, linearly over the face's fan
// triangle). A structured solution is read at a node's indices clamped into its own index range, so a
// cell-centred solution gives each node the cell whose lower corner it is, and
// the last node of a row the last cell; an unstructured one at the node's
// number, which its cut holds in i.

#include "selection/CPlaneIntersector.h"

#include "data/grid/SPlaneCut.h"

#include "core/CGeometry.h"
#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/solution/CUnstructredSolution.h"
#include "data/solution/IStructredSolution.h"
#include "data/solution/SolutionValues.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDisposer.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "selection/CSelectable.h"
#include "selection/CellFaults.h"
#include "selection/SelectableNames.h"

#include <cmath>

namespace
{
// The index range that solutionOf asks for in each request; what the solution really covers is
// settled later, when a node is read and clamped.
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

// A solution read at the grid nodes of cut points: a structured one by the
// node's indices clamped into its range, an unstructured one by the node
// number held in i. Null for none.
class CNodeValues
{
public:
    CNodeValues() = default;
    // A cast of null gives null, so a missing solution leaves both pointers null and the object
    // false. A solution of neither kind ends the same way. The readable count is taken once here
    // because read tests it for each node.
    explicit CNodeValues(const ISolution* solution)
        : m_pStructured(dynamic_cast<const IStructredSolution*>(solution)),
          m_pUnstructured(dynamic_cast<const CUnstructredSolution*>(solution)),
          m_nReadable(m_pUnstructured ? m_pUnstructured->getReadableValueCount() : 0)
    {}
    explicit operator bool() const { return m_pStructured || m_pUnstructured; }

    // The value at a node; false when the solution holds none there.
    bool read(IVector3D node, double& value) const
    {
        if (m_pStructured) {
            const IVector3D first = m_pStructured->getIJKOffset();
            const IVector3D dimension = m_pStructured->getDimension();
            for (int c = 0; c < 3; ++c) {
                // Tested before clamping, because with a dimension below 1 the upper bound would
                // lie below the lower one.
                if (dimension[c] < 1)
                    return false;
                // With first index 1 and dimension 4 the largest index is 1 + 4 - 1 = 4, so in a
                // row of five nodes both node 4 and node 5 read index 4.
                node[c] = qBound(first[c], node[c], first[c] + dimension[c] - 1);
            }
            value = m_pStructured->getScalar(node);
            return true;
        }
        // A number out of range is refused here, not clamped as above: the neighbouring number of
        // an unstructured grid need not be a neighbouring place.
        if (!m_pUnstructured || node.i < 0 || node.i >= m_nReadable)
            return false;
        value = m_pUnstructured->getScalar(node.i);
        return true;
    }

private:
    // Neither pointer is owned. The solution belongs to the disposer of the calling function, so
    // this object must not be used after that disposer is gone.
    const IStructredSolution* m_pStructured = nullptr;
    const CUnstructredSolution* m_pUnstructured = nullptr;
    qint64 m_nReadable = 0;
};

// The solution of a variable (or none) for one item at a time code, kept in the disposer; what
// it gives, when asked.
CNodeValues solutionOf(const IVariable* variable, qint64 simulationId, qint64 itemId, double timeCode,
                       CDisposer& disposer, SolutionValues_e* given = nullptr)
{
    // Without a variable nothing is requested and given keeps its old content, so a caller may
    // look at given only where it passed a variable.
    if (!variable)
        return CNodeValues();
    ISolution* solution = SolutionManager()->getSolution(variable->getVariableId(), simulationId, itemId, timeCode,
                                                         g_FirstIJK, g_LastIJK);
    // Appended before the values are judged, so that the disposer also gets a solution that turns
    // out to have none.
    disposer.append(solution);
    // A solution whose file could not be read, or whose values are not in memory now, gives none.
    const SolutionValues_e values = solutionValues(solution);
    if (given)
        *given = values;
    return values != SolutionValuesHad ? CNodeValues() : CNodeValues(solution);
}

// The full name of an item of the simulation; empty when there is none.
QString itemName(const ISimulation* simulation, qint64 itemId)
{
    const CItem* item = simulation ? simulation->getItem(itemId, -1) : nullptr;
    return item ? item->getFullName() : QString();
}

// The plane n . x = value (n normalised) as an equation: "x = 5" on an axis, else "0.6 x + 0.8 y = 5".
QString planeEquationText(const DVector3D& normal, double value)
{
    const DVector3D n = normal.normalized();
    const double components[3] = {n.x, n.y, n.z};
    const char letters[3] = {'x', 'y', 'z'};
    const auto number = [](double v) { return QString::number(v, 'g', 6); };
    // On an axis the sign moves to the value: normal (0, -2, 0) becomes (0, -1, 0), and with value
    // 5 the text is "y = -5".
    for (int c = 0; c < 3; ++c)
        if (std::abs(components[c]) == 1.0)
            return QStringLiteral("%1 = %2").arg(QLatin1Char(letters[c])).arg(number(components[c] * value));
    QString text;
    // Zero components are left out, and the first term takes its minus without spaces: (-0.6, 0,
    // 0.8) with value 5 gives "-0.6 x + 0.8 z = 5".
    for (int c = 0; c < 3; ++c) {
        if (components[c] == 0.0)
            continue;
        const QString term = number(std::abs(components[c])) + QLatin1Char(' ') + QLatin1Char(letters[c]);
        if (text.isEmpty())
            text = components[c] < 0.0 ? QStringLiteral("-") + term : term;
        else
            text += (components[c] < 0.0 ? QStringLiteral(" - ") : QStringLiteral(" + ")) + term;
    }
    return text + QStringLiteral(" = ") + number(value);
}

// Why a variable's values cannot be had on an item.
QString noValues(const IVariable* variable, const ISimulation* simulation, qint64 itemId,
                 SolutionValues_e given = SolutionValuesUnreadable)
{
    return SScalarIntegral::noValues(variable->getName(), itemName(simulation, itemId),
                                     given == SolutionValuesNotInMemory);
}

// Why a variable's integrals over an item are no finite number.
QString notFinite(const IVariable* variable, const ISimulation* simulation, qint64 itemId)
{
    return SScalarIntegral::notFinite(variable->getName(), itemName(simulation, itemId));
}

// The points of one cloud with the blend rule over a solution: a point blends
// the two nodes of its edge, one inside a clipped face a third node too. Read
// from what a cloud keeps, or from a cut as the grids give it.
struct SCloud
{
    // The count is that of the shortest list, so a point that has() accepts has a position, both
    // edge nodes and a weight. The third-node lists are not counted in, as they may be shorter;
    // thirdWeight gives 0 beyond their end.
    SCloud(const QVector<DVector3D>& points, const QVector<SEdgeNodes>& nodes, const QVector<double>& weights,
           const QVector<quint64>& third, const QVector<double>& thirdWeights)
        : points(points), weights(weights), nodes(&nodes), packedThird(&third), thirdWeights(&thirdWeights),
          count(qMin(points.size(), qMin(nodes.size(), weights.size())))
    {}
    explicit SCloud(const SPlaneCut& cut)
        : points(cut.points), weights(cut.weights), first(&cut.firstNodes), second(&cut.secondNodes),
          third(&cut.thirdNodes), thirdWeights(&cut.thirdWeights),
          count(qMin(qMin(cut.points.size(), cut.firstNodes.size()), qMin(cut.secondNodes.size(), cut.weights.size())))
    {}
    // A cloud is only a view: these references and the pointers below lead into lists held
    // elsewhere, which must stay alive and unchanged while the cloud is used.
    const QVector<DVector3D>& points;
    const QVector<double>& weights;
    const QVector<SEdgeNodes>* nodes = nullptr;
    const QVector<IVector3D>* first = nullptr;
    const QVector<IVector3D>* second = nullptr;
    const QVector<quint64>* packedThird = nullptr;
    const QVector<IVector3D>* third = nullptr;
    const QVector<double>* thirdWeights = nullptr;
    int count;

    bool has(qint64 p) const { return p >= 0 && p < count; }
    // Each constructor sets one of the two sources, packed nodes or separate lists of first and
    // second nodes, so the test of nodes decides for both accessors. The point must have passed
    // has(), since at() needs a valid position.
    IVector3D firstNode(qint64 p) const { return nodes ? nodes->at(int(p)).firstNode() : first->at(int(p)); }
    IVector3D secondNode(qint64 p) const { return nodes ? nodes->at(int(p)).secondNode() : second->at(int(p)); }
    IVector3D thirdNode(qint64 p) const
    {
        return packedThird ? SEdgeNodes::unpack(packedThird->at(int(p))) : third->at(int(p));
    }
    int thirdCount() const { return packedThird ? packedThird->size() : third ? third->size() : 0; }
    static double at(const CNodeValues& solution, const IVector3D& node)
    {
        double value = 0.0;
        // A node without a value counts as 0 here; where that must not pass for a real value, read
        // below is the one to use.
        return solution.read(node, value) ? value : 0.0;
    }
    // The weight of point p's third node; 0 for a point on an edge.
    double thirdWeight(qint64 p) const
    {
        return thirdWeights && p < thirdCount() && p < thirdWeights->size() ? thirdWeights->at(int(p)) : 0.0;
    }
    // The blended value at point p; fallback without a solution.
    double value(const CNodeValues& solution, qint64 p, double fallback) const
    {
        if (!solution)
            return fallback;
        // The three weights add up to 1, the second node taking what the others leave. On an edge
        // with w = 0.25 and node values 8 and 4 the result is 0.25 * 8 + 0.75 * 4 = 5. With a
        // third node of weight 0.25 and value 12 it is 2 + 0.5 * 4 + 3 = 7.
        const double w = weights.at(int(p));
        const double t = thirdWeight(p);
        return w * at(solution, firstNode(p)) + (1.0 - w - t) * at(solution, secondNode(p)) +
               (t != 0.0 ? t * at(solution, thirdNode(p)) : 0.0);
    }
    // The blended value at point p; false when the solution holds no value at one of its nodes.
    bool read(const CNodeValues& solution, qint64 p, double& value) const
    {
        double a = 0.0;
        double b = 0.0;
        double c = 0.0;
        // A third weight of 0 also tells that the third-node list may hold nothing for this point,
        // so that node is fetched only when the weight differs from 0. Otherwise c stays 0 and
        // drops out of the blend.
        const double t = thirdWeight(p);
        if (!solution.read(firstNode(p), a) || !solution.read(secondNode(p), b) ||
            (t != 0.0 && !solution.read(thirdNode(p), c)))
            return false;
        const double w = weights.at(int(p));
        value = w * a + (1.0 - w - t) * b + t * c;
        return true;
    }
    // Whether every node of point p is in use (hole value exactly 1).
    bool open(const CNodeValues& holes, qint64 p) const
    {
        // Without a hole solution there is nothing to exclude, so every point counts as in use.
        if (!holes)
            return true;
        auto one = [&holes](const IVector3D& node) {
            double value = 0.0;
            // A node for which the hole solution holds no value counts as not in use, unlike the
            // case of no hole solution at all.
            return holes.read(node, value) && value == 1.0;
        };
        return one(firstNode(p)) && one(secondNode(p)) && (thirdWeight(p) == 0.0 || one(thirdNode(p)));
    }
    // Whether the triangle's three points exist and are in use.
    bool usable(const SCloudTriangle& triangle, const CNodeValues& holes) const
    {
        for (quint32 c : {triangle.i, triangle.j, triangle.k})
            if (!has(c) || !open(holes, c))
                return false;
        return true;
    }
    // The mean over the triangle's corners; false when a corner has no value.
    bool mean(const CNodeValues& solution, const SCloudTriangle& triangle, double& mean) const
    {
        double values[3];
        const quint32 corners[3] = {triangle.i, triangle.j, triangle.k};
        for (int c = 0; c < 3; ++c)
            if (!read(solution, corners[c], values[c]))
                return false;
        // For values that vary linearly over the triangle this mean times the area is the exact
        // integral: corners 1, 2 and 6 give 3, and over an area of 2 the integral is 6. When a
        // corner cannot be read the caller's variable is left untouched, and callers rely on the
        // start value they gave it.
        mean = (values[0] + values[1] + values[2]) / 3.0;
        return true;
    }
};

// Cloud k as the intersector keeps it.
SCloud keptCloud(const CPlaneIntersector& intersector, int k)
{
    return SCloud(intersector.getPointCloudList().at(k), intersector.getNodeList().at(k),
                  intersector.getFactorList().at(k), intersector.getThirdNodeList().at(k),
                  intersector.getThirdFactorList().at(k));
}

// Whether triangle t of a cut's faults counts: every node of its corners in use.
bool faultCounts(const SCutFaults& faults, int t, const CNodeValues& holes)
{
    if (!holes)
        return true;
    // The corners of all faulty triangles lie in one row, three to a triangle: triangle 2 has
    // entries 6, 7 and 8. Each corner has two nodes here and no third.
    for (int c = 3 * t; c < 3 * t + 3; ++c) {
        for (const IVector3D& node : {faults.firstNodes.at(c), faults.secondNodes.at(c)}) {
            double value = 0.0;
            if (!holes.read(node, value) || value != 1.0)
                return false;
        }
    }
    return true;
}

// The note of the figures a cloud's faults reach, for a table.
QString faultNote(const SCutFaults& faults, const ISimulation* simulation, qint64 itemId)
{
    return cellFaultNote(itemName(simulation, itemId), faults);
}
} // namespace

qint64 CPlaneIntersector::takingPartItemId(int examinedIndex, const ISimulation* simulation) const
{
    // The simulation must not be null, as it is used without a test; the integrals below return
    // early without one. An item with grid type 0 takes no part and gives -1, just like a missing
    // item.
    const CSelectable* selectable = findSelectable(m_nExaminedIdList.at(examinedIndex));
    const CItem* item = selectable ? simulation->getItem(selectable->getItemId(), -1) : nullptr;
    return item && item->getGridType() != 0 ? selectable->getItemId() : -1;
}

std::vector<char> CPlaneIntersector::openPoints(int examinedIndex, const SPlaneCut& cut) const
{
    const IVariable* hole = VariableManager()->getHoleVariable(m_nSimulationId, VariablePosition_Nodes);
    const CSelectable* selectable = hole ? findSelectable(m_nExaminedIdList.at(examinedIndex)) : nullptr;
    // An empty result means that all points are in use, the convention that the open function of
    // CPlaneCutSet::resolve follows too. It is given whenever no hole values can be had.
    if (!selectable || selectable->getItemId() == -1)
        return {};
    CDisposer disposer;
    const CNodeValues holes = solutionOf(hole, m_nSimulationId, selectable->getItemId(), m_dTimeCode, disposer);
    if (!holes)
        return {};
    const SCloud cloud(cut);
    // Sized to the points, not to the cloud's count, so that the result can be indexed by any
    // point of the cut; a point lacking nodes or a weight is marked as not in use.
    std::vector<char> open(size_t(cloud.points.size()), 0);
    for (int p = 0; p < cloud.points.size(); ++p)
        open[size_t(p)] = cloud.has(p) && cloud.open(holes, p);
    return open;
}

SScalarIntegral CPlaneIntersector::integrateScalar(qint64 scalarVariableId, qint64 uVariableId, qint64 vVariableId,
                                                   qint64 wVariableId, double timeCode)
{
    // Must come before anything is read: the triangles, points and faults used below are those of
    // the cut as it then stands.
    bringUpToDate(timeCode);
    SScalarIntegral result;
    result.m_dTimeCode = timeCode;
    result.m_CutMissing = cutNote();
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (!simulation)
        return result;
    // The area is had before any variable is chosen; the integrals and the flux are not.
    const IVariable* scalar = variableOf(scalarVariableId);
    const IVariable* velocity[3] = {variableOf(uVariableId), variableOf(vVariableId), variableOf(wVariableId)};
    if (!scalar)
        result.m_ScalarMissing = SScalarIntegral::noScalar();
    if (!velocity[0] && !velocity[1] && !velocity[2])
        result.m_FluxMissing = SScalarIntegral::noVelocity();
    // Hole values are taken at the scalar's own position, so that a corner's value and its hole
    // mark are read in the same index range. Without a scalar the node position serves.
    const IVariable* hole =
        VariableManager()->getHoleVariable(m_nSimulationId, scalar ? scalar->getPosition() : VariablePosition_Nodes);
    const DVector3D normal = m_Normal.normalized();

    for (int k = 0; k < m_nExaminedIdList.size(); ++k) {
        const qint64 itemId = takingPartItemId(k, simulation);
        // An item whose cut is empty is passed over before its solutions are requested, so values
        // it lacks do not mark the integrals as missing.
        if (itemId == -1 || m_Triangles.at(k).isEmpty())
            continue;
        CDisposer disposer;
        // The area is the cut's whatever values there are; the integrals need the scalar's, and
        // the flux those of every velocity component chosen, at every corner.
        SolutionValues_e given = SolutionValuesHad;
        const CNodeValues s = solutionOf(scalar, m_nSimulationId, itemId, m_dTimeCode, disposer, &given);
        // Only the first reason found is kept, here and for the flux; later items do not overwrite
        // it.
        if (scalar && !s && result.m_ScalarMissing.isEmpty())
            result.m_ScalarMissing = noValues(scalar, simulation, itemId, given);
        CNodeValues v[3];
        for (int c = 0; c < 3; ++c) {
            v[c] = solutionOf(velocity[c], m_nSimulationId, itemId, m_dTimeCode, disposer, &given);
            if (velocity[c] && !v[c] && result.m_FluxMissing.isEmpty())
                result.m_FluxMissing = noValues(velocity[c], simulation, itemId, given);
        }
        const CNodeValues holes = solutionOf(hole, m_nSimulationId, itemId, m_dTimeCode, disposer);
        const SCloud cloud = keptCloud(*this, k);
        for (const SCloudTriangle& triangle : m_Triangles.at(k)) {
            // A triangle with a corner not in use adds nothing, not even its area.
            if (!cloud.usable(triangle, holes))
                continue;
            // Each corner is passed by the address of its x, which relies on x, y and z lying one
            // after another in DVector3D.
            const double area = DVector3D::triangleArea(&cloud.points.at(int(triangle.i)).x,
                                                        &cloud.points.at(int(triangle.j)).x,
                                                        &cloud.points.at(int(triangle.k)).x);
            double mean = 0.0;
            // When a corner has no value the mean stays 0 and the reason is noted, but the
            // triangle is still added below, so that the area remains complete.
            if (s && !cloud.mean(s, triangle, mean) && result.m_ScalarMissing.isEmpty())
                result.m_ScalarMissing = noValues(scalar, simulation, itemId);
            // Checked per triangle, so one infinite or NaN value at a single corner is enough to
            // name the item as the reason.
            if (!std::isfinite(mean) && result.m_ScalarMissing.isEmpty())
                result.m_ScalarMissing = notFinite(scalar, simulation, itemId);
            DVector3D flow;
            for (int c = 0; c < 3; ++c) {
                // A component without a variable stays 0: with only u chosen and a mean of 3, the
                // flow is (3, 0, 0).
                double component = 0.0;
                if (v[c] && !cloud.mean(v[c], triangle, component) && result.m_FluxMissing.isEmpty())
                    result.m_FluxMissing = noValues(velocity[c], simulation, itemId);
                if (!std::isfinite(component) && result.m_FluxMissing.isEmpty())
                    result.m_FluxMissing = notFinite(velocity[c], simulation, itemId);
                (c == 0 ? flow.x : c == 1 ? flow.y : flow.z) = component;
            }
            result.add(area, normal, mean, flow);
        }
        // Folded cells or sections crossing themselves that count make the figures doubtful.
        const SCutFaults& faults = m_Faults.at(k);
        // Stops at the first faulty triangle that counts, since one is enough to cast doubt on the
        // sums over all items. Faults touching a node that is not in use are ignored, as such
        // triangles were not summed either.
        for (int t = 0; t < faults.corners.size() / 3 && result.m_Doubt.isEmpty(); ++t)
            if (faultCounts(faults, t, holes))
                result.m_Doubt = faultNote(faults, simulation, itemId);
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
    // segmentCount counts the bounding positions, so there is one segment fewer, and at least 2
    // positions are needed for one.
    QVector<SForceSegment> segments(int(segmentCount - 1));
    for (SForceSegment& segment : segments)
        segment.m_nSelectableId = m_nOwnerId;
    QVector<double> positions(static_cast<int>(segmentCount));
    // Spaced evenly with both ends included: 5 positions over a range of 0 to 8 are 0, 2, 4, 6 and
    // 8, bounding four segments.
    for (int k = 0; k < positions.size(); ++k)
        positions[k] = range.x() + double(k) / double(segmentCount - 1) * (range.y() - range.x());
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (!simulation)
        return segments;
    const IVariable* pressure = variableOf(pressureVariableId);
    const IVariable* factor = variableOf(factorVariableId);
    const IVariable* hole = VariableManager()->getHoleVariable(m_nSimulationId, VariablePosition_Nodes);
    const DVector3D normal = m_Normal.normalized();
    // A zero direction gives no planes to divide by; everything then goes into the first segment.
    const bool alongDirection = dot(direction, direction) != 0.0;
    QVector<double> shares(segments.size());

    // Why the records cannot be had, once known.
    const QString uncut = cutNote();
    // Starting from the cut's own note lets it take precedence: a reason about missing values is
    // recorded only while this is empty.
    QString missing = uncut;
    for (int k = 0; k < m_nExaminedIdList.size(); ++k) {
        // The triangles are tested first, so an item that the plane does not cut is neither looked
        // up nor blamed for missing values.
        const qint64 itemId = m_Triangles.at(k).isEmpty() ? -1 : takingPartItemId(k, simulation);
        if (itemId == -1)
            continue;
        CDisposer disposer;
        const CNodeValues p = solutionOf(pressure, m_nSimulationId, itemId, m_dTimeCode, disposer);
        if (!pressure)
            continue;
        if (!p && missing.isEmpty())
            missing = noValues(pressure, simulation, itemId);
        const CNodeValues f = solutionOf(factor, m_nSimulationId, itemId, m_dTimeCode, disposer);
        if (factor && !f && missing.isEmpty())
            missing = noValues(factor, simulation, itemId);
        const CNodeValues holes = solutionOf(hole, m_nSimulationId, itemId, m_dTimeCode, disposer);
        const SCloud cloud = keptCloud(*this, k);
        for (const SCloudTriangle& triangle : m_Triangles.at(k)) {
            if (!cloud.usable(triangle, holes))
                continue;
            const DVector3D& p0 = cloud.points.at(int(triangle.i));
            const DVector3D& p1 = cloud.points.at(int(triangle.j));
            const DVector3D& p2 = cloud.points.at(int(triangle.k));
            const double area = DVector3D::triangleArea(&p0.x, &p1.x, &p2.x);
            // Written as a negation so that a NaN area is skipped along with an area of 0.
            if (!(area > 0.0))
                continue;
            const DVector3D centre = (p0 + p1 + p2) * (1.0 / 3.0);
            double meanFactor = 1.0;
            double meanPressure = 0.0;
            // No solution counts as read, which leaves the start value: a factor of 1 changes
            // nothing and a pressure of 0 gives no force. Only a solution that lacks a value at
            // some corner makes this false.
            const bool factorRead = !f || cloud.mean(f, triangle, meanFactor);
            const bool pressureRead = !p || cloud.mean(p, triangle, meanPressure);
            if ((!factorRead || !pressureRead) && missing.isEmpty())
                missing = noValues(factorRead ? pressure : factor, simulation, itemId);
            const DVector3D areaVector = normal * (meanFactor * area);
            // Pressure pushes against the normal, hence the minus: pressure 2, factor 1 and area 3
            // on normal (0, 0, 1) give (0, 0, -6). The whole force acts at the triangle's centre,
            // from which its moment about the pivot follows.
            const DVector3D force = normal * (-meanPressure * meanFactor * area);
            const DVector3D moment = DVector3D::crossProduct(centre - pivot, force);
            // The buffer is reused for each triangle, so it is cleared to keep the areas of the
            // one before from counting again.
            shares.fill(0.0);
            if (alongDirection)
                CGeometry::calculateAreaBetweenPlanes(segmentCount, &direction.x, positions.constData(),
                                                      shares.data(), &p0.x, &p1.x, &p2.x);
            else
                shares[0] = area;
            // A triangle can reach several segments. Each gets the vectors of the whole triangle
            // together with the area that falls into it and the full area.
            for (int m = 0; m < segments.size(); ++m)
                if (shares.at(m) > 0.0)
                    segments[m].addShare(shares.at(m), area, 1.0, areaVector,
                                         DVector3D::crossProduct(centre - pivot, areaVector), force, moment,
                                         DVector3D(), DVector3D(), centre);
        }
        // The segments that folded cells or sections crossing themselves reach are doubtful.
        const SCutFaults& faults = m_Faults.at(k);
        // Composed once per item and only when there are faults, because it needs the item's name.
        const QString note = faults.isEmpty() ? QString() : faultNote(faults, simulation, itemId);
        for (int t = 0; t < faults.corners.size() / 3; ++t) {
            if (!faultCounts(faults, t, holes))
                continue;
            const DVector3D* corner = faults.corners.constData() + 3 * t;
            // The faulty triangle is divided among the segments in the same way as the counted
            // ones above, so doubt falls only on segments it really overlaps. A segment keeps the
            // first note it gets.
            shares.fill(0.0);
            if (alongDirection)
                CGeometry::calculateAreaBetweenPlanes(segmentCount, &direction.x, positions.constData(), shares.data(),
                                                      &corner[0].x, &corner[1].x, &corner[2].x);
            else
                shares[0] = DVector3D::triangleArea(&corner[0].x, &corner[1].x, &corner[2].x);
            for (int m = 0; m < segments.size(); ++m)
                if (shares.at(m) > 0.0 && segments[m].m_Doubt.isEmpty())
                    segments[m].m_Doubt = note;
        }
    }
    // The notes go to all segments alike, even if the missing values belong to a single item that
    // reaches only some of them.
    for (SForceSegment& segment : segments) {
        segment.finish();
        segment.m_CutMissing = uncut;
        segment.m_Missing = missing;
    }
    return segments;
}

SScalarExtreme CPlaneIntersector::getScalarExtreme(qint64 variableId) const
{
    // Reads the cut as it stands; unlike the two integrals, this does not bring it up to date
    // first.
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
        const CNodeValues s = solutionOf(variable, m_nSimulationId, itemId, m_dTimeCode, disposer);
        // The grid serves only as a condition here: without one the item is skipped, though
        // positions come from the kept points.
        if (!grid || !s)
            continue;
        const CNodeValues holes = solutionOf(hole, m_nSimulationId, itemId, m_dTimeCode, disposer);
        const SCloud cloud = keptCloud(*this, k);
        for (const SCloudTriangle& triangle : m_Triangles.at(k)) {
            // Goes by triangle corners and not by the point list, so a point belonging to no
            // triangle cannot become an extreme. A point shared by several triangles is compared
            // more than once, which does no harm.
            for (quint32 corner : {triangle.i, triangle.j, triangle.k}) {
                const qint64 p = corner;
                if (!cloud.has(p) || !cloud.open(holes, p))
                    continue;
                const double value = cloud.value(s, p, 0.0);
                // The strict comparison keeps the first of several equal values, and a NaN passes
                // neither test, so it never becomes an extreme.
                if (value < extreme.m_dMin) {
                    extreme.m_dMin = value;
                    extreme.m_MinXYZ = cloud.points.at(int(p));
                    // The indices are those of the first node of the point's edge, a grid node
                    // near the extreme, while the position is that of the cut point itself.
                    extreme.m_MinIJK = cloud.firstNode(p);
                    extreme.m_nMinSelectableId = id;
                }
                // Not an else of the test above, because one value can be both the smallest and
                // the largest, as when the cut has a single value.
                if (value > extreme.m_dMax) {
                    extreme.m_dMax = value;
                    extreme.m_MaxXYZ = cloud.points.at(int(p));
                    extreme.m_MaxIJK = cloud.firstNode(p);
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
    // Cleared before the first return, so that an unknown variable leaves both lists empty and not
    // with their former content.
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
        const CNodeValues s = solutionOf(variable, m_nSimulationId, itemId, m_dTimeCode, disposer);
        if (!grid || !s)
            continue;
        const CNodeValues holes = solutionOf(hole, m_nSimulationId, itemId, m_dTimeCode, disposer);
        const SCloud cloud = keptCloud(*this, k);
        for (qint64 p = 0; p < cloud.points.size(); ++p) {
            // Points not in use are left out, so an entry's place in the lists is not its point
            // number. The two lists grow together, and entry n of one belongs to entry n of the
            // other.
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
    // One list per examined selectable, made up front, so that the outer index stays the examined
    // index even where an item has no values and its list remains empty.
    QVector<QVector<double>> clouds(m_nExaminedIdList.size());
    for (int k = 0; k < m_nExaminedIdList.size(); ++k) {
        const qint64 itemId = valueItemId(k);
        if (itemId == -1)
            continue;
        CDisposer disposer;
        const CNodeValues s = solutionOf(variable, m_nSimulationId, itemId, m_dTimeCode, disposer);
        if (!s)
            continue;
        const SCloud cloud = keptCloud(*this, k);
        QVector<double>& values = clouds[k];
        values.reserve(cloud.points.size());
        // No hole test is made here, unlike in the overload above: leaving a point out would shift
        // those after it, and entry p has to be the value of point p.
        for (qint64 p = 0; p < cloud.points.size() && cloud.has(p); ++p)
            values.append(cloud.value(s, p, 0.0));
    }
    return clouds;
}

double CPlaneIntersector::getScalar(qint64 variableId, qint64 examinedIndex, qint64 pointIndex) const
{
    // Given back for an unknown variable, an index out of range, a missing item and a node without
    // a value alike.
    const double none = 999999.0;
    const IVariable* variable = variableOf(variableId);
    if (!variable || examinedIndex < 0 || examinedIndex >= m_nExaminedIdList.size())
        return none;
    const int k = int(examinedIndex);
    const SCloud cloud = keptCloud(*this, k);
    // The point is checked before the item is looked up, and the examined index was checked before
    // the cloud was taken, since keptCloud uses it unchecked.
    const qint64 itemId = cloud.has(pointIndex) ? valueItemId(k) : -1;
    if (itemId == -1)
        return none;
    CDisposer disposer;
    const CNodeValues s = solutionOf(variable, m_nSimulationId, itemId, m_dTimeCode, disposer);
    double value = none;
    // Uses read and not value, so that a point with one unreadable node gives no value at all in
    // place of a blend with 0.
    return s && cloud.read(s, pointIndex, value) ? value : none;
}

QString CPlaneIntersector::cutNote() const
{
    const DVector3D unit = m_Normal.normalized();
    // The tolerance is below 0 until the first cut; taken as it is, it would narrow the range
    // tested below.
    const double tolerance = qMax(m_CutSet.cutTolerance(), 0.0);
    for (int k = 0; k < m_nExaminedIdList.size(); ++k) {
        // A cloud with triangles has been cut.
        const CSelectable* selectable =
            m_Triangles.at(k).isEmpty() ? findSelectable(m_nExaminedIdList.at(k)) : nullptr;
        const QString note = selectable ? selectable->getPlaneCutNote(m_dTimeCode) : QString();
        if (note.isEmpty())
            continue;
        // A grid the plane does not reach adds nothing to the cut, made or not.
        const QPointF reach = selectable->calculatePlaneNormalRange(unit, m_dTimeCode);
        // The range is measured along the unit normal. With a range of 2 to 6 and a tolerance of
        // 0.01, a plane at 7 lies beyond 6.01 and the note is dropped. If the lower end is above
        // the upper one, the range tells nothing and the note stands.
        if (reach.x() <= reach.y() &&
            (m_dPlaneValue < reach.x() - tolerance || m_dPlaneValue > reach.y() + tolerance))
            continue;
        return note;
    }
    // Reached when no selectable accounts for a gap in the cut; what remains to report is a cut
    // without any area.
    return noAreaNote();
}

QString CPlaneIntersector::noAreaNote() const
{
    bool points = false;
    for (int k = 0; k < m_Triangles.size() && k < m_Points.size(); ++k) {
        const QVector<DVector3D>& cloud = m_Points.at(k);
        // Remembers whether any cloud has a point at all, which later tells a cut that shrank to a
        // line from an empty one.
        points = points || !cloud.isEmpty();
        for (const SCloudTriangle& triangle : m_Triangles.at(k)) {
            const quint32 last = qMax(triangle.i, qMax(triangle.j, triangle.k));
            // The largest corner index is checked against the point count before any corner is
            // read. One triangle with an area above 0 settles the matter, so the text is composed
            // only when there is none. Hole values are not considered.
            if (last < quint32(cloud.size()) &&
                DVector3D::triangleArea(&cloud.at(int(triangle.i)).x, &cloud.at(int(triangle.j)).x,
                                        &cloud.at(int(triangle.k)).x) > 0.0)
                return QString();
        }
    }
    const QString names = selectableNames(m_nSubjectIdList, m_nViewId, m_nSimulationId);
    const QString plane = planeEquationText(m_Normal, m_dPlaneValue);
    // Without names the sentence is built without its subject, to avoid a gap in the text.
    if (names.isEmpty())
        return QStringLiteral("the cut at %1 cuts nothing: no area").arg(plane);
    return QStringLiteral("the cut of %1 at %2 is %3: no area")
        .arg(names, plane, points ? QStringLiteral("a line") : QStringLiteral("empty"));
}

qint64 CPlaneIntersector::valueItemId(int examinedIndex) const
{
    // Unlike takingPartItemId, this asks neither whether the item exists nor for its grid type; an
    // item without values is sorted out later, when its solution is requested.
    const qint64 id = m_nExaminedIdList.at(examinedIndex);
    const CSelectable* selectable = id == -1 ? nullptr : findSelectable(id);
    return selectable ? selectable->getItemId() : -1;
}
