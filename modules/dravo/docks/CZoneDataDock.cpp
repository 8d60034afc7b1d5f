/*
 * Shows the selected zones of a simulation as one property panel, merging their parameters so that
 * differing values appear as an empty box, a partial check or "-Multiple-". The constructor fills
 * the fixed lists once; updateData then reloads the widgets from the current selection, first
 * setting the enabled state broadly and afterwards narrowing it by the loaded values. Widget
 * changes made by the code run under a CLoadingGuard, so that the edit handlers do not write them
 * back to the zones. The remaining slots open the dock on double-clicked zones and react when an
 * item it shows or lists is deleted.
 */
#include "modules/dravo/docks/CZoneDataDock.h"

#include "ui_CZoneDataDock.h"

#include "framework/CItem.h"
#include "framework/CPreferences.h"
#include "framework/ISelectable.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CZone.h"

#include <limits>

namespace
{
// Both real markers are recognised by exact equality in realText, so a reader must pass these very
// constants for "not set" and "zones differ".
const double g_dNotSet = 999999.0;
const double g_dMultiple = std::numeric_limits<double>::lowest();
const QString g_sMultiple = QStringLiteral("-Multiple-");
// The selectable mask this dock accepts; selectables with another mask neither open it nor count
// as its objects.
const qint64 g_nZoneMask = 128;

// The position of a value in an option's value list; -1 when it is not there.
int positionOf(const QVector<int>& values, qint64 value)
{
    for (int i = 0; i < values.size(); ++i)
        if (values.at(i) == value)
            return i;
    // As a combo box index, -1 leaves the box without a current entry.
    return -1;
}

// The text of a merged real: empty when not set, "-Multiple-" when the zones differ.
QString realText(double value)
{
    if (value == g_dNotSet)
        return QString();
    if (value == g_dMultiple)
        return g_sMultiple;
    // Ten significant digits: 0.0001 shows as "0.0001", and one third as "0.3333333333".
    return QString::number(value, 'g', 10);
}

// A merged check state (0, 1 or 2) on a box; partial makes it three-state.
void setBoxState(QCheckBox* box, qint64 state)
{
    box->setCheckState(state == 1 ? Qt::PartiallyChecked : (state == 2 ? Qt::Checked : Qt::Unchecked));
}

// Fills a combo box with the names of an option's values, in value-list order.
void fillOption(QComboBox* box, const QVector<int>& values, const QStringList& names)
{
    box->clear();
    // The names are looked up by the value itself, not by its position. With the values 2 and 0,
    // entry 0 shows name 2 and entry 1 shows name 0, so an index must be translated through the
    // same value list. A value outside the names gives an empty entry.
    for (int value : values)
        box->addItem(names.value(value));
}
} // namespace

CZoneDataDock::CZoneDataDock(QWidget* parent) : CDravoItemDock(parent), m_pUi(new Ui::CZoneDataDock)
{
    // The widgets exist only after this call, and the font update and initializeData both work on
    // them.
    m_pUi->setupUi(this);
    Preferences()->updateFont(this, false);
    initializeData();
}

CZoneDataDock::~CZoneDataDock()
{
    // The Ui object is a plain struct of pointers that Qt does not own, so it is deleted here; the
    // widgets themselves are children of the dock.
    delete m_pUi;
}

// ---------------------------------------------------------------- fixed contents

