/*
 * Flattens a list of polygons into one shared set of vertex, normal, edge and triangle arrays and
 * draws them as a single surface. prepareArrays builds these arrays together with the bounds and
 * picking items, and Draw hands them on as display lists or as buffers. The geometry flag is
 * raised by the upload, not by the preparation. Edge and triangle picking items carry the polygon
 * number, which getGLIdPoint uses to look up a name.
 */
#include "view/CPolygonPackDrawable.h"

#include "view/CGLPoint.h"
#include "view/CSurfaceShaderProgram.h"
#include "view/ImmediateMode.h"

CPolygonPackDrawable::CPolygonPackDrawable(const QVector<QVector<DVector3D>>& polygons,
                                           const QVector<QVector<long long>>& triangles, const QStringList& names,
                                           qint64 simulationId, qint64 viewId, qint64 itemId)
    : CDrawable(Shader_Surface, simulationId, viewId, itemId), m_PolygonList(polygons), m_TriangleList(triangles),
      m_NameList(names)
{
    setAllOutdated();
}

bool CPolygonPackDrawable::isPrepareArrays() const
{
    return getCurrentTimeCode() != m_dTimeCode || !m_bGeometryUpdated || isModelLost(m_RawModel);
}

void CPolygonPackDrawable::prepareArrays()
{
    SceneRevision::touch();
    const double timeCode = getCurrentTimeCode();
    // A new time code makes everything outdated, and it is remembered so that the next
    // isPrepareArrays does not report the same change again.
    if (timeCode != m_dTimeCode) {
        setAllOutdated();
        m_dTimeCode = timeCode;
    }
    if (isModelLost(m_RawModel))
        setAllOutdated();
    if (!m_bGeometryUpdated)
        prepareRawModelGeometry();
}

void CPolygonPackDrawable::prepareRawModelGeometry()
{
    const CTransform transform = getModelTransform();
    m_ModelMatrix = transform.m_ShaderMatrix;
    clearXYZLimits();
    // The corners are counted first so that the arrays can be sized once and then filled by index.
    int cornerCount = 0;
    for (const auto& polygon : m_PolygonList)
        cornerCount += polygon.size();
    m_PositionList.resize(cornerCount);
    m_NormalList.resize(cornerCount);
    m_IsOutlineList.fill(0.0f, cornerCount);
    m_EdgeIndexList.clear();
    // A closed outline has as many edges as corners, and each edge takes two indices.
    m_EdgeIndexList.reserve(2 * cornerCount);
    m_TriangleIndexList.clear();
    QVector<int> polygonOf(cornerCount);

    // Index of the current polygon's first corner in the flat arrays. With polygons of 4 and 3
    // corners the bases are 0 and 4, so local corner 2 of the second polygon becomes vertex 6.
    int base = 0;
    for (int p = 0; p < m_PolygonList.size(); ++p) {
        const QVector<DVector3D>& corners = m_PolygonList.at(p);
        const int count = corners.size();
        for (int j = 0; j < count; ++j) {
            m_EdgeIndexList.append(unsigned(base + j));
            // The last corner connects back to the first: a polygon of 3 corners at base 4 gives
            // the edges 4-5, 5-6 and 6-4.
            m_EdgeIndexList.append(unsigned(base + (j + 1 < count ? j + 1 : 0)));
        }
        // A triangle naming a corner the polygon does not have is dropped whole, as is a trailing part triple.
        const QVector<long long> triangles = m_TriangleList.value(p);
        // The triangle list may be shorter than the polygon list; value() then gives an empty
        // list, and the polygon keeps its outline but gets no faces.
        for (int t = 0; t + 2 < triangles.size(); t += 3) {
            bool inside = true;
            for (int c = 0; c < 3; ++c)
                inside = inside && triangles.at(t + c) >= 0 && triangles.at(t + c) < count;
            if (!inside)
                continue;
            for (int c = 0; c < 3; ++c)
                m_TriangleIndexList.append(unsigned(base + triangles.at(t + c)));
        }
        // A polygon of fewer than three corners has no plane: its normal is zero.
        const DVector3D normal =
            count < 3
                ? DVector3D()
                : DVector3D::crossProduct(corners.at(1) - corners.at(0), corners.at(2) - corners.at(0)).normalized();
        // Corners are not shared between polygons, so each one can carry the normal of its own
        // polygon and the face is shaded flat. The normal comes from the first three corners
        // alone; if they lie on one line it is zero.
        for (int j = 0; j < count; ++j) {
            m_PositionList[base + j] = corners.at(j);
            m_NormalList[base + j] = normal;
            polygonOf[base + j] = p;
            addVertex(corners.at(j));
        }
        base += count;
    }

    // The limits are placed with the transform only after every corner has been added, and the
    // picking tree needs the finished bounds.
    placeXYZLimits(transform);
    resetGLNodeTree(m_XYZMinimum, m_XYZMaximum);
    resetGLItem();
    for (int k = 0; k < m_PositionList.size(); ++k)
        addGLItem(m_PositionList.at(k), IVector3D(k, 0, 0), GL_POINTS, transform, false);
    resetGLItem();
    // polygonOf leads from a flat vertex index back to its polygon, so picking vertex 5 in the
    // example of bases 0 and 4 answers polygon 1.
    for (unsigned v : m_EdgeIndexList)
        addGLItem(m_PositionList.at(int(v)), IVector3D(polygonOf.at(int(v)), 0, 0), GL_LINES, transform, false);
    // Faces can be picked only while they are drawn shaded.
    if (m_bDrawShaded) {
        resetGLItem();
        for (unsigned v : m_TriangleIndexList)
            addGLItem(m_PositionList.at(int(v)), IVector3D(polygonOf.at(int(v)), 0, 0), GL_TRIANGLES, transform, false);
    }
}

