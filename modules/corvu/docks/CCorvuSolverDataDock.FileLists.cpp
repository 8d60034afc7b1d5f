// The output, log and table file lists of the Corvu solver dock, their Data
// tabs and parameter panes, the ablation component table, and deletion from
// all seven tables. Filling a list, a Data tab or a pane writes nothing: the
// refreshing flag stays raised while the widgets take the stored values.

#include "modules/corvu/docks/CCorvuSolverDataDock.h"

#include "framework/CItem.h"
#include "framework/CPreferences.h"
#include "framework/ISelectable.h"
#include "modules/corvu/docks/CorvuFilePages.h"
#include "modules/corvu/model/CCorvuSimulation.h"
#include "modules/corvu/model/CCorvuUnsBlock.h"
#include "modules/corvu/solver/CorvuHelpLists.h"
#include "modules/corvu/solver/CorvuTables.h"
#include "ui_CCorvuSolverDataDock.h"

#include <algorithm>

using namespace CorvuFilePages;

namespace
{
// The shown name of a parameter's scope; empty when its block or condition is gone or the scope is unknown.
QString scopeName(const ISimulation& simulation, const IVector3D& scope)
{
    // Component i selects the kind of scope. For blocks and boundary conditions j is the id of the
    // item to look up, and for a boundary condition k picks the condition within that block. The
    // remaining kinds have fixed names and ignore j and k.
    switch (scope.i)
    {
    case CorvuScopeBlocks:
    {
        const CItem* item = simulation.getItem(scope.j, -1);
        return item ? item->getFullName() : QString();
    }
    case CorvuScopeBoundaryCondition:
    {
        // dynamic_cast of a null pointer gives null, so a missing item and an item of another type
        // both end in an empty name.
        const auto* block = dynamic_cast<const CCorvuUnsBlock*>(simulation.getItem(scope.j, -1));
        return block ? block->getBCName(scope.k) : QString();
    }
    case CorvuScopeSolve:
        return QStringLiteral("Solver");
    case CorvuScopeAblationEnergyEq:
        return QStringLiteral("Ablation Energy Eq System");
    case CorvuScopeAblationGas:
        return QStringLiteral("Ablation Gas System");
    case CorvuScopeAblationDecomposition:
        return QStringLiteral("Ablation Decomposition System");
    case CorvuScopeAblationGridMovement:
        return QStringLiteral("Ablation Grid Movement System");
    default:
        return QString();
    }
}

// The item is created without an owner. The caller has to pass it to setItem, which makes the
// table responsible for deleting it.
QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    Preferences()->updateFont(item, false);
    return item;
}
}

// --- Pages ---------------------------------------------------------------------------

qint64 CCorvuSolverDataDock::currentEntryRow(int kind, const CCorvuSolver& solver) const
{
    // Gives -1 when nothing is current or when the widget's row lies past the solver's files. With
    // three files, rows 0 to 2 are returned as they are and a current row of 3 becomes -1. Callers
    // test for a negative result before they use the row.
    const qint64 row = filesTable(*ui, kind)->currentRow();
    return row >= 0 && row < fileCount(solver, kind) ? row : -1;
}

// --- Lists ------------------------------------------------------------------------

void CCorvuSolverDataDock::refreshFileLists()
{
    refreshOutputFileList();
    refreshLogFileList();
    refreshTableFileList();
    refreshAblationFileList();
}

// Rebuilds the list of one kind from the solver, together with the Data tab and the parameter
// pane. The current row ends at 0 whatever it was before, so a caller that wants another row sets
// it afterwards, as addFileEntry does.
void CCorvuSolverDataDock::refreshFileList(int kind)
{
    const CCorvuSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const CCorvuSolver& solver = simulation->getSolver();
    // updateData calls this with the flag already raised. Saving and restoring the flag keeps it
    // raised for the rest of that fill, where a plain false at the end would lower it too early.
    const bool wasUpdating = m_bIsUpdating;
    m_bIsUpdating = true;
    CTableWidget* files = filesTable(*ui, kind);
    const QStringList names = fileNames(solver, kind);
    // The rows must exist before setItem can place cells in them. Shrinking the count also
    // discards the cells of files that are gone.
    files->setRowCount(int(names.size()));
    for (int row = 0; row < names.size(); ++row)
        files->setItem(row, 0, cell(names.at(row)));
    if (!names.isEmpty())
        files->setCurrentCell(0, 0);
    // The selection signal caused by the current cell above is ignored while the flag is raised,
    // so the tab and the pane are filled by hand. With an empty list both calls find no current
    // file, which disables the tabs and empties the pane.
    fillFileData(kind);
    fillParameters(kind);
    parametersTable(*ui, kind)->clearSelection();
    m_bIsUpdating = wasUpdating;
}

