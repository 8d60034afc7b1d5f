/*
 * Holds one creator function per dock slot in a private table; a slot outside it is ignored on
 * writing and gives an empty function on reading.
 */
#include "modules/dravo/module/DravoDocks.h"

namespace
{
DravoDockCreator g_Creators[DravoDockCount];
}

void setDravoDockCreator(DravoDock_e slot, DravoDockCreator creator)
{
    if (slot >= 0 && slot < DravoDockCount)
        g_Creators[slot] = std::move(creator);
}

DravoDockCreator getDravoDockCreator(DravoDock_e slot)
{
    return slot >= 0 && slot < DravoDockCount ? g_Creators[slot] : DravoDockCreator();
}

void clearDravoDockCreators()
{
    for (DravoDockCreator& creator : g_Creators)
        creator = DravoDockCreator();
}
