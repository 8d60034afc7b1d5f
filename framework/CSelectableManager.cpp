/*
 * Keeps the register of selectables by view, simulation and item, answers look-ups over it,
 * changes their selected state, and saves and restores references to them as bytes. addSelectable
 * enters a selectable in the lists and the item index. unregister drops it from the count table
 * and the item index at once but leaves the lists to takeOutUnlisted, which runs before they are
 * next read. Removal announces first, then unregisters, then hands the object to a deferred
 * disposal. In queries a view or simulation id of -1 stands for all of them, mask -1 for no filter
 * and mask -2 for the module's mask.
 */
#include "framework/CSelectableManager.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CDrawableManager.h"
#include "framework/CItem.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IDrawable.h"
#include "framework/IItemPanel.h"
#include "framework/ISelectable.h"
#include "framework/ISimulation.h"
#include "framework/IVariableService.h"
#include "framework/SelectableDisposal.h"
#include "framework/SelectableRegistrations.h"

#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <vector>

namespace
{
// Start value of the minimum and maximum searches: a search over nothing returns it untouched, so
// an empty range has its minimum above its maximum.
const double g_dLargest = std::numeric_limits<double>::max();

// Bumped at every registration and unregistration, on the application's thread.
quint64 g_nRegistrationRevision = 1;

// The open simulation with that id, or null.
ISimulation* openSimulation(qint64 simulationId)
{
    return SimulationManager()->getSimulation(simulationId);
}

// The items panel of a simulation in a view, or null.
IItemPanel* itemPanel(qint64 viewId, qint64 simulationId)
{
    return SimulationManager()->getItemPanel(viewId, simulationId);
}

// The mask filter: -1 passes everything, otherwise a positive mask with no bit outside the filter.
bool passesMask(qint64 tested, qint64 filter)
{
    // With filter 6 (bits 1 and 2), masks 2 and 6 pass; 3 fails because bit 0 lies outside, and 0
    // or a negative mask fails under any filter but -1.
    return filter == -1 || (tested > 0 && (tested & ~filter) == 0);
}

// Position at which a selectable with that id keeps the list in ascending id order. A new
// selectable's id is most often the largest: the end is looked at first.
int insertPosition(const QVector<ISelectable*>& list, qint64 id)
{
    // Equal ids count as smaller, so a new entry lands behind those with its own id; addSelectable
    // relies on this to find duplicates. Past this test the last id is larger than the new one, so
    // the answer lies within the list. For ids 3, 5, 5, 9 and a new 5 the bisection goes to 2,
    // then 3, and returns 3.
    if (list.isEmpty() || list.constLast()->getSelectableId() <= id)
        return list.size();
    int lo = 0;
    int hi = list.size() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (list.at(mid)->getSelectableId() <= id)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Takes the entries at the positions (ascending, distinct) out of the list, moving each run
// between them once.
template <typename T> void removePositions(QVector<T>& list, const std::vector<int>& positions)
{
    // From a b c d e with positions 1 and 3: c moves to place 1, e to place 2, and the list is cut
    // to three entries, a c e. Unsorted or repeated positions would overwrite entries that stay.
    if (positions.empty())
        return;
    T* data = list.data();
    int write = positions.front();
    for (size_t p = 0; p < positions.size(); ++p) {
        const int end = p + 1 < positions.size() ? positions[p + 1] : list.size();
        for (int read = positions[p] + 1; read < end; ++read)
            data[write++] = std::move(data[read]);
    }
    list.resize(write);
}
} // namespace

// A caller that remembers this number can tell whether registrations changed since by comparing it
// again. It starts at 1, so a remembered 0 stands for "not looked yet".
quint64 SelectableRegistrations::revision()
{
    return g_nRegistrationRevision;
}

// Deletes the selectables it was given, in the order given, when the event loop takes its own
// deferred delete: the selectables removed together cost one posted event. They are its children,
// so that one deleted before leaves it.
namespace
{
// The last number handed to a disposal, and the number of the one now deleting its selectables, 0
// when none is.
quint64 g_nLastDisposal = 0;
quint64 g_nRunningDisposal = 0;
} // namespace

// Code run from a selectable's destructor can tell by an equal, non-zero number that two deletions
// belong to the same disposal.
quint64 runningSelectableDisposal()
{
    return g_nRunningDisposal;
}

class CSelectableDisposal : public QObject
{
public:
    explicit CSelectableDisposal(CSelectableManager* manager) : m_pManager(manager) {}
    ~CSelectableDisposal() override
    {
        // A disposal destroyed while still open must not be given further selectables by
        // disposeLater. The manager itself may be gone by now, hence the guarded pointer.
        if (m_pManager && m_pManager->m_pOpenDisposal == this)
            m_pManager->m_pOpenDisposal = nullptr;
        // Deleting a selectable may destroy another disposal inside this one; the outer number is
        // put back afterwards, so the remaining deletions are still seen under their own number.
        const quint64 outer = g_nRunningDisposal;
        // The loop below asks for the first child anew each time, because one deletion may take
        // further children with it; walking a copy of the list could delete those twice.
        g_nRunningDisposal = ++g_nLastDisposal;
        // Before the base announces the disposal's end: by then every selectable is gone.
        while (!children().isEmpty())
            delete children().first();
        g_nRunningDisposal = outer;
    }

private:
    QPointer<CSelectableManager> m_pManager;
};

// The seeds differ per field so that equal ids in two fields do not cancel out in the exclusive
// or: view 3 with simulation 3 would otherwise hash like view 4 with simulation 4.
uint qHash(const CSelectableManager::SItemKey& key, uint seed)
{
    return qHash(key.viewId, seed) ^ qHash(key.simulationId, seed + 1) ^ qHash(key.itemId, seed + 2);
}

CSelectableManager::CSelectableManager() = default;

// Forgets the registered selectables without deleting them: the manager does not own them.
CSelectableManager::~CSelectableManager()
{
    reset();
}

// The position is the common index into all the per-view lists, which therefore grow together; -1
// when nothing was registered in the view.
int CSelectableManager::viewIndex(qint64 viewId) const
{
    return m_nViewIdList.indexOf(viewId);
}

// Accepts the -1 of an unknown view, so the result of viewIndex can be passed on unchecked.
int CSelectableManager::simulationIndex(int view, qint64 simulationId) const
{
    return view < 0 ? -1 : m_nSimulationIdList.at(view).indexOf(simulationId);
}

// A given view is returned even when nothing is registered in it. For -1 the list must not contain
// -1 itself, or the queries that call themselves once per view would never end.
QVector<qint64> CSelectableManager::viewsToVisit(qint64 viewId) const
{
    if (viewId != -1)
        return {viewId};
    QVector<qint64> views = m_nViewIdList;
    views.removeAll(-1);
    return views;
}

// Joins the results in the order the views were first used; a selectable registered in two views
// appears twice.
template <class Query> QVector<ISelectable*> CSelectableManager::joinViews(Query query)
{
    QVector<ISelectable*> result;
    for (qint64 view : viewsToVisit(-1))
        result += query(view);
    return result;
}

// Files the selectable under the view, simulation, item and own id it has at this moment, so these
// must be set before the call. Registering it again in the same place adds no entry, but the
// creation signal is still emitted.
void CSelectableManager::addSelectable(ISelectable* selectable)
{
    // Has to come first: insertPosition reads the ids of listed objects, and unlisted ones may be
    // deleted already. A selectable registered again after a removal must also lose its old
    // entries before the count table knows it again, since the long pass recognises stale entries
    // by their absence there.
    takeOutUnlisted();
    const qint64 viewId = selectable->getViewId();
    // A view entry of -1 would stand for "every view" in the all-view queries.
    if (viewId == -1)
        return;
    const qint64 simulationId = selectable->getSimulationId();
    const qint64 id = selectable->getSelectableId();

    int view = viewIndex(viewId);
    if (view < 0) {
        // All five lists get an entry together, which keeps one index valid for them all. A view
        // stays listed when its last selectable goes, so its index holds until reset.
        view = m_nViewIdList.size();
        m_nViewIdList.append(viewId);
        m_pSelectableList.append(QVector<ISelectable*>());
        m_nSelectableIdList.append(QVector<qint64>());
        m_nSimulationIdList.append(QVector<qint64>());
        m_pSimulationSelectableList.append(QVector<QVector<ISelectable*>>());
    }
    // One look-up: a selectable new to the manager counts 0.
    int& registrations = m_nRegisteredCount[selectable];
    // A count of 0 spares the linear search of the view's list, the usual case when many new
    // selectables are added. The pointer and its id are appended together because getSelectable
    // finds the one by the position of the other.
    if (registrations == 0 || !m_pSelectableList.at(view).contains(selectable)) {
        m_pSelectableList[view].append(selectable);
        m_nSelectableIdList[view].append(id);
        ++registrations;
        ++g_nRegistrationRevision;
    }
    int simulation = simulationIndex(view, simulationId);
    if (simulation < 0) {
        simulation = m_nSimulationIdList.at(view).size();
        m_nSimulationIdList[view].append(simulationId);
        m_pSimulationSelectableList[view].append(QVector<ISelectable*>());
    }
    // The list stays in ascending id order for the bisection look-up, also for
    // selectables moved in from another view; a second registration is skipped.
    QVector<ISelectable*>& list = m_pSimulationSelectableList[view][simulation];
    // The position lies behind all entries of the same id, so walking back over them is enough to
    // find this selectable. With ids 4, 7, 7 and a new 7 the position is 3; entries 2 and 1 are
    // compared and the walk stops at the 4.
    const int position = insertPosition(list, id);
    bool registered = false;
    for (int i = position - 1; i >= 0 && list.at(i)->getSelectableId() == id; --i)
        registered = registered || list.at(i) == selectable;
    if (!registered) {
        list.insert(position, selectable);
        fileUnderItem(selectable, viewId);
    }

    // The panel is held before the signal goes out, so whatever the listeners add to it in answer
    // already falls under the hold.
    if (m_nEntryAdditionDepth > 0)
        if (IItemPanel* panel = itemPanel(viewId, simulationId))
            holdAddingPanel(panel);
    emit SignalSelectableCreated(selectable);
}

// Scopes may nest: the depth is counted on the one shared manager, and the panels touched
// meanwhile are let go when the outermost scope ends.
CSelectableManager::CEntryAdditions::CEntryAdditions()
{
    ++SelectableManager()->m_nEntryAdditionDepth;
}

CSelectableManager::CEntryAdditions::~CEntryAdditions()
{
    CSelectableManager* manager = SelectableManager();
    if (--manager->m_nEntryAdditionDepth == 0)
        letPanelsGo(manager->m_AddingPanels, &IItemPanel::holdEntryAdditions);
}

// Holds a panel once however many selectables it receives, to match the single release in
// letPanelsGo.
void CSelectableManager::holdAddingPanel(IItemPanel* panel)
{
    if (m_AddingPanels.contains(panel))
        return;
    m_AddingPanels.append(panel);
    panel->holdEntryAdditions(true);
}

CSelectableManager::CEntryRemovals::CEntryRemovals()
{
    ++SelectableManager()->m_nEntryRemovalDepth;
}

// The end of the outermost scope closes the open disposal before the panels let go, so a removal
// set off by a panel does not join the finished group.
CSelectableManager::CEntryRemovals::~CEntryRemovals()
{
    CSelectableManager* manager = SelectableManager();
    if (--manager->m_nEntryRemovalDepth == 0) {
        manager->m_pOpenDisposal = nullptr;
        letPanelsGo(manager->m_HeldPanels, &IItemPanel::holdEntryRemovals);
    }
}

// The member function passed in chooses between the addition and the removal hold, and false ends
// it. A panel destroyed in the meantime has become null in the list and is skipped.
void CSelectableManager::letPanelsGo(QVector<QPointer<IItemPanel>>& panels, void (IItemPanel::*hold)(bool))
{
    // Taken first: a panel letting go may hold again.
    const QVector<QPointer<IItemPanel>> held = panels;
    panels.clear();
    for (const QPointer<IItemPanel>& panel : held)
        if (panel)
            (panel.data()->*hold)(false);
}

// Outside a removal scope nothing would release the panel, so it is not held and takes its entry
// out at once.
void CSelectableManager::holdPanel(IItemPanel* panel)
{
    if (m_nEntryRemovalDepth == 0 || m_HeldPanels.contains(panel))
        return;
    m_HeldPanels.append(panel);
    panel->holdEntryRemovals(true);
}

// Listeners and the panel are told while the selectable is still registered and carries its ids,
// so they can still look it up. Without deleteLater the object stays alive and can be registered
// again, as moveSelectable does.
void CSelectableManager::removeSelectable(ISelectable* selectable, bool deleteLater)
{
    emit SignalSelectableDeleted(selectable);
    if (IItemPanel* panel = itemPanel(selectable->getViewId(), selectable->getSimulationId())) {
        holdPanel(panel);
        panel->SlotSelectableDeleted(selectable);
    }
    unregister(selectable);

    if (deleteLater)
        disposeLater({selectable});
}

void CSelectableManager::removeSelectables(const QVector<ISelectable*>& selectables, bool deleteLater)
{
    // Each is announced as removeSelectable does, unless an earlier announcement took it away.
    // The items panels take the entries out of their trees together at the end.
    QVector<ISelectable*> taken;
    taken.reserve(selectables.size());
    // Lives to the end of the function, so the panels stay held through all announcements and
    // disposeLater still finds the scope open and gathers the selectables into one disposal.
    const CEntryRemovals together;
    QVector<ISelectable*> going;
    going.reserve(selectables.size());
    for (ISelectable* selectable : selectables)
        if (isFound(selectable))
            going.append(selectable);
    if (going.size() > 1)
        emit SignalSelectablesGoing(going);
    for (ISelectable* selectable : going) {
        // Looks at the address alone, so it holds even for an object a listener has deleted. It
        // also drops repeats: for a, a, b the second a is no longer registered and is announced
        // and disposed of once.
        if (!isFound(selectable))
            continue;
        emit SignalSelectableDeleted(selectable);
        if (IItemPanel* panel = itemPanel(selectable->getViewId(), selectable->getSimulationId())) {
            holdPanel(panel);
            panel->SlotSelectableDeleted(selectable);
        }
        unregister(selectable);
        taken.append(selectable);
    }

    if (deleteLater)
        disposeLater(taken);
}

// Marks each selectable invalid at once, as it lives on until the event loop deletes it, then
// either posts it by itself or makes it a child of the shared disposal.
void CSelectableManager::disposeLater(const QVector<ISelectable*>& going)
{
    if (going.isEmpty())
        return;
    // One posted event for the selectables removed together: a disposal is posted with the first
    // it takes and takes those that follow, until the removals that go together end or one is
    // posted by itself (owned by another object, or of another thread), so that the selectables
    // are deleted in the order of their removal.
    const bool open = m_nEntryRemovalDepth > 0 || SelectableManager()->m_nEntryRemovalDepth > 0;
    QObject* posted = nullptr;
    for (ISelectable* selectable : going) {
        selectable->setIsValid(false);
        QObject* object = selectable;
        // A selectable with a parent must not be taken from its owner, and Qt allows no parent in
        // another thread; both are posted by themselves. So is a single one outside a scope, where
        // a disposal would gain nothing.
        if ((!open && going.size() == 1) || object->parent() || object->thread() != QThread::currentThread()) {
            object->deleteLater();
            posted = object;
            // Closing the disposal here keeps the order. For A, B, C, D with C owned by another
            // object, A and B go into one disposal, C is posted after it, and D opens a second one
            // posted after C.
            m_pOpenDisposal = nullptr;
            continue;
        }
        if (!m_pOpenDisposal) {
            m_pOpenDisposal = new CSelectableDisposal(this);
            m_pOpenDisposal->deleteLater();
            posted = m_pOpenDisposal;
        }
        object->setParent(m_pOpenDisposal);
    }
    if (!open)
        m_pOpenDisposal = nullptr;
    countGoing(going.size(), posted);
}

// Adds up the removals until control returns to the event loop, then decides once whether they
// were many. The last object posted is remembered, because its destruction marks the end of them
// all.
void CSelectableManager::countGoing(int count, QObject* last)
{
    m_nGoingCount += count;
    // Deletions run in the order they were posted: what was posted last goes last.
    if (last)
        m_pLastGoing = last;
    else if (!m_pLastGoing)
        m_pLastGoing = m_pOpenDisposal;
    if (m_bGoneCheckQueued)
        return;
    m_bGoneCheckQueued = true;
    // One check is queued at a time, and removals made before it runs share it. Giving this object
    // as context drops the check if the manager is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_bGoneCheckQueued = false;
        const bool many = m_nGoingCount >= ManySelectablesGoing;
        m_nGoingCount = 0;
        QObject* last = m_pLastGoing;
        m_pLastGoing.clear();
        if (!many)
            return;
        // A null pointer means the last object is already destroyed, so there is nothing to wait
        // for; otherwise the signal follows its destruction.
        if (!last) {
            emit SignalManySelectablesGone();
            return;
        }
        connect(last, &QObject::destroyed, this, [this] { emit SignalManySelectablesGone(); });
    });
}

