#include "data/grid/CGridCGNS.h"

#include "data/grid/CPlaneCutCover.h"
#include "data/grid/CellCutRing.h"
#include "data/grid/SPlaneCut.h"
#include "data/grid/GridGeometry.h"
#include "data/collar/IntersectedPoint.h"
#include "core/CGeometry.h"
#include "framework/CellTopology.h"

#include <QtMath>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <set>
#include <vector>

namespace
{
// Whether exactly one of two plane values (as the cut takes them) lies on the plane.
bool isOneOfEndsOnPlaneButNotBoth(double s1, double s2)
{
    return (s1 == 0.0) != (s2 == 0.0);
}

// The plane value of a point as the cut takes it: 0 within the tolerance.
double planeValue(const double* plane, double tolerance, const DVector3D& p)
{
    return SPlaneCutSet::onPlane(plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3], tolerance);
}

// Fan triangles of one index list: (L0, Li, Li+1).
void insertTrianglesForShaded(const QVector<qint64>& list, QVector<IVector3D>& triangles)
{
    for (int i = 1; i + 1 < list.size(); ++i)
        triangles.append(IVector3D(list[0], list[i], list[i + 1]));
}

// Orders the points counter-clockwise seen from the side the normal points
// to: the first point stays first, the others follow by their angle about
// the centroid, equal angles (equal points among them) in the order found.
void sortPointsCounterClockwise(QVector<IntersectedPoint>& points, const DVector3D& normal)
{
    if (points.size() < 3 || normal.length() == 0.0)
        return;
    const DVector3D n = normal.normalized();
    DVector3D centroid;
    for (const IntersectedPoint& p : points)
        centroid += p.point;
    centroid = centroid * (1.0 / double(points.size()));
    const DVector3D w0 = points[0].point - centroid;
    DVector3D u = w0 - n * dot(w0, n);
    if (u.length() == 0.0)
        u = std::fabs(n.x) < 0.9 ? cross(n, DVector3D(1, 0, 0)) : cross(n, DVector3D(0, 1, 0));
    u = u.normalized();
    const DVector3D v = cross(n, u);

    struct SKey
    {
        double angle;
        int index;
    };
    std::vector<SKey> keys;
    for (int i = 1; i < points.size(); ++i) {
        const DVector3D w = points[i].point - centroid;
        double angle = std::atan2(dot(w, v), dot(w, u));
        if (angle < 0.0)
            angle += 2.0 * M_PI;
        if (angle > 2.0 * M_PI - 1e-12)
            angle = 0.0;
        keys.push_back({angle, i});
    }
    std::sort(keys.begin(), keys.end(), [](const SKey& a, const SKey& b) {
        return a.angle < b.angle || (a.angle == b.angle && a.index < b.index);
    });
    QVector<IntersectedPoint> sorted;
    sorted.reserve(points.size());
    sorted.append(points[0]);
    for (const SKey& key : keys)
        sorted.append(points[key.index]);
    points = sorted;
}

// Which elements (cells, or boundary rings) an unstructured cut takes. A point
// on the plane counts as not below it: an element is cut when it has points
// below the plane and points not below. An element lying wholly on the plane
// is cut but yields no point. An element reaching nowhere below the plane,
// with a side (a face of a cell, an edge of a ring) lying on it, gives that
// side as a face from above, which the cover decides on.
class CCutElements
{
public:
    enum Kind_e
    {
        Apart,
        Cut,
        Touching,
        InPlane
    };

    // The kind of an element from the plane values of its points (as the cut
    // takes them); on marks the points on the plane.
    static Kind_e kindOf(const double* values, qint64 count, std::vector<char>& on)
    {
        bool below = false;
        bool notBelow = false;
        bool allOn = count > 0;
        on.assign(size_t(std::max<qint64>(count, 0)), 0);
        for (qint64 m = 0; m < count; ++m) {
            const double s = values[m];
            on[size_t(m)] = s == 0.0;
            below = below || s < 0.0;
            notBelow = notBelow || s >= 0.0;
            allOn = allOn && on[size_t(m)];
        }
        if (allOn)
            return InPlane;
        if (below && notBelow)
            return Cut;
        return notBelow && !below && std::find(on.begin(), on.end(), 1) != on.end() ? Touching : Apart;
    }

