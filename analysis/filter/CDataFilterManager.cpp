/*
 * Keeps the program's data filters in one list and controls how they enter and leave it.
 * addDataFilter() gives the id and connects the relay; takeDataFilter() is the shared way out,
 * followed by a deferred delete in removeDataFilter() or an immediate one in shutdown(). Saving
 * writes one record per filter and stamps each filter with its position. Loading parses all
 * records first, then reuses a listed filter or makes one through the creator registered for its
 * kind, and finally removes the filters it did not load. Creators must therefore be registered
 * before a load that has to make filters.
 */
#include "analysis/filter/CDataFilterManager.h"

#include "analysis/filter/CDataFilter.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "framework/ISelectable.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"

#include <QTimer>

namespace
{
// One saved filter as read from the bytes.
struct SSavedFilter
{
    qint64 type = -1;
    qint64 viewId = -1;
    QByteArray simulation;
    QByteArray item;
    QByteArray identification;
    QByteArray filter;
};
} // namespace

// One slot for each kind number from 0 to DataFilterType_Any. A slot holds an empty function until
// setDataFilterCreator() fills it, and the callers test for that before they call it.
CDataFilterManager::CDataFilterManager() : m_Creators(DataFilterType_Any + 1)
{
    connect(SimulationManager(), &CSimulationManager::SignalSimulationRemoved, this,
            &CDataFilterManager::SlotSimulationRemoved);
}

CDataFilterManager::~CDataFilterManager()
{
    // If shutdown() has already run, the list is empty and this call does nothing.
    shutdown();
}

void CDataFilterManager::addDataFilter(CDataFilter* filter)
{
    // Creators come through here twice: the filter joins in its constructor, then
    // createDataFilter() or loadFromByteArray() adds it again. The duplicate test keeps its first
    // id and stops its signals from being relayed twice. A null from a creator ends here too.
    if (!filter || m_pDataFilterList.contains(filter))
        return;
    // Ids rise along the list. With 1, 2, 3 listed and 2 removed, the next filter gets 4; with 3
    // removed instead, the next one gets 3 again.
    filter->setId(m_pDataFilterList.isEmpty() ? 1 : m_pDataFilterList.last()->getId() + 1);
    m_pDataFilterList.append(filter);
    connectDataFilter(filter, true);
}

CDataFilter* CDataFilterManager::takeDataFilter(qint64 id)
{
    CDataFilter* filter = getDataFilter(id);
    if (filter)
    {
        // The filter leaves the list and loses its connections before the signal goes out, so a
        // slot that asks getDataFilter() for this id gets null. Cutting the selectable manager's
        // signals matters because a filter waiting for its deferred delete would otherwise still
        // react to them.
        m_pDataFilterList.removeOne(filter);
        connectDataFilter(filter, false);
        disconnect(SelectableManager(), nullptr, filter, nullptr);
    }
    emit SignalDataFilterDeleted(id);
    return filter;
}

void CDataFilterManager::removeDataFilter(qint64 id)
{
    // Deleted later: the filter may be the caller, deep in one of its own slots.
    if (CDataFilter* filter = takeDataFilter(id))
        filter->deleteLater();
}

void CDataFilterManager::SlotSimulationRemoved(qint64 viewId, qint64 simulationId)
{
    // Once the round is over: a restart puts the simulation back into its view and keeps its filters.
    QTimer::singleShot(0, this, [this, viewId, simulationId] {
        // Runs from the event loop, so it judges the state after the removal has settled. The
        // manager is the timer's context object, so the call is dropped if the manager is gone by
        // then.
        if (SimulationManager()->getIsSimulationInsideView(viewId, simulationId))
            return;
        // The ids are gathered first because removeDataFilter() changes the list being searched.
        QVector<qint64> ids;
        for (const CDataFilter* filter : qAsConst(m_pDataFilterList))
            if (filter->getViewId() == viewId && filter->getSimulationId() == simulationId)
                ids.append(filter->getId());
        // Removing one filter may remove another that was left without a use.
        for (qint64 id : qAsConst(ids))
            if (getDataFilter(id))
                removeDataFilter(id);
    });
}

void CDataFilterManager::clearDataFilters()
{
    // The copy keeps the loop steady while the list shrinks. A filter that already left as a side
    // effect of an earlier removal can still be asked for its id, since its deletion is only
    // scheduled.
    const QVector<CDataFilter*> list = m_pDataFilterList;
    for (CDataFilter* filter : list)
        removeDataFilter(filter->getId());
}

