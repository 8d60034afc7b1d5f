// The field edits of the flow, physical model, numerical scheme, turbulence,
// steps, CFL and reference pages; Close and the view's simulation.

#include "modules/pelmo/docks/CPelmoSolverDataDock.h"

#include "ui_CPelmoSolverDataDock.h"

#include "modules/pelmo/docks/PelmoSolverDockEdits.h"
#include "modules/pelmo/model/CPelmoSimulation.h"
#include "modules/pelmo/solver/PelmoTables.h"
#include "ui/widgets/CTextValidator.h"

using namespace PelmoDockEdits;

namespace
{
// A decimal integer typed into a field; empty text is the unset value.
bool readInteger(const QString& text, qint64* value)
{
    // Surrounding blanks are ignored, and text made only of blanks counts as empty.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
    {
        *value = qint64(NotSet);
        // Empty text is a success, so the caller goes on and stores the unset value.
        return true;
    }
    bool ok = false;
    *value = trimmed.toLongLong(&ok, 10);
    // A failed conversion leaves 0 in *value, so callers must test the result before using it.
    // "12" succeeds; "1.5" and "12abc" fail.
    return ok;
}
} // namespace

// Shared path of most real-number fields. The fields whose default is NotSet pass emptyUnset as
// true; those with a numeric default pass false.
void CPelmoSolverDataDock::storeRealField(const QString& key, const QString& text, double def, bool emptyUnset)
{
    double value = 0;
    // Text that readReal turns down ends here, and the stored value stays as it was.
    if (m_bIsUpdating || !readReal(text, emptyUnset, &value))
        return;
    editSimulation(store(key, value, def));
}

// Turns a combo row into the value to store, so the rows must stand in the order of the list. -1
// means there is nothing to store; a list entry of -1 therefore can't be written this way.
void CPelmoSolverDataDock::storeListRow(const QString& key, const QVector<int>& values, int row, qint64 def)
{
    const qint64 value = listValue(values, row);
    if (m_bIsUpdating || value == -1)
        return;
    editSimulation(store(key, value, def));
}

// Stores the number exactly as given. Combos whose row number is itself the stored value use this
// too, so keeping out row -1 is up to the caller or the update flag.
void CPelmoSolverDataDock::storeSpin(const QString& key, qint64 value, qint64 def)
{
    if (!m_bIsUpdating)
        editSimulation(store(key, value, def));
}

// --- Flow condition and physical model --------------------------------------------

void CPelmoSolverDataDock::on_m_pEOSCB_currentIndexChanged(int index)
{
    const qint64 value = listValue(getPelmoEOSValueList(), index);
    if (m_bIsUpdating || value == -1)
        return;
    // The dependent combos are adjusted only when the edit went through.
    if (!editSimulation(store(QStringLiteral("Physical.EOS"), value, qint64(0))))
        return;
    // Refilling the convection combos stores their first rows, each as a step of its own.
    applyEquationOfStateRule(value);
}

void CPelmoSolverDataDock::on_m_pLowMachCB_currentIndexChanged(int index)
{
    // Row 1 means on; any other row, including -1, means off.
    if (!m_bIsUpdating)
        editSimulation(store(QStringLiteral("Physical.IsLowMach"), index == 1, false));
}

// Mach, velocity and the U, V and W components each write a key of their own. These slots convert
// none of them into another.
void CPelmoSolverDataDock::on_m_pMachE_editingFinished()
{
    storeRealField(QStringLiteral("Flow.Mach"), m_pUi->m_pMachE->text(), 0.4, false);
}

void CPelmoSolverDataDock::on_m_pVelocityE_editingFinished()
{
    storeRealField(QStringLiteral("Flow.Velocity"), m_pUi->m_pVelocityE->text(), 0, false);
}

void CPelmoSolverDataDock::on_m_pAlphaE_editingFinished()
{
    storeRealField(QStringLiteral("Flow.Alpha"), m_pUi->m_pAlphaE->text(), 0, false);
}

void CPelmoSolverDataDock::on_m_pBetaE_editingFinished()
{
    storeRealField(QStringLiteral("Flow.Beta"), m_pUi->m_pBetaE->text(), 0, false);
}

