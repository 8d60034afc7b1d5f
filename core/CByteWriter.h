#pragma once

#include <QByteArray>
#include <QDataStream>

// Writes persisted bytes through a data stream pinned to the Qt 5.15 format
// (big-endian), so stored files stay byte-stable.
class CByteWriter
{
public:
    CByteWriter();

    // The stream to write fields to.
    QDataStream& stream() { return m_Stream; }
    template <class T> CByteWriter& operator<<(const T& value)
    {
        m_Stream << value;
        return *this;
    }
    // True while every write succeeded.
    bool ok() const { return m_Stream.status() == QDataStream::Ok; }
    // The bytes written so far.
    const QByteArray& bytes() const { return m_Bytes; }
    // Writes the bytes to a file whole or not at all (the old file then stays); false when
    // a write to the stream or any step of the file write failed.
    bool saveToFile(const QString& fileName) const;

    // Pins any stream to the program's persisted format.
    static void pin(QDataStream& stream);

private:
    QByteArray m_Bytes;
    QDataStream m_Stream;
};
