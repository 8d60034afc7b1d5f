/*
 * Answers whether points, segments, triangles, quadrilaterals and boxes fall under a circular or
 * rectangular cursor, and at what depth they lie along a view ray. The mapped variants copy their
 * points through the view matrix and forward to the 2D tests, which build on each other: area
 * tests combine a point-in-triangle check with corner and edge tests. Box tests project the eight
 * corners once, try a cheap rejection and full containment, and only then go through the faces.
 * The depth queries map the points themselves and use z as well. No state is kept between calls.
 */
#include "core/CIntersect.h"

#include "core/DMatrix4x4.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// A point mapped by the view matrix.
struct SMapped
{
    // Map works in place, so the point is copied first and the caller's coordinates stay as they
    // are.
    SMapped(const DMatrix4x4& m, const double* p) : v{p[0], p[1], p[2]} { m.Map(v); }
    // Lets a temporary go straight into the 2D tests as a pointer. The pointer is good only while
    // the temporary lives, that is until the end of the full expression holding the call.
    operator const double*() const { return v; }
    double v[3];
};

// Twice the signed area of the triangle o, a, p: positive when p lies to the left of the direction
// o to a, 0 when it is on that line. With o = (0,0), a = (2,0), p = (1,1) it gives 2 * 1 - 0 * 1 =
// 2.
double cross2D(const double* o, const double* a, const double* p)
{
    return (a[0] - o[0]) * (p[1] - o[1]) - (a[1] - o[1]) * (p[0] - o[0]);
}

// Exact comparison that ignores z, so two corners differing only in depth count as one: they
// coincide in the view.
bool sameXY(const double* a, const double* b)
{
    return a[0] == b[0] && a[1] == b[1];
}

// The eight corners of a box, mapped, indexed [x][y][z] (0 minimum, 1 maximum),
// and the bounding rectangle of their projection.
struct SMappedBox
{
    // All eight corners are mapped because after a rotation any of them may be the extreme one in
    // x or y.
    SMappedBox(const DMatrix4x4& m, const double* boxMin, const double* boxMax)
    {
        const double* bounds[2] = {boxMin, boxMax};
        for (int x = 0; x < 2; ++x) {
            for (int y = 0; y < 2; ++y) {
                for (int z = 0; z < 2; ++z) {
                    double* k = corner[x][y][z];
                    k[0] = bounds[x][0];
                    k[1] = bounds[y][1];
                    k[2] = bounds[z][2];
                    m.Map(k);
                    xmin = std::min(xmin, k[0]);
                    xmax = std::max(xmax, k[0]);
                    ymin = std::min(ymin, k[1]);
                    ymax = std::max(ymax, k[1]);
                }
            }
        }
    }

    // Calls hit(a, b, c, d) for the six faces in their fixed order; true at the first hit.
    template <typename F> bool anyFace(F hit) const
    {
        const auto k = [this](int x, int y, int z) -> const double* { return corner[x][y][z]; };
        // Each face lists its corners around its perimeter. The quadrilateral tests rely on that:
        // they split a face along the diagonal from the first to the third corner and take
        // consecutive corners as edges.
        return hit(k(0, 0, 0), k(0, 0, 1), k(0, 1, 1), k(0, 1, 0)) ||
               hit(k(1, 0, 0), k(1, 0, 1), k(1, 1, 1), k(1, 1, 0)) ||
               hit(k(0, 0, 0), k(1, 0, 0), k(1, 1, 0), k(0, 1, 0)) ||
               hit(k(0, 0, 1), k(1, 0, 1), k(1, 1, 1), k(0, 1, 1)) ||
               hit(k(0, 0, 0), k(1, 0, 0), k(1, 0, 1), k(0, 0, 1)) ||
               hit(k(0, 1, 0), k(1, 1, 0), k(1, 1, 1), k(0, 1, 1));
    }

    double corner[2][2][2][3];
    // The bounds start inverted, so the first mapped corner sets both ends.
    double xmin = DBL_MAX;
    double xmax = -DBL_MAX;
    double ymin = DBL_MAX;
    double ymax = -DBL_MAX;
};
} // namespace

