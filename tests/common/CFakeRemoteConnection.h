#pragma once

// A scripted remote computer for tests: which servers answer, which
// directories and files it holds, what every waited call was asked, and what
// uploads and directory creations answer; the commands started on it run
// until the test ends them (CFakeRemoteConnection::endRun). Install it with
//   setRemoteConnectionFactory([world] { return new CFakeRemoteConnection(world); });

#include "framework/CPreferences.h"
#include "remote/IRemoteConnection.h"

#include <QByteArray>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

// A command started on the fake computer: the connection that runs it and its run id.
struct SFakeRemoteRun
{
    QPointer<IRemoteConnection> connection;
    qint64 id = -1;
    QByteArray command;
};

struct SFakeRemoteWorld
{
    QSet<qint64> reachable;
    // Directories ("/home/u/" form, "/" for the root) and their entries.
    QMap<QString, QStringList> directories;
    QMap<QString, QStringList> files;
    QStringList calls;
    // Bytes written by uploadData, by remote path.
    QMap<QString, QByteArray> uploads;
    // Answers of createDirectory and of the uploads (1 written, 0 failed, -1 busy) while connected.
    bool directoriesMade = true;
    qint64 uploadAnswer = 1;
    // Bytes of files, by remote path; a file missing here has no size reported.
    QMap<QString, qint64> sizes;
    // What errorString gives (the server's reason of a failure).
    QString error;
    // A failed connect was told by the connection itself, as an SSH connection tells it.
    bool connectFailureTold = false;
    // Run inside every waited call, as the event loop of a real connection would run events.
    std::function<void()> duringCall;
    // The link breaks under the call that begins so, after skipping that many such calls: the call
    // answers as a broken link does (nothing), and the connection is down with error set to lost.
    QString dropAt;
    int dropSkip = 0;
    // An upload the link breaks under could not be confirmed (the server may have put it in place).
    bool unconfirmedDrop = false;
    // The commands started, in order.
    QList<SFakeRemoteRun> runs;

    // Kind of a path as the server would stat it: 'd', 'f' or 0.
    char kind(const QString& path) const
    {
        QString trimmed = path;
        while (trimmed.size() > 1 && trimmed.endsWith('/'))
            trimmed.chop(1);
        if (trimmed == "/")
            return 'd';
        const int slash = trimmed.lastIndexOf('/');
        const QString parent = trimmed.left(slash + 1);
        const QString name = trimmed.mid(slash + 1);
        if (directories.value(parent).contains(name) || directories.contains(trimmed + '/'))
            return 'd';
        return files.value(parent).contains(name) ? 'f' : 0;
    }
    // Adds a file at the path (its folder need not be listed).
    void addFile(const QString& path)
    {
        const int slash = path.lastIndexOf('/');
        QStringList& names = files[path.left(slash + 1)];
        if (!names.contains(path.mid(slash + 1)))
            names << path.mid(slash + 1);
    }
};

class CFakeRemoteConnection : public IRemoteConnection
{
public:
    explicit CFakeRemoteConnection(std::shared_ptr<SFakeRemoteWorld> world) : m_pWorld(std::move(world)) {}

