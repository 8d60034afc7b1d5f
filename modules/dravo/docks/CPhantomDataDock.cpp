/*
 * Binds the shared form widgets of a phantom dock to the one phantom shown, which getPhantom looks
 * up by id on each use. updateData copies the phantom into the widgets under a loading guard, and
 * the slots of the edits store nothing while it is set, so filling the form is not taken for
 * editing. An edit goes the other way, changing the phantom between startItemsAction and
 * endAction. The subject tables rely on cell and id lists built in parallel to turn a cell back
 * into an item id. Typed and picked points meet in changePoint, which stores them through the
 * derived kind's hooks.
 */
#include "modules/dravo/docks/CPhantomDataDock.h"

#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CPhantom.h"
#include "modules/dravo/module/DravoMasks.h"
#include "ui/panel/CCheckList.h"
#include "ui/panel/CDragData.h"
#include "ui/widgets/CTableWidget.h"
#include "ui/widgets/FiniteNumber.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QToolBox>

namespace
{
// Marks an initial value as unset: updateData shows it as an empty edit and changeParameter stores
// it for an empty text.
const double g_dNotSet = 999999;
// The initial values in the order of the form's edits.
const char* const g_ValueNames[7] = {"Vx", "Vy", "Vz", "Pressure", "Temperature", "GasFraction", "VaporFraction"};

// Whether a mask is one a subject list may hold: zones, bodies, formations.
bool isSubjectMask(qint64 mask)
{
    return mask == DravoMask::Zones || mask == DravoMask::Bodies || mask == DravoMask::Formations;
}
} // namespace

// The widget pointers are still null here, and clearData calls hooks that are pure virtual in this
// class, so the derived dock has to run setFrameWidgets and then initializeData once its form
// exists.
CPhantomDataDock::CPhantomDataDock(QWidget* parent) : CDravoItemDock(parent) {}

CPhantomDataDock::~CPhantomDataDock() = default;

void CPhantomDataDock::setFrameWidgets(const SPhantomFrameWidgets& widgets)
{
    m_W = widgets;
    if (QLayout* layout = m_W.toolBox->layout())
        layout->setSpacing(2);
}

CPhantom* CPhantomDataDock::getPhantom() const
{
    CDravoSimulation* simulation = getSimulation();
    if (!simulation || getSelection().isEmpty())
        return nullptr;
    return dynamic_cast<CPhantom*>(simulation->getItem(getSelection().first().itemId, -1));
}

const QVector<qint64>& CPhantomDataDock::getTableItemIds(qint64 table) const
{
    return table == ReviveTable ? m_ReviveIds : m_KillIds;
}

CTableWidget* CPhantomDataDock::table(qint64 table) const
{
    return table == ReviveTable ? m_W.reviveTable : m_W.killTable;
}

QString CPhantomDataDock::pointText(const DVector3D& point)
{
    // The blank between the numbers lets changePoint read the text back. The point (0.5, 2,
    // 1234567) shows as "0.5 2 1.23457e+06".
    return QStringLiteral("%1 %2 %3")
        .arg(QString::number(point.x, 'g', 6), QString::number(point.y, 'g', 6), QString::number(point.z, 'g', 6));
}

// ---------------------------------------------------------------- state

void CPhantomDataDock::initializeData()
{
    forgetAllSelections();
    m_W.toolBox->setCurrentIndex(0);
    m_W.killTable->setTableId(KillTable);
    m_W.reviveTable->setTableId(ReviveTable);
    // Meant to run once per dock: connect adds a connection at each call, so a second run would
    // make the slots run twice per signal.
    for (CTableWidget* list : {m_W.killTable, m_W.reviveTable}) {
        connect(list, &CTableWidget::SignalDeleteItem, this, &CPhantomDataDock::SlotDeleteItem);
        connect(list, &CTableWidget::SignalMouseRelease, this, &CPhantomDataDock::SlotMouseRelease);
        list->setMimeDataHandler(this);
        list->setMimeDataSupplier(this);
    }
    clearData();
}

void CPhantomDataDock::clearData()
{
    {
        CLoadingGuard guard(this);
        m_W.nameE->clear();
        m_W.posNameE->clear();
        for (QLineEdit* edit : m_W.valueEdits)
            edit->clear();
        clearGeometry();
        // The cell lists are emptied before setRowCount deletes the cells they point to.
        m_KillItems.clear();
        m_ReviveItems.clear();
        m_KillIds.clear();
        m_ReviveIds.clear();
        m_W.killTable->setRowCount(0);
        m_W.reviveTable->setRowCount(0);
    }
    repaint();
}

