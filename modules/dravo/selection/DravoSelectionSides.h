#pragma once

#include "core/IVector3D.h"

class ISelectable;
class ISimulation;

// A patch on one face of a zone, taken from a selected selectable.
struct SPatchSide
{
    qint64 zoneId = -1;
    qint64 face = 4;
    IVector3D start;
    IVector3D end;
};

// The side a selected zone (its Kmin face), face, boundary-condition patch or grid
// surface on a block face gives; false for another mask, a missing zone or a surface inside the zone.
bool getPatchSide(const ISimulation& simulation, ISelectable* selectable, SPatchSide& side);
