/*
 * Checks the CIntersect tests of a cursor, as a point, circle or rectangle, against points,
 * segments, triangles, quadrilaterals and boxes, and the depth found along a view ray. The 2D
 * forms use x and y and ignore z; the view forms first map the item with a matrix and leave the
 * cursor as it is. The radius passed to the circle tests on segments and triangles is squared,
 * while CircleCube takes it plain, so the two kinds of number are not interchangeable.
 */
#include "core/CIntersect.h"
#include "core/DMatrix4x4.h"
#include "core/DVector3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

TEST(CIntersect, PointTriangleIncludesBorderAndRejectsCoincidentCorners)
{
    // A right triangle with the hypotenuse x + y = 4; the interior point at z = 7 shows that depth
    // is ignored.
    const double a[3] = {0, 0, 0}, b[3] = {4, 0, 0}, c[3] = {0, 4, 0};
    struct SCase
    {
        const char* name;
        double p[3];
        bool inside;
    };
    const SCase cases[] = {
        {"interior", {1, 1, 7}, true},    {"on an edge", {2, 0, 0}, true}, {"on the hypotenuse", {2, 2, 0}, true},
        {"on a corner", {4, 0, 0}, true}, {"outside", {3, 3, 0}, false},   {"beyond a corner", {-0.1, 0, 0}, false},
    };
    for (const SCase& s : cases) {
        EXPECT_EQ(CIntersect::PointTriangle2D(s.p, a, b, c), s.inside) << s.name;
        EXPECT_EQ(CIntersect::PointTriangle2D(s.p, a, c, b), s.inside) << s.name << " (other winding)";
    }

    // Two corners equal in x and y: degenerate, even at the corner itself.
    const double same[3] = {0, 0, 5};
    EXPECT_FALSE(CIntersect::PointTriangle2D(a, a, same, c));
    // Collinear but distinct corners still accept points on their line.
    const double l0[3] = {0, 0, 0}, l1[3] = {1, 0, 0}, l2[3] = {2, 0, 0};
    const double on[3] = {1.5, 0, 0}, off[3] = {1, 1, 0};
    EXPECT_TRUE(CIntersect::PointTriangle2D(on, l0, l1, l2));
    EXPECT_FALSE(CIntersect::PointTriangle2D(off, l0, l1, l2));
}

TEST(CIntersect, BarycentricFactors)
{
    const double a[3] = {1, 1, 0}, b[3] = {5, 1, 0}, c[3] = {1, 3, 0};
    double out[3] = {-1, -1, -1};
    EXPECT_TRUE(CIntersect::PointTriangle2DFactor(a, a, b, c, out));
    EXPECT_EQ(DVector3D(out), DVector3D(1, 0, 0));

    const double mid[3] = {3, 2, 0};
    EXPECT_TRUE(CIntersect::PointTriangle2DFactor(mid, a, b, c, out));
    EXPECT_EQ(DVector3D(out), DVector3D(0, 0.5, 0.5));

    // The factors are written even though the point is outside: (5, 3) = -1 * (1, 1) + 1 * (5, 1)
    // + 1 * (1, 3). The negative factor marks the corner whose opposite side was passed.
    const double outside[3] = {5, 3, 0};
    EXPECT_FALSE(CIntersect::PointTriangle2DFactor(outside, a, b, c, out));
    EXPECT_EQ(DVector3D(out), DVector3D(-1, 1, 1));

    // Degenerate triangles leave out untouched.
    const double collinear[3] = {9, 1, 0};
    double untouched[3] = {7, 7, 7};
    EXPECT_FALSE(CIntersect::PointTriangle2DFactor(mid, a, b, collinear, untouched));
    EXPECT_FALSE(CIntersect::PointTriangle2DFactor(mid, a, a, c, untouched));
    EXPECT_EQ(DVector3D(untouched), DVector3D(7, 7, 7));
}

