#pragma once

#include "core/DVector3D.h"
#include "core/IVector3D.h"

// An object that takes the points picked in a 3-D view while it is the main
// window's mouse-click receiver.
class IMouseClickReceiver
{
public:
    virtual ~IMouseClickReceiver() = default;

    // A point picked in the view and the index triple of the cell under it.
    virtual void handleMouseClick(DVector3D point, IVector3D ijk) = 0;
};
