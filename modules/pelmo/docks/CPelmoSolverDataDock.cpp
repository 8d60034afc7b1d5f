/*
 * Shows the solver settings of one simulation in a dock and writes edits back to it. The dock
 * holds only a simulation id, which boundSimulation resolves whenever the model is needed.
 * setSimulationId and SlotRefreshAll lead to updateData, which raises m_bIsUpdating and lets
 * showPages set the widgets, so that slots fired on the way do not write through editSimulation.
 * An edit is bracketed by startAction and endAction, usually by editSimulation. The combos must be
 * filled by initializeData before showPages can select rows, and the rule methods enable, hide or
 * refill widgets that depend on a chosen value.
 */
#include "modules/pelmo/docks/CPelmoSolverDataDock.h"

#include "ui_CPelmoSolverDataDock.h"

#include "framework/CPreferences.h"
#include "framework/CSimulationManager.h"
#include "framework/ISelectable.h"
#include "framework/ModuleType.h"
#include "modules/common/GasComponents.h"
#include "modules/pelmo/model/CPelmoSimulation.h"
#include "modules/pelmo/solver/PelmoTables.h"
#include "ui/panel/CDragData.h"
#include "ui/widgets/CLineEdit.h"
#include "ui/widgets/FiniteNumber.h"

#include <QLayout>
#include <QScopedValueRollback>

#include <climits>
#include <initializer_list>
#include <limits>
#include <utility>

namespace
{
// Marks a number that has no value; such a field shows its placeholder. 999999 is exact in a
// double, so comparing with == is reliable.
constexpr double NotSet = 999999;

QString numberText(double value)
{
    return QString::number(value, 'g', 6);
}

QString optionalText(double value)
{
    return value == NotSet ? QString() : numberText(value);
}

int spinValue(qint64 value)
{
    // Clamps instead of casting straight to int, which could wrap: 3000000000 shows as 2147483647,
    // not as a negative number.
    return int(qBound<qint64>(INT_MIN, value, INT_MAX));
}

void setEnabledAll(std::initializer_list<QWidget*> widgets, bool enabled)
{
    for (QWidget* widget : widgets)
        widget->setEnabled(enabled);
}

void setVisibleAll(std::initializer_list<QWidget*> widgets, bool visible)
{
    for (QWidget* widget : widgets)
        widget->setVisible(visible);
}
} // namespace

CPelmoSolverDataDock::CPelmoSolverDataDock(QWidget* parent) : CDockWidget(parent), m_pUi(new Ui_CPelmoSolverDataDock)
{
    // The mix that resetComponentsTable restores; the fractions add up to 1. The species at 0
    // matter too, since the reset gives them a row and, if the component list knows them, marks
    // them active.
    m_mapDefaultComposition.insert(QStringLiteral("N"), 0);
    m_mapDefaultComposition.insert(QStringLiteral("N2"), 0.78);
    m_mapDefaultComposition.insert(QStringLiteral("NO"), 0);
    m_mapDefaultComposition.insert(QStringLiteral("O"), 0);
    m_mapDefaultComposition.insert(QStringLiteral("O2"), 0.22);
    m_pUi->setupUi(this);
    if (QLayout* layout = m_pUi->m_pToolBox->layout())
        layout->setSpacing(6);
    Preferences()->updateFont(this, false);
    initializeData();
}

CPelmoSolverDataDock::~CPelmoSolverDataDock()
{
    // The Ui struct only holds pointers; the widgets belong to the dock as Qt children and are
    // deleted by its base class.
    delete m_pUi;
}

void CPelmoSolverDataDock::fillCombo(QComboBox* combo, const QVector<int>& values, const QStringList& names,
                                     int skipFirst, bool byPosition)
{
    // names is read by the value or, with byPosition, by the position in values. For values {0, 2,
    // 3}, the first way adds names 0, 2 and 3, the second names 0, 1 and 2. A name outside the
    // list becomes an empty entry, so the rows still line up with the values, shifted by
    // skipFirst. clear and the first addItem can change the current row and fire connected slots,
    // so m_bIsUpdating has to be up during a refresh.
    combo->clear();
    for (int i = skipFirst; i < values.size(); ++i)
        combo->addItem(names.value(byPosition ? i : values.at(i)));
}

int CPelmoSolverDataDock::comboRow(const QComboBox* combo, qint64 value)
{
    // Fits only combos whose row number is the stored value. With four entries, 3 stays 3 and 4
    // becomes -1, which selects nothing. The test comes before the cast, so a huge value cannot
    // wrap into a valid row.
    return value >= 0 && value < combo->count() ? int(value) : -1;
}

