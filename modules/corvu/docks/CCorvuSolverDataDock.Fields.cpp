// The single-field edits of the Corvu solver dock: each accepted change is one
// undoable step of the bound simulation; a text that does not read stores nothing.

#include "modules/corvu/docks/CCorvuSolverDataDock.h"

#include "ui_CCorvuSolverDataDock.h"

#include "modules/corvu/model/CCorvuSimulation.h"
#include "modules/corvu/solver/CCorvuSolver.h"
#include "modules/corvu/solver/CorvuTables.h"
#include "ui/dialogs/CFileBrowser.h"
#include "ui/widgets/FiniteNumber.h"

namespace
{
// Marks an optional value as absent and is passed as the default along with it. Typing 999999
// therefore leads to the same call as emptying the field. Being a whole number, it also converts
// exactly to qint64 for the integer fields.
constexpr double NotSet = 999999;

// Whether a text may reach the solver input file: no line break or other control character.
bool isPlainText(const QString& text)
{
    // The line and paragraph separators are tested by name because Unicode puts them in separator
    // categories, not among the control characters. A tab counts as a control character and is
    // refused; an empty text passes.
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

// Builds the key of one option of one equation system: "Ablation_energy_eq" and "Rtol" give
// "Numerical.Ablation_energy_eq.Rtol".
QString systemKey(const char* system, const char* option)
{
    return QStringLiteral("Numerical.%1.%2").arg(QLatin1String(system), QLatin1String(option));
}
} // namespace

// --- Readers and writers -------------------------------------------------------

void CCorvuSolverDataDock::writeOptionalReal(const QString& key, const QLineEdit* edit)
{
    double value = 0;
    const FiniteText_e kind = readFiniteNumber(edit->text(), &value);
    // Invalid text leaves the stored value alone, while empty text is a valid way to unset it. The
    // two cases must stay apart, or a typing mistake would erase the value.
    if (kind == FiniteTextInvalid)
        return;
    if (kind == FiniteTextEmpty)
        value = NotSet;
    // The key is captured by reference here and in the other writers, so editSolver has to run the
    // function before it returns.
    editSolver([&key, value](CCorvuSolver& solver) { solver.setParameter(key, value, NotSet); });
}

void CCorvuSolverDataDock::writeOptionalInteger(const QString& key, const QLineEdit* edit)
{
    const QString text = edit->text();
    qint64 value = qint64(NotSet);
    // Emptiness is tested first because toInt fails on an empty string, and clearing the field
    // would then be ignored.
    if (!text.isEmpty()) {
        bool ok = false;
        // Only decimal whole numbers within the range of int are taken: "12" is stored, while
        // "1.5" and "3000000000" change nothing.
        value = text.toInt(&ok, 10);
        if (!ok)
            return;
    }
    editSolver([&key, value](CCorvuSolver& solver) { solver.setParameter(key, value, qint64(NotSet)); });
}

// Unlike the optional writer, this one also refuses an empty field, so the previous value stays.
// The given default goes along with the value and is not substituted for a missing one.
void CCorvuSolverDataDock::writeRequiredReal(const QString& key, const QLineEdit* edit, double def)
{
    double value = 0;
    if (readFiniteNumber(edit->text(), &value) != FiniteTextNumber)
        return;
    editSolver([&key, value, def](CCorvuSolver& solver) { solver.setParameter(key, value, def); });
}

void CCorvuSolverDataDock::writeText(const QString& key, const QLineEdit* edit)
{
    const QString text = edit->text();
    // A text holding a control character is refused as a whole rather than stripped, and the
    // stored text stays as it was.
    if (!isPlainText(text))
        return;
    editSolver([&key, &text](CCorvuSolver& solver) { solver.setParameter(key, text, QString()); });
}

void CCorvuSolverDataDock::writeMoment(const QString& key, const QLineEdit* edit)
{
    if (m_bIsUpdating)
        return;
    bool ok = false;
    // The text is tried with commas as the separator first and with spaces only if that fails. If
    // neither reads, nothing is stored.
    DVector3D point = extractPoint(edit->text(), QStringLiteral(","), ok);
    if (!ok)
        point = extractPoint(edit->text(), QStringLiteral(" "), ok);
    if (!ok)
        return;
    editSolver([&key, &point](CCorvuSolver& solver) {
        // The three components form one value, so an edit replaces all of them together, and the
        // default has the not-set number in each.
        solver.setParameter(key, point, DVector3D(NotSet, NotSet, NotSet));
    });
}

// Puts a chosen path into the field and stores it through the field's own slot, so a browsed path
// passes the same checks as a typed one.
void CCorvuSolverDataDock::browseTable(const QString& caption, QLineEdit* edit, void (CCorvuSolverDataDock::*store)())
{
    const QString path = CFileBrowser::getOpenFileName(nullptr, caption, QString(), QString());
    if (path.isEmpty())
        return;
    // setText does not emit editingFinished, so without the call that follows the path would be
    // shown but not stored.
    edit->setText(path);
    (this->*store)();
}

// --- Initial condition and physical model --------------------------------------

void CCorvuSolverDataDock::on_m_pPressureE_editingFinished()
{
    // Pressure and temperature have no unset state: an emptied field leaves the stored number in
    // place.
    writeRequiredReal("Flow.Pressure", ui->m_pPressureE, 101325);
}

void CCorvuSolverDataDock::on_m_pTemperatureE_editingFinished()
{
    writeRequiredReal("Flow.Temperature", ui->m_pTemperatureE, 288);
}

void CCorvuSolverDataDock::on_m_pEOSCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating || !boundSimulation() || index < 0)
        return;
    // The row is translated through the value list, so the stored number is the list's value and
    // not the position in the box. A row beyond the list gives -1 and is ignored.
    const int value = getCorvuEOSValueList().value(index, -1);
    if (value == -1)
        return;
    editSolver([value](CCorvuSolver& solver) { solver.setParameter("Physical.EOS", qint64(value), qint64(0)); });
}

