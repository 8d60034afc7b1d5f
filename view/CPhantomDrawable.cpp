/*
 * Turns the parametric points of a shape into drawable and pickable geometry and keeps it in step
 * with size, time and context changes. Setters only mark the geometry outdated. prepareArrays then
 * rebuilds the position, normal and index lists and the picking items, and the next Draw turns
 * those lists into display lists or buffer uploads. m_bGeometryUpdated links the two stages:
 * preparing leaves it false, and it becomes true only once the GL side has been rebuilt. Index
 * lists address points row by row, with vertex (i - 1) * jmax + (j - 1) for point (i, j).
 */
#include "view/CPhantomDrawable.h"

#include "framework/CItem.h"
#include "framework/CPreferences.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "view/CGLPoint.h"
#include "view/CSurfaceShaderProgram.h"
#include "view/ImmediateMode.h"

namespace
{
// One line strip through every grid line: the rows back and forth, then the columns.
QVector<unsigned> wireframeStrip(qint64 imax, qint64 jmax)
{
    // For 2 rows of 3 points the result is 0 1 2 5 4 3, then 0, then 1 4 5 2. Some edges are drawn
    // twice, but each step follows a grid edge, so no stray diagonal appears.
    QVector<unsigned> strip;
    if (imax < 1 || jmax < 1)
        return strip;
    // Odd rows run backwards, so the step from one row to the next is a single column edge at the
    // side where the row ended.
    for (qint64 r = 0; r < imax; ++r)
        for (qint64 n = 0; n < jmax; ++n)
            strip.append(unsigned(r * jmax + (r % 2 == 0 ? n : jmax - 1 - n)));
    // The rows end on the last column after an odd number of rows, else on the first.
    const bool endLast = (imax - 1) % 2 == 0;
    const qint64 first = endLast ? jmax - 1 : 0;
    const qint64 step = endLast ? -1 : 1;
    // Climbs back to row 0 along the column where the rows ended. This draws that column, which is
    // why the column loop below starts one column further in.
    for (qint64 r = imax - 2; r >= 0; --r)
        strip.append(unsigned(r * jmax + first));
    bool down = true;
    // The step may be 1 or -1, so both bounds are tested. With a single column the loop does not
    // run, as the climb has already covered it.
    for (qint64 c = first + step; c >= 0 && c < jmax; c += step) {
        // The climb ended in row 0, so the first column runs down and the next one up. The links
        // between columns then lie on the top or bottom row.
        for (qint64 n = 0; n < imax; ++n)
            strip.append(unsigned((down ? n : imax - 1 - n) * jmax + c));
        down = !down;
    }
    return strip;
}

// One closed line strip around the grid's border.
QVector<unsigned> outlineStrip(qint64 imax, qint64 jmax)
{
    // Runs along the first row, down the last column, back along the last row and up the first
    // column. 2 rows of 3 points give 0 1 2 5 4 3 0. A single row of 3 gives 0 1 2 1 0, and a
    // single point gives just 0.
    QVector<unsigned> strip;
    if (imax < 1 || jmax < 1)
        return strip;
    for (qint64 c = 0; c < jmax; ++c)
        strip.append(unsigned(c));
    if (imax > 1)
        for (qint64 r = 1; r < imax; ++r)
            strip.append(unsigned(r * jmax + jmax - 1));
    // Starts at jmax - 2 because the corner was already added by the last column, or by the first
    // row when there is only one row.
    if (jmax > 1)
        for (qint64 c = jmax - 2; c >= 0; --c)
            strip.append(unsigned((imax - 1) * jmax + c));
    if (imax > 1)
        for (qint64 r = imax - 2; r >= 0; --r)
            strip.append(unsigned(r * jmax));
    return strip;
}

// Two triangles per grid cell.
QVector<unsigned> triangleList(qint64 imax, qint64 jmax)
{
    QVector<unsigned> list;
    // Writing the bound as r + 1 < imax leaves the list empty for grids with 0 or 1 points in a
    // direction.
    for (qint64 r = 0; r + 1 < imax; ++r)
        for (qint64 c = 0; c + 1 < jmax; ++c) {
            // a and b are neighbours in one row, e and f lie below them in the next. In a grid
            // with 3 columns the first cell has a = 0, b = 1, e = 3, f = 4 and gives 1 4 0 and 3 4
            // 0, which share the diagonal from a to f.
            const unsigned a = unsigned(r * jmax + c), b = a + 1, e = unsigned(a + jmax), f = e + 1;
            list << b << f << a << e << f << a;
        }
    return list;
}
} // namespace

