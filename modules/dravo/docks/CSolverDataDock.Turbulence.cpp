// The Turbulence Model page and its enabling rules.

#include "modules/dravo/docks/CSolverDataDock.h"

#include "ui_CSolverDataDock.h"

#include "modules/dravo/model/CDravoSimulation.h"
#include "ui/widgets/FiniteNumber.h"

#include <QScopedValueRollback>

namespace
{
// Marks an optional number that has no value. The slots pass it as the default when they write,
// and refreshTurbulencePage() compares with it exactly.
constexpr double NotSet = 999999;
} // namespace

// Stores the model together with a hybrid choice that fits it, then rebuilds the hybrid list and
// the enabling. The last two read from the solver, so they must come after the edit.
void CSolverDataDock::on_m_pTurbModelCB_currentIndexChanged(int index)
{
    const CDravoSimulation* simulation = boundSimulation();
    if (m_bIsUpdating || !simulation)
        return;
    const qint64 model = valueAt(getTurbModelValueList(), index);
    // The hybrid model follows into the same step: one the new model does not offer becomes None.
    const QVector<int> hybrids = getHybridModelValueList(TurbulenceModel_e(model));
    // indexOf() gives -1 for a hybrid the new model lacks, and qMax turns that into position 0.
    // With a stored 4 and a list of 0, 1, 2, the position becomes 0 and the stored hybrid becomes
    // 0.
    const int keep = qMax(0, hybrids.indexOf(int(simulation->getSolver().getParameterInt("Turb.HybridModel", 0))));
    const qint64 hybrid = valueAt(hybrids, keep);
    // Both values go into one edit, so there is no step in between where the new model stands with
    // a hybrid it does not offer.
    editSolver([model, hybrid](CSolver& solver) {
        solver.setTurbModel(model);
        solver.setParameter("Turb.HybridModel", hybrid, qint64(0));
    });
    refillHybridCombo(model);
    applyTurbulenceRules();
}

// Offers the hybrids of the given model and selects the stored one. The model is a parameter, but
// the selection comes from the solver, so both must already belong together.
void CSolverDataDock::refillHybridCombo(qint64 model)
{
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const QVector<int> hybrids = getHybridModelValueList(TurbulenceModel_e(model));
    // Filling a combo box makes it emit index changes. With the flag set, the hybrid slot returns
    // at once and does not store a passing position. The previous value returns at the end of the
    // scope, so a flag set by an outer refresh stays set.
    const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
    fillCombo(ui->m_pHybridModelCB, hybrids, getHybridModelDisplayNameList());
    ui->m_pHybridModelCB->setCurrentIndex(
        positionOf(hybrids, simulation->getSolver().getParameterInt("Turb.HybridModel", 0)));
}

void CSolverDataDock::on_m_pHybridModelCB_currentIndexChanged(int index)
{
    const CDravoSimulation* simulation = boundSimulation();
    if (m_bIsUpdating || !simulation)
        return;
    // A position has meaning only within the current model's list, so the list is built from the
    // solver's model, the same way refillHybridCombo() was given it.
    const qint64 hybrid =
        valueAt(getHybridModelValueList(TurbulenceModel_e(simulation->getSolver().getTurbModel())), index);
    editSolver([hybrid](CSolver& solver) { solver.setParameter("Turb.HybridModel", hybrid, qint64(0)); });
    applyTurbulenceRules();
}

void CSolverDataDock::on_m_pFkMethodCB_currentIndexChanged(int index)
{
    if (!boundSimulation())
        return;
    const qint64 method = valueAt(getFkMethodValueList(), index);
    editSolver([method](CSolver& solver) { solver.setParameter("Turb.FkMethod", method, qint64(1)); });
    // The choice of method decides whether the value field is open, so the rules run again after
    // the write.
    applyTurbulenceRules();
}

void CSolverDataDock::on_m_pFkValueE_editingFinished()
{
    double value = 0;
    // A text that readOptional() refuses leaves the stored value alone.
    if (m_bIsUpdating || !readOptional(ui->m_pFkValueE->text(), &value))
        return;
    editSolver([value](CSolver& solver) { solver.setParameter("Turb.FkValue", value, NotSet); });
}

