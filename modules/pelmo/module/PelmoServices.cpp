/*
 * Wires the Pelmo module into the program by loading its resources, filling the three dock slots
 * and setting the module factory with lambdas, so that a dock or module object comes into being
 * only when its creator is called.
 */
#include "modules/pelmo/module/PelmoServices.h"

#include "framework/CModuleManager.h"
#include "modules/pelmo/docks/CPelmoBCDataDock.h"
#include "modules/pelmo/docks/CPelmoUnsBlockDataDock.h"
#include "modules/pelmo/docks/CPelmoSolverDataDock.h"
#include "modules/pelmo/module/CPelmoModule.h"
#include "modules/pelmo/module/PelmoDocks.h"
#include "modules/pelmo/module/PelmoResources.h"

void installPelmoServices()
{
    initPelmoResources();
    setPelmoDockCreator(PelmoDockBlock, [] { return new CPelmoUnsBlockDataDock; });
    setPelmoDockCreator(PelmoDockBC, [] { return new CPelmoBCDataDock; });
    setPelmoDockCreator(PelmoDockSolver, [] { return new CPelmoSolverDataDock; });
    ModuleManager()->setModuleFactory(ModuleTypePelmo, [] { return new CPelmoModule; });
}
