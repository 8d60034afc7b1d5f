// Reading structured blocks into storage grids.

#include "common/QtPrinters.h"
#include "common/CLogCapture.h"
#include "data/io/CFileTest.h"

#include "data/grid/CGridDoublePrecision.h"
#include "data/grid/CGridSinglePrecision.h"
#include "data/io/CGridIO.h"
#include "framework/FileChecks.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Checks how CGridIO::loadStructuredGrid fills a storage grid from one block of a PLOT3D file.
// Each test writes a file with known coordinates, describes one block of it with a file name,
// index and dimension, loads it and compares points with the fixture's formula. The failing cases
// check the status together with the logged or stored reason. The last test never calls the loader
// itself: the first read of a point triggers it.
class GridLoadTest : public CFileTest
{
};

// Only describes the block; nothing is read yet. The index counts from 0, and G has to match the
// precision of the file or the load is refused.
template <typename G> std::unique_ptr<G> block(const QString& file, qint64 index, const IVector3D& dimension)
{
    std::unique_ptr<G> grid(new G);
    grid->setData(file, index, dimension, IVector3D(1, 1, 1), true);
    return grid;
}
}

TEST_F(GridLoadTest, EveryLayoutLoadsItsBlockAtItsPosition)
{
    struct SCase
    {
        bool unformatted;
        bool multiBlock;
        bool is3D;
        bool isDouble;
        bool blanking;
    } cases[] = {{false, false, true, true, false}, {true, true, true, true, false}, {false, true, true, false, true},
                 {true, false, false, false, false}, {true, true, false, true, true}};
    int file = 0;
    for (const SCase& c : cases) {
        SPlot3DLayout layout{c.unformatted, c.multiBlock, c.is3D, c.isDouble};
        QVector<IVector3D> blocks = {IVector3D(3, 2, c.is3D ? 2 : 1)};
        if (c.multiBlock)
            blocks.append(c.is3D ? IVector3D(2, 4, 3) : IVector3D(5, 3, 1));
        const QString name = write(QString("g%1.x").arg(file++), plot3dGrid(layout, blocks, c.blanking));
        // Loading the last block makes the position depend on the header and on the full size of
        // the block before it, including its markers and blanking values where the layout has
        // them.
        const int last = blocks.size() - 1;
        std::unique_ptr<IGrid> grid;
        if (c.isDouble)
            grid = block<CGridDoublePrecision>(name, last, blocks[last]);
        else
            grid = block<CGridSinglePrecision>(name, last, blocks[last]);
        ASSERT_EQ(CGridIO().loadStructuredGrid(grid.get()), TaskDone) << file;
        // Index of the last point: a block of 2 x 4 x 3 gives 23. A wrong start or a wrong array
        // length would shift it.
        const qint64 n = blocks[last].i * blocks[last].j * blocks[last].k - 1;
        // A 2-D file stores no Z, so the loaded points must have Z = 0.
        EXPECT_EQ(grid->getP(n), DVector3D(fixtureCoordinate(last, n, 0), fixtureCoordinate(last, n, 1),
                                          c.is3D ? fixtureCoordinate(last, n, 2) : 0.0))
            << file;
    }
}

