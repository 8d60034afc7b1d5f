/*
 * Draws the clouds of points and triangles that an iso-surface source supplies, as a shaded
 * surface, as vector glyphs or as contour lines. A geometry step first walks the source into
 * m_Walk, which numbers the points and the triangle corners of the usable clouds one after the
 * other. The value, threshold and vector steps rely on that walk and do not make it anew, so they
 * must run after it. For the surface, holes, values and thresholds are kept per point, and
 * per-corner data is made from them on request. Picks carry cloud index, point and item, and are
 * checked against the source when read back.
 */
#include "view/CISOSurface.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "data/io/registry/CGridManager.h"
#include "data/variable/CThreshold.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDisposer.h"
#include "framework/CSelectableManager.h"
#include "framework/ISelectable.h"
#include "view/CCloudPickSource.h"
#include "view/CGLPoint.h"
#include "view/IISOSurfaceSource.h"

#include "core/ExactSize.h"
#include "core/PoolParts.h"

#include <QHash>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace
{
// Threshold variables an iso-surface tests at most; the third slot holds the hole value.
const int g_nThresholdSlots = 2;
// Points or vertices a pass over the pool hands out at a time.
const qint64 g_nPart = 3 << 13;
// The vertex arrays the geometry pass leaves to be made where they are read.
const int g_nGeometryArrays = CSurfaceFrame::Array_Point | CSurfaceFrame::Array_Normal |
                              CSurfaceFrame::Array_IsOutline | CSurfaceFrame::Array_WireframeIndex |
                              CSurfaceFrame::Array_Hole;
} // namespace

CISOSurface::CISOSurface(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CSurfaceFrame(simulationId, viewId, itemId)
{
    setAllOutdated();
    addValueDisplayTypes();
    setDisplayType(DisplayType_Shaded);
    // An id of -1 stands for no variable, here and in the save, load and resolve code below.
    m_nISOVariable = -1;
    m_dISOValue = 0.0;
}

CISOSurface::~CISOSurface() = default;

// Gives null when nothing is selectable or the selectable is of another kind, so callers test the
// result before using it.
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
    // The clouds walked last go before new ones are made, not beside them.
    m_Walk.clear();
    if (IISOSurfaceSource* source = getPointCloudSource())
        source->refreshPointClouds();
}

// The kept identification is dropped together with the old id. Otherwise a later
// resolveKeptVariables could find that variable and replace the one set here.
void CISOSurface::setISOVariable(qint64 variableId)
{
    SceneRevision::touch();
    m_nISOVariable = variableId;
    m_KeptISOVariable.clear();
    setAllOutdated();
}

bool CISOSurface::getHasKeptVariables() const
{
    return !m_KeptISOVariable.isEmpty() || CSurfaceFrame::getHasKeptVariables();
}

// Tries again to find variables that were unknown when the settings were loaded, and tells whether
// one turned up. The base class is asked first and unconditionally, so its variables are resolved
// even if this one is still missing.
bool CISOSurface::resolveKeptVariables()
{
    bool found = CSurfaceFrame::resolveKeptVariables();
    const qint64 id = m_KeptISOVariable.isEmpty() ? -1 : VariableManager()->searchVariable(m_KeptISOVariable);
    if (id != -1) {
        m_nISOVariable = id;
        m_KeptISOVariable.clear();
        found = true;
    }
    // A variable that has just been found changes what is drawn, so the selectable is updated and
    // everything is marked outdated. With nothing found, the state stays as it was.
    if (found) {
        if (ISelectable* selectable = getSelectable())
            SelectableManager()->updateSelectable(selectable);
        setAllOutdated();
    }
    return found;
}

void CISOSurface::setISOValue(double value)
{
    SceneRevision::touch();
    m_dISOValue = value;
    setAllOutdated();
}

void CISOSurface::writeDispTo(CByteWriter& writer) const
{
    writer << saveDispToByteArray();
}

// The order of the fields is the format: base block, identification of the variable, value.
// loadDispFromByteArray reads them in the same order, so both must change together.
QByteArray CISOSurface::saveDispToByteArray() const
{
    const IVariable* variable = m_nISOVariable == -1 ? nullptr : VariableManager()->getVariable(m_nISOVariable);
    CByteWriter writer;
    // The variable is stored by its identification, not by its id. One that could not be found at
    // load time is written back from m_KeptISOVariable, so saving again does not lose it.
    writer << CDrawable::saveDispToByteArray() << (variable ? variable->saveIdentification() : m_KeptISOVariable)
           << m_dISOValue;
    return writer.bytes();
}

// Reads into locals first, so that truncated bytes or a value that is not finite are refused
// before a member of this class changes. The base block is applied next, and its failure also
// leaves the variable and value as they were.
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
    // An identification without a matching variable is held for resolveKeptVariables; once a
    // variable is found, nothing needs to be kept.
    m_KeptISOVariable = m_nISOVariable == -1 ? identification : QByteArray();
    m_dISOValue = value;
    if (ISelectable* selectable = getSelectable())
        SelectableManager()->updateSelectable(selectable);
    setAllOutdated();
    return true;
}

