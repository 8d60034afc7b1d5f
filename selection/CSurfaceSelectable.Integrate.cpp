// Integration over a surface patch: the scalar flux, and the pressure and
// viscous forces with their moments, split into segments along a direction.

#include "selection/CSurfaceSelectable.h"

#include "core/CGeometry.h"
#include "data/grid/IGrid.h"
#include "data/grid/SCutFaults.h"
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
#include "selection/CellFaults.h"

#include <algorithm>
#include <cfloat>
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

    // The item's full name; empty without it.
    QString itemName() const
    {
        const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
        const CItem* item = simulation ? simulation->getItem(m_nItemId, -1) : nullptr;
        return item ? item->getFullName() : QString();
    }

    IGrid* m_pGrid = nullptr;
    SField m_NodeHoles;
    SField m_CellHoles;

private:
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

// The two triangles a face is measured by, as corner positions: as seen
// along its mean normal, those on the diagonal through its reflex corner
// where it is concave, planar or not, so that both lie inside it, else (0, 1,
// 2) and (0, 2, 3); a face whose sides cross keeps the latter.
struct SFaceSplit
{
    int corners[6];
    double area = 0.0;
    bool crossing = false;

    explicit SFaceSplit(const DVector3D (&p)[4])
    {
        crossing = !CGeometry::splitQuadrilateral(p, corners);
        area = DVector3D::triangleArea(&p[corners[0]].x, &p[corners[1]].x, &p[corners[2]].x) +
               DVector3D::triangleArea(&p[corners[3]].x, &p[corners[4]].x, &p[corners[5]].x);
    }
};

// The cell of each face of a walk, between its layer and the layer inside,
// and what of them is not sound: a face whose sides cross, and a cell turned
// against the others (its volume of the sign the smaller total of the cells'
// volumes has). Notes per segment which of them its share reaches.
class CWallFaults
{
public:
    CWallFaults(const SFaceWalk& walk, qint64 layer, int segments, double epsilon)
        : m_Walk(walk), m_nLow(std::min(walk.k0, layer)), m_Reached(size_t(segments), 0), m_dEpsilon(epsilon)
    {}

    // Notes the face (i1, i2) with its corners on the surface and the layer inside
    // (inner null where there is none) and the segments its area reaches.
    void add(qint64 i1, qint64 i2, const DVector3D (&face)[4], const DVector3D* inner, bool crossing,
             const double* shares)
    {
        const IVector3D cell = m_Walk.at(i1, i2, m_nLow);
        unsigned char kind = 0;
        if (crossing) {
            m_Faults.addCrossing(cell);
            kind = Crossing;
        } else if (inner) {
            // Corner c of the cell at (c & 1, (c >> 1) & 1) in the face's directions and c >> 2 inward in
            // index: (d1, d2, d) is right-handed as (i, j, k) is.
            const bool surfaceLow = m_Walk.k0 == m_nLow;
            const int order[4] = {0, 1, 3, 2};
            DVector3D corners[8];
            for (int c = 0; c < 4; ++c) {
                corners[order[c] + (surfaceLow ? 0 : 4)] = face[c];
                corners[order[c] + (surfaceLow ? 4 : 0)] = inner[c];
            }
            double magnitude = 0.0;
            double reach = 0.0;
            for (const DVector3D& corner : corners) {
                magnitude = std::max({magnitude, std::fabs(corner.x), std::fabs(corner.y), std::fabs(corner.z)});
                const DVector3D d = corner - corners[0];
                reach = std::max(reach, d.x * d.x + d.y * d.y + d.z * d.z);
            }
            // A volume within the round-off of the coordinates has no sign.
            const double volume = CGeometry::hexahedronVolume(corners);
            if (std::fabs(volume) > 64.0 * m_dEpsilon * magnitude * reach) {
                kind = volume > 0.0 ? Along : Turned;
                (volume > 0.0 ? m_dAlong : m_dTurned) += std::fabs(volume);
                (volume > 0.0 ? m_Along : m_Turned).addFolded(cell);
            }
        }
        for (size_t k = 0; k < m_Reached.size() && kind; ++k)
            if (shares[k] > 0.0)
                m_Reached[k] |= kind;
    }

