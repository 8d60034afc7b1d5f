/*
 * Composes an item's name for the input file from its full name, the appended id and the crop
 * index.
 */
#include "modules/dravo/CDravoItem.h"

CDravoItem::CDravoItem()
{
    setOccurrenceCount(2);
    setName(QStringLiteral("NONAME"), 0);
}

CDravoItem::~CDravoItem() = default;

QString CDravoItem::getNameInFile(qint64 cropIndex) const
{
    QString name = getFullName().simplified();
    name.replace('@', '_');
    name.replace('-', '_');
    name.remove(' ');
    name.remove('#');
    // Appended, not formatted: a "%" in the name is no placeholder.
    const qint64 appended = getAppendedId();
    if (appended != -1)
        name += QStringLiteral("_Id%1").arg(appended);
    // Crop pieces count from 1 in the name: "Wing-1 #2" with id 3 and crop index 0 gives
    // "Wing_12_Id3_Crop1".
    if (cropIndex != -1)
        name += QStringLiteral("_Crop%1").arg(cropIndex + 1);
    return name;
}

qint64 CDravoItem::getAppendedId() const
{
    return getParameterInt("#AppendedId", -1);
}