void CPelmoSolverDataDock::on_m_pUE_editingFinished()
{
    storeRealField(QStringLiteral("Flow.U"), m_pUi->m_pUE->text(), 0, false);
}

void CPelmoSolverDataDock::on_m_pVE_editingFinished()
{
    storeRealField(QStringLiteral("Flow.V"), m_pUi->m_pVE->text(), 0, false);
}

void CPelmoSolverDataDock::on_m_pWE_editingFinished()
{
    storeRealField(QStringLiteral("Flow.W"), m_pUi->m_pWE->text(), 0, false);
}

void CPelmoSolverDataDock::on_m_pPressureE_editingFinished()
{
    storeRealField(QStringLiteral("Flow.Pressure"), m_pUi->m_pPressureE->text(), 101325, false);
}

void CPelmoSolverDataDock::on_m_pTemperatureE_editingFinished()
{
    storeRealField(QStringLiteral("Flow.Temperature"), m_pUi->m_pTemperatureE->text(), 288, false);
}

void CPelmoSolverDataDock::on_m_pHeightE_editingFinished()
{
    storeRealField(QStringLiteral("Flow.Height"), m_pUi->m_pHeightE->text(), 0, false);
}

void CPelmoSolverDataDock::on_m_pAtmosphereE_valueChanged(int value)
{
    storeSpin(QStringLiteral("Flow.ISA"), value, 0);
}

// Differs from storeRealField in keeping three outcomes apart: invalid text changes nothing, empty
// text leaves the parameter at NotSet, and a number replaces it.
void CPelmoSolverDataDock::storeAcceleration(const QString& key, const QString& text)
{
    double value = 0;
    const FiniteText_e kind = readFiniteNumber(text, &value);
    // A text that is no number stores nothing (the field marks it); an empty one switches the source off.
    if (m_bIsUpdating || kind == FiniteTextInvalid)
        return;
    CPelmoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    // Unset first, then the typed number, in one step: unchanged text records none.
    step(*simulation, [&key, kind, value](CPelmoSolver& solver) {
        // Typing 9.81 writes NotSet and then 9.81; empty text stops after the first write. The
        // lambda holds key by reference, so step has to run it before returning.
        solver.setParameter(key, NotSet, -1.0);
        if (kind == FiniteTextNumber)
            solver.setParameter(key, value, -1.0);
    });
}

void CPelmoSolverDataDock::on_m_pExternalAccelerationXE_editingFinished()
{
    storeAcceleration(QStringLiteral("Physical.ExternalAccelerationX"), m_pUi->m_pExternalAccelerationXE->text());
}

void CPelmoSolverDataDock::on_m_pExternalAccelerationYE_editingFinished()
{
    storeAcceleration(QStringLiteral("Physical.ExternalAccelerationY"), m_pUi->m_pExternalAccelerationYE->text());
}

void CPelmoSolverDataDock::on_m_pExternalAccelerationZE_editingFinished()
{
    storeAcceleration(QStringLiteral("Physical.ExternalAccelerationZ"), m_pUi->m_pExternalAccelerationZE->text());
}

// --- Numerical scheme ----------------------------------------------------------------

void CPelmoSolverDataDock::on_m_pTimeMarchingCB_currentIndexChanged(int index)
{
    // Changes several parameters together: the dependent settings, the explicit multi-stage value
    // and the scheme itself. It writes to the solver directly because its own action is already
    // open around the writes.
    const qint64 value = listValue(getPelmoTimeMarchingValueList(), index);
    if (value == -1 || m_bIsUpdating)
        return;
    CPelmoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    // One outer step: the multi-stage writes, and the combo's own step, join it.
    simulation->startAction();
    applyTimeMarchingRule(value);
    CPelmoSolver& solver = simulation->getSolver();
    const QString multiStage = QStringLiteral("Numerical.ExplicitMultiStage");
    // Every change of scheme first clears the multi-stage choice. The combo's slot ignores row -1,
    // so -1 has to be written to the solver separately.
    m_pUi->m_pExplicitMultiStageCB->setCurrentIndex(-1);
    solver.setParameter(multiStage, qint64(-1), qint64(-1));
    if (value == PelmoTimeMarchingExplicitUnsteady)
    {
        // Moving to row 1 runs the combo's slot, which stores list entry 2. The write that follows
        // sets the parameter to 1 directly, whatever the slot stored.
        m_pUi->m_pExplicitMultiStageCB->setCurrentIndex(1);
        solver.setParameter(multiStage, qint64(1), qint64(-1));
    }
    // Written last but still inside the action, so that the scheme and the settings that depend on
    // it belong to the same step.
    solver.setParameter(QStringLiteral("Numerical.TimeMarching"), value, qint64(0));
    simulation->endAction(false);
}

