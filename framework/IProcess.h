#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// How a solver run ended.
enum RunEnd_e
{
    RunEndNone = 0,       // no run has ended since the last start
    RunEndExited = 1,     // the program ended by itself, with its exit status
    RunEndKilled = 2,     // ended on request (kill)
    RunEndCrashed = 3,    // ended by a signal from elsewhere (its number, -1 when not known)
    RunEndNotStarted = 4, // the program could not be started
    RunEndLost = 5,       // the connection to the remote run was lost
    RunEndKillUnconfirmed = 6, // the connection was lost before the server had the kill signal
    RunEndCancelled = 7   // killed while the remote run was being started: nothing was started
};

struct SRunEnd
{
    RunEnd_e kind = RunEndNone;
    int status = 0;
    // Why a remote run failed to start or was lost, naming its server; empty otherwise.
    QString reason;
};

// The line that tells how a run ended ("Run ended with exit status 3"); empty for none.
QString runEndText(const SRunEnd& end);

// One solver run of a simulation, local or on a remote computer. The remote
// library implements it (CProcess) and installs a factory; the simulation
// manager keeps one per simulation and collects its output. The process
// keeps the last state it reported (not running until started).
class IProcess : public QObject
{
    Q_OBJECT

public:
    explicit IProcess(QObject* parent = nullptr) : QObject(parent) {}
    ~IProcess() override = default;

    // The pending bytes of the standard output channel.
    virtual QByteArray readAllStandardOutput() = 0;
    // The pending bytes of the standard error channel.
    virtual QByteArray readAllStandardError() = 0;
    // Stops the run: kills the local process or, through the connection, the remote run.
    virtual void kill() = 0;

    // Starts the program with its arguments, locally or on the remote server;
    // the in-terminal flag is kept for callers and changes nothing.
    virtual void start(const QString& /*program*/, const QStringList& /*arguments*/, bool /*inTerminal*/) {}
    // Starts a command line, locally or on the remote server.
    virtual void start(const QString& /*commandLine*/, bool /*inTerminal*/) {}
    // The remote server entry the next run goes to; -1 runs locally.
    virtual void setRemoteServerId(qint64 /*serverId*/) {}
    virtual qint64 getRemoteServerId() const { return -1; }
    // The directory in which the run was prepared (as the solver sees it).
    virtual void setRunDirectory(const QString& /*directory*/) {}
    virtual QString getRunDirectory() const { return QString(); }
    // The working directory of a local run.
    virtual void setProcessWorkingDirectory(const QString& /*directory*/) {}

    // The last state the process reported.
    QProcess::ProcessState getProcessState() const { return m_eState; }
    // How the last run ended; none while a run is starting or running.
    SRunEnd getRunEnd() const { return m_RunEnd; }

signals:
    void SignalStateChanged(qint64 nId, QProcess::ProcessState eState);
    void SignalReadyReadStandardError(qint64 nId);
    void SignalReadyReadStandardOutput(qint64 nId);

protected:
    // Records a new state and reports it with SignalStateChanged; a start forgets the last run's end.
    void reportState(qint64 id, QProcess::ProcessState state)
    {
        m_eState = state;
        if (state != QProcess::NotRunning)
            m_RunEnd = SRunEnd();
        emit SignalStateChanged(id, state);
    }
    // Records how the run ended, then reports the state not running.
    void reportEnd(qint64 id, SRunEnd end)
    {
        m_RunEnd = end;
        reportState(id, QProcess::NotRunning);
    }

private:
    QProcess::ProcessState m_eState = QProcess::NotRunning;
    SRunEnd m_RunEnd;
};

// Makes a solver process without parent; null when no factory is installed.
IProcess* createProcess();
// Installs the factory of solver processes (the remote library does); empty removes it.
void setProcessFactory(std::function<IProcess*()> factory);