void CZoneDataDock::initializeData()
{
    m_pUi->m_pToolBox->setCurrentIndex(0);
    m_pUi->m_pCutByBodiesTable->horizontalHeader()->setSortIndicatorShown(true);
    initializeLists();
    clearData();
    // Adding the first entry to an empty combo box changes its current index, and filling table
    // cells fires itemChanged. The guard keeps these signals from being taken for user edits.
    CLoadingGuard guard(this);
    fillOption(m_pUi->m_pBCDetectionCB, getBCDetectValueList(), getBCDetectNameList());
    fillOption(m_pUi->m_pSpatialOrderCB, getSpatialOrderValueList(), getSpatialOrderNameList());
    fillOption(m_pUi->m_pSpatialOrderSubTypeCB, getOrderSubTypeValueList(), getOrderSubTypeNameList());
    fillOption(m_pUi->m_pHybridBlendFunctionCB, getHybridBlendValueList(), getHybridBlendDisplayNameList());
    fillOption(m_pUi->m_pGISShieldCB, getGISShieldValueList(), getGISShieldDisplayNameList());
    fillOption(m_pUi->m_pZonalTurbulenceCB, getZonalTurbulenceValueList(), getZonalTurbulenceDisplayNameList());
    fillOption(m_pUi->m_pSGSLengthCB, getSGSLengthValueList(), getSGSLengthDisplayNameList());
    fillOption(m_pUi->m_pGridLengthScaleCB, getGridLengthScaleValueList(), getGridLengthScaleDisplayNameList());
    fillOption(m_pUi->m_pChimeraModeCB, getChimeraModeValueList(), getChimeraModeDisplayNameList());
    fillOption(m_pUi->m_pFkMethodCB, getFkMethodValueList(), getFkMethodDisplayNameList());
    m_pUi->m_pMinimizationPriorityCB->clear();
    m_pUi->m_pMinimizationPriorityCB->addItems(getMinimizationPriorityNameList());

    QTableWidget* table = m_pUi->m_pSuitabilityFunctionTable;
    const QStringList& names = getSuitabilityDisplayNameList();
    // updateData loops over the same six rows, and the row number is also the parameter number
    // given to getSuitabilityValue.
    table->setRowCount(6);
    for (int row = 0; row < 6; ++row) {
        auto* name = new QTableWidgetItem(names.value(row));
        // The name column has no editable flag; the weight column below adds it.
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        Preferences()->updateFont(name, false);
        table->setItem(row, 0, name);
        // Starting display only: weight 1 on the SuitabilityMaxDiagonal row and 0 on the others,
        // until updateData puts the zones' values in.
        auto* weight = new QTableWidgetItem(row == SuitabilityMaxDiagonal ? QStringLiteral("1") : QStringLiteral("0"));
        weight->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
        Preferences()->updateFont(weight, false);
        table->setItem(row, 1, weight);
    }
}

// Resets the display for a panel with no zone to show. No zone is changed, and widgets not named
// here keep their last contents, which is why updateData also disables the panel afterwards.
void CZoneDataDock::clearData()
{
    CLoadingGuard guard(this);
    m_pUi->m_pNameE->clear();
    m_pUi->m_pPositionE->clear();
    m_pUi->m_pToleranceE->clear();
    m_pUi->m_pGridPathE->clear();
    m_pUi->m_pCutByBodiesCB->setCurrentIndex(1);
    m_pUi->m_pApplySurfaceCutCB->setCurrentIndex(0);
    clearLists();
    m_pUi->m_pCutByBodiesTable->setEnabled(true);
    m_pUi->m_pSurfaceCutTree->setEnabled(true);
    m_pUi->m_pMultigridLevelE->setValue(0);
    m_pUi->m_pMultigridDampCB->setCurrentIndex(2);
    m_pUi->m_pMultigridTable->setRowCount(0);
    m_pUi->m_pChangeGridT->show();
    m_pUi->m_pChangeGridB->show();
    // The collar rows are hidden here and again in updateData, which leaves the grid change as the
    // visible tool.
    m_pUi->m_pChangeCollarT->hide();
    m_pUi->m_pChangeCollarB->hide();
    m_pUi->m_pConvertCollarT->hide();
    m_pUi->m_pConvertCollarB->hide();
    setEditTitle(tr("Zone: Not Selected"));
    update();
}

// ---------------------------------------------------------------- loading

