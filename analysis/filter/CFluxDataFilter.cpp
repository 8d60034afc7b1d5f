/*
 * Provides flux integrals over chosen surfaces of a simulation as samples, one for each pair of
 * time code and subject. updateBaseSamples() fills the cache through integrateScalar(), resets the
 * sample flags, applies the filter rule and announces the new data. The reading methods split a
 * sample index into subject and time position and look up the cached record. Whatever changes the
 * four flux coordinates must invalidate the cache before it updates the samples.
 */
#include "analysis/filter/CFluxDataFilter.h"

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
const QString DataCategory = QStringLiteral("Sample Data");
const QString TimeCategory = QStringLiteral("Sample Time");

// The order is a contract: position k here is position k in m_nFluxDataIdList, in the captions and
// in the arguments of integrateScalar(), so 0 is the scalar and 1 to 3 are U, V and W.
const QStringList FluxProperties{"Scalar", "U", "V", "W"};
const QStringList FluxCaptions{"Scalar Coordinate", "U Coordinate", "V Coordinate", "W Coordinate"};

// The values fill -15 to -8 without a gap, and hasValue() relies on that. A new id outside this
// run needs a change there.
enum : qint64
{
    DataId_Flux = -11,
    DataId_Area = -12,
    DataId_NormalX = -13,
    DataId_NormalY = -14,
    DataId_NormalZ = -15,
    DataId_TimeIndex = -8,
    DataId_TimeStep = -9,
    DataId_PhysicalTime = -10
};
} // namespace

// The simulation comes before the view here, while a Creator of the manager receives the view
// first, so a creator has to swap them. The sheet is built before the filter joins the list, so it
// is complete when the filter becomes reachable there.
CFluxDataFilter::CFluxDataFilter(qint64 simulationId, qint64 viewId, bool addToManager)
    : CSurfaceDataFilter(DataFilterType_Flux, simulationId, viewId)
{
    initializeProperties();
    if (addToManager)
        DataFilterManager()->addDataFilter(this);
}

CFluxDataFilter::~CFluxDataFilter() = default;

void CFluxDataFilter::initializeProperties()
{
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    // Without a simulation one time code is assumed, which hides the time entries below.
    const qint64 codes = simulation ? simulation->getTimeCodeCount() : 1;
    const auto text = [this](const QString& category, const QString& name, const QString& caption,
                             const QString& value) {
        setDataProperty(CDataProperty::TextProperty(category, name, caption, true, "Not Set", value, Validator_None));
    };
    setCategoryIcon(SourceCategory, QString());
    text(SourceCategory, "SimulationName", "Simulation", simulation ? simulation->getName() : QString());
    setDataProperty(CDataProperty::TextButtonProperty(SourceCategory, "EvaluatedItems", "Evaluated Items", "Not Set",
                                                      QString(), QString::number(getSubjectIdList().size()), true,
                                                      Validator_None));
    setCategoryIcon(DataCategory, QString());
    setDataProperty(CDataProperty(DataCategory, "SelectData", "Select Data", PropertyButton, QString()));
    for (int k = 0; k < FluxProperties.size(); ++k)
        text(DataCategory, FluxProperties.at(k), FluxCaptions.at(k), getFluxDataIdName(fluxVariable(k)));
    setCategoryIcon(TimeCategory, ":/Icons/time.png");
    setDataProperty(CDataProperty(TimeCategory, "BindToCurrentTime", "Current Time Step", PropertyCheckBox, "1"));
    // Both limits count from 1 and start at the full range: 5 time codes give 1 to 5.
    setDataProperty(CDataProperty::SpinBoxProperty(TimeCategory, "TimeIndexMin", "Start Index",
                                                   QPoint(1, int(codes)), QString(), "1", false));
    setDataProperty(CDataProperty::SpinBoxProperty(TimeCategory, "TimeIndexMax", "End Index", QPoint(1, int(codes)),
                                                   QString(), QString::number(codes), false));
    // With fewer than two time codes there is no time to choose, so all three entries are hidden.
    for (const char* name : {"BindToCurrentTime", "TimeIndexMin", "TimeIndexMax"})
        getDataProperty(name).setParameter("IsHiddenData", codes < 2, false);
    // The check box for the current time step starts ticked, so the two range limits start out
    // invisible.
    for (const char* name : {"TimeIndexMin", "TimeIndexMax"})
        getDataProperty(name).setParameter("IsVisible", false, true);
}

