// The colour, variable and colormap commands on the selected items: wireframe
// and shade colours, rainbow colours, line thickness, typed and browsed
// variables, colormap ranges, the legend switch, the colormap and vector
// dialogs and unify.

#include "ui/window/CMainWindow.h"

#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"
#include "selection/CSelectable.h"
#include "ui/dialogs/CColormapDialog.h"
#include "ui/dialogs/CVariableDialog.h"
#include "ui/dialogs/CVectorDialog.h"
#include "view/CAnnotationColormap.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidgetItem>

namespace
{
CSelectable* asSelectable(ISelectable* selectable)
{
    return dynamic_cast<CSelectable*>(selectable);
}

// Offers the stored colour in the colour dialog and keeps the one chosen; false when cancelled.
bool pickColor(QColor& stored, const QString& title)
{
    QColor chosen;
    if (!Prompt().color(nullptr, stored, title, false, &chosen))
        return false;
    stored = chosen;
    return true;
}

// A variable dialog in pick mode over one simulation's variables of a kind (0 scalar, 1 vector).
void preparePicker(CVariableDialog& dialog, qint64 simulationId, qint64 variableType)
{
    dialog.m_nVariableType = variableType;
    dialog.setSimulationId(simulationId);
    dialog.setEditMode(false);
}
}

// Colours and line thickness.

void CMainWindow::SlotWireframeColor()
{
    if (pickColor(m_WireframeColor, "Wireframe Color"))
        setSelectableColor(true);
}

void CMainWindow::SlotShadedColor()
{
    if (pickColor(m_ShadeColor, "Shade Color"))
        setSelectableColor(false);
}

