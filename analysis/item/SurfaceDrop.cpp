#include "analysis/item/SurfaceDrop.h"

#include "analysis/filter/CDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/filter/CForceIntegrationDataFilter.h"
#include "analysis/item/CAnalyzeItem.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISelectable.h"
#include "framework/ISimulation.h"
#include "ui/panel/CDragData.h"

namespace
{
ISurfaceFilterSteps g_BaseSteps;
ISurfaceFilterSteps* g_pSteps = nullptr;
} // namespace

CDataFilter* ISurfaceFilterSteps::createFilter(DataFilterType_e type, qint64 simulationId, qint64 viewId)
{
    return DataFilterManager()->createDataFilter(type, viewId, simulationId, -1);
}

void ISurfaceFilterSteps::addSubjectId(CDataFilter* filter, qint64 selectableId)
{
    if (auto* integration = qobject_cast<CForceIntegrationDataFilter*>(filter))
        integration->addSubjectId(selectableId);
}

void ISurfaceFilterSteps::updateBaseSamples(CDataFilter* filter)
{
    if (auto* integration = qobject_cast<CForceIntegrationDataFilter*>(filter))
        integration->updateBaseSamples();
}

void ISurfaceFilterSteps::update3DDisplay(CDataFilter*)
{
}

QVector<qint64> ISurfaceFilterSteps::getForceDataIdList(const CDataFilter* filter) const
{
    if (const auto* integration = qobject_cast<const CForceIntegrationDataFilter*>(filter))
        return integration->getForceDataIdListValue();
    return QVector<qint64>();
}

void ISurfaceFilterSteps::setForceDataIdList(CDataFilter* filter, const QVector<qint64>& dataIds)
{
    if (auto* integration = qobject_cast<CForceIntegrationDataFilter*>(filter))
        integration->setForceDataIdList(dataIds);
}

ISurfaceFilterSteps& SurfaceFilterSteps()
{
    return g_pSteps ? *g_pSteps : g_BaseSteps;
}

void setSurfaceFilterSteps(ISurfaceFilterSteps* steps)
{
    g_pSteps = steps;
}

QVector<qint64> getDraggedSurfaceIdList(const QMimeData* mimeData, const char* parameter)
{
    SSelectionDragData data;
    if (!mimeData || !CDragData::readSelection(mimeData, &data) || data.source == CDragData::SourceAnalysis ||
        !data.hasSelectableIds || data.itemIds.isEmpty())
        return QVector<qint64>();
    QVector<qint64> ids;
    for (qint64 selectableId : qAsConst(data.selectableIds))
    {
        const ISelectable* selectable = SelectableManager()->getSelectable(data.viewId, data.simulationId, selectableId);
        if (selectable && selectable->getParameterBool(parameter, false))
            ids.append(selectableId);
    }
    return ids;
}

void addSurfacesToTableItem(CAnalyzeItem* item, const QVector<qint64>& selectableIds, DataFilterType_e type,
                            const char* parameter)
{
    if (!item || selectableIds.isEmpty())
        return;
    // The filters the item already shows; an id whose filter is gone never matches.
    QVector<qint64> knownIds;
    for (qint64 i = 0; i < item->getDataSourceCount(); ++i)
    {
        const qint64 filterId = item->getDataSourceFilterId(i);
        if (!knownIds.contains(filterId))
            knownIds.append(filterId);
    }
    QVector<CDataFilter*> touched;
    for (qint64 selectableId : selectableIds)
    {
        const ISelectable* selectable = SelectableManager()->getSelectable(-1, -1, selectableId);
        if (!selectable || !selectable->getParameterBool(parameter, false))
            continue;
        const qint64 simulationId = selectable->getSimulationId();
        const qint64 viewId = selectable->getViewId();
        CDataFilter* filter = nullptr;
        for (qint64 filterId : qAsConst(knownIds))
        {
            CDataFilter* known = DataFilterManager()->getDataFilter(filterId);
            if (known && known->getViewId() == viewId && known->getSimulationId() == simulationId)
            {
                filter = known;
                break;
            }
        }
        if (!filter)
        {
            filter = SurfaceFilterSteps().createFilter(type, simulationId, viewId);
            if (!filter)
                continue;
            CDataSource source(item->getId(), filter->getId());
            source.setDataIdList(filter->getDataIdList(), 0);
            item->addDataSource(source);
            knownIds.append(filter->getId());
            if (const ISimulation* simulation = SimulationManager()->getSimulation(simulationId))
                simulation->initializeDataFilter(filter);
        }
        SurfaceFilterSteps().addSubjectId(filter, selectable->getSelectableId());
        if (!touched.contains(filter))
            touched.append(filter);
    }
    for (CDataFilter* filter : qAsConst(touched))
        SurfaceFilterSteps().updateBaseSamples(filter);
}
