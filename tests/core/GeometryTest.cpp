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

bool insidePolygon(const QVector<DVector3D>& polygon, double x, double y)
{
    bool inside = false;
    for (int i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const DVector3D& a = polygon[i];
        const DVector3D& b = polygon[j];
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
        if (area > 1e-9) {
            const DVector3D centre = (a + b + c) * (1.0 / 3.0);
            EXPECT_TRUE(insidePolygon(polygon, centre.x, centre.y)) << name << " triangle " << t / 3;
        }
    }
    const double expected = shoelaceArea(polygon);
    EXPECT_NEAR(sum, expected, 1e-9 * std::max(1.0, expected)) << name;
}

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

    for (const SCase& c : cases)
        expectTiles(c.polygon, CGeometry::triangulate2DPolygon(c.polygon, {}), c.name);
    EXPECT_NEAR(shoelaceArea(cases[1].polygon), 17.75, 1e-12);
}

TEST(CGeometry, TriangulatesLargePolygonWithoutRecursion)
{
    // One split per ear: a recursive implementation would nest this deep.
    const QVector<DVector3D> polygon = starPolygon(6000, 7, false);
    const QVector<qint64> triangles = CGeometry::triangulate2DPolygon(polygon, {});
    EXPECT_EQ(triangles.size(), 3 * (polygon.size() - 2));
    expectTiles(polygon, triangles, "large star");
}

TEST(CGeometry, TriangulationCarriesIdsAndDropsDegenerateTriangles)
{
    const QVector<DVector3D> triangle = polygon2D({{0, 0}, {1, 0}, {0, 1}});
    EXPECT_EQ(CGeometry::triangulate2DPolygon(triangle, {10, 11, 12}), QVector<qint64>({10, 11, 12}));
    // Missing ids default to vertex indices.
    EXPECT_EQ(CGeometry::triangulate2DPolygon(triangle, {10}), QVector<qint64>({10, 1, 2}));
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
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 2}, c[3] = {0, 1, 2};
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
    const double normal[3] = {0, 0, 2};     // not normalised
    const double offsets[4] = {0, 2, 4, 6}; // ascending: z = 0, -1, -2, -3
    struct SCase
    {
        const char* name;
        double corners[3][3];
        double share[3]; // of the whole triangle's area, per slab
    };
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
