#include "modules/dravo/module/DravoResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerDravoResources()
{
    Q_INIT_RESOURCE(dravo);
}

void initDravoResources()
{
    static std::once_flag once;
    std::call_once(once, registerDravoResources);
}
