// The cells of a structured cut that are not sound: folded cells (turned
// against the cells the cut meets beside them, so that their sections
// overlap) and cells whose section crosses itself are counted with the first
// met and keep the triangles the cut counts of them; sound cells, concave,
// collapsed or of no thickness, near the origin or far from it, give none.

#include "data/grid/SPlaneCut.h"

#include "common/DartLayer.h"
#include "data/grid/GridTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The cut of a whole block.
SPlaneCut cutBlock(IGrid& grid, const double (&plane)[4])
{
    const IVector3D size = grid.getDimension();
    const qint64 lo[3] = {1, 1, 1};
    const qint64 hi[3] = {size.i, size.j, size.k};
    SPlaneCut cut;
    grid.cutPlane(plane, lo, lo, hi, cut, SPlaneCutSet());
    cut.trim();
    return cut;
}

double triangleArea(const DVector3D& a, const DVector3D& b, const DVector3D& c)
{
    return 0.5 * DVector3D::crossProduct(b - a, c - a).length();
}

// The area of a cut's triangles, and of its faults' triangles.
double cutArea(const SPlaneCut& cut)
{
    double area = 0.0;
    for (const IVector3D& t : cut.triangles)
        area += triangleArea(cut.points.at(int(t.i)), cut.points.at(int(t.j)), cut.points.at(int(t.k)));
    return area;
}

double faultArea(const SCutFaults& faults)
{
    double area = 0.0;
    for (int c = 0; c + 2 < faults.corners.size(); c += 3)
        area += triangleArea(faults.corners.at(c), faults.corners.at(c + 1), faults.corners.at(c + 2));
    return area;
}

// Nodes in x 20, 21, 20.5, 22, 23 along I over y, z in [0, 1]: the second cell turns back over
// the first and the third, so that [20.5, 21] is covered three times; moved by offset, or mirrored.
PointFunction foldedLayer(double offset, bool mirrored)
{
    return [offset, mirrored](qint64 i, qint64 j, qint64 k) {
        const double x[5] = {20, 21, 20.5, 22, 23};
        return DVector3D(offset + (mirrored ? -1.0 : 1.0) * x[i - 1], offset + double(j - 1), offset + double(k - 1));
    };
}
} // namespace

// A block of a left-handed layer among right-handed ones, cut across it, along
// it, on a node plane and through the overlap, at the origin and a million away,
// and mirrored as a whole: the turned cell is told, with its first node, and its
// triangles are those of its own section; the cut's area stays that of every section.
TEST(PlaneCutFaults, AFoldedCellIsToldWithItsSection)
{
    struct SCase
    {
        const char* name;
        DVector3D normal;
        double value;  // along the normal, before the offset
        double area;   // of every section
        double folded; // of the folded cell's
    } cases[] = {
        {"across the layers between nodes", {0, 0, 1}, 0.5, 4.0, 0.5},
        {"across the layers on a node plane", {0, 1, 0}, 1.0, 4.0, 0.5},
        {"through the overlap", {1, 0, 0}, 20.75, 3.0, 1.0},
    };
    for (const SCase& c : cases) {
        for (const double offset : {0.0, 1e6}) {
            for (const bool mirrored : {false, true}) {
                const std::string name =
                    std::string(c.name) + (offset > 0.0 ? " far" : "") + (mirrored ? " mirrored" : "");
                auto grid = makeMemoryGrid(IVector3D(5, 2, 2), foldedLayer(offset, mirrored));
                const double side = mirrored && c.normal.x != 0.0 ? -1.0 : 1.0;
                const double plane[4] = {c.normal.x * side, c.normal.y, c.normal.z,
                                         -(c.value + offset * (c.normal.x * side + c.normal.y + c.normal.z))};
                const SPlaneCut cut = cutBlock(*grid, plane);
                EXPECT_NEAR(cutArea(cut), c.area, 1e-9) << name;
                EXPECT_EQ(cut.faults.folded, 1) << name;
                EXPECT_EQ(cut.faults.firstFolded, IVector3D(2, 1, 1)) << name;
                EXPECT_EQ(cut.faults.crossing, 0) << name;
                EXPECT_NEAR(faultArea(cut.faults), c.folded, 1e-9) << name;
                EXPECT_TRUE(cut.turns.polygons.empty()) << name;
            }
        }
    }
}

