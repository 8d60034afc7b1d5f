#include "ui/window/RestartFiles.h"

#include "core/CByteReader.h"

#include <cmath>

namespace
{
// The version at the head of a restart file.
RestartRead_e readVersion(CByteReader& reader, double* version)
{
    if (!reader.read(*version) || !std::isfinite(*version))
        return RestartReadDamaged;
    return *version <= RestartVersion ? RestartReadOk : RestartReadNewer;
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

RestartRead_e SSimulationRestart::read(const QByteArray& bytes)
{
    CByteReader reader(bytes);
    const RestartRead_e head = readVersion(reader, &version);
    if (head != RestartReadOk)
        return head;
    return reader.read(moduleType) && reader.read(identification) && reader.read(display) && reader.read(pane) &&
                   reader.atEnd()
               ? RestartReadOk
               : RestartReadDamaged;
}

bool readViewSimulations(const QByteArray& bytes, QVector<SViewSimulation>* simulations)
{
    CByteReader reader(bytes);
    qint64 count = 0;
    // A record takes at least its type and two byte-array counts.
    if (!reader.readCount(count, 16))
        return false;
    for (qint64 i = 0; i < count; ++i)
    {
        SViewSimulation simulation;
        if (!reader.read(simulation.moduleType) || !reader.read(simulation.identification) ||
            !reader.read(simulation.display))
            return false;
        simulations->append(simulation);
    }
    return reader.atEnd();
}

RestartRead_e SCompleteRestart::read(const QByteArray& bytes)
{
    CByteReader reader(bytes);
    const RestartRead_e head = readVersion(reader, &version);
    if (head != RestartReadOk)
        return head;
    QByteArray layoutBytes;
    qint32 viewCount = 0;
    if (!reader.read(dataFilters) || !reader.read(analyzeItems) || !reader.read(nextViewIndex) ||
        !reader.read(layoutBytes) || !reader.readCount(viewCount, 12))
        return RestartReadDamaged;
    if (!layout.read(layoutBytes) || !layout.hasSoundPanes(true) || nextViewIndex <= layout.getLargestPaneId())
        return RestartReadDamaged;
    for (qint32 i = 0; i < viewCount; ++i)
    {
        qint64 viewId = 0;
        if (!reader.read(viewId))
            return RestartReadDamaged;
        viewIds.append(viewId);
    }
    qint64 paneCount = 0;
    qint64 itemPaneCount = 0;
    if (!readByteArrays(reader, viewCount, &views) || !reader.readCount(paneCount, 4) ||
        !readByteArrays(reader, paneCount, &panes) || !reader.readCount(itemPaneCount, 4) ||
        !readByteArrays(reader, itemPaneCount, &itemPanes) || !reader.atEnd())
        return RestartReadDamaged;
    for (const QByteArray& view : qAsConst(views))
    {
        QVector<SViewSimulation> simulations;
        if (!readViewSimulations(view, &simulations))
            return RestartReadDamaged;
        viewSimulations.append(simulations);
    }
    return RestartReadOk;
}
