/*
 * Builds CGridNode trees over a Cartesian grid whose boxes can be worked out by hand, and checks
 * how they split and what their searches return. The constructor builds the whole tree and asks
 * the grid for one box per node; the searches then go by those stored boxes. Helpers walk the
 * finished tree through its public links to collect leaves, and the searches are compared with a
 * plain test of each leaf or pair of leaves.
 */
#include "core/CGridNode.h"
#include "core/IGridBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <set>

namespace
{
// A Cartesian grid: point (i, j, k) at origin + spacing * (i, j, k).
class CBoxGrid : public IGridBounds
{
public:
    CBoxGrid(double ox, double oy, double oz, double spacing = 1.0) : origin{ox, oy, oz}, spacing(spacing) {}

    // Leaves the box inverted, lowest value above highest, when valid is false; otherwise gives
    // the two corner points widened by the margin. Each call is counted and its margin noted for
    // the tests to read.
    void CalculateMinMax(const qint64* first, const qint64* last, double* boxMin, double* boxMax,
                         double margin) override
    {
        ++calls;
        margins.insert(margin);
        for (int a = 0; a < 3; ++a) {
            boxMin[a] = DBL_MAX;
            boxMax[a] = -DBL_MAX;
        }
        if (!valid)
            return;
        for (int a = 0; a < 3; ++a) {
            boxMin[a] = origin[a] + spacing * first[a] - margin;
            boxMax[a] = origin[a] + spacing * last[a] + margin;
        }
    }

    double origin[3];
    double spacing;
    bool valid = true;
    int calls = 0;
    std::set<double> margins;
};

QVector<qint64> range(const CGridNode* node)
{
    return {node->m_IJKMin[0], node->m_IJKMin[1], node->m_IJKMin[2],
            node->m_IJKMax[0], node->m_IJKMax[1], node->m_IJKMax[2]};
}

int nodeCount(const CGridNode* node)
{
    return node ? 1 + nodeCount(node->m_pLow) + nodeCount(node->m_pHigh) : 0;
}

// Goes low before high, and the point search test compares its lists in that order. With
// pairSearch set it stops at level 2 as well, where the search for pairs ends even if the node has
// children.
void collectLeaves(CGridNode* node, QVector<CGridNode*>& leaves, bool pairSearch)
{
    if (!node->m_pLow || (pairSearch && node->m_nLevel == 2)) {
        leaves.append(node);
        return;
    }
    collectLeaves(node->m_pLow, leaves, pairSearch);
    collectLeaves(node->m_pHigh, leaves, pairSearch);
}

bool boxesOverlap(const CGridNode* a, const CGridNode* b)
{
    for (int x = 0; x < 3; ++x) {
        if (b->m_BoxMin[x] > a->m_BoxMax[x] || a->m_BoxMin[x] > b->m_BoxMax[x])
            return false;
        // Boxes that only touch along an axis do not count, unless a has no extent along it. Only
        // a's thickness is asked, so the order of the arguments matters.
        if (a->m_BoxMax[x] > a->m_BoxMin[x] && (a->m_BoxMax[x] == b->m_BoxMin[x] || a->m_BoxMin[x] == b->m_BoxMax[x]))
            return false;
    }
    return true;
}
} // namespace

