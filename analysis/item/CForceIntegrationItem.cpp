/*
 * Shows force integration filters of dropped surfaces as a table, with the columns fixed by the
 * filter instead of picked by the user. Dropped data is first narrowed to surfaces flagged
 * "CanIntegrateForce", then the shared helper attaches them under the integration filter type.
 */
#include "analysis/item/CForceIntegrationItem.h"

#include "analysis/item/CAnalyzeItemManager.h"
#include "analysis/item/SurfaceDrop.h"
#include "analysis/item/SurfaceTableProperties.h"

CForceIntegrationItem::CForceIntegrationItem() : CTableItem(false)
{
    m_nItemType = AnalyzeItem_ForceIntegrationTable;
    // Replaces the four filter types the base constructor allowed with an empty list.
    setSupportedDataFilterTypeList(QVector<qint64>());
    CForceIntegrationItem::initializeProperties();
    AnalyzeItemManager()->addItem(this, -1);
}

void CForceIntegrationItem::initializeProperties()
{
    CTableItem::initializeProperties();
    // Must follow the base call, which creates the column properties anew and would otherwise
    // leave them as the base sets them.
    hideColumnProperties(*this, getMaximumColumnCount());
}

bool CForceIntegrationItem::initializeDataSourceProperties(CDataSource& source)
{
    const bool accepted = CTableItem::initializeDataSourceProperties(source);
    showAllFilterData(source, getMaximumColumnCount());
    return accepted;
}

void CForceIntegrationItem::addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e)
{
    addSurfacesToTableItem(this, selectableIds, DataFilterType_ForceIntegration, "CanIntegrateForce");
}

bool CForceIntegrationItem::dragEnterEvent(const QMimeData* mimeData)
{
    return takesSurfaceDrag(mimeData, "CanIntegrateForce");
}

void CForceIntegrationItem::dropEvent(const QMimeData* mimeData)
{
    addSelectableIdList(getDragSelectableIdList(mimeData), DataFilterType_Any);
}

QVector<qint64> CForceIntegrationItem::getDragSelectableIdList(const QMimeData* mimeData) const
{
    return getDraggedSurfaceIdList(mimeData, "CanIntegrateForce");
}
