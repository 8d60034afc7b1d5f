// Boundary-condition patches of zones, and what the selection commands do
// with them, with faces and with grid surfaces.

#include "modules/dravo/CDravoEditingFixture.h"

#include "framework/CPreferences.h"
#include "modules/dravo/selection/CDravoBCSelectable.h"
#include "modules/dravo/model/CForcing.h"
#include "core/CTransform.h"
#include "selection/CFaceSelectable.h"
#include "selection/CSurfaceSelectable.h"
#include "view/CSurfaceDrawable.h"

namespace
{
// Patches reach a test in two ways: patch() builds one directly beside a zone that holds no such
// condition, while CZone::createBC stores a condition and lets the zone make and update its patch.
// Directly built ones are gathered in m_Patches and taken out by TearDown; those of a zone are
// left to the zone.
class CDravoBCSelectableTest : public CDravoEditingFixture
{
protected:
    // A patch of a condition of a zone of the dimension (zone id 1).
    CDravoBCSelectable* patch(const IVector3D& dimension, Face_e face, DravoBCType_e type, qint64 bcId = 1)
    {
        // Zone 1 is added by the first call in a test and reused after that, so a different
        // dimension in a later call would have no effect.
        if (!m_pSimulation->getItem(1, -1))
            add(ItemTypeZone, 1, "wing", dimension);
        // The leading 16 is the type value under which the zone tests list patches, as 64 is for
        // faces and 1 for surfaces; the two ones after the simulation are the view and the zone.
        auto* selectable = new CDravoBCSelectable(16, m_nSimulationId, 1, 1, face, type, bcId, true);
        m_Patches.append(selectable);
        return selectable;
    }
    void TearDown() override
    {
        // This runs before the base teardown, while the fixture's simulation id is still in use. A
        // test must not remove a listed patch itself, or it would be removed twice.
        for (CDravoBCSelectable* selectable : m_Patches)
            SelectableManager()->removeSelectable(selectable, true);
        CDravoEditingFixture::TearDown();
    }
    // The face of the zone's face selectable in view 1.
    ISelectable* face(const CItem* zone, qint64 which)
    {
        // The cast is unchecked and relies on type 64 listing face selectables. Callers use the
        // result without a null test, so the zone needs its selectables in view 1 first.
        for (ISelectable* s : SelectableManager()->getItemSelectableList(1, m_nSimulationId, zone->getId(), 64))
            if (static_cast<CSurfaceSelectable*>(s)->getFace() == which)
                return s;
        return nullptr;
    }

    // Two linked zones on one grid block, each with a wall on Imin (condition 1), shown in view 1.
    void linkedWallZones(CZone*& first, CZone*& second)
    {
        // Both calls leave out the grid name and so get the same default, unlike the tests that
        // pass a name to keep blocks apart.
        first = addGridZone(IVector3D(3, 3, 3));
        second = addGridZone(IVector3D(3, 3, 3));
        for (CZone* zone : {first, second}) {
            zone->setIsLinked(true);
            zone->createSelectable(-1);
            // The link does not spread a new condition, so each zone is given its own; numbering
            // is per zone, which makes it condition 1 in both.
            zone->createBC(Face_Imin, DravoBCWall, true);
        }
    }

    // Holds what patch() made, in order of creation, plus duplicates a test appends by hand.
    QVector<CDravoBCSelectable*> m_Patches;
};
} // namespace

