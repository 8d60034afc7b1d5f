/*
 * Reads values from a byte array in two ways that share one position: directly from the bytes, or
 * through a QDataStream made on first need. m_bStreamOut says which side holds the position;
 * stream() hands it to the stream and takesDirectly() takes it back. A value that cannot be taken
 * directly is left to the stream, which also reports bytes that run out. The first error sticks,
 * in m_eStatus until a stream exists and in the stream afterwards.
 */
#include "core/CByteReader.h"

#include "core/CByteWriter.h"
#include "core/DVector3D.h"

#include <QtEndian>

#include <cstring>

CByteReader::CByteReader(const QByteArray& bytes) : m_Bytes(bytes)
{
}

CByteReader::~CByteReader() = default;

// Ask for the stream anew after a direct read: a kept reference would still stand at the old
// position.
QDataStream& CByteReader::stream()
{
    if (!m_pStream) {
        m_pStream = std::make_unique<QDataStream>(m_Bytes);
        CByteWriter::pin(*m_pStream);
        if (m_eStatus != QDataStream::Ok)
            m_pStream->setStatus(m_eStatus);
        m_bStreamOut = false;
    }
    if (!m_bStreamOut) {
        m_pStream->device()->seek(m_nPosition);
        m_bStreamOut = true;
    }
    return *m_pStream;
}

void CByteReader::fail(QDataStream::Status status)
{
    if (m_pStream)
        m_pStream->setStatus(status);
    else if (m_eStatus == QDataStream::Ok)
        m_eStatus = status;
}

// True means m_nPosition is current and at least size bytes follow it. On a failed reader the
// result is false and m_nPosition may be stale.
bool CByteReader::takesDirectly(qint64 size)
{
    if (!ok())
        return false;
    if (m_bStreamOut) {
        m_nPosition = m_pStream->device()->pos();
        m_bStreamOut = false;
    }
    return size <= m_Bytes.size() - m_nPosition;
}

bool CByteReader::read(bool& value)
{
    quint8 byte = 0;
    if (!takesDirectly(1)) {
        stream() >> value;
        return ok();
    }
    readNumber(byte);
    value = byte != 0;
    return true;
}

bool CByteReader::read(double& value)
{
    // A stream set to single precision reads four bytes.
    if (m_pStream && m_pStream->floatingPointPrecision() != QDataStream::DoublePrecision) {
        stream() >> value;
        return ok();
    }
    quint64 bits = 0;
    if (!takesDirectly(8)) {
        stream() >> value;
        return ok();
    }
    readNumber(bits);
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool CByteReader::read(DVector3D& value)
{
    DVector3D read;
    // All three reads run even after a failure and value is assigned regardless, so it counts only
    // when the result is true.
    this->read(read.x);
    this->read(read.y);
    this->read(read.z);
    value = read;
    return ok();
}

qint64 CByteReader::remaining() const
{
    return m_Bytes.size() - position();
}

bool CByteReader::read(QByteArray& value)
{
    if (!lengthFits())
        return false;
    // Only the prefix is asked for; lengthFits() has already checked the data behind it, which
    // also keeps the int cast in range.
    if (!takesDirectly(4)) {
        stream() >> value;
        return ok();
    }
    const quint32 length = qFromBigEndian<quint32>(m_Bytes.constData() + m_nPosition);
    if (length == 0xFFFFFFFFu) {
        value = QByteArray();
    } else {
        // An empty array read is empty, not null, as the stream reads it.
        value = QByteArray(m_Bytes.constData() + m_nPosition + 4, int(length));
    }
    m_nPosition += 4 + (length == 0xFFFFFFFFu ? 0 : qint64(length));
    return true;
}

bool CByteReader::read(QString& value)
{
    if (!lengthFits())
        return false;
    if (!takesDirectly(4)) {
        stream() >> value;
        return ok();
    }
    const quint32 length = qFromBigEndian<quint32>(m_Bytes.constData() + m_nPosition);
    // An odd length is damage the stream reports itself.
    if (length != 0xFFFFFFFFu && (length & 1u) != 0) {
        stream() >> value;
        return ok();
    }
    if (length == 0xFFFFFFFFu) {
        value = QString();
        m_nPosition += 4;
        return true;
    }
    if (length == 0) {
        value = QString(QLatin1String(""));
        m_nPosition += 4;
        return true;
    }
    const int count = int(length / 2);
    QString text(count, Qt::Uninitialized);
    ushort* out = reinterpret_cast<ushort*>(text.data());
    const auto* in = reinterpret_cast<const uchar*>(m_Bytes.constData() + m_nPosition + 4);
    // Units are joined from big-endian bytes whatever the machine's order: 0x00 0x41 gives 0x0041.
    for (int i = 0; i < count; ++i)
        out[i] = ushort((ushort(in[2 * i]) << 8) | in[2 * i + 1]);
    value = text;
    m_nPosition += 4 + qint64(length);
    return true;
}

bool CByteReader::lengthFits()
{
    const qint64 at = position();
    if (!ok() || at + 4 > m_Bytes.size())
        return true; // the toolkit's own read fails the stream
    const quint32 length = qFromBigEndian<quint32>(m_Bytes.constData() + at);
    if (length == 0xFFFFFFFFu || qint64(length) <= m_Bytes.size() - at - 4)
        return true;
    // A prefix of 100 with 20 bytes behind it fails here, before anything of that size is
    // allocated.
    fail(QDataStream::ReadPastEnd);
    return false;
}

qint64 CByteReader::position() const
{
    return m_bStreamOut ? m_pStream->device()->pos() : m_nPosition;
}

bool CByteReader::seek(qint64 position)
{
    // The end itself is a legal position. A refused seek moves nothing and sets no error; a
    // successful one clears none.
    if (position < 0 || position > m_Bytes.size())
        return false;
    if (m_bStreamOut)
        return m_pStream->device()->seek(position);
    m_nPosition = position;
    return true;
}

bool CByteReader::peek(quint8& value) const
{
    const qint64 at = position();
    if (at < 0 || at >= m_Bytes.size())
        return false;
    value = quint8(m_Bytes.at(int(at)));
    return true;
}

bool CByteReader::readCount(qint32& count, qint64 minBytesPerEntry)
{
    qint64 wide = 0;
    qint32 narrow = 0;
    if (!read(narrow))
        return false;
    wide = narrow;
    // Widening keeps the product out of 32 bits. Ten entries of 4 bytes with 39 left are refused;
    // that leaves count untouched and sets no error, so callers must check the result.
    if (wide < 0 || wide * qMax<qint64>(minBytesPerEntry, 0) > remaining())
        return false;
    count = narrow;
    return true;
}

bool CByteReader::readCount(qint64& count, qint64 minBytesPerEntry)
{
    qint64 wide = 0;
    if (!read(wide))
        return false;
    const qint64 per = qMax<qint64>(minBytesPerEntry, 0);
    // Dividing avoids the overflow a 64-bit count could cause in a product: 39 / 4 allows 9
    // entries.
    if (wide < 0 || (per > 0 && wide > remaining() / per))
        return false;
    count = wide;
    return true;
}
