/*
 * Holds a simulation's items in one list and carries out what concerns several of them: saving and
 * loading as bytes, lookup, removal, duplication, linking, and building their selectables in the
 * views. The list stands in id order, with items of the same id side by side; getItemIndex bisects
 * it, so whatever inserts an item must keep that order. A load parses its bytes before it changes
 * the list, records each change as a step, and undoLoad reverses the steps if an item fails;
 * createLoadedSelectables then builds what the views show. Names, directories and run settings are
 * parameters of the data pack and travel with its bytes. While m_bPendingStructure is set, items
 * are noted before they are deleted, added or told of deletions, so the notes hold the earlier
 * state.
 */
#include "framework/ISimulation.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/CSharedChunks.h"
#include "core/DisplayComparison.h"
#include "framework/CBaseFlowVariables.h"
#include "framework/CDebugger.h"
#include "framework/CFileGroupAccess.h"
#include "framework/CItem.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/FileChecks.h"
#include "framework/IItemSelectable.h"
#include "framework/IProcess.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "framework/IVariableService.h"
#include "framework/SimulationLoadProblem.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace
{
// One item entry of the simulation byte array.
struct SItemEntry
{
    // The id as the bytes give it. An item newly created from the entry reads this one from its
    // own bytes and gets loadedId later, through applyIdOffset.
    qint64 id = 0;
    // The id plus the import offset.
    qint64 loadedId = 0;
    // Tells apart the items that share one id. An import leaves it unshifted.
    qint64 innerId = 0;
    // Type and kind together decide whether an item already in the list can take the bytes in
    // place or has to be replaced.
    qint64 type = 0;
    qint64 kind = 0;
    QByteArray bytes;
};

// Smallest item entry: four integers and the length of the item bytes.
const qint64 g_nMinItemEntryBytes = 4 * 8 + 4;
}

ISimulation::ISimulation(qint64 moduleType) : m_nModuleType(moduleType)
{
    // One counter serves all simulations of the process, and it is atomic, so two constructed at
    // the same moment still get different numbers. The first one gets 1.
    static std::atomic<qint64> counter{0};
    m_nInstanceNumber = ++counter;
    makeCaseKey();
}

ISimulation::~ISimulation()
{
    // Module classes delete their items first; whatever is left still belongs to the simulation.
    const QVector<CItem*> items = m_pItemList;
    // The list is emptied before the items are deleted, so an item that reaches back to the
    // simulation while it is destroyed finds no list of half-deleted items.
    m_pItemList.clear();
    qDeleteAll(items);
}

// ---------------------------------------------------------------- identity

void ISimulation::setId(qint64 id)
{
    m_nId = id;
    const QVector<CItem*> items = m_pItemList;
    // The items hold the simulation's id themselves and have to follow when it changes.
    for (CItem* item : items)
        item->setSimulationId(id);
}

void ISimulation::setName(const QString& name)
{
    // The same name again sends no change notice.
    if (getName() == name)
        return;
    setParameter("Name", name, QString());
    SimulationManager()->SlotSimulationNameChanged(getId());
}

QString ISimulation::getName() const
{
    return getParameterString("Name", QString());
}

void ISimulation::setToolTip(const QString& toolTip)
{
    setParameter("ToolTip", toolTip, QString());
}

QString ISimulation::getToolTip() const
{
    // Without a stored tool tip the name stands in for it.
    return getParameterString("ToolTip", getName());
}

namespace
{
// Where the simulation is kept, as questions name it.
QString placeOf(const ISimulation& simulation)
{
    // The file name wins over the directory when both are set.
    const QString place = !simulation.getFileName().isEmpty() ? simulation.getFileName() : simulation.getDirectory();
    return place.isEmpty() ? QString("never saved") : place;
}

// The number of the simulation's tab (from 1): in the active view when it shows the
// simulation, else in the first view that does; 0 when no view shows it.
int tabNumber(const ISimulation& simulation)
{
    const CSimulationManager* manager = SimulationManager();
    qint64 viewId = WidgetManager()->getActiveViewId();
    // The active view is tried first because a simulation can be shown in several views, with
    // another tab number in each.
    if (!manager->getIsSimulationInsideView(viewId, simulation.getId()))
        viewId = manager->getSimulationViewIdList(simulation.getId()).value(0, -1);
    // indexOf gives -1 for a simulation that is not in the list, which becomes 0 here; the first
    // tab becomes 1.
    return int(manager->getSimulationsIdList(viewId).indexOf(simulation.getId())) + 1;
}

// Whether another open simulation has the same name and, when asked, the same place.
bool isNameShared(const ISimulation& simulation, bool withPlace)
{
    const CSimulationManager* manager = SimulationManager();
    for (qint64 id : manager->getSimulationIdList()) {
        const ISimulation* other = manager->getSimulation(id);
        // The simulation itself is passed over by address, as it would otherwise match its own
        // name.
        if (other && other != &simulation && other->getName() == simulation.getName() &&
            (!withPlace || placeOf(*other) == placeOf(simulation)))
            return true;
    }
    return false;
}
} // namespace

QString ISimulation::getLocatedName() const
{
    QString place = placeOf(*this);
    // The tab number is added just where name and place together are ambiguous: two unsaved
    // simulations named Case read as 'Case' (never saved, tab 1) and 'Case' (never saved, tab 2).
    // A tab number of 0 is left out.
    const int tab = isNameShared(*this, true) ? tabNumber(*this) : 0;
    if (tab > 0)
        place = QString("%1, tab %2").arg(place).arg(tab);
    return QString("'%1' (%2)").arg(getName(), place);
}

QString ISimulation::getQuestionName() const
{
    // The place is added when another open simulation has the same name; otherwise the quoted name
    // is enough.
    return isNameShared(*this, false) ? getLocatedName() : QString("'%1'").arg(getName());
}

bool ISimulation::getIsNeverSaved() const
{
    // The same condition under which placeOf says "never saved".
    return getFileName().isEmpty() && getDirectory().isEmpty();
}

QIcon ISimulation::getTabIcon() const
{
    return QIcon();
}

qint64 ISimulation::getNodeCount() const
{
    qint64 count = 0;
    const QVector<CItem*> items = m_pItemList;
    for (const CItem* item : items)
        count += item->getNodeCount();
    return count;
}

qint64 ISimulation::getCellCount() const
{
    qint64 count = 0;
    const QVector<CItem*> items = m_pItemList;
    for (const CItem* item : items)
        count += item->getCellCount();
    return count;
}

void ISimulation::refreshViews(bool immediate) const
{
    for (qint64 viewId : SimulationManager()->getSimulationViewIdList(getId()))
        WidgetManager()->refreshView(viewId, immediate, true);
}

QString ISimulation::getDirectory() const
{
    return getParameterString("Directory", QString());
}

bool ISimulation::setFileOSGroup(const QString& path, const QString& group)
{
    return CFileGroupAccess::setFileOSGroup(path, group);
}

void ISimulation::initializeDataFilter(CDataFilter*) const
{
}

void ISimulation::initializeQBaseVariables(const QString& prefix)
{
    CBaseFlowVariables::initialize(getId(), prefix);
    // The user's own formulas may name the base variables too.
    VariableService().restoreUserVariables(getId());
}

QVector<qint64> ISimulation::getWallSelectableIdList(qint64) const
{
    return QVector<qint64>();
}

// ---------------------------------------------------------------- byte array

QByteArray ISimulation::saveToByteArray() const
{
    // The layout is the pack's bytes, the item count, then id, inner id, type, kind and bytes for
    // each item. loadFromByteArray reads in exactly this order, so both have to change together,
    // and g_nMinItemEntryBytes with them.
    CByteWriter writer;
    writer << CDataPack::saveToByteArray();
    writer << qint64(m_pItemList.size());
    for (const CItem* item : m_pItemList) {
        // The bytes are written once and used twice: for the output and, when m_bKeepWrittenState
        // is set, as the kept state that the next undo or redo compares with instead of writing
        // the item again.
        const QByteArray bytes = item->saveToByteArray();
        writer << item->getId() << item->getInnerId() << item->getItemType() << item->getItemKind() << bytes;
        if (m_bKeepWrittenState)
            m_KeptItemBytes.insert(item, bytes);
    }
    return writer.bytes();
}

