#include "remote/ssh/CSshWorker.h"
#include "core/RegularFile.h"
#include "core/SaveFile.h"
#include "remote/ssh/CSftpStream.h"
#include "remote/ssh/LoginQuestion.h"

#include <libssh/callbacks.h>
#include <libssh/libssh.h>
#include <libssh/server.h>
#include <libssh/sftp.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace
{
// Bytes per SFTP read request.
constexpr int ChunkSize = 32768;
// Milliseconds between progress reports of an upload.
constexpr qint64 ProgressInterval = 100;
// Milliseconds between reads of the running commands' output.
constexpr int PollInterval = 10;
// Rounds of keyboard-interactive questions answered before giving up.
constexpr int MaxKbdintRounds = 8;

QString sftpStatusText(int status)
{
    switch (status) {
    case SSH_FX_OK: return QStringLiteral("Success");
    case SSH_FX_EOF: return QStringLiteral("End of file");
    case SSH_FX_NO_SUCH_FILE: return QStringLiteral("No such file");
    case SSH_FX_PERMISSION_DENIED: return QStringLiteral("Permission denied");
    case SSH_FX_BAD_MESSAGE: return QStringLiteral("Bad message");
    case SSH_FX_NO_CONNECTION: return QStringLiteral("No connection");
    case SSH_FX_CONNECTION_LOST: return QStringLiteral("Connection lost");
    case SSH_FX_OP_UNSUPPORTED: return QStringLiteral("Operation unsupported");
    case SSH_FX_INVALID_HANDLE: return QStringLiteral("Invalid handle");
    case SSH_FX_NO_SUCH_PATH: return QStringLiteral("No such path");
    case SSH_FX_FILE_ALREADY_EXISTS: return QStringLiteral("File already exists");
    case SSH_FX_WRITE_PROTECT: return QStringLiteral("Write protected");
    case SSH_FX_NO_MEDIA: return QStringLiteral("No media");
    default: return QStringLiteral("Failure");
    }
}

// The name a stat reports a path under: its last name ("/" for the root); the
// whole path when that name is "." or "..", which listings leave out.
QString statName(const QString& path)
{
    const QStringList parts = path.split('/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral("/");
    return parts.last() == QLatin1String(".") || parts.last() == QLatin1String("..") ? path : parts.last();
}

// The hidden name beside a remote file under which an upload writes it until it is whole.
QString partName(const QString& remote)
{
    const int slash = remote.lastIndexOf('/');
    return remote.left(slash + 1) + '.' + remote.mid(slash + 1) + QStringLiteral(".part");
}


// The hidden name beside a remote file that its old copy takes while a new one replaces it.
QString asideName(const QString& remote)
{
    const int slash = remote.lastIndexOf('/');
    return remote.left(slash + 1) + '.' + remote.mid(slash + 1) + QStringLiteral(".old");
}

QString joinRemote(const QString& directory, const QString& name)
{
    return directory.endsWith('/') ? directory + name : directory + '/' + name;
}

// A name from the server that can be one component of a local path.
bool isSafeName(const QByteArray& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\0') &&
           QString::fromUtf8(name).toUtf8() == name;
}

// Whether a canonical path lies in (or is) a canonical directory.
bool isInside(const QString& path, const QString& root)
{
    return !path.isEmpty() && (path == root || path.startsWith(root.endsWith('/') ? root : root + '/'));
}

// Bytes of data the socket has received so far, as the kernel counts them.
bool receivedBytes(int socket, quint64* bytes)
{
    tcp_info info{};
    socklen_t length = sizeof info;
    if (::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 ||
        length < socklen_t(offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received))
        return false;
    *bytes = info.tcpi_bytes_received;
    return true;
}

bool isBroken(ssh_session session)
{
    return !session || !ssh_is_connected(session) || (ssh_get_status(session) & (SSH_CLOSED | SSH_CLOSED_ERROR));
}

QString sessionError(ssh_session session, const QString& fallback)
{
    const QString text = session ? QString::fromUtf8(ssh_get_error(session)) : QString();
    // Servers refuse the keep-alive request, which is answer enough: its trace tells nothing later.
    if (text.isEmpty() || text.contains(QLatin1String("keepalive@openssh.com")))
        return fallback;
    return text;
}

// Local directories and files below a canonical root, in pre-order. Links are
// followed only to files inside the root; linked directories are left out.
void planUpload(const QString& directory, const QString& remote, const QString& root, QList<STransferStep>* steps)
{
    const QFileInfoList entries = QDir(directory).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString target = joinRemote(remote, entry.fileName());
        if (entry.isSymLink()) {
            const QFileInfo linked(entry.canonicalFilePath());
            if (isInside(linked.filePath(), root) && linked.isFile())
                steps->append({linked.filePath(), target, false, quint64(linked.size())});
        } else if (entry.isDir()) {
            steps->append({entry.absoluteFilePath(), target, true, 0});
            planUpload(entry.absoluteFilePath(), target, root, steps);
        } else if (entry.isFile()) {
            steps->append({entry.absoluteFilePath(), target, false, quint64(entry.size())});
        }
    }
}
}

// One remote command: its channel, and the callbacks that hand its output over as it arrives, the
// two streams in the order the server sent them.
struct CSshWorker::SRun
{
    quint32 id = 0;
    CSshWorker* worker = nullptr;
    ssh_channel channel = nullptr;
    ssh_channel_callbacks_struct callbacks{};
    // Until the start is reported, output waits here in order.
    bool reported = false;
    QList<QPair<QByteArray, bool>> early;
    // The exit status the server reported, -1 while none came.
    int exitStatus = -1;
};

namespace
{
int runData(ssh_session, ssh_channel, void* data, uint32_t length, int isStandardError, void* user)
{
    auto* run = static_cast<CSshWorker::SRun*>(user);
    run->worker->takeRunOutput(run, QByteArray(static_cast<const char*>(data), int(length)), isStandardError != 0);
    return int(length);
}

void runExitStatus(ssh_session, ssh_channel, int status, void* user)
{
    static_cast<CSshWorker::SRun*>(user)->exitStatus = status;
}
}

CSshWorker::CSshWorker(const SSshParameters& parameters, const QString& knownHostsFile)
    : m_Parameters(parameters), m_sKnownHostsFile(knownHostsFile)
{
    m_pPollTimer = new QTimer(this);
    m_pPollTimer->setInterval(PollInterval);
    connect(m_pPollTimer, &QTimer::timeout, this, &CSshWorker::pollRuns);
    m_pKeepAliveTimer = new QTimer(this);
    m_pKeepAliveTimer->setInterval(qMax(1, m_Parameters.keepAliveInterval));
    connect(m_pKeepAliveTimer, &QTimer::timeout, this, &CSshWorker::keepAlive);
    m_LinkClock.start();
}

