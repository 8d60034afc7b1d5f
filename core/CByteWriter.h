#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QString>
#include <QVector>

#include <memory>

class DVector3D;
class IVector3D;
class QColor;
class QFont;

// Writes persisted bytes through a data stream pinned to the Qt 5.15 format
// (big-endian), so stored files stay byte-stable. Numbers, byte arrays and
// texts are appended straight to the bytes in the stream's own form, fonts
// and RGB colours met before as their kept bytes; every other value goes through the stream,
// made on first use.
class CByteWriter
{
public:
    CByteWriter();
    ~CByteWriter();
    CByteWriter(const CByteWriter&) = delete;
    CByteWriter& operator=(const CByteWriter&) = delete;

    // The stream to write fields to.
    QDataStream& stream()
    {
        syncStream();
        return *m_pStream;
    }
    template <class T> CByteWriter& operator<<(const T& value)
    {
        syncStream();
        *m_pStream << value;
        return *this;
    }
    CByteWriter& operator<<(bool value) { return appendNumber(quint8(value ? 1 : 0)); }
    CByteWriter& operator<<(qint8 value) { return appendNumber(quint8(value)); }
    CByteWriter& operator<<(quint8 value) { return appendNumber(value); }
    CByteWriter& operator<<(qint16 value) { return appendNumber(quint16(value)); }
    CByteWriter& operator<<(quint16 value) { return appendNumber(value); }
    CByteWriter& operator<<(qint32 value) { return appendNumber(quint32(value)); }
    CByteWriter& operator<<(quint32 value) { return appendNumber(value); }
    CByteWriter& operator<<(qint64 value) { return appendNumber(quint64(value)); }
    CByteWriter& operator<<(quint64 value) { return appendNumber(value); }
    CByteWriter& operator<<(double value);
    // As the stream writes them: a null array or text as the length 0xffffffff alone, any
    // other as its length (bytes) and its bytes (UTF-16, big-endian for a text).
    CByteWriter& operator<<(const QByteArray& value);
    // The length operator<< writes before the bytes of the array, which follow elsewhere (a part
    // saveToFile writes after the writer's bytes).
    CByteWriter& appendLengthOf(const QByteArray& value)
    {
        return appendNumber(value.isNull() ? quint32(0xffffffffu) : quint32(value.size()));
    }
    CByteWriter& operator<<(const QString& value);
    // A font that copies one written before takes that one's bytes.
    CByteWriter& operator<<(const QFont& value);
    // Its three coordinates.
    CByteWriter& operator<<(const DVector3D& value);
    CByteWriter& operator<<(const IVector3D& value);
    // An RGB colour equal to one written before takes that one's bytes.
    CByteWriter& operator<<(const QColor& value);
    // True while every write succeeded.
    bool ok() const { return !m_pStream || m_pStream->status() == QDataStream::Ok; }
    // Makes room for size bytes in all: writing up to that many allocates nothing more.
    void reserve(int size) { m_Bytes.reserve(size); }
    // Before the first write: the writing goes over these bytes, in their room, when nothing
    // else holds them (else they are let go and the writer makes room of its own).
    void writeOver(QByteArray bytes);
    // A byte array written in place, as operator<< writes a non-null one: beginArray makes room for its
    // length and gives what endArray takes once its bytes are written.
    int beginArray()
    {
        appendNumber(quint32(0));
        return m_Bytes.size();
    }
    void endArray(int start);
    // The bytes written so far.
    const QByteArray& bytes() const { return m_Bytes; }
    // The parts as a qint64 count followed by each as a byte array, written into room made at once.
    static QByteArray countedParts(const QVector<QByteArray>& parts);
    // Writes the bytes to a file whole or not at all (the old file then stays); false when
    // a write to the stream or any step of the file write failed, or when what the name holds is
    // no regular file (a directory, a named pipe), with the reason in why when asked.
    bool saveToFile(const QString& fileName, QString* why = nullptr) const;
    // The same with each of the parts written as it is after the writer's bytes, none of them
    // copied into one array with the others.
    bool saveToFile(const QString& fileName, QString* why, const QVector<QByteArray>& following) const;

    // Pins any stream to the program's persisted format.
    static void pin(QDataStream& stream);

private:
    // Big-endian, as the pinned stream writes numbers.
    template <class U> static void storeNumber(U value, char* out)
    {
        for (int i = int(sizeof(U)) - 1; i >= 0; --i) {
            out[i] = char(value & 0xff);
            value = U(value >> 8);
        }
    }
    template <class U> CByteWriter& appendNumber(U value)
    {
        char bytes[sizeof(U)];
        storeNumber(value, bytes);
        return appendRaw(bytes, int(sizeof(U)));
    }
    CByteWriter& appendRaw(const char* data, int size);
    // Makes the stream when there is none and puts its device at the end of what was
    // appended past it.
    void syncStream();

    QByteArray m_Bytes;
    std::unique_ptr<QDataStream> m_pStream;
};
