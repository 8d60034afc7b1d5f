#include "core/CSharedChunks.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace
{
// A fixed random number per byte value for the rolling hash that finds where pieces end.
const std::array<quint64, 256>& gearTable()
{
    static const std::array<quint64, 256> table = [] {
        std::array<quint64, 256> values{};
        quint64 state = 0x9E3779B97F4A7C15ull;
        for (quint64& value : values) {
            // splitmix64
            quint64 z = (state += 0x9E3779B97F4A7C15ull);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            value = z ^ (z >> 31);
        }
        return values;
    }();
    return table;
}

// A piece ends after a byte where the top bits of the hash of the bytes before are zero: about
// every 8 KB past the minimum.
constexpr quint64 g_nCutMask = quint64(0x1FFF) << 51;

// The length of the piece that starts at data (size bytes left).
int pieceLength(const char* data, qint64 size)
{
    if (size <= CSharedChunks::MinimumPiece)
        return int(size);
    const std::array<quint64, 256>& gear = gearTable();
    const int end = int(std::min<qint64>(size, CSharedChunks::MaximumPiece));
    quint64 hash = 0;
    for (int i = 0; i < end; ++i) {
        hash = (hash << 1) + gear[static_cast<unsigned char>(data[i])];
        if (i + 1 >= CSharedChunks::MinimumPiece && (hash & g_nCutMask) == 0)
            return i + 1;
    }
    return end;
}
} // namespace

CSharedChunks::CSharedChunks(const QByteArray& bytes, const QVector<const CSharedChunks*>& neighbours)
    : m_nSize(bytes.size())
{
    QMultiHash<uint, const QByteArray*> known;
    for (const CSharedChunks* neighbour : neighbours)
        if (neighbour)
            for (const QByteArray& piece : neighbour->m_Pieces)
                known.insert(qHash(piece), &piece);
    const char* data = bytes.constData();
    qint64 at = 0;
    while (at < m_nSize) {
        const int length = pieceLength(data + at, m_nSize - at);
        // Raw data points into the bytes only until an equal piece or a copy is taken.
        const QByteArray view = QByteArray::fromRawData(data + at, length);
        const uint key = qHash(view);
        const QByteArray* equal = nullptr;
        for (auto it = known.constFind(key); it != known.cend() && it.key() == key; ++it)
            if (**it == view) {
                equal = *it;
                break;
            }
        m_Pieces.append(equal ? *equal : QByteArray(data + at, length));
        at += length;
    }
}

QByteArray CSharedChunks::join() const
{
    if (m_Pieces.size() == 1)
        return m_Pieces.first();
    QByteArray bytes;
    bytes.reserve(int(m_nSize));
    for (const QByteArray& piece : m_Pieces)
        bytes.append(piece);
    return bytes;
}