// A version of -1 marks the bytes of an undo or redo step; other versions mean a file. An import
// adds the entries to the items present, with shifted ids, and leaves the pack alone; otherwise
// the entries and the pack replace what is there. On false the items, the pack and the
// run-settings flag are as they were before the call.
bool ISimulation::loadFromByteArray(QByteArray bytes, double version)
{
    // What the items' bytes name of the simulation they were written for is this one.
    const CReadScope scope(getId());
    // The items panels list the selectables of the loaded items together at the end.
    const CSelectableManager::CEntryAdditions together;
    // Items naming the same grid file look it up on disk once.
    const FileChecks::CScope files;
    // Parse everything before anything changes.
    CByteReader reader(bytes);
    QByteArray packBytes;
    qint64 count = 0;
    // The problem is set before the reading, so the early returns below need not set it
    // themselves. It is cleared once parsing has succeeded.
    setSimulationLoadProblem(QString("its list of items is damaged"));
    // The reader is given the smallest entry size to judge the count by, since the count decides
    // how much memory the reserve calls below ask for.
    if (!reader.read(packBytes) || !reader.readCount(count, g_nMinItemEntryBytes))
        return false;
    const bool importing = getIsImporting();
    const qint64 offset = getImportIdOffset();
    QVector<SItemEntry> entries;
    QSet<QPair<qint64, qint64>> pairs;
    entries.reserve(int(count));
    pairs.reserve(int(count));
    for (qint64 j = 0; j < count; ++j) {
        SItemEntry entry;
        // The fields are read in the order in which saveToByteArray writes them.
        if (!reader.read(entry.id) || !reader.read(entry.innerId) || !reader.read(entry.type) ||
            !reader.read(entry.kind) || !reader.read(entry.bytes))
            return false;
        // A loaded id must stay an id after the import shift and leave room for a next one; -1
        // stands for a new id (and a new inner id for any); an entry must not name an item twice.
        if (__builtin_add_overflow(entry.id, offset, &entry.loadedId) ||
            entry.loadedId == std::numeric_limits<qint64>::max() || entry.loadedId == -1 || entry.innerId == -1 ||
            pairs.contains(qMakePair(entry.loadedId, entry.innerId))) {
            Debugger()->Debug(QString("Simulation %1: damaged item entry %2").arg(getId()).arg(j));
            return false;
        }
        pairs.insert(qMakePair(entry.loadedId, entry.innerId));
        entries.append(entry);
    }
    if (!importing) {
        // The pack is first read into a throwaway object, so damaged settings are found while this
        // simulation is still untouched. An import does not take the pack and skips the test.
        CDataPack probe;
        setSimulationLoadProblem(QString("its settings are damaged"));
        if (!probe.loadFromByteArray(packBytes, version))
            return false;
    }
    setSimulationLoadProblem(QString());
    // Both sets hold item pointers from the load before, which say nothing about this one.
    m_NewFromLoad.clear();
    m_UnchangedByLoad.clear();

    // What the load changes, in order, so that a failing item puts everything back.
    const QByteArray packBefore = importing ? QByteArray() : CDataPack::saveToByteArray();
    // undoLoad sets the flag back to this value, after an import as well.
    const bool runSettingsBefore = m_bRunSettingsFromFile;
    // One step is recorded for each item that is reloaded, replaced or created. An item left as it
    // was has no step, because there is nothing to put back.
    QVector<SLoadStep> steps;
    // The first entry of an import prefers the place after the items present: with 10 items, entry
    // 0 asks for position 10 and entry 1 for 11. Without an import, entry j asks for position j.
    const qint64 start = importing ? getItemCount() : 0;
    if (!importing) {
        // Both run settings are read before the pack is overwritten, to see afterwards whether the
        // file brought other ones.
        const QString solverPath = getSolverPath();
        const QString workingDirectory = getWorkingDirectory();
        CDataPack::loadFromByteArray(packBytes, version);
        takeCaseKeyFromPack(version != -1);
        // Run settings read from a file (not an undo step) are confirmed before a run.
        if (version != -1 && (getSolverPath() != solverPath || getWorkingDirectory() != workingDirectory))
            m_bRunSettingsFromFile = !getSolverPath().isEmpty() || !getWorkingDirectory().isEmpty();
    }

    // The items from before the load are noted by their ids and not by pointer, because some of
    // them may be replaced and deleted before the list is used.
    QVector<QPair<qint64, qint64>> present;
    for (const CItem* item : m_pItemList)
        present.append(qMakePair(item->getId(), item->getInnerId()));
    // The pairs that the bytes name. What was present and is missing here is removed at the end.
    QSet<QPair<qint64, qint64>> loaded;
    loaded.reserve(entries.size());
    QString failure;
    // The loop ends at the first failure, and the steps recorded up to then are exactly those to
    // undo.
    for (int j = 0; j < entries.size() && failure.isEmpty(); ++j) {
        const SItemEntry& entry = entries.at(j);
        const qint64 id = entry.loadedId;
        loaded.insert(qMakePair(id, entry.innerId));
        // This lookup bisects the list while it is being changed, so the id order has to hold
        // after every turn of the loop.
        CItem* item = getItem(id, entry.innerId);
        // Type and kind must both match, since the bytes of one class cannot be read by an item of
        // another.
        const bool reused = item && item->getItemType() == entry.type && item->getItemKind() == entry.kind;
        if (reused) {
            // An item that already writes the bytes of an undo or redo (most of them) is left as it
            // is. What it writes now was kept when the undo or redo wrote the state before it.
            const auto kept = version == -1 ? m_KeptItemBytes.constFind(item) : m_KeptItemBytes.constEnd();
            // These bytes serve twice: they show whether the entry changes the item at all, and if
            // it does they go into the step from which undoLoad restores it.
            QByteArray before = kept != m_KeptItemBytes.constEnd() ? *kept : item->saveToByteArray();
            Q_ASSERT(kept == m_KeptItemBytes.constEnd() || before == item->saveToByteArray());
            // QByteArray treats a null and an empty array as equal, so the null state is compared
            // on its own.
            if (version == -1 && before.isNull() == entry.bytes.isNull() && before == entry.bytes) {
                // createLoadedSelectables uses this set to keep the selectables that these items
                // already have.
                m_UnchangedByLoad.insert(item);
                continue;
            }
            steps.append({SLoadStep::Reloaded, item, std::move(before), -1});
        } else {
            // An item under the same ids but of another class is replaced (and deleted once all loaded).
            if (item) {
                // The item is taken out of the list but stays alive, with its index in the step,
                // so that undoLoad can put the same object back in the same place.
                const int index = m_pItemList.indexOf(item);
                steps.append({SLoadStep::Replaced, m_pItemList.takeAt(index), QByteArray(), index});
            }
            // The item is created under the shifted id, so the lookup that follows finds it, and
            // without selectables, which createLoadedSelectables builds after the load.
            createItem(entry.type, entry.kind, false, orderedPosition(id, start + j), id, entry.innerId);
            item = getItem(id, entry.innerId);
            // An entry whose item cannot be created is skipped.
            if (!item)
                continue;
            steps.append({SLoadStep::Created, item, QByteArray(), -1});
        }
        // The bytes carry the ids too: other ones would put the item out of the list's id order.
        const qint64 expectedId = reused ? id : entry.id;
        // The order of the checks matters. With an offset of 100, a new item for entry id 3 reads
        // 3 from its bytes and must still carry 3 here; applyIdOffset makes it 103 afterwards. A
        // reused item is not shifted and must carry 103 already. Whether the shift is possible is
        // asked before it is made.
        if (!item->loadFromByteArray(entry.bytes, version))
            failure = QString("item %1 could not read its bytes").arg(id);
        else if (item->getId() != expectedId || item->getInnerId() != entry.innerId ||
                 item->getItemType() != entry.type || item->getItemKind() != entry.kind)
            failure = QString("item %1 carries the ids of item %2").arg(id).arg(item->getId());
        else if (!reused && !item->canApplyIdOffset(offset))
            failure = QString("item %1 names ids that cannot be shifted by %2").arg(id).arg(offset);
        if (!failure.isEmpty()) {
            // Back in id order before anything looks the item up again.
            item->setId(id);
            break;
        }
        // A reused item stands under its final id already; a second shift would move it away from
        // its place in the list.
        if (!reused)
            item->applyIdOffset(offset);
        item->setSimulationId(getId());
        // The grid is registered after the simulation id is set, the same order as in undoLoad.
        item->registerGrid();
    }
    if (!failure.isEmpty()) {
        // The replaced items are still alive at this point, as they are deleted further down,
        // after the last possible failure.
        undoLoad(steps, packBefore, runSettingsBefore);
        Debugger()->Debug(QString("Simulation %1: %2; nothing was loaded").arg(getId()).arg(failure));
        setSimulationLoadProblem(failure);
        return false;
    }
    for (const SLoadStep& step : steps)
        if (step.kind == SLoadStep::Replaced)
            delete step.item;
    // Items whose id is not above the offset are kept. An import with an offset of 50 into ids 1
    // to 50 therefore removes none of them, while with an offset of 0 each item with a positive id
    // that the bytes do not name goes.
    QVector<QPair<qint64, qint64>> removed;
    for (const QPair<qint64, qint64>& pair : present)
        if (pair.first > offset && !loaded.contains(pair))
            removed.append(pair);
    // Going through removeItems also tells the remaining items which ids are gone, so they can
    // drop their references.
    removeItems(removed);
    // Filled after the removal, from the steps, as the list does not show which items are new.
    for (const SLoadStep& step : steps)
        if (step.kind == SLoadStep::Created)
            m_NewFromLoad.insert(step.item);
    // An item that took other bytes in place (an undo or redo) may stand elsewhere or show
    // otherwise: its drawings are rebuilt and what is made from it follows, as after an edit.
    for (const SLoadStep& step : steps)
        if (step.kind == SLoadStep::Reloaded && step.item->saveToByteArray() != step.bytes)
            step.item->refreshSelectables();
    return true;
}

