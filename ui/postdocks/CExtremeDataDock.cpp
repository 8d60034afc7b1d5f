/*
 * Shows and edits one extreme point: the variable and operator it searches with, the items it
 * examines, and the place and value it found. Opening a point, a view switch, a refresh or a
 * change announced by the selectable manager leads to updateData, which reads from the point that
 * m_Memory names. An edit writes to the point first, then calls updateExtremeSubject to read the
 * result back, and ends with a redraw. Filling the widgets is covered by m_bIsUpdating, because a
 * change of the operator box would otherwise be taken for an edit.
 */
#include "ui/postdocks/CExtremeDataDock.h"

#include "ui_CExtremeDataDock.h"

#include "framework/CModuleInterface.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"
#include "selection/CExtremePointSelectable.h"
#include "ui/dialogs/CVariableDialog.h"
#include "ui/panel/CDragData.h"
#include "ui/postdocks/CUpdateGuard.h"
#include "ui/postdocks/PostDockSupport.h"

namespace
{
// The mask of the docks that edit extreme points.
constexpr qint64 ExtremePointDock = 4;
} // namespace

CExtremeDataDock::CExtremeDataDock(QWidget* parent) : CDockWidget(parent), m_pUi(new Ui::CExtremeDataDock)
{
    m_pUi->setupUi(this);
    setDockArea(Qt::RightDockWidgetArea);
    setIsBatchMode(false);
    setIsAvailable(true);
    Preferences()->updateFont(static_cast<QWidget*>(this), false);
    initializeData();
}

CExtremeDataDock::~CExtremeDataDock()
{
    delete m_pUi;
}

void CExtremeDataDock::initializeData()
{
    m_Memory.clear();
    // Unique connections let this method run more than once without a slot being called twice for
    // one signal.
    connect(m_pUi->m_pItemList, &CTableWidget::SignalDeleteItem, this, &CExtremeDataDock::SlotDeleteItem,
            Qt::UniqueConnection);
    connect(m_pUi->m_pItemList, &CTableWidget::SignalMouseRelease, this, &CExtremeDataDock::SlotMouseRelease,
            Qt::UniqueConnection);
    connect(SelectableManager(), &CSelectableManager::SignalUpdateSelectable, this,
            &CExtremeDataDock::SlotSelectableChanged, Qt::UniqueConnection);
    m_pUi->m_pItemList->setMimeDataHandler(this);
    {
        const CUpdateGuard guard(&m_bIsUpdating);
        clearData();
    }
}

CExtremePointSelectable* CExtremeDataDock::currentPoint() const
{
    return dynamic_cast<CExtremePointSelectable*>(m_Memory.current());
}

// ---------------------------------------------------------------- current extreme point

void CExtremeDataDock::SlotSelectableDoubleClicked(ISelectable* pSelectable)
{
    const auto* selectable = dynamic_cast<const CSelectable*>(pSelectable);
    if (!selectable || selectable->getBaseDataDockMask() != ExtremePointDock)
        return;
    const qint64 viewId = selectable->getViewId();
    const qint64 simulationId = selectable->getSimulationId();
    const qint64 selectableId = selectable->getSelectableId();
    emit SignalCloseExcept(this);
    if (!m_Memory.isCurrent(viewId, simulationId, selectableId)) {
        m_Memory.open(viewId, simulationId, selectableId);
        updateData();
    }
    show();
}

void CExtremeDataDock::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    m_Memory.switchTo(viewId, simulationId);
    updateData();
    // With the simulation gone, hideDock drops the entry of the pair that switchTo has just made
    // current, so the point is not brought back later.
    const bool available = SimulationManager()->getSimulation(simulationId) != nullptr;
    setIsAvailable(available);
    if (!available)
        hideDock();
}

void CExtremeDataDock::hideDock()
{
    m_Memory.close();
    hide();
}

void CExtremeDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

void CExtremeDataDock::SlotRefreshAll()
{
    if (isVisible())
        updateData();
}

void CExtremeDataDock::SlotSelectableChanged(ISelectable* pSelectable)
{
    // Without the test for -1, a selectable whose id is -1 would match a dock with nothing open.
    if (pSelectable && m_Memory.selectableId() != -1 && pSelectable->getSelectableId() == m_Memory.selectableId())
        updateData();
}

void CExtremeDataDock::updateData()
{
    refreshTitle();
    if (!currentPoint()) {
        clearData();
        enablePanel(false);
        return;
    }
    enablePanel(true);
    const CUpdateGuard guard(&m_bIsUpdating);
    updateExtremeSubject();
    refreshSubjectList();
    repaint();
}

void CExtremeDataDock::enablePanel(bool enable)
{
    m_pUi->m_pVariableT->setEnabled(enable);
    m_pUi->m_pVariableE->setEnabled(enable);
    m_pUi->m_pVariableB->setEnabled(enable);
    m_pUi->m_pGroupBox->setEnabled(enable);
    m_pUi->m_pItemList->setEnabled(enable);
}

