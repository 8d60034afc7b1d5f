/*
 * Keeps the two patches an overlap joins as item parameters and turns them into solver commands.
 * The setters compare with the stored value, write the parameters and then push both sides into
 * the selectables, so the parameters are the source and the selectables are copies. A change of
 * zone goes through storeZoneId, which also keeps the zones' lists of depended items in step.
 * Export reads the parameters again, checks those that index lists, and describes each side on its
 * own before pairing the pieces of the two.
 */
#include "modules/dravo/model/CForcing.h"

#include "core/DataPackKey.h"
#include "data/grid/GridGeometry.h"
#include "framework/CDebugger.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/NameLists.h"
#include "modules/dravo/selection/CDravoForcingSelectable.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/solver/DravoTables.h"
#include "modules/dravo/model/DravoZonePieces.h"
#include "selection/CSelectable.h"

#include <QTextStream>

#include <cmath>

namespace
{
const IVector3D g_One(1, 1, 1);
// Marks an Lmax that is not set; export leaves the lmax text out for exactly this value.
const double g_dUnset = 999999;

QString sideKey(qint64 side, const char* name)
{
    return DataPackKey::nested(QLatin1String("Zone"), side, QLatin1String(name));
}

// Guards every use of a stored face as an index, since setFace and the other setters store the
// number as given.
bool isFace(qint64 face)
{
    return face >= 0 && face < getFaceNameList().size();
}

// What one side writes: its item, its face keyword and the pieces its patch touches with their range texts.
struct SSide
{
    // Not owned; it points to an item of the simulation and is used only while the export runs.
    const CDravoItem* zone = nullptr;
    QString faceName;
    // For a left-handed zone these hold the mirrored i range, not the stored one.
    QVector<SPatchPiece> pieces;
    // Runs parallel to pieces: ranges.at(n) belongs to pieces.at(n), and is empty when the patch
    // covers the piece's whole face.
    QStringList ranges;
};

// The side's face keyword and touched pieces with the range text of each (the face is checked by the caller).
SSide describeSide(const CForcing& forcing, qint64 side, const CDravoItem* zone)
{
    SSide result;
    result.zone = zone;
    const qint64 face = forcing.getFace(side);
    const bool rightHanded = zone->getParameterBool("Grid.IsRHS", true);
    // A left-handed zone's I faces carry each other's names.
    const qint64 named = !rightHanded && face < 2 ? 1 - face : face;
    result.faceName = getFaceNameList().at(int(named)).toLower();
    result.pieces = getPatchPieceList(*zone, face, forcing.getIJKMin(side), forcing.getIJKMax(side));
    // Faces are numbered in pairs per direction, so halving gives the normal: 0 and 1 give i, 2
    // and 3 give j, 4 and 5 give k.
    const int normal = int(face / 2);
    static const char letters[] = "ijk";
    for (SPatchPiece& patch : result.pieces)
    {
        if (!rightHanded)
        {
            // Saved first because the next line overwrites it and the new last value still needs
            // it.
            const qint64 first = patch.first.i;
            patch.first.i = patch.size.i - patch.last.i + 1;
            patch.last.i = patch.size.i - first + 1;
        }
        QStringList parts;
        for (int x : {(normal + 1) % 3, (normal + 2) % 3})
            if (component(patch.first, x) != 1 || component(patch.last, x) != component(patch.size, x))
                parts << QStringLiteral("%1 = %2,%3")
                             .arg(QLatin1Char(letters[x]))
                             .arg(component(patch.first, x))
                             .arg(component(patch.last, x));
        // Appended even when empty, or the texts would no longer line up with the pieces.
        result.ranges << parts.join(QStringLiteral(", "));
    }
    return result;
}
}

CForcing::CForcing()
{
    setItemType(ItemTypeForcing);
    setMask(1024);
}

CForcing::~CForcing()
{
    // Without a simulation there are no zones to look up, so there is nothing to undo. A side
    // whose zone is not found is passed over.
    const ISimulation* simulation = getSimulation();
    if (!simulation)
        return;
    for (qint64 side = 0; side < 2; ++side)
        if (CItem* zone = simulation->getItem(getZoneId(side), -1))
            zone->removeDependedItemId(getId());
}