void CPelmoSolverDataDock::on_m_pImplicitMultiStageCB_currentIndexChanged(int index)
{
    storeListRow(QStringLiteral("Numerical.ImplicitMultiStage"), getPelmoImplicitMultistageValueList(), index, 0);
}

// Row 0 stores list entry 1 and row 1 stores entry 2. Without the shift each choice would store
// the value of the row above it.
void CPelmoSolverDataDock::on_m_pExplicitMultiStageCB_currentIndexChanged(int index)
{
    // The combo leaves out the list's leading -1.
    if (index >= 0)
        storeListRow(QStringLiteral("Numerical.ExplicitMultiStage"), getPelmoExplicitMultistageValueList(), index + 1,
                     -1);
}

void CPelmoSolverDataDock::on_m_pSpatialOrderCB_currentIndexChanged(int index)
{
    storeListRow(QStringLiteral("Numerical.SpatialOrder"), getPelmoSpatialOrderValueList(), index, 1);
}

void CPelmoSolverDataDock::on_m_pLimiterCB_currentIndexChanged(int index)
{
    storeListRow(QStringLiteral("Numerical.Limiter"), getPelmoLimiterValueList(), index, 0);
}

void CPelmoSolverDataDock::on_m_pLimiterParameterE_editingFinished()
{
    // Only whole numbers are taken: "1.5" stores nothing, while empty text stores NotSet, which is
    // also the default.
    qint64 value = 0;
    if (m_bIsUpdating || !readInteger(m_pUi->m_pLimiterParameterE->text(), &value))
        return;
    editSimulation(store(QStringLiteral("Numerical.LimiterParameter"), value, qint64(NotSet)));
}

void CPelmoSolverDataDock::on_m_pConvectionFluxCB_currentIndexChanged(int index)
{
    // The row number is the stored value. Row -1, which a combo reports when it is emptied for a
    // refill, must be stopped here because storeSpin would store it.
    if (index >= 0)
        storeSpin(QStringLiteral("Numerical.ConvectionFlux"), index, 0);
}

void CPelmoSolverDataDock::on_m_pConvectionJacobianCB_currentIndexChanged(int index)
{
    // The same rule as for the flux: rows are stored by number, and -1 is dropped.
    if (index >= 0)
        storeSpin(QStringLiteral("Numerical.ConvectionJacobian"), index, 0);
}

// This combo and the two after it store values from their lists, not row numbers, so a change to
// the rows needs the same change in the list.
void CPelmoSolverDataDock::on_m_pCellGradientEstimationCB_currentIndexChanged(int index)
{
    storeListRow(QStringLiteral("Numerical.CellGradientEstimation"), getPelmoCellGradientEstimationValueList(), index,
                 0);
}

void CPelmoSolverDataDock::on_m_pFaceGradientEstimationCB_currentIndexChanged(int index)
{
    storeListRow(QStringLiteral("Numerical.FaceGradientEstimation"), getPelmoFaceGradientEstimationValueList(), index,
                 0);
}

void CPelmoSolverDataDock::on_m_pWallDistanceEstimationCB_currentIndexChanged(int index)
{
    storeListRow(QStringLiteral("Numerical.WallDistanceEstimation"), getPelmoWallDistanceEstimationValueList(), index,
                 0);
}

void CPelmoSolverDataDock::on_m_pUnderRelaxationE_valueChanged(double value)
{
    if (m_bIsUpdating)
        return;
    // The minimum shows "Default": it stands for the solver's own relaxation, not for 0.
    if (value <= m_pUi->m_pUnderRelaxationE->minimum())
        value = -1;
    // At the minimum the value equals the default passed with it, -1.0. Above the minimum the
    // number is stored as shown.
    editSimulation(store(QStringLiteral("Numerical.Relaxation"), value, -1.0));
}

