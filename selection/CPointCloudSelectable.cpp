/*
 * Shows a list of points through one drawable, which holds the points, as this class stores no
 * copy of its own. The constructor makes the drawable, links it back to the selectable and gives
 * it a gray colour and the preferred line thickness. Later point lists and reads of them go
 * straight to that drawable, and a duplicate is built from what it returns.
 */
#include "selection/CPointCloudSelectable.h"

#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "view/CPointCloudDrawable.h"

CPointCloudSelectable::CPointCloudSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                             const QVector<DVector3D>& points, bool registerNow)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    setColumnCount(0);
    m_pPointCloud = new CPointCloudDrawable(points, simulationId, viewId, itemId);
    m_pPointCloud->setSelectable(this);
    m_pDrawableList.append(m_pPointCloud);
    m_pPointCloud->setWireframeColor(Qt::gray);
    m_pPointCloud->setLineThickness(Preferences()->m_dLineThickness);
    setMask(mask);
    // With registerNow false the selectable manager does not learn of the object here, so
    // registering it is left to the caller.
    if (registerNow)
        SelectableManager()->addSelectable(this);
}

void CPointCloudSelectable::setXYZList(const QVector<DVector3D>& points)
{
    m_pPointCloud->setXYZList(points);
}

void CPointCloudSelectable::setXYZList(const QVector<DVector3D>& points, const QVector<bool>& keep)
{
    m_pPointCloud->setXYZList(points, keep);
}

const QVector<DVector3D>& CPointCloudSelectable::getXYZList() const
{
    return m_pPointCloud->getXYZList();
}

QString CPointCloudSelectable::getStatusbarString() const
{
    return QString();
}

QString CPointCloudSelectable::getColumnText(qint64) const
{
    return QString();
}

ISelectable* CPointCloudSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    // The true makes the constructor register the copy, so it is already registered when its
    // display state is loaded below.
    auto* duplicate = new CPointCloudSelectable(getMask(), getSimulationId(), viewId, itemId, getXYZList(), true);
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}
