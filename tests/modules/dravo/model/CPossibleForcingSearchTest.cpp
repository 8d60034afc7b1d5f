// The search for suggested force overlaps: wall patches of different zones
// on one cylinder, found by distance and normal, each pair once, the patch of
// fewer points kept as Create keeps it, through the zones' placements; zones
// without a loaded grid named.

#include "modules/dravo/CDravoEditingFixture.h"
#include "modules/dravo/CylinderWallGrids.h"

#include "core/CTransform.h"
#include "modules/dravo/model/CForcing.h"
#include "selection/CSelectable.h"

#include <QFile>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
// Six zones whose Kmin walls lie on the cylinder of radius 1 (angles in degrees):
//   Coarse  0..120 every 5,  x 0..10 every 1
//   Fine    60..180 every 3, x 0..10 every 0.5 (its wall twice)
//   Edge    0..120 every 5,  x 10..15: meets Coarse and Fine along x = 10 only
//   Wavy    20..30 every 1/3, x 2..4: within 0.005 of the cylinder, but every
//           other point and every face tilted 40.7 degrees
//   Finest  270..330 every 2, x 0..10 every 0.5, turned half a turn about x
//           onto 90..150
//   Plain   as Fine, its Kmin a symmetry condition
class CPossibleForcingSearchTest : public CDravoEditingFixture
{
protected:
    void SetUp() override
    {
        CDravoEditingFixture::SetUp();
        TestPrompt().clear();
        ASSERT_TRUE(m_Folder.isValid());
        m_sGrid = m_Folder.filePath("cylinder.x");
        const auto wave = [](qint64 i, qint64) {
            static const double steps[4] = {0.0, 1.0, 0.0, -1.0};
            return 0.005 * steps[(i - 1) % 4];
        };
        m_Blocks = {cylinderBlock(0, 120, 25, 0, 10, 11),   cylinderBlock(60, 180, 41, 0, 10, 21),
                    cylinderBlock(0, 120, 25, 10, 15, 6),   cylinderBlock(20, 30, 31, 2, 4, 5, wave),
                    cylinderBlock(270, 330, 31, 0, 10, 21), cylinderBlock(60, 180, 41, 0, 10, 21)};
        ASSERT_TRUE(writeGridBlocks(m_sGrid, m_Blocks));
        const char* names[] = {"Coarse", "Fine", "Edge", "Wavy", "Finest", "Plain"};
        for (int b = 0; b < m_Blocks.size(); ++b) {
            const qint64 id = m_pSimulation->createZone(m_sGrid, b, m_Blocks.at(b).dimension);
            auto* zone = dynamic_cast<CZone*>(m_pSimulation->getItem(id, -1));
            ASSERT_TRUE(zone);
            zone->setName(names[b], 0);
            zone->createBC(Face_Kmin, b == 5 ? DravoBCSymmetry : DravoBCWall, false);
            m_Zones.append(zone);
        }
        fine()->createBC(Face_Kmin, DravoBCWall, false);
        // A wall elsewhere on a zone changes nothing.
        coarse()->createBC(Face_Kmax, DravoBCWall, false);
        CTransform halfTurn;
        halfTurn.appendRotate(X, 3.14159265358979323846);
        finest()->transformItem(halfTurn, false);
    }

    CZone* coarse() const { return m_Zones.at(0); }
    CZone* fine() const { return m_Zones.at(1); }
    CZone* wavy() const { return m_Zones.at(3); }
    CZone* finest() const { return m_Zones.at(4); }

    // The suggestions as "kept zone > removed zone", in list order.
    QStringList suggestions() const
    {
        QStringList result;
        for (const CForcing* forcing : m_pSimulation->getPossibleForcingList())
            result << QStringLiteral("%1 > %2").arg(forcing->getZone(0)->getName(0), forcing->getZone(1)->getName(0));
        return result;
    }

    QTemporaryDir m_Folder;
    QString m_sGrid;
    QVector<SGridBlock> m_Blocks;
    QVector<CZone*> m_Zones;
};
} // namespace

