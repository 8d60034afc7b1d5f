/*
 * Fills the solver settings dock once, binds it to one simulation by id, and carries values both
 * ways between that simulation and the widgets. Binding ends in updateData, which finds the
 * simulation through m_nSimulationId and lets one refresh function after another set the widgets.
 * In the other direction, a typed value is parsed by a helper and stored by editSolver, which
 * wraps the change in a simulation action. Two flags keep the directions apart: m_bIsUpdating
 * marks widget changes made by the dock itself, and m_bShowing makes editSolver refuse to write
 * during a refresh.
 */
#include "modules/dravo/docks/CSolverDataDock.h"

#include "ui_CSolverDataDock.h"

#include "framework/CPreferences.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/ISelectable.h"
#include "framework/ModuleType.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/solver/DravoTables.h"
#include "ui/widgets/FiniteNumber.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>

#include <climits>

namespace
{
// Marks an optional real as not set. readOptional stores it for an empty text and numberText
// compares with it exactly, so a typed 999999 is the same as an empty field and comes back blank.
constexpr double NotSet = 999999;
// Indexes of the advanced-option states in the simulation.
constexpr int AdvanceButtonChimera = 0;
constexpr int AdvanceButtonNumerical = 1;
constexpr int AdvanceButtonTurbulence = 2;
// Property keeping a marked field's own tool tip.
const char* const NormalToolTip = "normalToolTip";
}

CSolverDataDock::CSolverDataDock(QWidget* parent)
    : CDockWidget(parent)
    , ui(new Ui_CSolverDataDock)
{
    ui->setupUi(this);
    Preferences()->updateFont(this, false);
    initializeData();
}

CSolverDataDock::~CSolverDataDock()
{
    delete ui;
}

// Texts are looked up by value, not by list position, and a value without a text gives a blank
// entry. dropLast cuts the end of the list and leaves the other positions alone, while a skipped
// value moves the later entries up: with values {2, 0, 5} and 0 skipped, 5 sits at combo position
// 1 but list position 2. A dropLast beyond the list size adds nothing.
void CSolverDataDock::fillCombo(QComboBox* combo, const QVector<int>& values, const QStringList& texts,
                                const QVector<int>& skipped, int dropLast)
{
    combo->clear();
    for (int i = 0; i < values.size() - dropLast; ++i)
    {
        const int value = values.at(i);
        if (!skipped.contains(value))
            combo->addItem(texts.value(value));
    }
}

