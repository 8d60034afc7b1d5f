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

#include "core/PoolParts.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace
{
// Threshold variables an iso-surface tests at most; the third slot holds the hole value.
const int g_nThresholdSlots = 2;
// Vertices a pass over the pool hands out at a time: whole triangles.
const qint64 g_nPartVertices = 3 << 13;
} // namespace

CISOSurface::CISOSurface(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CSurfaceFrame(simulationId, viewId, itemId)
{
    setAllOutdated();
    addValueDisplayTypes();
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
    m_KeptISOVariable.clear();
    setAllOutdated();
}

bool CISOSurface::getHasKeptVariables() const
{
    return !m_KeptISOVariable.isEmpty() || CSurfaceFrame::getHasKeptVariables();
}

bool CISOSurface::resolveKeptVariables()
{
    bool found = CSurfaceFrame::resolveKeptVariables();
    const qint64 id = m_KeptISOVariable.isEmpty() ? -1 : VariableManager()->searchVariable(m_KeptISOVariable);
    if (id != -1) {
        m_nISOVariable = id;
        m_KeptISOVariable.clear();
        found = true;
    }
    if (found) {
        if (ISelectable* selectable = getSelectable())
            SelectableManager()->updateSelectable(selectable);
        setAllOutdated();
    }
    return found;
}

void CISOSurface::setISOValue(double value)
{
    m_dISOValue = value;
    setAllOutdated();
}

void CISOSurface::writeDispTo(CByteWriter& writer) const
{
    writer << saveDispToByteArray();
}

QByteArray CISOSurface::saveDispToByteArray() const
{
    const IVariable* variable = m_nISOVariable == -1 ? nullptr : VariableManager()->getVariable(m_nISOVariable);
    CByteWriter writer;
    writer << CDrawable::saveDispToByteArray() << (variable ? variable->saveIdentification() : m_KeptISOVariable)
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
    m_KeptISOVariable = m_nISOVariable == -1 ? identification : QByteArray();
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

QVector<qint64> CISOSurface::cloudStarts(const IISOSurfaceSource* source) const
{
    const int clouds = source ? source->getItemIdList().size() : 0;
    QVector<qint64> starts(clouds + 1, 0);
    for (int c = 0; c < clouds; ++c)
        starts[c + 1] = starts.at(c) + cloudSize(source, c);
    return starts;
}

QVector<CISOSurface::SCloud> CISOSurface::cloudArrays(const IISOSurfaceSource* source)
{
    QVector<SCloud> clouds(source ? source->getItemIdList().size() : 0);
    for (int c = 0; c < clouds.size(); ++c)
        clouds[c] = SCloud{source->getPointCloudList().at(c).constData(), source->getIJK1List().at(c).constData(),
                           source->getIJK2List().at(c).constData(), source->getFactorList().at(c).constData()};
    return clouds;
}

template <class F> void CISOSurface::forVertices(const QVector<qint64>& starts, qint64 first, qint64 last, F f)
{
    int c = int(std::upper_bound(starts.constBegin(), starts.constEnd(), first) - starts.constBegin()) - 1;
    for (qint64 v = first; v < last && c + 1 < starts.size(); ++c) {
        const qint64 end = qMin(last, starts.at(c + 1));
        for (; v < end; ++v)
            f(c, int(v - starts.at(c)), v);
    }
}

template <class F> qint64 CISOSurface::inParts(qint64 count, bool shared, F part)
{
    const qint64 parts = (count + g_nPartVertices - 1) / g_nPartVertices;
    auto run = [&](qint64 p) { part(p * g_nPartVertices, qMin(count, (p + 1) * g_nPartVertices)); };
    if (shared)
        runParts(parts, run);
    else
        for (qint64 p = 0; p < parts; ++p)
            run(p);
    return parts;
}

bool CISOSurface::holdAll(std::initializer_list<QVector<SNodeSolution>*> lists)
{
    bool shared = true;
    for (QVector<SNodeSolution>* list : lists)
        for (SNodeSolution& solution : *list)
            shared = solution.hold() && shared;
    return shared;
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
    return readableHoles(fetchCloudSolutions(source, getHoleVariableId(holeColumnPosition()), disposer));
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

template <class T, class F>
void CISOSurface::fillPerVertex(QVector<T>& array, long long repeat, bool shared, F entry) const
{
    const QVector<qint64> starts = cloudStarts(getPointCloudSource());
    const long long r = repeatCount(repeat);
    const qint64 count = starts.last() * r;
    if (!acceptSurfaceSize(count, 0))
        return;
    array.resize(int(count));
    T* out = array.data();
    inParts(starts.last(), shared, [&](qint64 first, qint64 last) {
        forVertices(starts, first, last, [&](int c, int j, qint64 v) { std::fill_n(out + v * r, r, entry(c, j, v)); });
    });
}

template <class T> void CISOSurface::fillUniform(QVector<T>& array, const T& value, SKept<T>& kept) const
{
    const qint64 count = cloudStarts(getPointCloudSource()).last();
    if (!acceptSurfaceSize(count, 0))
        return;
    // The same value bit for bit (the sign of a zero and a NaN count).
    const qint64 first = std::memcmp(&kept.value, &value, sizeof(T)) == 0 ? qMin<qint64>(kept.count, array.size()) : 0;
    array.resize(int(count));
    T* out = array.data();
    inParts(count, true, [&](qint64 begin, qint64 end) {
        std::fill(out + qMax(begin, first), out + qMax(end, first), value);
    });
    kept.count = count;
    kept.value = value;
}

void CISOSurface::prepareSurfaceGeometry()
{
    SSurfaceArrays& s = arrays();
    const CTransform transform = beginGeometryPass();
    m_vCloudStart.clear();
    m_vCloudItem.clear();
    const IISOSurfaceSource* source = getPointCloudSource();
    const QVector<qint64> starts = cloudStarts(source);
    const qint64 points = starts.last();
    if (!source || !acceptSurfaceSize(points, 2 * points)) {
        s.m_vPoint.clear();
        finishGeometryPass();
        return;
    }
    CDisposer disposer;
    QVector<SNodeSolution> holes = fetchCloudHoles(source, disposer);
    const bool shared = holdAll({&holes});
    const QVector<CTransform> placements = cloudPlacements(source);
    const QVector<SCloud> clouds = cloudArrays(source);
    m_vCloudStart = starts;
    m_vCloudItem = source->getItemIdList();
    const int n = int(points);
    // Edge pairs and outline flags already there stay: they depend on the vertex alone.
    const qint64 keptEdges = qMin<qint64>(m_nKeptEdges, s.m_vWireframeIndex.size() / 2) / 3 * 3;
    const qint64 keptOutline = qMin<qint64>(m_nKeptOutline, s.m_vIsOutline.size());
    s.m_vPoint.resize(n);
    s.m_vNormal.resize(n);
    s.m_vIsOutline.resize(n);
    s.m_vHole.resize(n);
    s.m_vShadedIndex.clear();
    s.m_vWireframeIndex.resize(2 * n);
    DVector3D* point = s.m_vPoint.data();
    DVector3D* normal = s.m_vNormal.data();
    float* outline = s.m_vIsOutline.data();
    char* hole = s.m_vHole.data();
    unsigned* edges = s.m_vWireframeIndex.data();
    // The bounds of the points that are not holes, each range on its own.
    struct SBounds
    {
        DVector3D minimum{DBL_MAX, DBL_MAX, DBL_MAX};
        DVector3D maximum{-DBL_MAX, -DBL_MAX, -DBL_MAX};
        bool any = false;
        bool finite = true;
    };
    std::vector<SBounds> bounds(size_t((points + g_nPartVertices - 1) / g_nPartVertices));
    inParts(points, shared, [&](qint64 first, qint64 last) {
        SBounds& b = bounds[size_t(first / g_nPartVertices)];
        forVertices(starts, first, last, [&](int c, int j, qint64 v) {
            const CTransform& placement = placements.at(c);
            const SCloud& cloud = clouds.at(c);
            const DVector3D p = placement.m_bIsIdentity ? cloud.points[j] : placement.m_Matrix.Map(cloud.points[j]);
            point[v] = p;
            if (v >= keptOutline)
                outline[v] = 0.0f;
            hole[v] = holes.at(c).isHole(cloud.first[j], cloud.second[j]) ? 1 : 0;
            if (hole[v])
                return;
            b.any = true;
            b.finite = b.finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
            b.minimum = DVector3D(qMin(b.minimum.x, p.x), qMin(b.minimum.y, p.y), qMin(b.minimum.z, p.z));
            b.maximum = DVector3D(qMax(b.maximum.x, p.x), qMax(b.maximum.y, p.y), qMax(b.maximum.z, p.z));
        });
        for (qint64 v = first; v + 2 < last; v += 3) {
            const double a[3] = {point[v].x, point[v].y, point[v].z};
            const double b1[3] = {point[v + 1].x, point[v + 1].y, point[v + 1].z};
            const double c[3] = {point[v + 2].x, point[v + 2].y, point[v + 2].z};
            double m[3];
            DVector3D::normalFromPoints(a, b1, c, m);
            normal[v] = normal[v + 1] = normal[v + 2] = DVector3D(m[0], m[1], m[2]);
            if (v < keptEdges)
                continue;
            const unsigned u = unsigned(v);
            const unsigned triangle[6] = {u, u + 1, u + 1, u + 2, u + 2, u};
            std::copy(triangle, triangle + 6, edges + 2 * v);
        }
    });
    m_nKeptEdges = points;
    m_nKeptOutline = points;
    // The bounds widen point by point; ranges join into the same bounds while every point is finite.
    const bool finite = std::all_of(bounds.begin(), bounds.end(), [](const SBounds& b) { return b.finite; });
    for (const SBounds& b : bounds)
        if (finite && b.any) {
            addVertex(b.minimum);
            addVertex(b.maximum);
        }
    if (!finite)
        for (int v = 0; v < n; ++v)
            if (!hole[v])
                addVertex(point[v]);
    placeXYZLimits(transform);
    finishGeometryPass();
}

void CISOSurface::addPickItems(SurfaceNeed_e need, const CTransform& transform)
{
    if (need != SurfaceNeed_Surface || m_vCloudStart.isEmpty())
        return;
    const QVector<qint64> starts = m_vCloudStart;
    const QVector<qint64> items = m_vCloudItem;
    auto ids = [starts, items](int v) {
        const int c = int(std::upper_bound(starts.constBegin(), starts.constEnd(), qint64(v)) - starts.constBegin()) - 1;
        return IVector3D(c, v - starts.at(c), items.at(c));
    };
    addCloudPickItems(transform, int(starts.last()), ids, true);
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
    QVector<SNodeSolution> values = fetchCloudSolutions(source, getValueVariable(), disposer);
    QVector<SNodeSolution> holes = fetchCloudHoles(source, disposer);
    const bool shared = holdAll({&values, &holes});
    const double fallback = fallbackValue();
    const QVector<SCloud> clouds = cloudArrays(source);
    if (isUniform(repeat, {&values})) {
        // Every vertex takes the fallback: the range is that value, found at the first vertex that is no hole.
        fillUniform(arrays().m_vValue, float(fallback), m_KeptValue);
        const QVector<qint64> starts = cloudStarts(source);
        bool found = fallback == DBL_MAX;
        for (int c = 0; c + 1 < starts.size() && !found; ++c)
            for (qint64 j = 0; j < starts.at(c + 1) - starts.at(c) && !found; ++j) {
                if (holes.at(c).isHole(clouds.at(c).first[j], clouds.at(c).second[j]))
                    continue;
                found = true;
                if (fallback < m_dMinimumValue) {
                    m_dMinimumValue = fallback;
                    m_MinimumLocation = clouds.at(c).points[j];
                }
                if (fallback > m_dMaximumValue) {
                    m_dMaximumValue = fallback;
                    m_MaximumLocation = clouds.at(c).points[j];
                }
            }
        finishSolution(values, source);
        return;
    }
    if (currentNeed() == SurfaceNeed_Surface)
        m_KeptValue.count = 0;
    // The least and the greatest value of each range of vertices; the first vertex wins a tie.
    struct SRange
    {
        double minimum = DBL_MAX;
        double maximum = -DBL_MAX;
        DVector3D minimumAt;
        DVector3D maximumAt;
    };
    std::vector<SRange> ranges(size_t((cloudStarts(source).last() + g_nPartVertices - 1) / g_nPartVertices));
    fillPerVertex(arrays().m_vValue, repeat, shared, [&](int c, int j, qint64 vertex) {
        const SCloud& cloud = clouds.at(c);
        const IVector3D& first = cloud.first[j];
        const IVector3D& second = cloud.second[j];
        const double v = values.at(c) ? values.at(c).scalar(first, second, cloud.weights[j]) : fallback;
        if (isRangeValue(v) && !holes.at(c).isHole(first, second)) {
            SRange& range = ranges[size_t(vertex / g_nPartVertices)];
            if (v < range.minimum) {
                range.minimum = v;
                range.minimumAt = cloud.points[j];
            }
            if (v > range.maximum) {
                range.maximum = v;
                range.maximumAt = cloud.points[j];
            }
        }
        return float(v);
    });
    for (const SRange& range : ranges) {
        if (range.minimum < m_dMinimumValue) {
            m_dMinimumValue = range.minimum;
            m_MinimumLocation = range.minimumAt;
        }
        if (range.maximum > m_dMaximumValue) {
            m_dMaximumValue = range.maximum;
            m_MaximumLocation = range.maximumAt;
        }
    }
    finishSolution(values, source);
}

void CISOSurface::finishSolution(const QVector<SNodeSolution>& values, const IISOSurfaceSource* source)
{
    noteCloudValues(values, getValueVariable(), [&](int c) { return cloudSize(source, c) > 0; });
    m_Colormap.m_LocalRange = QPointF(m_dMinimumValue, m_dMaximumValue);
    if (getBindColormapToLocalRange() && m_dMinimumValue != DBL_MAX)
        m_Colormap.m_Range = QPointF(m_dMinimumValue, m_dMaximumValue);
}

bool CISOSurface::isUniform(long long repeat, std::initializer_list<const QVector<SNodeSolution>*> lists) const
{
    if (currentNeed() != SurfaceNeed_Surface || repeatCount(repeat) != 1)
        return false;
    for (const QVector<SNodeSolution>* list : lists)
        for (const SNodeSolution& solution : *list)
            if (solution)
                return false;
    return true;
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
    if (isUniform(repeat, {&channels[0], &channels[1], &channels[2]})) {
        fillUniform(arrays().m_vThreshold, DVector3D(fallback, fallback, fallback), m_KeptThreshold);
        return;
    }
    if (currentNeed() == SurfaceNeed_Surface)
        m_KeptThreshold.count = 0;
    const bool shared = holdAll({&channels[0], &channels[1], &channels[2]});
    const QVector<SCloud> clouds = cloudArrays(source);
    fillPerVertex(arrays().m_vThreshold, repeat, shared, [&](int c, int j, qint64) {
        const SCloud& cloud = clouds.at(c);
        double component[3];
        for (int k = 0; k < 3; ++k)
            component[k] = channels[k].at(c) ? channels[k].at(c).scalar(cloud.first[j], cloud.second[j], cloud.weights[j])
                                             : fallback;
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
    const QVector<SCloud> clouds = cloudArrays(source);
    // Vectors are read through the lookups, on this thread.
    fillPerVertex(arrays().m_vVector, repeat, false, [&](int c, int j, qint64) {
        const SCloud& cloud = clouds.at(c);
        return vectors.at(c) ? vectors.at(c).vec(cloud.first[j], cloud.second[j], cloud.weights[j]) : DVector3D();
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
