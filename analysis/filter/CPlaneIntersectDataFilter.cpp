/*
 * Cuts the chosen surfaces of one simulation with a plane and offers every cut point as a filter
 * sample, with coordinates, time columns and variables. One intersector per time code does the
 * cutting. Three parallel lists map a sample index to its time step, cloud and point, and value
 * reads go through them to the intersector. A property edit or a manager signal leads to
 * updateBaseSamples, which rebuilds intersectors and lists; applyFilter then decides visibility
 * and passes the visible points to the 3D display. The plane must be set before points are
 * refreshed, and the lists must be complete before the filter runs.
 */
#include "analysis/filter/CPlaneIntersectDataFilter.h"

#include "analysis/filter/CDataFilterManager.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "framework/ISimulation.h"
#include "framework/NameLists.h"
#include "selection/CPlaneIntersector.h"
#include "selection/CPointCloudSelectable.h"
#include "ui/panel/CCheckList.h"
#include "ui/widgets/CTextValidator.h"

#include <QColor>
#include <QDialog>
#include <QPointer>

#include <cmath>

namespace
{
// Built-in columns have negative ids so that they cannot collide with variable ids, which start at
// 0; -1 is left out because it means no column. The numbers are written into saved range filters
// and read back unchanged, so changing one would make old saved filters point at another column.
constexpr qint64 XId = -5;
constexpr qint64 YId = -6;
constexpr qint64 ZId = -7;
constexpr qint64 TimeIndexId = -8;
constexpr qint64 TimeStepId = -9;
constexpr qint64 PhysicalTimeId = -10;
const QString SourceCategory = QStringLiteral("Sample Source");
const QString TimeCategory = QStringLiteral("Sample Time");
const QColor DisplayDefaultColor(0, 0, 0);
// Stands in for a sample whose point cannot be found, so that point lists keep one entry per
// visible sample.
const DVector3D NoPoint(NoSampleValue, NoSampleValue, NoSampleValue);

// The combo index of a normal: 0, 1, 2 for the axes, 3 for any other.
int normalIndex(const DVector3D& normal)
{
    // Only the exact positive unit axes count as axis planes. A normal of (-1, 0, 0) gives 3 and
    // is therefore shown as "Custom" with its components visible.
    if (normal == DVector3D(1, 0, 0))
        return 0;
    if (normal == DVector3D(0, 1, 0))
        return 1;
    if (normal == DVector3D(0, 0, 1))
        return 2;
    return 3;
}

// Six significant digits at most: 0.3333333333 becomes "0.333333" and 1234567 becomes
// "1.23457e+06".
QString numberText(double value)
{
    return QString::number(value, 'g', 6);
}
} // namespace

// Sets up one intersector before the properties, because initializeProperties takes the initial
// normal, value and range from the first entry of m_pIntersectorList. The filter enters the
// manager's list last, when its samples exist and its signals are connected.
CPlaneIntersectDataFilter::CPlaneIntersectDataFilter(qint64 simulationId, qint64 viewId, QVector<qint64> subjectIds,
                                                     bool addToList)
    : CDataFilter(DataFilterType_PlaneIntersect, simulationId, false)
{
    m_nViewId = viewId;
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    auto* intersector = new CPlaneIntersector(simulationId, viewId, -1);
    // An empty list here means all walls of the simulation in this view. The fallback applies only
    // at construction; a list emptied later through setSubjectIdList stays empty.
    if (subjectIds.isEmpty() && simulation)
        subjectIds = simulation->getWallSelectableIdList(viewId);
    m_nSubjectIdList = subjectIds;
    intersector->setSubjectIdList(subjectIds);
    // The initial plane is derived from the subjects, so they have to be assigned first.
    intersector->initializeBySubjects();
    m_dTimeCodeList = {SimulationManager()->getSimulationTimeCode(viewId, simulationId, false)};
    m_pIntersectorList = {intersector};
    initializeProperties();

    // Connected only after the first samples exist, so no slot can run on a half-built filter.
    connect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted, this,
            &CPlaneIntersectDataFilter::SlotSelectableDeleted);
    connect(SelectableManager(), &CSelectableManager::SignalUpdateSelectable, this,
            &CPlaneIntersectDataFilter::SlotSelectableUpdated);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationTimeChanged, this,
            &CPlaneIntersectDataFilter::SlotSimulationTimeChanged);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationNameChanged, this,
            &CPlaneIntersectDataFilter::SlotSimulationNameChanged);
    if (addToList)
        DataFilterManager()->addDataFilter(this);
}

