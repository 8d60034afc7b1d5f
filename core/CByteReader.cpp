#include "core/CByteReader.h"

#include "core/CByteWriter.h"

#include <QtEndian>

CByteReader::CByteReader(const QByteArray& bytes) : m_Bytes(bytes), m_Stream(m_Bytes)
{
    CByteWriter::pin(m_Stream);
}

qint64 CByteReader::remaining() const
{
    const QIODevice* device = m_Stream.device();
    return device ? device->size() - device->pos() : 0;
}

bool CByteReader::read(QByteArray& value)
{
    if (!lengthFits())
        return false;
    m_Stream >> value;
    return ok();
}

bool CByteReader::read(QString& value)
{
    if (!lengthFits())
        return false;
    m_Stream >> value;
    return ok();
}

bool CByteReader::lengthFits()
{
    const qint64 at = position();
    if (!ok() || at + 4 > m_Bytes.size())
        return true; // the toolkit's own read fails the stream
    const quint32 length = qFromBigEndian<quint32>(m_Bytes.constData() + at);
    if (length == 0xFFFFFFFFu || qint64(length) <= m_Bytes.size() - at - 4)
        return true;
    m_Stream.setStatus(QDataStream::ReadPastEnd);
    return false;
}

qint64 CByteReader::position() const
{
    const QIODevice* device = m_Stream.device();
    return device ? device->pos() : 0;
}

bool CByteReader::seek(qint64 position)
{
    QIODevice* device = m_Stream.device();
    return device && position >= 0 && position <= m_Bytes.size() && device->seek(position);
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
    if (wide < 0 || (per > 0 && wide > remaining() / per))
        return false;
    count = wide;
    return true;
}
