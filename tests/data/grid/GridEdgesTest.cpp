#include "framework/CPreferences.h"

#include "data/grid/GridTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A flat 3 x 3 (or n x 3) block in the plane z = 0 from the given corner.
std::unique_ptr<CGridDoublePrecision> flatBlock(double x0, double y0, qint64 nj = 3)
{
    return makeMemoryGrid(IVector3D(3, nj, 1), [=](qint64 i, qint64 j, qint64) {
        return DVector3D(x0 + double(i - 1), y0 + double(j - 1), 0.0);
    });
}

// Restores the angle limit after a test changed it.
struct SAngleLimit
{
    explicit SAngleLimit(double limit) { Preferences()->setParameter("Data.AngleLimit", limit, 0.5235987755982988); }
    ~SAngleLimit() { Preferences()->setParameter("Data.AngleLimit", 0.5235987755982988, 0.5235987755982988); }
};
} // namespace

TEST(GridEdges, MapPointToVector)
{
    const auto grid = flatBlock(0, 0);
    const QVector<DVector3D> line = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_EQ(grid->MapPointToVector(DVector3D(0.5, 0, 0), line), 0);
    EXPECT_EQ(grid->MapPointToVector(DVector3D(0.5, 1e-8, 0), line), -1);
    EXPECT_EQ(grid->MapPointToVector(DVector3D(0.5, 1e-10, 0), line), 0);
    EXPECT_EQ(grid->MapPointToVector(DVector3D(2, 0, 0), line), 3);
    EXPECT_EQ(grid->MapPointToVector(DVector3D(1.5, 0, 0), line), 2);
    EXPECT_EQ(grid->MapPointToVector(DVector3D(1, 0, 0), line), 0);
    EXPECT_EQ(grid->MapPointToVector(DVector3D(2.5, 0, 0), line), -1);
    EXPECT_EQ(grid->MapPointToVector(DVector3D(0, 0, 0), {}), -1);
    EXPECT_EQ(grid->MapPointToVector(DVector3D(0, 0, 0), {{0, 0, 0}}), 0);
}

TEST(GridEdges, EdgeDataOfAFace)
{
    const auto grid = flatBlock(0, 0, 4);
    // Face Kmin, edge 3 runs along J at i = ni (x = 2).
    const QVector<DVector3D>& points = grid->Edge(Face_Kmin, 3);
    ASSERT_EQ(points.size(), 4);
    EXPECT_EQ(points[0], DVector3D(2, 0, 0));
    EXPECT_EQ(points[3], DVector3D(2, 3, 0));
    EXPECT_EQ(grid->EdgeOut(Face_Kmin, 3)[1], DVector3D(-1, 0, 0));
    EXPECT_EQ(std::fabs(grid->EdgeNormal(Face_Kmin, 3)[3].z), 1.0);
    EXPECT_EQ(grid->EdgeMin(Face_Kmin, 3), DVector3D(2, 0, 0));
    EXPECT_EQ(grid->EdgeMax(Face_Kmin, 3), DVector3D(2, 3, 0));
    EXPECT_TRUE(grid->EdgeOverlap(Face_Kmin, 3, DVector3D(2 + 5e-10, 3 + 5e-10, 0), DVector3D(5, 5, 5)));
    EXPECT_FALSE(grid->EdgeOverlap(Face_Kmin, 3, DVector3D(2 + 2e-9, 0, 0), DVector3D(5, 5, 5)));
}

TEST(GridEdges, AdjacencyOfFaceEdges)
{
    const auto a = flatBlock(0, 0);
    // Side by side in one plane, sharing the line x = 2.
    const auto beside = flatBlock(2, 0);
    EXPECT_TRUE(a->EdgeAdjacent(Face_Kmin, 3, beside.get(), Face_Kmin, 1));
    EXPECT_FALSE(a->EdgeAdjacent(Face_Kmin, 1, beside.get(), Face_Kmin, 1));
    // Folded back onto the first: both faces extend to the same side.
    const auto folded = makeMemoryGrid(IVector3D(3, 3, 1), [](qint64 i, qint64 j, qint64) {
        return DVector3D(2.0 - double(i - 1), double(j - 1), 0.0);
    });
    EXPECT_FALSE(a->EdgeAdjacent(Face_Kmin, 3, folded.get(), Face_Kmin, 1));
    // At a right angle along the shared line.
    const auto upright = makeMemoryGrid(
        IVector3D(3, 3, 1), [](qint64 i, qint64 j, qint64) { return DVector3D(2.0, double(j - 1), double(i - 1)); });
    EXPECT_FALSE(a->EdgeAdjacent(Face_Kmin, 3, upright.get(), Face_Kmin, 1));
    {
        SAngleLimit wide(2.0);
        EXPECT_TRUE(a->EdgeAdjacent(Face_Kmin, 3, upright.get(), Face_Kmin, 1));
    }
    // One edge within the other, and one reaching past its end.
    const auto longer = flatBlock(0, 0, 5);
    const auto within = flatBlock(2, 2);
    const auto past = flatBlock(2, 3);
    EXPECT_TRUE(longer->EdgeAdjacent(Face_Kmin, 3, within.get(), Face_Kmin, 1));
    EXPECT_TRUE(within->EdgeAdjacent(Face_Kmin, 1, longer.get(), Face_Kmin, 3));
    EXPECT_TRUE(longer->EdgeAdjacent(Face_Kmin, 3, past.get(), Face_Kmin, 1));
    const auto away = flatBlock(2, 10);
    EXPECT_FALSE(longer->EdgeAdjacent(Face_Kmin, 3, away.get(), Face_Kmin, 1));
    // A face one point wide has no face cell to compare.
    const auto line =
        makeMemoryGrid(IVector3D(3, 1, 1), [](qint64 i, qint64, qint64) { return DVector3D(2.0, double(i - 1), 0.0); });
    EXPECT_FALSE(a->EdgeAdjacent(Face_Kmin, 3, line.get(), Face_Kmin, 0));
}

TEST(GridEdges, NormalsAroundAPoint)
{
    const auto grid = flatBlock(0, 0);
    EXPECT_EQ(grid->NormalAroundPoint(IVector3D(1, 1, 1), Direction_K).size(), 1);
    const QVector<DVector3D> inner = grid->NormalAroundPoint(IVector3D(2, 2, 1), Direction_K);
    ASSERT_EQ(inner.size(), 4);
    for (const DVector3D& n : inner)
        EXPECT_EQ(n, DVector3D(0, 0, -1));
    EXPECT_TRUE(grid->NormalAroundPoint(IVector3D(4, 1, 1), Direction_K).isEmpty());
}
