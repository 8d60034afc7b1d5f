/*
 * Checks the tables and helpers of CAlgebra for cutting a cube cell into triangles. A case is a
 * number from 0 to 255 with one bit per corner, and the three bits of a corner's number are its
 * places along the axes, so the ends of a cell edge differ in one bit. The first two tests compare
 * the tables with that geometry and with fixed lists; the others check corner lists and the search
 * for ids.
 */
#include "core/CAlgebra.h"
#include "core/IVector3D.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
using Edge = std::pair<qint64, qint64>;

Edge edge(qint64 a, qint64 b)
{
    // The smaller corner comes first, so that 4-0 and 0-4 count as one edge in a set.
    return a < b ? Edge(a, b) : Edge(b, a);
}
} // namespace

TEST(CAlgebra, TablesCoverEveryCase)
{
    const CAlgebra& algebra = Algebra();
    EXPECT_EQ(&algebra, &Algebra());
    ASSERT_EQ(algebra.m_TriangleEdges.size(), 256);
    ASSERT_EQ(algebra.m_BaseCase.size(), 256);
    ASSERT_EQ(algebra.m_pTriangleEdges.size(), 256);
    ASSERT_EQ(algebra.m_nTriangleEdgeCount.size(), 256);

    std::map<qint64, int> casesPerTriangleCount;
    for (int c = 0; c < 256; ++c) {
        const QVector<qint64>& edges = algebra.m_TriangleEdges[c];
        // A triangle takes six entries: three points, each on the cell edge between two listed
        // corners.
        ASSERT_EQ(edges.size() % 6, 0) << c;
        ++casesPerTriangleCount[edges.size() / 6];
        EXPECT_EQ(algebra.m_nTriangleEdgeCount[c], edges.size());
        EXPECT_EQ(algebra.m_pTriangleEdges[c], edges.constData());

        // Exactly the cell edges whose corners lie on different sides.
        std::set<Edge> expected;
        for (qint64 a = 0; a < 8; ++a) {
            for (qint64 axis = 0; axis < 3; ++axis) {
                // Setting a bit that is set already leaves b equal to a, so each edge is met once,
                // from its lower end. Case 1 expects 0-1, 0-2 and 0-4.
                const qint64 b = a | (qint64(1) << axis);
                if (b != a && (((c >> a) & 1) != ((c >> b) & 1)))
                    expected.insert(edge(a, b));
            }
        }
        std::set<Edge> used;
        for (int i = 0; i < edges.size(); i += 2) {
            const qint64 differ = edges[i] ^ edges[i + 1];
            ASSERT_TRUE(differ == 1 || differ == 2 || differ == 4) << "case " << c << " is no cell edge";
            used.insert(edge(edges[i], edges[i + 1]));
        }
        EXPECT_EQ(used, expected) << "case " << c;
    }
    // The counts add up to the 256 cases; the two without triangles are 0 and 255, where no edge
    // is crossed.
    EXPECT_EQ(casesPerTriangleCount, (std::map<qint64, int>{{0, 2}, {1, 16}, {2, 62}, {3, 112}, {4, 64}}));

    EXPECT_EQ(algebra.m_BaseCase[0], 0);
    EXPECT_EQ(algebra.m_BaseCase[255], 0);
    for (int corner = 0; corner < 8; ++corner) {
        EXPECT_EQ(algebra.m_BaseCase[1 << corner], 1) << corner;
        EXPECT_EQ(algebra.m_BaseCase[255 ^ (1 << corner)], 1) << corner;
    }
}

