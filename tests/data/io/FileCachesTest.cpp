// The file caches are shared by the GUI thread and loading threads; what they
// keep of a file holds while the file stays as it was.

#include "common/QtPrinters.h"

#include "common/Plot3DFixtures.h"

#include "data/io/CFileCaches.h"
#include "data/io/CGridIO.h"
#include "data/io/CSolutionIO.h"
#include "data/io/registry/CGridManager.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <functional>

#include <gtest/gtest.h>

// Checks the shared file caches through the classifiers that fill them. The first test asks for
// types and dimensions from many threads while some of them empty the caches, so a lost entry must
// lead to a fresh read and not to a wrong answer. The second fills the caches for one file,
// changes that file in four ways and expects the old entries to be gone before anything reads the
// file again. Both work on real files in a temporary directory.
TEST(FileCaches, ClassifyingFromManyThreadsWhileCachesAreEmptiedIsSafe)
{
    QTemporaryDir dir;
    SPlot3DLayout layout;
    QStringList names;
    for (int f = 0; f < 16; ++f) {
        names.append(dir.filePath(QString("g%1.x").arg(f)));
        ASSERT_TRUE(plot3dGrid(layout, {IVector3D(2, 2, 1 + f)}).write(names.last()));
        names.append(dir.filePath(QString("q%1.q").arg(f)));
        ASSERT_TRUE(plot3dSolution(layout, 0, {IVector3D(2, 2, 1 + f)}).write(names.last()));
    }
    QVector<int> rounds(64);
    std::iota(rounds.begin(), rounds.end(), 0);
    QAtomicInt wrong = 0;
    QtConcurrent::blockingMap(rounds, [&](int round) {
        for (const QString& name : names) {
            const bool grid = name.endsWith(".x");
            const int code = grid ? CGridIO::getFileType(name, true, false) : CSolutionIO::getFileType(name);
            const int dims = grid ? CGridIO::getGridDimensionList(name).size()
                                  : CSolutionIO::getGridDimensionList(name).size();
            // Code 4 is a binary multi-block 3-D double grid and 50 the Q solution of the same
            // layout; each file holds one block.
            if (code != (grid ? 4 : 50) || dims != 1)
                wrong.fetchAndAddRelaxed(1);
        }
        // Eight of the 64 rounds (0, 8, ... 56) empty the caches while other threads may be
        // between their two lookups.
        if (round % 8 == 0)
            FileCaches().clear();
    });
    EXPECT_EQ(int(wrong), 0);
}

TEST(FileCaches, WhatIsKeptOfAFileHoldsUntilTheFileChanges)
{
    QTemporaryDir dir;
    SPlot3DLayout layout;
    const QString name = dir.filePath("kept.x");
    const QVector<IVector3D> blocks = {IVector3D(2, 3, 4), IVector3D(3, 2, 2)};
    // Bytes of the same size with the blocks' dimensions the other way round.
    const QVector<IVector3D> turned = {IVector3D(4, 3, 2), IVector3D(2, 2, 3)};
    // The returned step runs after this call has ended, so it keeps its own copy of the
    // dimensions. ReadWrite does not truncate: the bytes go over the old ones in the same file.
    // Both sets hold 24 + 12 points, so the size stays 4 + 24 + 36 * 24 = 892 bytes.
    const auto rewrite = [&](const QVector<IVector3D>& dimensions) {
        return [&, dimensions] {
            QFile file(name);
            const QByteArray bytes = plot3dGrid(layout, dimensions).bytes;
            const QDateTime before = QFileInfo(name).lastModified();
            ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.write(bytes) == bytes.size());
            // A later write, however quick the machine.
            ASSERT_TRUE(file.setFileTime(before.addSecs(1), QFileDevice::FileModificationTime));
        };
    };
    struct SChange
    {
        const char* what;
        std::function<void()> change;
        QVector<IVector3D> dimensions;
    } changes[] = {
        {"written again in place, as long", rewrite(turned), turned},
        {"replaced by another file of the same size", [&] {
             // QSaveFile writes a temporary file and renames it over the old one on commit, so the
             // name then leads to a different file of the same 892 bytes.
             QSaveFile file(name);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(plot3dGrid(layout, blocks).bytes);
             ASSERT_TRUE(file.commit());
         }, blocks},
        {"written again shorter", [&] { ASSERT_TRUE(plot3dGrid(layout, {IVector3D(2, 2, 2)}).write(name)); },
         {IVector3D(2, 2, 2)}},
        {"removed", [&] { ASSERT_TRUE(QFile::remove(name)); }, {}},
    };
    FileCaches().clear();
    ASSERT_TRUE(plot3dGrid(layout, blocks).write(name));
    ASSERT_EQ(CGridIO::getGridDimensionList(name), blocks);
    // Registering blocks of the file keeps what was read of it.
    GridManager()->addGrid(3, 4, 0, name, 1, -1.0, blocks.at(1), IVector3D(1, 1, 1));
    EXPECT_EQ(FileCaches().gridType(name), FileType_e(4));
    EXPECT_EQ(FileCaches().gridDimensions(name), blocks);
    FileCaches().setSolutionCount(name, 3);
    EXPECT_EQ(FileCaches().solutionCount(name), 3);
    // The changes build on each other, so their order matters: removal has to come last.
    for (const SChange& c : changes) {
        c.change();
        // The caches are asked before getGridDimensionList, which would read the file again and
        // fill them.
        EXPECT_EQ(FileCaches().gridType(name), FileType_Unknown) << c.what;
        EXPECT_TRUE(FileCaches().gridDimensions(name).isEmpty()) << c.what;
        EXPECT_EQ(FileCaches().solutionCount(name), 0) << c.what;
        EXPECT_EQ(CGridIO::getGridDimensionList(name), c.dimensions) << c.what;
        // The fresh read is kept in turn, which gives the next change dimensions to invalidate.
        EXPECT_EQ(FileCaches().gridDimensions(name), c.dimensions) << c.what;
    }
    // The manager outlives this test, and the block registered above names a file that is gone.
    GridManager()->reset();
}
