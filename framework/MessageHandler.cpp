#include "framework/MessageHandler.h"

#include "framework/CDebugger.h"

#include <QString>

#include <atomic>

namespace
{
// The handler that was installed before this one; it writes everything but the debug output.
std::atomic<QtMessageHandler> g_Previous{nullptr};

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
    {
        // Without a log file the debugger's own warning, raised inside this handler,
        // goes straight to standard error (the toolkit's default for nested messages).
        Debugger()->Debug(message, DebugLevelDetail);
        return;
    }
    if (QtMessageHandler previous = g_Previous.load())
        previous(type, context, message);
}
} // namespace

QtMessageHandler installMessageHandler()
{
    const QtMessageHandler previous = qInstallMessageHandler(handleMessage);
    if (previous != handleMessage)
        g_Previous.store(previous);
    return g_Previous.load();
}