// Lists the usable clouds with running numbers for their corners and points. Clouds without an
// item, without triangles or with a triangle naming a missing point are left out, so the position
// in the result can differ from the position in the source: items 7, -1, 9 give two entries with
// index 0 and 2.
QVector<CISOSurface::SWalked> CISOSurface::walkClouds(const IISOSurfaceSource* source) const
{
    QVector<SWalked> walk;
    const int clouds = source ? source->getItemIdList().size() : 0;
    qint64 vertex = 0;
    qint64 point = 0;
    for (int c = 0; c < clouds; ++c) {
        const qint64 item = source->getItemIdList().at(c);
        if (item == -1)
            continue;
        SWalked cloud;
        cloud.index = c;
        cloud.item = item;
        // value() gives an empty list where a source list is shorter than the item list. Such a
        // cloud then fails the test on its triangles instead of being read out of range.
        cloud.points = source->getPointCloudList().value(c);
        cloud.nodes = source->getNodeList().value(c);
        cloud.weights = source->getFactorList().value(c);
        cloud.triangles = source->getTriangleList().value(c);
        // A point can be used if it has a position, nodes and a weight, so the shortest of the
        // three lists sets the bound. With 10 points, 10 node pairs and 9 weights, a triangle
        // naming point 9 rules out the whole cloud.
        const quint32 held = quint32(qMin(cloud.points.size(), qMin(cloud.nodes.size(), cloud.weights.size())));
        // The points past the last a triangle names are no corners: they are left out.
        quint32 named = 0;
        bool inside = true;
        for (const SCloudTriangle& t : qAsConst(cloud.triangles)) {
            inside = inside && t.i < held && t.j < held && t.k < held;
            named = qMax(named, qMax(t.i, qMax(t.j, t.k)) + 1);
        }
        // Later passes index points, nodes and weights by the triangles' corners without another
        // check. This test also gives each walked cloud at least one triangle and one point, so
        // the first numbers rise strictly, as the binary searches below need.
        if (cloud.triangles.isEmpty() || !inside)
            continue;
        const quint32 points = named;
        // The lists stay shared: only the points in use are counted.
        cloud.count = int(points);
        // The clouds lie in their items' grid coordinates: each is placed by its item's transform.
        cloud.placement = GridManager()->getTransform(m_nSimulationId, item, m_dTimeCode);
        // A cloud of 4 triangles using 6 points, walked first, takes corners 0 to 11 and points 0
        // to 5; the next cloud starts at corner 12 and point 6.
        cloud.firstVertex = vertex;
        cloud.firstPoint = point;
        vertex += 3 * qint64(cloud.triangles.size());
        point += points;
        walk.append(std::move(cloud));
    }
    return walk;
}

// Replaces the walk and the totals together. The totals follow from the last cloud, since the
// numbering has no gaps.
void CISOSurface::walk(const IISOSurfaceSource* source)
{
    m_Walk = walkClouds(source);
    m_nVertices = m_Walk.isEmpty() ? 0 : m_Walk.last().firstVertex + 3 * qint64(m_Walk.last().triangles.size());
    m_nPoints = m_Walk.isEmpty() ? 0 : m_Walk.last().firstPoint + m_Walk.last().count;
}

// Finds the cloud and the point behind a corner number. The number must lie within the walk: with
// no cloud walked there is nothing before the search result to step back to.
const CISOSurface::SWalked& CISOSurface::cloudOfVertex(qint64 v, int& point, qint64& triangleStart) const
{
    // The search gives the first cloud that starts after v, so the one before it holds v. With
    // clouds starting at 0 and 12, corner 16 lies in the second: local 4, triangle 1, corner 1,
    // and the triangle starts at 15.
    const auto next = std::upper_bound(m_Walk.constBegin(), m_Walk.constEnd(), v,
                                       [](qint64 vertex, const SWalked& cloud) { return vertex < cloud.firstVertex; });
    const SWalked& cloud = *(next - 1);
    const qint64 local = v - cloud.firstVertex;
    const SCloudTriangle& triangle = cloud.triangles.at(int(local / 3));
    const int corner = int(local % 3);
    point = int(corner == 0 ? triangle.i : corner == 1 ? triangle.j : triangle.k);
    triangleStart = v - corner;
    return cloud;
}

// The normal is taken from the placed corners, not the grid coordinates, so that it fits the
// surface as drawn after the item's transform.
DVector3D CISOSurface::vertexNormal(const SWalked& cloud, qint64 triangleStart) const
{
    const SCloudTriangle& triangle = cloud.triangles.at(int((triangleStart - cloud.firstVertex) / 3));
    const DVector3D p0 = cloud.placed(int(triangle.i));
    const DVector3D p1 = cloud.placed(int(triangle.j));
    const DVector3D p2 = cloud.placed(int(triangle.k));
    const double a[3] = {p0.x, p0.y, p0.z};
    const double b[3] = {p1.x, p1.y, p1.z};
    const double c[3] = {p2.x, p2.y, p2.z};
    double m[3];
    DVector3D::normalFromPoints(a, b, c, m);
    return DVector3D(m[0], m[1], m[2]);
}

// Calls f with the cloud, the point's number within it and its number in the whole walk, for
// points first up to but not including last. The starting cloud is searched once; after that the
// clouds follow without gaps. With an empty walk the index is -1, so the range must then be empty
// too.
template <class F> void CISOSurface::forPoints(qint64 first, qint64 last, F f) const
{
    int w = int(std::upper_bound(m_Walk.constBegin(), m_Walk.constEnd(), first,
                                 [](qint64 point, const SWalked& cloud) { return point < cloud.firstPoint; }) -
                m_Walk.constBegin()) -
            1;
    for (qint64 p = first; p < last && w < m_Walk.size(); ++w) {
        const SWalked& cloud = m_Walk.at(w);
        const qint64 end = qMin(last, cloud.firstPoint + cloud.count);
        for (; p < end; ++p)
            f(cloud, int(p - cloud.firstPoint), p);
    }
}