void CCorvuSolverDataDock::on_m_pSurfaceRecessionB_clicked()
{
    // A button flips its check state before it emits clicked, so this reads the new choice.
    const bool checked = ui->m_pSurfaceRecessionB->isChecked();
    changeVisibilityOfAblation_grid_movementSystemTo(checked, ui);
    editSolver([checked](CCorvuSolver& solver) { solver.setParameter("Physical.SurfaceRecession", checked, true); });
}

// --- Numerical scheme ------------------------------------------------------------

void CCorvuSolverDataDock::on_m_pUnderRelaxationE_editingFinished()
{
    writeOptionalReal("Numerical.Relaxation", ui->m_pUnderRelaxationE);
}

// Four equation systems follow, each with the same four options. The two numbers are written when
// editing finishes, the two type names while they are typed.
void CCorvuSolverDataDock::on_m_pAblation_energy_eqRtolE_editingFinished()
{
    writeOptionalReal(systemKey("Ablation_energy_eq", "Rtol"), ui->m_pAblation_energy_eqRtolE);
}

// textEdited comes with each change the user makes but not with setText. Typing "gmres" thus calls
// the writer five times, from "g" to the full word. The key says KspTyp, without the final e of
// the widget's name.
void CCorvuSolverDataDock::on_m_pAblation_energy_eqKspTypeE_textEdited()
{
    writeText(systemKey("Ablation_energy_eq", "KspTyp"), ui->m_pAblation_energy_eqKspTypeE);
}

void CCorvuSolverDataDock::on_m_pAblation_energy_eqIterE_editingFinished()
{
    writeOptionalReal(systemKey("Ablation_energy_eq", "MaxIter"), ui->m_pAblation_energy_eqIterE);
}

void CCorvuSolverDataDock::on_m_pAblation_energy_eqPcTypeE_textEdited()
{
    writeText(systemKey("Ablation_energy_eq", "PcType"), ui->m_pAblation_energy_eqPcTypeE);
}

