/*
 * Initialises the Dravo resources, then registers the factory that makes a new CDravoModule per
 * call.
 */
#include "modules/dravo/DravoServices.h"

#include "framework/CModuleManager.h"
#include "modules/dravo/CDravoModule.h"
#include "modules/dravo/DravoResources.h"

void installDravoServices()
{
    initDravoResources();
    ModuleManager()->setModuleFactory(ModuleTypeDravo, [] { return new CDravoModule; });
}
