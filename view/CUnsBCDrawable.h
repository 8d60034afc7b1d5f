#pragma once

#include "view/CSurfaceFrame.h"

#include <QString>

// The faces of one boundary condition of an unstructured block, found by the
// condition's exact name in the block's grid. Faces of fewer than three
// vertices are skipped. It draws the surface only: its vector and contour
// models stay empty, so Vector and Contour display draw nothing.
class CUnsBCDrawable : public CSurfaceFrame
{
public:
    CUnsBCDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, const QString& bcName);
    ~CUnsBCDrawable() override;

    // The boundary condition's name.
    const QString& getBCName() const { return m_sBCName; }

    // The picking report of a vertex item: its position and, while the
    // colormap is drawn, the scalar variable's name and value at the grid
    // point; for a variable of item ids the text names the item.
    void getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                      QString& text) override;
    // The placement of the block's grid at the arrays' time code: the grid is read as it lies in
    // its file and drawn where the block is placed.
    CTransform getModelTransform() const override;

protected:
    ListKind_e listKind() const override { return ListKind_Boundary; }
    // The face vertices one face after another (a shared grid point once per
    // face), a fan of triangles per face, every face edge as a line pair and
    // the edges used by one face only as the outline.
    void prepareSurfaceGeometry() override;
    // One entry per face vertex (repeated) from the grid point's value.
    void prepareSurfaceSolution(long long repeat) override;
    void prepareSurfaceThreshold(long long repeat) override;
    void prepareSurfaceVec(long long repeat) override;
    void addPickItems(SurfaceNeed_e need, const CTransform& transform) override;

    QString m_sBCName;

private:
    // The faces of three or more vertices of the condition in the grid; empty when it has none.
    QVector<const QVector<qint64>*> findFaces(IGrid* grid) const;
    // Resizes a repeated array to the vertices and fills it from entry(grid point index);
    // false (nothing done) outside the surface need or without vertices.
    template <class T, class F> bool fillPerVertex(QVector<T>& array, long long repeat, F entry);

    // The grid point index of each vertex of the surface.
    QVector<qint64> m_vGridIndex;
};
