// The Execution and Flow Condition pages.

#include "modules/dravo/docks/CSolverDataDock.h"

#include "ui_CSolverDataDock.h"

#include "modules/dravo/model/CDravoSimulation.h"
#include "ui/widgets/FiniteNumber.h"

namespace
{
// Marker stored in place of a tolerance when its field is left empty. It is an ordinary double, so
// code that reads either tolerance must test for it before using the number.
constexpr double NotSet = 999999;
// This value and the gas constant each do three jobs: the default passed when writing and reading,
// the replacement for unusable input, and the value that a refresh shows as an empty field.
constexpr double DefaultGamma = 1.4;
constexpr double DefaultGasConstant = 287.22;

// Entry kinds of the free stream: the index of the chosen item.
enum FlowEntry_e
{
    // These numbers are both the combo box positions and the values stored under Flow.Entry.
    // Reordering the items or the enum would change the meaning of values already stored.
    FlowEntryMach = 0,
    FlowEntryVelocityTAS = 1,
    FlowEntryVelocityCAS = 2,
    FlowEntryUVW = 3
};

// A tolerance: empty text is not set; a number of any sign is taken.
bool readTolerance(const QString& text, double* value)
{
    return readFiniteNumberOr(text, NotSet, value);
}
} // namespace

// --- Execution ----------------------------------------------------------------

void CSolverDataDock::on_m_pToleranceE_editingFinished()
{
    double value = 0;
    if (m_bIsUpdating || !readTolerance(ui->m_pToleranceE->text(), &value))
        return;
    // Emptying the field stores NotSet, not the 1e-08 given here as the default. The refresh reads
    // with the same default, so the two must be changed together.
    editSolver([value](CSolver& solver) { solver.setParameter("Exec.DetectTolerance", value, 1e-08); });
}

void CSolverDataDock::on_m_pChimeraToleranceE_editingFinished()
{
    double value = 0;
    if (m_bIsUpdating || !readTolerance(ui->m_pChimeraToleranceE->text(), &value))
        return;
    // Unlike the detection tolerance, the default here is NotSet itself, so an absent parameter
    // and an emptied field read back as the same value.
    editSolver([value](CSolver& solver) { solver.setParameter("Exec.ChimeraTolerance", value, NotSet); });
}

void CSolverDataDock::on_m_pBCDetectCB_currentIndexChanged(int index)
{
    const QVector<int>& values = getBCDetectValueList();
    // A combo box reports index -1 when it has no current item, which is also how the refresh
    // shows a stored value that is not in the list.
    if (index < 0 || index >= values.size())
        return;
    // The stored value is the list's entry at this position, not the position itself. The refresh
    // goes the other way through positionOf.
    const qint64 value = values.at(index);
    editSolver([value](CSolver& solver) { solver.setParameter("Exec.BCDetect", value, qint64(0)); });
}

void CSolverDataDock::on_m_pWallFunctionCB_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    // The value stored is the name's position in the full display name list, found by text, so the
    // combo box may hold its items in another order or only some of them. A text that is not in
    // the list gives indexOf -1, which qMax turns into 0.
    const qint64 value = qMax(0, getWallFunctionDisplayNameList().indexOf(ui->m_pWallFunctionCB->itemText(index)));
    editSolver([value](CSolver& solver) { solver.setParameter("Exec.WallFunction", value, qint64(0)); });
}

void CSolverDataDock::on_m_pLoadThreadsE_valueChanged(int value)
{
    if (m_bIsUpdating)
        return;
    editSolver([value](CSolver& solver) { solver.setParameter("Exec.ThreadLimit", qint64(value), qint64(0)); });
}

// --- Flow Condition: free stream --------------------------------------------------

void CSolverDataDock::on_m_pFlowEntryCB_currentIndexChanged(int index)
{
    // An index of -1, which the refresh sets for an unknown stored kind, ends here and leaves
    // Flow.Entry as it was.
    if (index < FlowEntryMach || index > FlowEntryUVW)
        return;
    editSolver([index](CSolver& solver) { solver.setParameter("Flow.Entry", qint64(index), qint64(0)); });
    applyFlowEntryKind(index);
}

