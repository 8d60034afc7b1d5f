// PLOT3D files that were cut, or rewritten after their kind was kept.

#include "common/QtPrinters.h"
#include "data/io/CFileTest.h"
#include "common/CLogCapture.h"

#include "data/grid/CGridDoublePrecision.h"
#include "data/io/CGridIO.h"
#include "data/io/CPlot3DFile.h"
#include "data/io/CSolutionIO.h"
#include "data/solution/CSolutionDoublePrecision.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
class Plot3DDamageTest : public CFileTest
{
protected:
    // Replaces the 4-byte integer at a byte position of the bytes.
    static QByteArray patched(QByteArray bytes, int at, qint32 value)
    {
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    }
};
}

TEST_F(Plot3DDamageTest, CutsOfUnformattedFilesAreNeverTakenForAnUnformattedLayout)
{
    struct SCase
    {
        const char* name;
        SPlot3DLayout layout;
        int kind; // -2 grid, -1 grid with blanking, 0-3 solution kinds
    } cases[] = {
        {"grid 3-D double single-block", {true, false, true, true}, -2},
        {"grid 3-D single multi-block with blanking", {true, true, true, false}, -1},
        {"grid 2-D double multi-block", {true, true, false, true}, -2},
        {"Q 3-D double multi-block", {true, true, true, true}, 0},
        {"function 2-D single single-block", {true, false, false, false}, 1},
        {"blanking 3-D double multi-block", {true, true, true, true}, 2},
    };
    for (const SCase& c : cases) {
        QVector<IVector3D> blocks = {c.layout.is3D ? IVector3D(2, 2, 1) : IVector3D(3, 2, 1)};
        if (c.layout.multiBlock)
            blocks.append(c.layout.is3D ? IVector3D(1, 1, 3) : IVector3D(1, 3, 1));
        const CFileBytes whole = c.kind < 0 ? plot3dGrid(c.layout, blocks, c.kind == -1)
                                            : plot3dSolution(c.layout, c.kind, blocks, {2, 3});
        const QString name = write("whole", whole);
        ASSERT_TRUE(c.kind < 0 ? CGridIO::isUnformatted(CGridIO::getFileType(name, true, false))
                               : CSolutionIO::isUnformatted(CSolutionIO::getFileType(name)))
            << c.name;
        // Every layout's size is a multiple of four bytes.
        for (int size = 4; size < whole.bytes.size(); size += 4) {
            FileCaches().clear();
            const QString cut = write("cut", whole.bytes.left(size));
            const FileType_e grid = CGridIO::getFileType(cut, true, false);
            const FileType_e solution = CSolutionIO::getFileType(cut);
            EXPECT_FALSE(grid != FileType_Unknown && CGridIO::isUnformatted(grid)) << c.name << " " << size;
            EXPECT_FALSE(solution != FileType_Unknown && CSolutionIO::isUnformatted(solution))
                << c.name << " " << size;
        }
    }
}

