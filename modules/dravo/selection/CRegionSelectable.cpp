/*
 * Builds the scene object of one region box and its copies. Both corners are kept only in the
 * drawable; the form built from ids passes the unset corner for each, so the drawable is
 * constructed with two corners in either form.
 */
#include "modules/dravo/selection/CRegionSelectable.h"

#include "view/CRegionDrawable.h"

namespace
{
// Both corners of the default form: no side set.
const DVector3D g_Unset(999999, 999999, 999999);
} // namespace

CRegionSelectable::CRegionSelectable(long long mask, long long simulationId, long long viewId, long long itemId)
    : CPhantomSelectableOf(true, mask, simulationId, viewId, itemId, g_Unset, g_Unset)
{}

CRegionSelectable::CRegionSelectable(long long mask, long long simulationId, long long viewId, long long itemId,
                                     DVector3D start, DVector3D end)
    : CPhantomSelectableOf(false, mask, simulationId, viewId, itemId, start, end)
{}

CRegionSelectable::~CRegionSelectable() = default;

ISelectable* CRegionSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    // The present corners are read here, not the ones given at construction.
    const CRegionDrawable* shape = getDrawable();
    return finishDuplicate(new CRegionSelectable(getMask(), getSimulationId(), viewId, itemId, shape->getStartPoint(),
                                                 shape->getEndPoint()));
}