void CSolverDataDock::on_m_pSGSLengthCB_currentIndexChanged(int index)
{
    const qint64 length = valueAt(getSGSLengthValueList(), index);
    editSolver([length](CSolver& solver) { solver.setParameter("Turb.SGSLength", length, qint64(1)); });
}

void CSolverDataDock::on_m_pGISShieldCB_currentIndexChanged(int index)
{
    if (!boundSimulation())
        return;
    const qint64 shield = valueAt(getGISShieldValueList(), index);
    editSolver([shield](CSolver& solver) { solver.setParameter("Turb.GISShield", shield, qint64(0)); });
    // The wall distance widgets depend on this choice and have to follow it.
    applyTurbulenceRules();
}

void CSolverDataDock::on_m_pGISWallDistanceCB_clicked(bool checked)
{
    if (!boundSimulation())
        return;
    editSolver([checked](CSolver& solver) { solver.setParameter("Turb.GISWallDistanceShield", checked, false); });
    // Opens or closes the distance field beside the check box, using the value just stored.
    applyTurbulenceRules();
}

void CSolverDataDock::on_m_pGISWallDistanceE_editingFinished()
{
    double value = 0;
    if (m_bIsUpdating || !readOptional(ui->m_pGISWallDistanceE->text(), &value))
        return;
    editSolver([value](CSolver& solver) { solver.setParameter("Turb.GISWallDistanceValue", value, NotSet); });
}

void CSolverDataDock::on_m_pTurbOrderCB_currentIndexChanged(int index)
{
    if (!boundSimulation())
        return;
    const qint64 order = valueAt(getTurbOrderValueList(), index);
    editSolver([order](CSolver& solver) { solver.setParameter("Turb.TurbOrder", order, qint64(0)); });
    // An order of 0 closes the limiter, any other opens it.
    applyTurbulenceRules();
}

void CSolverDataDock::on_m_pTurbLimiterCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating)
        return;
    const qint64 limiter = valueAt(getTurbLimiterValueList(), index);
    // No other widget depends on the limiter, so the rules need not run, unlike after the order or
    // the scheme.
    editSolver([limiter](CSolver& solver) { solver.setTurbLimiter(limiter); });
}

void CSolverDataDock::on_m_pTurbSchemeCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating || !boundSimulation())
        return;
    const qint64 scheme = valueAt(getTurbSchemeValueList(), index);
    editSolver([scheme](CSolver& solver) { solver.setTurbScheme(scheme); });
    // The field for the sub-iterations is open for scheme 4 only.
    applyTurbulenceRules();
}

void CSolverDataDock::on_m_pTurbSubIterE_valueChanged(int value)
{
    if (m_bIsUpdating)
        return;
    // The value is widened to qint64, the integer type this page uses for its numeric parameters.
    editSolver([value](CSolver& solver) { solver.setParameter("Turb.TurbSubIterAmount", qint64(value), qint64(1)); });
}

void CSolverDataDock::on_m_pTurbViscousityE_valueChanged(double value)
{
    if (m_bIsUpdating)
        return;
    // The spin box's minimum reads "Default": not set.
    const double stored = value <= ui->m_pTurbViscousityE->minimum() ? NotSet : value;
    editSolver([stored](CSolver& solver) { solver.setParameter("Turb.TurbViscousity", stored, NotSet); });
}

void CSolverDataDock::on_m_pTurbIntensityE_valueChanged(double value)
{
    if (m_bIsUpdating)
        return;
    // The same rule as for the viscosity: the lowest position means not set, so the minimum itself
    // cannot be stored as a number.
    const double stored = value <= ui->m_pTurbIntensityE->minimum() ? NotSet : value;
    editSolver([stored](CSolver& solver) { solver.setParameter("Turb.TurbIntensity", stored, NotSet); });
}

void CSolverDataDock::on_m_pRealizeRSMCB_currentIndexChanged(int index)
{
    // The position is stored directly, without a value list, so -1 for no selection must be kept
    // out.
    if (m_bIsUpdating || index < 0)
        return;
    editSolver([index](CSolver& solver) { solver.setParameter("Turb.RealizeRSM", qint64(index), qint64(0)); });
}