CPhantomDrawable::CPhantomDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, qint64 surfaceCount)
    : CDrawable(Shader_Surface, simulationId, viewId, itemId)
{
    // During base construction this call reaches the version in this class, not an override in a
    // shape. The grid sizes and points are pure virtual here, so geometry must wait until the
    // shape is fully constructed.
    setSurfaceCount(surfaceCount);
    setAllOutdated();
    setDisplayType(DisplayType_Wireframe);
    setAllOutdated();
}

CPhantomDrawable::~CPhantomDrawable() = default;

qint64 CPhantomDrawable::getDetail()
{
    return Preferences()->getParameterInt("Dravo.PhantomDetail", 0);
}

void CPhantomDrawable::setSurfaceCount(qint64 count)
{
    SceneRevision::touch();
    // A negative count becomes 0. The model list and the six per-surface lists must keep exactly
    // this many entries, because the other methods index them by surface without checking.
    m_nSurfaceCount = qMax<qint64>(0, count);
    const int n = int(m_nSurfaceCount);
    // Shrinking destroys the surplus models, while growing adds null pointers. The loop fills just
    // those, so going from 2 to 4 surfaces keeps the first two models and creates two.
    m_RawModelList.resize(size_t(n));
    for (auto& model : m_RawModelList)
        if (!model)
            model = std::make_unique<CSurfaceRawModel>();
    m_PositionList.resize(n);
    m_NormalList.resize(n);
    m_IsOutlineList.resize(n);
    m_WireframeIndexList.resize(n);
    m_TriangleIndexList.resize(n);
    m_OutlineIndexList.resize(n);
    setAllOutdated();
}

void CPhantomDrawable::setSize(double& field, double value)
{
    SceneRevision::touch();
    // The comparison has no tolerance, so even a tiny change causes a rebuild. A NaN differs from
    // itself and therefore marks the shape outdated each time it is set.
    if (field == value)
        return;
    field = value;
    setAllOutdated();
}

QPair<qint32, qint32> CPhantomDrawable::getIJmax(qint64 surface) const
{
    return qMakePair(qint32(getImax(surface)), qint32(getJmax(surface)));
}

DVector3D CPhantomDrawable::getPoint(qint64 i, qint64 j, qint64 surface) const
{
    // The array starts uninitialised, so the shape's override must write all three values.
    double p[3];
    getPoint(p, i, j, surface);
    return DVector3D(p);
}

CTransform CPhantomDrawable::getModelTransform() const
{
    CTransform transform;
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    const CItem* item = simulation ? simulation->getItem(m_nItemId, -1) : nullptr;
    // A missing simulation or item is not an error: the shape is then placed by the default
    // transform.
    if (item)
        transform.setMatrix(item->getGridTransform());
    return transform;
}

bool CPhantomDrawable::isPrepareArrays() const
{
    // Model state matters only when drawing from buffers. The conditions here must match those in
    // prepareArrays, or a needed rebuild would not be requested.
    if (!useDisplayLists())
        for (const auto& model : m_RawModelList)
            if (model->IsReCreate())
                return true;
    return getCurrentTimeCode() != m_dTimeCode || !m_bGeometryUpdated;
}

void CPhantomDrawable::prepareArrays()
{
    SceneRevision::touch();
    const double timeCode = getCurrentTimeCode();
    bool recreate = false;
    // The break preserves a true result. Without it, a later model that needs nothing would
    // overwrite the flag set by an earlier one.
    if (!useDisplayLists())
        for (const auto& model : m_RawModelList)
            if ((recreate = model->IsReCreate()))
                break;
    // A lost model has to mark the geometry outdated as well, since Draw uploads only while
    // m_bGeometryUpdated is false. The rebuild below relies on setAllOutdated having cleared that
    // flag.
    if (timeCode != m_dTimeCode || recreate) {
        setAllOutdated();
        m_dTimeCode = timeCode;
    }
    if (!m_bGeometryUpdated)
        prepareRawModelGeometry();
}

