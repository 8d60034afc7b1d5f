/*
 * Sorts an item's entries into blocks and passes each call on to the time series of the block it
 * concerns. Adding goes from dimension and offset to a block id, then to the block's position,
 * then to its series. Queries ask the blocks in turn and skip those without an answer. Removals
 * drop emptied blocks and then rebuild the item's time range from the series' own ranges, which
 * the series must have brought up to date first.
 */
#include "data/io/registry/CItemGrid.h"

#include "data/io/registry/CTimeSeries.h"

qint64 CItemGrid::getInnerId(const IVector3D& dimension, const IVector3D& offset)
{
    for (int b = 0; b < m_BlockIds.size(); ++b) {
        if (m_Dimensions.at(b) == dimension && m_Offsets.at(b) == offset)
            return m_BlockIds.at(b);
    }
    // Blocks are appended with growing ids, so the last id is the largest. With blocks 1, 2, 3,
    // removing 2 makes the next id 4, while removing 3 makes it 3 again: a block id is good only
    // while its block stands.
    const qint64 id = m_BlockIds.isEmpty() ? 1 : m_BlockIds.last() + 1;
    // Most items have one block: the first takes only its own room.
    if (m_BlockIds.capacity() == 0) {
        m_Dimensions.reserve(1);
        m_Offsets.reserve(1);
        m_BlockIds.reserve(1);
        m_Series.reserve(1);
    }
    m_Dimensions.append(dimension);
    m_Offsets.append(offset);
    m_BlockIds.append(id);
    m_Series.append(CInnerGrid());
    return id;
}

qint64 CItemGrid::addGrid(qint64 inner, const qint64& blockId, const qint64& gridId, const double& time)
{
    const int b = m_BlockIds.indexOf(blockId);
    // The caller gets -1 both for an unknown block and for an entry that replaced nothing.
    if (b < 0)
        return -1;
    qint64 replaced = -1;
    m_Series[b].addGrid(inner, gridId, time, replaced);
    CTimeSeries::widen(m_dMinimum, m_dMaximum, time);
    return replaced;
}

qint64 CItemGrid::addGrid(qint64 inner, const IVector3D& dimension, const IVector3D& offset, const qint64& gridId,
                          const double& time)
{
    return addGrid(inner, getInnerId(dimension, offset), gridId, time);
}

QVector<DVector3D> CItemGrid::getIdDataList(qint64 inner, double time, bool exact, bool ids) const
{
    QVector<DVector3D> result;
    for (int b = 0; b < m_Series.size(); ++b) {
        double found = -1.0;
        const DVector3D triple = m_Series.at(b).getGridId(inner, time, found, exact);
        if (triple.x < 0)
            continue;
        // The id triple is asked for in both modes, since it decides whether the block answers at
        // all.
        const DVector3D entry = ids ? triple : DVector3D(double(b), 0.0, 0.0);
        // With blocks 0 static, 1 and 2 timed, 3 static, the list grows as 0, then 1 0, then 2 1
        // 0, then 2 1 0 3.
        if (found == -1.0)
            result.append(entry);
        else
            result.prepend(entry);
    }
    return result;
}

double CItemGrid::getTime(double time, bool& same) const
{
    same = true;
    double result = -1.0;
    for (const CInnerGrid& series : m_Series) {
        double found = -1.0;
        // A block without an answer is not folded in, so it cannot clear same. The walk ends once
        // foldTime reports that the result is settled.
        if (series.getGridId(-1, time, found, false).x >= 0 && CTimeSeries::foldTime(found, true, result, same))
            break;
    }
    return result;
}

QVector<qint64> CItemGrid::removeGrid(qint64 inner)
{
    QVector<qint64> removed;
    // Backwards, so that removeBlock shifts only positions already visited.
    for (int b = m_Series.size() - 1; b >= 0; --b) {
        removed += m_Series[b].removeGrid(inner);
        if (m_Series.at(b).count() == 0)
            removeBlock(b);
    }
    updateTimeRange();
    return removed;
}

bool CItemGrid::removeGridId(qint64 gridId)
{
    for (int b = 0; b < m_Series.size(); ++b) {
        if (!m_Series[b].removeGridId(gridId))
            continue;
        if (m_Series.at(b).count() == 0)
            removeBlock(b);
        // The removal may have taken the earliest or latest time, and widen cannot narrow a range.
        // Returning right after also means b is not used once the blocks have shifted.
        updateTimeRange();
        return true;
    }
    return false;
}

// The four lists share positions, so a block has to leave all of them together.
void CItemGrid::removeBlock(int position)
{
    m_Dimensions.remove(position);
    m_Offsets.remove(position);
    m_BlockIds.remove(position);
    m_Series.remove(position);
}

void CItemGrid::updateTimeRange()
{
    m_dMinimum = -1.0;
    m_dMaximum = -1.0;
    for (const CInnerGrid& series : m_Series) {
        CTimeSeries::widen(m_dMinimum, m_dMaximum, series.getMinimumTime());
        CTimeSeries::widen(m_dMinimum, m_dMaximum, series.getMaximumTime());
    }
}
