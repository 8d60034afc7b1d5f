/*
 * Fronts an SSH session from the GUI thread while a CSshWorker does the blocking work on its own
 * QThread. connectToHost creates both; the worker's signals come back queued and move m_eState
 * from Unconnected through Connecting to Connected, with the host key and any log-in questions
 * settled in between. Jobs and runs are posted to the worker's event loop, whereas stopping,
 * answering and the silence check call it directly, because that loop may be blocked. SFTP jobs
 * need connected() and then initializeSftp() first. stopWorker detaches thread and worker, which
 * may outlive the client.
 */
#include "remote/ssh/CSshClient.h"

#include "framework/CPreferences.h"
#include "framework/IPrompt.h"
#include "remote/ssh/CSshWorker.h"

#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <QDir>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>

namespace
{
QString& knownHostsOverride()
{
    static QString path;
    return path;
}

// Keep-alive interval and link time-out in milliseconds.
constexpr int DefaultKeepAliveInterval = 5000;
constexpr int DefaultLinkTimeout = 30000;
// Shared by all clients. connectToHost copies both values into its parameters, so a change reaches
// only sessions started afterwards.
int g_nKeepAliveInterval = DefaultKeepAliveInterval;
int g_nLinkTimeout = DefaultLinkTimeout;
// Milliseconds a stopped session may go on in the background over a link that works.
constexpr int EndGrace = 5000;

// The banners shown, as "host:port" and the text.
QSet<QString>& shownBanners()
{
    static QSet<QString> shown;
    return shown;
}

QString serverSaid(const QStringList& texts)
{
    return QString("The server said: %1").arg(texts.join('\n'));
}
}

QString SSshParameters::address() const
{
    return CPreferences::remoteServerAddress(userName, host, port);
}

CSshClient::CSshClient(const SSshParameters& parameters, QObject* parent)
    : QObject(parent), m_Parameters(parameters)
{
    // Queued signals between the threads can carry these types only once they are registered; the
    // static initialiser does it once, for the first client.
    static const bool registered = [] {
        qRegisterMetaType<SSftpFileInfo>();
        qRegisterMetaType<QList<SSftpFileInfo>>();
        return true;
    }();
    Q_UNUSED(registered)
}

CSshClient::~CSshClient()
{
    takeNewPassword();
    stopWorker();
}

QString CSshClient::knownHostsFile()
{
    const QString& path = knownHostsOverride();
    return path.isEmpty() ? QDir::homePath() + QStringLiteral("/.ssh/known_hosts") : path;
}

void CSshClient::setKnownHostsFile(const QString& path)
{
    knownHostsOverride() = path;
}

void CSshClient::setLinkTimes(int keepAliveInterval, int linkTimeout)
{
    g_nKeepAliveInterval = keepAliveInterval > 0 ? keepAliveInterval : DefaultKeepAliveInterval;
    g_nLinkTimeout = linkTimeout > 0 ? linkTimeout : DefaultLinkTimeout;
}

int CSshClient::keepAliveInterval()
{
    return g_nKeepAliveInterval;
}

int CSshClient::linkTimeout()
{
    return g_nLinkTimeout;
}

