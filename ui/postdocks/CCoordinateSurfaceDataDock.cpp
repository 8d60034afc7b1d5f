/*
 * Lets the user tilt, shift and re-populate the cutting plane of one coordinate surface at a time.
 * A double-click or a view switch settles the current ids in m_Memory, and updateData copies that
 * surface into the fields. In the other direction, a typed, axis or picked normal ends in
 * updatePlaneNormal and applyRange, while subject edits made in the dock call refreshRange before
 * the table is rebuilt and the view redrawn. The flag m_bIsUpdating, shared with the value editor,
 * marks the dock's own filling of fields so that it is not taken for an edit.
 */
#include "ui/postdocks/CCoordinateSurfaceDataDock.h"

#include "ui_CCoordinateSurfaceDataDock.h"

#include "framework/CModuleInterface.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "ui/panel/CCheckList.h"
#include "ui/panel/CDragData.h"
#include "ui/postdocks/CUpdateGuard.h"
#include "ui/postdocks/CValueRangeEditor.h"
#include "ui/postdocks/PostDockSupport.h"
#include "ui/widgets/FiniteNumber.h"

#include <QCursor>
#include <QMenu>

namespace
{
// The mask of the docks that edit coordinate surfaces.
constexpr qint64 CoordinateSurfaceDock = 2;

// The unit normal of the plane through three points; (0, 0, 0) when they are on one line.
DVector3D normalThrough(const DVector3D& p0, const DVector3D& p1, const DVector3D& p2)
{
    // The result is the cross product of the two unit edges from p0, so the order of the points
    // sets its direction. With (0, 0, 0), (2, 0, 0) and (0, 3, 0) the edges become (1, 0, 0) and
    // (0, 1, 0) and the normal is (0, 0, 1); swapping the last two points gives (0, 0, -1).
    const DVector3D a = (p1 - p0).normalized();
    const DVector3D b = (p2 - p0).normalized();
    return DVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x).normalized();
}
} // namespace

CCoordinateSurfaceDataDock::CCoordinateSurfaceDataDock(QWidget* parent)
    : CDockWidget(parent), m_pUi(new Ui::CCoordinateSurfaceDataDock)
{
    // setupUi also connects the slots named after Qt's pattern of on, object and signal, so
    // renaming such a slot breaks its link without a compile error.
    m_pUi->setupUi(this);
    setDockArea(Qt::RightDockWidgetArea);
    setIsBatchMode(false);
    setIsAvailable(true);
    // The editor gets the address of m_bIsUpdating, so it and the dock share one flag. The
    // function stores a new plane value and keeps the normal; it looks the surface up at each call
    // and returns false when there is none.
    m_pValueEditor = std::make_unique<CValueRangeEditor>(
        m_pUi->m_pPlaneSlider, m_pUi->m_pPlaneMinE, m_pUi->m_pPlaneCurE, m_pUi->m_pPlaneMaxE, &m_bIsUpdating,
        [this](double value) {
            CCoordinateSurfaceSelectable* surface = currentSurface();
            if (!surface)
                return false;
            CPlaneIntersector* cutter = surface->getPlaneIntersector();
            cutter->setPlane(cutter->getPlaneNormal(), value);
            PostDock::redrawView(m_Memory.viewId());
            return true;
        });
    Preferences()->updateFont(static_cast<QWidget*>(this), false);
    // Has to come after the value editor is made, because initializeData reaches clearData, which
    // calls it.
    initializeData();
}

CCoordinateSurfaceDataDock::~CCoordinateSurfaceDataDock()
{
    delete m_pUi;
}

void CCoordinateSurfaceDataDock::initializeData()
{
    m_Memory.clear();
    m_pUi->m_pPlaneSlider->setIsFlip(false);
    m_pUi->m_pPlaneSlider->m_bFixedRange = false;
    // Unique connections let this method run again without a slot being called twice for one
    // signal.
    connect(m_pUi->m_pPlaneSlider, &CSingleSlider::Changed, this, &CCoordinateSurfaceDataDock::SlotValueChanged,
            Qt::UniqueConnection);
    connect(m_pUi->m_pItemList, &CTableWidget::SignalDeleteItem, this, &CCoordinateSurfaceDataDock::SlotDeleteItem,
            Qt::UniqueConnection);
    connect(m_pUi->m_pItemList, &CTableWidget::SignalMouseRelease, this,
            &CCoordinateSurfaceDataDock::SlotMouseRelease, Qt::UniqueConnection);
    m_pUi->m_pItemList->setMimeDataHandler(this);
    {
        const CUpdateGuard guard(&m_bIsUpdating);
        clearData();
    }
    // -1 means that no picking is under way.
    m_nPointCount = -1;
}

