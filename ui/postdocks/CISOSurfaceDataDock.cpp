/*
 * Runs the side panel through which one iso-surface is edited. m_Memory supplies the surface for
 * the current view and simulation, and the methods look it up afresh through currentSurface()
 * instead of keeping a pointer. updateData() only reads the surface into the fields; the edits
 * write to it and then redraw the view. A value whose variable has no usable range at the step
 * shown is entered in m_AwaitingRange by boundValue(), and SlotSimulationTimeChanged() tries again
 * at each later step. m_bIsUpdating is shared with the value editor by address.
 */
#include "ui/postdocks/CISOSurfaceDataDock.h"

#include "ui_CISOSurfaceDataDock.h"

#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CItem.h"
#include "framework/CModuleInterface.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"
#include "selection/CISOSurfaceSelectable.h"
#include "ui/dialogs/CVariableDialog.h"
#include "ui/panel/CDragData.h"
#include "ui/postdocks/CValueRangeEditor.h"
#include "ui/postdocks/CUpdateGuard.h"
#include "ui/postdocks/PostDockSupport.h"

#include <limits>

namespace
{
// The mask of the docks that edit iso-surfaces.
constexpr qint64 ISOSurfaceDock = 3;
} // namespace

// The order matters: setupUi() creates the widgets the value editor is given, and initializeData()
// comes last because clearData() already uses that editor.
CISOSurfaceDataDock::CISOSurfaceDataDock(QWidget* parent) : CDockWidget(parent), m_pUi(new Ui::CISOSurfaceDataDock)
{
    m_pUi->setupUi(this);
    setDockArea(Qt::RightDockWidgetArea);
    setIsBatchMode(false);
    setIsAvailable(true);
    m_pValueEditor = std::make_unique<CValueRangeEditor>(
        m_pUi->m_pValueSlider, m_pUi->m_pValueMinE, m_pUi->m_pValueCurE, m_pUi->m_pValueMaxE, &m_bIsUpdating,
        [this](double value) {
            // Looked up at each call, as the editor outlives any one surface. False tells the
            // editor that nothing was there to take the value.
            CISOSurfaceSelectable* surface = currentSurface();
            if (!surface)
                return false;
            // A value given awaits no range.
            m_AwaitingRange.remove(surface->getSelectableId());
            surface->setISOValue(value);
            PostDock::redrawView(m_Memory.viewId());
            return true;
        });
    Preferences()->updateFont(static_cast<QWidget*>(this), false);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationTimeChanged, this,
            &CISOSurfaceDataDock::SlotSimulationTimeChanged);
    initializeData();
}

CISOSurfaceDataDock::~CISOSurfaceDataDock()
{
    // Frees only the struct of widget pointers. The widgets are children of the dock and go with
    // its base class, after m_pValueEditor has been destroyed, so the editor does not outlive
    // them.
    delete m_pUi;
}

void CISOSurfaceDataDock::initializeData()
{
    m_Memory.clear();
    m_pUi->m_pValueSlider->setIsFlip(false);
    m_pUi->m_pValueSlider->m_bFixedRange = false;
    // Qt::UniqueConnection allows initializeData() to be called again: without it a second call
    // would make each slot run twice per signal.
    connect(m_pUi->m_pValueSlider, &CSingleSlider::Changed, this, &CISOSurfaceDataDock::SlotValueChanged,
            Qt::UniqueConnection);
    connect(m_pUi->m_pItemList, &CTableWidget::SignalDeleteItem, this, &CISOSurfaceDataDock::SlotDeleteItem,
            Qt::UniqueConnection);
    connect(m_pUi->m_pItemList, &CTableWidget::SignalMouseRelease, this, &CISOSurfaceDataDock::SlotMouseRelease,
            Qt::UniqueConnection);
    m_pUi->m_pItemList->setMimeDataHandler(this);
    {
        const CUpdateGuard guard(&m_bIsUpdating);
        clearData();
    }
}

CISOSurfaceSelectable* CISOSurfaceDataDock::currentSurface() const
{
    // Null both when nothing is remembered and when the remembered object is of another kind, so a
    // single null test is enough for callers.
    return dynamic_cast<CISOSurfaceSelectable*>(m_Memory.current());
}

// ---------------------------------------------------------------- current iso-surface

