#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class CSshClient;

// One remote command on a session, with its output kept until read.
// Deleting the runner kills the command while it runs.
class CSshRemoteProcess : public QObject
{
    Q_OBJECT

public:
    // A runner on the client's session, owned by the parent.
    CSshRemoteProcess(CSshClient* client, QObject* parent);
    ~CSshRemoteProcess() override;

    // Starts the command (once).
    void run(const QByteArray& command);
    // Starts the command in a vt100 pseudo-terminal of 80 by 24 (once).
    void runInTerminal(const QByteArray& command);

    // Sends the running command the kill signal: killed tells whether it reached the server, unless
    // the command ended first (processClosed).
    void kill();

    // The bytes that arrived since the last read.
    QByteArray readAllStandardOutput();
    QByteArray readAllStandardError();
    // Why the command could not be started or its channel failed; empty while it runs, and when
    // the session broke under it.
    QString errorString() const { return m_sError; }

signals:
    // The command could not be started, or the session broke while it ran.
    void connectionError();
    void processStarted();
    void readyReadStandardOutput();
    void readyReadStandardError();
    void processClosed(int exitStatus);
    void killed(bool reached);

private:
    void start(const QByteArray& command, bool pseudoTerminal);
    void onStarted(quint32 runId);
    void onOutput(quint32 runId, const QByteArray& bytes, bool standardError);
    void onClosed(quint32 runId, int exitStatus);
    void onFailed(quint32 runId, const QString& message);
    void onKilled(quint32 runId, bool reached);
    // The session is gone or broke: the command is lost.
    void onSessionLost();

    QPointer<CSshClient> m_pClient;
    quint32 m_nRunId = 0;
    bool m_bActive = false;
    QByteArray m_StandardOutput;
    QByteArray m_StandardError;
    QString m_sError;
};
