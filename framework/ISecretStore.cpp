#include "framework/ISecretStore.h"

#include "framework/CKeychainSecretStore.h"

namespace
{
ISecretStore* g_pInstalledSecretStore = nullptr;
}

ISecretStore& SecretStore()
{
    static CKeychainSecretStore keychain;
    return g_pInstalledSecretStore ? *g_pInstalledSecretStore : keychain;
}

void setSecretStore(ISecretStore* store)
{
    g_pInstalledSecretStore = store;
}
