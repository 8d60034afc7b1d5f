/*
 * Shows and edits the selected formations: name, position, reference area, length and point,
 * stages with their spans, and the items inside. updateData() copies the model into the widgets
 * under a loading guard, and the editing slots carry changes back, returning early while
 * getIsLoading() is true. Direct writes to the model stand between startItemsAction() and
 * endAction(), so one edit is one step. Reference values are merged over the selection and written
 * to all its formations, while stages and items inside are shown only for a single formation.
 * m_RowIds and m_RowItems link the table's cells to item ids and are rebuilt together with the
 * table.
 */
#include "modules/dravo/docks/CFormationDataDock.h"

#include "ui_CFormationDataDock.h"

#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CFormation.h"
#include "modules/dravo/module/DravoMasks.h"
#include "modules/dravo/solver/DravoTables.h"
#include "ui/panel/CCheckList.h"
#include "ui/panel/CDragData.h"
#include "ui/widgets/FiniteNumber.h"

#include <QCursor>
#include <QMenu>

#include <limits>

namespace
{
// Stands for a value that is not set: it is shown as an empty field, and an emptied field is
// stored as it.
constexpr double NotSet = 999999.0;
// Stands for differing values in a selection. It is handed to the simulation's merge calls and
// only ever shown, as "-Multiple-"; no slot stores it.
constexpr double Multiple = std::numeric_limits<double>::lowest();

// Whether an item of the mask may be put inside a formation.
bool isInsideMask(qint64 mask)
{
    // The mask is compared as a whole, so a combination of several kinds does not match.
    return mask == DravoMask::Zones || mask == DravoMask::Bodies || mask == DravoMask::Phantoms ||
           mask == DravoMask::Formations || mask == DravoMask::Vertexs;
}

// The exact comparisons work because both markers are handed to the merge calls and come back
// unchanged. A number equal to NotSet therefore also shows as an empty field.
QString realText(double value, int digits)
{
    if (value == NotSet)
        return QString();
    if (value == Multiple)
        return QStringLiteral("-Multiple-");
    return QString::number(value, 'g', digits);
}

// Testing x alone is enough, because updateData() builds both marker vectors with the same marker
// in all three components.
QString vectorText(const DVector3D& value)
{
    if (value.x == NotSet)
        return QString();
    if (value.x == Multiple)
        return QStringLiteral("-Multiple-");
    return QStringLiteral("%1, %2, %3")
        .arg(QString::number(value.x, 'g', 6), QString::number(value.y, 'g', 6), QString::number(value.z, 'g', 6));
}
} // namespace

CFormationDataDock::CFormationDataDock(QWidget* parent) : CDravoItemDock(parent), m_pUi(new Ui::CFormationDataDock)
{
    // setupUi() also connects the slots named on_<object>_<signal> by name, so renaming such a
    // slot or its widget or action in the form drops the connection without a compile error.
    m_pUi->setupUi(this);
    Preferences()->updateFont(this, false);
    initializeData();
}

CFormationDataDock::~CFormationDataDock()
{
    delete m_pUi;
}

// The connections are unique, so calling this again does not make one key press or click run a
// slot twice.
void CFormationDataDock::initializeData()
{
    m_pUi->m_pToolBox->setCurrentWidget(m_pUi->page);
    forgetAllSelections();
    m_bPickPending = false;
    CTableWidget* table = m_pUi->m_pItemsInsideTable;
    connect(table, &CTableWidget::SignalDeleteItem, this, &CFormationDataDock::SlotDeleteItem, Qt::UniqueConnection);
    connect(table, &CTableWidget::SignalMouseRelease, this, &CFormationDataDock::SlotMouseRelease,
            Qt::UniqueConnection);
    // Drops on the table arrive in handleMimeData(). The table id 0 set below is what that method,
    // SlotDeleteItem() and SlotMouseRelease() compare with before they act.
    table->setMimeDataHandler(this);
    table->setTableId(0);
    clearData();
}

// Gives null for an empty or multiple selection, for an item that no longer exists and for one
// that is not a formation, so callers need just the one null test.
CFormation* CFormationDataDock::getFormation() const
{
    CDravoSimulation* simulation = getSimulation();
    if (!simulation || getSelection().size() != 1)
        return nullptr;
    return dynamic_cast<CFormation*>(simulation->getItem(getSelection().first().itemId, -1));
}

