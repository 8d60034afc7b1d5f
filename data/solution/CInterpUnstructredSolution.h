#pragma once

#include "data/solution/CUnstructredSolution.h"

// Blend of two unstructured solutions of neighbouring time steps:
// first × w + second × (1 - w). Owns both and gives them back when destroyed.
class CInterpUnstructredSolution : public CUnstructredSolution
{
public:
    CInterpUnstructredSolution(CUnstructredSolution* first, CUnstructredSolution* second, double weight);
    ~CInterpUnstructredSolution() override;

    using CUnstructredSolution::getScalar;
    using CUnstructredSolution::getVec;

    // Deletes the view.
    void Dispose() override;
    void Initialize() override;
    bool isInitialized() const override;
    double getScalar(const qint64& index) const override;
    void getVec(const qint64& index, double* out) const override;
    DVector3D getVec(const qint64& index) const override;
    double getScalarFromGrid(const qint64& index, IGrid* grid) const override;
    // The node values both solutions have.
    qint64 getValueCount() const override;
    // The node values both solutions can give.
    qint64 getReadableValueCount() const override;

private:
    CUnstructredSolution* m_pFirstSolution;
    CUnstructredSolution* m_pSecondSolution;
    double m_dFirstWeight;
    double m_dSecondWeight;
};
