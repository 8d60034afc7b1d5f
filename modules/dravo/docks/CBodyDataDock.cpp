/*
 * Shows and edits the selected bodies of one simulation: name, position name, three switches and,
 * for a single body, a table of its child items. updateData copies the model into the widgets
 * under a loading guard; the edit slots write back to the model between startItemsAction and
 * endAction. The table's contents change by a drop, a delete or a check list, after which
 * refreshItemsInside rebuilds it. Two parallel lists, m_RowItems with the cells and m_RowIds with
 * the item ids, tie the table to the model and must change together. The selection is kept as ids
 * that are looked up at each use, so a body that is gone shows up as null.
 */
#include "modules/dravo/docks/CBodyDataDock.h"

#include "ui_CBodyDataDock.h"

#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "modules/dravo/model/CBody.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/module/DravoMasks.h"
#include "modules/dravo/solver/DravoTables.h"
#include "ui/panel/CCheckList.h"
#include "ui/panel/CDragData.h"

#include <QCursor>
#include <QMenu>
#include <QMimeData>

namespace
{
// The name and position slots refuse this text unless exactly one body is selected, so it is never
// written over a group of bodies, while a single body may still carry it as its real name.
const QString g_sMultiple = QStringLiteral("-Multiple-");
} // namespace

CBodyDataDock::CBodyDataDock(QWidget* parent) : CDravoItemDock(parent), m_pUi(new Ui::CBodyDataDock)
{
    m_pUi->setupUi(this);
    if (QLayout* layout = m_pUi->m_pToolBox->layout())
        layout->setSpacing(2);
    Preferences()->updateFont(this, false);
    initializeData();
}

// The Ui object holds just pointers; the widgets are children of the dock and go with it.
CBodyDataDock::~CBodyDataDock()
{
    delete m_pUi;
}

// Meant to run once per dock, as the constructor does: a second call would connect the table's
// signals again and each slot would then run twice per signal.
void CBodyDataDock::initializeData()
{
    forgetAllSelections();
    m_pUi->m_pToolBox->setCurrentIndex(0);
    connect(m_pUi->m_pItemsInsideTable, &CTableWidget::SignalDeleteItem, this, &CBodyDataDock::SlotDeleteItem);
    connect(m_pUi->m_pItemsInsideTable, &CTableWidget::SignalMouseRelease, this, &CBodyDataDock::SlotMouseRelease);
    m_pUi->m_pItemsInsideTable->setMimeDataHandler(this);
    // The id comes back as tableId in the drop, delete and mouse handlers, which act for table 0
    // alone.
    m_pUi->m_pItemsInsideTable->setTableId(0);
    m_pUi->m_pMultiblockT->setVisible(true);
    m_pUi->m_pMultiblockCB->setVisible(true);
    m_RowItems.clear();
    m_RowIds.clear();
    clearData();
}

// Without a simulation this gives 0, the same value that permits editing, so a caller must test
// for the simulation or body separately.
qint64 CBodyDataDock::openMode() const
{
    const CDravoSimulation* simulation = getSimulation();
    return simulation ? qint64(simulation->getOpenSimulation()) : 0;
}

// Null when there is no simulation, when none or several are selected, when the item is gone, or
// when it is not a CBody. A non-null result therefore also proves that getSimulation() gave a
// simulation.
CBody* CBodyDataDock::getSingleBody() const
{
    CDravoSimulation* simulation = getSimulation();
    const QVector<qint64> ids = getSelectedItemIds();
    if (!simulation || ids.size() != 1)
        return nullptr;
    return dynamic_cast<CBody*>(simulation->getItem(ids.first(), -1));
}

void CBodyDataDock::hideDock()
{
    m_RowItems.clear();
    m_RowIds.clear();
    CDravoItemDock::hideDock();
}

// Emptying the table deletes its cells, so the row lists are emptied with it; otherwise m_RowItems
// would keep pointers to deleted cells.
void CBodyDataDock::clearData()
{
    CLoadingGuard guard(this);
    m_pUi->m_pNameE->clear();
    m_pUi->m_pPositionE->clear();
    m_pUi->m_pItemsInsideTable->setRowCount(0);
    m_RowItems.clear();
    m_RowIds.clear();
    setEditTitle(tr("Body: Not Selected"));
}

