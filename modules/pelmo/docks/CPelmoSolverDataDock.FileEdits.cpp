// The edits of the Output, Table and Log pages: adding, removing and renaming
// files, their Data tabs and their parameters.

#include "modules/pelmo/docks/CPelmoSolverDataDock.h"

#include "ui_CPelmoSolverDataDock.h"

#include "framework/IPrompt.h"
#include "modules/pelmo/dialogs/CPelmoScopeDialog.h"
#include "modules/pelmo/docks/PelmoSolverDockEdits.h"
#include "modules/pelmo/model/CPelmoSimulation.h"
#include "modules/pelmo/solver/PelmoTables.h"

#include <QScopedValueRollback>

using namespace PelmoDockEdits;

namespace
{
// Point coordinates of a table file, in the order of the six point edits.
using PointSetter = void (CResultFilePack::*)(qint64, double);
using ExistSetter = void (CResultFilePack::*)(qint64, bool);
using PointGetter = double (CResultFilePack::*)(qint64) const;
using ExistGetter = bool (CResultFilePack::*)(qint64) const;

// Turns user edits into changes of the bound simulation's solver. The slots are thin: they name a
// table or a coordinate and hand over to shared helpers, which fetch the simulation and, where an
// existing row is edited, check it against the solver's file count before they write. Tables of
// member pointers, such as this one for a point coordinate, let one helper serve several fields.
// While a refresh fills the widgets m_bIsUpdating is true, and the helpers that store names and
// settings return early. Adding a file and choosing parameters refresh the page after the edit.
struct SCoordinate
{
    PointSetter set;
    ExistSetter setExist;
    PointGetter get;
    ExistGetter exists;
};

// The index ties two lists together: entry i must belong to the field pointEdits returns at i, as
// storeCoordinate and refreshTableFileData use one number for both. Index 4, for example, is the Y
// of the end point in each.
const SCoordinate Coordinates[6] = {
    {&CResultFilePack::setTableFileStartingPointX, &CResultFilePack::setTableFileExistStartingPointX,
     &CResultFilePack::getTableFileStartingPointX, &CResultFilePack::getTableFileExistStartingPointX},
    {&CResultFilePack::setTableFileStartingPointY, &CResultFilePack::setTableFileExistStartingPointY,
     &CResultFilePack::getTableFileStartingPointY, &CResultFilePack::getTableFileExistStartingPointY},
    {&CResultFilePack::setTableFileStartingPointZ, &CResultFilePack::setTableFileExistStartingPointZ,
     &CResultFilePack::getTableFileStartingPointZ, &CResultFilePack::getTableFileExistStartingPointZ},
    {&CResultFilePack::setTableFileEndPointX, &CResultFilePack::setTableFileExistEndPointX,
     &CResultFilePack::getTableFileEndPointX, &CResultFilePack::getTableFileExistEndPointX},
    {&CResultFilePack::setTableFileEndPointY, &CResultFilePack::setTableFileExistEndPointY,
     &CResultFilePack::getTableFileEndPointY, &CResultFilePack::getTableFileExistEndPointY},
    {&CResultFilePack::setTableFileEndPointZ, &CResultFilePack::setTableFileExistEndPointZ,
     &CResultFilePack::getTableFileEndPointZ, &CResultFilePack::getTableFileExistEndPointZ}};

// A file name the solver may be given: no folder part, no way up, no control character.
bool isSafeFileName(const QString& name)
{
    // Two dots are refused wherever they stand, so "a..b" fails as well as "../a", while
    // "run.1.out" passes. An empty name passes too; renameFile tests for that itself.
    return !name.contains('/') && !name.contains(QStringLiteral("..")) &&
           !hasControlCharacter(name);
}

// The six point edits: starting point X, Y, Z, then end point X, Y, Z.
QList<QLineEdit*> pointEdits(const Ui_CPelmoSolverDataDock& ui)
{
    return {ui.m_pStartingPointXE, ui.m_pStartingPointYE, ui.m_pStartingPointZE,
            ui.m_pEndPointXE,      ui.m_pEndPointYE,      ui.m_pEndPointZE};
}

// What differs between the three file lists for the edits.
struct SFileList
{
    CTableWidget* files;
    qint64 (CResultFilePack::*count)() const;
    QString (CResultFilePack::*name)(qint64) const;
    void (CResultFilePack::*setName)(qint64, const QString&);
};

// Expects the id of a files table. A parameters id would land in the default branch and give the
// output files, so chooseParameters translates its id first.
SFileList fileList(const Ui_CPelmoSolverDataDock& ui, PelmoSolverTables_e filesTable)
{
    switch (filesTable)
    {
    case PelmoSolverTableTableFiles:
        return {ui.m_pTableFilesTable, &CResultFilePack::getTableFileCount, &CResultFilePack::getTableFileName,
                &CResultFilePack::setTableFileName};
    case PelmoSolverTableLogFiles:
        return {ui.m_pLogFilesTable, &CResultFilePack::getLogFileCount, &CResultFilePack::getLogFileName,
                &CResultFilePack::setLogFileName};
    default:
        return {ui.m_pOutputFilesTable, &CResultFilePack::getOutputFileCount, &CResultFilePack::getOutputFileName,
                &CResultFilePack::setOutputFileName};
    }
}
} // namespace