// ---------------------------------------------------------------- loading

void CFormationDataDock::clearData()
{
    CLoadingGuard guard(this);
    Ui::CFormationDataDock& ui = *m_pUi;
    // A braced list in a range loop needs one element type, hence the casts of the derived line
    // edits to QLineEdit.
    for (QLineEdit* field : {ui.m_pNameE, ui.m_pPositionE, static_cast<QLineEdit*>(ui.m_pRefAreaE),
                             static_cast<QLineEdit*>(ui.m_pRefLengthE), static_cast<QLineEdit*>(ui.m_pRefPointE)})
        field->clear();
    ui.m_pItemsInsideTable->setRowCount(0);
    m_RowIds.clear();
    m_RowItems.clear();
    setEditTitle(tr("Formation: Not Selected"));
    repaint();
}

void CFormationDataDock::refreshTitle()
{
    const qint64 count = getSelection().size();
    if (count > 1) {
        setEditTitle(tr("Formation: Multiple Selection"));
        return;
    }
    // A single selected id whose item is gone or is no formation also ends up as "Not Selected".
    const CFormation* formation = getFormation();
    setEditTitle(formation ? tr("Formation: %1").arg(formation->getFullName()) : tr("Formation: Not Selected"));
}

// Leaves out the stage widgets: their state depends on the number of stages and is set by
// updateData() and showStageCount().
void CFormationDataDock::enablePanel(bool on)
{
    Ui::CFormationDataDock& ui = *m_pUi;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             ui.m_pNameT, ui.m_pNameE, ui.m_pPositionT, ui.m_pPositionE, ui.m_pRefAreaT, ui.m_pRefAreaE,
             ui.m_pRefLengthT, ui.m_pRefLengthE, ui.m_pRefLengthB, ui.m_pRefPointT, ui.m_pRefPointE, ui.m_pRefPointB,
             ui.m_pItemsInsideTable})
        widget->setEnabled(on);
}

void CFormationDataDock::updateData()
{
    Ui::CFormationDataDock& ui = *m_pUi;
    CDravoSimulation* simulation = getSimulation();
    CFormation* formation = getFormation();
    const QVector<qint64> ids = getSelectedItemIds();
    // Only an empty selection, or a single one that is not a formation, is cleared here. With two
    // or more ids formation is null, yet loading goes on to show the merged reference values.
    if (!simulation || (ids.size() <= 1 && !formation)) {
        clearData();
        enablePanel(false);
        // Nothing is shown, so no stage can be chosen either.
        for (QWidget* widget : std::initializer_list<QWidget*>{ui.m_pStagesT, ui.m_pStagesE, ui.m_pStageAddB,
                                                               ui.m_pStageRemoveB, ui.m_pStageData})
            widget->setEnabled(false);
        return;
    }
    {
        // The guard has its own block because on_m_pStagesE_valueChanged(), called after it, does
        // nothing while loading. Moving that call inside would leave the span fields unfilled.
        CLoadingGuard guard(this);
        enablePanel(true);
        const bool single = ids.size() == 1;
        ui.m_pNameE->setText(formation ? formation->getName(0) : QString());
        ui.m_pPositionE->setText(formation ? formation->getPositionName() : QString());
        // This must follow enablePanel(true), which has just enabled these widgets: name and
        // position can be edited only for one formation.
        for (QWidget* widget :
             std::initializer_list<QWidget*>{ui.m_pNameT, ui.m_pNameE, ui.m_pPositionT, ui.m_pPositionE})
            widget->setEnabled(single);
        refreshTitle();
        const DVector3D notSet(NotSet, NotSet, NotSet);
        const DVector3D multiple(Multiple, Multiple, Multiple);
        ui.m_pRefAreaE->setText(
            realText(simulation->getItemParameterDouble(ids, QStringLiteral("1D.RefArea"), NotSet, Multiple), 10));
        ui.m_pRefLengthE->setText(
            vectorText(simulation->getItemParameterDVector3D(ids, QStringLiteral("1D.RefLength"), notSet, multiple)));
        ui.m_pRefPointE->setText(
            vectorText(simulation->getItemParameterDVector3D(ids, QStringLiteral("1D.RefPoint"), notSet, multiple)));
        // Also sets the table's enabled state again, so with several formations it ends up empty
        // and disabled in spite of enablePanel(true).
        refreshItemsInside();
        ui.m_pStagesT->setEnabled(formation != nullptr);
        ui.m_pStageAddB->setEnabled(formation != nullptr);
        // Each load moves the box to the last stage; several selected formations count as 0
        // stages, which disables the box.
        showStageCount(formation ? formation->getStageCount() : 0, true);
    }
    on_m_pStagesE_valueChanged(ui.m_pStagesE->value());
    repaint();
}

