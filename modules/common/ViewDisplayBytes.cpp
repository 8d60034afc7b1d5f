#include "modules/common/ViewDisplayBytes.h"

#include "core/ByteArrayViews.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/DisplayComparison.h"
#include "framework/CItem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Smallest stored entry of each kind: two byte arrays; a normal, a value, a range and a
// byte array; a byte array; a list count and a byte array.
constexpr qint64 ItemEntryBytes = 8;
constexpr qint64 PlaneEntryBytes = 24 + 8 + 16 + 4;
constexpr qint64 ByteArrayBytes = 4;
constexpr qint64 ISOEntryBytes = 8;

bool isFinitePlane(const SViewPlaneDisplay& plane)
{
    return std::isfinite(plane.normal.x()) && std::isfinite(plane.normal.y()) && std::isfinite(plane.normal.z()) &&
           std::isfinite(plane.value) && std::isfinite(plane.range.x()) && std::isfinite(plane.range.y());
}

// Reads that many byte arrays onto the list.
bool readArrays(CByteReader& reader, qint64 count, QVector<QByteArray>* list)
{
    for (qint64 i = 0; i < count; ++i) {
        QByteArray bytes;
        if (!reader.read(bytes))
            return false;
        list->append(bytes);
    }
    return true;
}

// Reads the count of the next kind: 0 when the bytes ended cleanly before it.
bool readKindCount(CByteReader& reader, qint64 minBytes, qint64* count)
{
    *count = 0;
    return reader.atEnd() || reader.readCount(*count, minBytes);
}
} // namespace

namespace
{
// The innermost CDisplayRoom on this thread.
thread_local CDisplayRoom* t_pDisplayRoom = nullptr;

void writeFields(const SViewDisplay& display, bool withStreamlines, CByteWriter& writer)
{
    writer << qint64(display.items.size());
    for (const SViewItemDisplay& item : display.items) {
        writer << item.identification;
        if (item.item)
            item.item->writeDispTo(writer, item.viewId);
        else
            writer << item.display;
    }
    writer << qint64(display.planes.size());
    for (const SViewPlaneDisplay& plane : display.planes)
        writer << plane.normal << plane.value << plane.range << plane.display;
    if (withStreamlines) {
        writer << qint64(display.streamlines.size());
        for (const QByteArray& streamline : display.streamlines)
            writer << streamline;
    }
    writer << qint64(display.isoSurfaces.size());
    for (const SViewISODisplay& iso : display.isoSurfaces) {
        writer << qint32(iso.baseItems.size());
        for (const QByteArray& base : iso.baseItems)
            writer << base;
        writer << iso.display;
    }
    writer << qint64(display.extremePoints.size());
    for (const QByteArray& point : display.extremePoints)
        writer << point;
}
} // namespace

CDisplayRoom::CDisplayRoom(QByteArray read)
    : m_pOuter(t_pDisplayRoom), m_Read(std::move(read)), m_nSize(m_Read.size())
{
    t_pDisplayRoom = this;
}

CDisplayRoom::~CDisplayRoom()
{
    t_pDisplayRoom = m_pOuter;
}

QByteArray writeViewDisplay(const SViewDisplay& display, bool withStreamlines)
{
    // Room for the items' bytes given (with their lengths and the counts) at once, or for the
    // bytes the room asked on this thread, whichever is more.
    qint64 size = 5 * qint64(sizeof(qint64));
    for (const SViewItemDisplay& item : display.items)
        size += 2 * qint64(sizeof(quint32)) + item.identification.size() + item.display.size();
    CByteWriter writer;
    if (t_pDisplayRoom) {
        size = std::max(size, t_pDisplayRoom->size());
        writer.writeOver(t_pDisplayRoom->take());
    }
    // A comparison's writing notes where the drawables put their counts in these bytes.
    const DisplayComparison::CNotedWriter noted(writer);
    if (size < std::numeric_limits<int>::max())
        writer.reserve(int(size));
    writeFields(display, withStreamlines, writer);
    return writer.bytes();
}

void writeViewDisplayField(const SViewDisplay& display, bool withStreamlines, CByteWriter& writer)
{
    const int start = writer.beginArray();
    writeFields(display, withStreamlines, writer);
    writer.endArray(start);
}

bool parseViewDisplay(const QByteArray& bytes, bool withStreamlines, SViewDisplay* display, bool itemViews)
{
    *display = SViewDisplay();
    CByteReader reader(bytes);
    qint64 count = 0;
    if (!readKindCount(reader, ItemEntryBytes, &count))
        return false;
    for (qint64 i = 0; i < count; ++i) {
        SViewItemDisplay item;
        if (!reader.read(item.identification) || !readByteArray(reader, bytes, itemViews, &item.display))
            return false;
        display->items.append(item);
    }
    if (!readKindCount(reader, PlaneEntryBytes, &count))
        return false;
    for (qint64 i = 0; i < count; ++i) {
        SViewPlaneDisplay plane;
        if (!reader.read(plane.normal) || !reader.read(plane.value) || !reader.read(plane.range) ||
            !reader.read(plane.display) || !isFinitePlane(plane))
            return false;
        display->planes.append(plane);
    }
    if (withStreamlines &&
        (!readKindCount(reader, ByteArrayBytes, &count) || !readArrays(reader, count, &display->streamlines)))
        return false;
    if (!readKindCount(reader, ISOEntryBytes, &count))
        return false;
    for (qint64 i = 0; i < count; ++i) {
        SViewISODisplay iso;
        qint32 bases = 0;
        if (!reader.readCount(bases, ByteArrayBytes) || !readArrays(reader, bases, &iso.baseItems) ||
            !reader.read(iso.display))
            return false;
        display->isoSurfaces.append(iso);
    }
    return readKindCount(reader, ByteArrayBytes, &count) && readArrays(reader, count, &display->extremePoints);
}
