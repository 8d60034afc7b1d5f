// The display commands on the selected items and the action-state update.

#include "ui/window/CMainWindow.h"

#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "framework/ISimulation.h"
#include "selection/CSelectable.h"
#include "ui/widgets/CRangeSlider.h"
#include "view/COpenGLDrawer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace
{
// The display setters live in the selectable class; other selectables have none.
CSelectable* asSelectable(ISelectable* selectable)
{
    return dynamic_cast<CSelectable*>(selectable);
}

// Shows the name of a variable, or nothing for the -1 and -2 markers and unknown ids.
void showVariable(QLineEdit* field, qint64 variableId)
{
    // The sign test comes first so that a marker is never looked up as an id. A null result ends
    // in an empty QString, which clears whatever name the field showed before.
    const IVariable* variable = variableId >= 0 ? VariableManager()->getVariable(variableId) : nullptr;
    field->setText(variable ? variable->getName() : QString());
    // Painted at once rather than at the next pass of the event loop, so the name appears even
    // while a longer command is still running.
    field->repaint();
}
}

// The answer is handed to the item setters as their withDetached argument. It is false while the
// action does not exist yet.
bool CMainWindow::getApplyToChildren() const
{
    return m_pApplyToChildrenAction && m_pApplyToChildrenAction->isChecked();
}

// A viewId of -1 stands for the active view and a simulationId of -1 for the active simulation of
// that view. The view has to be settled first, because the simulation is looked up from it.
QVector<ISelectable*> CMainWindow::getSelectedSelectable(qint64 viewId, qint64 simulationId) const
{
    if (viewId == -1)
        viewId = getActiveViewId();
    if (simulationId == -1)
        simulationId = getActiveSimulationId(viewId);
    return SelectableManager()->getSelectedSelectableList(viewId, simulationId, -1);
}

// Redraws the matching viewers, then brings the actions and docks in line with the selection. A
// viewId of -1 redraws every viewer, but the second part compares the id itself with the active
// view, so a caller that wants the actions updated passes the real id.
void CMainWindow::refreshView(qint64 viewId, bool immediate, bool updateActions)
{
    if (m_bExiting)
        return;
    for (COglViewer* viewer : qAsConst(m_pOglViewerList))
    {
        if (viewId == -1 || viewer->getId() == viewId)
            viewer->getOpenGLDrawer()->Redraw(immediate);
    }
    // While a threshold edit is under way the update is held back, since it ends in
    // fillThresholdFields, which would overwrite the fields and move the slider handles being
    // edited.
    if (updateActions && viewId == getActiveViewId() && !m_bThresholdEdit)
    {
        // The selection read once for the actions and the docks.
        const QVector<ISelectable*> selection = getSelectedSelectable(-1, -1);
        updatePossibleActions(selection);
        announceSelection(selection);
    }
}

// Emits the selection signal only when the simulation or the list of ids differs from the last one
// announced, so the many redraws that leave the selection alone do not reach the docks. The
// comparison follows order: the same items in another order count as a change.
void CMainWindow::announceSelection(const QVector<ISelectable*>& selection)
{
    const qint64 simulationId = getActiveSimulationId(getActiveViewId());
    const QVector<qint64> ids = SelectableManager()->convertSelectableToId(selection);
    if (simulationId == m_nAnnouncedSimulationId && ids == m_AnnouncedSelectionIds)
        return;
    // Both values are stored before the signal goes out. A slot that leads back here through
    // refreshView then finds the selection already announced and the emission does not repeat.
    m_nAnnouncedSimulationId = simulationId;
    m_AnnouncedSelectionIds = ids;
    emit SignalSelectionChanged(selection);
}

void CMainWindow::setBlockViewDrawing(qint64 viewId, bool block)
{
    for (COglViewer* viewer : qAsConst(m_pOglViewerList))
    {
        if (viewId == -1 || viewer->getId() == viewId)
            viewer->getOpenGLDrawer()->setUpdatesEnabled(!block);
    }
}