qint64 CForcing::getZoneId(qint64 side) const
{
    // The fallback given here must stay the same as the default handed to setParameter in the
    // setters; the same holds for the face and the limits below.
    return getParameterInt(sideKey(side, "Id"), -1);
}

qint64 CForcing::getFace(qint64 side) const
{
    return getParameterInt(sideKey(side, "Face"), Face_Kmin);
}

IVector3D CForcing::getIJKMin(qint64 side) const
{
    return getParameterIVector3D(sideKey(side, "IJKMin"), g_One);
}

IVector3D CForcing::getIJKMax(qint64 side) const
{
    return getParameterIVector3D(sideKey(side, "IJKMax"), g_One);
}

// Also null when the id belongs to an item that is not a CZone. Export casts to CDravoItem instead
// and so accepts more kinds of item than this does.
CZone* CForcing::getZone(qint64 side) const
{
    const ISimulation* simulation = getSimulation();
    return simulation ? dynamic_cast<CZone*>(simulation->getItem(getZoneId(side), -1)) : nullptr;
}

// When the side already has this zone, the given face and limits are dropped too; setFace and
// setLimit are the way to change those. The selectables are refreshed after the whole side is
// stored, so they do not see a new zone with old limits.
void CForcing::setZoneId(qint64 side, qint64 zoneId, qint64 face, const IVector3D& minimum, const IVector3D& maximum)
{
    if (!storeZoneId(side, zoneId, face, minimum, maximum))
        return;
    updateSelectableSides();
    updateSelectableInItemPanel(-1);
}

bool CForcing::storeZoneId(qint64 side, qint64 zoneId, qint64 face, const IVector3D& minimum, const IVector3D& maximum)
{
    const qint64 old = getZoneId(side);
    // With two sides, adding 1 modulo 2 gives the opposite one: 0 gives 1 and 1 gives 0.
    const qint64 other = getZoneId((side + 1) % 2);
    if (zoneId == old)
        return false;
    const ISimulation* simulation = getSimulation();
    if (!simulation)
        return false;
    CItem* newZone = simulation->getItem(zoneId, -1);
    CItem* oldZone = simulation->getItem(old, -1);
    setParameter(sideKey(side, "Id"), zoneId, qint64(-1));
    setParameter(sideKey(side, "Face"), face, qint64(Face_Kmin));
    setParameter(sideKey(side, "IJKMin"), minimum, g_One);
    setParameter(sideKey(side, "IJKMax"), maximum, g_One);
    // The old zone is let go only if the other side does not use it as well. With both sides on
    // zone 7 and this one moving to 9, the overlap still depends on 7 and must stay in its list.
    if (old != -1 && oldZone && old != other)
        oldZone->removeDependedItemId(getId());
    // An id without an item is stored all the same; there is just no zone to register with.
    if (newZone)
        newZone->addDependedItemId(getId());
    return true;
}

void CForcing::setZoneId(qint64 side, qint64 zoneId)
{
    if (zoneId == getZoneId(side))
        return;
    const ISimulation* simulation = getSimulation();
    if (!simulation)
        return;
    const CItem* zone = simulation->getItem(zoneId, -1);
    // The limits run from (1,1,1) to the zone's full dimension, because the old ones belonged to
    // another grid. Without an item under the id, both limits become (1,1,1).
    setZoneId(side, zoneId, getFace(side), g_One, zone ? zone->getGridDimension() : g_One);
}

bool CForcing::storeNoZone(qint64 side, const QSet<qint64>& idSet)
{
    // A side that has no zone reads as -1, so the second test keeps it from counting as changed if
    // the set should hold -1.
    if (!idSet.contains(getZoneId(side)) || getZoneId(side) == -1)
        return false;
    const ISimulation* simulation = getSimulation();
    if (!simulation)
        return false;
    const CItem* zone = simulation->getItem(-1, -1);
    // The result tells the caller whether a refresh is due; none is done here.
    return storeZoneId(side, -1, getFace(side), g_One, zone ? zone->getGridDimension() : g_One);
}

void CForcing::setFace(qint64 side, qint64 face)
{
    // An unchanged value returns early and spares the refresh of every selectable. The number is
    // not checked against the face list here; export refuses one outside it.
    if (face == getFace(side))
        return;
    setParameter(sideKey(side, "Face"), face, qint64(Face_Kmin));
    updateSelectableSides();
}

