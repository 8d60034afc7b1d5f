/*
 * Keeps drawables in parallel lists: one list per view, lists per simulation within a view, and
 * one program-wide list, with the ids stored at the same positions as the pointers. Additions go
 * into the lists at once, whereas a removal is only queued and is carried out by flushRemovals(),
 * which addDrawable() and queries such as getDrawableItems() call first. A short queue is worked
 * off one drawable at a time, a longer one through a hash table in one pass over the lists. A
 * count of entries per drawable tells whether a removal has anything to do.
 */
#include "framework/CDrawableManager.h"

#include "framework/IDrawable.h"
#include "framework/SceneRevision.h"

#include <vector>

namespace
{
// The drawables of many removals, each with how many times it was removed: an open table of
// pointers, so that the passes over every list cost one probe per entry and no allocation.
class CRemovedTable
{
public:
    // One removed drawable. The count serves the program-wide list, while the leaving flag is
    // raised and lowered again for each view in turn.
    struct SSlot
    {
        IDrawable* drawable = nullptr;
        int count = 0;
        // Taken from the view being brought up to date and not yet from one of its simulations.
        bool leaving = false;
    };

    explicit CRemovedTable(const QVector<IDrawable*>& removed)
    {
        // The capacity is a power of two, so that the mask can replace a modulo, and at least
        // twice the number of removals, so that a free slot ends every probe. Nine removals need
        // 18 and get 32 slots with mask 31. The table does not grow later, which keeps pointers to
        // its slots valid.
        size_t capacity = 16;
        while (capacity < size_t(removed.size()) * 2)
            capacity *= 2;
        m_Slots.resize(capacity);
        m_nMask = capacity - 1;
        // Nothing null is listed: a null removal changes nothing.
        for (IDrawable* drawable : removed) {
            if (!drawable)
                continue;
            // A repeated drawable lands on its own slot again, so the count grows instead of a
            // second slot being taken.
            SSlot& slot = m_Slots[position(drawable)];
            slot.drawable = drawable;
            ++slot.count;
        }
    }
    // The slot of a removed drawable, or null.
    SSlot* find(const IDrawable* drawable)
    {
        SSlot& slot = m_Slots[position(drawable)];
        // For a null argument the probe stops at a free slot, whose pointer is null as well, so
        // null has to be ruled out separately.
        return drawable && slot.drawable == drawable ? &slot : nullptr;
    }

private:
    // The slot holding the drawable, or the free one where it goes.
    size_t position(const IDrawable* drawable) const
    {
        // The shift folds high bits of the product into the low ones that the mask keeps. Aligned
        // pointers have equal low bits, which would otherwise crowd the drawables into few slots.
        quint64 hash = quint64(quintptr(drawable)) * 0x9E3779B97F4A7C15ull;
        size_t at = size_t(hash ^ (hash >> 29)) & m_nMask;
        // Linear probing that wraps at the end: with 32 slots, 31 is followed by 0. Slots are not
        // freed, so reaching a free one proves that the drawable is absent.
        while (m_Slots[at].drawable && m_Slots[at].drawable != drawable)
            at = (at + 1) & m_nMask;
        return at;
    }

    std::vector<SSlot> m_Slots;
    size_t m_nMask = 0;
};
} // namespace

CDrawableManager* DrawableManager()
{
    static CDrawableManager manager;
    return &manager;
}

int CDrawableManager::viewIndex(qint64 nViewId) const
{
    return m_nViewIdList.indexOf(nViewId);
}

int CDrawableManager::simulationIndex(int view, qint64 nSimulationId) const
{
    return view < 0 ? -1 : m_nViewSimulationIdList.at(view).indexOf(nSimulationId);
}