// Call it after a successful loadFromByteArray, which creates its items without selectables. It
// handles each view that shows the simulation.
void ISimulation::createLoadedSelectables()
{
    const CSelectableManager::CEntryAdditions together;
    for (qint64 view : SimulationManager()->getSimulationViewIdList(getId())) {
        // -1 stands for no view, so there is nothing to build for it.
        if (view == -1)
            continue;
        for (CItem* item : QVector<CItem*>(m_pItemList))
            // An item the load left as it was keeps the selectables it has.
            if (!m_UnchangedByLoad.contains(item) || !item->getMainSelectable(view))
                item->createSelectable(view);
    }
    // The set is good for one load. Left filled, it would make a later call skip items that have
    // changed since.
    m_UnchangedByLoad.clear();
}

// Puts back the state before a failed load from the recorded steps, the pack's earlier bytes and
// the run-settings flag.
void ISimulation::undoLoad(const QVector<SLoadStep>& steps, const QByteArray& packBefore, bool runSettingsBefore)
{
    // The steps are undone from last to first, because each index was right for the list of its
    // moment. If an item was taken from position 4 and a new one created there, the new one has to
    // leave before the old one goes back to 4.
    for (int s = steps.size() - 1; s >= 0; --s) {
        const SLoadStep& step = steps.at(s);
        switch (step.kind) {
        case SLoadStep::Reloaded:
            // The bytes were written by this running program a moment ago, so they are read with
            // -1, like an undo step.
            step.item->loadFromByteArray(step.bytes, -1);
            step.item->setSimulationId(getId());
            step.item->registerGrid();
            break;
        case SLoadStep::Created:
            // Found by pointer, as an item that failed to read its bytes may carry another inner
            // id than the one it was created with.
            delete m_pItemList.takeAt(m_pItemList.indexOf(step.item));
            break;
        case SLoadStep::Replaced:
            // Restores the original object, so pointers to it held elsewhere stay valid.
            m_pItemList.insert(step.index, step.item);
            break;
        }
    }
    // Empty bytes mark an import, which did not touch the pack.
    if (!packBefore.isEmpty()) {
        CDataPack::loadFromByteArray(packBefore, -1);
        takeCaseKeyFromPack(false);
    }
    m_bRunSettingsFromFile = runSettingsBefore;
}

// ---------------------------------------------------------------- item registry

qint64 ISimulation::generateItemId() const
{
    // The last item has the highest id because the list is in id order. Ids 1, 2 and 5 give 6;
    // after 5 is deleted the next id is 3, so ids at the end can come back. An empty list starts
    // at 1.
    return m_pItemList.isEmpty() ? 1 : m_pItemList.last()->getId() + 1;
}

// Returns the position of an item, or -1 when there is none. An inner id of -1 accepts any item of
// the id; where several share it, the position found may be in the middle of their run, so a
// caller that wants the first one has to step back.
qint64 ISimulation::getItemIndex(qint64 id, qint64 innerId) const
{
    const qint64 count = m_pItemList.size();
    if (count == 0)
        return -1;
    const qint64 first = m_pItemList.first()->getId();
    const qint64 last = m_pItemList.last()->getId();
    // An id outside the range of the list is answered without a search. It also leaves the
    // bisection with an id that lies strictly between both ends.
    if (id < first || id > last)
        return -1;
    auto idAt = [this](qint64 position) { return m_pItemList.at(int(position))->getId(); };
    auto innerAt = [this](qint64 position) { return m_pItemList.at(int(position))->getInnerId(); };
    // The two ends are handled apart because the bisection looks at positions between lo and hi
    // and would not test the ends themselves.
    if (id == first) {
        if (innerId == -1)
            return 0;
        for (qint64 p = 0; p < count && idAt(p) == id; ++p)
            if (innerAt(p) == innerId)
                return p;
        return -1;
    }
    if (id == last) {
        if (innerId == -1)
            return count - 1;
        // Items with the last id stand together at the end, so they are searched backwards until
        // the id changes.
        for (qint64 p = count - 1; p >= 0 && idAt(p) == id; --p)
            if (innerAt(p) == innerId)
                return p;
        return -1;
    }
    // Ids mostly run without gaps from the first: an id held by one item alone at the position it
    // would have then is found there, as the bisection would find it.
    const qint64 guess = id - first;
    // The bounds on the guess keep the reads at guess - 1 and guess + 1 inside the list. Both
    // neighbours must have other ids, since a run of equal ids needs the scan further down.
    if (guess > 0 && guess < count - 1 && idAt(guess) == id && idAt(guess - 1) != id && idAt(guess + 1) != id)
        return innerId == -1 || innerAt(guess) == innerId ? guess : -1;
    qint64 lo = 0;
    qint64 hi = count - 1;
    // The id at lo is below the wanted one and the id at hi above it throughout. When they are
    // neighbours no position is left between them and the id is not in the list.
    while (hi - lo >= 2) {
        const qint64 mid = (lo + hi) / 2;
        const qint64 midId = idAt(mid);
        if (midId < id) {
            lo = mid;
        } else if (midId > id) {
            hi = mid;
        } else {
            if (innerId == -1)
                return mid;
            // mid can land anywhere in a run of equal ids, so the run is scanned from there in
            // both directions, down first and then up.
            for (qint64 p = mid; p >= lo && idAt(p) == id; --p)
                if (innerAt(p) == innerId)
                    return p;
            for (qint64 p = mid + 1; p <= hi && idAt(p) == id; ++p)
                if (innerAt(p) == innerId)
                    return p;
            return -1;
        }
    }
    return -1;
}

// Returns null when there is no such item. The list keeps ownership of what is returned.
CItem* ISimulation::getItem(qint64 id, qint64 innerId) const
{
    const qint64 index = getItemIndex(id, innerId);
    return index < 0 || index >= m_pItemList.size() ? nullptr : m_pItemList.at(int(index));
}

QVector<CItem*> ISimulation::getItemMatchList(qint64 type, const QByteArray& identification) const
{
    QVector<CItem*> result;
    // An empty identification matches nothing; otherwise all items of the type without one would
    // pass as equal.
    if (identification.isEmpty())
        return result;
    const QVector<CItem*> items = m_pItemList;
    for (CItem* item : items)
        if (item->getItemType() == type && item->getCompleteIdentification() == identification)
            result.append(item);
    return result;
}

QVector<CItem*> ISimulation::getItemMatchList(qint64 id) const
{
    // Where several items share the id, one of them stands for it.
    CItem* item = getItem(id, -1);
    if (!item)
        return QVector<CItem*>();
    const QByteArray identification = item->getCompleteIdentification();
    // An item without identification matches itself alone, so the result is empty just when the id
    // is unknown.
    if (identification.isEmpty())
        return QVector<CItem*>{item};
    return getItemMatchList(item->getItemType(), identification);
}

