// The Reference Values and Chimera pages.

#include "modules/dravo/docks/CSolverDataDock.h"

#include "ui_CSolverDataDock.h"

#include "modules/dravo/model/CDravoSimulation.h"
#include "ui/widgets/CTextValidator.h"
#include "ui/widgets/FiniteNumber.h"

#include <QScopedValueRollback>

namespace
{
// Carries values between the solver and the widgets of two dock pages, one with reference
// quantities and one with Chimera options. An edited widget reaches a small slot, which parses or
// checks the input and hands editSolver a lambda that changes the solver. In the other direction
// refreshReferencePages reads the solver and fills the widgets, and applyChimeraVisibility shows
// or hides rows from the stored values. The shared flag m_bIsUpdating keeps guarded slots from
// writing back while widgets are being filled. Each parameter key has to be spelled the same, and
// paired with the same default, where it is written and where it is read; 999999 stands for a
// number that is not set.
constexpr double NotSet = 999999;
// Positions of the Chimera choices the visibility rules test.
constexpr int CuttingFrontTree = 2;
constexpr int PriorityCustom = 5;

// A vector as its field shows it: "x, y, z"; empty when not set.
QString vectorText(const DVector3D& value)
{
    // Only x is tested, so x alone decides whether the whole vector counts as unset. extractPoint
    // fills all three components with NotSet for a blank field, which fits this test.
    if (value.x == NotSet)
        return QString();
    // Six significant digits are shown, so 1, 2.5, 0 gives "1, 2.5, 0" and 1234567 appears as
    // 1.23457e+06. The commas keep the text within the format extractPoint accepts.
    return QString("%1, %2, %3")
        .arg(QString::number(value.x, 'g', 6), QString::number(value.y, 'g', 6), QString::number(value.z, 'g', 6));
}
} // namespace

// --- Reference Values ---------------------------------------------------------------

DVector3D CSolverDataDock::extractPoint(const QString& text, bool* ok) const
{
    // The field's own rule: exactly three numbers, all split by blanks or all by commas.
    DVector3D value(NotSet, NotSet, NotSet);
    *ok = text.isEmpty() || CTextValidator::readDVector(text, &value);
    // Blank text skips the parser and returns NotSet three times with ok true, which is how
    // clearing a field clears the vector. When ok is false the value must not be used.
    return value;
}

// Shared path of the three vector fields; the setter passed in decides which solver vector is
// changed.
void CSolverDataDock::writeVector(QLineEdit* edit, const std::function<void(CSolver&, const DVector3D&)>& set)
{
    if (m_bIsUpdating)
        return;
    bool ok = false;
    const DVector3D value = extractPoint(edit->text(), &ok);
    // Text that does not parse leaves the solver as it was, while blank text passes this test and
    // stores the unset vector.
    if (!ok)
        return;
    // The setter is captured by reference and the vector by copy, so the lambda has to run before
    // this call returns and must not be kept for later.
    editSolver([&set, value](CSolver& solver) { set(solver, value); });
}

// The slot names follow Qt's on_object_signal pattern, which connectSlotsByName matches at run
// time. Renaming a widget or a slot alone breaks such a match without a compile error.
void CSolverDataDock::on_m_pRefPointE_editingFinished()
{
    writeVector(ui->m_pRefPointE, [](CSolver& solver, const DVector3D& v) { solver.setReferenceRefPoint(v); });
}

void CSolverDataDock::on_m_pMomentsLengthE_editingFinished()
{
    writeVector(ui->m_pMomentsLengthE, [](CSolver& solver, const DVector3D& v) { solver.setReferenceMomentsLength(v); });
}

void CSolverDataDock::on_m_pDynamicPressureVelocityE_editingFinished()
{
    writeVector(ui->m_pDynamicPressureVelocityE,
                [](CSolver& solver, const DVector3D& v) { solver.setReferenceDynamicPressureVelocity(v); });
}

// Shared path of the single-number reference fields. Negative numbers are accepted here, unlike in
// writeTolerance.
void CSolverDataDock::writeReference(const QString& key, const QString& text)
{
    double value = 0;
    const FiniteText_e kind = readFiniteNumber(text, &value);
    if (m_bIsUpdating || kind == FiniteTextInvalid)
        return;
    // A blank field is a valid entry meaning not set: "" stores 999999, "2.5" stores 2.5, and
    // "abc" has already returned above.
    if (kind == FiniteTextEmpty)
        value = NotSet;
    editSolver([key, value](CSolver& solver) { solver.setParameter(key, value, NotSet); });
}

