#pragma once

#include <QVector>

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
    // Adds to areas[k] the area of the triangle p1 p2 p3 between the planes
    // normal.x + offsets[k] = 0 and normal.x + offsets[k + 1] = 0.
    static void calculateAreaBetweenPlanes(qint64 count, const double* normal, const double* offsets, double* areas,
                                           const double* p1, const double* p2, const double* p3);
};