// A periodic or O-mesh patch has its partner at the other end of its direction: with 33 points in
// I, a patch at I = 1 is paired with 33 and one at 33 with 1. A wall has no counterpart, so its
// partner drawable stays on the patch's own plane, masked.
TEST_F(CDravoBCSelectableTest, PairedKindsShowTheirPartnerOnTheOppositeFace)
{
    struct SCase
    {
        Face_e face;
        DravoBCType_e type;
        Direction_e direction;
        qint64 own;
        qint64 partner;
        bool masked;
    };
    const SCase cases[] = {
        {Face_Imin, DravoBCPeriodic, Direction_I, 1, 33, false},
        {Face_Imax, DravoBCPeriodic, Direction_I, 33, 1, false},
        {Face_Kmax, DravoBCOmesh, Direction_K, 9, 1, false},
        {Face_Jmax, DravoBCWall, Direction_J, 17, 17, true},
    };
    for (const SCase& c : cases) {
        CDravoBCSelectable* bc = patch(IVector3D(33, 17, 9), c.face, c.type);
        SCOPED_TRACE(c.face);
        EXPECT_EQ(bc->getConstantValue(c.direction), c.own);
        EXPECT_EQ(bc->getPartnerDrawable()->getConstantDirection(), c.direction);
        EXPECT_EQ(bc->getPartnerDrawable()->getConstantValue()[c.direction], c.partner);
        EXPECT_EQ(bc->getPartnerDrawable()->getIsMasked(), c.masked);
        // Masking does not shorten the list: the wall's partner is still the second drawable.
        ASSERT_EQ(bc->getDrawableList(false).size(), 2);
        EXPECT_EQ(bc->getDrawableList(false).at(1), bc->getPartnerDrawable());
    }
    // Index 2 is the Kmax O-mesh case. A paired kind is named by its direction, Kdim, since it
    // concerns both ends.
    EXPECT_EQ(m_Patches.at(2)->getStatusbarString(), "Boundary Omesh [Kdim]");
}

TEST_F(CDravoBCSelectableTest, ChangingTheKindMovesAndMasksThePartner)
{
    CDravoBCSelectable* bc = patch(IVector3D(33, 17, 9), Face_Imin, DravoBCWall);
    EXPECT_EQ(bc->getDisplayType(), DisplayType_Shaded);
    // The change of kind must move the partner from I = 1 to 33 and unmask it in one call; the
    // unify type follows the kind.
    bc->setBCType(DravoBCPeriodic);
    EXPECT_EQ(bc->getPartnerDrawable()->getConstantValue().i, 33);
    EXPECT_FALSE(bc->getPartnerDrawable()->getIsMasked());
    EXPECT_EQ(bc->getUnifyType(), DravoBCPeriodic);
    // Back to an unpaired kind: the partner returns to the patch's own plane and is masked again.
    bc->setBCType(DravoBCFarfield);
    EXPECT_EQ(bc->getPartnerDrawable()->getConstantValue().i, 1);
    EXPECT_TRUE(bc->getPartnerDrawable()->getIsMasked());

    bc->setBCType(DravoBCPeriodic);
    bc->setConstantValue(Direction_I, 1);
    EXPECT_EQ(bc->getPartnerDrawable()->getConstantValue().i, 33);
    // I = 5 is neither end of the 33 points, so there is no opposite face at 33 to show; the
    // partner goes to 1.
    bc->setConstantValue(Direction_I, 5);
    EXPECT_EQ(bc->getPartnerDrawable()->getConstantValue().i, 1);
    // The partner takes over the patch's range, so both drawables cover the same part of their
    // planes.
    bc->setIJKMin(IVector3D(1, 2, 3));
    EXPECT_EQ(bc->getPartnerDrawable()->getIJKMin(), IVector3D(1, 2, 3));
    EXPECT_EQ(bc->getIJKMin(), IVector3D(1, 2, 3));

    // A new farfield keeps the default display.
    CFaceSelectable plain(64, m_nSimulationId, 1, 1, Face_Imin, false);
    EXPECT_EQ(patch(IVector3D(33, 17, 9), Face_Imin, DravoBCFarfield, 2)->getDisplayType(), plain.getDisplayType());
    // Without this check the comparison above would prove little: if plain faces were shaded too,
    // a farfield wrongly treated like a wall would pass.
    EXPECT_NE(plain.getDisplayType(), DisplayType_Shaded);
}

