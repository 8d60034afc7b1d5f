// The Output and Log pages, scopes dropped on their tables and the deletion
// of the rows of every numbered table.

#include "modules/dravo/docks/CSolverDataDock.h"

#include "ui_CSolverDataDock.h"

#include "framework/CItem.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/IPrompt.h"
#include "modules/dravo/dialogs/COutputDataTypeDialog.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/selection/CDravoEnvelopeSelectable.h"
#include "modules/dravo/solver/CSolverExporter.h"
#include "modules/dravo/solver/CSolverRequestWriter.h"
#include "modules/dravo/solver/DravoHelpLists.h"
#include "selection/CSurfaceSelectable.h"
#include "ui/dialogs/CListDialog.h"
#include "ui/panel/CDragData.h"

#include <QCursor>
#include <QMenu>
#include <QScopedValueRollback>

#include <algorithm>

namespace
{
// Table numbers.
enum Table_e
{
    // The numbers travel as plain integers into SlotDeleteItem and handleMimeData, and the three
    // CFL numbers are passed on to deleteCFLSegments and refreshCFLList. Renumbering an entry
    // therefore affects whatever sends or receives these ids.
    TableMeanFlowCFL = 0,
    TableTurbulenceCFL = 1,
    TableNEQCFL = 2,
    TableOutputFiles = 3,
    TableComponents = 4,
    TableOutputParameters = 5,
    TableOutputScopes = 6,
    TableLogFiles = 7,
    TableLogParameters = 8
};
// Position of a shown entry in its list, kept by the first cell of its row.
constexpr int ListPositionRole = Qt::UserRole + 1;

// The new item has no owner until the caller puts it into a table with setItem, which takes it
// over. Without an icon the cell keeps plain text, and the font comes from the preferences.
QTableWidgetItem* tableItem(const QString& text, const QIcon& icon = QIcon())
{
    auto* item = new QTableWidgetItem(text);
    if (!icon.isNull())
        item->setIcon(icon);
    Preferences()->updateFont(item, false);
    return item;
}

QIcon globalIcon()
{
    return QIcon(":/Icons/global.png");
}

// The distinct rows of the items, in ascending order.
QVector<int> rowsOf(const QList<QTableWidgetItem*>& items)
{
    // A selection lists cells, so a row with two selected cells turns up twice and has to be
    // reduced to one. Cells in rows 4, 4 and 1 give the rows 1 and 4.
    QVector<int> rows;
    for (const QTableWidgetItem* item : items)
    {
        // An item that is null or no longer in a table gives -1, which stays in the result. The
        // users of these rows therefore test for a negative row before they touch the solver.
        const int row = item && item->tableWidget() ? item->row() : -1;
        if (!rows.contains(row))
            rows << row;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The list positions the rows show (kept in their first cells), in ascending order.
QVector<int> positionsOf(const QTableWidget* table, const QVector<int>& rows)
{
    // A row number and a list position differ once an entry is hidden. If a list holds three names
    // and the second is hidden, the table shows two rows with the positions 0 and 2, so table row
    // 1 leads to position 2.
    QVector<int> positions;
    for (int row : rows)
    {
        const QTableWidgetItem* first = row >= 0 ? table->item(row, 0) : nullptr;
        // Rows outside the table, empty cells and cells without a stored position are passed over,
        // and a position is taken once.
        if (first && first->data(ListPositionRole).isValid() && !positions.contains(first->data(ListPositionRole).toInt()))
            positions << first->data(ListPositionRole).toInt();
    }
    std::sort(positions.begin(), positions.end());
    return positions;
}
} // namespace

// --- Shared ---------------------------------------------------------------------------------

int CSolverDataDock::currentOutputFile() const
{
    // The row of a file in the table is also its index in the solver, so no lookup is needed. The
    // result is -1 without a simulation, without a current row, or when the row lies beyond the
    // solver's files.
    const CDravoSimulation* simulation = boundSimulation();
    const int row = ui->m_pOutputFilesTable->currentRow();
    return simulation && row >= 0 && row < simulation->getSolver().getOutputFileCount() ? row : -1;
}

int CSolverDataDock::currentLogFile() const
{
    // This is the same mapping for log files, with their own table and count.
    const CDravoSimulation* simulation = boundSimulation();
    const int row = ui->m_pLogFileTable->currentRow();
    return simulation && row >= 0 && row < simulation->getSolver().getLogFileCount() ? row : -1;
}

QIcon CSolverDataDock::maskIcon(qint64 mask) const
{
    const CDravoSimulation* simulation = boundSimulation();
    // The icons come from the module that belongs to the simulation's type. Without a simulation
    // or a module the caller gets an empty icon, which tableItem leaves out.
    CModuleInterface* module = simulation ? ModuleManager()->getModule(simulation->getModuleType()) : nullptr;
    return module ? module->getMaskIcon(mask) : QIcon();
}

// The selected rows are indices into the names list, which is why both are handed back together. A
// caller may use them when the result is true; after a cancel the names are already filled but the
// rows are not.
bool CSolverDataDock::chooseParameters(bool output, QVector<qint64>* rows, QStringList* names)
{
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return false;
    // The names on offer depend on the mode the request writer works out for this solver. Names
    // and descriptions must be asked for with the same mode, or the two columns would not belong
    // together.
    const MORVEKSolver_e mode = CSolverRequestWriter(simulation->getSolver(), simulation).solverMode();
    *names = output ? getOutputParameterExtractedNames(mode) : getLogParameterExtractedNames(mode);
    CListDialog dialog;
    dialog.setWindowIcon(QIcon(output ? ":/Icons/save.png" : ":/Icons/log.png"));
    dialog.setWindowTitle(output ? "Choose desired output parameters" : "Choose desired log parameters");
    dialog.setColumnCount(2);
    dialog.setHeadline(QStringList{"Parameter", "Description"});
    dialog.setItems(*names, 0, false);
    dialog.setItems(output ? getOutputParameterExtractedDescription(mode) : getLogParameterExtractedDescription(mode), 1,
                    false);
    dialog.enableFilter(true, false);
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return false;
    *rows = dialog.getSelectedItems();
    // Accepting the dialog with nothing selected counts as no choice, so callers do not start an
    // empty edit.
    return !rows->isEmpty();
}

bool CSolverDataDock::renameFile(QTableWidgetItem* item, bool output)
{
    const CDravoSimulation* simulation = boundSimulation();
    // Filling the table also fires itemChanged, and the updating flag keeps those changes from
    // being taken for a rename.
    if (m_bIsUpdating || !simulation || !item)
        return false;
    const int row = item->row();
    const QString text = item->text();
    const CSolver& solver = simulation->getSolver();
    const QString old = output ? solver.getOutputFileName(row) : solver.getLogFileName(row);
    // An unchanged name ends here, before validation, so opening a cell and leaving it again does
    // not cause an edit.
    if (text == old)
        return false;
    // A name becomes a file name of the run: plain, on one line.
    if (text.isEmpty() || CSolverExporter::hasControlCharacter(text) || !CSolverExporter::isPlainFileName(text))
    {
        // Putting the old name back changes the item and fires itemChanged once more. The guard
        // makes that nested call return at once.
        const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
        item->setText(old);
        // An empty name is simply reverted without a message. For a name with a forbidden
        // character the tooltip gives the reason, since the cell itself shows the old name again.
        item->setToolTip(text.isEmpty() ? QString()
                                        : "A file name cannot hold \"/\", \"\\\" or a control character, nor be \".\" or \"..\"");
        return false;
    }
    // An accepted name removes the explanation that an earlier rejected one may have left behind.
    item->setToolTip(QString());
    return editSolver([output, row, text](CSolver& s) {
        if (output)
            s.setOutputFileName(row, text);
        else
            s.setLogFileName(row, text);
    });
}

void CSolverDataDock::setEnabledPair(QWidget* first, QWidget* second, bool enabled)
{
    first->setEnabled(enabled);
    second->setEnabled(enabled);
}

// Setting items and selecting a row both send signals, so the two list refreshes call this with
// m_bIsUpdating set and then refresh the details themselves.
void CSolverDataDock::fillFileList(CTableWidget* table, const QStringList& names)
{
    table->setRowCount(names.size());
    for (int row = 0; row < names.size(); ++row)
        table->setItem(row, 0, tableItem(names.at(row)));
    // The first file becomes the current one.
    if (!names.isEmpty())
        table->selectRow(0);
    // The current cell decides which file the detail tabs show. For an empty list it is set to row
    // -1, so those tabs find no valid file and disable themselves.
    table->setCurrentCell(names.isEmpty() ? -1 : 0, 0);
}

// The result tells the caller whether to fill the table. On false the table has already been
// emptied, so rows of a previous file do not remain. Passing a null simulation skips the module
// check, as the output parameter table does because it shows no icons.
bool CSolverDataDock::openFileTab(QWidget* tab, CTableWidget* table, int row, int count,
                                  const CDravoSimulation* simulationWithIcons)
{
    const bool valid = row >= 0 && row < count;
    tab->setEnabled(valid);
    // Tables that show item icons need the simulation's module.
    if (valid && (!simulationWithIcons || ModuleManager()->getModule(simulationWithIcons->getModuleType())))
        return true;
    table->setRowCount(0);
    return false;
}

// --- Output files -------------------------------------------------------------------------

void CSolverDataDock::refreshOutputFileList()
{
    // The guard covers the whole rebuild, including the nested refreshes. They set the flag again
    // for themselves and put it back to true, not to false.
    const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const CSolver& solver = simulation->getSolver();
    QStringList names;
    for (int row = 0; row < solver.getOutputFileCount(); ++row)
        names << solver.getOutputFileName(row);
    fillFileList(ui->m_pOutputFilesTable, names);
    // The selection handler returns early under the guard, so the three detail views have to be
    // refreshed by hand after the list is filled.
    refreshOutputFileData();
    refreshOutputFileParameters();
    refreshOutputFileScope();
    ui->m_pOutputParametersTable->clearSelection();
    ui->m_pOutputScopeTable->clearSelection();
}

void CSolverDataDock::refreshOutputFileData()
{
    const int row = ui->m_pOutputFilesTable->currentRow();
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const CSolver& solver = simulation->getSolver();
    // The tab is disabled for a missing file before the function returns, and its widgets then
    // keep what they last showed.
    ui->m_pOutputDataTab->setEnabled(row >= 0 && row < solver.getOutputFileCount());
    if (row < 0 || row >= solver.getOutputFileCount())
        return;
    // Showing a file writes nothing back, whatever a combo box cannot show.
    const QScopedValueRollback<bool> showing(m_bShowing, true);
    const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
    ui->m_pOutputFileTypeCB->setCurrentIndex(itemIndex(ui->m_pOutputFileTypeCB, solver.getOutputFileType(row)));
    // Position 0 stands for values on nodes and position 1 for the other choice, which matches the
    // index == 0 test in the handler that stores it.
    ui->m_pOutputValuesOnCB->setCurrentIndex(solver.getOutputFileWriteOnNodes(row) ? 0 : 1);
    const qint64 every = solver.getOutputFileWriteEvery(row);
    ui->m_pOutputWriteEveryCB->setCurrentIndex(itemIndex(ui->m_pOutputWriteEveryCB, every));
    // The amount has a meaning for interval 2 alone. The pair is set here as well as in the combo
    // handler, because an unchanged index sends no signal.
    setEnabledPair(ui->m_pOutputWriteEveryAmountT, ui->m_pOutputWriteEveryAmountE, every == 2);
    ui->m_pOutputWriteEveryAmountE->setValue(clampToInt(solver.getOutputFileWriteEveryAmount(row)));
    ui->m_pOutputOverwriteCB->setCurrentIndex(itemIndex(ui->m_pOutputOverwriteCB, solver.getOutputFileOverwrite(row)));
}

void CSolverDataDock::refreshOutputFileParameters()
{
    const int row = ui->m_pOutputFilesTable->currentRow();
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
    const CSolver& solver = simulation->getSolver();
    CTableWidget* table = ui->m_pOutputParametersTable;
    if (!openFileTab(ui->m_pOutputParametersTab, table, row, solver.getOutputFileCount(), nullptr))
        return;
    const MORVEKSolver_e mode = CSolverRequestWriter(solver, simulation).solverMode();
    const QStringList& names = getOutputParameterExtractedNames(mode);
    const QStringList& descriptions = getOutputParameterExtractedDescription(mode);
    const QStringList parameters = solver.getOutputFileParameterList(row);
    // The table first gets a row for each stored name and is cut down at the end, since some names
    // may be skipped. With three names and one unknown to this mode, two rows remain.
    table->setRowCount(parameters.size());
    int filled = 0;
    for (int position = 0; position < parameters.size(); ++position)
    {
        // A name that the current solver mode does not offer is hidden from the table but stays in
        // the file's list, so it shows again when the mode offers it.
        const int k = names.indexOf(parameters.at(position));
        if (k < 0)
            continue;
        QTableWidgetItem* name = tableItem(parameters.at(position));
        // The position in the full list is kept with the row, because deletion must hit the stored
        // entry and not the row number, which shifts after hidden names.
        name->setData(ListPositionRole, position);
        table->setItem(filled, 0, name);
        // A description list that is too short gives an empty text here and not an access out of
        // range.
        table->setItem(filled, 1, tableItem(descriptions.value(k)));
        ++filled;
    }
    table->setRowCount(filled);
}

void CSolverDataDock::refreshOutputFileScope()
{
    const int row = ui->m_pOutputFilesTable->currentRow();
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
    const CSolver& solver = simulation->getSolver();
    CTableWidget* table = ui->m_pOutputScopeTable;
    if (!openFileTab(ui->m_pOutputScopeTab, table, row, solver.getOutputFileCount(), simulation))
        return;
    const QStringList& bcNames = getBCTypeNameList();
    const int count = solver.getOutputFileDataCount(row);
    table->setRowCount(count);
    for (int entry = 0; entry < count; ++entry)
    {
        // The id -1 stands for the global scope, which has no item to look up and gets the globe
        // icon.
        const qint64 scopeId = solver.getOutputFileDataScopeId(row, entry);
        const CItem* item = scopeId != -1 ? simulation->getItem(scopeId, -1) : nullptr;
        QTableWidgetItem* scope =
            item ? tableItem(item->getFullName(), maskIcon(item->getMask())) : tableItem("global", globalIcon());
        QString data;
        // The type decides which further fields of the entry count: 0 is the whole grid and needs
        // none, 1 uses the boundary type, and 2 uses the index range. Another number leaves the
        // text empty.
        switch (solver.getOutputFileDataType(row, entry))
        {
        case 0:
            data = "Entire Grid";
            break;
        case 1:
        {
            // A type without a name shows its number.
            const qint64 bcType = solver.getOutputFileDataBCType(row, entry);
            data = bcType >= 0 && bcType < bcNames.size() ? bcNames.at(int(bcType)) : QString::number(bcType);
            break;
        }
        case 2:
        {
            const IVector3D min = solver.getOutputFileDataIJKMin(row, entry);
            const IVector3D max = solver.getOutputFileDataIJKMax(row, entry);
            data = QString("(%1, %2, %3) - (%4, %5, %6)").arg(min.i).arg(min.j).arg(min.k).arg(max.i).arg(max.j).arg(max.k);
            // A range with equal limits in at least one direction has no thickness and is shown as
            // a surface. (1, 1, 1) - (1, 33, 17) is flat in the first index, while (1, 1, 1) -
            // (65, 33, 17) is a volume and gets the envelope icon.
            const bool flat = min.i == max.i || min.j == max.j || min.k == max.k;
            // This replaces the icon of the scope's item, so the row shows the kind of range and
            // not the kind of item it lies in.
            scope->setIcon(maskIcon(flat ? MaskSurface : MaskEnvelope));
            break;
        }
        default:
            break;
        }
        table->setItem(entry, 0, scope);
        table->setItem(entry, 1, tableItem(data));
    }
}

// A new selection changes the file all three detail tabs refer to, so they are refreshed together.
// The selections in the lower tables are dropped because they belonged to the previous file.
void CSolverDataDock::on_m_pOutputFilesTable_itemSelectionChanged()
{
    if (m_bIsUpdating)
        return;
    refreshOutputFileData();
    refreshOutputFileParameters();
    refreshOutputFileScope();
    ui->m_pOutputParametersTable->clearSelection();
    ui->m_pOutputScopeTable->clearSelection();
}

void CSolverDataDock::on_m_pOutputFilesTable_itemChanged(QTableWidgetItem* item)
{
    renameFile(item, true);
}

void CSolverDataDock::on_m_pOutputFileTypeCB_currentIndexChanged(int index)
{
    const int row = currentOutputFile();
    if (m_bIsUpdating || row < 0 || index < 0)
        return;
    // The position in the box is the stored type itself, so the order of the entries in the form
    // is part of the stored data.
    editSolver([row, index](CSolver& solver) { solver.setOutputFileType(row, index); });
}

void CSolverDataDock::on_m_pOutputValuesOnCB_currentIndexChanged(int index)
{
    const int row = currentOutputFile();
    if (m_bIsUpdating || row < 0 || index < 0)
        return;
    editSolver([row, index](CSolver& solver) { solver.setOutputFileWriteOnNodes(row, index == 0); });
}

void CSolverDataDock::on_m_pOutputWriteEveryCB_currentIndexChanged(int index)
{
    // The amount pair follows the index before the checks, so it is also right when code changes
    // the box and nothing is to be stored.
    setEnabledPair(ui->m_pOutputWriteEveryAmountT, ui->m_pOutputWriteEveryAmountE, index == 2);
    const int row = currentOutputFile();
    if (m_bIsUpdating || row < 0 || index < 0)
        return;
    editSolver([row, index](CSolver& solver) { solver.setOutputFileWriteEvery(row, index); });
}

void CSolverDataDock::on_m_pOutputWriteEveryAmountE_valueChanged(int value)
{
    const int row = currentOutputFile();
    if (row < 0)
        return;
    editSolver([row, value](CSolver& solver) { solver.setOutputFileWriteEveryAmount(row, value); });
}

void CSolverDataDock::on_m_pOutputOverwriteCB_currentIndexChanged(int index)
{
    const int row = currentOutputFile();
    if (row < 0 || index < 0)
        return;
    editSolver([row, index](CSolver& solver) { solver.setOutputFileOverwrite(row, index); });
}

void CSolverDataDock::on_m_pAddOutputFileB_clicked()
{
    int added = -1;
    // The index of the new file is handed out of the edit through the captured variable. If the
    // edit fails, the list is left as it is and nothing is selected.
    if (!editSolver([&added](CSolver& solver) { added = solver.addOutputFile(true); }))
        return;
    refreshOutputFileList();
    // Rebuilding the list makes the first file current, so the new one is selected afterwards. By
    // then the guard is gone and the selection handler fills the detail tabs for it.
    ui->m_pOutputFilesTable->selectRow(added);
}

void CSolverDataDock::on_m_pRemoveOutputFileB_clicked()
{
    // The selected cells are passed as they are; SlotDeleteItem reduces them to distinct rows.
    SlotDeleteItem(ui->m_pOutputFilesTable->selectedItems(), TableOutputFiles);
}

void CSolverDataDock::on_m_pAddOutputParameterB_clicked()
{
    const int row = currentOutputFile();
    QVector<qint64> rows;
    QStringList names;
    // The row is tested first, so the dialog does not open when there is no file to add to.
    if (row < 0 || !chooseParameters(true, &rows, &names))
        return;
    editSolver([row, rows, names](CSolver& solver) {
        QStringList parameters = solver.getOutputFileParameterList(row);
        for (qint64 chosen : rows)
        {
            const QString name = names.value(int(chosen));
            // An output file lists a quantity once. Choosing B and C for a file that holds A and B
            // gives A, B and C, with the existing order kept.
            if (!parameters.contains(name))
                parameters << name;
        }
        solver.setOutputFileParameterList(row, parameters);
    });
    refreshOutputFileParameters();
}

void CSolverDataDock::on_m_pAddOutputGlobalScopeB_clicked()
{
    const int row = currentOutputFile();
    if (row < 0)
        return;
    COutputDataTypeDialog dialog;
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    const qint64 kind = dialog.getDataType();
    const qint64 bcType = dialog.getBCType();
    // The entry is created first, and its index is then used to fill it. Scope -1 makes it global,
    // and the boundary type is stored for every kind, although the table reads it for kind 1
    // alone.
    editSolver([row, kind, bcType](CSolver& solver) {
        const int entry = solver.addOutputFileData(row);
        solver.setOutputFileDataScopeId(row, entry, -1);
        solver.setOutputFileDataType(row, entry, kind);
        solver.setOutputFileDataBCType(row, entry, bcType);
    });
    refreshOutputFileScope();
}

void CSolverDataDock::on_m_pMoveOutputScopeDownB_clicked()
{
    updateDataOrder(ui->m_pOutputScopeTable, 1, TableOutputScopes);
}

void CSolverDataDock::on_m_pMoveOutputScopeUpB_clicked()
{
    updateDataOrder(ui->m_pOutputScopeTable, -1, TableOutputScopes);
}

void CSolverDataDock::updateDataOrder(QTableWidget* table, int direction, qint64 tableId)
{
    // Scopes and quantities keep the order they were added in.
    Q_UNUSED(table)
    Q_UNUSED(direction)
    Q_UNUSED(tableId)
}

// --- Log files -----------------------------------------------------------------------------

void CSolverDataDock::refreshLogFileList()
{
    const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const CSolver& solver = simulation->getSolver();
    QStringList names;
    for (int row = 0; row < solver.getLogFileCount(); ++row)
        names << solver.getLogFileName(row);
    fillFileList(ui->m_pLogFileTable, names);
    // As with the output files, the details are refreshed here because the selection handler does
    // nothing while the guard is set.
    refreshLogFileData();
    refreshLogFileParameters();
    ui->m_pLogParameterTable->clearSelection();
}

void CSolverDataDock::refreshLogFileData()
{
    const int row = ui->m_pLogFileTable->currentRow();
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const CSolver& solver = simulation->getSolver();
    ui->m_pLogDataTab->setEnabled(row >= 0 && row < solver.getLogFileCount());
    if (row < 0 || row >= solver.getLogFileCount())
        return;
    // The interval is compared with the three known values, and a value that matches none of them
    // leaves all buttons unchecked.
    const qint64 every = solver.getLogFileWriteEvery(row);
    // Exclusive buttons: the checked one unchecks the others; none is checked for an unknown interval.
    for (QRadioButton* button : {ui->m_pLogWriteEveryStepCB, ui->m_pLogWriteEveryIterationCB, ui->m_pLogWriteEveryCycleCB})
        button->setAutoExclusive(false);
    // Exclusivity is off at this point because Qt does not let the checked button of an exclusive
    // group be unchecked by itself. No updating guard is needed, since the handlers listen to
    // clicked, which setChecked does not send.
    ui->m_pLogWriteEveryStepCB->setChecked(every == LogEveryStep);
    ui->m_pLogWriteEveryIterationCB->setChecked(every == LogEveryIteration);
    ui->m_pLogWriteEveryCycleCB->setChecked(every == LogEveryCycle);
    // Exclusivity is switched on again so that the user's next click unchecks the other buttons.
    for (QRadioButton* button : {ui->m_pLogWriteEveryStepCB, ui->m_pLogWriteEveryIterationCB, ui->m_pLogWriteEveryCycleCB})
        button->setAutoExclusive(true);
}

void CSolverDataDock::refreshLogFileParameters()
{
    const int row = ui->m_pLogFileTable->currentRow();
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
    const CSolver& solver = simulation->getSolver();
    CTableWidget* table = ui->m_pLogParameterTable;
    // The scope column shows item icons, so this call passes the simulation and the table stays
    // empty when its module is not found.
    if (!openFileTab(ui->m_pLogParametersTab, table, row, solver.getLogFileCount(), simulation))
        return;
    const QStringList& names =
        getLogParameterExtractedNames(CSolverRequestWriter(solver, simulation).solverMode());
    // Quantities and scopes are two lists matched by position: entry 3 of one belongs to entry 3
    // of the other. Whatever adds or removes an entry has to change both.
    const QStringList parameters = solver.getLogFileParameterList(row);
    const QVector<qint64> scopes = solver.getLogFileScopeIdList(row);
    table->setRowCount(parameters.size());
    int filled = 0;
    for (int position = 0; position < parameters.size(); ++position)
    {
        if (!names.contains(parameters.at(position)))
            continue;
        QTableWidgetItem* name = tableItem(parameters.at(position));
        // The position refers to the unfiltered list, so SlotDeleteItem can use it for both the
        // quantity and its scope.
        name->setData(ListPositionRole, position);
        table->setItem(filled, 0, name);
        // The order of the tests matters. A missing id comes first because reading it would run
        // past the list, then come the ids with a fixed name, then the items of the simulation,
        // and the global label is the last resort.
        QTableWidgetItem* scope = nullptr;
        // A quantity without a scope id shows an empty scope.
        if (position >= scopes.size())
            scope = tableItem(QString());
        else if (!getScopeName(scopes.at(position)).isEmpty())
            scope = tableItem(getScopeName(scopes.at(position)), globalIcon());
        else if (const CItem* item = simulation->getItem(scopes.at(position), -1))
            scope = tableItem(item->getFullName(), maskIcon(item->getMask()));
        else
            scope = tableItem("Global", globalIcon());
        table->setItem(filled, 1, scope);
        ++filled;
    }
    table->setRowCount(filled);
}

// The three interval buttons share this write, each with its own constant. Without a current log
// file the click changes nothing in the solver.
void CSolverDataDock::setLogEvery(qint64 every)
{
    const int row = currentLogFile();
    if (row < 0)
        return;
    editSolver([row, every](CSolver& solver) { solver.setLogFileWriteEvery(row, every); });
}

void CSolverDataDock::on_m_pLogFileTable_itemSelectionChanged()
{
    if (m_bIsUpdating)
        return;
    refreshLogFileData();
    refreshLogFileParameters();
    ui->m_pLogParameterTable->clearSelection();
}

void CSolverDataDock::on_m_pLogFileTable_itemChanged(QTableWidgetItem* item)
{
    renameFile(item, false);
}

void CSolverDataDock::on_m_pLogWriteEveryStepCB_clicked()
{
    setLogEvery(LogEveryStep);
}

void CSolverDataDock::on_m_pLogWriteEveryIterationCB_clicked()
{
    setLogEvery(LogEveryIteration);
}

void CSolverDataDock::on_m_pLogWriteEveryCycleCB_clicked()
{
    setLogEvery(LogEveryCycle);
}

void CSolverDataDock::on_m_pAddLogFileB_clicked()
{
    int added = -1;
    if (!editSolver([&added](CSolver& solver) { added = solver.addLogFile(); }))
        return;
    refreshLogFileList();
    // The refreshed list starts at its first file, so the added one is selected afterwards, and
    // this brings up its details.
    ui->m_pLogFileTable->selectRow(added);
}

void CSolverDataDock::on_m_pRemoveLogFileB_clicked()
{
    SlotDeleteItem(ui->m_pLogFileTable->selectedItems(), TableLogFiles);
}

void CSolverDataDock::on_m_pAddGlobalLogScopeB_clicked()
{
    QMenu menu;
    // The order of these entries fixes the stored ids, so a new entry can go at the end but not in
    // between.
    const QStringList entries{"Global", "All Zones", "All Bodies", "All Formations"};
    for (const QString& entry : entries)
        menu.addAction(entry);
    const QAction* chosen = Prompt().menu(&menu, QCursor::pos());
    if (!chosen || !entries.contains(chosen->text()))
        return;
    // The position turns into a negative id: "Global" gives -1, "All Zones" -2, "All Bodies" -3
    // and "All Formations" -4.
    const qint64 scope = -1 - entries.indexOf(chosen->text());
    const int row = currentLogFile();
    QVector<qint64> rows;
    QStringList names;
    if (row < 0 || !chooseParameters(false, &rows, &names))
        return;
    editSolver([row, rows, names, scope](CSolver& solver) {
        QStringList parameters = solver.getLogFileParameterList(row);
        QVector<qint64> scopes = solver.getLogFileScopeIdList(row);
        for (qint64 chosenRow : rows)
        {
            // Name and scope are added in pairs to keep the lists in step. Duplicates are allowed
            // here, unlike for output files, because the same quantity can be logged for several
            // scopes.
            parameters << names.value(int(chosenRow));
            scopes << scope;
        }
        // Both lists are written within one edit, so the solver does not end up with the new names
        // but without their scopes.
        solver.setLogFileParameterList(row, parameters);
        solver.setLogFileScopeIdList(row, scopes);
    });
    refreshLogFileParameters();
}

void CSolverDataDock::on_m_pMoveLogParameterDownB_clicked()
{
    updateDataOrder(ui->m_pLogParameterTable, 1, TableLogParameters);
}

void CSolverDataDock::on_m_pMoveLogParameterUpB_clicked()
{
    updateDataOrder(ui->m_pLogParameterTable, -1, TableLogParameters);
}

// --- Drops -----------------------------------------------------------------------------------

void CSolverDataDock::handleMimeData(qint64 id, const QMimeData* data)
{
    // Two tables accept drops, the output scopes and the log parameters. A drop for another table
    // is ignored before its data is read.
    if (id != TableOutputScopes && id != TableLogParameters)
        return;
    SSelectionDragData drag;
    // Item ids have a meaning within one simulation, so a drag from another simulation is refused,
    // as is one that did not start in the item panel.
    if (!CDragData::readSelection(data, &drag) || drag.source != CDragData::SourceItemPanel ||
        drag.simulationId != m_nSimulationId)
        return;
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    // Only items of this simulation with the mask they claim, and for ranges only
    // selectables that belong to the dropped item, are taken.
    QVector<qint64> wholeIds;
    // The range ids and the two corner lists are filled together, so the same index in all three
    // describes one range.
    QVector<qint64> rangeIds;
    QVector<IVector3D> mins;
    QVector<IVector3D> maxs;
    QVector<qint64> logIds;
    for (int i = 0; i < drag.itemIds.size(); ++i)
    {
        const qint64 itemId = drag.itemIds.at(i);
        const qint64 mask = drag.masks.at(i);
        const CItem* item = simulation->getItem(itemId, -1);
        if (!item)
            continue;
        // Zones, bodies and formations are taken as whole items. Other masks need a selectable
        // that supplies an index range, or, for the log table, must be integrators.
        const bool wholeItem = mask == MaskZone || mask == MaskBody || mask == MaskFormation;
        if (id == TableLogParameters)
        {
            // A log scope is an item without a range, so surfaces, boundaries and envelopes are
            // left out for this table.
            if ((wholeItem || mask == MaskIntegrator) && item->getMask() == mask)
                logIds << itemId;
            continue;
        }
        if (wholeItem)
        {
            if (item->getMask() == mask)
                wholeIds << itemId;
            continue;
        }
        if (mask != MaskSurface && mask != MaskBoundary && mask != MaskEnvelope)
            continue;
        // An entry without a selectable id gets -1, and if no matching selectable is found for it,
        // the next check drops it.
        const qint64 selectableId = drag.hasSelectableIds ? drag.selectableIds.value(i, -1) : -1;
        ISelectable* selectable = SelectableManager()->getSelectable(drag.viewId, drag.simulationId, selectableId);
        // The selectable must belong to the dropped item and carry the same mask. Otherwise its
        // range would be stored under the id of an item it does not describe.
        if (!selectable || selectable->getItemId() != itemId || selectable->getMask() != mask)
            continue;
        if (mask == MaskEnvelope)
        {
            // An envelope brings both corners of its range and is taken over unchanged, without
            // the flattening that surfaces go through below.
            const auto* envelope = dynamic_cast<const CDravoEnvelopeSelectable*>(selectable);
            if (!envelope)
                continue;
            rangeIds << itemId;
            mins << envelope->getIJKMin();
            maxs << envelope->getIJKMax();
            continue;
        }
        const auto* surface = dynamic_cast<const CSurfaceSelectable*>(selectable);
        if (!surface)
            continue;
        IVector3D min = surface->getIJKMin();
        IVector3D max = surface->getIJKMax();
        const int direction = int(surface->getConstantDirection());
        // The surface is pinned to its constant index. With direction 1 and constant value 17,
        // both corners get j = 17, so the stored range is flat and refreshOutputFileScope shows it
        // as a surface. A direction outside 0 to 2 leaves the corners as they were.
        if (direction >= 0 && direction < 3)
        {
            const qint64 constant = surface->getConstantValue()[direction];
            min[direction] = constant;
            max[direction] = constant;
        }
        rangeIds << itemId;
        mins << min;
        maxs << max;
    }
    // Everything is collected before anything is written, so one drop leads to at most one dialog
    // and one edit, however many items it holds.
    if (id == TableOutputScopes)
        appendOutputItems(wholeIds, rangeIds, mins, maxs);
    else
        appendLogItems(logIds);
}

void CSolverDataDock::appendOutputItems(const QVector<qint64>& wholeIds, const QVector<qint64>& rangeIds,
                                        const QVector<IVector3D>& mins, const QVector<IVector3D>& maxs)
{
    const int row = currentOutputFile();
    // The check precedes the dialog, so a drop with nothing usable, or without a current output
    // file, asks no question.
    if ((wholeIds.isEmpty() && rangeIds.isEmpty()) || row < 0)
        return;
    qint64 kind = 0;
    qint64 bcType = 0;
    // Ranges carry their own kind, so the question is asked just when whole items are present.
    // Dropping two zones and one surface asks once and adds three entries.
    if (!wholeIds.isEmpty())
    {
        // One answer serves every whole item of the drop; a cancel adds nothing.
        COutputDataTypeDialog dialog;
        if (Prompt().dialog(&dialog) != QDialog::Accepted)
            return;
        kind = dialog.getDataType();
        bcType = dialog.getBCType();
    }
    editSolver([&](CSolver& solver) {
        for (qint64 itemId : wholeIds)
        {
            const int entry = solver.addOutputFileData(row);
            solver.setOutputFileDataScopeId(row, entry, itemId);
            solver.setOutputFileDataType(row, entry, kind);
            solver.setOutputFileDataBCType(row, entry, bcType);
        }
        for (int i = 0; i < rangeIds.size(); ++i)
        {
            const int entry = solver.addOutputFileData(row);
            solver.setOutputFileDataScopeId(row, entry, rangeIds.at(i));
            // Type 2 marks an index range, the same number refreshOutputFileScope reads to show
            // the two corners.
            solver.setOutputFileDataType(row, entry, 2);
            solver.setOutputFileDataIJKMin(row, entry, mins.at(i));
            solver.setOutputFileDataIJKMax(row, entry, maxs.at(i));
        }
    });
    refreshOutputFileScope();
}

void CSolverDataDock::appendLogItems(const QVector<qint64>& ids)
{
    const int row = currentLogFile();
    QVector<qint64> rows;
    QStringList names;
    // The parameter dialog comes last in the condition, so it opens only when there are items to
    // add and a log file to take them.
    if (ids.isEmpty() || row < 0 || !chooseParameters(false, &rows, &names))
        return;
    editSolver([row, rows, names, ids](CSolver& solver) {
        QStringList parameters = solver.getLogFileParameterList(row);
        QVector<qint64> scopes = solver.getLogFileScopeIdList(row);
        // Each chosen quantity is paired with each dropped item, grouped by quantity. Two
        // quantities and three items append six names and six matching ids.
        for (qint64 chosen : rows)
            for (qint64 id : ids)
            {
                parameters << names.value(int(chosen));
                scopes << id;
            }
        solver.setLogFileParameterList(row, parameters);
        solver.setLogFileScopeIdList(row, scopes);
    });
    refreshLogFileParameters();
}

// --- Deletion ----------------------------------------------------------------------------------

void CSolverDataDock::SlotDeleteItem(QList<QTableWidgetItem*> items, qint64 tableId)
{
    if (!boundSimulation())
        return;
    // Components are removed through the handler of their own button, and only while that button
    // is enabled, so the rule that locks some presets also holds for this way of deleting.
    if (tableId == TableComponents)
    {
        if (ui->m_pRemoveComponentB->isEnabled())
            on_m_pRemoveComponentB_clicked();
        return;
    }
    const QVector<int> rows = rowsOf(items);
    // The current files are read before the edit, since they tell which file's parameters and
    // scopes the rows belong to. Both are -1 when there is none, and the matching cases then do
    // nothing.
    const int output = currentOutputFile();
    const int log = currentLogFile();
    // Rows showing list entries delete the entries they show, the highest first.
    const QVector<int> parameterPositions = positionsOf(ui->m_pOutputParametersTable, rows);
    // Positions are worked out for both parameter tables, but each list is used by its own case
    // alone, so the one that does not fit tableId has no effect.
    const QVector<int> logPositions = positionsOf(ui->m_pLogParameterTable, rows);
    editSolver([&](CSolver& solver) {
        switch (tableId)
        {
        case TableMeanFlowCFL:
        case TableTurbulenceCFL:
        case TableNEQCFL:
            deleteCFLSegments(solver, tableId, rows);
            break;
        case TableOutputFiles:
            // Removal runs from the highest row down because each removal moves the later files up
            // by one. Taking out row 1 before row 3 would leave the wanted file at row 2 and hit
            // its neighbour.
            for (auto row = rows.crbegin(); row != rows.crend(); ++row)
                if (*row >= 0 && *row < solver.getOutputFileCount())
                    solver.removeOutputFile(*row);
            break;
        case TableOutputParameters:
            if (output >= 0)
            {
                // The list is copied, shortened and written back as a whole. Names hidden by the
                // solver mode are part of the copy and so survive the deletion of others.
                QStringList parameters = solver.getOutputFileParameterList(output);
                for (auto position = parameterPositions.crbegin(); position != parameterPositions.crend(); ++position)
                    if (*position < parameters.size())
                        parameters.removeAt(*position);
                solver.setOutputFileParameterList(output, parameters);
            }
            break;
        case TableOutputScopes:
            if (output >= 0)
            {
                // The count can be taken once, because removing from the top down does not move
                // the rows that are still to come.
                const int count = solver.getOutputFileDataCount(output);
                for (auto row = rows.crbegin(); row != rows.crend(); ++row)
                    if (*row >= 0 && *row < count)
                        solver.removeOutputFileData(output, *row);
            }
            break;
        case TableLogFiles:
            for (auto row = rows.crbegin(); row != rows.crend(); ++row)
                if (*row >= 0 && *row < solver.getLogFileCount())
                    solver.removeLogFile(*row);
            break;
        case TableLogParameters:
            if (log >= 0)
            {
                QStringList parameters = solver.getLogFileParameterList(log);
                QVector<qint64> scopes = solver.getLogFileScopeIdList(log);
                for (auto position = logPositions.crbegin(); position != logPositions.crend(); ++position)
                {
                    // A position beyond the list is skipped, and the remaining ones are still
                    // handled.
                    if (*position >= parameters.size())
                        continue;
                    parameters.removeAt(*position);
                    // The scope list may be shorter than the list of names, as the refresh also
                    // allows, so it needs its own test before the matching id is removed.
                    if (*position < scopes.size())
                        scopes.remove(*position);
                }
                solver.setLogFileParameterList(log, parameters);
                solver.setLogFileScopeIdList(log, scopes);
            }
            break;
        default:
            break;
        }
    });
    // The tables are refilled after the edit is finished, so they read the shortened lists, and
    // just the table concerned is refreshed.
    switch (tableId)
    {
    case TableMeanFlowCFL:
    case TableTurbulenceCFL:
    case TableNEQCFL:
        refreshCFLList(tableId);
        break;
    case TableOutputFiles:
        // After a file is deleted the whole list is rebuilt, since the rows of the later files
        // have moved. The first remaining file becomes current and the detail tabs follow it.
        refreshOutputFileList();
        break;
    case TableOutputParameters:
        refreshOutputFileParameters();
        break;
    case TableOutputScopes:
        refreshOutputFileScope();
        break;
    case TableLogFiles:
        refreshLogFileList();
        break;
    case TableLogParameters:
        // The refill also renews the positions kept in the first cells. Without it, the next
        // deletion would work with positions from before this one.
        refreshLogFileParameters();
        break;
    default:
        break;
    }
}
