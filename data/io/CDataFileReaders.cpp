/*
 * Forwards the reader interface calls to CGridIO and CSolutionIO and hands their results back
 * unchanged. Type and precision queries use static functions, while each load runs on a temporary
 * object that is gone when the call returns. The class keeps no state of its own between calls;
 * clearing goes through FileCaches(), separately for grids and solutions.
 */
#include "data/io/CDataFileReaders.h"

#include "data/io/CFileCaches.h"
#include "data/io/CGridIO.h"
#include "data/io/CSolutionIO.h"

FileType_e CDataFileReaders::gridFileType(const QString& fileName, bool structured, bool unstructured)
{
    return CGridIO::getFileType(fileName, structured, unstructured);
}

int CDataFileReaders::gridFilePrecision(FileType_e type) const
{
    return CGridIO::Precision(type);
}

int CDataFileReaders::loadStructuredGrid(IGrid* grid)
{
    return CGridIO().loadStructuredGrid(grid);
}

int CDataFileReaders::loadUnstructuredGrid(IGrid* grid)
{
    return CGridIO().loadUnstructuredGrid(grid);
}

void CDataFileReaders::clearGridFileCaches()
{
    FileCaches().clearGrids();
}

FileType_e CDataFileReaders::solutionFileType(const QString& fileName)
{
    return CSolutionIO::getFileType(fileName);
}

int CDataFileReaders::solutionFilePrecision(FileType_e type) const
{
    return CSolutionIO::Precision(type);
}

int CDataFileReaders::loadStructuredSolution(IStructredSolution* solution)
{
    return CSolutionIO().LoadStructred(solution);
}

int CDataFileReaders::loadUnstructuredSolution(CSolutionCGNS* solution, IGrid* grid)
{
    // A null grid is allowed and selects the overload that takes the solution alone.
    return grid ? CSolutionIO().LoadUnstructred(solution, grid) : CSolutionIO().LoadUnstructred(solution);
}

void CDataFileReaders::clearSolutionFileCaches()
{
    FileCaches().clearSolutions();
}