CCoordinateSurfaceSelectable* CCoordinateSurfaceDataDock::currentSurface() const
{
    return dynamic_cast<CCoordinateSurfaceSelectable*>(m_Memory.current());
}

// ---------------------------------------------------------------- current surface

void CCoordinateSurfaceDataDock::SlotSelectableDoubleClicked(ISelectable* pSelectable)
{
    const auto* selectable = dynamic_cast<const CSelectable*>(pSelectable);
    if (!selectable || selectable->getBaseDataDockMask() != CoordinateSurfaceDock)
        return;
    const qint64 viewId = selectable->getViewId();
    const qint64 simulationId = selectable->getSimulationId();
    const qint64 selectableId = selectable->getSelectableId();
    emit SignalCloseExcept(this);
    if (m_Memory.isCurrent(viewId, simulationId, selectableId)) {
        show();
        return;
    }
    m_Memory.open(viewId, simulationId, selectableId);
    updateData();
    show();
}

void CCoordinateSurfaceDataDock::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    m_Memory.switchTo(viewId, simulationId);
    updateData();
    // When the simulation is gone, hideDock also drops the surface remembered for the pair that
    // switchTo has just made current, so coming back to the pair starts with none.
    const bool available = SimulationManager()->getSimulation(simulationId) != nullptr;
    setIsAvailable(available);
    if (!available)
        hideDock();
}

void CCoordinateSurfaceDataDock::hideDock()
{
    // Picking ends first, so that no further click goes to a hidden dock. After close the ids
    // match no surface, so a double-click on the same one opens it anew and refills the fields.
    stopPicking();
    m_Memory.close();
    hide();
}

void CCoordinateSurfaceDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

void CCoordinateSurfaceDataDock::SlotRefreshAll()
{
    if (isVisible())
        updateData();
}

void CCoordinateSurfaceDataDock::updateData()
{
    refreshTitle();
    CCoordinateSurfaceSelectable* surface = currentSurface();
    if (!surface) {
        clearData();
        setFieldsEnabled(false, m_pUi->m_pCloseB);
        return;
    }
    setFieldsEnabled(true, m_pUi->m_pCloseB);
    // Setting the thickness can emit valueChanged, whose slot writes to the surface; the guard
    // makes that slot return early, so showing a surface stores nothing.
    const CUpdateGuard guard(&m_bIsUpdating);
    const CPlaneIntersector* cutter = surface->getPlaneIntersector();
    const DVector3D normal = cutter->getPlaneNormal();
    m_pUi->m_pXE->setText(PostDock::number(normal.x));
    m_pUi->m_pYE->setText(PostDock::number(normal.y));
    m_pUi->m_pZE->setText(PostDock::number(normal.z));
    // Shown as computed and as stored: opening a surface changes nothing in it.
    m_pValueEditor->show(cutter->calculatePlaneRange(normal), cutter->getPlaneValue());
    m_pUi->m_pLineThicknessCoordinateSurfaceE->setValue(surface->getLineThickness());
    refreshSubjectList();
    repaint();
}

void CCoordinateSurfaceDataDock::refreshTitle()
{
    setWindowTitle(currentSurface() ? "Modify Coordinate Surface" : "Coordinate Surface: Not Selected");
}

void CCoordinateSurfaceDataDock::clearData()
{
    {
        const CUpdateGuard guard(&m_bIsUpdating);
        m_pValueEditor->clear();
        // Removing the rows deletes their items, so the item pointers are dropped with them, and
        // the ids too, since both lists are read by the same index.
        m_pUi->m_pItemList->setRowCount(0);
        m_pTableItemList.clear();
        m_nSubjectIdList.clear();
        setWindowTitle("Coordinate Surface: Not Selected");
    }
    repaint();
}

// ---------------------------------------------------------------- plane

void CCoordinateSurfaceDataDock::applyRange(const DVector3D& normal)
{
    CCoordinateSurfaceSelectable* surface = currentSurface();
    if (!surface)
        return;
    CPlaneIntersector* cutter = surface->getPlaneIntersector();
    // The range is computed for the new normal before anything is stored. The value of the old
    // plane is then bounded into it: 12 with a range of 0 to 10 becomes 10, and the plane and the
    // fields both take that 10.
    const QPointF range = cutter->calculatePlaneRange(normal);
    const double value = CValueRangeEditor::bounded(cutter->getPlaneValue(), range);
    cutter->setPlane(normal, value);
    cutter->setPlaneRange(range);
    m_pValueEditor->show(range, value);
}

