/*
 * Draws an axis-aligned box between two corners, any coordinate of which may be left unset to mean
 * an open side. Changing the corners marks the drawable outdated; prepareArrays then turns them
 * into six separate faces with their edges, triangles, bounds and picking items, and Draw passes
 * those arrays on as display lists or buffers. The bounds use just the coordinates that are set,
 * while the drawn box replaces the unset ones by a fixed distance. The upload, not the
 * preparation, marks the geometry as current.
 */
#include "view/CRegionDrawable.h"

#include "view/CGLPoint.h"
#include "view/CSurfaceShaderProgram.h"
#include "view/ImmediateMode.h"

#include <cfloat>
#include <cmath>

namespace
{
// A coordinate of this value is not set.
const double g_dNotSet = 999999.0;
// Where an open side is drawn.
const double g_dOpen = 1000.0;

double component(const DVector3D& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

void setComponent(DVector3D& v, int axis, double value)
{
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
}
} // namespace

CRegionDrawable::CRegionDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, const DVector3D& start,
                                 const DVector3D& end)
    : CDrawable(Shader_Surface, simulationId, viewId, itemId), m_Start(start), m_End(end)
{
    setAllOutdated();
}

void CRegionDrawable::setStartEndPoint(const DVector3D& start, const DVector3D& end)
{
    SceneRevision::touch();
    // Equal corners keep the prepared geometry, so setting the same region again costs no rebuild.
    if (start == m_Start && end == m_End)
        return;
    m_Start = start;
    m_End = end;
    setAllOutdated();
}

bool CRegionDrawable::isPrepareArrays() const
{
    return getCurrentTimeCode() != m_dTimeCode || isModelLost(m_RawModel) || !m_bGeometryUpdated;
}

void CRegionDrawable::prepareArrays()
{
    SceneRevision::touch();
    const double timeCode = getCurrentTimeCode();
    // A new time code and a lost model are handled alike: everything is rebuilt, and the time code
    // is stored so that the same change is not reported twice.
    if (timeCode != m_dTimeCode || isModelLost(m_RawModel)) {
        setAllOutdated();
        m_dTimeCode = timeCode;
    }
    if (!m_bGeometryUpdated)
        prepareRawModelGeometry();
}

