#pragma once

#include "data/grid/IGridFileReader.h"
#include "data/solution/ISolutionFileReader.h"

// The grid and solution file readers as grids and solutions reach them from
// the data library: each call runs a short-lived CGridIO or CSolutionIO.
class CDataFileReaders : public IGridFileReader, public ISolutionFileReader
{
public:
    FileType_e gridFileType(const QString& fileName, bool structured, bool unstructured) override;
    int gridFilePrecision(FileType_e type) const override;
    int loadStructuredGrid(IGrid* grid) override;
    int loadUnstructuredGrid(IGrid* grid) override;
    void clearGridFileCaches() override;

    FileType_e solutionFileType(const QString& fileName) override;
    int solutionFilePrecision(FileType_e type) const override;
    int loadStructuredSolution(IStructredSolution* solution) override;
    int loadUnstructuredSolution(CSolutionCGNS* solution, IGrid* grid) override;
    void clearSolutionFileCaches() override;
};