void CSolverDataDock::initializeData()
{
    m_nSimulationId = -1;
    // The relaxation fields keep the whole range of a double: a line edit's range is
    // fixed when it is made. Their handlers take 0 to 2 only.

    const QVector<int>& cutoffs = getCutoffValueList();
    // Without any cutoff quantity the whole page leaves the tool box; otherwise the rows below are
    // shown or hidden one by one, label and both limits together.
    if (cutoffs.isEmpty())
        hideWidget(ui->m_pCutoff);
    const struct
    {
        int quantity;
        QWidget* widgets[3];
    } cutoffRows[] = {
        {CutoffPressure, {ui->m_pPressureCutoffT, ui->m_pPressureCutoffMin, ui->m_pPressureCutoffMax}},
        {CutoffTemperature, {ui->m_pTemperatureCutoffT, ui->m_pTemperatureCutoffMin, ui->m_pTemperatureCutoffMax}},
        {CutoffDensity, {ui->m_pDensityCutoffT, ui->m_pDensityCutoffMin, ui->m_pDensityCutoffMax}},
        {CutoffMassFraction, {ui->m_pMassFractionCutoffT, ui->m_pMassFractionCutoffMin, ui->m_pMassFractionCutoffMax}},
        {CutoffGasFraction, {ui->m_pGasFractionCutoffT, ui->m_pGasFractionCutoffMin, ui->m_pGasFractionCutoffMax}},
        {CutoffVaporFraction,
         {ui->m_pVaporFractionCutoffT, ui->m_pVaporFractionCutoffMin, ui->m_pVaporFractionCutoffMax}},
    };
    for (const auto& row : cutoffRows)
        for (QWidget* widget : row.widgets)
            widget->setVisible(cutoffs.contains(row.quantity));

    // A choice of one model is no choice, so the label and combo box appear from two models on.
    const bool severalModels = getPhysicalModelValueList().size() > 1;
    ui->m_pPhysicalModelT->setVisible(severalModels);
    ui->m_pPhysicalModelCB->setVisible(severalModels);

    // Unlike fillCombo this has no value list: the combo position is the position in the text list
    // itself.
    auto fillTexts = [](QComboBox* combo, const QStringList& texts, int dropLast) {
        combo->clear();
        for (int i = 0; i < texts.size() - dropLast; ++i)
            combo->addItem(texts.at(i));
    };
    fillTexts(ui->m_pCuttingAlgorithmCB, getCuttingAlgorithmDisplayNameList(), 0);
    fillTexts(ui->m_pAutoEnclaveCB, getAutoEnclaveDisplayNameList(), 0);
    fillTexts(ui->m_pInterpolationCB, getInterpolationNameList(), 0);
    fillTexts(ui->m_pTrilinearCB, getTrilinearDisplayNameList(), 0);

    // These six rows are made here once and filled with starting weights, 1 for
    // SuitabilityMaxDiagonal and 0 for the others. clearData leaves this table out, since emptying
    // it would lose rows that only this setup creates here. The table owns the items after
    // setItem.
    CTableWidget* suitability = ui->m_pSuitabilityFunctionTable;
    suitability->setRowCount(6);
    for (int row = 0; row < 6; ++row)
    {
        auto* name = new QTableWidgetItem(getSuitabilityDisplayNameList().value(row));
        auto* weight = new QTableWidgetItem(row == SuitabilityMaxDiagonal ? "1" : "0");
        Preferences()->updateFont(name, false);
        Preferences()->updateFont(weight, false);
        suitability->setItem(row, 0, name);
        suitability->setItem(row, 1, weight);
    }

    // The position in this array becomes the table number that SignalDeleteItem and handleMimeData
    // report, so the order is fixed: 0 to 2 are the CFL tables in schedule order, 6 is the output
    // scope table and 8 the log parameter table. A new table belongs at the end, with the loop
    // bound raised to match.
    CTableWidget* const tables[] = {ui->m_pMFCFLTable,          ui->m_pTurbCFLTable,       ui->m_pNEQCFLTable,
                                    ui->m_pOutputFilesTable,    ui->m_pComponentsTable,    ui->m_pOutputParametersTable,
                                    ui->m_pOutputScopeTable,    ui->m_pLogFileTable,       ui->m_pLogParameterTable};
    for (int id = 0; id < 9; ++id)
    {
        tables[id]->setTableId(id);
        connect(tables[id], &CTableWidget::SignalDeleteItem, this, &CSolverDataDock::SlotDeleteItem);
    }
    // The file lists are not sorted; the log file list and the scope table show the indicator.
    ui->m_pOutputFilesTable->setSortingEnabled(false);
    ui->m_pLogFileTable->horizontalHeader()->setSortIndicatorShown(true);
    ui->m_pOutputScopeTable->horizontalHeader()->setSortIndicatorShown(true);
    ui->m_pOutputScopeTable->setMimeDataHandler(this);
    ui->m_pLogParameterTable->setMimeDataHandler(this);
    ui->m_pOutputTabWidget->setCurrentIndex(0);
    ui->m_pLogTabWidget->setCurrentIndex(0);

    // Adding the first item to an empty combo box selects it and emits currentIndexChanged, which
    // setupUi has already connected by name to the handlers of this class. The flag marks these
    // signals as the dock's own and not as edits.
    m_bIsUpdating = true;
    fillCombo(ui->m_pBCDetectCB, getBCDetectValueList(), getBCDetectNameList());
    fillCombo(ui->m_pWallFunctionCB, getWallFunctionValueList(), getWallFunctionDisplayNameList(), {WallFunctionDefault});
    fillCombo(ui->m_pPhysicalModelCB, getPhysicalModelValueList(), getPhysicalModelNameList());
    fillCombo(ui->m_pEquationSetCB, getEquationSetValueList(), getEquationSetNameList());
    fillCombo(ui->m_pTimeMarchingCB, getTimeMarchingValueList(), getTimeMarchingNameList());
    fillCombo(ui->m_pTemporalOrderCB, getTemporalOrderValueList(), getTemporalOrderDisplayNameList());
    fillCombo(ui->m_pSpatialOrderCB, getSpatialOrderValueList(), getSpatialOrderNameList(), {}, 1);
    fillCombo(ui->m_pSpatialOrderSubTypeCB, getOrderSubTypeValueList(), getOrderSubTypeNameList(), {}, 1);
    fillCombo(ui->m_pMethodCB, getMethodValueList(), getMethodCBNameList());
    fillCombo(ui->m_pLimiterCB, getLimiterValueList(), getLimiterNameList());
    fillCombo(ui->m_pConvectionFluxCB, getConvectionFluxValueList(), getConvectionFluxCBNameList());
    fillCombo(ui->m_pConvectionJacobianCB, getConvectionJacobianValueList(), getConvectionJacobianCBNameList());
    fillCombo(ui->m_pHybridBlendFunctionCB, getHybridBlendValueList(), getHybridBlendDisplayNameList(), {}, 1);
    fillCombo(ui->m_pTurbModelCB, getTurbModelValueList(), getTurbModelDisplayNameList());
    ui->m_pHybridModelCB->clear();
    fillCombo(ui->m_pFkMethodCB, getFkMethodValueList(), getFkMethodDisplayNameList(), {}, 1);
    fillCombo(ui->m_pTurbConvectionJacobianCB, getTurbConvectionJacobianValueList(),
              getTurbConvectionJacobianCBNameList());
    fillCombo(ui->m_pSGSLengthCB, getSGSLengthValueList(), getSGSLengthDisplayNameList(), {}, 1);
    fillCombo(ui->m_pGISShieldCB, getGISShieldValueList(), getGISShieldDisplayNameList(), {}, 1);
    fillCombo(ui->m_pTurbOrderCB, getTurbOrderValueList(), getTurbOrderNameList());
    fillCombo(ui->m_pRealizeRSMCB, getRealizeRSMValueList(), getRealizeRSMNameList());
    fillCombo(ui->m_pTurbLimiterCB, getTurbLimiterValueList(), getTurbLimiterNameList());
    fillCombo(ui->m_pTurbSchemeCB, getTurbSchemeValueList(), getTurbSchemeNameList());
    fillCombo(ui->m_pMCGPresetCB, getMCGPresetValueList(), getMCGPresetNameList());
    fillCombo(ui->m_pMassDiffusionCB, getMassDiffusionValueList(), getMassDiffusionDisplayNameList());
    fillCombo(ui->m_pChemicalKineticsCB, getChemicalKineticsValueList(), getChemicalKineticsDisplayNameList());
    fillCombo(ui->m_pThermalRelaxationCB, getThermalRelaxationValueList(), getThermalRelaxationDisplayNameList());
    fillCombo(ui->m_pTransportModelCB, getTransportModelValueList(), getTransportModelDisplayNameList());
    fillCombo(ui->m_pViscousModelCB, getViscousModelValueList(), getViscousModelDisplayNameList());
    fillCombo(ui->m_pChemicalEquillibriumCB, getChemicalEquillibriumValueList(),
              getChemicalEquillibriumDisplayNameList());
    fillCombo(ui->m_pNeqModelLimiterCB, getNeqLimiterValueList(), getNeqLimiterNameList());
    fillCombo(ui->m_pNeqModelSchemeCB, getNeqSchemeValueList(), getNeqSchemeDisplayNameList());

    for (QWidget* widget : {static_cast<QWidget*>(ui->m_pNeqModelSchemeT), static_cast<QWidget*>(ui->m_pNeqModelSchemeCB),
                            static_cast<QWidget*>(ui->m_pNeqSubIterT), static_cast<QWidget*>(ui->m_pNeqSubIterE)})
        widget->hide();
    fillTexts(ui->m_pMinimizationPriorityCB, getMinimizationPriorityNameList(), 1);
    fillTexts(ui->m_pSurfacePriorityCB, getSurfacePriorityNameList(), 2);
    ui->m_pToolBox->setCurrentIndex(0);
    for (QWidget* widget : {ui->m_pMoveOutputScopeUpB, ui->m_pMoveOutputScopeDownB, ui->m_pMoveLogParameterUpB,
                            ui->m_pMoveLogParameterDownB})
        widget->hide();
    m_bIsUpdating = false;
}

