// The Steps & Iterations, Cutoff and CFL pages.

#include "modules/dravo/docks/CSolverDataDock.h"

#include "ui_CSolverDataDock.h"

#include "framework/CPreferences.h"
#include "framework/IPrompt.h"
#include "modules/dravo/dialogs/CCFLDialog.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/solver/CSolverExporter.h"
#include "ui/dialogs/CFileBrowser.h"
#include "ui/widgets/FiniteNumber.h"

#include <algorithm>

namespace
{
// Stands for a cutoff bound that was left empty. It is compared with == and !=, which is exact
// here because a double holds 999999 without rounding.
constexpr double NotSet = 999999;
// The longest CFL schedule the dock builds.
constexpr int MaximumCFLSegments = 25;
// Positions of the "Used CFL" choices.
constexpr int UsedCFLCustom = 2;

// Schedule 0 and 1 have their own keys and any other number falls to the last one. cflTable() and
// refreshCFLList() split the numbers the same way, so the three must change together, or a
// schedule would show one table and write another's key.
const char* initialCFLKey(qint64 schedule)
{
    switch (schedule)
    {
    case 0:
        return "CFL.InitialMFCFL";
    case 1:
        return "CFL.InitialTurbCFL";
    default:
        return "CFL.InitialNeqCFL";
    }
}
} // namespace

// --- Steps & Iterations ----------------------------------------------------------------

void CSolverDataDock::on_m_pStepsE_valueChanged(int value)
{
    // The last argument equals the fallback refreshStepsPages() reads for this key, 500. If the
    // two differed, a solver without the parameter could show one number and be treated as having
    // another. The same pairing holds for the other writers on this page.
    writeIterations("Steps.Steps", value, 500);
}

void CSolverDataDock::on_m_pTimeStepE_editingFinished()
{
    // The raw text goes to the helper, not a converted number, so the decision about unusable
    // input is made there and not in this slot.
    writeRequiredNonNegative("Steps.TimeStep", ui->m_pTimeStepE->text(), 0.001);
}

void CSolverDataDock::on_m_pIterationsE_valueChanged(int value)
{
    writeIterations("Steps.Iterations", value, 500);
}

void CSolverDataDock::on_m_pSaveEveryE_valueChanged(int value)
{
    writeIterations("Steps.SaveEvery", value, 100);
}

void CSolverDataDock::on_m_pOverwriteSaveCB_clicked(bool checked)
{
    // No updating check is needed: Qt emits clicked for a user's click, not for the setChecked()
    // call in refreshStepsPages().
    editSolver([checked](CSolver& solver) { solver.setParameter("Steps.SaveOverwrite", checked, true); });
}

void CSolverDataDock::on_m_pBackupAmountE_valueChanged(int value)
{
    writeIterations("Steps.BackupAmount", value, 1);
}

void CSolverDataDock::on_m_pNSResDropT_clicked(bool checked)
{
    // Without a simulation the method leaves before setEnabled(), so the value field cannot open
    // for a setting that has nowhere to go.
    if (!boundSimulation())
        return;
    editSolver([checked](CSolver& solver) { solver.setParameter("Steps.UseNSResDrop", checked, false); });
    ui->m_pNSResDropE->setEnabled(checked);
}

void CSolverDataDock::on_m_pNSResDropE_valueChanged(double value)
{
    // valueChanged also fires when code calls setValue(). While the flag is set, such a fill is
    // not written back as a user's edit.
    if (m_bIsUpdating)
        return;
    editSolver([value](CSolver& solver) { solver.setParameter("Steps.NSResDrop", value, 6.0); });
}

// Shared path of the four folder fields: check the text, set or clear the field's mark, then hand
// the text to the setter the caller supplies. A rejected text stays visible and marked in the
// field while the solver keeps its former folder.
void CSolverDataDock::writeFolder(QLineEdit* edit, const std::function<void(CSolver&, const QString&)>& set)
{
    if (m_bIsUpdating)
        return;
    // A folder reaches a line of the input file: no line break or other control character.
    const QString text = edit->text();
    if (CSolverExporter::hasControlCharacter(text))
    {
        markField(edit, "A folder cannot hold a line break or another control character");
        return;
    }
    // Clears the mark an earlier rejected text may have left, before the accepted one is stored.
    unmarkField(edit);
    // The setter is captured by reference and lives only as long as this call, so the lambda must
    // have run by the time editSolver() returns. The text is captured by value.
    editSolver([&set, text](CSolver& solver) { set(solver, text); });
}

