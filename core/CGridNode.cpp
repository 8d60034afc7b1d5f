#include "core/CGridNode.h"

#include "core/CLeafFaces.h"
#include "core/IGridBounds.h"
#include "core/LargeMemory.h"
#include "core/PoolParts.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <new>
#include <vector>

namespace
{
// Ranges whose largest extent is at most this are not split.
const qint64 LeafExtent = 4;
// Split nodes up to this extent end the pair search.
const qint64 PairLeafExtent = 24;
// Subtrees of at most this many nodes are built as one part of the work.
const qint64 TaskNodes = 8192;

// The direction a range of these extents is split in, or -1 for a leaf.
int splitAxis(const qint64* extent)
{
    int axis = 0;
    for (int a = 1; a < 3; ++a) {
        if (extent[a] > extent[axis])
            axis = a;
    }
    return extent[axis] <= LeafExtent ? -1 : axis;
}

void emptyFaces(double (*faces)[6])
{
    for (int f = 0; f < 6; ++f) {
        for (int a = 0; a < 3; ++a) {
            faces[f][a] = DBL_MAX;
            faces[f][3 + a] = -DBL_MAX;
        }
    }
}

// Widens box a by box b, as a visit of b's points after a's would.
void widen(double* a, const double* b)
{
    for (int c = 0; c < 3; ++c) {
        if (b[c] < a[c])
            a[c] = b[c];
        if (b[3 + c] > a[3 + c])
            a[3 + c] = b[3 + c];
    }
}
} // namespace

// The nodes of a tree built at once, in tree order (each node before its
// low subtree, then its high subtree).
struct CGridNode::SBlock
{
    CGridNode* nodes = nullptr;
    qint64 count = 0;
    ~SBlock()
    {
        releaseLarge(nodes, size_t(count) * sizeof(CGridNode));
    }
};

// What the builders of one tree share.
struct CGridNode::SBuild
{
    SHeldCoordinates held;
    SBlock* block = nullptr;
    CGridNode* root = nullptr;
    std::atomic<bool> failed{false};
};

namespace
{
// The leaves along a direction of extent e. A direction is halved until at
// most LeafExtent long wherever it is split, into parts e div 2 and e - e div 2
// long (which one is low depends on the sign of the bounds), so a tree has the
// product of its directions' leaves, and twice that less one nodes.
qint64 leavesAlong(qint64 extent)
{
    static const std::vector<qint64> table = [] {
        std::vector<qint64> leaves(4097);
        for (size_t e = 0; e < leaves.size(); ++e)
            leaves[e] = qint64(e) <= LeafExtent ? 1 : leaves[e / 2] + leaves[e - e / 2];
        return leaves;
    }();
    if (extent < qint64(table.size()))
        return table[size_t(std::max<qint64>(extent, 0))];
    return leavesAlong(extent / 2) + leavesAlong(extent - extent / 2);
}
} // namespace

std::vector<qint64> CGridNode::leafBounds(qint64 first, qint64 last)
{
    return CLeafFaces::segmentBounds(first, last, LeafExtent);
}

const CGridNode* CGridNode::fetchPathTo(const qint64* cell) const
{
    // Only the root of a block tree whose children are still there.
    if (!m_pBlock || isInBlock() || !m_pLow || !m_pHigh)
        return nullptr;
    qint64 first[3], last[3];
    std::copy(m_IJKMin, m_IJKMin + 3, first);
    std::copy(m_IJKMax, m_IJKMax + 3, last);
    const CGridNode* node = this;
    // The places the build gave the nodes: the root's children start the
    // block; below, a low child follows its parent, a high one its low subtree.
    for (int split = splitDirection(first, last); split >= 0; split = splitDirection(first, last)) {
        qint64 lowLast[3], highFirst[3];
        halves(first, last, split, lowLast, highFirst);
        const CGridNode* low = node == this ? m_pLow : node + 1;
        if (cell[split] < lowLast[split]) {
            node = low;
            std::copy(lowLast, lowLast + 3, last);
        } else {
            node = node == this ? m_pHigh : low + nodeCount(first, lowLast);
            std::copy(highFirst, highFirst + 3, first);
        }
        prefetchBytes(node, sizeof(CGridNode));
    }
    return node;
}