// The display belongs to the selectable manager and is known here only by its id, so it is looked
// up and removed there. The intersectors are owned by this filter and deleted directly.
CPlaneIntersectDataFilter::~CPlaneIntersectDataFilter()
{
    if (ISelectable* display = SelectableManager()->getSelectable(-1, -1, m_nDisplaySelectableId))
        SelectableManager()->removeSelectable(display, true);
    qDeleteAll(m_pIntersectorList);
}

// Fills the property list from the first intersector's plane, or from an X plane at 0 with range 0
// to 1 when there is none. The closing updateBaseSamples reads these properties back, so it has to
// stay last.
void CPlaneIntersectDataFilter::initializeProperties()
{
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    // At least 1, so that the index spin boxes get a valid range of 1 to 1 even without a
    // simulation or time codes.
    const qint64 timeCount = simulation ? qMax<qint64>(1, simulation->getTimeCodeCount()) : 1;
    const CPlaneIntersector* first = m_pIntersectorList.value(0, nullptr);
    const DVector3D normal = first ? first->getPlaneNormal() : DVector3D(1, 0, 0);
    const double value = first ? first->getPlaneValue() : 0.0;
    const QPointF range = first ? first->calculatePlaneRange(normal) : QPointF(0, 1);
    const int index = normalIndex(normal);

    setCategoryIcon(SourceCategory, ":/Icons/coordinatesurface.png");
    setCategoryIcon(TimeCategory, ":/Icons/time.png");
    setDataProperty(CDataProperty::TextProperty(SourceCategory, "SimulationName", "Simulation", true, "Not Set",
                                                simulation ? simulation->getName() : QString(), Validator_None));
    setDataProperty(CDataProperty::ComboBoxProperty(SourceCategory, "PlaneNormalCB", "Plane Normal",
                                                    {"X Plane", "Y Plane", "Z Plane", "Custom"},
                                                    QString::number(index)));
    setDataProperty(CDataProperty::TextProperty(SourceCategory, "NormalX", "Normal[X]", false, "1",
                                                numberText(normal.x), Validator_Double));
    setDataProperty(CDataProperty::TextProperty(SourceCategory, "NormalY", "Normal[Y]", false, "0",
                                                numberText(normal.y), Validator_Double));
    setDataProperty(CDataProperty::TextProperty(SourceCategory, "NormalZ", "Normal[Z]", false, "0",
                                                numberText(normal.z), Validator_Double));
    setDataProperty(CDataProperty::TextProperty(SourceCategory, "PlaneValue", "Value", false, "0", numberText(value),
                                                Validator_Double));
    setDataProperty(CDataProperty::SingleRangeProperty(SourceCategory, "PlaneValueSlider", QString(), range, value,
                                                       false));
    setDataProperty(CDataProperty::TextButtonProperty(SourceCategory, "IntersectedItems", "Intersected Items",
                                                      "Not Set", QString(),
                                                      QString::number(m_nSubjectIdList.size()), true,
                                                      Validator_None));
    setDataProperty(CDataProperty(SourceCategory, "IgnoreHoles", "Ignore Holes", PropertyCheckBox, "1"));
    setDataProperty(CDataProperty(TimeCategory, "BindToCurrentTime", "Current Time Step", PropertyCheckBox, "1"));
    setDataProperty(CDataProperty::SpinBoxProperty(TimeCategory, "TimeIndexMin", "Start Index",
                                                   QPoint(1, int(timeCount)), QString(), "1", false));
    setDataProperty(CDataProperty::SpinBoxProperty(TimeCategory, "TimeIndexMax", "End Index",
                                                   QPoint(1, int(timeCount)), QString(), QString::number(timeCount),
                                                   false));

    // The components can be edited only for a custom normal; for the axis planes the combo box
    // determines them.
    for (const char* name : {"NormalX", "NormalY", "NormalZ"})
        getDataProperty(name).setParameter("IsVisible", index == 3, true);
    // With a single time code there is nothing to choose, so the time properties are hidden
    // altogether.
    for (const char* name : {"BindToCurrentTime", "TimeIndexMin", "TimeIndexMax"})
        getDataProperty(name).setParameter("IsHiddenData", timeCount < 2, false);
    // The index range starts invisible because "BindToCurrentTime" starts checked; unchecking it
    // shows both boxes.
    for (const char* name : {"TimeIndexMin", "TimeIndexMax"})
        getDataProperty(name).setParameter("IsVisible", false, true);
    updateBaseSamples();
}