void CISOSurfaceDataDock::SlotSelectableDoubleClicked(ISelectable* pSelectable)
{
    const auto* selectable = dynamic_cast<const CSelectable*>(pSelectable);
    // The mask is compared as a whole. A bit test would not do: the grid surface dock uses 1, and
    // 3 & 1 is not zero, so grid surfaces would be accepted here too.
    if (!selectable || selectable->getBaseDataDockMask() != ISOSurfaceDock)
        return;
    // The ids are copied out before the signal is emitted; nothing after it reads pSelectable.
    const qint64 viewId = selectable->getViewId();
    const qint64 simulationId = selectable->getSimulationId();
    const qint64 selectableId = selectable->getSelectableId();
    emit SignalCloseExcept(this);
    // A double click on the surface already open skips the refill and only shows the dock.
    if (!m_Memory.isCurrent(viewId, simulationId, selectableId)) {
        m_Memory.open(viewId, simulationId, selectableId);
        updateData();
    }
    show();
}

void CISOSurfaceDataDock::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    // The switch comes first, because updateData() and hideDock() both act on the current pair.
    // For a simulation that does not exist, hideDock() therefore closes the entry of the new pair,
    // not of the one just left.
    m_Memory.switchTo(viewId, simulationId);
    updateData();
    const bool available = SimulationManager()->getSimulation(simulationId) != nullptr;
    setIsAvailable(available);
    if (!available)
        hideDock();
}

void CISOSurfaceDataDock::hideDock()
{
    m_Memory.close();
    hide();
}

void CISOSurfaceDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

void CISOSurfaceDataDock::SlotRefreshAll()
{
    if (isVisible())
        updateData();
}

void CISOSurfaceDataDock::updateData()
{
    refreshTitle();
    const CISOSurfaceSelectable* surface = currentSurface();
    if (!surface) {
        clearData();
        setFieldsEnabled(false, m_pUi->m_pCloseB);
        return;
    }
    setFieldsEnabled(true, m_pUi->m_pCloseB);
    // Taken after the early return, since clearData() holds a guard of its own. It covers the
    // filling below, so that values put into the fields are not taken for edits.
    const CUpdateGuard guard(&m_bIsUpdating);
    m_pUi->m_pVariableE->setText(PostDock::variableName(surface->getISOVariable()));
    // Shown as computed and as stored: opening an iso-surface changes nothing in it.
    m_pValueEditor->show(variableRange(surface->getISOVariable()), shownValue(surface));
    refreshItemList();
    repaint();
}

void CISOSurfaceDataDock::refreshTitle()
{
    setWindowTitle(currentSurface() ? "Modify ISO Surface" : "ISO Surface: Not Selected");
}

void CISOSurfaceDataDock::clearData()
{
    const CUpdateGuard guard(&m_bIsUpdating);
    m_pUi->m_pVariableE->clear();
    m_pValueEditor->clear();
    // Dropping the rows deletes their QTableWidgetItem objects, so the pointer list has to be
    // emptied along with them; the id list runs parallel to it.
    m_pUi->m_pItemList->setRowCount(0);
    m_pTableItemList.clear();
    m_nItemIdList.clear();
    setWindowTitle("ISO Surface: Not Selected");
    repaint();
}

// ---------------------------------------------------------------- variable and value

QPointF CISOSurfaceDataDock::variableRange(qint64 variableId, qint64 viewId, qint64 simulationId)
{
    IVariable* variable = variableId == -1 ? nullptr : VariableManager()->getVariable(variableId);
    // The fallback (0, 1) passes the range test in boundValue(), so a surface without a variable
    // is bounded at once and does not wait.
    return variable ? variable->getRange(viewId, simulationId, -1) : QPointF(0, 1);
}

QPointF CISOSurfaceDataDock::variableRange(qint64 variableId) const
{
    return variableRange(variableId, m_Memory.viewId(), m_Memory.simulationId());
}

bool CISOSurfaceDataDock::boundValue(CISOSurfaceSelectable* surface)
{
    // Uses the surface's own view and simulation, not the dock's: SlotSimulationTimeChanged() also
    // calls this for surfaces the dock is not showing.
    const QPointF range = variableRange(surface->getISOVariable(), surface->getViewId(), surface->getSimulationId());
    // Written as a negation so that NaN ends fail as well as reversed ones. (5, 5) is accepted as
    // a range, (1, -1) is not.
    if (!(range.x() <= range.y())) {
        m_AwaitingRange.insert(surface->getSelectableId(), surface->getISOVariable());
        return false;
    }
    m_AwaitingRange.remove(surface->getSelectableId());
    surface->setISOValue(CValueRangeEditor::bounded(surface->getISOValue(), range));
    return true;
}

