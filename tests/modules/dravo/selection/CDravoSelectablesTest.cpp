// The envelope and force-overlap selectables of a Dravo simulation: their
// drawables, texts and item orders.

#include "modules/dravo/CDravoEditingFixture.h"

#include "modules/dravo/selection/CDravoEnvelopeSelectable.h"
#include "modules/dravo/selection/CDravoForcingSelectable.h"
#include "modules/dravo/model/CForcing.h"
#include "view/CSurfaceDrawable.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"

#include <QSignalSpy>

namespace
{
// Only the two force overlap item tests use the helper here. The other tests build a selectable
// straight from its constructor or go through an item they add themselves, so they can set limits
// and faces that no item has to agree with.
class CDravoSelectablesTest : public CDravoEditingFixture
{
protected:
    // A force overlap between an Imin face of an 8-node zone and a Kmax face of a 6-node one, with its selectable.
    CDravoForcingSelectable* addOverlapOfTwoZones(CForcing** made = nullptr)
    {
        // Zone ids start at 1 here while the overlap's sides are numbered 0 and 1, so side 0 names
        // zone 1 and side 1 names zone 2. The zones differ in size so that a mix-up of the sides
        // shows in the limits.
        add(ItemTypeZone, 1, "keep", IVector3D(8, 8, 8));
        add(ItemTypeZone, 2, "cut", IVector3D(6, 6, 6));
        auto* forcing = add<CForcing>(ItemTypeForcing, 3, "O");
        // The arguments are the side, the zone id, the face and the two corners. Each pair of
        // corners is flat in the direction of its face: i is 1 in both for Imin, k is 6 in both
        // for Kmax of the 6-node zone.
        forcing->setZoneId(0, 1, Face_Imin, IVector3D(1, 1, 1), IVector3D(1, 8, 8));
        forcing->setZoneId(1, 2, Face_Kmax, IVector3D(1, 1, 6), IVector3D(6, 6, 6));
        // The view -1 asks for selectables in every view that shows the simulation. The one of
        // view 1 is handed back.
        forcing->createSelectable(-1);
        if (made)
            *made = forcing;
        // The cast gives null when there is no main selectable or it has another class, so callers
        // assert the result before using it.
        return dynamic_cast<CDravoForcingSelectable*>(forcing->getMainSelectable(1));
    }
};
} // namespace

TEST_F(CDravoSelectablesTest, EnvelopeBoxTextsOrderAndFaces)
{
    add(ItemTypeZone, 7, "wing", IVector3D(40, 20, 5));
    CDravoEnvelopeSelectable box(8, m_nSimulationId, 1, 7, IVector3D(1, 1, 1), IVector3D(40, 20, 5), 2, false);
    EXPECT_TRUE(box.getStatusbarString().startsWith("Envelope (1 , 1 , 1) - (40 , 20 , 5) ["));
    EXPECT_TRUE(box.getStatusbarString().endsWith("]"));
    EXPECT_EQ(box.getColumnText(0), "wing");
    EXPECT_EQ(box.getColumnText(1), "(1,1,1)-(40,20,5)");
    EXPECT_EQ(box.getColumnText(2), " ");
    // The order is the item id plus a fixed 20000, here 20007. It follows the zone and not the
    // envelope: the second envelope of zone 1 further down gets 20001.
    EXPECT_EQ(box.getItemOrder(), 7 + 20000);
    EXPECT_EQ(box.getUnifyType(), 0);
    EXPECT_EQ(box.getColumnCount(), 2);
    // One drawable per face. The size is asserted because the index 4 used next would be out of
    // range in a shorter list.
    ASSERT_EQ(box.getDrawableList(false).size(), 6);
    // Drawn in the order Imin, Jmin, Kmin, Imax, Jmax, Kmax.
    const auto* jmax = dynamic_cast<CSurfaceDrawable*>(box.getDrawableList(false).at(4));
    // Counting from 0 in the drawing order, index 4 is Jmax. Both ways of reaching a face must
    // lead to the same object.
    EXPECT_EQ(jmax, box.getFaceDrawable(Face_Jmax));
    EXPECT_EQ(jmax->getConstantDirection(), Direction_J);
    // The constant value is the whole maximum corner. For a face of constant J it is the j
    // component, 20, that places the plane.
    EXPECT_EQ(jmax->getConstantValue(), IVector3D(40, 20, 5));
}

