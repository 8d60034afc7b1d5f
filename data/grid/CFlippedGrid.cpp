/*
 * Shows a source grid with reversed index directions without copying its points. Point reads turn
 * the shown index into the source's and pass it on, while an unflipped view forwards the index
 * unchanged. The flags change through setFlipped, which also drops the coordinate caches. Without
 * a source, point reads leave the output untouched.
 */
#include "data/grid/CFlippedGrid.h"

CFlippedGrid::CFlippedGrid(IGrid* source) : CSourceGridView(source)
{}

CFlippedGrid* CFlippedGrid::Duplicate() const
{
    CFlippedGrid* copy = new CFlippedGrid(m_pSourceGrid);
    copy->setFlipped(m_bFlipI, m_bFlipJ, m_bFlipK);
    return copy;
}

void CFlippedGrid::setFlipped(bool flipI, bool flipJ, bool flipK)
{
    if (flipI == m_bFlipI && flipJ == m_bFlipJ && flipK == m_bFlipK)
        return;
    m_bFlipI = flipI;
    m_bFlipJ = flipJ;
    m_bFlipK = flipK;
    m_bIsFlipped = flipI || flipJ || flipK;
    clearCoordinateCaches();
}

void CFlippedGrid::flipDirection(Direction_e direction)
{
    // Comparing with != toggles the named direction and keeps the other two, for which the
    // comparison is with false.
    setFlipped(m_bFlipI != (direction == Direction_I), m_bFlipJ != (direction == Direction_J),
               m_bFlipK != (direction == Direction_K));
}

bool CFlippedGrid::isFlipped(Direction_e direction) const
{
    return direction == Direction_I ? m_bFlipI : (direction == Direction_J ? m_bFlipJ : m_bFlipK);
}

IGrid* CFlippedGrid::getSourceGrid()
{
    if (m_bIsFlipped || !m_pSourceGrid)
        return this;
    return m_pSourceGrid->getSourceGrid();
}

IVector3D CFlippedGrid::reversed(qint64 i, qint64 j, qint64 k) const
{
    // With offset 1 and dimension 5 a reversed i becomes 6 - i, so 1 shows 5 and 5 shows 1.
    // Applying it twice gives the index back.
    const IVector3D& o = m_IJKOffset;
    const IVector3D& n = m_Dimension;
    return IVector3D(m_bFlipI ? 2 * o.i + n.i - 1 - i : i, m_bFlipJ ? 2 * o.j + n.j - 1 - j : j,
                     m_bFlipK ? 2 * o.k + n.k - 1 - k : k);
}

void CFlippedGrid::pointByIndex(qint64 index, double* out) const
{
    if (!m_pSourceGrid)
        return;
    if (!m_bIsFlipped) {
        m_pSourceGrid->getP(index, out);
        return;
    }
    // Reversal works per direction, so a linear index is split into IJK first.
    const IVector3D ijk = extractIJK(index);
    m_pSourceGrid->getP(reversed(ijk.i, ijk.j, ijk.k), out);
}

void CFlippedGrid::pointByIJK(qint64 i, qint64 j, qint64 k, double* out) const
{
    if (!m_pSourceGrid)
        return;
    if (!m_bIsFlipped) {
        m_pSourceGrid->getP(i, j, k, out);
        return;
    }
    m_pSourceGrid->getP(reversed(i, j, k), out);
}
