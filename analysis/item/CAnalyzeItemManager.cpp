/*
 * Keeps the list of analysis items and drives their life from creation to deferred deletion. Item
 * constructors register themselves through addItem, which gives an id, announces the item and then
 * wires it to the filter manager and to this object's relay signals; removeItem undoes this in
 * reverse, unwiring first. Ids are looked up by scanning the list, so list and ids must stay in
 * step. Saving writes the items in list order; loading parses all the bytes before it touches any
 * item, then matches, makes or removes items.
 */
#include "analysis/item/CAnalyzeItemManager.h"

#include "analysis/filter/CDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/item/CAnalyzeItem.h"
#include "analysis/item/CFluxItem.h"
#include "analysis/item/CForceDistributionChartItem.h"
#include "analysis/item/CForceDistributionTableItem.h"
#include "analysis/item/CForceIntegrationItem.h"
#include "analysis/item/CScatter2DItem.h"
#include "analysis/item/CTableItem.h"
#include "analysis/item/CWorkTableItem.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"

#include <algorithm>

namespace
{
// One saved item as read from the bytes.
struct SSavedItem
{
    qint64 kind = -1;
    QByteArray identification;
    QByteArray item;
};

// The saved items of the bytes; false for damaged bytes.
bool readSavedItems(const QByteArray& bytes, QVector<SSavedItem>* saved)
{
    CByteReader reader(bytes);
    qint64 count = 0;
    if (!reader.readCount(count, 16))
        return false;
    // The list is sized only once the count has been accepted. An entry that cannot be read fails
    // the whole parse, so callers never act on part of the data.
    saved->resize(int(count));
    for (SSavedItem& entry : *saved)
        if (!reader.read(entry.kind) || !reader.read(entry.identification) || !reader.read(entry.item))
            return false;
    return true;
}
} // namespace

CAnalyzeItemManager::CAnalyzeItemManager() = default;

// The ordered shutdown (shutdownAnalysisServices()) has removed every item by now.
CAnalyzeItemManager::~CAnalyzeItemManager() = default;

// The result of new is not stored here because each item's constructor lists itself through
// addItem. The returned pointer therefore stays owned by the manager and must not be deleted by
// the caller.
CAnalyzeItem* CAnalyzeItemManager::createItem(AnalyzeItem_e kind)
{
    switch (kind)
    {
    case AnalyzeItem_CustomTable:
        return new CTableItem(true);
    case AnalyzeItem_FluxTable:
        return new CFluxItem;
    case AnalyzeItem_ForceIntegrationTable:
        return new CForceIntegrationItem;
    case AnalyzeItem_ForceDistributionTable:
        return new CForceDistributionTableItem;
    case AnalyzeItem_Scatter2D:
    {
        // A chart always comes with its work table.
        auto* item = new CScatter2DItem(true);
        // The chart must be built first: its constructor has registered it, so getId() is already
        // its final id. With an empty list the chart gets 1 and the work table that refers to it
        // gets 2.
        new CWorkTableItem(item->getId());
        return item;
    }
    case AnalyzeItem_ForceDistributionChart:
    {
        auto* item = new CForceDistributionChartItem;
        new CWorkTableItem(item->getId());
        return item;
    }
    // AnalyzeItem_WorkTable ends here too, as a work table is only made together with its chart.
    default:
        return nullptr;
    }
}

// Runs inside the item's constructor, so the kind and properties must be set before the call. An
// explicit id is taken as given, without a check that it is free.
void CAnalyzeItemManager::addItem(CAnalyzeItem* item, qint64 id)
{
    if (!item || m_pItemList.contains(item))
        return;
    if (id == -1)
        id = getNewId();
    m_pItemList.append(item);
    item->setId(id);
    // Receivers can already find the item by its id, but signals it emits while they run are not
    // relayed, as it is connected only afterwards.
    emit SignalAnalyzeItemCreated(id);
    connectItem(item, true);
}

qint64 CAnalyzeItemManager::getNewId() const
{
    // Starting from 0 makes 1 the first id. Ids 1, 2 and 5 give 6; once 5 is removed the next is
    // 3, so an id may be used again and does not identify an item for good.
    qint64 largest = 0;
    for (const CAnalyzeItem* item : m_pItemList)
        largest = qMax(largest, item->getId());
    return largest + 1;
}

