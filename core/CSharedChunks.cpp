#include "core/CSharedChunks.h"

#include <QHash>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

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

// One deflate stream for all the pieces of a state, reset for each: a piece compresses alone,
// always to the same bytes, so equal pieces stay equal once compressed.
class CDeflater
{
public:
    CDeflater() { m_bReady = deflateInit2(&m_Stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK; }
    ~CDeflater()
    {
        if (m_bReady)
            deflateEnd(&m_Stream);
    }
    CDeflater(const CDeflater&) = delete;
    CDeflater& operator=(const CDeflater&) = delete;

    // The piece compressed, or the piece itself (a view of it) when that is not smaller.
    QByteArray kept(const char* data, int length)
    {
        const QByteArray given = QByteArray::fromRawData(data, length);
        if (!m_bReady || length < 64 || deflateReset(&m_Stream) != Z_OK)
            return given;
        m_Buffer.resize(size_t(length));
        m_Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        m_Stream.avail_in = uInt(length);
        m_Stream.next_out = m_Buffer.data();
        // Output that does not fit in fewer bytes than the piece is not worth keeping.
        m_Stream.avail_out = uInt(length - 1);
        if (deflate(&m_Stream, Z_FINISH) != Z_STREAM_END)
            return given;
        return QByteArray::fromRawData(reinterpret_cast<const char*>(m_Buffer.data()), int(m_Stream.total_out));
    }

private:
    z_stream m_Stream{};
    bool m_bReady = false;
    std::vector<Bytef> m_Buffer;
};

// Inflates kept pieces into their place in the joined bytes.
class CInflater
{
public:
    CInflater() { m_bReady = inflateInit2(&m_Stream, -MAX_WBITS) == Z_OK; }
    ~CInflater()
    {
        if (m_bReady)
            inflateEnd(&m_Stream);
    }
    CInflater(const CInflater&) = delete;
    CInflater& operator=(const CInflater&) = delete;

    // Whether the kept piece gave exactly length bytes at target.
    bool inflateTo(const QByteArray& kept, char* target, int length)
    {
        if (!m_bReady || inflateReset(&m_Stream) != Z_OK)
            return false;
        m_Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(kept.constData()));
        m_Stream.avail_in = uInt(kept.size());
        m_Stream.next_out = reinterpret_cast<Bytef*>(target);
        m_Stream.avail_out = uInt(length);
        return inflate(&m_Stream, Z_FINISH) == Z_STREAM_END && m_Stream.total_out == uLong(length) &&
               m_Stream.avail_in == 0;
    }

private:
    z_stream m_Stream{};
    bool m_bReady = false;
};

// Pieces first..first+sizes.size() compressed: the size of each in bytes from its offset, or -1
// for a piece kept as given (compressing it does not make it smaller).
struct SCompressedStretch
{
    size_t first = 0;
    std::vector<char> bytes;
    std::vector<qint64> offsets;
    std::vector<int> sizes;
};

// Bytes from which the pieces are compressed in stretches on threads of their own.
constexpr qint64 g_nParallelBytes = qint64(4) << 20;
constexpr int g_nMaximumStretches = 8;

void compressStretch(const char* data, const std::vector<int>& lengths, qint64 at, SCompressedStretch& stretch,
                     size_t count)
{
    CDeflater deflater;
    for (size_t p = stretch.first; p < stretch.first + count; ++p) {
        const QByteArray kept = deflater.kept(data + at, lengths[p]);
        if (kept.constData() == data + at) {
            stretch.offsets.push_back(0);
            stretch.sizes.push_back(-1);
        } else {
            stretch.offsets.push_back(qint64(stretch.bytes.size()));
            stretch.sizes.push_back(kept.size());
            stretch.bytes.insert(stretch.bytes.end(), kept.constData(), kept.constData() + kept.size());
        }
        at += lengths[p];
    }
}

