#include "view/CCoordinateSurfaceDrawable.h"

#include "data/variable/CThreshold.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDisposer.h"
#include "framework/CSelectableManager.h"
#include "framework/ISelectable.h"
#include "view/CGLPoint.h"
#include "view/IPlaneIntersector.h"

#include <algorithm>
#include <cfloat>

namespace
{
// Threshold variables a cut tests at most; the third channel holds the hole value.
const int g_nThresholdChannels = 2;
} // namespace

CCoordinateSurfaceDrawable::CCoordinateSurfaceDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CSurfaceFrame(simulationId, viewId, itemId)
{
    setAllOutdated();
    addValueDisplayTypes();
}

CCoordinateSurfaceDrawable::~CCoordinateSurfaceDrawable() = default;

bool CCoordinateSurfaceDrawable::canPrepare() const
{
    return m_pPlaneIntersector != nullptr;
}

bool CCoordinateSurfaceDrawable::isPointCloudPending() const
{
    return !m_pPlaneIntersector || m_pPlaneIntersector->getNotRefreshedPointCloudCount() > 0 ||
           m_pPlaneIntersector->getPointCloudRevision() != m_nDrawnRevision;
}

void CCoordinateSurfaceDrawable::refreshPointCloudSource()
{
    if (!m_pPlaneIntersector)
        return;
    // A table may have left the cut at another time code: the view shows its own.
    m_pPlaneIntersector->setTimeCode(m_dTimeCode);
    m_pPlaneIntersector->refreshPointClouds();
    m_nDrawnRevision = m_pPlaneIntersector->getPointCloudRevision();
}

QVector<qint64> CCoordinateSurfaceDrawable::thresholdItemIds() const
{
    QVector<qint64> items;
    for (qint64 id : m_pPlaneIntersector->getExaminedIdList()) {
        const ISelectable* selectable = SelectableManager()->getSelectable(m_nViewId, m_nSimulationId, id);
        items.append(selectable ? selectable->getItemId() : -1);
    }
    return items;
}

qint64 CCoordinateSurfaceDrawable::cloudSize(int cloud) const
{
    const IPlaneIntersector* cut = m_pPlaneIntersector;
    if (!cut || cloud < 0 || cloud >= cut->getExaminedIdList().size() || cut->getExaminedIdList().at(cloud) == -1)
        return 0;
    qint64 size = 0;
    for (int list = 0; list < 4; ++list) {
        const int n = list == 0   ? cut->getPointCloudList().value(cloud).size()
                      : list == 1 ? cut->getIJK1List().value(cloud).size()
                      : list == 2 ? cut->getIJK2List().value(cloud).size()
                                  : cut->getFactorList().value(cloud).size();
        size = list == 0 ? n : qMin(size, qint64(n));
    }
    return size;
}

int CCoordinateSurfaceDrawable::pointNodes(int c, qint64 p, IVector3D* nodes, double* weights) const
{
    const IPlaneIntersector* cut = m_pPlaneIntersector;
    const int q = int(p);
    // Read in place: a copy of a cloud's list per point would count references in the loops.
    const QVector<QVector<IVector3D>>& thirdNodes = cut->getIJK3List();
    const QVector<QVector<double>>& thirdWeights = cut->getThirdFactorList();
    const bool third = c < thirdNodes.size() && c < thirdWeights.size() && q < thirdNodes.at(c).size() &&
                       q < thirdWeights.at(c).size();
    const double t = third ? thirdWeights.at(c).at(q) : 0.0;
    nodes[0] = cut->getIJK1List().at(c).at(q);
    nodes[1] = cut->getIJK2List().at(c).at(q);
    weights[0] = cut->getFactorList().at(c).at(q);
    weights[1] = 1.0 - weights[0] - t;
    if (t == 0.0)
        return 2;
    nodes[2] = thirdNodes.at(c).at(q);
    weights[2] = t;
    return 3;
}

double CCoordinateSurfaceDrawable::pointScalar(const SNodeSolution& solution, int c, qint64 p) const
{
    IVector3D nodes[3];
    double weights[3];
    double value = 0.0;
    for (int k = 0, n = pointNodes(c, p, nodes, weights); k < n; ++k)
        value += weights[k] * solution.scalar(nodes[k]);
    return value;
}

