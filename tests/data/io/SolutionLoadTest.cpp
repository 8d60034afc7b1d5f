// Loading one variable of one block of a solution file, and CGNS vertex scalars.

#include "common/QtPrinters.h"

#include "common/CGNSFixtures.h"
#include "common/CLogCapture.h"
#include "data/io/CFileTest.h"

#include "data/solution/CSolutionCGNS.h"
#include "data/solution/CSolutionDoublePrecision.h"
#include "data/solution/CSolutionSinglePrecision.h"
#include "data/io/CSolutionIO.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Loads single variables into solution objects and compares their values with what the fixtures
// wrote. An object is first told its file, block, variable and dimensions, then handed to
// CSolutionIO, and its values are read only once the load has returned TaskDone. Structured loads
// check that request against the file and log the reason when they refuse it. CGNS objects name
// their field instead and gather it over a list of files.
class SolutionLoadTest : public CFileTest
{
protected:
    // Returns an object that only describes what to load; the caller owns it and still has to run
    // the load. The block and variable count from 0.
    template <typename S>
    std::unique_ptr<S> solution(const QString& file, qint64 block, qint64 variable, const IVector3D& dimension)
    {
        std::unique_ptr<S> result(new S);
        result->setData(file, block, variable, dimension, IVector3D(1, 1, 1));
        return result;
    }
};
}

TEST_F(SolutionLoadTest, QFileVariablesLoadFromTheirPositions)
{
    for (bool unformatted : {false, true}) {
        SPlot3DLayout layout{unformatted, false, true, true};
        const QString name = write(unformatted ? "u.q" : "b.q", plot3dSolution(layout, 0, {IVector3D(2, 2, 2)}));
        // The first and the last of the five variables of a 3-D Q file, so a wrong stride between
        // variables shows at 4 even if 0 is right.
        for (int v : {0, 4}) {
            auto s = solution<CSolutionDoublePrecision>(name, 0, v, IVector3D(2, 2, 2));
            ASSERT_EQ(CSolutionIO().LoadStructred(s.get()), TaskDone);
            EXPECT_EQ(s->getScalar(IVector3D(1, 1, 1)), fixtureValue(0, v, 0)) << unformatted << v;
            // Point (2, 2, 2) is the eighth of the block, number 7 when counted from 0.
            EXPECT_EQ(s->getScalar(IVector3D(2, 2, 2)), fixtureValue(0, v, 7)) << unformatted << v;
        }
    }
}

TEST_F(SolutionLoadTest, RefusalsAreLoggedAndFail)
{
    SPlot3DLayout layout;
    const QString name = write("two.q", plot3dSolution(layout, 0, {IVector3D(2, 2, 2), IVector3D(3, 2, 2)}));
    CLogCapture log;
    struct SCase
    {
        // Numbers here count from 0 but the messages count from 1: variable 5 is reported as "6 of
        // 5" and block 2 as "3 of 2".
        qint64 block;
        qint64 variable;
        IVector3D dimension;
        bool single;
        const char* message;
    } cases[] = {{0, 5, IVector3D(2, 2, 2), false, "Invalid Solution Index: 6 of 5"},
                 {2, 0, IVector3D(2, 2, 2), false, "Invalid File Index: 3 of 2"},
                 {1, 0, IVector3D(2, 2, 2), false, "Warning: Solution Dimensions dont match"},
                 {0, 0, IVector3D(2, 2, 2), true, "Invalid solution precision"}};
    // Each case breaks one thing only: the variable, the block, the dimensions (block 1 is 3 x 2 x
    // 2) or the precision (the file holds doubles).
    for (const SCase& c : cases) {
        // Without this the exact comparison below would also see the messages of earlier cases.
        log.clear();
        std::unique_ptr<IStructredSolution> s;
        if (c.single)
            s = solution<CSolutionSinglePrecision>(name, c.block, c.variable, c.dimension);
        else
            s = solution<CSolutionDoublePrecision>(name, c.block, c.variable, c.dimension);
        EXPECT_EQ(CSolutionIO().LoadStructred(s.get()), TaskFailed) << c.message;
        EXPECT_EQ(log.messages(), QStringList{c.message});
    }
}

