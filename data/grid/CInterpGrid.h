#pragma once

#include "data/grid/CSourceGridView.h"

// A grid between two grids of one dimension (one block at two stored
// times): each point is w times the first grid's plus (1 - w) times the
// second's. The first grid is the source of everything else. Made for one
// request; Dispose destroys it and gives both back.
class CInterpGrid : public CSourceGridView
{
public:
    // A view over two handed-out grids, taking over their giving back.
    CInterpGrid(IGrid* first, IGrid* second, double firstWeight);
    ~CInterpGrid() override;

    // The second grid, whose points weigh 1 - getFirstWeight().
    IGrid* getSecondGrid() const { return m_pSecondGrid; }
    // The weight of the first grid's points.
    double getFirstWeight() const { return m_dFirstWeight; }

    // Destroys the view, which gives both grids back.
    void Dispose() override;
    void initializeGrid() override;
    bool isInitialized() const override;
    // Refused: a view holds no points.
    bool allocateMemory(qint64) override { return false; }
    // Valid where both grids are.
    bool isInsideRange(qint64 i, qint64 j, qint64 k) const override;
    bool isValid(qint64 i, qint64 j, qint64 k) const override;
    // The used grids of both, each once.
    QVector<IGrid*> getUsedGrids() override;
    // A memory item of its own: loading one of the grids does not load the view.
    qint64 getMemoryItemId() const override { return CGrid::getMemoryItemId(); }

protected:
    // The first grid's point count.
    qint64 viewPointCount() const override { return getPointCount(); }
    void pointByIndex(qint64 index, double* out) const override;
    void pointByIJK(qint64 i, qint64 j, qint64 k, double* out) const override;

private:
    IGrid* m_pSecondGrid = nullptr;
    double m_dFirstWeight = 1.0;
    double m_dSecondWeight = 0.0;
};
