/*
 * Decodes an items-panel drag into the selectables it names and turns the suitable ones into
 * filters and data sources of a table item. The drag test and the id list decode the drag the same
 * way and check the same bool parameter, and addSurfacesToTableItem checks it once more for each
 * id. Work that depends on the filter kind goes through SurfaceFilterSteps(), whose base version
 * casts the filter to its flux or force class. The installed steps are one pointer shared by the
 * whole program.
 */
#include "analysis/item/SurfaceDrop.h"

#include "analysis/filter/CDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/filter/CFluxDataFilter.h"
#include "analysis/filter/CForceDistributionDataFilter.h"
#include "analysis/filter/CForceIntegrationDataFilter.h"
#include "analysis/item/CAnalyzeItem.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/ISelectable.h"
#include "framework/ISimulation.h"
#include "selection/SelectableNames.h"
#include "ui/panel/CDragData.h"

#include <type_traits>

namespace
{
// Holds no data, so one shared object can serve every caller while nothing is installed.
ISurfaceFilterSteps g_BaseSteps;
// The installer keeps the object alive until other steps or null replace it.
ISurfaceFilterSteps* g_pSteps = nullptr;

// Runs the step on the filter as its force kind; false for any other filter.
template <class Filter, class Step> bool asForceFilter(Filter* filter, Step step)
{
    using Distribution = std::conditional_t<std::is_const<Filter>::value, const CForceDistributionDataFilter,
                                            CForceDistributionDataFilter>;
    using Integration = std::conditional_t<std::is_const<Filter>::value, const CForceIntegrationDataFilter,
                                           CForceIntegrationDataFilter>;
    // The aliases above carry over the constness of Filter, so the same template serves the const
    // getter and the mutable setters. A null filter fails both casts and ends in false.
    if (auto* distribution = qobject_cast<Distribution*>(filter))
        step(*distribution);
    else if (auto* integration = qobject_cast<Integration*>(filter))
        step(*integration);
    else
        return false;
    return true;
}

// Runs the step on the filter as its surface kind (flux or force); nothing for any other filter.
template <class Step> void asSurfaceFilter(CDataFilter* filter, Step step)
{
    if (auto* flux = qobject_cast<CFluxDataFilter*>(filter))
        step(*flux);
    else
        asForceFilter(filter, step);
}
} // namespace

CDataFilter* ISurfaceFilterSteps::createFilter(DataFilterType_e type, qint64 simulationId, qint64 viewId)
{
    // The manager takes the view before the simulation, the reverse of this method. Both are
    // qint64, so a swap would compile unnoticed.
    return DataFilterManager()->createDataFilter(type, viewId, simulationId, -1);
}

void ISurfaceFilterSteps::addSubjectId(CDataFilter* filter, qint64 selectableId)
{
    // The lambda is generic because each cast passes its own class; every surface kind must
    // therefore offer addSubjectId with an id.
    asSurfaceFilter(filter, [selectableId](auto& surfaceFilter) { surfaceFilter.addSubjectId(selectableId); });
}

void ISurfaceFilterSteps::updateBaseSamples(CDataFilter* filter)
{
    asSurfaceFilter(filter, [](auto& surfaceFilter) { surfaceFilter.updateBaseSamples(); });
}

void ISurfaceFilterSteps::update3DDisplay(CDataFilter* filter)
{
    if (auto* distribution = qobject_cast<CForceDistributionDataFilter*>(filter))
        distribution->update3DDisplay();
}

QVector<qint64> ISurfaceFilterSteps::getForceDataIdList(const CDataFilter* filter) const
{
    QVector<qint64> ids;
    // A filter that is not a force kind never runs the lambda, which leaves the list empty.
    asForceFilter(filter, [&ids](const auto& forceFilter) { ids = forceFilter.getForceDataIdListValue(); });
    return ids;
}

void ISurfaceFilterSteps::setForceDataIdList(CDataFilter* filter, const QVector<qint64>& dataIds)
{
    asForceFilter(filter, [&dataIds](auto& forceFilter) { forceFilter.setForceDataIdList(dataIds); });
}

ISurfaceFilterSteps& SurfaceFilterSteps()
{
    // Chosen anew on each call, so a reference kept from before setSurfaceFilterSteps still leads
    // to the earlier steps.
    return g_pSteps ? *g_pSteps : g_BaseSteps;
}

