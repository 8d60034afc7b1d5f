/*
 * Keeps secrets in one map and puts a switch in front of it: while the store is not answering,
 * reads, writes and removals fail and the map stays unchanged, so earlier secrets return when it
 * answers again.
 */
#include "common/CMemorySecretStore.h"

namespace
{
QString secretKey(const QString& service, const QString& key)
{
    // The line break keeps pairs apart: "ab" with "c" and "a" with "bc" would otherwise share one
    // entry.
    return service + QLatin1Char('\n') + key;
}
}

bool CMemorySecretStore::readSecret(const QString& service, const QString& key, QString* secret)
{
    const auto it = m_Secrets.constFind(secretKey(service, key));
    if (!m_bAnswering || it == m_Secrets.constEnd())
        return false;
    if (secret)
        *secret = it.value();
    return true;
}

bool CMemorySecretStore::writeSecret(const QString& service, const QString& key, const QString& secret)
{
    if (m_bAnswering)
        m_Secrets.insert(secretKey(service, key), secret);
    return m_bAnswering;
}

bool CMemorySecretStore::removeSecret(const QString& service, const QString& key)
{
    if (m_bAnswering)
        m_Secrets.remove(secretKey(service, key));
    // Removing a secret that was never stored also succeeds.
    return m_bAnswering;
}

bool CMemorySecretStore::isAvailable(const QString&)
{
    return m_bAnswering;
}

QString CMemorySecretStore::secret(const QString& service, const QString& key) const
{
    return m_Secrets.value(secretKey(service, key));
}

CMemorySecretStore& TestSecretStore()
{
    static CMemorySecretStore store;
    return store;
}