// Drops the selectable from all its views at once, whatever its count. A second call finds no
// entry and returns, so it is not put on the unlisted list twice.
void CSelectableManager::unregister(ISelectable* selectable)
{
    // Erased, not removed: the table keeps its size for the selectables registered again soon.
    const auto registered = m_nRegisteredCount.find(selectable);
    if (registered == m_nRegisteredCount.end())
        return;
    m_nRegisteredCount.erase(registered);
    ++g_nRegistrationRevision;
    // Each turn takes out one stored key, and the table entry disappears with the last of them,
    // which ends the loop.
    while (m_ItemKeys.contains(selectable)) {
        const qint64 viewId = m_ItemKeys.constFind(selectable)->first().viewId;
        unfileFromItem(selectable, viewId);
    }
    // The view and simulation lists still hold the pointer; searching them here would cost a scan
    // per removed selectable.
    m_Unlisted.append(selectable);
}

// Brings the lists in line with the count table. Anything that reads or changes them must call
// this first. Unlisted pointers are compared but never followed, since their objects may be gone.
void CSelectableManager::takeOutUnlisted()
{
    if (m_Unlisted.isEmpty())
        return;
    // A few are looked for; many are dropped in one pass over each list, the rest keeping their order.
    const bool few = m_Unlisted.size() <= 8;
    // The ids are passed for a view's own list, which has a parallel id list to be cut at the same
    // places; a simulation's list has none.
    auto compact = [&](QVector<ISelectable*>& list, QVector<qint64>* ids) {
        int write = 0;
        if (few) {
            std::vector<int> positions;
            for (const ISelectable* selectable : qAsConst(m_Unlisted)) {
                const int position = list.indexOf(const_cast<ISelectable*>(selectable));
                if (position >= 0)
                    positions.push_back(position);
            }
            if (positions.empty())
                return;
            // The positions were found in the order of removal, but removePositions needs them
            // ascending.
            std::sort(positions.begin(), positions.end());
            removePositions(list, positions);
            if (ids)
                removePositions(*ids, positions);
            return;
        }
        // With b unregistered in a b c d, a stays, c moves to place 1 and d to place 2, and the
        // list is cut to three.
        const int n = list.size();
        for (int read = 0; read < n; ++read) {
            // What is listed and no longer registered is unlisted (no selectable is registered
            // before the lists lose the unlisted ones).
            if (!m_nRegisteredCount.contains(list.at(read)))
                continue;
            if (write != read) {
                list[write] = list.at(read);
                if (ids)
                    (*ids)[write] = ids->at(read);
            }
            ++write;
        }
        list.resize(write);
        if (ids)
            ids->resize(write);
    };
    for (int view = 0; view < m_nViewIdList.size(); ++view) {
        compact(m_pSelectableList[view], &m_nSelectableIdList[view]);
        QVector<QVector<ISelectable*>>& simulations = m_pSimulationSelectableList[view];
        // Runs backwards so that removing an emptied simulation does not shift those still to be
        // visited. Its id goes with it, which keeps the two lists parallel.
        for (int simulation = simulations.size() - 1; simulation >= 0; --simulation) {
            compact(simulations[simulation], nullptr);
            if (simulations.at(simulation).isEmpty()) {
                simulations.removeAt(simulation);
                m_nSimulationIdList[view].removeAt(simulation);
            }
        }
    }
    m_Unlisted.clear();
}

