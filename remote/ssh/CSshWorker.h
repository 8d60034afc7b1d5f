#pragma once

#include "remote/ssh/CSftpStream.h"
#include "remote/ssh/SSshParameters.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <atomic>
#include <map>
#include <memory>
#include <functional>

struct ssh_session_struct;
struct ssh_channel_struct;
struct ssh_event_struct;
struct sftp_session_struct;
class QTimer;

// The kinds of SFTP job a session carries out.
enum SftpJob_e
{
    SftpJobStat,
    SftpJobList,
    SftpJobCreateDirectory,
    SftpJobRemoveDirectory,
    SftpJobRemoveFile,
    SftpJobCreateFile,
    SftpJobRename,
    SftpJobUploadFile,
    SftpJobDownloadFile,
    SftpJobUploadDirectory,
    SftpJobDownloadDirectory
};

// One SFTP job: its id, kind and one or two paths (source first for transfers).
struct SSftpJob
{
    quint32 id = 0;
    SftpJob_e kind = SftpJobStat;
    QString first;
    QString second;
};

// One step of a tree transfer: a directory to create or a file to copy.
struct STransferStep
{
    QString source;
    QString target;
    bool isDirectory = false;
    quint64 size = 0;
};

// The libssh side of one session. It lives on the session's own thread and
// makes every blocking libssh call there; the client reaches it by queued
// calls and hears from it by signals. Only requestStop, breakConnection and
// answerQuestion may be called from another thread.
class CSshWorker : public QObject
{
    Q_OBJECT

public:
    // How a log-in question of the server was answered.
    enum Answer_e
    {
        Answered = 0,
        // The user declined to answer.
        Declined = 1,
        // Nobody can be asked (no window).
        CannotAsk = 2
    };

    // What a failed connect or log-in tells beside its message.
    enum FailFlag_e
    {
        // The server turned the password itself down.
        FailPasswordRefused = 1,
        // A round the kept password answered was refused: the next attempt asks the user.
        FailPasswordDoubted = 2,
        // The user declined to answer.
        FailCancelled = 4
    };

    CSshWorker(const SSshParameters& parameters, const QString& knownHostsFile);
    ~CSshWorker() override;

    // Any thread: makes the connect loop and transfers give up at their next check.
    void requestStop();
    // Any thread: shuts the session's socket down so a blocked call returns at once.
    void breakConnection();
    // Any thread: whether closeSession has begun.
    bool isClosing() const { return m_bClosing; }
    // Any thread: when the logged-in session has heard nothing from the server for longer than the
    // link's time-out since it sent a keep-alive, shuts its socket down so the session counts as
    // lost; true then. A call that waits long for its answer sends keep-alives meanwhile, so only a
    // server that answers none is silent; time the session could not ask (busy reading a local
    // file) is not held against it.
    bool checkSilence();
    // Any thread: the answer to the question questionAsked put (the text only when Answered).
    void answerQuestion(int outcome, const QString& answer);

    // Session thread: connects and exchanges keys, then reports the host key's standing.
    void connectHost();
    // Session thread: records the host key when asked, then logs in.
    void authenticate(bool recordHostKey);
    // Session thread: opens the SFTP subsystem.
    void openSftp();
    // Session thread: carries out one SFTP job.
    void runJob(const SSftpJob& job);
    // Session thread: starts a remote command on a channel of its own.
    void startRun(quint32 id, const QByteArray& command, bool pseudoTerminal);
    // Session thread: ends a remote command (kills it) without reporting.
    void endRun(quint32 id);
    // Session thread: sends a running command the kill signal and reports runKilled once the
    // server answered a request sent after it; a command that ended first reports runClosed.
    void killRun(quint32 id);
    // Session thread: ends every run, disconnects and stops the thread.
    void closeSession();

