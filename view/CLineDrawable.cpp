/*
 * Keeps the two ends of one segment and turns them into bounds, picking entries and a drawn GL
 * line. prepareArrays refreshes the bounds and picking, while Draw handles the GL side and uploads
 * the vertices when they are outdated. The two steps share m_bGeometryUpdated: setPoint marks the
 * geometry outdated, and only the upload raises the flag again.
 */
#include "view/CLineDrawable.h"

#include "view/CGLPoint.h"
#include "view/CSurfaceShaderProgram.h"
#include "view/ImmediateMode.h"

// Both lists get their two entries here, so setPoint can assign by index and the upload finds one
// outline flag per vertex.
CLineDrawable::CLineDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CDrawable(Shader_Surface, simulationId, viewId, itemId), m_PointList(2), m_IsOutlineList(2, 0.0f)
{
    setPoint(0, DVector3D(0.0, 0.0, 0.0));
    setPoint(1, DVector3D(0.0, 1.0, 0.0));
}

void CLineDrawable::setPoint(int index, const DVector3D& point)
{
    SceneRevision::touch();
    if (index < 0 || index > 1)
        return;
    m_PointList[index] = point;
    setGeometryOutdated();
}

bool CLineDrawable::isPrepareArrays() const
{
    return isModelLost(m_RawModel) || !m_bGeometryUpdated;
}

// A lost model outdates everything first, so this same call rebuilds the bounds and the next Draw
// uploads the vertices again.
void CLineDrawable::prepareArrays()
{
    SceneRevision::touch();
    if (isModelLost(m_RawModel))
        setAllOutdated();
    if (!m_bGeometryUpdated)
        prepareRawModelGeometry();
}

// The geometry flag is not raised here, because Draw reads it to learn that the vertices still
// need uploading. Ends (2, 0, 1) and (0, 3, 1) give the bounds (0, 0, 1) to (2, 3, 1).
void CLineDrawable::prepareRawModelGeometry()
{
    m_ModelMatrix = getModelTransform().m_ShaderMatrix;
    const DVector3D& a = m_PointList.at(0);
    const DVector3D& b = m_PointList.at(1);
    m_XYZMinimum = DVector3D(qMin(a.x, b.x), qMin(a.y, b.y), qMin(a.z, b.z));
    m_XYZMaximum = DVector3D(qMax(a.x, b.x), qMax(a.y, b.y), qMax(a.z, b.z));
    resetGLNodeTree(m_XYZMinimum, m_XYZMaximum);
    resetGLItem();
    for (const DVector3D& point : m_PointList)
        addGLItem(point, IVector3D(1, 1, 1), GL_LINES, CTransform(), false);
}

void CLineDrawable::updateRawModelGeometry()
{
    m_RawModel.m_bHasData = true;
    // The stride of 24 bytes is three doubles, so the points must stay tightly packed; the outline
    // flags step by one 4-byte float.
    m_RawModel.setVertexData(CSurfaceShaderProgram::Attribute_Position, 3, 24, m_PointList.size(),
                             m_PointList.constData(), GL_DOUBLE, GL_STATIC_DRAW);
    m_RawModel.setVertexData(CSurfaceShaderProgram::Attribute_IsOutline, 1, 4, m_IsOutlineList.size(),
                             m_IsOutlineList.constData(), GL_FLOAT, GL_STATIC_DRAW);
    m_RawModel.m_nVertexCount = m_PointList.size();
    m_bGeometryUpdated = true;
}

void CLineDrawable::setUniformData()
{
    if (CSurfaceShaderProgram* program = getShaderProgram())
        setSimpleUniformData(program);
}

void CLineDrawable::Draw(bool depthTestOff)
{
    Q_UNUSED(depthTestOff);
    CSurfaceShaderProgram* program = getShaderProgram();
    if (!program)
        return;
    setUniformData();
    program->setConstColor(m_WireframeColor);
    if (useDisplayLists()) {
        if (QOpenGLFunctions_2_1* gl = legacyGL()) {
            gl->glBegin(GL_LINES);
            addGlVertex(m_PointList.at(0));
            addGlVertex(m_PointList.at(1));
            gl->glEnd();
        }
        return;
    }
    m_RawModel.ReCreate();
    if (!m_bGeometryUpdated)
        updateRawModelGeometry();
    if (!m_RawModel.m_bHasData)
        return;
    m_RawModel.Prepare();
    m_RawModel.DrawArrays(GL_LINES);
    m_RawModel.Finish();
}

// Asks for the model transform afresh instead of using m_ModelMatrix, so the limits do not depend
// on an earlier prepareArrays.
void CLineDrawable::getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const
{
    const QMatrix4x4 m = matrix * getModelTransform().m_ShaderMatrix;
    for (const DVector3D& point : m_PointList)
        widenLimits(minimum, maximum, m, point);
}

void CLineDrawable::getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                                 QString& text)
{
    setPlainPickReport(item ? DVector3D(item->m_Position) : DVector3D(), position, ijk, name, value, text);
}
