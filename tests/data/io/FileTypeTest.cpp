// Telling grid and solution files apart by their bytes.

#include "common/QtPrinters.h"
#include "data/io/CFileTest.h"

#include "data/io/CASCIIFiles.h"
#include "data/io/CFileCaches.h"
#include "data/io/CGridIO.h"
#include "data/io/CSolutionIO.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace
{
// Checks how grid and solution files are recognised from their bytes alone. The tests build files
// of known layout, classify them with getFileType, which picks one code, and with IsType, which
// tests a single code, and then compare the dimensions read back. Several files fit more than one
// layout by size, and for these the tests fix which code must win. Two table tests cover the
// predicates that split a code into its properties; they need no files. The codes and dimensions
// found are kept in the file caches, so a name is normally written once and then queried.
class FileTypeTest : public CFileTest
{
protected:
};

// Layout of a structured grid code as the code table lists it (text groups excluded).
struct SGridCode
{
    int code;
    SPlot3DLayout layout;
    bool blanking;
};

// Derives the layout from the code, so that the expected values follow the table's regular order.
// Code 40 gives group 38 / 4 = 9 and position 2: 2-D, single precision, with blanking, binary,
// multi-block. Codes 10 to 13 and 22 to 25 are text and are left out, which leaves 32 codes.
QVector<SGridCode> binaryGridCodes()
{
    // Groups of four: 3-D double, 3-D single, text, 2-D double, 2-D single, text, then with blanking.
    const int dims[10] = {3, 3, 0, 2, 2, 0, 3, 3, 2, 2};
    const bool doubles[10] = {true, false, false, true, false, false, true, false, true, false};
    QVector<SGridCode> codes;
    for (int code = 2; code <= 41; ++code) {
        const int group = (code - 2) / 4;
        const int position = (code - 2) % 4;
        if (dims[group] == 0)
            continue;
        SPlot3DLayout layout;
        // Within a group the order is unformatted multi-block, unformatted single, binary
        // multi-block, binary single.
        layout.unformatted = position < 2;
        layout.multiBlock = position % 2 == 0;
        layout.is3D = dims[group] == 3;
        layout.isDouble = doubles[group];
        codes.append({code, layout, group >= 6});
    }
    return codes;
}

// The sizes along I, J and K differ within a 3-D block and the two blocks differ from each other,
// so swapped dimensions or blocks would show. A 2-D block has K = 1, which is also what the reader
// must report.
QVector<IVector3D> blocksFor(const SPlot3DLayout& layout)
{
    if (!layout.multiBlock)
        return {layout.is3D ? IVector3D(3, 4, 5) : IVector3D(3, 4, 1)};
    return {layout.is3D ? IVector3D(3, 4, 5) : IVector3D(3, 4, 1), layout.is3D ? IVector3D(2, 3, 2) : IVector3D(5, 2, 1)};
}
}

TEST_F(FileTypeTest, EveryBinaryAndUnformattedGridLayoutClassifiesAsItsCode)
{
    for (const SGridCode& c : binaryGridCodes()) {
        const QVector<IVector3D> blocks = blocksFor(c.layout);
        const QString name = write(QString("grid%1.x").arg(c.code), plot3dGrid(c.layout, blocks, c.blanking));
        EXPECT_EQ(CGridIO::getFileType(name, true, true), c.code) << "code " << c.code;
        EXPECT_EQ(CGridIO::getGridDimensionList(name), blocks) << "code " << c.code;
    }
}

TEST_F(FileTypeTest, SingleBlockDoubleGridSizeMustBeExact)
{
    SPlot3DLayout layout;
    layout.multiBlock = false;
    CFileBytes bytes = plot3dGrid(layout, {IVector3D(2, 2, 2)});
    // A single-block file has no block count: 12 bytes of dimensions and 8 points * 3 * 8 bytes
    // make 204.
    EXPECT_EQ(bytes.bytes.size(), 204);
    const QString exact = write("exact.x", bytes);
    EXPECT_EQ(CGridIO::getFileType(exact, true, false), 5);
    // Four bytes too many, 208 in total, are enough to refuse the code.
    const QString longer = write("longer.x", bytes.i32(0));
    EXPECT_NE(CGridIO::getFileType(longer, true, false), 5);
    EXPECT_FALSE(CGridIO::IsType(longer, FileType_e(5)));
}

