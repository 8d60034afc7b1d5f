/*
 * Checks collar grids from their dimension and segment count through validity and loading to the
 * geometry helpers of CCollarSolver. A test registry stands in for the grid registry and hands out
 * two in-memory blocks, a primary with id 1 and a secondary with id 2. It counts grids taken
 * against grids given back, so a balance of zero after a call shows that nothing is still held.
 * The blocks must exist, and the registry be installed, before a collar is validated or loaded.
 */
#include "data/collar/CCollarGridDoublePrecision.h"
#include "data/collar/CCollarGridSinglePrecision.h"
#include "data/collar/CCollarSolver.h"
#include "data/grid/IGridRegistry.h"

#include "data/grid/GridTestSupport.h"

#include <gtest/gtest.h>

#include <QMap>

namespace
{
// A grid registry over test grids; each handed-out grid counts one usage.
class CTestRegistry : public IGridRegistry
{
public:
    // The registry installs itself for its lifetime, so only one should exist at a time; the
    // destructor restores the neutral one.
    CTestRegistry() { setGridRegistry(this); }
    ~CTestRegistry() override { setGridRegistry(nullptr); }
    IGrid* getGrid(qint64 id) override
    {
        IGrid* grid = grids.value(id, nullptr);
        // A failed lookup counts no usage, so a caller must give back only grids it really
        // received.
        if (grid)
            ++usages;
        return grid;
    }
    void disposeGrid(IGrid*) override { --usages; }

    QMap<qint64, IGrid*> grids;
    int usages = 0;
};

// A collar between a primary block (id 1) and a secondary block (id 2).
void configure(CCollarGrid& collar)
{
    collar.m_nPrimaryGridId = 1;
    collar.m_PrimaryIJKMin = IVector3D(1, 1, 1);
    collar.m_PrimaryIJKMax = IVector3D(5, 5, 4);
    collar.m_nSecondaryGridId = 2;
    collar.m_SecondaryIJKMin = IVector3D(1, 1, 1);
    collar.m_SecondaryIJKMax = IVector3D(5, 3, 2);
}

// A registry holding a primary block (id 1) of 5x5x4 and a secondary block
// (id 2) of 5x4x4 points.
struct SCollarBlocks
{
    // The map holds plain pointers owned by the members below. The constructor body runs after all
    // members are built, so both grids exist here although the registry is declared first.
    SCollarBlocks() { registry.grids = {{1, primary.get()}, {2, secondary.get()}}; }

    CTestRegistry registry;
    std::unique_ptr<CGridDoublePrecision> primary = makeMemoryGrid(IVector3D(5, 5, 4));
    std::unique_ptr<CGridDoublePrecision> secondary = makeMemoryGrid(IVector3D(5, 4, 4));
};

// A collar over the whole secondary block of SCollarBlocks.
void configureOverBlocks(CCollarGrid& collar)
{
    configure(collar);
    collar.m_SecondaryIJKMax = IVector3D(5, 4, 4);
}
} // namespace

TEST(CollarGrid, DimensionsAndSegmentAmount)
{
    CCollarGridDoublePrecision collar;
    configure(collar);
    EXPECT_EQ(collar.CollarDimension(), IVector3D(2, 1, 0));
    // The secondary range has 3 * 2 lines of 5 points, hence 4 segments each: 24.
    EXPECT_EQ(collar.SegmentAmount(), 24);
    collar.m_dExtensionFactor = 0.5;
    // An extension adds a segment at both ends of each line: 3 * 2 * (4 + 2) = 36. The count
    // ignores the sign of the factor.
    EXPECT_EQ(collar.SegmentAmount(), 36);
    collar.m_dExtensionFactor = -0.5;
    EXPECT_EQ(collar.SegmentAmount(), 36);
    ASSERT_TRUE(collar.AllocateSegments());
    Segment* segments = collar.m_pSegments;
    EXPECT_EQ(collar.m_nSegmentCount, 36);
    collar.m_dExtensionFactor = 0.0;
    // Only 24 segments are needed now, and the larger block is kept, as the unchanged pointer
    // shows.
    EXPECT_TRUE(collar.AllocateSegments());
    EXPECT_EQ(collar.m_pSegments, segments);
    collar.FreeSegments();
    EXPECT_EQ(collar.m_pSegments, nullptr);
    EXPECT_EQ(collar.m_nSegmentCount, 0);
}

