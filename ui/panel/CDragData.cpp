/*
 * Turns lists of ids into the bytes of a drag and reads them back. The create functions build the
 * bytes with a CByteWriter and wrap them as mime data; the readers check for the format, then take
 * the fields in the order they were written. The leading source value tells the two layouts apart,
 * so each full reader rejects the other's data. Both fill local values and assign the caller's
 * output only once every check has passed.
 */
#include "ui/panel/CDragData.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"

#include <QMimeData>

namespace
{
void writeVector(CByteWriter& writer, const QVector<qint64>& values)
{
    writer << quint32(values.size());
    for (qint64 value : values)
        writer << value;
}

// The 8 is the stream size of one id, so a count of 3 needs 24 more bytes and is checked before
// the resize. A failure midway leaves the vector partly filled.
bool readVector(CByteReader& reader, QVector<qint64>* values)
{
    qint32 count = 0;
    if (!reader.readCount(count, 8))
        return false;
    values->resize(count);
    for (qint64& value : *values)
        if (!reader.read(value))
            return false;
    return true;
}

QMimeData* wrap(const QByteArray& bytes)
{
    auto* mime = new QMimeData;
    mime->setData(CDragData::mimeType(), bytes);
    return mime;
}
} // namespace

QString CDragData::mimeType()
{
    return QStringLiteral("application/x-qabstractitemmodeldatalist");
}

QByteArray CDragData::selectionBytes(const SSelectionDragData& data)
{
    CByteWriter writer;
    writer << data.source << data.viewId << data.simulationId;
    writeVector(writer, data.itemIds);
    writeVector(writer, data.masks);
    // The flag itself is not written. An empty third vector still writes its count, which keeps
    // the two forms distinct: two entries take 84 bytes with selectable ids and 64 without.
    if (data.hasSelectableIds)
        writeVector(writer, data.selectableIds);
    return writer.bytes();
}

QMimeData* CDragData::createSelectionMimeData(const SSelectionDragData& data)
{
    return wrap(selectionBytes(data));
}

QByteArray CDragData::analysisBytes(const QVector<qint64>& analysisItemIds)
{
    CByteWriter writer;
    writer << SourceAnalysis;
    writeVector(writer, analysisItemIds);
    return writer.bytes();
}

QMimeData* CDragData::createAnalysisMimeData(const QVector<qint64>& analysisItemIds)
{
    return wrap(analysisBytes(analysisItemIds));
}

bool CDragData::readSource(const QMimeData* mime, qint64* source)
{
    if (!mime || !mime->hasFormat(mimeType()))
        return false;
    // Only the leading field is read, so success says nothing about the rest.
    CByteReader reader(mime->data(mimeType()));
    return reader.read(*source);
}

bool CDragData::readSelection(const QMimeData* mime, SSelectionDragData* data)
{
    if (!mime || !mime->hasFormat(mimeType()))
        return false;
    return readSelection(mime->data(mimeType()), data);
}

bool CDragData::readSelection(const QByteArray& bytes, SSelectionDragData* data)
{
    if (bytes.isEmpty())
        return false;
    SSelectionDragData read;
    CByteReader reader(bytes);
    if (!reader.read(read.source) || read.source == SourceAnalysis || !reader.read(read.viewId) ||
        !reader.read(read.simulationId) || !readVector(reader, &read.itemIds) || !readVector(reader, &read.masks))
        return false;
    // Bytes left after two vectors can only be the third.
    read.hasSelectableIds = !reader.atEnd();
    if (read.hasSelectableIds && !readVector(reader, &read.selectableIds))
        return false;
    // Equal lengths let callers use one index for all vectors.
    if (!reader.atEnd() || read.masks.size() != read.itemIds.size() ||
        (read.hasSelectableIds && read.selectableIds.size() != read.itemIds.size()))
        return false;
    *data = read;
    return true;
}

bool CDragData::readAnalysis(const QMimeData* mime, QVector<qint64>* analysisItemIds)
{
    if (!mime || !mime->hasFormat(mimeType()))
        return false;
    CByteReader reader(mime->data(mimeType()));
    qint64 source = 0;
    QVector<qint64> ids;
    if (!reader.read(source) || source != SourceAnalysis || !readVector(reader, &ids) || !reader.atEnd())
        return false;
    *analysisItemIds = ids;
    return true;
}
