/*
 * Hands the grid itself to the shared reader, which loads the points.
 */
#include "data/grid/CGridSinglePrecision.h"

#include "data/grid/IGridFileReader.h"

int CGridSinglePrecision::readFile()
{
    return GridFileReader().loadStructuredGrid(this);
}