// Fits the stage box to the count. The box counts from 1, with 0 meaning no stage: 3 stages give
// the range 1 to 3, none gives 0 to 0. The guard keeps the box's signal from loading the spans, so
// callers call on_m_pStagesE_valueChanged() themselves afterwards.
void CFormationDataDock::showStageCount(qint64 count, bool toLast)
{
    CLoadingGuard guard(this);
    Ui::CFormationDataDock& ui = *m_pUi;
    for (QWidget* widget : std::initializer_list<QWidget*>{ui.m_pStagesE, ui.m_pStageData, ui.m_pStageRemoveB})
        widget->setEnabled(count > 0);
    // The range keeps the value inside it.
    ui.m_pStagesE->setRange(count > 0 ? 1 : 0, int(count));
    if (toLast)
        ui.m_pStagesE->setValue(int(count));
}

// ---------------------------------------------------------------- description

void CFormationDataDock::on_m_pNameE_editingFinished()
{
    const QString text = m_pUi->m_pNameE->text();
    // An empty name is never stored; the formation keeps the one it has.
    if (getIsLoading() || text.isEmpty())
        return;
    CFormation* formation = getFormation();
    if (!renameItem(formation, text))
        return;
    WidgetManager()->refreshDockTitle();
    setEditTitle(tr("Formation: %1").arg(formation->getFullName()));
}

void CFormationDataDock::on_m_pPositionE_editingFinished()
{
    if (getIsLoading())
        return;
    CDravoSimulation* simulation = getSimulation();
    if (!simulation)
        return;
    const QString text = m_pUi->m_pPositionE->text();
    // The step is opened before the loop so that it covers the changes to all selected formations.
    // Unlike the name, an empty position is accepted.
    simulation->startItemsAction(getSelectedItemIds());
    for (qint64 id : getSelectedItemIds()) {
        auto* formation = dynamic_cast<CFormation*>(simulation->getItem(id, -1));
        if (!formation || formation->getPositionName() == text)
            continue;
        formation->setPositionName(text);
        formation->updateSelectableInItemPanel(-1);
    }
    simulation->endAction(false);
    WidgetManager()->refreshDockTitle();
    refreshTitle();
}

void CFormationDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

// ---------------------------------------------------------------- reference values

void CFormationDataDock::on_m_pRefAreaE_editingFinished()
{
    if (getIsLoading())
        return;
    double value = NotSet;
    const FiniteText_e read = readFiniteNumber(m_pUi->m_pRefAreaE->text(), &value);
    if (read == FiniteTextInvalid)
        return;
    // Emptying the field is a real edit: it stores the marker and so unsets the area, while
    // unreadable text such as "-Multiple-" has already returned and changes nothing.
    if (read == FiniteTextEmpty)
        value = NotSet;
    CDravoSimulation* simulation = getSimulation();
    if (!simulation)
        return;
    // Collected first, so that the step and the writes cover the same items: those that exist and
    // are formations.
    QVector<CFormation*> formations;
    for (qint64 id : getSelectedItemIds())
        if (auto* formation = dynamic_cast<CFormation*>(simulation->getItem(id, -1)))
            formations.append(formation);
    simulation->startItemsAction(formations);
    for (CFormation* formation : formations)
        formation->setParameter(QStringLiteral("1D.RefArea"), value, NotSet);
    simulation->endAction(false);
}

