/*
 * Caches grids, placements and tolerances per thread for as long as an outermost scope lives. The
 * first scope on a thread creates the store and publishes it through s_pCurrent; nested scopes
 * find it there and add nothing. Each fetch tries the entry found last, then the map, and only
 * then asks the managers. Without a store, every fetch goes straight to its source.
 */
#include "view/CGridFetchScope.h"

#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"
#include "framework/CDisposer.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"

#include <cstring>
#include <unordered_map>

namespace
{
// Identifies one cached result; time holds the raw bits of the time code, not a converted number.
struct SKey
{
    qint64 simulation;
    qint64 item;
    quint64 time;
    bool operator==(const SKey& other) const
    {
        return simulation == other.simulation && item == other.item && time == other.time;
    }
};

struct SKeyHash
{
    size_t operator()(const SKey& key) const
    {
        // Each field is mixed into the hash so far, so the order of the fields matters. All three
        // that equality compares take part, and equal keys hash alike.
        quint64 h = quint64(key.simulation) * 0x9E3779B97F4A7C15ull;
        h ^= quint64(key.item) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h ^= key.time + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        return size_t(h);
    }
};

// Time codes are told apart bit for bit (as equal fetches would see them).
SKey keyOf(qint64 simulationId, qint64 itemId, double timeCode)
{
    SKey key{simulationId, itemId, 0};
    // Copying the bits makes 0.0 and -0.0 different keys, while a NaN matches itself, which a
    // comparison of doubles would never allow.
    std::memcpy(&key.time, &timeCode, sizeof(key.time));
    return key;
}
} // namespace

struct CGridFetchScope::SShared
{
    // Takes the grids fetched under the scope, while the map below holds plain pointers to them.
    CDisposer disposer;
    std::unordered_map<SKey, IGrid*, SKeyHash> grids;
    std::unordered_map<SKey, CTransform, SKeyHash> transforms;
    std::unordered_map<SKey, double, SKeyHash> tolerances;
    // The entries found last (the maps' nodes stay in place).
    SKey lastGridKey{};
    // Null until the first fetch. It has to be tested before the key, since the zeroed key equals
    // a real one for simulation 0, item 0 and time 0.0.
    const std::pair<const SKey, IGrid*>* lastGrid = nullptr;
    SKey lastTransformKey{};
    const std::pair<const SKey, CTransform>* lastTransform = nullptr;
    SKey lastToleranceKey{};
    const std::pair<const SKey, double>* lastTolerance = nullptr;
};

namespace
{
double readCellPointTolerance(qint64 simulationId, qint64 itemId)
{
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    const CItem* item = simulation ? simulation->getItem(itemId, -1) : nullptr;
    // A missing simulation or item both end in 0, which the caller caches like any other
    // tolerance.
    return item ? item->getCellPointTolerance() : 0.0;
}
} // namespace

thread_local CGridFetchScope::SShared* CGridFetchScope::s_pCurrent = nullptr;

CGridFetchScope::CGridFetchScope()
{
    // Only the outermost scope fills m_pShared, and that is how the destructor knows whether the
    // store is its own.
    if (!s_pCurrent) {
        m_pShared = std::make_unique<SShared>();
        s_pCurrent = m_pShared.get();
    }
}

CGridFetchScope::~CGridFetchScope()
{
    // The pointer is cleared before the member releases the store, so no later fetch on this
    // thread finds a dead one. An inner scope leaves it alone.
    if (m_pShared)
        s_pCurrent = nullptr;
}

IGrid* CGridFetchScope::fetchGrid(qint64 simulationId, qint64 itemId, double timeCode, CDisposer& disposer)
{
    if (itemId == -1)
        return nullptr;
    SShared* shared = s_pCurrent;
    if (!shared) {
        IGrid* grid = GridManager()->getGrid(simulationId, itemId, -1, timeCode);
        // With no scope the caller's disposer takes the grid; under a scope that disposer is not
        // used.
        disposer.append(grid);
        return grid;
    }
    const SKey key = keyOf(simulationId, itemId, timeCode);
    // An item's drawables mostly come one after the other.
    if (shared->lastGrid && shared->lastGridKey == key)
        return shared->lastGrid->second;
    auto found = shared->grids.find(key);
    if (found == shared->grids.end()) {
        IGrid* grid = GridManager()->getGrid(simulationId, itemId, -1, timeCode);
        shared->disposer.append(grid);
        // A null grid is stored too, so the manager is not asked again for the same key while the
        // scope lives.
        found = shared->grids.emplace(key, grid).first;
    }
    shared->lastGridKey = key;
    // Points at the map's element, not at an iterator: growing the map may invalidate iterators
    // but leaves elements where they are, and nothing is erased.
    shared->lastGrid = &*found;
    return found->second;
}

CTransform CGridFetchScope::fetchTransform(qint64 simulationId, qint64 itemId, double timeCode)
{
    SShared* shared = s_pCurrent;
    if (!shared)
        return GridManager()->getTransform(simulationId, itemId, timeCode);
    const SKey key = keyOf(simulationId, itemId, timeCode);
    if (shared->lastTransform && shared->lastTransformKey == key)
        return shared->lastTransform->second;
    auto found = shared->transforms.find(key);
    if (found == shared->transforms.end())
        found = shared->transforms.emplace(key, GridManager()->getTransform(simulationId, itemId, timeCode)).first;
    shared->lastTransformKey = key;
    shared->lastTransform = &*found;
    // Returned by value, so the caller's copy outlives the scope.
    return found->second;
}

double CGridFetchScope::cellPointTolerance(qint64 simulationId, qint64 itemId)
{
    SShared* shared = s_pCurrent;
    if (!shared)
        return readCellPointTolerance(simulationId, itemId);
    // The tolerance does not depend on time, so a fixed 0.0 gives one entry per item.
    const SKey key = keyOf(simulationId, itemId, 0.0);
    if (shared->lastTolerance && shared->lastToleranceKey == key)
        return shared->lastTolerance->second;
    auto found = shared->tolerances.find(key);
    if (found == shared->tolerances.end())
        found = shared->tolerances.emplace(key, readCellPointTolerance(simulationId, itemId)).first;
    shared->lastToleranceKey = key;
    shared->lastTolerance = &*found;
    return found->second;
}
