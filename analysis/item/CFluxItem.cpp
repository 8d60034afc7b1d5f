/*
 * A table item fed by surfaces that have the "CanIntegrateScalar" property. The same property name
 * is used for the drag test, the dragged ids and the adding of surfaces, so the three must change
 * together.
 */
#include "analysis/item/CFluxItem.h"

#include "analysis/item/CAnalyzeItemManager.h"
#include "analysis/item/SurfaceDrop.h"
#include "analysis/item/SurfaceTableProperties.h"

CFluxItem::CFluxItem() : CTableItem(false)
{
    m_nItemType = AnalyzeItem_FluxTable;
    // The list stays empty because drags are judged by the surface property instead of by filter
    // kind.
    setSupportedDataFilterTypeList(QVector<qint64>());
    CFluxItem::initializeProperties();
    // Comes last, since registering announces the item to receivers at once.
    AnalyzeItemManager()->addItem(this, -1);
}

void CFluxItem::initializeProperties()
{
    CTableItem::initializeProperties();
    hideColumnProperties(*this, getMaximumColumnCount());
}

bool CFluxItem::initializeDataSourceProperties(CDataSource& source)
{
    const bool accepted = CTableItem::initializeDataSourceProperties(source);
    showAllFilterData(source, getMaximumColumnCount());
    return accepted;
}

// The requested filter type is ignored; DataFilterType_Flux is used whatever the caller passes.
void CFluxItem::addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e)
{
    addSurfacesToTableItem(this, selectableIds, DataFilterType_Flux, "CanIntegrateScalar");
}

bool CFluxItem::dragEnterEvent(const QMimeData* mimeData)
{
    return takesSurfaceDrag(mimeData, "CanIntegrateScalar");
}

void CFluxItem::dropEvent(const QMimeData* mimeData)
{
    addSelectableIdList(getDragSelectableIdList(mimeData), DataFilterType_Any);
}

QVector<qint64> CFluxItem::getDragSelectableIdList(const QMimeData* mimeData) const
{
    return getDraggedSurfaceIdList(mimeData, "CanIntegrateScalar");
}
