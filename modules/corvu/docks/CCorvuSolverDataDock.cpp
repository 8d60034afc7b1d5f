/*
 * Keeps the dock's fields and the solver of one Corvu simulation in step. The simulation is held
 * by id and looked up for each use. setSimulationId picks it and updateData fills the fields with
 * m_bIsUpdating raised, so that slots triggered by the fill store nothing. Edits run back through
 * editSolver, which wraps a change in one action. Order matters in the fill: the simulation type
 * decides which time marching list is offered, so it is applied before the time marching entry is
 * chosen. While the dock is hidden, a refresh is merely noted as due.
 */
#include "modules/corvu/docks/CCorvuSolverDataDock.h"

#include "ui_CCorvuSolverDataDock.h"

#include "framework/CPreferences.h"
#include "framework/CSimulationManager.h"
#include "framework/ModuleType.h"
#include "modules/corvu/model/CCorvuSimulation.h"
#include "modules/corvu/solver/CCorvuSolver.h"
#include "modules/corvu/solver/CorvuTables.h"
#include "ui/panel/CDragData.h"
#include "ui/widgets/FiniteNumber.h"

#include <QLayout>
#include <QScopedValueRollback>

#include <climits>
#include <limits>

namespace
{
// Marks a value that was never given. It is passed to the solver's reads below and returned by
// extractPoint for an empty text, so a real 999999 cannot be told apart from it and also shows as
// empty.
constexpr double NotSet = 999999;

// A real in general notation; empty for the not-set value.
QString realText(double value)
{
    // The exact comparison works because 999999 is a whole number that a double holds without
    // rounding. Other values show six significant digits, so 123456.7 appears as 123457.
    return value == NotSet ? QString() : QString::number(value, 'g', 6);
}

// A stored integer; empty for the not-set value.
QString integerText(qint64 value)
{
    return value == qint64(NotSet) ? QString() : QString::number(value);
}

// A point as "x, y, z"; empty when its first component is not set.
QString pointText(const DVector3D& point)
{
    // The first component decides for the whole point. The empty text produced here is what
    // extractPoint turns back into three not-set components.
    if (point.x == NotSet)
        return QString();
    return QStringLiteral("%1, %2, %3")
        .arg(QString::number(point.x, 'g', 6), QString::number(point.y, 'g', 6), QString::number(point.z, 'g', 6));
}

int clampToInt(qint64 value)
{
    // A plain cast would wrap: 4294967296 would become 0 and look like a valid first entry.
    // Limited to the int range it becomes 2147483647 instead.
    return int(qBound<qint64>(INT_MIN, value, INT_MAX));
}
} // namespace

// Changes whether the widgets accept input, not whether they are shown: a disabled widget stays
// visible and greyed.
void changeVisibilityTo(bool enabled, QList<QWidget*> widgets)
{
    for (QWidget* widget : widgets)
        widget->setEnabled(enabled);
}

CCorvuSolverDataDock::CCorvuSolverDataDock(QWidget* parent)
    : CDockWidget(parent)
    , ui(new Ui::CCorvuSolverDataDock)
{
    // The widgets exist only after setupUi, so it has to come before the font update and before
    // initializeData, which reaches into the form.
    ui->setupUi(this);
    Preferences()->updateFont(this, false);
    initializeData();
}

CCorvuSolverDataDock::~CCorvuSolverDataDock()
{
    // This frees the form structure. The widgets themselves are children of the dock and are
    // deleted by Qt's parent ownership.
    delete ui;
}

void CCorvuSolverDataDock::fillCombo(QComboBox* combo, const QVector<int>& values, const QStringList& names)
{
    combo->clear();
    // Each value is used as an index into the names, and one outside the list adds an empty text.
    // With values 0 and 2 the second entry shows name 2 at position 1, so a position in the combo
    // need not equal the value it stands for.
    for (int value : values)
        combo->addItem(names.value(value));
}

