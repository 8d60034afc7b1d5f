/*
 * Joins an ellipsoid, given by the numbers a and b alone, to the phantom selectable base. The
 * drawable holds the shape, so duplicating reads it from there and builds a second selectable with
 * its own drawable.
 */
#include "modules/dravo/CEllipsoidSelectable.h"

#include "view/CEllipsoidDrawable.h"

CEllipsoidSelectable::CEllipsoidSelectable(long long mask, long long simulationId, long long viewId, long long itemId)
    : CPhantomSelectable(mask, simulationId, viewId, itemId, true)
{
    m_pEllipsoidDrawable = new CEllipsoidDrawable(simulationId, viewId, itemId);
    attachDrawable(m_pEllipsoidDrawable);
}

CEllipsoidSelectable::CEllipsoidSelectable(long long mask, long long simulationId, long long viewId, long long itemId,
                                           double a, double b)
    : CPhantomSelectable(mask, simulationId, viewId, itemId, false)
{
    m_pEllipsoidDrawable = new CEllipsoidDrawable(simulationId, viewId, itemId, a, b);
    attachDrawable(m_pEllipsoidDrawable);
}

CEllipsoidSelectable::~CEllipsoidSelectable() = default;

ISelectable* CEllipsoidSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    const CEllipsoidDrawable* shape = m_pEllipsoidDrawable;
    // The new drawable belongs to the caller's view and item; only the mask, simulation and shape
    // come from this one.
    return finishDuplicate(
        new CEllipsoidSelectable(getMask(), getSimulationId(), viewId, itemId, shape->m_dA, shape->m_dB));
}
