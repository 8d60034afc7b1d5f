/*
 * Keeps grid blocks under numeric ids and hands them out with their usage counted in the memory
 * manager. The simulation records lead from an item and a time to ids, m_Grids leads from an id to
 * its data and optional views, and m_DataGrids counts the ids that share a data grid. On removal,
 * unregister takes the id out of the maps and park deletes the objects or keeps them until
 * disposeGrid brings the last usage back. One recursive mutex guards this state, so public methods
 * can call each other under it; private helpers other than clearAll expect the caller to hold it.
 */
#include "data/io/registry/CGridManager.h"

#include "data/grid/CFlippedGrid.h"
#include "data/grid/CGridMask.h"
#include "data/grid/CGridPack.h"
#include "data/grid/CInterpGrid.h"
#include "data/memory/CMemoryManager.h"
#include "data/grid/CTransformGrid.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"

#include <QMutexLocker>

namespace
{
// The inner id the item has now; 0 when the item is not found.
qint64 currentInnerId(qint64 simulation, qint64 item)
{
    // A missing simulation and a missing item both end in 0, so callers can pass the result on as
    // an inner id without a check.
    ISimulation* owner = SimulationManager()->getSimulation(simulation);
    CItem* record = owner ? owner->getItem(item, -1) : nullptr;
    return record ? record->getInnerId() : 0;
}

// The simulation's coordinate values moved with a placement: their ranges are taken again.
void clearCoordinateRanges(qint64 simulation)
{
    // An axis of 0 or more marks a coordinate variable; variables without an axis, or of another
    // simulation, keep their ranges.
    for (IVariable* variable : VariableManager()->getVariableList())
        if (variable && variable->getCoordinateAxis() >= 0 && variable->getSimulationId() == simulation)
            variable->clearRange();
}

// The later transform is the left factor, so the argument order matters: a grid placed by P and
// then moved by T gets T * P.
CTransform composed(const CTransform& after, const CTransform& before)
{
    CTransform result;
    result.setMatrix(after.m_Matrix * before.m_Matrix);
    return result;
}
}

CGridManager::CGridManager()
{
    // The memory manager must outlive the grids this manager deletes last.
    MemoryManager();
}

CGridManager::~CGridManager()
{
    clearAll();
}

// Takes two numbers from the counter, one for the id and the next for the data key: the first grid
// gets id 1 and key 2, the counter moves on to 3. The grid object itself carries the id, and
// disposeGrid relies on the key being that id plus 1 to find the data again. The entry starts
// without views and with one share.
qint64 CGridManager::registerGrid(IGrid* grid)
{
    const qint64 id = m_nCounter;
    const qint64 key = id + 1;
    m_nCounter += 2;
    grid->setGridId(id);
    SGridEntry entry;
    entry.data = grid;
    entry.dataKey = key;
    m_Grids.insert(id, entry);
    m_DataGrids.insert(key, {grid, 1});
    return id;
}

// Stacks the transform view on the flip view and the flip view on the data, starting from the
// default placement so that the grid shows unchanged until the caller sets something. Both views
// report the id of their entry, while shared data keep the id they were first registered with. An
// entry that has views keeps them, which preserves its reversals and placement.
void CGridManager::makeViews(qint64 gridId, SGridEntry& entry)
{
    if (entry.flip)
        return;
    entry.flip = new CFlippedGrid(entry.data);
    entry.transform = new CTransformGrid(entry.flip, CTransform());
    entry.flip->setGridId(gridId);
    entry.transform->setGridId(gridId);
}

// The reference may point into the transform view, so it is good only while that view lives and
// keeps its placement; composed makes a new transform from it before anything is changed.
const CTransform& CGridManager::placementOf(const SGridEntry& entry)
{
    return entry.transform ? entry.transform->getTransform() : CTransformGrid::identity();
}

IGrid* CGridManager::flipTop(qint64 gridId) const
{
    const auto found = m_Grids.constFind(gridId);
    if (found == m_Grids.constEnd())
        return nullptr;
    return found->flip ? static_cast<IGrid*>(found->flip) : found->data;
}