// The same as forPoints, but over triangle corners. A point shared by several triangles is visited
// once for each corner naming it; f gets the point's number, the corner's number within the cloud
// and its number in the whole walk.
template <class F> void CISOSurface::forVertices(qint64 first, qint64 last, F f) const
{
    int w = int(std::upper_bound(m_Walk.constBegin(), m_Walk.constEnd(), first,
                                 [](qint64 vertex, const SWalked& cloud) { return vertex < cloud.firstVertex; }) -
                m_Walk.constBegin()) -
            1;
    for (qint64 v = first; v < last && w < m_Walk.size(); ++w) {
        const SWalked& cloud = m_Walk.at(w);
        const qint64 end = qMin(last, cloud.firstVertex + 3 * qint64(cloud.triangles.size()));
        for (; v < end; ++v) {
            const qint64 local = v - cloud.firstVertex;
            const SCloudTriangle& triangle = cloud.triangles.at(int(local / 3));
            const int corner = int(local % 3);
            f(cloud, int(corner == 0 ? triangle.i : corner == 1 ? triangle.j : triangle.k), local, v);
        }
    }
}

// Cuts the range into parts of g_nPart entries, the last one shorter: 60000 entries give 0 to
// 24576, 24576 to 49152 and 49152 to 60000. The part size is a multiple of 3, so no triangle is
// split between parts. If shared, the parts go through runParts, so a part must write only to its
// own entries.
template <class F> void CISOSurface::inParts(qint64 count, bool shared, F part)
{
    const qint64 parts = (count + g_nPart - 1) / g_nPart;
    auto run = [&](qint64 p) { part(p * g_nPart, qMin(count, (p + 1) * g_nPart)); };
    if (shared)
        runParts(parts, run);
    else
        for (qint64 p = 0; p < parts; ++p)
            run(p);
}

// Tells whether every solution could be held, which decides if a pass may share its parts out. The
// call stands left of the && so that the remaining solutions are still held after one has failed.
bool CISOSurface::holdAll(std::initializer_list<QVector<SNodeSolution>*> lists)
{
    bool shared = true;
    for (QVector<SNodeSolution>* list : lists)
        for (SNodeSolution& solution : *list)
            shared = solution.hold() && shared;
    return shared;
}

// The result runs parallel to m_Walk, not to the source's lists: entry w belongs to m_Walk.at(w).
// It must not be used after the clouds are walked again.
QVector<CSurfaceFrame::SNodeSolution> CISOSurface::fetchCloudSolutions(qint64 variableId, CDisposer& disposer) const
{
    QVector<SNodeSolution> solutions(m_Walk.size());
    for (int w = 0; w < m_Walk.size(); ++w)
        solutions[w] = fetchItemSolution(variableId, m_Walk.at(w).item, disposer);
    return solutions;
}

QVector<CSurfaceFrame::SNodeSolution> CISOSurface::fetchCloudHoles(CDisposer& disposer) const
{
    return readableHoles(fetchCloudSolutions(getHoleVariableId(holeColumnPosition()), disposer));
}

// Fills an array with one entry per corner, repeated as often as a glyph has points. The entry is
// worked out once and copied: with 5 repeats, corner 2 fills places 10 to 14, which is how
// prepareVectorsGeometry lays out its points.
template <class T, class F>
void CISOSurface::fillPerVertex(QVector<T>& array, long long repeat, bool shared, F entry) const
{
    const long long r = repeatCount(repeat);
    const qint64 count = m_nVertices * r;
    // The size is tested while still 64 bits wide, before it is cut to int. A refused size leaves
    // the array as it was.
    if (!acceptSurfaceSize(count, 0))
        return;
    resizeExactly(array, int(count));
    T* out = array.data();
    inParts(m_nVertices, shared, [&](qint64 first, qint64 last) {
        forVertices(first, last, [&](const SWalked& cloud, int p, qint64 local, qint64 v) {
            std::fill_n(out + v * r, r, entry(cloud, p, local, v));
        });
    });
}