// --- Adding, removing and renaming ---------------------------------------------------------

void CPelmoSolverDataDock::addFile(PelmoSolverTables_e filesTable)
{
    CPelmoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    // Filled by the lambda through its reference capture, so the selection below counts on the
    // edit having run when step() returns.
    qint64 row = -1;
    step(*simulation, [&row, filesTable](CPelmoSolver& solver) {
        row = filesTable == PelmoSolverTableOutputFiles ? solver.addOutputFile()
              : filesTable == PelmoSolverTableTableFiles ? solver.addTableFile()
                                                         : solver.addLogFile();
    });
    // The list is refilled before the new row is selected, because refreshFileList makes row 0 the
    // current one and would undo an earlier selection.
    CTableWidget* files = nullptr;
    switch (filesTable)
    {
    case PelmoSolverTableOutputFiles:
        refreshOutputFileList();
        files = m_pUi->m_pOutputFilesTable;
        break;
    case PelmoSolverTableTableFiles:
        refreshTableFileList();
        files = m_pUi->m_pTableFilesTable;
        break;
    default:
        refreshLogFileList();
        files = m_pUi->m_pLogFilesTable;
        break;
    }
    // The refresh has dropped its guard by now, so moving the current row reaches the
    // itemSelectionChanged slot, which fills the Data and Parameters panes for the new file.
    files->clearSelection();
    files->setCurrentCell(int(row), 0);
    files->selectRow(int(row));
}

void CPelmoSolverDataDock::on_m_pAddOutputFileB_clicked()
{
    addFile(PelmoSolverTableOutputFiles);
}

void CPelmoSolverDataDock::on_m_pAddTableFileB_clicked()
{
    addFile(PelmoSolverTableTableFiles);
}

void CPelmoSolverDataDock::on_m_pAddLogFileB_clicked()
{
    addFile(PelmoSolverTableLogFiles);
}

void CPelmoSolverDataDock::on_m_pRemoveOutputFileB_clicked()
{
    SlotDeleteItem(m_pUi->m_pOutputFilesTable->selectedItems(), PelmoSolverTableOutputFiles);
}

void CPelmoSolverDataDock::on_m_pRemoveTableFileB_clicked()
{
    SlotDeleteItem(m_pUi->m_pTableFilesTable->selectedItems(), PelmoSolverTableTableFiles);
}

void CPelmoSolverDataDock::on_m_pRemoveLogFileB_clicked()
{
    SlotDeleteItem(m_pUi->m_pLogFilesTable->selectedItems(), PelmoSolverTableLogFiles);
}

// Takes the name from the edited cell and stores it if it differs from the solver's. The first
// test drops the changes refreshFileList makes while it fills the table, and the one made below
// when the old name is put back.
void CPelmoSolverDataDock::renameFile(QTableWidgetItem* item, PelmoSolverTables_e filesTable)
{
    if (m_bIsUpdating || !item)
        return;
    CPelmoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const SFileList list = fileList(*m_pUi, filesTable);
    const qint64 row = item->row();
    const CPelmoSolver& solver = simulation->getSolver();
    if (row < 0 || row >= (solver.*list.count)())
        return;
    const QString text = item->data(Qt::DisplayRole).toString();
    const QString old = (solver.*list.name)(row);
    if (text.isEmpty() || !isSafeFileName(text))
    {
        // The name would leave the run folder or break the input file: the old one comes back.
        const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
        item->setData(Qt::DisplayRole, old);
        return;
    }
    // itemChanged also comes for changes that leave the text alone, such as a new font; those must
    // not create a step.
    if (text != old)
        step(*simulation, [setName = list.setName, row, &text](CPelmoSolver& edited) { (edited.*setName)(row, text); });
}

void CPelmoSolverDataDock::on_m_pOutputFilesTable_itemChanged(QTableWidgetItem* item)
{
    renameFile(item, PelmoSolverTableOutputFiles);
}

