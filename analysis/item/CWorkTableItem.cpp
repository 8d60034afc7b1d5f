/*
 * Keeps a work table tied to one other item, whose sources and data ids it follows. The manager's
 * signals drive it: each slot first compares the sender's id with the linked id, then renames the
 * table, syncs its filters or data ids, or removes it along with the linked item. The "LinkData"
 * property starts a fresh sync when it is turned on. For saving, the table is identified by its
 * kind and the linked item's identification number.
 */
#include "analysis/item/CWorkTableItem.h"

#include "analysis/item/CAnalyzeItemManager.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"

CWorkTableItem::CWorkTableItem(qint64 linkedItemId) : CTableItem(false), m_nLinkedItemId(linkedItemId)
{
    m_nItemType = AnalyzeItem_WorkTable;
    setSupportedDataFilterTypeList(QVector<qint64>());
    CAnalyzeItemManager* manager = AnalyzeItemManager();
    manager->addItem(this, -1);
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemDeleted, this, &CWorkTableItem::SlotAnalyzeItemDeleted);
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemNameChanged, this,
            &CWorkTableItem::SlotAnalyzeItemNameChanged);
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemDataSourceCountChanged, this,
            &CWorkTableItem::SlotAnalyzeItemDataSourceCountChanged);
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemDataSourceDataIdChanged, this,
            &CWorkTableItem::SlotDataSourceDataIdChanged);
    // Called directly to set the first name, as the linked item need not announce a name change at
    // this point.
    SlotAnalyzeItemNameChanged(m_nLinkedItemId);
}

CWorkTableItem::~CWorkTableItem() = default;

QByteArray CWorkTableItem::saveIdentification() const
{
    const CAnalyzeItem* linked = AnalyzeItemManager()->getAnalyzeItem(m_nLinkedItemId);
    CByteWriter writer;
    // isMatchIdentification reads the kind and the number in this same order, so both must change
    // together. A missing linked item is written as -1.
    writer << qint64(AnalyzeItem_WorkTable) << (linked ? linked->getIdentificationNumber() : qint64(-1));
    return writer.bytes();
}

bool CWorkTableItem::isMatchIdentification(const QByteArray& bytes) const
{
    CByteReader reader(bytes);
    qint64 kind = -1;
    qint64 number = -1;
    if (!reader.read(kind) || kind != qint64(AnalyzeItem_WorkTable) || !reader.read(number))
        return false;
    const CAnalyzeItem* linked = AnalyzeItemManager()->getAnalyzeItem(m_nLinkedItemId);
    // A table whose linked item is gone matches nothing, not even bytes that hold -1.
    return linked && linked->getIdentificationNumber() == number;
}

void CWorkTableItem::propertyParameterChanged(QString name, QString key)
{
    if (name != "LinkData")
    {
        CAnalyzeItem::propertyParameterChanged(name, key);
        return;
    }
    // Only a change of the value to on starts a sync, with -1 in place of a source index; turning
    // the link off leaves the present ids as they are.
    if (key == "Value" && getPropertyValueBool("LinkData", true))
        syncDataSourceData(m_nLinkedItemId, -1);
}

void CWorkTableItem::dataSourcePropertyParameterChanged(CDataSource* source, QString name, QString key)
{
    const qint64 index = getDataSourceIndex(source);
    if (index != -1)
        emit SignalDataSourcePropertyParameterChanged(m_nId, index, name, key);
}

void CWorkTableItem::SlotAnalyzeItemDeleted(qint64 itemId)
{
    // The last test keeps a table that is no longer registered from being removed again.
    if (itemId != -1 && itemId == m_nLinkedItemId && AnalyzeItemManager()->getAnalyzeItem(m_nId))
        AnalyzeItemManager()->removeItem(m_nId);
}

void CWorkTableItem::SlotAnalyzeItemNameChanged(qint64 itemId)
{
    if (itemId != m_nLinkedItemId)
        return;
    const CAnalyzeItem* linked = AnalyzeItemManager()->getAnalyzeItem(m_nLinkedItemId);
    // Reads "Work Table: None" when the linked item cannot be found.
    setName(QString("Work Table: %1").arg(linked ? linked->getDisplayName() : QString("None")));
}

void CWorkTableItem::SlotAnalyzeItemDataSourceCountChanged(qint64 itemId)
{
    if (itemId == m_nLinkedItemId)
        syncDataSourceFilters(m_nLinkedItemId);
}

void CWorkTableItem::SlotDataSourceDataIdChanged(qint64 itemId, qint64 sourceIndex)
{
    // Following the chart keeps the table's columns equal to its curves.
    if (itemId == m_nLinkedItemId)
        syncDataSourceData(m_nLinkedItemId, sourceIndex);
}
