/*
 * Registers a factory that makes a CItemSelectable from its unchanged arguments, for callers that
 * know only the ISelectable interface.
 */
#include "selection/SelectionServices.h"

#include "framework/IItemSelectable.h"
#include "selection/CItemSelectable.h"

void installSelectionServices()
{
    setItemSelectableFactory([](qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                bool registerIt) -> ISelectable* {
        return new CItemSelectable(mask, simulationId, viewId, itemId, registerIt);
    });
}
