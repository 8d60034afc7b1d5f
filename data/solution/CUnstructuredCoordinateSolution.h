#pragma once

#include "core/Axis.h"
#include "data/solution/CUnstructredSolution.h"

// One coordinate of a placed unstructured grid's nodes as node values, in
// place of the values read for that coordinate: the read solution still
// counts and loads the nodes. Owns both and gives them back when destroyed.
class CUnstructuredCoordinateSolution : public CUnstructredSolution
{
public:
    CUnstructuredCoordinateSolution(CUnstructredSolution* read, IGrid* grid, Axis_e axis);
    ~CUnstructuredCoordinateSolution() override;

    using CUnstructredSolution::getScalar;
    using CUnstructredSolution::getVec;

    // Deletes the view.
    void Dispose() override;
    void Initialize() override;
    bool isInitialized() const override;
    // The node's coordinate of the axis.
    double getScalar(const qint64& index) const override;
    // The node's coordinates.
    void getVec(const qint64& index, double* out) const override;
    DVector3D getVec(const qint64& index) const override;
    double getScalarFromGrid(const qint64& index, IGrid* grid) const override;
    // The node values read.
    qint64 getValueCount() const override;
    qint64 getReadableValueCount() const override;

private:
    CUnstructredSolution* m_pRead;
    IGrid* m_pGrid;
    Axis_e m_eAxis;
};
