#pragma once

#include "framework/ModuleType.h"

#include <QPointer>
#include <QString>
#include <QVector>
#include <Qt>

class CPreferences;
class ISimulation;
class QAction;
class QApplication;
class QDockWidget;
class QIcon;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

// The module interface without data; modules are reached through CModuleInterface.
class IModuleInterface
{
public:
    virtual ~IModuleInterface() = default;
};

// Base of every solver module (a module derives from QObject first and from
// this second). It fixes how the main window drives a module, keeps the
// module's share of the window (menus, tool bars, docks, import and export
// actions) and offers the small factories that build them.
class CModuleInterface : public IModuleInterface
{
public:
    CModuleInterface(ModuleType_e type, const QString& name);
    ~CModuleInterface() override;
    CModuleInterface(const CModuleInterface&) = delete;
    CModuleInterface& operator=(const CModuleInterface&) = delete;

    // Builds the module's tables, actions, menus, tool bars, masks and docks; called once.
    virtual void initializeData();
    // The module's type, the key of the module manager's look-up.
    virtual ModuleType_e getModuleType() const;
    // The module's name as written at the head of simulation files and given on the command line.
    virtual QString getModuleName() const;
    // Hides the module's menus, tool bars, toggle actions, docks and actions.
    virtual void hideWidgets();
    // Shows the module's share of the window for the active simulation.
    virtual void showWidgets(qint64 simulationId) = 0;
    // Tells the module that the program runs without a window.
    virtual void setBatchMode();

    // Whether the module has a page in the preferences dialog.
    virtual bool hasPreferencesWidget() const;
    // The module's preferences page filled from the preferences, or null.
    virtual QWidget* getPreferencesWidget(CPreferences* preferences) const;
    // Whether the page's values may be applied.
    virtual bool getIsPreferencesWidgetValid(QWidget* page) const;
    // Writes the page's values into the preferences.
    virtual void applyPreferencesWidget(CPreferences* preferences, QWidget* page);
    // Runs the module from the command line; gives the process's exit code.
    virtual int startWithArguments(QApplication& application, int argc, char** argv);

    // Whether the module can make a new simulation.
    virtual bool canStartNewSimulation() const;
    // Makes and registers a new simulation; gives its id, -1 when none was made.
    virtual qint64 startNewSimulation() const;
    // Whether the simulation can be saved.
    virtual bool enableSaveSimulation(qint64 simulationId) const;
    // Whether the simulation can be saved under another name.
    virtual bool enableSaveAsSimulation(qint64 simulationId) const;
    // Writes the simulation file; true on success.
    virtual bool startSaveSimulation(const QString& fileName, qint64 simulationId) const;
    // Whether the module opens simulation files.
    virtual bool canOpenSimulation() const;
    // Opens a simulation file; gives the new simulation's id, -1 on failure.
    virtual qint64 startOpenSimulation(const QString& fileName, qint64 simulationId) const;
    // Whether the module builds simulations from result folders.
    virtual bool canAnalyzeSimulation() const;
    // Builds a simulation from a result folder; gives its id, -1 on failure.
    virtual qint64 startAnalyzeSimulation(const QString& path, qint64 simulationId) const;
    // Recreates a simulation from stored bytes; gives its id, -1 on failure. With why given, a
    // failure is told there (as whyCannotLoadSimulation words it) rather than in a message box.
    virtual qint64 startLoadSimulation(const QByteArray& data, qint64 simulationId, QString* why = nullptr) const;
    // Why startLoadSimulation cannot open the simulation of the identification again ("it was
    // never saved", "the file does not exist", ...), from checks made before it is tried; empty
    // when it may be tried. The base, whose startLoadSimulation opens nothing: "its module does
    // not open it again".
    virtual QString whyCannotLoadSimulation(const QByteArray& identification) const;
    // The file, else the folder, that the identification names, for messages; every module's
    // identification begins with its int64 type, the QString file name and the QString directory.
    virtual QString getIdentificationName(const QByteArray& identification) const;
    // Whether the simulation's results can be read again.
    virtual bool canRefreshSimulation(qint64 simulationId) const;
    // Reads the simulation's results again; true on success.
    virtual bool startRefreshSimulation(qint64 simulationId) const;

