// The edits of the output, log and table file pages of the Corvu solver dock:
// adding, removing and renaming files, the settings of their Data tabs and
// the parameters chosen in the scope dialog. Each change is one undoable step.

#include "modules/corvu/docks/CCorvuSolverDataDock.h"

#include "framework/IPrompt.h"
#include "modules/corvu/dialogs/CCorvuScopeDialog.h"
#include "modules/corvu/docks/CorvuFilePages.h"
#include "modules/corvu/model/CCorvuSimulation.h"
#include "modules/corvu/solver/CorvuTables.h"
#include "ui/widgets/FiniteNumber.h"
#include "ui_CCorvuSolverDataDock.h"

using namespace CorvuFilePages;

namespace
{
// Whether a text holds a line break or another control character.
bool hasControlCharacter(const QString& text)
{
    // The loop stops at the first hit, and an empty text has none, so isAcceptableFileName has to
    // test for emptiness itself.
    for (const QChar c : text)
    {
        // Other_Control covers tab, line feed and carriage return. The Unicode line and paragraph
        // separators U+2028 and U+2029 have categories of their own, so the control test alone
        // would let them through.
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            return true;
    }
    return false;
}

// Whether a text may name a result file: not empty, no folder part, no control character.
bool isAcceptableFileName(const QString& name)
{
    // Two dots in a row are refused wherever they stand, so "../run" fails and so does "run..dat".
    // A single dot before an extension passes.
    return !name.isEmpty() && !name.contains('/') && !name.contains(QStringLiteral("..")) &&
           !hasControlCharacter(name);
}
}

// Gate for storing one setting of the file selected in the list of this kind. The change gets the
// solver and the current row and runs between startAction and endAction, so all setters called
// inside it belong to one step. The result is false when nothing was stored: during a refresh,
// without a bound simulation, or without a valid row.
bool CCorvuSolverDataDock::editFile(int kind, const std::function<void(CCorvuSolver&, qint64)>& change)
{
    // A refresh sets the widgets from the solver, and their change signals arrive here through the
    // slots. Without this test, showing a file would write its own values back and record a step.
    if (m_bIsUpdating)
        return false;
    CCorvuSimulation* simulation = boundSimulation();
    if (!simulation)
        return false;
    // The row comes from the list widget but is checked against the solver's file count, so a list
    // that shows more rows than the solver holds cannot lead to a setter being called with a row
    // past the end.
    const qint64 row = currentEntryRow(kind, simulation->getSolver());
    if (row < 0)
        return false;
    // The action starts after the last early return. A refused edit therefore leaves no open or
    // empty step behind.
    simulation->startAction();
    change(simulation->getSolver(), row);
    simulation->endAction(false);
    return true;
}

// --- Adding, removing and renaming --------------------------------------------------

void CCorvuSolverDataDock::addFileEntry(int kind)
{
    CCorvuSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    simulation->startAction();
    // The new entry's row is kept across the refresh, because refreshFileList puts the current
    // cell on row 0. If addFile returns 3, the list first shows row 0 and the last line then moves
    // to row 3. By then the updating flag is back to its former state, so the selection signal
    // fills the Data tab and the parameter pane for the new file.
    const qint64 row = addFile(simulation->getSolver(), kind);
    simulation->endAction(false);
    refreshFileList(kind);
    // Selecting a row (current cell) also in the single-selection lists.
    filesTable(*ui, kind)->setCurrentCell(int(row), 0);
}

void CCorvuSolverDataDock::on_m_pAddOutputFileB_clicked()
{
    addFileEntry(OutputFiles);
}

void CCorvuSolverDataDock::on_m_pAddTableFileB_clicked()
{
    addFileEntry(TableFiles);
}

void CCorvuSolverDataDock::on_m_pAddLogFileB_clicked()
{
    addFileEntry(LogFiles);
}

// The button hands over the selected cells with a table id and so takes the same path as the
// table's own delete signal. Duplicate cells of a row and the removal order are dealt with in
// SlotDeleteItem.
void CCorvuSolverDataDock::on_m_pRemoveOutputFileB_clicked()
{
    SlotDeleteItem(ui->m_pOutputFilesTable->selectedItems(), CorvuSolverTableOutputFiles);
}

void CCorvuSolverDataDock::on_m_pRemoveTableFileB_clicked()
{
    SlotDeleteItem(ui->m_pTableFilesTable->selectedItems(), CorvuSolverTableTableFiles);
}

void CCorvuSolverDataDock::on_m_pRemoveLogFileB_clicked()
{
    SlotDeleteItem(ui->m_pLogFilesTable->selectedItems(), CorvuSolverTableLogFiles);
}

