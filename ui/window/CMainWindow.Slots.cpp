// Handlers of the window's actions and tool-bar widgets that act on the
// active view, the selection, the display, the masks and the windows.

#include "ui/window/CMainWindow.h"
#include "ui_CMainWindow.h"

#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"
#include "selection/CSelectable.h"
#include "ui/docks/CDockWidget.h"
#include "ui/panel/CItemPanel.h"
#include "ui/widgets/CRangeSlider.h"
#include "ui/widgets/CSliderWithValue.h"
#include "ui/widgets/CTabBar.h"
#include "ui/widgets/CTabWidget.h"
#include "ui/dialogs/CWhatsNew.h"
#include "ui/window/IMouseClickReceiver.h"
#include "ui/window/MainWindowFactories.h"
#include "view/COpenGLDrawer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QWidgetAction>

#include <cmath>

// Undo and redo.

void CMainWindow::SlotUndo()
{
    ISimulation* simulation = getActiveSimulation(-1);
    // With no active simulation or an empty undo history, the slot returns before any refresh, so
    // views and docks are left as they are.
    if (!simulation || simulation->getUndoCount() == 0)
        return;
    // The step is undone first because everything after it reads the changed state: the views are
    // redrawn, the undo and redo actions are updated from the new counts, and the docks are
    // signalled last. SlotRedo keeps the same order.
    simulation->undoAction();
    simulation->refreshViews();
    refreshUndoRedoActions();
    emit SignalRefreshDockWidgets();
}

void CMainWindow::SlotRedo()
{
    ISimulation* simulation = getActiveSimulation(-1);
    if (!simulation || simulation->getRedoCount() == 0)
        return;
    simulation->redoAction();
    simulation->refreshViews();
    refreshUndoRedoActions();
    emit SignalRefreshDockWidgets();
}

// View.

QList<COglViewer*> CMainWindow::getLinkedViewList(COglViewer* viewer) const
{
    // Without a viewer the list is empty, so applyCameraOperator does nothing when there is no
    // active pane.
    if (!viewer)
        return {};
    // An unlinked pane is handled alone, even when other panes are linked to each other.
    if (!viewer->getLink())
        return {viewer};
    QList<COglViewer*> linked;
    for (COglViewer* pane : m_pOglViewerList)
    {
        // All linked panes form a single group, which includes the pane passed in. With A and B
        // linked and C not, A or B gives A and B, while C gives only C.
        if (pane->getLink())
            linked.append(pane);
    }
    return linked;
}

// Zoom, fit, alignment and quarter turns all pass through here, so each reaches the active pane
// together with the panes linked to it.
void CMainWindow::applyCameraOperator(CameraOperator_e operation, const SCameraOperator& cameraOperator)
{
    for (COglViewer* viewer : getLinkedViewList(getOglViewer(m_nActiveViewIndex)))
        emit viewer->SignalCameraChangeIn(operation, cameraOperator);
}

void CMainWindow::SlotZoomIn()
{
    SCameraOperator zoom;
    zoom.m_dZoom = 1.0;
    applyCameraOperator(CameraZoom, zoom);
}

void CMainWindow::SlotZoomOut()
{
    SCameraOperator zoom;
    // Only the sign differs from zooming in; the step is the same size.
    zoom.m_dZoom = -1.0;
    applyCameraOperator(CameraZoom, zoom);
}

void CMainWindow::SlotZoomToFit()
{
    applyCameraOperator(CameraZoomToFit, SCameraOperator());
}

void CMainWindow::SlotZoomToSelection()
{
    applyCameraOperator(CameraZoomToSelection, SCameraOperator());
}

void CMainWindow::alignActiveView(Axis_e axis, qint64 sign)
{
    SCameraOperator align;
    align.AlignAxis(axis, sign);
    applyCameraOperator(CameraMatrix, align);
}

// The orientation is sent before the fit, so that the fit is made for the view along Z and not for
// the previous direction.
void CMainWindow::SlotResetView()
{
    alignActiveView(Z, 1);
    SlotZoomToFit();
}

void CMainWindow::SlotAlignXPositive()
{
    alignActiveView(X, 1);
}

void CMainWindow::SlotAlignXNegative()
{
    alignActiveView(X, -1);
}

void CMainWindow::SlotAlignYPositive()
{
    alignActiveView(Y, 1);
}

void CMainWindow::SlotAlignYNegative()
{
    alignActiveView(Y, -1);
}

void CMainWindow::SlotAlignZPositive()
{
    alignActiveView(Z, 1);
}

void CMainWindow::SlotAlignZNegative()
{
    alignActiveView(Z, -1);
}

