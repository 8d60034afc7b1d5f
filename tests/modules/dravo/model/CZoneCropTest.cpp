// Cutting a zone into crop pieces, the donor search and the hit tests.

#include "modules/dravo/CDravoSimulationFixture.h"
#include "modules/dravo/ZoneGridFiles.h"

#include "common/Plot3DFixtures.h"
#include "data/grid/GridGeometry.h"
#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDisposer.h"

#include <QTemporaryDir>

#include "common/QtPrinters.h"

namespace
{
struct SPieces
{
    QVector<IVector3D> start;
    QVector<IVector3D> end;
};

SPieces crop(const IVector3D& dimension, qint64 budget, const QVector<bool>& enabled = {true, true, true},
             const QVector<qint64>& limits = {2, 2, 2})
{
    QVector<IVector3D> list;
    CZone::cropRange(IVector3D(1, 1, 1), dimension, budget, enabled, limits, list);
    SPieces pieces;
    for (int p = 0; p + 1 < list.size(); p += 2) {
        pieces.start << list.at(p);
        pieces.end << list.at(p + 1);
    }
    return pieces;
}

qint64 points(const IVector3D& start, const IVector3D& end)
{
    const IVector3D n = end - start + IVector3D(1, 1, 1);
    return n.i * n.j * n.k;
}

// Cells of the pieces: they tile the zone exactly when neighbours share their cut planes.
qint64 cells(const SPieces& pieces)
{
    qint64 sum = 0;
    for (int p = 0; p < pieces.start.size(); ++p) {
        const IVector3D n = pieces.end.at(p) - pieces.start.at(p);
        sum += qMax<qint64>(n.i, 1) * qMax<qint64>(n.j, 1) * qMax<qint64>(n.k, 1);
    }
    return sum;
}

// Whether every piece lies on one side of the plane at the index of the direction, and both sides hold one.
bool cutAt(const SPieces& pieces, int direction, qint64 plane)
{
    bool below = false;
    bool above = false;
    for (int p = 0; p < pieces.start.size(); ++p) {
        if (component(pieces.end.at(p), direction) <= plane)
            below = true;
        else if (component(pieces.start.at(p), direction) >= plane)
            above = true;
        else
            return false;
    }
    return below && above;
}
} // namespace

TEST(CZoneCrop, TheFirstCutHalvesTheLongestAllowedDirection)
{
    const SPieces cube = crop(IVector3D(100, 100, 100), 500000);
    ASSERT_GT(cube.start.size(), 2);
    EXPECT_EQ(cube.start.first(), IVector3D(1, 1, 1));
    EXPECT_TRUE(cutAt(cube, 0, 51));
    for (int p = 0; p < cube.start.size(); ++p)
        EXPECT_LT(points(cube.start.at(p), cube.end.at(p)), 500000);
    EXPECT_EQ(cells(cube), 99 * 99 * 99);

    // J off: K (40) is longer than I (10); J stays whole.
    const SPieces slab = crop(IVector3D(10, 40, 40), 1000, {true, false, true});
    EXPECT_TRUE(cutAt(slab, 2, 21));
    for (int p = 0; p < slab.start.size(); ++p) {
        EXPECT_EQ(slab.start.at(p).j, 1);
        EXPECT_EQ(slab.end.at(p).j, 40);
        EXPECT_LT(points(slab.start.at(p), slab.end.at(p)), 1000);
    }
    EXPECT_EQ(cells(slab), 9 * 39 * 39);

    // A limit above half the direction keeps it whole.
    const SPieces limited = crop(IVector3D(100, 30, 10), 20000, {true, true, true}, {60, 2, 2});
    EXPECT_TRUE(cutAt(limited, 1, 16));
}

