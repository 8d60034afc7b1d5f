#include "data/grid/CPlaneCutCover.h"
#include "data/grid/SPlaneCut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// A polygon on the plane z = 0, corners (x, y) in order.
using Polygon = std::vector<std::pair<double, double>>;

// The cut of polygons on z = 0, each with points of its own and its fan
// triangles; all of them faces from above, or none.
std::unique_ptr<SPlaneCut> cutOf(const std::vector<Polygon>& polygons, bool fromAbove)
{
    auto cut = std::make_unique<SPlaneCut>();
    for (const Polygon& corners : polygons) {
        if (fromAbove)
            cut->facesFromAbove.append(cut->polygons.size());
        QVector<qint64> polygon;
        for (const auto& corner : corners) {
            polygon.append(cut->count);
            cut->addPoint(DVector3D(corner.first, corner.second, 0.0), IVector3D(cut->count, 0, 0),
                          IVector3D(cut->count, 0, 0), 1.0);
        }
        for (int m = 1; m + 1 < polygon.size(); ++m)
            cut->triangles.append(IVector3D(polygon.at(0), polygon.at(m), polygon.at(m + 1)));
        cut->polygons.append(polygon);
    }
    cut->trim();
    return cut;
}

// The square [x, x + a] x [y, y + a], counter-clockwise, or clockwise as a mirrored grid gives it.
Polygon square(double x, double y, double a = 1.0, bool mirrored = false)
{
    if (mirrored)
        return {{x, y}, {x, y + a}, {x + a, y + a}, {x + a, y}};
    return {{x, y}, {x + a, y}, {x + a, y + a}, {x, y + a}};
}

// A small triangle whose centre is (x, y).
Polygon around(double x, double y)
{
    return {{x - 0.3, y - 0.1}, {x + 0.3, y - 0.1}, {x, y + 0.2}};
}

// The area of a cut's triangles.
double area(const SPlaneCut& cut)
{
    double sum = 0.0;
    for (const IVector3D& t : cut.triangles)
        sum += 0.5 * DVector3D::crossProduct(cut.points.at(int(t.j)) - cut.points.at(int(t.i)),
                           cut.points.at(int(t.k)) - cut.points.at(int(t.i)))
                         .length();
    return sum;
}

std::vector<Polygon> row(int count, const std::function<Polygon(int)>& polygon)
{
    std::vector<Polygon> polygons;
    for (int n = 0; n < count; ++n)
        polygons.push_back(polygon(n));
    return polygons;
}
} // namespace

