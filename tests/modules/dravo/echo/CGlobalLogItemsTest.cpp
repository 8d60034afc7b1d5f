/*
 * Checks how the lines of a solver echo turn into items of the simulation, from bodies and
 * formations to phantoms, and into transforms and solver settings. A test passes its lines to
 * loadZones() or load(), calls the read methods in the order in which their data depend on each
 * other (zones, then bodies, then what names a body) and compares the resulting items. Valid and
 * unusable lines are mixed, so an item count is as telling as a value. In the expectations -1
 * means no item and 999999 a number that was not set.
 */
#include "modules/dravo/CGlobalLogFixture.h"

#include "common/CScriptedPrompt.h"
#include "core/CTransform.h"
#include "modules/dravo/model/CBody.h"
#include "modules/dravo/model/CCylinderPhantom.h"
#include "modules/dravo/model/CEllipsePhantom.h"
#include "modules/dravo/model/CEllipsoidPhantom.h"
#include "modules/dravo/model/CFanPhantom.h"
#include "modules/dravo/model/CForcing.h"
#include "modules/dravo/model/CFormation.h"
#include "modules/dravo/model/CRegionPhantom.h"
#include "modules/dravo/model/CVertex.h"

namespace
{
// An echo's items read into a simulation that already holds a zone "wing" and a body.
class CGlobalLogItems : public CGlobalLogFixture
{
protected:
    void SetUp() override
    {
        CGlobalLogFixture::SetUp();
        add<CZone>(ItemTypeZone, 1, "wing");
        add<CBody>(ItemTypeBody, 2, "wing");
        // Taken after both items exist, since the offset is one below the next generated id. Set
        // earlier, it would no longer separate ids 1 and 2 from what a reading adds.
        m_pSimulation->setImportIdOffset(m_pSimulation->generateItemId() - 1);
    }
    qint64 id(qint64 type, const QString& analyzeName) const
    {
        // A name that is not found gives -1 instead of a null access, so an expected list built
        // from it fails by comparison.
        const CDravoItem* item = named(type, analyzeName);
        return item ? item->getId() : -1;
    }
};

// The sizes act as limits below: an envelope of wing has to fit into 4 x 3 x 2, and a Kmax side of
// zone2 lies at k = 5. zoneA and zoneB have no size, which is enough for zones that are just named
// as subjects.
const QStringList g_Zones{"# zone wing",  "# zone size: 4 x 3 x 2", "# zone inlet@left", "# zone size: 10 x 10 x 20",
                          "# zone zone1", "# zone size: 10 x 10 x 20", "# zone zone2",  "# zone size: 5 x 5 x 5",
                          "# zone zoneA", "# zone zoneB"};
} // namespace

// A body line opens a block, and the zone and cut lines after it belong to that body until another
// heading. The zone line before the first body has no owner and must not disturb the reading.
TEST_F(CGlobalLogItems, BodiesTakeTheirFlagsAndZones)
{
    // Of "zone1 extra" the first word is the zone name. The cut line switches cutting off when
    // "all" is among its entries: "zone1; all" does so for wing@left, while "zone1" alone leaves
    // inner cutting.
    loadZones(g_Zones, {"### Chimera #####", "# zone: wing", "# body: wing@left; external; multiblock", "#   zone: wing",
                        "#   do.not.cut.holes.in: zone1; all", "# body: inner", "#   zone: zone1 extra",
                        "#   do.not.cut.holes.in: zone1", "#   zone: ", "# phantom: p; x", "#   zone: zone2",
                        "#############"});
    ASSERT_TRUE(m_pSimulation->readBodyData());
    // After the body that was there before, in echo order.
    const QVector<CItem*> bodies = m_pSimulation->getItemList(ItemTypeBody);
    ASSERT_EQ(bodies.size(), 3);
    auto* wing = dynamic_cast<CBody*>(bodies.at(1));
    auto* inner = dynamic_cast<CBody*>(bodies.at(2));
    EXPECT_EQ(wing->getAnalyzeName(), "wing@left");
    EXPECT_EQ(inner->getAnalyzeName(), "inner");
    EXPECT_EQ(wing->getName(0), "wing");
    EXPECT_EQ(wing->getName(1), "left");
    EXPECT_TRUE(wing->getParameterBool("1D.External", true));
    EXPECT_TRUE(wing->getParameterBool("1D.Multiblock", false));
    // The second argument is what an unset parameter would return, so false against a fallback of
    // true proves that the reading stored the value.
    EXPECT_FALSE(wing->getParameterBool("1D.CutZones", true));
    // The zone of the import, not the one that was there before.
    EXPECT_EQ(wing->getChildIdList(-1, false), QVector<qint64>({id(ItemTypeZone, "wing")}));

    // The line of inner has no flag words, yet External is false against a fallback of true: a
    // missing word is stored as well.
    EXPECT_FALSE(inner->getParameterBool("1D.External", true));
    EXPECT_FALSE(inner->getParameterBool("1D.Multiblock", false));
    EXPECT_TRUE(inner->getParameterBool("1D.CutZones", true));
    // An empty zone name matches no item that was there before; a zone after a phantom line links nothing.
    EXPECT_EQ(inner->getChildIdList(-1, false), QVector<qint64>({id(ItemTypeZone, "zone1")}));
}

