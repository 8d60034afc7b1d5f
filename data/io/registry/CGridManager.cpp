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
    ISimulation* owner = SimulationManager()->getSimulation(simulation);
    CItem* record = owner ? owner->getItem(item, -1) : nullptr;
    return record ? record->getInnerId() : 0;
}

// The simulation's coordinate values moved with a placement: their ranges are taken again.
void clearCoordinateRanges(qint64 simulation)
{
    for (IVariable* variable : VariableManager()->getVariableList())
        if (variable && variable->getCoordinateAxis() >= 0 && variable->getSimulationId() == simulation)
            variable->clearRange();
}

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

qint64 CGridManager::registerGrid(IGrid* grid)
{
    const qint64 id = m_nCounter;
    const qint64 key = id + 1;
    m_nCounter += 2;
    CFlippedGrid* flip = new CFlippedGrid(grid);
    CTransformGrid* transform = new CTransformGrid(flip, CTransform());
    grid->setGridId(id);
    flip->setGridId(id);
    transform->setGridId(id);
    m_FlipViews.insert(id, flip);
    m_TransformViews.insert(id, transform);
    m_DataKeys.insert(id, key);
    m_ShareCounts.insert(key, 1);
    m_DataGrids.insert(key, grid);
    return id;
}

CSimulationGrid& CGridManager::simulationRecord(qint64 simulation)
{
    return m_Simulations.get(simulation);
}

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

