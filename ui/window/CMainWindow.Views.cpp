// The view panes of the window: look-ups, wiring, the view bytes, batch mode,
// status texts and the shutdown.

#include "ui/window/CMainWindow.h"
#include "ui_CMainWindow.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/ISimulation.h"
#include "selection/CSelectable.h"
#include "ui/docks/CDockWidget.h"
#include "ui/window/IAnalyzeItemViewer.h"
#include "ui/panel/CItemPanel.h"
#include "ui/widgets/CTabWidget.h"
#include "view/COpenGLDrawer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QSettings>
#include <QStatusBar>
#include <QWidgetAction>

// Finds the view panes, connects them to the window, saves and restores their bytes, and takes the
// window apart at exit. The look-ups walk m_pOglViewerList, where a pane has both a pane id, which
// m_nActiveViewIndex refers to, and the id of the view it shows; mixing up the two finds the wrong
// pane or none. Closing goes through prepareClosing, which may refuse, while startExit does the
// final teardown and leaves ui null, so code that can run later has to test it.
COglViewer* CMainWindow::getOglViewer(qint64 viewIndex) const
{
    for (COglViewer* viewer : m_pOglViewerList)
    {
        if (viewer->getPaneId() == viewIndex)
            return viewer;
    }
    return nullptr;
}

// Returns a pane, not an id: the first in the list that shows the given view, or null if there is
// none.
COglViewer* CMainWindow::getViewId(qint64 viewId) const
{
    for (COglViewer* viewer : m_pOglViewerList)
    {
        if (viewer->getId() == viewId)
            return viewer;
    }
    return nullptr;
}

// Turns the active pane index into the id of its view, or -1 when no pane has that index.
qint64 CMainWindow::getActiveViewId() const
{
    const COglViewer* viewer = getOglViewer(m_nActiveViewIndex);
    return viewer ? viewer->getId() : -1;
}

ISimulation* CMainWindow::getActiveSimulation(qint64 viewId) const
{
    // -1 stands for the active view. Without an active pane it stays -1 and is passed on like
    // that.
    if (viewId == -1)
        viewId = getActiveViewId();
    return SimulationManager()->getSimulation(SimulationManager()->getActiveSimulationId(viewId));
}

qint64 CMainWindow::getActiveSimulationId(qint64 viewId) const
{
    const ISimulation* simulation = getActiveSimulation(viewId);
    return simulation ? simulation->getId() : -1;
}

// Both halves must list the same signals; one added to the first half alone would stay connected
// after a disconnect. The unique connections keep a slot from running twice when a pane is
// connected again.
void CMainWindow::connectOglViewer(COglViewer* viewer, bool connectViewer)
{
    if (!viewer)
        return;
    if (connectViewer)
    {
        connect(viewer, &COglViewer::SignalActivated, this, QOverload<qint64>::of(&CMainWindow::SlotViewerActivated),
                Qt::UniqueConnection);
        connect(viewer, &COglViewer::SignalSplit, this, &CMainWindow::SlotViewerSplit, Qt::UniqueConnection);
        connect(viewer, &COglViewer::SignalClose, this, &CMainWindow::SlotViewerClose, Qt::UniqueConnection);
        connect(viewer, &COglViewer::SignalExpand, this, &CMainWindow::SlotViewerExpand, Qt::UniqueConnection);
        connect(viewer, &COglViewer::SignalCameraChangeOut, this, &CMainWindow::SlotCameraChange,
                Qt::UniqueConnection);
        connect(viewer, &COglViewer::SignalPopupMenu, this, &CMainWindow::SlotPopupMenu, Qt::UniqueConnection);
        connect(viewer, &COglViewer::SignalPointSelected, this, &CMainWindow::SlotPointSelected,
                Qt::UniqueConnection);
        return;
    }
    disconnect(viewer, &COglViewer::SignalActivated, this, QOverload<qint64>::of(&CMainWindow::SlotViewerActivated));
    disconnect(viewer, &COglViewer::SignalSplit, this, &CMainWindow::SlotViewerSplit);
    disconnect(viewer, &COglViewer::SignalClose, this, &CMainWindow::SlotViewerClose);
    disconnect(viewer, &COglViewer::SignalExpand, this, &CMainWindow::SlotViewerExpand);
    disconnect(viewer, &COglViewer::SignalCameraChangeOut, this, &CMainWindow::SlotCameraChange);
    disconnect(viewer, &COglViewer::SignalPopupMenu, this, &CMainWindow::SlotPopupMenu);
    disconnect(viewer, &COglViewer::SignalPointSelected, this, &CMainWindow::SlotPointSelected);
}

QByteArray CMainWindow::saveViewIndexToByteArray(qint64 viewIndex) const
{
    const COglViewer* viewer = getOglViewer(viewIndex);
    if (!viewer)
        return QByteArray();
    CByteWriter writer;
    // The pane's bytes are written as one nested array, which loadViewIndexFromByteArray reads
    // back as a single item.
    writer << viewer->saveToByteArray();
    return writer.bytes();
}

