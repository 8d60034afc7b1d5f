/*
 * Compares the solver text that bodies, vertices, formations, integrators and force overlaps
 * write, down to single spaces. Each test adds items to the simulation, sets their data and passes
 * one to section(), optionally with the ids of excluded items and a flag for success. Empty text
 * alone does not tell failure from nothing to write, so the flag is checked beside it where the
 * two could be confused. Other tests cover the data behind the text: ids of stages and subjects,
 * copying, swapping, flipping, clamping and shifting ids. Zones come before the items that take
 * their ranges from them.
 */
#include "modules/dravo/CDravoSimulationFixture.h"

#include "framework/CDebugger.h"
#include "modules/dravo/model/CBody.h"
#include "modules/dravo/model/CForcing.h"
#include "modules/dravo/model/CFormation.h"
#include "modules/dravo/model/CIntegrator.h"
#include "modules/dravo/model/CVertex.h"

#include <limits>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
class CItemSections : public CDravoSimulationFixture
{
protected:
    CZone* zone(qint64 id, const QString& name, const IVector3D& dimension)
    {
        return add<CZone>(ItemTypeZone, id, name, dimension);
    }
    // A force overlap between Kmin of zone 1 and Kmin of zone 2, whole faces.
    CForcing* overlap(qint64 id)
    {
        // Sides are numbered 0 and 1. Callers add zones 1 and 2 first, because setZoneId() takes
        // the whole range from the zone's grid.
        auto* forcing = add<CForcing>(ItemTypeForcing, id, "F");
        forcing->setZoneId(0, 1);
        forcing->setZoneId(1, 2);
        return forcing;
    }
    // Turns n cut positions into n - 1 pieces with full j and k ranges. Neighbours share the plane
    // at the cut: {1, 5, 10} gives i = 1 to 5 and 5 to 10. Fewer than two cuts give empty lists.
    static void cropInI(CZone* zone, const QVector<qint64>& cuts)
    {
        QVector<IVector3D> minimum;
        QVector<IVector3D> maximum;
        const IVector3D dimension = zone->getGridDimension();
        for (int p = 0; p + 1 < cuts.size(); ++p)
        {
            minimum << IVector3D(cuts.at(p), 1, 1);
            maximum << IVector3D(cuts.at(p + 1), dimension.j, dimension.k);
        }
        zone->setCropList(minimum, maximum);
    }
};
}

TEST_F(CItemSections, Body)
{
    auto* body = add<CBody>(ItemTypeBody, 1, "Wing");
    auto* child = zone(2, "Z", IVector3D(10, 2, 2));
    body->addChild(2, false);
    // Both counters are set so that the numbers in the text are known: the body takes 1001 and its
    // zone 3001.
    m_pSimulation->setItemCounter(ItemTypeBody, 1001);
    m_pSimulation->setItemCounter(ItemTypeZone, 3001);
    // The body's zone takes no body of its own.
    EXPECT_EQ(section(body), "# Body: Wing (1001)\n-body new Wing external \n"
                             "# Zone: Z (3001)\n-zone newp3d  0 Z\n# ZonePointCount: 40\n\n");
    // Writing has a side effect: each body written uses up a number, which is why the later texts
    // of this test show 1002 and 1003.
    EXPECT_EQ(m_pSimulation->getItemCounter(ItemTypeBody), 1002);

    // The pieces hold 5 x 2 x 2 = 20 and 6 x 2 x 2 = 24 points, 4 more than the whole zone's 40,
    // because the plane i = 5 belongs to both.
    cropInI(child, {1, 5, 10});
    body->setPositionName("left");
    body->setParameter("1D.External", false, true);
    body->setParameter("1D.CutZones", false, true);
    // Each piece takes a zone number, 3002 and 3003, while the cropped zone itself gets a heading
    // without one. Two pieces make the body multiblock although the parameter for it is not set.
    EXPECT_EQ(section(body), "# Body: Wing @ left (1002)\n-body new Wing_left internal multiblock\n"
                             "-chimera do.not.cut.holes.in all\n"
                             "# Zone: Z\n"
                             "# Zone: Z Crop: #1 (3002)\n-zone newp3d  0 Z_Crop1\n-zone crop 1 5 1 2 1 2\n"
                             "# ZonePointCount: 20\n"
                             "# Zone: Z Crop: #2 (3003)\n-zone newp3d  0 Z_Crop2\n-zone crop 5 10 1 2 1 2\n"
                             "# ZonePointCount: 24\n\n");
    // An excluded cropped zone makes no multiblock body.
    bool ok = false;
    EXPECT_EQ(section(body, {2}, &ok), "# Body: Wing @ left (1003)\n-body new Wing_left internal \n"
                                       "-chimera do.not.cut.holes.in all\n");
    EXPECT_TRUE(ok);
    // The parameter asks for multiblock by itself, even when the only zone is excluded.
    body->setParameter("1D.Multiblock", true, false);
    EXPECT_TRUE(section(body, {2}).contains("-body new Wing_left internal multiblock\n"));
}

