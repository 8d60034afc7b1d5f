/*
 * Keeps a list of points and draws it as GL points, either from vertex buffers or from a compiled
 * display list. Setting or loading points only stores them and marks the drawable outdated.
 * prepareArrays then rebuilds the bounds and picking items, and the next Draw uploads or compiles
 * the points and raises m_bGeometryUpdated. Until that Draw the flag stays down, so a repeated
 * prepare does the work again. Saving and loading nest the base class bytes in front of the
 * points.
 */
#include "view/CPointCloudDrawable.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CSelectableManager.h"
#include "view/CGLPoint.h"
#include "view/CSurfaceShaderProgram.h"
#include "view/ImmediateMode.h"

CPointCloudDrawable::CPointCloudDrawable(const QVector<DVector3D>& points, qint64 simulationId, qint64 viewId,
                                         qint64 itemId)
    : CDrawable(Shader_Surface, simulationId, viewId, itemId)
{
    setXYZList(points);
}

void CPointCloudDrawable::setXYZList(const QVector<DVector3D>& points)
{
    SceneRevision::touch();
    // A vector that already shares its storage with the member holds the same points, as when the
    // result of getXYZList is passed back, so only the assignment is skipped. The outdated mark
    // below is set in either case.
    if (!points.isSharedWith(m_PointList))
        m_PointList = points;
    setAllOutdated();
}

void CPointCloudDrawable::setXYZList(const QVector<DVector3D>& points, const QVector<bool>& visible)
{
    SceneRevision::touch();
    QVector<DVector3D> kept;
    // The shorter list ends the loop, so a point without a flag is dropped: five points with the
    // flags true, false, true leave points 0 and 2.
    for (int i = 0; i < points.size() && i < visible.size(); ++i)
        if (visible.at(i))
            kept.append(points.at(i));
    m_PointList = kept;
    setAllOutdated();
}

bool CPointCloudDrawable::isPrepareArrays() const
{
    return isModelLost(m_RawModel) || !m_bGeometryUpdated;
}

void CPointCloudDrawable::prepareArrays()
{
    SceneRevision::touch();
    // A lost model has to be filled again even if the points did not change. Marking everything
    // outdated makes the rebuild below run and the next Draw upload.
    if (isModelLost(m_RawModel))
        setAllOutdated();
    if (!m_bGeometryUpdated)
        prepareRawModelGeometry();
}

void CPointCloudDrawable::prepareRawModelGeometry()
{
    const CTransform transform = getModelTransform();
    m_ModelMatrix = transform.m_ShaderMatrix;
    clearXYZLimits();
    // One zero per point, because the outline attribute is read per vertex alongside the positions
    // and needs the same length.
    m_IsOutlineList.fill(0.0f, m_PointList.size());
    for (const DVector3D& point : m_PointList)
        addVertex(point);
    placeXYZLimits(transform);
    resetGLNodeTree(m_XYZMinimum, m_XYZMaximum);
    resetGLItem();
    // The first IJK component carries the index of the point in m_PointList.
    for (int k = 0; k < m_PointList.size(); ++k)
        addGLItem(m_PointList.at(k), IVector3D(k, 0, 0), GL_POINTS, transform, false);
}

void CPointCloudDrawable::updateRawModelGeometry()
{
    // An empty cloud uploads nothing but still counts as up to date below, so Draw does not come
    // back here until the points are marked outdated again.
    m_RawModel.m_bHasData = !m_PointList.isEmpty();
    if (m_RawModel.m_bHasData) {
        // The stride of 24 bytes is three doubles of 8 bytes, so the points must lie in the vector
        // without padding.
        m_RawModel.setVertexData(CSurfaceShaderProgram::Attribute_Position, 3, 24, m_PointList.size(),
                                 m_PointList.constData(), GL_DOUBLE, GL_STATIC_DRAW);
        m_RawModel.setVertexData(CSurfaceShaderProgram::Attribute_IsOutline, 1, 4, m_IsOutlineList.size(),
                                 m_IsOutlineList.constData(), GL_FLOAT, GL_STATIC_DRAW);
        m_RawModel.m_nVertexCount = m_PointList.size();
    }
    m_bGeometryUpdated = true;
}