TEST_F(FileTypeTest, CountsOutsideTheirBoundsMatchNoCode)
{
    SPlot3DLayout layout;
    struct SCase
    {
        const char* name;
        qint32 blocks;
        qint32 i;
        int expected;
    } cases[] = {{"blocks0", 0, 2, 0}, {"blocks10001", 10001, 2, 0}, {"i32000", 1, 32000, 4}, {"i32001", 1, 32001, 0}};
    for (const SCase& c : cases) {
        CFileBytes bytes;
        bytes.i32(c.blocks).i32(c.i).i32(1).i32(1);
        for (qint64 n = 0; n < qint64(c.i) * 3; ++n)
            bytes.f64(1.0);
        const QString name = write(c.name, bytes);
        EXPECT_EQ(CGridIO::getFileType(name, true, true), c.expected) << c.name;
    }
}

TEST_F(FileTypeTest, UnformattedMarkersMustAgree)
{
    SPlot3DLayout layout;
    layout.unformatted = true;
    CFileBytes good = plot3dGrid(layout, {IVector3D(2, 2, 2), IVector3D(2, 2, 2)});
    // The count record takes 4 + 4 + 4 = 12 bytes, the dimensions 4 + 24 + 4 = 32, and each block
    // 4 + 192 + 4 = 200: 12 + 32 + 400 = 444.
    EXPECT_EQ(good.bytes.size(), 444);
    EXPECT_EQ(CGridIO::getFileType(write("good.x", good), true, true), 2);
    CFileBytes bad = good;
    const qint32 wrong = 28;
    // The marker after the dimensions should repeat the 24 in front of them. Four bytes are
    // replaced by four, so the size still fits and only the disagreement between 24 and 28 can
    // refuse the file.
    bad.bytes.replace(12 + 4 + 24, 4, reinterpret_cast<const char*>(&wrong), 4); // trailing dimension marker
    EXPECT_FALSE(CGridIO::IsType(write("bad.x", bad), FileType_e(2)));
}

TEST_F(FileTypeTest, UnformattedFilesAreNotTakenForABinaryLayoutOfTheirSize)
{
    // Each intact unformatted 2-D file also has the size a binary layout probed before it announces
    // for the numbers its markers make: only the markers tell what it is.
    struct SCase
    {
        const char* name;
        bool isDouble;
        int kind; // -1 grid, else the solution kind (2: blanking values)
        bool blanking;
        QVector<IVector3D> blocks;
        int code;
        int binaryCode;
    } cases[] = {
        {"blanked.x", true, -1, true, {IVector3D(9, 2, 1)}, 34, 5},
        {"plain.x", false, -1, false, {IVector3D(3, 12, 1), IVector3D(1, 9, 1), IVector3D(4, 5, 1)}, 18, 9},
        {"blanked.q", false, 2, true, {IVector3D(3, 2, 1), IVector3D(4, 3, 1)}, 104, 87},
    };
    // In blanked.x the first three integers are 4, 1, 4: the count between its markers. Read as
    // binary dimensions they announce 12 + 4 * 1 * 4 * 24 = 396 bytes, and the unformatted file is
    // 12 + 16 + 368 = 396 bytes long. In plain.x they are 4, 3, 4, and both readings give 588.
    for (const SCase& c : cases) {
        SPlot3DLayout layout;
        layout.unformatted = true;
        layout.is3D = false;
        layout.isDouble = c.isDouble;
        const bool grid = c.kind < 0;
        const QString name =
            write(c.name, grid ? plot3dGrid(layout, c.blocks, c.blanking) : plot3dSolution(layout, c.kind, c.blocks));
        // The binary code does match when tested alone. This keeps the case meaningful: if the
        // sizes stopped agreeing, the next check would prove nothing.
        EXPECT_TRUE(grid ? CGridIO::IsType(name, FileType_e(c.binaryCode))
                         : CSolutionIO::IsType(name, FileType_e(c.binaryCode)))
            << c.name;
        EXPECT_EQ(grid ? CGridIO::getFileType(name, true, true) : CSolutionIO::getFileType(name), c.code) << c.name;
    }
}

