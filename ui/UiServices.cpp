/*
 * Registers a dialog as the progress indicator of background tasks, and shuts the shared services
 * down in a fixed order: the task manager first, then the other managers, the data services last.
 */
#include "ui/UiServices.h"

#include "data/DataServices.h"
#include "data/io/DataIOServices.h"
#include "data/task/CTaskManager.h"
#include "data/task/ITaskProgress.h"
#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "ui/CTaskProgressDialog.h"

void installUiServices()
{
    setTaskProgressFactory([]() -> ITaskProgress* { return new CTaskProgressDialog; });
}

void shutdownServices()
{
    TaskManager()->shutdown();
    SimulationManager()->shutdown();
    SelectableManager()->shutdown();
    ModuleManager()->shutdown();
    shutdownDataIOServices();
    shutdownDataServices();
}