void CCorvuSolverDataDock::refreshOutputFileList()
{
    refreshFileList(OutputFiles);
}

void CCorvuSolverDataDock::refreshLogFileList()
{
    refreshFileList(LogFiles);
}

void CCorvuSolverDataDock::refreshTableFileList()
{
    refreshFileList(TableFiles);
}

void CCorvuSolverDataDock::refreshAblationFileList()
{
    const CCorvuSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const CCorvuSolver& solver = simulation->getSolver();
    const bool wasUpdating = m_bIsUpdating;
    m_bIsUpdating = true;
    CTableWidget* table = ui->m_pAblationFilesTable;
    const QVector<QStringList> rows = solver.getAblationFileParameterLists();
    const int count = rows.size();
    table->setRowCount(count);
    for (int row = 0; row < count; ++row)
    {
        const QStringList& texts = rows.at(row);
        // The table's column count governs the loop, so texts beyond the last column are not
        // shown.
        for (int column = 0; column < table->columnCount(); ++column)
        {
            // A row may hold fewer texts than the table has columns. With four columns and three
            // texts, column 3 may still hold a cell from an earlier fill; takeItem hands that cell
            // back to the caller, who must delete it. Deleting the null it returns for an empty
            // cell does nothing.
            if (column < texts.size())
                table->setItem(row, column, cell(texts.at(column)));
            else
                delete table->takeItem(row, column);
        }
    }
    if (count > 0)
        table->setCurrentCell(0, 0);
    m_bIsUpdating = wasUpdating;
}

// --- Data tabs --------------------------------------------------------------------

void CCorvuSolverDataDock::fillFileData(int kind)
{
    // A kind that is neither output nor log is treated as a table file.
    if (kind == OutputFiles)
        refreshOutputFileData();
    else if (kind == LogFiles)
        refreshLogFileData();
    else
        refreshTableFileData();
}

// Enables the tab widget of this kind only while a stored file is current, and tells the caller
// whether there is one. The Data tab fillers and fillParameters both start with it, so either of
// them leaves the tabs in the right state.
bool CCorvuSolverDataDock::enableFileTabs(int kind, const CCorvuSolver& solver)
{
    const int row = filesTable(*ui, kind)->currentRow();
    const bool entry = row >= 0 && row < fileCount(solver, kind);
    fileTabWidget(*ui, kind)->setEnabled(entry);
    return entry;
}

void CCorvuSolverDataDock::refreshOutputFileData()
{
    const CCorvuSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const CCorvuSolver& solver = simulation->getSolver();
    // Without a current file the fields keep their last contents behind disabled tabs. The same
    // holds for the log and table versions below.
    if (!enableFileTabs(OutputFiles, solver))
        return;
    const int row = ui->m_pOutputFilesTable->currentRow();
    const bool wasUpdating = m_bIsUpdating;
    m_bIsUpdating = true;
    ui->m_pOutputWriteIntervalE->setValue(clampedInt(solver.getOutputFileWriteInterval(row)));
    ui->m_pOutputPositionStampCB->setCurrentIndex(comboIndex(solver.getOutputFilePositionStamp(row)));
    ui->m_pOutputFileFormatCB->setCurrentIndex(comboIndex(solver.getOutputFileType(row)));
    m_bIsUpdating = wasUpdating;
}