TEST_F(Plot3DDamageTest, EveryRecordMarkerMustFrameItsRecord)
{
    SPlot3DLayout layout;
    layout.unformatted = true;
    const QVector<IVector3D> blocks = {IVector3D(2, 2, 2), IVector3D(3, 1, 1)};
    const QByteArray grid = plot3dGrid(layout, blocks).bytes;
    const QByteArray q = plot3dSolution(layout, 0, blocks).bytes;
    // Grid: block count record (12 bytes), dimension record (8 + 24), block records of 8 + 192 and 8 + 72.
    // Q file: the same header, then per block the four reals' record (8 + 32) and the variables' record.
    struct SCase
    {
        const char* what;
        QByteArray bytes;
        bool grid;
    } cases[] = {
        {"grid: first block's trailing marker", patched(grid, 44 + 4 + 192, 191), true},
        {"grid: second block's leading marker", patched(grid, 44 + 200, 0), true},
        {"grid: last trailing marker", patched(grid, grid.size() - 4, 72 * 2), true},
        {"Q file: second block's reals' trailing marker", patched(q, q.size() - 8 - 120 - 4, 33), false},
        {"Q file: first block's variables' leading marker", patched(q, 44 + 40, 0), false},
    };
    for (const SCase& c : cases) {
        FileCaches().clear();
        const QString name = write("marked", c.bytes);
        if (c.grid)
            EXPECT_EQ(CGridIO::getFileType(name, true, false), FileType_Unknown) << c.what;
        else
            EXPECT_EQ(CSolutionIO::getFileType(name), FileType_Unknown) << c.what;
    }
    FileCaches().clear();
    EXPECT_EQ(CGridIO::getFileType(write("grid", grid), true, false), FileType_e(2));
    EXPECT_EQ(CSolutionIO::getFileType(write("q", q)), FileType_e(48));

    // Markers far apart are read in spans of neighbours: a file of 3000 blocks, whose data records
    // (8 + 48 bytes each) start after 12 + 8 + 36000 header bytes, with one marker wrong far past
    // the first span, and with the file's last marker wrong.
    const QVector<IVector3D> many(3000, IVector3D(2, 1, 1));
    const QByteArray large = plot3dGrid(layout, many).bytes;
    FileCaches().clear();
    EXPECT_EQ(CGridIO::getFileType(write("many", large), true, false), FileType_e(2));
    EXPECT_EQ(CGridIO::getGridDimensionList(path("many")), many);
    for (const int at : {36020 + 2500 * 56, 36020 + 2999 * 56 + 52}) {
        FileCaches().clear();
        EXPECT_EQ(CGridIO::getFileType(write("many", patched(large, at, 47)), true, false), FileType_Unknown) << at;
    }
}

TEST_F(Plot3DDamageTest, FilesRewrittenAfterTheirKindWasKeptAreCheckedAgainstTheirSize)
{
    // A 2-D double unformatted multi-block function file (kind 84) of two blocks of three functions.
    SPlot3DLayout layout{true, true, false, true};
    const QVector<IVector3D> blocks = {IVector3D(2, 3, 1), IVector3D(3, 2, 1)};
    const QByteArray valid = plot3dSolution(layout, 1, blocks, {3, 3}).bytes;
    // The header record starts at byte 12: its marker, then I, J, V of each block.
    const int firstCount = 12 + 4 + 8;
    struct SCase
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"first block claims 0x7FFFFFFF functions", patched(valid, firstCount, 0x7FFFFFFF)},
        {"first block claims 2 functions", patched(valid, firstCount, 2)},
        {"first block claims -1 functions", patched(valid, firstCount, -1)},
        {"second block 32000 by 32000", patched(patched(valid, firstCount + 4, 32000), firstCount + 8, 32000)},
        {"cut", valid.left(valid.size() - 8)},
    };
    for (const SCase& c : cases) {
        FileCaches().clear();
        const QString name = write("kept.f", valid);
        ASSERT_EQ(CSolutionIO::getFileType(name), FileType_e(84));
        write("kept.f", c.bytes);
        CLogCapture log;
        EXPECT_EQ(CSolutionIO::getSolutionCount(name), 0) << c.what;
        EXPECT_TRUE(CSolutionIO::getGridDimensionList(name).isEmpty()) << c.what;

        // With the kind and the dimensions kept for the file as it is now (a rewrite the file's
        // clock cannot tell), the loads still read the file's header again.
        FileCaches().setSolutionType(name, FileType_e(84));
        FileCaches().setSolutionDimensions(name, blocks);
        FileCaches().setSolutionCount(name, 3);
        for (int b = 0; b < 2; ++b) {
            CSolutionDoublePrecision solution;
            solution.setData(name, b, 2, blocks[b], IVector3D(1, 1, 1));
            EXPECT_EQ(CSolutionIO().LoadStructred(&solution), TaskFailed) << c.what << " " << b;
        }
        EXPECT_EQ(log.messages().count("Invalid Solution Index: 3 of 0"), 2) << c.what;
    }

    // A grid kind kept for a file that now announces 32000^3 points in a few bytes.
    FileCaches().clear();
    SPlot3DLayout gridLayout;
    const QString grid = write("kept.x", plot3dGrid(gridLayout, {IVector3D(2, 2, 2)}));
    ASSERT_EQ(CGridIO::getFileType(grid, true, false), FileType_e(4));
    write("kept.x", patched(patched(patched(plot3dGrid(gridLayout, {IVector3D(2, 2, 2)}).bytes, 4, 32000), 8, 32000),
                            12, 32000));
    EXPECT_TRUE(CGridIO::getGridDimensionList(grid).isEmpty());
    CGridDoublePrecision block;
    block.setData(grid, 0, IVector3D(32000, 32000, 32000), IVector3D(1, 1, 1), false);
    EXPECT_EQ(CGridIO().loadStructuredGrid(&block), TaskFailed);
}