CSshWorker::~CSshWorker()
{
    freeSession();
}

void CSshWorker::requestStop()
{
    m_bStop = true;
    QMutexLocker lock(&m_AnswerMutex);
    m_AnswerGiven.wakeAll();
}

void CSshWorker::answerQuestion(int outcome, const QString& answer)
{
    QMutexLocker lock(&m_AnswerMutex);
    m_nAnswerOutcome = outcome;
    m_sAnswer = outcome == Answered ? answer : QString();
    m_bAnswerGiven = true;
    m_AnswerGiven.wakeAll();
}

int CSshWorker::askQuestion(const QString& instruction, const QString& question, bool echo, QString* answer)
{
    {
        QMutexLocker lock(&m_AnswerMutex);
        m_bAnswerGiven = false;
        m_nAnswerOutcome = Declined;
    }
    emit questionAsked(instruction, question, echo);
    QMutexLocker lock(&m_AnswerMutex);
    while (!m_bAnswerGiven && !m_bStop)
        m_AnswerGiven.wait(&m_AnswerMutex, 100);
    // The time the user took does not count against the log-in's time-out.
    m_Clock.restart();
    const int outcome = m_bAnswerGiven ? m_nAnswerOutcome : Declined;
    *answer = m_sAnswer;
    m_sAnswer.fill(QChar(0));
    m_sAnswer.clear();
    return outcome;
}

void CSshWorker::breakConnection()
{
    QMutexLocker lock(&m_SocketMutex);
    if (m_nSocket >= 0)
        ::shutdown(m_nSocket, SHUT_RDWR);
}

bool CSshWorker::checkSilence()
{
    QMutexLocker lock(&m_SocketMutex);
    if (m_nSocket < 0 || m_bSilent)
        return m_bSilent;
    // The kernel counts what came: nothing the worker must be free to read. Without ticks a call
    // that waits sends nothing, and the silence counts from the last data received.
    if (m_bTicking) {
        quint64 received = 0;
        if (m_nAskedAt < 0 || !receivedBytes(m_nSocket, &received) || received != m_nAskedBytes ||
            m_LinkClock.elapsed() - m_nAskedAt <= qint64(m_Parameters.linkTimeout))
            return false;
    } else {
        tcp_info info{};
        socklen_t length = sizeof info;
        if (::getsockopt(m_nSocket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 ||
            qint64(info.tcpi_last_data_recv) <= qint64(m_Parameters.linkTimeout))
            return false;
    }
    m_bSilent = true;
    ::shutdown(m_nSocket, SHUT_RDWR);
    return true;
}

void CSshWorker::keepAlive()
{
    if (!m_bConnected || m_bLost)
        return;
    sendKeepAlive();
    if (isBroken(m_pSession))
        checkConnection();
}

void CSshWorker::sendKeepAlive()
{
    // Sending waits for nothing, but reads what came: a tick inside it is let go.
    if (!m_bConnected || m_bLost || m_bClosing || m_bSendingKeepAlive)
        return;
    const qint64 now = m_LinkClock.elapsed();
    if (m_nLastKeepAlive >= 0 && now - m_nLastKeepAlive < m_Parameters.keepAliveInterval / 2)
        return;
    m_nLastKeepAlive = now;
    {
        // A new question once the server has said anything since the last one.
        QMutexLocker lock(&m_SocketMutex);
        quint64 received = 0;
        if (m_nSocket >= 0 && receivedBytes(m_nSocket, &received) &&
            (m_nAskedAt < 0 || received != m_nAskedBytes)) {
            m_nAskedAt = now;
            m_nAskedBytes = received;
        }
    }
    m_bSendingKeepAlive = true;
    // Not waited for: the answer is data the kernel counts (checkSilence), read with the next packets.
    // libssh keeps one such request open: the first call takes the answer to the last one when it
    // came, and the second then sends the next.
    ssh_set_blocking(m_pSession, 0);
    ssh_send_keepalive(m_pSession);
    ssh_send_keepalive(m_pSession);
    ssh_set_blocking(m_pSession, 1);
    m_bSendingKeepAlive = false;
}

int CSshWorker::onTick(int fd, int, void* worker)
{
    quint64 expirations = 0;
    [[maybe_unused]] const ssize_t got = ::read(fd, &expirations, sizeof expirations);
    // Inside a libssh call: only the keep-alive goes; the call itself meets a broken session.
    static_cast<CSshWorker*>(worker)->sendKeepAlive();
    return 0;
}

void CSshWorker::startTicks()
{
    const int interval = qMax(1, m_Parameters.keepAliveInterval);
    m_nTickFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    itimerspec period{};
    period.it_interval.tv_sec = interval / 1000;
    period.it_interval.tv_nsec = long(interval % 1000) * 1000000L;
    period.it_value = period.it_interval;
    m_pEvent = m_nTickFd >= 0 ? ssh_event_new() : nullptr;
    // The session's socket joins the event, so every wait of libssh on the session polls the tick too.
    if (m_pEvent && ::timerfd_settime(m_nTickFd, 0, &period, nullptr) == 0 &&
        ssh_event_add_fd(m_pEvent, m_nTickFd, POLLIN, &CSshWorker::onTick, this) == SSH_OK &&
        ssh_event_add_session(m_pEvent, m_pSession) == SSH_OK) {
        m_bTicking = true;
        return;
    }
    // Without ticks the keep-alives go while the thread is free.
    stopTicks();
}

void CSshWorker::stopTicks()
{
    m_bTicking = false;
    if (m_pEvent) {
        ssh_event_remove_fd(m_pEvent, m_nTickFd);
        if (m_pSession)
            ssh_event_remove_session(m_pEvent, m_pSession);
        ssh_event_free(m_pEvent);
        m_pEvent = nullptr;
    }
    if (m_nTickFd >= 0)
        ::close(m_nTickFd);
    m_nTickFd = -1;
}

bool CSshWorker::givingUp() const
{
    return m_bStop || m_Clock.hasExpired(qint64(m_Parameters.timeout) * 1000);
}

void CSshWorker::waitForSocket()
{
    const socket_t fd = ssh_get_fd(m_pSession);
    if (fd == SSH_INVALID_SOCKET) {
        QThread::msleep(10);
        return;
    }
    pollfd entry{fd, POLLIN, 0};
    if (ssh_get_poll_flags(m_pSession) & SSH_WRITE_PENDING)
        entry.events |= POLLOUT;
    ::poll(&entry, 1, 20);
}

void CSshWorker::fail(const QString& message, int flags)
{
    freeSession();
    emit failed(message, flags);
}

void CSshWorker::connectHost()
{
    m_Clock.start();
    m_pSession = ssh_new();
    if (!m_pSession)
        return fail(
            QString("Connecting to %1 failed: the SSH session could not be created").arg(m_Parameters.address()));
    const QByteArray host = m_Parameters.host.toUtf8();
    const QByteArray user = m_Parameters.userName.toUtf8();
    const QByteArray knownHosts = QFile::encodeName(m_sKnownHostsFile);
    const unsigned int port = unsigned(m_Parameters.port);
    const long timeout = m_Parameters.timeout;
    const bool processConfig = false;
    ssh_options_set(m_pSession, SSH_OPTIONS_HOST, host.constData());
    ssh_options_set(m_pSession, SSH_OPTIONS_PORT, &port);
    if (!user.isEmpty())
        ssh_options_set(m_pSession, SSH_OPTIONS_USER, user.constData());
    ssh_options_set(m_pSession, SSH_OPTIONS_TIMEOUT, &timeout);
    // The server entry says everything; no OpenSSH configuration file changes it.
    ssh_options_set(m_pSession, SSH_OPTIONS_PROCESS_CONFIG, &processConfig);
    ssh_options_set(m_pSession, SSH_OPTIONS_KNOWNHOSTS, knownHosts.constData());
    // Non-blocking until logged in, so a stop is noticed while the server is slow.
    ssh_set_blocking(m_pSession, 0);

    int rc;
    while ((rc = ssh_connect(m_pSession)) == SSH_AGAIN) {
        if (givingUp())
            return fail(m_bStop ? QStringLiteral("Connecting was cancelled")
                                : noAnswer(QStringLiteral("Connecting to")));
        waitForSocket();
    }
    if (rc != SSH_OK)
        return fail(
            QString("Connecting to %1 failed: %2")
                .arg(m_Parameters.address(), sessionError(m_pSession, QStringLiteral("the server gave no reason"))));

    const ssh_known_hosts_e state = ssh_session_is_known_server(m_pSession);
    QString fingerprint;
    QString keyType;
    ssh_key key = nullptr;
    if (ssh_get_server_publickey(m_pSession, &key) == SSH_OK) {
        unsigned char* hash = nullptr;
        size_t length = 0;
        if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) == 0) {
            char* text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
            fingerprint = QString::fromLatin1(text);
            ssh_string_free_char(text);
            ssh_clean_pubkey_hash(&hash);
        }
        keyType = QString::fromLatin1(ssh_key_type_to_char(ssh_key_type(key)));
        ssh_key_free(key);
    }
    if (fingerprint.isEmpty())
        return fail(
            QString("Connecting to %1 failed: the server's host key could not be read").arg(m_Parameters.address()));
    emit hostKeyChecked(int(state), fingerprint, keyType);
}

