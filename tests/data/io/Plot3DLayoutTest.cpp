// Where blocks and variables lie in PLOT3D files.

#include "common/QtPrinters.h"
#include "common/CLogCapture.h"
#include "data/io/CFileTest.h"

#include "data/io/CGridIO.h"
#include "data/io/CPlot3DFile.h"
#include "data/io/CSolutionIO.h"

#include <QFile>

#include <gtest/gtest.h>

namespace
{
// Pins the byte arithmetic of PLOT3D grid and solution files. Block and variable positions are
// compared with offsets worked out by hand, and fixture files are written in each non-text layout,
// classified back to their code and read at a computed position. The write comes first, since the
// classifiers and readers work on the file by name. Block and variable numbers count from 0, while
// points inside a block count from 1.
class Plot3DLayoutTest : public CFileTest
{
};

// Layout of a solution code: 48 + 16 group + 4 kind + encoding.
SPlot3DLayout solutionLayout(int code, int* kind)
{
    // Code 84 gives r = 36: 36 % 4 = 0 is unformatted and multi-block, 36 is not below 32 so 2-D,
    // 36 / 16 = 2 is even so double, and (36 % 16) / 4 = 1 is the function kind.
    const int r = code - 48;
    SPlot3DLayout layout;
    layout.unformatted = r % 4 < 2;
    layout.multiBlock = r % 2 == 0;
    layout.is3D = r < 32;
    // The groups of 16 run 3-D double, 3-D single, 2-D double, 2-D single, so an odd group is
    // single precision.
    layout.isDouble = (r / 16) % 2 == 0;
    *kind = (r % 16) / 4;
    return layout;
}

// Reads one real straight from the file, past the loading code, so that a computed position is
// checked against the bytes themselves. A failed open, seek or short read gives -1.0.
double readReal(const QString& name, qint64 position, bool isDouble)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(position))
        return -1.0;
    if (isDouble) {
        double value = 0.0;
        return file.read(reinterpret_cast<char*>(&value), 8) == 8 ? value : -1.0;
    }
    float value = 0.0f;
    return file.read(reinterpret_cast<char*>(&value), 4) == 4 ? value : -1.0;
}
}

TEST_F(Plot3DLayoutTest, BlockPositionsOfTheCommonLayouts)
{
    const QVector<IVector3D> two = {IVector3D(2, 2, 2), IVector3D(2, 2, 2)};
    // Only I, J and K precede the points of a binary single block: 3 x 4 = 12 bytes.
    EXPECT_EQ(CGridIO::getBlockPosition(FileType_e(5), {IVector3D(2, 2, 2)}, 0), 12);
    // The block count adds 4 bytes before two sets of dimensions: 4 + 2 x 12 = 28.
    EXPECT_EQ(CGridIO::getBlockPosition(FileType_e(4), two, 0), 28);
    // The count record takes 12 bytes, the dimension record 8 + 24 = 32, and the block's own
    // leading marker 4: 48 in all. The position is that of the first coordinate, not of the
    // marker.
    EXPECT_EQ(CGridIO::getBlockPosition(FileType_e(2), two, 0), 48);
    // Block 0 holds 8 nodes of 24 bytes; its trailing marker and the next leading marker add 8.
    EXPECT_EQ(CGridIO::getBlockPosition(FileType_e(2), two, 1), 48 + 192 + 8);
}

TEST_F(Plot3DLayoutTest, BlockPositionsFollowTheListAskedAboutWhateverWasAskedBefore)
{
    // Multi-block unformatted double 3-D (layout 2): 3 x 4 bytes of header per block, a record
    // marker pair per block, 24 bytes per node.
    const auto expected = [](const QVector<IVector3D>& blocks, int block) {
        // For two blocks and block 0 this is 24 + 4 + 0 + 12 + 8 = 48, as in the test above.
        qint64 position = blocks.size() * 12 + 4 + 8 * block + 12 + 8;
        for (int b = 0; b < block; ++b)
            position += qint64(blocks.at(b).i) * blocks.at(b).j * blocks.at(b).k * 24;
        return position;
    };
    // Both lists have 50 entries, so an answer remembered by list size or block number alone would
    // be wrong for one of them. Block 1 lies at 624 + 12 x 24 + 8 = 920 in the first list and at
    // 624 + 15 x 24 + 8 = 992 in the second.
    QVector<IVector3D> first;
    QVector<IVector3D> second;
    for (int b = 0; b < 50; ++b) {
        first.append(IVector3D(2 + b % 3, 3, 2));
        second.append(IVector3D(5, 1 + b % 4, 3));
    }
    // Lists of one size asked in turn, the last block, a block past the end and a block before
    // the first among them.
    for (int round = 0; round < 2; ++round)
        for (int block : {49, 1, 17, 0}) {
            EXPECT_EQ(CGridIO::getBlockPosition(FileType_e(2), first, block), expected(first, block)) << block;
            EXPECT_EQ(CGridIO::getBlockPosition(FileType_e(2), second, block), expected(second, block)) << block;
        }
    // Past the end no more points are added, but each block number still adds its 8 marker bytes,
    // so block 60 lies 80 bytes beyond block 50.
    EXPECT_EQ(CGridIO::getBlockPosition(FileType_e(2), first, 60), expected(first, 50) + 8 * 10);
    // Before the first block the same marker term goes negative, by one pair.
    EXPECT_EQ(CGridIO::getBlockPosition(FileType_e(2), first, -1), expected(first, 0) - 8);
    // A list changed after it was asked about is another list.
    QVector<IVector3D> changed = first;
    // Entry 3 grows from 12 to 343 nodes while the list's size and its first three entries stay
    // the same. Block 10 then moves by 331 x 24 = 7944 bytes.
    changed[3] = IVector3D(7, 7, 7);
    EXPECT_EQ(CGridIO::getBlockPosition(FileType_e(2), changed, 10), expected(changed, 10));
    // Makes sure the change lies before the block asked about; otherwise the check above could
    // pass with an outdated answer.
    EXPECT_NE(expected(changed, 10), expected(first, 10));
    // Single precision (layout 6) after double on the same list: 12 bytes per node.
    EXPECT_EQ(CGridIO::getBlockPosition(FileType_e(6), first, 10) - CGridIO::getBlockPosition(FileType_e(6), first, 9),
              qint64(first.at(9).i) * first.at(9).j * first.at(9).k * 12 + 8);
}

