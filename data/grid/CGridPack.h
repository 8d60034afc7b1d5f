#pragma once

#include "data/grid/CGrid.h"
#include "data/grid/CViewArrays.h"

// Several blocks of one IJK index space answered as one grid over their
// bounding box: a point comes from the first block that holds it. Made for
// one request; Dispose destroys it and gives every block back.
class CGridPack : public CGrid
{
public:
    // A pack over handed-out blocks, taking over their giving back.
    explicit CGridPack(const QVector<IGrid*>& blocks);
    ~CGridPack() override;

    // The blocks, in the order given.
    const QVector<IGrid*>& getGridList() const { return m_GridList; }

    // Destroys the pack, which gives every block back.
    void Dispose() override;
    void initializeGrid() override;
    bool isInitialized() const override;
    // Refused: a view holds no points.
    bool allocateMemory(qint64) override { return false; }
    // Valid where any block is.
    bool isValid(qint64 i, qint64 j, qint64 k) const override;
    // Views change nothing below them.
    void setP(qint64, const DVector3D&) override {}
    // The used grids of every block, each once.
    QVector<IGrid*> getUsedGrids() override;
    // X, Y or Z over the whole bounding box, built on request.
    float* getFloatVec(Axis_e axis) override;
    // X, Y or Z over the whole bounding box, built on request.
    double* getDoubleVec(Axis_e axis) override;
    void clearExtraVec() override;

protected:
    void pointByIndex(qint64 index, double* out) const override;
    void pointByIJK(qint64 i, qint64 j, qint64 k, double* out) const override;

private:
    QVector<IGrid*> m_GridList;
    CViewArrays m_ViewArrays;
};
