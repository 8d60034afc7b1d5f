/*
 * Keeps solution blocks under numeric ids and builds from them the values a caller asks for by
 * variable, simulation, item, time and range. Registration puts the object in m_Solutions with a
 * count in m_ReferenceCounts, then files its id in the simulation's record. A request goes from
 * the record's id triples through getBestCover and take to a plain, blended, packed or derived
 * solution, and placed then swaps in coordinates from a placed grid. A block is deleted once both
 * its reference count and its usage in the memory manager are zero, whichever falls last. The
 * mutex is recursive because locked methods call one another.
 */
#include "data/io/registry/CSolutionManager.h"

#include "data/solution/CInterpSolution.h"
#include "data/solution/CInterpUnstructredSolution.h"
#include "data/memory/CMemoryManager.h"
#include "data/solution/CSolutionCGNS.h"
#include "data/solution/CSolutionGrid.h"
#include "data/solution/CSolutionMask.h"
#include "data/solution/CSolutionPack.h"
#include "data/solution/CUnstructuredCoordinateSolution.h"
#include "data/variable/CSolutionVariable.h"
#include "data/variable/CVariableManager.h"
#include "data/grid/IGrid.h"
#include "data/variable/IVariable.h"
#include "data/io/registry/CGridManager.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"

#include <QMutexLocker>

#include <limits>

namespace
{
// A null solution counts as not in use, so callers can compare the result with 0 without a test of
// their own.
qint64 usageOf(const ISolution* solution)
{
    return solution ? MemoryManager()->getUsage(solution->getMemoryItemId()) : 0;
}

// The id -1 stands for no variable and is answered here without asking the variable manager.
IVariable* knownVariable(qint64 variable)
{
    return variable == -1 ? nullptr : VariableManager()->getVariable(variable);
}

// Gives back a partly gathered set when a request fails halfway, so that the usages already
// counted do not keep their blocks alive. Null entries are skipped.
void dispose(const QVector<ISolution*>& solutions)
{
    for (ISolution* solution : solutions) {
        if (solution)
            solution->Dispose();
    }
}
}

CSolutionManager::CSolutionManager()
{
    // Managers whose objects this one deletes last must outlive it.
    MemoryManager();
    VariableManager();
    GridManager();
}

// After an earlier shutdown the maps are already empty and this call finds nothing to do.
CSolutionManager::~CSolutionManager()
{
    clearAll();
}

CSimulationSolution* CSolutionManager::findSimulation(qint64 simulation)
{
    return m_Simulations.find(simulation);
}

const CSimulationSolution* CSolutionManager::findSimulation(qint64 simulation) const
{
    return m_Simulations.find(simulation);
}

// Type 0 is the scalar type accepted here. An unknown id, including -1, gives false, and both
// registering methods then return without creating an object.
bool CSolutionManager::isRegistrable(qint64 variable) const
{
    const IVariable* known = knownVariable(variable);
    return known && known->getIsFileVariable() && known->getVariableType() == 0;
}

void CSolutionManager::addSolution(const qint64& simulation, const qint64& item, const qint64& variable,
                                   const QString& fileName, const qint64& block, const qint64& variableIndex,
                                   const double& time, const IVector3D& dimension, const IVector3D& offset,
                                   bool byteValued)
{
    QMutexLocker lock(&m_Mutex);
    if (!isRegistrable(variable))
        return;
    CSolutionMask* mask = new CSolutionMask;
    mask->setIsByteData(byteValued);
    mask->setData(fileName, block, variableIndex, dimension, offset);
    // From here the registry owns the mask, and erase is what deletes it.
    file(simulation, item, variable, mask, dimension, offset, time);
}