// Walks the source, marks the hole points and finds the bounds, but makes no corner arrays: these
// are emptied, marked as released and filled by restoreArrays on request. The value and threshold
// steps use the walk and totals left here.
void CISOSurface::prepareSurfaceGeometry()
{
    const CTransform transform = beginGeometryPass();
    // Only the arrays kept are touched: the others are made where they are read.
    SSurfaceArrays& s = surfaceArraysWith(0);
    const IISOSurfaceSource* source = getPointCloudSource();
    walk(source);
    // A surface that is too large is dropped as a whole. Walk and totals are cleared together, so
    // the rest of this pass finds no points.
    if (!acceptSurfaceSize(m_nVertices, 2 * m_nVertices)) {
        m_Walk.clear();
        m_nVertices = m_nPoints = 0;
    }
    for (QVector<DVector3D>* list : {&s.m_vPoint, &s.m_vNormal})
        *list = QVector<DVector3D>();
    s.m_vIsOutline = QVector<float>();
    s.m_vWireframeIndex = QVector<unsigned>();
    s.m_vShadedIndex = QVector<unsigned>();
    s.m_vHole = QVector<char>();
    setArraysReleased(g_nGeometryArrays, true, m_nVertices);
    CDisposer disposer;
    QVector<SNodeSolution> holes = fetchCloudHoles(disposer);
    const bool shared = holdAll({&holes});
    const bool anyHoles =
        std::any_of(holes.constBegin(), holes.constEnd(), [](const SNodeSolution& h) { return bool(h); });
    // An empty list means that no point is a hole, and the readers test for that. The flags are
    // kept per point, not per corner.
    m_vPointHole = anyHoles ? QVector<char>(int(m_nPoints), 0) : QVector<char>();
    // The pointer is taken before the parts run, because data() may detach the list, which must
    // not happen while parts are writing.
    char* hole = m_vPointHole.data();
    // The bounds of the points that are not holes, each range on its own.
    struct SBounds
    {
        DVector3D minimum{DBL_MAX, DBL_MAX, DBL_MAX};
        DVector3D maximum{-DBL_MAX, -DBL_MAX, -DBL_MAX};
        bool any = false;
        bool finite = true;
    };
    // One entry for each part that inParts makes, with the same rounding up, so that first /
    // g_nPart picks the part's own entry and no two parts write to the same bounds.
    std::vector<SBounds> bounds(size_t((m_nPoints + g_nPart - 1) / g_nPart));
    inParts(m_nPoints, shared, [&](qint64 first, qint64 last) {
        SBounds& b = bounds[size_t(first / g_nPart)];
        forPoints(first, last, [&](const SWalked& cloud, int j, qint64 p) {
            // The cloud handed to f is an element of m_Walk itself, not a copy, so the pointer
            // difference is its position in the walk. The solutions are ordered by that position;
            // cloud.index, the place in the source, would pick the wrong one.
            const int w = int(&cloud - m_Walk.constData());
            if (anyHoles && holes.at(w).isHole(cloud.nodes.at(j).firstNode(), cloud.nodes.at(j).secondNode())) {
                hole[p] = 1;
                return;
            }
            const DVector3D point = cloud.placed(j);
            b.any = true;
            b.finite = b.finite && std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
            b.minimum = DVector3D(qMin(b.minimum.x, point.x), qMin(b.minimum.y, point.y), qMin(b.minimum.z, point.z));
            b.maximum = DVector3D(qMax(b.maximum.x, point.x), qMax(b.maximum.y, point.y), qMax(b.maximum.z, point.z));
        });
    });
    // The bounds widen point by point; ranges join into the same bounds while every point is finite.
    const bool finite = std::all_of(bounds.begin(), bounds.end(), [](const SBounds& b) { return b.finite; });
    // Two opposite corners stand for a whole range of points. A range made up of holes has no
    // bounds and is passed over, so its starting values do not reach the limits.
    for (const SBounds& b : bounds)
        if (finite && b.any) {
            addVertex(b.minimum);
            addVertex(b.maximum);
        }
    // Comparisons with NaN are false, so a minimum found range by range could differ from one
    // found in point order. One such point is therefore enough to send the points through
    // addVertex singly and in order, still without the holes.
    if (!finite)
        forPoints(0, m_nPoints, [&](const SWalked& cloud, int j, qint64 p) {
            if (!(anyHoles && hole[p]))
                addVertex(cloud.placed(j));
        });
    placeXYZLimits(transform);
    finishGeometryPass();
}

// Makes just the arrays whose bits are set, from the walk and the per-point lists of the last
// passes. It reads no source and fetches no solution, so those must still belong to the walk.
void CISOSurface::restoreArrays(SSurfaceArrays& a, int arrays) const
{
    const int n = int(m_nVertices);
    if (arrays & Array_Point) {
        resizeExactly(a.m_vPoint, n);
        DVector3D* point = a.m_vPoint.data();
        inParts(n, true, [&](qint64 first, qint64 last) {
            forVertices(first, last,
                        [&](const SWalked& cloud, int p, qint64, qint64 v) { point[v] = cloud.placed(p); });
        });
    }
    if (arrays & Array_Normal) {
        resizeExactly(a.m_vNormal, n);
        DVector3D* normal = a.m_vNormal.data();
        inParts(n, true, [&](qint64 first, qint64 last) {
            CTriangleNormal normals(*this);
            forVertices(first, last, [&](const SWalked& cloud, int, qint64 local, qint64 v) {
                // Taking off the corner's place within the triangle gives the triangle's first
                // corner. The three corners thus get the same normal, which keeps the facets flat.
                normal[v] = normals.of(cloud, v - local % 3);
            });
        });
    }
    if (arrays & Array_IsOutline) {
        resizeExactly(a.m_vIsOutline, n);
        a.m_vIsOutline.fill(0.0f);
    }
    // Each triangle has three edges of two indices, so three corners need six entries, twice the
    // corner count. The triangle at corner 3 writes 3, 4, 4, 5, 5, 3 from place 6 on.
    if (arrays & Array_WireframeIndex) {
        resizeExactly(a.m_vWireframeIndex, 2 * n);
        unsigned* edges = a.m_vWireframeIndex.data();
        // Comparing v + 2 with n, instead of v with n - 2, keeps the unsigned arithmetic from
        // wrapping round when there are no corners.
        for (unsigned v = 0; v + 2 < unsigned(n); v += 3) {
            const unsigned triangle[6] = {v, v + 1, v + 1, v + 2, v + 2, v};
            std::copy(triangle, triangle + 6, edges + 2 * v);
        }
    }
    // Spreads per-point data over the corners: firstPoint plus the number within the cloud is the
    // index into the per-point lists. An empty list means one value for all points, or no hole.
    const auto perVertex = [&](auto& list, auto entry) {
        resizeExactly(list, n);
        auto* out = list.data();
        forVertices(0, n, [&](const SWalked& cloud, int p, qint64, qint64 v) { out[v] = entry(cloud.firstPoint + p); });
    };
    if (arrays & Array_Hole)
        perVertex(a.m_vHole, [this](qint64 p) { return m_vPointHole.isEmpty() ? char(0) : m_vPointHole.at(int(p)); });
    if (arrays & Array_Value)
        perVertex(a.m_vValue,
                  [this](qint64 p) { return m_vPointValue.isEmpty() ? m_fUniformValue : m_vPointValue.at(int(p)); });
    if (arrays & Array_Threshold)
        perVertex(a.m_vThreshold, [this](qint64 p) {
            return m_vPointThreshold.isEmpty() ? m_UniformThreshold : m_vPointThreshold.at(int(p));
        });
}