// Reads one to three numbers and fills missing ones with 0, so "2" gives (2, 0, 0) and "1 2" gives
// (1, 2, 0). Empty text succeeds with the not-set marker in all components. On failure the result
// is (0, 0, 0), which is also a valid point, so callers must test ok and not the value.
DVector3D CFormationDataDock::extractPoint(const QString& text, const QString& separator, bool& ok) const
{
    ok = false;
    if (text.isEmpty()) {
        ok = true;
        return DVector3D(NotSet, NotSet, NotSet);
    }
    // Empty parts are kept so that they fail below: "1,,3" is refused instead of being read as (1,
    // 3, 0).
    const QStringList parts = text.trimmed().split(separator, Qt::KeepEmptyParts);
    if (parts.isEmpty() || parts.size() > 3)
        return DVector3D(0, 0, 0);
    double values[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i)
        if (readFiniteNumber(parts.at(i), &values[i]) != FiniteTextNumber)
            return DVector3D(0, 0, 0);
    ok = true;
    return DVector3D(values[0], values[1], values[2]);
}

// Target 0 is the reference length, 1 the reference point. The loading state is left to the two
// editing slots to check, because handleMouseClick() calls this while its own guard is active and
// a check here would drop the picked point.
void CFormationDataDock::storeVector(qint64 target)
{
    const QString text = target == 0 ? m_pUi->m_pRefLengthE->text() : m_pUi->m_pRefPointE->text();
    bool ok = false;
    // Spaces are tried first, the form handleMouseClick() writes, then commas, the form
    // vectorText() shows. If neither can be read, the model stays as it is.
    DVector3D value = extractPoint(text, QStringLiteral(" "), ok);
    if (!ok)
        value = extractPoint(text, QStringLiteral(","), ok);
    CDravoSimulation* simulation = getSimulation();
    if (!ok || !simulation)
        return;
    simulation->startItemsAction(getSelectedItemIds());
    for (qint64 id : getSelectedItemIds()) {
        auto* formation = dynamic_cast<CFormation*>(simulation->getItem(id, -1));
        if (!formation)
            continue;
        if (target == 0)
            formation->setRefLength(value);
        else
            formation->setRefPoint(value);
    }
    simulation->endAction(false);
}

void CFormationDataDock::on_m_pRefLengthE_editingFinished()
{
    if (!getIsLoading())
        storeVector(0);
}

void CFormationDataDock::on_m_pRefPointE_editingFinished()
{
    if (!getIsLoading())
        storeVector(1);
}

void CFormationDataDock::on_m_pRefLengthB_clicked()
{
    // Uses the same numbering as storeVector(), to which handleMouseClick() later passes it. The
    // click arrives after this slot has returned, so the target has to be remembered in a member.
    m_nPickTarget = 0;
    m_bPickPending = true;
    emit SignalMouseClickReceiver(this);
}

void CFormationDataDock::on_m_pRefPointB_clicked()
{
    m_nPickTarget = 1;
    m_bPickPending = true;
    emit SignalMouseClickReceiver(this);
}

void CFormationDataDock::handleMouseClick(DVector3D point, IVector3D)
{
    CLoadingGuard guard(this);
    // The pick is ended and the receiver released before the checks, so one click finishes it even
    // when there is nothing to store into.
    m_bPickPending = false;
    emit SignalMouseClickReceiver(nullptr);
    if (getSimulationId() == -1 || !getSimulation() || getSelection().isEmpty())
        return;
    // storeVector() reads the field back, so what is stored is this text and not the exact point:
    // a coordinate of 1234.5678 becomes "1234.57" with its six digits.
    const QString text = QStringLiteral("%1 %2 %3")
                             .arg(QString::number(point.x, 'g', 6), QString::number(point.y, 'g', 6),
                                  QString::number(point.z, 'g', 6));
    (m_nPickTarget == 0 ? m_pUi->m_pRefLengthE : m_pUi->m_pRefPointE)->setText(text);
    storeVector(m_nPickTarget);
}

void CFormationDataDock::hideDock()
{
    // A waiting pick ends with the dock, so a later click in the view stores nothing.
    if (m_bPickPending) {
        // The receiver is released only for a pick this dock started; hiding it at other times
        // must not cancel one that belongs to something else.
        m_bPickPending = false;
        emit SignalMouseClickReceiver(nullptr);
    }
    CDravoItemDock::hideDock();
}

