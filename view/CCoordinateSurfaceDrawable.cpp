/*
 * Turns the point clouds that a plane intersector cuts out of the examined items into a shaded
 * surface, vector glyphs or contour lines. Each geometry pass first stores the clouds in m_Walk
 * and the examined ids in m_vWalkIds; the value, threshold and vector passes then read both, so
 * they must run after it. Points are numbered through the walked clouds one after another, and a
 * point's result is a weighted sum over two or three nodes. For the surface only compact per-point
 * lists are kept, an empty list standing for one uniform value, and the full arrays are written
 * from them on request. Picks carry cloud index, point and examined id, which getGLIdPoint checks
 * against the current cut.
 */
#include "view/CCoordinateSurfaceDrawable.h"

#include "core/ExactSize.h"
#include "core/PoolParts.h"
#include "data/variable/CThreshold.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDisposer.h"
#include "framework/CSelectableManager.h"
#include "framework/ISelectable.h"
#include "view/CCloudPickSource.h"
#include "view/CGLPoint.h"
#include "view/IPlaneIntersector.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <iterator>
#include <vector>

namespace
{
// Threshold variables a cut tests at most; the third channel holds the hole value.
const int g_nThresholdChannels = 2;
// The vertex arrays the geometry pass leaves to be made where they are read.
const int g_nGeometryArrays = CSurfaceFrame::Array_Point | CSurfaceFrame::Array_Normal |
                              CSurfaceFrame::Array_IsOutline | CSurfaceFrame::Array_WireframeIndex |
                              CSurfaceFrame::Array_ShadedIndex | CSurfaceFrame::Array_Hole;

// Whether every corner of a triangle is a point of a cloud of count points.
bool isInside(const SCloudTriangle& t, qint64 count)
{
    // Indices run from 0, so with a count of 5 a corner 4 passes and a corner 5 rejects the whole
    // triangle.
    return qint64(t.i) < count && qint64(t.j) < count && qint64(t.k) < count;
}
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
    // Pending without an intersector, while it still has clouds to refresh, or when its revision
    // differs from the one refreshPointCloudSource noted. The last case catches clouds refreshed
    // by someone else sharing the intersector.
    return !m_pPlaneIntersector || m_pPlaneIntersector->getNotRefreshedPointCloudCount() > 0 ||
           m_pPlaneIntersector->getPointCloudRevision() != m_nDrawnRevision;
}

void CCoordinateSurfaceDrawable::refreshPointCloudSource()
{
    if (!m_pPlaneIntersector)
        return;
    // The clouds walked last go before new ones are made, not beside them.
    m_Walk.clear();
    // The kept line indices number the points of the walk just cleared, so they must go with it.
    forgetEdgeIndices();
    // A table may have left the cut at another time code: the view shows its own.
    m_pPlaneIntersector->setTimeCode(m_dTimeCode);
    m_pPlaneIntersector->refreshPointClouds();
    // Read after the refresh, so that isPointCloudPending compares with the state this refresh
    // leaves and not with the one before it.
    m_nDrawnRevision = m_pPlaneIntersector->getPointCloudRevision();
}

// One entry for each examined id, in the same order; an id without a selectable gives -1 instead
// of being dropped, so positions still match the examined list. The intersector is used without a
// test, so one must be set.
QVector<qint64> CCoordinateSurfaceDrawable::thresholdItemIds() const
{
    QVector<qint64> items;
    for (qint64 id : m_pPlaneIntersector->getExaminedIdList()) {
        const ISelectable* selectable = SelectableManager()->getSelectable(m_nViewId, m_nSimulationId, id);
        items.append(selectable ? selectable->getItemId() : -1);
    }
    return items;
}

