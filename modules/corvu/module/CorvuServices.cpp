/*
 * Prepares the module's embedded files, the solver dock's creator and the module factory. The
 * creator precedes the factory, so a module made later finds it.
 */
#include "modules/corvu/module/CorvuServices.h"

#include "framework/CModuleManager.h"
#include "modules/corvu/docks/CCorvuSolverDataDock.h"
#include "modules/corvu/module/CCorvuModule.h"
#include "modules/corvu/module/CorvuDocks.h"
#include "modules/corvu/module/CorvuResources.h"

void installCorvuServices()
{
    initCorvuResources();
    setCorvuDockCreator(CorvuDockSolver, [] { return new CCorvuSolverDataDock; });
    ModuleManager()->setModuleFactory(ModuleTypeCorvu, [] { return new CCorvuModule; });
}
