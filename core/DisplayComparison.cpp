#include "core/DisplayComparison.h"

#include "core/CSharedChunks.h"

#include <QVector>
#include <QtEndian>

#include <cstring>

namespace
{
// The count a comparison writes in place of every drawable's own, while it has one.
thread_local bool g_bOverride = false;
thread_local qint64 g_nCount = 0;
// Whether the values found while drawing are written as that count too (only while comparing).
thread_local bool g_bDrawnValues = false;

} // namespace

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
        const QByteArray zeros = writeWithDrawCount(0, write);
        if (earlier.size() != zeros.size())
            return false;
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
    return g_bOverride ? g_nCount : own;
}

qint64 DisplayComparison::drawableId(qint64 own)
{
    return drawCount(own);
}

double DisplayComparison::drawnValue(double own)
{
    if (!g_bDrawnValues)
        return own;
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
