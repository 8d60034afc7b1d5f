/*
 * Exercises CGLNode, a tree that splits space by axis-aligned planes and answers which items lie
 * under a circle or rectangle, or which is nearest the eye. A node that can split sends its items
 * to children below, across or above its plane once its subtree outgrows m_nLeafItems. Items
 * arrive as objects through addItem and makeItem, or as numbers through addItems, where a
 * CGLItemSource builds objects when answers need them. The tests compare queries with searches
 * over all items, and numbered trees with object trees node by node. Limits and m_nLeafItems are
 * set before the first item is added.
 */
#include "core/TestPickItems.h"

#include "core/CGLNode.h"
#include "core/CIntersect.h"
#include "core/DMatrix4x4.h"
#include "core/DVector3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <random>
#include <vector>

namespace
{
// A point that counts its individual hit tests.
class CCountingPoint : public CTestPoint
{
public:
    using CTestPoint::CTestPoint;
    // Both overrides count and then let CTestPoint decide, so the answers stay those of a plain
    // point; a count of zero shows that a query accepted the point without testing it.
    bool isInCircle(const DMatrix4x4& m, const double* c, const double& r2) const override
    {
        ++tests;
        return CTestPoint::isInCircle(m, c, r2);
    }
    bool isInRect(const DMatrix4x4& m, const double* lo, const double* hi) const override
    {
        ++tests;
        return CTestPoint::isInRect(m, lo, hi);
    }
    mutable int tests = 0;
};

void setUnitRoot(CGLNode& root)
{
    // Limits have to be known before items arrive, since setLimits also chooses the split axis and
    // plane; for the unit cube these are x and 0.5.
    const double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    root.setLimits(lo, hi);
}

// The items of a subtree, without a filter.
qint64 subtreeItems(const CGLNode* node)
{
    if (!node)
        return 0;
    // An item is held either as an object in m_Items or as a number in m_ItemNumbers, so both are
    // counted.
    return qint64(node->m_Items.size()) + qint64(node->m_ItemNumbers.size()) + subtreeItems(node->m_pBelow) +
           subtreeItems(node->m_pStraddle) + subtreeItems(node->m_pAbove);
}

// Deepest depth in the subtree; checks that items sit where insertion stops: at a node without
// children whose subtree holds no more than it keeps, or at the deepest level or with no axis left.
qint64 checkDepths(const CGLNode* node)
{
    if (!node)
        return 0;
    // A node with no allowed axis cannot pass its items on, and neither can one at MaximumDepth;
    // such nodes may hold more items than the limit.
    const bool splittable = node->m_nSplitAllowed[0] || node->m_nSplitAllowed[1] || node->m_nSplitAllowed[2];
    const bool terminal = node->m_nDepth == CGLNode::MaximumDepth || !splittable;
    const bool children = node->m_pBelow || node->m_pStraddle || node->m_pAbove;
    if (!node->m_Items.isEmpty() || !node->m_ItemNumbers.empty()) {
        EXPECT_FALSE(children);
        EXPECT_TRUE(terminal || subtreeItems(node) <= node->m_nLeafItems);
    }
    // A split must have been needed: fewer items would have stayed in this node.
    if (children) {
        EXPECT_GT(subtreeItems(node), node->m_nLeafItems);
    }
    // A straddling child keeps its parent's depth, so the result is the largest depth stored in a
    // node and not the number of links down to it.
    return std::max(
        {node->m_nDepth, checkDepths(node->m_pBelow), checkDepths(node->m_pStraddle), checkDepths(node->m_pAbove)});
}

QVector<CGLItem*> sorted(QVector<CGLItem*> items, qint64 used)
{
    // The buffer may be longer than the hits, with leftovers from earlier queries behind them, so
    // it is cut to used first. The parameter is a copy; the caller's buffer keeps its size.
    items.resize(int(used));
    std::sort(items.begin(), items.end());
    return items;
}

struct SRandomPoints
{
    explicit SRandomPoints(int count)
    {
        std::mt19937 random(42);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        setUnitRoot(root);
        for (int i = 0; i < count; ++i) {
            auto* point = new CTestPoint(unit(random), unit(random), unit(random));
            // The tree takes over the object; this list just remembers the pointers for the
            // brute-force search and must not be used once the root is cleared.
            points.append(point);
            root.addItem(point);
        }
    }
    CGLNode root{0};
    QVector<CTestPoint*> points;
};
} // namespace

TEST(CGLNode, RandomPointsMatchBruteForce)
{
    SRandomPoints tree(1000);
    EXPECT_LE(checkDepths(&tree.root), 10);

    DMatrix4x4 view;
    view.Rotate(0.7, DVector3D(1, 1, 0));
    view.Scale(2.0);
    const DMatrix4x4 views[] = {DMatrix4x4(), view};
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(-0.5, 1.5);
    std::uniform_real_distribution<double> size(0.0, 0.4);

    QVector<CGLItem*> found;
    qint64 capacity = 0;
    for (const DMatrix4x4& m : views) {
        for (int q = 0; q < 200; ++q) {
            const double centre[3] = {place(random), place(random), 0};
            const double radius = size(random);
            const double lo[3] = {centre[0] - radius, centre[1] - 0.5 * radius, 0};
            const double hi[3] = {centre[0] + radius, centre[1] + 0.5 * radius, 0};
            QVector<CGLItem*> inCircle, inRect;
            for (CTestPoint* p : tree.points) {
                // The search over all points passes the squared radius, which CirclePoint expects,
                // while the tree's query takes the plain radius.
                if (CIntersect::CirclePoint(m, centre, radius * radius, p->p))
                    inCircle.append(p);
                if (CIntersect::RectPoint(m, lo, hi, p->p))
                    inRect.append(p);
            }
            std::sort(inCircle.begin(), inCircle.end());
            std::sort(inRect.begin(), inRect.end());

            qint64 used = 0;
            // used restarts at zero for each query, but capacity goes on with the buffer: it must
            // equal the size of found, which the check after the loops confirms.
            tree.root.Intersect(m, centre, radius, found, used, capacity, -1, false);
            ASSERT_EQ(sorted(found, used), inCircle) << "circle query " << q;
            used = 0;
            tree.root.Intersect(m, lo, hi, found, used, capacity, -1, false);
            ASSERT_EQ(sorted(found, used), inRect) << "rectangle query " << q;

            // The overload without a buffer answers one hit, and which one is left open; the check
            // asks just that it is among the brute-force hits.
            CGLItem* first = tree.root.Intersect(m, centre, radius, -1, false);
            EXPECT_EQ(first != nullptr, !inCircle.isEmpty());
            EXPECT_TRUE(!first || inCircle.contains(first));
            EXPECT_EQ(tree.root.IsIntersect(m, centre, radius, -1, false), !inCircle.isEmpty());
            first = tree.root.Intersect(m, lo, hi, -1, false);
            EXPECT_TRUE(first ? inRect.contains(first) : inRect.isEmpty());
            EXPECT_EQ(tree.root.IsIntersect(m, lo, hi, -1, false), !inRect.isEmpty());
        }
    }
    EXPECT_EQ(capacity, found.size());
}