void CZoneDataDock::updateData()
{
    CDravoSimulation* simulation = getSimulation();
    // The simulation remembers the advanced switch; with no simulation the check box itself is the
    // source.
    const bool advanced = simulation ? simulation->getAdvanceButton(3) : m_pUi->m_pAdvanceZoneCB->isChecked();
    applyAdvancedState(advanced);
    const OpenSimulation_e mode = simulation ? simulation->getOpenSimulation() : OpenSimulationEdit;
    const QVector<qint64> ids = getSelectedItemIds();
    // Only a single selected id is checked for a missing item. With several ids some may be gone,
    // so code that looks up zones one by one must still test for null.
    if (ids.isEmpty() || !simulation || (ids.size() == 1 && !simulation->getItem(ids.first(), -1))) {
        clearData();
        enablePanel(false, mode, advanced);
        return;
    }

    // Held to the end of the function: the merged values set below, such as -1 or "-Multiple-",
    // must not be written to the zones by the change handlers.
    CLoadingGuard guard(this);
    // This must come before the values are loaded. It enables whole groups of rows, and the lines
    // below then disable those that the loaded values rule out; run later, it would enable them
    // again.
    enablePanel(true, mode, advanced);
    const bool editing = mode == OpenSimulationEdit;
    const qint64 n = ids.size();
    Ui::CZoneDataDock& ui = *m_pUi;
    // These readers merge one parameter over the selection. Here def stands for a parameter that
    // is not set and -1 for zones that differ; the range checks below turn -1 into an unselected
    // box.
    const auto integer = [&](const char* key, qint64 def) {
        return simulation->getItemParameterInt(ids, QString::fromLatin1(key), def, -1);
    };
    const auto real = [&](const char* key) {
        return realText(simulation->getItemParameterDouble(ids, QString::fromLatin1(key), g_dNotSet, g_dMultiple));
    };
    // The result is 0 for false, 2 for true and 1 for a mix, the coding setBoxState expects.
    const auto state = [&](const char* key, bool def) {
        return simulation->getItemParameterBool(ids, QString::fromLatin1(key), def);
    };
    const auto text = [&](const char* key) {
        return simulation->getItemParameterString(ids, QString::fromLatin1(key), QString(), g_sMultiple);
    };

    ui.m_pNameE->setText(simulation->getItemName(ids, 0));
    ui.m_pPositionE->setText(simulation->getItemName(ids, 1));
    ui.m_pToleranceE->setText(real("1D.Tolerance"));
    if (n == 1) {
        CItem* zone = simulation->getItem(ids.first(), -1);
        ui.m_pGridPathE->setText(zone ? zone->getGridAbsoluteFileName() : QString());
    } else {
        // The paths are not compared: several zones show "-Multiple-" even when they share one
        // grid file.
        ui.m_pGridPathE->setText(g_sMultiple);
    }
    ui.m_pBCDetectionCB->setCurrentIndex(positionOf(getBCDetectValueList(), integer("1D.BCDetect", 0)));
    const qint64 layers = integer("1D.Layers", 2);
    // The entries start at one layer: 1 gives index 0 and 2 gives index 1, while any other value
    // selects nothing.
    ui.m_pLayersCB->setCurrentIndex(layers == 1 || layers == 2 ? int(layers - 1) : -1);
    // The factor field has no text for a mixed value, so 1.0 serves both for "not set" and for
    // zones that differ.
    ui.m_pCFLFactorE->setValue(simulation->getItemParameterDouble(ids, "1D.CFLFactor", 1.0, 1.0));
    ui.m_pSpatialOrderCB->setCurrentIndex(positionOf(getSpatialOrderValueList(), integer("1D.SpatialOrder", 3)));
    ui.m_pSpatialOrderSubTypeCB->setCurrentIndex(
        positionOf(getOrderSubTypeValueList(), integer("1D.SpatialOrderSubType", 3)));

    const int blendPosition = positionOf(getHybridBlendValueList(), integer("1D.HybridBlendFunction", 6));
    ui.m_pHybridBlendFunctionCB->setCurrentIndex(blendPosition);
    const qint64 central = integer("1D.HybridCentralOrder", 0);
    ui.m_pHybridCentralOrderCB->setCurrentIndex(central == 0 || central == 1 ? int(central) : -1);
    ui.m_pHybridSigma0E->setText(real("1D.HybridSigma0"));
    // The function takes the blend value, not its position. An unknown or mixed blend has position
    // -1 and is passed as 0, which disables the central order and sigma rows.
    refreshHybridEnabled(blendPosition < 0 ? 0 : getHybridBlendValueList().at(blendPosition));

    const bool hybrid = getIsHybridOn();
    ui.m_pGISShieldCB->setCurrentIndex(positionOf(getGISShieldValueList(), integer("1D.GISShield", 4)));
    ui.m_pGISShieldT->setEnabled(hybrid && editing);
    ui.m_pGISShieldCB->setEnabled(hybrid && editing);
    const qint64 wallState = state("1D.GISWallDistanceShield", true);
    // An earlier mixed selection may have left the box three-state, and setBoxState does not undo
    // that. Without this reset the user could click through to the partial state on zones that
    // agree.
    if (wallState != 1)
        ui.m_pGISWallDistanceCB->setTristate(false);
    setBoxState(ui.m_pGISWallDistanceCB, wallState);
    ui.m_pGISWallDistanceE->setText(real("1D.GISWallDistanceValue"));
    // This reads the shield box and the check state back from the widgets, so both must already be
    // loaded.
    refreshWallDistanceEnabled();

    // Showing the priority stores nothing; it only decides whether the weights can be edited.
    const qint64 priority = integer("1D.MinimizationPriority", 6);
    // The priority is used directly as the index, so the name list must stay in value order from 0
    // to 6.
    ui.m_pMinimizationPriorityCB->setCurrentIndex(priority >= 0 && priority <= 6 ? int(priority) : -1);
    // The enabled state tested here was set by enablePanel above, which needs editing mode and the
    // solver's automatic overlap. The weights therefore open only when the custom priority can
    // itself be chosen.
    const bool custom = ui.m_pMinimizationPriorityCB->isEnabled() &&
                        ui.m_pMinimizationPriorityCB->currentIndex() == MinimizationPriorityCustom;
    ui.m_pSuitabilityFunctionT->setEnabled(custom);
    ui.m_pSuitabilityFunctionTable->setEnabled(custom);
    // Setting the text fires itemChanged, which the guard makes harmless; otherwise each loaded
    // weight would be stored again.
    for (int row = 0; row < 6; ++row)
        if (QTableWidgetItem* cell = ui.m_pSuitabilityFunctionTable->item(row, 1))
            cell->setText(getSuitabilityValue(row));

    setBoxState(ui.m_pInnerInterpCB, state("1D.AllowInnerInterp", false));
    setBoxState(ui.m_pFSInterpCB, state("1D.AllowFSInterp", false));
    setBoxState(ui.m_pAllowUnhandledInterCB, state("1D.AllowUnhandledInterpolation", false));
    setBoxState(ui.m_pDisableInterpCB, state("1D.DisableInterpolation", false));

    const qint64 cut = state("1D.CutByBodies", true);
    // True selects entry 1, false entry 0, and a mix (state 1) selects nothing. The body table is
    // enabled only when the merged state is true.
    ui.m_pCutByBodiesCB->setCurrentIndex(cut == 2 ? 1 : (cut == 0 ? 0 : -1));
    ui.m_pCutByBodiesTable->setEnabled(cut == 2 && editing);
    const qint64 surfaceCut = integer("1D.SurfaceCut", 4);
    ui.m_pApplySurfaceCutCB->setCurrentIndex(surfaceCut >= 0 && surfaceCut <= 4 ? int(surfaceCut) : -1);
    ui.m_pSurfaceCutTree->setEnabled(ui.m_pApplySurfaceCutCB->currentIndex() != -1 && editing);
    ui.m_pChimeraToleranceE->setText(text("1D.ChimeraTolerance"));

    ui.m_pZonalTurbulenceCB->setCurrentIndex(
        positionOf(getZonalTurbulenceValueList(), integer("1D.ZonalTurbulence", 3)));
    ui.m_pSGSLengthCB->setCurrentIndex(positionOf(getSGSLengthValueList(), integer("1D.SGSLength", 5)));
    ui.m_pGridLengthScaleCB->setCurrentIndex(
        positionOf(getGridLengthScaleValueList(), integer("1D.GridLengthScale", 2)));
    ui.m_pChimeraModeCB->setCurrentIndex(positionOf(getChimeraModeValueList(), integer("1D.ChimeraMode", 2)));
    ui.m_pFkMethodCB->setCurrentIndex(positionOf(getFkMethodValueList(), integer("1D.FkMethod", 3)));
    ui.m_pFkValueE->setText(text("1D.FkValue"));
    ui.m_pMultigridLevelE->setValue(int(simulation->getItemParameterInt(ids, "1D.MultigridLevel", 0, 0)));
    const qint64 damp = integer("1D.MultigridDamp", 2);
    ui.m_pMultigridDampCB->setCurrentIndex(damp >= 0 && damp <= 2 ? int(damp) : -1);
    // Reads the level count from the zones again rather than from the field above, because its
    // rows depend on the stored value.
    refreshMultigridTable();
    refreshExclusiveList();
    refreshInterpolationPriorityList();
    refreshSurfaceCutList();

    setBoxState(ui.m_pCropDirectionICB, state("1D.EnableCropDirection0", true));
    setBoxState(ui.m_pCropDirectionJCB, state("1D.EnableCropDirection1", true));
    setBoxState(ui.m_pCropDirectionKCB, state("1D.EnableCropDirection2", true));
    ui.m_pCropLimitIE->setValue(int(getCropLimit(Direction_I)));
    ui.m_pCropLimitJE->setValue(int(getCropLimit(Direction_J)));
    ui.m_pCropLimitKE->setValue(int(getCropLimit(Direction_K)));

    ui.m_pChangeGridT->show();
    ui.m_pChangeGridB->show();
    ui.m_pChangeCollarT->hide();
    ui.m_pChangeCollarB->hide();
    ui.m_pConvertCollarT->hide();
    ui.m_pConvertCollarB->hide();

    refreshTitle();
    update();
}