void CSolverDataDock::on_m_pWallDistanceSaveE_editingFinished()
{
    writeFolder(ui->m_pWallDistanceSaveE, [](CSolver& s, const QString& t) { s.setChimeraWallDistanceSave(t); });
}

void CSolverDataDock::on_m_pWallDistanceLoadE_editingFinished()
{
    writeFolder(ui->m_pWallDistanceLoadE, [](CSolver& s, const QString& t) { s.setChimeraWallDistanceLoad(t); });
}

void CSolverDataDock::on_m_pChimeraSaveE_editingFinished()
{
    writeFolder(ui->m_pChimeraSaveE, [](CSolver& s, const QString& t) { s.setChimeraSave(t); });
}

void CSolverDataDock::on_m_pChimeraLoadE_editingFinished()
{
    writeFolder(ui->m_pChimeraLoadE, [](CSolver& s, const QString& t) { s.setChimeraLoad(t); });
}

// Returns true only when the field received a new folder. setText() does not emit editingFinished,
// so each caller has to run the field's own slot afterwards, or the folder would be shown but not
// stored.
bool CSolverDataDock::chooseFolder(QLineEdit* edit)
{
    const QString folder = CFileBrowser::getExistingDirectory(nullptr, QString(), QString());
    if (folder.isEmpty())
        return false;
    edit->setText(folder);
    return true;
}

void CSolverDataDock::on_m_pWallDistanceSaveB_clicked()
{
    // Going through the editing slot gives a browsed folder the same control character check as a
    // typed one.
    if (chooseFolder(ui->m_pWallDistanceSaveE))
        on_m_pWallDistanceSaveE_editingFinished();
}

void CSolverDataDock::on_m_pWallDistanceLoadB_clicked()
{
    if (chooseFolder(ui->m_pWallDistanceLoadE))
        on_m_pWallDistanceLoadE_editingFinished();
}

void CSolverDataDock::on_m_pChimeraSaveB_clicked()
{
    if (chooseFolder(ui->m_pChimeraSaveE))
        on_m_pChimeraSaveE_editingFinished();
}

void CSolverDataDock::on_m_pChimeraLoadB_clicked()
{
    if (chooseFolder(ui->m_pChimeraLoadE))
        on_m_pChimeraLoadE_editingFinished();
}

// --- Cutoff --------------------------------------------------------------------------------

void CSolverDataDock::changeCutoff(DRAVO_CutoffParameter_e quantity, const QString& minText, const QString& maxText)
{
    if (m_bIsUpdating)
        return;
    // Both bounds start as not set, index 0 for the minimum and 1 for the maximum. They are read
    // together because the solver stores them as one pair.
    double bounds[2] = {NotSet, NotSet};
    const QString texts[2] = {minText, maxText};
    // One unreadable text drops the whole edit, so a good minimum is not stored beside a bad
    // maximum. A blank text becomes NotSet whatever the reader left in the bound: "100" and ""
    // give the pair (100, 999999).
    for (int i = 0; i < 2; ++i)
        if (readFiniteNumber(texts[i], &bounds[i]) == FiniteTextInvalid)
            return;
        else if (texts[i].trimmed().isEmpty())
            bounds[i] = NotSet;
    // The order is checked only when both bounds are set. Otherwise a minimum of 1000000 with an
    // empty maximum would be compared with 999999 and refused. With both given, 300 and 200 are
    // refused, while 200 and 200 pass because equal bounds are allowed.
    if (bounds[0] != NotSet && bounds[1] != NotSet && bounds[0] > bounds[1])
        return;
    // x carries the minimum and y the maximum, the order in which refreshStepsPages() puts them
    // back in the fields.
    const QPointF pair(bounds[0], bounds[1]);
    editSolver([quantity, pair](CSolver& solver) { solver.setCutoff(quantity, pair); });
}

