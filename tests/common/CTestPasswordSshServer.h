#pragma once

#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <list>
#include <mutex>
#include <thread>

struct ssh_bind_struct;
struct ssh_session_struct;

// A small SSH server in the test program itself (libssh, on threads of its
// own) that logs users in by password, so no account of the machine is
// touched. It listens on a free port of 127.0.0.1; after a log-in it answers
// the SFTP start and the login folder and refuses every other request. What
// it does depends on the user name:
//   "pat"     offers password log-in and takes password();
//   "kim"     offers keyboard-interactive log-in only, asks "Password: "
//             without echo and takes password() as the answer;
//   "otp"     offers keyboard-interactive log-in only, asks "Password: " without
//             echo and, given password(), "Verification code: " without echo,
//             taking code(); a wrong password is refused at once;
//   "locked"  offers keyboard-interactive log-in only, says that the account
//             is locked without asking anything, and refuses;
//   "barred"  offers password log-in and, given password(), ends the
//             connection as a server whose account check turns the user away.
// Any other user is refused whatever the password. Started on first use,
// stopped by shutdown().
class CTestPasswordSshServer
{
public:
    static CTestPasswordSshServer& instance();
    static void shutdown();

    // The one password the server takes.
    static QString password() { return QStringLiteral("right-pw"); }
    // The one verification code the server takes from "otp".
    static QString code() { return QStringLiteral("246810"); }

    bool isRunning() const { return m_pBind != nullptr; }
    // Why the server did not start.
    QString failure() const { return m_sFailure; }
    qint64 port() const { return m_nPort; }
    // A known-hosts file that holds the server's key.
    QString knownHostsFile() const { return m_Dir.filePath("known_hosts"); }
    // Adds a password server entry for the user to the preferences (with the password kept, or
    // none); gives its id.
    qint64 addServer(const QString& user, const QString& kept, const QString& name = QStringLiteral("pw")) const;

private:
    struct SSession
    {
        std::thread thread;
        int socket = -1;
        bool done = false;
    };

    CTestPasswordSshServer();
    ~CTestPasswordSshServer();
    bool start();
    void acceptLoop();
    void serve(ssh_session_struct* session, SSession* entry);

    QTemporaryDir m_Dir;
    ssh_bind_struct* m_pBind = nullptr;
    qint64 m_nPort = 0;
    QString m_sFailure;
    std::atomic<bool> m_bStop{false};
    std::thread m_Acceptor;
    std::mutex m_Mutex;
    std::list<SSession> m_Sessions;
};
