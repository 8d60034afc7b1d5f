/*
 * Runs one sshd child process that the tests share, with its keys, configuration and log in a
 * temporary directory. The first instance() call generates the keys, writes the files, launches
 * the daemon and polls its port until it accepts a connection; a failure on the way is kept as
 * text for failure(). Sessions are counted and killed from outside, by following parent links in
 * /proc down from the daemon's process id, so that part relies on Linux.
 */
#include "common/CTestSshServer.h"

#include "framework/CPreferences.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>

namespace
{
// Gives a reference to the pointer, so instance() and shutdown() can both replace it. Being a
// plain pointer, it destroys nothing at program exit; the server ends through shutdown().
CTestSshServer*& current()
{
    static CTestSshServer* server = nullptr;
    return server;
}

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port of 127.0.0.1 that nothing listens on now.
quint16 freePort()
{
    // Binding to port 0 lets the kernel choose, and getsockname reads the choice back. The socket
    // is closed again so that sshd can bind the port; 0 means that no port was found.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    quint16 port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool accepts(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(port);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
}

CTestSshServer& CTestSshServer::instance()
{
    // The result of start() is not looked at here: a server that failed stays the current one, and
    // later calls return it with its failure() instead of trying again.
    if (!current()) {
        current() = new CTestSshServer;
        current()->start();
    }
    return *current();
}

void CTestSshServer::shutdown()
{
    // Does nothing when no server was created. After the reset, the next instance() makes a new
    // server with new keys and a new port.
    delete current();
    current() = nullptr;
}

CTestSshServer::CTestSshServer()
{
    const passwd* entry = getpwuid(getuid());
    m_sUser = entry ? QString::fromLocal8Bit(entry->pw_name) : qEnvironmentVariable("USER");
}

CTestSshServer::~CTestSshServer()
{
    // Sessions go first: they are processes of their own that can outlive the listener, and once
    // it has ended, their parent links no longer lead back to it.
    if (isRunning()) {
        dropSessions();
        m_Process.terminate();
        if (!m_Process.waitForFinished(3000)) {
            m_Process.kill();
            m_Process.waitForFinished(3000);
        }
    }
}

bool CTestSshServer::run(const QString& program, const QStringList& arguments, QString* output)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started also ends up here, as waitForFinished then returns false.
    // The output is left untouched on failure.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return true;
}

bool CTestSshServer::start()
{
    if (!m_Dir.isValid() || !QDir(m_Dir.path()).mkpath("scratch")) {
        m_sFailure = "no temporary directory";
        return false;
    }
    // Each name yields two files, the private key under the name itself and the public key with
    // .pub added.
    for (const char* key : {"host_key", "user_key"})
        if (!run("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-C", key, "-f", m_Dir.filePath(key)})) {
            m_sFailure = "ssh-keygen failed";
            return false;
        }
    QFile userKey(m_Dir.filePath("user_key.pub"));
    QFile hostKey(m_Dir.filePath("host_key.pub"));
    if (!userKey.open(QIODevice::ReadOnly) || !hostKey.open(QIODevice::ReadOnly) ||
        !writeFile(m_Dir.filePath("authorized_keys"), userKey.readAll())) {
        m_sFailure = "the generated keys cannot be read";
        return false;
    }
    // A public key file reads "type key comment"; only the first two words go into the known-hosts
    // line, which drops the comment and its line end.
    const QStringList hostKeyWords = QString::fromLatin1(hostKey.readAll()).split(' ');
    QString listing;
    run("ssh-keygen", {"-l", "-f", m_Dir.filePath("host_key.pub")}, &listing);
    // The listing reads like "256 SHA256:abc host_key (ED25519)", so word 1 is the fingerprint; it
    // stays empty when the listing failed.
    m_sFingerprint = listing.split(' ').value(1);

    // Must come before the known-hosts line and the configuration, as both contain the port.
    m_nPort = freePort();
    m_sHostKeyLine = QString("[127.0.0.1]:%1 %2 %3").arg(m_nPort).arg(hostKeyWords.value(0), hostKeyWords.value(1));
    writeFile(knownHostsFile(), (m_sHostKeyLine + '\n').toLatin1());

    // StrictModes is off because sshd would otherwise refuse an authorized_keys file below a
    // directory that others can write to, as temporary directories often are. Root may log in by
    // key, so the tests also work when run as root.
    const QString config = QString("ListenAddress 127.0.0.1\n"
                                   "Port %1\n"
                                   "HostKey %2\n"
                                   "AuthorizedKeysFile %3\n"
                                   "PidFile %4\n"
                                   "PasswordAuthentication no\n"
                                   "KbdInteractiveAuthentication no\n"
                                   "PubkeyAuthentication yes\n"
                                   "StrictModes no\n"
                                   "PermitRootLogin prohibit-password\n"
                                   "UsePAM no\n"
                                   "PrintMotd no\n"
                                   "Subsystem sftp internal-sftp\n"
                                   // Commands run in a shell that reads no interactive start-up file
                                   // (bash reads ~/.bashrc for remote commands of a first-level shell).
                                   "SetEnv SHLVL=1\n")
                               .arg(m_nPort)
                               .arg(m_Dir.filePath("host_key"), m_Dir.filePath("authorized_keys"),
                                    m_Dir.filePath("sshd.pid"));
    writeFile(m_Dir.filePath("sshd_config"), config.toLatin1());
    // The server's privilege separation directory.
    QDir().mkpath("/run/sshd");

    m_Process.setStandardErrorFile(m_Dir.filePath("sshd.log"));
    // With -D sshd stays in the foreground, so m_Process is the listener itself and its process id
    // is the root of the session processes. With -e it logs to standard error, which goes to
    // sshd.log. sshd insists on being started by an absolute path.
    m_Process.start("/usr/sbin/sshd", {"-D", "-e", "-f", m_Dir.filePath("sshd_config")});
    if (!m_Process.waitForStarted(5000)) {
        m_sFailure = "/usr/sbin/sshd does not start: " + m_Process.errorString();
        return false;
    }
    // A started process need not be listening yet. Each round waits up to 50 ms, about 5 seconds
    // in all, and the wait ends the loop early when sshd has exited, for example over a setting it
    // rejects.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (accepts(quint16(m_nPort)))
            return true;
        if (m_Process.waitForFinished(50))
            break;
    }
    QFile log(m_Dir.filePath("sshd.log"));
    log.open(QIODevice::ReadOnly);
    m_sFailure = "sshd does not listen: " + QString::fromLocal8Bit(log.readAll());
    return false;
}