void CSolverDataDock::on_m_pPressureCutoffMin_editingFinished()
{
    changeCutoff(CutoffPressure, ui->m_pPressureCutoffMin->text(), ui->m_pPressureCutoffMax->text());
}

void CSolverDataDock::on_m_pPressureCutoffMax_editingFinished()
{
    // Either field of a pair leads to the same write, since changeCutoff() needs both texts to
    // compare them. The other quantities' maximum slots forward in the same way.
    on_m_pPressureCutoffMin_editingFinished();
}

void CSolverDataDock::on_m_pTemperatureCutoffMin_editingFinished()
{
    changeCutoff(CutoffTemperature, ui->m_pTemperatureCutoffMin->text(), ui->m_pTemperatureCutoffMax->text());
}

void CSolverDataDock::on_m_pTemperatureCutoffMax_editingFinished()
{
    on_m_pTemperatureCutoffMin_editingFinished();
}

void CSolverDataDock::on_m_pDensityCutoffMin_editingFinished()
{
    changeCutoff(CutoffDensity, ui->m_pDensityCutoffMin->text(), ui->m_pDensityCutoffMax->text());
}

void CSolverDataDock::on_m_pDensityCutoffMax_editingFinished()
{
    on_m_pDensityCutoffMin_editingFinished();
}

void CSolverDataDock::on_m_pGasFractionCutoffMin_editingFinished()
{
    changeCutoff(CutoffGasFraction, ui->m_pGasFractionCutoffMin->text(), ui->m_pGasFractionCutoffMax->text());
}

void CSolverDataDock::on_m_pGasFractionCutoffMax_editingFinished()
{
    on_m_pGasFractionCutoffMin_editingFinished();
}

void CSolverDataDock::on_m_pVaporFractionCutoffMin_editingFinished()
{
    changeCutoff(CutoffVaporFraction, ui->m_pVaporFractionCutoffMin->text(), ui->m_pVaporFractionCutoffMax->text());
}

void CSolverDataDock::on_m_pVaporFractionCutoffMax_editingFinished()
{
    on_m_pVaporFractionCutoffMin_editingFinished();
}

void CSolverDataDock::on_m_pMassFractionCutoffMin_editingFinished()
{
    changeCutoff(CutoffMassFraction, ui->m_pMassFractionCutoffMin->text(), ui->m_pMassFractionCutoffMax->text());
}

void CSolverDataDock::on_m_pMassFractionCutoffMax_editingFinished()
{
    on_m_pMassFractionCutoffMin_editingFinished();
}

// --- CFL -------------------------------------------------------------------------------------

void CSolverDataDock::writeInitialCFL(qint64 schedule, const QString& text)
{
    // The fallback of 1.0 is the one addCFLSegment() uses when it reads the same key.
    writeRequiredNonNegative(initialCFLKey(schedule), text, 1.0);
}

void CSolverDataDock::on_m_pInitialMFCFLE_editingFinished()
{
    writeInitialCFL(0, ui->m_pInitialMFCFLE->text());
}

void CSolverDataDock::on_m_pInitialTurbCFLE_editingFinished()
{
    writeInitialCFL(1, ui->m_pInitialTurbCFLE->text());
}

void CSolverDataDock::on_m_pInitialNEQCFLE_editingFinished()
{
    writeInitialCFL(2, ui->m_pInitialNEQCFLE->text());
}

// Opens a schedule's initial value, table and add button only for the custom choice, position 2.
// Just the widgets change, so segments entered earlier stay in the solver when another choice is
// made. Schedule 0 has no such choice and must not be passed: it would switch the widgets of
// schedule 2.
void CSolverDataDock::applyUsedCFL(qint64 schedule, int position)
{
    const bool custom = position == UsedCFLCustom;
    if (schedule == 1)
        enableAll({ui->m_pInitialTurbCFLT, ui->m_pInitialTurbCFLE, ui->m_pTurbCFLTable, ui->m_pAddTurbCFLB}, custom);
    else
        enableAll({ui->m_pInitialNEQCFLT, ui->m_pInitialNEQCFLE, ui->m_pNEQCFLTable, ui->m_pAddNEQCFLB}, custom);
}