void CSelectableManager::moveSelectable(ISelectable* selectable, qint64 viewId)
{
    // A view id of -1 is no place to register under; the selectable stays where it is.
    if (viewId == -1)
        return;
    // The view id changes between the two calls: the removal finds the old panel by the old id,
    // and the registration files under the new one. Listeners see a deletion followed by a
    // creation, though the object is the same.
    removeSelectable(selectable, false);
    selectable->setViewId(viewId);
    addSelectable(selectable);
}

void CSelectableManager::updateSelectable(ISelectable* selectable)
{
    if (IItemPanel* panel = itemPanel(selectable->getViewId(), selectable->getSimulationId()))
        panel->updateSelectable(selectable);
    emit SignalUpdateSelectable(selectable);
}

// Touches the items panel alone; unlike updateSelectable it emits no signal.
void CSelectableManager::highlightChanged(ISelectable* selectable)
{
    if (IItemPanel* panel = itemPanel(selectable->getViewId(), selectable->getSimulationId()))
        panel->updateHighlight(selectable);
}

// Compares the address without reading the object, so a pointer to a deleted selectable may be
// asked about.
bool CSelectableManager::isFound(ISelectable* selectable) const
{
    return m_nRegisteredCount.contains(selectable);
}

// The key is stored beside the filing, so the selectable can be found under its old item after its
// own item id has changed.
void CSelectableManager::fileUnderItem(ISelectable* selectable, qint64 viewId)
{
    const SItemKey key{viewId, selectable->getSimulationId(), selectable->getItemId()};
    QVector<ISelectable*>& list = m_ItemSelectables[key];
    list.insert(insertPosition(list, selectable->getSelectableId()), selectable);
    m_ItemKeys[selectable].append(key);
}

