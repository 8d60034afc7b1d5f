// The window's refresh after a change of the active pane or simulation: the
// modules' widgets, the mask state, the simulation tabs and the docks; and
// taking over changed preferences.

#include "ui/window/CMainWindow.h"
#include "ui_CMainWindow.h"

#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IItemPanel.h"
#include "framework/ISimulation.h"
#include "framework/SceneRevision.h"
#include "selection/CSelectable.h"
#include "ui/docks/CDockWidget.h"
#include "ui/panel/CItemPanel.h"
#include "ui/widgets/CTabBar.h"
#include "ui/widgets/CTabWidget.h"
#include "ui/window/MainWindowFactories.h"
#include "view/CShaderManager.h"

#include <QAction>
#include <QApplication>

namespace
{
// The docks that show a line thickness, in the order they are told of a new default.
const MainWindowDock_e LineThicknessDocks[] = {DockCoordinateSurface, DockSurface, DockStreamline};
// Entry i is called on the dock in entry i of the list above, so both arrays must keep the same
// order and length, as must the loop in SlotUpdatePreferences that counts to 3. The slots are
// looked up by these strings at run time, so renaming one in a dock breaks the call without a
// compile error.
const char* const LineThicknessSlots[] = {"UpdateLineThicknessInCoordinateSurfaceDataDock",
                                          "UpdateLineThicknessInSurfaceDataDock",
                                          "UpdateLineThicknessInStreamlineDataDock"};
}

// Shows the widgets of the active simulation's module and hides those of the others. Without an
// active simulation the type is -1, which no module index equals, so all are hidden.
void CMainWindow::updateSimulationWidgets()
{
    const ISimulation* simulation = getActiveSimulation(-1);
    const qint64 activeType = simulation ? simulation->getModuleType() : -1;
    for (qint64 type = 0; type < ModuleIndexCount; ++type)
    {
        CModuleInterface* module = ModuleManager()->getModule(type);
        if (module && type == activeType)
            module->showWidgets(simulation->getId());
        else if (module)
            module->hideWidgets();
    }
    SlotUpdateToggleMask();
}

// The toggle action is checked when each visible mask action is checked. Hidden ones do not count,
// and with none visible it ends up checked.
void CMainWindow::SlotUpdateToggleMask()
{
    bool all = true;
    for (QAction* action : qAsConst(m_pMaskActionList))
    {
        if (action->isVisible() && !action->isChecked())
        {
            all = false;
            break;
        }
    }
    if (m_pToggleMaskAction)
        m_pToggleMaskAction->setChecked(all);
    updateMask();
}

// Applies the masks in all 3D panes, not just the active one, but to simulations of the active
// module's type alone. With no active simulation the type is -1, and the panels stay as they are.
void CMainWindow::updateMask()
{
    const ISimulation* active = getActiveSimulation(-1);
    const qint64 activeType = active ? active->getModuleType() : -1;
    for (COglViewer* viewer : qAsConst(m_pOglViewerList))
    {
        const qint64 viewId = viewer->getId();
        const QVector<qint64> ids = SimulationManager()->getSimulationsIdList(viewId);
        for (qint64 id : ids)
        {
            const ISimulation* simulation = SimulationManager()->getSimulation(id);
            if (!simulation || simulation->getModuleType() != activeType)
                continue;
            if (auto* panel = qobject_cast<CItemPanel*>(SimulationManager()->getItemPanel(viewId, id)))
                panel->updateMask();
        }
    }
    // The masks decide what the views draw.
    refreshView(-1, false, false);
}

// Rebuilds the simulation tabs for the active view from the simulation manager's panels, rather
// than adjusting the ones present.
void CMainWindow::updateItemPanel()
{
    if (!ui)
        return;
    const qint64 viewId = getActiveViewId();
    const qint64 activeId = getActiveSimulationId(viewId);
    const QVector<IItemPanel*> panels = SimulationManager()->getItemPanelList(viewId);
    CTabWidget* tabs = ui->m_pSimulationTabList;
    tabs->setTabsClosable(!panels.isEmpty() && !m_bBatchMode);

    // Removing and adding tabs changes the current tab, and on_m_pSimulationTabList_currentChanged
    // would take that for a choice of the user without this flag.
    m_bTabUpdate = true;
    // removeTab takes the page out without deleting it, so the panels can be added again below.
    while (tabs->count() > 0)
        tabs->removeTab(tabs->count() - 1);
    QVector<qint64> tabIds;
    for (IItemPanel* panel : panels)
    {
        const qint64 id = panel->getSimulationId();
        tabIds.append(id);
        const ISimulation* simulation = SimulationManager()->getSimulation(id);
        const QString text = simulation ? simulation->getName() : QString("No Simulation");
        const int index = tabs->addTab(panel, simulation ? simulation->getTabIcon() : QIcon(), text);
        tabs->setTabToolTip(index, simulation ? simulation->getToolTip() : QString("No Simulation"));
        if (simulation && id == activeId)
            tabs->setCurrentIndex(index);
    }
    // The form's own page stands in when the view has no simulation, so the widget is never
    // without a tab.
    if (panels.isEmpty())
    {
        const int index = tabs->addTab(ui->tab, "No Simulation");
        tabs->setTabToolTip(index, "No Simulation");
    }
    // The ids are in tab order; the close handler removes the entry at the closed tab's index and
    // picks the next simulation from the rest.
    tabs->setSimulationIdList(tabIds);
    m_bTabUpdate = false;
}

