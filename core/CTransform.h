#pragma once

#include "core/Axis.h"
#include "core/DMatrix4x4.h"

#include <QMatrix4x4>
#include <QString>

class DVector3D;

// Placement of a grid or an item: one 4x4 matrix acting on column vectors,
// kept in three forms so each consumer reads it without conversion. A plain
// value: copied freely, no ownership. Whoever writes m_Matrix directly calls
// updateGLMatrix() and sets m_bIsIdentity afterwards.
class CTransform
{
public:
    // The identity.
    CTransform();

    // Takes the matrix, refreshes the drawing copies and the identity flag;
    // gives that flag.
    bool setMatrix(const DMatrix4x4& matrix);
    // Recomputes the single-precision and column-major copies from m_Matrix.
    void updateGLMatrix();
    // Applies a rotation by angle radians about a coordinate axis through the
    // origin after everything already in the transform.
    void appendRotate(Axis_e axis, double angle);
    // Applies a uniform scaling about a centre point after everything already
    // in the transform; a factor of 1 or not above 0 changes nothing.
    void appendScale(double factor, const DVector3D& centre);
    // Applies a per-axis scaling about a centre point after everything already
    // in the transform (a negative factor mirrors).
    void appendScale(const DVector3D& factors, const DVector3D& centre);
    // A copy with the inverse matrix; when the flag pointer is given and the
    // matrix is not invertible, an unchanged copy with the flag false.
    CTransform getInvert(bool* invertible = nullptr) const;
    // Multiplies the current OpenGL matrix by the transform unless it is the identity.
    void transformOgl() const;
    // Takes a single-precision matrix as the new matrix.
    void setShaderMatrix(const QMatrix4x4& matrix);
    // 32 lowercase hexadecimal characters, equal for transforms whose column-major
    // copies print alike with 6 significant digits.
    QString getIdentification() const;

    // The matrix rotating by angle radians about a coordinate axis through the
    // origin; the identity for any other axis value.
    static DMatrix4x4 RotationMatrix(double angle, Axis_e axis);
    // The point rotated by angle radians about a coordinate axis through the origin.
    static DVector3D Rotate(double angle, Axis_e axis, const DVector3D& point);
    // The point turned exactly by +90 degrees about a coordinate axis through the origin.
    static DVector3D Rotate90(Axis_e axis, const DVector3D& point);

    bool m_bIsIdentity = true;
    DMatrix4x4 m_Matrix;
    // Single-precision copy for shader programs.
    QMatrix4x4 m_ShaderMatrix;
    // Column-major copy for the fixed-function pipeline: [4c + r] = (r, c).
    double m_GLMatrix[16];
};
