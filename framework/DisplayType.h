#pragma once

// How a drawable shows its geometry; the values are stored in display bytes
// and name the display actions in this order.
enum DisplayType_e : int
{
    DisplayType_Outline = 0,
    DisplayType_Wireframe = 1,
    DisplayType_Shaded = 2,
    DisplayType_ShadedWireframe = 3,
    DisplayType_Contour = 4,
    DisplayType_Node = 5,
    DisplayType_Vector = 6
};

// Number of display types.
constexpr int DisplayTypeCount = 7;
