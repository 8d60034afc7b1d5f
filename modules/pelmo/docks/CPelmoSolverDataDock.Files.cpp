// The Output, Table and Log pages: file lists, their Data and Parameters panes,
// row deletion and drops on the parameter tables.

#include "modules/pelmo/docks/CPelmoSolverDataDock.h"

#include "ui_CPelmoSolverDataDock.h"

#include "framework/CItem.h"
#include "framework/CPreferences.h"
#include "framework/ISelectable.h"
#include "modules/pelmo/model/CPelmoSimulation.h"
#include "modules/pelmo/model/CUnsBlock.h"
#include "modules/pelmo/solver/PelmoHelpLists.h"
#include "modules/pelmo/solver/PelmoTables.h"
#include "ui/panel/CDragData.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <climits>

namespace
{
// Item data of a parameter row: the position of its name in the entry's lists.
constexpr int ListIndexRole = Qt::UserRole + 1;
} // namespace

// What differs between the three kinds of files.
struct CPelmoSolverDataDock::SFileKind
{
    // Fills the three pages from the solver and deletes files or parameters from it. fileKind
    // turns a table id into this record of widgets and solver calls, so the list, selection,
    // parameter and deletion code exists once, while each kind has its own function for the Data
    // pane. refreshFileList goes on to refresh both panes of the current file, and a change of
    // selection refreshes just the panes. m_bIsUpdating is true while a list or Data pane is
    // filled, so that their signals store nothing. Parameter rows carry the position of their name
    // in the solver's list, by which deletion finds the entry again.
    PelmoSolverTables_e filesId;
    CTableWidget* files;
    QTabWidget* tabs;
    CTableWidget* parameters;
    qint64 (CResultFilePack::*count)() const;
    QString (CResultFilePack::*name)(qint64) const;
    QStringList (CResultFilePack::*nameList)() const;
    // Parallel to the scope list: the name at j belongs to the scope at j, so an entry removed or
    // replaced in one has to be removed or replaced in the other.
    QStringList (CResultFilePack::*parameterList)(qint64) const;
    QVector<IVector3D> (CResultFilePack::*scopeList)(qint64) const;
    void (CResultFilePack::*setParameterList)(qint64, const QStringList&);
    void (CResultFilePack::*setScopeList)(qint64, const QVector<IVector3D>&);
    void (CResultFilePack::*remove)(qint64);
    // Called with the kind of a scope, its i, and gives the names known for it; descriptions is
    // read at the position a name has in this list.
    const QStringList& (*names)(qint64);
    const QStringList& (*descriptions)(qint64);
};

// Accepts the id of a files table or of its parameters table and gives the same record for both,
// with filesId set to the files table. SlotDeleteItem relies on this, as it passes either sort of
// id. An id outside the listed ones gives the output files.
CPelmoSolverDataDock::SFileKind CPelmoSolverDataDock::fileKind(PelmoSolverTables_e table)
{
    Ui_CPelmoSolverDataDock& ui = *m_pUi;
    switch (table) {
    case PelmoSolverTableLogFiles:
    case PelmoSolverTableLogParameters:
        return {PelmoSolverTableLogFiles,
                ui.m_pLogFilesTable,
                ui.m_pLogTabWidget,
                ui.m_pLogParametersTable,
                &CResultFilePack::getLogFileCount,
                &CResultFilePack::getLogFileName,
                &CResultFilePack::getLogFileNameList,
                &CResultFilePack::getLogFileParameterList,
                &CResultFilePack::getLogFileScopeInfoList,
                &CResultFilePack::setLogFileParameterList,
                &CResultFilePack::setLogFileScopeInfoList,
                &CResultFilePack::removeLogFile,
                &getPelmoLogParameterList,
                &getPelmoLogParameterDescription};
    case PelmoSolverTableTableFiles:
    case PelmoSolverTableTableParameters:
        return {PelmoSolverTableTableFiles,
                ui.m_pTableFilesTable,
                ui.m_pTableTabWidget,
                ui.m_pTableParametersTable,
                &CResultFilePack::getTableFileCount,
                &CResultFilePack::getTableFileName,
                &CResultFilePack::getTableFileNameList,
                &CResultFilePack::getTableFileParameterList,
                &CResultFilePack::getTableFileScopeInfoList,
                &CResultFilePack::setTableFileParameterList,
                &CResultFilePack::setTableFileScopeInfoList,
                &CResultFilePack::removeTableFile,
                &getPelmoPlotParameterList,
                &getPelmoPlotParameterDescription};
    default:
        return {PelmoSolverTableOutputFiles,
                ui.m_pOutputFilesTable,
                ui.m_pOutputTabWidget,
                ui.m_pOutputParametersTable,
                &CResultFilePack::getOutputFileCount,
                &CResultFilePack::getOutputFileName,
                &CResultFilePack::getOutputFileNameList,
                &CResultFilePack::getOutputFileParameterList,
                &CResultFilePack::getOutputFileScopeInfoList,
                &CResultFilePack::setOutputFileParameterList,
                &CResultFilePack::setOutputFileScopeInfoList,
                &CResultFilePack::removeOutputFile,
                &getPelmoPlotParameterList,
                &getPelmoPlotParameterDescription};
    }
}

