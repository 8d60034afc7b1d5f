#include "core/TestPickItems.h"

#include "core/CGLNode.h"
#include "core/CIntersect.h"
#include "core/DMatrix4x4.h"
#include "core/DVector3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace
{
// A point that counts its individual hit tests.
class CCountingPoint : public CTestPoint
{
public:
    using CTestPoint::CTestPoint;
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
    const double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    root.setLimits(lo, hi);
}

// Deepest depth in the subtree; checks that items sit where insertion stops.
qint64 checkDepths(const CGLNode* node)
{
    if (!node)
        return 0;
    const bool splittable = node->m_nSplitAllowed[0] || node->m_nSplitAllowed[1] || node->m_nSplitAllowed[2];
    if (!node->m_Items.isEmpty()) {
        EXPECT_TRUE(node->m_nDepth == CGLNode::MaximumDepth || !splittable);
    }
    return std::max(
        {node->m_nDepth, checkDepths(node->m_pBelow), checkDepths(node->m_pStraddle), checkDepths(node->m_pAbove)});
}

QVector<CGLItem*> sorted(QVector<CGLItem*> items, qint64 used)
{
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
                if (CIntersect::CirclePoint(m, centre, radius * radius, p->p))
                    inCircle.append(p);
                if (CIntersect::RectPoint(m, lo, hi, p->p))
                    inRect.append(p);
            }
            std::sort(inCircle.begin(), inCircle.end());
            std::sort(inRect.begin(), inRect.end());

            qint64 used = 0;
            tree.root.Intersect(m, centre, radius, found, used, capacity, -1, false);
            ASSERT_EQ(sorted(found, used), inCircle) << "circle query " << q;
            used = 0;
            tree.root.Intersect(m, lo, hi, found, used, capacity, -1, false);
            ASSERT_EQ(sorted(found, used), inRect) << "rectangle query " << q;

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
    CGLNode root(0);
    const double lo[3] = {0, 0, 0}, hi[3] = {4, 1, 1};
    root.setLimits(lo, hi);
    ASSERT_EQ(root.m_nSplitAxis, 0);
    ASSERT_EQ(root.m_SplitValue, 2.0);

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
    used = size = 0;
    root.m_pBelow->appendAllItems(under, used, size, -1, true);
    EXPECT_EQ(sorted(under, used), QVector<CGLItem*>{below});

    // The straddling child keeps the depth and box, and may not split on x again.
    const CGLNode* straddle = root.m_pStraddle;
    EXPECT_EQ(straddle->m_nDepth, 0);
    EXPECT_EQ(straddle->m_nSplitAllowed[0], 0);
    EXPECT_EQ(straddle->m_BoxMax[0], 4.0);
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
    const SCase cases[] = {
        {{1, 1, 1}, {1, 1, 1}, 0}, // ties keep the earlier axis
        {{1, 2, 1}, {1, 1, 1}, 1}, {{1, 2, 3}, {1, 1, 1}, 2}, {{1, 2, 3}, {1, 1, 0}, 1},
        {{5, 2, 3}, {0, 1, 1}, 2}, {{5, 3, 2}, {0, 1, 1}, 1}, {{5, 3, 2}, {0, 0, 1}, 2},
    };
    for (const SCase& c : cases) {
        CGLNode node(0);
        std::copy(c.allowed, c.allowed + 3, node.m_nSplitAllowed);
        const double lo[3] = {-1, -1, -1};
        node.setLimits(lo, c.hi);
        EXPECT_EQ(node.m_nSplitAxis, c.axis) << c.hi[0] << c.hi[1] << c.hi[2];
        EXPECT_EQ(node.m_SplitValue, (c.hi[c.axis] - 1) / 2);
    }
}

TEST(CGLNode, KindMaskAndFlaggedItems)
{
    CGLNode root(0);
    setUnitRoot(root);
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
    tree.root.clearData();
    EXPECT_TRUE(tree.root.m_Items.isEmpty());
    EXPECT_EQ(tree.root.m_pBelow, nullptr);
    EXPECT_EQ(tree.root.m_pStraddle, nullptr);
    EXPECT_EQ(tree.root.m_pAbove, nullptr);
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
            stored.makeItem<CTestPoint>(p.x, p.y, p.z);
        }
        // A heap item in the stored tree is deleted with it, as before.
        stored.addItem(new CTestPoint(0.5, 0.5, 0.5));
        heap.addItem(new CTestPoint(0.5, 0.5, 0.5));
    };
    DMatrix4x4 identity;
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
    ASSERT_GT(expected.size(), 100);
    EXPECT_EQ(hits(stored), expected);
    // Where the stored items lie, in the tree's order.
    auto storedAddresses = [&] {
        QVector<CGLItem*> all;
        qint64 used = 0, size = 0;
        stored.appendAllItems(all, used, size, -1, true);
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
    fill();
    EXPECT_EQ(hits(stored), expected);
    // The rebuilt items sit where the first ones did.
    EXPECT_EQ(storedAddresses(), first);
}