void CSolutionManager::addUnstructredSolution(const qint64& simulation, const qint64& item, const qint64& variable,
                                              const QStringList& fileNames, const QString& fileName,
                                              const qint64& fileIndex, const qint64& variableIndex,
                                              const double& time, const IVector3D& dimension,
                                              const IVector3D& offset, bool, const QString& unreadable)
{
    QMutexLocker lock(&m_Mutex);
    if (!isRegistrable(variable))
        return;
    CSolutionCGNS* solution = new CSolutionCGNS;
    solution->setData(fileNames, fileName, fileIndex, variableIndex);
    solution->setLoadProblem(unreadable);
    // isRegistrable has just found this variable, so the pointer is used without a second test.
    solution->setVariableName(knownVariable(variable)->getName());
    file(simulation, item, variable, solution, dimension, offset, time);
}

// The object is registered first because the record stores its id. Only then does the displaced
// entry lose its reference. For example, when new id 7 takes the place of id 3, addSolution of the
// record gives 3, and removeSolution(3) lowers its count from 1 to 0 and deletes it, or leaves it
// until its last usage comes back.
void CSolutionManager::file(qint64 simulation, qint64 item, qint64 variable, ISolution* solution,
                            const IVector3D& dimension, const IVector3D& offset, double time)
{
    const qint64 id = addSolution(solution);
    const qint64 replaced = m_Simulations.get(simulation).addSolution(item, variable, dimension, offset, id, time);
    if (replaced >= 0)
        removeSolution(replaced);
}

// Ids start at 1 and count upwards, so a negative result can only mean a null argument. An id is
// not given out again until reset.
qint64 CSolutionManager::addSolution(ISolution* solution)
{
    QMutexLocker lock(&m_Mutex);
    if (!solution)
        return -1;
    const qint64 id = m_nCounter++;
    // The object must carry its own id, because disposeSolution and removeSolutionReference start
    // from the object and look up the registration through it.
    solution->setSolutionId(id);
    m_Solutions.insert(id, solution);
    m_ReferenceCounts.insert(id, 1);
    return id;
}

// Expects the caller to hold the mutex. The usage is counted on the memory item of the registered
// object, while disposeSolution takes it off the item of the object that comes back, so source and
// registered object must report the same memory item.
ISolution* CSolutionManager::take(qint64 solutionId)
{
    ISolution* registered = m_Solutions.value(solutionId);
    if (!registered)
        return nullptr;
    // A lazy block creates its storage here, so this has to come before the source and the memory
    // item id are read.
    if (!registered->isInitialized())
        registered->Initialize();
    ISolution* source = registered->getSourceSolution();
    MemoryManager()->AddUsage(registered->getMemoryItemId());
    return source;
}

ISolution* CSolutionManager::getSolution(qint64 solutionId)
{
    QMutexLocker lock(&m_Mutex);
    return take(solutionId);
}

// solutionOf finds the values and placed then corrects coordinates. The lock spans both steps, so
// no other thread can remove the block between them through this registry.
ISolution* CSolutionManager::getSolution(qint64 variable, qint64 simulation, qint64 item, double time,
                                         IVector3D ijkMin, IVector3D ijkMax)
{
    QMutexLocker lock(&m_Mutex);
    return placed(knownVariable(variable), solutionOf(variable, simulation, item, time, ijkMin, ijkMax),
                  simulation, item, time);
}

// Item -1 names no single item, so no placement applies to it. A solution that is neither
// structured nor unstructured also passes through unchanged.
ISolution* CSolutionManager::placed(const IVariable* variable, ISolution* solution, qint64 simulation, qint64 item,
                                    double time) const
{
    // The file holds a block's coordinates as read; a placed block is drawn, cut and
    // thresholded where its placement puts it.
    const int axis = variable ? variable->getCoordinateAxis() : -1;
    auto* unstructured = dynamic_cast<CUnstructredSolution*>(solution);
    if (!solution || axis < 0 || item == -1 || (!unstructured && !dynamic_cast<IStructredSolution*>(solution)) ||
        !GridManager()->isPlaced(simulation, item, time))
        return solution;
    // The grid is fetched before the solution is given up, so that a missing grid still leaves the
    // unplaced coordinates to return.
    IGrid* grid = GridManager()->getTransformGrid(simulation, item, time);
    if (!grid)
        return solution;
    // The unstructured solution is handed on to the new object and therefore not disposed here.
    if (unstructured)
        return new CUnstructuredCoordinateSolution(unstructured, grid, Axis_e(axis));
    // The structured replacement takes its values from the grid alone, so the usage counted for
    // the block goes back at once.
    solution->Dispose();
    return new CSolutionGrid(grid, Axis_e(axis));
}