// Runs on itemChanged, which Qt emits for changes made by code as well as by the user. The flag
// therefore separates a typed name from the cells that refreshFileList puts in.
void CCorvuSolverDataDock::renameFile(int kind, QTableWidgetItem* item)
{
    if (m_bIsUpdating || !item)
        return;
    CCorvuSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const int row = item->row();
    if (row < 0 || row >= fileCount(simulation->getSolver(), kind))
        return;
    const QString text = item->data(Qt::DisplayRole).toString();
    const QString old = fileName(simulation->getSolver(), kind, row);
    if (!isAcceptableFileName(text))
    {
        // An empty name, a folder part or a line break would reach the input file: the old name comes back.
        const bool wasUpdating = m_bIsUpdating;
        // Putting the old name back emits itemChanged again and would re-enter this method. The
        // former value of the flag is restored afterwards instead of a plain false, so an
        // enclosing refresh would keep its protection.
        m_bIsUpdating = true;
        item->setData(Qt::DisplayRole, old);
        m_bIsUpdating = wasUpdating;
        return;
    }
    // itemChanged also fires when something other than the text changes, such as the font.
    // Comparing the names keeps such a signal from recording a step.
    if (text == old)
        return;
    simulation->startAction();
    setFileName(simulation->getSolver(), kind, row, text);
    simulation->endAction(false);
}

void CCorvuSolverDataDock::on_m_pOutputFilesTable_itemChanged(QTableWidgetItem* item)
{
    renameFile(OutputFiles, item);
}

void CCorvuSolverDataDock::on_m_pTableFilesTable_itemChanged(QTableWidgetItem* item)
{
    renameFile(TableFiles, item);
}

void CCorvuSolverDataDock::on_m_pLogFilesTable_itemChanged(QTableWidgetItem* item)
{
    renameFile(LogFiles, item);
}

// --- Data tabs ------------------------------------------------------------------------

void CCorvuSolverDataDock::on_m_pOutputWriteIntervalE_valueChanged(int value)
{
    editFile(OutputFiles, [value](CCorvuSolver& solver, qint64 row) { solver.setOutputFileWriteInterval(row, value); });
}

void CCorvuSolverDataDock::on_m_pOutputPositionStampCB_currentIndexChanged(int index)
{
    // A combo box reports -1 when it has no current entry, for example after being cleared. That
    // is not a setting to store.
    if (index < 0)
        return;
    editFile(OutputFiles, [index](CCorvuSolver& solver, qint64 row) { solver.setOutputFilePositionStamp(row, index); });
}

void CCorvuSolverDataDock::on_m_pOutputFileFormatCB_currentIndexChanged(int index)
{
    if (index < 0 || getCorvuFileFormatValueList().value(index, -1) == -1)
        return;
    editFile(OutputFiles, [index](CCorvuSolver& solver, qint64 row) { solver.setOutputFileType(row, index); });
}

void CCorvuSolverDataDock::on_m_pTableWriteIntervalE_valueChanged(int value)
{
    editFile(TableFiles, [value](CCorvuSolver& solver, qint64 row) { solver.setTableFileWriteInterval(row, value); });
}

void CCorvuSolverDataDock::on_m_pTablePositionStampCB_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    editFile(TableFiles, [index](CCorvuSolver& solver, qint64 row) { solver.setTableFilePositionStamp(row, index); });
}

void CCorvuSolverDataDock::on_m_pTableShapeCB_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    editFile(TableFiles, [index](CCorvuSolver& solver, qint64 row) { solver.setTableFileShape(row, index); });
}

void CCorvuSolverDataDock::on_m_pTableTypeCB_currentIndexChanged(int index)
{
    // The test stands here although editFile repeats it, because the layout below would otherwise
    // be switched in the middle of a refresh. refreshTableFileData applies the layout itself once
    // the combo is set.
    if (m_bIsUpdating)
        return;
    applyTableTypeLayout(index);
    // The combo position is translated through the value list before it is stored. A position of
    // -1 or one past the end of the list gives -1, and then the layout has changed but nothing is
    // written.
    const int value = index < 0 ? -1 : getCorvuTableTypeValueList().value(index, -1);
    if (value == -1)
        return;
    editFile(TableFiles, [value](CCorvuSolver& solver, qint64 row) { solver.setTableFileType(row, value); });
}

// Shared by the six coordinate fields. The two member pointers name the setter of the value and
// the setter of its given flag; a caller has to pass the pair of the same point and axis, as the
// compiler accepts any mix.
void CCorvuSolverDataDock::storeCoordinate(const QLineEdit* edit,
                                           void (CCorvuSolver::*setValue)(qint64, double),
                                           void (CCorvuSolver::*setGiven)(qint64, bool))
{
    double value = 0;
    const FiniteText_e read = readFiniteNumber(edit->text(), &value);
    // A text that is no number changes nothing; an empty one forgets the coordinate.
    if (read == FiniteTextInvalid)
        return;
    const bool given = read == FiniteTextNumber;
    // Value and flag are written in one change, so they form one step. An empty field stores 0.0
    // with the flag false and shows empty again, while a typed 0 stores 0.0 with the flag true and
    // shows as 0.
    editFile(TableFiles, [=](CCorvuSolver& solver, qint64 row) {
        (solver.*setValue)(row, given ? value : 0.0);
        (solver.*setGiven)(row, given);
    });
}

