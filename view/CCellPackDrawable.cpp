/*
 * Draws a list of grid cells as points in two stages. prepareArrays reads grid and solution into
 * per-cell lists, and Draw then sends these to vertex buffers or compiles them into a display
 * list. The geometry, solution and threshold flags link the stages: preparing leaves them false,
 * and only Draw's update steps set them, so prepareArrays has to come before Draw. Entry k of each
 * per-cell list belongs to cell k of m_IJKList, which is also how a picked point finds its cell
 * again.
 */
#include "view/CCellPackDrawable.h"

#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"
#include "data/solution/IStructredSolution.h"
#include "data/solution/SolutionValues.h"
#include "data/variable/CThreshold.h"
#include "framework/CDisposer.h"
#include "view/CGLPoint.h"
#include "view/CSurfaceShaderProgram.h"
#include "view/ImmediateMode.h"

#include <cfloat>

namespace
{
// Threshold constraints the pack honours (the display threshold holds one today).
const int g_nThresholdConstraints = 3;
} // namespace

CCellPackDrawable::CCellPackDrawable(const QVector<IVector3D>& cells, qint64 simulationId, qint64 viewId, qint64 itemId)
    : CDrawable(Shader_Surface, simulationId, viewId, itemId)
{
    setIJKList(cells);
}

void CCellPackDrawable::setIJKList(const QVector<IVector3D>& cells)
{
    SceneRevision::touch();
    m_IJKList = cells;
    // The centres, values and thresholds still describe the old cells, so all three have to be
    // prepared again.
    setAllOutdated();
}

