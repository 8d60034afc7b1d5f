#pragma once

#include "modules/dravo/DravoTables.h"

// What a zone's boundary-condition patch (view mask 16) tells about itself:
// the loader of an analysed run shows the wall patches only.
class IDravoBCSelectable
{
public:
    virtual ~IDravoBCSelectable() = default;

    // The kind of boundary condition the patch shows.
    virtual DravoBCType_e getBCType() const = 0;
};
