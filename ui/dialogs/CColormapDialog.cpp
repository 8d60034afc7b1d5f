/*
 * Edits the colormap, value range, contour count and legend of the selected elements, writing each
 * change straight to them and redrawing the view. setViewSimulationId() binds the dialog: it
 * captures the selection, backs up the colormaps and fills the widgets. Range and table edits then
 * pass through updateSelectableColormap(), most legend edits through legendChanged(). OK keeps
 * what was applied, while reject() puts the backups back. m_bUpdate keeps the handlers quiet while
 * code fills the widgets, and m_bRangeShown tells whether edits carry a range or the color table
 * alone.
 */
#include "ui/dialogs/CColormapDialog.h"
#include "ui_CColormapDialog.h"

#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/NameLists.h"
#include "selection/CSelectable.h"
#include "view/AnnotationEditing.h"
#include "view/ViewDrawables.h"

#include <QIcon>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// Ten significant digits, with an exponent for large values: 0.5 gives "0.5", 12345678901 gives
// "1.23456789e+10".
QString rangeText(double value)
{
    return QString::number(value, 'g', 10);
}

// Gives null for an element of another class, so callers test the result before using it.
CSelectable* asSelectable(ISelectable* selectable)
{
    return dynamic_cast<CSelectable*>(selectable);
}

// The icon of a visibility button for the element's state.
QIcon visibilityIcon(bool visible)
{
    return QIcon(visible ? ":/Icons/visible.png" : ":/Icons/novisible.ico");
}
} // namespace

CColormapDialog::CColormapDialog(QWidget* parent) : QDialog(parent), m_pUi(new Ui::CColormapDialog)
{
    // Raised before the widgets are filled, because filling them emits the same signals as a
    // user's edit and the handlers would act on them.
    m_bUpdate = true;
    m_pUi->setupUi(this);
    Preferences()->updateFont(this, false);
    m_pUi->m_pColormapCB->clear();
    m_pUi->m_pColormapCB->addItems(getColormapNameList());
    m_pUi->m_pColormapCB->setCurrentIndex(0);
    m_pUi->m_pContourAmountE->setValue(16);
    connect(m_pUi->m_pSlider, &CRangeSlider::MinValueChanged, this, &CColormapDialog::SlotMinValueChanged);
    connect(m_pUi->m_pSlider, &CRangeSlider::MaxValueChanged, this, &CColormapDialog::SlotMaxValueChanged);
    m_pUi->m_pSlider->setIsFlip(true);
    m_pUi->m_pTabWidget->setCurrentIndex(0);
    // A dialog never bound has no legend to edit.
    m_pUi->m_pLegendTab->setEnabled(false);
    // Called directly, since the guarded combo box handler returns before drawing the preview.
    showPreview();
    m_bUpdate = false;
}

CColormapDialog::~CColormapDialog()
{
    delete m_pUi;
}

void CColormapDialog::showPreview()
{
    m_pUi->m_pColormapPic->setPixmap(m_Colormap.getPixmap(10));
}

// Does nothing until setViewSimulationId() has set a view, so setColormap() also works on an
// unbound dialog.
void CColormapDialog::redraw() const
{
    if (m_bBound)
        WidgetManager()->refreshView(m_nViewId, false, true);
}

void CColormapDialog::setColormap(const CColormap& colormap)
{
    // The guard is lowered so that the handler below does its full work, applying the table to the
    // selection, and is then put back to whatever the caller had.
    const bool guarded = m_bUpdate;
    m_bUpdate = false;
    on_m_pColormapCB_currentIndexChanged(int(colormap.m_nColormap));
    m_bUpdate = guarded;
    // The handler ignores an index outside the name list, so the kind is stored here in any case.
    m_Colormap.m_nColormap = colormap.m_nColormap;
    const QPointF range = colormap.m_bBindToLocalRange && colormap.hasLocalRange() ? colormap.m_LocalRange
                                                                                   : colormap.m_Range;
    // setText() emits no editingFinished, so the range is displayed here without being applied.
    m_pUi->m_pMinE->setText(rangeText(range.x()));
    m_pUi->m_pMaxE->setText(rangeText(range.y()));
}

