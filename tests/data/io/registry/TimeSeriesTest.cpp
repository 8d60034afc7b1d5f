// Time lookups and insertions of a block's series of grids.

#include "common/QtPrinters.h"

#include "data/io/registry/CInnerGrid.h"
#include "data/io/registry/CSimulationGrid.h"
#include "data/io/registry/CSimulationSolution.h"

#include <gtest/gtest.h>

namespace
{
// A series of grid ids 100 + position at the times given, inner id 7.
CInnerGrid series(const QVector<double>& times)
{
    CInnerGrid result;
    qint64 replaced = -1;
    // Ids follow the argument order, not the time order: series({30, 10, 20}) gives time 30 the id
    // 100 and time 10 the id 101.
    for (int t = 0; t < times.size(); ++t)
        result.addGrid(7, 100 + t, times[t], replaced);
    return result;
}
}

TEST(TimeSeries, LookupsClampBlendAndPreferExactEntries)
{
    struct SCase
    {
        // An entry at -1 takes no part in blending, so {-1, 10, 20} at 15 blends 101 and 102. It
        // does answer an exact lookup that finds no entry at its own time.
        QVector<double> times;
        double time;
        // An exact lookup neither blends nor clamps, yet a lone entry still answers for another
        // time, as 10 does for 99.
        bool exact;
        // The weight is the share of the first grid: at 20 in {10, 20, 30} the pair is 100 and 101
        // with weight 0, so 101 alone counts. A single entry is given as both ids with weight 1.
        DVector3D expected; // grid ids as (first, second, weight)
        double found;
    } cases[] = {
        {{10, 20}, 5, false, {100, 100, 1}, 10},
        {{10, 20}, 25, false, {101, 101, 1}, 20},
        {{10, 20}, 15, false, {100, 101, 0.5}, 15},
        {{10, 20}, 20, false, {101, 101, 1}, 20},
        {{10, 20}, 10, false, {100, 100, 1}, 10},
        {{10, 20, 30}, 20, false, {100, 101, 0}, 20},
        {{-1, 10, 20}, 15, false, {101, 102, 0.5}, 15},
        {{-1, 10, 20}, -1, false, {100, 100, 1}, -1},
        {{10}, 99, false, {100, 100, 1}, 10},
        {{10}, 99, true, {100, 100, 1}, 10},
        {{-1, 10, 20}, 20, true, {102, 102, 1}, 20},
        {{-1, 10, 20}, 15, true, {100, 100, 1}, -1},
        {{10, 20}, 15, true, {-1, -1, -1}, 0},
        {{}, 15, false, {-1, -1, -1}, 0},
    };
    for (const SCase& c : cases) {
        const CInnerGrid s = series(c.times);
        double found = 0;
        EXPECT_EQ(s.getGridId(-1, c.time, found, c.exact), c.expected) << c.time;
        // A miss is the triple of -1s. The time is not checked then, so the 0 in those rows is
        // only filler.
        if (c.expected.x >= 0) {
            EXPECT_EQ(found, c.found) << c.time;
        }
    }
}

TEST(TimeSeries, InnerIdsCountOnlyForSingleEntries)
{
    const CInnerGrid s = series({10, 20});
    double found = 0;
    // No entry has inner id 8, yet the blend of two grids is given all the same. Time -1 below is
    // clamped to the single entry at 10, and there the inner id has to match.
    EXPECT_EQ(s.getGridId(8, 15, found, false), DVector3D(100, 101, 0.5));
    EXPECT_EQ(s.getGridId(8, -1, found, false), DVector3D(-1, -1, -1));
    EXPECT_EQ(s.getGridId(7, -1, found, false), DVector3D(100, 100, 1));
    EXPECT_EQ(s.getGridId(8, 20, found, true), DVector3D(-1, -1, -1));
}