// Reads the three component properties and returns them as a unit vector. Without a usable
// direction it returns false and leaves the argument untouched, which lets the caller preload a
// fallback.
bool CPlaneIntersectDataFilter::readNormal(DVector3D& normal) const
{
    const DVector3D read(getPropertyValueDouble("NormalX", NoSampleValue),
                         getPropertyValueDouble("NormalY", NoSampleValue),
                         getPropertyValueDouble("NormalZ", NoSampleValue));
    const double length = read.length();
    // A zero vector has no direction, and a non-finite length would spread into the plane. Any
    // other length is accepted: (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0).
    if (!std::isfinite(length) || length <= 0.0)
        return false;
    normal = read.normalized();
    return true;
}

// Brings the intersectors in line with the properties and rebuilds all samples. Without a
// simulation it returns early and the previous samples stay.
void CPlaneIntersectDataFilter::updateBaseSamples()
{
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (!simulation)
        return;
    // A normal without direction keeps the plane the intersectors have.
    const CPlaneIntersector* first = m_pIntersectorList.value(0, nullptr);
    DVector3D normal = first ? first->getPlaneNormal() : DVector3D(1, 0, 0);
    // The result is ignored on purpose: on failure the normal still holds the plane's present
    // direction.
    readNormal(normal);
    double value = getPropertyValueDouble("PlaneValue", 0.0);
    if (!std::isfinite(value))
        value = first ? first->getPlaneValue() : 0.0;

    m_dTimeCodeList = buildTimeCodeList();
    // Keeps exactly one intersector per time code, at the same index as in m_dTimeCodeList.
    // Existing ones are reused and only the surplus is deleted or the shortage created; each is
    // given its settings again below.
    while (m_pIntersectorList.size() > m_dTimeCodeList.size())
        delete m_pIntersectorList.takeLast();
    while (m_pIntersectorList.size() < m_dTimeCodeList.size())
        m_pIntersectorList.append(new CPlaneIntersector(m_nSimulationId, m_nViewId, -1));

    // The three lists are parallel and are cleared and filled together; an entry in one without
    // the others would assign values to the wrong point.
    m_nSampleTimeList.clear();
    m_nSampleCloudList.clear();
    m_nSamplePointList.clear();
    for (int t = 0; t < m_pIntersectorList.size(); ++t)
    {
        CPlaneIntersector* intersector = m_pIntersectorList.at(t);
        // Subjects, time code and plane all have to be set before refreshPointClouds, since the
        // count and the clouds are read right after it.
        intersector->setSubjectIdList(m_nSubjectIdList);
        intersector->setTimeCode(m_dTimeCodeList.at(t));
        intersector->setPlane(normal, value);
        intersector->refreshPointClouds();
        const qint64 count = intersector->getIntersectCount();
        m_nSampleTimeList.reserve(int(m_nSampleTimeList.size() + count));
        m_nSampleCloudList.reserve(int(m_nSampleCloudList.size() + count));
        m_nSamplePointList.reserve(int(m_nSamplePointList.size() + count));
        const QVector<QVector<DVector3D>>& clouds = intersector->getPointCloudList();
        for (int c = 0; c < clouds.size(); ++c)
            for (int p = 0; p < clouds.at(c).size(); ++p)
            {
                // Samples are ordered by time step, then cloud, then point. If step 0 has clouds
                // of 2 and 1 points and step 1 has one cloud of 3, sample 2 is (0, 1, 0) and
                // sample 4 is (1, 0, 1).
                m_nSampleTimeList.append(t);
                m_nSampleCloudList.append(c);
                m_nSamplePointList.append(p);
            }
    }

    const qint64 samples = m_nSampleTimeList.size();
    m_bVisibleList.resize(int(samples));
    // A sample index may now name a different point, so an old selection must not be carried over.
    m_bSelectedList = QVector<bool>(int(samples), false);
    // Set before applyFilter, because getSampleXYZ stops at this count when the display is
    // updated.
    m_nSampleCount = samples;
    m_nSubSampleList.clear();
    applyFilter(0, true);
    emit SignalSampleDataChanged(m_nId);
}

