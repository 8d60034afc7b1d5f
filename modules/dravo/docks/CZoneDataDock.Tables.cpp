/*
 * Fills and edits three lists of the zone dock: the bodies a zone excludes, its interpolation
 * priorities and its surface cuts per item. For each list, one vector of cells or rows runs
 * parallel to one of item ids, and a slot finds the id at the position of the pointer it was
 * given; the pairs must therefore be filled and cleared together. The refresh methods rebuild a
 * list under a loading guard, so their own changes are not taken as edits. Drops enter through
 * handleMimeData, use the same setters as the other edits and end in a rebuild.
 */
#include "modules/dravo/docks/CZoneDataDock.h"

#include "ui_CZoneDataDock.h"

#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CZone.h"
#include "ui/panel/CCheckList.h"
#include "ui/panel/CDragData.h"

#include <QCursor>
#include <QMenu>
#include <QMimeData>

namespace
{
// The masks are compared for equality here and not tested bit by bit, so a value that combines two
// of them matches none.
const qint64 g_nZoneMask = 128;
const qint64 g_nBodyMask = 256;
const qint64 g_nFormationMask = 512;

// Ids of the widgets that take drops.
enum ZoneDockList_e : int
{
    ZoneListExcludedBodies = 0,
    ZoneListInterpolation = 1,
    ZoneListSurfaceCut = 2
};

// The icon the simulation's module shows for a mask.
QIcon maskIcon(const ISimulation* simulation, qint64 mask)
{
    CModuleInterface* module = ModuleManager()->getModule(simulation->getModuleType());
    // Without a module the icon is null, and the row shows its text alone.
    return module ? module->getMaskIcon(mask) : QIcon();
}

// Whether a mask is one a priority or a per-item surface cut may name.
bool isTargetMask(qint64 mask)
{
    return mask == g_nZoneMask || mask == g_nBodyMask || mask == g_nFormationMask;
}
} // namespace

// ---------------------------------------------------------------- wiring

void CZoneDataDock::initializeLists()
{
    Ui::CZoneDataDock& ui = *m_pUi;
    // These ids come back as the first argument of handleMimeData, where they choose the list that
    // a drop changes.
    ui.m_pCutByBodiesTable->setTableId(ZoneListExcludedBodies);
    ui.m_pInterpolationPriorityTable->setTableId(ZoneListInterpolation);
    ui.m_pSurfaceCutTree->setTreeId(ZoneListSurfaceCut);
    ui.m_pCutByBodiesTable->setMimeDataHandler(this);
    ui.m_pInterpolationPriorityTable->setMimeDataHandler(this);
    ui.m_pSurfaceCutTree->setMimeDataHandler(this);
    // The tree is also a source of drags, which lets a row be moved to another group; the two
    // tables just receive.
    ui.m_pSurfaceCutTree->setMimeDataSupplier(this);
    connect(ui.m_pInterpolationPriorityTable, &CTableWidget::SignalDeleteItem, this,
            &CZoneDataDock::SlotDeleteTableItem);
    connect(ui.m_pSurfaceCutTree, &CTreeWidget::SignalDeleteItem, this, &CZoneDataDock::SlotDeleteTreeItem);
    connect(ui.m_pCutByBodiesTable, &CTableWidget::SignalMouseRelease, this, &CZoneDataDock::SlotMouseRelease);
}

void CZoneDataDock::clearLists()
{
    m_pUi->m_pCutByBodiesTable->setRowCount(0);
    // Removing the rows deleted the cells, so their pointers go too. A pointer left behind could
    // equal the address of a later cell and lead to the wrong id.
    m_ExclusiveRows.clear();
    m_ExclusiveIds.clear();
    m_pUi->m_pSurfaceCutTree->clear();
    m_SurfaceCutGroups.clear();
    m_SurfaceCutChildren.clear();
    m_SurfaceCutIds.clear();
}

CZone* CZoneDataDock::getSingleZone() const
{
    CDravoSimulation* simulation = getSimulation();
    const QVector<qint64> ids = getSelectedItemIds();
    // An empty selection and one of several zones both give null, so the lists built on this
    // method show nothing in either case.
    if (!simulation || ids.size() != 1)
        return nullptr;
    return dynamic_cast<CZone*>(simulation->getItem(ids.first(), -1));
}

// ---------------------------------------------------------------- excluded bodies