void CCoordinateSurfaceDataDock::refreshRange()
{
    if (CCoordinateSurfaceSelectable* surface = currentSurface())
        applyRange(surface->getPlaneIntersector()->getPlaneNormal());
}

void CCoordinateSurfaceDataDock::updatePlaneNormal()
{
    CCoordinateSurfaceSelectable* surface = currentSurface();
    if (m_bIsUpdating || !surface)
        return;
    double x = 0.0, y = 0.0, z = 0.0;
    // All three fields must parse; otherwise the plane keeps its old normal. Each field is taken
    // as soon as its editing finishes: going from (0, 0, 1) to (1, 0, 0) by typing 1 in X first
    // gives (1, 0, 1), and 0 in Z then completes it.
    if (readFiniteNumber(m_pUi->m_pXE->text(), &x) != FiniteTextNumber ||
        readFiniteNumber(m_pUi->m_pYE->text(), &y) != FiniteTextNumber ||
        readFiniteNumber(m_pUi->m_pZE->text(), &z) != FiniteTextNumber)
        return;
    // The vector goes on with the length that was typed; it is not normalized here.
    const DVector3D normal(x, y, z);
    if ((x == 0.0 && y == 0.0 && z == 0.0) || normal == surface->getPlaneIntersector()->getPlaneNormal())
        return;
    applyRange(normal);
    PostDock::redrawView(m_Memory.viewId());
}

void CCoordinateSurfaceDataDock::setAxisNormal(double x, double y, double z)
{
    {
        // The guard has to end with this block, because updatePlaneNormal returns at once while
        // the flag is set. The plane takes the numbers as read back from the fields. Three picked
        // points on one line arrive as (0, 0, 0), which updatePlaneNormal refuses, so the plane
        // stays as it was.
        const CUpdateGuard guard(&m_bIsUpdating);
        m_pUi->m_pXE->setText(PostDock::number(x));
        m_pUi->m_pYE->setText(PostDock::number(y));
        m_pUi->m_pZE->setText(PostDock::number(z));
    }
    updatePlaneNormal();
}

void CCoordinateSurfaceDataDock::on_m_pXE_editingFinished()
{
    updatePlaneNormal();
}

void CCoordinateSurfaceDataDock::on_m_pYE_editingFinished()
{
    updatePlaneNormal();
}

void CCoordinateSurfaceDataDock::on_m_pZE_editingFinished()
{
    updatePlaneNormal();
}

void CCoordinateSurfaceDataDock::on_actionXPlane_triggered()
{
    setAxisNormal(1, 0, 0);
}

void CCoordinateSurfaceDataDock::on_actionYPlane_triggered()
{
    setAxisNormal(0, 1, 0);
}

void CCoordinateSurfaceDataDock::on_actionZPlane_triggered()
{
    setAxisNormal(0, 0, 1);
}

void CCoordinateSurfaceDataDock::on_b_pCoordinateXButton_clicked()
{
    setAxisNormal(1, 0, 0);
}

void CCoordinateSurfaceDataDock::on_b_pCoordinateYButton_clicked()
{
    setAxisNormal(0, 1, 0);
}

void CCoordinateSurfaceDataDock::on_b_pCoordinateZButton_clicked()
{
    setAxisNormal(0, 0, 1);
}

void CCoordinateSurfaceDataDock::on_m_pCalcB_clicked()
{
    // The chosen action runs through its own triggered signal.
    QMenu menu(this);
    // The menu only borrows the actions, so they outlive it and can be added again on the next
    // click.
    menu.addAction(m_pUi->actionXPlane);
    menu.addAction(m_pUi->actionYPlane);
    menu.addAction(m_pUi->actionZPlane);
    menu.addAction(m_pUi->action3_Points);
    Prompt().menu(&menu, QCursor::pos());
}

void CCoordinateSurfaceDataDock::on_action3_Points_triggered()
{
    // Choosing this again halfway starts over with no points; the signal then makes this dock the
    // receiver of the clicks in the view.
    m_nPointCount = 0;
    m_pointList.clear();
    emit SignalMouseClickReceiver(this);
}

