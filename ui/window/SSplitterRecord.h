#pragma once

#include <QByteArray>
#include <QList>
#include <QVector>

// One pane of a layout record: kind 0 a 3-D pane (its name id last), kind 2 an
// analysis pane (the id of the item it shows last); other kinds are skipped.
struct SSplitterLeaf
{
    qint64 kind = 0;
    qint64 paneId = 0;
    qint64 viewId = 0;
    qint64 nameOrItemId = 0;
};

// The byte form of a splitter tree, big-endian:
//   int64 orientation (1 horizontal, 2 vertical), int32 n, n x int32 sizes,
//   int64 child count c, then for c == 2 two byte arrays each holding a child's
//   record, else c leaves of four int64 (kind, view index, view id, name or item).
struct SSplitterRecord
{
    // Deepest nesting a record may have.
    static constexpr int MaxDepth = 32;

    qint64 orientation = 1;
    QList<int> sizes;
    qint64 childCount = 0;
    // The two child splitters when the child count is 2.
    QVector<SSplitterRecord> children;
    // The leaves otherwise.
    QVector<SSplitterLeaf> leaves;

    // Reads a whole record; false for damaged bytes: a failed read, an unknown
    // orientation, a count beyond the bytes left or nesting deeper than MaxDepth.
    bool read(const QByteArray& bytes);
    // The leaves of the tree, first child before second.
    QVector<SSplitterLeaf> getLeaves() const;
    // Whether the panes can be placed: view indices of 3-D and analysis leaves
    // from 1 and unique, at least one 3-D leaf when one is needed.
    bool hasSoundPanes(bool needsOglLeaf) const;
    // The largest view index of a 3-D or analysis leaf, 0 without one.
    qint64 getLargestPaneId() const;

private:
    bool read(const QByteArray& bytes, int depth);
    void collectLeaves(QVector<SSplitterLeaf>* leaves) const;
};