    // One remote command with its channel.
    struct SRun;
    // Session thread: output of a run as it arrives (from the channel's callbacks).
    void takeRunOutput(SRun* run, const QByteArray& bytes, bool standardError);

signals:
    // The host key's standing in the known-hosts file (a libssh ssh_known_hosts_e value) and its fingerprint.
    void hostKeyChecked(int knownState, const QString& fingerprint, const QString& keyType);
    // Logged in; newPassword is the account's password the user typed in place of the kept one
    // (empty when the kept one served).
    void authenticated(const QString& newPassword);
    // Logging in waits for the answer to a keyboard-interactive question other than the account
    // password's (a code, a new password); answerQuestion gives it. Echo: the answer may be shown as typed.
    void questionAsked(const QString& instruction, const QString& question, bool echo);
    // Before authenticated or failed: the server's banner and what it said during the log-in that no
    // question showed (empty when neither).
    void loginNotice(const QString& banner, const QStringList& notes);
    // Connecting or logging in failed (FailFlag_e flags).
    void failed(const QString& message, int flags);
    // The established session broke.
    void connectionLost(const QString& message);
    void sftpReady(const QString& loginDirectory);
    void sftpFailed(const QString& message);
    void jobEntries(quint32 id, const QList<SSftpFileInfo>& entries);
    void jobProgress(quint32 id, quint64 done, quint64 total);
    // Error 0 is success; otherwise an SFTP status code with its text. After a broken link the text
    // only adds what the loss left (empty when nothing), and unconfirmed tells that the server may
    // have carried the job out.
    void jobFinished(quint32 id, int error, const QString& message, bool unconfirmed);
    void runStarted(quint32 id);
    void runOutput(quint32 id, const QByteArray& bytes, bool standardError);
    void runClosed(quint32 id, int exitStatus);
    void runFailed(quint32 id, const QString& message);
    // The kill signal reached the server (reached), or could not be sent or confirmed.
    void runKilled(quint32 id, bool reached);

private:
    struct SResult
    {
        SResult() = default;
        SResult(int code, const QString& text) : error(code), message(text) {}
        int error = 0;
        QString message;
        // When the link broke under the job: what it left beyond the loss itself (where the old copy
        // of an upload's target now is), in place of the message.
        QString whenLost;
        // The link broke after the request that completes the job went: the server may have
        // carried it out (an upload's copy may stand in its place).
        bool unconfirmed = false;
    };
    // Waits for socket activity during the non-blocking connect and log-in.
    void waitForSocket();
    // Whether the connect or log-in time ran out or a stop was asked.
    bool givingUp() const;
    // How a log-in went, beside its libssh result.
    struct SLogIn
    {
        // Why it ended before the server's answer (cancelled, nobody to ask); empty otherwise.
        QString ended;
        // What was given last, as the failure names it ("the one-time code", "the key in <file>").
        QStringList given;
        // The server turned the kept password itself down.
        bool passwordRefused = false;
        // The refused round had the kept password given by itself beside other answers, or as a guess.
        bool passwordDoubted = false;
        // The user declined a question.
        bool cancelled = false;
        // The account's password the user typed when the kept one was doubted.
        QString typedPassword;
        // The server takes no password-based method for the user.
        bool noMethod = false;
        // What the server said that no question showed the user.
        QStringList notes;
    };
    // Logs in with the password: by the password method, as the answer to a keyboard-interactive
    // question plainly for it (classifyLoginQuestion), or to the single hidden question of a first
    // round before any partial success; other questions go to the user. Gives the libssh result.
    int logInWithPassword(SLogIn* outcome);
    // The message of a failed log-in: the server, the user and what was refused, then the library's text.
    QString logInFailure(int rc, const SLogIn& outcome) const;
    // Emits questionAsked and waits for its answer (Declined when a stop is asked meanwhile).
    int askQuestion(const QString& instruction, const QString& question, bool echo, QString* answer);
    // Reports a failed connect or log-in (FailFlag_e flags) and frees the session.
    void fail(const QString& message, int flags = 0);
    // After a failed call: reports a broken session once; true when it broke.
    bool checkConnection();
    // "<step> user@host:port failed: no answer within N seconds", for a connect or log-in that took too long.
    QString noAnswer(const QString& step) const;
    // "The connection to user@host:port was lost", with the system's reason when there is one.
    QString lostText() const;
    // The result of the last SFTP call that failed.
    SResult sftpFailure(const QString& context) const;

