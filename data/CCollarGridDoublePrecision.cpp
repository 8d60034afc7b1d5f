/*
 * Load passes this grid as both loadCollar arguments; FreeMemory also frees the segments.
 */
#include "data/CCollarGridDoublePrecision.h"

#include "data/CCollarLoad.h"

TaskStatus_e CCollarGridDoublePrecision::Load()
{
    return loadCollar(*this, *this);
}

void CCollarGridDoublePrecision::FreeMemory()
{
    CGridDoublePrecision::FreeMemory();
    FreeSegments();
}
