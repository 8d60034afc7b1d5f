/*
 * Turns a selected object into a zone id, a face number and an index range. The selectable's mask
 * decides which class it is cast to, and a cast that fails gives false. Whole zones and faces take
 * the full grid range, while surfaces and boundary patches bring their own.
 */
#include "modules/dravo/selection/DravoSelectionSides.h"

#include "framework/CItem.h"
#include "framework/ISelectable.h"
#include "framework/ISimulation.h"
#include "modules/dravo/module/DravoMasks.h"
#include "modules/dravo/selection/IDravoBCSelectable.h"
#include "selection/CSurfaceSelectable.h"

bool getPatchSide(const ISimulation& simulation, ISelectable* selectable, SPatchSide& side)
{
    const CItem* zone = selectable ? simulation.getItem(selectable->getItemId(), -1) : nullptr;
    if (!zone)
        return false;
    // The id is written before the mask is examined, so the side is meaningful only when the
    // result is true.
    side.zoneId = zone->getId();
    switch (selectable->getMask()) {
    case DravoMask::Zones:
        side.face = 4;
        side.start = IVector3D(1, 1, 1);
        side.end = zone->getGridDimension();
        return true;
    case DravoMask::Faces: {
        const auto* face = dynamic_cast<const CSurfaceSelectable*>(selectable);
        if (!face || face->getFace() < 0 || face->getFace() > 5)
            return false;
        side.face = face->getFace();
        side.start = IVector3D(1, 1, 1);
        side.end = zone->getGridDimension();
        return true;
    }
    case DravoMask::Surfaces: {
        // A grid surface counts when it lies on the first or last plane of its direction.
        const auto* surface = dynamic_cast<const CSurfaceSelectable*>(selectable);
        if (!surface)
            return false;
        const Direction_e d = surface->getConstantDirection();
        const qint64 value = surface->getConstantValue(d);
        // Faces are numbered in pairs per direction: for direction 2 with size 17, value 1 gives
        // face 4, value 17 gives face 5 and value 9 gives false. In a direction of size 1 the
        // first test wins.
        if (value == 1)
            side.face = 2 * d;
        else if (value == zone->getGridDimension()[d])
            side.face = 2 * d + 1;
        else
            return false;
        side.start = surface->getIJKMin();
        side.end = surface->getIJKMax();
        return true;
    }
    case DravoMask::BoundaryConditions: {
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