void CCoordinateSurfaceDataDock::handleMouseClick(DVector3D point, IVector3D)
{
    // The third click arrives with the count at 2, so the clicks are given back before the normal
    // is applied. Over one pick the count runs 0, 1, 2, 3 and stays at 3, which stopPicking reads
    // as finished.
    if (m_nPointCount == 2 || m_nPointCount == -1)
        emit SignalMouseClickReceiver(nullptr);
    m_pointList.append(point);
    ++m_nPointCount;
    if (m_pointList.size() != 3)
        return;
    const DVector3D normal = normalThrough(m_pointList.at(0), m_pointList.at(1), m_pointList.at(2));
    m_pointList.clear();
    setAxisNormal(normal.x, normal.y, normal.z);
}

void CCoordinateSurfaceDataDock::stopPicking()
{
    // Nothing is emitted when no pick is open: the clicks are not held by this dock then and may
    // belong to another receiver.
    if (m_nPointCount < 0 || m_nPointCount >= 3)
        return;
    m_nPointCount = -1;
    m_pointList.clear();
    emit SignalMouseClickReceiver(nullptr);
}

// ---------------------------------------------------------------- plane value

void CCoordinateSurfaceDataDock::SlotValueChanged(double dValue)
{
    // The slider and the three fields only notify the value editor; it holds the function from the
    // constructor that writes the plane.
    m_pValueEditor->sliderMoved(dValue);
}

void CCoordinateSurfaceDataDock::on_m_pPlaneCurE_editingFinished()
{
    m_pValueEditor->currentEdited();
}

void CCoordinateSurfaceDataDock::on_m_pPlaneMinE_editingFinished()
{
    m_pValueEditor->minimumEdited();
}

void CCoordinateSurfaceDataDock::on_m_pPlaneMaxE_editingFinished()
{
    m_pValueEditor->maximumEdited();
}

// ---------------------------------------------------------------- subjects

void CCoordinateSurfaceDataDock::refreshSubjectList()
{
    fillSubjectList(-1);
}

void CCoordinateSurfaceDataDock::fillSubjectList(qint64 skippedId)
{
    CTableWidget* table = m_pUi->m_pItemList;
    // Index i of one list belongs to index i of the other. Item pointers serve as keys because
    // sorting moves rows, so a row number would not lead back to the id.
    m_pTableItemList.clear();
    m_nSubjectIdList.clear();
    const CCoordinateSurfaceSelectable* surface = currentSurface();
    const CModuleInterface* module = PostDock::simulationModule(m_Memory.simulationId());
    if (!surface || !module) {
        table->setRowCount(0);
        return;
    }
    const QVector<qint64> subjects = surface->getPlaneIntersector()->getSubjectIdList();
    // With sorting on, Qt may move a row as soon as its item is set, and the next setItem could
    // then hit a filled row.
    table->setSortingEnabled(false);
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
        Preferences()->updateFont(row, false);
        table->setItem(placed++, 0, row);
        m_pTableItemList.append(row);
        m_nSubjectIdList.append(id);
    }
    table->setSortingEnabled(true);
    table->setRowCount(placed);
}

void CCoordinateSurfaceDataDock::SlotRefreshRelativeLists()
{
    refreshSubjectList();
}

void CCoordinateSurfaceDataDock::handleMimeData(qint64, const QMimeData* mimeData)
{
    CCoordinateSurfaceSelectable* surface = currentSurface();
    SSelectionDragData data;
    if (!surface || !PostDock::readItemPanelDrop(mimeData, m_Memory.simulationId(), &data))
        return;
    CPlaneIntersector* cutter = surface->getPlaneIntersector();
    for (qint64 id : qAsConst(data.selectableIds)) {
        // The lookup uses the view named in the drag data. An item that cannot be cut is passed
        // over, and the rest of the drop still counts.
        const auto* dropped =
            dynamic_cast<const CSelectable*>(SelectableManager()->getSelectable(data.viewId, data.simulationId, id));
        if (dropped && dropped->getCanAddToCoordinateSurface())
            cutter->addSubjectId(id);
    }
    // Runs once after the loop, because added subjects can change the range and the plane value
    // has to be settled before the redraw.
    refreshRange();
    refreshSubjectList();
    PostDock::redrawView(m_Memory.viewId());
}

