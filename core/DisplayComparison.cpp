#include "core/DisplayComparison.h"

#include "core/CByteWriter.h"
#include "core/CSharedChunks.h"

#include <QVector>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace
{
// The count a comparison writes in place of every drawable's own, while it has one.
thread_local bool g_bOverride = false;
thread_local qint64 g_nCount = 0;
// Whether the values found while drawing are written as that count too (only while comparing).
thread_local bool g_bDrawnValues = false;

// While a comparison writes the display once: the writer whose bytes the writing gives, and
// where the counts stand in them.
struct SNoting
{
    const CByteWriter* writer = nullptr;
    bool bound = false;
    QByteArray bytes;
    QVector<QPair<int, int>> runs;
    // The counts given out (each draw count, drawable id, value found while drawing, cover) and
    // those of them noted.
    qint64 given = 0;
    qint64 noted = 0;
};
thread_local SNoting* g_pNoting = nullptr;

void countGiven()
{
    if (g_pNoting)
        ++g_pNoting->given;
}

// The bytes write gives with the counts as 0, and the runs (start, length) of the counts it noted,
// in order; none unless the bytes are those of the writer that noted them. complete tells whether
// every count given out was noted then: the runs are all the bytes where counts stand.
QByteArray writeNotingZeros(const std::function<QByteArray()>& write, QVector<QPair<int, int>>* runs, bool* complete)
{
    SNoting noting;
    SNoting* outer = g_pNoting;
    g_pNoting = &noting;
    const QByteArray zeros = DisplayComparison::writeWithDrawCount(0, write);
    g_pNoting = outer;
    runs->clear();
    *complete = false;
    if (noting.bound && !noting.writer && zeros.constData() == noting.bytes.constData() &&
        zeros.size() == noting.bytes.size()) {
        *runs = noting.runs;
        std::sort(runs->begin(), runs->end());
        *complete = noting.given == noting.noted;
    }
    return zeros;
}

// Whether earlier equals zeros in every byte outside the runs.
bool isSameOutside(const CSharedChunks& earlier, const QByteArray& zeros, const QVector<QPair<int, int>>& runs)
{
    const char* zero = zeros.constData();
    int run = 0;
    return earlier.forEachPiece([&](qint64 at, const char* data, int length) {
        const qint64 end = at + length;
        qint64 position = at;
        while (position < end) {
            while (run < runs.size() && qint64(runs.at(run).first) + runs.at(run).second <= position)
                ++run;
            const qint64 stop = run < runs.size() ? qBound(position, qint64(runs.at(run).first), end) : end;
            if (std::memcmp(data + (position - at), zero + position, size_t(stop - position)) != 0)
                return false;
            position = stop;
            if (run < runs.size() && position >= runs.at(run).first)
                position = qMin(end, qint64(runs.at(run).first) + runs.at(run).second);
        }
        return true;
    });
}

// Whether every noted byte is one where the writings with the counts as 0 and as -1 differ, a
// count the two-writing comparison passes over too; all of those bytes when complete.
bool areCounts(const QByteArray& zeros, const QVector<QPair<int, int>>& runs, bool complete,
               const std::function<QByteArray()>& write)
{
    const QByteArray ones = DisplayComparison::writeWithDrawCount(-1, write);
    if (ones.size() != zeros.size())
        return false;
    QByteArray noted(zeros.size(), '\0');
    for (const auto& run : runs)
        for (int i = run.first; i < run.first + run.second; ++i) {
            if (i < 0 || i >= zeros.size() || zeros.at(i) == ones.at(i))
                return false;
            noted[i] = 1;
        }
    for (int i = 0; complete && i < zeros.size(); ++i)
        if (zeros.at(i) != ones.at(i) && !noted.at(i))
            return false;
    return true;
}
} // namespace

void DisplayComparison::noteCounts(const CByteWriter& writer, int from, qint64 counts)
{
    if (g_pNoting && g_pNoting->writer == &writer)
        noteCounts(writer, from, writer.bytes().size() - from, counts);
}

void DisplayComparison::noteCounts(const CByteWriter& writer, int at, int length, qint64 counts)
{
    if (!g_pNoting || g_pNoting->writer != &writer || length <= 0)
        return;
    g_pNoting->runs.append(qMakePair(at, length));
    g_pNoting->noted += counts;
}

bool DisplayComparison::notingCounts()
{
    return g_pNoting && g_pNoting->writer;
}

DisplayComparison::CNotedWriter::CNotedWriter(const CByteWriter& writer) : m_pWriter(nullptr)
{
    if (!g_pNoting || g_pNoting->bound)
        return;
    g_pNoting->bound = true;
    g_pNoting->writer = &writer;
    m_pWriter = &writer;
}

DisplayComparison::CNotedWriter::~CNotedWriter()
{
    if (!m_pWriter || !g_pNoting || g_pNoting->writer != m_pWriter)
        return;
    // Held, so that no other bytes take their place while the writing ends.
    g_pNoting->bytes = m_pWriter->bytes();
    g_pNoting->writer = nullptr;
}

QByteArray DisplayComparison::writeWithDrawCount(qint64 count, const std::function<QByteArray()>& write)
{
    const bool outer = g_bOverride;
    const qint64 outerCount = g_nCount;
    const bool outerDrawn = g_bDrawnValues;
    g_bOverride = true;
    g_nCount = count;
    g_bDrawnValues = true;
    const QByteArray bytes = write();
    g_bOverride = outer;
    g_nCount = outerCount;
    g_bDrawnValues = outerDrawn;
    return bytes;
}

bool DisplayComparison::isSameButDrawCounts(const QByteArray& earlier, const std::function<QByteArray()>& write)
{
    QByteArray zeros;
    QByteArray ones;
    return isSameButDrawCounts(earlier, write, &zeros, &ones);
}

