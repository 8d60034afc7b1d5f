/*
 * Checks the basic queries of a structured grid: counts and index arithmetic, point lookups,
 * handedness, sample points, cell centres and face corners, ranges and tolerant comparison. The
 * index test only sizes its grids with setData and reads no coordinates, while the tests that need
 * points get a grid from makeMemoryGrid, whose optional function maps (i, j, k) to a point.
 * Without that function a point equals its own indices, so expected values can be read off
 * directly. No state is shared between tests, but in the range test the order of calls matters
 * because the grid remembers its ranges.
 */
#include "data/grid/CGridDoublePrecision.h"

#include "data/grid/GridTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

TEST(GridBase, IndexArithmetic)
{
    CGridDoublePrecision fresh;
    EXPECT_EQ(fresh.getDimension(), IVector3D(0, 0, 0));
    EXPECT_EQ(fresh.getIJKOffset(), IVector3D(1, 1, 1));
    // Cells are points minus one in each direction, so a grid without data reports -1 and not 0.
    // Only a direction of exactly one point is lifted to one cell, as the first case below shows.
    EXPECT_EQ(fresh.getCellDimension(), IVector3D(-1, -1, -1));

    struct SCase
    {
        IVector3D dimension;
        IVector3D cells;
        // Edges and faces are summed over the three directions. For 3 x 3 x 2 points the edges are
        // 2*3*2 + 3*2*2 + 3*3*1 = 33 and the faces 3*2*1 + 2*3*1 + 2*2*2 = 20.
        qint64 cellCount, pointCount, edgeCount, faceCount;
    } cases[] = {
        {{1, 10, 10}, {1, 9, 9}, 81, 100, 1 * 10 * 10 + 1 * 9 * 10 + 1 * 10 * 9, 1 * 9 * 9 + 1 * 10 * 9 + 1 * 9 * 10},
        {{3, 3, 2}, {2, 2, 1}, 4, 18, 33, 20},
        {{5, 5, 5}, {4, 4, 4}, 64, 125, 300, 240},
    };
    for (const SCase& c : cases) {
        CGridDoublePrecision grid;
        grid.setData("g", 0, c.dimension, IVector3D(1, 1, 1), true);
        EXPECT_EQ(grid.getCellDimension(), c.cells);
        EXPECT_EQ(grid.getCellCount(), c.cellCount);
        EXPECT_EQ(grid.getPointCount(), c.pointCount);
        EXPECT_EQ(grid.getEdgeCount(), c.edgeCount);
        EXPECT_EQ(grid.getFaceCount(), c.faceCount);
    }

    CGridDoublePrecision grid;
    grid.setData("g", 0, IVector3D(5, 5, 5), IVector3D(1, 1, 1), true);
    EXPECT_EQ(grid.getCellIndex(2, 1, 1), 1);
    // The cell index starts at zero and steps by rows of 4 cells, not by rows of 5 points, so it
    // cannot be used as a point index.
    EXPECT_EQ(grid.getCellIndex(1, 2, 1), 4);
    EXPECT_EQ(grid.getIJKMax(), IVector3D(5, 5, 5));
    // Counting from the far end of J: 5 + 1 - 2 = 4.
    EXPECT_EQ(grid.getReversedIndex(Direction_J, 2), 4);

    CGridDoublePrecision shifted;
    shifted.setData("g", 0, IVector3D(4, 3, 2), IVector3D(11, 2, 3), true);
    EXPECT_EQ(shifted.extractIJK(0), IVector3D(11, 2, 3));
    EXPECT_EQ(shifted.extractIJK(4 * 3), IVector3D(11, 2, 4));
    // 19 = 12 + 4 + 3 is one K layer, one J row and three steps in I, added to the offset (11, 2,
    // 3).
    EXPECT_EQ(shifted.extractIJK(4 * 3 + 4 + 3), IVector3D(14, 3, 4));
    // The upper limit is inclusive and equals offset + dimension - 1, here 11 + 4 - 1 = 14 in I.
    EXPECT_TRUE(shifted.isInsideRange(14, 4, 4));
    EXPECT_FALSE(shifted.isInsideRange(15, 4, 4));
    EXPECT_FALSE(shifted.isValid(10, 2, 3));
    EXPECT_EQ(shifted.getIJKMax(), IVector3D(14, 4, 4));
}