// Files that are no grid file: none fits a kind, and the reason names what of the layout the file
// comes nearest does not fit.
TEST_F(Plot3DDamageTest, AFileThatIsNoGridFileIsRefusedInEveryLayoutWithItsReason)
{
    SPlot3DLayout unformatted{true, false, true, true};
    SPlot3DLayout multiBlock{true, true, true, false};
    SPlot3DLayout binary{false, false, true, true};
    const QByteArray cube = plot3dGrid(unformatted, {IVector3D(5, 5, 5)}).bytes;
    // The single-block header record: its marker at 0, I, J and K at 4, 8 and 12.
    const QByteArray pair = plot3dGrid(multiBlock, {IVector3D(2, 2, 2), IVector3D(3, 1, 1)}).bytes;
    const QByteArray binaryCube = plot3dGrid(binary, {IVector3D(3, 3, 3)}).bytes;
    const int cubeBytes = cube.size();
    struct SCase
    {
        const char* what;
        QByteArray bytes; // empty: no file
        QString reason;
    } cases[] = {
        {"a dimension of 0, unformatted", patched(cube, 4, 0),
         "its header gives block 1 the dimensions 0 x 5 x 5; each must be from 1 to 32000"},
        // Its 40 bytes have the size of a binary 2-D block of 4 x 1 single-precision points.
        {"one block of 0 x 5 x 5 and no points, unformatted",
         CFileBytes().record(CFileBytes().i32(1)).record(CFileBytes().i32(0).i32(5).i32(5)).record(CFileBytes()).bytes,
         "its header gives block 1 the dimensions 0 x 5 x 5; each must be from 1 to 32000"},
        {"a negative dimension of the second block", patched(pair, 12 + 4 + 12, -3),
         "its header gives block 2 the dimensions -3 x 1 x 1; each must be from 1 to 32000"},
        {"an unformatted file cut short", cube.left(cubeBytes - 8),
         QString("it is cut short: its header announces %1 bytes, the file holds %2").arg(cubeBytes).arg(cubeBytes - 8)},
        {"a data marker that does not fit", patched(cube, cubeBytes - 4, 8),
         "the markers of its data records do not fit its header"},
        {"a binary file with bytes after its points", binaryCube + QByteArray(8, '\0'),
         QString("it holds %1 bytes, more than the %2 its header announces")
             .arg(binaryCube.size() + 8)
             .arg(binaryCube.size())},
        {"text that is no grid", "These are notes, not a grid.\n",
         "it is text that does not begin with the block dimensions of a PLOT3D grid (each from 1 to 32000)"},
        {"a text grid short of points", "2 2 1\n0 1 0 1\n0 0 1\n",
         "it is text whose numbers are not the coordinates of the points its header announces"},
        {"an empty file", QByteArray(""), "the file is empty"},
    };
    // Files cut short say so with the size their header announces, whatever other layout of the
    // header the bytes left would come nearer to: the data records' markers tell the layout.
    SPlot3DLayout unformattedPair{true, true, true, true};
    const QByteArray doublePair = plot3dGrid(unformattedPair, {IVector3D(5, 5, 5), IVector3D(10, 10, 1)}).bytes;
    const QByteArray flow = plot3dSolution(unformattedPair, 0, {IVector3D(4, 4, 4), IVector3D(2, 3, 1)}).bytes;
    struct SCut
    {
        const char* what;
        QByteArray bytes;
        CPlot3DFile::Kind_e kind;
        int cut;
    } cuts[] = {
        // 5460 bytes; single precision would announce 2760, with blanking 3660.
        {"a double grid cut past the size of its single-precision blanked layout", doublePair, CPlot3DFile::GridKind,
         4460},
        {"a double grid cut inside its first block", doublePair, CPlot3DFile::GridKind, 1000},
        {"a double grid cut after its first block", doublePair, CPlot3DFile::GridKind, 3052},
        {"a double Q file cut inside its second block", flow, CPlot3DFile::QKind, flow.size() - 100},
        {"a double Q file cut inside its first block", flow, CPlot3DFile::QKind, 700},
    };
    for (const SCut& c : cuts) {
        SCOPED_TRACE(c.what);
        FileCaches().clear();
        const QString name = write("cut.bin", c.bytes.left(c.cut));
        EXPECT_EQ(CPlot3DFile::fileProblem(name, c.kind),
                  QString("it is cut short: its header announces %1 bytes, the file holds %2")
                      .arg(c.bytes.size())
                      .arg(c.cut));
    }

    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        FileCaches().clear();
        const QString name = write("damaged.x", c.bytes);
        EXPECT_EQ(CGridIO::getFileType(name, true, true), FileType_Unknown);
        EXPECT_EQ(CSolutionIO::getFileType(name), FileType_Unknown);
        EXPECT_TRUE(CGridIO::getGridDimensionList(name).isEmpty());
        EXPECT_EQ(CPlot3DFile::fileProblem(name, CPlot3DFile::GridKind), c.reason);
    }
    EXPECT_EQ(CPlot3DFile::fileProblem(path("none.x"), CPlot3DFile::GridKind), "the file does not exist");
    // A whole file has no layout problem.
    FileCaches().clear();
    QFile whole(write("whole.x", cube));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    bool fits = false;
    EXPECT_EQ(CPlot3DFile::layoutProblem(whole, CPlot3DFile::GridKind, &fits), QString());
    EXPECT_TRUE(fits);
}