// ---------------------------------------------------------------- stages

void CFormationDataDock::on_m_pStagesE_valueChanged(int value)
{
    if (getIsLoading())
        return;
    CFormation* formation = getFormation();
    if (!formation)
        return;
    CLoadingGuard guard(this);
    // The box counts from 1 and the stage places from 0, so value 3 asks for place 2. The result
    // is the stage's id, which the span calls take instead of the place; -1 means no stage and
    // empties both fields.
    const qint64 stage = formation->getStageId(value - 1);
    m_pUi->m_pSpanStartE->setText(stage == -1 ? QString() : realText(formation->getStageSpanMin(stage), 6));
    m_pUi->m_pSpanEndE->setText(stage == -1 ? QString() : realText(formation->getStageSpanMax(stage), 6));
}

void CFormationDataDock::on_m_pStageAddB_clicked()
{
    CDravoSimulation* simulation = getSimulation();
    CFormation* formation = getFormation();
    if (!simulation || !formation)
        return;
    simulation->startItemsAction(QVector<const CItem*>{formation});
    formation->createStage();
    simulation->endAction(false);
    // Moves the box to the new count, and the next line loads the spans, since the box's own
    // signal is ignored during the guard.
    showStageCount(formation->getStageCount(), true);
    on_m_pStagesE_valueChanged(m_pUi->m_pStagesE->value());
}

void CFormationDataDock::on_m_pStageRemoveB_clicked()
{
    const int value = m_pUi->m_pStagesE->value();
    CDravoSimulation* simulation = getSimulation();
    CFormation* formation = getFormation();
    if (value == 0 || !simulation || !formation)
        return;
    // The id is looked up before the deletion, while the place in the box still refers to the list
    // the user sees.
    const qint64 stage = formation->getStageId(value - 1);
    if (stage == -1)
        return;
    simulation->startItemsAction(QVector<const CItem*>{formation});
    formation->deleteStage(stage);
    simulation->endAction(false);
    // The box keeps its place where it can. Removing stage 3 of 3 leaves the range 1 to 2 and
    // moves the value to 2; removing the only stage gives 0 and disables the box.
    showStageCount(formation->getStageCount(), false);
    on_m_pStagesE_valueChanged(m_pUi->m_pStagesE->value());
}

void CFormationDataDock::storeSpan(bool isStart)
{
    const CLineEdit* field = isStart ? m_pUi->m_pSpanStartE : m_pUi->m_pSpanEndE;
    if (getIsLoading() || !field->isValid())
        return;
    double value = NotSet;
    const FiniteText_e read = readFiniteNumber(field->text(), &value);
    if (read == FiniteTextInvalid)
        return;
    // An emptied field unsets this end of the span; the other end is not touched.
    if (read == FiniteTextEmpty)
        value = NotSet;
    CDravoSimulation* simulation = getSimulation();
    CFormation* formation = getFormation();
    if (!simulation || !formation)
        return;
    // No stage at place 0 (an empty list): nothing to store, and no "Stage.-1" entry.
    const qint64 stage = formation->getStageId(m_pUi->m_pStagesE->value() - 1);
    if (stage == -1)
        return;
    simulation->startItemsAction(QVector<const CItem*>{formation});
    if (isStart)
        formation->setStageSpanMin(stage, value);
    else
        formation->setStageSpanMax(stage, value);
    simulation->endAction(false);
}

void CFormationDataDock::on_m_pSpanStartE_editingFinished()
{
    storeSpan(true);
}

void CFormationDataDock::on_m_pSpanEndE_editingFinished()
{
    storeSpan(false);
}

// ---------------------------------------------------------------- items inside

void CFormationDataDock::refreshItemsInside()
{
    CLoadingGuard guard(this);
    CTableWidget* table = m_pUi->m_pItemsInsideTable;
    // The two lists run in parallel: the cell at an index of m_RowItems belongs to the id at the
    // same index of m_RowIds. Clear and fill them only together with the table, or lookups return
    // the wrong item.
    m_RowIds.clear();
    m_RowItems.clear();
    CDravoSimulation* simulation = getSimulation();
    CFormation* formation = getFormation();
    const QVector<qint64> children = formation ? formation->getChildIdList(-1, false) : QVector<qint64>();
    table->setEnabled(formation != nullptr);
    fillItemTable(table, simulation, children, &m_RowIds, &m_RowItems);
}

