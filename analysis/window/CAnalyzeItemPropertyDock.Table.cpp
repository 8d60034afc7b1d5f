// The "Data" tab's table of data sources: listing, choosing, renaming,
// recolouring and showing or hiding their filters, adding and removing.

#include "analysis/dialogs/CDataSourceDialog.h"
#include "analysis/filter/CDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/item/CAnalyzeItem.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "analysis/window/CAnalyzeItemPropertyDock.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/ISimulation.h"
#include "framework/IPrompt.h"
#include "framework/NameLists.h"
#include "ui/panel/CCheckList.h"

#include "ui_CAnalyzeItemPropertyDock.h"

#include <QCursor>
#include <QDialog>
#include <QMenu>

namespace
{
// SlotFilterPropertyParameterChanged spells out the same two paths, so another icon has to be set
// in both places.
const char* visibilityIcon(bool visible)
{
    return visible ? ":/Icons/visible.png" : ":/Icons/novisible.ico";
}
} // namespace

// Rebuilds every row from the item's sources; without an item the count is 0 and the table
// empties. The old flag is put back instead of being cleared because updateData and
// SlotAnalyzeItemDataSourceCountChanged call this with the flag already set and still have work to
// do under it.
void CAnalyzeItemPropertyDock::updateDataSourceTable()
{
    const bool wasUpdating = m_bIsUpdating;
    m_bIsUpdating = true;
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    const qint64 count = item ? item->getDataSourceCount() : 0;
    QTableWidget* table = ui->m_pDataSourceTable;
    table->setRowCount(int(count));
    for (qint64 i = 0; i < count; ++i)
    {
        const CDataSource source = item->getDataSource(i);
        const CDataFilter* filter = DataFilterManager()->getDataFilter(source.getDataFilterId());

        // The table owns its cells: setItem deletes the cell that was there before, so a rebuild
        // needs no clearing and no old cell pointer may be kept across it.
        auto* colour = new QTableWidgetItem;
        colour->setBackground(source.getPropertyValueColor("Color", QColor(Qt::black)));
        // The colour and icon cells are not selectable, only the name cell is. A selected row
        // therefore yields exactly one selected item, which is what the selection and remove
        // handlers test for.
        colour->setFlags(Qt::ItemIsEnabled);
        table->setItem(int(i), 0, colour);

        // Without a filter, or with one that has no 3D display, the cell gets the hidden icon and
        // no flags at all, so a click on it is not reported.
        const bool has3D = filter && filter->has3DDisplay();
        auto* visible = new QTableWidgetItem;
        visible->setIcon(QIcon(visibilityIcon(has3D && filter->getPropertyValueBool("IsVisible", true))));
        visible->setFlags(has3D ? Qt::ItemIsEnabled : Qt::NoItemFlags);
        table->setItem(int(i), 1, visible);

        // A source whose filter is not found still gets a row, so that row numbers and source
        // indices stay equal.
        auto* name = new QTableWidgetItem(filter ? filter->getName() : QStringLiteral("-"));
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
        table->setItem(int(i), 2, name);
    }
    m_bIsUpdating = wasUpdating;
}

// Makes the selected row the current source and shows its properties. Rebuilds that select rows
// themselves set m_bIsUpdating and update the tree on their own.
void CAnalyzeItemPropertyDock::on_m_pDataSourceTable_itemSelectionChanged()
{
    if (m_bIsUpdating)
        return;
    emit SignalMouseClickReceiver(nullptr);
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    const QList<QTableWidgetItem*> selected = ui->m_pDataSourceTable->selectedItems();
    if (!item || selected.size() != 1)
        return;
    // The row is clamped to the last source in case the table is longer than the item's list: row
    // 3 with 2 sources gives 1. With no sources it gives -1, which updateDataSourceTree shows as
    // an empty tree.
    m_nDataSourceIndex = qMin<qint64>(selected.first()->row(), item->getDataSourceCount() - 1);
    updateDataSourceTree();
}

