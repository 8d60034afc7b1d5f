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
#include "ui/postdocks/CCoordinateSurfaceDataDock.h"
#include "ui/postdocks/CExtremeDataDock.h"
#include "ui/postdocks/CISOSurfaceDataDock.h"
#include "ui/postdocks/CSurfaceDataDock.h"
#include "ui/window/MainWindowFactories.h"

void installUiServices()
{
    setTaskProgressFactory([]() -> ITaskProgress* { return new CTaskProgressDialog; });
    setItemPanelFactory([]() -> IItemPanel* { return new CItemPanel; });
    MainWindowFactories()->setDockFactory(DockTerminal,
                                          [](QWidget* parent) { return new CTerminalDockWidget(parent); });
    MainWindowFactories()->setDockFactory(DockSurface, [](QWidget* parent) { return new CSurfaceDataDock(parent); });
    MainWindowFactories()->setDockFactory(DockCoordinateSurface,
                                          [](QWidget* parent) { return new CCoordinateSurfaceDataDock(parent); });
    MainWindowFactories()->setDockFactory(DockExtreme, [](QWidget* parent) { return new CExtremeDataDock(parent); });
    MainWindowFactories()->setDockFactory(DockISOSurface,
                                          [](QWidget* parent) { return new CISOSurfaceDataDock(parent); });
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