// Fits the value slider to the extent of the subjects along the current normal and moves it to the
// middle. It depends on the normals held by the intersectors, so updateBaseSamples has to run
// first.
void CPlaneIntersectDataFilter::updatePlaneRange()
{
    // An inverted range, with minimum above maximum, stands for "nothing found". The first
    // intersector with a proper range decides; when there is none, the slider is left alone.
    QPointF range(1, 0);
    for (const CPlaneIntersector* intersector : qAsConst(m_pIntersectorList))
    {
        const QPointF cut = intersector->calculatePlaneRange(intersector->getPlaneNormal());
        if (cut.x() > cut.y())
            continue;
        range = cut;
        break;
    }
    if (range.y() < range.x())
        return;
    getDataProperty("PlaneValueSlider").setParameter("Range", range, QPointF(NoSampleValue, NoSampleValue));
    // A range from -2 to 6 puts the slider at 2.
    setPropertyValue("PlaneValueSlider", (range.x() + range.y()) * 0.5);
}

// Replaces the subjects and recomputes everything that depends on them. The samples come first,
// because updatePlaneRange asks the intersectors, which receive their subjects there.
void CPlaneIntersectDataFilter::setSubjectIdList(QVector<qint64> subjectIds)
{
    m_nSubjectIdList = subjectIds;
    setPropertyValue("IntersectedItems", QString::number(subjectIds.size()));
    if (!m_pIntersectorList.isEmpty())
        m_pIntersectorList.first()->setSubjectIdList(subjectIds);
    updateBaseSamples();
    updatePlaneRange();
}

// The display shows visible samples only, so it has to follow each run of the rule.
void CPlaneIntersectDataFilter::applyFilter(qint64 reportLimit, bool notify)
{
    applyFilterRule(reportLimit, notify);
    update3DDisplay();
}

// With "Ignore Holes" on, removes the candidates whose hole variable is known and differs from 1.
// Samples without a value stay: of the values 1, 0 and NoSampleValue only the second is dropped.
void CPlaneIntersectDataFilter::excludeCandidates(QVector<qint64>& candidates) const
{
    if (!getPropertyValueBool("IgnoreHoles", true))
        return;
    const IVariable* hole = VariableManager()->getHoleVariable(m_nSimulationId, VariablePosition_Nodes);
    if (!hole || hole->getVariableId() == -1)
        return;
    const QVector<double> values = getAllSampleData(hole->getVariableId(), false);
    // Runs backwards so that a removal does not shift the candidates still to be checked.
    for (int c = candidates.size() - 1; c >= 0; --c)
    {
        const qint64 sample = candidates.at(c);
        if (sample < 0 || sample >= values.size())
            continue;
        const double value = values.at(int(sample));
        if (value != NoSampleValue && value != 1.0)
            candidates.remove(c);
    }
}

// Coordinates come first, then the time columns if the simulation has more than one time code, the
// variables without the -1 entry assumption, and the filter type last.
QVector<qint64> CPlaneIntersectDataFilter::getDataIdList() const
{
    QVector<qint64> list{XId, YId, ZId};
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (simulation && simulation->getTimeCodeCount() > 1)
        list << TimeIndexId << TimeStepId << PhysicalTimeId;
    list += VariableManager()->getVariableIdList(m_nSimulationId, false);
    list.append(DataId_FilterType);
    return list;
}

QString CPlaneIntersectDataFilter::getDataIdName(qint64 dataId) const
{
    switch (dataId)
    {
    case XId:
        return QStringLiteral("X");
    case YId:
        return QStringLiteral("Y");
    case ZId:
        return QStringLiteral("Z");
    case TimeIndexId:
        return QStringLiteral("Time Index");
    case TimeStepId:
        return QStringLiteral("Time Step");
    case PhysicalTimeId:
        return QStringLiteral("Physical Time");
    case DataId_FilterType:
        return QStringLiteral("Filter Type");
    default:
        break;
    }
    // A negative id not handled above is no variable, so the variable manager is not asked.
    if (dataId < 0)
        return QString();
    const IVariable* variable = VariableManager()->getVariable(dataId);
    return variable ? variable->getName() : QString();
}