// Binds the dialog to what is selected in one view and simulation. An unknown simulation changes
// nothing. The order matters: awaited ranges are settled before ranges are read, and colormaps are
// backed up before any edit can reach them.
void CColormapDialog::setViewSimulationId(qint64 viewId, qint64 simulationId, bool deselect)
{
    if (!SimulationManager()->getSimulation(simulationId))
        return;
    // The range shown is the one applied at the step shown: one awaited takes the values shown now.
    takeAwaitedColormapRanges(viewId);
    m_Selection = SelectableManager()->getSelectedSelectableList(viewId, simulationId, -1);
    m_GlobalRange = SelectableManager()->getSelectableVariableRange(viewId, simulationId, m_Selection);
    const QPointF current = SelectableManager()->getSelectableRange(m_Selection, false);
    m_SelectionRange = SelectableManager()->getSelectableRange(m_Selection, true);
    // m_Selection keeps the elements after they are deselected, so later edits still reach them
    // and closing can select them again.
    for (ISelectable* s : qAsConst(m_Selection))
    {
        if (CSelectable* selectable = asSelectable(s))
            selectable->backupColormap();
        if (deselect)
            s->setIsSelected(false);
    }

    m_pLegend = nullptr;
    // The legend can be edited only when exactly one element is selected and it supports one;
    // otherwise the tab stays disabled.
    if (m_Selection.size() == 1)
    {
        CSelectable* only = asSelectable(m_Selection.first());
        if (only && only->getIsSupportAnnotationColormap())
            m_pLegend = only->getAnnotationColormap();
    }
    m_pUi->m_pLegendTab->setEnabled(m_pLegend != nullptr);

    // The widgets show the values of the first element. Under the guard nothing is written back,
    // so in a mixed selection the other elements keep their own values until the user edits
    // something.
    m_bUpdate = true;
    if (m_pLegend)
        initializeLegendData();
    const CSelectable* first = m_Selection.isEmpty() ? nullptr : asSelectable(m_Selection.first());
    const ColormapName_e kind = first ? first->getColormapName() : ColormapName_RGBLinear;
    m_pUi->m_pColormapCB->setCurrentIndex(int(kind));
    m_Colormap.m_nColormap = kind;
    showPreview();
    const qint64 contours = first ? first->getContourCount() : 16;
    // A count below 1 is shown as 16: 0 becomes 16, while 8 stays 8.
    m_pUi->m_pContourAmountE->setValue(int(contours < 1 ? 16 : contours));
    m_bUpdate = false;

    // An inverted range, or one whose maximum is still -DBL_MAX, holds no values. The slider still
    // needs a span, so it gets 0 to 100, and the flag remembers that this is not a range to apply.
    m_bGlobalRangeHad = !(m_GlobalRange.x() > m_GlobalRange.y() || m_GlobalRange.y() == -DBL_MAX);
    if (!m_bGlobalRangeHad)
        m_GlobalRange = QPointF(0.0, 100.0);
    const bool coloured = !SelectableManager()->getSelectableVariableIdList(m_Selection).isEmpty();
    // Elements coloured by a variable need both a selection range and a current one. If either is
    // missing, the fields stay empty and edits change just the color table until the user gives a
    // range. Uncoloured elements count as having a range shown.
    m_bRangeShown = !coloured || (CColormap::isRangeHad(m_SelectionRange) && CColormap::isRangeHad(current));
    // Held while the handles are placed, so that the move does not come back through the slider
    // slots as an edit.
    m_pUi->m_pSlider->m_bHoldSignals = true;
    if (m_bRangeShown && CColormap::isRangeHad(current))
    {
        // The range applied, as it is: the slider's range widens to hold it.
        m_pUi->m_pSlider->setRange(QPointF(std::min(current.x(), m_GlobalRange.x()),
                                           std::max(current.y(), m_GlobalRange.y())));
        // With 20 to 150 applied and a global range of 0 to 100, the slider spans 0 to 150 and the
        // handles stand at 20 and 150.
        showRange(current);
    }
    else if (m_bRangeShown)
    {
        // Nothing coloured by a variable: the default range.
        m_pUi->m_pSlider->setRange(m_GlobalRange);
        showRange(QPointF(0.0, 100.0));
    }
    else
    {
        m_pUi->m_pSlider->setRange(m_GlobalRange);
        m_pUi->m_pSlider->setHandleValue(0, m_GlobalRange.x());
        m_pUi->m_pSlider->setHandleValue(1, m_GlobalRange.y());
        m_pUi->m_pMinE->clear();
        m_pUi->m_pMaxE->clear();
    }
    m_pUi->m_pSlider->m_bHoldSignals = false;
    m_nViewId = viewId;
    // From here on redraw() has a view to refresh, so the deselection above can be shown.
    m_bBound = true;
    if (deselect)
        redraw();
}

