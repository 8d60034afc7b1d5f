#include "framework/FileChecks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
bool writeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}
} // namespace

TEST(FileChecks, AnswerFromTheDiskOutsideAScope)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("grid.xyz");
    EXPECT_FALSE(FileChecks::isFile(path));
    ASSERT_TRUE(writeFile(path));
    EXPECT_TRUE(FileChecks::isFile(path));
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(FileChecks::isFile(path));
    // No name and a folder name no file.
    EXPECT_FALSE(FileChecks::isFile(QString()));
    EXPECT_FALSE(FileChecks::isFile(folder.path()));
}

TEST(FileChecks, AScopeKeepsTheFirstAnswerOfEachNameUntilItsOutermostEnds)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString kept = folder.filePath("kept.xyz");
    const QString late = folder.filePath("late.xyz");
    ASSERT_TRUE(writeFile(kept));
    {
        const FileChecks::CScope outer;
        EXPECT_TRUE(FileChecks::isFile(kept));
        EXPECT_FALSE(FileChecks::isFile(late));
        ASSERT_TRUE(QFile::remove(kept));
        ASSERT_TRUE(writeFile(late));
        {
            const FileChecks::CScope inner;
            EXPECT_TRUE(FileChecks::isFile(kept));
            EXPECT_FALSE(FileChecks::isFile(late));
        }
        // The inner scope's end keeps the outer one's answers.
        EXPECT_TRUE(FileChecks::isFile(kept));
        EXPECT_FALSE(FileChecks::isFile(late));
        // A name first asked now is looked up.
        EXPECT_FALSE(FileChecks::isFile(folder.filePath("other.xyz")));
        EXPECT_FALSE(FileChecks::isFile(QString()));
    }
    EXPECT_FALSE(FileChecks::isFile(kept));
    EXPECT_TRUE(FileChecks::isFile(late));
}
