#pragma once

#include "data/solution/CSolution.h"

// Base of the structured solution views. A view is built over the solutions
// below it, its sources, which it owns: they are given back (Dispose) when
// the view is destroyed, initialised with it, and their parents are its
// own. Every form of a value read funnels into four that each view answers:
// the scalar and the vector at a point and at a linear index.
class CSolutionView : public CSolution
{
public:
    // A view over the sources, taking over their giving back; null entries are skipped.
    explicit CSolutionView(const QVector<IStructredSolution*>& sources = {});
    ~CSolutionView() override;

    using CSolution::getScalar;
    using CSolution::getVec;

    // The solutions below, in the order given.
    const QVector<IStructredSolution*>& getSources() const { return m_Sources; }

    // Destroys the view, which gives every source back.
    void Dispose() override;
    // Initialises every source, in order.
    void Initialize() override;
    // Whether every source is initialised (true without sources).
    bool isInitialized() const override;
    // The sources' parent lists joined in source order without repeats.
    QVector<IStructredSolution*> getParentSolutionList() override;

    // The other forms of a read ask the point or linear-index form.
    DVector3D getVec(const qint64& index) const override;
    double getScalar(const IVector3D& ijk) const override { return getScalar(ijk.i, ijk.j, ijk.k); }
    double getScalar(const qint64* ijk) const override { return getScalar(ijk[0], ijk[1], ijk[2]); }
    void getVec(const IVector3D& ijk, double* out) const override { getVec(ijk.i, ijk.j, ijk.k, out); }
    void getVec(const qint64* ijk, double* out) const override { getVec(ijk[0], ijk[1], ijk[2], out); }
    DVector3D getVec(qint64 i, qint64 j, qint64 k) const override;
    DVector3D getVec(const IVector3D& ijk) const override { return getVec(ijk.i, ijk.j, ijk.k); }
    DVector3D getVec(const qint64* ijk) const override { return getVec(ijk[0], ijk[1], ijk[2]); }

protected:
    QVector<IStructredSolution*> m_Sources;
};
