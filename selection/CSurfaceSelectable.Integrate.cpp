// Integration over a surface patch: the scalar flux, and the pressure and
// viscous forces with their moments, split into segments along a direction.

#include "selection/CSurfaceSelectable.h"

#include "core/CGeometry.h"
#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/solution/IStructredSolution.h"
#include "data/solution/SolutionValues.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDisposer.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"

#include <algorithm>
#include <cmath>

namespace
{
const IVector3D g_FirstIJK(1, 1, 1);
const IVector3D g_LastIJK(32000, 32000, 32000);

double dot(const DVector3D& a, const DVector3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// One variable of an integration: its solution (null when missing) and whether it lives in cells.
struct SField
{
    IStructredSolution* solution = nullptr;
    bool cells = false;
    // The variable, when one was chosen.
    const IVariable* variable = nullptr;

    bool has() const { return solution != nullptr; }
    // The value at an index, fallback where the solution holds none.
    double at(const IVector3D& ijk, double fallback) const
    {
        if (!solution || !solution->getIsInsideRange(ijk.i, ijk.j, ijk.k))
            return fallback;
        return solution->getScalar(ijk);
    }
    // Whether a hole solution leaves the index in use (exactly 1).
    bool open(const IVector3D& ijk) const { return !solution || at(ijk, 1.0) == 1.0; }
};

// The grid, the variables and the holes an integration reads, released together.
class CPatchData
{
public:
    CPatchData(qint64 simulationId, qint64 itemId, double timeCode)
        : m_nSimulationId(simulationId), m_nItemId(itemId), m_dTimeCode(timeCode)
    {
        m_pGrid = GridManager()->getTransformGrid(simulationId, itemId, timeCode);
        m_Disposer.append(m_pGrid);
        m_NodeHoles = holes(VariablePosition_Nodes);
        m_CellHoles = holes(VariablePosition_CellCentres);
    }

    // A variable's solution; a missing variable counts as lying on the nodes and has none.
    SField field(qint64 variableId)
    {
        SField field;
        const IVariable* variable = variableId == -1 ? nullptr : VariableManager()->getVariable(variableId);
        if (!variable)
            return field;
        field.variable = variable;
        field.cells = variable->getPosition() != VariablePosition_Nodes;
        ISolution* solution =
            SolutionManager()->getSolution(variableId, m_nSimulationId, m_nItemId, m_dTimeCode, g_FirstIJK, g_LastIJK);
        m_Disposer.append(solution);
        field.solution = dynamic_cast<IStructredSolution*>(solution);
        return field;
    }
    // Why a chosen variable gave no values on the item (none registered at the time, or its file
    // could not be read), once they were read; empty when it gave them or none was chosen.
    QString missing(const SField& field) const
    {
        const SolutionValues_e given = field.solution ? solutionValues(field.solution) : SolutionValuesUnreadable;
        if (!field.variable || given == SolutionValuesHad)
            return QString();
        return SScalarIntegral::noValues(field.variable->getName(), itemName(), given == SolutionValuesNotInMemory);
    }
    // Why a chosen variable's integrals are no finite number.
    QString notFinite(const SField& field) const
    {
        return SScalarIntegral::notFinite(field.variable->getName(), itemName());
    }
    // Why the item's surface cannot be had; empty when its grid can.
    QString missingGrid() const
    {
        return m_pGrid ? QString() : QStringLiteral("%1 has no grid").arg(itemName());
    }

    IGrid* m_pGrid = nullptr;
    SField m_NodeHoles;
    SField m_CellHoles;

private:
    QString itemName() const
    {
        const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
        const CItem* item = simulation ? simulation->getItem(m_nItemId, -1) : nullptr;
        return item ? item->getFullName() : QString();
    }
    // The blanking at the position; none where its values cannot be had, as the view draws it.
    SField holes(VariablePosition_e position)
    {
        const IVariable* hole = VariableManager()->getHoleVariable(m_nSimulationId, position);
        const SField values = hole ? field(hole->getVariableId()) : SField();
        return values.solution && solutionLacksValues(values.solution) ? SField() : values;
    }

    qint64 m_nSimulationId;
    qint64 m_nItemId;
    double m_dTimeCode;
    CDisposer m_Disposer;
};

// The quadrilateral faces of a patch, walked with (i1, i2) over the two in-plane directions.
struct SFaceWalk
{
    int d, d1, d2;
    qint64 k0;
    IVector3D lower, upper;

    // The index of in-plane corner (a, b) at layer k.
    IVector3D at(qint64 a, qint64 b, qint64 k) const
    {
        IVector3D ijk;
        ijk[d] = k;
        ijk[d1] = a;
        ijk[d2] = b;
        return ijk;
    }
    // The four corners p0 (i1, i2), p1 (i1 + 1, i2), p2 (i1 + 1, i2 + 1), p3 (i1, i2 + 1) at layer k.
    void corners(qint64 i1, qint64 i2, qint64 k, IVector3D* ijk) const
    {
        ijk[0] = at(i1, i2, k);
        ijk[1] = at(i1 + 1, i2, k);
        ijk[2] = at(i1 + 1, i2 + 1, k);
        ijk[3] = at(i1, i2 + 1, k);
    }
    template <class F> void forEach(F f) const
    {
        for (qint64 i1 = lower[d1]; i1 < upper[d1]; ++i1)
            for (qint64 i2 = lower[d2]; i2 < upper[d2]; ++i2)
                f(i1, i2);
    }
};

double nodeMean(const SField& field, const IVector3D* ijk, double fallback)
{
    if (!field.has())
        return fallback;
    return 0.25 * (field.at(ijk[0], 0.0) + field.at(ijk[1], 0.0) + field.at(ijk[2], 0.0) + field.at(ijk[3], 0.0));
}

// The two triangles a face is measured by, as corner positions: (0, 1, 2)
// and (0, 2, 3), or, for a planar face whose diagonal from corner 0 runs
// outside it, those on its inner diagonal; a warped face keeps the first.
struct SFaceSplit
{
    int corners[6] = {0, 1, 2, 0, 2, 3};
    double area = 0.0;

    explicit SFaceSplit(const DVector3D (&p)[4])
    {
        const DVector3D first = p[2] - p[0], second = p[3] - p[1];
        const DVector3D across = DVector3D::crossProduct(first, second);
        const double length = across.length();
        if (length > 0.0 && std::isfinite(length)) {
            const DVector3D normal = across * (1.0 / length);
            const DVector3D centre = (p[0] + p[1] + p[2] + p[3]) * 0.25;
            double warp = 0.0;
            for (const DVector3D& corner : p)
                warp = std::max(warp, std::fabs(dot(corner - centre, normal)));
            // Planar to round-off of the coordinates, single precision ones too.
            if (warp <= 1e-6 * std::max(first.length(), second.length()))
                CGeometry::splitPolygon(p, 4, normal, corners);
        }
        area = DVector3D::triangleArea(&p[corners[0]].x, &p[corners[1]].x, &p[corners[2]].x) +
               DVector3D::triangleArea(&p[corners[3]].x, &p[corners[4]].x, &p[corners[5]].x);
    }
};

bool cornersOpen(const SField& holes, const IVector3D* ijk)
{
    return holes.open(ijk[0]) && holes.open(ijk[1]) && holes.open(ijk[2]) && holes.open(ijk[3]);
}
} // namespace

SScalarIntegral CSurfaceSelectable::integrateScalar(qint64 scalarVariableId, qint64 uVariableId, qint64 vVariableId,
                                                    qint64 wVariableId, double timeCode) const
{
    SScalarIntegral result;
    result.m_dTimeCode = timeCode;
    CPatchData data(getSimulationId(), getItemId(), timeCode);
    result.m_CutMissing = data.missingGrid();
    if (!data.m_pGrid)
        return result;
    // The area is the surface's whatever values there are; the integrals need the scalar's, the
    // flux those of every velocity component chosen as well.
    const SField scalar = data.field(scalarVariableId);
    const SField velocity[3] = {data.field(uVariableId), data.field(vVariableId), data.field(wVariableId)};
    const IGrid& grid = *data.m_pGrid;

    SFaceWalk walk;
    walk.d = getConstantDirection();
    walk.d1 = (walk.d + 1) % 3;
    walk.d2 = (walk.d + 2) % 3;
    walk.k0 = getConstantValue()[walk.d];
    patchCorners(walk.lower, walk.upper);
    // The two cells a face separates: above it (within the scalar's cells) and below it.
    const qint64 upperCell = qMin(walk.k0, scalar.has() ? scalar.solution->getIJKMax()[walk.d] : walk.k0);
    const qint64 lowerCell = qMax<qint64>(walk.k0 - 1, 1);

    const SField* scalarNotFinite = nullptr;
    const SField* velocityNotFinite = nullptr;
    walk.forEach([&](qint64 i1, qint64 i2) {
        IVector3D ijk[4];
        walk.corners(i1, i2, walk.k0, ijk);
        for (const IVector3D& corner : ijk)
            if (!grid.isInsideRange(corner.i, corner.j, corner.k))
                return;
        if (!cornersOpen(data.m_NodeHoles, ijk))
            return;
        DVector3D p[4];
        for (int c = 0; c < 4; ++c)
            p[c] = grid.getP(ijk[c]);
        const double area = SFaceSplit(p).area;
        DVector3D normal;
        DVector3D::normalFromPoints(&p[0].x, &p[1].x, &p[2].x, &p[3].x, &normal.x);

        // With one side blanked a cell value is the other side's.
        IVector3D first = walk.at(i1, i2, upperCell);
        IVector3D second = walk.at(i1, i2, lowerCell);
        if (data.m_CellHoles.has()) {
            const bool upperOpen = data.m_CellHoles.open(first);
            const bool lowerOpen = data.m_CellHoles.open(second);
            if (!upperOpen)
                first = walk.at(i1, i2, lowerCell);
            if (!lowerOpen)
                second = walk.at(i1, i2, upperCell);
        }
        // A value that is not finite makes no finite integral: the first variable found so is told.
        auto valueOf = [&](const SField& field, const SField*& notFinite) {
            if (!field.has())
                return 0.0;
            const double value =
                field.cells ? 0.5 * (field.at(first, 0.0) + field.at(second, 0.0)) : nodeMean(field, ijk, 0.0);
            if (!std::isfinite(value) && !notFinite)
                notFinite = &field;
            return value;
        };
        const double s = valueOf(scalar, scalarNotFinite);
        const DVector3D flow(valueOf(velocity[0], velocityNotFinite), valueOf(velocity[1], velocityNotFinite),
                             valueOf(velocity[2], velocityNotFinite));
        result.add(area, normal, s, flow);
    });
    // The area is had before any variable is chosen; the integrals and the flux are not.
    result.m_ScalarMissing = scalar.variable ? data.missing(scalar) : SScalarIntegral::noScalar();
    if (result.m_ScalarMissing.isEmpty() && scalarNotFinite)
        result.m_ScalarMissing = data.notFinite(*scalarNotFinite);
    if (!velocity[0].variable && !velocity[1].variable && !velocity[2].variable)
        result.m_FluxMissing = SScalarIntegral::noVelocity();
    for (const SField& component : velocity)
        if (result.m_FluxMissing.isEmpty())
            result.m_FluxMissing = data.missing(component);
    if (result.m_FluxMissing.isEmpty() && velocityNotFinite)
        result.m_FluxMissing = data.notFinite(*velocityNotFinite);
    return result;
}

QVector<SForceSegment> CSurfaceSelectable::integrateForce(const DVector3D& direction, const QPointF& range,
                                                          qint64 segmentCount, const DVector3D& pivot,
                                                          qint64 pressureVariableId, qint64 uVariableId,
                                                          qint64 vVariableId, qint64 wVariableId,
                                                          qint64 temperatureVariableId, qint64 factorVariableId,
                                                          double timeCode) const
{
    if (segmentCount < 2)
        return {};
    QVector<SForceSegment> segments(int(segmentCount - 1));
    for (SForceSegment& segment : segments)
        segment.m_nSelectableId = getSelectableId();
    QVector<double> offsets(static_cast<int>(segmentCount));
    for (int k = 0; k < offsets.size(); ++k)
        offsets[k] = range.x() + (range.y() - range.x()) * double(k) / double(segmentCount - 1);

    CPatchData data(getSimulationId(), getItemId(), timeCode);
    if (!data.m_pGrid) {
        for (SForceSegment& segment : segments)
            segment.m_CutMissing = segment.m_Missing = data.missingGrid();
        return segments;
    }
    const IGrid& grid = *data.m_pGrid;
    const SField pressure = data.field(pressureVariableId);
    const SField factor = data.field(factorVariableId);
    const SField temperature = data.field(temperatureVariableId);
    const SField velocity[3] = {data.field(uVariableId), data.field(vVariableId), data.field(wVariableId)};

    SFaceWalk walk;
    walk.d = getConstantDirection();
    walk.d1 = (walk.d + 1) % 3;
    walk.d2 = (walk.d + 2) % 3;
    walk.k0 = getConstantValue()[walk.d];
    patchCorners(walk.lower, walk.upper);
    // The node layer and the cell layer inside the block next to the surface;
    // normals point from the surface towards them.
    const qint64 layer = walk.k0 == 1 ? 2 : walk.k0 - 1;
    const qint64 wallCell = walk.k0 == 1 ? 1 : walk.k0 - 1;
    const double sign = walk.k0 == 1 ? 1.0 : -1.0;
    const bool viscous =
        temperature.has() && layer >= grid.getIJKMin()[walk.d] && layer <= grid.getIJKMax()[walk.d];
    const bool alongDirection = dot(direction, direction) != 0.0;
    QVector<double> shares(segments.size());

    walk.forEach([&](qint64 i1, qint64 i2) {
        IVector3D ijk[4];
        walk.corners(i1, i2, walk.k0, ijk);
        for (const IVector3D& corner : ijk)
            if (!grid.isInsideRange(corner.i, corner.j, corner.k))
                return;
        const IVector3D cell = walk.at(i1, i2, wallCell);
        if (!cornersOpen(data.m_NodeHoles, ijk) || !data.m_CellHoles.open(cell))
            return;
        auto valueOf = [&](const SField& field, const IVector3D* nodes, double fallback) {
            if (!field.has())
                return fallback;
            return field.cells ? field.at(cell, 0.0) : nodeMean(field, nodes, fallback);
        };
        DVector3D p[4];
        DVector3D centre;
        for (int c = 0; c < 4; ++c) {
            p[c] = grid.getP(ijk[c]);
            centre += p[c];
        }
        centre = centre * 0.25;
        const SFaceSplit split(p);
        const double area = split.area;
        DVector3D normal;
        DVector3D::normalFromPoints(&p[0].x, &p[1].x, &p[2].x, &p[3].x, &normal.x);
        normal = normal * sign;
        const DVector3D lever = centre - pivot;
        const double f = valueOf(factor, ijk, 1.0);
        const DVector3D pressureForce = normal * (-valueOf(pressure, ijk, 0.0) * f * area);
        const DVector3D pressureMoment = DVector3D::crossProduct(lever, pressureForce);

        DVector3D viscousForce;
        DVector3D viscousMoment;
        if (viscous) {
            IVector3D inner[4];
            walk.corners(i1, i2, layer, inner);
            DVector3D innerCentre;
            for (const IVector3D& node : inner)
                innerCentre += grid.isInsideRange(node.i, node.j, node.k) ? grid.getP(node) : centre;
            innerCentre = innerCentre * 0.25;
            const double h = (innerCentre - centre).length();
            const double t = valueOf(temperature, inner, 0.0);
            // A wall distance of zero or a negative temperature has no viscous part (it would be inf or NaN).
            if (h > 0.0 && t >= 0.0 && std::isfinite(h) && std::isfinite(t)) {
                const double mu = 1.458e-06 * std::pow(t, 1.5) / (t + 110.3);
                const DVector3D v(valueOf(velocity[0], inner, 0.0), valueOf(velocity[1], inner, 0.0),
                                  valueOf(velocity[2], inner, 0.0));
                const DVector3D tangential = v - normal * dot(v, normal);
                viscousForce = tangential * (mu * area * f / h);
                viscousMoment = DVector3D::crossProduct(lever, viscousForce);
            }
        }

        shares.fill(0.0);
        if (!alongDirection) {
            shares[0] = area;
        } else {
            for (int t = 0; t < 2; ++t)
                CGeometry::calculateAreaBetweenPlanes(segmentCount, &direction.x, offsets.constData(), shares.data(),
                                                      &p[split.corners[3 * t]].x, &p[split.corners[3 * t + 1]].x,
                                                      &p[split.corners[3 * t + 2]].x);
        }
        const DVector3D areaVector = normal * (f * area);
        const DVector3D areaMoment = DVector3D::crossProduct(lever, areaVector);
        for (int k = 0; k < segments.size(); ++k)
            if (shares.at(k) > 0.0 && area > 0.0)
                segments[k].addShare(shares.at(k), area, f, areaVector, areaMoment, pressureForce, pressureMoment,
                                     viscousForce, viscousMoment, centre);
    });
    // The forces need the values of every variable chosen; the velocity's only for the viscous
    // part, which a temperature asks for.
    QString missing;
    for (const SField* field : {&pressure, &factor, &temperature})
        if (missing.isEmpty())
            missing = data.missing(*field);
    for (const SField& component : velocity)
        if (missing.isEmpty() && temperature.variable)
            missing = data.missing(component);
    for (SForceSegment& segment : segments) {
        segment.finish();
        segment.m_Missing = missing;
    }
    return segments;
}