TEST(CZoneCrop, RangesThatCannotBeCutStayWhole)
{
    struct SCase
    {
        const char* name;
        IVector3D dimension;
        qint64 budget;
        QVector<bool> enabled;
        QVector<qint64> limits;
        int pieces;
    };
    const SCase cases[] = {
        {"under the budget", IVector3D(100, 100, 100), 1000001, {true, true, true}, {2, 2, 2}, 1},
        {"exactly the budget is cut", IVector3D(10, 10, 10), 1000, {true, true, true}, {2, 2, 2}, 2},
        {"every direction off", IVector3D(100, 100, 100), 1, {false, false, false}, {2, 2, 2}, 1},
        {"two points a side, limit 1", IVector3D(2, 2, 2), 1, {true, true, true}, {1, 1, 1}, 1},
        {"one point thick, limit 0", IVector3D(1, 1, 1), 1, {true, true, true}, {0, 0, 0}, 1},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(crop(c.dimension, c.budget, c.enabled, c.limits).start.size(), c.pieces) << c.name;
}

TEST(CZoneCrop, ABudgetTooSmallStillEnds)
{
    // Each direction is halved down to two points; the pieces stay over the budget.
    const SPieces pieces = crop(IVector3D(1000, 100, 100), 500, {false, true, true});
    ASSERT_EQ(pieces.start.size(), 99 * 99);
    for (int p = 0; p < pieces.start.size(); ++p)
        ASSERT_EQ(pieces.end.at(p) - pieces.start.at(p), IVector3D(999, 1, 1)) << p;
    EXPECT_EQ(cells(pieces), 999 * 99 * 99);
}

TEST_F(CDravoSimulationFixture, CroppingAZoneStoresItsPiecesWithoutBoards)
{
    auto* zone = add<CZone>(ItemTypeZone, 1, "wing", IVector3D(100, 100, 100));
    zone->cropZone(600000);
    EXPECT_TRUE(zone->isCropped());
    EXPECT_EQ(zone->getCropMinList(), (QVector<IVector3D>{IVector3D(1, 1, 1), IVector3D(51, 1, 1)}));
    EXPECT_EQ(zone->getCropMaxList(), (QVector<IVector3D>{IVector3D(51, 100, 100), IVector3D(100, 100, 100)}));
    EXPECT_EQ(zone->getCropBoardList(), (QVector<qint64>{-1, -1}));

    // One piece is no cropping; the earlier pieces go.
    zone->cropZone(1000001);
    EXPECT_EQ(zone->getCropCount(), 0);
    EXPECT_FALSE(zone->isCropped());
    zone->setEnableCropDirection(0, false);
    zone->setEnableCropDirection(1, false);
    zone->setEnableCropDirection(2, false);
    zone->cropZone(1);
    EXPECT_EQ(zone->getCropCount(), 0);
}

namespace
{
// A zone of 3 x 3 x 3 nodes (2 x 2 x 2 unit cells, node (i, j, k) from 0 at
// (i, j, k)) registered from a grid file, and a node variable "Hole".
class CZoneHitTest : public CDravoSimulationFixture
{
protected:
    void SetUp() override
    {
        CDravoSimulationFixture::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        m_sGridFile = m_Folder.filePath("cube.xyz");
        ASSERT_TRUE(writeZoneGridFile(m_sGridFile, {IVector3D(3, 3, 3), IVector3D(3, 3, 1)}));
        m_pZone = zone(1, 0, IVector3D(3, 3, 3));
    }

    CZone* zone(qint64 id, qint64 block, const IVector3D& dimension)
    {
        auto* z = add<CZone>(ItemTypeZone, id, "Z", dimension);
        z->setGridFileIndex(block);
        z->setGridAbsoluteFileName(m_sGridFile);
        z->registerGrid();
        EXPECT_EQ(z->getGridStatus(), -1);
        return z;
    }
    // Registers hole values for the zone: 1.0 everywhere but at the listed linear node indices.
    void setHoles(const QVector<qint64>& blanked)
    {
        const IVector3D dimension(3, 3, 3);
        CFileBytes file;
        file.i32(1).i32(3).i32(3).i32(3);
        for (int r = 0; r < 4; ++r)
            file.f64(0.5);
        for (int v = 0; v < 5; ++v)
            for (qint64 n = 0; n < 27; ++n)
                file.f64(v == 0 && blanked.contains(n) ? 0.0 : 1.0);
        const QString path = m_Folder.filePath("holes.q");
        ASSERT_TRUE(file.write(path));
        auto* hole = new IVariable(m_nSimulationId, true);
        hole->setName("Hole");
        hole->setIsFileVariable(true);
        SolutionManager()->addSolution(m_nSimulationId, 1, hole->getVariableId(), path, 0, 0, -1, dimension,
                                       IVector3D(1, 1, 1), false);
    }
    qint64 hit(const DVector3D& p) const { return m_pZone->zoneHitTest(p.x, p.y, p.z, 0, 2, 0, 2, 0, 2, -1.0); }

    QTemporaryDir m_Folder;
    QString m_sGridFile;
    CZone* m_pZone = nullptr;
};
} // namespace

TEST_F(CZoneHitTest, FindsTheCellHoldingThePoint)
{
    struct SCase
    {
        DVector3D point;
        qint64 index;
    };
    const SCase cases[] = {
        {DVector3D(1.5, 0.5, 0.5), 1},
        {DVector3D(0.5, 1.5, 1.5), 12},
        {DVector3D(1.5, 1.5, 1.5), 13},
        // On the face between two cells: the lower half is searched first.
        {DVector3D(1.0, 0.5, 0.5), 0},
        {DVector3D(2.0, 2.0, 2.0), 13},
        {DVector3D(2.5, 0.5, 0.5), -1},
        {DVector3D(0.5, -0.1, 0.5), -1},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(hit(c.point), c.index) << c.point.x << ' ' << c.point.y << ' ' << c.point.z;

    // A smaller box searches only its cells.
    EXPECT_EQ(m_pZone->zoneHitTest(1.5, 0.5, 0.5, 1, 2, 0, 1, 0, 1, -1.0), 1);
    EXPECT_EQ(m_pZone->zoneHitTest(1.5, 0.5, 0.5, 0, 1, 0, 2, 0, 2, -1.0), -1);
}

TEST_F(CZoneHitTest, CellsTouchingABlankedNodeAreSkipped)
{
    // Node (2, 0, 0) belongs to cell (1, 0, 0) only.
    setHoles({2});
    EXPECT_EQ(hit(DVector3D(1.5, 0.5, 0.5)), -1);
    EXPECT_EQ(hit(DVector3D(0.5, 0.5, 0.5)), 0);
    EXPECT_EQ(hit(DVector3D(1.5, 1.5, 0.5)), 4);
}

TEST_F(CZoneHitTest, BoxesWithoutCellsGiveNone)
{
    // A zone one node thick in K: its boxes hold no cell (and are not halved for ever).
    CZone* flat = zone(2, 1, IVector3D(3, 3, 1));
    EXPECT_EQ(flat->zoneHitTest(0.5, 0.5, 0.0, 0, 2, 0, 2, 0, 0, -1.0), -1);
    EXPECT_EQ(m_pZone->zoneHitTest(0.5, 0.5, 0.5, 1, 0, 0, 2, 0, 2, -1.0), -1);
    // Boxes reaching outside the grid.
    EXPECT_EQ(m_pZone->zoneHitTest(0.5, 0.5, 0.5, 0, 3, 0, 2, 0, 2, -1.0), -1);
    EXPECT_EQ(m_pZone->zoneHitTest(0.5, 0.5, 0.5, -1, 2, 0, 2, 0, 2, -1.0), -1);
    // A zone without a registered grid.
    auto* bare = add<CZone>(ItemTypeZone, 3, "bare", IVector3D(3, 3, 3));
    EXPECT_EQ(bare->zoneHitTest(0.5, 0.5, 0.5, 0, 2, 0, 2, 0, 2, -1.0), -1);
    const qint64 corners[8] = {0, 1, 3, 4, 9, 10, 12, 13};
    EXPECT_FALSE(bare->quadHitTest(0.5, 0.5, 0.5, corners));
}

TEST_F(CZoneHitTest, CellTest)
{
    const qint64 cell[8] = {0, 1, 3, 4, 9, 10, 12, 13};
    EXPECT_TRUE(m_pZone->quadHitTest(0.5, 0.5, 0.5, cell));
    EXPECT_TRUE(m_pZone->quadHitTest(1.0, 1.0, 1.0, cell));
    EXPECT_FALSE(m_pZone->quadHitTest(1.01, 0.5, 0.5, cell));
    // All eight corners on the plane z = 0: no point lies inside.
    const qint64 flat[8] = {0, 1, 3, 4, 0, 1, 3, 4};
    EXPECT_FALSE(m_pZone->quadHitTest(0.5, 0.5, 0.0, flat));
    const qint64 outside[8] = {0, 1, 3, 4, 9, 10, 12, 27};
    EXPECT_FALSE(m_pZone->quadHitTest(0.5, 0.5, 0.5, outside));
}

TEST_F(CZoneHitTest, DonorSearchCountsAndRemembersItsDonors)
{
    // Without a table there is nothing to search.
    CDisposer disposer;
    IGrid* donor = GridManager()->getTransformGrid(m_nSimulationId, 1, -1.0);
    disposer.append(donor);
    ASSERT_TRUE(donor);
    m_pZone->searchInterpolation(donor, 7, nullptr);
    EXPECT_EQ(m_pZone->getInterpolationCount(), 0);
    EXPECT_TRUE(m_pZone->getDonorIdList().isEmpty());

    // The zone over itself: every cell centre has a donor.
    m_pZone->resetInterpolationData();
    EXPECT_EQ(m_pZone->getInterpolationCount(), 8);
    m_pZone->searchInterpolation(donor, 7, nullptr);
    EXPECT_EQ(m_pZone->getInterpolationFound(), 8);
    EXPECT_EQ(m_pZone->getDonorIdList(), QVector<qint64>{7});
    for (const SInterpolationData& entry : m_pZone->getInterpolationData())
        EXPECT_EQ(entry.nDonorId, 7);
    // Once every entry has a donor a further search does nothing.
    m_pZone->searchInterpolation(donor, 9, nullptr);
    EXPECT_EQ(m_pZone->getDonorIdList(), QVector<qint64>{7});
}