void CPolygonPackDrawable::updateRawModelGeometry()
{
    m_RawModel.uploadSurface(m_PositionList, m_NormalList, m_IsOutlineList, m_EdgeIndexList, m_TriangleIndexList);
    m_bGeometryUpdated = true;
}

void CPolygonPackDrawable::updatePointDisplayList()
{
    m_nPointList = compilePointList(m_PositionList);
}

void CPolygonPackDrawable::updateWireframeDisplayList()
{
    // The outlines are compiled for the shaded type as well, not just for the two line types.
    if (m_bDrawShaded || m_bDrawWireframe || m_bDrawOutline)
        m_nWireframeList = compileIndexedList(m_PositionList, m_EdgeIndexList, GL_LINES);
}

void CPolygonPackDrawable::updateShadedDisplayList()
{
    if (m_bDrawShaded)
        m_nShadedList = compileIndexedList(m_PositionList, m_TriangleIndexList, GL_TRIANGLES, &m_NormalList);
}

void CPolygonPackDrawable::setUniformData()
{
    CSurfaceShaderProgram* program = getShaderProgram();
    if (!program)
        return;
    sendSelectionState(program, false);
    setPointSize();
    program->setColorMap(QVector3D(0.0f, 0.0f, 0.0f));
    program->clearThresholdMatrix();
    sendModelMatrix(program, m_ModelMatrix);
}

void CPolygonPackDrawable::Draw(bool depthTestOff)
{
    CSurfaceShaderProgram* program = getShaderProgram();
    if (!program)
        return;
    setUniformData();
    // The first callback compiles the display lists and the second uploads the buffers; both read
    // the arrays left by prepareRawModelGeometry.
    drawSingleSurface(
        program, depthTestOff, m_RawModel,
        [this] {
            updatePointDisplayList();
            updateWireframeDisplayList();
            updateShadedDisplayList();
        },
        [this] { updateRawModelGeometry(); }, false);
}

void CPolygonPackDrawable::getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const
{
    const QMatrix4x4 m = matrix * getModelTransform().m_ShaderMatrix;
    // The prepared positions are used, so a pack that has not been prepared yet widens nothing.
    for (const DVector3D& position : m_PositionList)
        widenLimits(minimum, maximum, m, position);
}

void CPolygonPackDrawable::getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name,
                                        double& value, QString& text)
{
    Q_UNUSED(ijk);
    // Without an item the outputs keep whatever the caller put in them.
    if (!item)
        return;
    position = DVector3D(item->m_Position);
    name.clear();
    value = 0.0;
    const qint64 index = item->m_IJK[0];
    // An index outside the name list gives an empty text, which covers a pack with fewer names
    // than polygons.
    text = index >= 0 && index < m_NameList.size() ? m_NameList.at(int(index)) : QString();
}