void CCorvuSolverDataDock::initializeData()
{
    // The id and the flag are set first because the pressure slot called below reads both through
    // editSolver.
    m_nSimulationId = -1;
    m_bIsUpdating = false;
    on_m_pPressureCB_clicked();

    fillCombo(ui->m_pEOSCB, getCorvuEOSValueList(), getCorvuEOSDisplayNameList());
    fillCombo(ui->m_pTimeMarchingCB, getCorvuTimeMarchingValueList(false), getCorvuTimeMarchingDisplayNameList(false));
    fillCombo(ui->m_pMethodCB, getCorvuMethodValueList(), getCorvuMethodDisplayNameList());
    fillCombo(ui->m_pOutputFileFormatCB, getCorvuFileFormatValueList(), getCorvuFileFormatDisplayNameList());

    CTableWidget* const tables[] = {ui->m_pOutputFilesTable, ui->m_pOutputParametersTable, ui->m_pLogFilesTable,
                                    ui->m_pLogParametersTable, ui->m_pTableFilesTable,   ui->m_pTableParametersTable,
                                    ui->m_pAblationFilesTable};
    // The deletion slot lives with the file lists; it is connected by its signature.
    const bool canDelete = metaObject()->indexOfSlot("SlotDeleteItem(QList<QTableWidgetItem*>,qint64)") >= 0;
    // The table id doubles as the index into the array above. The array must therefore keep the
    // order of the enumerators, which have to start at 0 and run without gaps; a new table needs
    // its place in both.
    for (int id = CorvuSolverTableOutputFiles; id <= CorvuSolverTableAblationFiles; ++id) {
        if (canDelete)
            connect(tables[id], SIGNAL(SignalDeleteItem(QList<QTableWidgetItem*>, qint64)), this,
                    SLOT(SlotDeleteItem(QList<QTableWidgetItem*>, qint64)));
        // The handlers tell the tables apart by this id, among them SlotDeleteItem and
        // handleMimeData.
        tables[id]->setTableId(id);
    }
    ui->m_pOutputParametersTable->setMimeDataHandler(this);
    ui->m_pLogParametersTable->setMimeDataHandler(this);
    ui->m_pTableParametersTable->setMimeDataHandler(this);

    ui->m_pOutputTabWidget->setCurrentIndex(0);
    ui->m_pLogTabWidget->setCurrentIndex(0);
    ui->m_pTableTabWidget->setCurrentIndex(0);
    ui->m_pToolBox->setCurrentIndex(0);
    if (QLayout* layout = ui->m_pToolBox->layout())
        layout->setSpacing(6);

    // The three groups start disabled, as for a simulation type other than 1. The simulation type
    // slot decides again when a simulation is loaded.
    changeVisibilityOfAblation_DecompositionSystemTo(false, ui);
    changeVisibilityOfAblation_gas_typeISystemTo(false, ui);
    changeVisibilityOfAblation_grid_movementSystemTo(false, ui);

    ui->m_pSurfaceRecessionB->setChecked(true);
    ui->m_pSurfaceRecessionB->hide();
    // Matches the layout of table type 0, which has no name field, until applyTableTypeLayout runs
    // for a real file.
    ui->m_pBCNameT->hide();
    ui->m_pBCNameE->hide();
    // The field marks what its edit refuses: a negative time step.
    ui->m_pTimeStepE->setRange(0, std::numeric_limits<double>::max());
    m_bIsUpdating = false;
}

// --- Binding ----------------------------------------------------------------

CCorvuSimulation* CCorvuSolverDataDock::boundSimulation() const
{
    // The lookup is repeated on each call instead of keeping a pointer, so the dock notices when
    // the simulation has been removed. The result should not be held across anything that can run
    // other code, such as an open dialog.
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    // A simulation of another module counts as not bound, and callers get the same null as for an
    // id that is not found.
    if (!simulation || simulation->getModuleType() != ModuleTypeCorvu)
        return nullptr;
    return dynamic_cast<CCorvuSimulation*>(simulation);
}

