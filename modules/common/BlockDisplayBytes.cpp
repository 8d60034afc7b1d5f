#include "modules/common/BlockDisplayBytes.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "selection/CSelectable.h"

namespace
{
// The entry's display as a byte array field: its selectable's bytes when it names one.
template <class Entry> void writeDisplay(CByteWriter& writer, const Entry& entry)
{
    if (entry.selectable)
        entry.selectable->writeDispTo(writer);
    else
        writer << entry.display;
}

void writeKeyed(CByteWriter& writer, const QVector<SBlockDisplay::SKeyed>& entries)
{
    writer << qint64(entries.size());
    for (const SBlockDisplay::SKeyed& entry : entries) {
        writer << entry.key;
        writeDisplay(writer, entry);
    }
}

void writeFields(CByteWriter& writer, const SBlockDisplay& display, bool withConditionGroups)
{
    writer << display.dimension;
    writeKeyed(writer, display.faces);
    if (withConditionGroups) {
        writeKeyed(writer, display.patches);
        writeKeyed(writer, display.boxes);
    }
    writer << qint64(display.surfaces.size());
    for (const SBlockDisplay::SSurface& surface : display.surfaces) {
        writer << surface.direction << surface.value << surface.start << surface.end;
        writeDisplay(writer, surface);
    }
}

bool readKeyed(CByteReader& reader, QVector<SBlockDisplay::SKeyed>& entries)
{
    qint64 count = 0;
    // Each entry holds at least a 64-bit key and a byte-array length.
    if (!reader.readCount(count, 12))
        return false;
    entries.reserve(int(count));
    for (qint64 n = 0; n < count; ++n) {
        SBlockDisplay::SKeyed entry;
        if (!reader.read(entry.key) || !reader.read(entry.display))
            return false;
        entries.append(entry);
    }
    return true;
}
} // namespace

QByteArray BlockDisplayBytes::write(const SBlockDisplay& display, bool withConditionGroups)
{
    // Room for the selectables' bytes with their keys, lengths and grid indices at once.
    int size = 6 * int(sizeof(qint64));
    for (const QVector<SBlockDisplay::SKeyed>* group : {&display.faces, &display.patches, &display.boxes})
        for (const SBlockDisplay::SKeyed& entry : *group)
            size += int(sizeof(qint64) + sizeof(quint32)) + entry.display.size();
    for (const SBlockDisplay::SSurface& surface : display.surfaces)
        size += int(10 * sizeof(qint64) + sizeof(quint32)) + surface.display.size();
    // The selectables write into the array itself: room for as many bytes as the last block
    // wrote, as blocks alike write alike, and the bytes keep only their own size.
    thread_local int t_nLastSize = 0;
    CByteWriter writer;
    writer.reserve(qMax(size, t_nLastSize));
    writeFields(writer, display, withConditionGroups);
    QByteArray bytes = writer.bytes();
    t_nLastSize = bytes.size();
    if (bytes.capacity() > bytes.size())
        bytes.squeeze();
    return bytes;
}

void BlockDisplayBytes::writeField(CByteWriter& writer, const SBlockDisplay& display, bool withConditionGroups)
{
    const int start = writer.beginArray();
    writeFields(writer, display, withConditionGroups);
    writer.endArray(start);
}

bool BlockDisplayBytes::read(const QByteArray& bytes, bool withConditionGroups, SBlockDisplay& display)
{
    display = SBlockDisplay();
    CByteReader reader(bytes);
    qint64 surfaceCount = 0;
    if (!reader.read(display.dimension) || !readKeyed(reader, display.faces))
        return false;
    if (withConditionGroups && (!readKeyed(reader, display.patches) || !readKeyed(reader, display.boxes)))
        return false;
    // A surface holds at least a direction, three triples and a byte-array length.
    if (!reader.readCount(surfaceCount, 84))
        return false;
    display.surfaces.reserve(int(surfaceCount));
    for (qint64 n = 0; n < surfaceCount; ++n) {
        SBlockDisplay::SSurface entry;
        if (!reader.read(entry.direction) || !reader.read(entry.value) || !reader.read(entry.start) ||
            !reader.read(entry.end) || !reader.read(entry.display) || entry.direction < 0 || entry.direction > 2)
            return false;
        display.surfaces.append(entry);
    }
    return true;
}

IVector3D BlockDisplayBytes::fitToDimension(IVector3D value, const IVector3D& stored, const IVector3D& current)
{
    for (int d = 0; d < 3; ++d) {
        if (value[d] == stored[d])
            value[d] = current[d];
        value[d] = qMin(value[d], current[d]);
    }
    return value;
}
