// The post-processing objects in a view's display bytes: their stored layout,
// reuse by position, the plane clamp, iso-surfaces whose base items are gone,
// damaged bytes, undo of their creation and a simulation file round trip.

#include "modules/dravo/CDravoGridShellFixture.h"

#include "core/CByteReader.h"
#include "modules/common/ViewDisplayBytes.h"
#include "modules/dravo/module/DravoMasks.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CExtremePointSelectable.h"
#include "selection/CISOSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"

#include "common/QtPrinters.h"

#include <limits>

namespace
{
// Tests put planes, iso-surfaces and extreme points into view 1 of a simulation holding one
// gridded zone and one body, then compare what loading display bytes leaves there. Bytes come
// either straight from saveDispToByteArray or from withPostObjects, which splices hand-built
// entries into the view's real bytes. Pointer equality with an object made before the load shows
// that it was reused, and a lookup through objects() shows what exists now.
class CPostObjectDisplayTest : public CDravoGridShellFixture
{
protected:
    // The base SetUp comes first because the zone, the body and the view all need the simulation
    // it provides. The assertion on the zone's shape is fatal, so no test body runs without the
    // subject that the planes and points refer to.
    void SetUp() override
    {
        CDravoGridShellFixture::SetUp();
        m_pZone = addGridZone(IVector3D(3, 3, 3));
        m_pBody = addBody({m_pZone});
        m_pZoneShape = m_pZone->getMainSelectable(1);
        ASSERT_TRUE(m_pZoneShape);
    }

    // Lists the objects of one kind in view 1, in the manager's order, which the tests compare
    // with the order of entries in the bytes. A simulationId of -1 means the fixture's own
    // simulation. The result is a separate list, so callers may remove the selectables while
    // looping over it.
    template <class T = ISelectable>
    QVector<T*> objects(qint64 mask, qint64 simulationId = -1) const
    {
        QVector<T*> list;
        for (ISelectable* s : SelectableManager()->getSelectableList(
                 1, simulationId == -1 ? m_nSimulationId : simulationId, mask, false))
            list.append(dynamic_cast<T*>(s));
        return list;
    }
    // Makes a plane through the simulation, as creation only returns an id, and looks the
    // selectable up by that id. Its single subject is the zone's shape, named by selectable id and
    // not by item id.
    CCoordinateSurfaceSelectable* cut(const DVector3D& normal, double value, const QPointF& range) const
    {
        // The creation call is an argument of the lookup, so the new id goes straight into it.
        auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(
            SelectableManager()->getSelectable(1, m_nSimulationId, m_pSimulation->createCoordinateSurface(1, false)));
        EXPECT_TRUE(surface);
        surface->getPlaneIntersector()->setSubjectIdList({m_pZoneShape->getSelectableId()});
        surface->getPlaneIntersector()->setPlaneRange(range);
        surface->getPlaneIntersector()->setPlane(normal, value);
        return surface;
    }
    // Unlike the planes and extreme points, an iso-surface is given item ids, not selectable ids,
    // so the tests pass getId() of a zone or body here.
    CISOSurfaceSelectable* iso(const QVector<qint64>& itemIds) const
    {
        auto* surface = dynamic_cast<CISOSurfaceSelectable*>(
            SelectableManager()->getSelectable(1, m_nSimulationId, m_pSimulation->createISOSurface(1, false)));
        EXPECT_TRUE(surface);
        surface->setItemIdList(itemIds);
        return surface;
    }
    // The display bytes of view 1 with the post-processing part replaced.
    QByteArray withPostObjects(const SViewDisplay& post) const
    {
        // Starting from the view's own bytes keeps the part for the items valid, so a load that
        // fails or changes something does so because of the post-processing part.
        SViewDisplay display;
        EXPECT_TRUE(parseViewDisplay(m_pSimulation->saveDispToByteArray(1), true, &display));
        // All four lists are replaced, also by empty ones: a kind the caller leaves unset is
        // written with no entries, whatever the view holds at the time.
        display.planes = post.planes;
        display.streamlines = post.streamlines;
        display.isoSurfaces = post.isoSurfaces;
        display.extremePoints = post.extremePoints;
        return writeViewDisplay(display, true);
    }
    // The entry's display stays empty unless the caller fills it. An empty display still takes
    // four bytes for its length, which the damaged-bytes test counts on.
    static SViewPlaneDisplay plane(const QVector3D& normal, double value, const QPointF& range)
    {
        SViewPlaneDisplay entry;
        entry.normal = normal;
        entry.value = value;
        entry.range = range;
        return entry;
    }

