// Plane cuts of structured IJK boxes and the ordering of cut points into
// convex polygons (CGrid).

#include "data/grid/CGrid.h"
#include "data/grid/GridGeometry.h"

#include <algorithm>
#include <vector>

static_assert(sizeof(DVector3D) == 3 * sizeof(double), "point data is read as three doubles a point");

namespace
{
// The output lists of one cut with their data pointers, counts and capacities.
struct SCutOutput
{
    QVector<DVector3D>& points;
    QVector<IVector3D>& ijkA;
    QVector<IVector3D>& ijkB;
    QVector<double>& factors;
    QVector<IVector3D>& triangles;
    QVector<QVector<qint64>>& polygons;
    QVector<qint64>& edgeList;
    qint64& capacity;
    qint64& count;
    qint64& edgeCapacity;
    qint64& edgeCount;
    DVector3D*& pointData;
    IVector3D*& ijkAData;
    IVector3D*& ijkBData;
    double*& factorData;
    qint64*& edgeData;

    void addPoint(const DVector3D& p, const IVector3D& a, const IVector3D& b, double w)
    {
        if (count >= capacity) {
            capacity = count == 0 ? 10 : 2 * count;
            points.resize(int(capacity));
            ijkA.resize(int(capacity));
            ijkB.resize(int(capacity));
            factors.resize(int(capacity));
            pointData = points.data();
            ijkAData = ijkA.data();
            ijkBData = ijkB.data();
            factorData = factors.data();
        }
        pointData[count] = p;
        ijkAData[count] = a;
        ijkBData[count] = b;
        factorData[count] = w;
        ++count;
    }

    void addEdge(qint64 index)
    {
        if (edgeCount >= edgeCapacity) {
            edgeCapacity = edgeCount == 0 ? 10 : 2 * edgeCount;
            edgeList.resize(int(edgeCapacity));
            edgeData = edgeList.data();
        }
        edgeData[edgeCount++] = index;
    }
};

double planeValue(const double* plane, const DVector3D& p)
{
    return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
}

// Whether the plane reaches the points of the box's six faces.
bool boxIsCut(const CGrid& grid, const double* plane, const qint64* lo, const qint64* hi)
{
    bool positive = false;
    bool negative = false;
    for (int face = 0; face < 6; ++face) {
        const int d = face / 2;
        const int a = (d + 1) % 3;
        const int b = (d + 2) % 3;
        qint64 ijk[3];
        ijk[d] = face % 2 == 0 ? lo[d] : hi[d];
        for (ijk[a] = lo[a]; ijk[a] <= hi[a]; ++ijk[a]) {
            for (ijk[b] = lo[b]; ijk[b] <= hi[b]; ++ijk[b]) {
                const double f = planeValue(plane, grid.getP(ijk[0], ijk[1], ijk[2]));
                if (f == 0.0)
                    return true;
                positive = positive || f > 0.0;
                negative = negative || f < 0.0;
                if (positive && negative)
                    return true;
            }
        }
    }
    return false;
}

// Cuts a box one cell thick in some direction, cell by cell.
qint64 cutLeaf(const CGrid& grid, const double* plane, SCutOutput& out, const qint64* reference, const qint64* lo,
               const qint64* hi)
{
    const IVector3D dim = grid.getDimension();
    const IVector3D offset = grid.getIJKOffset();
    const qint64 added = out.count;
    qint64 end[3];
    qint64 thick[3];
    for (int d = 0; d < 3; ++d) {
        end[d] = std::max(lo[d], hi[d] - 1);
        thick[d] = lo[d] < hi[d] ? 1 : 0;
    }
    const DVector3D normal(plane[0], plane[1], plane[2]);
    qint64 cell[3];
    for (cell[0] = lo[0]; cell[0] <= end[0]; ++cell[0]) {
        for (cell[1] = lo[1]; cell[1] <= end[1]; ++cell[1]) {
            for (cell[2] = lo[2]; cell[2] <= end[2]; ++cell[2]) {
                const qint64 base =
                    (cell[0] - offset.i) + dim.i * ((cell[1] - offset.j) + dim.j * (cell[2] - offset.k));
                DVector3D p[2][2][2];
                double f[2][2][2];
                IVector3D ijk[2][2][2];
                const qint64 start = out.count;
                bool anyBelow = false;
                bool anyAbove = false;
                for (int di = 0; di < 2; ++di) {
                    for (int dj = 0; dj < 2; ++dj) {
                        for (int dk = 0; dk < 2; ++dk) {
                            const qint64 oi = di * thick[0], oj = dj * thick[1], ok = dk * thick[2];
                            p[di][dj][dk] = grid.getP(qint64(base + oi + oj * dim.i + ok * dim.i * dim.j));
                            f[di][dj][dk] = planeValue(plane, p[di][dj][dk]);
                            ijk[di][dj][dk] = IVector3D(cell[0] + oi, cell[1] + oj, cell[2] + ok);
                            anyBelow = anyBelow || f[di][dj][dk] <= 0.0;
                            anyAbove = anyAbove || f[di][dj][dk] >= 0.0;
                            if (f[di][dj][dk] != 0.0)
                                continue;
                            bool seen = false;
                            for (qint64 n = start; n < out.count && !seen; ++n)
                                seen = out.pointData[n] == p[di][dj][dk];
                            if (!seen)
                                out.addPoint(p[di][dj][dk], ijk[di][dj][dk], ijk[di][dj][dk], 1.0);
                        }
                    }
                }
                if (!anyBelow || !anyAbove)
                    continue;
                // Edges along I, then J, then K; (u, v) are the offsets across the edge.
                for (int d = 0; d < 3; ++d) {
                    const int a = d == 0 ? 1 : 0;
                    const int b = d == 2 ? 1 : 2;
                    for (int u = 0; u < 2; ++u) {
                        for (int v = 0; v < 2; ++v) {
                            int o1[3] = {0, 0, 0};
                            o1[a] = u;
                            o1[b] = v;
                            int o2[3] = {o1[0], o1[1], o1[2]};
                            o2[d] = 1;
                            const double f1 = f[o1[0]][o1[1]][o1[2]];
                            const double f2 = f[o2[0]][o2[1]][o2[2]];
                            if (f1 == 0.0 || f2 == 0.0 || (f1 > 0.0) == (f2 > 0.0))
                                continue;
                            const double w = grid.getFactorForLinearInterpolationIntersectZeroValue(f1, f2);
                            const DVector3D& p1 = p[o1[0]][o1[1]][o1[2]];
                            const DVector3D& p2 = p[o2[0]][o2[1]][o2[2]];
                            out.addPoint(p1 * w + p2 * (1.0 - w), ijk[o1[0]][o1[1]][o1[2]], ijk[o2[0]][o2[1]][o2[2]],
                                         w);
                            if ((u == 1 || cell[a] == reference[a]) && (v == 1 || cell[b] == reference[b]))
                                out.addEdge(out.count - 1);
                        }
                    }
                }
                const qint64 n = out.count - start;
                if (n == 3) {
                    out.triangles.append(IVector3D(start, start + 1, start + 2));
                    out.polygons.append({start, start + 1, start + 2});
                } else if (n > 3) {
                    const double planeNormal[3] = {normal.x, normal.y, normal.z};
                    grid.triangulatePoints(reinterpret_cast<double*>(out.pointData), start, n, planeNormal,
                                           out.triangles, out.polygons);
                }
            }
        }
    }
    return out.count - added;
}

qint64 cutBox(const CGrid& grid, const double* plane, SCutOutput& out, const qint64* reference, const qint64* lo,
              const qint64* hi)
{
    if (lo[0] == hi[0] && lo[1] == hi[1] && lo[2] == hi[2])
        return 0;
    const qint64 extent[3] = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
    if (extent[0] == 1 || extent[1] == 1 || extent[2] == 1)
        return cutLeaf(grid, plane, out, reference, lo, hi);
    if (!boxIsCut(grid, plane, lo, hi))
        return 0;
    int d = 0;
    if (extent[2] > extent[0] && extent[2] > extent[1])
        d = 2;
    else if (extent[1] > extent[0])
        d = 1;
    const qint64 mid = (lo[d] + hi[d]) / 2;
    qint64 lowHi[3] = {hi[0], hi[1], hi[2]};
    lowHi[d] = mid;
    qint64 highLo[3] = {lo[0], lo[1], lo[2]};
    highLo[d] = mid;
    const qint64 first = cutBox(grid, plane, out, reference, lo, lowHi);
    return first + cutBox(grid, plane, out, reference, highLo, hi);
}
} // namespace