void CSshWorker::authenticate(bool recordHostKey)
{
    if (!m_pSession)
        return;
    if (recordHostKey) {
        QDir().mkpath(QFileInfo(m_sKnownHostsFile).absolutePath());
        if (ssh_session_update_known_hosts(m_pSession) != SSH_OK)
            return fail(QString("Connecting to %1 failed: the host key could not be recorded in %2: %3")
                            .arg(m_Parameters.address(), m_sKnownHostsFile,
                                 sessionError(m_pSession, QStringLiteral("write error"))));
    }
    m_Clock.restart();
    int rc = SSH_AUTH_ERROR;
    QString message;
    SLogIn outcome;
    if (m_Parameters.authenticationType == SshAuthenticationPublicKey) {
        ssh_key key = nullptr;
        const QByteArray file = QFile::encodeName(m_Parameters.privateKeyFile);
        if (ssh_pki_import_privkey_file(file.constData(), nullptr, nullptr, nullptr, &key) != SSH_OK)
            return fail(QString("Logging in to %1 failed: the private key file %2 could not be read")
                            .arg(m_Parameters.address(), m_Parameters.privateKeyFile));
        while ((rc = ssh_userauth_publickey(m_pSession, nullptr, key)) == SSH_AUTH_AGAIN && !givingUp())
            waitForSocket();
        ssh_key_free(key);
        outcome.given = QStringList(QString("the key in %1").arg(m_Parameters.privateKeyFile));
    } else {
        rc = logInWithPassword(&outcome);
    }
    message = logInFailure(rc, outcome);
    // The password is not needed again.
    m_Parameters.password.fill(QChar(0));
    m_Parameters.password.clear();
    // The server's banner and notices reach the user, also when the log-in failed.
    char* banner = ssh_get_issue_banner(m_pSession);
    const QString bannerText = banner ? QString::fromUtf8(banner).trimmed() : QString();
    ssh_string_free_char(banner);
    if (!bannerText.isEmpty() || !outcome.notes.isEmpty())
        emit loginNotice(bannerText, outcome.notes);
    if (rc == SSH_AUTH_AGAIN)
        return fail(m_bStop ? QStringLiteral("Connecting was cancelled") : noAnswer(QStringLiteral("Logging in to")));
    if (rc != SSH_AUTH_SUCCESS)
        return fail(message.isEmpty() ? QString("Logging in to %1 failed").arg(m_Parameters.address()) : message,
                    (outcome.passwordRefused ? FailPasswordRefused : 0) |
                        (outcome.passwordDoubted ? FailPasswordDoubted : 0) | (outcome.cancelled ? FailCancelled : 0));
    {
        QMutexLocker lock(&m_SocketMutex);
        m_nSocket = ssh_get_fd(m_pSession);
    }
    ssh_set_blocking(m_pSession, 1);
    m_bConnected = true;
    startTicks();
    m_pKeepAliveTimer->start();
    emit authenticated(outcome.typedPassword);
    outcome.typedPassword.fill(QChar(0));
}

