// The Numerical Scheme page, the time-marching rule it shares with the Steps
// page, and the physical-model and equation-set rules that reach every page.

#include "modules/dravo/docks/CSolverDataDock.h"

#include "ui_CSolverDataDock.h"

#include "framework/CItem.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "ui/widgets/CTextValidator.h"
#include "ui/widgets/FiniteNumber.h"

#include <QScopedValueRollback>

#include <climits>

namespace
{
// This value goes in as the default of the floating-point reads and writes on this page, so a
// parameter without a stored value reads back as 999999. Using another number in just one of those
// places would make an unset field look like a real setting.
constexpr double NotSet = 999999;

// The number of times n can be halved evenly.
int halvings(qint64 n)
{
    // The argument must not be zero, since zero halves evenly without end and the loop would not
    // finish. The caller passes a point count of at least 3 less one, so the smallest argument is
    // 2. For example 48 goes to 24, 12, 6 and 3, which gives 4, while an odd number gives 0 at
    // once.
    int count = 0;
    while (n % 2 == 0)
    {
        n /= 2;
        ++count;
    }
    return count;
}
} // namespace

// --- Physical model, equation set, time marching -------------------------------------

void CSolverDataDock::on_m_pPhysicalModelCB_currentIndexChanged(int index)
{
    // While m_bIsUpdating is set the index was changed by code filling the page and not by the
    // user, so nothing may be written back to the solver.
    if (m_bIsUpdating || !boundSimulation())
        return;
    // The position in the combo box is not the solver's own number. valueAt turns the position
    // into the value, and positionOf makes the opposite step when the page is refreshed.
    const qint64 model = valueAt(getPhysicalModelValueList(), index);
    editSolver([model](CSolver& solver) { solver.setNumericalPhysicalModel(model); });
    // The rule takes no argument and reads the model back from the solver, so it has to run after
    // the edit. Called earlier, it would enable widgets for the previous model.
    applyPhysicalModelRule();
}

// The state is stored as the integer 1 or 0 rather than as a bool, and refreshNumericalPage reads
// it back as an integer compared with 0. Both sides have to keep the same type.
void CSolverDataDock::on_m_pVeskoCB_clicked(bool checked)
{
    if (m_bIsUpdating)
        return;
    editSolver([checked](CSolver& solver) {
        solver.setParameter("Numerical.IsRunningVesko", qint64(checked ? 1 : 0), qint64(0));
    });
}

void CSolverDataDock::on_m_pEquationSetCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating || !boundSimulation())
        return;
    const qint64 set = valueAt(getEquationSetValueList(), index);
    editSolver([set](CSolver& solver) { solver.setNumericalEquationSet(set); });
    // Like the physical-model rule, this one reads the equation set from the solver, so it follows
    // the edit.
    applyEquationSetRule();
}

void CSolverDataDock::on_m_pTimeMarchingCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating || !boundSimulation())
        return;
    const qint64 marching = valueAt(getTimeMarchingValueList(), index);
    editSolver([marching](CSolver& solver) { solver.setNumericalTimeMarching(marching); });
    // This rule receives the chosen value directly and looks up nothing in the solver, so
    // refreshNumericalPage can call it with the stored value in the same way.
    applyTimeMarchingRule(marching);
}

void CSolverDataDock::on_m_pTemporalOrderCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating)
        return;
    const qint64 order = valueAt(getTemporalOrderValueList(), index);
    editSolver([order](CSolver& solver) { solver.setParameter("Numerical.TemporalOrder", order, qint64(0)); });
}

// Steady state enables the iteration count and disables steps and step size; unsteady does the
// reverse and also disables the CFL widget. Dual time uses steps and iterations together and is
// the one choice that enables the temporal order. The rule also renames labels on the output side,
// because saving is counted in iterations for a steady run and in steps otherwise.
void CSolverDataDock::applyTimeMarchingRule(qint64 marching)
{
    enableAll({ui->m_pStepsT, ui->m_pStepsE, ui->m_pTimeStepT, ui->m_pTimeStepE},
               marching != TimeMarchingSteadyState);
    enableAll({ui->m_pIterationsT, ui->m_pIterationsE}, marching != TimeMarchingUnsteady);
    enableAll({ui->m_pTemporalOrderT, ui->m_pTemporalOrderCB}, marching == TimeMarchingDualTime);
    // The page of an analysed run stays disabled.
    ui->m_pCFL->setEnabled(marching != TimeMarchingUnsteady && isEditable());
    // For steady state the save label reads "[iteration]" and the output amount reads "#
    // Iterations". The two other modes fall together here and show "[step]" and "# Steps".
    const bool steady = marching == TimeMarchingSteadyState;
    ui->m_pSaveEveryT->setText(QString("Save Every\n%1").arg(steady ? "[iteration]" : "[step]"));
    const QString amount = steady ? "# Iterations" : "# Steps";
    ui->m_pOutputWriteEveryAmountT->setText(amount);
    // Item 2 is the interval that uses the amount field, the same 2 that refreshOutputFileData
    // compares with. Its text is changed in place, which leaves the current index alone and so
    // sends no index change to the output handler.
    if (ui->m_pOutputWriteEveryCB->count() > 2)
        ui->m_pOutputWriteEveryCB->setItemText(2, amount);
}

// --- Method and scheme ------------------------------------------------------------

void CSolverDataDock::on_m_pMethodCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating || !boundSimulation())
        return;
    const qint64 method = valueAt(getMethodValueList(), index);
    // The method is stored first, because a later choice in the scheme combo box asks the solver
    // which method is active.
    editSolver([method](CSolver& solver) { solver.setNumericalMethod(method); });
    applyMethodRule(method);
}

