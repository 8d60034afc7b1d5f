/*
 * Edits a single envelope of a zone, found anew from the dock's selection for each operation, so
 * no zone pointer is kept between calls. A box edit runs from slider to spin box to changeLimit,
 * which stores it in the zone and calls refreshClipping to bring the other widgets in line; a
 * loading guard stops the signals of that refresh from being stored again. The cut list is kept as
 * two parallel lists, table cells and item ids, rebuilt after each change. Changes to the zone are
 * made between startItemsAction and endAction.
 */
#include "modules/dravo/docks/CEnvelopeDataDock.h"

#include "ui_CEnvelopeDataDock.h"

#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/module/DravoMasks.h"
#include "modules/dravo/selection/CDravoEnvelopeSelectable.h"
#include "ui/panel/CCheckList.h"
#include "ui/panel/CDragData.h"

#include <QCursor>
#include <QMenu>
#include <QMimeData>

namespace
{
// Whether an item of the mask may have holes cut by an envelope.
bool isSubjectMask(qint64 mask)
{
    return mask == DravoMask::Zones || mask == DravoMask::Bodies || mask == DravoMask::Formations;
}
} // namespace

CEnvelopeDataDock::CEnvelopeDataDock(QWidget* parent) : CDravoItemDock(parent), m_pUi(new Ui::CEnvelopeDataDock)
{
    m_pUi->setupUi(this);
    Preferences()->updateFont(this, false);
    // Needs the widgets from setupUi, since it configures the sliders and connects them and the
    // table.
    initializeData();
}

CEnvelopeDataDock::~CEnvelopeDataDock()
{
    delete m_pUi;
}

void CEnvelopeDataDock::initializeData()
{
    Ui::CEnvelopeDataDock& ui = *m_pUi;
    forgetAllSelections();
    for (CRangeSlider* slider : {ui.m_pISlider, ui.m_pJSlider, ui.m_pKSlider}) {
        slider->m_bInteger = true;
        slider->m_bFixedRange = true;
        slider->setIsFlip(false);
    }
    // UniqueConnection lets initializeData run again without a slot being called twice for one
    // signal.
    connect(ui.m_pISlider, &CRangeSlider::MinValueChanged, this, &CEnvelopeDataDock::SlotIMinChanged,
            Qt::UniqueConnection);
    connect(ui.m_pISlider, &CRangeSlider::MaxValueChanged, this, &CEnvelopeDataDock::SlotIMaxChanged,
            Qt::UniqueConnection);
    connect(ui.m_pJSlider, &CRangeSlider::MinValueChanged, this, &CEnvelopeDataDock::SlotJMinChanged,
            Qt::UniqueConnection);
    connect(ui.m_pJSlider, &CRangeSlider::MaxValueChanged, this, &CEnvelopeDataDock::SlotJMaxChanged,
            Qt::UniqueConnection);
    connect(ui.m_pKSlider, &CRangeSlider::MinValueChanged, this, &CEnvelopeDataDock::SlotKMinChanged,
            Qt::UniqueConnection);
    connect(ui.m_pKSlider, &CRangeSlider::MaxValueChanged, this, &CEnvelopeDataDock::SlotKMaxChanged,
            Qt::UniqueConnection);
    connect(ui.m_pCutHolesTable, &CTableWidget::SignalDeleteItem, this, &CEnvelopeDataDock::SlotDeleteCutItem,
            Qt::UniqueConnection);
    connect(ui.m_pCutHolesTable, &CTableWidget::SignalMouseRelease, this, &CEnvelopeDataDock::SlotMouseRelease,
            Qt::UniqueConnection);
    // Drops on the table arrive in handleMimeData.
    ui.m_pCutHolesTable->setMimeDataHandler(this);
    clearData();
}

// ---------------------------------------------------------------- locating

CZone* CEnvelopeDataDock::getZone() const
{
    CDravoSimulation* simulation = getSimulation();
    // Only the first selected object counts, here and in getEnvelopeId. The result is also null
    // when the item no longer exists or is not a zone.
    if (!simulation || getSelection().isEmpty())
        return nullptr;
    return dynamic_cast<CZone*>(simulation->getItem(getSelection().first().itemId, -1));
}

qint64 CEnvelopeDataDock::getEnvelopeId() const
{
    return getSelection().isEmpty() ? -1 : getSelection().first().partId;
}