int CSshWorker::logInWithPassword(SLogIn* outcome)
{
    QByteArray password = m_Parameters.password.toUtf8();
    // One log-in step, repeated while the server has not answered yet.
    const auto step = [this](const std::function<int()>& call) {
        int rc;
        while ((rc = call()) == SSH_AUTH_AGAIN && !givingUp()) {
            // A server that ends the connection (an account turned away) answers nothing more.
            if (isBroken(m_pSession))
                return int(SSH_AUTH_ERROR);
            waitForSocket();
        }
        return rc;
    };
    const auto offers = [this](int rc, int method) {
        return (rc == SSH_AUTH_DENIED || rc == SSH_AUTH_PARTIAL) && (ssh_userauth_list(m_pSession, nullptr) & method);
    };
    // Asking with no method first gives the methods the server takes for this user.
    int rc = step([this] { return ssh_userauth_none(m_pSession, nullptr); });
    outcome->noMethod = rc == SSH_AUTH_DENIED && !offers(rc, SSH_AUTH_METHOD_PASSWORD | SSH_AUTH_METHOD_INTERACTIVE);
    // Whether the server turned down the password itself: given by the password method, or as the
    // only answer of a round of plain password questions with nothing else answered before.
    bool passwordDenied = false;
    // A method the server took while it asks for another: the password is right, and any question
    // after it gets the password only when plainly asking for it.
    bool partial = false;
    if (offers(rc, SSH_AUTH_METHOD_PASSWORD)) {
        rc = step([&] { return ssh_userauth_password(m_pSession, nullptr, password.constData()); });
        passwordDenied = rc == SSH_AUTH_DENIED;
        partial = rc == SSH_AUTH_PARTIAL;
        if (passwordDenied)
            outcome->given = QStringList(QStringLiteral("the password"));
    }
    if (offers(rc, SSH_AUTH_METHOD_INTERACTIVE)) {
        const QStringList names = {m_Parameters.userName, m_Parameters.host};
        bool otherGiven = false;
        bool lastRoundPasswordOnly = false;
        bool lastRoundKept = false;
        QStringList lastGiven;
        int rounds = 0;
        for (;;) {
            rc = ssh_userauth_kbdint(m_pSession, nullptr, nullptr);
            if (rc == SSH_AUTH_AGAIN && !givingUp()) {
                waitForSocket();
                continue;
            }
            if (rc != SSH_AUTH_INFO || ++rounds > MaxKbdintRounds)
                break;
            const QString name = QString::fromUtf8(ssh_userauth_kbdint_getname(m_pSession)).trimmed();
            const QString instruction = QString::fromUtf8(ssh_userauth_kbdint_getinstruction(m_pSession)).trimmed();
            const int prompts = ssh_userauth_kbdint_getnprompts(m_pSession);
            // What answered the round: the password to plain questions for it, the password as a guess,
            // the user.
            bool roundPassword = false;
            bool roundGuessed = false;
            bool roundAsked = false;
            // The kept password went by itself in this round (as the answer or as a guess).
            bool roundKept = false;
            // The server's name for the questions goes with the instruction.
            QStringList heading;
            for (const QString& text : {name, instruction})
                if (!text.isEmpty())
                    heading.append(text);
            QStringList given;
            for (int i = 0; i < prompts; ++i) {
                char echo = 0;
                const QString question =
                    QString::fromUtf8(ssh_userauth_kbdint_getprompt(m_pSession, unsigned(i), &echo)).trimmed();
                const LoginQuestion_e kind = classifyLoginQuestion(question, echo != 0, names);
                // The single hidden question of a first round, in words not known here, is the password's,
                // as servers ask it, unless a method was already taken; after that the password answers only
                // a question plainly for it.
                const bool guessed = kind == LoginQuestionUnknown && rounds == 1 && prompts == 1 && !partial;
                const bool forPassword = kind == LoginQuestionPassword || guessed;
                if (forPassword && !m_Parameters.passwordDoubted) {
                    ssh_userauth_kbdint_setanswer(m_pSession, unsigned(i), password.constData());
                    // A refused guess forgets nothing.
                    (guessed ? roundGuessed : roundPassword) = true;
                    roundKept = true;
                    given.append(guessed ? QString("the password (given for \"%1\")").arg(question)
                                         : QStringLiteral("the password"));
                    continue;
                }
                // A doubted password is offered, not sent: an empty answer gives it.
                const bool offered = forPassword && !password.isEmpty();
                QStringList lines = heading;
                if (offered)
                    lines.append(QStringLiteral("Leave the answer empty to give the password kept for this server."));
                QString text;
                const int answered = askQuestion(lines.join('\n'), question, echo != 0, &text);
                if (answered != Answered) {
                    password.fill('\0');
                    if (answered == CannotAsk) {
                        if (!instruction.isEmpty() && !outcome->notes.contains(instruction))
                            outcome->notes.append(instruction);
                        outcome->ended = QString("Logging in to %1 needs an answer to \"%2\", which cannot be "
                                                 "asked without a window")
                                             .arg(m_Parameters.address(), question);
                    } else {
                        outcome->ended = QString("Logging in to %1 was cancelled").arg(m_Parameters.address());
                        outcome->cancelled = true;
                    }
                    return SSH_AUTH_ERROR;
                }
                if (offered && text.isEmpty()) {
                    ssh_userauth_kbdint_setanswer(m_pSession, unsigned(i), password.constData());
                    (guessed ? roundGuessed : roundPassword) = true;
                    roundKept = true;
                    given.append(QStringLiteral("the password"));
                    continue;
                }
                if (kind == LoginQuestionPassword) {
                    outcome->typedPassword.fill(QChar(0));
                    outcome->typedPassword = text;
                }
                QByteArray bytes = text.toUtf8();
                ssh_userauth_kbdint_setanswer(m_pSession, unsigned(i), bytes.constData());
                bytes.fill('\0');
                text.fill(QChar(0));
                roundAsked = true;
                given.append(kind == LoginQuestionPassword      ? QStringLiteral("the password")
                             : kind == LoginQuestionOneTimeCode ? QStringLiteral("the one-time code")
                             : kind == LoginQuestionNewPassword ? QStringLiteral("the new password")
                                                                : QString("the answer to \"%1\"").arg(question));
            }
            // The user saw the instruction with a question; otherwise it is kept for the outcome (the
            // name alone is a title, no notice).
            if (!roundAsked && !instruction.isEmpty() && !outcome->notes.contains(instruction))
                outcome->notes.append(instruction);
            otherGiven = otherGiven || roundAsked || roundGuessed;
            lastRoundPasswordOnly = roundPassword && !roundAsked && !roundGuessed;
            lastRoundKept = roundKept;
            if (!given.isEmpty())
                lastGiven = given;
        }
        passwordDenied = passwordDenied || (lastRoundPasswordOnly && !otherGiven && !partial && rc == SSH_AUTH_DENIED);
        // A refused round the kept password answered beside other answers (or as a guess) does not say
        // which was wrong: the next attempt puts every question of it to the user.
        outcome->passwordDoubted = rc == SSH_AUTH_DENIED && lastRoundKept && !passwordDenied;
        for (const QString& answer : qAsConst(lastGiven))
            if (!outcome->given.contains(answer))
                outcome->given.append(answer);
    }
    password.fill('\0');
    // A server that offers no password method, a locked account or a dropped connection
    // says nothing about the password.
    outcome->passwordRefused = rc == SSH_AUTH_DENIED && passwordDenied;
    return rc;
}

