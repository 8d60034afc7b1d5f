#include "common/CTestPasswordSshServer.h"

#include "framework/CPreferences.h"

#include <QElapsedTimer>
#include <QFile>
#include <QVector>

#include <libssh/libssh.h>
#include <libssh/server.h>
// The SFTP header declares its server side only for servers.
#define WITH_SERVER
#include <libssh/sftp.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <functional>

namespace
{
CTestPasswordSshServer*& current()
{
    static CTestPasswordSshServer* server = nullptr;
    return server;
}

std::atomic<int> g_nSlowAnswer{1500};

// The users served the files of this computer.
bool servesFiles(const QByteArray& user)
{
    return user == "files" || user == "filesdrop" || user == "filescut" || user == "slowwrite" || user == "slowclose" ||
           user == "mute";
}

// Goes on reading what the client sends for the time (the session's own requests, keep-alives, are
// answered; channel data waits in its channel) before a late answer.
void answerLate(ssh_session session, int milliseconds)
{
    ssh_event event = ssh_event_new();
    if (!event || ssh_event_add_session(event, session) != SSH_OK) {
        if (event)
            ssh_event_free(event);
        return;
    }
    QElapsedTimer clock;
    clock.start();
    while (!clock.hasExpired(milliseconds))
        if (ssh_event_dopoll(event, int(qMax<qint64>(1, milliseconds - clock.elapsed()))) == SSH_ERROR)
            break;
    ssh_event_remove_session(event, session);
    ssh_event_free(event);
}

// Reads nothing more until the client has closed the connection or the server stops.
void holdSilent(ssh_session session, const std::atomic<bool>& stop)
{
    pollfd entry{ssh_get_fd(session), POLLRDHUP, 0};
    while (!stop && ::poll(&entry, 1, 20) == 0) {
    }
}

// A socket listening on a free port of 127.0.0.1; -1 when none can be made.
int listeningSocket(quint16* port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

// A log-in in progress.
struct SLogIn
{
    QByteArray user;
    int round = 0;
    QStringList answers;
    // The password method was taken and keyboard-interactive rounds follow.
    bool partial = false;
    bool bannerSent = false;
};

// One keyboard-interactive question and the one answer the server takes.
struct SQuestion
{
    const char* text;
    QString answer;
    bool echo = false;
};

// One round of questions, with the server's instruction.
struct SRound
{
    const char* instruction;
    QVector<SQuestion> questions;
};

// The rounds the server puts to a keyboard-interactive user; empty for a password user. A round
// without questions is followed by a refusal.
QVector<SRound> roundsOf(const QByteArray& user)
{
    const QString password = CTestPasswordSshServer::password();
    const QString code = CTestPasswordSshServer::code();
    if (user == "kim")
        return {{"", {{"Password: ", password}}}};
    if (user == "otp")
        return {{"", {{"Password: ", password}}}, {"", {{"Verification code: ", code}}}};
    if (user == "locked")
        return {{"The account is locked.", {}}};
    if (user == "oathpw")
        return {{"", {{"One-time password (OATH) for `oathpw': ", code}}}, {"", {{"Password: ", password}}}};
    if (user == "expired")
        return {{"", {{"Password: ", password}}},
                {"Your password has expired.",
                 {{"New password: ", CTestPasswordSshServer::newPassword()},
                  {"Retype new password: ", CTestPasswordSshServer::newPassword()}}}};
    if (user == "de")
        return {{"", {{"Passwort: ", password}}}};
    if (user == "fr")
        return {{"", {{"Mot de passe : ", password}}}};
    if (user == "single")
        return {{"", {{"Lykilorð: ", password}}}};
    if (user == "secondfactor")
        return {{"", {{"Second factor: ", code}}}, {"", {{"Password: ", password}}}};
    if (user == "notice")
        return {{"You are required to change your password immediately (administrator enforced)",
                 {{"Current password: ", password}}},
                {"",
                 {{"New password: ", CTestPasswordSshServer::newPassword()},
                  {"Retype new password: ", CTestPasswordSshServer::newPassword()}}}};
    if (user == "neutron")
        return {{"", {{"Password for neutron@NEUROSCIENCE.EXAMPLE.ORG: ", password}}}};
    if (user == "encore")
        return {{"", {{"Password for kim@encore.example.org: ", password}}}};
    if (user == "pwcode")
        return {{"", {{"Password: ", password}, {"Verification code: ", code}}}};
    if (user == "passphrase")
        return {{"", {{"Enter passphrase for key: ", code}}}};
    if (user == "twostep")
        return {{"", {{"Second factor: ", code}}}};
    if (user == "twounknown")
        return {{"", {{"Lykilorð: ", code}}}};
    if (user == "twopassword")
        return {{"", {{"Password for twopassword@nova: ", password}}}};
    return {};
}

// Users who log in by password first and then answer their rounds (a partial success).
bool isTwoStep(const QByteArray& user)
{
    return user.startsWith("two");
}

// The log-in methods the server offers a user, before and after a partial success.
int methodsOf(const QByteArray& user, bool partial)
{
    if (isTwoStep(user))
        return partial ? SSH_AUTH_METHOD_INTERACTIVE : SSH_AUTH_METHOD_PASSWORD;
    return roundsOf(user).isEmpty() ? SSH_AUTH_METHOD_PASSWORD : SSH_AUTH_METHOD_INTERACTIVE;
}

// The password of a password request (the call is the message API's only way to it).
QByteArray passwordOf(ssh_message message)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return QByteArray(ssh_message_auth_password(message));
#pragma GCC diagnostic pop
}

// Puts one round's questions.
void ask(ssh_message message, const SRound& round)
{
    QVector<QByteArray> texts;
    QVector<const char*> prompts;
    QVector<char> echo;
    for (const SQuestion& question : round.questions) {
        texts.append(QByteArray(question.text));
        echo.append(question.echo ? 1 : 0);
    }
    for (const QByteArray& text : qAsConst(texts))
        prompts.append(text.constData());
    ssh_message_auth_interactive_request(message, "", round.instruction, unsigned(prompts.size()),
                                         prompts.data(), echo.data());
}

// Answers one log-in request; true once the user is in, false while the log-in goes on. Sets
// *end when the server ends the connection. The state keeps the user a keyboard-interactive
// question went to (the answers do not name the user), the round asked, and every answer given
// as "question=answer"; noted(answers) is called with them before the server replies, so a
// client that reads them once refused finds them.
bool answerLogIn(ssh_session session, ssh_message message, SLogIn* state, bool* end,
                 const std::function<void(const QStringList&)>& noted)
{
    const int method = ssh_message_subtype(message);
    const bool answers = method == SSH_AUTH_METHOD_INTERACTIVE && ssh_message_auth_kbdint_is_response(message);
    const QByteArray user = answers ? state->user : QByteArray(ssh_message_auth_user(message));
    const QByteArray right = CTestPasswordSshServer::password().toUtf8();
    const int methods = methodsOf(user, state->partial);
    const bool bannered = user == "banner" || user == "welcome";
    if (bannered && !state->bannerSent) {
        ssh_string banner =
            ssh_string_from_char(CTestPasswordSshServer::banner(QString::fromUtf8(user)).toUtf8().constData());
        ssh_send_issue_banner(session, banner);
        ssh_string_free(banner);
        state->bannerSent = true;
    }
    const bool files = servesFiles(user);
    if (method == SSH_AUTH_METHOD_PASSWORD && (methods & method) &&
        (user == "pat" || user == "barred" || bannered || files || isTwoStep(user)) && passwordOf(message) == right) {
        if (user == "pat" || bannered || files) {
            state->user = user;
            ssh_message_auth_reply_success(message, 0);
            return true;
        }
        if (isTwoStep(user)) {
            state->partial = true;
            ssh_message_auth_set_methods(message, SSH_AUTH_METHOD_INTERACTIVE);
            ssh_message_auth_reply_success(message, 1);
            return false;
        }
        // As OpenSSH does when its account check turns a user away after the password.
        ssh_session_set_disconnect_message(session, "Access denied for user barred by account configuration");
        ssh_disconnect(session);
        *end = true;
        return false;
    }
    if (method == SSH_AUTH_METHOD_INTERACTIVE && (methods & method)) {
        const QVector<SRound> rounds = roundsOf(user);
        if (!answers) {
            state->user = user;
            state->round = 0;
            state->answers.clear();
            ask(message, rounds.first());
            return false;
        }
        const SRound& round = rounds.at(state->round);
        const int count = int(ssh_userauth_kbdint_getnanswers(session));
        bool right = !round.questions.isEmpty() && count == round.questions.size();
        for (int i = 0; i < count; ++i) {
            const QString given = QString::fromUtf8(ssh_userauth_kbdint_getanswer(session, unsigned(i)));
            const QString question = i < round.questions.size() ? QString::fromUtf8(round.questions.at(i).text).trimmed()
                                                                 : QString("#%1").arg(i);
            state->answers.append(question + '=' + given);
            right = right && i < round.questions.size() && given == round.questions.at(i).answer;
        }
        noted(state->answers);
        if (right && ++state->round < rounds.size()) {
            ask(message, rounds.at(state->round));
            return false;
        }
        if (right) {
            ssh_message_auth_reply_success(message, 0);
            return true;
        }
    }
    ssh_message_auth_set_methods(message, methods);
    ssh_message_reply_default(message);
    return false;
}

// Runs a command as a script of output lines: "o:text" on standard output, "e:text" on standard
// error, separated by ";", sent at once in that order; then exit status 0 and the close.
void runScript(ssh_channel channel, const QByteArray& command)
{
    for (const QByteArray& item : command.split(';')) {
        const QByteArray line = item.mid(2) + '\n';
        if (item.startsWith("o:"))
            ssh_channel_write(channel, line.constData(), uint32_t(line.size()));
        else if (item.startsWith("e:"))
            ssh_channel_write_stderr(channel, line.constData(), uint32_t(line.size()));
    }
    ssh_channel_request_send_exit_status(channel, 0);
    ssh_channel_send_eof(channel);
    ssh_channel_close(channel);
}

// Attributes of a local path as an SFTP server gives them; false when it does not exist.
bool attributesOf(const char* path, bool followLinks, sftp_attributes_struct* attributes)
{
    struct stat info {};
    if ((followLinks ? ::stat(path, &info) : ::lstat(path, &info)) != 0)
        return false;
    std::memset(attributes, 0, sizeof *attributes);
    attributes->flags = SSH_FILEXFER_ATTR_SIZE | SSH_FILEXFER_ATTR_PERMISSIONS;
    attributes->size = quint64(info.st_size);
    attributes->permissions = info.st_mode;
    return true;
}

// Serves SFTP on the channel until the client ends it: the start and the login folder, and for the
// users that are served files the files of this computer by absolute path (open for writing, write,
// close, stat, lstat, remove and a rename that never replaces its target, as SFTP version 3 has it);
// "filesdrop" breaks the connection once it has carried out a rename, "filescut" once it has put an
// upload's copy in place, before it answers; "slowwrite" and "slowclose" answer late, "mute" not at
// all (see the class). Every other request, the replacing rename of the
// extension included, is refused as unsupported.
void serveSftp(ssh_session session, ssh_channel channel, const QByteArray& user, const std::atomic<bool>& stop)
{
    sftp_session sftp = sftp_server_new(session, channel);
    if (!sftp)
        return;
    const bool files = servesFiles(user);
    bool wrote = false;
    if (sftp_server_init(sftp) == SSH_OK) {
        while (sftp_client_message request = sftp_get_client_message(sftp)) {
            const int type = sftp_client_message_get_type(request);
            const char* path = sftp_client_message_get_filename(request);
            sftp_attributes_struct attributes;
            std::memset(&attributes, 0, sizeof attributes);
            bool drop = false;
            if (type == SSH_FXP_REALPATH) {
                sftp_reply_name(request, "/home/tester", &attributes);
            } else if (!files) {
                sftp_reply_status(request, SSH_FX_OP_UNSUPPORTED, "Unsupported");
            } else if (type == SSH_FXP_OPEN) {
                const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd < 0) {
                    sftp_reply_status(request, SSH_FX_FAILURE, "Cannot open");
                } else {
                    ssh_string handle = sftp_handle_alloc(sftp, new int(fd));
                    sftp_reply_handle(request, handle);
                    ssh_string_free(handle);
                }
            } else if (type == SSH_FXP_WRITE || type == SSH_FXP_CLOSE) {
                int* fd = static_cast<int*>(sftp_handle(sftp, request->handle));
                if (type == SSH_FXP_CLOSE && user == "mute") {
                    if (fd) {
                        ::close(*fd);
                        sftp_handle_remove(sftp, fd);
                        delete fd;
                    }
                    holdSilent(session, stop);
                    sftp_client_message_free(request);
                    break;
                }
                if ((type == SSH_FXP_WRITE && user == "slowwrite" && !wrote) ||
                    (type == SSH_FXP_CLOSE && user == "slowclose"))
                    answerLate(session, g_nSlowAnswer);
                wrote = wrote || type == SSH_FXP_WRITE;
                if (!fd) {
                    sftp_reply_status(request, SSH_FX_INVALID_HANDLE, "Invalid handle");
                } else if (type == SSH_FXP_WRITE) {
                    const auto length = ssize_t(ssh_string_len(request->data));
                    const bool written =
                        ::pwrite(*fd, ssh_string_data(request->data), size_t(length), off_t(request->offset)) == length;
                    sftp_reply_status(request, written ? SSH_FX_OK : SSH_FX_FAILURE, written ? "Success" : "Failure");
                } else {
                    ::close(*fd);
                    sftp_handle_remove(sftp, fd);
                    delete fd;
                    sftp_reply_status(request, SSH_FX_OK, "Success");
                }
            } else if (type == SSH_FXP_STAT || type == SSH_FXP_LSTAT) {
                if (attributesOf(path, type == SSH_FXP_STAT, &attributes))
                    sftp_reply_attr(request, &attributes);
                else
                    sftp_reply_status(request, SSH_FX_NO_SUCH_FILE, "No such file");
            } else if (type == SSH_FXP_REMOVE) {
                const bool removed = ::unlink(path) == 0;
                sftp_reply_status(request, removed ? SSH_FX_OK : SSH_FX_NO_SUCH_FILE, removed ? "Success" : "No such file");
            } else if (type == SSH_FXP_RENAME) {
                const char* target = sftp_client_message_get_data(request);
                const bool renamed = ::access(target, F_OK) != 0 && ::rename(path, target) == 0;
                // "filescut" puts an upload's copy in place and breaks the link before it answers.
                const bool cut = renamed && user == "filescut" && QByteArray(path).endsWith(".part");
                if (!cut)
                    sftp_reply_status(request, renamed ? SSH_FX_OK : SSH_FX_FAILURE, renamed ? "Success" : "Failure");
                drop = cut || (renamed && user == "filesdrop");
            } else {
                sftp_reply_status(request, SSH_FX_OP_UNSUPPORTED, "Unsupported");
            }
            sftp_client_message_free(request);
            if (drop) {
                // The link breaks right after the rename, as a network that fails does.
                ::shutdown(ssh_get_fd(session), SHUT_RDWR);
                break;
            }
        }
    }
    sftp_server_free(sftp);
}
} // namespace

