// Remote file operations against the private SSH server: the job result
// pack, directories, transfers, busy refusals and an interrupted job.

#include "CSshTestFixture.h"

#include <QFileInfo>
#include <QSet>

#include <pwd.h>
#include <unistd.h>

namespace
{
// Each test starts with a logged-in connection and a scratch directory. The server runs on this
// machine, so a path below m_sDir names the same file for the remote job and for the local Qt
// calls that prepare and check it.
class SftpJobsTest : public CSshTestFixture
{
protected:
    void SetUp() override
    {
        CSshTestFixture::SetUp();
        // A fatal failure here makes the test framework skip the test body, so no test runs on a
        // connection that never came up.
        ASSERT_TRUE(connectWithKey(m_Connection));
        m_sDir = scratch();
    }
    // Turns a list of the pack into a set, since the order of directory entries is not part of
    // what the tests expect. A missing key gives an empty set.
    QSet<QString> set(const CDataPack& pack, const char* key) const
    {
        const QStringList list = pack.getParameterStringList(key, QStringList());
        return QSet<QString>(list.begin(), list.end());
    }
    CSshConnection m_Connection;
    QString m_sDir;
};

TEST_F(SftpJobsTest, AnEmptyPathGivesAnEmptyPack)
{
    const CDataPack info = m_Connection.pathInfo("");
    // The default comes back only if the pack has no JobInfo at all. That tells an empty pack from
    // a failed job's, which still names its job, as the missing path in the next test shows.
    EXPECT_TRUE(info.getParameterString("JobInfo", "none") == "none");
    EXPECT_FALSE(m_Connection.isExist(""));
}

TEST_F(SftpJobsTest, PathInfoDescribesOnePath)
{
    QDir().mkpath(m_sDir + "/sub");
    writeFile(m_sDir + "/file.txt", "x");
    // The directory cases cover a trailing slash, the root and a path ending in "..", which must
    // all be described like the plain directory. The missing path is a failed job, not a
    // successful one with IsExist false.
    struct SCase
    {
        QString path;
        bool success, exist, file, directory;
    } cases[] = {
        {m_sDir + "/file.txt", true, true, true, false},
        {m_sDir + "/sub", true, true, false, true},
        {m_sDir + "/sub/", true, true, false, true},
        {"/", true, true, false, true},
        {m_sDir + "/sub/..", true, true, false, true},
        {m_sDir + "/missing", false, false, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const CDataPack info = m_Connection.pathInfo(c.path);
        EXPECT_EQ(info.getParameterString("JobInfo", QString()), "pathInfo");
        // The default is true here, against false for the others, so a pack without the Success
        // entry would fail the case of the missing path.
        EXPECT_EQ(info.getParameterBool("Success", true), c.success);
        EXPECT_EQ(info.getParameterBool("IsExist", false), c.exist);
        EXPECT_EQ(info.getParameterBool("IsFile", false), c.file);
        EXPECT_EQ(info.getParameterBool("IsDirectory", false), c.directory);
    }
    EXPECT_EQ(m_Connection.pathInfo(m_sDir + "/missing").getParameterString("Error", QString()), "No such file");
    EXPECT_TRUE(m_Connection.isFile(m_sDir + "/file.txt"));
    EXPECT_TRUE(m_Connection.isDirectory(m_sDir + "/sub"));
}

TEST_F(SftpJobsTest, AListingHoldsDotButNeverDotDot)
{
    QDir().mkpath(m_sDir + "/sub");
    writeFile(m_sDir + "/a.txt", "a");
    writeFile(m_sDir + "/.hidden", "h");
    const CDataPack listing = m_Connection.listDirectory(m_sDir);
    EXPECT_EQ(listing.getParameterString("JobInfo", QString()), "listDirectory");
    // The directory itself is listed as ".", so a caller that walks a tree by these names has to
    // skip it or it would enter the same directory again.
    EXPECT_EQ(set(listing, "DirectoryList"), QSet<QString>({".", "sub"}));
    EXPECT_EQ(set(listing, "FileList"), QSet<QString>({"a.txt", ".hidden"}));
    // IsExist is not true even though the listing succeeded: existence has to be asked of
    // pathInfo.
    EXPECT_FALSE(listing.getParameterBool("IsExist", false));

    // A failed listing leaves both lists empty.
    const CDataPack missing = m_Connection.listDirectory(m_sDir + "/missing");
    EXPECT_FALSE(missing.getParameterBool("Success", true));
    EXPECT_TRUE(set(missing, "DirectoryList").isEmpty());
}

TEST_F(SftpJobsTest, DirectoriesAreCreatedLevelByLevelOrFoundExisting)
{
    EXPECT_TRUE(m_Connection.createDirectory(m_sDir + "/a/b", true));
    EXPECT_TRUE(QFileInfo(m_sDir + "/a").isDir());
    EXPECT_TRUE(QFileInfo(m_sDir + "/a/b").isDir());

    // An existing directory counts as created, but a file of that name does not. Without the
    // second argument set, a missing parent ("none") makes the call fail. The empty path and the
    // root leave nothing to create and succeed.
    EXPECT_TRUE(m_Connection.createDirectory(m_sDir + "/a", false));
    writeFile(m_sDir + "/file", "f");
    EXPECT_FALSE(m_Connection.createDirectory(m_sDir + "/file", false));
    EXPECT_FALSE(m_Connection.createDirectory(m_sDir + "/none/c", false));
    EXPECT_TRUE(m_Connection.createDirectory("", true));
    EXPECT_TRUE(m_Connection.createDirectory("/", true));
}

TEST_F(SftpJobsTest, ARelativePathIsCreatedBelowTheLoginDirectory)
{
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    // The path climbs out of the home directory: with a home of /home/u and a scratch directory
    // /tmp/t it is "../../tmp/t/rel/a". The job therefore has to cope with ".." parts as well as
    // with a start that is not the root.
    const QString relative = QDir(QString::fromLocal8Bit(entry->pw_dir)).relativeFilePath(m_sDir + "/rel/a");
    // An absolute path would let the test pass without trying the relative case.
    ASSERT_FALSE(relative.startsWith('/'));
    EXPECT_TRUE(m_Connection.createDirectory(relative, true));
    EXPECT_TRUE(QFileInfo(m_sDir + "/rel/a").isDir());
}

TEST_F(SftpJobsTest, FilesAreCreatedRenamedAndRemoved)
{
    EXPECT_TRUE(m_Connection.createFile(m_sDir + "/new"));
    EXPECT_EQ(readFile(m_sDir + "/new"), QByteArray());
    EXPECT_TRUE(m_Connection.renameFileOrDirectory(m_sDir + "/new", m_sDir + "/renamed"));
    EXPECT_TRUE(QFile::exists(m_sDir + "/renamed"));
    EXPECT_TRUE(m_Connection.removeFile(m_sDir + "/renamed"));
    EXPECT_FALSE(QFile::exists(m_sDir + "/renamed"));
    // Removing a file that is already gone is a failure, not a silent success.
    EXPECT_FALSE(m_Connection.removeFile(m_sDir + "/renamed"));
    QDir().mkpath(m_sDir + "/empty");
    EXPECT_TRUE(m_Connection.removeDirectory(m_sDir + "/empty"));
    EXPECT_FALSE(QFileInfo::exists(m_sDir + "/empty"));
}

TEST_F(SftpJobsTest, DataAndFilesTravelByteForByte)
{
    // Bytes that are not text in any codec.
    QByteArray data("line\r\n\0\xff\xfe\x80 end", 14);
    // The length of 14 given above is needed because the data holds a zero byte, which would
    // otherwise end it after the six bytes of "line\r\n". With this block the payload has 100014
    // bytes.
    data += QByteArray(100000, '\x9c');
    EXPECT_EQ(m_Connection.uploadData(data, m_sDir + "/data.bin"), 1);
    EXPECT_EQ(readFile(m_sDir + "/data.bin"), data);

    const QString local = m_sDir + "/copy.bin";
    // The last argument makes the call wait for the job; the result is then 1 for success and 0
    // for failure, not a job id.
    EXPECT_EQ(m_Connection.downloadFile(m_sDir + "/data.bin", local, true), 1);
    EXPECT_EQ(readFile(local), data);
    EXPECT_EQ(m_Connection.uploadFile(local, m_sDir + "/again.bin", true), 1);
    EXPECT_EQ(readFile(m_sDir + "/again.bin"), data);

    EXPECT_EQ(m_Connection.downloadFile(m_sDir + "/missing", m_sDir + "/nothing", true), 0);
    // A failed download must not leave an empty local file behind that looks like a result.
    EXPECT_FALSE(QFile::exists(m_sDir + "/nothing"));
}

TEST_F(SftpJobsTest, AnUnwaitedTransferGivesItsJobIdAndLeavesThePack)
{
    writeFile(m_sDir + "/source", "payload");
    const CDataPack before = m_Connection.pathInfo(m_sDir + "/source");
    // Without waiting, the value is the job's id, so it says nothing about success: a 1 here would
    // not mean what it means for a waited call.
    const qint64 jobId = m_Connection.uploadFile(m_sDir + "/source", m_sDir + "/target", false);
    EXPECT_GT(jobId, 0);
    // The target may exist before all bytes are in it, so the test polls for the content and not
    // for the file.
    EXPECT_TRUE(waitFor([&] { return readFile(m_sDir + "/target") == "payload"; }));
    EXPECT_EQ(m_Connection.pathInfo(m_sDir + "/source").getParameterString("JobInfo", QString()), "pathInfo");
}

TEST_F(SftpJobsTest, UnconnectedObjectsRefuseEveryJob)
{
    CSshConnection unconnected;
    EXPECT_TRUE(unconnected.pathInfo("/").getParameterString("JobInfo", "none") == "none");
    EXPECT_FALSE(unconnected.createDirectory(m_sDir + "/x", true));
    // Without a connection the transfers give -1, which a caller can tell from the 0 of a job that
    // ran and failed.
    EXPECT_EQ(unconnected.uploadFile("/etc/hostname", m_sDir + "/x", true), -1);
    EXPECT_EQ(unconnected.uploadData("x", m_sDir + "/x"), -1);
    EXPECT_EQ(unconnected.runProcess("true", false), -1);
}

TEST_F(SftpJobsTest, DirectoryTreesTravelWithoutLeavingTheirRoots)
{
    // Local tree: a file, a nested file, a link to a file inside and one to a file outside.
    const QString local = m_sDir + "/local";
    QDir().mkpath(local + "/nested");
    writeFile(local + "/top.txt", "top");
    writeFile(local + "/nested/deep.txt", "deep");
    writeFile(m_sDir + "/outside.txt", "outside");
    QFile::link(local + "/top.txt", local + "/inner-link");
    QFile::link(m_sDir + "/outside.txt", local + "/outer-link");
    // This link leads to the parent of the uploaded tree. Following it would take in the tree
    // itself again, without end.
    QFile::link(m_sDir, local + "/dir-link");

    // The link to a file inside the root is sent as that file's content; links that lead outside,
    // to a file or to a directory, are left out. Leaving them out does not make the upload fail.
    EXPECT_EQ(m_Connection.uploadDirectory(local, m_sDir + "/remote", true), 1);
    EXPECT_EQ(readFile(m_sDir + "/remote/top.txt"), "top");
    EXPECT_EQ(readFile(m_sDir + "/remote/nested/deep.txt"), "deep");
    EXPECT_EQ(readFile(m_sDir + "/remote/inner-link"), "top");
    EXPECT_FALSE(QFileInfo::exists(m_sDir + "/remote/outer-link"));
    EXPECT_FALSE(QFileInfo::exists(m_sDir + "/remote/dir-link"));

    // Back again: a linked remote directory is not entered.
    QFile::link("/etc", m_sDir + "/remote/etc-link");
    EXPECT_EQ(m_Connection.downloadDirectory(m_sDir + "/remote", m_sDir + "/back", true), 1);
    EXPECT_EQ(readFile(m_sDir + "/back/nested/deep.txt"), "deep");
    EXPECT_EQ(readFile(m_sDir + "/back/inner-link"), "top");
    EXPECT_FALSE(QFileInfo::exists(m_sDir + "/back/etc-link"));

    // A local link where a remote directory goes is never written through.
    const QString elsewhere = m_sDir + "/elsewhere";
    QDir().mkpath(elsewhere);
    QDir().mkpath(m_sDir + "/guarded");
    QFile::link(elsewhere, m_sDir + "/guarded/nested");
    // "nested" is a directory in the remote tree, but its place below "guarded" is taken by a link
    // to "elsewhere". The whole job reports failure, and the link's target stays empty.
    EXPECT_EQ(m_Connection.downloadDirectory(m_sDir + "/remote", m_sDir + "/guarded", true), 0);
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

TEST_F(SftpJobsTest, AWaitedCallDuringAWaitedJobIsRefusedAndTheJobCompletes)
{
    // 4 << 20 is 4194304 bytes, so that progress is reported while the download still runs.
    const QByteArray data(4 << 20, 'q');
    writeFile(m_sDir + "/big", data);
    QStringList answers;
    // The signal arrives while the downloadFile call below is still waiting, so the calls made
    // here are nested in it on the same connection.
    QObject::connect(&m_Connection, &IRemoteConnection::SignalJobTransferProgress, [&](qint64, qint64, qint64) {
        // One round of nested calls is enough; later progress signals find the answers filled and
        // return.
        if (!answers.isEmpty())
            return;
        answers << m_Connection.pathInfo(m_sDir + "/big").getParameterString("JobInfo", "empty")
                << QString::number(m_Connection.createDirectory(m_sDir + "/x", false))
                << QString::number(m_Connection.uploadFile(m_sDir + "/big", m_sDir + "/y", true))
                << QString::number(m_Connection.uploadData("z", m_sDir + "/z"));
    });
    EXPECT_EQ(m_Connection.downloadFile(m_sDir + "/big", m_sDir + "/copy", true), 1);
    // In order: an empty pack, so the default text; false as "0"; 0 for the file upload; -1 for
    // the data upload. A busy connection thus gives 0 for uploadFile where an unconnected one
    // gives -1.
    EXPECT_EQ(answers, QStringList({"empty", "0", "0", "-1"}));
    EXPECT_EQ(readFile(m_sDir + "/copy").size(), data.size());
}

TEST_F(SftpJobsTest, AJobCutOffByALostConnectionFailsAndAReconnectWorks)
{
    writeFile(m_sDir + "/file", "x");
    // The server ends its sessions before the job starts: the client still takes itself
    // for connected, and the job meets the lost connection at its first request.
    server().dropSessions();
    EXPECT_EQ(m_Connection.downloadFile(m_sDir + "/file", m_sDir + "/copy", true), 0);
    // The connection learns of the loss from the failed job, and from then on no longer reports
    // itself as connected.
    EXPECT_FALSE(m_Connection.isConnected());
    EXPECT_FALSE(QFile::exists(m_sDir + "/copy"));
    // The caller tells the loss, in the program's words: the connection shows no box of its own.
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    // Only the start is compared; the rest of the text is left open.
    EXPECT_TRUE(m_Connection.errorString().startsWith(
        QString("The connection to %1@127.0.0.1:%2 was lost").arg(server().user()).arg(server().port())))
        << m_Connection.errorString().toStdString();

    // The same object is used again, so a lost session must not leave it in a state that blocks
    // the next log-in.
    ASSERT_TRUE(connectWithKey(m_Connection));
    EXPECT_TRUE(m_Connection.pathInfo(m_sDir).getParameterBool("IsDirectory", false));
}
}