void CZoneDataDock::refreshExclusiveList()
{
    CLoadingGuard guard(this);
    CTableWidget* table = m_pUi->m_pCutByBodiesTable;
    CDravoSimulation* simulation = getSimulation();
    m_ExclusiveRows.clear();
    m_ExclusiveIds.clear();
    if (!simulation) {
        table->setRowCount(0);
        return;
    }
    const QVector<CItem*> bodies = simulation->getItemList(ItemTypeBody);
    // Sorting could move a row while it is being filled. The filter takes a position in
    // m_ExclusiveRows as the row number, so the order of the table and that of the vectors must
    // agree.
    table->setSortingEnabled(false);
    table->setRowCount(bodies.size());
    const QIcon icon = maskIcon(simulation, g_nBodyMask);
    for (int row = 0; row < bodies.size(); ++row) {
        auto* cell = new QTableWidgetItem(icon, bodies.at(row)->getFullName());
        Preferences()->updateFont(cell, false);
        cell->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        // The state is the common one of the selected zones, so a body that just some of them
        // exclude shows a partial tick.
        cell->setCheckState(Qt::CheckState(getExclusiveItem(bodies.at(row)->getId())));
        table->setItem(row, 0, cell);
        m_ExclusiveRows.append(cell);
        m_ExclusiveIds.append(bodies.at(row)->getId());
    }
    // Hidden rows go by position, and another body may now stand there, so the current filter is
    // applied again.
    on_m_pFilterE_textChanged(m_pUi->m_pFilterE->text());
}

int CZoneDataDock::getExclusiveItem(qint64 bodyId) const
{
    CDravoSimulation* simulation = getSimulation();
    if (!simulation)
        return Qt::Unchecked;
    // -1 means that no zone has been looked at yet; it differs from the values of Qt::CheckState.
    // Two zones that both exclude the body give Checked, one that does and one that does not give
    // PartiallyChecked, and no zone at all gives Unchecked.
    int common = -1;
    for (qint64 id : getSelectedItemIds()) {
        auto* zone = dynamic_cast<CZone*>(simulation->getItem(id, -1));
        if (!zone)
            continue;
        const int state = zone->getIsExclusiveBody(bodyId) ? Qt::Checked : Qt::Unchecked;
        if (common != -1 && state != common)
            return Qt::PartiallyChecked;
        common = state;
    }
    return common == -1 ? Qt::Unchecked : common;
}

void CZoneDataDock::setExclusiveItems(const QVector<qint64>& bodyIds, Qt::CheckState state)
{
    // A partial tick just reports that zones differ, so it is not written. An empty selection
    // returns before editZones could open an action.
    if (state == Qt::PartiallyChecked || getSelection().isEmpty())
        return;
    // The loop over the bodies lies inside the callback, so one action holds all bodies for all
    // zones.
    editZones(false, [&](CZone* zone) {
        for (qint64 bodyId : bodyIds) {
            if (state == Qt::Checked)
                zone->addExclusiveBody(bodyId);
            else
                zone->removeExclusiveBody(bodyId);
        }
    });
}

void CZoneDataDock::on_m_pCutByBodiesTable_itemChanged(QTableWidgetItem* item)
{
    // Cells that are not in the list give -1 and are ignored. Changes made by a rebuild arrive
    // here as well and are stopped by the loading test.
    const int row = m_ExclusiveRows.indexOf(item);
    if (getIsLoading() || row < 0)
        return;
    setExclusiveItems({m_ExclusiveIds.at(row)}, Qt::CheckState(item->data(Qt::CheckStateRole).toInt()));
}

bool CZoneDataDock::getIsPassFilter(QTableWidgetItem* item, const QString& filter) const
{
    // An empty filter passes even a missing cell, any other filter needs one. Case is ignored:
    // wing matches Left Wing.
    return filter.isEmpty() || (item && item->text().contains(filter, Qt::CaseInsensitive));
}

void CZoneDataDock::on_m_pFilterE_textChanged(const QString& text)
{
    for (int row = 0; row < m_ExclusiveRows.size(); ++row)
        m_pUi->m_pCutByBodiesTable->setRowHidden(row, !getIsPassFilter(m_ExclusiveRows.at(row), text));
}

void CZoneDataDock::SlotMouseRelease(Qt::MouseButton button, qint64)
{
    // The menu needs exactly one selected object, because modifying the exclusions works on the
    // result of getSingleZone.
    if (button != Qt::RightButton || getSelection().size() != 1)
        return;
    QMenu menu;
    m_pUi->actionSelect_Items->setEnabled(!m_pUi->m_pCutByBodiesTable->selectedItems().isEmpty());
    m_pUi->actionModify_Exclusive_Items->setEnabled(true);
    menu.addAction(m_pUi->actionSelect_Items);
    menu.addAction(m_pUi->actionModify_Exclusive_Items);
    // The menu triggers the chosen action, which runs its slot.
    Prompt().menu(&menu, QCursor::pos());
}

