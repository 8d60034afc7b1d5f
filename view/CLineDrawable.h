#pragma once

#include "view/CDrawable.h"
#include "view/CSurfaceRawModel.h"

// One segment between two points, drawn in every display type: in immediate
// mode with display lists on, else from a vertex-buffer model.
class CLineDrawable : public CDrawable
{
public:
    CLineDrawable(qint64 simulationId, qint64 viewId, qint64 itemId);

    bool isPrepareArrays() const override;
    void prepareArrays() override;
    void Draw(bool depthTestOff) override;
    void getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const override;
    // The simple drawables' uniforms.
    virtual void setUniformData();
    void getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                      QString& text) override;

    // Moves one end (0 or 1) and marks the geometry outdated.
    void setPoint(int index, const DVector3D& point);
    // The two ends.
    const QVector<DVector3D>& getPointList() const { return m_PointList; }

    // Bounds and the picking line from the two ends.
    void prepareRawModelGeometry();
    // Uploads the two vertices; the geometry becomes up to date.
    void updateRawModelGeometry();

protected:
    CSurfaceRawModel m_RawModel;
    QVector<DVector3D> m_PointList;
    QVector<float> m_IsOutlineList;
};
