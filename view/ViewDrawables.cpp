#include "view/ViewDrawables.h"

#include "framework/CDrawableManager.h"
#include "framework/CSimulationManager.h"
#include "view/CDrawable.h"
#include "view/CGridFetchScope.h"

void prepareViewDrawables(qint64 viewId)
{
    // The drawables of one item share its grid.
    const CGridFetchScope grids;
    for (qint64 simulationId : SimulationManager()->getSimulationsIdList(viewId)) {
        for (IDrawable* item : DrawableManager()->getDrawableItems(viewId, simulationId)) {
            CDrawable* drawable = item ? item->asDrawable() : nullptr;
            if (drawable && (drawable->isDataRefresh() || (drawable->getVisible() && drawable->isPrepareArrays())))
                drawable->prepareArrays();
        }
    }
}