void CPhantomDrawable::prepareRawModelGeometry()
{
    const CTransform transform = getModelTransform();
    // Stored for setUniformData, which sends this matrix on each Draw. The positions themselves
    // stay in the shape's own frame.
    m_ModelMatrix = transform.m_ShaderMatrix;
    clearXYZLimits();

    // Every point of every surface, valid or not: the bounds and the lists cover them all.
    for (qint64 s = 0; s < m_nSurfaceCount; ++s) {
        const qint64 imax = qMax<qint64>(0, getImax(s));
        const qint64 jmax = qMax<qint64>(0, getJmax(s));
        QVector<DVector3D>& positions = m_PositionList[int(s)];
        QVector<DVector3D>& normals = m_NormalList[int(s)];
        QVector<float>& outline = m_IsOutlineList[int(s)];
        positions.resize(int(imax * jmax));
        normals.resize(int(imax * jmax));
        outline.resize(int(imax * jmax));
        // All positions are filled before any normal is computed, because a normal reads points
        // from the following row and column.
        for (qint64 i = 1; i <= imax; ++i)
            for (qint64 j = 1; j <= jmax; ++j) {
                // Converts the 1-based pair to a row-by-row index: with jmax = 3, point (2, 1)
                // becomes index 3.
                const int index = int((i - 1) * jmax + (j - 1));
                positions[index] = getPoint(i, j, s);
                outline[index] = i == 1 || i == imax || j == 1 || j == jmax ? 1.0f : 0.0f;
                addVertex(positions.at(index));
            }
        // A grid of one point in a direction has no cells: its normals do not read neighbours.
        const bool shaded = m_bDrawShaded && imax > 1 && jmax > 1;
        auto at = [&](qint64 i, qint64 j) { return positions.at(int((i - 1) * jmax + (j - 1))); };
        for (qint64 i = 1; i <= imax; ++i)
            for (qint64 j = 1; j <= jmax; ++j) {
                DVector3D normal(0.0, 0.0, 1.0);
                if (shaded) {
                    // The last row and column have no cell beyond them, so they borrow the one
                    // before: with imax = 4, i = 4 uses rows 3 and 4. Each vertex thus takes the
                    // normal of one cell, not an average over its neighbours.
                    const qint64 i0 = i == imax ? i - 1 : i;
                    const qint64 j0 = j == jmax ? j - 1 : j;
                    const DVector3D a = at(i0, j0), b = at(i0, j0 + 1), c = at(i0 + 1, j0), d = at(i0 + 1, j0 + 1);
                    // u is taken at corner a and w at the opposite corner d. The operand order
                    // makes both point the same way: on a flat cell with i along x and j along y,
                    // each is (0, 0, 1), so their sum does not cancel.
                    DVector3D u = DVector3D::crossProduct((c - a).normalized(), (b - a).normalized());
                    DVector3D w = DVector3D::crossProduct((b - d).normalized(), (c - d).normalized());
                    // Where corners coincide, as when a grid row shrinks to one point, one of the
                    // products can be zero. The other then stands in for it, so the normal still
                    // comes from the half of the cell that has area.
                    if (u.x * u.x + u.y * u.y + u.z * u.z == 0.0)
                        u = w;
                    if (w.x * w.x + w.y * w.y + w.z * w.z == 0.0)
                        w = u;
                    normal = (u + w).normalized();
                }
                normals[int((i - 1) * jmax + (j - 1))] = normal;
            }
        // All three index lists are built whatever the display flags say, so the getters and
        // getDrawLimits can use them in each mode.
        m_TriangleIndexList[int(s)] = triangleList(imax, jmax);
        m_WireframeIndexList[int(s)] = wireframeStrip(imax, jmax);
        m_OutlineIndexList[int(s)] = outlineStrip(imax, jmax);
    }

    // The limits must be complete and placed before the picking tree is set up, as the tree is
    // given them as its extent.
    placeXYZLimits(transform);
    resetGLNodeTree(m_XYZMinimum, m_XYZMaximum);

    const IVector3D ijk(1, 1, 1);
    for (qint64 s = 0; s < m_nSurfaceCount; ++s) {
        const QVector<DVector3D>& positions = m_PositionList.at(int(s));
        const QVector<unsigned>& outline = m_OutlineIndexList.at(int(s));
        resetGLItem();
        // In outline mode only border points can be picked. The strip is closed, so its first
        // point is added twice.
        if (m_bDrawOutline)
            for (int n = outline.size() - 1; n >= 0; --n)
                addGLItem(positions.at(int(outline.at(n))), ijk, GL_POINTS, transform, false);
        else
            for (const DVector3D& position : positions)
                addGLItem(position, ijk, GL_POINTS, transform, false);
        // Outline takes precedence over wireframe when both flags are set, so the pickable lines
        // are then the border alone.
        if (m_bDrawWireframe || m_bDrawOutline) {
            resetGLItem();
            for (unsigned v : m_bDrawOutline ? outline : m_WireframeIndexList.at(int(s)))
                addGLItem(positions.at(int(v)), ijk, GL_LINE_STRIP, transform, false);
        }
        if (m_bDrawShaded) {
            resetGLItem();
            for (unsigned v : m_TriangleIndexList.at(int(s)))
                addGLItem(positions.at(int(v)), ijk, GL_TRIANGLES, transform, false);
        }
    }
}