CZone* CEnvelopeDataDock::locateEnvelope() const
{
    CZone* zone = getZone();
    // A zone can outlive its envelope, so finding the zone is not enough. Callers treat null as
    // nothing to edit.
    return zone && zone->getEnvelopeIndexOfId(getEnvelopeId()) != -1 ? zone : nullptr;
}

// ---------------------------------------------------------------- loading

void CEnvelopeDataDock::clearData()
{
    CLoadingGuard guard(this);
    m_pUi->m_pDimensionE->clear();
    // Removing the rows deletes their cells, so the pointers in m_CutCells must be cleared along
    // with them.
    m_pUi->m_pCutHolesTable->setRowCount(0);
    m_CutCells.clear();
    m_CutIds.clear();
    setEditTitle(tr("Envelope: Not Selected"));
    repaint();
}

void CEnvelopeDataDock::refreshTitle()
{
    const CZone* zone = getZone();
    // The title depends on the zone alone; whether the envelope still exists in it is for
    // updateData to check.
    setEditTitle(zone ? tr("Envelope: [Zone %1]").arg(zone->getFullName()) : tr("Envelope: Not Selected"));
}

void CEnvelopeDataDock::updateData()
{
    CZone* zone = locateEnvelope();
    if (!zone) {
        clearData();
        setFieldsEnabled(false, m_pUi->m_pCloseB);
        return;
    }
    // Editing is possible only while the simulation is open for editing. getSimulation() cannot be
    // null here, because locateEnvelope needs it to find the zone.
    setFieldsEnabled(getSimulation()->getOpenSimulation() == OpenSimulationEdit, m_pUi->m_pCloseB);
    {
        // Covers the whole fill: the spin boxes emit valueChanged as they are set, and changeLimit
        // would otherwise store half-loaded limits.
        CLoadingGuard guard(this);
        const IVector3D dimension = zone->getGridDimension();
        m_pUi->m_pDimensionE->setText(
            QStringLiteral("%1 x %2 x %3").arg(dimension.i).arg(dimension.j).arg(dimension.k));
        // Null matches none of the boxes, so all six are rewritten.
        refreshClipping(nullptr);
        const qint64 usage = zone->getEnvelopeUsage(getEnvelopeId());
        // A usage that is neither kill nor revive leaves both boxes clear.
        m_pUi->m_pKillRegionCB->setChecked(usage == EnvelopeUsageKill);
        m_pUi->m_pReviveRegionCB->setChecked(usage == EnvelopeUsageRevive);
        refreshCutItems();
    }
    refreshTitle();
    repaint();
}

// ---------------------------------------------------------------- box

void CEnvelopeDataDock::refreshClipping(const QSpinBox* untouched)
{
    CZone* zone = locateEnvelope();
    if (!zone)
        return;
    CLoadingGuard guard(this);
    Ui::CEnvelopeDataDock& ui = *m_pUi;
    IVector3D dimension = zone->getGridDimension();
    IVector3D start = zone->getEnvelopeIJKMin(getEnvelopeId());
    IVector3D end = zone->getEnvelopeIJKMax(getEnvelopeId());
    QSpinBox* starts[3] = {ui.m_pISE, ui.m_pJSE, ui.m_pKSE};
    QSpinBox* ends[3] = {ui.m_pIEE, ui.m_pJEE, ui.m_pKEE};
    CRangeSlider* sliders[3] = {ui.m_pISlider, ui.m_pJSlider, ui.m_pKSlider};
    // The start box runs from 1 to the end, and the end box from the start to the grid size, so
    // the two cannot cross. With 10 cells and a box from 3 to 7, the start box allows 1 to 7, the
    // end box 3 to 10, and the slider spans 1 to 10 with handles at 3 and 7.
    for (int d = 0; d < 3; ++d) {
        // The box being edited is skipped so that its text is not rewritten under the user's
        // cursor. Its range stays right, as it depends only on the opposite limit, which that edit
        // did not change.
        if (starts[d] != untouched) {
            // The range goes first, or setValue would clamp to the limits of the envelope shown
            // before.
            starts[d]->setRange(1, int(end[d]));
            starts[d]->setValue(int(start[d]));
        }
        if (ends[d] != untouched) {
            ends[d]->setRange(int(start[d]), int(dimension[d]));
            ends[d]->setValue(int(end[d]));
        }
        sliders[d]->setRange(QPointF(1, double(dimension[d])));
        // The handles take their values from the spin boxes, not the zone, so they also match a
        // box that was left alone.
        sliders[d]->setHandleValue(0, double(starts[d]->value()));
        sliders[d]->setHandleValue(1, double(ends[d]->value()));
        sliders[d]->refreshSlider();
    }
}

