// The force distribution filter: segment resolution, evaluation, sample values,
// subjects, force variables, reactions and bytes.

#include "analysis/filter/CForceDistributionDataFilter.h"

#include "analysis/filter/CDataFilterManager.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "data/variable/CVariableManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "framework/NameLists.h"
#include "selection/CPlaneIntersector.h"
#include "selection/CSelectable.h"
#include "ui/widgets/CTextValidator.h"
#include "ui/widgets/FiniteNumber.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// Position k belongs to forceVariable(k) and to the argument order of integrateForce in
// updateBaseSamples. The property sheet's file has its own copy, which must stay the same.
const QStringList ForceProperties{"Pressure", "U", "V", "W", "Temperature", "Factor"};

// Range filters are saved with these ids, so a changed number would attach a stored filter to
// another column.
enum : qint64
{
    DataId_SegmentIndex = 1,
    DataId_X = -5,
    DataId_Y = -6,
    DataId_Z = -7,
    DataId_Area = -12,
    DataId_TimeIndex = -8,
    DataId_TimeStep = -9,
    DataId_PhysicalTime = -10
};

// A setting component that stands for the subjects' box.
constexpr double BoxValue = 999999.0;

// Group of a force or moment id: 0..2 forces, 3..5 moments (total, pressure, viscous); -1 for others.
int groupOf(qint64 dataId)
{
    // Each group owns four successive ids. Id 7 gives (7 - 3) / 4 = 1, the pressure force; id 31
    // gives 3 + (31 - 23) / 4 = 5, the viscous moment.
    if (dataId >= 3 && dataId <= 14)
        return int((dataId - 3) / 4);
    if (dataId >= 23 && dataId <= 34)
        return 3 + int((dataId - 23) / 4);
    return -1;
}

double dot(const DVector3D& a, const DVector3D& b)
{
    return (a.x * b.x + a.y * b.y) + a.z * b.z;
}