TEST_F(CItemSections, BodyItemData)
{
    auto* body = add<CBody>(ItemTypeBody, 1, "A");
    auto* other = add<CBody>(ItemTypeBody, 2, "B");
    // Name and parameters are made to differ, so that the equality after copying cannot hold by
    // chance.
    other->setParameter("1D.Multiblock", true, false);
    other->setParameter("1D.External", false, true);
    EXPECT_NE(body->getItemData(), other->getItemData());
    EXPECT_TRUE(body->copyItemData(other));
    EXPECT_EQ(body->getName(0), "B");
    EXPECT_EQ(body->getItemData(), other->getItemData());

    auto* vertex = add(ItemTypeVertex, 3, "V");
    // The bytes from before the refused copy show that the body was not changed halfway.
    const QByteArray before = body->saveToByteArray();
    EXPECT_FALSE(body->copyItemData(vertex));
    EXPECT_EQ(body->saveToByteArray(), before);
}

TEST_F(CItemSections, Vertex)
{
    auto* vertex = add<CVertex>(ItemTypeVertex, 1, "P");
    EXPECT_EQ(section(vertex), "-vertex P 0 0 0\n");
    // Coordinates are written with six significant digits in the shorter notation: 0.1234567
    // becomes 0.123457 and 2500000 becomes 2.5e+06.
    vertex->setXYZ(DVector3D(0.1234567, 1e-7, 2500000));
    EXPECT_EQ(section(vertex), "-vertex P 0.123457 1e-07 2.5e+06\n");

    bool ok = false;
    // Leaving out an excluded vertex counts as success, whereas the NaN below gives the same empty
    // text but reports failure.
    EXPECT_EQ(section(vertex, {1}, &ok), "");
    EXPECT_TRUE(ok);
    vertex->setXYZ(DVector3D(std::numeric_limits<double>::quiet_NaN(), 0, 0));
    EXPECT_EQ(section(vertex, {}, &ok), "");
    EXPECT_FALSE(ok);
}