qint64 CISOSurface::shadedVertexCount() const
{
    return m_nVertices;
}

// Writes corners first to last straight into an interleaved buffer: position, normal, value and,
// if asked for, the threshold. The buffer starts at corner 0, not at first: with 10 floats a
// corner, corner 2 begins at float 20.
void CISOSurface::writeShadedVertices(qint64 first, qint64 last, float* data, int floats) const
{
    // A stride above 7 asks for thresholds as well and must be at least 10. It needs
    // m_vPointThreshold to be filled, as the uniform threshold is not looked at here;
    // shadedThreshold gives that one.
    const bool thresholds = floats > 7;
    CTriangleNormal normals(*this);
    forVertices(first, last, [&](const SWalked& cloud, int p, qint64 local, qint64 v) {
        float* f = data + size_t(v) * size_t(floats);
        const DVector3D point = cloud.placed(p);
        const DVector3D& normal = normals.of(cloud, v - local % 3);
        const qint64 at = cloud.firstPoint + p;
        f[0] = float(point.x);
        f[1] = float(point.y);
        f[2] = float(point.z);
        f[3] = float(normal.x);
        f[4] = float(normal.y);
        f[5] = float(normal.z);
        f[6] = m_vPointValue.isEmpty() ? m_fUniformValue : m_vPointValue.at(int(at));
        if (thresholds) {
            const DVector3D& t = m_vPointThreshold.at(int(at));
            f[7] = float(t.x);
            f[8] = float(t.y);
            f[9] = float(t.z);
        }
    });
}

std::array<float, 3> CISOSurface::shadedThreshold(qint64 v) const
{
    int p = 0;
    qint64 start = 0;
    // The search for the corner's cloud needs a walk that is not empty, so without one the uniform
    // threshold is returned.
    const DVector3D& t = m_vPointThreshold.isEmpty() || m_Walk.isEmpty()
                             ? m_UniformThreshold
                             : m_vPointThreshold.at(int(cloudOfVertex(v, p, start).firstPoint + p));
    return {float(t.x), float(t.y), float(t.z)};
}

// Gives the value, the normal and the threshold of a single corner, in that order, so state needs
// room for 7 floats. The corner must lie within the walk.
void CISOSurface::shadedVertexState(qint64 v, float* state) const
{
    int p = 0;
    qint64 start = 0;
    const SWalked& cloud = cloudOfVertex(v, p, start);
    const DVector3D normal = vertexNormal(cloud, start);
    const qint64 at = cloud.firstPoint + p;
    const DVector3D& t = m_vPointThreshold.isEmpty() ? m_UniformThreshold : m_vPointThreshold.at(int(at));
    const float values[7] = {m_vPointValue.isEmpty() ? m_fUniformValue : m_vPointValue.at(int(at)),
                             float(normal.x),
                             float(normal.y),
                             float(normal.z),
                             float(t.x),
                             float(t.y),
                             float(t.z)};
    std::copy(std::begin(values), std::end(values), state);
}

// Hole points are left out, as in the bounds of the geometry pass, so that blanked parts do not
// widen the limits.
void CISOSurface::widenSurfaceLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const
{
    forPoints(0, m_nPoints, [&](const SWalked& cloud, int j, qint64 p) {
        if (m_vPointHole.isEmpty() || !m_vPointHole.at(int(p)))
            widenLimits(minimum, maximum, matrix, cloud.placed(j));
    });
}