// The docks are told even when no simulation is active, so that they do not stay on the previous
// one.
void CMainWindow::updateDockPanels()
{
    const qint64 viewId = getActiveViewId();
    const qint64 simulationId = getActiveSimulationId(viewId);
    for (CDockWidget* dock : qAsConst(m_pDockList))
        dock->setViewSimulationId(viewId, simulationId);
}

// Switches the simulation when another tab is chosen. The ids come from the panel on the page, so
// the tab's position does not matter. Qt reports index -1 when no tab is left.
void CMainWindow::on_m_pSimulationTabList_currentChanged(int index)
{
    if (index < 0 || m_bTabUpdate || !ui)
        return;
    const auto* panel = qobject_cast<IItemPanel*>(ui->m_pSimulationTabList->widget(index));
    if (!panel || panel == ui->m_pEmptyItemPanel)
        return;
    m_bTabUpdate = true;
    SimulationManager()->setActiveSimulationId(panel->getViewId(), panel->getSimulationId());
    SlotActiveSimulationChanged();
    m_bTabUpdate = false;
}

// Preferences.

void CMainWindow::SlotUpdatePreferences()
{
    // What the drawables draw may follow a preference: the views read them all again.
    SceneRevision::touch();
    ShaderManager()->initGlobalData();
    refreshView(-1, true, false);
    if (Preferences()->getParameterInt("GUI.Theme", 0) != m_Preferences.getParameterInt("GUI.Theme", 0))
        updateStyleSheet();
    // The thickness is kept in single precision: a change below it is no change.
    const float before = float(m_Preferences.getParameterDouble("Display.LineThickness", 2.0));
    const float after = float(Preferences()->getParameterDouble("Display.LineThickness", 2.0));
    if (before != after)
    {
        updateLineThicknessInPrefrences(double(after));
        // The docks that show a thickness offer these slots; a dock without one is left alone.
        for (int i = 0; i < 3; ++i)
        {
            CDockWidget* dock = m_pOwnDockList.value(LineThicknessDocks[i]);
            const QByteArray signature = QByteArray(LineThicknessSlots[i]) + "()";
            // indexOfMethod wants the full signature with parentheses, while invokeMethod takes
            // the bare name. Asking first avoids Qt's warning about a method that does not exist.
            if (dock && dock->metaObject()->indexOfMethod(signature.constData()) >= 0)
                QMetaObject::invokeMethod(dock, LineThicknessSlots[i]);
        }
    }
    // Copied last, because the comparisons above need the former values.
    m_Preferences = *Preferences();
}

// Sets the thickness on the selectables of the active simulation in the active view, as one action
// of that simulation. Without a simulation the list is asked for with id -1 and no action is
// recorded.
void CMainWindow::updateLineThicknessInPrefrences(double thickness)
{
    const qint64 viewId = getActiveViewId();
    ISimulation* simulation = getActiveSimulation(-1);
    const QVector<ISelectable*> selectables =
        SelectableManager()->getAllSimulationSelectableList(viewId, simulation ? simulation->getId() : -1);
    // Leaves before the cursor is set and the action started, as both have to be ended again
    // below.
    if (selectables.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the wait cursor appear before the loop keeps the event loop busy.
    QCoreApplication::processEvents();
    if (simulation)
        simulation->startAction();
    const bool withDetached = getApplyToChildren();
    for (ISelectable* selectable : selectables)
    {
        // The thickness setter belongs to CSelectable, so selectables of another kind are passed
        // over.
        if (auto* displayed = dynamic_cast<CSelectable*>(selectable))
            displayed->setLineThickness(thickness, withDetached);
    }
    refreshView(viewId, true, true);
    if (simulation)
        simulation->endAction(false);
    QApplication::restoreOverrideCursor();
}
