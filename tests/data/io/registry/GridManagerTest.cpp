// Registering grid blocks and handing out counted views of them.

#include "common/QtPrinters.h"

#include "common/Plot3DFixtures.h"

#include "data/memory/CMemoryManager.h"
#include "data/grid/IGrid.h"
#include "data/io/CFileCaches.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CItemGrid.h"

#include <QTemporaryDir>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Checks how the grid manager registers blocks under a simulation, an item and a time, and how it
// hands them out. Blocks are added with addGrid, which returns an id; grids are then taken by id
// or by item and time, alone, packed together or blended between two times. A grid taken counts as
// used until Dispose gives it back, and a removed grid stays parked until then. Placements and
// flips can be set for one grid or a whole item and must show in the points read. The manager is
// shared by the whole process, so it is reset around each test of the fixture.
const qint64 g_nSimulation = 11;
const qint64 g_nItem = 21;

class GridManagerTest : public ::testing::Test
{
protected:
    // Ids begin at 1 again after a reset, and some tests compare them with fixed numbers. The file
    // caches are cleared because tests use the same file names again.
    void SetUp() override
    {
        GridManager()->reset();
        FileCaches().clear();
    }
    void TearDown() override { GridManager()->reset(); }

    // A single-block double grid file of the dimension; block b's point n is (1000 b + n, ...).
    QString gridFile(const QString& name, const QVector<IVector3D>& blocks)
    {
        SPlot3DLayout layout;
        EXPECT_TRUE(plot3dGrid(layout, blocks).write(m_Dir.filePath(name)));
        return m_Dir.filePath(name);
    }
    // A time of -1 registers a static block, one that is valid at any time. The return value is
    // the id of the new grid.
    qint64 add(const QString& file, qint64 block, double time, const IVector3D& dimension,
               const IVector3D& offset = IVector3D(1, 1, 1), qint64 item = g_nItem)
    {
        return GridManager()->addGrid(g_nSimulation, item, 0, file, block, time, dimension, offset);
    }
    // Keeps the order in which the manager lists the blocks, which is part of what the tests
    // compare. The first component of each triple is a grid id stored as a double, hence the
    // conversion.
    QVector<qint64> firstIds(double time, bool exact = false)
    {
        QVector<qint64> ids;
        for (const DVector3D& triple : GridManager()->getGridIdList(g_nSimulation, g_nItem, -1, time, exact))
            ids.append(qint64(triple.x));
        return ids;
    }
    static qint64 usage(IGrid* grid) { return MemoryManager()->getUsage(grid->getMemoryItemId()); }
    // A placement that moves points by the distance along one axis.
    static CTransform shifted(int axis, double distance)
    {
        DMatrix4x4 matrix;
        // The fourth column of the matrix holds the translation, so shifted(0, 100.0) takes (0,
        // 0.25, 0.5) to (100, 0.25, 0.5).
        matrix(axis, 3) = distance;
        CTransform transform;
        transform.setMatrix(matrix);
        return transform;
    }

    QTemporaryDir m_Dir;
};
}

// The first block takes 1 and 2, the second 3 and 4, the duplicate only 5, and so the next block
// gets 6. Duplicating an id that is not registered gives -1.
TEST_F(GridManagerTest, IdsTakeTwoNumbersAndDuplicatesOne)
{
    const QString file = gridFile("a.x", {IVector3D(2, 2, 2)});
    EXPECT_EQ(add(file, 0, -1, IVector3D(2, 2, 2)), 1);
    EXPECT_EQ(add(file, 0, 10, IVector3D(2, 2, 2)), 3);
    EXPECT_EQ(GridManager()->addGrid(1, CTransform()), 5);
    EXPECT_EQ(add(file, 0, 20, IVector3D(2, 2, 2)), 6);
    EXPECT_EQ(GridManager()->addGrid(99, CTransform()), -1);
}

