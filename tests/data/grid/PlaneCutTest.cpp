#include "data/grid/CFlippedGrid.h"
#include "data/grid/CGridCGNS.h"
#include "data/grid/GridGeometry.h"
#include "data/grid/SPlaneCut.h"

#include "common/DartLayer.h"
#include "data/grid/CTestGridReader.h"
#include "data/grid/GridTestSupport.h"

#include <gtest/gtest.h>

#include <QSet>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
// Everything one cut gives, trimmed to the counts.
struct SCut
{
    qint64 added = 0;
    QVector<DVector3D> points;
    QVector<IVector3D> ijkA, ijkB;
    QVector<double> factors;
    QVector<IVector3D> triangles;
    QVector<QVector<qint64>> polygons;
    QVector<qint64> edges;
    qint64 capacity = 0, count = 0, edgeCapacity = 0, edgeCount = 0;
    DVector3D* pointData = nullptr;
    IVector3D* aData = nullptr;
    IVector3D* bData = nullptr;
    double* factorData = nullptr;
    qint64* edgeData = nullptr;
};

// Cuts the IJK box [lo, hi] of a grid (lo also the reference corner), or
// every cell of an unstructured grid when no box is given.
void cutInto(SCut& c, IGrid& grid, const double* plane, const qint64* lo, const qint64* hi)
{
    c.added = grid.calculatePlaneIntersection(plane, c.points, c.ijkA, c.ijkB, c.factors, c.triangles, c.polygons,
                                              c.edges, lo, lo, hi, c.capacity, c.count, c.edgeCapacity, c.edgeCount,
                                              c.pointData, c.aData, c.bData, c.factorData, c.edgeData);
}

SCut cut(IGrid& grid, const double* plane, const qint64* lo, const qint64* hi)
{
    SCut c;
    cutInto(c, grid, plane, lo, hi);
    return c;
}

SCut cutStructured(IGrid& grid, const double* plane, const IVector3D& lo, const IVector3D& hi)
{
    const qint64 low[3] = {lo.i, lo.j, lo.k};
    const qint64 high[3] = {hi.i, hi.j, hi.k};
    SCut c = cut(grid, plane, low, high);
    c.points.resize(int(c.count));
    c.ijkA.resize(int(c.count));
    c.ijkB.resize(int(c.count));
    c.factors.resize(int(c.count));
    c.edges.resize(int(c.edgeCount));
    return c;
}

// Expects two cuts to give the same lists, bit for bit, as far as they are long.
void expectSameCut(const SCut& direct, const SCut& looked)
{
    EXPECT_EQ(direct.added, looked.added);
    EXPECT_EQ(direct.capacity, looked.capacity);
    EXPECT_EQ(direct.edgeCapacity, looked.edgeCapacity);
    ASSERT_EQ(direct.points.size(), looked.points.size());
    ASSERT_EQ(direct.factors.size(), looked.factors.size());
    EXPECT_EQ(0, std::memcmp(direct.points.constData(), looked.points.constData(),
                             size_t(direct.points.size()) * sizeof(DVector3D)));
    EXPECT_EQ(0, std::memcmp(direct.factors.constData(), looked.factors.constData(),
                             size_t(direct.factors.size()) * sizeof(double)));
    EXPECT_TRUE(direct.ijkA == looked.ijkA && direct.ijkB == looked.ijkB && direct.edges == looked.edges);
    EXPECT_TRUE(direct.triangles == looked.triangles && direct.polygons == looked.polygons);
}

// Twice the signed area of a polygon about the normal.
double signedArea(const QVector<DVector3D>& points, const QVector<qint64>& polygon, const DVector3D& normal)
{
    DVector3D sum;
    for (int m = 0; m < polygon.size(); ++m)
        sum += cross(points[int(polygon[m])], points[int(polygon[(m + 1) % polygon.size()])]);
    return dot(sum, normal);
}

// Whether the polygon turns the same way at every corner (convex, no crossing).
bool isConvexAbout(const QVector<DVector3D>& points, const QVector<qint64>& polygon, const DVector3D& normal)
{
    const int n = polygon.size();
    int positive = 0, negative = 0;
    for (int m = 0; m < n; ++m) {
        const DVector3D a = points[int(polygon[m])];
        const DVector3D b = points[int(polygon[(m + 1) % n])];
        const DVector3D c = points[int(polygon[(m + 2) % n])];
        const double turn = dot(cross(b - a, c - b), normal);
        positive += turn > 1e-12;
        negative += turn < -1e-12;
    }
    return positive == 0 || negative == 0;
}
} // namespace

TEST(StructuredPlaneCut, UnitCubeGivesAHexagon)
{
    auto grid = makeMemoryGrid(IVector3D(2, 2, 2),
                               [](qint64 i, qint64 j, qint64 k) { return DVector3D(i - 1.0, j - 1.0, k - 1.0); });
    const double plane[4] = {1, 1, 1, -1.5};
    const SCut c = cutStructured(*grid, plane, IVector3D(1, 1, 1), IVector3D(2, 2, 2));
    EXPECT_EQ(c.added, 6);
    ASSERT_EQ(c.polygons.size(), 1);
    EXPECT_EQ(c.polygons[0].size(), 6);
    EXPECT_EQ(c.triangles.size(), 4);
    EXPECT_EQ(c.edges.size(), 6);
    EXPECT_TRUE(isConvexAbout(c.points, c.polygons[0], DVector3D(1, 1, 1)));
    for (int n = 0; n < 6; ++n) {
        EXPECT_NEAR(c.points[n].x + c.points[n].y + c.points[n].z, 1.5, 1e-15);
        EXPECT_EQ(c.factors[n], 0.5);
        const DVector3D expected = grid->getP(c.ijkA[n]) * c.factors[n] + grid->getP(c.ijkB[n]) * (1 - c.factors[n]);
        EXPECT_EQ(c.points[n], expected);
    }
}

TEST(StructuredPlaneCut, MissingPlaneAndWeights)
{
    auto grid = makeMemoryGrid(IVector3D(6, 5, 4));
    const double plane[4] = {1, 0, 0, -100};
    const SCut c = cutStructured(*grid, plane, IVector3D(1, 1, 1), IVector3D(6, 5, 4));
    EXPECT_EQ(c.added, 0);
    EXPECT_TRUE(c.points.isEmpty());
    EXPECT_TRUE(c.polygons.isEmpty());
    EXPECT_EQ(grid->getFactorForLinearInterpolationIntersectZeroValue(-1.0, 3.0), 0.75);
}