TEST_F(CDravoBCSelectableTest, PatchesOfEachKindStartAsTheirKindAndAreEditedApart)
{
    // Made in turn, each patch holds its kind's unify type over a face's parameters, and a
    // change of kind (the unify type with it) stays with the patch changed.
    const DravoBCType_e types[] = {DravoBCWall, DravoBCPeriodic, DravoBCWall, DravoBCFarfield, DravoBCPeriodic};
    QVector<CDravoBCSelectable*> made;
    // Kinds recur on purpose, wall at 0 and 2, periodic at 1 and 4, so that parameters shared
    // between patches of one kind would show up.
    for (int n = 0; n < 5; ++n)
        made.append(patch(IVector3D(33, 17, 9), Face_Imin, types[n], n + 1));
    CFaceSelectable plain(64, m_nSimulationId, 1, 1, Face_Imin, false);
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        // The expected bytes are a plain face's parameters with just the unify type set, so a
        // further parameter changed by some kind would break the match.
        CDataPack expected(plain);
        expected.setParameter("UnifyType", qint64(types[n]), -1LL);
        // The qualified call saves the parameter pack itself, whatever a derived class may do in a
        // function of the same name.
        EXPECT_EQ(made.at(n)->CDataPack::saveToByteArray(), expected.saveToByteArray());
    }
    // One periodic and one wall patch are edited. Their siblings made earlier (4 and 2) and
    // patches made afterwards (6 and 7) must still show the values of their kind.
    made.at(1)->setBCType(DravoBCOmesh);
    made.at(0)->setColumnCount(4);
    EXPECT_EQ(made.at(1)->getUnifyType(), DravoBCOmesh);
    EXPECT_EQ(made.at(4)->getUnifyType(), DravoBCPeriodic);
    EXPECT_EQ(patch(IVector3D(33, 17, 9), Face_Jmin, DravoBCPeriodic, 6)->getUnifyType(), DravoBCPeriodic);
    EXPECT_EQ(made.at(0)->getColumnCount(), 4);
    EXPECT_EQ(made.at(2)->getColumnCount(), 2);
    EXPECT_EQ(patch(IVector3D(33, 17, 9), Face_Jmin, DravoBCWall, 7)->getColumnCount(), 2);
}

TEST_F(CDravoBCSelectableTest, TextsNameKindFaceAndRanges)
{
    CDravoBCSelectable* bc = patch(IVector3D(10, 40, 30), Face_Imin, DravoBCWall);
    // The J and K parts are empty while no limits are set, and the blanks before them remain:
    // hence two spaces at the end.
    EXPECT_EQ(bc->getColumnText(1), "Wall @ Imin  ");
    bc->setIJKMax(IVector3D(1, 33, 20));
    bc->setIJKMin(IVector3D(1, 1, 5));
    EXPECT_EQ(bc->getColumnText(0), "wing");
    // Ranges are given for the two directions in the face, not for the constant I. J = 1,33 stops
    // short of the zone's 40 points and K = 5,20 lies within its 30.
    EXPECT_EQ(bc->getColumnText(1), "Wall @ Imin J = 1,33 K = 5,20");
    EXPECT_EQ(bc->getColumnText(2), " ");
    EXPECT_TRUE(bc->getStatusbarString().startsWith("Boundary Wall [Face Imin ["));
    EXPECT_EQ(bc->getItemOrder(), 1);
    EXPECT_EQ(patch(IVector3D(10, 40, 30), Face_Jmin, DravoBCFarfield, 2)->getItemOrder(), 1 + 10000);
    EXPECT_TRUE(patch(IVector3D(10, 40, 30), Face_Jmin, DravoBCNone, 3)->getStatusbarString().startsWith(
        "Boundary None [Face Jmin ["));
    // A value without a kind name yields an empty name, which leaves two blanks after "Boundary"
    // instead of failing.
    EXPECT_TRUE(patch(IVector3D(10, 40, 30), Face_Jmin, DravoBCType_e(9), 4)->getStatusbarString().startsWith(
        "Boundary  [Face Jmin ["));
    // A paired kind gives the direction, Idim, where a wall on the same face gives Imin.
    EXPECT_EQ(patch(IVector3D(10, 40, 30), Face_Imin, DravoBCPeriodic, 5)->getColumnText(1), "Periodic @ Idim  ");
}

