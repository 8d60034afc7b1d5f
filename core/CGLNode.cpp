/*
 * Builds and queries a tree of pickable items in which a node splits its box at the middle of one
 * axis and passes an item to the child below, above or straddling the plane. Items are either
 * objects owned by the tree or numbers read from a CGLItemSource, whose objects are made only when
 * a query returns them. Insertion updates the item box, kind mask and all-flagged mark of each
 * node it passes, and queries use these to skip subtrees. Child nodes live in the root's store, so
 * their destructors must run before the store is rewound. Within a node numbered items come before
 * objects, and queries visit them in that order.
 */
#include "core/CGLNode.h"

#include "core/CGLItem.h"
#include "core/CIntersect.h"
#include "core/DMatrix4x4.h"
#include "core/PoolParts.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <new>
#include <unordered_map>

// The numbered items of one tree, shared by its nodes through m_pNumbered and deleted by the node
// that has m_bOwnsNumbered set. Objects are kept by number, so repeated queries return the same
// object for the same item.
struct CGLNode::SNumberedItems
{
    ~SNumberedItems()
    {
        // The objects lie in the store's blocks, so only their destructors run here; the memory
        // goes when made is destroyed afterwards.
        if (made)
            for (const auto& object : made->objects)
                object.second->~CGLItem();
    }
    // The object of item n, made at its first use.
    CGLItem* item(quint32 n)
    {
        if (!made)
            made = std::make_unique<SMade>();
        // A number not seen before gets a null entry, which is filled through this reference. A
        // query on a const tree can therefore still add to this record.
        CGLItem*& object = made->objects[n];
        if (!object) {
            quint32 v[3];
            const int corners = source->corners(n, v);
            object = source->makeItem(source->kind(n), v, source->flag(v, corners), made->store);
        }
        return object;
    }

    std::shared_ptr<const CGLItemSource> source;
    // The objects made so far and their memory; none until a query hands out an item (most trees
    // are never queried).
    struct SMade
    {
        std::unordered_map<quint32, CGLItem*> objects;
        CGLItemStore store;
    };
    std::unique_ptr<SMade> made;
};

namespace
{
// A numbered item read from its source: its vertices, their positions, kind and flag.
struct SNumbered
{
    SNumbered(const CGLItemSource& source, quint32 n)
    {
        corners = source.corners(n, v);
        for (int c = 0; c < corners; ++c)
            p[c] = source.position(v[c]);
        kind = corners == 1 ? 1u : corners == 2 ? 2u : 4u;
        flag = source.flag(v, corners);
    }
    quint32 v[3];
    const double* p[3] = {nullptr, nullptr, nullptr};
    int corners = 0;
    quint32 kind = 0;
    bool flag = false;
};

bool numberedPasses(const SNumbered& item, qint64 kindMask, bool includeFlagged)
{
    // A negative mask takes each kind. Otherwise the item's bit must be in the mask: mask 5 takes
    // points (1) and triangles (4) and refuses segments (2).
    return (kindMask < 0 || (qint64(item.kind) & ~kindMask) == 0) && (includeFlagged || !item.flag);
}

// The side of a numbered item against a split plane, as the item objects answer it.
double numberedSide(const SNumbered& item, qint64 axis, double value)
{
    const double d0 = item.p[0][axis] - value;
    if (item.corners == 1)
        return d0;
    const double d1 = item.p[1][axis] - value;
    // The product is positive only when both ends lie strictly on the same side. An end on the
    // plane makes it zero, so a segment that merely touches goes to the straddling child.
    if (item.corners == 2)
        return d0 * d1 > 0.0 ? d0 : 0.0;
    const double d2 = item.p[2][axis] - value;
    return (d0 > 0.0 && d1 > 0.0 && d2 > 0.0) || (d0 < 0.0 && d1 < 0.0 && d2 < 0.0) ? d0 : 0.0;
}

// The split axis and value of a box, given the axes allowed.
template <typename A, typename X>
void choosePlane(const A* allowed, const double* boxMin, const double* boxMax, X& axis, double& value)
{
    const double extent[3] = {boxMax[0] - boxMin[0], boxMax[1] - boxMin[1], boxMax[2] - boxMin[2]};
    // Picks the longest allowed axis, the lower one on a tie. Extents 4, 9, 6 give axis 1, or axis
    // 2 when axis 1 is barred. With no axis allowed the result has no meaning, so callers test for
    // a leaf before they use it.
    axis = 0;
    if (allowed[1] == 1 && (extent[0] < extent[1] || allowed[0] != 1))
        axis = 1;
    if (allowed[2] == 1 && (extent[2] > extent[axis] || allowed[axis] != 1))
        axis = 2;
    value = (boxMin[axis] + boxMax[axis]) / 2.0;
}

template <typename A> bool isSplittable(const A* allowed)
{
    return allowed[0] == 1 || allowed[1] == 1 || allowed[2] == 1;
}

// A node as insertion would make it, walked down without making it: the
// path from the start is kept as two bits a step (1 below, 2 across, 3
// above), the first step lowest.
struct SPlace
{
    SPlace() = default;
    explicit SPlace(const CGLNode& node) : depth(node.m_nDepth), axis(node.m_nSplitAxis), split(node.m_SplitValue)
    {
        for (int a = 0; a < 3; ++a) {
            allowed[a] = node.m_nSplitAllowed[a];
            boxMin[a] = node.m_BoxMin[a];
            boxMax[a] = node.m_BoxMax[a];
        }
    }
    bool isLeaf() const { return depth >= CGLNode::MaximumDepth || !isSplittable(allowed); }
    // Follows the same rules as CGLNode::child: below or above cuts the box and goes one deeper,
    // across keeps box and depth but bars the axis. If the two differed, grouped items would land
    // in other nodes than items inserted singly.
    void step(double side)
    {
        quint32 code = 2;
        if (side < 0.0) {
            code = 1;
            boxMax[axis] = split;
            ++depth;
        } else if (side > 0.0) {
            code = 3;
            boxMin[axis] = split;
            ++depth;
        } else {
            allowed[axis] = 0;
        }
        // Steps below, across, above give 1 + (2 << 2) + (3 << 4) = 57. With the first step in the
        // lowest bits, addItems can follow the path by shifting it right.
        path |= code << shift;
        shift += 2;
        choosePlane(allowed, boxMin, boxMax, axis, split);
    }