// Blocks a and b have a time and are listed last added first; the static block c follows although
// it applies at time 10 as well.
TEST_F(GridManagerTest, TimeDependentBlocksComeFirstInReverseOrderThenStaticBlocks)
{
    const QString file = gridFile("abc.x", {IVector3D(2, 2, 2), IVector3D(3, 2, 2), IVector3D(4, 2, 2)});
    const qint64 a = add(file, 0, 10, IVector3D(2, 2, 2));
    const qint64 b = add(file, 1, 10, IVector3D(3, 2, 2));
    const qint64 c = add(file, 2, -1, IVector3D(4, 2, 2));
    EXPECT_EQ(firstIds(10), (QVector<qint64>{b, a, c}));
    // The inner ids count the item's blocks from 0 in the order they were added, so b, a, c appear
    // as 1, 0, 2.
    EXPECT_EQ(GridManager()->getInnerGridIdList(g_nSimulation, g_nItem, -1, 10, false),
              (QVector<DVector3D>{DVector3D(1, 0, 0), DVector3D(0, 0, 0), DVector3D(2, 0, 0)}));

    IGrid* pack = GridManager()->getGrid(g_nSimulation, g_nItem, -1, 10);
    ASSERT_NE(pack, nullptr);
    // Several blocks at one time come back as a single grid that uses all three. One Dispose on it
    // is enough for the caller.
    EXPECT_EQ(pack->getUsedGrids().size(), 3);
    pack->Dispose();
}

// The block number in the file plays no part: two blocks of equal dimension and offset count as
// one block at two times. Only the different offset of the third makes it a block of its own, so
// time 20 then lists two.
TEST_F(GridManagerTest, BlocksAreToldApartByDimensionAndOffsetOnly)
{
    const QString file = gridFile("two.x", {IVector3D(2, 2, 2), IVector3D(2, 2, 2)});
    const qint64 first = add(file, 0, 10, IVector3D(2, 2, 2));
    const qint64 second = add(file, 1, 20, IVector3D(2, 2, 2));
    EXPECT_EQ(firstIds(20, true), (QVector<qint64>{second}));
    EXPECT_EQ(firstIds(10, true), (QVector<qint64>{first}));
    const qint64 moved = add(file, 1, 20, IVector3D(2, 2, 2), IVector3D(1, 1, 3));
    EXPECT_EQ(firstIds(20, true), (QVector<qint64>{moved, second}));
}

// The same block at the same time is replaced and not added: the old id gives no grid any more and
// the count stays at 1.
TEST_F(GridManagerTest, RegisteringAtATimeAlreadyPresentUnregistersTheOldId)
{
    const QString file = gridFile("a.x", {IVector3D(2, 2, 2)});
    const qint64 old = add(file, 0, 10, IVector3D(2, 2, 2));
    const qint64 replacement = add(file, 0, 10, IVector3D(2, 2, 2));
    EXPECT_EQ(firstIds(10), (QVector<qint64>{replacement}));
    EXPECT_EQ(GridManager()->getGrid(old), nullptr);
    EXPECT_EQ(GridManager()->getGridCount(), 1);
}

TEST_F(GridManagerTest, HandedOutGridsCountUsagesUntilDisposed)
{
    const QString file = gridFile("a.x", {IVector3D(2, 3, 4)});
    const qint64 id = add(file, 0, -1, IVector3D(2, 3, 4));
    // The block is static, so asking for time 5 finds it although nothing was registered at that
    // time.
    IGrid* grid = GridManager()->getGrid(g_nSimulation, g_nItem, -1, 5);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(usage(grid), 1);
    // In a 2 x 3 x 4 block the last point has the number 1 + 2 * 2 + 3 * 6 = 23.
    EXPECT_EQ(grid->getP(IVector3D(2, 3, 4)), DVector3D(23.0, 23.25, 23.5));
    IGrid* again = GridManager()->getGrid(id);
    // Both ways of asking lead to the same object, so its usage rises to 2 and each caller owes
    // one Dispose.
    EXPECT_EQ(again, grid);
    EXPECT_EQ(usage(grid), 2);
    again->Dispose();
    grid->Dispose();
    // The pointer may still be used here because the grid is registered; Dispose only gave back
    // the usage.
    EXPECT_EQ(usage(grid), 0);
    EXPECT_EQ(GridManager()->getGridFileName(id), file);
}

