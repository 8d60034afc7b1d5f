#pragma once

#include <QMetaType>

// The mouse mode of a 3-D view. The framework passes it on as an int.
enum OglMouseMode_e : int
{
    // Navigation, hovering and selection.
    MouseModeNormal = 0,
    // A dock waits for a point: a "Select" release reports the point under the mouse.
    MouseModePickPoint = 1
};

Q_DECLARE_METATYPE(OglMouseMode_e)