TEST(CGridNode, SplitsLongestIndexDirection)
{
    CBoxGrid grid(0, 0, 0);
    const qint64 first[3] = {0, 0, 0}, last[3] = {4, 10, 2};
    CGridNode root(&grid, first, last);
    EXPECT_EQ(root.m_nLevel, 2);
    ASSERT_NE(root.m_pLow, nullptr);
    ASSERT_NE(root.m_pHigh, nullptr);
    // The cut is at the middle index, rounded down, and both halves keep it: y from 0 to 10 gives
    // 0 to 5 and 5 to 10, and the latter is then cut at 7.
    EXPECT_EQ(range(root.m_pLow), QVector<qint64>({0, 0, 0, 4, 5, 2}));
    EXPECT_EQ(range(root.m_pHigh), QVector<qint64>({0, 5, 0, 4, 10, 2}));
    EXPECT_EQ(range(root.m_pLow->m_pLow), QVector<qint64>({0, 0, 0, 4, 2, 2}));
    EXPECT_EQ(range(root.m_pLow->m_pHigh), QVector<qint64>({0, 2, 0, 4, 5, 2}));
    EXPECT_EQ(range(root.m_pHigh->m_pLow), QVector<qint64>({0, 5, 0, 4, 7, 2}));
    EXPECT_EQ(range(root.m_pHigh->m_pHigh), QVector<qint64>({0, 7, 0, 4, 10, 2}));
    EXPECT_EQ(root.getLeafCount(), 4);
    EXPECT_EQ(root.m_pLow->m_pLow->getLeafCount(), 1);
    EXPECT_EQ(root.m_pLow->m_pLow->m_pLow, nullptr);
    EXPECT_EQ(root.m_pHigh->m_BoxMin[1], 5.0);
    EXPECT_EQ(root.m_pHigh->m_BoxMax[1], 10.0);

    // One box query per node, without margin.
    EXPECT_EQ(grid.calls, nodeCount(&root));
    EXPECT_EQ(grid.margins, std::set<double>({0.0}));
}

TEST(CGridNode, LevelsAndTies)
{
    CBoxGrid grid(0, 0, 0);
    struct SCase
    {
        qint64 last[3];
        qint64 level;
        int splitAxis; // -1 for a leaf
    };
    // An extent of 4 stays a leaf and 5 is split. On equal extents the lower axis wins: (5, 5, 5)
    // is cut in x, (2, 6, 6) in y. The level changes from 2 to 1 between extents of 24 and 25.
    const SCase cases[] = {
        {{4, 4, 4}, 1, -1}, {{5, 5, 5}, 2, 0}, {{3, 24, 3}, 2, 1},
        {{3, 25, 3}, 1, 1}, {{2, 6, 6}, 2, 1}, {{2, 2, 30}, 1, 2},
    };
    for (const SCase& c : cases) {
        const qint64 first[3] = {0, 0, 0};
        CGridNode node(&grid, first, c.last);
        EXPECT_EQ(node.m_nLevel, c.level) << c.last[0] << " " << c.last[1] << " " << c.last[2];
        if (c.splitAxis < 0) {
            EXPECT_EQ(node.m_pLow, nullptr);
            continue;
        }
        ASSERT_NE(node.m_pLow, nullptr);
        EXPECT_EQ(node.m_pLow->m_IJKMax[c.splitAxis], c.last[c.splitAxis] / 2);
        EXPECT_EQ(node.m_pHigh->m_IJKMin[c.splitAxis], c.last[c.splitAxis] / 2);
    }
}

TEST(CGridNode, PointSearchFindsEveryContainingLeaf)
{
    // A spacing of 0.25 is exact in binary, so points on shared faces compare equal. The root is
    // cut in x at (1 + 41) / 2 = 21, which lies at -3 + 21 * 0.25 = 2.25.
    CBoxGrid grid(-3, 2, 0.5, 0.25);
    const qint64 first[3] = {1, 1, 1}, last[3] = {41, 17, 9};
    CGridNode root(&grid, first, last);
    QVector<CGridNode*> leaves;
    collectLeaves(&root, leaves, false);
    ASSERT_EQ(leaves.size(), root.getLeafCount());

    const double points[][3] = {
        {-1.1, 4.1, 2.1},                        // interior of one leaf
        {2.25, 4.1, 2.1},                        // on the face the root halves share (i = 21)
        {-2.75, 2.25, 0.75}, {7.25, 6.25, 2.75}, // corners of the grid's box
        {7.3, 4, 2},                             // outside
    };
    for (const auto& p : points) {
        QVector<CGridNode*> expected;
        for (CGridNode* leaf : leaves) {
            if (leaf->isIntersect(p))
                expected.append(leaf);
        }
        QVector<CGridNode*> found;
        root.searchIntersect(p, found);
        EXPECT_EQ(found, expected) << p[0] << " " << p[1] << " " << p[2];
    }
    QVector<CGridNode*> shared;
    root.searchIntersect(points[1], shared);
    EXPECT_GT(shared.size(), 1);

    // A range without a valid point has an inverted box and finds nothing.
    grid.valid = false;
    // Built after the switch, because boxes are fetched during construction; the existing root
    // keeps its own.
    CGridNode empty(&grid, first, last);
    QVector<CGridNode*> none;
    empty.searchIntersect(points[0], none);
    EXPECT_TRUE(none.isEmpty());
}