// Returns the weight shared by the selected zones, or "-Multiple-" at the first one that differs
// from the one before. Weights 0.5 and 0.5 give "0.5"; 0.5 and 1 give "-Multiple-". Ids that are
// not zones are skipped, and with no zone left the text is "0". The text is empty only without a
// simulation.
QString CZoneDataDock::getSuitabilityValue(qint64 parameter) const
{
    CDravoSimulation* simulation = getSimulation();
    if (!simulation)
        return QString();
    bool found = false;
    double common = 0.0;
    for (qint64 id : getSelectedItemIds()) {
        auto* zone = dynamic_cast<CZone*>(simulation->getItem(id, -1));
        if (!zone)
            continue;
        const double value = zone->getSuitabilityValue(parameter);
        if (found && value != common)
            return g_sMultiple;
        common = value;
        found = true;
    }
    return QString::number(common, 'g', 6);
}

// ---------------------------------------------------------------- modes

void CZoneDataDock::enablePanel(bool enable, OpenSimulation_e mode, bool advanced)
{
    Ui::CZoneDataDock& ui = *m_pUi;
    const bool editing = mode == OpenSimulationEdit;
    const bool editable = enable && editing;
    // Advanced rows disappear outside editing mode even when the switch is on.
    const bool advancedRows = advanced && editing;
    CDravoSimulation* simulation = getSimulation();
    // The minimization priority and its weights can be edited only while the solver's automatic
    // overlap is on.
    const bool autoOverlap = simulation && simulation->getSolver().getParameterBool("Chimera.AutoOverlap", false);

    // The casts give the braced list one element type, without which the loop would not compile.
    for (QWidget* w : {static_cast<QWidget*>(ui.m_pNameT), static_cast<QWidget*>(ui.m_pNameE),
                       static_cast<QWidget*>(ui.m_pPositionT), static_cast<QWidget*>(ui.m_pPositionE)})
        w->setEnabled(editable);
    const QList<QWidget*> solverRows = {ui.m_pToleranceT, ui.m_pToleranceE, ui.m_pBCDetectionT, ui.m_pBCDetectionCB,
                                        ui.m_pLayersT, ui.m_pLayersCB, ui.m_pCFLFactorT, ui.m_pCFLFactorE,
                                        ui.m_pSpatialOrderT, ui.m_pSpatialOrderCB, ui.m_pHybridBlendFunctionT,
                                        ui.m_pHybridBlendFunctionCB, ui.m_pHybridCentralOrderT,
                                        ui.m_pHybridCentralOrderCB, ui.m_pHybridSigma0T, ui.m_pHybridSigma0E,
                                        ui.m_pGISShieldT, ui.m_pGISShieldCB, ui.m_pGISWallDistanceCB,
                                        ui.m_pGISWallDistanceE, ui.m_pInnerInterpCB, ui.m_pFSInterpCB,
                                        ui.m_pCutByBodiesT, ui.m_pCutByBodiesCB, ui.m_pCutByBodiesTable};
    for (QWidget* w : solverRows) {
        w->setEnabled(editable);
        // Visibility follows the mode and not the selection: with no zone selected these rows stay
        // in view but disabled, and outside editing mode they are hidden.
        w->setVisible(editing);
    }
    for (QWidget* w : {static_cast<QWidget*>(ui.m_pSpatialOrderSubTypeT), static_cast<QWidget*>(ui.m_pSpatialOrderSubTypeCB),
                       static_cast<QWidget*>(ui.m_pAllowUnhandledInterCB), static_cast<QWidget*>(ui.m_pDisableInterpCB)}) {
        w->setEnabled(editable);
        w->setVisible(advancedRows);
    }
    ui.m_pMinimizationPriorityT->setEnabled(enable && editing && autoOverlap);
    ui.m_pMinimizationPriorityCB->setEnabled(enable && editing && autoOverlap);
    // The index is the one from the previous load at this point; updateData works the state out
    // again once the new priority is in the box.
    const bool custom = editing && autoOverlap && ui.m_pMinimizationPriorityCB->currentIndex() == MinimizationPriorityCustom;
    ui.m_pSuitabilityFunctionT->setEnabled(custom);
    ui.m_pSuitabilityFunctionTable->setEnabled(custom);
    ui.m_pFilterE->setVisible(editing);
    ui.m_pApplySurfaceCutCB->setEnabled(editable);
    ui.m_pSurfaceCutTree->setEnabled(enable && editing && getSelection().size() == 1 &&
                                     ui.m_pApplySurfaceCutCB->currentIndex() != -1);
    // The tools change the model too: an analysed run keeps them disabled.
    for (QWidget* w : {static_cast<QWidget*>(ui.m_pChangeGridT), static_cast<QWidget*>(ui.m_pChangeGridB),
                       static_cast<QWidget*>(ui.m_pCopyDataT), static_cast<QWidget*>(ui.m_pCopyDataB)})
        w->setEnabled(editable);
    for (QWidget* w : {static_cast<QWidget*>(ui.m_pCropDirectionT), static_cast<QWidget*>(ui.m_pCropDirectionICB),
                       static_cast<QWidget*>(ui.m_pCropDirectionJCB), static_cast<QWidget*>(ui.m_pCropDirectionKCB),
                       static_cast<QWidget*>(ui.m_pCropLimitT), static_cast<QWidget*>(ui.m_pCropLimitIE),
                       static_cast<QWidget*>(ui.m_pCropLimitJE), static_cast<QWidget*>(ui.m_pCropLimitKE)})
        w->setEnabled(editable);
}

