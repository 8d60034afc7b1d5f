/*
 * Hands the same reader object to the grid and solution hooks; it is static, so its address stays
 * valid after the install function returns.
 */
#include "data/io/DataIOServices.h"

#include "data/io/CDataFileReaders.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"

void installDataIOServices()
{
    static CDataFileReaders readers;
    setGridFileReader(&readers);
    setSolutionFileReader(&readers);
    setGridRegistry(GridManager());
    setSolutionRegistry(SolutionManager());
}

void shutdownDataIOServices()
{
    SolutionManager()->shutdown();
    GridManager()->shutdown();
}
