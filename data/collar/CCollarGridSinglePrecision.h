#pragma once

#include "data/collar/CCollarGrid.h"
#include "data/grid/CGridSinglePrecision.h"

// A collar grid whose points are held in single precision.
class CCollarGridSinglePrecision : public CGridSinglePrecision, public CCollarGrid
{
public:
    CCollarGridSinglePrecision() = default;

    // Makes the point storage of the collar dimension: TaskInvalid for an
    // invalid collar, TaskDone without work when not to be computed,
    // TaskMemoryRefused when memory runs out.
    TaskStatus_e Load() override;
    // Releases the points and the segments.
    void FreeMemory() override;
};