DVector3D CCoordinateSurfaceDrawable::pointVec(const SNodeSolution& solution, int c, qint64 p) const
{
    IVector3D nodes[3];
    double weights[3];
    DVector3D value;
    for (int k = 0, n = pointNodes(c, p, nodes, weights); k < n; ++k)
        value = value + solution.vec(nodes[k]) * weights[k];
    return value;
}

bool CCoordinateSurfaceDrawable::pointHole(const SNodeSolution& holes, int c, qint64 p) const
{
    IVector3D nodes[3];
    double weights[3];
    bool hole = false;
    for (int k = 0, n = pointNodes(c, p, nodes, weights); k < n && !hole; ++k)
        hole = holes.isHole(nodes[k], nodes[k]);
    return hole;
}

template <class F> void CCoordinateSurfaceDrawable::forEachEntry(bool vectorLayout, F f) const
{
    const int clouds = m_pPlaneIntersector ? m_pPlaneIntersector->getExaminedIdList().size() : 0;
    for (int c = 0; c < clouds; ++c) {
        const qint64 n = cloudSize(c);
        if (n == 0)
            continue;
        if (!vectorLayout) {
            for (qint64 p = 0; p < n; ++p)
                f(c, p);
            continue;
        }
        for (qint64 p : m_pPlaneIntersector->getVectorPointList().value(c))
            if (p >= 0 && p < n)
                f(c, p);
    }
}

qint64 CCoordinateSurfaceDrawable::entryCount(bool vectorLayout) const
{
    qint64 count = 0;
    forEachEntry(vectorLayout, [&count](int, qint64) { ++count; });
    return count;
}

QVector<CSurfaceFrame::SNodeSolution> CCoordinateSurfaceDrawable::fetchCloudSolutions(qint64 variableId,
                                                                                      CDisposer& disposer) const
{
    const QVector<qint64>& ids = m_pPlaneIntersector->getExaminedIdList();
    QVector<SNodeSolution> solutions(ids.size());
    if (variableId == -1)
        return solutions;
    for (int c = 0; c < ids.size(); ++c) {
        const ISelectable* subject =
            ids.at(c) == -1 ? nullptr : SelectableManager()->getSelectable(m_nViewId, m_nSimulationId, ids.at(c));
        solutions[c] = fetchItemSolution(variableId, subject ? subject->getItemId() : -1, disposer);
    }
    return solutions;
}

QVector<CSurfaceFrame::SNodeSolution> CCoordinateSurfaceDrawable::fetchCloudHoles(CDisposer& disposer) const
{
    return readableHoles(fetchCloudSolutions(getHoleVariableId(holeColumnPosition()), disposer));
}