IGrid* CGridManager::placedTop(qint64 gridId) const
{
    const auto found = m_Grids.constFind(gridId);
    if (found == m_Grids.constEnd())
        return nullptr;
    return found->transform ? static_cast<IGrid*>(found->transform) : found->data;
}

CSimulationGrid& CGridManager::simulationRecord(qint64 simulation)
{
    return m_Simulations.get(simulation);
}

// Lookups come through here and not through simulationRecord, so asking for an unknown simulation
// leaves no empty record behind.
CSimulationGrid* CGridManager::findSimulation(qint64 simulation)
{
    return m_Simulations.find(simulation);
}

const CSimulationGrid* CGridManager::findSimulation(qint64 simulation) const
{
    return m_Simulations.find(simulation);
}

qint64 CGridManager::addGrid(const qint64& simulation, const qint64& item, const qint64& inner,
                             const QString& fileName, const qint64& block, const double& time,
                             const IVector3D& dimension, const IVector3D& offset)
{
    QMutexLocker lock(&m_Mutex);
    CGridMask* mask = new CGridMask;
    mask->setData(fileName, block, dimension, offset, true);
    const qint64 id = registerGrid(mask);
    // The record answers with the id that held this place before, or a negative number. That id is
    // already out of the series, so it only has to leave the maps; skipping this would keep its
    // objects registered with no item leading to them.
    const qint64 replaced = simulationRecord(simulation).addGrid(item, inner, dimension, offset, id, time);
    if (replaced >= 0)
        unregister({replaced});
    return id;
}

qint64 CGridManager::addUnsGrid(const qint64& simulation, const qint64& item, const qint64& inner,
                                const QString& fileName, const IVector3D& dimension, const IVector3D& offset,
                                const double& time)
{
    QMutexLocker lock(&m_Mutex);
    CGridMask* mask = new CGridMask;
    mask->setData(fileName, 0, dimension, offset, false);
    const qint64 id = registerGrid(mask);
    const qint64 replaced = simulationRecord(simulation).addGrid(item, inner, dimension, offset, id, time);
    if (replaced >= 0)
        unregister({replaced});
    return id;
}

qint64 CGridManager::addGrid(IGrid* grid)
{
    QMutexLocker lock(&m_Mutex);
    return grid ? registerGrid(grid) : -1;
}

// The new id stands outside the time series until a caller such as duplicateGrid adds it to a
// record.
qint64 CGridManager::addGrid(qint64 gridId, CTransform transform)
{
    QMutexLocker lock(&m_Mutex);
    const auto source = m_Grids.constFind(gridId);
    if (source == m_Grids.constEnd())
        return -1;
    // One number is enough here because no new data key is needed: after a grid with id 1 and key
    // 2, a duplicate takes id 3 and the next new grid gets id 4 and key 5.
    const qint64 id = m_nCounter++;
    SGridEntry entry;
    entry.data = source->data;
    entry.dataKey = source->dataKey;
    const CTransform placement = composed(transform, placementOf(*source));
    // A copy that shows its data as they are has no views, as its source.
    if ((source->flip && source->flip->isFlipped()) || !CTransformGrid::isIdentityBits(placement.m_Matrix)) {
        // The duplicate gets views of its own over the shared data, so placing or flipping one id
        // later leaves the other as it was. Starting from the source's flip view carries its
        // reversals over.
        entry.flip = source->flip ? source->flip->Duplicate() : new CFlippedGrid(source->data);
        entry.transform = new CTransformGrid(entry.flip, placement);
        entry.flip->setGridId(id);
        entry.transform->setGridId(id);
    }
    const qint64 key = entry.dataKey;
    m_Grids.insert(id, entry);
    // A data grid with one id goes from 1 share to 2 here, and unregister then keeps it when
    // either of the two ids is removed first.
    ++m_DataGrids[key].shares;
    return id;
}

