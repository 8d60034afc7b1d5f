#include "core/CGLNode.h"

#include "core/CGLItem.h"
#include "core/CIntersect.h"

#include <cstddef>
#include <new>

namespace
{
bool itemPasses(const CGLItem* item, qint64 kindMask, bool includeFlagged)
{
    return (kindMask < 0 || (qint64(item->m_nKind) & ~kindMask) == 0) && (includeFlagged || !item->m_bFlag);
}

bool subtreeSkipped(const CGLNode* node, qint64 kindMask, bool includeFlagged)
{
    return (!includeFlagged && node->m_bAllFlagged) || (kindMask >= 0 && (kindMask & node->m_nKindMask) == 0);
}

void appendToBuffer(CGLItem* item, QVector<CGLItem*>& items, qint64& used, qint64& size)
{
    if (used < size && used < items.size()) {
        items[used] = item;
    } else {
        items.append(item);
        size = items.size();
    }
    ++used;
}

// A circular cursor under a view matrix.
struct SCircle
{
    qint64 box(const CGLNode* node) const
    {
        return CIntersect::CircleCube(m, centre, radius, node->m_BoxMin, node->m_BoxMax);
    }
    bool hit(const CGLItem* item) const { return item->isInCircle(m, centre, radius2); }

    const DMatrix4x4& m;
    const double* centre;
    double radius;
    double radius2;
};

// A rectangular cursor under a view matrix.
struct SRect
{
    qint64 box(const CGLNode* node) const { return CIntersect::RectCube(m, lo, hi, node->m_BoxMin, node->m_BoxMax); }
    bool hit(const CGLItem* item) const { return item->isInRect(m, lo, hi); }

    const DMatrix4x4& m;
    const double* lo;
    const double* hi;
};

template <typename Cursor>
void collect(const CGLNode* node, const Cursor& cursor, QVector<CGLItem*>& items, qint64& used, qint64& size,
             qint64 kindMask, bool includeFlagged)
{
    if (!node || subtreeSkipped(node, kindMask, includeFlagged))
        return;
    const qint64 contact = cursor.box(node);
    if (contact == 0)
        return;
    if (contact == 2) {
        node->appendAllItems(items, used, size, kindMask, includeFlagged);
        return;
    }
    for (CGLItem* item : node->m_Items) {
        if (itemPasses(item, kindMask, includeFlagged) && cursor.hit(item))
            appendToBuffer(item, items, used, size);
    }
    collect(node->m_pBelow, cursor, items, used, size, kindMask, includeFlagged);
    collect(node->m_pStraddle, cursor, items, used, size, kindMask, includeFlagged);
    collect(node->m_pAbove, cursor, items, used, size, kindMask, includeFlagged);
}

template <typename Cursor>
CGLItem* firstHit(const CGLNode* node, const Cursor& cursor, qint64 kindMask, bool includeFlagged)
{
    if (!node || subtreeSkipped(node, kindMask, includeFlagged))
        return nullptr;
    const qint64 contact = cursor.box(node);
    if (contact == 0)
        return nullptr;
    if (contact == 2)
        return node->getFirstItem(kindMask, includeFlagged);
    for (CGLItem* item : node->m_Items) {
        if (itemPasses(item, kindMask, includeFlagged) && cursor.hit(item))
            return item;
    }
    for (const CGLNode* child : {node->m_pBelow, node->m_pStraddle, node->m_pAbove}) {
        if (CGLItem* item = firstHit(child, cursor, kindMask, includeFlagged))
            return item;
    }
    return nullptr;
}
} // namespace

void* CGLItemStore::allocate(size_t size, size_t align)
{
    if (size > BlockSize || align == 0 || align > alignof(std::max_align_t))
        throw std::bad_alloc();
    size_t at = (m_nUsed + align - 1) / align * align;
    if (m_nBlock >= m_Blocks.size() || at + size > BlockSize) {
        if (m_nBlock < m_Blocks.size())
            ++m_nBlock;
        if (m_nBlock >= m_Blocks.size())
            m_Blocks.emplace_back(new unsigned char[BlockSize]);
        at = 0;
    }
    m_nUsed = at + size;
    return m_Blocks[m_nBlock].get() + at;
}

void CGLItemStore::rewind()
{
    const size_t reached = m_nBlock < m_Blocks.size() && m_nUsed > 0 ? m_nBlock + 1 : m_nBlock;
    if (reached < m_Blocks.size())
        m_Blocks.resize(reached);
    m_nBlock = 0;
    m_nUsed = 0;
}

CGLNode::CGLNode(qint64 depth) : m_nDepth(depth)
{}

CGLNode::~CGLNode()
{
    clearData();
}

void CGLNode::clearData()
{
    delete m_pBelow;
    delete m_pStraddle;
    delete m_pAbove;
    m_pBelow = nullptr;
    m_pStraddle = nullptr;
    m_pAbove = nullptr;
    for (CGLItem* item : qAsConst(m_Items)) {
        if (item->m_bStored)
            item->~CGLItem();
        else
            delete item;
    }
    m_Items.clear();
    if (m_pStore)
        m_pStore->rewind();
    m_bAllFlagged = true;
    m_nKindMask = 0;
}

void CGLNode::setLimits(const double* boxMin, const double* boxMax)
{
    for (int a = 0; a < 3; ++a) {
        m_BoxMin[a] = boxMin[a];
        m_BoxMax[a] = boxMax[a];
    }
    chooseSplitPlane();
}

