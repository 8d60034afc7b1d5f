/*
 * Integrates pressure and viscous forces and moments over the chosen surfaces and offers them as a
 * sample table with one row per subject and time code, subjects varying fastest. updateBaseSamples
 * collects raw vectors from integrateForce into the cache, sizes the sample lists and then runs
 * the filter rule. The getters find the cached record through recordOf, and valueOf turns it into
 * a column value with the static pressure, directions and reference values in force at that
 * moment. Edits of those settings therefore need no new integration, whereas a new pivot or new
 * force variables must drop the cached integrals before updateBaseSamples runs again.
 */
#include "analysis/filter/CForceIntegrationDataFilter.h"

#include "analysis/dialogs/CDataSourceDialog.h"
#include "analysis/filter/CDataFilterManager.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "data/variable/CVariableManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"
#include "framework/NameLists.h"
#include "selection/CSelectable.h"
#include "ui/widgets/CTextValidator.h"

#include <QDialog>
#include <QPointer>


namespace
{
const QString SourceCategory = QStringLiteral("Sample Source");
const QString OptionCategory = QStringLiteral("Sample Options");
const QString ReferenceCategory = QStringLiteral("Reference Values");
const QString DataCategory = QStringLiteral("Sample Data");
const QString TimeCategory = QStringLiteral("Sample Time");

// The order is a contract: position k is the slot read by forceVariable(k), the order of the
// variable arguments to integrateForce, and the position of the matching text in ForceCaptions.
// Reordering one of them alone would feed, say, the temperature variable in as a velocity
// component.
const QStringList ForceProperties{"Pressure", "U", "V", "W", "Temperature", "Factor"};
const QStringList ForceCaptions{"Pressure Coordinate", "U Coordinate",           "V Coordinate",
                                "W Coordinate",        "Temperature Coordinate", "Factor Coordinate"};
// Used by getProjectDirection as the fallback for drag, side and lift, in that order; the
// placeholders of the ProjectDirection properties show the same vectors.
const DVector3D DefaultDirections[3] = {DVector3D(1, 0, 0), DVector3D(0, 1, 0), DVector3D(0, 0, 1)};

// Columns of the forces and moments, in column order; the group of an id is id / 4 - (id >= 23 ? 2 : 0).
const QVector<qint64> ForceIds{3, 4, 5, 7, 8, 9, 11, 12, 13, 23, 24, 25, 27, 28, 29, 31, 32, 33};

enum : qint64
{
    DataId_Area = -12,
    DataId_TimeIndex = -8,
    DataId_TimeStep = -9,
    DataId_PhysicalTime = -10
};

// Ids between the triples, such as 6 or 10, are rejected. This matters because callers split an id
// into offset / 4 and offset % 4: id 6 would give offset 3 and remainder 3, past the end of the
// three-entry direction and name lists.
bool isForceId(qint64 dataId)
{
    return ForceIds.contains(dataId);
}

// Plain dot product. The length of d is not divided out, so d has to be a unit vector for the
// result to be the component along it; getProjectDirection normalises for that reason.
double project(const DVector3D& v, const DVector3D& d)
{
    return (v.x * d.x + v.y * d.y) + v.z * d.z;
}
} // namespace

CForceIntegrationDataFilter::CForceIntegrationDataFilter(qint64 simulationId, qint64 viewId, bool addToManager)
    : CSurfaceDataFilter(DataFilterType_ForceIntegration, simulationId, viewId)
{
    // Runs before registration so that the properties and sample lists exist by the time the
    // manager is handed the filter. Being called from the constructor, it resolves to this class's
    // version even if a subclass overrides it.
    initializeProperties();
    if (addToManager)
        DataFilterManager()->addDataFilter(this);
}

CForceIntegrationDataFilter::~CForceIntegrationDataFilter() = default;