TEST_F(CItemSections, Formation)
{
    auto* formation = add<CFormation>(ItemTypeFormation, 1, "F");
    add<CVertex>(ItemTypeVertex, 2, "P");
    // A formation writes its children between its opening line and the clear line.
    formation->addChild(2, false);
    EXPECT_EQ(section(formation), "-formation new F\n-vertex P 0 0 0\n\n-formation clear\n");

    // 999999 is the default and means not set: such a reference value gets no line, as the text
    // above shows.
    formation->setParameter("1D.RefArea", 2.5, 999999.0);
    formation->setRefLength(DVector3D(1, 1, 0.5));
    formation->setRefPoint(DVector3D(0.25, 0, 0));
    // Only the first stage gets a span. The second keeps 999999 at both ends and is still written,
    // unlike the unset reference values.
    const qint64 first = formation->createStage();
    formation->setStageSpanMin(first, 0.1);
    formation->setStageSpanMax(first, 1.0 / 3);
    formation->createStage();
    // The reference point becomes a vertex named after the formation. By default it is written
    // after the clear line, outside the formation, though it is referred to earlier. Spans have
    // ten digits, more than the six of a vertex.
    EXPECT_EQ(section(formation), "-formation new F\n"
                                  "-formation refarea 2.5\n"
                                  "-formation reflen 1 1 0.5\n"
                                  "-formation refpoint F.vertex\n"
                                  "-dof\n"
                                  "span start 0.1 end 0.3333333333\n"
                                  "span start 999999 end 999999\n"
                                  "-vertex P 0 0 0\n\n"
                                  "-formation clear\n"
                                  "-vertex F.vertex 0.25 0 0\n");

    // With the point inside, its vertex moves ahead of the line that refers to it.
    formation->setParameter("1D.RefPointInside", true, false);
    // One component at 999999 is enough to drop the whole reflen line, so the vertex follows
    // refarea directly.
    formation->setRefLength(DVector3D(999999, 2, 2));
    const QStringList lines = section(formation).split('\n');
    EXPECT_EQ(lines.mid(0, 5), (QStringList{"-formation new F", "-formation refarea 2.5",
                                            "-vertex F.vertex 0.25 0 0", "-formation refpoint F.vertex", "-dof"}));
    // Nothing may follow the clear line now, or the vertex would be written twice.
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"-formation clear", ""}));

    // A value that is not finite writes nothing.
    bool ok = true;
    // One bad span in one stage empties the whole section, including the lines that could have
    // been written.
    formation->setStageSpanMax(first, std::numeric_limits<double>::infinity());
    EXPECT_EQ(section(formation, {}, &ok), "");
    EXPECT_FALSE(ok);
}

TEST_F(CItemSections, FormationStagesAndItemData)
{
    auto* formation = add<CFormation>(ItemTypeFormation, 1, "F");
    EXPECT_EQ(formation->createStage(), 1);
    EXPECT_EQ(formation->createStage(), 2);
    EXPECT_EQ(formation->createStage(), 3);
    // Deleting the last stage frees its id, so the next stage is 3 again and not 4. The unknown id
    // 9 is ignored.
    formation->deleteStage(3);
    formation->deleteStage(9);
    EXPECT_EQ(formation->createStage(), 3);
    // The remaining stages keep their ids 2 and 3 and move up to indices 0 and 1. An id is
    // therefore not a position, and a lookup that finds nothing gives -1 either way.
    formation->deleteStage(1);
    EXPECT_EQ(formation->getStageCount(), 2);
    EXPECT_EQ(formation->getStageId(0), 2);
    EXPECT_EQ(formation->getStageId(2), -1);
    EXPECT_EQ(formation->getStageIndex(3), 1);
    EXPECT_EQ(formation->getStageIndex(1), -1);
    EXPECT_EQ(formation->getStageSpanMin(2), 999999);

    auto* other = add<CFormation>(ItemTypeFormation, 2, "G");
    other->setRefPoint(DVector3D(1, 2, 3));
    other->setParameter("1D.RefPointInside", true, false);
    // The item data become equal, yet the formation keeps its two stages while the other has none:
    // stages are not part of the item data.
    EXPECT_TRUE(formation->copyItemData(other));
    EXPECT_EQ(formation->getItemData(), other->getItemData());
    EXPECT_EQ(formation->getStageCount(), 2);
    EXPECT_FALSE(formation->copyItemData(add<CBody>(ItemTypeBody, 3, "B")));
}

