#include "core/CGridNode.h"

#include "core/IGridBounds.h"
#include "core/LargeMemory.h"

#include <QSemaphore>
#include <QThreadPool>

#include <atomic>
#include <cfloat>
#include <map>
#include <new>
#include <tuple>
#include <vector>

namespace
{
// Ranges whose largest extent is at most this are not split.
const qint64 LeafExtent = 4;
// Split nodes up to this extent end the pair search.
const qint64 PairLeafExtent = 24;
// Subtrees of at least this many nodes are built on the thread pool.
const qint64 ParallelNodes = 1024;

// The direction a range of these extents is split in, or -1 for a leaf.
int splitDirection(const qint64* extent)
{
    int axis = 0;
    for (int a = 1; a < 3; ++a) {
        if (extent[a] > extent[axis])
            axis = a;
    }
    return extent[axis] <= LeafExtent ? -1 : axis;
}

// The number of nodes of the tree over a range of these extents (the shape
// depends on the extents alone), counted once per distinct extents.
qint64 nodeCount(qint64 ei, qint64 ej, qint64 ek, std::map<std::tuple<qint64, qint64, qint64>, qint64>& known)
{
    const qint64 extent[3] = {ei, ej, ek};
    const int axis = splitDirection(extent);
    if (axis < 0)
        return 1;
    const auto key = std::make_tuple(ei, ej, ek);
    const auto found = known.find(key);
    if (found != known.end())
        return found->second;
    // [lo, mid] and [mid, hi] with mid = (lo + hi) div 2: the low extent is e div 2 for lo >= 0.
    qint64 low[3] = {ei, ej, ek};
    qint64 high[3] = {ei, ej, ek};
    low[axis] = extent[axis] / 2;
    high[axis] = extent[axis] - low[axis];
    const qint64 count = 1 + nodeCount(low[0], low[1], low[2], known) + nodeCount(high[0], high[1], high[2], known);
    known.emplace(key, count);
    return count;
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
    IGridBounds* grid = nullptr;
    SBlock* block = nullptr;
    // Filled for every subtree before the build starts; only read while it runs.
    std::map<std::tuple<qint64, qint64, qint64>, qint64> counts;
    std::atomic<bool> failed{false};
};

CGridNode::CGridNode(IGridBounds* grid, const qint64* first, const qint64* last)
{
    const int split = setRange(first, last);
    if (grid && grid->hasFaceBoxes()) {
        // The whole tree in one block, its boxes from the faces of the leaves
        // upward, every point read once per leaf it borders.
        SBuild build;
        build.grid = grid;
        const qint64 count = nodeCount(last[0] - first[0], last[1] - first[1], last[2] - first[2], build.counts);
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
            double faces[6][6];
            buildFromFaces(this, split, children > 0 ? m_pBlock->nodes : nullptr, build, faces);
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
    const qint64 mid = (m_IJKMin[split] + m_IJKMax[split]) / 2;
    qint64 lowLast[3] = {m_IJKMax[0], m_IJKMax[1], m_IJKMax[2]};
    qint64 highFirst[3] = {m_IJKMin[0], m_IJKMin[1], m_IJKMin[2]};
    lowLast[split] = mid;
    highFirst[split] = mid;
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
    const int split = splitDirection(extent);
    m_nLevel = split >= 0 && extent[split] <= PairLeafExtent ? 2 : 1;
    return split;
}

void CGridNode::buildFromFaces(CGridNode* node, int split, CGridNode* next, SBuild& build, double (*faces)[6])
{
    emptyFaces(faces);
    if (split < 0) {
        if (!build.grid->calculateFaceBoxes(node->m_IJKMin, node->m_IJKMax, faces))
            build.failed = true;
    } else {
        const qint64 mid = (node->m_IJKMin[split] + node->m_IJKMax[split]) / 2;
        qint64 lowLast[3] = {node->m_IJKMax[0], node->m_IJKMax[1], node->m_IJKMax[2]};
        qint64 highFirst[3] = {node->m_IJKMin[0], node->m_IJKMin[1], node->m_IJKMin[2]};
        lowLast[split] = mid;
        highFirst[split] = mid;
        CGridNode* low = new (next) CGridNode;
        low->m_pBlock = build.block;
        const int lowSplit = low->setRange(node->m_IJKMin, lowLast);
        const qint64 lowCount = nodeCount(lowLast[0] - node->m_IJKMin[0], lowLast[1] - node->m_IJKMin[1],
                                          lowLast[2] - node->m_IJKMin[2], build.counts);
        CGridNode* high = new (next + lowCount) CGridNode;
        high->m_pBlock = build.block;
        const int highSplit = high->setRange(highFirst, node->m_IJKMax);
        node->m_pLow = low;
        node->m_pHigh = high;
        double lowFaces[6][6];
        double highFaces[6][6];
        if (lowCount >= ParallelNodes) {
            // The low subtree on the pool while this thread builds the high one.
            QSemaphore done;
            QRunnable* task = QRunnable::create([&] {
                buildFromFaces(low, lowSplit, low + 1, build, lowFaces);
                done.release();
            });
            task->setAutoDelete(false);
            QThreadPool* pool = QThreadPool::globalInstance();
            pool->start(task);
            buildFromFaces(high, highSplit, high + 1, build, highFaces);
            if (pool->tryTake(task))
                task->run();
            done.acquire();
            delete task;
        } else {
            buildFromFaces(low, lowSplit, low + 1, build, lowFaces);
            buildFromFaces(high, highSplit, high + 1, build, highFaces);
        }
        // A face across the split is the low half's and the high half's; the
        // faces at the ends of the split direction are one half's.
        for (int f = 0; f < 6; ++f) {
            if (f / 2 == split) {
                widen(faces[f], f % 2 == 0 ? lowFaces[f] : highFaces[f]);
            } else {
                widen(faces[f], lowFaces[f]);
                widen(faces[f], highFaces[f]);
            }
        }
    }
    double box[6] = {DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (int f = 0; f < 6; ++f)
        widen(box, faces[f]);
    for (int a = 0; a < 3; ++a) {
        node->m_BoxMin[a] = box[a];
        node->m_BoxMax[a] = box[3 + a];
    }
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
    if (!isIntersect(p))
        return;
    if (!m_pLow && !m_pHigh) {
        leaves.append(this);
        return;
    }
    if (m_pLow)
        m_pLow->searchIntersect(p, leaves);
    if (m_pHigh)
        m_pHigh->searchIntersect(p, leaves);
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
