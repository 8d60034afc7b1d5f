/*
 * Checks the polygon, plane-slab and hexahedron routines of CGeometry against results worked out
 * by hand or by a second, simpler method. Polygons come from small tables and from seeded random
 * stars, go through a triangulation or a split, and come back as corner numbers, three a triangle,
 * which expectTiles measures against the outline they came from. The flat helpers use only x and
 * y, so shapes on a tilted plane are compared by expected indices or by their area in space
 * instead.
 */
#include "core/CGeometry.h"
#include "core/DVector3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
QVector<DVector3D> polygon2D(std::initializer_list<std::pair<double, double>> points)
{
    QVector<DVector3D> polygon;
    for (const auto& p : points)
        polygon.append(DVector3D(p.first, p.second, 0.0));
    return polygon;
}

// Sums the cross products of neighbouring corners, which is twice the signed area, and drops the
// sign so that either winding gives the same result. The L shape used below sums to 6 and gives 3.
double shoelaceArea(const QVector<DVector3D>& polygon)
{
    double twice = 0.0;
    for (int i = 0; i < polygon.size(); ++i) {
        const DVector3D& a = polygon[i];
        const DVector3D& b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2.0;
}

// Even-odd test: a ray from the point towards greater x flips the answer at each side it crosses.
// It suits concave outlines and either winding, but a point exactly on a side may come out either
// way.
bool insidePolygon(const QVector<DVector3D>& polygon, double x, double y)
{
    bool inside = false;
    for (int i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const DVector3D& a = polygon[i];
        const DVector3D& b = polygon[j];
        // Strictly above against not above puts a corner at height y in just one of the two kinds,
        // so an outline passing the ray there is counted once. Level sides drop out too, so b.y -
        // a.y is not zero when the division is reached.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

double triangleArea2D(const DVector3D& a, const DVector3D& b, const DVector3D& c)
{
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
}

// Checks that the triangles tile the polygon: their areas add up to the
// polygon's and each lies inside it.
void expectTiles(const QVector<DVector3D>& polygon, const QVector<qint64>& triangles, const std::string& name)
{
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller goes on
    // with its next statement.
    ASSERT_EQ(triangles.size() % 3, 0) << name;
    double sum = 0.0;
    for (int t = 0; t < triangles.size(); t += 3) {
        for (int c = 0; c < 3; ++c)
            ASSERT_TRUE(triangles[t + c] >= 0 && triangles[t + c] < polygon.size()) << name;
        const DVector3D& a = polygon[triangles[t]];
        const DVector3D& b = polygon[triangles[t + 1]];
        const DVector3D& c = polygon[triangles[t + 2]];
        const double area = triangleArea2D(a, b, c);
        sum += area;
        // A triangle of nearly no area may have its centre on the outline, where the even-odd test
        // can go either way, so only its share of the sum is used.
        if (area > 1e-9) {
            const DVector3D centre = (a + b + c) * (1.0 / 3.0);
            EXPECT_TRUE(insidePolygon(polygon, centre.x, centre.y)) << name << " triangle " << t / 3;
        }
    }
    const double expected = shoelaceArea(polygon);
    EXPECT_NEAR(sum, expected, 1e-9 * std::max(1.0, expected)) << name;
}

// Places n corners at equal steps of angle around the origin, each at its own random distance
// between 0.2 and 1. As the angle moves one way only, the sides do not cross for the corner counts
// used here. The fixed seed makes a failure repeatable.
QVector<DVector3D> starPolygon(int n, unsigned seed, bool clockwise)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> radius(0.2, 1.0);
    QVector<DVector3D> polygon;
    for (int i = 0; i < n; ++i) {
        const double angle = (clockwise ? -2.0 : 2.0) * M_PI * i / n;
        const double r = radius(random);
        polygon.append(DVector3D(r * std::cos(angle), r * std::sin(angle), 0.0));
    }
    return polygon;
}
} // namespace

TEST(CGeometry, ConvertsPlanarPolygonIntoItsPlane)
{
    // The first corner becomes the origin, the first side the x axis, and y points to the side the
    // polygon turns to. Here the first side runs along +y and the next along -x, so the third
    // corner, offset by (-2, 2, 0), becomes (2, 2, 0).
    const QVector<DVector3D> square = {DVector3D(1, 1, 5), DVector3D(1, 3, 5), DVector3D(-1, 3, 5),
                                       DVector3D(-1, 1, 5)};
    const QVector<DVector3D> expected = {DVector3D(0, 0, 0), DVector3D(2, 0, 0), DVector3D(2, 2, 0),
                                         DVector3D(0, 2, 0)};
    EXPECT_EQ(CGeometry::convertPolygonTo2D(square), expected);

    const QVector<DVector3D> two = {DVector3D(1, 2, 3), DVector3D(4, 5, 6)};
    EXPECT_EQ(CGeometry::convertPolygonTo2D(two), two);
}

TEST(CGeometry, TriangulatesConvexQuadrilateralAndLShape)
{
    const QVector<DVector3D> quad = {DVector3D(0, 0, 1), DVector3D(2, 0, 1), DVector3D(2, 1, 1), DVector3D(0, 1, 1)};
    QVector<qint64> triangles = CGeometry::triangulatePolygon(quad);
    ASSERT_EQ(triangles.size(), 6);
    for (qint64 v = 0; v < 4; ++v)
        EXPECT_TRUE(triangles.contains(v)) << v;

    const QVector<DVector3D> lShape = polygon2D({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    triangles = CGeometry::triangulatePolygon(lShape);
    EXPECT_EQ(triangles.size(), 12);
    expectTiles(lShape, triangles, "L shape");
}

TEST(CGeometry, TriangulationCoversExactlyThePolygon)
{
    struct SCase
    {
        std::string name;
        QVector<DVector3D> polygon;
    };
    // Holds both windings, notches and corners in line with a side or a diagonal. The order
    // matters: the area check at the end of the test reads the case at index 1.
    QVector<SCase> cases = {
        {"L shape", polygon2D({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}})},
        // A vertex on the extension of the first ear's diagonal (area 17.75).
        {"vertex beyond diagonal",
         polygon2D({{0, 0}, {1, -1}, {3, -1}, {3, -4}, {1, -3}, {0.5, -5}, {4, -6}, {4, 2}, {1, 1}})},
        {"clockwise L", polygon2D({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}})},
        {"comb",
         polygon2D({{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}})},
        {"collinear vertices", polygon2D({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}})},
        {"vertex on diagonal", polygon2D({{0, 0}, {2, -1}, {4, 0}, {2, 1}, {2, 0}, {1, 1}})},
        {"spiral", polygon2D({{0, 0},
                              {6, 0},
                              {6, 6},
                              {1, 6},
                              {1, 2},
                              {4, 2},
                              {4, 4},
                              {3, 4},
                              {3, 3},
                              {2, 3},
                              {2, 5},
                              {5, 5},
                              {5, 1},
                              {0, 1}})},
    };
    for (unsigned seed = 1; seed <= 20; ++seed)
        cases.append({"star " + std::to_string(seed), starPolygon(5 + int(seed) * 3, seed, seed % 2 == 0)});

    // With no ids given the result holds corner indices, which is what expectTiles looks up in the
    // polygon.
    for (const SCase& c : cases)
        expectTiles(c.polygon, CGeometry::triangulate2DPolygon(c.polygon, {}), c.name);
    EXPECT_NEAR(shoelaceArea(cases[1].polygon), 17.75, 1e-12);
}