// Formations come from the transformation headings: a formation heading opens one, and the body
// headings after it name its members. The forces section then adds the reference values, found
// again by formation name. The name "formation" stands for "Default Formation" in both sections.
TEST_F(CGlobalLogItems, FormationsTakeTheirBodiesAndReferenceValues)
{
    // Some lines have no target: a heading without a name, the body "nobody", an area before the
    // first formation and the formation "ghost". They must neither create a formation nor change
    // another one, so (9, 9, 9) must not replace the point (4, 5, 6) of F1.
    loadZones(g_Zones,
              {"### Chimera #####", "# body: b1@top", "# body: b2", "#############", "# Transformations for :  ",
               "# Transformations for formation: formation", "# Transformations for body: b1@top",
               "# Transformations for formation: F1 @ top", "# Transformations for body: b2",
               "# Transformations for body: nobody", "###################################", "######## Forces ########",
               "# Ref. Area: 5 m2", "# formation: formation", "# Ref. Area: 2.5 m2", "# Ref. Len: (1.5, 2, 0.5) m",
               "# Ref. Point: (0, 0, 1) m", "# formation: F1@top", "# Ref. Area: abc", "# Ref. Len: (1, 2)",
               "# Ref. Point: (4, 5, 6)", "# formation: ghost", "# Ref. Point: (9, 9, 9)", "#############"});
    // Bodies go first because a formation stores the ids of its members.
    ASSERT_TRUE(m_pSimulation->readBodyData());
    ASSERT_TRUE(m_pSimulation->readFormationData());
    ASSERT_EQ(m_pSimulation->getItemList(ItemTypeFormation).size(), 2);
    auto* standard = named<CFormation>(ItemTypeFormation, "Default Formation");
    auto* f1 = named<CFormation>(ItemTypeFormation, "F1 @ top");
    ASSERT_TRUE(standard && f1);
    EXPECT_EQ(standard->getName(0), "Default Formation");
    EXPECT_EQ(standard->getChildIdList(-1, false), QVector<qint64>({id(ItemTypeBody, "b1@top")}));
    EXPECT_DOUBLE_EQ(standard->getParameterDouble("1D.RefArea", 999999.0), 2.5);
    EXPECT_EQ(standard->getRefLength(), DVector3D(1.5, 2, 0.5));
    EXPECT_EQ(standard->getRefPoint(), DVector3D(0, 0, 1));

    // Pieces at "@" are not trimmed; the forces section finds the name without its blanks.
    EXPECT_EQ(f1->getName(0), "F1 ");
    EXPECT_EQ(f1->getName(1), " top");
    EXPECT_EQ(f1->getChildIdList(-1, false), QVector<qint64>({id(ItemTypeBody, "b2")}));
    // An area or a length that does not read leaves it unset.
    EXPECT_DOUBLE_EQ(f1->getParameterDouble("1D.RefArea", 999999.0), 999999.0);
    // "(1, 2)" has two numbers where three are needed, and no part of it is taken: x is unset, not
    // 1.
    EXPECT_DOUBLE_EQ(f1->getRefLength().x, 999999.0);
    EXPECT_EQ(f1->getRefPoint(), DVector3D(4, 5, 6));
}