TEST(StructuredPlaneCut, PlaneThroughAGridLayer)
{
    auto grid = makeMemoryGrid(IVector3D(3, 3, 3));
    // The 4 cells below x = 2 each add their 4 layer corners; the 4 above, whose
    // faces on the plane those are, add nothing. Reversing the normal swaps the sides.
    for (const double sign : {1.0, -1.0}) {
        const double plane[4] = {sign, 0, 0, -2 * sign};
        const SCut c = cutStructured(*grid, plane, IVector3D(1, 1, 1), IVector3D(3, 3, 3));
        EXPECT_EQ(c.added, 16);
        EXPECT_EQ(c.polygons.size(), 4);
        EXPECT_TRUE(c.edges.isEmpty());
        for (int n = 0; n < c.points.size(); ++n) {
            EXPECT_EQ(c.points[n].x, 2.0);
            EXPECT_EQ(c.factors[n], 1.0);
            EXPECT_EQ(c.ijkA[n], c.ijkB[n]);
            EXPECT_EQ(c.ijkA[n].i, 2);
        }
    }
}

TEST(StructuredPlaneCut, FaceRangeVisitsEveryEdgeTwice)
{
    auto grid = makeMemoryGrid(IVector3D(3, 3, 3));
    const double plane[4] = {1, 1, 0, -3.5};
    const SCut c = cutStructured(*grid, plane, IVector3D(1, 1, 2), IVector3D(3, 3, 2));
    // x + y = 3.5 crosses the face cells (1,2) (2,1) (2,2) of the layer k = 2.
    EXPECT_EQ(c.polygons.size(), 3);
    for (const QVector<qint64>& polygon : c.polygons)
        EXPECT_EQ(polygon.size(), 4);
    EXPECT_EQ(c.triangles.size(), 6);
    for (int n = 0; n < c.points.size(); n += 2)
        EXPECT_EQ(c.points[n], c.points[n + 1]);
    // The 4 cut grid edges, each through both coincident copies.
    EXPECT_EQ(c.edges.size(), 8);
    // A box of one point gives nothing.
    EXPECT_EQ(cutStructured(*grid, plane, IVector3D(2, 2, 2), IVector3D(2, 2, 2)).added, 0);
}

TEST(StructuredPlaneCut, RecursionListsEveryCutEdgeOnce)
{
    auto grid = makeMemoryGrid(IVector3D(30, 20, 12), [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(i + 0.1 * j, j + 0.05 * k * k, k + 0.01 * i);
    });
    const double plane[4] = {0.3, 0.5, 1.0, -13.7};
    const SCut c = cutStructured(*grid, plane, IVector3D(1, 1, 1), IVector3D(30, 20, 12));
    ASSERT_GT(c.added, 0);
    // Each grid edge is listed by exactly one of the cells sharing it.
    auto key = [](const IVector3D& p) { return (p.i - 1) + 30 * ((p.j - 1) + 20 * (p.k - 1)); };
    QSet<QPair<qint64, qint64>> listed;
    for (qint64 n : c.edges) {
        const auto edge = qMakePair(key(c.ijkA[int(n)]), key(c.ijkB[int(n)]));
        EXPECT_FALSE(listed.contains(edge));
        listed.insert(edge);
    }
    QSet<QPair<qint64, qint64>> all;
    for (int n = 0; n < c.points.size(); ++n) {
        if (!(c.ijkA[n] == c.ijkB[n]))
            all.insert(qMakePair(key(c.ijkA[n]), key(c.ijkB[n])));
    }
    EXPECT_EQ(listed, all);
    for (const QVector<qint64>& polygon : c.polygons)
        EXPECT_TRUE(isConvexAbout(c.points, polygon, DVector3D(0.3, 0.5, 1.0)));
}

// A storage grid's points are read straight from its arrays; through a view
// that only passes the points on, the same cut goes through the lookups. Both
// give the same lists, bit for bit, for planes of every kind and boxes of every shape.
TEST(StructuredPlaneCut, HeldArraysCutLikeTheLookups)
{
    const IVector3D dimension(23, 17, 14);
    auto curved = [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(i + 0.2 * std::sin(0.7 * j), j + 0.1 * std::cos(0.4 * k), k + 0.03 * i * j);
    };
    auto withHole = [&](qint64 i, qint64 j, qint64 k) {
        return i == 4 && j == 5 && k == 6 ? DVector3D(std::nan(""), 1.0, 1.0) : curved(i, j, k);
    };
    // One point far across the plane x = 20.5 inside boxes whose faces stay on one side: those boxes are skipped.
    auto bubble = [](qint64 i, qint64 j, qint64 k) {
        return i == 10 && j == 8 && k == 7 ? DVector3D(30.0, 8.0, 7.0) : cartesian(i, j, k);
    };
    struct SBox
    {
        IVector3D lo, hi;
    };
    const SBox boxes[] = {{{1, 1, 1}, {23, 17, 14}}, {{3, 2, 4}, {20, 15, 11}}, {{1, 1, 7}, {23, 17, 7}},
                          {{6, 1, 1}, {6, 17, 14}},  {{2, 9, 3}, {21, 10, 13}}};
    const double planes[][4] = {{0.3, 0.5, 1.0, -13.7}, {1.0, 0.0, 0.0, -11.0}, {0.0, 0.0, 1.0, -7.0},
                                {1.0, 1.0, 1.0, -1000.0}, {-0.2, 1.0, 0.1, -9.0}, {1.0, 0.0, 0.0, -7.5},
                                {1.0, 0.0, 0.0, -20.5}};
    auto same = [](const SCut& a, const SCut& b) {
        auto bits = [](const QVector<DVector3D>& v) {
            return QByteArray(reinterpret_cast<const char*>(v.constData()), v.size() * int(sizeof(DVector3D)));
        };
        auto factorBits = [](const QVector<double>& v) {
            return QByteArray(reinterpret_cast<const char*>(v.constData()), v.size() * int(sizeof(double)));
        };
        return a.added == b.added && a.capacity == b.capacity && a.edgeCapacity == b.edgeCapacity &&
               bits(a.points) == bits(b.points) && a.ijkA == b.ijkA && a.ijkB == b.ijkB &&
               factorBits(a.factors) == factorBits(b.factors) && a.triangles == b.triangles &&
               a.polygons == b.polygons && a.edges == b.edges;
    };
    int cuts = 0;
    for (const PointFunction& f :
         {PointFunction(cartesian), PointFunction(curved), PointFunction(withHole), PointFunction(bubble)}) {
        auto held = makeMemoryGrid(dimension, f);
        auto single = makeMemoryGrid<CGridSinglePrecision>(dimension, f);
        for (IGrid* grid : {static_cast<IGrid*>(held.get()), static_cast<IGrid*>(single.get())}) {
            CFlippedGrid lookups(grid);
            for (const SBox& box : boxes) {
                for (const auto& plane : planes) {
                    const SCut direct = cutStructured(*grid, plane, box.lo, box.hi);
                    const SCut looked = cutStructured(lookups, plane, box.lo, box.hi);
                    EXPECT_TRUE(same(direct, looked)) << box.lo.i << box.lo.j << box.lo.k << " " << plane[3];
                    cuts += direct.added > 0;
                }
            }
        }
    }
    EXPECT_GT(cuts, 40);
}