void CForceIntegrationDataFilter::initializeProperties()
{
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    // Without a simulation a count of 1 keeps the spin box ranges valid at 1 to 1 and hides the
    // time properties below.
    const qint64 codes = simulation ? simulation->getTimeCodeCount() : 1;
    const auto text = [this](const QString& category, const QString& name, const QString& caption, bool readOnly,
                             const QString& placeHolder, const QString& value, qint64 validator) {
        setDataProperty(CDataProperty::TextProperty(category, name, caption, readOnly, placeHolder, value, validator));
    };
    setCategoryIcon(SourceCategory, QString());
    text(SourceCategory, "SimulationName", "Simulation", true, "Not Set", simulation ? simulation->getName() : QString(),
         Validator_None);
    setDataProperty(CDataProperty::TextButtonProperty(SourceCategory, "EvaluatedItems", "Evaluated Items", "Not Set",
                                                      QString(), QString::number(getSubjectIdList().size()), true,
                                                      Validator_None));
    setDataProperty(CDataProperty::TextButtonProperty(OptionCategory, "PivotPoint", "Pivot Point", "0, 0, 0",
                                                      ":/Icons/pick.png", QString(), false, Validator_DVector));
    // The values of these settings start empty, and the placeholders show what the readers pass as
    // fallback: the default axes here, 0 for StaticPressure, 1 for DynamicPressure and RefArea.
    // Changing a placeholder means changing the fallback with it.
    text(OptionCategory, "ProjectDirection0", "Drag Direction", false, "1, 0, 0", QString(), Validator_DVector);
    text(OptionCategory, "ProjectDirection1", "Side Direction", false, "0, 1, 0", QString(), Validator_DVector);
    text(OptionCategory, "ProjectDirection2", "Lift Direction", false, "0, 0, 1", QString(), Validator_DVector);
    text(OptionCategory, "StaticPressure", "Static Pressure", false, "0", QString(), Validator_Double);
    text(ReferenceCategory, "DynamicPressure", "Dynamic Pressure", false, "1", QString(), Validator_Double);
    text(ReferenceCategory, "RefArea", "Reference Area", false, "1", QString(), Validator_Double);
    setCategoryIcon(DataCategory, QString());
    setDataProperty(CDataProperty(DataCategory, "SelectData", "Select Data", PropertyButton, QString()));
    for (int k = 0; k < ForceProperties.size(); ++k)
        text(DataCategory, ForceProperties.at(k), ForceCaptions.at(k), true, "Not Set",
             getForceDataIdName(forceVariable(k)), Validator_None);
    setCategoryIcon(TimeCategory, ":/Icons/time.png");
    setDataProperty(CDataProperty(TimeCategory, "BindToCurrentTime", "Current Time Step", PropertyCheckBox, "1"));
    setDataProperty(CDataProperty::SpinBoxProperty(TimeCategory, "TimeIndexMin", "Start Index",
                                                   QPoint(1, int(codes)), QString(), "1", false));
    setDataProperty(CDataProperty::SpinBoxProperty(TimeCategory, "TimeIndexMax", "End Index", QPoint(1, int(codes)),
                                                   QString(), QString::number(codes), false));
    // With fewer than two time codes there is nothing to choose, so the three time properties are
    // hidden; getDataIdList leaves out the time columns at the same threshold.
    for (const char* name : {"BindToCurrentTime", "TimeIndexMin", "TimeIndexMax"})
        getDataProperty(name).setParameter("IsHiddenData", codes < 2, false);
    // The index boxes start invisible, matching BindToCurrentTime, which starts checked.
    for (const char* name : {"TimeIndexMin", "TimeIndexMax"})
        getDataProperty(name).setParameter("IsVisible", false, true);
    // Has to come last, since it reads the pivot and writes the subject count through properties
    // created above.
    updateBaseSamples();
}

qint64 CForceIntegrationDataFilter::forceVariable(int index) const
{
    // The list may be shorter than six, or empty before a choice is made; missing slots yield -1
    // instead of reading past the end.
    return index < m_nForceDataIdList.size() ? m_nForceDataIdList.at(index) : -1;
}