void CBodyDataDock::updateData()
{
    CDravoSimulation* simulation = getSimulation();
    const QVector<qint64> ids = getSelectedItemIds();
    const qint64 mode = openMode();
    // An empty selection and a single body that no longer exists both end here. Several ids pass
    // without a check of each body, because the fields then show values merged over the selection.
    if (!simulation || (ids.size() <= 1 && !getSingleBody())) {
        clearData();
        enablePanel(false, mode);
        return;
    }
    {
        // Filling the combos below emits currentIndexChanged; the guard marks the dock as loading
        // so that setSwitch does not write the shown values back as an edit.
        CLoadingGuard guard(this);
        enablePanel(true, mode);
        m_pUi->m_pNameE->setText(simulation->getItemName(ids, 0));
        m_pUi->m_pNameT->setEnabled(true);
        m_pUi->m_pNameE->setEnabled(true);
        m_pUi->m_pPositionE->setText(simulation->getItemName(ids, 1));
        m_pUi->m_pPositionT->setEnabled(true);
        m_pUi->m_pPositionE->setEnabled(true);
        // Turns the merged switch into a combo position: 0 gives position 0 (off), 2 gives
        // position 1 (on), anything else gives -1, which leaves the combo blank. The defaults
        // passed here must match those the combo slots pass to setSwitch, or a body without a
        // stored value would be shown differently from how it is saved.
        const auto index = [&](const char* key, bool def) {
            const qint64 common = simulation->getItemParameterBool(ids, key, def);
            return common == 0 ? 0 : common == 2 ? 1 : -1;
        };
        m_pUi->m_pMultiblockCB->setCurrentIndex(index("1D.Multiblock", false));
        m_pUi->m_pExternalCB->setCurrentIndex(index("1D.External", true));
        m_pUi->m_pCutZonesCB->setCurrentIndex(index("1D.CutZones", true));
        refreshItemsInside();
        repaint();
        refreshTitle();
    }
}

void CBodyDataDock::enablePanel(bool enable, qint64 mode)
{
    const Ui::CBodyDataDock& ui = *m_pUi;
    // Mode 0 is the one in which this method enables the editors. The table ignores the mode here,
    // but in updateData refreshItemsInside runs later and enables it for a single body alone.
    const bool edit = enable && mode == 0;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             ui.m_pNameT, ui.m_pNameE, ui.m_pPositionT, ui.m_pPositionE, ui.m_pMultiblockT, ui.m_pMultiblockCB,
             ui.m_pExternalT, ui.m_pExternalCB, ui.m_pCutZonesT, ui.m_pCutZonesCB})
        widget->setEnabled(edit);
    ui.m_pItemsInsideTable->setEnabled(enable);
}

void CBodyDataDock::refreshTitle()
{
    const QVector<qint64> ids = getSelectedItemIds();
    if (ids.size() > 1) {
        setEditTitle(tr("Body: Multiple Selection"));
        return;
    }
    const CBody* body = getSingleBody();
    setEditTitle(body ? tr("Body: %1").arg(body->getFullName()) : tr("Body: Not Selected"));
}

// Rebuilds the table and both row lists from the single body's children; with none or several
// bodies selected all three end up empty. Cells are replaced, so a cell pointer taken before this
// call must not be used after it.
void CBodyDataDock::refreshItemsInside()
{
    CTableWidget* table = m_pUi->m_pItemsInsideTable;
    m_RowItems.clear();
    m_RowIds.clear();
    CDravoSimulation* simulation = getSimulation();
    const CBody* body = getSingleBody();
    const QVector<qint64> children = body ? body->getChildIdList(-1, false) : QVector<qint64>();
    table->setRowCount(children.size());
    // With sorting on, a cell just set could move its row and the next one would land in the wrong
    // place. Sorting comes back after the loop, so a row number does not match an index in
    // m_RowIds; find the cell in m_RowItems and use that index instead.
    table->setSortingEnabled(false);
    table->setEnabled(body != nullptr);
    int row = 0;
    for (qint64 id : children) {
        // The loop runs only when there is a body, and hence a simulation, so the pointer needs no
        // check.
        const CItem* child = simulation->getItem(id, -1);
        if (!child)
            continue;
        auto* cell = new QTableWidgetItem(child->getFullName());
        Preferences()->updateFont(cell, false);
        cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        table->setItem(row++, 0, cell);
        m_RowItems.append(cell);
        m_RowIds.append(id);
    }
    table->setSortingEnabled(true);
    // Children whose item is missing were skipped and left blank rows at the end. With three
    // children and one missing, row is 2 and the third row is cut off.
    table->setRowCount(row);
}

