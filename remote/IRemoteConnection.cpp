#include "remote/IRemoteConnection.h"

#include "remote/CSshConnection.h"

namespace
{
std::function<IRemoteConnection*()>& factory()
{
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
    return info.getParameterBool("IsFile", false) ? info.getParameterInt("Size", -1) : -1;
}

IRemoteConnection* createRemoteConnection()
{
    return factory() ? factory()() : new CSshConnection;
}

void setRemoteConnectionFactory(std::function<IRemoteConnection*()> newFactory)
{
    factory() = std::move(newFactory);
}