void CSshClient::connectToHost()
{
    // The thread is checked as well as the state: onFailed returns to Unconnected but keeps the
    // thread, so such a client is not started again. Only stopWorker clears the pointer.
    if (m_eState != Unconnected || m_pThread)
        return;
    m_sError.clear();
    m_bPasswordRefused = false;
    m_bPasswordDoubted = false;
    m_bCancelled = false;
    m_ServerSaid.clear();
    // This error is emitted before connectToHost returns, unlike the worker's, so a caller has to
    // be connected to error() beforehand. No thread exists yet and the state stays Unconnected.
    if (m_Parameters.port < 1 || m_Parameters.port > 65535) {
        m_sError = QString("Connecting to %1 failed: port %2 is not a valid SSH port (1 to 65535)")
                       .arg(m_Parameters.address())
                       .arg(m_Parameters.port);
        emit error(m_sError);
        return;
    }
    m_eState = Connecting;
    m_Parameters.keepAliveInterval = keepAliveInterval();
    m_Parameters.linkTimeout = linkTimeout();
    // Neither the thread nor the worker gets a parent: stopWorker may leave them running after
    // this client is gone, and moveToThread refuses an object that has a parent.
    m_pThread = new QThread;
    m_pWorker = new CSshWorker(m_Parameters, knownHostsFile());
    // Only the session needs the password, and only to log in.
    m_Parameters.password.fill(QChar(0));
    // The worker holds its own copy of the parameters, so it keeps the password. This client has
    // none left for a second attempt.
    m_Parameters.password.clear();
    m_pWorker->moveToThread(m_pThread);
    // The worker emits on its own thread and this object lives on another, so these connections
    // queue and the slots run on the GUI thread. They are made before the thread starts, so no
    // report is missed.
    connect(m_pWorker, &CSshWorker::hostKeyChecked, this, &CSshClient::onHostKeyChecked);
    connect(m_pWorker, &CSshWorker::authenticated, this, &CSshClient::onAuthenticated);
    connect(m_pWorker, &CSshWorker::questionAsked, this, &CSshClient::onQuestionAsked);
    connect(m_pWorker, &CSshWorker::loginNotice, this, &CSshClient::onLoginNotice);
    connect(m_pWorker, &CSshWorker::failed, this, &CSshClient::onFailed);
    connect(m_pWorker, &CSshWorker::connectionLost, this, &CSshClient::onConnectionLost);
    connect(m_pWorker, &CSshWorker::sftpReady, this, [this](const QString& loginDirectory) {
        // Stored before the signal, so a slot on initialized() can already read loginDirectory().
        m_sLoginDirectory = loginDirectory;
        emit initialized();
    });
    connect(m_pWorker, &CSshWorker::sftpFailed, this, &CSshClient::channelError);
    connect(m_pWorker, &CSshWorker::jobEntries, this, &CSshClient::fileInfoAvailable);
    connect(m_pWorker, &CSshWorker::jobProgress, this, &CSshClient::transferProgress);
    connect(m_pWorker, &CSshWorker::jobFinished, this, &CSshClient::finished);
    connect(m_pWorker, &CSshWorker::runStarted, this, &CSshClient::runStarted);
    connect(m_pWorker, &CSshWorker::runOutput, this, &CSshClient::runOutput);
    connect(m_pWorker, &CSshWorker::runClosed, this, &CSshClient::runClosed);
    connect(m_pWorker, &CSshWorker::runFailed, this, &CSshClient::runFailed);
    connect(m_pWorker, &CSshWorker::runKilled, this, &CSshClient::runKilled);
    m_pThread->start();
    // Queued, so it runs in the new thread's event loop; a direct call would block the GUI on the
    // network.
    QMetaObject::invokeMethod(m_pWorker, &CSshWorker::connectHost, Qt::QueuedConnection);
}