    // The module's menus.
    virtual QVector<QMenu*> getMenuList() const;
    // The module's tool bars.
    virtual QVector<QToolBar*> getToolBarList() const;
    // The toggle action of each tool bar, same order.
    virtual QVector<QAction*> getToolBarActionList() const;
    // The window area of each tool bar, same order.
    virtual QVector<Qt::ToolBarArea> getToolBarAreaList() const;
    // The module's docks (CDockWidget objects).
    virtual QVector<QDockWidget*> getDockWidgetList() const;
    // Every action the module made through addAction (tool-bar toggles included), in order.
    QVector<QAction*> getActionList() const;
    // The module's import actions.
    virtual QVector<QAction*> getImportActionList() const;
    // The module's export actions.
    virtual QVector<QAction*> getExportActionList() const;
    // The bit index of a single-bit view mask (0 to 62), -1 for anything else.
    virtual qint64 getMaskIndex(qint64 mask) const;

    // Enables and disables the module's actions for the active view and simulation.
    virtual void refreshActions(qint64 viewId, qint64 simulationId) = 0;
    // Adds the module's entries to a view's context menu.
    virtual void getPopupMenu(QMenu& menu, qint64 simulationId) = 0;
    // The module's checkable view-mask actions.
    virtual QVector<QAction*> getMaskActionList() const = 0;
    // The mask actions that apply to a simulation.
    virtual QVector<QAction*> getMaskVisibleActionList(qint64 simulationId) const = 0;
    // The single-bit masks of the item categories shown for a simulation.
    virtual QVector<qint64> getCategoryMaskList(qint64 simulationId) const = 0;
    // Display name of a mask.
    virtual QString getMaskName(qint64 mask) const = 0;
    // Display name of an item type of the module.
    virtual QString getItemTypeName(qint64 itemType) const = 0;
    // Icon of a mask.
    virtual QIcon getMaskIcon(qint64 mask) const = 0;
    // The combined bits of the mask actions switched on for a simulation.
    virtual qint64 getMask(qint64 simulationId) const = 0;

    // Asks for a scheduled redraw of a view (every view for -1).
    virtual void refreshView(qint64 viewId);
    // The active view id, -1 when there is none.
    virtual qint64 getActiveViewId() const;
    // The active simulation id, -1 when there is none.
    virtual qint64 getActiveSimulationId();
    // The active simulation, null when there is none.
    virtual ISimulation* getActiveSimulation();

    // Makes an action owned by the module: icon from a resource path (empty: none), text and
    // tool tip (empty: the text); its parent is the main window when one is registered.
    QAction* addAction(const QString& iconPath, const QString& text, const QString& toolTip);
    // Makes an action without icon whose tool tip is its text.
    QAction* addAction(const QString& text);
    // Makes a tool button without parent.
    QToolButton* addToolButton();
    // Makes a tool bar with the title (object name: the title without blanks) and a checked
    // toggle action that follows its visibility both ways.
    QToolBar* addToolbar(const QString& title, Qt::ToolBarArea area, const QString& actionText);
    // Makes a menu with the title.
    QMenu* addMenu(const QString& title);

protected:
    // Filled by the module's initializeData.
    QVector<QDockWidget*> m_pDockWidgetList;
    QVector<QAction*> m_pImportActionList;
    QVector<QAction*> m_pExportActionList;

private:
    ModuleType_e m_eModuleType;
    QString m_sModuleName;
    QVector<QMenu*> m_pMenuList;
    QVector<QToolBar*> m_pToolBarList;
    QVector<Qt::ToolBarArea> m_eToolBarAreaList;
    QVector<QAction*> m_pToolBarActionList;
    // The widgets made here; those no window took are deleted with the module.
    QVector<QPointer<QWidget>> m_pCreatedWidgetList;
    // Guarded: an action parented to the main window may be gone before the module.
    QVector<QPointer<QAction>> m_pCreatedActionList;
};