bool isFinite(const DVector3D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The reference lets updateActualSegmentStartEnd overwrite a component in place.
double& component(DVector3D& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// Adds one subject's slice to a sample. The centroid is summed weighted by area and stays a sum
// until updateBaseSamples divides it, so nothing may be added after that division. Areas 2 and 1
// with centres at x = 0 and x = 3 sum to 3, and 3 / 3 gives x = 1.
void addInto(SForceSegment& target, const SForceSegment& record)
{
    target.m_AreaVector += record.m_AreaVector;
    target.m_AreaMoment += record.m_AreaMoment;
    target.m_PressureForce += record.m_PressureForce;
    target.m_PressureMoment += record.m_PressureMoment;
    target.m_ViscousForce += record.m_ViscousForce;
    target.m_ViscousMoment += record.m_ViscousMoment;
    target.m_Centroid += record.m_Centroid * record.m_dWeightedArea;
    target.m_dWeightedArea += record.m_dWeightedArea;
    // The first reason in subject order is kept. One subject without values thus marks the whole
    // sum as missing, instead of letting a partial sum pass for the total.
    if (target.m_Missing.isEmpty())
        target.m_Missing = record.m_Missing;
    if (target.m_Doubt.isEmpty())
        target.m_Doubt = record.m_Doubt;
    if (target.m_CutMissing.isEmpty())
        target.m_CutMissing = record.m_CutMissing;
}
} // namespace

// Within a constructor the virtual call below runs this class's initializeProperties, even for a
// derived filter. Registration comes last, when the properties and the area filter are in place.
CForceDistributionDataFilter::CForceDistributionDataFilter(qint64 simulationId, qint64 viewId, bool addToManager)
    : CSurfaceDataFilter(DataFilterType_ForceDistribution, simulationId, viewId)
{
    initializeProperties();
    // Slices without surface are hidden.
    setRangeFilter(DataId_Area, QPointF(1e-20, DBL_MAX));
    if (addToManager)
        DataFilterManager()->addDataFilter(this);
}

// The cloud is looked up by its id because it may have been removed already. The intersectors are
// owned by this filter alone and deleted directly.
CForceDistributionDataFilter::~CForceDistributionDataFilter()
{
    if (m_nDisplaySelectableId != -1)
        if (ISelectable* cloud = SelectableManager()->getSelectable(-1, -1, m_nDisplaySelectableId))
            SelectableManager()->removeSelectable(cloud, true);
    qDeleteAll(m_PlaneIntersectors);
}

// A list that is shorter than the six coordinates is allowed; the absent ones read as -1. The
// index must not be negative.
qint64 CForceDistributionDataFilter::forceVariable(int index) const
{
    return index < m_nForceDataIdList.size() ? m_nForceDataIdList.at(index) : -1;
}

// The clamp guarantees at least one segment, on which the divisions by the count rely.
qint64 CForceDistributionDataFilter::segmentCount() const
{
    return qBound<qint64>(1, getPropertyValueInt("SegmentCount", 1), 300);
}

// With 5 segments and 3 subjects this is 15 for individual evaluation and 5 for the sum. It is 0
// for individual evaluation without subjects, so check it before dividing. updateBaseSamples uses
// the same formula, and both must agree for sample indices to be split correctly.
qint64 CForceDistributionDataFilter::recordsPerTime() const
{
    const qint64 n = segmentCount();
    return getPropertyValueBool("EvaluateIndividually", true) ? n * getSubjectIdList().size() : n;
}

// Derives the segment in use from the settings by putting the subjects' box limits in place of
// BoxValue. The settings themselves keep the marker, so the segment follows the subjects at the
// next recomputation. With direction Y and both fields empty, y runs from the lower to the upper
// limit of the box.
void CForceDistributionDataFilter::updateActualSegmentStartEnd()
{
    // A subject moved or reshaped since its last drawing gives the box of its current placement.
    const auto prepareSubjects = [this] {
        for (qint64 id : getSubjectIdList())
            if (auto* subject = dynamic_cast<CSelectable*>(SelectableManager()->getSelectable(-1, -1, id)))
                subject->updateXYZLimits();
    };
    m_bSegmentValid = true;
    m_ActualStart = m_SegmentStart;
    m_ActualEnd = m_SegmentEnd;
    bool haveMin = false;
    bool haveMax = false;
    DVector3D boxMin;
    DVector3D boxMax;
    for (int axis = 0; axis < 3; ++axis) {
        for (int end = 0; end < 2; ++end) {
            // A reference into the actual start or end, so the assignment below replaces the
            // marker there.
            double& value = component(end == 0 ? m_ActualStart : m_ActualEnd, axis);
            if (value != BoxValue)
                continue;
            // Runs at most once per call: after the first marked component, one of the two flags
            // is set.
            if (!haveMin && !haveMax)
                prepareSubjects();
            // Each box corner is fetched only when a marked component needs it, and then reused
            // for the other axes.
            if (end == 0 && !haveMin) {
                boxMin = SelectableManager()->getSelectableMinXYZ(getSubjectIdList());
                haveMin = true;
            } else if (end == 1 && !haveMax) {
                boxMax = SelectableManager()->getSelectableMaxXYZ(getSubjectIdList());
                haveMax = true;
            }
            value = component(end == 0 ? boxMin : boxMax, axis);
            // A limit that is infinite, not a number or still at the extreme of double is no
            // usable box, so no planes can be placed.
            if (value == DBL_MAX || value == -DBL_MAX || !std::isfinite(value))
                m_bSegmentValid = false;
        }
    }
    // Two equal ends have no direction, and normalizing their difference would give no plane
    // normal.
    if (m_bSegmentValid && m_ActualStart == m_ActualEnd)
        m_bSegmentValid = false;
}

// Unit vector from start to end. The X axis for an invalid segment is only a defined result; no
// samples are built from it.
DVector3D CForceDistributionDataFilter::getPlaneNormal() const
{
    if (!m_bSegmentValid)
        return DVector3D(1, 0, 0);
    return (m_ActualEnd - m_ActualStart).normalized();
}

// Offsets of the two end planes along the normal, negated and in rising order. A segment from y =
// 0 to y = 10 has normal (0, 1, 0) and offsets 0 and 10, which gives the range -10 to 0.
QPointF CForceDistributionDataFilter::getPlaneRange() const
{
    if (!m_bSegmentValid)
        return QPointF(0, 1);
    const DVector3D normal = getPlaneNormal();
    const double a = dot(normal, m_ActualStart);
    const double b = dot(normal, m_ActualEnd);
    return QPointF(-std::max(a, b), -std::min(a, b));
}

DVector3D CForceDistributionDataFilter::getProjectDirection() const
{
    // Set beforehand as the direction for text that yields no vector. The result is normalized so
    // that a dot product with it is the plain component of a force or moment.
    DVector3D direction(1, 0, 0);
    CTextValidator::readDVector(getPropertyValueString("ProjectDirection", QString()), &direction);
    return direction.normalized();
}

// Rebuilds everything that depends on segment, times, subjects and pivot: it resolves the segment,
// fills the gaps in the cache, groups the slices into samples, then resets the visibility and
// selection lists and filters again. Without the simulation it leaves the old samples as they are.
void CForceDistributionDataFilter::updateBaseSamples()
{
    if (!SimulationManager()->getSimulation(m_nSimulationId))
        return;
    // Has to come first, since normal, range and the validity flag below are taken from its
    // result.
    updateActualSegmentStartEnd();
    m_dTimeCodeList = buildTimeCodeList();
    const qint64 n = segmentCount();
    const bool individual = getPropertyValueBool("EvaluateIndividually", true);
    const QVector<qint64>& subjects = getSubjectIdList();
    const qint64 perTime = individual ? n * subjects.size() : n;
    DVector3D pivot;
    CTextValidator::readDVector(getPropertyValueString("PivotPoint", QString()), &pivot);
    const DVector3D direction = getPlaneNormal();
    const QPointF range = getPlaneRange();

    if (m_bSegmentValid) {
        // Integrals of other planes or another pivot are never reused.
        SIntegralKey key;
        // The force variables are not part of the key. Whoever changes them must invalidate the
        // cache, as setForceDataIdList and loadFromByteArray do.
        key.direction = direction;
        key.range = range;
        // n slices are bounded by n + 1 planes.
        key.count = n + 1;
        key.pivot = pivot;
        m_Cache.setKey(key);
        for (int i = 0; i < subjects.size(); ++i) {
            const auto* selectable = dynamic_cast<const CSelectable*>(
                SelectableManager()->getSelectable(m_nViewId, m_nSimulationId, subjects.at(i)));
            // A subject that cannot be found adds nothing.
            m_Cache.update(i, m_dTimeCodeList, [&](double timeCode) {
                if (!selectable)
                    return QVector<SForceSegment>();
                // The variables go in by position, in the order of ForceProperties, and -1 stands
                // for one that was not chosen.
                return selectable->integrateForce(direction, range, n + 1, pivot, forceVariable(0), forceVariable(1),
                                                  forceVariable(2), forceVariable(3), forceVariable(4),
                                                  forceVariable(5), timeCode);
            });
        }
    }

    m_Samples.clear();
    if (m_bSegmentValid) {
        for (int j = 0; j < m_dTimeCodeList.size(); ++j) {
            // The outer index of m_Samples is the time, the inner one the record. Each record gets
            // its time code before anything is added, so the time columns work even for a slice
            // that receives nothing.
            QVector<SForceSegment> records(static_cast<int>(perTime));
            for (SForceSegment& record : records)
                record.m_dTimeCode = m_dTimeCodeList.at(j);
            for (int i = 0; i < subjects.size(); ++i) {
                const QVector<SForceSegment>* slices = m_Cache.getRecord(i, j);
                for (qint64 k = 0; k < n; ++k) {
                    // Individual records are ordered by subject, then by segment: with 5 segments,
                    // subject 2 and segment 3 go to record 13. In a sum, all subjects share record
                    // 3.
                    const qint64 target = individual ? i * n + k : k;
                    // A subject without a cached record, or with fewer slices than segments, adds
                    // nothing for the rest.
                    if (slices && k < slices->size())
                        addInto(records[int(target)], slices->at(int(k)));
                }
            }
            // Turns the weighted sum into the centroid, once all subjects are in. Records without
            // area are left alone to avoid a division by zero.
            for (SForceSegment& record : records)
                if (record.m_dWeightedArea != 0.0)
                    record.m_Centroid = record.m_Centroid * (1.0 / record.m_dWeightedArea);
            m_Samples.append(records);
        }
    }

    // Samples are numbered through all times: 3 time codes with 10 records each make 30, and
    // sample 23 is record 3 of time 2.
    const qint64 total = m_bSegmentValid ? qint64(m_dTimeCodeList.size()) * perTime : 0;
    m_bVisibleList.resize(int(total));
    // The selection is dropped because an old index may now mean another segment, subject or time.
    m_bSelectedList = QVector<bool>(int(total), false);
    m_nSampleCount = total;
    m_nSubSampleList.clear();
    setPropertyValue("EvaluatedItems", QString::number(subjects.size()));
    // Needs the new count and list sizes set above. Listeners are told afterwards, when samples
    // and visibility fit together.
    applyFilter(0, true);
    emit SignalSampleDataChanged(m_nId);
}

void CForceDistributionDataFilter::applyFilter(qint64 reportLimit, bool notify)
{
    applyFilterRule(reportLimit, notify);
}

// Of the four ids in each group only the first is offered, the component along the project
// direction. valueOf also answers the others. The time columns appear only when there is more than
// one time code.
QVector<qint64> CForceDistributionDataFilter::getDataIdList() const
{
    QVector<qint64> ids;
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (simulation && simulation->getTimeCodeCount() > 1)
        ids += QVector<qint64>{DataId_TimeIndex, DataId_TimeStep, DataId_PhysicalTime};
    ids += QVector<qint64>{DataId_SegmentIndex, DataId_X, DataId_Y, DataId_Z, 3, 7, 11, 23, 27, 31, DataId_Area};
    return ids;
}

QString CForceDistributionDataFilter::getDataIdName(qint64 dataId) const
{
    static const QStringList groups{"Force [Total]",  "Force [Pressure]",  "Force [Viscous]",
                                    "Moment [Total]", "Moment [Pressure]", "Moment [Viscous]"};
    switch (dataId) {
    case DataId_SegmentIndex: return QStringLiteral("Segment Index");
    case DataId_X: return QStringLiteral("X");
    case DataId_Y: return QStringLiteral("Y");
    case DataId_Z: return QStringLiteral("Z");
    case DataId_Area: return QStringLiteral("Area");
    case DataId_TimeIndex: return QStringLiteral("Time Index");
    case DataId_TimeStep: return QStringLiteral("Time Step");
    case DataId_PhysicalTime: return QStringLiteral("Physical Time");
    case DataId_FilterType: return QStringLiteral("Filter Type");
    default: break;
    }
    // The four ids of a group share one name; an id outside the groups gets an empty one.
    const int group = groupOf(dataId);
    return group < 0 ? QString() : groups.at(group);
}

QIcon CForceDistributionDataFilter::getDataIdIcon(qint64 dataId) const
{
    if (dataId == DataId_FilterType)
        return QIcon(":/Icons/Filter.png");
    if (dataId == DataId_TimeIndex || dataId == DataId_TimeStep || dataId == DataId_PhysicalTime)
        return QIcon(":/Icons/time.png");
    return getVariablePositionIcon(1);
}

// Accepts more ids than getDataIdList offers, among them all four of each group. For any other id
// the list version of getSampleData returns an empty list.
bool CForceDistributionDataFilter::hasValue(qint64 dataId)
{
    return groupOf(dataId) >= 0 || dataId == DataId_SegmentIndex || dataId == DataId_X || dataId == DataId_Y ||
           dataId == DataId_Z || dataId == DataId_Area || dataId == DataId_TimeIndex || dataId == DataId_TimeStep ||
           dataId == DataId_PhysicalTime || dataId == DataId_FilterType;
}

// Reads and parses the properties once per request, so that valueOf does not have to do it for
// each sample.
CForceDistributionDataFilter::SReadSettings CForceDistributionDataFilter::readSettings() const
{
    SReadSettings settings;
    double pressure = 0.0;
    if (readFiniteNumber(getPropertyValueString("StaticPressure", QString()), &pressure) == FiniteTextNumber)
        settings.staticPressure = pressure;
    settings.direction = getProjectDirection();
    settings.normalize = getPropertyValueBool("NormalizeByArea", true);
    // Zero marks an invalid segment. Both getSampleData versions test it before valueOf divides by
    // it.
    settings.perTime = m_bSegmentValid ? recordsPerTime() : 0;
    settings.segments = segmentCount();
    return settings;
}

// Works out one column from the stored integrals. The caller ensures a valid sample index and a
// perTime above zero.
double CForceDistributionDataFilter::valueOf(qint64 sampleIndex, qint64 dataId, const SReadSettings& settings,
                                             const ISimulation& simulation) const
{
    const qint64 time = sampleIndex / settings.perTime;
    const qint64 index = sampleIndex % settings.perTime;
    const SForceSegment none;
    // The settings reflect the properties as they are now, while m_Samples dates from the last
    // recomputation. If the two do not fit, an empty record is used instead of reading past the
    // end.
    const SForceSegment& record = time < m_Samples.size() && index < m_Samples.at(int(time)).size()
                                      ? m_Samples.at(int(time)).at(int(index))
                                      : none;
    // A cut that cannot be had, or has no area, has neither area nor centroid.
    const bool placed = record.m_CutMissing.isEmpty();
    switch (dataId) {
    // Counts from 0 and restarts for each subject: with 5 segments, sample 13 is segment 3. This
    // holds across times as well, because perTime is a multiple of the segment count.
    case DataId_SegmentIndex: return double(sampleIndex % settings.segments);
    case DataId_X:
    case DataId_Y:
    case DataId_Z:
    case DataId_Area:
        if (!placed)
            return NoSampleValue;
        break;
    default: break;
    }
    switch (dataId) {
    case DataId_X: return record.m_Centroid.x;
    case DataId_Y: return record.m_Centroid.y;
    case DataId_Z: return record.m_Centroid.z;
    case DataId_Area: return record.m_dWeightedArea;
    case DataId_TimeIndex: return simulation.TimeCodeToTimeIndex(record.m_dTimeCode);
    case DataId_TimeStep: return simulation.TimeCodeToTimeStep(record.m_dTimeCode);
    case DataId_PhysicalTime: return record.m_dTimeCode;
    default: break;
    }
    const int group = groupOf(dataId);
    // Forces and moments depend on the variables' values and so have their own reason for being
    // missing, apart from that of the cut.
    if (group < 0 || !record.m_Missing.isEmpty())
        return NoSampleValue;
    // A constant pressure integrates to itself times the area vector, and for moments times the
    // area moment. Adding it here is why a new static pressure needs no integration.
    const double p = settings.staticPressure;
    DVector3D vector;
    switch (group) {
    case 0: vector = record.m_AreaVector * p + record.m_PressureForce + record.m_ViscousForce; break;
    case 1: vector = record.m_AreaVector * p + record.m_PressureForce; break;
    case 2: vector = record.m_ViscousForce; break;
    case 3: vector = record.m_AreaMoment * p + record.m_PressureMoment + record.m_ViscousMoment; break;
    case 4: vector = record.m_AreaMoment * p + record.m_PressureMoment; break;
    default: vector = record.m_ViscousMoment; break;
    }
    // Position within the group of four: even gives the component along the project direction, odd
    // the length. For id 3 and a vector (3, 4, 0) along X the value is 3; for id 4 it is 5.
    // Normalized by an area of 2 they become 1.5 and 2.5.
    const qint64 offset = (dataId - (group < 3 ? 3 : 23)) % 4;
    double value = offset % 2 == 0 ? dot(vector, settings.direction) : vector.length();
    // A slice without area keeps its plain value, as there is nothing to divide by.
    if (settings.normalize && record.m_dWeightedArea > 0.0)
        value /= record.m_dWeightedArea;
    return value;
}

// The pointer leads into m_Samples and is good only until the next updateBaseSamples. It is null
// for an index out of range and for an invalid segment.
const SForceSegment* CForceDistributionDataFilter::sampleRecord(qint64 sampleIndex) const
{
    const qint64 perTime = m_bSegmentValid ? recordsPerTime() : 0;
    if (sampleIndex < 0 || sampleIndex >= m_nSampleCount || perTime == 0)
        return nullptr;
    const qint64 time = sampleIndex / perTime;
    const qint64 index = sampleIndex % perTime;
    return time < m_Samples.size() && index < m_Samples.at(int(time)).size() ? &m_Samples.at(int(time)).at(int(index))
                                                                             : nullptr;
}

QString CForceDistributionDataFilter::getSampleNote(qint64 sampleIndex, qint64 dataId) const
{
    // The forces and moments need the values; they, the area and the centre count the segment's cells.
    const bool placement = dataId == DataId_X || dataId == DataId_Y || dataId == DataId_Z || dataId == DataId_Area;
    // The index and time columns need no surface values, so they never get a note.
    const SForceSegment* record = groupOf(dataId) < 0 && !placement ? nullptr : sampleRecord(sampleIndex);
    if (!record)
        return QString();
    // A reason for a missing value goes before a doubt, which is reported only when the value
    // exists.
    const QString& missing = groupOf(dataId) < 0 ? record->m_CutMissing : record->m_Missing;
    return missing.isEmpty() ? record->m_Doubt : missing;
}

QString CForceDistributionDataFilter::getSampleSubjectNote(qint64 sampleIndex) const
{
    const SForceSegment* record = sampleRecord(sampleIndex);
    return record ? record->m_CutMissing : QString();
}

double CForceDistributionDataFilter::getSampleData(qint64 sampleIndex, qint64 dataId) const
{
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    const SReadSettings settings = readSettings();
    // Besides the index, this guards valueOf's division by perTime.
    if (dataId == -1 || sampleIndex < 0 || sampleIndex >= m_nSampleCount || settings.perTime == 0 || !simulation)
        return NoSampleValue;
    return valueOf(sampleIndex, dataId, settings, *simulation);
}

QVector<double> CForceDistributionDataFilter::getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    QVector<double> values;
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    const SReadSettings settings = readSettings();
    if (dataId == -1 || !simulation || settings.perTime == 0 || !hasValue(dataId))
        return values;
    // Both ends of the range count. Indices outside the samples and, on request, hidden samples
    // are skipped without a placeholder, so the result can be shorter than the range and its
    // positions need not match sample indices.
    for (qint64 i = range.x(); i <= range.y(); ++i) {
        if (i < 0 || i >= m_nSampleCount)
            continue;
        if (visibleOnly && (i >= m_bVisibleList.size() || !m_bVisibleList.at(int(i))))
            continue;
        values.append(valueOf(i, dataId, settings, *simulation));
    }
    return values;
}