CTestPasswordSshServer& CTestPasswordSshServer::instance()
{
    if (!current()) {
        current() = new CTestPasswordSshServer;
        current()->start();
    }
    return *current();
}

void CTestPasswordSshServer::shutdown()
{
    delete current();
    current() = nullptr;
}

CTestPasswordSshServer::CTestPasswordSshServer() = default;

int CTestPasswordSshServer::slowAnswer()
{
    return g_nSlowAnswer;
}

void CTestPasswordSshServer::setSlowAnswer(int milliseconds)
{
    g_nSlowAnswer = milliseconds > 0 ? milliseconds : 1500;
}

QStringList CTestPasswordSshServer::lastAnswers()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return std::exchange(m_LastAnswers, QStringList());
}

CTestPasswordSshServer::~CTestPasswordSshServer()
{
    m_bStop = true;
    if (m_Acceptor.joinable())
        m_Acceptor.join();
    {
        // Sessions still open end at once: their socket no longer carries anything.
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (SSession& entry : m_Sessions)
            if (!entry.done && entry.socket >= 0)
                ::shutdown(entry.socket, SHUT_RDWR);
    }
    for (SSession& entry : m_Sessions)
        entry.thread.join();
    if (m_pBind)
        ssh_bind_free(m_pBind);
}

