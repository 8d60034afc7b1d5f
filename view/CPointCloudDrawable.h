#pragma once

#include "view/CDrawable.h"
#include "view/CSurfaceRawModel.h"

// A point cloud drawn as GL points; its points are part of its display bytes.
class CPointCloudDrawable : public CDrawable
{
public:
    CPointCloudDrawable(const QVector<DVector3D>& points, qint64 simulationId, qint64 viewId, qint64 itemId);

    bool isPrepareArrays() const override;
    void prepareArrays() override;
    // The base display bytes nested, then the point count and the points.
    QByteArray saveDispToByteArray() const override;
    void writeDispTo(CByteWriter& writer) const override;
    // Reads the base bytes, then (when the base accepts them) the points; false when the base refuses.
    bool loadDispFromByteArray(const QByteArray& bytes, double version) override;
    void Draw(bool depthTestOff) override;
    void getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const override;
    // Sends the uniforms of the cloud.
    virtual void setUniformData();
    void getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                      QString& text) override;
    // Replaces the points and marks everything outdated.
    virtual void setXYZList(const QVector<DVector3D>& points);
    // Keeps the points whose flag is true, in order, and marks everything outdated.
    virtual void setXYZList(const QVector<DVector3D>& points, const QVector<bool>& visible);
    virtual const QVector<DVector3D>& getXYZList() const { return m_PointList; }

    // Bounds and picking points.
    void prepareRawModelGeometry();
    // Uploads the points; the geometry becomes up to date.
    void updateRawModelGeometry();
    // Compiles the point display list.
    void updateDisplayList();

protected:
    CSurfaceRawModel m_RawModel;
    QVector<DVector3D> m_PointList;
    QVector<float> m_IsOutlineList;
};
