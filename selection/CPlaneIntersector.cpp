#include "selection/CPlaneIntersector.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/DMatrix4x4.h"
#include "core/DVector4D.h"
#include "data/grid/SPlaneCut.h"
#include "data/io/registry/CGridManager.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "selection/CSelectable.h"
#include "selection/CellFaults.h"

CPlaneIntersector::CPlaneIntersector(qint64 simulationId, qint64 viewId, qint64 ownerSelectableId)
    : m_nSimulationId(simulationId), m_nViewId(viewId), m_nOwnerId(ownerSelectableId)
{
    m_dTimeCode = SimulationManager()->getSimulationTimeCode(viewId, simulationId, false);
}

CPlaneIntersector::~CPlaneIntersector() = default;

CSelectable* CPlaneIntersector::findSelectable(qint64 selectableId) const
{
    return dynamic_cast<CSelectable*>(SelectableManager()->getSelectable(m_nViewId, m_nSimulationId, selectableId));
}

CSelectable* CPlaneIntersector::owner() const
{
    return m_nOwnerId == -1 ? nullptr : findSelectable(m_nOwnerId);
}

void CPlaneIntersector::setTimeCode(double timeCode)
{
    if (timeCode == m_dTimeCode)
        return;
    m_dTimeCode = timeCode;
    m_bRefreshedList.fill(false);
    m_CutSet.forgetBoxes();
}

void CPlaneIntersector::setPlane(const DVector3D& normal, double value)
{
    if (normal == m_Normal && value == m_dPlaneValue)
        return;
    m_Normal = normal;
    m_dPlaneValue = value;
    m_bRefreshedList.fill(false);
    announceOwner(false);
}

QPointF CPlaneIntersector::calculatePlaneRange(const DVector3D& normal) const
{
    const DVector3D unit = normal.normalized();
    QPointF range(1, 0);
    bool found = false;
    for (qint64 id : m_nExaminedIdList) {
        const CSelectable* selectable = findSelectable(id);
        if (!selectable)
            continue;
        const QPointF cut = selectable->calculatePlaneNormalRange(unit, m_dTimeCode);
        if (cut.x() > cut.y())
            continue;
        range = found ? QPointF(qMin(range.x(), cut.x()), qMax(range.y(), cut.y())) : cut;
        found = true;
    }
    return range;
}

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

void CPlaneIntersector::addExaminedId(qint64 examinedId)
{
    if (m_nExaminedIdList.contains(examinedId) || !findSelectable(examinedId))
        return;
    ++m_nCloudRevision;
    m_nExaminedIdList.append(examinedId);
    m_bRefreshedList.append(false);
    m_Points.append(QVector<DVector3D>());
    m_IndexList.append(QVector<qint64>());
    m_FirstNodes.append(QVector<IVector3D>());
    m_SecondNodes.append(QVector<IVector3D>());
    m_Weights.append(QVector<double>());
    m_ThirdNodes.append(QVector<IVector3D>());
    m_ThirdWeights.append(QVector<double>());
    m_Triangles.append(QVector<IVector3D>());
    m_Polygons.append(QVector<QVector<qint64>>());
    m_Footings.append(footingOf(examinedId));
    m_Faults.append(SCutFaults());
    m_CutSet.appendCloud();
}

void CPlaneIntersector::removeExaminedId(qint64 examinedId)
{
    const int index = m_nExaminedIdList.indexOf(examinedId);
    if (index < 0)
        return;
    ++m_nCloudRevision;
    m_nExaminedIdList.remove(index);
    m_bRefreshedList.remove(index);
    m_Points.remove(index);
    m_IndexList.remove(index);
    m_FirstNodes.remove(index);
    m_SecondNodes.remove(index);
    m_Weights.remove(index);
    m_ThirdNodes.remove(index);
    m_ThirdWeights.remove(index);
    m_Triangles.remove(index);
    m_Polygons.remove(index);
    m_Footings.remove(index);
    m_Faults.remove(index);
    m_CutSet.removeCloud(index);
    // A face another cloud dropped for a cell of this one below it may count now:
    // such clouds are cut again with the next refresh (what stays covers no more).
    for (int k = 0; k < m_nExaminedIdList.size(); ++k)
        if (m_CutSet.dropsFaces(k))
            m_bRefreshedList[k] = false;
}

