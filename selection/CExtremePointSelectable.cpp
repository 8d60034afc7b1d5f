/*
 * Marks the place where a variable is lowest or highest over a set of subject selectables. Three
 * lists run in parallel, by the same index: the subject ids, their extreme records, and flags
 * telling which records are up to date. Changes to the subjects, the variable or the time code
 * clear flags or entries, updateAllExtremeData searches again where a flag is clear, and
 * updateCoordinate then moves or masks the point and announces it. The records must be refreshed
 * before updateCoordinate, since a record whose flag is clear is left out of the choice.
 */
#include "selection/CExtremePointSelectable.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "view/CPointDrawable.h"

#include <cfloat>

CExtremePointSelectable::CExtremePointSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                                 bool registerNow)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    setColumnCount(2);
    setMask(mask);
    setBaseMask(4);
    setBaseDataDockMask(4);
    m_pPointDrawable = new CPointDrawable(simulationId, viewId, itemId);
    m_pPointDrawable->setSelectable(this);
    m_pDrawableList.append(m_pPointDrawable);
    // There are no subjects yet, so nothing is searched and updateCoordinate leaves the point
    // masked until a subject with a valid record is added.
    updateAllExtremeData();
    updateCoordinate();
    if (registerNow)
        SelectableManager()->addSelectable(this);
    connect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted, this,
            &CExtremePointSelectable::SlotSelectableDeleted);
    connect(SelectableManager(), &CSelectableManager::SignalUpdateSelectable, this,
            &CExtremePointSelectable::SlotSelectableChanged);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationTimeChanged, this,
            &CExtremePointSelectable::SlotSimulationTimeChanged);
}

CExtremePointSelectable::~CExtremePointSelectable()
{
    // No signal of either manager may reach the slots once this part of the object is being
    // destroyed, since they work on its lists and its drawable.
    disconnect(SelectableManager(), nullptr, this, nullptr);
    disconnect(SimulationManager(), nullptr, this, nullptr);
}

void CExtremePointSelectable::addSubjectId(qint64 id)
{
    // An id already listed is left alone. A second entry would never be refreshed, because
    // updateExtremeData finds a subject by its first position.
    if (m_nSubjectIdList.contains(id))
        return;
    m_nSubjectIdList.append(id);
    m_bCurrentList.append(false);
    m_ExtremeList.append(SScalarExtreme());
    updateExtremeData(id);
    updateCoordinate();
}

void CExtremePointSelectable::setSubjectIdList(const QVector<qint64>& ids)
{
    m_nSubjectIdList = ids;
    // Clearing the flags matters because resize keeps old records in their places, where they may
    // now stand beside a different subject's id.
    m_bCurrentList.fill(false, ids.size());
    m_ExtremeList.resize(ids.size());
    updateAllExtremeData();
    updateCoordinate();
}

// Removes the entry from all three lists at the same index, which keeps them aligned, but leaves
// the point where it is. The caller runs updateCoordinate, so removing many subjects moves and
// announces the point once.
bool CExtremePointSelectable::dropSubject(qint64 id)
{
    const int index = m_nSubjectIdList.indexOf(id);
    if (index < 0)
        return false;
    m_nSubjectIdList.remove(index);
    m_bCurrentList.remove(index);
    m_ExtremeList.remove(index);
    return true;
}

void CExtremePointSelectable::removeSubjectId(qint64 id)
{
    if (dropSubject(id))
        updateCoordinate();
}

void CExtremePointSelectable::removeSubjectIdList(const QVector<qint64>& ids)
{
    for (qint64 id : ids)
        dropSubject(id);
    updateCoordinate();
}

void CExtremePointSelectable::setExtremeVariable(qint64 variableId)
{
    // The kept identification is dropped even when the id stays the same: an explicit choice,
    // including -1 for none, replaces a variable that a load could not find.
    m_KeptVariable.clear();
    if (variableId == m_nVariableId)
        return;
    m_nVariableId = variableId;
    m_bCurrentList.fill(false);
    updateAllExtremeData();
    updateCoordinate();
}

void CExtremePointSelectable::setExtremeOperator(Extreme_e op)
{
    if (op == m_nOperator)
        return;
    // Nothing is searched again, because each record holds both the minimum and the maximum; only
    // the choice among the records changes.
    m_nOperator = op;
    updateCoordinate();
}

