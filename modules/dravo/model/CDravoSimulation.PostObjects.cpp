// The post-processing objects a user adds to a view (coordinate surfaces,
// iso-surfaces and extreme points) and the display entries of all four kinds.

#include "modules/dravo/model/CDravoSimulation.h"

#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "modules/dravo/selection/CStreamlineSelectable.h"
#include "modules/dravo/selection/DravoDisplayBytes.h"
#include "modules/dravo/module/DravoMasks.h"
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

// Gives the stored entries to the view's objects of a mask in order: the j-th existing
// object, or a new one from create. apply loads an entry into an object and answers
// whether the object is of the kind. Objects that took no entry leave the view; false,
// with the surplus left, when an object cannot be found or is not of the kind.
template <class Entry, class Create, class Apply>
bool loadByPosition(qint64 viewId, qint64 simulationId, qint64 mask, const QVector<Entry>& entries,
                    Create create, Apply apply)
{
    const QVector<ISelectable*> existing = SelectableManager()->getSelectableList(viewId, simulationId, mask, false);
    QVector<ISelectable*> kept;
    for (const Entry& entry : entries) {
        const qint64 id = kept.size() < existing.size() ? existing.at(kept.size())->getSelectableId() : create();
        ISelectable* selectable = SelectableManager()->getSelectable(viewId, simulationId, id);
        if (!selectable || !apply(selectable, entry))
            return false;
        kept.append(selectable);
    }
    for (ISelectable* selectable : existing)
        if (!kept.contains(selectable))
            SelectableManager()->removeSelectable(selectable, true);
    return true;
}
} // namespace

qint64 CDravoSimulation::createCoordinateSurface(qint64 viewId, bool interactive)
{
    auto* surface = new CCoordinateSurfaceSelectable(CoordinateSurfaces, getId(), viewId, -1, true);
    if (!interactive)
        return surface->getSelectableId();
    QVector<qint64> subjects;
    for (ISelectable* selectable : SelectableManager()->getSelectedSelectableList(viewId, getId(), -1)) {
        const auto* candidate = dynamic_cast<const CSelectable*>(selectable);
        if (candidate && candidate != surface && candidate->getCanAddToCoordinateSurface())
            subjects.append(selectable->getSelectableId());
    }
    if (subjects.isEmpty())
        for (qint64 bodyId : getItemIdList(ItemTypeBody)) {
            const QVector<ISelectable*> shown = SelectableManager()->getItemSelectableList(viewId, getId(), bodyId, Bodies);
            if (!shown.isEmpty())
                subjects.append(shown.first()->getSelectableId());
        }
    CPlaneIntersector* cutter = surface->getPlaneIntersector();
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
        surface->setItemIdList(getItemIdList(ItemTypeBody));
        openAlone(surface, viewId, getId());
        refreshViews();
    }
    return surface->getSelectableId();
}

qint64 CDravoSimulation::createExtremePoint(qint64 viewId, bool interactive)
{
    QVector<qint64> subjects = selectableIds(SelectableManager()->getSelectedSelectableList(
        viewId, getId(), Formations | Bodies | Zones | BoundaryConditions | Surfaces | CoordinateSurfaces));
    if (subjects.isEmpty() && interactive)
        subjects = selectableIds(SelectableManager()->getSelectableList(viewId, getId(), Bodies, false));
    auto* point = new CExtremePointSelectable(ExtremePoints, getId(), viewId, -1, true);
    point->setSubjectIdList(subjects);
    if (interactive)
        openAlone(point, viewId, getId());
    refreshViews();
    return point->getSelectableId();
}

