#include "view/CSurfaceFrame.h"

#include "data/grid/GridLimits.h"
#include "data/grid/IGrid.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/solution/IStructredSolution.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDebugger.h"
#include "framework/CDisposer.h"
#include "view/CGLPoint.h"
#include "view/CSurfaceShaderProgram.h"

#include <cmath>
#include <limits>

namespace
{
// The parts of the updated flags, and which of them each need uses.
enum Part_e
{
    Part_Geometry = 1,
    Part_Solution = 2,
    Part_Threshold = 4,
    Part_Vector = 8,
    Part_Contour = 16
};

int partsOf(SurfaceNeed_e need)
{
    switch (need) {
    case SurfaceNeed_Surface:
        return Part_Geometry | Part_Solution | Part_Threshold;
    case SurfaceNeed_Vector:
        return Part_Geometry | Part_Solution | Part_Threshold | Part_Vector;
    case SurfaceNeed_Contour:
        return Part_Contour;
    }
    return 0;
}

bool& flagOf(SSurfaceArrays& arrays, Part_e part)
{
    switch (part) {
    case Part_Geometry:
        return arrays.m_bGeometryUpdated;
    case Part_Solution:
        return arrays.m_bSolutionUpdated;
    case Part_Threshold:
        return arrays.m_bThresholdUpdated;
    case Part_Vector:
        return arrays.m_bVecUpdated;
    case Part_Contour:
        break;
    }
    return arrays.m_bContourUpdated;
}

// Entries a QVector of elements of the size can hold.
qint64 maxEntries(qint64 elementSize)
{
    return (std::numeric_limits<int>::max() - 64) / elementSize;
}
} // namespace