// Tries the sources in a fixed order: the grid itself, a derived variable, then the filed blocks.
// The caller holds the mutex.
ISolution* CSolutionManager::solutionOf(qint64 variable, qint64 simulation, qint64 item, double time,
                                        const IVector3D& ijkMin, const IVector3D& ijkMax)
{
    IVariable* known = knownVariable(variable);
    if (!known)
        return nullptr;
    // A file variable has values only in its own simulation. Derived variables reach other
    // simulations through reference, which changes the simulation before asking.
    if (known->getIsFileVariable() && known->getSimulationId() != simulation)
        return nullptr;
    if (!SimulationManager()->getSimulation(simulation))
        return nullptr;
    if (known->getIsFlagC()) {
        IGrid* grid = GridManager()->getGrid(simulation, item, -1, time);
        return grid ? new CSolutionGrid(grid) : nullptr;
    }
    if (!known->getIsFileVariable()) {
        // A variable derived from others: one solution per reference, in reference order.
        QVector<IStructredSolution*> parents;
        for (const QPointF& pair : known->getQualifierList()) {
            // A reference time of -1 means the requested time. At time 300 the pair (12, -1) asks
            // for variable 12 at 300, while (12, 100) asks for it at 100 whatever the request.
            const double referenceTime = pair.y() == -1.0 ? time : pair.y();
            IStructredSolution* parent =
                reference(qint64(pair.x()), simulation, item, referenceTime, ijkMin, ijkMax);
            // One missing reference makes the whole derived variable unavailable, so the parents
            // gathered so far are given back first.
            if (!parent) {
                dispose(QVector<ISolution*>(parents.begin(), parents.end()));
                return nullptr;
            }
            parents.append(parent);
        }
        return new CSolutionVariable(parents, variable);
    }

    const CSimulationSolution* record = findSimulation(simulation);
    if (!record)
        return nullptr;
    // With range and time settled, the result is either one triple or the full set. In a triple, x
    // and y are the ids of two time steps and z is the weight of x.
    QVector<DVector3D> cover = getBestCover(record->getSolutionIdList(item, variable, time, false), ijkMin, ijkMax);
    if (cover.isEmpty())
        return nullptr;
    // A blend that weighs one step wholly (a step's own time) is that step alone: the other, which
    // may have no values, takes no part.
    for (DVector3D& triple : cover) {
        // For example (4, 9, 0) becomes (9, 9, 1) and (4, 9, 1) becomes (4, 4, 1). Equal ids are
        // the sign used below to take one block and skip the blend.
        if (triple.z == 0.0)
            triple = DVector3D(triple.y, triple.y, 1.0);
        else if (triple.z == 1.0)
            triple.y = triple.x;
    }
    // One block can be returned directly or as a blend of two steps, and this is the only path
    // that serves unstructured solutions.
    if (cover.size() == 1) {
        const DVector3D triple = cover.first();
        ISolution* first = take(qint64(triple.x));
        if (!first || triple.y == triple.x)
            return first;
        ISolution* second = take(qint64(triple.y));
        // When the second step is no longer registered, the first step alone answers the request.
        if (!second)
            return first;
        auto* firstStructured = dynamic_cast<IStructredSolution*>(first);
        auto* secondStructured = dynamic_cast<IStructredSolution*>(second);
        if (firstStructured && secondStructured)
            return new CInterpSolution(firstStructured, secondStructured, triple.z);
        auto* firstUnstructured = dynamic_cast<CUnstructredSolution*>(first);
        auto* secondUnstructured = dynamic_cast<CUnstructredSolution*>(second);
        if (firstUnstructured && secondUnstructured)
            return new CInterpUnstructredSolution(firstUnstructured, secondUnstructured, triple.z);
        // A structured and an unstructured step cannot be blended: both go back.
        dispose({first, second});
        return nullptr;
    }
    // Several blocks are packed, and a pack needs all of them. entries holds the finished parts,
    // and taken holds what must go back if a later block fails.
    QVector<IStructredSolution*> entries;
    QVector<ISolution*> taken;
    for (const DVector3D& triple : cover) {
        ISolution* first = take(qint64(triple.x));
        if (!first)
            break;
        taken.append(first);
        auto* entry = dynamic_cast<IStructredSolution*>(first);
        if (!entry)
            break;
        if (triple.y != triple.x) {
            ISolution* second = take(qint64(triple.y));
            auto* secondStructured = dynamic_cast<IStructredSolution*>(second);
            if (secondStructured) {
                // The blend takes the place of its first step in taken, so that on failure the
                // step is not disposed once by itself and again through the blend. The blend's
                // Dispose has to return both steps.
                taken.removeLast();
                entry = new CInterpSolution(entry, secondStructured, triple.z);
                taken.append(entry);
            } else if (second) {
                // A second step that is not structured cannot join the blend. Its usage goes back
                // and the first step stands alone.
                second->Dispose();
            }
        }
        entries.append(entry);
    }
    // A break leaves entries shorter than cover. With three blocks and the second not registered,
    // entries holds 1 of 3, so the first is given back and the result is null.
    if (entries.size() == cover.size())
        return new CSolutionPack(entries);
    dispose(taken);
    return nullptr;
}

