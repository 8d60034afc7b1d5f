// A save that fails part way must keep the old file: a full disk is stood in
// for by a file-size limit, with the limit's signal ignored so writes fail.

#include "core/CByteWriter.h"

#include <QDir>
#include <QFile>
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