// A block big enough to be classified in parts on the thread pool cuts, bit
// for bit, as the lookups do, for planes across it, along a grid layer and
// through its corner.
TEST(StructuredPlaneCut, BigHeldBlockCutsLikeTheLookups)
{
    const IVector3D dimension(100, 90, 60);
    auto curved = [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(i + 0.2 * std::sin(0.7 * j), j + 0.1 * std::cos(0.4 * k), k + 0.001 * i * j);
    };
    auto grid = makeMemoryGrid(dimension, curved);
    CFlippedGrid lookups(grid.get());
    const double planes[][4] = {{0.3, 0.5, 1.0, -70.0}, {1.0, 0.0, 0.0, -50.5}, {0.0, 0.0, 1.0, -30.0},
                                {1.0, 1.0, 1.0, -4.0}};
    for (const auto& plane : planes) {
        const SCut direct = cutStructured(*grid, plane, IVector3D(1, 1, 1), dimension);
        const SCut looked = cutStructured(lookups, plane, IVector3D(1, 1, 1), dimension);
        EXPECT_GT(direct.added, 0) << plane[3];
        expectSameCut(direct, looked);
    }
}

// A big cut appended to lists that already hold cuts grows them, and moves
// its indices past the points there, exactly as the lookups do: whole lists
// compared, the places past the counts included.
TEST(StructuredPlaneCut, BigCutsAppendLikeTheLookups)
{
    const IVector3D dimension(80, 70, 60);
    auto curved = [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(i + 0.1 * std::sin(0.5 * j), j + 0.2 * std::cos(0.3 * k), k + 0.002 * i * j);
    };
    auto grid = makeMemoryGrid(dimension, curved);
    CFlippedGrid lookups(grid.get());
    const qint64 lo[3] = {1, 1, 1};
    const qint64 hi[3] = {dimension.i, dimension.j, dimension.k};
    const qint64 corner[3] = {2, 3, 1};
    const double planes[][4] = {{0.0, 0.0, 1.0, -20.0}, {0.3, 0.5, 1.0, -60.0}, {1.0, 0.0, 0.0, -41.0}};
    SCut direct, looked;
    for (const auto& plane : planes) {
        for (const auto& c : {std::make_pair(&direct, static_cast<IGrid*>(grid.get())),
                              std::make_pair(&looked, static_cast<IGrid*>(&lookups))}) {
            // Small cuts first, so that the big ones start from lists part full.
            cutInto(*c.first, *c.second, plane, corner, hi);
            cutInto(*c.first, *c.second, plane, lo, hi);
        }
        EXPECT_GT(direct.added, 0);
        EXPECT_EQ(direct.added, looked.added);
    }
    EXPECT_EQ(direct.count, looked.count);
    EXPECT_EQ(direct.edgeCount, looked.edgeCount);
    expectSameCut(direct, looked);
    EXPECT_EQ(direct.pointData, direct.points.constData());
}

// More points on one side of the first-to-last chord than a fixed buffer of
// 16 slots holds: the polygon keeps them all.
TEST(StructuredPlaneCut, TriangulationTakesAnyNumberOfPoints)
{
    auto grid = makeMemoryGrid(IVector3D(1, 1, 1));
    std::vector<double> data;
    for (int n = 0; n < 12; ++n) {
        const double angle = M_PI * n / 11.0;
        data.insert(data.end(), {std::cos(angle), std::sin(angle), 0.0});
    }
    const double normal[3] = {0, 0, 1};
    QVector<IVector3D> triangles;
    QVector<QVector<qint64>> polygons;
    grid->triangulatePoints(data.data(), 0, 12, normal, triangles, polygons);
    ASSERT_EQ(polygons.size(), 1);
    EXPECT_EQ(polygons[0].size(), 12);
    EXPECT_EQ(triangles.size(), 10);
    QVector<qint64> sorted = polygons[0];
    std::sort(sorted.begin(), sorted.end());
    for (int n = 0; n < 12; ++n)
        EXPECT_EQ(sorted[n], n);

    // A twisted cell whose corners alternate in sign: all 12 edges are cut.
    auto twisted = makeMemoryGrid(IVector3D(2, 2, 2), [](qint64 i, qint64 j, qint64 k) {
        const double sign = (i + j + k) % 2 == 0 ? 1.0 : -1.0;
        return DVector3D(i - 1.0, j - 1.0, 0.5 + 0.3 * sign);
    });
    const double plane[4] = {0, 0, 1, -0.5};
    const SCut c = cutStructured(*twisted, plane, IVector3D(1, 1, 1), IVector3D(2, 2, 2));
    EXPECT_EQ(c.added, 12);
    ASSERT_EQ(c.polygons.size(), 1);
    EXPECT_EQ(c.polygons[0].size(), 12);
}

