/*
 * Runs the side panel that edits one grid surface: its constant direction and index, the index
 * limits in the two other directions, display on nodes or cells, and line thickness. Sliders do
 * not write to the surface; they set their spin box, whose valueChanged handler does. updateData()
 * and refreshClipping() fill the widgets while m_bIsUpdating is held, and the edit handlers return
 * early on that flag, so filling is not mistaken for editing. Index and display edits are
 * bracketed by startAction() and endAction() before the views are refreshed.
 */
#include "ui/postdocks/CSurfaceDataDock.h"

#include "ui_CSurfaceDataDock.h"

#include "framework/CItem.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "selection/CSurfaceSelectable.h"
#include "ui/postdocks/CUpdateGuard.h"
#include "ui/postdocks/PostDockSupport.h"

#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace
{
// The mask of the docks that edit grid surfaces.
constexpr qint64 GridSurfaceDock = 1;
// Indexed by the direction number, 0 to 2, that the combo box and the modulo arithmetic in
// refreshClipping() also use; the order must stay the same in all of them.
const char* const DirectionLetters[] = {"I", "J", "K"};

} // namespace

CSurfaceDataDock::CSurfaceDataDock(QWidget* parent) : CDockWidget(parent), m_pUi(new Ui::CSurfaceDataDock)
{
    // setupUi() also connects the on_<widget>_<signal> slots by name, so renaming a widget or such
    // a slot breaks the link without a compile error.
    m_pUi->setupUi(this);
    setDockArea(Qt::RightDockWidgetArea);
    setIsBatchMode(false);
    setIsAvailable(true);
    Preferences()->updateFont(static_cast<QWidget*>(this), false);
    initializeData();
}

CSurfaceDataDock::~CSurfaceDataDock()
{
    delete m_pUi;
}

void CSurfaceDataDock::initializeData()
{
    m_Memory.clear();
    // Range and single sliders are different classes; the casts to their common base let one loop
    // set them up. They work in whole indices.
    for (CMultipleHandleSlider* slider :
         {static_cast<CMultipleHandleSlider*>(m_pUi->m_pMDirectionSlider),
          static_cast<CMultipleHandleSlider*>(m_pUi->m_pNDirectionSlider),
          static_cast<CMultipleHandleSlider*>(m_pUi->m_pConstValueSlider)}) {
        slider->setIsInt(true);
        slider->m_bFixedRange = true;
        slider->setIsFlip(false);
    }
    connect(m_pUi->m_pMDirectionSlider, &CRangeSlider::MinValueChanged, this, &CSurfaceDataDock::SlotMMinChanged,
            Qt::UniqueConnection);
    connect(m_pUi->m_pMDirectionSlider, &CRangeSlider::MaxValueChanged, this, &CSurfaceDataDock::SlotMMaxChanged,
            Qt::UniqueConnection);
    connect(m_pUi->m_pNDirectionSlider, &CRangeSlider::MinValueChanged, this, &CSurfaceDataDock::SlotNMinChanged,
            Qt::UniqueConnection);
    connect(m_pUi->m_pNDirectionSlider, &CRangeSlider::MaxValueChanged, this, &CSurfaceDataDock::SlotNMaxChanged,
            Qt::UniqueConnection);
    connect(m_pUi->m_pConstValueSlider, &CSingleSlider::Changed, this, &CSurfaceDataDock::SlotConstValueChanged,
            Qt::UniqueConnection);
    connect(SelectableManager(), &CSelectableManager::SignalSelectableDisplayOnNodes, this,
            &CSurfaceDataDock::SlotSelectableDisplayOnNodes, Qt::UniqueConnection);
    clearData();
}

void CSurfaceDataDock::clearData()
{
    m_pUi->m_pDimensionE->clear();
    setWindowTitle("Surface: Not Selected");
    repaint();
}

CSurfaceSelectable* CSurfaceDataDock::currentSurface() const
{
    return dynamic_cast<CSurfaceSelectable*>(m_Memory.current());
}

bool CSurfaceDataDock::findSurface(CSurfaceSelectable** surface, ISimulation** simulation, CItem** item) const
{
    *surface = currentSurface();
    *simulation = *surface ? SimulationManager()->getSimulation((*surface)->getSimulationId()) : nullptr;
    *item = *simulation ? (*simulation)->getItem((*surface)->getItemId(), -1) : nullptr;
    // Each lookup runs only if the one before it succeeded, so an item implies a surface and a
    // simulation. Callers test this one result; on false, some of the three pointers may still be
    // set.
    return *item != nullptr;
}

