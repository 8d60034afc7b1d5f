#pragma once

#include "core/Prefetch.h"

#include <QVector>

#include <vector>

class CLeafFaces;
class IGridBounds;

// Bounding-box hierarchy over the index space of a structured grid: each node
// covers an index range (bounds included) and holds the model-space box of
// its points. Answers which leaf ranges contain a point and which ranges of
// two grids overlap. Not thread-safe while being built.
class CGridNode
{
public:
    // Builds the tree over the range [first, last] of the grid.
    CGridNode(IGridBounds* grid, const qint64* first, const qint64* last);
    ~CGridNode();
    CGridNode(const CGridNode&) = delete;
    CGridNode& operator=(const CGridNode&) = delete;

    // Deletes the children; the node stays as a leaf with its range and box.
    void ClearData();
    // Whether the point lies in the node's box, borders included.
    bool isIntersect(const double* p) const;
    // Appends every leaf whose box contains the point.
    void searchIntersect(const double* p, QVector<CGridNode*>& leaves);
    // Appends the overlapping pairs of pair-search leaves (level-2 nodes count
    // as leaves): this tree's node to mine, the other tree's to others.
    void searchIntersect(CGridNode* other, QVector<CGridNode*>& mine, QVector<CGridNode*>& others);
    // Number of leaves of the subtree.
    qint64 getLeafCount() const;
    // The bounds of the leaves along a direction a tree spans from first to
    // last: first, then each leaf's last.
    static std::vector<qint64> leafBounds(qint64 first, qint64 last);
    // In a tree built as one block, asks for the nodes from this root down
    // to the leaf of the cell to be read ahead, found from the block's layout
    // without reading them, and gives that leaf; null for other trees.
    const CGridNode* fetchPathTo(const qint64* cell) const;
    // Visits the leaves whose box holds the point, depth first, low child
    // first, until visit(leaf) returns true; whether it did.
    template <typename Visit> bool visitLeavesHolding(const double* p, Visit&& visit) const;

    double m_BoxMin[3] = {0.0, 0.0, 0.0};
    double m_BoxMax[3] = {0.0, 0.0, 0.0};
    qint64 m_IJKMin[3] = {0, 0, 0};
    qint64 m_IJKMax[3] = {0, 0, 0};
    CGridNode* m_pLow = nullptr;
    CGridNode* m_pHigh = nullptr;
    // 2 when the node was split with a largest extent of at most 24, else 1.
    qint64 m_nLevel = 1;

private:
    struct SBlock;
    struct SBuild;

    CGridNode() = default;
    // The direction a node over [first, last] is split in, or -1 for a leaf.
    static int splitDirection(const qint64* first, const qint64* last);
    // The number of nodes of a tree over [first, last] (no index negative).
    static qint64 nodeCount(const qint64* first, const qint64* last);
    // Sets the range; gives the direction to split, or -1 for a leaf.
    int setRange(const qint64* first, const qint64* last);
    // A subtree built as one part of the work: its root's place, the places
    // of its other nodes from next on, its range and the face boxes it gave.
    struct STask
    {
        CGridNode* node;
        CGridNode* next;
        qint64 first[3];
        qint64 last[3];
        double faces[6][6];
    };

    // Builds the subtree of a node whose range is set, from the six face
    // boxes of its leaves (found in leaves), its descendants in the slots
    // from next on; gives the node's own face boxes.
    static void buildFromFaces(CGridNode* node, int split, CGridNode* next, SBuild& build, const CLeafFaces& leaves,
                               double (*faces)[6]);
    // Makes the two children of a node split in direction split in the slots
    // from next on; gives their split directions.
    static void makeChildren(CGridNode* node, int split, CGridNode* next, SBuild& build, int* splits);
    // Lists the subtrees of at most TaskNodes nodes of the tree over [first,
    // last] whose root goes to slot and its other nodes from next on, in
    // tree order, touching no node.
    static void planTasks(CGridNode* slot, CGridNode* next, const qint64* first, const qint64* last,
                          std::vector<STask>& tasks);
    // Makes the nodes above the built tasks, their faces and boxes from theirs.
    static void joinTasks(CGridNode* node, CGridNode* next, const qint64* first, const qint64* last, SBuild& build,
                          std::vector<STask>::iterator& task, double (*faces)[6]);
    // The ranges of the halves of [first, last] split in direction split.
    static void halves(const qint64* first, const qint64* last, int split, qint64* lowLast, qint64* highFirst);
    // The faces of a node from its children's, and its box from them.
    static void joinFaces(CGridNode* node, int split, double (*lowFaces)[6], double (*highFaces)[6],
                          double (*faces)[6]);
    static void setBox(CGridNode* node, double (*faces)[6]);

    // Whether the node lives in a block (its root does not).
    bool isInBlock() const;

    // The nodes below a tree built at once: owned by its root, known to
    // every node in it (so that a node is two cache lines).
    SBlock* m_pBlock = nullptr;
};

template <typename Visit> bool CGridNode::visitLeavesHolding(const double* p, Visit&& visit) const
{
    // In a tree built as one block a node's low child follows it, so a child
    // is fetched together with its own low child.
    const size_t ahead = m_pBlock ? 2 * sizeof(CGridNode) : sizeof(CGridNode);
    const CGridNode* pending[128];
    int top = 0;
    std::vector<const CGridNode*> deep;
    auto push = [&](const CGridNode* node) {
        if (top < 128)
            pending[top++] = node;
        else
            deep.push_back(node);
    };
    push(this);
    while (top > 0 || !deep.empty()) {
        const CGridNode* node;
        if (!deep.empty()) {
            node = deep.back();
            deep.pop_back();
        } else {
            node = pending[--top];
        }
        if (!(node->m_BoxMin[0] <= p[0] && p[0] <= node->m_BoxMax[0] && node->m_BoxMin[1] <= p[1] &&
              p[1] <= node->m_BoxMax[1] && node->m_BoxMin[2] <= p[2] && p[2] <= node->m_BoxMax[2]))
            continue;
        if (!node->m_pLow && !node->m_pHigh) {
            if (visit(node))
                return true;
            continue;
        }
        // Both children are looked at next: fetch them from memory together.
        if (node->m_pHigh) {
            prefetchBytes(node->m_pHigh, ahead);
            push(node->m_pHigh);
        }
        if (node->m_pLow) {
            prefetchBytes(node->m_pLow, ahead);
            push(node->m_pLow);
        }
    }
    return false;
}
