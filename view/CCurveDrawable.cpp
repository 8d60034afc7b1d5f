/*
 * Draws a list of points as a closed line in immediate mode. The constructor and setXYZList fill
 * the one point list that Draw and getDrawLimits read, so replacing it changes both the picture
 * and the extent. Draw does nothing until a shader program and a GL context are there.
 */
#include "view/CCurveDrawable.h"

#include "view/CGLPoint.h"
#include "view/CSurfaceShaderProgram.h"
#include "view/ImmediateMode.h"

CCurveDrawable::CCurveDrawable(const QVector<DVector3D>& points, qint64 simulationId, qint64 viewId, qint64 itemId)
    : CDrawable(Shader_Surface, simulationId, viewId, itemId)
{
    setXYZList(points);
}

void CCurveDrawable::setXYZList(const QVector<DVector3D>& points)
{
    SceneRevision::touch();
    // Points that already share their data with the list need no assignment; everything is marked
    // outdated either way.
    if (!points.isSharedWith(m_PointList))
        m_PointList = points;
    setAllOutdated();
}

void CCurveDrawable::setUniformData()
{
    if (CSurfaceShaderProgram* program = getShaderProgram())
        setSimpleUniformData(program);
}

void CCurveDrawable::Draw(bool depthTestOff)
{
    Q_UNUSED(depthTestOff);
    CSurfaceShaderProgram* program = getShaderProgram();
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!program || !gl)
        return;
    setUniformData();
    program->setConstColor(m_WireframeColor);
    // Inner points are sent twice, as the end of one segment and the start of the next; the loop
    // mode joins the last to the first. A single point sends nothing.
    gl->glBegin(GL_LINE_LOOP);
    for (int i = 0; i + 1 < m_PointList.size(); ++i) {
        addGlVertex(m_PointList.at(i));
        addGlVertex(m_PointList.at(i + 1));
    }
    gl->glEnd();
}

void CCurveDrawable::getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const
{
    const QMatrix4x4 m = matrix * getModelTransform().m_ShaderMatrix;
    for (const DVector3D& point : m_PointList)
        widenLimits(minimum, maximum, m, point);
}

void CCurveDrawable::getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                                  QString& text)
{
    setPlainPickReport(item ? DVector3D(item->m_Position) : DVector3D(), position, ijk, name, value, text);
}