void CForceIntegrationDataFilter::updateBaseSamples()
{
    if (!SimulationManager()->getSimulation(m_nSimulationId))
        return;
    m_dTimeCodeList = buildTimeCodeList();
    const DVector3D pivot = getPropertyValueDVector3D("PivotPoint", DVector3D());
    // The key receives the pivot but not the force variables, so a change of variables cannot be
    // noticed through it; setForceDataIdList and loadFromByteArray call invalidateAll for that
    // reason.
    SIntegralKey key;
    key.pivot = pivot;
    m_Cache.setKey(key);

    const QVector<qint64>& subjects = getSubjectIdList();
    for (int j = 0; j < subjects.size(); ++j) {
        const auto* selectable = dynamic_cast<const CSelectable*>(
            SelectableManager()->getSelectable(m_nViewId, m_nSimulationId, subjects.at(j)));
        // The callback captures selectable and pivot by reference, so it may run only while this
        // loop iteration lasts.
        m_Cache.update(j, m_dTimeCodeList, [&](double timeCode) {
            SForceSegment record;
            if (selectable) {
                const QVector<SForceSegment> segments = selectable->integrateForce(
                    DVector3D(), QPointF(0, 0), 2, pivot, forceVariable(0), forceVariable(1), forceVariable(2),
                    forceVariable(3), forceVariable(4), forceVariable(5), timeCode);
                // Just the first segment is used, as the surface is not sliced here. An empty
                // result, or a subject that is no CSelectable, leaves a default record, so the
                // subject keeps its row and the index arithmetic in recordOf still holds.
                if (!segments.isEmpty())
                    record = segments.first();
            }
            // Set after the copy from segments, which would otherwise overwrite it. The three time
            // columns are computed from this field, so default records need it too.
            record.m_dTimeCode = timeCode;
            return record;
        });
    }

    const qint64 total = qint64(m_dTimeCodeList.size()) * subjects.size();
    m_bVisibleList.resize(int(total));
    // Selection is cleared because an index can mean another sample after a rebuild. With two
    // subjects, sample 2 is the first subject at the second time code; after a third subject is
    // added, it is the third subject at the first time code.
    m_bSelectedList = QVector<bool>(int(total), false);
    m_nSampleCount = total;
    m_nSubSampleList.clear();
    setPropertyValue("EvaluatedItems", QString::number(subjects.size()));
    // Needs the new sample count and list sizes, so it follows them; the signal comes last so that
    // listeners read finished samples.
    applyFilter(0, true);
    emit SignalSampleDataChanged(m_nId);
}

void CForceIntegrationDataFilter::applyFilter(qint64 reportLimit, bool notify)
{
    applyFilterRule(reportLimit, notify);
}

QVector<qint64> CForceIntegrationDataFilter::getDataIdList() const
{
    QVector<qint64> ids{DataId_Subject, DataId_Area};
    ids += ForceIds;
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (simulation && simulation->getTimeCodeCount() >= 2)
        ids += QVector<qint64>{DataId_TimeIndex, DataId_TimeStep, DataId_PhysicalTime};
    return ids;
}

QString CForceIntegrationDataFilter::getDataIdName(qint64 dataId) const
{
    static const QStringList forces{"Drag", "Side", "Lift"};
    static const QStringList moments{"Roll", "Pitch", "Yaw"};
    static const QStringList parts{"Total", "Pressure", "Viscous"};
    switch (dataId) {
    case DataId_Subject: return QStringLiteral("Subject");
    case DataId_Area: return QStringLiteral("Area");
    case DataId_TimeIndex: return QStringLiteral("Time Index");
    case DataId_TimeStep: return QStringLiteral("Time Step");
    case DataId_PhysicalTime: return QStringLiteral("Physical Time");
    case DataId_FilterType: return QStringLiteral("Filter Type");
    default: break;
    }
    if (!isForceId(dataId))
        return QString();
    const bool moment = dataId >= 23;
    const qint64 offset = dataId - (moment ? 23 : 3);
    const QString name = moment ? QStringLiteral("%1 Moment [%2]") : QStringLiteral("%1 Force [%2]");
    // The remainder picks the axis and the quotient the part. Id 28 is a moment with offset 28 -
    // 23 = 5, so remainder 1 and quotient 1 give "Pitch Moment [Pressure]".
    return name.arg((moment ? moments : forces).at(int(offset % 4)), parts.at(int(offset / 4)));
}

QIcon CForceIntegrationDataFilter::getDataIdIcon(qint64 dataId) const
{
    if (dataId == DataId_FilterType)
        return QIcon(":/Icons/Filter.png");
    if (dataId == DataId_TimeIndex || dataId == DataId_TimeStep || dataId == DataId_PhysicalTime)
        return QIcon(":/Icons/time.png");
    return getVariablePositionIcon(1);
}