TEST_F(SolutionLoadTest, BlankingValuesAreTheLastVariableOfABFile)
{
    SPlot3DLayout layout;
    layout.isDouble = false;
    const QString name = write("b.xyz", plot3dSolution(layout, 2, {IVector3D(2, 2, 2), IVector3D(2, 3, 2)}));
    ASSERT_TRUE(CSolutionIO::isBFile(CSolutionIO::getFileType(name)));
    // Variables 0 to 2 are x, y and z, so blanking is number 3. It is loaded through the same
    // real-valued object as the coordinates.
    auto blanks = solution<CSolutionSinglePrecision>(name, 1, 3, IVector3D(2, 3, 2));
    ASSERT_EQ(CSolutionIO().LoadStructred(blanks.get()), TaskDone);
    EXPECT_EQ(blanks->getScalar(IVector3D(1, 1, 1)), 7.0);
    // The blanking fixture is 7 plus the point number: the last of 12 points gives 7 + 11 = 18.
    EXPECT_EQ(blanks->getScalar(IVector3D(2, 3, 2)), 18.0);
    auto z = solution<CSolutionSinglePrecision>(name, 1, 2, IVector3D(2, 3, 2));
    ASSERT_EQ(CSolutionIO().LoadStructred(z.get()), TaskDone);
    // The file holds floats, so the expected value is narrowed the same way before the exact
    // comparison.
    EXPECT_EQ(z->getScalar(IVector3D(2, 3, 2)), float(fixtureCoordinate(1, 11, 2)));
}

TEST_F(SolutionLoadTest, FunctionFileBlocksKeepTheirOwnVariableCounts)
{
    SPlot3DLayout layout;
    const QString name = write("f.f", plot3dSolution(layout, 1, {IVector3D(2, 2, 2), IVector3D(2, 1, 1)}, {2, 3}));
    // Only the first block's count is reported for the file, so it is no bound for the variables
    // of other blocks.
    EXPECT_EQ(CSolutionIO::getSolutionCount(name), 2);
    // Variable 2 is beyond the reported count of 2 but within the 3 of block 1, so the load has to
    // check against the block's own count.
    auto last = solution<CSolutionDoublePrecision>(name, 1, 2, IVector3D(2, 1, 1));
    ASSERT_EQ(CSolutionIO().LoadStructred(last.get()), TaskDone);
    EXPECT_EQ(last->getScalar(IVector3D(2, 1, 1)), fixtureValue(1, 2, 1));
    CLogCapture log;
    // The same variable number fails in block 0, which has only two.
    auto beyond = solution<CSolutionDoublePrecision>(name, 0, 2, IVector3D(2, 2, 2));
    EXPECT_EQ(CSolutionIO().LoadStructred(beyond.get()), TaskFailed);
    EXPECT_EQ(log.messages(), QStringList{"Invalid Solution Index: 3 of 2"});
}