bool CIntersect::PointTriangle2D(const double* p, const double* a, const double* b, const double* c)
{
    // With a and b equal, s1 is 0 and s3 is the negative of s2, so the whole infinite line through
    // b and c would pass the sign test below.
    if (sameXY(a, b) || sameXY(b, c) || sameXY(a, c))
        return false;
    const double s1 = cross2D(a, b, p);
    const double s2 = cross2D(b, c, p);
    const double s3 = cross2D(c, a, p);
    // Equal signs mean p is on the same side of the three edges; which sign depends on the
    // winding. Zero suits both cases, so the border counts. For (0,0), (4,0), (0,4) and p = (1,1)
    // the values are 4, 8 and 4.
    return (s1 >= 0.0 && s2 >= 0.0 && s3 >= 0.0) || (s1 <= 0.0 && s2 <= 0.0 && s3 <= 0.0);
}

bool CIntersect::PointTriangle2DFactor(const double* p, const double* a, const double* b, const double* c, double* out)
{
    // b equal to c needs no test here: both edge vectors are then the same and det is 0. These
    // early returns leave out unwritten.
    if (sameXY(a, b) || sameXY(a, c))
        return false;
    // p - a = g (b - a) + h (c - a), solved in x and y.
    const double bx = b[0] - a[0], by = b[1] - a[1];
    const double cx = c[0] - a[0], cy = c[1] - a[1];
    const double px = p[0] - a[0], py = p[1] - a[1];
    const double det = bx * cy - by * cx;
    if (det == 0.0)
        return false;
    const double g = (px * cy - py * cx) / det;
    const double h = (bx * py - by * px) / det;
    // The weights are written even when p lies outside, where at least one is negative. For (0,0),
    // (4,0), (0,4) and p = (1,1), det is 16, g and h are 4 / 16, and out is 0.5, 0.25, 0.25.
    out[0] = 1.0 - g - h;
    out[1] = g;
    out[2] = h;
    return 0.0 <= g && 0.0 <= h && g <= 1.0 && h <= 1.0 && g + h <= 1.0;
}

bool CIntersect::PointTriangle(const DMatrix4x4& m, const double* p, const double* a, const double* b, const double* c)
{
    return PointTriangle2D(p, SMapped(m, a), SMapped(m, b), SMapped(m, c));
}

bool CIntersect::PointTriangleFactor(const DMatrix4x4& m, const double* p, const double* a, const double* b,
                                     const double* c, double* out)
{
    return PointTriangle2DFactor(p, SMapped(m, a), SMapped(m, b), SMapped(m, c), out);
}

namespace
{
// The segment p-q meets the line coordinate[axis] = at within [lo, hi] on the other axis.
bool axisLineHit(int axis, double at, double lo, double hi, const double* p, const double* q)
{
    const int other = 1 - axis;
    // A positive product means both ends are strictly on one side. An end exactly on the line
    // gives 0 and goes on to the range test.
    if ((p[axis] - at) * (q[axis] - at) > 0.0)
        return false;
    // A segment lying on the line gives t = 0/0 and fails the range test.
    const double t = (at - p[axis]) / (q[axis] - p[axis]);
    // The other coordinate at the crossing. For p = (0,0), q = (4,2) and the line x = 1, t is 0.25
    // and v is 0.5.
    const double v = (1.0 - t) * p[other] + t * q[other];
    return lo <= v && v <= hi;
}
} // namespace

bool CIntersect::XPlaneLine2D(const double& x, const double& ymin, const double& ymax, const double* p, const double* q)
{
    return axisLineHit(0, x, ymin, ymax, p, q);
}

bool CIntersect::YPlaneLine2D(const double& y, const double& xmin, const double& xmax, const double* p, const double* q)
{
    return axisLineHit(1, y, xmin, xmax, p, q);
}

bool CIntersect::CirclePoint2D(const double* c, const double& r2, const double* p)
{
    const double dx = p[0] - c[0];
    const double dy = p[1] - c[1];
    // Comparing squares avoids a root; a point on the circle itself counts as within.
    return dx * dx + dy * dy <= r2;
}