// Opens an action limited to the items the setters are about to reach, or the general one when
// such a list cannot be made. Exactly one start call is made on every path, so the caller owes
// exactly one endAction. withDetached must be the value later given to the setters, otherwise
// items could change that are not in the list.
void CMainWindow::startSelectionAction(ISimulation* simulation, const QVector<ISelectable*>& selection,
                                       bool withDetached)
{
    QVector<qint64> ids;
    QSet<qint64> seen;
    for (ISelectable* s : selection) {
        const CSelectable* selected = asSelectable(s);
        if (!selected) {
            simulation->startAction();
            return;
        }
        for (const CSelectable* reached : selected->getReachedSelectables(withDetached)) {
            const qint64 id = reached->getItemId();
            // An item without an id, or one of another simulation, cannot be named in this
            // simulation's list, so the whole attempt gives way to the general action.
            if (id == -1 || reached->getSimulationId() != simulation->getId()) {
                simulation->startAction();
                return;
            }
            // Selected items can reach the same item, as when a parent and its child are both
            // selected. If one reaches 4 and 5 and the next 5 and 6, the list becomes 4, 5, 6, in
            // the order first met.
            if (!seen.contains(id)) {
                seen.insert(id);
                ids.append(id);
            }
        }
    }
    simulation->startItemsAction(ids);
}