TEST(CAlgebra, GeneratedCasesKeepEdgeOrder)
{
    // The order of the points and of their two corners matters here, unlike in the sets above.
    // Case 254 is the complement of case 1 and has the same list; case 150 (corners 1, 2, 4, 7)
    // cuts off each of its corners with a separate triangle.
    const CAlgebra& algebra = Algebra();
    const std::map<int, QVector<qint64>> cases = {
        {1, {0, 1, 0, 4, 0, 2}},
        {2, {1, 0, 1, 5, 1, 3}},
        {3, {0, 4, 1, 5, 0, 2, 0, 2, 1, 5, 1, 3}},
        {6, {2, 3, 2, 6, 2, 0, 0, 1, 1, 5, 3, 1}},
        {15, {0, 4, 1, 5, 3, 7, 0, 4, 2, 6, 3, 7}},
        {150, {4, 5, 4, 0, 4, 6, 1, 5, 1, 0, 1, 3, 7, 5, 7, 6, 7, 3, 2, 6, 2, 0, 2, 3}},
        {254, {0, 1, 0, 4, 0, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(algebra.m_TriangleEdges[c.first], c.second) << "case " << c.first;
}

TEST(CAlgebra, CornerListHelpers)
{
    const CAlgebra& algebra = Algebra();
    // The first vector orders the axes, the second mirrors them. With (2, 0, 1), position 1 steps
    // along axis 2 to corner 4 and position 2 along axis 0 to corner 1.
    EXPECT_EQ(algebra.calcIndexList(IVector3D(0, 1, 2), IVector3D(0, 0, 0)), QVector<qint64>({0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(algebra.calcIndexList(IVector3D(0, 1, 2), IVector3D(1, 0, 0)), QVector<qint64>({1, 0, 3, 2, 5, 4, 7, 6}));
    EXPECT_EQ(algebra.calcIndexList(IVector3D(2, 0, 1), IVector3D(0, 0, 0)), QVector<qint64>({0, 4, 1, 5, 2, 6, 3, 7}));

    EXPECT_EQ(algebra.flipBitSign({1, 4, 5}), QVector<qint64>({0, 2, 3, 6, 7}));
    EXPECT_EQ(algebra.calcBitIndexList(50), QVector<qint64>({1, 4, 5}));
    EXPECT_EQ(algebra.calcBitMask({1, 4, 5}), 50);
    EXPECT_EQ(algebra.calcBitMask({5, 1, 4, 4, 9, -1}), 50); // repeats once, others ignored
    // Corners renumbered by their positions in the order.
    EXPECT_EQ(algebra.calcBitMask({1}, {1, 0, 3, 2, 5, 4, 7, 6}), 1);
    // Corners 0 and 7 stand at positions 7 and 0: 128 + 1 = 129.
    EXPECT_EQ(algebra.calcBitMask({0, 7}, {7, 6, 5, 4, 3, 2, 1, 0}), 129);
    EXPECT_EQ(algebra.calcVertexList({0, 1, 0, 4}, {1, 0, 3, 2, 5, 4, 7, 6}), QVector<qint64>({1, 0, 1, 5}));
}

TEST(CAlgebra, IdIndexBisects)
{
    const QVector<qint64> ids = {1, 3, 7, 9};
    struct SCase
    {
        qint64 id;
        qint64 index;
    };
    const SCase cases[] = {{1, 0}, {3, 1}, {7, 2}, {9, 3}, {8, -1}, {0, -1}, {10, -1}, {4, -1}};
    for (const SCase& c : cases)
        EXPECT_EQ(CAlgebra::IdIndex(c.id, ids), c.index) << c.id;
    EXPECT_EQ(CAlgebra::IdIndex(5, {}), -1);
    EXPECT_EQ(CAlgebra::IdIndex(5, {5}), 0);

    QVector<qint64> many;
    // Ids 2, 5, 8 and so on leave gaps, so 3 * i + 3 is never in the list.
    for (qint64 i = 0; i < 1000; ++i)
        many.append(3 * i + 2);
    for (qint64 i = 0; i < 1000; ++i) {
        ASSERT_EQ(CAlgebra::IdIndex(3 * i + 2, many), i);
        ASSERT_EQ(CAlgebra::IdIndex(3 * i + 3, many), -1);
    }
    // Within a sub-range only.
    EXPECT_EQ(CAlgebra::searchIdIndex(7, ids, 1, 3), 2);
    // Id 1 is in the list, but at index 0, before the range.
    EXPECT_EQ(CAlgebra::searchIdIndex(1, ids, 1, 3), -1);
    EXPECT_EQ(CAlgebra::searchIdIndex(7, ids, 3, 1), -1);
    EXPECT_EQ(CAlgebra::searchIdIndex(7, ids, 0, 4), -1); // past the end of the list
}
