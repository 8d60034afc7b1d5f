/*
 * Edits overlaps between two zones, where side 0 is the zone to keep and side 1 the zone to
 * remove. Priority, overlap method, Logi and Lmax apply to every selected overlap through
 * editForcings, while zones, faces, index ranges, colours and display need exactly one, as found
 * by getSingleForcing. Loading runs from updateData through SlotRefreshZones to refreshRange, with
 * guards that keep the filled widgets from writing back. Edits of the model are wrapped in
 * startItemsAction and endAction. Sliders and spin boxes show the same limits and meet in
 * changeLimit.
 */
#include "modules/dravo/docks/CForcingDataDock.h"

#include "ui_CForcingDataDock.h"

#include "framework/CPreferences.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CForcing.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/selection/CDravoForcingSelectable.h"
#include "ui/dialogs/CListDialog.h"
#include "ui/widgets/FiniteNumber.h"

#include <QColor>
#include <QIcon>
#include <QMenu>

namespace
{
// Mask by which double clicks, deletions and dockObjectOf recognise an overlap.
const qint64 g_nForcingMask = 1024;
// Stands for an Lmax that has not been set. It is the default for both reading and writing, and
// getLmax shows it as an empty text.
const double g_dNotSet = 999999.0;
// Indexed by the results of directionM and directionN.
const char* const g_DirectionLetters[3] = {"I", "J", "K"};

// Faces come in pairs per axis, with face / 2 as the axis that the patch does not span. M is the
// next axis in cyclic order: faces 0 and 1 give J, 2 and 3 give K, 4 and 5 give I. Expects a face
// from 0 to 5.
int directionM(qint64 face)
{
    return int((face / 2 + 1) % 3);
}

// N is the axis after M. For face 3, 3 / 2 is 1, so M is 2 (K) and N is (1 + 2) % 3 = 0 (I).
int directionN(qint64 face)
{
    return int((face / 2 + 2) % 3);
}
} // namespace

CForcingDataDock::CForcingDataDock(QWidget* parent) : CDravoItemDock(parent), m_pUi(new Ui::CForcingDataDock)
{
    m_pUi->setupUi(this);
    Preferences()->updateFont(this, false);
    initializeData();
}

CForcingDataDock::~CForcingDataDock()
{
    delete m_pUi;
}

// ---------------------------------------------------------------- set-up

void CForcingDataDock::initializeData()
{
    Ui::CForcingDataDock& ui = *m_pUi;
    // -1 means no zone; SlotSelectableDeleted compares deleted items with these ids.
    m_nZoneToKeepId = -1;
    m_nZoneToRemoveId = -1;
    for (CRangeSlider* slider :
         {ui.m_pMDirection1Slider, ui.m_pNDirection1Slider, ui.m_pMDirection2Slider, ui.m_pNDirection2Slider}) {
        // The handles stand for grid indices, which is why the slider slots can cast their values
        // to integers.
        slider->m_bInteger = true;
        slider->m_bFixedRange = true;
        slider->setIsFlip(false);
    }
    // Gives a button its own menu and makes the first action, the outline, both its icon and its
    // default. The dock is the parent of the menu and deletes it.
    const auto displayMenu = [this](QToolButton* button, const QList<QAction*>& actions) {
        auto* menu = new QMenu(this);
        menu->addActions(actions);
        button->setMenu(menu);
        button->setIcon(actions.first()->icon());
        button->setDefaultAction(actions.first());
    };
    displayMenu(ui.m_pDisplay1B, {ui.actionOutline1, ui.actionWireframe1, ui.actionShaded1, ui.actionShadedWireframe1});
    displayMenu(ui.m_pDisplay2B, {ui.actionOutline2, ui.actionWireframe2, ui.actionShaded2, ui.actionShadedWireframe2});
    // The slider slots do not follow the on_object_signal naming that Qt connects by itself, so
    // they are connected by hand.
    connect(ui.m_pMDirection1Slider, &CRangeSlider::MinValueChanged, this, &CForcingDataDock::SlotMMin1Changed);
    connect(ui.m_pMDirection1Slider, &CRangeSlider::MaxValueChanged, this, &CForcingDataDock::SlotMMax1Changed);
    connect(ui.m_pNDirection1Slider, &CRangeSlider::MinValueChanged, this, &CForcingDataDock::SlotNMin1Changed);
    connect(ui.m_pNDirection1Slider, &CRangeSlider::MaxValueChanged, this, &CForcingDataDock::SlotNMax1Changed);
    connect(ui.m_pMDirection2Slider, &CRangeSlider::MinValueChanged, this, &CForcingDataDock::SlotMMin2Changed);
    connect(ui.m_pMDirection2Slider, &CRangeSlider::MaxValueChanged, this, &CForcingDataDock::SlotMMax2Changed);
    connect(ui.m_pNDirection2Slider, &CRangeSlider::MinValueChanged, this, &CForcingDataDock::SlotNMin2Changed);
    connect(ui.m_pNDirection2Slider, &CRangeSlider::MaxValueChanged, this, &CForcingDataDock::SlotNMax2Changed);
    ui.m_pName1TB->addAction(ui.actionChoose1);
    ui.m_pName2TB->addAction(ui.actionChoose2);
    {
        // Filling the combo box changes its current index, which would otherwise reach the slot
        // that writes the overlap method.
        CLoadingGuard guard(this);
        ui.m_pOverlapMethodCB->clear();
        ui.m_pOverlapMethodCB->addItems(getOverlapMethodNameList());
        // A mixed priority shows as "-Multiple-"; priorities above the form's 99 are kept.
        ui.m_pPriorityE->setRange(-1, MaximumPriority);
        // Qt shows the special text when the value equals the minimum, so the range has to start
        // at -1, the value getPriority returns for a mixed selection.
        ui.m_pPriorityE->setSpecialValueText(QStringLiteral("-Multiple-"));
    }
    clearData();
    setEditTitle(tr("Force Overlap"));
    ui.m_pForceOverlap->hide();
}