    // What was met that is not sound, the turned cells of the smaller volume
    // (those of negative volume where the two are equal).
    SCutFaults faults() const
    {
        SCutFaults faults = m_Faults;
        faults.append(m_dAlong < m_dTurned ? m_Along : m_Turned);
        return faults;
    }
    // Whether segment k's share reaches such a cell.
    bool reaches(int k) const
    {
        const unsigned char folded = m_dAlong < m_dTurned ? Along : Turned;
        return (m_Reached[size_t(k)] & (Crossing | folded)) != 0;
    }

private:
    enum : unsigned char
    {
        Along = 1,
        Turned = 2,
        Crossing = 4
    };
    const SFaceWalk& m_Walk;
    qint64 m_nLow;
    std::vector<unsigned char> m_Reached;
    double m_dEpsilon;
    SCutFaults m_Faults;
    SCutFaults m_Along;
    SCutFaults m_Turned;
    double m_dAlong = 0.0;
    double m_dTurned = 0.0;
};

// The node layer next to a surface at index k0, inside the block.
qint64 innerLayer(qint64 k0)
{
    return k0 == 1 ? 2 : k0 - 1;
}

// The points of layer k at the face (i1, i2)'s corners; false where one lies outside the grid.
bool readLayer(const IGrid& grid, const SFaceWalk& walk, qint64 i1, qint64 i2, qint64 k, DVector3D (&points)[4])
{
    IVector3D ijk[4];
    walk.corners(i1, i2, k, ijk);
    for (int c = 0; c < 4; ++c) {
        if (!grid.isInsideRange(ijk[c].i, ijk[c].j, ijk[c].k))
            return false;
        points[c] = grid.getP(ijk[c]);
    }
    return true;
}

// The round-off of a grid's stored coordinates, relative.
double roundOff(const IGrid& grid)
{
    return grid.getPrecision() == Precision_Single ? double(FLT_EPSILON) : double(DBL_EPSILON);
}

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
    const qint64 layer = innerLayer(walk.k0);
    const bool inside = layer >= grid.getIJKMin()[walk.d] && layer <= grid.getIJKMax()[walk.d];
    CWallFaults faults(walk, layer, 1, roundOff(grid));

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
        const SFaceSplit split(p);
        const double area = split.area;
        DVector3D innerPoints[4];
        faults.add(i1, i2, p, inside && readLayer(grid, walk, i1, i2, layer, innerPoints) ? innerPoints : nullptr,
                   split.crossing, &area);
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
    const SCutFaults met = faults.faults();
    if (faults.reaches(0))
        result.m_Doubt = cellFaultNote(data.itemName(), met);
    tellCellFaults(getSimulationId(), getItemId(), met);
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
    const qint64 layer = innerLayer(walk.k0);
    const qint64 wallCell = walk.k0 == 1 ? 1 : walk.k0 - 1;
    const double sign = walk.k0 == 1 ? 1.0 : -1.0;
    const bool inside = layer >= grid.getIJKMin()[walk.d] && layer <= grid.getIJKMax()[walk.d];
    const bool viscous = temperature.has() && inside;
    const bool alongDirection = dot(direction, direction) != 0.0;
    QVector<double> shares(segments.size());
    CWallFaults faults(walk, layer, segments.size(), roundOff(grid));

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

        DVector3D innerPoints[4];
        const bool innerRead = inside && readLayer(grid, walk, i1, i2, layer, innerPoints);
        DVector3D viscousForce;
        DVector3D viscousMoment;
        if (viscous) {
            IVector3D inner[4];
            walk.corners(i1, i2, layer, inner);
            DVector3D innerCentre;
            for (int c = 0; c < 4; ++c) {
                if (innerRead)
                    innerCentre += innerPoints[c];
                else
                    innerCentre +=
                        grid.isInsideRange(inner[c].i, inner[c].j, inner[c].k) ? grid.getP(inner[c]) : centre;
            }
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
        faults.add(i1, i2, p, innerRead ? innerPoints : nullptr, split.crossing, shares.constData());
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
    const SCutFaults met = faults.faults();
    const QString note = cellFaultNote(data.itemName(), met);
    for (int k = 0; k < segments.size(); ++k) {
        SForceSegment& segment = segments[k];
        segment.finish();
        segment.m_Missing = missing;
        if (faults.reaches(k))
            segment.m_Doubt = note;
    }
    tellCellFaults(getSimulationId(), getItemId(), met);
    return segments;
}