void CCoordinateSurfaceDataDock::SlotDeleteItem(QList<QTableWidgetItem*> pTableWidgetItemList, qint64)
{
    m_pUi->m_pItemList->clearSelection();
    CCoordinateSurfaceSelectable* surface = currentSurface();
    if (!surface)
        return;
    ISimulation* simulation = SimulationManager()->getSimulation(surface->getSimulationId());
    // startAction and endAction enclose the change of subjects, so no return may come between
    // them, or the action would stay open.
    if (simulation)
        simulation->startAction();
    // Starts from the ids in the table and takes out those of the deleted items. With ids 7, 9 and
    // 12 and the item of 9 deleted, indexOf gives 1 and 7 and 12 are stored; an unlisted item asks
    // for -1, the id for none.
    QVector<qint64> kept = m_nSubjectIdList;
    for (QTableWidgetItem* item : qAsConst(pTableWidgetItemList)) {
        const int row = m_pTableItemList.indexOf(item);
        kept.removeOne(row < 0 ? -1 : m_nSubjectIdList.at(row));
    }
    surface->getPlaneIntersector()->setSubjectIdList(kept);
    if (simulation)
        simulation->endAction(false);
    refreshRange();
    refreshSubjectList();
    PostDock::redrawView(m_Memory.viewId());
}

void CCoordinateSurfaceDataDock::SlotMouseRelease(Qt::MouseButton eButton, qint64)
{
    if (eButton != Qt::RightButton || !currentSurface())
        return;
    QMenu menu(this);
    menu.addAction(m_pUi->actionModify_Items);
    Prompt().menu(&menu, QCursor::pos());
}

void CCoordinateSurfaceDataDock::on_actionModify_Items_triggered()
{
    CCoordinateSurfaceSelectable* surface = currentSurface();
    if (!surface)
        return;
    CCheckList list;
    list.initializeCoordinateSurfaceList(surface);
    if (Prompt().dialog(&list) != QDialog::Accepted)
        return;
    // The dialog ran the event loop: the surface may be gone.
    surface = currentSurface();
    if (!surface)
        return;
    m_pUi->m_pItemList->clearSelection();
    // The result replaces the whole subject list, so subjects missing from it are dropped.
    surface->getPlaneIntersector()->setSubjectIdList(list.getResultIds());
    refreshRange();
    refreshSubjectList();
    PostDock::redrawView(m_Memory.viewId());
}

// ---------------------------------------------------------------- line thickness and events

void CCoordinateSurfaceDataDock::on_m_pLineThicknessCoordinateSurfaceE_valueChanged(double value)
{
    // The dock's own setValue calls end up here too; without this test, showing a thickness would
    // store it again and redraw the view.
    if (m_bIsUpdating)
        return;
    if (CCoordinateSurfaceSelectable* surface = currentSurface()) {
        surface->setLineThickness(value, false);
        PostDock::redrawView(m_Memory.viewId());
    }
}

void CCoordinateSurfaceDataDock::UpdateLineThicknessInCoordinateSurfaceDataDock()
{
    const CCoordinateSurfaceSelectable* surface = currentSurface();
    if (!surface)
        return;
    const CUpdateGuard guard(&m_bIsUpdating);
    m_pUi->m_pLineThicknessCoordinateSurfaceE->setValue(surface->getLineThickness());
}

void CCoordinateSurfaceDataDock::SlotSelectableDeleted(ISelectable* pSelectable)
{
    const auto* selectable = dynamic_cast<const CSelectable*>(pSelectable);
    if (!selectable)
        return;
    // The deleted selectable is still registered while it is announced.
    if (m_nSubjectIdList.contains(selectable->getSelectableId()))
        fillSubjectList(selectable->getSelectableId());
    // Only the remembered object is worth reading the mask of.
    const qint64 viewId = selectable->getViewId();
    const qint64 simulationId = selectable->getSimulationId();
    // The order matters: forget removes the entry, so it runs last and only for a matching
    // surface. It returns true just for the current one; a surface remembered for another pair is
    // forgotten without touching the fields.
    if (m_Memory.stored(viewId, simulationId) == selectable->getSelectableId() &&
        selectable->getBaseDataDockMask() == CoordinateSurfaceDock &&
        m_Memory.forget(viewId, simulationId, selectable->getSelectableId())) {
        // forget has left no current object, so this takes the branch that clears and disables.
        updateData();
        closeForRemovedObject();
    }
}

void CCoordinateSurfaceDataDock::SlotSelectableChanged(ISelectable* pSelectable)
{
    if (pSelectable && pSelectable->getSelectableId() == m_Memory.selectableId())
        updateData();
}
