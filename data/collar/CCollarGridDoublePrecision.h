#pragma once

#include "data/collar/CCollarGrid.h"
#include "data/grid/CGridDoublePrecision.h"

// A collar grid whose points are held in double precision.
class CCollarGridDoublePrecision : public CGridDoublePrecision, public CCollarGrid
{
public:
    CCollarGridDoublePrecision() = default;

    // Makes the point storage of the collar dimension: TaskInvalid for an
    // invalid collar, TaskDone without work when not to be computed,
    // TaskMemoryRefused when memory runs out.
    TaskStatus_e Load() override;
    // Releases the points and the segments.
    void FreeMemory() override;
};