namespace
{
// A CGNS grid whose load puts the given points and cells (CGNS type, 1-based
// point numbers) into it.
class CCellGrid
{
public:
    CCellGrid(CTestGridReader& reader, QVector<DVector3D> points, QVector<QPair<int, QVector<qint64>>> cells)
    {
        reader.unstructuredLoader = [points, cells](IGrid* target) {
            auto* grid = dynamic_cast<CUnstructuredGrid*>(target);
            grid->setDimension(IVector3D(points.size(), 1, 1));
            if (!grid->allocateMemory(points.size()))
                return 2;
            for (int n = 0; n < points.size(); ++n) {
                grid->getDoubleVec(X)[n] = points[n].x;
                grid->getDoubleVec(Y)[n] = points[n].y;
                grid->getDoubleVec(Z)[n] = points[n].z;
            }
            qint64 total = 0;
            for (const auto& cell : cells)
                total += cell.second.size();
            qint64* connectivity = grid->allocateConnectivity(total);
            SCellRecord* records = grid->allocateCellTable(cells.size());
            for (const auto& cell : cells) {
                records->pPoints = connectivity;
                records->nPointCount = cell.second.size();
                records->nElementType = quint32(cell.first);
                records->nIndexOffset = -1;
                for (qint64 p : cell.second)
                    *connectivity++ = p;
                ++records;
            }
            grid->getBCNameList(false) = QStringList{"WALL"};
            grid->getBCPolygonList(false) = BCPolygonList{{{0, 1, 2, 3}}};
            return 0;
        };
        grid.setData("cells.cgns", 0, IVector3D(points.size(), 1, 1), IVector3D(1, 1, 1), false);
    }
    CGridCGNS grid;
};

const QVector<DVector3D> g_HexPoints = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                        {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

SCut cutCells(CGridCGNS& grid, const double* plane)
{
    return cut(grid, plane, nullptr, nullptr);
}

// The grid point number of point k's edge end, held in i.
qint64 endNode(const QVector<IVector3D>& ends, int k)
{
    return ends[k].i;
}
} // namespace

TEST(UnstructuredPlaneCut, HexahedronCutParallelToTwoFaces)
{
    CTestGridReader reader;
    CCellGrid cells(reader, g_HexPoints, {{17, {1, 2, 3, 4, 5, 6, 7, 8}}});
    const double plane[4] = {1, 0, 0, -0.5};
    const SCut c = cutCells(cells.grid, plane);
    EXPECT_EQ(c.added, 0);
    ASSERT_EQ(c.count, 4);
    EXPECT_EQ(c.capacity, 4);
    EXPECT_EQ(c.points.size(), 4);
    EXPECT_EQ(c.factors.size(), 4);
    EXPECT_EQ(c.ijkA.size(), 4);
    EXPECT_EQ(c.ijkB.size(), 4);
    EXPECT_EQ(c.polygons, (QVector<QVector<qint64>>{{0, 1, 2, 3}}));
    EXPECT_EQ(c.triangles, (QVector<IVector3D>{{0, 1, 2}, {0, 2, 3}}));
    EXPECT_EQ(c.points[0], DVector3D(0.5, 0, 0));
    EXPECT_EQ(c.points[1], DVector3D(0.5, 1, 0));
    EXPECT_EQ(c.points[2], DVector3D(0.5, 1, 1));
    EXPECT_EQ(c.points[3], DVector3D(0.5, 0, 1));
    EXPECT_GT(signedArea(c.points, c.polygons[0], DVector3D(1, 0, 0)), 0.0);
    // The first point lies on edge 0-1 (grid points 0 and 1), half way.
    EXPECT_EQ(endNode(c.ijkA, 0), 0);
    EXPECT_EQ(endNode(c.ijkB, 0), 1);
    EXPECT_EQ(c.factors[0], 0.5);
}

TEST(UnstructuredPlaneCut, CellCasesTable)
{
    const QVector<DVector3D> tet = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const QVector<DVector3D> pyramid = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}};
    const QVector<DVector3D> quad = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    struct SCase
    {
        const char* name;
        QVector<DVector3D> points;
        int type;
        double plane[4];
        int count;
        QVector<int> polygonSizes;
        int triangles;
    } cases[] = {
        {"tetrahedron near a vertex", tet, 10, {1, 1, 1, -0.1}, 3, {3}, 1},
        {"hexahedron below the plane touching it at a vertex", g_HexPoints, 17, {-1, -1, -1, 0}, 3, {3}, 1},
        {"hexahedron above the plane touching it at a vertex", g_HexPoints, 17, {1, 1, 1, 0}, 0, {}, 0},
        {"quadrilateral in the plane", quad, 7, {0, 0, 1, 0}, 0, {0}, 0},
        {"plane missing", g_HexPoints, 17, {0, 0, 1, -5}, 0, {}, 0},
        {"pyramid corner 3 alone", pyramid, 12, {1, -1, 0, 0.5}, 3, {3}, 1},
    };
    for (const SCase& c : cases) {
        CTestGridReader reader;
        QVector<qint64> numbers;
        for (int n = 1; n <= c.points.size(); ++n)
            numbers.append(n);
        CCellGrid cells(reader, c.points, {{c.type, numbers}});
        const SCut cut = cutCells(cells.grid, c.plane);
        EXPECT_EQ(cut.count, c.count) << c.name;
        EXPECT_EQ(cut.points.size(), c.count) << c.name;
        EXPECT_EQ(cut.factors.size(), c.count) << c.name;
        QVector<int> sizes;
        for (const QVector<qint64>& polygon : cut.polygons)
            sizes.append(polygon.size());
        EXPECT_EQ(sizes, c.polygonSizes) << c.name;
        EXPECT_EQ(cut.triangles.size(), c.triangles) << c.name;
    }
    // The pyramid's base edge 2-3 (grid points 2 and 3) is among the cut edges.
    CTestGridReader reader;
    CCellGrid cells(reader, pyramid, {{12, {1, 2, 3, 4, 5}}});
    const double plane[4] = {1, -1, 0, 0.5};
    const SCut cut = cutCells(cells.grid, plane);
    bool found = false;
    for (int k = 0; k < cut.count; ++k)
        found =
            found || (endNode(cut.ijkA, k) == 2 && endNode(cut.ijkB, k) == 3 && cut.points[k] == DVector3D(0.5, 1, 0));
    EXPECT_TRUE(found);
}

TEST(UnstructuredPlaneCut, BoundaryPolygonsInEdgeOrder)
{
    CTestGridReader reader;
    CCellGrid cells(reader, g_HexPoints, {{17, {1, 2, 3, 4, 5, 6, 7, 8}}});
    SCut c;
    const double plane[4] = {1, 0, 0, -0.25};
    const QVector<QVector<qint64>> rings = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 3, 7, 4}};
    cells.grid.calculatePlaneIntersectionOnBc(plane, c.points, c.ijkA, c.ijkB, c.factors, c.triangles, c.polygons,
                                              c.edges, rings, c.capacity, c.count, c.edgeCapacity, c.edgeCount,
                                              c.pointData, c.aData, c.bData, c.factorData, c.edgeData);
    // The two crossed quadrilaterals give 2 points each; the third lies beside the plane.
    EXPECT_EQ(c.count, 4);
    EXPECT_EQ(c.polygons, (QVector<QVector<qint64>>{{0, 1}, {2, 3}}));
    EXPECT_TRUE(c.triangles.isEmpty());
    EXPECT_EQ(c.points[0], DVector3D(0.25, 0, 0));
    EXPECT_EQ(c.points[1], DVector3D(0.25, 1, 0));
    EXPECT_EQ(endNode(c.ijkA, 1), 2);
    EXPECT_EQ(endNode(c.ijkB, 1), 3);
}

namespace
{
// Node (i, j, k), counted from 1, of a 21 x 21 x 21 block over x, y in [-1, 1]
// and z in [0, 2]: a node plane every 0.1 along each axis.
const IVector3D g_Block(21, 21, 21);
DVector3D blockNode(qint64 i, qint64 j, qint64 k)
{
    return DVector3D(double(i - 11) / 10.0, double(j - 11) / 10.0, double(k - 1) / 10.0);
}

// The same block as hexahedra of a CGNS grid.
std::unique_ptr<CCellGrid> unstructuredBlock(CTestGridReader& reader)
{
    QVector<DVector3D> points;
    for (qint64 k = 1; k <= g_Block.k; ++k)
        for (qint64 j = 1; j <= g_Block.j; ++j)
            for (qint64 i = 1; i <= g_Block.i; ++i)
                points.append(blockNode(i, j, k));
    // Point number (1-based) of node (i, j, k) counted from 0.
    auto number = [](qint64 i, qint64 j, qint64 k) { return 1 + i + g_Block.i * (j + g_Block.j * k); };
    QVector<QPair<int, QVector<qint64>>> cells;
    for (qint64 k = 0; k + 1 < g_Block.k; ++k)
        for (qint64 j = 0; j + 1 < g_Block.j; ++j)
            for (qint64 i = 0; i + 1 < g_Block.i; ++i)
                cells.append({17,
                              {number(i, j, k), number(i + 1, j, k), number(i + 1, j + 1, k), number(i, j + 1, k),
                               number(i, j, k + 1), number(i + 1, j, k + 1), number(i + 1, j + 1, k + 1),
                               number(i, j + 1, k + 1)}});
    return std::make_unique<CCellGrid>(reader, points, cells);
}

// What a cut covers: its area, the integrals over its triangles (each the
// triangle's area times the mean of its corners' values) of a quadratic and
// a linear field, and its points.
struct SCover
{
    double area = 0.0;
    double quadratic = 0.0;
    double linear = 0.0;
    qint64 points = 0;
};

SCover cover(const SCut& c)
{
    auto quadratic = [](const DVector3D& p) { return 1.0 + p.x * p.x + p.y * p.z; };
    auto linear = [](const DVector3D& p) { return 1.0 + 2.0 * p.x + 3.0 * p.y + 4.0 * p.z; };
    SCover result;
    result.points = c.points.size();
    for (const IVector3D& t : c.triangles) {
        const DVector3D& a = c.points[int(t.i)];
        const DVector3D& b = c.points[int(t.j)];
        const DVector3D& d = c.points[int(t.k)];
        const double area = 0.5 * cross(b - a, d - a).length();
        result.area += area;
        result.quadratic += area * (quadratic(a) + quadratic(b) + quadratic(d)) / 3.0;
        result.linear += area * (linear(a) + linear(b) + linear(d)) / 3.0;
    }
    return result;
}
} // namespace