    qint64 depth = 0;
    qint64 allowed[3] = {};
    double boxMin[3] = {};
    double boxMax[3] = {};
    qint64 axis = 0;
    double split = 0.0;
    quint32 path = 0;
    int shift = 0;
};

// Walks items down from a node, keeping the places of the last path: the next item, which
// mostly takes the same steps, reuses them instead of making them again.
class CWalk
{
public:
    explicit CWalk(const CGLNode& node) { m_Places[0] = SPlace(node); }
    // The path to the node where the item is stored.
    quint32 pathOf(const SNumbered& item)
    {
        int k = 0;
        while (!m_Places[k].isLeaf()) {
            const double side = numberedSide(item, m_Places[k].axis, m_Places[k].split);
            const quint32 code = side < 0.0 ? 1u : side > 0.0 ? 3u : 2u;
            // Places 0 to k already match this item's path, so the next one is reusable if it is
            // known and was reached by the same step. Otherwise it is made again, and m_nKnown
            // drops to it because the deeper places belong to the previous path.
            if (k >= m_nKnown || ((m_Places[k + 1].path >> (2 * k)) & 3u) != code) {
                m_Places[k + 1] = m_Places[k];
                m_Places[k + 1].step(side);
                m_nKnown = k + 1;
            }
            ++k;
        }
        return m_Places[k].path;
    }

private:
    // Ten steps down and three across at most.
    SPlace m_Places[CGLNode::MaximumDepth + 4];
    // Index of the last valid place; entries beyond it are left over from earlier paths.
    int m_nKnown = 0;
};

// The numbered items of one part of a source grouped by the node they reach, in their order.
struct SGroup
{
    quint32 path = 0;
    bool allFlagged = true;
    qint64 kinds = 0;
    // Starts inverted, so the first point sets both bounds. A box that stays inverted holds no
    // points.
    double itemMin[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
    double itemMax[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    std::vector<quint32> items;
};

// Widens the box low-high by the box of the points p.
void widenBox(double* low, double* high, const double* const* p, int count)
{
    // Also joins two boxes when the low and high corners of one are passed as two points.
    for (int c = 0; c < count; ++c)
        for (int a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], p[c][a]);
            high[a] = std::max(high[a], p[c][a]);
        }
}

bool itemPasses(const CGLItem* item, qint64 kindMask, bool includeFlagged)
{
    return (kindMask < 0 || (qint64(item->m_nKind) & ~kindMask) == 0) && (includeFlagged || !item->m_bFlag);
}

bool subtreeSkipped(const CGLNode* node, qint64 kindMask, bool includeFlagged)
{
    // Decides from the node's summary without reading items. Passing is no promise of a match: a
    // flagged point and an unflagged triangle let mask 1 through although neither item passes, so
    // the items are still tested one by one.
    return (!includeFlagged && node->m_bAllFlagged) || (kindMask >= 0 && (kindMask & node->m_nKindMask) == 0);
}

void appendToBuffer(CGLItem* item, QVector<CGLItem*>& items, qint64& used, qint64& size)
{
    // The caller's list is reused between queries: slots from used on are overwritten, and the
    // list grows only when they run out. With size 3 and used 2 the item goes into slot 2; the
    // next is appended and size becomes 4. Only the first used entries are results.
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
    bool hit(const SNumbered& item) const
    {
        const double* const* p = item.p;
        return item.corners == 1   ? CIntersect::CirclePoint(m, centre, radius2, p[0])
               : item.corners == 2 ? CIntersect::CircleLine(m, centre, radius2, p[0], p[1])
                                   : CIntersect::CircleTriangle(m, centre, radius2, p[0], p[1], p[2]);
    }

    // References and pointers to the caller's data, so a cursor must not outlive the query call
    // that made it.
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
    bool hit(const SNumbered& item) const
    {
        const double* const* p = item.p;
        return item.corners == 1   ? CIntersect::RectPoint(m, lo, hi, p[0])
               : item.corners == 2 ? CIntersect::RectLine(m, lo, hi, p[0], p[1])
                                   : CIntersect::RectTriangle(m, lo, hi, p[0], p[1], p[2]);
    }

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
    // 0 means the box misses the cursor and 2 that the cursor covers it whole; with another value
    // the items are tested one by one.
    const qint64 contact = cursor.box(node);
    if (contact == 0)
        return;
    // In a covered box no item needs a geometry test; kind and flag still count.
    if (contact == 2) {
        node->appendAllItems(items, used, size, kindMask, includeFlagged);
        return;
    }
    for (quint32 n : node->m_ItemNumbers) {
        // The hit test works on the source's positions, so an object is made only for an item that
        // is returned.
        const SNumbered item(*node->m_pNumbered->source, n);
        if (numberedPasses(item, kindMask, includeFlagged) && cursor.hit(item))
            appendToBuffer(node->m_pNumbered->item(n), items, used, size);
    }
    for (CGLItem* item : node->m_Items) {
        if (itemPasses(item, kindMask, includeFlagged) && cursor.hit(item))
            appendToBuffer(item, items, used, size);
    }
    // The same order as in appendAllItems, so the order of results does not depend on which boxes
    // the cursor covers whole.
    collect(node->m_pBelow, cursor, items, used, size, kindMask, includeFlagged);
    collect(node->m_pStraddle, cursor, items, used, size, kindMask, includeFlagged);
    collect(node->m_pAbove, cursor, items, used, size, kindMask, includeFlagged);
}

// Visits nodes and items in the order of collect and stops at the first match, so it returns the
// item that collect would list first.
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
    for (quint32 n : node->m_ItemNumbers) {
        const SNumbered item(*node->m_pNumbered->source, n);
        if (numberedPasses(item, kindMask, includeFlagged) && cursor.hit(item))
            return node->m_pNumbered->item(n);
    }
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

// The search of CGLNode::Nearest: the best candidate so far, an object item or a numbered one.
struct SNearest
{
    // Takes the candidate when it is the first or nearer than the best.
    bool offer(double d, double r)
    {
        // The first candidate is taken whatever its depth; isNearer decides only between two
        // candidates.
        if (found && !CGLNode::isNearer(d, r, depth, distance, tolerance))
            return false;
        found = true;
        depth = d;
        distance = r;
        return true;
    }
    // The bounds of what the items of a node can give: the nearest depth of their box, and the
    // distance from the ray to the box's outline on the screen.
    void bound(const CGLNode* node, double& nearest, double& away) const
    {
        nearest = CIntersect::BoxNearestDepth(m, node->m_ItemMin, node->m_ItemMax);
        double gap[2] = {0.0, 0.0};
        const double* box[2] = {node->m_ItemMin, node->m_ItemMax};
        // The box's range in each screen row, without mapping its eight corners: each axis adds
        // its smaller product to low and its larger one to high. A factor of -2 on a side from 1
        // to 3 adds -6 to low and -2 to high.
        for (int row = 0; row < 2; ++row) {
            double low = m(row, 3);
            double high = m(row, 3);
            for (int a = 0; a < 3; ++a) {
                low += std::min(m(row, a) * box[0][a], m(row, a) * box[1][a]);
                high += std::max(m(row, a) * box[0][a], m(row, a) * box[1][a]);
            }
            // Zero when the centre lies within the range, otherwise the distance to its nearer
            // end.
            gap[row] = std::max({0.0, low - centre[row], centre[row] - high});
        }
        // Measured to the upright rectangle round the mapped box, so it is never more than the
        // distance to the box itself. That makes it a valid lower bound for skipping.
        away = std::hypot(gap[0], gap[1]);
    }
    // Whether items within the bounds may still beat the best: nearer the eye, or as near
    // (within the tolerance) and nearer the ray.
    bool mayHold(double nearest, double away) const
    {
        // Larger depths are nearer the eye. With a best depth of 5 and tolerance 0.1, a box
        // reaching 5.2 is searched, one reaching 4.8 is skipped, and one reaching 5.05 is searched
        // only if it comes closer to the ray than the best item.
        return !found || nearest > depth + tolerance || (nearest >= depth - tolerance && away < distance);
    }

