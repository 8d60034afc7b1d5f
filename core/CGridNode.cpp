#include "core/CGridNode.h"

#include "core/IGridBounds.h"

#include <cfloat>

namespace
{
// Ranges whose largest extent is at most this are not split.
const qint64 LeafExtent = 4;
// Split nodes up to this extent end the pair search.
const qint64 PairLeafExtent = 24;
} // namespace

CGridNode::CGridNode(IGridBounds* grid, const qint64* first, const qint64* last)
{
    for (int a = 0; a < 3; ++a) {
        m_IJKMin[a] = first[a];
        m_IJKMax[a] = last[a];
        m_BoxMin[a] = DBL_MAX;
        m_BoxMax[a] = -DBL_MAX;
    }
    if (grid)
        grid->CalculateMinMax(m_IJKMin, m_IJKMax, m_BoxMin, m_BoxMax, 0.0);

    int axis = 0;
    for (int a = 1; a < 3; ++a) {
        if (m_IJKMax[a] - m_IJKMin[a] > m_IJKMax[axis] - m_IJKMin[axis])
            axis = a;
    }
    const qint64 extent = m_IJKMax[axis] - m_IJKMin[axis];
    if (extent <= LeafExtent)
        return;
    m_nLevel = extent <= PairLeafExtent ? 2 : 1;
    const qint64 mid = (m_IJKMin[axis] + m_IJKMax[axis]) / 2;
    qint64 lowLast[3] = {m_IJKMax[0], m_IJKMax[1], m_IJKMax[2]};
    qint64 highFirst[3] = {m_IJKMin[0], m_IJKMin[1], m_IJKMin[2]};
    lowLast[axis] = mid;
    highFirst[axis] = mid;
    m_pLow = new CGridNode(grid, m_IJKMin, lowLast);
    m_pHigh = new CGridNode(grid, highFirst, m_IJKMax);
}

CGridNode::~CGridNode()
{
    ClearData();
}

void CGridNode::ClearData()
{
    delete m_pLow;
    delete m_pHigh;
    m_pLow = nullptr;
    m_pHigh = nullptr;
}

bool CGridNode::isIntersect(const double* p) const
{
    for (int a = 0; a < 3; ++a) {
        if (!(m_BoxMin[a] <= p[a] && p[a] <= m_BoxMax[a]))
            return false;
    }
    return true;
}

void CGridNode::searchIntersect(const double* p, QVector<CGridNode*>& leaves)
{
    if (!isIntersect(p))
        return;
    if (!m_pLow && !m_pHigh) {
        leaves.append(this);
        return;
    }
    if (m_pLow)
        m_pLow->searchIntersect(p, leaves);
    if (m_pHigh)
        m_pHigh->searchIntersect(p, leaves);
}

void CGridNode::searchIntersect(CGridNode* other, QVector<CGridNode*>& mine, QVector<CGridNode*>& others)
{
    if (!other)
        return;
    for (int a = 0; a < 3; ++a) {
        if (!(other->m_BoxMin[a] <= m_BoxMax[a] && m_BoxMin[a] <= other->m_BoxMax[a]))
            return;
        // Boxes that only touch do not overlap, unless this box is flat there.
        if (m_BoxMax[a] - m_BoxMin[a] != 0.0 &&
            (m_BoxMax[a] == other->m_BoxMin[a] || m_BoxMin[a] == other->m_BoxMax[a]))
            return;
    }
    const bool split = m_pLow && m_pHigh;
    const bool otherSplit = other->m_pLow && other->m_pHigh;
    if (split && m_nLevel != 2) {
        m_pLow->searchIntersect(other, mine, others);
        m_pHigh->searchIntersect(other, mine, others);
    } else if (otherSplit && other->m_nLevel != 2) {
        searchIntersect(other->m_pLow, mine, others);
        searchIntersect(other->m_pHigh, mine, others);
    } else {
        mine.append(this);
        others.append(other);
    }
}

qint64 CGridNode::getLeafCount() const
{
    if (!m_pLow && !m_pHigh)
        return 1;
    return (m_pLow ? m_pLow->getLeafCount() : 0) + (m_pHigh ? m_pHigh->getLeafCount() : 0);
}
