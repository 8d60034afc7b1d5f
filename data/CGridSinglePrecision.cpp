/*
 * Loads the grid by handing itself to the shared file reader, whose result is returned unchanged.
 */
#include "data/CGridSinglePrecision.h"

#include "data/IGridFileReader.h"

int CGridSinglePrecision::readFile()
{
    return GridFileReader().loadStructuredGrid(this);
}
