// The display state of a PLOT3D view: its exact layout, post objects laid
// back by position, damaged bytes, the backup file and the post-object
// creators.

#include "modules/plot3d/CPlot3DFixture.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CPreferences.h"
#include "modules/common/CPostObjects.h"
#include "modules/common/ViewDisplayBytes.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CSurfaceSelectable.h"
#include "selection/CExtremePointSelectable.h"
#include "selection/CISOSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"

#include <QObject>
#include <QVector3D>

namespace
{
// The tests feed view 1 with display bytes, either built by hand from an SViewDisplay or saved by
// the simulation, and inspect the objects that result. The mask selects the kind: 2 for coordinate
// surfaces, 4 for ISO surfaces, 16 for blocks, 32 for extreme points. A load matches stored
// entries to existing objects in list order, makes those that are lacking and removes those left
// over. Removed objects are destroyed later, so tests call settle before they count again. Blocks
// are imported first where post objects need something to refer to.
class CDisplayStateTest : public CPlot3DFixture
{
protected:
    // Blocks of the grid file with their selectables in view 1.
    void addBlocks(const QVector<long long>& indices)
    {
        // The file holds three blocks of different dimensions and the indices choose among them,
        // so {0, 1} imports the first two.
        const QString file = grid("g.x", {IVector3D(3, 3, 3), IVector3D(4, 3, 3), IVector3D(3, 4, 3)});
        m_pSimulation->updateComputationalData(gridPack(file, indices), CDataPack(), {}, false);
    }
    template <class T> QVector<T*> objects(qint64 mask) const
    {
        QVector<T*> list;
        // The order of this list is kept, since the tests compare positions before and after a
        // load. T has to fit the mask, or the cast yields null entries.
        for (ISelectable* selectable : SelectableManager()->getSelectableList(1, m_nSimulationId, mask, false))
            list.append(dynamic_cast<T*>(selectable));
        return list;
    }
    static SViewPlaneDisplay plane(const QVector3D& normal, double value, const QPointF& range)
    {
        SViewPlaneDisplay entry;
        entry.normal = normal;
        entry.value = value;
        entry.range = range;
        return entry;
    }
    // Delivers the deferred deletions that a running event loop would otherwise handle.
    void settle() const { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};
} // namespace

TEST_F(CDisplayStateTest, AnEmptyViewIsFourZeroCounts)
{
    CByteWriter zeros;
    zeros << qint64(0) << qint64(0) << qint64(0) << qint64(0);
    const QByteArray bytes = m_pSimulation->saveDispToByteArray(1);
    // Each count is a qint64, so four of them take 4 * 8 = 32 bytes.
    EXPECT_EQ(bytes.size(), 32);
    EXPECT_EQ(bytes, zeros.bytes());
    // Without a view to read from, saving hands back the stored bytes unchanged.
    m_pSimulation->setSavedDisplayByteArray("kept");
    EXPECT_EQ(m_pSimulation->saveDispToByteArray(-1), QByteArray("kept"));
    // Having no bytes at all counts as a successful load, unlike damaged ones.
    EXPECT_TRUE(m_pSimulation->loadDispFromByteArray(QByteArray(), 1, 1.0));
}

TEST_F(CDisplayStateTest, CoordinateSurfacesAreReusedByPositionWithTheirPlaneInTheirRange)
{
    addBlocks({0, 1});
    // Three surfaces meet two stored planes below, so two are reused and the third has to go.
    for (int n = 0; n < 3; ++n)
        m_pSimulation->createCoordinateSurface(1, false);
    const QVector<CCoordinateSurfaceSelectable*> before = objects<CCoordinateSurfaceSelectable>(2);
    ASSERT_EQ(before.size(), 3);
    SViewDisplay display;
    // Both values lie outside their range. 7 in 0 to 5 becomes 5; the second range has its ends in
    // reverse order, and 7 becomes 2, its larger end.
    display.planes = {plane(QVector3D(0.1f, 0.2f, 0.7f), 7.0, QPointF(0, 5)),
                      plane(QVector3D(0, 0, 1), 7.0, QPointF(2, 1))};
    ASSERT_TRUE(m_pSimulation->loadDispFromByteArray(writeViewDisplay(display, false), 1, 1.0));
    settle();
    const QVector<CCoordinateSurfaceSelectable*> after = objects<CCoordinateSurfaceSelectable>(2);
    ASSERT_EQ(after.size(), 2);
    // Comparing pointers shows that the objects themselves survive, which equal values alone would
    // not prove.
    EXPECT_EQ(after.at(0), before.at(0));
    EXPECT_EQ(after.at(1), before.at(1));
    const CPlaneIntersector* first = after.at(0)->getPlaneIntersector();
    EXPECT_EQ(first->getPlaneValue(), 5.0);
    // The stored floats are widened to doubles, so 0.1f reads as 0.10000000149011612. The vector
    // is also kept at its own length and not brought to length 1.
    EXPECT_EQ(first->getPlaneNormal(), DVector3D(0.10000000149011612, 0.20000000298023224, 0.699999988079071));
    EXPECT_EQ(first->getPlaneRange(), QPointF(0, 5));
    EXPECT_EQ(after.at(1)->getPlaneIntersector()->getPlaneValue(), 2.0);

    // Saved again: a normal of three doubles, the value and the range after the blocks.
    SViewDisplay saved;
    ASSERT_TRUE(parseViewDisplay(m_pSimulation->saveDispToByteArray(1), false, &saved));
    EXPECT_EQ(saved.items.size(), 2);
    ASSERT_EQ(saved.planes.size(), 2);
    // Going back from double to float restores the exact starting values, so plain equality holds.
    EXPECT_EQ(saved.planes.at(0).normal, QVector3D(0.1f, 0.2f, 0.7f));
    EXPECT_EQ(saved.planes.at(0).value, 5.0);

    // Into a view with none they are made.
    for (CCoordinateSurfaceSelectable* surface : after)
        SelectableManager()->removeSelectable(surface, true);
    settle();
    ASSERT_TRUE(m_pSimulation->loadDispFromByteArray(writeViewDisplay(display, false), 1, 1.0));
    EXPECT_EQ(objects<CCoordinateSurfaceSelectable>(2).size(), 2);
}

TEST_F(CDisplayStateTest, AnISOSurfaceWhoseBlocksAreGoneTakesNoObjectOneStoredWithoutBlocksTakesOne)
{
    addBlocks({0, 1});
    const qint64 kept = m_pSimulation->createISOSurface(1, false);
    // Stored ISO surfaces refer to their blocks by these identification bytes, not by item id.
    const QByteArray block = m_pSimulation->getItemList(0).at(1)->saveIdentification();
    SViewDisplay display;
    // The first entry names a block that does not exist, the second names the second block, and
    // the third names none at all.
    display.isoSurfaces = {SViewISODisplay{{QByteArray("gone")}, QByteArray()}, SViewISODisplay{{block}, QByteArray()},
                           SViewISODisplay{{}, QByteArray()}};
    ASSERT_TRUE(m_pSimulation->loadDispFromByteArray(writeViewDisplay(display, false), 1, 1.0));
    QVector<CISOSurfaceSelectable*> surfaces = objects<CISOSurfaceSelectable>(4);
    ASSERT_EQ(surfaces.size(), 2);
    // The skipped first entry does not use up a position: the existing surface goes to the second
    // entry, and a new one is made for the third.
    EXPECT_EQ(surfaces.at(0)->getSelectableId(), kept);
    EXPECT_EQ(surfaces.at(0)->getChosenItemIdList(), QVector<qint64>({m_pSimulation->getItemIdList(0).at(1)}));
    EXPECT_TRUE(surfaces.at(1)->getChosenItemIdList().isEmpty());

    // A block deleted since is left out when saved; both surfaces stay, and come back, without blocks.
    m_pSimulation->removeItem(m_pSimulation->getItemIdList(0).at(1), -1);
    const QByteArray bytes = m_pSimulation->saveDispToByteArray(1);
    SViewDisplay saved;
    ASSERT_TRUE(parseViewDisplay(bytes, false, &saved));
    ASSERT_EQ(saved.isoSurfaces.size(), 2);
    // This surface lost its block after the load and is written with an empty list. Such an entry
    // still gets an object on loading, whereas one that names an unknown block does not.
    EXPECT_TRUE(saved.isoSurfaces.at(0).baseItems.isEmpty());
    EXPECT_TRUE(saved.isoSurfaces.at(1).baseItems.isEmpty());
    for (CISOSurfaceSelectable* surface : objects<CISOSurfaceSelectable>(4))
        SelectableManager()->removeSelectable(surface, true);
    settle();
    ASSERT_TRUE(m_pSimulation->loadDispFromByteArray(bytes, 1, 1.0));
    EXPECT_EQ(objects<CISOSurfaceSelectable>(4).size(), 2);
}

// Damaged bytes fail the load, so that the caller can say so, and change nothing in the view.
TEST_F(CDisplayStateTest, DamagedBytesLeaveTheViewAsItWas)
{
    addBlocks({0});
    m_pSimulation->createCoordinateSurface(1, false);
    // The bytes below hold no extreme point, so this one would vanish if a failing load were
    // applied even in part.
    m_pSimulation->createExtremePoint(1, false);
    SViewDisplay display;
    display.planes = {plane(QVector3D(1, 0, 0), 1.0, QPointF(0, 2))};
    const QByteArray bytes = writeViewDisplay(display, false);
    CByteWriter notFinite;
    // No blocks, then one plane whose value is not a number. The two remaining counts are absent,
    // but that is allowed, so the value alone makes the load fail.
    notFinite << qint64(0) << qint64(1) << QVector3D(1, 0, 0) << qQNaN() << QPointF(0, 1) << QByteArray();
    // Cutting 20 bytes removes the two closing counts of 8 bytes each and 4 bytes of the plane
    // entry, which leaves that entry incomplete.
    for (const QByteArray& damaged : {bytes.left(bytes.size() - 20), notFinite.bytes()}) {
        EXPECT_FALSE(m_pSimulation->loadDispFromByteArray(damaged, 1, 1.0));
        EXPECT_EQ(objects<CCoordinateSurfaceSelectable>(2).size(), 1);
        EXPECT_EQ(objects<CExtremePointSelectable>(32).size(), 1);
    }
    // Kinds missing whole at the end read as none.
    ASSERT_TRUE(m_pSimulation->loadDispFromByteArray(bytes.left(bytes.size() - 16), 1, 1.0));
    settle();
    EXPECT_EQ(objects<CCoordinateSurfaceSelectable>(2).size(), 1);
    // A kind that reads as none is emptied, so the extreme point goes although the bytes never
    // mention it.
    EXPECT_EQ(objects<CExtremePointSelectable>(32).size(), 0);
}

TEST_F(CDisplayStateTest, TheBackupIsWrittenOnlyIntoADirectoryAndReadBack)
{
    addBlocks({0});
    // No directory, no window: nothing is written.
    m_pSimulation->backupDisplayToFile(1);
    // An empty directory joined with the file name would point into the root directory, so that is
    // where a stray file would appear.
    EXPECT_FALSE(QFile::exists(QDir::rootPath() + "analyze.disp"));
    EXPECT_FALSE(m_pSimulation->restoreDisplayFromFile(1));

    m_pSimulation->setParameter("Directory", m_Dir.path(), QString());
    SViewDisplay display;
    display.planes = {plane(QVector3D(0, 1, 0), 0.5, QPointF(0, 1))};
    // The backup is written directly here, so the restore is tested without a window to save from.
    ASSERT_TRUE(CPostObjects::writeBackup(path("analyze.disp"), writeViewDisplay(display, false), QByteArray()));
    EXPECT_TRUE(m_pSimulation->restoreDisplayFromFile(1));
    const QVector<CCoordinateSurfaceSelectable*> surfaces = objects<CCoordinateSurfaceSelectable>(2);
    ASSERT_EQ(surfaces.size(), 1);
    EXPECT_EQ(surfaces.at(0)->getPlaneIntersector()->getPlaneValue(), 0.5);
}

TEST_F(CDisplayStateTest, ExtremePointsTakeTheirSubjectsFromTheSelection)
{
    addBlocks({0, 1});
    const QVector<ISelectable*> blocks = SelectableManager()->getSelectableList(1, m_nSimulationId, 16, false);
    // The creators return ids, so the object is looked up before its subjects can be read.
    const auto subjects = [this](qint64 id) {
        return dynamic_cast<CExtremePointSelectable*>(SelectableManager()->getSelectable(1, m_nSimulationId, id))
            ->getSubjectIdList();
    };
    // The test has selected nothing yet, and the new point takes the blocks of the view as its
    // subjects.
    EXPECT_EQ(subjects(m_pSimulation->createExtremePoint(1, true)),
              SelectableManager()->convertSelectableToId(blocks));

    auto* surface = new CSurfaceSelectable(1, m_nSimulationId, 1, m_pSimulation->getItemIdList(0).at(0), Face_Kmin,
                                           true);
    ISelectable* iso = SelectableManager()->getSelectable(1, m_nSimulationId, m_pSimulation->createISOSurface(1, false));
    SelectableManager()->selectOnly(1, m_nSimulationId, QVector<ISelectable*>{surface, iso});
    // Of the two selected objects the surface becomes a subject and the ISO surface is passed
    // over.
    EXPECT_EQ(subjects(m_pSimulation->createExtremePoint(1, true)), QVector<qint64>({surface->getSelectableId()}));

    // Bare creators change neither subjects nor the selection.
    SelectableManager()->selectOnly(1, m_nSimulationId, QVector<ISelectable*>{});
    auto* cut = dynamic_cast<CCoordinateSurfaceSelectable*>(
        SelectableManager()->getSelectable(1, m_nSimulationId, m_pSimulation->createCoordinateSurface(1, false)));
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->getPlaneIntersector()->getSubjectIdList().isEmpty());
    EXPECT_TRUE(SelectableManager()->getSelectedSelectableList(1, m_nSimulationId, -1).isEmpty());