    CZone* m_pZone = nullptr;
    CItem* m_pBody = nullptr;
    // The zone's shape in view 1. Its selectable id is what planes and extreme points hold as a
    // subject; a simulation opened from a file has a different shape for its zone.
    ISelectable* m_pZoneShape = nullptr;
};
} // namespace

TEST_F(CPostObjectDisplayTest, EachKindIsStoredAfterTheItemsInItsOwnLayout)
{
    CCoordinateSurfaceSelectable* surface = cut(DVector3D(0, 0, 1), 0.5, QPointF(0, 2));
    // The id 999 belongs to no item, so only the body can be written as a base: two ids are given,
    // one identification is stored.
    CISOSurfaceSelectable* surfaceOfValue = iso({m_pBody->getId(), 999});
    auto* point = dynamic_cast<CExtremePointSelectable*>(
        SelectableManager()->getSelectable(1, m_nSimulationId, m_pSimulation->createExtremePoint(1, false)));
    ASSERT_TRUE(point);
    point->setSubjectIdList({m_pZoneShape->getSelectableId()});

    CByteReader reader(m_pSimulation->saveDispToByteArray(1));
    qint64 count = -1;
    ASSERT_TRUE(reader.read(count));
    // Only the zone has an entry among the items, although the body exists too.
    EXPECT_EQ(count, 1);
    QByteArray identification, display;
    ASSERT_TRUE(reader.read(identification) && reader.read(display));
    EXPECT_EQ(identification, m_pZone->saveIdentification());

    // One coordinate surface: the normal as three doubles, the value, the range, its display.
    ASSERT_TRUE(reader.read(count));
    EXPECT_EQ(count, 1);
    // These 48 bytes are six big-endian doubles read past the reader, straight from its device:
    // the normal 0, 0, 1, then the value 0.5 (3fe0...), then the range 0 and 2 (4000...). The
    // stream keeps no buffer of its own, so the next read goes on right behind them.
    EXPECT_EQ(reader.stream().device()->read(48).toHex(),
              QByteArray("0000000000000000" "0000000000000000" "3ff0000000000000"
                         "3fe0000000000000" "0000000000000000" "4000000000000000"));
    ASSERT_TRUE(reader.read(display));
    EXPECT_EQ(display, surface->saveDispToByteArray());
    // No streamline; one iso-surface with the identification of its one base item that exists.
    ASSERT_TRUE(reader.read(count));
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(reader.read(count));
    EXPECT_EQ(count, 1);
    // The number of base items is a 32-bit integer, while the counts of objects are 64-bit.
    // Reading it with the wrong width would shift everything that follows.
    qint32 bases = -1;
    ASSERT_TRUE(reader.read(bases));
    EXPECT_EQ(bases, 1);
    ASSERT_TRUE(reader.read(identification) && reader.read(display));
    EXPECT_EQ(identification, m_pBody->saveIdentification());
    EXPECT_EQ(display, surfaceOfValue->saveDispToByteArray());
    // One extreme point.
    ASSERT_TRUE(reader.read(count));
    EXPECT_EQ(count, 1);
    ASSERT_TRUE(reader.read(display));
    EXPECT_EQ(display, point->saveDispToByteArray());
    // Nothing may follow the extreme points; a field added to the layout shows up here even if all
    // the reads above still match.
    EXPECT_TRUE(reader.atEnd());
}

