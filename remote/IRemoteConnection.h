#pragma once

#include "core/CDataPack.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// The program's link to a remote computer: connecting to a server entry of
// the preferences, remote file operations and remote commands with their
// output. Calls that give a result wait for it in an event loop, so their
// callers can be re-entered; a second waited call on one object is refused
// while one runs.
class IRemoteConnection : public QObject
{
    Q_OBJECT

public:
    explicit IRemoteConnection(QObject* parent = nullptr) : QObject(parent) {}
    ~IRemoteConnection() override = default;

    // Connects to a server entry ("Remote.%1.") of the preferences; true when ready for jobs and runs.
    virtual bool startConnection(qint64 nServerId) = 0;
    virtual bool startConnectionPassword(const QString& sHost, qint64 nPort, const QString& sUser,
                                         const QString& sPassword) = 0;
    virtual bool startConnectionKeyFile(const QString& sHost, qint64 nPort, const QString& sUser,
                                        const QString& sKeyFile) = 0;
    // Ends the connection and every remote run.
    virtual void endConnection() = 0;
    // True while the connection is usable for jobs and runs.
    virtual bool isConnected() const = 0;
    // Why the last waited call failed, as the server or the connection gave it; empty when unknown.
    virtual QString errorString() const { return QString(); }
    // "user@host:port" of the server the last connect went to; empty before one.
    virtual QString serverAddress() const { return QString(); }
    // Whether the connection told why the last connect failed in a box of its own (a log-in the user
    // declined it does not tell). Callers then add no box of theirs.
    virtual bool isConnectFailureTold() const { return false; }
    // Whether the last waited job failed only in that the link broke after the request that
    // completes it went: the server may have carried it out (an upload's copy may stand in its place).
    virtual bool isLastJobUnconfirmed() const { return false; }

    // The job result pack of a stat of the path ("IsExist", "IsFile", "IsDirectory", "Size", ...).
    virtual CDataPack pathInfo(const QString& sPath) = 0;
    // "IsDirectory", "IsFile", "IsExist" of pathInfo.
    virtual bool isDirectory(const QString& sPath);
    virtual bool isFile(const QString& sPath);
    virtual bool isExist(const QString& sPath);
    // Bytes of a remote file as pathInfo reports them ("Size"); -1 for no file or no size given.
    virtual qint64 fileSize(const QString& sPath);
    // The job result pack of a listing ("DirectoryList", "FileList").
    virtual CDataPack listDirectory(const QString& sPath) = 0;
    virtual bool createDirectory(const QString& sPath, bool bRecursive) = 0;
    virtual bool removeDirectory(const QString& sPath) = 0;
    // Transfers: waited, 1 success and 0 failure (0 also while busy); not waited, the job id; -1 unconnected.
    virtual qint64 uploadDirectory(const QString& sLocalPath, const QString& sRemotePath, bool bWait) = 0;
    virtual qint64 downloadDirectory(const QString& sRemotePath, const QString& sLocalPath, bool bWait) = 0;
    virtual bool createFile(const QString& sPath) = 0;
    virtual bool removeFile(const QString& sPath) = 0;
    virtual qint64 uploadFile(const QString& sLocalPath, const QString& sRemotePath, bool bWait) = 0;
    // Writes the bytes unchanged to the remote file; 1 success, 0 failure, -1 unconnected or busy.
    virtual qint64 uploadData(const QByteArray& data, const QString& sRemotePath) = 0;
    virtual qint64 downloadFile(const QString& sRemotePath, const QString& sLocalPath, bool bWait) = 0;
    virtual bool renameFileOrDirectory(const QString& sOldPath, const QString& sNewPath) = 0;

    // Starts a remote command; its run id, -1 when unconnected.
    virtual qint64 runProcess(const QByteArray& command, bool bInTerminal) = 0;
    // The complete lines received and not yet taken, without the last line feed;
    // once the run has ended, everything left.
    virtual QByteArray readAllStandardOutput(qint64 nRunId) = 0;
    // Everything received on standard error and not yet taken.
    virtual QByteArray readAllStandardError(qint64 nRunId) = 0;
    // Ends a run: it is reported closed with status 0 once the server has the kill signal, as lost
    // when the connection broke before that, or closed with its exit status when it ended first.
    virtual void killRun(qint64 nRunId) = 0;
    // True once the run has closed, lost its connection or been killed (its rest is then readable).
    virtual bool isRunFinished(qint64 nRunId) const = 0;
    // True once the run has ended by a kill that reached the server.
    virtual bool isRunKilled(qint64 nRunId) const = 0;

signals:
    void SignalJobCompleted(qint64 nJobId, QString sError);
    void SignalJobTransferProgress(qint64 nJobId, qint64 nProgress, qint64 nTotal);
    // The connection of a run broke: it has ended, with no exit status, in a state not known.
    void SignalRunnerConnectionError(qint64 nRunId);
    void SignalRunnerProcessStarted(qint64 nRunId);
    void SignalRunnerReadyReadStandardOutput(qint64 nRunId);
    void SignalRunnerReadyReadStandardError(qint64 nRunId);
    void SignalRunnerProcessClosed(qint64 nRunId, int exitStatus);
};

// How messages name the connection's server: its "user@host:port", or "the remote server" before a connect.
QString remoteServerName(const IRemoteConnection& connection);
// After a failed connect: the critical box "Connection" naming the server and why, unless the
// connection has told the user already.
void tellConnectFailure(const IRemoteConnection& connection, QWidget* parent);

// A new, unconnected connection: an SSH connection unless tests installed another kind.
IRemoteConnection* createRemoteConnection();
// Installs the maker of new connections (for tests); empty goes back to SSH connections.
void setRemoteConnectionFactory(std::function<IRemoteConnection*()> factory);