// ---------------------------------------------------------------- opening and forgetting

void CBodyDataDock::SlotSelectableDoubleClicked(ISelectable* selectable)
{
    if (!getIsAvailable() || !selectable || selectable->getMask() != DravoMask::Bodies)
        return;
    SlotSelectableDoubleClicked(QVector<ISelectable*>{selectable});
}

// The simulation is taken from the first object, which is why that one is tested for null here.
// The name field gets the focus unless openOn refuses.
void CBodyDataDock::SlotSelectableDoubleClicked(QVector<ISelectable*> selectables)
{
    if (selectables.isEmpty() || !selectables.first())
        return;
    const qint64 simulationId = selectables.first()->getSimulationId();
    if (!findDravoSimulation(simulationId))
        return;
    QVector<SDockObject> bodies;
    if (!dockObjectsOf(selectables, &bodies))
        return;
    if (openOn(simulationId, bodies) != OpenRefused)
        m_pUi->m_pNameE->setFocus(Qt::OtherFocusReason);
}

bool CBodyDataDock::dockObjectOf(const ISelectable* selectable, SDockObject* object) const
{
    return itemObjectOf(selectable, DravoMask::Bodies, object);
}

void CBodyDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    if (!selectable || !findDravoSimulation(selectable->getSimulationId()))
        return;
    const qint64 itemId = selectable->getItemId();
    // Any deleted item may be a row of the table, whatever its mask, so this comes before the test
    // for bodies. Item ids count only within their simulation, hence the comparison of both.
    if (selectable->getSimulationId() == getSimulationId() && m_RowIds.contains(itemId))
        refreshItemsInside();
    if (selectable->getMask() != DravoMask::Bodies)
        return;
    forgetObjects(selectable->getSimulationId(),
                  [itemId](const SDockObject& object) { return object.itemId == itemId; });
}

void CBodyDataDock::SlotRefreshRelativeLists() {}

// A hidden dock is left alone.
void CBodyDataDock::SlotRefreshAll()
{
    if (isVisible())
        updateData();
}

void CBodyDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

// ---------------------------------------------------------------- edits

void CBodyDataDock::on_m_pNameE_editingFinished()
{
    const QString text = m_pUi->m_pNameE->text();
    const QVector<qint64> ids = getSelectedItemIds();
    CDravoSimulation* simulation = getSimulation();
    // An empty name is never stored. The loading test keeps a refresh from being taken for an
    // edit.
    if (getIsLoading() || text.isEmpty() || (ids.size() != 1 && text == g_sMultiple) || !simulation)
        return;
    simulation->startItemsAction(ids);
    for (qint64 id : ids) {
        CItem* body = simulation->getItem(id, -1);
        // Bodies that already have the name are skipped, so leaving the field without a change
        // writes no name.
        if (body && body->getName(0) != text) {
            body->setName(text, 0);
            body->updateSelectableInItemPanel(-1);
        }
    }
    simulation->endAction(false);
    // A refused name (a control character) leaves the model as it was: show it again.
    for (qint64 id : ids) {
        const CItem* body = simulation->getItem(id, -1);
        if (body && body->getName(0) != text) {
            updateData();
            return;
        }
    }
    if (ids.size() > 1) {
        setEditTitle(tr("Multiple Selection"));
    } else if (const CBody* body = getSingleBody()) {
        setEditTitle(tr("Body: %1").arg(body->getName(0)));
    }
}

