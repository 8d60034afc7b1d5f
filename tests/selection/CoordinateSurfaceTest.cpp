// The plane intersector and the coordinate surface: plane and subjects, the
// clouds of the examined selectables, identification, display bytes,
// duplicates, the slots, and integrals and extremes over the cut.

#include "common/QtPrinters.h"
#include "selection/CGridFixture.h"

#include "core/CByteWriter.h"
#include "core/DVector4D.h"
#include "core/DMatrix4x4.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "selection/CSurfaceSelectable.h"

#include <QSignalSpy>

#include <cfloat>

namespace
{
// A unit-spaced block of 3 x 3 x 3 nodes (0 to 2 in each axis) whose main
// selectable can be cut, a coordinate surface in view 1 and a variable s = 10 i + j.
class CoordinateSurfaceTest : public CGridFixture
{
protected:
    // The base set-up comes first because it empties the managers and registers the simulation
    // that addBlock, addField and the selectable all use through simulation(). Node (i, j, k) lies
    // at (i - 1, j - 1, k - 1), so indices 1 to 3 cover coordinates 0 to 2.
    void SetUp() override
    {
        CGridFixture::SetUp();
        m_pBlock = addBlock(m_Dimension);
        // Registered with the manager and tied to the block's item, since the intersector is given
        // only its id and must find the selectable and its grid from that.
        m_pMain = std::make_unique<CPlainSelectable>(1, simulation(), 1, m_pBlock->getId(), true);
        m_pMain->setIsMainSelectable(true);
        m_pMain->setCanCalculatePlaneIntersection(true);
        m_nVariable = addField(m_pBlock, m_Dimension, [](qint64 i, qint64 j, qint64) { return 10.0 * i + j; });
    }
    // The main selectable is owned here, yet belongs to an item of the simulation. It has to go
    // before the base resets the simulation, whose items schedule a deletion of their selectables,
    // or it could be deleted twice.
    void TearDown() override
    {
        m_pMain.reset();
        CGridFixture::TearDown();
    }
    // A registered coordinate surface cutting the main selectable at x = value.
    std::unique_ptr<CCoordinateSurfaceSelectable> cut(double value)
    {
        auto surface = std::make_unique<CCoordinateSurfaceSelectable>(1, simulation(), 1, -1, true);
        surface->getPlaneIntersector()->setSubjectIdList({m_pMain->getSelectableId()});
        // The normal's length does not scale the value: (2, 0, 0) with value 1 is the plane x = 1,
        // not 2x = 1.
        surface->getPlaneIntersector()->setPlane(DVector3D(2, 0, 0), value);
        return surface;
    }

    const IVector3D m_Dimension{3, 3, 3};
    CTestItem* m_pBlock = nullptr;
    std::unique_ptr<CPlainSelectable> m_pMain;
    qint64 m_nVariable = -1;
};
} // namespace

// A surface without subjects keeps the normal (1, 0, 0), the value 0 and the range -1 to 1, and
// has nothing to cut.
TEST_F(CoordinateSurfaceTest, NewSurfaceShowsItsPlane)
{
    CCoordinateSurfaceSelectable surface(1, simulation(), 1, -1, false);
    EXPECT_EQ(surface.getColumnText(0), "Normal: 1, 0, 0");
    EXPECT_EQ(surface.getColumnText(1), "Value: 0");
    EXPECT_EQ(surface.getColumnText(2), "");
    EXPECT_EQ(surface.getStatusbarString(), "Coordinate Surface: Normal: 1, 0, 0 Value: 0");
    EXPECT_EQ(surface.getColumnCount(), 3);
    EXPECT_EQ(surface.getBaseMask(), 2);
    EXPECT_EQ(surface.getPlaneIntersector()->getPlaneRange(), QPointF(-1, 1));
    // With nothing to measure the range comes back inverted, minimum 1 above maximum 0, which
    // marks it as empty.
    EXPECT_EQ(surface.calculatePlaneNormalRange(DVector3D(0, 1, 0), 0), QPointF(1, 0));
    // The output vectors start non-empty, so the check below proves that the call clears them and
    // does not merely leave them alone.
    QVector<DVector3D> points(2);
    QVector<IVector3D> first(2), second(2), triangles(1);
    QVector<double> factors(2);
    QVector<QVector<qint64>> polygons(1);
    QVector<qint64> boundary(1);
    surface.calculatePlaneIntersection(0, DVector4D(1, 0, 0, 0), points, first, second, factors, triangles, polygons,
                                       boundary);
    EXPECT_TRUE(points.isEmpty() && triangles.isEmpty() && polygons.isEmpty() && boundary.isEmpty());

    // The text shows the normal as it was given, not scaled to unit length, and rounds the value
    // to six significant digits.
    surface.getPlaneIntersector()->setPlane(DVector3D(0.5, 0, 1), 1.23456789);
    EXPECT_EQ(surface.getStatusbarString(), "Coordinate Surface: Normal: 0.5, 0, 1 Value: 1.23457");
}

