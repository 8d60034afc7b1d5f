#pragma once

#include <QByteArray>
#include <QDataStream>

#include <memory>
#include <type_traits>

class DVector3D;
class QBrush;
class QColor;
class QFont;
class QImage;
class QPainterPath;
class QPen;
class QPixmap;
class QPolygon;
class QPolygonF;
class QRegion;
class QStringList;
class QVariant;
template <class T> class QList;
template <class T> class QSet;
template <class T> class QVector;
template <class K, class V> class QHash;
template <class K, class V> class QMap;

// Reads persisted bytes through a data stream pinned to the Qt 5.15 format.
// Every read reports whether the stream is still sound, and counts read from
// the bytes are checked against the bytes that remain before anything is
// allocated or looped over. Numbers, byte arrays and texts that lie whole in
// the bytes are taken straight from them, as the stream reads them; everything
// else (and every read once one failed) goes through the stream, made on first use.
class CByteReader
{
public:
    explicit CByteReader(const QByteArray& bytes);
    ~CByteReader();
    CByteReader(const CByteReader&) = delete;
    CByteReader& operator=(const CByteReader&) = delete;

    // The stream, at the next byte to read. A read through the reader afterwards goes on
    // from where the stream stopped; hold no stream across such a read.
    QDataStream& stream();
    // Reads one field; false once the stream has failed.
    template <class T> bool read(T& value)
    {
        stream() >> value;
        return ok();
    }
    bool read(bool& value);
    bool read(qint8& value) { return readNumber(value); }
    bool read(quint8& value) { return readNumber(value); }
    bool read(qint16& value) { return readNumber(value); }
    bool read(quint16& value) { return readNumber(value); }
    bool read(qint32& value) { return readNumber(value); }
    bool read(quint32& value) { return readNumber(value); }
    bool read(qint64& value) { return readNumber(value); }
    bool read(quint64& value) { return readNumber(value); }
    bool read(double& value);
    // Its three coordinates, as the stream reads them.
    bool read(DVector3D& value);
    // Reads a byte array or a text; a length beyond the bytes left fails before anything is allocated.
    bool read(QByteArray& value);
    bool read(QString& value);
    // Painting values in the toolkit's stream form. The toolkit's own readers trust counts,
    // enumerations and embedded images, so each is walked and checked first
    // (CByteReader.Painting.cpp); damage fails the stream and leaves the value as it was.
    bool read(QColor& value);
    bool read(QFont& value);
    bool read(QBrush& value);
    bool read(QPen& value);
    bool read(QImage& value);
    // The toolkit reads these with counts it trusts: read the count with readCount and the entries
    // one by one.
    template <class T> bool read(QVector<T>&) = delete;
    template <class T> bool read(QList<T>&) = delete;
    template <class T> bool read(QSet<T>&) = delete;
    template <class K, class V> bool read(QMap<K, V>&) = delete;
    template <class K, class V> bool read(QHash<K, V>&) = delete;
    bool read(QStringList&) = delete;
    bool read(QVariant&) = delete;
    bool read(QPolygon&) = delete;
    bool read(QPolygonF&) = delete;
    bool read(QRegion&) = delete;
    bool read(QPainterPath&) = delete;
    bool read(QPixmap&) = delete;
    // Reads a 32-bit count; false when negative or when count * minBytesPerEntry
    // exceeds the bytes left.
    bool readCount(qint32& count, qint64 minBytesPerEntry);
    // Reads a 64-bit count with the same checks.
    bool readCount(qint64& count, qint64 minBytesPerEntry);
    // True while no read has failed.
    bool ok() const { return (m_pStream ? m_pStream->status() : m_eStatus) == QDataStream::Ok; }
    // Bytes not read yet.
    qint64 remaining() const;
    bool atEnd() const { return remaining() <= 0; }
    // Position of the next byte to read.
    qint64 position() const;
    // Moves back or forth to a position inside the bytes; false outside them.
    bool seek(qint64 position);
    // The next byte without reading it; false at the end.
    bool peek(quint8& value) const;

    // Largest point or pixel size a read font may have.
    static constexpr double MaxFontSize = 1000.0;
    // Most pixels a read image may have.
    static constexpr qint64 MaxImagePixels = 4096 * 4096;

private:
    // Fails the stream as damaged data; gives false.
    bool refuse();
    // Marks the stream failed (the first failure stays).
    void fail(QDataStream::Status status);
    // Whether a value of size bytes can be taken straight from the bytes; the position then
    // is the reader's own again.
    bool takesDirectly(qint64 size);
    // A big-endian number straight from the bytes, or through the stream.
    template <class U> bool readNumber(U& value)
    {
        if (!takesDirectly(qint64(sizeof(U)))) {
            stream() >> value;
            return ok();
        }
        const auto* at = reinterpret_cast<const unsigned char*>(m_Bytes.constData() + m_nPosition);
        typename std::make_unsigned<U>::type bits = 0;
        for (size_t i = 0; i < sizeof(U); ++i)
            bits = decltype(bits)((bits << 8) | at[i]);
        value = U(bits);
        m_nPosition += qint64(sizeof(U));
        return true;
    }
    // Walks a colour, a brush or an image without keeping it; false on damage. A brush tells
    // whether it holds a texture.
    bool skipColor();
    bool skipBrush(bool* texture);
    bool skipImage(qint64* start, qint64* end);

    // Whether the 32-bit length ahead (a null marker or a byte count) fits the bytes left; fails
    // the stream when it does not.
    bool lengthFits();

    QByteArray m_Bytes;
    // The next byte to read while the stream is not out; once it is, the stream's device holds it.
    qint64 m_nPosition = 0;
    bool m_bStreamOut = false;
    // The status while there is no stream.
    QDataStream::Status m_eStatus = QDataStream::Ok;
    std::unique_ptr<QDataStream> m_pStream;
};
