#pragma once

#include <QPointF>
#include <QString>
#include <QVector>

class IVector3D;

// The variables of simulations as the framework reaches them: the variable
// manager, formula variables and vector variables live in the data library,
// which installs the implementation. Positions are the values of
// VariablePosition_e (0 constant, 1 nodes, 2 cell centres). Without an
// installed service every call answers neutrally (-1, false, nothing done).
class IVariableService
{
public:
    virtual ~IVariableService() = default;

    // Id of the first registered variable of the simulation with exactly that name and position, or -1.
    virtual qint64 searchVariable(qint64 simulationId, const QString& name, qint64 position) const = 0;
    // Removes every variable that belongs to the simulation.
    virtual void clearSimulationVariables(qint64 simulationId) = 0;

    // Creates a formula variable of the simulation (named "NONAME"), registered
    // with the variable manager; gives its id, or -1 when none was made.
    virtual qint64 createExpressionVariable(qint64 simulationId) = 0;
    // Creates a vector variable of the simulation from up to three component
    // ids (-1 for a missing component), registered; gives its id, or -1.
    virtual qint64 createVectorVariable(qint64 simulationId, const IVector3D& componentIds) = 0;

    // Renames a registered variable; false when no variable has the id.
    virtual bool setVariableName(qint64 variableId, const QString& name) = 0;
    // Replaces the parent-variable ids of a registered variable; false when no variable has the id.
    virtual bool setParentVariableIdList(qint64 variableId, const QVector<qint64>& parentIds) = 0;
    // Compiles a formula for a formula variable whose references ("<name>")
    // resolve among the candidate ids; the two flags are those of
    // CExpressionVariable::setFormula (simulation qualifier, time suffix).
    // True when the formula compiled; false too when the id is no formula variable.
    virtual bool setExpressionFormula(qint64 variableId, const QString& formula, const QVector<qint64>& candidateIds,
                                      bool withSimulation, bool withTime) = 0;
    // Makes the user formula variables kept in the preferences that the simulation's variables
    // resolve and it does not hold yet (nothing without the data library).
    virtual void restoreUserVariables(qint64 simulationId);
    // The value range (minimum in x, maximum in y) of a variable over the items of a simulation
    // in a view (item -1: all); (largest double, minus the largest double) when there is no such variable.
    virtual QPointF getVariableRange(qint64 variableId, qint64 viewId, qint64 simulationId, qint64 itemId);
};

// The installed variable service, or a neutral one when none is installed.
IVariableService& VariableService();
// Installs the variable service (not owned); null goes back to the neutral one.
void setVariableService(IVariableService* service);
