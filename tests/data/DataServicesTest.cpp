// The services data/ calls up through answer neutrally until installed.

#include "data/grid/IGridFileReader.h"
#include "data/grid/IGridRegistry.h"
#include "data/solution/ISolutionFileReader.h"
#include "data/solution/ISolutionRegistry.h"

#include <QString>

#include <gtest/gtest.h>

namespace
{
// A reader that records what it was asked.
class CRecordingGridReader : public IGridFileReader
{
public:
    // Only the last name is kept. The fixed answer differs from FileType_Unknown, so a test can
    // tell this reader from the neutral one.
    FileType_e gridFileType(const QString& name, bool, bool) override
    {
        asked = name;
        return FileType_UnstructuredASCII;
    }
    int gridFilePrecision(FileType_e) const override { return 1; }
    int loadStructuredGrid(IGrid*) override { return 0; }
    int loadUnstructuredGrid(IGrid*) override { return 0; }
    void clearGridFileCaches() override { ++clears; }
    QString asked;
    int clears = 0;
};
}

TEST(DataServices, NeutralUntilInstalled)
{
    // The installed services are shared by the whole program, so this test first clears whatever
    // is set. Passing null does not leave the accessors empty: they still return an object that
    // can be called.
    setGridFileReader(nullptr);
    setSolutionFileReader(nullptr);
    setGridRegistry(nullptr);
    setSolutionRegistry(nullptr);

    EXPECT_EQ(GridFileReader().gridFileType("a.x", true, true), FileType_Unknown);
    EXPECT_EQ(GridFileReader().gridFilePrecision(FileType_Plot3DGrid), 0);
    // The neutral loads answer 3, unlike the 0 of the recording reader, and accept a null grid.
    EXPECT_EQ(GridFileReader().loadStructuredGrid(nullptr), 3);
    EXPECT_EQ(GridFileReader().loadUnstructuredGrid(nullptr), 3);
    EXPECT_EQ(SolutionFileReader().solutionFileType("a.q"), FileType_Unknown);
    EXPECT_EQ(SolutionFileReader().loadStructuredSolution(nullptr), 3);
    EXPECT_EQ(SolutionFileReader().loadUnstructuredSolution(nullptr, nullptr), 3);
    EXPECT_EQ(GridRegistry().getGrid(1), nullptr);
    // Nothing is expected here beyond the call returning normally with null.
    GridRegistry().disposeGrid(nullptr);
    EXPECT_EQ(SolutionRegistry().getSolution(1, 1, 1, -1.0, IVector3D(1, 1, 1), IVector3D(1, 1, 1)), nullptr);
    SolutionRegistry().disposeSolution(nullptr);
    EXPECT_FALSE(SolutionRegistry().hasSolution(1, 1));
}

TEST(DataServices, InstalledReaderIsUsedAndCanBeRemoved)
{
    // The reader lives on the stack while the service refers to it, so it must be removed before
    // the test ends.
    CRecordingGridReader reader;
    setGridFileReader(&reader);
    EXPECT_EQ(GridFileReader().gridFileType("wing.vrt", false, true), FileType_UnstructuredASCII);
    GridFileReader().clearGridFileCaches();
    EXPECT_EQ(reader.asked, "wing.vrt");
    EXPECT_EQ(reader.clears, 1);
    setGridFileReader(nullptr);
    // The same question as before now gets the neutral answer, so the removed reader is no longer
    // asked.
    EXPECT_EQ(GridFileReader().gridFileType("wing.vrt", false, true), FileType_Unknown);
}