// Puts handles and fields on the same range without applying it. Callers hold the slider's signals
// around this call and apply the range themselves if they want to.
void CColormapDialog::showRange(QPointF range)
{
    m_pUi->m_pSlider->setHandleValue(0, range.x());
    m_pUi->m_pSlider->setHandleValue(1, range.y());
    m_pUi->m_pMinE->setText(rangeText(range.x()));
    m_pUi->m_pMaxE->setText(rangeText(range.y()));
}

void CColormapDialog::updateSelectableColormap()
{
    // The slider handles are the source of the range; the text fields are not read.
    updateSelectableColormap(QPointF(m_pUi->m_pSlider->getHandleValue(0), m_pUi->m_pSlider->getHandleValue(1)));
}

// Writes the current table, and the range if one is shown, to every selected CSelectable, then
// redraws once for the whole selection.
void CColormapDialog::updateSelectableColormap(QPointF range)
{
    m_Colormap.setRange(range);
    for (ISelectable* s : qAsConst(m_Selection))
    {
        CSelectable* selectable = asSelectable(s);
        if (!selectable)
            continue;
        // Without a range shown only the table changes.
        if (!m_bRangeShown)
        {
            selectable->setColormapName(m_Colormap.m_nColormap, false);
            continue;
        }
        selectable->setColormap(m_Colormap, false);
        // Unbound from the local range, so that the range given here is the one that counts.
        selectable->setBindColormapToLocalRange(false, false);
    }
    redraw();
}

// Switches from empty fields to a shown range the first time the user gives one. It must run
// before updateSelectableColormap(), which would otherwise apply the table alone. Both fields are
// filled, because moving one handle puts both ends into effect.
void CColormapDialog::beginShowingRange()
{
    if (m_bRangeShown)
        return;
    m_bRangeShown = true;
    m_pUi->m_pMinE->setText(rangeText(m_pUi->m_pSlider->getHandleValue(0)));
    m_pUi->m_pMaxE->setText(rangeText(m_pUi->m_pSlider->getHandleValue(1)));
}

void CColormapDialog::SlotMinValueChanged(double value)
{
    beginShowingRange();
    m_pUi->m_pMinE->setText(rangeText(value));
    updateSelectableColormap();
}

void CColormapDialog::SlotMaxValueChanged(double value)
{
    beginShowingRange();
    m_pUi->m_pMaxE->setText(rangeText(value));
    updateSelectableColormap();
}

void CColormapDialog::on_m_pColormapCB_currentIndexChanged(int index)
{
    // Index -1 arrives when the box is emptied, as clear() does in the constructor.
    if (m_bUpdate || index < 0 || index >= getColormapNameList().size())
        return;
    m_Colormap.m_nColormap = ColormapName_e(index);
    showPreview();
    updateSelectableColormap();
}

