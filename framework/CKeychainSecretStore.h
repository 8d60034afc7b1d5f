#pragma once

#include "framework/ISecretStore.h"

// The desktop's secret store reached through QtKeychain; each call waits for
// the store's answer (at most a few seconds) in a local event loop.
class CKeychainSecretStore : public ISecretStore
{
public:
    bool readSecret(const QString& service, const QString& key, QString* secret) override;
    bool writeSecret(const QString& service, const QString& key, const QString& secret) override;
    bool removeSecret(const QString& service, const QString& key) override;
    bool isAvailable(const QString& service) override;
};