void CGridManager::duplicateGrid(qint64 simulation, qint64 item, double time, CTransform transform, double newTime)
{
    QMutexLocker lock(&m_Mutex);
    CSimulationGrid* record = findSimulation(simulation);
    const int index = record ? record->itemIndex(item) : -1;
    if (index < 0)
        return;
    const qint64 inner = currentInnerId(simulation, item);
    // This is a copy on purpose: the loop adds grids to the same record, which may change the very
    // item being read.
    const CItemGrid blocks = record->items().at(index);
    for (int b = 0; b < blocks.blockCount(); ++b) {
        double found = -1.0;
        const DVector3D triple = blocks.series().at(b).getGridId(-1, time, found, true);
        // A negative first id means the block has nothing to give for this time. Otherwise only
        // the first id of the triple is duplicated, even when the triple names a second one to
        // blend with.
        if (triple.x < 0)
            continue;
        const qint64 id = addGrid(qint64(triple.x), transform);
        if (id < 0)
            continue;
        const qint64 replaced = record->addGrid(item, inner, blocks.blockIds().at(b), id, newTime);
        if (replaced >= 0)
            unregister({replaced});
    }
}

void CGridManager::duplicateGrid(qint64 simulation, qint64 sourceItem, qint64 targetItem)
{
    QMutexLocker lock(&m_Mutex);
    CSimulationGrid* record = findSimulation(simulation);
    const int index = record ? record->itemIndex(sourceItem) : -1;
    if (index < 0)
        return;
    // The inner id comes from the target item, since the new grids belong to it and are later
    // removed by its inner id.
    const qint64 inner = currentInnerId(simulation, targetItem);
    const CItemGrid blocks = record->items().at(index);
    for (int b = 0; b < blocks.blockCount(); ++b) {
        double found = -1.0;
        const DVector3D triple = blocks.series().at(b).getGridId(-1, 0.0, found, true);
        if (triple.x < 0)
            continue;
        const qint64 id = addGrid(qint64(triple.x), CTransform());
        if (id < 0)
            continue;
        // Dimension and offset are passed along to identify the block in the target item, which
        // may not have any block yet. The source is asked at time 0.0 and the copies are stored
        // with time -1.0.
        const qint64 replaced =
            record->addGrid(targetItem, inner, blocks.dimensions().at(b), blocks.offsets().at(b), id, -1.0);
        if (replaced >= 0)
            unregister({replaced});
    }
}

void CGridManager::removeGrid(qint64 gridId)
{
    QMutexLocker lock(&m_Mutex);
    // The id leaves the series too, so that lookups never meet an unregistered id.
    for (CSimulationGrid& record : m_Simulations.records())
        record.removeGridId(gridId);
    unregister({gridId});
}

void CGridManager::removeGrid(qint64 simulation, qint64 item, qint64 inner)
{
    QMutexLocker lock(&m_Mutex);
    CSimulationGrid* record = findSimulation(simulation);
    if (record)
        unregister(record->removeGrid(item, inner));
}

// Ids that are not registered are skipped, so a list may name an id that has already gone. Each id
// gives up its own views, but the data grid joins them only when this was its last share.
void CGridManager::unregister(const QVector<qint64>& gridIds)
{
    for (qint64 id : gridIds) {
        const auto found = m_Grids.find(id);
        if (found == m_Grids.end())
            continue;
        // The entry is copied before the erase, because the iterator and what it points to are
        // gone afterwards while the pointers are still needed.
        const SGridEntry entry = *found;
        m_Grids.erase(found);
        const IGrid* top = entry.flip ? static_cast<const IGrid*>(entry.flip) : entry.data;
        // The memory item is read while the objects still exist. An uninitialised grid is marked
        // -2, which park tells apart from the -1 of a grid that has no memory item.
        const qint64 memoryItemId = top->isInitialized() ? top->getMemoryItemId() : -2;
        QVector<IGrid*> objects;
        if (entry.transform)
            objects = {entry.transform, entry.flip};
        const auto data = m_DataGrids.find(entry.dataKey);
        if (data != m_DataGrids.end() && data->shares > 1) {
            --data->shares;
        } else if (data != m_DataGrids.end()) {
            if (data->grid)
                objects.append(data->grid);
            m_DataGrids.erase(data);
        }
        if (!objects.isEmpty())
            park(memoryItemId, objects);
    }
    releaseParked();
}