bool CIntersect::CirclePoint(const DMatrix4x4& m, const double* c, const double& r2, const double* p)
{
    return CirclePoint2D(c, r2, SMapped(m, p));
}

bool CIntersect::CircleLine2D(const double* c, const double& r2, const double* p, const double* q)
{
    // The closest point is found in the view plane alone: depth must not
    // shift it along the segment.
    const double dx = q[0] - p[0];
    const double dy = q[1] - p[1];
    const double length2 = dx * dx + dy * dy;
    // A segment seen end on projects to a point, and the division below would have a zero divisor.
    if (length2 == 0.0)
        return CirclePoint2D(c, r2, p);
    double t = ((c[0] - p[0]) * dx + (c[1] - p[1]) * dy) / length2;
    // Clamping keeps the closest point on the segment rather than on its infinite line. For p =
    // (0,0), q = (4,0), c = (5,1), t is 20 / 16 and becomes 1, so the squared distance is measured
    // from q: 1 + 1 = 2.
    t = std::min(1.0, std::max(0.0, t));
    const double ex = p[0] + t * dx - c[0];
    const double ey = p[1] + t * dy - c[1];
    return ex * ex + ey * ey <= r2;
}

bool CIntersect::CircleLine(const DMatrix4x4& m, const double* c, const double& r2, const double* p, const double* q)
{
    return CircleLine2D(c, r2, SMapped(m, p), SMapped(m, q));
}

bool CIntersect::CircleTriangle2D(const double* c, const double& r2, const double* a, const double* b, const double* d)
{
    // The inside test is needed for a small circle in the middle of the triangle, which reaches no
    // edge. The corner tests come before the edge tests because they are cheaper.
    return PointTriangle2D(c, a, b, d) || CirclePoint2D(c, r2, a) || CirclePoint2D(c, r2, b) ||
           CirclePoint2D(c, r2, d) || CircleLine2D(c, r2, a, b) || CircleLine2D(c, r2, b, d) ||
           CircleLine2D(c, r2, d, a);
}

bool CIntersect::CircleTriangle(const DMatrix4x4& m, const double* c, const double& r2, const double* a,
                                const double* b, const double* d)
{
    return CircleTriangle2D(c, r2, SMapped(m, a), SMapped(m, b), SMapped(m, d));
}

bool CIntersect::CircleQuad2D(const double* c, const double& r2, const double* a, const double* b, const double* d,
                              const double* e)
{
    // The quadrilateral is covered by the triangles abd and ade, so its corners must run around
    // the perimeter. The diagonal a-d is no real edge and gets no circle test of its own; a centre
    // on it is on the border of both triangles.
    return PointTriangle2D(c, a, b, d) || PointTriangle2D(c, a, d, e) || CirclePoint2D(c, r2, a) ||
           CirclePoint2D(c, r2, b) || CirclePoint2D(c, r2, d) || CirclePoint2D(c, r2, e) || CircleLine2D(c, r2, a, b) ||
           CircleLine2D(c, r2, b, d) || CircleLine2D(c, r2, d, e) || CircleLine2D(c, r2, e, a);
}

bool CIntersect::CircleQuad(const DMatrix4x4& m, const double* c, const double& r2, const double* a, const double* b,
                            const double* d, const double* e)
{
    return CircleQuad2D(c, r2, SMapped(m, a), SMapped(m, b), SMapped(m, d), SMapped(m, e));
}

qint64 CIntersect::CircleCube(const DMatrix4x4& m, const double* c, const double& radius, const double* boxMin,
                              const double* boxMax)
{
    const SMappedBox box(m, boxMin, boxMax);
    // Compares the square around the circle with the projected bounds. The comparisons are strict,
    // so mere touching is left to the exact tests.
    if (box.xmin > c[0] + radius || c[0] - radius > box.xmax || box.ymin > c[1] + radius || c[1] - radius > box.ymax)
        return 0;
    // The radius comes in unsquared here, unlike in the other circle tests, because the rejection
    // above needs it as a length.
    const double r2 = radius * radius;
    bool inside = true;
    // The bits of i pick the corner: 4 for x, 2 for y, 1 for z, so i = 6 is corner[1][1][0]. A
    // disc is convex, so holding the eight corners is enough to hold the faces between them.
    for (int i = 0; i < 8 && inside; ++i)
        inside = CirclePoint2D(c, r2, box.corner[i >> 2][(i >> 1) & 1][i & 1]);
    if (inside)
        return 2;
    // Some corner is outside by now, so a hit on a face can only be partial contact.
    const bool hit = box.anyFace([&](const double* a, const double* b, const double* d, const double* e) {
        return CircleQuad2D(c, r2, a, b, d, e);
    });
    return hit ? 1 : 0;
}