TEST(TimeSeries, AnEntryAtATimeAlreadyPresentReplacesTheOlderOne)
{
    CInnerGrid s = series({30, 10, 20});
    EXPECT_EQ(s.times(), (QVector<double>{10, 20, 30}));
    EXPECT_EQ(s.gridIds(), (QVector<qint64>{101, 102, 100}));
    qint64 replaced = -1;
    s.addGrid(9, 200, 20, replaced);
    // Time 20 held grid 102, and the caller learns through the last argument which grid was pushed
    // out.
    EXPECT_EQ(replaced, 102);
    EXPECT_EQ(s.gridIds(), (QVector<qint64>{101, 200, 100}));
    s.addGrid(9, 201, -1, replaced);
    s.addGrid(9, 202, -1, replaced);
    EXPECT_EQ(replaced, 201);
    EXPECT_EQ(s.times(), (QVector<double>{-1, 10, 20, 30}));
    // The entry at -1 comes first in times() but does not count for the minimum.
    EXPECT_EQ(s.getMinimumTime(), 10);
    EXPECT_EQ(s.getMaximumTime(), 30);
}

TEST(TimeSeries, BlocksItemsAndVariablesFindOneTimeOrTheFirstThatDiffers)
{
    // Item 1: a block at 10 and 20, a block at 10, a static block; item 2: a block at 30;
    // item 3: a static block only.
    CSimulationGrid grids;
    // Grids 1 and 2 agree in both vectors and so form one block with two times; grid 3 differs in
    // the first vector and starts a block of its own.
    grids.addGrid(1, -1, IVector3D(2, 2, 2), IVector3D(0, 0, 0), 1, 10);
    grids.addGrid(1, -1, IVector3D(2, 2, 2), IVector3D(0, 0, 0), 2, 20);
    grids.addGrid(1, -1, IVector3D(3, 3, 3), IVector3D(0, 0, 0), 3, 10);
    grids.addGrid(1, -1, IVector3D(4, 4, 4), IVector3D(0, 0, 0), 4, -1);
    grids.addGrid(2, -1, IVector3D(2, 2, 2), IVector3D(0, 0, 0), 5, 30);
    grids.addGrid(3, -1, IVector3D(2, 2, 2), IVector3D(0, 0, 0), 6, -1);
    // Variable 5 of item 1 at 10 and 20, variable 6 of item 1 at 10.
    CSimulationSolution solutions;
    solutions.addSolution(1, 5, IVector3D(2, 2, 2), IVector3D(0, 0, 0), 1, 10);
    solutions.addSolution(1, 5, IVector3D(2, 2, 2), IVector3D(0, 0, 0), 2, 20);
    solutions.addSolution(1, 6, IVector3D(2, 2, 2), IVector3D(0, 0, 0), 3, 10);
    struct SCase
    {
        qint64 variable; // 0: the grids
        qint64 item;
        double time;
        // For item 1 at 15 the first block blends to 15 and the second has only 10, so 10 is the
        // first to differ. The static block's -1 is not counted as a difference.
        double expected;
        // Tells whether the times found agree with each other, not with the time asked for: item 2
        // answers 30 for 10 and this is still true. With no timed entry the answer is -1 and true.
        bool same;
    } cases[] = {
        {0, 1, 10, 10, true},  {0, 1, 15, 10, false}, {0, 2, 10, 30, true},   {0, -1, 10, 30, false},
        {0, -1, 15, 10, false}, {0, 3, 10, -1, true}, {0, 4, 10, -1, true},   {5, 1, 15, 15, true},
        {-1, 1, 15, 10, false}, {6, -1, 15, 10, true}, {-1, 2, 15, -1, true},
    };
    for (const SCase& c : cases) {
        // Starts as the opposite of the expected value, so a call that leaves it unset fails the
        // check.
        bool same = !c.same;
        const double found = c.variable == 0 ? grids.getTime(c.time, c.item, same)
                                             : solutions.getTime(c.variable, c.time, c.item, same);
        EXPECT_EQ(found, c.expected) << c.variable << " " << c.item << " " << c.time;
        EXPECT_EQ(same, c.same) << c.variable << " " << c.item << " " << c.time;
    }
}

