#pragma once

#include "framework/ISecretStore.h"

#include <QMap>

// Secret store kept in memory, so tests never wait for a desktop keyring.
class CMemorySecretStore : public ISecretStore
{
public:
    bool readSecret(const QString& service, const QString& key, QString* secret) override;
    bool writeSecret(const QString& service, const QString& key, const QString& secret) override;
    bool removeSecret(const QString& service, const QString& key) override;

private:
    QMap<QString, QString> m_Secrets;
};
