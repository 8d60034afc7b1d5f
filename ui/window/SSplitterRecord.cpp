/*
 * Decodes nested splitter layouts from bytes and answers questions about their panes. Each child
 * record sits in its own byte array, so read calls itself with a fresh reader for each level. The
 * pane queries work on the flat list that collectLeaves gathers from the whole tree. A failed read
 * can leave the fields partly filled, so use them only after true.
 */
#include "ui/window/SSplitterRecord.h"

#include "core/CByteReader.h"

#include <QSet>

#include <algorithm>

namespace
{
// The smallest child entry: an empty nested byte array.
constexpr qint64 MinChildBytes = 4;
// Four 64-bit numbers of eight bytes each: 4 x 8 = 32.
constexpr qint64 LeafBytes = 32;
} // namespace

bool SSplitterRecord::read(const QByteArray& bytes)
{
    return read(bytes, 0);
}

bool SSplitterRecord::read(const QByteArray& bytes, int depth)
{
    // The outermost record has depth 0, so 33 levels pass and a child at depth 33 fails the whole
    // read.
    if (depth > MaxDepth)
        return false;
    CByteReader reader(bytes);
    qint32 sizeCount = 0;
    if (!reader.read(orientation) || (orientation != 1 && orientation != 2) || !reader.readCount(sizeCount, 4))
        return false;
    sizes.clear();
    for (qint32 i = 0; i < sizeCount; ++i)
    {
        qint32 size = 0;
        if (!reader.read(size))
            return false;
        sizes.append(size);
    }
    if (!reader.readCount(childCount, MinChildBytes))
        return false;
    children.clear();
    leaves.clear();
    // Exactly two means nested records, so two leaves directly under one record cannot be
    // expressed.
    if (childCount == 2)
    {
        children.resize(2);
        for (SSplitterRecord& child : children)
        {
            QByteArray nested;
            if (!reader.read(nested) || !child.read(nested, depth + 1))
                return false;
        }
        return true;
    }
    // Dividing avoids the overflow that multiplying a huge count could cause: 100 bytes left allow
    // 3 leaves.
    if (childCount > reader.remaining() / LeafBytes)
        return false;
    leaves.reserve(int(childCount));
    for (qint64 i = 0; i < childCount; ++i)
    {
        SSplitterLeaf leaf;
        if (!reader.read(leaf.kind) || !reader.read(leaf.paneId) || !reader.read(leaf.viewId) ||
            !reader.read(leaf.nameOrItemId))
            return false;
        leaves.append(leaf);
    }
    return true;
}

QVector<SSplitterLeaf> SSplitterRecord::getLeaves() const
{
    QVector<SSplitterLeaf> result;
    collectLeaves(&result);
    return result;
}

void SSplitterRecord::collectLeaves(QVector<SSplitterLeaf>* result) const
{
    for (const SSplitterRecord& child : children)
        child.collectLeaves(result);
    *result += leaves;
}

bool SSplitterRecord::hasSoundPanes(bool needsOglLeaf) const
{
    QSet<qint64> paneIds;
    bool hasOglLeaf = false;
    for (const SSplitterLeaf& leaf : getLeaves())
    {
        if (leaf.kind != 0 && leaf.kind != 2)
            continue;
        // Skipped kinds do not reach this check, so their ids may repeat or be zero.
        if (leaf.paneId < 1 || paneIds.contains(leaf.paneId))
            return false;
        paneIds.insert(leaf.paneId);
        hasOglLeaf = hasOglLeaf || leaf.kind == 0;
    }
    return hasOglLeaf || !needsOglLeaf;
}

qint64 SSplitterRecord::getLargestPaneId() const
{
    qint64 largest = 0;
    for (const SSplitterLeaf& leaf : getLeaves())
    {
        if (leaf.kind == 0 || leaf.kind == 2)
            largest = std::max(largest, leaf.paneId);
    }
    return largest;
}