void CPelmoSolverDataDock::on_m_pTableFilesTable_itemChanged(QTableWidgetItem* item)
{
    renameFile(item, PelmoSolverTableTableFiles);
}

void CPelmoSolverDataDock::on_m_pLogFilesTable_itemChanged(QTableWidgetItem* item)
{
    renameFile(item, PelmoSolverTableLogFiles);
}

// --- Data tabs --------------------------------------------------------------------------------

void CPelmoSolverDataDock::storeFileSetting(PelmoSolverTables_e filesTable,
                                            const std::function<void(CPelmoSimulation&, qint64)>& change)
{
    // The early returns all come before startAction, so an action once opened is also closed by
    // endAction. The row is read at the moment of the change, so the value goes to the file that
    // is current then.
    if (m_bIsUpdating)
        return;
    const SFileList list = fileList(*m_pUi, filesTable);
    const qint64 row = list.files->currentRow();
    CPelmoSimulation* simulation = boundSimulation();
    if (!simulation || row < 0 || row >= (simulation->getSolver().*list.count)())
        return;
    simulation->startAction();
    change(*simulation, row);
    simulation->endAction(false);
}

void CPelmoSolverDataDock::on_m_pOutputWriteIntervalE_valueChanged(int value)
{
    storeFileSetting(PelmoSolverTableOutputFiles,
                     [value](CPelmoSimulation& simulation, qint64 row) { simulation.getSolver().setOutputFileWriteInterval(row, value); });
}

void CPelmoSolverDataDock::on_m_pOutputPositionStampCB_currentIndexChanged(int index)
{
    storeFileSetting(PelmoSolverTableOutputFiles,
                     [index](CPelmoSimulation& simulation, qint64 row) { simulation.getSolver().setOutputFilePositionStamp(row, index); });
}

void CPelmoSolverDataDock::on_m_pOutputFileFormatCB_currentIndexChanged(int index)
{
    // A row for which listValue gives -1 is not stored. Otherwise the combo row itself is stored,
    // unlike the table type, which is stored as the value behind the row.
    if (listValue(getPelmoFileFormatValueList(), index) == -1)
        return;
    storeFileSetting(PelmoSolverTableOutputFiles,
                     [index](CPelmoSimulation& simulation, qint64 row) { simulation.getSolver().setOutputFileType(row, index); });
}

void CPelmoSolverDataDock::on_m_pTableWriteIntervalE_valueChanged(int value)
{
    storeFileSetting(PelmoSolverTableTableFiles,
                     [value](CPelmoSimulation& simulation, qint64 row) { simulation.getSolver().setTableFileWriteInterval(row, value); });
}

void CPelmoSolverDataDock::on_m_pTablePositionStampCB_currentIndexChanged(int index)
{
    storeFileSetting(PelmoSolverTableTableFiles,
                     [index](CPelmoSimulation& simulation, qint64 row) { simulation.getSolver().setTableFilePositionStamp(row, index); });
}

void CPelmoSolverDataDock::on_m_pTableShapeCB_currentIndexChanged(int index)
{
    // A combo box reports -1 when it has no current row, as after refreshTableFileData meets a
    // shape outside the list. That is no shape to store.
    if (index < 0)
        return;
    storeFileSetting(PelmoSolverTableTableFiles,
                     [index](CPelmoSimulation& simulation, qint64 row) { simulation.getSolver().setTableFileShape(row, index); });
}

// Shows the fields that fit a row of the type list. Row 0 shows the points and hides the BC name,
// row 1 shows both and relabels the points as Point and Normal, row 2 shows the BC name alone.
// With -1, a type not found in the list, points and BC name are both visible under the labels
// Starting Point and End Point.
void CPelmoSolverDataDock::applyTableTypeLayout(int type)
{
    Ui_CPelmoSolverDataDock& ui = *m_pUi;
    const bool points = type != 2;
    for (QWidget* widget : {static_cast<QWidget*>(ui.m_pTableXT), static_cast<QWidget*>(ui.m_pTableYT),
                            static_cast<QWidget*>(ui.m_pTableZT), static_cast<QWidget*>(ui.m_pStartingPointT),
                            static_cast<QWidget*>(ui.m_pEndPointT)})
        widget->setVisible(points);
    for (QLineEdit* edit : pointEdits(*m_pUi))
        edit->setVisible(points);
    ui.m_pBCNameT->setVisible(type != 0);
    ui.m_pBCNameE->setVisible(type != 0);
    ui.m_pStartingPointT->setText(type == 1 ? QStringLiteral("Point") : QStringLiteral("Starting Point"));
    ui.m_pEndPointT->setText(type == 1 ? QStringLiteral("Normal") : QStringLiteral("End Point"));
}