// Counterpart of editFile for settings that belong to the solver as a whole. The result tells the
// caller whether the change ran, which the simulation type slot uses to decide on its follow-up.
bool CCorvuSolverDataDock::editSolver(const std::function<void(CCorvuSolver&)>& change)
{
    // Stops the values that updateData puts into the widgets from being written back as edits.
    if (m_bIsUpdating)
        return false;
    CCorvuSimulation* simulation = boundSimulation();
    if (!simulation)
        return false;
    simulation->startAction();
    change(simulation->getSolver());
    simulation->endAction(false);
    return true;
}

void CCorvuSolverDataDock::setSimulationId(qint64 id)
{
    // A hidden dock does not follow the selection, and its bound id stays as it was.
    if (isHidden())
        return;
    ISimulation* simulation = SimulationManager()->getSimulation(id);
    setIsAvailable(simulation && simulation->getModuleType() == ModuleTypeCorvu &&
                   dynamic_cast<CCorvuSimulation*>(simulation));
    // Without a Corvu simulation the dock closes itself. The bound id is left alone on this path.
    if (!getIsAvailable()) {
        hideDock();
        return;
    }
    emit SignalCloseExcept(this);
    // Choosing the bound simulation again costs no refill, unless SlotRefreshAll was called while
    // the dock was hidden.
    if (id == m_nSimulationId && !m_bIsStale)
        return;
    // The id must be set before the fill, because updateData and the refresh methods below it find
    // their simulation through boundSimulation.
    m_nSimulationId = id;
    updateData();
}

void CCorvuSolverDataDock::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    Q_UNUSED(viewId)
    setSimulationId(simulationId);
}

void CCorvuSolverDataDock::showSolver()
{
    show();
    emit SignalCloseExcept(this);
}

void CCorvuSolverDataDock::handleMouseClick(DVector3D point, IVector3D ijk)
{
    Q_UNUSED(point)
    Q_UNUSED(ijk)
}

void CCorvuSolverDataDock::handleMimeData(qint64 tableId, const QMimeData* data)
{
    if (tableId != CorvuSolverTableOutputParameters && tableId != CorvuSolverTableLogParameters)
        return;
    SSelectionDragData drag;
    if (!CDragData::readSelection(data, &drag) || drag.simulationId != m_nSimulationId)
        return;
    // The dropped items choose nothing here: parameters are chosen by scope.
}

void CCorvuSolverDataDock::on_m_pCloseB_clicked()
{
    // Dropping the id makes the next setSimulationId call see a different id and refill the
    // fields, even for the simulation that was shown before.
    m_nSimulationId = -1;
    hide();
}

// --- Refresh ------------------------------------------------------------------

void CCorvuSolverDataDock::clearData()
{
    // Removing rows can change the selection, and the selection slots must not react to that. The
    // flag is lowered outright at the end, so this method must not be called in the middle of a
    // fill; updateData calls it before raising the flag.
    m_bIsUpdating = true;
    for (CTableWidget* table : {ui->m_pLogFilesTable, ui->m_pLogParametersTable, ui->m_pOutputFilesTable,
                                ui->m_pOutputParametersTable, ui->m_pAblationFilesTable})
        table->setRowCount(0);
    m_bIsUpdating = false;
    update();
}

