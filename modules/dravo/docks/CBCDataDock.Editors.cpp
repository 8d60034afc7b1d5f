/*
 * Reads and writes the boundary conditions selected in the dock. The reading half merges one
 * property over the selected conditions into a single value, with marker values for "no condition"
 * and "values differ". The writing half starts in the widget slots, which leave early while the
 * dock is loading, and mostly goes through editConditions, so that a change reaches the
 * occurrences of each selected zone between startItemsAction and endAction. After a change of
 * type, face or limits, the refresh methods rebuild the dependent widgets from the zones, under a
 * CLoadingGuard so that filling a widget does not write back.
 */
#include "modules/dravo/docks/CBCDataDock.h"

#include "ui_CBCDataDock.h"

#include "framework/IPrompt.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CZone.h"
#include "ui/dialogs/CListDialog.h"
#include "ui/widgets/FiniteNumber.h"

#include <QHash>
#include <QIcon>
#include <QSet>
#include <limits>

namespace
{
// Marks a parameter without a value, and also the answer when there is no condition to ask.
// CBCDataDock.cpp holds its own copies of this value and the next two and compares them with
// results from here, so both sets must stay equal.
const double g_dNotSet = 999999.0;
// The lowest finite double marks conditions that differ. It must be tested before any conversion
// to an integer, because such a conversion is out of range and undefined.
const double g_dMultiple = std::numeric_limits<double>::lowest();
const QString g_sMultiple = QStringLiteral("-Multiple-");

// The in-face directions M and N of a face (0 I, 1 J, 2 K).
int directionM(qint64 face)
{
    // Faces come in pairs per axis, so face / 2 is the normal axis and M is the next one in cyclic
    // order. Face 3: 3 / 2 = 1 (J), (1 + 1) % 3 = 2, so M is K.
    return int((face / 2 + 1) % 3);
}

// N is the axis after M in the same cycle. Face 3 gives (1 + 2) % 3 = 0, so N is I.
int directionN(qint64 face)
{
    return int((face / 2 + 2) % 3);
}

// Guards the divisions by two and the casts to Face_e; a stored face can lie outside 0 to 5.
bool isFace(qint64 face)
{
    return face >= 0 && face < 6;
}

// Indexed by the result of directionM or directionN, for the labels of the clipping box.
const char* const g_DirectionLetters[3] = {"I", "J", "K"};
} // namespace

// ---------------------------------------------------------------- merged values

bool CBCDataDock::heldConditions(QVector<SHeldCondition>* held) const
{
    // Fills the list with zone and condition id for the whole selection, or fails as a whole: one
    // missing zone or condition empties the list and returns false. An empty selection succeeds
    // with an empty list, so callers that care test for it first.
    held->clear();
    CDravoSimulation* simulation = getSimulation();
    if (!simulation)
        return false;
    // Each zone's conditions are read once, however many of them are selected.
    QHash<qint64, QSet<qint64>> conditionsOf;
    // Holds null for an item that is not a zone, so a failed lookup is also made only once per
    // item.
    QHash<qint64, const CZone*> zones;
    held->reserve(getSelection().size());
    for (const SDockObject& object : getSelection()) {
        auto zone = zones.find(object.itemId);
        if (zone == zones.end()) {
            const auto* found = dynamic_cast<const CZone*>(simulation->getItem(object.itemId, -1));
            const QVector<qint64> ids = found ? found->getBCIdList() : QVector<qint64>();
            conditionsOf.insert(object.itemId, QSet<qint64>(ids.begin(), ids.end()));
            zone = zones.insert(object.itemId, found);
        }
        // Rejects an object whose zone is gone or whose condition id is no longer in the zone's
        // list, before a reader can ask the zone for it.
        if (!*zone || !conditionsOf.value(object.itemId).contains(object.partId)) {
            held->clear();
            return false;
        }
        held->append({*zone, object.partId});
    }
    return true;
}

// Merges one integer property over the selection. The four results are tested in a fixed order:
// none without a simulation, empty without a selection, missing when a selected condition is not
// held by its zone, differ at the first value unlike the one before. Otherwise the shared value
// comes back.
int CBCDataDock::mergeInt(const std::function<qint64(const CZone*, qint64)>& read, int none, int missing,
                          int differ, int empty) const
{
    if (!getSimulation())
        return none;
    if (getSelection().isEmpty())
        return empty;
    QVector<SHeldCondition> held;
    if (!heldConditions(&held))
        return missing;
    // The flag is needed because 0 is a valid value and cannot mean "nothing read yet". Values 0,
    // 0, 1 stop at the third and return differ.
    bool first = true;
    qint64 common = 0;
    for (const SHeldCondition& condition : held) {
        const qint64 value = read(condition.zone, condition.bcId);
        if (!first && value != common)
            return differ;
        common = value;
        first = false;
    }
    return int(common);
}

