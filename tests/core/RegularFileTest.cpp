// Readers open only regular files: everything else a path can name is refused
// before it is opened, with why, and a named pipe is never waited on.

#include "core/RegularFile.h"

#include "common/CPipeGuard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace
{
// A socket bound at the path, closed (its file stays) when the test ends.
class CBoundSocket
{
public:
    // Binding creates the socket's file at the path. If the socket can't be made or the name is
    // too long, the constructor returns early and bound() stays false, so callers must check it.
    explicit CBoundSocket(const QString& path)
    {
        m_nSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // A name as long as sun_path is refused too, which leaves room for the terminating zero
        // that the zeroed address supplies.
        if (m_nSocket < 0 || size_t(name.size()) >= sizeof(address.sun_path))
            return;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        m_bBound = ::bind(m_nSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~CBoundSocket()
    {
        if (m_nSocket >= 0)
            ::close(m_nSocket);
    }
    bool bound() const { return m_bBound; }

private:
    int m_nSocket = -1;
    bool m_bBound = false;
};
} // namespace

TEST(RegularFile, OnlyARegularFileOrALinkToOneIsOpenedAndEverythingElseSaysWhatItIs)
{
    // Declared first so that it is destroyed last, after the pipe guard and the socket whose files
    // lie in it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto path = [&dir](const char* name) { return dir.filePath(name); };
    QFile plain(path("plain.q"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("line 1\nline 2\n");
    plain.close();
    ASSERT_TRUE(QFile::link(path("plain.q"), path("to-plain.q")));
    ASSERT_TRUE(QDir().mkdir(path("folder.q")));
    CPipeGuard pipe(path("pipe.q"));
    ASSERT_TRUE(pipe.made());
    ASSERT_TRUE(QFile::link(path("pipe.q"), path("to-pipe.q")));
    // Nothing creates gone.q, so this link has no target.
    ASSERT_TRUE(QFile::link(path("gone.q"), path("dangling.q")));
    CBoundSocket socket(path("socket.q"));
    ASSERT_TRUE(socket.bound());

    // Links are judged by what they lead to, so to-pipe.q gives the pipe's own message. A path
    // that runs through a regular file, as plain.q/inside.q does, counts as not existing.
    const struct
    {
        QString path;
        QString problem; // empty: a regular file
    } cases[] = {
        {path("plain.q"), ""},
        {path("to-plain.q"), ""},
        {path("folder.q"), "it is a directory, not a file"},
        {path("pipe.q"), "it is a named pipe (FIFO), not a regular file"},
        {path("to-pipe.q"), "it is a named pipe (FIFO), not a regular file"},
        {path("socket.q"), "it is a socket, not a regular file"},
        {"/dev/null", "it is a character device, not a regular file"},
        {path("dangling.q"), "it is a link to " + path("gone.q") + ", which does not exist"},
        {path("missing.q"), "the file does not exist"},
        {path("plain.q/inside.q"), "the file does not exist"},
        {"", "no file is named"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(RegularFile::problem(c.path), c.problem);
        QFile file(c.path);
        // A marker that must survive a successful open: the reason is written on failure alone.
        QString why = "untouched";
        const bool opened = RegularFile::open(file, QIODevice::ReadOnly | QIODevice::Text, &why);
        EXPECT_EQ(opened, c.problem.isEmpty());
        if (!opened) {
            EXPECT_EQ(why, c.problem);
            EXPECT_FALSE(file.isOpen());
            continue;
        }
        EXPECT_EQ(why, "untouched");
        EXPECT_EQ(file.fileName(), c.path);
        EXPECT_EQ(file.size(), 14);
        EXPECT_EQ(file.readLine(), QByteArray("line 1\n"));
        // Each line is 7 bytes with its newline, so the file has 14 and the second line starts at
        // offset 7. The seek also shows that the opened file can be repositioned.
        EXPECT_TRUE(file.seek(7));
        EXPECT_EQ(file.readAll(), QByteArray("line 2\n"));
    }
    // Checked after the loop, when both the pipe and the link to it have been through problem()
    // and open().
    EXPECT_EQ(pipe.readers(), 0);
}

TEST(RegularFile, AFileThatCannotBeOpenedGivesTheSystemsReason)
{
    // Root bypasses permission bits, so the open expected to fail below would succeed.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root opens every file";
    QTemporaryDir dir;
    QFile locked(dir.filePath("locked.q"));
    ASSERT_TRUE(locked.open(QIODevice::WriteOnly));
    locked.close();
    // Write permission alone denies reading even to the file's owner.
    ASSERT_TRUE(locked.setPermissions(QFileDevice::WriteOwner));
    QString why;
    // problem() judges what kind of thing the path names, not whether it may be read, so it finds
    // nothing wrong here; the refusal comes from the open itself, with the system's text.
    EXPECT_EQ(RegularFile::problem(locked.fileName()), "");
    EXPECT_FALSE(RegularFile::open(locked, QIODevice::ReadOnly, &why));
    EXPECT_EQ(why, "Permission denied");
}