void CSolverDataDock::on_m_pReynoldsLengthE_editingFinished()
{
    writeReference("Reference.ReynoldsLength", ui->m_pReynoldsLengthE->text());
}

void CSolverDataDock::on_m_pTurbVelocityE_editingFinished()
{
    writeReference("Reference.TurbVelocity", ui->m_pTurbVelocityE->text());
}

void CSolverDataDock::on_m_pForceSummationPressureE_editingFinished()
{
    writeReference("Reference.ForceSummationPressure", ui->m_pForceSummationPressureE->text());
}

void CSolverDataDock::on_m_pReferenceAreaE_editingFinished()
{
    writeReference("Reference.RefArea", ui->m_pReferenceAreaE->text());
}

// Starts a pick by naming this dock as the receiver; the picked point comes in through
// handleMouseClick.
void CSolverDataDock::on_m_pRefPointB_clicked()
{
    emit SignalMouseClickReceiver(this);
}

void CSolverDataDock::handleMouseClick(DVector3D point, IVector3D ijk)
{
    Q_UNUSED(ijk)
    if (!boundSimulation())
        return;
    {
        // The flag is raised only while the text is replaced. The block ends before editSolver is
        // called, so the edit below runs with the flag back at its earlier value.
        const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
        // Blanks separate the numbers here, the other form extractPoint accepts. The text is
        // rounded to six digits, but the solver receives the unrounded point.
        ui->m_pRefPointE->setText(QString("%1 %2 %3")
                                      .arg(QString::number(point.x, 'g', 6), QString::number(point.y, 'g', 6),
                                           QString::number(point.z, 'g', 6)));
    }
    // A picked point is one undoable step, as a typed one.
    editSolver([point](CSolver& solver) { solver.setReferenceRefPoint(point); });
    // A null receiver ends the pick after one point, so picking another starts again from the
    // button.
    emit SignalMouseClickReceiver(nullptr);
}

// --- Chimera ------------------------------------------------------------------------------

void CSolverDataDock::writeChimeraSwitch(const QString& key, bool checked, bool guarded)
{
    // Only callers passing guarded as true drop the change during an update. Qt does not emit
    // clicked from setChecked, so filling a check box does not reach the unguarded callers.
    if (guarded && m_bIsUpdating)
        return;
    editSolver([key, checked](CSolver& solver) { solver.setParameter(key, checked, false); });
}

// Stores the position in the combo box, not its text, so reordering a box's entries changes the
// meaning of stored values.
void CSolverDataDock::writeChimeraChoice(const QString& key, int index, qint64 def)
{
    // Filling a combo box emits currentIndexChanged, hence the flag test. Qt reports -1 when
    // nothing is selected, and that is not stored.
    if (m_bIsUpdating || index < 0)
        return;
    // The cast gives the value the same 64-bit type as the default passed beside it.
    editSolver([key, index, def](CSolver& solver) { solver.setParameter(key, qint64(index), def); });
}

void CSolverDataDock::on_m_pAllowInnerInterpolationCB_clicked(bool checked)
{
    writeChimeraSwitch("Chimera.AllowInnerInterp", checked, false);
}

void CSolverDataDock::on_m_pAllowFSInterpolationCB_clicked(bool checked)
{
    writeChimeraSwitch("Chimera.AllowFSInterp", checked, false);
}

void CSolverDataDock::on_m_pAllowUnhandledInterpCB_clicked(bool checked)
{
    writeChimeraSwitch("Chimera.AllowUnhandledInterpolation", checked, true);
}

void CSolverDataDock::on_m_pDisableInterpCB_clicked(bool checked)
{
    writeChimeraSwitch("Chimera.DisableInterpolation", checked, true);
}

void CSolverDataDock::on_m_pInterpolationCB_currentIndexChanged(int index)
{
    writeChimeraChoice("Chimera.Interpolation", index, 0);
}

void CSolverDataDock::on_m_pTrilinearCB_currentIndexChanged(int index)
{
    writeChimeraChoice("Chimera.Trilinear", index, 0);
}