void CForcingDataDock::clearData()
{
    // Resets only the zone names. The other fields keep their last contents, and updateData
    // disables them when it takes this path.
    CLoadingGuard guard(this);
    for (QToolButton* button : {m_pUi->m_pName1TB, m_pUi->m_pName2TB}) {
        button->setText(tr("None"));
        button->setToolTip(tr("None"));
    }
    update();
}

void CForcingDataDock::refreshTitle()
{
    // The title stays "Force Overlap"; it names what is edited only while that is not the selection.
    const CForcing* forcing = getEditsOtherThanSelection() ? getSingleForcing() : nullptr;
    // Three cases: one overlap is named, several give the multiple title, and anything else falls
    // back to the plain title.
    if (forcing)
        setEditTitle(tr("Force Overlap: %1").arg(forcing->getFullName()));
    else if (getEditsOtherThanSelection() && getSelection().size() > 1)
        setEditTitle(tr("Force Overlap: Multiple Selection"));
    else
        setEditTitle(tr("Force Overlap"));
}

// ---------------------------------------------------------------- loading

CForcing* CForcingDataDock::getSingleForcing() const
{
    // Null without a simulation, with no or several selected ids, or when the one item is not an
    // overlap. The edits that make sense for a single overlap use this as their gate.
    CDravoSimulation* simulation = getSimulation();
    const QVector<qint64> ids = getSelectedItemIds();
    if (!simulation || ids.size() != 1)
        return nullptr;
    return dynamic_cast<CForcing*>(simulation->getItem(ids.first(), -1));
}

void CForcingDataDock::updateData()
{
    CDravoSimulation* simulation = getSimulation();
    const OpenSimulation_e mode = simulation ? simulation->getOpenSimulation() : OpenSimulationEdit;
    CForcing* single = getSingleForcing();
    refreshTitle();
    // One selected object that is not an overlap clears and disables the panel. An empty or
    // multiple selection goes on, and the getters below supply its common values.
    if (getSelection().size() == 1 && !single) {
        clearData();
        enablePanel(false, mode);
        return;
    }
    Ui::CForcingDataDock& ui = *m_pUi;
    {
        // Every value set in this block fires a change signal, and the slots behind them would
        // write it back to the selected overlaps.
        CLoadingGuard guard(this);
        enablePanel(true, mode);
        ui.m_pPriorityE->setValue(getPriority());
        // The box now shows the stored value, so leaving it without a change must not count as an
        // edit.
        m_bPriorityEdited = false;
        ui.m_pOverlapMethodCB->setCurrentIndex(getOverlapMethod());
        ui.m_pLogiE->setValue(getLogi());
        ui.m_pLmaxE->setText(getLmax());
        // Index -1 leaves a combo box without a current entry. It is used when there is no single
        // overlap and for a face outside 0 to 5.
        const auto face = [single](qint64 side) {
            const qint64 value = single ? single->getFace(side) : -1;
            return value >= 0 && value < 6 ? int(value) : -1;
        };
        ui.m_pFace1CB->setCurrentIndex(face(0));
        ui.m_pFace2CB->setCurrentIndex(face(1));
        ui.m_pFace1CB->setEnabled(single != nullptr);
        ui.m_pFace2CB->setEnabled(single != nullptr);
    }
    // Has to follow enablePanel, which switches all fields alike. This call then decides again for
    // the zone buttons, the faces and the ranges, depending on the zones found.
    SlotRefreshZones();
    update();
}