bool CPlaneIntersector::takeSubjects(const QVector<qint64>& subjectIds)
{
    QVector<qint64> examined;
    for (qint64 subject : subjectIds)
        for (qint64 id : extractExaminedIdList(subject))
            if (!examined.contains(id))
                examined.append(id);
    const QVector<qint64> old = m_nExaminedIdList;
    for (qint64 id : old)
        if (!examined.contains(id))
            removeExaminedId(id);
    for (qint64 id : examined)
        if (!old.contains(id))
            addExaminedId(id);
    bool unchanged = old.size() == m_nExaminedIdList.size();
    for (qint64 id : old)
        unchanged = unchanged && m_nExaminedIdList.contains(id);
    m_nSubjectIdList = subjectIds;
    return !unchanged;
}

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
    const bool subjectsChanged = subjectIds != m_nSubjectIdList;
    const bool examinedChanged = takeSubjects(subjectIds);
    if (examinedChanged || subjectsChanged)
        announceOwner(examinedChanged);
}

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
    setPlane(axis, m_dPlaneValue);
    const QPointF range = calculatePlaneRange(axis);
    if (range.x() <= range.y())
        setPlane(axis, (range.x() + range.y()) * 0.5);
}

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

bool CPlaneIntersector::takeExaminedChange(qint64 examinedIndex)
{
    if (examinedIndex < 0 || examinedIndex >= m_nExaminedIdList.size())
        return false;
    const QByteArray footing = footingOf(m_nExaminedIdList.at(int(examinedIndex)));
    if (!footing.isEmpty() && footing == m_Footings.at(int(examinedIndex)))
        return false;
    m_Footings[int(examinedIndex)] = footing;
    setIsPointCloudRefreshed(examinedIndex, false);
    return true;
}

void CPlaneIntersector::followPlaneRange()
{
    const QPointF range = calculatePlaneRange(m_Normal);
    if (range.x() > range.y())
        return;
    setPlaneRange(range);
    setPlane(m_Normal, qBound(range.x(), m_dPlaneValue, range.y()));
}

void CPlaneIntersector::setIsPointCloudRefreshed(qint64 examinedIndex, bool refreshed)
{
    if (examinedIndex >= 0 && examinedIndex < m_bRefreshedList.size()) {
        m_bRefreshedList[int(examinedIndex)] = refreshed;
        // An examined selectable that changed may have moved.
        if (!refreshed)
            m_CutSet.forgetBox(int(examinedIndex));
    }
}

void CPlaneIntersector::dropCoveredFaces()
{
    // The clouds' lists lent to cuts for the while.
    const int count = m_nExaminedIdList.size();
    std::vector<SPlaneCut> cuts(static_cast<size_t>(count));
    std::vector<SPlaneCut*> taken;
    for (int k = 0; k < count; ++k) {
        SPlaneCut& cut = cuts[size_t(k)];
        cut.exchange(m_Points[k], m_FirstNodes[k], m_SecondNodes[k], m_Weights[k], m_Triangles[k], m_Polygons[k],
                     m_IndexList[k]);
        cut.thirdNodes.swap(m_ThirdNodes[k]);
        cut.thirdWeights.swap(m_ThirdWeights[k]);
        cut.count = cut.capacity = cut.points.size();
        cut.edgeCount = cut.edgeCapacity = cut.edges.size();
        taken.push_back(&cut);
    }
    const DVector3D unit = m_Normal.normalized();
    const double plane[4] = {unit.x, unit.y, unit.z, -m_dPlaneValue};
    m_CutSet.resolve(taken, plane, [&](int k) { return openPoints(k, cuts[size_t(k)]); });
    for (int k = 0; k < count; ++k) {
        SPlaneCut& cut = cuts[size_t(k)];
        cut.trim();
        cut.exchange(m_Points[k], m_FirstNodes[k], m_SecondNodes[k], m_Weights[k], m_Triangles[k], m_Polygons[k],
                     m_IndexList[k]);
        m_ThirdNodes[k].swap(cut.thirdNodes);
        m_ThirdWeights[k].swap(cut.thirdWeights);
    }
}