void CCorvuSolverDataDock::updateData()
{
    // Cleared at the start, so an update that finds no simulation also counts as done.
    m_bIsStale = false;
    const CCorvuSimulation* simulation = boundSimulation();
    ui->m_pToolBox->setEnabled(simulation);
    if (!simulation) {
        clearData();
        return;
    }
    const CCorvuSolver& solver = simulation->getSolver();
    // Raised for the whole fill. The slots called by hand below still adjust the form, but their
    // edits are refused by editSolver.
    m_bIsUpdating = true;

    ui->m_pPressureE->setText(QString::number(solver.getParameterDouble("Flow.Pressure", 101325), 'g', 6));
    ui->m_pTemperatureE->setText(QString::number(solver.getParameterDouble("Flow.Temperature", 288), 'g', 6));
    ui->m_pEOSCB->setCurrentIndex(clampToInt(solver.getParameterInt("Physical.EOS", 0)));
    // The recession box takes part in the simulation-type rules.
    ui->m_pSurfaceRecessionB->setChecked(solver.getParameterBool("Physical.SurfaceRecession", true));
    const qint64 type = solver.getParameterInt("Physical.SimulationType", 0);
    ui->m_pSimulationTypeCB->setCurrentIndex(clampToInt(type));
    // Called by hand because the combo sends no signal when its index stays the same. With the
    // flag raised it stores nothing, yet it enables the ablation fields and refills the time
    // marching combo, which the next lines rely on.
    on_m_pSimulationTypeCB_currentIndexChanged(clampToInt(type));

    const qint64 marching = solver.getParameterInt("Numerical.TimeMarching", 0);
    const QVector<int> marchingValues = getCorvuTimeMarchingValueList(type == 1);
    // The range test comes before the cast, since 4294967296 cast to int would be 0 and could
    // match a listed value. A marching that is out of range or not in the list gives -1 and leaves
    // the combo without an entry.
    const int marchingIndex = marching >= INT_MIN && marching <= INT_MAX ? marchingValues.indexOf(int(marching)) : -1;
    ui->m_pTimeMarchingCB->setCurrentIndex(marchingIndex);
    on_m_pTimeMarchingCB_currentIndexChanged(marchingIndex);
    // Needed in addition to the slot call, because that slot returns while the flag is raised. The
    // rule takes the stored value, not the position in the combo.
    applyTimeMarchingRule(marching);
    const qint64 method = solver.getParameterInt("Numerical.Method", 0);
    ui->m_pMethodCB->setCurrentIndex(clampToInt(method));
    on_m_pMethodCB_currentIndexChanged(clampToInt(method));

    ui->m_pKappaE->setText(integerText(solver.getParameterInt("HeatTransfer.Kappa", qint64(NotSet))));
    ui->m_pRcpE->setText(integerText(solver.getParameterInt("HeatTransfer.Rcp", qint64(NotSet))));
    ui->m_pVolSourceE->setText(integerText(solver.getParameterInt("HeatTransfer.VolSource", qint64(NotSet))));
    ui->m_pStepsE->setValue(clampToInt(solver.getParameterInt("Steps.StepCount", 1000)));
    ui->m_pTimeStepE->setText(QString::number(solver.getParameterDouble("Steps.TimeStep", 0.1), 'g', 6));
    ui->m_pIterationE->setValue(clampToInt(solver.getParameterInt("Steps.IterationCount", 1000)));
    ui->m_pSaveEveryE->setValue(clampToInt(solver.getParameterInt("Steps.SaveCheckPointEvery", 200)));
    ui->m_pSaveDirectoryE->setText(solver.getSaveDirectory());
    ui->m_pNSResDropT->setChecked(solver.getParameterBool("Steps.UseResConverge", false));
    // This slot does not look at the updating flag. It is harmless here because the box was just
    // set from the stored value, so the slot finds no difference and goes on to enable or disable
    // the residual field.
    on_m_pNSResDropT_clicked(ui->m_pNSResDropT->isChecked());
    ui->m_pNSResDropT->setChecked(solver.getParameterBool("Steps.UseResConverge", false));
    ui->m_pNSResDropE->setValue(solver.getParameterDouble("Steps.ResConverge", 6));

    ui->m_pRefLengthE->setText(realText(solver.getParameterDouble("Ref.Length", NotSet)));
    ui->m_pRefAreaE->setText(realText(solver.getParameterDouble("Ref.Area", NotSet)));
    ui->m_pRefVelocityE->setText(realText(solver.getParameterDouble("Ref.Velocity", NotSet)));
    ui->m_pRefMomentsLengthE->setText(pointText(solver.getMomentLength()));
    ui->m_pRefMomentsPointE->setText(pointText(solver.getMomentPoint()));

    refreshModelFields(solver);

    // The output, log and table file lists and the component table.
    refreshFileLists();

    // The file lists restore the flag to the raised state they found, so it stays up until this
    // line.
    m_bIsUpdating = false;
}

