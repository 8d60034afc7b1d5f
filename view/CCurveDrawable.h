#pragma once

#include "view/CDrawable.h"

// The closed polyline through its points, drawn in immediate mode.
class CCurveDrawable : public CDrawable
{
public:
    CCurveDrawable(const QVector<DVector3D>& points, qint64 simulationId, qint64 viewId, qint64 itemId);

    void Draw(bool depthTestOff) override;
    void getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const override;
    // The simple drawables' uniforms.
    virtual void setUniformData();
    void getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                      QString& text) override;
    // Replaces the points and marks everything outdated.
    virtual void setXYZList(const QVector<DVector3D>& points);
    virtual const QVector<DVector3D>& getXYZList() const { return m_PointList; }

protected:
    QVector<DVector3D> m_PointList;
};