bool CTestPasswordSshServer::start()
{
    if (!m_Dir.isValid()) {
        m_sFailure = "no temporary directory";
        return false;
    }
    ssh_key key = nullptr;
    if (ssh_pki_generate(SSH_KEYTYPE_ED25519, 0, &key) != SSH_OK) {
        m_sFailure = "no host key could be made";
        return false;
    }
    char* encoded = nullptr;
    const bool exported = ssh_pki_export_pubkey_base64(key, &encoded) == SSH_OK;
    quint16 port = 0;
    const int fd = exported ? listeningSocket(&port) : -1;
    if (fd < 0) {
        ssh_string_free_char(encoded);
        ssh_key_free(key);
        m_sFailure = exported ? "no port to listen on" : "the host key could not be written out";
        return false;
    }
    m_nPort = port;
    QFile knownHosts(knownHostsFile());
    const QByteArray line = QString("[127.0.0.1]:%1 ssh-ed25519 %2\n").arg(m_nPort).arg(encoded).toLatin1();
    ssh_string_free_char(encoded);
    if (!knownHosts.open(QIODevice::WriteOnly) || knownHosts.write(line) != line.size()) {
        ::close(fd);
        ssh_key_free(key);
        m_sFailure = "the known-hosts file could not be written";
        return false;
    }
    knownHosts.close();

    ssh_bind bind = ssh_bind_new();
    const bool noConfig = false;
    ssh_bind_options_set(bind, SSH_BIND_OPTIONS_PROCESS_CONFIG, &noConfig);
    // The bind takes a copy of the key.
    const bool keyed = ssh_bind_options_set(bind, SSH_BIND_OPTIONS_IMPORT_KEY, key) == SSH_OK;
    if (!keyed)
        ssh_key_free(key);
    ssh_bind_set_fd(bind, fd);
    if (!keyed || ssh_bind_listen(bind) != SSH_OK) {
        m_sFailure = QString("the server does not listen: %1").arg(ssh_get_error(bind));
        ssh_bind_free(bind);
        return false;
    }
    m_pBind = bind;
    m_Acceptor = std::thread([this] { acceptLoop(); });
    return true;
}

