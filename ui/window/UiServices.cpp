/*
 * Connects the widget classes to the interfaces that lower layers call, and takes the managers
 * down at the end. installUiServices registers two shared service objects by pointer, and
 * factories that build a new widget whenever they are called. shutdownUiServices stops the tasks
 * first, then the managers, then the data services.
 */
#include "ui/window/UiServices.h"

#include "data/DataServices.h"
#include "data/io/DataIOServices.h"
#include "data/task/CTaskManager.h"
#include "data/task/ITaskProgress.h"
#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IChooseDialog.h"
#include "framework/IItemPanel.h"
#include "framework/IPrompt.h"
#include "ui/dialogs/CChooseDialog.h"
#include "ui/dialogs/CColormapDialog.h"
#include "ui/dialogs/CTaskProgressDialog.h"
#include "ui/docks/CMirrorDataDock.h"
#include "ui/docks/CRotateDataDock.h"
#include "ui/docks/CScaleDataDock.h"
#include "ui/docks/CTerminalDockWidget.h"
#include "ui/docks/CTimeDock.h"
#include "ui/docks/CTranslateDataDock.h"
#include "ui/panel/CItemPanel.h"
#include "ui/postdocks/CCoordinateSurfaceDataDock.h"
#include "ui/postdocks/CExtremeDataDock.h"
#include "ui/postdocks/CISOSurfaceDataDock.h"
#include "ui/postdocks/CSurfaceDataDock.h"
#include "ui/window/MainWindowFactories.h"
#include "view/ILegendEditor.h"

#include <QIcon>

namespace
{
// A legend's "Modify": the colormap dialog on its legend page, without deselecting.
class CLegendEditor : public ILegendEditor
{
public:
    bool editLegend(qint64 viewId, qint64 simulationId) override
    {
        CColormapDialog dialog(nullptr);
        dialog.setViewSimulationId(viewId, simulationId, false);
        dialog.openInLegend();
        // Going through Prompt() leaves the answer to the installed prompt; anything but
        // acceptance counts as no edit.
        return Prompt().dialog(&dialog) == QDialog::Accepted;
    }
};

// The real prompt's choice among options, in the designed choose dialog.
class CChooseDialogService : public IChooseDialog
{
public:
    // Returns the index of the chosen option, or -1 when the dialog is not accepted, so callers
    // must test for -1 before indexing the options.
    int chooseOption(QWidget* parent, const QString& title, const QString& headline, const QStringList& options,
                     const QString& iconPath) override
    {
        CChooseDialog dialog(parent);
        dialog.setWindowTitle(title);
        if (!iconPath.isEmpty())
            dialog.setWindowIcon(QIcon(iconPath));
        dialog.setTitle(headline);
        dialog.setOptionList(options);
        // exec blocks until the dialog closes, so the index is read after the last choice made in
        // it.
        return dialog.exec() == QDialog::Accepted ? int(dialog.m_nSelectedIndex) : -1;
    }
};
} // namespace

void installUiServices()
{
    // The setters get plain addresses, so these objects must outlive this call; function statics
    // do, and a repeated call registers the same two again.
    static CChooseDialogService chooseDialog;
    static CLegendEditor legendEditor;
    setChooseDialog(&chooseDialog);
    setLegendEditor(&legendEditor);
    // Each call makes a new object on the heap and hands over a bare pointer, so the code that
    // calls the factory must see to its deletion.
    setTaskProgressFactory([]() -> ITaskProgress* { return new CTaskProgressDialog; });
    setItemPanelFactory([]() -> IItemPanel* { return new CItemPanel; });
    // Registering builds no dock: each lambda runs when its factory is called, and passes the
    // parent on to the dock's constructor.
    MainWindowFactories()->setDockFactory(DockTranslate,
                                          [](QWidget* parent) { return new CTranslateDataDock(parent); });
    MainWindowFactories()->setDockFactory(DockRotate, [](QWidget* parent) { return new CRotateDataDock(parent); });
    MainWindowFactories()->setDockFactory(DockScale, [](QWidget* parent) { return new CScaleDataDock(parent); });
    MainWindowFactories()->setDockFactory(DockMirror, [](QWidget* parent) { return new CMirrorDataDock(parent); });
    MainWindowFactories()->setDockFactory(DockTime, [](QWidget* parent) { return new CTimeDock(parent); });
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
    // Tasks come first because one still running could use the managers below, which must outlast
    // it.
    TaskManager()->shutdown();
    SimulationManager()->shutdown();
    SelectableManager()->shutdown();
    ModuleManager()->shutdown();
    shutdownDataIOServices();
    shutdownDataServices();
}