// A plane through a layer of nodes cuts each face lying on it once, like the
// same plane moved off the nodes: the area and integrals over the cut of a
// structured block and of the same block as hexahedra (each such face shared
// by two cells) are the exact ones, and both cuts have as many points.
TEST(PlaneCutOnNodes, AreaIntegralsAndPointsAreExactOnAndOffNodePlanes)
{
    const double r = 1.0 / std::sqrt(2.0);
    struct SCase
    {
        const char* name;
        double plane[4];
        double area, quadratic, linear;
        qint64 points; // -1: not compared
    } cases[] = {
        {"x = 0, a node plane", {1, 0, 0, 0}, 4.0, 4.0, 20.0, 1600},
        {"x = 0 seen from the other side", {-1, 0, 0, 0}, 4.0, 4.0, 20.0, 1600},
        {"x = 0.05", {1, 0, 0, -0.05}, 4.0, 4.01, 20.4, 1600},
        {"z = 1.0, a node plane", {0, 0, 1, -1.0}, 4.0, 16.0 / 3.0, 20.0, 1600},
        {"z = 1.05", {0, 0, 1, -1.05}, 4.0, 16.0 / 3.0, 20.8, 1600},
        {"x = -1, the block's low face", {1, 0, 0, 1}, 4.0, 8.0, 12.0, 1600},
        {"x = 1, the block's high face", {1, 0, 0, -1}, 4.0, 8.0, 28.0, 1600},
        {"x + z = 1, through nodes across the cells", {r, 0, r, -r}, 4.0 * std::sqrt(2.0),
         16.0 / 3.0 * std::sqrt(2.0), 20.0 * std::sqrt(2.0), -1},
    };
    auto structured = makeMemoryGrid(g_Block, blockNode);
    CTestGridReader reader;
    const std::unique_ptr<CCellGrid> cells = unstructuredBlock(reader);
    for (const SCase& c : cases) {
        const SCover blocks = cover(cutStructured(*structured, c.plane, IVector3D(1, 1, 1), g_Block));
        const SCover hexahedra = cover(cutCells(cells->grid, c.plane));
        for (const SCover& got : {blocks, hexahedra}) {
            EXPECT_NEAR(got.area, c.area, 1e-12) << c.name;
            EXPECT_NEAR(got.linear, c.linear, 1e-11) << c.name;
            // Triangle means carry an error of order h^2 (h = 0.1) for a quadratic field.
            EXPECT_NEAR(got.quadratic, c.quadratic, 2e-2) << c.name;
            if (c.points != -1)
                EXPECT_EQ(got.points, c.points) << c.name;
        }
        EXPECT_NEAR(blocks.quadratic, hexahedra.quadratic, 2e-2) << c.name;
    }
}

// A face range lying in the plane is cut once, and two cells sharing a face in
// the plane give it once; so do two boundary rings sharing an edge in it.
TEST(PlaneCutOnNodes, SharedFacesAndEdgesAreCutOnce)
{
    auto grid = makeMemoryGrid(IVector3D(3, 2, 2));
    const double plane[4] = {1, 0, 0, -2};
    // The face range I = 2 lies in x = 2; the range I = 1 to 3 crosses it at its middle layer.
    EXPECT_DOUBLE_EQ(cover(cutStructured(*grid, plane, IVector3D(2, 1, 1), IVector3D(2, 2, 2))).area, 1.0);
    EXPECT_EQ(cutStructured(*grid, plane, IVector3D(1, 1, 1), IVector3D(3, 2, 2)).polygons.size(), 1);

    // Two hexahedra side by side along x share the face x = 1.
    CTestGridReader reader;
    QVector<DVector3D> points = g_HexPoints;
    for (const DVector3D& p : g_HexPoints)
        points.append(p + DVector3D(1, 0, 0));
    CCellGrid cells(reader, points, {{17, {1, 2, 3, 4, 5, 6, 7, 8}}, {17, {2, 10, 11, 3, 6, 14, 15, 7}}});
    for (const double sign : {1.0, -1.0}) {
        const double shared[4] = {sign, 0, 0, -sign};
        const SCut c = cutCells(cells.grid, shared);
        ASSERT_EQ(c.polygons.size(), 1) << sign;
        EXPECT_EQ(c.count, 4);
        EXPECT_DOUBLE_EQ(cover(c).area, 1.0);
        for (const DVector3D& p : c.points)
            EXPECT_EQ(p.x, 1.0);
    }

    // The rings of the faces y = 0 of both hexahedra share the edge from (1, 0, 0) to (1, 0, 1).
    const QVector<QVector<qint64>> rings = {{0, 1, 5, 4}, {1, 9, 13, 5}};
    for (const double sign : {1.0, -1.0}) {
        const double shared[4] = {sign, 0, 0, -sign};
        SCut c;
        cells.grid.calculatePlaneIntersectionOnBc(shared, c.points, c.ijkA, c.ijkB, c.factors, c.triangles,
                                                  c.polygons, c.edges, rings, c.capacity, c.count, c.edgeCapacity,
                                                  c.edgeCount, c.pointData, c.aData, c.bData, c.factorData,
                                                  c.edgeData);
        EXPECT_EQ(c.polygons.size(), 1) << sign;
        EXPECT_EQ(c.count, 2) << sign;
    }
}