namespace
{
// The parent of every living process (zombies left out), from /proc.
QMap<qint64, qint64> processParents()
{
    QMap<qint64, qint64> parents;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat("/proc/" + entry + "/stat");
        // A process may end between the listing and this open; it is then left out.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The line reads "pid (name) state parent ...", and the name may itself hold spaces and
        // brackets, so the split starts after the last one: "12 (a) b) S 7" gives "S" and "7".
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.value(0) != "Z")
            parents.insert(pid, fields.value(1).toLongLong());
    }
    return parents;
}
} // namespace

int CTestSshServer::sessionCount() const
{
    if (!isRunning())
        return 0;
    const QMap<qint64, qint64> parents = processParents();
    // Counts direct children of the listener only; processes further down belong to a session
    // already counted.
    return int(std::count(parents.cbegin(), parents.cend(), m_Process.processId()));
}

void CTestSshServer::dropSessions()
{
    if (!isRunning())
        return;
    const QMap<qint64, qint64> parents = processParents();
    QList<qint64> descendants;
    // Walks the tree level by level from the listener, which is not put among the descendants and
    // so survives. With listener 100, its child 120 and that one's child 121, the list becomes
    // 120, 121.
    QList<qint64> pending{m_Process.processId()};
    while (!pending.isEmpty()) {
        const qint64 parent = pending.takeFirst();
        for (auto it = parents.cbegin(); it != parents.cend(); ++it)
            if (it.value() == parent) {
                descendants.append(it.key());
                pending.append(it.key());
            }
    }
    // Stop them all first, so no session process can still close its channel in order
    // once its sftp-server child is gone: the client must meet a dropped connection.
    for (qint64 pid : descendants)
        ::kill(pid_t(pid), SIGSTOP);
    // SIGKILL also ends a stopped process, so no SIGCONT is needed.
    for (qint64 pid : descendants)
        ::kill(pid_t(pid), SIGKILL);
    // Wait until the kernel has taken them away (and closed their sockets).
    QElapsedTimer waited;
    // One clock for all of them: the 3 seconds are the limit for the whole wait, not for each
    // process.
    waited.start();
    // Signal 0 sends nothing and only tests that the process exists. It still succeeds for a
    // zombie, hence the look at the state.
    for (qint64 pid : descendants)
        while (::kill(pid_t(pid), 0) == 0 && waited.elapsed() < 3000) {
            QFile stat("/proc/" + QString::number(pid) + "/stat");
            if (stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z "))
                break; // a zombie holds no sockets
            QThread::msleep(5);
        }
}

qint64 CTestSshServer::addKeyServer(const QString& name) const
{
    // The entry holds this server's current port and key path, so the server must have been
    // started first, and an entry added before shutdown() does not fit the next server.
    return Preferences()->addRemoteServer(name, "127.0.0.1", m_nPort, m_sUser, 1, QString(), keyFile());
}
