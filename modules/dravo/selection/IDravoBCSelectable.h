#pragma once

#include "core/IVector3D.h"
#include "modules/dravo/solver/DravoTables.h"

// What a zone's boundary-condition patch (view mask 16) tells about itself:
// its kind, its id in the zone and the patch it covers.
class IDravoBCSelectable
{
public:
    virtual ~IDravoBCSelectable() = default;

    // The kind of boundary condition the patch shows.
    virtual DravoBCType_e getBCType() const = 0;
    // The boundary condition's id in its zone.
    virtual qint64 getBCId() const = 0;
    // The face (a Face_e value) and the 1-based IJK range of the patch.
    virtual qint64 getPatchFace() const = 0;
    virtual IVector3D getPatchIJKMin() const = 0;
    virtual IVector3D getPatchIJKMax() const = 0;
};
