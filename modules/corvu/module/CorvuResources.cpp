#include "modules/corvu/module/CorvuResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerCorvuResources()
{
    Q_INIT_RESOURCE(corvu);
}

void initCorvuResources()
{
    static std::once_flag once;
    std::call_once(once, registerCorvuResources);
}