void CPhantomDrawable::updateRawModelGeometry()
{
    // Surfaces that are not valid are uploaded too. drawModels tests validity at each draw, so a
    // change of validity alone needs no new upload.
    for (qint64 s = 0; s < m_nSurfaceCount; ++s)
        m_RawModelList.at(size_t(s))->uploadSurface(m_PositionList.at(int(s)), m_NormalList.at(int(s)),
                                                    m_IsOutlineList.at(int(s)), m_WireframeIndexList.at(int(s)),
                                                    m_TriangleIndexList.at(int(s)), m_OutlineIndexList.at(int(s)));
    m_bGeometryUpdated = true;
}

void CPhantomDrawable::updatePointDisplayList()
{
    m_nPointList = compileDisplayList([this](QOpenGLFunctions_2_1* gl) {
        // Set once ahead of the vertices: a generic attribute keeps its value until it is changed,
        // so these two apply to all points in the list.
        gl->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_IsOutline, 0.0f);
        gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Normal, 0.0f, 0.0f, 1.0f);
        for (const QVector<DVector3D>& positions : qAsConst(m_PositionList))
            drawInPieces(gl, GL_POINTS, positions.size(), [&](qint64 i) { addGlVertex(positions.at(int(i))); });
    });
}

void CPhantomDrawable::updateOutlineDisplayList()
{
    // Returning early leaves no old outline behind, because Draw clears the display lists before
    // calling the update methods.
    if (!m_bDrawOutline)
        return;
    m_nOutlineList = compileDisplayList([this](QOpenGLFunctions_2_1* gl) {
        gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Normal, 0.0f, 0.0f, 1.0f);
        gl->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_IsOutline, 1.0f);
        for (qint64 s = 0; s < m_nSurfaceCount; ++s) {
            const QVector<DVector3D>& positions = m_PositionList.at(int(s));
            const QVector<unsigned>& strip = m_OutlineIndexList.at(int(s));
            drawInPieces(gl, GL_LINE_STRIP, strip.size(),
                         [&](qint64 i) { addGlVertex(positions.at(int(strip.at(int(i))))); });
        }
    });
}

void CPhantomDrawable::updateWireframeDisplayList()
{
    // The shaded flag alone is enough for this list to be compiled as well.
    if (!m_bDrawWireframe && !m_bDrawShaded)
        return;
    m_nWireframeList = compileDisplayList([this](QOpenGLFunctions_2_1* gl) {
        gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Normal, 0.0f, 0.0f, 1.0f);
        for (qint64 s = 0; s < m_nSurfaceCount; ++s) {
            const QVector<DVector3D>& positions = m_PositionList.at(int(s));
            const QVector<float>& outline = m_IsOutlineList.at(int(s));
            const QVector<unsigned>& strip = m_WireframeIndexList.at(int(s));
            drawInPieces(gl, GL_LINE_STRIP, strip.size(), [&](qint64 i) {
                const int v = int(strip.at(int(i)));
                // The flag has to be set before the vertex is issued, since a vertex takes the
                // attribute values current at that moment. In a 3 by 3 grid only the centre,
                // vertex 4, gets 0.
                gl->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_IsOutline, outline.at(v));
                addGlVertex(positions.at(v));
            });
        }
    });
}

