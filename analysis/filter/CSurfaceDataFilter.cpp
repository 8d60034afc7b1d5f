/*
 * Keeps a filter over surface integrals in step with its surfaces, time and simulation name, and
 * turns its subjects and variables into bytes and back. The subject list and the cached integrals
 * live in the derived kind, reached here through virtual hooks. A new subject set and a deleted or
 * changed surface first go through those hooks and then end in one subjectsChanged call, while
 * time changes go straight to updateBaseSamples. Loading takes two steps: readSurfaceBytes fills a
 * structure, then restoreSurfaceBytes applies it without recomputing, which is left to the caller.
 */
#include "analysis/filter/CSurfaceDataFilter.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "framework/ISimulation.h"
#include "framework/NameLists.h"
#include "ui/panel/CCheckList.h"

#include <QDialog>
#include <QPointer>

#include <algorithm>

CSurfaceDataFilter::CSurfaceDataFilter(DataFilterType_e type, qint64 simulationId, qint64 viewId)
    : CDataFilter(type, simulationId, true)
{
    // The body calls no virtual hook, because the pure ones have no implementation until the
    // derived kind is built; the first updateBaseSamples is therefore that kind's job.
    m_nViewId = viewId;
    // With this as the receiver, Qt ends these connections when the filter is destroyed, so no
    // disconnect is needed.
    connect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted, this,
            &CSurfaceDataFilter::SlotSelectableDeleted);
    connect(SelectableManager(), &CSelectableManager::SignalUpdateSelectable, this,
            &CSurfaceDataFilter::SlotSelectableUpdated);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationTimeChanged, this,
            &CSurfaceDataFilter::SlotSimulationTimeChanged);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationNameChanged, this,
            &CSurfaceDataFilter::SlotSimulationNameChanged);
}

QByteArray CSurfaceDataFilter::convertDataIdToByteArray(qint64 dataId) const
{
    CByteWriter writer;
    writer << dataId;
    return writer.bytes();
}

qint64 CSurfaceDataFilter::convertByteArrayToDataId(const QByteArray& bytes) const
{
    // Bytes too short for an id give -1, the same result as a saved -1.
    CByteReader reader(bytes);
    qint64 dataId = -1;
    return reader.read(dataId) ? dataId : -1;
}

void CSurfaceDataFilter::setSubjectIdList(const QVector<qint64>& subjectIds)
{
    // This has to be a copy: getSubjectIdList returns a reference to the live list, which the add
    // and remove calls below alter while current is still being read.
    const QVector<qint64> current = getSubjectIdList();
    // Equal size plus containment compares the lists as sets, provided neither holds duplicates.
    // Current {3, 5} and new {5, 3} return here without recomputing, so a mere change of order has
    // no effect.
    if (subjectIds.size() == current.size() &&
        std::all_of(subjectIds.begin(), subjectIds.end(), [&](qint64 id) { return current.contains(id); }))
        return;
    // From {3, 5} to {5, 8} this adds 5 and 8, then removes 3. Because 5 is never removed its
    // cache can survive, but addSubjectId must accept an id that is already held.
    for (qint64 id : subjectIds)
        addSubjectId(id);
    for (qint64 id : current)
        if (!subjectIds.contains(id))
            removeSubjectId(id);
    subjectsChanged();
}

void CSurfaceDataFilter::subjectsChanged()
{
    updateBaseSamples();
}

QByteArray CSurfaceDataFilter::variableIdToBytes(qint64 variableId)
{
    // Negative ids are not looked up. They are written with an empty identification, as is an id
    // whose variable no longer exists.
    const IVariable* variable = variableId < 0 ? nullptr : VariableManager()->getVariable(variableId);
    CByteWriter writer;
    writer << variableId << (variable ? variable->saveIdentification() : QByteArray());
    return writer.bytes();
}