// An envelope counts when its owner is a zone, both corners have three numbers and the upper one
// fits the size of the zone. The indented names after it are its subjects, and a name without an
// item, such as "nothing", is passed over.
TEST_F(CGlobalLogItems, EnvelopesWithinTheirZonesTakeTheirSubjects)
{
    // Of the four boxes for wing the first and the last stay. [5, 3, 2] exceeds the size 4 in I,
    // and [4, 3] lacks its third number. The name b1 below the box that was too large must not
    // carry over to the next accepted one.
    loadZones(g_Zones, {"### Chimera #####", "# body: b1", "#############", "##### Legends #####", "# Zone wing",
                        "# Envelope wing: [1, 1, 1] - [4, 3, 2]", "#   b1", "#   nothing", "# Body b1", "#   wing",
                        "# Envelope b1: [1, 1, 1] - [1, 1, 1]", "#   wing", "# Envelope wing: [0, 0, 0] - [5, 3, 2]",
                        "#   b1", "# Envelope wing: [0, 0, 0] - [4, 3]", "# Envelope wing: [0, 0, 0] - [4, 3, 2]",
                        "#############"});
    ASSERT_TRUE(m_pSimulation->readBodyData());
    ASSERT_TRUE(m_pSimulation->readEnvelopeData());
    auto* wing = named<CZone>(ItemTypeZone, "wing");
    ASSERT_TRUE(wing);
    const QVector<qint64> envelopes = wing->getEnvelopeIdList();
    ASSERT_EQ(envelopes.size(), 2);
    EXPECT_EQ(wing->getEnvelopeIJKMin(envelopes.at(0)), IVector3D(1, 1, 1));
    EXPECT_EQ(wing->getEnvelopeIJKMax(envelopes.at(0)), IVector3D(4, 3, 2));
    EXPECT_EQ(wing->getEnvelopeSubjectIdList(envelopes.at(0)), QVector<qint64>({id(ItemTypeBody, "b1")}));
    // A lower corner of 0 is accepted here and clamped with the other item data later.
    EXPECT_EQ(wing->getEnvelopeIJKMin(envelopes.at(1)), IVector3D(0, 0, 0));
    EXPECT_TRUE(wing->getEnvelopeSubjectIdList(envelopes.at(1)).isEmpty());
    // The body named as an owner gets nothing.
    EXPECT_EQ(named<CBody>(ItemTypeBody, "b1")->getParameterInt("Envelope.1.Usage", -1), -1);
}