// The value 10 stands for every case without one common type; refreshSubType and updateData test
// for it.
int CBCDataDock::getBCType() const
{
    return mergeInt([](const CZone* zone, qint64 bcId) { return zone->getBCType(bcId); }, 10, 10, 10, 10);
}

// Returns -1 when there is no common sub-type, which a combo box takes as no current entry.
int CBCDataDock::getBCSubType() const
{
    return mergeInt([](const CZone* zone, qint64 bcId) { return zone->getBCSubType(bcId); }, -1, -1, -1, -1);
}

// Merges the axis and not the face, so opposite faces agree: faces 2 and 3 both give 1, while
// faces 1 and 2 give 0 and 1 and therefore -1.
int CBCDataDock::getBCFaceDirection() const
{
    // A damaged face outside the list has no direction.
    const int direction = mergeInt(
        [](const CZone* zone, qint64 bcId) {
            // The check comes before the division, since -1 / 2 is 0 in C++ and a damaged face
            // would count as direction I.
            const qint64 face = zone->getBCFace(bcId);
            return isFace(face) ? face / 2 : qint64(-1);
        },
        -1, -1, -1, -1);
    return direction < 0 ? -1 : direction;
}

// Merges a real parameter in the same way as mergeInt does integers. An empty selection or a
// condition that is not held gives g_dNotSet, so callers cannot tell these from a parameter
// without a value.
double CBCDataDock::getBCParameter(const QString& name) const
{
    QVector<SHeldCondition> held;
    if (getSelection().isEmpty() || !heldConditions(&held))
        return g_dNotSet;
    bool first = true;
    double common = g_dNotSet;
    for (const SHeldCondition& condition : held) {
        const double value = condition.zone->getBCParameter(condition.bcId, name);
        // The comparison is exact; values that differ only in the last bits count as different,
        // even if their rounded texts look the same.
        if (!first && value != common)
            return g_dMultiple;
        common = value;
        first = false;
    }
    return common;
}

// The result doubles as the combo index: 0 for false, 1 for true, -1 for mixed. Without a
// selection it is 1.
int CBCDataDock::getIsForce() const
{
    return mergeInt([](const CZone* zone, qint64 bcId) { return qint64(zone->getBCIsForce(bcId)); }, -1, -1, -1, 1);
}

int CBCDataDock::getIsEntity() const
{
    return mergeInt([](const CZone* zone, qint64 bcId) { return qint64(zone->getBCIsEntity(bcId)); }, -1, -1, -1, 1);
}

// The stored number is itself the combo index. Without a simulation the answer is 0, without a
// selection 2, and -1 for mixed or missing conditions.
int CBCDataDock::getIsDistance() const
{
    return mergeInt([](const CZone* zone, qint64 bcId) { return zone->getBCIsDistance(bcId); }, 0, -1, -1, 2);
}

int CBCDataDock::getWallFunction() const
{
    // The combo lists the values in the order of getWallFunctionValueList, so the stored value has
    // to be turned into its position there. A value not in that list gives -1, the same as mixed
    // conditions.
    const QVector<int> values = getWallFunctionValueList();
    const int value =
        mergeInt([](const CZone* zone, qint64 bcId) { return zone->getBCWallFunc(bcId); }, -1000, -1000, -1000, 2);
    return value == -1000 ? -1 : values.indexOf(value);
}

// Returns 0 or 1 when the conditions agree, 2 when they differ and -1 without a usable condition.
int CBCDataDock::getBCUseComponents() const
{
    return mergeInt([](const CZone* zone, qint64 bcId) { return qint64(zone->getBCUseComponents(bcId)); }, -1, -1, 2,
                    -1);
}