// Stores the switch in the simulation first, so that the next updateData reads back the same state
// instead of undoing the click.
void CZoneDataDock::on_m_pAdvanceZoneCB_clicked(bool on)
{
    if (CDravoSimulation* simulation = getSimulation())
        simulation->setAdvanceButton(3, on);
    applyAdvancedState(on);
}

void CZoneDataDock::applyAdvancedState(bool on)
{
    CDravoSimulation* simulation = getSimulation();
    // Without a simulation the panel counts as being in editing mode, so the switch still works.
    const bool shown = on && (!simulation || simulation->getOpenSimulation() == OpenSimulationEdit);
    {
        // The braces end the loading state right after the check box is set.
        CLoadingGuard guard(this);
        m_pUi->m_pAdvanceZoneCB->setChecked(on);
    }
    m_pUi->m_pSpatialOrderSubTypeT->setVisible(shown);
    m_pUi->m_pSpatialOrderSubTypeCB->setVisible(shown);
    m_pUi->m_pAllowUnhandledInterCB->setVisible(shown);
    m_pUi->m_pDisableInterpCB->setVisible(shown);
    // The label follows the switch, not the visibility: it can read "On" while the rows are hidden
    // because the simulation is not being edited.
    m_pUi->m_pAdvanceZoneLabel->setText(on ? tr("On") : tr("Off"));
}

