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

// Faces from above over cells below are dropped where a counted triangle
// below holds them, edges included (those of the bins the cover sorts its
// cells into as well), whatever way the cells run; faces that nothing
// counted reaches stay whole, and so do the lists' other parts.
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

// A face from above that straddles the edge of what is counted below keeps
// exactly the part nothing counted covers, as triangles of new points whose
// values blend the face's nodes linearly (a linear field is exact at every
// point); what is counted below and the kept part tile the plane once.
TEST(PlaneCutCover, AFaceFromAboveKeepsExactlyWhatNothingCountedCovers)
{
    const double plane[4] = {0, 0, 1, 0};
    // A linear field, at the faces' nodes (node n of a cut below is its point n as made).
    const auto field = [](const DVector3D& p) { return 1.0 + 2.0 * p.x - 3.0 * p.y; };
    // A pentagon and a triangle as an unstructured block's cells give them.
    const Polygon pentagon{{0, 0}, {1, 0}, {1.5, 0.5}, {1, 1}, {0, 1}};
    struct SCase
    {
        const char* name;
        std::vector<Polygon> below;
        std::vector<char> open; // of the points below; empty: all open
        std::vector<Polygon> above;
        double area;   // what of the faces from above stays
        double union_; // of what is counted below and that
    } cases[] = {
        // The cells' counted triangles run along their diagonals, one each side of x = 1.
        {"a face straddling two counted triangles of different cells", {square(0, 0), square(1, 0)},
         {1, 1, 1, 0, 1, 0, 1, 1}, {{{0.5, 0}, {1.5, 0}, {1.5, 1}, {0.5, 1}}}, 0.25, 1.25},
        {"the same, a mirrored grid", {square(0, 0, 1.0, true), square(1, 0, 1.0, true)},
         {1, 0, 1, 1, 1, 1, 1, 0}, {{{0.5, 0}, {0.5, 1}, {1.5, 1}, {1.5, 0}}}, 0.25, 1.25},
        // The face's triangles run along the other diagonal, both centres on the counted one's.
        {"a face over a triangle's diagonal", {square(0, 0)}, {1, 1, 1, 0},
         {{{1, 0}, {1, 1}, {0, 1}, {0, 0}}}, 0.5, 1.0},
        {"a face half over a cell", {square(0, 0)}, {}, {{{0, 0}, {1.5, 0}, {1.5, 1}, {0, 1}}}, 0.5, 1.5},
        {"a face over a cell and beyond", {square(0, 0)}, {}, {{{0, 0}, {3.2, 0}, {3.2, 1}, {0, 1}}}, 2.2, 3.2},
        {"a fine grid under a coarse face", row(4, [](int n) { return square(0.25 * n, 0.0, 0.25); }), {},
         {{{0, 0}, {1.15, 0}, {1.15, 0.25}, {0, 0.25}}}, 0.0375, 0.2875},
        {"a coarse face wholly over a fine grid", row(4, [](int n) { return square(0.25 * n, 0.0, 0.25); }), {},
         {{{0, 0}, {1, 0}, {1, 0.25}, {0, 0.25}}}, 0.0, 0.25},
        // The cell lies inside the face: what stays has a hole.
        {"a cell inside a face", {square(0.5, 0.5)}, {}, {square(0, 0, 2.0)}, 3.0, 4.0},
        {"an unstructured block", {pentagon, {{1, 1}, {1.5, 0.5}, {2, 1}}}, {},
         {{{0.5, 0.5}, {2.5, 0.5}, {2.5, 1.5}, {0.5, 1.5}}}, 1.375, 1.25 + 0.25 + 1.375},
        {"a degenerate face", {square(0, 0)}, {}, {{{0.5, 0.5}, {1.5, 0.5}, {1.5, 0.5}, {0.5, 0.5}}}, 0.0, 1.0},
    };
    for (const SCase& c : cases) {
        std::unique_ptr<SPlaneCut> below = cutOf(c.below, false);
        std::unique_ptr<SPlaneCut> above = cutOf(c.above, true);
        // A copy of its own: the cut writes into its lists' buffers.
        const std::vector<DVector3D> nodes(above->points.begin(), above->points.end());
        const std::vector<char> open = c.open;
        CPlaneCutCover::dropCovered({below.get(), above.get()}, plane, 1e-12, [&open](int cut) {
            return cut == 0 ? open : std::vector<char>();
        });
        above->trim();
        EXPECT_NEAR(area(*above), c.area, 1e-12) << c.name;
        double counted = 0.0;
        for (const IVector3D& t : below->triangles)
            if (open.empty() || (open[size_t(t.i)] && open[size_t(t.j)] && open[size_t(t.k)]))
                counted += 0.5 * DVector3D::crossProduct(below->points.at(int(t.j)) - below->points.at(int(t.i)),
                                                         below->points.at(int(t.k)) - below->points.at(int(t.i)))
                                     .length();
        EXPECT_NEAR(counted + area(*above), c.union_, 1e-12) << c.name;
        // Every point kept blends the face's nodes to the field's value there.
        const bool third = !above->thirdNodes.isEmpty();
        if (third) {
            EXPECT_EQ(above->thirdNodes.size(), above->points.size()) << c.name;
            EXPECT_EQ(above->thirdWeights.size(), above->points.size()) << c.name;
        }
        for (int p = 0; p < above->points.size(); ++p) {
            const double w = above->weights.at(p), t = third ? above->thirdWeights.at(p) : 0.0;
            double value = w * field(nodes.at(size_t(above->firstNodes.at(p).i))) +
                           (1.0 - w - t) * field(nodes.at(size_t(above->secondNodes.at(p).i)));
            if (t != 0.0)
                value += t * field(nodes.at(size_t(above->thirdNodes.at(p).i)));
            EXPECT_NEAR(value, field(above->points.at(p)), 1e-9) << c.name << " point " << p;
        }
        // The kept pieces are faces from above, on points of their own cut.
        EXPECT_EQ(above->facesFromAbove.size(), above->polygons.size()) << c.name;
        for (const IVector3D& t : above->triangles)
            EXPECT_TRUE(t.i < above->count && t.j < above->count && t.k < above->count) << c.name;
    }
}

// Faces from above of two cuts that overlap in part: the later cut keeps
// exactly what the earlier one's faces leave, whatever the node counts.
TEST(PlaneCutCover, FacesFromAboveOfTwoCutsOverlappingInPartCountOnce)
{
    const double plane[4] = {0, 0, 1, 0};
    // Three faces over [0, 3] x [0, 1], then seven over [0.4, 3.2] x [0, 1].
    std::unique_ptr<SPlaneCut> first = cutOf(row(3, [](int n) { return square(n, 0.0); }), true);
    std::unique_ptr<SPlaneCut> second =
        cutOf(row(7, [](int n) { return Polygon{{0.4 * n + 0.4, 0}, {0.4 * n + 0.8, 0}, {0.4 * n + 0.8, 1},
                                                {0.4 * n + 0.4, 1}}; }),
              true);
    // The first face's corner (1, 1) closed: that face counts nowhere, and covers nothing.
    CPlaneCutCover::dropCovered({first.get(), second.get()}, plane, 1e-12, [](int cut) {
        std::vector<char> open(12, 1);
        open[2] = 0;
        return cut == 0 ? open : std::vector<char>();
    });
    first->trim();
    second->trim();
    EXPECT_NEAR(area(*first), 3.0, 1e-12);
    // Over [0.4, 1] and [3, 3.2] from the second cut.
    EXPECT_NEAR(area(*second), 0.8, 1e-12);
}