void CPhantomDataDock::updateData()
{
    CPhantom* phantom = getPhantom();
    if (!phantom) {
        clearData();
        enablePanel(false);
        // A title naming a phantom that is gone would be stale.
        refreshTitle();
        return;
    }
    enablePanel(true);
    {
        CLoadingGuard guard(this);
        m_W.nameE->setText(phantom->getName(0));
        m_W.posNameE->setText(phantom->getPositionName());
        m_W.externalCB->setCurrentIndex(phantom->getParameterBool("External", false) ? 1 : 0);
        updateGeometry(phantom);
        refreshKillItems();
        refreshReviveItems();
        const bool initialise = phantom->getParameterBool("IsShape", false);
        m_W.initialParameterCB->setChecked(initialise);
        // Has to come after enablePanel(true), which enables the initial value edits whatever the
        // check box says; this call turns them off again when the box is unticked.
        showParameters(initialise);
        for (int i = 0; i < m_W.valueEdits.size(); ++i) {
            // Edit i belongs to name i, so valueEdits must keep the order of g_ValueNames and hold
            // no more than its seven entries. A stored 300 shows as "300", the unset mark as an
            // empty edit.
            const double value = phantom->getParameter(g_ValueNames[i]);
            m_W.valueEdits.at(i)->setText(value == g_dNotSet ? QString() : QString::number(value, 'g', 8));
        }
    }
    refreshTitle();
    repaint();
}

void CPhantomDataDock::refreshTitle()
{
    const CPhantom* phantom = getPhantom();
    setEditTitle(phantom ? tr("Phantom: %1").arg(phantom->getFullName()) : tr("Phantom: Not Selected"));
}

void CPhantomDataDock::enablePanel(bool enable)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{m_W.nameT, m_W.nameE, m_W.posNameT, m_W.posNameE,
                                                           m_W.externalT, m_W.externalCB, m_W.killTable,
                                                           m_W.reviveTable, m_W.initialParameterCB})
        widget->setEnabled(enable);
    enableGeometry(enable);
    showParameters(enable);
}

void CPhantomDataDock::showParameters(bool enable)
{
    for (QLabel* label : m_W.valueLabels)
        label->setEnabled(enable);
    for (QLineEdit* edit : m_W.valueEdits)
        edit->setEnabled(enable);
}

void CPhantomDataDock::hideDock()
{
    endPicking();
    CDravoItemDock::hideDock();
}

void CPhantomDataDock::endPicking()
{
    // With no pick in progress nothing is emitted, so closing an idle dock leaves the click
    // receiver alone.
    if (m_nPickTarget == -1)
        return;
    m_nPickTarget = -1;
    emit SignalMouseClickReceiver(nullptr);
}

// ---------------------------------------------------------------- opening and forgetting

void CPhantomDataDock::SlotSelectableDoubleClicked(ISelectable* selectable)
{
    SDockObject object;
    if (!getIsAvailable() || !selectable || !dockObjectOf(selectable, &object))
        return;
    if (openOn(selectable->getSimulationId(), {object}) != OpenRefused)
        m_W.nameE->setFocus(Qt::OtherFocusReason);
}

bool CPhantomDataDock::dockObjectOf(const ISelectable* selectable, SDockObject* object) const
{
    if (selectable->getMask() != DravoMask::Phantoms)
        return false;
    const CDravoSimulation* simulation = findDravoSimulation(selectable->getSimulationId());
    const CItem* item = simulation ? simulation->getItem(selectable->getItemId(), -1) : nullptr;
    // The mask only says that the item is a phantom; the kind of the item itself decides whether
    // this dock may open it.
    if (!item || item->getItemKind() != getPhantomKind())
        return false;
    *object = {selectable->getItemId(), -1};
    return true;
}

void CPhantomDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    if (!selectable || !findDravoSimulation(selectable->getSimulationId()))
        return;
    const qint64 itemId = selectable->getItemId();
    // A deleted zone, body or formation may be a subject of the shown phantom, so its table is
    // rebuilt before the mask test below, which lets only deleted phantoms through to the dock's
    // own selection.
    if (selectable->getSimulationId() == getSimulationId()) {
        if (m_KillIds.contains(itemId))
            refreshKillItems();
        else if (m_ReviveIds.contains(itemId))
            refreshReviveItems();
    }
    if (selectable->getMask() != DravoMask::Phantoms)
        return;
    forgetObjects(selectable->getSimulationId(),
                  [itemId](const SDockObject& object) { return object.itemId == itemId; });
}

void CPhantomDataDock::SlotRefreshAll()
{
    if (isVisible())
        updateData();
}

void CPhantomDataDock::SlotRefreshRelativeLists()
{
    refreshKillItems();
    refreshReviveItems();
}

void CPhantomDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

// ---------------------------------------------------------------- shared pages

void CPhantomDataDock::on_m_pNameE_editingFinished()
{
    CPhantom* phantom = getPhantom();
    if (getIsLoading() || !renameItem(phantom, m_W.nameE->text()))
        return;
    setEditTitle(tr("Phantom: %1").arg(phantom->getFullName()));
}

void CPhantomDataDock::on_m_pPosNameE_editingFinished()
{
    CDravoSimulation* simulation = getSimulation();
    CPhantom* phantom = getPhantom();
    const QString text = m_W.posNameE->text();
    // editingFinished comes on Return and also on loss of focus, so the comparison keeps an
    // unchanged text from making an undo step. The simulation needs no test of its own, since
    // getPhantom returns null without one.
    if (getIsLoading() || !phantom || text == phantom->getPositionName())
        return;
    simulation->startItemsAction(QVector<const CItem*>{phantom});
    phantom->setPositionName(text);
    phantom->updateSelectableInItemPanel(-1);
    simulation->endAction(false);
    // The phantom may have stored something other than what was typed; the whole form is then
    // filled again from the stored state.
    if (phantom->getPositionName() != text) {
        updateData();
        return;
    }
    setEditTitle(tr("Phantom: %1").arg(phantom->getFullName()));
}

void CPhantomDataDock::on_m_pExternalCB_currentIndexChanged(int index)
{
    // Showing a phantom sets the index; that is no edit.
    CDravoSimulation* simulation = getSimulation();
    CPhantom* phantom = getPhantom();
    if (getIsLoading() || !phantom || index < 0)
        return;
    simulation->startItemsAction(QVector<const CItem*>{phantom});
    phantom->setParameter(QStringLiteral("External"), index == 1, false);
    simulation->endAction(false);
}

void CPhantomDataDock::on_m_pInitialParameterCB_clicked(bool checked)
{
    // clicked comes from the user, not from the setChecked in updateData. The edits follow the box
    // at once, before the tests that can end the slot early.
    showParameters(checked);
    CDravoSimulation* simulation = getSimulation();
    CPhantom* phantom = getPhantom();
    if (getIsLoading() || !phantom)
        return;
    simulation->startItemsAction(QVector<const CItem*>{phantom});
    phantom->setParameter(QStringLiteral("IsShape"), checked, false);
    simulation->endAction(false);
}

void CPhantomDataDock::changeParameter(const QString& name, const QString& text)
{
    CDravoSimulation* simulation = getSimulation();
    CPhantom* phantom = getPhantom();
    if (getIsLoading() || !phantom)
        return;
    double value = g_dNotSet;
    // "2.5" stores 2.5 and an empty text stores the unset mark, while a text that is no finite
    // number returns before an undo step is opened.
    const FiniteText_e read = readFiniteNumber(text, &value);
    if (read == FiniteTextInvalid)
        return;
    if (read == FiniteTextEmpty)
        value = g_dNotSet;
    simulation->startItemsAction(QVector<const CItem*>{phantom});
    phantom->setParameter(name, value);
    simulation->endAction(false);
}

void CPhantomDataDock::on_m_pUE_editingFinished()
{
    // The index picks both the parameter name and the edit, here "Vx" and the U edit. The slots
    // below follow the same pairing, so reordering either list means changing these numbers too.
    changeParameter(g_ValueNames[0], m_W.valueEdits.at(0)->text());
}

void CPhantomDataDock::on_m_pVE_editingFinished()
{
    changeParameter(g_ValueNames[1], m_W.valueEdits.at(1)->text());
}