void CDrawableManager::addDrawable(qint64 nViewId, qint64 nSimulationId, IDrawable* pDrawable)
{
    if (!pDrawable)
        return;
    SceneRevision::touch();
    // Queued removals must be made before the new entries exist. Otherwise the flush would take
    // out the fresh registration of a drawable that was removed and added again, or of a new one
    // created at the same address.
    flushRemovals();
    int view = viewIndex(nViewId);
    if (view < 0) {
        // A new view gets a slot in all of the per-view lists together, because one index
        // addresses them all. The slot stays when the view loses its last drawable; only reset()
        // drops it.
        view = m_nViewIdList.size();
        m_nViewIdList.append(nViewId);
        m_pViewDrawableList.append(QVector<IDrawable*>());
        m_ViewDrawableSet.append(QSet<IDrawable*>());
        m_nViewSimulationIdList.append(QVector<qint64>());
        m_pSimulationDrawableList.append(QVector<QVector<IDrawable*>>());
        m_nSimulationDrawableIdList.append(QVector<QVector<qint64>>());
    }
    // One look-up: the set grows only for a drawable new to the view.
    QSet<IDrawable*>& inView = m_ViewDrawableSet[view];
    // The set answers whether the view already lists the drawable without a search through the
    // list. A second addition to the same view leaves the view's list alone but still adds entries
    // to the simulation's and the program-wide list.
    const int before = inView.size();
    inView.insert(pDrawable);
    if (inView.size() != before)
        m_pViewDrawableList[view].append(pDrawable);
    int simulation = simulationIndex(view, nSimulationId);
    if (simulation < 0) {
        simulation = m_nViewSimulationIdList.at(view).size();
        m_nViewSimulationIdList[view].append(nSimulationId);
        m_pSimulationDrawableList[view].append(QVector<IDrawable*>());
        m_nSimulationDrawableIdList[view].append(QVector<qint64>());
    }
    // The id is read once and stored, so look-ups by id compare the value from the time of
    // registration.
    const qint64 id = pDrawable->getDrawableId();
    m_pSimulationDrawableList[view][simulation].append(pDrawable);
    m_nSimulationDrawableIdList[view][simulation].append(id);
    m_pDrawableList.append(pDrawable);
    m_nDrawableIdList.append(id);
    // Two entries were made, one in the simulation's list and one in the program-wide list; the
    // view's list is not counted. dropEntry() must run once for each of them that goes, or lists()
    // gives a wrong answer.
    m_nEntryCount[pDrawable] += 2;
}

void CDrawableManager::removeDrawable(IDrawable* pDrawable)
{
    // One no list holds is in no view's frame, and a later addition makes the removals before it.
    if (!lists(pDrawable))
        return;
    // The revision changes when the removal is requested. The flush that follows later, possibly
    // from a const query, does not touch it.
    SceneRevision::touch();
    m_pRemovedList.append(pDrawable);
}

void CDrawableManager::dropEntry(const IDrawable* pDrawable) const
{
    // The key is erased at zero because lists() tests only whether it is present.
    const auto found = m_nEntryCount.find(pDrawable);
    if (found != m_nEntryCount.end() && --found.value() == 0)
        m_nEntryCount.erase(found);
}