// Works from the key stored at filing, not from the present item id, and takes out one key of the
// view. An item's list is erased once empty, so the index keeps no entries for items without
// selectables.
void CSelectableManager::unfileFromItem(ISelectable* selectable, qint64 viewId)
{
    const auto keys = m_ItemKeys.find(selectable);
    if (keys == m_ItemKeys.end())
        return;
    for (int k = 0; k < keys->size(); ++k) {
        const SItemKey key = keys->at(k);
        if (key.viewId != viewId)
            continue;
        const auto list = m_ItemSelectables.find(key);
        if (list != m_ItemSelectables.end()) {
            list->removeOne(selectable);
            if (list->isEmpty())
                m_ItemSelectables.erase(list);
        }
        keys->remove(k);
        break;
    }
    if (keys->isEmpty())
        m_ItemKeys.erase(keys);
}

// To be called after the selectable has its new item id. A selectable filed under item 10 that now
// says 11 is taken from the list of 10 and inserted in that of 11; one that is not registered has
// no keys and is left alone.
void CSelectableManager::itemIdChanged(ISelectable* selectable)
{
    // A copy, because unfiling and filing change the stored keys during the loop.
    const SItemKeys keys = m_ItemKeys.value(selectable);
    for (const SItemKey& key : keys) {
        if (key.itemId == selectable->getItemId())
            continue;
        unfileFromItem(selectable, key.viewId);
        fileUnderItem(selectable, key.viewId);
    }
}