// Works for one parent of a derived variable and calls getSolution again, so a parent may itself
// be derived or be a placed coordinate. The result is structured or null.
IStructredSolution* CSolutionManager::reference(qint64 variable, qint64 simulation, qint64 item, double time,
                                                const IVector3D& ijkMin, const IVector3D& ijkMax)
{
    IVariable* referenced = knownVariable(variable);
    if (!referenced)
        return nullptr;
    // A variable that belongs to no simulation (-1) is evaluated in the requested one.
    const qint64 ownSimulation = referenced->getSimulationId() == -1 ? simulation : referenced->getSimulationId();
    qint64 ownItem = item;
    if (ownSimulation != simulation) {
        // The item of the other simulation that matches the requested item.
        const ISimulation* requested = SimulationManager()->getSimulation(simulation);
        CItem* requestedItem = requested ? requested->getItem(item, -1) : nullptr;
        const qint64 type = requestedItem ? requestedItem->getItemType() : 0;
        const QByteArray identification = requestedItem ? requestedItem->getCompleteIdentification() : QByteArray();
        const ISimulation* other = SimulationManager()->getSimulation(ownSimulation);
        const QVector<CItem*> matches = other ? other->getItemMatchList(type, identification) : QVector<CItem*>();
        if (matches.isEmpty() || !matches.first())
            return nullptr;
        // Item ids differ between simulations, so the match goes by item type and complete
        // identification, and the first match is used.
        ownItem = matches.first()->getId();
    }
    ISolution* solution = getSolution(variable, ownSimulation, ownItem, time, ijkMin, ijkMax);
    auto* structured = dynamic_cast<IStructredSolution*>(solution);
    // An unstructured parent cannot be used, but it was already counted as in use and has to go
    // back.
    if (!structured && solution)
        solution->Dispose();
    return structured;
}