void CDravoSimulation::savePostObjectDisplay(qint64 viewId, SDravoDisplay* display) const
{
    CSelectableManager* manager = SelectableManager();
    for (ISelectable* selectable : manager->getSelectableList(viewId, getId(), CoordinateSurfaces, false))
        if (const auto* surface = dynamic_cast<const CCoordinateSurfaceSelectable*>(selectable)) {
            const CPlaneIntersector* cutter = surface->getPlaneIntersector();
            const DVector3D normal = cutter->getPlaneNormal();
            display->planes.append({QVector3D(float(normal.x), float(normal.y), float(normal.z)),
                                    cutter->getPlaneValue(), cutter->getPlaneRange(),
                                    surface->saveDispToByteArray()});
        }
    for (const CStreamlineSelectable* streamline : getStreamlineList(viewId))
        display->streamlines.append(streamline->saveDispToByteArray());
    for (ISelectable* selectable : manager->getSelectableList(viewId, getId(), ISOSurfaces, false))
        if (const auto* surface = dynamic_cast<const CISOSurfaceSelectable*>(selectable)) {
            SDravoISODisplay entry;
            for (qint64 itemId : surface->getChosenItemIdList())
                if (const CItem* item = getItem(itemId, -1))
                    entry.baseItems.append(item->saveIdentification());
            entry.display = surface->saveDispToByteArray();
            display->isoSurfaces.append(entry);
        }
    for (ISelectable* selectable : manager->getSelectableList(viewId, getId(), ExtremePoints, false))
        if (const auto* point = dynamic_cast<const CExtremePointSelectable*>(selectable))
            display->extremePoints.append(point->saveDispToByteArray());
}

bool CDravoSimulation::loadCoordinateSurfaceDisplay(const QVector<SDravoPlaneDisplay>& entries, qint64 viewId,
                                                    double version)
{
    return loadByPosition(
        viewId, getId(), CoordinateSurfaces, entries, [&] { return createCoordinateSurface(viewId, false); },
        [version](ISelectable* selectable, const SDravoPlaneDisplay& entry) {
            auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(selectable);
            if (!surface)
                return false;
            // The stored value is brought into the stored range: not above its end, not below its start.
            CPlaneIntersector* cutter = surface->getPlaneIntersector();
            cutter->setPlaneRange(entry.range);
            cutter->setPlane(DVector3D(entry.normal), qMax(entry.range.x(), qMin(entry.range.y(), entry.value)));
            surface->loadDispFromByteArray(entry.display, version);
            return true;
        });
}

bool CDravoSimulation::loadStreamlineDisplay(const QVector<QByteArray>& displays, qint64 viewId, double version)
{
    return loadByPosition(viewId, getId(), CStreamlineSelectable::StreamlineMask, displays,
                          [&] { return createStreamline(viewId, false); },
                          [version](ISelectable* selectable, const QByteArray& display) {
                              auto* streamline = dynamic_cast<CStreamlineSelectable*>(selectable);
                              if (streamline)
                                  streamline->loadDispFromByteArray(display, version);
                              return streamline != nullptr;
                          });
}

bool CDravoSimulation::loadISOSurfaceDisplay(const QVector<SDravoISODisplay>& entries, qint64 viewId,
                                             double version)
{
    // Base items that are gone drop out; an entry left with none takes no object.
    QVector<QPair<QVector<qint64>, QByteArray>> restored;
    for (const SDravoISODisplay& entry : entries) {
        QVector<qint64> itemIds;
        for (const QByteArray& identification : entry.baseItems) {
            const qint64 itemId = searchItem(identification);
            if (itemId != -1 && getItem(itemId, -1))
                itemIds.append(itemId);
        }
        if (!itemIds.isEmpty())
            restored.append({itemIds, entry.display});
    }
    return loadByPosition(viewId, getId(), ISOSurfaces, restored, [&] { return createISOSurface(viewId, false); },
                          [version](ISelectable* selectable, const QPair<QVector<qint64>, QByteArray>& entry) {
                              auto* surface = dynamic_cast<CISOSurfaceSelectable*>(selectable);
                              if (!surface)
                                  return false;
                              surface->setItemIdList(entry.first);
                              surface->loadDispFromByteArray(entry.second, version);
                              return true;
                          });
}

bool CDravoSimulation::loadExtremePointDisplay(const QVector<QByteArray>& displays, qint64 viewId, double version)
{
    return loadByPosition(viewId, getId(), ExtremePoints, displays, [&] { return createExtremePoint(viewId, false); },
                          [version](ISelectable* selectable, const QByteArray& display) {
                              auto* point = dynamic_cast<CExtremePointSelectable*>(selectable);
                              if (!point)
                                  return false;
                              point->loadDispFromByteArray(display, version);
                              // Every subject is searched again and the marker moved to the winner.
                              const QVector<qint64> subjects = point->getSubjectIdList();
                              point->setSubjectIdList(subjects);
                              return true;
                          });
}