TEST(TimeSeries, ItemsAreFoundByIdAfterOthersAreRemovedAndAddedAgain)
{
    // Items 10, 20, ..., 50 with grid ids 1..5 (dimension i+1); 20 and 40 go, 20 comes back with grid 6.
    CSimulationGrid grids;
    for (qint64 i = 0; i < 5; ++i)
        grids.addGrid(10 * (i + 1), -1, IVector3D(int(i) + 1, 1, 1), IVector3D(0, 0, 0), i + 1, -1);
    // A removal hands back the ids of the grids it took out. It also shifts the items behind it,
    // so the lookups below would expose a stale position.
    EXPECT_EQ(grids.removeGrid(20, -1), QVector<qint64>{2});
    EXPECT_EQ(grids.removeGrid(40, -1), QVector<qint64>{4});
    EXPECT_TRUE(grids.removeGrid(40, -1).isEmpty());
    grids.addGrid(20, -1, IVector3D(7, 1, 1), IVector3D(0, 0, 0), 6, -1);
    const struct
    {
        qint64 item;
        qint64 gridId; // -1: none
        int dimension;
    } cases[] = {{10, 1, 1}, {20, 6, 7}, {30, 3, 3}, {40, -1, 0}, {50, 5, 5}};
    for (const auto& c : cases) {
        const QVector<DVector3D> triples = grids.getIdDataList(c.item, -1, -1.0, false, true);
        const QVector<IVector3D> dimensions = grids.getVecDataList(c.item, true);
        // Item 40 stays removed, and first() below must not be called on its empty lists.
        if (c.gridId == -1) {
            EXPECT_TRUE(triples.isEmpty()) << c.item;
            EXPECT_TRUE(dimensions.isEmpty()) << c.item;
            continue;
        }
        ASSERT_EQ(triples.size(), 1) << c.item;
        EXPECT_EQ(qint64(triples.first().x), c.gridId) << c.item;
        ASSERT_EQ(dimensions.size(), 1) << c.item;
        EXPECT_EQ(dimensions.first().i, c.dimension) << c.item;
    }
    // Every item in the order the ids came: 10, 30, 50, then 20 again.
    QVector<qint64> all;
    for (const DVector3D& triple : grids.getIdDataList(-1, -1, -1.0, false, true))
        all.append(qint64(triple.x));
    EXPECT_EQ(all, (QVector<qint64>{1, 3, 5, 6}));
}

TEST(TimeSeries, ItemsRemovedFirstToLastLeaveTheOthersWholeAndInOrder)
{
    // Items 1..200, each with two blocks (dimensions id and id + 1000, grid ids 2 id and 2 id + 1);
    // every item but each seventh goes, first to last, as a deletion of all takes them.
    CSimulationGrid grids;
    for (qint64 id = 1; id <= 200; ++id) {
        grids.addGrid(id, -1, IVector3D(int(id), 1, 1), IVector3D(0, 0, 0), 2 * id, -1);
        grids.addGrid(id, -1, IVector3D(int(id) + 1000, 1, 1), IVector3D(0, 0, 0), 2 * id + 1, -1);
    }
    QVector<qint64> kept;
    for (qint64 id = 1; id <= 200; ++id) {
        // Keeps 7, 14, ..., 196, which makes 28 items.
        if (id % 7 == 0) {
            kept.append(id);
            continue;
        }
        // The ids come back last block first: item 1 gives 3, then 2.
        EXPECT_EQ(grids.removeGrid(id, -1), (QVector<qint64>{2 * id + 1, 2 * id})) << id;
    }
    EXPECT_EQ(grids.itemIds(), kept);
    QVector<qint64> all;
    for (qint64 id : kept) {
        // Positions close up after removals: item 7 is at 0, item 14 at 1.
        EXPECT_EQ(grids.itemIndex(id), kept.indexOf(id)) << id;
        EXPECT_EQ(grids.getDimDataList(id), (QVector<IVector3D>{IVector3D(int(id), 1, 1), IVector3D(int(id) + 1000, 1, 1)}))
            << id;
        all << 2 * id << 2 * id + 1;
    }
    QVector<qint64> listed;
    for (const DVector3D& triple : grids.getIdDataList(-1, -1, -1.0, false, true))
        listed.append(qint64(triple.x));
    EXPECT_EQ(listed, all);
    // One gone and one new: the new one comes last.
    EXPECT_EQ(grids.removeGrid(kept.first(), -1).size(), 2);
    grids.addGrid(500, -1, IVector3D(3, 1, 1), IVector3D(0, 0, 0), 999, -1);
    EXPECT_EQ(grids.itemIndex(kept.first()), -1);
    // With item 7 gone 27 items remain at 0 to 26, so the new one lands at 27.
    EXPECT_EQ(grids.itemIndex(500), kept.size() - 1);
    EXPECT_EQ(grids.itemIds().last(), 500);
}
