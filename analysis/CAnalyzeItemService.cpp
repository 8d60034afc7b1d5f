/*
 * Answers the framework's calls by passing them to the filter manager and the item manager, and
 * adds no state of its own. The save and load calls go straight through. The lookups turn the item
 * pointers they find into names, ids or bytes, so no caller handles an item directly.
 */
#include "analysis/CAnalyzeItemService.h"

#include "analysis/filter/CDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/item/CAnalyzeItem.h"
#include "analysis/item/CAnalyzeItemManager.h"

bool CAnalyzeItemService::hasDataFilters() const
{
    return !DataFilterManager()->getDataFilterList().isEmpty();
}

QByteArray CAnalyzeItemService::saveDataFilters() const
{
    return DataFilterManager()->saveToByteArray();
}

void CAnalyzeItemService::loadDataFilters(const QByteArray& bytes, const QVector<qint64>& savedViewIds,
                                          const QVector<qint64>& currentViewIds, double version)
{
    // Damaged bytes leave the filters as they are; the callers have no message for it.
    QByteArray copy = bytes;
    // The manager is given the local copy, so the caller's const bytes stay unchanged.
    DataFilterManager()->loadFromByteArray(copy, savedViewIds, currentViewIds, version);
}

void CAnalyzeItemService::clearItems()
{
    AnalyzeItemManager()->clearItems();
}

QByteArray CAnalyzeItemService::saveAnalyzeItems() const
{
    return AnalyzeItemManager()->saveToByteArray();
}

void CAnalyzeItemService::loadAnalyzeItems(const QByteArray& bytes, double version)
{
    // Damaged bytes leave the items as they are.
    AnalyzeItemManager()->loadFromByteArray(bytes, version);
}

QStringList CAnalyzeItemService::getAnalyzeItemNamesNotIn(const QByteArray& bytes) const
{
    QStringList names;
    for (const CAnalyzeItem* item : AnalyzeItemManager()->getItemsNotIn(bytes))
        names.append(item->getDisplayName());
    return names;
}

QByteArray CAnalyzeItemService::saveAnalyzeItemIdentification(qint64 itemId) const
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(itemId);
    // An unknown id gives an empty array.
    return item ? item->saveIdentification() : QByteArray();
}

qint64 CAnalyzeItemService::searchAnalyzeItem(const QByteArray& identification) const
{
    const CAnalyzeItem* item = AnalyzeItemManager()->searchAnalyzeItem(identification);
    // Returns -1 when no item matches.
    return item ? item->getId() : -1;
}

QStringList CAnalyzeItemService::getAnalyzeItemNamesReading(qint64 simulationId, qint64 viewId) const
{
    QStringList names;
    // An item counts when at least one of its data sources reads a filter of both this simulation
    // and this view.
    for (const CAnalyzeItem* item : AnalyzeItemManager()->getAnalyzeItemList())
        for (qint64 index = 0; index < item->getDataSourceCount(); ++index)
        {
            // A data source may name a filter that no longer exists; it is passed over.
            const CDataFilter* filter = DataFilterManager()->getDataFilter(item->getDataSourceFilterId(index));
            if (filter && filter->getSimulationId() == simulationId && filter->getViewId() == viewId)
            {
                names.append(item->getDisplayName());
                // One match is enough: an item with three matching sources is named once.
                break;
            }
        }
    return names;
}