void CPelmoSolverDataDock::initializeData()
{
    // Set first because the two slot calls below reach editSimulation, which reads both members.
    // With no simulation bound, those calls only arrange the widgets: Mach number and angles
    // visible, pressure and temperature enabled.
    m_nSimulationId = -1;
    m_bIsUpdating = false;
    on_m_pFlowEntryCB_currentIndexChanged(0);
    on_m_pPressureCB_clicked();

    Ui_CPelmoSolverDataDock& ui = *m_pUi;
    fillCombo(ui.m_pEOSCB, getPelmoEOSValueList(), getPelmoEOSDisplayNameList(), 0, false);
    fillCombo(ui.m_pTimeMarchingCB, getPelmoTimeMarchingValueList(), getPelmoTimeMarchingDisplayNameList(), 0, false);
    setEnabledAll({ui.m_pStepsT, ui.m_pStepsE, ui.m_pTimeStepT, ui.m_pTimeStepE}, false);
    fillCombo(ui.m_pMethodCB, getPelmoMethodValueList(), getPelmoMethodDisplayNameList(), 0, false);
    fillCombo(ui.m_pImplicitMultiStageCB, getPelmoImplicitMultistageValueList(),
              getPelmoImplicitMultistageDisplayNameList(), 0, false);
    fillCombo(ui.m_pExplicitMultiStageCB, getPelmoExplicitMultistageValueList(),
              getPelmoExplicitMultistageDisplayNameList(), 1, false);
    setEnabledAll({ui.m_pExplicitMultiStageT, ui.m_pExplicitMultiStageCB}, false);
    fillCombo(ui.m_pSpatialOrderCB, getPelmoSpatialOrderValueList(), getPelmoSpatialOrderDisplayNameList(), 0, false);
    fillCombo(ui.m_pLimiterCB, getPelmoLimiterValueList(), getPelmoLimiterDisplayNameList(), 0, false);
    // true asks for the ideal-air lists, whose names are indexed by value, hence false for
    // byPosition. applyEquationOfStateRule swaps both lists when the equation of state calls for
    // it.
    fillCombo(ui.m_pConvectionFluxCB, getPelmoConvectionFluxValueList(true),
              getPelmoConvectionFluxDisplayNameList(true), 0, false);
    fillCombo(ui.m_pConvectionJacobianCB, getPelmoConvectionJacobianValueList(true),
              getPelmoConvectionJacobianDisplayNameList(true), 0, false);
    fillCombo(ui.m_pCellGradientEstimationCB, getPelmoCellGradientEstimationValueList(),
              getPelmoCellGradientEstimationDisplayNameList(), 0, false);
    fillCombo(ui.m_pFaceGradientEstimationCB, getPelmoFaceGradientEstimationValueList(),
              getPelmoFaceGradientEstimationDisplayNameList(), 0, false);
    fillCombo(ui.m_pWallDistanceEstimationCB, getPelmoWallDistanceEstimationValueList(),
              getPelmoWallDistanceEstimationDisplayNameList(), 0, false);
    fillCombo(ui.m_pTurbModelCB, getPelmoTurbModelValueList(), getPelmoTurbModelDisplayNameList(), 0, false);
    fillCombo(ui.m_pWallFuncCB, getPelmoWallFunctionValueList(), getPelmoWallFunctionDisplayNameList(), 0, false);
    fillCombo(ui.m_pTurbOrderCB, getPelmoTurbOrderValueList(), getPelmoTurbOrderDisplayNameList(), 0, false);
    applyTabulationRule(false);
    setEnabledAll({ui.m_pCanteraDBFileT, ui.m_pCanteraDBFileE, ui.m_pCanteraDBFileB, ui.MultiComponentGas}, false);
    fillCombo(ui.m_pOutputFileFormatCB, getPelmoFileFormatValueList(), getPelmoFileFormatDisplayNameList(), 0, false);

    const struct
    {
        CTableWidget* table;
        PelmoSolverTables_e id;
        bool dropHandler;
    } tables[] = {{ui.m_pOutputFilesTable, PelmoSolverTableOutputFiles, false},
                  {ui.m_pOutputParametersTable, PelmoSolverTableOutputParameters, true},
                  {ui.m_pLogFilesTable, PelmoSolverTableLogFiles, false},
                  {ui.m_pLogParametersTable, PelmoSolverTableLogParameters, true},
                  {ui.m_pComponentsTable, PelmoSolverTableComponents, false}};
    for (const auto& entry : tables) {
        entry.table->setTableId(entry.id);
        connect(entry.table, &CTableWidget::SignalDeleteItem, this, &CPelmoSolverDataDock::SlotDeleteItem);
        if (entry.dropHandler)
            entry.table->setMimeDataHandler(this);
    }

    ui.m_pOutputTabWidget->setCurrentIndex(0);
    ui.m_pTableTabWidget->setCurrentIndex(0);
    ui.m_pLogTabWidget->setCurrentIndex(0);
    ui.m_pToolBox->setCurrentIndex(0);
    setVisibleAll({ui.m_pBCNameT, ui.m_pBCNameE}, false);

    // The fields mark what their edits refuse: a negative time step, Schmidt number or table limit.
    for (CLineEdit* field :
         {ui.m_pTimeStepE, ui.m_pSchmidtE, ui.m_pTurbulentSchmidtE, ui.m_pTabulatePMinE, ui.m_pTabulatePMaxE,
          ui.m_pTabulatePNumberOfPointsE, ui.m_pTabulateTMinE, ui.m_pTabulateTMaxE, ui.m_pTabulateTNumberOfPointsE})
        field->setRange(0, std::numeric_limits<double>::max());
}