// Two walls on the same Kmin face differ in nothing but the condition id, so the identification
// has to carry it. Bytes that are no identification are answered with no match.
TEST_F(CDravoBCSelectableTest, IdentificationTellsConditionsOnOneFaceApart)
{
    CDravoBCSelectable* first = patch(IVector3D(5, 5, 5), Face_Kmin, DravoBCWall, 1);
    CDravoBCSelectable* second = patch(IVector3D(5, 5, 5), Face_Kmin, DravoBCWall, 2);
    EXPECT_TRUE(first->isMatchIdentification(first->saveIdentification()));
    EXPECT_FALSE(first->isMatchIdentification(second->saveIdentification()));
    EXPECT_FALSE(first->isMatchIdentification(QByteArray("junk")));
    auto* copy = static_cast<CDravoBCSelectable*>(second->createDuplicate(1, 1));
    // The duplicate did not come from patch(), so it is listed here for TearDown to remove.
    m_Patches.append(copy);
    EXPECT_TRUE(second->isMatchIdentification(copy->saveIdentification()));
    EXPECT_EQ(copy->getBCId(), 2);
}

// Each change goes through the zone and is read back from the same patch pointer, which shows that
// the existing patch is updated and not replaced.
TEST_F(CDravoBCSelectableTest, ZoneKeepsOnePatchPerConditionInStep)
{
    auto* zone = addShown<CZone>(ItemTypeZone, 1, IVector3D(6, 5, 4));
    const qint64 id = zone->createBC(Face_Imin, DravoBCWall, true);
    zone->createBC(Face_Kmax, DravoBCFarfield, true);
    ASSERT_EQ(zone->getBCSelectable(1, id).size(), 1);
    EXPECT_EQ(SelectableManager()->getItemSelectableList(1, m_nSimulationId, 1, 16).size(), 2);
    auto* bc = static_cast<CDravoBCSelectable*>(zone->getBCSelectable(1, id).first());
    EXPECT_EQ(bc->getParentSelectable(), zone->getMainSelectable(1));
    zone->setBCLimits(id, IVector3D(1, 2, 2), IVector3D(1, 4, 3));
    EXPECT_EQ(bc->getIJKMin(), IVector3D(1, 2, 2));
    EXPECT_EQ(bc->getIJKMax(), IVector3D(1, 4, 3));
    zone->setBCFace(id, Face_Jmax);
    zone->setBCType(id, DravoBCPeriodic);
    EXPECT_EQ(bc->getFace(), Face_Jmax);
    EXPECT_EQ(bc->getPartnerDrawable()->getConstantDirection(), Direction_J);
    // Jmax lies at J = 5 in the 6 x 5 x 4 zone, so the periodic partner is at J = 1.
    EXPECT_EQ(bc->getPartnerDrawable()->getConstantValue().j, 1);
    zone->deleteBC(id);
    EXPECT_TRUE(zone->getBCSelectable(1, id).isEmpty());
    EXPECT_EQ(SelectableManager()->getItemSelectableList(1, m_nSimulationId, 1, 16).size(), 1);
    // A stored face outside the six gets no patch.
    const qint64 broken = zone->createBC(Face_Imin, DravoBCWall, false);
    // The parameter is written directly to store a face index that is no Face_e; createSelectable
    // then has to cope with what it finds stored.
    zone->setParameter(QStringLiteral("BC.%1.FaceIndex").arg(broken), qint64(7), qint64(999999));
    zone->createSelectable(1);
    EXPECT_TRUE(zone->getBCSelectable(1, broken).isEmpty());
    // The broken condition is a wall and the one left over is a farfield, so a wall listed here
    // could only come from the broken one.
    EXPECT_EQ(m_pSimulation->getWallSelectableIdList(1), QVector<qint64>());
}