// Splits a sample index into subject and time position: with 3 subjects, sample 7 is subject 7 % 3
// = 1 at time position 7 / 3 = 2. The subject list must not be empty, or this divides by zero;
// callers check that and the index range first, and also handle a null result.
const SForceSegment* CForceIntegrationDataFilter::recordOf(qint64 sampleIndex) const
{
    const qint64 n = getSubjectIdList().size();
    return m_Cache.getRecord(int(sampleIndex % n), int(sampleIndex / n));
}

// Turns forces into coefficients: a dynamic pressure of 500 and an area of 2 divide a force of 250
// by 1000, giving 0.25. A product of zero yields 1, leaving the raw value rather than dividing by
// zero. Moments use the same divisor, with no reference length.
double CForceIntegrationDataFilter::divisor() const
{
    const double product =
        getPropertyValueDouble("DynamicPressure", 1.0) * getPropertyValueDouble("RefArea", 1.0);
    return product == 0.0 ? 1.0 : product;
}

// Derives one column from a raw record. The caller passes the settings in, so a loop over many
// samples reads the properties once; directions must point to three vectors.
double CForceIntegrationDataFilter::valueOf(const SForceSegment& record, qint64 dataId, double staticPressure,
                                            double divisor, const DVector3D* directions) const
{
    // Area depends on m_CutMissing while the forces below depend on m_Missing, so a sample can
    // show an area and still have no forces. Area is not divided by the reference values.
    if (dataId == DataId_Area)
        return record.m_CutMissing.isEmpty() ? record.m_dWeightedArea : NoSampleValue;
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (dataId == DataId_PhysicalTime)
        return record.m_dTimeCode;
    if (dataId == DataId_TimeStep)
        return simulation ? simulation->TimeCodeToTimeStep(record.m_dTimeCode) : NoSampleValue;
    if (dataId == DataId_TimeIndex)
        return simulation ? simulation->TimeCodeToTimeIndex(record.m_dTimeCode) : NoSampleValue;
    if (!isForceId(dataId) || !record.m_Missing.isEmpty())
        return NoSampleValue;
    const bool moment = dataId >= 23;
    const qint64 offset = dataId - (moment ? 23 : 3);
    const int part = int(offset / 4);
    const DVector3D normal = moment ? record.m_AreaMoment : record.m_AreaVector;
    const DVector3D pressure = moment ? record.m_PressureMoment : record.m_PressureForce;
    const DVector3D viscous = moment ? record.m_ViscousMoment : record.m_ViscousForce;
    DVector3D vector;
    // Static pressure acts as a uniform load on the integrated area vector, so it can be added
    // after integration. With area vector (2, 0, 0), static pressure 10, pressure force (5, 0, 0)
    // and viscous force (1, 0, 0), drag along x is 26 in total, 25 from pressure and 1 viscous,
    // before division.
    if (part == 0)
        vector = normal * staticPressure + pressure + viscous;
    else if (part == 1)
        vector = normal * staticPressure + pressure;
    else
        vector = viscous;
    return project(vector, directions[offset % 4]) / divisor;
}

QString CForceIntegrationDataFilter::getSampleNote(qint64 sampleIndex, qint64 dataId) const
{
    if (sampleIndex < 0 || sampleIndex >= m_nSampleCount || getSubjectIdList().isEmpty() ||
        (dataId != DataId_Area && !isForceId(dataId)))
        return QString();
    const SForceSegment* record = recordOf(sampleIndex);
    if (!record)
        return QString();
    // Picks the same text that valueOf tests for this column, so a missing value comes with its
    // reason. When nothing is missing, m_Doubt is returned as a remark on a value that is still
    // shown.
    const QString missing = dataId == DataId_Area ? record->m_CutMissing : record->m_Missing;
    return missing.isEmpty() ? record->m_Doubt : missing;
}

QString CForceIntegrationDataFilter::getSampleSubjectNote(qint64 sampleIndex) const
{
    const SForceSegment* record =
        sampleIndex < 0 || sampleIndex >= m_nSampleCount || getSubjectIdList().isEmpty() ? nullptr : recordOf(sampleIndex);
    return record ? record->m_CutMissing : QString();
}

