/*
 * Shows force distribution filters of dropped surfaces as a table. A drop is reduced to the ids of
 * suitable surfaces and handed to the shared surface helper, while the drag check and the id
 * extraction test the same "CanIntegrateForce" flag. Column choice is taken from the user: the
 * column properties are hidden and sources show their filter's data.
 */
#include "analysis/item/CForceDistributionTableItem.h"

#include "analysis/item/CAnalyzeItemManager.h"
#include "analysis/item/SurfaceDrop.h"
#include "analysis/item/SurfaceTableProperties.h"

CForceDistributionTableItem::CForceDistributionTableItem() : CTableItem(false)
{
    m_nItemType = AnalyzeItem_ForceDistributionTable;
    setSupportedDataFilterTypeList(QVector<qint64>());
    // The base constructor ran only its own version, so this second run is what hides the columns.
    CForceDistributionTableItem::initializeProperties();
    AnalyzeItemManager()->addItem(this, -1);
}

void CForceDistributionTableItem::initializeProperties()
{
    CTableItem::initializeProperties();
    hideColumnProperties(*this, getMaximumColumnCount());
}

bool CForceDistributionTableItem::initializeDataSourceProperties(CDataSource& source)
{
    const bool accepted = CTableItem::initializeDataSourceProperties(source);
    // Runs after the base call, which creates the source's column entries.
    showAllFilterData(source, getMaximumColumnCount());
    return accepted;
}

void CForceDistributionTableItem::addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e)
{
    addSurfacesToTableItem(this, selectableIds, DataFilterType_ForceDistribution, "CanIntegrateForce");
}

bool CForceDistributionTableItem::dragEnterEvent(const QMimeData* mimeData)
{
    return takesSurfaceDrag(mimeData, "CanIntegrateForce");
}

void CForceDistributionTableItem::dropEvent(const QMimeData* mimeData)
{
    addSelectableIdList(getDragSelectableIdList(mimeData), DataFilterType_Any);
}

QVector<qint64> CForceDistributionTableItem::getDragSelectableIdList(const QMimeData* mimeData) const
{
    return getDraggedSurfaceIdList(mimeData, "CanIntegrateForce");
}
