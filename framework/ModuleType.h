#pragma once

#include <QtGlobal>

// The solver module that made a simulation; also the module's key in the module manager.
enum ModuleType_e : qint32
{
    ModuleTypeDravo = 0,
    ModuleTypePlot3D = 1,
    ModuleTypePelmo = 2,
    ModuleTypeCorvu = 3
};