double CISOSurfaceDataDock::shownValue(const CISOSurfaceSelectable* surface) const
{
    // The default -2 differs from -1, the id of no variable, so an unlisted surface without a
    // variable is not taken for a waiting one. An entry made for variable 4 no longer counts once
    // the surface uses variable 7.
    const bool awaiting = m_AwaitingRange.value(surface->getSelectableId(), -2) == surface->getISOVariable();
    return awaiting ? std::numeric_limits<double>::quiet_NaN() : surface->getISOValue();
}

void CISOSurfaceDataDock::SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId)
{
    // Values awaiting their range take the first one had, as if their variable were chosen now.
    // One whose variable changed since (or which is gone) awaits nothing.
    bool bounded = false;
    // keys() returns a separate list, so entries can be removed from the hash inside the loop.
    for (qint64 id : m_AwaitingRange.keys()) {
        auto* awaiting = dynamic_cast<CISOSurfaceSelectable*>(SelectableManager()->getSelectable(-1, -1, id));
        // Entries of other views or simulations stay in the hash. boundValue() stands left of the
        // || on purpose: the other way round, the first success would keep the remaining surfaces
        // from being bounded.
        if (!awaiting || awaiting->getISOVariable() != m_AwaitingRange.value(id))
            m_AwaitingRange.remove(id);
        else if (awaiting->getViewId() == viewId && awaiting->getSimulationId() == simulationId)
            bounded = boundValue(awaiting) || bounded;
    }
    if (bounded)
        PostDock::redrawView(viewId);
    const CISOSurfaceSelectable* surface = currentSurface();
    if (!surface || viewId != m_Memory.viewId() || simulationId != m_Memory.simulationId())
        return;
    // Shown, not written: the stored value stays as it is.
    m_pValueEditor->showRange(variableRange(surface->getISOVariable()), shownValue(surface));
}

void CISOSurfaceDataDock::refreshRange()
{
    CISOSurfaceSelectable* surface = currentSurface();
    if (!surface)
        return;
    // The result is not needed here: shownValue() gives the bounded value, or NaN if the surface
    // has just been put on the waiting list.
    boundValue(surface);
    m_pValueEditor->show(variableRange(surface->getISOVariable()), shownValue(surface));
}

void CISOSurfaceDataDock::on_m_pVariableB_clicked()
{
    if (!currentSurface())
        return;
    CVariableDialog dialog;
    dialog.m_nVariableType = 0;
    dialog.setSimulationId(m_Memory.simulationId());
    dialog.setEditMode(false);
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    // The dialog ran the event loop: the iso-surface may be gone.
    CISOSurfaceSelectable* surface = currentSurface();
    if (!surface)
        return;
    // The variable must be stored before refreshRange(), which reads it back from the surface to
    // find the range.
    surface->setISOVariable(dialog.m_nVariableId);
    refreshRange();
    m_pUi->m_pVariableE->setText(PostDock::variableName(dialog.m_nVariableId));
    PostDock::redrawView(m_Memory.viewId());
}

void CISOSurfaceDataDock::SlotValueChanged(double dValue)
{
    // Nothing is stored here; the surface is written by the callback given to the editor in the
    // constructor.
    m_pValueEditor->sliderMoved(dValue);
}

void CISOSurfaceDataDock::on_m_pValueCurE_editingFinished()
{
    m_pValueEditor->currentEdited();
}

void CISOSurfaceDataDock::on_m_pValueMinE_editingFinished()
{
    m_pValueEditor->minimumEdited();
}

void CISOSurfaceDataDock::on_m_pValueMaxE_editingFinished()
{
    m_pValueEditor->maximumEdited();
}

// ---------------------------------------------------------------- items