// Works like getItemMatchList but compares the entity identification in place of the complete one,
// and can leave out items that are not linked.
QVector<CItem*> ISimulation::getItemOccurrencesList(qint64 type, const QByteArray& identification,
                                                    bool linkedOnly) const
{
    QVector<CItem*> result;
    if (identification.isEmpty())
        return result;
    const QVector<CItem*> items = m_pItemList;
    for (CItem* item : items)
        if (item->getItemType() == type && (!linkedOnly || item->getIsLinked()) &&
            item->getEntityIdentification() == identification)
            result.append(item);
    return result;
}

QVector<CItem*> ISimulation::getItemOccurrencesList(qint64 id, bool linkedOnly) const
{
    CItem* item = getItem(id, -1);
    if (!item)
        return QVector<CItem*>();
    // An item outside the linked group stands alone, even if linked items with the same entity
    // identification exist.
    if (linkedOnly && !item->getIsLinked())
        return QVector<CItem*>{item};
    const QByteArray identification = item->getEntityIdentification();
    if (identification.isEmpty())
        return QVector<CItem*>{item};
    return getItemOccurrencesList(item->getItemType(), identification, linkedOnly);
}

QVector<CItem*> ISimulation::getItemList(qint64 type) const
{
    // -1 asks for items of all types. The returned vector shares its data with the member until
    // one of them is changed.
    if (type == -1)
        return m_pItemList;
    QVector<CItem*> result;
    for (CItem* item : m_pItemList)
        if (item->getItemType() == type)
            result.append(item);
    return result;
}

QVector<qint64> ISimulation::getItemIdList(qint64 type) const
{
    QVector<qint64> ids;
    for (const CItem* item : getItemList(type))
        ids.append(item->getId());
    return ids;
}

QVector<QPoint> ISimulation::getItemIdDataList(qint64 type) const
{
    QVector<QPoint> pairs;
    // The id goes into x and the inner id into y; both are narrowed to int, as QPoint holds no
    // more.
    for (const CItem* item : getItemList(type))
        pairs.append(QPoint(int(item->getId()), int(item->getInnerId())));
    return pairs;
}

// Deletes the item without telling the others; removeItems and clearItemList do that once their
// deletions are finished.
void ISimulation::deleteItemAt(int index)
{
    if (index < 0 || index >= m_pItemList.size())
        return;
    // The note is taken while the item still exists and still stands at this index.
    if (m_bPendingStructure)
        notePendingItem(m_pItemList.at(index), index, false);
    delete m_pItemList.takeAt(index);
}

// Deletes the items of one type, or all of them for -1, and then tells the remaining items about
// each deleted id.
void ISimulation::clearItemList(qint64 type)
{
    if (m_bPendingStructure) {
        QSet<qint64> ids;
        for (const CItem* item : qAsConst(m_pItemList))
            if (type == -1 || item->getItemType() == type)
                ids.insert(item->getId());
        // The items that name these ids will be changed when they are told, so they are noted
        // while they are still in their earlier state.
        notePendingNamers(ids);
    }
    QVector<qint64> deleted;
    // Going backwards keeps the positions still to be visited valid after a deletion.
    for (int position = m_pItemList.size() - 1; position >= 0; --position) {
        if (type != -1 && m_pItemList.at(position)->getItemType() != type)
            continue;
        deleted.append(m_pItemList.at(position)->getId());
        deleteItemAt(position);
    }
    const QVector<CItem*> remaining = m_pItemList;
    // An item told of a deletion may take others with it. The copied list can therefore hold
    // pointers to deleted items, and they are compared with the live list before they are used.
    for (CItem* item : remaining)
        if (m_pItemList.contains(item))
            for (qint64 id : deleted)
                item->itemIdDeleted(id);
}

// Changes the inner id of an item of this simulation in its place in the list. The id order is not
// affected, as the list is ordered by id alone.
void ISimulation::setItemInnerId(CItem* item, qint64 innerId)
{
    const qint64 position = getItemIndex(item->getId(), item->getInnerId());
    // Nothing happens if the ids lead to another object than the one given or if the inner id is
    // already the wanted one.
    if (position < 0 || m_pItemList.at(int(position)) != item || item->getInnerId() == innerId)
        return;
    // For a structure action the change counts as one item leaving under the old ids and one
    // arriving under the new, so the first note has to come before setInnerId and the second after
    // it.
    if (m_bPendingStructure)
        notePendingItem(item, int(position), false);
    item->setInnerId(innerId);
    if (m_bPendingStructure)
        notePendingItem(item, -1, true);
}

void ISimulation::removeItem(qint64 id, qint64 innerId)
{
    removeItems({qMakePair(id, innerId)});
}

// Deletes the items first and tells the others afterwards, all at once, so none of them reacts
// while the list still holds some of the items to be removed. Pairs without an item are skipped.
void ISimulation::removeItems(const QVector<QPair<qint64, qint64>>& pairs)
{
    QVector<qint64> gone;
    QSet<qint64> goneSet;
    // The items panels take the entries of every removed item out of their trees together.
    const CSelectableManager::CEntryRemovals together;
    // A structure action keeps the items that will be told, before anything is deleted.
    if (m_bPendingStructure) {
        QSet<qint64> ids;
        for (const QPair<qint64, qint64>& pair : pairs)
            ids.insert(pair.first);
        notePendingNamers(ids);
    }
    for (const QPair<qint64, qint64>& pair : pairs) {
        // Looked up anew for each pair, because every deletion moves the items behind it.
        const qint64 position = getItemIndex(pair.first, pair.second);
        if (position < 0)
            continue;
        deleteItemAt(int(position));
        // An id counts as gone when no item carries it any more. Of the items (5, 0) and (5, 1),
        // removing the first tells nobody; removing both reports 5 once.
        if (getItemIndex(pair.first, -1) == -1 && !goneSet.contains(pair.first)) {
            gone.append(pair.first);
            goneSet.insert(pair.first);
        }
    }
    if (gone.isEmpty())
        return;
    // An item may take others with it while it forgets: each is told while it is still there.
    const QVector<CItem*> remaining = m_pItemList;
    // A set mirrors the list, so testing each pointer does not search the whole list again.
    QSet<CItem*> present(remaining.begin(), remaining.end());
    for (CItem* item : remaining) {
        if (!present.contains(item))
            continue;
        // A changed size after the call shows that the item took others with it, and the set has
        // to be rebuilt.
        const int before = m_pItemList.size();
#ifndef QT_NO_DEBUG
        // An item that names none of them is left as it was: a structure action did not keep it.
        const bool named = !m_bPendingStructure || item->getIsNamingAnyOf(goneSet);
        const QByteArray bytes = named ? QByteArray() : item->saveToByteArray();
#endif
        // The ids are handed over in removal order and as a set, the latter for quick tests.
        item->itemIdsDeleted(gone, goneSet);
#ifndef QT_NO_DEBUG
        Q_ASSERT(named || item->saveToByteArray() == bytes);
#endif
        if (m_pItemList.size() != before)
            present = QSet<CItem*>(m_pItemList.begin(), m_pItemList.end());
    }
    // Comes last, when the remaining items have already dropped the ids.
    itemIdsGone(gone);
}

void ISimulation::itemIdsGone(const QVector<qint64>&)
{
}

// Returns the id of the item that the bytes stand for, or -1. The bytes must begin with the id, as
// that is what is read first.
qint64 ISimulation::searchItem(const QByteArray& identification) const
{
    // Bytes name the id of the item they stand for (shifted by an import): only the items of that
    // id, next to each other in the list, are asked.
    CByteReader reader(identification);
    qint64 id = 0;
    qint64 shifted = 0;
    // Bytes too short to hold an id, and an id that the import offset would push out of range,
    // both count as not found.
    if (!reader.read(id) || __builtin_add_overflow(id, getImportIdOffset(), &shifted))
        return -1;
    qint64 position = getItemIndex(shifted, -1);
    if (position < 0)
        return -1;
    // getItemIndex may have landed in the middle of the run, so this steps back to its first item;
    // the loop below then reaches all of them.
    while (position > 0 && m_pItemList.at(int(position) - 1)->getId() == shifted)
        --position;
    for (; position < m_pItemList.size() && m_pItemList.at(int(position))->getId() == shifted; ++position)
        if (m_pItemList.at(int(position))->isMatchIdentification(identification, getImportIdOffset()))
            return shifted;
    return -1;
}