QByteArray CForceDistributionDataFilter::convertForceDataIdToByteArray(qint64 variableId) const
{
    return variableIdToBytes(variableId);
}

qint64 CForceDistributionDataFilter::convertForceByteArrayToDataId(const QByteArray& bytes) const
{
    return variableIdFromBytes(bytes);
}

// Layout: base bytes, qint64 count of force variables with each as a byte
// array, the range-filter data ids (qint32 count, qint64 each), the subjects'
// identification bytes, the segment start and end settings.
QByteArray CForceDistributionDataFilter::saveToByteArray() const
{
    QVector<QByteArray> variables;
    for (qint64 variableId : m_nForceDataIdList)
        variables.append(convertForceDataIdToByteArray(variableId));
    CByteWriter writer;
    writeSurfaceBytes(writer, variables);
    // The settings are saved and not the actual ends, so a limit taken from the box is still taken
    // from the box after loading.
    writer << m_SegmentStart << m_SegmentEnd;
    return writer.bytes();
}

// Reads in the order in which saveToByteArray writes. All parts are read and checked before a
// member is assigned below, so damaged bytes do not leave a half-replaced segment or variable
// list.
bool CForceDistributionDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    CByteReader reader(bytes);
    SSurfaceBytes read;
    DVector3D start;
    DVector3D end;
    if (!readSurfaceBytes(reader, version, &read) || !reader.read(start) || !reader.read(end) || !isFinite(start) ||
        !isFinite(end))
        return false;
    QVector<qint64> variables;
    for (const QByteArray& entry : read.variables)
        variables.append(convertForceByteArrayToDataId(entry));
    m_nForceDataIdList = variables;
    for (int k = 0; k < ForceProperties.size(); ++k)
        setPropertyValue(ForceProperties.at(k), getForceDataIdName(forceVariable(k)));
    // The key does not show that the variables changed, so the old integrals have to be dropped
    // explicitly.
    m_Cache.invalidateAll();
    restoreSurfaceBytes(read);
    m_SegmentStart = start;
    m_SegmentEnd = end;
    // Runs after variables, base data and segment are all restored, so that one pass is enough;
    // the drawing then uses its result.
    updateBaseSamples();
    update3DDisplay();
    return true;
}