// A time between two registered steps gives a grid blended from both. The time range covers one
// item, or the whole simulation when the item is -1, and is (-1, -1) for an unknown simulation.
TEST_F(GridManagerTest, TwoTimeStepsBlendIntoAnInterpolatedGrid)
{
    const QString file = gridFile("t.x", {IVector3D(2, 2, 2), IVector3D(2, 2, 2)});
    add(file, 0, 10, IVector3D(2, 2, 2));
    add(file, 1, 20, IVector3D(2, 2, 2));
    IGrid* grid = GridManager()->getGrid(g_nSimulation, g_nItem, -1, 15);
    ASSERT_NE(grid, nullptr);
    // Halfway between block 0's and block 1's first point.
    EXPECT_EQ(grid->getP(IVector3D(1, 1, 1)), DVector3D(500.0, 500.25, 500.5));
    grid->Dispose();
    EXPECT_EQ(GridManager()->getItemTimeRange(g_nSimulation, g_nItem), qMakePair(10.0, 20.0));
    EXPECT_EQ(GridManager()->getItemTimeRange(g_nSimulation, -1), qMakePair(10.0, 20.0));
    EXPECT_EQ(GridManager()->getItemTimeRange(99, -1), qMakePair(-1.0, -1.0));
}

// While the blocks share one placement, getGrid returns unmoved points and getTransform names the
// move for the caller to apply. Once they differ, no single transform fits, so the points come
// back moved and the transform is the identity. Applying it in both states therefore never moves a
// point twice.
TEST_F(GridManagerTest, SharedPlacementIsLeftToTheCallerUntilBlocksDiffer)
{
    const QString file = gridFile("ab.x", {IVector3D(2, 2, 2), IVector3D(3, 2, 2)});
    const qint64 a = add(file, 0, -1, IVector3D(2, 2, 2));
    add(file, 1, -1, IVector3D(3, 2, 2));
    const CTransform shift = shifted(0, 100.0);
    GridManager()->setGridTransform(g_nSimulation, g_nItem, shift);

    IGrid* grid = GridManager()->getGrid(g_nSimulation, g_nItem, -1, -1);
    EXPECT_EQ(grid->getP(IVector3D(1, 1, 1)), DVector3D(0.0, 0.25, 0.5));
    grid->Dispose();
    EXPECT_FALSE(GridManager()->getTransform(g_nSimulation, g_nItem, -1).m_bIsIdentity);

    GridManager()->appendGridTransform(a, shift);
    grid = GridManager()->getGrid(g_nSimulation, g_nItem, -1, -1);
    // Block a now carries 100 from the item and 100 of its own, while the other block stays at
    // 100.
    EXPECT_EQ(grid->getP(IVector3D(1, 1, 1)), DVector3D(200.0, 0.25, 0.5));
    grid->Dispose();
    EXPECT_TRUE(GridManager()->getTransform(g_nSimulation, g_nItem, -1).m_bIsIdentity);
}

// A copy without a placement of its own hands out the very same grid object. Removing the copy
// must not take the data from the source, and removing both must leave nothing registered or
// parked.
TEST_F(GridManagerTest, DuplicatesShareTheDataAndRemovingOneKeepsIt)
{
    const QString file = gridFile("a.x", {IVector3D(2, 2, 2)});
    const qint64 source = add(file, 0, -1, IVector3D(2, 2, 2));
    const qint64 copy = GridManager()->addGrid(source, CTransform());
    IGrid* a = GridManager()->getGrid(source);
    IGrid* b = GridManager()->getGrid(copy);
    EXPECT_EQ(a, b);
    a->Dispose();
    b->Dispose();
    GridManager()->removeGrid(copy);
    IGrid* kept = GridManager()->getGrid(source);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getP(IVector3D(2, 2, 2)), DVector3D(7.0, 7.25, 7.5));
    kept->Dispose();
    GridManager()->removeGrid(source);
    EXPECT_EQ(GridManager()->getGridCount(), 0);
    EXPECT_EQ(GridManager()->getParkedCount(), 0);
}