void CMainWindow::loadViewIndexFromByteArray(qint64 viewIndex, const QByteArray& bytes)
{
    COglViewer* viewer = getOglViewer(viewIndex);
    if (!viewer)
        return;
    CByteReader reader(bytes);
    QByteArray pane;
    // When the array cannot be read, the pane keeps its present state.
    if (reader.read(pane))
        viewer->loadFromByteArray(pane);
}

// Returns 0 if a 3D pane is expanded, 1 if an item viewer is, and 2 if neither is. The 3D panes
// are tested first, so they win if both kinds are expanded.
int CMainWindow::getExpendedViewType() const
{
    for (const COglViewer* viewer : m_pOglViewerList)
    {
        if (viewer->getExpanded())
            return 0;
    }
    for (const IAnalyzeItemViewer* viewer : m_pItemViewerList)
    {
        if (viewer->getExpanded())
            return 1;
    }
    return 2;
}

void CMainWindow::setStatusbarText(const QString& text)
{
    if (!ui)
        return;
    // A timeout of 0 keeps the text until another message replaces it or it is cleared.
    ui->m_pStatusBar->showMessage(text, 0);
    // Holding Alt while a text is shown also copies it. An empty text is left out, so clearing the
    // status bar does not wipe the clipboard.
    if ((QApplication::queryKeyboardModifiers() & Qt::AltModifier) && !text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void CMainWindow::SlotActiveSimulationChanged()
{
    updateSimulationWidgets();
    updatePossibleActions();
    updateItemPanel();
    updateDockPanels();
}

void CMainWindow::setBatchMode()
{
    for (qint64 type = 0; type < ModuleIndexCount; ++type)
    {
        if (CModuleInterface* module = ModuleManager()->getModule(type))
            module->setBatchMode();
    }
    // Reaches the panes that exist now; m_bBatchMode records the mode for the window itself.
    for (COglViewer* viewer : qAsConst(m_pOglViewerList))
        viewer->setBatchMode();
    m_bBatchMode = true;
}

void CMainWindow::startExit()
{
    // Both flags are raised first, so they are already set when the steps below make other code
    // run.
    m_bTabUpdate = true;
    m_bExiting = true;
    delete m_pAnalysisWindow;
    m_pAnalysisWindow = nullptr;
    // The active pane is the one worked in last: its displays are the ones backed up.
    SimulationManager()->setViewWorkedIn(getActiveViewId());
    QVector<qint64> viewIds;
    for (const COglViewer* viewer : qAsConst(m_pOglViewerList))
        viewIds.append(viewer->getId());
    SimulationManager()->removeViews(viewIds);
    if (ui)
    {
        ui->m_pSimulationTabList->setSimulationIdList(QVector<qint64>());
        // Goes from the last tab to the first, because removing a tab shifts the ones after it:
        // with three tabs the indexes are 2, 1, 0.
        for (int i = ui->m_pSimulationTabList->count() - 1; i >= 0; --i)
            ui->m_pSimulationTabList->removeTab(i);
        ui->m_pSimulationTabList->addTab(ui->m_pEmptyItemPanel, QString());
    }
    // deleteLater waits for the event loop, so an action whose slot led here is not destroyed
    // while that slot is still running.
    for (QAction* action : qAsConst(m_pActionList))
        action->deleteLater();
    for (QWidget* widget : qAsConst(m_pWidgetList))
        widget->deleteLater();
    for (QWidgetAction* action : qAsConst(m_pWidgetActionList))
        action->deleteLater();
    m_pActionList.clear();
    m_pWidgetList.clear();
    m_pWidgetActionList.clear();
    delete ui;
    // Makes the delete in the destructor do nothing and lets setStatusbarText return early.
    ui = nullptr;
}

CMainWindow::~CMainWindow()
{
    WidgetManager()->startExit(true);
    delete ui;
}

void CMainWindow::SlotExit()
{
    if (!prepareClosing())
        return;
    WidgetManager()->startExit(true);
}

void CMainWindow::closeEvent(QCloseEvent* event)
{
    // A refused close leaves the event unaccepted, and the window stays open.
    event->setAccepted(prepareClosing());
}

// Shared by SlotExit and closeEvent. If the simulation manager refuses, it returns false before
// anything is backed up or saved.
bool CMainWindow::prepareClosing()
{
    if (!SimulationManager()->startClosingSimulation(-1))
        return false;
    // Must come before backupDisplay, which backs up the displays of the view named here.
    SimulationManager()->setViewWorkedIn(getActiveViewId());
    SimulationManager()->backupDisplay();
    saveWindowSettings();
    // The analysis window is just hidden at this point; startExit deletes it.
    if (m_pAnalysisWindow)
        m_pAnalysisWindow->hide();
    return true;
}
