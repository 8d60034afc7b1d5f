// The computational line filter: data ids, sample values and points.

#include "analysis/filter/CCoordinateLineDataFilter.h"

#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/solution/IStructredSolution.h"
#include "data/solution/SolutionValues.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDisposer.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "framework/NameLists.h"

namespace
{
// Ids of the values that are not variables; variables have ids from 0 up. The J index uses the
// literal -3 in the functions below. The order matters: the index ids run from -2 to -4 without a
// gap, and so do the time ids from -8 to -10, because getSampleData() tests them as ranges and
// computes the axis from the id.
enum : qint64
{
    IdI = -2,
    IdK = -4,
    IdX = -5,
    IdY = -6,
    IdZ = -7,
    IdTimeIndex = -8,
    IdTimeStep = -9,
    IdPhysicalTime = -10
};

// Stands for a point that could not be computed, so that point lists keep one entry per sample.
const DVector3D NoPoint(NoSampleValue, NoSampleValue, NoSampleValue);

// The point of (i, j, k) in the grid, a node or a cell centre; NoPoint without one.
DVector3D pointAt(const IGrid* grid, const IVector3D& p, bool cellCentred)
{
    // Tested before reading, so a missing grid or an index outside it gives NoPoint instead of an
    // access out of range.
    if (!grid || !grid->isInsideRange(p.i, p.j, p.k))
        return NoPoint;
    return cellCentred ? grid->getCell(p.i, p.j, p.k, 0.0) : grid->getP(p.i, p.j, p.k);
}

// The solution a variable's values are read from at a time code, or null when it gives none (its
// file could not be read); kept in the disposer.
const ISolution* readableSolution(qint64 variableId, qint64 simulationId, qint64 itemId, double timeCode,
                                  CDisposer& disposer)
{
    ISolution* solution = SolutionManager()->getSolution(variableId, simulationId, itemId, timeCode,
                                                         IVector3D(1, 1, 1), IVector3D(32000, 32000, 32000));
    // Handed over before the check, so a solution without values is also left to the disposer.
    // Callers keep the disposer alive for as long as they use the returned pointer.
    disposer.append(solution);
    return solutionLacksValues(solution) ? nullptr : solution;
}

// The value of the solution at (i, j, k); "no value" without one.
double valueAt(const ISolution* solution, const IVector3D& p)
{
    // The cast gives null for a null solution as well as for one that is not structured, so a
    // single test covers both.
    const auto* structured = dynamic_cast<const IStructredSolution*>(solution);
    if (!structured || !structured->getIsInsideRange(p.i, p.j, p.k))
        return NoSampleValue;
    return structured->getScalar(p);
}

// Component of a point by coordinate id.
double component(const DVector3D& point, qint64 dataId)
{
    // Any id other than X and Y gives z, so callers pass only coordinate ids.
    return dataId == IdX ? point.x : dataId == IdY ? point.y : point.z;
}
} // namespace

QVector<qint64> CCoordinateLineDataFilter::getDataIdList() const
{
    QVector<qint64> list;
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    // Time values are offered only when the simulation has at least two time codes.
    if (simulation && simulation->getTimeCodeCount() >= 2)
        list << IdTimeIndex << IdTimeStep << IdPhysicalTime;
    list << IdX << IdY << IdZ << IdI << -3 << IdK;
    list += VariableManager()->getVariableIdList(m_nSimulationId, false);
    list << DataId_FilterType;
    return list;
}

bool CCoordinateLineDataFilter::isDataIdNumber(qint64 dataId) const
{
    return dataId != DataId_FilterType;
}

QString CCoordinateLineDataFilter::getDataIdName(qint64 dataId) const
{
    switch (dataId) {
    case -2:
        return QStringLiteral("I");
    case -3:
        return QStringLiteral("J");
    case -4:
        return QStringLiteral("K");
    case IdX:
        return QStringLiteral("X");
    case IdY:
        return QStringLiteral("Y");
    case IdZ:
        return QStringLiteral("Z");
    case IdTimeIndex:
        return QStringLiteral("Time Index");
    case IdTimeStep:
        return QStringLiteral("Time Step");
    case IdPhysicalTime:
        return QStringLiteral("Physical Time");
    case DataId_FilterType:
        return QStringLiteral("Filter Type");
    default:
        break;
    }
    // The negative ids with a name were handled above, so the variable manager is asked only about
    // ids from 0 up.
    if (dataId < 0)
        return QString();
    const IVariable* variable = VariableManager()->getVariable(dataId);
    return variable ? variable->getName() : QString();
}

QIcon CCoordinateLineDataFilter::getDataIdIcon(qint64 dataId) const
{
    if (dataId == IdTimeIndex || dataId == IdTimeStep || dataId == IdPhysicalTime)
        return QIcon(":/Icons/time.png");
    if (dataId == DataId_FilterType)
        return QIcon(":/Icons/Filter.png");
    // Indexes and coordinates have no variable to ask, so their icon follows where the line takes
    // its points: cell centres or nodes.
    if (dataId < 0)
        return getVariablePositionIcon(cellCentred() ? VariablePosition_CellCentres : VariablePosition_Nodes);
    const IVariable* variable = VariableManager()->getVariable(dataId);
    return getVariablePositionIcon(variable ? variable->getPosition() : VariablePosition_Nodes);
}