QString CSshWorker::logInFailure(int rc, const SLogIn& outcome) const
{
    if (rc == SSH_AUTH_SUCCESS)
        return QString();
    if (!outcome.ended.isEmpty())
        return outcome.ended;
    QString head = QString("Logging in to %1 failed").arg(m_Parameters.address());
    if (rc == SSH_AUTH_DENIED && !outcome.given.isEmpty())
        head += QString(": %1 was refused.").arg(outcome.given.join(QStringLiteral(" or ")));
    else if (rc == SSH_AUTH_DENIED && outcome.noMethod)
        head += QStringLiteral(": the server takes no password log-in for this account.");
    else if (rc == SSH_AUTH_PARTIAL)
        head += QStringLiteral(": the server asks for a further log-in method.");
    else
        head += '.';
    const QString library = sessionError(m_pSession, QString());
    return library.isEmpty() ? head : head + '\n' + library;
}

void CSshWorker::openSftp()
{
    if (!m_bConnected || m_bLost) {
        emit sftpFailed(QStringLiteral("Not connected"));
        return;
    }
    m_pSftp = sftp_new(m_pSession);
    if (!m_pSftp || sftp_init(m_pSftp) != SSH_OK) {
        const QString message = sessionError(m_pSession, QStringLiteral("The SFTP subsystem could not be started"));
        if (m_pSftp)
            sftp_free(m_pSftp);
        m_pSftp = nullptr;
        emit sftpFailed(message);
        checkConnection();
        return;
    }
    char* home = sftp_canonicalize_path(m_pSftp, ".");
    const QString loginDirectory = home ? QString::fromUtf8(home) : QStringLiteral("/");
    ssh_string_free_char(home);
    emit sftpReady(loginDirectory);
}

QString CSshWorker::noAnswer(const QString& step) const
{
    return QString("%1 %2 failed: no answer within %3 seconds")
        .arg(step, m_Parameters.address())
        .arg(m_Parameters.timeout);
}

QString CSshWorker::lostText() const
{
    // The system's reason, when the library has one.
    const QString reason = sessionError(m_pSession, QString());
    const QString text = QString("The connection to %1 was lost").arg(m_Parameters.address());
    return reason.isEmpty() ? text : QString("%1: %2").arg(text, reason);
}

bool CSshWorker::checkConnection()
{
    if (m_bLost)
        return true;
    if (!m_bConnected || !isBroken(m_pSession))
        return false;
    m_bLost = true;
    const QString message = m_bSilent
                                ? QString("The connection to %1 was lost: the server did not answer for %2 seconds")
                                      .arg(m_Parameters.address(), QString::number(m_Parameters.linkTimeout / 1000.0))
                                : lostText();
    m_pPollTimer->stop();
    m_pKeepAliveTimer->stop();
    for (const auto& entry : m_Runs)
        freeRun(entry.second.get());
    m_Runs.clear();
    emit connectionLost(message);
    return true;
}

CSshWorker::SResult CSshWorker::sftpFailure(const QString& context) const
{
    if (isBroken(m_pSession))
        return {SSH_FX_CONNECTION_LOST, lostText()};
    const int status = m_pSftp ? sftp_get_error(m_pSftp) : SSH_FX_NO_CONNECTION;
    if (status == SSH_FX_OK)
        return {SSH_FX_FAILURE, sessionError(m_pSession, context)};
    return {status, sftpStatusText(status)};
}

void CSshWorker::runJob(const SSftpJob& job)
{
    SResult result;
    const QByteArray first = job.first.toUtf8();
    const QByteArray second = job.second.toUtf8();
    if (!m_pSftp || m_bLost) {
        result = {SSH_FX_NO_CONNECTION, QStringLiteral("Not connected")};
    } else {
        switch (job.kind) {
        case SftpJobStat: result = stat(job); break;
        case SftpJobList: result = list(job); break;
        case SftpJobCreateDirectory:
            if (sftp_mkdir(m_pSftp, first.constData(), 0755) != 0)
                result = sftpFailure(QStringLiteral("Failure"));
            break;
        case SftpJobRemoveDirectory:
            if (sftp_rmdir(m_pSftp, first.constData()) != 0)
                result = sftpFailure(QStringLiteral("Failure"));
            break;
        case SftpJobRemoveFile:
            if (sftp_unlink(m_pSftp, first.constData()) != 0)
                result = sftpFailure(QStringLiteral("Failure"));
            break;
        case SftpJobCreateFile: result = createFile(job.first); break;
        case SftpJobRename:
            if (sftp_rename(m_pSftp, first.constData(), second.constData()) != 0)
                result = sftpFailure(QStringLiteral("Failure"));
            break;
        case SftpJobUploadFile:
            result = uploadFile(job.id, job.first, job.second, 0, quint64(QFileInfo(job.first).size()));
            break;
        case SftpJobDownloadFile: result = downloadFile(job.id, job.first, job.second, 0, 0); break;
        case SftpJobUploadDirectory: result = uploadDirectory(job); break;
        case SftpJobDownloadDirectory: result = downloadDirectory(job); break;
        }
    }
    // A lost connection is announced before the job's end, so a waiting caller
    // never sees the failed job while the connection still counts as up. The loss is the reason
    // then; the job's end adds only what the loss left.
    if (result.error != 0 && checkConnection())
        result.message = result.whenLost;
    emit jobFinished(job.id, result.error, result.message, result.error != 0 && result.unconfirmed);
}

CSshWorker::SResult CSshWorker::stat(const SSftpJob& job)
{
    sftp_attributes attributes = sftp_stat(m_pSftp, job.first.toUtf8().constData());
    if (!attributes)
        return sftpFailure(QStringLiteral("Failure"));
    const SSftpFileInfo entry{statName(job.first), attributes->type == SSH_FILEXFER_TYPE_DIRECTORY, attributes->size};
    sftp_attributes_free(attributes);
    emit jobEntries(job.id, {entry});
    return {};
}

