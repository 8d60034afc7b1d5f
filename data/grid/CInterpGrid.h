#pragma once

#include "data/grid/CGrid.h"
#include "data/grid/CViewArrays.h"

// A grid between two grids of one dimension (one block at two stored
// times): each point is w times the first grid's plus (1 - w) times the
// second's. Made for one request; Dispose destroys it and gives both back.
class CInterpGrid : public CGrid
{
public:
    // A view over two handed-out grids, taking over their giving back.
    CInterpGrid(IGrid* first, IGrid* second, double firstWeight);
    ~CInterpGrid() override;

    // Destroys the view, which gives both grids back.
    void Dispose() override;
    void initializeGrid() override;
    bool isInitialized() const override;
    // Refused: a view holds no points.
    bool allocateMemory(qint64) override { return false; }
    Precision_e getPrecision() const override;
    bool is2D() const override;
    qint64 getPointCount() const override;
    qint64 getCellCount() const override;
    QStringList& getBCNameList(bool load) override;
    BCPolygonList& getBCPolygonList(bool load) override;
    // Valid where both grids are.
    bool isInsideRange(qint64 i, qint64 j, qint64 k) const override;
    bool isValid(qint64 i, qint64 j, qint64 k) const override;
    // Views change nothing below them.
    void setP(qint64, const DVector3D&) override {}
    // The used grids of both, each once.
    QVector<IGrid*> getUsedGrids() override;
    // X, Y or Z of the blended points, built on request.
    float* getFloatVec(Axis_e axis) override;
    // X, Y or Z of the blended points, built on request.
    double* getDoubleVec(Axis_e axis) override;
    void clearExtraVec() override;

protected:
    void pointByIndex(qint64 index, double* out) const override;
    void pointByIJK(qint64 i, qint64 j, qint64 k, double* out) const override;

private:
    IGrid* m_pFirstGrid = nullptr;
    IGrid* m_pSecondGrid = nullptr;
    double m_dFirstWeight = 1.0;
    double m_dSecondWeight = 0.0;
    CViewArrays m_ViewArrays;
};