// Renames the filter when a name cell is edited. The signal also fires when a cell's colour or
// icon is set, as the click handler does without raising the flag; the column test drops those
// calls.
void CAnalyzeItemPropertyDock::on_m_pDataSourceTable_itemChanged(QTableWidgetItem* cell)
{
    if (m_bIsUpdating || !cell || cell->column() != 2)
        return;
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    const qint64 row = cell->row();
    if (!item || row < 0 || row >= item->getDataSourceCount())
        return;
    CDataFilter* filter = DataFilterManager()->getDataFilter(item->getDataSourceRef(row).getDataFilterId());
    if (filter && filter->getName() != cell->text())
        filter->setName(cell->text());
}

// The column decides: 0 asks for a colour, 1 switches the 3D display, and a click on the name does
// nothing here. Both changes go to the filter, not to the source, so they concern each source that
// uses the filter.
void CAnalyzeItemPropertyDock::on_m_pDataSourceTable_itemClicked(QTableWidgetItem* cell)
{
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    if (!cell || !item)
        return;
    const qint64 row = cell->row();
    if (row < 0 || row >= item->getDataSourceCount())
        return;
    CDataFilter* filter = DataFilterManager()->getDataFilter(item->getDataSourceFilterId(row));
    if (!filter)
        return;
    if (cell->column() == 0)
    {
        QColor colour;
        // A cancelled prompt leaves before anything is written, so filter and cell keep their
        // colour.
        if (!Prompt().color(nullptr, filter->getPropertyValueColor("Color", QColor(Qt::black)), QString(), false,
                            &colour))
            return;
        filter->setPropertyValue("Color", colour);
        if (QTableWidgetItem* target = ui->m_pDataSourceTable->item(int(row), 0))
            target->setBackground(colour);
    }
    else if (cell->column() == 1 && filter->has3DDisplay())
    {
        // A filter without a stored "IsVisible" counts as shown, here and in
        // updateDataSourceTable, so its first click hides it.
        const bool visible = filter->getPropertyValueBool("IsVisible", true);
        filter->setPropertyValue("IsVisible", !visible);
        if (QTableWidgetItem* target = ui->m_pDataSourceTable->item(int(row), 1))
            target->setIcon(QIcon(visibilityIcon(!visible)));
    }
}