TEST_F(CPostObjectDisplayTest, CoordinateSurfacesAreReusedByPositionWithTheirPlaneClamped)
{
    CCoordinateSurfaceSelectable* first = cut(DVector3D(1, 0, 0), 1, QPointF(0, 2));
    CCoordinateSurfaceSelectable* second = cut(DVector3D(0, 1, 0), 1, QPointF(0, 2));
    CCoordinateSurfaceSelectable* third = cut(DVector3D(0, 0, 1), 1, QPointF(0, 2));
    // Taken before any load, so each case below gives the first plane the same display, whatever
    // the previous case left behind.
    const QByteArray firstDisplay = first->saveDispToByteArray();

    struct SCase
    {
        double value;
        double expected;
    };
    // The range is 0 to 2: a value of 5 is brought down to 2, -1 up to 0, and 1.5 lies inside and
    // stays. The last case leaves 1.5 in the view, which the second half of the test relies on.
    for (const SCase& c : {SCase{5, 2}, SCase{-1, 0}, SCase{1.5, 1.5}}) {
        SViewDisplay post;
        // Two entries meet three surfaces in the first case. Both entries change the normal, value
        // or range of the surface at their position, so reuse has to overwrite the old plane and
        // not just keep the object.
        post.planes = {plane(QVector3D(0, 0, 1), c.value, QPointF(0, 2)), plane(QVector3D(0, 1, 0), 0.25, QPointF(-1, 1))};
        post.planes[0].display = firstDisplay;
        post.planes[1].display = second->saveDispToByteArray();
        ASSERT_TRUE(m_pSimulation->loadDispFromByteArray(withPostObjects(post), 1, 1.0));
        const auto kept = objects<CCoordinateSurfaceSelectable>(DravoMask::CoordinateSurfaces);
        ASSERT_EQ(kept.size(), 2) << c.value;
        EXPECT_EQ(kept.at(0), first);
        EXPECT_EQ(kept.at(1), second);
        EXPECT_EQ(first->getPlaneIntersector()->getPlaneNormal(), DVector3D(0, 0, 1));
        EXPECT_EQ(first->getPlaneIntersector()->getPlaneValue(), c.expected) << c.value;
        EXPECT_EQ(second->getPlaneIntersector()->getPlaneValue(), 0.25);
        EXPECT_EQ(second->getPlaneIntersector()->getPlaneRange(), QPointF(-1, 1));
        EXPECT_EQ(first->getPlaneIntersector()->getSubjectIdList(), QVector<qint64>{m_pZoneShape->getSelectableId()});
    }
    // The bytes hold two planes, so the third surface has no entry and is removed by the load.
    EXPECT_FALSE(SelectableManager()->isFound(third));

    // Into a view without them they are made again, subjects included.
    const QByteArray bytes = m_pSimulation->saveDispToByteArray(1);
    // With no surface left to reuse, the load has to create both, and the subjects can come only
    // from the bytes.
    for (ISelectable* s : objects(DravoMask::CoordinateSurfaces))
        SelectableManager()->removeSelectable(s, true);
    ASSERT_TRUE(m_pSimulation->loadDispFromByteArray(bytes, 1, 1.0));
    const auto made = objects<CCoordinateSurfaceSelectable>(DravoMask::CoordinateSurfaces);
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(made.at(0)->getPlaneIntersector()->getPlaneValue(), 1.5);
    EXPECT_EQ(made.at(0)->getPlaneIntersector()->getSubjectIdList(),
              QVector<qint64>{m_pZoneShape->getSelectableId()});
    EXPECT_EQ(made.at(1)->getPlaneIntersector()->getPlaneNormal(), DVector3D(0, 1, 0));
    EXPECT_EQ(made.at(1)->getPlaneIntersector()->getPlaneRange(), QPointF(-1, 1));
}

TEST_F(CPostObjectDisplayTest, AnIsoSurfaceWhoseBaseItemsAreGoneTakesNoObject)
{
    CISOSurfaceSelectable* a = iso({m_pBody->getId()});
    CISOSurfaceSelectable* b = iso({m_pZone->getId()});
    CItem* gone = addBody({});
    SViewDisplay post;
    SViewISODisplay orphan;
    // The identification has to be taken while the item exists; it is removed only after both
    // entries are built.
    orphan.baseItems = {gone->saveIdentification()};
    orphan.display = b->saveDispToByteArray();
    SViewISODisplay zone;
    zone.baseItems = {gone->saveIdentification(), m_pZone->saveIdentification()};
    zone.display = b->saveDispToByteArray();
    // The orphan stands first on purpose. If it used up a position, surface a would go to it and b
    // to the zone's entry; as it is skipped, a takes the zone's entry and b is left over and
    // removed. One missing base does not drop an entry whose other base is found.
    post.isoSurfaces = {orphan, zone};
    m_pSimulation->removeItem(gone->getId(), 0);
    const QByteArray bytes = withPostObjects(post);

    ASSERT_TRUE(m_pSimulation->loadDispFromByteArray(bytes, 1, 1.0));
    const auto kept = objects<CISOSurfaceSelectable>(DravoMask::ISOSurfaces);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first(), a);
    // Surface a was made for the body, so the zone's id shows that the entry replaced its base
    // items and that the missing item left no id behind.
    EXPECT_EQ(a->getChosenItemIdList(), QVector<qint64>{m_pZone->getId()});
    EXPECT_FALSE(SelectableManager()->isFound(b));
}

