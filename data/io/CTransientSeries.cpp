#include "data/io/CTransientSeries.h"

#include <QDir>
#include <QFileInfo>

CTransientSeries CTransientSeries::find(const QString& fileName)
{
    CTransientSeries series;
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    const QString base = info.completeBaseName();
    const int dash = base.lastIndexOf(QLatin1Char('-'));
    if (dash < 0)
        return series;
    bool ok = false;
    base.mid(dash).toLongLong(&ok, 10);
    if (!ok)
        return series;
    series.m_bIsTransient = true;

    const QString prefix = name.left(dash) + QLatin1Char('-');
    const QString suffix = name.mid(base.size());
    const QDir directory = info.absoluteDir();
    // Every entry of the series counts, also one that is no file to read (a pipe, a dangling link):
    // its step is kept, and its reader says why it gives no values.
    const QFileInfoList entries = directory.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                                                          QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        const QString entryName = entry.fileName();
        if (entryName.size() < prefix.size() + suffix.size() ||
            !entryName.startsWith(prefix, Qt::CaseInsensitive) || !entryName.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        const qint64 code = entry.completeBaseName().mid(dash + 1).toLongLong(&ok, 10);
        if (!ok)
            continue;
        series.m_FileList.append(entry.absoluteFilePath());
        series.m_TimeCodeList.append(code);
    }
    return series;
}