// --- Shared helpers -------------------------------------------------------------

void CSolverDataDock::enableAll(std::initializer_list<QWidget*> widgets, bool enabled)
{
    for (QWidget* widget : widgets)
        widget->setEnabled(enabled);
}

void CSolverDataDock::showAll(std::initializer_list<QWidget*> widgets, bool visible)
{
    for (QWidget* widget : widgets)
        widget->setVisible(visible);
}

void CSolverDataDock::writeRequiredNonNegative(const QString& key, const QString& text, double def)
{
    double value = 0;
    // Both guards matter: initializeData and clearData set m_bIsUpdating alone, which editSolver
    // does not test. Zero is accepted. A refused text such as "-0.5" is left standing in the field
    // while the stored value stays as it was.
    if (m_bIsUpdating || readFiniteNumber(text, &value) != FiniteTextNumber || value < 0)
        return;
    editSolver([key, value, def](CSolver& solver) { solver.setParameter(key, value, def); });
}

// An empty text counts as success and overwrites the value with NotSet. After a false result the
// value must not be used.
bool CSolverDataDock::readOptional(const QString& text, double* value)
{
    const FiniteText_e kind = readFiniteNumber(text, value);
    if (kind == FiniteTextEmpty)
        *value = NotSet;
    return kind != FiniteTextInvalid;
}