void CGridManager::park(qint64 memoryItemId, const QVector<IGrid*>& objects)
{
    // -2: never initialised, so never handed out. A grid without a memory item
    // (a file of no known kind) cannot tell whether it is held: it stays.
    const bool unused = memoryItemId == -2 || (memoryItemId >= 0 && MemoryManager()->getUsage(memoryItemId) == 0);
    if (unused) {
        for (IGrid* object : objects)
            delete object;
        return;
    }
    // Kept objects wait for releaseParked. With a memory item of -1 they are passed over there too
    // and stay until clearAll.
    m_Parked.append({memoryItemId, objects});
}

void CGridManager::releaseParked()
{
    // Runs backwards so that removing an element does not shift those still to be visited. The
    // list is copied out before the removal, because the element that holds it is destroyed by it.
    for (int p = m_Parked.size() - 1; p >= 0; --p) {
        const qint64 memoryItemId = m_Parked.at(p).memoryItemId;
        if (memoryItemId < 0 || MemoryManager()->getUsage(memoryItemId) != 0)
            continue;
        const QVector<IGrid*> objects = m_Parked.at(p).objects;
        m_Parked.remove(p);
        for (IGrid* object : objects)
            delete object;
    }
}

QVector<qint64> CGridManager::itemGridIds(qint64 simulation, qint64 item) const
{
    QVector<qint64> ids;
    const CSimulationGrid* record = findSimulation(simulation);
    const int index = record ? record->itemIndex(item) : -1;
    if (index < 0)
        return ids;
    for (const CInnerGrid& series : record->items().at(index).series())
        ids += series.gridIds();
    return ids;
}

void CGridManager::setGridTransform(qint64 simulation, qint64 item, const CTransform& transform)
{
    QMutexLocker lock(&m_Mutex);
    for (qint64 id : itemGridIds(simulation, item))
        setGridTransform(id, transform);
    // The item's ids are done, so the lock is given up before the variable manager is walked; it
    // stays held only if the caller had already locked it. The ranges are cleared once for the
    // whole item, after the last grid moved.
    lock.unlock();
    clearCoordinateRanges(simulation);
}

void CGridManager::setGridTransform(qint64 gridId, const CTransform& transform)
{
    QMutexLocker lock(&m_Mutex);
    const auto found = m_Grids.find(gridId);
    // An id without views already shows the identity, so setting the identity would only build
    // views that change nothing. Once views exist, the identity is stored like any other
    // placement, which is how a grid is moved back.
    if (found == m_Grids.end() || (!found->transform && CTransformGrid::isIdentityBits(transform.m_Matrix)))
        return;
    makeViews(gridId, *found);
    found->transform->setTransform(transform);
}

void CGridManager::appendGridTransform(qint64 simulation, qint64 item, const CTransform& transform)
{
    QMutexLocker lock(&m_Mutex);
    for (qint64 id : itemGridIds(simulation, item))
        appendGridTransform(id, transform);
    lock.unlock();
    clearCoordinateRanges(simulation);
}

void CGridManager::appendGridTransform(qint64 gridId, const CTransform& transform)
{
    QMutexLocker lock(&m_Mutex);
    const auto found = m_Grids.find(gridId);
    if (found == m_Grids.end())
        return;
    // Works from the placement as it is now, so repeated calls add up: T1 and then T2 on an
    // unplaced grid leave T2 * T1.
    const CTransform placement = composed(transform, placementOf(*found));
    if (!found->transform && CTransformGrid::isIdentityBits(placement.m_Matrix))
        return;
    makeViews(gridId, *found);
    found->transform->setTransform(placement);
}

void CGridManager::flipGridDirection(qint64 simulation, qint64 item, qint64 direction)
{
    QMutexLocker lock(&m_Mutex);
    for (qint64 id : itemGridIds(simulation, item))
        flipGridDirection(id, direction);
}

void CGridManager::flipGridDirection(qint64 gridId, qint64 direction)
{
    QMutexLocker lock(&m_Mutex);
    const auto found = m_Grids.find(gridId);
    // Directions outside 0 to 2 are ignored here, before the cast to the enumeration and before
    // any views are made.
    if (found == m_Grids.end() || direction < 0 || direction > 2)
        return;
    makeViews(gridId, *found);
    found->flip->flipDirection(Direction_e(direction));
    // The placed view above holds coordinates as shown before the flip.
    found->transform->sourceChanged();
}

