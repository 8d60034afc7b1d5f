#include "ui/window/UiServices.h"

#include "data/DataServices.h"
#include "data/io/DataIOServices.h"
#include "data/task/CTaskManager.h"
#include "data/task/ITaskProgress.h"
#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IItemPanel.h"
#include "ui/panel/CItemPanel.h"
#include "ui/dialogs/CTaskProgressDialog.h"
#include "ui/docks/CTerminalDockWidget.h"
#include "ui/window/MainWindowFactories.h"

void installUiServices()
{
    setTaskProgressFactory([]() -> ITaskProgress* { return new CTaskProgressDialog; });
    setItemPanelFactory([]() -> IItemPanel* { return new CItemPanel; });
    MainWindowFactories()->setDockFactory(DockTerminal,
                                          [](QWidget* parent) { return new CTerminalDockWidget(parent); });
}

void shutdownUiServices()
{
    TaskManager()->shutdown();
    SimulationManager()->shutdown();
    SelectableManager()->shutdown();
    ModuleManager()->shutdown();
    shutdownDataIOServices();
    shutdownDataServices();
}
