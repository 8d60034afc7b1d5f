/*
 * Builds the boundary condition dock and loads it from the current selection. Selecting by double
 * click leads to openOn with a list of zone and condition ids, and updateData then shows the
 * merged values the getters return, or clears and disables the panel when nothing valid is
 * selected. Filling runs under CLoadingGuard, because the widgets' change signals are connected to
 * slots that write to the zones. The remaining code decides which widgets are visible or enabled,
 * keeps the title and its link, and passes slider moves to the spin boxes.
 */
#include "modules/dravo/docks/CBCDataDock.h"

#include "ui_CBCDataDock.h"

#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "framework/NameLists.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/selection/IDravoBCSelectable.h"
#include "modules/common/GasComponents.h"

#include <QLabel>
#include <limits>

namespace
{
// These markers are compared with results of getBCParameter and getComponentFraction, so they must
// equal the constants in CBCDataDock.Editors.cpp.
const double g_dNotSet = 999999.0;
const double g_dMultiple = std::numeric_limits<double>::lowest();
const QString g_sMultiple = QStringLiteral("-Multiple-");
// Mask of the selectables this dock edits; dockObjectOf turns away others.
const qint64 g_nConditionMask = 16;
// Mask of zone selectables, needed only to notice that the chosen logi zone was deleted.
const qint64 g_nZoneMask = 128;

// A merged real as the text of a field: empty when not set, "-Multiple-" when the conditions differ.
QString realText(double value, int digits)
{
    if (value == g_dNotSet)
        return QString();
    if (value == g_dMultiple)
        return g_sMultiple;
    // Format 'g' counts significant digits: with 6, 1234.5678 becomes "1234.57".
    return QString::number(value, 'g', digits);
}
} // namespace

// The widgets exist only after setupUi, so the font update and initializeData must follow it.
CBCDataDock::CBCDataDock(QWidget* parent) : CDravoItemDock(parent), m_pUi(new Ui::CBCDataDock)
{
    m_pUi->setupUi(this);
    Preferences()->updateFont(this, false);
    initializeData();
    m_pUi->m_pToolBox->setCurrentIndex(0);
}

CBCDataDock::~CBCDataDock()
{
    // Frees the holder of the widget pointers; the widgets are children of the dock and Qt deletes
    // them with it.
    delete m_pUi;
}

// ---------------------------------------------------------------- fixed contents

void CBCDataDock::initializeData()
{
    // No logi zone is known yet; -1 is the marker the other methods test for.
    m_nLogiZoneId = -1;
    // The title line sits in the title bar, so its link can be clicked.
    m_pTitleLabel = new QLabel(this);
    m_pTitleLabel->setObjectName(QStringLiteral("m_pViewSelectedT"));
    m_pTitleLabel->setTextFormat(Qt::RichText);
    m_pTitleLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                           Qt::LinksAccessibleByKeyboard);
    // With external links off, a click emits linkActivated, which the connection below turns into
    // the list of selected conditions.
    m_pTitleLabel->setOpenExternalLinks(false);
    m_pTitleLabel->setCursor(Qt::PointingHandCursor);
    m_pTitleLabel->setMinimumSize(200, 20);
    m_pTitleLabel->setContentsMargins(4, 2, 4, 2);
    setTitleBarWidget(m_pTitleLabel);
    connect(m_pTitleLabel, &QLabel::linkActivated, this, [this] { on_m_pViewSelectedT_clicked(); });

    // Filling the combos and resetting the fields emits change signals, which must not be taken
    // for edits.
    CLoadingGuard guard(this);
    Ui::CBCDataDock& ui = *m_pUi;
    ui.m_pTypeCB->clear();
    ui.m_pTypeCB->addItems(getBCTypeNameList());
    ui.m_pFaceCB->clear();
    ui.m_pFaceCB->addItems(getFaceNameList());
    ui.m_pWallFunctionCB->clear();
    const QStringList wallNames = getWallFunctionDisplayNameList();
    // Entries follow the value list, while the value itself picks the name. Position and stored
    // value can therefore differ, and getWallFunction and its slot convert between them.
    for (int value : getWallFunctionValueList())
        ui.m_pWallFunctionCB->addItem(wallNames.value(value));
    for (CRangeSlider* slider : {ui.m_pMDirectionSlider, ui.m_pNDirectionSlider}) {
        slider->m_bInteger = true;
        slider->m_bFixedRange = true;
        slider->setIsFlip(false);
    }
    ui.m_pSurfacePriorityCB->clear();
    ui.m_pSurfacePriorityCB->addItems(getSurfacePriorityNameList());
    // Sliders drive the spin boxes, and the spin boxes do the writing, so both kinds of input
    // share one path.
    connect(ui.m_pMDirectionSlider, &CRangeSlider::MinValueChanged, this, &CBCDataDock::SlotMMinChanged);
    connect(ui.m_pMDirectionSlider, &CRangeSlider::MaxValueChanged, this, &CBCDataDock::SlotMMaxChanged);
    connect(ui.m_pNDirectionSlider, &CRangeSlider::MinValueChanged, this, &CBCDataDock::SlotNMinChanged);
    connect(ui.m_pNDirectionSlider, &CRangeSlider::MaxValueChanged, this, &CBCDataDock::SlotNMaxChanged);
    // Comes last, as it selects an entry in the priority list filled above.
    clearData();
}