TEST(CGridNode, PairSearchMatchesBruteForce)
{
    CBoxGrid gridA(0, 0, 0, 0.1);
    CBoxGrid gridB(1.53, 0.71, -0.4, 0.07);
    const qint64 firstA[3] = {0, 0, 0}, lastA[3] = {60, 30, 12};
    const qint64 firstB[3] = {0, 0, 0}, lastB[3] = {50, 70, 20};
    CGridNode a(&gridA, firstA, lastA);
    CGridNode b(&gridB, firstB, lastB);

    QVector<CGridNode*> mine, others;
    a.searchIntersect(&b, mine, others);
    ASSERT_EQ(mine.size(), others.size());
    // Without this an empty search and an empty expectation would agree and prove nothing.
    ASSERT_FALSE(mine.isEmpty());

    QVector<CGridNode*> leavesA, leavesB;
    collectLeaves(&a, leavesA, true);
    collectLeaves(&b, leavesB, true);
    std::set<std::pair<CGridNode*, CGridNode*>> expected;
    for (CGridNode* x : leavesA) {
        for (CGridNode* y : leavesB) {
            if (boxesOverlap(x, y))
                expected.insert({x, y});
        }
    }
    std::set<std::pair<CGridNode*, CGridNode*>> found;
    for (int i = 0; i < mine.size(); ++i)
        found.insert({mine[i], others[i]});
    // A pair listed twice would collapse in the set, and the sizes would differ.
    EXPECT_EQ(found.size(), size_t(mine.size())); // no pair twice
    EXPECT_EQ(found, expected);
    for (CGridNode* node : mine)
        EXPECT_TRUE(node->m_nLevel == 2 || !node->m_pLow);
}

TEST(CGridNode, TouchingGridsPairOnlyWhenFlat)
{
    // B starts where A ends in x.
    CBoxGrid gridA(0, 0, 0), gridB(10, 0, 0);
    const qint64 first[3] = {0, 0, 0}, last[3] = {10, 10, 10};
    CGridNode a(&gridA, first, last);
    CGridNode b(&gridB, first, last);
    QVector<CGridNode*> mine, others;
    a.searchIntersect(&b, mine, others);
    EXPECT_TRUE(mine.isEmpty());
    EXPECT_TRUE(others.isEmpty());

    // A two-dimensional A lying in B's face plane x = 10 still pairs with it.
    CBoxGrid flat(10, 0, 0);
    // No extent in x leaves the box at x = 10 on both sides, the flat case that boxesOverlap lets
    // through too. The result lists are still empty from the search above.
    const qint64 flatLast[3] = {0, 10, 10};
    CGridNode f(&flat, first, flatLast);
    f.searchIntersect(&b, mine, others);
    EXPECT_FALSE(mine.isEmpty());
    EXPECT_EQ(mine.size(), others.size());
}

TEST(CGridNode, ClearDataLeavesALeaf)
{
    CBoxGrid grid(0, 0, 0);
    const qint64 first[3] = {0, 0, 0}, last[3] = {40, 40, 40};
    CGridNode root(&grid, first, last);
    EXPECT_GT(root.getLeafCount(), 1);
    // Drops the children but keeps the index range and the box, so the node answers searches
    // itself from now on.
    root.ClearData();
    EXPECT_EQ(root.m_pLow, nullptr);
    EXPECT_EQ(root.m_pHigh, nullptr);
    EXPECT_EQ(root.getLeafCount(), 1);
    EXPECT_EQ(range(&root), QVector<qint64>({0, 0, 0, 40, 40, 40}));
    EXPECT_EQ(root.m_BoxMax[2], 40.0);
    const double p[3] = {1, 2, 3};
    QVector<CGridNode*> found;
    root.searchIntersect(p, found);
    EXPECT_EQ(found, QVector<CGridNode*>{&root});
}
