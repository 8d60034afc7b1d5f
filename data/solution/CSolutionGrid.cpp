/*
 * Presents a grid's point coordinates as a solution by passing the calls on to the grid. Scalar
 * reads fetch the whole point through getVec and pick the chosen axis, so both kinds of read share
 * one path. Dimension and offset are taken from the grid at construction, while ranges, validity
 * and loading are asked of it at each call. Without a grid each call has a neutral answer.
 */
#include "data/solution/CSolutionGrid.h"

#include "data/grid/IGrid.h"

CSolutionGrid::CSolutionGrid(IGrid* grid, Axis_e axis) : m_pGrid(grid), m_eAxis(axis)
{
    if (grid)
        setExtent(grid->getDimension(), grid->getIJKOffset());
}

CSolutionGrid::~CSolutionGrid()
{
    // The grid is handed back through its own Dispose rather than deleted here.
    if (m_pGrid)
        m_pGrid->Dispose();
}

void CSolutionGrid::Initialize()
{
    if (m_pGrid)
        m_pGrid->initializeGrid();
}

bool CSolutionGrid::isInitialized() const
{
    // Having no grid counts as initialised, since there is nothing left to prepare.
    return !m_pGrid || m_pGrid->isInitialized();
}

Precision_e CSolutionGrid::getPrecision() const
{
    return m_pGrid ? m_pGrid->getPrecision() : m_ePrecision;
}

double CSolutionGrid::getScalar(const qint64& index) const
{
    // The zeros are the answer without a grid, because getVec then leaves the array untouched.
    double point[3] = {0.0, 0.0, 0.0};
    getVec(index, point);
    return point[m_eAxis];
}

void CSolutionGrid::getVec(const qint64& index, double* out) const
{
    if (m_pGrid)
        m_pGrid->getP(index, out);
}

double CSolutionGrid::getScalar(qint64 i, qint64 j, qint64 k) const
{
    double point[3] = {0.0, 0.0, 0.0};
    getVec(i, j, k, point);
    return point[m_eAxis];
}

void CSolutionGrid::getVec(qint64 i, qint64 j, qint64 k, double* out) const
{
    if (m_pGrid)
        m_pGrid->getP(i, j, k, out);
}

QPair<double, double> CSolutionGrid::getRange(Axis_e component, bool calculate)
{
    // With Z as the scalar's axis, asking for X gives the grid's Z range, while asking for Y still
    // gives Y.
    return m_pGrid ? m_pGrid->Range(rangeAxis(component), calculate) : CSolution::getRange(component, false);
}

void CSolutionGrid::setRange(Axis_e component, double minimum, double maximum)
{
    if (m_pGrid)
        m_pGrid->setRange(rangeAxis(component), minimum, maximum);
}

bool CSolutionGrid::getIsInsideRange(qint64 i, qint64 j, qint64 k) const
{
    return m_pGrid && m_pGrid->isInsideRange(i, j, k);
}

bool CSolutionGrid::getIsValid(qint64 i, qint64 j, qint64 k) const
{
    return m_pGrid && m_pGrid->isValid(i, j, k);
}

IVector3D CSolutionGrid::getMinIJK(Axis_e component)
{
    return m_pGrid ? m_pGrid->MinIJK(component) : IVector3D(1, 1, 1);
}

IVector3D CSolutionGrid::getMaxIJK(Axis_e component)
{
    return m_pGrid ? m_pGrid->MaxIJK(component) : IVector3D(1, 1, 1);
}

void CSolutionGrid::calculateMinMax()
{
    if (m_pGrid)
        m_pGrid->CalculateMinMax();
}

qint64 CSolutionGrid::getMemoryItemId() const
{
    return m_pGrid ? m_pGrid->getMemoryItemId() : -1;
}