// Resets the texts and numbers to the state without a selection. It does not touch the enabled
// state; updateData calls enablePanel for that.
void CBCDataDock::clearData()
{
    CLoadingGuard guard(this);
    Ui::CBCDataDock& ui = *m_pUi;
    ui.m_pDimensionE->clear();
    ui.m_pPriorityE->setValue(0);
    ui.m_pLogiZoneB->setText(tr("None"));
    ui.m_pSurfaceAngleTolE->clear();
    ui.m_pSurfaceDistanceTolE->clear();
    // The same index that getSurfacePriority returns for a parameter without a value.
    ui.m_pSurfacePriorityCB->setCurrentIndex(4);
    for (QLineEdit* edit : {ui.m_pUE, ui.m_pVE, ui.m_pWE, ui.m_pPE, ui.m_pTurbIntensityE, ui.m_pRQE, ui.m_pMuTE,
                            ui.m_pTE, ui.m_pFE, ui.m_pEE, ui.m_pVTE, ui.m_pVFE, ui.m_pGasFractionE,
                            ui.m_pVaporFractionE})
        edit->clear();
    setWindowTitle(QString());
    setEditTitle(tr("Boundary: Not Selected"));
    update();
}

// ---------------------------------------------------------------- loading

void CBCDataDock::updateData()
{
    // Loads the whole panel. Without a simulation, without a selection, or when a single selected
    // condition no longer exists, the panel is cleared and disabled, and the method ends there.
    CDravoSimulation* simulation = getSimulation();
    if (!simulation) {
        clearData();
        enablePanel(false, OpenSimulationEdit);
        return;
    }
    const OpenSimulation_e mode = simulation->getOpenSimulation();
    const QVector<SDockObject>& selection = getSelection();
    if (selection.isEmpty()) {
        clearData();
        enablePanel(false, mode);
        return;
    }
    const bool advanced = simulation->getAdvanceButton(4);
    CZone* zone = nullptr;
    QString dimension;
    // The zone pointer is set only for a single selection and stays null for several; single below
    // relies on this.
    if (selection.size() == 1) {
        zone = selection.first().itemId == -1
                   ? nullptr
                   : dynamic_cast<CZone*>(simulation->getItem(selection.first().itemId, -1));
        // The condition may have been removed from its zone while still selected here.
        if (!zone || !zone->hasBC(selection.first().partId)) {
            clearData();
            enablePanel(false, mode);
            return;
        }
        const IVector3D d = zone->getGridDimension();
        dimension = QStringLiteral("%1 x %2 x %3").arg(d.i).arg(d.j).arg(d.k);
    }
    // Sets the general state first, because the face and priority widgets are narrowed to a single
    // condition further down.
    enablePanel(true, mode);

    Ui::CBCDataDock& ui = *m_pUi;
    const bool single = zone != nullptr;
    const bool singleEditable = single && mode == OpenSimulationEdit;
    const qint64 bcId = selection.first().partId;
    {
        // This guard ends before refreshSubType, which opens and releases its own; another one
        // covers the rest of the loading.
        CLoadingGuard guard(this);
        ui.m_pAdvanceBCCB->setChecked(advanced);
        ui.m_pDimensionE->setText(dimension);
        ui.m_pDimensionE->setEnabled(single);
        ui.m_pFaceT->setEnabled(singleEditable);
        ui.m_pFaceCB->setEnabled(singleEditable);
        if (single) {
            const qint64 face = zone->getBCFace(bcId);
            // A damaged face or several conditions show no entry instead of a wrong one.
            ui.m_pFaceCB->setCurrentIndex(face >= 0 && face < 6 ? int(face) : -1);
        } else {
            ui.m_pFaceCB->setCurrentIndex(-1);
        }
        const int type = getBCType();
        // The type getter returns 10 when the types differ, which is not an entry to show.
        ui.m_pTypeCB->setCurrentIndex(type == 10 ? -1 : type);
    }
    // Rebuilds the list without writing. It must run before the sub-type index is set below, since
    // it clears the list and selects entry 0.
    refreshSubType(false);
    CLoadingGuard guard(this);
    const int type = getBCType();
    ui.m_pSubTypeCB->setCurrentIndex(getBCSubType());
    ui.m_pPriorityT->setEnabled(singleEditable);
    ui.m_pPriorityE->setEnabled(singleEditable);
    if (single)
        ui.m_pPriorityE->setValue(int(zone->getBCPriority(bcId)));
    applyVisibility(type, advanced);
    ui.m_pIsForceCB->setCurrentIndex(getIsForce());
    ui.m_pIsEntityCB->setCurrentIndex(getIsEntity());
    ui.m_pIsDistanceCB->setCurrentIndex(getIsDistance());
    ui.m_pWallFunctionCB->setCurrentIndex(getWallFunction());
    ui.m_pLogiZoneB->setText(getLogiZone());
    ui.m_pSurfaceAngleTolE->setText(getSurfaceAngleTolerance());
    ui.m_pSurfaceDistanceTolE->setText(getSurfaceDistanceTolerance());
    ui.m_pSurfacePriorityCB->setCurrentIndex(getSurfacePriority());
    refreshClipping(nullptr);
    ui.m_pClippingBox->setEnabled(singleEditable);
    // An analysed run keeps the flow page disabled, as every other editor.
    ui.m_pFlowConditionPage->setEnabled(type != DravoBCSymmetry && mode == OpenSimulationEdit);

    // Pairs each field with its parameter key. The editingFinished slots store under the same
    // keys, so a change has to be made in both places.
    const QList<QPair<QLineEdit*, const char*>> values = {
        {ui.m_pUE, "Vx"},   {ui.m_pVE, "Vy"},
        {ui.m_pWE, "Vz"},   {ui.m_pPE, "Pressure"},
        {ui.m_pTurbIntensityE, "TurbIntensity"}, {ui.m_pRQE, "RhoQ"},
        {ui.m_pMuTE, "MuT"}, {ui.m_pTE, "Temperature"},
        {ui.m_pFE, "Flux"}, {ui.m_pEE, "Emissivity"},
        {ui.m_pVTE, "VibTemperature"}, {ui.m_pVFE, "VibFlux"},
        {ui.m_pGasFractionE, "GasFraction"}, {ui.m_pVaporFractionE, "VaporFraction"}};
    for (const auto& value : values)
        value.first->setText(realText(getBCParameter(QString::fromLatin1(value.second)), 6));
    // Enables the fields that go with the stored choice, after the texts have been filled.
    showFluxChoice(getBCParameter(QStringLiteral("UseFlux")));
    showVibFluxChoice(getBCParameter(QStringLiteral("UseVibFlux")));
    // Only a common 0 unticks the box; conditions that differ give 2 and are shown as using their
    // own components.
    const bool own = getBCUseComponents() != 0;
    ui.m_pUseComponentsCB->setTristate(false);
    ui.m_pUseComponentsCB->setChecked(own);
    ui.m_pComponentsTable->setEnabled(own);
    ui.m_pResetComponentsB->setEnabled(own);
    updateComponentsTable();
    refreshTitle();
    update();
}