// Fills the relaxation, the four linear system groups, the material values and the table names. It
// relies on updateData having raised the flag.
void CCorvuSolverDataDock::refreshModelFields(const CCorvuSolver& solver)
{
    ui->m_pUnderRelaxationE->setText(realText(solver.getParameterDouble("Numerical.Relaxation", NotSet)));
    // Each entry ties a key prefix to the four fields of one system. The prefix ends in a dot
    // because the loop appends the setting's name directly.
    const struct
    {
        const char* key;
        QLineEdit* rtol;
        QLineEdit* kspType;
        QLineEdit* maxIter;
        QLineEdit* pcType;
    } systems[] = {
        {"Numerical.Ablation_energy_eq.", ui->m_pAblation_energy_eqRtolE, ui->m_pAblation_energy_eqKspTypeE,
         ui->m_pAblation_energy_eqIterE, ui->m_pAblation_energy_eqPcTypeE},
        {"Numerical.Ablation_decomposition.", ui->m_pablation_decompositionRtolE,
         ui->m_pablation_decompositionKspTypeE, ui->m_pablation_decompositionMaxE,
         ui->m_pablation_decompositionPcTypeE},
        {"Numerical.Ablation_gas_typeI.", ui->m_pAblation_gas_typeIRtolE, ui->m_pAblation_gas_typeIKspTypeE,
         ui->m_pAblation_gas_typeIMaxIterE, ui->m_pAblation_gas_typeIPcTypeE},
        {"Numerical.Ablation_grid_movement.", ui->m_pAblation_grid_movementRtolE,
         ui->m_pAblation_grid_movementKspTypeE, ui->m_pAblation_grid_movementMaxIterE,
         ui->m_pAblation_grid_movementPcTypeE},
    };
    for (const auto& system : systems) {
        // For the gas system the prefix "Numerical.Ablation_gas_typeI." and "Rtol" make the key
        // "Numerical.Ablation_gas_typeI.Rtol". A changed prefix would make all four fields of that
        // system read other keys.
        const QString key = QLatin1String(system.key);
        system.rtol->setText(realText(solver.getParameterDouble(key + "Rtol", NotSet)));
        system.kspType->setText(solver.getParameterString(key + "KspTyp", QString()));
        system.maxIter->setText(realText(solver.getParameterDouble(key + "MaxIter", NotSet)));
        system.pcType->setText(solver.getParameterString(key + "PcType", QString()));
    }
    ui->m_pPermVE->setText(realText(solver.getParameterDouble("HeatTransfer.PermV", NotSet)));
    ui->m_pPermCE->setText(realText(solver.getParameterDouble("HeatTransfer.PermC", NotSet)));
    ui->m_pPorosityE->setText(realText(solver.getParameterDouble("HeatTransfer.Porosity", NotSet)));
    ui->m_pVirginTableE->setText(solver.getAblationVirginTable());
    ui->m_pCharTableE->setText(solver.getAblationCharTable());
    ui->m_pGasTableE->setText(solver.getAblationGasTable());
    ui->m_pBTableE->setText(solver.getAblationBTable());
}

// A hidden dock puts the work off and marks itself stale. setSimulationId then refills it even if
// the simulation has the same id as before.
void CCorvuSolverDataDock::SlotRefreshAll()
{
    if (!isHidden())
        updateData();
    else
        m_bIsStale = true;
}

// --- Mode rules ----------------------------------------------------------------