// --- Lists ---------------------------------------------------------------------------

void CPelmoSolverDataDock::refreshOutputFileList()
{
    refreshFileList(fileKind(PelmoSolverTableOutputFiles));
}

void CPelmoSolverDataDock::refreshTableFileList()
{
    refreshFileList(fileKind(PelmoSolverTableTableFiles));
}

void CPelmoSolverDataDock::refreshLogFileList()
{
    refreshFileList(fileKind(PelmoSolverTableLogFiles));
}

// Rebuilds the table from the solver's names and then both panes. The first file becomes current
// whatever was selected before, so a caller that wants another row, like addFile, selects it
// afterwards.
void CPelmoSolverDataDock::refreshFileList(const SFileKind& kind)
{
    const CPelmoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    // The panes are filled under the guard too: a field that cannot show a stored value writes nothing back.
    const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
    const CPelmoSolver& solver = simulation->getSolver();
    const QStringList names = (solver.*kind.nameList)();
    kind.files->setRowCount(int(names.size()));
    for (int row = 0; row < names.size(); ++row) {
        auto* item = new QTableWidgetItem(names.at(row));
        Preferences()->updateFont(item, false);
        kind.files->setItem(row, 0, item);
    }
    // An empty list has no row to select; the refreshes below then find no valid current row and
    // disable the tabs.
    if (!names.isEmpty()) {
        kind.files->setCurrentCell(0, 0);
        kind.files->selectRow(0);
    }
    // Called directly, because the selection slot returns at once under the guard.
    refreshFileData(kind);
    refreshFileParameters(kind);
    kind.parameters->clearSelection();
}

void CPelmoSolverDataDock::fileSelectionChanged(const SFileKind& kind)
{
    if (m_bIsUpdating)
        return;
    // Guards may be nested, as refreshOutputFileData sets the flag again: each level puts back the
    // value it found, so the flag stays true until the outermost one ends.
    const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
    refreshFileData(kind);
    refreshFileParameters(kind);
    kind.parameters->clearSelection();
}

void CPelmoSolverDataDock::on_m_pOutputFilesTable_itemSelectionChanged()
{
    fileSelectionChanged(fileKind(PelmoSolverTableOutputFiles));
}

void CPelmoSolverDataDock::on_m_pTableFilesTable_itemSelectionChanged()
{
    fileSelectionChanged(fileKind(PelmoSolverTableTableFiles));
}

void CPelmoSolverDataDock::on_m_pLogFilesTable_itemSelectionChanged()
{
    fileSelectionChanged(fileKind(PelmoSolverTableLogFiles));
}

// --- Data panes ------------------------------------------------------------------------

void CPelmoSolverDataDock::refreshFileData(const SFileKind& kind)
{
    switch (kind.filesId) {
    case PelmoSolverTableOutputFiles:
        refreshOutputFileData();
        break;
    case PelmoSolverTableLogFiles:
        refreshLogFileData();
        break;
    default:
        refreshTableFileData();
        break;
    }
}

// Puts the current file's settings into the fields. The current row is -1 when the list is empty;
// the tabs are then disabled and the fields keep their contents.
void CPelmoSolverDataDock::refreshOutputFileData()
{
    const int row = m_pUi->m_pOutputFilesTable->currentRow();
    const CPelmoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    QTabWidget* tabs = m_pUi->m_pOutputTabWidget;
    const CPelmoSolver& solver = simulation->getSolver();
    tabs->setEnabled(row >= 0 && row < solver.getOutputFileCount());
    if (!tabs->isEnabled())
        return;
    const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
    // A stored interval beyond the int range is cut to fit, -3000000000 to -2147483648 for
    // example, and the guard keeps the changed number out of the solver.
    m_pUi->m_pOutputWriteIntervalE->setValue(
        int(qBound<qint64>(INT_MIN, solver.getOutputFileWriteInterval(row), INT_MAX)));
    m_pUi->m_pOutputPositionStampCB->setCurrentIndex(
        comboRow(m_pUi->m_pOutputPositionStampCB, solver.getOutputFilePositionStamp(row)));
    m_pUi->m_pOutputFileFormatCB->setCurrentIndex(
        comboRow(m_pUi->m_pOutputFileFormatCB, solver.getOutputFileType(row)));
}

