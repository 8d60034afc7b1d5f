#pragma once

#include "data/grid/CGrid.h"

// The lazy proxy at the bottom of every registered grid chain: it knows the
// file, block, dimension and IJK offset of a block and creates the storage
// grid that fits the file on initializeGrid, then forwards everything to it.
// Until then it answers neutrally.
class CGridMask : public CGrid
{
public:
    CGridMask() = default;
    ~CGridMask() override;

    // The storage grid once made, else null.
    IGrid* getInnerGrid() const { return m_pGrid; }

    // Gives the storage grid back; nothing without one.
    void Dispose() override;
    // Creates the storage grid for the file's kind and precision (once).
    void initializeGrid() override;
    bool isInitialized() const override;
    bool allocateMemory(qint64 pointCount) override;
    IGrid* getSourceGrid() override;
    bool is2D() const override;
    qint64 getPointCount() const override;
    qint64 getCellCount() const override;
    QStringList& getBCNameList(bool load) override;
    BCPolygonList& getBCPolygonList(bool load) override;
    bool isInsideRange(qint64 i, qint64 j, qint64 k) const override;
    bool isValid(qint64 i, qint64 j, qint64 k) const override;
    void setP(qint64 index, const DVector3D& p) override;
    QVector<IGrid*> getUsedGrids() override;
    float* getFloatVec(Axis_e axis) override;
    double* getDoubleVec(Axis_e axis) override;
    void clearExtraVec() override;
    // The storage grid's memory-item id, -1 before it exists.
    qint64 getMemoryItemId() const override;

protected:
    void pointByIndex(qint64 index, double* out) const override;
    void pointByIJK(qint64 i, qint64 j, qint64 k, double* out) const override;

private:
    IGrid* m_pGrid = nullptr;
    bool m_bCanInitialize = true;
};
