// CDravoSimulation: force overlaps made from two selected patches, the search
// for a covering force overlap and the list of suggested force overlaps with
// the search that fills it.

#include "modules/dravo/model/CDravoSimulation.h"

#include "core/CByteWriter.h"
#include "core/CTransform.h"
#include "core/PoolParts.h"
#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"
#include "data/memory/CMemoryManager.h"
#include "framework/CDisposer.h"
#include "framework/CSelectableManager.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "modules/dravo/model/CForcing.h"
#include "modules/dravo/model/CWallSurface.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/module/DravoMasks.h"
#include "modules/dravo/selection/DravoSelectionSides.h"
#include "selection/CSelectable.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

namespace
{
// The distance tolerance is widened by this part of the patches' size for
// rounding, so that a tolerance of 0 still finds coincident faces.
const double g_dRoundingSlack = 1e-9;
const double g_dRadiansPerDegree = 3.14159265358979323846 / 180.0;
// Points of a patch read by one thread at a time.
const qint64 g_nReadPartPoints = 4096;

qint64 pointCount(const IVector3D& start, const IVector3D& end)
{
    return (end.i - start.i + 1) * (end.j - start.j + 1) * (end.k - start.k + 1);
}

// Whether a force overlap made with the resolution exchanges its sides, given the
// numbers of points of the patches of side 0 and side 1.
bool swapsSides(SurfaceResolution_e resolution, qint64 points0, qint64 points1)
{
    return (resolution == SurfaceResolutionKeepLarger && points0 < points1) ||
           (resolution == SurfaceResolutionKeepSmaller && points1 < points0);
}

// One wall patch of a zone as the search reads it: the condition's face and
// limits, and its points in the placed grid.
struct SWallPatch
{
    CZone* zone = nullptr;
    qint64 order = 0; // the zone's position among the simulation's zones
    qint64 face = Face_Kmin;
    IVector3D start;
    IVector3D end;
    std::unique_ptr<CWallSurface> surface;
};

// A patch as the order of the suggestions sees it: zone, face, start, end.
auto patchKey(const SWallPatch& patch)
{
    return std::make_tuple(patch.order, patch.face, patch.start.i, patch.start.j, patch.start.k, patch.end.i,
                           patch.end.j, patch.end.k);
}

// Appends the wall patches of a zone with their points read from its placed
// grid; false, with nothing appended, when the grid is not loaded.
bool readWallPatches(qint64 simulationId, CZone* zone, qint64 order, std::vector<SWallPatch>& patches)
{
    QVector<qint64> walls;
    for (qint64 bc : zone->getBCIdList())
        if (zone->getBCType(bc) == DravoBCWall)
            walls.append(bc);
    if (walls.isEmpty())
        return true;
    CDisposer disposer;
    IGrid* grid = GridManager()->getTransformGrid(simulationId, zone->getId(), -1.0);
    disposer.append(grid);
    if (!grid)
        return false;
    IMemoryItem* data = MemoryManager()->getMemoryItem(grid->getMemoryItemId(), false);
    if (!data || MemoryManager()->LoadMemoryItem(data) != TaskDone)
        return false;
    const IVector3D dimension = grid->getDimension();
    const IVector3D first = grid->getIJKMin();
    const size_t begin = patches.size();
    for (qint64 bc : walls) {
        SWallPatch patch;
        patch.zone = zone;
        patch.order = order;
        patch.face = zone->getBCFace(bc);
        patch.start = zone->getBCIJKMin(bc);
        patch.end = zone->getBCIJKMax(bc);
        if (patch.face < Face_Imin || patch.face > Face_Kmax)
            continue;
        const int normal = int(patch.face / 2);
        const int a = (normal + 1) % 3;
        const int b = (normal + 2) % 3;
        // A patch outside the grid, or without a face, has nothing to search.
        if (patch.start[a] < 1 || patch.start[b] < 1 || patch.end[a] > dimension[a] || patch.end[b] > dimension[b] ||
            patch.end[a] <= patch.start[a] || patch.end[b] <= patch.start[b])
            continue;
        // Two conditions over the same part of a face are one patch.
        const bool listed =
            std::any_of(patches.begin() + std::ptrdiff_t(begin), patches.end(), [&](const SWallPatch& other) {
                return other.face == patch.face && other.start[a] == patch.start[a] &&
                       other.start[b] == patch.start[b] && other.end[a] == patch.end[a] && other.end[b] == patch.end[b];
            });
        if (listed)
            continue;
        const qint64 countA = patch.end[a] - patch.start[a] + 1;
        const qint64 countB = patch.end[b] - patch.start[b] + 1;
        std::vector<double> xyz[3];
        for (std::vector<double>& values : xyz)
            values.resize(size_t(countA * countB));
        const qint64 plane = first[normal] + (patch.face % 2 ? dimension[normal] - 1 : 0);
        // Rows in parts of a few thousand points: a small patch is read on this thread alone.
        const qint64 rows = std::max<qint64>(1, g_nReadPartPoints / countA);
        runParts((countB + rows - 1) / rows, [&](qint64 part) {
            IVector3D ijk;
            ijk[normal] = plane;
            const qint64 lastRow = std::min(countB, (part + 1) * rows);
            for (qint64 v = part * rows; v < lastRow; ++v) {
                ijk[b] = first[b] + patch.start[b] - 1 + v;
                for (qint64 u = 0; u < countA; ++u) {
                    ijk[a] = first[a] + patch.start[a] - 1 + u;
                    double p[3];
                    grid->getP(ijk, p);
                    for (int m = 0; m < 3; ++m)
                        xyz[m][size_t(u + countA * v)] = p[m];
                }
            }
        });
        patch.surface =
            std::make_unique<CWallSurface>(countA, countB, std::move(xyz[0]), std::move(xyz[1]), std::move(xyz[2]));
        patches.push_back(std::move(patch));
    }
    return true;
}

// Whether the two patches lie on the same surface: a face of either lies
// within reach of the other with the normals agreeing.
bool isOverlap(const SWallPatch& one, const SWallPatch& two, double reach, double cosine)
{
    return one.surface->coveredFaceCount(*two.surface, reach, cosine) > 0 ||
           two.surface->coveredFaceCount(*one.surface, reach, cosine) > 0;
}

bool covers(const IVector3D& start, const IVector3D& end, const IVector3D& sideStart, const IVector3D& sideEnd)
{
    for (int d = 0; d < 3; ++d)
        if (start[d] < sideStart[d] || end[d] > sideEnd[d])
            return false;
    return true;
}

// The first of the force overlaps whose sides cover both patches (in either order), or null.
CForcing* coveringForcing(const QVector<CForcing*>& forcings, qint64 zoneA, const IVector3D& startA,
                          const IVector3D& endA, qint64 zoneB, const IVector3D& startB, const IVector3D& endB)
{
    for (CForcing* forcing : forcings) {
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

// The two zones of a force overlap, either order.
QPair<qint64, qint64> zonePair(qint64 one, qint64 two)
{
    return one < two ? qMakePair(one, two) : qMakePair(two, one);
}

// Calls visit(first, second), first before second in the list, for the pairs of patches whose
// boxes may meet within reach, every pair isNear accepts among them: the patches in the order
// of their boxes along the axis they spread most along, each paired with those after it until
// one starts beyond its box on either reading of the nearness test.
template <typename Visit> void forEachPairNear(const std::vector<SWallPatch>& patches, double reach, Visit&& visit)
{
    std::vector<size_t> order;
    order.reserve(patches.size());
    double low[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
    double high[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (size_t n = 0; n < patches.size(); ++n) {
        const CWallSurface& surface = *patches[n].surface;
        if (surface.getPointCount() == 0)
            continue;
        order.push_back(n);
        for (int m = 0; m < 3; ++m) {
            low[m] = std::min(low[m], surface.getBoxMin(m));
            high[m] = std::max(high[m], surface.getBoxMin(m));
        }
    }
    int axis = 0;
    for (int m = 1; m < 3; ++m)
        if (high[m] - low[m] > high[axis] - low[axis])
            axis = m;
    std::sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        const double startX = patches[x].surface->getBoxMin(axis);
        const double startY = patches[y].surface->getBoxMin(axis);
        return startX != startY ? startX < startY : x < y;
    });
    for (size_t one = 0; one < order.size(); ++one) {
        const double end = patches[order[one]].surface->getBoxMax(axis);
        for (size_t two = one + 1; two < order.size(); ++two) {
            const double start = patches[order[two]].surface->getBoxMin(axis);
            // Both readings rise with start, so once both hold they hold for every later patch.
            if (start - reach > end && start > end + reach)
                break;
            visit(patches[std::min(order[one], order[two])], patches[std::max(order[one], order[two])]);
        }
    }
}

// A patch of a face as the search tells patches apart: the face and its limits within the face.
QByteArray patchBytes(qint64 face, const IVector3D& start, const IVector3D& end)
{
    CByteWriter writer;
    writer << face;
    const bool onFace = face >= Face_Imin && face <= Face_Kmax;
    for (int d = 0; d < 3; ++d)
        if (!onFace || d != int(face / 2))
            writer << start[d] << end[d];
    return writer.bytes();
}

// What the sides of suggestions rest on, each zone read once: its grid and placement, and
// whether the side's patch is one of its walls.
class CSuggestionBasis
{
public:
    explicit CSuggestionBasis(const CDravoSimulation& simulation) : m_Simulation(simulation) {}

    // The basis of a side; empty when its zone is gone.
    QByteArray of(qint64 zoneId, qint64 face, const IVector3D& start, const IVector3D& end)
    {
        const SZone& zone = read(zoneId);
        if (zone.grid.isEmpty())
            return QByteArray();
        // Kept by each suggestion as long as it is listed: no room beyond its bytes.
        QByteArray basis(zone.grid.size() + 1, Qt::Uninitialized);
        std::copy(zone.grid.constBegin(), zone.grid.constEnd(), basis.begin());
        basis[zone.grid.size()] = zone.walls.contains(patchBytes(face, start, end)) ? '\1' : '\0';
        return basis;
    }

private:
    struct SZone
    {
        QByteArray grid;
        QSet<QByteArray> walls;
    };

    const SZone& read(qint64 zoneId)
    {
        auto found = m_Zones.find(zoneId);
        if (found != m_Zones.end())
            return *found;
        SZone zone;
        if (const auto* item = dynamic_cast<const CZone*>(m_Simulation.getItem(zoneId, -1))) {
            // The grid's file, block, placement and index conversion; where the file is written
            // from (relative or remote) moves no point.
            CDataPack grid = item->getDataPack(QStringLiteral("Grid"));
            grid.setParameter(QStringLiteral("RelativeFileName"), QString(), QString());
            grid.setParameter(QStringLiteral("RemoteFileName"), QString(), QString());
            const IVector3D dimension = item->getGridDimension();
            CByteWriter writer;
            writer << grid.saveToByteArray() << item->getGridType() << dimension.i << dimension.j << dimension.k
                   << identification(GridManager()->getTransform(m_Simulation.getId(), zoneId, -1.0));
            zone.grid = writer.bytes();
            for (qint64 bc : item->getBCIdList())
                if (item->getBCType(bc) == DravoBCWall)
                    zone.walls.insert(patchBytes(item->getBCFace(bc), item->getBCIJKMin(bc), item->getBCIJKMax(bc)));
        }
        return *m_Zones.insert(zoneId, zone);
    }

    // The transform's identification, worked out once for each matrix (most zones share one).
    const QString& identification(const CTransform& transform)
    {
        const QByteArray matrix(reinterpret_cast<const char*>(transform.m_GLMatrix), int(sizeof transform.m_GLMatrix));
        auto found = m_Identifications.find(matrix);
        if (found == m_Identifications.end())
            found = m_Identifications.insert(matrix, transform.getIdentification());
        return *found;
    }

    const CDravoSimulation& m_Simulation;
    QHash<qint64, SZone> m_Zones;
    QHash<QByteArray, QString> m_Identifications;
};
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
    QVector<CForcing*> forcings;
    for (CItem* item : getItemList(ItemTypeForcing))
        if (auto* forcing = dynamic_cast<CForcing*>(item))
            forcings.append(forcing);
    return coveringForcing(forcings, zoneA, startA, endA, zoneB, startB, endB);
}

void CDravoSimulation::addPossibleForcing(CForcing* forcing)
{
    if (!forcing || m_pPossibleForcingList.contains(forcing))
        return;
    forcing->setSimulationId(getId());
    forcing->setIsSuggest(true);
    CSuggestionBasis basis(*this);
    SFoundForcing found;
    for (qint64 side = 0; side < 2; ++side) {
        found.zoneIds[side] = forcing->getZoneId(side);
        found.faces[side] = forcing->getFace(side);
        found.starts[side] = forcing->getIJKMin(side);
        found.ends[side] = forcing->getIJKMax(side);
        found.bases[side] = basis.of(found.zoneIds[side], found.faces[side], found.starts[side], found.ends[side]);
    }
    found.listed = forcing;
    m_FoundForcingList.append(found);
    m_pPossibleForcingList.append(forcing);
}

void CDravoSimulation::listPossibleForcing(int found, int listedBefore)
{
    SFoundForcing& entry = m_FoundForcingList[found];
    // Suggestions are no items: ids below -1 keep their selectables apart from every item's.
    const qint64 id = -2 - qint64(found);
    auto* forcing = new CForcing;
    forcing->setId(id);
    forcing->setSimulationId(getId());
    forcing->setIsSuggest(true);
    // Listed in the order found, before its selectables are made: the items panel leaves them out.
    Q_ASSERT(listedBefore == std::count_if(m_FoundForcingList.constBegin(), m_FoundForcingList.constBegin() + found,
                                           [](const SFoundForcing& before) { return before.listed != nullptr; }));
    m_pPossibleForcingList.insert(listedBefore, forcing);
    entry.listed = forcing;
    for (qint64 side = 0; side < 2; ++side) {
        forcing->setZoneId(side, entry.zoneIds[side], entry.faces[side], entry.starts[side], entry.ends[side]);
        // Nor do the zones count a suggestion among the items that depend on them.
        if (CItem* zone = getItem(entry.zoneIds[side], -1))
            zone->removeDependedItemId(id);
    }
    forcing->createSelectable(-1);
    // Shown only while its row is selected in the list.
    for (ISelectable* selectable : SelectableManager()->getItemSelectableList(-1, getId(), id, -1))
        if (auto* own = dynamic_cast<CSelectable*>(selectable))
            own->setVisible(false, false);
}

bool CDravoSimulation::isMadePossibleForcing(const SFoundForcing& entry) const
{
    const auto* made = entry.madeId == -1 ? nullptr : dynamic_cast<const CForcing*>(getItem(entry.madeId, -1));
    if (!made)
        return false;
    const qint64 zones[2] = {made->getZoneId(0), made->getZoneId(1)};
    return (zones[0] == entry.zoneIds[0] && zones[1] == entry.zoneIds[1]) ||
           (zones[0] == entry.zoneIds[1] && zones[1] == entry.zoneIds[0]);
}

bool CDravoSimulation::updatePossibleForcing()
{
    CSuggestionBasis basis(*this);
    bool changed = false;
    // The suggestions listed for the entries before k.
    int listed = 0;
    for (int k = 0; k < m_FoundForcingList.size(); ++k) {
        SFoundForcing& entry = m_FoundForcingList[k];
        // Made a force overlap by Create: no suggestion while that force overlap is there (its
        // Create undone, it comes back; redone, it goes again). Its zones are not read then.
        bool stands = !isMadePossibleForcing(entry);
        for (qint64 side = 0; side < 2 && stands; ++side)
            stands = !entry.bases[side].isEmpty() &&
                     basis.of(entry.zoneIds[side], entry.faces[side], entry.starts[side], entry.ends[side]) ==
                         entry.bases[side];
        if (stands != (entry.listed != nullptr)) {
            changed = true;
            if (stands) {
                listPossibleForcing(k, listed);
            } else {
                m_pPossibleForcingList.removeOne(entry.listed);
                delete entry.listed;
                entry.listed = nullptr;
            }
        }
        listed += entry.listed ? 1 : 0;
    }
    return changed;
}

void CDravoSimulation::stepLoaded()
{
    updatePossibleForcing();
}

void CDravoSimulation::searchPossibleForcing(double angleTolerance, double distanceTolerance,
                                             const QVector<long long>& zoneIds)
{
    if (!std::isfinite(angleTolerance) || !std::isfinite(distanceTolerance) || angleTolerance < 0.0 ||
        distanceTolerance < 0.0)
        return;
    // The wall patches of the zones searched, zone by zone, each grid given back once read.
    std::vector<SWallPatch> patches;
    QStringList skipped;
    qint64 order = 0;
    QSet<long long> searched;
    for (long long id : zoneIds)
        searched.insert(id);
    for (CItem* item : getItemList(ItemTypeZone)) {
        auto* zone = dynamic_cast<CZone*>(item);
        const qint64 position = order++;
        if (!zone || (!searched.isEmpty() && !searched.contains(zone->getId())))
            continue;
        if (!readWallPatches(getId(), zone, position, patches))
            skipped << zone->getFullName();
    }

    double extent = 0.0;
    for (const SWallPatch& patch : patches)
        extent = std::max(extent, patch.surface->getExtent());
    const double reach = distanceTolerance + g_dRoundingSlack * extent;
    const double cosine = std::cos(std::min(angleTolerance, 90.0) * g_dRadiansPerDegree);
    for (SWallPatch& patch : patches)
        patch.surface->buildTree(reach);

    // The force overlaps there are, by their two zones.
    QHash<QPair<qint64, qint64>, QVector<CForcing*>> forcings;
    for (CItem* item : getItemList(ItemTypeForcing))
        if (auto* forcing = dynamic_cast<CForcing*>(item))
            forcings[zonePair(forcing->getZoneId(0), forcing->getZoneId(1))].append(forcing);

    // Each pair of patches of two zones once, with the sides Create gives it.
    std::vector<std::pair<const SWallPatch*, const SWallPatch*>> found;
    forEachPairNear(patches, reach, [&](const SWallPatch& first, const SWallPatch& second) {
        if (first.zone == second.zone || !first.surface->hasTree() || !second.surface->hasTree() ||
            !first.surface->isNear(*second.surface, reach) || !isOverlap(first, second, reach, cosine))
            return;
        const qint64 firstPoints = pointCount(first.start, first.end);
        const qint64 secondPoints = pointCount(second.start, second.end);
        const bool swap = firstPoints == secondPoints
                              ? second.surface->getMeanFaceArea() < first.surface->getMeanFaceArea()
                              : swapsSides(PossibleForcingResolution, firstPoints, secondPoints);
        const SWallPatch* keep = swap ? &second : &first;
        const SWallPatch* remove = swap ? &first : &second;
        const auto existing = forcings.constFind(zonePair(keep->zone->getId(), remove->zone->getId()));
        if (existing != forcings.constEnd() && coveringForcing(*existing, keep->zone->getId(), keep->start, keep->end,
                                                               remove->zone->getId(), remove->start, remove->end))
            return;
        found.emplace_back(keep, remove);
    });
    // Each patch has its own key, so the order does not depend on the order the pairs came in.
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
        return std::make_pair(patchKey(*x.first), patchKey(*x.second)) <
               std::make_pair(patchKey(*y.first), patchKey(*y.second));
    });

