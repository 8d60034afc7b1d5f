#include "view/CISOSurface.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "data/io/registry/CGridManager.h"
#include "data/variable/CThreshold.h"
#include "framework/CDisposer.h"
#include "framework/CSelectableManager.h"
#include "framework/ISelectable.h"
#include "view/CGLPoint.h"
#include "view/IISOSurfaceSource.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// Threshold variables an iso-surface tests at most; the third slot holds the hole value.
const int g_nThresholdSlots = 2;
} // namespace

CISOSurface::CISOSurface(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CSurfaceFrame(simulationId, viewId, itemId)
{
    setAllOutdated();
    m_vDisplayTypeList << DisplayType_Contour << DisplayType_Vector;
    setDisplayType(DisplayType_Shaded);
    m_nISOVariable = -1;
    m_dISOValue = 0.0;
}

CISOSurface::~CISOSurface() = default;

IISOSurfaceSource* CISOSurface::getPointCloudSource() const
{
    return dynamic_cast<IISOSurfaceSource*>(getSelectable());
}

QVector<qint64> CISOSurface::thresholdItemIds() const
{
    const IISOSurfaceSource* source = getPointCloudSource();
    return source ? source->getItemIdList() : QVector<qint64>();
}

bool CISOSurface::isPointCloudPending() const
{
    const IISOSurfaceSource* source = getPointCloudSource();
    return source && source->getNotRefreshedPointCloudCount() != 0;
}

void CISOSurface::refreshPointCloudSource()
{
    if (IISOSurfaceSource* source = getPointCloudSource())
        source->refreshPointClouds();
}

void CISOSurface::setISOVariable(qint64 variableId)
{
    m_nISOVariable = variableId;
    setAllOutdated();
}

void CISOSurface::setISOValue(double value)
{
    m_dISOValue = value;
    setAllOutdated();
}

QByteArray CISOSurface::saveDispToByteArray() const
{
    const IVariable* variable = m_nISOVariable == -1 ? nullptr : VariableManager()->getVariable(m_nISOVariable);
    CByteWriter writer;
    writer << CDrawable::saveDispToByteArray() << (variable ? variable->saveIdentification() : QByteArray())
           << m_dISOValue;
    return writer.bytes();
}

bool CISOSurface::loadDispFromByteArray(const QByteArray& bytes, double version)
{
    QByteArray base;
    QByteArray identification;
    double value = 0.0;
    CByteReader reader(bytes);
    if (!reader.read(base) || !reader.read(identification) || !reader.read(value) || !std::isfinite(value))
        return false;
    if (!CDrawable::loadDispFromByteArray(base, version))
        return false;
    m_nISOVariable = VariableManager()->searchVariable(identification);
    m_dISOValue = value;
    if (ISelectable* selectable = getSelectable())
        SelectableManager()->updateSelectable(selectable);
    setAllOutdated();
    return true;
}

qint64 CISOSurface::cloudSize(const IISOSurfaceSource* source, int cloud) const
{
    if (!source || source->getItemIdList().value(cloud, -1) == -1)
        return 0;
    const qint64 size = qMin(qMin(source->getPointCloudList().value(cloud).size(),
                                  source->getIJK1List().value(cloud).size()),
                             qMin(source->getIJK2List().value(cloud).size(), source->getFactorList().value(cloud).size()));
    return size - size % 3;
}

template <class F> qint64 CISOSurface::forEachVertex(const IISOSurfaceSource* source, F f) const
{
    qint64 v = 0;
    const int clouds = source ? source->getItemIdList().size() : 0;
    for (int c = 0; c < clouds; ++c) {
        const qint64 n = cloudSize(source, c);
        for (qint64 j = 0; j < n; ++j, ++v)
            f(c, int(j), v);
    }
    return v;
}

QVector<CSurfaceFrame::SNodeSolution> CISOSurface::fetchCloudSolutions(const IISOSurfaceSource* source,
                                                                       qint64 variableId, CDisposer& disposer) const
{
    const QVector<qint64>& ids = source->getItemIdList();
    QVector<SNodeSolution> solutions(ids.size());
    for (int c = 0; c < ids.size(); ++c)
        solutions[c] = fetchItemSolution(variableId, ids.at(c), disposer);
    return solutions;
}

QVector<CSurfaceFrame::SNodeSolution> CISOSurface::fetchCloudHoles(const IISOSurfaceSource* source,
                                                                   CDisposer& disposer) const
{
    return fetchCloudSolutions(source, getHoleVariableId(holeColumnPosition()), disposer);
}

QVector<CTransform> CISOSurface::cloudPlacements(const IISOSurfaceSource* source) const
{
    // The clouds lie in their items' grid coordinates: each is placed by its item's transform.
    QVector<CTransform> placements(source->getItemIdList().size());
    for (int c = 0; c < placements.size(); ++c)
        if (cloudSize(source, c) > 0)
            placements[c] = GridManager()->getTransform(m_nSimulationId, source->getItemIdList().at(c), m_dTimeCode);
    return placements;
}

template <class T, class F> void CISOSurface::fillPerVertex(QVector<T>& array, long long repeat, F entry) const
{
    const IISOSurfaceSource* source = getPointCloudSource();
    const long long r = repeatCount(repeat);
    const qint64 count = forEachVertex(source, [](int, int, qint64) {}) * r;
    if (!acceptSurfaceSize(count, 0))
        return;
    array.resize(int(count));
    T* out = array.data();
    forEachVertex(source, [&](int c, int j, qint64) { out = std::fill_n(out, r, entry(c, j)); });
}

void CISOSurface::prepareSurfaceGeometry()
{
    SSurfaceArrays& s = arrays();
    const CTransform transform = beginGeometryPass();
    m_vPickId.clear();
    const IISOSurfaceSource* source = getPointCloudSource();
    const qint64 points = forEachVertex(source, [](int, int, qint64) {});
    if (!source || !acceptSurfaceSize(points, 2 * points)) {
        s.m_vPoint.clear();
        finishGeometryPass();
        return;
    }
    CDisposer disposer;
    const QVector<SNodeSolution> holes = fetchCloudHoles(source, disposer);
    const QVector<CTransform> placements = cloudPlacements(source);
    s.m_vPoint.resize(int(points));
    s.m_vNormal.resize(int(points));
    s.m_vIsOutline.fill(0.0f, int(points));
    s.m_vHole.fill(0, int(points));
    s.m_vShadedIndex.clear();
    s.m_vWireframeIndex.resize(int(2 * points));
    m_vPickId.resize(int(points));
    forEachVertex(source, [&](int c, int j, qint64 v) {
        const CTransform& placement = placements.at(c);
        const DVector3D& point = source->getPointCloudList().at(c).at(j);
        const bool hole = holes.at(c).isHole(source->getIJK1List().at(c).at(j), source->getIJK2List().at(c).at(j));
        s.m_vPoint[int(v)] = placement.m_bIsIdentity ? point : placement.m_Matrix.Map(point);
        s.m_vHole[int(v)] = hole ? 1 : 0;
        m_vPickId[int(v)] = IVector3D(c, j, source->getItemIdList().at(c));
        if (!hole)
            addVertex(s.m_vPoint.at(int(v)));
    });
    for (int v = 0; v + 2 < int(points); v += 3) {
        const DVector3D& p0 = s.m_vPoint.at(v);
        const DVector3D& p1 = s.m_vPoint.at(v + 1);
        const DVector3D& p2 = s.m_vPoint.at(v + 2);
        const double a[3] = {p0.x, p0.y, p0.z};
        const double b[3] = {p1.x, p1.y, p1.z};
        const double c[3] = {p2.x, p2.y, p2.z};
        double n[3];
        DVector3D::normalFromPoints(a, b, c, n);
        s.m_vNormal[v] = s.m_vNormal[v + 1] = s.m_vNormal[v + 2] = DVector3D(n[0], n[1], n[2]);
        const unsigned u = unsigned(v);
        const unsigned edges[6] = {u, u + 1, u + 1, u + 2, u + 2, u};
        std::copy(edges, edges + 6, s.m_vWireframeIndex.begin() + 2 * v);
    }
    placeXYZLimits(transform);
    finishGeometryPass();
}

void CISOSurface::addPickItems(SurfaceNeed_e need, const CTransform& transform)
{
    if (need == SurfaceNeed_Surface)
        addCloudPickItems(transform, m_vPickId, true);
}

void CISOSurface::prepareVectorsGeometry()
{
    SSurfaceArrays& s = arrays();
    const CTransform transform = beginGlyphPass();
    const IISOSurfaceSource* source = getPointCloudSource();
    const qint64 n = forEachVertex(source, [](int, int, qint64) {});
    if (!source || !acceptSurfaceSize(5 * n, 14 * n)) {
        abandonGlyphPass();
        return;
    }
    CDisposer disposer;
    const QVector<SNodeSolution> holes = fetchCloudHoles(source, disposer);
    const QVector<CTransform> placements = cloudPlacements(source);
    s.m_vPoint.resize(int(5 * n));
    s.m_vIJ.resize(int(5 * n));
    s.m_vNormal.resize(int(5 * n));
    s.m_vIsOutline.fill(0.0f, int(5 * n));
    s.m_vWireframeIndex.clear();
    s.m_vWireframeIndex.reserve(int(14 * n));
    forEachVertex(source, [&](int c, int j, qint64 p) {
        const CTransform& placement = placements.at(c);
        const DVector3D& cloudPoint = source->getPointCloudList().at(c).at(j);
        const DVector3D point = placement.m_bIsIdentity ? cloudPoint : placement.m_Matrix.Map(cloudPoint);
        for (int k = 0; k < 5; ++k) {
            s.m_vPoint[int(5 * p + k)] = point;
            s.m_vIJ[int(5 * p + k)] = DVector3D(double(c), double(j), double(k));
        }
        const bool hole = holes.at(c).isHole(source->getIJK1List().at(c).at(j), source->getIJK2List().at(c).at(j));
        addGlyphPoint(point, IVector3D(c, j, source->getItemIdList().at(c)), hole);
        appendGlyphIndices(s.m_vWireframeIndex, p);
    });
    // Every glyph of a triangle takes the triangle's normal (not of unit length).
    for (qint64 t = 0; 3 * t + 2 < n; ++t) {
        const DVector3D& p0 = s.m_vPoint.at(int(15 * t));
        const DVector3D u = (s.m_vPoint.at(int(15 * t + 5)) - p0).normalized();
        const DVector3D w = (s.m_vPoint.at(int(15 * t + 10)) - p0).normalized();
        std::fill(s.m_vNormal.begin() + 15 * t, s.m_vNormal.begin() + 15 * (t + 1), DVector3D::crossProduct(u, w));
    }
    finishGlyphPass(transform);
}

void CISOSurface::prepareContoursGeometry()
{
    const CTransform transform = beginContourPass(true);
    const DVector3D normal(0.0, 0.0, 1.0);
    const IISOSurfaceSource* source = getPointCloudSource();
    if (!source) {
        finishContourPass(transform, normal);
        return;
    }
    const QVector<double> levels = contourLevels();
    CDisposer disposer;
    const QVector<SNodeSolution> values = fetchCloudSolutions(source, getScalarVariable(), disposer);
    const QVector<SNodeSolution> holes = fetchCloudSolutions(source, contourHoleVariableId(), disposer);
    const QVector<CTransform> placements = cloudPlacements(source);
    const double fallback = fallbackValue();
    const QVector<qint64>& ids = source->getItemIdList();
    for (int c = 0; c < ids.size(); ++c) {
        const qint64 size = cloudSize(source, c);
        if (size < 3)
            continue;
        const CTransform& placement = placements.at(c);
        const QVector<DVector3D>& cloud = source->getPointCloudList().at(c);
        const QVector<IVector3D>& first = source->getIJK1List().at(c);
        const QVector<IVector3D>& second = source->getIJK2List().at(c);
        const QVector<double>& factors = source->getFactorList().at(c);
        const SNodeSolution& solution = values.at(c);
        const SNodeSolution& hole = holes.at(c);
        for (qint64 t = 0; 3 * t + 2 < size; ++t) {
            DVector3D p[3];
            double v[3];
            bool blanked = false;
            for (int k = 0; k < 3; ++k) {
                const int q = int(3 * t + k);
                p[k] = placement.m_bIsIdentity ? cloud.at(q) : placement.m_Matrix.Map(cloud.at(q));
                v[k] = solution ? solution.scalar(first.at(q), second.at(q), factors.at(q)) : fallback;
                blanked = blanked || hole.isHole(first.at(q), second.at(q));
            }
            if (blanked)
                continue;
            addTriangleContours(p, v, levels, [&](qint64 level) { return IVector3D(ids.at(c), 3 * t, level); });
        }
    }
    noteCloudValues(values, getScalarVariable(), [&](int c) { return cloudSize(source, c) >= 3; });
    finishContourPass(transform, normal);
}

void CISOSurface::prepareSurfaceSolution(long long repeat)
{
    m_dMinimumValue = DBL_MAX;
    m_dMaximumValue = -DBL_MAX;
    const IISOSurfaceSource* source = getPointCloudSource();
    if (!source)
        return;
    CDisposer disposer;
    const QVector<SNodeSolution> values = fetchCloudSolutions(source, getValueVariable(), disposer);
    const QVector<SNodeSolution> holes = fetchCloudHoles(source, disposer);
    const double fallback = fallbackValue();
    fillPerVertex(arrays().m_vValue, repeat, [&](int c, int j) {
        const IVector3D& first = source->getIJK1List().at(c).at(j);
        const IVector3D& second = source->getIJK2List().at(c).at(j);
        const double v = values.at(c) ? values.at(c).scalar(first, second, source->getFactorList().at(c).at(j))
                                      : fallback;
        if (v != DBL_MAX && !holes.at(c).isHole(first, second)) {
            if (v < m_dMinimumValue) {
                m_dMinimumValue = v;
                m_MinimumLocation = source->getPointCloudList().at(c).at(j);
            }
            if (v > m_dMaximumValue) {
                m_dMaximumValue = v;
                m_MaximumLocation = source->getPointCloudList().at(c).at(j);
            }
        }
        return float(v);
    });
    noteCloudValues(values, getValueVariable(), [&](int c) { return cloudSize(source, c) > 0; });
    m_Colormap.m_LocalRange = QPointF(m_dMinimumValue, m_dMaximumValue);
    if (getBindColormapToLocalRange() && m_dMinimumValue != DBL_MAX)
        m_Colormap.m_Range = QPointF(m_dMinimumValue, m_dMaximumValue);
}

void CISOSurface::prepareSurfaceThreshold(long long repeat)
{
    const IISOSurfaceSource* source = getPointCloudSource();
    if (!source)
        return;
    const CThreshold threshold(getThresholdEnabled(), getThresholdVariable(), getThresholdRange());
    const auto& constraints = threshold.getConstraintList();
    const int used = threshold.getEnabled() ? qMin(constraints.size(), g_nThresholdSlots) : 0;
    CDisposer disposer;
    QVector<SNodeSolution> channels[3];
    for (int k = 0; k < 2; ++k)
        channels[k] = fetchCloudSolutions(source, k < used ? constraints.at(k).variableId : -1, disposer);
    channels[2] = fetchCloudHoles(source, disposer);
    const double fallback = fallbackValue();
    fillPerVertex(arrays().m_vThreshold, repeat, [&](int c, int j) {
        const IVector3D& first = source->getIJK1List().at(c).at(j);
        const IVector3D& second = source->getIJK2List().at(c).at(j);
        const double w = source->getFactorList().at(c).at(j);
        double component[3];
        for (int k = 0; k < 3; ++k)
            component[k] = channels[k].at(c) ? channels[k].at(c).scalar(first, second, w) : fallback;
        return DVector3D(component[0], component[1], component[2]);
    });
}

void CISOSurface::prepareSurfaceVec(long long repeat)
{
    // Leaves the value range to the value step, which runs before it.
    const IISOSurfaceSource* source = getPointCloudSource();
    if (!source)
        return;
    CDisposer disposer;
    const QVector<SNodeSolution> vectors = fetchCloudSolutions(source, getVectorVariable(), disposer);
    fillPerVertex(arrays().m_vVector, repeat, [&](int c, int j) {
        return vectors.at(c) ? vectors.at(c).vec(source->getIJK1List().at(c).at(j), source->getIJK2List().at(c).at(j),
                                                 source->getFactorList().at(c).at(j))
                             : DVector3D();
    });
}

void CISOSurface::getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                               QString& text)
{
    Q_UNUSED(ijk);
    if (!item)
        return;
    position = DVector3D(item->m_Position);
    if (item->m_nGroup == SurfaceNeed_Contour) {
        reportContourPick(item, name, value, text);
        return;
    }
    const IISOSurfaceSource* source = getPointCloudSource();
    if (!source)
        return;
    const int c = int(item->m_IJK[0]);
    const qint64 j = item->m_IJK[1];
    const qint64 itemId = item->m_IJK[2];
    if (itemId == -1 || source->getItemIdList().value(c, -1) != itemId || j < 0 || j >= cloudSize(source, c))
        return;
    CDisposer disposer;
    const SNodeSolution solution = fetchItemSolution(getValueVariable(), itemId, disposer);
    value = solution ? solution.scalar(source->getIJK1List().at(c).at(int(j)), source->getIJK2List().at(c).at(int(j)),
                                       source->getFactorList().at(c).at(int(j)))
                     : DBL_MAX;
    name.clear();
    text.clear();
    if (!isColormapDrawn())
        return;
    if (const IVariable* variable = VariableManager()->getVariable(getScalarVariable()))
        name = variable->getName();
}