// Rebuilds one row per active component, with the name in column 0 and the merged fraction in
// column 1. The itemChanged slot maps rows back through the same active list.
void CBCDataDock::updateComponentsTable()
{
    CDravoSimulation* simulation = getSimulation();
    if (!simulation)
        return;
    // Setting items emits itemChanged, which would otherwise store each displayed fraction again.
    CLoadingGuard guard(this);
    CTableWidget* table = m_pUi->m_pComponentsTable;
    const CSolver& solver = simulation->getSolver();
    const QVector<qint64> active = solver.getSubParameterIdList(QStringLiteral("Yuvo.Active"));
    table->setRowCount(active.size());
    // Turns the component id into a row. With active ids 3, 7 and 9 and dominant 7 the row is 1;
    // an id not in the list gives -1 and falls back to row 0.
    int dominant = active.indexOf(solver.getParameterInt(QStringLiteral("Yuvo.DominantComponent"), 0));
    if (dominant < 0)
        dominant = 0;
    const QStringList& names = getComponentNameList();
    for (int row = 0; row < active.size(); ++row) {
        auto* name = new QTableWidgetItem(names.value(int(active.at(row))));
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        Preferences()->updateFont(name, false);
        // The table takes ownership of the item and deletes the one it replaces.
        table->setItem(row, 0, name);
        QTableWidgetItem* fraction = nullptr;
        // The dominant component shows "Inert" and cannot be edited, so no fraction is entered for
        // it.
        if (row == dominant) {
            fraction = new QTableWidgetItem(tr("Inert"));
            fraction->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        } else {
            // Ten digits here, against six for the flow fields. Differing conditions show
            // "-Multiple-".
            fraction = new QTableWidgetItem(realText(getComponentFraction(active.at(row)), 10));
            fraction->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
        }
        Preferences()->updateFont(fraction, false);
        table->setItem(row, 1, fraction);
        table->setRowColor(row, row == dominant ? QColor(Qt::lightGray) : table->palette().color(QPalette::Base));
    }
}