CSurfaceFrame::CSurfaceFrame(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CDrawable(Shader_Surface, simulationId, viewId, itemId)
{}

CSurfaceFrame::~CSurfaceFrame() = default;

bool CSurfaceFrame::isSurfaceNeeded() const
{
    return getDrawWireframe() || getDrawShaded() || getDrawOutline() || getDrawNodes();
}

bool CSurfaceFrame::isNeedShown(SurfaceNeed_e need) const
{
    switch (need) {
    case SurfaceNeed_Surface:
        return isSurfaceNeeded();
    case SurfaceNeed_Vector:
        return isVectorDrawn();
    case SurfaceNeed_Contour:
        return isContourDrawn();
    }
    return false;
}

bool CSurfaceFrame::isNeedCurrent(SurfaceNeed_e need) const
{
    const SSurfaceArrays& a = m_Arrays[need];
    switch (need) {
    case SurfaceNeed_Surface:
        return a.m_bGeometryUpdated && a.m_bSolutionUpdated && a.m_bThresholdUpdated;
    case SurfaceNeed_Vector:
        return a.m_bGeometryUpdated && a.m_bSolutionUpdated && a.m_bThresholdUpdated && a.m_bVecUpdated;
    case SurfaceNeed_Contour:
        return a.m_bContourUpdated;
    }
    return true;
}

CSurfaceRawModel& CSurfaceFrame::getModel(SurfaceNeed_e need)
{
    return need == SurfaceNeed_Vector ? m_vectorModel : need == SurfaceNeed_Contour ? m_contourModel : m_surfaceModel;
}

const CSurfaceRawModel& CSurfaceFrame::getModel(SurfaceNeed_e need) const
{
    return const_cast<CSurfaceFrame*>(this)->getModel(need);
}

SurfaceNeed_e CSurfaceFrame::needOf(const CSurfaceRawModel& model) const
{
    return &model == &m_vectorModel    ? SurfaceNeed_Vector
           : &model == &m_contourModel ? SurfaceNeed_Contour
                                       : SurfaceNeed_Surface;
}

int CSurfaceFrame::shownNeeds() const
{
    int mask = 0;
    for (int need = 0; need < SurfaceNeedCount; ++need)
        if (isNeedShown(SurfaceNeed_e(need)))
            mask |= 1 << need;
    return mask;
}

bool CSurfaceFrame::isRefreshNeeded() const
{
    const double timeCode = getCurrentTimeCode();
    if (!(timeCode == m_dTimeCode))
        return true;
    if (isPointCloudPending())
        return true;
    for (int need = 0; need < SurfaceNeedCount; ++need)
        if (isNeedShown(SurfaceNeed_e(need)) && isModelLost(getModel(SurfaceNeed_e(need))))
            return true;
    return false;
}

bool CSurfaceFrame::isDataRefresh() const
{
    return isPointCloudPending();
}

bool CSurfaceFrame::isPrepareArrays() const
{
    if (isRefreshNeeded() || shownNeeds() != m_nAssembledNeeds)
        return true;
    for (int need = 0; need < SurfaceNeedCount; ++need)
        if (isNeedShown(SurfaceNeed_e(need)) && !isNeedCurrent(SurfaceNeed_e(need)))
            return true;
    return false;
}

void CSurfaceFrame::prepareArrays()
{
    const double timeCode = getCurrentTimeCode();
    if (!canPrepare())
        return;
    if (isRefreshNeeded()) {
        setAllOutdated();
        m_dTimeCode = timeCode;
        refreshPointCloudSource();
    }
    beginPrepare();
    if (isSurfaceNeeded()) {
        m_eCurrentNeed = SurfaceNeed_Surface;
        if (!arrays().m_bGeometryUpdated)
            prepareSurfaceGeometry();
        if (!arrays().m_bSolutionUpdated)
            prepareSurfaceSolution(1);
        if (!arrays().m_bThresholdUpdated)
            prepareSurfaceThreshold(1);
    }
    if (isVectorDrawn()) {
        m_eCurrentNeed = SurfaceNeed_Vector;
        if (!arrays().m_bGeometryUpdated)
            prepareVectorsGeometry();
        if (!arrays().m_bSolutionUpdated)
            prepareSurfaceSolution(5);
        if (!arrays().m_bThresholdUpdated)
            prepareSurfaceThreshold(5);
        if (!arrays().m_bVecUpdated)
            prepareSurfaceVec(5);
    }
    if (isContourDrawn() && !m_Arrays[SurfaceNeed_Contour].m_bContourUpdated) {
        m_eCurrentNeed = SurfaceNeed_Contour;
        prepareContours();
    }
    m_eCurrentNeed = SurfaceNeed_Surface;
    assembleNeeds();
}

void CSurfaceFrame::finishGeometryPass()
{
    arrays().m_XYZMinimum = m_XYZMinimum;
    arrays().m_XYZMaximum = m_XYZMaximum;
    m_bPickingOutdated = true;
}

void CSurfaceFrame::assembleNeeds()
{
    const int shown = shownNeeds();
    if (shown == m_nAssembledNeeds && !m_bPickingOutdated)
        return;
    clearXYZLimits();
    for (int need = 0; need < SurfaceNeedCount; ++need)
        if (shown & (1 << need)) {
            const SSurfaceArrays& a = m_Arrays[need];
            if (a.m_XYZMinimum.x <= a.m_XYZMaximum.x) {
                addVertex(a.m_XYZMinimum);
                addVertex(a.m_XYZMaximum);
            }
        }
    resetGLNodeTree(m_XYZMinimum, m_XYZMaximum);
    const CTransform transform = getModelTransform();
    for (int need = 0; need < SurfaceNeedCount; ++need)
        if ((shown & (1 << need)) && !m_Arrays[need].m_vPoint.isEmpty())
            addPickItems(SurfaceNeed_e(need), transform);
    m_nAssembledNeeds = shown;
    m_bPickingOutdated = false;
}

long long CSurfaceFrame::repeatCount(long long repeat)
{
    return useDisplayLists() ? 1 : repeat;
}

bool CSurfaceFrame::acceptSurfaceSize(qint64 vertices, qint64 indices) const
{
    const bool fits = vertices >= 0 && indices >= 0 && vertices - 1 <= qint64(std::numeric_limits<quint32>::max()) &&
                      vertices <= maxEntries(sizeof(DVector3D)) && indices <= maxEntries(sizeof(unsigned int));
    if (!fits)
        Debugger()->Debug(QStringLiteral("Surface of item %1 too large to draw: %2 vertices, %3 indices")
                              .arg(m_nItemId)
                              .arg(vertices)
                              .arg(indices),
                          DebugLevelError);
    return fits;
}

qint64 CSurfaceFrame::getHoleVariableId(VariablePosition_e position) const
{
    if (!getShowHoles())
        return -1;
    const IVariable* hole = VariableManager()->getHoleVariable(m_nSimulationId, position);
    return hole ? hole->getVariableId() : -1;
}

IStructredSolution* CSurfaceFrame::fetchHoleSolution(const IVector3D& ijkMin, const IVector3D& ijkMax,
                                                     CDisposer& disposer) const
{
    const qint64 hole =
        getHoleVariableId(getDisplayOnNodes() ? VariablePosition_Nodes : VariablePosition_CellCentres);
    return hole == -1 ? nullptr : fetchSolution(hole, ijkMin, ijkMax, disposer);
}

CSurfaceFrame::SNodeSolution CSurfaceFrame::fetchItemSolution(qint64 variableId, qint64 itemId,
                                                              CDisposer& disposer) const
{
    SNodeSolution node;
    if (variableId == -1 || itemId == -1)
        return node;
    node.solution = SolutionManager()->getSolution(variableId, m_nSimulationId, itemId, m_dTimeCode,
                                                   IVector3D(1, 1, 1), wholeBlockMaximum());
    disposer.append(node.solution);
    node.structured = dynamic_cast<IStructredSolution*>(node.solution);
    return node;
}

void CSurfaceFrame::clearInEveryNeed(int part)
{
    for (SSurfaceArrays& a : m_Arrays)
        flagOf(a, Part_e(part)) = false;
}

void CSurfaceFrame::setGeometryOutdated()
{
    CDrawable::setGeometryOutdated();
    clearInEveryNeed(Part_Geometry);
}

void CSurfaceFrame::setSolutionOutdated()
{
    CDrawable::setSolutionOutdated();
    clearInEveryNeed(Part_Solution);
}

void CSurfaceFrame::setThresholdOutdated()
{
    CDrawable::setThresholdOutdated();
    clearInEveryNeed(Part_Threshold);
}

void CSurfaceFrame::setVectorOutdated()
{
    CDrawable::setVectorOutdated();
    clearInEveryNeed(Part_Vector);
}

void CSurfaceFrame::setContourOutdated()
{
    CDrawable::setContourOutdated();
    clearInEveryNeed(Part_Contour);
}

void CSurfaceFrame::syncUpdatedFlags()
{
    bool* flags[] = {&m_bGeometryUpdated, &m_bSolutionUpdated, &m_bThresholdUpdated, &m_bVecUpdated,
                     &m_bContourUpdated};
    const Part_e parts[] = {Part_Geometry, Part_Solution, Part_Threshold, Part_Vector, Part_Contour};
    for (int p = 0; p < 5; ++p) {
        bool used = false;
        bool all = true;
        for (int need = 0; need < SurfaceNeedCount; ++need)
            if (isNeedShown(SurfaceNeed_e(need)) && (partsOf(SurfaceNeed_e(need)) & parts[p])) {
                used = true;
                all = all && flagOf(m_Arrays[need], parts[p]);
            }
        if (used)
            *flags[p] = all;
    }
}

void CSurfaceFrame::markNeedCurrent(SurfaceNeed_e need)
{
    const int parts = partsOf(need);
    for (Part_e part : {Part_Geometry, Part_Solution, Part_Threshold, Part_Vector, Part_Contour})
        if (parts & part)
            flagOf(m_Arrays[need], part) = true;
    syncUpdatedFlags();
}

template <class T>
void CSurfaceFrame::upload(CSurfaceRawModel& model, int attribute, int components, unsigned type,
                           const QVector<T>& data)
{
    if (!data.isEmpty())
        model.setVertexData(attribute, components, qint64(sizeof(T)), data.size(), data.constData(), type,
                            GL_STATIC_DRAW);
}

void CSurfaceFrame::updateSurfaceGeometry()
{
    SSurfaceArrays& a = m_Arrays[SurfaceNeed_Surface];
    m_surfaceModel.uploadSurface(a.m_vPoint, a.m_vNormal, a.m_vIsOutline, a.m_vWireframeIndex, a.m_vShadedIndex,
                                 a.m_vOutlineIndex);
    if (m_surfaceModel.m_bHasData)
        m_surfaceModel.m_nVertexCount = a.m_vPoint.size();
    a.m_bGeometryUpdated = true;
    syncUpdatedFlags();
}

template <class T>
void CSurfaceFrame::fitToPoints(const CSurfaceRawModel& model, QVector<T>& data, const T& fill) const
{
    if (&model != &m_surfaceModel || !isOneEntryPerPoint())
        return;
    const int points = m_Arrays[SurfaceNeed_Surface].m_vPoint.size();
    if (data.size() > points)
        data.resize(points);
    while (data.size() < points)
        data.append(fill);
}

void CSurfaceFrame::updateSurfaceSolution(CSurfaceRawModel& model)
{
    SSurfaceArrays& a = m_Arrays[needOf(model)];
    // The prepared values go up (missing ones as 0.0), so the model path colours as the lists do.
    fitToPoints(model, a.m_vValue, 0.0f);
    if (model.m_bHasData)
        upload(model, CSurfaceShaderProgram::Attribute_Value, 1, GL_FLOAT, a.m_vValue);
    a.m_bSolutionUpdated = true;
    syncUpdatedFlags();
}

void CSurfaceFrame::updateSurfaceThreshold(CSurfaceRawModel& model)
{
    SSurfaceArrays& a = m_Arrays[needOf(model)];
    // Missing thresholds pass and do not blank.
    fitToPoints(model, a.m_vThreshold, DVector3D(0.0, 0.0, 1.0));
    if (model.m_bHasData)
        upload(model, CSurfaceShaderProgram::Attribute_Threshold, 3, GL_DOUBLE, a.m_vThreshold);
    a.m_bThresholdUpdated = true;
    syncUpdatedFlags();
}

void CSurfaceFrame::updateSurfaceVec(CSurfaceRawModel& model)
{
    SSurfaceArrays& a = m_Arrays[needOf(model)];
    if (model.m_bHasData)
        upload(model, CSurfaceShaderProgram::Attribute_Vector, 3, GL_DOUBLE, a.m_vVector);
    a.m_bVecUpdated = true;
    syncUpdatedFlags();
}

void CSurfaceFrame::getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const
{
    const QMatrix4x4 m = matrix * getModelTransform().m_ShaderMatrix;
    for (int need = 0; need < SurfaceNeedCount; ++need) {
        if (!isNeedShown(SurfaceNeed_e(need)))
            continue;
        const SSurfaceArrays& a = m_Arrays[need];
        for (unsigned int v : a.m_vWireframeIndex)
            if (a.countsInLimits(v))
                widenLimits(minimum, maximum, m, a.m_vPoint.at(int(v)));
    }
}

void CSurfaceFrame::getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                                 QString& text)
{
    if (item)
        setPlainPickReport(DVector3D(item->m_Position), position, ijk, name, value, text);
}

