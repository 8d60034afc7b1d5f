/*
 * Holds the program's single hook for the grid file reader; get gives a reference, so grids can
 * call it before any reader is installed and get kind unknown, precision 0 and load result 3.
 */
#include "data/grid/IGridFileReader.h"

#include "core/CServiceHook.h"

#include <QString>

namespace
{
class CNoGridFileReader : public IGridFileReader
{
public:
    FileType_e gridFileType(const QString&, bool, bool) override { return FileType_Unknown; }
    int gridFilePrecision(FileType_e) const override { return 0; }
    int loadStructuredGrid(IGrid*) override { return 3; }
    int loadUnstructuredGrid(IGrid*) override { return 3; }
    void clearGridFileCaches() override {}
};

CServiceHook<IGridFileReader, CNoGridFileReader> g_Hook;
}

IGridFileReader& GridFileReader()
{
    return g_Hook.get();
}

void setGridFileReader(IGridFileReader* reader)
{
    g_Hook.install(reader);
}
