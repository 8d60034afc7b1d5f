#include "core/DisplayComparison.h"

#include <QHash>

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
    return isSameButDrawCounts(earlier, writeWithDrawCount(0, write), writeWithDrawCount(-1, write));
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

QVector<bool> DisplayComparison::pairWithEarlier(const QVector<QByteArray>& zeros, const QVector<QByteArray>& ones,
                                                 const QVector<QByteArray>& earlier)
{
    // Objects whose two writings differ in the same bytes form one group; within a group, an
    // earlier object and a written one match when they are equal with those bytes set to 0.
    const auto masked = [](QByteArray bytes, const QByteArray& differ) {
        char* data = bytes.data();
        for (int k = 0; k < differ.size(); ++k)
            if (differ.at(k))
                data[k] = 0;
        return bytes;
    };
    struct SGroup
    {
        QByteArray differ;
        // The earlier objects of the group's size by their masked bytes, in order, and how many of
        // each list's first entries were found taken.
        QHash<QByteArray, QVector<int>> earlier;
        QHash<QByteArray, int> skipped;
        bool filled = false;
    };
    QHash<QByteArray, int> groupOf;
    QVector<SGroup> groups;
    QVector<bool> taken(earlier.size(), false);
    QVector<bool> paired(zeros.size(), false);
    for (int i = 0; i < zeros.size(); ++i) {
        const QByteArray& zero = zeros.at(i);
        const QByteArray one = ones.value(i);
        if (one.size() != zero.size())
            continue;
        QByteArray differ(zero.size(), 0);
        for (int k = 0; k < zero.size(); ++k)
            differ[k] = zero.at(k) != one.at(k) ? 1 : 0;
        auto found = groupOf.constFind(differ);
        if (found == groupOf.constEnd()) {
            found = groupOf.insert(differ, groups.size());
            groups.append(SGroup{differ, {}, {}, false});
        }
        SGroup& group = groups[*found];
        if (!group.filled) {
            for (int j = 0; j < earlier.size(); ++j)
                if (earlier.at(j).size() == zero.size())
                    group.earlier[masked(earlier.at(j), group.differ)].append(j);
            group.filled = true;
        }
        const QByteArray key = masked(zero, group.differ);
        const auto candidates = group.earlier.constFind(key);
        if (candidates == group.earlier.constEnd())
            continue;
        int& skip = group.skipped[key];
        while (skip < candidates->size() && taken.at(candidates->at(skip)))
            ++skip;
        if (skip < candidates->size()) {
            taken[candidates->at(skip)] = true;
            paired[i] = true;
        }
    }
    return paired;
}

qint64 DisplayComparison::drawCount(qint64 own)
{
    return g_bOverride ? g_nCount : own;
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
