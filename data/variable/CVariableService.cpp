/*
 * Forwards the framework's requests about variables to the variable manager and to the formula,
 * vector and user variables, and keeps no state of its own. Existing variables are looked up by id
 * on each call, so no pointer is held between calls. An id that is unknown, or not of the kind a
 * request needs, ends in false or in the base class's answer.
 */
#include "data/variable/CVariableService.h"

#include "core/IVector3D.h"
#include "data/variable/CExpressionVariable.h"
#include "data/variable/CUserVariables.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/CVectorVariable.h"

qint64 CVariableService::searchVariable(qint64 simulationId, const QString& name, qint64 position) const
{
    return VariableManager()->searchVariable(simulationId, name, VariablePosition_e(position));
}

void CVariableService::clearSimulationVariables(qint64 simulationId)
{
    VariableManager()->clearSimulationVariables(simulationId);
}

qint64 CVariableService::createExpressionVariable(qint64 simulationId)
{
    return (new CExpressionVariable(simulationId, true))->getVariableId();
}

// The constructor registers the new variable because of the true, so the manager owns it from then
// on and only the id leaves here.
qint64 CVariableService::createVectorVariable(qint64 simulationId, const IVector3D& componentIds)
{
    return (new CVectorVariable(simulationId, componentIds, true))->getVariableId();
}

bool CVariableService::setVariableName(qint64 variableId, const QString& name)
{
    IVariable* variable = VariableManager()->getVariable(variableId);
    if (!variable)
        return false;
    variable->setName(name);
    return true;
}

bool CVariableService::setParentVariableIdList(qint64 variableId, const QVector<qint64>& parentIds)
{
    // The cast passes a null pointer through, so an unknown id and a variable that is no formula
    // both answer false.
    auto* variable = dynamic_cast<CExpressionVariable*>(VariableManager()->getVariable(variableId));
    if (!variable)
        return false;
    variable->setCandidateIdList(parentIds);
    return true;
}

bool CVariableService::setExpressionFormula(qint64 variableId, const QString& formula,
                                            const QVector<qint64>& candidateIds, bool withSimulation, bool withTime)
{
    auto* variable = dynamic_cast<CExpressionVariable*>(VariableManager()->getVariable(variableId));
    if (!variable)
        return false;
    // The candidates go in first, because the formula may reference only those.
    variable->setCandidateIdList(candidateIds);
    return variable->setFormula(formula, withSimulation, withTime);
}

void CVariableService::restoreUserVariables(qint64 simulationId)
{
    CUserVariables::restore(simulationId);
}

QPointF CVariableService::getVariableRange(qint64 variableId, qint64 viewId, qint64 simulationId, qint64 itemId)
{
    IVariable* variable = VariableManager()->getVariable(variableId);
    if (!variable)
        return IVariableService::getVariableRange(variableId, viewId, simulationId, itemId);
    return variable->getRange(viewId, simulationId, itemId);
}