TEST_F(Plot3DLayoutTest, PointsAreReadFromEveryLayoutWithoutLoadingTheBlock)
{
    // Every binary and unformatted grid code: the last point of the last block.
    for (int code = 2; code <= 41; ++code) {
        const FileType_e type = FileType_e(code);
        if (CGridIO::isASCII(type))
            continue;
        // The layout to write is taken from the predicates on the code, and the file must then
        // classify back to that same code. A predicate that disagrees with the classifier shows up
        // there.
        SPlot3DLayout layout;
        layout.unformatted = CGridIO::isUnformatted(type);
        layout.multiBlock = CGridIO::isMultiZone(type);
        layout.is3D = CGridIO::is3D(type);
        layout.isDouble = CGridIO::Precision(type) == Precision_Double;
        QVector<IVector3D> blocks = {IVector3D(3, 2, layout.is3D ? 2 : 1)};
        if (layout.multiBlock)
            blocks.append(layout.is3D ? IVector3D(2, 4, 3) : IVector3D(5, 3, 1));
        // Each code gets its own file name, so a kind kept for one file cannot answer for the
        // next.
        const QString name = write(QString("p%1.x").arg(code), plot3dGrid(layout, blocks, CGridIO::isIBlank(type)));
        ASSERT_EQ(CGridIO::getFileType(name, true, false), code);

        const int last = blocks.size() - 1;
        const IVector3D d = blocks[last];
        // Starts false, so a true value can only come from the call.
        bool ok = false;
        // Points count from 1, so the block's dimensions are also the indices of its last point.
        const DVector3D p = CGridIO().loadStructuredGrid(name, last, d, ok);
        const qint64 n = d.i * d.j * d.k - 1;
        EXPECT_TRUE(ok) << code;
        EXPECT_EQ(p, DVector3D(fixtureCoordinate(last, n, 0), fixtureCoordinate(last, n, 1),
                               layout.is3D ? fixtureCoordinate(last, n, 2) : 0.0))
            << code;
    }
}

TEST_F(Plot3DLayoutTest, PointReadsRefusePointsOutsideTheBlock)
{
    SPlot3DLayout layout;
    const QString name = write("g.x", plot3dGrid(layout, {IVector3D(2, 3, 4)}));
    bool ok = true;
    const QVector<DVector3D> points =
        CGridIO().loadStructuredGrid(name, 0, QVector<IVector3D>{IVector3D(1, 1, 1), IVector3D(2, 3, 4)}, ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[0], DVector3D(0.0, 0.25, 0.5));
    CLogCapture log;
    for (const IVector3D& outside : {IVector3D(0, 1, 1), IVector3D(3, 1, 1), IVector3D(1, 4, 1), IVector3D(1, 1, 5)}) {
        // A refused point comes back as a default vector, so callers have to look at ok to tell it
        // from real coordinates.
        EXPECT_EQ(CGridIO().loadStructuredGrid(name, 0, outside, ok), DVector3D());
        EXPECT_FALSE(ok);
    }
    EXPECT_EQ(log.messages(), QStringList({"Grid Dimensions dont match", "Grid Dimensions dont match", "Grid Dimensions dont match", "Grid Dimensions dont match"}));
    log.clear();
    CGridIO().loadStructuredGrid(name, 1, IVector3D(1, 1, 1), ok);
    EXPECT_FALSE(ok);
    // The message counts blocks from 1, so block 1 of a one-block file reads as "2 of 1".
    EXPECT_EQ(log.messages(), QStringList{"Invalid File Index: 2 of 1"});
}