// Follows one cloud through outdated and refreshed states. The update counter runs on through the
// whole test, so each expected count includes the announcements of the steps before it.
TEST_F(CoordinateSurfaceTest, CutsTheExaminedSelectablesLazily)
{
    auto surface = cut(1.0);
    CPlaneIntersector* intersector = surface->getPlaneIntersector();
    EXPECT_EQ(intersector->getExaminedIdList(), QVector<qint64>{m_pMain->getSelectableId()});
    // Setting subjects and plane only marks the cloud as outdated; the cutting waits for
    // refreshPointClouds.
    EXPECT_EQ(intersector->getNotRefreshedPointCloudCount(), 1);
    intersector->refreshPointClouds();
    EXPECT_EQ(intersector->getNotRefreshedPointCloudCount(), 0);
    // The plane x = 1 (normal given as (2, 0, 0)) meets the nodes i = 2: factor 1, equal nodes.
    const QVector<DVector3D>& points = intersector->getPointCloudList().at(0);
    // An empty cloud would let the loop below pass without checking a point.
    ASSERT_FALSE(points.isEmpty());
    for (int p = 0; p < points.size(); ++p) {
        EXPECT_EQ(points.at(p).x, 1.0);
        EXPECT_EQ(intersector->getIJK1List().at(0).at(p), intersector->getIJK2List().at(0).at(p));
        EXPECT_EQ(intersector->getFactorList().at(0).at(p), 1.0);
    }
    EXPECT_FALSE(intersector->getTriangleList().at(0).isEmpty());
    EXPECT_EQ(intersector->getIntersectCount(), points.size());
    // The range is measured along the unit normal: the block spans 0 to 2 in x, where the unscaled
    // (3, 0, 0) would give 0 to 6.
    EXPECT_EQ(intersector->calculatePlaneRange(DVector3D(3, 0, 0)), QPointF(0, 2));

    // The same plane changes nothing; a new time code in another view neither.
    QSignalSpy updates(SelectableManager(), &CSelectableManager::SignalUpdateSelectable);
    intersector->setPlane(DVector3D(2, 0, 0), 1.0);
    // The surface lives in view 1, so a time change announced for view 2 must leave its cloud
    // valid.
    emit SimulationManager()->SignalSimulationTimeChanged(2, simulation());
    EXPECT_EQ(intersector->getNotRefreshedPointCloudCount(), 0);
    EXPECT_EQ(updates.count(), 0);
    // An examined selectable announced without a change that can move its cut (a colour) is not cut again.
    SelectableManager()->updateSelectable(m_pMain.get());
    EXPECT_EQ(intersector->getNotRefreshedPointCloudCount(), 0);
    // This single update is the main selectable's own; the surface stayed silent.
    EXPECT_EQ(updates.count(), 1);
    // A moved one is cut again, and the surface announces the change in turn.
    DMatrix4x4 move;
    // Row 0, column 3 holds the shift along x, so the block moves by 0.5 and the old cut no longer
    // fits.
    move(0, 3) = 0.5;
    m_pBlock->setGridTransform(move);
    SelectableManager()->updateSelectable(m_pMain.get());
    EXPECT_EQ(intersector->getNotRefreshedPointCloudCount(), 1);
    // One earlier update, plus the block's own, plus the surface's answer to it make three.
    EXPECT_EQ(updates.count(), 3);
    // Without this refresh the cloud would still be outdated from the move, and the next count of
    // 1 would prove nothing about setPlane.
    intersector->refreshPointClouds();
    // Another value outdates every cloud and announces the owner.
    intersector->setPlane(DVector3D(2, 0, 0), 9.0);
    EXPECT_EQ(intersector->getNotRefreshedPointCloudCount(), 1);
    EXPECT_EQ(updates.count(), 4);
    intersector->refreshPointClouds();
    // The moved block ends well before x = 9, so the refreshed cloud exists but holds no points.
    EXPECT_EQ(intersector->getIntersectCount(), 0);
}