void CCellPackDrawable::getCellCenter(double* out, qint64 index, IGrid* grid, double tolerance) const
{
    // A missing grid or an index outside the list gives the origin, so callers can loop without
    // checking the grid themselves.
    if (!grid || index < 0 || index >= m_IJKList.size()) {
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    grid->getCell(m_IJKList.at(index), out, tolerance);
}

DVector3D CCellPackDrawable::getCellCenter(qint64 index, IGrid* grid, double tolerance) const
{
    double centre[3];
    getCellCenter(centre, index, grid, tolerance);
    return DVector3D(centre);
}

double CCellPackDrawable::getCellValue(qint64 index, IStructredSolution* solution) const
{
    if (!solution || index < 0 || index >= m_IJKList.size())
        return 0.0;
    return solution->getScalar(m_IJKList.at(index));
}

CTransform CCellPackDrawable::getModelTransform() const
{
    // Uses the prepared time code rather than the current one, so the placement matches the
    // centres held in the lists. prepareArrays therefore stores the new time code before it
    // prepares the geometry.
    return GridManager()->getTransform(m_nSimulationId, m_nItemId, m_dTimeCode);
}

bool CCellPackDrawable::isPrepareArrays() const
{
    return getCurrentTimeCode() != m_dTimeCode || isModelLost(m_RawModel) || !m_bGeometryUpdated ||
           !m_bSolutionUpdated || !m_bThresholdUpdated;
}

void CCellPackDrawable::prepareArrays()
{
    SceneRevision::touch();
    const double timeCode = getCurrentTimeCode();
    // Another time code can change the grid as well as the values, and a lost model has to be
    // uploaded again in full, so either one outdates all three parts.
    if (timeCode != m_dTimeCode || isModelLost(m_RawModel)) {
        setAllOutdated();
        m_dTimeCode = timeCode;
    }
    if (!m_bGeometryUpdated)
        prepareRawModelGeometry();
    if (!m_bSolutionUpdated)
        prepareRawModelSolution();
    if (!m_bThresholdUpdated)
        prepareRawModelThreshold();
}

void CCellPackDrawable::prepareRawModelGeometry()
{
    const qint64 n = getIJKCount();
    const CTransform transform = getModelTransform();
    // The centres stay in the grid's own coordinates and this matrix places them while drawing.
    // The limits and the picking items are given the same transform separately below.
    m_ModelMatrix = transform.m_ShaderMatrix;
    m_CellCenterList.resize(int(n));
    m_IsOutlineList.fill(0.0f, int(n));
    clearXYZLimits();
    CDisposer disposer;
    IGrid* grid = fetchGrid(disposer);
    const double tolerance = cellPointTolerance();
    for (qint64 k = 0; k < n; ++k) {
        m_CellCenterList[int(k)] = getCellCenter(k, grid, tolerance);
        addVertex(m_CellCenterList.at(int(k)));
    }
    placeXYZLimits(transform);
    // The tree is set up over the placed limits, so this has to follow placeXYZLimits and come
    // before the items are added.
    resetGLNodeTree(m_XYZMinimum, m_XYZMaximum);
    resetGLItem();
    // The picking id carries the position k in the list, not the cell's IJK; getGLIdPoint looks
    // the cell up from it.
    for (qint64 k = 0; k < n; ++k)
        addGLItem(m_CellCenterList.at(int(k)), IVector3D(k, 0, 0), GL_POINTS, transform, false);
}

void CCellPackDrawable::prepareRawModelSolution()
{
    const qint64 n = getIJKCount();
    m_ValueList.resize(int(n));
    // The limits start reversed so that the first usable value sets both. With values 5 and 2 the
    // range becomes 2 to 5; with no usable value the minimum stays DBL_MAX, which is tested below.
    m_dMinimumValue = DBL_MAX;
    m_dMaximumValue = -DBL_MAX;
    CDisposer disposer;
    IStructredSolution* solution = fetchBlockSolution(m_nScalarVariable, disposer);
    IGrid* grid = fetchGrid(disposer);
    const double tolerance = cellPointTolerance();
    for (qint64 k = 0; k < n; ++k) {
        // Rounded to float before the comparison, so the range is built from the very values that
        // are sent for drawing.
        const float v = float(getCellValue(k, solution));
        m_ValueList[int(k)] = v;
        // A value that fails the range test is still stored for its point, but moves neither the
        // limits nor their locations.
        if (!isRangeValue(v))
            continue;
        if (v < m_dMinimumValue) {
            m_dMinimumValue = v;
            m_MinimumLocation = getCellCenter(k, grid, tolerance);
        }
        if (v > m_dMaximumValue) {
            m_dMaximumValue = v;
            m_MaximumLocation = getCellCenter(k, grid, tolerance);
        }
    }
    setValuesMissing(m_nScalarVariable != -1 && solutionLacksValues(solution));
    // Stored even when no value was usable; the reversed pair then says there is no local range,
    // and the colormap's own range is left alone.
    m_Colormap.m_LocalRange = QPointF(m_dMinimumValue, m_dMaximumValue);
    if (m_Colormap.m_bBindToLocalRange && m_dMinimumValue != DBL_MAX)
        m_Colormap.m_Range = QPointF(m_dMinimumValue, m_dMaximumValue);
}

void CCellPackDrawable::prepareRawModelThreshold()
{
    const qint64 n = getIJKCount();
    m_ThresholdValueList.fill(DVector3D(0.0, 0.0, 0.0), int(n));
    const CThreshold threshold(m_bThresholdEnabled, seldom().thresholdVariable, seldom().thresholdRange);
    CDisposer disposer;
    // A slot without a constraint or solution stays null, and getCellValue then gives 0 for that
    // component.
    IStructredSolution* solutions[3] = {nullptr, nullptr, nullptr};
    const auto& constraints = threshold.getConstraintList();
    for (int c = 0; c < g_nThresholdConstraints; ++c)
        if (threshold.getEnabled() && c < constraints.size())
            solutions[c] = fetchBlockSolution(constraints.at(c).variableId, disposer);
    for (qint64 k = 0; k < n; ++k)
        m_ThresholdValueList[int(k)] =
            DVector3D(getCellValue(k, solutions[0]), getCellValue(k, solutions[1]), getCellValue(k, solutions[2]));
}

void CCellPackDrawable::updateRawModelGeometry()
{
    // Counts the prepared centres. An empty pack clears m_bHasData, which makes the other two
    // uploads and the draw call skip their work.
    const qint64 n = m_CellCenterList.size();
    m_RawModel.m_bHasData = n > 0;
    if (m_RawModel.m_bHasData) {
        // The 24 is the distance in bytes from one point to the next, three doubles of 8 bytes;
        // the single floats below use 4.
        m_RawModel.setVertexData(CSurfaceShaderProgram::Attribute_Position, 3, 24, n, m_CellCenterList.constData(),
                                 GL_DOUBLE, GL_STATIC_DRAW);
        m_RawModel.setVertexData(CSurfaceShaderProgram::Attribute_IsOutline, 1, 4, n, m_IsOutlineList.constData(),
                                 GL_FLOAT, GL_STATIC_DRAW);
        m_RawModel.m_nVertexCount = n;
    }
    // Set for an empty pack too, otherwise it would ask to be prepared again before every draw.
    m_bGeometryUpdated = true;
}

void CCellPackDrawable::updateRawModelSolution()
{
    if (m_RawModel.m_bHasData && !m_ValueList.isEmpty())
        m_RawModel.setVertexData(CSurfaceShaderProgram::Attribute_Value, 1, 4, m_ValueList.size(),
                                 m_ValueList.constData(), GL_FLOAT, GL_STATIC_DRAW);
    m_bSolutionUpdated = true;
}

void CCellPackDrawable::updateRawModelThreshold()
{
    if (m_RawModel.m_bHasData && !m_ThresholdValueList.isEmpty())
        m_RawModel.setVertexData(CSurfaceShaderProgram::Attribute_Threshold, 3, 24, m_ThresholdValueList.size(),
                                 m_ThresholdValueList.constData(), GL_DOUBLE, GL_STATIC_DRAW);
    m_bThresholdUpdated = true;
}

void CCellPackDrawable::updateDisplayList()
{
    if (m_CellCenterList.isEmpty())
        return;
    m_nPointList = compileDisplayList([this](QOpenGLFunctions_2_1* gl) {
        gl->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_IsOutline, 0.0f);
        // The attributes have to be set before addGlVertex, because a vertex takes whatever values
        // are current when it is issued.
        drawInPieces(gl, GL_POINTS, m_CellCenterList.size(), [&](qint64 i) {
            const DVector3D& threshold = m_ThresholdValueList.value(int(i));
            gl->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_Value, m_ValueList.value(int(i)));
            gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Threshold, float(threshold.x), float(threshold.y),
                                 float(threshold.z));
            addGlVertex(m_CellCenterList.at(int(i)));
        });
    });
}

