/*
 * Joins several blocks into one solution whose extent is the box around them all. A read finds the
 * first block that is valid at the point and asks that block; reads by linear index are first
 * split into i, j, k, because the pack and its blocks number points differently. Where blocks
 * overlap, list order decides. The box may have gaps that no block covers, so a point inside it
 * need not be valid.
 */
#include "data/solution/CSolutionPack.h"

// m_pSolutions points into the array of m_Sources, so that list must not change afterwards, or the
// pointer could dangle.
CSolutionPack::CSolutionPack(const QVector<IStructredSolution*>& blocks)
    : CSolutionView(blocks), m_nBlockCount(blocks.size()), m_pSolutions(m_Sources.constData())
{
    const qint64 largest = 2147483647;
    // Starting at the largest value lets the first block's offset win each qMin.
    IVector3D offset(largest, largest, largest);
    IVector3D end(0, 0, 0);
    m_ePrecision = Precision_Single;
    for (const IStructredSolution* block : qAsConst(m_Sources))
    {
        const IVector3D o = block->getIJKOffset();
        // Last index held, ends included: offset 1 with dimension 5 ends at 5. A second block at
        // offset 5 with dimension 4 ends at 8, so the box spans 8 - 1 + 1 = 8 points.
        const IVector3D last = o + block->getDimension() - IVector3D(1, 1, 1);
        offset = IVector3D(qMin(offset.i, o.i), qMin(offset.j, o.j), qMin(offset.k, o.k));
        end = IVector3D(qMax(end.i, last.i), qMax(end.j, last.j), qMax(end.k, last.k));
        // One double block is enough to make the whole pack report double precision.
        if (block->getPrecision() == Precision_Double)
            m_ePrecision = Precision_Double;
    }
    setExtent(m_Sources.isEmpty() ? IVector3D(0, 0, 0) : end - offset + IVector3D(1, 1, 1), offset);
}

IStructredSolution* CSolutionPack::getSolution(qint64 i, qint64 j, qint64 k) const
{
    for (qint64 n = 0; n < m_nBlockCount; ++n)
    {
        if (m_pSolutions[n]->getIsValid(i, j, k))
            return m_pSolutions[n];
    }
    return nullptr;
}

IStructredSolution* CSolutionPack::getSolution(const IVector3D& ijk) const
{
    return getSolution(ijk.i, ijk.j, ijk.k);
}

IStructredSolution* CSolutionPack::getSolution(const qint64* ijk) const
{
    return getSolution(ijk[0], ijk[1], ijk[2]);
}

IStructredSolution* CSolutionPack::getSolution(const qint64& index) const
{
    const IVector3D ijk = splitIndex(index);
    return getSolution(ijk.i, ijk.j, ijk.k);
}

// In a pack starting at i = 1, index 5 of the first row is i = 6; a block starting at i = 5 knows
// that point as index 1. Without a block, blockIndex is left as it was.
IStructredSolution* CSolutionPack::blockOf(qint64 index, qint64* blockIndex) const
{
    const IVector3D ijk = splitIndex(index);
    IStructredSolution* block = getSolution(ijk.i, ijk.j, ijk.k);
    if (block)
        *blockIndex = block->getIndex(ijk.i, ijk.j, ijk.k);
    return block;
}

double CSolutionPack::getScalar(const qint64& index) const
{
    qint64 own = 0;
    IStructredSolution* block = blockOf(index, &own);
    return block ? block->getScalar(own) : 0.0;
}

void CSolutionPack::getVec(const qint64& index, double* out) const
{
    qint64 own = 0;
    if (IStructredSolution* block = blockOf(index, &own))
        block->getVec(own, out);
}

double CSolutionPack::getScalar(qint64 i, qint64 j, qint64 k) const
{
    IStructredSolution* block = getSolution(i, j, k);
    return block ? block->getScalar(i, j, k) : 0.0;
}

void CSolutionPack::getVec(qint64 i, qint64 j, qint64 k, double* out) const
{
    if (IStructredSolution* block = getSolution(i, j, k))
        block->getVec(i, j, k, out);
}

bool CSolutionPack::getIsValid(qint64 i, qint64 j, qint64 k) const
{
    return getSolution(i, j, k) != nullptr;
}

void CSolutionPack::calculateMinMax()
{
    for (int c = 0; c < 3; ++c)
    {
        const Axis_e axis = Axis_e(c);
        m_Range[c][0] = s_dUnset;
        m_Range[c][1] = -s_dUnset;
        // The pack's first point stands in until a block supplies an extreme.
        m_MinIJK[c] = m_MaxIJK[c] = getIJKOffset();
        for (IStructredSolution* block : qAsConst(m_Sources))
        {
            // Asking with calculate makes a block whose range is unset compute it first.
            const QPair<double, double> range = block->getRange(axis, true);
            // The strict comparison keeps the earlier block on a tie: with ranges (2, 7) and (1,
            // 7) the minimum comes from the second, the maximum from the first. A range still
            // unset never wins.
            if (range.first < m_Range[c][0])
            {
                m_Range[c][0] = range.first;
                m_MinIJK[c] = block->getMinIJK(axis);
            }
            if (range.second > m_Range[c][1])
            {
                m_Range[c][1] = range.second;
                m_MaxIJK[c] = block->getMaxIJK(axis);
            }
        }
    }
}

