/*
 * Answers node value reads with a coordinate taken from the grid, and leaves counting to the read
 * solution. Scalar and by-value vector reads both funnel into the buffer form of getVec, the one
 * place that asks the grid for a point.
 */
#include "data/solution/CUnstructuredCoordinateSolution.h"

#include "data/grid/IGrid.h"

CUnstructuredCoordinateSolution::CUnstructuredCoordinateSolution(CUnstructredSolution* read, IGrid* grid, Axis_e axis)
    : m_pRead(read), m_pGrid(grid), m_eAxis(axis)
{
}

CUnstructuredCoordinateSolution::~CUnstructuredCoordinateSolution()
{
    // The view owns one usage of each object, so a caller must not dispose of them as well after
    // passing them in.
    if (m_pRead)
        m_pRead->Dispose();
    if (m_pGrid)
        m_pGrid->Dispose();
}

void CUnstructuredCoordinateSolution::Dispose()
{
    delete this;
}

void CUnstructuredCoordinateSolution::Initialize()
{
    m_pRead->Initialize();
    m_pGrid->initializeGrid();
}

bool CUnstructuredCoordinateSolution::isInitialized() const
{
    // Both halves must be ready, since counts depend on the read solution and values on the grid.
    return m_pRead->isInitialized() && m_pGrid->isInitialized();
}

double CUnstructuredCoordinateSolution::getScalar(const qint64& index) const
{
    double point[3] = {0.0, 0.0, 0.0};
    getVec(index, point);
    // With axis value 0, a node at (4.0, 5.0, 6.0) reads as 4.0; the other two coordinates are
    // dropped.
    return point[m_eAxis];
}

void CUnstructuredCoordinateSolution::getVec(const qint64& index, double* out) const
{
    m_pGrid->getP(index, out);
}

DVector3D CUnstructuredCoordinateSolution::getVec(const qint64& index) const
{
    double point[3] = {0.0, 0.0, 0.0};
    getVec(index, point);
    return DVector3D(point[0], point[1], point[2]);
}

double CUnstructuredCoordinateSolution::getScalarFromGrid(const qint64& index, IGrid*) const
{
    // Whichever grid is passed, the value comes from m_pGrid.
    return getScalar(index);
}

qint64 CUnstructuredCoordinateSolution::getValueCount() const
{
    return m_pRead->getValueCount();
}

qint64 CUnstructuredCoordinateSolution::getReadableValueCount() const
{
    return m_pRead->getReadableValueCount();
}