TEST_F(FileTypeTest, OneBlockBlanked2DBinaryGridsAreToldFromTheir3DTwinByTheBlanking)
{
    // A binary single-precision 2-D multi-block grid of one (I, J) block with blanking has the size of
    // a 3-D single-block grid of (1, I, J): the last array tells integer blanking from real Z.
    SPlot3DLayout flat;
    // Both files start with the integers 1, 3, 2 and have 84 bytes: 12 + 6 * 2 * 4 + 6 * 4 for the
    // blanked 2-D block, 12 + 6 * 3 * 4 for the 3-D one.
    flat.isDouble = false;
    flat.is3D = false;
    const QString blanked = write("blanked.x", plot3dGrid(flat, {IVector3D(3, 2, 1)}, true));
    SPlot3DLayout solid;
    solid.isDouble = false;
    solid.multiBlock = false;
    const QString reals = write("reals.x", plot3dGrid(solid, {IVector3D(1, 3, 2)}));
    // A 3-D grid in the plane Z = 0 (or a 2-D one whose points are all blanked out) is read as 3-D.
    CFileBytes zeros;
    zeros.i32(1).i32(3).i32(2);
    // The first 12 values are X and Y of the six points, the last six are Z. A real 0.0 has the
    // same bits as an integer 0, so the last array cannot decide here and the 3-D reading wins.
    for (int n = 0; n < 18; ++n)
        zeros.f32(n < 12 ? 1.0f + n : 0.0f);
    const QString planar = write("planar.x", zeros);
    struct SCase
    {
        QString name;
        int grid;
        int solution;
        QVector<IVector3D> blocks;
    } cases[] = {
        {blanked, 40, 106, {IVector3D(3, 2, 1)}},
        {reals, 9, 79, {IVector3D(1, 3, 2)}},
        {planar, 9, 79, {IVector3D(1, 3, 2)}},
    };
    for (const SCase& c : cases) {
        // Each code accepts each of the three files on its own, so getFileType has to choose
        // between two matches.
        EXPECT_TRUE(CGridIO::IsType(c.name, FileType_e(9)) && CGridIO::IsType(c.name, FileType_e(40)))
            << c.name.toStdString();
        EXPECT_EQ(CGridIO::getFileType(c.name, true, true), c.grid) << c.name.toStdString();
        EXPECT_EQ(CGridIO::getGridDimensionList(c.name), c.blocks) << c.name.toStdString();
        // The solution classifier has the same twins and must choose alike: 106 is the 2-D kind
        // with blanking values, 79 the 3-D kind G.
        EXPECT_EQ(CSolutionIO::getFileType(c.name), c.solution) << c.name.toStdString();
    }
}

TEST_F(FileTypeTest, CodesAreKeptPerNameWhileTheFileStaysAsItWasAndUntilTheCachesAreEmptied)
{
    SPlot3DLayout layout;
    const QString name = write("kept.x", plot3dGrid(layout, {IVector3D(2, 2, 2)}));
    EXPECT_EQ(CGridIO::getFileType(name, true, true), 4);
    EXPECT_EQ(FileCaches().gridType(name), 4);
    FileCaches().clearGrids();
    // Asking the cache does not read the file; the code only comes back through getFileType.
    EXPECT_EQ(FileCaches().gridType(name), 0);
    EXPECT_EQ(CGridIO::getFileType(name, true, true), 4);
    // A file that is gone keeps no code.
    ASSERT_TRUE(QFile::remove(name));
    // The cache is asked first, to show that the lookup itself notices the missing file without a
    // new classification.
    EXPECT_EQ(FileCaches().gridType(name), 0);
    EXPECT_EQ(CGridIO::getFileType(name, true, true), 0);
    EXPECT_EQ(CGridIO::getFileType(path("missing.x"), true, true), 0);
}