void CZoneDataDock::on_actionSelect_Items_triggered()
{
    if (!getSimulation())
        return;
    QVector<qint64> ids;
    for (QTableWidgetItem* cell : m_pUi->m_pCutByBodiesTable->selectedItems()) {
        // The cell is looked up by pointer, so one that is not in the list adds no id.
        const int row = m_ExclusiveRows.indexOf(cell);
        if (row >= 0)
            ids.append(m_ExclusiveIds.at(row));
    }
    SelectableManager()->selectOnly(WidgetManager()->getActiveViewId(), getSimulationId(), ids);
}

void CZoneDataDock::on_actionModify_Exclusive_Items_triggered()
{
    CDravoSimulation* simulation = getSimulation();
    CZone* zone = getSingleZone();
    if (!simulation || !zone)
        return;
    const qint64 viewId = WidgetManager()->getActiveViewId();
    // The dialog works with the selectable ids of a view, the zone with item ids. The ticked
    // bodies are converted here and the result is converted back below, both with the same viewId.
    const QVector<qint64> ticked =
        simulation->getSelectableIdFromItemIdList(zone->getSubParameterIdList("2D.ExclusiveBodies"), viewId);
    CCheckList dialog;
    dialog.setWindowTitle(tr("Zone: %1").arg(zone->getFullName()));
    dialog.initializeList(true, getSimulationId(), viewId, tr("Check Zone Exclusive Items"),
                          QVector<qint64>{g_nBodyMask}, ticked, QVector<qint64>());
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    const QVector<qint64> chosen = simulation->getItemIdFromSelectableIdList(dialog.getResultIds(), viewId);
    m_pUi->m_pCutByBodiesTable->clearSelection();
    const qint64 zoneId = zone->getId();
    if (auto* target = dynamic_cast<CZone*>(simulation->getItem(zoneId, -1))) {
        // The step keeps the one zone, not the whole case.
        simulation->startItemsAction(QVector<const CItem*>{target});
        // Removes the listed bodies that were not chosen, then adds the chosen ones, all in one
        // action. With 1, 2 and 3 listed and 2 chosen, 1 and 3 are removed and 2 is added, also if
        // the zone had it already. An excluded id that is not among the listed bodies stays
        // untouched.
        for (qint64 body : m_ExclusiveIds)
            if (!chosen.contains(body))
                target->removeExclusiveBody(body);
        for (qint64 body : chosen)
            target->addExclusiveBody(body);
        simulation->endAction(false);
    }
    refreshExclusiveList();
}

// ---------------------------------------------------------------- interpolation priorities

void CZoneDataDock::refreshInterpolationPriorityList()
{
    CLoadingGuard guard(this);
    CTableWidget* table = m_pUi->m_pInterpolationPriorityTable;
    CDravoSimulation* simulation = getSimulation();
    CZone* zone = getSingleZone();
    // Priorities belong to one zone, so the table can be used just for a single zone in a
    // simulation that is open for editing.
    table->setEnabled(simulation && zone && simulation->getOpenSimulation() == OpenSimulationEdit);
    m_InterpolationCells.clear();
    m_InterpolationIds.clear();
    if (!simulation || !zone) {
        table->setRowCount(0);
        return;
    }
    const QVector<qint64> ids = zone->getSubParameterIdList("2D.InterpolationPriority");
    table->setSortingEnabled(false);
    // An upper limit: ids without an item are skipped below and row does not advance for them.
    // Five ids with one missing item fill rows 0 to 3, and the last call cuts the table to four.
    table->setRowCount(ids.size());
    int row = 0;
    for (qint64 id : ids) {
        CItem* item = simulation->getItem(id, -1);
        if (!item)
            continue;
        auto* name = new QTableWidgetItem(maskIcon(simulation, item->getMask()), item->getFullName());
        Preferences()->updateFont(name, false);
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        table->setItem(row, 0, name);
        auto* priority = new QTableWidgetItem(QString::number(zone->getInterpolationPriority(id)));
        Preferences()->updateFont(priority, false);
        // Just the priority can be edited; the name cell lacks the editable flag.
        priority->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
        table->setItem(row, 1, priority);
        m_InterpolationCells << name << priority;
        // The id goes in twice because a row has two cells, so either one leads to its item. Row 0
        // takes positions 0 and 1, row 1 takes 2 and 3.
        m_InterpolationIds << id << id;
        ++row;
    }
    table->setRowCount(row);
}

