#pragma once

#include "data/solution/CSolutionView.h"

// Blend of two solutions of neighbouring time steps: first × w + second × (1 - w).
// Owns both and gives them back when destroyed.
class CInterpSolution : public CSolutionView
{
public:
    CInterpSolution(IStructredSolution* first, IStructredSolution* second, double weight);

    using CSolutionView::getScalar;
    using CSolutionView::getVec;

    // Both solutions' values blended.
    double getScalar(const qint64& index) const override;
    double getScalar(qint64 i, qint64 j, qint64 k) const override;
    // Both solutions' vectors blended, component by component.
    void getVec(const qint64& index, double* out) const override;
    void getVec(qint64 i, qint64 j, qint64 k, double* out) const override;
    // Whether both solutions have a value there.
    bool getIsValid(qint64 i, qint64 j, qint64 k) const override;
    // The first solution's.
    IVector3D getDimension() const override;
    // Passes the dimension to both solutions.
    void setDimension(const IVector3D& dimension) override;
    IVector3D getIJKOffset() const override;
    IVector3D getIJKMin() const override;
    IVector3D getIJKMax() const override;

private:
    double blend(double a, double b) const { return a * m_dFirstWeight + b * m_dSecondWeight; }
    void blend(const double* a, const double* b, double* out) const;

    IStructredSolution* m_pFirstSolution;
    IStructredSolution* m_pSecondSolution;
    double m_dFirstWeight;
    double m_dSecondWeight;
};