void CMainWindow::turnActiveView(int direction)
{
    const COglViewer* viewer = getOglViewer(m_nActiveViewIndex);
    if (!viewer)
        return;
    // The turned view matrix is sent whole, so linked panes take the active pane's orientation.
    QMatrix4x4 view = viewer->getCamera().m_viewMatrix;
    // RotateView works on a local copy of the active pane's matrix, so the pane itself changes
    // only when the operator reaches it through the signal. The operator is a member and lasts
    // from one turn to the next.
    m_QuarterTurnOperator.RotateView(view, direction);
    applyCameraOperator(CameraMatrix, m_QuarterTurnOperator);
}

void CMainWindow::SlotRotatePlus90Deg()
{
    turnActiveView(1);
}

void CMainWindow::SlotRotateMinus90Deg()
{
    turnActiveView(-1);
}

void CMainWindow::SlotSaveCamera()
{
    // The slot number is the sending action's place in its list. The save actions, load actions
    // and stored cameras are indexed by the same number, so their orders must agree. A negative
    // index means the sender is not one of the actions.
    const int slot = senderIndex(m_pSaveCameraList);
    const COglViewer* viewer = getOglViewer(m_nActiveViewIndex);
    if (slot < 0 || !viewer)
        return;
    m_CameraList[slot] = viewer->getCamera();
    // The load action is enabled here, once its slot holds a camera.
    m_pLoadCameraList.at(slot)->setEnabled(true);
}

void CMainWindow::SlotLoadCamera()
{
    const int slot = senderIndex(m_pLoadCameraList);
    COglViewer* active = getOglViewer(m_nActiveViewIndex);
    if (slot < 0 || !active)
        return;
    // The stored camera is set directly on each pane instead of being sent as an operator, so
    // linked panes all end up with the same one.
    for (COglViewer* viewer : getLinkedViewList(active))
        viewer->setCamera(m_CameraList.at(slot), -1);
}

void CMainWindow::SlotDefaultView()
{
    // restoreState also brings back which docks were open, so their visibility is noted first and
    // reapplied afterwards. Docks return to their default places, but open ones stay open and
    // closed ones stay closed.
    QVector<bool> visible;
    for (CDockWidget* dock : qAsConst(m_pDockList))
        visible.append(dock->isVisible());
    // The version 0 must match the one given to saveState, otherwise Qt rejects the state and
    // leaves the layout alone.
    restoreState(m_DefaultState, 0);
    for (int i = 0; i < m_pDockList.size(); ++i)
        m_pDockList.at(i)->setVisible(visible.at(i));
}

void CMainWindow::SlotTerminalRun()
{
    const qint64 simulationId = getActiveSimulationId(-1);
    CDockWidget* terminal = m_pOwnDockList.value(DockTerminal);
    if (simulationId == -1 || !terminal)
        return;
    // The dock is given its view and simulation before it is shown; raise then brings it in front
    // of docks tabbed with it.
    terminal->setViewSimulationId(getActiveViewId(), simulationId);
    terminal->show();
    terminal->raise();
}

// Selection.

void CMainWindow::SlotSelectAll()
{
    SelectableManager()->selectAll(getActiveViewId(), getActiveSimulationId(-1));
    refreshView(getActiveViewId(), true, true);
}

void CMainWindow::SlotDeselectAll()
{
    SelectableManager()->deselectAll(getActiveViewId(), getActiveSimulationId(-1));
    refreshView(getActiveViewId(), true, true);
}

void CMainWindow::SlotToggleSelection()
{
    SelectableManager()->toggleAll(getActiveViewId(), getActiveSimulationId(-1));
    refreshView(getActiveViewId(), true, true);
}

void CMainWindow::SlotSelectAdjacent()
{
    ISimulation* simulation = getActiveSimulation(-1);
    if (!simulation)
        return;
    // Override cursors are stacked, so each set needs its restore. The early return lies before
    // this line and leaves the stack untouched.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    simulation->selectAdjacent(getActiveViewId());
    QApplication::restoreOverrideCursor();
}

void CMainWindow::SlotToggleMask()
{
    const bool checked = m_pToggleMaskAction->isChecked();
    for (QAction* action : qAsConst(m_pMaskActionList))
    {
        // Hidden mask actions keep their own state; only the visible ones follow the toggle. The
        // mask is updated after the loop, when all of them are set.
        if (action->isVisible())
            action->setChecked(checked);
    }
    updateMask();
}

// Display.

void CMainWindow::SlotShow()
{
    setSelectableVisible(true);
}

void CMainWindow::SlotHide()
{
    setSelectableVisible(false);
}

void CMainWindow::SlotOutlineDisplay()
{
    setSelectableDisplay(DisplayType_Outline);
}

void CMainWindow::SlotWireframeDisplay()
{
    setSelectableDisplay(DisplayType_Wireframe);
}