// editingFinished comes on Return or when the field loses focus, so a half-typed number such as
// "-" is not judged while the user is still writing.
void CCorvuSolverDataDock::on_m_pStartingPointXE_editingFinished()
{
    storeCoordinate(ui->m_pStartingPointXE, &CCorvuSolver::setTableFileStartingPointX,
                    &CCorvuSolver::setTableFileExistStartingPointX);
}

void CCorvuSolverDataDock::on_m_pStartingPointYE_editingFinished()
{
    storeCoordinate(ui->m_pStartingPointYE, &CCorvuSolver::setTableFileStartingPointY,
                    &CCorvuSolver::setTableFileExistStartingPointY);
}

void CCorvuSolverDataDock::on_m_pStartingPointZE_editingFinished()
{
    storeCoordinate(ui->m_pStartingPointZE, &CCorvuSolver::setTableFileStartingPointZ,
                    &CCorvuSolver::setTableFileExistStartingPointZ);
}

void CCorvuSolverDataDock::on_m_pEndPointXE_editingFinished()
{
    storeCoordinate(ui->m_pEndPointXE, &CCorvuSolver::setTableFileEndPointX, &CCorvuSolver::setTableFileExistEndPointX);
}

void CCorvuSolverDataDock::on_m_pEndPointYE_editingFinished()
{
    storeCoordinate(ui->m_pEndPointYE, &CCorvuSolver::setTableFileEndPointY, &CCorvuSolver::setTableFileExistEndPointY);
}

void CCorvuSolverDataDock::on_m_pEndPointZE_editingFinished()
{
    storeCoordinate(ui->m_pEndPointZE, &CCorvuSolver::setTableFileEndPointZ, &CCorvuSolver::setTableFileExistEndPointZ);
}

// textEdited is emitted for typing but not for setText, so filling the field in
// refreshTableFileData does not come here. Each accepted keystroke is stored through editFile.
void CCorvuSolverDataDock::on_m_pBCNameE_textEdited()
{
    const QString text = ui->m_pBCNameE->text();
    // The name is written into the input file: a line break would start a line of its own.
    if (hasControlCharacter(text))
        return;
    editFile(TableFiles, [text](CCorvuSolver& solver, qint64 row) { solver.setTableFileBCName(row, text); });
}

void CCorvuSolverDataDock::on_m_pLogWriteIntervalCB_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    // For a log file the interval is the position in the combo, whereas output and table files
    // store the number entered in their field.
    editFile(LogFiles, [index](CCorvuSolver& solver, qint64 row) { solver.setLogFileWriteInterval(row, index); });
}

void CCorvuSolverDataDock::on_m_pLogWriteToTerminalCB_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    // Entry 1 means true and entry 0 false, the same mapping refreshLogFileData uses to choose the
    // entry.
    editFile(LogFiles, [index](CCorvuSolver& solver, qint64 row) { solver.setLogFileWriteToScreen(row, index == 1); });
}

// --- Parameters -------------------------------------------------------------------------

void CCorvuSolverDataDock::chooseParameters(int kind, qint64 table)
{
    const CCorvuSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    // The file is fixed before the dialog opens. A list without a current file ends here, before
    // the dialog is built.
    const qint64 row = currentEntryRow(kind, simulation->getSolver());
    if (row < 0)
        return;
    CCorvuScopeDialog dialog;
    dialog.initializeData(m_nSimulationId, row, table, {});
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    // The simulation may have gone while the dialog was open.
    CCorvuSimulation* target = boundSimulation();
    // The row was taken before the dialog ran, so it is checked against the present count. If row
    // 2 was current and only two files remain, 2 >= 2 ends the method and nothing is stored.
    if (!target || row >= fileCount(target->getSolver(), kind))
        return;
    target->startAction();
    // Names and scopes are two parallel lists matched by position, which is how fillParameters
    // reads them. Both are replaced as a whole in the same action, since storing one without the
    // other would pair names with the wrong scopes.
    setParameterList(target->getSolver(), kind, row, dialog.m_lParameterList);
    setScopeList(target->getSolver(), kind, row, dialog.m_lScopeInfoList);
    target->endAction(false);
    fillParameters(kind);
}

void CCorvuSolverDataDock::on_m_pAddOutputParameterB_clicked()
{
    chooseParameters(OutputFiles, CorvuSolverTableOutputParameters);
}

void CCorvuSolverDataDock::on_m_pAddTableParameterB_clicked()
{
    chooseParameters(TableFiles, CorvuSolverTableTableParameters);
}

void CCorvuSolverDataDock::on_m_pAddLogParameterB_clicked()
{
    chooseParameters(LogFiles, CorvuSolverTableLogParameters);
}