// Returns the priority shared by all selected overlaps, or -1 if they differ, one is not found or
// nothing is selected. Priorities 2, 2 and 5 give -1 at the third item.
int CForcingDataDock::getPriority() const
{
    CDravoSimulation* simulation = getSimulation();
    if (!simulation || getSelection().isEmpty())
        return -1;
    qint64 common = 0;
    // The flag is needed because 0 is also a real priority, so the starting value of common cannot
    // tell whether an item has been read.
    bool first = true;
    for (qint64 id : getSelectedItemIds()) {
        CItem* forcing = simulation->getItem(id, -1);
        if (!forcing)
            return -1;
        const qint64 value = forcing->getParameterInt(QStringLiteral("Priority"), 0);
        if (!first && value != common)
            return -1;
        common = value;
        first = false;
    }
    return int(common);
}

// Works like getPriority, but differing values give 0, which is a valid index of the combo box. An
// overlap without the parameter counts as OverlapMethodProject.
int CForcingDataDock::getOverlapMethod() const
{
    CDravoSimulation* simulation = getSimulation();
    if (!simulation || getSelection().isEmpty())
        return 0;
    qint64 common = 0;
    bool first = true;
    for (qint64 id : getSelectedItemIds()) {
        CItem* forcing = simulation->getItem(id, -1);
        if (!forcing)
            return 0;
        const qint64 value = forcing->getParameterInt(QStringLiteral("OverlapMethod"), OverlapMethodProject);
        if (!first && value != common)
            return 0;
        common = value;
        first = false;
    }
    return int(common);
}

// The common value of the selection. Differing values, a missing item and an empty selection all
// give 0, the same as an overlap without the parameter.
int CForcingDataDock::getLogi() const
{
    CDravoSimulation* simulation = getSimulation();
    if (!simulation || getSelection().isEmpty())
        return 0;
    qint64 common = 0;
    bool first = true;
    for (qint64 id : getSelectedItemIds()) {
        CItem* forcing = simulation->getItem(id, -1);
        if (!forcing)
            return 0;
        const qint64 value = forcing->getParameterInt(QStringLiteral("Logi"), 0);
        if (!first && value != common)
            return 0;
        common = value;
        first = false;
    }
    return int(common);
}

// Returns text rather than a number, so that the edit can tell three states apart: a common value,
// "-Multiple-" for differing ones, and empty for unset or nothing selected.
QString CForcingDataDock::getLmax() const
{
    CDravoSimulation* simulation = getSimulation();
    if (!simulation || getSelection().isEmpty())
        return QString();
    double common = g_dNotSet;
    bool first = true;
    for (qint64 id : getSelectedItemIds()) {
        CItem* forcing = simulation->getItem(id, -1);
        if (!forcing)
            return QString();
        const double value = forcing->getParameterDouble(QStringLiteral("Lmax"), g_dNotSet);
        // The comparison is exact, and an unset overlap next to one with a value also counts as
        // mixed.
        if (!first && value != common)
            return QStringLiteral("-Multiple-");
        common = value;
        first = false;
    }
    return common == g_dNotSet ? QString() : QString::number(common, 'g', 6);
}

void CForcingDataDock::SlotRefreshZones()
{
    CDravoSimulation* simulation = getSimulation();
    CForcing* single = getSingleForcing();
    // The ids are kept so that deleting one of these zones can be noticed without asking the
    // overlap again.
    m_nZoneToKeepId = single ? single->getZoneId(0) : -1;
    m_nZoneToRemoveId = single ? single->getZoneId(1) : -1;
    // A stored id for which no item is found is treated like no zone: the name reads "None" and
    // the face is disabled.
    CItem* keep = simulation && m_nZoneToKeepId != -1 ? simulation->getItem(m_nZoneToKeepId, -1) : nullptr;
    CItem* remove = simulation && m_nZoneToRemoveId != -1 ? simulation->getItem(m_nZoneToRemoveId, -1) : nullptr;
    Ui::CForcingDataDock& ui = *m_pUi;
    ui.m_pName1TB->setEnabled(single != nullptr);
    ui.m_pName2TB->setEnabled(single != nullptr);
    // A face can be chosen only when its zone exists, while the name button above needs just the
    // overlap, so that a first zone can be picked.
    ui.m_pFace1T->setEnabled(keep != nullptr);
    ui.m_pFace1CB->setEnabled(keep != nullptr);
    ui.m_pFace2T->setEnabled(remove != nullptr);
    ui.m_pFace2CB->setEnabled(remove != nullptr);
    {
        CLoadingGuard guard(this);
        const QString keepName = keep ? keep->getFullName() : tr("None");
        const QString removeName = remove ? remove->getFullName() : tr("None");
        ui.m_pName1TB->setText(keepName);
        ui.m_pName1TB->setToolTip(keepName);
        ui.m_pName2TB->setText(removeName);
        ui.m_pName2TB->setToolTip(removeName);
    }
    // Each side raises its own guard while it refills its sliders and boxes.
    refreshRange(0);
    refreshRange(1);
}