QIcon CPlaneIntersectDataFilter::getDataIdIcon(qint64 dataId) const
{
    if (dataId == TimeIndexId || dataId == TimeStepId || dataId == PhysicalTimeId)
        return QIcon(":/Icons/time.png");
    if (dataId == DataId_FilterType)
        return QIcon(":/Icons/Filter.png");
    // The coordinate columns have no variable and so take the icon of node data, as does a
    // variable that is not found.
    const IVariable* variable = dataId >= 0 ? VariableManager()->getVariable(dataId) : nullptr;
    return getVariablePositionIcon(variable ? variable->getPosition() : VariablePosition_Nodes);
}

// Resolves the sample to its time step, cloud and point and reads the column there. Whatever
// cannot be resolved gives NoSampleValue.
double CPlaneIntersectDataFilter::getSampleData(qint64 sampleIndex, qint64 dataId) const
{
    if (dataId == -1)
        return NoSampleValue;
    // The filter type is the same for all samples, so it is answered before the index is checked.
    if (dataId == DataId_FilterType)
        return double(DataFilterType_PlaneIntersect);
    if (sampleIndex < 0 || sampleIndex >= m_nSampleTimeList.size())
        return NoSampleValue;
    const qint64 t = m_nSampleTimeList.at(int(sampleIndex));
    if (t < 0 || t >= m_pIntersectorList.size())
        return NoSampleValue;
    // The time code list and the intersector list share their index, so the step found for the
    // sample serves both.
    const double timeCode = m_dTimeCodeList.value(int(t), -1.0);
    const qint64 cloud = m_nSampleCloudList.at(int(sampleIndex));
    const qint64 point = m_nSamplePointList.at(int(sampleIndex));
    if (dataId == PhysicalTimeId)
        return timeCode;
    if (dataId == TimeStepId || dataId == TimeIndexId)
    {
        const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
        if (!simulation)
            return NoSampleValue;
        return dataId == TimeStepId ? simulation->TimeCodeToTimeStep(timeCode)
                                    : simulation->TimeCodeToTimeIndex(timeCode);
    }
    const CPlaneIntersector* intersector = m_pIntersectorList.at(int(t));
    if (dataId >= 0)
        return intersector->getScalar(dataId, cloud, point);
    const QVector<QVector<DVector3D>>& clouds = intersector->getPointCloudList();
    if (cloud < 0 || cloud >= clouds.size() || point < 0 || point >= clouds.at(int(cloud)).size())
        return NoSampleValue;
    const DVector3D& xyz = clouds.at(int(cloud)).at(int(point));
    return dataId == XId ? xyz.x : dataId == YId ? xyz.y : xyz.z;
}

// Both ends of the range count: QPoint(2, 5) covers four samples. With visibleOnly the hidden ones
// are skipped, so a position in the result is then no longer an offset from the start of the
// range.
QVector<double> CPlaneIntersectDataFilter::getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    QVector<double> values;
    if (dataId == -1 || !SimulationManager()->getSimulation(m_nSimulationId) || range.y() < range.x())
        return values;
    // A variable's values are fetched once per time step and reused for its samples.
    qint64 cachedStep = -1;
    QVector<QVector<double>> stepValues;
    for (qint64 i = range.x(); i <= range.y(); ++i)
    {
        if (visibleOnly && !getIsSampleVisible(i))
            continue;
        // Built-in columns and indices outside the samples go through the single-value method,
        // which does its own checks and still adds one entry each.
        if (dataId < 0 || i < 0 || i >= m_nSampleTimeList.size())
        {
            values.append(getSampleData(i, dataId));
            continue;
        }
        const qint64 t = m_nSampleTimeList.at(int(i));
        if (t < 0 || t >= m_pIntersectorList.size())
        {
            values.append(NoSampleValue);
            continue;
        }
        // Samples are ordered by time step, so remembering just the last step is enough to fetch
        // each step once per call.
        if (t != cachedStep)
        {
            stepValues = m_pIntersectorList.at(int(t))->getScalarCloud(dataId);
            cachedStep = t;
        }
        const qint64 cloud = m_nSampleCloudList.at(int(i));
        const qint64 point = m_nSamplePointList.at(int(i));
        if (cloud < 0 || cloud >= stepValues.size() || point < 0 || point >= stepValues.at(int(cloud)).size())
            values.append(NoSampleValue);
        else
            values.append(stepValues.at(int(cloud)).at(int(point)));
    }
    return values;
}