// Runs a table of changes in order. Each step starts from the subject list the previous one left,
// so steps cannot be reordered or dropped without adjusting the expectations after them.
TEST_F(CoordinateSurfaceTest, EveryChangeOfTheSubjectsAnnouncesTheSurfaceOnce)
{
    auto surface = std::make_unique<CCoordinateSurfaceSelectable>(1, simulation(), 1, -1, true);
    CPlaneIntersector* intersector = surface->getPlaneIntersector();
    // A subject that yields nothing to cut.
    CPlainSelectable plain(1, simulation(), 1, -1, true);
    int announced = 0;
    // The signal is shared by all selectables, so only updates that name this surface are counted.
    const QMetaObject::Connection counting = QObject::connect(
        SelectableManager(), &CSelectableManager::SignalUpdateSelectable,
        [&announced, &surface](ISelectable* selectable) { announced += selectable == surface.get() ? 1 : 0; });
    const qint64 main = m_pMain->getSelectableId();
    // One change, the number of surface announcements it must cause, and the examined ids it must
    // leave. A changed subject list is announced even when the examined ids stay the same, as when
    // the subject without a cut joins.
    struct SStep
    {
        const char* change;
        std::function<void()> make;
        int announcements;
        QVector<qint64> examined;
    };
    const QVector<SStep> steps{
        {"the whole list set", [&] { intersector->setSubjectIdList({main}); }, 1, {main}},
        {"the same list again", [&] { intersector->setSubjectIdList({main}); }, 0, {main}},
        {"a subject without a cut joins the list",
         [&] { intersector->setSubjectIdList({main, plain.getSelectableId()}); }, 1, {main}},
        {"the list emptied, as Delete in the dock does", [&] { intersector->setSubjectIdList({}); }, 1, {}},
        {"one subject added", [&] { intersector->addSubjectId(main); }, 1, {main}},
        {"one subject removed", [&] { intersector->removeSubjectId(main); }, 1, {}},
        {"the list restored by the display bytes, as undo does",
         [&] {
             // The bytes are put together by hand, the base class part followed by the subjects'
             // identification, because the surface's list is empty at this point and saving the
             // surface itself would store no subject.
             CByteWriter writer;
             writer << surface->CSelectable::saveDispToByteArray()
                    << SelectableManager()->saveSelectableIdentification({main});
             surface->loadDispFromByteArray(writer.bytes(), 1.7);
         },
         1,
         {main}},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.change);
        // Reset before each change so that a step is charged only with its own announcements.
        announced = 0;
        step.make();
        EXPECT_EQ(announced, step.announcements);
        EXPECT_EQ(intersector->getExaminedIdList(), step.examined);
    }
    // The lambda refers to locals of this test, while the manager that emits the signal lives on;
    // a later update would otherwise reach destroyed variables.
    QObject::disconnect(counting);
}

