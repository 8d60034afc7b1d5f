/*
 * Turns dropped surfaces into chart curves by asking for a force distribution filter for each
 * surface and adding that filter as a data source. A drop passes through the id extraction to
 * addSelectableIdList, which first collects what the present sources already plot, then handles
 * the surfaces one by one, and last recomputes the filters it touched. Coordinates and force
 * variables known for a simulation and view are reused, so the dialog opens only where no
 * coordinates are found.
 */
#include "analysis/item/CForceDistributionChartItem.h"

#include "analysis/dialogs/CDataSourceDialog.h"
#include "analysis/filter/CDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "analysis/item/SurfaceDrop.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"
#include "selection/CSelectable.h"

#include <QDialog>

namespace
{
// A filter the chart draws from, with its coordinates and force variables.
struct SKnownFilter
{
    CDataFilter* filter = nullptr;
    QVector<qint64> coordinates;
    QVector<qint64> forceDataIds;
};
} // namespace

CForceDistributionChartItem::CForceDistributionChartItem() : CScatter2DItem(false)
{
    // The base constructor has already set the scatter kind and was told not to register, so the
    // kind must be replaced here before addItem hands the item to the manager.
    m_nItemType = AnalyzeItem_ForceDistributionChart;
    setSupportedDataFilterTypeList(QVector<qint64>());
    AnalyzeItemManager()->addItem(this, -1);
}

void CForceDistributionChartItem::addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e)
{
    if (selectableIds.isEmpty())
        return;
    ISurfaceFilterSteps& steps = SurfaceFilterSteps();
    QVector<SKnownFilter> known;
    QVector<qint64> seen;
    for (qint64 i = 0; i < getDataSourceCount(); ++i)
    {
        const CDataSource source = getDataSource(i);
        const qint64 filterId = source.getDataFilterId();
        // Several sources may share a filter; the first of them supplies the coordinates.
        if (seen.contains(filterId))
            continue;
        seen.append(filterId);
        if (CDataFilter* filter = DataFilterManager()->getDataFilter(filterId))
            known.append({filter, source.getDataIdList(0), steps.getForceDataIdList(filter)});
    }

    QVector<CDataFilter*> touched;
    for (qint64 selectableId : qAsConst(selectableIds))
    {
        const ISelectable* selectable = SelectableManager()->getSelectable(-1, -1, selectableId);
        if (!selectable || !selectable->getParameterBool("CanIntegrateForce", false))
            continue;
        const qint64 simulationId = selectable->getSimulationId();
        const qint64 viewId = selectable->getViewId();
        QVector<qint64> coordinates;
        QVector<qint64> forceDataIds;
        // The search runs from the back and stops at the first match. If an old entry has no
        // coordinates and the user picks some for surface 1, the new entry lies behind the old
        // one, so surface 2 finds it and is not asked again.
        for (int k = known.size() - 1; k >= 0; --k)
        {
            const CDataFilter* filter = known.at(k).filter;
            if (filter->getViewId() == viewId && filter->getSimulationId() == simulationId)
            {
                coordinates = known.at(k).coordinates;
                forceDataIds = known.at(k).forceDataIds;
                break;
            }
        }
        // The filter has to exist before the dialog, whose tree is built from the filter's id.
        CDataFilter* filter = steps.createFilter(DataFilterType_ForceDistribution, simulationId, viewId);
        if (!filter)
            continue;
        const qint64 filterId = filter->getId();
        if (coordinates.isEmpty())
        {
            {
                CDataSourceDialog dialog(nullptr);
                dialog.initializeDataFilterTree(filterId, isNumberDataOnly());
                dialog.setTitle("Select data coordinates");
                dialog.selectAnalyzeItemData(m_nId, QVector<long long>());
                if (Prompt().dialog(&dialog) == QDialog::Accepted)
                    coordinates = dialog.getSelectedDataIdList(0);
            }
            // Cancelling and accepting an empty choice end alike: the new filter is removed and
            // the loop goes on, so a later surface of the same simulation and view asks again.
            if (coordinates.isEmpty())
            {
                DataFilterManager()->removeDataFilter(filterId);
                continue;
            }
            known.append({filter, coordinates, QVector<qint64>()});
        }
        if (const ISimulation* simulation = SimulationManager()->getSimulation(simulationId))
            simulation->initializeDataFilter(filter);
        // Set after the simulation has initialized the filter, so the reused force variables have
        // the last word.
        if (!forceDataIds.isEmpty())
            steps.setForceDataIdList(filter, forceDataIds);
        CDataSource source(m_nId, filterId);
        source.setDataIdList(coordinates, 0);
        addDataSource(source);
        steps.addSubjectId(filter, selectable->getSelectableId());
        const auto* surface = dynamic_cast<const CSelectable*>(selectable);
        filter->setName(surface ? surface->getLabel() : QString());
        if (!touched.contains(filter))
            touched.append(filter);
    }
    // Waits until all subjects are added, so a filter is computed once per call even if it turns
    // up for several surfaces.
    for (CDataFilter* filter : qAsConst(touched))
    {
        steps.updateBaseSamples(filter);
        steps.update3DDisplay(filter);
    }
}

bool CForceDistributionChartItem::dragEnterEvent(const QMimeData* mimeData)
{
    return takesSurfaceDrag(mimeData, "CanIntegrateForce");
}

void CForceDistributionChartItem::dropEvent(const QMimeData* mimeData)
{
    addSelectableIdList(getDragSelectableIdList(mimeData), DataFilterType_Any);
}

QVector<qint64> CForceDistributionChartItem::getDragSelectableIdList(const QMimeData* mimeData) const
{
    return getDraggedSurfaceIdList(mimeData, "CanIntegrateForce");
}