// Walks the triples once and keeps the cheapest block that contains both corners of the range.
// Triples whose first step is not structured are passed over. When nothing qualifies, the input
// comes back unchanged, so a single triple is returned even if the range lies outside it.
QVector<DVector3D> CSolutionManager::getBestCover(const QVector<DVector3D>& triples, const IVector3D& ijkMin,
                                                  const IVector3D& ijkMax) const
{
    QMutexLocker lock(&m_Mutex);
    int best = -1;
    // Starting at the largest 32-bit value means that a block with more than 2147483647 still to
    // load is not chosen.
    qint64 bestCost = std::numeric_limits<qint32>::max();
    for (int t = 0; t < triples.size(); ++t) {
        auto* first = dynamic_cast<IStructredSolution*>(m_Solutions.value(qint64(triples[t].x)));
        if (!first)
            continue;
        IStructredSolution* second = nullptr;
        if (triples[t].y != triples[t].x)
            second = dynamic_cast<IStructredSolution*>(m_Solutions.value(qint64(triples[t].y)));
        // What is still to load lies with the storage a lazy block creates.
        qint64 cost = 0;
        for (IStructredSolution* s : {first, second}) {
            if (!s)
                continue;
            if (!s->isInitialized())
                s->Initialize();
            const IStructredSolution* data = s->getSourceSolution();
            // The cost is what the data needs less what it already holds, summed over both time
            // steps. A fully loaded block costs 0.
            cost += data->MemoryRequired() - data->MemoryUsage();
        }
        // With costs 0, 500 and 0 for three blocks that all contain the range, the first is
        // chosen, the second rejected and the third chosen in its place. Only the first time step
        // is tested against the range.
        if (cost <= bestCost && first->getIsInsideRange(ijkMin.i, ijkMin.j, ijkMin.k) &&
            first->getIsInsideRange(ijkMax.i, ijkMax.j, ijkMax.k)) {
            best = t;
            bestCost = cost;
        }
    }
    return best < 0 ? triples : QVector<DVector3D>{triples.at(best)};
}

// Only a filed block with an entry counts for a file variable. A variable with the C flag answers
// true without a look at the simulation, and a derived variable answers false.
bool CSolutionManager::hasSolution(qint64 variable, qint64 simulation) const
{
    QMutexLocker lock(&m_Mutex);
    const IVariable* known = knownVariable(variable);
    if (!known)
        return false;
    if (known->getIsFlagC())
        return true;
    if (!known->getIsFileVariable())
        return false;
    const CSimulationSolution* record = findSimulation(simulation);
    return record && record->hasSolution(variable);
}

// The id leaves both maps before the delete, so a lookup made while the object is being destroyed
// no longer finds it. An unknown id does nothing. Callers decide beforehand whether the object may
// go.
void CSolutionManager::erase(qint64 solutionId)
{
    ISolution* solution = m_Solutions.take(solutionId);
    m_ReferenceCounts.remove(solutionId);
    delete solution;
}

void CSolutionManager::removeSolution(qint64 solutionId)
{
    QMutexLocker lock(&m_Mutex);
    ISolution* solution = m_Solutions.value(solutionId);
    if (!solution)
        return;
    // From a count of 2 the first call leaves 1 and stops here. The second reaches 0 and goes on
    // to the usage test.
    const qint64 count = m_ReferenceCounts.value(solutionId, 0) - 1;
    if (count > 0) {
        m_ReferenceCounts.insert(solutionId, count);
        return;
    }
    // In use: it stays registered with no reference until its last usage comes back.
    if (usageOf(solution) != 0) {
        m_ReferenceCounts.insert(solutionId, 0);
        return;
    }
    erase(solutionId);
}

void CSolutionManager::removeSolution(qint64 simulation, qint64 item, qint64 variable)
{
    QMutexLocker lock(&m_Mutex);
    CSimulationSolution* record = findSimulation(simulation);
    if (!record)
        return;
    // The record forgets the entries first and returns their ids, so a block that stays alive
    // because it is in use can no longer be found by a new request.
    for (qint64 id : record->removeSolution(item, variable))
        removeSolution(id);
}

void CSolutionManager::removeSolutionReference(ISolution* solution)
{
    QMutexLocker lock(&m_Mutex);
    if (!solution)
        return;
    const qint64 id = solution->getSolutionId();
    // Only the registered object itself is accepted. A null, foreign or already removed object, or
    // a source that differs from its registered object, is ignored.
    if (m_Solutions.value(id) != solution)
        return;
    m_ReferenceCounts.insert(id, 0);
    if (usageOf(solution) == 0)
        erase(id);
}