void CDrawableManager::flushRemovals() const
{
    // The queue may hold pointers to drawables that have since been destroyed, so everything below
    // only compares pointers and takes ids from the stored lists. Do not call a method of a queued
    // drawable here.
    if (m_pRemovedList.isEmpty())
        return;
    // A few removals are made one by one: a pass over every list costs more than finding them.
    const auto removeNow = [this](IDrawable* pDrawable) {
        const int viewCount = m_nViewIdList.size();
        for (int view = 0; view < viewCount; ++view) {
            const int position = m_pViewDrawableList.at(view).indexOf(pDrawable);
            if (position < 0)
                continue;
            m_pViewDrawableList[view].remove(position);
            m_ViewDrawableSet[view].remove(pDrawable);
            // Searches from the last simulation backwards and takes a single entry, then stops.
            // The pass for long queues below must choose the same entry, so that both ways leave
            // equal lists.
            for (int simulation = m_nViewSimulationIdList.at(view).size() - 1; simulation >= 0; --simulation) {
                QVector<IDrawable*>& drawables = m_pSimulationDrawableList[view][simulation];
                const int at = drawables.indexOf(pDrawable);
                if (at < 0)
                    continue;
                drawables.remove(at);
                m_nSimulationDrawableIdList[view][simulation].remove(at);
                dropEntry(pDrawable);
                // A simulation without drawables loses its place in all three parallel lists,
                // which keeps their indexes in step.
                if (drawables.isEmpty()) {
                    m_nViewSimulationIdList[view].remove(simulation);
                    m_pSimulationDrawableList[view].remove(simulation);
                    m_nSimulationDrawableIdList[view].remove(simulation);
                }
                break;
            }
        }
        const int position = m_pDrawableList.indexOf(pDrawable);
        if (position >= 0) {
            m_pDrawableList.remove(position);
            m_nDrawableIdList.remove(position);
            dropEntry(pDrawable);
        }
    };
    // The queue is emptied before the work starts, and the loop runs over a copy of it.
    if (m_pRemovedList.size() <= 8) {
        const QVector<IDrawable*> few = m_pRemovedList;
        m_pRemovedList.clear();
        for (IDrawable* drawable : few)
            removeNow(drawable);
        return;
    }
    CRemovedTable removed(m_pRemovedList);
    m_pRemovedList.clear();
    std::vector<CRemovedTable::SSlot*> leaving;
    for (int view = 0; view < m_nViewIdList.size(); ++view) {
        // A view lists a drawable once: its first removal takes it from the view and takes its
        // first entry in the last simulation of the view that lists it; a further one finds it gone.
        leaving.clear();
        QVector<IDrawable*>& drawables = m_pViewDrawableList[view];
        QVector<IDrawable*> kept;
        kept.reserve(drawables.size());
        for (IDrawable* drawable : qAsConst(drawables)) {
            CRemovedTable::SSlot* slot = removed.find(drawable);
            if (!slot) {
                kept.append(drawable);
            } else if (!slot->leaving) {
                // The flag makes sure that the drawable enters the leaving list only once for this
                // view.
                slot->leaving = true;
                leaving.push_back(slot);
            }
        }
        // Nothing leaves this view, so its lists and its set stay untouched.
        if (leaving.empty())
            continue;
        drawables = kept;
        QSet<IDrawable*>& listed = m_ViewDrawableSet[view];
        // Takes the cheaper way: if 90 of 100 drawables leave, inserting the 10 that stay replaces
        // 90 removals.
        if (leaving.size() > size_t(kept.size())) {
            // Most of the view goes: what stays makes the set anew.
            QSet<IDrawable*> staying;
            staying.reserve(kept.size());
            for (IDrawable* drawable : qAsConst(kept))
                staying.insert(drawable);
            listed = staying;
        } else {
            for (const CRemovedTable::SSlot* slot : leaving)
                listed.remove(slot->drawable);
        }
        // Counts the drawables whose simulation entry is still to be found; at zero the remaining
        // simulations need no pass.
        size_t left = leaving.size();
        for (int simulation = m_nViewSimulationIdList.at(view).size() - 1; simulation >= 0 && left > 0;
             --simulation) {
            QVector<IDrawable*>& entries = m_pSimulationDrawableList[view][simulation];
            QVector<qint64>& ids = m_nSimulationDrawableIdList[view][simulation];
            QVector<IDrawable*> keptEntries;
            QVector<qint64> keptIds;
            keptEntries.reserve(entries.size());
            keptIds.reserve(ids.size());
            for (int at = 0; at < entries.size(); ++at) {
                CRemovedTable::SSlot* slot = removed.find(entries.at(at));
                if (slot && slot->leaving) {
                    // Lowering the flag at the first match keeps any further entry of the same
                    // drawable, here and in earlier simulations, as one removal takes one entry
                    // per view.
                    slot->leaving = false;
                    --left;
                    dropEntry(slot->drawable);
                    continue;
                }
                keptEntries.append(entries.at(at));
                keptIds.append(ids.at(at));
            }
            if (keptEntries.size() == entries.size())
                continue;
            // Going backwards, erasing this simulation does not shift those still to be visited.
            // The references entries and ids no longer refer to it afterwards, hence the continue
            // before they are assigned.
            if (keptEntries.isEmpty()) {
                m_nViewSimulationIdList[view].remove(simulation);
                m_pSimulationDrawableList[view].remove(simulation);
                m_nSimulationDrawableIdList[view].remove(simulation);
                continue;
            }
            entries = keptEntries;
            ids = keptIds;
        }
        // The flags belong to one view. A slot with its flag still raised would be dropped from
        // the next view's list without joining leaving there.
        for (CRemovedTable::SSlot* slot : leaving)
            slot->leaving = false;
    }
    // The program-wide list loses one entry per removal, the first ones.
    QVector<IDrawable*> kept;
    QVector<qint64> keptIds;
    kept.reserve(m_pDrawableList.size());
    keptIds.reserve(m_nDrawableIdList.size());
    for (int at = 0; at < m_pDrawableList.size(); ++at) {
        CRemovedTable::SSlot* slot = removed.find(m_pDrawableList.at(at));
        // With three entries and a count of two, the first two go and the third stays.
        if (slot && slot->count > 0) {
            --slot->count;
            dropEntry(slot->drawable);
            continue;
        }
        kept.append(m_pDrawableList.at(at));
        keptIds.append(m_nDrawableIdList.at(at));
    }
    m_pDrawableList = kept;
    m_nDrawableIdList = keptIds;
}