// One combo box serves the schemes of both methods, so a change of method swaps its whole content.
// The method comes as an argument, but the scheme, equation set and physical model are read from
// the solver and must already be stored there.
void CSolverDataDock::applyMethodRule(qint64 method)
{
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const CSolver& solver = simulation->getSolver();
    const bool explicitMethod = method == MethodExplicit;
    const QVector<int>& values =
        explicitMethod ? getExplicitNumericalSchemeValueList() : getImplicitNumericalSchemeValueList();
    // The solver keeps one scheme for the explicit method and another for the implicit one.
    // Switching from implicit to explicit and back therefore shows the implicit scheme that was
    // chosen before.
    const qint64 scheme = explicitMethod ? solver.getNumericalExplicitNumericalScheme()
                                         : solver.getNumericalImplicitNumericalScheme();
    {
        // Refilling the box and selecting an entry both send index changes, which would otherwise
        // store a scheme the user did not pick. The guard restores the earlier value of the flag,
        // so when a refresh has already set it, it stays set after this block.
        const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
        fillCombo(ui->m_pNumericalSchemeCB, values,
                  explicitMethod ? getExplicitNumericalSchemeNameList() : getImplicitNumericalSchemeNameList());
        ui->m_pNumericalSchemeCB->setCurrentIndex(positionOf(values, scheme));
    }
    // Sub-iterations belong to the DDADII scheme alone. The same condition is applied when the
    // scheme changes and again at the refresh, so all three places have to agree.
    enableAll({ui->m_pSubIterT, ui->m_pSubIterE}, !explicitMethod && scheme == ImplicitSchemeDDADII);
    enableAll({ui->m_pSORT, ui->m_pSORMFT, ui->m_pSORMFE}, !explicitMethod);
    // The turbulence factor depends on two choices, the method and the equation set.
    // applyEquationSetRule repeats this condition because either choice can change the answer.
    enableAll({ui->m_pSORTurbT, ui->m_pSORTurbE},
               !explicitMethod && solver.getNumericalEquationSet() == EquationSetTurbulent);
    // This is the same pairing for the physical model, and applyPhysicalModelRule holds the
    // matching condition.
    enableAll({ui->m_pSORNEQT, ui->m_pSORNEQE},
               !explicitMethod && solver.getNumericalPhysicalModel() == PhysicalModelMCG);
}

// A position in this box means a different scheme for each method, so the stored method decides
// which value list translates it and which of the two solver fields receives it.
void CSolverDataDock::on_m_pNumericalSchemeCB_currentIndexChanged(int index)
{
    const CDravoSimulation* simulation = boundSimulation();
    if (m_bIsUpdating || !simulation)
        return;
    const bool explicitMethod = simulation->getSolver().getNumericalMethod() == MethodExplicit;
    const qint64 scheme =
        valueAt(explicitMethod ? getExplicitNumericalSchemeValueList() : getImplicitNumericalSchemeValueList(), index);
    editSolver([explicitMethod, scheme](CSolver& solver) {
        if (explicitMethod)
            solver.setNumericalExplicitNumericalScheme(scheme);
        else
            solver.setNumericalImplicitNumericalScheme(scheme);
    });
    // Of the widgets applyMethodRule controls, the sub-iteration pair is the one that depends on
    // the scheme, so a scheme change need not run the whole rule and refill the box it came from.
    enableAll({ui->m_pSubIterT, ui->m_pSubIterE}, !explicitMethod && scheme == ImplicitSchemeDDADII);
}

// The count is widened to qint64 so that value and default have one type. The default of 1 is the
// same one refreshNumericalPage reads with.
void CSolverDataDock::on_m_pSubIterE_valueChanged(int value)
{
    editSolver([value](CSolver& solver) { solver.setParameter("Numerical.SubIterAmount", qint64(value), qint64(1)); });
}

// --- Spatial order, limiter, fluxes ----------------------------------------------------

void CSolverDataDock::on_m_pSpatialOrderCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating || !boundSimulation())
        return;
    const qint64 order = valueAt(getSpatialOrderValueList(), index);
    // An unset spatial order counts as 2, and the refresh reads this key with the same default, so
    // a solver without the key shows that order.
    editSolver([order](CSolver& solver) { solver.setParameter("Numerical.SpatialOrder", order, qint64(2)); });
    applySpatialOrderRule(order);
}

// The sub-type and the epsilon matter for the MP4, MP5 and WENO5 orders. For the other orders the
// fields are disabled, but the values stored for them are left as they are.
void CSolverDataDock::applySpatialOrderRule(qint64 order)
{
    const bool high = order == SpatialOrderMP4 || order == SpatialOrderMP5 || order == SpatialOrderWENO5;
    enableAll({ui->m_pSpatialOrderSubTypeT, ui->m_pSpatialOrderSubTypeCB, ui->m_pSpatialOrderEpsilonT,
                ui->m_pSpatialOrderEpsilonE},
               high);
}

void CSolverDataDock::on_m_pSpatialOrderSubTypeCB_currentIndexChanged(int index)
{
    const qint64 subType = valueAt(getOrderSubTypeValueList(), index);
    editSolver([subType](CSolver& solver) { solver.setNumericalSpatialOrderSubType(subType); });
}

// Text that readOptional rejects leaves the solver untouched. A value that is accepted is stored
// with 999999 as its default, which is how an unset epsilon is told apart from a number.
void CSolverDataDock::on_m_pSpatialOrderEpsilonE_editingFinished()
{
    double value = 0;
    if (!readOptional(ui->m_pSpatialOrderEpsilonE->text(), &value))
        return;
    editSolver([value](CSolver& solver) { solver.setParameter("Numerical.SpatialOrderEpsilon", value, NotSet); });
}