double CCoordinateLineDataFilter::getSampleData(qint64 sampleIndex, qint64 dataId) const
{
    if (dataId == -1)
        return NoSampleValue;
    // The filter type is not a number; each sample gives 0, even for an index outside the list.
    if (dataId == DataId_FilterType)
        return 0;
    const bool inside = sampleIndex >= 0 && sampleIndex < m_SamplePositionList.size();
    // An index outside the list gives position (-1, -1, -1), so the index ids return -1.
    const IVector3D p = inside ? m_SamplePositionList.at(int(sampleIndex)) : IVector3D(-1, -1, -1);
    // Answered before the simulation is looked up, as indexes need none. The subtraction turns the
    // id into an axis: -2 gives 0, -3 gives 1 and -4 gives 2.
    if (dataId == -2 || dataId == -3 || dataId == -4)
        return double(p[int(-2 - dataId)]);
    // The value -1 marks a sample without a time code.
    const double timeCode = inside ? m_SampleTimeCodeList.value(int(sampleIndex), -1) : -1;
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (!simulation)
        return NoSampleValue;
    if (dataId == IdPhysicalTime)
        return timeCode;
    if (dataId == IdTimeStep)
        return simulation->TimeCodeToTimeStep(timeCode);
    if (dataId == IdTimeIndex)
        return simulation->TimeCodeToTimeIndex(timeCode);
    CDisposer disposer;
    // Fetches a grid for this one sample; the overload for a range fetches one per time code
    // instead and suits long lists better.
    if (dataId < 0) {
        IGrid* grid = GridManager()->getTransformGrid(m_nSimulationId, m_nItemId, timeCode);
        disposer.append(grid);
        return component(pointAt(grid, p, cellCentred()), dataId);
    }
    return valueAt(readableSolution(dataId, m_nSimulationId, m_nItemId, timeCode, disposer), p);
}

// Fetches each grid or solution once per time code, then reads the samples from them. The range
// includes both ends and is clipped to the existing samples: (0, 9) with five samples reads 0 to
// 4. With visibleOnly, hidden samples are left out, so positions in the result no longer equal
// sample indexes.
QVector<double> CCoordinateLineDataFilter::getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    QVector<double> values;
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (dataId == -1 || !simulation)
        return values;
    // Index and time ids need no grid; every other negative id reads coordinates.
    const bool fixed = (dataId <= IdI && dataId >= IdK) || (dataId <= IdTimeIndex && dataId >= IdPhysicalTime);
    const bool coordinate = dataId < 0 && !fixed;
    const bool variable = dataId >= 0 && dataId != DataId_FilterType;
    CDisposer disposer;
    QVector<IGrid*> grids;
    QVector<const ISolution*> solutions;
    // Appends one entry per time code, null solutions included, so that index t means the same
    // time code in m_TimeCodeList and in the list filled here.
    for (double timeCode : m_TimeCodeList) {
        if (coordinate) {
            grids.append(GridManager()->getTransformGrid(m_nSimulationId, m_nItemId, timeCode));
            disposer.append(grids.last());
        } else if (variable) {
            solutions.append(readableSolution(dataId, m_nSimulationId, m_nItemId, timeCode, disposer));
        }
    }
    const int first = qMax(0, range.x());
    const int last = qMin(range.y(), int(m_nSampleCount) - 1);
    for (int n = first; n <= last; ++n) {
        if (visibleOnly && !getIsSampleVisible(n))
            continue;
        // Index, time and filter type values need neither grid nor solution, so the single-sample
        // overload is cheap enough.
        if (!coordinate && !variable) {
            values.append(getSampleData(n, dataId));
            continue;
        }
        // Compares doubles exactly, so a sample finds its entry only if it carries the very value
        // held in m_TimeCodeList.
        const int t = m_TimeCodeList.indexOf(m_SampleTimeCodeList.value(n, -1));
        const IVector3D p = m_SamplePositionList.value(n, IVector3D(-1, -1, -1));
        // A sample whose time code is not found still adds an entry, which keeps the following
        // values in step with their samples.
        if (t < 0)
            values.append(NoSampleValue);
        else if (coordinate)
            values.append(component(pointAt(grids.at(t), p, cellCentred()), dataId));
        else
            values.append(valueAt(solutions.at(t), p));
    }
    return values;
}

// Returns one point per sample, with NoPoint where none can be computed, so the caller can use the
// index for other sample data. Like the range overload, it fetches one grid per time code.
QVector<DVector3D> CCoordinateLineDataFilter::samplePoints() const
{
    CDisposer disposer;
    QVector<IGrid*> grids;
    for (double timeCode : m_TimeCodeList) {
        grids.append(GridManager()->getTransformGrid(m_nSimulationId, m_nItemId, timeCode));
        disposer.append(grids.last());
    }
    QVector<DVector3D> points;
    points.reserve(m_SamplePositionList.size());
    for (int n = 0; n < m_SamplePositionList.size(); ++n) {
        const int t = m_TimeCodeList.indexOf(m_SampleTimeCodeList.value(n, -1));
        points.append(t >= 0 ? pointAt(grids.at(t), m_SamplePositionList.at(n), cellCentred()) : NoPoint);
    }
    return points;
}

QVector<DVector3D> CCoordinateLineDataFilter::getSampleXYZ() const
{
    QVector<DVector3D> points;
    const QVector<DVector3D> all = samplePoints();
    for (int n = 0; n < all.size(); ++n) {
        // A point that cannot be computed is left out rather than drawn far away.
        if (getIsSampleVisible(n) && !(all.at(n) == NoPoint))
            points.append(all.at(n));
    }
    return points;
}