TEST_F(FileTypeTest, TextGridsAreProbedToTheirEnd)
{
    // One block of 2 x 1 x 1 points needs six numbers after the dimensions. Words may follow them,
    // but a seventh number or a missing one means the header does not describe the file.
    const QByteArray body = "1\n2 1 1\n0.0 1.0 2.0\n3.5e0 4 -5\n";
    struct SCase
    {
        const char* name;
        QByteArray text;
        int expected;
    } cases[] = {{"plain.txt", body, 10},
                 {"words.txt", body + "end of grid\n", 10},
                 {"number.txt", body + "7\n", 0},
                 {"short.txt", "1\n2 1 1\n0.0 1.0\n", 0}};
    for (const SCase& c : cases)
        EXPECT_EQ(CGridIO::getFileType(write(c.name, c.text), true, false), c.expected) << c.name;

    const QString name = path("plain.txt");
    // The offset was noted when plain.txt was classified above, so this must come after the loop.
    // "1\n" takes 2 bytes and "2 1 1\n" takes 6, so the coordinates of block 0 begin at byte 8.
    EXPECT_EQ(ASCIIFiles().Offset(name, 0), 8);
    // Block indices outside the file and names that were not probed give -1, not 0, which could be
    // mistaken for the start of a file.
    EXPECT_EQ(ASCIIFiles().Offset(name, -1), -1);
    EXPECT_EQ(ASCIIFiles().Offset(name, 1), -1);
    EXPECT_EQ(ASCIIFiles().Offset(path("unknown.txt"), 0), -1);
    EXPECT_EQ(CGridIO::getGridDimensionList(name), QVector<IVector3D>{IVector3D(2, 1, 1)});
}

TEST_F(FileTypeTest, StarCDVertexFilesNeedTheirSizeAndAFirstFieldOfOne)
{
    // Builds fixed-width records: a 15-character number and three 16-character fields make 63
    // characters, padded to length - 1 and closed by a newline. With length 65 there is one space
    // before the newline.
    auto records = [](const QByteArray& first, int count, int length) {
        QByteArray text;
        for (int n = 0; n < count; ++n) {
            QByteArray line = n == 0 ? first : QByteArray::number(n + 1);
            line = line.rightJustified(15, ' ') + QByteArray(" 1.0").rightJustified(16, ' ').repeated(3);
            text += line.leftJustified(length - 1, ' ') + "\n";
        }
        return text;
    };
    struct SCase
    {
        const char* name;
        QByteArray text;
        bool structuredOnly;
        // The first field is compared as text: "01" is refused although its value is one. The
        // extra "x" makes 641 bytes, which is a multiple of neither 64 nor 65.
        int expected;
    } cases[] = {{"ten.vrt", records("1", 10, 64), false, 44},
                 {"ten65.vrt", records("1", 10, 65), false, 44},
                 {"zero.vrt", records("01", 10, 64), false, 0},
                 {"two.vrt", records("2", 10, 64), false, 0},
                 {"odd.vrt", records("1", 10, 64) + "x", false, 0},
                 {"empty.vrt", QByteArray(), false, 0},
                 {"structured.vrt", records("1", 10, 64), true, 0}};
    for (const SCase& c : cases) {
        const QString name = write(c.name, c.text);
        // With the last argument false only structured codes are tried, so a perfectly good vertex
        // file gives 0.
        EXPECT_EQ(CGridIO::getFileType(name, true, !c.structuredOnly), c.expected) << c.name;
    }
    EXPECT_EQ(QFile(path("ten.vrt")).size(), 640);
    // The number of vertices comes from the size, 650 / 65 = 10, and is reported as a block of 10
    // x 1 x 1.
    EXPECT_EQ(CGridIO::getGridDimensionList(path("ten65.vrt")), QVector<IVector3D>{IVector3D(10, 1, 1)});
}