TEST_F(CDravoSelectablesTest, EnvelopeCornerMovesOnlyWhenItChanges)
{
    add(ItemTypeZone, 1, "z", IVector3D(9, 9, 9));
    // The box is made with new and handed to the removal at the end with the flag true.
    // Selectables that are locals or held by a unique_ptr are removed with false, as their own
    // scope destroys them.
    auto* box = new CDravoEnvelopeSelectable(8, m_nSimulationId, 1, 1, IVector3D(1, 1, 1), IVector3D(9, 9, 9), 1, true);
    // The spy is made after the box, so signals from the construction are not counted.
    QSignalSpy updates(SelectableManager(), SIGNAL(SignalUpdateSelectable(ISelectable*)));
    box->setIJKMin(IVector3D(1, 1, 1));
    EXPECT_EQ(updates.count(), 0);
    // This form changes one component, so (1,1,1) becomes (1,1,3). The spy's count is cumulative:
    // 1 means this call signalled once and the one before it not at all.
    box->setIJKMin(Direction_K, 3);
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(box->getIJKMin(), IVector3D(1, 1, 3));
    EXPECT_EQ(box->getFaceDrawable(Face_Kmin)->getConstantValue().k, 3);
    // The other five faces start at the minimum corner too, so a move of Kmin has to reach them
    // all. Kmin itself is checked above through its constant value.
    for (Face_e face : {Face_Imin, Face_Imax, Face_Jmin, Face_Jmax, Face_Kmax})
        EXPECT_EQ(box->getFaceDrawable(face)->getIJKMin(), IVector3D(1, 1, 3)) << face;
    SelectableManager()->removeSelectable(box, true);
}

TEST_F(CDravoSelectablesTest, EnvelopeWithoutZoneHasAnEmptyBox)
{
    // No zone 42 is added, so there is no size to take the box from. The maximum then lies below
    // the minimum in each direction, which gives max - min + 1 = 0 nodes, and the envelope id is
    // -1.
    CDravoEnvelopeSelectable box(8, m_nSimulationId, 1, 42, false);
    EXPECT_EQ(box.getIJKMin(), IVector3D(1, 1, 1));
    EXPECT_EQ(box.getIJKMax(), IVector3D(0, 0, 0));
    EXPECT_EQ(box.getEnvelopeId(), -1);
}

TEST_F(CDravoSelectablesTest, ZoneKeepsItsEnvelopeBoxesInStep)
{
    auto* zone = addShown<CZone>(ItemTypeZone, 1, IVector3D(6, 5, 4));
    // The returned envelope id is the handle for the later calls that look up, resize and delete
    // the boxes.
    const qint64 first = zone->createEnvelope(IVector3D(1, 1, 1), IVector3D(6, 5, 4), true);
    const qint64 second = zone->createEnvelope(IVector3D(2, 2, 2), IVector3D(3, 3, 3), true);
    // Exactly one box must exist before first() is called on the list. The list is asked for by
    // view and envelope id.
    ASSERT_EQ(zone->getEnvelopeSelectable(1, second).size(), 1);
    auto* box = static_cast<CDravoEnvelopeSelectable*>(zone->getEnvelopeSelectable(1, second).first());
    EXPECT_EQ(box->getItemOrder(), 1 + 20000);
    EXPECT_EQ(box->getParentSelectable(), zone->getMainSelectable(1));
    // The limits are changed on the zone, while the checks read the box fetched earlier. The
    // existing selectable must therefore be updated in place and not replaced.
    zone->setEnvelopeLimits(second, IVector3D(1, 2, 1), IVector3D(4, 5, 2));
    EXPECT_EQ(box->getIJKMin(), IVector3D(1, 2, 1));
    EXPECT_EQ(box->getIJKMax(), IVector3D(4, 5, 2));
    zone->deleteEnvelope(first);
    EXPECT_TRUE(zone->getEnvelopeSelectable(1, first).isEmpty());
    // The mask 8 picks out the envelope boxes of zone 1 in view 1. Of the two made, the second
    // alone is left after the deletion.
    EXPECT_EQ(SelectableManager()->getItemSelectableList(1, m_nSimulationId, 1, 8).size(), 1);
}

