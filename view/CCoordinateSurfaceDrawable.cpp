#include "view/CCoordinateSurfaceDrawable.h"

#include "view/IPlaneIntersector.h"

CCoordinateSurfaceDrawable::CCoordinateSurfaceDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CSurfaceFrame(simulationId, viewId, itemId)
{
    setAllOutdated();
    m_vDisplayTypeList << DisplayType_Contour << DisplayType_Vector;
}

CCoordinateSurfaceDrawable::~CCoordinateSurfaceDrawable() = default;

bool CCoordinateSurfaceDrawable::canPrepare() const
{
    return m_pPlaneIntersector != nullptr;
}

bool CCoordinateSurfaceDrawable::isPointCloudPending() const
{
    return !m_pPlaneIntersector || m_pPlaneIntersector->getNotRefreshedPointCloudCount() > 0;
}

void CCoordinateSurfaceDrawable::refreshPointCloudSource()
{
    if (m_pPlaneIntersector)
        m_pPlaneIntersector->refreshPointClouds();
}