// Each piece compressed alone (so the same bytes whichever stretch it falls in), in order;
// many bytes in stretches at once.
std::vector<SCompressedStretch> compressPieces(const char* data, const std::vector<int>& lengths)
{
    qint64 total = 0;
    for (int length : lengths)
        total += length;
    const int threads = int(std::thread::hardware_concurrency() / 2);
    const int count = total < g_nParallelBytes
                          ? 1
                          : std::max(1, std::min({threads, g_nMaximumStretches, int(lengths.size())}));
    const auto stretchCount = static_cast<size_t>(count);
    std::vector<SCompressedStretch> stretches(stretchCount);
    std::vector<qint64> starts(stretchCount, 0);
    std::vector<size_t> counts(stretchCount, 0);
    size_t first = 0;
    qint64 at = 0;
    for (int s = 0; s < count; ++s) {
        const size_t pieces = (lengths.size() - first) / size_t(count - s);
        stretches[size_t(s)].first = first;
        starts[size_t(s)] = at;
        counts[size_t(s)] = pieces;
        for (size_t p = first; p < first + pieces; ++p)
            at += lengths[p];
        first += pieces;
    }
    std::vector<std::future<void>> running;
    for (int s = 1; s < count; ++s) {
        const auto run = [&, s] {
            compressStretch(data, lengths, starts[size_t(s)], stretches[size_t(s)], counts[size_t(s)]);
        };
        try {
            running.push_back(std::async(std::launch::async, run));
        } catch (const std::system_error&) {
            // No thread to be had: this one compresses it.
            run();
        }
    }
    compressStretch(data, lengths, starts[0], stretches[0], counts[0]);
    for (std::future<void>& stretch : running)
        stretch.get();
    return stretches;
}
} // namespace

CSharedChunks::CSharedChunks(const QByteArray& bytes, const QVector<const CSharedChunks*>& neighbours)
    : m_nSize(bytes.size())
{
    // A kept piece stands for the given bytes with its length: equal kept bytes of equal
    // length are equal given bytes, whether compressed or not.
    QMultiHash<uint, QPair<const QByteArray*, int>> known;
    for (const CSharedChunks* neighbour : neighbours)
        if (neighbour)
            for (int p = 0; p < neighbour->m_Pieces.size(); ++p)
                known.insert(qHash(neighbour->m_Pieces.at(p), uint(neighbour->m_Lengths.at(p))),
                             qMakePair(&neighbour->m_Pieces.at(p), neighbour->m_Lengths.at(p)));
    const char* data = bytes.constData();
    std::vector<int> lengths;
    for (qint64 at = 0; at < m_nSize;) {
        lengths.push_back(pieceLength(data + at, m_nSize - at));
        at += lengths.back();
    }
    const std::vector<SCompressedStretch> stretches = compressPieces(data, lengths);
    qint64 at = 0;
    for (const SCompressedStretch& stretch : stretches)
        for (size_t p = 0; p < stretch.sizes.size(); ++p) {
            const int length = lengths[stretch.first + p];
            const int size = stretch.sizes[p];
            // Raw data points into the bytes or the stretch only until an equal piece or a copy is taken.
            const QByteArray view = size < 0 ? QByteArray::fromRawData(data + at, length)
                                             : QByteArray::fromRawData(stretch.bytes.data() + stretch.offsets[p], size);
            const uint key = qHash(view, uint(length));
            const QByteArray* equal = nullptr;
            for (auto it = known.constFind(key); it != known.cend() && it.key() == key; ++it)
                if (it->second == length && *it->first == view) {
                    equal = it->first;
                    break;
                }
            m_Pieces.append(equal ? *equal : QByteArray(view.constData(), view.size()));
            m_Lengths.append(length);
            at += length;
        }
}

