#pragma once

#include "data/grid/FileType.h"

class IGrid;
class QString;

// What grids need of the grid file readers: the kind of a file and the
// reading of the block a grid stands for. The data/io library installs the
// implementation; until then every file is of unknown kind and every load
// fails. Load results are TaskStatus_e values (0 loaded, 2 memory refused,
// 3 failed, 5 invalid).
class IGridFileReader
{
public:
    virtual ~IGridFileReader() = default;

    // Kind of a grid file, probing structured and/or unstructured kinds; 0 when none fits.
    virtual FileType_e gridFileType(const QString& fileName, bool structured, bool unstructured) = 0;
    // Precision of a grid file kind as a Precision_e value: 1 double, 0 single (and every other kind).
    virtual int gridFilePrecision(FileType_e type) const = 0;
    // Reads the structured block the grid stands for into the grid.
    virtual int loadStructuredGrid(IGrid* grid) = 0;
    // Reads the unstructured grid file the grid stands for into the grid.
    virtual int loadUnstructuredGrid(IGrid* grid) = 0;
    // Forgets the grid file kinds and block dimensions learned so far.
    virtual void clearGridFileCaches() = 0;
};

// The installed grid file reader, or one that recognises nothing.
IGridFileReader& GridFileReader();
// Installs the grid file reader (not owned); null goes back to the neutral one.
void setGridFileReader(IGridFileReader* reader);