// An algorithm line opens a block; its Keeping line describes side 0 and its Removing line side 1.
// The overlap is made when the algorithm is known and both sides have a usable line.
TEST_F(CGlobalLogItems, OverlapBlocksMakeForceOverlaps)
{
    // Four blocks give two items. force.bogus is unknown, although its sides are valid. In
    // force.project no Removing line is usable: 5,3 runs backwards, 1,6 exceeds the size 5 of
    // zone2, one line lacks j, "side" is no face, and i=1,5 exceeds the size 4 of wing.
    loadZones(g_Zones, {"###### Overlaps ######", "# Overlap Algorithm: force.overlap",
                        "# Keeping: imin; j=1,10; k=1,20; zone1", "# Removing : kmax; i=1,5; j=1,5; zone2",
                        "# force lmax x 0.25", "# force n 3", "# Overlap Algorithm: force.bogus",
                        "# Keeping: imin; j=1,10; k=1,20; zone1", "# Removing : kmax; i=1,5; j=1,5; zone2",
                        "# Overlap Algorithm: force.project", "# Keeping: imin; j=1,10; k=1,20; zone1",
                        "# Removing : kmax; i=5,3; j=1,5; zone2", "# Removing : kmax; i=1,6; j=1,5; zone2",
                        "# Removing : kmax; i=1,5; zone2", "# Removing : side; i=1,5; j=1,5; zone2",
                        "# Removing : kmax; i=1,5; j=1,5; wing", "# Overlap Algorithm: force.seek",
                        "# Keeping:\tjmax; i=0,10; k=1,20; zone1", "# Removing : kmin; i=1,5; j=1,5; zone2",
                        "# Removing : kmax; i=1,5; j=2,4; zone2", "#############"});
    ASSERT_TRUE(m_pSimulation->readForcingData());
    const QVector<CItem*> forcings = m_pSimulation->getItemList(ItemTypeForcing);
    ASSERT_EQ(forcings.size(), 2);
    const qint64 zone1 = id(ItemTypeZone, "zone1");
    const qint64 zone2 = id(ItemTypeZone, "zone2");

    auto* first = dynamic_cast<CForcing*>(forcings.at(0));
    EXPECT_EQ(first->getZoneId(0), zone1);
    EXPECT_EQ(first->getFace(0), Face_Imin);
    // The direction across the face is not in the line and follows from the face: i = 1 for Imin.
    // On side 1 below, Kmax of zone2 gives k = 5 for both corners.
    EXPECT_EQ(first->getIJKMin(0), IVector3D(1, 1, 1));
    EXPECT_EQ(first->getIJKMax(0), IVector3D(1, 10, 20));
    EXPECT_EQ(first->getZoneId(1), zone2);
    EXPECT_EQ(first->getFace(1), Face_Kmax);
    EXPECT_EQ(first->getIJKMin(1), IVector3D(1, 1, 5));
    EXPECT_EQ(first->getIJKMax(1), IVector3D(5, 5, 5));
    // The fallback 2 is neither 1, expected for force.overlap, nor 3, expected for force.seek, so
    // an unset method cannot pass.
    EXPECT_EQ(first->getParameterInt("OverlapMethod", 2), 1);
    EXPECT_DOUBLE_EQ(first->getParameterDouble("Lmax", 999999.0), 0.25);
    EXPECT_EQ(first->getParameterInt("Logi", 0), 3);

    // The later valid side line counts; no lmax or logi lines leave them unset.
    auto* second = dynamic_cast<CForcing*>(forcings.at(1));
    EXPECT_EQ(second->getFace(0), Face_Jmax);
    // The low bound 0 of "i=0,10" is kept as read, and j is 10, the size of zone1 in J. The tab
    // after "Keeping:" counts as a blank.
    EXPECT_EQ(second->getIJKMin(0), IVector3D(0, 10, 1));
    EXPECT_EQ(second->getIJKMax(0), IVector3D(10, 10, 20));
    EXPECT_EQ(second->getFace(1), Face_Kmax);
    EXPECT_EQ(second->getIJKMin(1), IVector3D(1, 2, 5));
    EXPECT_EQ(second->getParameterInt("OverlapMethod", 2), 3);
    EXPECT_DOUBLE_EQ(second->getParameterDouble("Lmax", -1.0), -1.0);
    EXPECT_EQ(second->getParameterInt("Logi", -1), -1);
}

