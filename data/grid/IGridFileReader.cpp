#include "data/grid/IGridFileReader.h"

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

IGridFileReader*& installedReader()
{
    static IGridFileReader* reader = nullptr;
    return reader;
}
}

IGridFileReader& GridFileReader()
{
    static CNoGridFileReader none;
    IGridFileReader* reader = installedReader();
    return reader ? *reader : none;
}

void setGridFileReader(IGridFileReader* reader)
{
    installedReader() = reader;
}
