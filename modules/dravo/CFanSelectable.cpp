/*
 * Pairs a phantom selectable with the CFanDrawable that holds its shape. The constructors build
 * the drawable and attach it, and the kept pointer lets createDuplicate read the shape back.
 */
#include "modules/dravo/CFanSelectable.h"

#include "view/CFanDrawable.h"

CFanSelectable::CFanSelectable(long long mask, long long simulationId, long long viewId, long long itemId)
    : CPhantomSelectable(mask, simulationId, viewId, itemId, true)
{
    m_pFanDrawable = new CFanDrawable(simulationId, viewId, itemId);
    attachDrawable(m_pFanDrawable);
}

CFanSelectable::CFanSelectable(long long mask, long long simulationId, long long viewId, long long itemId,
                               QVector<DVector3D> points, double span)
    : CPhantomSelectable(mask, simulationId, viewId, itemId, false)
{
    m_pFanDrawable = new CFanDrawable(simulationId, viewId, itemId, points, span);
    attachDrawable(m_pFanDrawable);
}

CFanSelectable::~CFanSelectable() = default;

ISelectable* CFanSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    // Points and span are read from the drawable, so the copy takes the shape as it is now; only
    // the view and item ids come from the caller.
    const CFanDrawable* shape = m_pFanDrawable;
    return finishDuplicate(
        new CFanSelectable(getMask(), getSimulationId(), viewId, itemId, shape->getPointList(), shape->m_dSpan));
}