// --- Binding ---------------------------------------------------------------------

CPelmoSimulation* CPelmoSolverDataDock::boundSimulation() const
{
    // Looking the id up on each call means that a simulation the manager no longer knows shows up
    // as null instead of a dangling pointer. Null also comes back for a simulation of another
    // module, so callers have to test for it.
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    return simulation && simulation->getModuleType() == ModuleTypePelmo ? dynamic_cast<CPelmoSimulation*>(simulation)
                                                                        : nullptr;
}

bool CPelmoSolverDataDock::editSimulation(const std::function<void(CPelmoSimulation&)>& change)
{
    // Refusing to write while the dock shows the model is what lets the slots double as display
    // rules. change runs at once between startAction and endAction, so lambdas may capture locals
    // by reference. Old and new values are not compared: storing the same value still opens an
    // action. The result tells whether change ran, not whether a value differs.
    if (m_bIsUpdating)
        return false;
    CPelmoSimulation* simulation = boundSimulation();
    if (!simulation)
        return false;
    simulation->startAction();
    change(*simulation);
    simulation->endAction(false);
    return true;
}

void CPelmoSolverDataDock::setSimulationId(qint64 simulationId)
{
    // A hidden dock keeps its old binding, so it has to be visible before the call for the new id
    // to take effect.
    if (!isVisible())
        return;
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    setIsAvailable(simulation && simulation->getModuleType() == ModuleTypePelmo &&
                   dynamic_cast<CPelmoSimulation*>(simulation));
    if (!getIsAvailable()) {
        hideDock();
        return;
    }
    emit SignalCloseExcept(this);
    // Choosing the bound simulation again does not refill the fields, unless SlotRefreshAll ran
    // while the dock was hidden and left m_bIsStale set.
    if (simulationId == m_nSimulationId && !m_bIsStale)
        return;
    m_nSimulationId = simulationId;
    updateData();
}

void CPelmoSolverDataDock::showSolver()
{
    show();
    emit SignalCloseExcept(this);
}

void CPelmoSolverDataDock::handleMouseClick(DVector3D point, IVector3D ijk)
{
    Q_UNUSED(point)
    Q_UNUSED(ijk)
}

void CPelmoSolverDataDock::SlotRefreshAll()
{
    if (isVisible())
        updateData();
    else
        m_bIsStale = true;
}

void CPelmoSolverDataDock::clearData()
{
    {
        const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
        for (CTableWidget* table : {m_pUi->m_pLogFilesTable, m_pUi->m_pLogParametersTable, m_pUi->m_pOutputFilesTable,
                                    m_pUi->m_pOutputParametersTable})
            table->setRowCount(0);
    }
    update();
    m_pUi->m_pComponentsTable->setRowCount(0);
}

void CPelmoSolverDataDock::updateData()
{
    m_bIsStale = false;
    const CPelmoSimulation* simulation = boundSimulation();
    m_pUi->m_pToolBox->setEnabled(simulation);
    if (!simulation) {
        clearData();
        return;
    }
    // Up for the whole fill, since setting a row or a text can fire the same slots as a user edit;
    // without it, the display would write into the model it is reading.
    const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
    showPages(*simulation);
}