qint64 CGridManager::addGrid(qint64 gridId, CTransform transform)
{
    QMutexLocker lock(&m_Mutex);
    CFlippedGrid* sourceFlip = m_FlipViews.value(gridId);
    CTransformGrid* sourceTransform = m_TransformViews.value(gridId);
    if (!sourceFlip || !sourceTransform)
        return -1;
    const qint64 id = m_nCounter++;
    const qint64 key = m_DataKeys.value(gridId);
    CFlippedGrid* flip = sourceFlip->Duplicate();
    CTransformGrid* view = new CTransformGrid(flip, composed(transform, sourceTransform->getTransform()));
    flip->setGridId(id);
    view->setGridId(id);
    m_FlipViews.insert(id, flip);
    m_TransformViews.insert(id, view);
    m_DataKeys.insert(id, key);
    m_ShareCounts.insert(key, m_ShareCounts.value(key, 0) + 1);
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
    const CItemGrid blocks = record->items().at(index);
    for (int b = 0; b < blocks.blockCount(); ++b) {
        double found = -1.0;
        const DVector3D triple = blocks.series().at(b).getGridId(-1, time, found, true);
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

void CGridManager::unregister(const QVector<qint64>& gridIds)
{
    for (qint64 id : gridIds) {
        CFlippedGrid* flip = m_FlipViews.value(id);
        CTransformGrid* transform = m_TransformViews.value(id);
        if (!flip || !transform)
            continue;
        const qint64 key = m_DataKeys.value(id, -1);
        const qint64 memoryItemId = flip->isInitialized() ? flip->getMemoryItemId() : -2;
        m_FlipViews.remove(id);
        m_TransformViews.remove(id);
        m_DataKeys.remove(id);
        QVector<IGrid*> objects = {transform, flip};
        const qint64 shares = m_ShareCounts.value(key, 0) - 1;
        if (shares > 0) {
            m_ShareCounts.insert(key, shares);
        } else {
            m_ShareCounts.remove(key);
            if (IGrid* data = m_DataGrids.take(key))
                objects.append(data);
        }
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
    m_Parked.append({memoryItemId, objects});
}

void CGridManager::releaseParked()
{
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
    lock.unlock();
    clearCoordinateRanges(simulation);
}

void CGridManager::setGridTransform(qint64 gridId, const CTransform& transform)
{
    QMutexLocker lock(&m_Mutex);
    if (CTransformGrid* view = m_TransformViews.value(gridId))
        view->setTransform(transform);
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
    if (CTransformGrid* view = m_TransformViews.value(gridId))
        view->setTransform(composed(transform, view->getTransform()));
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
    CFlippedGrid* flip = m_FlipViews.value(gridId);
    if (!flip || direction < 0 || direction > 2)
        return;
    flip->flipDirection(Direction_e(direction));
    // The placed view above holds coordinates as shown before the flip.
    if (CTransformGrid* view = m_TransformViews.value(gridId))
        view->sourceChanged();
}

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
    const bool same = isSameTransform(triples);
    QVector<IGrid*> grids;
    for (const DVector3D& triple : triples) {
        const qint64 first = qint64(triple.x);
        const qint64 second = qint64(triple.y);
        IGrid* view = same ? static_cast<IGrid*>(m_FlipViews.value(first)) : m_TransformViews.value(first);
        IGrid* grid = takeSource(view);
        if (!grid)
            continue;
        IGrid* other = nullptr;
        if (second != first)
            other = takeSource(same ? static_cast<IGrid*>(m_FlipViews.value(second)) : m_TransformViews.value(second));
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
    for (const DVector3D& triple : record->getIdDataList(item, -1, time, false, true)) {
        IGrid* grid = takeSource(m_TransformViews.value(qint64(triple.x)));
        if (!grid)
            continue;
        IGrid* other = triple.y != triple.x ? takeSource(m_TransformViews.value(qint64(triple.y))) : nullptr;
        grids.append(other ? static_cast<IGrid*>(new CInterpGrid(grid, other, triple.z)) : grid);
    }
    if (grids.isEmpty())
        return nullptr;
    return grids.size() == 1 ? grids.first() : new CGridPack(grids);
}

IGrid* CGridManager::getGrid(qint64 gridId)
{
    QMutexLocker lock(&m_Mutex);
    return takeSource(m_FlipViews.value(gridId));
}

IGrid* CGridManager::getTransformGrid(qint64 gridId)
{
    QMutexLocker lock(&m_Mutex);
    return takeSource(m_TransformViews.value(gridId));
}

CTransform CGridManager::getTransform(qint64 simulation, qint64 item, double time)
{
    QMutexLocker lock(&m_Mutex);
    const CSimulationGrid* record = findSimulation(simulation);
    if (!record)
        return CTransform();
    const QVector<DVector3D> triples = record->getIdDataList(item, -1, time, false, true);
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
    for (const DVector3D& triple : record->getIdDataList(item, -1, time, false, true))
        if (!getTransform(qint64(triple.x)).m_bIsIdentity || !getTransform(qint64(triple.y)).m_bIsIdentity)
            return true;
    return false;
}

CTransform CGridManager::getTransform(qint64 gridId) const
{
    QMutexLocker lock(&m_Mutex);
    const CTransformGrid* view = m_TransformViews.value(gridId);
    return view ? view->getTransform() : CTransform();
}

bool CGridManager::isSameTransform(const QVector<DVector3D>& triples) const
{
    QMutexLocker lock(&m_Mutex);
    if (triples.size() < 2)
        return true;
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
        const CFlippedGrid* flip = m_FlipViews.value(id);
        names.append(flip ? flip->getFileName() : QString());
    }
    return names;
}

QString CGridManager::getGridFileName(qint64 gridId)
{
    QMutexLocker lock(&m_Mutex);
    const CFlippedGrid* flip = m_FlipViews.value(gridId);
    return flip ? flip->getFileName() : QString();
}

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
    const IGrid* data = m_DataGrids.value(grid->getGridId() + 1);
    bool known = data && data->getMemoryItemId() == memoryItemId;
    for (const SParked& parked : m_Parked)
        known = known || parked.memoryItemId == memoryItemId;
    if (!known || memoryItemId < 0)
        return;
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
                const CFlippedGrid* flip = m_FlipViews.value(id);
                if (!flip)
                    continue;
                const int k = fileNames.indexOf(flip->getFileName());
                if (k >= 0 && k < timeCodes.size())
                    kept.append({id, series.innerIds().at(e), double(timeCodes.at(k))});
                else
                    unregister({id});
            }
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
    record->updateTimeRange();
}

int CGridManager::getGridCount() const
{
    QMutexLocker lock(&m_Mutex);
    return m_FlipViews.size();
}

int CGridManager::getParkedCount() const
{
    QMutexLocker lock(&m_Mutex);
    int count = 0;
    for (const SParked& parked : m_Parked)
        count += parked.objects.size();
    return count;
}

void CGridManager::clearAll()
{
    QMutexLocker lock(&m_Mutex);
    for (int s = m_Simulations.size() - 1; s >= 0; --s)
        unregister(m_Simulations.records()[s].removeGrid(-1, -1));
    unregister(m_FlipViews.keys().toVector());
    for (const SParked& parked : m_Parked) {
        for (IGrid* object : parked.objects)
            delete object;
    }
    m_Parked.clear();
    m_Simulations.clear();
}

void CGridManager::shutdown()
{
    clearAll();
}

void CGridManager::reset()
{
    QMutexLocker lock(&m_Mutex);
    clearAll();
    m_FlipViews.clear();
    m_TransformViews.clear();
    m_DataKeys.clear();
    m_ShareCounts.clear();
    m_DataGrids.clear();
    m_nCounter = 1;
}

CGridManager* GridManager()
{
    static CGridManager manager;
    return &manager;
}