void CCorvuSolverDataDock::refreshLogFileData()
{
    const CCorvuSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const CCorvuSolver& solver = simulation->getSolver();
    if (!enableFileTabs(LogFiles, solver))
        return;
    const int row = ui->m_pLogFilesTable->currentRow();
    const bool wasUpdating = m_bIsUpdating;
    m_bIsUpdating = true;
    ui->m_pLogWriteIntervalCB->setCurrentIndex(comboIndex(solver.getLogFileWriteInterval(row)));
    // Entry 1 stands for true, matching the comparison in the combo's change slot.
    ui->m_pLogWriteToTerminalCB->setCurrentIndex(solver.getLogFileWriteToScreen(row) ? 1 : 0);
    m_bIsUpdating = wasUpdating;
}

void CCorvuSolverDataDock::refreshTableFileData()
{
    const CCorvuSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const CCorvuSolver& solver = simulation->getSolver();
    if (!enableFileTabs(TableFiles, solver))
        return;
    const int row = ui->m_pTableFilesTable->currentRow();
    const bool wasUpdating = m_bIsUpdating;
    m_bIsUpdating = true;
    ui->m_pTableWriteIntervalE->setValue(clampedInt(solver.getTableFileWriteInterval(row)));
    ui->m_pTablePositionStampCB->setCurrentIndex(comboIndex(solver.getTableFilePositionStamp(row)));
    ui->m_pTableShapeCB->setCurrentIndex(comboIndex(solver.getTableFileShape(row)));
    ui->m_pTableTypeCB->setCurrentIndex(comboIndex(solver.getTableFileType(row)));
    // Called directly because the combo's slot returns while the flag is raised, and because no
    // signal comes at all when the new file has the same type as the one shown before.
    applyTableTypeLayout(ui->m_pTableTypeCB->currentIndex());
    // A coordinate never given shows empty, not 0.
    auto show = [](QLineEdit* edit, bool given, double value) {
        // Six significant digits are shown: 0.125 appears as 0.125 and 1234567 as 1.23457e+06.
        edit->setText(given ? QString::number(value, 'g', 6) : QString());
    };
    show(ui->m_pStartingPointXE, solver.getTableFileExistStartingPointX(row), solver.getTableFileStartingPointX(row));
    show(ui->m_pStartingPointYE, solver.getTableFileExistStartingPointY(row), solver.getTableFileStartingPointY(row));
    show(ui->m_pStartingPointZE, solver.getTableFileExistStartingPointZ(row), solver.getTableFileStartingPointZ(row));
    show(ui->m_pEndPointXE, solver.getTableFileExistEndPointX(row), solver.getTableFileEndPointX(row));
    show(ui->m_pEndPointYE, solver.getTableFileExistEndPointY(row), solver.getTableFileEndPointY(row));
    show(ui->m_pEndPointZE, solver.getTableFileExistEndPointZ(row), solver.getTableFileEndPointZ(row));
    ui->m_pBCNameE->setText(solver.getTableFileBCName(row));
    m_bIsUpdating = wasUpdating;
}

// Shows the fields that fit the table type. Type 0 has the two points and no name, type 1 has the
// same fields labelled Point and Normal plus the name, and type 2 has the name alone. Type -1, an
// empty combo, shows points and name with the labels of type 0.
void CCorvuSolverDataDock::applyTableTypeLayout(int type)
{
    const bool points = type != 2;
    // The list mixes line edits and other widgets. The casts give its elements one common type,
    // without which the loop could not deduce it.
    for (QWidget* widget : {static_cast<QWidget*>(ui->m_pStartingPointXE), static_cast<QWidget*>(ui->m_pStartingPointYE),
                            static_cast<QWidget*>(ui->m_pStartingPointZE), static_cast<QWidget*>(ui->m_pEndPointXE),
                            static_cast<QWidget*>(ui->m_pEndPointYE), static_cast<QWidget*>(ui->m_pEndPointZE),
                            static_cast<QWidget*>(ui->m_pTableXT), static_cast<QWidget*>(ui->m_pTableYT),
                            static_cast<QWidget*>(ui->m_pTableZT), static_cast<QWidget*>(ui->m_pStartingPointT),
                            static_cast<QWidget*>(ui->m_pEndPointT)})
        widget->setVisible(points);
    ui->m_pBCNameT->setVisible(type != 0);
    ui->m_pBCNameE->setVisible(type != 0);
    ui->m_pStartingPointT->setText(type == 1 ? tr("Point") : tr("Starting Point"));
    ui->m_pEndPointT->setText(type == 1 ? tr("Normal") : tr("End Point"));
}

