/*
 * Links an analysis item to a data filter by id and holds the groups of data ids shown from it.
 * Ids are turned into identifications when saving and looked up again when loading, so the item
 * and the filter must already be listed with their managers when a source is loaded. Property
 * events do no work here but go on to the item.
 */
#include "analysis/filter/CDataSource.h"

#include "analysis/filter/CDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/item/CAnalyzeItem.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/ISimulation.h"

#include <QColor>

CDataSource::CDataSource(qint64 analyzeItemId, qint64 dataFilterId)
    : m_nAnalyzeItemId(analyzeItemId), m_nDataFilterId(dataFilterId)
{
    // Each entry has to be in the sheet before a parameter can be set on it.
    setDataProperty(CDataProperty("Hidden", "Name", "Display Name", PropertyText, QString()));
    getDataProperty("Name").setParameter("IsHiddenData", true, false);
    setDataProperty(CDataProperty("Hidden", "Color", "Color", PropertyColor, QColor(0, 170, 255).name()));
    getDataProperty("Color").setParameter("IsHiddenData", true, false);
}

// The fields are copied by hand here and in operator=, so a new field must be added in both
// places.
CDataSource::CDataSource(const CDataSource& other)
    : CDataPropertyPack(other), m_nAnalyzeItemId(other.m_nAnalyzeItemId), m_nDataFilterId(other.m_nDataFilterId),
      m_nDataIdGroupList(other.m_nDataIdGroupList)
{
}

CDataSource& CDataSource::operator=(const CDataSource& other)
{
    if (this == &other)
        return *this;
    CDataPropertyPack::operator=(other);
    m_nAnalyzeItemId = other.m_nAnalyzeItemId;
    m_nDataFilterId = other.m_nDataFilterId;
    m_nDataIdGroupList = other.m_nDataIdGroupList;
    return *this;
}

CDataSource::~CDataSource() = default;

QVector<qint64> CDataSource::getDataIdList(qint64 group) const
{
    return group >= 0 && group < m_nDataIdGroupList.size() ? m_nDataIdGroupList.at(int(group)) : QVector<qint64>();
}

void CDataSource::setDataIdList(const QVector<qint64>& dataIds, qint64 group)
{
    if (group < 0)
        return;
    // Group 2 on a source with one group appends two empty groups, so that index 2 exists.
    while (m_nDataIdGroupList.size() <= group)
        m_nDataIdGroupList.append(QVector<qint64>());
    m_nDataIdGroupList[int(group)] = dataIds;
}

QVector<qint64> CDataSource::getLinkedItemIdList(AnalyzeItem_e kind) const
{
    const CDataFilter* filter = DataFilterManager()->getDataFilter(m_nDataFilterId);
    if (!filter)
        return {};
    QVector<qint64> list = filter->getLinkedItemIdList(kind);
    // The filter's list can include the item of this source, which is not a link to itself.
    list.removeOne(m_nAnalyzeItemId);
    return list;
}

// Layout: sheet, item identification, filter identification (byte arrays), qint64
// group count, then per group a qint64 count and one byte array per data id.
QByteArray CDataSource::saveToByteArray() const
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    const CDataFilter* filter = DataFilterManager()->getDataFilter(m_nDataFilterId);
    CByteWriter writer;
    writer << CDataPropertyPack::saveToByteArray() << (item ? item->saveIdentification() : QByteArray())
           << (filter ? filter->saveIdentification() : QByteArray()) << qint64(m_nDataIdGroupList.size());
    for (const QVector<qint64>& group : m_nDataIdGroupList)
    {
        writer << qint64(group.size());
        // Without a filter each id is still written, as an empty byte array, so the group's count
        // stays true.
        for (qint64 id : group)
            writer << (filter ? filter->convertDataIdToByteArray(id) : QByteArray());
    }
    return writer.bytes();
}

bool CDataSource::loadFromByteArray(QByteArray bytes, double version)
{
    // Everything is read into locals first; damaged bytes return before a member has changed.
    CByteReader reader(bytes);
    QByteArray sheet;
    QByteArray itemIdentification;
    QByteArray filterIdentification;
    qint64 groupCount = 0;
    // 8 is the size of the qint64 count that every group has at least; the 4 below is the same
    // kind of minimum for one byte array.
    if (!reader.read(sheet) || !reader.read(itemIdentification) || !reader.read(filterIdentification) ||
        !reader.readCount(groupCount, 8))
        return false;
    QVector<QVector<QByteArray>> groups;
    groups.resize(int(groupCount));
    for (QVector<QByteArray>& group : groups)
    {
        qint64 count = 0;
        if (!reader.readCount(count, 4))
            return false;
        group.resize(int(count));
        for (QByteArray& id : group)
            if (!reader.read(id))
                return false;
    }
    if (!CDataPropertyPack::loadFromByteArray(sheet, version))
        return false;
    // A missing item does not fail the load: the item id becomes -1 and the owner can set it
    // later.
    const CAnalyzeItem* item = AnalyzeItemManager()->searchAnalyzeItem(itemIdentification);
    m_nAnalyzeItemId = item ? item->getId() : -1;
    const CDataFilter* filter = DataFilterManager()->searchDataFilter(filterIdentification);
    if (!filter)
    {
        // Returns before the groups are cleared, because only a filter can turn the saved bytes
        // into data ids.
        m_nDataFilterId = -1;
        return false;
    }
    m_nDataFilterId = filter->getId();
    m_nDataIdGroupList.clear();
    // The data of the simulation the filter was saved with are those of the filter's simulation.
    const ISimulation::CReadScope scope(filter->getSimulationId());
    for (const QVector<QByteArray>& group : qAsConst(groups))
    {
        QVector<qint64> ids;
        // An empty entry becomes -1 instead of being dropped, so later columns keep their
        // position: three entries with an empty middle one give id, -1, id.
        for (const QByteArray& id : group)
            ids.append(id.isEmpty() ? -1 : filter->convertByteArrayToDataId(id));
        m_nDataIdGroupList.append(ids);
    }
    return true;
}

void CDataSource::modifyProperty(QString name)
{
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    if (!item)
        return;
    // Copies of a source carry the same item id, so the id alone does not prove that the item
    // holds this object.
    const qint64 index = item->getDataSourceIndex(this);
    if (index != -1)
        item->modifyDataSourceProperty(index, name);
}

void CDataSource::propertyParameterChanged(QString name, QString key)
{
    // No index is looked up here; the item receives the source itself with the name and key.
    if (CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId))
        item->dataSourcePropertyParameterChanged(this, name, key);
}