qint64 CSurfaceDataFilter::variableIdFromBytes(const QByteArray& bytes)
{
    CByteReader reader(bytes);
    qint64 variableId = -1;
    QByteArray identification;
    if (!reader.read(variableId) || !reader.read(identification))
        return -1;
    // The saved number only matters when negative: -3 comes back as -3. Otherwise the
    // identification alone decides, so a variable saved as 12 may return as 40 if that is its id
    // now.
    if (variableId < 0)
        return variableId;
    return VariableManager()->searchVariable(identification);
}

QString CSurfaceDataFilter::variableName(qint64 variableId)
{
    const IVariable* variable = variableId < 0 ? nullptr : VariableManager()->getVariable(variableId);
    return variable ? variable->getName() : QString();
}

QIcon CSurfaceDataFilter::variableIcon(qint64 variableId)
{
    const IVariable* variable = variableId < 0 ? nullptr : VariableManager()->getVariable(variableId);
    return getVariablePositionIcon(variable ? variable->getPosition() : 1);
}

QStringList CSurfaceDataFilter::variableNames(const QVector<qint64>& variableIds)
{
    // An unknown variable adds an empty name instead of being skipped, so names and icons keep the
    // same positions as the ids.
    QStringList names;
    for (qint64 id : variableIds)
        names.append(variableName(id));
    return names;
}

QVector<QIcon> CSurfaceDataFilter::variableIcons(const QVector<qint64>& variableIds)
{
    QVector<QIcon> icons;
    for (qint64 id : variableIds)
        icons.append(variableIcon(id));
    return icons;
}

QVector<qint64> CSurfaceDataFilter::getCandidateVariableIdList() const
{
    return VariableManager()->getVariableIdList(m_nSimulationId, false);
}

void CSurfaceDataFilter::writeSurfaceBytes(CByteWriter& writer, const QVector<QByteArray>& variables) const
{
    // The casts fix the stored widths, 8 bytes for this count and 4 for the range count. They must
    // stay equal to the types readSurfaceBytes reads into.
    writer << CDataFilter::saveToByteArray() << qint64(variables.size());
    for (const QByteArray& variable : variables)
        writer << variable;
    writer << qint32(m_nRangeDataIdList.size());
    for (qint64 dataId : m_nRangeDataIdList)
        writer << dataId;
    writer << SelectableManager()->saveSelectableIdentification(getSubjectIdList());
}

bool CSurfaceDataFilter::readSurfaceBytes(CByteReader& reader, double version, SSurfaceBytes* bytes)
{
    QByteArray base;
    // The base is loaded here, before the rest has been read, and a later false does not undo it;
    // a caller that must stay unchanged on failure has to keep the former state itself.
    if (!reader.read(base) || !CDataFilter::loadFromByteArray(base, version))
        return false;
    // Each variable is a length-prefixed byte array (4 bytes at least), each range id 8 bytes.
    qint64 variableCount = 0;
    if (!reader.readCount(variableCount, 4))
        return false;
    for (qint64 k = 0; k < variableCount; ++k) {
        QByteArray entry;
        if (!reader.read(entry))
            return false;
        bytes->variables.append(entry);
    }
    qint32 rangeCount = 0;
    // The limit protects the resize below: with 24 bytes left, a count of 4 ids needs 32 and is
    // refused.
    if (!reader.readCount(rangeCount, 8))
        return false;
    bytes->rangeIds.resize(rangeCount);
    for (qint64& dataId : bytes->rangeIds)
        if (!reader.read(dataId))
            return false;
    return reader.read(bytes->subjects);
}

void CSurfaceDataFilter::restoreSurfaceBytes(const SSurfaceBytes& bytes)
{
    // The ranges come with the base bytes; a list that does not fit them is left as the base read it.
    if (bytes.rangeIds.size() == m_rangeList.size())
        m_nRangeDataIdList = bytes.rangeIds;
    // Subjects already held stay, since this only adds.
    for (qint64 subjectId :
         SelectableManager()->getSelectableFromIdentification(bytes.subjects, m_nViewId, m_nSimulationId))
        addSubjectId(subjectId);
}