TEST(CGLNode, OutputBufferIsReused)
{
    SRandomPoints tree(200);
    const DMatrix4x4 identity;
    const double everywhere[2][3] = {{-1, -1, 0}, {2, 2, 0}};
    // A buffer longer than the 200 hits: entry 200 stays null and the size stays 300, so the query
    // neither writes past its hits nor shrinks the buffer.
    QVector<CGLItem*> found(300, nullptr);
    qint64 used = 0;
    qint64 size = found.size();
    tree.root.Intersect(identity, everywhere[0], everywhere[1], found, used, size, -1, false);
    EXPECT_EQ(used, 200);
    EXPECT_EQ(size, 300);
    EXPECT_EQ(found.size(), 300);
    EXPECT_EQ(found[200], nullptr);

    // Continuing past the end grows the buffer one entry per hit.
    tree.root.Intersect(identity, everywhere[0], everywhere[1], found, used, size, -1, false);
    EXPECT_EQ(used, 400);
    EXPECT_EQ(size, 400);
    EXPECT_EQ(found.size(), 400);
    EXPECT_EQ(sorted(found.mid(0, 200), 200), sorted(found.mid(200, 200), 200));
}

TEST(CGLNode, BoxWhollyUnderCursorSkipsItemTests)
{
    CGLNode root(0);
    setUnitRoot(root);
    QVector<CCountingPoint*> points;
    for (int i = 0; i < 50; ++i) {
        points.append(new CCountingPoint(0.02 * i, 0.5, 0.3));
        root.addItem(points.last());
    }
    QVector<CGLItem*> found;
    qint64 used = 0, size = 0;
    // The rectangle covers the whole unit cube seen along z. So does the circle of radius 2 below,
    // since the cube's farthest corner is about 0.71 from its centre.
    const double lo[3] = {-1, -1, 0}, hi[3] = {2, 2, 0};
    root.Intersect(DMatrix4x4(), lo, hi, found, used, size, -1, false);
    EXPECT_EQ(used, 50);
    const double centre[3] = {0.5, 0.5, 0};
    used = 0;
    root.Intersect(DMatrix4x4(), centre, 2.0, found, used, size, -1, false);
    EXPECT_EQ(used, 50);
    for (const CCountingPoint* p : points)
        EXPECT_EQ(p->tests, 0);

    // The order of the items is the node's own, then below, across, above.
    EXPECT_EQ(root.getFirstItem(-1, false), found[0]);
}

TEST(CGLNode, SegmentsAcrossTheSplitPlaneStraddle)
{
    // A root that keeps no item of its own routes the three at once.
    CGLNode root(0);
    root.m_nLeafItems = 0;
    const double lo[3] = {0, 0, 0}, hi[3] = {4, 1, 1};
    root.setLimits(lo, hi);
    ASSERT_EQ(root.m_nSplitAxis, 0);
    ASSERT_EQ(root.m_SplitValue, 2.0);

    // On x the segments run from 1 to 3, from 2 to 0.5 and from 1 to 0.5. The first crosses the
    // plane at 2; the second merely touches it, and that already counts as straddling; the third
    // lies below.
    const double a[3] = {1, 0.5, 0.5}, b[3] = {3, 0.5, 0.5}, c[3] = {2, 0.2, 0.2}, d[3] = {0.5, 0.2, 0.2};
    auto* crossing = new CTestLine(a, b);
    auto* touching = new CTestLine(c, d);
    auto* below = new CTestLine(a, d);
    root.addItem(crossing);
    root.addItem(touching);
    root.addItem(below);
    ASSERT_NE(root.m_pStraddle, nullptr);
    ASSERT_NE(root.m_pBelow, nullptr);
    EXPECT_EQ(root.m_pAbove, nullptr);
    QVector<CGLItem*> across, under;
    qint64 used = 0, size = 0;
    root.m_pStraddle->appendAllItems(across, used, size, -1, true);
    EXPECT_EQ(sorted(across, used), sorted({crossing, touching}, 2));
    // A fresh, empty buffer follows, so size must go back to 0 together with used.
    used = size = 0;
    root.m_pBelow->appendAllItems(under, used, size, -1, true);
    EXPECT_EQ(sorted(under, used), QVector<CGLItem*>{below});

    // The straddling child keeps the depth and box, and may not split on x again.
    const CGLNode* straddle = root.m_pStraddle;
    EXPECT_EQ(straddle->m_nDepth, 0);
    EXPECT_EQ(straddle->m_nSplitAllowed[0], 0);
    EXPECT_EQ(straddle->m_BoxMax[0], 4.0);
    // A child on one side goes one level deeper and gets half the box, here x from 0 to 2.
    EXPECT_EQ(root.m_pBelow->m_nDepth, 1);
    EXPECT_EQ(root.m_pBelow->m_BoxMax[0], 2.0);
}

TEST(CGLNode, SplitPlaneFollowsLargestAllowedExtent)
{
    struct SCase
    {
        double hi[3];
        qint64 allowed[3];
        qint64 axis;
    };
    // With the lower corner at -1 the extents are hi + 1: for hi 5, 2, 3 they are 6, 3 and 4, and
    // with x forbidden z is the largest left, so the axis is 2.
    const SCase cases[] = {
        {{1, 1, 1}, {1, 1, 1}, 0}, // ties keep the earlier axis
        {{1, 2, 1}, {1, 1, 1}, 1}, {{1, 2, 3}, {1, 1, 1}, 2}, {{1, 2, 3}, {1, 1, 0}, 1},
        {{5, 2, 3}, {0, 1, 1}, 2}, {{5, 3, 2}, {0, 1, 1}, 1}, {{5, 3, 2}, {0, 0, 1}, 2},
    };
    for (const SCase& c : cases) {
        CGLNode node(0);
        // The permissions go in before setLimits, which chooses the axis from them.
        std::copy(c.allowed, c.allowed + 3, node.m_nSplitAllowed);
        const double lo[3] = {-1, -1, -1};
        node.setLimits(lo, c.hi);
        EXPECT_EQ(node.m_nSplitAxis, c.axis) << c.hi[0] << c.hi[1] << c.hi[2];
        // The plane halves the box: an upper bound of 3 and a lower one of -1 give 1.
        EXPECT_EQ(node.m_SplitValue, (c.hi[c.axis] - 1) / 2);
    }
}