TEST_F(CPossibleForcingSearchTest, FindsTheWallsOnOneSurfaceWithThePatchOfFewerPointsKept)
{
    const QByteArray zonesBefore = coarse()->saveToByteArray() + fine()->saveToByteArray();
    m_pSimulation->searchPossibleForcing(30.0, 0.01, {});
    // Ordered by the kept zone, then the removed one; Edge only touches, Wavy leans too far.
    // Points of the patches: Coarse 550, Finest 1302, Fine 1722.
    EXPECT_EQ(suggestions(), QStringList({"Coarse > Fine", "Coarse > Finest", "Finest > Fine"}));
    EXPECT_TRUE(TestPrompt().calls().isEmpty());

    const QVector<CForcing*>& list = m_pSimulation->getPossibleForcingList();
    ASSERT_EQ(list.size(), 3);
    const CForcing* first = list.at(0);
    for (qint64 side = 0; side < 2; ++side) {
        EXPECT_EQ(first->getFace(side), Face_Kmin);
        EXPECT_EQ(first->getIJKMin(side), IVector3D(1, 1, 1));
    }
    EXPECT_EQ(first->getIJKMax(0), IVector3D(25, 11, 2));
    EXPECT_EQ(first->getIJKMax(1), IVector3D(41, 21, 2));
    QVector<qint64> ids;
    for (const CForcing* forcing : list) {
        EXPECT_TRUE(forcing->getParameterBool("IsSuggest", false));
        EXPECT_EQ(forcing->getSimulationId(), m_nSimulationId);
        // Ids of no item; each suggestion drawn in the view but hidden until its row is chosen.
        EXPECT_LT(forcing->getId(), -1);
        EXPECT_FALSE(ids.contains(forcing->getId()));
        ids.append(forcing->getId());
        const QVector<ISelectable*> shown =
            SelectableManager()->getItemSelectableList(1, m_nSimulationId, forcing->getId(), -1);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_FALSE(dynamic_cast<CSelectable*>(shown.first())->getVisible(false));
    }
    // The zones do not list the suggestions among their dependants.
    EXPECT_EQ(coarse()->saveToByteArray() + fine()->saveToByteArray(), zonesBefore);

    // Searching again gives the same list, not a second copy.
    m_pSimulation->searchPossibleForcing(30.0, 0.01, {});
    const QStringList listed = suggestions();
    EXPECT_EQ(listed.size(), 3);

    // Made items as the list makes them, each keeps the sides its suggestion showed.
    m_pSimulation->createPossibleForcing({0, 1, 2}, CDravoSimulation::PossibleForcingResolution,
                                         OverlapMethodProject);
    QStringList made;
    for (const CItem* item : m_pSimulation->getItemList(ItemTypeForcing)) {
        const auto* forcing = dynamic_cast<const CForcing*>(item);
        ASSERT_TRUE(forcing);
        made << QStringLiteral("%1 > %2").arg(forcing->getZone(0)->getName(0), forcing->getZone(1)->getName(0));
    }
    EXPECT_EQ(made, listed);
}

