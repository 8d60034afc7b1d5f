// The analysis items of a complete restart file: the items the restart names as
// removed before it loads them are listed ones, none for bytes that do not
// read, and the load removes every one of them.

#include "FuzzSupport.h"

#include "analysis/item/CAnalyzeItem.h"
#include "analysis/item/CAnalyzeItemManager.h"

#include <QCoreApplication>
#include <QEvent>

TAVLO_FUZZ_TARGET(analysis_items)
{
    Fuzz::setUp();
    const QByteArray bytes = Fuzz::bytes(data, size);
    CAnalyzeItemManager* manager = AnalyzeItemManager();
    // A listed table, which the bytes may name (its kind and number 1) or not.
    manager->createItem(AnalyzeItem_CustomTable);
    QVector<qint64> listed;
    for (const CAnalyzeItem* item : manager->getAnalyzeItemList())
        listed.append(item->getId());
    QVector<qint64> removed;
    for (const CAnalyzeItem* item : manager->getItemsNotIn(bytes)) {
        if (!listed.contains(item->getId()))
            Fuzz::fail("an item named as removed is not listed");
        removed.append(item->getId());
    }
    if (manager->loadFromByteArray(bytes, 1.7)) {
        for (const CAnalyzeItem* item : manager->getAnalyzeItemList())
            if (removed.contains(item->getId()))
                Fuzz::fail("an item named as removed stayed");
    } else if (!removed.isEmpty()) {
        Fuzz::fail("bytes that do not read named items as removed");
    }
    manager->clearItems();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
