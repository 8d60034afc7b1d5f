/*
 * Ties the cylinder drawable to the phantom base class, which receives the ids and, in the second
 * constructor, the shape values.
 */
#include "modules/dravo/selection/CCylinderSelectable.h"

#include "view/CCylinderDrawable.h"

CCylinderSelectable::CCylinderSelectable(long long mask, long long simulationId, long long viewId, long long itemId)
    : CPhantomSelectableOf(true, mask, simulationId, viewId, itemId)
{}

CCylinderSelectable::CCylinderSelectable(long long mask, long long simulationId, long long viewId, long long itemId,
                                         QPointF r0, QPointF r1, double span)
    : CPhantomSelectableOf(false, mask, simulationId, viewId, itemId, r0, r1, span)
{}

CCylinderSelectable::~CCylinderSelectable() = default;

ISelectable* CCylinderSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    // The shape is read back from the drawable, so a copy made after the cylinder was altered gets
    // its present values, not those it was constructed with.
    const CCylinderDrawable* shape = getDrawable();
    return finishDuplicate(new CCylinderSelectable(getMask(), getSimulationId(), viewId, itemId, shape->m_R0,
                                                   shape->m_R1, shape->m_dSpan));
}