TEST_F(CItemSections, Integrator)
{
    auto* integrator = add<CIntegrator>(ItemTypeIntegrator, 1, "I1");
    // Without a subtype of its own, the integrator follows the equation set: impermeable for
    // inviscid flow, noslip for laminar.
    m_pSimulation->getSolver().setNumericalEquationSet(EquationSetInviscid);
    EXPECT_EQ(section(integrator), "-force I1 impermeable \n");
    m_pSimulation->getSolver().setNumericalEquationSet(EquationSetLaminar);
    EXPECT_EQ(section(integrator), "-force I1 noslip \n");
    // An explicit subtype 0 overrides the equation set, which is still laminar here. The default 2
    // leaves the choice to the equation set.
    integrator->setParameter("IntegratorSubType", qint64(0), qint64(2));
    EXPECT_EQ(section(integrator), "-force I1 impermeable \n");
    // A mass flow line has no wall type, so the subtype set above no longer shows.
    integrator->setParameter("IntegratorType", qint64(1), qint64(0));
    EXPECT_EQ(section(integrator), "-mass.flow I1\n");

    zone(5, "Z", IVector3D(40, 30, 20));
    // Three subjects on one zone cover the range rules. A direction is written only if it does not
    // span the grid, and the face's own normal direction is left out. On kmin, i = 5 to 20 shows,
    // but j = 1 to 30 of 30 does not.
    const qint64 whole = integrator->createSubject();
    integrator->setSubjectZoneId(whole, 5);
    const qint64 part = integrator->createSubject();
    integrator->setSubjectZoneId(part, 5, Face_Kmin, IVector3D(5, 1, 1), IVector3D(20, 30, 1));
    const qint64 side = integrator->createSubject();
    // Starting at 2 is enough for j to be written, although it ends at the grid's limit of 30.
    integrator->setSubjectZoneId(side, 5, Face_Imax, IVector3D(40, 2, 3), IVector3D(40, 30, 4));
    EXPECT_EQ(section(integrator), "-mass.flow I1\n\tZ kmin \n\tZ kmin i = 5, 20 \n\tZ imax j = 2, 30 k = 3, 4 \n");

    // The same zone again changes nothing, whatever else is passed.
    integrator->setSubjectZoneId(part, 5, Face_Jmin, IVector3D(1, 1, 1), IVector3D(2, 2, 2));
    EXPECT_EQ(integrator->getSubjectFace(part), Face_Kmin);
    EXPECT_EQ(integrator->getSubjectIJKMin(part), IVector3D(5, 1, 1));
}

TEST_F(CItemSections, IntegratorSubjects)
{
    auto* integrator = add<CIntegrator>(ItemTypeIntegrator, 1, "I");
    EXPECT_EQ(integrator->createSubject(), 1);
    EXPECT_EQ(integrator->createSubject(), 2);
    // Subject ids behave like stage ids: deleting the last one frees its number, and an unknown id
    // is ignored.
    integrator->deleteSubject(2);
    integrator->deleteSubject(7);
    EXPECT_EQ(integrator->createSubject(), 2);
    EXPECT_EQ(integrator->getSubjectCount(), 2);
    EXPECT_EQ(integrator->getSubjectIndex(2), 1);
    EXPECT_EQ(integrator->getSubjectIndex(3), -1);
    EXPECT_EQ(integrator->getSubjectZone(1), nullptr);
    // A zone that does not exist gives the one-point patch.
    integrator->setSubjectZoneId(1, 9);
    EXPECT_EQ(integrator->getSubjectIJKMax(1), IVector3D(1, 1, 1));
    // Face and limits are stored as given even though the subject's zone does not exist; there is
    // no grid to hold them against.
    integrator->setSubjectFace(1, Face_Jmax);
    integrator->setSubjectLimit(1, IVector3D(2, 2, 2), IVector3D(3, 3, 3));
    EXPECT_EQ(integrator->getSubjectFace(1), Face_Jmax);
    EXPECT_EQ(integrator->getSubjectIJKMax(1), IVector3D(3, 3, 3));
}

TEST_F(CItemSections, IntegratorOnCroppedAndMissingZones)
{
    auto* integrator = add<CIntegrator>(ItemTypeIntegrator, 1, "I");
    integrator->setParameter("IntegratorType", qint64(2), qint64(0));
    CZone* cut = zone(5, "Z", IVector3D(40, 30, 20));
    // The pieces are i = 1 to 11, 11 to 21 and 21 to 40.
    cropInI(cut, {1, 11, 21, 40});
    const qint64 subject = integrator->createSubject();
    // The patch i = 5 to 21 covers 5 to 11 of the first piece and all of the second. It meets the
    // third only in the shared plane i = 21, which gives no line.
    integrator->setSubjectZoneId(subject, 5, Face_Kmin, IVector3D(5, 1, 1), IVector3D(21, 30, 1));
    // One line per piece the patch touches, clipped and piece-local; a whole piece has no range.
    EXPECT_EQ(section(integrator), "-heat.flux I\n\tZ_Crop1 kmin i = 5, 11 \n\tZ_Crop2 kmin \n");

    // A zone with one piece is written whole.
    cut->setCropList({IVector3D(1, 1, 1)}, {IVector3D(40, 30, 20)}, {0});
    // With a single piece the text uses the zone's plain name and the grid's own indices, with no
    // crop suffix.
    EXPECT_EQ(section(integrator), "-heat.flux I\n\tZ kmin i = 5, 21 \n");

    // A subject whose zone is gone is left out; the others stay.
    const qint64 lost = integrator->createSubject();
    // Zone 6 was never added, so this subject stands for one whose zone is gone.
    integrator->setSubjectZoneId(lost, 6, Face_Kmin, IVector3D(1, 1, 1), IVector3D(1, 1, 1));
    EXPECT_EQ(section(integrator), "-heat.flux I\n\tZ kmin i = 5, 21 \n");
}