TEST(CIntersect, AxisLinesAgainstSegments)
{
    // A segment running along the line is no hit, while one ending on it is, even at the end of
    // the range as at (1, 2). The segment from (0, 3) to (2, 5) meets x = 1 at y = 4 and misses.
    struct SCase
    {
        const char* name;
        double p[3], q[3];
        bool hit;
    };
    // The vertical line x = 1 over y in [0, 2].
    const SCase cases[] = {
        {"crossing at y = 1", {0, 0, 0}, {2, 2, 0}, true},   {"lying on the line", {1, 1, 0}, {1, 3, 0}, false},
        {"ending on the line", {0, 2, 0}, {1, 2, 0}, true},  {"crossing above the range", {0, 3, 0}, {2, 5, 0}, false},
        {"wholly on one side", {2, 0, 0}, {3, 1, 0}, false},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CIntersect::XPlaneLine2D(1.0, 0.0, 2.0, c.p, c.q), c.hit) << c.name;
        // The same with x and y exchanged.
        const double p[3] = {c.p[1], c.p[0], 0}, q[3] = {c.q[1], c.q[0], 0};
        EXPECT_EQ(CIntersect::YPlaneLine2D(1.0, 0.0, 2.0, p, q), c.hit) << c.name;
    }
}

TEST(CIntersect, CircleAgainstPointsAndSegments)
{
    const double c[3] = {5, 1, 0};
    const double p[3] = {0, 0, 0}, q[3] = {10, 0, 0};
    EXPECT_TRUE(CIntersect::CircleLine2D(c, 1.5, p, q));
    EXPECT_FALSE(CIntersect::CircleLine2D(c, 0.5, p, q));
    // Depth does not move the closest point: the 2-D distance is still 1.
    const double deep[3] = {10, 0, 100};
    // Measured in three dimensions the closest point would move to about x = 0.05, some 5 away
    // from the centre on the screen, and this check would fail.
    EXPECT_TRUE(CIntersect::CircleLine2D(c, 1.5, p, deep));
    EXPECT_FALSE(CIntersect::CircleLine2D(c, 0.5, p, deep));
    // Closest point clamped to an end.
    const double far[3] = {12, 1, 0};
    // The closest point is the end (10, 0), at a squared distance of 2 * 2 + 1 * 1 = 5. That is
    // the number compared: 5.0 hits and 4.9 does not.
    EXPECT_TRUE(CIntersect::CircleLine2D(far, 5.0, p, q));
    EXPECT_FALSE(CIntersect::CircleLine2D(far, 4.9, p, q));
    // A segment along the view direction acts as a point.
    const double end[3] = {5, 0, -3}, start[3] = {5, 0, 3};
    EXPECT_TRUE(CIntersect::CircleLine2D(c, 1.0, start, end));
    EXPECT_FALSE(CIntersect::CircleLine2D(c, 0.99, start, end));

    EXPECT_TRUE(CIntersect::CirclePoint2D(c, 1.0, end));
    EXPECT_FALSE(CIntersect::CirclePoint2D(c, 0.99, end));
}

TEST(CIntersect, CircleAgainstTrianglesAndQuads)
{
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0}, d[3] = {0, 10, 0}, e[3] = {10, 10, 0};
    // A small circle wholly inside: no corner or edge within it.
    const double inside[3] = {2, 2, 0};
    // The squared distance to the nearest side is 4, so only a test for the centre inside the
    // triangle can give a hit.
    EXPECT_TRUE(CIntersect::CircleTriangle2D(inside, 0.25, a, b, d));
    EXPECT_TRUE(CIntersect::CircleQuad2D(inside, 0.25, a, b, e, d));
    // Near an edge from outside.
    const double nearEdge[3] = {6, 6, 0};
    // The centre is about 1.41 from the hypotenuse, 2 when squared, so the limits tried lie just
    // above and below 2.
    EXPECT_TRUE(CIntersect::CircleTriangle2D(nearEdge, 2.1, a, b, d));
    EXPECT_FALSE(CIntersect::CircleTriangle2D(nearEdge, 1.9, a, b, d));
    // The quad's second triangle (a, e, d) holds this centre.
    const double upper[3] = {2, 8, 0};
    EXPECT_TRUE(CIntersect::CircleQuad2D(upper, 0.01, a, b, e, d));
    const double away[3] = {20, 20, 0};
    EXPECT_FALSE(CIntersect::CircleQuad2D(away, 1.0, a, b, e, d));
}