// Gives the position at which an item of this id can be inserted without breaking the id order:
// the preferred one where it fits, otherwise the one behind the last item whose id is not higher.
qint64 ISimulation::orderedPosition(qint64 id, qint64 preferred) const
{
    const qint64 count = m_pItemList.size();
    const qint64 position = qBound<qint64>(0, preferred, count);
    // The neighbours on both sides decide. For ids 1, 2, 7 and a new id 3, position 2 fits between
    // 2 and 7. Position 0 does not, as 1 would come after 3, and the search below gives 2. At
    // either end the missing neighbour sets no limit.
    if ((position == 0 || m_pItemList.at(int(position) - 1)->getId() <= id) &&
        (position == count || m_pItemList.at(int(position))->getId() >= id))
        return position;
    // Items left over from before the load can stand between: go after every item with an id not above it.
    const auto after = std::upper_bound(m_pItemList.constBegin(), m_pItemList.constEnd(), id,
                                        [](qint64 value, const CItem* item) { return value < item->getId(); });
    return after - m_pItemList.constBegin();
}

// A position outside the list, such as -1, appends. The caller answers for the id order.
void ISimulation::insertItem(CItem* item, qint64 position)
{
    if (m_bPendingStructure)
        notePendingItem(item, -1, true);
    if (position < 0 || position > m_pItemList.size())
        m_pItemList.append(item);
    else
        m_pItemList.insert(int(position), item);
}

// Takes a newly created item into the list and returns its id. An id of -1 asks for a new one.
qint64 ISimulation::registerCreatedItem(CItem* item, bool withSelectables, qint64 position, qint64 id,
                                        qint64 innerId)
{
    // A generated id is one above the highest present, so appending such an item keeps the list in
    // order. The ids are set before insertItem, where a pending structure action notes the item.
    item->setId(id == -1 ? generateItemId() : id);
    item->setInnerId(innerId);
    item->setSimulationId(getId());
    insertItem(item, position);
    if (withSelectables)
        item->createSelectable(-1);
    return item->getId();
}

qint64 ISimulation::duplicateItem(qint64 id, bool keepParent)
{
    // The path starts empty for each duplication and is filled on the way down the tree.
    QVector<qint64> path;
    return duplicateItemTree(id, keepParent, path);
}

// Copies an item together with all of its children and returns the copy's id, or -1 if there is no
// source or no copy could be made. path holds the ids from the first item down to the current one.
qint64 ISimulation::duplicateItemTree(qint64 id, bool keepParent, QVector<qint64>& path)
{
    CItem* source = getItem(id, -1);
    // An id already on the path would be its own ancestor; stopping there keeps a loop in the
    // parent links from recursing without end.
    if (!source || path.contains(id))
        return -1;
    path.append(id);
    const qint64 copyId = createItem(source->getItemType(), source->getItemKind(), false, -1, -1, 0);
    CItem* copy = copyId == -1 ? nullptr : getItem(copyId, -1);
    if (!copy) {
        path.removeLast();
        return -1;
    }
    copy->copyData(source);
    // Set again so the copy keeps its own id whatever copyData took over from the source.
    copy->setId(copyId);
    copy->registerGrid();
    if (!keepParent) {
        copy->setParentId(-1, false);
    } else if (copy->getParentId() != -1) {
        // A copy that keeps its parent has to be entered in the parent's list of children as well.
        if (CItem* parent = getItem(copy->getParentId(), -1))
            parent->addChild(copyId, false);
    }
    // After copyData the copy's child list names the source's children. It is read, cleared, and
    // filled again with the copies, so no child ends up under two parents.
    const QVector<qint64> children = copy->getChildIdList(-1, false);
    copy->removeAllChildren(true);
    for (qint64 childId : children) {
        // keepParent is false here because the child's copy belongs under this copy and not beside
        // its source.
        const qint64 childCopy = duplicateItemTree(childId, false, path);
        if (childCopy != -1)
            copy->addChild(childCopy, false);
    }
    // The selectables have to exist before the display bytes of the source are loaded for each
    // view.
    copy->createSelectable(-1);
    for (qint64 viewId : SimulationManager()->getSimulationViewIdList(getId()))
        copy->loadDispFromByteArray(source->saveDispToByteArray(viewId), viewId, 1.7);
    // The id leaves the path when its branch is finished: only ancestors are barred, so the same
    // item may still turn up in another branch.
    path.removeLast();
    return copyId;
}

void ISimulation::setItemsParentId(const QVector<qint64>& ids, qint64 parentId)
{
    CItem* parent = getItem(parentId, -1);
    // An unknown parent id counts as no parent, and the items are then just taken out from under
    // their present one.
    const qint64 target = parent ? parentId : -1;
    for (qint64 id : ids) {
        CItem* item = getItem(id, -1);
        if (!item || item->getParentId() == target)
            continue;
        // Under its own descendant the item would lose its place: leave it as it is.
        if (parent && item->getChildIdList(-1, true).contains(parentId))
            continue;
        // The item leaves its old parent before it joins the new one, so it is not listed under
        // both.
        if (CItem* current = getItem(item->getParentId(), -1))
            current->removeChild(id);
        if (parent)
            parent->addChild(id, false);
    }
}

bool ISimulation::hasAncestorIn(const CItem* item, const QVector<qint64>& ids) const
{
    // Remembers the ids already passed. If the parent links form a loop, the walk ends with false
    // instead of going round. The item's own id is entered first, so it does not count as its own
    // ancestor.
    QVector<qint64> visited{item->getId()};
    for (const CItem* parent = getItem(item->getParentId(), -1); parent;
         parent = getItem(parent->getParentId(), -1)) {
        if (visited.contains(parent->getId()))
            return false;
        visited.append(parent->getId());
        if (ids.contains(parent->getId()))
            return true;
    }
    return false;
}

// Reduces a selection to its topmost items: duplicates, unknown ids and items with an ancestor in
// the list are dropped, so an action on the result does not reach a child twice.
QVector<qint64> ISimulation::getCompactItemIdList(const QVector<qint64>& ids, qint64 pass) const
{
    QVector<qint64> result;
    for (qint64 id : ids) {
        if (result.contains(id))
            continue;
        const CItem* item = getItem(id, -1);
        if (!item || hasAncestorIn(item, ids))
            continue;
        // Prepending reverses the order and the second pass turns it back. For 7, 3, 5 with 5
        // under 3, the first pass gives 3, 7 and the second 7, 3.
        result.prepend(id);
    }
    return pass == 0 ? getCompactItemIdList(result, 1) : result;
}

// ---------------------------------------------------------------- parameters of several items

void ISimulation::setItemName(const QVector<qint64>& ids, qint64 occurrence, const QString& name)
{
    // Ids without an item are skipped, here and in the parameter setters that follow.
    for (qint64 id : ids)
        if (CItem* item = getItem(id, -1))
            item->setName(name, occurrence);
}

void ISimulation::setItemParameter(const QVector<qint64>& ids, const QString& key, const QString& value,
                                   const QString& def) const
{
    for (qint64 id : ids)
        if (CItem* item = getItem(id, -1))
            item->setParameter(key, value, def);
}

void ISimulation::setItemParameter(const QVector<qint64>& ids, const QString& key, double value, double def) const
{
    for (qint64 id : ids)
        if (CItem* item = getItem(id, -1))
            item->setParameter(key, value, def);
}

void ISimulation::setItemParameter(const QVector<qint64>& ids, const QString& key, qint64 value, qint64 def) const
{
    for (qint64 id : ids)
        if (CItem* item = getItem(id, -1))
            item->setParameter(key, value, def);
}

void ISimulation::setItemParameter(const QVector<qint64>& ids, const QString& key, bool value, bool def) const
{
    for (qint64 id : ids)
        if (CItem* item = getItem(id, -1))
            item->setParameter(key, value, def);
}

namespace
{
// The common value of the items, or the multiple value at the first difference.
template <class T, class Read, class Equal>
T commonValue(const ISimulation* simulation, const QVector<qint64>& ids, const T& def, const T& multiple, Read read,
              Equal equal)
{
    // The default is returned when none of the ids has an item.
    T value = def;
    bool first = true;
    for (qint64 id : ids) {
        const CItem* item = simulation->getItem(id, -1);
        if (!item)
            continue;
        const T current = read(item);
        // A flag marks the first item, since comparing with the default would not show whether a
        // value has been read yet.
        if (first) {
            value = current;
            first = false;
            // A NaN differs even from itself.
            if (!equal(value, value))
                return multiple;
        } else if (!equal(current, value)) {
            return multiple;
        }
    }
    return value;
}
}

