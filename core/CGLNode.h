#pragma once

#include "core/CGLItem.h"
#include "core/CGLItemSource.h"

#include <QVector>

#include <atomic>
#include <cfloat>
#include <memory>
#include <new>
#include <utility>
#include <vector>

class DMatrix4x4;

// Memory for the items and nodes of one picking tree, taken in blocks that
// double from a kilobyte to a megabyte: a tree of a few nodes or items takes
// one small block, a large one a few large blocks. Rewinding makes the blocks
// free again for the next items of the tree (keeping no more of them than the
// items before used), so rebuilding or clearing a tree does not go to the
// heap per item or node.
class CGLItemStore
{
public:
    // Room for size bytes aligned to align (at most the alignment of max_align_t).
    void* allocate(size_t size, size_t align);
    // Every block free again; blocks the last items did not reach are given back.
    void rewind();

private:
    static constexpr size_t FirstBlockSize = size_t(1) << 10;
    static constexpr size_t BlockSize = size_t(1) << 20;
    struct SBlock
    {
        std::unique_ptr<unsigned char[]> bytes;
        size_t size = 0;
    };
    std::vector<SBlock> m_Blocks;
    size_t m_nBlock = 0; // the block items are taken from
    size_t m_nUsed = 0;  // bytes used in it
};

// Node of the picking tree of a drawable: items are routed by an axis-aligned
// split plane to the children below, across and above it; cursor queries
// test only the items of boxes the cursor touches. A node owns its children
// and its items. Not thread-safe.
//
// A node whose subtree holds at most m_nLeafItems items keeps them itself,
// without children: a small surface's tree is one node. When one more item
// comes, the node routes its items to its children (in their order) and
// keeps none; at the deepest level, or with no axis left to split, a node
// keeps every item that reaches it.
//
// Items come as objects (addItem) or as the numbers of a source (addItems);
// a node keeps its numbered items before its objects, and a query makes the
// object of a numbered item when it hands it out (once: the same item gives
// the same object until the tree is cleared).
//
// Every query takes a kind mask (items whose kind has no bit outside it; a
// negative mask accepts every kind) and an include-flagged switch. Results
// come in the order: the node's own items, then below, across, above.
//
// Collecting queries write into a buffer the caller keeps between queries:
// `used` valid entries of `items`, which holds `size` entries. A hit goes to
// position used while used < size, else it is appended (size grows); a caller
// that starts with used = 0 reuses the buffer without reallocating.
class CGLNode
{
public:
    // Deepest level at which items are split further.
    static constexpr qint64 MaximumDepth = 10;
    // The items a node keeps before it splits, unless its root was given another number.
    static constexpr qint64 LeafItems = 64;

    explicit CGLNode(qint64 depth);
    ~CGLNode();
    CGLNode(const CGLNode&) = delete;
    CGLNode& operator=(const CGLNode&) = delete;