void CMainWindow::SlotRainbowColor()
{
    const qint64 viewId = getActiveViewId();
    if (viewId == -1)
        return;
    const QVector<ISelectable*> selection = getSelectedSelectable(-1, -1);
    if (selection.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    ISimulation* simulation = getActiveSimulation(-1);
    if (simulation)
        startSelectionAction(simulation, selection, false);
    // Evenly spaced colours of the default table; children keep their own.
    const CColormap colormap;
    const int count = selection.size();
    for (int i = 0; i < count; ++i)
    {
        CSelectable* selectable = asSelectable(selection.at(i));
        if (!selectable)
            continue;
        const QColor color = colormap.getColor(double(i) / double(count));
        selectable->setWireframeColor(color, false);
        selectable->setShadeColor(color, false);
    }
    refreshView(viewId, true, true);
    if (simulation)
        simulation->endAction(false);
    QApplication::restoreOverrideCursor();
}

void CMainWindow::SlotLineThickness()
{
    const QVector<ISelectable*> selection = getSelectedSelectable(-1, -1);
    if (selection.isEmpty())
        return;
    const CSelectable* first = asSelectable(selection.first());
    double thickness = first ? first->getLineThickness() : -1.0;
    if (thickness == -1.0)
        thickness = double(float(Preferences()->m_dLineThickness));
    double chosen = thickness;
    // A cancelled dialog changes nothing.
    if (!Prompt().real(this, "Line Thickness", "Enter line thickness:", thickness, 0.1, 10.0, 1, &chosen))
        return;
    setSelectableThickness(chosen);
}

// Variables.

void CMainWindow::variableFieldEntered(QLineEdit* field, qint64 variableType)
{
    // The message box below must not set the slot off again.
    const QSignalBlocker blocker(field);
    const QString text = field->text();
    const ISimulation* simulation = getActiveSimulation(-1);
    if (text.isEmpty() || !simulation || simulation->getId() == -1)
        return;
    CVariableDialog dialog;
    preparePicker(dialog, simulation->getId(), variableType);
    QTreeWidgetItem typed;
    typed.setText(0, text);
    dialog.setVariableId(&typed);
    if (dialog.m_nVariableId == -1)
    {
        Prompt().message(nullptr, PromptCritical, "Invalid Value",
                         QString("This is not a valid value for the %1.").arg(variableType == 0 ? "scalar" : "vector"),
                         PromptButton::Ok);
        return;
    }
    // Leaving the field after Return finishes it again, often through a press on a button: the
    // variable the selection already shows is not set again, so no redraw hands that press's
    // release to the button before the press itself.
    const QVector<ISelectable*> selection = getSelectedSelectable(-1, -1);
    const qint64 shown =
        variableType == 0 ? CSelectable::getScalarVariable(selection) : CSelectable::getVectorVariable(selection);
    if (shown == dialog.m_nVariableId)
        return;
    setSelectableVariableId(variableType == 0 ? VariableScalar : VariableVector, dialog.m_nVariableId);
}

void CMainWindow::browseVariable(qint64 variableType, VariableType_e target)
{
    const ISimulation* simulation = getActiveSimulation(-1);
    if (!simulation || simulation->getId() == -1)
        return;
    CVariableDialog dialog;
    preparePicker(dialog, simulation->getId(), variableType);
    if (Prompt().dialog(&dialog) == QDialog::Accepted)
        setSelectableVariableId(target, dialog.m_nVariableId);
}

void CMainWindow::SlotOnScalarFunctionEntered()
{
    variableFieldEntered(m_pScalarField, 0);
}

void CMainWindow::SlotOnVectorFunctionEntered()
{
    variableFieldEntered(m_pVectorField, 1);
}

void CMainWindow::SlotBrowseScalar()
{
    browseVariable(0, VariableScalar);
}

void CMainWindow::SlotBrowseVector()
{
    browseVariable(1, VariableVector);
}

void CMainWindow::SlotBrowseThreshold()
{
    browseVariable(0, VariableThreshold);
}

// Colormaps.

void CMainWindow::applyColormapRange(bool local)
{
    ISimulation* simulation = getActiveSimulation(-1);
    if (!simulation)
        return;
    const qint64 viewId = getActiveViewId();
    const QVector<ISelectable*> selection = getSelectedSelectable(-1, -1);
    const QPointF range = local ? SelectableManager()->getSelectableRange(selection, true)
                                : SelectableManager()->getSelectableVariableRange(viewId, simulation->getId(), selection);
    if (range.x() > range.y())
        return;
    simulation->startAction();
    const bool withDetached = getApplyToChildren();
    for (ISelectable* s : selection)
    {
        if (CSelectable* selectable = asSelectable(s))
            selectable->setColormapValueRange(
                range, local ? ColormapRangeShownValues : ColormapRangeWholeVariable, withDetached);
    }
    refreshView(viewId, true, false);
    simulation->endAction(false);
}

void CMainWindow::SlotLocalRange()
{
    applyColormapRange(true);
}

void CMainWindow::SlotGlobalRange()
{
    applyColormapRange(false);
}

void CMainWindow::SlotToggleColormapLegend()
{
    for (ISelectable* s : getSelectedSelectable(-1, -1))
    {
        const CSelectable* selectable = asSelectable(s);
        if (CAnnotationColormap* legend = selectable ? selectable->getAnnotationColormap() : nullptr)
            legend->setVisible(!legend->getVisible());
    }
    refreshView(getActiveViewId(), true, true);
}

void CMainWindow::SlotColormapDialog()
{
    ISimulation* simulation = getActiveSimulation(-1);
    if (!simulation)
        return;
    CColormapDialog dialog;
    dialog.setColormap(m_Colormap);
    dialog.setViewSimulationId(getActiveViewId(), simulation->getId(), true);
    // Whatever the dialog leaves changed is one step: none after Cancel, which puts all back.
    simulation->startAction();
    Prompt().dialog(&dialog);
    simulation->endAction(false);
}

void CMainWindow::SlotVectorDialog()
{
    ISimulation* simulation = getActiveSimulation(-1);
    if (!simulation)
        return;
    simulation->startAction();
    CVectorDialog dialog;
    dialog.setViewSimulationId(getActiveViewId(), simulation->getId());
    Prompt().dialog(&dialog);
    simulation->endAction(false);
}

void CMainWindow::SlotUnify()
{
    ISimulation* simulation = getActiveSimulation(-1);
    if (!simulation)
        return;
    const QVector<ISelectable*> selection = getSelectedSelectable(-1, -1);
    const CSelectable* selectable = selection.size() == 1 ? asSelectable(selection.first()) : nullptr;
    if (!selectable || selectable->getUnifyType() == -1)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    simulation->startAction();
    selectable->unifyToSelectable();
    simulation->endAction(false);
    QApplication::restoreOverrideCursor();
}