void CPelmoSolverDataDock::refreshLogFileData()
{
    const int row = m_pUi->m_pLogFilesTable->currentRow();
    const CPelmoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    QTabWidget* tabs = m_pUi->m_pLogTabWidget;
    const CPelmoSolver& solver = simulation->getSolver();
    tabs->setEnabled(row >= 0 && row < solver.getLogFileCount());
    if (!tabs->isEnabled())
        return;
    const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
    m_pUi->m_pLogWriteIntervalCB->setCurrentIndex(
        comboRow(m_pUi->m_pLogWriteIntervalCB, solver.getLogFileWriteInterval(row)));
    // Mirrors the slot of this combo box, which stores true for row 1 alone.
    m_pUi->m_pLogWriteToTerminalCB->setCurrentIndex(solver.getLogFileWriteToScreen(row) ? 1 : 0);
}

// --- Parameter panes -------------------------------------------------------------------

void CPelmoSolverDataDock::refreshOutputFileParameters()
{
    refreshFileParameters(fileKind(PelmoSolverTableOutputFiles));
}

void CPelmoSolverDataDock::refreshTableFileParameters()
{
    refreshFileParameters(fileKind(PelmoSolverTableTableFiles));
}

void CPelmoSolverDataDock::refreshLogFileParameters()
{
    refreshFileParameters(fileKind(PelmoSolverTableLogFiles));
}

// Gives the text for the scope column. scope.i selects the kind, scope.j finds the item for blocks
// and boundary conditions, and scope.k picks the condition within the block. An empty result makes
// refreshFileParameters leave the entry out.
QString CPelmoSolverDataDock::scopeName(const CPelmoSimulation& simulation, const IVector3D& scope) const
{
    switch (scope.i) {
    case PelmoScopeBlocks: {
        const CItem* item = simulation.getItem(scope.j, -1);
        return item ? item->getFullName() : QString();
    }
    case PelmoScopeBoundaryCondition: {
        // dynamic_cast gives null both for a missing item and for one that is not a CUnsBlock, so
        // one test covers the two.
        const auto* block = dynamic_cast<const CUnsBlock*>(simulation.getItem(scope.j, -1));
        return block ? block->getBCName(scope.k) : QString();
    }
    case PelmoScopeSolve:
        return tr("Solver");
    case PelmoScopeMeanFlow:
        return tr("Mean-Flow");
    case PelmoScopeTurbulence:
        return tr("Turbulence");
    default:
        return QString();
    }
}

void CPelmoSolverDataDock::refreshFileParameters(const SFileKind& kind)
{
    const int row = kind.files->currentRow();
    const CPelmoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const CPelmoSolver& solver = simulation->getSolver();
    CTableWidget* table = kind.parameters;
    if (row < 0 || row >= (solver.*kind.count)()) {
        kind.tabs->setEnabled(false);
        table->setRowCount(0);
        return;
    }
    kind.tabs->setEnabled(true);
    const QStringList names = (solver.*kind.parameterList)(row);
    const QVector<IVector3D> scopes = (solver.*kind.scopeList)(row);
    // Room is made for every stored name, but skipped ones fill no row. With five names of which
    // three are shown, rows 0 to 2 are filled and rows 3 and 4 stay empty; clearing first keeps
    // old items from remaining there.
    table->clearContents();
    table->setRowCount(names.size());
    int shown = 0;
    // Names without a scope, of a scope that is gone or unknown to the vocabulary are not shown.
    for (int j = 0; j < names.size() && j < scopes.size(); ++j) {
        const IVector3D& scope = scopes.at(j);
        const QString scopeText = scopeName(*simulation, scope);
        if (scopeText.isEmpty())
            continue;
        // The vocabulary is chosen by the kind of scope, so a name is looked up among those of its
        // own scope. The position found also selects the description, and value() gives an empty
        // text if the description list is shorter.
        const int position = kind.names(scope.i).indexOf(names.at(j));
        if (position < 0)
            continue;
        auto* scopeItem = new QTableWidgetItem(getPelmoScopeIcon(scope.i), scopeText);
        // Once an entry is skipped, table row and list position differ. If entry 1 of four is
        // skipped, the table rows 0, 1 and 2 carry the positions 0, 2 and 3.
        scopeItem->setData(ListIndexRole, j);
        auto* nameItem = new QTableWidgetItem(names.at(j));
        auto* descriptionItem = new QTableWidgetItem(kind.descriptions(scope.i).value(position));
        for (QTableWidgetItem* item : {scopeItem, nameItem, descriptionItem})
            Preferences()->updateFont(item, false);
        table->setItem(shown, 0, scopeItem);
        table->setItem(shown, 1, nameItem);
        table->setItem(shown, 2, descriptionItem);
        ++shown;
    }
}

