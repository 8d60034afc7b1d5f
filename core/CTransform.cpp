#include "core/CTransform.h"

#include "core/DVector3D.h"

CTransform::CTransform()
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m_GLMatrix[4 * c + r] = m_Matrix(r, c);
}

bool CTransform::setMatrix(const DMatrix4x4& matrix)
{
    m_Matrix = matrix;
    updateGLMatrix();
    m_bIsIdentity = m_Matrix.isIdentity();
    return m_bIsIdentity;
}

void CTransform::updateGLMatrix()
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m_GLMatrix[4 * c + r] = m_Matrix(r, c);
    m_ShaderMatrix = m_Matrix.toQMatrix4x4();
}

void CTransform::appendRotate(Axis_e axis, double angle)
{
    if (axis != X && axis != Y && axis != Z)
        return;
    DMatrix4x4 rotation;
    rotation.Rotate(angle, DVector3D(axis == X ? 1.0 : 0.0, axis == Y ? 1.0 : 0.0, axis == Z ? 1.0 : 0.0));
    setMatrix(rotation * m_Matrix);
}