TEST(CollarGrid, ValidityAndStorageLoad)
{
    SCollarBlocks blocks;

    CCollarGridSinglePrecision collar;
    configureOverBlocks(collar);
    EXPECT_TRUE(collar.IsValid());
    EXPECT_EQ(blocks.registry.usages, 0);
    EXPECT_EQ(collar.Load(), TaskDone);
    // Eight points with three 4-byte floats each.
    EXPECT_EQ(collar.MemoryUsage(), 2 * 2 * 2 * 12);
    EXPECT_EQ(collar.m_pSegments, nullptr);
    collar.FreeMemory();
    EXPECT_EQ(collar.MemoryUsage(), 0);

    // With computing switched off, Load still reports success but allocates no coordinates.
    collar.m_bCompute = false;
    EXPECT_EQ(collar.Load(), TaskDone);
    EXPECT_EQ(collar.MemoryUsage(), 0);

    // Each case spoils one setting of an otherwise valid collar, built afresh in the loop so that
    // changes do not add up. The lambdas capture nothing and so convert to plain function
    // pointers.
    struct SCase
    {
        const char* name;
        void (*change)(CCollarGrid&);
    } invalid[] = {
        {"one layer in the primary direction", [](CCollarGrid& c) { c.m_PrimaryIJKMax.k = 2; }},
        {"equal secondary axes", [](CCollarGrid& c) { c.m_nSecondaryAxis[2] = 1; }},
        {"no primary grid", [](CCollarGrid& c) { c.m_nPrimaryGridId = 9; }},
        {"no secondary grid", [](CCollarGrid& c) { c.m_nSecondaryGridId = -1; }},
    };
    for (const SCase& c : invalid) {
        CCollarGridDoublePrecision bad;
        configureOverBlocks(bad);
        c.change(bad);
        EXPECT_FALSE(bad.IsValid()) << c.name;
        EXPECT_EQ(bad.Load(), TaskInvalid) << c.name;
    }
    // The balance must also hold when only one of the two grids was found.
    EXPECT_EQ(blocks.registry.usages, 0);
}

TEST(CollarGrid, SolverBuildsTheSegmentsItCounts)
{
    SCollarBlocks blocks;
    CCollarGridDoublePrecision collar;
    configureOverBlocks(collar);

    // A negative extension is counted but never built.
    collar.m_dExtensionFactor = -1.0;
    EXPECT_EQ(CCollarSolver::Load(&collar), TaskFailed);
    // Built as counted: the segments hold the secondary grid lines and the
    // extensions, and the collar takes its dimension.
    collar.m_dExtensionFactor = 0.5;
    CCollarSolver::Load(&collar);
    EXPECT_EQ(collar.getDimension(), IVector3D(2, 2, 2));
    // There are 4 * 4 lines, each with 4 segments between its points and 2 extensions.
    ASSERT_EQ(collar.m_nSegmentCount, 4 * 4 * 6);
    bool sawExtension = false;
    for (qint64 n = 0; n < collar.m_nSegmentCount; ++n) {
        const Segment& s = collar.m_pSegments[n];
        // The box is padded by 1e-6 below the smaller end, since a segment may run in either
        // direction.
        EXPECT_EQ(s.boxMin[0], std::min(s.start[0], s.end[0]) - 1e-6);
        EXPECT_GE(s.lineB, 1.0);
        EXPECT_LE(s.lineC, 4.0);
        // Half a spacing beyond the line's ends at 1 and 5 gives 0.5 and 5.5.
        sawExtension = sawExtension || s.end[0] == 0.5 || s.end[0] == 5.5;
    }
    EXPECT_TRUE(sawExtension);
    EXPECT_EQ(blocks.registry.usages, 0);
    // A plain grid is no collar and is turned down as invalid, not as failed.
    EXPECT_EQ(CCollarSolver::Load(blocks.primary.get()), TaskInvalid);
}