TEST_F(CDravoBCSelectableTest, DeletingOnlyAConditionTakesItFromEveryLinkedZone)
{
    CZone* first = nullptr;
    CZone* second = nullptr;
    linkedWallZones(first, second);
    // A zone with the other zone's condition: nothing at all.
    select(first);
    second->getBCSelectable(1, 1).first()->setIsSelected(true);
    // A selection mixing a zone with a condition is ambiguous, so neither is deleted: both zones
    // and the second one's condition remain.
    m_pSimulation->deleteSelected(1);
    EXPECT_EQ(m_pSimulation->getItemCount(), 2);
    EXPECT_EQ(second->getBCCount(), 1);

    first->getMainSelectable(1)->setIsSelected(false);
    // With the zone deselected, only the second zone's condition is selected, yet the first loses
    // its own through the link.
    m_pSimulation->deleteSelected(1);
    EXPECT_EQ(first->getBCCount(), 0);
    EXPECT_EQ(second->getBCCount(), 0);
    // Removal from both zones is a single undo step, and the refused deletion before it added
    // none.
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);
    EXPECT_TRUE(first->getBCSelectable(-1, 1).isEmpty());
}

// Unlike deletion, duplication does not follow the link. The copy takes the next id, 2, in the
// zone of the selected patch and gets a patch in view 1 of its own.
TEST_F(CDravoBCSelectableTest, DuplicatingAConditionCopiesItInItsOwnZoneOnly)
{
    CZone* first = nullptr;
    CZone* second = nullptr;
    linkedWallZones(first, second);
    first->getBCSelectable(1, 1).first()->setIsSelected(true);
    m_pSimulation->duplicateSelected(1);
    EXPECT_EQ(first->getBCIdList(), (QVector<qint64>{1, 2}));
    EXPECT_EQ(second->getBCIdList(), QVector<qint64>{1});
    EXPECT_EQ(first->getBCSelectable(1, 2).size(), 1);
}

TEST_F(CDravoBCSelectableTest, GrowingAFaceSelectionFollowsVisibleTouchingFaces)
{
    // Three blocks in a row along x, each moved one block further: their Kmin faces touch in a chain.
    QVector<CZone*> zones;
    for (int n = 0; n < 3; ++n) {
        CZone* zone = addGridZone(IVector3D(3, 3, 3), QStringLiteral("row%1.x").arg(n));
        DMatrix4x4 matrix;
        matrix.setToIdentity();
        // The shifts are 0, 2 and 4, as three points span two cells; neighbouring Kmin faces then
        // share an edge.
        matrix.Translate(DVector3D(2.0 * n, 0, 0));
        CTransform shift;
        shift.setMatrix(matrix);
        zone->transformItem(shift, false);
        zone->createSelectable(-1);
        zones.append(zone);
    }
    face(zones.at(0), Face_Kmin)->setIsSelected(true);
    // The third face touches the first only by way of the second, so the growth has to go on from
    // the faces it has just added.
    m_pSimulation->selectAdjacent(1);
    const QVector<ISelectable*> chain{face(zones.at(0), Face_Kmin), face(zones.at(1), Face_Kmin),
                                      face(zones.at(2), Face_Kmin)};
    // The test asks for the chain by membership and leaves open whether other touching faces were
    // selected too.
    QVector<ISelectable*> selected = SelectableManager()->getSelectedSelectableList(1, m_nSimulationId, 64);
    for (ISelectable* s : chain)
        EXPECT_TRUE(selected.contains(s));

    // A hidden face stops the growth.
    SelectableManager()->deselectAll(1, m_nSimulationId);
    // Hiding the middle face keeps it out of the selection and also cuts the path to the third,
    // which is visible but out of reach.
    static_cast<CSelectable*>(face(zones.at(1), Face_Kmin))->setVisible(false, false);
    face(zones.at(0), Face_Kmin)->setIsSelected(true);
    m_pSimulation->selectAdjacent(1);
    selected = SelectableManager()->getSelectedSelectableList(1, m_nSimulationId, 64);
    EXPECT_TRUE(selected.contains(chain.at(0)));
    EXPECT_FALSE(selected.contains(chain.at(1)));
    EXPECT_FALSE(selected.contains(chain.at(2)));
}