    const DMatrix4x4& m;
    const double* lo;
    const double* hi;
    const double* centre;
    double tolerance;
    qint64 kindMask;
    bool includeFlagged;
    bool found = false;
    double depth = -DBL_MAX;
    double distance = DBL_MAX;
    CGLItem* item = nullptr;
    // Set when the best candidate is a numbered item, null when it is an object. Nearest makes the
    // object from it once the search is over.
    CGLNode::SNumberedItems* numbered = nullptr;
    quint32 number = 0;
};

void nearest(const CGLNode* node, SNearest& search, bool inside)
{
    // A node without items has an empty item box.
    if (!node || subtreeSkipped(node, search.kindMask, search.includeFlagged) ||
        node->m_ItemMin[0] > node->m_ItemMax[0])
        return;
    double nearestBound = 0.0;
    double awayBound = 0.0;
    search.bound(node, nearestBound, awayBound);
    // Tested on entry, not only when children are sorted, because a sibling searched earlier may
    // have raised the best since.
    if (!search.mayHold(nearestBound, awayBound))
        return;
    if (!inside) {
        const qint64 contact = CIntersect::RectCube(search.m, search.lo, search.hi, node->m_ItemMin, node->m_ItemMax);
        if (contact == 0)
            return;
        // Once the rectangle covers a node's item box, the items of its whole subtree are inside
        // too, so the children inherit this and skip their own rectangle tests.
        inside = contact == 2;
    }
    const SRect cursor{search.m, search.lo, search.hi};
    for (quint32 n : node->m_ItemNumbers) {
        const SNumbered item(*node->m_pNumbered->source, n);
        if (!numberedPasses(item, search.kindMask, search.includeFlagged) || (!inside && !cursor.hit(item)))
            continue;
        double d = -DBL_MAX;
        double r = DBL_MAX;
        CIntersect::RayDepth(search.m, search.centre, item.p, item.corners, d, r);
        if (search.offer(d, r)) {
            // item and numbered are set as a pair, one of them null, so that Nearest can tell
            // which kind of candidate won.
            search.item = nullptr;
            search.numbered = node->m_pNumbered;
            search.number = n;
        }
    }
    for (CGLItem* item : node->m_Items) {
        if (!itemPasses(item, search.kindMask, search.includeFlagged) || (!inside && !cursor.hit(item)))
            continue;
        const double* p[3] = {nullptr, nullptr, nullptr};
        const int corners = item->cornerPositions(p);
        double d = -DBL_MAX;
        double r = DBL_MAX;
        CIntersect::RayDepth(search.m, search.centre, p, corners, d, r);
        if (search.offer(d, r)) {
            search.item = item;
            search.numbered = nullptr;
        }
    }
    // The children most promising first (the rule of the items on their bounds), so that the
    // others are mostly skipped.
    struct SChild
    {
        const CGLNode* node;
        double nearest;
        double away;
    } children[3];
    int count = 0;
    for (const CGLNode* child : {node->m_pBelow, node->m_pStraddle, node->m_pAbove}) {
        if (!child)
            continue;
        SChild entry{child, 0.0, 0.0};
        search.bound(child, entry.nearest, entry.away);
        // An insertion sort over at most three children: the new entry moves forward past those it
        // beats, so equal ones keep the order below, straddling, above.
        int at = count++;
        for (; at > 0 && CGLNode::isNearer(entry.nearest, entry.away, children[at - 1].nearest, children[at - 1].away,
                                           search.tolerance);
             --at)
            children[at] = children[at - 1];
        children[at] = entry;
    }
    for (int c = 0; c < count; ++c)
        nearest(children[c].node, search, inside);
}
} // namespace