TEST(CollarGrid, SegmentTriangleAndExtrapolation)
{
    const DVector3D a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    DVector3D hit;
    // Both ends have z = 1, so the segment runs parallel to the triangle and never meets its
    // plane.
    EXPECT_FALSE(
        CCollarSolver::IntersectSegmentTriangle(DVector3D(0.2, 0.2, 1), DVector3D(0.5, 0.2, 1), a, b, c, 1e-6, hit));
    // The line meets the plane at parameter 1 + 1e-7 (just past the end) and 1 + 1e-5.
    EXPECT_TRUE(CCollarSolver::IntersectSegmentTriangle(DVector3D(0.2, 0.2, 1), DVector3D(0.2, 0.2, 1e-7 / (1 + 1e-7)),
                                                        a, b, c, 1e-6, hit));
    // The hit is the point on the plane, not the segment's end, which stays about 1e-7 above it.
    EXPECT_NEAR(hit.z, 0.0, 1e-15);
    // The segment drops by 1 / (1 + 1e-5), so it would need 1 + 1e-5 times its length to reach z =
    // 0, which is more than the tolerance of 1e-6 allows.
    EXPECT_FALSE(CCollarSolver::IntersectSegmentTriangle(DVector3D(0.2, 0.2, 1), DVector3D(0.2, 0.2, 1e-5 / (1 + 1e-5)),
                                                         a, b, c, 1e-6, hit));
    // Inside the triangle x + y is at most 1; here it is 1.6.
    EXPECT_FALSE(
        CCollarSolver::IntersectSegmentTriangle(DVector3D(0.8, 0.8, 1), DVector3D(0.8, 0.8, -1), a, b, c, 1e-6, hit));
    // Here x + y is exactly 1: a hit on the edge counts.
    EXPECT_TRUE(
        CCollarSolver::IntersectSegmentTriangle(DVector3D(0.5, 0.5, 1), DVector3D(0.5, 0.5, -1), a, b, c, 1e-6, hit));

    // Three points are continued as a parabola: 0, 1, 4 leads to 3 * 4 - 3 * 1 + 0 = 9. Two points
    // are continued as a line, 2 * 2 - 1 = 3 in x.
    EXPECT_EQ(CCollarSolver::Extrap3(DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(4, 0, 0)).x, 9.0);
    EXPECT_EQ(CCollarSolver::Extrap2(DVector3D(1, 2, 3), DVector3D(2, 2, 2)), DVector3D(3, 2, 1));
    EXPECT_EQ(CCollarSolver::Interp2(DVector3D(1, 2, 3), DVector3D(3, 2, 1)), DVector3D(2, 2, 2));

    // Squared x makes the spacing uneven, and negative z makes the largest index give the smallest
    // coordinate, so the range cannot simply be read from the box corners in index order.
    auto grid = makeMemoryGrid(IVector3D(4, 4, 4), [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(double(i * i), double(j), double(-k));
    });
    // The lowest i, j, k come first, then the highest, both included and counted from 1. With i
    // from 2 to 3, x spans 4 to 9; with k from 1 to 2, z spans -2 to -1.
    const qint64 box[6] = {2, 1, 1, 3, 4, 2};
    double lo[3], hi[3];
    CCollarSolver::GetEdgesRange(grid.get(), box, lo, hi);
    EXPECT_EQ(DVector3D(lo), DVector3D(4, 1, -2));
    EXPECT_EQ(DVector3D(hi), DVector3D(9, 4, -1));
}