void CISOSurfaceDataDock::refreshItemList()
{
    const ISimulation* simulation = SimulationManager()->getSimulation(m_Memory.simulationId());
    const CModuleInterface* module = PostDock::simulationModule(m_Memory.simulationId());
    if (!simulation || !module)
        return;
    CTableWidget* table = m_pUi->m_pItemList;
    m_pTableItemList.clear();
    m_nItemIdList.clear();
    const CISOSurfaceSelectable* surface = currentSurface();
    if (!surface) {
        table->setRowCount(0);
        return;
    }
    const QVector<qint64> itemIds = surface->getChosenItemIdList();
    // With sorting on, setItem() would move a row to its sorted place at once, and the next index
    // could then hit a filled row.
    table->setSortingEnabled(false);
    // One row per id is reserved and the surplus cut at the end. With ids 4, 9 and 12 where 9 has
    // no item, three rows are made, two are filled and placed ends at 2.
    table->setRowCount(itemIds.size());
    int placed = 0;
    for (qint64 itemId : itemIds) {
        const CItem* item = simulation->getItem(itemId, -1);
        if (!item)
            continue;
        auto* row = new QTableWidgetItem(module->getMaskIcon(item->getMask()), item->getFullName());
        Preferences()->updateFont(row, false);
        table->setItem(placed++, 0, row);
        // Both lists grow together, so an index found in one is valid in the other. It is not the
        // table row: sorting moves the rows but not these lists.
        m_pTableItemList.append(row);
        m_nItemIdList.append(itemId);
    }
    table->setSortingEnabled(true);
    table->setRowCount(placed);
}

void CISOSurfaceDataDock::SlotRefreshRelativeLists()
{
    refreshItemList();
}

void CISOSurfaceDataDock::handleMimeData(qint64, const QMimeData* mimeData)
{
    CISOSurfaceSelectable* surface = currentSurface();
    SSelectionDragData data;
    if (!surface || !PostDock::readItemPanelDrop(mimeData, m_Memory.simulationId(), &data))
        return;
    for (qint64 id : qAsConst(data.selectableIds)) {
        // Ids that resolve to nothing, or to something that cannot carry an iso-surface, are
        // skipped and the rest of the drop still counts.
        const auto* dropped =
            dynamic_cast<const CSelectable*>(SelectableManager()->getSelectable(data.viewId, data.simulationId, id));
        if (dropped && dropped->getCanAddToISOSurface())
            surface->addItemId(dropped->getItemId());
    }
    refreshRange();
    refreshItemList();
    PostDock::redrawView(m_Memory.viewId());
}

void CISOSurfaceDataDock::SlotDeleteItem(QList<QTableWidgetItem*> pTableWidgetItemList, qint64)
{
    m_pUi->m_pItemList->clearSelection();
    CISOSurfaceSelectable* surface = currentSurface();
    if (!surface)
        return;
    // The removals between startAction() and endAction() form one undo step. Without a simulation
    // they are still made, only without that bracket, so both calls need the same test.
    ISimulation* simulation = SimulationManager()->getSimulation(surface->getSimulationId());
    if (simulation)
        simulation->startAction();
    const QVector<qint64> rowItemIds = m_nItemIdList;
    for (QTableWidgetItem* item : qAsConst(pTableWidgetItemList)) {
        // Found by pointer, because after sorting the table row no longer matches the list index.
        // Items not in the list give -1 and are passed over.
        const int row = m_pTableItemList.indexOf(item);
        if (row >= 0)
            surface->removeItemId(rowItemIds.at(row));
    }
    if (simulation)
        simulation->endAction(false);
    refreshRange();
    refreshItemList();
    PostDock::redrawView(m_Memory.viewId());
}

void CISOSurfaceDataDock::SlotMouseRelease(Qt::MouseButton, qint64) {}

void CISOSurfaceDataDock::on_actionModify_Items_triggered() {}

void CISOSurfaceDataDock::SlotSelectableDeleted(ISelectable* pSelectable)
{
    // Most of the selectables going (a delete of many) are neither listed nor remembered here:
    // they go without a look at their kind.
    if (!pSelectable || (!m_nItemIdList.contains(pSelectable->getItemId()) &&
                         m_Memory.stored(pSelectable->getViewId(), pSelectable->getSimulationId()) !=
                             pSelectable->getSelectableId()))
        return;
    const auto* selectable = dynamic_cast<const CSelectable*>(pSelectable);
    if (!selectable || selectable->getBaseDataDockMask() != ISOSurfaceDock)
        return;
    if (m_nItemIdList.contains(selectable->getItemId()))
        refreshItemList();
    // The entry is forgotten before updateData(), so the refill does not look up the surface that
    // is going. Deleting a surface that was not remembered leaves the dock open.
    if (m_Memory.forget(selectable->getViewId(), selectable->getSimulationId(), selectable->getSelectableId())) {
        updateData();
        closeForRemovedObject();
    }
}