void CCorvuSolverDataDock::changeVisibilityOfAblation_DecompositionSystemTo(bool enabled, Ui::CCorvuSolverDataDock* form)
{
    // Covers the four fields of the decomposition system. The energy equation fields have no such
    // switch and are not touched by the simulation type.
    changeVisibilityTo(enabled, {form->m_pablation_decompositionRtolE, form->m_pablation_decompositionKspTypeE,
                                 form->m_pablation_decompositionMaxE, form->m_pablation_decompositionPcTypeE});
}

void CCorvuSolverDataDock::changeVisibilityOfAblation_gas_typeISystemTo(bool enabled, Ui::CCorvuSolverDataDock* form)
{
    changeVisibilityTo(enabled, {form->m_pAblation_gas_typeIRtolE, form->m_pAblation_gas_typeIKspTypeE,
                                 form->m_pAblation_gas_typeIMaxIterE, form->m_pAblation_gas_typeIPcTypeE});
}

void CCorvuSolverDataDock::changeVisibilityOfAblation_grid_movementSystemTo(bool enabled,
                                                                           Ui::CCorvuSolverDataDock* form)
{
    // Besides the simulation type this group depends on the surface recession box, a condition the
    // caller has already combined into the argument.
    changeVisibilityTo(enabled, {form->m_pAblation_grid_movementRtolE, form->m_pAblation_grid_movementKspTypeE,
                                 form->m_pAblation_grid_movementMaxIterE, form->m_pAblation_grid_movementPcTypeE});
}

// Serves a user's choice as well as updateData. The first half adapts the form in both cases; the
// second half stores the choice and is refused by editSolver during a refresh.
void CCorvuSolverDataDock::on_m_pSimulationTypeCB_currentIndexChanged(int index)
{
    const bool ablation = index == 1;
    changeVisibilityOfAblation_DecompositionSystemTo(ablation, ui);
    changeVisibilityOfAblation_gas_typeISystemTo(ablation, ui);
    ui->m_pEOSCB->setVisible(ablation);
    ui->m_pSurfaceRecessionB->setVisible(ablation);
    // Reads the recession box, which is why updateData sets that box before calling this slot.
    changeVisibilityOfAblation_grid_movementSystemTo(ablation && ui->m_pSurfaceRecessionB->isChecked(), ui);
    {
        // The refill's own index changes store nothing: the first time marching of the
        // new list is stored with the type below.
        const QScopedValueRollback<bool> refilling(m_bIsUpdating, true);
        ui->m_pTimeMarchingCB->clear();
        ui->m_pTimeMarchingCB->addItems(getCorvuTimeMarchingDisplayNameList(ablation));
    }

    // The new type and the first time marching of its list are one step.
    const bool stored = editSolver([index, ablation](CCorvuSolver& solver) {
        // Choosing entry 1 stores type 1 with time marching 1, and entry 0 stores type 0 with time
        // marching 0. The type must not change alone, as the old marching may be missing from the
        // new list.
        solver.setParameter("Physical.SimulationType", qint64(index), qint64(0));
        solver.setParameter("Numerical.TimeMarching", qint64(ablation ? 1 : 0), qint64(0));
    });
    // The refill ran with the flag raised, so the marching slot ignored it and the step fields
    // still follow the old marching. The call comes after the store because that slot chooses its
    // value list by the stored type.
    if (stored)
        on_m_pTimeMarchingCB_currentIndexChanged(0);
}

// Marching 0 disables the step count, the time step and the Rcp field; other values enable them.
// The argument is the stored value, not the combo position.
void CCorvuSolverDataDock::applyTimeMarchingRule(qint64 marching)
{
    changeVisibilityTo(marching != 0,
                       {ui->m_pStepsT, ui->m_pStepsE, ui->m_pTimeStepT, ui->m_pTimeStepE, ui->m_pRcpE});
}

