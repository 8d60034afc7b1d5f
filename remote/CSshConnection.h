#pragma once

#include "remote/IRemoteConnection.h"
#include "remote/ssh/SSshParameters.h"

#include <QEventLoop>
#include <QMutex>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include <functional>

class CSshClient;
class CSshRemoteProcess;

// The remote connection over SSH and SFTP. Connecting and the waited file
// jobs run the object's private event loop until the session answers; the
// job result pack reports each waited job. Remote commands run one per
// runner, their output buffered per run id (ids count from 1 per object and
// are never reused). Destroying the object ends the connection.
class CSshConnection : public IRemoteConnection
{
    Q_OBJECT

public:
    CSshConnection();
    ~CSshConnection() override;

    bool startConnection(qint64 nServerId) override;
    bool startConnectionPassword(const QString& sHost, qint64 nPort, const QString& sUser,
                                 const QString& sPassword) override;
    bool startConnectionKeyFile(const QString& sHost, qint64 nPort, const QString& sUser,
                                const QString& sKeyFile) override;
    void endConnection() override;
    bool isConnected() const override;
    QString errorString() const override;
    QString serverAddress() const override { return m_sAddress; }
    bool isConnectFailureTold() const override { return m_bFailureTold; }
    bool isLastJobUnconfirmed() const override { return m_bLastUnconfirmed; }

    CDataPack pathInfo(const QString& sPath) override;
    CDataPack listDirectory(const QString& sPath) override;
    bool createDirectory(const QString& sPath, bool bRecursive) override;
    bool removeDirectory(const QString& sPath) override;
    qint64 uploadDirectory(const QString& sLocalPath, const QString& sRemotePath, bool bWait) override;
    qint64 downloadDirectory(const QString& sRemotePath, const QString& sLocalPath, bool bWait) override;
    bool createFile(const QString& sPath) override;
    bool removeFile(const QString& sPath) override;
    qint64 uploadFile(const QString& sLocalPath, const QString& sRemotePath, bool bWait) override;
    qint64 uploadData(const QByteArray& data, const QString& sRemotePath) override;
    qint64 downloadFile(const QString& sRemotePath, const QString& sLocalPath, bool bWait) override;
    bool renameFileOrDirectory(const QString& sOldPath, const QString& sNewPath) override;

    qint64 runProcess(const QByteArray& command, bool bInTerminal) override;
    QByteArray readAllStandardOutput(qint64 nRunId) override;
    QByteArray readAllStandardError(qint64 nRunId) override;
    void killRun(qint64 nRunId) override;
    bool isRunFinished(qint64 nRunId) const override;
    bool isRunKilled(qint64 nRunId) const override;

private slots:
    void SlotConnectionFailed();
    void SlotConnectionEstablished();
    void SlotChannelInitialized();
    void SlotChannelError(const QString& message);
    void SlotChannelFileInfoAvailable(quint32 jobId, const QList<SSftpFileInfo>& fileInfoList);
    void SlotChannelFinished(quint32 jobId, int error, const QString& errorMessage, bool unconfirmed);
    void SlotChannelTransferProgress(quint32 jobId, quint64 progress, quint64 total);
    void SlotRunnerConnectionError();
    void SlotRunnerProcessStarted();
    void SlotRunnerReadyReadStandardOutput();
    void SlotRunnerReadyReadStandardError();
    void SlotRunnerProcessClosed(int exitStatus);
    void SlotRunnerKilled(bool reached);

private:
    // Replaces the connection by a new one with the parameters and waits for it.
    bool startConnectionParams(const SSshParameters& parameters);
    // Runs one waited job; false when refused (unconnected or busy).
    bool runWaitedJob(const QString& sJobInfo, bool bListing, const std::function<quint32(CSshClient*)>& start);
    // A waited or unwaited transfer with the results of the transfer table.
    qint64 transfer(const QString& sJobInfo, bool bWait, const std::function<quint32(CSshClient*)>& start);
    // Ends the current waited job as failed (the connection broke under it).
    void failCurrentJob(const QString& sError);
    // Runs the wait loop until a handler quits it.
    void waitForAnswer();
    // Sets the wait-finished flag and leaves the wait loop.
    void finishWait();
    // Forgets the connection object, deleting it later.
    void dropConnection();
    // Index of the runner that sent the current signal, -1 for none.
    int senderRunIndex() const;
    int runIndex(qint64 nRunId) const;
    // Ends a run: its rest becomes readable and is announced before the close, or before the
    // connection error of a lost run.
    void closeRunAt(int index, int exitStatus, bool lost = false);

    QPointer<CSshClient> m_pConnection;
    bool m_bChannel = false;
    // The last connect failed because its server turned its password down.
    bool m_bPasswordRefused = false;
    // The last connect failed on a round the kept password answered beside others (its server asks
    // every answer of the user next time); the next connect doubts the kept password.
    bool m_bPasswordDoubt = false;
    bool m_bDoubtPassword = false;
    // The account's password the user typed in place of a doubted one at the last connect.
    QString m_sNewPassword;
    // Connect attempts made, and the last one whose server turned the password down.
    quint64 m_nAttempts = 0;
    quint64 m_nRefusedAttempt = 0;
    quint64 m_nDoubtedAttempt = 0;
    // A wait loop runs (also after it was told to quit, until it returns).
    bool m_bWaiting = false;
    SSshParameters m_Parameters;
    qint64 m_nCurrentJobId = -1;
    CDataPack m_JobInfo;
    bool m_bWaitFinished = false;
    QEventLoop m_WaitLoop;
    QStringList m_DirectoryNameList;
    QStringList m_FileNameList;
    // Bytes of the last entry a stat or listing gave.
    qint64 m_nEntrySize = -1;
    // Why the last waited call failed, and whether the server may have carried it out meanwhile.
    QString m_sLastError;
    bool m_bLastUnconfirmed = false;
    // "user@host:port" of the last connect, and whether its failure was told in a box of its own.
    QString m_sAddress;
    bool m_bFailureTold = false;
    QVector<QPointer<CSshRemoteProcess>> m_RunnerList;
    QVector<qint64> m_RunIdList;
    QVector<QByteArray> m_StandardOutputList;
    QVector<QByteArray> m_StandardErrorList;
    QVector<bool> m_RunFinishedList;
    // The run ended by a kill the server received.
    QVector<bool> m_RunKilledList;
    mutable QMutex m_Mutex;
};