void CPelmoSolverDataDock::showPages(const CPelmoSimulation& simulation)
{
    // The default given with a key has to match the one its slot stores with: Flow.Entry uses 0,
    // Physical.FlowRegime 2 and CFL.Preset 1 on both sides. If they drifted apart, a setting left
    // at its default could be shown as something else.
    const CPelmoSolver& solver = simulation.getSolver();
    Ui_CPelmoSolverDataDock& ui = *m_pUi;
    auto real = [&solver](const char* key, double def) { return solver.getParameterDouble(QLatin1String(key), def); };
    auto integer = [&solver](const char* key, qint64 def) { return solver.getParameterInt(QLatin1String(key), def); };
    auto flag = [&solver](const char* key, bool def) { return solver.getParameterBool(QLatin1String(key), def); };
    auto showRow = [](QComboBox* combo, qint64 value) { combo->setCurrentIndex(comboRow(combo, value)); };

    const qint64 entry = integer("Flow.Entry", 0);
    showRow(ui.m_pFlowEntryCB, entry);
    // setCurrentIndex signals only a change of row, so the slot is called directly to arrange the
    // fields even if the row stays the same. An entry outside the combo gives -1, which hides the
    // fields of every entry kind.
    on_m_pFlowEntryCB_currentIndexChanged(comboRow(ui.m_pFlowEntryCB, entry));
    ui.m_pMachE->setText(numberText(real("Flow.Mach", 0.4)));
    ui.m_pVelocityE->setText(numberText(real("Flow.Velocity", 0)));
    ui.m_pAlphaE->setText(numberText(real("Flow.Alpha", 0)));
    ui.m_pBetaE->setText(numberText(real("Flow.Beta", 0)));
    ui.m_pUE->setText(numberText(real("Flow.U", 0)));
    ui.m_pVE->setText(numberText(real("Flow.V", 0)));
    ui.m_pWE->setText(numberText(real("Flow.W", 0)));
    ui.m_pPressureE->setText(numberText(real("Flow.Pressure", 101325)));
    ui.m_pTemperatureE->setText(numberText(real("Flow.Temperature", 288)));
    ui.m_pHeightE->setText(numberText(real("Flow.Height", 0)));
    // The acceleration's default (-1) and its off value show the placeholder.
    for (const auto& field : {std::make_pair(ui.m_pExternalAccelerationXE, "Physical.ExternalAccelerationX"),
                              std::make_pair(ui.m_pExternalAccelerationYE, "Physical.ExternalAccelerationY"),
                              std::make_pair(ui.m_pExternalAccelerationZE, "Physical.ExternalAccelerationZ")}) {
        const double value = real(field.second, -1);
        field.first->setText(value == -1 || value == NotSet ? QString() : numberText(value));
    }
    ui.m_pAtmosphereE->setValue(spinValue(integer("Flow.ISA", 0)));
    // The two slots set the pair of buttons and the enabled fields; their writes are refused
    // because the update flag is up.
    if (flag("Flow.UseISA", false))
        on_m_pISACB_clicked();
    else
        on_m_pPressureCB_clicked();

    // The convection lists depend on the equation of state: refill them before showing their rows.
    const qint64 equationOfState = integer("Physical.EOS", 0);
    showRow(ui.m_pEOSCB, equationOfState);
    applyEquationOfStateRule(equationOfState);
    const qint64 regime = integer("Physical.FlowRegime", 2);
    showRow(ui.m_pFlowRegimeCB, regime);
    on_m_pFlowRegimeCB_currentIndexChanged(comboRow(ui.m_pFlowRegimeCB, regime));
    ui.m_pLowMachCB->setCurrentIndex(flag("Physical.IsLowMach", false) ? 1 : 0);

    const qint64 timeMarching = integer("Numerical.TimeMarching", 0);
    const QVector<int> timeMarchingValues = getPelmoTimeMarchingValueList();
    // The row is searched in the value list, as the stored value need not be the row. The range
    // test comes before the cast: 4294967296 would otherwise shrink to 0 and could select a scheme
    // that is not stored.
    ui.m_pTimeMarchingCB->setCurrentIndex(
        timeMarching >= INT_MIN && timeMarching <= INT_MAX ? timeMarchingValues.indexOf(int(timeMarching)) : -1);
    applyTimeMarchingRule(timeMarching);
    const qint64 method = integer("Numerical.Method", 0);
    showRow(ui.m_pMethodCB, method);
    on_m_pMethodCB_currentIndexChanged(comboRow(ui.m_pMethodCB, method));
    showRow(ui.m_pImplicitMultiStageCB, integer("Numerical.ImplicitMultiStage", 0));
    showRow(ui.m_pExplicitMultiStageCB, integer("Numerical.ExplicitMultiStage", -1));
    showRow(ui.m_pSpatialOrderCB, integer("Numerical.SpatialOrder", 1));
    showRow(ui.m_pLimiterCB, integer("Numerical.Limiter", 0));
    const qint64 limiterParameter = integer("Numerical.LimiterParameter", 999999);
    ui.m_pLimiterParameterE->setText(limiterParameter == 999999 ? QString() : QString::number(limiterParameter));
    showRow(ui.m_pConvectionFluxCB, integer("Numerical.ConvectionFlux", 0));
    showRow(ui.m_pConvectionJacobianCB, integer("Numerical.ConvectionJacobian", 0));
    showRow(ui.m_pCellGradientEstimationCB, integer("Numerical.CellGradientEstimation", 0));
    showRow(ui.m_pFaceGradientEstimationCB, integer("Numerical.FaceGradientEstimation", 0));
    ui.m_pUnderRelaxationE->setValue(real("Numerical.Relaxation", -1));
    ui.m_pSweepsE->setValue(spinValue(integer("Numerical.Sweeps", 0)));
    showRow(ui.m_pWallDistanceEstimationCB, integer("Numerical.WallDistanceEstimation", 0));

    showRow(ui.m_pTurbModelCB, integer("Turb.Model", 0));
    showRow(ui.m_pWallFuncCB, integer("Turb.WallFunction", 0));
    showRow(ui.m_pTurbOrderCB, integer("Turb.Order", 0));
    ui.m_pTurbViscosityE->setText(optionalText(real("Turb.ViscosityRatio", NotSet)));
    ui.m_pTurbIntensityE->setValue(spinValue(integer("Turb.Intensity", -1)));

    ui.m_pStepsE->setValue(spinValue(integer("Steps.StepCount", 1000)));
    ui.m_pTimeStepE->setText(numberText(real("Steps.TimeStep", 0.1)));
    ui.m_pIterationE->setValue(spinValue(integer("Steps.IterationCount", 1000)));
    ui.m_pSaveEveryE->setValue(spinValue(integer("Steps.SaveCheckPointEvery", 200)));
    ui.m_pSaveDirectoryE->setText(solver.getSaveDirectory());
    const bool residualDrop = flag("Steps.UseResConverge", false);
    ui.m_pNSResDropT->setChecked(residualDrop);
    on_m_pNSResDropT_clicked(residualDrop);
    ui.m_pNSResDropE->setValue(real("Steps.ResConverge", 6));

    const qint64 preset = integer("CFL.Preset", 1);
    showRow(ui.m_pCFLPresetCB, preset);
    on_m_pCFLPresetCB_currentIndexChanged(comboRow(ui.m_pCFLPresetCB, preset));
    ui.m_pInitialMFCFLE->setText(numberText(real("CFL.MFInitialCFL", 1)));
    ui.m_pInitialTurbCFLE->setText(numberText(real("CFL.TurbInitialCFL", 5)));
    ui.m_pFinalMFCFLE->setText(numberText(real("CFL.MFFinalCFL", 100)));
    ui.m_pFinalTurbCFLE->setText(numberText(real("CFL.TurbFinalCFL", 400)));
    showRow(ui.m_pMFCFLGrowthMethodCB, integer("CFL.MFGrowthMethod", 1));
    showRow(ui.m_pTurbCFLGrowthMethodCB, integer("CFL.TurbGrowthMethod", 1));
    ui.m_pMFCFLGrowthStepsE->setValue(spinValue(integer("CFL.MFGrowthSteps", 200)));
    ui.m_pTurbCFLGrowthStepsE->setValue(spinValue(integer("CFL.TurbGrowthSteps", 200)));
    ui.m_pTimeStepReductionE->setValue(spinValue(integer("CFL.TimeStepReduction", 4)));

    showGasPage(solver);
    refreshComponentsTable();
    refreshOutputFileList();
    refreshTableFileList();
    refreshLogFileList();

    ui.m_pRefLengthE->setText(optionalText(real("Ref.Length", NotSet)));
    ui.m_pRefAreaE->setText(optionalText(real("Ref.Area", NotSet)));
    ui.m_pRefVelocityE->setText(optionalText(real("Ref.Velocity", NotSet)));
    auto pointText = [](const DVector3D& point) {
        // One coordinate is enough to tell, because extractPoint sets all three to NotSet for
        // empty text. The point (1, 0, 0.5) shows as 1, 0, 0.5.
        return point.x == NotSet
                   ? QString()
                   : QStringLiteral("%1, %2, %3").arg(numberText(point.x), numberText(point.y), numberText(point.z));
    };
    ui.m_pRefMomentsLengthE->setText(pointText(solver.getMomentLength()));
    ui.m_pRefMomentsPointE->setText(pointText(solver.getMomentPoint()));
}

