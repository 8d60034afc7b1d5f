// Item bytes on their own: the items depending on it taken alone, loaded into
// an item, copied into another, and shifted by an import offset where that
// stays within 64 bits.

#include "FuzzSupport.h"

#include "common/CTestSimulation.h"

#include <limits>

TAVLO_FUZZ_TARGET(item)
{
    Fuzz::setUp();
    CTestItem item;
    item.setId(3);
    item.setName("Keep", 0);
    const QByteArray before = item.saveToByteArray();
    // The items depending on it read alone: taken, the item writes exactly the bytes.
    const QByteArray input = Fuzz::bytes(data, size);
    {
        CTestItem taker;
        taker.setId(3);
        QVector<qint64> ids;
        const bool read = taker.readDependedItemIds(input, &ids);
        if (taker.takeDependedItemIds(input) && (!read || taker.saveToByteArray() != input))
            Fuzz::fail("an item took the items depending on it from bytes it does not then write");
    }
    if (!item.loadFromByteArray(input, 1.7)) {
        if (item.saveToByteArray() != before)
            Fuzz::fail("a failed load changed the item");
        return 0;
    }
    CTestItem copy;
    copy.copyData(&item);
    if (copy.saveToByteArray() != item.saveToByteArray())
        Fuzz::fail("a copy of a loaded item differs from it");
    for (qint64 offset : {qint64(7), std::numeric_limits<qint64>::max() / 2}) {
        if (copy.canApplyIdOffset(offset))
            copy.applyIdOffset(offset);
    }
    copy.getChildIdList(-1, false);
    copy.getParentId();
    return 0;
}
