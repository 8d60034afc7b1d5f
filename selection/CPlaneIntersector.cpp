/*
 * Cuts the grids behind a list of subject selectables with one plane at one time code and keeps a
 * compact cloud of points, triangles, polygons and edges for each. Subjects are resolved to
 * examined ids, and position k in that id list is also the position in the parallel lists and in
 * m_CutSet. Changes of time, plane or tolerance merely clear refresh flags; the stored clouds stay
 * old until refreshPointClouds runs. It cuts what is flagged, lets the cut set drop faces covered
 * by other clouds, and stores the results with duplicate points merged.
 */
#include "selection/CPlaneIntersector.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/DMatrix4x4.h"
#include "core/DVector4D.h"
#include "core/PoolParts.h"
#include "data/grid/SPlaneCut.h"
#include "data/io/registry/CGridManager.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "framework/SceneRevision.h"
#include "selection/CSelectable.h"
#include "selection/CellFaults.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CPlaneIntersector::CPlaneIntersector(qint64 simulationId, qint64 viewId, qint64 ownerSelectableId)
    : m_nSimulationId(simulationId), m_nViewId(viewId), m_nOwnerId(ownerSelectableId)
{
    m_dTimeCode = SimulationManager()->getSimulationTimeCode(viewId, simulationId, false);
}

CPlaneIntersector::~CPlaneIntersector() = default;

// Looks the id up anew on each call, so no pointer is held between calls. The result is null when
// the id is unknown or names something that is no CSelectable, and callers have to check for that.
CSelectable* CPlaneIntersector::findSelectable(qint64 selectableId) const
{
    return dynamic_cast<CSelectable*>(SelectableManager()->getSelectable(m_nViewId, m_nSimulationId, selectableId));
}

// An owner id of -1 stands for no owner, and the result is then null.
CSelectable* CPlaneIntersector::owner() const
{
    return m_nOwnerId == -1 ? nullptr : findSelectable(m_nOwnerId);
}

// Clears the refresh flags without cutting anything; the clouds keep the old time's points until
// the next refresh. An equal time returns early, so repeated calls cost no new cut.
void CPlaneIntersector::setTimeCode(double timeCode)
{
    if (timeCode == m_dTimeCode)
        return;
    m_dTimeCode = timeCode;
    m_bRefreshedList.fill(false);
    SceneRevision::touch();
    // takeBox asks for the boxes at m_dTimeCode, so those of the previous time no longer hold.
    m_CutSet.forgetBoxes();
}

// The boxes survive a change of plane, since they depend on the grids and the time alone. The
// normal is stored as given and normalized where it is used, so the value is a distance along the
// unit normal: normal (2, 0, 0) with value 3 cuts at x = 3, not at 1.5.
void CPlaneIntersector::setPlane(const DVector3D& normal, double value)
{
    if (normal == m_Normal && value == m_dPlaneValue)
        return;
    m_Normal = normal;
    m_dPlaneValue = value;
    m_bRefreshedList.fill(false);
    SceneRevision::touch();
    announceOwner(false);
}

// Gives the lowest and highest plane value at which the examined selectables can be met along the
// normal, as x and y of the point. A result with x above y, such as the initial (1, 0), means
// there is no range, and callers test for it. Clouds with ranges (0, 4), (1, 0) and (3, 9) give
// (0, 9).
QPointF CPlaneIntersector::calculatePlaneRange(const DVector3D& normal) const
{
    const DVector3D unit = normal.normalized();
    // Along an axis the range is the side of the box the tolerance is taken from, computed alike.
    const double u[3] = {unit.x, unit.y, unit.z};
    // Only an exact positive axis takes the stored box; (-1, 0, 0) or an axis with a negative zero
    // goes the general way, because takeBox asked with plain positive axes.
    int axis = -1;
    for (int a = 0; a < 3; ++a)
        if (u[a] == 1.0 && u[(a + 1) % 3] == 0.0 && u[(a + 2) % 3] == 0.0 && !std::signbit(u[(a + 1) % 3]) &&
            !std::signbit(u[(a + 2) % 3]))
            axis = a;
    QPointF range(1, 0);
    bool found = false;
    for (int k = 0; k < m_nExaminedIdList.size(); ++k) {
        const CSelectable* selectable = findSelectable(m_nExaminedIdList.at(k));
        if (!selectable)
            continue;
        // Stays empty when the box is not known yet, so that such a cloud is skipped below instead
        // of counting as a range.
        QPointF cut(1, 0);
        if (axis >= 0 && selectable->getCanCalculatePlaneIntersection()) {
            takeBox(k);
            DVector3D low;
            DVector3D high;
            if (m_CutSet.box(k, low, high)) {
                const double lows[3] = {low.x, low.y, low.z};
                const double highs[3] = {high.x, high.y, high.z};
                cut = QPointF(lows[axis], highs[axis]);
            }
        } else {
            cut = selectable->calculatePlaneNormalRange(unit, m_dTimeCode);
        }
        if (cut.x() > cut.y())
            continue;
        // The first range found replaces the starting (1, 0). Merging with it would let its 1 and
        // 0 into the result: (3, 9) would become (1, 9).
        range = found ? QPointF(qMin(range.x(), cut.x()), qMax(range.y(), cut.y())) : cut;
        found = true;
    }
    return range;
}

