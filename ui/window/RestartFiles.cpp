#include "ui/window/RestartFiles.h"

#include "core/CByteReader.h"

#include <cmath>

namespace
{
// The version at the head of a restart file, when this program reads it.
bool readVersion(CByteReader& reader, double* version)
{
    return reader.read(*version) && std::isfinite(*version) && *version <= RestartVersion;
}

// Reads count byte arrays; false at the first damaged one.
bool readByteArrays(CByteReader& reader, qint64 count, QVector<QByteArray>* arrays)
{
    for (qint64 i = 0; i < count; ++i)
    {
        QByteArray bytes;
        if (!reader.read(bytes))
            return false;
        arrays->append(bytes);
    }
    return true;
}
} // namespace

bool SSimulationRestart::read(const QByteArray& bytes)
{
    CByteReader reader(bytes);
    return readVersion(reader, &version) && reader.read(moduleType) && reader.read(identification) &&
           reader.read(display) && reader.read(pane);
}

bool SCompleteRestart::read(const QByteArray& bytes)
{
    CByteReader reader(bytes);
    QByteArray layoutBytes;
    qint32 viewCount = 0;
    if (!readVersion(reader, &version) || !reader.read(dataFilters) || !reader.read(analyzeItems) ||
        !reader.read(nextViewIndex) || !reader.read(layoutBytes) || !reader.readCount(viewCount, 12))
        return false;
    if (!layout.read(layoutBytes) || !layout.hasSoundPanes(true) || nextViewIndex <= layout.getLargestPaneId())
        return false;
    for (qint32 i = 0; i < viewCount; ++i)
    {
        qint64 viewId = 0;
        if (!reader.read(viewId))
            return false;
        viewIds.append(viewId);
    }
    qint64 paneCount = 0;
    qint64 itemPaneCount = 0;
    return readByteArrays(reader, viewCount, &views) && reader.readCount(paneCount, 4) &&
           readByteArrays(reader, paneCount, &panes) && reader.readCount(itemPaneCount, 4) &&
           readByteArrays(reader, itemPaneCount, &itemPanes);
}