void CExtremePointSelectable::updateExtremeData(qint64 id)
{
    const int index = m_nSubjectIdList.indexOf(id);
    if (index < 0)
        return;
    const ISelectable* subject = SelectableManager()->getSelectable(getViewId(), getSimulationId(), id);
    const CSelectable* selectable = dynamic_cast<const CSelectable*>(subject);
    // The flag is set even if the subject is not found or is no CSelectable. Such a subject gets a
    // default record and is not looked up again until something clears its flag.
    m_bCurrentList[index] = true;
    m_ExtremeList[index] = selectable ? selectable->getScalarExtreme(m_nVariableId) : SScalarExtreme();
}

void CExtremePointSelectable::updateAllExtremeData()
{
    for (int index = 0; index < m_nSubjectIdList.size(); ++index)
        if (!m_bCurrentList.at(index))
            updateExtremeData(m_nSubjectIdList.at(index));
}

qint64 CExtremePointSelectable::getExtremeIndex() const
{
    // Any other operator value, as a load could bring in, gives no winner, and the point is then
    // masked.
    if (m_nOperator != Extreme_Minimum && m_nOperator != Extreme_Maximum)
        return -1;
    const bool minimum = m_nOperator == Extreme_Minimum;
    double best = minimum ? DBL_MAX : -DBL_MAX;
    qint64 winner = -1;
    for (int index = 0; index < m_ExtremeList.size(); ++index) {
        const SScalarExtreme& record = m_ExtremeList.at(index);
        if (!m_bCurrentList.at(index) || !record.isValid())
            continue;
        // The comparison is strict, so the first of equal subjects wins: minima of 3, 1.5 and 1.5
        // give index 1. A NaN compares false and can never win.
        if (minimum ? record.m_dMin < best : record.m_dMax > best) {
            best = minimum ? record.m_dMin : record.m_dMax;
            winner = index;
        }
    }
    return winner;
}

SScalarExtreme CExtremePointSelectable::winner() const
{
    const qint64 index = getExtremeIndex();
    return index < 0 ? SScalarExtreme() : m_ExtremeList.at(int(index));
}

// Picks one field of the winning record, the minimum's or the maximum's by the operator, so the
// four getters below share one choice. Without a winner the field comes from a default record;
// callers that need to tell the difference ask getExtremeIndex.
template <class T> T CExtremePointSelectable::winnerEntry(T SScalarExtreme::*minimum, T SScalarExtreme::*maximum) const
{
    const SScalarExtreme record = winner();
    return record.*(m_nOperator == Extreme_Minimum ? minimum : maximum);
}

DVector3D CExtremePointSelectable::getExtremeXYZ() const
{
    return winnerEntry(&SScalarExtreme::m_MinXYZ, &SScalarExtreme::m_MaxXYZ);
}

double CExtremePointSelectable::getExtremeValue() const
{
    return winnerEntry(&SScalarExtreme::m_dMin, &SScalarExtreme::m_dMax);
}

IVector3D CExtremePointSelectable::getExtremeIJK() const
{
    return winnerEntry(&SScalarExtreme::m_MinIJK, &SScalarExtreme::m_MaxIJK);
}

qint64 CExtremePointSelectable::getExtremeSelectableId() const
{
    return winnerEntry(&SScalarExtreme::m_nMinSelectableId, &SScalarExtreme::m_nMaxSelectableId);
}

// Every call announces a change of this selectable, even if the point did not move, so callers
// that change several things call it once at the end.
void CExtremePointSelectable::updateCoordinate()
{
    if (!m_pPointDrawable)
        return;
    if (getExtremeIndex() < 0) {
        m_pPointDrawable->setIsMasked(true);
    } else {
        m_pPointDrawable->setIsMasked(false);
        m_pPointDrawable->setXYZ(getExtremeXYZ());
    }
    SelectableManager()->updateSelectable(this);
}

QString CExtremePointSelectable::getColumnText(qint64 column) const
{
    if (column == 0) {
        const IVariable* variable = m_nVariableId == -1 ? nullptr : VariableManager()->getVariable(m_nVariableId);
        return QString("%1(%2)").arg(m_nOperator == Extreme_Minimum ? "MIN" : "MAX",
                                     variable ? variable->getName() : QString("Not Set"));
    }
    if (column == 1) {
        const double value = getExtremeValue();
        // A value at either limit of double stands for no result and shows as a dash. Others get
        // six significant digits: 1234567 shows as 1.23457e+06.
        return value == DBL_MAX || value == -DBL_MAX ? QString("-") : QString::number(value, 'g', 6);
    }
    return QString();
}

QString CExtremePointSelectable::getStatusbarString() const
{
    return getLabel();
}

