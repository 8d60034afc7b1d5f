#pragma once

#include "view/CDrawable.h"
#include "view/CSurfaceRawModel.h"

#include <memory>
#include <vector>

class CSurfaceShaderProgram;

// Base of the phantom shapes: a list of surfaces, each a parametric grid of
// points (i = 1 .. imax, j = 1 .. jmax) that the shape computes in its own
// frame. The base tessellates every surface into vertex and index lists,
// feeds the picking tree and draws through display lists or one vertex-buffer
// model per surface; the owning item's grid transform places the shape.
class CPhantomDrawable : public CDrawable
{
public:
    CPhantomDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, qint64 surfaceCount);
    ~CPhantomDrawable() override;

    bool isPrepareArrays() const override;
    void prepareArrays() override;
    void Draw(bool onTop) override;
    void getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const override;
    void getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                      QString& text) override;
    // Points, normals, index lists, bounds and picking items of every surface.
    virtual void prepareRawModelGeometry();
    // Uploads every surface into its model; the geometry becomes up to date.
    virtual void updateRawModelGeometry();
    // Compile the point, outline, wireframe and shaded display lists.
    virtual void updatePointDisplayList();
    virtual void updateOutlineDisplayList();
    virtual void updateWireframeDisplayList();
    virtual void updateShadedDisplayList();
    // Sets the number of surfaces, resizes the per-surface lists and marks everything outdated.
    virtual void setSurfaceCount(qint64 count);
    // (imax, jmax) of a surface.
    virtual QPair<qint32, qint32> getIJmax(qint64 surface) const;
    virtual qint64 getImax(qint64 surface) const = 0;
    virtual qint64 getJmax(qint64 surface) const = 0;
    // Whether the vertex-buffer drawing shows the surface.
    virtual bool getIsValidSurface(qint64 surface) const = 0;
    // Point (i, j) of a surface (1-based) into out.
    virtual void getPoint(double* out, qint64 i, qint64 j, qint64 surface) const = 0;
    virtual DVector3D getPoint(qint64 i, qint64 j, qint64 surface) const;
    // The owning item's grid transform; the identity without the item.
    CTransform getModelTransform() const override;

    // Sends the uniforms of the shape.
    void setUniformData();

    qint64 getSurfaceCount() const { return m_nSurfaceCount; }
    // The prepared lists of a surface.
    const QVector<DVector3D>& getPositionList(qint64 surface) const { return m_PositionList.at(int(surface)); }
    const QVector<DVector3D>& getNormalList(qint64 surface) const { return m_NormalList.at(int(surface)); }
    const QVector<unsigned>& getWireframeIndexList(qint64 surface) const
    {
        return m_WireframeIndexList.at(int(surface));
    }
    const QVector<unsigned>& getTriangleIndexList(qint64 surface) const { return m_TriangleIndexList.at(int(surface)); }
    const QVector<unsigned>& getOutlineIndexList(qint64 surface) const { return m_OutlineIndexList.at(int(surface)); }

    // The detail level of the phantoms (preference "Dravo.PhantomDetail").
    static qint64 getDetail();

protected:
    // Stores a size when it differs exactly from the present one and then marks everything outdated.
    void setSize(double& field, double value);
    // The drawing of one pass from the models (the display lists draw with drawSurfaceParts).
    void drawModels(CSurfaceShaderProgram* program, bool onTop);

    qint64 m_nSurfaceCount = 0;
    std::vector<std::unique_ptr<CSurfaceRawModel>> m_RawModelList;
    QVector<QVector<DVector3D>> m_PositionList;
    QVector<QVector<DVector3D>> m_NormalList;
    QVector<QVector<float>> m_IsOutlineList;
    QVector<QVector<unsigned>> m_WireframeIndexList;
    QVector<QVector<unsigned>> m_TriangleIndexList;
    QVector<QVector<unsigned>> m_OutlineIndexList;
};