TEST(GridBase, PointLookupsAgreeAcrossOverloads)
{
    auto grid = makeMemoryGrid(IVector3D(5, 5, 5));
    const qint64 i = 2, j = 1, k = 3;
    const qint64 n = (i - 1) + 5 * ((j - 1) + 5 * (k - 1));
    const DVector3D expected(2, 1, 3);
    double out[3];
    grid->getP(i, j, k, out);
    EXPECT_EQ(DVector3D(out), expected);
    grid->getP(IVector3D(i, j, k), out);
    EXPECT_EQ(DVector3D(out), expected);
    grid->getP(n, out);
    EXPECT_EQ(DVector3D(out), expected);
    DVector3D v;
    grid->getP(i, j, k, v);
    EXPECT_EQ(v, expected);
    grid->getP(IVector3D(i, j, k), v);
    EXPECT_EQ(v, expected);
    grid->getP(n, v);
    EXPECT_EQ(v, expected);
    EXPECT_EQ(grid->getP(i, j, k), expected);
    EXPECT_EQ(grid->getP(IVector3D(i, j, k)), expected);
    EXPECT_EQ(grid->getP(n), expected);
    // Only the linear index is checked: i beyond the block wraps into the next row.
    EXPECT_EQ(grid->getP(6, 1, 1), DVector3D(1, 2, 1));
}

TEST(GridBase, HandednessFromTheProbeCell)
{
    auto right = makeMemoryGrid(IVector3D(10, 10, 10));
    EXPECT_TRUE(right->getIsRightHand());
    // Swapping J and K in the coordinates mirrors the block, which turns a right-handed system
    // into a left-handed one.
    auto left = makeMemoryGrid(IVector3D(10, 10, 10),
                               [](qint64 i, qint64 j, qint64 k) { return DVector3D(double(i), double(k), double(j)); });
    EXPECT_FALSE(left->getIsRightHand());
    // Flat blocks and shifted blocks answer true without looking.
    auto flat = makeMemoryGrid(IVector3D(10, 10, 1),
                               [](qint64 i, qint64 j, qint64) { return DVector3D(double(i), double(-j), 0.0); });
    EXPECT_TRUE(flat->getIsRightHand());
    // The mapping is the swapped one that was reported as left-handed above, so the answer here
    // does not describe the geometry.
    auto shifted = makeMemoryGrid(
        IVector3D(4, 4, 4), [](qint64 i, qint64 j, qint64 k) { return DVector3D(double(i), double(k), double(j)); },
        IVector3D(2, 1, 1));
    EXPECT_TRUE(shifted->getIsRightHand());
}

TEST(GridBase, IdentificationSamples)
{
    auto grid = makeMemoryGrid(IVector3D(10, 6, 3));
    const QVector<DVector3D> points = grid->getIdentifyPointList();
    ASSERT_EQ(points.size(), 4);
    EXPECT_EQ(points[0], DVector3D(1, 1, 1));
    EXPECT_EQ(points[1], DVector3D(5, 3, 1));
    EXPECT_EQ(points[2], DVector3D(10, 6, 3));
    EXPECT_EQ(points[3], DVector3D(3, 3, 1));
    // An index past the four samples yields the origin instead of failing.
    EXPECT_EQ(grid->getIdentifyPoint(4), DVector3D(0, 0, 0));

    const QVector<IVector3D> deltas = grid->getIdentifyDeltaIJKList();
    ASSERT_GE(deltas.size(), 5);
    EXPECT_EQ(deltas[0], IVector3D(1, 1, 2));
    EXPECT_EQ(deltas[1], IVector3D(10, 1, 1));
    EXPECT_EQ(deltas[4], IVector3D(10, 6, 3));
    // Lattice steps ceil(10/4) = 3, ceil(6/4) = 2, ceil(3/4) = 1: 4 x 3 x 3 points.
    EXPECT_EQ(deltas.size(), 5 + 4 * 3 * 3);
    EXPECT_EQ(deltas[5], IVector3D(1, 1, 1));
    EXPECT_EQ(deltas.last(), IVector3D(10, 5, 3));

    auto single = makeMemoryGrid(IVector3D(1, 1, 1));
    // A single point gets the five fixed entries and no lattice entry.
    EXPECT_EQ(single->getIdentifyDeltaIJKList(), QVector<IVector3D>(5, IVector3D(1, 1, 1)));
}