TEST_F(CPostObjectDisplayTest, ExtremePointsAreMadeAgainWithTheirSubjects)
{
    auto* point = dynamic_cast<CExtremePointSelectable*>(
        SelectableManager()->getSelectable(1, m_nSimulationId, m_pSimulation->createExtremePoint(1, false)));
    ASSERT_TRUE(point);
    point->setSubjectIdList({m_pZoneShape->getSelectableId(), m_pBody->getMainSelectable(1)->getSelectableId()});
    point->setExtremeOperator(Extreme_Maximum);
    const QByteArray bytes = m_pSimulation->saveDispToByteArray(1);
    // Removing the point forces the load to create one, so the subjects, their order and the
    // operator are all read from the bytes.
    SelectableManager()->removeSelectable(point, true);

    ASSERT_TRUE(m_pSimulation->loadDispFromByteArray(bytes, 1, 1.0));
    const auto made = objects<CExtremePointSelectable>(DravoMask::ExtremePoints);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.first()->getSubjectIdList(),
              QVector<qint64>({m_pZoneShape->getSelectableId(), m_pBody->getMainSelectable(1)->getSelectableId()}));
    EXPECT_EQ(made.first()->getExtremeOperator(), Extreme_Maximum);
}

// Damaged bytes fail the load, so that the caller can say so, and change nothing in the view.
TEST_F(CPostObjectDisplayTest, DamagedBytesLeaveTheViewAsItWas)
{
    CCoordinateSurfaceSelectable* surface = cut(DVector3D(1, 0, 0), 1, QPointF(0, 2));
    const QByteArray before = m_pSimulation->saveDispToByteArray(1);
    SViewDisplay post;
    post.planes = {plane(QVector3D(0, 1, 0), 0.5, QPointF(0, 2)), plane(QVector3D(0, 0, 1), 0.5, QPointF(0, 2))};
    const QByteArray whole = withPostObjects(post);
    // The intact bytes were written above, so this touches only the copy made in the loop. The
    // first plane stays valid: a load applying entries as it reads them would already have changed
    // the surface before reaching the bad one.
    post.planes[1].value = std::numeric_limits<double>::quiet_NaN();

    // Cut inside the second plane, a plane that is not finite, a count beyond the bytes left.
    QByteArray huge = whole;
    // Counts back from the end: three empty kinds of 8 bytes each, two planes of 52 (normal 24,
    // value 8, range 16, display length 4), then the plane count itself with 8. That puts the
    // count 136 bytes before the end; it is replaced by 2 to the power of 32.
    const int planeCount = whole.size() - 3 * 8 - 2 * (24 + 8 + 16 + 4) - 8;
    huge.replace(planeCount, 8, QByteArray::fromHex("0000000100000000"));
    // Dropping 50 bytes removes the three 8-byte counts and 26 bytes of the second plane, leaving
    // its normal and two bytes of its value.
    for (const QByteArray& bytes : {whole.left(whole.size() - 50), withPostObjects(post), huge}) {
        EXPECT_FALSE(m_pSimulation->loadDispFromByteArray(bytes, 1, 1.0));
        EXPECT_EQ(objects(DravoMask::CoordinateSurfaces), QVector<ISelectable*>{surface});
        EXPECT_EQ(m_pSimulation->saveDispToByteArray(1), before);
    }
    // Kinds missing whole at the end read as none.
    ASSERT_TRUE(m_pSimulation->loadDispFromByteArray(whole.left(whole.size() - 3 * 8), 1, 1.0));
    EXPECT_EQ(objects(DravoMask::CoordinateSurfaces).size(), 2);
    EXPECT_EQ(surface->getPlaneIntersector()->getPlaneNormal(), DVector3D(0, 1, 0));
}

