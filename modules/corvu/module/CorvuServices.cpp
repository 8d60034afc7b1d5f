#include "modules/corvu/module/CorvuServices.h"

#include "framework/CModuleManager.h"
#include "modules/corvu/docks/CCorvuBCDataDock.h"
#include "modules/corvu/docks/CCorvuUnsBlockDataDock.h"
#include "modules/corvu/docks/CCorvuSolverDataDock.h"
#include "modules/corvu/module/CCorvuModule.h"
#include "modules/corvu/module/CorvuDocks.h"
#include "modules/corvu/module/CorvuResources.h"

void installCorvuServices()
{
    initCorvuResources();
    setCorvuDockCreator(CorvuDockBlock, [] { return new CCorvuUnsBlockDataDock; });
    setCorvuDockCreator(CorvuDockBC, [] { return new CCorvuBCDataDock; });
    setCorvuDockCreator(CorvuDockSolver, [] { return new CCorvuSolverDataDock; });
    ModuleManager()->setModuleFactory(ModuleTypeCorvu, [] { return new CCorvuModule; });
}