// Removal takes the grid off the register at once, but a view that is still held keeps itself and
// the grids it needs alive. Only its Dispose empties the parked list.
TEST_F(GridManagerTest, RemovedGridsStayUntilTheirLastUsageComesBack)
{
    const QString file = gridFile("a.x", {IVector3D(2, 2, 2)});
    const qint64 id = add(file, 0, -1, IVector3D(2, 2, 2));
    const CTransform shift = shifted(1, 5.0);
    GridManager()->setGridTransform(id, shift);
    // The placed transform view itself is handed out.
    IGrid* held = GridManager()->getTransformGrid(g_nSimulation, g_nItem, -1);
    ASSERT_NE(held, nullptr);
    GridManager()->removeGrid(g_nSimulation, g_nItem, -1);
    EXPECT_EQ(GridManager()->getGridCount(), 0);
    EXPECT_EQ(GridManager()->getParkedCount(), 3);
    // Reads through the held view after the removal: y is 0.25 from the file plus the shift of 5,
    // so both data and placement are still there.
    EXPECT_EQ(held->getP(IVector3D(1, 1, 1)), DVector3D(0.0, 5.25, 0.5));
    held->Dispose();
    EXPECT_EQ(GridManager()->getParkedCount(), 0);
}

// Taking, reading and giving back must balance under concurrent use. No grid is taken beforehand,
// so the first getGrid for this block also happens inside the map.
TEST_F(GridManagerTest, GridsTakenAndGivenBackOnManyThreadsLeaveNoUsage)
{
    const QString file = gridFile("a.x", {IVector3D(2, 2, 2)});
    const qint64 id = add(file, 0, -1, IVector3D(2, 2, 2));
    QVector<int> rounds(200);
    // The vector only sets the number of rounds. The call returns after the last round, so no
    // thread is still at work when the usage is read.
    QtConcurrent::blockingMap(rounds, [id](int&) {
        IGrid* grid = GridManager()->getGrid(id);
        grid->getP(IVector3D(2, 2, 2));
        grid->Dispose();
    });
    IGrid* grid = GridManager()->getGrid(id);
    // The one usage is the grid taken just above; a higher number would mean a lost Dispose, a
    // lower one a Dispose too many.
    EXPECT_EQ(usage(grid), 1);
    EXPECT_EQ(grid->getP(IVector3D(2, 2, 2)), DVector3D(7.0, 7.25, 7.5));
    grid->Dispose();
}

// Direction 0 is I. After the flip the first point shows what was the second along I, number 1
// instead of 0.
TEST_F(GridManagerTest, FlipsReverseIndexDirectionsOfTheItem)
{
    const QString file = gridFile("a.x", {IVector3D(2, 2, 2)});
    add(file, 0, -1, IVector3D(2, 2, 2));
    GridManager()->flipGridDirection(g_nSimulation, g_nItem, 0);
    IGrid* grid = GridManager()->getGrid(g_nSimulation, g_nItem, -1, -1);
    EXPECT_EQ(grid->getP(IVector3D(1, 1, 1)), DVector3D(1.0, 1.25, 1.5));
    grid->Dispose();
}

// The view was taken and its X array built before the flip, and the same pointer must show the
// flip afterwards. The shift of 100 is added to point 1 instead of point 0, and a second flip
// restores the first state.
TEST_F(GridManagerTest, APlacedViewOverAFlippedGridShowsTheFlip)
{
    const QString file = gridFile("a.x", {IVector3D(2, 2, 2)});
    const qint64 id = add(file, 0, -1, IVector3D(2, 2, 2));
    const CTransform shift = shifted(0, 100.0);
    GridManager()->setGridTransform(id, shift);
    IGrid* placed = GridManager()->getTransformGrid(id);
    ASSERT_NE(placed, nullptr);
    // Arrays built before the flip must not outlive it.
    EXPECT_EQ(placed->getDoubleVec(X)[0], 100.0);
    GridManager()->flipGridDirection(id, 0);
    EXPECT_EQ(placed->getDoubleVec(X)[0], 101.0);
    EXPECT_EQ(placed->getP(IVector3D(1, 1, 1)), DVector3D(101.0, 1.25, 1.5));
    GridManager()->flipGridDirection(id, 0);
    EXPECT_EQ(placed->getDoubleVec(X)[0], 100.0);
    placed->Dispose();
}