TEST(GridBase, CellCentreMergesCollapsedCorners)
{
    // The K-top layer coincides with the K-bottom layer.
    auto grid = makeMemoryGrid(IVector3D(2, 2, 2),
                               [](qint64 i, qint64 j, qint64) { return DVector3D(double(i), double(j), 0.0); });
    EXPECT_EQ(grid->getCell(1, 1, 1, 1e-9), DVector3D(1.5, 1.5, 0.0));
    // With tolerance -1 nothing merges: eight corners averaged.
    EXPECT_EQ(grid->getCell(IVector3D(1, 1, 1), -1.0), DVector3D(1.5, 1.5, 0.0));
    // The collapsed block gives one centre with and without merging, because each of its four
    // positions occurs exactly twice and the average keeps its balance.
    auto cube = makeMemoryGrid(IVector3D(3, 3, 3));
    double out[3];
    cube->getCell(2, 1, 2, out, 0.0);
    EXPECT_EQ(DVector3D(out), DVector3D(2.5, 1.5, 2.5));
    // A cell on the upper border has only its valid corners.
    EXPECT_EQ(cube->getCell(3, 3, 3, 0.0), DVector3D(3, 3, 3));
}

TEST(GridBase, CellFaceCornersInPlaneOrder)
{
    auto grid = makeMemoryGrid(IVector3D(3, 3, 3));
    DVector3D p1, p2, p3, p4;
    grid->CellFace(IVector3D(1, 1, 1), Face_Kmax, p1, p2, p3, p4);
    EXPECT_EQ(p1, DVector3D(1, 1, 2));
    EXPECT_EQ(p2, DVector3D(2, 1, 2));
    EXPECT_EQ(p3, DVector3D(1, 2, 2));
    EXPECT_EQ(p4, DVector3D(2, 2, 2));
    grid->CellFace(IVector3D(2, 1, 1), Face_Jmin, p1, p2, p3, p4);
    EXPECT_EQ(p2, DVector3D(2, 1, 2));
    EXPECT_EQ(p3, DVector3D(3, 1, 1));
    // The corners of cell (2, 2, 2) run from 2 to 3, so the (1, 1, 1) returned for face value 7 is
    // not one of them.
    grid->CellFace(IVector3D(2, 2, 2), Face_e(7), p1, p2, p3, p4);
    EXPECT_EQ(p4, DVector3D(1, 1, 1));
}

TEST(GridBase, RangesAndExtremes)
{
    // X takes the values 1, 2, 0, 1 along I, so its extremes lie inside the row; Y falls from -1
    // to -3 and Z is 1 or 4.
    auto grid = makeMemoryGrid(IVector3D(4, 3, 2), [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(double(i % 3), double(-j), double(k * k));
    });
    // Storage grids scan their arrays; ties keep the first point in I-fastest order.
    EXPECT_EQ(grid->Range(Y, false), qMakePair(CGrid::s_dUnset, -CGrid::s_dUnset));
    EXPECT_EQ(grid->Range(X, true), qMakePair(0.0, 2.0));
    EXPECT_EQ(grid->MinIJK(X), IVector3D(3, 1, 1));
    EXPECT_EQ(grid->MaxIJK(X), IVector3D(2, 1, 1));
    // Y was unset at the start and is known now, although only X has been asked for: the scan
    // fills the other directions too.
    EXPECT_EQ(grid->Range(Y, false), qMakePair(-3.0, -1.0));
    EXPECT_EQ(grid->MaxIJK(Z), IVector3D(1, 1, 2));
    // A range set once is not recomputed.
    grid->setRange(X, -5.0, 5.0);
    EXPECT_EQ(grid->Range(X, true), qMakePair(-5.0, 5.0));

    // The value at a point is -2 * (-j) + k * k, which runs from 2 + 1 = 3 to 6 + 4 = 10.
    const QPair<double, double> plane =
        grid->RangePlaneNormal(DVector3D(0, -2, 1), IVector3D(1, 1, 1), IVector3D(4, 3, 2));
    EXPECT_EQ(plane, qMakePair(3.0, 10.0));

    double lo[3], hi[3];
    const qint64 first[3] = {2, 2, 1};
    const qint64 last[3] = {3, 3, 2};
    // The last argument widens the box on both sides. X is 2 and 0 at i = 2 and 3, so 0..2 becomes
    // -0.5..2.5.
    grid->CalculateMinMax(first, last, lo, hi, 0.5);
    EXPECT_EQ(DVector3D(lo), DVector3D(-0.5, -3.5, 0.5));
    EXPECT_EQ(DVector3D(hi), DVector3D(2.5, -1.5, 4.5));

    // With no valid point in the range the limits stay inverted, minimum above maximum, which
    // marks the result as empty.
    const qint64 outside[3] = {7, 7, 7};
    grid->CalculateMinMax(outside, outside, lo, hi, 0.0);
    EXPECT_EQ(lo[0], CGrid::s_dUnset);
    EXPECT_EQ(hi[2], -CGrid::s_dUnset);
}