void CEnvelopeDataDock::changeLimit(int direction, bool isStart, qint64 value)
{
    // Ends the loop of signals: refreshClipping moves boxes and handles, and their slots lead back
    // here while the guard is held.
    if (getIsLoading())
        return;
    CZone* zone = locateEnvelope();
    CDravoSimulation* simulation = getSimulation();
    if (!zone || !simulation)
        return;
    // Must be in place before refreshClipping is called below, and it lasts until the method
    // returns.
    CLoadingGuard guard(this);
    // Both corners are read and written back whole, so the two other directions keep their limits.
    IVector3D start = zone->getEnvelopeIJKMin(getEnvelopeId());
    IVector3D end = zone->getEnvelopeIJKMax(getEnvelopeId());
    if (isStart) {
        // A start beyond the end is not taken: with an end of 5, a value of 7 leaves the stored
        // start as it is.
        if (value <= end[direction])
            start[direction] = value;
    } else {
        // The end box's range keeps it at or above the start.
        end[direction] = value;
    }
    simulation->startItemsAction(QVector<const CItem*>{zone});
    zone->setEnvelopeLimits(getEnvelopeId(), start, end);
    simulation->endAction(false);
    QSpinBox* starts[3] = {m_pUi->m_pISE, m_pUi->m_pJSE, m_pUi->m_pKSE};
    QSpinBox* ends[3] = {m_pUi->m_pIEE, m_pUi->m_pJEE, m_pUi->m_pKEE};
    // Passing the edited box leaves it alone while its partner's range follows. Moving the start
    // from 3 to 4 in a grid of 10 changes the end box's range from 3 to 10 into 4 to 10.
    refreshClipping(isStart ? starts[direction] : ends[direction]);
    simulation->refreshViews();
}

void CEnvelopeDataDock::SlotIMinChanged(double value)
{
    // The slider slots write only to the spin box, whose valueChanged then does the storing. int()
    // drops the fraction, so 3.9 gives 3, and a drag that stays on the same whole number emits
    // nothing further.
    m_pUi->m_pISE->setValue(int(value));
}

void CEnvelopeDataDock::SlotIMaxChanged(double value)
{
    m_pUi->m_pIEE->setValue(int(value));
}

void CEnvelopeDataDock::SlotJMinChanged(double value)
{
    m_pUi->m_pJSE->setValue(int(value));
}

void CEnvelopeDataDock::SlotJMaxChanged(double value)
{
    m_pUi->m_pJEE->setValue(int(value));
}

void CEnvelopeDataDock::SlotKMinChanged(double value)
{
    m_pUi->m_pKSE->setValue(int(value));
}

void CEnvelopeDataDock::SlotKMaxChanged(double value)
{
    m_pUi->m_pKEE->setValue(int(value));
}

void CEnvelopeDataDock::on_m_pISE_valueChanged(int value)
{
    // Reached by typing and arrow clicks as well as through the slider slot, so both kinds of
    // input share one path into the zone.
    changeLimit(0, true, value);
}

void CEnvelopeDataDock::on_m_pIEE_valueChanged(int value)
{
    changeLimit(0, false, value);
}

void CEnvelopeDataDock::on_m_pJSE_valueChanged(int value)
{
    changeLimit(1, true, value);
}

void CEnvelopeDataDock::on_m_pJEE_valueChanged(int value)
{
    changeLimit(1, false, value);
}

void CEnvelopeDataDock::on_m_pKSE_valueChanged(int value)
{
    changeLimit(2, true, value);
}

void CEnvelopeDataDock::on_m_pKEE_valueChanged(int value)
{
    changeLimit(2, false, value);
}

// ---------------------------------------------------------------- usage

void CEnvelopeDataDock::changeUsage(EnvelopeUsage_e usage)
{
    if (getIsLoading())
        return;
    CZone* zone = locateEnvelope();
    CDravoSimulation* simulation = getSimulation();
    if (!zone || !simulation)
        return;
    CLoadingGuard guard(this);
    simulation->startItemsAction(QVector<const CItem*>{zone});
    zone->setEnvelopeUsage(getEnvelopeId(), usage);
    simulation->endAction(false);
    // Setting both boxes keeps them exclusive: ticking Revive while Kill is on clears Kill.
    // setChecked does not emit clicked, so this does not call changeUsage again.
    m_pUi->m_pKillRegionCB->setChecked(usage == EnvelopeUsageKill);
    m_pUi->m_pReviveRegionCB->setChecked(usage == EnvelopeUsageRevive);
}

