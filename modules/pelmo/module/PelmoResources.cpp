#include "modules/pelmo/module/PelmoResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerPelmoResources()
{
    Q_INIT_RESOURCE(pelmo);
}

void initPelmoResources()
{
    static std::once_flag once;
    std::call_once(once, registerPelmoResources);
}