void* CGLItemStore::allocate(size_t size, size_t align)
{
    // Requests above BlockSize are refused, as are alignments beyond the one that new guarantees
    // for the start of a block.
    if (size > BlockSize || align == 0 || align > alignof(std::max_align_t))
        throw std::bad_alloc();
    // Rounds up to the next multiple of align: 13 bytes used and align 8 give offset 16.
    size_t at = (m_nUsed + align - 1) / align * align;
    // When the current block is too full, moves on to the next one, which may be left from before
    // a rewind and too small as well, or adds a new one. The rest of a block left behind stays
    // unused until the rewind.
    while (m_nBlock >= m_Blocks.size() || at + size > m_Blocks[m_nBlock].size) {
        if (m_nBlock < m_Blocks.size())
            ++m_nBlock;
        if (m_nBlock >= m_Blocks.size()) {
            // Blocks double in size up to BlockSize, so a small tree takes little memory and a
            // large one needs few allocations. The request itself is the lower limit.
            const size_t bytes =
                std::max(size, m_Blocks.empty() ? FirstBlockSize : std::min(BlockSize, 2 * m_Blocks.back().size));
            m_Blocks.push_back({std::unique_ptr<unsigned char[]>(new unsigned char[bytes]), bytes});
        }
        at = 0;
    }
    m_nUsed = at + size;
    return m_Blocks[m_nBlock].bytes.get() + at;
}

