#pragma once

#include "data/solution/CSolutionView.h"

class IGrid;

// A grid's point coordinates seen as a solution: the vector of a point is its
// coordinates, its scalar one coordinate (x unless another axis is given), the
// ranges the grid's coordinate ranges, the scalar's asked as component X. Owns
// the grid and gives it back when destroyed; it has no parent solutions.
class CSolutionGrid : public CSolutionView
{
public:
    explicit CSolutionGrid(IGrid* grid, Axis_e axis = X);
    ~CSolutionGrid() override;

    using CSolutionView::getScalar;
    using CSolutionView::getVec;

    void Initialize() override;
    bool isInitialized() const override;
    Precision_e getPrecision() const override;
    QPair<double, double> getRange(Axis_e component, bool calculate) override;
    void setRange(Axis_e component, double minimum, double maximum) override;
    // The coordinate of the scalar's axis of the point.
    double getScalar(const qint64& index) const override;
    double getScalar(qint64 i, qint64 j, qint64 k) const override;
    // The coordinates of the point; out unchanged without a grid.
    void getVec(const qint64& index, double* out) const override;
    void getVec(qint64 i, qint64 j, qint64 k, double* out) const override;
    bool getIsInsideRange(qint64 i, qint64 j, qint64 k) const override;
    bool getIsValid(qint64 i, qint64 j, qint64 k) const override;
    IVector3D getMinIJK(Axis_e component) override;
    IVector3D getMaxIJK(Axis_e component) override;
    void calculateMinMax() override;
    // The grid's memory-item id, so that loading the view loads the grid; -1 without a grid.
    qint64 getMemoryItemId() const override;

private:
    // The grid axis whose range a component's range is: component X is the scalar's.
    Axis_e rangeAxis(Axis_e component) const { return component == X ? m_eAxis : component; }

    IGrid* m_pGrid;
    Axis_e m_eAxis;
};
