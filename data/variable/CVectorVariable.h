#pragma once

#include "core/IVector3D.h"
#include "data/variable/IVariable.h"

// A vector assembled from up to three scalar variables (x, y, z). It holds
// no values: the solution layer passes the components' values in, or it asks
// constant components for theirs.
class CVectorVariable : public IVariable
{
public:
    // Components by id (-1 or an unknown id: absent); registered when asked.
    CVectorVariable(qint64 simulationId, const IVector3D& componentIds, bool registerIt);

    // A component's variable is gone: its reference becomes -1 and the vector invalid.
    void variableIdDeleted(qint64 id) override;
    // The first component's constant value, 0 without one.
    double getScalar() const override;
    // The first input, 0 without inputs.
    double getScalar(const double* values, qint64 count, bool vectorInputs) const override;
    // The constant values of the components, 0 for an absent one.
    void getVec(double* out) const override;
    // The inputs mapped to the components by their positions, 0 for an absent one.
    void getVec(const double* values, qint64 count, bool vectorInputs, double* out) const override;
    using IVariable::getVec;

    // Index in the reference list of the component (0 x, 1 y, 2 z), -1 when absent.
    qint64 getComponentPosition(int component) const { return m_nComponentPosition[component]; }

private:
    qint64 m_nComponentPosition[3] = {-1, -1, -1};
};
