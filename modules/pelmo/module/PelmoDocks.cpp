/*
 * Keeps one dock creator per slot for the module to call; a slot out of range is ignored when set
 * and gives an empty creator when read.
 */
#include "modules/pelmo/module/PelmoDocks.h"

namespace
{
PelmoDockCreator g_Creators[PelmoDockCount];
}

void setPelmoDockCreator(PelmoDock_e slot, PelmoDockCreator creator)
{
    if (slot >= 0 && slot < PelmoDockCount)
        g_Creators[slot] = std::move(creator);
}

PelmoDockCreator getPelmoDockCreator(PelmoDock_e slot)
{
    return slot >= 0 && slot < PelmoDockCount ? g_Creators[slot] : PelmoDockCreator();
}

void clearPelmoDockCreators()
{
    for (PelmoDockCreator& creator : g_Creators)
        creator = PelmoDockCreator();
}