// At time 15 the flipped first points have x = 1 and x = 1001. They blend to 501, and the shift of
// 100 makes it 601, so flip, blend and placement all take part.
TEST_F(GridManagerTest, ItemPlacementAndFlipsReachEveryTimeStep)
{
    // Neither a static entry nor one at time 0: every grid of the item is still placed and flipped.
    const QString file = gridFile("t.x", {IVector3D(2, 2, 2), IVector3D(2, 2, 2)});
    add(file, 0, 10, IVector3D(2, 2, 2));
    add(file, 1, 20, IVector3D(2, 2, 2));
    const CTransform shift = shifted(0, 100.0);
    GridManager()->setGridTransform(g_nSimulation, g_nItem, shift);
    GridManager()->flipGridDirection(g_nSimulation, g_nItem, 0);
    const struct
    {
        double time;
        DVector3D expected;
    } cases[] = {{10, DVector3D(101.0, 1.25, 1.5)},
                 {15, DVector3D(601.0, 501.25, 501.5)},
                 {20, DVector3D(1101.0, 1001.25, 1001.5)}};
    for (const auto& c : cases) {
        IGrid* grid = GridManager()->getTransformGrid(g_nSimulation, g_nItem, c.time);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->getP(IVector3D(1, 1, 1)), c.expected) << c.time;
        grid->Dispose();
        // The transform is reported for the blended time 15 too, where no grid was registered.
        EXPECT_EQ(GridManager()->getTransform(g_nSimulation, g_nItem, c.time).m_Matrix(0, 3), 100.0) << c.time;
    }
}

// The lists pair files with new times: the grid of flow-20.x moves from 20 to 7 and keeps its id.
// Both blocks of flow-10.x go because their file is not listed.
TEST_F(GridManagerTest, ReloadRetimesListedFilesAndDropsTheOthers)
{
    const QString a = gridFile("flow-10.x", {IVector3D(2, 2, 2), IVector3D(3, 2, 2)});
    const QString b = gridFile("flow-20.x", {IVector3D(2, 2, 2)});
    add(a, 0, 10, IVector3D(2, 2, 2));
    const qint64 second = add(b, 0, 20, IVector3D(2, 2, 2));
    add(a, 1, 10, IVector3D(3, 2, 2));
    GridManager()->updateSimulationGrids(g_nSimulation, {b}, {7});
    EXPECT_EQ(firstIds(7), (QVector<qint64>{second}));
    EXPECT_EQ(GridManager()->getItemTimeRange(g_nSimulation, g_nItem), qMakePair(7.0, 7.0));
    EXPECT_EQ(GridManager()->getItemGridNameList(g_nSimulation, g_nItem), QStringList{b});
    EXPECT_EQ(GridManager()->getGridCount(), 1);
}

// The copy is registered in the same item at time 20. Its point carries the source's 5 along Y and
// its own 100 along X, while the source at time 10 gets none of the copy's shift.
TEST_F(GridManagerTest, DuplicatingATimeStepPlacesTheCopyAfterTheSourcesPlacement)
{
    const QString file = gridFile("a.x", {IVector3D(2, 2, 2)});
    add(file, 0, 10, IVector3D(2, 2, 2));
    GridManager()->setGridTransform(g_nSimulation, g_nItem, shifted(1, 5.0));
    GridManager()->duplicateGrid(g_nSimulation, g_nItem, 10, shifted(0, 100.0), 20);
    // The source block took the ids 1 and 2, so the copy is 3.
    EXPECT_EQ(firstIds(20, true), (QVector<qint64>{3}));
    EXPECT_EQ(GridManager()->getItemTimeRange(g_nSimulation, g_nItem), qMakePair(10.0, 20.0));
    // The list has one entry for each grid and not for each file, so the shared file appears
    // twice.
    EXPECT_EQ(GridManager()->getItemGridNameList(g_nSimulation, g_nItem), QStringList({file, file}));
    const struct
    {
        double time;
        DVector3D expected;
    } cases[] = {{10, DVector3D(0.0, 5.25, 0.5)}, {20, DVector3D(100.0, 5.25, 0.5)}};
    for (const auto& c : cases) {
        IGrid* grid = GridManager()->getTransformGrid(g_nSimulation, g_nItem, c.time);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->getP(IVector3D(1, 1, 1)), c.expected) << c.time;
        grid->Dispose();
    }
}