void CSolverDataDock::on_m_pLimiterCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating)
        return;
    const qint64 limiter = valueAt(getLimiterValueList(), index);
    editSolver([limiter](CSolver& solver) { solver.setNumericalLimiter(limiter); });
}

// The parameter is handled apart from the limiter itself, so choosing another limiter does not
// change the number stored here.
void CSolverDataDock::on_m_pLimiterParameterE_editingFinished()
{
    double value = 0;
    if (m_bIsUpdating || !readOptional(ui->m_pLimiterParameterE->text(), &value))
        return;
    editSolver([value](CSolver& solver) { solver.setParameter("Numerical.LimiterParameter", value, NotSet); });
}

void CSolverDataDock::on_m_pConvectionFluxCB_currentIndexChanged(int index)
{
    const qint64 flux = valueAt(getConvectionFluxValueList(), index);
    // Visibility is settled before the updating check, so the delta fields also follow the flux
    // while the page is being filled. An index of -1, meaning no selection, hides them whatever
    // valueAt returns for it.
    showAll({ui->m_pFluxDeltaT, ui->m_pFluxDeltaE}, index >= 0 && flux == ConvectionFluxMAPS);
    if (m_bIsUpdating)
        return;
    editSolver([flux](CSolver& solver) { solver.setNumericalConvectionFlux(flux); });
}

void CSolverDataDock::on_m_pConvectionJacobianCB_currentIndexChanged(int index)
{
    const qint64 jacobian = valueAt(getConvectionJacobianValueList(), index);
    // This follows the same order as the flux handler: show or hide first, then store if the
    // change came from the user.
    showAll({ui->m_pJacobianDeltaT, ui->m_pJacobianDeltaE}, index >= 0 && jacobian == ConvectionJacobianMAPS);
    if (m_bIsUpdating)
        return;
    editSolver([jacobian](CSolver& solver) { solver.setNumericalConvectionJacobian(jacobian); });
}

// Both delta fields end here with their own key. Unreadable text and negative numbers store
// nothing, while zero is accepted; the 999999 that marks an unset value is positive and so passes
// the check as well.
void CSolverDataDock::writeDelta(const QString& key, const QString& text)
{
    double value = 0;
    if (m_bIsUpdating || !readOptional(text, &value) || value < 0)
        return;
    editSolver([key, value](CSolver& solver) { solver.setParameter(key, value, NotSet); });
}

void CSolverDataDock::on_m_pFluxDeltaE_editingFinished()
{
    writeDelta("Numerical.ConvectionFluxDelta", ui->m_pFluxDeltaE->text());
}

void CSolverDataDock::on_m_pJacobianDeltaE_editingFinished()
{
    writeDelta("Numerical.ConvectionJacobianDelta", ui->m_pJacobianDeltaE->text());
}

// --- Over-relaxation, hybrid blending ---------------------------------------------------

void CSolverDataDock::writeRelaxation(const QString& key, const QString& text)
{
    // The text is checked twice, first for being readable and then for its range. A factor of 1.4
    // is stored, 2.5 is turned away, and 999999 skips the range check because it means that no
    // factor is set.
    double value = 0;
    if (m_bIsUpdating || !readOptional(text, &value))
        return;
    // 999999 is "not set"; any other factor lies within 0 to 2.
    if (value != NotSet && !CTextValidator::isValid(text, Validator_Double, 0, 2))
        return;
    editSolver([key, value](CSolver& solver) { solver.setParameter(key, value, NotSet); });
}

void CSolverDataDock::on_m_pSORMFE_editingFinished()
{
    writeRelaxation("Numerical.MFSOR", ui->m_pSORMFE->text());
}

void CSolverDataDock::on_m_pSORTurbE_editingFinished()
{
    writeRelaxation("Numerical.TurbSOR", ui->m_pSORTurbE->text());
}

void CSolverDataDock::on_m_pSORNEQE_editingFinished()
{
    writeRelaxation("Numerical.NEQSOR", ui->m_pSORNEQE->text());
}

// The new blend value is handed straight to the rule, so the dependent fields follow the choice
// without reading the solver again.
void CSolverDataDock::on_m_pHybridBlendFunctionCB_currentIndexChanged(int index)
{
    const qint64 blend = valueAt(getHybridBlendValueList(), index);
    editSolver([blend](CSolver& solver) { solver.setParameter("Numerical.HybridBlendFunction", blend, qint64(0)); });
    applyHybridRule(blend);
}

void CSolverDataDock::applyHybridRule(qint64 blend)
{
    // A blend value of 0 switches off the central order and sigma fields, and any other value
    // switches them on.
    enableAll({ui->m_pHybridCentralOrderT, ui->m_pHybridCentralOrderCB, ui->m_pHybridSigma0T, ui->m_pHybridSigma0E},
               blend != 0);
}

void CSolverDataDock::on_m_pHybridCentralOrderCB_currentIndexChanged(int index)
{
    // The central order has no value list of its own, so the combo position itself is what gets
    // stored. An index of -1 must therefore be stopped here, or it would become the order.
    if (m_bIsUpdating || index < 0)
        return;
    editSolver([index](CSolver& solver) { solver.setParameter("Numerical.HybridCentralOrder", qint64(index), qint64(0)); });
}