// Resolves a subject to the ids that are really cut. One that can be cut stands for itself;
// otherwise a main selectable stands for the main selectables, in this view, of its item's
// children that can be cut. Anything else, including an unknown id, gives an empty list.
QVector<qint64> CPlaneIntersector::extractExaminedIdList(qint64 subjectId) const
{
    const CSelectable* subject = findSelectable(subjectId);
    if (!subject)
        return {};
    if (subject->getCanCalculatePlaneIntersection())
        return {subjectId};
    if (!subject->getIsMainSelectable())
        return {};
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    const CItem* item = simulation ? simulation->getItem(subject->getItemId(), -1) : nullptr;
    if (!item)
        return {};
    QVector<qint64> examined;
    for (qint64 itemId : item->getChildIdList(-1, true)) {
        const CItem* child = simulation->getItem(itemId, -1);
        const CSelectable* main = child ? dynamic_cast<const CSelectable*>(child->getMainSelectable(m_nViewId)) : nullptr;
        if (main && main->getCanCalculatePlaneIntersection() && !examined.contains(main->getSelectableId()))
            examined.append(main->getSelectableId());
    }
    return examined;
}

// Appends one entry to each parallel list, so a new per-cloud list has to be added here, in
// keepExaminedIds and, if it holds cut data, in clearCloud. Ids already present or without a
// selectable are ignored. The flag starts false, so the next refresh cuts the new cloud.
void CPlaneIntersector::addExaminedId(qint64 examinedId)
{
    if (m_nExaminedIdList.contains(examinedId) || !findSelectable(examinedId))
        return;
    ++m_nCloudRevision;
    SceneRevision::touch();
    m_nExaminedIdList.append(examinedId);
    m_bRefreshedList.append(false);
    m_Points.append(QVector<DVector3D>());
    m_IndexList.append(QVector<qint64>());
    m_Nodes.append(QVector<SEdgeNodes>());
    m_Weights.append(QVector<double>());
    m_ThirdNodes.append(QVector<quint64>());
    m_ThirdWeights.append(QVector<double>());
    m_Triangles.append(QVector<SCloudTriangle>());
    m_Polygons.append(CPolygonList());
    m_Footings.append(footingOf(examinedId));
    m_Faults.append(SCutFaults());
    m_CutSet.appendCloud();
}

namespace
{
// The entries of list whose entry in going is false, in their order.
template <typename T>
void keepEntries(QVector<T>& list, const QVector<bool>& going)
{
    // Reads going at each position of list, so it must be as long as the list was before anything
    // was removed.
    QVector<T> kept;
    kept.reserve(list.size());
    for (int k = 0; k < list.size(); ++k)
        if (!going.at(k))
            kept.append(list.at(k));
    list = kept;
}
} // namespace

// Removes the clouds whose id is not in kept and returns whether any went. The remaining ones keep
// their order and their points, so they need no new cut unless they had dropped faces.
bool CPlaneIntersector::keepExaminedIds(const QSet<qint64>& kept)
{
    // Filled completely before any list is shortened: the id list is itself among those filtered,
    // and the same flags must apply to the old positions in each of them.
    QVector<bool> going(m_nExaminedIdList.size(), false);
    bool any = false;
    for (int k = 0; k < m_nExaminedIdList.size(); ++k)
        if (!kept.contains(m_nExaminedIdList.at(k)))
            going[k] = any = true;
    if (!any)
        return false;
    ++m_nCloudRevision;
    SceneRevision::touch();
    keepEntries(m_nExaminedIdList, going);
    keepEntries(m_bRefreshedList, going);
    keepEntries(m_Points, going);
    keepEntries(m_IndexList, going);
    keepEntries(m_Nodes, going);
    keepEntries(m_Weights, going);
    keepEntries(m_ThirdNodes, going);
    keepEntries(m_ThirdWeights, going);
    keepEntries(m_Triangles, going);
    keepEntries(m_Polygons, going);
    keepEntries(m_Footings, going);
    keepEntries(m_Faults, going);
    m_CutSet.removeClouds(going);
    // A face another cloud dropped for a cell of one gone below it may count now:
    // such clouds are cut again with the next refresh (what stays covers no more).
    for (int k = 0; k < m_nExaminedIdList.size(); ++k)
        if (m_CutSet.dropsFaces(k))
            m_bRefreshedList[k] = false;
    return true;
}