// ---------------------------------------------------------------- modes and title

void CBCDataDock::enablePanel(bool enable, OpenSimulation_e mode)
{
    Ui::CBCDataDock& ui = *m_pUi;
    // Editing needs both a valid selection and edit mode; the dimension stays enabled in other
    // modes, as it is only information.
    const bool editable = enable && mode == OpenSimulationEdit;
    ui.m_pDimensionT->setEnabled(enable);
    ui.m_pDimensionE->setEnabled(enable);
    for (QWidget* w : QList<QWidget*>{ui.m_pTypeT, ui.m_pTypeCB, ui.m_pSubTypeT, ui.m_pSubTypeCB, ui.m_pIsForceT,
                                      ui.m_pIsForceCB, ui.m_pIsEntityT, ui.m_pIsEntityCB, ui.m_pIsDistanceT,
                                      ui.m_pIsDistanceCB, ui.m_pWallFunctionT, ui.m_pWallFunctionCB, ui.m_pLogiZoneT,
                                      ui.m_pLogiZoneB, ui.m_pSurfaceAngleTolT, ui.m_pSurfaceAngleTolE,
                                      ui.m_pSurfaceDistanceTolT, ui.m_pSurfaceDistanceTolE, ui.m_pSurfacePriorityT,
                                      ui.m_pSurfacePriorityCB, ui.m_pFaceT, ui.m_pFaceCB, ui.m_pPriorityT,
                                      ui.m_pPriorityE, ui.m_pClippingBox, ui.m_pFlowConditionPage})
        w->setEnabled(editable);
    // Visibility depends on the mode alone, so the priority stays visible, though disabled, in
    // edit mode without a selection.
    ui.m_pPriorityT->setVisible(mode == OpenSimulationEdit);
    ui.m_pPriorityE->setVisible(mode == OpenSimulationEdit);
}