TEST_F(Plot3DLayoutTest, EverySolutionLayoutClassifiesAndPlacesItsVariables)
{
    // The 64 codes are 4 groups x 4 kinds x 4 encodings.
    for (int code = 48; code <= 111; ++code) {
        int kind = 0;
        const SPlot3DLayout layout = solutionLayout(code, &kind);
        QVector<IVector3D> blocks = {layout.is3D ? IVector3D(4, 3, 2) : IVector3D(3, 2, 1)};
        if (layout.multiBlock)
            blocks.append(layout.is3D ? IVector3D(2, 2, 5) : IVector3D(2, 5, 1));
        const QVector<int> counts = {3, 3};
        const QString name = write(QString("s%1.q").arg(code), plot3dSolution(layout, kind, blocks, counts));
        ASSERT_EQ(CSolutionIO::getFileType(name), code);
        EXPECT_EQ(CSolutionIO::getGridDimensionList(name), blocks) << code;
        const int ncoord = layout.is3D ? 3 : 2;
        // In 3-D this gives 5 variables for a Q file, 3 for a function file (the count written
        // above), 4 for coordinates with blanking and 3 for coordinates alone; in 2-D it gives 4,
        // 3, 3 and 2.
        const int variables = kind == 0 ? ncoord + 2 : kind == 1 ? 3 : kind == 2 ? ncoord + 1 : ncoord;
        EXPECT_EQ(CSolutionIO::getSolutionCount(name), variables) << code;

        // The last real variable of the last block, at its last point.
        const int last = blocks.size() - 1;
        const qint64 n = blocks[last].i * blocks[last].j * blocks[last].k;
        // For kind 2 the last variable is the blanking, so the test steps back to the last
        // coordinate.
        const int v = (kind == 2 ? ncoord : variables) - 1;
        const QVector<qint64> perBlock(blocks.size(), variables);
        const qint64 at = CPlot3DFile::solutionVariablePosition(FileType_e(code), blocks, perBlock, last, v);
        const double expected = kind >= 2 ? fixtureCoordinate(last, n - 1, v) : fixtureValue(last, v, n - 1);
        // A variable's values lie side by side, so the last point is n - 1 reals after the
        // position. The comparison is exact, so in single precision the expected value must be one
        // a float can hold.
        EXPECT_EQ(readReal(name, at + (n - 1) * (layout.isDouble ? 8 : 4), layout.isDouble), expected) << code;
    }
}

TEST_F(Plot3DLayoutTest, QFileSizesAndVariablePositions)
{
    SPlot3DLayout layout;
    layout.multiBlock = false;
    const QVector<IVector3D> one = {IVector3D(2, 2, 2)};
    const CFileBytes binary = plot3dSolution(layout, 0, one);
    // 12 bytes of dimensions, 32 for the four reals and 5 variables x 8 nodes x 8 bytes = 320.
    EXPECT_EQ(binary.bytes.size(), 364);
    const QVector<qint64> five = {5};
    EXPECT_EQ(CPlot3DFile::solutionVariablePosition(FileType_e(51), one, five, 0, 0), 44);
    // Four whole variables of 64 bytes precede this one: 44 + 256.
    EXPECT_EQ(CPlot3DFile::solutionVariablePosition(FileType_e(51), one, five, 0, 4), 300);
    // Markers move the start from 44 to 64: two pairs around the dimensions and the four reals,
    // and the leading marker of the variables.
    EXPECT_EQ(CPlot3DFile::solutionVariablePosition(FileType_e(49), one, five, 0, 0), 64);
}

TEST_F(Plot3DLayoutTest, FunctionFileCountsAndBlockBounds)
{
    SPlot3DLayout layout;
    const QVector<IVector3D> blocks = {IVector3D(2, 2, 2), IVector3D(3, 1, 1)};
    const QString name = write("f.f", plot3dSolution(layout, 1, blocks, {7, 2}));
    EXPECT_EQ(CSolutionIO::getFileType(name), 54);
    // The count for the file is that of its first block; the second block has 2.
    EXPECT_EQ(CSolutionIO::getSolutionCount(name), 7);
    EXPECT_EQ(CSolutionIO::getGridDimension(name, 1), IVector3D(3, 1, 1));
    // A block number outside the file gives zero dimensions on either side.
    EXPECT_EQ(CSolutionIO::getGridDimension(name, 2), IVector3D(0, 0, 0));
    EXPECT_EQ(CSolutionIO::getGridDimension(name, -1), IVector3D(0, 0, 0));

    SPlot3DLayout flat;
    flat.is3D = false;
    flat.multiBlock = false;
    const QString g = write("g2.q", plot3dSolution(flat, 3, {IVector3D(2, 2, 1)}));
    const QString b = write("b2.q", plot3dSolution(flat, 2, {IVector3D(2, 2, 1)}));
    // Two coordinates alone; the blanking file below adds a third variable.
    EXPECT_EQ(CSolutionIO::getSolutionCount(g), 2);
    EXPECT_EQ(CSolutionIO::getSolutionCount(b), 3);
    EXPECT_EQ(CSolutionIO::getSolutionCount(m_Dir.filePath("none.q")), 0);
}