// Stores the limits as given; clampData is what brings them into the zone's grid.
void CForcing::setLimit(qint64 side, const IVector3D& minimum, const IVector3D& maximum)
{
    if (minimum == getIJKMin(side) && maximum == getIJKMax(side))
        return;
    setParameter(sideKey(side, "IJKMin"), minimum, g_One);
    setParameter(sideKey(side, "IJKMax"), maximum, g_One);
    updateSelectableSides();
}

void CForcing::setLogi(qint64 logi)
{
    if (logi == getParameterInt("Logi", 0))
        return;
    // Stored uncapped, because the cap depends on the pieces and is worked out per pair at export.
    setParameter("Logi", logi, qint64(0));
    updateSelectableSides();
}

void CForcing::setIsSuggest(bool suggest)
{
    if (suggest == getParameterBool("IsSuggest", false))
        return;
    setParameter("IsSuggest", suggest, false);
    setMask(1024);
    for (ISelectable* selectable : SelectableManager()->getItemSelectableList(-1, getSimulationId(), getId(), -1))
        if (auto* overlap = dynamic_cast<CSelectable*>(selectable))
            overlap->setMask(1024);
}

void CForcing::swapZones()
{
    // A stray "Zone.2" from a damaged file would block the exchange.
    clearSubParameter(QStringLiteral("Zone.2"));
    // A three-step exchange through the empty slot 2. Starting from 0 = A and 1 = B, the steps
    // give 2 = A, then 0 = B, then 1 = A, with slot 2 empty again. The zones' depended lists need
    // no change, since the overlap still uses the same two zones.
    swapSubParameter(QStringLiteral("Zone.0"), QStringLiteral("Zone.2"));
    swapSubParameter(QStringLiteral("Zone.1"), QStringLiteral("Zone.0"));
    swapSubParameter(QStringLiteral("Zone.2"), QStringLiteral("Zone.1"));
    // The selectables swap too: a side's zone id that the other side holds would not be taken.
    for (ISelectable* selectable : SelectableManager()->getItemSelectableList(-1, getSimulationId(), getId(), -1))
        if (auto* overlap = dynamic_cast<CDravoForcingSelectable*>(selectable))
            overlap->swapZones();
    updateSelectableSides();
    updateSelectableInItemPanel(-1);
}

void CForcing::applyConvertOnValues(qint64 zoneId, qint64 direction)
{
    const ISimulation* simulation = getSimulation();
    if (!simulation || direction < 0 || direction > 2)
        return;
    // Both sides are looked at, since one zone may be on each of them, and then both patches have
    // to follow the flip.
    for (qint64 side = 0; side < 2; ++side)
    {
        const CItem* zone = simulation->getItem(zoneId, -1);
        if (getZoneId(side) != zoneId || !zone)
            continue;
        const qint64 face = getFace(side);
        if (!isFace(face))
            continue;
        // Flipping along the face's normal moves the patch to the opposite face, while its
        // in-plane range stays.
        if (direction == face / 2)
        {
            // Toggles within the pair: 4 gives 4 - 0 + 1 = 5, and 5 gives 5 - 2 + 1 = 4.
            setFace(side, face - 2 * (face % 2) + 1);
            continue;
        }
        const int d = int(direction);
        const qint64 extent = component(zone->getGridDimension(), d);
        IVector3D minimum = getIJKMin(side);
        IVector3D maximum = getIJKMax(side);
        // Kept because the minimum is replaced before the new maximum is derived from it. With an
        // extent of 21, a range of 3 to 8 becomes 14 to 19; a second flip gives 3 to 8 back.
        const qint64 low = component(minimum, d);
        component(minimum, d) = extent - component(maximum, d) + 1;
        component(maximum, d) = extent - low + 1;
        setLimit(side, minimum, maximum);
    }
}

void CForcing::clampData()
{
    const ISimulation* simulation = getSimulation();
    if (!simulation)
        return;
    for (qint64 side = 0; side < 2; ++side)
    {
        const CItem* zone = simulation->getItem(getZoneId(side), -1);
        // A side without a zone is clamped between (1,1,1) and (1,1,1), which resets its patch to
        // a single point.
        const IVector3D dimension = zone ? zone->getGridDimension() : g_One;
        clampParameter(sideKey(side, "IJKMin"), g_One, dimension, g_One);
        clampParameter(sideKey(side, "IJKMax"), g_One, dimension, g_One);
    }
}

