#pragma once

#include "remote/ssh/SSshParameters.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class CSshWorker;
class QThread;
class QTimer;

// One SSH session with its SFTP subsystem and remote commands, on the GUI
// thread. The blocking libssh work runs on the session's own thread; every
// result comes back as a signal, so callers wait in an event loop. Before
// logging in the server's host key is checked against the known-hosts file:
// an unknown key is shown to the user (SHA256 fingerprint) and recorded only
// when accepted; a changed or mismatching key refuses the connection. A log-in
// question other than the password's (a verification code) is put to the user.
// What the server says while logging in reaches the user: in the failure's
// message, or in a message once logged in; its banner once per server while the
// program runs.
class CSshClient : public QObject
{
    Q_OBJECT

public:
    enum State_e
    {
        Unconnected = 0,
        Connecting = 1,
        Connected = 2
    };

    explicit CSshClient(const SSshParameters& parameters, QObject* parent = nullptr);
    // Ends the session: its commands are killed and its jobs abandoned.
    ~CSshClient() override;

    // The known-hosts file every new session checks; "~/.ssh/known_hosts" unless set.
    static QString knownHostsFile();
    // Sets the known-hosts file (empty: back to the default).
    static void setKnownHostsFile(const QString& path);
    // Milliseconds between keep-alives of a logged-in session (also while a call waits for its
    // answer), and the longest its server may leave one unanswered, saying nothing, before the
    // connection counts as lost (5 s and 30 s unless set; 0 or less: back to those).
    static void setLinkTimes(int keepAliveInterval, int linkTimeout);
    static int keepAliveInterval();
    static int linkTimeout();

    State_e state() const { return m_eState; }
    // Why connecting failed or the session broke.
    QString errorString() const { return m_sError; }
    // Whether connecting failed because the server turned the password down.
    bool isPasswordRefused() const { return m_bPasswordRefused; }
    // Whether a refused round had the kept password beside other answers (or as a guess): the next
    // attempt should put every question to the user (SSshParameters::passwordDoubted).
    bool isPasswordDoubted() const { return m_bPasswordDoubted; }
    // Whether connecting failed because the user declined (a question, an unknown host key).
    bool isCancelled() const { return m_bCancelled; }
    // Once connected: the account's password the user typed in place of a doubted kept one; empty
    // when the kept one served. Taking it wipes it.
    QString takeNewPassword();
    // The directory the server logs in to; known once the SFTP subsystem is ready.
    QString loginDirectory() const { return m_sLoginDirectory; }

    // Connects and logs in (only when unconnected); connected() or error() follows.
    void connectToHost();
    // Starts the SFTP subsystem; initialized() or channelError() follows.
    void initializeSftp();

    // SFTP jobs: each gives its id at once; entries (stat, list) arrive by
    // fileInfoAvailable, then finished() reports the end. Targets are replaced.
    quint32 statFile(const QString& path);
    quint32 listDirectory(const QString& path);
    quint32 createDirectory(const QString& path);
    quint32 removeDirectory(const QString& path);
    quint32 removeFile(const QString& path);
    quint32 createFile(const QString& path);
    quint32 renameFileOrDirectory(const QString& oldPath, const QString& newPath);
    quint32 uploadFile(const QString& localPath, const QString& remotePath);
    quint32 downloadFile(const QString& remotePath, const QString& localPath);
    // Copies the local directory's tree into the remote directory (created when missing).
    quint32 uploadDir(const QString& localPath, const QString& remotePath);
    // Copies the remote directory's tree into the local directory (created when missing).
    quint32 downloadDir(const QString& remotePath, const QString& localPath);

    // Starts a remote command, in a vt100 pseudo-terminal of 80 by 24 when asked; gives its run id.
    quint32 startRun(const QByteArray& command, bool pseudoTerminal);
    // Kills a remote command; no further signal comes for it.
    void endRun(quint32 runId);
    // Sends a remote command the kill signal; runKilled follows (or runClosed, when it ended first).
    void killRun(quint32 runId);

signals:
    void connected();
    // Connecting failed, or the established session broke (errorString says why).
    void error(const QString& message);
    void initialized();
    void channelError(const QString& message);
    void fileInfoAvailable(quint32 jobId, const QList<SSftpFileInfo>& entries);
    // Error 0 is success. After the session broke under the job the message only adds what the loss
    // left (errorString says why it broke), and unconfirmed tells that the server may have carried
    // the job out (an upload's copy may stand in its place).
    void finished(quint32 jobId, int error, const QString& message, bool unconfirmed);
    void transferProgress(quint32 jobId, quint64 done, quint64 total);
    void runStarted(quint32 runId);
    void runOutput(quint32 runId, const QByteArray& bytes, bool standardError);
    void runClosed(quint32 runId, int exitStatus);
    // The command could not be started or its channel failed.
    void runFailed(quint32 runId, const QString& message);
    // The kill signal reached the server (reached), or could not be confirmed.
    void runKilled(quint32 runId, bool reached);

private:
    void onHostKeyChecked(int knownState, const QString& fingerprint, const QString& keyType);
    void onAuthenticated(const QString& newPassword);
    void onQuestionAsked(const QString& instruction, const QString& question, bool echo);
    void onLoginNotice(const QString& banner, const QStringList& notes);
    void onFailed(const QString& message, int flags);
    void onConnectionLost(const QString& message);
    // Refuses the connection with a message and ends the session thread.
    void refuse(const QString& message);
    quint32 startJob(int kind, const QString& first, const QString& second = QString());
    // Stops the session thread, forcing it when it does not end soon.
    void stopWorker();

    SSshParameters m_Parameters;
    State_e m_eState = Unconnected;
    QString m_sError;
    bool m_bPasswordRefused = false;
    bool m_bPasswordDoubted = false;
    bool m_bCancelled = false;
    QString m_sNewPassword;
    // What the server said while logging in that the user has not seen yet.
    QStringList m_ServerSaid;
    QString m_sLoginDirectory;
    QThread* m_pThread = nullptr;
    CSshWorker* m_pWorker = nullptr;
    // Watches a logged-in session for a server that stopped answering.
    QTimer* m_pWatchdog = nullptr;
    quint32 m_nLastJobId = 0;
    quint32 m_nLastRunId = 0;
};