// With {3, 7}, position 1 gives 7, position -1 gives 3, and an empty list gives 0. This does not
// undo positionOf for a value the list lacks: 9 becomes position -1, which turns back into 3, so a
// mere display must not be written back.
qint64 CSolverDataDock::valueAt(const QVector<int>& values, int position)
{
    if (position >= 0 && position < values.size())
        return values.at(position);
    return values.isEmpty() ? 0 : values.first();
}

// The range is tested before narrowing, because a large stored number could otherwise wrap onto a
// listed value: 4294967299 cut to 32 bits is 3.
int CSolverDataDock::positionOf(const QVector<int>& values, qint64 value)
{
    return value >= INT_MIN && value <= INT_MAX ? values.indexOf(int(value)) : -1;
}

int CSolverDataDock::itemIndex(const QComboBox* combo, qint64 index)
{
    return index >= 0 && index < combo->count() ? int(index) : -1;
}

// The default keeps six significant digits, so the text can be rounder than the stored number:
// 1234567 is shown as 1.23457e+06. Storing the shown text again would lose the remaining digits.
QString CSolverDataDock::numberText(double value, int precision)
{
    return value == NotSet ? QString() : QString::number(value, 'g', precision);
}

// Limits instead of wrapping: 3000000000 becomes 2147483647, where a plain cast would give a
// negative number.
int CSolverDataDock::clampToInt(qint64 value)
{
    return int(qBound<qint64>(INT_MIN, value, INT_MAX));
}

bool CSolverDataDock::isEditable() const
{
    const CDravoSimulation* simulation = boundSimulation();
    return simulation && simulation->getOpenSimulation() == OpenSimulationEdit;
}

void CSolverDataDock::markField(QLineEdit* edit, const QString& reason)
{
    // The tool tip is saved on the first mark only. A field marked twice in a row would otherwise
    // save the first refusal as its normal tip and show it for good.
    if (!edit->property(NormalToolTip).isValid())
        edit->setProperty(NormalToolTip, edit->toolTip());
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, Qt::red);
    edit->setPalette(palette);
    edit->setToolTip(reason);
}