void CForcing::itemIdDeleted(qint64 id)
{
    // Both sides may name the deleted zone. Clearing side 0 first leaves the overlap in that
    // zone's list, as side 1 still holds it; clearing side 1 then takes it out.
    for (qint64 side = 0; side < 2; ++side)
        if (getZoneId(side) == id)
            setZoneId(side, -1);
    CDravoItem::itemIdDeleted(id);
}

void CForcing::itemIdsDeleted(const QVector<qint64>& ids, const QSet<qint64>& idSet)
{
    // Both sides of an overlap of two deleted zones are let go before its selectables are updated once.
    const bool first = storeNoZone(0, idSet);
    // Evaluated before the test and not inside it, because || would skip the second side once the
    // first had changed.
    const bool second = storeNoZone(1, idSet);
    if (first || second) {
        updateSelectableSides();
        updateSelectableInItemPanel(-1);
    }
    CDravoItem::itemIdsDeleted(ids, idSet);
}

// Both sides count, whichever of them names the item; the base class then answers for the ids it
// knows of.
bool CForcing::getIsNamingAnyOf(const QSet<qint64>& idSet) const
{
    return idSet.contains(getZoneId(0)) || idSet.contains(getZoneId(1)) || CDravoItem::getIsNamingAnyOf(idSet);
}

// Only a deletion changes the stored sides; the other two changes just bring the panel or the
// drawings up to date.
void CForcing::depandedChanged(qint64 itemId, DependChange_e change)
{
    switch (change)
    {
    case DependDeleted:
        itemIdDeleted(itemId);
        break;
    case DependPanelChanged:
        updateSelectableInItemPanel(-1);
        break;
    case DependDisplayChanged:
        refreshSelectables();
        break;
    }
}

// Writes the ids directly instead of through storeZoneId, so neither the zones' depended lists nor
// the selectables are touched. A side without a zone keeps its -1.
void CForcing::applyIdOffset(qint64 offset)
{
    // Written with the read default, so a shifted id that lands on -1 reads back as none.
    for (qint64 side = 0; side < 2; ++side)
        if (getZoneId(side) != -1)
            setParameter(sideKey(side, "Id"), getZoneId(side) + offset, qint64(-1));
    CDravoItem::applyIdOffset(offset);
}

bool CForcing::exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) const
{
    const ISimulation* simulation = getSimulation();
    if (!simulation)
        return false;
    const qint64 logi = getParameterInt("Logi", 0);
    const double lmax = getParameterDouble("Lmax", g_dUnset);
    const qint64 method = getParameterInt("OverlapMethod", OverlapMethodProject);
    // Tested before the zones and the other values, so an overlap that asks for nothing succeeds
    // even if those are missing or invalid.
    if (method == OverlapMethodNone && logi == 0)
        return true;
    const auto* zone0 = dynamic_cast<const CDravoItem*>(simulation->getItem(getZoneId(0), -1));
    const auto* zone1 = dynamic_cast<const CDravoItem*>(simulation->getItem(getZoneId(1), -1));
    // Returns before the base class is called, so the children's sections are left out as well.
    if (!zone0 || !zone1)
        return true;
    if (excludedIds.contains(zone0->getId()) || excludedIds.contains(zone1->getId()))
        return false;
    // Stored values index lists and reach the file: refuse what is outside them.
    const QStringList& methods = getOverlapMethodNameInFileList();
    if (method < 0 || method >= methods.size() || !isFace(getFace(0)) || !isFace(getFace(1)) || !std::isfinite(lmax))
    {
        Debugger()->Debug(QStringLiteral("Force overlap %1: its method, a face or its lmax is not valid; it is not "
                                         "written")
                              .arg(getId()));
        return false;
    }

    // Must come after the face check above, because describeSide uses the face as a list index.
    const SSide side0 = describeSide(*this, 0, zone0);
    const SSide side1 = describeSide(*this, 1, zone1);
    // Written with up to six significant digits, so 0.1234567 comes out as 0.123457.
    const QString lmaxText = lmax == g_dUnset ? QString() : QStringLiteral(" lmax = %1").arg(QString::number(lmax, 'g', 6));
    const int normal0 = int(getFace(0) / 2);
    const int normal1 = int(getFace(1) / 2);
    // Each piece on one side meets each piece on the other: two pieces against three give six
    // commands. If either side touches no piece, no command is written.
    for (int p0 = 0; p0 < side0.pieces.size(); ++p0)
        for (int p1 = 0; p1 < side1.pieces.size(); ++p1)
        {
            // The layers cannot go deeper than the thinner of the two pieces along its own face
            // normal. A logi of 5 with sizes 3 and 9 gives 3, so lines of the same overlap may
            // carry different values.
            const qint64 layers = qMin(logi, qMin(component(side0.pieces.at(p0).size, normal0),
                                                  component(side1.pieces.at(p1).size, normal1)));
            const QString logiText = layers == 0 ? QString() : QStringLiteral(" logi = %1").arg(layers);
            // The nine texts are put in by one arg call, which replaces all places in a single
            // pass; a percent sign in a zone name is then not taken for a place of a later
            // argument.
            stream << QStringLiteral("-chimera %1 %2 %3 %4 %5 %6 %7 %8 %9\n")
                          .arg(methods.at(int(method)), zone0->getNameInFile(side0.pieces.at(p0).piece.index),
                               side0.faceName, side0.ranges.at(p0),
                               zone1->getNameInFile(side1.pieces.at(p1).piece.index), side1.faceName,
                               side1.ranges.at(p1), logiText, lmaxText);
        }
    return CDravoItem::exportInputFile(stream, excludedIds);
}

