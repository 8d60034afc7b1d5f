/*
 * Answers the shared path questions, words connect failures and makes connections, all on top of
 * virtual calls that an implementation supplies. Each path question makes one fresh pathInfo call,
 * which waits for its answer, so two questions in a row cost two waits and may see different
 * states. New connections come from a replaceable maker held in one static function object.
 */
#include "remote/IRemoteConnection.h"

#include "framework/IPrompt.h"
#include "remote/CSshConnection.h"

namespace
{
std::function<IRemoteConnection*()>& factory()
{
    // A function-local static is built at its first use, so code that runs during static
    // initialisation can already install a maker.
    static std::function<IRemoteConnection*()> instance;
    return instance;
}
}

bool IRemoteConnection::isDirectory(const QString& sPath)
{
    return pathInfo(sPath).getParameterBool("IsDirectory", false);
}

bool IRemoteConnection::isFile(const QString& sPath)
{
    return pathInfo(sPath).getParameterBool("IsFile", false);
}

bool IRemoteConnection::isExist(const QString& sPath)
{
    return pathInfo(sPath).getParameterBool("IsExist", false);
}

qint64 IRemoteConnection::fileSize(const QString& sPath)
{
    const CDataPack info = pathInfo(sPath);
    // A directory gives -1 even when its pack holds a size.
    return info.getParameterBool("IsFile", false) ? info.getParameterInt("Size", -1) : -1;
}

QString remoteServerName(const IRemoteConnection& connection)
{
    const QString address = connection.serverAddress();
    return address.isEmpty() ? QStringLiteral("the remote server") : address;
}

void tellConnectFailure(const IRemoteConnection& connection, QWidget* parent)
{
    if (connection.isConnectFailureTold())
        return;
    const QString address = connection.serverAddress();
    QString text = address.isEmpty() ? QStringLiteral("Failed to connect to remote server")
                                     : QStringLiteral("Failed to connect to remote server %1").arg(address);
    const QString reason = connection.errorString();
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    Prompt().message(parent, PromptCritical, QStringLiteral("Connection"), text, PromptButton::Ok);
}

IRemoteConnection* createRemoteConnection()
{
    return factory() ? factory()() : new CSshConnection;
}

void setRemoteConnectionFactory(std::function<IRemoteConnection*()> newFactory)
{
    factory() = std::move(newFactory);
}