TEST(GridBase, RangePlaneNormalOfBoxesOverManyRows)
{
    // Enough rows for the walk to go in parts, in both precisions, against every boundary point.
    const IVector3D dimension(37, 29, 23);
    const IVector3D offset(3, 2, 5);
    const auto wavy = [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(i + 0.3 * std::sin(0.7 * j), j - 0.2 * std::cos(0.5 * k), k + 0.01 * double(i * j));
    };
    std::vector<std::unique_ptr<CGrid>> grids;
    grids.push_back(makeMemoryGrid<CGridDoublePrecision>(dimension, wavy, offset));
    grids.push_back(makeMemoryGrid<CGridSinglePrecision>(dimension, wavy, offset));
    const IVector3D last = offset + dimension - IVector3D(1, 1, 1);
    // The third box is a single K layer, where each point lies on the boundary and the loop below
    // skips none.
    const IVector3D boxes[][2] = {
        {offset, last}, {IVector3D(5, 4, 8), IVector3D(30, 27, 20)}, {IVector3D(4, 3, 9), IVector3D(39, 25, 9)}};
    for (const auto& grid : grids) {
        for (const DVector3D& normal : {DVector3D(1, 0, 0), DVector3D(0, 0, 1), DVector3D(0.3, -0.8, 0.52)}) {
            for (const auto& box : boxes) {
                const IVector3D& lo = box[0];
                const IVector3D& hi = box[1];
                double minimum = CGrid::s_dUnset;
                double maximum = -CGrid::s_dUnset;
                for (qint64 k = lo.k; k <= hi.k; ++k)
                    for (qint64 j = lo.j; j <= hi.j; ++j)
                        for (qint64 i = lo.i; i <= hi.i; ++i) {
                            if (i != lo.i && i != hi.i && j != lo.j && j != hi.j && k != lo.k && k != hi.k)
                                continue;
                            double p[3] = {0.0, 0.0, 0.0};
                            grid->getP(i, j, k, p);
                            // The final comparison is exact, so regrouping this sum could round
                            // differently and break the match.
                            const double s = normal.x * p[0] + normal.y * p[1] + normal.z * p[2];
                            minimum = std::min(minimum, s);
                            maximum = std::max(maximum, s);
                        }
                EXPECT_EQ(grid->RangePlaneNormal(normal, lo, hi), qMakePair(minimum, maximum))
                    << normal.x << " " << normal.y << " " << normal.z << " from " << lo.i << " " << lo.j << " " << lo.k;
            }
        }
    }
}

TEST(GridBase, FuzzyComparison)
{
    EXPECT_TRUE(CGrid::fuzzyCompare(0.0, 1e-13));
    EXPECT_FALSE(CGrid::fuzzyCompare(0.0, 1e-11));
    // The tolerance grows with the values: this difference is about 1e287 yet passes, while near
    // zero 1e-11 is already too much.
    EXPECT_TRUE(CGrid::fuzzyCompare(1e300, 1e300 * (1 + 1e-13)));
    EXPECT_FALSE(CGrid::fuzzyCompare(1.0, 1.0 + 1e-11));
    EXPECT_FALSE(CGrid::fuzzyCompare(CGrid::s_dUnset, -CGrid::s_dUnset));
}
