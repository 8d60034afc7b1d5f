#include "ui/dialogs/CColormapDialog.h"
#include "ui_CColormapDialog.h"

#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/NameLists.h"
#include "selection/CSelectable.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
QString rangeText(double value)
{
    return QString::number(value, 'g', 10);
}

CSelectable* asSelectable(ISelectable* selectable)
{
    return dynamic_cast<CSelectable*>(selectable);
}
}

CColormapDialog::CColormapDialog(QWidget* parent) : QDialog(parent), m_pUi(new Ui::CColormapDialog)
{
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

void CColormapDialog::redraw() const
{
    if (m_bBound)
        WidgetManager()->refreshView(m_nViewId, false, true);
}

void CColormapDialog::setColormap(const CColormap& colormap)
{
    const bool guarded = m_bUpdate;
    m_bUpdate = false;
    on_m_pColormapCB_currentIndexChanged(int(colormap.m_nColormap));
    m_bUpdate = guarded;
    m_Colormap.m_nColormap = colormap.m_nColormap;
    const QPointF range = colormap.m_bBindToLocalRange && colormap.hasLocalRange() ? colormap.m_LocalRange
                                                                                   : colormap.m_Range;
    m_pUi->m_pMinE->setText(rangeText(range.x()));
    m_pUi->m_pMaxE->setText(rangeText(range.y()));
}

void CColormapDialog::setViewSimulationId(qint64 viewId, qint64 simulationId, bool deselect)
{
    if (!SimulationManager()->getSimulation(simulationId))
        return;
    m_Selection = SelectableManager()->getSelectedSelectableList(viewId, simulationId, -1);
    m_GlobalRange = SelectableManager()->getSelectableVariableRange(viewId, simulationId, m_Selection);
    const QPointF current = SelectableManager()->getSelectableRange(m_Selection, false);
    m_SelectionRange = SelectableManager()->getSelectableRange(m_Selection, true);
    for (ISelectable* s : qAsConst(m_Selection))
    {
        if (CSelectable* selectable = asSelectable(s))
            selectable->backupColormap();
        if (deselect)
            s->setIsSelected(false);
    }

    m_bUpdate = true;
    const CSelectable* first = m_Selection.isEmpty() ? nullptr : asSelectable(m_Selection.first());
    const ColormapName_e kind = first ? first->getColormapName() : ColormapName_RGBLinear;
    m_pUi->m_pColormapCB->setCurrentIndex(int(kind));
    m_Colormap.m_nColormap = kind;
    showPreview();
    const qint64 contours = first ? first->getContourCount() : 16;
    m_pUi->m_pContourAmountE->setValue(int(contours < 1 ? 16 : contours));
    m_bUpdate = false;

    if (m_GlobalRange.x() > m_GlobalRange.y() || m_GlobalRange.y() == -DBL_MAX)
        m_GlobalRange = QPointF(0.0, 100.0);
    m_pUi->m_pSlider->setRange(m_GlobalRange);
    double lo = std::max(current.x(), m_GlobalRange.x());
    double hi = std::min(current.y(), m_GlobalRange.y());
    if (lo > hi)
    {
        lo = 0.0;
        hi = 100.0;
    }
    m_pUi->m_pSlider->m_bHoldSignals = true;
    showRange(QPointF(lo, hi));
    m_pUi->m_pSlider->m_bHoldSignals = false;
    m_nViewId = viewId;
    m_bBound = true;
    if (deselect)
        redraw();
}

void CColormapDialog::showRange(QPointF range)
{
    m_pUi->m_pSlider->setHandleValue(0, range.x());
    m_pUi->m_pSlider->setHandleValue(1, range.y());
    m_pUi->m_pMinE->setText(rangeText(range.x()));
    m_pUi->m_pMaxE->setText(rangeText(range.y()));
}

void CColormapDialog::updateSelectableColormap()
{
    updateSelectableColormap(QPointF(m_pUi->m_pSlider->getHandleValue(0), m_pUi->m_pSlider->getHandleValue(1)));
}

void CColormapDialog::updateSelectableColormap(QPointF range)
{
    m_Colormap.setRange(range);
    for (ISelectable* s : qAsConst(m_Selection))
    {
        if (CSelectable* selectable = asSelectable(s))
        {
            selectable->setColormap(m_Colormap, false);
            selectable->setBindColormapToLocalRange(false, false);
        }
    }
    redraw();
}

void CColormapDialog::SlotMinValueChanged(double value)
{
    m_pUi->m_pMinE->setText(rangeText(value));
    updateSelectableColormap();
}

void CColormapDialog::SlotMaxValueChanged(double value)
{
    m_pUi->m_pMaxE->setText(rangeText(value));
    updateSelectableColormap();
}

void CColormapDialog::on_m_pColormapCB_currentIndexChanged(int index)
{
    if (m_bUpdate || index < 0 || index >= getColormapNameList().size())
        return;
    m_Colormap.m_nColormap = ColormapName_e(index);
    showPreview();
    updateSelectableColormap();
}

void CColormapDialog::on_m_pRangeCB_activated(int index)
{
    if (index != 1 && index != 2)
        return;
    m_pUi->m_pSlider->m_bHoldSignals = true;
    showRange(index == 1 ? m_GlobalRange : m_SelectionRange);
    m_pUi->m_pSlider->m_bHoldSignals = false;
    updateSelectableColormap();
    m_pUi->m_pRangeCB->setCurrentIndex(0);
}

void CColormapDialog::rangeFieldEdited(int handle)
{
    CRangeSlider* slider = m_pUi->m_pSlider;
    CLineEdit* field = handle == 0 ? m_pUi->m_pMinE : m_pUi->m_pMaxE;
    const QString text = field->text().trimmed();
    bool ok = false;
    double value = text.toDouble(&ok);
    if (text.isEmpty())
        value = handle == 0 ? m_GlobalRange.x() : m_GlobalRange.y();
    else if (!ok || !std::isfinite(value))
        value = slider->getHandleValue(handle);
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
    for (ISelectable* s : qAsConst(m_Selection))
    {
        if (CSelectable* selectable = asSelectable(s))
            selectable->setContourCount(count, false);
    }
    redraw();
}

void CColormapDialog::on_m_pOKB_clicked()
{
    for (ISelectable* s : qAsConst(m_Selection))
        s->setIsSelected(true);
    redraw();
    accept();
}

void CColormapDialog::on_m_pCancelB_clicked()
{
    for (ISelectable* s : qAsConst(m_Selection))
    {
        if (CSelectable* selectable = asSelectable(s))
            selectable->restoreColormap();
        s->setIsSelected(true);
    }
    redraw();
    reject();
}