// Takes one of three ways: the first hit over all views, a linear search of a view's id list when
// the simulation is open, or a bisection of one simulation's list, which needs that list in
// ascending id order. Null when nothing matches.
ISelectable* CSelectableManager::getSelectable(qint64 viewId, qint64 simulationId, qint64 selectableId) const
{
    // The manager is never const itself; this only brings its lists up to date.
    const_cast<CSelectableManager*>(this)->takeOutUnlisted();
    if (viewId == -1) {
        for (qint64 view : viewsToVisit(-1)) {
            if (ISelectable* found = getSelectable(view, simulationId, selectableId))
                return found;
        }
        return nullptr;
    }
    const int view = viewIndex(viewId);
    if (view < 0)
        return nullptr;
    if (simulationId == -1) {
        const int position = m_nSelectableIdList.at(view).indexOf(selectableId);
        return position >= 0 ? m_pSelectableList.at(view).at(position) : nullptr;
    }
    const int simulation = simulationIndex(view, simulationId);
    if (simulation < 0)
        return nullptr;
    const QVector<ISelectable*>& list = m_pSimulationSelectableList.at(view).at(simulation);
    const int n = list.size();
    if (n == 0)
        return nullptr;
    const qint64 first = list.first()->getSelectableId();
    const qint64 last = list.last()->getSelectableId();
    // Both ends are compared first, so the bisection starts with the id strictly between them; a
    // list of two is then already settled.
    if (selectableId == first)
        return list.first();
    if (selectableId == last)
        return list.last();
    if (selectableId < first || selectableId > last || n < 3)
        return nullptr;
    int lo = 0;
    int hi = n - 1;
    // The id stays strictly between those at lo and hi, so neighbouring bounds mean it is absent.
    // In 2, 5, 8, 11 a search for 8 tries 5, then hits 8; a search for 7 tries 5 and 8 and ends
    // with nothing between them.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        const qint64 midId = list.at(mid)->getSelectableId();
        if (midId == selectableId)
            return list.at(mid);
        if (midId < selectableId)
            lo = mid;
        else
            hi = mid;
    }
    return nullptr;
}

QVector<qint64> CSelectableManager::convertSelectableToId(const QVector<ISelectable*>& selectables) const
{
    QVector<qint64> ids;
    ids.reserve(selectables.size());
    for (ISelectable* selectable : selectables)
        ids.append(selectable->getSelectableId());
    return ids;
}

// An unknown id gives a null entry, so the result matches the input position by position; callers
// have to expect nulls.
QVector<ISelectable*> CSelectableManager::convertIdToSelectable(const QVector<qint64>& selectableIds) const
{
    QVector<ISelectable*> selectables;
    selectables.reserve(selectableIds.size());
    for (qint64 id : selectableIds)
        selectables.append(getSelectable(-1, -1, id));
    return selectables;
}

// Each mask comes once, in the order first met.
QVector<qint64> CSelectableManager::getSelectableMaskList(const QVector<ISelectable*>& selectables) const
{
    QVector<qint64> masks;
    for (ISelectable* selectable : selectables) {
        const qint64 mask = selectable->getMask();
        if (!masks.contains(mask))
            masks.append(mask);
    }
    return masks;
}

// Translates -2 into the mask the simulation's module gives; with no open simulation or no module
// it becomes -1, which filters nothing. Other masks pass through unchanged.
qint64 CSelectableManager::getUsedMask(qint64 simulationId, qint64 mask) const
{
    if (mask != -2)
        return mask;
    ISimulation* simulation = openSimulation(simulationId);
    if (!simulation)
        return -1;
    CModuleInterface* module = ModuleManager()->getModule(qint64(simulation->getModuleType()));
    return module ? module->getMask(simulationId) : -1;
}

// Gives the live list, not a copy: later registrations change it, and a new view may move it, so
// the reference should not be kept. Unknown views share one empty list, which callers must leave
// empty.
QVector<ISelectable*>& CSelectableManager::getAllViewSelectableList(qint64 viewId)
{
    takeOutUnlisted();
    const int view = viewIndex(viewId);
    return view >= 0 ? m_pSelectableList[view] : m_pEmptySelectableList;
}