void CPelmoSolverDataDock::on_m_pSweepsE_valueChanged(int value)
{
    storeSpin(QStringLiteral("Numerical.Sweeps"), value, 0);
}

// --- Turbulence --------------------------------------------------------------------------

void CPelmoSolverDataDock::on_m_pTurbModelCB_currentIndexChanged(int index)
{
    // Writes the model alone; the wall function and the order have slots and keys of their own.
    storeListRow(QStringLiteral("Turb.Model"), getPelmoTurbModelValueList(), index, 0);
}

void CPelmoSolverDataDock::on_m_pWallFuncCB_currentIndexChanged(int index)
{
    storeListRow(QStringLiteral("Turb.WallFunction"), getPelmoWallFunctionValueList(), index, 0);
}

void CPelmoSolverDataDock::on_m_pTurbOrderCB_currentIndexChanged(int index)
{
    storeListRow(QStringLiteral("Turb.Order"), getPelmoTurbOrderValueList(), index, 0);
}

void CPelmoSolverDataDock::on_m_pTurbViscosityE_editingFinished()
{
    // Emptying the field takes the ratio back to NotSet, which is also its default.
    storeRealField(QStringLiteral("Turb.ViscosityRatio"), m_pUi->m_pTurbViscosityE->text(), NotSet, true);
}

void CPelmoSolverDataDock::on_m_pTurbIntensityE_valueChanged(int value)
{
    // The default is -1, so an intensity of 0 is a value in its own right and not the default.
    storeSpin(QStringLiteral("Turb.Intensity"), value, -1);
}

// --- Steps and iterations ------------------------------------------------------------------

void CPelmoSolverDataDock::on_m_pStepsE_valueChanged(int value)
{
    storeSpin(QStringLiteral("Steps.StepCount"), value, 1000);
}

void CPelmoSolverDataDock::on_m_pTimeStepE_editingFinished()
{
    // Has its own check because storeRealField knows no lower bound. A negative step such as -0.1
    // stores nothing and keeps the old value, while 0 is accepted.
    double value = 0;
    if (m_bIsUpdating || !readReal(m_pUi->m_pTimeStepE->text(), false, &value) || value < 0)
        return;
    editSimulation(store(QStringLiteral("Steps.TimeStep"), value, 0.1));
}

void CPelmoSolverDataDock::on_m_pIterationE_valueChanged(int value)
{
    storeSpin(QStringLiteral("Steps.IterationCount"), value, 1000);
}

void CPelmoSolverDataDock::on_m_pSaveEveryE_valueChanged(int value)
{
    storeSpin(QStringLiteral("Steps.SaveCheckPointEvery"), value, 200);
}

void CPelmoSolverDataDock::on_m_pSaveDirectoryE_editingFinished()
{
    // The text is stored as typed, without trimming. A single control character, such as a tab,
    // rejects the whole entry. Empty text is accepted and equals the default, since Qt compares a
    // null and an empty string as equal.
    const QString text = m_pUi->m_pSaveDirectoryE->text();
    if (m_bIsUpdating || hasControlCharacter(text))
        return;
    editSimulation(store(QStringLiteral("Steps.SaveDirectory"), text, QString()));
}

void CPelmoSolverDataDock::on_m_pNSResDropE_valueChanged(double value)
{
    // The spin box delivers a number with each change, so there is no text to check. NotSet serves
    // here as the default passed along.
    if (!m_bIsUpdating)
        editSimulation(store(QStringLiteral("Steps.ResConverge"), value, NotSet));
}

// --- CFL ------------------------------------------------------------------------------------

void CPelmoSolverDataDock::on_m_pInitialMFCFLE_editingFinished()
{
    // The MF and Turb groups are stored independently, with separate defaults: 1 to 100 for MF and
    // 5 to 400 for Turb, each with 200 growth steps.
    storeRealField(QStringLiteral("CFL.MFInitialCFL"), m_pUi->m_pInitialMFCFLE->text(), 1, false);
}

void CPelmoSolverDataDock::on_m_pFinalMFCFLE_editingFinished()
{
    storeRealField(QStringLiteral("CFL.MFFinalCFL"), m_pUi->m_pFinalMFCFLE->text(), 100, false);
}

