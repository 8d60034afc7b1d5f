#pragma once

#include "view/CDrawable.h"

// One point marker, drawn in immediate mode in every display type.
class CPointDrawable : public CDrawable
{
public:
    CPointDrawable(qint64 simulationId, qint64 viewId, qint64 itemId);

    void Draw(bool depthTestOff) override;
    void getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const override;
    // The simple drawables' uniforms.
    virtual void setUniformData();
    void getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                      QString& text) override;

    // Moves the marker: bounds of +-2^-52 around it and one picking point with IJK (1, 1, 1).
    void setXYZ(const DVector3D& xyz);
    // The marker position.
    DVector3D getXYZ() const { return m_Point; }

protected:
    DVector3D m_Point;
};