TEST_F(CDravoBCSelectableTest, SurfacesAndConditionsFromZonesFacesAndPatches)
{
    CZone* zone = addGridZone(IVector3D(4, 3, 2));
    zone->createSelectable(-1);
    // The list is fetched anew at each call, so that it includes surfaces created in between.
    const auto surfaces = [&] { return SelectableManager()->getItemSelectableList(1, m_nSimulationId, 1, 1); };
    // A zone and its Kmin face (the default face) are one pair; with its Imin face two.
    select(zone);
    face(zone, Face_Kmin)->setIsSelected(true);
    // The selected zone stands for its Kmin face and the selected face names it again; the two are
    // merged, giving one surface instead of two.
    m_pSimulation->createSurface(1);
    ASSERT_EQ(surfaces().size(), 1);
    auto* surface = static_cast<CSurfaceSelectable*>(surfaces().first());
    EXPECT_EQ(surface->getFace(), Face_Kmin);
    EXPECT_EQ(surface->getDisplayType(), DisplayType_Wireframe);
    EXPECT_EQ(surface->getParentSelectable(), zone->getMainSelectable(1));
    EXPECT_TRUE(surface->getIsSelected());

    SelectableManager()->deselectAll(1, m_nSimulationId);
    select(zone);
    face(zone, Face_Imin)->setIsSelected(true);
    m_pSimulation->createBC(1, DravoBCSymmetry);
    EXPECT_EQ(zone->getBCIdList(), (QVector<qint64>{1, 2}));
    // Condition 1 comes from the zone itself, by its default face, and condition 2 from the
    // selected Imin face.
    EXPECT_EQ(zone->getBCFace(1), Face_Kmin);
    EXPECT_EQ(zone->getBCFace(2), Face_Imin);
    // Two conditions: no editor, the selection stays.
    EXPECT_EQ(SelectableManager()->getSelectedSelectableList(1, m_nSimulationId, -1).size(), 2);

    // One patch: a surface over its range, opened and selected alone.
    SelectableManager()->deselectAll(1, m_nSimulationId);
    zone->setBCLimits(2, IVector3D(1, 2, 1), IVector3D(1, 3, 2));
    zone->getBCSelectable(1, 2).first()->setIsSelected(true);
    m_pSimulation->createSurface(1);
    ASSERT_EQ(surfaces().size(), 2);
    auto* over = static_cast<CSurfaceSelectable*>(surfaces().last());
    EXPECT_EQ(over->getFace(), Face_Imin);
    EXPECT_EQ(over->getIJKMin(), IVector3D(1, 2, 1));
    EXPECT_EQ(over->getIJKMax(), IVector3D(1, 3, 2));
    EXPECT_EQ(SelectableManager()->getSelectedSelectableList(1, m_nSimulationId, -1), QVector<ISelectable*>{over});
}

TEST_F(CDravoBCSelectableTest, ForceOverlapSidesFromFacesAndSurfaces)
{
    CZone* keep = addGridZone(IVector3D(5, 4, 1));
    CZone* cut = addGridZone(IVector3D(5, 4, 3), "cut.x");
    keep->createSelectable(-1);
    cut->createSelectable(-1);
    // A surface in the middle of a zone is refused.
    auto* middle = new CSurfaceSelectable(1, m_nSimulationId, 1, cut->getId(), Direction_K, 2, IVector3D(1, 1, 2),
                                          IVector3D(5, 4, 2), true);
    middle->setIsSelected(true);
    face(keep, Face_Jmax)->setIsSelected(true);
    // K = 2 lies between the ends 1 and 3 and so matches neither Kmin nor Kmax. The query and the
    // command must agree: no forcing is enabled, and creating one gives -1.
    EXPECT_FALSE(m_pSimulation->enableForcing(1));
    EXPECT_EQ(m_pSimulation->createForcing(1), -1);
    // Once the refused surface is gone, the Jmax face is still selected and serves as the first
    // side below.
    SelectableManager()->removeSelectable(middle, true);

    // A surface of a zone one point thick is its min face.
    auto* flat = new CSurfaceSelectable(1, m_nSimulationId, 1, keep->getId(), Direction_K, 1, IVector3D(2, 2, 1),
                                        IVector3D(4, 3, 1), true);
    flat->setIsSelected(true);
    auto* forcing = dynamic_cast<CForcing*>(m_pSimulation->getItem(m_pSimulation->createForcing(1), -1));
    ASSERT_TRUE(forcing);
    EXPECT_EQ(forcing->getFace(0), Face_Jmax);
    // A side taken from a face spans that whole face, up to J = 4 here, while the side from the
    // surface keeps the surface's smaller range.
    EXPECT_EQ(forcing->getIJKMax(0), IVector3D(5, 4, 1));
    EXPECT_EQ(forcing->getFace(1), Face_Kmin);
    EXPECT_EQ(forcing->getIJKMin(1), IVector3D(2, 2, 1));
    EXPECT_EQ(forcing->getIJKMax(1), IVector3D(4, 3, 1));
    // Surfaces made with new in a test are not in m_Patches, so the test removes them itself.
    SelectableManager()->removeSelectable(flat, true);
}