namespace
{
// Node (i, j, k) of a 9 x 9 x 9 block over [-1, 1]^3 turned by 30 degrees about z.
const IVector3D g_Turned(9, 9, 9);
const double g_dTurn = M_PI / 6.0;
DVector3D turnedNode(qint64 i, qint64 j, qint64 k)
{
    const double u = -1.0 + 0.25 * double(i - 1), v = -1.0 + 0.25 * double(j - 1), w = -1.0 + 0.25 * double(k - 1);
    return DVector3D(std::cos(g_dTurn) * u - std::sin(g_dTurn) * v, std::sin(g_dTurn) * u + std::cos(g_dTurn) * v, w);
}

// A block of hexahedra over the nodes of a structured one.
std::unique_ptr<CCellGrid> hexahedra(CTestGridReader& reader, const IVector3D& size,
                                     const std::function<DVector3D(qint64, qint64, qint64)>& node)
{
    QVector<DVector3D> points;
    for (qint64 k = 1; k <= size.k; ++k)
        for (qint64 j = 1; j <= size.j; ++j)
            for (qint64 i = 1; i <= size.i; ++i)
                points.append(node(i, j, k));
    auto number = [&size](qint64 i, qint64 j, qint64 k) { return 1 + i + size.i * (j + size.j * k); };
    QVector<QPair<int, QVector<qint64>>> cells;
    for (qint64 k = 0; k + 1 < size.k; ++k)
        for (qint64 j = 0; j + 1 < size.j; ++j)
            for (qint64 i = 0; i + 1 < size.i; ++i)
                cells.append({17,
                              {number(i, j, k), number(i + 1, j, k), number(i + 1, j + 1, k), number(i, j + 1, k),
                               number(i, j, k + 1), number(i + 1, j, k + 1), number(i + 1, j + 1, k + 1),
                               number(i, j + 1, k + 1)}});
    return std::make_unique<CCellGrid>(reader, points, cells);
}

// A cut of a whole grid under a set's tolerance (below 0: the grid's own), listing its faces
// from above for a set when given a list, else deciding on them itself.
SCut cutWhole(IGrid& grid, const double* plane, const IVector3D& size, double tolerance,
              QVector<qint64>* fromAbove = nullptr)
{
    const qint64 lo[3] = {1, 1, 1};
    const qint64 hi[3] = {size.i, size.j, size.k};
    SPlaneCutSet set;
    set.tolerance = tolerance;
    set.facesFromAbove = fromAbove;
    SCut c;
    c.added = grid.calculatePlaneIntersection(plane, c.points, c.ijkA, c.ijkB, c.factors, c.triangles, c.polygons,
                                              c.edges, lo, lo, hi, c.capacity, c.count, c.edgeCapacity, c.edgeCount,
                                              c.pointData, c.aData, c.bData, c.factorData, c.edgeData, set);
    c.points.resize(int(c.count));
    return c;
}
} // namespace

// A node plane of a turned block meets the plane only to round-off: its cut is
// that of an exact node plane, four points for each of the 8 x 8 cells below
// it, structured and as hexahedra, and the face's area.
TEST(PlaneCutOnNodes, ANodePlaneMetToRoundOffCutsAsAnExactOne)
{
    auto structured = makeMemoryGrid(g_Turned, turnedNode);
    CTestGridReader reader;
    const std::unique_ptr<CCellGrid> cells = hexahedra(reader, g_Turned, turnedNode);
    const double c = std::cos(g_dTurn), s = std::sin(g_dTurn);
    // The node planes u = 0 and u = 0.5, and v = -0.25 from the other side.
    const double planes[][4] = {{c, s, 0, 0}, {c, s, 0, -0.5}, {s, -c, 0, -0.25}};
    for (const auto& plane : planes) {
        for (IGrid* grid : {static_cast<IGrid*>(structured.get()), static_cast<IGrid*>(&cells->grid)}) {
            const SCut cut = cutWhole(*grid, plane, g_Turned, -1.0);
            const SCover got = cover(cut);
            EXPECT_EQ(got.points, 256) << plane[3] << " " << grid->getGridType();
            EXPECT_NEAR(got.area, 4.0, 1e-12) << plane[3];
        }
    }
}

// A layer of cells of zero thickness on the plane gives the face there once,
// with cells below it or without, one such layer or two, whichever way K
// runs: four points for each of the 4 x 4 cells of the face and its area.
TEST(PlaneCutOnNodes, ALayerOfZeroThicknessGivesItsFaceOnce)
{
    struct SCase
    {
        const char* name;
        std::vector<double> z; // of each node layer along K
    } cases[] = {
        {"the lowest layer, nothing below", {0, 0, 0.5, 1}},
        {"two layers, nothing below", {0, 0, 0, 1}},
        {"a layer between cells", {-1, 0, 0, 1}},
        {"K running down, cells below", {1, 0, 0, -1}},
        {"K running down, nothing below", {1, 0.5, 0, 0}},
    };
    const double plane[4] = {0, 0, 1, 0};
    for (const SCase& c : cases) {
        const std::vector<double> z = c.z;
        const IVector3D size(5, 5, qint64(z.size()));
        auto grid = makeMemoryGrid(size, [&z](qint64 i, qint64 j, qint64 k) {
            return DVector3D(-1.0 + 0.5 * double(i - 1), -1.0 + 0.5 * double(j - 1), z[size_t(k - 1)]);
        });
        const SCover got = cover(cutWhole(*grid, plane, size, -1.0));
        EXPECT_NEAR(got.area, 4.0, 1e-12) << c.name;
        EXPECT_EQ(got.points, 64) << c.name;
    }
}

// A face on the plane that a cell reaching nowhere below gives is listed as
// a face from above, at the low end of the block and inside it alike; the
// faces of cells below are not, and neither a structured block nor hexahedra
// list one whose other side is a cell of their own reaching below. A
// set's tolerance decides what lies on the plane in place of the grid's own.
// Without a list the cut decides on its faces from above itself: each face
// counts once.
TEST(PlaneCutOnNodes, FacesFromAboveAreListed)
{
    auto structured = makeMemoryGrid(g_Block, blockNode);
    CTestGridReader reader;
    const std::unique_ptr<CCellGrid> cells = unstructuredBlock(reader);
    struct SCase
    {
        const char* name;
        double plane[4];
        double tolerance;
        int listed[2];     // structured, hexahedra
        qint64 points[2];  // with the faces from above
    } cases[] = {
        {"x = -1, the low face, its cells above", {1, 0, 0, 1}, -1.0, {400, 400}, {1600, 1600}},
        {"x = -1 seen from the other side: its cells below", {-1, 0, 0, -1}, -1.0, {0, 0}, {1600, 1600}},
        {"x = 1, the high face, its cells below", {1, 0, 0, -1}, -1.0, {0, 0}, {1600, 1600}},
        {"x = 0 inside, the face from the cells below", {1, 0, 0, 0}, -1.0, {0, 0}, {1600, 1600}},
        {"1e-7 off the low face, within the set's tolerance", {1, 0, 0, 1.0 - 1e-7}, 1e-6, {400, 400}, {1600, 1600}},
        {"1e-7 off the low face, beyond the grid's own", {1, 0, 0, 1.0 - 1e-7}, -1.0, {0, 0}, {1600, 1600}},
    };
    for (const SCase& c : cases) {
        int kind = 0;
        for (IGrid* grid : {static_cast<IGrid*>(structured.get()), static_cast<IGrid*>(&cells->grid)}) {
            QVector<qint64> listed;
            const SCut cut = cutWhole(*grid, c.plane, g_Block, c.tolerance, &listed);
            EXPECT_EQ(listed.size(), c.listed[kind]) << c.name << " " << kind;
            EXPECT_EQ(cut.points.size(), c.points[kind]) << c.name << " " << kind;
            EXPECT_NEAR(cover(cut).area, 4.0 * double(c.points[kind]) / 1600.0, 1e-9) << c.name;
            for (qint64 polygon : listed) {
                ASSERT_LT(polygon, cut.polygons.size());
                EXPECT_EQ(cut.polygons[int(polygon)].size(), 4);
                for (qint64 p : cut.polygons[int(polygon)])
                    EXPECT_NEAR(cut.points[int(p)].x, -c.plane[3] / c.plane[0], 1e-6) << c.name;
            }
            const SCut decided = cutWhole(*grid, c.plane, g_Block, c.tolerance);
            EXPECT_EQ(decided.points.size(), 1600) << c.name << " " << kind;
            EXPECT_NEAR(cover(decided).area, 4.0, 1e-9) << c.name;
            ++kind;
        }
    }
}