// The value goes through a setter of its own, while the refresh reads it under the key
// "Numerical.HybridSigma0" with 999999 as the default.
void CSolverDataDock::on_m_pHybridSigma0E_editingFinished()
{
    double value = 0;
    if (m_bIsUpdating || !readOptional(ui->m_pHybridSigma0E->text(), &value))
        return;
    editSolver([value](CSolver& solver) { solver.setNumericalHybridSigma0(value); });
}

// --- Multigrid --------------------------------------------------------------------------

void CSolverDataDock::on_m_pMultigridLevelE_valueChanged(int value)
{
    editSolver([value](CSolver& solver) { solver.setParameter("Numerical.MultigridLevel", qint64(value), qint64(1)); });
}

// The result is the deepest level that all zones allow together. A zone of 65 x 33 x 1 points has
// 64 and 32 cells, which halve 6 and 5 times, and its third dimension is skipped, so it allows 5 +
// 1 = 6. A second zone of 49 x 25 x 25 points has 48 and 24 cells, halving 4 and 3 times, and
// lowers the result to 4.
qint64 CSolverDataDock::maximumMultigridLevel() const
{
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return 1;
    // INT_MAX stands for "no zone has set a limit yet" and must not reach the caller, which is why
    // the return line tests for it.
    qint64 limit = INT_MAX;
    for (const CItem* zone : simulation->getItemList(ItemTypeZone))
    {
        // A zone cannot push the limit below 1, since the fewest halvings are 0 and one is added.
        // Once the limit is 1 the remaining zones cannot change it.
        if (limit < 2)
            break;
        const IVector3D dimension = zone->getGridDimension();
        // Each dimension of 3 points or more allows one level more than the times its
        // cell count halves evenly; smaller ones impose nothing.
        int fewest = INT_MAX;
        // The smallest count among the dimensions decides, because a level has to halve all of
        // them at once. Dimensions below 3 points are left out, which also keeps zero away from
        // halvings.
        for (qint64 n : {dimension.i, dimension.j, dimension.k})
            if (n >= 3)
                fewest = qMin(fewest, halvings(n - 1));
        // A zone whose dimensions are all below 3 points sets no limit and leaves the result to
        // the other zones.
        if (fewest != INT_MAX)
            limit = qMin<qint64>(limit, fewest + 1);
    }
    // With no zones, or none that sets a limit, the answer is the single level 1 and not an
    // unlimited number.
    return limit == INT_MAX ? 1 : limit;
}

void CSolverDataDock::on_m_pMultigridLevelMaxB_clicked()
{
    if (!boundSimulation())
        return;
    // A level beyond the spin box is taken at its maximum, in one step.
    const int level = int(qBound<qint64>(ui->m_pMultigridLevelE->minimum(), maximumMultigridLevel(),
                                         ui->m_pMultigridLevelE->maximum()));
    // setValue sends valueChanged just when the number differs from the one shown, so it cannot be
    // relied on to store the level.
    ui->m_pMultigridLevelE->setValue(level);
    // The direct call stores the level even if the spin box already showed it. When setValue did
    // send its signal, the same level is simply stored a second time.
    on_m_pMultigridLevelE_valueChanged(level);
}

// The default travels with each call because the counters differ: 0 for the initial and defect
// iterations, 2 for fine to coarse and 3 for coarse to fine. Each one matches the default that
// refreshNumericalPage reads with.
void CSolverDataDock::writeIterations(const QString& key, int value, qint64 def)
{
    if (m_bIsUpdating)
        return;
    editSolver([key, value, def](CSolver& solver) { solver.setParameter(key, qint64(value), def); });
}

void CSolverDataDock::on_m_pMultigridInitIterationsE_valueChanged(int value)
{
    writeIterations("Numerical.MultigridInitIterations", value, 0);
}

void CSolverDataDock::on_m_pMultigridDefectIterationsE_valueChanged(int value)
{
    writeIterations("Numerical.MultigridDefectIterations", value, 0);
}

void CSolverDataDock::on_m_pMultigridFineToCoarseE_valueChanged(int value)
{
    writeIterations("Numerical.MultigridFineToCoarseIterations", value, 2);
}

void CSolverDataDock::on_m_pMultigridCoarseToFineE_valueChanged(int value)
{
    writeIterations("Numerical.MultigridCoarseToFineIterations", value, 3);
}

// The iteration count on the coarsest level has a default of 6, here and in the refresh.
void CSolverDataDock::on_m_pMultigridCoarsestIterationsE_valueChanged(int value)
{
    editSolver([value](CSolver& solver) {
        solver.setParameter("Numerical.MultigridCoarsestIterations", qint64(value), qint64(6));
    });
}

void CSolverDataDock::on_m_pMultigridDampingCB_clicked(bool checked)
{
    if (m_bIsUpdating)
        return;
    // Value and default are both bool here, and the refresh reads the key with getParameterBool.
    // The check box above that stores 1 or 0 is the exception.
    editSolver([checked](CSolver& solver) { solver.setParameter("Numerical.MultigridDamp", checked, false); });
}

// --- Gradients, preconditioning, axisymmetric mode, ΔQ, excluded directions ---------------

void CSolverDataDock::on_m_pTurbLHSCB_currentIndexChanged(int index)
{
    // The box position is stored as the value, so an index of -1, sent when nothing is selected,
    // must not get through.
    if (index < 0)
        return;
    editSolver([index](CSolver& solver) { solver.setParameter("Turb.TurbLHS", qint64(index), qint64(0)); });
}

void CSolverDataDock::on_m_pTurbRHSCB_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    // The right-hand side defaults to 1 and the left-hand side to 0. The refresh uses the same
    // pair, so swapping one of them here would show a choice that was not made.
    editSolver([index](CSolver& solver) { solver.setParameter("Turb.TurbRHS", qint64(index), qint64(1)); });
}