// Each successful call adds one usage that the receiver has to give back. The view is initialised
// before its source grid and memory item are read, and the usage is added under the manager's
// lock, so the data cannot be released by this manager in between.
IGrid* CGridManager::takeSource(IGrid* view)
{
    if (!view)
        return nullptr;
    if (!view->isInitialized())
        view->initializeGrid();
    IGrid* grid = view->getSourceGrid();
    MemoryManager()->AddUsage(view->getMemoryItemId());
    return grid;
}

IGrid* CGridManager::getGrid(qint64 simulation, qint64 item, qint64 inner, double time)
{
    QMutexLocker lock(&m_Mutex);
    const CSimulationGrid* record = findSimulation(simulation);
    if (!record)
        return nullptr;
    const QVector<DVector3D> triples = record->getIdDataList(item, inner, time, false, true);
    // With one common placement the blocks are handed out unmoved and the caller applies
    // getTransform; with differing placements each block comes already moved and getTransform
    // gives the default transform. Both methods must use the same test, or a grid would be moved
    // twice or not at all.
    const bool same = isSameTransform(triples);
    QVector<IGrid*> grids;
    for (const DVector3D& triple : triples) {
        const qint64 first = qint64(triple.x);
        const qint64 second = qint64(triple.y);
        IGrid* view = same ? flipTop(first) : placedTop(first);
        IGrid* grid = takeSource(view);
        if (!grid)
            continue;
        IGrid* other = nullptr;
        if (second != first)
            other = takeSource(same ? flipTop(second) : placedTop(second));
        // A triple (5, 9, 0.25) becomes a blend of ids 5 and 9 with the factor 0.25, while (5, 5,
        // z) gives grid 5 alone. If the second grid cannot be had, the first is used unblended.
        grids.append(other ? static_cast<IGrid*>(new CInterpGrid(grid, other, triple.z)) : grid);
    }
    if (grids.isEmpty())
        return nullptr;
    return grids.size() == 1 ? grids.first() : new CGridPack(grids);
}

IGrid* CGridManager::getTransformGrid(qint64 simulation, qint64 item, double time)
{
    QMutexLocker lock(&m_Mutex);
    const CSimulationGrid* record = findSimulation(simulation);
    if (!record)
        return nullptr;
    QVector<IGrid*> grids;
    // Unlike getGrid, this does not compare placements: the blocks are always taken through their
    // transform views, so the result needs no further transform.
    for (const DVector3D& triple : record->getIdDataList(item, -1, time, false, true)) {
        IGrid* grid = takeSource(placedTop(qint64(triple.x)));
        if (!grid)
            continue;
        IGrid* other = triple.y != triple.x ? takeSource(placedTop(qint64(triple.y))) : nullptr;
        grids.append(other ? static_cast<IGrid*>(new CInterpGrid(grid, other, triple.z)) : grid);
    }
    if (grids.isEmpty())
        return nullptr;
    return grids.size() == 1 ? grids.first() : new CGridPack(grids);
}

IGrid* CGridManager::getGrid(qint64 gridId)
{
    QMutexLocker lock(&m_Mutex);
    return takeSource(flipTop(gridId));
}

IGrid* CGridManager::getTransformGrid(qint64 gridId)
{
    QMutexLocker lock(&m_Mutex);
    return takeSource(placedTop(gridId));
}

CTransform CGridManager::getTransform(qint64 simulation, qint64 item, double time)
{
    QMutexLocker lock(&m_Mutex);
    const CSimulationGrid* record = findSimulation(simulation);
    if (!record)
        return CTransform();
    const QVector<DVector3D> triples = record->getIdDataList(item, -1, time, false, true);
    // The default transform stands for nothing to show as well as for blocks that getGrid has
    // already moved one by one.
    if (triples.isEmpty() || !isSameTransform(triples))
        return CTransform();
    return getTransform(qint64(triples.first().x));
}