TEST(CIntersect, RectangleAgainstSegmentsAndTriangles)
{
    const double lo[3] = {0, 0, 0}, hi[3] = {2, 1, 0};
    struct SCase
    {
        const char* name;
        double p[3], q[3];
        bool hit;
    };
    // The first segment has both ends outside, so testing its ends is not enough; crossings with
    // the sides have to be found as well.
    const SCase segments[] = {
        {"passing through, ends outside", {-1, 0.5, 0}, {3, 0.5, 0}, true},
        {"ending on the border", {3, 3, 0}, {2, 1, 0}, true},
        {"one end inside", {1, 0.5, 0}, {5, 5, 0}, true},
        {"passing by", {-1, 2, 0}, {3, 1.5, 0}, false},
    };
    for (const SCase& s : segments)
        EXPECT_EQ(CIntersect::RectLine2D(lo, hi, s.p, s.q), s.hit) << s.name;

    // A triangle covering the whole rectangle, one wholly inside, one beside it.
    const double big[3][3] = {{-10, -10, 0}, {10, -10, 0}, {0, 10, 0}};
    const double small[3][3] = {{0.5, 0.2, 0}, {1.5, 0.2, 0}, {1, 0.8, 0}};
    const double beside[3][3] = {{3, 0, 0}, {4, 0, 0}, {3, 1, 0}};
    // No corner or side of the big triangle touches the rectangle, so a rectangle corner has to be
    // tested against the triangle; for the small one it is the other way round.
    EXPECT_TRUE(CIntersect::RectTriangle2D(lo, hi, big[0], big[1], big[2]));
    EXPECT_TRUE(CIntersect::RectTriangle2D(lo, hi, small[0], small[1], small[2]));
    EXPECT_FALSE(CIntersect::RectTriangle2D(lo, hi, beside[0], beside[1], beside[2]));
    // A quad whose second triangle alone covers the rectangle.
    const double qa[3] = {-5, -5, 0}, qb[3] = {-4, -5, 0}, qc[3] = {10, 10, 0}, qd[3] = {-5, 10, 0};
    EXPECT_TRUE(CIntersect::RectQuad2D(lo, hi, qa, qb, qc, qd));
}

TEST(CIntersect, BoxesUnderCursors)
{
    const DMatrix4x4 identity;
    const double boxMin[3] = {0, 0, 0}, boxMax[3] = {1, 1, 1};

    const double bigLo[3] = {-1, -1, 0}, bigHi[3] = {2, 2, 0};
    const double cornerLo[3] = {1, 1, 0}, cornerHi[3] = {2, 2, 0};
    const double farLo[3] = {5, 5, 0}, farHi[3] = {6, 6, 0};
    const double innerLo[3] = {0.4, 0.4, 0}, innerHi[3] = {0.6, 0.6, 0};
    // 2 means the projected box lies wholly within the cursor, 1 that they meet only in part, 0
    // that they are apart. Touching in the single point (1, 1) counts as 1, and so does a cursor
    // wholly inside the box.
    EXPECT_EQ(CIntersect::RectCube(identity, bigLo, bigHi, boxMin, boxMax), 2);
    EXPECT_EQ(CIntersect::RectCube(identity, cornerLo, cornerHi, boxMin, boxMax), 1);
    EXPECT_EQ(CIntersect::RectCube(identity, farLo, farHi, boxMin, boxMax), 0);
    EXPECT_EQ(CIntersect::RectCube(identity, innerLo, innerHi, boxMin, boxMax), 1);

    const double centre[3] = {0.5, 0.5, 0};
    const double nearCorner[3] = {1.5, 1.5, 0};
    EXPECT_EQ(CIntersect::CircleCube(identity, centre, 0.75, boxMin, boxMax), 2);
    EXPECT_EQ(CIntersect::CircleCube(identity, centre, 0.1, boxMin, boxMax), 1);
    // The centre is sqrt(0.5), about 0.7071, from the corner (1, 1), so the radius is compared
    // unsquared here: 0.71 reaches the corner and the 0.7 below does not.
    EXPECT_EQ(CIntersect::CircleCube(identity, nearCorner, 0.71, boxMin, boxMax), 1);
    // Within the bounding square of the circle but off the box's corner.
    EXPECT_EQ(CIntersect::CircleCube(identity, nearCorner, 0.7, boxMin, boxMax), 0);
    EXPECT_EQ(CIntersect::CircleCube(identity, farLo, 1.0, boxMin, boxMax), 0);
}