CSshWorker::SResult CSshWorker::list(const SSftpJob& job)
{
    sftp_dir directory = sftp_opendir(m_pSftp, job.first.toUtf8().constData());
    if (!directory)
        return sftpFailure(QStringLiteral("Failure"));
    QList<SSftpFileInfo> batch;
    while (sftp_attributes attributes = sftp_readdir(m_pSftp, directory)) {
        batch.append({QString::fromUtf8(attributes->name), attributes->type == SSH_FILEXFER_TYPE_DIRECTORY,
                      attributes->size});
        sftp_attributes_free(attributes);
        if (batch.size() >= 256) {
            emit jobEntries(job.id, batch);
            batch.clear();
        }
    }
    SResult result;
    if (!sftp_dir_eof(directory))
        result = sftpFailure(QStringLiteral("Failure"));
    sftp_closedir(directory);
    if (!batch.isEmpty())
        emit jobEntries(job.id, batch);
    return result;
}

CSshWorker::SResult CSshWorker::createFile(const QString& path)
{
    sftp_file file = sftp_open(m_pSftp, path.toUtf8().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!file)
        return sftpFailure(QStringLiteral("Failure"));
    if (sftp_close(file) != SSH_OK)
        return sftpFailure(QStringLiteral("Failure"));
    return {};
}

CSshWorker::SResult CSshWorker::copyChunks(quint32 id, quint64 base, quint64 total,
                                           const std::function<qint64(char*, SResult*)>& read,
                                           const std::function<bool(const char*, qint64, SResult*)>& write)
{
    QByteArray buffer(ChunkSize, '\0');
    quint64 done = 0;
    for (;;) {
        if (m_bStop)
            return {SSH_FX_FAILURE, QStringLiteral("Cancelled")};
        SResult result;
        const qint64 count = read(buffer.data(), &result);
        if (count <= 0 || !write(buffer.constData(), count, &result))
            return result;
        done += quint64(count);
        emit jobProgress(id, base + done, total);
        pollRuns();
    }
}

CSshWorker::SResult CSshWorker::uploadFile(quint32 id, const QString& local, const QString& remote, quint64 base,
                                           quint64 total)
{
    QFile input(local);
    QString why;
    if (!RegularFile::open(input, QIODevice::ReadOnly, &why))
        return {SSH_FX_FAILURE, QString("Cannot read %1: %2").arg(local, why)};
    const quint64 size = quint64(input.size());
    // Written under a hidden name beside the target, which it replaces only once whole: a cut
    // transfer leaves the old copy as it was.
    const QByteArray part = partName(remote).toUtf8();
    const QByteArray target = remote.toUtf8();
    sftp_file file = sftp_open(m_pSftp, part.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!file) {
        const SResult failure = sftpFailure(QStringLiteral("Failure"));
        return {failure.error, QString("%1: %2").arg(remote, failure.message)};
    }
    QElapsedTimer sinceReport;
    sinceReport.start();
    CSftpStream stream(m_pSftp, m_bStop);
    SResult result = streamResult(stream.write(input, file, [&](std::uint64_t done) {
        if (done == size || sinceReport.hasExpired(ProgressInterval)) {
            emit jobProgress(id, base + done, total);
            sinceReport.restart();
        }
        pollRuns();
    }));
    if (sftp_close(file) != SSH_OK && result.error == 0)
        result = sftpFailure(QStringLiteral("Failure"));
    if (result.error == 0) {
        sftp_attributes attributes = sftp_stat(m_pSftp, part.constData());
        if (!attributes) {
            result = sftpFailure(QStringLiteral("Failure"));
        } else {
            if (attributes->size != size)
                result = {SSH_FX_FAILURE, QString("the server holds %1 of its %2 bytes").arg(attributes->size).arg(size)};
            sftp_attributes_free(attributes);
        }
    }
    if (result.error == 0)
        result = replaceFile(part, target);
    // Also after a stop: the partial copy goes while the link still works.
    if (result.error != 0 && !isBroken(m_pSession))
        sftp_unlink(m_pSftp, part.constData());
    if (result.error != 0)
        result.message = QString("%1: %2").arg(remote, result.message);
    return result;
}

CSshWorker::SResult CSshWorker::streamResult(const CSftpStream::SStatus& status) const
{
    if (status.ok())
        return {};
    if (status.transport && isBroken(m_pSession))
        return {SSH_FX_CONNECTION_LOST, lostText()};
    const int code = status.code == SSH_FX_OK ? int(SSH_FX_FAILURE) : status.code;
    return {code, status.message.isEmpty() ? sftpStatusText(code) : status.message};
}

CSshWorker::SResult CSshWorker::replaceFile(const QByteArray& from, const QByteArray& to)
{
    if (sftp_extension_supported(m_pSftp, "posix-rename@openssh.com", "1")) {
        const CSftpStream::SStatus status = CSftpStream(m_pSftp, m_bStop).replacingRename(from, to);
        // A server that names the extension without carrying it out goes the plain way.
        if (status.transport || status.code != SSH_FX_OP_UNSUPPORTED) {
            SResult result = streamResult(status);
            result.unconfirmed = status.unanswered;
            return result;
        }
    }
    // A plain rename does not replace its target. The old copy moves aside, the new one takes its
    // name, then the old one goes; a failure puts the old one back. Only a link broken between the
    // two renames leaves the old copy aside, which the next replacement removes once the new one
    // stands.
    const QByteArray aside = asideName(QString::fromUtf8(to)).toUtf8();
    sftp_attributes target = sftp_lstat(m_pSftp, to.constData());
    if (!target && (isBroken(m_pSession) || sftp_get_error(m_pSftp) != SSH_FX_NO_SUCH_FILE))
        return sftpFailure(QStringLiteral("Failure"));
    const bool folder = target && target->type == SSH_FILEXFER_TYPE_DIRECTORY;
    const bool replacing = target != nullptr;
    if (target)
        sftp_attributes_free(target);
    if (folder)
        return {SSH_FX_FAILURE, QStringLiteral("a folder stands in its place")};
    // A rename sent over a link that then broke may have been carried out.
    const QString targetPath = QString::fromUtf8(to);
    const QString asidePath = QString::fromUtf8(aside);
    if (replacing) {
        // An older copy left aside beside a whole one is not needed.
        sftp_unlink(m_pSftp, aside.constData());
        const bool sendable = !isBroken(m_pSession);
        if (sftp_rename(m_pSftp, to.constData(), aside.constData()) != 0) {
            SResult failure = sftpFailure(QStringLiteral("Failure"));
            if (sendable)
                failure.whenLost = QString("The old copy of %1 may now be %2.").arg(targetPath, asidePath);
            return failure;
        }
    }
    const bool sendable = !isBroken(m_pSession);
    if (sftp_rename(m_pSftp, from.constData(), to.constData()) != 0) {
        SResult failure = sftpFailure(QStringLiteral("Failure"));
        if (!isBroken(m_pSession)) {
            sftp_rename(m_pSftp, aside.constData(), to.constData());
            return failure;
        }
        failure.unconfirmed = sendable;
        if (replacing)
            failure.whenLost = QString("The old copy of %1 is now %2.").arg(targetPath, asidePath);
        return failure;
    }
    // The new copy stands: the old one (or one an earlier cut left aside) goes when it can.
    sftp_unlink(m_pSftp, aside.constData());
    return {};
}