TEST_F(FileTypeTest, LayoutRootFilesNeedTheirExactFirstLine)
{
    struct SCase
    {
        const char* name;
        QByteArray text;
        int expected;
    } cases[] = {{"unix.fvl", "FIELDVIEW LAYOUT 1\na.cgns\n", 45},
                 {"dos.fvl", "FIELDVIEW LAYOUT 1\r\na.cgns\r\n", 45},
                 {"blank.fvl", "FIELDVIEW LAYOUT 1 \na.cgns\n", 0},
                 {"lower.fvl", "fieldview layout 1\na.cgns\n", 0}};
    for (const SCase& c : cases) {
        const QString name = write(c.name, c.text);
        // The narrower question comes first on purpose: its answer 0 must not be kept and returned
        // to the wider question that follows.
        EXPECT_EQ(CGridIO::getFileType(name, true, false), 0) << c.name;
        EXPECT_EQ(CGridIO::getFileType(name, true, true), c.expected) << c.name;
    }
    // The layout file only names other files, so it has no dimensions of its own.
    EXPECT_TRUE(CGridIO::getGridDimensionList(path("unix.fvl")).isEmpty());
}

TEST(GridCodePredicates, FollowTheCodeTable)
{
    // code, structured, unformatted, binary, text, 3-D, multi-block, blanking, double
    const int table[][9] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0},  {1, 0, 0, 0, 0, 0, 0, 0, 0},  {2, 1, 1, 0, 0, 1, 1, 0, 1},
        {3, 1, 1, 0, 0, 1, 0, 0, 1},  {4, 1, 0, 1, 0, 1, 1, 0, 1},  {5, 1, 0, 1, 0, 1, 0, 0, 1},
        {6, 1, 1, 0, 0, 1, 1, 0, 0},  {9, 1, 0, 1, 0, 1, 0, 0, 0},  {10, 1, 0, 0, 1, 1, 1, 0, 1},
        {11, 1, 0, 0, 1, 1, 0, 0, 1}, {12, 1, 0, 0, 1, 1, 1, 0, 0}, {13, 1, 0, 0, 1, 1, 0, 0, 0},
        {14, 1, 1, 0, 0, 0, 1, 0, 1}, {17, 1, 0, 1, 0, 0, 0, 0, 1}, {18, 1, 1, 0, 0, 0, 1, 0, 0},
        {22, 1, 0, 0, 1, 0, 1, 0, 1}, {25, 1, 0, 0, 1, 0, 0, 0, 0}, {26, 1, 1, 0, 0, 1, 1, 1, 1},
        {29, 1, 0, 1, 0, 1, 0, 1, 1}, {30, 1, 1, 0, 0, 1, 1, 1, 0}, {33, 1, 0, 1, 0, 1, 0, 1, 0},
        {34, 1, 1, 0, 0, 0, 1, 1, 1}, {37, 1, 0, 1, 0, 0, 0, 1, 1}, {38, 1, 1, 0, 0, 0, 1, 1, 0},
        {41, 1, 0, 1, 0, 0, 0, 1, 0}, {42, 0, 0, 0, 0, 0, 0, 0, 0}, {44, 0, 0, 0, 1, 0, 0, 0, 0},
        {45, 0, 0, 1, 0, 0, 0, 0, 0}, {48, 0, 0, 0, 0, 0, 0, 0, 0}, {111, 0, 0, 0, 0, 0, 0, 0, 0}};
    // Codes 0, 1, 42 and the solution codes 48 and 111 lie outside the grid table: each predicate
    // must say no and the precision falls back to single. Codes 44 and 45 are text and binary
    // without being structured.
    for (const auto& row : table) {
        const FileType_e t = FileType_e(row[0]);
        EXPECT_EQ(CGridIO::isStructured(t), bool(row[1])) << row[0];
        EXPECT_EQ(CGridIO::isUnformatted(t), bool(row[2])) << row[0];
        EXPECT_EQ(CGridIO::isBinary(t), bool(row[3])) << row[0];
        EXPECT_EQ(CGridIO::isASCII(t), bool(row[4])) << row[0];
        EXPECT_EQ(CGridIO::is3D(t), bool(row[5])) << row[0];
        EXPECT_EQ(CGridIO::isMultiZone(t), bool(row[6])) << row[0];
        EXPECT_EQ(CGridIO::isIBlank(t), bool(row[7])) << row[0];
        EXPECT_EQ(CGridIO::Precision(t), row[8] ? Precision_Double : Precision_Single) << row[0];
    }
}

