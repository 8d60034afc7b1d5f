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
    const qint64 appended = getAppendedId();
    if (appended != -1)
        name = QStringLiteral("%1_Id%2").arg(name).arg(appended);
    if (cropIndex != -1)
        name = QStringLiteral("%1_Crop%2").arg(name).arg(cropIndex + 1);
    return name;
}

void CDravoItem::setAnalyzeName(const QString& name)
{
    setParameter("#AnalyzeName", name, QString());
}

QString CDravoItem::getAnalyzeName() const
{
    return getParameterString("#AnalyzeName", QString());
}

void CDravoItem::setAppendedId(qint64 id)
{
    setParameter("#AppendedId", id, qint64(-1));
}

qint64 CDravoItem::getAppendedId() const
{
    return getParameterInt("#AppendedId", -1);
}

QString CDravoItem::getPositionName() const
{
    return getName(1);
}

void CDravoItem::setPositionName(const QString& name)
{
    setName(name, 1);
}
