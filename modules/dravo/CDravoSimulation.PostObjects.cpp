// The post-processing objects a user adds to a view: coordinate surfaces,
// iso-surfaces and extreme points.

#include "modules/dravo/CDravoSimulation.h"

#include "framework/CSelectableManager.h"
#include "modules/dravo/DravoMasks.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CExtremePointSelectable.h"
#include "selection/CISOSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"

using namespace DravoMask;

namespace
{
// The ids of the selectables, in order.
QVector<qint64> selectableIds(const QVector<ISelectable*>& selectables)
{
    QVector<qint64> ids;
    ids.reserve(selectables.size());
    for (const ISelectable* selectable : selectables)
        ids.append(selectable->getSelectableId());
    return ids;
}

// Opens the editor of a new object and makes it the view's only selection.
void openAlone(CSelectable* selectable, qint64 viewId, qint64 simulationId)
{
    selectable->doubleClicked();
    SelectableManager()->selectOnly(viewId, simulationId, selectable);
}
} // namespace

qint64 CDravoSimulation::createCoordinateSurface(qint64 viewId, bool interactive)
{
    auto* surface = new CCoordinateSurfaceSelectable(CoordinateSurfaces, getId(), viewId, -1, true);
    // Without interaction the surface has no subjects yet, and the selection, the editor and the
    // views are left alone.
    if (!interactive)
        return surface->getSelectableId();
    QVector<qint64> subjects;
    // The new surface is already constructed here, so it is compared with each candidate to keep
    // it from becoming its own subject.
    for (ISelectable* selectable : SelectableManager()->getSelectedSelectableList(viewId, getId(), -1)) {
        const auto* candidate = dynamic_cast<const CSelectable*>(selectable);
        if (candidate && candidate != surface && candidate->getCanAddToCoordinateSurface())
            subjects.append(selectable->getSelectableId());
    }
    // With no suitable selection the surface cuts the bodies: each one present in the view adds
    // just its first selectable, so no body is entered twice through several selectables.
    if (subjects.isEmpty())
        for (qint64 bodyId : getItemIdList(ItemTypeBody)) {
            const QVector<ISelectable*> shown = SelectableManager()->getItemSelectableList(viewId, getId(), bodyId, Bodies);
            if (!shown.isEmpty())
                subjects.append(shown.first()->getSelectableId());
        }
    CPlaneIntersector* cutter = surface->getPlaneIntersector();
    // The subjects have to be set before initializeBySubjects, which is to work on this list.
    cutter->setSubjectIdList(subjects);
    cutter->initializeBySubjects();
    openAlone(surface, viewId, getId());
    refreshViews();
    return surface->getSelectableId();
}

qint64 CDravoSimulation::createISOSurface(qint64 viewId, bool interactive)
{
    auto* surface = new CISOSurfaceSelectable(ISOSurfaces, getId(), viewId, -1, true);
    if (interactive) {
        // The iso-surface takes the ids of body items, not of selectables as the other two objects
        // do, and ignores the selection.
        surface->setItemIdList(getItemIdList(ItemTypeBody));
        openAlone(surface, viewId, getId());
        refreshViews();
    }
    return surface->getSelectableId();
}

qint64 CDravoSimulation::createExtremePoint(qint64 viewId, bool interactive)
{
    // The selection is read before the point exists, and openAlone replaces it later, so this
    // order must stay.
    QVector<qint64> subjects = selectableIds(SelectableManager()->getSelectedSelectableList(
        viewId, getId(), Formations | Bodies | Zones | BoundaryConditions | Surfaces | CoordinateSurfaces));
    // Only an interactive call falls back to the view's bodies; otherwise an empty selection gives
    // a point without subjects.
    if (subjects.isEmpty() && interactive)
        subjects = selectableIds(SelectableManager()->getSelectableList(viewId, getId(), Bodies, false));
    auto* point = new CExtremePointSelectable(ExtremePoints, getId(), viewId, -1, true);
    point->setSubjectIdList(subjects);
    if (interactive)
        openAlone(point, viewId, getId());
    // The views are refreshed in both modes here, not only after an interactive call.
    refreshViews();
    return point->getSelectableId();
}