QString ISimulation::getItemName(const QVector<qint64>& ids, qint64 occurrence) const
{
    // An empty list gives an empty name, different names the text -Multiple-.
    return commonValue<QString>(
        this, ids, QString(), QString("-Multiple-"), [occurrence](const CItem* item) { return item->getName(occurrence); },
        [](const QString& a, const QString& b) { return a == b; });
}

QString ISimulation::getItemParameterString(const QVector<qint64>& ids, const QString& key, const QString& def,
                                            const QString& multiple) const
{
    return commonValue<QString>(
        this, ids, def, multiple, [&](const CItem* item) { return item->getParameterString(key, def); },
        [](const QString& a, const QString& b) { return a == b; });
}

qint64 ISimulation::getItemParameterInt(const QVector<qint64>& ids, const QString& key, qint64 def,
                                        qint64 multiple) const
{
    return commonValue<qint64>(
        this, ids, def, multiple, [&](const CItem* item) { return item->getParameterInt(key, def); },
        [](qint64 a, qint64 b) { return a == b; });
}

double ISimulation::getItemParameterDouble(const QVector<qint64>& ids, const QString& key, double def,
                                           double multiple) const
{
    // The values are compared exactly, without a tolerance, so two that differ in the last digit
    // count as multiple.
    return commonValue<double>(
        this, ids, def, multiple, [&](const CItem* item) { return item->getParameterDouble(key, def); },
        [](double a, double b) { return a == b; });
}

qint64 ISimulation::getItemParameterBool(const QVector<qint64>& ids, const QString& key, bool def) const
{
    // The result has three states, numbered as in Qt::CheckState: 0 when all items are off, 2 when
    // all are on, 1 when they differ. An item that is on beside one that is off gives 1; without
    // items the default decides between 0 and 2.
    const qint64 state = commonValue<qint64>(
        this, ids, def ? 2 : 0, 1, [&](const CItem* item) { return item->getParameterBool(key, def) ? 2 : 0; },
        [](qint64 a, qint64 b) { return a == b; });
    return state;
}

DVector3D ISimulation::getItemParameterDVector3D(const QVector<qint64>& ids, const QString& key, const DVector3D& def,
                                                 const DVector3D& multiple) const
{
    return commonValue<DVector3D>(
        this, ids, def, multiple, [&](const CItem* item) { return item->getParameterDVector3D(key, def); },
        [](const DVector3D& a, const DVector3D& b) { return a == b; });
}

// ---------------------------------------------------------------- linked items

bool ISimulation::isItemDataUnified(const QVector<qint64>& ids) const
{
    // True when linking the given items would bring no differing data together. Ids without an
    // item are left out.
    QVector<CItem*> given;
    for (qint64 id : ids)
        if (CItem* item = getItem(id, -1))
            given.append(item);
    for (CItem* x : given) {
        const QByteArray identification = x->getEntityIdentification();
        if (identification.isEmpty())
            continue;
        // All occurrences are fetched, linked or not, because the given items need not be linked
        // yet.
        const QVector<CItem*> occurrences = getItemOccurrencesList(x->getItemType(), identification, false);
        const QByteArray data = x->getItemData();
        if (occurrences.size() <= 1 || data.isEmpty())
            continue;
        // An item without item data takes no part in the comparisons.
        for (CItem* y : occurrences) {
            // An occurrence that is neither linked nor given stays outside the group, so its data
            // may differ.
            if (y == x || !(y->getIsLinked() || given.contains(y)))
                continue;
            const QByteArray other = y->getItemData();
            if (!other.isEmpty() && other != data)
                return false;
        }
    }
    return true;
}

// Links or unlinks the items. Returns false when the user cancels the question about differing
// data; no link has been changed then.
bool ISimulation::linkItems(const QVector<qint64>& ids, bool link)
{
    // Unlinking needs no matching data and asks nothing.
    if (link && !isItemDataUnified(ids)) {
        const CItem* first = ids.isEmpty() ? nullptr : getItem(ids.first(), -1);
        const QStringList options = {"Cancel link", "Unify items to group", "Unify group to items"};
        const int choice = Prompt().chooseOption(
            nullptr, QString("Link Items: %1").arg(first ? first->getName(0) : QString()),
            "The data between the linked items must match. What would you like to do?", options,
            ":/Icons/linked_item.png");
        // The numbers are positions in the options list above, so both have to change together.
        // Cancel, at 0, and a choice outside the list end in the last branch.
        if (choice == 1)
            unifyItems(ids, true);
        else if (choice == 2)
            unifyItems(ids, false);
        else
            return false;
    }
    // The links are set after the data has been unified, so the group does not hold differing data
    // in between.
    for (qint64 id : ids)
        if (CItem* item = getItem(id, -1))
            item->setIsLinked(link);
    return true;
}

void ISimulation::takeItemData(CItem* target, CItem* source) const
{
    // The data comes first, as the selectables are created and refreshed from it.
    target->copyItemData(source);
    target->createSelectable(-1);
    target->refreshSelectables();
}

// Makes the given items and the linked ones of the same entity carry the same data. With toGroup
// the group's data goes into the given items, without it the first given item's data goes into the
// group.
void ISimulation::unifyItems(const QVector<qint64>& ids, bool toGroup) const
{
    QVector<CItem*> given;
    for (qint64 id : ids)
        if (CItem* item = getItem(id, -1))
            given.append(item);
    QVector<CItem*> handled;
    for (CItem* j : given) {
        // Items that are already linked do not start a round of their own. Two given items of the
        // same entity are handled in the round of the first, so the second cannot overwrite its
        // result.
        if (handled.contains(j) || j->getIsLinked())
            continue;
        const QByteArray identification = j->getEntityIdentification();
        if (identification.isEmpty())
            continue;
        const QVector<CItem*> occurrences = getItemOccurrencesList(j->getItemType(), identification, false);
        if (occurrences.size() <= 1)
            continue;
        // This remains the source if toGroup is set but no occurrence is linked yet; the first
        // given item then sets the data.
        CItem* source = j;
        if (toGroup)
            for (CItem* occurrence : occurrences)
                if (occurrence->getIsLinked()) {
                    source = occurrence;
                    break;
                }
        const QByteArray data = source->getItemData();
        // Empty data would wipe the others, so it is not spread.
        if (data.isEmpty())
            continue;
        for (CItem* y : occurrences) {
            if (!y->getIsLinked() && !given.contains(y))
                continue;
            handled.append(y);
            // Items that already hold the data are left alone, which saves rebuilding their
            // selectables.
            if (y != source && y->getItemData() != data)
                takeItemData(y, source);
        }
    }
}

void ISimulation::unifyAllToItem(qint64 id) const
{
    // Takes all occurrences whether they are linked or not, unlike unifyItems, which leaves out
    // those that are neither linked nor given.
    const QVector<CItem*> occurrences = getItemOccurrencesList(id, false);
    CItem* source = getItem(id, -1);
    if (occurrences.size() <= 1 || !source)
        return;
    const QByteArray data = source->getItemData();
    if (data.isEmpty())
        return;
    for (CItem* y : occurrences)
        if (y != source && y->getItemData() != data)
            takeItemData(y, source);
}

void ISimulation::unlinkOrUnifyItems(const QVector<qint64>& ids)
{
    QVector<qint64> linked;
    for (qint64 id : ids)
        if (const CItem* item = getItem(id, -1))
            if (item->getIsLinked())
                linked.append(id);
    // They leave their group before the question, so that unifying takes the group's data into
    // them or theirs into the group; cancelled, they stay out of it.
    for (qint64 id : linked)
        if (CItem* item = getItem(id, -1))
            item->setIsLinked(false);
    // unifyItems passes over given items that are linked, so they must have left the group by now.
    // With an empty list there is nothing to compare and no question is asked.
    linkItems(linked, true);
}

// Does the same for each linked group of the simulation, one after the other.
void ISimulation::unlinkOrUnifyItems()
{
    QVector<CItem*> seen;
    const QVector<CItem*> items = m_pItemList;
    for (CItem* item : items) {
        // Members of a group already handled are skipped, so each group raises one question at
        // most. The list is checked again because it may have changed since it was copied.
        if (seen.contains(item) || !m_pItemList.contains(item))
            continue;
        // For an item that is not linked this gives the item alone, which the size test below
        // leaves out.
        const QVector<CItem*> group = getItemOccurrencesList(item->getId(), true);
        QVector<qint64> ids;
        for (CItem* member : group) {
            seen.append(member);
            ids.append(member->getId());
        }
        if (group.size() > 1)
            unlinkOrUnifyItems(ids);
    }
}

