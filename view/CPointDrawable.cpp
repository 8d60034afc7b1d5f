/*
 * Shows a single marker position as one GL point. setXYZ stores the position and at once rebuilds
 * the bounds and the picking point, so no prepare step is needed before Draw, which sends the
 * position afresh on each call. The constructor goes through setXYZ too, so a new marker sits at
 * the origin with valid bounds.
 */
#include "view/CPointDrawable.h"

#include "view/CSurfaceShaderProgram.h"
#include "view/ImmediateMode.h"

#include <cfloat>

CPointDrawable::CPointDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CDrawable(Shader_Surface, simulationId, viewId, itemId)
{
    setXYZ(DVector3D(0.0, 0.0, 0.0));
}

void CPointDrawable::setXYZ(const DVector3D& xyz)
{
    SceneRevision::touch();
    m_Point = xyz;
    // The small margin gives the box a nonzero extent around the origin, where minimum and maximum
    // would otherwise coincide.
    const DVector3D epsilon(DBL_EPSILON, DBL_EPSILON, DBL_EPSILON);
    m_XYZMinimum = m_Point - epsilon;
    m_XYZMaximum = m_Point + epsilon;
    // The tree is set up from the new bounds before the point goes in, so the order of these two
    // calls matters.
    resetGLNodeTree(m_XYZMinimum, m_XYZMaximum);
    addGLPoint(m_Point, IVector3D(1, 1, 1), CTransform(), 999999.0, false);
}

void CPointDrawable::setUniformData()
{
    if (CSurfaceShaderProgram* program = getShaderProgram())
        setSimpleUniformData(program);
}

void CPointDrawable::Draw(bool depthTestOff)
{
    Q_UNUSED(depthTestOff);
    CSurfaceShaderProgram* program = getShaderProgram();
    QOpenGLFunctions_2_1* gl = legacyGL();
    // Immediate mode needs the legacy function table as well as the shader program.
    if (!program || !gl)
        return;
    setUniformData();
    program->setConstColor(m_WireframeColor);
    setPointSize();
    gl->glBegin(GL_POINTS);
    addGlVertex(m_Point);
    gl->glEnd();
}

void CPointDrawable::getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const
{
    widenLimits(minimum, maximum, matrix * getModelTransform().m_ShaderMatrix, m_Point);
}

void CPointDrawable::getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                                  QString& text)
{
    Q_UNUSED(item);
    setPlainPickReport(m_Point, position, ijk, name, value, text);
}