// A block folded over itself (a C-grid whose upper branch turns back over its
// lower one) cut alone decides on its faces from above over its own cells: a
// face lying in part over cells below keeps exactly the part they leave free,
// and the points of that part inside its fan triangles (the corners of the
// cells below) come back with a third node through the set's lists, so each
// point's nodes blend to the point itself.
TEST(PlaneCutOnNodes, AFoldedBlockCutAloneHandsBackItsClippedPointsThirdNodes)
{
    // Along I: two cells below z = 0, a cell turning over, a cell above whose
    // face on the plane reaches past the lower branch's end x = 2 and spreads in y.
    const IVector3D size(5, 2, 2);
    auto node = [](qint64 i, qint64 j, qint64 k) {
        const double y = double(j - 1);
        const double lower[3][2][2] = {{{2, 0}, {2, -1}}, {{1, 0}, {1, -1}}, {{0, 0}, {-1, 0}}};
        if (i <= 3)
            return DVector3D(lower[i - 1][k - 1][0], y, lower[i - 1][k - 1][1]);
        if (i == 4)
            return DVector3D(0.5, y, double(k - 1));
        return DVector3D(2.5, j == 1 ? -0.5 : 1.5, double(k - 1));
    };
    auto grid = makeMemoryGrid(size, node);
    const double plane[4] = {0, 0, 1, 0};
    const qint64 lo[3] = {1, 1, 1};
    const qint64 hi[3] = {size.i, size.j, size.k};
    QVector<IVector3D> third;
    QVector<double> thirdWeights;
    SPlaneCutSet set;
    set.thirdNodes = &third;
    set.thirdWeights = &thirdWeights;
    SCut c;
    c.added = grid->calculatePlaneIntersection(plane, c.points, c.ijkA, c.ijkB, c.factors, c.triangles, c.polygons,
                                               c.edges, lo, lo, hi, c.capacity, c.count, c.edgeCapacity, c.edgeCount,
                                               c.pointData, c.aData, c.bData, c.factorData, c.edgeData, set);
    c.points.resize(int(c.count));
    // The lower branch's [-1, 2] x [0, 1], and the upper face's 3 less the 1.5 over it.
    EXPECT_NEAR(cover(c).area, 4.5, 1e-12);
    ASSERT_EQ(third.size(), c.count);
    ASSERT_EQ(thirdWeights.size(), c.count);
    auto at = [&grid](const IVector3D& n) { return grid->getP(n); };
    int withThird = 0;
    for (int p = 0; p < int(c.count); ++p) {
        const double w1 = c.factors.at(p), w3 = thirdWeights.at(p);
        DVector3D blend = at(c.ijkA.at(p)) * w1 + at(c.ijkB.at(p)) * (1.0 - w1 - w3);
        if (w3 != 0.0) {
            blend = blend + at(third.at(p)) * w3;
            // On the lower branch's edge, inside the upper face.
            const DVector3D& q = c.points.at(p);
            const bool onEdge = std::fabs(q.y) < 1e-12 || std::fabs(q.y - 1.0) < 1e-12;
            EXPECT_TRUE(onEdge && q.x > 0.5 && q.x < 2.0 + 1e-12) << q.x << " " << q.y;
            ++withThird;
        }
        EXPECT_NEAR((blend - c.points.at(p)).length(), 0.0, 1e-12) << p;
    }
    EXPECT_GE(withThird, 2);
}

namespace
{
// A block of 17 x 17 x 3 nodes over [-1, 1]^2 and z in [0, 1] on straight
// columns, its inner nodes moved at random (seeded) up to 0.9 of a cell in
// x and y, a move kept only where the four quadrilaterals round the node
// stay simple and turn one way and one of them is concave: many of its cells
// are concave, and their quadrilaterals tile the square.
const IVector3D g_Jittered(17, 17, 3);

struct SJittered
{
    std::vector<DVector3D> plan; // node (i, j) at i - 1 + size.i (j - 1)

