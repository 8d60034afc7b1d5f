#include "modules/pelmo/module/PelmoServices.h"

#include "framework/CModuleManager.h"
#include "modules/pelmo/module/CPelmoModule.h"
#include "modules/pelmo/module/PelmoResources.h"

void installPelmoServices()
{
    initPelmoResources();
    ModuleManager()->setModuleFactory(ModuleTypePelmo, [] { return new CPelmoModule; });
}
