#include "data/variable/CUserVariables.h"

#include "data/variable/CExpressionVariable.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CPreferences.h"

#include <climits>

namespace
{
// Whether the simulation holds the stored variable already: one made from the entry, or any of
// the entry's name at its position (a base variable the user once edited stays the base one).
bool isHeld(qint64 simulationId, qint64 storedId, const QString& name, VariablePosition_e position)
{
    for (qint64 id : VariableManager()->getVariableIdList(simulationId, false)) {
        const auto* formula = dynamic_cast<const CExpressionVariable*>(VariableManager()->getVariable(id));
        if (formula && formula->getUserVariableId() == storedId)
            return true;
    }
    return VariableManager()->searchVariable(simulationId, name, position) != -1;
}

// The simulation's variables a formula at the position may name, as the expression dialog offers them.
QVector<qint64> candidatesOf(qint64 simulationId, VariablePosition_e position)
{
    QVector<qint64> candidates;
    for (qint64 id : VariableManager()->getVariableIdList(simulationId, false)) {
        const IVariable* variable = VariableManager()->getVariable(id);
        if (variable && (variable->getPosition() == position || variable->getPosition() == VariablePosition_Constant))
            candidates.append(id);
    }
    return candidates;
}

// A new entry's id: the variable's own unless an entry of an earlier run holds it, then one past
// the highest; the table's ids read back as 32-bit numbers.
qint64 newEntryId(qint64 variableId)
{
    const QStringList& ids = Preferences()->m_VariableIdList;
    if (!ids.contains(QString::number(variableId)) && variableId > 0 && variableId <= INT_MAX)
        return variableId;
    qint64 highest = 0;
    for (const QString& text : ids)
        highest = qMax(highest, text.toLongLong());
    if (highest < INT_MAX)
        return highest + 1;
    qint64 id = 1;
    while (ids.contains(QString::number(id)))
        ++id;
    return id;
}
} // namespace

bool CUserVariables::store(CExpressionVariable* variable)
{
    if (!variable || !variable->getIsValid() || variable->getSimulationIdList().size() > 1)
        return false;
    if (variable->getUserVariableId() == -1)
        variable->setUserVariableId(newEntryId(variable->getVariableId()));
    QStringList used;
    for (qint64 parentId : variable->getParentVariableIdList(false)) {
        const auto* parent = dynamic_cast<const CExpressionVariable*>(VariableManager()->getVariable(parentId));
        if (parent && parent->getUserVariableId() != -1)
            used.append(QString::number(parent->getUserVariableId()));
    }
    // References by name, with their times: the simulation is the one the variable comes back in.
    Preferences()->UpdateVariableFormula(variable->getUserVariableId(), variable->getPosition(), variable->getName(),
                                         variable->getFormula(false, true), used);
    return true;
}

void CUserVariables::remove(const IVariable* variable)
{
    const auto* formula = dynamic_cast<const CExpressionVariable*>(variable);
    if (formula && formula->getUserVariableId() != -1)
        Preferences()->RemoveVariableFormula(formula->getUserVariableId());
}

void CUserVariables::restore(qint64 simulationId)
{
    const CPreferences* preferences = Preferences();
    QVector<int> pending;
    for (int i = 0; i < preferences->m_VariableIdList.size(); ++i)
        pending.append(i);
    // An entry whose formula names another stored variable waits until that one is made.
    bool progress = true;
    while (progress && !pending.isEmpty()) {
        progress = false;
        for (int n = 0; n < pending.size();) {
            const int i = pending.at(n);
            bool idRead = false;
            bool positionRead = false;
            const qint64 storedId = preferences->m_VariableIdList.value(i).toLongLong(&idRead);
            const int stored = preferences->m_VariablePositionList.value(i).toInt(&positionRead);
            const QString name = preferences->m_VariableNameList.value(i);
            const QString formula = preferences->m_VariableFormulaList.value(i);
            const auto position = VariablePosition_e(stored);
            if (!idRead || !positionRead || stored < 0 || stored > 2 || !VariableManager()->isValidName(-1, name) ||
                isHeld(simulationId, storedId, name, position)) {
                pending.remove(n);
                continue;
            }
            const QVector<qint64> candidates = candidatesOf(simulationId, position);
            CExpressionVariable trial(simulationId, false);
            trial.setCandidateIdList(candidates);
            if (!trial.setFormula(formula, false, true)) {
                ++n;
                continue;
            }
            auto* variable = new CExpressionVariable(simulationId, true);
            variable->setName(name);
            variable->setCandidateIdList(candidates);
            variable->setFormula(formula, false, true);
            variable->setUserVariableId(storedId);
            pending.remove(n);
            progress = true;
        }
    }
}