// The entries work as commands: 1 applies the global range, 2 the range of the selection, and the
// box then returns to entry 0. That reset emits no activated signal, so the handler does not run
// again.
void CColormapDialog::on_m_pRangeCB_activated(int index)
{
    if (index != 1 && index != 2)
        return;
    m_pUi->m_pRangeCB->setCurrentIndex(0);
    // A range that is not had (no values at this step, the default of a variable without any) is
    // no range to apply.
    const QPointF range = index == 1 ? m_GlobalRange : m_SelectionRange;
    // The global range is judged by its flag and not by its numbers, since the 0 to 100 put in for
    // a missing one looks like a real range.
    if (index == 1 ? !m_bGlobalRangeHad : !CColormap::isRangeHad(range))
        return;
    m_bRangeShown = true;
    m_pUi->m_pSlider->m_bHoldSignals = true;
    showRange(range);
    m_pUi->m_pSlider->m_bHoldSignals = false;
    updateSelectableColormap();
}

// Applies an end typed into a field; handle 0 is the minimum, 1 the maximum. Empty text means the
// global end, and unreadable text keeps the handle's value. The result cannot pass the other end:
// with handles at 20 and 80, a minimum of 95 becomes 80.
void CColormapDialog::rangeFieldEdited(int handle)
{
    CRangeSlider* slider = m_pUi->m_pSlider;
    CLineEdit* field = handle == 0 ? m_pUi->m_pMinE : m_pUi->m_pMaxE;
    // Read before beginShowingRange(), which may overwrite the field.
    const QString text = field->text().trimmed();
    // Without a range shown, an empty field gives none.
    if (!m_bRangeShown && text.isEmpty())
        return;
    beginShowingRange();
    field->setText(text);
    bool ok = false;
    double value = text.toDouble(&ok);
    if (text.isEmpty())
        value = handle == 0 ? m_GlobalRange.x() : m_GlobalRange.y();
    else if (!ok || !std::isfinite(value))
        value = slider->getHandleValue(handle);
    // 1 - handle is the opposite handle: 0 gives 1 and 1 gives 0.
    const double other = slider->getHandleValue(1 - handle);
    value = handle == 0 ? std::min(value, other) : std::max(value, other);
    // The range grows to hold a typed end outside it.
    if (handle == 0 && value < slider->m_dMin)
        slider->setRange(QPointF(value, slider->m_dMax));
    if (handle == 1 && value > slider->m_dMax)
        slider->setRange(QPointF(slider->m_dMin, value));
    slider->m_bHoldSignals = true;
    slider->setHandleValue(handle, value);
    slider->m_bHoldSignals = false;
    // Written again because the value may differ from what was typed after the fallback or the
    // limit.
    field->setText(rangeText(value));
    updateSelectableColormap();
}

void CColormapDialog::on_m_pMinE_editingFinished()
{
    rangeFieldEdited(0);
}

void CColormapDialog::on_m_pMaxE_editingFinished()
{
    rangeFieldEdited(1);
}

void CColormapDialog::on_m_pContourAmountE_valueChanged(int count)
{
    if (m_bUpdate)
        return;
    // The count is set on the elements directly and is no part of m_Colormap, so this does not go
    // through updateSelectableColormap().
    for (ISelectable* s : qAsConst(m_Selection))
    {
        if (CSelectable* selectable = asSelectable(s))
            selectable->setContourCount(count, false);
    }
    redraw();
}

// The edits already reached the elements as they were made, so OK only selects the elements again
// and closes.
void CColormapDialog::on_m_pOKB_clicked()
{
    for (ISelectable* s : qAsConst(m_Selection))
        s->setIsSelected(true);
    redraw();
    accept();
}

void CColormapDialog::on_m_pCancelB_clicked()
{
    reject();
}