TEST_F(CItemSections, IntegratorValuesOutsideTheirLists)
{
    auto* integrator = add<CIntegrator>(ItemTypeIntegrator, 1, "I");
    zone(5, "Z", IVector3D(4, 4, 4));
    const qint64 subject = integrator->createSubject();
    integrator->setSubjectZoneId(subject, 5);
    bool ok = true;
    // Values on both sides of the valid types 0 to 2, plus one far outside.
    for (qint64 type : {-1, 3, 1000000})
    {
        integrator->setParameter("IntegratorType", type, qint64(0));
        EXPECT_EQ(section(integrator, {}, &ok), "") << type;
        EXPECT_FALSE(ok);
    }
    // The type goes back to a valid value first, so that the failure that follows can only come
    // from the face.
    integrator->setParameter("IntegratorType", qint64(0), qint64(0));
    integrator->setSubjectFace(subject, 6);
    EXPECT_EQ(section(integrator, {}, &ok), "");
    EXPECT_FALSE(ok);
}

TEST_F(CItemSections, ForceOverlapLines)
{
    zone(1, "Z0", IVector3D(40, 30, 20));
    zone(2, "Z1", IVector3D(40, 30, 20));
    CForcing* forcing = overlap(3);
    EXPECT_EQ(section(forcing), "-chimera force.project Z0 kmin  Z1 kmin   \n");

    // Side 0 is narrowed in i alone; j still spans the grid and stays out of the text.
    forcing->setLimit(0, IVector3D(5, 1, 1), IVector3D(20, 30, 1));
    forcing->setLogi(5);
    forcing->setParameter("Lmax", 1234567.0, 999999.0);
    forcing->setParameter("OverlapMethod", qint64(OverlapMethodSeek), qint64(2));
    EXPECT_EQ(section(forcing), "-chimera force.seek Z0 kmin i = 5,20 Z1 kmin   logi = 5  lmax = 1.23457e+06\n");

    // Left-handed: I faces swap their names, i ranges mirror inside the piece.
    m_pSimulation->getItem(1, -1)->setParameter("Grid.IsRHS", false, true);
    forcing->setParameter("Lmax", 0.25, 999999.0);
    EXPECT_EQ(section(forcing), "-chimera force.seek Z0 kmin i = 21,36 Z1 kmin   logi = 5  lmax = 0.25\n");
    forcing->setFace(0, Face_Imin);
    forcing->setLimit(0, IVector3D(1, 2, 3), IVector3D(1, 30, 20));
    EXPECT_EQ(section(forcing), "-chimera force.seek Z0 imax j = 2,30, k = 3,20 Z1 kmin   logi = 5  lmax = 0.25\n");
}