// The points of the visible samples in sample order, over all time steps; this is what the 3D
// display draws.
QVector<DVector3D> CPlaneIntersectDataFilter::getSampleXYZ() const
{
    QVector<DVector3D> points;
    for (qint64 i = 0; i < m_nSampleCount && i < m_nSampleTimeList.size(); ++i)
    {
        if (!getIsSampleVisible(i))
            continue;
        const CPlaneIntersector* intersector = m_pIntersectorList.value(int(m_nSampleTimeList.at(int(i))), nullptr);
        const qint64 cloud = m_nSampleCloudList.at(int(i));
        const qint64 point = m_nSamplePointList.at(int(i));
        if (!intersector || cloud < 0 || cloud >= intersector->getPointCloudList().size() || point < 0 ||
            point >= intersector->getPointCloudList().at(int(cloud)).size())
            points.append(NoPoint);
        else
            points.append(intersector->getPointCloudList().at(int(cloud)).at(int(point)));
    }
    return points;
}

// Layout: qint64 id, then the variable's identification (empty for built-in columns).
QByteArray CPlaneIntersectDataFilter::convertDataIdToByteArray(qint64 dataId) const
{
    const IVariable* variable = dataId >= 0 ? VariableManager()->getVariable(dataId) : nullptr;
    CByteWriter writer;
    writer << dataId << (variable ? variable->saveIdentification() : QByteArray());
    return writer.bytes();
}

// For a variable, the stored number only tells that it was one; the present id is found by its
// identification. Negative ids are returned as stored, and unreadable bytes give -1, which
// dropLostRangeFilters treats as a lost column.
qint64 CPlaneIntersectDataFilter::convertByteArrayToDataId(const QByteArray& bytes) const
{
    CByteReader reader(bytes);
    qint64 dataId = -1;
    QByteArray identification;
    if (!reader.read(dataId) || !reader.read(identification))
        return -1;
    return dataId < 0 ? dataId : VariableManager()->searchVariable(identification);
}

// Layout: the base bytes (byte array), one byte array per range filter, the
// subjects' identification (byte array).
QByteArray CPlaneIntersectDataFilter::saveToByteArray() const
{
    CByteWriter writer;
    writer << CDataFilter::saveToByteArray();
    // The number of range filters is not written. Loading derives it from the base bytes and
    // compares it with the number of entries that follow.
    for (qint64 dataId : m_nRangeDataIdList)
        writer << convertDataIdToByteArray(dataId);
    writer << SelectableManager()->saveSelectableIdentification(m_nSubjectIdList);
    return writer.bytes();
}

bool CPlaneIntersectDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    // Everything is read before the filter changes; damaged bytes leave it as it was.
    CByteReader reader(bytes);
    QByteArray base;
    if (!reader.read(base))
        return false;
    QVector<QByteArray> saved;
    while (!reader.atEnd())
    {
        QByteArray entry;
        if (!reader.read(entry))
            return false;
        saved.append(entry);
    }
    // Taken before the base class is overwritten, to be able to undo its loading if the entries
    // turn out not to match.
    const QByteArray before = CDataFilter::saveToByteArray();
    const qint64 sourceCount = m_nDataSourceCount;
    if (!CDataFilter::loadFromByteArray(base, version))
        return false;
    // There must be one entry per range filter plus the subjects: two range filters need three
    // entries. Passing this test also guarantees that saved.last() exists and that
    // dropLostRangeFilters finds an entry for each index.
    if (saved.size() != m_nRangeDataIdList.size() + 1)
    {
        CDataFilter::loadFromByteArray(before, version);
        m_nDataSourceCount = sourceCount;
        return false;
    }
    // Columns are resolved first, because setSubjectIdList runs the filter straight away.
    dropLostRangeFilters(saved);
    setSubjectIdList(SelectableManager()->getSelectableFromIdentification(saved.last(), m_nViewId, m_nSimulationId));
    updateBaseSamples();
    return true;
}

void CPlaneIntersectDataFilter::modifyProperty(QString name)
{
    if (name != "IntersectedItems")
    {
        CDataFilter::modifyProperty(name);
        return;
    }
    // Becomes null if the filter is destroyed while the dialog is open; no member may be used
    // after the dialog until it has been checked.
    QPointer<CPlaneIntersectDataFilter> self(this);
    CCheckList dialog(nullptr);
    dialog.setWindowTitle("Intersecting Items");
    dialog.initializeBaseMaskList(true, m_nSimulationId, m_nViewId, "Select Items To Intersect", {1},
                                  m_nSubjectIdList, {});
    const int result = Prompt().dialog(&dialog);
    // The modal loop may have removed the filter.
    if (!self || result != QDialog::Accepted)
        return;
    setSubjectIdList(dialog.getResultIds());
    CDataFilter::modifyProperty(name);
}

