/*
 * Load passes this grid as both loadCollar arguments; FreeMemory also frees the segments.
 */
#include "data/CCollarGridSinglePrecision.h"

#include "data/CCollarLoad.h"

TaskStatus_e CCollarGridSinglePrecision::Load()
{
    return loadCollar(*this, *this);
}

void CCollarGridSinglePrecision::FreeMemory()
{
    CGridSinglePrecision::FreeMemory();
    FreeSegments();
}