void CSolverDataDock::on_m_pMinInterpPointsE_valueChanged(int value)
{
    editSolver([value](CSolver& solver) { solver.setParameter("Chimera.MinInterpPoints", qint64(value), qint64(0)); });
}

void CSolverDataDock::on_m_pLayersE_valueChanged(int value)
{
    // A layer count of 1 disables the single-layer check box, while 0 or 2 enables it. Its stored
    // setting is not touched, and refreshReferencePages applies the same test.
    ui->m_pAllowSingleLayerCB->setEnabled(value != 1);
    editSolver([value](CSolver& solver) { solver.setParameter("Chimera.Layers", qint64(value), qint64(0)); });
}

void CSolverDataDock::on_m_pAllowSingleLayerCB_clicked(bool checked)
{
    writeChimeraSwitch("Chimera.AllowSingleLayer", checked, false);
}

void CSolverDataDock::on_m_pSurfaceCutCB_currentIndexChanged(int index)
{
    // The default is 1 here, not 0 as for the interpolation choices, and refreshReferencePages
    // reads the key with the same 1.
    writeChimeraChoice("Chimera.SurfaceCut", index, 1);
}

void CSolverDataDock::on_m_pAutoOverlapCB_clicked(bool checked)
{
    if (m_bIsUpdating || !boundSimulation())
        return;
    writeChimeraSwitch("Chimera.AutoOverlap", checked, true);
    // Must follow the write, because the visibility rules read the solver and not the check box.
    applyChimeraVisibility();
}

void CSolverDataDock::on_m_pCuttingAlgorithmCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating || !boundSimulation())
        return;
    writeChimeraChoice("Chimera.CuttingAlgorithm", index, 2);
    applyChimeraVisibility();
}

// Uses editingFinished, so a typed size is stored once when entry ends instead of at each change
// of value.
void CSolverDataDock::on_m_pLeafSizeE_editingFinished()
{
    if (m_bIsUpdating)
        return;
    const qint64 value = ui->m_pLeafSizeE->value();
    editSolver([value](CSolver& solver) { solver.setParameter("Chimera.LeafSize", value, qint64(3)); });
}

void CSolverDataDock::on_m_pAutoEnclaveCB_currentIndexChanged(int index)
{
    writeChimeraChoice("Chimera.AutoEnclave", index, 0);
}

void CSolverDataDock::on_m_pMinimizationPriorityCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating || !boundSimulation())
        return;
    writeChimeraChoice("Chimera.MinimizationPriority", index, 2);
    // Shows the suitability table when position 5 is chosen and hides it for the other positions.
    applyChimeraVisibility();
}

void CSolverDataDock::on_m_pSuitabilityFunctionTable_itemChanged(QTableWidgetItem* item)
{
    // Setting an item's text from code also emits itemChanged, so the flag stops a refresh from
    // writing the weights back. Only column 1 holds editable weights, and an item outside a table
    // has no usable row.
    if (m_bIsUpdating || !item || !item->tableWidget() || item->column() != 1)
        return;
    double value = 0;
    // A weight must be a number of zero or more: "0" is stored, while "-1" and a blank cell are
    // ignored. Blank does not mean unset here, unlike in the tolerance fields.
    if (readFiniteNumber(item->text(), &value) != FiniteTextNumber || value < 0)
        return;
    // The row number is the criterion index, and refreshReferencePages uses the same mapping, so
    // the rows must keep their order.
    const qint64 criterion = item->row();
    editSolver([criterion, value](CSolver& solver) { solver.setChimeraSuitabilityValue(criterion, value); });
}

void CSolverDataDock::on_m_pAutoLogiCB_clicked(bool checked)
{
    if (m_bIsUpdating || !boundSimulation())
        return;
    writeChimeraSwitch("Chimera.AutoLogi", checked, true);
    applyChimeraVisibility();
}

void CSolverDataDock::on_m_pAutoForceCB_clicked(bool checked)
{
    if (m_bIsUpdating || !boundSimulation())
        return;
    writeChimeraSwitch("Chimera.AutoForce", checked, true);
    applyChimeraVisibility();
}

