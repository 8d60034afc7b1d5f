// Construction of the main window: the form, the view area, the set-up order,
// the themes, the recent files, the docks and the modules' contributions.

#include "ui/window/CMainWindow.h"
#include "ui_CMainWindow.h"

#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/memory/CMemoryManager.h"
#include "data/solution/ISolution.h"
#include "data/solution/SolutionValues.h"
#include "data/task/TaskStatus.h"
#include "framework/CDrawableManager.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IDrawable.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "framework/ISimulation.h"
#include "framework/NameLists.h"
#include "framework/SettingsStore.h"
#include "framework/TavloResources.h"
#include "selection/CSelectable.h"
#include "ui/docks/CDockWidget.h"
#include "ui/panel/CItemPanel.h"
#include "ui/widgets/CTabBar.h"
#include "ui/window/MainWindowFactories.h"
#include "view/CDrawable.h"
#include "view/CShaderManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QSplitter>
#include <QToolBar>

#include <memory>

namespace
{
const char* const Organization = "MORVEK";
const char* const Application = "TAVLO";
}

CMainWindow::CMainWindow(QWidget* parent)
    : QMainWindow(parent, Qt::WindowFlags()), m_pSharedDisplay(std::make_unique<CSharedDisplayKeeper>())
{
    initTavloResources();
    ui = new Ui::CMainWindow;
    ui->setupUi(this);
    ShaderManager()->initShaders();
    initializeStyleSheets();
    Preferences()->loadPreferences(Organization, Application);
    // What the load found wrong with the settings is told once the window is up.
    const QString settingsReport = Preferences()->takeLoadReport();
    if (!settingsReport.isEmpty())
        QMetaObject::invokeMethod(
            this,
            [this, settingsReport] {
                Prompt().message(this, PromptWarning, QStringLiteral("Preferences"), settingsReport);
            },
            Qt::QueuedConnection);
    ModuleManager()->createModules();
    ModuleManager()->initializeModules();
    initializeData();
    Preferences()->updateFont(this, true);
    WidgetManager()->addWidget(this, WidgetMainWindow);
    m_bExiting = false;
    m_bThresholdEdit = false;
    m_bTabUpdate = false;
    m_DefaultGeometry = saveGeometry();
    m_DefaultState = saveState(0);
    setWindowTitle(QString("%1 %2").arg(Application, QCoreApplication::applicationVersion()));

    if (const std::unique_ptr<QSettings> settings = SettingsStore::open(Organization, Application)) {
        restoreGeometry(settings->value("mainwindowgeometry", m_DefaultGeometry).toByteArray());
        restoreState(settings->value("mainwindowstate", m_DefaultState).toByteArray(), 0);
    }

    if (CDockWidget* terminal = m_pOwnDockList.value(DockTerminal))
        terminal->hideDock();
    connect(SimulationManager(), &CSimulationManager::SignalSimulationNameChanged, this,
            &CMainWindow::SlotSimulationNameChanged);
    // What a view shows changes with its selectables (items added, removed, a simulation closed).
    // The panes of its view repaint once control returns to the event loop.
    const auto repaintView = [this](ISelectable* selectable) {
        if (selectable)
            refreshView(selectable->getViewId(), false, false);
    };
    connect(SelectableManager(), &CSelectableManager::SignalSelectableCreated, this, repaintView);
    connect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted, this, repaintView);
    connect(SelectableManager(), &CSelectableManager::SignalSelectableMaskChanged, this, repaintView);
    // What many deleted selectables and their items held goes back to the system once they are
    // gone, and again after what their deletion let go in turn.
    connect(SelectableManager(), &CSelectableManager::SignalManySelectablesGone, this, [this] {
        CMemoryManager::returnFreeMemory();
        QMetaObject::invokeMethod(
            this, [] { CMemoryManager::returnFreeMemory(); }, Qt::QueuedConnection);
    });
    // The selection handed over for editing (Modify, Return) reaches every dock: one that edits
    // several objects at once takes them all, the others open as a double-click of its first does.
    connect(SelectableManager(), QOverload<QVector<ISelectable*>>::of(&CSelectableManager::SignalSelectableDoubleClicked),
            this, [this](const QVector<ISelectable*>& selection) {
                if (selection.isEmpty() || !selection.first())
                    return;
                const QList<CDockWidget*> docks = m_pDockList;
                for (CDockWidget* dock : docks)
                    if (m_pDockList.contains(dock) && dock->getIsSelectableReceiver())
                        dock->SlotSelectableDoubleClicked(selection);
            });
    // Values that cannot be read are told once per simulation, file and step, with why, whichever
    // module they are of and whichever view, table, chart, iso-surface or movie first read them;
    // what a simulation was told goes with it, so a new simulation of the same files tells its own.
    // Loads end on whichever thread needed the data: what to tell is taken there, the message
    // waits for the event loop (where the simulation and the step are looked up).
    auto reported = std::make_shared<QHash<qint64, QSet<QString>>>();
    connect(
        MemoryManager(), &CMemoryManager::MemoryItemLoaded, this,
        [this, reported](IMemoryItem* item, qint64 status) {
            const bool refused = status == TaskMemoryRefused;
            if (status != TaskFailed && status != TaskInvalid && !refused)
                return;
            QString file;
            qint64 solutionId = -1;
            qint64 gridId = -1;
            if (auto* solution = dynamic_cast<ISolution*>(item)) {
                file = solution->getFileName();
                solutionId = solution->getSolutionId();
            } else if (auto* grid = dynamic_cast<IGrid*>(item)) {
                file = grid->getFileName();
                gridId = grid->getGridId();
            }
            QString reason = item->getLoadProblem();
            if (reason.isEmpty())
                reason = QStringLiteral("the file is damaged or shorter than its header says");
            QMetaObject::invokeMethod(
                this,
                [this, reported, file, solutionId, gridId, reason, refused] {
                    const double step = solutionId == -1 ? -1.0 : SolutionManager()->getSolutionTime(solutionId);
                    const qint64 simulation = solutionId != -1 ? SolutionManager()->getSolutionSimulationId(solutionId)
                                              : gridId != -1   ? GridManager()->getGridSimulationId(gridId)
                                                               : -1;
                    // A refusal for lack of memory is told apart from a file that cannot be read.
                    const QString key = QStringLiteral("%1%2\n%3").arg(refused ? "memory\n" : "", file).arg(step);
                    QSet<QString>& told = (*reported)[simulation];
                    if (told.contains(key))
                        return;
                    told.insert(key);
                    const QString text = refused ? notInMemoryStepText(file, step) : unreadStepText(file, step, reason);
                    Prompt().message(this, PromptWarning, QStringLiteral("Read Data"),
                                     text + QStringLiteral(". Its values are not shown."));
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    // What a closed simulation held goes back to the system once its selectables and their
    // drawables are gone: the close unregisters the selectables, which are deleted after it and
    // delete their drawables in turn; the allocator would keep what they free. They are noted as
    // the simulation leaves each view: its selectables and only the drawables they own (a dock's
    // marker filed under the simulation outlives it). Each close waits for its own alone. The end
    // of many going together the selectable manager announces itself (SignalManySelectablesGone).
    auto shownObjects = std::make_shared<QHash<qint64, QVector<QPointer<QObject>>>>();
    auto announced = std::make_shared<QSet<qint64>>();
    connect(SimulationManager(), &CSimulationManager::SignalSimulationRemoved, this,
            [shownObjects, announced](qint64 viewId, qint64 simulationId) {
                // A view set aside keeps its selectables and drawables: they are noted when it goes.
                if (SimulationManager()->getIsViewAside(viewId))
                    return;
                QVector<QPointer<QObject>>& noted = (*shownObjects)[simulationId];
                noted.removeAll(nullptr);
                const QVector<ISelectable*> selectables =
                    SelectableManager()->getSelectableList(viewId, simulationId, -1, false);
                if (selectables.size() >= CSelectableManager::ManySelectablesGoing) {
                    announced->insert(simulationId);
                    return;
                }
                for (ISelectable* selectable : selectables)
                    noted.append(selectable);
                const QSet<const ISelectable*> owners(selectables.cbegin(), selectables.cend());
                for (IDrawable* drawable : DrawableManager()->getDrawableItems(viewId, simulationId))
                    if (auto* owned = dynamic_cast<CDrawable*>(drawable))
                        if (owners.contains(owned->getSelectable()))
                            noted.append(owned->getLifetimeToken());
            });
    connect(SimulationManager(), &CSimulationManager::SignalSimulationClosed, this,
            [reported](qint64 simulationId) { reported->remove(simulationId); });
    connect(SimulationManager(), &CSimulationManager::SignalSimulationClosed, this,
            [this, shownObjects, announced](qint64 simulationId) {
                const bool endAnnounced = announced->remove(simulationId);
                const QVector<QPointer<QObject>> noted = shownObjects->take(simulationId);
                // What is still registered is not on its way out (looked up only for what was noted).
                QSet<const IDrawable*> kept;
                if (!noted.isEmpty()) {
                    const QVector<IDrawable*> keptList = DrawableManager()->getSimulationDrawables(simulationId);
                    kept = QSet<const IDrawable*>(keptList.cbegin(), keptList.cend());
                }
                const auto stays = [&kept](QObject* object) {
                    auto* selectable = qobject_cast<ISelectable*>(object);
                    return selectable ? SelectableManager()->isFound(selectable)
                                      : kept.contains(CDrawable::findTokenDrawable(object));
                };
                auto closed = std::make_shared<QSet<QObject*>>();
                for (const QPointer<QObject>& object : noted) {
                    if (!object || closed->contains(object) || stays(object))
                        continue;
                    closed->insert(object);
                    // Once the last is gone, and again after what its deletion let go in turn.
                    connect(object, &QObject::destroyed, this, [this, closed](QObject* gone) {
                        if (!closed->remove(gone) || !closed->isEmpty())
                            return;
                        CMemoryManager::returnFreeMemory();
                        QMetaObject::invokeMethod(
                            this, [] { CMemoryManager::returnFreeMemory(); }, Qt::QueuedConnection);
                    });
                }
                // With nothing to wait for (the model deleted its selectables itself), once the
                // close has run to its end: what the rest of it lets go goes back too.
                if (closed->isEmpty() && !endAnnounced)
                    QMetaObject::invokeMethod(
                        this, [] { CMemoryManager::returnFreeMemory(); }, Qt::QueuedConnection);
            });
    updateSimulationWidgets();
    updatePossibleActions();
    updateItemPanel();
    updateDockPanels();
    for (CDockWidget* dock : qAsConst(m_pDockList))
        dock->hideDock();
    updateStyleSheet();
}

void CMainWindow::initializeData()
{
    m_pRootSplitter = createSplitter();
    ui->m_pGridLayout->addWidget(m_pRootSplitter, 0, 0);

    m_nNextViewIndex = 1;
    m_nActiveViewIndex = 1;
    auto* viewer = new COglViewer(1, m_nNextViewIndex++, 1, true, nullptr, nullptr);
    m_pRootSplitter->addWidget(viewer);
    m_pOglViewerList.append(viewer);
    connectOglViewer(viewer, true);

    ui->m_pEmptyItemPanel->initializeData();
    ui->m_pEmptyItemPanel->setEnabled(false);
    m_pMouseClickReceiver = nullptr;
    m_bBatchMode = false;
    setCursor(QCursor(QPixmap(":/Icons/arrow.png"), 0, 0));

    initializeActions();
    initializeToolButtons();
    initializeMenus();
    initializeToolbars();
    initializeDockWidgets();
    initializeModules();

    QMenu* help = menuBar()->addMenu("Help");
    help->addAction(m_pWhatsNewAction);
    help->addAction(m_pAboutAction);
    updateRecentFiles();
}

void CMainWindow::initializeStyleSheets()
{
    m_sStyleSheetList.clear();
    const QString defaultSheet = styleSheet();
    const QStringList& files = getThemeFileNameList();
    for (int i = 0; i < 4; ++i)
    {
        const QString name = files.value(i);
        if (name.isEmpty())
        {
            m_sStyleSheetList.append(defaultSheet);
            continue;
        }
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
        {
            m_sStyleSheetList.append(defaultSheet);
            continue;
        }
        const QByteArray content = file.readAll();
        const int end = content.indexOf('\0');
        m_sStyleSheetList.append(QString::fromLatin1(end < 0 ? content : content.left(end)));
    }
}

void CMainWindow::updateStyleSheet()
{
    const qint64 theme = Preferences()->getParameterInt("GUI.Theme", 0);
    const QString sheet = theme >= 0 && theme < m_sStyleSheetList.size() ? m_sStyleSheetList.at(int(theme)) : styleSheet();
    setStyleSheet(sheet);
    for (CDockWidget* dock : qAsConst(m_pDockList))
        dock->setStyleSheet(sheet);
    if (m_pAnalysisWindow)
        m_pAnalysisWindow->setStyleSheet(sheet);
}

void CMainWindow::updateRecentFiles()
{
    const QStringList files = Preferences()->getParameterStringList("IO.RecentFiles", QStringList());
    for (int i = 0; i < m_pRecentFileActionList.size(); ++i)
    {
        QAction* action = m_pRecentFileActionList.at(i);
        action->setText(files.size() > i ? files.at(i) : QString("None"));
        action->setVisible(files.size() > i);
    }
    if (m_pRecentFilesMenu)
    {
        m_pRecentFilesMenu->setEnabled(!files.isEmpty());
        m_pRecentFilesMenu->menuAction()->setEnabled(!files.isEmpty());
    }
}

void CMainWindow::initializeDockWidgets()
{
    m_pOwnDockList.clear();
    for (int i = 0; i < MainWindowDockCount; ++i)
    {
        CDockWidget* dock = MainWindowFactories()->createDock(MainWindowDock_e(i), this);
        m_pOwnDockList.append(dock);
        if (!dock)
            continue;
        connectDockWidget(dock, true);
        m_pWidgetList.append(dock);
    }
}

void CMainWindow::initializeModules()
{
    for (qint64 type = 0; type < ModuleIndexCount; ++type)
    {
        CModuleInterface* module = ModuleManager()->getModule(type);
        if (!module)
            continue;
        const QVector<QToolBar*> bars = module->getToolBarList();
        const QVector<Qt::ToolBarArea> areas = module->getToolBarAreaList();
        for (int j = 0; j < bars.size(); ++j)
            addToolBar(areas.value(j, Qt::TopToolBarArea), bars.at(j));
        for (QDockWidget* widget : module->getDockWidgetList())
        {
            if (auto* dock = qobject_cast<CDockWidget*>(widget))
                connectDockWidget(dock, true);
        }
        for (QMenu* menu : module->getMenuList())
            menuBar()->addMenu(menu);
        for (QAction* action : module->getMaskActionList())
        {
            m_pMaskActionList.append(action);
            m_pMaskMenu->addAction(action);
            m_pMaskToolBar->addAction(action);
            connect(action, &QAction::triggered, this, &CMainWindow::SlotUpdateToggleMask, Qt::UniqueConnection);
        }
        for (QAction* action : module->getImportActionList())
            m_pImportMenu->addAction(action);
        for (QAction* action : module->getExportActionList())
            m_pExportMenu->addAction(action);
    }
}

void CMainWindow::connectDockWidget(CDockWidget* dock, bool connectDock)
{
    if (!dock)
        return;
    if (connectDock)
    {
        if (!m_pDockList.contains(dock))
            m_pDockList.append(dock);
        addDockWidget(dock->getDockArea(), dock);
        dock->hide();
        // Unique connections: connecting a listed dock again must not make its slots run twice.
        connect(dock, &CDockWidget::SignalCloseExcept, this, &CMainWindow::SignalCloseExcept, Qt::UniqueConnection);
        connect(this, &CMainWindow::SignalCloseExcept, dock, &CDockWidget::SlotCloseExcept, Qt::UniqueConnection);
        connect(dock, &CDockWidget::SignalMouseClickReceiver, this, &CMainWindow::SlotMouseClickReceiver,
                Qt::UniqueConnection);
        connect(this, &CMainWindow::SignalRefreshDockWidgets, dock, &CDockWidget::SlotRefreshAll,
                Qt::UniqueConnection);
        if (dock->getIsSelectableReceiver())
        {
            connect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted, dock,
                    &CDockWidget::SlotSelectableDeleted, Qt::UniqueConnection);
            connect(SelectableManager(),
                    QOverload<ISelectable*>::of(&CSelectableManager::SignalSelectableDoubleClicked), dock,
                    QOverload<ISelectable*>::of(&CDockWidget::SlotSelectableDoubleClicked), Qt::UniqueConnection);
            connect(this, &CMainWindow::SignalSelectionChanged, dock, &CDockWidget::SlotSelectionChanged,
                    Qt::UniqueConnection);
        }
        return;
    }
    m_pDockList.removeAll(dock);
    disconnect(dock, &CDockWidget::SignalCloseExcept, this, &CMainWindow::SignalCloseExcept);
    disconnect(this, &CMainWindow::SignalCloseExcept, dock, &CDockWidget::SlotCloseExcept);
    disconnect(dock, &CDockWidget::SignalMouseClickReceiver, this, &CMainWindow::SlotMouseClickReceiver);
    disconnect(this, &CMainWindow::SignalRefreshDockWidgets, dock, &CDockWidget::SlotRefreshAll);
    if (dock->getIsSelectableReceiver())
    {
        disconnect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted, dock,
                   &CDockWidget::SlotSelectableDeleted);
        disconnect(SelectableManager(), QOverload<ISelectable*>::of(&CSelectableManager::SignalSelectableDoubleClicked),
                   dock, QOverload<ISelectable*>::of(&CDockWidget::SlotSelectableDoubleClicked));
        disconnect(this, &CMainWindow::SignalSelectionChanged, dock, &CDockWidget::SlotSelectionChanged);
    }
}

CModuleInterface* CMainWindow::moduleAt(int position, bool analyze) const
{
    if (position < 0)
        return nullptr;
    int count = 0;
    for (qint64 type = 0; type < ModuleIndexCount; ++type)
    {
        CModuleInterface* module = ModuleManager()->getModule(type);
        if (!module || !(analyze ? module->canAnalyzeSimulation() : module->canStartNewSimulation()))
            continue;
        if (count++ == position)
            return module;
    }
    return nullptr;
}

int CMainWindow::senderIndex(const QList<QAction*>& actions) const
{
    return actions.indexOf(qobject_cast<QAction*>(sender()));
}

void CMainWindow::saveWindowSettings() const
{
    const std::unique_ptr<QSettings> settings = SettingsStore::open(Organization, Application);
    if (!settings)
        return;
    settings->setValue("mainwindowgeometry", saveGeometry());
    settings->setValue("mainwindowstate", saveState(0));
}

void CMainWindow::SlotSimulationNameChanged(qint64 simulationId)
{
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    if (simulation)
        ui->m_pSimulationTabList->getTabBar()->setSimulationName(simulationId, simulation->getName());
}
