#pragma once

#include "view/CDrawable.h"
#include "view/CSurfaceRawModel.h"

class CDisposer;
class IGrid;
class IStructredSolution;

// A set of cells of one item's grid, given by their IJK indices, drawn as
// points at the cell centres: coloured by the scalar variable through the
// colormap (or in the wireframe colour), hidden by a value threshold, and
// following the simulation's time code in the view. Every display type draws
// the same points.
class CCellPackDrawable : public CDrawable
{
public:
    CCellPackDrawable(const QVector<IVector3D>& cells, qint64 simulationId, qint64 viewId, qint64 itemId);

    bool isPrepareArrays() const override;
    void prepareArrays() override;
    void Draw(bool depthTestOff) override;
    void getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const override;
    void getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                      QString& text) override;
    // Takes the cells and marks everything outdated.
    virtual void setIJKList(const QVector<IVector3D>& cells);
    virtual QVector<IVector3D> getIJKList() const { return m_IJKList; }
    virtual qint64 getIJKCount() const { return m_IJKList.size(); }
    // The centre of cell index of the list in the grid; (0, 0, 0) without a grid.
    virtual void getCellCenter(double* out, qint64 index, IGrid* grid, double tolerance) const;
    virtual DVector3D getCellCenter(qint64 index, IGrid* grid, double tolerance) const;
    // The value of cell index of the list in the solution; 0 without one.
    virtual double getCellValue(qint64 index, IStructredSolution* solution) const;
    // The placement of the item's grid at the prepared time code.
    CTransform getModelTransform() const override;

    // Sends the uniforms of the pack.
    void setUniformData();
    // Compiles the point display list.
    void updateDisplayList();
    // Centres, bounds and picking points.
    void prepareRawModelGeometry();
    // Values, value range and local range.
    void prepareRawModelSolution();
    // Threshold values.
    void prepareRawModelThreshold();
    // The upload steps of the vertex-buffer path.
    void updateRawModelGeometry();
    void updateRawModelSolution();
    void updateRawModelThreshold();

protected:
    CSurfaceRawModel m_RawModel;
    QVector<DVector3D> m_CellCenterList;
    QVector<float> m_IsOutlineList;
    QVector<float> m_ValueList;
    QVector<DVector3D> m_ThresholdValueList;
    QVector<IVector3D> m_IJKList;
};
