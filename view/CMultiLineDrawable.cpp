/*
 * Turns a set of polylines into bounds, picking segments, one scalar value per point and two
 * display lists. prepareArrays has to run before Draw: it computes the bounds and values, and Draw
 * then compiles them into lists and raises the geometry and solution flags. The values carry no
 * line or point index; they match the points only because every walk goes through the lines, and
 * the points in each, in the same order.
 */
#include "view/CMultiLineDrawable.h"

#include "data/grid/GridLimits.h"
#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/solution/IStructredSolution.h"
#include "data/solution/SolutionValues.h"
#include "framework/CDisposer.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "view/CGLPoint.h"
#include "view/CSurfaceShaderProgram.h"
#include "view/ImmediateMode.h"

#include <cfloat>
#include <cmath>

CMultiLineDrawable::CMultiLineDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CDrawable(Shader_Surface, simulationId, viewId, itemId)
{
    m_bNodeVisible = false;
}

void CMultiLineDrawable::setLineList(const QVector<StreamlineLine>& lines)
{
    SceneRevision::touch();
    m_LineList = lines;
    setAllOutdated();
}

// An index out of range removes nothing. With lines of 3 and 4 points, the second line's values
// sit at 3 to 6; once the first line is gone they are read from 0 to 3, which is why new values
// are needed although no remaining point changed.
void CMultiLineDrawable::removeLine(int index)
{
    SceneRevision::touch();
    if (index < 0 || index >= m_LineList.size())
        return;
    m_LineList.remove(index);
    // The values are read by a running index over the lines: they must follow the removal.
    setGeometryOutdated();
    setSolutionOutdated();
}

qint64 CMultiLineDrawable::getPointAmount() const
{
    qint64 count = 0;
    for (const StreamlineLine& line : m_LineList)
        count += line.size();
    return count;
}

// Undoes the linear numbering in which i runs fastest, then j, then k, and returns 1-based
// indices. For dimensions (4, 3, 2) a layer has 12 cells, so cell 17 is number 5 in the second
// layer and gives (2, 2, 2). Empty dimensions give (0, 0, 0), which also keeps the divisions from
// dividing by zero.
IVector3D CMultiLineDrawable::cellIJK(qint64 cell, const IVector3D& dimension)
{
    const qint64 layer = dimension.i * dimension.j;
    if (dimension.i <= 0 || layer <= 0)
        return IVector3D(0, 0, 0);
    return IVector3D((cell % layer) % dimension.i + 1, (cell % layer) / dimension.i + 1, cell / layer + 1);
}

// A changed time step counts as outdated even while all flags are up, since setting the time does
// not go through this class. The answer is also true while wireframe, shaded, outline and nodes
// are all switched off.
bool CMultiLineDrawable::isPrepareArrays() const
{
    if (getCurrentTimeCode() != m_dTimeCode || !(m_bDrawWireframe || m_bDrawShaded || m_bDrawOutline || m_bDrawNodes) ||
        !m_bGeometryUpdated || !m_bSolutionUpdated)
        return true;
    return !m_bThresholdUpdated;
}

void CMultiLineDrawable::prepareArrays()
{
    SceneRevision::touch();
    // The lines' values are those of the step shown.
    const double timeCode = getCurrentTimeCode();
    // This test comes before the solution flag is read, so a new step gets its values in the same
    // call. The geometry is left alone, and m_dTimeCode must be set by then because the solution
    // lookup uses it.
    if (timeCode != m_dTimeCode) {
        setSolutionOutdated();
        m_dTimeCode = timeCode;
    }
    if (!m_bGeometryUpdated)
        prepareRawModelGeometry();
    if (!m_bSolutionUpdated)
        prepareStreamlineSolution();
}

// Without points the limits stay as they were, and the pick tree is built on those. The matrix
// stored here is the one setUniformData later sends.
void CMultiLineDrawable::prepareRawModelGeometry()
{
    const CTransform transform = getModelTransform();
    m_ModelMatrix = transform.m_ShaderMatrix;
    if (getPointAmount() > 0) {
        clearXYZLimits();
        for (const StreamlineLine& line : m_LineList)
            for (const StreamlinePoint& point : line)
                addVertex(point.first);
    }
    resetGLNodeTree(m_XYZMinimum, m_XYZMaximum);
    // Consecutive points pair up into segments; a new preparation starts a new pairing.
    resetGLItem();
    for (const StreamlineLine& line : m_LineList)
        for (const StreamlinePoint& point : line)
            addGLItem(point.first, IVector3D(1, 1, 1), GL_LINES, transform, false);
}

