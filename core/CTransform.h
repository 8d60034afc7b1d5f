#pragma once

#include "core/Axis.h"
#include "core/DMatrix4x4.h"

#include <QMatrix4x4>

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

    bool m_bIsIdentity = true;
    DMatrix4x4 m_Matrix;
    // Single-precision copy for shader programs.
    QMatrix4x4 m_ShaderMatrix;
    // Column-major copy for the fixed-function pipeline: [4c + r] = (r, c).
    double m_GLMatrix[16];
};
