#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private OpenSSH server for the tests of this program: it listens on a
// free port of 127.0.0.1, runs as the current user with its own
// configuration, host key and authorized user key, and takes keys only.
// Started on first use, stopped by the test environment.
class CTestSshServer
{
public:
    // The server, started on first use.
    static CTestSshServer& instance();
    // Stops the server if it was started.
    static void shutdown();

    bool isRunning() const { return m_Process.state() == QProcess::Running; }
    // Why the server did not start.
    QString failure() const { return m_sFailure; }
    qint64 port() const { return m_nPort; }
    QString user() const { return m_sUser; }
    // The authorized private key (no passphrase).
    QString keyFile() const { return m_Dir.filePath("user_key"); }
    // A known-hosts file that holds the server's key.
    QString knownHostsFile() const { return m_Dir.filePath("known_hosts"); }
    // The host key's line for a known-hosts file ("[127.0.0.1]:port type key").
    QString hostKeyLine() const { return m_sHostKeyLine; }
    // The host key's SHA256 fingerprint as ssh-keygen -l prints it.
    QString hostKeyFingerprint() const { return m_sFingerprint; }
    // A scratch directory the server's sessions can read and write.
    QString scratchPath(const QString& name) const { return m_Dir.filePath("scratch/" + name); }

    // The connections the server holds (one session process each).
    int sessionCount() const;
    // Kills the server's session processes (its descendants); it keeps listening.
    void dropSessions();
    // Adds a key-file server entry to the preferences; gives its id.
    qint64 addKeyServer(const QString& name = QStringLiteral("local")) const;

private:
    CTestSshServer();
    ~CTestSshServer();
    bool start();
    // Runs a program to its end; false when it fails. Its standard output goes to the output.
    static bool run(const QString& program, const QStringList& arguments, QString* output = nullptr);

    QTemporaryDir m_Dir;
    QProcess m_Process;
    qint64 m_nPort = 0;
    QString m_sUser;
    QString m_sHostKeyLine;
    QString m_sFingerprint;
    QString m_sFailure;
};