// Hybrid options count only for the turbulent equation set; a hybrid model number left in the
// solver is ignored with any other set.
bool CZoneDataDock::getIsHybridOn() const
{
    CDravoSimulation* simulation = getSimulation();
    if (!simulation || simulation->getSolver().getNumericalEquationSet() != EquationSetTurbulent)
        return false;
    return simulation->getSolver().getParameterInt("Turb.HybridModel", 0) != 0;
}

void CZoneDataDock::refreshHybridEnabled(qint64 blend)
{
    const bool on = blend != 0;
    m_pUi->m_pHybridCentralOrderT->setEnabled(on);
    m_pUi->m_pHybridCentralOrderCB->setEnabled(on);
    m_pUi->m_pHybridSigma0T->setEnabled(on);
    m_pUi->m_pHybridSigma0E->setEnabled(on);
}

// Works in two steps from the widgets' present state: the box needs a hybrid model and a shield
// other than 0, and the value field also needs the box not to be unchecked. A partial check
// counts, so zones that differ can be given one common distance. An unselected shield box reads as
// 0 and disables both.
void CZoneDataDock::refreshWallDistanceEnabled()
{
    const int position = m_pUi->m_pGISShieldCB->currentIndex();
    const QVector<int>& shields = getGISShieldValueList();
    const qint64 shield = position >= 0 && position < shields.size() ? shields.at(position) : 0;
    const bool box = getIsHybridOn() && shield != 0;
    m_pUi->m_pGISWallDistanceCB->setEnabled(box);
    m_pUi->m_pGISWallDistanceE->setEnabled(box && m_pUi->m_pGISWallDistanceCB->checkState() != Qt::Unchecked);
}

