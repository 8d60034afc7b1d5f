#pragma once

#include "data/solution/CSolutionView.h"

class IVariable;

// The values of a derived variable (a vector of components, a formula)
// computed point by point from the solutions of the variables it references,
// over the IJK range all inputs share. Owns the inputs and gives them back
// when destroyed. Its scratch buffers make one view readable by one thread
// at a time.
class CSolutionVariable : public CSolutionView
{
public:
    // Inputs in the order of the variable's references.
    CSolutionVariable(const QVector<IStructredSolution*>& inputs, qint64 variableId);

    using CSolutionView::getScalar;
    using CSolutionView::getVec;

    // Whether every input has a value there (true without inputs).
    bool getIsValid(qint64 i, qint64 j, qint64 k) const override;
    void calculateMinMax() override;
    // The variable computed from the inputs at the point (each asked at its own linear index); 0.0 without one.
    double getScalar(const qint64& index) const override;
    double getScalar(qint64 i, qint64 j, qint64 k) const override;
    // The vector computed from the inputs at the point; zeros without a variable.
    void getVec(const qint64& index, double* out) const override;
    void getVec(qint64 i, qint64 j, qint64 k, double* out) const override;

private:
    // Reads every input at a point into the scratch buffers.
    void gatherPoint(qint64 i, qint64 j, qint64 k) const;
    // Reads every input at the view's linear index into the scratch buffers.
    void gatherLinear(qint64 index) const;
    double computeScalar() const;
    void computeVec(double* out) const;

    qint64 m_nInputCount = 0;
    IVariable* m_pVariable = nullptr;
    int m_nOrderIndex = 0;
    mutable QVector<DVector3D> m_VecBuffer;
    mutable QVector<double> m_ScalarBuffer;
    QVector<bool> m_SameLayout; // input indexed like the view: the view's linear index is its own
    double* m_pScalarBuffer = nullptr;
    IStructredSolution* const* m_pSolutions = nullptr;
    DVector3D* m_pVecBuffer = nullptr;
};
