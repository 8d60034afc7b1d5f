/*
 * Keeps one block's entries in three parallel lists, so a single index names an entry's grid id,
 * inner id and time. CTimeSeries orders and searches the times, and the index it gives is applied
 * to all three lists. Additions widen the stored time range in place, while removals recompute it
 * from the times left.
 */
#include "data/io/registry/CInnerGrid.h"

#include "data/io/registry/CTimeSeries.h"

void CInnerGrid::addGrid(qint64 inner, const qint64& gridId, const double& time, qint64& replaced)
{
    // Most blocks have one entry: the first takes only its own room.
    if (m_Times.capacity() == 0) {
        m_GridIds.reserve(1);
        m_InnerIds.reserve(1);
        m_Times.reserve(1);
    }
    int dropped = -1;
    const int p = CTimeSeries::insert(m_Times, time, dropped);
    // m_Times already holds the new time and still holds the replaced one, so dropped counts
    // positions with the new entry in place. The ids must go in at p before the removal at
    // dropped.
    m_GridIds.insert(p, gridId);
    m_InnerIds.insert(p, inner);
    CTimeSeries::widen(m_dMinimum, m_dMaximum, time);
    replaced = -1;
    if (dropped >= 0) {
        replaced = m_GridIds.at(dropped);
        m_GridIds.remove(dropped);
        m_InnerIds.remove(dropped);
        m_Times.remove(dropped);
    }
}

DVector3D CInnerGrid::getGridId(qint64 inner, double time, double& foundTime, bool exact) const
{
    int first = 0;
    int second = 0;
    double weight = 1.0;
    const CTimeSeries::Match_e match = CTimeSeries::lookup(m_Times, time, exact, first, second, weight, foundTime);
    if (match == CTimeSeries::None)
        return DVector3D(-1, -1, -1);
    if (match == CTimeSeries::Entry && inner != -1 && m_InnerIds.at(first) != inner)
        return DVector3D(-1, -1, -1);
    return DVector3D(double(m_GridIds.at(first)), double(m_GridIds.at(second)), weight);
}

double CInnerGrid::getTime(qint64 gridId) const
{
    const int index = m_GridIds.indexOf(gridId);
    // -1 is also the time of a static entry, so it does not tell an absent id from a static one.
    return index < 0 ? -1.0 : m_Times.at(index);
}

QVector<qint64> CInnerGrid::removeGrid(qint64 inner)
{
    QVector<qint64> removed;
    // Walks backwards because a removal shifts the entries after it: when 5, 6, 7 all go, they
    // come back as 7, 6, 5.
    for (int e = m_GridIds.size() - 1; e >= 0; --e) {
        if (inner != -1 && m_InnerIds.at(e) != inner)
            continue;
        removed.append(m_GridIds.at(e));
        m_GridIds.remove(e);
        m_InnerIds.remove(e);
        m_Times.remove(e);
    }
    updateTimeRange();
    return removed;
}

bool CInnerGrid::removeGridId(qint64 gridId)
{
    const int index = m_GridIds.indexOf(gridId);
    if (index < 0)
        return false;
    m_GridIds.remove(index);
    m_InnerIds.remove(index);
    m_Times.remove(index);
    updateTimeRange();
    return true;
}

void CInnerGrid::updateTimeRange()
{
    CTimeSeries::range(m_Times, m_dMinimum, m_dMaximum);
}

void CInnerGrid::clear()
{
    m_GridIds.clear();
    m_InnerIds.clear();
    m_Times.clear();
    m_dMinimum = -1.0;
    m_dMaximum = -1.0;
}