    // The list becomes what this search found.
    qDeleteAll(m_pPossibleForcingList);
    m_pPossibleForcingList.clear();
    m_FoundForcingList = QVector<SFoundForcing>();
    m_FoundForcingList.reserve(int(found.size()));
    CSuggestionBasis basis(*this);
    for (const auto& pair : found) {
        const SWallPatch* sides[2] = {pair.first, pair.second};
        SFoundForcing entry;
        for (qint64 side = 0; side < 2; ++side) {
            entry.zoneIds[side] = sides[side]->zone->getId();
            entry.faces[side] = sides[side]->face;
            entry.starts[side] = sides[side]->start;
            entry.ends[side] = sides[side]->end;
            entry.bases[side] = basis.of(entry.zoneIds[side], entry.faces[side], entry.starts[side], entry.ends[side]);
        }
        m_FoundForcingList.append(entry);
        // Every entry before it lists its suggestion.
        listPossibleForcing(m_FoundForcingList.size() - 1, m_FoundForcingList.size() - 1);
    }

    if (!skipped.isEmpty())
        showMessage(PromptWarning, QCoreApplication::translate("Dravo", "Possible Force Overlap"),
                    QCoreApplication::translate("Dravo", "These zones were not searched because their grid is not "
                                                         "loaded: %1")
                        .arg(skipped.join(QStringLiteral(", "))));
}