// --- Widget rules ------------------------------------------------------------------

void CPelmoSolverDataDock::applyEquationOfStateRule(qint64 equationOfState)
{
    // The refill leaves row 0 selected, so the caller has to select the stored flux and Jacobian
    // rows afterwards, as showPages does. The gas page is usable for equilibrium gas alone.
    const bool equilibrium = equationOfState == PelmoEOSEquilibriumGas;
    m_pUi->MultiComponentGas->setEnabled(equilibrium);
    // The ideal-air lists are indexed by value, the equilibrium-gas lists run in parallel.
    fillCombo(m_pUi->m_pConvectionFluxCB, getPelmoConvectionFluxValueList(!equilibrium),
              getPelmoConvectionFluxDisplayNameList(!equilibrium), 0, equilibrium);
    fillCombo(m_pUi->m_pConvectionJacobianCB, getPelmoConvectionJacobianValueList(!equilibrium),
              getPelmoConvectionJacobianDisplayNameList(!equilibrium), 0, equilibrium);
}

void CPelmoSolverDataDock::applyTimeMarchingRule(qint64 timeMarching)
{
    // Three cases follow. Steady state disables steps, time step and explicit stages and keeps the
    // iterations. Explicit unsteady enables steps, time step and explicit stages but disables the
    // iterations. Any other value enables steps, time step and iterations and leaves the explicit
    // stages off.
    const bool explicitUnsteady = timeMarching == PelmoTimeMarchingExplicitUnsteady;
    Ui_CPelmoSolverDataDock& ui = *m_pUi;
    setEnabledAll({ui.m_pStepsT, ui.m_pStepsE, ui.m_pTimeStepT, ui.m_pTimeStepE},
                  timeMarching != PelmoTimeMarchingSteadyState);
    setEnabledAll({ui.m_pIterationT, ui.m_pIterationE}, !explicitUnsteady);
    setEnabledAll({ui.m_pExplicitMultiStageT, ui.m_pExplicitMultiStageCB}, explicitUnsteady);
}

