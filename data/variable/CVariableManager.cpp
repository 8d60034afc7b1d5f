/*
 * Owns the variables in one list, gives them their ids and finds them by id, name or
 * identification. Removal runs through detachVariable, which tells drawables, selectables and
 * dependent variables before the entry leaves the list. Changes to a variable are passed on to its
 * children, and whole simulations are cleared by collecting ids first and removing them one by
 * one.
 */
#include "data/variable/CVariableManager.h"

#include "data/solution/ISolutionRegistry.h"
#include "data/variable/IVariable.h"
#include "framework/CSelectableManager.h"
#include "framework/ISelectable.h"

CVariableManager::~CVariableManager()
{
    // Other managers may already be gone at exit: variables do not call out.
    m_bShuttingDown = true;
    // The flag must be set before this, since reset runs the variables' destructors.
    reset();
}

qint64 CVariableManager::addVariable(IVariable* variable)
{
    if (!variable)
        return -1;
    // Ownership passes to the manager here: removeVariable and reset delete what is in the list.
    const qint64 id = generateId();
    variable->setVariableId(id);
    m_pVariableList.append(variable);
    return id;
}

qint64 CVariableManager::generateId() const
{
    // One past the highest id in use: 1, 2 and 5 give 6, and an empty list gives 1. Once 5 is
    // removed, the next id is 3, so ids can come back and no user may hold on to a removed one.
    qint64 largest = 0;
    for (const IVariable* variable : m_pVariableList)
    {
        if (variable)
            largest = qMax(largest, variable->getVariableId());
    }
    return largest + 1;
}

void CVariableManager::removeVariable(qint64 id)
{
    if (id == -1)
        return;
    IVariable* variable = getVariable(id);
    // Deletes only if the variable was still in the list after the notices; otherwise it has
    // already been taken out.
    if (variable && detachVariable(variable))
        delete variable;
}

void CVariableManager::forgetVariable(IVariable* variable)
{
    // Compares pointers, and leaves deletion to the caller.
    if (variable && m_pVariableList.contains(variable))
        detachVariable(variable);
}

bool CVariableManager::detachVariable(IVariable* variable)
{
    const qint64 id = variable->getVariableId();
    variable->clearDrawableUsage();
    // Selectables that use it let go too, before another variable may take its id.
    for (ISelectable* selectable : SelectableManager()->getSelectableList(-1, -1, -1, true))
        selectable->variableIdDeleted(id);
    for (qint64 childId : variable->getChildrenVariableIdList(false))
    {
        if (childId == -1)
            continue;
        // Looked up afresh for each id, because telling one child may have removed another.
        if (IVariable* child = getVariable(childId))
            child->variableIdDeleted(id);
    }
    // Telling the children may have changed the list; find the variable again.
    const int index = m_pVariableList.indexOf(variable);
    if (index < 0)
        return false;
    m_pVariableList.remove(index);
    return true;
}

qint64 CVariableManager::getIndex(qint64 id) const
{
    // Searches from the newest entry backwards.
    for (int n = m_pVariableList.size() - 1; n >= 0; --n)
    {
        if (m_pVariableList[n] && m_pVariableList[n]->getVariableId() == id)
            return n;
    }
    return -1;
}

IVariable* CVariableManager::getVariable(qint64 id) const
{
    if (id == -1)
        return nullptr;
    const qint64 index = getIndex(id);
    return index < 0 ? nullptr : m_pVariableList[int(index)];
}

qint64 CVariableManager::searchVariable(const QByteArray& identification) const
{
    if (identification.isEmpty())
        return -1;
    for (const IVariable* variable : m_pVariableList)
    {
        if (variable && variable->isMatchIdentification(identification))
            return variable->getVariableId();
    }
    return -1;
}

qint64 CVariableManager::searchVariable(qint64 simulationId, const QString& name, VariablePosition_e position) const
{
    for (const IVariable* variable : m_pVariableList)
    {
        if (variable && variable->getSimulationId() == simulationId && variable->getName() == name &&
            variable->getPosition() == position)
            return variable->getVariableId();
    }
    return -1;
}

IVariable* CVariableManager::getHoleVariable(qint64 simulationId, VariablePosition_e position) const
{
    for (IVariable* variable : m_pVariableList)
    {
        if (variable && variable->getIsHole() && variable->getSimulationId() == simulationId &&
            variable->getPosition() == position)
            return variable;
    }
    return nullptr;
}

void CVariableManager::variableChanged(qint64 id)
{
    IVariable* variable = getVariable(id);
    if (!variable)
        return;
    for (qint64 childId : variable->getChildrenVariableIdList(true))
    {
        if (IVariable* child = getVariable(childId))
        {
            // The old range has to go before the drawables update, or they could still use it.
            child->clearRange();
            child->updateDrawables();
        }
    }
}

QVector<qint64> CVariableManager::getVariableIdList(qint64 simulationId, bool all) const
{
    QVector<qint64> ids;
    for (const IVariable* variable : m_pVariableList)
    {
        if (!variable)
            continue;
        const QVector<qint64> simulations = variable->getSimulationIdList();
        // A variable counts as owned only when it belongs to exactly one simulation. One of
        // simulations 1 and 2 has owner -1: asking for 1 finds it with all set, and skips it
        // otherwise.
        const qint64 owner = simulations.size() == 1 ? simulations.first() : -1;
        if (owner == simulationId || (all && simulations.contains(simulationId)))
            ids.append(variable->getVariableId());
    }
    return ids;
}

void CVariableManager::clearSimulationVariables(qint64 simulationId)
{
    // Works on a copied list of ids, so removals cannot disturb the loop; an id already gone is
    // ignored.
    for (qint64 id : getVariableIdList(simulationId, true))
        removeVariable(id);
}

void CVariableManager::clearUnusedVariables(qint64 simulationId)
{
    for (qint64 id : getVariableIdList(simulationId, false))
    {
        IVariable* variable = getVariable(id);
        // Only file variables without a solution in this simulation are dropped.
        if (!variable || !variable->getIsFileVariable() || SolutionRegistry().hasSolution(id, simulationId))
            continue;
        // Read before the removal, which deletes the variable that knows its children.
        const QVector<qint64> children = variable->getChildrenVariableIdList(true);
        removeVariable(id);
        for (qint64 childId : children)
            removeVariable(childId);
    }
}

bool CVariableManager::isValidName(qint64, const QString& name) const
{
    if (name.isEmpty())
        return false;
    // CUserVariables recognises a reference in a formula by '<', digits and '@', so a name must
    // not contain these marks. The id is not used, and duplicate names are not checked.
    for (const QChar c : {QChar(' '), QChar('.'), QChar('<'), QChar('>'), QChar('@')})
    {
        if (name.contains(c))
            return false;
    }
    return true;
}

void CVariableManager::reset()
{
    QVector<IVariable*> variables;
    // Emptying the list first means that a destructor calling back finds no half-deleted entries.
    variables.swap(m_pVariableList);
    qDeleteAll(variables);
}

CVariableManager* VariableManager()
{
    // Created on first use and destroyed at program exit, which runs the destructor above.
    static CVariableManager manager;
    return &manager;
}
