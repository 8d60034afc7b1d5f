#pragma once

#include "framework/ISecretStore.h"

#include <QMap>

// Secret store kept in memory, so tests never wait for a desktop keyring. It
// can be told not to answer, as a desktop without a keyring does.
class CMemorySecretStore : public ISecretStore
{
public:
    bool readSecret(const QString& service, const QString& key, QString* secret) override;
    bool writeSecret(const QString& service, const QString& key, const QString& secret) override;
    bool removeSecret(const QString& service, const QString& key) override;
    bool isAvailable(const QString& service) override;

    // Whether the store answers (true at first).
    void setAnswering(bool answering) { m_bAnswering = answering; }
    // The secret kept for the key, empty for none; read without asking the store.
    QString secret(const QString& service, const QString& key) const;

private:
    QMap<QString, QString> m_Secrets;
    bool m_bAnswering = true;
};

// The store the test programs install in place of the desktop's.
CMemorySecretStore& TestSecretStore();
