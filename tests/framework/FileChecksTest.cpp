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

TEST(FileChecks, AScopeKeepsTheLastFileItOpenedOpenForTheNextReaderOfItsPathAndMode)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString first = folder.filePath("first.x");
    const QString second = folder.filePath("second.x");
    ASSERT_TRUE(writeFile(first));
    ASSERT_TRUE(writeFile(second));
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