// Collects the clouds that have points. The index of a cloud is its place in the examined list,
// not in the walk: examined ids {7, -1, 9} with 4 and 3 points give two walked clouds, with index
// 0 and 2 and first point 0 and 4. Solutions are looked up by that index, so m_vWalkIds must come
// from the same examined list.
QVector<CCoordinateSurfaceDrawable::SWalked> CCoordinateSurfaceDrawable::walkClouds() const
{
    QVector<SWalked> walk;
    const IPlaneIntersector* cut = m_pPlaneIntersector;
    const int clouds = cut ? cut->getExaminedIdList().size() : 0;
    qint64 first = 0;
    for (int c = 0; c < clouds; ++c) {
        const qint64 examined = cut->getExaminedIdList().at(c);
        if (examined == -1)
            continue;
        SWalked cloud;
        cloud.index = c;
        cloud.examined = examined;
        // value() gives an empty list for a position past the end, so a cloud whose lists are
        // missing counts no points and is skipped below.
        cloud.points = cut->getPointCloudList().value(c);
        cloud.nodes = cut->getNodeList().value(c);
        cloud.weights = cut->getFactorList().value(c);
        // The shortest of the three lists decides, so a point in use has a position, a node pair
        // and a weight.
        const int points = qMin(cloud.points.size(), qMin(cloud.nodes.size(), cloud.weights.size()));
        if (points == 0)
            continue;
        // The lists stay shared: only the points in use are counted.
        cloud.count = points;
        const QVector<quint64> third = cut->getThirdNodeList().value(c);
        const QVector<double> thirdWeights = cut->getThirdFactorList().value(c);
        // Third nodes are taken for the whole cloud or not at all: if either list is short, its
        // points are read from two nodes.
        if (third.size() >= points && thirdWeights.size() >= points) {
            cloud.thirdNodes = third;
            cloud.thirdWeights = thirdWeights;
        }
        cloud.triangles = cut->getTriangleList().value(c);
        cloud.polygons = cut->getPolygonList().value(c);
        cloud.vectorPoints = cut->getVectorPointList().value(c);
        // Clouds without points were skipped, so first points rise strictly from cloud to cloud;
        // the binary search in cloudOfPoint depends on it.
        cloud.firstPoint = first;
        first += points;
        walk.append(std::move(cloud));
    }
    return walk;
}

const CCoordinateSurfaceDrawable::SWalked& CCoordinateSurfaceDrawable::cloudOfPoint(qint64 v) const
{
    // Finds the first cloud that starts after v and steps back one. With first points 0 and 4,
    // point 3 gives the first cloud and point 4 the second. v must lie from 0 to below m_nPoints:
    // in an empty walk or for a negative v there is no cloud to step back to.
    const auto next = std::upper_bound(m_Walk.constBegin(), m_Walk.constEnd(), v,
                                       [](qint64 point, const SWalked& cloud) { return point < cloud.firstPoint; });
    return *(next - 1);
}

// Fills the nodes a point lies between and their weights, and returns how many are filled, 2 or 3;
// both arrays need room for three. The weights add up to 1: a stored weight of 0.5 and a third
// weight of 0.2 leave 0.3 for the second node.
int CCoordinateSurfaceDrawable::pointNodes(const SWalked& cloud, int p, IVector3D* nodes, double* weights)
{
    const bool third = p < cloud.thirdNodes.size() && p < cloud.thirdWeights.size();
    const double t = third ? cloud.thirdWeights.at(p) : 0.0;
    nodes[0] = cloud.nodes.at(p).firstNode();
    nodes[1] = cloud.nodes.at(p).secondNode();
    weights[0] = cloud.weights.at(p);
    weights[1] = 1.0 - weights[0] - t;
    // A third node of weight zero is dropped here, so it is neither read for a value nor able to
    // blank the point.
    if (t == 0.0)
        return 2;
    nodes[2] = SEdgeNodes::unpack(cloud.thirdNodes.at(p));
    weights[2] = t;
    return 3;
}

// The solution must be a usable one: callers test it first and take the fallback value otherwise.
double CCoordinateSurfaceDrawable::pointScalar(const SNodeSolution& solution, const SWalked& cloud, int p)
{
    IVector3D nodes[3];
    double weights[3];
    double value = 0.0;
    for (int k = 0, n = pointNodes(cloud, p, nodes, weights); k < n; ++k)
        value += weights[k] * solution.scalar(nodes[k]);
    return value;
}

DVector3D CCoordinateSurfaceDrawable::pointVec(const SNodeSolution& solution, const SWalked& cloud, int p)
{
    IVector3D nodes[3];
    double weights[3];
    DVector3D value;
    for (int k = 0, n = pointNodes(cloud, p, nodes, weights); k < n; ++k)
        value = value + solution.vec(nodes[k]) * weights[k];
    return value;
}

// One hole node is enough to blank the point, whatever its weight; the first two nodes are tested
// even at weight 0.
bool CCoordinateSurfaceDrawable::pointHole(const SNodeSolution& holes, const SWalked& cloud, int p)
{
    IVector3D nodes[3];
    double weights[3];
    bool hole = false;
    for (int k = 0, n = pointNodes(cloud, p, nodes, weights); k < n && !hole; ++k)
        hole = holes.isHole(nodes[k], nodes[k]);
    return hole;
}

// Sets the order of entries for the value, threshold and vector passes: all points of each walked
// cloud, or for glyphs its vector points that lie inside the cloud. prepareVectorsGeometry repeats
// the same order and range test by hand, so the two must change together.
template <class F> void CCoordinateSurfaceDrawable::forEachEntry(bool vectorLayout, F f) const
{
    for (const SWalked& cloud : m_Walk) {
        if (!vectorLayout) {
            for (int p = 0; p < cloud.count; ++p)
                f(cloud, p);
            continue;
        }
        for (qint64 p : cloud.vectorPoints)
            if (p >= 0 && p < cloud.count)
                f(cloud, int(p));
    }
}