// A vertex line has a name, an owner and three coordinates. The owner is matched against the name
// with "_" in place of "@", so inlet_left finds the zone inlet@left while inlet@left finds
// nothing.
TEST_F(CGlobalLogItems, VerticesHangUnderTheirOwnersByNameInFile)
{
    // Lines c, d and e make no vertex: c has no owner part, d has two coordinates and e a letter
    // for a number. An unknown owner does not reject the line, it just leaves the parent at -1.
    // The second tip becomes an item of its own, as names may repeat.
    loadZones(g_Zones, {"### Chimera #####", "# vertex: tip; wing; [1.5, 0, -2]", "# vertex: a; inlet_left; [1, 2, 3]",
                        "# vertex: b; inlet@left; [1, 2, 3]", "# vertex: c; [1, 2, 3]", "# vertex: d; wing; [1.5, 0]",
                        "# vertex: e; wing; [a, 0, 1]", "# vertex: tip; ghost; [0, 0, 0]", "#############"});
    ASSERT_TRUE(m_pSimulation->readVertexData());
    const QVector<CItem*> vertices = m_pSimulation->getItemList(ItemTypeVertex);
    // Has to hold before the loop, which uses the vertex number as an index into the four cases.
    ASSERT_EQ(vertices.size(), 4);
    struct SCase
    {
        QString name;
        DVector3D xyz;
        qint64 parent;
    };
    const SCase cases[] = {{"tip", DVector3D(1.5, 0, -2), id(ItemTypeZone, "wing")},
                           {"a", DVector3D(1, 2, 3), id(ItemTypeZone, "inlet@left")},
                           {"b", DVector3D(1, 2, 3), -1},
                           {"tip", DVector3D(0, 0, 0), -1}};
    for (int n = 0; n < vertices.size(); ++n) {
        SCOPED_TRACE(n);
        auto* vertex = dynamic_cast<CVertex*>(vertices.at(n));
        EXPECT_EQ(vertex->getName(0), cases[n].name);
        EXPECT_EQ(vertex->getAnalyzeName(), cases[n].name);
        EXPECT_EQ(vertex->getXYZ(), cases[n].xyz);
        EXPECT_EQ(vertex->getParentId(), cases[n].parent);
    }
}