void CPelmoSolverDataDock::applyTabulationRule(bool tabulate)
{
    Ui_CPelmoSolverDataDock& ui = *m_pUi;
    setVisibleAll({ui.m_pTabulatePMaxE, ui.m_pTabulatePMinE, ui.m_pTabulatePNumberOfPointsE, ui.m_pTabulateTMaxE,
                   ui.m_pTabulateTMinE, ui.m_pTabulateTNumberOfPointsE, ui.m_pTabulatePMinT, ui.m_pTabulatePMaxT,
                   ui.m_pTabulateNumberOfPointsT, ui.m_pTabulatePressureT, ui.m_pTabulateTemperatureT},
                  tabulate);
}

// --- Rule slots ----------------------------------------------------------------------

void CPelmoSolverDataDock::on_m_pFlowEntryCB_currentIndexChanged(int index)
{
    Ui_CPelmoSolverDataDock& ui = *m_pUi;
    // Row 0 shows the Mach number, rows 1 and 2 the velocity, each with the two angles; row 3
    // shows the U, V and W fields instead. Row -1 hides them all and stores nothing.
    setVisibleAll({ui.m_pMachT, ui.m_pMachE}, index == 0);
    setVisibleAll({ui.m_pVelocityT, ui.m_pVelocityE}, index == 1 || index == 2);
    setVisibleAll({ui.m_pAlphaT, ui.m_pAlphaE, ui.m_pBetaT, ui.m_pBetaE}, index >= 0 && index <= 2);
    setVisibleAll({ui.m_pUT, ui.m_pUE, ui.m_pVT, ui.m_pVE, ui.m_pWT, ui.m_pWE}, index == 3);
    if (index >= 0)
        editSimulation([index](CPelmoSimulation& simulation) {
            simulation.getSolver().setParameter(QStringLiteral("Flow.Entry"), qint64(index), qint64(0));
        });
}

