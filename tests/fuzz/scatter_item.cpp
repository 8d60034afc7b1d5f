// A scatter chart item's bytes, as a saved analysis brings them: a failed load
// changes nothing; what loads keeps the real-number check on its axis ranges
// (also from bytes that stored another check) and saves to bytes that load to
// the same item.

#include "FuzzSupport.h"

#include "analysis/item/CScatter2DItem.h"
#include "ui/widgets/CTextValidator.h"

TAVLO_FUZZ_TARGET(scatter_item)
{
    Fuzz::setUp();
    CScatter2DItem item(false);
    const QByteArray before = item.saveToByteArray();
    if (!item.loadFromByteArray(Fuzz::bytes(data, size), 1.7)) {
        if (item.saveToByteArray() != before)
            Fuzz::fail("a failed load changed the item");
        return 0;
    }
    for (const char* key : {"XMin", "XMax", "YMin", "YMax"})
        if (item.getPropertyParameterString(key, "Validator", "") != QString::number(Validator_Double))
            Fuzz::fail("an axis range without the real-number check");
    const QByteArray saved = item.saveToByteArray();
    CScatter2DItem again(false);
    if (!again.loadFromByteArray(saved, 1.7) || again.saveToByteArray() != saved)
        Fuzz::fail("a loaded item's bytes do not load to the same item");
    return 0;
}