void CPhantomDrawable::updateShadedDisplayList()
{
    if (!m_bDrawShaded)
        return;
    m_nShadedList = compileDisplayList([this](QOpenGLFunctions_2_1* gl) {
        gl->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_IsOutline, 0.0f);
        for (qint64 s = 0; s < m_nSurfaceCount; ++s) {
            const QVector<DVector3D>& positions = m_PositionList.at(int(s));
            const QVector<DVector3D>& normals = m_NormalList.at(int(s));
            const QVector<unsigned>& triangles = m_TriangleIndexList.at(int(s));
            drawInPieces(gl, GL_TRIANGLES, triangles.size(), [&](qint64 i) {
                const int v = int(triangles.at(int(i)));
                const DVector3D& normal = normals.at(v);
                // Triangles share vertices, so the normal is looked up by vertex index and set
                // ahead of each position.
                gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Normal, float(normal.x), float(normal.y),
                                     float(normal.z));
                addGlVertex(positions.at(v));
            });
        }
    });
}

void CPhantomDrawable::setUniformData()
{
    CSurfaceShaderProgram* program = getShaderProgram();
    if (!program)
        return;
    sendSelectionState(program, true);
    program->setHighlightOutlineOnly(0.0f);
    setPointSize();
    program->setColorMap(QVector3D(0.0f, 0.0f, 0.0f));
    program->clearThresholdMatrix();
    // This is the matrix stored by the last prepareRawModelGeometry, so the arrays must be
    // prepared before drawing.
    sendModelMatrix(program, m_ModelMatrix);
}

void CPhantomDrawable::drawModels(CSurfaceShaderProgram* program, bool onTop)
{
    for (qint64 s = 0; s < m_nSurfaceCount; ++s) {
        CSurfaceRawModel& model = *m_RawModelList.at(size_t(s));
        // A model without data is skipped before Prepare, so Prepare and Finish stay paired for
        // those that are drawn.
        if (!getIsValidSurface(s) || !model.m_bHasData)
            continue;
        model.Prepare();
        drawSurfaceParts(program, onTop, &model, GL_LINE_STRIP);
        model.Finish();
    }
}

void CPhantomDrawable::Draw(bool onTop)
{
    CSurfaceShaderProgram* program = getShaderProgram();
    if (!program)
        return;
    setUniformData();
    const bool lists = useDisplayLists();
    if (lists) {
        if (!m_bGeometryUpdated) {
            ++m_nUpdateCount;
            SceneRevision::touchDrawn();
            // Old lists are released before the update methods run, because those may return
            // without compiling anything when their display flag is off.
            clearDisplayLists();
            updatePointDisplayList();
            updateOutlineDisplayList();
            updateWireframeDisplayList();
            updateShadedDisplayList();
            // The display list path does not pass through updateRawModelGeometry, so the flag has
            // to be set here. Otherwise the lists would be compiled again on each Draw.
            m_bGeometryUpdated = true;
        }
        drawSurfaceParts(program, onTop);
    } else {
        // Models are recreated before the upload below, so that new data goes into the renewed
        // ones.
        for (auto& model : m_RawModelList)
            model->ReCreate();
        if (!m_bGeometryUpdated) {
            ++m_nUpdateCount;
            SceneRevision::touchDrawn();
            updateRawModelGeometry();
        }
        drawModels(program, onTop);
    }
    if (!m_bShowTransformPreview)
        return;
    // The shape once more, moved by the preview, in the preview colour.
    const DMatrix4x4 preview = getTransformPreview().m_Matrix * getModelTransform().m_Matrix;
    sendModelMatrix(program, preview.toQMatrix4x4());
    program->setIsPreview(1.0f);
    if (lists)
        drawSurfaceParts(program, onTop);
    else
        drawModels(program, onTop);
    // Switches the preview state off again so that later drawing with the same program keeps its
    // normal colours.
    program->setIsPreview(0.0f);
}

void CPhantomDrawable::getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const
{
    // Points go from the shape's frame through the item's transform and then through the caller's
    // matrix.
    const QMatrix4x4 m = matrix * getModelTransform().m_ShaderMatrix;
    for (qint64 s = 0; s < m_nSurfaceCount; ++s) {
        const QVector<DVector3D>& positions = m_PositionList.at(int(s));
        // Measures only what the current mode draws: border points in outline mode, otherwise the
        // wireframe strip, which passes through each grid point. Repeated points do not affect the
        // limits.
        for (unsigned v : m_bDrawOutline ? m_OutlineIndexList.at(int(s)) : m_WireframeIndexList.at(int(s)))
            widenLimits(minimum, maximum, m, positions.at(int(v)));
    }
}

void CPhantomDrawable::getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                                    QString& text)
{
    // A null item is allowed and reports a default-constructed position.
    setPlainPickReport(item ? DVector3D(item->m_Position) : DVector3D(), position, ijk, name, value, text);
}