// A main selectable that cannot be cut itself is resolved to the main selectables of its item's
// children, so a container stands for the blocks below it.
TEST_F(CoordinateSurfaceTest, ContainersAreCutThroughTheirChildItems)
{
    CTestItem* container = addItem(IVector3D());
    container->addChild(m_pBlock->getId(), false);
    CPlainSelectable containerMain(1, simulation(), 1, container->getId(), true);
    containerMain.setIsMainSelectable(true);
    // On the same container item but not marked as main, so it does not lead to the child block.
    CPlainSelectable plain(1, simulation(), 1, container->getId(), true);
    CPlaneIntersector intersector(simulation(), 1, -1);
    EXPECT_EQ(intersector.extractExaminedIdList(containerMain.getSelectableId()),
              QVector<qint64>{m_pMain->getSelectableId()});
    EXPECT_TRUE(intersector.extractExaminedIdList(plain.getSelectableId()).isEmpty());

    // Two subjects sharing an examined selectable give one cloud; a subject without one is stored all the same.
    intersector.setSubjectIdList({containerMain.getSelectableId(), m_pMain->getSelectableId(), plain.getSelectableId()});
    EXPECT_EQ(intersector.getExaminedIdList().size(), 1);
    EXPECT_EQ(intersector.getSubjectIdList().size(), 3);
    intersector.setSubjectIdList({});
    // Unlike setSubjectIdList, which keeps such a subject, addSubjectId turns away one that yields
    // nothing to cut.
    intersector.addSubjectId(plain.getSelectableId());
    EXPECT_TRUE(intersector.getSubjectIdList().isEmpty());
    EXPECT_EQ(intersector.calculatePlaneRange(DVector3D(1, 0, 0)), QPointF(1, 0));
}

// Surfaces match by their plane, even across views and with different subjects.
TEST_F(CoordinateSurfaceTest, IdentificationIsThePlane)
{
    auto surface = cut(1.0);
    CCoordinateSurfaceSelectable other(1, simulation(), 2, -1, false);
    other.getPlaneIntersector()->setPlane(DVector3D(2, 0, 0), 1.0);
    // A range end that is off by 1e-14 does not spoil the match.
    other.getPlaneIntersector()->setPlaneRange(QPointF(-1, 1 + 1e-14));
    EXPECT_TRUE(other.isMatchIdentification(surface->saveIdentification()));
    // The plane value has no such slack: 1e-15 is several times the spacing of doubles just above
    // 1, so the sum really differs from 1.0 and the match fails.
    other.getPlaneIntersector()->setPlane(DVector3D(2, 0, 0), 1.0 + 1e-15);
    EXPECT_FALSE(other.isMatchIdentification(surface->saveIdentification()));
    // The length is passed explicitly because a zero byte would otherwise end the string; two
    // bytes are too few for an identification.
    EXPECT_FALSE(other.isMatchIdentification(QByteArray("\x00\x00", 2)));
}

// Checks the round trip of the subject list through the display bytes, then how a duplicate takes
// over normal, value and subjects.
TEST_F(CoordinateSurfaceTest, DisplayBytesCarryTheSubjects)
{
    auto surface = cut(1.0);
    const QByteArray bytes = surface->saveDispToByteArray();
    EXPECT_TRUE(surface->loadDispFromByteArray(bytes, 1.7));

    CCoordinateSurfaceSelectable loaded(1, simulation(), 1, -1, false);
    EXPECT_TRUE(loaded.loadDispFromByteArray(bytes, 1.7));
    EXPECT_EQ(loaded.getPlaneIntersector()->getSubjectIdList(), QVector<qint64>{m_pMain->getSelectableId()});
    // Damaged bytes change nothing.
    CCoordinateSurfaceSelectable damaged(1, simulation(), 1, -1, false);
    // Dropping the last three bytes cuts into the subject part at the end, and loading must fail
    // before any subject is stored.
    EXPECT_FALSE(damaged.loadDispFromByteArray(bytes.left(bytes.size() - 3), 1.7));
    EXPECT_TRUE(damaged.getPlaneIntersector()->getSubjectIdList().isEmpty());

    // The duplicate's value is clamped into the copied range.
    surface->getPlaneIntersector()->setPlane(DVector3D(0, 1, 0), 5.0);
    std::unique_ptr<ISelectable> copy(surface->createDuplicate(1, -1));
    auto* duplicate = dynamic_cast<CCoordinateSurfaceSelectable*>(copy.get());
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->getPlaneIntersector()->getPlaneNormal(), DVector3D(0, 1, 0));
    EXPECT_EQ(duplicate->getPlaneIntersector()->getPlaneValue(), 1.0);
    EXPECT_EQ(duplicate->getPlaneIntersector()->getSubjectIdList(), QVector<qint64>{m_pMain->getSelectableId()});
    // The duplicate is owned by the pointer above, so it is taken out of the manager before that
    // pointer deletes it.
    SelectableManager()->removeSelectable(duplicate, false);
}