// Builds the pick source from points instead of corners, so a point shared by triangles is entered
// once. Points are offered in every case, edges and triangles only if the matching display is on.
void CISOSurface::addPickItems(SurfaceNeed_e need, const CTransform& transform)
{
    if (need != SurfaceNeed_Surface || m_Walk.isEmpty())
        return;
    // A point's ids come from the clouds as walked now (the source may outlive a later walk).
    QHash<int, qint64> items;
    // The key is the cloud's place in the source, which can have gaps. An index that was not
    // walked gives item -1, which getGLIdPoint turns away.
    for (const SWalked& cloud : m_Walk)
        items.insert(cloud.index, cloud.item);
    auto source =
        std::make_shared<CCloudPickSource>(m_nDrawableId, int(SurfaceNeed_Surface), transform,
                                           [items](int c, int p) { return IVector3D(c, p, items.value(c, -1)); });
    for (const SWalked& cloud : m_Walk)
        source->addCloud(cloud.index, cloud.points, cloud.count, cloud.placement,
                         m_vPointHole.isEmpty() ? QVector<char>()
                                                : m_vPointHole.mid(int(cloud.firstPoint), cloud.count));
    source->addRun(CGLItemSource::Run_Points, quint32(m_nPoints));
    if (getDrawWireframe() || getDrawOutline())
        for (const SWalked& cloud : m_Walk)
            source->addCloudTriangleEdges(cloud.index, cloud.triangles);
    if (getDrawShaded())
        for (const SWalked& cloud : m_Walk)
            source->addCloudTriangles(cloud.index, cloud.triangles);
    setPickSource(std::move(source));
}

// Makes five points for each triangle corner, all at the corner's position, and 14 wireframe
// indices. A point shared by triangles therefore gets a glyph at each corner that names it.
void CISOSurface::prepareVectorsGeometry()
{
    SSurfaceArrays& s = arrays();
    const CTransform transform = beginGlyphPass();
    const IISOSurfaceSource* source = getPointCloudSource();
    walk(source);
    const qint64 n = m_nVertices;
    // Without a source the walk is empty. Both cases end through abandonGlyphPass, so the pass
    // that was begun is not left open.
    if (!source || !acceptSurfaceSize(5 * n, 14 * n)) {
        abandonGlyphPass();
        return;
    }
    CDisposer disposer;
    const QVector<SNodeSolution> holes = fetchCloudHoles(disposer);
    s.m_vPoint.resize(int(5 * n));
    s.m_vIJ.resize(int(5 * n));
    s.m_vNormal.resize(int(5 * n));
    s.m_vIsOutline.fill(0.0f, int(5 * n));
    s.m_vWireframeIndex.clear();
    s.m_vWireframeIndex.reserve(int(14 * n));
    forVertices(0, n, [&](const SWalked& cloud, int j, qint64 local, qint64 p) {
        const DVector3D point = cloud.placed(j);
        for (int k = 0; k < 5; ++k) {
            s.m_vPoint[int(5 * p + k)] = point;
            s.m_vIJ[int(5 * p + k)] = DVector3D(double(cloud.index), double(local), double(k));
        }
        const int w = int(&cloud - m_Walk.constData());
        const bool hole = holes.at(w).isHole(cloud.nodes.at(j).firstNode(), cloud.nodes.at(j).secondNode());
        // The ids are cloud index, point and item, in the order in which getGLIdPoint reads them
        // back.
        addGlyphPoint(point, IVector3D(cloud.index, j, cloud.item), hole);
        appendGlyphIndices(s.m_vWireframeIndex, p);
    });
    // Every glyph of a triangle takes the triangle's normal (not of unit length).
    for (qint64 t = 0; 3 * t + 2 < n; ++t) {
        // Three corners of five points make 15 points a triangle: triangle 2 has its corners at
        // 30, 35 and 40. This loop runs after the fill above because it needs the positions of all
        // three corners.
        const DVector3D& p0 = s.m_vPoint.at(int(15 * t));
        const DVector3D u = (s.m_vPoint.at(int(15 * t + 5)) - p0).normalized();
        const DVector3D w = (s.m_vPoint.at(int(15 * t + 10)) - p0).normalized();
        std::fill(s.m_vNormal.begin() + 15 * t, s.m_vNormal.begin() + 15 * (t + 1), DVector3D::crossProduct(u, w));
    }
    finishGlyphPass(transform);
}

// Cuts each triangle with the contour levels, using values interpolated at its corners. It walks
// the source itself and keeps no per-point lists.
void CISOSurface::prepareContoursGeometry()
{
    const CTransform transform = beginContourPass(true);
    const DVector3D normal(0.0, 0.0, 1.0);
    const IISOSurfaceSource* source = getPointCloudSource();
    if (!source) {
        finishContourPass(transform, normal);
        return;
    }
    walk(source);
    const QVector<double> levels = contourLevels();
    CDisposer disposer;
    const QVector<SNodeSolution> values = fetchCloudSolutions(getScalarVariable(), disposer);
    const QVector<SNodeSolution> holes = readableHoles(fetchCloudSolutions(contourHoleVariableId(), disposer));
    const double fallback = fallbackValue();
    for (int w = 0; w < m_Walk.size(); ++w) {
        const SWalked& cloud = m_Walk.at(w);
        const SNodeSolution& solution = values.at(w);
        const SNodeSolution& hole = holes.at(w);
        for (int t = 0; t < cloud.triangles.size(); ++t) {
            const SCloudTriangle& triangle = cloud.triangles.at(t);
            const int corners[3] = {int(triangle.i), int(triangle.j), int(triangle.k)};
            DVector3D p[3];
            double v[3];
            bool blanked = false;
            for (int k = 0; k < 3; ++k) {
                const int q = corners[k];
                const IVector3D first = cloud.nodes.at(q).firstNode();
                const IVector3D second = cloud.nodes.at(q).secondNode();
                p[k] = cloud.placed(q);
                // A cloud without a solution takes the fallback at all corners. Otherwise the
                // value is interpolated between the two nodes the point lies between, by the
                // point's weight.
                v[k] = solution ? solution.scalar(first, second, cloud.weights.at(q)) : fallback;
                // One corner in a hole blanks the whole triangle, so that no contour runs up to a
                // value that is not valid.
                blanked = blanked || hole.isHole(first, second);
            }
            if (blanked)
                continue;
            // A segment is identified by its item, the number of the triangle's first corner
            // within the cloud, and the level.
            addTriangleContours(p, v, levels, [&](qint64 level) { return IVector3D(cloud.item, 3 * t, level); });
        }
    }
    noteCloudValues(values, getScalarVariable(), [](int) { return true; });
    finishContourPass(transform, normal);
}