int CBCDataDock::getUseComponents() const
{
    // Here 3 means mixed and 2 an empty selection, unlike getBCUseComponents, where 2 means mixed;
    // the switch below depends on these numbers.
    const int state = mergeInt([](const CZone* zone, qint64 bcId) { return qint64(zone->getBCUseComponents(bcId)); },
                               -1, -1, 3, 2);
    switch (state) {
    case 0:
        return Qt::Unchecked;
    case 1:
    case 2:
        return Qt::Checked;
    case 3:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

// Walks the selection itself and not through heldConditions, so the failure value is 0.0 for an
// item that is not a zone.
double CBCDataDock::getComponentFraction(qint64 component) const
{
    CDravoSimulation* simulation = getSimulation();
    if (!simulation)
        return 0.0;
    // A fraction not set is the free stream's, as the input file writes it.
    const double freeStream = simulation->getSolver().getYuvoComponentFraction(component);
    bool first = true;
    // The free-stream fraction is the result only for an empty selection; the first condition's
    // value replaces it. Fractions 20 and 20 give 20, while 20 and 30 give g_dMultiple.
    double common = freeStream;
    for (const SDockObject& object : getSelection()) {
        const auto* zone = dynamic_cast<const CZone*>(simulation->getItem(object.itemId, -1));
        if (!zone)
            return 0.0;
        const double value = zone->getBCComponentFraction(object.partId, component);
        if (first)
            common = value;
        else if (value != common)
            return g_dMultiple;
        first = false;
    }
    return common;
}

// Besides returning the button text, this sets m_nLogiZoneId, which SlotSelectableDeleted compares
// with a deleted zone.
QString CBCDataDock::getLogiZone()
{
    // Reset first, so that each early return below leaves no id of an earlier selection behind.
    m_nLogiZoneId = -1;
    const double value = getBCParameter(QStringLiteral("LogiInterpZone"));
    if (value == g_dNotSet)
        return tr("None");
    if (value == g_dMultiple)
        return g_sMultiple;
    CDravoSimulation* simulation = getSimulation();
    // Ids are stored as doubles like other parameters. Both markers have been dealt with above, so
    // the conversion does not meet g_dMultiple.
    const qint64 id = qint64(value);
    CItem* zone = simulation && id != -1 ? simulation->getItem(id, -1) : nullptr;
    // The zone may have been removed since its id was stored; the text is then "None" and the
    // member stays -1.
    if (!zone)
        return tr("None");
    m_nLogiZoneId = id;
    return zone->getFullName();
}

// Up to six significant digits are shown: 0.1234567 becomes "0.123457". A tolerance without a
// value leaves the field empty.
QString CBCDataDock::getSurfaceAngleTolerance() const
{
    const double value = getBCParameter(QStringLiteral("SurfaceAngleTolerance"));
    return value == g_dNotSet ? QString() : value == g_dMultiple ? g_sMultiple : QString::number(value, 'g', 6);
}

QString CBCDataDock::getSurfaceDistanceTolerance() const
{
    const double value = getBCParameter(QStringLiteral("SurfaceDistanceTolerance"));
    return value == g_dNotSet ? QString() : value == g_dMultiple ? g_sMultiple : QString::number(value, 'g', 6);
}

// The parameter holds a list position. Without a value the entry at index 4 is shown, the same one
// clearData selects.
int CBCDataDock::getSurfacePriority() const
{
    const double value = getBCParameter(QStringLiteral("SurfacePriority"));
    if (value == g_dNotSet)
        return 4;
    if (value == g_dMultiple)
        return -1;
    const int position = int(value);
    // A stored position outside the name list shows no entry. With five names, 4 is kept and 5
    // becomes -1.
    return position >= 0 && position < getSurfacePriorityNameList().size() ? position : -1;
}

// ---------------------------------------------------------------- common steps

bool CBCDataDock::editConditions(const std::function<void(CZone*, qint64)>& write)
{
    // Common path of the edits: opens the action on the affected zones, calls write once for each
    // pair from selectedConditions and closes the action. Without a simulation it returns false
    // and writes nothing; an empty selection still returns true.
    CDravoSimulation* simulation = getSimulation();
    if (!simulation)
        return false;
    const QVector<QPair<CZone*, qint64>> conditions = selectedConditions();
    // Has to come before the first write, since it hands the zones to the action that endAction
    // closes below.
    startConditionsAction();
    for (const QPair<CZone*, qint64>& condition : conditions)
        write(condition.first, condition.second);
    simulation->endAction(false);
    return true;
}

// Pairs each selected condition with each occurrence of its zone, so copies of a zone stay in
// step. Two conditions of a zone that occurs three times give six pairs. The pointers are borrowed
// and meant for immediate use.
QVector<QPair<CZone*, qint64>> CBCDataDock::selectedConditions() const
{
    QVector<QPair<CZone*, qint64>> conditions;
    CDravoSimulation* simulation = getSimulation();
    if (!simulation)
        return conditions;
    for (const SDockObject& object : getSelection())
        for (CItem* item : simulation->getItemOccurrencesList(object.itemId, true))
            if (auto* zone = dynamic_cast<CZone*>(item))
                conditions.append({zone, object.partId});
    return conditions;
}

// Callers must have checked that a simulation exists, as the last line uses it without a test. A
// zone appears once per selected condition, so the list can hold duplicates.
void CBCDataDock::startConditionsAction() const
{
    // The conditions live in their zones.
    QVector<const CItem*> zones;
    for (const QPair<CZone*, qint64>& condition : selectedConditions())
        zones.append(condition.first);
    getSimulation()->startItemsAction(zones);
}

// Returns the zone of the first selected condition, which stands for the whole selection where one
// face or range is needed. The id is written only when there is a selection, and null can still
// follow it, so callers must test the zone.
CZone* CBCDataDock::firstZone(qint64* bcId) const
{
    CDravoSimulation* simulation = getSimulation();
    if (!simulation || getSelection().isEmpty())
        return nullptr;
    *bcId = getSelection().first().partId;
    return dynamic_cast<CZone*>(simulation->getItem(getSelection().first().itemId, -1));
}

// Shared end of the line edits, radio buttons and lists that store a real parameter; it takes text
// and parses it here.
void CBCDataDock::setBCParameter(const QString& name, const QString& text)
{
    if (getIsLoading())
        return;
    double value = 0.0;
    if (!readFiniteNumberOr(text, g_dNotSet, &value))
        return;
    // Leaving a field without changing it opens no action. When the conditions differ,
    // getBCParameter returns g_dMultiple, so an ordinary number passes this test and is written to
    // the whole selection.
    if (!getSimulation() || getBCParameter(name) == value)
        return;
    editConditions([&](CZone* zone, qint64 bcId) { zone->setBCParameter(bcId, name, value); });
}

// ---------------------------------------------------------------- sub-type and range

void CBCDataDock::refreshSubType(bool applyFirst)
{
    // Rebuilds the sub-type list for the current type. With applyFirst the first sub-type is also
    // written to the conditions, because the old number may have no meaning under the new type; if
    // no sub-type applies, the method leaves before that.
    Ui::CBCDataDock& ui = *m_pUi;
    {
        // The inner scope matters: the guard keeps clear and addItems from reaching the slot, but
        // must be gone before the direct slot call at the end, which would return at once while
        // loading.
        CLoadingGuard guard(this);
        const int type = getBCType();
        const int direction = getBCFaceDirection();
        // A type of 10 means no common type. DravoBCEmesh also needs a common direction: faces 2
        // and 3 share direction 1 and pass, faces 1 and 2 do not.
        const bool available = type != 10 && !(type == DravoBCEmesh && direction == -1);
        CDravoSimulation* simulation = getSimulation();
        const bool editing = simulation && simulation->getOpenSimulation() == OpenSimulationEdit;
        ui.m_pSubTypeT->setEnabled(available && editing);
        ui.m_pSubTypeCB->setEnabled(available && editing);
        ui.m_pSubTypeCB->clear();
        if (!available)
            return;
        // The names depend on the face as well as the type; the first condition's face is used for
        // the whole selection.
        qint64 bcId = -1;
        CZone* zone = firstZone(&bcId);
        const qint64 face = zone ? zone->getBCFace(bcId) : -1;
        const QStringList names =
            isFace(face) ? getBCSubTypeNameList(DravoBCType_e(type), Face_e(face)) : QStringList();
        // One blank entry keeps index 0 valid when a type has no sub-types; the label and the
        // combo are hidden in that case.
        if (names.isEmpty())
            ui.m_pSubTypeCB->addItem(QString());
        else
            ui.m_pSubTypeCB->addItems(names);
        ui.m_pSubTypeT->setVisible(!names.isEmpty());
        ui.m_pSubTypeCB->setVisible(!names.isEmpty());
        ui.m_pSubTypeCB->setCurrentIndex(0);
    }
    // The guard is left cleared, as callers expect.
    if (applyFirst)
        on_m_pSubTypeCB_currentIndexChanged(0);
}

// Brings the clipping box in line with the single selected condition. The box passed as keep is
// the one being edited and keeps its range and value, so typing is not disturbed; null refreshes
// all four.
void CBCDataDock::refreshClipping(const QSpinBox* keep)
{
    Ui::CBCDataDock& ui = *m_pUi;
    if (getSelection().size() != 1) {
        ui.m_pClippingBox->setEnabled(false);
        return;
    }
    qint64 bcId = -1;
    CZone* zone = firstZone(&bcId);
    if (!zone)
        return;
    const qint64 face = zone->getBCFace(bcId);
    if (!isFace(face)) {
        ui.m_pClippingBox->setEnabled(false);
        return;
    }
    // Changing ranges, values and slider handles emits signals that lead to setBCLimits, which
    // returns while this guard is held.
    CLoadingGuard guard(this);
    const IVector3D d = zone->getGridDimension();
    const IVector3D s = zone->getBCIJKMin(bcId);
    const IVector3D e = zone->getBCIJKMax(bcId);
    const int m = directionM(face);
    const int n = directionN(face);
    // Shows the axis letter and the grid size along it, for example "J [65]".
    ui.m_pMDirectionT->setText(QStringLiteral("%1 [%2]").arg(QLatin1String(g_DirectionLetters[m])).arg(d[m]));
    ui.m_pNDirectionT->setText(QStringLiteral("%1 [%2]").arg(QLatin1String(g_DirectionLetters[n])).arg(d[n]));
    // The range is set before the value, because a spin box clamps a value to its current range.
    // Start runs from 1 to the end and end from the start to the grid size: with size 65, start 5
    // and end 40, the boxes allow 1 to 40 and 5 to 65.
    const auto set = [keep](QSpinBox* box, qint64 low, qint64 high, qint64 value) {
        if (box == keep)
            return;
        box->setRange(int(low), int(high));
        box->setValue(int(value));
    };
    set(ui.m_pMDirectionStartE, 1, e[m], s[m]);
    set(ui.m_pNDirectionStartE, 1, e[n], s[n]);
    set(ui.m_pMDirectionEndE, s[m], d[m], e[m]);
    set(ui.m_pNDirectionEndE, s[n], d[n], e[n]);
    ui.m_pMDirectionSlider->setRange(QPointF(1, double(d[m])));
    ui.m_pNDirectionSlider->setRange(QPointF(1, double(d[n])));
    // The handles are read back from the spin boxes, so this must follow their update; it also
    // picks up the kept box's value.
    ui.m_pMDirectionSlider->setHandleValue(0, ui.m_pMDirectionStartE->value());
    ui.m_pMDirectionSlider->setHandleValue(1, ui.m_pMDirectionEndE->value());
    ui.m_pNDirectionSlider->setHandleValue(0, ui.m_pNDirectionStartE->value());
    ui.m_pNDirectionSlider->setHandleValue(1, ui.m_pNDirectionEndE->value());
}

// Moves one limit of the condition along M or N. The flags name the direction and the end; the
// other components keep their stored values.
void CBCDataDock::setBCLimits(bool isMDirection, bool isStart, qint64 value)
{
    if (getIsLoading() || getSelection().isEmpty())
        return;
    qint64 bcId = -1;
    CZone* zone = firstZone(&bcId);
    CDravoSimulation* simulation = getSimulation();
    if (!zone || !simulation)
        return;
    const qint64 face = zone->getBCFace(bcId);
    if (!isFace(face))
        return;
    IVector3D start = zone->getBCIJKMin(bcId);
    IVector3D end = zone->getBCIJKMax(bcId);
    const int direction = isMDirection ? directionM(face) : directionN(face);
    // A reference into start or end, so the assignment below changes just one component of one
    // corner while both corners are passed on.
    IVector3D& changed = isStart ? start : end;
    if (changed[direction] == value)
        return;
    changed[direction] = value;
    editConditions([&](CZone* target, qint64 id) { target->setBCLimits(id, start, end); });
    Ui::CBCDataDock& ui = *m_pUi;
    const QSpinBox* edited = isMDirection ? (isStart ? ui.m_pMDirectionStartE : ui.m_pMDirectionEndE)
                                          : (isStart ? ui.m_pNDirectionStartE : ui.m_pNDirectionEndE);
    // The opposite box needs a new range after the change: moving the start from 5 to 12 raises
    // the lowest allowed end to 12. The edited box itself is passed as the one to keep.
    refreshClipping(edited);
    simulation->refreshViews();
}

// Runs for typed values and for slider moves alike, since the slider slots only set this spin box.
void CBCDataDock::on_m_pMDirectionStartE_valueChanged(int value)
{
    setBCLimits(true, true, value);
}

void CBCDataDock::on_m_pMDirectionEndE_valueChanged(int value)
{
    setBCLimits(true, false, value);
}

// The first flag is false for the N direction; the second is true for the start and false for the
// end.
void CBCDataDock::on_m_pNDirectionStartE_valueChanged(int value)
{
    setBCLimits(false, true, value);
}

void CBCDataDock::on_m_pNDirectionEndE_valueChanged(int value)
{
    setBCLimits(false, false, value);
}

// ---------------------------------------------------------------- face, priority, type

void CBCDataDock::on_m_pFaceCB_currentIndexChanged(int face)
{
    // The combo index is the face number. A face is changed for one condition at a time; index -1,
    // used for several conditions, fails isFace.
    if (getIsLoading() || getSelection().size() != 1 || !isFace(face))
        return;
    qint64 bcId = -1;
    CZone* zone = firstZone(&bcId);
    CDravoSimulation* simulation = getSimulation();
    if (!zone || !simulation)
        return;
    const qint64 old = zone->getBCFace(bcId);
    if (face == old)
        return;
    const qint64 zoneId = zone->getId();
    // Opened before the loop and closed at the end, so the new face and the sub-type written by
    // refreshSubType lie inside the same outer action.
    startConditionsAction();
    for (CItem* item : simulation->getItemOccurrencesList(zoneId, true))
        if (auto* copy = dynamic_cast<CZone*>(item))
            copy->setBCFace(bcId, face);
    // Opposite faces share their in-face directions, so going from 2 to 3 needs no rebuild, while
    // 3 to 4 changes the axis from 1 to 2. A damaged old face forces one too.
    if (!isFace(old) || old / 2 != face / 2) {
        // The sub-type is reset only for DravoBCEmesh, the type whose availability in
        // refreshSubType depends on the direction.
        if (zone->getBCType(bcId) == DravoBCEmesh)
            refreshSubType(true);
        refreshClipping(nullptr);
    }
    simulation->refreshViews();
    simulation->endAction(false);
}

void CBCDataDock::on_m_pPriorityE_valueChanged(int priority)
{
    if (getIsLoading() || getSelection().size() != 1)
        return;
    qint64 bcId = -1;
    CZone* zone = firstZone(&bcId);
    CDravoSimulation* simulation = getSimulation();
    // An unchanged priority returns before startConditionsAction, so no empty action is opened.
    if (!zone || !simulation || zone->getBCPriority(bcId) == priority)
        return;
    startConditionsAction();
    for (CItem* item : simulation->getItemOccurrencesList(zone->getId(), true))
        if (auto* copy = dynamic_cast<CZone*>(item))
            copy->setBCPriority(bcId, priority);
    simulation->endAction(false);
}

void CBCDataDock::on_m_pTypeCB_currentIndexChanged(int type)
{
    CDravoSimulation* simulation = getSimulation();
    // Index -1 is the blank combo shown for mixed types and must not be stored. Choosing a type
    // for such a selection passes, as getBCType then returns 10.
    if (getIsLoading() || !simulation || type < 0 || getBCType() == type)
        return;
    // An outer action around the type change and the sub-type reset that follows; editConditions
    // opens and closes its own inside it.
    startConditionsAction();
    editConditions([type](CZone* zone, qint64 bcId) { zone->setBCType(bcId, type); });
    refreshSubType(true);
    simulation->refreshViews();
    applyVisibility(type, simulation->getAdvanceButton(4));
    // Symmetry takes no flow values here, so its page is disabled; updateData applies the same
    // rule when the dock is loaded.
    m_pUi->m_pFlowConditionPage->setEnabled(type != DravoBCSymmetry);
    simulation->endAction(false);
}

void CBCDataDock::on_m_pSubTypeCB_currentIndexChanged(int subType)
{
    // refreshSubType calls this slot directly with 0, so the tests also serve that path: a
    // sub-type that is already 0 is not written again.
    if (getIsLoading() || !getSimulation() || subType < 0 || getBCSubType() == subType)
        return;
    editConditions([subType](CZone* zone, qint64 bcId) { zone->setBCSubType(bcId, subType); });
}

// ---------------------------------------------------------------- flow values

void CBCDataDock::on_m_pUE_editingFinished()
{
    // The key must match the one paired with this field in updateData, or the field would show one
    // parameter and store another. The same holds for the slots below.
    setBCParameter(QStringLiteral("Vx"), m_pUi->m_pUE->text());
}

void CBCDataDock::on_m_pVE_editingFinished()
{
    setBCParameter(QStringLiteral("Vy"), m_pUi->m_pVE->text());
}

void CBCDataDock::on_m_pWE_editingFinished()
{
    setBCParameter(QStringLiteral("Vz"), m_pUi->m_pWE->text());
}

void CBCDataDock::on_m_pPE_editingFinished()
{
    setBCParameter(QStringLiteral("Pressure"), m_pUi->m_pPE->text());
}

void CBCDataDock::on_m_pTurbIntensityE_editingFinished()
{
    setBCParameter(QStringLiteral("TurbIntensity"), m_pUi->m_pTurbIntensityE->text());
}

void CBCDataDock::on_m_pRQE_editingFinished()
{
    setBCParameter(QStringLiteral("RhoQ"), m_pUi->m_pRQE->text());
}

void CBCDataDock::on_m_pMuTE_editingFinished()
{
    setBCParameter(QStringLiteral("MuT"), m_pUi->m_pMuTE->text());
}

void CBCDataDock::on_m_pTE_editingFinished()
{
    setBCParameter(QStringLiteral("Temperature"), m_pUi->m_pTE->text());
}

void CBCDataDock::on_m_pFE_editingFinished()
{
    setBCParameter(QStringLiteral("Flux"), m_pUi->m_pFE->text());
}

void CBCDataDock::on_m_pEE_editingFinished()
{
    setBCParameter(QStringLiteral("Emissivity"), m_pUi->m_pEE->text());
}

void CBCDataDock::on_m_pVTE_editingFinished()
{
    setBCParameter(QStringLiteral("VibTemperature"), m_pUi->m_pVTE->text());
}

void CBCDataDock::on_m_pVFE_editingFinished()
{
    setBCParameter(QStringLiteral("VibFlux"), m_pUi->m_pVFE->text());
}

// The row number is the UseFlux value: 0 for temperature, 1 for flux, 2 for emissivity. A marker
// for not set or mixed matches no row, so the three fields are all disabled.
void CBCDataDock::showFluxChoice(double useFlux)
{
    Ui::CBCDataDock& ui = *m_pUi;
    const QList<QPair<QRadioButton*, QList<QWidget*>>> rows = {{ui.m_pTRB, {ui.m_pTT, ui.m_pTE}},
                                                              {ui.m_pFRB, {ui.m_pFT, ui.m_pFE}},
                                                              {ui.m_pERB, {ui.m_pET, ui.m_pEE}}};
    for (int i = 0; i < rows.size(); ++i) {
        const bool on = useFlux == double(i);
        rows.at(i).first->setChecked(on);
        for (QWidget* w : rows.at(i).second)
            w->setEnabled(on);
    }
}

// Tests with "not equal", unlike showFluxChoice: a value that is neither 0 nor 1, such as a
// marker, leaves both fields enabled.
void CBCDataDock::showVibFluxChoice(double useVibFlux)
{
    Ui::CBCDataDock& ui = *m_pUi;
    ui.m_pVTRB->setChecked(useVibFlux == 0.0);
    ui.m_pVFRB->setChecked(useVibFlux == 1.0);
    ui.m_pVTT->setEnabled(useVibFlux != 1.0);
    ui.m_pVTE->setEnabled(useVibFlux != 1.0);
    ui.m_pVFT->setEnabled(useVibFlux != 0.0);
    ui.m_pVFE->setEnabled(useVibFlux != 0.0);
}

void CBCDataDock::on_m_pTRB_clicked()
{
    // The choice is passed as text because setBCParameter parses its input; the widgets are
    // updated afterwards even if the value was already stored.
    setBCParameter(QStringLiteral("UseFlux"), QStringLiteral("0"));
    showFluxChoice(0.0);
}

void CBCDataDock::on_m_pFRB_clicked()
{
    setBCParameter(QStringLiteral("UseFlux"), QStringLiteral("1"));
    showFluxChoice(1.0);
}

void CBCDataDock::on_m_pERB_clicked()
{
    setBCParameter(QStringLiteral("UseFlux"), QStringLiteral("2"));
    showFluxChoice(2.0);
}

// An unchecked button means the other choice: true stores 0, false stores 1.
void CBCDataDock::on_m_pVTRB_clicked(bool checked)
{
    setBCParameter(QStringLiteral("UseVibFlux"), checked ? QStringLiteral("0") : QStringLiteral("1"));
    showVibFluxChoice(checked ? 0.0 : 1.0);
}

void CBCDataDock::on_m_pVFRB_clicked(bool checked)
{
    setBCParameter(QStringLiteral("UseVibFlux"), checked ? QStringLiteral("1") : QStringLiteral("0"));
    showVibFluxChoice(checked ? 1.0 : 0.0);
}

// ---------------------------------------------------------------- components

void CBCDataDock::on_m_pUseComponentsCB_clicked(bool on)
{
    if (getIsLoading() || !getSimulation())
        return;
    editConditions([on](CZone* zone, qint64 bcId) { zone->setBCUseComponents(bcId, on); });
    CLoadingGuard guard(this);
    // After the write the conditions agree, so the box needs only two states.
    m_pUi->m_pUseComponentsCB->setTristate(false);
    m_pUi->m_pUseComponentsCB->setChecked(on);
    m_pUi->m_pComponentsTable->setEnabled(on);
    m_pUi->m_pResetComponentsB->setEnabled(on);
}

void CBCDataDock::on_m_pResetComponentsB_clicked()
{
    if (!getSimulation())
        return;
    // The reset overwrites the fractions of the whole selection, so it asks first, with No as the
    // default answer.
    const int answer = Prompt().message(nullptr, PromptWarning, tr("Reset Fractions"),
                                        tr("Would you like to reset the components' fraction to be as free-stream?"),
                                        PromptButton::Yes | PromptButton::No, PromptButton::No);
    if (answer != PromptButton::Yes)
        return;
    editConditions([](CZone* zone, qint64 bcId) { zone->loadBCFSComponent(bcId); });
    // The table still shows the old fractions; the rebuild reads the reset ones from the zones.
    updateComponentsTable();
}

void CBCDataDock::on_m_pComponentsTable_itemChanged(QTableWidgetItem* item)
{
    CDravoSimulation* simulation = getSimulation();
    // Filling the table emits itemChanged as well; without the loading test each cell would be
    // written back.
    if (getIsLoading() || !simulation || !item)
        return;
    const QVector<qint64> active = simulation->getSolver().getSubParameterIdList(QStringLiteral("Yuvo.Active"));
    // Rows follow the order of "Yuvo.Active", as updateComponentsTable fills them, so the row
    // indexes that list. Column 1 holds the fractions; column 0 has the names.
    const int row = item->tableWidget() ? item->row() : -1;
    if (row < 0 || row >= active.size() || item->column() != 1)
        return;
    const qint64 component = active.at(row);
    double value = 0.0;
    // Accepts numbers above 0 and up to 100: 100 passes, 0 and 100.5 do not. A rejected text is
    // replaced by the stored fraction, or by nothing when the conditions differ.
    if (readFiniteNumber(item->text(), &value) != FiniteTextNumber || value <= 0.0 || value > 100.0) {
        const double previous = getComponentFraction(component);
        // Stops the setText below from calling this slot again.
        CLoadingGuard guard(this);
        item->setText(previous == g_dMultiple ? QString() : QString::number(previous, 'g', 6));
        return;
    }
    setComponentFraction(component, value);
}

// Does no range check of its own; the table slot has checked the value by then.
void CBCDataDock::setComponentFraction(qint64 component, double value)
{
    editConditions([&](CZone* zone, qint64 bcId) { zone->setBCComponentData(bcId, component, value); });
}

void CBCDataDock::on_m_pGasFractionE_editingFinished()
{
    setBCParameter(QStringLiteral("GasFraction"), m_pUi->m_pGasFractionE->text());
}

void CBCDataDock::on_m_pVaporFractionE_editingFinished()
{
    setBCParameter(QStringLiteral("VaporFraction"), m_pUi->m_pVaporFractionE->text());
}

// ---------------------------------------------------------------- wall and chimera settings

void CBCDataDock::on_m_pIsForceCB_currentIndexChanged(int index)
{
    // Index -1 appears when the conditions differ and must not be written as false.
    if (getIsLoading() || index < 0)
        return;
    editConditions([index](CZone* zone, qint64 bcId) { zone->setBCIsForce(bcId, index == 1); });
}

void CBCDataDock::on_m_pIsEntityCB_currentIndexChanged(int index)
{
    if (getIsLoading() || index < 0)
        return;
    editConditions([index](CZone* zone, qint64 bcId) { zone->setBCIsEntity(bcId, index == 1); });
}

void CBCDataDock::on_m_pIsDistanceCB_currentIndexChanged(int index)
{
    if (getIsLoading() || index < 0)
        return;
    // The index is stored unchanged, matching getIsDistance, which returns the stored number as an
    // index.
    editConditions([index](CZone* zone, qint64 bcId) { zone->setBCIsDistance(bcId, index); });
}

void CBCDataDock::on_m_pWallFunctionCB_currentIndexChanged(int index)
{
    if (getIsLoading() || index < 0)
        return;
    const QVector<int> values = getWallFunctionValueList();
    // Turns the position back into the stored value, the reverse of getWallFunction. An index past
    // the list falls back to 2, the value also used there for an empty selection.
    const qint64 value = index < values.size() ? values.at(index) : 2;
    editConditions([value](CZone* zone, qint64 bcId) { zone->setBCWallFunc(bcId, value); });
}

void CBCDataDock::on_m_pLogiZoneB_clicked()
{
    CDravoSimulation* simulation = getSimulation();
    if (!simulation)
        return;
    QVector<qint64> ids = simulation->getItemIdList(ItemTypeZone);
    QStringList names;
    for (qint64 id : ids) {
        CItem* item = simulation->getItem(id, -1);
        names.append(item ? item->getFullName() : QString());
    }
    // Added after the names are collected, so that -1 is not looked up as an item. From here row 0
    // maps to no zone and row 1 to the first zone's id.
    ids.prepend(-1);
    CListDialog dialog;
    dialog.setItems(names, 0, true);
    dialog.setSelectionMode(QAbstractItemView::SingleSelection);
    dialog.setHeadline(tr("Zone Names"));
    dialog.setWindowTitle(tr("Choose preffered logi zone"));
    dialog.setWindowIcon(QIcon(QStringLiteral(":/Icons/zone.ico")));
    dialog.enableFilter(true, false);
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    const QVector<qint64> rows = dialog.getSelectedItems();
    if (rows.size() != 1)
        return;
    // A row outside the id list counts as no zone, and so does an id whose item cannot be found.
    qint64 id = rows.first() >= 0 && rows.first() < ids.size() ? ids.at(int(rows.first())) : -1;
    CItem* zone = id != -1 ? simulation->getItem(id, -1) : nullptr;
    if (!zone)
        id = -1;
    // Kept in step with the button text, so that deleting this zone later resets the button.
    m_nLogiZoneId = id;
    m_pUi->m_pLogiZoneB->setText(zone ? zone->getFullName() : tr("None"));
    // No zone is stored as -1, which getLogiZone reads back as "None".
    setBCParameter(QStringLiteral("LogiInterpZone"), QString::number(id));
}

void CBCDataDock::on_m_pSurfaceAngleTolE_editingFinished()
{
    setBCParameter(QStringLiteral("SurfaceAngleTolerance"), m_pUi->m_pSurfaceAngleTolE->text());
}

void CBCDataDock::on_m_pSurfaceDistanceTolE_editingFinished()
{
    setBCParameter(QStringLiteral("SurfaceDistanceTolerance"), m_pUi->m_pSurfaceDistanceTolE->text());
}

void CBCDataDock::on_m_pSurfacePriorityCB_currentIndexChanged(int index)
{
    // The blank entry of a mixed selection is ignored; the loading test is left to setBCParameter.
    if (index < 0)
        return;
    setBCParameter(QStringLiteral("SurfacePriority"), QString::number(index));
}