void CSolverDataDock::on_m_pLowMachPreconditioningCB_clicked(bool checked)
{
    editSolver([checked](CSolver& solver) { solver.setParameter("Numerical.LowMachPreconditioning", checked, false); });
}

void CSolverDataDock::on_m_pAxisymmetricModeCB_clicked(bool checked)
{
    // If the edit does not go through, the dependent fields stay as they are, so they do not
    // announce a mode the solver has not taken on.
    if (!editSolver([checked](CSolver& solver) { solver.setParameter("Numerical.AxisymmetricMode", checked, false); }))
        return;
    enableAll({ui->m_pUniformDT, ui->m_pAxisymmetricAngleT, ui->m_pAxisymmetricAngleE}, checked);
}

void CSolverDataDock::on_m_pAxisymmetricAngleE_editingFinished()
{
    // The widget judges its own text, and the number is fetched only after that check has passed.
    if (!ui->m_pAxisymmetricAngleE->isValid())
        return;
    const double value = ui->m_pAxisymmetricAngleE->getDoubleValue();
    editSolver([value](CSolver& solver) { solver.setParameter("Numerical.AxisymmetricAngleDeg", value, NotSet); });
}

void CSolverDataDock::on_m_pUniformDT_clicked(bool checked)
{
    // The default is true, so a solver without this key counts as using a uniform time step, and
    // the refresh ticks the box in that case.
    editSolver([checked](CSolver& solver) { solver.setParameter("Numerical.UniformDT", checked, true); });
}

// An empty field means the neutral factor 1.0 instead of "not set", which sets these fields apart
// from the relaxation factors. Empty text stores 1.0, "0.5" stores 0.5, and "-1" or unreadable
// text stores nothing.
void CSolverDataDock::writeDeltaQ(const QString& key, const QString& text)
{
    double value = 0;
    const FiniteText_e kind = readFiniteNumber(text, &value);
    if (m_bIsUpdating || kind == FiniteTextInvalid || (kind == FiniteTextNumber && value < 0))
        return;
    // The replacement comes after the checks because the number belonging to an empty text carries
    // no meaning and must not be tested or stored.
    if (kind == FiniteTextEmpty)
        value = 1.0;
    editSolver([key, value](CSolver& solver) { solver.setParameter(key, value, 1.0); });
}

void CSolverDataDock::on_m_pDeltaQMassE_editingFinished()
{
    writeDeltaQ("Numerical.DeltaQMass", ui->m_pDeltaQMassE->text());
}

void CSolverDataDock::on_m_pDeltaQMomE_editingFinished()
{
    writeDeltaQ("Numerical.DeltaQMom", ui->m_pDeltaQMomE->text());
}

void CSolverDataDock::on_m_pDeltaQEnergyE_editingFinished()
{
    writeDeltaQ("Numerical.DeltaQEnergy", ui->m_pDeltaQEnergyE->text());
}

void CSolverDataDock::on_m_pDeltaQTurbE_editingFinished()
{
    writeDeltaQ("Numerical.DeltaQTurb", ui->m_pDeltaQTurbE->text());
}

void CSolverDataDock::on_m_pDeltaQPhiE_editingFinished()
{
    writeDeltaQ("Numerical.DeltaQPhi", ui->m_pDeltaQPhiE->text());
}

// The direction is the index 0, 1 or 2 for I, J and K. The three check boxes pass these numbers,
// and refreshNumericalPage asks for the same ones.
void CSolverDataDock::setExcludedTimeStepDirection(qint64 direction, bool checked)
{
    editSolver([direction, checked](CSolver& solver) {
        solver.setNumericalExcludedTimeStepCalculation(direction, checked);
    });
}

void CSolverDataDock::on_m_pExcludedTimeStepDirectionICB_clicked(bool checked)
{
    setExcludedTimeStepDirection(0, checked);
}

void CSolverDataDock::on_m_pExcludedTimeStepDirectionJCB_clicked(bool checked)
{
    setExcludedTimeStepDirection(1, checked);
}

void CSolverDataDock::on_m_pExcludedTimeStepDirectionKCB_clicked(bool checked)
{
    setExcludedTimeStepDirection(2, checked);
}

// --- Rules reaching the other pages ------------------------------------------------------