TEST(CIntersect, ViewFormsMapThePrimitiveButNotTheCursor)
{
    DMatrix4x4 view;
    view.Rotate(M_PI / 2, DVector3D(0, 0, 1)); // (x, y) -> (-y, x)
    // Acts after the rotation: (1, 2) turns to (-2, 1) and then moves to (8, 1). Swapping the two
    // calls would change the mapped positions below.
    view.Translate(DVector3D(10, 0, 0));
    const double p[3] = {1, 0, 0}; // maps to (10, 1)
    const double q[3] = {1, 2, 0}; // maps to (8, 1)
    const double c[3] = {10, 1, 0};
    EXPECT_TRUE(CIntersect::CirclePoint(view, c, 1e-12, p));
    EXPECT_FALSE(CIntersect::CirclePoint2D(c, 1e-12, p));

    const double lo[3] = {7.5, 0.5, 0}, hi[3] = {8.5, 1.5, 0};
    EXPECT_TRUE(CIntersect::RectPoint(view, lo, hi, q));
    EXPECT_TRUE(CIntersect::RectLine(view, lo, hi, p, q));
    const double mid[3] = {9, 1, 0};
    EXPECT_TRUE(CIntersect::CircleLine(view, mid, 1e-12, p, q));

    const double a[3] = {0, 0, 0}, b[3] = {0, 4, 0}, d[3] = {-4, 0, 0}; // map to (10,0), (6,0), (10,-4)
    // Mapped, the triangle is bounded by x = 10, y = 0 and x + y = 6, and (9, -1) lies in it with
    // factors 0.5, 0.25 and 0.25.
    const double inside[3] = {9, -1, 0};
    EXPECT_TRUE(CIntersect::PointTriangle(view, inside, a, b, d));
    EXPECT_TRUE(CIntersect::CircleTriangle(view, inside, 0.01, a, b, d));
    const double tlo[3] = {8.9, -1.1, 0}, thi[3] = {9.1, -0.9, 0};
    EXPECT_TRUE(CIntersect::RectTriangle(view, tlo, thi, a, b, d));
    EXPECT_FALSE(CIntersect::PointTriangle2D(inside, a, b, d));
    double out[3];
    EXPECT_TRUE(CIntersect::PointTriangleFactor(view, inside, a, b, d, out));
    EXPECT_NEAR(out[0] + out[1] + out[2], 1.0, 1e-12);

    const double boxMin[3] = {0, 0, 0}, boxMax[3] = {1, 1, 1}; // projects to [9, 10] x [0, 1]
    const double blo[3] = {8.9, -0.1, 0}, bhi[3] = {10.1, 1.1, 0};
    EXPECT_EQ(CIntersect::RectCube(view, blo, bhi, boxMin, boxMax), 2);
    EXPECT_EQ(CIntersect::RectCube(DMatrix4x4(), blo, bhi, boxMin, boxMax), 0);
}

