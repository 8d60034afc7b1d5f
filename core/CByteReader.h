#pragma once

#include <QByteArray>
#include <QDataStream>

// Reads persisted bytes through a data stream pinned to the Qt 5.15 format.
// Every read reports whether the stream is still sound, and counts read from
// the bytes are checked against the bytes that remain before anything is
// allocated or looped over.
class CByteReader
{
public:
    explicit CByteReader(const QByteArray& bytes);

    QDataStream& stream() { return m_Stream; }
    // Reads one field; false once the stream has failed.
    template <class T> bool read(T& value)
    {
        m_Stream >> value;
        return ok();
    }
    // Reads a byte array or a text; a length beyond the bytes left fails before anything is allocated.
    bool read(QByteArray& value);
    bool read(QString& value);
    // Reads a 32-bit count; false when negative or when count * minBytesPerEntry
    // exceeds the bytes left.
    bool readCount(qint32& count, qint64 minBytesPerEntry);
    // Reads a 64-bit count with the same checks.
    bool readCount(qint64& count, qint64 minBytesPerEntry);
    // True while no read has failed.
    bool ok() const { return m_Stream.status() == QDataStream::Ok; }
    // Bytes not read yet.
    qint64 remaining() const;
    bool atEnd() const { return remaining() <= 0; }
    // Position of the next byte to read.
    qint64 position() const;
    // Moves back or forth to a position inside the bytes; false outside them.
    bool seek(qint64 position);
    // The next byte without reading it; false at the end.
    bool peek(quint8& value) const;

private:
    // Whether the 32-bit length ahead (a null marker or a byte count) fits the bytes left; fails
    // the stream when it does not.
    bool lengthFits();

    QByteArray m_Bytes;
    QDataStream m_Stream;
};