// A copy shows its source as the source shows itself (flips and placement), moved by its own
// placement after it; flipping the copy afterwards leaves the source as it was.
TEST_F(GridManagerTest, ACopyShowsItsSourceFlippedAndPlacedAndFlipsAlone)
{
    const QString file = gridFile("a.x", {IVector3D(2, 2, 2)});
    const struct
    {
        const char* name;
        int flips; // times direction I of the source is reversed
        double sourceShift; // along X, 0 for none
        double copyShift; // along Y, 0 for none
        DVector3D source;
        DVector3D copy;
    } cases[] = {
        {"plain", 0, 0.0, 0.0, DVector3D(0.0, 0.25, 0.5), DVector3D(0.0, 0.25, 0.5)},
        {"copy placed", 0, 0.0, 5.0, DVector3D(0.0, 0.25, 0.5), DVector3D(0.0, 5.25, 0.5)},
        {"source flipped", 1, 0.0, 0.0, DVector3D(1.0, 1.25, 1.5), DVector3D(1.0, 1.25, 1.5)},
        {"source placed", 0, 100.0, 0.0, DVector3D(100.0, 0.25, 0.5), DVector3D(100.0, 0.25, 0.5)},
        {"both", 1, 100.0, 5.0, DVector3D(101.0, 1.25, 1.5), DVector3D(101.0, 6.25, 1.5)},
        {"flipped back", 2, 0.0, 0.0, DVector3D(0.0, 0.25, 0.5), DVector3D(0.0, 0.25, 0.5)},
    };
    // Reads the first point and gives the grid back at once, so no usage is left to disturb the
    // parked count. Without a grid it returns a point that no case expects, which shows up as a
    // failed comparison and not as a crash.
    const auto point = [](IGrid* grid) {
        const DVector3D p = grid ? grid->getP(IVector3D(1, 1, 1)) : DVector3D(-1, -1, -1);
        if (grid)
            grid->Dispose();
        return p;
    };
    for (const auto& c : cases) {
        // Flips and placements of the previous case would otherwise still be registered.
        GridManager()->reset();
        const qint64 source = add(file, 0, -1, IVector3D(2, 2, 2));
        for (int f = 0; f < c.flips; ++f)
            GridManager()->flipGridDirection(source, 0);
        if (c.sourceShift != 0.0)
            GridManager()->setGridTransform(source, shifted(0, c.sourceShift));
        const qint64 copy = GridManager()->addGrid(source, c.copyShift != 0.0 ? shifted(1, c.copyShift) : CTransform());
        ASSERT_GE(copy, 0) << c.name;
        EXPECT_EQ(point(GridManager()->getTransformGrid(source)), c.source) << c.name;
        EXPECT_EQ(point(GridManager()->getTransformGrid(copy)), c.copy) << c.name;
        // Only placements enter the transform. A flipped source without a shift still leaves the
        // copy with the identity.
        EXPECT_EQ(GridManager()->getTransform(copy).m_bIsIdentity, c.sourceShift == 0.0 && c.copyShift == 0.0)
            << c.name;
        GridManager()->flipGridDirection(copy, 1);
        EXPECT_EQ(point(GridManager()->getTransformGrid(source)), c.source) << c.name;
        EXPECT_EQ(point(GridManager()->getTransformGrid(copy)), c.copy + DVector3D(2.0, 2.0, 2.0)) << c.name;
        GridManager()->removeGrid(copy);
        GridManager()->removeGrid(source);
        EXPECT_EQ(GridManager()->getParkedCount(), 0) << c.name;
    }
}

