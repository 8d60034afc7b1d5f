/*
 * Spreads a simulation's grid entries over per-item records and joins their answers when the item
 * id is -1. The simulation's time range is kept lazily: additions widen it, while removals only
 * set m_bFoldRange. The range is folded again from the items' ranges at the next addition or at
 * the next query for the whole simulation. This relies on each item keeping its own range current
 * when it loses entries.
 */
#include "data/io/registry/CSimulationGrid.h"

#include "data/io/registry/CTimeSeries.h"

qint64 CSimulationGrid::addGrid(const qint64& itemId, const qint64& inner, const IVector3D& dimension,
                                const IVector3D& offset, const qint64& gridId, const double& time)
{
    // Settles a fold left by an earlier removal, so that the new time widens the range of the
    // entries still held.
    foldTimeRange();
    const qint64 replaced = m_Items.get(itemId).addGrid(inner, dimension, offset, gridId, time);
    CTimeSeries::widen(m_dMinimum, m_dMaximum, time);
    return replaced;
}

qint64 CSimulationGrid::addGrid(qint64 itemId, qint64 inner, qint64 blockId, qint64 gridId, double time)
{
    foldTimeRange();
    const qint64 replaced = m_Items.get(itemId).addGrid(inner, blockId, gridId, time);
    CTimeSeries::widen(m_dMinimum, m_dMaximum, time);
    return replaced;
}

QVector<DVector3D> CSimulationGrid::getIdDataList(qint64 itemId, qint64 inner, double time, bool exact,
                                                  bool ids) const
{
    if (itemId != -1) {
        const CItemGrid* record = m_Items.find(itemId);
        // An item that is not registered gives an empty list.
        return record ? record->getIdDataList(inner, time, exact, ids) : QVector<DVector3D>();
    }
    QVector<DVector3D> result;
    // Item lists are joined whole, so timed blocks come before static ones within an item but not
    // across the joined list.
    for (const CItemGrid& record : m_Items.records())
        result += record.getIdDataList(inner, time, exact, ids);
    return result;
}

double CSimulationGrid::getTime(double time, qint64 itemId, bool& same) const
{
    return m_Items.findTime(itemId, same, [time](const CItemGrid& record, bool& recordSame) {
        return record.getTime(time, recordSame);
    });
}

QVector<qint64> CSimulationGrid::removeGrid(qint64 itemId, qint64 inner)
{
    // A dropped item leaves an empty slot during the walk, so the positions still to be visited do
    // not move.
    const QVector<qint64> removed = m_Items.takeFrom(
        itemId, [inner](CItemGrid& record) { return record.removeGrid(inner); },
        [](const CItemGrid& record) { return record.blockCount() > 0; });
    // With items ranging over (2, 5) and (4, 9), removing the second only sets the flag; the next
    // fold gives (2, 5).
    m_bFoldRange = true;
    return removed;
}

bool CSimulationGrid::removeGridId(qint64 gridId)
{
    // An item left without blocks stays listed.
    if (!m_Items.takeFirst([gridId](CItemGrid& record) { return record.removeGridId(gridId); },
                           [](const CItemGrid&) { return true; }))
        return false;
    m_bFoldRange = true;
    return true;
}

void CSimulationGrid::foldTimeRange() const
{
    if (!m_bFoldRange)
        return;
    // Const queries reach this too, which is why the range and the flag are mutable.
    m_bFoldRange = false;
    m_dMinimum = -1.0;
    m_dMaximum = -1.0;
    for (const CItemGrid& record : m_Items.records()) {
        CTimeSeries::widen(m_dMinimum, m_dMaximum, record.getMinimumTime());
        CTimeSeries::widen(m_dMinimum, m_dMaximum, record.getMaximumTime());
    }
}

void CSimulationGrid::updateTimeRange()
{
    // The full recomputation below replaces any fold still waiting.
    m_bFoldRange = false;
    m_dMinimum = -1.0;
    m_dMaximum = -1.0;
    for (CItemGrid& record : m_Items.records()) {
        record.updateTimeRange();
        CTimeSeries::widen(m_dMinimum, m_dMaximum, record.getMinimumTime());
        CTimeSeries::widen(m_dMinimum, m_dMaximum, record.getMaximumTime());
    }
}

QVector<IVector3D> CSimulationGrid::getVecDataList(qint64 itemId, bool dimensions) const
{
    // -1 is looked up as a plain id here, not as every item.
    const CItemGrid* record = m_Items.find(itemId);
    if (!record)
        return {};
    // Position i in either list belongs to the same block, so the two can be read side by side.
    return dimensions ? record->dimensions() : record->offsets();
}

void CSimulationGrid::getTimeRange(qint64 itemId, double& minimum, double& maximum) const
{
    minimum = maximum = -1.0;
    if (itemId == -1) {
        // A removal may have left the stored range too wide, so it is folded before being read. An
        // item's own range, further down, needs no such step.
        foldTimeRange();
        minimum = m_dMinimum;
        maximum = m_dMaximum;
        return;
    }
    if (const CItemGrid* record = m_Items.find(itemId)) {
        minimum = record->getMinimumTime();
        maximum = record->getMaximumTime();
    }
}