TEST_F(GridLoadTest, BlocksOfOneFileLoadedInAScopeOfFileChecksEachReadAtItsPosition)
{
    SPlot3DLayout layout;
    const QVector<IVector3D> blocks = {IVector3D(2, 2, 2), IVector3D(3, 2, 1), IVector3D(2, 3, 2)};
    const QString name = write("three.x", plot3dGrid(layout, blocks));
    const QString other = write("one.x", plot3dGrid(layout, {IVector3D(2, 2, 2)}));
    // Lives to the end of the test, so the failing load of the cut file happens inside the same
    // scope.
    const FileChecks::CScope files;
    // Out of order, with a load of another file between: each block is read at its own place.
    for (const QPair<QString, int>& load : {qMakePair(name, 2), qMakePair(name, 0), qMakePair(other, 0),
                                            qMakePair(name, 1), qMakePair(name, 2)}) {
        const int index = load.second;
        const IVector3D d = load.first == name ? blocks[index] : IVector3D(2, 2, 2);
        auto grid = block<CGridDoublePrecision>(load.first, index, d);
        ASSERT_EQ(CGridIO().loadStructuredGrid(grid.get()), TaskDone) << qPrintable(load.first) << index;
        // The first and the last point together pin both ends of the block.
        for (const qint64 n : {qint64(0), qint64(d.i) * d.j * d.k - 1})
            EXPECT_EQ(grid->getP(n), DVector3D(fixtureCoordinate(index, n, 0), fixtureCoordinate(index, n, 1),
                                              fixtureCoordinate(index, n, 2)))
                << qPrintable(load.first) << index << n;
    }
    // A file cut short in its second block, read between blocks of the kept one, fails with why.
    QByteArray bytes = plot3dGrid(layout, blocks).bytes;
    // The eight bytes removed are the last Z value of the block with index 2, which is the one
    // loaded next. The full size is 4 + 36 + 26 points * 24 = 664 bytes.
    bytes.chop(8);
    const QString cut = write("cut.x", bytes);
    auto last = block<CGridDoublePrecision>(cut, 2, blocks[2]);
    EXPECT_EQ(CGridIO().loadStructuredGrid(last.get()), TaskFailed);
    EXPECT_EQ(last->getLoadProblem(), QString("it is cut short: its header announces 664 bytes, the file holds 656"));
    // The failure must not disturb what is known of the intact file: its first block still loads.
    auto first = block<CGridDoublePrecision>(name, 0, blocks[0]);
    ASSERT_EQ(CGridIO().loadStructuredGrid(first.get()), TaskDone);
    EXPECT_EQ(first->getP(qint64(7)), DVector3D(fixtureCoordinate(0, 7, 0), fixtureCoordinate(0, 7, 1),
                                               fixtureCoordinate(0, 7, 2)));
}

TEST_F(GridLoadTest, RefusalsAreLoggedAndFail)
{
    SPlot3DLayout layout;
    const QString two = write("two.x", plot3dGrid(layout, {IVector3D(2, 2, 2), IVector3D(2, 2, 2)}));
    CLogCapture log;

    auto outside = block<CGridDoublePrecision>(two, 2, IVector3D(2, 2, 2));
    EXPECT_EQ(CGridIO().loadStructuredGrid(outside.get()), TaskFailed);
    // The message counts from 1, so index 2 is reported as 3.
    EXPECT_TRUE(log.contains("Invalid File Index: 3 of 2)"));

    // The file holds doubles. A block in single precision is refused, not converted.
    auto single = block<CGridSinglePrecision>(two, 0, IVector3D(2, 2, 2));
    EXPECT_EQ(CGridIO().loadStructuredGrid(single.get()), TaskFailed);
    EXPECT_TRUE(log.contains("Invalid grid precision"));

    auto wrong = block<CGridDoublePrecision>(two, 1, IVector3D(2, 3, 2));
    EXPECT_EQ(CGridIO().loadStructuredGrid(wrong.get()), TaskFailed);
    EXPECT_TRUE(log.contains(QString("Grid Dimensions dont match %1 2 3 2").arg(two)));
    // The load fails, yet the grid now has the dimensions found in the file in place of the ones
    // it was given.
    EXPECT_EQ(wrong->getDimension(), IVector3D(2, 2, 2));
}

TEST_F(GridLoadTest, TextGridsAreRecognisedButNotRead)
{
    const QString name = m_Dir.filePath("text.x");
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1\n2 1 1\n0 1 2 3 4 5\n");
    file.close();
    // The content is complete, with six numbers for two points, and is recognised as code 10. The
    // failure below is therefore about the text format and not about a damaged file.
    ASSERT_EQ(CGridIO::getFileType(name, true, false), 10);
    auto grid = block<CGridDoublePrecision>(name, 0, IVector3D(2, 1, 1));
    EXPECT_EQ(CGridIO().loadStructuredGrid(grid.get()), TaskFailed);
}

TEST_F(GridLoadTest, GridsLoadThroughTheInstalledReaderOnFirstRead)
{
    SPlot3DLayout layout;
    layout.multiBlock = false;
    const QString name = write("lazy.x", plot3dGrid(layout, {IVector3D(2, 3, 4)}));
    auto grid = block<CGridDoublePrecision>(name, 0, IVector3D(2, 3, 4));
    // No memory is used until a point is asked for.
    EXPECT_EQ(grid->MemoryUsage(), 0);
    EXPECT_EQ(grid->getP(IVector3D(2, 3, 4)), DVector3D(23.0, 23.25, 23.5));
    // 24 points of three doubles, 24 bytes each.
    EXPECT_EQ(grid->MemoryUsage(), 24 * 24);
}