void CSshClient::onHostKeyChecked(int knownState, const QString& fingerprint, const QString& keyType)
{
    if (m_eState != Connecting || !m_pWorker)
        return;
    const QString host = QString("%1 (port %2)").arg(m_Parameters.host).arg(m_Parameters.port);
    CSshWorker* worker = m_pWorker;
    switch (knownState) {
    case SSH_KNOWN_HOSTS_OK:
        // The key is already on file, so false tells the worker to record nothing.
        QMetaObject::invokeMethod(worker, [worker] { worker->authenticate(false); }, Qt::QueuedConnection);
        return;
    case SSH_KNOWN_HOSTS_UNKNOWN:
    case SSH_KNOWN_HOSTS_NOT_FOUND: {
        // The client may be deleted or its session ended while the prompt is open. The guard
        // pointer, the state and the worker remembered above are compared afterwards, before any
        // member is used.
        QPointer<CSshClient> self(this);
        const int answer = Prompt().message(
            nullptr, PromptQuestion, QStringLiteral("Unknown Host Key"),
            QString("The host %1 is not known yet. Its %2 key has the fingerprint\n%3\n\n"
                    "Connect, and remember this key for the host?")
                .arg(host, keyType, fingerprint),
            PromptButton::Yes | PromptButton::No, PromptButton::No);
        if (!self || m_eState != Connecting || m_pWorker != worker)
            return;
        if (answer == PromptButton::Yes) {
            // With true the worker writes the key to the known-hosts file before it logs in, and
            // fails the connection if that does not work.
            QMetaObject::invokeMethod(worker, [worker] { worker->authenticate(true); }, Qt::QueuedConnection);
        } else {
            // Set before refuse(), which emits error(): a slot there may ask isCancelled().
            m_bCancelled = true;
            refuse(QString("Connecting to %1 was cancelled: the host key of %2 was not accepted.")
                       .arg(m_Parameters.address(), host));
        }
        return;
    }
    // A changed key gets no prompt: the user cannot accept it here, and the recorded entry has to
    // be dealt with first.
    case SSH_KNOWN_HOSTS_CHANGED:
        refuse(QString("Connecting to %1 was refused: the host key of %2 does not match the one recorded in %3 "
                       "(its key now has the fingerprint %4). The server may have been reinstalled, or someone "
                       "may be intercepting the connection.")
                   .arg(m_Parameters.address(), host, knownHostsFile(), fingerprint));
        return;
    case SSH_KNOWN_HOSTS_OTHER:
        refuse(QString("Connecting to %1 was refused: the host %2 offered a %3 key, but a key of another type is "
                       "recorded for it in %4.")
                   .arg(m_Parameters.address(), host, keyType, knownHostsFile()));
        return;
    // Includes a failed check: a state not named above ends in a refusal, never in a log-in.
    default:
        refuse(QString("Connecting to %1 was refused: the host key of %2 could not be checked against %3.")
                   .arg(m_Parameters.address(), host, knownHostsFile()));
        return;
    }
}

void CSshClient::refuse(const QString& message)
{
    m_sError = message;
    // State and message are in place before the signal, and the signal comes last, since a slot
    // may delete this client. stopWorker can hold the GUI thread for a moment in between.
    m_eState = Unconnected;
    stopWorker();
    emit error(message);
}

void CSshClient::onLoginNotice(const QString& banner, const QStringList& notes)
{
    // The worker emits this notice before it reports success or failure, so the texts are ready
    // when onAuthenticated or onFailed runs.
    m_ServerSaid.clear();
    // The text is part of the key: host h, port 22 and banner Hi give "h:22", a line break and
    // "Hi", so a server that changes its banner has it shown again.
    const QString key = m_Parameters.host + ':' + QString::number(m_Parameters.port) + '\n' + banner;
    if (!banner.isEmpty() && !shownBanners().contains(key)) {
        shownBanners().insert(key);
        m_ServerSaid.append(banner);
    }
    m_ServerSaid.append(notes);
}

QString CSshClient::takeNewPassword()
{
    QString password = m_sNewPassword;
    m_sNewPassword.fill(QChar(0));
    m_sNewPassword.clear();
    return password;
}

void CSshClient::onAuthenticated(const QString& newPassword)
{
    if (m_eState != Connecting)
        return;
    m_sNewPassword = newPassword;
    m_eState = Connected;
    // The session's thread may be stuck in a call that waits for the server: the watch runs here.
    if (!m_pWatchdog) {
        m_pWatchdog = new QTimer(this);
        // A tenth of the time-out, kept within 50 to 1000 ms: 30000 gives 3000 and is cut to 1000,
        // 5000 gives 500, 300 gives 30 and is raised to 50.
        m_pWatchdog->setInterval(qBound(50, m_Parameters.linkTimeout / 10, 1000));
        connect(m_pWatchdog, &QTimer::timeout, this, [this] {
            // Called directly across threads; the worker guards its socket with a mutex. Silence
            // only shuts the socket here, and the loss then arrives through onConnectionLost.
            if (m_eState == Connected && m_pWorker)
                m_pWorker->checkSilence();
        });
    }
    m_pWatchdog->start();
    if (!m_ServerSaid.isEmpty()) {
        const QString text = serverSaid(m_ServerSaid);
        // Emptied before the prompt opens, so a session lost meanwhile does not repeat the text in
        // its error message.
        m_ServerSaid.clear();
        QPointer<CSshClient> self(this);
        Prompt().message(nullptr, PromptInformation, QString("Log In to %1").arg(m_Parameters.host), text,
                         PromptButton::Ok);
        // Ended meanwhile.
        if (!self || m_eState != Connected)
            return;
    }
    emit connected();
}

