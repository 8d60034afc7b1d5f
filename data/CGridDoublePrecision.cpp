/*
 * Loads the grid by handing itself to the shared file reader, whose result is returned unchanged.
 */
#include "data/CGridDoublePrecision.h"

#include "data/IGridFileReader.h"

int CGridDoublePrecision::readFile()
{
    return GridFileReader().loadStructuredGrid(this);
}
