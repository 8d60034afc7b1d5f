/*
 * Holds the hook through which solutions reach the file reader, with a fallback that answers while
 * none is installed, so callers always get a usable reference.
 */
#include "data/solution/ISolutionFileReader.h"

#include "core/CServiceHook.h"

#include <QString>

namespace
{
class CNoSolutionFileReader : public ISolutionFileReader
{
public:
    FileType_e solutionFileType(const QString&) override { return FileType_Unknown; }
    int solutionFilePrecision(FileType_e) const override { return 0; }
    // 3 is the failed status, so a load without an installed reader reports failure and leaves the
    // solution untouched.
    int loadStructuredSolution(IStructredSolution*) override { return 3; }
    int loadUnstructuredSolution(CSolutionCGNS*, IGrid*) override { return 3; }
    void clearSolutionFileCaches() override {}
};

CServiceHook<ISolutionFileReader, CNoSolutionFileReader> g_Hook;
}

ISolutionFileReader& SolutionFileReader()
{
    return g_Hook.get();
}

void setSolutionFileReader(ISolutionFileReader* reader)
{
    g_Hook.install(reader);
}