    // Whether a side of the element lies on the plane: sides holds side after
    // side the element's local point numbers, sizes their counts.
    static bool hasSideOnPlane(const std::vector<char>& on, const qint64* sides, const qint64* sizes,
                               qint64 sideCount)
    {
        for (qint64 side = 0, at = 0; side < sideCount; at += sizes[side], ++side) {
            bool onPlane = sizes[side] >= 2;
            for (qint64 m = 0; m < sizes[side] && onPlane; ++m)
                onPlane = sides[at + m] >= 0 && sides[at + m] < qint64(on.size()) && on[size_t(sides[at + m])];
            if (onPlane)
                return true;
        }
        return false;
    }
};

// Appends the points found as one polygon with its fan triangles, listing it
// when it is a face on the plane from above. The end entries hold the grid
// point numbers of a point's edge ends in i.
// With ears (three positions in found a triangle), each ear is a polygon of
// its own on the same points.
void addPolygon(SPlaneCut& cut, const QVector<IntersectedPoint>& found, bool fromAbove,
                const std::vector<int>* ears = nullptr)
{
    QVector<qint64> list;
    list.reserve(found.size());
    for (const IntersectedPoint& p : found) {
        list.append(cut.count);
        cut.addPoint(p.point, IVector3D(p.first, 0, 0), IVector3D(p.second, 0, 0), p.factor);
    }
    if (ears) {
        for (size_t t = 0; t + 2 < ears->size(); t += 3) {
            const qint64 a = list.at((*ears)[t]), b = list.at((*ears)[t + 1]), c = list.at((*ears)[t + 2]);
            if (fromAbove)
                cut.facesFromAbove.append(cut.polygons.size());
            cut.triangles.append(IVector3D(a, b, c));
            cut.polygons.append({a, b, c});
        }
        return;
    }
    if (fromAbove && found.size() >= 2)
        cut.facesFromAbove.append(cut.polygons.size());
    insertTrianglesForShaded(list, cut.triangles);
    cut.polygons.append(list);
}

// Starts an unstructured cut: its points are written from the first on (none
// has a third node yet), with room for the edges of the elements cut; its
// polygons and triangles are appended to those the lists hold.
void beginCut(SPlaneCut& cut, qint64 reservePoints, qint64 cutElements)
{
    cut.count = 0;
    cut.thirdNodes.clear();
    cut.thirdWeights.clear();
    cut.setCapacity(reservePoints);
    cut.polygons.reserve(cut.polygons.size() + int(cutElements));
    cut.triangles.reserve(cut.triangles.size() + 2 * int(cutElements));
}
// A shape's faces round them (normals outward) and as bits, for how its cells' cuts turn;
// not known for a shape of other faces than triangles and quadrilaterals.
struct SCutShapeFaces
{
    SCellFace faces[6];
    quint64 bits[6] = {0, 0, 0, 0, 0, 0};
    int count = 0;
    bool known = false;
};

const SCutShapeFaces& shapeFacesOf(int shape)
{
    static const std::array<SCutShapeFaces, g_nShapeTypeCount> table = [] {
        std::array<SCutShapeFaces, g_nShapeTypeCount> made{};
        for (int type = 0; type < g_nShapeTypeCount; ++type) {
            const QVector<qint64>& sizes = getShapeTypeFacePointCountList()[type];
            const QVector<qint64>& points = getShapeTypeFacePointIndexList()[type];
            SCutShapeFaces& faces = made[size_t(type)];
            faces.known = sizes.size() >= 4 && sizes.size() <= 6;
            for (qint64 side = 0, at = 0; side < sizes.size() && faces.known; at += sizes[int(side)], ++side) {
                const qint64 n = sizes[int(side)];
                faces.known = n >= 3 && n <= 4 && at + n <= points.size();
                for (qint64 m = 0; m < n && faces.known; ++m) {
                    const qint64 local = points[int(at + m)];
                    faces.known = local >= 0 && local < 64;
                    faces.faces[side].nodes[m] = int(local);
                    faces.bits[side] |= quint64(1) << local;
                }
                faces.faces[side].count = int(n);
            }
            faces.count = int(sizes.size());
        }
        return made;
    }();
    return table[size_t(shape)];
}
} // namespace

