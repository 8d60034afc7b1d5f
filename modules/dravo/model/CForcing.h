#pragma once

#include "core/IVector3D.h"
#include "modules/dravo/model/CDravoItem.h"

class CZone;

// A force overlap: joins a patch on one face of the zone to keep (side 0) to
// a patch on one face of the zone to remove (side 1) and tells the solver how
// to treat their overlap. It writes one "-chimera" command per pair of zone
// pieces the two patches touch. Keys: "Zone.%1.Id", "Zone.%1.Face",
// "Zone.%1.IJKMin", "Zone.%1.IJKMax" per side, "Logi", "Lmax", "OverlapMethod",
// "Priority" and "IsSuggest".
class CForcing : public CDravoItem
{
public:
    // A force overlap without zones (item type 5, mask 1024); every key at its default.
    CForcing();
    // Takes the overlap out of the depended items of its zones.
    ~CForcing() override;

    // A side's zone id (-1: none), face (Kmin) and patch limits ((1,1,1)).
    qint64 getZoneId(qint64 side) const;
    qint64 getFace(qint64 side) const;
    IVector3D getIJKMin(qint64 side) const;
    IVector3D getIJKMax(qint64 side) const;
    // A side's zone item, or null.
    CZone* getZone(qint64 side) const;
    // Sets a whole side; nothing when the zone is already the side's or there is no simulation.
    void setZoneId(qint64 side, qint64 zoneId, qint64 face, const IVector3D& minimum, const IVector3D& maximum);
    // Sets a side's zone with the whole face as the patch, the face kept.
    void setZoneId(qint64 side, qint64 zoneId);
    void setFace(qint64 side, qint64 face);
    void setLimit(qint64 side, const IVector3D& minimum, const IVector3D& maximum);
    // "Logi": layers of logical interpolation (0: not written).
    void setLogi(qint64 logi);
    // "IsSuggest": the overlap is a suggestion, not an item of the model.
    void setIsSuggest(bool suggest);
    // Exchanges the two sides.
    void swapZones();
    // Follows a flip of a zone's index direction: the face or the patch range is mirrored.
    void applyConvertOnValues(qint64 zoneId, qint64 direction);

    // Brings both patches into their zones' grids.
    void clampData() override;
    // The count of the item's selectables in the view, then each one's display bytes.
    QByteArray saveDispToByteArray(qint64 viewId) const override;
    void writeDispTo(CByteWriter& writer, qint64 viewId) const override;
    // Hands each selectable its bytes; false, with nothing changed, for another count or damaged bytes.
    bool loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version) override;
    // Creates the force-overlap selectable in a view (-1: every view), or gives the existing one the sides.
    void createSelectable(qint64 viewId) const override;
    // Forgets a deleted zone (the side falls back to no zone), then as any item.
    void itemIdDeleted(qint64 id) override;
    void itemIdsDeleted(const QVector<qint64>& ids, const QSet<qint64>& idSet) override;
    bool getIsNamingAnyOf(const QSet<qint64>& idSet) const override;
    // Reacts to a change of a zone it depends on.
    void depandedChanged(qint64 itemId, DependChange_e change) override;
    // Shifts the sides' zone ids with the item's own ids.
    void applyIdOffset(qint64 offset) override;
    // The "-chimera" lines, then the children's sections. Nothing and true for
    // method None without logi or a missing zone; nothing and false without a
    // simulation, for an excluded zone, or for a stored face or method outside
    // its list or an lmax that is not finite.
    bool exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) const override;

private:
    // Gives every selectable of the item the stored sides and logi value.
    void updateSelectableSides() const;
    // Stores a side as setZoneId does, without updating the selectables; false when nothing changed.
    bool storeZoneId(qint64 side, qint64 zoneId, qint64 face, const IVector3D& minimum, const IVector3D& maximum);
    // Stores a side of no zone (as setZoneId(side, -1)) when its zone is in the set.
    bool storeNoZone(qint64 side, const QSet<qint64>& idSet);
};