void CSolverDataDock::on_m_pTurbConvectionJacobianCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating)
        return;
    const qint64 jacobian = valueAt(getTurbConvectionJacobianValueList(), index);
    editSolver([jacobian](CSolver& solver) { solver.setParameter("Turb.ConvectionJacobian", jacobian, qint64(1)); });
}

void CSolverDataDock::on_m_pCompressCorrectionCB_clicked(bool checked)
{
    if (m_bIsUpdating)
        return;
    editSolver([checked](CSolver& solver) { solver.setParameter("Turb.CompressCorrection", checked, false); });
}

void CSolverDataDock::on_m_pMixLayerCorrectionCB_clicked(bool checked)
{
    if (m_bIsUpdating)
        return;
    editSolver([checked](CSolver& solver) { solver.setParameter("Turb.MixLayerCorrection", checked, false); });
}

void CSolverDataDock::on_m_pExactWallDistance_clicked(bool checked)
{
    if (m_bIsUpdating)
        return;
    editSolver([checked](CSolver& solver) { solver.setParameter("Chimera.ExactWallDistance", checked, false); });
}

// Derives the enabled state of the page from the solver alone, never from the widgets, so a slot
// must store its value before calling this. Only the enabling changes: the parameters behind a
// closed widget keep their values and show again when it opens.
void CSolverDataDock::applyTurbulenceRules()
{
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const CSolver& solver = simulation->getSolver();
    // Every rule below includes this condition, so a run with another equation set closes all the
    // widgets handled here.
    const bool turbulent = solver.getNumericalEquationSet() == EquationSetTurbulent;
    const qint64 model = solver.getTurbModel();
    const qint64 hybrid = solver.getParameterInt("Turb.HybridModel", 0);
    // Needs a hybrid model as well as a shield. The shield number stays stored when the hybrid
    // returns to 0, so testing it alone would leave the distance widgets open.
    const bool shield = turbulent && hybrid != 0 && solver.getParameterInt("Turb.GISShield", 0) != 0;

    // Holds only for the SST model with hybrid 4. In that state the compressibility check box
    // below is closed, since it asks for hybrid 0.
    const bool pans = turbulent && model == TurbModelSST && hybrid == 4;
    enableAll({ui->m_pFkMethodT, ui->m_pFkMethodCB}, pans);
    // The value is open for method 0 only. A solver without the parameter reads as 1 and keeps it
    // closed.
    enableAll({ui->m_pFkValueT, ui->m_pFkValueE}, pans && solver.getParameterInt("Turb.FkMethod", 1) == 0);
    ui->m_pCompressCorrectionCB->setEnabled(turbulent && (model == TurbModelSST || model == TurbModelTNT) &&
                                            hybrid == 0);
    ui->m_pMixLayerCorrectionCB->setEnabled(turbulent && model == TurbModelSA);
    enableAll({ui->m_pTurbOrderT, ui->m_pTurbOrderCB, ui->m_pTurbSchemeT, ui->m_pTurbSchemeCB,
                ui->m_pTurbIntensityT, ui->m_pTurbIntensityE},
               turbulent);
    enableAll({ui->m_pTurbLimiterT, ui->m_pTurbLimiterCB},
               turbulent && solver.getParameterInt("Turb.TurbOrder", 0) != 0);
    enableAll({ui->m_pTurbSubIterT, ui->m_pTurbSubIterE}, turbulent && solver.getTurbScheme() == 4);
    enableAll({ui->m_pTurbViscousityT, ui->m_pTurbViscousityE}, turbulent && model != TurbModelSA);
    enableAll({ui->m_pSGSLengthT, ui->m_pSGSLengthCB, ui->m_pGISShieldT, ui->m_pGISShieldCB},
               turbulent && hybrid != 0);
    ui->m_pGISWallDistanceCB->setEnabled(shield);
    // Two levels: the shield opens the check box, and the ticked check box opens the field. A
    // stored tick without a shield opens neither.
    ui->m_pGISWallDistanceE->setEnabled(shield && solver.getParameterBool("Turb.GISWallDistanceShield", false));
    enableAll({ui->m_pRealizeRSMT, ui->m_pRealizeRSMCB}, turbulent && model == TurbModelRSM);
    // The gradient estimation is written for turbulent runs only, so its widgets follow that too.
    enableAll({ui->m_pTurbGradientEstimationT, ui->m_pTurbLHST, ui->m_pTurbLHSCB, ui->m_pTurbRHST, ui->m_pTurbRHSCB},
               turbulent);
}