// ---------------------------------------------------------------- time levels

void ISimulation::clearTimeCodes()
{
    m_TimeLevels.clear();
}

void ISimulation::addTimeCode(double timeCode, qint64 timeStep)
{
    m_TimeLevels.add(timeCode, timeStep);
}

void ISimulation::addTimeCode(const double& timeCode, const qint64& timeStep, const qint64& first,
                              const qint64& last)
{
    m_TimeLevels.add(timeCode, timeStep, first, last);
}

double ISimulation::TimeIndexToTimeCode(double index) const
{
    return m_TimeLevels.indexToCode(index);
}

double ISimulation::TimeIndexToTimeStep(double index) const
{
    return m_TimeLevels.indexToStep(index);
}

double ISimulation::TimeCodeToTimeStep(double timeCode) const
{
    // Codes and steps are not converted directly: the code is turned into a time index first and
    // the index into a step.
    return TimeIndexToTimeStep(TimeCodeToTimeIndex(timeCode));
}

double ISimulation::TimeCodeToTimeIndex(double timeCode) const
{
    return m_TimeLevels.codeToIndex(timeCode);
}

double ISimulation::TimeStepToTimeCode(double timeStep) const
{
    return TimeIndexToTimeCode(TimeStepToTimeIndex(timeStep));
}

double ISimulation::TimeStepToTimeIndex(double timeStep) const
{
    return m_TimeLevels.stepToIndex(timeStep);
}

QPointF ISimulation::getTimeCodeRange() const
{
    // Time indexes count from 1, so the last level has the index getTimeCodeCount() and not one
    // less.
    return QPointF(TimeIndexToTimeCode(1.0), TimeIndexToTimeCode(double(getTimeCodeCount())));
}

// ---------------------------------------------------------------- runs

IProcess* ISimulation::getProcess() const
{
    return SimulationManager()->getSimulationProcess(getId());
}

bool ISimulation::getIsRunning() const
{
    const IProcess* process = getProcess();
    // A process that is still starting counts as running, so stopRun reaches it too.
    return process && (process->getProcessState() == QProcess::Starting ||
                       process->getProcessState() == QProcess::Running);
}

SRunEnd ISimulation::getRunEnd() const
{
    const IProcess* process = getProcess();
    // Without a process a default SRunEnd is returned.
    return process ? process->getRunEnd() : SRunEnd();
}

// Kills the process if there is one running. It returns true in both cases, also when nothing had
// to be stopped.
bool ISimulation::stopRun()
{
    if (getIsRunning())
        getProcess()->kill();
    return true;
}

QString ISimulation::getUsedWorkingDirectory() const
{
    const QString directory = getWorkingDirectory();
    // The set directory is used if it exists; next comes the directory of the simulation's file.
    // An empty result means that neither can be used.
    if (!directory.isEmpty() && QFileInfo(directory).isDir())
        return directory;
    if (!getFileName().isEmpty()) {
        const QDir fileDirectory = QFileInfo(getFileName()).absoluteDir();
        if (fileDirectory.exists())
            return fileDirectory.absolutePath();
    }
    return QString();
}

QString ISimulation::getWorkingDirectory() const
{
    return getParameterString("Run.WorkingDirectory", QString());
}

void ISimulation::setWorkingDirectory(const QString& directory)
{
    setParameter("Run.WorkingDirectory", directory, QString());
    // A directory given through the setter is no longer one read from a file, so
    // confirmRunSettings does not ask on that account.
    m_bRunSettingsFromFile = false;
}

QString ISimulation::getSolverPath() const
{
    return getParameterString("Run.SolverPath", QString());
}

void ISimulation::setSolverPath(const QString& path)
{
    setParameter("Run.SolverPath", path, QString());
    m_bRunSettingsFromFile = false;
}

// This list and the one of process counts belong together by position: the count at position 2 is
// for the server id at position 2.
QVector<qint64> ISimulation::getRemoteServerIdList() const
{
    return getParameterIntList("Run.RemoteServerIdList", QVector<long long>());
}

void ISimulation::setRemoteServerIdList(const QVector<qint64>& ids)
{
    setParameter("Run.RemoteServerIdList", ids, QVector<long long>());
}

QVector<qint64> ISimulation::getRemoteServerProcessCountList() const
{
    return getParameterIntList("Run.RemoteServerProcessCountList", QVector<long long>());
}

void ISimulation::setRemoteServerProcessCountList(const QVector<qint64>& counts)
{
    setParameter("Run.RemoteServerProcessCountList", counts, QVector<long long>());
}

// ---------------------------------------------------------------- saved state

bool ISimulation::getIsModelChangedSinceSaved() const
{
    // Compared with the saved bytes as they are kept, piece by piece, up to the first that differs.
    return !m_SavedData.chunks().isSameAs(saveToByteArray());
}

qint64 ISimulation::getSaveViewId() const
{
    // Picks the view whose display is compared with the saved one: the active view if it shows
    // this simulation, else the one last worked in. Without an active view the result is -1 and no
    // display is compared.
    const qint64 active = WidgetManager()->getActiveViewId();
    if (active == -1 || SimulationManager()->getIsSimulationInsideView(active, getId()))
        return active;
    return SimulationManager()->getLastWorkedViewId(getId());
}

bool ISimulation::getIsDisplayChangedSinceSaved() const
{
    const qint64 viewId = getSaveViewId();
    // Without a view there is no display that could have changed.
    if (viewId == -1)
        return false;
    // The saved bytes are compared as they are kept, with one writing of the display at a time.
    return !DisplayComparison::isSameButDrawCounts(m_SavedDisplay.chunks(),
                                                   [&] { return saveDispToByteArray(viewId); });
}

// Besides the answer, hands the caller the display as written with a draw count of 0 and of -1.
// Both arrays are emptied first: without a view both stay empty, and when the sizes already differ
// the second does.
bool ISimulation::getIsDisplayChangedSinceSaved(QByteArray* zeros, QByteArray* ones) const
{
    *zeros = QByteArray();
    *ones = QByteArray();
    const qint64 viewId = getSaveViewId();
    if (viewId == -1)
        return false;
    // The saved bytes are compared as they are kept, piece by piece: they are never whole again.
    const auto write = [&] { return saveDispToByteArray(viewId); };
    *zeros = DisplayComparison::writeWithDrawCount(0, write);
    const CSharedChunks& saved = m_SavedDisplay.chunks();
    // Of another size the bytes differ whatever the second writing gives.
    if (saved.size() != zeros->size())
        return true;
    *ones = DisplayComparison::writeWithDrawCount(-1, write);
    // The two writings differ in the draw count they were made with, which lets the comparison
    // leave the draw counts out.
    return !DisplayComparison::isSameButDrawCounts(saved, *zeros, *ones);
}

bool ISimulation::getIsChangedSinceSaved() const
{
    // The model is compared first; if it has changed, the display is not written at all.
    return getIsModelChangedSinceSaved() || getIsDisplayChangedSinceSaved();
}

QString ISimulation::getLosingQuestion(bool changed, bool endsRun) const
{
    // Returns the question to ask before closing, or an empty string when neither data nor a run
    // would be lost. The case where both apply is tested first, as either single test would also
    // accept it.
    const QString name = getLocatedName();
    if (changed && endsRun)
        return QString("Simulation %1 data is not saved. Closing the simulation will also terminate its run. "
                       "Continue?")
            .arg(name);
    if (changed)
        return QString("Simulation %1 data is not saved. Continue?").arg(name);
    if (endsRun)
        return QString("Closing simulation %1 will terminate its run. Continue?").arg(name);
    return QString();
}

// ---------------------------------------------------------------- selectables

