// The order in which a results folder's layout files are taken when asked by step.

#include "modules/common/BlockImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

// Creates layout files out of order and checks that they are returned by numeric step, then by
// name: t3 comes before t0012, which counts as 12, and b-t20 before c-t20. The file without a step
// comes first, notes.txt is left out, and the paths returned are absolute.
TEST(BlockImportOrderTest, LayoutFilesByStepThenName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"c-t20.fvlayout", "a-t0012.fvlayout", "final.fvlayout", "b-t20.fvlayout",
                             "z-t3.fvlayout", "notes.txt"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList names;
    for (const QString& path : BlockImport::layoutFiles(folder.path(), BlockImport::LayoutOrderByStep)) {
        EXPECT_TRUE(QDir::isAbsolutePath(path)) << path.toStdString();
        names << QFileInfo(path).fileName();
    }
    EXPECT_EQ(names, QStringList({"final.fvlayout", "z-t3.fvlayout", "a-t0012.fvlayout", "b-t20.fvlayout",
                                  "c-t20.fvlayout"}));
}