// Moves from the present examined ids to those of the new subjects while keeping the clouds common
// to both. With [5, 7] examined and subjects that give [9, 7], 5 goes, 7 keeps its cloud and 9 is
// appended, leaving [7, 9]. The order is therefore not necessarily that of the subjects.
bool CPlaneIntersector::takeSubjects(const QVector<qint64>& subjectIds)
{
    QVector<qint64> examined;
    QSet<qint64> examinedSet;
    for (qint64 subject : subjectIds)
        for (qint64 id : extractExaminedIdList(subject))
            if (!examinedSet.contains(id)) {
                examinedSet.insert(id);
                examined.append(id);
            }
    const QSet<qint64> old(m_nExaminedIdList.cbegin(), m_nExaminedIdList.cend());
    const bool removed = keepExaminedIds(examinedSet);
    const int kept = m_nExaminedIdList.size();
    for (qint64 id : examined)
        if (!old.contains(id))
            addExaminedId(id);
    // The subjects are kept as given, even those that resolve to nothing at present, so the list
    // can be longer than what is examined.
    m_nSubjectIdList = subjectIds;
    // Changed when one went or one came.
    return removed || m_nExaminedIdList.size() != kept;
}

// Does nothing without an owner. With refresh set, the owner's own refresh runs before the
// announcement goes out.
void CPlaneIntersector::announceOwner(bool refresh) const
{
    CSelectable* selectable = owner();
    if (!selectable)
        return;
    if (refresh)
        selectable->refresh();
    // The one announcement the tables, charts, extreme points and docks that read the cut follow.
    SelectableManager()->updateSelectable(selectable);
}

void CPlaneIntersector::setSubjectIdList(const QVector<qint64>& subjectIds)
{
    // Compared before takeSubjects, which overwrites m_nSubjectIdList. A new subject list that
    // resolves to the same examined ids is still announced, but without a refresh of the owner.
    const bool subjectsChanged = subjectIds != m_nSubjectIdList;
    const bool examinedChanged = takeSubjects(subjectIds);
    if (examinedChanged || subjectsChanged)
        announceOwner(examinedChanged);
}

// Only adds, so the existing clouds are left alone; ids another subject already brought in are
// skipped by addExaminedId. A subject that gives nothing to cut is not taken into the list, unlike
// in setSubjectIdList.
void CPlaneIntersector::addSubjectId(qint64 subjectId)
{
    if (m_nSubjectIdList.contains(subjectId))
        return;
    const QVector<qint64> examined = extractExaminedIdList(subjectId);
    if (examined.isEmpty())
        return;
    m_nSubjectIdList.append(subjectId);
    for (qint64 id : examined)
        addExaminedId(id);
    announceOwner(true);
}

void CPlaneIntersector::removeSubjectId(qint64 subjectId)
{
    removeSubjectIds({subjectId});
}

// The examined ids are worked out again from the remaining subjects instead of removing those of
// the subjects that go: a grid reached through two subjects must stay as long as one of them is
// left.
void CPlaneIntersector::removeSubjectIds(const QSet<qint64>& subjectIds)
{
    QVector<qint64> remaining;
    remaining.reserve(m_nSubjectIdList.size());
    for (qint64 id : qAsConst(m_nSubjectIdList))
        if (!subjectIds.contains(id))
            remaining.append(id);
    if (remaining.size() == m_nSubjectIdList.size())
        return;
    takeSubjects(remaining);
    announceOwner(true);
}