TEST_F(CPostObjectDisplayTest, CreatingAnObjectIsOneUndoStep)
{
    // What undo and redo must bring back of each kind.
    const auto state = [](ISelectable* s) {
        if (auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(s))
            return QStringLiteral("plane %1 %2 subjects %3")
                .arg(surface->getPlaneIntersector()->getPlaneNormal().toString(" "))
                .arg(surface->getPlaneIntersector()->getPlaneValue())
                .arg(surface->getPlaneIntersector()->getSubjectIdList().size());
        if (auto* iso = dynamic_cast<CISOSurfaceSelectable*>(s))
            return QStringLiteral("items %1").arg(iso->getChosenItemIdList().value(0));
        if (auto* point = dynamic_cast<CExtremePointSelectable*>(s))
            return QStringLiteral("subjects %1").arg(point->getSubjectIdList().value(0));
        return QString();
    };
    struct SCase
    {
        const char* action;
        qint64 mask;
    };
    for (const SCase& c : {SCase{"Coordinate Surface", DravoMask::CoordinateSurfaces},
                           SCase{"ISO Surface", DravoMask::ISOSurfaces},
                           SCase{"Extreme Point", DravoMask::ExtremePoints}}) {
        const qint64 steps = m_pSimulation->getUndoCount();
        // Clearing the selection gives each action the same start, whatever the previous case left
        // selected.
        SelectableManager()->selectOnly(1, m_nSimulationId, QVector<ISelectable*>());
        action(c.action)->trigger();
        ASSERT_EQ(objects(c.mask).size(), 1) << c.action;
        const QString shown = state(objects(c.mask).first());
        EXPECT_FALSE(shown.isEmpty());
        // Exactly one step: a further one for setting up the new object would make the single undo
        // below leave it behind or half set up.
        EXPECT_EQ(m_pSimulation->getUndoCount(), steps + 1) << c.action;

        m_pSimulation->undoAction();
        EXPECT_TRUE(objects(c.mask).isEmpty()) << c.action;
        m_pSimulation->redoAction();
        ASSERT_EQ(objects(c.mask).size(), 1) << c.action;
        EXPECT_EQ(state(objects(c.mask).first()), shown) << c.action;
        // Clears the view of this kind before the next case.
        for (ISelectable* s : objects(c.mask))
            SelectableManager()->removeSelectable(s, true);
    }
}

TEST_F(CPostObjectDisplayTest, ASavedFileOpensWithItsPostObjects)
{
    cut(DVector3D(0, 1, 0), 0.75, QPointF(0, 2));
    iso({m_pBody->getId()});
    ASSERT_TRUE(m_Module.startSaveSimulation(path("case.tavlo"), m_nSimulationId));

    // The saved simulation stays open beside the new one, so the lookups below name the opened id;
    // with the default they would find the originals.
    const qint64 opened = m_Module.startOpenSimulation(path("case.tavlo"), -1);
    ASSERT_NE(opened, -1);
    const auto surfaces = objects<CCoordinateSurfaceSelectable>(DravoMask::CoordinateSurfaces, opened);
    ASSERT_EQ(surfaces.size(), 1);
    EXPECT_EQ(surfaces.first()->getPlaneIntersector()->getPlaneNormal(), DVector3D(0, 1, 0));
    EXPECT_EQ(surfaces.first()->getPlaneIntersector()->getPlaneValue(), 0.75);
    const QVector<qint64> zones = SimulationManager()->getSimulation(opened)->getItemIdList(ItemTypeZone);
    ASSERT_EQ(zones.size(), 1);
    const ISelectable* zoneShape =
        SimulationManager()->getSimulation(opened)->getItem(zones.first(), -1)->getMainSelectable(1);
    ASSERT_TRUE(zoneShape);
    // The subject has to be the opened zone's shape, not the one the plane was cut through before
    // saving, so loading has to tie the subject to the new simulation's zone.
    EXPECT_EQ(surfaces.first()->getPlaneIntersector()->getSubjectIdList(),
              QVector<qint64>{zoneShape->getSelectableId()});
    const auto isoSurfaces = objects<CISOSurfaceSelectable>(DravoMask::ISOSurfaces, opened);
    ASSERT_EQ(isoSurfaces.size(), 1);
    EXPECT_EQ(isoSurfaces.first()->getChosenItemIdList(),
              SimulationManager()->getSimulation(opened)->getItemIdList(ItemTypeBody));
    SimulationManager()->removeSimulation(opened, 1);
}
