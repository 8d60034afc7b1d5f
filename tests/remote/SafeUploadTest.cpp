// Uploads that replace a remote file only once it is whole, against the
// private SSH server, directly and through a relay that cuts the link; a
// connect to a server that never answers, ended by the caller at once.

#include "CSshTestFixture.h"

#include "common/CTestPasswordSshServer.h"
#include "common/CTestRelay.h"
#include "common/CTestSilentServer.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <memory>

#include <unistd.h>

namespace
{
class SafeUploadTest : public CSshTestFixture
{
protected:
    // Bytes that differ from position to position, so a shifted or cut copy shows.
    static QByteArray pattern(int size, char seed)
    {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char((i * 31 + seed) % 251);
        return bytes;
    }
    static QStringList entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // A fresh folder holding an old copy at wing.grd (the target) and a new local.grd to replace it.
    struct SCopies
    {
        QString folder;
        QString target;
        QString local;
        QByteArray old;
        QByteArray fresh;
    };
    static SCopies copies(int freshSize)
    {
        SCopies c{scratch(), QString(), QString(), pattern(70'000, 'o'), pattern(freshSize, 'n')};
        c.target = c.folder + "/wing.grd";
        c.local = c.folder + "/local.grd";
        EXPECT_TRUE(writeFile(c.target, c.old));
        EXPECT_TRUE(writeFile(c.local, c.fresh));
        return c;
    }
    // Logs in as the user on the in-process password server, which serves this computer's files.
    static bool connectToFiles(CSshConnection& connection, const char* user)
    {
        CTestPasswordSshServer& files = CTestPasswordSshServer::instance();
        if (!files.isRunning()) {
            ADD_FAILURE() << files.failure().toStdString();
            return false;
        }
        CSshClient::setKnownHostsFile(files.knownHostsFile());
        return connection.startConnectionPassword("127.0.0.1", files.port(), user, CTestPasswordSshServer::password());
    }
};
} // namespace

TEST_F(SafeUploadTest, ATransferCutOffMidwayKeepsTheOldCopyAndTheNextOneReplacesIt)
{
    const QString folder = scratch();
    const QString target = folder + "/remote/wing.grd";
    QDir().mkpath(folder + "/remote");
    const QByteArray old = pattern(1'179'648, 'o');
    const QByteArray fresh = pattern(4'160'000, 'n');
    ASSERT_TRUE(writeFile(target, old));
    ASSERT_TRUE(writeFile(folder + "/wing.grd", fresh));

    // The link breaks after 1.5 MB from client to server, in the middle of the file.
    CTestRelay relay(quint16(server().port()), 0, 1'500'000);
    ASSERT_NE(relay.port(), 0);
    CSshClient::setKnownHostsFile(knownHostsForPort(folder, relay.port()));
    CSshConnection cut;
    ASSERT_TRUE(cut.startConnectionKeyFile("127.0.0.1", relay.port(), server().user(), server().keyFile()));
    EXPECT_EQ(cut.uploadFile(folder + "/wing.grd", target, true), 0);
    EXPECT_TRUE(relay.cut());
    EXPECT_FALSE(cut.isConnected());
    EXPECT_FALSE(cut.errorString().isEmpty());
    EXPECT_EQ(readFile(target), old);

    CSshClient::setKnownHostsFile(server().knownHostsFile());
    CSshConnection whole;
    ASSERT_TRUE(connectWithKey(whole));
    EXPECT_EQ(whole.uploadFile(folder + "/wing.grd", target, true), 1);
    EXPECT_EQ(readFile(target), fresh);
    EXPECT_EQ(whole.fileSize(target), fresh.size());
    // The partial copy the cut left went with the upload that followed.
    EXPECT_EQ(entries(folder + "/remote"), QStringList("wing.grd"));
}

TEST_F(SafeUploadTest, AnUploadThatCannotTakeItsPlaceRemovesItsCopyAndNamesTheFile)
{
    const QString folder = scratch();
    ASSERT_TRUE(writeFile(folder + "/grid.bin", pattern(300'000, 'a')));
    // A non-empty folder stands where the file should go: the finished copy cannot replace it.
    QDir().mkpath(folder + "/remote/grid.bin");
    ASSERT_TRUE(writeFile(folder + "/remote/grid.bin/inside", "kept"));
    CSshConnection connection;
    ASSERT_TRUE(connectWithKey(connection));
    EXPECT_EQ(connection.uploadFile(folder + "/grid.bin", folder + "/remote/grid.bin", true), 0);
    EXPECT_TRUE(connection.errorString().startsWith(folder + "/remote/grid.bin: ")) << connection.errorString().toStdString();
    EXPECT_EQ(entries(folder + "/remote"), QStringList("grid.bin"));
    EXPECT_EQ(readFile(folder + "/remote/grid.bin/inside"), "kept");
    // The connection stays usable.
    EXPECT_EQ(connection.uploadFile(folder + "/grid.bin", folder + "/remote/other.bin", true), 1);
    EXPECT_EQ(readFile(folder + "/remote/other.bin"), pattern(300'000, 'a'));
}

TEST_F(SafeUploadTest, SizesAreReportedForFilesOnly)
{
    const QString folder = scratch();
    ASSERT_TRUE(writeFile(folder + "/empty", QByteArray()));
    ASSERT_TRUE(writeFile(folder + "/some", QByteArray(70'001, 's')));
    CSshConnection connection;
    ASSERT_TRUE(connectWithKey(connection));
    EXPECT_EQ(connection.fileSize(folder + "/empty"), 0);
    EXPECT_EQ(connection.fileSize(folder + "/some"), 70'001);
    EXPECT_EQ(connection.fileSize(folder), -1);
    EXPECT_EQ(connection.fileSize(folder + "/missing"), -1);
}

// A folder the account cannot create gives the server's reason with the path.
TEST_F(SafeUploadTest, AFailedDirectoryCreationSaysWhy)
{
    const QString folder = scratch();
    ASSERT_TRUE(writeFile(folder + "/plain", "x"));
    CSshConnection connection;
    ASSERT_TRUE(connectWithKey(connection));
    EXPECT_FALSE(connection.createDirectory(folder + "/plain", false));
    EXPECT_EQ(connection.errorString(), folder + "/plain exists and is not a directory");
    if (getuid() == 0)
        return; // The owner of everything may write anywhere.
    QDir().mkpath(folder + "/locked");
    QFile::setPermissions(folder + "/locked", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(connection.createDirectory(folder + "/locked/grids", false));
    EXPECT_EQ(connection.errorString(), folder + "/locked/grids: Permission denied");
    QFile::setPermissions(folder + "/locked", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A server that takes the connection and then says nothing: ending the connection makes the
// waiting connect return at once, well before its own time-out of 100 s, with no message.
TEST_F(SafeUploadTest, EndingAConnectToAServerThatNeverAnswersReturnsAtOnce)
{
    CTestSilentServer silent;
    ASSERT_TRUE(silent.isListening());
    CSshConnection connection;
    QTimer::singleShot(300, [&] { connection.endConnection(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(connection.startConnectionKeyFile("127.0.0.1", silent.serverPort(), "u", server().keyFile()));
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_GT(silent.held(), 0);
    settle();
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

// A server that stops answering in the middle of an upload: ending the connection returns the
// waited upload at once, the session's thread is cut loose without waiting for the server, and
// the old copy stays.
TEST_F(SafeUploadTest, EndingAnUploadToAServerThatStoppedAnsweringReturnsAtOnce)
{
    const QString folder = scratch();
    const QString target = folder + "/wing.grd";
    const QByteArray old = pattern(100'000, 'o');
    ASSERT_TRUE(writeFile(target, old));
    ASSERT_TRUE(writeFile(folder + "/local.grd", pattern(4'160'000, 'n')));
    CTestRelay relay(quint16(server().port()), 0, 1'500'000, CTestRelay::Hold);
    CSshClient::setKnownHostsFile(knownHostsForPort(folder, relay.port()));
    auto connection = std::make_unique<CSshConnection>();
    ASSERT_TRUE(connection->startConnectionKeyFile("127.0.0.1", relay.port(), server().user(), server().keyFile()));
    QTimer::singleShot(1000, [&] { connection->endConnection(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(connection->uploadFile(folder + "/local.grd", target, true), 0);
    connection.reset();
    settle();
    // The connection's own time-out is 100 s.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_TRUE(relay.cut());
    EXPECT_EQ(readFile(target), old);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

// Cancel (the connection ended) in the middle of an upload over a link that still works: the
// hidden partial copy goes before the session ends, and the old copy stays.
TEST_F(SafeUploadTest, EndingAnUploadOverAWorkingLinkRemovesItsPartialCopy)
{
    const QString folder = scratch();
    const QString target = folder + "/wing.grd";
    const QByteArray old = pattern(100'000, 'o');
    const qint64 size = 16'000'000;
    ASSERT_TRUE(writeFile(target, old));
    ASSERT_TRUE(writeFile(folder + "/local.grd", pattern(int(size), 'n')));
    CTestRelay relay(quint16(server().port()), 20);
    CSshClient::setKnownHostsFile(knownHostsForPort(folder, relay.port()));
    auto connection = std::make_unique<CSshConnection>();
    ASSERT_TRUE(connection->startConnectionKeyFile("127.0.0.1", relay.port(), server().user(), server().keyFile()));
    qint64 endedAt = -1;
    QObject::connect(connection.get(), &IRemoteConnection::SignalJobTransferProgress,
                     [&](qint64, qint64 done, qint64 total) {
                         if (endedAt < 0 && done < total) {
                             endedAt = done;
                             connection->endConnection();
                         }
                     });
    EXPECT_EQ(connection->uploadFile(folder + "/local.grd", target, true), 0);
    ASSERT_GT(endedAt, 0);
    connection.reset();
    EXPECT_TRUE(waitFor([&] { return !QFile::exists(folder + "/.wing.grd.part"); }, 5000));
    EXPECT_EQ(entries(folder), QStringList({"known_hosts_relay", "local.grd", "wing.grd"}));
    EXPECT_EQ(readFile(target), old);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

// A server without the replacing rename: the old copy moves aside, the new one takes its name, then
// the old one goes. A link broken between the two renames, or after the second before its answer
// came, leaves the old copy whole under its hidden name, which the failure names, and no message
// box; an end the server may have carried out is told as unconfirmed. The next upload puts the new
// copy in place and clears both.
TEST_F(SafeUploadTest, WithoutAReplacingRenameTheOldCopyStepsAsideUntilTheNewOneStands)
{
    const struct
    {
        const char* user;
        bool cut; // the link broke after the rename that puts the new copy in place
        QStringList left;
    } cases[] = {
        {"filesdrop", false, {".wing.grd.old", ".wing.grd.part", "local.grd"}},
        {"filescut", true, {".wing.grd.old", "local.grd", "wing.grd"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.user);
        const SCopies c = copies(300'000);
        CSshConnection connection;
        ASSERT_TRUE(connectToFiles(connection, k.user));
        EXPECT_EQ(connection.uploadFile(c.local, c.target, true), 0);
        EXPECT_FALSE(connection.isConnected());
        // Where the old copy now is.
        const QStringList why = connection.errorString().split('\n');
        ASSERT_EQ(why.size(), 2) << connection.errorString().toStdString();
        EXPECT_TRUE(why.first().startsWith(QString("The connection to %1@127.0.0.1:%2 was lost")
                                               .arg(k.user)
                                               .arg(CTestPasswordSshServer::instance().port())))
            << why.first().toStdString();
        EXPECT_EQ(why.last(), QString("The old copy of %1 is now %2/.wing.grd.old.").arg(c.target, c.folder));
        if (k.cut) {
            EXPECT_TRUE(connection.isLastJobUnconfirmed());
            EXPECT_EQ(readFile(c.target), c.fresh);
        }
        EXPECT_EQ(entries(c.folder), k.left);
        EXPECT_EQ(readFile(c.folder + "/.wing.grd.old"), c.old);
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();

        ASSERT_TRUE(connectToFiles(connection, "files"));
        EXPECT_EQ(connection.uploadFile(c.local, c.target, true), 1);
        EXPECT_FALSE(connection.isLastJobUnconfirmed());
        EXPECT_EQ(readFile(c.target), c.fresh);
        EXPECT_EQ(entries(c.folder), QStringList({"local.grd", "wing.grd"}));
        // Replacing a whole copy leaves nothing beside it either.
        ASSERT_TRUE(writeFile(c.local, c.old));
        EXPECT_EQ(connection.uploadFile(c.local, c.target, true), 1);
        EXPECT_EQ(readFile(c.target), c.old);
        EXPECT_EQ(entries(c.folder), QStringList({"local.grd", "wing.grd"}));
    }
}

// A server under load answers one request of an upload (a write, the close after the last) long
// after the link's time-out, made short here, while it answers keep-alives: the upload waits for it
// and ends well. A server that answers nothing more from the close on, keep-alives neither, has lost
// its connection once the time-out has passed.
TEST_F(SafeUploadTest, ASlowAnswerKeepsTheLinkAndOnlyAServerThatAnswersNothingLosesIt)
{
    CSshClient::setLinkTimes(200, 1000);
    CTestPasswordSshServer::setSlowAnswer(1500);
    const std::shared_ptr<void> restore(nullptr, [](void*) {
        CSshClient::setLinkTimes(0, 0);
        CTestPasswordSshServer::setSlowAnswer(0);
    });
    const struct
    {
        const char* user;
        bool ends;
    } cases[] = {{"slowwrite", true}, {"slowclose", true}, {"mute", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        const SCopies files = copies(600'000);
        CSshConnection connection;
        ASSERT_TRUE(connectToFiles(connection, c.user));
        QElapsedTimer clock;
        clock.start();
        const qint64 result = connection.uploadFile(files.local, files.target, true);
        const qint64 took = clock.elapsed();
        if (c.ends) {
            EXPECT_EQ(result, 1) << connection.errorString().toStdString();
            EXPECT_TRUE(connection.isConnected());
            EXPECT_EQ(readFile(files.target), files.fresh);
            EXPECT_GE(took, CTestPasswordSshServer::slowAnswer());
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_FALSE(connection.isConnected());
            EXPECT_EQ(connection.errorString(),
                      QString("The connection to %1@127.0.0.1:%2 was lost: the server did not answer for 1 seconds")
                          .arg(c.user)
                          .arg(CTestPasswordSshServer::instance().port()));
            EXPECT_EQ(readFile(files.target), files.old);
            EXPECT_GE(took, 1000);
            EXPECT_LT(took, 5000);
        }
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    }
}