// Relabels the three shared fields for the given kind and fills them from the solver. An unknown
// kind leaves the previous captions and texts standing. QLineEdit does not emit editingFinished on
// setText, so filling the fields does not write back through writeFlowEntry.
void CSolverDataDock::applyFlowEntryKind(qint64 kind)
{
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation || kind < FlowEntryMach || kind > FlowEntryUVW)
        return;
    const CSolver& solver = simulation->getSolver();
    // The Mach layout is the starting point. The two velocity kinds replace just the first field
    // and keep Alpha and Beta, while UVW replaces all three.
    QStringList captions{"Mach", "Alpha [deg]", "Beta [deg]"};
    double values[3] = {solver.getParameterDouble("Flow.Mach", 0.4), solver.getParameterDouble("Flow.Alpha", 0.0),
                        solver.getParameterDouble("Flow.Beta", 0.0)};
    if (kind == FlowEntryVelocityTAS || kind == FlowEntryVelocityCAS)
    {
        captions[0] = "Velocity [m/sec]";
        // Both velocity kinds share one key, so switching between them keeps the number and
        // changes only how it is meant.
        values[0] = solver.getParameterDouble("Flow.Velocity", 0.0);
    }
    else if (kind == FlowEntryUVW)
    {
        captions = QStringList{"U [m/sec]", "V [m/sec]", "W [m/sec]"};
        for (int i = 0; i < 3; ++i)
            values[i] = solver.getFlowUVW(i);
    }
    QLabel* labels[3] = {ui->m_pFlowEntry1T, ui->m_pFlowEntry2T, ui->m_pFlowEntry3T};
    QLineEdit* edits[3] = {ui->m_pFlowEntry1E, ui->m_pFlowEntry2E, ui->m_pFlowEntry3E};
    for (int i = 0; i < 3; ++i)
    {
        labels[i]->setText(captions.at(i));
        edits[i]->setText(QString::number(values[i], 'g', 6));
    }
}

// Stores one of the three shared fields, where entry is 0 to 2 from top to bottom. Text that is
// not a finite number is dropped and the stored value stays.
void CSolverDataDock::writeFlowEntry(int entry, const QLineEdit* edit)
{
    double value = 0;
    if (m_bIsUpdating || readFiniteNumber(edit->text(), &value) != FiniteTextNumber)
        return;
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    // The entry writes the key of the stored kind, not of the combo box.
    const qint64 kind = simulation->getSolver().getParameterInt("Flow.Entry", 0);
    // The kind is read before the edit and captured by value, so the lambda does not need to query
    // the solver while changing it.
    editSolver([entry, kind, value](CSolver& solver) {
        // UVW has to be tested first, because the next two branches look at the entry alone. With
        // kind 3, entry 1 sets the V component; with kind 0, 1 or 2, the same entry sets
        // Flow.Alpha.
        if (kind == FlowEntryUVW)
            solver.setFlowUVW(entry, value);
        else if (entry == 1)
            solver.setParameter("Flow.Alpha", value, 0.0);
        else if (entry == 2)
            solver.setParameter("Flow.Beta", value, 0.0);
        else if (kind == FlowEntryMach)
            solver.setParameter("Flow.Mach", value, 0.4);
        else if (kind == FlowEntryVelocityTAS || kind == FlowEntryVelocityCAS)
            solver.setParameter("Flow.Velocity", value, 0.0);
    });
}

void CSolverDataDock::on_m_pFlowEntry1E_editingFinished()
{
    writeFlowEntry(0, ui->m_pFlowEntry1E);
}

void CSolverDataDock::on_m_pFlowEntry2E_editingFinished()
{
    writeFlowEntry(1, ui->m_pFlowEntry2E);
}

void CSolverDataDock::on_m_pFlowEntry3E_editingFinished()
{
    writeFlowEntry(2, ui->m_pFlowEntry3E);
}

void CSolverDataDock::on_m_pGammaE_editingFinished()
{
    double value = 0;
    // Empty, unreadable or negative text falls back to the default instead of being ignored, so
    // clearing the field resets gamma. For example, "-1" stores 1.4, while "0" is accepted as it
    // stands.
    if (readFiniteNumber(ui->m_pGammaE->text(), &value) != FiniteTextNumber || value < 0)
        value = DefaultGamma;
    editSolver([value](CSolver& solver) { solver.setParameter("Flow.Gamma", value, DefaultGamma); });
}

void CSolverDataDock::on_m_pRE_editingFinished()
{
    double value = 0;
    // Same rule as for gamma: clearing the field or entering a negative number stores
    // DefaultGasConstant.
    if (readFiniteNumber(ui->m_pRE->text(), &value) != FiniteTextNumber || value < 0)
        value = DefaultGasConstant;
    editSolver([value](CSolver& solver) { solver.setParameter("Flow.R", value, DefaultGasConstant); });
}

// --- Flow Condition: state --------------------------------------------------------

