#include "modules/common/CommonResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerCommonResources()
{
    Q_INIT_RESOURCE(modules_common);
}

void initCommonResources()
{
    static std::once_flag once;
    std::call_once(once, registerCommonResources);
}