// ---------------------------------------------------------------- patches

void CForcingDataDock::shownPatch(qint64 side, IVector3D* dimension, qint64* face, IVector3D* start,
                                  IVector3D* end) const
{
    // Without a zone the grid counts as 1 x 1 x 1, and without an overlap the face is 4, so the
    // outputs are always filled. The end is limited first, then the start to that end: with a
    // dimension of 33, a stored 5 to 41 shows as 5 to 33, and 40 to 41 as 33 to 33.
    CForcing* single = getSingleForcing();
    CZone* zone = single ? single->getZone(side) : nullptr;
    *dimension = zone ? zone->getGridDimension() : IVector3D(1, 1, 1);
    *face = single ? single->getFace(side) : 4;
    // Any other face would give directionM and directionN an index outside the three axes.
    if (*face < 0 || *face > 5)
        *face = 4;
    *start = single ? single->getIJKMin(side) : IVector3D(1, 1, 1);
    *end = single ? single->getIJKMax(side) : IVector3D(1, 1, 1);
    // Only what is shown is clamped; the stored patch stays as it is.
    for (int d : {directionM(*face), directionN(*face)}) {
        (*end)[d] = qMin((*dimension)[d], (*end)[d]);
        (*start)[d] = qMin((*start)[d], (*end)[d]);
    }
}

void CForcingDataDock::refreshRange(qint64 side)
{
    // Refills the captions, sliders and boxes of one side from shownPatch. It is called again
    // whenever the zone or face changes, since both decide which axes M and N are and how long
    // they are.
    IVector3D dimension;
    IVector3D start;
    IVector3D end;
    qint64 face = 4;
    shownPatch(side, &dimension, &face, &start, &end);
    CForcing* single = getSingleForcing();
    // Controls only whether the widgets are enabled; the fallback patch is still written into
    // them.
    const bool hasZone = single && single->getZone(side);
    const int m = directionM(face);
    const int n = directionN(face);
    Ui::CForcingDataDock& ui = *m_pUi;
    const bool first = side == 0;
    QLabel* mCaption = first ? ui.m_pMDirection1T : ui.m_pMDirection2T;
    QLabel* nCaption = first ? ui.m_pNDirection1T : ui.m_pNDirection2T;
    CRangeSlider* mSlider = first ? ui.m_pMDirection1Slider : ui.m_pMDirection2Slider;
    CRangeSlider* nSlider = first ? ui.m_pNDirection1Slider : ui.m_pNDirection2Slider;
    QSpinBox* mStart = first ? ui.m_pMDirectionStart1E : ui.m_pMDirectionStart2E;
    QSpinBox* mEnd = first ? ui.m_pMDirectionEnd1E : ui.m_pMDirectionEnd2E;
    QSpinBox* nStart = first ? ui.m_pNDirectionStart1E : ui.m_pNDirectionStart2E;
    QSpinBox* nEnd = first ? ui.m_pNDirectionEnd1E : ui.m_pNDirectionEnd2E;
    // Without it, setting a slider or box would call changeLimit and store the shown, clamped
    // patch as if the user had edited it.
    CLoadingGuard guard(this);
    mCaption->setText(QLatin1String(g_DirectionLetters[m]));
    nCaption->setText(QLatin1String(g_DirectionLetters[n]));
    mSlider->setRange(QPointF(1, double(dimension[m])));
    nSlider->setRange(QPointF(1, double(dimension[n])));
    mSlider->setHandleValue(0, double(start[m]));
    mSlider->setHandleValue(1, double(end[m]));
    nSlider->setHandleValue(0, double(start[n]));
    nSlider->setHandleValue(1, double(end[n]));
    // The boxes limit each other so that the start cannot pass the end. For 5 to 20 in a dimension
    // of 33, the end box takes 5 to 33 and the start box 1 to 20. Each range is set before its
    // value, because a spin box clamps to it.
    mEnd->setRange(int(start[m]), int(dimension[m]));
    nEnd->setRange(int(start[n]), int(dimension[n]));
    mEnd->setValue(int(end[m]));
    nEnd->setValue(int(end[n]));
    mStart->setRange(1, int(end[m]));
    nStart->setRange(1, int(end[n]));
    mStart->setValue(int(start[m]));
    nStart->setValue(int(start[n]));
    for (QWidget* w : QList<QWidget*>{mCaption, nCaption, mSlider, nSlider, mStart, mEnd, nStart, nEnd,
                                      first ? ui.m_pStart1T : ui.m_pStart2T, first ? ui.m_pEnd1T : ui.m_pEnd2T})
        w->setEnabled(hasZone);
}

