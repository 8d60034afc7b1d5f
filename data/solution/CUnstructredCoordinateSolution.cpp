/*
 * Presents one coordinate of the grid's nodes as solution values. Value reads go to the grid,
 * while the counts come from the read solution. Both are held until destruction and then disposed
 * of; only the destructor accepts null for them, so every other use needs the objects it calls to
 * exist.
 */
#include "data/solution/CUnstructredCoordinateSolution.h"

#include "data/grid/IGrid.h"

CUnstructredCoordinateSolution::CUnstructredCoordinateSolution(CUnstructredSolution* read, IGrid* grid, Axis_e axis)
    : m_pRead(read), m_pGrid(grid), m_eAxis(axis)
{
}

CUnstructredCoordinateSolution::~CUnstructredCoordinateSolution()
{
    if (m_pRead)
        m_pRead->Dispose();
    if (m_pGrid)
        m_pGrid->Dispose();
}

void CUnstructredCoordinateSolution::Dispose()
{
    delete this;
}

void CUnstructredCoordinateSolution::Initialize()
{
    m_pRead->Initialize();
    m_pGrid->initializeGrid();
}

bool CUnstructredCoordinateSolution::isInitialized() const
{
    return m_pRead->isInitialized() && m_pGrid->isInitialized();
}

double CUnstructredCoordinateSolution::getScalar(const qint64& index) const
{
    double point[3] = {0.0, 0.0, 0.0};
    getVec(index, point);
    // The axis is the array slot: for a node at (1.5, 2.0, 7.0), an axis value of 2 returns 7.0.
    return point[m_eAxis];
}

void CUnstructredCoordinateSolution::getVec(const qint64& index, double* out) const
{
    m_pGrid->getP(index, out);
}

DVector3D CUnstructredCoordinateSolution::getVec(const qint64& index) const
{
    double point[3] = {0.0, 0.0, 0.0};
    getVec(index, point);
    return DVector3D(point[0], point[1], point[2]);
}

// The grid argument is ignored, because the coordinates come from the grid given at construction.
double CUnstructredCoordinateSolution::getScalarFromGrid(const qint64& index, IGrid*) const
{
    return getScalar(index);
}

qint64 CUnstructredCoordinateSolution::getValueCount() const
{
    return m_pRead->getValueCount();
}

qint64 CUnstructredCoordinateSolution::getReadableValueCount() const
{
    // Forwarded because the base version would only return getValueCount, without letting the read
    // solution load first.
    return m_pRead->getReadableValueCount();
}
