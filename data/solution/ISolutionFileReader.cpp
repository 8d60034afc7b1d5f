#include "data/solution/ISolutionFileReader.h"

#include <QString>

namespace
{
class CNoSolutionFileReader : public ISolutionFileReader
{
public:
    FileType_e solutionFileType(const QString&) override { return FileType_Unknown; }
    int solutionFilePrecision(FileType_e) const override { return 0; }
    int loadStructuredSolution(IStructredSolution*) override { return 3; }
    int loadUnstructuredSolution(CSolutionCGNS*, IGrid*) override { return 3; }
    void clearSolutionFileCaches() override {}
};

ISolutionFileReader*& installedReader()
{
    static ISolutionFileReader* reader = nullptr;
    return reader;
}
}

ISolutionFileReader& SolutionFileReader()
{
    static CNoSolutionFileReader none;
    ISolutionFileReader* reader = installedReader();
    return reader ? *reader : none;
}

void setSolutionFileReader(ISolutionFileReader* reader)
{
    installedReader() = reader;
}