bool CPlaneIntersector::updateCutTolerance()
{
    for (int k = 0; k < m_nExaminedIdList.size(); ++k) {
        if (m_CutSet.hasBox(k))
            continue;
        const CSelectable* selectable = findSelectable(m_nExaminedIdList.at(k));
        if (!selectable || !selectable->getCanCalculatePlaneIntersection())
            continue;
        const DVector3D axes[3] = {DVector3D(1, 0, 0), DVector3D(0, 1, 0), DVector3D(0, 0, 1)};
        QPointF ranges[3];
        for (int a = 0; a < 3; ++a)
            ranges[a] = selectable->calculatePlaneNormalRange(axes[a], m_dTimeCode);
        // A grid not read yet has no box: it is asked again once its cut has read it.
        if (ranges[0].x() <= ranges[0].y())
            m_CutSet.setBox(k, DVector3D(ranges[0].x(), ranges[1].x(), ranges[2].x()),
                            DVector3D(ranges[0].y(), ranges[1].y(), ranges[2].y()));
    }
    const double tolerance = m_CutSet.boxTolerance();
    if (tolerance == m_CutSet.cutTolerance())
        return false;
    m_CutSet.setCutTolerance(tolerance);
    m_bRefreshedList.fill(false);
    return true;
}

void CPlaneIntersector::cutCloud(int k)
{
    ++m_nCloudRevision;
    m_bRefreshedList[k] = true;
    m_Points[k].clear();
    m_FirstNodes[k].clear();
    m_SecondNodes[k].clear();
    m_Weights[k].clear();
    m_ThirdNodes[k].clear();
    m_ThirdWeights[k].clear();
    m_Triangles[k].clear();
    m_Polygons[k].clear();
    m_IndexList[k].clear();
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
                                               m_Points[k], m_FirstNodes[k], m_SecondNodes[k], m_Weights[k],
                                               m_Triangles[k], m_Polygons[k], m_IndexList[k], set);
        tellCellFaults(m_nSimulationId, selectable->getItemId(), m_Faults.at(k));
    }
    m_CutSet.setFacesFromAbove(k, fromAbove);
}

void CPlaneIntersector::refreshPointCloud(qint64 examinedIndex)
{
    if (examinedIndex < 0 || examinedIndex >= m_nExaminedIdList.size())
        return;
    m_bRefreshedList[int(examinedIndex)] = false;
    refreshPointClouds();
}

void CPlaneIntersector::refreshPointClouds()
{
    if (getNotRefreshedPointCloudCount() == 0)
        return;
    updateCutTolerance();
    QVector<bool> cut(m_nExaminedIdList.size(), false);
    for (int k = 0; k < m_nExaminedIdList.size(); ++k) {
        if (!m_bRefreshedList.at(k)) {
            cutCloud(k);
            cut[k] = true;
        }
    }
    // A grid its cut read first gives its box now; when that changes the tolerance, every cloud is cut again.
    const bool all = updateCutTolerance();
    for (int k = 0; k < m_nExaminedIdList.size(); ++k) {
        // A cloud that dropped faces for cells of a cloud cut anew may have them back.
        if (all || (!cut.at(k) && m_CutSet.dropsFaces(k)))
            cutCloud(k);
    }
    dropCoveredFaces();
}

qint64 CPlaneIntersector::getNotRefreshedPointCloudCount() const
{
    return m_bRefreshedList.count(false);
}

qint64 CPlaneIntersector::getIntersectCount() const
{
    qint64 count = 0;
    for (const QVector<DVector3D>& points : m_Points)
        count += points.size();
    return count;
}

void CPlaneIntersector::bringUpToDate(double timeCode)
{
    setTimeCode(timeCode);
    refreshPointClouds();
}

QByteArray CPlaneIntersector::saveIdentification() const
{
    CByteWriter writer;
    writer << m_Normal.x << m_Normal.y << m_Normal.z << m_dPlaneValue << m_PlaneRange;
    return writer.bytes();
}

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