void CZoneDataDock::on_m_pInterpolationPriorityTable_itemChanged(QTableWidgetItem* item)
{
    if (getIsLoading() || !item)
        return;
    bool ok = false;
    // The whole trimmed text must be a decimal integer: 12 with a blank after it gives 12, while
    // 12abc clears ok and nothing is written.
    const qint64 priority = item->text().trimmed().toLongLong(&ok, 10);
    const int position = m_InterpolationCells.indexOf(item);
    if (!ok || position < 0 || m_InterpolationIds.at(position) == -1)
        return;
    setInterpolationPriority({m_InterpolationIds.at(position)}, priority);
}

void CZoneDataDock::setInterpolationPriority(const QVector<qint64>& itemIds, qint64 priority)
{
    if (getSelection().isEmpty())
        return;
    editZones(false, [&](CZone* zone) {
        for (qint64 itemId : itemIds)
            if (zone->getId() != itemId)
                zone->setInterpolationPriority(itemId, priority);
    });
}

void CZoneDataDock::SlotDeleteTableItem(QList<QTableWidgetItem*> items, qint64)
{
    CDravoSimulation* simulation = getSimulation();
    if (!simulation)
        return;
    QVector<qint64> ids;
    for (QTableWidgetItem* cell : items) {
        const int position = m_InterpolationCells.indexOf(cell);
        // With both cells of a row selected the id appears twice, which merely writes the same
        // priority again.
        if (position >= 0)
            ids.append(m_InterpolationIds.at(position));
    }
    // Deleting is done by writing this priority, not by a separate remove call; the rebuild then
    // shows what the zone still lists.
    setInterpolationPriority(ids, 999999);
    refreshInterpolationPriorityList();
}

// ---------------------------------------------------------------- surface cuts

void CZoneDataDock::refreshSurfaceCutList()
{
    CLoadingGuard guard(this);
    CTreeWidget* tree = m_pUi->m_pSurfaceCutTree;
    QVector<bool> expanded;
    // The group is looked up in the tree before it is used, since the lookup compares pointers
    // without reading through them. A group that is no longer there counts as expanded.
    for (QTreeWidgetItem* group : m_SurfaceCutGroups)
        expanded.append(tree->indexOfTopLevelItem(group) >= 0 ? group->isExpanded() : true);
    tree->clear();
    m_SurfaceCutGroups.clear();
    m_SurfaceCutChildren.clear();
    m_SurfaceCutIds.clear();
    const QStringList& names = getSurfaceCutDisplayNameList();
    // The groups are added in the order of their modes, so a position in m_SurfaceCutGroups is
    // also the SurfaceCut_e value. Both the sorting of the children below and the drop handling
    // rely on this.
    for (int mode = 0; mode < 4; ++mode) {
        auto* group = new QTreeWidgetItem(tree, QStringList(names.value(mode)));
        group->setFlags(Qt::ItemIsDropEnabled | Qt::ItemIsEnabled);
        // On the first fill nothing has been saved, and the default opens the group. The item must
        // already belong to the tree for this call to work, which its constructor sees to.
        group->setExpanded(expanded.value(mode, true));
        Preferences()->updateFont(group, false);
        QFont font = group->font(0);
        font.setWeight(QFont::Bold);
        group->setFont(0, font);
        m_SurfaceCutGroups.append(group);
    }
    CDravoSimulation* simulation = getSimulation();
    CZone* zone = getSingleZone();
    tree->setEnabled(simulation && zone && simulation->getOpenSimulation() == OpenSimulationEdit);
    // The return comes after the groups are built, so without a single zone the tree still shows
    // its four headings.
    if (!simulation || !zone)
        return;
    for (qint64 id : zone->getSubParameterIdList("2D.SurfaceCut")) {
        CItem* item = simulation->getItem(id, -1);
        const qint64 mode = zone->getSurfaceCutOfItem(id);
        // A mode outside 0 to 3 has no group, and an id without an item has no name to show; both
        // are left out.
        if (!item || mode < 0 || mode >= 4)
            continue;
        auto* child = new QTreeWidgetItem(m_SurfaceCutGroups.at(int(mode)), QStringList(item->getFullName()));
        child->setIcon(0, maskIcon(simulation, item->getMask()));
        child->setFlags(Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled);
        Preferences()->updateFont(child, false);
        m_SurfaceCutChildren.append(child);
        m_SurfaceCutIds.append(id);
    }
}

void CZoneDataDock::setSurfaceCut(const QVector<qint64>& itemIds, SurfaceCut_e mode)
{
    if (getSelection().isEmpty())
        return;
    editZones(false, [&](CZone* zone) {
        for (qint64 itemId : itemIds)
            if (zone->getId() != itemId)
                zone->setSurfaceCutOfItem(itemId, mode);
    });
}

