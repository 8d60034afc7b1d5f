#include "analysis/CAnalyzeItemService.h"

#include "analysis/filter/CDataFilterManager.h"
#include "analysis/item/CAnalyzeItemManager.h"

QByteArray CAnalyzeItemService::saveDataFilters() const
{
    return DataFilterManager()->saveToByteArray();
}

void CAnalyzeItemService::loadDataFilters(const QByteArray& bytes, const QVector<qint64>& savedViewIds,
                                          const QVector<qint64>& currentViewIds, double version)
{
    // Damaged bytes leave the filters as they are; the callers have no message for it.
    QByteArray copy = bytes;
    DataFilterManager()->loadFromByteArray(copy, savedViewIds, currentViewIds, version);
}

void CAnalyzeItemService::clearItems()
{
    AnalyzeItemManager()->clearItems();
}