TEST_F(CDravoBCSelectableTest, ZoneDisplayBytesFollowAResizedGridAndDropUnnamedPatches)
{
    auto* zone = addShown<CZone>(ItemTypeZone, 1, IVector3D(10, 20, 30));
    zone->createBC(Face_Imin, DravoBCWall, true);
    zone->createEnvelope(IVector3D(1, 1, 1), IVector3D(10, 20, 30), true);
    // K = 28 is chosen to lie beyond the 25 points the grid has after the resize.
    new CSurfaceSelectable(1, m_nSimulationId, 1, 1, Direction_K, 28, IVector3D(1, 1, 28), IVector3D(10, 20, 28),
                           true);
    static_cast<CSelectable*>(face(zone, Face_Jmax))->setShadeColor(Qt::red, false);
    const QByteArray bytes = zone->saveDispToByteArray(1);
    // Display bytes belong to one view; -1 names none, so saving gives nothing and loading is
    // refused.
    EXPECT_TRUE(zone->saveDispToByteArray(-1).isEmpty());
    EXPECT_FALSE(zone->loadDispFromByteArray(bytes, -1, 1.7));

    // Blue replaces the saved red, so that red after loading can only have come from the bytes.
    static_cast<CSelectable*>(face(zone, Face_Jmax))->setShadeColor(Qt::blue, false);
    zone->setGridDimension(IVector3D(12, 20, 25));
    // A condition the bytes do not name leaves the view; the named one loads.
    zone->createBC(Face_Kmin, DravoBCWall, true);
    ASSERT_TRUE(zone->loadDispFromByteArray(bytes, 1, 1.7));
    EXPECT_EQ(static_cast<CSelectable*>(face(zone, Face_Jmax))->getShadeColor(), QColor(Qt::red));
    EXPECT_EQ(zone->getBCSelectable(1, 1).size(), 1);
    EXPECT_TRUE(zone->getBCSelectable(1, 2).isEmpty());
    const QVector<ISelectable*> surfaces = SelectableManager()->getItemSelectableList(1, m_nSimulationId, 1, 1);
    ASSERT_EQ(surfaces.size(), 1);
    auto* surface = static_cast<CSurfaceSelectable*>(surfaces.first());
    EXPECT_EQ(surface->getConstantValue(Direction_K), 25);
    EXPECT_EQ(surface->getIJKMax(), IVector3D(12, 20, 25));

    // Damaged bytes change nothing.
    static_cast<CSelectable*>(face(zone, Face_Jmax))->setShadeColor(Qt::blue, false);
    // With the last three bytes cut off, the load must fail before it applies anything: the face
    // stays blue although the bytes hold red.
    EXPECT_FALSE(zone->loadDispFromByteArray(bytes.left(bytes.size() - 3), 1, 1.7));
    EXPECT_EQ(static_cast<CSelectable*>(face(zone, Face_Jmax))->getShadeColor(), QColor(Qt::blue));
}