// The worker's thread waits inside askQuestion until answerQuestion or requestStop wakes it. The
// answer therefore has to be a direct call: a queued one would sit in an event loop that is not
// running.
void CSshClient::onQuestionAsked(const QString& instruction, const QString& question, bool echo)
{
    CSshWorker* worker = m_pWorker;
    if (m_eState != Connecting || !worker)
        return;
    if (!Prompt().isInteractive()) {
        worker->answerQuestion(CSshWorker::CannotAsk, QString());
        return;
    }
    const QString title = QString("Log In to %1").arg(m_Parameters.host);
    const QString label = instruction.isEmpty() ? question : QString("%1\n%2").arg(instruction, question);
    QPointer<CSshClient> self(this);
    QString answer;
    const bool given = echo ? Prompt().text(nullptr, title, label, QString(), &answer)
                            : Prompt().password(nullptr, title, label, &answer);
    // Ended meanwhile: the stop has let the worker go on.
    if (self && m_pWorker == worker)
        worker->answerQuestion(given ? CSshWorker::Answered : CSshWorker::Declined, answer);
    answer.fill(QChar(0));
}

// Ends a failed log-in and, with flags 0, a broken session. The worker stays, so jobs and runs
// asked for later still go to it and come back as not connected.
void CSshClient::onFailed(const QString& message, int flags)
{
    if (m_pWatchdog)
        m_pWatchdog->stop();
    m_sError = m_ServerSaid.isEmpty() ? message : message + '\n' + serverSaid(m_ServerSaid);
    m_ServerSaid.clear();
    m_bPasswordRefused = flags & CSshWorker::FailPasswordRefused;
    m_bPasswordDoubted = flags & CSshWorker::FailPasswordDoubted;
    m_bCancelled = flags & CSshWorker::FailCancelled;
    m_eState = Unconnected;
    emit error(m_sError);
}

void CSshClient::onConnectionLost(const QString& message)
{
    if (m_eState != Connected)
        return;
    onFailed(message, 0);
}

void CSshClient::initializeSftp()
{
    if (m_pWorker)
        QMetaObject::invokeMethod(m_pWorker, &CSshWorker::openSftp, Qt::QueuedConnection);
    else
        QTimer::singleShot(0, this, [this] { emit channelError(QStringLiteral("Not connected")); });
}

// The id is returned before any signal for it can arrive: the work is queued, and without a worker
// the failure waits for the next event-loop turn. Ids start at 1. The worker finishes one job
// before it takes the next.
quint32 CSshClient::startJob(int kind, const QString& first, const QString& second)
{
    const SSftpJob job{++m_nLastJobId, SftpJob_e(kind), first, second};
    // The lambda runs on the worker's thread, so it captures the worker and a copy of the job, not
    // this client.
    if (CSshWorker* worker = m_pWorker)
        QMetaObject::invokeMethod(worker, [worker, job] { worker->runJob(job); }, Qt::QueuedConnection);
    else
        QTimer::singleShot(0, this, [this, job] {
            emit finished(job.id, SSH_FX_NO_CONNECTION, QStringLiteral("Not connected"), false);
        });
    return job.id;
}

quint32 CSshClient::statFile(const QString& path)
{
    return startJob(SftpJobStat, path);
}

quint32 CSshClient::listDirectory(const QString& path)
{
    return startJob(SftpJobList, path);
}

quint32 CSshClient::createDirectory(const QString& path)
{
    return startJob(SftpJobCreateDirectory, path);
}

quint32 CSshClient::removeDirectory(const QString& path)
{
    return startJob(SftpJobRemoveDirectory, path);
}

quint32 CSshClient::removeFile(const QString& path)
{
    return startJob(SftpJobRemoveFile, path);
}

quint32 CSshClient::createFile(const QString& path)
{
    return startJob(SftpJobCreateFile, path);
}

