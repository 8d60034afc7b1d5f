/*
 * Reads both kinds of restart file, and reads and writes the bytes of a view's simulations. The
 * version is checked ahead of the other fields, so a newer file is told apart from a damaged one.
 * A complete file is read in two stages: readViews takes the fields and leaves each view as raw
 * bytes, then read opens those with readViewSimulations. viewSimulationParts is the writing
 * counterpart, so a change to the field order in one needs the same change in the other. Lists are
 * appended to, so reading must start from a fresh object.
 */
#include "ui/window/RestartFiles.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/ISimulation.h"

#include <QtEndian>

#include <cmath>
#include <limits>

namespace
{
// The version at the head of a restart file.
RestartRead_e readVersion(CByteReader& reader, double* version)
{
    // Without the finite test a NaN would fail the comparison below and pass for a newer format
    // instead of damage.
    if (!reader.read(*version) || !std::isfinite(*version))
        return RestartReadDamaged;
    return *version <= RestartVersion ? RestartReadOk : RestartReadNewer;
}

// Reads a byte array of the bytes the reader reads; one that is large is copied out of them
// whole, without the stream's growing it in steps.
bool readBytes(CByteReader& reader, const QByteArray& source, QByteArray* value)
{
    const qint64 at = reader.position();
    // With no room left for the four length bytes, the reader is left to report the failure
    // itself.
    if (!reader.ok() || at < 0 || at + 4 > source.size())
        return reader.read(*value);
    const quint32 length = qFromBigEndian<quint32>(source.constData() + at);
    // The null array's marker, lengths under 1 MiB (1048576) and lengths beyond the remaining
    // bytes all go through the reader. A length that passes is therefore no larger than the source
    // and fits the int below.
    if (length == 0xFFFFFFFFu || length < (1u << 20) || qint64(length) > source.size() - at - 4)
        return reader.read(*value);
    *value = QByteArray(source.constData() + at + 4, int(length));
    // The length was looked up beside the reader, which has not moved yet. An array of 2000000
    // bytes at position 100 puts it at 2000104.
    return reader.seek(at + 4 + qint64(length));
}

// Reads count byte arrays; false at the first damaged one.
bool readByteArrays(CByteReader& reader, const QByteArray& source, qint64 count, QVector<QByteArray>* arrays)
{
    for (qint64 i = 0; i < count; ++i)
    {
        QByteArray bytes;
        if (!readBytes(reader, source, &bytes))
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
    // The operands follow the order of the fields in the file, and bytes left over after the last
    // one count as damage.
    return reader.read(moduleType) && reader.read(identification) && reader.read(display) && reader.read(pane) &&
                   reader.atEnd()
               ? RestartReadOk
               : RestartReadDamaged;
}

bool readViewSimulations(const QByteArray& bytes, QVector<SViewSimulation>* simulations)
{
    // The list must come in empty: the extra fields further down are read once for every entry in
    // it, not just for the records added here.
    CByteReader reader(bytes);
    qint64 count = 0;
    if (!reader.read(count) || count < 0)
        return false;
    // Records are appended one by one as they are read: a count beyond the bytes allocates nothing.
    for (qint64 i = 0; i < count; ++i)
    {
        SViewSimulation simulation;
        if (!reader.read(simulation.moduleType) || !reader.read(simulation.identification) ||
            !readBytes(reader, bytes, &simulation.display))
            return false;
        simulations->append(simulation);
    }
    if (reader.atEnd())
        return true;
    QByteArray extraBytes;
    if (!reader.read(extraBytes) || !reader.atEnd())
        return false;
    // The extra fields go into a copy, so damage among them leaves the caller's records with their
    // default values and not half filled.
    QVector<SViewSimulation> read = *simulations;
    CByteReader extra(extraBytes);
    for (SViewSimulation& simulation : read)
        if (!extra.read(simulation.key) || !extra.read(simulation.name) || !extra.read(simulation.timeCode) ||
            !std::isfinite(simulation.timeCode) || !extra.read(simulation.transient))
            return false;
    if (!extra.atEnd())
        return false;
    *simulations = read;
    return true;
}

QVector<QByteArray> viewSimulationParts(const QVector<SViewSimulation>& simulations)
{
    // Gives two parts per simulation and one at the end: two simulations make five parts, none
    // makes just the count.
    QVector<QByteArray> parts;
    CByteWriter count;
    count << qint64(simulations.size());
    // The bytes before the next display.
    QByteArray before = count.bytes();
    CByteWriter extra;
    for (const SViewSimulation& simulation : simulations)
    {
        CByteWriter record;
        record << simulation.moduleType << simulation.identification;
        // Only the length goes into the head; the display's bytes follow as the next part, and
        // together they form the byte array that readBytes expects.
        record.appendLengthOf(simulation.display);
        parts.append(before + record.bytes());
        parts.append(simulation.display);
        // The count belongs in front of the first record only. With no simulations it is still
        // here after the loop and goes out with the last part.
        before = QByteArray();
        extra << simulation.key << simulation.name << simulation.timeCode << simulation.transient;
    }
    CByteWriter last;
    if (!simulations.isEmpty())
        last << extra.bytes();
    parts.append(before + last.bytes());
    return parts;
}

QByteArray writeViewSimulations(const QVector<SViewSimulation>& simulations)
{
    const QVector<QByteArray> parts = viewSimulationParts(simulations);
    qint64 size = 0;
    for (const QByteArray& part : parts)
        size += part.size();
    QByteArray bytes;
    // One reservation for the whole sum avoids regrowing and recopying the buffer as large
    // displays are added.
    if (size <= std::numeric_limits<int>::max())
        bytes.reserve(int(size));
    for (const QByteArray& part : parts)
        bytes += part;
    return bytes;
}

QByteArray restartKey(qint64 instanceNumber)
{
    CByteWriter writer;
    writer << instanceNumber;
    return ISimulation::getRunToken() + writer.bytes();
}

qint64 restartKeyInstance(const QByteArray& key)
{
    const QByteArray& token = ISimulation::getRunToken();
    qint64 instance = -1;
    // A key is the run's token and the eight bytes of an int64. An empty key, as older bytes leave
    // it, already fails the length test.
    if (key.size() != token.size() + 8 || !key.startsWith(token) || !CByteReader(key.mid(token.size())).read(instance))
        return -1;
    return instance;
}

RestartRead_e SCompleteRestart::read(QByteArray bytes)
{
    // The array is taken by value so that it can be dropped below; that frees memory only if the
    // caller moved it in and keeps no other copy.
    const RestartRead_e read = readViews(bytes);
    if (read != RestartReadOk)
        return read;
    // The file's bytes go before the records are read out of the views' own.
    bytes = QByteArray();
    for (const QByteArray& view : qAsConst(views))
    {
        QVector<SViewSimulation> simulations;
        if (!readViewSimulations(view, &simulations))
            return RestartReadDamaged;
        viewSimulations.append(simulations);
    }
    return RestartReadOk;
}

RestartRead_e SCompleteRestart::readViews(const QByteArray& bytes)
{
    CByteReader reader(bytes);
    const RestartRead_e head = readVersion(reader, &version);
    if (head != RestartReadOk)
        return head;
    QByteArray layoutBytes;
    // A view takes at least 12 bytes, 8 for its id and 4 for its array's length; a pane takes at
    // least 4. These are the sizes given to readCount.
    qint32 viewCount = 0;
    if (!reader.read(dataFilters) || !reader.read(analyzeItems) || !reader.read(nextViewIndex) ||
        !reader.read(layoutBytes) || !reader.readCount(viewCount, 12))
        return RestartReadDamaged;
    // The counter must lie above the largest pane id: with 5 as the largest, 5 is refused and 6
    // passes.
    if (!layout.read(layoutBytes) || !layout.hasSoundPanes(true) || nextViewIndex <= layout.getLargestPaneId())
        return RestartReadDamaged;
    // All ids stand together ahead of the view arrays, and both runs have viewCount entries, so an
    // index means the same view in each.
    for (qint32 i = 0; i < viewCount; ++i)
    {
        qint64 viewId = 0;
        if (!reader.read(viewId))
            return RestartReadDamaged;
        viewIds.append(viewId);
    }
    qint64 paneCount = 0;
    qint64 itemPaneCount = 0;
    if (!readByteArrays(reader, bytes, viewCount, &views) || !reader.readCount(paneCount, 4) ||
        !readByteArrays(reader, bytes, paneCount, &panes) || !reader.readCount(itemPaneCount, 4) ||
        !readByteArrays(reader, bytes, itemPaneCount, &itemPanes) || !reader.atEnd())
        return RestartReadDamaged;
    return RestartReadOk;
}