void CMainWindow::SlotShadedDisplay()
{
    setSelectableDisplay(DisplayType_Shaded);
}

void CMainWindow::SlotShadedWireframeDisplay()
{
    setSelectableDisplay(DisplayType_ShadedWireframe);
}

void CMainWindow::SlotContourDisplay()
{
    setSelectableDisplay(DisplayType_Contour);
}

void CMainWindow::SlotNodeDisplay()
{
    setSelectableDisplay(DisplayType_Node);
}

void CMainWindow::SlotVectorDisplay()
{
    setSelectableDisplay(DisplayType_Vector);
}

void CMainWindow::SlotGridOnNode()
{
    setSelectableOnNodes(true);
}

void CMainWindow::SlotGridOnCellCenter()
{
    // Cell centers are the false case of the same flag that SlotGridOnNode sets.
    setSelectableOnNodes(false);
}

void CMainWindow::SlotShowNodes()
{
    setSelectableNodeVisible(true);
}

void CMainWindow::SlotHideNodes()
{
    setSelectableNodeVisible(false);
}

void CMainWindow::SlotShowHoles()
{
    setSelectableShowHoles(true);
}

void CMainWindow::SlotHideHoles()
{
    setSelectableShowHoles(false);
}

void CMainWindow::SlotGeometryColor()
{
    setSelectableGeometricColor(true);
}

void CMainWindow::SlotScalarColor()
{
    setSelectableGeometricColor(false);
}

void CMainWindow::SlotTransparency()
{
    // The slider counts transparency while the selection takes opacity, so the value is reversed:
    // 30 on the slider sends 70, and 0 sends 100. SlotAlphaChanged must use the same conversion.
    setSelectableAlpha(100 - m_pTransparencySlider->value());
}

void CMainWindow::SlotAlphaChanged()
{
    setSelectableAlpha(100 - m_pTransparencySlider->value());
}

// Thresholds.

void CMainWindow::SlotThresholdEnable(bool enabled)
{
    m_pThresholdCheckBox->setCheckState(enabled ? Qt::Checked : Qt::Unchecked);
    setSelectableThresholdEnable(enabled);
}

// Carries a typed limit from the field to the slider and then to the selection. Handle 0 is the
// minimum and 1 the maximum, so 1 - handle is the opposite one.
void CMainWindow::thresholdFieldEdited(int handle)
{
    QLineEdit* field = handle == 0 ? m_pMinThresholdField : m_pMaxThresholdField;
    bool ok = false;
    double value = field->text().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return;
    // While this flag is set, thresholdHandleMoved returns at once, so slider changes made here do
    // not come back as a second edit.
    m_bThresholdEdit = true;
    // The minimum stays at most the upper handle, the maximum at least the lower one.
    const double other = m_pThresholdSlider->getHandleValue(1 - handle);
    // With handles at 2 and 8, a minimum typed as 9 becomes 8 and a maximum typed as 1 becomes 2.
    value = handle == 0 ? std::min(value, other) : std::max(value, other);
    m_pThresholdSlider->m_bHoldSignals = true;
    // The slider's range is fixed for dragging; a typed end beyond it widens it.
    if (handle == 0 && value < m_pThresholdSlider->m_dMin)
        m_pThresholdSlider->setRange(QPointF(value, m_pThresholdSlider->m_dMax));
    // With a range of 0 to 10, a maximum typed as 12 makes it 0 to 12. The range has to grow
    // before the handle is set, so that the new value lies inside it.
    if (handle == 1 && value > m_pThresholdSlider->m_dMax)
        m_pThresholdSlider->setRange(QPointF(m_pThresholdSlider->m_dMin, value));
    m_pThresholdSlider->setHandleValue(handle, value);
    m_pThresholdSlider->m_bHoldSignals = false;
    // The field shows the limited value to five significant digits, 0.1234567 as 0.12346, while
    // the selection's range below is read from the slider and not from this rounded text.
    field->setText(QString::number(value, 'g', 5));
    setSelectableThresholdRange(QPointF(m_pThresholdSlider->getHandleValue(0), m_pThresholdSlider->getHandleValue(1)));
    m_bThresholdEdit = false;
}

// The opposite direction to thresholdFieldEdited: a dragged handle updates its field and the
// selection. The moved value serves only for the text; the range is read from both handles.
void CMainWindow::thresholdHandleMoved(int handle, double value)
{
    if (m_bThresholdEdit)
        return;
    m_bThresholdEdit = true;
    (handle == 0 ? m_pMinThresholdField : m_pMaxThresholdField)->setText(QString::number(value, 'g', 5));
    setSelectableThresholdRange(QPointF(m_pThresholdSlider->getHandleValue(0), m_pThresholdSlider->getHandleValue(1)));
    m_bThresholdEdit = false;
}