QVector<ISelectable*>& CSelectableManager::getAllSimulationSelectableList(qint64 viewId, qint64 simulationId)
{
    takeOutUnlisted();
    const int view = viewIndex(viewId);
    if (view < 0)
        return m_pEmptySelectableList;
    if (simulationId == -1)
        return m_pSelectableList[view];
    const int simulation = simulationIndex(view, simulationId);
    return simulation >= 0 ? m_pSimulationSelectableList[view][simulation] : m_pEmptySelectableList;
}

QVector<ISelectable*> CSelectableManager::getSelectableList(const QVector<ISelectable*>& selectables, qint64 mask) const
{
    QVector<ISelectable*> result;
    for (ISelectable* selectable : selectables) {
        if (passesMask(selectable->getMask(), mask))
            result.append(selectable);
    }
    return result;
}

QVector<ISelectable*> CSelectableManager::getSelectableList(qint64 viewId, qint64 simulationId, qint64 mask,
                                                            bool useBaseMask)
{
    if (viewId == -1)
        return joinViews([&](qint64 view) { return getSelectableList(view, simulationId, mask, useBaseMask); });
    // With the base mask the filter is used as given; -2 is not translated.
    const qint64 filter = useBaseMask ? mask : getUsedMask(simulationId, mask);
    // A shared copy, so the loop does not depend on the live list staying unchanged.
    const QVector<ISelectable*> all = getAllSimulationSelectableList(viewId, simulationId);
    if (filter == -1)
        return all;
    QVector<ISelectable*> result;
    for (ISelectable* selectable : all) {
        if (passesMask(useBaseMask ? selectable->getBaseMask() : selectable->getMask(), filter))
            result.append(selectable);
    }
    return result;
}

// Starts from the drawables rather than the registered lists, so the order is theirs. A selectable
// that several visible drawables show is listed once.
QVector<ISelectable*> CSelectableManager::getVisibleSelectableList(qint64 viewId, qint64 simulationId, qint64 mask)
{
    if (viewId == -1)
        return joinViews([&](qint64 view) { return getVisibleSelectableList(view, simulationId, mask); });
    const qint64 filter = getUsedMask(simulationId, mask);
    const QVector<IDrawable*> drawables = DrawableManager()->getDrawableItems(viewId, simulationId);
    QVector<ISelectable*> result;
    QSet<const ISelectable*> listed;
    for (IDrawable* drawable : drawables) {
        if (!drawable->getVisible())
            continue;
        for (ISelectable* selectable : drawable->getSelectableList(filter, true)) {
            if (!listed.contains(selectable)) {
                listed.insert(selectable);
                result.append(selectable);
            }
        }
    }
    return result;
}

QVector<ISelectable*> CSelectableManager::getSelectedSelectableList(qint64 viewId, qint64 simulationId, qint64 mask)
{
    QVector<ISelectable*> result;
    findSelected(viewId, simulationId, mask, [&result](ISelectable* selectable) {
        result.append(selectable);
        // Returning false keeps the search going, so all the selected ones are gathered.
        return false;
    });
    return result;
}

// Hands each selected selectable that passes the mask to take and stops at the first for which it
// returns true; the result says whether that happened.
bool CSelectableManager::findSelected(qint64 viewId, qint64 simulationId, qint64 mask,
                                      const std::function<bool(ISelectable*)>& take)
{
    if (viewId == -1) {
        for (qint64 view : viewsToVisit(-1))
            if (findSelected(view, simulationId, mask, take))
                return true;
        return false;
    }
    const qint64 filter = getUsedMask(simulationId, mask);
    // Walks a copy, so take may register or remove selectables without disturbing the loop.
    const QVector<ISelectable*> all = getAllSimulationSelectableList(viewId, simulationId);
    for (ISelectable* selectable : all) {
        if (!selectable->getIsSelected())
            continue;
        const qint64 tested = selectable->getMask();
        // All bits of the mask must lie in the filter: under filter 6, masks 2 and 6 pass and 3
        // does not. A mask of 0 passes here, unlike in passesMask.
        if ((filter == -1 || (tested & filter) == tested) && take(selectable))
            return true;
    }
    return false;
}

QVector<ISelectable*> CSelectableManager::getItemSelectableList(qint64 viewId, qint64 simulationId, qint64 itemId,
                                                                qint64 mask)
{
    if (viewId == -1)
        return joinViews([&](qint64 view) { return getItemSelectableList(view, simulationId, itemId, mask); });
    QVector<ISelectable*> result;
    // The item index is keyed by the exact simulation, so without one the view's whole list is
    // searched.
    if (simulationId == -1) {
        for (ISelectable* selectable : getSelectableList(viewId, simulationId, mask, false)) {
            if (selectable->getItemId() == itemId)
                result.append(selectable);
        }
        return result;
    }
    const auto filed = m_ItemSelectables.constFind(SItemKey{viewId, simulationId, itemId});
    if (filed == m_ItemSelectables.constEnd())
        return result;
    const qint64 filter = getUsedMask(simulationId, mask);
    // Every selectable filed under the item passes no filter: its list is shared as it is.
    if (filter == -1)
        return *filed;
    for (ISelectable* selectable : *filed) {
        if (passesMask(selectable->getMask(), filter))
            result.append(selectable);
    }
    return result;
}

QVector<ISelectable*> CSelectableManager::getDataFilterSelectableList(qint64 viewId, qint64 simulationId,
                                                                      qint64 dataFilterId)
{
    if (viewId == -1)
        return joinViews([&](qint64 view) { return getDataFilterSelectableList(view, simulationId, dataFilterId); });
    QVector<ISelectable*> result;
    for (ISelectable* selectable : getSelectableList(viewId, simulationId, -1, false)) {
        if (selectable->getAnalyzeDataFilterList().contains(dataFilterId))
            result.append(selectable);
    }
    return result;
}