void CSolverDataDock::writeTolerance(const QString& key, const QString& text)
{
    double value = 0;
    const FiniteText_e kind = readFiniteNumber(text, &value);
    // Negative tolerances are dropped along with unreadable text: "-0.5" changes nothing, "0" is
    // stored, and a blank goes on to be stored as NotSet.
    if (m_bIsUpdating || kind == FiniteTextInvalid || (kind == FiniteTextNumber && value < 0))
        return;
    if (kind == FiniteTextEmpty)
        value = NotSet;
    editSolver([key, value](CSolver& solver) { solver.setParameter(key, value, NotSet); });
}

void CSolverDataDock::on_m_pSurfaceAngleTolE_editingFinished()
{
    writeTolerance("Chimera.SurfaceAngleTolerance", ui->m_pSurfaceAngleTolE->text());
}

void CSolverDataDock::on_m_pSurfaceDistanceTolE_editingFinished()
{
    writeTolerance("Chimera.SurfaceDistanceTolerance", ui->m_pSurfaceDistanceTolE->text());
}

void CSolverDataDock::on_m_pSurfacePriorityCB_currentIndexChanged(int index)
{
    writeChimeraChoice("Chimera.SurfacePriority", index, 0);
}

// Works from stored solver values alone, so it can be called at any time and does nothing without
// a bound simulation. Slots that change one of its inputs call it after their write.
void CSolverDataDock::applyChimeraVisibility()
{
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const CSolver& solver = simulation->getSolver();
    const bool advanced = simulation->getAdvanceButton(0);
    const bool overlap = solver.getParameterBool("Chimera.AutoOverlap", false);
    const bool force = solver.getParameterBool("Chimera.AutoForce", false);
    const bool logi = solver.getParameterBool("Chimera.AutoLogi", false);
    showAll({ui->m_pAllowUnhandledInterpCB, ui->m_pDisableInterpCB}, advanced);
    // With overlap on and advanced off, the enclave and priority rows are visible, but the cutting
    // algorithm and leaf size rows stay hidden.
    showAll({ui->m_pCuttingAlgorithmT, ui->m_pCuttingAlgorithmCB}, advanced && overlap);
    showAll({ui->m_pLeafSizeT, ui->m_pLeafSizeE},
               advanced && overlap && solver.getParameterInt("Chimera.CuttingAlgorithm", 2) == CuttingFrontTree);
    showAll({ui->m_pAutoEnclaveT, ui->m_pAutoEnclaveCB, ui->m_pMinimizationPriorityT, ui->m_pMinimizationPriorityCB},
               overlap);
    showAll({ui->m_pSuitabilityFunctionT, ui->m_pSuitabilityFunctionTable},
               overlap && solver.getParameterInt("Chimera.MinimizationPriority", 2) == PriorityCustom);
    showAll({ui->m_pSurfaceAngleTolT, ui->m_pSurfaceAngleTolE, ui->m_pSurfaceDistanceTolT, ui->m_pSurfaceDistanceTolE},
               advanced && force);
    // The surface priority row needs only one of the two automatic options, while the tolerance
    // rows above depend on AutoForce alone.
    showAll({ui->m_pSurfacePriorityT, ui->m_pSurfacePriorityCB}, advanced && (force || logi));
}

// --- Refresh --------------------------------------------------------------------------------

