#include "framework/FileChecks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace
{
bool writeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

// Each test's files live in a folder of its own, removed after it.
class FileChecksInFolder : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    // A path in the folder, with a file written there when asked.
    QString path(const char* name, bool written = false)
    {
        const QString named = folder.filePath(name);
        if (written)
            EXPECT_TRUE(writeFile(named));
        return named;
    }

    QTemporaryDir folder;
};
} // namespace

TEST_F(FileChecksInFolder, AnswerFromTheDiskOutsideAScope)
{
    const QString grid = path("grid.xyz");
    EXPECT_FALSE(FileChecks::isFile(grid));
    ASSERT_TRUE(writeFile(grid));
    EXPECT_TRUE(FileChecks::isFile(grid));
    ASSERT_TRUE(QFile::remove(grid));
    EXPECT_FALSE(FileChecks::isFile(grid));
    // No name and a folder name no file.
    EXPECT_FALSE(FileChecks::isFile(QString()));
    EXPECT_FALSE(FileChecks::isFile(folder.path()));
}

TEST_F(FileChecksInFolder, AScopeKeepsTheFirstAnswerOfEachNameUntilItsOutermostEnds)
{
    const QString kept = path("kept.xyz", true);
    const QString late = path("late.xyz");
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

TEST_F(FileChecksInFolder, AScopeKeepsTheLastFileItOpenedOpenForTheNextReaderOfItsPathAndMode)
{
    const QString first = path("first.x", true);
    const QString second = path("second.x", true);
    const QIODevice::OpenMode mode = QIODevice::ReadOnly | QIODevice::Unbuffered;
    QFile own;
    // Outside a scope each reader opens its own.
    EXPECT_EQ(FileChecks::openForReading(first, mode, own), &own);
    EXPECT_TRUE(own.isOpen());
    own.close();
    QString why;
    EXPECT_EQ(FileChecks::openForReading(folder.filePath("none.x"), mode, own, &why), nullptr);
    EXPECT_EQ(why, QString("the file does not exist"));
    {
        const FileChecks::CScope scope;
        QFile unused;
        QFile* kept = FileChecks::openForReading(first, mode, unused);
        ASSERT_NE(kept, nullptr);
        EXPECT_NE(kept, &unused);
        EXPECT_FALSE(unused.isOpen());
        EXPECT_EQ(kept->fileName(), first);
        ASSERT_TRUE(kept->seek(1));
        {
            const FileChecks::CScope inner;
            EXPECT_EQ(FileChecks::openForReading(first, mode, unused), kept);
        }
        // The same file, where the last reader left it.
        EXPECT_EQ(FileChecks::openForReading(first, mode, unused), kept);
        EXPECT_EQ(kept->pos(), 1);
        // Another path, or another mode, is opened anew.
        QFile* other = FileChecks::openForReading(second, mode, unused);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->fileName(), second);
        QFile* text = FileChecks::openForReading(second, QIODevice::ReadOnly | QIODevice::Text, unused);
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->openMode().testFlag(QIODevice::Text));
        // What does not open is refused inside a scope too, with its reason.
        why.clear();
        EXPECT_EQ(FileChecks::openForReading(folder.path(), mode, unused, &why), nullptr);
        EXPECT_EQ(why, QString("it is a directory, not a file"));
    }
    EXPECT_EQ(FileChecks::openForReading(second, mode, own), &own);
}

TEST_F(FileChecksInFolder, AScopeKeepsTheFirstStatusOfEachPathUntilItsOutermostEnds)
{
    const QString kept = path("kept.xyz", true);
    const QString late = path("late.xyz");
    struct stat status;
    EXPECT_FALSE(FileChecks::status(late, status));
    EXPECT_FALSE(FileChecks::status(QString(), status));
    ASSERT_TRUE(FileChecks::status(kept, status));
    EXPECT_EQ(status.st_size, 1);
    {
        const FileChecks::CScope outer;
        ASSERT_TRUE(FileChecks::status(kept, status));
        EXPECT_FALSE(FileChecks::status(late, status));
        // Grown and made inside the scope: both read as first looked at.
        QFile grown(kept);
        ASSERT_TRUE(grown.open(QIODevice::Append) && grown.write("yz") == 2);
        grown.close();
        ASSERT_TRUE(writeFile(late));
        {
            const FileChecks::CScope inner;
            status.st_size = -1;
            ASSERT_TRUE(FileChecks::status(kept, status));
            EXPECT_EQ(status.st_size, 1);
        }
        EXPECT_FALSE(FileChecks::status(late, status));
        status.st_size = -1;
        ASSERT_TRUE(FileChecks::status(kept, status));
        EXPECT_EQ(status.st_size, 1);
    }
    ASSERT_TRUE(FileChecks::status(kept, status));
    EXPECT_EQ(status.st_size, 3);
    EXPECT_TRUE(FileChecks::status(late, status));
}
