#include "view/CCoordinateSurfaceDrawable.h"

#include "framework/CSelectableManager.h"
#include "framework/ISelectable.h"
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

QVector<qint64> CCoordinateSurfaceDrawable::thresholdItemIds() const
{
    QVector<qint64> items;
    for (qint64 id : m_pPlaneIntersector->getExaminedIdList()) {
        const ISelectable* selectable = SelectableManager()->getSelectable(m_nViewId, m_nSimulationId, id);
        items.append(selectable ? selectable->getItemId() : -1);
    }
    return items;
}