TEST_F(CPossibleForcingSearchTest, TolerancesZonesAndExistingForceOverlapsDecide)
{
    struct SCase
    {
        const char* name;
        double angle;
        double distance;
        QVector<int> zones; // positions of the zones searched; empty: all
        bool covered;       // a force overlap joins Coarse and Fine already
        QStringList expected;
    };
    const SCase cases[] = {
        {"a wider angle takes the wavy wall",
         45.0,
         0.01,
         {},
         false,
         {"Coarse > Fine", "Coarse > Finest", "Wavy > Coarse", "Finest > Fine"}},
        {"the chords of the faces lie farther apart", 30.0, 1e-5, {}, false, {}},
        {"a subset of zones", 30.0, 0.01, {0, 1, 2, 3}, false, {"Coarse > Fine"}},
        {"a subset that leaves the finer zone out", 45.0, 0.01, {0, 3, 4}, false, {"Coarse > Finest", "Wavy > Coarse"}},
        {"an existing force overlap", 30.0, 0.01, {}, true, {"Coarse > Finest", "Finest > Fine"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (CItem* item : m_pSimulation->getItemList(ItemTypeForcing))
            m_pSimulation->removeItem(item->getId(), -1);
        if (c.covered) {
            const qint64 id = m_pSimulation->createItem(ItemTypeForcing, -1, false, -1, -1, 0);
            auto* forcing = dynamic_cast<CForcing*>(m_pSimulation->getItem(id, -1));
            ASSERT_TRUE(forcing);
            // Sides in the other order: the cover is found either way.
            forcing->setZoneId(0, coarse()->getId());
            forcing->setZoneId(1, fine()->getId());
        }
        QVector<long long> zoneIds;
        for (int position : c.zones)
            zoneIds.append(m_Zones.at(position)->getId());
        m_pSimulation->searchPossibleForcing(c.angle, c.distance, zoneIds);
        EXPECT_EQ(suggestions(), c.expected);
    }
}

TEST_F(CPossibleForcingSearchTest, RefusedTolerancesKeepTheList)
{
    m_pSimulation->searchPossibleForcing(30.0, 0.01, {});
    const QVector<CForcing*> before = m_pSimulation->getPossibleForcingList();
    ASSERT_EQ(before.size(), 3);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    for (const auto& tolerances :
         {std::make_pair(30.0, -1.0), std::make_pair(30.0, nan), std::make_pair(30.0, infinity),
          std::make_pair(nan, 0.01), std::make_pair(-5.0, 0.01)}) {
        m_pSimulation->searchPossibleForcing(tolerances.first, tolerances.second, {});
        EXPECT_EQ(m_pSimulation->getPossibleForcingList(), before);
    }
}

TEST_F(CPossibleForcingSearchTest, ZonesWhoseGridIsNotLoadedAreNamedOnceAfterTheSearch)
{
    // One zone's grid file is gone, another's is cut short after its header.
    const QString cut = m_Folder.filePath("cut.x");
    ASSERT_TRUE(writeGridBlocks(cut, {m_Blocks.at(1)}));
    {
        QFile file(cut);
        ASSERT_TRUE(file.resize(100));
    }
    const QString paths[] = {m_Folder.filePath("gone.x"), cut};
    const char* names[] = {"Gone", "Cut"};
    for (int n = 0; n < 2; ++n) {
        const qint64 id = m_pSimulation->createZone(paths[n], 0, m_Blocks.at(1).dimension);
        auto* zone = dynamic_cast<CZone*>(m_pSimulation->getItem(id, -1));
        ASSERT_TRUE(zone);
        zone->setName(names[n], 0);
        zone->createBC(Face_Kmin, DravoBCWall, false);
    }
    TestPrompt().clear();
    m_pSimulation->searchPossibleForcing(30.0, 0.01, {});
    EXPECT_EQ(suggestions(), QStringList({"Coarse > Fine", "Coarse > Finest", "Finest > Fine"}));
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Possible Force Overlap"));
    EXPECT_EQ(TestPrompt().lastCall().text,
              QString("These zones were not searched because their grid is not loaded: Gone, Cut"));
}

TEST_F(CPossibleForcingSearchTest, AChangeOfAZoneOrItsWallsDropsItsSuggestionsUntilItIsUndone)
{
    struct SCase
    {
        const char* name;
        std::function<void()> change;
        QStringList standing; // what the list holds after the change
    };
    const auto translate = [](CZone* zone, const DVector3D& offset) {
        DMatrix4x4 matrix;
        matrix.Translate(offset);
        CTransform move;
        move.setMatrix(matrix);
        zone->transformItem(move, true);
    };
    const auto firstWall = [](CZone* zone) { return zone->getBCIdList().first(); };
    const QStringList all{"Coarse > Fine", "Coarse > Finest", "Finest > Fine"};
    const SCase cases[] = {
        {"Fine moved 40 away", [&] { translate(fine(), DVector3D(0, 40, 0)); }, {"Coarse > Finest"}},
        {"Fine moved along the cylinder, still on it", [&] { translate(fine(), DVector3D(1, 0, 0)); },
         {"Coarse > Finest"}},
        {"Fine moved by a billionth", [&] { translate(fine(), DVector3D(1e-9, 0, 0)); }, {"Coarse > Finest"}},
        {"Fine and Finest moved alike", [&] {
             translate(fine(), DVector3D(0, 40, 0));
             translate(finest(), DVector3D(0, 40, 0));
         },
         {}},
        {"Finest moved 40 away and back", [&] {
             translate(finest(), DVector3D(0, 40, 0));
             translate(finest(), DVector3D(0, -40, 0));
         },
         all},
        {"Coarse's wall made a symmetry condition", [&] { coarse()->setBCType(firstWall(coarse()), DravoBCSymmetry); },
         {"Finest > Fine"}},
        {"Coarse's wall narrowed", [&] { coarse()->setBCIJKMax(firstWall(coarse()), IVector3D(12, 11, 1)); },
         {"Finest > Fine"}},
        {"Fine removed", [&] { m_pSimulation->removeItem(fine()->getId(), -1); }, {"Coarse > Finest"}},
        {"a wall added to Wavy", [&] { wavy()->createBC(Face_Kmax, DravoBCWall, false); }, all},
        {"Wavy given another grid block", [&] { wavy()->setParameter("Grid.FileIndex", qint64(2), qint64(-1)); },
         all},
        {"Fine renamed", [&] { fine()->setName("Finer", 0); }, {"Coarse > Finer", "Coarse > Finest", "Finest > Finer"}},
        {"a symmetry condition added to Coarse", [&] { coarse()->createBC(Face_Imin, DravoBCSymmetry, false); }, all},
        {"the grid file named relative to another folder",
         [&] { coarse()->setGridRelativeFileName("../elsewhere/cylinder.x"); }, all},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_pSimulation->startAction();
        m_pSimulation->searchPossibleForcing(30.0, 0.01, {});
        ASSERT_EQ(suggestions(), all);
        const qint64 suggestionId = m_pSimulation->getPossibleForcingList().first()->getId();
        c.change();
        TestPrompt().clear();
        // Create names rows of the list as it was shown: refused once what stands differs from it.
        const bool current = c.standing.size() == all.size();
        const bool made = m_pSimulation->createPossibleForcing({0}, CDravoSimulation::PossibleForcingResolution,
                                                               OverlapMethodProject);
        EXPECT_EQ(made, current);
        EXPECT_EQ(m_pSimulation->getItemList(ItemTypeForcing).size(), current ? 1 : 0);
        if (current) {
            EXPECT_TRUE(TestPrompt().calls().isEmpty());
            EXPECT_EQ(suggestions(), c.standing.mid(1));
        } else {
            // Only the suggestions of the zone changed go, with their selectables.
            EXPECT_EQ(suggestions(), c.standing);
            EXPECT_TRUE(SelectableManager()->getItemSelectableList(-1, m_nSimulationId, suggestionId, -1).isEmpty());
            ASSERT_EQ(TestPrompt().calls().size(), 1);
            EXPECT_EQ(TestPrompt().lastCall().title, QString("Possible Force Overlap"));
            EXPECT_EQ(TestPrompt().lastCall().text,
                      QString("The zones or walls changed since the search, so the suggested walls may no longer "
                              "overlap. Search again."));
        }
        // Undoing the change (and the Create) brings every suggestion back, in its place.
        m_pSimulation->endAction(false);
        m_pSimulation->undoAction();
        m_Zones.clear();
        for (CItem* item : m_pSimulation->getItemList(ItemTypeZone))
            m_Zones.append(dynamic_cast<CZone*>(item));
        m_pSimulation->updatePossibleForcing();
        EXPECT_EQ(suggestions(), all);
        EXPECT_TRUE(m_pSimulation->getItemList(ItemTypeForcing).isEmpty());
    }
}

TEST_F(CPossibleForcingSearchTest, AMadeSuggestionStaysOutWhateverItsZonesDoUntilItsForceOverlapGoes)
{
    const QStringList all{"Coarse > Fine", "Coarse > Finest", "Finest > Fine"};
    const auto update = [&] {
        m_Zones.clear();
        for (CItem* item : m_pSimulation->getItemList(ItemTypeZone))
            m_Zones.append(dynamic_cast<CZone*>(item));
        m_pSimulation->updatePossibleForcing();
        return suggestions();
    };
    m_pSimulation->searchPossibleForcing(30.0, 0.01, {});
    ASSERT_EQ(suggestions(), all);
    // Step 1: Coarse > Fine made a force overlap.
    m_pSimulation->startAction();
    ASSERT_TRUE(m_pSimulation->createPossibleForcing({0}, CDravoSimulation::PossibleForcingResolution,
                                                     OverlapMethodProject));
    m_pSimulation->endAction(false);
    ASSERT_EQ(m_pSimulation->getItemList(ItemTypeForcing).size(), 1);
    const qint64 made = m_pSimulation->getItemList(ItemTypeForcing).first()->getId();
    // Step 2: Fine moved 40 away.
    m_pSimulation->startAction();
    DMatrix4x4 matrix;
    matrix.Translate(DVector3D(0, 40, 0));
    CTransform move;
    move.setMatrix(matrix);
    fine()->transformItem(move, true);
    m_pSimulation->endAction(false);
    struct SStep
    {
        const char* name;
        std::function<void()> act;
        QStringList listed;
    };
    const SStep steps[] = {
        {"Fine moved", [] {}, {"Coarse > Finest"}},
        {"the move undone", [&] { m_pSimulation->undoAction(); }, {"Coarse > Finest", "Finest > Fine"}},
        {"the Create undone", [&] { m_pSimulation->undoAction(); }, all},
        {"the Create redone", [&] { m_pSimulation->redoAction(); }, {"Coarse > Finest", "Finest > Fine"}},
        {"the move redone", [&] { m_pSimulation->redoAction(); }, {"Coarse > Finest"}},
        // Its force overlap gone while Fine stands elsewhere, the suggestion stays out for its zones.
        {"the force overlap removed", [&] { m_pSimulation->removeItem(made, -1); }, {"Coarse > Finest"}},
        {"Fine moved back", [&] {
             DMatrix4x4 back;
             back.Translate(DVector3D(0, -40, 0));
             CTransform home;
             home.setMatrix(back);
             fine()->transformItem(home, true);
         }, all},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(update(), step.listed);
    }
}

TEST_F(CPossibleForcingSearchTest, PatchesInARowAlongAnyAxisFarFromTheOriginPairAsTheyOverlap)
{
    // Flat walls along a row, listed against their place in it: Long over the whole row, C just
    // touching B's end, B over half of A; every patch 0.5 apart in both directions.
    struct SPatch
    {
        const char* name;
        double first;
        double last;
    };
    const SPatch row[] = {{"Long", 0.0, 6.0}, {"C", 3.0, 5.0}, {"B", 1.0, 3.0}, {"A", 0.0, 2.0}};
    const double far = 1.0e5;
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        const QString path = m_Folder.filePath(QStringLiteral("row%1.x").arg(axis));
        QVector<SGridBlock> blocks;
        for (const SPatch& patch : row) {
            SGridBlock block;
            block.dimension = IVector3D(qint64((patch.last - patch.first) / 0.5) + 1, 3, 2);
            block.point = [=](qint64 i, qint64 j, qint64 k) {
                // Along the row, across it, and off the wall.
                double along[3] = {0, 0, 0}, across[3] = {0, 0, 0}, off[3] = {0, 0, 0};
                along[axis] = 1.0;
                across[(axis + 1) % 3] = 1.0;
                off[(axis + 2) % 3] = 1.0;
                const double u = patch.first + 0.5 * double(i - 1);
                const double v = 0.5 * double(j - 1);
                const double w = 0.5 * double(k - 1);
                return DVector3D(far + u * along[0] + v * across[0] + w * off[0],
                                 -far + u * along[1] + v * across[1] + w * off[1],
                                 far + u * along[2] + v * across[2] + w * off[2]);
            };
            blocks.append(block);
        }
        ASSERT_TRUE(writeGridBlocks(path, blocks));
        QVector<long long> zoneIds;
        for (int b = 0; b < blocks.size(); ++b) {
            const qint64 id = m_pSimulation->createZone(path, b, blocks.at(b).dimension);
            auto* zone = dynamic_cast<CZone*>(m_pSimulation->getItem(id, -1));
            ASSERT_TRUE(zone);
            zone->setName(QStringLiteral("%1%2").arg(row[b].name).arg(axis), 0);
            zone->createBC(Face_Kmin, DravoBCWall, false);
            zoneIds.append(id);
        }
        m_pSimulation->searchPossibleForcing(30.0, 0.01, zoneIds);
        // The fewer points kept; of equal patches the one listed first.
        const QString n = QString::number(axis);
        EXPECT_EQ(suggestions(), QStringList({"C" + n + " > Long" + n, "B" + n + " > Long" + n, "B" + n + " > A" + n,
                                              "A" + n + " > Long" + n}));
    }
}