void CCorvuSolverDataDock::on_m_pablation_decompositionRtolE_editingFinished()
{
    writeOptionalReal(systemKey("Ablation_decomposition", "Rtol"), ui->m_pablation_decompositionRtolE);
}

void CCorvuSolverDataDock::on_m_pablation_decompositionKspTypeE_textEdited()
{
    writeText(systemKey("Ablation_decomposition", "KspTyp"), ui->m_pablation_decompositionKspTypeE);
}

// This system's widget is named differently from those of the others, but the option in the key is
// the same MaxIter.
void CCorvuSolverDataDock::on_m_pablation_decompositionMaxE_editingFinished()
{
    writeOptionalReal(systemKey("Ablation_decomposition", "MaxIter"), ui->m_pablation_decompositionMaxE);
}

void CCorvuSolverDataDock::on_m_pablation_decompositionPcTypeE_textEdited()
{
    writeText(systemKey("Ablation_decomposition", "PcType"), ui->m_pablation_decompositionPcTypeE);
}

void CCorvuSolverDataDock::on_m_pAblation_gas_typeIRtolE_editingFinished()
{
    writeOptionalReal(systemKey("Ablation_gas_typeI", "Rtol"), ui->m_pAblation_gas_typeIRtolE);
}

void CCorvuSolverDataDock::on_m_pAblation_gas_typeIKspTypeE_textEdited()
{
    writeText(systemKey("Ablation_gas_typeI", "KspTyp"), ui->m_pAblation_gas_typeIKspTypeE);
}

void CCorvuSolverDataDock::on_m_pAblation_gas_typeIMaxIterE_editingFinished()
{
    writeOptionalReal(systemKey("Ablation_gas_typeI", "MaxIter"), ui->m_pAblation_gas_typeIMaxIterE);
}

void CCorvuSolverDataDock::on_m_pAblation_gas_typeIPcTypeE_textEdited()
{
    writeText(systemKey("Ablation_gas_typeI", "PcType"), ui->m_pAblation_gas_typeIPcTypeE);
}

void CCorvuSolverDataDock::on_m_pAblation_grid_movementRtolE_editingFinished()
{
    writeOptionalReal(systemKey("Ablation_grid_movement", "Rtol"), ui->m_pAblation_grid_movementRtolE);
}

void CCorvuSolverDataDock::on_m_pAblation_grid_movementKspTypeE_textEdited()
{
    writeText(systemKey("Ablation_grid_movement", "KspTyp"), ui->m_pAblation_grid_movementKspTypeE);
}

void CCorvuSolverDataDock::on_m_pAblation_grid_movementMaxIterE_editingFinished()
{
    writeOptionalReal(systemKey("Ablation_grid_movement", "MaxIter"), ui->m_pAblation_grid_movementMaxIterE);
}

void CCorvuSolverDataDock::on_m_pAblation_grid_movementPcTypeE_textEdited()
{
    writeText(systemKey("Ablation_grid_movement", "PcType"), ui->m_pAblation_grid_movementPcTypeE);
}

// --- Heat transfer -------------------------------------------------------------

void CCorvuSolverDataDock::on_m_pKappaE_editingFinished()
{
    // Kappa, Rcp and VolSource take whole numbers only: "0.8" is refused and the stored value
    // stays, while an empty field unsets it.
    writeOptionalInteger("HeatTransfer.Kappa", ui->m_pKappaE);
}

void CCorvuSolverDataDock::on_m_pRcpE_editingFinished()
{
    writeOptionalInteger("HeatTransfer.Rcp", ui->m_pRcpE);
}

void CCorvuSolverDataDock::on_m_pVolSourceE_editingFinished()
{
    writeOptionalInteger("HeatTransfer.VolSource", ui->m_pVolSourceE);
}

// --- Ablation ------------------------------------------------------------------

