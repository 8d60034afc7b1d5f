/*
 * Hands the grid itself to the shared reader, which loads the points.
 */
#include "data/grid/CGridDoublePrecision.h"

#include "data/grid/IGridFileReader.h"

int CGridDoublePrecision::readFile()
{
    return GridFileReader().loadStructuredGrid(this);
}