void CGLItemStore::rewind()
{
    // Keeps the blocks reached since the last rewind and frees those beyond. With five blocks and
    // the third in use, reached is 3 and two are freed; if nothing was allocated, the whole list
    // goes. Objects in the store must have been destroyed already.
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

void CGLNode::destroyChild(CGLNode* child)
{
    // Children are made in the root's store; the store gives the memory back.
    if (child)
        child->~CGLNode();
}

void CGLNode::clearData()
{
    // The children go first: their nodes lie in the store that is rewound below, and they share
    // the numbered items that are deleted below.
    destroyChild(m_pBelow);
    destroyChild(m_pStraddle);
    destroyChild(m_pAbove);
    m_pBelow = nullptr;
    m_pStraddle = nullptr;
    m_pAbove = nullptr;
    for (CGLItem* item : qAsConst(m_Items)) {
        // A stored item's memory belongs to a store, so only its destructor may run; a heap item
        // is deleted.
        if (item->m_bStored)
            item->~CGLItem();
        else
            delete item;
    }
    m_Items.clear();
    m_ItemNumbers.clear();
    m_ItemNumbers.shrink_to_fit();
    if (m_bOwnsNumbered)
        delete m_pNumbered;
    m_bOwnsNumbered = false;
    m_pNumbered = nullptr;
    // Comes after the destructors above, because the next allocation reuses this memory.
    if (m_pStore)
        m_pStore->rewind();
    // The values of an empty node: insertion ANDs the flag, ORs the kinds and widens the box, so
    // each must start at its neutral value. Limits and allowed axes are kept for the next filling.
    m_bAllFlagged = true;
    m_nKindMask = 0;
    for (int a = 0; a < 3; ++a) {
        m_ItemMin[a] = DBL_MAX;
        m_ItemMax[a] = -DBL_MAX;
    }
}

void CGLNode::setLimits(const double* boxMin, const double* boxMax)
{
    for (int a = 0; a < 3; ++a) {
        m_BoxMin[a] = boxMin[a];
        m_BoxMax[a] = boxMax[a];
    }
    // The split plane follows from the box. Children copy their box when they are made, so limits
    // have to be set before items go in.
    chooseSplitPlane();
}

void CGLNode::chooseSplitPlane()
{
    choosePlane(m_nSplitAllowed, m_BoxMin, m_BoxMax, m_nSplitAxis, m_SplitValue);
}

CGLNode* CGLNode::child(double side)
{
    // Only the sign of side matters: negative is below, positive above, zero straddling.
    CGLNode** child = side < 0.0 ? &m_pBelow : side > 0.0 ? &m_pAbove : &m_pStraddle;
    if (!*child) {
        const bool straddle = child == &m_pStraddle;
        // A child gets m_pNodes from its parent, so a node without it is the root, which uses its
        // own store and makes one if needed.
        if (!m_pNodes) {
            if (!m_pStore)
                m_pStore = std::make_unique<CGLItemStore>();
            m_pNodes = m_pStore.get();
        }
        // A straddling child keeps the depth because its box is not halved. Such steps still come
        // to an end, as each one bars another axis.
        CGLNode* created =
            new (m_pNodes->allocate(sizeof(CGLNode), alignof(CGLNode))) CGLNode(straddle ? m_nDepth : m_nDepth + 1);
        created->m_pNodes = m_pNodes;
        created->m_nLeafItems = m_nLeafItems;
        for (int a = 0; a < 3; ++a) {
            created->m_nSplitAllowed[a] = m_nSplitAllowed[a];
            created->m_BoxMin[a] = m_BoxMin[a];
            created->m_BoxMax[a] = m_BoxMax[a];
        }
        if (straddle)
            created->m_nSplitAllowed[m_nSplitAxis] = 0;
        else if (child == &m_pBelow)
            created->m_BoxMax[m_nSplitAxis] = m_SplitValue;
        else
            created->m_BoxMin[m_nSplitAxis] = m_SplitValue;
        // Has to follow the changes to box and axes above, since the plane is derived from them.
        created->chooseSplitPlane();
        // The pointer is handed down without ownership. addItems sets it only on a tree without
        // children, so no child is left with an older one.
        created->m_pNumbered = m_pNumbered;
        *child = created;
    }
    return *child;
}

bool CGLNode::isTerminal() const
{
    // Must agree with SPlace::isLeaf, or grouped insertion would stop at other nodes than this
    // one.
    return m_nDepth >= MaximumDepth || !isSplittable(m_nSplitAllowed);
}

void CGLNode::addItem(CGLItem* item)
{
    if (item)
        insertObject(item);
}

void CGLNode::insertObject(CGLItem* item)
{
    const double* corners[3] = {nullptr, nullptr, nullptr};
    const int count = item->cornerPositions(corners);
    CGLNode* node = this;
    for (;;) {
        // Summaries are updated before the item's place is known, because each node on the way
        // down will have the item in its subtree.
        node->m_bAllFlagged = node->m_bAllFlagged && item->m_bFlag;
        node->m_nKindMask |= qint64(item->m_nKind);
        if (count > 0) {
            widenBox(node->m_ItemMin, node->m_ItemMax, corners, count);
        } else {
            // An item that does not tell its corners lies somewhere in the node's box.
            const double* box[2] = {node->m_BoxMin, node->m_BoxMax};
            widenBox(node->m_ItemMin, node->m_ItemMax, box, 2);
        }
        if (node->isTerminal()) {
            node->m_Items.append(item);
            return;
        }
        if (!node->hasChildren()) {
            // A node without children holds up to m_nLeafItems items. With a limit of 4, the fifth
            // item splits it: the four move to children and the fifth follows. A limit of 0 sends
            // items down to a terminal node.
            if (qint64(node->m_Items.size()) + qint64(node->m_ItemNumbers.size()) < node->m_nLeafItems) {
                node->m_Items.append(item);
                return;
            }
            node->splitItems();
        }
        node = node->child(item->splitSide(node->m_nSplitAxis, node->m_SplitValue));
    }
}

void CGLNode::insertNumbered(quint32 n)
{
    // Reads the item once for the whole descent; m_pNumbered must be set. The steps are those of
    // insertObject, with the positions taken from the source.
    const SNumbered item(*m_pNumbered->source, n);
    CGLNode* node = this;
    for (;;) {
        node->m_bAllFlagged = node->m_bAllFlagged && item.flag;
        node->m_nKindMask |= qint64(item.kind);
        widenBox(node->m_ItemMin, node->m_ItemMax, item.p, item.corners);
        if (node->isTerminal()) {
            node->m_ItemNumbers.push_back(n);
            return;
        }
        if (!node->hasChildren()) {
            if (qint64(node->m_Items.size()) + qint64(node->m_ItemNumbers.size()) < node->m_nLeafItems) {
                node->m_ItemNumbers.push_back(n);
                return;
            }
            node->splitItems();
        }
        node = node->child(numberedSide(item, node->m_nSplitAxis, node->m_SplitValue));
    }
}

void CGLNode::splitItems()
{
    // Numbered items came before any object: they go first, so each child keeps the order too.
    std::vector<quint32> numbers;
    // The lists are emptied before the items go down. The node's own summaries stay as they are,
    // since the items remain in its subtree.
    numbers.swap(m_ItemNumbers);
    QVector<CGLItem*> items;
    items.swap(m_Items);
    for (quint32 n : numbers)
        child(numberedSide(SNumbered(*m_pNumbered->source, n), m_nSplitAxis, m_SplitValue))->insertNumbered(n);
    for (CGLItem* item : qAsConst(items))
        child(item->splitSide(m_nSplitAxis, m_SplitValue))->insertObject(item);
}

bool CGLNode::addItems(std::shared_ptr<const CGLItemSource> source, const std::atomic<bool>* stop)
{
    if (!source || source->count() == 0)
        return true;
    // Numbered insertion needs a node with no items, no children and no source, because a tree
    // holds only one numbered source.
    const bool empty = m_nKindMask == 0 && !m_pBelow && !m_pStraddle && !m_pAbove && m_Items.isEmpty() &&
                       m_ItemNumbers.empty() && !m_pNumbered;
    if (!empty) {
        // Numbered items would come before the objects already here: make and insert them instead.
        if (!m_pStore)
            m_pStore = std::make_unique<CGLItemStore>();
        for (quint32 n = 0; n < source->count(); ++n) {
            quint32 v[3];
            const int corners = source->corners(n, v);
            CGLItem* item = source->makeItem(source->kind(n), v, source->flag(v, corners), *m_pStore);
            // Tells clearData that the memory belongs to the store.
            item->m_bStored = true;
            addItem(item);
        }
        return true;
    }
    m_pNumbered = new SNumberedItems();
    // Only this node deletes the record. A stop further down returns false with the source still
    // attached; clearData detaches it.
    m_bOwnsNumbered = true;
    m_pNumbered->source = source;
    const quint32 count = source->count();
    if (m_nLeafItems > 0 && count <= quint64(m_nLeafItems)) {
        // So few items stay in this node, in their order (most surfaces' trees): no grouping.
        if (stop && stop->load())
            return false;
        m_ItemNumbers.resize(count);
        double itemMin[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
        double itemMax[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
        for (quint32 n = 0; n < count; ++n) {
            const SNumbered item(*source, n);
            m_bAllFlagged = m_bAllFlagged && item.flag;
            m_nKindMask |= qint64(item.kind);
            widenBox(itemMin, itemMax, item.p, item.corners);
            m_ItemNumbers[n] = n;
        }
        const double* box[2] = {itemMin, itemMax};
        widenBox(m_ItemMin, m_ItemMax, box, 2);
        // A stop that arrives during the loop is reported as well, although the items are in place
        // by then.
        return !(stop && stop->load());
    }

    // Each part finds the node every item of it reaches and groups its items by node, in order.
    constexpr quint32 partSize = 1u << 16;
    constexpr quint32 stopCheck = 1u << 12;
    // Rounds up: 70000 items in parts of 65536 make two parts, the second with 4464 items.
    const qint64 parts = (qint64(count) + partSize - 1) / partSize;
    std::vector<std::vector<SGroup>> groups(static_cast<size_t>(parts));
    runParts(parts, [&](qint64 part) {
        // A part writes only to its own entry of groups, so the parts need no lock between them.
        std::vector<SGroup>& found = groups[size_t(part)];
        std::unordered_map<quint32, size_t> index;
        size_t last = 0;
        const quint32 first = quint32(part) * partSize;
        const quint32 end = std::min(count, first + partSize);
        // One walk per part, since it changes the places it keeps while it goes.
        CWalk walk(*this);
        for (quint32 n = first; n < end; ++n) {
            // A stop is seen within a few thousand items, not only between parts.
            if (stop && n % stopCheck == 0 && stop->load(std::memory_order_relaxed))
                return;
            const SNumbered item(*source, n);
            const quint32 path = walk.pathOf(item);
            // Neighbouring items often reach the same node, so the map is asked only when the path
            // changes. It holds positions in found, which stay valid when the vector grows.
            if (found.empty() || found[last].path != path) {
                const auto at = index.emplace(path, found.size());
                if (at.second) {
                    found.emplace_back();
                    found.back().path = path;
                }
                last = at.first->second;
            }
            SGroup& group = found[last];
            group.allFlagged = group.allFlagged && item.flag;
            group.kinds |= qint64(item.kind);
            widenBox(group.itemMin, group.itemMax, item.p, item.corners);
            group.items.push_back(n);
        }
    });
    // A part that saw the stop leaves its groups incomplete, so this is checked before nodes are
    // made from them.
    if (stop && stop->load())
        return false;
    // A node keeps the items of its subtree when they are few: the items reaching each node
    // (a path's steps are never 0, so a path's first steps name a node alone) tell where the
    // items of a group stop, as they would stop inserted one by one.
    const auto prefix = [](quint32 path, int steps) {
        // Keeps the lowest two bits per step: path 57 cut to two steps is 57 & 15 = 9, below then
        // across. From 16 steps on the shift would reach the width of the type, which is
        // undefined.
        return steps >= 16 ? path : path & ((quint32(1) << (2 * steps)) - 1u);
    };
    const auto stepsOf = [](quint32 path) {
        int steps = 0;
        for (; path != 0; path >>= 2)
            ++steps;
        return steps;
    };
    // Counts the items that pass through or end at each node, named by its path; path 0 is this
    // node and gets the full count.
    std::unordered_map<quint32, quint64> reaching;
    if (m_nLeafItems > 0)
        for (const std::vector<SGroup>& found : groups)
            for (const SGroup& group : found)
                for (int k = 0, steps = stepsOf(group.path); k <= steps; ++k)
                    reaching[prefix(group.path, k)] += group.items.size();
    // The nodes are made and filled part after part; a node that several groups fill puts their
    // items back in their order.
    std::vector<CGLNode*> merged;
    for (const std::vector<SGroup>& found : groups)
        for (const SGroup& group : found) {
            const int steps = stepsOf(group.path);
            int stopAt = steps;
            // The first node on the path that few enough items reach keeps them. With a limit of 4
            // and 10 items reaching this node, 6 reaching path 1 and 3 reaching path 9, a group
            // with path 57 stops after two steps.
            if (m_nLeafItems > 0)
                for (int k = 0; k < steps; ++k)
                    if (reaching[prefix(group.path, k)] <= quint64(m_nLeafItems)) {
                        stopAt = k;
                        break;
                    }
            CGLNode* node = this;
            quint32 path = group.path;
            for (int k = 0;; ++k, path >>= 2) {
                // The same summaries as in insertObject, applied once for the whole group, down to
                // and including the node where it stops.
                node->m_bAllFlagged = node->m_bAllFlagged && group.allFlagged;
                node->m_nKindMask |= group.kinds;
                const double* box[2] = {group.itemMin, group.itemMax};
                widenBox(node->m_ItemMin, node->m_ItemMax, box, 2);
                if (k == stopAt)
                    break;
                const quint32 code = path & 3u;
                // The values stand for the side alone; child reads only their sign.
                node = node->child(code == 1 ? -1.0 : code == 3 ? 1.0 : 0.0);
            }
            // Numbers rise within a group, so a node gets out of order only when a later group
            // starts below its last number: 3, 9 followed by a group starting at 5. Such nodes are
            // noted here and sorted once at the end.
            if (!node->m_ItemNumbers.empty() && node->m_ItemNumbers.back() > group.items.front())
                merged.push_back(node);
            node->m_ItemNumbers.insert(node->m_ItemNumbers.end(), group.items.begin(), group.items.end());
        }
    // The order of the pointers does not matter; sorting brings duplicates together for unique, so
    // that a node noted several times is sorted only once.
    std::sort(merged.begin(), merged.end());
    merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
    for (CGLNode* node : merged)
        std::sort(node->m_ItemNumbers.begin(), node->m_ItemNumbers.end());
    return true;
}

void CGLNode::Intersect(const DMatrix4x4& m, const double* centre, double radius, QVector<CGLItem*>& items,
                        qint64& used, qint64& size, qint64 kindMask, bool includeFlagged) const
{
    // The box test takes the radius and the item tests its square, which is computed once here.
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

CGLItem* CGLNode::Nearest(const DMatrix4x4& m, const double* lo, const double* hi, const double* centre,
                          double tolerance, qint64 kindMask, bool includeFlagged, double& depth, double& distance) const
{
    // The braces fill the first seven members in the order of their declaration; the others start
    // from their defaults, with nothing found.
    SNearest search{m, lo, hi, centre, tolerance, kindMask, includeFlagged};
    nearest(this, search, false);
    if (!search.found)
        return nullptr;
    // Written only when an item was found; otherwise the caller's values stay as they were.
    depth = search.depth;
    distance = search.distance;
    // The object of a numbered item is made here, for the winner alone and not for candidates
    // beaten on the way.
    return search.numbered ? search.numbered->item(search.number) : search.item;
}

void CGLNode::appendAllItems(QVector<CGLItem*>& items, qint64& used, qint64& size, qint64 kindMask,
                             bool includeFlagged) const
{
    // Tests the summary again at each level, since a child may hold only flagged items or other
    // kinds even when its parent does not.
    if (subtreeSkipped(this, kindMask, includeFlagged))
        return;
    for (quint32 n : m_ItemNumbers) {
        if (numberedPasses(SNumbered(*m_pNumbered->source, n), kindMask, includeFlagged))
            appendToBuffer(m_pNumbered->item(n), items, used, size);
    }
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
    for (quint32 n : m_ItemNumbers) {
        if (numberedPasses(SNumbered(*m_pNumbered->source, n), kindMask, includeFlagged))
            return m_pNumbered->item(n);
    }
    for (CGLItem* item : m_Items) {
        if (itemPasses(item, kindMask, includeFlagged))
            return item;
    }
    for (const CGLNode* child : {m_pBelow, m_pStraddle, m_pAbove}) {
        if (!child)
            continue;
        // A child whose summary passes may still have no matching item, so a null result moves on
        // to the next child.
        if (CGLItem* item = child->getFirstItem(kindMask, includeFlagged))
            return item;
    }
    return nullptr;
}
