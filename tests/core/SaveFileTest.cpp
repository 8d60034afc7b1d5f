// A save that fails part way must keep the old file: a full disk is stood in
// for by a file-size limit, with the limit's signal ignored so writes fail. A
// save over what is no regular file is refused.

#include "core/CByteWriter.h"
#include "core/SaveFile.h"

#include "common/CPipeGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace
{
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_Old);
        m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_Old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_OldHandler);
    }

private:
    rlimit m_Old{};
    void (*m_OldHandler)(int) = nullptr;
};
}

TEST(SaveFile, AWriteThatDoesNotFitKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("state.bin");
    CByteWriter old;
    old << QByteArray("old contents");
    ASSERT_TRUE(old.saveToFile(path));

    CByteWriter big;
    big << QByteArray(4096, 'x');
    {
        FileSizeLimit limit(8);
        EXPECT_FALSE(big.saveToFile(path));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old.bytes());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"state.bin"});
}

// Parts written after a writer's bytes make the file the writer would make with them in it; one
// that does not fit keeps the old file.
TEST(SaveFile, PartsFollowTheWritersBytesAsTheyAre)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("state.bin");
    const QByteArray display(100000, 'd');
    CByteWriter whole;
    whole << QString("Dravo") << 2.5 << display << QByteArray() << qint32(7);
    CByteWriter head;
    head << QString("Dravo") << 2.5;
    head.appendLengthOf(display);
    CByteWriter tail;
    tail.appendLengthOf(QByteArray());
    tail << qint32(7);
    ASSERT_TRUE(head.saveToFile(path, nullptr, {display, tail.bytes()}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), whole.bytes());
    file.close();

    {
        FileSizeLimit limit(4096);
        QString why;
        EXPECT_FALSE(head.saveToFile(path, &why, {display, tail.bytes()}));
        EXPECT_FALSE(why.isEmpty());
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), whole.bytes());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"state.bin"});
}

// A save never puts a file in the place of what is no regular file: a directory, a named pipe
// (never opened, so nothing waits) or a link to a device stays as it was, and why is told. A
// regular file and a link to one are written.
TEST(SaveFile, WhatIsNoRegularFileIsNeverReplaced)
{
    QTemporaryDir dir;
    const auto path = [&dir](const char* name) { return dir.filePath(name); };
    ASSERT_TRUE(QDir().mkdir(path("folder")));
    CPipeGuard pipe(path("pipe"));
    ASSERT_TRUE(pipe.made());
    ASSERT_TRUE(QFile::link("/dev/null", path("null")));
    ASSERT_TRUE(QFile::link(path("target"), path("to-target")));
    CByteWriter bytes;
    bytes << QByteArray("new contents");
    const struct
    {
        const char* name;
        QString why; // empty: written
    } cases[] = {
        {"folder", "it is a directory, not a file"},
        {"pipe", "it is a named pipe (FIFO), not a regular file"},
        {"null", "it is a character device, not a regular file"},
        {"plain", ""},
        {"to-target", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QFileInfo before(path(c.name));
        QString why = "untouched";
        EXPECT_EQ(bytes.saveToFile(path(c.name), &why), c.why.isEmpty());
        // Through a save file of its own, as every other writer commits.
        QSaveFile file(path(c.name));
        const bool opened = file.open(QIODevice::WriteOnly);
        QString committed = "untouched";
        const bool written = opened && file.write("x") == 1 && commitSaveFile(file, &committed);
        if (c.why.isEmpty()) {
            EXPECT_TRUE(written);
            EXPECT_EQ(why, "untouched");
            EXPECT_TRUE(QFileInfo(path(c.name)).isFile());
        } else {
            EXPECT_EQ(why, c.why);
            EXPECT_FALSE(written);
            if (opened) {
                EXPECT_EQ(committed, c.why);
            }
            const QFileInfo after(path(c.name));
            EXPECT_EQ(after.isDir(), before.isDir());
            EXPECT_EQ(after.isSymLink(), before.isSymLink());
            EXPECT_FALSE(after.isFile() && !after.isSymLink());
        }
    }
    EXPECT_EQ(pipe.readers(), 0);
    EXPECT_TRUE(QFileInfo(path("target")).isFile());
}