// Places the plane across the longest side of the subjects' box, halfway along the range of the
// cut. Extents (10, 4, 4) choose x, and a range from 2 to 10 then gives the value 6. On equal
// sides x goes before y and y before z.
void CPlaneIntersector::initializeBySubjects()
{
    if (m_nSubjectIdList.isEmpty())
        return;
    DVector3D minimum = SelectableManager()->getSelectableMinXYZ(m_nSubjectIdList);
    DVector3D maximum = SelectableManager()->getSelectableMaxXYZ(m_nSubjectIdList);
    if (minimum.x > maximum.x) {
        // Subjects not drawn yet show no box: the box of what their cut reaches stands in.
        const QPointF x = calculatePlaneRange(DVector3D(1, 0, 0));
        const QPointF y = calculatePlaneRange(DVector3D(0, 1, 0));
        const QPointF z = calculatePlaneRange(DVector3D(0, 0, 1));
        minimum = DVector3D(x.x(), y.x(), z.x());
        maximum = DVector3D(x.y(), y.y(), z.y());
    }
    if (minimum.x > maximum.x)
        return;
    const DVector3D extent = maximum - minimum;
    DVector3D axis(1, 0, 0);
    if (extent.z > qMax(extent.x, extent.y))
        axis = DVector3D(0, 0, 1);
    else if (extent.y > extent.x)
        axis = DVector3D(0, 1, 0);
    // The axis is taken with the old value first, so it holds even when no range is found below to
    // centre the plane in.
    setPlane(axis, m_dPlaneValue);
    const QPointF range = calculatePlaneRange(axis);
    if (range.x() <= range.y())
        setPlane(axis, (range.x() + range.y()) * 0.5);
}

// Collects what the cut of an examined selectable rests on into bytes: its identification, its
// item as saved, the names of the item's grids and the grid transform. takeExaminedChange compares
// them with those of the last time. They are empty when the selectable, the simulation or the item
// is not found.
QByteArray CPlaneIntersector::footingOf(qint64 examinedId) const
{
    const CSelectable* selectable = findSelectable(examinedId);
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    const CItem* item = selectable && simulation ? simulation->getItem(selectable->getItemId(), -1) : nullptr;
    // What stands on no item of its own (another cut) has no footing to compare.
    if (!item)
        return QByteArray();
    CByteWriter writer;
    writer << selectable->saveIdentification() << item->saveToByteArray()
           << GridManager()->getItemGridNameList(m_nSimulationId, item->getId());
    const DMatrix4x4 transform = item->getGridTransform();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            writer << transform(row, column);
    return writer.bytes();
}

// Returns true when the cloud was marked for a new cut, and false for an index out of range or an
// unchanged footing. An empty footing proves nothing, so it counts as a change each time.
bool CPlaneIntersector::takeExaminedChange(qint64 examinedIndex)
{
    if (examinedIndex < 0 || examinedIndex >= m_nExaminedIdList.size())
        return false;
    const QByteArray footing = footingOf(m_nExaminedIdList.at(int(examinedIndex)));
    if (!footing.isEmpty() && footing == m_Footings.at(int(examinedIndex)))
        return false;
    // Stored at once, so that the same change is not reported again by the next call.
    m_Footings[int(examinedIndex)] = footing;
    setIsPointCloudRefreshed(examinedIndex, false);
    return true;
}

// Keeps the normal and moves the plane only as far as the range demands: with a range of 0 to 10 a
// value of 12 becomes 10, while 4 stays and setPlane then returns without marking anything. With
// no range at all the plane is left where it was.
void CPlaneIntersector::followPlaneRange()
{
    const QPointF range = calculatePlaneRange(m_Normal);
    if (range.x() > range.y())
        return;
    setPlaneRange(range);
    setPlane(m_Normal, qBound(range.x(), m_dPlaneValue, range.y()));
}

// An index out of range is ignored. Clearing one flag can end in a cut of all clouds, since the
// box is taken again and may change the shared tolerance.
void CPlaneIntersector::setIsPointCloudRefreshed(qint64 examinedIndex, bool refreshed)
{
    if (examinedIndex >= 0 && examinedIndex < m_bRefreshedList.size()) {
        m_bRefreshedList[int(examinedIndex)] = refreshed;
        // An examined selectable that changed may have moved.
        if (!refreshed)
            m_CutSet.forgetBox(int(examinedIndex));
    }
}