void CSolverDataDock::on_m_pPressureCB_clicked(bool checked)
{
    Q_UNUSED(checked)
    if (!boundSimulation())
        return;
    // The clicked button alone decides the choice, so the checked argument is not needed. The
    // signal comes from user clicks and not from setChecked, so a refresh does not pass through
    // here.
    editSolver([](CSolver& solver) { solver.setFlowUseISA(false); });
    applyStateChoice(false);
}

void CSolverDataDock::on_m_pISACB_clicked(bool checked)
{
    Q_UNUSED(checked)
    if (!boundSimulation())
        return;
    editSolver([](CSolver& solver) { solver.setFlowUseISA(true); });
    applyStateChoice(true);
}

// Enables one of two groups of fields and disables the other: pressure and temperature when false,
// height and atmosphere when true. It changes only the widgets; storing the choice is up to the
// caller.
void CSolverDataDock::applyStateChoice(bool atmosphere)
{
    for (QWidget* widget : {static_cast<QWidget*>(ui->m_pPressureT), static_cast<QWidget*>(ui->m_pPressureE),
                            static_cast<QWidget*>(ui->m_pTemperatureT), static_cast<QWidget*>(ui->m_pTemperatureE)})
        widget->setEnabled(!atmosphere);
    for (QWidget* widget : {static_cast<QWidget*>(ui->m_pHeightT), static_cast<QWidget*>(ui->m_pHeightE),
                            static_cast<QWidget*>(ui->m_pAtmosphereT), static_cast<QWidget*>(ui->m_pAtmosphereE)})
        widget->setEnabled(atmosphere);
}

void CSolverDataDock::on_m_pPressureE_editingFinished()
{
    // The fallback of 101325.0 matches the default used by the refresh, as 288.0 does for the
    // temperature.
    writeRequiredNonNegative("Flow.Pressure", ui->m_pPressureE->text(), 101325.0);
}

void CSolverDataDock::on_m_pTemperatureE_editingFinished()
{
    writeRequiredNonNegative("Flow.Temperature", ui->m_pTemperatureE->text(), 288.0);
}

void CSolverDataDock::on_m_pHeightE_editingFinished()
{
    double value = 0;
    // Negative heights are accepted; only text that is not a finite number is ignored.
    if (m_bIsUpdating || readFiniteNumber(ui->m_pHeightE->text(), &value) != FiniteTextNumber)
        return;
    editSolver([value](CSolver& solver) { solver.setFlowHeight(value); });
}

void CSolverDataDock::on_m_pAtmosphereE_valueChanged(int value)
{
    editSolver([value](CSolver& solver) { solver.setParameter("Flow.ISA", qint64(value), qint64(0)); });
}

// --- Flow Condition: phases -------------------------------------------------------

void CSolverDataDock::on_m_pSolveGasCB_clicked(bool checked)
{
    // The widgets follow only once editSolver reports success, so the fraction field cannot be
    // enabled for a choice that was not stored.
    if (m_bIsUpdating || !editSolver([checked](CSolver& solver) { solver.setParameter("Flow.SolveGas", checked, false); }))
        return;
    ui->m_pGasFractionT->setEnabled(checked);
    ui->m_pGasFractionE->setEnabled(checked);
    updateFractionWarning();
}

void CSolverDataDock::on_m_pGasFractionE_valueChanged(double value)
{
    if (m_bIsUpdating || !editSolver([value](CSolver& solver) { solver.setParameter("Flow.GasFraction", value, 0.0); }))
        return;
    // Must come after the edit, because the warning is computed from the solver's stored values
    // and not from the widgets.
    updateFractionWarning();
}

void CSolverDataDock::on_m_pSolveVaporCB_clicked(bool checked)
{
    if (m_bIsUpdating ||
        !editSolver([checked](CSolver& solver) { solver.setParameter("Flow.SolveVapor", checked, false); }))
        return;
    ui->m_pVaporFractionT->setEnabled(checked);
    ui->m_pVaporFractionE->setEnabled(checked);
    updateFractionWarning();
}

void CSolverDataDock::on_m_pVaporFractionE_valueChanged(double value)
{
    if (m_bIsUpdating ||
        !editSolver([value](CSolver& solver) { solver.setParameter("Flow.VaporFraction", value, 0.0); }))
        return;
    updateFractionWarning();
}

void CSolverDataDock::updateFractionWarning()
{
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    // Only a solved phase's fraction reaches the solver, so only those count.
    const CSolver& solver = simulation->getSolver();
    // Fractions are percentages summed over the solved phases. Gas 60 and vapor 50 give 110 and
    // show the warning; with vapor switched off the total is 60 and it hides. Exactly 100 is still
    // accepted.
    double total = 0;
    if (solver.getParameterBool("Flow.SolveGas", false))
        total += solver.getParameterDouble("Flow.GasFraction", 0.0);
    if (solver.getParameterBool("Flow.SolveVapor", false))
        total += solver.getParameterDouble("Flow.VaporFraction", 0.0);
    ui->m_pFractionWarningT->setVisible(total > 100);
}