void CForcingDataDock::changeLimit(qint64 side, bool isM, bool isMin, qint64 value)
{
    // The spin boxes and the sliders of both sides all arrive here. The side, axis and end to
    // change are chosen by the arguments, then the twin widget is aligned and the patch is stored.
    CDravoSimulation* simulation = getSimulation();
    CForcing* single = getSingleForcing();
    if (getIsLoading() || !simulation || !single)
        return;
    IVector3D dimension;
    IVector3D start;
    IVector3D end;
    qint64 face = 4;
    // Starts from the patch as shown, so an edit of one limit also stores the clamped values of
    // the other limits on M and N.
    shownPatch(side, &dimension, &face, &start, &end);
    const int direction = isM ? directionM(face) : directionN(face);
    (isMin ? start : end)[direction] = value;
    Ui::CForcingDataDock& ui = *m_pUi;
    const bool first = side == 0;
    CRangeSlider* slider = isM ? (first ? ui.m_pMDirection1Slider : ui.m_pMDirection2Slider)
                               : (first ? ui.m_pNDirection1Slider : ui.m_pNDirection2Slider);
    QSpinBox* startBox = isM ? (first ? ui.m_pMDirectionStart1E : ui.m_pMDirectionStart2E)
                             : (first ? ui.m_pNDirectionStart1E : ui.m_pNDirectionStart2E);
    QSpinBox* endBox = isM ? (first ? ui.m_pMDirectionEnd1E : ui.m_pMDirectionEnd2E)
                           : (first ? ui.m_pNDirectionEnd1E : ui.m_pNDirectionEnd2E);
    {
        // The slider and its box show the same number. Under the guard, aligning one with the
        // other does not come back here as a second edit.
        CLoadingGuard guard(this);
        if (isMin) {
            slider->setHandleValue(0, double(value));
            startBox->setValue(int(value));
            // Moves the lower end of the end box along with the start: after a start of 8, it
            // takes no value below 8. The branch for the maximum does the same to the start box.
            endBox->setRange(int(value), endBox->maximum());
        } else {
            slider->setHandleValue(1, double(value));
            endBox->setValue(int(value));
            startBox->setRange(startBox->minimum(), int(value));
        }
    }
    simulation->startItemsAction(QVector<const CItem*>{single});
    // Both corners are passed, although only one component of one of them was changed by the user.
    single->setLimit(side, start, end);
    simulation->endAction(false);
    simulation->refreshViews();
}

void CForcingDataDock::on_m_pMDirectionStart1E_valueChanged(int value)
{
    // The flags stand for isM and isMin: the M axis and its start. The slots that follow differ
    // only in these flags and in the side.
    changeLimit(0, true, true, value);
}

void CForcingDataDock::on_m_pMDirectionEnd1E_valueChanged(int value)
{
    changeLimit(0, true, false, value);
}

void CForcingDataDock::on_m_pNDirectionStart1E_valueChanged(int value)
{
    changeLimit(0, false, true, value);
}

void CForcingDataDock::on_m_pNDirectionEnd1E_valueChanged(int value)
{
    changeLimit(0, false, false, value);
}

void CForcingDataDock::on_m_pMDirectionStart2E_valueChanged(int value)
{
    // Side 1, the zone to remove, repeats the same four slots.
    changeLimit(1, true, true, value);
}

void CForcingDataDock::on_m_pMDirectionEnd2E_valueChanged(int value)
{
    changeLimit(1, true, false, value);
}

void CForcingDataDock::on_m_pNDirectionStart2E_valueChanged(int value)
{
    changeLimit(1, false, true, value);
}

void CForcingDataDock::on_m_pNDirectionEnd2E_valueChanged(int value)
{
    changeLimit(1, false, false, value);
}

void CForcingDataDock::SlotMMin1Changed(double value)
{
    // Sliders report a double. The cast drops any fraction, and the integer mode set in
    // initializeData keeps the handles on whole indices.
    changeLimit(0, true, true, qint64(value));
}

void CForcingDataDock::SlotMMax1Changed(double value)
{
    changeLimit(0, true, false, qint64(value));
}

void CForcingDataDock::SlotNMin1Changed(double value)
{
    changeLimit(0, false, true, qint64(value));
}

void CForcingDataDock::SlotNMax1Changed(double value)
{
    changeLimit(0, false, false, qint64(value));
}

void CForcingDataDock::SlotMMin2Changed(double value)
{
    changeLimit(1, true, true, qint64(value));
}

void CForcingDataDock::SlotMMax2Changed(double value)
{
    changeLimit(1, true, false, qint64(value));
}

void CForcingDataDock::SlotNMin2Changed(double value)
{
    changeLimit(1, false, true, qint64(value));
}

void CForcingDataDock::SlotNMax2Changed(double value)
{
    changeLimit(1, false, false, qint64(value));
}

