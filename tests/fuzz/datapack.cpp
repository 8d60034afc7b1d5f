// Data-pack bytes, as stored in simulation files, undo steps and the
// preferences: what loads must save to bytes that load again to the same
// bytes; what does not load must leave the pack as it was, and what of it
// can still be read makes a pack that saves and loads again.

#include "FuzzSupport.h"

#include "core/CDataPack.h"

TAVLO_FUZZ_TARGET(datapack)
{
    Fuzz::setUp();
    const QByteArray bytes = Fuzz::bytes(data, size);
    CDataPack pack;
    pack.setParameter("Keep", 1LL, 0LL);
    const QByteArray before = pack.saveToByteArray();
    if (!pack.loadFromByteArray(bytes, 1.0)) {
        if (pack.saveToByteArray() != before)
            Fuzz::fail("a failed load changed the pack");
        // What a damaged form still holds makes a sound pack: its bytes load again to the same bytes.
        CDataPack salvaged = pack;
        salvaged.loadReadablePart(bytes, 1.0);
        const QByteArray kept = salvaged.saveToByteArray();
        CDataPack reread;
        if (!reread.loadFromByteArray(kept, 1.0) || reread.saveToByteArray() != kept)
            Fuzz::fail("what a damaged form held does not save to bytes that load again");
        return 0;
    }
    const QByteArray saved = pack.saveToByteArray();
    CDataPack again;
    if (!again.loadFromByteArray(saved, 1.0))
        Fuzz::fail("saved bytes of a loaded pack do not load");
    if (again.saveToByteArray() != saved)
        Fuzz::fail("saved bytes of a loaded pack load to other bytes");
    return 0;
}
