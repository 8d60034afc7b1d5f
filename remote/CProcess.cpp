#include "remote/CProcess.h"

#include "remote/IRemoteConnection.h"
#include "remote/ShellQuote.h"

CProcess::CProcess()
{
    // One pipe for both channels keeps the order the program wrote its lines in.
    m_Process.setProcessChannelMode(QProcess::MergedChannels);
    connect(&m_Process, &QProcess::stateChanged, this, &CProcess::SlotStateChanged);
    connect(&m_Process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this, &CProcess::SlotFinished);
    connect(&m_Process, &QProcess::readyReadStandardError, this, &CProcess::SlotReadyReadStandardError);
    connect(&m_Process, &QProcess::readyReadStandardOutput, this, &CProcess::SlotReadyReadStandardOutput);
    connect(&m_Process, &QProcess::errorOccurred, this, &CProcess::SlotErrorOccurred);
    m_pRemoteConnection = createRemoteConnection();
    connect(m_pRemoteConnection, &IRemoteConnection::SignalRunnerConnectionError, this,
            &CProcess::SlotRunnerConnectionError);
    connect(m_pRemoteConnection, &IRemoteConnection::SignalRunnerProcessStarted, this,
            &CProcess::SlotRunnerProcessStarted);
    connect(m_pRemoteConnection, &IRemoteConnection::SignalRunnerReadyReadStandardOutput, this,
            &CProcess::SlotRunnerReadyReadStandardOutput);
    connect(m_pRemoteConnection, &IRemoteConnection::SignalRunnerReadyReadStandardError, this,
            &CProcess::SlotRunnerReadyReadStandardError);
    connect(m_pRemoteConnection, &IRemoteConnection::SignalRunnerProcessClosed, this,
            &CProcess::SlotRunnerProcessClosed);
}

CProcess::~CProcess()
{
    // A connect still waited for returns at once.
    if (m_bConnecting)
        m_pRemoteConnection->endConnection();
    m_pRemoteConnection->disconnect(this);
    m_pRemoteConnection->deleteLater();
    // The local child must not outlive its process object.
    m_Process.disconnect(this);
    if (m_Process.state() != QProcess::NotRunning) {
        m_Process.kill();
        m_Process.waitForFinished(1000);
    }
}

void CProcess::beginStart()
{
    m_bKillRequested = false;
    if (getProcessState() != QProcess::Starting)
        reportState(m_nId, QProcess::Starting);
    QMutexLocker lock(&m_Mutex);
    m_StandardOutputData.clear();
    m_StandardErrorData.clear();
}

void CProcess::start(const QString& commandLine, bool)
{
    beginStart();
    if (isLocal()) {
        QStringList words = QProcess::splitCommand(commandLine);
        const QString program = words.isEmpty() ? QString() : words.takeFirst();
        m_Process.start(program, words, QIODevice::ReadWrite);
        return;
    }
    startRemote(commandLine.toUtf8());
}

void CProcess::start(const QString& program, const QStringList& arguments, bool)
{
    beginStart();
    if (isLocal()) {
        m_Process.start(program, arguments, QIODevice::ReadWrite);
        return;
    }
    // Each word reaches the program as it is: nothing in it is read by the remote shell.
    startRemote(shellCommandLine(program, arguments).toUtf8());
}

void CProcess::startRemote(const QByteArray& command)
{
    m_nRunId = -1;
    m_bConnecting = true;
    const bool connected = m_pRemoteConnection->startConnection(m_nRemoteServerId);
    m_bConnecting = false;
    // Killed meanwhile (also while a question of the log-in was open): the run is not started.
    if (m_bKillRequested) {
        m_pRemoteConnection->endConnection();
        reportEnd(m_nId, {RunEndCancelled, 0});
        return;
    }
    if (connected)
        m_nRunId = m_pRemoteConnection->runProcess(command, false);
    else
        tellConnectFailure(*m_pRemoteConnection, nullptr);
    // No run started: the process is not running, so a new start is accepted.
    if (m_nRunId == -1)
        reportEnd(m_nId, {RunEndNotStarted, 0, m_pRemoteConnection->errorString()});
}

void CProcess::kill()
{
    if (getProcessState() != QProcess::NotRunning)
        m_bKillRequested = true;
    if (isLocal())
        m_Process.kill();
    else if (m_bConnecting)
        // The waited connect returns at once; the start then sees the kill.
        m_pRemoteConnection->endConnection();
    else
        m_pRemoteConnection->killRun(m_nRunId);
}

QByteArray CProcess::readAllStandardOutput()
{
    QMutexLocker lock(&m_Mutex);
    return std::exchange(m_StandardOutputData, QByteArray());
}

QByteArray CProcess::readAllStandardError()
{
    QMutexLocker lock(&m_Mutex);
    return std::exchange(m_StandardErrorData, QByteArray());
}