// A phantom or shape line opens a block, a later line gives its kind, and the lines after that its
// measures. A shape has no parent and takes its flow values from the Disturbances section of its
// name.
TEST_F(CGlobalLogItems, PhantomBlocksMakeShapesOfTheirKinds)
{
    // Eight blocks leave five items: "bad" has the radius x, r2 a bound on w, which is no axis,
    // and f2 a point that does not read. The unknown "xx = 1" does not stop the T after it from
    // being read.
    loadZones(g_Zones,
              {"### Chimera #####",          "# body: body1",           "# vertex: tip; body1; [0, 0, 5]",
               "# phantom: ph1; body1",      "# cut.holes.in: zoneA; zoneB", "# do.not.cut.holes.in: all",
               "# cylinder kill outside",    "# c1 = 0, 0, 0",          "# c2 = 1, 0, 0",
               "# rmax1 = 0.5",              "# rmax2 = 0.8",           "# rmin1 = 0",
               "# rmin2 = 0.1",              "# phantom: bad; body1",   "# cut.holes.in: zoneA",
               "# cylinder kill outside",    "# c1 = 0, 0, 0",          "# c2 = 1, 0, 0",
               "# rmax1 = 0.5",              "# rmax2 = 0.5",           "# rmin1 = x",
               "# rmin2 = 0",                "# shape: s1",             "# ellipsoid revive outside",
               "# a1 =tip",                  "# a2 = 1, 0, 0",          "# b = 0.5",
               "# phantom: r1; nobody",      "# region kill inside",    "# x < 2.5",
               "# y > -1",                   "# phantom: r2; nobody",   "# region kill inside",
               "# w < 1",                    "# phantom: f1; body1",    "# fan.cylinder kill outside",
               "# np=0,0,0",                 "# np=1,0,0",              "# np=1,1,0",
               "# span = 2",                 "# phantom: f2; body1",    "# fan.cylinder kill outside",
               "# np=0,0,0",                 "# np=1,0,0",              "# np=nowhere",
               "# np=1,1,0",                 "# span = 2",              "# phantom: e1; body1",
               "# ellipse kill outside",     "# a1 = 0,0,0",            "# a2 = 2,0,0",
               "# b = -1",                   "# span = 3",              "#############",
               "## Disturbances s1 ##",      "# init: p = 101325, xx = 1, T = 300", "#############"});
    // Phantoms go last: they need the bodies as parents and the vertex tip as a point of the
    // ellipsoid.
    ASSERT_TRUE(m_pSimulation->readBodyData());
    ASSERT_TRUE(m_pSimulation->readVertexData());
    ASSERT_TRUE(m_pSimulation->readPhantomData());
    const QVector<CItem*> phantoms = m_pSimulation->getItemList(ItemTypePhantom);
    ASSERT_EQ(phantoms.size(), 5);
    const qint64 body1 = id(ItemTypeBody, "body1");

    auto* cylinder = dynamic_cast<CCylinderPhantom*>(phantoms.at(0));
    ASSERT_TRUE(cylinder);
    EXPECT_EQ(cylinder->getName(0), "ph1");
    EXPECT_EQ(cylinder->getAnalyzeName(), "ph1");
    EXPECT_EQ(cylinder->getP0(), DVector3D(0, 0, 0));
    EXPECT_EQ(cylinder->getP1(), DVector3D(1, 0, 0));
    // A point pairs the inner with the outer radius: rmin1 and rmax1 make (0, 0.5), rmin2 and
    // rmax2 make (0.1, 0.8).
    EXPECT_EQ(cylinder->getR0(), QPointF(0, 0.5));
    EXPECT_EQ(cylinder->getR1(), QPointF(0.1, 0.8));
    EXPECT_TRUE(cylinder->getParameterBool("External", false));
    EXPECT_FALSE(cylinder->getParameterBool("IsShape", false));
    EXPECT_EQ(cylinder->getParentId(), body1);
    EXPECT_EQ(cylinder->getSubjectItemIdList(0), QVector<qint64>({id(ItemTypeZone, "zoneA"), id(ItemTypeZone, "zoneB")}));

    // A point naming a vertex of the reading takes its position.
    auto* ellipsoid = dynamic_cast<CEllipsoidPhantom*>(phantoms.at(1));
    ASSERT_TRUE(ellipsoid);
    EXPECT_EQ(ellipsoid->getAnalyzeName(), "s1");
    EXPECT_EQ(ellipsoid->getA1(), DVector3D(0, 0, 5));
    EXPECT_DOUBLE_EQ(ellipsoid->getB(), 0.5);
    EXPECT_TRUE(ellipsoid->getParameterBool("IsShape", false));
    EXPECT_DOUBLE_EQ(ellipsoid->getParameter("Pressure"), 101325.0);
    EXPECT_DOUBLE_EQ(ellipsoid->getParameter("Temperature"), 300.0);
    EXPECT_EQ(ellipsoid->getParentId(), -1);

    auto* region = dynamic_cast<CRegionPhantom*>(phantoms.at(2));
    ASSERT_TRUE(region);
    // "y > -1" sets the start of y and "x < 2.5" the end of x; a bound without a line stays at
    // 999999.
    EXPECT_EQ(region->getStartPoint(), DVector3D(999999, -1, 999999));
    EXPECT_EQ(region->getEndPoint(), DVector3D(2.5, 999999, 999999));
    EXPECT_FALSE(region->getParameterBool("External", false));

    // The fan with a point that does not read makes no fan.
    auto* fan = dynamic_cast<CFanPhantom*>(phantoms.at(3));
    ASSERT_TRUE(fan);
    EXPECT_EQ(fan->getAnalyzeName(), "f1");
    // Without "nowhere", f2 would still have three good points, so one unreadable point rejects
    // the fan rather than being skipped.
    EXPECT_EQ(fan->getBasePointList(), QVector<DVector3D>({DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(1, 1, 0)}));
    EXPECT_DOUBLE_EQ(fan->getSpan(), 2.0);

    // A negative semi-axis is refused by the setter's message; the ellipse stays.
    auto* ellipse = dynamic_cast<CEllipsePhantom*>(phantoms.at(4));
    ASSERT_TRUE(ellipse);
    EXPECT_DOUBLE_EQ(ellipse->getB(), 0.25);
    EXPECT_DOUBLE_EQ(ellipse->getSpan(), 3.0);
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Input Error");
    EXPECT_EQ(TestPrompt().lastCall().text, "Ellipse semi-axis must be positive");
}