IVector3D CSurfaceDataDock::shownCounts(const CSurfaceSelectable* surface, const CItem* item)
{
    IVector3D counts = item->getGridDimension();
    // Cells number one fewer than nodes in a direction, but at least 1 so that a flat direction
    // keeps a valid range: 11 x 5 x 1 nodes give 10 x 4 x 1 cells.
    if (!surface->getDisplayOnNodes())
        for (int d = 0; d < 3; ++d)
            counts[d] = std::max<qint64>(counts[d] - 1, 1);
    return counts;
}

// ---------------------------------------------------------------- current surface

void CSurfaceDataDock::SlotSelectableDoubleClicked(ISelectable* pSelectable)
{
    const auto* selectable = dynamic_cast<const CSelectable*>(pSelectable);
    // Unlike the iso-surface dock, this one ignores the double click while it is unavailable.
    if (!getIsAvailable() || !selectable || selectable->getBaseDataDockMask() != GridSurfaceDock)
        return;
    m_Memory.open(selectable->getViewId(), selectable->getSimulationId(), selectable->getSelectableId());
    updateData();
    show();
    emit SignalCloseExcept(this);
}

void CSurfaceDataDock::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    m_Memory.switchTo(viewId, simulationId);
    // Runs for a missing simulation too: findSurface() then fails and the fields are cleared
    // before the dock hides.
    updateData();
    const bool available = SimulationManager()->getSimulation(simulationId) != nullptr;
    setIsAvailable(available);
    if (!available)
        hideDock();
}

void CSurfaceDataDock::hideDock()
{
    m_Memory.close();
    hide();
}

void CSurfaceDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

void CSurfaceDataDock::SlotSelectableDeleted(ISelectable* pSelectable)
{
    const auto* selectable = dynamic_cast<const CSelectable*>(pSelectable);
    if (selectable &&
        m_Memory.forget(selectable->getViewId(), selectable->getSimulationId(), selectable->getSelectableId())) {
        // Reached only if the deleted surface was the one remembered for its pair; other deletions
        // leave the fields alone.
        updateData();
        closeForRemovedObject();
    }
}

void CSurfaceDataDock::SlotSelectableDisplayOnNodes(ISelectable* pSelectable)
{
    // -1 means nothing is open, and it is excluded first so that a selectable with id -1 cannot
    // match an empty dock.
    if (pSelectable && m_Memory.selectableId() != -1 && pSelectable->getSelectableId() == m_Memory.selectableId())
        updateData();
}

void CSurfaceDataDock::SlotRefreshAll()
{
    if (isVisible())
        updateData();
}

void CSurfaceDataDock::updateData()
{
    CSurfaceSelectable* surface = nullptr;
    ISimulation* simulation = nullptr;
    CItem* item = nullptr;
    // A surface whose simulation or item cannot be found is treated like no surface at all, since
    // the index counts come from the item.
    if (!findSurface(&surface, &simulation, &item)) {
        clearData();
        setFieldsEnabled(false, m_pUi->m_pCloseB);
        return;
    }
    setFieldsEnabled(true, m_pUi->m_pCloseB);
    // The setters below emit the widgets' change signals, which lead to the edit handlers. Without
    // the guard, half-filled fields would be written back to the surface.
    const CUpdateGuard guard(&m_bIsUpdating);
    // Index 0 is nodes and 1 is cells; on_m_pDisplayOnCB_currentIndexChanged() relies on the same
    // order.
    m_pUi->m_pDisplayOnCB->setCurrentIndex(surface->getDisplayOnNodes() ? 0 : 1);
    const IVector3D counts = shownCounts(surface, item);
    m_pUi->m_pDimensionE->setText(QString("%1 x %2 x %3 %4")
                                      .arg(counts.i)
                                      .arg(counts.j)
                                      .arg(counts.k)
                                      .arg(surface->getDisplayOnNodes() ? "[nodes]" : "[cells]"));
    const int c = int(surface->getConstantDirection());
    m_pUi->m_pConstDirectionCB->setCurrentIndex(c);
    // The range has to come before the value: a spin box clamps what it is given, so a maximum of
    // 5 left from another surface would turn 9 into 5.
    m_pUi->m_pConstValueE->setRange(1, int(counts[c]));
    m_pUi->m_pConstValueSlider->setRange(QPointF(1, double(counts[c])));
    // Capped for display only. Index 11 of 11 nodes shows as 10 when the surface is on cells,
    // while the surface keeps 11.
    const qint64 value = std::min(surface->getConstantValue(Direction_e(c)), counts[c]);
    m_pUi->m_pConstValueE->setValue(int(value));
    m_pUi->m_pConstValueSlider->setHandleValue(0, double(value));
    m_pUi->m_pLineThicknessSurfaceE->setValue(surface->getLineThickness());
    refreshClipping(nullptr);
    setWindowTitle(QString("Surface: [Zone %1]").arg(item->getFullName()));
    repaint();
}

