#include "modules/dravo/module/DravoServices.h"

#include "framework/CModuleManager.h"
#include "modules/dravo/module/CDravoModule.h"
#include "modules/dravo/module/DravoResources.h"

void installDravoServices()
{
    initDravoResources();
    ModuleManager()->setModuleFactory(ModuleTypeDravo, [] { return new CDravoModule; });
}