// Transform lines are applied in the order read, on top of the result so far. z is moved, then
// scaled: (0, 0, 0) becomes (1, 2, 3), then (2, 4, 6). w is scaled first, which leaves the origin
// in place, and ends at (1, 2, 3).
TEST_F(CGlobalLogItems, TransformSectionsComposeInLineOrder)
{
    // A rotation whose rows stand on every third line from the first.
    const auto rotation = [](const QString& firstRow) {
        // The first row stands on the rotate line itself, the others three and six lines after it,
        // so a full rotation takes seven lines.
        return QStringList{"#  rotate " + firstRow, "#  -", "#  -", "#         (1 0 0)", "#  -", "#  -",
                           "#         (0 0 1)"};
    };
    // An offset that does not read ends its line: the rotation on it is not read.
    QStringList unreadOffset = rotation("(0 -1 0)");
    // Both words are followed by the same brackets. As an offset, "(0 -1 0)" lacks its commas and
    // fails before the rotation gets its turn.
    unreadOffset.first() = "#  offset rotate (0 -1 0)";
    ASSERT_TRUE(load(QStringList{"# Execution H-hour: 1", "# Transformations for zone: z ", "#  offset (1, 2, 3)",
                                 "#  scale (2, 2, 2)", "# Transformations for zone: z convert J", "# zone z convert K",
                                 "# Transformations for zone: w ", "#  scale (2, 2, 2)", "#  offset (1, 2, 3)",
                                 "# Transformations for body: B "} +
                     rotation("(0 -1 0)") + QStringList{"# Transformations for body: C "} + rotation("(0, -1, 0)") +
                     QStringList{"# Transformations for body: D ", "#  offset (1, 2)"} + rotation("(0 -1 0)").mid(0, 5) +
                     QStringList{"# Transformations for body: E "} + unreadOffset +
                     QStringList{"# Transformations for zone: v ", "#  offset scale (1, 2, 3)",
                                 "# Transformations for zone: two words ", "#  offset (7, 0, 0)",
                                 "# Transformations for zone: two words ", "#  offset (8, 0, 0)",
                                 "# a heading inside # Transformations for zone: u ", "#  offset (0, 0, 9)",
                                 "#############"}));
    const QHash<QString, int> starts = m_pSimulation->getTransformationSectionStarts();
    const auto transform = [&](const QString& kind, const QString& name) {
        return m_pSimulation->getItemTransform(m_pSimulation->getTransformationSection(starts, kind, name));
    };
    const auto convert = [&](const QString& kind, const QString& name) {
        return m_pSimulation->getItemConvert(m_pSimulation->getTransformationSection(starts, kind, name));
    };
    const DVector3D origin(0, 0, 0);
    EXPECT_EQ(transform("zone", "z").m_Matrix.Map(origin), DVector3D(2, 4, 6));
    EXPECT_EQ(transform("zone", "w").m_Matrix.Map(origin), DVector3D(1, 2, 3));
    // J comes from the repeated heading and K from a plain zone line; both lie in the section of
    // z.
    EXPECT_EQ(convert("zone", "z"), IVector3D(0, 1, 1));
    EXPECT_EQ(convert("zone", "w"), IVector3D(0, 0, 0));
    // The rows (0 -1 0), (1 0 0), (0 0 1) times (1, 0, 0) give (0, 1, 0). Taken as columns they
    // would give (0, -1, 0).
    EXPECT_EQ(transform("body", "B").m_Matrix.Map(DVector3D(1, 0, 0)), DVector3D(0, 1, 0));
    // Rows with commas, and a rotation among the last six lines, are not read.
    EXPECT_TRUE(transform("body", "C").m_bIsIdentity);
    EXPECT_TRUE(transform("body", "D").m_bIsIdentity);
    EXPECT_TRUE(transform("body", "E").m_bIsIdentity);
    // Offset and scale on one line: moved, then scaled.
    EXPECT_EQ(transform("zone", "v").m_Matrix.Map(origin), DVector3D(1, 4, 9));
    EXPECT_TRUE(transform("body", "missing").m_bIsIdentity);
    // The first line holding the heading of the name is its section's: a name with a blank, the
    // first word of that name (whose heading it begins), and a heading after other text.
    EXPECT_EQ(transform("zone", "two words").m_Matrix.Map(origin), DVector3D(7, 0, 0));
    EXPECT_EQ(transform("zone", "two").m_Matrix.Map(origin), DVector3D(7, 0, 0));
    EXPECT_EQ(transform("zone", "u").m_Matrix.Map(origin), DVector3D(0, 0, 9));
    EXPECT_TRUE(transform("zone", "words").m_bIsIdentity);
}