QByteArray CSharedChunks::join() const
{
    if (m_Pieces.size() == 1 && m_Pieces.first().size() == m_Lengths.first())
        return m_Pieces.first();
    QByteArray bytes(int(m_nSize), Qt::Uninitialized);
    char* const target = bytes.data();
    // Pieces first..last - 1 inflated into their place, starting at the byte at.
    const auto inflateStretch = [this, target](int first, int last, qint64 at) {
        CInflater inflater;
        for (int p = first; p < last; ++p) {
            const QByteArray& piece = m_Pieces.at(p);
            const int length = m_Lengths.at(p);
            if (piece.size() == length)
                std::copy(piece.constBegin(), piece.constEnd(), target + at);
            else if (!inflater.inflateTo(piece, target + at, length))
                return false;
            at += length;
        }
        return true;
    };
    // Each piece inflates alone: many bytes are inflated in stretches at once.
    const int threads = int(std::thread::hardware_concurrency() / 2);
    const int count = m_nSize < g_nParallelBytes
                          ? 1
                          : std::max(1, std::min({threads, g_nMaximumStretches, int(m_Pieces.size())}));
    std::vector<std::future<bool>> running;
    bool whole = true;
    int first = 0;
    qint64 at = 0;
    for (int s = 0; s < count; ++s) {
        const int last = first + (m_Pieces.size() - first) / (count - s);
        if (s + 1 == count) {
            whole = inflateStretch(first, last, at) && whole;
        } else {
            try {
                running.push_back(std::async(std::launch::async, inflateStretch, first, last, at));
            } catch (const std::system_error&) {
                // No thread to be had: this one inflates it.
                whole = inflateStretch(first, last, at) && whole;
            }
        }
        for (int p = first; p < last; ++p)
            at += m_Lengths.at(p);
        first = last;
    }
    for (std::future<bool>& stretch : running)
        whole = stretch.get() && whole;
    return whole ? bytes : QByteArray();
}

bool CSharedChunks::isSameAs(const QByteArray& bytes) const
{
    if (m_nSize != bytes.size())
        return false;
    const char* given = bytes.constData();
    return forEachPiece([given](qint64 at, const char* data, int length) {
        return std::memcmp(given + at, data, size_t(length)) == 0;
    });
}

bool CSharedChunks::forEachPiece(const std::function<bool(qint64 at, const char* data, int length)>& take) const
{
    CInflater inflater;
    std::vector<char> buffer;
    qint64 at = 0;
    for (int p = 0; p < m_Pieces.size(); ++p) {
        const QByteArray& piece = m_Pieces.at(p);
        const int length = m_Lengths.at(p);
        const char* data = piece.constData();
        if (piece.size() != length) {
            buffer.resize(size_t(length));
            if (!inflater.inflateTo(piece, buffer.data(), length))
                return false;
            data = buffer.data();
        }
        if (!take(at, data, length))
            return false;
        at += length;
    }
    return true;
}

qint64 CSharedChunks::keptBytes() const
{
    qint64 kept = 0;
    for (const QByteArray& piece : m_Pieces)
        kept += piece.size();
    return kept;
}

void CBackgroundChunks::take(const QByteArray& bytes, const QVector<const CBackgroundChunks*>& neighbours)
{
    std::vector<std::shared_future<CSharedChunks>> shared;
    for (const CBackgroundChunks* neighbour : neighbours)
        if (neighbour && neighbour->m_Chunks.valid())
            shared.push_back(neighbour->m_Chunks);
    // The thread holds the bytes and the neighbours only while it cuts: the task it leaves
    // behind keeps neither.
    auto cut = [held = bytes, shared]() mutable {
        QByteArray given;
        given.swap(held);
        const std::vector<std::shared_future<CSharedChunks>> others = std::move(shared);
        QVector<const CSharedChunks*> known;
        for (const std::shared_future<CSharedChunks>& other : others)
            known.append(&other.get());
        return CSharedChunks(given, known);
    };
    try {
        // A copy goes: the one here is still whole when no thread starts.
        m_Chunks = std::async(std::launch::async, cut).share();
    } catch (const std::system_error&) {
        // No thread to be had: the pieces are made here.
        std::promise<CSharedChunks> made;
        made.set_value(cut());
        m_Chunks = made.get_future().share();
    }
}

const CSharedChunks& CBackgroundChunks::chunks() const
{
    static const CSharedChunks none;
    return m_Chunks.valid() ? m_Chunks.get() : none;
}

QByteArray CBackgroundChunks::join() const
{
    return chunks().join();
}
