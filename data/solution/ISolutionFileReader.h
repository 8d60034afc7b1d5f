#pragma once

#include "data/grid/FileType.h"

class CSolutionCGNS;
class IGrid;
class IStructredSolution;
class QString;

// What solutions need of the solution file readers: the kind of a file and
// the reading of the values a solution stands for. The data/io library
// installs the implementation; until then every file is of unknown kind and
// every load fails. Load results are TaskStatus_e values (0 loaded,
// 2 memory refused, 3 failed, 5 invalid).
class ISolutionFileReader
{
public:
    virtual ~ISolutionFileReader() = default;

    // Kind of a structured solution file (48-111); 0 when none fits.
    virtual FileType_e solutionFileType(const QString& fileName) = 0;
    // Precision of a solution file kind as a Precision_e value: 1 double, 0 single (and every other kind).
    virtual int solutionFilePrecision(FileType_e type) const = 0;
    // Reads the values of the solution's variable of its block into the solution.
    virtual int loadStructuredSolution(IStructredSolution* solution) = 0;
    // Reads the values of an unstructured solution; with a grid, fills the grid's coordinates too.
    virtual int loadUnstructuredSolution(CSolutionCGNS* solution, IGrid* grid) = 0;
    // Forgets the solution file kinds, block dimensions and variable counts learned so far.
    virtual void clearSolutionFileCaches() = 0;
};

// The installed solution file reader, or one that recognises nothing.
ISolutionFileReader& SolutionFileReader();
// Installs the solution file reader (not owned); null goes back to the neutral one.
void setSolutionFileReader(ISolutionFileReader* reader);