TEST(CGeometry, TriangulatesLargePolygonWithoutRecursion)
{
    // One split per ear: a recursive implementation would nest this deep.
    const QVector<DVector3D> polygon = starPolygon(6000, 7, false);
    const QVector<qint64> triangles = CGeometry::triangulate2DPolygon(polygon, {});
    // 6000 corners give 5998 triangles and 17994 indices; the exact count means that no triangle
    // was dropped as degenerate.
    EXPECT_EQ(triangles.size(), 3 * (polygon.size() - 2));
    expectTiles(polygon, triangles, "large star");
}

TEST(CGeometry, TriangulationCarriesIdsAndDropsDegenerateTriangles)
{
    const QVector<DVector3D> triangle = polygon2D({{0, 0}, {1, 0}, {0, 1}});
    EXPECT_EQ(CGeometry::triangulate2DPolygon(triangle, {10, 11, 12}), QVector<qint64>({10, 11, 12}));
    // Missing ids default to vertex indices.
    EXPECT_EQ(CGeometry::triangulate2DPolygon(triangle, {10}), QVector<qint64>({10, 1, 2}));
    // The third corner repeats the first, so the only triangle has no area and is left out. The
    // next two calls have fewer than three corners.
    EXPECT_TRUE(CGeometry::triangulate2DPolygon(polygon2D({{0, 0}, {1, 0}, {0, 0}}), {}).isEmpty());
    EXPECT_TRUE(CGeometry::triangulate2DPolygon(polygon2D({{0, 0}, {1, 0}}), {}).isEmpty());
    EXPECT_TRUE(CGeometry::triangulatePolygon({}).isEmpty());

    const QVector<DVector3D> quad = polygon2D({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    const QVector<qint64> ids = CGeometry::triangulate2DPolygon(quad, {100, 101, 102, 103});
    ASSERT_EQ(ids.size(), 6);
    for (qint64 id : ids)
        EXPECT_TRUE(id >= 100 && id <= 103) << id;
}

TEST(CGeometry, SegmentSignFollowsSignBit)
{
    struct SCase
    {
        DVector3D p, a, b;
        qint64 sign;
    };
    // The first two points lie left and right of the direction from a to b and give 1 and -1. The
    // collinear ones give 1 or -1 as well, not 0, so rearranging the formula in getSegmentSign can
    // change results through the sign of a zero alone.
    const SCase cases[] = {
        {DVector3D(0, 1, 0), DVector3D(0, 0, 0), DVector3D(1, 0, 0), 1},
        {DVector3D(0, -1, 0), DVector3D(0, 0, 0), DVector3D(1, 0, 0), -1},
        // Collinear: the sign of the zero decides.
        {DVector3D(2, 0, 0), DVector3D(0, 0, 0), DVector3D(1, 0, 0), 1},
        {DVector3D(-1, 0, 0), DVector3D(1, 0, 0), DVector3D(0, 0, 0), -1},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CGeometry::getSegmentSign(c.p, c.a, c.b), c.sign) << c.p.toString(" ").toStdString();
}

TEST(CGeometry, ConvexityOfPolygons)
{
    EXPECT_TRUE(CGeometry::isConvex2DPolygon(polygon2D({{0, 0}, {5, 1}, {-3, 7}})));
    EXPECT_TRUE(CGeometry::isConvex2DPolygon(polygon2D({{0, 0}, {2, 0}, {2, 2}, {0, 2}})));
    EXPECT_TRUE(CGeometry::isConvex2DPolygon(polygon2D({{0, 0}, {0, 2}, {2, 2}, {2, 0}})));
    EXPECT_FALSE(CGeometry::isConvex2DPolygon(polygon2D({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}})));
}

TEST(CGeometry, AreaBetweenPlanesIsTheClippedArea)
{
    const double normal[3] = {0, 0, 1};
    const double offsets[3] = {0, -1, -2}; // the planes z = 0, 1, 2
    // The triangle has area 1.5 and rises from z = 0 to z = 2. A cut at z = 1 leaves a tip of half
    // the height, so a quarter of the area lies in the first slab and three quarters in the
    // second.
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 2}, c[3] = {0, 1, 2};
    // Three planes bound two slabs, so this array is one shorter than the list of offsets. The
    // routine adds to what is there, so it has to start at zero.
    double areas[2] = {0, 0};
    CGeometry::calculateAreaBetweenPlanes(3, normal, offsets, areas, a, b, c);
    EXPECT_NEAR(areas[0], 0.25 * 1.5, 1e-12);
    EXPECT_NEAR(areas[1], 0.75 * 1.5, 1e-12);

    // Shares add up; the corner order does not matter.
    CGeometry::calculateAreaBetweenPlanes(3, normal, offsets, areas, c, a, b);
    EXPECT_NEAR(areas[0], 0.75, 1e-12);
    EXPECT_NEAR(areas[1], 2.25, 1e-12);

    // Above the last plane nothing is added; part before the first is dropped.
    const double high[3][3] = {{0, 0, 2.5}, {1, 0, 3}, {0, 1, 4}};
    // The low triangle runs from a corner at z = -1 to an edge at z = 1. The tip below z = 0 is a
    // quarter of it and is dropped; the edge only touches the second slab.
    const double low[3][3] = {{0, 0, -1}, {1, 0, 1}, {0, 1, 1}};
    double more[2] = {0, 0};
    CGeometry::calculateAreaBetweenPlanes(3, normal, offsets, more, high[0], high[1], high[2]);
    EXPECT_EQ(more[0], 0.0);
    EXPECT_EQ(more[1], 0.0);
    CGeometry::calculateAreaBetweenPlanes(3, normal, offsets, more, low[0], low[1], low[2]);
    const double lowArea = DVector3D::triangleArea(low[0], low[1], low[2]);
    EXPECT_NEAR(more[0], 0.75 * lowArea, 1e-12);
    EXPECT_EQ(more[1], 0.0);

    // Fewer than two planes: nothing.
    double none = 0.0;
    CGeometry::calculateAreaBetweenPlanes(1, normal, offsets, &none, a, b, c);
    EXPECT_EQ(none, 0.0);
}

