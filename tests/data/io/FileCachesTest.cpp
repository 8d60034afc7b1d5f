// The file caches are shared by the GUI thread and loading threads.

#include "common/QtPrinters.h"

#include "common/Plot3DFixtures.h"

#include "data/io/CFileCaches.h"
#include "data/io/CGridIO.h"
#include "data/io/CSolutionIO.h"

#include <QTemporaryDir>
#include <QtConcurrent>

#include <gtest/gtest.h>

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
            if (code != (grid ? 4 : 50) || dims != 1)
                wrong.fetchAndAddRelaxed(1);
        }
        if (round % 8 == 0)
            FileCaches().clear();
    });
    EXPECT_EQ(int(wrong), 0);
}