// Removing a selectable that is no subject leaves the list alone, while removing a subject drops
// it from both the subject and the examined ids.
TEST_F(CoordinateSurfaceTest, DeletedSubjectsLeaveTheCut)
{
    auto surface = cut(1.0);
    CPlainSelectable bystander(1, simulation(), 1, -1, true);
    SelectableManager()->removeSelectable(&bystander, false);
    EXPECT_EQ(surface->getPlaneIntersector()->getSubjectIdList().size(), 1);
    SelectableManager()->removeSelectable(m_pMain.get(), false);
    EXPECT_TRUE(surface->getPlaneIntersector()->getSubjectIdList().isEmpty());
    EXPECT_TRUE(surface->getPlaneIntersector()->getExaminedIdList().isEmpty());
}

TEST_F(CoordinateSurfaceTest, IntegralsAndExtremesComeFromTheCut)
{
    // Between node layers, so that every cut cell gives its polygon once.
    auto surface = cut(0.5);
    // With the constant 1 the integrals reduce to the area: the cut covers 0 to 2 in y and z, so 2
    // x 2 = 4, with the normal along +x.
    const qint64 one = addField(m_pBlock, m_Dimension, [](qint64, qint64, qint64) { return 1.0; });
    const SScalarIntegral integral = surface->integrateScalar(one, one, -1, -1, -1.0);
    EXPECT_DOUBLE_EQ(integral.m_dArea, 4.0);
    EXPECT_DOUBLE_EQ(integral.m_ScalarNormal.x, 4.0);
    EXPECT_DOUBLE_EQ(integral.m_dFlux, 4.0);
    // The requested time code is reported back even when no scalar is given.
    EXPECT_EQ(surface->integrateScalar(-1, one, -1, -1, 3.0).m_dTimeCode, 3.0);

    const QVector<SForceSegment> force =
        surface->integrateForce(DVector3D(), QPointF(0, 0), 2, DVector3D(), one, -1, -1, -1, -1, -1, -1.0);
    ASSERT_EQ(force.size(), 1);
    // Pressure pushes against the normal: -1 x 4 along x. The centroid's y is the middle of 0 to
    // 2.
    EXPECT_DOUBLE_EQ(force.at(0).m_PressureForce.x, -4.0);
    EXPECT_DOUBLE_EQ(force.at(0).m_dWeightedArea, 4.0);
    EXPECT_DOUBLE_EQ(force.at(0).m_Centroid.y, 1.0);
    EXPECT_EQ(force.at(0).m_nSelectableId, surface->getSelectableId());
    // The same call with 1 in place of 2 yields no segment at all, where 2 yielded one.
    EXPECT_TRUE(surface->integrateForce(DVector3D(), QPointF(), 1, DVector3D(), one, -1, -1, -1, -1, -1, -1.0)
                    .isEmpty());

    // At x = 0.5 the cut lies halfway between i = 1 and i = 2, so s = 10 x 1.5 + j runs from 16 at
    // j = 1 to 18 at j = 3.
    const SScalarExtreme extreme = surface->getScalarExtreme(m_nVariable);
    EXPECT_DOUBLE_EQ(extreme.m_dMin, 16.0);
    EXPECT_EQ(extreme.m_MinIJK.j, 1);
    EXPECT_DOUBLE_EQ(extreme.m_MinXYZ.x, 0.5);
    EXPECT_DOUBLE_EQ(extreme.m_dMax, 18.0);
    // The extreme names the selectable that was cut, not the surface.
    EXPECT_EQ(extreme.m_nMinSelectableId, m_pMain->getSelectableId());
    // Without a variable nothing is searched and the minimum keeps its start value.
    EXPECT_EQ(surface->getScalarExtreme(-1).m_dMin, DBL_MAX);
}