TEST_F(CDravoSelectablesTest, ForcingBoxesShowTheOverlapLayers)
{
    add(ItemTypeZone, 1, "keep", IVector3D(40, 10, 10));
    add(ItemTypeZone, 2, "cut", IVector3D(40, 10, 10));
    struct SCase
    {
        Face_e face;
        qint64 logi;
        qint64 low;
        qint64 high;
    };
    // The box starts at the face and grows inwards by the number of layers, held within the zone's
    // 40 nodes. Three layers from Imin give 1 to 1 + 3 = 4, and from Imax 40 - 3 = 37 to 40. Fifty
    // layers stop at the far end of the zone, and none leaves the flat face, 1 to 1.
    for (const SCase& c : {SCase{Face_Imin, 3, 1, 4}, SCase{Face_Imax, 3, 37, 40}, SCase{Face_Imax, 50, 1, 40},
                           SCase{Face_Imin, 50, 1, 40}, SCase{Face_Imin, 0, 1, 1}}) {
        // Side 0 is given the full i range 1 to 40 whatever its face, so the shown i range has to
        // come from the face and the layers and not from these limits.
        CDravoForcingSelectable overlap(1024, m_nSimulationId, 1, 9, 1, c.face, IVector3D(1, 2, 3),
                                        IVector3D(40, 8, 9), 2, Face_Kmin, IVector3D(1, 1, 1),
                                        IVector3D(40, 10, 10), c.logi, false);
        IVector3D minimum;
        IVector3D maximum;
        overlap.getShownBox(0, minimum, maximum);
        // Only the direction across the face is changed. The j range 2 to 8 and the k range 3 to 9
        // are shown as given.
        EXPECT_EQ(minimum, IVector3D(c.low, 2, 3)) << c.face << " " << c.logi;
        EXPECT_EQ(maximum, IVector3D(c.high, 8, 9)) << c.face << " " << c.logi;
        // The stored limits stay as given.
        EXPECT_EQ(overlap.getIJKMin(0), IVector3D(1, 2, 3));
        // The face drawables follow the shown box and not the stored limits: with Face_Imin and
        // three layers the Imax side of the box stands at i = 4.
        const CSurfaceDrawable* face = overlap.getFaceDrawable(0, Face_Imax);
        EXPECT_EQ(face->getConstantValue().i, c.high);
        EXPECT_EQ(face->getIJKMin(), minimum);
    }
}

TEST_F(CDravoSelectablesTest, ForcingZonesChangeSwapAndColourApart)
{
    add(ItemTypeZone, 1, "keep", IVector3D(4, 4, 4));
    add(ItemTypeZone, 2, "cut", IVector3D(5, 6, 7));
    add(ItemTypeZone, 3, "other", IVector3D(2, 3, 4));
    // The short form names just the two zones. The limits are then taken from the zones, so side 1
    // spans all of zone 2, up to (5,6,7).
    CDravoForcingSelectable overlap(1024, m_nSimulationId, 1, 9, 1, 2, false);
    EXPECT_EQ(overlap.getIJKMax(1), IVector3D(5, 6, 7));
    EXPECT_EQ(overlap.getStatusbarString(), "Force Overlap Between [keep] and [cut]");
    // The face is set to something other than Kmin first, so that keeping it and resetting it can
    // be told apart. Zone 1 is already on side 0, so naming it on side 1 is refused and both the
    // zone and the face stay.
    overlap.setFace(1, Face_Imax);
    overlap.setZoneId(1, 1);
    EXPECT_EQ(overlap.getZoneId(1), 2);
    EXPECT_EQ(overlap.getFace(1), Face_Imax);
    // An accepted change of zone starts the side afresh: the face goes back to Kmin and the limits
    // become those of zone 3.
    overlap.setZoneId(1, 3);
    EXPECT_EQ(overlap.getFace(1), Face_Kmin);
    EXPECT_EQ(overlap.getIJKMax(1), IVector3D(2, 3, 4));

    // The pointer is kept to show that the swap passes the drawables themselves to the other side.
    // The order of the drawable list stays, so its first entry is still this object though it now
    // belongs to side 1.
    CSurfaceDrawable* zone0Face = overlap.getFaceDrawable(0, Face_Imin);
    overlap.swapZones();
    EXPECT_EQ(overlap.getZoneId(0), 3);
    EXPECT_EQ(overlap.getFaceDrawable(1, Face_Imin), zone0Face);
    EXPECT_EQ(overlap.getDrawableList(false).first(), zone0Face);

    overlap.setForcingColor(1, Qt::red);
    for (Face_e face : {Face_Imin, Face_Kmax}) {
        EXPECT_EQ(overlap.getFaceDrawable(1, face)->getShadeColor(), QColor(Qt::red));
        EXPECT_EQ(overlap.getFaceDrawable(1, face)->getWireframeColor(), QColor(Qt::red));
        EXPECT_NE(overlap.getFaceDrawable(0, face)->getShadeColor(), QColor(Qt::red));
    }
    // After the swap zone 1 is on side 1, so it is the second name that turns into a dash when the
    // zone is removed.
    m_pSimulation->removeItem(1, -1);
    EXPECT_EQ(overlap.getStatusbarString(), "Force Overlap Between [other] and [-]");
    EXPECT_EQ(overlap.getColumnText(2), " ");
    // Both zones gone: each side names none, though the other side already does.
    overlap.setZoneId(1, -1);
    overlap.setZoneId(0, -1);
    // The rule that the two sides may not name the same zone does not hold for -1, which stands
    // for no zone.
    EXPECT_EQ(overlap.getZoneId(0), -1);
    EXPECT_EQ(overlap.getZoneId(1), -1);
}