void CCoordinateSurfaceDrawable::prepareSurfaceGeometry()
{
    SSurfaceArrays& s = arrays();
    const CTransform transform = beginGeometryPass();
    m_vPickId.clear();
    const IPlaneIntersector* cut = m_pPlaneIntersector;
    qint64 points = 0;
    qint64 triangles = 0;
    qint64 lines = 0;
    const int clouds = cut ? cut->getExaminedIdList().size() : 0;
    for (int c = 0; c < clouds; ++c) {
        const qint64 n = cloudSize(c);
        if (n == 0)
            continue;
        points += n;
        triangles += cut->getTriangleList().value(c).size();
        for (const QVector<qint64>& polygon : cut->getPolygonList().value(c))
            lines += 2 * polygon.size();
    }
    if (!cut || !acceptSurfaceSize(points, qMax(3 * triangles, lines))) {
        s.m_vPoint.clear();
        finishGeometryPass();
        return;
    }
    CDisposer disposer;
    const QVector<SNodeSolution> holes = fetchCloudHoles(disposer);
    s.m_vPoint.resize(int(points));
    s.m_vNormal.fill(cut->getNormal().normalized(), int(points));
    s.m_vIsOutline.fill(0.0f, int(points));
    s.m_vHole.fill(0, int(points));
    s.m_vWireframeIndex.clear();
    s.m_vWireframeIndex.reserve(int(lines));
    s.m_vShadedIndex.clear();
    s.m_vShadedIndex.reserve(int(3 * triangles));
    m_vPickId.resize(int(points));
    unsigned base = 0;
    for (int c = 0; c < clouds; ++c) {
        const qint64 n = cloudSize(c);
        if (n == 0)
            continue;
        const QVector<DVector3D>& cloud = cut->getPointCloudList().at(c);
        const qint64 examined = cut->getExaminedIdList().at(c);
        for (int p = 0; p < n; ++p) {
            const int v = int(base) + p;
            const bool hole = holes.value(c) && pointHole(holes.at(c), c, p);
            s.m_vPoint[v] = cloud.at(p);
            s.m_vHole[v] = hole ? 1 : 0;
            m_vPickId[v] = IVector3D(c, p, examined);
            if (!hole)
                addVertex(cloud.at(p));
        }
        // Indices outside the cloud are left out, with the edge or triangle that holds them.
        auto inside = [n](qint64 q) { return q >= 0 && q < n; };
        // A polygon with a blanked point is outlined by its fan triangles that count (all
        // points open), so the lines show what the integrals count.
        auto open = [&](qint64 q) { return s.m_vHole.at(int(base) + int(q)) == 0; };
        for (const QVector<qint64>& polygon : cut->getPolygonList().value(c)) {
            if (polygon.isEmpty() || !std::all_of(polygon.begin(), polygon.end(), inside))
                continue;
            if (!std::all_of(polygon.begin(), polygon.end(), open)) {
                for (int j = 1; j + 1 < polygon.size(); ++j) {
                    const qint64 fan[3] = {polygon.first(), polygon.at(j), polygon.at(j + 1)};
                    if (!std::all_of(fan, fan + 3, open))
                        continue;
                    for (int e = 0; e < 3; ++e)
                        s.m_vWireframeIndex << base + unsigned(fan[e]) << base + unsigned(fan[(e + 1) % 3]);
                }
                continue;
            }
            s.m_vWireframeIndex << base + unsigned(polygon.first());
            for (int j = 1; j < polygon.size(); ++j)
                s.m_vWireframeIndex << base + unsigned(polygon.at(j)) << base + unsigned(polygon.at(j));
            s.m_vWireframeIndex << base + unsigned(polygon.first());
        }
        for (const IVector3D& triangle : cut->getTriangleList().value(c))
            if (inside(triangle.i) && inside(triangle.j) && inside(triangle.k))
                s.m_vShadedIndex << base + unsigned(triangle.i) << base + unsigned(triangle.j)
                                 << base + unsigned(triangle.k);
        base += unsigned(n);
    }
    placeXYZLimits(transform);
    finishGeometryPass();
}

void CCoordinateSurfaceDrawable::addPickItems(SurfaceNeed_e need, const CTransform& transform)
{
    if (need == SurfaceNeed_Surface)
        addCloudPickItems(transform, m_vPickId, false);
}

bool CCoordinateSurfaceDrawable::constantGlyphNormal(DVector3D& normal) const
{
    if (m_pPlaneIntersector)
        normal = m_pPlaneIntersector->getNormal();
    return true;
}

void CCoordinateSurfaceDrawable::prepareVectorsGeometry()
{
    SSurfaceArrays& s = arrays();
    const CTransform transform = beginGlyphPass();
    const IPlaneIntersector* cut = m_pPlaneIntersector;
    if (!cut) {
        abandonGlyphPass();
        return;
    }
    const qint64 n = entryCount(true);
    s.m_vNormal.clear();
    s.m_vIsOutline.clear();
    s.m_vWireframeIndex.clear();
    if (n == 0 || !acceptSurfaceSize(n, n)) {
        abandonGlyphPass();
        return;
    }
    CDisposer disposer;
    const QVector<SNodeSolution> holes = fetchCloudHoles(disposer);
    s.m_vPoint.resize(int(n));
    s.m_vIJ.resize(int(n));
    s.m_vWireframeIndex.reserve(int(n));
    int p = 0;
    const int clouds = cut->getExaminedIdList().size();
    for (int c = 0; c < clouds; ++c) {
        const qint64 size = cloudSize(c);
        if (size == 0)
            continue;
        const QVector<qint64> listed = cut->getVectorPointList().value(c);
        for (int j = 0; j < listed.size(); ++j) {
            const qint64 q = listed.at(j);
            if (q < 0 || q >= size)
                continue;
            const DVector3D& point = cut->getPointCloudList().at(c).at(int(q));
            s.m_vPoint[p] = point;
            s.m_vIJ[p] = DVector3D(-1.0, double(j), 0.0);
            s.m_vWireframeIndex.append(unsigned(p));
            addGlyphPoint(point, IVector3D(c, q, cut->getExaminedIdList().at(c)),
                          holes.value(c) && pointHole(holes.at(c), c, q));
            ++p;
        }
    }
    finishGlyphPass(transform);
}