bool CGridManager::isPlaced(qint64 simulation, qint64 item, double time) const
{
    QMutexLocker lock(&m_Mutex);
    const CSimulationGrid* record = findSimulation(simulation);
    if (!record)
        return false;
    // Both ids of a triple are tested, so an item counts as placed even when only the later of two
    // blended steps is moved.
    for (const DVector3D& triple : record->getIdDataList(item, -1, time, false, true))
        if (!getTransform(qint64(triple.x)).m_bIsIdentity || !getTransform(qint64(triple.y)).m_bIsIdentity)
            return true;
    return false;
}

CTransform CGridManager::getTransform(qint64 gridId) const
{
    QMutexLocker lock(&m_Mutex);
    const auto found = m_Grids.constFind(gridId);
    return found == m_Grids.constEnd() ? CTransform() : placementOf(*found);
}

bool CGridManager::isSameTransform(const QVector<DVector3D>& triples) const
{
    QMutexLocker lock(&m_Mutex);
    if (triples.size() < 2)
        return true;
    // Placements are compared by their identification strings, with the first id of the first
    // triple as the reference. A second id equal to the first is not looked up again.
    const QString reference = getTransform(qint64(triples.first().x)).getIdentification();
    for (const DVector3D& triple : triples) {
        if (getTransform(qint64(triple.x)).getIdentification() != reference)
            return false;
        if (triple.y != triple.x && getTransform(qint64(triple.y)).getIdentification() != reference)
            return false;
    }
    return true;
}

QStringList CGridManager::getItemGridNameList(qint64 simulation, qint64 item)
{
    QMutexLocker lock(&m_Mutex);
    QStringList names;
    for (qint64 id : itemGridIds(simulation, item)) {
        const IGrid* grid = flipTop(id);
        // An id that is not registered adds an empty name instead of being left out, so the names
        // stay in step with the item's ids.
        names.append(grid ? grid->getFileName() : QString());
    }
    return names;
}

QString CGridManager::getGridFileName(qint64 gridId)
{
    QMutexLocker lock(&m_Mutex);
    const IGrid* grid = flipTop(gridId);
    return grid ? grid->getFileName() : QString();
}

// Searches the series of every simulation, so the cost grows with the number of grids. A grid
// added without an item is registered but in no series, and gives -1 as well.
qint64 CGridManager::getGridSimulationId(qint64 gridId) const
{
    QMutexLocker lock(&m_Mutex);
    for (int s = 0; s < m_Simulations.size(); ++s)
        for (const CItemGrid& item : m_Simulations.records().at(s).items())
            for (const CInnerGrid& series : item.series())
                if (series.gridIds().contains(gridId))
                    return m_Simulations.ids().at(s);
    return -1;
}

QPair<double, double> CGridManager::getItemTimeRange(qint64 simulation, qint64 item) const
{
    QMutexLocker lock(&m_Mutex);
    double minimum = -1.0;
    double maximum = -1.0;
    if (const CSimulationGrid* record = findSimulation(simulation))
        record->getTimeRange(item, minimum, maximum);
    return qMakePair(minimum, maximum);
}

QVector<DVector3D> CGridManager::getGridIdList(qint64 simulation, qint64 item, qint64 inner, double time,
                                               bool exact) const
{
    QMutexLocker lock(&m_Mutex);
    const CSimulationGrid* record = findSimulation(simulation);
    return record ? record->getIdDataList(item, inner, time, exact, true) : QVector<DVector3D>();
}

QVector<DVector3D> CGridManager::getInnerGridIdList(qint64 simulation, qint64 item, qint64 inner, double time,
                                                    bool exact) const
{
    QMutexLocker lock(&m_Mutex);
    const CSimulationGrid* record = findSimulation(simulation);
    return record ? record->getIdDataList(item, inner, time, exact, false) : QVector<DVector3D>();
}

void CGridManager::disposeGrid(IGrid* grid)
{
    QMutexLocker lock(&m_Mutex);
    if (!grid)
        return;
    const qint64 memoryItemId = grid->getMemoryItemId();
    // Only data this manager holds, registered or kept after removal.
    const IGrid* data = m_DataGrids.value(grid->getGridId() + 1).grid;
    // The data grid is looked up by its own id plus 1, so id 7 is sought under key 8, and the
    // memory item must match as well. Removed grids are no longer in that map and are recognised
    // by a parked memory item instead.
    bool known = data && data->getMemoryItemId() == memoryItemId;
    for (const SParked& parked : m_Parked)
        known = known || parked.memoryItemId == memoryItemId;
    if (!known || memoryItemId < 0)
        return;
    // The count is never taken below 0. When it reaches 0, releaseParked deletes whatever was
    // waiting for this memory item.
    if (MemoryManager()->getUsage(memoryItemId) > 0)
        MemoryManager()->RemoveUsage(memoryItemId);
    releaseParked();
}