TEST_F(CDravoSelectablesTest, ForceOverlapItemKeepsItsSelectableInStep)
{
    CForcing* forcing = nullptr;
    auto* overlap = addOverlapOfTwoZones(&forcing);
    ASSERT_TRUE(overlap);
    EXPECT_EQ(overlap->getMask(), 1024);
    EXPECT_EQ(overlap->getFace(1), Face_Kmax);
    forcing->setLogi(2);
    EXPECT_EQ(overlap->getLogi(), 2);
    // The swap carries zone, face and limits together: side 0 becomes the Kmax face of zone 2, and
    // side 1 gets the flat Imin limits of zone 1.
    forcing->swapZones();
    EXPECT_EQ(overlap->getZoneId(0), 2);
    EXPECT_EQ(overlap->getFace(0), Face_Kmax);
    EXPECT_EQ(overlap->getIJKMin(1), IVector3D(1, 1, 1));
    EXPECT_EQ(overlap->getIJKMax(1), IVector3D(1, 8, 8));

    // Display bytes go out and come back per selectable; another count is refused.
    overlap->setForcingColor(0, Qt::green);
    // The bytes are taken while side 0 is green. Blue is set before loading so that the green
    // found afterwards can only come from the bytes.
    const QByteArray bytes = forcing->saveDispToByteArray(1);
    overlap->setForcingColor(0, Qt::blue);
    EXPECT_TRUE(forcing->loadDispFromByteArray(bytes, 1, 1.7));
    EXPECT_EQ(overlap->getFaceDrawable(0, Face_Jmin)->getShadeColor(), QColor(Qt::green));
    // The count 2 is written by hand with two empty entries. The item has one selectable in view
    // 1, so the load must return false.
    CByteWriter two;
    two << qint64(2) << QByteArray() << QByteArray();
    EXPECT_FALSE(forcing->loadDispFromByteArray(two.bytes(), 1, 1.7));
}