CSshWorker::SResult CSshWorker::downloadFile(quint32 id, const QString& remote, const QString& local, quint64 base,
                                             quint64 total)
{
    sftp_file file = sftp_open(m_pSftp, remote.toUtf8().constData(), O_RDONLY, 0);
    if (!file)
        return sftpFailure(QStringLiteral("Failure"));
    if (total == 0) {
        if (sftp_attributes attributes = sftp_fstat(file)) {
            total = attributes->size;
            sftp_attributes_free(attributes);
        }
    }
    // Written whole or not at all.
    QSaveFile output(local);
    if (!output.open(QIODevice::WriteOnly)) {
        sftp_close(file);
        return {SSH_FX_FAILURE, QString("Cannot write %1: %2").arg(local, output.errorString())};
    }
    SResult result = copyChunks(
        id, base, total,
        [&](char* data, SResult* failure) {
            const qint64 count = sftp_read(file, data, ChunkSize);
            if (count < 0)
                *failure = sftpFailure(QStringLiteral("Failure"));
            return count;
        },
        [&](const char* data, qint64 count, SResult* failure) {
            if (output.write(data, count) == count)
                return true;
            *failure = {SSH_FX_FAILURE, QString("Cannot write %1: %2").arg(local, output.errorString())};
            return false;
        });
    sftp_close(file);
    if (result.error == 0 && !commitSaveFile(output))
        result = {SSH_FX_FAILURE, QString("Cannot write %1: %2").arg(local, output.errorString())};
    return result;
}

CSshWorker::SResult CSshWorker::makeRemoteDirectory(const QString& path)
{
    const QByteArray name = path.toUtf8();
    if (sftp_mkdir(m_pSftp, name.constData(), 0755) == 0)
        return {};
    const SResult failure = sftpFailure(QStringLiteral("Failure"));
    if (failure.error == SSH_FX_CONNECTION_LOST)
        return failure;
    sftp_attributes attributes = sftp_stat(m_pSftp, name.constData());
    const bool isDirectory = attributes && attributes->type == SSH_FILEXFER_TYPE_DIRECTORY;
    if (attributes)
        sftp_attributes_free(attributes);
    return isDirectory ? SResult() : failure;
}

CSshWorker::SResult CSshWorker::uploadDirectory(const SSftpJob& job)
{
    const QFileInfo rootInfo(job.first);
    if (!rootInfo.isDir())
        return {SSH_FX_NO_SUCH_FILE, QString("No such local directory %1").arg(job.first)};
    const QString root = rootInfo.canonicalFilePath();
    QList<STransferStep> steps{{root, job.second, true, 0}};
    planUpload(root, job.second, root, &steps);
    quint64 total = 0;
    for (const STransferStep& step : qAsConst(steps))
        total += step.size;
    quint64 done = 0;
    for (const STransferStep& step : qAsConst(steps)) {
        const SResult result = step.isDirectory ? makeRemoteDirectory(step.target)
                                                : uploadFile(job.id, step.source, step.target, done, total);
        if (result.error != 0)
            return result;
        done += step.size;
    }
    return {};
}

CSshWorker::SResult CSshWorker::planDownload(const QString& remote, const QString& local,
                                             QList<STransferStep>* steps)
{
    steps->append({remote, local, true, 0});
    sftp_dir directory = sftp_opendir(m_pSftp, remote.toUtf8().constData());
    if (!directory)
        return sftpFailure(QStringLiteral("Failure"));
    struct SEntry
    {
        QString name;
        int type;
        quint64 size;
    };
    QList<SEntry> entries;
    while (sftp_attributes attributes = sftp_readdir(m_pSftp, directory)) {
        const QByteArray name(attributes->name);
        // The server names the files; nothing it says may lead out of the local directory.
        if (isSafeName(name))
            entries.append({QString::fromUtf8(name), int(attributes->type), attributes->size});
        sftp_attributes_free(attributes);
    }
    const bool complete = sftp_dir_eof(directory);
    sftp_closedir(directory);
    if (!complete)
        return sftpFailure(QStringLiteral("Failure"));
    for (SEntry& entry : entries) {
        const QString source = joinRemote(remote, entry.name);
        const QString target = local + '/' + entry.name;
        if (entry.type == SSH_FILEXFER_TYPE_SYMLINK) {
            // Linked files are copied; linked directories are not entered.
            sftp_attributes linked = sftp_stat(m_pSftp, source.toUtf8().constData());
            if (!linked)
                continue;
            entry.type = linked->type == SSH_FILEXFER_TYPE_REGULAR ? SSH_FILEXFER_TYPE_REGULAR : -1;
            entry.size = linked->size;
            sftp_attributes_free(linked);
        }
        if (entry.type == SSH_FILEXFER_TYPE_DIRECTORY) {
            const SResult result = planDownload(source, target, steps);
            if (result.error != 0)
                return result;
        } else if (entry.type == SSH_FILEXFER_TYPE_REGULAR) {
            steps->append({source, target, false, entry.size});
        }
    }
    return {};
}

CSshWorker::SResult CSshWorker::downloadDirectory(const SSftpJob& job)
{
    if (!QDir().mkpath(job.second))
        return {SSH_FX_FAILURE, QString("Cannot create %1").arg(job.second)};
    const QString root = QFileInfo(job.second).canonicalFilePath();
    QList<STransferStep> steps;
    const SResult planned = planDownload(job.first, root, &steps);
    if (planned.error != 0)
        return planned;
    quint64 total = 0;
    for (const STransferStep& step : qAsConst(steps))
        total += step.size;
    quint64 done = 0;
    for (const STransferStep& step : qAsConst(steps)) {
        const QFileInfo target(step.target);
        // Never write through a link, nor anywhere but below the chosen directory.
        const QString parent = QFileInfo(target.absolutePath()).canonicalFilePath();
        if (step.target != root && (target.isSymLink() || !isInside(parent, root)))
            return {SSH_FX_FAILURE, QString("%1 is a link or lies outside %2").arg(step.target, root)};
        if (step.isDirectory) {
            if (!target.isDir() && !QDir().mkdir(step.target))
                return {SSH_FX_FAILURE, QString("Cannot create %1").arg(step.target)};
            continue;
        }
        const SResult result = downloadFile(job.id, step.source, step.target, done, total);
        if (result.error != 0)
            return result;
        done += step.size;
    }
    return {};
}