// Takes the smallest x and the largest y: ranges (1, 4) and (2, 9) give (1, 9).
QPointF CSelectableManager::getSelectableRange(const QVector<ISelectable*>& selectables, bool dataRange) const
{
    QPointF range(g_dLargest, -g_dLargest);
    for (ISelectable* selectable : selectables) {
        const QPointF own = selectable->getColormapRange(dataRange);
        range.setX(qMin(range.x(), own.x()));
        range.setY(qMax(range.y(), own.y()));
    }
    return range;
}

// Ids that are not found are skipped; if none is found, each coordinate stays at the largest
// double.
DVector3D CSelectableManager::getSelectableMinXYZ(const QVector<qint64>& selectableIds) const
{
    DVector3D minimum(g_dLargest, g_dLargest, g_dLargest);
    for (qint64 id : selectableIds) {
        if (const ISelectable* selectable = getSelectable(-1, -1, id)) {
            const DVector3D own = selectable->getXYZMinimum();
            minimum = DVector3D(qMin(minimum.x, own.x), qMin(minimum.y, own.y), qMin(minimum.z, own.z));
        }
    }
    return minimum;
}

DVector3D CSelectableManager::getSelectableMaxXYZ(const QVector<qint64>& selectableIds) const
{
    DVector3D maximum(-g_dLargest, -g_dLargest, -g_dLargest);
    for (qint64 id : selectableIds) {
        if (const ISelectable* selectable = getSelectable(-1, -1, id)) {
            const DVector3D own = selectable->getXYZMaximum();
            maximum = DVector3D(qMax(maximum.x, own.x), qMax(maximum.y, own.y), qMax(maximum.z, own.z));
        }
    }
    return maximum;
}

// Collects each variable id once, in the order first met; -1 stands for no variable and is left
// out.
QVector<qint64> CSelectableManager::getSelectableVariableIdList(const QVector<ISelectable*>& selectables) const
{
    QVector<qint64> ids;
    for (ISelectable* selectable : selectables) {
        for (qint64 id : selectable->getVariableIdList()) {
            if (id != -1 && !ids.contains(id))
                ids.append(id);
        }
    }
    return ids;
}

// Each variable is asked for once even when several selectables use it. Without variables the
// result is the inverted start range.
QPointF CSelectableManager::getSelectableVariableRange(qint64 viewId, qint64 simulationId,
                                                       const QVector<ISelectable*>& selectables) const
{
    QPointF range(g_dLargest, -g_dLargest);
    for (qint64 id : getSelectableVariableIdList(selectables)) {
        const QPointF own = VariableService().getVariableRange(id, viewId, simulationId, -1);
        range.setX(qMin(range.x(), own.x()));
        range.setY(qMax(range.y(), own.y()));
    }
    return range;
}

// Called once after all flags are set, so a change of many selectables costs one refresh of the
// view and the panel.
void CSelectableManager::announceSelection(qint64 viewId, qint64 simulationId)
{
    WidgetManager()->refreshView(viewId, false, true);
    if (IItemPanel* panel = itemPanel(viewId, simulationId))
        panel->updateSelection();
}

// Reaches just the visible selectables that pass the module's mask; hidden ones keep their state.
void CSelectableManager::selectAll(qint64 viewId, qint64 simulationId)
{
    const QVector<ISelectable*> list = getVisibleSelectableList(viewId, simulationId, -2);
    if (list.isEmpty())
        return;
    for (ISelectable* selectable : list)
        selectable->setIsSelected(true);
    announceSelection(viewId, simulationId);
}

// Covers hidden selectables too, so nothing stays selected out of sight.
void CSelectableManager::deselectAll(qint64 viewId, qint64 simulationId)
{
    const QVector<ISelectable*> list = getAllSimulationSelectableList(viewId, simulationId);
    if (list.isEmpty())
        return;
    for (ISelectable* selectable : list)
        selectable->setIsSelected(false);
    announceSelection(viewId, simulationId);
}

void CSelectableManager::toggleAll(qint64 viewId, qint64 simulationId)
{
    const QVector<ISelectable*> list = getVisibleSelectableList(viewId, simulationId, -2);
    if (list.isEmpty())
        return;
    for (ISelectable* selectable : list)
        selectable->setIsSelected(!selectable->getIsSelected());
    announceSelection(viewId, simulationId);
}

void CSelectableManager::selectOnly(qint64 viewId, qint64 simulationId, ISelectable* selectable)
{
    // A null selectable matches nothing in the list, so it clears the selection.
    selectOnly(viewId, simulationId, QVector<ISelectable*>{selectable});
}

void CSelectableManager::selectOnly(qint64 viewId, qint64 simulationId, const QVector<ISelectable*>& selectables)
{
    const QVector<ISelectable*> list = getAllSimulationSelectableList(viewId, simulationId);
    if (list.isEmpty())
        return;
    // A set makes each test cheap when both lists are long. Chosen selectables outside this view
    // and simulation have no effect.
    const QSet<ISelectable*> chosen(selectables.cbegin(), selectables.cend());
    for (ISelectable* selectable : list)
        selectable->setIsSelected(chosen.contains(selectable));
    announceSelection(viewId, simulationId);
}

void CSelectableManager::selectOnly(qint64 viewId, qint64 simulationId, const QVector<qint64>& itemIds)
{
    const QVector<ISelectable*> list = getAllSimulationSelectableList(viewId, simulationId);
    const QSet<qint64> items(itemIds.cbegin(), itemIds.cend());
    // Of an item's selectables just the main ones are selected and the others are deselected; an
    // empty item list therefore clears the selection.
    for (ISelectable* selectable : list)
        selectable->setIsSelected(selectable->getIsMainSelectable() && items.contains(selectable->getItemId()));
    announceSelection(viewId, simulationId);
}