bool CIntersect::RectPoint2D(const double* lo, const double* hi, const double* p)
{
    // lo must not exceed hi on either axis, or no point passes.
    return lo[0] <= p[0] && p[0] <= hi[0] && lo[1] <= p[1] && p[1] <= hi[1];
}

bool CIntersect::RectPoint(const DMatrix4x4& m, const double* lo, const double* hi, const double* p)
{
    return RectPoint2D(lo, hi, SMapped(m, p));
}

bool CIntersect::RectLine2D(const double* lo, const double* hi, const double* p, const double* q)
{
    // An end inside settles it; otherwise the segment must cross an edge. A segment running along
    // an edge gets no hit from that edge's own test and is left to the end points and the
    // perpendicular edges.
    return RectPoint2D(lo, hi, p) || RectPoint2D(lo, hi, q) || XPlaneLine2D(lo[0], lo[1], hi[1], p, q) ||
           XPlaneLine2D(hi[0], lo[1], hi[1], p, q) || YPlaneLine2D(lo[1], lo[0], hi[0], p, q) ||
           YPlaneLine2D(hi[1], lo[0], hi[0], p, q);
}

bool CIntersect::RectLine(const DMatrix4x4& m, const double* lo, const double* hi, const double* p, const double* q)
{
    return RectLine2D(lo, hi, SMapped(m, p), SMapped(m, q));
}

namespace
{
// A corner of the rectangle lo-hi inside the triangle abc.
bool rectCornerInTriangle(const double* lo, const double* hi, const double* a, const double* b, const double* c)
{
    // Finds a rectangle lying wholly inside the triangle, where no triangle edge reaches it and
    // the edge tests alone would miss it.
    const double corners[4][2] = {{lo[0], lo[1]}, {lo[0], hi[1]}, {hi[0], hi[1]}, {hi[0], lo[1]}};
    for (const auto& corner : corners) {
        if (CIntersect::PointTriangle2D(corner, a, b, c))
            return true;
    }
    return false;
}
} // namespace

bool CIntersect::RectTriangle2D(const double* lo, const double* hi, const double* a, const double* b, const double* c)
{
    return rectCornerInTriangle(lo, hi, a, b, c) || RectLine2D(lo, hi, a, b) || RectLine2D(lo, hi, b, c) ||
           RectLine2D(lo, hi, c, a);
}

bool CIntersect::RectTriangle(const DMatrix4x4& m, const double* lo, const double* hi, const double* a, const double* b,
                              const double* c)
{
    return RectTriangle2D(lo, hi, SMapped(m, a), SMapped(m, b), SMapped(m, c));
}

bool CIntersect::RectQuad2D(const double* lo, const double* hi, const double* a, const double* b, const double* c,
                            const double* d)
{
    // Split along the diagonal a-c, which only serves the corner tests; the edge tests follow the
    // real outline.
    return rectCornerInTriangle(lo, hi, a, b, c) || rectCornerInTriangle(lo, hi, a, c, d) || RectLine2D(lo, hi, a, b) ||
           RectLine2D(lo, hi, b, c) || RectLine2D(lo, hi, c, d) || RectLine2D(lo, hi, d, a);
}

bool CIntersect::RectQuad(const DMatrix4x4& m, const double* lo, const double* hi, const double* a, const double* b,
                          const double* c, const double* d)
{
    return RectQuad2D(lo, hi, SMapped(m, a), SMapped(m, b), SMapped(m, c), SMapped(m, d));
}