TEST_F(CItemSections, ForceOverlapWritesNothing)
{
    zone(1, "Z0", IVector3D(4, 4, 4));
    zone(2, "Z1", IVector3D(4, 4, 4));
    CForcing* forcing = overlap(3);
    bool ok = false;
    // An overlap without zones has nothing to write, which counts as success.
    CForcing* lonely = add<CForcing>(ItemTypeForcing, 9, "N");
    EXPECT_EQ(section(lonely, {}, &ok), "");
    EXPECT_TRUE(ok);

    // Without a method and without a logi there is no line, and that is no failure. A logi alone,
    // set below, is enough for a plain forcing line.
    forcing->setParameter("OverlapMethod", qint64(OverlapMethodNone), qint64(2));
    EXPECT_EQ(section(forcing, {}, &ok), "");
    EXPECT_TRUE(ok);
    forcing->setLogi(3);
    EXPECT_EQ(section(forcing), "-chimera forcing Z0 kmin  Z1 kmin   logi = 3 \n");

    // An excluded zone: nothing, and no success.
    EXPECT_EQ(section(forcing, {2}, &ok), "");
    EXPECT_FALSE(ok);
    // Stored values outside their lists, and an lmax that is not finite.
    const auto refused = [&](const QString& key, auto value, auto def) {
        // Stores one bad value, expects empty text and failure, then puts the default back so that
        // each case starts from a valid overlap. The auto parameters let the same steps serve
        // integers and doubles.
        forcing->setParameter(key, value, def);
        EXPECT_EQ(section(forcing, {}, &ok), "") << key.toStdString();
        EXPECT_FALSE(ok);
        forcing->setParameter(key, def, def);
    };
    refused("OverlapMethod", qint64(4), qint64(2));
    refused("OverlapMethod", qint64(-1), qint64(2));
    refused("Zone.1.Face", qint64(6), qint64(4));
    refused("Zone.0.Face", qint64(-2), qint64(4));
    refused("Lmax", std::numeric_limits<double>::quiet_NaN(), 999999.0);
    // The overlap writes again once the defaults are back, so the empty texts above were caused by
    // the values under test.
    EXPECT_FALSE(section(forcing).isEmpty());
}

TEST_F(CItemSections, ForceOverlapOverCropPieces)
{
    CZone* keep = zone(1, "A", IVector3D(40, 30, 20));
    CZone* remove = zone(2, "B", IVector3D(40, 30, 20));
    CForcing* forcing = overlap(3);
    cropInI(keep, {1, 20, 40});
    cropInI(remove, {1, 10, 20, 40});
    QStringList lines = section(forcing).split('\n', Qt::SkipEmptyParts);
    QStringList expected;
    // Each kept piece is paired with each piece of the other zone, 2 x 3 = 6 lines, with side 0 in
    // the outer loop. The comparison also fixes this order.
    for (int p0 = 1; p0 <= 2; ++p0)
        for (int p1 = 1; p1 <= 3; ++p1)
            expected << QStringLiteral("-chimera force.project A_Crop%1 kmin  B_Crop%2 kmin   ").arg(p0).arg(p1);
    EXPECT_EQ(lines, expected);

    // A patch inside one piece touches only that piece; the logi is bounded by the pieces' depth.
    forcing->setLimit(0, IVector3D(25, 1, 1), IVector3D(30, 30, 1));
    // The faces are kmin and the pieces are 20 points deep in k, so 50 is cut down to 20.
    forcing->setLogi(50);
    lines = section(forcing).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0), "-chimera force.project A_Crop2 kmin i = 6,11 B_Crop1 kmin   logi = 20 ");
}