void CBCDataDock::on_m_pAdvanceBCCB_clicked(bool checked)
{
    // The switch is kept in the simulation, where updateData and the type slot read it again; slot
    // 4 is the index all three use.
    if (CDravoSimulation* simulation = getSimulation())
        simulation->setAdvanceButton(4, checked);
    applyVisibility(getBCType(), checked);
}

// Shows the wall settings in two steps: the basic ones for any wall, the chimera ones only with
// the advanced switch on and the matching solver option set. With AutoForce on and AutoLogi off,
// the tolerances and the priority show and the logi zone stays hidden.
void CBCDataDock::applyVisibility(int type, bool advanced)
{
    Ui::CBCDataDock& ui = *m_pUi;
    CDravoSimulation* simulation = getSimulation();
    const bool force = simulation && simulation->getSolver().getParameterBool("Chimera.AutoForce", false);
    const bool logi = simulation && simulation->getSolver().getParameterBool("Chimera.AutoLogi", false);
    const bool wall = type == DravoBCWall;
    const bool shown = wall && advanced;
    for (QWidget* w : QList<QWidget*>{ui.m_pIsForceT, ui.m_pIsForceCB, ui.m_pIsEntityT, ui.m_pIsEntityCB,
                                      ui.m_pIsDistanceT, ui.m_pIsDistanceCB, ui.m_pWallFunctionT,
                                      ui.m_pWallFunctionCB})
        w->setVisible(wall);
    ui.m_pLogiZoneT->setVisible(shown && logi);
    ui.m_pLogiZoneB->setVisible(shown && logi);
    for (QWidget* w : QList<QWidget*>{ui.m_pSurfaceAngleTolT, ui.m_pSurfaceAngleTolE, ui.m_pSurfaceDistanceTolT,
                                      ui.m_pSurfaceDistanceTolE})
        w->setVisible(shown && force);
    // The priority serves both options, so either one is enough to show it.
    ui.m_pSurfacePriorityT->setVisible(shown && (force || logi));
    ui.m_pSurfacePriorityCB->setVisible(shown && (force || logi));
    ui.m_pAdvanceBCLabel->setText(advanced ? tr("On") : tr("Off"));
}

void CBCDataDock::refreshTitle()
{
    setWindowTitle(QString());
    CDravoSimulation* simulation = getSimulation();
    const QVector<SDockObject>& selection = getSelection();
    if (!simulation || selection.isEmpty()) {
        setEditTitle(tr("Boundary: Not Selected"));
        return;
    }
    if (selection.size() > 1) {
        // The link makes the text clickable; activating it lists the selected conditions.
        setEditTitle(tr("Boundary: <a href='show'>Multiple Selection</a>"));
        return;
    }
    CItem* zone = simulation->getItem(selection.first().itemId, -1);
    // The label is rich text, so a zone name with a character such as "<" must be escaped or it
    // would be read as markup.
    setEditTitle(zone ? tr("Boundary: [Zone %1]").arg(zone->getFullName().toHtmlEscaped())
                      : tr("Boundary: Not Selected"));
}

void CBCDataDock::showEditTitle(const QString& text)
{
    m_pTitleLabel->setText(text);
}

void CBCDataDock::on_m_pViewSelectedT_clicked()
{
    CDravoSimulation* simulation = getSimulation();
    if (!simulation)
        return;
    QStringList names;
    // Lists zone names, so a zone with two selected conditions appears twice; items that no longer
    // exist are left out.
    for (const SDockObject& object : getSelection())
        if (CItem* zone = simulation->getItem(object.itemId, -1))
            names.append(zone->getFullName());
    Prompt().message(nullptr, PromptInformation, tr("Selected Items"),
                     tr("Selected Boundary Conditions:\n") + names.join(QStringLiteral("\n")), PromptButton::Ok);
}