// Ends a refresh: settles which faces are covered and stores the results. fresh marks the clouds
// whose entry in cuts was just filled; the other entries are empty and are expanded from the
// stored cloud only if the comparison between clouds is needed.
void CPlaneIntersector::dropCoveredFaces(std::vector<SPlaneCut>& cuts, const std::vector<char>& fresh)
{
    const int count = m_nExaminedIdList.size();
    // Fresh cuts are stored whatever happens below, because clearCloud has already emptied their
    // lists. Others are stored only when resolve reports a change.
    std::vector<char> keep(fresh.begin(), fresh.end());
    // Without faces from above nothing is covered: the clouds kept stay as they are.
    if (m_CutSet.hasFacesFromAbove()) {
        std::vector<SPlaneCut*> taken;
        for (int k = 0; k < count; ++k) {
            if (!fresh[size_t(k)])
                cuts[size_t(k)] = expandCloud(k);
            // Points into cuts, which therefore must not be resized until resolve is done.
            taken.push_back(&cuts[size_t(k)]);
        }
        const DVector3D unit = m_Normal.normalized();
        // The same plane as in cutCloud: unit normal and negated value.
        const double plane[4] = {unit.x, unit.y, unit.z, -m_dPlaneValue};
        const std::vector<char> dropped =
            m_CutSet.resolve(taken, plane, [&](int k) { return openPoints(k, cuts[size_t(k)]); });
        for (int k = 0; k < count; ++k)
            keep[size_t(k)] = keep[size_t(k)] || dropped[size_t(k)];
    }
    // Each cloud is kept on its own, on the pool (the lists of the clouds are the intersector's alone first).
    m_Points.detach();
    m_Nodes.detach();
    m_Weights.detach();
    m_ThirdNodes.detach();
    m_ThirdWeights.detach();
    m_Triangles.detach();
    m_Polygons.detach();
    m_IndexList.detach();
    std::vector<int> kept;
    for (int k = 0; k < count; ++k)
        if (keep[size_t(k)])
            kept.push_back(k);
    // Each part writes only entry k of the lists. They were detached above because a write to a
    // list still shared would copy it, which must not happen from several threads at once.
    runParts(qint64(kept.size()), [&](qint64 n) {
        const int k = kept[size_t(n)];
        keepCut(k, cuts[size_t(k)]);
    });
}