// Completes the life of a block removed while in use. take raises the usage to 1, removeSolution
// leaves the count at 0, and this call lowers the usage to 0 and deletes the block. While a
// reference remains, the block stays registered for later requests.
void CSolutionManager::disposeSolution(ISolution* solution)
{
    QMutexLocker lock(&m_Mutex);
    if (!solution)
        return;
    const qint64 id = solution->getSolutionId();
    ISolution* registered = m_Solutions.value(id);
    // Accepts either the registered object or its source, since take hands out the source.
    if (!registered || (registered != solution && registered->getSourceSolution() != solution))
        return;
    const qint64 memoryItemId = solution->getMemoryItemId();
    // The test keeps a surplus call from lowering the usage below 0.
    if (MemoryManager()->getUsage(memoryItemId) > 0)
        MemoryManager()->RemoveUsage(memoryItemId);
    if (MemoryManager()->getUsage(memoryItemId) != 0 || m_ReferenceCounts.value(id, 0) != 0)
        return;
    // This may delete the very object whose Dispose led here, so nothing may touch it afterwards.
    erase(id);
}

// Names come in order of first sight, from the last variable and its last block backwards. The
// item must be a filed one, since -1 does not stand for all items here.
QStringList CSolutionManager::getItemSolutionNameList(qint64 simulation, qint64 item)
{
    QMutexLocker lock(&m_Mutex);
    QStringList names;
    const CSimulationSolution* record = findSimulation(simulation);
    const int index = record ? record->itemIndex(item) : -1;
    if (index < 0)
        return names;
    const CItemSolution& solutions = record->items().at(index);
    for (int v = solutions.variableCount() - 1; v >= 0; --v) {
        const QVector<CInnerGrid>& series = solutions.blocks().at(v).series();
        for (int b = series.size() - 1; b >= 0; --b) {
            for (qint64 id : series.at(b).gridIds()) {
                ISolution* registered = m_Solutions.value(id);
                const QString name = registered ? registered->getSourceSolution()->getFileName() : QString();
                if (!names.contains(name))
                    names.append(name);
            }
        }
    }
    return names;
}

QString CSolutionManager::getSolutionFileName(qint64 solutionId)
{
    QMutexLocker lock(&m_Mutex);
    ISolution* registered = m_Solutions.value(solutionId);
    return registered ? registered->getSourceSolution()->getFileName() : QString();
}

// Searches all records one after another, so the time grows with the number of filed entries.
// simulation is a position in m_Simulations, not an id. series points into the records and holds
// only while the caller keeps the lock and leaves them unchanged.
bool CSolutionManager::findFiled(qint64 solutionId, int& simulation, const CInnerGrid*& series, int& at) const
{
    for (simulation = 0; simulation < m_Simulations.size(); ++simulation)
        for (const CItemSolution& item : m_Simulations.records().at(simulation).items())
            for (const CItemGrid& blocks : item.blocks())
                for (const CInnerGrid& filed : blocks.series()) {
                    at = filed.gridIds().indexOf(solutionId);
                    if (at >= 0) {
                        series = &filed;
                        return true;
                    }
                }
    return false;
}

double CSolutionManager::getSolutionTime(qint64 solutionId) const
{
    QMutexLocker lock(&m_Mutex);
    int simulation = -1;
    const CInnerGrid* series = nullptr;
    int at = -1;
    return findFiled(solutionId, simulation, series, at) ? series->times().value(at, -1.0) : -1.0;
}

qint64 CSolutionManager::getSolutionSimulationId(qint64 solutionId) const
{
    QMutexLocker lock(&m_Mutex);
    int simulation = -1;
    const CInnerGrid* series = nullptr;
    int at = -1;
    // The position found is turned into the simulation's id here.
    return findFiled(solutionId, simulation, series, at) ? m_Simulations.ids().at(simulation) : -1;
}

