#include "common/CMemorySecretStore.h"

namespace
{
QString secretKey(const QString& service, const QString& key)
{
    return service + QLatin1Char('\n') + key;
}
}

bool CMemorySecretStore::readSecret(const QString& service, const QString& key, QString* secret)
{
    const auto it = m_Secrets.constFind(secretKey(service, key));
    if (it == m_Secrets.constEnd())
        return false;
    if (secret)
        *secret = it.value();
    return true;
}

bool CMemorySecretStore::writeSecret(const QString& service, const QString& key, const QString& secret)
{
    m_Secrets.insert(secretKey(service, key), secret);
    return true;
}

bool CMemorySecretStore::removeSecret(const QString& service, const QString& key)
{
    m_Secrets.remove(secretKey(service, key));
    return true;
}