void CExtremePointSelectable::writeDispTo(CByteWriter& writer) const
{
    writer << saveDispToByteArray();
}

QByteArray CExtremePointSelectable::saveDispToByteArray() const
{
    const IVariable* variable = m_nVariableId == -1 ? nullptr : VariableManager()->getVariable(m_nVariableId);
    CByteWriter writer;
    writer << CSelectable::saveDispToByteArray() << SelectableManager()->saveSelectableIdentification(m_nSubjectIdList)
           << (variable ? variable->saveIdentification() : m_KeptVariable) << qint64(m_nOperator);
    return writer.bytes();
}

bool CExtremePointSelectable::loadDispFromByteArray(const QByteArray& bytes, double version)
{
    if (bytes == saveDispToByteArray())
        return true;
    CByteReader reader(bytes);
    QByteArray base;
    QByteArray subjects;
    QByteArray variable;
    qint64 op = 0;
    // All four parts are read, in the order they were saved, before anything is applied; bytes
    // that end too soon change nothing.
    if (!reader.read(base) || !reader.read(subjects) || !reader.read(variable) || !reader.read(op))
        return false;
    if (!CSelectable::loadDispFromByteArray(base, version))
        return false;
    const QVector<qint64> ids =
        SelectableManager()->getSelectableFromIdentification(subjects, getViewId(), getSimulationId());
    // The lists are emptied together and refilled through addSubjectId, which leaves out repeated
    // ids and keeps the three in step.
    m_nSubjectIdList.clear();
    m_bCurrentList.clear();
    m_ExtremeList.clear();
    for (qint64 id : ids)
        addSubjectId(id);
    m_nVariableId = VariableManager()->searchVariable(variable);
    // An identification that matches no variable here is kept for the next save; a found one needs
    // no copy, as it can be asked for again.
    m_KeptVariable = m_nVariableId == -1 ? variable : QByteArray();
    m_nOperator = Extreme_e(op);
    // The records filled while adding the subjects were searched with the previous variable, so
    // each one is marked stale and searched again for the loaded one.
    m_bCurrentList.fill(false, m_nSubjectIdList.size());
    updateAllExtremeData();
    return true;
}

ISelectable* CExtremePointSelectable::createDuplicate(qint64 viewId, qint64)
{
    // The item id passed in is not used: the copy belongs to no item and is made with -1.
    auto* duplicate = new CExtremePointSelectable(getMask(), getSimulationId(), viewId, -1, true);
    duplicate->copySelectableData(this);
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    duplicate->updateAllExtremeData();
    // Places or masks the copy's point from the loaded records and operator, and announces it.
    duplicate->updateCoordinate();
    return duplicate;
}

void CExtremePointSelectable::takeCopiedReferences(const ISelectable* source)
{
    const auto* copied = dynamic_cast<const CExtremePointSelectable*>(source);
    if (!copied)
        return;
    // The subjects are swapped for their copies in this view. Setting the list searches the
    // extremes again, so this is skipped when the ids already agree.
    const QVector<qint64> subjects = getCopiesInView(copied->m_nSubjectIdList);
    if (subjects != m_nSubjectIdList)
        setSubjectIdList(subjects);
}

void CExtremePointSelectable::variableIdDeleted(qint64 variableId)
{
    // Without the test for -1, a call with that id while no variable is set would clear the kept
    // identification.
    if (variableId != -1 && variableId == m_nVariableId)
        setExtremeVariable(-1);
}

void CExtremePointSelectable::SlotSelectableDeleted(ISelectable* selectable)
{
    // Any deleted selectable arrives here; removeSubjectId does nothing for an id that is not a
    // subject, so no announcement follows.
    if (selectable)
        removeSubjectId(selectable->getSelectableId());
}

void CExtremePointSelectable::SlotSelectableChanged(ISelectable* selectable)
{
    // The point skips itself because updateCoordinate announces this very object, and answering
    // that would go round in a circle.
    if (!selectable || selectable == this || !m_nSubjectIdList.contains(selectable->getSelectableId()))
        return;
    // Only the changed subject is searched again; the other records remain valid, and the winner
    // is then chosen afresh among all of them.
    updateExtremeData(selectable->getSelectableId());
    updateCoordinate();
}

void CExtremePointSelectable::SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId)
{
    if (viewId != getViewId() || simulationId != getSimulationId())
        return;
    // Every record was searched at the old time code.
    m_bCurrentList.fill(false);
    updateAllExtremeData();
    updateCoordinate();
}