qint64 CCoordinateSurfaceDrawable::entryCount(bool vectorLayout) const
{
    qint64 count = 0;
    // Counts by the very walk that later writes, so arrays sized from this number fit the writes
    // exactly.
    forEachEntry(vectorLayout, [&count](const SWalked&, int) { ++count; });
    return count;
}

QVector<CSurfaceFrame::SNodeSolution> CCoordinateSurfaceDrawable::fetchCloudSolutions(qint64 variableId,
                                                                                      CDisposer& disposer) const
{
    // The result has one entry for each examined id and is indexed by SWalked::index. With
    // variable -1, entries stay default-made, which the callers test for before reading. Callers
    // keep the disposer alive for as long as they read the solutions.
    const QVector<qint64>& ids = m_vWalkIds;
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

// Calls f with line ends, two calls a line, in point numbers of the cloud. An open polygon 0 1 2 3
// gives 0,1 1,2 2,3 3,0. The pairing is only by order, so a caller must take the calls two at a
// time.
template <class F> void CCoordinateSurfaceDrawable::forEdges(const SWalked& cloud, F f) const
{
    const int n = cloud.count;
    // A polygon with a blanked point is outlined by its fan triangles that count (all
    // points open), so the lines show what the integrals count.
    auto open = [&](quint32 q) { return !isHolePoint(cloud.firstPoint + q); };
    const CPolygonList& polygons = cloud.polygons;
    for (int q = 0; q < polygons.size(); ++q) {
        const quint32* begin = polygons.begin(q);
        const quint32* end = polygons.end(q);
        // Polygons with a point outside the cloud are left out.
        if (begin == end || !std::all_of(begin, end, [n](quint32 v) { return qint64(v) < n; }))
            continue;
        const int size = int(end - begin);
        if (!std::all_of(begin, end, open)) {
            // The fan starts at the first corner. With corner 3 of 0 1 2 3 blanked, triangle 0 1 2
            // is outlined and 0 2 3 left out; with corner 0 blanked nothing is drawn, as that
            // corner is in each fan triangle.
            for (int j = 1; j + 1 < size; ++j) {
                const quint32 fan[3] = {begin[0], begin[j], begin[j + 1]};
                if (!std::all_of(fan, fan + 3, open))
                    continue;
                for (int e = 0; e < 3; ++e) {
                    f(fan[e]);
                    f(fan[(e + 1) % 3]);
                }
            }
            continue;
        }
        f(begin[0]);
        for (int j = 1; j < size; ++j) {
            f(begin[j]);
            f(begin[j]);
        }
        f(begin[0]);
    }
}

void CCoordinateSurfaceDrawable::prepareSurfaceGeometry()
{
    const CTransform transform = beginGeometryPass();
    // Only the arrays kept are touched: the others are made where they are read.
    SSurfaceArrays& s = surfaceArraysWith(0);
    const IPlaneIntersector* cut = m_pPlaneIntersector;
    // The walk and the ids are renewed together, since cloud indices are positions in this id
    // list.
    m_Walk = walkClouds();
    m_vWalkIds = cut ? cut->getExaminedIdList() : QVector<qint64>();
    // Points are numbered without gaps, so the end of the last cloud is the total.
    m_nPoints = m_Walk.isEmpty() ? 0 : m_Walk.last().firstPoint + m_Walk.last().count;
    qint64 triangles = 0;
    qint64 lines = 0;
    for (const SWalked& cloud : m_Walk) {
        triangles += cloud.triangles.size();
        // Two line ends for each polygon side; a side shared by two polygons counts twice here,
        // although forLines passes it on once.
        lines += 2 * cloud.polygons.corners().size();
    }
    // A refused size empties the walk, so the passes that follow find no entries and write
    // nothing, instead of working on a surface that has no geometry.
    if (!cut || !acceptSurfaceSize(m_nPoints, qMax(3 * triangles, lines))) {
        m_Walk.clear();
        m_nPoints = 0;
    }
    m_Normal = cut ? cut->getNormal().normalized() : DVector3D();
    // Assigning new lists gives the memory back, which clear() may keep reserved.
    for (QVector<DVector3D>* list : {&s.m_vPoint, &s.m_vNormal})
        *list = QVector<DVector3D>();
    s.m_vIsOutline = QVector<float>();
    s.m_vWireframeIndex = QVector<unsigned>();
    s.m_vShadedIndex = QVector<unsigned>();
    s.m_vHole = QVector<char>();
    setArraysReleased(g_nGeometryArrays, true, m_nPoints);
    CDisposer disposer;
    const QVector<SNodeSolution> holes = fetchCloudHoles(disposer);
    m_vPointHole.clear();
    for (const SWalked& cloud : m_Walk) {
        const SNodeSolution hole = holes.value(cloud.index);
        for (int p = 0; p < cloud.count; ++p) {
            if (hole && pointHole(hole, cloud, p)) {
                // The flags are made at the first blanked point only. An empty list therefore
                // means that no point is blanked, and readers must test for it before indexing.
                if (m_vPointHole.isEmpty())
                    m_vPointHole.fill(0, int(m_nPoints));
                m_vPointHole[int(cloud.firstPoint + p)] = 1;
                // A blanked point keeps its number but is not passed to addVertex.
                continue;
            }
            addVertex(cloud.points.at(p));
        }
    }
    // Line indices depend on the walk and on the hole flags, so they are dropped once both have
    // changed.
    forgetEdgeIndices();
    placeXYZLimits(transform);
    finishGeometryPass();
}

// Writes the asked-for arrays from the walk and the compact lists, without reading any solution.
// Empty lists are spread out here: no hole flags become n zeros, and no point values become n
// times the uniform value.
void CCoordinateSurfaceDrawable::restoreArrays(SSurfaceArrays& a, int arrays) const
{
    const int n = int(m_nPoints);
    if (arrays & Array_Point) {
        resizeExactly(a.m_vPoint, n);
        // Only the counted points are copied, as a cloud's position list may be longer than its
        // node or weight list and would run into the next cloud's place.
        for (const SWalked& cloud : m_Walk)
            std::copy(cloud.points.constBegin(), cloud.points.constBegin() + cloud.count,
                      a.m_vPoint.begin() + cloud.firstPoint);
    }
    if (arrays & Array_Normal) {
        resizeExactly(a.m_vNormal, n);
        a.m_vNormal.fill(m_Normal);
    }
    if (arrays & Array_IsOutline) {
        resizeExactly(a.m_vIsOutline, n);
        a.m_vIsOutline.fill(0.0f);
    }
    if (arrays & Array_Hole) {
        a.m_vHole = m_vPointHole;
        if (a.m_vHole.isEmpty())
            a.m_vHole.fill(0, n);
    }
    if (arrays & Array_WireframeIndex) {
        a.m_vWireframeIndex = edgeIndices();
    }
    if (arrays & Array_ShadedIndex) {
        // writeShadedIndices writes through a bare pointer, so the size must come from
        // shadedIndexCount, which applies the same triangle test.
        resizeExactly(a.m_vShadedIndex, int(shadedIndexCount()));
        writeShadedIndices(a.m_vShadedIndex.data());
    }
    if (arrays & Array_Value) {
        a.m_vValue = m_vPointValue;
        if (a.m_vValue.isEmpty())
            a.m_vValue.fill(m_fUniformValue, n);
    }
    if (arrays & Array_Threshold) {
        a.m_vThreshold = m_vPointThreshold;
        if (a.m_vThreshold.isEmpty())
            a.m_vThreshold.fill(m_UniformThreshold, n);
    }
}

qint64 CCoordinateSurfaceDrawable::shadedIndexCount() const
{
    qint64 count = 0;
    for (const SWalked& cloud : m_Walk)
        for (const SCloudTriangle& triangle : cloud.triangles)
            count += isInside(triangle, cloud.count) ? 3 : 0;
    return count;
}

// Turns point numbers of a cloud into surface numbers: with first point 4, triangle 0 1 2 becomes
// 4 5 6. Triangles with blanked points are written as well; the hole flags travel separately.
void CCoordinateSurfaceDrawable::writeShadedIndices(unsigned* data) const
{
    for (const SWalked& cloud : m_Walk) {
        const unsigned base = unsigned(cloud.firstPoint);
        for (const SCloudTriangle& triangle : cloud.triangles)
            if (isInside(triangle, cloud.count)) {
                *data++ = base + triangle.i;
                *data++ = base + triangle.j;
                *data++ = base + triangle.k;
            }
    }
}

template <class F> void CCoordinateSurfaceDrawable::forLines(const SWalked& cloud, F f) const
{
    // The lines met so far, by their lower point: a line met again (the side of the next
    // polygon) is left out.
    const size_t n = size_t(cloud.count);
    std::vector<quint32> start(n + 1, 0);
    quint32 first = 0;
    bool second = false;
    forEdges(cloud, [&](quint32 q) {
        if (second)
            ++start[std::min(first, q) + 1];
        first = q;
        second = !second;
    });
    for (size_t p = 0; p < n; ++p)
        start[p + 1] += start[p];
    std::vector<quint32> met(start.back());
    std::vector<quint32> used(n, 0);
    second = false;
    // The second run must meet the same lines as the first, so the walk and the hole flags may not
    // change in between; otherwise a group could outgrow the room counted for it.
    forEdges(cloud, [&](quint32 q) {
        if (!second) {
            first = q;
            second = true;
            return;
        }
        second = false;
        const quint32 low = std::min(first, q);
        const quint32 high = std::max(first, q);
        quint32* begin = met.data() + start[low];
        quint32* end = begin + used[low];
        // The higher points already met with this lower one are searched, so 0-2 is recognised
        // after 2-0. The line is passed on in the direction it was first met.
        if (std::find(begin, end, high) != end)
            return;
        *end = high;
        ++used[low];
        f(first, q);
    });
}

QVector<unsigned> CCoordinateSurfaceDrawable::edgeIndices() const
{
    // Kept only while lines are drawn, when the picking holds them too.
    if (!getDrawWireframe() && !getDrawOutline()) {
        // With no lines drawn, the list is made anew at each call and not held.
        forgetEdgeIndices();
        return makeEdgeIndices();
    }
    // A flag tells whether the list was made, because an empty list is also a valid result and
    // would otherwise be made again each time.
    if (!m_bEdgeIndexMade) {
        m_vEdgeIndex = makeEdgeIndices();
        m_bEdgeIndexMade = true;
    }
    return m_vEdgeIndex;
}

void CCoordinateSurfaceDrawable::forgetEdgeIndices() const
{
    m_vEdgeIndex = QVector<unsigned>();
    m_bEdgeIndexMade = false;
}

QVector<unsigned> CCoordinateSurfaceDrawable::makeEdgeIndices() const
{
    // Each cloud's lines apart, the clouds at once, then one after another.
    std::vector<std::vector<unsigned>> pieces(size_t(m_Walk.size()));
    // Each part appends only to its own piece, and the outer list has its full size beforehand, so
    // the parts need no lock between them.
    runParts(m_Walk.size(), [&](qint64 c) {
        const SWalked& cloud = m_Walk.at(int(c));
        const unsigned base = unsigned(cloud.firstPoint);
        std::vector<unsigned>& piece = pieces[size_t(c)];
        forLines(cloud, [&](quint32 a, quint32 b) {
            piece.push_back(base + a);
            piece.push_back(base + b);
        });
    });
    qint64 total = 0;
    for (const std::vector<unsigned>& piece : pieces)
        total += qint64(piece.size());
    QVector<unsigned> index;
    // The list counts with int, so a larger total gives an empty list and no lines.
    if (total > INT_MAX)
        return index;
    index.reserve(int(total));
    for (const std::vector<unsigned>& piece : pieces)
        std::copy(piece.cbegin(), piece.cend(), std::back_inserter(index));
    return index;
}

// Writes vertices first to last - 1 at their absolute places: data is the start of the whole
// buffer, not of the range. With 7 floats a vertex, vertex 10 fills floats 70 to 76, so separate
// ranges never touch the same floats. More than 4 floats means thresholds too, which needs a
// stride of at least 7 and a filled m_vPointThreshold.
void CCoordinateSurfaceDrawable::writeShadedVertices(qint64 first, qint64 last, float* data, int floats) const
{
    // The normal is one for all (shadedNormal): position, value, then the threshold.
    const bool thresholds = floats > 4;
    for (qint64 v = first; v < last;) {
        // The cloud is looked up once for each stretch of points it holds, not for each vertex.
        const SWalked& cloud = cloudOfPoint(v);
        const qint64 end = qMin(last, cloud.firstPoint + cloud.count);
        for (; v < end; ++v) {
            float* f = data + size_t(v) * size_t(floats);
            const DVector3D& point = cloud.points.at(int(v - cloud.firstPoint));
            f[0] = float(point.x);
            f[1] = float(point.y);
            f[2] = float(point.z);
            f[3] = m_vPointValue.isEmpty() ? m_fUniformValue : m_vPointValue.at(int(v));
            if (thresholds) {
                const DVector3D& t = m_vPointThreshold.at(int(v));
                f[4] = float(t.x);
                f[5] = float(t.y);
                f[6] = float(t.z);
            }
        }
    }
}

bool CCoordinateSurfaceDrawable::shadedNormal(std::array<float, 3>& normal) const
{
    normal = {float(m_Normal.x), float(m_Normal.y), float(m_Normal.z)};
    return true;
}

std::array<float, 3> CCoordinateSurfaceDrawable::shadedThreshold(qint64 v) const
{
    // An empty list means one threshold for all points, and v is then not used.
    const DVector3D& t = m_vPointThreshold.isEmpty() ? m_UniformThreshold : m_vPointThreshold.at(int(v));
    return {float(t.x), float(t.y), float(t.z)};
}

// Fills seven floats: the value, the three normal components, then the three threshold components.
// The buffer must have room for all of them.
void CCoordinateSurfaceDrawable::shadedVertexState(qint64 v, float* state) const
{
    const std::array<float, 3> t = shadedThreshold(v);
    const float values[7] = {m_vPointValue.isEmpty() ? m_fUniformValue : m_vPointValue.at(int(v)),
                             float(m_Normal.x),
                             float(m_Normal.y),
                             float(m_Normal.z),
                             t[0],
                             t[1],
                             t[2]};
    std::copy(std::begin(values), std::end(values), state);
}

// Points that no drawn polygon line reaches do not widen the limits, even when they belong to a
// cloud.
void CCoordinateSurfaceDrawable::widenSurfaceLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const
{
    // The points the outline's line pairs reach, as the arrays' wireframe walk counts them.
    for (const SWalked& cloud : m_Walk)
        forEdges(cloud, [&](quint32 q) {
            if (!isHolePoint(cloud.firstPoint + q))
                widenLimits(minimum, maximum, matrix, cloud.points.at(int(q)));
        });
}

void CCoordinateSurfaceDrawable::addPickItems(SurfaceNeed_e need, const CTransform& transform)
{
    if (need != SurfaceNeed_Surface || m_Walk.isEmpty())
        return;
    // The pick source gets its own copy of the ids, so what it reports does not shift when a later
    // pass replaces m_vWalkIds. The triple it makes is cloud index, point in the cloud and
    // examined id, as getGLIdPoint reads it back.
    const QVector<qint64> ids = m_vWalkIds;
    auto source = std::make_shared<CCloudPickSource>(m_nDrawableId, int(SurfaceNeed_Surface), transform,
                                                     [ids](int c, int p) { return IVector3D(c, p, ids.value(c, -1)); });
    for (const SWalked& cloud : m_Walk)
        source->addCloud(cloud.index, cloud.points, cloud.count, CTransform(),
                         m_vPointHole.isEmpty() ? QVector<char>()
                                                : m_vPointHole.mid(int(cloud.firstPoint), cloud.count));
    // Points and lines are given in surface numbers, the triangles below in numbers of their own
    // cloud. Blanked points are included in the run, and the flags given with each cloud mark
    // them.
    source->addRun(CGLItemSource::Run_Points, quint32(m_nPoints));
    if (getDrawWireframe() || getDrawOutline()) {
        source->addRun(CGLItemSource::Run_Lines, edgeIndices());
    }
    if (getDrawShaded())
        for (const SWalked& cloud : m_Walk)
            source->addCloudTriangles(cloud.index, cloud.triangles);
    setPickSource(std::move(source));
}

bool CCoordinateSurfaceDrawable::constantGlyphNormal(DVector3D& normal) const
{
    // Without an intersector the caller's normal is left as it was, though the answer is still
    // true.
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
    m_Walk = walkClouds();
    forgetEdgeIndices();
    m_vWalkIds = cut->getExaminedIdList();
    // Counts only vector points inside their cloud, the same test as in the loop below, so p stays
    // below n.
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
    for (const SWalked& cloud : m_Walk) {
        for (int j = 0; j < cloud.vectorPoints.size(); ++j) {
            const qint64 q = cloud.vectorPoints.at(j);
            if (q < 0 || q >= cloud.count)
                continue;
            const DVector3D& point = cloud.points.at(int(q));
            s.m_vPoint[p] = point;
            // j is the place in the vector point list, skipped entries included, while p counts
            // only the glyphs made: for the list {2, -1, 5} in a cloud of six points, j is 0 and 2
            // and p is 0 and 1.
            s.m_vIJ[p] = DVector3D(-1.0, double(j), 0.0);
            s.m_vWireframeIndex.append(unsigned(p));
            const SNodeSolution hole = holes.value(cloud.index);
            // A blanked point still gets its glyph entry, flagged as a hole. Leaving it out would
            // shift the later entries against the values and vectors, which are written in
            // forEachEntry order.
            addGlyphPoint(point, IVector3D(cloud.index, q, cloud.examined), hole && pointHole(hole, cloud, int(q)));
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
        // The pass was begun, so it is also finished here, with the z direction as a stand-by
        // normal.
        finishContourPass(transform, DVector3D(0.0, 0.0, 1.0));
        return;
    }
    m_Walk = walkClouds();
    forgetEdgeIndices();
    m_vWalkIds = cut->getExaminedIdList();
    const DVector3D normal = cut->getNormal().normalized();
    const QVector<double> levels = contourLevels();
    CDisposer disposer;
    const QVector<SNodeSolution> values = fetchCloudSolutions(getScalarVariable(), disposer);
    const QVector<SNodeSolution> holes = readableHoles(fetchCloudSolutions(contourHoleVariableId(), disposer));
    const double fallback = fallbackValue();
    // Marks the clouds that have triangles, by cloud index, so that noteCloudValues is told which
    // solutions the contours drew on.
    QVector<bool> used(values.size(), false);
    for (const SWalked& cloud : m_Walk) {
        if (cloud.triangles.isEmpty())
            continue;
        used[cloud.index] = true;
        const SNodeSolution& solution = values.at(cloud.index);
        const SNodeSolution& hole = holes.at(cloud.index);
        for (const SCloudTriangle& triangle : cloud.triangles) {
            // A triangle that names a point outside the cloud is left out.
            if (!isInside(triangle, cloud.count))
                continue;
            const int corner[3] = {int(triangle.i), int(triangle.j), int(triangle.k)};
            DVector3D p[3];
            double v[3];
            bool blanked = false;
            for (int k = 0; k < 3; ++k) {
                const int q = corner[k];
                p[k] = cloud.points.at(q);
                // A cloud without a solution has the fallback at all three corners, a flat
                // triangle.
                v[k] = solution ? pointScalar(solution, cloud, q) : fallback;
                blanked = blanked || (hole && pointHole(hole, cloud, q));
            }
            // One blanked corner drops the whole triangle, since the contour would be interpolated
            // from a value that does not count.
            if (blanked)
                continue;
            // The triple names the examined id, the triangle's first point and the level. It
            // differs from the surface's cloud, point and id, so contour picks are told apart by
            // their group.
            addTriangleContours(p, v, levels,
                                [&](qint64 level) { return IVector3D(cloud.examined, triangle.i, level); });
        }
    }
    noteCloudValues(values, getScalarVariable(), [&](int c) { return used.at(c); });
    finishContourPass(transform, normal);
}

// Writes one value for each entry, repeated r times for glyphs, and gathers the value range on the
// way. It reads m_Walk, so the geometry pass of the same need comes first.
void CCoordinateSurfaceDrawable::prepareSurfaceSolution(long long repeat)
{
    const bool vectorLayout = currentNeed() == SurfaceNeed_Vector;
    const long long r = repeatCount(repeat);
    // The minimum starts above the maximum, which stands for no value met yet.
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
    const bool anyValues =
        std::any_of(values.constBegin(), values.constEnd(), [](const SNodeSolution& v) { return bool(v); });
    // The surface keeps one value a point (none when every point takes the fallback); the glyphs
    // theirs repeated.
    QVector<float> kept;
    // Glyph values go straight into the arrays; surface values go into a local list that becomes
    // m_vPointValue, from which restoreArrays fills the array when asked.
    QVector<float>& written = vectorLayout ? arrays().m_vValue : kept;
    if (vectorLayout || anyValues)
        resizeExactly(written, int(count));
    float* out = vectorLayout || anyValues ? written.data() : nullptr;
    QVector<bool> read(values.size(), false);
    forEachEntry(vectorLayout, [&](const SWalked& cloud, int p) {
        const SNodeSolution& solution = values.at(cloud.index);
        const double v = solution ? pointScalar(solution, cloud, p) : fallback;
        read[cloud.index] = true;
        // Moves on by r places: with r = 3 the second entry fills places 3 to 5. Writing comes
        // before the range test below, so that values left out of the range still take their
        // places.
        if (out)
            out = std::fill_n(out, r, float(v));
        // Values of blanked points stay out of the range, so the colormap is not stretched by what
        // is not shown.
        if (!isRangeValue(v) || (holes.value(cloud.index) && pointHole(holes.at(cloud.index), cloud, p)))
            return;
        widenRange(v, cloud.points.at(p));
    });
    if (!vectorLayout) {
        m_vPointValue = kept;
        m_fUniformValue = float(fallback);
        surfaceArraysWith(0).m_vValue = QVector<float>();
        setArraysReleased(Array_Value, true);
    }
    noteCloudValues(values, getValueVariable(), [&](int c) { return read.at(c); });
    // When no value counted, the minimum is still the largest double, which
    // CColormap::hasLocalRange reports as no local range.
    m_Colormap.m_LocalRange = QPointF(m_dMinimumValue, m_dMaximumValue);
    // A bound colormap keeps its former range when no value counted, rather than taking the
    // reversed starting pair.
    if (getBindColormapToLocalRange() && m_dMinimumValue != DBL_MAX)
        m_Colormap.m_Range = QPointF(m_dMinimumValue, m_dMaximumValue);
}

void CCoordinateSurfaceDrawable::prepareSurfaceThreshold(long long repeat)
{
    const bool vectorLayout = currentNeed() == SurfaceNeed_Vector;
    const long long r = repeatCount(repeat);
    if (!m_pPlaneIntersector)
        return;
    const qint64 count = entryCount(vectorLayout) * r;
    if (!acceptSurfaceSize(count, 0))
        return;
    const CThreshold threshold(getThresholdEnabled(), getThresholdVariable(), getThresholdRange());
    const auto& constraints = threshold.getConstraintList();
    // A disabled threshold uses no constraint, and constraints past the second are not tested on a
    // cut.
    const int used = threshold.getEnabled() ? qMin(constraints.size(), g_nThresholdChannels) : 0;
    CDisposer disposer;
    QVector<SNodeSolution> channels[3];
    for (int k = 0; k < 2; ++k)
        channels[k] = fetchCloudSolutions(k < used ? constraints.at(k).variableId : -1, disposer);
    // Channels without a constraint were fetched with variable -1 and take the fallback at each
    // point; the third channel carries the hole value.
    channels[2] = fetchCloudHoles(disposer);
    const double fallback = fallbackValue();
    bool any = false;
    for (const QVector<SNodeSolution>& channel : channels)
        any = any ||
              std::any_of(channel.constBegin(), channel.constEnd(), [](const SNodeSolution& c) { return bool(c); });
    // As single-precision numbers, as the drawing takes them.
    const double single = double(float(fallback));
    const DVector3D uniform(single, single, single);
    QVector<DVector3D> kept;
    QVector<DVector3D>& written = vectorLayout ? arrays().m_vThreshold : kept;
    // If no channel has a solution, each point would get the uniform triple, so for the surface no
    // list is made.
    if (vectorLayout || any)
        resizeExactly(written, int(count));
    DVector3D* out = vectorLayout || any ? written.data() : nullptr;
    if (out)
        forEachEntry(vectorLayout, [&](const SWalked& cloud, int p) {
            float component[3];
            for (int k = 0; k < 3; ++k) {
                const SNodeSolution& solution = channels[k].at(cloud.index);
                component[k] = float(solution ? pointScalar(solution, cloud, p) : fallback);
            }
            out = std::fill_n(out, r, DVector3D(component[0], component[1], component[2]));
        });
    if (!vectorLayout) {
        // The same threshold at every point is kept once.
        const bool same = !kept.isEmpty() && std::all_of(kept.constBegin(), kept.constEnd(),
                                                         [&](const DVector3D& t) { return t == kept.first(); });
        // Without a list, same is false and the uniform triple of fallbacks is kept beside an
        // empty list. If all points share a triple, that triple is kept instead and the list
        // dropped. Either way an empty m_vPointThreshold means that m_UniformThreshold holds.
        m_UniformThreshold = same ? kept.first() : uniform;
        m_vPointThreshold = same ? QVector<DVector3D>() : kept;
        surfaceArraysWith(0).m_vThreshold = QVector<DVector3D>();
        setArraysReleased(Array_Threshold, true);
    }
}

// Unlike values and thresholds, vectors are written out in full for both layouts, one entry
// repeated r times.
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
    forEachEntry(vectorLayout, [&](const SWalked& cloud, int p) {
        const SNodeSolution& solution = vectors.at(cloud.index);
        // A cloud without a solution gets default vectors, so its entries still take their places
        // and later clouds stay aligned.
        const DVector3D v = solution ? pointVec(solution, cloud, p) : DVector3D();
        out = std::fill_n(out, r, v);
    });
}

// Turns a pick back into position, name and value. The position is set for any item; when the pick
// does not fit the current cut, the other outputs are left as they came in.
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
    // Searched by index, because clouds without points are missing from the walk and its positions
    // differ from the examined list.
    const auto walked =
        std::find_if(m_Walk.constBegin(), m_Walk.constEnd(), [c](const SWalked& cloud) { return cloud.index == c; });
    // A pick may have been made before the cut changed. Its id must match both the intersector's
    // present list and the stored walk, and its point must lie inside the cloud, before the node
    // lists are read.
    if (item->m_IJK[2] != cut->getExaminedIdList().value(c, -1) || item->m_IJK[2] == -1 || p < 0 ||
        walked == m_Walk.constEnd() || walked->examined != item->m_IJK[2] || p >= walked->count)
        return;
    CDisposer disposer;
    const ISelectable* subject = SelectableManager()->getSelectable(m_nViewId, m_nSimulationId, item->m_IJK[2]);
    const SNodeSolution solution =
        fetchItemSolution(getValueVariable(), subject ? subject->getItemId() : -1, disposer);
    name.clear();
    // A pick that is answered clears the former texts first, so a missing name shows as empty and
    // not as that of an earlier pick.
    text.clear();
    // Values that cannot be had show none.
    value = solution && !lacksValues(solution) ? pointScalar(solution, *walked, int(p)) : DBL_MAX;
    if (!isColormapDrawn())
        return;
    if (const IVariable* variable = VariableManager()->getVariable(getScalarVariable()))
        name = variable->getName();
}
