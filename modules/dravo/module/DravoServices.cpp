#include "modules/dravo/module/DravoServices.h"

#include "framework/CModuleManager.h"
#include "modules/dravo/docks/CSolverDataDock.h"
#include "modules/dravo/docks/CStreamlineDataDock.h"
#include "modules/dravo/module/CDravoModule.h"
#include "modules/dravo/module/DravoResources.h"
#include "ui/window/MainWindowFactories.h"

void installDravoServices()
{
    initDravoResources();
    setDravoDockCreator(DravoDockSolver, [] { return new CSolverDataDock; });
    ModuleManager()->setModuleFactory(ModuleTypeDravo, [] { return new CDravoModule; });
    // The streamline dock edits the module's streamline objects, so the module gives it to the window.
    MainWindowFactories()->setDockFactory(DockStreamline,
                                          [](QWidget* parent) { return new CStreamlineDataDock(parent); });
}