void CSolverDataDock::applyPhysicalModelRule()
{
    // Everything below is worked out from the solver's stored values and not from the widgets, so
    // the rule gives the same result after a user's change and during a refresh. It changes what
    // can be used, not what is stored.
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const CSolver& solver = simulation->getSolver();
    const qint64 model = solver.getNumericalPhysicalModel();
    // The widgets fall into three groups: those for MCG, those shared by MPG and GEOS, and those
    // for GEOS alone. With GEOS selected the last two groups are enabled together.
    const bool mcg = model == PhysicalModelMCG;
    const bool phases = model == PhysicalModelMPG || model == PhysicalModelGEOS;
    const qint64 chemistry = solver.getYuvoChemicalKinetics();
    // A solver without a stored preset counts as using Dunn-Kang with 5 species, so the reactions
    // file stays disabled until the custom preset is chosen.
    const bool customPreset = solver.getParameterInt("Yuvo.MCGPreset", MCGPresetDunnKang_5sp) == MCGPresetCustom;
    const qint64 diffusion = solver.getYuvoMassDiffusion();

    // A separate vibrational temperature needs the MCG model and non-equilibrium relaxation at
    // once, so either choice alone leaves the field disabled.
    enableAll({ui->m_pVibrationalTemperatureT, ui->m_pVibrationalTemperatureE},
               mcg && solver.getYuvoThermalRelaxation() == ThermalRelaxationNonEquilibrium);
    enableAll({ui->m_pMCGPresetT, ui->m_pMCGPresetCB, ui->m_pDisableChemicalKineticsCB}, mcg);
    // The reactions file needs the custom preset on top of the model, while the other chemistry
    // inputs next to it depend on the model alone.
    enableAll({ui->m_pReactionsFileT, ui->m_pReactionsFileE, ui->m_pReactionsFileB}, mcg && customPreset);
    enableAll({ui->m_pBriscaDBPathT, ui->m_pBriscaDBPathE, ui->m_pBriscaDBPathB}, mcg);
    enableAll({ui->m_pDominantComponentT, ui->m_pDominantComponentE, ui->m_pSetDefaultFractionB,
                ui->m_pComponentsTable},
               mcg);
    // The add and remove buttons follow the preset's own rule: every editable preset.
    enableAll({ui->m_pRemoveComponentB, ui->m_pAddComponentB},
               mcg && isEditablePreset(solver.getParameterInt("Yuvo.MCGPreset", MCGPresetDunnKang_5sp)));
    // This is the one widget here that works the other way round: MCG disables it and the other
    // models enable it.
    ui->m_pLowMachPreconditioningCB->setEnabled(!mcg);
    // The condition repeats the one in applyMethodRule, because a change of model and a change of
    // method can each turn this factor on or off.
    enableAll({ui->m_pSORNEQT, ui->m_pSORNEQE}, mcg && solver.getNumericalMethod() != MethodExplicit);

    // Which chemistry widgets show at all follows the kinetics.
    applyKineticsRule(chemistry);

    enableAll({ui->m_pSolveGasCB, ui->m_pGasFractionT, ui->m_pGasFractionE, ui->m_pSolveVaporCB,
                ui->m_pVaporFractionT, ui->m_pVaporFractionE, ui->m_pFractionWarningT, ui->m_pCavitationHeadlineT,
                ui->m_pCavitationDestructionT, ui->m_pCavitationDestructionCB, ui->m_pCavitationDestructionValueT,
                ui->m_pCavitationDestructionValueE, ui->m_pCavitationProductionT, ui->m_pCavitationProductionCB,
                ui->m_pCavitationProductionValueT, ui->m_pCavitationProductionValueE, ui->m_pGravitationT,
                ui->m_pGravitationSchemeT, ui->m_pGravitationSchemeCB, ui->m_pGravitationTimeSplitT,
                ui->m_pGravitationTimeSplitCB, ui->m_pGravitationVectorT, ui->m_pGravitationVectorE},
               phases);
    enableAll({ui->m_pGEOSModelT,  ui->m_pGasModelT,    ui->m_pGasModelCB,    ui->m_pGasCpT,      ui->m_pGasCpE,
                ui->m_pGasGammaT,   ui->m_pGasGammaE,    ui->m_pGasAT,         ui->m_pGasAE,       ui->m_pGasBT,
                ui->m_pGasBE,       ui->m_pGasCT,        ui->m_pGasCE,         ui->m_pVaporModelT, ui->m_pVaporModelCB,
                ui->m_pVaporCpT,    ui->m_pVaporCpE,     ui->m_pVaporGammaT,   ui->m_pVaporGammaE, ui->m_pVaporAT,
                ui->m_pVaporAE,     ui->m_pVaporBT,      ui->m_pVaporBE,       ui->m_pVaporCT,     ui->m_pVaporCE,
                ui->m_pLiquidModelT, ui->m_pLiquidModelCB, ui->m_pLiquidCpT,  ui->m_pLiquidCpE,   ui->m_pLiquidGammaT,
                ui->m_pLiquidGammaE, ui->m_pLiquidAT,    ui->m_pLiquidAE,      ui->m_pLiquidBT,    ui->m_pLiquidBE,
                ui->m_pLiquidCT,    ui->m_pLiquidCE},
               model == PhysicalModelGEOS);
    enableAll({ui->m_pMassDiffusionT, ui->m_pMassDiffusionCB}, mcg);
    // The number field has a use for the Lewis and Schmidt settings. With another diffusion
    // setting the selection box stays enabled and just the number is disabled.
    enableAll({ui->m_pMassDiffusionValueT, ui->m_pMassDiffusionValueE},
               mcg && (diffusion == MassDiffusionLewis || diffusion == MassDiffusionSchmidt));
    enableAll({ui->m_pTurbSchmidtT, ui->m_pTurbSchmidtE, ui->m_pCanteraDBFileT, ui->m_pCanteraDBFileE,
                ui->m_pCanteraDBFileB, ui->m_pChemicalKineticsT, ui->m_pChemicalKineticsCB, ui->m_pThermalRelaxationT,
                ui->m_pThermalRelaxationCB, ui->m_pTransportModelT, ui->m_pTransportModelCB},
               mcg);
    // The viscous model is a further choice under the Wilke transport model and is disabled for
    // the others.
    enableAll({ui->m_pViscousModelT, ui->m_pViscousModelCB},
               mcg && solver.getYuvoTransportModel() == TransportModelWilke);
    enableAll({ui->m_pChemicalEquillibriumT, ui->m_pChemicalEquillibriumCB, ui->m_pNeqModelLimiterT,
                ui->m_pNeqModelLimiterCB, ui->m_pNeqModelSchemeT, ui->m_pNeqModelSchemeCB, ui->m_pNeqSubIterT,
                ui->m_pNeqSubIterE, ui->m_pTabulateCB},
               mcg);
    // The named list keeps its array of pointers alive until the end of the function, so it can be
    // passed on in a later statement.
    const std::initializer_list<QWidget*> tabulation = {
        ui->m_pTabulatePMinT, ui->m_pTabulatePMinE,       ui->m_pTabulatePMaxT,          ui->m_pTabulatePMaxE,
        ui->m_pTabulateTMinE, ui->m_pTabulateTMaxE,       ui->m_pTabulatePressureT,      ui->m_pTabulateTemperatureT,
        ui->m_pTabulationResolutionT, ui->m_pTabulationResolutionE};
    enableAll(tabulation, mcg);

    const bool gas = solver.getParameterBool("Flow.SolveGas", false);
    const bool vapor = solver.getParameterBool("Flow.SolveVapor", false);
    // The cutoff limits need a two-phase model and the switch of their own phase. With MPG, gas
    // solved and vapor not solved, the gas limits are enabled and the vapor limits are disabled.
    enableAll({ui->m_pGasFractionCutoffT, ui->m_pGasFractionCutoffMin, ui->m_pGasFractionCutoffMax}, phases && gas);
    enableAll({ui->m_pVaporFractionCutoffT, ui->m_pVaporFractionCutoffMin, ui->m_pVaporFractionCutoffMax},
               phases && vapor);
    enableAll({ui->m_pGravitationReferencePointT, ui->m_pGravitationReferencePointE,
                ui->m_pGravitationReferencePointB},
               phases);
}