// --- Deletion, drops and deleted selectables ------------------------------------------------

void CPelmoSolverDataDock::SlotDeleteItem(QList<QTableWidgetItem*> items, qint64 tableId)
{
    CPelmoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    // From here on each path has to reach endAction at the bottom, so the cases leave with break
    // instead of return.
    simulation->startAction();
    QVector<int> rows;
    // A selected parameter row can bring three items, one for each column. Each row is kept once,
    // or a second removal would hit the entry that moved up into its place.
    for (const QTableWidgetItem* item : qAsConst(items)) {
        const int row = item && item->tableWidget() ? item->row() : -1;
        if (!rows.contains(row))
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    CPelmoSolver& solver = simulation->getSolver();
    switch (tableId) {
    case PelmoSolverTableOutputFiles:
    case PelmoSolverTableTableFiles:
    case PelmoSolverTableLogFiles: {
        // From the last row up, so the rows still to go keep naming the same entries.
        const SFileKind kind = fileKind(PelmoSolverTables_e(tableId));
        for (const int row : qAsConst(rows))
            if (row >= 0 && row < (solver.*kind.count)())
                (solver.*kind.remove)(row);
        refreshFileList(kind);
        break;
    }
    case PelmoSolverTableOutputParameters:
    case PelmoSolverTableTableParameters:
    case PelmoSolverTableLogParameters: {
        const SFileKind kind = fileKind(PelmoSolverTables_e(tableId));
        const int fileRow = kind.files->currentRow();
        if (fileRow < 0 || fileRow >= (solver.*kind.count)())
            break;
        // A shown row names its list position: rows of names not shown are skipped.
        QVector<int> positions;
        for (const int row : qAsConst(rows)) {
            // Empty rows at the end have no item, and an item without a stored position fails
            // toInt; both are passed over.
            const QTableWidgetItem* scopeItem = row >= 0 ? kind.parameters->item(row, 0) : nullptr;
            bool ok = false;
            const int position = scopeItem ? scopeItem->data(ListIndexRole).toInt(&ok) : -1;
            if (ok && position >= 0 && !positions.contains(position))
                positions.append(position);
        }
        // Highest position first here too: with 2 and 3 chosen, removing 2 first would move entry
        // 3 to position 2, and the next removal would miss it.
        std::sort(positions.begin(), positions.end(), std::greater<int>());
        QStringList names = (solver.*kind.parameterList)(fileRow);
        QVector<IVector3D> scopes = (solver.*kind.scopeList)(fileRow);
        for (const int position : qAsConst(positions)) {
            if (position >= names.size())
                continue;
            names.removeAt(position);
            // The scope goes with its name so that the later pairs stay matched. The test is
            // needed because the scope list may be the shorter one.
            if (position < scopes.size())
                scopes.removeAt(position);
        }
        (solver.*kind.setParameterList)(fileRow, names);
        (solver.*kind.setScopeList)(fileRow, scopes);
        refreshFileParameters(kind);
        break;
    }
    default:
        break;
    }
    simulation->endAction(false);
}

void CPelmoSolverDataDock::handleMimeData(qint64 tableId, const QMimeData* data)
{
    if (tableId != PelmoSolverTableOutputParameters && tableId != PelmoSolverTableLogParameters)
        return;
    SSelectionDragData drag;
    if (!CDragData::readSelection(data, &drag) || drag.simulationId != m_nSimulationId)
        return;
    // Dropped items add nothing: parameters are chosen in the scope dialog.
}

void CPelmoSolverDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    // Only deletions in the simulation this dock shows matter, and a hidden dock is not refilled.
    if (!selectable || !isVisible() || selectable->getSimulationId() != m_nSimulationId)
        return;
    const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
    // Block and boundary condition names come from the items themselves, so parameters whose item
    // can no longer be found drop out of the panes. The solver's own lists are left as they are.
    refreshOutputFileParameters();
    refreshTableFileParameters();
    refreshLogFileParameters();
}