QPair<double, double> CGridCGNS::RangePlaneNormal(const DVector3D& normal, const IVector3D&, const IVector3D&) const
{
    double minimum = s_dUnset;
    double maximum = -s_dUnset;
    const qint64 n = m_Store.heldCount();
    const double* x = m_Store.data(X);
    const double* y = m_Store.data(Y);
    const double* z = m_Store.data(Z);
    if (n <= 0 || !x || !y || !z)
        return qMakePair(minimum, maximum);
    for (qint64 index = 0; index < n; ++index) {
        const double s = normal.x * x[index] + normal.y * y[index] + normal.z * z[index];
        minimum = std::min(minimum, s);
        maximum = std::max(maximum, s);
    }
    return qMakePair(minimum, maximum);
}

DVector3D CGridCGNS::pointOf(qint64 n) const
{
    double p[3];
    return m_Store.point(n, p) ? DVector3D(p) : getP(n);
}

void CGridCGNS::planeValues(const double* plane, double tolerance, const qint64* points, qint64 count, qint64 offset,
                            std::vector<double>& values) const
{
    values.resize(size_t(std::max<qint64>(count, 0)));
    for (qint64 m = 0; m < count; ++m)
        values[size_t(m)] = planeValue(plane, tolerance, pointOf(points[m] + offset));
}

void CGridCGNS::cutEdge(const double* plane, double tolerance, qint64 p, qint64 q,
                        QVector<IntersectedPoint>& found) const
{
    const DVector3D pp = pointOf(p);
    const DVector3D pq = pointOf(q);
    const double s1 = planeValue(plane, tolerance, pp);
    const double s2 = planeValue(plane, tolerance, pq);
    if (!(s1 * s2 < 0.0 || isOneOfEndsOnPlaneButNotBoth(s1, s2)))
        return;
    const double t = getFactorForLinearInterpolationIntersectZeroValue(s1, s2);
    found.append({pp * t + pq * (1.0 - t), p, q, t});
}

qint64 CGridCGNS::calculatePlaneIntersection(const double* plane, QVector<DVector3D>& points, QVector<IVector3D>& ijkA,
                                             QVector<IVector3D>& ijkB, QVector<double>& factors,
                                             QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                                             QVector<qint64>& edgeList, const qint64* referenceIJK,
                                             const qint64* ijkMin, const qint64* ijkMax, qint64& capacity,
                                             qint64& count, qint64& edgeCapacity, qint64& edgeCount,
                                             DVector3D*& pointData, IVector3D*& ijkAData, IVector3D*& ijkBData,
                                             double*& factorData, qint64*& edgeData, const SPlaneCutSet& set)
{
    CGrid::calculatePlaneIntersection(plane, points, ijkA, ijkB, factors, triangles, polygons, edgeList, referenceIJK,
                                      ijkMin, ijkMax, capacity, count, edgeCapacity, edgeCount, pointData, ijkAData,
                                      ijkBData, factorData, edgeData, set);
    return 0;
}