// A function file whose size fits another function count than its header gives is told with the
// counts, the block and the precisions the size fits (the size alone cannot tell them apart).
TEST_F(Plot3DDamageTest, AFunctionFileOfAnotherCountThanItsHeaderSaysNamesTheCounts)
{
    const SPlot3DLayout doubles{false, true, true, true};
    const SPlot3DLayout singles{false, true, true, false};
    const IVector3D big(5, 4, 3);
    const IVector3D small(2, 2, 2);
    // The function count of block b of a binary multi-block file: after the block count and the I, J and K of b.
    const auto countAt = [](int block) { return 4 + 16 * block + 12; };
    const struct
    {
        const char* what;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"2 functions where the header says 3", patched(plot3dSolution(doubles, 1, {big}, {2}).bytes, countAt(0), 3),
         "its header gives block 1 3 functions of its 5 x 4 x 3 nodes, but the file holds the values of 2 "
         "functions in double precision (or of 4 in single precision)"},
        {"each block with 2 where the header says 3",
         patched(patched(plot3dSolution(doubles, 1, {big, small}, {2, 2}).bytes, countAt(0), 3), countAt(1), 3),
         "its header gives each block 3 functions of the file's 68 nodes, but the file holds the values of 2 "
         "functions in double precision (or of 4 in single precision) for each block"},
        {"the second block alone", patched(plot3dSolution(doubles, 1, {big, small}, {2, 2}).bytes, countAt(1), 3),
         "its header gives block 2 3 functions of its 2 x 2 x 2 nodes, but the file holds the values of 2 "
         "functions in double precision (or of 19 in single precision)"},
        {"3 single-precision functions where the header says 2",
         patched(plot3dSolution(singles, 1, {big}, {3}).bytes, countAt(0), 2),
         "its header gives block 1 2 functions of its 5 x 4 x 3 nodes, but the file holds the values of 3 "
         "functions in single precision"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileCaches().clear();
        const QString name = write("counts.f", c.bytes);
        EXPECT_EQ(CSolutionIO::getFileType(name), FileType_Unknown);
        EXPECT_EQ(CPlot3DFile::fileProblem(name, CPlot3DFile::FunctionKind), c.reason);
    }
}