QPair<double, double> CSolutionManager::getTimeRange(qint64 simulation, qint64 item, qint64 variable) const
{
    QMutexLocker lock(&m_Mutex);
    const CSimulationSolution* record = findSimulation(simulation);
    return record ? record->getTimeRange(item, variable) : qMakePair(-1.0, -1.0);
}

// Rebuilds each block's time series in place. Kept entries retain their ids and reference counts,
// so solutions handed out earlier stay valid.
void CSolutionManager::updateSimulationSolutions(qint64 simulation, const QStringList& fileNames,
                                                 const QVector<qint64>& timeCodes)
{
    QMutexLocker lock(&m_Mutex);
    CSimulationSolution* record = findSimulation(simulation);
    if (!record)
        return;
    for (CItemSolution& item : record->items()) {
        for (int v = item.variableCount() - 1; v >= 0; --v) {
            CItemGrid& blocks = item.blocks()[v];
            // Blocks are visited from the last to the first, so removeBlock does not shift those
            // still to come.
            for (int b = blocks.blockCount() - 1; b >= 0; --b) {
                CInnerGrid& series = blocks.series()[b];
                QVector<QPair<qint64, double>> kept;
                for (int e = series.count() - 1; e >= 0; --e) {
                    const qint64 id = series.gridIds().at(e);
                    ISolution* registered = m_Solutions.value(id);
                    // An id can still be filed after its object was deleted through
                    // removeSolutionReference. Leaving it out of kept drops it from the series.
                    if (!registered)
                        continue;
                    const int k = fileNames.indexOf(registered->getSourceSolution()->getFileName());
                    // With files a and b and time codes 10 and 20, an entry read from b is filed
                    // again at 20, and one read from c is removed. A file without a time code at
                    // its position counts as not listed.
                    if (k >= 0 && k < timeCodes.size())
                        kept.append(qMakePair(id, double(timeCodes.at(k))));
                    else
                        removeSolution(id);
                }
                series.clear();
                for (const auto& entry : kept) {
                    qint64 replaced = -1;
                    series.addGrid(-1, entry.first, entry.second, replaced);
                    // Two entries of a block can end up with the same time code. The one that
                    // addGrid reports as displaced then loses its reference.
                    if (replaced >= 0)
                        removeSolution(replaced);
                }
                if (series.count() == 0)
                    blocks.removeBlock(b);
            }
        }
        // Variables left without blocks leave the item; the item stays.
        for (int v = item.variableCount() - 1; v >= 0; --v) {
            if (item.blocks().at(v).blockCount() == 0)
                item.removeSolution(item.variableIds().at(v));
        }
    }
    // The stored ranges still reflect the old times and the removed entries until this call.
    record->updateTimeRange();
}

// Counts blocks that were removed while in use as well, until their last usage comes back.
int CSolutionManager::getSolutionCount() const
{
    QMutexLocker lock(&m_Mutex);
    return m_Solutions.size();
}

// The records give up their references first. The second loop then deletes whatever is left,
// including blocks still in use and objects that were never filed under a simulation. No solution
// handed out before may be used after this.
void CSolutionManager::clearAll()
{
    QMutexLocker lock(&m_Mutex);
    for (int s = m_Simulations.size() - 1; s >= 0; --s) {
        for (qint64 id : m_Simulations.records()[s].removeSolution(-1, -1))
            removeSolution(id);
    }
    // keys() returns a separate list, so erasing from the map inside the loop does not disturb it.
    for (qint64 id : m_Solutions.keys())
        erase(id);
    m_Simulations.clear();
}

// Ids continue from where they were, unlike after reset.
void CSolutionManager::shutdown()
{
    clearAll();
}

void CSolutionManager::reset()
{
    QMutexLocker lock(&m_Mutex);
    clearAll();
    // Ids repeat from here, so one kept from before the reset may name a different block.
    m_nCounter = 1;
}

// Created at the first call and shared by all callers. C++ guarantees that this initialisation
// runs once even when threads race for it.
CSolutionManager* SolutionManager()
{
    static CSolutionManager manager;
    return &manager;
}