void CCoordinateSurfaceDrawable::prepareContoursGeometry()
{
    const CTransform transform = beginContourPass(true);
    const IPlaneIntersector* cut = m_pPlaneIntersector;
    if (!cut) {
        finishContourPass(transform, DVector3D(0.0, 0.0, 1.0));
        return;
    }
    const DVector3D normal = cut->getNormal().normalized();
    const QVector<double> levels = contourLevels();
    CDisposer disposer;
    const QVector<SNodeSolution> values = fetchCloudSolutions(getScalarVariable(), disposer);
    const QVector<SNodeSolution> holes = fetchCloudSolutions(contourHoleVariableId(), disposer);
    const double fallback = fallbackValue();
    const QVector<qint64>& ids = cut->getExaminedIdList();
    for (int c = 0; c < ids.size(); ++c) {
        const qint64 size = cloudSize(c);
        const QVector<IVector3D> triangles = cut->getTriangleList().value(c);
        if (size == 0 || triangles.isEmpty())
            continue;
        const QVector<DVector3D>& cloud = cut->getPointCloudList().at(c);
        const SNodeSolution& solution = values.at(c);
        const SNodeSolution& hole = holes.at(c);
        for (const IVector3D& triangle : triangles) {
            const qint64 corner[3] = {triangle.i, triangle.j, triangle.k};
            // A triangle that names a point outside the cloud is left out.
            if (std::any_of(corner, corner + 3, [size](qint64 q) { return q < 0 || q >= size; }))
                continue;
            DVector3D p[3];
            double v[3];
            bool blanked = false;
            for (int k = 0; k < 3; ++k) {
                const int q = int(corner[k]);
                p[k] = cloud.at(q);
                v[k] = solution ? pointScalar(solution, c, q) : fallback;
                blanked = blanked || (hole && pointHole(hole, c, q));
            }
            if (blanked)
                continue;
            addTriangleContours(p, v, levels, [&](qint64 level) { return IVector3D(ids.at(c), triangle.i, level); });
        }
    }
    noteCloudValues(values, getScalarVariable(),
                    [&](int c) { return cloudSize(c) > 0 && !cut->getTriangleList().value(c).isEmpty(); });
    finishContourPass(transform, normal);
}

void CCoordinateSurfaceDrawable::prepareSurfaceSolution(long long repeat)
{
    SSurfaceArrays& s = arrays();
    const bool vectorLayout = currentNeed() == SurfaceNeed_Vector;
    const long long r = repeatCount(repeat);
    m_dMinimumValue = DBL_MAX;
    m_dMaximumValue = -DBL_MAX;
    if (!m_pPlaneIntersector)
        return;
    const qint64 count = entryCount(vectorLayout) * r;
    if (!acceptSurfaceSize(count, 0))
        return;
    CDisposer disposer;
    const QVector<SNodeSolution> values = fetchCloudSolutions(getValueVariable(), disposer);
    const QVector<SNodeSolution> holes = fetchCloudHoles(disposer);
    const double fallback = fallbackValue();
    s.m_vValue.resize(int(count));
    float* out = s.m_vValue.data();
    const IPlaneIntersector* cut = m_pPlaneIntersector;
    QVector<bool> read(values.size(), false);
    forEachEntry(vectorLayout, [&](int c, qint64 p) {
        const SNodeSolution& solution = values.at(c);
        const double v = solution ? pointScalar(solution, c, p) : fallback;
        read[c] = true;
        out = std::fill_n(out, r, float(v));
        if (!isRangeValue(v) || (holes.value(c) && pointHole(holes.at(c), c, p)))
            return;
        if (v < m_dMinimumValue) {
            m_dMinimumValue = v;
            m_MinimumLocation = cut->getPointCloudList().at(c).at(int(p));
        }
        if (v > m_dMaximumValue) {
            m_dMaximumValue = v;
            m_MaximumLocation = cut->getPointCloudList().at(c).at(int(p));
        }
    });
    noteCloudValues(values, getValueVariable(), [&](int c) { return read.at(c); });
    m_Colormap.m_LocalRange = QPointF(m_dMinimumValue, m_dMaximumValue);
    if (getBindColormapToLocalRange() && m_dMinimumValue != DBL_MAX)
        m_Colormap.m_Range = QPointF(m_dMinimumValue, m_dMaximumValue);
}

