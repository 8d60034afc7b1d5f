#include "data/grid/CPlaneCutCover.h"
#include "data/grid/SPlaneCut.h"

#include <gtest/gtest.h>

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// A polygon on the plane z = 0, corners (x, y) in order.
using Polygon = std::vector<std::pair<double, double>>;

// The cut of polygons on z = 0 moved by offset, each with points of its own
// and its fan triangles; all of them faces from above, or none.
std::unique_ptr<SPlaneCut> cutOf(const std::vector<Polygon>& polygons, bool fromAbove,
                                 const DVector3D& offset = DVector3D())
{
    auto cut = std::make_unique<SPlaneCut>();
    for (const Polygon& corners : polygons) {
        if (fromAbove)
            cut->facesFromAbove.append(cut->polygons.size());
        QVector<qint64> polygon;
        for (const auto& corner : corners) {
            polygon.append(cut->count);
            cut->addPoint(DVector3D(corner.first, corner.second, 0.0) + offset, IVector3D(cut->count, 0, 0),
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

// The largest gap over a cut's points between a linear field there and the
// blend of its values at the nodes the point is made of (node n the cut's
// point n before the cover); infinite where the third lists neither are
// empty nor run parallel to the points.
double worstBlend(const SPlaneCut& cut, const std::vector<DVector3D>& nodes,
                  const std::function<double(const DVector3D&)>& field)
{
    const bool third = !cut.thirdNodes.isEmpty() || !cut.thirdWeights.isEmpty();
    if (third && (cut.thirdNodes.size() != cut.points.size() || cut.thirdWeights.size() != cut.points.size()))
        return HUGE_VAL;
    double worst = 0.0;
    for (int p = 0; p < cut.points.size(); ++p) {
        const double w = cut.weights.at(p), t = third ? cut.thirdWeights.at(p) : 0.0;
        double value = w * field(nodes.at(size_t(cut.firstNodes.at(p).i))) +
                       (1.0 - w - t) * field(nodes.at(size_t(cut.secondNodes.at(p).i)));
        if (t != 0.0)
            value += t * field(nodes.at(size_t(cut.thirdNodes.at(p).i)));
        worst = std::max(worst, std::fabs(value - field(cut.points.at(p))));
    }
    return worst;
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
        EXPECT_LT(worstBlend(*above, nodes, field), 1e-9) << c.name;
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

namespace
{
// What of the faces from above the union of the counted fan triangles below
// leaves, found apart with the clipping library: the difference of the faces'
// triangles and those triangles, on integer coordinates a power of two apart
// (points on steps of such a power keep their places exactly).
double exactKept(const std::vector<Polygon>& below, const std::vector<char>& open, const std::vector<Polygon>& above)
{
    double most = 1e-300;
    for (const std::vector<Polygon>* polygons : {&below, &above})
        for (const Polygon& polygon : *polygons)
            for (const auto& corner : polygon)
                most = std::max({most, std::fabs(corner.first), std::fabs(corner.second)});
    const double scale = std::ldexp(1.0, 49 - std::ilogb(most));
    auto triangle = [scale](const Polygon& polygon, size_t m) {
        ClipperLib::Path path;
        for (size_t c : {size_t(0), m, m + 1})
            path.emplace_back(ClipperLib::cInt(std::llround(polygon[c].first * scale)),
                              ClipperLib::cInt(std::llround(polygon[c].second * scale)));
        if (!ClipperLib::Orientation(path))
            ClipperLib::ReversePath(path);
        return path;
    };
    ClipperLib::Paths counted;
    size_t first = 0;
    for (const Polygon& polygon : below) {
        for (size_t m = 1; m + 1 < polygon.size(); ++m)
            if (open.empty() || (open[first] && open[first + m] && open[first + m + 1]))
                counted.push_back(triangle(polygon, m));
        first += polygon.size();
    }
    ClipperLib::Paths faces;
    for (const Polygon& polygon : above)
        for (size_t m = 1; m + 1 < polygon.size(); ++m)
            faces.push_back(triangle(polygon, m));
    ClipperLib::Clipper clipper;
    clipper.AddPaths(faces, ClipperLib::ptSubject, true);
    clipper.AddPaths(counted, ClipperLib::ptClip, true);
    ClipperLib::Paths left;
    clipper.Execute(ClipperLib::ctDifference, left, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double area = 0.0;
    for (const ClipperLib::Path& path : left)
        area += ClipperLib::Area(path);
    return area / (scale * scale);
}

// The area of polygons' fan triangles.
double fanArea(const std::vector<Polygon>& polygons)
{
    double sum = 0.0;
    for (const Polygon& p : polygons)
        for (size_t m = 1; m + 1 < p.size(); ++m)
            sum += 0.5 * std::fabs((p[m].first - p[0].first) * (p[m + 1].second - p[0].second) -
                                   (p[m + 1].first - p[0].first) * (p[m].second - p[0].second));
    return sum;
}

// A case of faces from above over counted cells below, on z = 0.
struct SCover
{
    const char* name;
    std::vector<Polygon> below;
    std::vector<char> open; // of the points below; empty: all open
    std::vector<Polygon> above;
    double kept; // what of the faces stays; below 0: as the clipping library finds it
};

// Drops the covered faces from above of a case, at its place and moved 10^6
// along each axis (and back and along other ways): what of the faces stays is
// the case's to 1e-9 of the faces' area wherever it lies, each point kept
// blends the nodes of its face to a linear field's value at it, and what
// stays is faces from above on points of their own cut.
void expectKept(const SCover& c)
{
    const double expected = c.kept >= 0.0 ? c.kept : exactKept(c.below, c.open, c.above);
    const double faces = fanArea(c.above);
    if (c.kept >= 0.0) {
        EXPECT_NEAR(exactKept(c.below, c.open, c.above), c.kept, 1e-12 * faces) << c.name;
    }
    for (const DVector3D& offset :
         {DVector3D(), DVector3D(1e6, 1e6, 1e6), DVector3D(-1e6, 3e5, -2e6), DVector3D(1e5, -1e6, 0.0)}) {
        std::unique_ptr<SPlaneCut> below = cutOf(c.below, false, offset);
        std::unique_ptr<SPlaneCut> above = cutOf(c.above, true, offset);
        const std::vector<DVector3D> nodes(above->points.begin(), above->points.end());
        const double plane[4] = {0, 0, 1, -offset.z};
        const std::vector<char> open = c.open;
        CPlaneCutCover::dropCovered({below.get(), above.get()}, plane, 1e-12, [&open](int cut) {
            return cut == 0 ? open : std::vector<char>();
        });
        above->trim();
        const std::string where = std::string(c.name) + " at " + std::to_string(offset.x) + ", " +
                                  std::to_string(offset.y) + ", " + std::to_string(offset.z);
        EXPECT_NEAR(area(*above), expected, 1e-9 * faces) << where;
        // A linear field of the place in the case.
        const auto field = [&offset](const DVector3D& p) { return 1.0 + 2.0 * (p.x - offset.x) - 3.0 * (p.y - offset.y); };
        EXPECT_LT(worstBlend(*above, nodes, field), 1e-9) << where;
        EXPECT_EQ(above->facesFromAbove.size(), above->polygons.size()) << where;
        for (const IVector3D& t : above->triangles)
            EXPECT_TRUE(t.i < above->count && t.j < above->count && t.k < above->count) << where;
    }
}

// A grid of n x n cells of side h from the origin, corners counter-clockwise
// from the lowest, each node moved by up to j h in x and in y on steps of
// h / 2^20, the same every run; the number of concave cells in concave.
std::vector<Polygon> jittered(int n, double h, double j, int& concave)
{
    std::vector<std::pair<double, double>> nodes;
    std::uint32_t state = 12345u;
    const auto shift = [&]() {
        state = state * 1664525u + 1013904223u;
        const double r = 2.0 * double(state >> 8) / double(1u << 24) - 1.0;
        return std::round(j * r * 1048576.0) / 1048576.0;
    };
    for (int a = 0; a <= n; ++a)
        for (int b = 0; b <= n; ++b) {
            const double x = h * (double(a) + shift());
            nodes.emplace_back(x, h * (double(b) + shift()));
        }
    const auto node = [&nodes, n](int a, int b) { return nodes[size_t(a * (n + 1) + b)]; };
    std::vector<Polygon> cells;
    concave = 0;
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) {
            const Polygon cell{node(a, b), node(a + 1, b), node(a + 1, b + 1), node(a, b + 1)};
            bool reflex = false;
            for (size_t m = 0; m < 4; ++m) {
                const auto& p = cell[m];
                const auto& q = cell[(m + 1) % 4];
                const auto& r = cell[(m + 2) % 4];
                reflex = reflex || (q.first - p.first) * (r.second - q.second) - (q.second - p.second) * (r.first - q.first) < 0.0;
            }
            concave += reflex ? 1 : 0;
            cells.push_back(cell);
        }
    return cells;
}

// Faces of side a over [x, x + n a] x [y, y + n a].
std::vector<Polygon> faces(int n, double x, double y, double a)
{
    std::vector<Polygon> polygons;
    for (int u = 0; u < n; ++u)
        for (int v = 0; v < n; ++v)
            polygons.push_back(square(x + u * a, y + v * a, a));
    return polygons;
}
} // namespace

// A concave counted cell covers exactly its fan triangles, not their hull:
// the dart (0.5, 1), (0, 0), (2, 1), (0, 2), whose fan triangles tile it,
// the same dart from a convex corner, whose fan triangles overlap (the
// second lies in the first), and a jittered grid with concave cells under
// faces of other node counts that reach past it, against the union the
// clipping library finds.
TEST(PlaneCutCover, ConcaveCellsCoverExactlyTheirCountedTriangles)
{
    const Polygon dart{{0.5, 1}, {0, 0}, {2, 1}, {0, 2}};
    const Polygon dartFromACorner{{0, 0}, {2, 1}, {0, 2}, {0.5, 1}};
    int concave = 0;
    const std::vector<Polygon> grid = jittered(48, 1.0, 0.48, concave);
    EXPECT_GE(concave, 100);
    // The grid's cell (3, 7) with its corner (4, 7) closed.
    std::vector<char> closed(grid.size() * 4, 1);
    closed[size_t((3 * 48 + 7) * 4 + 1)] = 0;
    const SCover cases[] = {
        // A face inside the lower arm, beyond the line of the notch's edge from (0, 2).
        {"a face inside the dart's lower arm", {dart}, {}, {{{0.25, 0.3}, {0.45, 0.4}, {0.3, 0.5}}}, 0.0},
        // Of [0, 0.5]^2 the dart holds what lies between y = x / 2 and y = 2 x.
        {"a square over the dart's notch", {dart}, {}, {square(0, 0, 0.5)}, 0.125},
        {"the dart's notch, its fan from a convex corner", {dartFromACorner}, {}, {square(0, 0, 0.5)}, 0.0625},
        {"a face over the dart and beyond", {dart}, {}, {square(-0.5, -0.5, 3.0)}, 9.0 - 1.5},
        {"a jittered grid under faces of other counts", grid, {}, faces(5, -6.25, -6.5, 11.5), -1.0},
        {"the same with a closed node", grid, closed, faces(5, -6.25, -6.5, 11.5), -1.0},
    };
    for (const SCover& c : cases)
        expectKept(c);
}

// Cells of one cut that overlap each other (a block folded over itself at a
// seam) cover their union: where they lie twice and leave a gap beside, the
// areas they share with a face add up to the face's, yet the gap stays.
TEST(PlaneCutCover, CellsOfOneCutOverlappingEachOtherCoverTheirUnion)
{
    // A row of cells folded back over itself: [0, 2] x [0, 1] twice.
    const std::vector<Polygon> folded{square(0, 0), square(1, 0), square(1, 0, 1.0, true), square(0, 0, 1.0, true)};
    // Half cells over [0, 4] x [0, 1], twice.
    const std::vector<Polygon> twice = row(32, [](int n) { return square(0.5 * (n % 8), 0.5 * (n / 8 % 2), 0.5); });
    const SCover cases[] = {
        {"a cell lying twice in a triangle", {square(0, 0), square(0, 0)}, {}, {{{0, 0}, {2, 0}, {0, 2}}}, 1.0},
        {"a face over a row folded back, and as far again", folded, {}, {{{0, 0}, {4, 0}, {4, 1}, {0, 1}}}, 2.0},
        {"a face half over a cell lying twice", {square(0, 0), square(0, 0)}, {}, {{{0, 0}, {2, 0}, {2, 1}, {0, 1}}},
         1.0},
        {"faces of their own size over a grid lying twice", twice, {}, faces(3, 0.25, 0.25, 1.25), -1.0},
    };
    for (const SCover& c : cases)
        expectKept(c);
}

// Far from the origin the cover keeps the cells' digits: a cell of 1/128
// under a triangle holding it, a hole's corners under faces of other node
// counts with cells of 1/1024, and a row of faces over cells, each moved 10^6
// along the axes, keep what they keep at the origin to 1e-9 of the area.
TEST(PlaneCutCover, MovingACaseFarFromTheOriginChangesNoArea)
{
    const double h = 1.0 / 1024.0;
    // Cells of 8 x 8 nodes whose 4 middle nodes are holes; each cell's fan runs along its diagonal
    // from (i, j), so its triangle without the hole's node counts where the other has it.
    std::vector<Polygon> cells;
    std::vector<char> open;
    const auto hole = [](int i, int j) { return i >= 3 && i <= 4 && j >= 3 && j <= 4; };
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) {
            cells.push_back(square(i * h, j * h, h));
            for (const auto& corner : {std::make_pair(i, j), std::make_pair(i + 1, j), std::make_pair(i + 1, j + 1),
                                       std::make_pair(i, j + 1)})
                open.push_back(hole(corner.first, corner.second) ? 0 : 1);
        }
    const SCover cases[] = {
        // The face of area 8/16384 keeps all but the cell's 1/16384.
        {"a cell of 1/128 inside a triangle", {square(0, 0, 1.0 / 128.0)},
         {}, {{{-1.0 / 128.0, -1.0 / 128.0}, {3.0 / 128.0, -1.0 / 128.0}, {-1.0 / 128.0, 3.0 / 128.0}}}, 7.0 / 16384.0},
        {"a hole's corners under faces of other counts", cells, open, faces(4, 0.0, 0.0, 1.75 * h), -1.0},
        {"the same under faces of their own counts", cells, open, faces(7, 0.0, 0.0, h), -1.0},
        {"a row of faces over cells and as far again", row(100, [h](int n) { return square(n * h, 0.0, h); }), {},
         row(200, [h](int n) { return square(n * h, 0.0, h); }), 100.0 * h * h},
    };
    for (const SCover& c : cases)
        expectKept(c);
}
