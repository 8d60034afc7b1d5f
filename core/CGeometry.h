#pragma once

#include <QVector>

#include <algorithm>
#include <vector>

class DVector3D;

// Static operations on polygons and triangles: projection into the polygon's
// plane, triangulation, convexity, and area shares between parallel planes.
class CGeometry
{
public:
    CGeometry() = delete;

    // The points of a planar polygon in its own plane coordinates (first point
    // at the origin, first edge along x, z = 0).
    static QVector<DVector3D> convertPolygonTo2D(const QVector<DVector3D>& polygon);
    // Triangles of a simple polygon in the x-y plane as ids, three per
    // triangle; missing ids default to the vertex indices.
    static QVector<qint64> triangulate2DPolygon(const QVector<DVector3D>& polygon, QVector<qint64> ids);
    // Triangles of a planar 3-D polygon as vertex indices, three per triangle.
    static QVector<qint64> triangulatePolygon(const QVector<DVector3D>& polygon);
    // Side of p relative to the line a-b in the x-y plane: -1 or +1.
    static qint64 getSegmentSign(const DVector3D& p, const DVector3D& a, const DVector3D& b);
    // Whether every vertex of a polygon in the x-y plane turns the same way.
    static bool isConvex2DPolygon(const QVector<DVector3D>& polygon);
    // Whether every corner of a polygon (count corners in order round it, in a
    // plane across normal) turns the way it winds; corners in line allowed.
    static bool isConvexPolygon(const DVector3D* corners, int count, const DVector3D& normal);
    // Splits a simple polygon (count corners in order round it, either way,
    // in a plane across normal) into count - 2 triangles that lie inside it,
    // as corner positions, three a triangle, each turning as the polygon: the
    // fan from its first corner when that lies inside it (always for a convex
    // one), else the fan from the first corner whose fan does (a
    // quadrilateral's reflex corner: its inner diagonal), else ears cut off in
    // turn. Gives the corner the fan starts from, -1 for ears.
    static int splitPolygon(const DVector3D* corners, int count, const DVector3D& normal, int* triangles);
    // Whether two sides of a polygon (count corners in order round it) that
    // share no corner cross each other as seen along normal, each having the
    // other's ends strictly on its two sides.
    static bool sidesCross(const DVector3D* corners, int count, const DVector3D& normal);
    // Splits a quadrilateral (corners in order round it, planar or not) into
    // two triangles as corner positions, three a triangle, as seen along its
    // mean normal (c2 - c0) x (c3 - c1): one that is concave so seen on the
    // diagonal through its reflex corner, so that both lie inside it, any
    // other on the diagonal from its first corner, (0, 1, 2) and (0, 2, 3).
    // Gives false for one whose sides cross so seen, or that has no mean
    // normal though its triangles have area (it keeps the diagonal from its
    // first corner).
    static bool splitQuadrilateral(const DVector3D* corners, int* triangles);
    // The signed volume of a hexahedron with bilinear faces (the integral of
    // the Jacobian of its trilinear map), corner c at the offsets (c & 1,
    // (c >> 1) & 1, (c >> 2) & 1) along its three directions: positive where
    // they are right-handed.
    static double hexahedronVolume(const DVector3D* corners);
    // The same split over corners of any kind: turn(a, b, c) gives twice the
    // area of the triangle of the corners at positions a, b, c, positive where
    // it turns as the polygon (a turn of least or more counts as not against
    // it), same(a, b) whether two corners lie at one place.
    template <typename Value, typename Turn, typename Same>
    static int splitRing(int count, const Turn& turn, const Same& same, Value least, int* triangles);
    // Adds to areas[k] the area of the triangle p1 p2 p3 between the planes
    // normal.x + offsets[k] = 0 and normal.x + offsets[k + 1] = 0.
    static void calculateAreaBetweenPlanes(qint64 count, const double* normal, const double* offsets, double* areas,
                                           const double* p1, const double* p2, const double* p3);
};

template <typename Value, typename Turn, typename Same>
int CGeometry::splitRing(int count, const Turn& turn, const Same& same, Value least, int* triangles)
{
    if (count < 3)
        return 0;
    // The first corner whose fan turns nowhere against the polygon: its
    // triangles then cover the polygon once.
    for (int start = 0; start < count; ++start) {
        bool inside = true;
        for (int m = 1; m + 1 < count && inside; ++m)
            inside = !(turn(start, (start + m) % count, (start + m + 1) % count) < least);
        if (!inside)
            continue;
        for (int m = 1; m + 1 < count; ++m) {
            *triangles++ = start;
            *triangles++ = (start + m) % count;
            *triangles++ = (start + m + 1) % count;
        }
        return start;
    }
    // Ears: a corner turning the polygon's way with no other corner inside
    // its triangle; where none is left (corners in line), the one turning most.
    std::vector<int> remaining(static_cast<size_t>(count), 0);
    int* left = remaining.data();
    int n = count;
    for (int m = 0; m < n; ++m)
        left[m] = m;
    int written = 0;
    while (n > 3) {
        int ear = -1;
        int most = 0;
        for (int m = 0; m < n && ear < 0; ++m) {
            const int a = left[(m + n - 1) % n], b = left[m], c = left[(m + 1) % n];
            const Value bend = turn(a, b, c);
            if (bend > turn(left[(most + n - 1) % n], left[most], left[(most + 1) % n]))
                most = m;
            if (!(bend > Value(0)))
                continue;
            bool empty = true;
            for (int k = 0; k < n && empty; ++k) {
                const int q = left[k];
                if (q == a || q == b || q == c || same(q, a) || same(q, b) || same(q, c))
                    continue;
                empty = !(turn(a, b, q) >= Value(0) && turn(b, c, q) >= Value(0) && turn(c, a, q) >= Value(0));
            }
            if (empty)
                ear = m;
        }
        if (ear < 0)
            ear = most;
        triangles[written++] = left[(ear + n - 1) % n];
        triangles[written++] = left[ear];
        triangles[written++] = left[(ear + 1) % n];
        std::copy(left + ear + 1, left + n, left + ear);
        --n;
    }
    triangles[written++] = left[0];
    triangles[written++] = left[1];
    triangles[written++] = left[2];
    return -1;
}