qint64 CGridNode::nodeCount(const qint64* first, const qint64* last)
{
    return 2 * leavesAlong(last[0] - first[0]) * leavesAlong(last[1] - first[1]) * leavesAlong(last[2] - first[2]) -
           1;
}

int CGridNode::splitDirection(const qint64* first, const qint64* last)
{
    const qint64 extent[3] = {last[0] - first[0], last[1] - first[1], last[2] - first[2]};
    return splitAxis(extent);
}

CGridNode::CGridNode(IGridBounds* grid, const qint64* first, const qint64* last)
{
    const int split = setRange(first, last);
    SHeldCoordinates held;
    if (grid && grid->heldCoordinates(held)) {
        // The whole tree in one block, its boxes from the faces of the leaves
        // upward.
        SBuild build;
        build.held = held;
        const qint64 count = nodeCount(first, last);
        const qint64 children = count - 1;
        // Every node of the block is made in place by the builder of its subtree.
        void* memory = children > 0 ? allocateLargeUntouched(size_t(children) * sizeof(CGridNode)) : nullptr;
        if (children == 0 || memory) {
            if (children > 0) {
                m_pBlock = new SBlock;
                m_pBlock->nodes = static_cast<CGridNode*>(memory);
                m_pBlock->count = children;
                build.block = m_pBlock;
            }
            // The top of the tree is made here; the subtrees below it are
            // built on the pool, then their faces joined upward.
            std::vector<STask> tasks;
            build.root = this;
            CGridNode* next = children > 0 ? m_pBlock->nodes : nullptr;
            planTasks(this, next, first, last, tasks);
            runParts(qint64(tasks.size()), [&](qint64 t) {
                // Parts are taken alternately from the two halves of the
                // block: measured faster than taking them in block order.
                const qint64 half = (qint64(tasks.size()) + 1) / 2;
                t = t % 2 ? half + t / 2 : t / 2;
                STask& task = tasks[size_t(t)];
                CGridNode* node = task.node;
                if (node != this) {
                    new (node) CGridNode;
                    node->m_pBlock = build.block;
                }
                const int taskSplit = node->setRange(task.first, task.last);
                // The faces of the subtree's leaves from one pass over its points.
                const CLeafFaces leaves(build.held, task.first, task.last, LeafExtent);
                if (leaves.isEmpty()) {
                    build.failed = true;
                    emptyFaces(task.faces);
                    return;
                }
                buildFromFaces(node, taskSplit, task.next, build, leaves, task.faces);
            });
            auto task = tasks.begin();
            double faces[6][6];
            joinTasks(this, next, first, last, build, task, faces);
            if (!build.failed)
                return;
            ClearData();
            delete m_pBlock;
            m_pBlock = nullptr;
        }
        setRange(first, last);
    }
    if (grid)
        grid->CalculateMinMax(m_IJKMin, m_IJKMax, m_BoxMin, m_BoxMax, 0.0);
    if (split < 0)
        return;
    qint64 lowLast[3], highFirst[3];
    halves(m_IJKMin, m_IJKMax, split, lowLast, highFirst);
    m_pLow = new CGridNode(grid, m_IJKMin, lowLast);
    m_pHigh = new CGridNode(grid, highFirst, m_IJKMax);
}

int CGridNode::setRange(const qint64* first, const qint64* last)
{
    qint64 extent[3];
    for (int a = 0; a < 3; ++a) {
        m_IJKMin[a] = first[a];
        m_IJKMax[a] = last[a];
        m_BoxMin[a] = DBL_MAX;
        m_BoxMax[a] = -DBL_MAX;
        extent[a] = last[a] - first[a];
    }
    const int split = splitAxis(extent);
    m_nLevel = split >= 0 && extent[split] <= PairLeafExtent ? 2 : 1;
    return split;
}