qint64 CFluxDataFilter::fluxVariable(int index) const
{
    // Coordinates that were not picked read as -1. With a list of 12 and 5, the scalar is 12, U is
    // 5, and V and W are -1. The index must not be negative.
    return index < m_nFluxDataIdList.size() ? m_nFluxDataIdList.at(index) : -1;
}

void CFluxDataFilter::updateBaseSamples()
{
    // Without the simulation nothing can be integrated; the samples stay as they are and no signal
    // is sent.
    if (!SimulationManager()->getSimulation(m_nSimulationId))
        return;
    // Must come first, as both the cache update and the sample count below depend on this list.
    m_dTimeCodeList = buildTimeCodeList();
    const QVector<qint64>& subjects = getSubjectIdList();
    for (int j = 0; j < subjects.size(); ++j) {
        // The cast gives null when the subject is no longer registered or is not a CSelectable.
        const auto* selectable = dynamic_cast<const CSelectable*>(
            SelectableManager()->getSelectable(m_nViewId, m_nSimulationId, subjects.at(j)));
        m_Cache.update(j, m_dTimeCodeList, [&](double timeCode) {
            // Such a subject gets a default record instead of being left out, so the subjects
            // after it keep their place in the sample numbering.
            if (!selectable)
                return SScalarIntegral();
            return selectable->integrateScalar(fluxVariable(0), fluxVariable(1), fluxVariable(2), fluxVariable(3),
                                               timeCode);
        });
    }

    // Samples run through all subjects of the first time code, then those of the next. With 3 time
    // codes and 2 subjects there are 6 samples, and sample 5 is time position 2, subject 1.
    const qint64 total = qint64(m_dTimeCodeList.size()) * subjects.size();
    m_bVisibleList.resize(int(total));
    // The selection starts empty because an old sample index may now stand for another subject or
    // time. The visible flags are only resized here; applyFilter() works on them below.
    m_bSelectedList = QVector<bool>(int(total), false);
    m_nSampleCount = total;
    m_nSubSampleList.clear();
    setPropertyValue("EvaluatedItems", QString::number(subjects.size()));
    // Runs after the count and the flags have their new size and before the signal, so that
    // receivers read flags that fit the new samples.
    applyFilter(0, true);
    emit SignalSampleDataChanged(m_nId);
}

void CFluxDataFilter::applyFilter(qint64 reportLimit, bool notify)
{
    applyFilterRule(reportLimit, notify);
}

QVector<qint64> CFluxDataFilter::getDataIdList() const
{
    QVector<qint64> ids{DataId_Subject, DataId_Flux, DataId_Area, DataId_NormalX, DataId_NormalY, DataId_NormalZ};
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    // Uses the same limit of two time codes that hides the time entries in the sheet.
    if (simulation && simulation->getTimeCodeCount() >= 2)
        ids += QVector<qint64>{DataId_TimeIndex, DataId_TimeStep, DataId_PhysicalTime};
    return ids;
}

QString CFluxDataFilter::getDataIdName(qint64 dataId) const
{
    switch (dataId) {
    case DataId_Subject: return QStringLiteral("Subject");
    case DataId_Flux: return QStringLiteral("Flux");
    case DataId_Area: return QStringLiteral("Area");
    case DataId_NormalX: return QStringLiteral("Int(S * Nx)");
    case DataId_NormalY: return QStringLiteral("Int(S * Ny)");
    case DataId_NormalZ: return QStringLiteral("Int(S * Nz)");
    case DataId_TimeIndex: return QStringLiteral("Time Index");
    case DataId_TimeStep: return QStringLiteral("Time Step");
    case DataId_PhysicalTime: return QStringLiteral("Physical Time");
    case DataId_FilterType: return QStringLiteral("Filter Type");
    default: return QString();
    }
}

