#pragma once

// The actions of the 3-D view that mouse and keys are bound to, in the order
// of getAcceleratorTypeNameList().
enum Accelerator_e : int
{
    Accelerator_ToggleHover = 0,
    Accelerator_ZoomIn = 1,
    Accelerator_ZoomOut = 2,
    Accelerator_Panning = 3,
    Accelerator_Rotate = 4,
    Accelerator_ChangeAxis = 5,
    Accelerator_SelectOnBox = 6,
    Accelerator_SelectInBox = 7,
    Accelerator_ZoomBox1 = 8,
    Accelerator_ZoomBox2 = 9,
    Accelerator_Select = 10,
    Accelerator_PopupMenu = 11,
    Accelerator_ZoomToFit = 12,
    Accelerator_ZoomToSelection = 13,
    Accelerator_ResetView = 14,
    Accelerator_PointInformation = 15,
    Accelerator_RotateAroundScreen = 16,
    Accelerator_RotateScreenX = 17,
    Accelerator_RotateScreenY = 18,
    Accelerator_RotateScreenZ = 19,
    Accelerator_PanningLeft = 20,
    Accelerator_PanningRight = 21,
    Accelerator_PanningUp = 22,
    Accelerator_PanningDown = 23,
    Accelerator_RotateLeft = 24,
    Accelerator_RotateRight = 25,
    Accelerator_RotateUp = 26,
    Accelerator_RotateDown = 27,
    Accelerator_MeasureDistance = 28
};

// Number of accelerator actions.
constexpr int AcceleratorCount = 29;
// Number of accelerator presets ("Basic.KeyPreset"): 0 Pointwise, 1 Fieldview,
// 2 Gridgen, 3 Fast, 4 Tecplot.
constexpr int KeyPresetCount = 5;