// Reacts to changed values and hands every change on to the base class at the end. Plane and time
// edits rebuild the samples, while hole, visibility and colour edits leave them as they are.
void CPlaneIntersectDataFilter::propertyParameterChanged(QString name, QString key)
{
    if (key == "Value")
    {
        bool rangeOutdated = false;
        if (name == "PlaneNormalCB")
        {
            const qint64 k = getPropertyValueInt("PlaneNormalCB", 0);
            for (const char* component : {"NormalX", "NormalY", "NormalZ"})
                setPropertyVisible(component, k == 3);
            // Choosing "Custom" only reveals the components; the plane stays until one of them is
            // edited.
            if (k >= 0 && k < 3)
            {
                setPropertyValue("NormalX", k == 0 ? 1.0 : 0.0);
                setPropertyValue("NormalY", k == 1 ? 1.0 : 0.0);
                setPropertyValue("NormalZ", k == 2 ? 1.0 : 0.0);
                updateBaseSamples();
                rangeOutdated = true;
            }
        }
        else if (name == "NormalX" || name == "NormalY" || name == "NormalZ")
        {
            // Components written by the axis choice above are ignored here, as the combo box is
            // not at 3 then. Otherwise a switch from X to Y would recompute with the passing
            // normal (0, 0, 0).
            if (getPropertyValueInt("PlaneNormalCB", 999999) == 3)
            {
                updateBaseSamples();
                rangeOutdated = true;
            }
        }
        else if (name == "PlaneValue")
        {
            setPropertyValue("PlaneValueSlider", getPropertyValueDouble("PlaneValue", 0.0));
            updateBaseSamples();
        }
        else if (name == "PlaneValueSlider")
        {
            // The slider only passes its number on; recomputing is left to the "PlaneValue"
            // branch.
            setPropertyValue("PlaneValue", getPropertyValueDouble("PlaneValueSlider", 0.0));
        }
        else if (name == "IgnoreHoles")
        {
            // The cut points do not depend on this setting, so running the rule again is enough.
            applyFilter(-1, true);
        }
        else if (name == "IsVisible")
        {
            showHide3DDisplay();
        }
        else if (name == "Color")
        {
            if (auto* display = dynamic_cast<CSelectable*>(
                    SelectableManager()->getSelectable(-1, -1, m_nDisplaySelectableId)))
            {
                display->setWireframeColor(getPropertyValueColor("Color", DisplayDefaultColor), false);
                WidgetManager()->refreshView(display->getViewId(), false, true);
            }
        }
        else if (name == "BindToCurrentTime")
        {
            const bool bound = getPropertyValueBool("BindToCurrentTime", true);
            setPropertyVisible("TimeIndexMin", !bound);
            setPropertyVisible("TimeIndexMax", !bound);
            updateBaseSamples();
        }
        else if (name == "TimeIndexMin" || name == "TimeIndexMax")
        {
            const qint64 v = getPropertyValueInt(name, 999999);
            const QPointF none(NoSampleValue, NoSampleValue);
            // Each index limits the other so that the start cannot pass the end: with an end range
            // of 1 to 10, a start of 4 turns it into 4 to 10.
            if (name == "TimeIndexMin")
            {
                const QPointF old = getPropertyParameterQPointF("TimeIndexMax", "Range", none);
                setPropertyParameter("TimeIndexMax", "Range", QPoint(int(v), int(old.y())));
            }
            else
            {
                const QPointF old = getPropertyParameterQPointF("TimeIndexMin", "Range", none);
                setPropertyParameter("TimeIndexMin", "Range", QPoint(int(old.x()), int(v)));
            }
            updateBaseSamples();
        }
        // Done after the samples were rebuilt, since the range is measured along the normal the
        // intersectors now have.
        if (rangeOutdated)
            updatePlaneRange();
    }
    CDataFilter::propertyParameterChanged(name, key);
}