// ---------------------------------------------------------------- zones and faces

void CForcingDataDock::changeZone(qint64 side)
{
    // Lets the user pick a zone from a list and gives it to one side of the overlap. Most ways out
    // without a change reload the zone names, so the buttons show what is stored.
    CDravoSimulation* simulation = getSimulation();
    CForcing* single = getSingleForcing();
    if (getIsLoading() || !simulation || !single)
        return;
    // The names are listed in the order of this list, so a chosen row is used directly as an index
    // into it.
    const QVector<CItem*> zones = simulation->getItemList(ItemTypeZone);
    QStringList names;
    for (CItem* zone : zones)
        names.append(zone->getFullName());
    CListDialog dialog;
    dialog.setItems(names, 0, false);
    dialog.setSelectionMode(QAbstractItemView::SingleSelection);
    dialog.setHeadline(tr("Zone Names"));
    dialog.setWindowTitle(side == 0 ? tr("Choose zone to keep") : tr("Choose zone to remove"));
    dialog.setWindowIcon(QIcon(QStringLiteral(":/Icons/force.png")));
    dialog.enableFilter(true, false);
    if (Prompt().dialog(&dialog) != QDialog::Accepted) {
        SlotRefreshZones();
        return;
    }
    const QVector<qint64> rows = dialog.getSelectedItems();
    if (rows.size() != 1)
        return;
    if (rows.first() < 0 || rows.first() >= zones.size()) {
        SlotRefreshZones();
        return;
    }
    CItem* zone = zones.at(int(rows.first()));
    // Choosing the zone that is already set opens no action and keeps its limits.
    if (zone->getId() == -1 || zone->getId() == single->getZoneId(side)) {
        SlotRefreshZones();
        return;
    }
    // The zones keep which overlaps depend on them: the one left and the one taken change too.
    QVector<const CItem*> changed{single, zone};
    // The side may have had no zone yet, in which case only the overlap and the new zone are
    // recorded.
    if (const CItem* left = simulation->getItem(single->getZoneId(side), -1))
        changed.append(left);
    simulation->startItemsAction(changed);
    // The old limits belong to another grid, so the patch starts again as the whole new zone, from
    // 1, 1, 1 to its dimension.
    single->setLimit(side, IVector3D(1, 1, 1), zone->getGridDimension());
    single->setZoneId(side, zone->getId());
    simulation->endAction(false);
    SlotRefreshZones();
    refreshRange(side);
    simulation->refreshViews();
}

void CForcingDataDock::changeFace(qint64 side, Face_e face)
{
    CDravoSimulation* simulation = getSimulation();
    CForcing* single = getSingleForcing();
    // Also catches the index -1 that a combo box reports when it has no current entry, and a face
    // that is already set.
    if (getIsLoading() || !simulation || !single || face < 0 || face > 5 || single->getFace(side) == face)
        return;
    simulation->startItemsAction(QVector<const CItem*>{single});
    single->setFace(side, face);
    simulation->endAction(false);
    refreshRange(side);
    simulation->refreshViews();
}

void CForcingDataDock::on_m_pFace1CB_currentIndexChanged(int index)
{
    changeFace(0, Face_e(index));
}

void CForcingDataDock::on_m_pFace2CB_currentIndexChanged(int index)
{
    changeFace(1, Face_e(index));
}

void CForcingDataDock::on_actionChoose1_triggered()
{
    if (!getIsLoading())
        changeZone(0);
}

void CForcingDataDock::on_actionChoose2_triggered()
{
    if (!getIsLoading())
        changeZone(1);
}

// ---------------------------------------------------------------- common values

void CForcingDataDock::editForcings(const std::function<void(CForcing*)>& write)
{
    // Applies one write to every selected overlap inside a single action. Selected ids that are
    // not overlaps are passed over. Testing for loading and repainting the views are left to the
    // callers.
    CDravoSimulation* simulation = getSimulation();
    if (!simulation)
        return;
    QVector<CForcing*> forcings;
    for (qint64 id : getSelectedItemIds())
        if (auto* forcing = dynamic_cast<CForcing*>(simulation->getItem(id, -1)))
            forcings.append(forcing);
    // The step keeps the overlaps written to, not the whole case.
    simulation->startItemsAction(forcings);
    for (CForcing* forcing : forcings)
        write(forcing);
    simulation->endAction(false);
}

void CForcingDataDock::on_m_pPriorityE_valueChanged(int)
{
    // Set only by changes made outside loading. Typing does not write at once; the value is stored
    // when the edit is finished.
    if (!getIsLoading())
        m_bPriorityEdited = true;
}