TEST(CGeometry, AreaBetweenPlanesWithCornersOnPlanes)
{
    // A plane is where normal . p + offset = 0, so an offset of 2 with a normal of length 2 puts
    // it at z = -1. The slabs therefore run downwards, opposite to the test above.
    const double normal[3] = {0, 0, 2};     // not normalised
    const double offsets[4] = {0, 2, 4, 6}; // ascending: z = 0, -1, -2, -3
    struct SCase
    {
        const char* name;
        double corners[3][3];
        double share[3]; // of the whole triangle's area, per slab
    };
    // A triangle lying in a plane counts for the slab that begins there: z = -1 goes to slab 1. In
    // the last case the parts within 1, 2, 3 and 4 of the apex are 1, 4, 9 and 16 of 25, and their
    // differences are the shares 3, 5 and 7; the rest lies outside the planes.
    const SCase cases[] = {
        {"one corner on an inner plane", {{0, 0, -1}, {2, 0, -0.5}, {0, 2, -1.5}}, {0.5, 0.5, 0}},
        {"flat in an inner plane", {{0, 0, -1}, {2, 0, -1}, {0, 2, -1}}, {0, 1, 0}},
        {"flat in the first plane", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {1, 0, 0}},
        {"edge on the last plane", {{0, 0, -3}, {2, 0, -3}, {0, 0, -2}}, {0, 0, 1}},
        // Apex at z = 1, base at z = -4: the part within distance t of the apex is (t / 5)^2.
        {"spanning every slab", {{0, 0, 1}, {1, 0, -4}, {0, 1, -4}}, {3.0 / 25, 5.0 / 25, 7.0 / 25}},
    };
    for (const SCase& c : cases) {
        double areas[3] = {0, 0, 0};
        CGeometry::calculateAreaBetweenPlanes(4, normal, offsets, areas, c.corners[0], c.corners[1], c.corners[2]);
        const double whole = DVector3D::triangleArea(c.corners[0], c.corners[1], c.corners[2]);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(areas[k], whole * c.share[k], 1e-12) << c.name << " slab " << k;
    }
}

