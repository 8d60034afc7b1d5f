#pragma once

#include <QtGlobal>

class DMatrix4x4;

// Hit tests of picking: does a primitive lie under a circular or rectangular
// cursor? Points are three reals. The 2D forms take points already in view
// coordinates and use x and y; the others map the primitive's points with
// the view matrix first (the cursor is never mapped). Box tests answer 0 (no
// contact), 1 (partial contact) or 2 (the box lies wholly under the cursor).
class CIntersect
{
public:
    CIntersect() = delete;

    // p inside the non-degenerate triangle abc or on its border, either winding.
    static bool PointTriangle2D(const double* p, const double* a, const double* b, const double* c);
    // Barycentric weights of p into out; true when p lies in the triangle.
    static bool PointTriangle2DFactor(const double* p, const double* a, const double* b, const double* c, double* out);
    // PointTriangle2D with the corners mapped.
    static bool PointTriangle(const DMatrix4x4& m, const double* p, const double* a, const double* b, const double* c);
    // PointTriangle2DFactor with the corners mapped.
    static bool PointTriangleFactor(const DMatrix4x4& m, const double* p, const double* a, const double* b,
                                    const double* c, double* out);

    // The segment p-q meets the vertical line at x within [ymin, ymax].
    static bool XPlaneLine2D(const double& x, const double& ymin, const double& ymax, const double* p, const double* q);
    // The segment p-q meets the horizontal line at y within [xmin, xmax].
    static bool YPlaneLine2D(const double& y, const double& xmin, const double& xmax, const double* p, const double* q);

    // p within the circle (centre c, squared radius r2).
    static bool CirclePoint2D(const double* c, const double& r2, const double* p);
    // CirclePoint2D with p mapped.
    static bool CirclePoint(const DMatrix4x4& m, const double* c, const double& r2, const double* p);
    // The closest point of the segment p-q to c lies within the circle.
    static bool CircleLine2D(const double* c, const double& r2, const double* p, const double* q);
    // CircleLine2D with p and q mapped.
    static bool CircleLine(const DMatrix4x4& m, const double* c, const double& r2, const double* p, const double* q);
    // The triangle abd touches the circle.
    static bool CircleTriangle2D(const double* c, const double& r2, const double* a, const double* b, const double* d);
    // CircleTriangle2D with the corners mapped.
    static bool CircleTriangle(const DMatrix4x4& m, const double* c, const double& r2, const double* a, const double* b,
                               const double* d);
    // The quadrilateral abde touches the circle.
    static bool CircleQuad2D(const double* c, const double& r2, const double* a, const double* b, const double* d,
                             const double* e);
    // CircleQuad2D with the corners mapped.
    static bool CircleQuad(const DMatrix4x4& m, const double* c, const double& r2, const double* a, const double* b,
                           const double* d, const double* e);
    // Contact of the mapped box with the circle of the given radius: 0, 1 or 2.
    static qint64 CircleCube(const DMatrix4x4& m, const double* c, const double& radius, const double* boxMin,
                             const double* boxMax);

    // p within the rectangle lo-hi, border included.
    static bool RectPoint2D(const double* lo, const double* hi, const double* p);
    // RectPoint2D with p mapped.
    static bool RectPoint(const DMatrix4x4& m, const double* lo, const double* hi, const double* p);
    // The segment p-q meets the rectangle.
    static bool RectLine2D(const double* lo, const double* hi, const double* p, const double* q);
    // RectLine2D with p and q mapped.
    static bool RectLine(const DMatrix4x4& m, const double* lo, const double* hi, const double* p, const double* q);
    // The triangle abc meets the rectangle.
    static bool RectTriangle2D(const double* lo, const double* hi, const double* a, const double* b, const double* c);
    // RectTriangle2D with the corners mapped.
    static bool RectTriangle(const DMatrix4x4& m, const double* lo, const double* hi, const double* a, const double* b,
                             const double* c);
    // The quadrilateral abcd meets the rectangle.
    static bool RectQuad2D(const double* lo, const double* hi, const double* a, const double* b, const double* c,
                           const double* d);
    // RectQuad2D with the corners mapped.
    static bool RectQuad(const DMatrix4x4& m, const double* lo, const double* hi, const double* a, const double* b,
                         const double* c, const double* d);
    // Contact of the mapped box with the rectangle: 0, 1 or 2.
    static qint64 RectCube(const DMatrix4x4& m, const double* lo, const double* hi, const double* boxMin,
                           const double* boxMax);

    // Depth of a point, segment or triangle (count corners p) along the view ray through c: the
    // mapped z (the eye looks down -z, so larger is nearer) where the ray meets the mapped item,
    // distance 0; where it misses, the z at the item's point nearest the ray in x and y (the
    // nearest the eye of those equally near) and that distance. False without corners.
    static bool RayDepth(const DMatrix4x4& m, const double* c, const double* const* p, int count, double& depth,
                         double& distance);
    // The highest mapped z of the box's corners: nothing inside it lies nearer the eye.
    static double BoxNearestDepth(const DMatrix4x4& m, const double* boxMin, const double* boxMax);
};