void CDataFilterManager::shutdown()
{
    // Takes the first entry afresh each turn, so filters that vanish along with another one are
    // not visited again. It deletes directly because deleteLater() needs an event loop that is
    // still running.
    while (!m_pDataFilterList.isEmpty())
        delete takeDataFilter(m_pDataFilterList.first()->getId());
}

CDataFilter* CDataFilterManager::getDataFilter(qint64 id) const
{
    for (CDataFilter* filter : m_pDataFilterList)
        if (filter->getId() == id)
            return filter;
    return nullptr;
}

qint64 CDataFilterManager::getSavedDataFilter(qint64 savedIndex) const
{
    // The positions are those stamped by saveToByteArray(), not the current ones. After saving A,
    // B, C and removing A, position 1 still gives B.
    for (CDataFilter* filter : m_pDataFilterList)
        if (filter->getSavedIndex() == savedIndex)
            return filter->getId();
    return -1;
}

CDataFilter* CDataFilterManager::searchDataFilter(const QByteArray& identification) const
{
    for (CDataFilter* filter : m_pDataFilterList)
        if (filter->isMatchIdentification(identification))
            return filter;
    return nullptr;
}

void CDataFilterManager::connectDataFilter(CDataFilter* filter, bool connect)
{
    using Visible = void (CDataFilter::*)(qint64, qint64);
    using VisibleList = void (CDataFilter::*)(qint64, QVector<qint64>);
    using RelayVisible = void (CDataFilterManager::*)(qint64, qint64);
    using RelayVisibleList = void (CDataFilterManager::*)(qint64, QVector<qint64>);
    if (!connect)
    {
        // Cuts every connection from the filter to this manager, not just the relays made below.
        disconnect(filter, nullptr, this, nullptr);
        return;
    }
    // The parameter named connect hides the member function, hence the qualified calls. Connecting
    // the same filter twice would relay each signal twice, so calls with true and false must pair
    // up.
    QObject::connect(filter, &CDataFilter::SignalSampleCountChanged, this,
                     &CDataFilterManager::SignalSampleCountChanged);
    QObject::connect(filter, &CDataFilter::SignalSampleDataChanged, this, &CDataFilterManager::SignalSampleDataChanged);
    QObject::connect(filter, &CDataFilter::SignalSampleSelectionChanged, this,
                     &CDataFilterManager::SignalSampleSelectionChanged);
    QObject::connect(filter, &CDataFilter::SignalSampleSelected, this, &CDataFilterManager::SignalSampleSelected);
    // The signal has two overloads, one for a single sample and one for a list; the casts pick
    // which one is connected.
    QObject::connect(filter, static_cast<Visible>(&CDataFilter::SignalSampleVisibleChanged), this,
                     static_cast<RelayVisible>(&CDataFilterManager::SignalSampleVisibleChanged));
    QObject::connect(filter, static_cast<VisibleList>(&CDataFilter::SignalSampleVisibleChanged), this,
                     static_cast<RelayVisibleList>(&CDataFilterManager::SignalSampleVisibleChanged));
    QObject::connect(filter, &CDataFilter::SignalPropertyParameterChanged, this,
                     &CDataFilterManager::SignalPropertyParameterChanged);
}

// Layout: qint64 count, then per filter: qint64 kind, qint64 view id, byte arrays of
// the simulation's, the item's and the filter's identification and of the filter.
QByteArray CDataFilterManager::saveToByteArray() const
{
    CByteWriter writer;
    writer << qint64(m_pDataFilterList.size());
    for (int i = 0; i < m_pDataFilterList.size(); ++i)
    {
        CDataFilter* filter = m_pDataFilterList.at(i);
        // Simulation and item are stored by identification, since their ids need not be the same
        // when the bytes are loaded. One that cannot be found is written as an empty byte array,
        // which keeps the record's shape.
        const ISimulation* simulation = SimulationManager()->getSimulation(filter->getSimulationId());
        const CItem* item =
            simulation && filter->getItemId() != -1 ? simulation->getItem(filter->getItemId(), -1) : nullptr;
        // Although this method is const, it changes the filters: getSavedDataFilter(i) finds this
        // one from now on.
        filter->setSavedIndex(i);
        writer << qint64(filter->getType()) << filter->getViewId()
               << (simulation ? simulation->saveIdentification() : QByteArray())
               << (item ? item->saveIdentification() : QByteArray()) << filter->saveIdentification()
               << filter->saveToByteArray();
    }
    return writer.bytes();
}