namespace
{
// The triangles splitPolygon gives, as indices three a triangle.
QVector<qint64> splitInto(const QVector<DVector3D>& polygon, const DVector3D& normal, int& from)
{
    // The lower bound of 0 keeps a polygon of fewer than three corners from turning into a huge
    // unsigned size.
    std::vector<int> corners(3 * size_t(std::max(0, polygon.size() - 2)));
    // splitPolygon writes into an array the caller has to size, and returns the corner its fan
    // starts from, or -1 when it cut ears.
    from = CGeometry::splitPolygon(polygon.constData(), polygon.size(), normal, corners.data());
    QVector<qint64> triangles;
    for (int corner : corners)
        triangles.append(corner);
    return triangles;
}

// Twice the signed area of a triangle in the x-y plane.
double turn2D(const DVector3D& a, const DVector3D& b, const DVector3D& c)
{
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}
} // namespace

// A polygon is split into triangles inside it that turn as it does: a convex
// one by the fan from its first corner, a dart by the diagonal from its
// reflex corner (or the one across from it), a polygon no fan covers by ears, either way round and seen
// from either side.
TEST(CGeometry, SplittingAPolygonKeepsItsTrianglesInside)
{
    struct SCase
    {
        std::string name;
        QVector<DVector3D> polygon;
        int from; // the fan's corner, -1 for ears, -2 for any
    };
    // A fan needs a corner from which no triangle turns backwards. In the L shape started beside
    // its reflex corner, the triangle (2, 1), (1, 1), (1, 2) from corner 0 turns clockwise in a
    // counterclockwise outline, so corner 1 is expected. A dart with reflex corner 2 gives 0, the
    // other end of the same diagonal.
    QVector<SCase> cases = {
        {"square", polygon2D({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 0},
        {"hexagon with corners in line", polygon2D({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}), 0},
        {"dart, reflex corner 0", polygon2D({{0.6, 0.6}, {1, 0}, {1, 1}, {0, 1}}), 0},
        {"dart, reflex corner 1", polygon2D({{0, 0}, {0.4, 0.6}, {1, 1}, {0, 1}}), 1},
        {"dart, reflex corner 2", polygon2D({{0, 0}, {1, 0}, {0.4, 0.4}, {0, 1}}), 0},
        {"dart, reflex corner 3", polygon2D({{0, 0}, {1, 0}, {1, 1}, {0.6, 0.4}}), 1},
        {"dart, clockwise", polygon2D({{0, 0}, {0, 1}, {1, 1}, {0.6, 0.4}, {1, 0}}), -2},
        {"L shape", polygon2D({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}), 0},
        {"L shape from beside its reflex corner", polygon2D({{2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}, {2, 0}}), 1},
        {"comb",
         polygon2D({{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}),
         -1},
        {"spiral", polygon2D({{0, 0}, {6, 0}, {6, 6}, {1, 6}, {1, 2}, {4, 2}, {4, 4}, {3, 4}, {3, 3}, {2, 3}, {2, 5},
                              {5, 5}, {5, 1}, {0, 1}}),
         -1},
    };
    for (unsigned seed = 1; seed <= 20; ++seed)
        cases.append({"star " + std::to_string(seed), starPolygon(5 + int(seed) * 3, seed, seed % 2 == 0), -2});
    for (const SCase& c : cases) {
        // The fan from corner 0 sums to twice the signed area even for a concave outline, because
        // parts reaching outside are cancelled by triangles turning the other way. Only the sign
        // is used.
        double winding = 0.0;
        for (int m = 1; m + 1 < c.polygon.size(); ++m)
            winding += turn2D(c.polygon[0], c.polygon[m], c.polygon[m + 1]);
        for (const double side : {1.0, -1.0}) {
            int from = -3;
            const QVector<qint64> triangles = splitInto(c.polygon, DVector3D(0, 0, side), from);
            ASSERT_EQ(triangles.size(), 3 * (c.polygon.size() - 2)) << c.name;
            expectTiles(c.polygon, triangles, c.name);
            if (c.from != -2)
                EXPECT_EQ(from, c.from) << c.name << " " << side;
            for (int t = 0; t < triangles.size(); t += 3) {
                const double turn = turn2D(c.polygon[int(triangles[t])], c.polygon[int(triangles[t + 1])],
                                           c.polygon[int(triangles[t + 2])]);
                // A product of at least zero means the triangle turns as the outline does or is
                // flat, as (0, 0), (1, 0), (2, 0) is in the hexagon.
                EXPECT_GE(turn * winding, 0.0) << c.name << " triangle " << t / 3;
            }
        }
    }
}

// The same in a plane across any normal, far from the origin: a dart on a
// tilted plane splits along its inner diagonal, and only the convex polygon
// is convex.
TEST(CGeometry, SplittingFollowsThePlaneOfThePolygon)
{
    // u and v are perpendicular unit vectors, so placing a flat shape in their plane keeps its
    // lengths, angles and areas.
    const DVector3D u = DVector3D(1, 2, 2) * (1.0 / 3.0), v = DVector3D(2, 1, -2) * (1.0 / 3.0);
    const DVector3D normal = DVector3D::crossProduct(u, v);
    // At these coordinates neighbouring doubles are up to about 5e-10 apart, so the corners come
    // out slightly off the plane and the split has to put up with that.
    const DVector3D far(1e6, -2e6, 3e6);
    auto placed = [&](const QVector<DVector3D>& flat) {
        QVector<DVector3D> polygon;
        for (const DVector3D& p : flat)
            polygon.append(far + u * p.x + v * p.y);
        return polygon;
    };
    const QVector<DVector3D> dart = placed(polygon2D({{0, 0}, {1, 0}, {0.4, 0.4}, {0, 1}}));
    const QVector<DVector3D> square = placed(polygon2D({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_FALSE(CGeometry::isConvexPolygon(dart.constData(), 4, normal));
    EXPECT_TRUE(CGeometry::isConvexPolygon(square.constData(), 4, normal));
    EXPECT_TRUE(CGeometry::isConvexPolygon(square.constData(), 4, normal * -1.0));
    int from = -3;
    const QVector<qint64> triangles = splitInto(dart, normal, from);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(triangles, QVector<qint64>({0, 1, 2, 0, 2, 3}));
    // With the reflex corner at 3 the inner diagonal joins 1 and 3, and the fan starts at the
    // lower of the two.
    const QVector<qint64> other = splitInto(placed(polygon2D({{0, 0}, {1, 0}, {1, 1}, {0.6, 0.4}})), normal, from);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(other, QVector<qint64>({1, 2, 3, 1, 3, 0}));
    double area = 0.0;
    // Measured in space from the address of x, which needs x, y and z to lie next to each other.
    // The tolerance leaves room for the rounding of the large coordinates.
    for (int t = 0; t < 6; t += 3)
        area += DVector3D::triangleArea(&dart[int(triangles[t])].x, &dart[int(triangles[t + 1])].x,
                                        &dart[int(triangles[t + 2])].x);
    EXPECT_NEAR(area, 0.4, 1e-9);
}

// A quadrilateral is split as seen along its mean normal: a concave one, planar
// or warped by any amount, on the diagonal through its reflex corner, a convex
// one on the diagonal from its first corner, tilted and far from the origin
// alike; one whose sides cross keeps the latter and says so.
TEST(CGeometry, AQuadrilateralSplitsInsideItAsSeenAlongItsMeanNormal)
{
    struct SCase
    {
        const char* name;
        QVector<DVector3D> flat;
        std::vector<int> triangles;
        bool simple;
    };
    const std::vector<int> fromFirst{0, 1, 2, 0, 2, 3}, fromSecond{1, 2, 3, 1, 3, 0};
    // The first bow-tie has unequal halves, so a signed area of -0.25 remains to give it a mean
    // normal. In the second the halves cancel to zero.
    const SCase cases[] = {
        {"square", polygon2D({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), fromFirst, true},
        {"dart, reflex corner 0", polygon2D({{0.6, 0.6}, {1, 0}, {1, 1}, {0, 1}}), fromFirst, true},
        {"dart, reflex corner 1", polygon2D({{0, 0}, {0.4, 0.6}, {1, 1}, {0, 1}}), fromSecond, true},
        {"dart, reflex corner 2", polygon2D({{0, 0}, {1, 0}, {0.4, 0.4}, {0, 1}}), fromFirst, true},
        {"dart, reflex corner 3", polygon2D({{0, 0}, {1, 0}, {1, 1}, {0.6, 0.4}}), fromSecond, true},
        {"dart, clockwise", polygon2D({{0, 0}, {0, 1}, {1, 1}, {0.4, 0.6}}), fromSecond, true},
        {"two corners at one place", polygon2D({{0, 0}, {1, 0}, {1, 0}, {0, 1}}), fromFirst, true},
        {"bow-tie", polygon2D({{0, 0}, {1, 0}, {0, 1}, {1.5, 1}}), fromFirst, false},
        // (Warped, its mean normal lies across the plane it was in.)
        {"bow-tie of no mean normal", polygon2D({{0, 0}, {1, 0}, {0, 1}, {1, 1}}), fromFirst, false},
    };
    const DVector3D u = DVector3D(1, 2, 2) * (1.0 / 3.0), v = DVector3D(2, 1, -2) * (1.0 / 3.0);
    const DVector3D normal = DVector3D::crossProduct(u, v);
    for (const SCase& c : cases) {
        for (const DVector3D& origin : {DVector3D(), DVector3D(1e6, -2e6, 3e6)}) {
            for (const double warp : {0.0, 1e-9, 1e-7, 1e-5, 1e-3}) {
                if (warp > 0.0 && std::string(c.name) == "bow-tie of no mean normal")
                    continue;
                // Every corner out of the plane by its own part of the warp times the diagonal.
                QVector<DVector3D> corners;
                // The corners move by 1, -1, 3 and -2 times warp times the square root of 2, which
                // bends the square and does not merely tilt it. At a warp of 1e-3 corner 2 moves
                // by about 0.0042.
                for (int m = 0; m < 4; ++m)
                    corners.append(origin + u * c.flat[m].x + v * c.flat[m].y +
                                   normal * (warp * std::sqrt(2.0) * (m % 2 == 0 ? 1.0 : -0.5) * (m + 1)));
                int triangles[6];
                EXPECT_EQ(CGeometry::splitQuadrilateral(corners.constData(), triangles), c.simple)
                    << c.name << " warp " << warp;
                EXPECT_EQ(std::vector<int>(triangles, triangles + 6), c.triangles) << c.name << " warp " << warp;
            }
        }
    }
}

// Two sides of a polygon that share no corner cross where each has the other's
// ends on its two sides; touching or lying in line is no crossing.
TEST(CGeometry, SidesCrossOnlyAcrossEachOther)
{
    const DVector3D up(0, 0, 1);
    // In the folded hexagon the side from (1, 1) to (1, -1) cuts the first side at (1, 0). With a
    // corner on another side, (1, 0) only touches that side, which does not count.
    struct SCase
    {
        const char* name;
        QVector<DVector3D> polygon;
        bool cross;
    } cases[] = {
        {"square", polygon2D({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), false},
        {"dart", polygon2D({{0, 0}, {1, 0}, {0.4, 0.4}, {0, 1}}), false},
        {"bow-tie", polygon2D({{0, 0}, {1, 0}, {0, 1}, {1, 1}}), true},
        {"hexagon folded over", polygon2D({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, -1}, {0, -1}}), true},
        {"a corner on another side", polygon2D({{0, 0}, {2, 0}, {1, 0}, {1, 1}}), false},
        {"triangle", polygon2D({{0, 0}, {1, 0}, {0, 1}}), false},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CGeometry::sidesCross(c.polygon.constData(), c.polygon.size(), up), c.cross) << c.name;
        EXPECT_EQ(CGeometry::sidesCross(c.polygon.constData(), c.polygon.size(), up * -1.0), c.cross) << c.name;
    }
}

namespace
{
// The volume of a trilinear cell by Gauss's rule of two points a direction,
// exact for its Jacobian (of degree two in each direction).
double gaussVolume(const DVector3D (&corners)[8])
{
    // The points lie at about 0.211 and 0.789 on the interval 0 to 1. Each has weight 1/2 in its
    // direction, which gives the factor 0.125 for a sample in three directions.
    const double g[2] = {0.5 - 0.5 / std::sqrt(3.0), 0.5 + 0.5 / std::sqrt(3.0)};
    double volume = 0.0;
    for (double s : g)
        for (double t : g)
            for (double r : g) {
                const double at[3] = {s, t, r};
                DVector3D d[3];
                for (int c = 0; c < 8; ++c) {
                    for (int a = 0; a < 3; ++a) {
                        // Bit a of the corner number tells at which end of direction a the corner
                        // lies. The derivative of its trilinear weight along a is +1 or -1 times
                        // its plain weights in the other two directions.
                        double w = ((c >> a) & 1) ? 1.0 : -1.0;
                        for (int b = 0; b < 3; ++b)
                            if (b != a)
                                w *= ((c >> b) & 1) ? at[b] : 1.0 - at[b];
                        d[a] = d[a] + corners[c] * w;
                    }
                }
                volume += 0.125 * (DVector3D::crossProduct(d[0], d[1]).x * d[2].x +
                                   DVector3D::crossProduct(d[0], d[1]).y * d[2].y +
                                   DVector3D::crossProduct(d[0], d[1]).z * d[2].z);
            }
    return volume;
}
} // namespace

// The signed volume of a hexahedron is the integral of its trilinear map's
// Jacobian: a unit cube 1, turned over -1, and a twisted, warped cell far
// from the origin as a quadrature gives it.
TEST(CGeometry, AHexahedronsVolumeHasTheSignOfItsHandedness)
{
    DVector3D cube[8];
    // Bits 0, 1 and 2 of the corner number are x, y and z, so corner 2 is (0, 1, 0) and corner 3
    // is (1, 1, 0); the corners do not run round a face.
    for (int c = 0; c < 8; ++c)
        cube[c] = DVector3D(c & 1, (c >> 1) & 1, (c >> 2) & 1);
    EXPECT_NEAR(CGeometry::hexahedronVolume(cube), 1.0, 1e-15);
    DVector3D mirrored[8];
    for (int c = 0; c < 8; ++c)
        mirrored[c] = DVector3D(-cube[c].x, cube[c].y, cube[c].z);
    EXPECT_NEAR(CGeometry::hexahedronVolume(mirrored), -1.0, 1e-15);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> move(-0.3, 0.3);
    for (int n = 0; n < 20; ++n) {
        DVector3D twisted[8];
        const DVector3D far = n % 2 ? DVector3D(1e6, 2e6, -1e6) : DVector3D();
        for (int c = 0; c < 8; ++c)
            twisted[c] = cube[c] + DVector3D(move(random), move(random), move(random));
        // Taken before the shift, so that the reference is free of the rounding the large
        // coordinates bring.
        const double expected = gaussVolume(twisted);
        for (DVector3D& corner : twisted)
            corner = corner + far;
        EXPECT_NEAR(CGeometry::hexahedronVolume(twisted), expected, n % 2 ? 1e-9 : 1e-14) << n;
    }
}