qint64 CGrid::calculatePlaneIntersection(const double* plane, QVector<DVector3D>& points, QVector<IVector3D>& ijkA,
                                         QVector<IVector3D>& ijkB, QVector<double>& factors,
                                         QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                                         QVector<qint64>& edgeList, const qint64* referenceIJK, const qint64* ijkMin,
                                         const qint64* ijkMax, qint64& capacity, qint64& count, qint64& edgeCapacity,
                                         qint64& edgeCount, DVector3D*& pointData, IVector3D*& ijkAData,
                                         IVector3D*& ijkBData, double*& factorData, qint64*& edgeData)
{
    SCutOutput out{points, ijkA,         ijkB,      factors,   triangles, polygons, edgeList,   capacity,
                   count,  edgeCapacity, edgeCount, pointData, ijkAData,  ijkBData, factorData, edgeData};
    return cutBox(*this, plane, out, referenceIJK, ijkMin, ijkMax);
}

void CGrid::triangulatePoints(double* pointData, qint64 first, qint64 count, const double* normal,
                              QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons) const
{
    if (count <= 0)
        return;
    const DVector3D n(normal);
    auto pointAt = [pointData](qint64 index) { return DVector3D(pointData + 3 * index); };
    DVector3D centroid;
    for (qint64 m = 0; m < count; ++m)
        centroid += pointAt(first + m);
    centroid = centroid * (1.0 / double(count));
    DVector3D u = pointAt(first) - centroid;
    if (u.length() != 0.0)
        u = u.normalized();
    DVector3D v = cross(n, u);
    if (v.length() != 0.0)
        v = v.normalized();

    struct SKey
    {
        qint64 index;
        double x, y;
    };
    std::vector<SKey> keys;
    keys.reserve(size_t(count));
    for (qint64 m = 0; m < count; ++m) {
        const DVector3D p = pointAt(first + m);
        keys.push_back({first + m, dot(p, u), dot(p, v)});
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const SKey& a, const SKey& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });

    // The points on one side of the chord from the first to the last run
    // back from the last, then the first, then the other side's points.
    const DVector3D a0 = pointAt(keys.front().index);
    const DVector3D chord = pointAt(keys.back().index) - a0;
    QVector<qint64> upper;
    QVector<qint64> lower;
    for (size_t m = 1; m < keys.size(); ++m) {
        const double t = dot(n, cross(pointAt(keys[m].index) - a0, chord));
        (t < 0.0 ? lower : upper).append(keys[m].index);
    }
    QVector<qint64> polygon;
    polygon.reserve(int(count));
    for (int m = upper.size() - 1; m >= 0; --m)
        polygon.append(upper[m]);
    polygon.append(keys.front().index);
    polygon += lower;
    polygons.append(polygon);
    for (int m = 1; m + 1 < polygon.size(); ++m)
        triangles.append(IVector3D(polygon[0], polygon[m], polygon[m + 1]));
}