    DVector3D at(qint64 i, qint64 j) const { return plan[size_t(i - 1 + g_Jittered.i * (j - 1))]; }
    DVector3D node(qint64 i, qint64 j, qint64 k) const
    {
        const DVector3D p = at(i, j);
        return DVector3D(p.x, p.y, 0.5 * double(k - 1));
    }
    // The corners of cell (i, j) in order round it.
    std::array<DVector3D, 4> quad(qint64 i, qint64 j) const
    {
        return {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
    }
};

double turn2D(const DVector3D& a, const DVector3D& b, const DVector3D& c)
{
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

double shoelace(const std::array<DVector3D, 4>& q)
{
    double twice = 0.0;
    for (int c = 0; c < 4; ++c)
        twice += q[size_t(c)].x * q[size_t(c + 1) % 4].y - q[size_t(c + 1) % 4].x * q[size_t(c)].y;
    return 0.5 * twice;
}

// Whether a quadrilateral is simple and turns counter-clockwise.
bool simple(const std::array<DVector3D, 4>& q)
{
    auto crosses = [](const DVector3D& a, const DVector3D& b, const DVector3D& c, const DVector3D& d) {
        return turn2D(a, b, c) * turn2D(a, b, d) < 0.0 && turn2D(c, d, a) * turn2D(c, d, b) < 0.0;
    };
    return shoelace(q) > 1e-4 && !crosses(q[0], q[1], q[2], q[3]) && !crosses(q[1], q[2], q[3], q[0]);
}

bool concave(const std::array<DVector3D, 4>& q)
{
    for (int c = 0; c < 4; ++c)
        if (turn2D(q[size_t(c + 3) % 4], q[size_t(c)], q[size_t(c + 1) % 4]) < 0.0)
            return true;
    return false;
}

SJittered jittered(unsigned seed)
{
    SJittered grid;
    const double h = 2.0 / double(g_Jittered.i - 1);
    for (qint64 j = 1; j <= g_Jittered.j; ++j)
        for (qint64 i = 1; i <= g_Jittered.i; ++i)
            grid.plan.push_back(DVector3D(-1.0 + h * double(i - 1), -1.0 + h * double(j - 1), 0.0));
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> move(-0.9 * h, 0.9 * h);
    for (qint64 j = 2; j < g_Jittered.j; ++j) {
        for (qint64 i = 2; i < g_Jittered.i; ++i) {
            DVector3D& p = grid.plan[size_t(i - 1 + g_Jittered.i * (j - 1))];
            const DVector3D kept = p;
            // A few tries for a move that leaves a cell round the node concave.
            for (int attempt = 0; attempt < 12; ++attempt) {
                p = kept + DVector3D(move(random), move(random), 0.0);
                bool valid = true, dent = false;
                for (qint64 a = i - 1; a <= i; ++a)
                    for (qint64 b = j - 1; b <= j; ++b) {
                        valid = valid && simple(grid.quad(a, b));
                        dent = dent || concave(grid.quad(a, b));
                    }
                if (valid && dent)
                    break;
                p = kept;
            }
        }
    }
    return grid;
}

// The cell a triangle of a cut of the block lies in: the lowest i and j of its corners' nodes.
std::pair<qint64, qint64> cellOf(const SCut& c, const IVector3D& t, const std::function<IVector3D(qint64)>& nodeOf)
{
    qint64 i = std::numeric_limits<qint64>::max(), j = i;
    for (qint64 corner : {t.i, t.j, t.k}) {
        for (const IVector3D& end : {nodeOf(c.ijkA[int(corner)].i), nodeOf(c.ijkB[int(corner)].i)}) {
            i = std::min(i, end.i);
            j = std::min(j, end.j);
        }
    }
    return {i, j};
}
} // namespace

// Every cell of a randomly jittered block, many of them concave, is cut into
// triangles inside its section: on every plane, between nodes, on a node
// plane, on the top and on the lowest face, structured and as hexahedra, the
// areas of the triangles of each cell add up to the exact (shoelace) area of
// its quadrilateral (triangles overlapping or reaching out of it would add
// more), and a linear field integrates exactly.
TEST(PlaneCutOfConcaveCells, EachCellsTrianglesAreItsExactSection)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        const SJittered grid = jittered(seed);
        int concaveCells = 0;
        for (qint64 i = 1; i < g_Jittered.i; ++i)
            for (qint64 j = 1; j < g_Jittered.j; ++j)
                concaveCells += concave(grid.quad(i, j)) ? 1 : 0;
        EXPECT_GT(concaveCells, 40) << seed;
        const PointFunction node = [&grid](qint64 i, qint64 j, qint64 k) { return grid.node(i, j, k); };
        auto structured = makeMemoryGrid(g_Jittered, node);
        CTestGridReader reader;
        const std::unique_ptr<CCellGrid> cells = hexahedra(reader, g_Jittered, node);
        for (const double z : {0.3, 0.5, 1.0, 0.0, 0.75}) {
            const double plane[4] = {0, 0, 1, -z};
            const SCut blocks = cutStructured(*structured, plane, IVector3D(1, 1, 1), g_Jittered);
            const SCut hexes = cutCells(cells->grid, plane);
            for (const SCut* c : {&blocks, &hexes}) {
                const bool unstructured = c == &hexes;
                const std::string name = std::to_string(seed) + (unstructured ? " hexahedra" : " block") +
                                         " z = " + std::to_string(z);
                std::map<std::pair<qint64, qint64>, double> areas;
                for (const IVector3D& t : c->triangles) {
                    const DVector3D& a = c->points[int(t.i)];
                    const DVector3D& b = c->points[int(t.j)];
                    const DVector3D& d = c->points[int(t.k)];
                    std::pair<qint64, qint64> cell;
                    if (unstructured) {
                        cell = cellOf(*c, t, [](qint64 number) {
                            return IVector3D(1 + number % g_Jittered.i, 1 + number / g_Jittered.i % g_Jittered.j, 0);
                        });
                    } else {
                        qint64 i = std::numeric_limits<qint64>::max(), j = i;
                        for (qint64 corner : {t.i, t.j, t.k})
                            for (const IVector3D& end : {c->ijkA[int(corner)], c->ijkB[int(corner)]}) {
                                i = std::min(i, end.i);
                                j = std::min(j, end.j);
                            }
                        cell = {i, j};
                    }
                    areas[cell] += 0.5 * std::fabs(turn2D(a, b, d));
                }
                EXPECT_EQ(areas.size(), size_t((g_Jittered.i - 1) * (g_Jittered.j - 1))) << name;
                for (const auto& cell : areas)
                    EXPECT_NEAR(cell.second, shoelace(grid.quad(cell.first.first, cell.first.second)), 1e-13)
                        << name << " cell " << cell.first.first << " " << cell.first.second;
                const SCover got = cover(*c);
                EXPECT_NEAR(got.area, 4.0, 1e-12) << name;
                EXPECT_NEAR(got.linear, 4.0 * (1.0 + 4.0 * z), 1e-11) << name;
            }
        }
    }
}

// The same cells as hexahedra: a folded one (the second of a row whose nodes
// run x = 0, 1, 0.5, 2, 3) and one twisted so that its section crosses itself
// are told by their numbers from 1; sound hexahedra of darts are not.
TEST(PlaneCutFaults, UnstructuredCellsAreToldByTheirNumbers)
{
    struct SCase
    {
        const char* name;
        IVector3D size;
        PointFunction node;
        qint64 folded;
        qint64 crossing;
    } cases[] = {
        {"a folded row", IVector3D(5, 2, 2),
         [](qint64 i, qint64 j, qint64 k) {
             const double x[5] = {0, 1, 0.5, 2, 3};
             return DVector3D(x[i - 1], double(j - 1), double(k - 1) - 0.5);
         },
         2, 0},
        {"a twisted cell", IVector3D(2, 2, 2),
         [](qint64 i, qint64 j, qint64 k) {
             const double x = double(i - 1);
             return DVector3D(k == 2 && j == 1 ? 1.0 - x : x, double(j - 1), double(k - 1) - 0.75);
         },
         0, 1},
        {"darts", IVector3D(9, 9, 2),
         [](qint64 i, qint64 j, qint64 k) { return DVector3D(0.0, 0.0, double(k - 1) - 0.5) + dartNode(i, j); }, 0, 0},
    };
    for (const SCase& c : cases) {
        CTestGridReader reader;
        const std::unique_ptr<CCellGrid> cells = hexahedra(reader, c.size, c.node);
        const double plane[4] = {0, 0, 1, 0};
        SPlaneCut cut;
        cells->grid.cutPlane(plane, nullptr, nullptr, nullptr, cut, SPlaneCutSet());
        EXPECT_EQ(cut.faults.folded, c.folded > 0 ? 1 : 0) << c.name;
        EXPECT_EQ(cut.faults.crossing, c.crossing > 0 ? 1 : 0) << c.name;
        if (c.folded > 0) {
            EXPECT_EQ(cut.faults.firstFolded, IVector3D(c.folded, 0, 0)) << c.name;
        }
        if (c.crossing > 0) {
            EXPECT_EQ(cut.faults.firstCrossing, IVector3D(c.crossing, 0, 0)) << c.name;
        }
    }
}
