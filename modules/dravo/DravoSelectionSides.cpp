/*
 * Turns a selected object into a zone id, a face and an index range. A selected zone gives its
 * full grid, a boundary-condition patch gives its own bounds, and other masks are refused.
 */
#include "modules/dravo/DravoSelectionSides.h"

#include "framework/CItem.h"
#include "framework/ISelectable.h"
#include "framework/ISimulation.h"
#include "modules/dravo/DravoMasks.h"
#include "modules/dravo/IDravoBCSelectable.h"

bool getPatchSide(const ISimulation& simulation, ISelectable* selectable, SPatchSide& side)
{
    const CItem* zone = selectable ? simulation.getItem(selectable->getItemId(), -1) : nullptr;
    if (!zone)
        return false;
    // The zone id is written before the mask is checked, so side is meaningful only after a true
    // result.
    side.zoneId = zone->getId();
    switch (selectable->getMask()) {
    case DravoMask::Zones:
        side.face = 4;
        side.start = IVector3D(1, 1, 1);
        side.end = zone->getGridDimension();
        return true;
    case DravoMask::BoundaryConditions: {
        // The mask alone does not prove the type; a selectable without the patch interface ends in
        // false.
        const auto* patch = dynamic_cast<const IDravoBCSelectable*>(selectable);
        if (!patch)
            return false;
        side.face = patch->getPatchFace();
        side.start = patch->getPatchIJKMin();
        side.end = patch->getPatchIJKMax();
        return true;
    }
    default:
        return false;
    }
}