// Faces from above over cells below are dropped where their pieces' centres
// lie in a counted triangle below, edges included (those of the bins the
// cover sorts its cells into as well), whatever way the cells run; pieces of
// a face whose centres lie elsewhere stay, and so do the lists' other parts.
TEST(PlaneCutCover, AFaceFromAboveStaysWhereNothingCountedLiesBelow)
{
    const double plane[4] = {0, 0, 1, 0};
    // Eight faces centred on integers, with cells of unit size below: the
    // cover's bins are unit wide from 0, so every centre lies on a bin's edge.
    const std::vector<Polygon> centred = row(9, [](int n) { return around(n, 0.0); });
    struct SCase
    {
        const char* name;
        std::vector<Polygon> below;
        std::vector<Polygon> above;
        std::vector<char> open; // of the points below; empty: all open
        double tolerance;
        int polygons;    // the faces from above that stay (in part or whole)
        double area;     // theirs
        qint64 points;   // theirs
    } cases[] = {
        {"centres on the edges between two cells, and of bins", row(10, [](int n) { return square(n - 1, -0.5); }),
         centred, {}, 0.0, 0, 0.0, 0},
        {"the same within a tolerance", row(10, [](int n) { return square(n - 1, -0.5); }), centred, {}, 1e-9, 0,
         0.0, 0},
        {"centres on the diagonals of the cells",
         row(9, [](int n) { return square(n - 0.5, -0.5); }), centred, {}, 0.0, 0, 0.0, 0},
        {"a mirrored grid below", row(9, [](int n) { return square(n - 0.5, -0.5, 1.0, true); }), centred, {}, 0.0,
         0, 0.0, 0},
        {"every other cell below", row(5, [](int n) { return square(2 * n - 0.5, -0.5); }), centred, {}, 0.0, 4,
         4 * 0.09, 12},
        // A cell collapsed to the segment through the centres, and one to a point on them.
        {"degenerate cells below",
         {{{-0.5, 0.0}, {8.5, 0.0}, {8.5, 0.0}, {-0.5, 0.0}}, {{3.0, 0.0}, {3.0, 0.0}, {3.0, 0.0}}}, centred, {}, 0.0,
         9, 9 * 0.09, 27},
        // The face over a cell whose corner (1, 0) is closed: of the cell's two triangles
        // the one without that corner counts and covers the face's triangle over it.
        {"a cell below counted in part", {square(0, 0)}, {square(0, 0)}, {1, 0, 1, 1}, 0.0, 1, 0.5, 3},
        // 2000 faces in one row, those over the first 1000 cells covered.
        {"faces in one row", row(1000, [](int n) { return square(n, 0.0); }),
         row(2000, [](int n) { return square(n, 0.0); }), {}, 0.0, 1000, 1000.0, 4000},
        {"faces in one column", row(1000, [](int n) { return square(0.0, n); }),
         row(2000, [](int n) { return square(0.0, n); }), {}, 0.0, 1000, 1000.0, 4000},
    };
    for (const SCase& c : cases) {
        std::unique_ptr<SPlaneCut> below = cutOf(c.below, false);
        std::unique_ptr<SPlaneCut> above = cutOf(c.above, true);
        const double belowArea = area(*below);
        const double aboveArea = area(*above);
        const std::vector<char> open = c.open;
        const std::vector<char> dropped = CPlaneCutCover::dropCovered(
            {below.get(), above.get()}, plane, c.tolerance, [&open](int cut) {
                return cut == 0 ? open : std::vector<char>();
            });
        EXPECT_EQ(dropped, std::vector<char>({0, char(c.area < aboveArea ? 1 : 0)})) << c.name;
        EXPECT_EQ(above->polygons.size(), c.polygons) << c.name;
        EXPECT_NEAR(area(*above), c.area, 1e-9) << c.name;
        EXPECT_EQ(above->count, c.points) << c.name;
        // Whatever stays is still a face from above, its triangles and polygons on its own points.
        EXPECT_EQ(above->facesFromAbove.size(), above->polygons.size()) << c.name;
        for (int q = 0; q < above->facesFromAbove.size(); ++q)
            EXPECT_EQ(above->facesFromAbove.at(q), q) << c.name;
        for (const IVector3D& t : above->triangles)
            EXPECT_TRUE(t.i < c.points && t.j < c.points && t.k < c.points) << c.name;
        EXPECT_EQ(below->polygons.size(), int(c.below.size())) << c.name;
        EXPECT_DOUBLE_EQ(area(*below), belowArea) << c.name;
    }
}

// Faces from above of two cuts at one place count once, from the earlier
// cut; where only the later one has faces they stay, and so do they where a
// face of the earlier cut does not count (a closed node).
TEST(PlaneCutCover, FacesFromAboveOfTwoCutsAtOnePlaceCountOnce)
{
    const double plane[4] = {0, 0, 1, 0};
    // Four unit faces over [0, 4] x [0, 1], the corner (4, 1) of the last closed.
    std::unique_ptr<SPlaneCut> first = cutOf(row(4, [](int n) { return square(n, 0.0); }), true);
    // Twelve faces of half the size over [0, 6] x [0, 0.5].
    std::unique_ptr<SPlaneCut> second = cutOf(row(12, [](int n) { return square(0.5 * n, 0.0, 0.5); }), true);
    const std::vector<char> dropped =
        CPlaneCutCover::dropCovered({first.get(), second.get()}, plane, 0.0, [](int cut) {
            std::vector<char> open(16, 1);
            open[14] = 0;
            return cut == 0 ? open : std::vector<char>();
        });
    EXPECT_EQ(dropped, std::vector<char>({0, 1}));
    EXPECT_EQ(first->polygons.size(), 4);
    EXPECT_DOUBLE_EQ(area(*first), 4.0);
    // The second keeps its faces over [3, 6].
    EXPECT_EQ(second->polygons.size(), 6);
    EXPECT_DOUBLE_EQ(area(*second), 1.5);
    for (const DVector3D& p : second->points)
        EXPECT_GE(p.x, 3.0);
}
