/*
 * Creates processes through one replaceable factory and turns the recorded end of a run into a
 * line of text.
 */
#include "framework/IProcess.h"

namespace
{
std::function<IProcess*()>& factory()
{
    static std::function<IProcess*()> instance;
    return instance;
}
}

IProcess* createProcess()
{
    // Calling an empty std::function would throw, so the test turns a missing factory into null.
    return factory() ? factory()() : nullptr;
}

void setProcessFactory(std::function<IProcess*()> newFactory)
{
    factory() = std::move(newFactory);
}

QString runEndText(const SRunEnd& end)
{
    // The text leaves out end.reason; a caller that wants to show why a remote run failed must add
    // it.
    switch (end.kind)
    {
    case RunEndExited:
        return QStringLiteral("Run ended with exit status %1").arg(end.status);
    case RunEndKilled:
        return QStringLiteral("Run killed");
    case RunEndCrashed:
        // For a crash the status is a signal number: 11 gives "Run ended by signal 11", while -1,
        // not known, gives the text without a number.
        return end.status < 0 ? QStringLiteral("Run ended without an exit status")
                              : QStringLiteral("Run ended by signal %1").arg(end.status);
    case RunEndNotStarted:
        return QStringLiteral("Run did not start");
    case RunEndLost:
        return QStringLiteral("Run ended: the connection to the remote server was lost; "
                              "the state of the run on the server is unknown");
    case RunEndKillUnconfirmed:
        return QStringLiteral("Kill not confirmed: the connection to the remote server was lost before the kill "
                              "signal reached it; the state of the run on the server is unknown");
    case RunEndCancelled:
        return QStringLiteral("Run cancelled: killed while connecting to the remote server; nothing was started");
    case RunEndNone:
        break;
    }
    return QString();
}