void CSolverDataDock::on_m_pTurbCFLCB_currentIndexChanged(int index)
{
    // Qt reports index -1 when a combo box has no current item, for example after it is cleared.
    // That is no choice and must not be stored.
    if (!boundSimulation() || index < 0)
        return;
    // The position itself is the stored value, so reordering the items in the form would change
    // the meaning of saved settings.
    editSolver([index](CSolver& solver) { solver.setParameter("CFL.TurbCFL", qint64(index), qint64(1)); });
    applyUsedCFL(1, index);
}

void CSolverDataDock::on_m_pUsedNEQCFLCB_currentIndexChanged(int index)
{
    if (!boundSimulation() || index < 0)
        return;
    editSolver([index](CSolver& solver) { solver.setParameter("CFL.NeqCFL", qint64(index), qint64(1)); });
    applyUsedCFL(2, index);
}

CTableWidget* CSolverDataDock::cflTable(qint64 schedule) const
{
    switch (schedule)
    {
    case 0:
        return ui->m_pMFCFLTable;
    case 1:
        return ui->m_pTurbCFLTable;
    default:
        return ui->m_pNEQCFLTable;
    }
}

// Fills the three cells of one row: growth, iterations and CFL. The row must already exist,
// because QTableWidget places no item outside its row count.
void CSolverDataDock::setCFLRow(QTableWidget* table, int row, const SCFL& segment)
{
    // A growth law outside the names shows its number.
    const QStringList& growths = getGrowthNameList();
    // The range is tested on both sides before at(), which requires a valid index.
    const QString growth = segment.growth >= 0 && segment.growth < growths.size() ? growths.at(segment.growth)
                                                                                 : QString::number(segment.growth);
    // Six significant digits are for display only: 1234567 shows as 1.23457e+06. editCFLSegment()
    // reads the number from the solver, so the rounding does not get into the data.
    const QString texts[3] = {growth, QString::number(segment.iterations), QString::number(segment.cfl, 'g', 6)};
    for (int column = 0; column < 3; ++column)
    {
        auto* item = new QTableWidgetItem(texts[column]);
        Preferences()->updateFont(item, false);
        // The table takes ownership of the item and deletes the one it replaces, so repeated
        // refreshes do not pile up items.
        table->setItem(row, column, item);
    }
}

// Rebuilds a table from the solver's list. The add and edit methods call it after their write, so
// the table shows what was stored and not what the dialog returned.
void CSolverDataDock::refreshCFLList(qint64 schedule)
{
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    // Folds every number other than 0 and 1 into 2, so the list that is read belongs to the table
    // that is filled.
    const qint64 number = schedule == 0 || schedule == 1 ? schedule : 2;
    CTableWidget* table = cflTable(number);
    const QVector<SCFL> segments = simulation->getSolver().getCFLList(number);
    // Sets the row count before the cells are filled. It also drops the surplus rows when the list
    // has become shorter.
    table->setRowCount(segments.size());
    for (int row = 0; row < segments.size(); ++row)
        setCFLRow(table, row, segments.at(row));
}

void CSolverDataDock::addCFLSegment(qint64 schedule)
{
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    // A local copy is changed and later written back whole, so cancelling the dialog leaves the
    // solver untouched.
    QVector<SCFL> segments = simulation->getSolver().getCFLList(schedule);
    // A schedule at the limit, or one loaded longer, takes no further segment.
    if (segments.size() >= MaximumCFLSegments)
    {
        Prompt().message(nullptr, PromptWarning, "Maximum CFL", "You have reached the maximum CFL segments' limit",
                         PromptButton::Ok, PromptButton::Ok, QString());
        return;
    }
    CCFLDialog dialog(nullptr);
    dialog.setFinalCFL(segments.isEmpty()
                           ? simulation->getSolver().getParameterDouble(initialCFLKey(schedule), 1.0)
                           : segments.first().cfl);
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    segments.append(SCFL{qint32(dialog.getGrowth()), dialog.getIterations(), dialog.getFinalCFL()});
    // The lambda owns copies of the schedule number and the list, and the list is replaced in a
    // single edit.
    editSolver([schedule, segments](CSolver& solver) { solver.setCFLList(schedule, segments); });
    refreshCFLList(schedule);
}

