/*
 * Keeps what a Dravo dock edits in step with the window's selection, the active simulation and
 * deletions. Objects arrive by openOn or by a followed selection, and both end in takeObjects,
 * which stores them for their simulation and has the derived dock reload through updateData.
 * Switching simulation brings the stored objects back, and forgetObjects thins them out. The two
 * stored lists share their indexes, so they must be changed together. Each change of the edited
 * objects is followed by markSelection, except in forgetSimulation. The remaining functions rename
 * items, list them in a table and move them in or out of a container.
 */
#include "modules/dravo/docks/CDravoItemDock.h"

#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/ModuleType.h"
#include "framework/CItem.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IMainWindow.h"
#include "framework/ISelectable.h"
#include "modules/dravo/model/CDravoSimulation.h"

#include <QCloseEvent>
#include <QTableWidget>

CDravoItemDock::CDravoItemDock(QWidget* parent) : CDockWidget(parent)
{
    m_ReloadTimer.setSingleShot(true);
    // A zero interval fires once control is back in the event loop, after the deletions made in
    // the same turn.
    m_ReloadTimer.setInterval(0);
    connect(&m_ReloadTimer, &QTimer::timeout, this, [this] {
        if (m_bReloadPending)
            updateData();
        m_bReloadPending = false;
    });
}

CDravoItemDock::~CDravoItemDock() = default;

QVector<qint64> CDravoItemDock::getSelectedItemIds() const
{
    QVector<qint64> ids;
    ids.reserve(m_Selection.size());
    for (const SDockObject& object : m_Selection)
        ids.append(object.itemId);
    return ids;
}

CDravoSimulation* CDravoItemDock::getSimulation() const
{
    return findDravoSimulation(m_nSimulationId);
}

CDravoSimulation* CDravoItemDock::findDravoSimulation(qint64 simulationId)
{
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    // The module type is tested before the cast, so a simulation of another module gives null.
    if (!simulation || simulation->getModuleType() != qint64(ModuleTypeDravo))
        return nullptr;
    return dynamic_cast<CDravoSimulation*>(simulation);
}

void CDravoItemDock::setSimulationId(qint64 simulationId)
{
    const int stored = m_StoredSimulationIds.indexOf(simulationId);
    if (stored >= 0) {
        m_nSimulationId = simulationId;
        m_Selection = m_StoredSelections.at(stored);
    } else {
        // With nothing stored the dock holds -1 rather than the new id, so getSimulation looks up
        // no real simulation until takeObjects sets one.
        m_nSimulationId = -1;
        m_Selection.clear();
    }
    markSelection();
    updateData();
    const bool available = findDravoSimulation(simulationId) != nullptr;
    setIsAvailable(available);
    if (!available)
        hideDock();
}

void CDravoItemDock::setViewSimulationId(qint64, qint64 simulationId)
{
    setSimulationId(simulationId);
}

void CDravoItemDock::hideDock()
{
    // The lookup needs the current id, so it comes before the reset to -1.
    const int stored = m_StoredSimulationIds.indexOf(m_nSimulationId);
    if (stored >= 0) {
        m_StoredSimulationIds.remove(stored);
        m_StoredSelections.remove(stored);
    }
    m_nSimulationId = -1;
    m_Selection.clear();
    markSelection();
    hide();
}

CDravoItemDock::OpenResult_e CDravoItemDock::openOn(qint64 simulationId, const QVector<SDockObject>& objects)
{
    // A refusal returns before the signal, so the other docks stay open.
    if (!getIsAvailable() || objects.isEmpty() || !findDravoSimulation(simulationId))
        return OpenRefused;
    emit SignalCloseExcept(this);
    const OpenResult_e result = takeObjects(simulationId, objects) ? OpenLoaded : OpenUnchanged;
    show();
    raise();
    return result;
}

bool CDravoItemDock::takeObjects(qint64 simulationId, const QVector<SDockObject>& objects)
{
    const int stored = m_StoredSimulationIds.indexOf(simulationId);
    if (stored >= 0) {
        m_StoredSelections[stored] = objects;
    } else {
        m_StoredSimulationIds.append(simulationId);
        m_StoredSelections.append(objects);
    }
    // The same objects again only refresh the title mark; the widgets are not filled a second
    // time, and openOn reports OpenUnchanged.
    if (simulationId == m_nSimulationId && objects == m_Selection) {
        markSelection();
        return false;
    }
    m_nSimulationId = simulationId;
    m_Selection = objects;
    markSelection();
    updateData();
    return true;
}

