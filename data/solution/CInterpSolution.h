#pragma once

#include "data/solution/CSolution.h"

// Blend of two solutions of neighbouring time steps: first × w + second × (1 - w).
// Owns both and gives them back when destroyed.
class CInterpSolution : public CSolution
{
public:
    CInterpSolution(IStructredSolution* first, IStructredSolution* second, double weight);
    ~CInterpSolution() override;

    using CSolution::getScalar;
    using CSolution::getVec;

    // Deletes the view.
    void Dispose() override;
    void Initialize() override;
    bool isInitialized() const override;
    double getScalar(const qint64& index) const override;
    void getVec(const qint64& index, double* out) const override;
    DVector3D getVec(const qint64& index) const override;
    double getScalar(qint64 i, qint64 j, qint64 k) const override;
    double getScalar(const IVector3D& ijk) const override;
    double getScalar(const qint64* ijk) const override;
    void getVec(qint64 i, qint64 j, qint64 k, double* out) const override;
    void getVec(const IVector3D& ijk, double* out) const override;
    void getVec(const qint64* ijk, double* out) const override;
    DVector3D getVec(qint64 i, qint64 j, qint64 k) const override;
    DVector3D getVec(const IVector3D& ijk) const override;
    DVector3D getVec(const qint64* ijk) const override;
    // The first solution's.
    IVector3D getDimension() const override;
    // Passes the dimension to both solutions.
    void setDimension(const IVector3D& dimension) override;
    IVector3D getIJKOffset() const override;
    IVector3D getIJKMin() const override;
    IVector3D getIJKMax() const override;
    // Whether both solutions have a value there.
    bool getIsValid(qint64 i, qint64 j, qint64 k) const override;
    QVector<IStructredSolution*> getParentSolutionList() override;

private:
    double blend(double a, double b) const { return a * m_dFirstWeight + b * m_dSecondWeight; }
    void blend(const double* a, const double* b, double* out) const;

    IStructredSolution* m_pFirstSolution;
    IStructredSolution* m_pSecondSolution;
    double m_dFirstWeight;
    double m_dSecondWeight;
};