void CGridManager::updateSimulationGrids(qint64 simulation, const QStringList& fileNames,
                                         const QVector<qint64>& timeCodes)
{
    QMutexLocker lock(&m_Mutex);
    CSimulationGrid* record = findSimulation(simulation);
    if (!record)
        return;
    for (CItemGrid& item : record->items()) {
        // Blocks are visited from the last to the first because removeBlock takes the current one
        // out, which would shift the later positions.
        for (int b = item.blockCount() - 1; b >= 0; --b) {
            CInnerGrid& series = item.series()[b];
            struct SEntry
            {
                qint64 id;
                qint64 inner;
                double time;
            };
            QVector<SEntry> kept;
            for (int e = series.count() - 1; e >= 0; --e) {
                const qint64 id = series.gridIds().at(e);
                const IGrid* grid = flipTop(id);
                if (!grid)
                    continue;
                // With files a and b and time codes 10 and 20, a grid of file b gets time 20.0. A
                // listed file with no time code at its position is treated like an unlisted one.
                const int k = fileNames.indexOf(grid->getFileName());
                if (k >= 0 && k < timeCodes.size())
                    kept.append({id, series.innerIds().at(e), double(timeCodes.at(k))});
                else
                    unregister({id});
            }
            // The series is emptied and filled again, not edited in place, because the new times
            // may put the entries in another order. If two files end at the same place, the id
            // that addGrid reports as replaced is unregistered.
            series.clear();
            for (const SEntry& entry : kept) {
                qint64 replaced = -1;
                series.addGrid(entry.inner, entry.id, entry.time, replaced);
                if (replaced >= 0)
                    unregister({replaced});
            }
            if (series.count() == 0)
                item.removeBlock(b);
        }
    }
    // Comes last, as entries and whole blocks may have changed or gone in the loop above.
    record->updateTimeRange();
}

int CGridManager::getGridCount() const
{
    QMutexLocker lock(&m_Mutex);
    return m_Grids.size();
}

int CGridManager::getParkedCount() const
{
    QMutexLocker lock(&m_Mutex);
    int count = 0;
    // Counts objects, not removed ids: one flipped grid with unshared data that is still held adds
    // 3, its two views and its data.
    for (const SParked& parked : m_Parked)
        count += parked.objects.size();
    return count;
}

void CGridManager::clearAll()
{
    QMutexLocker lock(&m_Mutex);
    for (int s = m_Simulations.size() - 1; s >= 0; --s)
        unregister(m_Simulations.records()[s].removeGrid(-1, -1));
    // Takes what the simulation records did not cover, such as grids registered without an item.
    // The key list is a copy, so unregister can erase from the map while going through it.
    unregister(m_Grids.keys().toVector());
    // Whatever is still parked is deleted regardless of its usage, so no grid handed out earlier
    // may be used after this.
    for (const SParked& parked : m_Parked) {
        for (IGrid* object : parked.objects)
            delete object;
    }
    m_Parked.clear();
    m_Simulations.clear();
}

// The destructor clears again at process exit and then finds empty containers, so the second pass
// does nothing unless grids were added in between. The counter goes on, so old ids are not given
// out again.
void CGridManager::shutdown()
{
    clearAll();
}

void CGridManager::reset()
{
    QMutexLocker lock(&m_Mutex);
    clearAll();
    m_Grids.clear();
    m_DataGrids.clear();
    // Ids start at 1 again and can equal ids given out before, so a caller must not keep any
    // across this call.
    m_nCounter = 1;
}

CGridManager* GridManager()
{
    // Built at the first call. Its constructor calls MemoryManager() before it finishes, and
    // function statics are destroyed in reverse order of completion.
    static CGridManager manager;
    return &manager;
}
