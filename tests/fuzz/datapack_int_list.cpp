// A data pack's integer list read straight from its bytes (as an undo step reads the items depending
// on an item): wherever the pack loads, the read gives what the loaded pack holds under each key of
// its first level; damaged bytes are read without fault, whatever they answer.

#include "FuzzSupport.h"

#include "core/CDataPack.h"
#include "core/DataPackBytes.h"

TAVLO_FUZZ_TARGET(datapack_int_list)
{
    Fuzz::setUp();
    const QByteArray bytes = Fuzz::bytes(data, size);
    CDataPack pack;
    const bool loads = pack.loadFromByteArray(bytes, 1.0);
    QStringList keys = loads ? pack.getIntListParameterNameList(QString()) : QStringList();
    keys << QStringLiteral("#DependedItemIdList") << QStringLiteral("Absent");
    for (const QString& key : qAsConst(keys)) {
        QVector<long long> read{99};
        const bool reads = DataPackBytes::readIntList(bytes, key, &read);
        if (!loads || key.contains(QLatin1Char('.')))
            continue;
        if (!reads)
            Fuzz::fail("a pack that loads has a list the bytes do not read");
        if (read != pack.getParameterIntList(key, {}))
            Fuzz::fail("the list read from the bytes is not the loaded pack's");
    }
    return 0;
}