TEST_F(SolutionLoadTest, CGNSSolutionsReadTheirFieldOverAllFiles)
{
    // The zones differ in size, so a total of 5 can only come from reading both files.
    SCGNSZone a = cgnsVertices(3);
    a.fields = {{"p", {1.0, 2.0, 3.0}}};
    SCGNSZone b = cgnsVertices(2);
    b.fields = {{"p", {4.0, 5.0}}};
    ASSERT_TRUE(writeCGNS(m_Dir.filePath("a.cgns"), a));
    ASSERT_TRUE(writeCGNS(m_Dir.filePath("b.cgns"), b));
    const QStringList files = {m_Dir.filePath("a.cgns"), m_Dir.filePath("b.cgns")};

    CSolutionCGNS pressure;
    pressure.setData(files, files.first(), 0, 0);
    pressure.setVariableName("p");
    ASSERT_EQ(CSolutionIO().LoadUnstructred(&pressure), TaskDone);
    EXPECT_EQ(pressure.getValueCount(), 5);
    // Values follow the order of the file list: 0 to 2 come from the first file, 3 and 4 from the
    // second.
    EXPECT_EQ(pressure.getScalar(4), 5.0);

    CLogCapture log;
    CSolutionCGNS missing;
    missing.setData(files, files.first(), 0, 0);
    // Neither file has this field. The load must fail and leave the object holding no memory.
    missing.setVariableName("q");
    EXPECT_EQ(CSolutionIO().LoadUnstructred(&missing), TaskFailed);
    EXPECT_EQ(missing.MemoryUsage(), 0);

    // An object never given files or a name is reported as TaskInvalid, apart from the TaskFailed
    // of a field that cannot be found.
    CSolutionCGNS none;
    EXPECT_EQ(CSolutionIO().LoadUnstructred(&none), TaskInvalid);
}

TEST_F(SolutionLoadTest, BlankingOfA2DFileIsItsThirdVariableInEveryEncoding)
{
    // Numbers the twelve files, so each combination is written and classified under a name of its
    // own.
    int file = 0;
    for (bool unformatted : {true, false})
        for (bool isDouble : {true, false})
            for (int count : {0, 1, 2}) {
                // 0: the single-block layout; else the multi-block layout with that many blocks.
                const bool multiBlock = count > 0;
                SPlot3DLayout layout{unformatted, multiBlock, false, isDouble};
                QVector<IVector3D> blocks{IVector3D(3, 2, 1)};
                if (count > 1)
                    blocks.append(IVector3D(4, 3, 1));
                const QString name = write(QString("flat%1.xyz").arg(file++), plot3dSolution(layout, 2, blocks));
                // 2-D B codes: 80 + 16 for single precision + 8, then the encoding (an unformatted
                // file of two blocks also has the size of a binary 2-D function file).
                const int expected = 88 + (isDouble ? 0 : 16) + (unformatted ? 0 : 2) + (multiBlock ? 0 : 1);
                // A binary single-precision multi-block file, for instance, must give 88 + 16 + 2
                // + 0 = 106. The loads below depend on this kind, so a wrong one ends the test
                // here.
                ASSERT_EQ(CSolutionIO::getFileType(name), expected) << name.toStdString();
                // x, y and the blanking; with no z, the blanking is variable 2 instead of 3.
                EXPECT_EQ(CSolutionIO::getSolutionCount(name), 3) << name.toStdString();
                for (int b = 0; b < blocks.size(); ++b) {
                    const qint64 last = blocks[b].i * blocks[b].j - 1;
                    std::unique_ptr<IStructredSolution> blanks;
                    if (isDouble)
                        blanks = solution<CSolutionDoublePrecision>(name, b, 2, blocks[b]);
                    else
                        blanks = solution<CSolutionSinglePrecision>(name, b, 2, blocks[b]);
                    // Opened anew for each load, so a failure prints only the messages of that
                    // block.
                    CLogCapture log;
                    ASSERT_EQ(CSolutionIO().LoadStructred(blanks.get()), TaskDone)
                        << name.toStdString() << " block " << b << ": " << log.messages().join(" | ").toStdString();
                    // The cast selects the access by running point number instead of by I, J and
                    // K.
                    EXPECT_EQ(blanks->getScalar(qint64(0)), 7.0) << name.toStdString() << " block " << b;
                    // Blanking restarts at 7 in every block, so the last values are 12 and 18;
                    // reading the wrong block or stopping at a neighbouring variable would not
                    // give both ends.
                    EXPECT_EQ(blanks->getScalar(last), double(last + 7)) << name.toStdString() << " block " << b;
                }
            }
}
