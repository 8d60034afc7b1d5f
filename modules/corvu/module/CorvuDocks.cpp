/*
 * Holds one creator per dock slot in a table shared by the whole program. Creators must be
 * registered before a module builds its docks from them.
 */
#include "modules/corvu/module/CorvuDocks.h"

namespace
{
CorvuDockCreator g_Creators[CorvuDockCount];
}

void setCorvuDockCreator(CorvuDock_e slot, CorvuDockCreator creator)
{
    if (slot >= 0 && slot < CorvuDockCount)
        g_Creators[slot] = std::move(creator);
}

CorvuDockCreator getCorvuDockCreator(CorvuDock_e slot)
{
    return slot >= 0 && slot < CorvuDockCount ? g_Creators[slot] : CorvuDockCreator();
}

void clearCorvuDockCreators()
{
    for (CorvuDockCreator& creator : g_Creators)
        creator = CorvuDockCreator();
}