// A transform of a body passes to the zones linked to it. A zone's own transform takes its place
// and is not added: z1 ends at (1, 2, 3), not (6, 2, 3).
TEST_F(CGlobalLogItems, BodyTransformsReachTheirZonesUnlessAZoneHasItsOwn)
{
    loadZones({"# zone z1", "# zone z2"},
              {"### Chimera #####", "# body: B", "#  zone: z1", "#  zone: z2", "#############",
               "# Transformations for body: B ", "#  offset (5, 0, 0)", "# Transformations for zone: z1 ",
               "#  offset (1, 2, 3)", "# Transformations for zone: z2 ", "#  convert K", "#############"});
    // The links from B to z1 and z2 come from this step, so the transforms cannot be handed on
    // before it.
    ASSERT_TRUE(m_pSimulation->readBodyData());
    ASSERT_TRUE(m_pSimulation->readTransformationData(false));
    auto* z1 = named<CZone>(ItemTypeZone, "z1");
    auto* z2 = named<CZone>(ItemTypeZone, "z2");
    ASSERT_TRUE(z1 && z2);
    EXPECT_EQ(z1->getGridTransform().Map(DVector3D(0, 0, 0)), DVector3D(1, 2, 3));
    // The section of z2 holds just a convert line, which does not count as a transform of its own,
    // so the offset of B still applies.
    EXPECT_EQ(z2->getGridTransform().Map(DVector3D(0, 0, 0)), DVector3D(5, 0, 0));
    EXPECT_EQ(z2->getConvert(), IVector3D(0, 0, 1));
    EXPECT_EQ(z1->getConvert(), IVector3D(0, 0, 0));
    // The zone that was there before is left alone.
    EXPECT_TRUE(m_pSimulation->getItem(1, -1)->getGridTransform().isIdentity());
}

TEST_F(CGlobalLogItems, ThreadLimitAndForceDirections)
{
    struct SCase
    {
        const char* line;
        qint64 threads;
    };
    const SCase cases[] = {{"##### Maximal thread load : 8", 8},
                           {"##### Maximal thread load : eight", 0},
                           {"##### Maximal thread load : -2", 0},
                           {"# nothing", 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Set to 4 again for each case, so a 0 afterwards shows that the reading replaced the old
        // value rather than left it.
        m_pSimulation->getSolver().setParameter("Exec.ThreadLimit", qint64(4), qint64(0));
        ASSERT_TRUE(load({"# Execution H-hour: 1", c.line}));
        ASSERT_TRUE(m_pSimulation->readSolverData());
        EXPECT_EQ(m_pSimulation->getSolver().getParameterInt("Exec.ThreadLimit", 0), c.threads);
    }

    ASSERT_TRUE(load({"# Execution H-hour: 1", "######## Forces ########", "# Drag direction vector (0.9, 0.1, 0)",
                      "# Side direction vector (1, 2)", "# Lift direction vector (0, x, 1)", "#############"}));
    m_pSimulation->setDragSideLiftDirection(DVector3D(7, 7, 7), DVector3D(7, 7, 7), DVector3D(7, 7, 7));
    ASSERT_TRUE(m_pSimulation->readDragSideLiftDirection());
    EXPECT_EQ(m_pSimulation->getDragDirection(), DVector3D(0.9, 0.1, 0));
    // Two numbers do not make a vector, and the direction becomes the Y axis instead of keeping
    // (7, 7, 7).
    EXPECT_EQ(m_pSimulation->getSideDirection(), DVector3D(0, 1, 0));
    EXPECT_EQ(m_pSimulation->getLiftDirection(), DVector3D(0, 0, 1));
}
