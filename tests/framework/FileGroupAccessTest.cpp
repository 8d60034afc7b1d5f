/*
 * Checks handing a file or folder tree to another group, on real files in temporary folders. The
 * helpers find a group the process may use and read back owner group and mode, which the tests
 * compare with what setFileOSGroup reports. What can be tried depends on the user running the
 * tests, so those that need a second group, or need to be or not to be root, skip themselves
 * otherwise.
 */
#include "framework/CFileGroupAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace
{
// A group other than the current one that this process may hand files to; empty when there is none.
QString otherUsableGroup()
{
    // Root may give files to any group, so a few fixed ids are tried; another user may only use
    // groups it belongs to. With more than 256 groups getgroups returns -1, the loop adds nothing
    // and the result is empty.
    QVector<gid_t> candidates;
    if (geteuid() == 0) {
        candidates = {1, 2, 3, 100};
    } else {
        gid_t groups[256];
        const int n = getgroups(256, groups);
        for (int i = 0; i < n; ++i)
            candidates.append(groups[i]);
    }
    // Groups without a name entry are passed over, since setFileOSGroup takes a name.
    for (gid_t gid : candidates)
        if (gid != getegid())
            if (const group* g = getgrgid(gid))
                return QString::fromLocal8Bit(g->gr_name);
    return QString();
}

// lstat reads a symbolic link itself, not its target, which the check of the link's own group
// relies on.
gid_t groupOf(const QString& path)
{
    struct stat info;
    lstat(QFile::encodeName(path).constData(), &info);
    return info.st_gid;
}

mode_t modeOf(const QString& path)
{
    struct stat info;
    lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}
}

TEST(FileGroupAccess, EmptyGroupMissingPathAndUnknownGroup)
{
    QTemporaryDir dir;
    // An empty group asks for no change and succeeds even when the path is missing.
    EXPECT_TRUE(CFileGroupAccess::setFileOSGroup(dir.filePath("missing"), QString()));
    EXPECT_FALSE(CFileGroupAccess::setFileOSGroup(dir.filePath("missing"), "users"));
    touch(dir.filePath("case.tavlo"));
    EXPECT_FALSE(CFileGroupAccess::setFileOSGroup(dir.filePath("case.tavlo"), "no-such-group-xyz"));
}

TEST(FileGroupAccess, NamesFromDataNeverReachAShell)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // A shell started from here would create x in this folder, where the check below looks for it.
    // The calls' results don't matter, only that x is absent.
    QDir::setCurrent(dir.path());
    const QString file = dir.filePath("run;touch x");
    touch(file);
    const QString group = otherUsableGroup();
    CFileGroupAccess::setFileOSGroup(file, group.isEmpty() ? QString("users") : group);
    CFileGroupAccess::setFileOSGroup(dir.filePath("case.tavlo;touch x"), "users");
    CFileGroupAccess::setFileOSGroup(file, "users;touch x");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x")));
    QDir::setCurrent(previous);
}

TEST(FileGroupAccess, HandsTheTreeToTheGroupAndOpensThePathOnly)
{
    const QString groupName = otherUsableGroup();
    if (groupName.isEmpty())
        GTEST_SKIP() << "no second group available";
    const gid_t gid = getgrnam(groupName.toLocal8Bit().constData())->gr_gid;
    QTemporaryDir dir;
    const QString run = dir.filePath("run");
    ASSERT_TRUE(QDir().mkpath(run + "/sub"));
    touch(run + "/sub/out.dat");
    QFile::link(run + "/sub/out.dat", run + "/link");
    // A mode unlike the top folder's final 0770, to show that only the named path has its
    // permissions changed while the group reaches everything below it.
    chmod(QFile::encodeName(run + "/sub").constData(), 0700);

    EXPECT_TRUE(CFileGroupAccess::setFileOSGroup(run, groupName));
    EXPECT_EQ(groupOf(run), gid);
    EXPECT_EQ(groupOf(run + "/sub"), gid);
    EXPECT_EQ(groupOf(run + "/sub/out.dat"), gid);
    EXPECT_EQ(groupOf(run + "/link"), gid);
    EXPECT_EQ(modeOf(run), mode_t(0770));
    EXPECT_EQ(modeOf(run + "/sub"), mode_t(0700));
    // Already in the group: nothing to do, still true.
    EXPECT_TRUE(CFileGroupAccess::setFileOSGroup(run, groupName));
}

TEST(FileGroupAccess, AnotherUsersFileIsLeftAlone)
{
    const QString groupName = otherUsableGroup();
    if (geteuid() != 0 || groupName.isEmpty())
        GTEST_SKIP() << "needs to give a file away";
    QTemporaryDir dir;
    const QString file = dir.filePath("theirs.tavlo");
    touch(file);
    // Owner 1 is no longer this process; gid_t(-1) leaves the group as it was.
    ASSERT_EQ(chown(QFile::encodeName(file).constData(), 1, gid_t(-1)), 0);
    const gid_t before = groupOf(file);
    const mode_t mode = modeOf(file);
    // Skipping a file that belongs to someone else counts as success.
    EXPECT_TRUE(CFileGroupAccess::setFileOSGroup(file, groupName));
    EXPECT_EQ(groupOf(file), before);
    EXPECT_EQ(modeOf(file), mode);
}

TEST(FileGroupAccess, AnUnreadableDirectoryIsReportedAsAFailure)
{
    const QString groupName = otherUsableGroup();
    // Root reads a directory whatever its mode, so the failure can't be provoked there.
    if (geteuid() == 0 || groupName.isEmpty())
        GTEST_SKIP() << "needs a second group and a directory this process cannot read";
    QTemporaryDir dir;
    const QString run = dir.filePath("run");
    const QByteArray locked = QFile::encodeName(run + "/locked");
    ASSERT_TRUE(QDir().mkpath(run + "/locked"));
    touch(run + "/locked/out.dat");
    chmod(locked.constData(), 0);
    EXPECT_FALSE(CFileGroupAccess::setFileOSGroup(run, groupName));
    // Access is given back so that QTemporaryDir can remove the tree; the check above is an EXPECT
    // so that this line runs even when it fails.
    chmod(locked.constData(), 0700);
}