// Changes one segment in place through the same dialog as adding. The row comes from the table, so
// it must match the position in the solver's list, which holds because refreshCFLList() fills the
// rows in list order.
void CSolverDataDock::editCFLSegment(qint64 schedule, int row)
{
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    QVector<SCFL> segments = simulation->getSolver().getCFLList(schedule);
    // Covers an invalid index, whose row is -1, and a row beyond the current list.
    if (row < 0 || row >= segments.size())
        return;
    CCFLDialog dialog(nullptr);
    dialog.setGrowth(Growth_e(segments.at(row).growth));
    dialog.setIterations(segments.at(row).iterations);
    dialog.setFinalCFL(segments.at(row).cfl);
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    segments[row] = SCFL{qint32(dialog.getGrowth()), dialog.getIterations(), dialog.getFinalCFL()};
    editSolver([schedule, segments](CSolver& solver) { solver.setCFLList(schedule, segments); });
    refreshCFLList(schedule);
}

void CSolverDataDock::on_m_pAddMFCFLB_clicked()
{
    addCFLSegment(0);
}

void CSolverDataDock::on_m_pAddTurbCFLB_clicked()
{
    addCFLSegment(1);
}

void CSolverDataDock::on_m_pAddNEQCFLB_clicked()
{
    addCFLSegment(2);
}

void CSolverDataDock::on_m_pMFCFLTable_activated(const QModelIndex& index)
{
    // Qt emits activated for the platform's own gesture, such as a double click or the Enter key,
    // so editing works from the keyboard too.
    editCFLSegment(0, index.row());
}

void CSolverDataDock::on_m_pTurbCFLTable_activated(const QModelIndex& index)
{
    editCFLSegment(1, index.row());
}

void CSolverDataDock::on_m_pNEQCFLTable_activated(const QModelIndex& index)
{
    editCFLSegment(2, index.row());
}

// Works on the solver it is given and does not refresh the table, so the caller supplies the edit
// and the redraw. The rows must be in ascending order without repeats: a row listed twice would
// remove its neighbour as well.
void CSolverDataDock::deleteCFLSegments(CSolver& solver, qint64 schedule, const QVector<int>& rows)
{
    QVector<SCFL> segments = solver.getCFLList(schedule);
    // Removes from the back so that the positions still to come stay valid. For rows 1 and 3 of
    // five segments, 3 goes first and then 1. From the front, removing 1 would shift the list and
    // 3 would hit the segment that was at 4.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row)
        if (*row >= 0 && *row < segments.size())
            segments.remove(*row);
    solver.setCFLList(schedule, segments);
}

// --- Refresh ------------------------------------------------------------------------------------