void CExtremeDataDock::refreshTitle()
{
    setWindowTitle(currentPoint() ? "Modify Extreme Point" : "Extreme Point: Not Selected");
}

void CExtremeDataDock::clearData()
{
    const CUpdateGuard guard(&m_bIsUpdating);
    for (QLineEdit* field : {m_pUi->m_pVariableE, m_pUi->m_pItemE, m_pUi->m_pXE, m_pUi->m_pYE, m_pUi->m_pZE,
                             m_pUi->m_pIE, m_pUi->m_pJE, m_pUi->m_pKE, m_pUi->m_pValueE})
        field->clear();
    // This deletes the row items, so both lists that go with the rows are emptied in the same
    // step.
    m_pUi->m_pItemList->setRowCount(0);
    m_pTableItemList.clear();
    m_nSubjectIdList.clear();
    setWindowTitle("Extreme Point: Not Selected");
    repaint();
}

void CExtremeDataDock::updateExtremeSubject()
{
    const CExtremePointSelectable* point = currentPoint();
    if (!point)
        return;
    const CUpdateGuard guard(&m_bIsUpdating);
    m_pUi->m_pVariableE->setText(PostDock::variableName(point->getExtremeVariable()));
    // The box index is the enum value of the operator, so the order of the entries has to match
    // the enum; the slot of the box reads index 1 as the maximum.
    m_pUi->m_pExtremeCB->setCurrentIndex(int(point->getExtremeOperator()));
    // An index of -1 means that nothing was found; coordinates, grid indices and value are then
    // left blank instead of showing numbers without a meaning.
    const bool found = point->getExtremeIndex() != -1;
    const qint64 holderId = point->getExtremeSelectableId();
    const ISelectable* holder = holderId == -1 ? nullptr
                                               : SelectableManager()->getSelectable(
                                                     m_Memory.viewId(), m_Memory.simulationId(), holderId);
    m_pUi->m_pItemE->setText(holder ? holder->getStatusbarString() : QString());
    const DVector3D xyz = point->getExtremeXYZ();
    m_pUi->m_pXE->setText(found ? PostDock::number(xyz.x) : QString());
    m_pUi->m_pYE->setText(found ? PostDock::number(xyz.y) : QString());
    m_pUi->m_pZE->setText(found ? PostDock::number(xyz.z) : QString());
    // A grid index of (0, 0, 0) means the extreme lies on no grid node.
    const IVector3D ijk = point->getExtremeIJK();
    // A hit with (0, 0, 0) still shows its coordinates and value, and only the three index fields
    // stay blank; with (3, 1, 2) they read 3, 1 and 2.
    const bool indexed = found && !(ijk == IVector3D(0, 0, 0));
    m_pUi->m_pIE->setText(indexed ? QString::number(ijk.i) : QString());
    m_pUi->m_pJE->setText(indexed ? QString::number(ijk.j) : QString());
    m_pUi->m_pKE->setText(indexed ? QString::number(ijk.k) : QString());
    m_pUi->m_pValueE->setText(found ? PostDock::number(point->getExtremeValue()) : QString());
}

// ---------------------------------------------------------------- variable and operator

void CExtremeDataDock::on_m_pVariableB_clicked()
{
    if (!currentPoint())
        return;
    CVariableDialog dialog;
    dialog.m_nVariableType = 0;
    dialog.setSimulationId(m_Memory.simulationId());
    dialog.setEditMode(false);
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    // The dialog ran the event loop: the extreme point may be gone.
    CExtremePointSelectable* point = currentPoint();
    if (!point)
        return;
    point->setExtremeVariable(dialog.m_nVariableId);
    m_pUi->m_pVariableE->setText(PostDock::variableName(dialog.m_nVariableId));
    // Read back because another variable can move the extreme to another place, item and value.
    updateExtremeSubject();
    PostDock::redrawView(m_Memory.viewId());
}

void CExtremeDataDock::on_m_pExtremeCB_currentIndexChanged(int index)
{
    // updateExtremeSubject sets the box itself; without this test, showing a point could write the
    // operator back and redraw the view.
    if (m_bIsUpdating)
        return;
    if (CExtremePointSelectable* point = currentPoint()) {
        // Index 1 gives the maximum; any other index gives the minimum, including the -1 that Qt
        // reports for a box with no choice.
        point->setExtremeOperator(index == 1 ? Extreme_Maximum : Extreme_Minimum);
        updateExtremeSubject();
    }
    PostDock::redrawView(m_Memory.viewId());
}

// ---------------------------------------------------------------- examined items

void CExtremeDataDock::refreshSubjectList()
{
    fillSubjectList(-1);
}