void CGLNode::chooseSplitPlane()
{
    const double extent[3] = {m_BoxMax[0] - m_BoxMin[0], m_BoxMax[1] - m_BoxMin[1], m_BoxMax[2] - m_BoxMin[2]};
    qint64 axis = 0;
    if (m_nSplitAllowed[1] == 1 && (extent[0] < extent[1] || m_nSplitAllowed[0] != 1))
        axis = 1;
    if (m_nSplitAllowed[2] == 1 && (extent[2] > extent[axis] || m_nSplitAllowed[axis] != 1))
        axis = 2;
    m_nSplitAxis = axis;
    m_SplitValue = (m_BoxMin[axis] + m_BoxMax[axis]) / 2.0;
}

void CGLNode::addItem(CGLItem* item)
{
    if (!item)
        return;
    CGLNode* node = this;
    for (;;) {
        node->m_bAllFlagged = node->m_bAllFlagged && item->m_bFlag;
        node->m_nKindMask |= qint64(item->m_nKind);
        const bool splittable =
            node->m_nSplitAllowed[0] == 1 || node->m_nSplitAllowed[1] == 1 || node->m_nSplitAllowed[2] == 1;
        if (node->m_nDepth >= MaximumDepth || !splittable) {
            node->m_Items.append(item);
            return;
        }
        const qint64 axis = node->m_nSplitAxis;
        const double side = item->splitSide(axis, node->m_SplitValue);
        CGLNode** child = side < 0.0 ? &node->m_pBelow : side > 0.0 ? &node->m_pAbove : &node->m_pStraddle;
        if (!*child) {
            const bool straddle = child == &node->m_pStraddle;
            CGLNode* created = new CGLNode(straddle ? node->m_nDepth : node->m_nDepth + 1);
            for (int a = 0; a < 3; ++a) {
                created->m_nSplitAllowed[a] = node->m_nSplitAllowed[a];
                created->m_BoxMin[a] = node->m_BoxMin[a];
                created->m_BoxMax[a] = node->m_BoxMax[a];
            }
            if (straddle)
                created->m_nSplitAllowed[axis] = 0;
            else if (child == &node->m_pBelow)
                created->m_BoxMax[axis] = node->m_SplitValue;
            else
                created->m_BoxMin[axis] = node->m_SplitValue;
            created->chooseSplitPlane();
            *child = created;
        }
        node = *child;
    }
}

void CGLNode::Intersect(const DMatrix4x4& m, const double* centre, double radius, QVector<CGLItem*>& items,
                        qint64& used, qint64& size, qint64 kindMask, bool includeFlagged) const
{
    collect(this, SCircle{m, centre, radius, radius * radius}, items, used, size, kindMask, includeFlagged);
}

CGLItem* CGLNode::Intersect(const DMatrix4x4& m, const double* centre, double radius, qint64 kindMask,
                            bool includeFlagged) const
{
    return firstHit(this, SCircle{m, centre, radius, radius * radius}, kindMask, includeFlagged);
}

bool CGLNode::IsIntersect(const DMatrix4x4& m, const double* centre, double radius, qint64 kindMask,
                          bool includeFlagged) const
{
    return Intersect(m, centre, radius, kindMask, includeFlagged) != nullptr;
}

void CGLNode::Intersect(const DMatrix4x4& m, const double* lo, const double* hi, QVector<CGLItem*>& items, qint64& used,
                        qint64& size, qint64 kindMask, bool includeFlagged) const
{
    collect(this, SRect{m, lo, hi}, items, used, size, kindMask, includeFlagged);
}

CGLItem* CGLNode::Intersect(const DMatrix4x4& m, const double* lo, const double* hi, qint64 kindMask,
                            bool includeFlagged) const
{
    return firstHit(this, SRect{m, lo, hi}, kindMask, includeFlagged);
}

bool CGLNode::IsIntersect(const DMatrix4x4& m, const double* lo, const double* hi, qint64 kindMask,
                          bool includeFlagged) const
{
    return Intersect(m, lo, hi, kindMask, includeFlagged) != nullptr;
}

void CGLNode::appendAllItems(QVector<CGLItem*>& items, qint64& used, qint64& size, qint64 kindMask,
                             bool includeFlagged) const
{
    if (subtreeSkipped(this, kindMask, includeFlagged))
        return;
    for (CGLItem* item : m_Items) {
        if (itemPasses(item, kindMask, includeFlagged))
            appendToBuffer(item, items, used, size);
    }
    for (const CGLNode* child : {m_pBelow, m_pStraddle, m_pAbove}) {
        if (child)
            child->appendAllItems(items, used, size, kindMask, includeFlagged);
    }
}

CGLItem* CGLNode::getFirstItem(qint64 kindMask, bool includeFlagged) const
{
    if (subtreeSkipped(this, kindMask, includeFlagged))
        return nullptr;
    for (CGLItem* item : m_Items) {
        if (itemPasses(item, kindMask, includeFlagged))
            return item;
    }
    for (const CGLNode* child : {m_pBelow, m_pStraddle, m_pAbove}) {
        if (!child)
            continue;
        if (CGLItem* item = child->getFirstItem(kindMask, includeFlagged))
            return item;
    }
    return nullptr;
}
