// CDravoSimulation: force overlaps made from two selected patches, the search
// for a covering force overlap and the list of suggested force overlaps.

#include "modules/dravo/model/CDravoSimulation.h"

#include "framework/CSelectableManager.h"
#include "framework/ISelectable.h"
#include "modules/dravo/model/CForcing.h"
#include "modules/dravo/module/DravoMasks.h"
#include "modules/dravo/selection/DravoSelectionSides.h"
#include "selection/CSelectable.h"

namespace
{
qint64 pointCount(const IVector3D& start, const IVector3D& end)
{
    return (end.i - start.i + 1) * (end.j - start.j + 1) * (end.k - start.k + 1);
}

bool covers(const IVector3D& start, const IVector3D& end, const IVector3D& sideStart, const IVector3D& sideEnd)
{
    for (int d = 0; d < 3; ++d)
        if (start[d] < sideStart[d] || end[d] > sideEnd[d])
            return false;
    return true;
}
} // namespace

bool CDravoSimulation::enableForcing(qint64 viewId)
{
    const QVector<ISelectable*> selected = SelectableManager()->getSelectedSelectableList(viewId, getId(), -1);
    if (selected.size() != 2)
        return false;
    SPatchSide side;
    return getPatchSide(*this, selected.at(0), side) && getPatchSide(*this, selected.at(1), side);
}

qint64 CDravoSimulation::createForcing(qint64 viewId)
{
    const QVector<ISelectable*> selected = SelectableManager()->getSelectedSelectableList(viewId, getId(), -1);
    if (selected.size() != 2)
        return -1;
    SPatchSide sides[2];
    for (int k = 0; k < 2; ++k)
        if (!getPatchSide(*this, selected.at(k), sides[k]))
            return -1;
    const qint64 id = createItem(ItemTypeForcing, -1, false, -1, -1, 0);
    auto* forcing = dynamic_cast<CForcing*>(getItem(id, -1));
    if (!forcing)
        return -1;
    for (int k = 0; k < 2; ++k)
        forcing->setZoneId(k, sides[k].zoneId, sides[k].face, sides[k].start, sides[k].end);
    forcing->createSelectable(-1);
    if (ISelectable* main = forcing->getMainSelectable(viewId)) {
        main->doubleClicked();
        SelectableManager()->selectOnly(viewId, getId(), main);
    }
    return id;
}

CForcing* CDravoSimulation::getCoveringForceOverlap(const long long& zoneA, const IVector3D& startA,
                                                    const IVector3D& endA, const long long& zoneB,
                                                    const IVector3D& startB, const IVector3D& endB) const
{
    for (CItem* item : getItemList(ItemTypeForcing)) {
        auto* forcing = dynamic_cast<CForcing*>(item);
        if (!forcing)
            continue;
        qint64 sideA = -1;
        if (forcing->getZoneId(0) == zoneA)
            sideA = 0;
        else if (forcing->getZoneId(1) == zoneA)
            sideA = 1;
        else
            continue;
        const qint64 sideB = 1 - sideA;
        if (forcing->getZoneId(sideB) != zoneB)
            continue;
        if (covers(startA, endA, forcing->getIJKMin(sideA), forcing->getIJKMax(sideA)) &&
            covers(startB, endB, forcing->getIJKMin(sideB), forcing->getIJKMax(sideB)))
            return forcing;
    }
    return nullptr;
}

void CDravoSimulation::addPossibleForcing(CForcing* forcing)
{
    if (!forcing || m_pPossibleForcingList.contains(forcing))
        return;
    forcing->setSimulationId(getId());
    forcing->setIsSuggest(true);
    m_pPossibleForcingList.append(forcing);
}

void CDravoSimulation::updatePossibleForcing()
{
    for (int i = m_pPossibleForcingList.size() - 1; i >= 0; --i) {
        CForcing* forcing = m_pPossibleForcingList.at(i);
        if (getItem(forcing->getZoneId(0), -1) && getItem(forcing->getZoneId(1), -1))
            continue;
        m_pPossibleForcingList.remove(i);
        delete forcing;
    }
}

void CDravoSimulation::searchPossibleForcing(double, double, const QVector<long long>&)
{
    // No search is made: the list keeps what it holds.
}

void CDravoSimulation::createPossibleForcing(const QVector<long long>& positions, SurfaceResolution_e resolution,
                                             DRAVO_OverlapMethod_e method)
{
    const QVector<CForcing*> list = m_pPossibleForcingList;
    for (long long position : positions) {
        if (position < 0 || position >= list.size() || !list.at(int(position)))
            return;
        CForcing* forcing = list.at(int(position));
        // A repeated position names an entry already made an item.
        if (!m_pPossibleForcingList.contains(forcing))
            continue;
        forcing->setIsSuggest(false);
        const qint64 id = generateItemId();
        // Selectables of an entry without an id would be those of no item: leave them.
        if (forcing->getId() != -1)
            for (ISelectable* selectable :
                 SelectableManager()->getItemSelectableList(-1, getId(), forcing->getId(), -1)) {
                if (auto* own = dynamic_cast<CSelectable*>(selectable))
                    own->setItemId(id);
                selectable->setIsSelected(false);
            }
        forcing->setId(id);
        forcing->setSimulationId(getId());
        insertItem(forcing, getItemCount());
        for (qint64 side = 0; side < 2; ++side)
            if (CItem* zone = getItem(forcing->getZoneId(side), -1))
                zone->addDependedItemId(id);
        const qint64 points0 = pointCount(forcing->getIJKMin(0), forcing->getIJKMax(0));
        const qint64 points1 = pointCount(forcing->getIJKMin(1), forcing->getIJKMax(1));
        if ((resolution == SurfaceResolutionKeepLarger && points0 < points1) ||
            (resolution == SurfaceResolutionKeepSmaller && points1 < points0))
            forcing->swapZones();
        forcing->setParameter("OverlapMethod", qint64(method), qint64(OverlapMethodProject));
        m_pPossibleForcingList.removeOne(forcing);
    }
}
