#pragma once

#include <QString>

// Where secrets (remote-server passwords) are kept between sessions: the
// desktop's secret store. A store that does not answer reports false, and
// callers keep the secret in session memory only. Secrets are never logged.
class ISecretStore
{
public:
    virtual ~ISecretStore() = default;

    // Reads the secret of a key; false when the store has none or does not answer.
    virtual bool readSecret(const QString& service, const QString& key, QString* secret) = 0;
    // Stores the secret of a key; false when the store does not answer.
    virtual bool writeSecret(const QString& service, const QString& key, const QString& secret) = 0;
    // Forgets the secret of a key; false when the store does not answer.
    virtual bool removeSecret(const QString& service, const QString& key) = 0;
    // Whether the store answers for the service, so secrets written to it outlive the program.
    virtual bool isAvailable(const QString& service) = 0;
};

// The installed secret store; the desktop's secret store when none is installed.
ISecretStore& SecretStore();
// Installs a secret store (not owned); null goes back to the desktop's.
void setSecretStore(ISecretStore* store);