void CSolverDataDock::unmarkField(QLineEdit* edit)
{
    if (!edit->property(NormalToolTip).isValid())
        return;
    // A default palette drops the field's own colours, so it follows its parent again. Setting the
    // property to an invalid QVariant removes it, which is what lets the next markField save the
    // tool tip anew and makes a second unmark do nothing.
    edit->setPalette(QPalette());
    edit->setToolTip(edit->property(NormalToolTip).toString());
    edit->setProperty(NormalToolTip, QVariant());
}

bool CSolverDataDock::isEditablePreset(qint64 preset)
{
    return preset == MCGPresetCustom || preset == MCGPresetCanteraReactions || preset == MCGPresetCanteraSplit;
}

// --- Binding ----------------------------------------------------------------

CDravoSimulation* CSolverDataDock::boundSimulation() const
{
    // The simulation is looked up at each use and no pointer is kept, so a simulation closed in
    // the meantime gives null here instead of a dangling pointer. Callers have to test the result.
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (!simulation || simulation->getModuleType() != ModuleTypeDravo)
        return nullptr;
    return dynamic_cast<CDravoSimulation*>(simulation);
}

// Each call is one step of its own, so settings that must be undone together belong in a single
// change function. The change runs before this returns and may therefore capture local variables.
// An analysed run is not refused here: updateData disables the pages for it instead. The result
// tells that the change ran, not that a value differs.
bool CSolverDataDock::editSolver(const std::function<void(CSolver&)>& change)
{
    if (m_bShowing)
        return false;
    CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return false;
    // A setting changes the solver alone: the step keeps the model bytes of no item, which
    // hold it (an analysed run's whole state is kept whole).
    if (simulation->getOpenSimulation() == OpenSimulationEdit)
        simulation->startStructureAction(QVector<qint64>());
    else
        simulation->startAction();
    change(simulation->getSolver());
    simulation->endAction(false);
    return true;
}

void CSolverDataDock::setSimulationId(qint64 simulationId)
{
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    setIsAvailable(simulation && simulation->getModuleType() == ModuleTypeDravo &&
                   dynamic_cast<CDravoSimulation*>(simulation));
    if (!getIsAvailable())
    {
        hideDock();
        return;
    }
    // Only a dock on show closes the others: the window rebinds hidden docks at every switch.
    if (!isHidden())
        emit SignalCloseExcept(this);
    if (simulationId == m_nSimulationId)
        SlotRefreshScopeNames();
    else
        m_nSimulationId = simulationId;
    // Runs after the id is stored, because updateData reaches the simulation through
    // m_nSimulationId alone.
    updateData();
}

void CSolverDataDock::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    Q_UNUSED(viewId)
    setSimulationId(simulationId);
}

void CSolverDataDock::showSolver()
{
    show();
    emit SignalCloseExcept(this);
}

void CSolverDataDock::hideWidget(QWidget* widget)
{
    const int index = ui->m_pToolBox->indexOf(widget);
    widget->hide();
    // removeItem takes the page out of the tool box without deleting it, so the ui pointers stay
    // valid and updateData can go on enabling and filling a hidden page. For a widget that is no
    // page, indexOf gives -1 and hiding is all that happens.
    if (index >= 0)
        ui->m_pToolBox->removeItem(index);
}

void CSolverDataDock::setBatchMode()
{
    setIsBatchMode(true);
    hideWidget(ui->m_pOutput);
    hideWidget(ui->m_pLog);
    for (QWidget* widget :
         {static_cast<QWidget*>(ui->m_pMCGPresetT), static_cast<QWidget*>(ui->m_pMCGPresetCB),
          static_cast<QWidget*>(ui->m_pDisableChemicalKineticsCB), static_cast<QWidget*>(ui->m_pReactionsFileT),
          static_cast<QWidget*>(ui->m_pReactionsFileE), static_cast<QWidget*>(ui->m_pReactionsFileB),
          static_cast<QWidget*>(ui->m_pDominantComponentT), static_cast<QWidget*>(ui->m_pDominantComponentE),
          static_cast<QWidget*>(ui->m_pComponentsTable), static_cast<QWidget*>(ui->m_pSetDefaultFractionB),
          static_cast<QWidget*>(ui->m_pRemoveComponentB), static_cast<QWidget*>(ui->m_pAddComponentB)})
        widget->hide();
}

