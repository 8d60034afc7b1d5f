/*
 * Joins a cylinder, given by two points and a span, to the phantom selectable base. Both
 * constructors create the drawable and pass it to attachDrawable; the base flag is true when no
 * shape is given and false when one is.
 */
#include "modules/dravo/CCylinderSelectable.h"

#include "view/CCylinderDrawable.h"

CCylinderSelectable::CCylinderSelectable(long long mask, long long simulationId, long long viewId, long long itemId)
    : CPhantomSelectable(mask, simulationId, viewId, itemId, true)
{
    m_pCylinderDrawable = new CCylinderDrawable(simulationId, viewId, itemId);
    attachDrawable(m_pCylinderDrawable);
}

CCylinderSelectable::CCylinderSelectable(long long mask, long long simulationId, long long viewId, long long itemId,
                                         QPointF r0, QPointF r1, double span)
    : CPhantomSelectable(mask, simulationId, viewId, itemId, false)
{
    m_pCylinderDrawable = new CCylinderDrawable(simulationId, viewId, itemId, r0, r1, span);
    attachDrawable(m_pCylinderDrawable);
}

CCylinderSelectable::~CCylinderSelectable() = default;

ISelectable* CCylinderSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    const CCylinderDrawable* shape = m_pCylinderDrawable;
    // The copy keeps the mask and simulation, takes the caller's view and item, and reads its
    // shape from the drawable.
    return finishDuplicate(new CCylinderSelectable(getMask(), getSimulationId(), viewId, itemId, shape->m_R0,
                                                   shape->m_R1, shape->m_dSpan));
}
