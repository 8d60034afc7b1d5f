/*
 * Builds the scene object of one ellipse and its copies. The shape values are kept only in the
 * drawable, so a copy is made by reading them back from there.
 */
#include "modules/dravo/selection/CEllipseSelectable.h"

#include "view/CEllipseDrawable.h"

CEllipseSelectable::CEllipseSelectable(long long mask, long long simulationId, long long viewId, long long itemId)
    : CPhantomSelectableOf(true, mask, simulationId, viewId, itemId)
{}

CEllipseSelectable::CEllipseSelectable(long long mask, long long simulationId, long long viewId, long long itemId,
                                       double a, double b, double span)
    : CPhantomSelectableOf(false, mask, simulationId, viewId, itemId, a, b, span)
{}

CEllipseSelectable::~CEllipseSelectable() = default;

ISelectable* CEllipseSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    const CEllipseDrawable* shape = getDrawable();
    // The new object is already registered by its constructor when finishDuplicate fills in its
    // data and display.
    return finishDuplicate(
        new CEllipseSelectable(getMask(), getSimulationId(), viewId, itemId, shape->m_dA, shape->m_dB, shape->m_dSpan));
}
