/*
 * Loads the node values of one flow-solution field on first use and answers later reads from the
 * store. The scalar and vector reads go through loadOnce, which loads directly and reports the
 * outcome to the memory manager, where the object stays registered for its whole life. Freeing the
 * values clears the loaded flag, so that a later read can load again.
 */
#include "data/solution/CSolutionCGNS.h"

#include "data/memory/CMemoryManager.h"
#include "data/grid/IGrid.h"
#include "data/solution/ISolutionFileReader.h"

CSolutionCGNS::CSolutionCGNS()
{
    m_ePrecision = Precision_Double;
    MemoryManager()->AddMemoryItem(this);
}

CSolutionCGNS::~CSolutionCGNS()
{
    MemoryManager()->RemoveMemoryItem(this);
    m_Store.release();
}

void CSolutionCGNS::copyData(const double* values, qint64 count)
{
    double* data = m_Store.data();
    const qint64 n = qMin(count, m_Store.visibleCount());
    for (qint64 i = 0; i < n; ++i)
        data[i] = values[i];
}

void CSolutionCGNS::copyData(const int* values, qint64 count)
{
    double* data = m_Store.data();
    const qint64 n = qMin(count, m_Store.visibleCount());
    for (qint64 i = 0; i < n; ++i)
        data[i] = double(values[i]);
}

TaskStatus_e CSolutionCGNS::Load()
{
    return Load(nullptr);
}

TaskStatus_e CSolutionCGNS::Load(IGrid* grid)
{
    // Coordinates are filled only into a grid that holds none: arrays in use
    // by others are never replaced, and held data stay as the account knows them.
    IGrid* target = nullptr;
    if (grid)
    {
        IGrid* source = grid->getSourceGrid();
        if (!source || source->MemoryUsage() == 0)
            target = grid;
    }
    // The need must be non-zero as well as equal to the bytes held: before the values are counted
    // both are 0 and would pass for loaded.
    return m_Store.load([this] { return MemoryRequired() != 0 && MemoryRequired() == MemoryUsage(); },
                        [this, target] { return SolutionFileReader().loadUnstructuredSolution(this, target); },
                        [this] { return getValueCount(); });
}

void CSolutionCGNS::FreeMemory()
{
    m_Store.release();
    m_bIsLoaded = false;
}

void CSolutionCGNS::loadOnce(IGrid* grid) const
{
    // A read made by the loading thread itself returns here instead of starting a second load
    // inside the first.
    if (m_bIsLoaded || m_Store.isLoadingThread() || getLoadStatus() == TaskFailed)
        return;
    auto* self = const_cast<CSolutionCGNS*>(this);
    const TaskStatus_e status = self->Load(grid);
    // Set whatever the status, so that the reads after a failure do not each try the file again.
    m_bIsLoaded = true;
    // Ends as every load of the memory manager ends: a failure is marked and told once.
    MemoryManager()->finishLoad(self, status);
}

qint64 CSolutionCGNS::getReadableValueCount() const
{
    loadOnce(nullptr);
    return m_Store.data() ? m_Store.visibleCount() : 0;
}

double CSolutionCGNS::getScalar(const qint64& index) const
{
    loadOnce(nullptr);
    const double* data = m_Store.data();
    return data && index >= 0 && index < m_Store.visibleCount() ? data[index] : s_dNoValue;
}

void CSolutionCGNS::getVec(const qint64& index, double* out) const
{
    out[0] = out[1] = out[2] = getScalar(index);
}

DVector3D CSolutionCGNS::getVec(const qint64& index) const
{
    const double v = getScalar(index);
    return DVector3D(v, v, v);
}

// The grid counts only if this read triggers the load; once the values are loaded it is ignored.
double CSolutionCGNS::getScalarFromGrid(const qint64& index, IGrid* grid) const
{
    loadOnce(grid);
    const double* data = m_Store.data();
    return data && index >= 0 && index < m_Store.visibleCount() ? data[index] : s_dNoValue;
}