void CPhantomDataDock::on_m_pWE_editingFinished()
{
    changeParameter(g_ValueNames[2], m_W.valueEdits.at(2)->text());
}

void CPhantomDataDock::on_m_pPE_editingFinished()
{
    changeParameter(g_ValueNames[3], m_W.valueEdits.at(3)->text());
}

void CPhantomDataDock::on_m_pTE_editingFinished()
{
    changeParameter(g_ValueNames[4], m_W.valueEdits.at(4)->text());
}

void CPhantomDataDock::on_m_pGasFractionE_editingFinished()
{
    changeParameter(g_ValueNames[5], m_W.valueEdits.at(5)->text());
}

void CPhantomDataDock::on_m_pVaporFractionE_editingFinished()
{
    changeParameter(g_ValueNames[6], m_W.valueEdits.at(6)->text());
}

// ---------------------------------------------------------------- points

DVector3D CPhantomDataDock::extractPoint(const QString& text, const QString& separator, bool& ok) const
{
    DVector3D point(0, 0, 0);
    // Empty parts are kept so that a misplaced separator is an error. Split at blanks, "1 2" gives
    // (1, 2, 0), but two blanks between the numbers leave an empty middle part and the text fails.
    // An empty text is one empty part and fails too, so clearing an edit does not move the point
    // to the origin.
    const QStringList parts = text.trimmed().split(separator, Qt::KeepEmptyParts);
    ok = false;
    if (parts.isEmpty() || parts.size() > 3)
        return point;
    double values[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        if (readFiniteNumber(parts.at(i), &values[i]) != FiniteTextNumber)
            return DVector3D(0, 0, 0);
    }
    ok = true;
    return DVector3D(values[0], values[1], values[2]);
}

void CPhantomDataDock::startPicking(qint64 target)
{
    m_nPickTarget = target;
    emit SignalMouseClickReceiver(this);
}

void CPhantomDataDock::handleMouseClick(DVector3D point, IVector3D)
{
    const qint64 target = m_nPickTarget;
    QLineEdit* edit = target == -1 ? nullptr : pointEdit(target);
    if (!edit) {
        endPicking();
        return;
    }
    {
        // Showing the point must not count as an edit, and the guard has to end with this block
        // because changePoint returns while loading is on.
        CLoadingGuard guard(this);
        edit->setText(pointText(point));
    }
    changePoint(target, point);
}

void CPhantomDataDock::changePoint(qint64 target, const DVector3D& point)
{
    if (getIsLoading())
        return;
    // Comes before the comparison with the stored point, so giving the same point again also ends
    // the pick. Points may share a pick: if a kind maps targets 1 and 2 to pick 1, a change of
    // point 2 ends pick 1.
    if (m_nPickTarget != -1 && m_nPickTarget == pickTargetOf(target))
        endPicking();
    CDravoSimulation* simulation = getSimulation();
    CPhantom* phantom = getPhantom();
    if (!phantom)
        return;
    const DVector3D current = getPoint(phantom, target);
    if (current.x == point.x && current.y == point.y && current.z == point.z)
        return;
    simulation->startItemsAction(QVector<const CItem*>{phantom});
    setPoint(phantom, target, point);
    simulation->endAction(false);
    {
        CLoadingGuard guard(this);
        showStoredPoint(phantom, target);
    }
    simulation->refreshViews();
}

void CPhantomDataDock::changePoint(qint64 target, const QString& text)
{
    if (getIsLoading())
        return;
    bool ok = false;
    DVector3D point = extractPoint(text, QStringLiteral(" "), ok);
    // "4,5,6" has no blank, so the first try hands the whole text to the number reader as one
    // part; once that is refused, the split at commas gives (4, 5, 6).
    if (!ok)
        point = extractPoint(text, QStringLiteral(","), ok);
    if (ok)
        changePoint(target, point);
}

// ---------------------------------------------------------------- subject tables

void CPhantomDataDock::refreshKillItems()
{
    refreshTable(KillTable);
}

void CPhantomDataDock::refreshReviveItems()
{
    refreshTable(ReviveTable);
}

