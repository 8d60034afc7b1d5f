#pragma once

#include "framework/IProcess.h"

#include <QByteArray>
#include <QMutex>
#include <QProcess>
#include <QString>

class IRemoteConnection;

// One simulation's solver run: a local child process, or a command on a
// remote server through the process's own connection. It keeps the run's
// standard output and standard error until taken and reports its state and
// new output by signals. A local program's standard error comes merged into
// its standard output, in the order it wrote them; a remote run's two streams
// come in the order the server sent them. Remote output arrives line-complete;
// the rest of an unfinished last line comes when the run ends. When a run ends the process
// keeps how (exit status, killed, a signal, not started, cancelled) for getRunEnd. A kill while a
// remote run is still connecting cancels its start: nothing is started on the server. A remote
// run's session ends with the run; the next start connects anew.
class CProcess : public IProcess
{
    Q_OBJECT

public:
    CProcess();
    ~CProcess() override;

    // Starts a command line: locally split into program and arguments as the
    // local process splits it; remotely run as the remote shell reads it.
    void start(const QString& commandLine, bool inTerminal) override;
    // Starts the program with its arguments; remotely every word is quoted for the shell.
    void start(const QString& program, const QStringList& arguments, bool inTerminal) override;
    void kill() override;
    QByteArray readAllStandardOutput() override;
    QByteArray readAllStandardError() override;

    void setRemoteServerId(qint64 serverId) override { m_nRemoteServerId = serverId; }
    qint64 getRemoteServerId() const override { return m_nRemoteServerId; }
    void setRunDirectory(const QString& directory) override { m_sWorkingDirectory = directory; }
    QString getRunDirectory() const override { return m_sWorkingDirectory; }
    void setProcessWorkingDirectory(const QString& directory) override { m_Process.setWorkingDirectory(directory); }

    // The connection the remote runs use (owned).
    IRemoteConnection* getRemoteConnection() const { return m_pRemoteConnection; }

private slots:
    void SlotStateChanged(QProcess::ProcessState eState);
    void SlotFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void SlotReadyReadStandardError();
    void SlotReadyReadStandardOutput();
    void SlotErrorOccurred(QProcess::ProcessError error);
    void SlotRunnerConnectionError(qint64 nRunId);
    void SlotRunnerProcessStarted(qint64 nRunId);
    void SlotRunnerProcessClosed(qint64 nRunId, int exitStatus);
    void SlotRunnerReadyReadStandardError(qint64 nRunId);
    void SlotRunnerReadyReadStandardOutput(qint64 nRunId);

private:
    // Announces Starting (once) and empties both buffers.
    void beginStart();
    // Runs the command on the remote server; back to not running when it cannot start.
    void startRemote(const QByteArray& command);
    bool isLocal() const { return m_nRemoteServerId == -1; }
    // Ends the connection of a remote run that has ended, then tells how it ended.
    void endRemoteRun(const SRunEnd& end);

    qint64 m_nId = -1;
    IRemoteConnection* m_pRemoteConnection = nullptr;
    qint64 m_nRemoteServerId = -1;
    qint64 m_nRunId = -1;
    QString m_sWorkingDirectory;
    QByteArray m_StandardOutputData;
    QByteArray m_StandardErrorData;
    QProcess m_Process;
    QMutex m_Mutex;
    // Set by kill until the next start: the run's end is the user's stop.
    bool m_bKillRequested = false;
    // A remote start waits for its connection.
    bool m_bConnecting = false;
};