void CBodyDataDock::on_m_pPositionE_editingFinished()
{
    const QString text = m_pUi->m_pPositionE->text();
    const QVector<qint64> ids = getSelectedItemIds();
    CDravoSimulation* simulation = getSimulation();
    // Unlike the name, an empty position is accepted and written to the selected bodies.
    if (getIsLoading() || (ids.size() != 1 && text == g_sMultiple) || !simulation)
        return;
    simulation->startItemsAction(ids);
    for (qint64 id : ids) {
        auto* body = dynamic_cast<CDravoItem*>(simulation->getItem(id, -1));
        if (body && body->getPositionName() != text) {
            body->setPositionName(text);
            body->updateSelectableInItemPanel(-1);
        }
    }
    simulation->endAction(false);
    // Reads the positions back as the name slot does: one body that did not take the text is
    // enough to reload the fields from the model.
    for (qint64 id : ids) {
        const auto* body = dynamic_cast<const CDravoItem*>(simulation->getItem(id, -1));
        if (body && body->getPositionName() != text) {
            updateData();
            return;
        }
    }
    refreshTitle();
}

// Stores one switch on every occurrence of each selected body, not just on the selected items. The
// occurrences are collected before the step opens because the step is started with exactly that
// list.
void CBodyDataDock::setSwitch(const QString& key, bool value, bool def)
{
    CDravoSimulation* simulation = getSimulation();
    if (getIsLoading() || !simulation)
        return;
    QVector<CItem*> bodies;
    for (qint64 id : getSelectedItemIds())
        bodies += simulation->getItemOccurrencesList(id, true);
    // The step keeps the bodies written to, not the whole case.
    simulation->startItemsAction(bodies);
    for (CItem* occurrence : bodies)
        occurrence->setParameter(key, value, def);
    simulation->endAction(false);
}

void CBodyDataDock::on_m_pMultiblockCB_currentIndexChanged(int index)
{
    // Position -1 is the blank state of a mixed selection, not a choice, so it must not be stored
    // as off.
    if (index >= 0)
        setSwitch(QStringLiteral("1D.Multiblock"), index == 1, false);
}

void CBodyDataDock::on_m_pExternalCB_currentIndexChanged(int index)
{
    if (index >= 0)
        setSwitch(QStringLiteral("1D.External"), index == 1, true);
}

void CBodyDataDock::on_m_pCutZonesCB_currentIndexChanged(int index)
{
    if (index >= 0)
        setSwitch(QStringLiteral("1D.CutZones"), index == 1, true);
}

// ---------------------------------------------------------------- zones inside

void CBodyDataDock::handleMimeData(qint64 tableId, const QMimeData* data)
{
    CDravoSimulation* simulation = getSimulation();
    CBody* body = getSingleBody();
    SSelectionDragData drag;
    // A body implies a simulation, so simulation is used below without its own test.
    if (!body || !CDragData::readSelection(data, &drag))
        return;
    // Item ids mean something only within their own simulation, so a drag from another one is
    // ignored.
    if (drag.source != CDragData::SourceItemPanel || drag.simulationId != getSimulationId() || drag.itemIds.isEmpty())
        return;
    QVector<qint64> zones;
    if (tableId == 0)
        for (int i = 0; i < drag.itemIds.size(); ++i) {
            const qint64 id = drag.itemIds.at(i);
            // The item itself must be a zone, whatever the record claims.
            const CItem* item = simulation->getItem(id, -1);
            // masks runs parallel to itemIds. Zones already in the table and repeats within the
            // drag are dropped: with zone 5 in the table, dragging zones 5, 8 and 8 adds 8 once.
            if (drag.masks.at(i) == DravoMask::Zones && item && item->getMask() == DravoMask::Zones &&
                !m_RowIds.contains(id) && !zones.contains(id))
                zones.append(id);
        }
    // The step keeps the body, the zones and the parents they leave.
    simulation->startItemsAction(simulation->getWithParentIdList(QVector<qint64>{body->getId()} + zones));
    for (qint64 id : zones)
        body->addChild(id, false);
    if (!zones.isEmpty())
        refreshItemsInside();
    simulation->endAction(false);
    refreshItemsInside();
}