void CGridNode::makeChildren(CGridNode* node, int split, CGridNode* next, SBuild& build, int* splits)
{
    qint64 lowLast[3], highFirst[3];
    halves(node->m_IJKMin, node->m_IJKMax, split, lowLast, highFirst);
    CGridNode* low = new (next) CGridNode;
    low->m_pBlock = build.block;
    splits[0] = low->setRange(node->m_IJKMin, lowLast);
    CGridNode* high = new (next + nodeCount(node->m_IJKMin, lowLast)) CGridNode;
    high->m_pBlock = build.block;
    splits[1] = high->setRange(highFirst, node->m_IJKMax);
    node->m_pLow = low;
    node->m_pHigh = high;
}

void CGridNode::joinFaces(CGridNode* node, int split, double (*lowFaces)[6], double (*highFaces)[6],
                          double (*faces)[6])
{
    // A face across the split is the low half's and the high half's; the
    // faces at the ends of the split direction are one half's.
    emptyFaces(faces);
    for (int f = 0; f < 6; ++f) {
        if (f / 2 == split) {
            widen(faces[f], f % 2 == 0 ? lowFaces[f] : highFaces[f]);
        } else {
            widen(faces[f], lowFaces[f]);
            widen(faces[f], highFaces[f]);
        }
    }
    setBox(node, faces);
}

