#pragma once

#include <QString>
#include <QStringList>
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
// the SFTP start and the login folder, runs a command as a script of output
// lines ("o:text;e:text;...": each line on standard output or standard error,
// sent at once in that order, then exit status 0), and refuses every other
// request. What it does depends on the user name:
//   "pat"     offers password log-in and takes password();
//   "barred"  offers password log-in and, given password(), ends the
//             connection as a server whose account check turns the user away;
//   "banner", "welcome"  as "pat", after sending their banner() before the
//             first reply;
//   "twostep", "twounknown", "twopassword"  offer password log-in, take
//             password() as a partial success, then offer keyboard-interactive
//             log-in only and ask "Second factor: " (code()), "Lykilorð: "
//             (code()), "Password for twopassword@nova: " (password()).
// The others offer keyboard-interactive log-in only and put rounds of hidden
// questions, each round refused at once when an answer is wrong:
//   "kim"     "Password: " (password());
//   "otp"     "Password: " (password()), then "Verification code: " (code());
//   "oathpw"  "One-time password (OATH) for `oathpw': " (code()), then
//             "Password: " (password());
//   "expired" "Password: " (password()), then, with the instruction "Your
//             password has expired.", "New password: " and "Retype new
//             password: " in one round (newPassword() for both);
//   "de", "fr", "single"  "Passwort: ", "Mot de passe : ", "Lykilorð: "
//             (password());
//   "neutron", "encore"  "Password for neutron@NEUROSCIENCE.EXAMPLE.ORG: ",
//             "Password for kim@encore.example.org: " (password());
//   "secondfactor"  "Second factor: " (code()), then "Password: " (password());
//   "notice"  with the instruction "You are required to change your password
//             immediately (administrator enforced)", "Current password: "
//             (password()), then "New password: " and "Retype new password: "
//             in one round (newPassword() for both);
//   "locked"  says "The account is locked." without asking anything, and
//             refuses;
//   "pwcode"  "Password: " (password()) and "Verification code: " (code()) in
//             one round;
//   "passphrase"  "Enter passphrase for key: " (code()).
// The users "files", "filesdrop", "filescut", "slowwrite", "slowclose" and "mute"
// log in by password as "pat" and are served the files of this computer over
// SFTP without the replacing rename (see serveSftp); "filesdrop" breaks the
// connection right after a rename; "filescut" carries out the rename that puts
// an upload's copy in place and breaks the connection before it answers;
// "slowwrite" and "slowclose" answer the
// first write and every close of a file only after slowAnswer() milliseconds,
// answering keep-alives meanwhile, as a server under load does; "mute" answers
// nothing more from the close of a file on, keep-alives neither, as a hung
// server does, until the client goes.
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
    // The new password "expired" takes.
    static QString newPassword() { return QStringLiteral("new-pw"); }
    // The banner a user is sent.
    static QString banner(const QString& user)
    {
        return QString("Authorized use only. The activity of %1 may be monitored.").arg(user);
    }

    // Milliseconds "slowwrite" and "slowclose" take to answer (1500 unless set).
    static int slowAnswer();
    static void setSlowAnswer(int milliseconds);

    bool isRunning() const { return m_pBind != nullptr; }
    // Why the server did not start.
    QString failure() const { return m_sFailure; }
    qint64 port() const { return m_nPort; }
    // A known-hosts file that holds the server's key.
    QString knownHostsFile() const { return m_Dir.filePath("known_hosts"); }
    // Adds a password server entry for the user to the preferences (with the password kept, or
    // none); gives its id.
    qint64 addServer(const QString& user, const QString& kept, const QString& name = QStringLiteral("pw")) const;
    // The answers of the last keyboard-interactive log-in, as "question=answer" (the question
    // trimmed), taken: a second call gives none.
    QStringList lastAnswers();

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
    QStringList m_LastAnswers;
};