void CSolverDataDock::refreshStepsPages(const CDravoSimulation& simulation)
{
    const CSolver& solver = simulation.getSolver();
    // The spin boxes hold an int while the solver's integers are wider, so each value is clamped
    // before it is shown.
    ui->m_pStepsE->setValue(clampToInt(solver.getParameterInt("Steps.Steps", 500)));
    ui->m_pIterationsE->setValue(clampToInt(solver.getParameterInt("Steps.Iterations", 500)));
    ui->m_pTimeStepE->setText(QString::number(solver.getParameterDouble("Steps.TimeStep", 0.001), 'g', 6));
    // The same rule as choosing the time marching: steps and time step for every unsteady run.
    applyTimeMarchingRule(solver.getNumericalTimeMarching());
    ui->m_pSaveEveryE->setValue(clampToInt(solver.getParameterInt("Steps.SaveEvery", 100)));
    ui->m_pOverwriteSaveCB->setChecked(solver.getParameterBool("Steps.SaveOverwrite", true));
    ui->m_pBackupAmountE->setValue(clampToInt(solver.getParameterInt("Steps.BackupAmount", 1)));
    ui->m_pWallDistanceSaveE->setText(solver.getChimeraWallDistanceSave());
    ui->m_pWallDistanceLoadE->setText(solver.getChimeraWallDistanceLoad());
    ui->m_pChimeraSaveE->setText(solver.getChimeraSave());
    ui->m_pChimeraLoadE->setText(solver.getChimeraLoad());
    // The fields now show the solver's folders, so a mark left by a rejected text no longer
    // applies.
    for (QLineEdit* edit : {ui->m_pWallDistanceSaveE, ui->m_pWallDistanceLoadE, ui->m_pChimeraSaveE, ui->m_pChimeraLoadE})
        unmarkField(edit);
    const bool drop = solver.getParameterBool("Steps.UseNSResDrop", false);
    ui->m_pNSResDropT->setChecked(drop);
    // Repeats the enabling done by the check box's slot, which setChecked() does not trigger.
    ui->m_pNSResDropE->setEnabled(drop);
    ui->m_pNSResDropE->setValue(solver.getParameterDouble("Steps.NSResDrop", 6.0));

    ui->m_pInitialMFCFLE->setText(QString::number(solver.getParameterDouble("CFL.InitialMFCFL", 1.0), 'g', 6));
    refreshCFLList(0);
    // Column widths are measured from the cells, so this must follow the filling.
    ui->m_pMFCFLTable->resizeColumnsToContents();
    const qint64 turb = solver.getParameterInt("CFL.TurbCFL", 1);
    ui->m_pTurbCFLCB->setCurrentIndex(itemIndex(ui->m_pTurbCFLCB, turb));
    // Called directly because Qt emits currentIndexChanged only when the index really changes. Two
    // simulations with the same choice would otherwise leave the widgets as they were.
    applyUsedCFL(1, int(turb));
    ui->m_pInitialTurbCFLE->setText(QString::number(solver.getInitialTurbCFL(), 'g', 6));
    refreshCFLList(1);
    ui->m_pTurbCFLTable->resizeColumnsToContents();
    const qint64 neq = solver.getParameterInt("CFL.NeqCFL", 1);
    ui->m_pUsedNEQCFLCB->setCurrentIndex(itemIndex(ui->m_pUsedNEQCFLCB, neq));
    applyUsedCFL(2, int(neq));
    ui->m_pInitialNEQCFLE->setText(QString::number(solver.getInitialNeqCFL(), 'g', 6));
    refreshCFLList(2);
    ui->m_pNEQCFLTable->resizeColumnsToContents();

    // Pairs each quantity with its minimum and maximum field, in that order. A new cutoff needs a
    // row here besides its two slots, or its fields would keep the texts of the previously shown
    // simulation.
    const struct
    {
        DRAVO_CutoffParameter_e quantity;
        QLineEdit* edits[2];
    } cutoffs[] = {
        {CutoffPressure, {ui->m_pPressureCutoffMin, ui->m_pPressureCutoffMax}},
        {CutoffTemperature, {ui->m_pTemperatureCutoffMin, ui->m_pTemperatureCutoffMax}},
        {CutoffDensity, {ui->m_pDensityCutoffMin, ui->m_pDensityCutoffMax}},
        {CutoffMassFraction, {ui->m_pMassFractionCutoffMin, ui->m_pMassFractionCutoffMax}},
        {CutoffGasFraction, {ui->m_pGasFractionCutoffMin, ui->m_pGasFractionCutoffMax}},
        {CutoffVaporFraction, {ui->m_pVaporFractionCutoffMin, ui->m_pVaporFractionCutoffMax}},
    };
    for (const auto& row : cutoffs)
    {
        const QPointF pair = solver.getCutoff(row.quantity);
        row.edits[0]->setText(numberText(pair.x()));
        row.edits[1]->setText(numberText(pair.y()));
    }
}