void CSolverDataDock::refreshReferencePages(const CDravoSimulation& simulation)
{
    // The flag m_bIsUpdating is not raised in this method, so the caller must hold it. Otherwise
    // setCurrentIndex and setText below would send values back through the slots as edits.
    const CSolver& solver = simulation.getSolver();
    ui->m_pRefPointE->setText(vectorText(solver.getReferenceRefPoint()));
    ui->m_pReynoldsLengthE->setText(numberText(solver.getParameterDouble("Reference.ReynoldsLength", NotSet)));
    ui->m_pMomentsLengthE->setText(vectorText(solver.getReferenceMomentsLength()));
    ui->m_pDynamicPressureVelocityE->setText(vectorText(solver.getReferenceDynamicPressureVelocity()));
    ui->m_pTurbVelocityE->setText(numberText(solver.getParameterDouble("Reference.TurbVelocity", NotSet)));
    ui->m_pForceSummationPressureE->setText(
        numberText(solver.getParameterDouble("Reference.ForceSummationPressure", NotSet)));
    ui->m_pReferenceAreaE->setText(numberText(solver.getParameterDouble("Reference.RefArea", NotSet)));

    const bool advanced = simulation.getAdvanceButton(0);
    ui->m_pAdvanceChimeraCB->setChecked(advanced);
    showAdvanceChimera(advanced);

    ui->m_pAllowInnerInterpolationCB->setChecked(solver.getParameterBool("Chimera.AllowInnerInterp", false));
    ui->m_pAllowFSInterpolationCB->setChecked(solver.getParameterBool("Chimera.AllowFSInterp", false));
    ui->m_pAllowUnhandledInterpCB->setChecked(solver.getParameterBool("Chimera.AllowUnhandledInterpolation", false));
    ui->m_pDisableInterpCB->setChecked(solver.getParameterBool("Chimera.DisableInterpolation", false));
    ui->m_pInterpolationCB->setCurrentIndex(itemIndex(ui->m_pInterpolationCB, solver.getParameterInt("Chimera.Interpolation", 0)));
    ui->m_pTrilinearCB->setCurrentIndex(itemIndex(ui->m_pTrilinearCB, solver.getParameterInt("Chimera.Trilinear", 0)));
    // Integer parameters are written as 64-bit values, while a spin box takes an int, so the
    // number is clamped before it is shown.
    ui->m_pMinInterpPointsE->setValue(clampToInt(solver.getParameterInt("Chimera.MinInterpPoints", 0)));
    ui->m_pLayersE->setValue(clampToInt(solver.getParameterInt("Chimera.Layers", 0)));
    // Reads the spin box, not the solver, so it has to come after setValue and follows the number
    // actually displayed.
    ui->m_pAllowSingleLayerCB->setEnabled(ui->m_pLayersE->value() != 1);
    ui->m_pAllowSingleLayerCB->setChecked(solver.getParameterBool("Chimera.AllowSingleLayer", false));
    ui->m_pSurfaceCutCB->setCurrentIndex(itemIndex(ui->m_pSurfaceCutCB, solver.getParameterInt("Chimera.SurfaceCut", 1)));
    ui->m_pAutoOverlapCB->setChecked(solver.getParameterBool("Chimera.AutoOverlap", false));
    ui->m_pCuttingAlgorithmCB->setCurrentIndex(
        itemIndex(ui->m_pCuttingAlgorithmCB, solver.getParameterInt("Chimera.CuttingAlgorithm", 2)));
    ui->m_pLeafSizeE->setValue(clampToInt(solver.getParameterInt("Chimera.LeafSize", 3)));
    ui->m_pAutoEnclaveCB->setCurrentIndex(itemIndex(ui->m_pAutoEnclaveCB, solver.getParameterInt("Chimera.AutoEnclave", 0)));
    ui->m_pMinimizationPriorityCB->setCurrentIndex(
        itemIndex(ui->m_pMinimizationPriorityCB, solver.getParameterInt("Chimera.MinimizationPriority", 2)));
    // Can run before the remaining widgets are filled, since it looks at the solver and not at
    // their state.
    applyChimeraVisibility();
    // Rows without an item in column 1 are skipped, because item returns null for an empty cell.
    for (int row = 0; row < ui->m_pSuitabilityFunctionTable->rowCount(); ++row)
        if (QTableWidgetItem* weight = ui->m_pSuitabilityFunctionTable->item(row, 1))
            weight->setText(QString::number(solver.getChimeraSuitabilityValue(row), 'g', 6));
    ui->m_pAutoLogiCB->setChecked(solver.getParameterBool("Chimera.AutoLogi", false));
    ui->m_pAutoForceCB->setChecked(solver.getParameterBool("Chimera.AutoForce", false));
    ui->m_pSurfaceDistanceTolE->setText(
        numberText(solver.getParameterDouble("Chimera.SurfaceDistanceTolerance", NotSet)));
    ui->m_pSurfaceAngleTolE->setText(numberText(solver.getParameterDouble("Chimera.SurfaceAngleTolerance", NotSet)));
    ui->m_pSurfacePriorityCB->setCurrentIndex(
        itemIndex(ui->m_pSurfacePriorityCB, solver.getParameterInt("Chimera.SurfacePriority", 0)));
}