unsigned CSurfaceFrame::getWireframeMode() const
{
    return GL_LINES;
}

void CSurfaceFrame::setUniformData(CSurfaceShaderProgram* program)
{
    sendSelectionState(program, false);
    program->setIsPreview(0.0f);
    setPointSize();
    sendColormap(program);
    program->clearThresholdMatrix();
    sendModelMatrix(program, m_ModelMatrix);
}

void CSurfaceFrame::Draw(bool onTop)
{
    CSurfaceShaderProgram* program = getShaderProgram();
    if (!program)
        return;
    // Glyphs and contour lines are not drawn here: their data count as drawn.
    for (SurfaceNeed_e need : {SurfaceNeed_Vector, SurfaceNeed_Contour})
        if (isNeedShown(need)) {
            getModel(need).ReCreate();
            markNeedCurrent(need);
        }
    if (!isSurfaceNeeded())
        return;
    setUniformData(program);
    SSurfaceArrays& a = m_Arrays[SurfaceNeed_Surface];
    if (!isNeedCurrent(SurfaceNeed_Surface))
        ++m_nUpdateCount;
    m_surfaceModel.ReCreate();
    if (!a.m_bGeometryUpdated)
        updateSurfaceGeometry();
    if (!a.m_bSolutionUpdated)
        updateSurfaceSolution(m_surfaceModel);
    if (!a.m_bThresholdUpdated)
        updateSurfaceThreshold(m_surfaceModel);
    if (!m_surfaceModel.m_bHasData)
        return;
    m_surfaceModel.Prepare();
    drawSurfaceParts(program, onTop, &m_surfaceModel, getWireframeMode());
    m_surfaceModel.Finish();
}