TEST_F(CDravoSelectablesTest, ForceOverlapBoxesWriteTheirDisplayBytesAgainAfterAnEditPutBackAndAfterALoad)
{
    CForcing* forcing = nullptr;
    auto* overlap = addOverlapOfTwoZones(&forcing);
    ASSERT_TRUE(overlap);
    // Two sides of six faces give the 12 drawables. The list is taken once and read again after
    // the load, so the test relies on the load changing these objects and not making new ones.
    const auto boxes = overlap->getDrawableList(false);
    ASSERT_EQ(boxes.size(), 12);
    // The bytes of each box are compared as well as the item's, so a difference can be traced to
    // one box.
    const auto eachBytes = [&boxes] {
        QVector<QByteArray> bytes;
        for (const CDrawable* box : boxes)
            bytes << box->saveDispToByteArray();
        return bytes;
    };
    const QByteArray original = forcing->saveDispToByteArray(1);
    const QVector<QByteArray> originalEach = eachBytes();
    const CSurfaceDrawable* shown = overlap->getFaceDrawable(0, Face_Jmin);
    const DisplayType_e type = shown->getDisplayType();
    // The other type is chosen from the current one, so that the edit is a real change whatever
    // the default is.
    const DisplayType_e other = type == DisplayType_Wireframe ? DisplayType_Shaded : DisplayType_Wireframe;

    // An edit shows in the bytes; putting it back writes them as before.
    overlap->setForcingDisplay(0, other);
    // The new visibility is the opposite of what the box reports at that moment. The same
    // statement run again further down therefore puts the first state back.
    overlap->setForcingVisible(1, !overlap->getFaceDrawable(1, Face_Imin)->getVisible());
    EXPECT_NE(forcing->saveDispToByteArray(1), original);
    overlap->setForcingDisplay(0, type);
    overlap->setForcingVisible(1, !overlap->getFaceDrawable(1, Face_Imin)->getVisible());
    EXPECT_EQ(forcing->saveDispToByteArray(1), original);
    EXPECT_EQ(eachBytes(), originalEach);

    // Edited again, the bytes loaded bring every box back; the boxes then take what they allow.
    overlap->setForcingDisplay(1, other);
    // Side 0 gets a colour and side 1 a display type, so the load has to restore different
    // properties on the two sides.
    overlap->setForcingColor(0, Qt::red);
    ASSERT_TRUE(forcing->loadDispFromByteArray(original, 1, 1.7));
    EXPECT_EQ(eachBytes(), originalEach);
    EXPECT_EQ(forcing->saveDispToByteArray(1), original);
    // QVector compares in order, so both the set of types and their sequence are fixed here.
    const QVector<DisplayType_e> allowed = {DisplayType_Outline,         DisplayType_Shaded, DisplayType_Wireframe,
                                            DisplayType_ShadedWireframe, DisplayType_Node,   DisplayType_Contour,
                                            DisplayType_Vector};
    for (Face_e face : {Face_Imin, Face_Imax, Face_Jmin, Face_Jmax, Face_Kmin, Face_Kmax})
        for (long long zone : {0, 1})
            EXPECT_EQ(overlap->getFaceDrawable(zone, face)->getDisplayTypeList(), allowed) << zone << " " << face;
    // A display type set after the load must still take effect, and on side 1 alone.
    overlap->setForcingDisplay(1, other);
    EXPECT_EQ(overlap->getFaceDrawable(1, Face_Kmax)->getDisplayType(), other);
    EXPECT_EQ(overlap->getFaceDrawable(0, Face_Kmax)->getDisplayType(), type);
    EXPECT_EQ(overlap->getFaceDrawable(1, Face_Kmax)->getDrawWireframe(), other == DisplayType_Wireframe);
    EXPECT_NE(forcing->saveDispToByteArray(1), original);
}

TEST_F(CDravoSelectablesTest, PhantomDisplayBytesGoToItsSelectablesOfTheView)
{
    CDravoItem* phantom = addShown(ItemTypePhantom, 4);
    auto* main = dynamic_cast<CSelectable*>(phantom->getMainSelectable(1));
    ASSERT_TRUE(main);
    EXPECT_EQ(main->getMask(), 32);
    // Display bytes belong to a single view. Asked for with -1, the phantom gives an empty array.
    EXPECT_TRUE(phantom->saveDispToByteArray(-1).isEmpty());
    const QByteArray bytes = phantom->saveDispToByteArray(1);
    // The bytes begin with the number of selectables in the view, which the load compares with
    // what the view has. A count of 0 is refused below for that reason.
    CByteReader reader(bytes);
    qint64 count = -1;
    ASSERT_TRUE(reader.read(count));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(phantom->loadDispFromByteArray(bytes, 1, 1.7));
    CByteWriter none;
    none << qint64(0);
    EXPECT_FALSE(phantom->loadDispFromByteArray(none.bytes(), 1, 1.7));
    EXPECT_FALSE(phantom->loadDispFromByteArray(bytes.left(10), 1, 1.7));
}
