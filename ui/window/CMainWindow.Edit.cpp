// The edit commands, the angle-limit, display-extension, screenshot and About
// dialogs.

#include "ui/window/CMainWindow.h"

#include "core/CTransform.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "framework/ISimulation.h"
#include "ui/dialogs/CAboutDialog.h"
#include "ui/dialogs/CAngleLimitDialog.h"
#include "ui/dialogs/CDisplayExtensionDialog.h"
#include "ui/docks/CDockWidget.h"
#include "ui/dialogs/CScreenshotDialog.h"
#include "ui/window/MainWindowFactories.h"

#include <QApplication>
#include <QSplitter>

namespace
{
// Runs a long edit of the active simulation as one undoable step under the wait cursor.
void runStep(ISimulation* simulation, const std::function<void()>& edit)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    simulation->startAction();
    edit();
    simulation->endAction(false);
    QApplication::restoreOverrideCursor();
}
} // namespace

void CMainWindow::SlotDuplicate()
{
    ISimulation* simulation = getActiveSimulation(-1);
    if (!simulation)
        return;
    // A duplicate makes items, or selectables of the selected ones: its step keeps the items of
    // the selection and what it makes (a selectable of no item makes it whole).
    QVector<qint64> ids;
    for (const ISelectable* selectable : getSelectedSelectable(-1, -1))
        if (!ids.contains(selectable->getItemId()))
            ids.append(selectable->getItemId());
    simulation->startStructureAction(ids);
    simulation->duplicateSelected(getActiveViewId());
    simulation->endAction(false);
}

void CMainWindow::SlotDelete()
{
    // Each module's delete is one undo step of its own, whichever path asks for it.
    if (ISimulation* simulation = getActiveSimulation(-1))
        simulation->deleteSelected(getActiveViewId());
}

void CMainWindow::showTransformDock(int dock)
{
    CDockWidget* transform = m_pOwnDockList.value(dock);
    if (!transform)
        return;
    transform->setSelectableList(getSelectedSelectable(-1, -1));
    transform->show();
    transform->raise();
}

void CMainWindow::SlotTranslate()
{
    showTransformDock(DockTranslate);
}

void CMainWindow::SlotRotate()
{
    showTransformDock(DockRotate);
}

void CMainWindow::SlotScale()
{
    showTransformDock(DockScale);
}

void CMainWindow::SlotMirror()
{
    showTransformDock(DockMirror);
}

void CMainWindow::SlotResetTransform()
{
    ISimulation* simulation = getActiveSimulation(-1);
    if (!simulation)
        return;
    // The identity replaces each selected item's placement (append false); the
    // simulation treats every item once however many of its selectables are selected.
    runStep(simulation, [this, simulation] {
        simulation->transformSelected(getSelectedSelectable(-1, -1), CTransform(), false);
    });
    simulation->refreshViews();
}

void CMainWindow::SlotAngleLimit()
{
    CAngleLimitDialog dialog(nullptr);
    Prompt().dialog(&dialog);
}

void CMainWindow::SlotDisplayExtension()
{
    const qint64 viewId = getActiveViewId();
    const qint64 simulationId = getActiveSimulationId(-1);
    if (viewId == -1 || simulationId == -1)
        return;
    CDisplayExtensionDialog dialog(nullptr);
    dialog.setViewSimulationId(viewId, simulationId);
    Prompt().dialog(&dialog);
}

void CMainWindow::SlotExportScreenshot()
{
    if (!getOglViewer(m_nActiveViewIndex))
        return;
    CScreenshotDialog dialog(nullptr);
    Prompt().dialog(&dialog);
}

void CMainWindow::SlotAbout()
{
    CAboutDialog dialog(this);
    Prompt().dialog(&dialog);
}
