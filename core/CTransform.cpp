/*
 * Keeps a 4x4 placement matrix in step with its drawing copies and builds it up from rotations and
 * scalings. After construction, changes made here go through setMatrix, which stores the matrix,
 * has updateGLMatrix rebuild the copies and then renews the identity flag. The append methods
 * multiply the new step on the left, so it acts on points after the steps already held.
 */
#include "core/CTransform.h"

#include "core/DVector3D.h"

#include <QCryptographicHash>
#include <QOpenGLContext>
#include <QOpenGLFunctions_1_1>

namespace
{
// The unit vector of a coordinate axis.
DVector3D axisVector(Axis_e axis)
{
    return DVector3D(axis == X ? 1.0 : 0.0, axis == Y ? 1.0 : 0.0, axis == Z ? 1.0 : 0.0);
}

// Applies a scaling matrix about a centre: T(c) S T(-c) after what the transform holds.
void scaleAbout(CTransform& transform, const DMatrix4x4& scaling, const DVector3D& centre)
{
    if (centre == DVector3D(0.0, 0.0, 0.0)) {
        transform.setMatrix(scaling * transform.m_Matrix);
        return;
    }
    // Each product goes on the left, so the shifts run in reading order. Scaling by 2 about (1, 0,
    // 0) takes (3, 0, 0) to (2, 0, 0), then (4, 0, 0), then (5, 0, 0).
    DMatrix4x4 toOrigin;
    toOrigin.Translate(-centre);
    DMatrix4x4 back;
    back.Translate(centre);
    transform.setMatrix(toOrigin * transform.m_Matrix);
    transform.setMatrix(scaling * transform.m_Matrix);
    transform.setMatrix(back * transform.m_Matrix);
}
} // namespace

CTransform::CTransform()
{
    // A plain array has no starting value of its own, so the identity is written into it here.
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
    setMatrix(RotationMatrix(angle, axis) * m_Matrix);
}

void CTransform::appendScale(double factor, const DVector3D& centre)
{
    if (factor == 1.0 || factor <= 0.0)
        return;
    DMatrix4x4 scaling;
    scaling.Scale(factor);
    scaleAbout(*this, scaling, centre);
}

void CTransform::appendScale(const DVector3D& factors, const DVector3D& centre)
{
    DMatrix4x4 scaling;
    scaling.Scale(factors);
    scaleAbout(*this, scaling, centre);
}

CTransform CTransform::getInvert(bool* invertible) const
{
    CTransform copy(*this);
    bool ok = false;
    // Invert gives the identity for a singular matrix, so a caller that passes no flag pointer
    // gets the identity transform then, not the unchanged copy.
    const DMatrix4x4 inverse = m_Matrix.Invert(&ok);
    if (invertible) {
        *invertible = ok;
        if (!ok)
            return copy;
    }
    copy.setMatrix(inverse);
    return copy;
}

void CTransform::transformOgl() const
{
    if (m_Matrix.isIdentity())
        return;
    // The fixed-function matrix stack does not exist in OpenGL ES, and without a current context
    // there is nothing to multiply.
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context || context->isOpenGLES())
        return;
    auto* functions = context->versionFunctions<QOpenGLFunctions_1_1>();
    if (!functions || !functions->initializeOpenGLFunctions())
        return;
    functions->glMultMatrixd(m_GLMatrix);
}

void CTransform::setShaderMatrix(const QMatrix4x4& matrix)
{
    setMatrix(DMatrix4x4(matrix));
}

QString CTransform::getIdentification() const
{
    QString text;
    for (double value : m_GLMatrix) {
        // Each value is appended to the digest of those before it, so the result depends on all
        // sixteen and on their order.
        text += QString::number(value, 'g', 6);
        text = QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
    }
    return text;
}

DMatrix4x4 CTransform::RotationMatrix(double angle, Axis_e axis)
{
    DMatrix4x4 rotation;
    if (axis == X || axis == Y || axis == Z)
        rotation.Rotate(angle, axisVector(axis));
    return rotation;
}

DVector3D CTransform::Rotate(double angle, Axis_e axis, const DVector3D& point)
{
    if (axis != X && axis != Y && axis != Z)
        return point;
    return RotationMatrix(angle, axis).Map(point);
}

DVector3D CTransform::Rotate90(Axis_e axis, const DVector3D& point)
{
    // Swapping coordinates avoids the rounding of sine and cosine: about Z, (1, 0, 0) becomes
    // exactly (0, 1, 0).
    switch (axis) {
    case X:
        return DVector3D(point.x, -point.z, point.y);
    case Y:
        return DVector3D(point.z, point.y, -point.x);
    case Z:
        return DVector3D(-point.y, point.x, point.z);
    }
    return point;
}
