/*
 * Lets the files of one simulation share variables by name and position: a variable already there
 * is reused as it stands, else a new one is made and marked as a file variable.
 */
#include "modules/common/FileVariables.h"

#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"

qint64 FileVariables::findOrMake(qint64 simulationId, const QString& name, VariablePosition_e position, bool isHole,
                                 bool* made)
{
    if (made)
        *made = false;
    const qint64 found = VariableManager()->searchVariable(simulationId, name, position);
    // The existing variable keeps its own hole mark; isHole counts only for a new one.
    if (found != -1)
        return found;
    auto* variable = new IVariable(simulationId, true);
    variable->setName(name);
    variable->setPosition(position);
    variable->setIsHole(isHole);
    variable->setIsFlagB(false);
    variable->setIsFileVariable(true);
    if (made)
        *made = true;
    return variable->getVariableId();
}

void FileVariables::setCoordinateAxis(qint64 variableId, int axis)
{
    if (IVariable* variable = VariableManager()->getVariable(variableId))
        variable->setCoordinateAxis(axis);
}