void CSolverDataDock::refreshTurbulencePage(const CDravoSimulation& simulation)
{
    const bool advanced = simulation.getAdvanceButton(2);
    ui->m_pAdvanceTurbCB->setChecked(advanced);
    // Called directly, so the advanced part matches the simulation even when the check box already
    // had the right state and emits nothing.
    showAdvanceTurb(advanced);

    const CSolver& solver = simulation.getSolver();
    const qint64 model = solver.getTurbModel();
    ui->m_pTurbModelCB->setCurrentIndex(positionOf(getTurbModelValueList(), model));
    // The list must be rebuilt for this model before a hybrid can be selected. The model's slot
    // cannot be relied on for it, because it returns early while the dock is updating.
    refillHybridCombo(model);
    ui->m_pFkMethodCB->setCurrentIndex(positionOf(getFkMethodValueList(), solver.getParameterInt("Turb.FkMethod", 1)));
    ui->m_pFkValueE->setText(numberText(solver.getTurbFkValue(), 10));
    ui->m_pCompressCorrectionCB->setChecked(solver.getParameterBool("Turb.CompressCorrection", false));
    ui->m_pMixLayerCorrectionCB->setChecked(solver.getParameterBool("Turb.MixLayerCorrection", false));
    ui->m_pTurbConvectionJacobianCB->setCurrentIndex(
        positionOf(getTurbConvectionJacobianValueList(), solver.getParameterInt("Turb.ConvectionJacobian", 1)));
    ui->m_pSGSLengthCB->setCurrentIndex(positionOf(getSGSLengthValueList(), solver.getParameterInt("Turb.SGSLength", 1)));
    ui->m_pGISShieldCB->setCurrentIndex(
        positionOf(getGISShieldValueList(), solver.getParameterInt("Turb.GISShield", 0)));
    ui->m_pGISWallDistanceCB->setChecked(solver.getParameterBool("Turb.GISWallDistanceShield", false));
    ui->m_pGISWallDistanceE->setText(numberText(solver.getTurbGISWallDistanceValue()));
    ui->m_pTurbOrderCB->setCurrentIndex(positionOf(getTurbOrderValueList(), solver.getParameterInt("Turb.TurbOrder", 0)));
    ui->m_pRealizeRSMCB->setCurrentIndex(itemIndex(ui->m_pRealizeRSMCB, solver.getParameterInt("Turb.RealizeRSM", 0)));
    ui->m_pTurbLimiterCB->setCurrentIndex(positionOf(getTurbLimiterValueList(), solver.getTurbLimiter()));
    ui->m_pTurbSchemeCB->setCurrentIndex(positionOf(getTurbSchemeValueList(), solver.getTurbScheme()));
    // One call covers every choice set above, since the rules read the solver and not the combo
    // boxes.
    applyTurbulenceRules();

    ui->m_pTurbSubIterE->setValue(clampToInt(solver.getParameterInt("Turb.TurbSubIterAmount", 1)));
    const double intensity = solver.getParameterDouble("Turb.TurbIntensity", NotSet);
    // The reverse of the slot: a missing value goes to the spin box's minimum, which the slot
    // turns back into NotSet. The viscosity below makes the same round trip. Passing 999999 to
    // setValue() would instead show the box's maximum or that number.
    ui->m_pTurbIntensityE->setValue(intensity == NotSet ? ui->m_pTurbIntensityE->minimum() : intensity);
    const double viscosity = solver.getParameterDouble("Turb.TurbViscousity", NotSet);
    ui->m_pTurbViscousityE->setValue(viscosity == NotSet ? ui->m_pTurbViscousityE->minimum() : viscosity);
    ui->m_pExactWallDistance->setChecked(solver.getParameterBool("Chimera.ExactWallDistance", false));
}