QByteArray CSelectableManager::saveSelectableIdentification(const QVector<qint64>& selectableIds) const
{
    // Layout: count, then per entry mask, view id, the identity of the simulation and the
    // identification bytes of the item and the selectable (null when not found).
    CByteWriter writer;
    writer << qint64(selectableIds.size());
    for (qint64 id : selectableIds) {
        const ISelectable* selectable = id == -1 ? nullptr : getSelectable(-1, -1, id);
        if (!selectable) {
            // The place is kept with empty fields, so the count written first stays right.
            // readIdentification skips such an entry because its selectable bytes are empty.
            writer << qint64(0) << qint64(-1) << QByteArray() << QByteArray() << QByteArray();
            continue;
        }
        QByteArray simulationBytes;
        QByteArray itemBytes;
        if (ISimulation* simulation = openSimulation(selectable->getSimulationId())) {
            simulationBytes = simulation->getIdentity();
            if (selectable->getItemId() != -1) {
                if (const CItem* item = simulation->getItem(selectable->getItemId(), -1))
                    itemBytes = item->saveIdentification();
            }
        }
        // The order and the 64-bit types must match the reads in readIdentification, as the bytes
        // carry no field names.
        writer << selectable->getMask() << selectable->getViewId() << simulationBytes << itemBytes
               << selectable->saveIdentification();
    }
    return writer.bytes();
}

// Finds the selectables the saved bytes describe; resolve turns the stored view and simulation
// into those to search. Entries without a match are left out, so the result may be shorter than
// the count and does not line up with what was saved.
template <class Resolve>
QVector<qint64> CSelectableManager::readIdentification(const QByteArray& bytes, Resolve resolve)
{
    // The stored count is not trusted: reading stops at the first damaged
    // entry or when the bytes run out, and nothing is allocated from it.
    QVector<qint64> result;
    CByteReader reader(bytes);
    qint64 count = 0;
    if (!reader.read(count) || count < 0)
        return result;
    for (qint64 entry = 0; entry < count && !reader.atEnd(); ++entry) {
        qint64 mask = 0;
        qint64 storedViewId = -1;
        QByteArray simulationBytes;
        QByteArray itemBytes;
        QByteArray selectableBytes;
        if (!reader.read(mask) || !reader.read(storedViewId) || !reader.read(simulationBytes) ||
            !reader.read(itemBytes) || !reader.read(selectableBytes))
            break;
        qint64 viewId = -1;
        qint64 simulationId = -1;
        resolve(storedViewId, simulationBytes, viewId, simulationId);
        qint64 itemId = -1;
        if (ISimulation* simulation = openSimulation(simulationId))
            itemId = simulation->searchItem(itemBytes);
        if (selectableBytes.isEmpty())
            continue;
        // The stored mask narrows the candidates before their identification is compared, and the
        // first match ends the search for this entry.
        for (ISelectable* candidate : getItemSelectableList(viewId, simulationId, itemId, mask)) {
            if (candidate->isMatchIdentification(selectableBytes)) {
                result.append(candidate->getSelectableId());
                break;
            }
        }
    }
    return result;
}

QVector<qint64> CSelectableManager::getSelectableFromIdentification(const QByteArray& bytes, qint64 viewId,
                                                                    qint64 simulationId)
{
    // The stored view and simulation are ignored in favour of the given ones, so a saved choice
    // can be applied to another view or simulation.
    return readIdentification(bytes,
                              [viewId, simulationId](qint64, const QByteArray&, qint64& view, qint64& simulation) {
                                  view = viewId;
                                  simulation = simulationId;
                              });
}

QVector<qint64> CSelectableManager::getSelectableFromIdentification(const QByteArray& bytes,
                                                                    const QVector<qint64>& oldViewIds,
                                                                    const QVector<qint64>& newViewIds)
{
    return readIdentification(bytes, [&oldViewIds, &newViewIds](qint64 storedViewId, const QByteArray& simulationBytes,
                                                                qint64& view, qint64& simulation) {
        // The two lists pair up by position: with old views 3, 5 and new views 8, 9 a stored 5
        // becomes 9. An unknown view, or one without a partner, gives -1 for both view and
        // simulation.
        const int position = oldViewIds.indexOf(storedViewId);
        view = position >= 0 && position < newViewIds.size() ? newViewIds.at(position) : -1;
        simulation = view != -1 ? SimulationManager()->searchSimulation(simulationBytes) : -1;
    });
}

void CSelectableManager::shutdown()
{
    reset();
}

// Forgets all registrations without a signal and without deleting anything; disposals already
// posted still run. Scope depths and held panels are left alone, because scopes still open will
// count down and let go by themselves.
void CSelectableManager::reset()
{
    m_nViewIdList.clear();
    m_pSelectableList.clear();
    m_nSelectableIdList.clear();
    m_nSimulationIdList.clear();
    m_pSimulationSelectableList.clear();
    m_nRegisteredCount.clear();
    ++g_nRegistrationRevision;
    m_ItemSelectables.clear();
    m_ItemKeys.clear();
    m_Unlisted.clear();
    m_nGoingCount = 0;
    m_pLastGoing.clear();
    m_pOpenDisposal = nullptr;
}

CSelectableManager* SelectableManager()
{
    // Created at the first call and destroyed at program end. The addition and removal scopes
    // count on this object, whichever manager does the work.
    static CSelectableManager manager;
    return &manager;
}