void CExtremeDataDock::fillSubjectList(qint64 skippedId)
{
    CTableWidget* table = m_pUi->m_pItemList;
    // The two lists run in step, one item and one id per row filled below, so that SlotDeleteItem
    // can get from an item to its id.
    m_pTableItemList.clear();
    m_nSubjectIdList.clear();
    const CExtremePointSelectable* point = currentPoint();
    const CModuleInterface* module = PostDock::simulationModule(m_Memory.simulationId());
    if (!point || !module) {
        table->setRowCount(0);
        return;
    }
    const QVector<qint64> subjects = point->getSubjectIdList();
    // Room for all subjects is made first, since Qt does not place an item beyond the last row.
    table->setRowCount(subjects.size());
    int placed = 0;
    for (qint64 id : subjects) {
        if (id == skippedId)
            continue;
        const auto* subject = dynamic_cast<const CSelectable*>(
            SelectableManager()->getSelectable(m_Memory.viewId(), m_Memory.simulationId(), id));
        if (!subject)
            continue;
        QTableWidgetItem* row = PostDock::createSelectableRow(module, subject);
        table->setItem(placed++, 0, row);
        m_pTableItemList.append(row);
        m_nSubjectIdList.append(id);
    }
    // Cuts the rows that got no new item: with five subjects, one skipped and one not registered,
    // placed ends at 3 and rows 3 and 4 go, along with any items left in them by the previous
    // fill.
    table->setRowCount(placed);
}

void CExtremeDataDock::SlotRefreshRelativeLists()
{
    refreshSubjectList();
}

void CExtremeDataDock::handleMimeData(qint64, const QMimeData* mimeData)
{
    SSelectionDragData data;
    if (!currentPoint() || !PostDock::readItemPanelDrop(mimeData, m_Memory.simulationId(), &data))
        return;
    for (qint64 id : qAsConst(data.selectableIds)) {
        // Any view of the dock's own simulation.
        const auto* dropped =
            dynamic_cast<const CSelectable*>(SelectableManager()->getSelectable(-1, m_Memory.simulationId(), id));
        // Looked up again for each id, so no pointer is carried over from one addition to the
        // next.
        CExtremePointSelectable* point = currentPoint();
        if (point && dropped && dropped->getCanAddToScalarExtreme())
            point->addSubjectId(id);
    }
    updateExtremeSubject();
    refreshSubjectList();
    PostDock::redrawView(m_Memory.viewId());
}

void CExtremeDataDock::SlotDeleteItem(QList<QTableWidgetItem*> pTableWidgetItemList, qint64)
{
    m_pUi->m_pItemList->clearSelection();
    CExtremePointSelectable* point = currentPoint();
    if (!point)
        return;
    QVector<qint64> removed;
    for (QTableWidgetItem* item : qAsConst(pTableWidgetItemList)) {
        const int row = m_pTableItemList.indexOf(item);
        // Goes from the item to its id through the parallel lists. With ids 4, 8 and 15, deleting
        // the items of 15 and 4 collects those two; an unlisted item gives -1 and is passed over,
        // and no id is collected twice.
        const qint64 id = row < 0 ? -1 : m_nSubjectIdList.at(row);
        if (id != -1 && !removed.contains(id))
            removed.append(id);
    }
    ISimulation* simulation = SimulationManager()->getSimulation(point->getSimulationId());
    // startAction and endAction enclose the removal alone, so no return may come between them;
    // both are left out when the simulation is not found.
    if (simulation)
        simulation->startAction();
    point->removeSubjectIdList(removed);
    if (simulation)
        simulation->endAction(false);
    updateExtremeSubject();
    refreshSubjectList();
    PostDock::redrawView(m_Memory.viewId());
}

void CExtremeDataDock::SlotMouseRelease(Qt::MouseButton, qint64) {}

void CExtremeDataDock::SlotSelectableDeleted(ISelectable* pSelectable)
{
    const auto* selectable = dynamic_cast<const CSelectable*>(pSelectable);
    if (!selectable)
        return;
    // The deleted selectable is still registered while it is announced.
    if (m_nSubjectIdList.contains(selectable->getSelectableId())) {
        updateExtremeSubject();
        // The point can still list the deleted id, so it is named here to be left out of the
        // table.
        fillSubjectList(selectable->getSelectableId());
        return;
    }
    // Only the remembered object is worth reading the mask of.
    const qint64 viewId = selectable->getViewId();
    const qint64 simulationId = selectable->getSimulationId();
    // Tested from left to right: forget comes last because it removes the entry and must not run
    // for an object of another kind. It is true just when the point was current, so a point
    // remembered for another pair is forgotten without closing the dock.
    if (m_Memory.stored(viewId, simulationId) == selectable->getSelectableId() &&
        selectable->getBaseDataDockMask() == ExtremePointDock &&
        m_Memory.forget(viewId, simulationId, selectable->getSelectableId())) {
        updateData();
        closeForRemovedObject();
    }
}