TEST(SolutionCodePredicates, FollowTheCodeTable)
{
    // code, unformatted, multi-block, 3-D, kind (0 Q, 1 F, 2 B, 3 G, -1 none), double
    const int table[][6] = {{47, 0, 0, 0, -1, 0}, {48, 1, 1, 1, 0, 1}, {49, 1, 0, 1, 0, 1},  {50, 0, 1, 1, 0, 1},
                            {51, 0, 0, 1, 0, 1},  {52, 1, 1, 1, 1, 1}, {56, 1, 1, 1, 2, 1},  {63, 0, 0, 1, 3, 1},
                            {64, 1, 1, 1, 0, 0},  {79, 0, 0, 1, 3, 0}, {80, 1, 1, 0, 0, 1},  {84, 1, 1, 0, 1, 1},
                            {88, 1, 1, 0, 2, 1},  {92, 1, 1, 0, 3, 1}, {95, 0, 0, 0, 3, 1},  {96, 1, 1, 0, 0, 0},
                            {111, 0, 0, 0, 3, 0}, {112, 0, 0, 0, -1, 0}, {0, 0, 0, 0, -1, 0}};
    // Codes 48 to 111 run in blocks of 16: 3-D double, 3-D single, 2-D double, 2-D single. Inside
    // a block the kind changes every four codes, and the four repeat the order of the grid codes.
    // For 95, 95 - 48 = 47 = 2 * 16 + 3 * 4 + 3: 2-D double, kind G, binary single-block. The rows
    // 47 and 112 lie just outside.
    for (const auto& row : table) {
        const FileType_e t = FileType_e(row[0]);
        EXPECT_EQ(CSolutionIO::isUnformatted(t), bool(row[1])) << row[0];
        EXPECT_EQ(CSolutionIO::isMultiZone(t), bool(row[2])) << row[0];
        EXPECT_EQ(CSolutionIO::is3DFile(t), bool(row[3])) << row[0];
        // A row with kind -1 expects no from all four kind predicates, and any other row expects
        // yes from exactly one.
        EXPECT_EQ(CSolutionIO::isQFile(t), row[4] == 0) << row[0];
        EXPECT_EQ(CSolutionIO::isFFile(t), row[4] == 1) << row[0];
        EXPECT_EQ(CSolutionIO::isBFile(t), row[4] == 2) << row[0];
        EXPECT_EQ(CSolutionIO::isGFile(t), row[4] == 3) << row[0];
        EXPECT_EQ(CSolutionIO::Precision(t), row[5] ? Precision_Double : Precision_Single) << row[0];
    }
}

TEST_F(FileTypeTest, UnformattedSolutionRecordsTellKindsOfEqualSizeApart)
{
    // A 3 x 2 single-precision 2-D Q file has the size of a double 2-D file with blanking values;
    // only its record markers tell it is a Q file.
    SPlot3DLayout layout;
    layout.unformatted = true;
    layout.multiBlock = false;
    layout.is3D = false;
    layout.isDouble = false;
    const CFileBytes q = plot3dSolution(layout, 0, {IVector3D(3, 2, 1)});
    layout.isDouble = true;
    // Both have 144 bytes. The Q file has records of 16, 24 and 104 bytes; the other has 16 and
    // 128, the latter for two doubles and one integer at each of six points plus markers.
    EXPECT_EQ(q.bytes.size(), plot3dSolution(layout, 2, {IVector3D(3, 2, 1)}).bytes.size());
    EXPECT_EQ(CSolutionIO::getFileType(write("q97.q", q)), 97);
}
