#include "core/CSharedChunks.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>
#include <unordered_map>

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

quint64 pieceHash(const char* data, int length)
{
    return std::hash<std::string_view>()(std::string_view(data, size_t(length)));
}
} // namespace

CSharedChunks::CSharedChunks(const QByteArray& bytes, const QVector<const CSharedChunks*>& neighbours)
    : m_nSize(bytes.size())
{
    std::unordered_multimap<quint64, const QByteArray*> known;
    for (const CSharedChunks* neighbour : neighbours)
        if (neighbour)
            for (int i = 0; i < neighbour->m_Pieces.size(); ++i)
                known.emplace(neighbour->m_Hashes.at(i), &neighbour->m_Pieces.at(i));
    const char* data = bytes.constData();
    qint64 at = 0;
    while (at < m_nSize) {
        const int length = pieceLength(data + at, m_nSize - at);
        const quint64 key = pieceHash(data + at, length);
        const QByteArray* equal = nullptr;
        const auto range = known.equal_range(key);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second->size() == length && std::equal(data + at, data + at + length, it->second->constData())) {
                equal = it->second;
                break;
            }
        m_Pieces.append(equal ? *equal : QByteArray(data + at, length));
        m_Hashes.append(key);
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