bool CDataFilterManager::loadFromByteArray(QByteArray& bytes, QVector<qint64> savedViewIds,
                                           QVector<qint64> currentViewIds, double version)
{
    // Everything is read before the list changes.
    CByteReader reader(bytes);
    qint64 count = 0;
    // 32 equals the smallest record: two qint64 of 8 bytes plus four byte arrays at 4 bytes each.
    if (!reader.readCount(count, 32))
        return false;
    QVector<SSavedFilter> saved;
    saved.resize(int(count));
    for (SSavedFilter& entry : saved)
        if (!reader.read(entry.type) || !reader.read(entry.viewId) || !reader.read(entry.simulation) ||
            !reader.read(entry.item) || !reader.read(entry.identification) || !reader.read(entry.filter))
            return false;

    QVector<CDataFilter*> loaded;
    for (const SSavedFilter& entry : qAsConst(saved))
    {
        // Maps views by position. With saved ids 3, 7 and current ids 1, 2, a filter saved in view
        // 7 goes to view 2. An unknown saved id, or a position past the end of the current list,
        // gives -1.
        const int position = savedViewIds.indexOf(entry.viewId);
        const qint64 viewId = position >= 0 && position < currentViewIds.size() ? currentViewIds.at(position) : -1;
        const qint64 simulationId = viewId == -1 ? -1 : SimulationManager()->searchSimulation(entry.simulation);
        const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
        const qint64 itemId = simulation && !entry.item.isEmpty() ? simulation->searchItem(entry.item) : -1;

        CDataFilter* filter = searchDataFilter(entry.identification);
        // canCreateDataFilter() has to stand before at(): the kind is a raw number from the bytes,
        // and a value such as 999 is refused there before it can be used as an index.
        if (!filter && canCreateDataFilter(entry.type, viewId, simulationId, itemId) && m_Creators.at(int(entry.type)))
        {
            filter = m_Creators.at(int(entry.type))(viewId, simulationId, itemId);
            addDataFilter(filter);
        }
        if (!filter)
            continue;
        // The filter's variables of the simulation it was saved with are those of the one found.
        const ISimulation::CReadScope scope(filter->getSimulationId());
        // A filter that rejects its bytes is removed even if it was in the list before the load.
        if (!filter->loadFromByteArray(entry.filter, version))
        {
            removeDataFilter(filter->getId());
            continue;
        }
        loaded.append(filter);
    }
    // Works on a copy because each removal changes the list. When no filter was loaded, this
    // empties the list and the load still succeeds.
    const QVector<CDataFilter*> list = m_pDataFilterList;
    for (CDataFilter* filter : list)
        if (!loaded.contains(filter))
            removeDataFilter(filter->getId());
    return true;
}

void CDataFilterManager::setDataFilterCreator(DataFilterType_e type, Creator creator)
{
    // A kind outside the table is ignored, and a second registration replaces the first.
    if (type >= 0 && type < m_Creators.size())
        m_Creators[type] = std::move(creator);
}

CDataFilter* CDataFilterManager::createDataFilter(DataFilterType_e type, qint64 viewId, qint64 simulationId,
                                                 qint64 itemId)
{
    // The range test comes first because at() requires a valid index.
    if (type < 0 || type >= m_Creators.size() || !m_Creators.at(int(type)) ||
        !canCreateDataFilter(type, viewId, simulationId, itemId))
        return nullptr;
    CDataFilter* filter = m_Creators.at(int(type))(viewId, simulationId, itemId);
    addDataFilter(filter);
    return filter;
}

bool CDataFilterManager::canCreateDataFilter(qint64 type, qint64 viewId, qint64 simulationId, qint64 itemId)
{
    switch (type)
    {
    case DataFilterType_ComputationalLine:
    case DataFilterType_Tabular:
        // View and simulation are not looked at for these kinds, so both may be -1.
        return itemId != -1;
    case DataFilterType_PlaneIntersect:
    case DataFilterType_Flux:
    case DataFilterType_ForceDistribution:
    case DataFilterType_ForceIntegration:
        return viewId != -1 && simulationId != -1;
    default:
        return false;
    }
}

CDataFilterManager* DataFilterManager()
{
    // Built on the first call, which also connects it to the simulation manager.
    static CDataFilterManager manager;
    return &manager;
}