// Undoes the edits, then closes. Escape and the window's close button end here too, as QDialog
// routes them to reject(). The flag lets the restore run once; a further call just closes.
void CColormapDialog::reject()
{
    if (!m_bRestored)
    {
        m_bRestored = true;
        for (ISelectable* s : qAsConst(m_Selection))
        {
            if (CSelectable* selectable = asSelectable(s))
                selectable->restoreColormap();
            s->setIsSelected(true);
        }
        // m_pLegend is set only for a selection of one, so the first element is the legend's
        // owner.
        if (m_pLegend && !m_Selection.isEmpty())
        {
            if (CSelectable* first = asSelectable(m_Selection.first()))
                if (CAnnotationColormap* legend = first->getAnnotationColormap())
                {
                    *legend = m_LegendCopy;
                    legend->UpdateSize();
                }
        }
        redraw();
    }
    QDialog::reject();
}

// ---------------------------------------------------------------------------
// Legend

void CColormapDialog::openInLegend()
{
    m_pUi->m_pTabWidget->setCurrentIndex(1);
}

// Takes the snapshot that reject() restores, then fills the legend tab. The earlier guard state is
// put back instead of false, because setViewSimulationId() still has widgets to fill under its own
// guard.
void CColormapDialog::initializeLegendData()
{
    if (!m_pLegend)
        return;
    const bool guarded = m_bUpdate;
    m_bUpdate = true;
    m_LegendCopy = *m_pLegend;
    const CAnnotationColormap& legend = *m_pLegend;
    m_pUi->m_pTitleE->setText(legend.m_sTitle);
    m_pUi->m_pTitleVisibleB->setIcon(visibilityIcon(legend.m_bTitleVisible));
    m_pUi->m_pSubTitleE->setText(legend.m_sSubTitle);
    m_pUi->m_pSubTitleVisibleB->setIcon(visibilityIcon(legend.m_bSubTitleVisible));
    m_pUi->m_pLabelE->setValue(int(legend.m_nLabelCount));
    m_pUi->m_pLabelVisibleB->setIcon(visibilityIcon(legend.m_bLabelVisible));
    m_pUi->m_pNumericalFormatCB->setCurrentIndex(int(legend.m_nNumericalFormat));
    m_pUi->m_pFloatingPointE->setValue(int(legend.m_nFloatingPoint));
    m_pUi->m_pColorbarWidthE->setValue(legend.m_ColorbarSize.width());
    m_pUi->m_pColorbarHeightE->setValue(legend.m_ColorbarSize.height());
    m_pUi->m_pBackgroundCB->setCurrentIndex(AnnotationEditing::backgroundIndex(legend));
    m_pUi->m_pShowLegendCB->setChecked(legend.getVisible());
    m_bUpdate = guarded;
}

// For edits that can change the legend's extent, such as text, fonts, counts and bar size; color
// edits just redraw. The caller must have checked m_pLegend.
void CColormapDialog::legendChanged()
{
    m_pLegend->UpdateSize();
    redraw();
}

// The reference leads into the legend itself, so an accepted color needs no copying back; a
// declined choice skips the redraw.
void CColormapDialog::chooseLegendColor(QColor& color)
{
    if (AnnotationEditing::chooseColor(nullptr, color))
        redraw();
}

void CColormapDialog::chooseLegendFont(QFont& font)
{
    if (AnnotationEditing::chooseFont(nullptr, font))
        legendChanged();
}

// Flips the legend's own flag and sets the icon from the new value, so button and legend agree.
void CColormapDialog::flipLegendVisible(bool& visible, QPushButton* button)
{
    visible = !visible;
    button->setIcon(visibilityIcon(visible));
    legendChanged();
}

void CColormapDialog::on_m_pTitleE_textChanged(const QString& text)
{
    // Unlike editingFinished, textChanged also fires on setText(), so filling the tab would write
    // back without this guard.
    if (m_bUpdate || !m_pLegend)
        return;
    m_pLegend->m_sTitle = text;
    legendChanged();
}

void CColormapDialog::on_m_pTitleColorB_clicked()
{
    // A click comes from the user and not from filling the widgets, so testing for a legend is
    // enough.
    if (m_pLegend)
        chooseLegendColor(m_pLegend->m_TitleColor);
}