TEST(CGLNode, KindMaskAndFlaggedItems)
{
    CGLNode root(0);
    root.m_nLeafItems = 0;
    setUnitRoot(root);
    // The three items made from these stay below x = 0.5, which leaves the root's upper half to
    // the flagged ones.
    const double a[3] = {0.1, 0.1, 0.1}, b[3] = {0.2, 0.3, 0.1}, c[3] = {0.3, 0.1, 0.2};
    auto* point = new CTestPoint(0.1, 0.2, 0.1);
    auto* line = new CTestLine(a, b);
    auto* triangle = new CTestTriangle(a, b, c);
    root.addItem(point);
    root.addItem(line);
    root.addItem(triangle);
    // Flagged items only, all in the upper half of x.
    const double fa[3] = {0.7, 0.2, 0.2}, fb[3] = {0.9, 0.3, 0.2};
    auto* hiddenPoint = new CTestPoint(0.8, 0.2, 0.2, true);
    auto* hiddenLine = new CTestLine(fa, fb, true);
    root.addItem(hiddenPoint);
    root.addItem(hiddenLine);

    const DMatrix4x4 identity;
    const double lo[3] = {0, 0, 0}, hi[3] = {0.95, 0.95, 0};
    struct SCase
    {
        qint64 mask;
        bool includeFlagged;
        QVector<CGLItem*> expected;
    };
    const SCase cases[] = {
        {-1, false, {point, line, triangle}},
        {-1, true, {point, line, triangle, hiddenPoint, hiddenLine}},
        {2, false, {line}},
        {2, true, {line, hiddenLine}},
        {6, false, {line, triangle}},
        {1, true, {point, hiddenPoint}},
        {8, true, {}},
    };
    for (const SCase& s : cases) {
        QVector<CGLItem*> found;
        qint64 used = 0, size = 0;
        // The rectangle covers every item of the test, so this query and appendAllItems, which is
        // given no region, must agree.
        root.Intersect(identity, lo, hi, found, used, size, s.mask, s.includeFlagged);
        EXPECT_EQ(sorted(found, used), sorted(s.expected, s.expected.size())) << s.mask << " " << s.includeFlagged;
        used = 0;
        root.appendAllItems(found, used, size, s.mask, s.includeFlagged);
        EXPECT_EQ(sorted(found, used), sorted(s.expected, s.expected.size())) << s.mask << " " << s.includeFlagged;
        CGLItem* first = root.getFirstItem(s.mask, s.includeFlagged);
        EXPECT_TRUE(first ? s.expected.contains(first) : s.expected.isEmpty());
    }

    // The subtree above x = 0.5 holds only flagged items and is skipped.
    EXPECT_EQ(root.m_nKindMask, 7);
    // The mask of 7 is 1 + 2 + 4, the three kinds of the subtree together; the unflagged items
    // among them keep m_bAllFlagged false.
    EXPECT_FALSE(root.m_bAllFlagged);
    ASSERT_NE(root.m_pAbove, nullptr);
    EXPECT_TRUE(root.m_pAbove->m_bAllFlagged);
    EXPECT_EQ(root.m_pAbove->getFirstItem(-1, false), nullptr);
    CGLItem* hidden = root.m_pAbove->getFirstItem(-1, true);
    EXPECT_TRUE(hidden == hiddenPoint || hidden == hiddenLine);
}

TEST(CGLNode, ClearDataKeepsBoxAndSplit)
{
    SRandomPoints tree(100);
    const double axis = tree.root.m_nSplitAxis, value = tree.root.m_SplitValue;
    // Clearing deletes the items, so the pointers kept in tree.points are dead from here on.
    tree.root.clearData();
    EXPECT_TRUE(tree.root.m_Items.isEmpty());
    EXPECT_EQ(tree.root.m_pBelow, nullptr);
    EXPECT_EQ(tree.root.m_pStraddle, nullptr);
    EXPECT_EQ(tree.root.m_pAbove, nullptr);
    // An empty node counts as all flagged and of no kind, which lets a query skip it.
    EXPECT_TRUE(tree.root.m_bAllFlagged);
    EXPECT_EQ(tree.root.m_nKindMask, 0);
    EXPECT_EQ(tree.root.m_nSplitAxis, axis);
    EXPECT_EQ(tree.root.m_SplitValue, value);
    EXPECT_EQ(tree.root.m_BoxMax[2], 1.0);
    EXPECT_EQ(tree.root.getFirstItem(-1, true), nullptr);
}