void CCorvuSolverDataDock::on_m_pAblationFilesTable_itemChanged(QTableWidgetItem* item)
{
    CCorvuSimulation* simulation = boundSimulation();
    // Filling the table from code emits itemChanged as well, so the mark keeps a refresh from
    // being stored as an edit.
    if (m_bIsUpdating || !simulation || !item)
        return;
    const int row = item->row();
    // Parameters are kept under the file's id, not its row, so the row is translated first; a
    // negative id means there is no file to write to.
    const qint64 id = simulation->getSolver().getAblationFileId(row);
    if (id < 0)
        return;
    QStringList texts;
    const CTableWidget* table = ui->m_pAblationFilesTable;
    for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem* cell = table->item(row, column);
        // One changed cell stores the whole row. A cell without an item adds an empty text, so
        // that each position in the list still equals its column.
        const QString text = cell ? cell->text() : QString();
        // A single unacceptable cell stops the whole row from being stored.
        if (!isPlainText(text))
            return;
        texts.append(text);
    }
    // For a file with id 3 the key is "AblationComponent.3.ParameterList", whatever row it stands
    // in.
    const QString key = QStringLiteral("AblationComponent.%1.ParameterList").arg(id);
    editSolver([&key, &texts](CCorvuSolver& solver) { solver.setParameter(key, texts, QStringList()); });
}

void CCorvuSolverDataDock::on_m_pAddAblationFilesB_clicked()
{
    CCorvuSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    simulation->startAction();
    const qint64 row = simulation->getSolver().addAblationFile();
    simulation->endAction(false);
    // The earlier state is put back rather than false, so a call made during a refresh does not
    // end that refresh's protection. The mark is needed because rebuilding the table emits
    // itemChanged.
    const bool updating = m_bIsUpdating;
    m_bIsUpdating = true;
    refreshFileLists();
    m_bIsUpdating = updating;
    // The new row is selected only if the rebuilt table really shows it.
    if (row < ui->m_pAblationFilesTable->rowCount())
        ui->m_pAblationFilesTable->selectRow(int(row));
}

void CCorvuSolverDataDock::on_m_pRemoveAblationFilesB_clicked()
{
    CTableWidget* table = ui->m_pAblationFilesTable;
    // The button removes nothing itself. It raises the table's delete signal with the selected
    // cells and the table's number, and leaves the removal to whatever is connected to it.
    emit table->SignalDeleteItem(table->selectedItems(), CorvuSolverTableAblationFiles);
}

// The four table path slots are also handed to browseTable as member pointers, so they must keep
// taking no arguments.
void CCorvuSolverDataDock::on_m_pVirginTableE_editingFinished()
{
    if (!m_bIsUpdating)
        writeText("Ablation.VirginTable", ui->m_pVirginTableE);
}

void CCorvuSolverDataDock::on_m_pCharTableE_editingFinished()
{
    if (!m_bIsUpdating)
        writeText("Ablation.CharTable", ui->m_pCharTableE);
}

void CCorvuSolverDataDock::on_m_pGasTableE_editingFinished()
{
    if (!m_bIsUpdating)
        writeText("Ablation.GasTable", ui->m_pGasTableE);
}

void CCorvuSolverDataDock::on_m_pBTableE_editingFinished()
{
    if (!m_bIsUpdating)
        writeText("Ablation.BTable", ui->m_pBTableE);
}

void CCorvuSolverDataDock::on_m_pVirginTableB_clicked()
{
    browseTable(tr("Select Virgin Table Path"), ui->m_pVirginTableE,
                &CCorvuSolverDataDock::on_m_pVirginTableE_editingFinished);
}

void CCorvuSolverDataDock::on_m_pCharTableB_clicked()
{
    browseTable(tr("Select Char Table Path"), ui->m_pCharTableE, &CCorvuSolverDataDock::on_m_pCharTableE_editingFinished);
}

void CCorvuSolverDataDock::on_m_pGasTableB_clicked()
{
    browseTable(tr("Select Gas Table Path"), ui->m_pGasTableE, &CCorvuSolverDataDock::on_m_pGasTableE_editingFinished);
}

