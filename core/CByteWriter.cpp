/*
 * Builds persisted bytes in one growing array by two roads that must agree byte for byte: plain
 * values are appended directly, everything else goes through a data stream opened on the same
 * array. Before a streamed write syncStream moves the stream's device to the end of the array, as
 * direct appends do not move it. Fonts and colours ask a cache first and hand it what the stream
 * wrote on a miss. Once the stream has failed, appends are dropped too and saveToFile refuses, so
 * a failed writer replaces no file.
 */
#include "core/CByteWriter.h"
#include "core/ColorStreamCache.h"
#include "core/DVector3D.h"
#include "core/FontStreamCache.h"
#include "core/IVector3D.h"
#include "core/SaveFile.h"

#include <QColor>
#include <QFont>
#include <QIODevice>
#include <QSaveFile>

#include <cstring>


CByteWriter::CByteWriter() = default;

CByteWriter::~CByteWriter() = default;

void CByteWriter::writeOver(QByteArray bytes)
{
    Q_ASSERT(m_Bytes.isEmpty() && !m_pStream);
    // The argument is a handle of its own, so it counts as unshared only when the caller moved its
    // array in; a caller that still holds it makes this return with nothing taken over.
    if (!bytes.isDetached() || bytes.capacity() == 0 || !m_Bytes.isEmpty() || m_pStream)
        return;
    // Room reserved is kept when the size goes to 0.
    bytes.reserve(bytes.capacity());
    bytes.resize(0);
    m_Bytes = std::move(bytes);
}

void CByteWriter::pin(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_5_15);
    stream.setByteOrder(QDataStream::BigEndian);
}

void CByteWriter::syncStream()
{
    if (!m_pStream) {
        m_pStream = std::make_unique<QDataStream>(&m_Bytes, QIODevice::WriteOnly);
        pin(*m_pStream);
    }
    // A device just made stands at 0, and one made earlier stays where its last write ended, so
    // without this seek the stream would write over bytes appended directly since.
    QIODevice* device = m_pStream->device();
    if (device->pos() != m_Bytes.size())
        device->seek(m_Bytes.size());
}

CByteWriter& CByteWriter::appendRaw(const char* data, int size)
{
    // A failed stream writes nothing more, appended or streamed.
    if (!ok())
        return *this;
    m_Bytes.append(data, size);
    return *this;
}

void CByteWriter::endArray(int start)
{
    if (!ok() || start < int(sizeof(quint32)) || start > m_Bytes.size())
        return;
    // The length goes into the four bytes that beginArray left before start: with start 14 and 20
    // bytes written in all, 6 is stored at 10 to 13.
    storeNumber(quint32(m_Bytes.size() - start), m_Bytes.data() + start - int(sizeof(quint32)));
}

CByteWriter& CByteWriter::operator<<(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return appendNumber(bits);
}

CByteWriter& CByteWriter::operator<<(const QByteArray& value)
{
    if (value.isNull())
        return appendLengthOf(value);
    // Lengths beyond what the stream form holds go through the stream, which fails them.
    if (quint64(value.size()) >= quint64(0xffffffffu)) {
        syncStream();
        *m_pStream << value;
        return *this;
    }
    appendLengthOf(value);
    return appendRaw(value.constData(), value.size());
}

CByteWriter& CByteWriter::operator<<(const QString& value)
{
    if (value.isNull())
        return appendNumber(quint32(0xffffffffu));
    const int count = value.size();
    if (quint64(count) * 2 >= quint64(0xffffffffu) || !ok()) {
        syncStream();
        *m_pStream << value;
        return *this;
    }
    // The length and the characters in one step.
    const int start = m_Bytes.size();
    m_Bytes.resize(start + 4 + count * 2);
    char* out = m_Bytes.data() + start;
    // The length counts bytes, not characters: "Ab" becomes 00 00 00 04 00 41 00 62.
    storeNumber(quint32(count * 2), out);
    out += 4;
    const ushort* in = value.utf16();
    for (int i = 0; i < count; ++i) {
        out[2 * i] = char(in[i] >> 8);
        out[2 * i + 1] = char(in[i] & 0xff);
    }
    return *this;
}

CByteWriter& CByteWriter::operator<<(const QFont& value)
{
    QByteArray kept;
    if (ok() && FontStreamCache::bytesOf(FontStreamCache::Written, value, &kept))
        return appendRaw(kept.constData(), kept.size());
    syncStream();
    const int start = m_Bytes.size();
    *m_pStream << value;
    if (ok())
        FontStreamCache::keep(FontStreamCache::Written, value, m_Bytes.mid(start));
    return *this;
}

CByteWriter& CByteWriter::operator<<(const DVector3D& value)
{
    return *this << value.x << value.y << value.z;
}

CByteWriter& CByteWriter::operator<<(const IVector3D& value)
{
    return *this << value.i << value.j << value.k;
}

CByteWriter& CByteWriter::operator<<(const QColor& value)
{
    char kept[ColorStreamCache::ColorBytes];
    if (ok() && ColorStreamCache::bytesOf(value, kept))
        return appendRaw(kept, ColorStreamCache::ColorBytes);
    syncStream();
    const int start = m_Bytes.size();
    *m_pStream << value;
    // Only an encoding of exactly ColorBytes is kept, since a hit appends that many bytes without
    // looking.
    if (ok() && m_Bytes.size() - start == ColorStreamCache::ColorBytes)
        ColorStreamCache::keep(ColorStreamCache::Written, value, m_Bytes.constData() + start);
    return *this;
}

bool CByteWriter::saveToFile(const QString& fileName, QString* why) const
{
    return saveToFile(fileName, why, {});
}

bool CByteWriter::saveToFile(const QString& fileName, QString* why, const QVector<QByteArray>& following) const
{
    if (!ok()) {
        if (why)
            *why = QStringLiteral("the data could not be put into bytes");
        return false;
    }
    // What is no file is refused before a temporary file is made beside it.
    const QString notRegular = RegularFile::writeProblem(fileName);
    if (!notRegular.isEmpty()) {
        if (why)
            *why = notRegular;
        return false;
    }
    QSaveFile file(fileName);
    bool written = file.open(QIODevice::WriteOnly) && file.write(m_Bytes) == m_Bytes.size();
    for (int i = 0; written && i < following.size(); ++i)
        written = file.write(following.at(i)) == following.at(i).size();
    if (!written) {
        if (why)
            *why = file.errorString();
        // Drops the temporary file, so the target keeps what it held.
        file.cancelWriting();
        return false;
    }
    return commitSaveFile(file, why);
}

QByteArray CByteWriter::countedParts(const QVector<QByteArray>& parts)
{
    // Eight bytes for the count, then four and its own size for each part: parts of 3 and 5 bytes
    // need 8 + 7 + 9 = 24.
    int size = int(sizeof(qint64));
    for (const QByteArray& part : parts)
        size += int(sizeof(quint32)) + part.size();
    CByteWriter writer;
    writer.reserve(size);
    writer << qint64(parts.size());
    for (const QByteArray& part : parts)
        writer << part;
    return writer.bytes();
}