void CForcingDataDock::on_m_pPriorityE_editingFinished()
{
    const int priority = m_pUi->m_pPriorityE->value();
    // Leaving the box as it was loaded writes nothing; "-Multiple-" never writes.
    if (getIsLoading() || !m_bPriorityEdited || priority < 0)
        return;
    editForcings([priority](CForcing* forcing) {
        // The last argument is the default with which getPriority reads the parameter, so the two
        // have to stay equal.
        forcing->setParameter(QStringLiteral("Priority"), qint64(priority), qint64(0));
    });
}

void CForcingDataDock::on_m_pOverlapMethodCB_currentIndexChanged(int index)
{
    // A combo box without a current entry reports -1, which is not an overlap method.
    if (getIsLoading() || index < 0)
        return;
    editForcings([index](CForcing* forcing) {
        forcing->setParameter(QStringLiteral("OverlapMethod"), qint64(index), qint64(OverlapMethodProject));
    });
}

void CForcingDataDock::on_m_pLogiE_valueChanged(int value)
{
    CDravoSimulation* simulation = getSimulation();
    if (getIsLoading() || !simulation)
        return;
    // Goes through setLogi instead of setParameter, and unlike the priority and the method it is
    // followed by a repaint.
    editForcings([value](CForcing* forcing) { forcing->setLogi(value); });
    simulation->refreshViews();
}

void CForcingDataDock::on_m_pLmaxE_editingFinished()
{
    CDravoSimulation* simulation = getSimulation();
    if (getIsLoading() || !simulation)
        return;
    double value = 0.0;
    // Text that the reader does not accept leaves the stored values alone. The unset value is
    // passed as the fallback.
    if (!readFiniteNumberOr(m_pUi->m_pLmaxE->text(), g_dNotSet, &value))
        return;
    editForcings([value](CForcing* forcing) { forcing->setParameter(QStringLiteral("Lmax"), value, g_dNotSet); });
    simulation->refreshViews();
}

void CForcingDataDock::on_m_pSwapB_clicked()
{
    CDravoSimulation* simulation = getSimulation();
    CForcing* single = getSingleForcing();
    if (getIsLoading() || !simulation || !single)
        return;
    simulation->startItemsAction(QVector<const CItem*>{single});
    single->swapZones();
    simulation->endAction(false);
    // A swap exchanges what both sides show, so the whole panel is loaded again.
    updateData();
}

void CForcingDataDock::on_m_pForceOverlap_clicked() {}

// ---------------------------------------------------------------- colour and display

void CForcingDataDock::changeColor(qint64 side)
{
    // The colour is set through the overlap's selectable in the active view. Without a zone on
    // that side, or without such a selectable, nothing is asked.
    CDravoSimulation* simulation = getSimulation();
    CForcing* single = getSingleForcing();
    if (!simulation || !single || single->getZoneId(side) == -1)
        return;
    auto* selectable =
        dynamic_cast<CDravoForcingSelectable*>(single->getMainSelectable(WidgetManager()->getActiveViewId()));
    if (!selectable)
        return;
    QColor color;
    // A cancelled or invalid colour returns before the action is opened, so no empty action is
    // left behind.
    if (!Prompt().color(nullptr, QColor(), QString(), false, &color) || !color.isValid())
        return;
    simulation->startItemsAction(QVector<const CItem*>{single});
    selectable->setForcingColor(side, color);
    simulation->endAction(false);
    simulation->refreshViews();
}

void CForcingDataDock::changeDisplay(qint64 side, DisplayType_e type)
{
    // Takes the same way as changeColor through the selectable in the active view, but does not
    // require a zone on that side.
    CDravoSimulation* simulation = getSimulation();
    CForcing* single = getSingleForcing();
    if (!simulation || !single)
        return;
    auto* selectable =
        dynamic_cast<CDravoForcingSelectable*>(single->getMainSelectable(WidgetManager()->getActiveViewId()));
    if (!selectable)
        return;
    simulation->startItemsAction(QVector<const CItem*>{single});
    selectable->setForcingDisplay(side, type);
    simulation->endAction(false);
    simulation->refreshViews();
}

void CForcingDataDock::on_m_pColor1B_clicked()
{
    changeColor(0);
}

void CForcingDataDock::on_m_pColor2B_clicked()
{
    changeColor(1);
}

void CForcingDataDock::on_actionOutline1_triggered()
{
    // Each display action fixes a side and a type; the actions ending in 1 belong to the zone to
    // keep, those ending in 2 to the zone to remove.
    changeDisplay(0, DisplayType_Outline);
}

void CForcingDataDock::on_actionOutline2_triggered()
{
    changeDisplay(1, DisplayType_Outline);
}

void CForcingDataDock::on_actionWireframe1_triggered()
{
    changeDisplay(0, DisplayType_Wireframe);
}

void CForcingDataDock::on_actionWireframe2_triggered()
{
    changeDisplay(1, DisplayType_Wireframe);
}