TEST_F(CItemSections, ForceOverlapModel)
{
    CZone* a = zone(1, "A", IVector3D(40, 30, 20));
    CZone* b = zone(2, "B", IVector3D(10, 10, 10));
    auto* forcing = add<CForcing>(ItemTypeForcing, 3, "F");
    forcing->setZoneId(0, 1);
    EXPECT_EQ(forcing->getIJKMax(0), IVector3D(40, 30, 20));
    EXPECT_EQ(forcing->getZone(0), a);
    // Setting a zone on a side also enters the overlap in that zone's list of dependants.
    EXPECT_EQ(a->getDependedItemIdList(), (QVector<qint64>{3}));
    forcing->setZoneId(1, 2, Face_Jmax, IVector3D(1, 10, 1), IVector3D(10, 10, 10));
    EXPECT_EQ(b->getDependedItemIdList(), (QVector<qint64>{3}));

    // Swapping twice restores every key; no third side remains.
    const QByteArray keys = forcing->CDataPack::saveToByteArray();
    forcing->swapZones();
    EXPECT_EQ(forcing->getZoneId(0), 2);
    EXPECT_EQ(forcing->getFace(0), Face_Jmax);
    EXPECT_EQ(forcing->getZoneId(1), 1);
    // The swap must not leave a helper key behind: reading a third side returns the fallback -5.
    EXPECT_EQ(forcing->getParameterInt("Zone.2.Id", -5), -5);
    forcing->swapZones();
    EXPECT_EQ(forcing->CDataPack::saveToByteArray(), keys);

    // Flips: the normal direction turns the face, another direction mirrors the range.
    forcing->setLimit(0, IVector3D(5, 1, 1), IVector3D(20, 30, 1));
    // The arguments are a zone id and a direction, 0 for i and 2 for k. The patch lies on a K
    // face, so direction 2 turns kmin into kmax and leaves the range alone.
    forcing->applyConvertOnValues(1, 2);
    EXPECT_EQ(forcing->getFace(0), Face_Kmax);
    forcing->applyConvertOnValues(1, 0);
    // On 40 points, i becomes 41 - i, so 5 to 20 turns into 21 to 36.
    EXPECT_EQ(forcing->getIJKMin(0), IVector3D(21, 1, 1));
    EXPECT_EQ(forcing->getIJKMax(0), IVector3D(36, 30, 1));
    // Zone 7 is on neither side, so nothing moves.
    forcing->applyConvertOnValues(7, 0);
    EXPECT_EQ(forcing->getIJKMin(0), IVector3D(21, 1, 1));

    // Clamping brings the patches into the grids.
    forcing->setLimit(1, IVector3D(0, 12, 5), IVector3D(50, 10, 5));
    forcing->clampData();
    EXPECT_EQ(forcing->getIJKMin(1), IVector3D(1, 10, 5));
    EXPECT_EQ(forcing->getIJKMax(1), IVector3D(10, 10, 5));

    // A deleted zone leaves its side without a zone, the face kept.
    forcing->setZoneId(0, 1);
    // Removing the zone also updates the overlap that depends on it: the id becomes -1 and the
    // range shrinks to one point.
    m_pSimulation->removeItem(2, -1);
    EXPECT_EQ(forcing->getZoneId(1), -1);
    EXPECT_EQ(forcing->getFace(1), Face_Jmax);
    EXPECT_EQ(forcing->getIJKMax(1), IVector3D(1, 1, 1));
    EXPECT_EQ(section(forcing), "");

    // Its deletion takes it out of the remaining zone's dependants.
    m_pSimulation->removeItem(forcing->getId(), -1);
    EXPECT_TRUE(a->getDependedItemIdList().isEmpty());
}

TEST_F(CItemSections, ForceOverlapIdOffset)
{
    // Shifted ids: a side that lands on 999999 is stored, one that lands on -1 reads as none.
    CForcing forcing;
    // This overlap belongs to no simulation, so its ids are written straight into the keys and
    // need no zones to exist.
    forcing.setId(3);
    forcing.setParameter("Zone.0.Id", qint64(1), qint64(-1));
    forcing.setParameter("Zone.1.Id", qint64(2), qint64(-1));
    // The offset moves the overlap's own id along with both sides: 3 becomes 1000001, while 1 and
    // 2 become 999999 and 1000000. The value 999999 means not set for some doubles, but here it is
    // an ordinary id.
    forcing.applyIdOffset(999998);
    EXPECT_EQ(forcing.getZoneId(0), 999999);
    EXPECT_EQ(forcing.getZoneId(1), 1000000);
    EXPECT_EQ(forcing.getId(), 1000001);
    // Going down, 999999 lands on -1 and 1000000 on 0. Zero is still a valid id; only -1 means no
    // zone.
    forcing.applyIdOffset(-1000000);
    EXPECT_EQ(forcing.getZoneId(0), -1);
    EXPECT_EQ(forcing.getZoneId(1), 0);
    // A side that lands on -1 has no stored key left, so reading it returns the caller's fallback,
    // -7.
    EXPECT_EQ(forcing.getParameterInt("Zone.0.Id", -7), -7);
}