TEST_F(CoordinateSurfaceTest, ACutOfNoAreaHasNoIntegralsAndSaysWhy)
{
    // The notes name the cut selectable by the text of its first column.
    m_pMain->setColumnText(0, "block");
    const qint64 one = addField(m_pBlock, m_Dimension, [](qint64, qint64, qint64) { return 1.0; });
    // The notes give the plane with a unit normal and leave out zero terms. (0, -1, 0) at 5 reads
    // y = -5, and (3, 4, 0) has length 5, giving 0.6 x + 0.8 y = 10; the block reaches only 0.6 x
    // 2 + 0.8 x 2 = 2.8 there. The first case does meet the block and must give no note.
    const struct
    {
        DVector3D normal;
        double value;
        const char* note;
    } cases[] = {
        {DVector3D(2, 0, 0), 0.5, ""},
        {DVector3D(2, 0, 0), 5.0, "the cut of block at x = 5 is empty: no area"},
        {DVector3D(0, -1, 0), 5.0, "the cut of block at y = -5 is empty: no area"},
        {DVector3D(3, 4, 0), 10.0, "the cut of block at 0.6 x + 0.8 y = 10 is empty: no area"},
        {DVector3D(0, 3, -4), 10.0, "the cut of block at 0.6 y - 0.8 z = 10 is empty: no area"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        auto surface = cut(0.0);
        surface->getPlaneIntersector()->setPlane(c.normal, c.value);
        const SScalarIntegral integral = surface->integrateScalar(one, one, -1, -1, -1.0);
        EXPECT_EQ(integral.m_CutMissing, c.note);
        const QVector<SForceSegment> force =
            surface->integrateForce(DVector3D(), QPointF(0, 0), 2, DVector3D(), one, -1, -1, -1, -1, -1, -1.0);
        ASSERT_EQ(force.size(), 1);
        EXPECT_EQ(force.at(0).m_CutMissing, c.note);
        // The general note equals the cut's note, so the empty cut is the only thing reported as
        // missing.
        EXPECT_EQ(force.at(0).m_Missing, c.note);
    }
    // A cut of no subject cuts nothing.
    CCoordinateSurfaceSelectable alone(1, simulation(), 1, -1, true);
    alone.getPlaneIntersector()->setPlane(DVector3D(1, 0, 0), 1.0);
    EXPECT_EQ(alone.integrateScalar(one, one, -1, -1, -1.0).m_CutMissing, "the cut at x = 1 cuts nothing: no area");
}

TEST_F(CoordinateSurfaceTest, AnExtremeIsSearchedOnTheCutAsItStandsNow)
{
    // Never drawn nor integrated: nothing was cut yet when the extreme is asked for.
    auto surface = cut(0.5);
    CPlaneIntersector* intersector = surface->getPlaneIntersector();
    // Guards the premise: if the cloud were already refreshed, the test would not show that
    // getScalarExtreme cuts by itself.
    ASSERT_EQ(intersector->getNotRefreshedPointCloudCount(), 1);
    SScalarExtreme extreme = surface->getScalarExtreme(m_nVariable);
    EXPECT_DOUBLE_EQ(extreme.m_dMin, 16.0);
    EXPECT_DOUBLE_EQ(extreme.m_dMax, 18.0);

    // A table left the cut at another time code: the extreme is searched at the view's.
    const qint64 one = addField(m_pBlock, m_Dimension, [](qint64, qint64, qint64) { return 1.0; });
    // Integrating at time code 7 leaves the shared intersector there, which the next check
    // confirms before the extreme is asked for again.
    surface->integrateScalar(one, one, -1, -1, 7.0);
    ASSERT_EQ(intersector->getTimeCode(), 7.0);
    extreme = surface->getScalarExtreme(m_nVariable);
    // The search moved the intersector back to the time code of view 1 instead of reusing the cut
    // left at 7.
    EXPECT_EQ(intersector->getTimeCode(), SimulationManager()->getSimulationTimeCode(1, simulation(), false));
    EXPECT_DOUBLE_EQ(extreme.m_dMax, 18.0);
}