void CForcingDataDock::on_actionShaded1_triggered()
{
    changeDisplay(0, DisplayType_Shaded);
}

void CForcingDataDock::on_actionShaded2_triggered()
{
    changeDisplay(1, DisplayType_Shaded);
}

void CForcingDataDock::on_actionShadedWireframe1_triggered()
{
    changeDisplay(0, DisplayType_ShadedWireframe);
}

void CForcingDataDock::on_actionShadedWireframe2_triggered()
{
    changeDisplay(1, DisplayType_ShadedWireframe);
}

void CForcingDataDock::on_m_pDisplay1B_triggered(QAction* action)
{
    // Only the button changes here: it takes over the chosen action, so its next plain click
    // repeats that choice. The display itself is set by the slot of the action.
    m_pUi->m_pDisplay1B->setIcon(action->icon());
    m_pUi->m_pDisplay1B->setDefaultAction(action);
}

void CForcingDataDock::on_m_pDisplay2B_triggered(QAction* action)
{
    m_pUi->m_pDisplay2B->setIcon(action->icon());
    m_pUi->m_pDisplay2B->setDefaultAction(action);
}

// ---------------------------------------------------------------- frame

void CForcingDataDock::enablePanel(bool enable, OpenSimulation_e mode)
{
    Ui::CForcingDataDock& ui = *m_pUi;
    // Outside edit mode everything collected below is disabled, even when the caller asks to
    // enable it.
    const bool on = enable && mode == OpenSimulationEdit;
    QList<QWidget*> widgets = {ui.m_pPriorityT, ui.m_pPriorityE, ui.m_pOverlapMethodT, ui.m_pOverlapMethodCB,
                               ui.m_pLogiT, ui.m_pLogiE, ui.m_pLmaxT, ui.m_pLmaxE, ui.m_pZoneToKeepT,
                               ui.m_pName1T, ui.m_pName1TB, ui.m_pColor1B, ui.m_pColor2B, ui.m_pFace1T,
                               ui.m_pFace1CB, ui.m_pZoneToSubtractT, ui.m_pName2T, ui.m_pName2TB, ui.m_pFace2T,
                               ui.m_pFace2CB};
    for (QLayout* layout : {static_cast<QLayout*>(ui.gridLayout_2), static_cast<QLayout*>(ui.gridLayout_3)})
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget* w = layout->itemAt(i)->widget())
                widgets.append(w);
    for (QWidget* w : widgets)
        w->setEnabled(on);
}

void CForcingDataDock::hideDock()
{
    // With the ids forgotten, deleting one of those zones later no longer refreshes a closed dock.
    m_nZoneToKeepId = -1;
    m_nZoneToRemoveId = -1;
    CDravoItemDock::hideDock();
}

void CForcingDataDock::SlotSelectableDoubleClicked(ISelectable* selectable)
{
    // Other kinds of selectable are ignored here; an overlap is passed on as a list of one.
    if (selectable && selectable->getMask() == g_nForcingMask)
        SlotSelectableDoubleClicked(QVector<ISelectable*>{selectable});
}

void CForcingDataDock::SlotSelectableDoubleClicked(QVector<ISelectable*> selectables)
{
    if (selectables.isEmpty() || !selectables.first())
        return;
    QVector<SDockObject> objects;
    // The dock opens only if the selection can be turned into dock objects, and it takes the
    // simulation of the first selectable.
    if (dockObjectsOf(selectables, &objects))
        openOn(selectables.first()->getSimulationId(), objects);
}

bool CForcingDataDock::dockObjectOf(const ISelectable* selectable, SDockObject* object) const
{
    // Accepts only selectables with the overlap mask; the base class does the conversion.
    return itemObjectOf(selectable, g_nForcingMask, object);
}

void CForcingDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    if (!selectable || !findDravoSimulation(selectable->getSimulationId()))
        return;
    const qint64 itemId = selectable->getItemId();
    // The test for -1 matters because an unset zone id is -1 too: a selectable without an item
    // would otherwise match an empty side.
    if (itemId != -1 && (itemId == m_nZoneToKeepId || itemId == m_nZoneToRemoveId))
        SlotRefreshZones();
    // A deleted overlap is dropped from the objects being edited, matched by its item id within
    // its own simulation.
    if (selectable->getMask() == g_nForcingMask)
        forgetObjects(selectable->getSimulationId(),
                      [itemId](const SDockObject& object) { return object.itemId == itemId; });
}

void CForcingDataDock::SlotRefreshAll()
{
    // A hidden dock is left as it is.
    if (isVisible())
        updateData();
}

void CForcingDataDock::on_m_pCloseB_clicked()
{
    // Closes through hideDock rather than by hiding the widget, so that the zone ids are reset as
    // well.
    hideDock();
}
