/*
 * Blends two grids at each point read, fetching the same position from both and storing no result.
 * Validity needs both grids, while queries not overridden here are left to CSourceGridView, which
 * is built over the first grid alone.
 */
#include "data/grid/CInterpGrid.h"

// The second weight is derived, so the two sum to 1. The first is not clamped: 1.5 gives -0.5 for
// the second and extrapolates beyond the first grid.
CInterpGrid::CInterpGrid(IGrid* first, IGrid* second, double firstWeight)
    : CSourceGridView(first), m_pSecondGrid(second), m_dFirstWeight(firstWeight), m_dSecondWeight(1.0 - firstWeight)
{
}

CInterpGrid::~CInterpGrid()
{
    if (m_pSourceGrid)
        m_pSourceGrid->Dispose();
    if (m_pSecondGrid)
        m_pSecondGrid->Dispose();
}

void CInterpGrid::Dispose()
{
    delete this;
}

void CInterpGrid::initializeGrid()
{
    CSourceGridView::initializeGrid();
    if (m_pSecondGrid)
        m_pSecondGrid->initializeGrid();
}

bool CInterpGrid::isInitialized() const
{
    // A null second grid does not hold this back, whereas isInsideRange and isValid answer false
    // without it.
    return CSourceGridView::isInitialized() && (!m_pSecondGrid || m_pSecondGrid->isInitialized());
}

bool CInterpGrid::isInsideRange(qint64 i, qint64 j, qint64 k) const
{
    return m_pSourceGrid && m_pSecondGrid && m_pSourceGrid->isInsideRange(i, j, k) &&
           m_pSecondGrid->isInsideRange(i, j, k);
}

bool CInterpGrid::isValid(qint64 i, qint64 j, qint64 k) const
{
    return m_pSourceGrid && m_pSecondGrid && m_pSourceGrid->isValid(i, j, k) && m_pSecondGrid->isValid(i, j, k);
}

QVector<IGrid*> CInterpGrid::getUsedGrids()
{
    QVector<IGrid*> result;
    appendUsedGrids(result, m_pSourceGrid);
    appendUsedGrids(result, m_pSecondGrid);
    return result;
}

void CInterpGrid::pointByIndex(qint64 index, double* out) const
{
    if (!m_pSourceGrid || !m_pSecondGrid)
        return;
    // With a first weight of 0.25, x values 2 and 6 give 0.5 + 4.5 = 5.
    const DVector3D p = m_pSourceGrid->getP(index) * m_dFirstWeight + m_pSecondGrid->getP(index) * m_dSecondWeight;
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

void CInterpGrid::pointByIJK(qint64 i, qint64 j, qint64 k, double* out) const
{
    if (!m_pSourceGrid || !m_pSecondGrid)
        return;
    // Both grids are asked for the same i, j, k, so their IJK offsets have to match as well as
    // their dimensions.
    const DVector3D p = m_pSourceGrid->getP(i, j, k) * m_dFirstWeight + m_pSecondGrid->getP(i, j, k) * m_dSecondWeight;
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}
