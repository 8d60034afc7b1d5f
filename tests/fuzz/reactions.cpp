// Reactions files named in Dravo simulations: whatever the text, the species
// read are components of the list, each once.

#include "FuzzSupport.h"

#include "modules/common/GasComponents.h"

#include <QBuffer>

TAVLO_FUZZ_TARGET(reactions)
{
    Fuzz::setUp();
    static const bool loaded = (ExtractYuVOComponents(), true);
    Q_UNUSED(loaded)
    QByteArray bytes = Fuzz::bytes(data, size);
    QBuffer buffer(&bytes);
    const QVector<qint64> species = ExtractReactionSpecies(buffer, 1 << 20, 4096);
    const int count = getComponentNameList().size();
    for (qint64 id : species) {
        if (id < 0 || id >= count)
            Fuzz::fail("a species outside the component list");
        if (species.count(id) != 1)
            Fuzz::fail("a species read twice");
    }
    return 0;
}