quint32 CSshClient::renameFileOrDirectory(const QString& oldPath, const QString& newPath)
{
    return startJob(SftpJobRename, oldPath, newPath);
}

quint32 CSshClient::uploadFile(const QString& localPath, const QString& remotePath)
{
    return startJob(SftpJobUploadFile, localPath, remotePath);
}

// The first path is the source and the second the target, so the order is the reverse of
// uploadFile's.
quint32 CSshClient::downloadFile(const QString& remotePath, const QString& localPath)
{
    return startJob(SftpJobDownloadFile, remotePath, localPath);
}

quint32 CSshClient::uploadDir(const QString& localPath, const QString& remotePath)
{
    return startJob(SftpJobUploadDirectory, localPath, remotePath);
}

quint32 CSshClient::downloadDir(const QString& remotePath, const QString& localPath)
{
    return startJob(SftpJobDownloadDirectory, remotePath, localPath);
}

// Run ids have their own counter, so a run and a job may share a number. A run asked for during a
// transfer starts only when that job has ended.
quint32 CSshClient::startRun(const QByteArray& command, bool pseudoTerminal)
{
    const quint32 id = ++m_nLastRunId;
    if (CSshWorker* worker = m_pWorker)
        QMetaObject::invokeMethod(
            worker, [worker, id, command, pseudoTerminal] { worker->startRun(id, command, pseudoTerminal); },
            Qt::QueuedConnection);
    else
        QTimer::singleShot(0, this, [this, id] {
            emit runFailed(id, QString("Starting the command on %1 failed: not connected").arg(m_Parameters.address()));
        });
    return id;
}

void CSshClient::endRun(quint32 runId)
{
    // Without a worker there is nothing to end, as stopping the session already closes its runs.
    if (CSshWorker* worker = m_pWorker)
        QMetaObject::invokeMethod(worker, [worker, runId] { worker->endRun(runId); }, Qt::QueuedConnection);
}

void CSshClient::killRun(quint32 runId)
{
    if (CSshWorker* worker = m_pWorker)
        QMetaObject::invokeMethod(worker, [worker, runId] { worker->killRun(runId); }, Qt::QueuedConnection);
    else
        QTimer::singleShot(0, this, [this, runId] { emit runKilled(runId, false); });
}

// Holds the calling thread for at most 500 ms, or 3000 ms when the worker is already closing.
// Calling it again does nothing, because the pointers are cleared first.
void CSshClient::stopWorker()
{
    if (m_pWatchdog)
        m_pWatchdog->stop();
    if (!m_pThread)
        return;
    QThread* thread = m_pThread;
    CSshWorker* worker = m_pWorker;
    m_pThread = nullptr;
    m_pWorker = nullptr;
    worker->disconnect(this);
    // The stop flag goes first, so a running transfer or an open question gives way; only then can
    // the loop reach closeSession, which frees the session and quits the thread.
    worker->requestStop();
    QMetaObject::invokeMethod(worker, &CSshWorker::closeSession, Qt::QueuedConnection);
    // The worker notices a stop within a poll; one still ending its commands gets longer.
    if (thread->wait(500) || (worker->isClosing() && thread->wait(2500))) {
        // The thread has ended, so nothing else uses the worker and it can be deleted from here.
        delete worker;
        delete thread;
        return;
    }
    // Still busy, and nobody waits for it: a stopped transfer ends its requests and removes its
    // partial copy over a link that works, a slow name look-up ends. The thread then cleans up after
    // itself; a link that holds it longer than the grace is cut.
    connect(thread, &QThread::finished, thread, [thread, worker] {
        // finished() is emitted shortly before the thread really ends, and a running QThread must
        // not be deleted. The lambda captures no client, which may be gone by then.
        thread->wait();
        delete worker;
        delete thread;
    });
    // Ended before the watch was set: deleting the thread drops a report already queued.
    if (thread->isFinished()) {
        delete worker;
        delete thread;
        return;
    }
    if (worker->isClosing())
        worker->breakConnection();
    else
        QTimer::singleShot(EndGrace, thread, [worker] { worker->breakConnection(); });
}