// ---------------------------------------------------------------- frame

void CZoneDataDock::refreshTitle()
{
    const QVector<qint64> ids = getSelectedItemIds();
    CDravoSimulation* simulation = getSimulation();
    // A multiple selection is titled by its count alone, without looking up the items.
    if (ids.size() > 1) {
        setEditTitle(tr("Zone: Multiple Selection"));
        return;
    }
    CItem* zone = ids.size() == 1 && simulation ? simulation->getItem(ids.first(), -1) : nullptr;
    setEditTitle(zone ? tr("Zone: %1").arg(zone->getFullName()) : tr("Zone: Not Selected"));
}

// Drops the exclusive list's rows and ids before the base class hides the dock. With the ids gone,
// a later deletion no longer makes SlotSelectableDeleted refresh that list.
void CZoneDataDock::hideDock()
{
    m_ExclusiveRows.clear();
    m_ExclusiveIds.clear();
    CDravoItemDock::hideDock();
}

// Filters on the mask, then hands over to the list version so that both kinds of double click open
// the dock in the same way.
void CZoneDataDock::SlotSelectableDoubleClicked(ISelectable* selectable)
{
    if (selectable && selectable->getMask() == g_nZoneMask)
        SlotSelectableDoubleClicked(QVector<ISelectable*>{selectable});
}

void CZoneDataDock::SlotSelectableDoubleClicked(QVector<ISelectable*> selectables)
{
    QVector<SDockObject> objects;
    // The emptiness test has to come first, since first() must not be called on an empty vector.
    if (selectables.isEmpty() || !selectables.first() || !dockObjectsOf(selectables, &objects))
        return;
    // The first selectable's simulation is used for the whole list. The name field gets the focus
    // unless opening was refused.
    if (openOn(selectables.first()->getSimulationId(), objects) != OpenRefused)
        m_pUi->m_pNameE->setFocus(Qt::OtherFocusReason);
}

bool CZoneDataDock::dockObjectOf(const ISelectable* selectable, SDockObject* object) const
{
    return itemObjectOf(selectable, g_nZoneMask, object);
}

void CZoneDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    // The selectable's simulation must still be found; otherwise there is nothing to refresh or
    // forget.
    if (!selectable || !findDravoSimulation(selectable->getSimulationId()))
        return;
    const qint64 itemId = selectable->getItemId();
    // Item ids are compared only within the dock's own simulation. The three lists are checked
    // before the mask test below, so a deleted selectable with another mask also refreshes a list
    // that names its item.
    if (selectable->getSimulationId() == getSimulationId()) {
        if (m_ExclusiveIds.contains(itemId))
            refreshExclusiveList();
        if (m_InterpolationIds.contains(itemId))
            refreshInterpolationPriorityList();
        if (m_SurfaceCutIds.contains(itemId))
            refreshSurfaceCutList();
    }
    if (selectable->getMask() != g_nZoneMask)
        return;
    // Objects are matched by item id within the given simulation, whether or not that is the one
    // now shown.
    forgetObjects(selectable->getSimulationId(), [itemId](const SDockObject& object) { return object.itemId == itemId; });
}

void CZoneDataDock::SlotRefreshAll()
{
    // A hidden dock skips the reload.
    if (isVisible())
        updateData();
}

void CZoneDataDock::on_m_pCloseB_clicked()
{
    // Uses the dock's own hideDock, so the exclusive list is dropped on this way out too.
    hideDock();
}