void CPointCloudDrawable::updateDisplayList()
{
    m_nPointList = compilePointList(m_PointList);
}

void CPointCloudDrawable::setUniformData()
{
    CSurfaceShaderProgram* program = getShaderProgram();
    if (!program)
        return;
    sendSelectionState(program, false);
    setPointSize();
    program->setColorMap(QVector3D(0.0f, 0.0f, 0.0f));
    program->clearThresholdMatrix();
    program->setModelMatrix(QMatrix4x4());
    program->updateNormalMatrix();
}

void CPointCloudDrawable::Draw(bool depthTestOff)
{
    Q_UNUSED(depthTestOff);
    CSurfaceShaderProgram* program = getShaderProgram();
    if (!program)
        return;
    setUniformData();
    program->setConstColor(m_WireframeColor);
    program->setEnableLight(0.0f);
    if (useDisplayLists()) {
        // Both drawing paths share this flag. Here the old lists are cleared before a new one is
        // compiled, and the flag is raised by hand because updateDisplayList does not do it.
        if (!m_bGeometryUpdated) {
            ++m_nUpdateCount;
            SceneRevision::touchDrawn();
            clearDisplayLists();
            updateDisplayList();
            m_bGeometryUpdated = true;
        }
        callDisplayList(m_nPointList);
        return;
    }
    // The vertex array object must exist before attributes are uploaded into it or bound for
    // drawing.
    m_RawModel.ReCreate();
    if (!m_bGeometryUpdated)
        updateRawModelGeometry();
    if (!m_RawModel.m_bHasData)
        return;
    m_RawModel.Prepare();
    m_RawModel.DrawArrays(GL_POINTS);
    m_RawModel.Finish();
}

void CPointCloudDrawable::getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const
{
    // The product applies the model transform to a point first and the caller's matrix second.
    const QMatrix4x4 m = matrix * getModelTransform().m_ShaderMatrix;
    for (const DVector3D& point : m_PointList)
        widenLimits(minimum, maximum, m, point);
}

void CPointCloudDrawable::getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name,
                                       double& value, QString& text)
{
    setPlainPickReport(item ? DVector3D(item->m_Position) : DVector3D(), position, ijk, name, value, text);
}

void CPointCloudDrawable::writeDispTo(CByteWriter& writer) const
{
    writer << saveDispToByteArray();
}

QByteArray CPointCloudDrawable::saveDispToByteArray() const
{
    CByteWriter writer;
    writer << CDrawable::saveDispToByteArray() << qint32(m_PointList.size());
    for (const DVector3D& point : m_PointList)
        writer << point;
    return writer.bytes();
}

bool CPointCloudDrawable::loadDispFromByteArray(const QByteArray& bytes, double version)
{
    CByteReader reader(bytes);
    QByteArray base;
    if (!reader.read(base) || !CDrawable::loadDispFromByteArray(base, version))
        return false;
    // The count read from the file is checked against the bytes that follow before anything is read.
    QVector<DVector3D> points;
    qint32 count = 0;
    // Each point takes 24 bytes, so a count of 10 needs 240 bytes to follow. A refused count
    // leaves the list empty, yet the load still succeeds with the base data.
    if (reader.readCount(count, 24)) {
        for (qint32 i = 0; i < count; ++i) {
            DVector3D point;
            if (!reader.read(point)) {
                // A point that cannot be read discards those before it, so the cloud is loaded
                // whole or left empty.
                points.clear();
                break;
            }
            points.append(point);
        }
    }
    m_PointList = points;
    if (m_pSelectable)
        SelectableManager()->updateSelectable(m_pSelectable);
    setAllOutdated();
    return true;
}
