/*
 * Hands out the installed secret store or the keychain one through one shared hook.
 */
#include "framework/ISecretStore.h"

#include "core/CServiceHook.h"
#include "framework/CKeychainSecretStore.h"

namespace
{
CServiceHook<ISecretStore, CKeychainSecretStore> g_Hook;
}

ISecretStore& SecretStore()
{
    return g_Hook.get();
}

void setSecretStore(ISecretStore* store)
{
    g_Hook.install(store);
}