// Creates the point cloud from the visible samples unless it exists already. Only its id is kept,
// so later uses look it up and cope with a display that has gone.
void CPlaneIntersectDataFilter::create3DDisplay()
{
    if (SelectableManager()->getSelectable(-1, -1, m_nDisplaySelectableId))
        return;
    auto* display = new CPointCloudSelectable(0, m_nSimulationId, m_nViewId, -1, getSampleXYZ(), true);
    display->setWireframeColor(getPropertyValueColor("Color", DisplayDefaultColor), false);
    display->setVisible(true, false);
    m_nDisplaySelectableId = display->getSelectableId();
    WidgetManager()->refreshView(m_nViewId, false, true);
}

void CPlaneIntersectDataFilter::update3DDisplay()
{
    if (!getPropertyValueBool("IsVisible", true))
        return;
    if (m_nDisplaySelectableId == -1)
    {
        create3DDisplay();
        return;
    }
    if (auto* display = dynamic_cast<CPointCloudSelectable*>(
            SelectableManager()->getSelectable(-1, -1, m_nDisplaySelectableId)))
    {
        display->setXYZList(getSampleXYZ());
        WidgetManager()->refreshView(display->getViewId(), false, true);
    }
}

void CPlaneIntersectDataFilter::showHide3DDisplay()
{
    const bool visible = getPropertyValueBool("IsVisible", true);
    // The display is made when it is first shown; creating it sets the id that the lookup below
    // needs.
    if (visible && m_nDisplaySelectableId == -1)
        create3DDisplay();
    if (auto* display = dynamic_cast<CSelectable*>(SelectableManager()->getSelectable(-1, -1, m_nDisplaySelectableId)))
    {
        display->setVisible(visible, false);
        WidgetManager()->refreshView(display->getViewId(), false, true);
    }
}

void CPlaneIntersectDataFilter::SlotSelectableDeleted(ISelectable* pSelectable)
{
    if (!pSelectable || !m_nSubjectIdList.contains(pSelectable->getSelectableId()))
        return;
    // Works on a copy because setSubjectIdList replaces the member and recomputes from it.
    QVector<qint64> rest = m_nSubjectIdList;
    rest.removeAll(pSelectable->getSelectableId());
    setSubjectIdList(rest);
}

void CPlaneIntersectDataFilter::SlotSelectableUpdated(ISelectable* pSelectable)
{
    if (!pSelectable || !m_nSubjectIdList.contains(pSelectable->getSelectableId()))
        return;
    // A changed subject may also have a different extent along the normal, so the slider range is
    // renewed after the samples.
    updateBaseSamples();
    updatePlaneRange();
}

void CPlaneIntersectDataFilter::SlotSimulationTimeChanged(qint64 nViewId, qint64 nSimulationId)
{
    // Matters only while the filter follows the current time; otherwise the chosen index range
    // determines the time codes.
    if (nViewId == m_nViewId && nSimulationId == m_nSimulationId && getPropertyValueBool("BindToCurrentTime", true))
        updateBaseSamples();
}

void CPlaneIntersectDataFilter::SlotSimulationNameChanged(qint64 nSimulationId)
{
    if (nSimulationId != m_nSimulationId)
        return;
    if (const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId))
        setPropertyValue("SimulationName", simulation->getName());
}

// Replaces the saved column ids by the present ones and removes filters whose column cannot be
// kept. It needs one saved entry per range filter, which loadFromByteArray checks beforehand.
void CPlaneIntersectDataFilter::dropLostRangeFilters(const QVector<QByteArray>& saved)
{
    // A column that is gone loses its range filter; two saved columns that now name one keep the first.
    QVector<qint64> converted;
    for (int i = 0; i < m_nRangeDataIdList.size(); ++i)
        converted.append(convertByteArrayToDataId(saved.at(i)));
    // Going backwards keeps the lower indices valid while both parallel lists shrink; converted
    // itself is not changed, so the search for duplicates stays right. For {7, -1, 7} entry 2 goes
    // as a duplicate of entry 0, entry 1 goes as lost, and entry 0 stays with id 7.
    for (int i = converted.size() - 1; i >= 0; --i)
    {
        const qint64 dataId = converted.at(i);
        if (dataId == -1 || converted.indexOf(dataId) < i)
        {
            m_nRangeDataIdList.remove(i);
            m_rangeList.remove(i);
        }
        else
            m_nRangeDataIdList[i] = dataId;
    }
}