TEST(CGLNode, StoredItemsAnswerLikeHeapItemsAndARebuildReusesTheirMemory)
{
    // Enough points for several store blocks, made in the store, beside the same points on the heap.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    QVector<DVector3D> at(20000);
    for (DVector3D& p : at)
        p = DVector3D(unit(random), unit(random), unit(random));
    CGLNode heap{0}, stored{0};
    setUnitRoot(heap);
    setUnitRoot(stored);
    auto fill = [&] {
        for (const DVector3D& p : at) {
            heap.addItem(new CTestPoint(p.x, p.y, p.z));
            // makeItem builds the point in the tree's own store instead of taking one from the
            // heap.
            stored.makeItem<CTestPoint>(p.x, p.y, p.z);
        }
        // A heap item in the stored tree is deleted with it, as before.
        stored.addItem(new CTestPoint(0.5, 0.5, 0.5));
        heap.addItem(new CTestPoint(0.5, 0.5, 0.5));
    };
    DMatrix4x4 identity;
    // The two trees hold different objects, so hits are compared by position. Their order is
    // compared too, which asks both trees to visit their items alike.
    auto hits = [&](const CGLNode& root) {
        QVector<DVector3D> found;
        QVector<CGLItem*> items;
        qint64 used = 0, size = 0;
        const double lo[3] = {0.2, 0.3, -1.0}, hi[3] = {0.45, 0.5, 2.0};
        root.Intersect(identity, lo, hi, items, used, size, -1, true);
        for (qint64 n = 0; n < used; ++n) {
            const auto* point = static_cast<const CTestPoint*>(items.at(int(n)));
            found.append(DVector3D(point->p[0], point->p[1], point->p[2]));
        }
        return found;
    };
    fill();
    const QVector<DVector3D> expected = hits(heap);
    // The window covers 0.25 by 0.2 of the unit square and all of z, so about 1,000 of the 20,000
    // points are expected; the bound keeps the comparison from passing on a nearly empty list.
    ASSERT_GT(expected.size(), 100);
    EXPECT_EQ(hits(stored), expected);
    // Where the stored items lie, in the tree's order.
    auto storedAddresses = [&] {
        QVector<CGLItem*> all;
        qint64 used = 0, size = 0;
        stored.appendAllItems(all, used, size, -1, true);
        // Plain integers, because the objects behind these addresses are gone after clearData and
        // the numbers are still compared then.
        std::vector<quintptr> addresses;
        for (qint64 n = 0; n < used; ++n)
            if (all.at(int(n))->m_bStored)
                addresses.push_back(quintptr(all.at(int(n))));
        return addresses;
    };
    const std::vector<quintptr> first = storedAddresses();
    EXPECT_EQ(first.size(), size_t(at.size()));

    heap.clearData();
    stored.clearData();
    EXPECT_EQ(stored.getFirstItem(-1, true), nullptr);
    // The second fill adds the same points in the same order, so equal addresses mean that the
    // cleared store hands out its memory again from the start.
    fill();
    EXPECT_EQ(hits(stored), expected);
    // The rebuilt items sit where the first ones did.
    EXPECT_EQ(storedAddresses(), first);
}

namespace
{
// Vertices in the unit cube, every fifth flagged, and runs of each mode over
// them; the objects it makes are the test items, in the source's store.
class CTestItemSource : public CGLItemSource
{
public:
    explicit CTestItemSource(int vertices)
    {
        std::mt19937 random(11);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int v = 0; v < vertices; ++v) {
            // A few vertices on the root's split planes, so that items touch them.
            const double x = v % 17 == 0 ? 0.5 : unit(random);
            m_Positions.insert(m_Positions.end(), {x, unit(random), v % 23 == 0 ? 0.5 : unit(random)});
            m_Flags.push_back(v % 5 == 0 ? 1 : 0);
        }
        // Called once both vectors have their final size, since a vector that grows may move its
        // data and leave a pointer into it dangling.
        setVertices(m_Positions.data(), quint32(vertices), m_Flags.data());
    }
    CGLItem* makeItem(quint32 kind, const quint32* v, bool flag, CGLItemStore& store) const override
    {
        // Counts each object built, so a test can tell whether a tree made objects or kept
        // numbers.
        ++made;
        if (kind == 1) {
            const double* p = position(v[0]);
            // Placement new: the memory belongs to the store, so the object must never be passed
            // to delete.
            return new (store.allocate(sizeof(CTestPoint), alignof(CTestPoint))) CTestPoint(p[0], p[1], p[2], flag);
        }
        if (kind == 2)
            return new (store.allocate(sizeof(CTestLine), alignof(CTestLine)))
                CTestLine(position(v[0]), position(v[1]), flag);
        return new (store.allocate(sizeof(CTestTriangle), alignof(CTestTriangle)))
            CTestTriangle(position(v[0]), position(v[1]), position(v[2]), flag);
    }

    mutable int made = 0;

private:
    std::vector<double> m_Positions;
    std::vector<char> m_Flags;
};

// Random vertex numbers below the count, with one past it among them.
QVector<unsigned> randomVertices(int entries, int count, unsigned seed)
{
    std::mt19937 random(seed);
    QVector<unsigned> vertices;
    for (int e = 0; e < entries; ++e)
        vertices.append(unsigned(random() % unsigned(count)));
    // The list grows to entries + 1 numbers. With 2,000 entries and 3,000 vertices the number
    // 3,003 lands at index 1,000, and the line run is still expected to give 1,000 pairs: an
    // invalid number is dropped before the pairing and does not cost a pair.
    vertices.insert(entries / 2, unsigned(count + 3));
    return vertices;
}

std::shared_ptr<CTestItemSource> testSource()
{
    const int count = 3000;
    auto source = std::make_shared<CTestItemSource>(count);
    source->addRun(CGLItemSource::Run_Points, quint32(count));
    source->addRun(CGLItemSource::Run_Lines, randomVertices(2000, count, 1));
    source->addRun(CGLItemSource::Run_LineStrip, randomVertices(500, count, 2));
    source->addRun(CGLItemSource::Run_Triangles, randomVertices(6000, count, 3));
    return source;
}

// Kind, flag and corners of an item.
QVector<double> describe(const CGLItem* item)
{
    // Pointers differ between two trees holding equal items, so an item is turned into numbers
    // that can be compared, in the fixed order of kind, flag and corners.
    QVector<double> d = {double(item->m_nKind), item->m_bFlag ? 1.0 : 0.0};
    auto add = [&d](const double* p) { d << p[0] << p[1] << p[2]; };
    if (const auto* point = dynamic_cast<const CTestPoint*>(item))
        add(point->p);
    if (const auto* line = dynamic_cast<const CTestLine*>(item)) {
        add(line->p);
        add(line->q);
    }
    if (const auto* triangle = dynamic_cast<const CTestTriangle*>(item)) {
        add(triangle->p);
        add(triangle->q);
        add(triangle->r);
    }
    return d;
}

QVector<QVector<double>> describe(const QVector<CGLItem*>& items, qint64 used)
{
    QVector<QVector<double>> all;
    for (qint64 n = 0; n < used; ++n)
        all.append(describe(items.at(int(n))));
    return all;
}

