/*
 * Joins an ellipse, given by the numbers a and b and a span, to the phantom selectable base. Each
 * constructor creates the drawable and attaches it, and a duplicate is built from the values that
 * drawable holds.
 */
#include "modules/dravo/CEllipseSelectable.h"

#include "view/CEllipseDrawable.h"

CEllipseSelectable::CEllipseSelectable(long long mask, long long simulationId, long long viewId, long long itemId)
    : CPhantomSelectable(mask, simulationId, viewId, itemId, true)
{
    m_pEllipseDrawable = new CEllipseDrawable(simulationId, viewId, itemId);
    attachDrawable(m_pEllipseDrawable);
}

CEllipseSelectable::CEllipseSelectable(long long mask, long long simulationId, long long viewId, long long itemId,
                                       double a, double b, double span)
    : CPhantomSelectable(mask, simulationId, viewId, itemId, false)
{
    m_pEllipseDrawable = new CEllipseDrawable(simulationId, viewId, itemId, a, b, span);
    attachDrawable(m_pEllipseDrawable);
}

CEllipseSelectable::~CEllipseSelectable() = default;

ISelectable* CEllipseSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    const CEllipseDrawable* shape = m_pEllipseDrawable;
    // Using the shape constructor passes false to the base, as for any ellipse created with its
    // values.
    return finishDuplicate(
        new CEllipseSelectable(getMask(), getSimulationId(), viewId, itemId, shape->m_dA, shape->m_dB, shape->m_dSpan));
}