// Finds the value of each point and the least and greatest value with their locations. For the
// surface the values stay per point; otherwise they are spread over the glyph points.
void CISOSurface::prepareSurfaceSolution(long long repeat)
{
    // The limits start the wrong way round, which marks that no value was found. They stay so
    // without a source, and finishSolution tests for it.
    m_dMinimumValue = DBL_MAX;
    m_dMaximumValue = -DBL_MAX;
    const IISOSurfaceSource* source = getPointCloudSource();
    if (!source)
        return;
    CDisposer disposer;
    QVector<SNodeSolution> values = fetchCloudSolutions(getValueVariable(), disposer);
    QVector<SNodeSolution> holes = fetchCloudHoles(disposer);
    const bool shared = holdAll({&values, &holes});
    const double fallback = fallbackValue();
    const bool anyValues =
        std::any_of(values.constBegin(), values.constEnd(), [](const SNodeSolution& v) { return bool(v); });
    // The value of every point; the least and the greatest of each range of points, the first
    // point winning a tie (each point in the order of its first vertex, so the same as by vertex).
    QVector<float> pointValues;
    const bool surface = currentNeed() == SurfaceNeed_Surface;
    if (anyValues || !surface) {
        struct SRange
        {
            double minimum = DBL_MAX;
            double maximum = -DBL_MAX;
            DVector3D minimumAt;
            DVector3D maximumAt;
        };
        std::vector<SRange> ranges(size_t((m_nPoints + g_nPart - 1) / g_nPart));
        resizeExactly(pointValues, int(m_nPoints));
        float* out = pointValues.data();
        inParts(m_nPoints, shared, [&](qint64 first, qint64 last) {
            SRange& range = ranges[size_t(first / g_nPart)];
            forPoints(first, last, [&](const SWalked& cloud, int j, qint64 p) {
                const int w = int(&cloud - m_Walk.constData());
                const IVector3D a = cloud.nodes.at(j).firstNode();
                const IVector3D b = cloud.nodes.at(j).secondNode();
                // The range is compared in double precision, while the stored value is cut to
                // float. A point in a hole still gets a value, but does not count towards the
                // range.
                const double v = values.at(w) ? values.at(w).scalar(a, b, cloud.weights.at(j)) : fallback;
                out[p] = float(v);
                if (!isRangeValue(v) || holes.at(w).isHole(a, b))
                    return;
                if (v < range.minimum) {
                    range.minimum = v;
                    // The location is kept in the cloud's own grid coordinates, without the item's
                    // transform.
                    range.minimumAt = cloud.points.at(j);
                }
                if (v > range.maximum) {
                    range.maximum = v;
                    range.maximumAt = cloud.points.at(j);
                }
            });
        });
        // The ranges are joined in point order and with strict comparisons. If two ranges both
        // have the least value 2.0, the location from the earlier one stays, whichever part
        // finished first.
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
    } else {
        // Every point takes the fallback: the range is that value, found at the first point that is no hole.
        bool found = fallback == DBL_MAX;
        // A fallback of DBL_MAX means there is no value, so found is already true and the limits
        // stay unset. Otherwise the first point outside a hole sets them and the remaining points
        // are skipped.
        forPoints(0, m_nPoints, [&](const SWalked& cloud, int j, qint64) {
            const int w = int(&cloud - m_Walk.constData());
            if (found || holes.at(w).isHole(cloud.nodes.at(j).firstNode(), cloud.nodes.at(j).secondNode()))
                return;
            found = true;
            widenRange(fallback, cloud.points.at(j));
        });
    }
    if (surface) {
        // With no solution at all the list is empty, which makes the readers take the uniform
        // value instead.
        m_vPointValue = pointValues;
        m_fUniformValue = float(fallback);
        surfaceArraysWith(0).m_vValue = QVector<float>();
        setArraysReleased(Array_Value, true);
    } else {
        fillPerVertex(arrays().m_vValue, repeat, true, [&](const SWalked& cloud, int p, qint64, qint64) {
            return pointValues.isEmpty() ? float(fallback) : pointValues.at(int(cloud.firstPoint + p));
        });
    }
    finishSolution(values);
}

void CISOSurface::finishSolution(const QVector<SNodeSolution>& values)
{
    noteCloudValues(values, getValueVariable(), [](int) { return true; });
    m_Colormap.m_LocalRange = QPointF(m_dMinimumValue, m_dMaximumValue);
    // A bound colormap follows the local range only if a value was found; otherwise it keeps its
    // former range instead of taking the reversed starting limits.
    if (getBindColormapToLocalRange() && m_dMinimumValue != DBL_MAX)
        m_Colormap.m_Range = QPointF(m_dMinimumValue, m_dMaximumValue);
}