// The same nodes with the same boxes, planes, filters and items in the same order.
void expectSameTree(const CGLNode* numbered, const CGLNode* objects, const QString& path)
{
    // A node missing on one side ends the walk here, before either pointer is used. The assertion
    // leaves just this call, so the walk goes on with the siblings.
    ASSERT_EQ(numbered == nullptr, objects == nullptr) << path.toStdString();
    if (!numbered)
        return;
    EXPECT_EQ(numbered->m_nDepth, objects->m_nDepth) << path.toStdString();
    EXPECT_EQ(numbered->m_nSplitAxis, objects->m_nSplitAxis) << path.toStdString();
    EXPECT_EQ(numbered->m_SplitValue, objects->m_SplitValue) << path.toStdString();
    EXPECT_EQ(numbered->m_bAllFlagged, objects->m_bAllFlagged) << path.toStdString();
    EXPECT_EQ(numbered->m_nKindMask, objects->m_nKindMask) << path.toStdString();
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(numbered->m_BoxMin[a], objects->m_BoxMin[a]) << path.toStdString();
        EXPECT_EQ(numbered->m_BoxMax[a], objects->m_BoxMax[a]) << path.toStdString();
        EXPECT_EQ(numbered->m_nSplitAllowed[a], objects->m_nSplitAllowed[a]) << path.toStdString();
        EXPECT_EQ(numbered->m_ItemMin[a], objects->m_ItemMin[a]) << path.toStdString();
        EXPECT_EQ(numbered->m_ItemMax[a], objects->m_ItemMax[a]) << path.toStdString();
    }
    // The node's own items alone, through a copy that holds no children.
    QVector<CGLItem*> own;
    qint64 used = 0;
    for (const CGLNode* node : {numbered, objects}) {
        const bool mine = node == numbered;
        QVector<CGLItem*> items;
        qint64 n = 0, s = 0;
        CGLNode copy(node->m_nDepth);
        copy.m_ItemNumbers = node->m_ItemNumbers;
        copy.m_pNumbered = node->m_pNumbered;
        copy.m_Items = node->m_Items;
        // An empty node's filters, all flagged and of no kind, could make the call below skip the
        // copy, so they are opened by hand.
        copy.m_bAllFlagged = false;
        copy.m_nKindMask = -1;
        copy.appendAllItems(items, n, s, -1, true);
        // The items still belong to the real node. Emptied before it goes out of scope, the copy
        // cannot delete them in its destructor.
        copy.m_ItemNumbers.clear();
        copy.m_pNumbered = nullptr;
        copy.m_Items.clear();
        // The numbered node comes first in the loop and its items are kept; on the second pass the
        // objects' node is compared with them, order included.
        if (mine) {
            own = items;
            used = n;
        } else {
            EXPECT_EQ(describe(own, used), describe(items, n)) << path.toStdString();
        }
    }
    // Filled from a source, a node keeps numbers alone; the objects made for answers do not enter
    // m_Items.
    EXPECT_TRUE(numbered->m_Items.isEmpty()) << path.toStdString();
    // The path grows by b, s or a, so a failure at rbs names the child across the plane of the
    // root's lower child.
    expectSameTree(numbered->m_pBelow, objects->m_pBelow, path + "b");
    expectSameTree(numbered->m_pStraddle, objects->m_pStraddle, path + "s");
    expectSameTree(numbered->m_pAbove, objects->m_pAbove, path + "a");
}

// The source's items as objects added one by one to the first tree, as a drawable adds them,
// and as numbered items to the second; nothing is counted as made by then.
void buildBothTrees(const std::shared_ptr<CTestItemSource>& source, CGLItemStore& store, CGLNode& objects,
                    CGLNode& numbered)
{
    setUnitRoot(objects);
    setUnitRoot(numbered);
    for (quint32 n = 0; n < source->count(); ++n) {
        quint32 v[3];
        const int corners = source->corners(n, v);
        CGLItem* item = source->makeItem(source->kind(n), v, source->flag(v, corners), store);
        // Tells the tree that the object lies in a store, so it is not deleted like a heap item.
        item->m_bStored = true;
        objects.addItem(item);
    }
    // Back to zero after the objects above, so later counts show what the numbered tree causes.
    source->made = 0;
    numbered.addItems(source);
}
} // namespace

TEST(CGLNode, NumberedItemsMakeTheTreeAndAnswersOfTheirObjectsInsertedOneByOne)
{
    const std::shared_ptr<CTestItemSource> source = testSource();
    // Invalid vertex numbers are left out: 3000 points, 1000 pairs, 499 strip segments, 2000 triangles.
    ASSERT_EQ(source->count(), 3000u + 1000u + 499u + 2000u);
    // Declared before the trees and so destroyed after them, since the objects of one tree lie in
    // this store.
    CGLItemStore store;
    CGLNode objects{0}, numbered{0};
    buildBothTrees(source, store, objects, numbered);
    // Nothing is made while the tree is built.
    EXPECT_EQ(source->made, 0);
    expectSameTree(&numbered, &objects, "r");

    DMatrix4x4 m;
    m.Rotate(20.0, DVector3D(1, 1, 0));
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(-0.2, 1.2);
    for (int q = 0; q < 60; ++q) {
        const double centre[3] = {unit(random), unit(random), 0.0};
        const double lo[3] = {centre[0] - 0.05, centre[1] - 0.08, 0.0};
        const double hi[3] = {centre[0] + 0.05, centre[1] + 0.08, 0.0};
        // The mask repeats after four queries and the flag after three, so 60 queries go five
        // times through the twelve combinations. The masks ask for all kinds, points, lines with
        // triangles, and triangles.
        const qint64 mask = q % 4 == 0 ? -1 : q % 4 == 1 ? 1 : q % 4 == 2 ? 6 : 4;
        const bool flagged = q % 3 == 0;
        QVector<CGLItem*> a, b;
        qint64 ua = 0, sa = 0, ub = 0, sb = 0;
        numbered.Intersect(m, lo, hi, a, ua, sa, mask, flagged);
        objects.Intersect(m, lo, hi, b, ub, sb, mask, flagged);
        EXPECT_EQ(describe(a, ua), describe(b, ub)) << "rectangle " << q;
        ua = ub = 0;
        numbered.Intersect(m, centre, 0.06, a, ua, sa, mask, flagged);
        objects.Intersect(m, centre, 0.06, b, ub, sb, mask, flagged);
        EXPECT_EQ(describe(a, ua), describe(b, ub)) << "circle " << q;
        CGLItem* first = numbered.Intersect(m, lo, hi, mask, flagged);
        CGLItem* expected = objects.Intersect(m, lo, hi, mask, flagged);
        ASSERT_EQ(first == nullptr, expected == nullptr) << q;
        if (first) {
            EXPECT_EQ(describe(first), describe(expected)) << q;
            // A numbered item is made once: the same query hands out the same object.
            EXPECT_EQ(numbered.Intersect(m, lo, hi, mask, flagged), first);
        }
        EXPECT_EQ(numbered.IsIntersect(m, centre, 0.06, mask, flagged),
                  objects.IsIntersect(m, centre, 0.06, mask, flagged));
    }
    QVector<CGLItem*> all;
    qint64 used = 0, size = 0;
    numbered.appendAllItems(all, used, size, -1, true);
    EXPECT_EQ(used, qint64(source->count()));
    EXPECT_EQ(describe(numbered.getFirstItem(2, false)), describe(objects.getFirstItem(2, false)));

    // Cleared, the tree lets the source go and holds nothing.
    numbered.clearData();
    EXPECT_EQ(numbered.getFirstItem(-1, true), nullptr);
    EXPECT_EQ(numbered.m_pNumbered, nullptr);
    // One owner is left, the test's own pointer. The tree shared the source for as long as it held
    // numbers.
    EXPECT_EQ(source.use_count(), 1);
}