void CCoordinateSurfaceDrawable::prepareSurfaceThreshold(long long repeat)
{
    SSurfaceArrays& s = arrays();
    const bool vectorLayout = currentNeed() == SurfaceNeed_Vector;
    const long long r = repeatCount(repeat);
    if (!m_pPlaneIntersector)
        return;
    const qint64 count = entryCount(vectorLayout) * r;
    if (!acceptSurfaceSize(count, 0))
        return;
    const CThreshold threshold(getThresholdEnabled(), getThresholdVariable(), getThresholdRange());
    const auto& constraints = threshold.getConstraintList();
    const int used = threshold.getEnabled() ? qMin(constraints.size(), g_nThresholdChannels) : 0;
    CDisposer disposer;
    QVector<SNodeSolution> channels[3];
    for (int k = 0; k < 2; ++k)
        channels[k] = fetchCloudSolutions(k < used ? constraints.at(k).variableId : -1, disposer);
    channels[2] = fetchCloudHoles(disposer);
    const double fallback = fallbackValue();
    s.m_vThreshold.resize(int(count));
    DVector3D* out = s.m_vThreshold.data();
    forEachEntry(vectorLayout, [&](int c, qint64 p) {
        float component[3];
        for (int k = 0; k < 3; ++k) {
            const SNodeSolution& solution = channels[k].at(c);
            component[k] = float(solution ? pointScalar(solution, c, p) : fallback);
        }
        out = std::fill_n(out, r, DVector3D(component[0], component[1], component[2]));
    });
}

void CCoordinateSurfaceDrawable::prepareSurfaceVec(long long repeat)
{
    // Leaves the value range to the value pass, which runs before it.
    SSurfaceArrays& s = arrays();
    const bool vectorLayout = currentNeed() == SurfaceNeed_Vector;
    const long long r = repeatCount(repeat);
    if (!m_pPlaneIntersector)
        return;
    const qint64 count = entryCount(vectorLayout) * r;
    if (!acceptSurfaceSize(count, 0))
        return;
    CDisposer disposer;
    const QVector<SNodeSolution> vectors = fetchCloudSolutions(getVectorVariable(), disposer);
    s.m_vVector.resize(int(count));
    DVector3D* out = s.m_vVector.data();
    forEachEntry(vectorLayout, [&](int c, qint64 p) {
        const SNodeSolution& solution = vectors.at(c);
        const DVector3D v = solution ? pointVec(solution, c, p) : DVector3D();
        out = std::fill_n(out, r, v);
    });
}

void CCoordinateSurfaceDrawable::getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name,
                                              double& value, QString& text)
{
    Q_UNUSED(ijk);
    if (!item)
        return;
    position = DVector3D(item->m_Position);
    if (item->m_nGroup == SurfaceNeed_Contour) {
        reportContourPick(item, name, value, text);
        return;
    }
    const IPlaneIntersector* cut = m_pPlaneIntersector;
    if (!cut)
        return;
    const int c = int(item->m_IJK[0]);
    const qint64 p = item->m_IJK[1];
    if (item->m_IJK[2] != cut->getExaminedIdList().value(c, -1) || item->m_IJK[2] == -1 || p < 0 ||
        p >= cloudSize(c))
        return;
    CDisposer disposer;
    const ISelectable* subject = SelectableManager()->getSelectable(m_nViewId, m_nSimulationId, item->m_IJK[2]);
    const SNodeSolution solution =
        fetchItemSolution(getValueVariable(), subject ? subject->getItemId() : -1, disposer);
    name.clear();
    text.clear();
    // Values that cannot be had show none.
    value = solution && !lacksValues(solution) ? pointScalar(solution, c, p) : DBL_MAX;
    if (!isColormapDrawn())
        return;
    if (const IVariable* variable = VariableManager()->getVariable(getScalarVariable()))
        name = variable->getName();
}