double CForceIntegrationDataFilter::getSampleData(qint64 sampleIndex, qint64 dataId) const
{
    const QVector<qint64>& subjects = getSubjectIdList();
    if (dataId == -1 || sampleIndex < 0 || sampleIndex >= m_nSampleCount || subjects.isEmpty())
        return NoSampleValue;
    // Answered before the simulation lookup, so a single subject id can be read without a
    // simulation; the range version returns an empty list in that case.
    if (dataId == DataId_Subject)
        return double(subjects.at(int(sampleIndex % subjects.size())));
    if (!SimulationManager()->getSimulation(m_nSimulationId))
        return NoSampleValue;
    const SForceSegment* record = recordOf(sampleIndex);
    const SForceSegment none;
    const DVector3D directions[3] = {getProjectDirection(0), getProjectDirection(1), getProjectDirection(2)};
    // A null record is replaced by a default one, so valueOf can take a reference. Unknown ids end
    // there as NoSampleValue.
    return valueOf(record ? *record : none, dataId, getPropertyValueDouble("StaticPressure", 0.0), divisor(),
                   directions);
}

QVector<double> CForceIntegrationDataFilter::getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    QVector<double> values;
    const QVector<qint64>& subjects = getSubjectIdList();
    if (dataId == -1 || !SimulationManager()->getSimulation(m_nSimulationId) || range.x() > range.y() ||
        subjects.isEmpty())
        return values;
    // An unknown column gives an empty list, not a list of NoSampleValue entries.
    if (dataId != DataId_Subject && dataId != DataId_Area && dataId != DataId_TimeIndex &&
        dataId != DataId_TimeStep && dataId != DataId_PhysicalTime && !isForceId(dataId))
        return values;
    const double staticPressure = getPropertyValueDouble("StaticPressure", 0.0);
    const double d = divisor();
    const DVector3D directions[3] = {getProjectDirection(0), getProjectDirection(1), getProjectDirection(2)};
    const SForceSegment none;
    // The range includes both ends. Indexes outside the samples and, on request, invisible ones
    // are skipped without a filler, so position in the result is not the sample index: range 2 to
    // 5 over 5 samples gives at most three values.
    for (qint64 i = range.x(); i <= range.y(); ++i) {
        if (i < 0 || i >= m_nSampleCount)
            continue;
        if (visibleOnly && (i >= m_bVisibleList.size() || !m_bVisibleList.at(int(i))))
            continue;
        if (dataId == DataId_Subject) {
            values.append(double(subjects.at(int(i % subjects.size()))));
            continue;
        }
        const SForceSegment* record = recordOf(i);
        values.append(valueOf(record ? *record : none, dataId, staticPressure, d, directions));
    }
    return values;
}

QByteArray CForceIntegrationDataFilter::convertForceDataIdToByteArray(qint64 variableId) const
{
    return variableIdToBytes(variableId);
}

qint64 CForceIntegrationDataFilter::convertForceByteArrayToDataId(const QByteArray& bytes) const
{
    return variableIdFromBytes(bytes);
}

// Layout: base bytes, qint64 count of force variables with each as a byte
// array, the range-filter data ids (qint32 count, qint64 each), the subjects'
// identification bytes.
QByteArray CForceIntegrationDataFilter::saveToByteArray() const
{
    QVector<QByteArray> variables;
    // Variables are stored by identification instead of by id, which lets loading look up the id
    // that belongs to the variable at that time.
    for (qint64 variableId : m_nForceDataIdList)
        variables.append(convertForceDataIdToByteArray(variableId));
    CByteWriter writer;
    writeSurfaceBytes(writer, variables);
    return writer.bytes();
}

bool CForceIntegrationDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    CByteReader reader(bytes);
    SSurfaceBytes read;
    // Everything is parsed into a local structure first, so damaged bytes return false before any
    // member has changed.
    if (!readSurfaceBytes(reader, version, &read))
        return false;
    QVector<qint64> variables;
    for (const QByteArray& entry : read.variables)
        variables.append(convertForceByteArrayToDataId(entry));
    m_nForceDataIdList = variables;
    m_Cache.invalidateAll();
    restoreSurfaceBytes(read);
    // Runs after the variables and the restored surface state are in place, because the
    // integration uses both.
    updateBaseSamples();
    return true;
}