TEST(CGLNode, NumberedItemsOfManyPartsKeepTheirOrderAndAClearedTreeTakesObjectsAgain)
{
    // More triangles than one part of the shared work takes: nodes are filled from several parts.
    const int count = 3000;
    auto source = std::make_shared<CTestItemSource>(count);
    source->addRun(CGLItemSource::Run_Triangles, randomVertices(3 * 70000, count, 7));
    ASSERT_GT(source->count(), 1u << 16);
    CGLItemStore store;
    CGLNode objects{0}, numbered{0};
    buildBothTrees(source, store, objects, numbered);
    expectSameTree(&numbered, &objects, "r");

    // Cleared, the same root takes objects on the heap, whose nodes hold them until cleared
    // again (the sanitizer finds any left), then the numbered items once more.
    numbered.clearData();
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 500; ++i)
        numbered.addItem(new CTestPoint(unit(random), unit(random), unit(random)));
    QVector<CGLItem*> all;
    qint64 used = 0, size = 0;
    numbered.appendAllItems(all, used, size, -1, true);
    EXPECT_EQ(used, 500);
    EXPECT_GT(checkDepths(&numbered), 0);
    numbered.clearData();
    EXPECT_EQ(numbered.getFirstItem(-1, true), nullptr);
    // The source was released by clearData but lives on in the test, and must give the same tree
    // when added again.
    numbered.addItems(source);
    expectSameTree(&numbered, &objects, "r");
}

TEST(CGLNode, ASmallTreeIsOneNodeWhoseItemsGoDownInOrderWhenItOutgrowsIt)
{
    CGLNode root{0};
    setUnitRoot(root);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    QVector<CGLItem*> added;
    // Exactly the number a node keeps: the root holds them itself, in the order added, without
    // children.
    for (qint64 i = 0; i < CGLNode::LeafItems; ++i) {
        added.append(new CTestPoint(unit(random), unit(random), unit(random)));
        root.addItem(added.last());
    }
    EXPECT_EQ(root.m_Items, added);
    EXPECT_EQ(root.m_pBelow, nullptr);
    EXPECT_EQ(root.m_pStraddle, nullptr);
    EXPECT_EQ(root.m_pAbove, nullptr);

    // One more: the root keeps none, its children hold every item in the order they came.
    added.append(new CTestPoint(0.25, 0.25, 0.25));
    // This item exceeds the limit, and the root passes down all it holds and not just the
    // newcomer.
    root.addItem(added.last());
    EXPECT_TRUE(root.m_Items.isEmpty());
    ASSERT_NE(root.m_pBelow, nullptr);
    ASSERT_NE(root.m_pAbove, nullptr);
    EXPECT_EQ(subtreeItems(&root), CGLNode::LeafItems + 1);
    checkDepths(&root);
    for (const CGLNode* child : {root.m_pBelow, root.m_pAbove}) {
        QVector<CGLItem*> items;
        qint64 used = 0, size = 0;
        child->appendAllItems(items, used, size, -1, true);
        items.resize(int(used));
        ASSERT_FALSE(items.isEmpty());
        // Each item's place in the order of adding; rising numbers show that the move to a child
        // did not reorder them.
        QVector<int> order;
        for (CGLItem* item : items)
            order.append(added.indexOf(item));
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
        // Every item of the child lies on its side of the root's plane.
        for (CGLItem* item : items)
            EXPECT_EQ(item->splitSide(root.m_nSplitAxis, root.m_SplitValue) < 0.0, child == root.m_pBelow);
    }
    QVector<CGLItem*> all;
    qint64 used = 0, size = 0;
    const double lo[3] = {-1, -1, 0}, hi[3] = {2, 2, 0};
    root.Intersect(DMatrix4x4(), lo, hi, all, used, size, -1, true);
    EXPECT_EQ(sorted(all, used), sorted(added, added.size()));
}

TEST(CGLNode, NumberedItemsStopWhereTheyStopInsertedOneByOneWhateverTheNodesKeep)
{
    // A few triangles make one node; with few items kept per node, groups of items reaching one
    // node from several paths keep their order there.
    auto few = std::make_shared<CTestItemSource>(300);
    few->addRun(CGLItemSource::Run_Triangles, randomVertices(3 * 40, 300, 9));
    ASSERT_EQ(few->count(), 40u);
    // As many items as a node keeps, and one more (points and segments, some flagged).
    std::vector<std::shared_ptr<CTestItemSource>> sources{few, testSource()};
    for (int more : {0, 1}) {
        auto full = std::make_shared<CTestItemSource>(300);
        // Half of LeafItems as points plus half of it as segments make LeafItems; two more vertex
        // numbers add one segment, the item that takes the tree over the limit.
        full->addRun(CGLItemSource::Run_Points, randomVertices(int(CGLNode::LeafItems) / 2, 300, 12));
        full->addRun(CGLItemSource::Run_Lines, randomVertices(int(CGLNode::LeafItems) + 2 * more, 300, 13));
        ASSERT_EQ(full->count(), quint32(CGLNode::LeafItems + more));
        sources.push_back(full);
    }
    // From the usual limit down to 0, where no node that can still split keeps an item. The limit
    // is set on both roots before they are filled.
    for (qint64 keep : {CGLNode::LeafItems, qint64(5), qint64(1), qint64(0)}) {
        for (const std::shared_ptr<CTestItemSource>& source : sources) {
            CGLItemStore store;
            CGLNode objects{0}, numbered{0};
            objects.m_nLeafItems = keep;
            numbered.m_nLeafItems = keep;
            buildBothTrees(source, store, objects, numbered);
            expectSameTree(&numbered, &objects, "r");
            checkDepths(&numbered);
            EXPECT_EQ(subtreeItems(&numbered), qint64(source->count()));
            if (source == few && keep == CGLNode::LeafItems) {
                EXPECT_EQ(numbered.m_ItemNumbers.size(), size_t(40));
                EXPECT_EQ(numbered.m_pBelow, nullptr);
                EXPECT_EQ(numbered.m_pStraddle, nullptr);
                EXPECT_EQ(numbered.m_pAbove, nullptr);
            }
        }
    }
}