void CForcing::updateSelectableSides() const
{
    const qint64 logi = getParameterInt("Logi", 0);
    // Covers the selectables of all views; those of another kind are skipped by the cast.
    for (ISelectable* selectable : SelectableManager()->getItemSelectableList(-1, getSimulationId(), getId(), -1)) {
        auto* overlap = dynamic_cast<CDravoForcingSelectable*>(selectable);
        if (!overlap)
            continue;
        for (qint64 side = 0; side < 2; ++side) {
            overlap->setZoneId(side, getZoneId(side));
            overlap->setFace(side, Face_e(getFace(side)));
            overlap->setIJKMin(side, getIJKMin(side));
            overlap->setIJKMax(side, getIJKMax(side));
        }
        overlap->setLogi(logi);
    }
}

void CForcing::createSelectable(qint64 viewId) const
{
    if (viewId == -1) {
        // The recursion ends because each call gets a real view id; passing -1 on would start the
        // loop again without end.
        for (qint64 view : SimulationManager()->getSimulationViewIdList(getSimulationId()))
            if (view != -1)
                createSelectable(view);
        return;
    }
    // Three cases: a force-overlap selectable is updated in place, an empty view gets a new one,
    // and a main selectable of another kind is left as it is.
    if (auto* main = dynamic_cast<CDravoForcingSelectable*>(getMainSelectable(viewId))) {
        for (qint64 side = 0; side < 2; ++side) {
            main->setZoneId(side, getZoneId(side));
            main->setFace(side, Face_e(getFace(side)));
            main->setIJKMin(side, getIJKMin(side));
            main->setIJKMax(side, getIJKMax(side));
        }
        main->setLogi(getParameterInt("Logi", 0));
        updateSelectableInItemPanel(-1);
    } else if (!getMainSelectable(viewId)) {
        auto* created = new CDravoForcingSelectable(
            1024, getSimulationId(), viewId, getId(), getZoneId(0), Face_e(getFace(0)), getIJKMin(0), getIJKMax(0),
            getZoneId(1), Face_e(getFace(1)), getIJKMin(1), getIJKMax(1), getParameterInt("Logi", 0), true);
        created->setIsMainSelectable(true);
    }
    // Reached for an updated selectable as well as a new one, so the links to parent and children
    // are made either way.
    connectParentChildSelectable(viewId);
}

QByteArray CForcing::saveDispToByteArray(qint64 viewId) const
{
    return saveSelectablesDisp(viewId, -1);
}

void CForcing::writeDispTo(CByteWriter& writer, qint64 viewId) const
{
    writeSelectablesDisp(writer, viewId, -1);
}

bool CForcing::loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version)
{
    return loadSelectablesDisp(bytes, viewId, version, -1);
}