namespace
{
// The bits of a double, so that points are alike exactly as written (a NaN too).
quint64 bitsOf(double value)
{
    // Equality of bits is stricter than that of values: 0.0 and -0.0 compare equal as doubles but
    // stay two points here.
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
} // namespace

// Stores a cut as cloud k in compact form and empties it. Points alike are merged into the first
// of their kind, and triangles, polygons and edges are renumbered to match. Points A, B, A, C give
// firsts [0, 1, 3] and place [0, 1, 0, 2], so a triangle (2, 3, 1) becomes (0, 2, 1).
void CPlaneIntersector::keepCut(int k, SPlaneCut& cut)
{
    cut.trim();
    const int n = int(cut.count);
    // The third nodes count only when both their lists cover each point; otherwise the cloud is
    // stored without them.
    const bool third = !cut.thirdNodes.isEmpty() && cut.thirdNodes.size() == n && cut.thirdWeights.size() == n;
    // A cloud keeps node indices of 21 bits (node numbers of 63): a grid beyond keeps no cut.
    for (int p = 0; p < n; ++p)
        if (!SEdgeNodes::fits(cut.firstNodes.at(p)) || !SEdgeNodes::fits(cut.secondNodes.at(p)) ||
            (third && !SEdgeNodes::fits(cut.thirdNodes.at(p)))) {
            // Nothing is written to the cloud here. clearCloud emptied it before the cut, so it
            // stays empty, and its flag stays set until something asks for a new cut.
            cut.clear();
            return;
        }
    // Everything a point is made of, for telling points alike.
    auto same = [&](int a, int b) {
        // The order of the two nodes matters: a point written from node A to B is not alike one
        // from B to A, even at the same place.
        return bitsOf(cut.points.at(a).x) == bitsOf(cut.points.at(b).x) &&
               bitsOf(cut.points.at(a).y) == bitsOf(cut.points.at(b).y) &&
               bitsOf(cut.points.at(a).z) == bitsOf(cut.points.at(b).z) &&
               cut.firstNodes.at(a) == cut.firstNodes.at(b) && cut.secondNodes.at(a) == cut.secondNodes.at(b) &&
               bitsOf(cut.weights.at(a)) == bitsOf(cut.weights.at(b)) &&
               (!third || (cut.thirdNodes.at(a) == cut.thirdNodes.at(b) &&
                           bitsOf(cut.thirdWeights.at(a)) == bitsOf(cut.thirdWeights.at(b))));
    };
    // The third nodes and weights are left out, which is allowed: points alike still get the same
    // hash, and those differing only there merely collide and are told apart by same.
    auto hash = [&](int p) {
        const DVector3D& point = cut.points.at(p);
        const IVector3D& a = cut.firstNodes.at(p);
        const IVector3D& b = cut.secondNodes.at(p);
        quint64 h = bitsOf(point.x) * 0x9E3779B97F4A7C15ull;
        for (quint64 part : {bitsOf(point.y), bitsOf(point.z), quint64(a.i), quint64(a.j), quint64(a.k), quint64(b.i),
                             quint64(b.j), quint64(b.k), bitsOf(cut.weights.at(p))})
            h = (h ^ part) * 0xBF58476D1CE4E5B9ull + (h >> 31);
        return h ^ (h >> 29);
    };
    // Open addressing over the first point of each kind.
    size_t size = 16;
    // The size stays a power of two, so that a mask can stand for the remainder, and is at least
    // twice the number of points, so that a search always meets a free slot. For 20 points it goes
    // from 16 over 32 to 64.
    while (size < 2 * size_t(n))
        size *= 2;
    std::vector<int> table(size, -1);
    // place leads from an old point index to the new one, firsts from a new index back to the old
    // point it was taken from.
    std::vector<quint32> place(static_cast<size_t>(n));
    std::vector<int> firsts;
    firsts.reserve(size_t(n));
    for (int p = 0; p < n; ++p) {
        size_t at = size_t(hash(p)) & (size - 1);
        while (table[at] != -1 && !same(table[at], p))
            at = (at + 1) & (size - 1);
        if (table[at] == -1) {
            table[at] = p;
            place[size_t(p)] = quint32(firsts.size());
            firsts.push_back(p);
        } else {
            // The table holds old indices, so the new one is read through place.
            place[size_t(p)] = place[size_t(table[at])];
        }
    }
    // Gives the table's memory back before the lists of the cloud are built.
    table = std::vector<int>();
    const int u = int(firsts.size());
    QVector<DVector3D> points(u);
    QVector<SEdgeNodes> nodes(u);
    QVector<double> weights(u);
    QVector<quint64> thirdNodes(third ? u : 0);
    QVector<double> thirdWeights(third ? u : 0);
    for (int q = 0; q < u; ++q) {
        const int p = firsts[size_t(q)];
        points[q] = cut.points.at(p);
        nodes[q] = SEdgeNodes(cut.firstNodes.at(p), cut.secondNodes.at(p));
        weights[q] = cut.weights.at(p);
        if (third) {
            thirdNodes[q] = SEdgeNodes::pack(cut.thirdNodes.at(p));
            thirdWeights[q] = cut.thirdWeights.at(p);
        }
    }
    // Indices outside the points are kept outside them, as the readers leave such entries out.
    auto at = [&](qint64 p) { return p >= 0 && p < n ? place[size_t(p)] : quint32(std::max<qint64>(u, 0)); };
    QVector<SCloudTriangle> triangles(cut.triangles.size());
    for (int t = 0; t < triangles.size(); ++t) {
        const IVector3D& triangle = cut.triangles.at(t);
        triangles[t] = SCloudTriangle(at(triangle.i), at(triangle.j), at(triangle.k));
    }
    CPolygonList polygons;
    qint64 corners = 0;
    for (const QVector<qint64>& polygon : cut.polygons)
        corners += polygon.size();
    polygons.reserve(cut.polygons.size(), int(corners));
    std::vector<quint32> ring;
    for (const QVector<qint64>& polygon : cut.polygons) {
        ring.resize(size_t(polygon.size()));
        for (int c = 0; c < polygon.size(); ++c)
            ring[size_t(c)] = at(polygon.at(c));
        polygons.append(ring.data(), int(ring.size()));
    }
    // Only the first edgeCount entries are in use. Entries that name no point, negative ones
    // included, pass unchanged, whereas triangle and polygon corners of that kind become u, one
    // past the last point.
    QVector<qint64> edges(int(cut.edgeCount));
    for (int e = 0; e < edges.size(); ++e) {
        const qint64 p = cut.edges.at(e);
        edges[e] = p >= 0 && p < n ? qint64(place[size_t(p)]) : p;
    }
    cut.clear();
    m_Points[k] = points;
    m_Nodes[k] = nodes;
    m_Weights[k] = weights;
    m_ThirdNodes[k] = thirdNodes;
    m_ThirdWeights[k] = thirdWeights;
    m_Triangles[k] = triangles;
    m_Polygons[k] = polygons;
    m_IndexList[k] = edges;
}

// Turns a stored cloud back into the form resolve works on. Points merged by keepCut stay merged,
// so the indices can be taken over as they are; a corner stored as one past the last point comes
// back outside the points too.
SPlaneCut CPlaneIntersector::expandCloud(int k) const
{
    const int n = m_Points.at(k).size();
    SPlaneCut cut(n);
    for (int p = 0; p < n; ++p) {
        const SEdgeNodes& pair = m_Nodes.at(k).at(p);
        cut.addPoint(m_Points.at(k).at(p), pair.firstNode(), pair.secondNode(), m_Weights.at(k).at(p));
    }
    cut.trim();
    if (!m_ThirdNodes.at(k).isEmpty()) {
        cut.thirdNodes.reserve(n);
        for (quint64 node : m_ThirdNodes.at(k))
            cut.thirdNodes.append(SEdgeNodes::unpack(node));
        cut.thirdWeights = m_ThirdWeights.at(k);
    }
    cut.triangles.reserve(m_Triangles.at(k).size());
    for (const SCloudTriangle& triangle : m_Triangles.at(k))
        cut.triangles.append(IVector3D(triangle.i, triangle.j, triangle.k));
    const CPolygonList& polygons = m_Polygons.at(k);
    cut.polygons.reserve(polygons.size());
    for (int q = 0; q < polygons.size(); ++q) {
        QVector<qint64> polygon;
        polygon.reserve(polygons.cornerCount(q));
        for (const quint32* c = polygons.begin(q); c != polygons.end(q); ++c)
            polygon.append(*c);
        cut.polygons.append(std::move(polygon));
    }
    for (qint64 e : m_IndexList.at(k))
        cut.addEdge(e);
    return cut;
}

// One tolerance, taken from the boxes of the clouds, serves them all, so a change of it makes each
// stored cut out of date. Returns whether it changed. Boxes already known are not asked for again.
bool CPlaneIntersector::updateCutTolerance()
{
    for (int k = 0; k < m_nExaminedIdList.size(); ++k)
        takeBox(k);
    const double tolerance = m_CutSet.boxTolerance();
    if (tolerance == m_CutSet.cutTolerance())
        return false;
    m_CutSet.setCutTolerance(tolerance);
    m_bRefreshedList.fill(false);
    SceneRevision::touch();
    return true;
}

// Fills the box of cloud k in m_CutSet if it is missing, by asking for the range along each axis:
// x 0 to 4, y 1 to 3 and z 2 to 5 give the corners (0, 1, 2) and (4, 3, 5). It is const because
// calculatePlaneRange needs it; the box is only a stored result.
void CPlaneIntersector::takeBox(int k) const
{
    if (m_CutSet.hasBox(k))
        return;
    const CSelectable* selectable = findSelectable(m_nExaminedIdList.at(k));
    if (!selectable || !selectable->getCanCalculatePlaneIntersection())
        return;
    const DVector3D axes[3] = {DVector3D(1, 0, 0), DVector3D(0, 1, 0), DVector3D(0, 0, 1)};
    QPointF ranges[3];
    for (int a = 0; a < 3; ++a)
        ranges[a] = selectable->calculatePlaneNormalRange(axes[a], m_dTimeCode);
    // A grid not read yet has no box: it is asked again once its cut has read it.
    if (ranges[0].x() <= ranges[0].y())
        m_CutSet.setBox(k, DVector3D(ranges[0].x(), ranges[1].x(), ranges[2].x()),
                        DVector3D(ranges[0].y(), ranges[1].y(), ranges[2].y()));
}

// Cuts one cloud into cut and leaves the stored lists alone; keepCut fills them later, once
// covered faces are settled. A selectable that is gone or cannot be cut gives an empty cut.
void CPlaneIntersector::cutCloud(int k, SPlaneCut& cut)
{
    ++m_nCloudRevision;
    SceneRevision::touch();
    // Set even when nothing gets cut below, so that an empty result is not tried again at each
    // refresh.
    m_bRefreshedList[k] = true;
    cut.clear();
    m_Faults[k].clear();
    QVector<qint64> fromAbove;
    const CSelectable* selectable = findSelectable(m_nExaminedIdList.at(k));
    if (selectable && selectable->getCanCalculatePlaneIntersection()) {
        const DVector3D unit = m_Normal.normalized();
        SPlaneCutSet set;
        set.tolerance = m_CutSet.cutTolerance();
        set.facesFromAbove = &fromAbove;
        set.faults = &m_Faults[k];
        selectable->calculatePlaneIntersection(m_dTimeCode, DVector4D(unit.x, unit.y, unit.z, -m_dPlaneValue),
                                               cut.points, cut.firstNodes, cut.secondNodes, cut.weights, cut.triangles,
                                               cut.polygons, cut.edges, set);
        // The selectable filled the lists directly, not through addPoint and addEdge, so the
        // counts are set from them before trim.
        cut.count = cut.capacity = cut.points.size();
        cut.edgeCount = cut.edgeCapacity = cut.edges.size();
        tellCellFaults(m_nSimulationId, selectable->getItemId(), m_Faults.at(k));
    }
    cut.trim();
    m_CutSet.setFacesFromAbove(k, fromAbove);
}

// Forces a new cut of one cloud even if it is up to date. Others whose flag is cleared are cut
// along with it, and further ones may follow through the tolerance or dropped faces.
void CPlaneIntersector::refreshPointCloud(qint64 examinedIndex)
{
    if (examinedIndex < 0 || examinedIndex >= m_nExaminedIdList.size())
        return;
    m_bRefreshedList[int(examinedIndex)] = false;
    SceneRevision::touch();
    refreshPointClouds();
}

// Brings the flagged clouds up to date. The steps depend on their order: tolerance, first cuts,
// tolerance again, further cuts, then the faces between clouds, which can be settled only when
// each cut is final.
void CPlaneIntersector::refreshPointClouds()
{
    if (getNotRefreshedPointCloudCount() == 0)
        return;
    // Comes before the flags are read, since a changed tolerance clears them all.
    updateCutTolerance();
    const int count = m_nExaminedIdList.size();
    std::vector<SPlaneCut> cuts(static_cast<size_t>(count));
    std::vector<char> cut(size_t(count), 0);
    for (int k = 0; k < count; ++k) {
        if (!m_bRefreshedList.at(k)) {
            // What the cloud kept goes before it is cut anew.
            clearCloud(k);
            cutCloud(k, cuts[size_t(k)]);
            cut[size_t(k)] = 1;
        }
    }
    // A grid its cut read first gives its box now; when that changes the tolerance, every cloud is cut again.
    const bool all = updateCutTolerance();
    // With clouds 0, 1 and 2, of which only 1 was flagged and 2 had dropped faces, the first loop
    // cuts 1 and this one cuts 2, while 0 keeps its cut. When the tolerance changed, the flags
    // cleared by that are set again here by cutCloud.
    for (int k = 0; k < count; ++k) {
        // A cloud that dropped faces for cells of a cloud cut anew may have them back.
        if (all || (!cut[size_t(k)] && m_CutSet.dropsFaces(k))) {
            clearCloud(k);
            cutCloud(k, cuts[size_t(k)]);
            cut[size_t(k)] = 1;
        }
    }
    dropCoveredFaces(cuts, cut);
}

// Assigns new empty lists, which releases the memory that clearing in place could keep. The
// entries themselves remain, so the positions of the other clouds hold.
void CPlaneIntersector::clearCloud(int k)
{
    m_Points[k] = QVector<DVector3D>();
    m_Nodes[k] = QVector<SEdgeNodes>();
    m_Weights[k] = QVector<double>();
    m_ThirdNodes[k] = QVector<quint64>();
    m_ThirdWeights[k] = QVector<double>();
    m_Triangles[k] = QVector<SCloudTriangle>();
    m_Polygons[k] = CPolygonList();
    m_IndexList[k] = QVector<qint64>();
}

qint64 CPlaneIntersector::getNotRefreshedPointCloudCount() const
{
    return m_bRefreshedList.count(false);
}

// Counts the points as stored, after merging. Clouds waiting for a refresh count with their old
// points.
qint64 CPlaneIntersector::getIntersectCount() const
{
    qint64 count = 0;
    for (const QVector<DVector3D>& points : m_Points)
        count += points.size();
    return count;
}

// The time comes first, because setTimeCode clears the flags that the refresh then acts on.
void CPlaneIntersector::bringUpToDate(double timeCode)
{
    setTimeCode(timeCode);
    refreshPointClouds();
}

// Describes the plane and its range only, not the time or the subjects. isMatchIdentification
// reads the fields in this order, so both must change together.
QByteArray CPlaneIntersector::saveIdentification() const
{
    CByteWriter writer;
    writer << m_Normal.x << m_Normal.y << m_Normal.z << m_dPlaneValue << m_PlaneRange;
    return writer.bytes();
}

// Bytes too short to hold all the fields do not match. The values are compared exactly, without a
// tolerance.
bool CPlaneIntersector::isMatchIdentification(const QByteArray& bytes) const
{
    CByteReader reader(bytes);
    DVector3D normal;
    double value = 0.0;
    QPointF range;
    if (!reader.read(normal.x) || !reader.read(normal.y) || !reader.read(normal.z) || !reader.read(value) ||
        !reader.read(range))
        return false;
    return normal == m_Normal && value == m_dPlaneValue && range == m_PlaneRange;
}