void CProcess::SlotStateChanged(QProcess::ProcessState eState)
{
    // The end of a local run is reported with its exit (finished) or its failed start (errorOccurred).
    if (eState != QProcess::NotRunning)
        reportState(m_nId, eState);
}

void CProcess::SlotFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (!isLocal() || getProcessState() == QProcess::NotRunning)
        return;
    // A crashed program's exit code is the signal that ended it.
    if (m_bKillRequested)
        reportEnd(m_nId, {RunEndKilled, exitCode});
    else if (exitStatus == QProcess::CrashExit)
        reportEnd(m_nId, {RunEndCrashed, exitCode});
    else
        reportEnd(m_nId, {RunEndExited, exitCode});
}

void CProcess::SlotReadyReadStandardOutput()
{
    if (isLocal()) {
        QMutexLocker lock(&m_Mutex);
        m_StandardOutputData += m_Process.readAllStandardOutput();
    }
    emit SignalReadyReadStandardOutput(m_nId);
}

void CProcess::SlotReadyReadStandardError()
{
    if (isLocal()) {
        QMutexLocker lock(&m_Mutex);
        m_StandardErrorData += m_Process.readAllStandardError();
    }
    emit SignalReadyReadStandardError(m_nId);
}

void CProcess::SlotErrorOccurred(QProcess::ProcessError error)
{
    if (!isLocal())
        return;
    // A killed program "crashed": the end line says it was killed.
    if (!(error == QProcess::Crashed && m_bKillRequested)) {
        // A line of its own: a program that fails to start reports this after its end.
        {
            QMutexLocker lock(&m_Mutex);
            m_StandardErrorData += m_Process.errorString().toUtf8() + '\n';
        }
        emit SignalReadyReadStandardError(m_nId);
    }
    if (error == QProcess::FailedToStart && getProcessState() != QProcess::NotRunning)
        reportEnd(m_nId, {RunEndNotStarted, 0});
}

void CProcess::SlotRunnerProcessStarted(qint64 nRunId)
{
    if (nRunId == m_nRunId && m_nRunId != -1)
        reportState(m_nId, QProcess::Running);
}

void CProcess::SlotRunnerProcessClosed(qint64 nRunId, int exitStatus)
{
    if (nRunId != m_nRunId || m_nRunId == -1)
        return;
    // A remote program ended by a signal gives no exit status (-1). A run that ended by itself
    // before the kill reached the server tells how it ended.
    if (m_bKillRequested && m_pRemoteConnection->isRunKilled(nRunId))
        endRemoteRun({RunEndKilled, exitStatus});
    else if (exitStatus < 0)
        endRemoteRun({RunEndCrashed, -1});
    else
        endRemoteRun({RunEndExited, exitStatus});
}

void CProcess::SlotRunnerConnectionError(qint64 nRunId)
{
    if (nRunId != m_nRunId || m_nRunId == -1)
        return;
    const QString reason = m_pRemoteConnection->errorString();
    // A command the server would not start over a session that stands did not run.
    if (m_bKillRequested)
        endRemoteRun({RunEndKillUnconfirmed, 0, reason});
    else if (getProcessState() == QProcess::Starting && m_pRemoteConnection->isConnected())
        endRemoteRun({RunEndNotStarted, 0, reason});
    else
        endRemoteRun({RunEndLost, 0, reason});
}

void CProcess::endRemoteRun(const SRunEnd& end)
{
    m_nRunId = -1;
    // The session has nothing more to do; the next start connects anew. It goes before the end is
    // told, as whoever hears it may start the next run.
    m_pRemoteConnection->endConnection();
    reportEnd(m_nId, end);
}

void CProcess::SlotRunnerReadyReadStandardOutput(qint64 nRunId)
{
    if (nRunId != m_nRunId || m_nRunId == -1)
        return;
    if (!isLocal()) {
        QByteArray take = m_pRemoteConnection->readAllStandardOutput(nRunId);
        // A take ends at a line end without its line feed; the rest at the end is passed as it is.
        if (!take.isEmpty() && !m_pRemoteConnection->isRunFinished(nRunId))
            take += '\n';
        QMutexLocker lock(&m_Mutex);
        m_StandardOutputData += take;
    }
    emit SignalReadyReadStandardOutput(m_nId);
}

void CProcess::SlotRunnerReadyReadStandardError(qint64 nRunId)
{
    if (nRunId != m_nRunId || m_nRunId == -1)
        return;
    if (!isLocal()) {
        const QByteArray take = m_pRemoteConnection->readAllStandardError(nRunId);
        QMutexLocker lock(&m_Mutex);
        m_StandardErrorData += take;
    }
    emit SignalReadyReadStandardError(m_nId);
}