TEST(CGLNode, NumberedItemsAddedToATreeWithItemsComeAfterThemAsObjects)
{
    CGLItemStore store;
    CGLNode root{0}, reference{0};
    setUnitRoot(root);
    setUnitRoot(reference);
    root.addItem(new CTestPoint(0.1, 0.1, 0.1));
    reference.addItem(new CTestPoint(0.1, 0.1, 0.1));
    const std::shared_ptr<CTestItemSource> source = testSource();
    // The root already holds an object, so the numbers are not kept: addItems builds each object
    // at once, shown by the null m_pNumbered and the full count.
    root.addItems(source);
    EXPECT_EQ(root.m_pNumbered, nullptr);
    // Checked ahead of the loop, whose own makeItem calls raise the same count.
    EXPECT_EQ(source->made, int(source->count()));
    // The same as the objects inserted after the first point one by one.
    for (quint32 n = 0; n < source->count(); ++n) {
        quint32 v[3];
        const int corners = source->corners(n, v);
        CGLItem* item = source->makeItem(source->kind(n), v, source->flag(v, corners), store);
        item->m_bStored = true;
        reference.addItem(item);
    }
    QVector<CGLItem*> all, expected;
    qint64 used = 0, size = 0, usedExpected = 0, sizeExpected = 0;
    root.appendAllItems(all, used, size, -1, true);
    reference.appendAllItems(expected, usedExpected, sizeExpected, -1, true);
    EXPECT_EQ(used, qint64(source->count()) + 1);
    EXPECT_EQ(describe(all, used), describe(expected, usedExpected));
}

TEST(CGLNode, NearestAnswersTheItemNearestTheEyeAlongTheRayAsABruteForceSearchDoes)
{
    const std::shared_ptr<CTestItemSource> source = testSource();
    CGLItemStore store;
    CGLNode objects{0}, numbered{0};
    buildBothTrees(source, store, objects, numbered);

    DMatrix4x4 m;
    m.Rotate(0.7, DVector3D(1, 2, 0.5));
    std::mt19937 random(9);
    std::uniform_real_distribution<double> unit(-0.2, 1.2);
    int found = 0;
    for (int q = 0; q < 80; ++q) {
        const double centre[3] = {unit(random), unit(random), 0.0};
        const double lo[3] = {centre[0] - 0.04, centre[1] - 0.06, 0.0};
        const double hi[3] = {centre[0] + 0.04, centre[1] + 0.06, 0.0};
        const qint64 mask = q % 4 == 0 ? -1 : q % 4 == 1 ? 1 : q % 4 == 2 ? 6 : 4;
        const bool flagged = q % 3 == 0;
        // Every item under the rectangle, the nearest by the rule.
        QVector<CGLItem*> all;
        qint64 used = 0, size = 0;
        objects.Intersect(m, lo, hi, all, used, size, mask, flagged);
        // The reference answer: the first item found is taken, and later ones replace it when
        // isNearer ranks them before the best so far, here with a tolerance of 0.
        const CGLItem* expected = nullptr;
        double bestDepth = 0.0, bestDistance = 0.0;
        for (qint64 n = 0; n < used; ++n) {
            const double* p[3] = {};
            const int corners = all.at(int(n))->cornerPositions(p);
            double depth = 0.0, distance = 0.0;
            ASSERT_TRUE(CIntersect::RayDepth(m, centre, p, corners, depth, distance));
            if (!expected || CGLNode::isNearer(depth, distance, bestDepth, bestDistance, 0.0)) {
                expected = all.at(int(n));
                bestDepth = depth;
                bestDistance = distance;
            }
        }
        for (const CGLNode* tree : {&objects, &numbered}) {
            // The objects of earlier queries are still counted in made, so the difference is
            // taken.
            const int madeBefore = source->made;
            double depth = 0.0, distance = 0.0;
            const CGLItem* nearest = tree->Nearest(m, lo, hi, centre, 0.0, mask, flagged, depth, distance);
            ASSERT_EQ(nearest == nullptr, expected == nullptr) << q;
            if (!nearest)
                continue;
            ++found;
            // Items sharing the nearest corner tie: any of them, at the same depth and distance.
            EXPECT_EQ(depth, bestDepth) << q;
            EXPECT_EQ(distance, bestDistance) << q;
            const double* p[3] = {};
            const int corners = nearest->cornerPositions(p);
            double own = 0.0, ownDistance = 0.0;
            ASSERT_TRUE(CIntersect::RayDepth(m, centre, p, corners, own, ownDistance));
            EXPECT_EQ(own, depth) << q;
            EXPECT_EQ(ownDistance, distance) << q;
            // No kind bit outside the mask may be set; a mask of -1 is replaced by 7, the three
            // kinds of the source.
            EXPECT_EQ(nearest->m_nKind & ~quint32(mask < 0 ? 7 : mask), 0u) << q;
            EXPECT_TRUE(flagged || !nearest->m_bFlag) << q;
            EXPECT_TRUE(describe(all, used).contains(describe(nearest))) << q;
            // Of the numbered candidates only the answer is made an object.
            EXPECT_LE(source->made - madeBefore, 1) << q;
        }
    }
    // Two trees and 80 queries allow 160 answers; more than half must find an item, or the
    // comparison would say little.
    EXPECT_GT(found, 80);

    // Depths within the tolerance are equal: the item nearer the ray wins, then the first.
    CGLNode root{0};
    setUnitRoot(root);
    // A larger z is nearer the eye here. With tolerance 1e-6 the depths 0.8 and 0.8 - 1e-9 count
    // as equal, so onRay at distance 0 beats offRay at 0.02, and twin, equal in both, loses to
    // onRay, which was added before it. With tolerance 0 the small lead of offRay in depth
    // decides.
    auto* behind = new CTestPoint(0.5, 0.5, 0.2);
    auto* offRay = new CTestPoint(0.52, 0.5, 0.8);
    auto* onRay = new CTestPoint(0.5, 0.5, 0.8 - 1e-9);
    auto* twin = new CTestPoint(0.5, 0.5, 0.8 - 1e-9);
    for (CGLItem* item : {static_cast<CGLItem*>(behind), static_cast<CGLItem*>(offRay), static_cast<CGLItem*>(onRay),
                          static_cast<CGLItem*>(twin)})
        root.addItem(item);
    const DMatrix4x4 identity;
    const double c[3] = {0.5, 0.5, 0.0}, lo[3] = {0.45, 0.45, 0.0}, hi[3] = {0.55, 0.55, 0.0};
    double depth = 0.0, distance = 0.0;
    EXPECT_EQ(root.Nearest(identity, lo, hi, c, 1e-6, -1, false, depth, distance), onRay);
    EXPECT_EQ(distance, 0.0);
    EXPECT_EQ(root.Nearest(identity, lo, hi, c, 0.0, -1, false, depth, distance), offRay);
    // Not an exact comparison, as 0.52 - 0.5 is rounded in binary.
    EXPECT_NEAR(distance, 0.02, 1e-15);
    // Seen from below (z turned over), the point at z = 0.2 is the nearest.
    const DMatrix4x4 below(1, 0, 0, 0, 0, -1, 0, 1, 0, 0, -1, 0, 0, 0, 0, 1);
    // The matrix turns y into 1 - y and z into -z: the points keep y = 0.5 and get depths of -0.2
    // and about -0.8, of which -0.2 is the larger.
    EXPECT_EQ(root.Nearest(below, lo, hi, c, 1e-6, -1, false, depth, distance), behind);
    EXPECT_EQ(depth, -0.2);
    EXPECT_EQ(root.Nearest(identity, hi, hi, hi, 1e-6, 4, false, depth, distance), nullptr);
}