// --- Parameter panes ----------------------------------------------------------------

void CCorvuSolverDataDock::fillParameters(int kind)
{
    const CCorvuSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const CCorvuSolver& solver = simulation->getSolver();
    CTableWidget* pane = parametersTable(*ui, kind);
    // Without a current file the pane is emptied, so the parameters of a removed file do not stay
    // on view.
    if (!enableFileTabs(kind, solver))
    {
        pane->setRowCount(0);
        return;
    }
    const int row = filesTable(*ui, kind)->currentRow();
    const QStringList names = parameterList(solver, kind, row);
    const QVector<IVector3D> scopes = scopeList(solver, kind, row);
    // A parameter needs both a name and a scope. With five names and four scopes the first four
    // pairs are considered and the fifth name is left out.
    const int paired = std::min(names.size(), scopes.size());
    pane->setRowCount(0);
    for (int position = 0; position < paired; ++position)
    {
        const IVector3D& scope = scopes.at(position);
        const QString shownScope = scopeName(*simulation, scope);
        // A parameter whose scope has no name is skipped in the pane but stays in the stored
        // lists, so pane rows and stored positions can differ from here on.
        if (shownScope.isEmpty())
            continue;
        const QStringList& vocabulary =
            kind == LogFiles ? getCorvuLogParameterList(scope.i) : getCorvuPlotParameterList(scope.i);
        // The position of the name in the list for its scope is also the index of its description.
        // A name that this scope does not offer gives -1 and is not shown.
        const int word = vocabulary.indexOf(names.at(position));
        if (word < 0)
            continue;
        const QStringList& descriptions =
            kind == LogFiles ? getCorvuLogParameterDescription(scope.i) : getCorvuPlotParameterDescription(scope.i);
        // Each shown row carries the stored position of its parameter.
        const int shown = pane->rowCount();
        pane->setRowCount(shown + 1);
        QTableWidgetItem* cells[] = {cell(shownScope), cell(names.at(position)), cell(descriptions.value(word))};
        cells[0]->setIcon(getCorvuScopeIcon(scope.i));
        for (int column = 0; column < 3; ++column)
        {
            // All three cells carry the stored position, so a selection in any column identifies
            // the parameter. If stored positions 0, 1 and 2 exist and 1 is skipped, pane rows 0
            // and 1 carry 0 and 2, and deleting pane row 1 removes stored position 2.
            cells[column]->setData(Qt::UserRole, position);
            // Leaving out the editable flag stops typing in the cells, whose texts are derived
            // from the stored lists.
            cells[column]->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            pane->setItem(shown, column, cells[column]);
        }
    }
}

void CCorvuSolverDataDock::refreshOutputFileParameters()
{
    fillParameters(OutputFiles);
}

void CCorvuSolverDataDock::refreshLogFileParameters()
{
    fillParameters(LogFiles);
}

void CCorvuSolverDataDock::refreshTableFileParameters()
{
    fillParameters(TableFiles);
}

// Follows a selection made outside a refresh. During refreshFileList the signal is dropped,
// because that method fills the tab and the pane itself once the list is complete.
void CCorvuSolverDataDock::showSelectedFile(int kind)
{
    if (m_bIsUpdating)
        return;
    fillFileData(kind);
    fillParameters(kind);
    parametersTable(*ui, kind)->clearSelection();
}

void CCorvuSolverDataDock::on_m_pOutputFilesTable_itemSelectionChanged()
{
    showSelectedFile(OutputFiles);
}

void CCorvuSolverDataDock::on_m_pLogFilesTable_itemSelectionChanged()
{
    showSelectedFile(LogFiles);
}

void CCorvuSolverDataDock::on_m_pTableFilesTable_itemSelectionChanged()
{
    showSelectedFile(TableFiles);
}