void CPelmoSolverDataDock::on_m_pMFCFLGrowthMethodCB_currentIndexChanged(int index)
{
    // The row number is stored without a test for -1. Code that empties or refills this combo must
    // therefore hold m_bIsUpdating, or -1 would be stored as the method.
    storeSpin(QStringLiteral("CFL.MFGrowthMethod"), index, 1);
}

void CPelmoSolverDataDock::on_m_pMFCFLGrowthStepsE_valueChanged(int value)
{
    storeSpin(QStringLiteral("CFL.MFGrowthSteps"), value, 200);
}

void CPelmoSolverDataDock::on_m_pInitialTurbCFLE_editingFinished()
{
    storeRealField(QStringLiteral("CFL.TurbInitialCFL"), m_pUi->m_pInitialTurbCFLE->text(), 5, false);
}

void CPelmoSolverDataDock::on_m_pFinalTurbCFLE_editingFinished()
{
    storeRealField(QStringLiteral("CFL.TurbFinalCFL"), m_pUi->m_pFinalTurbCFLE->text(), 400, false);
}

void CPelmoSolverDataDock::on_m_pTurbCFLGrowthMethodCB_currentIndexChanged(int index)
{
    // As with the MF method, only the update flag keeps row -1 from being stored.
    storeSpin(QStringLiteral("CFL.TurbGrowthMethod"), index, 1);
}

void CPelmoSolverDataDock::on_m_pTurbCFLGrowthStepsE_valueChanged(int value)
{
    storeSpin(QStringLiteral("CFL.TurbGrowthSteps"), value, 200);
}

void CPelmoSolverDataDock::on_m_pTimeStepReductionE_valueChanged(int value)
{
    storeSpin(QStringLiteral("CFL.TimeStepReduction"), value, 4);
}

// --- Reference values ------------------------------------------------------------------------

void CPelmoSolverDataDock::on_m_pRefLengthE_editingFinished()
{
    // The reference length, area and velocity have no numeric default: an emptied field goes back
    // to NotSet.
    storeRealField(QStringLiteral("Ref.Length"), m_pUi->m_pRefLengthE->text(), NotSet, true);
}

void CPelmoSolverDataDock::on_m_pRefAreaE_editingFinished()
{
    storeRealField(QStringLiteral("Ref.Area"), m_pUi->m_pRefAreaE->text(), NotSet, true);
}

void CPelmoSolverDataDock::on_m_pRefVelocityE_editingFinished()
{
    storeRealField(QStringLiteral("Ref.Velocity"), m_pUi->m_pRefVelocityE->text(), NotSet, true);
}

void CPelmoSolverDataDock::storeMomentVector(const QString& key, const QString& text)
{
    // Exactly the three numbers the field shows valid (blanks or commas); empty text is unset.
    const DVector3D unset(NotSet, NotSet, NotSet);
    // Starting from the unset triple lets empty text skip the parser and still store something
    // definite. Text made only of blanks is not empty here and goes to readDVector.
    DVector3D point = unset;
    if (m_bIsUpdating || (!text.isEmpty() && !CTextValidator::readDVector(text, &point)))
        return;
    // The unset triple is also the default, so emptying the field returns the vector to its
    // default.
    editSimulation(store(key, point, unset));
}

void CPelmoSolverDataDock::on_m_pRefMomentsLengthE_editingFinished()
{
    storeMomentVector(QStringLiteral("Ref.MomentLength"), m_pUi->m_pRefMomentsLengthE->text());
}

void CPelmoSolverDataDock::on_m_pRefMomentsPointE_editingFinished()
{
    storeMomentVector(QStringLiteral("Ref.MomentPoint"), m_pUi->m_pRefMomentsPointE->text());
}

// --- Close and the view's simulation ------------------------------------------------------------

void CPelmoSolverDataDock::on_m_pCloseB_clicked()
{
    // The id is dropped before hiding, so whatever runs while the dock hides already finds -1.
    m_nSimulationId = -1;
    hideDock();
}

void CPelmoSolverDataDock::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    // The view makes no difference to this dock; only the simulation id is passed on.
    Q_UNUSED(viewId)
    setSimulationId(simulationId);
}