    // Deletes the children and the items; the box and the split plane stay.
    void clearData();
    // Gives the node its box and chooses its split plane from it.
    void setLimits(const double* boxMin, const double* boxMax);
    // Chooses the split axis (largest extent among the allowed axes) and the split value (box middle).
    void chooseSplitPlane();
    // Inserts the item into the subtree and takes ownership of it.
    void addItem(CGLItem* item);
    // Inserts every item of the source, as addItem would one after the other,
    // keeping their numbers only; the work is shared with the pool's threads.
    // On a node that already holds items the objects are made and inserted.
    // When stop (if given) turns true the insertion ends early and the node
    // is left to be cleared; returns whether every item was inserted.
    bool addItems(std::shared_ptr<const CGLItemSource> source, const std::atomic<bool>* stop = nullptr);
    // Makes an item in this node's item store, which clearData keeps for the
    // next items, and inserts it; for items made in bulk.
    template <typename T, typename... Args> T* makeItem(Args&&... args)
    {
        if (!m_pStore)
            m_pStore = std::make_unique<CGLItemStore>();
        T* item = new (m_pStore->allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
        item->m_bStored = true;
        addItem(item);
        return item;
    }

    // Collects the items under the circle (view-coordinate centre, radius) into the buffer.
    void Intersect(const DMatrix4x4& m, const double* centre, double radius, QVector<CGLItem*>& items, qint64& used,
                   qint64& size, qint64 kindMask, bool includeFlagged) const;
    // The first item under the circle, or null.
    CGLItem* Intersect(const DMatrix4x4& m, const double* centre, double radius, qint64 kindMask,
                       bool includeFlagged) const;
    // Whether any item lies under the circle.
    bool IsIntersect(const DMatrix4x4& m, const double* centre, double radius, qint64 kindMask,
                     bool includeFlagged) const;

    // Collects the items meeting the rectangle lo-hi (view coordinates) into the buffer.
    void Intersect(const DMatrix4x4& m, const double* lo, const double* hi, QVector<CGLItem*>& items, qint64& used,
                   qint64& size, qint64 kindMask, bool includeFlagged) const;
    // The first item meeting the rectangle, or null.
    CGLItem* Intersect(const DMatrix4x4& m, const double* lo, const double* hi, qint64 kindMask,
                       bool includeFlagged) const;
    // Whether any item meets the rectangle.
    bool IsIntersect(const DMatrix4x4& m, const double* lo, const double* hi, qint64 kindMask,
                     bool includeFlagged) const;

    // The item meeting the rectangle lo-hi nearest the eye along the view ray through centre
    // (CIntersect::RayDepth; larger mapped z is nearer), depths within tolerance counting as
    // equal: then the one nearest the ray, then the first in query order. Null when none; else
    // its depth and distance from the ray. Subtrees that cannot hold a nearer item are skipped.
    CGLItem* Nearest(const DMatrix4x4& m, const double* lo, const double* hi, const double* centre, double tolerance,
                     qint64 kindMask, bool includeFlagged, double& depth, double& distance) const;
    // Whether a candidate at (depth, distance) beats the best so far by the rule of Nearest.
    static bool isNearer(double depth, double distance, double bestDepth, double bestDistance, double tolerance)
    {
        return depth > bestDepth + tolerance || (depth >= bestDepth - tolerance && distance < bestDistance);
    }

    // Collects every item of the subtree that passes the filters into the buffer.
    void appendAllItems(QVector<CGLItem*>& items, qint64& used, qint64& size, qint64 kindMask,
                        bool includeFlagged) const;
    // The first item of the subtree that passes the filters, or null.
    CGLItem* getFirstItem(qint64 kindMask, bool includeFlagged) const;

    qint64 m_nDepth = 0;
    // The items the node keeps before it splits (0: it splits at the first); set on the root
    // before items come, its children take it.
    qint32 m_nLeafItems = LeafItems;
    // 1 where the node may split along x, y, z.
    qint8 m_nSplitAllowed[3] = {1, 1, 1};
    qint8 m_nSplitAxis = 0;
    // True while every item inserted through this node is flagged.
    bool m_bAllFlagged = true;
    // Whether m_pNumbered is held by this node: the node addItems was called on.
    bool m_bOwnsNumbered = false;
    // OR of the kinds of the items inserted through this node.
    qint64 m_nKindMask = 0;
    double m_BoxMin[3] = {0.0, 0.0, 0.0};
    double m_BoxMax[3] = {0.0, 0.0, 0.0};
    // The box of the corners of the items inserted through this node (empty, minimum above
    // maximum, while there are none): tighter than the node's box, for Nearest.
    double m_ItemMin[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
    double m_ItemMax[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    CGLNode* m_pBelow = nullptr;
    CGLNode* m_pStraddle = nullptr;
    CGLNode* m_pAbove = nullptr;
    double m_SplitValue = 0.0;
    QVector<CGLItem*> m_Items;
    // The numbers of the source's items stored at this node, in insertion order (they come before m_Items).
    std::vector<quint32> m_ItemNumbers;

    // The source of a tree's numbered items and the objects made of them; shared by its nodes.
    struct SNumberedItems;
    SNumberedItems* m_pNumbered = nullptr;

private:
    // The child on a side of the split plane (negative below, 0 across, positive above), made when missing.
    CGLNode* child(double side);
    // Whether the node keeps every item that reaches it: at the deepest level or without an axis to split.
    bool isTerminal() const;
    bool hasChildren() const { return m_pBelow || m_pStraddle || m_pAbove; }
    // Inserts an object, or a numbered item of the tree's source, into the subtree of this node.
    void insertObject(CGLItem* item);
    void insertNumbered(quint32 n);
    // Gives the node's own items to its children, in their order, before it takes one more.
    void splitItems();
    // Ends a child made by child().
    static void destroyChild(CGLNode* child);
    std::unique_ptr<CGLItemStore> m_pStore;
    // Where the nodes below the root are made: the root's store, shared by its descendants.
    CGLItemStore* m_pNodes = nullptr;
};