void CPelmoSolverDataDock::on_m_pPressureCB_clicked()
{
    Ui_CPelmoSolverDataDock& ui = *m_pUi;
    // The two buttons act as a pair: a click on the one already on could switch it off, so the
    // slot sets both states itself. The widgets are arranged before editSimulation is asked, so
    // the slot also serves when only the display has to change.
    ui.m_pPressureCB->setChecked(true);
    ui.m_pISACB->setChecked(false);
    setEnabledAll({ui.m_pPressureT, ui.m_pPressureE, ui.m_pTemperatureT, ui.m_pTemperatureE}, true);
    setEnabledAll({ui.m_pHeightT, ui.m_pHeightE, ui.m_pAtmosphereT, ui.m_pAtmosphereE}, false);
    editSimulation([](CPelmoSimulation& simulation) {
        simulation.getSolver().setParameter(QStringLiteral("Flow.UseISA"), false, false);
    });
}

void CPelmoSolverDataDock::on_m_pISACB_clicked()
{
    Ui_CPelmoSolverDataDock& ui = *m_pUi;
    ui.m_pISACB->setChecked(true);
    ui.m_pPressureCB->setChecked(false);
    setEnabledAll({ui.m_pPressureT, ui.m_pPressureE, ui.m_pTemperatureT, ui.m_pTemperatureE}, false);
    setEnabledAll({ui.m_pHeightT, ui.m_pHeightE, ui.m_pAtmosphereT, ui.m_pAtmosphereE}, true);
    editSimulation([](CPelmoSimulation& simulation) {
        simulation.getSolver().setParameter(QStringLiteral("Flow.UseISA"), true, false);
    });
}

void CPelmoSolverDataDock::on_m_pFlowRegimeCB_currentIndexChanged(int index)
{
    const bool turbulent = index == 2;
    m_pUi->m_pTurbulenceModelPage->setEnabled(turbulent);
    m_pUi->m_pWallDistanceEstimationCB->setEnabled(turbulent);
    // Away from row 2, the wall distance choice falls back to its first entry. When showPages
    // calls this, it selects the stored row again further down, so the reset does not stay on
    // screen.
    if (!turbulent)
        m_pUi->m_pWallDistanceEstimationCB->setCurrentIndex(0);
    if (index >= 0)
        editSimulation([index](CPelmoSimulation& simulation) {
            simulation.getSolver().setParameter(QStringLiteral("Physical.FlowRegime"), qint64(index), qint64(2));
        });
}

void CPelmoSolverDataDock::on_m_pMethodCB_currentIndexChanged(int index)
{
    Ui_CPelmoSolverDataDock& ui = *m_pUi;
    setVisibleAll({ui.m_pImplicitMultiStageT, ui.m_pImplicitMultiStageCB}, index != PelmoMethodExplicit);
    setVisibleAll({ui.m_pExplicitMultiStageT, ui.m_pExplicitMultiStageCB}, index == PelmoMethodExplicit);
    // A row outside the list, such as -1 from a cleared combo, yields -1 and is not stored.
    const int value = getPelmoMethodValueList().value(index, -1);
    if (value != -1)
        editSimulation([value](CPelmoSimulation& simulation) {
            simulation.getSolver().setParameter(QStringLiteral("Numerical.Method"), qint64(value), qint64(0));
        });
}

void CPelmoSolverDataDock::on_m_pNSResDropT_clicked(bool checked)
{
    // Also runs while the dock shows the model: the stored value is then unchanged and nothing is written.
    CPelmoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const QString key = QStringLiteral("Steps.UseResConverge");
    // m_bIsUpdating is not tested here; this comparison does its job. showPages passes the flag it
    // has just read from the same key, so the two are equal, while a click that changes the state
    // opens one action.
    if (simulation->getSolver().getParameterBool(key, false) != checked) {
        simulation->startAction();
        simulation->getSolver().setParameter(key, checked, false);
        simulation->endAction(false);
    }
    m_pUi->m_pNSResDropE->setEnabled(checked);
}

