#include "data/io/registry/CSimulationGrid.h"

#include "data/io/registry/CTimeSeries.h"
#include "data/io/registry/KeyedRecords.h"

CItemGrid& CSimulationGrid::item(qint64 id)
{
    return m_Items[recordIndex(m_ItemIds, m_Items, id)];
}

qint64 CSimulationGrid::addGrid(const qint64& itemId, const qint64& inner, const IVector3D& dimension,
                                const IVector3D& offset, const qint64& gridId, const double& time)
{
    const qint64 replaced = item(itemId).addGrid(inner, dimension, offset, gridId, time);
    CTimeSeries::widen(m_dMinimum, m_dMaximum, time);
    return replaced;
}

qint64 CSimulationGrid::addGrid(qint64 itemId, qint64 inner, qint64 blockId, qint64 gridId, double time)
{
    const qint64 replaced = item(itemId).addGrid(inner, blockId, gridId, time);
    CTimeSeries::widen(m_dMinimum, m_dMaximum, time);
    return replaced;
}

QVector<DVector3D> CSimulationGrid::getIdDataList(qint64 itemId, qint64 inner, double time, bool exact,
                                                  bool ids) const
{
    if (itemId != -1) {
        const int index = m_ItemIds.indexOf(itemId);
        return index < 0 ? QVector<DVector3D>() : m_Items.at(index).getIdDataList(inner, time, exact, ids);
    }
    QVector<DVector3D> result;
    for (const CItemGrid& record : m_Items)
        result += record.getIdDataList(inner, time, exact, ids);
    return result;
}

double CSimulationGrid::getTime(double time, qint64 itemId, bool& same) const
{
    same = true;
    double result = -1.0;
    for (int i = 0; i < m_Items.size(); ++i) {
        if (itemId != -1 && m_ItemIds.at(i) != itemId)
            continue;
        bool itemSame = true;
        const double found = m_Items.at(i).getTime(time, itemSame);
        if (CTimeSeries::foldTime(found, itemSame, result, same))
            break;
    }
    return result;
}

QVector<qint64> CSimulationGrid::removeGrid(qint64 itemId, qint64 inner)
{
    QVector<qint64> removed;
    for (int i = m_Items.size() - 1; i >= 0; --i) {
        if (itemId != -1 && m_ItemIds.at(i) != itemId)
            continue;
        removed += m_Items[i].removeGrid(inner);
        if (m_Items.at(i).blockCount() == 0) {
            m_ItemIds.remove(i);
            m_Items.remove(i);
        }
    }
    updateTimeRange();
    return removed;
}

bool CSimulationGrid::removeGridId(qint64 gridId)
{
    for (CItemGrid& record : m_Items) {
        if (record.removeGridId(gridId)) {
            updateTimeRange();
            return true;
        }
    }
    return false;
}

void CSimulationGrid::updateTimeRange()
{
    m_dMinimum = -1.0;
    m_dMaximum = -1.0;
    for (CItemGrid& record : m_Items) {
        record.updateTimeRange();
        CTimeSeries::widen(m_dMinimum, m_dMaximum, record.getMinimumTime());
        CTimeSeries::widen(m_dMinimum, m_dMaximum, record.getMaximumTime());
    }
}

QVector<IVector3D> CSimulationGrid::getVecDataList(qint64 itemId, bool dimensions) const
{
    const int index = m_ItemIds.indexOf(itemId);
    if (index < 0)
        return {};
    return dimensions ? m_Items.at(index).dimensions() : m_Items.at(index).offsets();
}

void CSimulationGrid::getTimeRange(qint64 itemId, double& minimum, double& maximum) const
{
    minimum = maximum = -1.0;
    if (itemId == -1) {
        minimum = m_dMinimum;
        maximum = m_dMaximum;
        return;
    }
    const int index = m_ItemIds.indexOf(itemId);
    if (index >= 0) {
        minimum = m_Items.at(index).getMinimumTime();
        maximum = m_Items.at(index).getMaximumTime();
    }
}