void CCorvuSolverDataDock::on_m_pTimeMarchingCB_currentIndexChanged(int index)
{
    const CCorvuSimulation* simulation = boundSimulation();
    // A negative index means that the combo has no entry, as happens when it is cleared.
    if (m_bIsUpdating || !simulation || index < 0)
        return;
    const qint64 type = simulation->getSolver().getParameterInt("Physical.SimulationType", 0);
    // The same position can mean different values in the two lists, so the list is picked by the
    // stored simulation type before the position is translated. A position past the end gives -1
    // and is ignored.
    const int value = getCorvuTimeMarchingValueList(type == 1).value(index, -1);
    if (value == -1)
        return;
    applyTimeMarchingRule(value);
    editSolver([value](CCorvuSolver& solver) { solver.setParameter("Numerical.TimeMarching", qint64(value), qint64(0)); });
}

void CCorvuSolverDataDock::on_m_pMethodCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating || !boundSimulation() || index < 0)
        return;
    // The position is translated through the value list, and a position without a value ends the
    // slot before a step is recorded.
    const int value = getCorvuMethodValueList().value(index, -1);
    if (value == -1)
        return;
    editSolver([value](CCorvuSolver& solver) { solver.setParameter("Numerical.Method", qint64(value), qint64(0)); });
}

void CCorvuSolverDataDock::on_m_pNSResDropT_clicked(bool checked)
{
    CCorvuSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    // Comparing with the stored value first means that a call without a change records no step,
    // including the call made by updateData.
    if (simulation->getSolver().getParameterBool("Steps.UseResConverge", false) != checked) {
        // A user's click; a refresh never finds the box differing from the pack.
        simulation->startAction();
        simulation->getSolver().setParameter("Steps.UseResConverge", checked, false);
        simulation->endAction(false);
    }
    // Runs in both cases, so the field follows the box even when nothing had to be stored.
    ui->m_pNSResDropE->setEnabled(checked);
}

void CCorvuSolverDataDock::on_m_pPressureCB_clicked()
{
    // The pressure and temperature fields are enabled whether or not a simulation is bound.
    // initializeData depends on that, as it calls this slot before one is.
    changeVisibilityTo(true, {ui->m_pPressureT, ui->m_pPressureE, ui->m_pTemperatureT, ui->m_pTemperatureE});
    editSolver([](CCorvuSolver& solver) { solver.setParameter("Flow.UseISA", false, false); });
}

// --- Points --------------------------------------------------------------------

DVector3D CCorvuSolverDataDock::extractPoint(QString text, QString separator, bool& ok) const
{
    // An empty text is a valid answer meaning that the point is not set. A text of blanks does not
    // count as empty: after trimming it leaves one empty part, which is no number, so ok becomes
    // false.
    if (text.isEmpty()) {
        ok = true;
        return DVector3D(NotSet, NotSet, NotSet);
    }
    double components[3] = {0, 0, 0};
    // Stays false until all parts have been read, so the early returns below report failure. The
    // caller has to test ok before using the point.
    ok = false;
    const QStringList parts = text.trimmed().split(separator, Qt::KeepEmptyParts);
    // One to three components are accepted, and missing ones stay 0. With a comma as separator
    // "1,2" gives (1, 2, 0), while "1,2,3,4" is refused.
    if (parts.isEmpty() || parts.size() > 3)
        return DVector3D(0, 0, 0);
    for (int i = 0; i < parts.size(); ++i) {
        double value = 0;
        // One bad part fails the whole text. For "1,x,3" the returned point is (1, 0, 0) with ok
        // false, so it holds what was read before the failure.
        if (readFiniteNumber(parts.at(i), &value) != FiniteTextNumber)
            return DVector3D(components[0], components[1], components[2]);
        components[i] = value;
    }
    ok = true;
    return DVector3D(components[0], components[1], components[2]);
}

// Unbinds the dock when its own simulation goes and ignores other ids. The fields keep their
// contents; a later setSimulationId with a valid id binds and fills them again.
void CCorvuSolverDataDock::forgetSimulation(qint64 simulationId)
{
    if (simulationId == m_nSimulationId)
        m_nSimulationId = -1;
}