// Looks up the solution and grid for each point separately, because neighbouring points of a line
// may lie in different zones. The first point that cannot be evaluated ends the whole pass, so the
// colormap gets a new range only after every point has a value.
void CMultiLineDrawable::prepareStreamlineSolution()
{
    m_dMinimumValue = DBL_MAX;
    m_dMaximumValue = -DBL_MAX;
    setValuesMissing(false, false);
    const qint64 total = getPointAmount();
    if (total == 0)
        return;
    m_ValueList.resize(int(total));
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    int n = 0;
    for (const StreamlineLine& line : m_LineList)
        for (const StreamlinePoint& point : line) {
            const qint64 zone = point.second.first;
            CDisposer disposer;
            ISolution* found = SolutionManager()->getSolution(m_nScalarVariable, m_nSimulationId, zone, m_dTimeCode,
                                                              IVector3D(1, 1, 1), wholeBlockMaximum());
            disposer.append(found);
            auto* solution = dynamic_cast<IStructredSolution*>(found);
            const CItem* item = simulation ? simulation->getItem(zone, -1) : nullptr;
            const IVector3D dimension = item ? item->getGridDimension() : IVector3D();
            // Without a solution (or the zone to place the cell in) the values end here; values
            // that cannot be had colour no line.
            if (!solution || !item || dimension.i * dimension.j <= 0)
                return;
            // Missing values are reported only when a scalar variable is chosen; with -1 there is
            // nothing to miss.
            if (m_nScalarVariable != -1 && solutionLacksValues(solution)) {
                setValuesMissing(true);
                return;
            }
            IGrid* grid = GridManager()->getGrid(m_nSimulationId, item->getId(), -1, -1);
            const float value =
                float(solution->getInterpolatedScalar(point.first, cellIJK(point.second.second, dimension), grid));
            // The grid is not handed to the disposer, so it needs its own release, and only after
            // the interpolation that reads it.
            if (grid)
                grid->Dispose();
            m_ValueList[n++] = value;
            // A value unfit for the range still keeps its place in the list; leaving it out would
            // shift the colours of all later points.
            if (!isRangeValue(value))
                continue;
            m_dMinimumValue = qMin(m_dMinimumValue, double(value));
            m_dMaximumValue = qMax(m_dMaximumValue, double(value));
        }
    setValuesMissing(false);
    m_Colormap.m_LocalRange = QPointF(m_dMinimumValue, m_dMaximumValue);
    m_Colormap.setRange(QPointF(m_dMinimumValue, m_dMaximumValue));
}

void CMultiLineDrawable::updatePointDisplayList()
{
    m_nPointList = compileLines(GL_POINTS);
}

void CMultiLineDrawable::updateWireframeDisplayList()
{
    m_nWireframeList = compileLines(GL_LINE_STRIP);
}

int CMultiLineDrawable::compileLines(unsigned mode)
{
    return compileDisplayList([this, mode](QOpenGLFunctions_2_1* gl) {
        // Neither attribute changes along the lines, so each is set once and stays current for
        // every vertex that follows.
        gl->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_IsOutline, 0.0f);
        gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Normal, 0.0f, 0.0f, 1.0f);
        // The values follow the points of all lines in order.
        int n = 0;
        for (const StreamlineLine& line : m_LineList) {
            // The width has to be set before glBegin, as GL does not accept glLineWidth inside a
            // primitive.
            if (mode != GL_POINTS)
                gl->glLineWidth(float(m_dLineThickness));
            gl->glBegin(mode);
            for (const StreamlinePoint& point : line) {
                // The value goes ahead of its vertex, because a vertex takes the attributes
                // current at the moment it is issued.
                gl->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_Value, m_ValueList.value(n++));
                addGlVertex(point.first);
            }
            gl->glEnd();
        }
    });
}

// The head and body scales are exponents of two: a head setting of 2 or a body setting of 21 gives
// a factor of 1, and one step more doubles it.
void CMultiLineDrawable::setUniformData()
{
    CSurfaceShaderProgram* program = getShaderProgram();
    if (!program)
        return;
    sendSelectionState(program, true);
    program->setHighlightOutlineOnly(0.0f);
    setPointSize();
    program->setVecPlane(float(seldom().vectorPlane));
    program->setVecHeadScale(float(std::pow(2.0, seldom().vectorHeadScale - 2.0)));
    program->setVecBodyScale(float(std::pow(2.0, seldom().vectorBodyScale - 21.0)));
    program->setVecSkip(float(seldom().vectorSkip));
    sendColormap(program);
    program->clearThresholdMatrix();
    sendModelMatrix(program, m_ModelMatrix);
}

void CMultiLineDrawable::Draw(bool onTop)
{
    CSurfaceShaderProgram* program = getShaderProgram();
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!program || !gl)
        return;
    setUniformData();
    program->setConstColor(m_WireframeColor);
    // The lists are compiled on every draw while the threshold stays outdated (it always does
    // here), so a new line thickness shows at once.
    if (!m_bGeometryUpdated || !m_bSolutionUpdated || !m_bThresholdUpdated) {
        ++m_nUpdateCount;
        SceneRevision::touchDrawn();
        // The previous lists are cleared before the two updates overwrite their ids.
        clearDisplayLists();
        updatePointDisplayList();
        updateWireframeDisplayList();
        m_bGeometryUpdated = m_bSolutionUpdated = true;
    }
    // No shaded list: a shaded display draws the lines in the on-top passes only.
    drawSurfaceParts(program, onTop);
}

void CMultiLineDrawable::getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const
{
    const QMatrix4x4 m = matrix * getModelTransform().m_ShaderMatrix;
    for (const StreamlineLine& line : m_LineList)
        for (const StreamlinePoint& point : line)
            widenLimits(minimum, maximum, m, point.first);
}

void CMultiLineDrawable::getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                                      QString& text)
{
    setPlainPickReport(item ? DVector3D(item->m_Position) : DVector3D(), position, ijk, name, value, text);
}
