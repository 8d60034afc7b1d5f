#pragma once

#include "data/grid/CGrid.h"
#include "data/grid/CViewArrays.h"

// Base of the views that show one grid below them changed in one way (moved,
// flipped): everything they do not change is asked of the source, and the
// coordinate arrays are built on request from the view's own lookups.
class CSourceGridView : public CGrid
{
public:
    // A view over the source (not owned), with the source's dimension and IJK offset.
    explicit CSourceGridView(IGrid* source);

    // The grid below.
    IGrid* getSource() const { return m_pSourceGrid; }
    // Forgets everything computed from what the source showed before (view
    // arrays, edge data, ranges and their extreme IJK, search tree); for the
    // owner of a chain after it changed a view below this one, such as its flip.
    void sourceChanged() { clearCoordinateCaches(); }

    // Gives the source back.
    void Dispose() override;
    void initializeGrid() override;
    bool isInitialized() const override;
    bool allocateMemory(qint64 pointCount) override;
    QString getFileName() const override;
    qint64 getFileIndex() const override;
    Precision_e getPrecision() const override;
    bool is2D() const override;
    qint64 getPointCount() const override;
    qint64 getCellCount() const override;
    QStringList& getBCNameList(bool load) override;
    BCPolygonList& getBCPolygonList(bool load) override;
    // Views change nothing below them.
    void setP(qint64, const DVector3D&) override {}
    QVector<IGrid*> getUsedGrids() override;
    // The view's own X, Y or Z array, built from its lookups.
    float* getFloatVec(Axis_e axis) override;
    // The view's own X, Y or Z array, built from its lookups.
    double* getDoubleVec(Axis_e axis) override;
    // Releases the view's arrays and revolve arrays.
    void clearExtraVec() override { releaseViewArrays(); }
    // The storage grid's memory-item id, so usage and loads land there.
    qint64 getMemoryItemId() const override;

protected:
    // Points in each of the view's arrays: the product of its dimension.
    virtual qint64 viewPointCount() const;
    // Releases the arrays this view built.
    void releaseViewArrays();
    // Also drops the view's arrays, which hold coordinates as shown before.
    void clearCoordinateCaches() override;

    IGrid* m_pSourceGrid = nullptr;
    CViewArrays m_ViewArrays;
};