void CSurfaceDataDock::refreshClipping(const QSpinBox* sender)
{
    CSurfaceSelectable* surface = nullptr;
    ISimulation* simulation = nullptr;
    CItem* item = nullptr;
    if (!findSurface(&surface, &simulation, &item))
        return;
    // The box passed as sender keeps its range and value, as it is the one being edited; null
    // refreshes all four boxes.
    const CUpdateGuard guard(&m_bIsUpdating);
    const IVector3D counts = shownCounts(surface, item);
    const IVector3D low = surface->getIJKMin();
    const IVector3D high = surface->getIJKMax();
    const int c = int(surface->getConstantDirection());
    // The two free directions follow the constant one in a cycle: with J constant (1), m is K (2)
    // and n is I (0).
    const int m = (c + 1) % 3;
    const int n = (c + 2) % 3;
    m_pUi->m_pMDirectionT->setText(QString("%1 [%2]").arg(DirectionLetters[m]).arg(counts[m]));
    m_pUi->m_pNDirectionT->setText(QString("%1 [%2]").arg(DirectionLetters[n]).arg(counts[n]));
    const struct
    {
        QSpinBox* box;
        qint64 minimum;
        qint64 maximum;
        qint64 value;
    } boxes[] = {{m_pUi->m_pMDirectionStartE, 1, high[m], low[m]},
                 {m_pUi->m_pNDirectionStartE, 1, high[n], low[n]},
                 {m_pUi->m_pMDirectionEndE, low[m], counts[m], high[m]},
                 {m_pUi->m_pNDirectionEndE, low[n], counts[n], high[n]}};
    // A new range can clamp a box's old value and make it emit valueChanged. The guard keeps that
    // from reaching the surface, and the second loop then puts in the real values.
    for (const auto& entry : boxes)
        if (entry.box != sender)
            entry.box->setRange(int(entry.minimum), int(entry.maximum));
    for (const auto& entry : boxes)
        if (entry.box != sender)
            entry.box->setValue(int(entry.value));
    m_pUi->m_pMDirectionSlider->setRange(QPointF(1, double(counts[m])));
    m_pUi->m_pNDirectionSlider->setRange(QPointF(1, double(counts[n])));
    // The handles take what the boxes hold, not the surface's limits, so both agree after
    // clamping: a limit of 11 with a count of 10 gives 10 in the box and on the slider.
    m_pUi->m_pMDirectionSlider->setHandleValue(0, m_pUi->m_pMDirectionStartE->value());
    m_pUi->m_pMDirectionSlider->setHandleValue(1, m_pUi->m_pMDirectionEndE->value());
    m_pUi->m_pNDirectionSlider->setHandleValue(0, m_pUi->m_pNDirectionStartE->value());
    m_pUi->m_pNDirectionSlider->setHandleValue(1, m_pUi->m_pNDirectionEndE->value());
}

// ---------------------------------------------------------------- edits

void CSurfaceDataDock::setSurfaceLimits(bool isM, bool isStart, qint64 index)
{
    CSurfaceSelectable* surface = nullptr;
    ISimulation* simulation = nullptr;
    CItem* item = nullptr;
    if (m_bIsUpdating || !findSurface(&surface, &simulation, &item))
        return;
    const int c = int(surface->getConstantDirection());
    const int d = isM ? (c + 1) % 3 : (c + 2) % 3;
    IVector3D low = surface->getIJKMin();
    IVector3D high = surface->getIJKMax();
    qint64& end = isStart ? low[d] : high[d];
    // An unchanged limit stops here, before an undo step is opened for nothing.
    if (end == index)
        return;
    end = index;
    // Both limits are set inside one action, though only one of them differs, so one undo takes
    // the edit back.
    simulation->startAction();
    surface->setIJKMin(low);
    surface->setIJKMax(high);
    simulation->endAction(false);
    const QSpinBox* edited = isM ? (isStart ? m_pUi->m_pMDirectionStartE : m_pUi->m_pMDirectionEndE)
                                 : (isStart ? m_pUi->m_pNDirectionStartE : m_pUi->m_pNDirectionEndE);
    // The edited box is left alone while the opposite one gets its new range: raising start from 3
    // to 5 makes 5 the minimum of the end box.
    refreshClipping(edited);
    simulation->refreshViews();
}

void CSurfaceDataDock::on_m_pMDirectionStartE_valueChanged(int value)
{
    setSurfaceLimits(true, true, value);
}

void CSurfaceDataDock::on_m_pMDirectionEndE_valueChanged(int value)
{
    setSurfaceLimits(true, false, value);
}

void CSurfaceDataDock::on_m_pNDirectionStartE_valueChanged(int value)
{
    setSurfaceLimits(false, true, value);
}

void CSurfaceDataDock::on_m_pNDirectionEndE_valueChanged(int value)
{
    setSurfaceLimits(false, false, value);
}