// Sound cells are never told, whatever their shape or place: a plain block, a
// layer of darts (concave cells), an O-grid pole (wedges), a layer of no
// thickness, cut between nodes, on node planes and on the outer faces, near and
// far from the origin and in single precision.
TEST(PlaneCutFaults, SoundCellsAreNotTold)
{
    struct SBlock
    {
        const char* name;
        IVector3D size;
        PointFunction node;
    };
    const SBlock blocks[] = {
        {"a plain block", IVector3D(4, 3, 3), cartesian},
        {"a layer of darts", IVector3D(9, 9, 3),
         [](qint64 i, qint64 j, qint64 k) { return dartNode(i, j) + DVector3D(0, 0, 0.5 * double(k - 1)); }},
        {"an O-grid pole", IVector3D(4, 9, 3),
         [](qint64 i, qint64 j, qint64 k) {
             const double r = double(i - 1), angle = 2.0 * M_PI * double(j - 1) / 8.0;
             return DVector3D(r * std::cos(angle), r * std::sin(angle), 0.5 * double(k - 1));
         }},
        {"a layer of no thickness", IVector3D(3, 3, 4),
         [](qint64 i, qint64 j, qint64 k) { return DVector3D(double(i), double(j), double(std::min<qint64>(k, 3))); }},
    };
    const DVector3D normals[] = {DVector3D(0, 0, 1), DVector3D(1, 0, 0), DVector3D(0.6, 0.8, 0)};
    for (const SBlock& b : blocks) {
        for (const double offset : {0.0, 1e6}) {
            const PointFunction node = [&b, offset](qint64 i, qint64 j, qint64 k) {
                return b.node(i, j, k) + DVector3D(offset, offset, offset);
            };
            auto doubles = makeMemoryGrid(b.size, node);
            auto singles = makeMemoryGrid<CGridSinglePrecision>(b.size, node);
            for (IGrid* grid : {static_cast<IGrid*>(doubles.get()), static_cast<IGrid*>(singles.get())}) {
                for (const DVector3D& normal : normals) {
                    for (const double value : {0.0, 0.25, 0.5, 1.0, 1.3, 2.0, 3.0}) {
                        const double at = value + offset * (normal.x + normal.y + normal.z);
                        const double plane[4] = {normal.x, normal.y, normal.z, -at};
                        const SPlaneCut cut = cutBlock(*grid, plane);
                        EXPECT_TRUE(cut.faults.isEmpty())
                            << b.name << " far " << offset << " single " << (grid == singles.get()) << " normal "
                            << normal.x << " " << normal.y << " value " << value << ": folded " << cut.faults.folded
                            << " at " << cut.faults.firstFolded.i << " " << cut.faults.firstFolded.j << " "
                            << cut.faults.firstFolded.k << ", crossing " << cut.faults.crossing;
                    }
                }
            }
        }
    }
}

// A cell whose section crosses itself is told: one twisted so that two of its
// edges pass each other, cut where they have, and the cells on both sides of a
// bow-tie face cut on it; the cut keeps their triangles.
TEST(PlaneCutFaults, ASectionThatCrossesItselfIsTold)
{
    // One cell: the top corners of its J-min side swapped in x.
    auto twisted = makeMemoryGrid(IVector3D(2, 2, 2), [](qint64 i, qint64 j, qint64 k) {
        const double x = double(i - 1), y = double(j - 1), z = double(k - 1);
        return DVector3D(k == 2 && j == 1 ? 1.0 - x : x, y, z);
    });
    for (const double z : {0.75, 0.9}) {
        const double plane[4] = {0, 0, 1, -z};
        const SPlaneCut cut = cutBlock(*twisted, plane);
        EXPECT_EQ(cut.faults.crossing, 1) << z;
        EXPECT_EQ(cut.faults.firstCrossing, IVector3D(1, 1, 1)) << z;
        EXPECT_EQ(cut.faults.folded, 0) << z;
        EXPECT_NEAR(faultArea(cut.faults), cutArea(cut), 1e-12) << z;
    }
    // Two cells whose shared face K = 2 is a bow-tie: its corners (2, 2) and (1, 2) swapped.
    auto bowTie = makeMemoryGrid(IVector3D(2, 2, 3), [](qint64 i, qint64 j, qint64 k) {
        const double x = double(i - 1), y = double(j - 1);
        return DVector3D(k == 2 && j == 2 ? 1.0 - x : x, y, double(k - 1));
    });
    const double plane[4] = {0, 0, 1, -1.0};
    const SPlaneCut onFace = cutBlock(*bowTie, plane);
    EXPECT_EQ(onFace.faults.crossing, 1);
    EXPECT_EQ(onFace.faults.firstCrossing, IVector3D(1, 1, 1));
}

// A big block, cut in parts on the pool, counts the cells of its folded layer
// once each across the parts, the first in the order of the cut.
TEST(PlaneCutFaults, AFoldedLayerOfABigBlockIsCountedOverTheCutsParts)
{
    const IVector3D size(101, 101, 31);
    auto grid = makeMemoryGrid(
        size, [](qint64 i, qint64 j, qint64 k) { return DVector3D(i == 51 ? 49.5 : double(i), double(j), double(k)); });
    const double plane[4] = {0, 0, 1, -10.5};
    const SPlaneCut cut = cutBlock(*grid, plane);
    EXPECT_EQ(cut.polygons.size(), 100 * 100);
    EXPECT_EQ(cut.faults.folded, 100);
    EXPECT_EQ(cut.faults.firstFolded, IVector3D(50, 1, 10));
    EXPECT_EQ(cut.faults.crossing, 0);
    EXPECT_NEAR(faultArea(cut.faults), 100 * 0.5, 1e-9);
}