void CEnvelopeDataDock::on_m_pKillRegionCB_clicked(bool checked)
{
    // Unticking returns the envelope to plain usage; it does not switch to the other region.
    changeUsage(checked ? EnvelopeUsageKill : EnvelopeUsagePlain);
}

void CEnvelopeDataDock::on_m_pReviveRegionCB_clicked(bool checked)
{
    changeUsage(checked ? EnvelopeUsageRevive : EnvelopeUsagePlain);
}

// ---------------------------------------------------------------- cut list

void CEnvelopeDataDock::refreshCutItems()
{
    CLoadingGuard guard(this);
    CTableWidget* table = m_pUi->m_pCutHolesTable;
    // The lists are emptied before the early return below, so they never hold cells of a table
    // that was cleared.
    m_CutCells.clear();
    m_CutIds.clear();
    CZone* zone = locateEnvelope();
    CDravoSimulation* simulation = getSimulation();
    if (!zone || !simulation) {
        table->setRowCount(0);
        return;
    }
    // Fills the table and both lists together; a cell and its item id share the same index in
    // m_CutCells and m_CutIds.
    fillItemTable(table, simulation, zone->getEnvelopeSubjectIdList(getEnvelopeId()), &m_CutIds, &m_CutCells);
}

void CEnvelopeDataDock::handleMimeData(qint64, const QMimeData* mime)
{
    CZone* zone = locateEnvelope();
    CDravoSimulation* simulation = getSimulation();
    SSelectionDragData data;
    if (!zone || !simulation || !CDragData::readSelection(mime, &data))
        return;
    // Item ids are meaningful only within their own simulation, so a drop from another one is
    // refused, as is a drop from any source but the items panel.
    if (data.source != CDragData::SourceItemPanel || data.simulationId != getSimulationId() || data.itemIds.isEmpty())
        return;
    simulation->startItemsAction(QVector<const CItem*>{zone});
    // Ids and masks are paired by index, and the loop stops at the end of the shorter list.
    for (int i = 0; i < data.itemIds.size() && i < data.masks.size(); ++i) {
        const qint64 id = data.itemIds.at(i);
        const CItem* item = simulation->getItem(id, -1);
        // Only a zone, body or formation of this simulation, as its own mask says, and never the zone itself.
        if (id == zone->getId() || !item || !isSubjectMask(data.masks.at(i)) || item->getMask() != data.masks.at(i))
            continue;
        zone->addEnvelopeSubject(getEnvelopeId(), id);
    }
    simulation->endAction(false);
    refreshCutItems();
}

void CEnvelopeDataDock::SlotDeleteCutItem(QList<QTableWidgetItem*> items, qint64)
{
    CZone* zone = locateEnvelope();
    CDravoSimulation* simulation = getSimulation();
    if (!zone || !simulation)
        return;
    m_pUi->m_pCutHolesTable->clearSelection();
    simulation->startItemsAction(QVector<const CItem*>{zone});
    for (QTableWidgetItem* cell : items) {
        // The cell is found by its pointer, not its row, so the lookup still works after sorting.
        // m_CutIds does not change until refreshCutItems runs after the loop, which keeps the
        // indexes valid meanwhile.
        const int index = m_CutCells.indexOf(cell);
        if (index >= 0)
            zone->removeEnvelopeSubject(getEnvelopeId(), m_CutIds.at(index));
    }
    simulation->endAction(false);
    refreshCutItems();
}

void CEnvelopeDataDock::SlotRefreshRelativeLists()
{
    refreshCutItems();
}

void CEnvelopeDataDock::SlotMouseRelease(Qt::MouseButton button, qint64)
{
    if (button != Qt::RightButton)
        return;
    QMenu menu;
    // Selecting needs at least one chosen cell, whereas the check list can be opened on an empty
    // table.
    m_pUi->actionSelect_Items->setEnabled(!m_pUi->m_pCutHolesTable->selectedItems().isEmpty());
    m_pUi->actionModify_Cutted_Items->setEnabled(true);
    // The menu only borrows these actions; they belong to the form and outlive the local menu.
    menu.addAction(m_pUi->actionSelect_Items);
    menu.addAction(m_pUi->actionModify_Cutted_Items);
    // The menu triggers the chosen action, which runs its slot.
    Prompt().menu(&menu, QCursor::pos());
}