void CRegionDrawable::prepareRawModelGeometry()
{
    const CTransform transform = getModelTransform();
    m_ModelMatrix = transform.m_ShaderMatrix;

    // Bounds over the coordinates that are set.
    clearXYZLimits();
    // Start and end both feed the minimum and the maximum, so the bounds come out right even when
    // start lies above end on an axis.
    for (int a = 0; a < 3; ++a)
        for (const DVector3D* corner : {&m_Start, &m_End}) {
            const double value = component(*corner, a);
            if (value == g_dNotSet)
                continue;
            setComponent(m_XYZMinimum, a, qMin(component(m_XYZMinimum, a), value));
            setComponent(m_XYZMaximum, a, qMax(component(m_XYZMaximum, a), value));
        }
    resetGLNodeTree(m_XYZMinimum, m_XYZMaximum);

    // From here on lo and hi are working copies; the stored corners keep the order in which they
    // were given.
    DVector3D lo = m_Start;
    DVector3D hi = m_End;
    for (int a = 0; a < 3; ++a) {
        const double l = component(lo, a), h = component(hi, a);
        // Axes are ordered one by one: start x 5 and end x 2 give lo 2 and hi 5. An unset
        // coordinate takes no part, since its marker value would compare as a large position and
        // be swapped to the wrong side.
        if (l != g_dNotSet && h != g_dNotSet && h < l) {
            setComponent(lo, a, h);
            setComponent(hi, a, l);
        }
    }
    // This has to follow the swap, because once replaced an unset side can no longer be told from
    // a set one. With start z unset and end z 4 the box runs from -1000 to 4.
    for (int a = 0; a < 3; ++a) {
        if (component(lo, a) == g_dNotSet)
            setComponent(lo, a, -g_dOpen);
        if (component(hi, a) == g_dNotSet)
            setComponent(hi, a, g_dOpen);
    }

    // Six faces with four corners each. Corners are repeated for each face because a box corner
    // needs a different normal on each of the three faces it belongs to.
    m_PositionList.resize(24);
    m_NormalList.resize(24);
    m_IsOutlineList.fill(1.0f, 24);
    m_WireframeIndexList.clear();
    m_TriangleIndexList.clear();
    const IVector3D ijk(1, 1, 1);
    // Corner k of a face takes axis b from k / 2 and axis c from k % 2, so 0 and 3 are opposite.
    // Going 0, 1, 3, 2 changes one axis at a time and follows the border without crossing the
    // face.
    const int edges[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
    // The two triangles share the diagonal from corner 1 to corner 2 and together cover the face.
    const int triangles[2][3] = {{1, 0, 2}, {3, 1, 2}};
    for (int f = 0; f < 6; ++f) {
        // Faces come in pairs per axis, the low side first. Face 3 has a = 1, b = 2 and c = 0 and
        // is odd, so it lies at the high y side and spans z and x.
        const int a = f / 2, b = (a + 1) % 3, c = (a + 2) % 3;
        const double fixed = component(f % 2 == 0 ? lo : hi, a);
        DVector3D normal;
        setComponent(normal, a, 1.0);
        for (int k = 0; k < 4; ++k) {
            DVector3D corner;
            setComponent(corner, a, fixed);
            setComponent(corner, b, component(k < 2 ? lo : hi, b));
            setComponent(corner, c, component(k % 2 == 0 ? lo : hi, c));
            // Face f owns vertices 4f to 4f + 3, and the edge and triangle indices below rely on
            // this: edge 1-3 of face 2 becomes 9-11.
            m_PositionList[4 * f + k] = corner;
            m_NormalList[4 * f + k] = normal;
            addGLPoint(corner, ijk, transform, 999999.0, false);
        }
        for (const auto& edge : edges) {
            m_WireframeIndexList << unsigned(4 * f + edge[0]) << unsigned(4 * f + edge[1]);
            // The index list is filled for every display type, but edges can be picked only while
            // lines are drawn.
            if (m_bDrawWireframe || m_bDrawOutline) {
                resetGLItem();
                for (int end : edge)
                    addGLItem(m_PositionList.at(4 * f + end), ijk, GL_LINES, transform, false);
            }
        }
        for (const auto& triangle : triangles) {
            for (int corner : triangle)
                m_TriangleIndexList << unsigned(4 * f + corner);
            // As with the edges, only the picking items depend on the display type; the triangle
            // indices are stored regardless.
            if (m_bDrawShaded) {
                resetGLItem();
                for (int corner : triangle)
                    addGLItem(m_PositionList.at(4 * f + corner), ijk, GL_TRIANGLES, transform, false);
            }
        }
    }
}

void CRegionDrawable::updateRawModelGeometry()
{
    m_RawModel.uploadSurface(m_PositionList, m_NormalList, m_IsOutlineList, m_WireframeIndexList, m_TriangleIndexList);
    m_bGeometryUpdated = true;
}

void CRegionDrawable::updatePointDisplayList()
{
    m_nPointList = compilePointList(m_PositionList);
}

void CRegionDrawable::updateWireframeDisplayList()
{
    // Shaded drawing needs the edge list too, so it is left out only when none of the three types
    // is on.
    if (m_bDrawShaded || m_bDrawWireframe || m_bDrawOutline)
        m_nWireframeList = compileIndexedList(m_PositionList, m_WireframeIndexList, GL_LINES);
}

void CRegionDrawable::updateShadedDisplayList()
{
    if (m_bDrawShaded)
        m_nShadedList = compileIndexedList(m_PositionList, m_TriangleIndexList, GL_TRIANGLES, &m_NormalList);
}

void CRegionDrawable::setUniformData()
{
    CSurfaceShaderProgram* program = getShaderProgram();
    if (!program)
        return;
    sendSelectionState(program, true);
    program->setHighlightOutlineOnly(0.0f);
    program->setColorMap(QVector3D(0.0f, 0.0f, 0.0f));
    program->clearThresholdMatrix();
    program->setModelMatrix(m_ModelMatrix);
    program->updateNormalMatrix();
}

void CRegionDrawable::Draw(bool onTop)
{
    CSurfaceShaderProgram* program = getShaderProgram();
    if (!program)
        return;
    setUniformData();
    // The prepared arrays reach the card through one of these callbacks: the first compiles the
    // three display lists, the second uploads the buffers and raises the geometry flag.
    drawSingleSurface(
        program, onTop, m_RawModel,
        [this] {
            updatePointDisplayList();
            updateWireframeDisplayList();
            updateShadedDisplayList();
        },
        [this] { updateRawModelGeometry(); }, true);
}

void CRegionDrawable::getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const
{
    // Corners placed at the open distance are left out, so an open side does not stretch the view.
    // If only the low z side is open, the corners at z = -1000 are skipped and those of the high z
    // side still count.
    for (const DVector3D& position : m_PositionList)
        if (std::fabs(position.x) != g_dOpen && std::fabs(position.y) != g_dOpen && std::fabs(position.z) != g_dOpen)
            widenLimits(minimum, maximum, matrix, position);
}

void CRegionDrawable::getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                                   QString& text)
{
    // The IJK and the name are cleared too, so the status bar shows nothing stale for a box corner.
    setPlainPickReport(item ? DVector3D(item->m_Position) : DVector3D(), position, ijk, name, value, text);
}
