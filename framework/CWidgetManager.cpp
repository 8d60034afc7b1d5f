/*
 * Keeps the program's windows by role and passes requests for redraws, status text or mouse mode
 * on to the main window, which is looked up anew on each call. Without a main window the requests
 * do nothing and the queries give -1, or 0 for the mask. Windows sit in one list as guarded
 * pointers and their roles at the same positions in another; they are not owned, so emptying the
 * registry deletes none.
 */
#include "framework/CWidgetManager.h"

#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IAnalyzeItemService.h"
#include "framework/IMainWindow.h"
#include "framework/ISimulation.h"

#include <QCoreApplication>
#include <QWidget>

CWidgetManager::~CWidgetManager()
{
    reset();
}

void CWidgetManager::addWidget(QWidget* widget, WidgetName_e role)
{
    // Windows destroyed since they registered would hide a new window of their role.
    for (int i = m_pWidgetList.size() - 1; i >= 0; --i)
    {
        if (m_pWidgetList.at(i).isNull())
        {
            // Going backwards keeps the positions still to be visited valid after a removal.
            m_pWidgetList.removeAt(i);
            m_nWidgetNameList.removeAt(i);
        }
    }
    if (!widget)
        return;
    for (const QPointer<QWidget>& registered : qAsConst(m_pWidgetList))
    {
        // A window registered a second time keeps its first role, even if another is passed.
        if (registered == widget)
            return;
    }
    m_pWidgetList.append(widget);
    m_nWidgetNameList.append(role);
}

void CWidgetManager::removeWidget(QWidget* widget)
{
    for (int i = 0; i < m_pWidgetList.size(); ++i)
    {
        if (m_pWidgetList.at(i) == widget)
        {
            m_pWidgetList.removeAt(i);
            m_nWidgetNameList.removeAt(i);
            return;
        }
    }
}

QWidget* CWidgetManager::getWidget(WidgetName_e role) const
{
    // The earliest registered window of a role wins; a later one is found only once that entry is
    // gone.
    const int index = m_nWidgetNameList.indexOf(role);
    return index >= 0 ? m_pWidgetList.at(index).data() : nullptr;
}

IMainWindow* CWidgetManager::mainWindow() const
{
    // Null both when no window has the role and when the registered one does not implement
    // IMainWindow, so callers test the result.
    return dynamic_cast<IMainWindow*>(getWidget(WidgetMainWindow));
}

void CWidgetManager::refreshView(qint64 viewId, bool immediate, bool updateActions)
{
    if (IMainWindow* window = mainWindow())
        window->refreshView(viewId, immediate, updateActions);
}

void CWidgetManager::blockViewDrawing(qint64 viewId, bool block)
{
    if (IMainWindow* window = mainWindow())
        window->setBlockViewDrawing(viewId, block);
}

void CWidgetManager::blockSimulationViewDrawing(qint64 simulationId, bool block)
{
    IMainWindow* window = mainWindow();
    if (!window)
        return;
    // The views are read at the time of the call, so blocking and unblocking reach different views
    // if the simulation was shown or removed elsewhere in between.
    for (qint64 viewId : SimulationManager()->getSimulationViewIdList(simulationId))
        window->setBlockViewDrawing(viewId, block);
}

qint64 CWidgetManager::getActiveViewId() const
{
    const IMainWindow* window = mainWindow();
    return window ? window->getActiveViewId() : -1;
}

qint64 CWidgetManager::getActiveSimulationId() const
{
    const IMainWindow* window = mainWindow();
    return window ? window->getActiveSimulationId(window->getActiveViewId()) : -1;
}

void CWidgetManager::refreshDockTitle()
{
    if (IMainWindow* window = mainWindow())
        window->refreshDockWidgets();
}

void CWidgetManager::showTerminal() const
{
    if (IMainWindow* window = mainWindow())
        window->SlotTerminalRun();
}

void CWidgetManager::setStatusBar(const QString& text)
{
    if (IMainWindow* window = mainWindow())
        window->setStatusbarText(text);
}

void CWidgetManager::setOGLMouseMode(int mode)
{
    if (IMainWindow* window = mainWindow())
        window->setOglMouseMode(mode);
}

qint64 CWidgetManager::getMask()
{
    const qint64 simulationId = getActiveSimulationId();
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    // Also covers the id -1, given when there is no main window or no active simulation.
    if (!simulation)
        return 0;
    const CModuleInterface* module = ModuleManager()->getModule(qint64(simulation->getModuleType()));
    return module ? module->getMask(simulationId) : 0;
}

void CWidgetManager::startExit(bool quit)
{
    IMainWindow* window = mainWindow();
    // Analysis items can read simulations, so they are cleared before the views and their
    // simulations go.
    AnalyzeItemService().clearItems();
    if (window)
    {
        window->startExit();
    }
    else
    {
        // Removing a simulation from its last view closes it, so emptying every view closes the
        // simulations shown there.
        SimulationManager()->removeViews(SimulationManager()->getViewIdList());
    }
    // Comes after the closing above, because from here on mainWindow() finds nothing and requests
    // are dropped.
    reset();
    // Only tells the event loop to end; control still returns to the caller.
    if (quit)
        QCoreApplication::exit(0);
}

void CWidgetManager::reset()
{
    m_pWidgetList.clear();
    m_nWidgetNameList.clear();
}

CWidgetManager* WidgetManager()
{
    static CWidgetManager manager;
    return &manager;
}