void CSolverDataDock::on_m_pCloseB_clicked()
{
    // Letting the id go makes the next setSimulationId bind afresh, even for the same simulation.
    // The widgets keep their old contents until then.
    m_nSimulationId = -1;
    hide();
    if (getIsBatchMode())
        WidgetManager()->startExit(true);
}

// --- Refresh ------------------------------------------------------------------

void CSolverDataDock::clearData()
{
    // Emptying the text fields and tables emits change signals, which must not pass for edits.
    // Fields not cleared here keep their last values; updateData has disabled the tool box around
    // them by the time it calls this.
    m_bIsUpdating = true;
    ui->m_pReactionsFileE->setText(QString());
    ui->m_pDominantComponentE->setText(QString());
    for (CTableWidget* table : {ui->m_pComponentsTable, ui->m_pMFCFLTable, ui->m_pTurbCFLTable, ui->m_pNEQCFLTable,
                                ui->m_pLogFileTable, ui->m_pLogParameterTable, ui->m_pOutputFilesTable,
                                ui->m_pOutputParametersTable, ui->m_pOutputScopeTable})
        table->setRowCount(0);
    m_bIsUpdating = false;
    update();
}

void CSolverDataDock::updateData()
{
    const CDravoSimulation* simulation = boundSimulation();
    ui->m_pToolBox->setEnabled(simulation);
    if (!simulation)
    {
        clearData();
        return;
    }
    // An analysed run is shown, never edited.
    const bool editable = simulation->getOpenSimulation() == OpenSimulationEdit;
    // The pages are disabled one by one while the tool box stays enabled, so the settings of an
    // analysed run can still be browsed.
    for (QWidget* page : {ui->m_pExecution, ui->m_pFlowCondition, ui->m_pNumericalScheme, ui->m_pTurbulenceModel,
                          ui->m_pMPG, ui->m_pChemistry, ui->m_pStepsIterations, ui->m_pCutoff, ui->m_pCFL,
                          ui->m_pOutput, ui->m_pLog, ui->m_pReferenceValues, ui->m_pChimera})
        page->setEnabled(editable);

    // m_bIsUpdating is a plain flag that any nested user, such as clearData, sets to false when it
    // ends, which would lift the guard early. m_bShowing holds until this function returns, on any
    // path, and blocks editSolver throughout.
    const QScopedValueRollback<bool> showing(m_bShowing, true);
    m_bIsUpdating = true;
    refreshExecutionPages(*simulation);
    refreshNumericalPage(*simulation);
    refreshChemistryComponents(*simulation);
    refreshTurbulencePage(*simulation);
    refreshChemistryModels(*simulation);
    refreshStepsPages(*simulation);
    refreshOutputFileList();
    refreshLogFileList();
    refreshReferencePages(*simulation);
    m_bIsUpdating = false;
    update();
}

void CSolverDataDock::SlotRefreshAll()
{
    // A hidden dock skips the work and may hold old values; setSimulationId refreshes without
    // testing visibility and so brings it up to date.
    if (isVisible())
        updateData();
}

void CSolverDataDock::SlotRefreshScopeNames()
{
    refreshOutputFileScope();
    refreshLogFileParameters();
}

void CSolverDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    if (!selectable || !isVisible() || selectable->getSimulationId() != m_nSimulationId)
        return;
    // The mask is read now because the selectable may be gone when the timer fires; the delayed
    // call captures the dock alone. Deletions of other kinds of selectables refresh nothing here.
    const qint64 mask = selectable->getMask();
    if (mask != MaskZone && mask != MaskBody && mask != MaskFormation)
        return;
    // The selectable is still being destroyed and the settings still name its item:
    // show the names once the deletion is done.
    const QPointer<CSolverDataDock> dock(this);
    QTimer::singleShot(0, this, [dock] {
        if (dock)
            dock->SlotRefreshScopeNames();
    });
}

// --- Advanced-option groups -----------------------------------------------------

void CSolverDataDock::on_m_pAdvanceNumericalCB_clicked(bool checked)
{
    // The clicked signal comes from the user and not from setChecked, so a refresh that sets the
    // check box does not run this handler.
    showAdvanceNumerical(checked);
}