void CPelmoSolverDataDock::on_m_pCFLPresetCB_currentIndexChanged(int index)
{
    Ui_CPelmoSolverDataDock& ui = *m_pUi;
    // Row 3 is the only preset that shows these numbers; for the other rows the fields disappear
    // but their stored values stay.
    setVisibleAll({ui.m_pMFCFLT,
                   ui.m_pTurbCFLT,
                   ui.m_pInitialMFCFLT,
                   ui.m_pInitialMFCFLE,
                   ui.m_pInitialTurbCFLT,
                   ui.m_pInitialTurbCFLE,
                   ui.m_pFinalMFCFLT,
                   ui.m_pFinalMFCFLE,
                   ui.m_pFinalTurbCFLT,
                   ui.m_pFinalTurbCFLE,
                   ui.m_pMFCFLGrowthMethodT,
                   ui.m_pMFCFLGrowthMethodCB,
                   ui.m_pTurbCFLGrowthMethodT,
                   ui.m_pTurbCFLGrowthMethodCB,
                   ui.m_pMFCFLGrowthStepsT,
                   ui.m_pMFCFLGrowthStepsE,
                   ui.m_pTurbCFLGrowthStepsT,
                   ui.m_pTurbCFLGrowthStepsE,
                   ui.m_pTimeStepReductionT,
                   ui.m_pTimeStepReductionE},
                  index == 3);
    if (index >= 0)
        editSimulation([index](CPelmoSimulation& simulation) {
            simulation.getSolver().setParameter(QStringLiteral("CFL.Preset"), qint64(index), qint64(1));
        });
}

// --- Components and points -------------------------------------------------------------

void CPelmoSolverDataDock::resetComponentsTable()
{
    // Filling the rows emits itemChanged, which must not count as an edit. No action is opened
    // here, so the caller has to bracket the call, as the reset button does.
    const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
    CPelmoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    CPelmoSolver& solver = simulation->getSolver();
    CTableWidget* table = m_pUi->m_pComponentsTable;
    table->setRowCount(m_mapDefaultComposition.size());
    // Both groups are cleared first, so species the user added vanish along with their fractions
    // and only the default mix remains.
    solver.clearSubParameter(QStringLiteral("Equillibrium.ComponentFraction"));
    solver.clearSubParameter(QStringLiteral("Equillibrium.Active"));
    int row = 0;
    for (auto it = m_mapDefaultComposition.cbegin(); it != m_mapDefaultComposition.cend(); ++it, ++row) {
        // A species the component list lacks has no index to store under.
        const qint64 index = getComponentNameList().indexOf(it.key());
        if (index >= 0) {
            // The list position becomes part of the key: at index 4 the fraction goes to
            // Equillibrium.ComponentFraction.4.data and the flag to Equillibrium.Active.4.data.
            // refreshComponentsTable takes its ids from the Active group, so without the flag the
            // species would be missing at the next refresh.
            solver.setParameter(QStringLiteral("Equillibrium.ComponentFraction.%1.data").arg(index), it.value(), 0.0);
            solver.setParameter(QStringLiteral("Equillibrium.Active.%1.data").arg(index), true, false);
        }
        // The row is added even when the species has no index. It then only shows text, and an
        // edit of its fraction is ignored because the name lookup gives -1.
        auto* name = new QTableWidgetItem(it.key());
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        auto* fraction = new QTableWidgetItem(QString::number(it.value(), 'g', 10));
        fraction->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
        Preferences()->updateFont(name, false);
        Preferences()->updateFont(fraction, false);
        table->setItem(row, 0, name);
        table->setItem(row, 1, fraction);
    }
}

DVector3D CPelmoSolverDataDock::extractPoint(QString text, QString separator, bool& ok) const
{
    // Empty text is valid input and means that no point is set, which differs from (0, 0, 0).
    if (text.isEmpty()) {
        ok = true;
        return DVector3D(NotSet, NotSet, NotSet);
    }
    DVector3D point(0, 0, 0);
    // Stays false on the early returns below, where the point may be partly filled: if the second
    // part is not a number, x is already set. Callers must look at ok before using the result.
    ok = false;
    // With a comma as separator, KeepEmptyParts leaves the gap in 1,,3 as a part of its own, so 3
    // cannot slide into y.
    const QStringList parts = text.trimmed().split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.isEmpty() || parts.size() > 3)
        return point;
    double* components[] = {&point.x, &point.y, &point.z};
    // Coordinates not given stay 0, so two parts 1 and 2 yield (1, 2, 0).
    for (int i = 0; i < parts.size(); ++i) {
        double value = 0;
        if (readFiniteNumber(parts.at(i), &value) != FiniteTextNumber)
            return point;
        *components[i] = value;
    }
    ok = true;
    return point;
}

void CPelmoSolverDataDock::forgetSimulation(qint64 simulationId)
{
    // With -1 bound, a simulation that comes back under the same id is loaded anew by
    // setSimulationId rather than taken as already shown. The widgets are not touched here.
    if (simulationId == m_nSimulationId)
        m_nSimulationId = -1;
}
