#include "modules/corvu/module/CorvuServices.h"

#include "framework/CModuleManager.h"
#include "modules/corvu/module/CCorvuModule.h"
#include "modules/corvu/module/CorvuResources.h"

void installCorvuServices()
{
    initCorvuResources();
    ModuleManager()->setModuleFactory(ModuleTypeCorvu, [] { return new CCorvuModule; });
}