void CPelmoSolverDataDock::on_m_pTableTypeCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating)
        return;
    applyTableTypeLayout(index);
    // The layout follows the row even if no value stands behind it. The solver keeps the listed
    // value, not the row, and refreshTableFileData finds the row again with indexOf.
    const qint64 value = listValue(getPelmoTableTypeValueList(), index);
    if (value == -1)
        return;
    storeFileSetting(PelmoSolverTableTableFiles,
                     [value](CPelmoSimulation& simulation, qint64 row) { simulation.getSolver().setTableFileType(row, value); });
}

void CPelmoSolverDataDock::storeCoordinate(int coordinate)
{
    const QString text = pointEdits(*m_pUi).at(coordinate)->text();
    double value = 0;
    const FiniteText_e kind = readFiniteNumber(text, &value);
    // Text that is not a number changes nothing; empty text removes the coordinate.
    if (kind == FiniteTextInvalid)
        return;
    if (kind == FiniteTextEmpty)
        value = 0;
    // The flag is what tells a coordinate of 0 from one left out, since both are stored with the
    // value 0.
    const bool given = kind == FiniteTextNumber;
    const SCoordinate& key = Coordinates[coordinate];
    storeFileSetting(PelmoSolverTableTableFiles,
                     [&key, value, given](CPelmoSimulation& simulation, qint64 row) {
                         CPelmoSolver& solver = simulation.getSolver();
                         (solver.*key.set)(row, value);
                         (solver.*key.setExist)(row, given);
                     });
}

void CPelmoSolverDataDock::on_m_pStartingPointXE_editingFinished()
{
    storeCoordinate(0);
}

void CPelmoSolverDataDock::on_m_pStartingPointYE_editingFinished()
{
    storeCoordinate(1);
}

void CPelmoSolverDataDock::on_m_pStartingPointZE_editingFinished()
{
    storeCoordinate(2);
}

void CPelmoSolverDataDock::on_m_pEndPointXE_editingFinished()
{
    storeCoordinate(3);
}

void CPelmoSolverDataDock::on_m_pEndPointYE_editingFinished()
{
    storeCoordinate(4);
}

void CPelmoSolverDataDock::on_m_pEndPointZE_editingFinished()
{
    storeCoordinate(5);
}

void CPelmoSolverDataDock::on_m_pBCNameE_textEdited()
{
    // textEdited comes with each keystroke of the user but not with setText, so
    // refreshTableFileData does not trigger it. Each accepted keystroke is stored as an action of
    // its own.
    const QString text = m_pUi->m_pBCNameE->text();
    if (hasControlCharacter(text))
        return;
    storeFileSetting(PelmoSolverTableTableFiles,
                     [&text](CPelmoSimulation& simulation, qint64 row) { simulation.getSolver().setTableFileBCName(row, text); });
}

void CPelmoSolverDataDock::on_m_pLogWriteIntervalCB_currentIndexChanged(int index)
{
    storeFileSetting(PelmoSolverTableLogFiles,
                     [index](CPelmoSimulation& simulation, qint64 row) { simulation.getSolver().setLogFileWriteInterval(row, index); });
}

void CPelmoSolverDataDock::on_m_pLogWriteToTerminalCB_currentIndexChanged(int index)
{
    // Row 1 stands for true and any other row, -1 included, for false; refreshLogFileData maps the
    // flag back to rows 1 and 0.
    storeFileSetting(PelmoSolverTableLogFiles,
                     [index](CPelmoSimulation& simulation, qint64 row) { simulation.getSolver().setLogFileWriteToScreen(row, index == 1); });
}

// --- Parameters -------------------------------------------------------------------------------