void CCellPackDrawable::setUniformData()
{
    CSurfaceShaderProgram* program = getShaderProgram();
    if (!program)
        return;
    program->setConstColor(m_WireframeColor);
    program->setEnableLight(0.0f);
    sendSelectionState(program, false);
    setPointSize();
    sendColormap(program);
    // Column c describes constraint c: row 0 switches it on, rows 1 and 2 hold its limits. A first
    // constraint from 0.2 to 0.8 gives the column (1, 0.2, 0.8).
    QMatrix3x3 threshold;
    threshold.fill(0.0f);
    const CThreshold display(m_bThresholdEnabled, seldom().thresholdVariable, seldom().thresholdRange);
    const auto& constraints = display.getConstraintList();
    CDisposer disposer;
    // A constraint whose solution cannot be fetched stays switched off, since its prepared values
    // are only zeros and would otherwise hide or show points wrongly.
    for (int c = 0; c < g_nThresholdConstraints && c < constraints.size(); ++c)
        if (display.getEnabled() && fetchBlockSolution(constraints.at(c).variableId, disposer)) {
            threshold(0, c) = 1.0f;
            threshold(1, c) = float(constraints.at(c).minimum);
            threshold(2, c) = float(constraints.at(c).maximum);
        }
    program->setThresholdMatrix(threshold);
    sendModelMatrix(program, m_ModelMatrix);
}

void CCellPackDrawable::Draw(bool depthTestOff)
{
    Q_UNUSED(depthTestOff);
    if (!getShaderProgram())
        return;
    setUniformData();
    // Noted before the update steps run, because they set the flags that it is made from.
    const bool outdated = !m_bGeometryUpdated || !m_bSolutionUpdated || !m_bThresholdUpdated;
    if (useDisplayLists()) {
        if (outdated) {
            ++m_nUpdateCount;
            SceneRevision::touchDrawn();
            // A display list holds position, value and threshold together, so one outdated part
            // means compiling the whole list again.
            clearDisplayLists();
            updateDisplayList();
            m_bGeometryUpdated = m_bSolutionUpdated = m_bThresholdUpdated = true;
        }
        callDisplayList(m_nPointList);
        return;
    }
    if (outdated) {
        ++m_nUpdateCount;
        SceneRevision::touchDrawn();
    }
    m_RawModel.ReCreate();
    if (!m_bGeometryUpdated)
        updateRawModelGeometry();
    if (!m_bSolutionUpdated)
        updateRawModelSolution();
    if (!m_bThresholdUpdated)
        updateRawModelThreshold();
    if (!m_RawModel.m_bHasData)
        return;
    m_RawModel.Prepare();
    m_RawModel.DrawArrays(GL_POINTS);
    m_RawModel.Finish();
}

void CCellPackDrawable::getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const
{
    // The model matrix is on the right, so each centre is first placed by the grid's transform and
    // then by the caller's matrix.
    const QMatrix4x4 m = matrix * getModelTransform().m_ShaderMatrix;
    for (const DVector3D& centre : m_CellCenterList)
        widenLimits(minimum, maximum, m, centre);
}

void CCellPackDrawable::getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                                     QString& text)
{
    if (!item)
        return;
    const qint64 k = item->m_IJK[0];
    // An index outside the current list returns with the output arguments untouched.
    if (k < 0 || k >= getIJKCount())
        return;
    ijk = m_IJKList.at(int(k));
    position = DVector3D(item->m_Position);
    name.clear();
    // Only the cell and its position are reported; the name and text are emptied and the value is
    // set to DBL_MAX.
    value = DBL_MAX;
    text.clear();
}