void CEnvelopeDataDock::on_actionSelect_Items_triggered()
{
    if (!getSimulation())
        return;
    QVector<qint64> ids;
    for (QTableWidgetItem* cell : m_pUi->m_pCutHolesTable->selectedItems()) {
        const int index = m_CutCells.indexOf(cell);
        if (index >= 0)
            ids.append(m_CutIds.at(index));
    }
    // Uses selectOnly on the active view, so the cut items picked in the table replace the
    // selection there.
    SelectableManager()->selectOnly(WidgetManager()->getActiveViewId(), getSimulationId(), ids);
}

void CEnvelopeDataDock::on_actionModify_Cutted_Items_triggered()
{
    CZone* zone = locateEnvelope();
    CDravoSimulation* simulation = getSimulation();
    if (!zone || !simulation)
        return;
    // The check list works with selectable ids, so item ids are translated on the way in and back
    // on the way out. Both translations must use this same view id.
    const qint64 viewId = WidgetManager()->getActiveViewId();
    QVector<qint64> excluded;
    // The zone's own selectable is excluded, matching handleMimeData, which skips the zone's own
    // id.
    if (const ISelectable* main = zone->getMainSelectable(viewId))
        excluded.append(main->getSelectableId());
    const QVector<qint64> ticked =
        simulation->getSelectableIdFromItemIdList(zone->getEnvelopeSubjectIdList(getEnvelopeId()), viewId);
    CCheckList dialog;
    dialog.initializeList(true, getSimulationId(), viewId, tr("Check Envelope Cut Items"),
                          QVector<qint64>{DravoMask::Formations, DravoMask::Bodies, DravoMask::Zones}, ticked,
                          excluded);
    // Cancelling returns before an action is started, so it leaves the zone untouched.
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    const QVector<qint64> chosen = simulation->getItemIdFromSelectableIdList(dialog.getResultIds(), viewId);
    m_pUi->m_pCutHolesTable->clearSelection();
    const QVector<qint64> listed = m_CutIds;
    simulation->startItemsAction(QVector<const CItem*>{zone});
    // Only the differences are applied. With 4 and 7 listed and 7 and 9 chosen, 4 is removed, 9 is
    // added and 7 is not touched.
    for (qint64 id : listed)
        if (!chosen.contains(id))
            zone->removeEnvelopeSubject(getEnvelopeId(), id);
    for (qint64 id : chosen)
        if (!listed.contains(id))
            zone->addEnvelopeSubject(getEnvelopeId(), id);
    simulation->endAction(false);
    refreshCutItems();
}

// ---------------------------------------------------------------- frame

void CEnvelopeDataDock::SlotSelectableDoubleClicked(ISelectable* selectable)
{
    SDockObject object;
    if (selectable && dockObjectOf(selectable, &object))
        openOn(selectable->getSimulationId(), {object});
}

// Pairs the owning zone's item id with the envelope id. getZone and getEnvelopeId later read the
// same pair back from the selection.
bool CEnvelopeDataDock::dockObjectOf(const ISelectable* selectable, SDockObject* object) const
{
    if (selectable->getMask() != DravoMask::Envelopes)
        return false;
    const auto* envelope = dynamic_cast<const CDravoEnvelopeSelectable*>(selectable);
    if (!envelope)
        return false;
    *object = {selectable->getItemId(), envelope->getEnvelopeId()};
    return true;
}

void CEnvelopeDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    if (!selectable || !findDravoSimulation(selectable->getSimulationId()))
        return;
    // Runs before the envelope test below because a listed cut item is a zone, body or formation,
    // for which the method would otherwise return first.
    if (selectable->getSimulationId() == getSimulationId() && m_CutIds.contains(selectable->getItemId()))
        refreshCutItems();
    if (selectable->getMask() != DravoMask::Envelopes)
        return;
    auto* envelope = dynamic_cast<CDravoEnvelopeSelectable*>(selectable);
    if (!envelope)
        return;
    const SDockObject gone{selectable->getItemId(), envelope->getEnvelopeId()};
    // Both ids must match, so other envelopes of the same zone stay in the dock. The lambda holds
    // its own copy of the pair and does not depend on the selectable.
    forgetObjects(selectable->getSimulationId(), [gone](const SDockObject& object) { return object == gone; });
}

void CEnvelopeDataDock::SlotRefreshAll()
{
    // A hidden dock skips the reload and keeps its old contents.
    if (isVisible())
        updateData();
}

void CEnvelopeDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}
