/*
 * Builds the scene object of one fan and its copies. The point list and span are kept only in the
 * drawable, so a copy takes whatever the drawable holds at that moment.
 */
#include "modules/dravo/selection/CFanSelectable.h"

#include "view/CFanDrawable.h"

CFanSelectable::CFanSelectable(long long mask, long long simulationId, long long viewId, long long itemId)
    : CPhantomSelectableOf(true, mask, simulationId, viewId, itemId)
{}

CFanSelectable::CFanSelectable(long long mask, long long simulationId, long long viewId, long long itemId,
                               QVector<DVector3D> points, double span)
    : CPhantomSelectableOf(false, mask, simulationId, viewId, itemId, points, span)
{}

CFanSelectable::~CFanSelectable() = default;

ISelectable* CFanSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    const CFanDrawable* shape = getDrawable();
    // Data and display follow after construction, through finishDuplicate.
    return finishDuplicate(
        new CFanSelectable(getMask(), getSimulationId(), viewId, itemId, shape->getPointList(), shape->m_dSpan));
}