// On false the list still holds the objects gathered before the one that failed; an empty input
// gives true and an empty list.
bool CDravoItemDock::dockObjectsOf(const QVector<ISelectable*>& selectables, QVector<SDockObject>* objects) const
{
    objects->clear();
    for (const ISelectable* selectable : selectables) {
        SDockObject object;
        if (!selectable || !dockObjectOf(selectable, &object))
            return false;
        objects->append(object);
    }
    return true;
}

bool CDravoItemDock::itemObjectOf(const ISelectable* selectable, qint64 mask, SDockObject* object)
{
    if (selectable->getMask() != mask)
        return false;
    *object = {selectable->getItemId(), -1};
    return true;
}

void CDravoItemDock::SlotSelectionChanged(QVector<ISelectable*> selection)
{
    // A hidden dock that edits nothing has nothing to follow or to mark: it takes the selection
    // once it edits objects.
    if (!isVisible() && m_Selection.isEmpty()) {
        // Records that m_Selected is now out of date, so that markSelection fetches the selection
        // when the dock next edits something.
        m_bSelectedTaken = false;
        markSelection();
        return;
    }
    takeSelection(selection);
    // A hidden dock waits for a double click; a shown one follows the selected objects of its kind.
    const bool follow = m_Selected.isSingle() || (getEditsSeveral() && m_Selected.isOnlyOfKind());
    // takeObjects marks the title itself, so markSelection is called directly only when nothing is
    // taken.
    if (isVisible() && getIsAvailable() && follow && findDravoSimulation(m_Selected.getSimulationId()))
        takeObjects(m_Selected.getSimulationId(), m_Selected.getObjects());
    else
        markSelection();
}

void CDravoItemDock::takeSelection(const QVector<ISelectable*>& selection)
{
    m_Selected.take(selection, [this](const ISelectable* selectable, SDockObject* object) {
        return dockObjectOf(selectable, object);
    });
    m_bSelectedTaken = true;
}

void CDravoItemDock::markSelection()
{
    // Objects edited are compared with the selection the window told last, as the window holds it.
    if (!m_bSelectedTaken && !m_Selection.isEmpty()) {
        auto* window = dynamic_cast<IMainWindow*>(WidgetManager()->getWidget(WidgetMainWindow));
        const qint64 viewId = window ? window->getActiveViewId() : -1;
        takeSelection(window ? SelectableManager()->getSelectedSelectableList(
                                   viewId, window->getActiveSimulationId(viewId), -1)
                             : QVector<ISelectable*>());
    }
    const bool other = !m_Selection.isEmpty() && m_Selected.differFrom(m_nSimulationId, m_Selection);
    // The title is rebuilt only when the mark flips; callers that change the objects refresh the
    // rest themselves.
    if (other == getEditsOtherThanSelection())
        return;
    setEditsOtherThanSelection(other);
    refreshTitle();
}

// Suppose 4, 7 and 9 are shown and 4 and 7 are deleted in one turn. The first call reloads with 7
// and 9 and starts the timer; the second only renews the title and sets the pending flag; the
// timer then reloads once with 9.
void CDravoItemDock::forgetObjects(qint64 simulationId, const std::function<bool(const SDockObject&)>& gone)
{
    const int stored = m_StoredSimulationIds.indexOf(simulationId);
    if (stored < 0)
        return;
    QVector<SDockObject> kept;
    for (const SDockObject& object : m_StoredSelections.at(stored))
        if (!gone(object))
            kept.append(object);
    // Nothing matched, so the widgets are left alone.
    if (kept.size() == m_StoredSelections.at(stored).size())
        return;
    if (kept.isEmpty()) {
        m_StoredSimulationIds.remove(stored);
        m_StoredSelections.remove(stored);
        if (simulationId == m_nSimulationId) {
            m_nSimulationId = -1;
            // The selection is emptied before updateData, so the reload does not look for removed
            // objects, and only then is the dock closed.
            m_Selection.clear();
            markSelection();
            updateData();
            closeForRemovedObject();
        }
        return;
    }
    m_StoredSelections[stored] = kept;
    if (simulationId == m_nSimulationId) {
        m_Selection = kept;
        markSelection();
        // Objects often go together (a deletion of many, a simulation closed): the first to go
        // reloads the rest at once, those going with it before control is back in the event loop
        // leave one reload for then.
        if (!m_ReloadTimer.isActive()) {
            updateData();
            m_ReloadTimer.start();
        } else {
            refreshTitle();
            m_bReloadPending = true;
        }
    }
}