qint64 CIntersect::RectCube(const DMatrix4x4& m, const double* lo, const double* hi, const double* boxMin,
                            const double* boxMax)
{
    const SMappedBox box(m, boxMin, boxMax);
    if (hi[0] < box.xmin || lo[0] > box.xmax || hi[1] < box.ymin || lo[1] > box.ymax)
        return 0;
    // The rectangle is aligned with the axes, so comparing bounds decides containment exactly and
    // no loop over the corners is needed, unlike with the circle.
    if (lo[0] <= box.xmin && lo[1] <= box.ymin && box.xmax <= hi[0] && box.ymax <= hi[1])
        return 2;
    const bool hit = box.anyFace([&](const double* a, const double* b, const double* c, const double* d) {
        return RectQuad2D(lo, hi, a, b, c, d);
    });
    return hit ? 1 : 0;
}

namespace
{
// Depth and x-y distance from c of the point of the mapped segment p-q nearest c in x and y.
void segmentDepth(const double* c, const double* p, const double* q, double& depth, double& distance)
{
    const double dx = q[0] - p[0];
    const double dy = q[1] - p[1];
    const double length2 = dx * dx + dy * dy;
    if (length2 == 0.0) {
        // Seen end on: the nearer end.
        depth = std::max(p[2], q[2]);
        distance = std::hypot(p[0] - c[0], p[1] - c[1]);
        return;
    }
    // The same t gives both results, so the depth belongs to the point whose distance is reported.
    // For p = (0,0,-10), q = (4,0,-2), c = (1,3), t is 0.25, the depth -8 and the distance 3.
    const double t = std::clamp(((c[0] - p[0]) * dx + (c[1] - p[1]) * dy) / length2, 0.0, 1.0);
    depth = p[2] + t * (q[2] - p[2]);
    distance = std::hypot(p[0] + t * dx - c[0], p[1] + t * dy - c[1]);
}
} // namespace

bool CIntersect::RayDepth(const DMatrix4x4& m, const double* c, const double* const* p, int count, double& depth,
                          double& distance)
{
    // Also keeps the copy below within v; depth and distance are left untouched.
    if (count < 1 || count > 3)
        return false;
    double v[3][3];
    for (int k = 0; k < count; ++k) {
        v[k][0] = p[k][0];
        v[k][1] = p[k][1];
        v[k][2] = p[k][2];
        m.Map(v[k]);
    }
    if (count == 1) {
        depth = v[0][2];
        distance = std::hypot(v[0][0] - c[0], v[0][1] - c[1]);
        return true;
    }
    if (count == 2) {
        segmentDepth(c, v[0], v[1], depth, distance);
        return true;
    }
    double w[3];
    if (PointTriangle2DFactor(c, v[0], v[1], v[2], w)) {
        // The weights sum to 1, so this is the z of the triangle's plane at c. When the call above
        // fails, w may be unwritten and is not used.
        depth = w[0] * v[0][2] + w[1] * v[1][2] + w[2] * v[2][2];
        distance = 0.0;
        return true;
    }
    // Missed (or seen edge on): the nearest of its edges.
    distance = DBL_MAX;
    depth = -DBL_MAX;
    for (int k = 0; k < 3; ++k) {
        double d = 0.0;
        double r = 0.0;
        segmentDepth(c, v[k], v[(k + 1) % 3], d, r);
        // Edges meeting at the nearest corner, or crossing the ray in a triangle seen edge on, can
        // tie in distance; the larger depth, nearer the eye, then wins.
        if (r < distance || (r == distance && d > depth)) {
            distance = r;
            depth = d;
        }
    }
    return true;
}

double CIntersect::BoxNearestDepth(const DMatrix4x4& m, const double* boxMin, const double* boxMax)
{
    // Builds the maximum axis by axis from the matrix's z row instead of mapping eight corners:
    // each axis adds whichever end of the box gives more. With the row 1, -2, 0, -5 and a box from
    // 0 to 1, the result is -5 + 1 + 0 + 0 = -4.
    double depth = m(2, 3);
    for (int a = 0; a < 3; ++a)
        depth += std::max(m(2, a) * boxMin[a], m(2, a) * boxMax[a]);
    return depth;
}