// ---------------------------------------------------------------- frame

void CBCDataDock::SlotSelectableDoubleClicked(ISelectable* selectable)
{
    // Only a condition opens the dock (on every selected one): the editor of another object opened
    // with conditions still selected is not this dock's.
    SDockObject object;
    // The object is filled only as a test here; the full selection of the same view and simulation
    // is fetched below.
    if (!selectable || !dockObjectOf(selectable, &object))
        return;
    SlotSelectableDoubleClicked(SelectableManager()->getSelectedSelectableList(
        selectable->getViewId(), selectable->getSimulationId(), -1));
}

void CBCDataDock::SlotSelectableDoubleClicked(QVector<ISelectable*> selectables)
{
    if (selectables.isEmpty() || !selectables.first())
        return;
    QVector<SDockObject> objects;
    if (!dockObjectsOf(selectables, &objects))
        return;
    // If openOn reports that nothing changed, only the components table is rebuilt.
    if (openOn(selectables.first()->getSimulationId(), objects) == OpenUnchanged)
        updateComponentsTable();
}

// Translates a selectable into the dock's pair of zone id and condition id. The pointer must not
// be null; other kinds return false and leave the object untouched.
bool CBCDataDock::dockObjectOf(const ISelectable* selectable, SDockObject* object) const
{
    if (selectable->getMask() != g_nConditionMask)
        return false;
    const auto* condition = dynamic_cast<const IDravoBCSelectable*>(selectable);
    if (!condition)
        return false;
    *object = {selectable->getItemId(), condition->getBCId()};
    return true;
}

void CBCDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    if (!selectable || !findDravoSimulation(selectable->getSimulationId()))
        return;
    const qint64 simulationId = selectable->getSimulationId();
    // A deleted condition is dropped from the selection kept for its simulation, which need not be
    // the one shown now.
    if (selectable->getMask() == g_nConditionMask) {
        if (auto* condition = dynamic_cast<IDravoBCSelectable*>(selectable)) {
            const SDockObject gone{selectable->getItemId(), condition->getBCId()};
            forgetObjects(simulationId, [&gone](const SDockObject& object) { return object == gone; });
        }
    } else if (selectable->getMask() == g_nZoneMask && simulationId == getSimulationId() &&
               selectable->getItemId() == m_nLogiZoneId && m_nLogiZoneId != -1) {
        // Only the display is reset; the stored parameter is not written. Once the zone is gone,
        // getLogiZone also answers "None" for its id.
        m_nLogiZoneId = -1;
        m_pUi->m_pLogiZoneB->setText(tr("None"));
    }
}

void CBCDataDock::SlotRefreshAll()
{
    // A hidden dock skips the work of a refresh.
    if (isVisible())
        updateData();
}

void CBCDataDock::hideDock()
{
    // Drops the remembered selections before the base class hides the dock.
    forgetAllSelections();
    CDravoItemDock::hideDock();
}

void CBCDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

// Setting the spin box emits valueChanged only when the number changes, and that signal leads to
// setBCLimits. A handle moved by refreshClipping to the value already shown therefore goes no
// further.
void CBCDataDock::SlotMMinChanged(double value)
{
    m_pUi->m_pMDirectionStartE->setValue(int(value));
}

void CBCDataDock::SlotMMaxChanged(double value)
{
    // The cast drops any fraction; the sliders are set to integer steps in initializeData.
    m_pUi->m_pMDirectionEndE->setValue(int(value));
}

void CBCDataDock::SlotNMinChanged(double value)
{
    // The spin box clamps to its range, so a start handle dragged past the end stops at the end
    // value.
    m_pUi->m_pNDirectionStartE->setValue(int(value));
}

void CBCDataDock::SlotNMaxChanged(double value)
{
    // The end box has the start as its lowest value and clamps in the same way.
    m_pUi->m_pNDirectionEndE->setValue(int(value));
}