void CGridNode::setBox(CGridNode* node, double (*faces)[6])
{
    double box[6] = {DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (int f = 0; f < 6; ++f)
        widen(box, faces[f]);
    for (int a = 0; a < 3; ++a) {
        node->m_BoxMin[a] = box[a];
        node->m_BoxMax[a] = box[3 + a];
    }
}

void CGridNode::buildFromFaces(CGridNode* node, int split, CGridNode* next, SBuild& build, const CLeafFaces& leaves,
                               double (*faces)[6])
{
    if (split < 0) {
        if (!leaves.leafFaces(node->m_IJKMin, node->m_IJKMax, faces)) {
            build.failed = true;
            emptyFaces(faces);
        }
        setBox(node, faces);
        return;
    }
    int splits[2];
    makeChildren(node, split, next, build, splits);
    double lowFaces[6][6];
    double highFaces[6][6];
    buildFromFaces(node->m_pLow, splits[0], node->m_pLow + 1, build, leaves, lowFaces);
    buildFromFaces(node->m_pHigh, splits[1], node->m_pHigh + 1, build, leaves, highFaces);
    joinFaces(node, split, lowFaces, highFaces, faces);
}

void CGridNode::planTasks(CGridNode* slot, CGridNode* next, const qint64* first, const qint64* last,
                          std::vector<STask>& tasks)
{
    const int split = splitDirection(first, last);
    if (split < 0 || nodeCount(first, last) <= TaskNodes) {
        tasks.push_back(STask{slot, next, {first[0], first[1], first[2]}, {last[0], last[1], last[2]}, {}});
        return;
    }
    qint64 lowLast[3], highFirst[3];
    halves(first, last, split, lowLast, highFirst);
    CGridNode* low = next;
    CGridNode* high = next + nodeCount(first, lowLast);
    planTasks(low, low + 1, first, lowLast, tasks);
    planTasks(high, high + 1, highFirst, last, tasks);
}

void CGridNode::joinTasks(CGridNode* node, CGridNode* next, const qint64* first, const qint64* last, SBuild& build,
                          std::vector<STask>::iterator& task, double (*faces)[6])
{
    if (task->node == node) {
        std::copy(&task->faces[0][0], &task->faces[0][0] + 36, &faces[0][0]);
        ++task;
        return;
    }
    // Nodes above the tasks are made last, in pages the tasks have taken.
    if (node != build.root) {
        new (node) CGridNode;
        node->m_pBlock = build.block;
    }
    const int split = node->setRange(first, last);
    qint64 lowLast[3], highFirst[3];
    halves(first, last, split, lowLast, highFirst);
    CGridNode* low = next;
    CGridNode* high = next + nodeCount(first, lowLast);
    double lowFaces[6][6];
    double highFaces[6][6];
    joinTasks(low, low + 1, first, lowLast, build, task, lowFaces);
    joinTasks(high, high + 1, highFirst, last, build, task, highFaces);
    node->m_pLow = low;
    node->m_pHigh = high;
    joinFaces(node, split, lowFaces, highFaces, faces);
}

void CGridNode::halves(const qint64* first, const qint64* last, int split, qint64* lowLast, qint64* highFirst)
{
    for (int a = 0; a < 3; ++a) {
        lowLast[a] = last[a];
        highFirst[a] = first[a];
    }
    const qint64 mid = (first[split] + last[split]) / 2;
    lowLast[split] = mid;
    highFirst[split] = mid;
}

CGridNode::~CGridNode()
{
    ClearData();
    if (m_pBlock && !isInBlock())
        delete m_pBlock;
}

bool CGridNode::isInBlock() const
{
    return m_pBlock && this >= m_pBlock->nodes && this < m_pBlock->nodes + m_pBlock->count;
}

void CGridNode::ClearData()
{
    // The children of a node of a built block live in the block: they are
    // ended here and freed with the block.
    if (m_pBlock) {
        if (m_pLow)
            m_pLow->~CGridNode();
        if (m_pHigh)
            m_pHigh->~CGridNode();
    } else {
        delete m_pLow;
        delete m_pHigh;
    }
    m_pLow = nullptr;
    m_pHigh = nullptr;
}
bool CGridNode::isIntersect(const double* p) const
{
    for (int a = 0; a < 3; ++a) {
        if (!(m_BoxMin[a] <= p[a] && p[a] <= m_BoxMax[a]))
            return false;
    }
    return true;
}

void CGridNode::searchIntersect(const double* p, QVector<CGridNode*>& leaves)
{
    // The leaves of this tree, reached from this node: not changed here.
    visitLeavesHolding(p, [&](const CGridNode* leaf) {
        leaves.append(const_cast<CGridNode*>(leaf));
        return false;
    });
}

void CGridNode::searchIntersect(CGridNode* other, QVector<CGridNode*>& mine, QVector<CGridNode*>& others)
{
    if (!other)
        return;
    for (int a = 0; a < 3; ++a) {
        if (!(other->m_BoxMin[a] <= m_BoxMax[a] && m_BoxMin[a] <= other->m_BoxMax[a]))
            return;
        // Boxes that only touch do not overlap, unless this box is flat there.
        if (m_BoxMax[a] - m_BoxMin[a] != 0.0 &&
            (m_BoxMax[a] == other->m_BoxMin[a] || m_BoxMin[a] == other->m_BoxMax[a]))
            return;
    }
    const bool split = m_pLow && m_pHigh;
    const bool otherSplit = other->m_pLow && other->m_pHigh;
    if (split && m_nLevel != 2) {
        m_pLow->searchIntersect(other, mine, others);
        m_pHigh->searchIntersect(other, mine, others);
    } else if (otherSplit && other->m_nLevel != 2) {
        searchIntersect(other->m_pLow, mine, others);
        searchIntersect(other->m_pHigh, mine, others);
    } else {
        mine.append(this);
        others.append(other);
    }
}

qint64 CGridNode::getLeafCount() const
{
    if (!m_pLow && !m_pHigh)
        return 1;
    return (m_pLow ? m_pLow->getLeafCount() : 0) + (m_pHigh ? m_pHigh->getLeafCount() : 0);
}