void CGridCGNS::cutPlane(const double* plane, const qint64*, const qint64*, const qint64*, SPlaneCut& cut,
                         const SPlaneCutSet& set)
{
    ensureLoaded();
    const double distance = set.tolerance >= 0.0 ? set.tolerance : planeCutTolerance();
    const double tolerance = SPlaneCutSet::valueTolerance(distance, plane);
    const qint64 cells = getCellCount();
    // Per cell: 0 not cut, 1 cut, 2 cut for a face on the plane it gives from above.
    std::vector<char> how(size_t(std::max<qint64>(cells, 0)), 0);
    qint64 edgeTotal = 0;
    qint64 cutCells = 0;
    std::vector<double> values;
    std::vector<char> on;
    // The faces on the plane of cells reaching below it (their point numbers, sorted): a
    // cell above gives such a face from below, so it is not listed from above as well.
    std::set<std::vector<qint64>> fromBelow;
    std::vector<qint64> fromAbove;
    auto eachSideOnPlane = [&](qint64 cell, const SCellRecord& record, auto&& take) {
        const int shape = getCellShapeType(cell);
        const QVector<qint64>& sizes = getShapeTypeFacePointCountList()[shape];
        const QVector<qint64>& sides = getShapeTypeFacePointIndexList()[shape];
        std::vector<qint64> key;
        for (qint64 side = 0, at = 0; side < sizes.size(); at += sizes[int(side)], ++side) {
            key.clear();
            for (qint64 m = 0; m < sizes[int(side)] && at + m < sides.size(); ++m) {
                const qint64 local = sides[int(at + m)];
                if (local < 0 || local >= record.nPointCount || !on[size_t(local)])
                    break;
                key.push_back(record.pPoints[local] + record.nIndexOffset);
            }
            if (sizes[int(side)] >= 3 && qint64(key.size()) == sizes[int(side)]) {
                std::sort(key.begin(), key.end());
                take(key);
            }
        }
    };
    for (qint64 cell = 0; cell < cells; ++cell) {
        const SCellRecord* record = cellRecord(cell);
        if (!record || !record->pPoints)
            continue;
        planeValues(plane, tolerance, record->pPoints, record->nPointCount, record->nIndexOffset, values);
        const CCutElements::Kind_e kind = CCutElements::kindOf(values.data(), record->nPointCount, on);
        char taken = kind == CCutElements::Cut || kind == CCutElements::InPlane ? 1 : 0;
        if (kind == CCutElements::Cut && std::count(on.begin(), on.end(), 1) >= 3)
            eachSideOnPlane(cell, *record, [&](const std::vector<qint64>& key) { fromBelow.insert(key); });
        if (kind == CCutElements::Touching && std::count(on.begin(), on.end(), 1) >= 3) {
            const int shape = getCellShapeType(cell);
            const QVector<qint64>& sizes = getShapeTypeFacePointCountList()[shape];
            if (CCutElements::hasSideOnPlane(on, getShapeTypeFacePointIndexList()[shape].constData(),
                                             sizes.constData(), sizes.size())) {
                taken = 2;
                fromAbove.push_back(cell);
            }
        }
        if (taken == 0)
            continue;
        how[size_t(cell)] = taken;
        edgeTotal += getShapeTypeEdgeCountList()[getCellShapeType(cell)];
        ++cutCells;
    }
    // A cell above whose every side on the plane a cell below gives is not cut.
    for (qint64 cell : fromAbove) {
        if (fromBelow.empty())
            break;
        const SCellRecord* record = cellRecord(cell);
        planeValues(plane, tolerance, record->pPoints, record->nPointCount, record->nIndexOffset, values);
        CCutElements::kindOf(values.data(), record->nPointCount, on);
        bool given = true;
        eachSideOnPlane(cell, *record,
                        [&](const std::vector<qint64>& key) { given = given && fromBelow.count(key) > 0; });
        if (!given)
            continue;
        how[size_t(cell)] = 0;
        edgeTotal -= getShapeTypeEdgeCountList()[getCellShapeType(cell)];
        --cutCells;
    }

    beginCut(cut, edgeTotal, cutCells);
    const DVector3D normal(plane[0], plane[1], plane[2]);
    const double epsilon = getPrecision() == Precision_Single ? double(FLT_EPSILON) : double(DBL_EPSILON);
    // The cell of each polygon written here, for the cells told as not sound.
    std::vector<qint64> cellOfPolygon(size_t(cut.polygons.size()), -1);
    QVector<IntersectedPoint> found;
    std::vector<DVector3D> corners;
    std::vector<SCellCutPoint> elements;
    std::vector<int> ring;
    std::vector<int> triangles;
    for (qint64 cell = 0; cell < cells; ++cell) {
        if (!how[size_t(cell)])
            continue;
        const SCellRecord* record = cellRecord(cell);
        const int shape = getCellShapeType(cell);
        const QVector<qint64>& edges = getShapeTypeEdgePointIndexList()[shape];
        const bool above = how[size_t(cell)] == 2;
        found.clear();
        for (int e = 0; e + 1 < edges.size(); e += 2) {
            if (edges[e] < record->nPointCount && edges[e + 1] < record->nPointCount)
                cutEdge(plane, tolerance, record->pPoints[edges[e]] + record->nIndexOffset,
                        record->pPoints[edges[e + 1]] + record->nIndexOffset, found);
        }
        sortPointsCounterClockwise(found, normal);
        corners.resize(size_t(found.size()));
        for (int m = 0; m < found.size(); ++m)
            corners[size_t(m)] = found.at(m).point;
        // The element each point lies on (a node on the plane, or an edge), the cell's faces and
        // which of its nodes lie below, on and above the plane.
        const qint64 offset = record->nIndexOffset;
        elements.clear();
        SCellCutFaces faces;
        bool known = record->nPointCount <= 64 && found.size() >= 3;
        for (qint64 local = 0; local < record->nPointCount && known; ++local) {
            const double value = planeValue(plane, tolerance, pointOf(record->pPoints[local] + offset));
            (value == 0.0 ? faces.onPlane : value < 0.0 ? faces.below : faces.above) |= quint64(1) << local;
        }
        for (int m = 0; m < found.size() && known; ++m) {
            qint64 ends[2] = {-1, -1};
            for (qint64 local = 0; local < record->nPointCount; ++local) {
                if (record->pPoints[local] + offset == found.at(m).first)
                    ends[0] = local;
                if (record->pPoints[local] + offset == found.at(m).second)
                    ends[1] = local;
            }
            known = ends[0] >= 0 && ends[1] >= 0;
            if (!known)
                break;
            SCellCutPoint element;
            const bool firstOn = (faces.onPlane >> ends[0]) & 1, secondOn = (faces.onPlane >> ends[1]) & 1;
            element.onNode = firstOn || secondOn;
            element.nodes = element.onNode ? quint64(1) << (firstOn ? ends[0] : ends[1])
                                           : (quint64(1) << ends[0]) | (quint64(1) << ends[1]);
            elements.push_back(element);
        }
        const SCutShapeFaces& shapeFaces = shapeFacesOf(shape);
        known = known && shapeFaces.known;
        faces.faces = shapeFaces.faces;
        faces.bits = shapeFaces.bits;
        faces.count = shapeFaces.count;
        // Points in convex position have no other order round them; else the cell's faces give it.
        const int before = cut.polygons.size();
        std::vector<int> order(size_t(found.size()));
        for (int m = 0; m < found.size(); ++m)
            order[size_t(m)] = m;
        bool ordered = false;
        ring.resize(size_t(found.size()));
        if (found.size() <= 3 || CGeometry::isConvexPolygon(corners.data(), found.size(), normal) || !known ||
            !orderCellCutRing(elements.data(), found.size(), faces.bits, faces.count, faces.onPlane, ring.data())) {
            addPolygon(cut, found, above);
        } else {
            // Counter-clockwise as the order it replaces, then split inside.
            QVector<IntersectedPoint> inRing;
            inRing.reserve(found.size());
            for (int m : ring)
                inRing.append(found.at(m));
            for (int m = 0; m < inRing.size(); ++m)
                corners[size_t(m)] = inRing.at(m).point;
            double turn = 0.0;
            for (int m = 1; m + 1 < inRing.size(); ++m)
                turn += dot(normal, cross(corners[size_t(m)] - corners[0], corners[size_t(m) + 1] - corners[0]));
            if (turn < 0.0) {
                std::reverse(inRing.begin(), inRing.end());
                std::reverse(corners.begin(), corners.end());
                std::reverse(ring.begin(), ring.end());
            }
            triangles.resize(3 * size_t(inRing.size() - 2));
            const int from = CGeometry::splitPolygon(corners.data(), inRing.size(), normal, triangles.data());
            if (from > 0)
                std::rotate(inRing.begin(), inRing.begin() + from, inRing.end());
            addPolygon(cut, inRing, above, from < 0 ? &triangles : nullptr);
            order = ring;
            ordered = true;
        }
        // How the cell's section turns: a face from above says nothing.
        int kind = SCutTurns::None;
        double area = 0.0;
        if (known && !above) {
            std::vector<DVector3D> positions(size_t(found.size()));
            for (int m = 0; m < found.size(); ++m)
                positions[size_t(m)] = found.at(m).point;
            kind = cellCutKind(elements.data(), positions.data(), order.data(), found.size(), ordered, faces, normal,
                               epsilon, &area);
            (kind == SCutTurns::Along ? cut.turns.along : cut.turns.turned) += area;
        }
        cut.turns.polygons.resize(size_t(before), SCutTurns::None);
        cut.turns.polygons.resize(size_t(cut.polygons.size()), (unsigned char)kind);
        cellOfPolygon.resize(size_t(before), -1);
        cellOfPolygon.resize(size_t(cut.polygons.size()), cell);
    }
    // An unstructured cell is told by its number (from 1) in i.
    settleCutTurns(
        cut, [&cellOfPolygon](int polygon, unsigned) { return IVector3D(cellOfPolygon[size_t(polygon)] + 1, 0, 0); });
    CPlaneCutCover::settle(cut, plane, set, distance);
    // The point lists end at the points found (and kept); the edge list is not the cut's.
    cut.setCapacity(cut.count);
}