void CFormationDataDock::handleMimeData(qint64 id, const QMimeData* data)
{
    CDravoSimulation* simulation = getSimulation();
    CFormation* formation = getFormation();
    SSelectionDragData drag;
    if (!simulation || !formation || !CDragData::readSelection(data, &drag))
        return;
    // Only drags from the item panel of the same simulation count, because an item id has a
    // meaning only within its own simulation.
    if (drag.source != CDragData::SourceItemPanel || drag.simulationId != getSimulationId() || drag.itemIds.isEmpty())
        return;
    if (id != 0)
        return;
    QVector<qint64> inside;
    // ids and masks are read by the same index, so the drag must carry a mask for each id. Items
    // already in the table, or listed twice in the drag, are passed over.
    for (int i = 0; i < drag.itemIds.size(); ++i) {
        const qint64 itemId = drag.itemIds.at(i);
        const qint64 mask = drag.masks.at(i);
        const CItem* item = simulation->getItem(itemId, -1);
        // Only an item of this simulation of a kind that goes inside, as its own mask says.
        if (item && isInsideMask(mask) && item->getMask() == mask && !m_RowIds.contains(itemId) &&
            !inside.contains(itemId))
            inside.append(itemId);
    }
    // The step keeps the formation, the items coming in and the parents they leave.
    simulation->startItemsAction(simulation->getWithParentIdList(QVector<qint64>{formation->getId()} + inside));
    for (qint64 itemId : inside)
        formation->addChild(itemId, false);
    if (!inside.isEmpty())
        refreshItemsInside();
    simulation->endAction(false);
}

// A cell that is not in m_RowItems is skipped, and an id is returned once even if several of its
// cells are selected.
QVector<qint64> CFormationDataDock::selectedRowIds() const
{
    QVector<qint64> ids;
    for (QTableWidgetItem* cell : m_pUi->m_pItemsInsideTable->selectedItems()) {
        const int index = m_RowItems.indexOf(cell);
        if (index >= 0 && !ids.contains(m_RowIds.at(index)))
            ids.append(m_RowIds.at(index));
    }
    return ids;
}

void CFormationDataDock::SlotDeleteItem(QList<QTableWidgetItem*> items, qint64 id)
{
    CDravoSimulation* simulation = getSimulation();
    // Items can be removed only while the simulation is open for editing.
    if (!simulation || simulation->getOpenSimulation() != OpenSimulationEdit || getSelection().isEmpty())
        return;
    CItem* formation = simulation->getItem(getSelection().first().itemId, -1);
    if (!formation)
        return;
    // Cells are translated to ids before anything is removed, since updateData() below refills the
    // table and both row lists, after which the cell pointers can no longer be used.
    QVector<qint64> ids;
    if (id == 0) {
        for (QTableWidgetItem* cell : items) {
            const int index = m_RowItems.indexOf(cell);
            if (index >= 0)
                ids.append(m_RowIds.at(index));
        }
        m_pUi->m_pItemsInsideTable->clearSelection();
    }
    simulation->startItemsAction(QVector<qint64>{formation->getId()} + ids);
    for (qint64 child : ids)
        formation->removeChild(child);
    updateData();
    simulation->endAction(false);
}

void CFormationDataDock::SlotMouseRelease(Qt::MouseButton button, qint64 id)
{
    CDravoSimulation* simulation = getSimulation();
    if (button != Qt::RightButton || id != 0 || getSelection().size() != 1 || !simulation ||
        simulation->getOpenSimulation() != OpenSimulationEdit)
        return;
    // The menu only borrows the two actions, which belong to the form, so they outlive this local
    // object and can be added again next time.
    QMenu menu;
    m_pUi->actionSelect_Items->setEnabled(!m_pUi->m_pItemsInsideTable->selectedItems().isEmpty());
    menu.addAction(m_pUi->actionSelect_Items);
    menu.addAction(m_pUi->actionModify_Items_Inside);
    // The menu triggers the chosen action, which runs its slot.
    Prompt().menu(&menu, QCursor::pos());
}