    bool startConnection(qint64 id) override
    {
        m_nServer = m_pWorld->reachable.contains(id) ? id : -1;
        // Named as a real connection names it: by its entry of the preferences.
        m_sAddress = Preferences()->getSubParameterIdList("Remote").contains(id)
                         ? Preferences()->getRemoteServerAddress(id)
                         : QString();
        // Ended while it connects (the call's events run meanwhile): it stays down.
        record(QString("connect %1").arg(id));
        return m_nServer != -1;
    }
    bool startConnectionPassword(const QString&, qint64, const QString&, const QString&) override { return false; }
    bool startConnectionKeyFile(const QString&, qint64, const QString&, const QString&) override { return false; }
    void endConnection() override { m_nServer = -1; }
    bool isConnected() const override { return m_nServer != -1; }
    QString errorString() const override { return m_pWorld->error; }
    QString serverAddress() const override { return m_sAddress; }
    bool isConnectFailureTold() const override { return m_nServer == -1 && m_pWorld->connectFailureTold; }
    bool isLastJobUnconfirmed() const override { return m_bUnconfirmed; }
    CDataPack pathInfo(const QString& path) override
    {
        record("pathInfo " + path);
        CDataPack pack;
        if (!isConnected() || path.isEmpty())
            return pack;
        const char kind = m_pWorld->kind(path);
        pack.setParameter("JobInfo", "pathInfo", "");
        pack.setParameter("IsExist", kind != 0, false);
        pack.setParameter("IsFile", kind == 'f', false);
        pack.setParameter("IsDirectory", kind == 'd', false);
        if (kind == 'f' && m_pWorld->sizes.contains(path))
            pack.setParameter("Size", m_pWorld->sizes.value(path), -1LL);
        return pack;
    }
    CDataPack listDirectory(const QString& path) override
    {
        record("list " + path);
        CDataPack pack;
        if (!isConnected())
            return pack;
        pack.setParameter("DirectoryList", m_pWorld->directories.value(path), QStringList());
        pack.setParameter("FileList", m_pWorld->files.value(path), QStringList());
        return pack;
    }
    bool createDirectory(const QString& path, bool recursive) override
    {
        record(QString("mkdir %1 %2").arg(path).arg(recursive));
        return isConnected() && m_pWorld->directoriesMade;
    }
    bool removeDirectory(const QString& path) override
    {
        record("rmdir " + path);
        return isConnected();
    }
    bool removeFile(const QString& path) override
    {
        record("rm " + path);
        return isConnected();
    }
    qint64 uploadDirectory(const QString&, const QString&, bool) override { return -1; }
    qint64 downloadDirectory(const QString&, const QString&, bool) override { return -1; }
    bool createFile(const QString&) override { return false; }
    qint64 uploadFile(const QString& local, const QString& remote, bool wait) override
    {
        const bool connected = isConnected();
        record(QString("upload %1 %2 %3").arg(local, remote).arg(wait));
        m_bUnconfirmed = false;
        if (!isConnected()) {
            // The link broke under the transfer: a failed job, maybe carried out.
            m_bUnconfirmed = connected && m_pWorld->unconfirmedDrop;
            return connected ? 0 : -1;
        }
        if (m_pWorld->uploadAnswer > 0)
            m_pWorld->addFile(remote);
        return m_pWorld->uploadAnswer;
    }
    qint64 uploadData(const QByteArray& data, const QString& path) override
    {
        record("upload " + path);
        if (!isConnected())
            return -1;
        if (m_pWorld->uploadAnswer > 0)
            m_pWorld->uploads[path] = data;
        return m_pWorld->uploadAnswer;
    }
    qint64 downloadFile(const QString&, const QString&, bool) override { return -1; }
    bool renameFileOrDirectory(const QString&, const QString&) override { return false; }
    // Starts nothing but records the command; the run reports its start from the event loop.
    qint64 runProcess(const QByteArray& command, bool) override
    {
        record("run " + QString::fromUtf8(command));
        if (!isConnected())
            return -1;
        const qint64 id = ++m_nLastRunId;
        m_pWorld->runs.append({this, id, command});
        QMetaObject::invokeMethod(
            this, [this, id] { emit SignalRunnerProcessStarted(id); }, Qt::QueuedConnection);
        return id;
    }
    // Ends a run as the server reports it: its last output, then its close with the exit status.
    void endRun(qint64 id, const QByteArray& output, int exitStatus)
    {
        m_Finished.insert(id);
        m_Output[id] += output;
        if (!output.isEmpty())
            emit SignalRunnerReadyReadStandardOutput(id);
        emit SignalRunnerProcessClosed(id, exitStatus);
    }
    // Ends a run as a broken connection does: its last output, then the connection error.
    void loseRun(qint64 id, const QByteArray& output)
    {
        m_Finished.insert(id);
        m_Output[id] += output;
        if (!output.isEmpty())
            emit SignalRunnerReadyReadStandardOutput(id);
        emit SignalRunnerConnectionError(id);
    }
    QByteArray readAllStandardOutput(qint64 id) override { return std::exchange(m_Output[id], QByteArray()); }
    QByteArray readAllStandardError(qint64) override { return QByteArray(); }
    // As a real connection: the run is reported closed with status 0.
    void killRun(qint64 id) override
    {
        record(QString("kill %1").arg(id));
        m_Finished.insert(id);
        m_Killed.insert(id);
        emit SignalRunnerProcessClosed(id, 0);
    }
    bool isRunFinished(qint64 id) const override { return m_Finished.contains(id); }
    bool isRunKilled(qint64 id) const override { return m_Killed.contains(id); }

private:
    void record(const QString& call)
    {
        m_pWorld->calls << call;
        if (m_pWorld->duringCall)
            m_pWorld->duringCall();
        if (!m_pWorld->dropAt.isEmpty() && call.startsWith(m_pWorld->dropAt) && m_nServer != -1 &&
            m_pWorld->dropSkip-- == 0) {
            m_pWorld->dropAt.clear();
            m_pWorld->error = "The connection to host was lost";
            m_nServer = -1;
        }
    }

    std::shared_ptr<SFakeRemoteWorld> m_pWorld;
    qint64 m_nServer = -1;
    QString m_sAddress;
    qint64 m_nLastRunId = 0;
    bool m_bUnconfirmed = false;
    QSet<qint64> m_Finished;
    QSet<qint64> m_Killed;
    QMap<qint64, QByteArray> m_Output;
};