void CZoneDataDock::SlotDeleteTreeItem(QList<QTreeWidgetItem*> items, qint64)
{
    CDravoSimulation* simulation = getSimulation();
    if (!simulation)
        return;
    QVector<qint64> ids;
    for (QTreeWidgetItem* row : items) {
        // Group headings are not among the children, so they give -1 and add no id.
        const int position = m_SurfaceCutChildren.indexOf(row);
        if (position >= 0)
            ids.append(m_SurfaceCutIds.at(position));
    }
    // A deleted row is set back to the default mode, and the rebuild then reads from the zone what
    // remains.
    setSurfaceCut(ids, SurfaceCutDefault);
    refreshSurfaceCutList();
}

// ---------------------------------------------------------------- drag and drop

QMimeData* CZoneDataDock::supplyTreeMimeData(qint64, QList<QTreeWidgetItem*> items) const
{
    SSelectionDragData data;
    // Marks the drag as coming from this tree; handleMimeData accepts 0 for the surface cut list
    // alone.
    data.source = 0;
    data.viewId = WidgetManager()->getActiveViewId();
    data.simulationId = getSimulationId();
    if (CDravoSimulation* simulation = getSimulation()) {
        for (QTreeWidgetItem* row : items) {
            const int position = m_SurfaceCutChildren.indexOf(row);
            if (position < 0)
                continue;
            const qint64 id = m_SurfaceCutIds.at(position);
            CItem* item = simulation->getItem(id, -1);
            ISelectable* selectable = item ? item->getMainSelectable(data.viewId) : nullptr;
            if (!selectable)
                continue;
            // The three lists grow together, so one index describes one item in all of them. An
            // item without a selectable in the active view is skipped before the first append for
            // that reason.
            data.itemIds.append(id);
            data.masks.append(selectable->getMask());
            data.selectableIds.append(selectable->getSelectableId());
        }
    }
    // Without a simulation or a known row the data holds no items, and handleMimeData turns such a
    // drop away.
    return CDragData::createSelectionMimeData(data);
}

void CZoneDataDock::handleMimeData(qint64 id, const QMimeData* mime)
{
    SSelectionDragData data;
    if (!CDragData::readSelection(mime, &data))
        return;
    // Drags from the item panel may go to any of the three lists, rows of the surface cut tree
    // just back to that tree.
    const bool accepted = data.source == CDragData::SourceItemPanel || (data.source == 0 && id == ZoneListSurfaceCut);
    CDravoSimulation* simulation = getSimulation();
    // Item ids count within one simulation, so a drag from another one is refused: the same number
    // could name a different item here.
    if (!accepted || data.simulationId != getSimulationId() || data.itemIds.isEmpty() || !simulation)
        return;
    // The positions whose mask is accepted and is the mask of the item the id names.
    const auto taken = [&](const std::function<bool(qint64)>& acceptedMask) {
        QVector<qint64> ids;
        for (int i = 0; i < data.itemIds.size(); ++i) {
            CItem* item = simulation->getItem(data.itemIds.at(i), -1);
            if (item && acceptedMask(data.masks.at(i)) && item->getMask() == data.masks.at(i))
                ids.append(data.itemIds.at(i));
        }
        return ids;
    };
    switch (id) {
    case ZoneListExcludedBodies: {
        // A drop ticks the bodies it brings and leaves the other ticks as they are; items that are
        // no bodies are filtered out.
        setExclusiveItems(taken([](qint64 mask) { return mask == g_nBodyMask; }), Qt::Checked);
        refreshExclusiveList();
        break;
    }
    case ZoneListInterpolation: {
        // A dropped item gets priority 1, which can then be changed in the second column.
        setInterpolationPriority(taken(isTargetMask), 1);
        refreshInterpolationPriorityList();
        break;
    }
    case ZoneListSurfaceCut: {
        QTreeWidgetItem* target = m_pUi->m_pSurfaceCutTree->getDropItem();
        // A drop on a heading gives its own position, a drop on a row that of its parent. For a
        // row below the third heading the first search gives -1 and the second gives 2, so mode 2
        // is written. A drop beside the rows leaves -1 and changes nothing.
        int group = target ? m_SurfaceCutGroups.indexOf(target) : -1;
        if (group < 0 && target)
            group = m_SurfaceCutGroups.indexOf(target->parent());
        if (group < 0)
            return;
        setSurfaceCut(taken(isTargetMask), SurfaceCut_e(group));
        refreshSurfaceCutList();
        break;
    }
    default:
        break;
    }
}
