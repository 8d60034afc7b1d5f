/*
 * Pairs a phantom selectable with a CRegionDrawable spanned by two corner points. The constructors
 * create and attach the drawable, either with unset corners or with given ones, and
 * createDuplicate reads the corners back from it to build the copy.
 */
#include "modules/dravo/CRegionSelectable.h"

#include "view/CRegionDrawable.h"

namespace
{
// Both corners of the default form: no side set.
const DVector3D g_Unset(999999, 999999, 999999);
} // namespace

CRegionSelectable::CRegionSelectable(long long mask, long long simulationId, long long viewId, long long itemId)
    : CPhantomSelectable(mask, simulationId, viewId, itemId, true)
{
    m_pRegionDrawable = new CRegionDrawable(simulationId, viewId, itemId, g_Unset, g_Unset);
    attachDrawable(m_pRegionDrawable);
}

CRegionSelectable::CRegionSelectable(long long mask, long long simulationId, long long viewId, long long itemId,
                                     DVector3D start, DVector3D end)
    : CPhantomSelectable(mask, simulationId, viewId, itemId, false)
{
    m_pRegionDrawable = new CRegionDrawable(simulationId, viewId, itemId, start, end);
    attachDrawable(m_pRegionDrawable);
}

CRegionSelectable::~CRegionSelectable() = default;

ISelectable* CRegionSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    // A region still holding the 999999 corners is also copied through the six-argument
    // constructor, so its copy passes false, not true, to the CPhantomSelectable base.
    const CRegionDrawable* shape = m_pRegionDrawable;
    return finishDuplicate(new CRegionSelectable(getMask(), getSimulationId(), viewId, itemId, shape->getStartPoint(),
                                                 shape->getEndPoint()));
}