void CMainWindow::SlotMinThresholdEditingFinished()
{
    thresholdFieldEdited(0);
}

void CMainWindow::SlotMaxThresholdEditingFinished()
{
    thresholdFieldEdited(1);
}

void CMainWindow::SlotMinThresholdChanged(double value)
{
    thresholdHandleMoved(0, value);
}

void CMainWindow::SlotMaxThresholdChanged(double value)
{
    thresholdHandleMoved(1, value);
}

void CMainWindow::SlotColormap()
{
    const QVector<ISelectable*> selection = getSelectedSelectable(-1, -1);
    // The result is cast straight to Qt::CheckState, so it has to be 0, 1 or 2: unchecked,
    // partially checked or checked.
    m_pBindLocalCheckBox->setCheckState(Qt::CheckState(CSelectable::getBindColormapToLocalRange(selection)));
    QMenu menu;
    // Adding an existing action does not give the menu ownership, so the member actions outlive
    // this local menu.
    menu.addAction(m_pLocalRangeAction);
    menu.addAction(m_pGlobalRangeAction);
    menu.addAction(m_pBindLocalAction);
    menu.addSeparator();
    menu.addAction(m_pColormapDialogAction);
    Prompt().menu(&menu, QCursor::pos());
}

// Windows and help.

void CMainWindow::SlotShowAnalyzeWindow(bool show)
{
    // Both the action and the window are changed only when they differ from the request, so a
    // signal raised by one change finds nothing left to do and the calls cannot circle.
    if (m_pAnalyzeWindowAction->isChecked() != show)
        m_pAnalyzeWindowAction->setChecked(show);
    if (m_pAnalysisWindow && m_pAnalysisWindow->isVisible() != show)
        m_pAnalysisWindow->setVisible(show);
}

void CMainWindow::SlotWhatsNew()
{
    CWhatsNew dialog;
    dialog.InitializeData();
    Prompt().dialog(&dialog);
}

// Panes and docks.

void CMainWindow::SlotViewerActivated(qint64 viewIndex)
{
    SlotViewerActivated(viewIndex, false);
}

void CMainWindow::SlotCameraChange(qint64 viewIndex, CameraOperator_e operation, SCameraOperator cameraOperator)
{
    for (COglViewer* viewer : qAsConst(m_pOglViewerList))
    {
        // The pane that reported the change is left out, so it does not receive its own movement
        // again. The index is compared with pane ids, not with positions in the list.
        if (viewer->getPaneId() != viewIndex && viewer->getLink())
            emit viewer->SignalCameraChangeIn(operation, cameraOperator);
    }
}

void CMainWindow::SlotPopupMenu()
{
    QMenu menu;
    ISimulation* simulation = getActiveSimulation(-1);
    // Without a simulation the module is null, and the menu holds just the common entries below.
    CModuleInterface* module = simulation ? ModuleManager()->getModule(simulation->getModuleType()) : nullptr;
    if (module)
    {
        module->getPopupMenu(menu, simulation->getId());
        // The separator is added only if the module supplied entries, so the menu does not start
        // with one.
        if (!menu.isEmpty())
            menu.addSeparator();
    }
    menu.addMenu(m_pDisplayMenu);
    menu.addSeparator();
    menu.addMenu(m_pAlignMenu);
    menu.addSeparator();
    menu.addMenu(m_pTransformMenu);
    menu.addSeparator();
    menu.addAction(m_pLegendAction);
    Prompt().menu(&menu, QCursor::pos());
}

void CMainWindow::SlotMouseClickReceiver(IMouseClickReceiver* receiver)
{
    // The pointer is only kept, not owned. A receiver has to be replaced or reset with null before
    // it is destroyed, since later picks are still sent to it. Null also returns the active pane
    // to normal mode.
    m_pMouseClickReceiver = receiver;
    setOglMouseMode(receiver ? MouseModePickPoint : MouseModeNormal);
}

void CMainWindow::setOglMouseMode(int mode)
{
    // Unlike camera changes, the mouse mode goes to the active pane alone and not to those linked
    // with it.
    if (COglViewer* viewer = getOglViewer(m_nActiveViewIndex))
        emit viewer->SignalModeIn(OglMouseMode_e(mode));
}

void CMainWindow::SlotPointSelected(DVector3D point, IVector3D ijk)
{
    // Nothing here clears the receiver after a pick, so further points go to the same one until
    // SlotMouseClickReceiver changes it. Without a receiver the point is dropped.
    if (m_pMouseClickReceiver)
        m_pMouseClickReceiver->handleMouseClick(point, ijk);
}

void CMainWindow::refreshDockWidgets()
{
    emit SignalRefreshDockWidgets();
}