int CSurfaceDataFilter::subjectIndexOf(const ISelectable* selectable) const
{
    // The manager reports selectables of other views and simulations too. The null check and the
    // -1 from indexOf let callers test a single negative result.
    if (!selectable || selectable->getSimulationId() != m_nSimulationId || selectable->getViewId() != m_nViewId)
        return -1;
    return getSubjectIdList().indexOf(selectable->getSelectableId());
}

bool CSurfaceDataFilter::chooseSubjects(const char* parameter)
{
    QVector<ISelectable*> selectables;
    for (ISelectable* selectable : SelectableManager()->getAllSimulationSelectableList(m_nViewId, m_nSimulationId))
        if (selectable->getParameterBool(parameter, false))
            selectables.append(selectable);
    CCheckList dialog(nullptr);
    dialog.setWindowTitle("Evaluated Items");
    dialog.initializeList(true, m_nSimulationId, m_nViewId, "Selected examined items", selectables,
                          getSubjectIdList(), {});
    // The filter can be deleted while the dialog is open. The QPointer then turns null, and false
    // tells the caller to touch no member any more; a cancelled dialog returns true with the
    // subjects unchanged.
    QPointer<CSurfaceDataFilter> self(this);
    const int result = Prompt().dialog(&dialog);
    if (!self)
        return false;
    if (result == QDialog::Accepted)
        setSubjectIdList(dialog.getResultIds());
    return true;
}

bool CSurfaceDataFilter::changeTimeProperty(const QString& name)
{
    if (name == "BindToCurrentTime") {
        const bool bound = getPropertyValueBool("BindToCurrentTime", true);
        setPropertyVisible("TimeIndexMin", !bound);
        setPropertyVisible("TimeIndexMax", !bound);
    } else if (name == "TimeIndexMin" || name == "TimeIndexMax") {
        const bool start = name == "TimeIndexMin";
        const QString other = start ? "TimeIndexMax" : "TimeIndexMin";
        const QPoint range = getDataProperty(other).getParameterQPoint("Range", QPoint(999999, 999999));
        const qint64 value = getPropertyValueInt(name, 999999);
        // Each end bounds the other, which keeps the range in order: setting TimeIndexMin to 4
        // makes the range of TimeIndexMax start at 4, and setting TimeIndexMax to 9 makes that of
        // TimeIndexMin end at 9.
        setPropertyParameter(other, "Range", start ? QPoint(int(value), range.y()) : QPoint(range.x(), int(value)));
    } else {
        return false;
    }
    updateBaseSamples();
    return true;
}

void CSurfaceDataFilter::SlotSelectableDeleted(ISelectable* pSelectable)
{
    // The selectable must still be readable when the signal arrives, because subjectIndexOf asks
    // it for its ids.
    const int index = subjectIndexOf(pSelectable);
    if (index < 0)
        return;
    removeSubjectId(getSubjectIdList().at(index));
    subjectsChanged();
}

void CSurfaceDataFilter::SlotSelectableUpdated(ISelectable* pSelectable)
{
    const int index = subjectIndexOf(pSelectable);
    if (index < 0)
        return;
    // The surface changed: none of its integrals holds any more.
    invalidateSubject(getSubjectIdList().at(index));
    subjectsChanged();
}

void CSurfaceDataFilter::SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId)
{
    // With a fixed time range the current time does not enter the samples, so the change is
    // ignored.
    if (viewId == m_nViewId && simulationId == m_nSimulationId && getPropertyValueBool("BindToCurrentTime", true))
        updateBaseSamples();
}

void CSurfaceDataFilter::SlotSimulationNameChanged(qint64 simulationId)
{
    if (simulationId != m_nSimulationId)
        return;
    // Only the shown text changes and nothing is recomputed; if the simulation is not found, the
    // former name stays.
    if (const ISimulation* simulation = SimulationManager()->getSimulation(simulationId))
        setPropertyValue("SimulationName", simulation->getName());
}