void CSolverDataDock::applyEquationSetRule()
{
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const CSolver& solver = simulation->getSolver();
    const bool turbulent = solver.getNumericalEquationSet() == EquationSetTurbulent;
    enableAll({ui->m_pTurbModelT, ui->m_pTurbModelCB, ui->m_pHybridModelT, ui->m_pHybridModelCB,
                ui->m_pExactWallDistance},
               turbulent);
    // The turbulence rules follow the general switch, so for a widget touched by both, their
    // result is the one that stands.
    applyTurbulenceRules();
    // This is the counterpart of the turbulence line in applyMethodRule, evaluated here for a
    // change of the equation set.
    enableAll({ui->m_pSORTurbT, ui->m_pSORTurbE}, turbulent && solver.getNumericalMethod() != MethodExplicit);
}

// --- Refresh -----------------------------------------------------------------------------

void CSolverDataDock::refreshNumericalPage(const CDravoSimulation& simulation)
{
    // The tick and the visibility are set separately, because setChecked does not send the clicked
    // signal.
    const bool advanced = simulation.getAdvanceButton(1);
    ui->m_pAdvanceNumericalCB->setChecked(advanced);
    showAdvanceNumerical(advanced);

    const CSolver& solver = simulation.getSolver();
    ui->m_pPhysicalModelCB->setCurrentIndex(positionOf(getPhysicalModelValueList(), solver.getNumericalPhysicalModel()));
    // The rule is called outright and not left to the combo box. setCurrentIndex sends no signal
    // when the index stays the same, and the handler returns early while the page is being
    // updated.
    applyPhysicalModelRule();
    ui->m_pEquationSetCB->setCurrentIndex(positionOf(getEquationSetValueList(), solver.getNumericalEquationSet()));
    applyEquationSetRule();
    ui->m_pVeskoCB->setChecked(solver.getParameterInt("Numerical.IsRunningVesko", 0) != 0);
    const qint64 marching = solver.getNumericalTimeMarching();
    ui->m_pTimeMarchingCB->setCurrentIndex(positionOf(getTimeMarchingValueList(), marching));
    applyTimeMarchingRule(marching);
    ui->m_pTemporalOrderCB->setCurrentIndex(
        positionOf(getTemporalOrderValueList(), solver.getParameterInt("Numerical.TemporalOrder", 0)));
    const qint64 method = solver.getNumericalMethod();
    ui->m_pMethodCB->setCurrentIndex(positionOf(getMethodValueList(), method));
    // This call also fills the scheme box and selects the stored scheme, which is why no separate
    // line for that box follows.
    applyMethodRule(method);
    const qint64 order = solver.getParameterInt("Numerical.SpatialOrder", 2);
    ui->m_pSpatialOrderCB->setCurrentIndex(positionOf(getSpatialOrderValueList(), order));
    applySpatialOrderRule(order);
    ui->m_pSpatialOrderSubTypeCB->setCurrentIndex(
        positionOf(getOrderSubTypeValueList(), solver.getNumericalSpatialOrderSubType()));
    ui->m_pSpatialOrderEpsilonE->setText(numberText(solver.getParameterDouble("Numerical.SpatialOrderEpsilon", NotSet)));
    // Parameters are 64-bit while spin boxes hold an int, so stored counts pass through clampToInt
    // before they are shown.
    ui->m_pSubIterE->setValue(clampToInt(solver.getParameterInt("Numerical.SubIterAmount", 1)));
    enableAll({ui->m_pSubIterT, ui->m_pSubIterE},
               method != MethodExplicit && solver.getNumericalImplicitNumericalScheme() == ImplicitSchemeDDADII);
    ui->m_pLimiterCB->setCurrentIndex(positionOf(getLimiterValueList(), solver.getNumericalLimiter()));
    ui->m_pLimiterParameterE->setText(numberText(solver.getParameterDouble("Numerical.LimiterParameter", NotSet)));

    const qint64 flux = solver.getNumericalConvectionFlux();
    ui->m_pConvectionFluxCB->setCurrentIndex(positionOf(getConvectionFluxValueList(), flux));
    // Setting an index that is already current sends no signal, so the delta fields are shown or
    // hidden here again for the stored flux.
    showAll({ui->m_pFluxDeltaT, ui->m_pFluxDeltaE}, flux == ConvectionFluxMAPS);
    ui->m_pFluxDeltaE->setText(numberText(solver.getParameterDouble("Numerical.ConvectionFluxDelta", NotSet)));
    const qint64 jacobian = solver.getNumericalConvectionJacobian();
    ui->m_pConvectionJacobianCB->setCurrentIndex(positionOf(getConvectionJacobianValueList(), jacobian));
    showAll({ui->m_pJacobianDeltaT, ui->m_pJacobianDeltaE}, jacobian == ConvectionJacobianMAPS);
    ui->m_pJacobianDeltaE->setText(numberText(solver.getParameterDouble("Numerical.ConvectionJacobianDelta", NotSet)));
    ui->m_pSORMFE->setText(numberText(solver.getParameterDouble("Numerical.MFSOR", NotSet)));
    ui->m_pSORTurbE->setText(numberText(solver.getParameterDouble("Numerical.TurbSOR", NotSet)));
    ui->m_pSORNEQE->setText(numberText(solver.getParameterDouble("Numerical.NEQSOR", NotSet)));

    const qint64 blend = solver.getParameterInt("Numerical.HybridBlendFunction", 0);
    ui->m_pHybridBlendFunctionCB->setCurrentIndex(positionOf(getHybridBlendValueList(), blend));
    applyHybridRule(blend);
    // This box stores positions, so itemIndex checks the stored number against the box itself in
    // place of a value list.
    ui->m_pHybridCentralOrderCB->setCurrentIndex(
        itemIndex(ui->m_pHybridCentralOrderCB, solver.getParameterInt("Numerical.HybridCentralOrder", 0)));
    ui->m_pHybridSigma0E->setText(numberText(solver.getParameterDouble("Numerical.HybridSigma0", NotSet), 10));

    ui->m_pMultigridLevelE->setValue(clampToInt(solver.getParameterInt("Numerical.MultigridLevel", 1)));
    ui->m_pMultigridInitIterationsE->setValue(
        clampToInt(solver.getParameterInt("Numerical.MultigridInitIterations", 0)));
    ui->m_pMultigridDefectIterationsE->setValue(
        clampToInt(solver.getParameterInt("Numerical.MultigridDefectIterations", 0)));
    ui->m_pMultigridDampingCB->setChecked(solver.getParameterBool("Numerical.MultigridDamp", false));
    ui->m_pMultigridFineToCoarseE->setValue(
        clampToInt(solver.getParameterInt("Numerical.MultigridFineToCoarseIterations", 2)));
    ui->m_pMultigridCoarseToFineE->setValue(
        clampToInt(solver.getParameterInt("Numerical.MultigridCoarseToFineIterations", 3)));
    ui->m_pMultigridCoarsestIterationsE->setValue(
        clampToInt(solver.getParameterInt("Numerical.MultigridCoarsestIterations", 6)));

    ui->m_pTurbLHSCB->setCurrentIndex(itemIndex(ui->m_pTurbLHSCB, solver.getParameterInt("Turb.TurbLHS", 0)));
    ui->m_pTurbRHSCB->setCurrentIndex(itemIndex(ui->m_pTurbRHSCB, solver.getParameterInt("Turb.TurbRHS", 1)));

    const bool axisymmetric = solver.getParameterBool("Numerical.AxisymmetricMode", false);
    ui->m_pAxisymmetricModeCB->setChecked(axisymmetric);
    ui->m_pAxisymmetricAngleE->setText(
        numberText(solver.getParameterDouble("Numerical.AxisymmetricAngleDeg", NotSet)));
    enableAll({ui->m_pUniformDT, ui->m_pAxisymmetricAngleT, ui->m_pAxisymmetricAngleE}, axisymmetric);
    // The tick is set whether or not axisymmetric mode is on, so a disabled box still shows the
    // stored choice.
    ui->m_pUniformDT->setChecked(solver.getParameterBool("Numerical.UniformDT", true));
    ui->m_pLowMachPreconditioningCB->setChecked(solver.getParameterBool("Numerical.LowMachPreconditioning", false));

    // These factors have a default of 1.0 and no "not set" state, so they are printed directly
    // with up to six significant digits: 1.0 appears as "1" and 0.25 as "0.25".
    ui->m_pDeltaQMassE->setText(QString::number(solver.getParameterDouble("Numerical.DeltaQMass", 1.0), 'g', 6));
    ui->m_pDeltaQMomE->setText(QString::number(solver.getParameterDouble("Numerical.DeltaQMom", 1.0), 'g', 6));
    ui->m_pDeltaQEnergyE->setText(QString::number(solver.getParameterDouble("Numerical.DeltaQEnergy", 1.0), 'g', 6));
    ui->m_pDeltaQTurbE->setText(QString::number(solver.getParameterDouble("Numerical.DeltaQTurb", 1.0), 'g', 6));
    ui->m_pDeltaQPhiE->setText(QString::number(solver.getParameterDouble("Numerical.DeltaQPhi", 1.0), 'g', 6));

    ui->m_pExcludedTimeStepDirectionICB->setChecked(solver.getNumericalExcludedTimeStepCalculation(0));
    ui->m_pExcludedTimeStepDirectionJCB->setChecked(solver.getNumericalExcludedTimeStepCalculation(1));
    ui->m_pExcludedTimeStepDirectionKCB->setChecked(solver.getNumericalExcludedTimeStepCalculation(2));
}