void CColormapDialog::on_m_pTitleFontB_clicked()
{
    if (m_pLegend)
        chooseLegendFont(m_pLegend->m_TitleFont);
}

void CColormapDialog::on_m_pTitleVisibleB_clicked()
{
    if (m_pLegend)
        flipLegendVisible(m_pLegend->m_bTitleVisible, m_pUi->m_pTitleVisibleB);
}

void CColormapDialog::on_m_pSubTitleE_textChanged(const QString& text)
{
    if (m_bUpdate || !m_pLegend)
        return;
    m_pLegend->m_sSubTitle = text;
    legendChanged();
}

void CColormapDialog::on_m_pSubTitleColorB_clicked()
{
    if (m_pLegend)
        chooseLegendColor(m_pLegend->m_SubTitleColor);
}

void CColormapDialog::on_m_pSubTitleFontB_clicked()
{
    if (m_pLegend)
        chooseLegendFont(m_pLegend->m_SubTitleFont);
}

void CColormapDialog::on_m_pSubTitleVisibleB_clicked()
{
    if (m_pLegend)
        flipLegendVisible(m_pLegend->m_bSubTitleVisible, m_pUi->m_pSubTitleVisibleB);
}

void CColormapDialog::on_m_pLabelE_valueChanged(int count)
{
    // setValue() in initializeLegendData() emits this signal as well, hence the guard.
    if (m_bUpdate || !m_pLegend)
        return;
    m_pLegend->m_nLabelCount = count;
    legendChanged();
}

void CColormapDialog::on_m_pLabelColorB_clicked()
{
    if (m_pLegend)
        chooseLegendColor(m_pLegend->m_LabelColor);
}

void CColormapDialog::on_m_pLabelFontB_clicked()
{
    if (m_pLegend)
        chooseLegendFont(m_pLegend->m_LabelFont);
}

void CColormapDialog::on_m_pLabelVisibleB_clicked()
{
    if (m_pLegend)
        flipLegendVisible(m_pLegend->m_bLabelVisible, m_pUi->m_pLabelVisibleB);
}

void CColormapDialog::on_m_pNumericalFormatCB_currentIndexChanged(int index)
{
    // A negative index means that no format is chosen, so the legend keeps the one it has.
    if (m_bUpdate || !m_pLegend || index < 0)
        return;
    m_pLegend->m_nNumericalFormat = index;
    legendChanged();
}

void CColormapDialog::on_m_pFloatingPointE_valueChanged(int digits)
{
    if (m_bUpdate || !m_pLegend)
        return;
    m_pLegend->m_nFloatingPoint = digits;
    legendChanged();
}

void CColormapDialog::on_m_pColorbarWidthE_valueChanged(int width)
{
    if (m_bUpdate || !m_pLegend)
        return;
    // Changes the width alone; the height has its own handler.
    m_pLegend->m_ColorbarSize.setWidth(width);
    legendChanged();
}

void CColormapDialog::on_m_pColorbarHeightE_valueChanged(int height)
{
    if (m_bUpdate || !m_pLegend)
        return;
    m_pLegend->m_ColorbarSize.setHeight(height);
    legendChanged();
}

void CColormapDialog::on_m_pBackgroundCB_currentIndexChanged(int index)
{
    if (m_bUpdate || !m_pLegend)
        return;
    // The index has the meaning that AnnotationEditing::backgroundIndex() gave it when the box was
    // filled.
    AnnotationEditing::setBackground(*m_pLegend, index);
    redraw();
}

void CColormapDialog::on_m_pBackgroundColorB_clicked()
{
    // Without a legend the test stops early, so no color dialog opens and nothing is dereferenced.
    if (m_pLegend && AnnotationEditing::chooseBackgroundColor(nullptr, *m_pLegend))
        redraw();
}

void CColormapDialog::on_m_pShowLegendCB_clicked(bool checked)
{
    // setChecked() does not emit clicked, so this handler needs no m_bUpdate test.
    if (!m_pLegend)
        return;
    m_pLegend->setVisible(checked);
    redraw();
}