// The common frame of the display setters: wait cursor, optional action, the setter on each
// selected item, redraw. The setter gets the plain interface and has to cast it itself. It is
// called only before this method returns, so it may capture the caller's locals by reference.
void CMainWindow::applyToSelection(bool undoStep, bool closeBeforeRedraw,
                                   const std::function<void(ISelectable*, bool)>& setter)
{
    const QVector<ISelectable*> selection = getSelectedSelectable(-1, -1);
    if (selection.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the wait cursor show before the work below holds up the event loop.
    QCoreApplication::processEvents();
    // Null both when no undo step is wanted and when no simulation is active. The setters run in
    // either case, only without an action around them.
    ISimulation* simulation = undoStep ? getActiveSimulation(-1) : nullptr;
    const bool withDetached = getApplyToChildren();
    if (simulation)
        startSelectionAction(simulation, selection, withDetached);
    for (ISelectable* selectable : selection)
        setter(selectable, withDetached);
    // Closing first means that the refresh, which also updates the undo and redo actions, sees the
    // undo count with this step finished. Otherwise the redraw takes place inside the open action.
    if (closeBeforeRedraw && simulation)
        simulation->endAction(false);
    refreshView(getActiveViewId(), true, true);
    if (!closeBeforeRedraw && simulation)
        simulation->endAction(false);
    // Override cursors form a stack, so this takes off just the one set above. A call made from
    // within another command leaves that command's wait cursor in place.
    QApplication::restoreOverrideCursor();
}

void CMainWindow::setSelectableVisible(bool visible)
{
    applyToSelection(true, true, [visible](ISelectable* s, bool detached) {
        if (CSelectable* selectable = asSelectable(s))
            selectable->setVisible(visible, detached);
    });
}

void CMainWindow::setSelectableNodeVisible(bool visible)
{
    applyToSelection(true, false, [visible](ISelectable* s, bool detached) {
        if (CSelectable* selectable = asSelectable(s))
            selectable->setNodeVisible(visible, detached);
    });
}

void CMainWindow::setSelectableOnNodes(bool onNodes)
{
    applyToSelection(true, true, [onNodes](ISelectable* s, bool detached) {
        if (CSelectable* selectable = asSelectable(s))
            selectable->setDisplayOnNodes(onNodes, detached);
    });
}

void CMainWindow::setSelectableDisplay(DisplayType_e type)
{
    applyToSelection(true, false, [type](ISelectable* s, bool detached) {
        if (CSelectable* selectable = asSelectable(s))
            selectable->setDisplayType(type, detached);
    });
}

// Unlike the other setters built on applyToSelection, this one asks for no undo step, so a change
// of opacity opens no action of its own.
void CMainWindow::setSelectableAlpha(qint64 opacity)
{
    applyToSelection(false, false, [opacity](ISelectable* s, bool detached) {
        if (CSelectable* selectable = asSelectable(s))
            selectable->setAlphaValue(opacity, detached);
    });
}

void CMainWindow::setSelectableShowHoles(bool show)
{
    applyToSelection(true, false, [show](ISelectable* s, bool detached) {
        if (CSelectable* selectable = asSelectable(s))
            selectable->setShowHoles(show, detached);
    });
}

void CMainWindow::setSelectableColor(bool wireframe)
{
    // Copied before applyToSelection processes pending events, so all items get the same colour
    // even if one of those events changes the member.
    const QColor color = wireframe ? m_WireframeColor : m_ShadeColor;
    applyToSelection(true, false, [wireframe, color](ISelectable* s, bool detached) {
        CSelectable* selectable = asSelectable(s);
        if (selectable && wireframe)
            selectable->setWireframeColor(color, detached);
        else if (selectable)
            selectable->setShadeColor(color, detached);
    });
}

void CMainWindow::setSelectableThickness(double thickness)
{
    applyToSelection(true, false, [thickness](ISelectable* s, bool detached) {
        if (CSelectable* selectable = asSelectable(s))
            selectable->setLineThickness(thickness, detached);
    });
}

void CMainWindow::setSelectableGeometricColor(bool geometric)
{
    applyToSelection(true, false, [geometric](ISelectable* s, bool detached) {
        if (CSelectable* selectable = asSelectable(s))
            selectable->setGeometricColor(geometric, detached);
    });
}

void CMainWindow::setSelectableColormap(const CColormap& colormap)
{
    applyToSelection(true, false, [&colormap](ISelectable* s, bool detached) {
        if (CSelectable* selectable = asSelectable(s))
            selectable->setColormap(colormap, detached);
    });
}

void CMainWindow::setSelectableColormapRange(QPointF range)
{
    applyToSelection(true, false, [range](ISelectable* s, bool detached) {
        if (CSelectable* selectable = asSelectable(s))
            selectable->setColormapRange(range, detached);
    });
}

void CMainWindow::setSelectableThresholdEnable(bool enabled)
{
    applyToSelection(true, false, [enabled](ISelectable* s, bool detached) {
        if (CSelectable* selectable = asSelectable(s))
            selectable->setThresholdEnabled(enabled, detached);
    });
}

void CMainWindow::setSelectableThresholdRange(QPointF range)
{
    applyToSelection(true, false, [range](ISelectable* s, bool detached) {
        if (CSelectable* selectable = asSelectable(s))
            selectable->setThresholdRange(range, detached);
    });
}

// Gives the selected items a new scalar, vector or threshold variable. A scalar change also
// releases the local range binding and gives the colormap a new range, because the old range
// belonged to the values of the previous variable.
void CMainWindow::setSelectableVariableId(VariableType_e type, qint64 variableId)
{
    const qint64 simulationId = getActiveSimulationId(-1);
    const qint64 viewId = getActiveViewId();
    if (simulationId == -1 || viewId == -1 || variableId == -1)
        return;
    const QVector<ISelectable*> selection = getSelectedSelectable(-1, -1);
    // An id the variable manager does not list is refused here, before the cursor changes or an
    // action is opened.
    if (selection.isEmpty() || VariableManager()->getIndex(variableId) < 0)
        return;
    IVariable* variable = VariableManager()->getVariable(variableId);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    ISimulation* simulation = getActiveSimulation(-1);
    // Stays open until the colormap step at the end is done, so the variable and its range fall
    // within one start and end. The calls to applyToSelection further down open and close their
    // own pair inside it.
    simulation->startAction();
    const bool withDetached = getApplyToChildren();
    const QPointF range = type == VariableThreshold ? variable->getRange(viewId, simulationId, -1) : QPointF();
    for (ISelectable* s : selection)
    {
        CSelectable* selectable = asSelectable(s);
        if (!selectable)
            continue;
        if (type == VariableScalar)
            selectable->setScalarVariable(variableId, withDetached);
        else if (type == VariableVector)
            selectable->setVectorVariable(variableId, withDetached);
        else
        {
            // The old limits were values of the old variable, so the range is reset to the one the
            // new variable has.
            selectable->setThresholdVariable(variableId, withDetached);
            selectable->setThresholdRange(range, withDetached);
        }
    }
    refreshView(viewId, true, true);
    if (type == VariableScalar)
    {
        SlotBindLocalRange(false);
        const QVector<ISelectable*> current = getSelectedSelectable(-1, -1);
        const QPointF shown = SelectableManager()->getSelectableRange(current, true);
        // A copy, so the range found for these items does not get into the window's own colormap.
        CColormap colormap = m_Colormap;
        if (CColormap::isRangeHad(shown))
        {
            colormap.setRange(shown);
            colormap.m_nRangeSource = ColormapRangeShownValues;
            setSelectableColormap(colormap);
        }
        else
        {
            // None of them shown carries values (hidden, or none can be read at this step): the
            // range is not had; it is taken from the first values they show.
            const qint64 group = CColormap::newAwaitedGroup();
            applyToSelection(true, false, [&colormap, group](ISelectable* s, bool detached) {
                if (CSelectable* selectable = asSelectable(s))
                    selectable->awaitColormapRange(colormap, group, detached);
            });
        }
    }
    simulation->endAction(false);
    QApplication::restoreOverrideCursor();
}

// Besides being a slot it is called by setSelectableVariableId, which is why it sets the check box
// itself. With nothing selected the box and the view are still updated. It opens no action.
void CMainWindow::SlotBindLocalRange(bool bind)
{
    const qint64 viewId = getActiveViewId();
    const qint64 simulationId = getActiveSimulationId(-1);
    if (viewId == -1 || simulationId == -1)
        return;
    const bool withDetached = getApplyToChildren();
    for (ISelectable* s : getSelectedSelectable(viewId, simulationId))
    {
        if (CSelectable* selectable = asSelectable(s))
            selectable->setBindColormapToLocalRange(bind, withDetached);
    }
    m_pBindLocalCheckBox->setCheckState(bind ? Qt::Checked : Qt::Unchecked);
    refreshView(viewId, true, true);
}

void CMainWindow::refreshUndoRedoActions()
{
    if (!m_pUndoAction)
        return;
    const ISimulation* simulation = getActiveSimulation(-1);
    m_pUndoAction->setEnabled(simulation && simulation->getUndoCount() > 0);
    m_pRedoAction->setEnabled(simulation && simulation->getRedoCount() > 0);
}

// Reads the range as a code as well as a pair of limits: (2, 0) means the items differ, any other
// pair with x above y means there is none and leaves the fields empty, and the rest are real
// limits shown with five significant digits.
void CMainWindow::fillThresholdFields(QPointF range) const
{
    QString minimum;
    QString maximum;
    if (range == QPointF(2.0, 0.0))
    {
        minimum = maximum = "-Multiple-";
    }
    else if (range.x() <= range.y())
    {
        minimum = QString::number(range.x(), 'g', 5);
        maximum = QString::number(range.y(), 'g', 5);
    }
    QPointF sliderRange = range.x() > range.y() ? QPointF(0.0, 1.0) : range;
    // A slider takes no empty range: equal ends sit in the middle of one around them.
    if (sliderRange.x() == sliderRange.y())
    {
        // Equal ends at 4 give a half width of 2 and a slider from 2 to 6. At 0 the lower bound of
        // 1 applies and the slider runs from -0.5 to 0.5. The handles still get the original
        // value, so both stand in the middle.
        const double half = 0.5 * std::max(1.0, std::abs(sliderRange.x()));
        sliderRange = QPointF(sliderRange.x() - half, sliderRange.y() + half);
    }
    // Held while the slider is filled from code, so that the new range and handle positions are
    // not passed on as if the user had dragged them.
    m_pThresholdSlider->m_bHoldSignals = true;
    m_pMinThresholdField->setText(minimum);
    m_pMinThresholdField->repaint();
    m_pMaxThresholdField->setText(maximum);
    m_pMaxThresholdField->repaint();
    m_pThresholdSlider->setRange(sliderRange);
    const QPointF handles = range.x() > range.y() ? sliderRange : range;
    m_pThresholdSlider->setHandleValue(0, handles.x());
    m_pThresholdSlider->setHandleValue(1, handles.y());
    m_pThresholdSlider->m_bHoldSignals = false;
}

void CMainWindow::updatePossibleActions() const
{
    if (m_bExiting || !m_pUndoAction)
        return;
    updatePossibleActions(getActiveSimulation(-1) ? getSelectedSelectable(-1, -1) : QVector<ISelectable*>());
}

// Sets the actions and fields from the given selection, which refreshView reads once and shares
// with announceSelection. Without an active simulation the list is ignored and treated as empty.
void CMainWindow::updatePossibleActions(const QVector<ISelectable*>& selected) const
{
    if (m_bExiting || !m_pUndoAction)
        return;
    const_cast<CMainWindow*>(this)->refreshUndoRedoActions();
    const qint64 viewId = getActiveViewId();
    ISimulation* simulation = getActiveSimulation(-1);
    // A module is looked up only for an existing simulation, so a non-null module also vouches for
    // the simulation pointer in the save checks and in the last call.
    CModuleInterface* module = simulation ? ModuleManager()->getModule(simulation->getModuleType()) : nullptr;
    const QVector<ISelectable*> selection = simulation ? selected : QVector<ISelectable*>();
    const bool hasSimulation = simulation != nullptr;
    const bool hasSelection = !selection.isEmpty();

    m_pExportSimulationRestartAction->setEnabled(hasSimulation);
    m_pSaveAction->setEnabled(module && module->enableSaveSimulation(simulation->getId()));
    m_pSaveAsAction->setEnabled(module && module->enableSaveAsSimulation(simulation->getId()));
    m_pDeleteAction->setEnabled(hasSimulation && simulation->canDeleteSelected(viewId));
    m_pDuplicateAction->setEnabled(hasSimulation && simulation->canDuplicateSelected(viewId));
    const bool transform = hasSimulation && simulation->canTransformSelected(viewId);
    for (QAction* action : {m_pTranslateAction, m_pRotateAction, m_pScaleAction, m_pMirrorAction,
                            m_pResetTransformAction})
        action->setEnabled(transform);
    for (QAction* action : {m_pSelectAllAction, m_pDeselectAllAction, m_pToggleSelectionAction,
                            m_pSelectAdjacentAction})
        action->setEnabled(hasSimulation);
    m_pScalarField->setEnabled(hasSelection);
    m_pVectorField->setEnabled(hasSelection);
    for (QAction* action : {m_pBrowseScalarAction, m_pBrowseVectorAction, m_pBrowseThresholdAction})
        action->setEnabled(hasSelection);

    const CSelectable::SSharedDisplay shared = m_pSharedDisplay->read(selection);
    showVariable(m_pScalarField, shared.scalarVariable);
    showVariable(m_pVectorField, shared.vectorVariable);
    const qint64 thresholdVariable = shared.thresholdVariable;
    showVariable(m_pThresholdVariableField, thresholdVariable);
    const qint64 thresholdState = shared.thresholdEnabled;
    // The state is cast directly and so has to follow Qt::CheckState: 0 unchecked, 1 partially
    // checked, 2 checked.
    m_pThresholdCheckBox->setCheckState(Qt::CheckState(thresholdState));
    // A partly checked state counts as on, so items that differ in it can still be edited
    // together. A negative variable marker keeps the widgets disabled, as there is no single
    // variable whose values the limits could refer to.
    const bool thresholdWidgets = thresholdState != 0 && thresholdVariable >= 0 &&
                                  VariableManager()->getVariable(thresholdVariable) != nullptr;
    m_pThresholdSlider->setEnabled(thresholdWidgets);
    m_pMinThresholdField->setEnabled(thresholdWidgets);
    m_pMaxThresholdField->setEnabled(thresholdWidgets);
    // Filled even when the widgets are disabled, so limits of an earlier selection do not stay
    // visible.
    fillThresholdFields(shared.thresholdRange);

    for (QAction* action : {m_pColormapAction, m_pLocalRangeAction, m_pGlobalRangeAction, m_pColormapDialogAction,
                            m_pVectorDialogAction, m_pUnifyAction})
        action->setEnabled(hasSelection);
    // Comes last, so the module works on top of the general states set above.
    if (module)
        module->refreshActions(viewId, simulation->getId());
}