// --- Refresh ----------------------------------------------------------------------

void CSolverDataDock::refreshExecutionPages(const CDravoSimulation& simulation)
{
    const CSolver& solver = simulation.getSolver();
    ui->m_pToleranceE->setText(numberText(solver.getParameterDouble("Exec.DetectTolerance", 1e-08)));
    ui->m_pChimeraToleranceE->setText(numberText(solver.getParameterDouble("Exec.ChimeraTolerance", NotSet)));
    ui->m_pBCDetectCB->setCurrentIndex(positionOf(getBCDetectValueList(), solver.getParameterInt("Exec.BCDetect", 0)));
    const qint64 wallFunction = solver.getParameterInt("Exec.WallFunction", 0);
    const QStringList& wallNames = getWallFunctionDisplayNameList();
    // Reverses the lookup in the wall function handler: stored number to name, then name to combo
    // box position. A number outside the list, or a name the combo box lacks, selects nothing.
    ui->m_pWallFunctionCB->setCurrentIndex(
        wallFunction >= 0 && wallFunction < wallNames.size() ? ui->m_pWallFunctionCB->findText(wallNames.at(int(wallFunction)))
                                                           : -1);
    // The parameter is 64 bits wide and the spin box takes an int, so the value is clamped before
    // the cast. A stored 3000000000 becomes 2147483647 instead of wrapping to a negative number.
    ui->m_pLoadThreadsE->setValue(int(qBound<qint64>(INT_MIN, solver.getParameterInt("Exec.ThreadLimit", 0), INT_MAX)));

    const qint64 kind = solver.getParameterInt("Flow.Entry", 0);
    ui->m_pFlowEntryCB->setCurrentIndex(kind >= FlowEntryMach && kind <= FlowEntryUVW ? int(kind) : -1);
    // Called directly because setCurrentIndex emits nothing when the index is unchanged, yet the
    // stored numbers behind the three fields may still differ.
    applyFlowEntryKind(kind);

    const double gamma = solver.getParameterDouble("Flow.Gamma", DefaultGamma);
    // The default is shown as an empty field, matching the handler, which turns empty text back
    // into the default.
    ui->m_pGammaE->setText(gamma == DefaultGamma ? QString() : QString::number(gamma, 'g', 6));
    const double gasConstant = solver.getParameterDouble("Flow.R", DefaultGasConstant);
    ui->m_pRE->setText(gasConstant == DefaultGasConstant ? QString() : QString::number(gasConstant, 'g', 6));
    ui->m_pPressureE->setText(QString::number(solver.getParameterDouble("Flow.Pressure", 101325.0), 'g', 6));
    ui->m_pTemperatureE->setText(QString::number(solver.getParameterDouble("Flow.Temperature", 288.0), 'g', 6));
    ui->m_pHeightE->setText(QString::number(solver.getParameterDouble("Flow.Height", 0.0), 'g', 6));
    ui->m_pAtmosphereE->setValue(int(qBound<qint64>(INT_MIN, solver.getParameterInt("Flow.ISA", 0), INT_MAX)));

    const bool atmosphere = solver.getParameterBool("Flow.UseISA", false);
    // setChecked does not emit clicked, so the enabled state has to be applied here; the same
    // holds for the gas and vapor fields below.
    applyStateChoice(atmosphere);
    ui->m_pISACB->setChecked(atmosphere);
    ui->m_pPressureCB->setChecked(!atmosphere);

    const bool gas = solver.getParameterBool("Flow.SolveGas", false);
    ui->m_pSolveGasCB->setChecked(gas);
    ui->m_pGasFractionT->setEnabled(gas);
    ui->m_pGasFractionE->setEnabled(gas);
    ui->m_pGasFractionE->setValue(solver.getParameterDouble("Flow.GasFraction", 0.0));
    const bool vapor = solver.getParameterBool("Flow.SolveVapor", false);
    ui->m_pSolveVaporCB->setChecked(vapor);
    ui->m_pVaporFractionT->setEnabled(vapor);
    ui->m_pVaporFractionE->setEnabled(vapor);
    ui->m_pVaporFractionE->setValue(solver.getParameterDouble("Flow.VaporFraction", 0.0));
    // Run once at the end, since the fraction handlers return before updating the warning while
    // m_bIsUpdating is set.
    updateFractionWarning();
}