// getInnerId finds the block of a dimension and offset, or adds one whose id is one above that of
// the last block. Asking for the first block again therefore gives 1 and adds nothing.
TEST(ItemGridTest, BlockIdsFollowTheLastBlock)
{
    CItemGrid item;
    EXPECT_EQ(item.getInnerId(IVector3D(2, 2, 2), IVector3D(1, 1, 1)), 1);
    EXPECT_EQ(item.getInnerId(IVector3D(2, 2, 2), IVector3D(1, 1, 3)), 2);
    EXPECT_EQ(item.getInnerId(IVector3D(2, 2, 2), IVector3D(1, 1, 1)), 1);
    // The argument is a position, not an id: this removes the block with id 1. The last block
    // still has id 2, so the next one becomes 3.
    item.removeBlock(0);
    EXPECT_EQ(item.getInnerId(IVector3D(3, 2, 2), IVector3D(1, 1, 1)), 3);
    // Removes id 3 at position 1. With 2 as the last id again, the next block gets 3 once more, so
    // an id can return after its block has gone.
    item.removeBlock(1);
    EXPECT_EQ(item.getInnerId(IVector3D(4, 2, 2), IVector3D(1, 1, 1)), 3);
    EXPECT_EQ(item.blockIds(), (QVector<qint64>{2, 3}));
}

// All static blocks of the item are copied to item 22 and come back packed as one grid. The copies
// keep their file name, which is listed once for each block.
TEST_F(GridManagerTest, DuplicatingAnItemCopiesItsStaticBlocks)
{
    const QString file = gridFile("ab.x", {IVector3D(2, 2, 2), IVector3D(3, 2, 2)});
    add(file, 0, -1, IVector3D(2, 2, 2));
    add(file, 1, -1, IVector3D(3, 2, 2));
    GridManager()->duplicateGrid(g_nSimulation, g_nItem, 22);
    IGrid* copy = GridManager()->getGrid(g_nSimulation, 22, -1, -1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getUsedGrids().size(), 2);
    copy->Dispose();
    EXPECT_EQ(GridManager()->getItemGridNameList(g_nSimulation, 22), QStringList({file, file}));
}

// The simulation's time range follows removals of items and of grids, and additions after them.
TEST_F(GridManagerTest, SimulationTimeRangeFollowsRemovalsAndLaterAdditions)
{
    const QString file = gridFile("r.x", {IVector3D(2, 2, 2)});
    add(file, 0, 10, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 21);
    // The same block of the same item at a second time, so item 21 alone spans 10 to 20. Items 22
    // and 23 hold the two ends of the simulation's range.
    add(file, 0, 20, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 21);
    add(file, 0, 5, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 22);
    const qint64 late = add(file, 0, 30, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 23);
    const auto range = [] { return GridManager()->getItemTimeRange(g_nSimulation, -1); };
    ASSERT_EQ(range(), qMakePair(5.0, 30.0));
    // Each step works on what the steps before left behind, so their order matters. The range must
    // shrink when the grid at one end goes, and become (-1, -1) once no grid is left.
    const struct
    {
        std::function<void()> change;
        QPair<double, double> expected;
    } steps[] = {
        {[] { GridManager()->removeGrid(g_nSimulation, 22, -1); }, qMakePair(10.0, 30.0)},
        {[late] { GridManager()->removeGrid(late); }, qMakePair(10.0, 20.0)},
        // Two removals in a row, then an addition before any question.
        {[this, &file] {
             GridManager()->removeGrid(g_nSimulation, 23, -1);
             GridManager()->removeGrid(g_nSimulation, 21, -1);
             add(file, 0, 15, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 24);
         },
         qMakePair(15.0, 15.0)},
        {[] { GridManager()->removeGrid(g_nSimulation, 24, -1); }, qMakePair(-1.0, -1.0)},
        {[this, &file] { add(file, 0, 40, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 25); }, qMakePair(40.0, 40.0)},
    };
    // The position is printed on failure, since the steps have no names.
    for (size_t n = 0; n < sizeof(steps) / sizeof(steps[0]); ++n) {
        steps[n].change();
        EXPECT_EQ(range(), steps[n].expected) << n;
    }
}