qint64 CGridCGNS::calculatePlaneIntersectionOnBc(const double* plane, QVector<DVector3D>& points,
                                                 QVector<IVector3D>& ijkA, QVector<IVector3D>& ijkB,
                                                 QVector<double>& factors, QVector<IVector3D>& triangles,
                                                 QVector<QVector<qint64>>& polygons, QVector<qint64>& edgeList,
                                                 const QVector<QVector<qint64>>& bcPolygons, qint64& capacity,
                                                 qint64& count, qint64& edgeCapacity, qint64& edgeCount,
                                                 DVector3D*& pointData, IVector3D*& ijkAData, IVector3D*& ijkBData,
                                                 double*& factorData, qint64*& edgeData, const SPlaneCutSet& set)
{
    cutIntoLists(points, ijkA, ijkB, factors, triangles, polygons, edgeList, capacity, count, edgeCapacity, edgeCount,
                 pointData, ijkAData, ijkBData, factorData, edgeData, set,
                 [&](SPlaneCut& cut) { cutPlaneOnBc(plane, bcPolygons, cut, set); });
    return 0;
}

void CGridCGNS::cutPlaneOnBc(const double* plane, const QVector<QVector<qint64>>& bcPolygons, SPlaneCut& cut,
                             const SPlaneCutSet& set)
{
    ensureLoaded();
    const double distance = set.tolerance >= 0.0 ? set.tolerance : planeCutTolerance();
    const double tolerance = SPlaneCutSet::valueTolerance(distance, plane);
    // Per ring: 0 not cut, 1 cut, 2 cut for a side on the plane it gives from above.
    std::vector<char> how(size_t(bcPolygons.size()), 0);
    std::vector<double> values;
    std::vector<char> on;
    std::vector<qint64> edges;
    for (int n = 0; n < bcPolygons.size(); ++n) {
        const QVector<qint64>& ring = bcPolygons[n];
        planeValues(plane, tolerance, ring.constData(), ring.size(), 0, values);
        const CCutElements::Kind_e kind = CCutElements::kindOf(values.data(), ring.size(), on);
        how[size_t(n)] = kind == CCutElements::Cut || kind == CCutElements::InPlane ? 1 : 0;
        if (kind != CCutElements::Touching || std::count(on.begin(), on.end(), 1) < 2)
            continue;
        // The ring's edges, (r[i - 1], r[i]) and last (r[n - 1], r[0]).
        edges.clear();
        for (int i = 1; i <= ring.size(); ++i)
            edges.insert(edges.end(), {qint64(i - 1), qint64(i % ring.size())});
        const std::vector<qint64> sizes(size_t(ring.size()), 2);
        if (CCutElements::hasSideOnPlane(on, edges.data(), sizes.data(), ring.size()))
            how[size_t(n)] = 2;
    }
    QVector<int> cutPolygons;
    qint64 edgeTotal = 0;
    for (int n = 0; n < bcPolygons.size(); ++n) {
        if (how[size_t(n)] != 0) {
            cutPolygons.append(n);
            edgeTotal += bcPolygons[n].size();
        }
    }

    beginCut(cut, edgeTotal, cutPolygons.size());
    QVector<IntersectedPoint> found;
    for (int n : cutPolygons) {
        const QVector<qint64>& ring = bcPolygons[n];
        found.clear();
        for (int i = 1; i <= ring.size() && ring.size() > 1; ++i)
            cutEdge(plane, tolerance, ring[i - 1], ring[i % ring.size()], found);
        if (!found.isEmpty())
            addPolygon(cut, found, how[size_t(n)] == 2);
    }
    CPlaneCutCover::settle(cut, plane, set, distance);
    // The point lists end at the points found (and kept); the edge list is not the cut's.
    cut.setCapacity(cut.count);
}
