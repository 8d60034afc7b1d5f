// Item bytes on their own: loaded into an item, copied into another, and
// shifted by an import offset where that stays within 64 bits.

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
    if (!item.loadFromByteArray(Fuzz::bytes(data, size), 1.7)) {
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
