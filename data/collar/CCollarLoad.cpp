/*
 * Validates a collar and allocates its point storage.
 */
#include "data/collar/CCollarLoad.h"

#include "data/collar/CCollarGrid.h"
#include "data/grid/IGrid.h"

TaskStatus_e loadCollar(CCollarGrid& collar, IGrid& storage)
{
    if (!collar.IsValid())
        return TaskInvalid;
    if (!collar.m_bCompute)
        return TaskDone;
    const IVector3D dim = collar.CollarDimension();
    // Should the segments fail after the points succeeded, the points are released too.
    if (!storage.allocateMemory(dim.i * dim.j * dim.k) || !collar.AllocateSegments()) {
        storage.FreeMemory();
        return TaskMemoryRefused;
    }
    // CCollarSolver::Load allocates the segments again when it needs them.
    collar.FreeSegments();
    return TaskDone;
}