void CPhantomDataDock::refreshTable(qint64 list)
{
    CTableWidget* widget = table(list);
    QList<QTableWidgetItem*>& cells = list == ReviveTable ? m_ReviveItems : m_KillItems;
    QVector<qint64>& ids = list == ReviveTable ? m_ReviveIds : m_KillIds;
    // Refilling or emptying the table deletes the old cells, so the pointers to them are dropped
    // first. fillItemTable then receives both lists, and entry r of one must describe the same row
    // as entry r of the other.
    cells.clear();
    ids.clear();
    CDravoSimulation* simulation = getSimulation();
    CPhantom* phantom = getPhantom();
    if (!phantom) {
        widget->setRowCount(0);
        return;
    }
    fillItemTable(widget, simulation, phantom->getSubjectItemIdList(list), &ids, &cells,
                  Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
}

void CPhantomDataDock::handleMimeData(qint64 list, const QMimeData* data)
{
    CDravoSimulation* simulation = getSimulation();
    CPhantom* phantom = getPhantom();
    SSelectionDragData drag;
    if (!phantom || (list != KillTable && list != ReviveTable) || !CDragData::readSelection(data, &drag))
        return;
    // Item ids have a meaning only within their simulation, so a drag from another one is refused,
    // as is a source outside the range from SourceItemPanel to ReviveTable.
    if (drag.source < CDragData::SourceItemPanel || drag.source > ReviveTable ||
        drag.simulationId != getSimulationId() || drag.itemIds.isEmpty())
        return;
    simulation->startItemsAction(QVector<const CItem*>{phantom});
    for (int i = 0; i < drag.itemIds.size(); ++i) {
        // The item itself must be of the kind the record claims.
        const CItem* item = simulation->getItem(drag.itemIds.at(i), -1);
        // masks.at(i) speaks for itemIds.at(i). An id without an item, a mask that does not match
        // the item and the phantom itself are passed over, while the rest of the drop goes on.
        if (item && isSubjectMask(drag.masks.at(i)) && item->getMask() == drag.masks.at(i) && item != phantom)
            phantom->addSubjectData(drag.itemIds.at(i), list);
    }
    simulation->endAction(false);
    refreshKillItems();
    refreshReviveItems();
}

QMimeData* CPhantomDataDock::supplyTableMimeData(qint64 list, QList<QTableWidgetItem*> items) const
{
    CDravoSimulation* simulation = getSimulation();
    if (!simulation)
        return new QMimeData;
    SSelectionDragData drag;
    drag.source = list;
    drag.viewId = WidgetManager()->getActiveViewId();
    drag.simulationId = getSimulationId();
    drag.hasSelectableIds = false;
    const QList<QTableWidgetItem*>& cells = list == ReviveTable ? m_ReviveItems : m_KillItems;
    const QVector<qint64>& ids = getTableItemIds(list);
    for (QTableWidgetItem* cell : items) {
        // The row comes from the cell's position in the list, not from its place in the table,
        // since the ids run in the order in which the rows were built. A cell that is not in the
        // list gives -1 and is left out.
        const int row = cells.indexOf(cell);
        const CItem* item = row >= 0 ? simulation->getItem(ids.at(row), -1) : nullptr;
        if (!item)
            continue;
        // Id and mask are appended together, because handleMimeData reads the two lists by the
        // same index.
        drag.itemIds.append(ids.at(row));
        drag.masks.append(item->getMask());
    }
    return CDragData::createSelectionMimeData(drag);
}

void CPhantomDataDock::SlotDeleteItem(QList<QTableWidgetItem*> items, qint64 list)
{
    CDravoSimulation* simulation = getSimulation();
    CPhantom* phantom = getPhantom();
    if (!phantom)
        return;
    const QList<QTableWidgetItem*>& cells = list == ReviveTable ? m_ReviveItems : m_KillItems;
    QVector<qint64> gone;
    for (QTableWidgetItem* cell : items) {
        const int row = cells.indexOf(cell);
        if (row >= 0)
            gone.append(getTableItemIds(list).at(row));
    }
    table(list)->clearSelection();
    simulation->startItemsAction(QVector<const CItem*>{phantom});
    // The id is taken out of both lists whichever table asked, so an item deleted from Kill does
    // not stay behind as a Revive subject.
    for (qint64 id : gone) {
        phantom->clearSubjectData(id, ReviveTable);
        phantom->clearSubjectData(id, KillTable);
    }
    simulation->endAction(false);
    refreshTable(list == ReviveTable ? ReviveTable : KillTable);
}

void CPhantomDataDock::SlotMouseRelease(Qt::MouseButton button, qint64 list)
{
    if (button != Qt::RightButton || (list != KillTable && list != ReviveTable))
        return;
    QAction* select = list == ReviveTable ? m_W.selectRevive : m_W.selectKill;
    select->setEnabled(!table(list)->selectedItems().isEmpty());
    // QMenu does not own actions added from outside, so the form's actions outlive this local
    // menu.
    QMenu menu;
    menu.addAction(select);
    menu.addAction(list == ReviveTable ? m_W.modifyRevive : m_W.modifyKilled);
    // The menu triggers the chosen action, which runs its slot.
    Prompt().menu(&menu, QCursor::pos());
}

void CPhantomDataDock::selectTableItems(qint64 list)
{
    if (!getSimulation())
        return;
    const QList<QTableWidgetItem*>& cells = list == ReviveTable ? m_ReviveItems : m_KillItems;
    QVector<qint64> ids;
    for (QTableWidgetItem* cell : table(list)->selectedItems()) {
        const int row = cells.indexOf(cell);
        if (row >= 0)
            ids.append(getTableItemIds(list).at(row));
    }
    SelectableManager()->selectOnly(WidgetManager()->getActiveViewId(), getSimulationId(), ids);
}

void CPhantomDataDock::modifyTableItems(qint64 list)
{
    CDravoSimulation* simulation = getSimulation();
    CPhantom* phantom = getPhantom();
    if (!phantom)
        return;
    const qint64 viewId = WidgetManager()->getActiveViewId();
    const QVector<qint64> ticked = simulation->getSelectableIdFromItemIdList(phantom->getSubjectItemIdList(list), viewId);
    // Members without a selectable in the view are not offered, so they are not taken away.
    const QVector<qint64> offered = simulation->getItemIdFromSelectableIdList(ticked, viewId);
    const QString name = phantom->getFullName();
    CCheckList dialog;
    dialog.setWindowTitle(tr("Phantom: %1").arg(name));
    // These are the three kinds isSubjectMask lets a drop add; change them together.
    dialog.initializeList(true, getSimulationId(), viewId, tr("Check Phantom %1 Items").arg(name),
                          QVector<qint64>{DravoMask::Formations, DravoMask::Bodies, DravoMask::Zones}, ticked,
                          QVector<qint64>());
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    const QVector<qint64> chosen = simulation->getItemIdFromSelectableIdList(dialog.getResultIds(), viewId);
    table(list)->clearSelection();
    // Inside the action the phantom is fetched again by this id instead of through the pointer
    // held since before the dialog; if it is not found, the action ends without a change.
    const qint64 phantomId = phantom->getId();
    const QVector<qint64> listed = getTableItemIds(list);
    simulation->startItemsAction(QVector<qint64>{phantomId});
    if (auto* target = dynamic_cast<CPhantom*>(simulation->getItem(phantomId, -1))) {
        // Say 4, 7 and 9 are listed, 9 has no selectable in the view, and the user accepts with 4
        // and 12 ticked. Then 4 is kept, 7 is cleared from both lists, 12 is added, and 9 stays
        // because it was not offered. Skipping listed ids in the second loop keeps 4 from being
        // added twice.
        for (qint64 id : listed) {
            if (offered.contains(id) && !chosen.contains(id)) {
                target->clearSubjectData(id, ReviveTable);
                target->clearSubjectData(id, KillTable);
            }
        }
        for (qint64 id : chosen)
            if (!listed.contains(id))
                target->addSubjectData(id, list);
    }
    simulation->endAction(false);
    refreshKillItems();
    refreshReviveItems();
}

// Runs when the action that SlotMouseRelease puts in its menu is triggered. The slot name contains
// the action's object name, by which a generated setupUi links the two, so neither can be renamed
// alone; the three slots below work the same way.
void CPhantomDataDock::on_actionSelect_Kill_Items_triggered()
{
    selectTableItems(KillTable);
}

void CPhantomDataDock::on_actionSelect_Revive_Items_triggered()
{
    selectTableItems(ReviveTable);
}

void CPhantomDataDock::on_actionModify_Killed_Items_triggered()
{
    modifyTableItems(KillTable);
}

void CPhantomDataDock::on_actionModify_Revive_Items_triggered()
{
    modifyTableItems(ReviveTable);
}
