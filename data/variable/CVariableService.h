#pragma once

#include "framework/IVariableService.h"

// The variables of simulations as the framework reaches them, served by the
// variable manager and the formula and vector variables.
class CVariableService : public IVariableService
{
public:
    qint64 searchVariable(qint64 simulationId, const QString& name, qint64 position) const override;
    void clearSimulationVariables(qint64 simulationId) override;
    qint64 createExpressionVariable(qint64 simulationId) override;
    qint64 createVectorVariable(qint64 simulationId, const IVector3D& componentIds) override;
    bool setVariableName(qint64 variableId, const QString& name) override;
    // For a formula variable: the variables its formula may reference.
    bool setParentVariableIdList(qint64 variableId, const QVector<qint64>& parentIds) override;
    bool setExpressionFormula(qint64 variableId, const QString& formula, const QVector<qint64>& candidateIds,
                              bool withSimulation, bool withTime) override;
    void restoreUserVariables(qint64 simulationId) override;
    // The variable's cached value range over the simulation's items in the view (item -1: all).
    QPointF getVariableRange(qint64 variableId, qint64 viewId, qint64 simulationId, qint64 itemId) override;
};