// Adds data in the active view's active simulation. Lines and tabular data are picked from a list
// and handed to the item by their ids; the four other kinds accepted below get a new filter first
// and then a choice of its data. Nothing happens without an item, a view known to the simulation
// manager or a simulation.
void CAnalyzeItemPropertyDock::on_m_pAddDataB_clicked()
{
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    if (!item)
        return;
    const qint64 viewId = WidgetManager()->getActiveViewId();
    if (viewId == -1 || !SimulationManager()->getViewIdList().contains(viewId))
        return;
    const qint64 simulationId = SimulationManager()->getActiveSimulationId(viewId);
    if (simulationId == -1)
        return;

    // The names are indexed by the filter type's number, while the actions follow the order of the
    // supported types. The position of the chosen action thus leads back to its type; a dismissed
    // menu gives no action and position -1.
    const QStringList filterNames = getDataFilterNameList();
    const QVector<qint64> types = item->getSupportedDataFilterTypeList();
    QMenu menu;
    QList<QAction*> actions;
    for (qint64 type : types)
        actions.append(menu.addAction(filterNames.value(int(type))));
    QAction* chosen = Prompt().menu(&menu, QCursor::pos());
    const int choice = actions.indexOf(chosen);
    if (choice < 0)
        return;
    const DataFilterType_e type = DataFilterType_e(types.at(choice));

    if (type == DataFilterType_ComputationalLine || type == DataFilterType_Tabular)
    {
        CCheckList list;
        // Each entry named as the line's chart then names it ("Block 1 Imin").
        list.setNamedAsCharts(true);
        list.initializeList(true, simulationId, viewId, "Select desired items",
                            SelectableManager()->getDataFilterSelectableList(viewId, simulationId, type),
                            QVector<long long>(), QVector<long long>());
        list.setWindowTitle(QString("Create %1").arg(filterNames.value(int(type))));
        if (Prompt().dialog(&list) == QDialog::Accepted)
            item->addSelectableIdList(list.getResultIds(), type);
        return;
    }
    if (type != DataFilterType_PlaneIntersect && type != DataFilterType_Flux &&
        type != DataFilterType_ForceDistribution && type != DataFilterType_ForceIntegration)
        return;
    // The filter has to exist before the dialog opens, because the dialog builds its tree from the
    // filter's id. Until a source refers to it, this method is responsible for removing it.
    CDataFilter* filter = DataFilterManager()->createDataFilter(type, viewId, simulationId, -1);
    if (!filter)
        return;
    const qint64 filterId = filter->getId();

    // The inner block destroys the dialog before the filter it was showing can be removed below.
    QVector<qint64> ids;
    {
        CDataSourceDialog dialog(this);
        dialog.initializeDataFilterTree(filterId, item->isNumberDataOnly());
        dialog.setTitle("Select data coordinates");
        dialog.selectAnalyzeItemData(m_nAnalyzeItemId, QVector<long long>());
        if (Prompt().dialog(&dialog) == QDialog::Accepted)
            ids = dialog.getSelectedDataIdList(0);
    }
    // Cancelling and accepting without a choice both end here with an empty list. The new filter
    // then has no source and is taken back.
    if (ids.isEmpty())
    {
        DataFilterManager()->removeDataFilter(filterId);
        return;
    }
    CDataSource source(m_nAnalyzeItemId, filterId);
    source.setDataIdList(ids, 0);
    item->addDataSource(source);
    if (const ISimulation* simulation = SimulationManager()->getSimulation(simulationId))
        simulation->initializeDataFilter(filter);
    // The table must have the new row before it can be selected. The flag is not raised here, so a
    // changed selection runs the selection handler, which moves to the new source: with three
    // sources now, row 2.
    updateDataSourceTable();
    ui->m_pDataSourceTable->selectRow(int(item->getDataSourceCount() - 1));
}

void CAnalyzeItemPropertyDock::on_m_pRemoveDataB_clicked()
{
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nAnalyzeItemId);
    const QList<QTableWidgetItem*> selected = ui->m_pDataSourceTable->selectedItems();
    if (!item || selected.size() != 1)
        return;
    const qint64 row = selected.first()->row();
    if (row < 0 || row >= item->getDataSourceCount())
        return;
    item->removeDataSource(row);
    WidgetManager()->refreshView(-1, true, false);
}

// Keeps a sensible row selected when sources come or go. The old row count has to be read before
// the table is rebuilt, since it is the only record of how many sources there were.
void CAnalyzeItemPropertyDock::SlotAnalyzeItemDataSourceCountChanged(qint64 itemId)
{
    if (itemId != m_nAnalyzeItemId)
        return;
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(itemId);
    const qint64 count = item ? item->getDataSourceCount() : 0;
    const qint64 rows = ui->m_pDataSourceTable->rowCount();
    // After growth the last source is chosen: from 2 to 3 rows gives index 2. Otherwise the choice
    // moves up one row but not above the first: index 2 with 2 sources left gives 1, index 0 gives
    // 0, and no sources give -1.
    if (count > rows)
        m_nDataSourceIndex = count - 1;
    else
        m_nDataSourceIndex = qMax(qMin(m_nDataSourceIndex, count), count > 0 ? qint64(1) : qint64(0)) - 1;
    // The flag silences the selection handler during selectRow, which would otherwise build the
    // tree once more; the call below does it once the table is complete.
    m_bIsUpdating = true;
    updateDataSourceTable();
    ui->m_pDataSourceTable->selectRow(int(m_nDataSourceIndex));
    m_bIsUpdating = false;
    updateDataSourceTree();
}