bool CDravoSimulation::createPossibleForcing(const QVector<long long>& positions, SurfaceResolution_e resolution,
                                             DRAVO_OverlapMethod_e method)
{
    // The positions name rows of the list as it was shown: once it changed, none is made.
    if (updatePossibleForcing()) {
        showMessage(PromptWarning, QCoreApplication::translate("Dravo", "Possible Force Overlap"),
                    QCoreApplication::translate("Dravo", "The zones or walls changed since the search, so the "
                                                         "suggested walls may no longer overlap. Search again."));
        return false;
    }
    const QVector<CForcing*> list = m_pPossibleForcingList;
    // The suggestions not made yet, and the entry of the search that lists each.
    QSet<const CForcing*> remaining;
    remaining.reserve(list.size());
    for (const CForcing* forcing : list)
        remaining.insert(forcing);
    QMultiHash<const CForcing*, int> foundOf;
    foundOf.reserve(m_FoundForcingList.size());
    for (int k = 0; k < m_FoundForcingList.size(); ++k)
        if (m_FoundForcingList.at(k).listed)
            foundOf.insert(m_FoundForcingList.at(k).listed, k);
    for (long long position : positions) {
        if (position < 0 || position >= list.size() || !list.at(int(position)))
            return true;
        CForcing* forcing = list.at(int(position));
        // A repeated position names an entry already made an item.
        if (!remaining.remove(forcing))
            continue;
        // No suggestion any more once it is an item.
        m_pPossibleForcingList.removeOne(forcing);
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
        if (swapsSides(resolution, pointCount(forcing->getIJKMin(0), forcing->getIJKMax(0)),
                       pointCount(forcing->getIJKMin(1), forcing->getIJKMax(1))))
            forcing->swapZones();
        forcing->setParameter("OverlapMethod", qint64(method), qint64(OverlapMethodProject));
        for (int k : foundOf.values(forcing)) {
            SFoundForcing& entry = m_FoundForcingList[k];
            entry.listed = nullptr;
            entry.madeId = id;
        }
        // An item now: the items panel lists it.
        forcing->updateSelectableInItemPanel(-1);
    }
    return true;
}

bool CDravoSimulation::getIsListedSelectable(const ISelectable* selectable) const
{
    if (!selectable)
        return false;
    // Suggestions have ids below -1; -1 is no item's id, and a suggestion made an item leaves
    // the suggestions before it joins the items.
    const qint64 itemId = selectable->getItemId();
    if (itemId == -1 || getItem(itemId, -1))
        return true;
    // A suggestion of the search has the id of its entry there: found without walking the list.
    const qint64 found = -2 - itemId;
    if (found >= 0 && found < m_FoundForcingList.size()) {
        const CForcing* listed = m_FoundForcingList.at(int(found)).listed;
        if (listed && listed->getId() == itemId)
            return false;
    }
    return std::none_of(m_pPossibleForcingList.begin(), m_pPossibleForcingList.end(),
                        [itemId](const CForcing* forcing) { return forcing && forcing->getId() == itemId; });
}