QIcon CFluxDataFilter::getDataIdIcon(qint64 dataId) const
{
    switch (dataId) {
    case DataId_Subject: return QIcon();
    case DataId_Area: return getVariablePositionIcon(1);
    case DataId_TimeIndex:
    case DataId_TimeStep:
    case DataId_PhysicalTime: return QIcon(":/Icons/time.png");
    case DataId_FilterType: return QIcon(":/Icons/Filter.png");
    // Covers the flux and the three normal integrals, and also ids this filter does not know.
    default: return QIcon(":/Icons/flux.png");
    }
}

bool CFluxDataFilter::hasValue(qint64 dataId)
{
    // A range test from DataId_NormalZ (-15) up to DataId_TimeIndex (-8); DataId_Flux at -11 lies
    // inside it.
    return dataId == DataId_Subject || (dataId >= DataId_NormalZ && dataId <= DataId_TimeIndex);
}

// Callers must make sure that there is a subject, since the index is divided by their number, and
// that the index is within the sample count.
double CFluxDataFilter::valueOf(qint64 sampleIndex, qint64 dataId, const ISimulation& simulation) const
{
    const QVector<qint64>& subjects = getSubjectIdList();
    // With 3 subjects, sample 7 is subject 1 (7 % 3) at time position 2 (7 / 3).
    const int subject = int(sampleIndex % subjects.size());
    if (dataId == DataId_Subject)
        return double(subjects.at(subject));
    const SScalarIntegral* cached = m_Cache.getRecord(subject, int(sampleIndex / subjects.size()));
    const SScalarIntegral record = cached ? *cached : SScalarIntegral();
    // Asked before a figure is read, so that value and note agree: getSampleNote() uses the same
    // reasons.
    if (!missingReason(record, dataId).isEmpty())
        return NoSampleValue;
    switch (dataId) {
    case DataId_Flux: return record.m_dFlux;
    case DataId_Area: return record.m_dArea;
    case DataId_NormalX: return record.m_ScalarNormal.x;
    case DataId_NormalY: return record.m_ScalarNormal.y;
    case DataId_NormalZ: return record.m_ScalarNormal.z;
    // The time figures are derived from the record's time code; the physical time is that code
    // itself.
    case DataId_TimeIndex: return simulation.TimeCodeToTimeIndex(record.m_dTimeCode);
    case DataId_TimeStep: return simulation.TimeCodeToTimeStep(record.m_dTimeCode);
    case DataId_PhysicalTime: return record.m_dTimeCode;
    default: return NoSampleValue;
    }
}

QString CFluxDataFilter::missingReason(const SScalarIntegral& record, qint64 dataId)
{
    // The reasons are layered. A missing cut voids all five surface figures, a missing scalar
    // voids the flux and the three normal integrals, and a missing flux voids just the flux. So a
    // record with only m_ScalarMissing set still gives its area. Time figures have no reason here.
    if (dataId == DataId_Area || dataId == DataId_Flux || dataId == DataId_NormalX || dataId == DataId_NormalY ||
        dataId == DataId_NormalZ) {
        if (!record.m_CutMissing.isEmpty())
            return record.m_CutMissing;
    }
    if (dataId == DataId_NormalX || dataId == DataId_NormalY || dataId == DataId_NormalZ)
        return record.m_ScalarMissing;
    if (dataId == DataId_Flux)
        return record.m_ScalarMissing.isEmpty() ? record.m_FluxMissing : record.m_ScalarMissing;
    return QString();
}