// Refilling the pane drops rows whose block can no longer be found, since scopeName gives them an
// empty text. The stored parameter lists are not changed here.
void CCorvuSolverDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    // The output and table panes catch up at their next refresh.
    if (selectable && isVisible() && selectable->getSimulationId() == m_nSimulationId)
        refreshLogFileParameters();
}

// --- Deletion -------------------------------------------------------------------------

void CCorvuSolverDataDock::SlotDeleteItem(QList<QTableWidgetItem*> items, qint64 tableId)
{
    CCorvuSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    // The action is opened before the table is known, and endAction stands after the switch.
    // Branches must therefore leave with break: a return inside the switch would leave the action
    // open.
    simulation->startAction();
    CCorvuSolver& solver = simulation->getSolver();
    // The file table and the parameter table of a kind map to the same value. The ablation table
    // also falls through to TableFiles, but its branch works with the components flag and does not
    // use the kind.
    const int kind = tableId == CorvuSolverTableOutputFiles || tableId == CorvuSolverTableOutputParameters
                         ? OutputFiles
                         : tableId == CorvuSolverTableLogFiles || tableId == CorvuSolverTableLogParameters
                               ? LogFiles
                               : TableFiles;
    switch (tableId)
    {
    case CorvuSolverTableOutputFiles:
    case CorvuSolverTableLogFiles:
    case CorvuSolverTableTableFiles:
    case CorvuSolverTableAblationFiles:
    {
        QVector<int> rows;
        // The list holds one item per selected cell, so a row with several selected cells appears
        // more than once. Collecting distinct rows keeps it from being removed twice.
        for (const QTableWidgetItem* item : items)
            if (item && item->row() >= 0 && !rows.contains(item->row()))
                rows.append(item->row());
        // The highest row goes first so that the lower ones keep their numbers. Removing rows 1
        // and 3 in rising order would shift old row 4 into place 3 and remove that one instead.
        std::sort(rows.begin(), rows.end(), std::greater<int>());
        const bool components = tableId == CorvuSolverTableAblationFiles;
        for (int row : rows)
        {
            // The count is read anew for each row, so a row that the solver does not hold is
            // passed over.
            if (components && row < solver.getAblationFileCount())
                solver.removeAblationFile(row);
            else if (!components && row < fileCount(solver, kind))
                removeFile(solver, kind, row);
        }
        if (components)
            refreshAblationFileList();
        else
            refreshFileList(kind);
        break;
    }
    case CorvuSolverTableOutputParameters:
    case CorvuSolverTableLogParameters:
    case CorvuSolverTableTableParameters:
    {
        // The parameters belong to the file that is current in the list of the same kind. Without
        // one there is nothing to delete from, and the break still reaches endAction.
        const qint64 row = currentEntryRow(kind, solver);
        if (row < 0)
            break;
        // A pane row stands for the stored position it carries, not for its own number.
        QVector<int> positions;
        // A null item or a cell without a stored position yields an invalid variant and is
        // ignored. The three cells of one pane row carry the same position, which is taken once.
        for (const QTableWidgetItem* item : items)
        {
            const QVariant position = item ? item->data(Qt::UserRole) : QVariant();
            if (position.isValid() && !positions.contains(position.toInt()))
                positions.append(position.toInt());
        }
        std::sort(positions.begin(), positions.end(), std::greater<int>());
        QStringList names = parameterList(solver, kind, row);
        QVector<IVector3D> scopes = scopeList(solver, kind, row);
        // The limit is taken once, before the removals. That is enough because positions fall:
        // after removing 3, position 1 still names the same entry.
        const int paired = std::min(names.size(), scopes.size());
        for (int position : positions)
        {
            if (position < 0 || position >= paired)
                continue;
            // Both lists lose the same position, which keeps the later names next to their own
            // scopes.
            names.removeAt(position);
            scopes.removeAt(position);
        }
        // The lists edited above are local, so the solver changes at this point, with both lists
        // written back inside the same action.
        setParameterList(solver, kind, row, names);
        setScopeList(solver, kind, row, scopes);
        fillParameters(kind);
        break;
    }
    default:
        break;
    }
    simulation->endAction(false);
}