TEST(CGLNode, NearestSkipsWhatCannotBeatTheBestSoFar)
{
    // A flat grid of 100 x 100 points seen head on under a cursor covering it all: every point
    // lies as near the eye, so the one nearest the ray wins, found without measuring them all.
    class CMeasuredPoint : public CTestPoint
    {
    public:
        CMeasuredPoint(double x, double y, int* count) : CTestPoint(x, y, 0.25), m_pCount(count) {}
        int cornerPositions(const double** corners) const override
        {
            // Counts how often this point is asked for its position. The counter lies outside the
            // point and is shared by the whole grid.
            ++*m_pCount;
            return CTestPoint::cornerPositions(corners);
        }
        int* m_pCount;
    };
    int measured = 0;
    CGLNode root{0};
    setUnitRoot(root);
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 100; ++j)
            root.addItem(new CMeasuredPoint((i + 0.5) / 100.0, (j + 0.5) / 100.0, &measured));
    // Building the tree may ask for corners too, so counting starts after it.
    measured = 0;
    const DMatrix4x4 identity;
    const double lo[3] = {-1, -1, 0}, hi[3] = {2, 2, 0}, centre[3] = {0.313, 0.678, 0};
    double depth = 0.0, distance = 0.0;
    const auto* nearest =
        static_cast<const CTestPoint*>(root.Nearest(identity, lo, hi, centre, 1e-9, -1, false, depth, distance));
    ASSERT_NE(nearest, nullptr);
    // Grid coordinates are (i + 0.5) / 100. Next to 0.313 lies 0.315, off by 0.002 against 0.008
    // for 0.305; next to 0.678 lies 0.675, off by 0.003 against 0.007 for 0.685.
    EXPECT_EQ(nearest->p[0], 0.315);
    EXPECT_EQ(nearest->p[1], 0.675);
    EXPECT_EQ(depth, 0.25);
    // Fewer than 100 of 10,000 points may be measured, so the search has to pass over whole nodes
    // that cannot come nearer than the best so far.
    EXPECT_LT(measured, 100);

    // A point nearer the eye anywhere under the cursor wins over the grid however far from the ray.
    auto* raised = new CTestPoint(0.9, 0.05, 0.75);
    measured = 0;
    root.addItem(raised);
    // Depth goes before distance: 0.75 beats 0.25 by more than the tolerance, although the point
    // is about 0.86 from the ray.
    EXPECT_EQ(root.Nearest(identity, lo, hi, centre, 1e-9, -1, false, depth, distance), raised);
    EXPECT_EQ(depth, 0.75);
    EXPECT_LT(measured, 100);
}

// A run read from its last vertex number (numbers without a vertex among them) gives, item by
// item, what the run over the numbers given in reverse gives, in every mode.
TEST(CGLNode, ARunReadFromItsLastVertexGivesTheItemsOfItsVerticesGivenReversed)
{
    const int count = 300;
    const CGLItemSource::RunMode_e modes[] = {CGLItemSource::Run_Points, CGLItemSource::Run_Lines,
                                              CGLItemSource::Run_LineStrip, CGLItemSource::Run_Triangles};
    for (CGLItemSource::RunMode_e mode : modes) {
        SCOPED_TRACE(int(mode));
        // The 61 valid numbers leave one over in pairs (30 lines) and in threes (20 triangles).
        // Which one is left depends on the end the run is read from, so pairing from the front and
        // turning the items round would give other items.
        const QVector<unsigned> vertices = randomVertices(61, count, 11 + unsigned(mode));
        const QVector<unsigned> reversedCopy(vertices.crbegin(), vertices.crend());
        CTestItemSource read(count);
        CTestItemSource given(count);
        // Both sources get another run ahead of the one under test, so that run is checked where
        // it is not the first.
        read.addRun(CGLItemSource::Run_Points, 7);
        given.addRun(CGLItemSource::Run_Points, 7);
        read.addRun(mode, vertices, true);
        given.addRun(mode, reversedCopy);
        ASSERT_EQ(read.count(), given.count());
        ASSERT_GT(read.count(), 7u);
        for (quint32 n = 0; n < read.count(); ++n) {
            quint32 a[3] = {};
            quint32 b[3] = {};
            EXPECT_EQ(read.kind(n), given.kind(n));
            const int corners = read.corners(n, a);
            ASSERT_EQ(corners, given.corners(n, b));
            for (int c = 0; c < corners; ++c)
                EXPECT_EQ(a[c], b[c]) << "item " << n;
        }
    }
}
