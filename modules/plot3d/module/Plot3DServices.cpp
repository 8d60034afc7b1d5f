/*
 * Ties ModuleTypePlot3D to a factory that makes a new CPlot3DModule at each call.
 */
#include "modules/plot3d/module/Plot3DServices.h"

#include "framework/CModuleManager.h"
#include "modules/plot3d/module/CPlot3DModule.h"

void installPlot3DServices()
{
    ModuleManager()->setModuleFactory(ModuleTypePlot3D, [] { return new CPlot3DModule; });
}