    SResult stat(const SSftpJob& job);
    SResult list(const SSftpJob& job);
    SResult createFile(const QString& path);
    // Moves chunks from read to write until read gives none, reporting progress; the first failure ends it.
    SResult copyChunks(quint32 id, quint64 base, quint64 total, const std::function<qint64(char*, SResult*)>& read,
                       const std::function<bool(const char*, qint64, SResult*)>& write);
    // Writes the file under a hidden name beside the remote one, checks the size the server holds,
    // then puts it in place of the remote one; a failure removes the partial copy when it can.
    SResult uploadFile(quint32 id, const QString& local, const QString& remote, quint64 base, quint64 total);
    // The result of requests sent past libssh.
    SResult streamResult(const CSftpStream::SStatus& status) const;
    // Renames a remote file over another, replacing it.
    SResult replaceFile(const QByteArray& from, const QByteArray& to);
    SResult downloadFile(quint32 id, const QString& remote, const QString& local, quint64 base, quint64 total);
    SResult uploadDirectory(const SSftpJob& job);
    SResult downloadDirectory(const SSftpJob& job);
    // Creates a remote directory unless it exists as one.
    SResult makeRemoteDirectory(const QString& path);
    // Collects the remote tree below a directory, skipping unsafe names and linked directories.
    SResult planDownload(const QString& remote, const QString& local, QList<STransferStep>* steps);

    // Reads what the runs have; reports closed runs. Called by the timer and between transfer chunks.
    void pollRuns();
    // The timer of a logged-in session while the thread is free: a keep-alive, then a broken
    // session is reported.
    void keepAlive();
    // Sends the server a keep-alive that asks for an answer, unless one went less than half an
    // interval ago, and notes when it asked (checkSilence). Also called from inside libssh's waits
    // (the tick), where it only sends.
    void sendKeepAlive();
    // Makes libssh's waits on the session tick every keep-alive interval (sendKeepAlive), so a call
    // that waits long for its answer keeps the link alive.
    void startTicks();
    // Ends the ticks; the session's socket goes back to libssh's own waits.
    void stopTicks();
    static int onTick(int fd, int revents, void* worker);
    // Detaches a run's callbacks from its channel and frees the channel: libssh may keep the channel
    // until the server's close comes, and nothing it then reads may reach the run.
    static void freeRun(SRun* run);
    // Frees every channel and the SFTP and SSH sessions.
    void freeSession();

    SSshParameters m_Parameters;
    QString m_sKnownHostsFile;
    ssh_session_struct* m_pSession = nullptr;
    sftp_session_struct* m_pSftp = nullptr;
    std::map<quint32, std::unique_ptr<SRun>> m_Runs;
    QTimer* m_pPollTimer = nullptr;
    QTimer* m_pKeepAliveTimer = nullptr;
    // Polled by libssh's waits beside the session's socket: the timer that ticks inside them.
    ssh_event_struct* m_pEvent = nullptr;
    int m_nTickFd = -1;
    std::atomic<bool> m_bTicking{false};
    bool m_bSendingKeepAlive = false;
    // When the last keep-alive went (on m_LinkClock), -1 before the first.
    qint64 m_nLastKeepAlive = -1;
    // Since the worker was made; read from any thread.
    QElapsedTimer m_LinkClock;
    // Set by checkSilence: the session is lost because the server stopped answering.
    std::atomic<bool> m_bSilent{false};
    // Started when connecting and when logging in.
    QElapsedTimer m_Clock;
    bool m_bConnected = false;
    bool m_bLost = false;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bClosing{false};
    // The answer to the question asked, given from the client's thread.
    QMutex m_AnswerMutex;
    QWaitCondition m_AnswerGiven;
    bool m_bAnswerGiven = false;
    int m_nAnswerOutcome = Declined;
    QString m_sAnswer;
    // The socket of the logged-in session, for breakConnection, and the oldest keep-alive no data
    // from the server has followed yet: when it went (-1 for none) and the bytes received by then.
    QMutex m_SocketMutex;
    int m_nSocket = -1;
    qint64 m_nAskedAt = -1;
    quint64 m_nAskedBytes = 0;
};