QString CFluxDataFilter::getSampleNote(qint64 sampleIndex, qint64 dataId) const
{
    const QVector<qint64>& subjects = getSubjectIdList();
    // The test for no subjects must precede the modulo and the division below.
    if (sampleIndex < 0 || sampleIndex >= m_nSampleCount || subjects.isEmpty())
        return QString();
    const SScalarIntegral* record =
        m_Cache.getRecord(int(sampleIndex % subjects.size()), int(sampleIndex / subjects.size()));
    if (!record)
        return QString();
    const QString missing = missingReason(*record, dataId);
    // Every figure over the surface counts what it stands on.
    const bool overSurface = dataId == DataId_Area || dataId == DataId_Flux || dataId == DataId_NormalX ||
                             dataId == DataId_NormalY || dataId == DataId_NormalZ;
    // A doubt is reported only for a figure that exists; a missing one gives its reason instead.
    return missing.isEmpty() && overSurface ? record->m_Doubt : missing;
}

QString CFluxDataFilter::getSampleSubjectNote(qint64 sampleIndex) const
{
    const QVector<qint64>& subjects = getSubjectIdList();
    if (sampleIndex < 0 || sampleIndex >= m_nSampleCount || subjects.isEmpty())
        return QString();
    const SScalarIntegral* record =
        m_Cache.getRecord(int(sampleIndex % subjects.size()), int(sampleIndex / subjects.size()));
    // Reports the cut alone, because that reason concerns the subject as a whole and not one
    // chosen figure.
    return record ? record->m_CutMissing : QString();
}

double CFluxDataFilter::getSampleData(qint64 sampleIndex, qint64 dataId) const
{
    if (dataId == -1 || sampleIndex < 0 || sampleIndex >= m_nSampleCount || getSubjectIdList().isEmpty())
        return NoSampleValue;
    // Answered before the simulation is looked up, so the subject id can be read even without one.
    if (dataId == DataId_Subject)
        return double(getSubjectIdList().at(int(sampleIndex % getSubjectIdList().size())));
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (!simulation)
        return NoSampleValue;
    return valueOf(sampleIndex, dataId, *simulation);
}

QVector<double> CFluxDataFilter::getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    QVector<double> values;
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    // Unlike the single read, an id without values gives an empty list here, not NoSampleValue.
    if (dataId == -1 || !simulation || !hasValue(dataId) || getSubjectIdList().isEmpty())
        return values;
    // Both ends of the range are included and indices outside the samples are skipped: 2 to 5 with
    // 4 samples gives samples 2 and 3. Skipping depends on the index and not on the data id, so
    // lists fetched for two ids with the same range and flag line up entry by entry. A missing
    // figure keeps its entry as NoSampleValue.
    for (qint64 i = range.x(); i <= range.y(); ++i) {
        if (i < 0 || i >= m_nSampleCount)
            continue;
        if (visibleOnly && (i >= m_bVisibleList.size() || !m_bVisibleList.at(int(i))))
            continue;
        values.append(valueOf(i, dataId, *simulation));
    }
    return values;
}

QByteArray CFluxDataFilter::convertFluxDataIdToByteArray(qint64 variableId) const
{
    return variableIdToBytes(variableId);
}

qint64 CFluxDataFilter::convertFluxByteArrayToDataId(const QByteArray& bytes) const
{
    return variableIdFromBytes(bytes);
}

// Layout: base bytes, qint64 count of flux coordinates with each as a byte
// array, the range-filter data ids (qint32 count, qint64 each), the subjects'
// identification bytes.
QByteArray CFluxDataFilter::saveToByteArray() const
{
    QVector<QByteArray> variables;
    // Written in coordinate order, because an entry's position is what tells the scalar from U, V
    // and W on loading.
    for (qint64 variableId : m_nFluxDataIdList)
        variables.append(convertFluxDataIdToByteArray(variableId));
    CByteWriter writer;
    writeSurfaceBytes(writer, variables);
    return writer.bytes();
}