// The box, the samples and the cut points all depend on the subjects. The samples come first
// because they settle the segment that is drawn.
void CForceDistributionDataFilter::subjectsChanged()
{
    updateBaseSamples();
    update3DDisplay();
}

// Changes only the cache's subject list. The samples are out of step with it until
// updateBaseSamples runs, as it does in subjectsChanged, so several subjects can be added for one
// recomputation.
void CForceDistributionDataFilter::addSubjectId(qint64 subjectId)
{
    m_Cache.addSubject(subjectId);
}

// As with adding, the samples keep the old grouping until the next recomputation.
void CForceDistributionDataFilter::removeSubjectId(qint64 subjectId)
{
    m_Cache.removeSubject(subjectId);
}

// An unchanged list returns early and spares the integration. The 3-D display is not updated,
// since the planes do not depend on the variables.
void CForceDistributionDataFilter::setForceDataIdList(const QVector<qint64>& variableIds)
{
    if (variableIds == m_nForceDataIdList)
        return;
    m_nForceDataIdList = variableIds;
    for (int k = 0; k < ForceProperties.size(); ++k)
        setPropertyValue(ForceProperties.at(k), getForceDataIdName(forceVariable(k)));
    m_Cache.invalidateAll();
    updateBaseSamples();
}

QVector<qint64> CForceDistributionDataFilter::getForceDataIdList() const
{
    return getCandidateVariableIdList();
}

// Built from the same list as the ids and the icons, so that equal positions in the three lists
// mean the same variable.
QStringList CForceDistributionDataFilter::getForceDataIdNameList() const
{
    return variableNames(getForceDataIdList());
}

QVector<QIcon> CForceDistributionDataFilter::getForceDataIdIconList() const
{
    return variableIcons(getForceDataIdList());
}

QString CForceDistributionDataFilter::getForceDataIdName(qint64 variableId) const
{
    return variableName(variableId);
}

QIcon CForceDistributionDataFilter::getForceDataIdIcon(qint64 variableId) const
{
    return variableIcon(variableId);
}