TEST(CIntersect, RayDepthIsTheDepthWhereTheViewRayMeetsTheItemOrPassesNearest)
{
    // A triangle sloping from z = 0 at x = 0 to z = 4 at x = 4, a segment and a point.
    const double a[3] = {0, 0, 0}, b[3] = {4, 0, 4}, c[3] = {0, 4, 0};
    const double* triangle[3] = {a, b, c};
    // In the plane y = 0, seen edge on: its corners project onto the line y = 0.
    const double e0[3] = {0, 0, 1}, e1[3] = {0, 0, 3}, e2[3] = {2, 0, 2};
    const double* edgeOn[3] = {e0, e1, e2};
    const double s0[3] = {1, 1, -2}, s1[3] = {1, 1, 5};
    const double* endOn[2] = {s0, s1};
    const double* point[1] = {s1};
    DMatrix4x4 identity;
    // Seen from -y: x stays, z goes up the screen, depth is -y.
    const DMatrix4x4 sideways(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1);
    // Greater z is nearer the eye, so where several depths are equally close on the screen the
    // greatest is expected: 3 for the edge-on triangle, whose two corners at (0, 0) have z = 1 and
    // 3. The first triangle lies in z = x, so beside its edge the nearest point (2, 2) gives depth
    // 2. The distance is plain, not squared.
    struct SCase
    {
        const char* name;
        // Held by reference, so the matrices have to outlive the table.
        const DMatrix4x4& m;
        double c[3];
        const double* const* p;
        int count;
        double depth;
        double distance;
    };
    const SCase cases[] = {
        {"inside: interpolated", identity, {1, 1, 0}, triangle, 3, 1.0, 0.0},
        {"on a corner", identity, {4, 0, 0}, triangle, 3, 4.0, 0.0},
        {"beside an edge", identity, {3, 3, 0}, triangle, 3, 2.0, std::sqrt(2.0)},
        {"edge on: the nearest of its points in line", identity, {0, -0.5, 0}, edgeOn, 3, 3.0, 0.5},
        {"segment end on: the nearer end", identity, {1, 1, 0}, endOn, 2, 5.0, 0.0},
        {"segment beside the ray", sideways, {1.5, 0, 0}, endOn, 2, -1.0, 0.5},
        {"point", identity, {1, 4, 0}, point, 1, 5.0, 3.0},
    };
    for (const SCase& s : cases) {
        double depth = 0.0, distance = 0.0;
        ASSERT_TRUE(CIntersect::RayDepth(s.m, s.c, s.p, s.count, depth, distance)) << s.name;
        EXPECT_NEAR(depth, s.depth, 1e-12) << s.name;
        EXPECT_NEAR(distance, s.distance, 1e-12) << s.name;
    }
    double depth = 0.0, distance = 0.0;
    EXPECT_FALSE(CIntersect::RayDepth(identity, a, triangle, 0, depth, distance));

    // The nearest corner of a box, turned: nothing in it lies nearer the eye.
    DMatrix4x4 turned;
    turned.Rotate(0.3, DVector3D(1, 2, 0));
    const double lo[3] = {-1, 0, 2}, hi[3] = {1, 3, 2.5};
    double nearest = -1e300;
    for (int k = 0; k < 8; ++k) {
        // The bits of k choose the low or high bound on each axis, which runs through all eight
        // corners. Under a rotation depth is linear over the box, so its greatest value is found
        // at a corner.
        double corner[3] = {k & 1 ? hi[0] : lo[0], k & 2 ? hi[1] : lo[1], k & 4 ? hi[2] : lo[2]};
        turned.Map(corner);
        nearest = std::max(nearest, corner[2]);
    }
    EXPECT_NEAR(CIntersect::BoxNearestDepth(turned, lo, hi), nearest, 1e-12);
}