void CSolverDataDock::on_m_pAdvanceTurbCB_clicked(bool checked)
{
    showAdvanceTurb(checked);
}

void CSolverDataDock::on_m_pAdvanceChimeraCB_clicked(bool checked)
{
    showAdvanceChimera(checked);
}

// The state goes straight to the simulation and not through editSolver, so no action is started
// here and the call also takes effect while m_bShowing is set. Without a simulation the label and
// widgets still switch, but nothing is remembered.
void CSolverDataDock::showAdvanceNumerical(bool show)
{
    if (CDravoSimulation* simulation = boundSimulation())
        simulation->setAdvanceButton(AdvanceButtonNumerical, show);
    ui->m_pAdvanceNumericalLabel->setText(show ? "On" : "Off");
    for (QWidget* widget :
         {static_cast<QWidget*>(ui->m_pSpatialOrderSubTypeT), static_cast<QWidget*>(ui->m_pSpatialOrderSubTypeCB),
          static_cast<QWidget*>(ui->m_pSpatialOrderEpsilonT), static_cast<QWidget*>(ui->m_pSpatialOrderEpsilonE),
          static_cast<QWidget*>(ui->m_pLimiterParemterT), static_cast<QWidget*>(ui->m_pLimiterParameterE),
          static_cast<QWidget*>(ui->m_pDeltaQFactorT), static_cast<QWidget*>(ui->m_pDeltaQMassT),
          static_cast<QWidget*>(ui->m_pDeltaQMassE), static_cast<QWidget*>(ui->m_pDeltaQMomT),
          static_cast<QWidget*>(ui->m_pDeltaQMomE), static_cast<QWidget*>(ui->m_pDeltaQEnergyT),
          static_cast<QWidget*>(ui->m_pDeltaQEnergyE), static_cast<QWidget*>(ui->m_pDeltaQTurbT),
          static_cast<QWidget*>(ui->m_pDeltaQTurbE), static_cast<QWidget*>(ui->m_pDeltaQPhiT),
          static_cast<QWidget*>(ui->m_pDeltaQPhiE), static_cast<QWidget*>(ui->m_pSORT),
          static_cast<QWidget*>(ui->m_pSORMFT), static_cast<QWidget*>(ui->m_pSORMFE),
          static_cast<QWidget*>(ui->m_pSORTurbT), static_cast<QWidget*>(ui->m_pSORTurbE),
          static_cast<QWidget*>(ui->m_pSORNEQT), static_cast<QWidget*>(ui->m_pSORNEQE)})
        widget->setVisible(show);
}

void CSolverDataDock::showAdvanceTurb(bool show)
{
    if (CDravoSimulation* simulation = boundSimulation())
        simulation->setAdvanceButton(AdvanceButtonTurbulence, show);
    ui->m_pAdvanceTurbLabel->setText(show ? "On" : "Off");
    for (QWidget* widget : {static_cast<QWidget*>(ui->m_pCompressCorrectionCB), static_cast<QWidget*>(ui->m_pRealizeRSMT),
                            static_cast<QWidget*>(ui->m_pRealizeRSMCB), static_cast<QWidget*>(ui->m_pTurbLimiterT),
                            static_cast<QWidget*>(ui->m_pTurbLimiterCB)})
        widget->setVisible(show);
}

// Unlike the other two groups this does nothing without a simulation. The widgets are left to
// applyChimeraVisibility, which gets no argument, so the new state is stored before it is called.
void CSolverDataDock::showAdvanceChimera(bool show)
{
    CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    simulation->setAdvanceButton(AdvanceButtonChimera, show);
    ui->m_pAdvanceChimeraLabel->setText(show ? "On" : "Off");
    applyChimeraVisibility();
}

// Only the id is dropped: the widgets are neither cleared nor refreshed here, and any other
// simulation's closing leaves the binding alone.
void CSolverDataDock::forgetSimulation(qint64 simulationId)
{
    if (simulationId == m_nSimulationId)
        m_nSimulationId = -1;
}