void CSurfaceDataDock::SlotMMinChanged(double dValue)
{
    // The fraction is cut off, 4.9 giving 4. The box emits valueChanged only when its number
    // changes, so dragging within one index stores nothing. The slider slots below work the same
    // way.
    m_pUi->m_pMDirectionStartE->setValue(int(std::trunc(dValue)));
}

void CSurfaceDataDock::SlotMMaxChanged(double dValue)
{
    m_pUi->m_pMDirectionEndE->setValue(int(std::trunc(dValue)));
}

void CSurfaceDataDock::SlotNMinChanged(double dValue)
{
    m_pUi->m_pNDirectionStartE->setValue(int(std::trunc(dValue)));
}

void CSurfaceDataDock::SlotNMaxChanged(double dValue)
{
    m_pUi->m_pNDirectionEndE->setValue(int(std::trunc(dValue)));
}

void CSurfaceDataDock::SlotConstValueChanged(double dValue)
{
    m_pUi->m_pConstValueE->setValue(int(std::trunc(dValue)));
}

void CSurfaceDataDock::on_m_pConstDirectionCB_currentIndexChanged(int index)
{
    CSurfaceSelectable* surface = nullptr;
    ISimulation* simulation = nullptr;
    CItem* item = nullptr;
    // A combo box reports -1 when nothing is selected, and only 0 to 2 are directions; both bounds
    // are checked before the index is cast or used.
    if (m_bIsUpdating || index < 0 || index > 2 || !findSurface(&surface, &simulation, &item) ||
        int(surface->getConstantDirection()) == index)
        return;
    simulation->startAction();
    surface->setConstantDirection(Direction_e(index));
    simulation->endAction(false);
    refreshClipping(nullptr);
    {
        const CUpdateGuard guard(&m_bIsUpdating);
        const IVector3D counts = shownCounts(surface, item);
        // Asked for the new direction, so the number from the old one is not carried over. The
        // range is again set before the value.
        const qint64 value = surface->getConstantValue(Direction_e(index));
        m_pUi->m_pConstValueE->setRange(1, int(counts[index]));
        m_pUi->m_pConstValueSlider->setRange(QPointF(1, double(counts[index])));
        m_pUi->m_pConstValueE->setValue(int(value));
        m_pUi->m_pConstValueSlider->setHandleValue(0, double(value));
    }
    simulation->refreshViews();
}

void CSurfaceDataDock::on_m_pConstValueE_valueChanged(int value)
{
    // Only the surface is required here. Without a simulation the value is still stored, but with
    // no undo step and no refresh.
    CSurfaceSelectable* surface = currentSurface();
    if (m_bIsUpdating || !surface)
        return;
    const Direction_e c = surface->getConstantDirection();
    if (surface->getConstantValue(c) == value)
        return;
    ISimulation* simulation = SimulationManager()->getSimulation(surface->getSimulationId());
    if (simulation)
        simulation->startAction();
    surface->setConstantValue(c, value);
    if (simulation)
        simulation->endAction(false);
    {
        const CUpdateGuard guard(&m_bIsUpdating);
        // Should moving the handle report a change, SlotConstValueChanged() sets the box to the
        // number it already holds, which emits nothing, and the round ends there.
        m_pUi->m_pConstValueSlider->setHandleValue(0, double(value));
    }
    if (simulation)
        simulation->refreshViews();
}

void CSurfaceDataDock::on_m_pDisplayOnCB_currentIndexChanged(int index)
{
    CSurfaceSelectable* surface = nullptr;
    ISimulation* simulation = nullptr;
    CItem* item = nullptr;
    if (m_bIsUpdating || !findSurface(&surface, &simulation, &item))
        return;
    simulation->startAction();
    // The counts and ranges are not refilled here; SlotSelectableDisplayOnNodes() does so when the
    // selectable manager signals the change.
    surface->setDisplayOnNodes(index == 0, false);
    simulation->endAction(false);
    simulation->refreshViews();
}

void CSurfaceDataDock::on_m_pLineThicknessSurfaceE_valueChanged(double value)
{
    if (m_bIsUpdating)
        return;
    if (CSurfaceSelectable* surface = currentSurface()) {
        surface->setLineThickness(value, false);
        // Only the surface's own view is redrawn, and neither the simulation nor the item is
        // needed for this edit.
        PostDock::redrawView(surface->getViewId());
    }
}

void CSurfaceDataDock::UpdateLineThicknessInSurfaceDataDock()
{
    const CSurfaceSelectable* surface = currentSurface();
    if (!surface)
        return;
    // Without the guard the box's rounded number would be written back: a box with two decimals
    // would replace 0.126 by 0.13.
    const CUpdateGuard guard(&m_bIsUpdating);
    m_pUi->m_pLineThicknessSurfaceE->setValue(surface->getLineThickness());
}