void CSshWorker::takeRunOutput(SRun* run, const QByteArray& bytes, bool standardError)
{
    if (run->reported)
        emit runOutput(run->id, bytes, standardError);
    else
        run->early.append({bytes, standardError});
}

void CSshWorker::startRun(quint32 id, const QByteArray& command, bool pseudoTerminal)
{
    if (!m_bConnected || m_bLost) {
        emit runFailed(id, QString("Starting the command on %1 failed: not connected").arg(m_Parameters.address()));
        return;
    }
    auto run = std::make_unique<SRun>();
    run->id = id;
    run->worker = this;
    run->channel = ssh_channel_new(m_pSession);
    if (run->channel) {
        ssh_callbacks_init(&run->callbacks);
        run->callbacks.userdata = run.get();
        run->callbacks.channel_data_function = runData;
        run->callbacks.channel_exit_status_function = runExitStatus;
        ssh_set_channel_callbacks(run->channel, &run->callbacks);
    }
    ssh_channel channel = run->channel;
    const bool started = channel && ssh_channel_open_session(channel) == SSH_OK &&
                         (!pseudoTerminal || ssh_channel_request_pty_size(channel, "vt100", 80, 24) == SSH_OK) &&
                         ssh_channel_request_exec(channel, command.constData()) == SSH_OK;
    if (!started) {
        const QString message =
            QString("Starting the command on %1 failed: %2")
                .arg(m_Parameters.address(), sessionError(m_pSession, QStringLiteral("the server refused it")));
        if (channel)
            freeRun(run.get());
        emit runFailed(id, message);
        checkConnection();
        return;
    }
    SRun* record = run.get();
    m_Runs[id] = std::move(run);
    emit runStarted(id);
    record->reported = true;
    for (const auto& chunk : qAsConst(record->early))
        emit runOutput(id, chunk.first, chunk.second);
    record->early.clear();
    if (!m_pPollTimer->isActive())
        m_pPollTimer->start();
}

void CSshWorker::pollRuns()
{
    if (m_bLost || m_Runs.empty()) {
        m_pPollTimer->stop();
        return;
    }
    QList<quint32> ids;
    for (const auto& entry : m_Runs)
        ids.append(entry.first);
    for (quint32 id : ids) {
        const auto found = m_Runs.find(id);
        if (found == m_Runs.end())
            continue;
        ssh_channel channel = found->second->channel;
        // Reads what came for the session's channels: the output reaches takeRunOutput.
        if (ssh_channel_poll(channel, 0) == SSH_ERROR) {
            if (checkConnection())
                return;
            freeRun(found->second.get());
            m_Runs.erase(found);
            emit runFailed(id, QString("The channel of the command on %1 failed: %2")
                                   .arg(m_Parameters.address(),
                                        sessionError(m_pSession, QStringLiteral("the server gave no reason"))));
            continue;
        }
        if (ssh_channel_is_eof(channel) || ssh_channel_is_closed(channel)) {
            const int status = ssh_channel_get_exit_status(channel);
            // A channel closed with the link (the socket shut by the watchdog, also while the wait
            // for its status ran) tells no end of its run: the run is lost.
            if (status < 0 && checkConnection())
                return;
            // Waiting for the status may hand over the last output, before the close is reported.
            ssh_channel_close(channel);
            freeRun(found->second.get());
            m_Runs.erase(id);
            emit runClosed(id, status);
        }
    }
    if (m_Runs.empty())
        m_pPollTimer->stop();
}

void CSshWorker::freeRun(SRun* run)
{
    if (!run->channel)
        return;
    ssh_remove_channel_callbacks(run->channel, &run->callbacks);
    ssh_channel_free(run->channel);
    run->channel = nullptr;
}

void CSshWorker::endRun(quint32 id)
{
    const auto found = m_Runs.find(id);
    if (found == m_Runs.end())
        return;
    ssh_channel channel = found->second->channel;
    if (!m_bLost) {
        ssh_channel_request_send_signal(channel, "KILL");
        ssh_channel_close(channel);
    }
    freeRun(found->second.get());
    m_Runs.erase(found);
}

void CSshWorker::killRun(quint32 id)
{
    // A command already reported closed, or a lost session, has nothing more to tell.
    if (m_Runs.find(id) == m_Runs.end() || m_bLost)
        return;
    ssh_channel_request_send_signal(m_Runs.at(id)->channel, "KILL");
    // The signal goes without an answer. The server reads its messages in order, so its answer to
    // a request sent after the signal shows that it has the signal: the connection's own round trip.
    bool reached = false;
    if (m_pSftp) {
        char* path = sftp_canonicalize_path(m_pSftp, ".");
        reached = path != nullptr;
        ssh_string_free_char(path);
    }
    if (!reached && checkConnection())
        return;
    const auto found = m_Runs.find(id);
    if (found == m_Runs.end())
        return;
    SRun* run = found->second.get();
    // A command that ended by itself before the signal came reports its exit status.
    const int status = run->exitStatus;
    ssh_channel_close(run->channel);
    freeRun(run);
    m_Runs.erase(found);
    if (reached && status >= 0)
        emit runClosed(id, status);
    else
        emit runKilled(id, reached);
}

void CSshWorker::closeSession()
{
    m_bClosing = true;
    m_pPollTimer->stop();
    m_pKeepAliveTimer->stop();
    while (!m_Runs.empty())
        endRun(m_Runs.begin()->first);
    freeSession();
    QThread::currentThread()->quit();
}

void CSshWorker::freeSession()
{
    // No tick may come while the session goes.
    stopTicks();
    for (const auto& entry : m_Runs)
        freeRun(entry.second.get());
    m_Runs.clear();
    if (m_pSftp)
        sftp_free(m_pSftp);
    m_pSftp = nullptr;
    if (m_pSession) {
        {
            QMutexLocker lock(&m_SocketMutex);
            m_nSocket = -1;
            m_nAskedAt = -1;
        }
        if (ssh_is_connected(m_pSession))
            ssh_disconnect(m_pSession);
        ssh_free(m_pSession);
    }
    m_pSession = nullptr;
    m_bConnected = false;
}