// Gives each point three numbers: the values of up to two threshold variables and, in the third
// place, the hole variable.
void CISOSurface::prepareSurfaceThreshold(long long repeat)
{
    const IISOSurfaceSource* source = getPointCloudSource();
    if (!source)
        return;
    const CThreshold threshold(getThresholdEnabled(), getThresholdVariable(), getThresholdRange());
    const auto& constraints = threshold.getConstraintList();
    // Further constraints are ignored: three enabled ones use two slots. When thresholds are off,
    // both slots ask for variable -1, while the hole slot is still fetched.
    const int used = threshold.getEnabled() ? qMin(constraints.size(), g_nThresholdSlots) : 0;
    CDisposer disposer;
    QVector<SNodeSolution> channels[3];
    for (int k = 0; k < 2; ++k)
        channels[k] = fetchCloudSolutions(k < used ? constraints.at(k).variableId : -1, disposer);
    channels[2] = fetchCloudHoles(disposer);
    const double fallback = fallbackValue();
    const bool shared = holdAll({&channels[0], &channels[1], &channels[2]});
    bool any = false;
    for (const QVector<SNodeSolution>& channel : channels)
        any = any ||
              std::any_of(channel.constBegin(), channel.constEnd(), [](const SNodeSolution& c) { return bool(c); });
    // The threshold of every point, or one for all.
    QVector<DVector3D> pointThresholds;
    // One solution in one cloud is enough to need a list per point. Clouds or slots without a
    // solution then take the fallback in that list.
    if (any) {
        resizeExactly(pointThresholds, int(m_nPoints));
        DVector3D* out = pointThresholds.data();
        inParts(m_nPoints, shared, [&](qint64 first, qint64 last) {
            forPoints(first, last, [&](const SWalked& cloud, int j, qint64 p) {
                const int w = int(&cloud - m_Walk.constData());
                const IVector3D a = cloud.nodes.at(j).firstNode();
                const IVector3D b = cloud.nodes.at(j).secondNode();
                double component[3];
                for (int k = 0; k < 3; ++k)
                    component[k] = channels[k].at(w) ? channels[k].at(w).scalar(a, b, cloud.weights.at(j)) : fallback;
                out[p] = DVector3D(component[0], component[1], component[2]);
            });
        });
    }
    const DVector3D uniform(fallback, fallback, fallback);
    if (currentNeed() == SurfaceNeed_Surface) {
        // The same threshold at every point is kept once.
        const bool same =
            !pointThresholds.isEmpty() && std::all_of(pointThresholds.constBegin(), pointThresholds.constEnd(),
                                                      [&](const DVector3D& t) { return t == pointThresholds.first(); });
        // If the points agree, the one threshold is kept and the list left empty. Without
        // solutions the list is empty as well and the fallback applies in all three places. Where
        // the points differ, the list is used.
        m_UniformThreshold = same ? pointThresholds.first() : uniform;
        m_vPointThreshold = same ? QVector<DVector3D>() : pointThresholds;
        surfaceArraysWith(0).m_vThreshold = QVector<DVector3D>();
        setArraysReleased(Array_Threshold, true);
        return;
    }
    fillPerVertex(arrays().m_vThreshold, repeat, true, [&](const SWalked& cloud, int p, qint64, qint64) {
        return pointThresholds.isEmpty() ? uniform : pointThresholds.at(int(cloud.firstPoint + p));
    });
}

void CISOSurface::prepareSurfaceVec(long long repeat)
{
    // Leaves the value range to the value step, which runs before it.
    const IISOSurfaceSource* source = getPointCloudSource();
    if (!source)
        return;
    CDisposer disposer;
    const QVector<SNodeSolution> vectors = fetchCloudSolutions(getVectorVariable(), disposer);
    // Vectors are read through the lookups, on this thread.
    fillPerVertex(arrays().m_vVector, repeat, false, [&](const SWalked& cloud, int p, qint64, qint64) {
        // Clouds without a vector solution get a zero vector, so that the array still has an entry
        // for each glyph point.
        const int w = int(&cloud - m_Walk.constData());
        return vectors.at(w) ? vectors.at(w).vec(cloud.nodes.at(p).firstNode(), cloud.nodes.at(p).secondNode(),
                                                 cloud.weights.at(p))
                             : DVector3D();
    });
}

// Turns a picked point back into its position, value and variable name. The position is set first
// and so is filled in even if the ids turn out to be stale; name, value and text are then left as
// they were.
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
    const qint64 points = qMin(source->getPointCloudList().value(c).size(),
                               qMin(source->getNodeList().value(c).size(), source->getFactorList().value(c).size()));
    // The source may have been refreshed since the pick was made. The item must still stand at the
    // same cloud index and the point must lie within all three lists before they are read with
    // at().
    if (itemId == -1 || source->getItemIdList().value(c, -1) != itemId || j < 0 || j >= points)
        return;
    CDisposer disposer;
    const SNodeSolution solution = fetchItemSolution(getValueVariable(), itemId, disposer);
    const SEdgeNodes& nodes = source->getNodeList().at(c).at(int(j));
    // DBL_MAX reports that the item has no solution for the value variable.
    value = solution ? solution.scalar(nodes.firstNode(), nodes.secondNode(), source->getFactorList().at(c).at(int(j)))
                     : DBL_MAX;
    name.clear();
    text.clear();
    if (!isColormapDrawn())
        return;
    if (const IVariable* variable = VariableManager()->getVariable(getScalarVariable()))
        name = variable->getName();
}