void CAnalyzeItemManager::removeItem(qint64 id)
{
    const qint64 index = getAnalyzeItemIndex(id);
    if (index < 0)
        return;
    CAnalyzeItem* item = m_pItemList.at(int(index));
    connectItem(item, false);
    m_pItemList.remove(int(index));
    // A later item may take the same id; it is not selected for that.
    if (m_nSelectedItemId == id)
        m_nSelectedItemId = -1;
    // The item has left the list, so receivers get null when they look up the id. The object
    // itself lives until the event loop deletes it, which lets an item be removed from within its
    // own call.
    emit SignalAnalyzeItemDeleted(id);
    item->deleteLater();
}

void CAnalyzeItemManager::clearItems()
{
    // Works on a copy because removeItem shortens the member list. An item already removed by a
    // receiver is still a valid object here, and its second removal finds no id and does nothing.
    const QVector<CAnalyzeItem*> list = m_pItemList;
    for (CAnalyzeItem* item : list)
        removeItem(item->getId());
}

CAnalyzeItem* CAnalyzeItemManager::getAnalyzeItem(qint64 id) const
{
    const qint64 index = getAnalyzeItemIndex(id);
    return index < 0 ? nullptr : m_pItemList.at(int(index));
}

qint64 CAnalyzeItemManager::getAnalyzeItemIndex(qint64 id) const
{
    if (id == -1)
        return -1;
    for (int i = m_pItemList.size() - 1; i >= 0; --i)
        if (m_pItemList.at(i)->getId() == id)
            return i;
    return -1;
}

qint64 CAnalyzeItemManager::getAnalyzeItemId(qint64 index) const
{
    return index >= 0 && index < m_pItemList.size() ? m_pItemList.at(int(index))->getId() : -1;
}

QVector<qint64> CAnalyzeItemManager::getAnalyzeItemIdList(AnalyzeItem_e kind) const
{
    QVector<qint64> list;
    for (const CAnalyzeItem* item : m_pItemList)
        if (kind == AnalyzeItem_Any || item->getItemType() == kind)
            list.append(item->getId());
    return list;
}

CAnalyzeItem* CAnalyzeItemManager::searchAnalyzeItem(const QByteArray& identification) const
{
    for (CAnalyzeItem* item : m_pItemList)
        if (item->isMatchIdentification(identification))
            return item;
    return nullptr;
}

// Connections are not made unique, so connecting a connected item again would deliver each signal
// twice; addItem prevents this by refusing listed items. The bool parameter hides
// QObject::connect, hence the qualified calls below.
void CAnalyzeItemManager::connectItem(CAnalyzeItem* item, bool connect)
{
    CDataFilterManager* filters = DataFilterManager();
    if (!connect)
    {
        // The null arguments match any signal and any slot, so connections added below later are
        // broken here as well.
        disconnect(item, nullptr, this, nullptr);
        disconnect(filters, nullptr, item, nullptr);
        return;
    }
    using FilterVisible = void (CDataFilterManager::*)(qint64, qint64);
    using FilterVisibleList = void (CDataFilterManager::*)(qint64, QVector<qint64>);
    using ItemVisible = void (CAnalyzeItem::*)(qint64, qint64);
    using ItemVisibleList = void (CAnalyzeItem::*)(qint64, QVector<qint64>);
    QObject::connect(item, &CAnalyzeItem::SignalItemDataSourceCountChanged, this,
                     &CAnalyzeItemManager::SignalAnalyzeItemDataSourceCountChanged);
    QObject::connect(item, &CAnalyzeItem::SignalDataSourceDataIdChanged, this,
                     &CAnalyzeItemManager::SignalAnalyzeItemDataSourceDataIdChanged);
    QObject::connect(item, &CAnalyzeItem::SignalItemActivated, this, &CAnalyzeItemManager::SignalAnalyzeItemActivated);
    QObject::connect(item, &CAnalyzeItem::SignalItemPropertyParameterChanged, this,
                     &CAnalyzeItemManager::SignalAnalyzeItemPropertyParameterChanged);
    QObject::connect(item, &CAnalyzeItem::SignalDataSourcePropertyParameterChanged, this,
                     &CAnalyzeItemManager::SignalDataSourcePropertyParameterChanged);
    QObject::connect(filters, &CDataFilterManager::SignalDataFilterDeleted, item, &CAnalyzeItem::SlotDataFilterDeleted);
    QObject::connect(filters, &CDataFilterManager::SignalSampleCountChanged, item,
                     &CAnalyzeItem::SlotSampleCountChanged);
    QObject::connect(filters, &CDataFilterManager::SignalSampleDataChanged, item, &CAnalyzeItem::SlotSampleDataChanged);
    QObject::connect(filters, &CDataFilterManager::SignalSampleSelectionChanged, item,
                     &CAnalyzeItem::SlotSampleSelectionChanged);
    QObject::connect(filters, &CDataFilterManager::SignalSampleSelected, item, &CAnalyzeItem::SlotSampleSelected);
    // The signal and the slot are both overloaded; the casts pick the pair with matching
    // arguments, one value or a list of sample indices.
    QObject::connect(filters, static_cast<FilterVisible>(&CDataFilterManager::SignalSampleVisibleChanged), item,
                     static_cast<ItemVisible>(&CAnalyzeItem::SlotSampleVisibleChanged));
    QObject::connect(filters, static_cast<FilterVisibleList>(&CDataFilterManager::SignalSampleVisibleChanged), item,
                     static_cast<ItemVisibleList>(&CAnalyzeItem::SlotSampleVisibleChanged));
    // Goes to a slot instead of straight to a signal, so that the selection is stored and repeats
    // are dropped.
    QObject::connect(item, &CAnalyzeItem::SignalItemSelected, this, &CAnalyzeItemManager::SlotAnalyzeItemSelected);
}