    // Set up: every block is cut and the new surface is the selection.
    auto* set = dynamic_cast<CCoordinateSurfaceSelectable*>(
        SelectableManager()->getSelectable(1, m_nSimulationId, m_pSimulation->createCoordinateSurface(1, true)));
    EXPECT_EQ(set->getPlaneIntersector()->getSubjectIdList(), SelectableManager()->convertSelectableToId(blocks));
    EXPECT_EQ(SelectableManager()->getSelectedSelectableList(1, m_nSimulationId, -1),
              QVector<ISelectable*>({set}));
}

TEST_F(CDisplayStateTest, SelectionMarksFollowThePreference)
{
    EXPECT_FALSE(m_pSimulation->allowSelection());
    Preferences()->m_bHighlightSelectInAnalyze = true;
    EXPECT_TRUE(m_pSimulation->allowSelection());
    EXPECT_TRUE(m_pSimulation->allowHighlight());
    // The preferences are shared between tests, so the switch is put back.
    Preferences()->reset();
}

// Blocks removed together leave a cut over them at once, told once; one removed alone leaves it
// too; a cut removed with its last subject goes with them.
TEST_F(CDisplayStateTest, BlocksRemovedTogetherLeaveTheCutAtOnce)
{
    addBlocks({0, 1, 2});
    const QVector<ISelectable*> blocks = SelectableManager()->getSelectableList(1, m_nSimulationId, 16, false);
    ASSERT_EQ(blocks.size(), 3);
    auto* cut = dynamic_cast<CCoordinateSurfaceSelectable*>(
        SelectableManager()->getSelectable(1, m_nSimulationId, m_pSimulation->createCoordinateSurface(1, true)));
    ASSERT_TRUE(cut);
    ASSERT_EQ(cut->getPlaneIntersector()->getSubjectIdList(), SelectableManager()->convertSelectableToId(blocks));
    int told = 0;
    // The connection ends with this context object. It is declared after the counter and so
    // destroyed before it, which keeps the lambda from writing to a counter that is gone.
    const QObject listener;
    QObject::connect(SelectableManager(), &CSelectableManager::SignalUpdateSelectable, &listener,
                     [&told, cut](ISelectable* changed) { told += changed == cut ? 1 : 0; });

    // The subjects are checked before settle, so the cut must drop both blocks during this call.
    // It must also announce the change once for the pair, not once for each block.
    SelectableManager()->removeSelectables({blocks.at(0), blocks.at(2)}, true);
    EXPECT_EQ(cut->getPlaneIntersector()->getSubjectIdList(), QVector<qint64>{blocks.at(1)->getSelectableId()});
    EXPECT_EQ(told, 1);
    settle();

    // The id is taken while the cut still exists, because the pointer must not be used after the
    // removal.
    const qint64 cutId = cut->getSelectableId();
    // The cut is removed in the same call as its last subject, and the lookup must fail at once,
    // before the deferred deletion is delivered.
    SelectableManager()->removeSelectables({blocks.at(1), cut}, true);
    EXPECT_EQ(SelectableManager()->getSelectable(1, m_nSimulationId, cutId), nullptr);
    settle();
    EXPECT_TRUE(SelectableManager()->getSelectableList(1, m_nSimulationId, 16 | 2, false).isEmpty());
}
