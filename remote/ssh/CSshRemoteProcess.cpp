/*
 * Presents one run of a CSshClient as an object with its own signals and buffers. start() listens
 * to the client and asks for a run; the client's signals go to every runner, so the slots pick out
 * their own by m_nRunId. m_bActive holds from the start until the first ending, whether closed,
 * failed, killed or session lost, and lets just that one be reported.
 */
#include "remote/ssh/CSshRemoteProcess.h"

#include "remote/ssh/CSshClient.h"

#include <QTimer>

CSshRemoteProcess::CSshRemoteProcess(CSshClient* client, QObject* parent) : QObject(parent), m_pClient(client)
{
}

CSshRemoteProcess::~CSshRemoteProcess()
{
    // Only a run that has not ended is killed; the guarded pointer is null once the client is
    // gone.
    if (m_bActive && m_pClient)
        m_pClient->endRun(m_nRunId);
}

void CSshRemoteProcess::run(const QByteArray& command)
{
    start(command, false);
}

void CSshRemoteProcess::runInTerminal(const QByteArray& command)
{
    start(command, true);
}

void CSshRemoteProcess::start(const QByteArray& command, bool pseudoTerminal)
{
    // A non-zero id marks a used runner. A start turned down below leaves it 0.
    if (m_nRunId != 0)
        return;
    if (!m_pClient || m_pClient->state() != CSshClient::Connected) {
        // Delayed by one event-loop turn, so the caller can still connect to the signal after
        // run().
        QTimer::singleShot(0, this, &CSshRemoteProcess::connectionError);
        return;
    }
    connect(m_pClient, &CSshClient::runStarted, this, &CSshRemoteProcess::onStarted);
    connect(m_pClient, &CSshClient::runOutput, this, &CSshRemoteProcess::onOutput);
    connect(m_pClient, &CSshClient::runClosed, this, &CSshRemoteProcess::onClosed);
    connect(m_pClient, &CSshClient::runFailed, this, &CSshRemoteProcess::onFailed);
    connect(m_pClient, &CSshClient::runKilled, this, &CSshRemoteProcess::onKilled);
    connect(m_pClient, &CSshClient::error, this, &CSshRemoteProcess::onSessionLost);
    connect(m_pClient, &QObject::destroyed, this, &CSshRemoteProcess::onSessionLost);
    m_bActive = true;
    // The client reports runs only from the event loop, so the id is stored before the first
    // signal arrives.
    m_nRunId = m_pClient->startRun(command, pseudoTerminal);
}

void CSshRemoteProcess::kill()
{
    if (m_bActive && m_pClient)
        m_pClient->killRun(m_nRunId);
}

QByteArray CSshRemoteProcess::readAllStandardOutput()
{
    // Hands the buffer over and leaves it empty: "ab" and "cd" arriving between reads come out as
    // "abcd".
    return std::exchange(m_StandardOutput, QByteArray());
}

QByteArray CSshRemoteProcess::readAllStandardError()
{
    return std::exchange(m_StandardError, QByteArray());
}

void CSshRemoteProcess::onStarted(quint32 runId)
{
    if (runId == m_nRunId && m_bActive)
        emit processStarted();
}

void CSshRemoteProcess::onOutput(quint32 runId, const QByteArray& bytes, bool standardError)
{
    if (runId != m_nRunId || !m_bActive)
        return;
    if (standardError) {
        m_StandardError += bytes;
        emit readyReadStandardError();
    } else {
        m_StandardOutput += bytes;
        emit readyReadStandardOutput();
    }
}

void CSshRemoteProcess::onClosed(quint32 runId, int exitStatus)
{
    if (runId != m_nRunId || !m_bActive)
        return;
    // Cleared before the signal, so a slot may delete this runner without its destructor ending
    // the run again.
    m_bActive = false;
    emit processClosed(exitStatus);
}

void CSshRemoteProcess::onFailed(quint32 runId, const QString& message)
{
    if (runId != m_nRunId || !m_bActive)
        return;
    m_bActive = false;
    m_sError = message;
    emit connectionError();
}

void CSshRemoteProcess::onKilled(quint32 runId, bool reached)
{
    if (runId != m_nRunId || !m_bActive)
        return;
    m_bActive = false;
    emit killed(reached);
}

// Takes no run id, since a lost session takes all its runs along. The client's error() and its
// destruction may both arrive; the second finds m_bActive false.
void CSshRemoteProcess::onSessionLost()
{
    if (!m_bActive)
        return;
    m_bActive = false;
    emit connectionError();
}