bool CFluxDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    CByteReader reader(bytes);
    SSurfaceBytes read;
    // The bytes go into a local structure, and the coordinates, cache and samples are touched only
    // after a complete read.
    if (!readSurfaceBytes(reader, version, &read))
        return false;
    QVector<qint64> variables;
    for (const QByteArray& entry : read.variables)
        variables.append(convertFluxByteArrayToDataId(entry));
    // Set directly, not through setFluxDataIdList(), which would return early for an equal list or
    // else compute samples before the saved subjects are back.
    m_nFluxDataIdList = variables;
    for (int k = 0; k < FluxProperties.size(); ++k)
        setPropertyValue(FluxProperties.at(k), getFluxDataIdName(fluxVariable(k)));
    m_Cache.invalidateAll();
    // Has to come before updateBaseSamples(), which walks the subject list.
    restoreSurfaceBytes(read);
    updateBaseSamples();
    return true;
}

void CFluxDataFilter::modifyProperty(QString name)
{
    if (name == "SelectData") {
        CDataSourceDialog dialog(nullptr);
        dialog.setTitle("Select flux coordinates");
        dialog.initializeTree(getFluxDataIdList(), getFluxDataIdNameList(), getFluxDataIdIconList(), FluxProperties,
                              QPoint(1, 4), m_nFluxDataIdList);
        // The dialog runs its own event loop, in which this filter may be deleted. The pointer
        // then turns null and no member is touched after the dialog closes.
        QPointer<CFluxDataFilter> self(this);
        if (Prompt().dialog(&dialog) == QDialog::Accepted && self)
            setFluxDataIdList(dialog.getSelectedDataIdList(0));
        return;
    }
    if (name == "EvaluatedItems") {
        chooseSubjects("CanIntegrateScalar");
        return;
    }
    CDataFilter::modifyProperty(name);
}

void CFluxDataFilter::propertyParameterChanged(QString name, QString key)
{
    // Sheet changes arrive here for other keys as well, such as IsVisible; just a new value can
    // alter the time choice. The base class gets every change afterwards.
    if (key == "Value")
        changeTimeProperty(name);
    CDataFilter::propertyParameterChanged(name, key);
}

void CFluxDataFilter::addSubjectId(qint64 subjectId)
{
    // Changes just the cache. The sample count and flags follow with the next updateBaseSamples().
    m_Cache.addSubject(subjectId);
}

void CFluxDataFilter::removeSubjectId(qint64 subjectId)
{
    m_Cache.removeSubject(subjectId);
}

void CFluxDataFilter::setFluxDataIdList(const QVector<qint64>& variableIds)
{
    // An unchanged choice, for example a dialog accepted as it was, costs no new integration.
    if (variableIds == m_nFluxDataIdList)
        return;
    m_nFluxDataIdList = variableIds;
    for (int k = 0; k < FluxProperties.size(); ++k)
        setPropertyValue(FluxProperties.at(k), getFluxDataIdName(fluxVariable(k)));
    // The cache update is given subject and time codes but not the coordinates, so it could not
    // tell that its records belong to the old choice.
    m_Cache.invalidateAll();
    updateBaseSamples();
}

QVector<qint64> CFluxDataFilter::getFluxDataIdList() const
{
    return getCandidateVariableIdList();
}

QStringList CFluxDataFilter::getFluxDataIdNameList() const
{
    // Names and icons are both built from getFluxDataIdList(), so entry i of each belongs to id i;
    // the selection dialog takes the three lists side by side.
    return variableNames(getFluxDataIdList());
}

QVector<QIcon> CFluxDataFilter::getFluxDataIdIconList() const
{
    return variableIcons(getFluxDataIdList());
}

QString CFluxDataFilter::getFluxDataIdName(qint64 variableId) const
{
    return variableName(variableId);
}

QIcon CFluxDataFilter::getFluxDataIdIcon(qint64 variableId) const
{
    return variableIcon(variableId);
}

