#pragma once

// Byte arrays read as views of the bytes a reader reads, for what only compares or loads them
// while those bytes live.

#include "core/CByteReader.h"

#include <QByteArray>

// Reads a byte array as the reader does; as a view, it shares the given bytes (those the reader
// reads) instead of copying them, and lives no longer than they do.
inline bool readByteArray(CByteReader& reader, const QByteArray& bytes, bool view, QByteArray* value)
{
    if (!view)
        return reader.read(*value);
    quint32 length = 0;
    const qint64 at = reader.position();
    if (!reader.read(length))
        return false;
    if (length == 0xFFFFFFFFu) {
        *value = QByteArray();
        return true;
    }
    if (qint64(length) > reader.remaining() || !reader.seek(at + 4 + qint64(length))) {
        reader.seek(at);
        return reader.read(*value);
    }
    *value = length == 0 ? QByteArray(bytes.constData() + at + 4, 0)
                         : QByteArray::fromRawData(bytes.constData() + at + 4, int(length));
    return true;
}