void CCorvuSolverDataDock::on_m_pBTableB_clicked()
{
    browseTable(tr("Select BTable Path"), ui->m_pBTableE, &CCorvuSolverDataDock::on_m_pBTableE_editingFinished);
}

// These three share the HeatTransfer prefix with Kappa and its neighbours but are read as real
// numbers, so a fraction such as 0.25 is stored.
void CCorvuSolverDataDock::on_m_pPermVE_editingFinished()
{
    writeOptionalReal("HeatTransfer.PermV", ui->m_pPermVE);
}

void CCorvuSolverDataDock::on_m_pPermCE_editingFinished()
{
    writeOptionalReal("HeatTransfer.PermC", ui->m_pPermCE);
}

void CCorvuSolverDataDock::on_m_pPorosityE_editingFinished()
{
    writeOptionalReal("HeatTransfer.Porosity", ui->m_pPorosityE);
}

// --- Steps and iterations ----------------------------------------------------------

void CCorvuSolverDataDock::on_m_pStepsE_valueChanged(int value)
{
    // The count and its default are both widened to qint64, the integer type the other
    // whole-number parameters use too.
    editSolver([value](CCorvuSolver& solver) { solver.setParameter("Steps.StepCount", qint64(value), qint64(1000)); });
}

void CCorvuSolverDataDock::on_m_pTimeStepE_editingFinished()
{
    double value = 0;
    // Does not use writeRequiredReal because negative steps are refused too: "-0.1" and an empty
    // field keep the stored step, while "0" is accepted.
    if (readFiniteNumber(ui->m_pTimeStepE->text(), &value) != FiniteTextNumber || value < 0)
        return;
    editSolver([value](CCorvuSolver& solver) { solver.setParameter("Steps.TimeStep", value, 0.1); });
}

void CCorvuSolverDataDock::on_m_pIterationE_valueChanged(int value)
{
    editSolver(
        [value](CCorvuSolver& solver) { solver.setParameter("Steps.IterationCount", qint64(value), qint64(1000)); });
}

void CCorvuSolverDataDock::on_m_pSaveEveryE_valueChanged(int value)
{
    editSolver(
        [value](CCorvuSolver& solver) { solver.setParameter("Steps.SaveCheckPointEvery", qint64(value), qint64(200)); });
}

void CCorvuSolverDataDock::on_m_pSaveDirectoryE_editingFinished()
{
    // The directory is stored as typed once it passes the plain text check; it is not tested for
    // existence here.
    writeText("Steps.SaveDirectory", ui->m_pSaveDirectoryE);
}

void CCorvuSolverDataDock::on_m_pNSResDropE_valueChanged(double value)
{
    // A spin box holds a number at all times, so there is no empty or invalid text to sort out,
    // and the not-set number serves only as the default.
    editSolver([value](CCorvuSolver& solver) { solver.setParameter("Steps.ResConverge", value, NotSet); });
}

// --- Reference values ------------------------------------------------------------

void CCorvuSolverDataDock::on_m_pRefLengthE_editingFinished()
{
    // Length, area and velocity are independent single numbers, and emptying one unsets that one
    // alone.
    writeOptionalReal("Ref.Length", ui->m_pRefLengthE);
}

void CCorvuSolverDataDock::on_m_pRefAreaE_editingFinished()
{
    writeOptionalReal("Ref.Area", ui->m_pRefAreaE);
}

void CCorvuSolverDataDock::on_m_pRefVelocityE_editingFinished()
{
    writeOptionalReal("Ref.Velocity", ui->m_pRefVelocityE);
}

// Unlike the reference length, the moment length is a vector, so it goes through the
// three-component writer, as the moment point does.
void CCorvuSolverDataDock::on_m_pRefMomentsLengthE_editingFinished()
{
    writeMoment("Ref.MomentLength", ui->m_pRefMomentsLengthE);
}

void CCorvuSolverDataDock::on_m_pRefMomentsPointE_editingFinished()
{
    writeMoment("Ref.MomentPoint", ui->m_pRefMomentsPointE);
}