void CDrawableManager::moveDrawable(IDrawable* pDrawable, qint64 nViewId)
{
    if (!pDrawable)
        return;
    // The removal is only queued here; addDrawable() carries it out before it makes the new
    // entries. The view id is set in between, so that the drawable already names its new view when
    // it is registered.
    removeDrawable(pDrawable);
    pDrawable->setViewId(nViewId);
    addDrawable(nViewId, pDrawable->getSimulationId(), pDrawable);
}

const QVector<IDrawable*>& CDrawableManager::getDrawableItems(qint64 nViewId, qint64 nSimulationId) const
{
    // This can change the lists, so a reference returned earlier may become invalid through a mere
    // query that follows a removal.
    flushRemovals();
    const int view = viewIndex(nViewId);
    if (view < 0)
        return m_pEmptyDrawableList;
    if (nSimulationId == -1)
        return m_pViewDrawableList.at(view);
    const int simulation = simulationIndex(view, nSimulationId);
    return simulation < 0 ? m_pEmptyDrawableList : m_pSimulationDrawableList.at(view).at(simulation);
}

const QVector<qint64>& CDrawableManager::getDrawableItemsId(qint64 nViewId, qint64 nSimulationId) const
{
    flushRemovals();
    if (nSimulationId == -1)
        return m_nEmptyIdList;
    const int view = viewIndex(nViewId);
    // An unknown view needs no check of its own, since simulationIndex() returns -1 for a negative
    // view.
    const int simulation = simulationIndex(view, nSimulationId);
    return simulation < 0 ? m_nEmptyIdList : m_nSimulationDrawableIdList.at(view).at(simulation);
}

IDrawable* CDrawableManager::getDrawable(qint64 nViewId, qint64 nSimulationId, qint64 nDrawableId) const
{
    flushRemovals();
    if (nSimulationId == -1)
        return nullptr;
    const int view = viewIndex(nViewId);
    const int simulation = simulationIndex(view, nSimulationId);
    if (simulation < 0)
        return nullptr;
    // The position found among the ids is valid for the drawables too, because both lists are
    // changed together.
    const int at = m_nSimulationDrawableIdList.at(view).at(simulation).indexOf(nDrawableId);
    return at < 0 ? nullptr : m_pSimulationDrawableList.at(view).at(simulation).at(at);
}

IDrawable* CDrawableManager::getDrawable(qint64 nDrawableId) const
{
    flushRemovals();
    const int at = m_nDrawableIdList.indexOf(nDrawableId);
    return at < 0 ? nullptr : m_pDrawableList.at(at);
}

QVector<IDrawable*> CDrawableManager::getVariableDrawables(qint64 nVariableId) const
{
    flushRemovals();
    QVector<IDrawable*> result;
    // Goes through the views' lists, so a drawable registered in two views appears twice, but only
    // once per view even if both of its variables match.
    for (const QVector<IDrawable*>& drawables : m_pViewDrawableList)
        for (IDrawable* drawable : drawables)
            if (drawable->getScalarVariable() == nVariableId || drawable->getVectorVariable() == nVariableId)
                result.append(drawable);
    return result;
}

QVector<IDrawable*> CDrawableManager::getSimulationDrawables(qint64 nSimulationId) const
{
    QVector<IDrawable*> result;
    for (const QVector<IDrawable*>& drawables : m_pViewDrawableList)
        for (IDrawable* drawable : drawables)
            if (drawable->getSimulationId() == nSimulationId)
                result.append(drawable);
    return result;
}

void CDrawableManager::refreshDrawables(qint64 nViewId)
{
    flushRemovals();
    for (int view = 0; view < m_nViewIdList.size(); ++view) {
        if (nViewId != -1 && m_nViewIdList.at(view) != nViewId)
            continue;
        // Copy: a drawable may change the manager while it is marked.
        const QVector<IDrawable*> drawables = m_pViewDrawableList.at(view);
        for (IDrawable* drawable : drawables)
            drawable->setAllOutdated();
    }
}

void CDrawableManager::reset()
{
    // The entry counts are cleared with the lists, so a drawable that unregisters after a reset
    // finds itself unlisted and queues nothing.
    SceneRevision::touch();
    m_pRemovedList.clear();
    m_nEntryCount.clear();
    m_ViewDrawableSet.clear();
    m_nViewIdList.clear();
    m_pViewDrawableList.clear();
    m_nViewSimulationIdList.clear();
    m_pSimulationDrawableList.clear();
    m_nSimulationDrawableIdList.clear();
    m_nDrawableIdList.clear();
    m_pDrawableList.clear();
}