void CAnalyzeItemManager::SlotAnalyzeItemSelected(qint64 itemId)
{
    if (itemId == m_nSelectedItemId)
        return;
    // Stored before the signal, so receivers that ask for the selected id get the new one.
    m_nSelectedItemId = itemId;
    emit SignalAnalyzeItemSelected(itemId);
}

// Layout: qint64 count, then per item its qint64 kind and the byte arrays of its
// identification and of the item.
QByteArray CAnalyzeItemManager::saveToByteArray() const
{
    CByteWriter writer;
    writer << qint64(m_pItemList.size());
    for (const CAnalyzeItem* item : m_pItemList)
        writer << qint64(item->getItemType()) << item->saveIdentification() << item->saveToByteArray();
    return writer.bytes();
}

bool CAnalyzeItemManager::loadFromByteArray(const QByteArray& bytes, double version)
{
    QVector<SSavedItem> saved;
    if (!readSavedItems(bytes, &saved))
        return false;

    QVector<CAnalyzeItem*> loaded;
    for (const SSavedItem& entry : qAsConst(saved))
    {
        // A listed item is reloaded in place and keeps its id and connections. Otherwise a new one
        // is made, which takes on its saved state in loadFromByteArray below.
        CAnalyzeItem* item = searchAnalyzeItem(entry.identification);
        // The range is checked before the cast because the kind comes from the bytes. A work table
        // passes but createItem returns null for it, so its entry is used only if the search finds
        // one already listed.
        if (!item && entry.kind >= 0 && entry.kind <= AnalyzeItem_WorkTable)
            item = createItem(AnalyzeItem_e(entry.kind));
        if (!item)
            continue;
        if (item->loadFromByteArray(entry.item, version))
            loaded.append(item);
        else
            removeItem(item->getId());
    }
    // Removes what was not loaded, again over a copy. With A and B listed and bytes naming B and
    // C, B is reloaded, C is made and A goes. True means the bytes were readable, even if single
    // entries were skipped.
    const QVector<CAnalyzeItem*> list = m_pItemList;
    for (CAnalyzeItem* item : list)
        if (!loaded.contains(item))
            removeItem(item->getId());
    return true;
}

QVector<CAnalyzeItem*> CAnalyzeItemManager::getItemsNotIn(const QByteArray& bytes) const
{
    QVector<SSavedItem> saved;
    if (!readSavedItems(bytes, &saved))
        return {};
    QVector<CAnalyzeItem*> removed;
    // Uses the same match as loading but changes nothing. Readable bytes with no entries return
    // every item, since none_of holds for an empty range.
    for (CAnalyzeItem* item : m_pItemList)
        if (std::none_of(saved.cbegin(), saved.cend(),
                         [item](const SSavedItem& entry) { return item->isMatchIdentification(entry.identification); }))
            removed.append(item);
    return removed;
}

CAnalyzeItemManager* AnalyzeItemManager()
{
    // Built on the first call and destroyed at program exit.
    static CAnalyzeItemManager manager;
    return &manager;
}