void ISimulation::createSelectable(qint64 viewId, qint64 sourceViewId)
{
    // The items panels list the new selectables together at the end.
    const CSelectableManager::CEntryAdditions together;
    // -1 means all views that show the simulation; the method calls itself for each of them.
    if (viewId == -1) {
        for (qint64 view : SimulationManager()->getSimulationViewIdList(getId()))
            if (view != -1)
                createSelectable(view, sourceViewId);
        return;
    }
    const QVector<CItem*> items = m_pItemList;
    // Without a source view each item builds its own selectables.
    if (sourceViewId == -1) {
        for (CItem* item : items)
            item->createSelectable(viewId);
        return;
    }
    // A new view that copies an existing one: each copy hangs under the copy of its source's
    // parent as the source does (a block's faces under the block), then the items link theirs.
    CSelectableManager* manager = SelectableManager();
    // Ids are collected before anything is removed and each is looked up again, so a selectable
    // that went together with an earlier one is simply not found.
    for (qint64 id : manager->convertSelectableToId(manager->getSelectableList(viewId, getId(), -1, false)))
        if (ISelectable* selectable = manager->getSelectable(viewId, -1, id))
            manager->removeSelectable(selectable, true);
    // Pairs of source and copy. The later passes use them to turn a link between sources into a
    // link between copies.
    QVector<QPair<ISelectable*, ISelectable*>> copies;
    for (ISelectable* selectable : manager->getSelectableList(sourceViewId, getId(), -1, false))
        if (IItemSelectable* source = itemSelectable(selectable))
            if (ISelectable* copy = source->createDuplicate(viewId, selectable->getItemId()))
                copies.append(qMakePair(selectable, copy));
    // Parents are set in a pass of their own, because a child can come before its parent in the
    // list and the parent's copy would not exist yet.
    for (const auto& [source, copy] : qAsConst(copies)) {
        const ISelectable* parent = itemSelectable(source)->getParentSelectable();
        const auto parentCopy = std::find_if(copies.cbegin(), copies.cend(),
                                             [parent](const auto& entry) { return entry.first == parent; });
        // A source without a parent, or with one that was not copied, leaves its copy without a
        // parent here.
        if (parent && parentCopy != copies.cend())
            if (IItemSelectable* links = itemSelectable(copy))
                links->setParentSelectable(parentCopy->second, itemSelectable(source)->getIsDetachedFromParent());
    }
    // Runs after the parents of the copies are set, so the items complete links that are already
    // there.
    for (CItem* item : items)
        item->connectParentChildSelectable(viewId);
    // What a copy refers to among the selectables of its view is found once all of them are there.
    for (const auto& [source, copy] : qAsConst(copies))
        if (IItemSelectable* refers = itemSelectable(copy))
            refers->takeCopiedReferences(source);
}

void ISimulation::DrawinginitializeWall(ISelectable* selectable) const
{
    IItemSelectable* wall = itemSelectable(selectable);
    if (!wall)
        return;
    const CItem* item = getItem(selectable->getItemId(), -1);
    // Items marked Is2D start as wireframe and others as shaded; a selectable whose item is not
    // found counts as not 2D.
    wall->setDisplayType(item && item->getParameterBool("Is2D", false) ? DisplayType_Wireframe : DisplayType_Shaded,
                         false);
}

QVector<qint64> ISimulation::getCompactItemIdList(const QVector<ISelectable*>& selectables) const
{
    // One item can have several selectables, so its id is taken once before the list is compacted.
    QVector<qint64> ids;
    for (const ISelectable* selectable : selectables)
        if (!ids.contains(selectable->getItemId()))
            ids.append(selectable->getItemId());
    return getCompactItemIdList(ids, 0);
}

QVector<qint64> ISimulation::getSelectableIdFromItemIdList(const QVector<qint64>& ids, qint64 viewId) const
{
    // Ids without an item or without a main selectable in the view drop out, so the result can be
    // shorter than the input and positions do not correspond.
    QVector<qint64> selectableIds;
    for (qint64 id : ids)
        if (const CItem* item = getItem(id, -1))
            if (const ISelectable* main = item->getMainSelectable(viewId))
                selectableIds.append(main->getSelectableId());
    return selectableIds;
}

QVector<qint64> ISimulation::getItemIdFromSelectableIdList(const QVector<qint64>& ids, qint64 viewId) const
{
    // Two selectables of the same item give its id twice; callers that need it once have to
    // compact the list.
    QVector<qint64> itemIds;
    for (qint64 id : ids)
        if (const ISelectable* selectable = SelectableManager()->getSelectable(viewId, getId(), id))
            itemIds.append(selectable->getItemId());
    return itemIds;
}

// ---------------------------------------------------------------- remote servers

namespace
{
// The remote servers that exist in the preferences.
QVector<qint64> existingServers()
{
    return Preferences()->getSubParameterIdList("Remote");
}

// Process count of the chosen server at a position; a missing count is 0.
qint64 countAt(const QVector<qint64>& counts, int position)
{
    return position < counts.size() ? counts.at(position) : 0;
}

// True when a name can stand as one field of a host-file line.
bool isHostFileName(const QString& name)
{
    // Built on the first call and kept. The pattern asks for at least one character, so an empty
    // name is refused as well.
    static const QRegularExpression allowed("^[A-Za-z0-9._-]+$");
    return allowed.match(name).hasMatch();
}
}

// The main server is the first chosen one that still exists in the preferences, or -1 if none
// does.
qint64 ISimulation::getMainRemoteServerId() const
{
    const QVector<qint64> servers = existingServers();
    for (qint64 id : getRemoteServerIdList())
        if (servers.contains(id))
            return id;
    return -1;
}

qint64 ISimulation::getRemoteServerProcessCount() const
{
    const QVector<qint64> servers = existingServers();
    const QVector<qint64> ids = getRemoteServerIdList();
    const QVector<qint64> counts = getRemoteServerProcessCountList();
    qint64 total = 0;
    // Servers deleted from the preferences stay in the list but add nothing. With ids 2, 5, 9,
    // counts 4, 8 and server 5 deleted, the total is 4: 9 has no count and adds 0.
    for (int position = 0; position < ids.size(); ++position)
        if (servers.contains(ids.at(position)))
            total += countAt(counts, position);
    return total;
}

// Writes one line for each existing server with a process count other than 0. The result is also
// empty when there is no such server, so empty data does not by itself mean a refused name.
QByteArray ISimulation::getMachineFileData() const
{
    const QVector<qint64> servers = existingServers();
    const QVector<qint64> ids = getRemoteServerIdList();
    const QVector<qint64> counts = getRemoteServerProcessCountList();
    QString text;
    for (int position = 0; position < ids.size(); ++position) {
        const qint64 count = countAt(counts, position);
        // The same servers are left out as in getRemoteServerProcessCount, so the slots in the
        // file add up to that total.
        if (!servers.contains(ids.at(position)) || count == 0)
            continue;
        const QString name = Preferences()->getRemoteServerName(ids.at(position));
        // A blank or a line break would add fields or lines to the host file.
        if (!isHostFileName(name)) {
            Prompt().message(nullptr, PromptCritical, "Host File",
                             QString("The remote server name \"%1\" cannot be written to the host file: use only "
                                     "letters, digits, '.', '_' and '-'.")
                                 .arg(name),
                             PromptButton::Ok);
            // One unusable name gives up the whole file, since a file lacking one server would
            // offer fewer slots than the run counts on.
            return QByteArray();
        }
        // A server node1 with 8 processes gives the line "node1 slots=8".
        text += QString("%1 slots=%2\n").arg(name).arg(count);
    }
    return text.toUtf8();
}

// Returns true if the run may start. It asks when the settings came from a file or when the
// simulation names another solver than the user's own.
bool ISimulation::confirmRunSettings(const QString& userSolverPath)
{
    const QString solver = getSolverPath().isEmpty() ? userSolverPath : getSolverPath();
    // Both paths are made absolute before they are compared, so a relative and an absolute
    // spelling of the same path do not count as different.
    const QString resolved = QFileInfo(solver).absoluteFilePath();
    // A simulation without a solver path uses the user's, which cannot differ.
    const bool differs = !getSolverPath().isEmpty() && resolved != QFileInfo(userSolverPath).absoluteFilePath();
    if (!m_bRunSettingsFromFile && !differs)
        return true;
    // Shows the directory the run would really use, which may be that of the simulation's file and
    // not the one set.
    const QString directory = getUsedWorkingDirectory();
    const int answer = Prompt().message(
        nullptr, PromptQuestion, "Confirm Run",
        QString("The simulation will run the solver\n%1\nin the directory\n%2\nDo you want to run it?")
            .arg(resolved, directory.isEmpty() ? QString("(none)") : QDir(directory).absolutePath()),
        PromptButton::Yes | PromptButton::No, PromptButton::No);
    // Closing the question counts as No, and the flag stays set, so the next run asks again.
    if (answer != PromptButton::Yes)
        return false;
    // The settings from the file are now confirmed. A solver other than the user's is still asked
    // about at each run, as that test does not depend on the flag.
    m_bRunSettingsFromFile = false;
    return true;
}
