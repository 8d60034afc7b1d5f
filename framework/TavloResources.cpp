#include "framework/TavloResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerTavloResources()
{
    Q_INIT_RESOURCE(tavlo);
}

void initTavloResources()
{
    static std::once_flag once;
    std::call_once(once, registerTavloResources);
}