void CFormationDataDock::on_actionSelect_Items_triggered()
{
    if (!getSimulation())
        return;
    SelectableManager()->selectOnly(WidgetManager()->getActiveViewId(), getSimulationId(), selectedRowIds());
}

void CFormationDataDock::on_actionModify_Items_Inside_triggered()
{
    CDravoSimulation* simulation = getSimulation();
    CFormation* formation = getFormation();
    if (!simulation || !formation)
        return;
    // Read once and used for both directions of the id conversion, so the ids from the dialog are
    // translated back for the view they were made for.
    const qint64 viewId = WidgetManager()->getActiveViewId();
    // These three kinds match the three masks given to the dialog; change both together.
    // Formations and vertexs inside are not offered, so they are missing from shown and are not
    // taken for unticked items.
    QVector<qint64> offered = formation->getChildIdList(ItemTypeZone, false);
    offered += formation->getChildIdList(ItemTypeBody, false);
    offered += formation->getChildIdList(ItemTypePhantom, false);
    const QVector<qint64> ticked = simulation->getSelectableIdFromItemIdList(offered, viewId);
    // Only the children the dialog shows ticked may come back unticked; the others stay inside.
    const QVector<qint64> shown = simulation->getItemIdFromSelectableIdList(ticked, viewId);
    CCheckList dialog;
    dialog.setWindowTitle(tr("Formation: %1").arg(formation->getFullName()));
    dialog.initializeList(true, getSimulationId(), viewId, tr("Check Formation Items Inside"),
                          QVector<long long>{DravoMask::Zones, DravoMask::Bodies, DravoMask::Phantoms}, ticked,
                          QVector<long long>());
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    const QVector<qint64> chosen = simulation->getItemIdFromSelectableIdList(dialog.getResultIds(), viewId);
    m_pUi->m_pItemsInsideTable->clearSelection();
    changeItemsInside(simulation, formation, m_RowIds, shown, chosen);
    refreshItemsInside();
}

// ---------------------------------------------------------------- frame

void CFormationDataDock::SlotSelectableDoubleClicked(ISelectable* selectable)
{
    // Items of other kinds are ignored here, before the list version is asked to open the dock.
    if (selectable && selectable->getMask() == DravoMask::Formations)
        SlotSelectableDoubleClicked(QVector<ISelectable*>{selectable});
}

void CFormationDataDock::SlotSelectableDoubleClicked(QVector<ISelectable*> selectables)
{
    if (!getIsAvailable() || selectables.isEmpty() || !selectables.first())
        return;
    // The first selectable decides which simulation the dock opens on.
    const qint64 simulationId = selectables.first()->getSimulationId();
    if (!findDravoSimulation(simulationId))
        return;
    QVector<SDockObject> objects;
    if (!dockObjectsOf(selectables, &objects))
        return;
    // The focus moves to the name only if the dock did open on the objects; a refusal leaves it
    // where it was.
    if (openOn(simulationId, objects) != OpenRefused)
        m_pUi->m_pNameE->setFocus();
}

bool CFormationDataDock::dockObjectOf(const ISelectable* selectable, SDockObject* object) const
{
    return itemObjectOf(selectable, DravoMask::Formations, object);
}

void CFormationDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    if (!selectable || !findDravoSimulation(selectable->getSimulationId()))
        return;
    // Copied into a local so that the lambda below compares plain ids and does not hold on to the
    // selectable being deleted.
    const qint64 itemId = selectable->getItemId();
    // The simulation is compared as well, because the same id in another simulation is a different
    // item. A deleted formation can pass both this test and the next, being a row in the table and
    // a selected object.
    if (selectable->getSimulationId() == getSimulationId() && m_RowIds.contains(itemId))
        refreshItemsInside();
    if (selectable->getMask() != DravoMask::Formations)
        return;
    // Uses the selectable's own simulation, which need not be the one shown now.
    forgetObjects(selectable->getSimulationId(),
                  [itemId](const SDockObject& object) { return object.itemId == itemId; });
}

void CFormationDataDock::SlotRefreshAll()
{
    // A hidden dock is not reloaded, so its widgets may lag behind the model until updateData()
    // next runs.
    if (isVisible())
        updateData();
}
