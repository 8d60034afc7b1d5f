#include "data/grid/CGridCGNS.h"

#include "data/grid/GridGeometry.h"
#include "data/collar/IntersectedPoint.h"
#include "framework/CellTopology.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <vector>

static_assert(sizeof(IVector3D) == 3 * sizeof(qint64), "the end lists are read as flat 64-bit values");

namespace
{
// Whether exactly one of two plane values lies on the plane (within 1e-9).
bool isOneOfEndsOnPlaneButNotBoth(double s1, double s2)
{
    return (std::fabs(s1) <= 1e-9) != (std::fabs(s2) <= 1e-9);
}

double planeValue(const double* plane, const DVector3D& p)
{
    return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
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

// The outputs of an unstructured cut, filled in order and trimmed to the
// points found at the end.
struct SCutResult
{
    QVector<DVector3D>& points;
    QVector<IVector3D>& ijkA;
    QVector<IVector3D>& ijkB;
    QVector<double>& factors;
    QVector<IVector3D>& triangles;
    QVector<QVector<qint64>>& polygons;
    std::vector<qint64> firstEnds;
    std::vector<qint64> secondEnds;

    void begin(qint64 reservePoints, qint64 cutElements)
    {
        points.clear();
        factors.clear();
        points.reserve(int(reservePoints));
        factors.reserve(int(reservePoints));
        firstEnds.reserve(size_t(reservePoints));
        secondEnds.reserve(size_t(reservePoints));
        polygons.reserve(polygons.size() + int(cutElements));
        triangles.reserve(triangles.size() + 2 * int(cutElements));
    }

    // Appends the points as one polygon with its fan triangles.
    void addPolygon(const QVector<IntersectedPoint>& found)
    {
        QVector<qint64> list;
        list.reserve(found.size());
        for (const IntersectedPoint& p : found) {
            list.append(points.size());
            points.append(p.point);
            factors.append(p.factor);
            firstEnds.push_back(p.first);
            secondEnds.push_back(p.second);
        }
        insertTrianglesForShaded(list, triangles);
        polygons.append(list);
    }

    void finish(qint64& capacity, qint64& count, DVector3D*& pointData, IVector3D*& ijkAData, IVector3D*& ijkBData,
                double*& factorData)
    {
        const int n = points.size();
        ijkA.fill(IVector3D(), n);
        ijkB.fill(IVector3D(), n);
        std::copy(firstEnds.begin(), firstEnds.end(), reinterpret_cast<qint64*>(ijkA.data()));
        std::copy(secondEnds.begin(), secondEnds.end(), reinterpret_cast<qint64*>(ijkB.data()));
        capacity = n;
        count = n;
        pointData = points.data();
        ijkAData = ijkA.data();
        ijkBData = ijkB.data();
        factorData = factors.data();
    }
};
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

bool CGridCGNS::touchesPlane(const double* plane, const qint64* points, qint64 count, qint64 offset) const
{
    bool below = false;
    bool above = false;
    for (qint64 m = 0; m < count; ++m) {
        const double s = planeValue(plane, pointOf(points[m] + offset));
        below = below || s <= 0.0;
        above = above || s >= 0.0;
    }
    return below && above;
}

void CGridCGNS::cutEdge(const double* plane, qint64 p, qint64 q, QVector<IntersectedPoint>& found) const
{
    const DVector3D pp = pointOf(p);
    const DVector3D pq = pointOf(q);
    const double s1 = planeValue(plane, pp);
    const double s2 = planeValue(plane, pq);
    if (!(s1 * s2 < 0.0 || isOneOfEndsOnPlaneButNotBoth(s1, s2)))
        return;
    const double t = getFactorForLinearInterpolationIntersectZeroValue(s1, s2);
    found.append({pp * t + pq * (1.0 - t), p, q, t});
}

qint64 CGridCGNS::calculatePlaneIntersection(const double* plane, QVector<DVector3D>& points, QVector<IVector3D>& ijkA,
                                             QVector<IVector3D>& ijkB, QVector<double>& factors,
                                             QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                                             QVector<qint64>&, const qint64*, const qint64*, const qint64*,
                                             qint64& capacity, qint64& count, qint64&, qint64&, DVector3D*& pointData,
                                             IVector3D*& ijkAData, IVector3D*& ijkBData, double*& factorData, qint64*&)
{
    ensureLoaded();
    const qint64 cells = getCellCount();
    std::vector<bool> cut(size_t(std::max<qint64>(cells, 0)), false);
    qint64 edgeTotal = 0;
    qint64 cutCells = 0;
    for (qint64 cell = 0; cell < cells; ++cell) {
        const SCellRecord* record = cellRecord(cell);
        if (!record || !record->pPoints ||
            !touchesPlane(plane, record->pPoints, record->nPointCount, record->nIndexOffset))
            continue;
        cut[size_t(cell)] = true;
        edgeTotal += getShapeTypeEdgeCountList()[getCellShapeType(cell)];
        ++cutCells;
    }

    SCutResult result{points, ijkA, ijkB, factors, triangles, polygons, {}, {}};
    result.begin(edgeTotal, cutCells);
    const DVector3D normal(plane[0], plane[1], plane[2]);
    QVector<IntersectedPoint> found;
    for (qint64 cell = 0; cell < cells; ++cell) {
        if (!cut[size_t(cell)])
            continue;
        const SCellRecord* record = cellRecord(cell);
        const QVector<qint64>& edges = getShapeTypeEdgePointIndexList()[getCellShapeType(cell)];
        found.clear();
        for (int e = 0; e + 1 < edges.size(); e += 2) {
            if (edges[e] < record->nPointCount && edges[e + 1] < record->nPointCount)
                cutEdge(plane, record->pPoints[edges[e]] + record->nIndexOffset,
                        record->pPoints[edges[e + 1]] + record->nIndexOffset, found);
        }
        sortPointsCounterClockwise(found, normal);
        result.addPolygon(found);
    }
    result.finish(capacity, count, pointData, ijkAData, ijkBData, factorData);
    return 0;
}

qint64 CGridCGNS::calculatePlaneIntersectionOnBc(
    const double* plane, QVector<DVector3D>& points, QVector<IVector3D>& ijkA, QVector<IVector3D>& ijkB,
    QVector<double>& factors, QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons, QVector<qint64>&,
    const QVector<QVector<qint64>>& bcPolygons, qint64& capacity, qint64& count, qint64&, qint64&,
    DVector3D*& pointData, IVector3D*& ijkAData, IVector3D*& ijkBData, double*& factorData, qint64*&)
{
    ensureLoaded();
    QVector<int> cutPolygons;
    qint64 edgeTotal = 0;
    for (int n = 0; n < bcPolygons.size(); ++n) {
        if (touchesPlane(plane, bcPolygons[n].constData(), bcPolygons[n].size(), 0)) {
            cutPolygons.append(n);
            edgeTotal += bcPolygons[n].size();
        }
    }

    SCutResult result{points, ijkA, ijkB, factors, triangles, polygons, {}, {}};
    result.begin(edgeTotal, cutPolygons.size());
    QVector<IntersectedPoint> found;
    for (int n : cutPolygons) {
        const QVector<qint64>& ring = bcPolygons[n];
        found.clear();
        for (int i = 1; i <= ring.size() && ring.size() > 1; ++i)
            cutEdge(plane, ring[i - 1], ring[i % ring.size()], found);
        if (!found.isEmpty())
            result.addPolygon(found);
    }
    result.finish(capacity, count, pointData, ijkAData, ijkBData, factorData);
    return 0;
}