void CPelmoSolverDataDock::chooseParameters(PelmoSolverTables_e parametersTable)
{
    // The buttons pass the id of a parameters table, but fileList switches on files ids; without
    // this step, table and log parameters would be checked against the output files.
    const PelmoSolverTables_e filesTable = parametersTable == PelmoSolverTableOutputParameters ? PelmoSolverTableOutputFiles
                                           : parametersTable == PelmoSolverTableTableParameters
                                               ? PelmoSolverTableTableFiles
                                               : PelmoSolverTableLogFiles;
    const SFileList list = fileList(*m_pUi, filesTable);
    const qint64 row = list.files->currentRow();
    CPelmoSimulation* simulation = boundSimulation();
    if (!simulation || row < 0 || row >= (simulation->getSolver().*list.count)())
        return;
    // Kept from before the dialog, so the check afterwards can tell whether the dock was bound to
    // another simulation meanwhile.
    const qint64 simulationId = m_nSimulationId;
    CPelmoScopeDialog dialog;
    dialog.initializeData(simulationId, row, parametersTable, {});
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    // The simulation may have gone while the dialog was open.
    simulation = boundSimulation();
    // Files may have been deleted as well, so the row is measured against the new count. That it
    // is not negative was tested above and still holds.
    if (!simulation || m_nSimulationId != simulationId || row >= (simulation->getSolver().*list.count)())
        return;
    // Names and scopes are parallel lists: the name at j belongs to the scope at j. Both are
    // replaced in the same step, since refreshFileParameters pairs them by position.
    const QStringList names = dialog.getSelectedParameterList();
    const QVector<IVector3D> scopes = dialog.getSelectedScopeInfoList();
    step(*simulation, [parametersTable, row, &names, &scopes](CPelmoSolver& solver) {
        switch (parametersTable)
        {
        case PelmoSolverTableOutputParameters:
            solver.setOutputFileParameterList(row, names);
            solver.setOutputFileScopeInfoList(row, scopes);
            break;
        case PelmoSolverTableTableParameters:
            solver.setTableFileParameterList(row, names);
            solver.setTableFileScopeInfoList(row, scopes);
            break;
        default:
            solver.setLogFileParameterList(row, names);
            solver.setLogFileScopeInfoList(row, scopes);
            break;
        }
    });
    // Only the parameters pane is refilled. Refreshing the whole file list would make row 0
    // current and take the user away from the file just edited.
    switch (parametersTable)
    {
    case PelmoSolverTableOutputParameters:
        refreshOutputFileParameters();
        break;
    case PelmoSolverTableTableParameters:
        refreshTableFileParameters();
        break;
    default:
        refreshLogFileParameters();
        break;
    }
}

void CPelmoSolverDataDock::on_m_pAddOutputParameterB_clicked()
{
    chooseParameters(PelmoSolverTableOutputParameters);
}

void CPelmoSolverDataDock::on_m_pAddTableParameterB_clicked()
{
    chooseParameters(PelmoSolverTableTableParameters);
}

void CPelmoSolverDataDock::on_m_pAddLogParameterB_clicked()
{
    chooseParameters(PelmoSolverTableLogParameters);
}

// Shows the table file at the current row. Without a valid row the tabs are disabled and the
// fields keep their former contents; storeFileSetting checks the row on its own.
void CPelmoSolverDataDock::refreshTableFileData()
{
    const int row = m_pUi->m_pTableFilesTable->currentRow();
    const CPelmoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const CPelmoSolver& solver = simulation->getSolver();
    QTabWidget* tabs = m_pUi->m_pTableTabWidget;
    tabs->setEnabled(row >= 0 && row < solver.getTableFileCount());
    if (!tabs->isEnabled())
        return;
    // Showing the entry writes nothing back.
    const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
    Ui_CPelmoSolverDataDock& ui = *m_pUi;
    // The spin box takes an int, so a larger stored interval is clamped: 3000000000 is passed as
    // 2147483647. Because of the guard the clamped number is only shown, not stored.
    ui.m_pTableWriteIntervalE->setValue(int(qBound<qint64>(INT_MIN, solver.getTableFileWriteInterval(row), INT_MAX)));
    // A stored value without a row leaves the combo box blank: with four rows, 3 selects the last
    // one, while 7 or -2 gives -1.
    auto showRow = [](QComboBox* combo, qint64 value) {
        combo->setCurrentIndex(value >= 0 && value < combo->count() ? int(value) : -1);
    };
    showRow(ui.m_pTablePositionStampCB, solver.getTableFilePositionStamp(row));
    showRow(ui.m_pTableShapeCB, solver.getTableFileShape(row));
    // The solver keeps the type as a value, while the combo box and the layout work with its
    // position in the list. indexOf gives -1 for an unlisted value.
    const int type = getPelmoTableTypeValueList().indexOf(int(solver.getTableFileType(row)));
    ui.m_pTableTypeCB->setCurrentIndex(type);
    // The slot of the combo box returns early under the guard, so the layout has to be set here.
    applyTableTypeLayout(type);
    const QList<QLineEdit*> edits = pointEdits(*m_pUi);
    for (int i = 0; i < edits.size(); ++i)
    {
        const SCoordinate& key = Coordinates[i];
        // A coordinate never given shows empty, as the input file leaves it out.
        edits.at(i)->setText((solver.*key.exists)(row) ? QString::number((solver.*key.get)(row), 'g', 6) : QString());
    }
    ui.m_pBCNameE->setText(solver.getTableFileBCName(row));
}
