/*
 * Builds the scene object of one ellipsoid and its copies. The two shape values are kept only in
 * the drawable, which is where a copy gets them from.
 */
#include "modules/dravo/selection/CEllipsoidSelectable.h"

#include "view/CEllipsoidDrawable.h"

CEllipsoidSelectable::CEllipsoidSelectable(long long mask, long long simulationId, long long viewId, long long itemId)
    : CPhantomSelectableOf(true, mask, simulationId, viewId, itemId)
{}

CEllipsoidSelectable::CEllipsoidSelectable(long long mask, long long simulationId, long long viewId, long long itemId,
                                           double a, double b)
    : CPhantomSelectableOf(false, mask, simulationId, viewId, itemId, a, b)
{}

CEllipsoidSelectable::~CEllipsoidSelectable() = default;

ISelectable* CEllipsoidSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    const CEllipsoidDrawable* shape = getDrawable();
    // The copy uses the constructor with values even when this object was built from ids only.
    return finishDuplicate(
        new CEllipsoidSelectable(getMask(), getSimulationId(), viewId, itemId, shape->m_dA, shape->m_dB));
}
