/*
 * Passes itself to the shared load as both collar and storage, and frees what both bases hold.
 */
#include "data/collar/CCollarGridSinglePrecision.h"

#include "data/collar/CCollarLoad.h"

TaskStatus_e CCollarGridSinglePrecision::Load()
{
    return loadCollar(*this, *this);
}

void CCollarGridSinglePrecision::FreeMemory()
{
    CGridSinglePrecision::FreeMemory();
    FreeSegments();
}