bool CDravoItemDock::hasStoredSelection(qint64 simulationId) const
{
    return m_StoredSimulationIds.contains(simulationId);
}

// The objects shown now stay in m_Selection; only what a later switch would restore is dropped.
void CDravoItemDock::forgetAllSelections()
{
    m_StoredSimulationIds.clear();
    m_StoredSelections.clear();
}

void CDravoItemDock::closeEvent(QCloseEvent* event)
{
    hideDock();
    event->accept();
}

bool CDravoItemDock::renameItem(CItem* item, const QString& text)
{
    CDravoSimulation* simulation = getSimulation();
    // An empty or unchanged name returns here, so it leaves no undo step.
    if (!simulation || !item || text.isEmpty() || item->getName(0) == text)
        return false;
    simulation->startItemsAction(QVector<const CItem*>{item});
    item->setName(text, 0);
    simulation->endAction(false);
    // Success is judged by reading the name back; after a refusal updateData puts the kept name
    // into the editor again.
    if (item->getName(0) != text) {
        updateData();
        return false;
    }
    item->updateSelectableInItemPanel(-1);
    return true;
}

void CDravoItemDock::fillItemTable(QTableWidget* table, const CDravoSimulation* simulation, const QVector<qint64>& ids,
                                   QVector<qint64>* shownIds, QList<QTableWidgetItem*>* cells, Qt::ItemFlags flags)
{
    // With sorting on, setItem could move the row just filled, and the next row number would then
    // point at the wrong place.
    table->setSortingEnabled(false);
    table->setRowCount(ids.size());
    CModuleInterface* module = simulation ? ModuleManager()->getModule(simulation->getModuleType()) : nullptr;
    int row = 0;
    for (qint64 id : ids) {
        const CItem* item = simulation ? simulation->getItem(id, -1) : nullptr;
        if (!item)
            continue;
        auto* cell = new QTableWidgetItem(item->getFullName());
        Preferences()->updateFont(cell, false);
        cell->setData(Qt::DecorationRole, module ? module->getMaskIcon(item->getMask()) : QIcon());
        if (flags != Qt::ItemFlags())
            cell->setFlags(flags);
        // The table owns the cell from here on; the caller's list only borrows the pointer, which
        // dies when the table drops the cell.
        table->setItem(row++, 0, cell);
        shownIds->append(id);
        cells->append(cell);
    }
    // Turning sorting on reorders the rows at once, so the two lists keep the order of the ids,
    // not that of the display.
    table->setSortingEnabled(true);
    // Items that are gone leave spare rows: three ids with one missing fill two rows, and the
    // third is cut off here.
    table->setRowCount(row);
}

// With 1, 2, 3 inside, 2, 3, 4 offered and 3, 4 chosen, 2 goes out and 4 comes in. Item 3 is
// untouched, and 1 stays because it was not offered.
void CDravoItemDock::changeItemsInside(CDravoSimulation* simulation, CItem* container, const QVector<qint64>& inside,
                                       const QVector<qint64>& offered, const QVector<qint64>& chosen)
{
    QVector<qint64> out;
    for (qint64 id : inside)
        if (offered.contains(id) && !chosen.contains(id))
            out.append(id);
    QVector<qint64> in;
    for (qint64 id : chosen)
        if (!inside.contains(id))
            in.append(id);
    // The action starts before the first move, while the incoming items still have their old
    // parents, so that those parents are part of it.
    simulation->startItemsAction(simulation->getWithParentIdList(QVector<qint64>{container->getId()} + out + in));
    for (qint64 id : out)
        container->removeChild(id);
    for (qint64 id : in)
        container->addChild(id, false);
    simulation->endAction(false);
}

// With the id and objects reset, takeObjects finds a difference even for equal ids and loads the
// widgets again.
void CDravoItemDock::forgetSimulation(qint64 simulationId)
{
    if (simulationId != m_nSimulationId)
        return;
    m_nSimulationId = -1;
    m_Selection.clear();
}
