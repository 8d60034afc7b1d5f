/*
 * Passes itself to the shared load as both collar and storage, and frees what both bases hold.
 */
#include "data/collar/CCollarGridDoublePrecision.h"

#include "data/collar/CCollarLoad.h"

TaskStatus_e CCollarGridDoublePrecision::Load()
{
    return loadCollar(*this, *this);
}

void CCollarGridDoublePrecision::FreeMemory()
{
    CGridDoublePrecision::FreeMemory();
    FreeSegments();
}