void CBodyDataDock::SlotDeleteItem(QList<QTableWidgetItem*> items, qint64 tableId)
{
    CDravoSimulation* simulation = getSimulation();
    const QVector<qint64> ids = getSelectedItemIds();
    // Takes the first selected body, but with several selected the row lists are empty, so no cell
    // resolves to an id and nothing is removed.
    CItem* body = simulation && !ids.isEmpty() ? simulation->getItem(ids.first(), -1) : nullptr;
    if (!body || openMode() != 0)
        return;
    if (tableId != 0)
        return;
    // Cells are translated to ids before anything is removed, since the refresh below replaces the
    // cells and the row lists.
    QVector<qint64> gone;
    for (QTableWidgetItem* cell : items) {
        const int row = m_RowItems.indexOf(cell);
        if (row >= 0)
            gone.append(m_RowIds.at(row));
    }
    m_pUi->m_pItemsInsideTable->clearSelection();
    simulation->startItemsAction(QVector<qint64>{body->getId()} + gone);
    for (qint64 id : gone)
        body->removeChild(id);
    if (!gone.isEmpty())
        refreshItemsInside();
    simulation->endAction(false);
}

void CBodyDataDock::SlotMouseRelease(Qt::MouseButton button, qint64 tableId)
{
    if (button != Qt::RightButton || tableId != 0 || getSelectedItemIds().size() != 1 || !getSimulation() ||
        openMode() != 0)
        return;
    // Set just before the menu opens, as the action makes sense only with cells selected. The
    // actions belong to the form, so the local menu does not delete them.
    m_pUi->actionSelect_Zones_Items->setEnabled(!m_pUi->m_pItemsInsideTable->selectedItems().isEmpty());
    QMenu menu;
    menu.addAction(m_pUi->actionSelect_Zones_Items);
    menu.addAction(m_pUi->actionModify_Zones_Inside);
    // The menu triggers the chosen action, which runs its slot.
    Prompt().menu(&menu, QCursor::pos());
}

void CBodyDataDock::on_actionSelect_Zones_Items_triggered()
{
    if (!getSimulation())
        return;
    QVector<qint64> ids;
    for (QTableWidgetItem* cell : m_pUi->m_pItemsInsideTable->selectedItems()) {
        const int row = m_RowItems.indexOf(cell);
        if (row >= 0)
            ids.append(m_RowIds.at(row));
    }
    SelectableManager()->selectOnly(WidgetManager()->getActiveViewId(), getSimulationId(), ids);
}

void CBodyDataDock::on_actionModify_Zones_Inside_triggered()
{
    CDravoSimulation* simulation = getSimulation();
    CBody* body = getSingleBody();
    if (!body)
        return;
    const qint64 viewId = WidgetManager()->getActiveViewId();
    // Going from item ids to the view's selectable ids and back leaves just the zones the dialog
    // can show. If the body holds zones 4, 5 and 6 and 6 has no selectable in this view, offered
    // is 4 and 5, so a missing tick for 6 is not read as a removal.
    const QVector<qint64> ticked =
        simulation->getSelectableIdFromItemIdList(body->getChildIdList(ItemTypeZone, false), viewId);
    // Zones without a selectable in the view are not offered, so they are not taken out.
    const QVector<qint64> offered = simulation->getItemIdFromSelectableIdList(ticked, viewId);
    CCheckList dialog;
    dialog.setWindowTitle(tr("Body: %1").arg(body->getFullName()));
    dialog.initializeList(true, getSimulationId(), viewId, tr("Check Body Zones Inside"),
                          QVector<qint64>{DravoMask::Zones}, ticked, QVector<qint64>());
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    // The dialog answers in selectable ids of the view, so they are turned back into item ids with
    // the same viewId before being compared with the rows.
    const QVector<qint64> chosen = simulation->getItemIdFromSelectableIdList(dialog.getResultIds(), viewId);
    m_pUi->m_pItemsInsideTable->clearSelection();
    if (CItem* target = simulation->getItem(body->getId(), -1))
        changeItemsInside(simulation, target, m_RowIds, offered, chosen);
    refreshItemsInside();
}