void setSurfaceFilterSteps(ISurfaceFilterSteps* steps)
{
    g_pSteps = steps;
}

namespace
{
// The selectables of an items-panel drag; none for any other or damaged data.
QVector<const ISelectable*> draggedSelectables(const QMimeData* mimeData)
{
    SSelectionDragData data;
    if (!mimeData || !CDragData::readSelection(mimeData, &data) || data.source == CDragData::SourceAnalysis ||
        !data.hasSelectableIds || data.itemIds.isEmpty())
        return {};
    QVector<const ISelectable*> selectables;
    // Ids that no longer resolve are dropped, so a well-formed drag can still give a shorter or
    // empty list. The pointers are borrowed from the manager.
    for (qint64 selectableId : qAsConst(data.selectableIds))
        if (const ISelectable* selectable =
                SelectableManager()->getSelectable(data.viewId, data.simulationId, selectableId))
            selectables.append(selectable);
    return selectables;
}
} // namespace

QVector<qint64> getDraggedSurfaceIdList(const QMimeData* mimeData, const char* parameter)
{
    QVector<qint64> ids;
    for (const ISelectable* selectable : draggedSelectables(mimeData))
        if (selectable->getParameterBool(parameter, false))
            ids.append(selectable->getSelectableId());
    return ids;
}

bool takesSurfaceDrag(const QMimeData* mimeData, const char* parameter)
{
    const QVector<const ISelectable*> dragged = draggedSelectables(mimeData);
    QVector<qint64> refused;
    for (const ISelectable* selectable : dragged) {
        // One suitable surface is enough. With three dragged and only the second suitable, this
        // returns true there, and getDraggedSurfaceIdList later yields just that one id.
        if (selectable->getParameterBool(parameter, false))
            return true;
        refused.append(selectable->getSelectableId());
    }
    // The first selectable can stand for all, since one drag carries a single view and simulation.
    // It must not be read from an empty list.
    const QString names =
        dragged.isEmpty() ? QString()
                          : selectableNames(refused, dragged.first()->getViewId(), dragged.first()->getSimulationId());
    if (names.isEmpty())
        return false;
    // Compares the characters, as two equal literals may have different addresses. Any other
    // parameter gets the flux wording.
    const bool forces = qstrcmp(parameter, "CanIntegrateForce") == 0;
    WidgetManager()->setStatusBar(
        QStringLiteral("%1 cannot be integrated over: %2 tables take grid surfaces and coordinate surfaces")
            .arg(names, forces ? QStringLiteral("force") : QStringLiteral("flux")));
    return false;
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
        // Looked up without a view or simulation; both are then read from the selectable itself,
        // so one call may mix surfaces of several simulations.
        const ISelectable* selectable = SelectableManager()->getSelectable(-1, -1, selectableId);
        if (!selectable || !selectable->getParameterBool(parameter, false))
            continue;
        const qint64 simulationId = selectable->getSimulationId();
        const qint64 viewId = selectable->getViewId();
        CDataFilter* filter = nullptr;
        // For surfaces 5 and 6 of simulation 2 and surface 9 of simulation 3, all in one view, 5
        // creates a filter, 6 finds it here through knownIds, and 9 creates a second one.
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
            // Only this surface is skipped. Nothing was added to knownIds, so the next surface of
            // the same pair tries again.
            if (!filter)
                continue;
            CDataSource source(item->getId(), filter->getId());
            source.setDataIdList(filter->getDataIdList(), 0);
            item->addDataSource(source);
            knownIds.append(filter->getId());
            // Runs for a new filter only, after its source is in the item and before its first
            // subject. A reused filter is not initialized again.
            if (const ISimulation* simulation = SimulationManager()->getSimulation(simulationId))
                simulation->initializeDataFilter(filter);
        }
        SurfaceFilterSteps().addSubjectId(filter, selectable->getSelectableId());
        if (!touched.contains(filter))
            touched.append(filter);
    }
    // Recomputing waits until all subjects are added, so ten surfaces sharing a filter cost one
    // recomputation instead of ten.
    for (CDataFilter* filter : qAsConst(touched))
        SurfaceFilterSteps().updateBaseSamples(filter);
}