void CTestPasswordSshServer::acceptLoop()
{
    while (!m_bStop) {
        pollfd entry{ssh_bind_get_fd(m_pBind), POLLIN, 0};
        if (::poll(&entry, 1, 20) <= 0)
            continue;
        ssh_session session = ssh_new();
        if (!session)
            continue;
        if (ssh_bind_accept(m_pBind, session) != SSH_OK) {
            ssh_free(session);
            continue;
        }
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Sessions.emplace_back();
        SSession* record = &m_Sessions.back();
        record->socket = ssh_get_fd(session);
        record->thread = std::thread([this, session, record] { serve(session, record); });
    }
}

void CTestPasswordSshServer::serve(ssh_session session, SSession* entry)
{
    bool end = ssh_handle_key_exchange(session) != SSH_OK;
    bool in = false;
    SLogIn logIn;
    while (!end && !in) {
        ssh_message message = ssh_message_get(session);
        if (!message)
            break;
        if (ssh_message_type(message) == SSH_REQUEST_AUTH) {
            in = answerLogIn(session, message, &logIn, &end, [this](const QStringList& answers) {
                std::lock_guard<std::mutex> lock(m_Mutex);
                if (!answers.isEmpty())
                    m_LastAnswers = answers;
            });
        } else {
            ssh_message_reply_default(message);
        }
        ssh_message_free(message);
    }
    std::list<ssh_channel> channels;
    while (in) {
        ssh_message message = ssh_message_get(session);
        if (!message)
            break;
        ssh_channel sftp = nullptr;
        ssh_channel script = nullptr;
        QByteArray command;
        if (ssh_message_type(message) == SSH_REQUEST_CHANNEL_OPEN &&
            ssh_message_subtype(message) == SSH_CHANNEL_SESSION) {
            if (ssh_channel channel = ssh_message_channel_request_open_reply_accept(message))
                channels.push_back(channel);
        } else if (ssh_message_type(message) == SSH_REQUEST_CHANNEL &&
                   ssh_message_subtype(message) == SSH_CHANNEL_REQUEST_SUBSYSTEM &&
                   qstrcmp(ssh_message_channel_request_subsystem(message), "sftp") == 0) {
            sftp = ssh_message_channel_request_channel(message);
            ssh_message_channel_request_reply_success(message);
        } else if (ssh_message_type(message) == SSH_REQUEST_CHANNEL &&
                   ssh_message_subtype(message) == SSH_CHANNEL_REQUEST_EXEC) {
            script = ssh_message_channel_request_channel(message);
            command = ssh_message_channel_request_command(message);
            ssh_message_channel_request_reply_success(message);
        } else {
            ssh_message_reply_default(message);
        }
        ssh_message_free(message);
        if (sftp)
            serveSftp(session, sftp, logIn.user, m_bStop);
        if (script)
            runScript(script, command);
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        entry->done = true;
    }
    for (ssh_channel channel : channels)
        ssh_channel_free(channel);
    ssh_disconnect(session);
    ssh_free(session);
}

qint64 CTestPasswordSshServer::addServer(const QString& user, const QString& kept, const QString& name) const
{
    return Preferences()->addRemoteServer(name, "127.0.0.1", m_nPort, user, 0, kept, QString());
}