void CForceIntegrationDataFilter::modifyProperty(QString name)
{
    if (name == "SelectData") {
        CDataSourceDialog dialog(nullptr);
        dialog.setTitle("Select force coordinates");
        const QVector<qint64> ids = getForceDataIdList();
        QStringList names;
        QVector<QIcon> icons;
        for (qint64 id : ids) {
            names.append(getForceDataIdName(id));
            icons.append(getForceDataIdIcon(id));
        }
        dialog.initializeTree(ids, names, icons, ForceProperties, QPoint(1, 6), m_nForceDataIdList);
        // The dialog runs its own event loop, during which the filter may be deleted. The guarded
        // pointer is tested before any member is touched again.
        QPointer<CForceIntegrationDataFilter> self(this);
        if (Prompt().dialog(&dialog) == QDialog::Accepted && self)
            setForceDataIdList(dialog.getSelectedDataIdList(0));
        return;
    }
    if (name == "EvaluatedItems") {
        // A false result ends the edit here, without passing it on to the base class.
        if (!chooseSubjects("CanIntegrateForce"))
            return;
    } else if (name == "PivotPoint") {
        // The property name and component are stored before the signal, so that whoever receives
        // it finds the target of the pick already set.
        m_sPickPropertyName = name;
        m_nPickComponent = -1;
        emit SignalMouseClickReceiver(this);
    }
    CDataFilter::modifyProperty(name);
}

void CForceIntegrationDataFilter::propertyParameterChanged(QString name, QString key)
{
    // changeTimeProperty gets the first look; a name it handles skips the branches below, but the
    // base class is still told.
    if (key == "Value" && !changeTimeProperty(name)) {
        if (name == "PivotPoint") {
            // The pivot is built into the integrated moments, so they have to be computed again.
            // The settings in the next branch enter in valueOf, so announcing changed data is
            // enough for them.
            m_Cache.invalidateAll();
            updateBaseSamples();
        } else if (name == "StaticPressure" || name.startsWith("ProjectDirection") || name == "DynamicPressure" ||
                   name == "RefArea") {
            emit SignalSampleDataChanged(m_nId);
        }
    }
    CDataFilter::propertyParameterChanged(name, key);
}

// Changes the subject list alone. The sample count and visibility list still fit the old number of
// subjects until updateBaseSamples runs, which has to follow before samples are read; the same
// holds for removeSubjectId.
void CForceIntegrationDataFilter::addSubjectId(qint64 subjectId)
{
    m_Cache.addSubject(subjectId);
}

void CForceIntegrationDataFilter::removeSubjectId(qint64 subjectId)
{
    m_Cache.removeSubject(subjectId);
}

void CForceIntegrationDataFilter::setForceDataIdList(const QVector<qint64>& variableIds)
{
    // The comparison includes order, since position decides the role of a variable: swapping the U
    // and V entries counts as a change and integrates again.
    if (variableIds == m_nForceDataIdList)
        return;
    m_nForceDataIdList = variableIds;
    for (int k = 0; k < ForceProperties.size(); ++k)
        setPropertyValue(ForceProperties.at(k), getForceDataIdName(forceVariable(k)));
    m_Cache.invalidateAll();
    updateBaseSamples();
}

QVector<qint64> CForceIntegrationDataFilter::getForceDataIdList() const
{
    return getCandidateVariableIdList();
}

QString CForceIntegrationDataFilter::getForceDataIdName(qint64 variableId) const
{
    return variableName(variableId);
}

QIcon CForceIntegrationDataFilter::getForceDataIdIcon(qint64 variableId) const
{
    return variableIcon(variableId);
}

// Normalising makes only the direction of the typed vector count: "3, 0, 4" becomes (0.6, 0, 0.8),
// so forces are not scaled by its length. The three directions are independent and are not made
// perpendicular to one another.
DVector3D CForceIntegrationDataFilter::getProjectDirection(qint64 index) const
{
    if (index < 0 || index > 2)
        return DVector3D();
    return getPropertyValueDVector3D(QStringLiteral("ProjectDirection%1").arg(index), DefaultDirections[index])
        .normalized();
}