bool DisplayComparison::isSameButDrawCounts(const QByteArray& earlier, const std::function<QByteArray()>& write,
                                            QByteArray* zeros, QByteArray* ones)
{
    *zeros = writeWithDrawCount(0, write);
    ones->clear();
    // Of another size the bytes differ whatever the second writing gives.
    if (earlier.size() != zeros->size())
        return false;
    *ones = writeWithDrawCount(-1, write);
    return isSameButDrawCounts(earlier, *zeros, *ones);
}

bool DisplayComparison::isSameButDrawCounts(const QByteArray& earlier, const QByteArray& zeros, const QByteArray& ones)
{
    if (earlier.size() != zeros.size() || ones.size() != zeros.size())
        return false;
    for (int i = 0; i < zeros.size(); ++i) {
        if (zeros.at(i) == ones.at(i) && earlier.at(i) != zeros.at(i))
            return false;
    }
    return true;
}

bool DisplayComparison::isSameButDrawCounts(const CSharedChunks& earlier, const QByteArray& zeros,
                                            const QByteArray& ones)
{
    if (earlier.size() != zeros.size() || ones.size() != zeros.size())
        return false;
    const char* zero = zeros.constData();
    const char* one = ones.constData();
    return earlier.forEachPiece([&](qint64 at, const char* data, int length) {
        for (int i = 0; i < length; ++i) {
            const qint64 position = at + i;
            if (zero[position] == one[position] && data[i] != zero[position])
                return false;
        }
        return true;
    });
}

bool DisplayComparison::isSameButDrawCounts(const CSharedChunks& earlier, const std::function<QByteArray()>& write)
{
    // The runs of positions where the writing with the counts as 0 differs from earlier, and
    // that writing's bytes there, one after the other.
    QVector<qint64> starts;
    QVector<int> lengths;
    QByteArray differing;
    {
        QVector<QPair<int, int>> noted;
        bool complete = false;
        const QByteArray zeros = writeNotingZeros(write, &noted, &complete);
        if (earlier.size() != zeros.size())
            return false;
        // Equal but where the writing noted its counts: the same display, written once; where it
        // noted every count it gave out, any other byte that differs is a change.
        if (isSameOutside(earlier, zeros, noted)) {
            Q_ASSERT(areCounts(zeros, noted, false, write));
            return true;
        }
        if (complete) {
            Q_ASSERT(areCounts(zeros, noted, true, write));
            return false;
        }
        // Runs that would take more than a part of the writing keep it whole instead.
        const qint64 most = zeros.size() / 4;
        bool tooMany = false;
        const char* zero = zeros.constData();
        const bool read = earlier.forEachPiece([&](qint64 at, const char* data, int length) {
            for (int i = 0; i < length; ++i) {
                // Equal stretches are passed over eight bytes at a time.
                while (i + 8 <= length && std::memcmp(data + i, zero + at + i, 8) == 0)
                    i += 8;
                if (i == length)
                    break;
                const qint64 position = at + i;
                if (data[i] == zero[position])
                    continue;
                if (!starts.isEmpty() && starts.last() + lengths.last() == position) {
                    ++lengths.last();
                } else {
                    starts.append(position);
                    lengths.append(1);
                }
                differing.append(zero[position]);
            }
            tooMany = qint64(starts.size()) * 12 + differing.size() > most;
            return !tooMany;
        });
        if (tooMany)
            return isSameButDrawCounts(earlier, zeros, writeWithDrawCount(-1, write));
        if (!read)
            return false;
    }
    const QByteArray ones = writeWithDrawCount(-1, write);
    if (ones.size() != earlier.size())
        return false;
    // Where earlier differs from the first writing, the second one differs from it too: a count.
    const char* one = ones.constData();
    const char* zero = differing.constData();
    for (int run = 0; run < starts.size(); ++run)
        for (int i = 0; i < lengths.at(run); ++i, ++zero)
            if (one[starts.at(run) + i] == *zero)
                return false;
    return true;
}

qint64 DisplayComparison::drawCount(qint64 own)
{
    if (!g_bOverride)
        return own;
    countGiven();
    return g_nCount;
}

qint64 DisplayComparison::drawableId(qint64 own)
{
    return drawCount(own);
}

double DisplayComparison::drawnValue(double own)
{
    if (!g_bDrawnValues)
        return own;
    countGiven();
    // The count's bits: the two writings differ in every byte, as the counts do.
    double value = 0;
    std::memcpy(&value, &g_nCount, sizeof value);
    return value;
}

DVector3D DisplayComparison::drawnPoint(const DVector3D& own)
{
    return DVector3D(drawnValue(own.x), drawnValue(own.y), drawnValue(own.z));
}

void DisplayComparison::coverLaidOut(QByteArray& bytes, int at, int numbers)
{
    if (!g_bOverride || at < 0 || numbers <= 0 || qint64(at) + 4 * qint64(numbers) > bytes.size())
        return;
    countGiven();
    // The count as the stream writes a 32-bit number: four bytes, big-endian.
    char count[4];
    qToBigEndian<qint32>(qint32(g_nCount), count);
    for (int i = 0; i < numbers; ++i) {
        const int position = at + 4 * i;
        if (std::memcmp(bytes.constData() + position, count, sizeof count) != 0)
            std::memcpy(bytes.data() + position, count, sizeof count);
    }
}

DisplayComparison::CWithoutDrawCounts::CWithoutDrawCounts() : m_bOuter(g_bOverride), m_nOuterCount(g_nCount)
{
    g_bOverride = true;
    g_nCount = 0;
}

DisplayComparison::CWithoutDrawCounts::~CWithoutDrawCounts()
{
    g_bOverride = m_bOuter;
    g_nCount = m_nOuterCount;
}
