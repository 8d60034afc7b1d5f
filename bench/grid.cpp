// Hot grid paths: point lookups on a big block, plane cuts and the donor search.

#include "data/grid/CGridDoublePrecision.h"
#include "core/CGridNode.h"
#include "core/LargeMemory.h"
#include "data/grid/CTransformGrid.h"
#include "data/collar/SInterpolationData.h"

#include "SideBySide.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
// A held block of n^3 points, gently curved so cells are not all alike.
std::unique_ptr<CGridDoublePrecision> block(qint64 n, double shift = 0.0)
{
    auto grid = std::make_unique<CGridDoublePrecision>();
    grid->setData(QString(), 0, IVector3D(n, n, n), IVector3D(1, 1, 1), true);
    grid->allocateMemory(n * n * n);
    qint64 index = 0;
    for (qint64 k = 1; k <= n; ++k) {
        for (qint64 j = 1; j <= n; ++j) {
            for (qint64 i = 1; i <= n; ++i)
                grid->setP(index++, DVector3D(i + shift + 0.01 * std::sin(0.3 * j), j + shift, k + 0.02 * i));
        }
    }
    return grid;
}

void BM_GetPLinear(benchmark::State& state)
{
    auto grid = block(state.range(0));
    const qint64 count = grid->getPointCount();
    for (auto _ : state) {
        double sum = 0.0;
        double p[3];
        for (qint64 n = 0; n < count; ++n) {
            grid->getP(n, p);
            sum += p[0];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_GetPLinear)->Arg(64)->Arg(128);

void BM_GetPIJKThroughTransform(benchmark::State& state)
{
    const qint64 n = state.range(0);
    auto grid = block(n);
    CTransform moved;
    moved.appendRotate(Z, 0.3);
    CTransformGrid view(grid.get(), moved);
    for (auto _ : state) {
        double sum = 0.0;
        for (qint64 k = 1; k <= n; ++k) {
            for (qint64 j = 1; j <= n; ++j) {
                for (qint64 i = 1; i <= n; ++i)
                    sum += view.getP(i, j, k).x;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n * n * n);
}
BENCHMARK(BM_GetPIJKThroughTransform)->Arg(64);

void BM_PlaneCut(benchmark::State& state)
{
    const qint64 n = state.range(0);
    auto grid = block(n);
    const double plane[4] = {0.3, 0.5, 1.0, -0.9 * double(n)};
    const qint64 lo[3] = {1, 1, 1};
    const qint64 hi[3] = {n, n, n};
    for (auto _ : state) {
        QVector<DVector3D> points;
        QVector<IVector3D> ijkA, ijkB, triangles;
        QVector<double> factors;
        QVector<QVector<qint64>> polygons;
        QVector<qint64> edges;
        qint64 capacity = 0, count = 0, edgeCapacity = 0, edgeCount = 0;
        DVector3D* pointData = nullptr;
        IVector3D* aData = nullptr;
        IVector3D* bData = nullptr;
        double* factorData = nullptr;
        qint64* edgeData = nullptr;
        grid->calculatePlaneIntersection(plane, points, ijkA, ijkB, factors, triangles, polygons, edges, lo, lo, hi,
                                         capacity, count, edgeCapacity, edgeCount, pointData, aData, bData, factorData,
                                         edgeData);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_PlaneCut)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

void BM_DonorSearch(benchmark::State& state)
{
    const qint64 n = state.range(0);
    auto donor = block(n);
    auto target = block(n, 0.37 * double(n));
    donor->CreateInterpolationSearchTree();
    target->CreateInterpolationSearchTree();
    for (auto _ : state) {
        std::vector<SInterpolationData> table(size_t(target->getCellCount()));
        benchmark::DoNotOptimize(CGrid::SearchInterpolation(donor.get(), target.get(), table.data(), 1));
    }
}
BENCHMARK(BM_DonorSearch)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

// Goals on a block of a few million points: a plane cut against one pass that
// evaluates the plane at every point, the search tree against one pass over
// the points, and point queries inside the block.
namespace
{
constexpr qint64 g_nGoalSize = 165; // 4.5 million points

// The goal block, made once; its search tree can be dropped to build it again.
class CGoalGrid : public CGridDoublePrecision
{
public:
    void dropSearchTree() { deleteSearchTree(); }
};

CGoalGrid& goalGrid()
{
    static CGoalGrid* grid = [] {
        auto* g = new CGoalGrid;
        const qint64 n = g_nGoalSize;
        g->setData(QString(), 0, IVector3D(n, n, n), IVector3D(1, 1, 1), true);
        g->allocateMemory(n * n * n);
        qint64 index = 0;
        for (qint64 k = 1; k <= n; ++k)
            for (qint64 j = 1; j <= n; ++j)
                for (qint64 i = 1; i <= n; ++i)
                    g->setP(index++, DVector3D(i + 0.01 * std::sin(0.3 * j), j + 0.015 * std::cos(0.2 * k),
                                               k + 0.02 * i));
        return g;
    }();
    return *grid;
}

// One pass over the held arrays that evaluates the plane at every point.
qint64 planePass(CGrid& grid, const double* plane)
{
    const double* x = grid.getDoubleVec(X);
    const double* y = grid.getDoubleVec(Y);
    const double* z = grid.getDoubleVec(Z);
    const qint64 n = grid.getPointCount();
    qint64 above = 0;
    for (qint64 p = 0; p < n; ++p)
        above += plane[0] * x[p] + plane[1] * y[p] + plane[2] * z[p] + plane[3] > 0.0;
    return above;
}

// One pass over the held arrays: the box of every point.
double boxPass(CGrid& grid)
{
    const double* v[3] = {grid.getDoubleVec(X), grid.getDoubleVec(Y), grid.getDoubleVec(Z)};
    const qint64 n = grid.getPointCount();
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (qint64 p = 0; p < n; ++p)
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], v[a][p]);
            hi[a] = std::max(hi[a], v[a][p]);
        }
    return lo[0] + lo[1] + lo[2] + hi[0] + hi[1] + hi[2];
}

// Arg 0: an oblique plane; arg 1: a plane normal to X.
void BM_PlaneCutGoal(benchmark::State& state)
{
    CGrid& grid = goalGrid();
    const double n = double(g_nGoalSize);
    const double oblique[4] = {0.3, 0.5, 1.0, -0.9 * n};
    const double axis[4] = {1.0, 0.0, 0.0, -0.503 * n};
    const double* plane = state.range(0) == 0 ? oblique : axis;
    const qint64 lo[3] = {1, 1, 1};
    const qint64 hi[3] = {g_nGoalSize, g_nGoalSize, g_nGoalSize};
    // The caller keeps its output lists from cut to cut, as a drawable that
    // cuts again does, so that the time is the cut's, not the system's
    // handing out fresh pages for the lists.
    QVector<DVector3D> cut;
    QVector<IVector3D> ijkA, ijkB, triangles;
    QVector<double> factors;
    QVector<QVector<qint64>> polygons;
    QVector<qint64> edges;
    qint64 points = 0;
    CSideBySide side(state);
    for (auto _ : state) {
        side.floor([&] { benchmark::DoNotOptimize(planePass(grid, plane)); });
        triangles.resize(0);
        polygons.resize(0);
        side.time([&] {
            qint64 capacity = cut.size(), count = 0, edgeCapacity = edges.size(), edgeCount = 0;
            DVector3D* pointData = cut.data();
            IVector3D* aData = ijkA.data();
            IVector3D* bData = ijkB.data();
            double* factorData = factors.data();
            qint64* edgeData = edges.data();
            grid.calculatePlaneIntersection(plane, cut, ijkA, ijkB, factors, triangles, polygons, edges, lo, lo, hi,
                                            capacity, count, edgeCapacity, edgeCount, pointData, aData, bData,
                                            factorData, edgeData);
            points = count;
        });
    }
    state.counters["cut_points"] = double(points);
}
BENCHMARK(BM_PlaneCutGoal)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_SearchTreeBuildGoal(benchmark::State& state)
{
    CGoalGrid& grid = goalGrid();
    CSideBySide side(state);
    for (auto _ : state) {
        grid.dropSearchTree();
        side.floor([&] { benchmark::DoNotOptimize(boxPass(grid)); });
        side.time([&] { grid.CreateInterpolationSearchTree(); });
    }
    state.counters["leaves"] = double(grid.getInterpolationSearchTree()->getLeafCount());
}
BENCHMARK(BM_SearchTreeBuildGoal)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// 10^5 queries at points inside random cells; the average time of one query in us.
// The time of one read from memory that depends on the one before, at random
// places in a block as large as the goal block's points and tree: what each
// cache-missing step of a query waits for on this machine.
double memoryLatencyNs()
{
    const size_t lines = (size_t(176) << 20) / 64;
    auto* next = static_cast<quint64*>(allocateLarge(lines * 64));
    if (!next)
        return 0.0;
    // One cycle through every line in random order (Sattolo's shuffle).
    std::vector<quint64> order(lines);
    for (size_t l = 0; l < lines; ++l)
        order[l] = l;
    std::mt19937_64 random(11);
    for (size_t l = lines - 1; l > 0; --l)
        std::swap(order[l], order[std::uniform_int_distribution<size_t>(0, l - 1)(random)]);
    for (size_t l = 0; l < lines; ++l)
        next[order[l] * 8] = order[(l + 1) % lines] * 8;
    const int steps = 1 << 20;
    quint64 at = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < steps; ++s)
        at = next[at];
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(at);
    releaseLarge(next, lines * 64);
    return seconds / steps * 1e9;
}

// 10^5 queries at points inside random cells (the first query makes the
// tree's guide); the average time of one query.
void BM_PointQueryGoal(benchmark::State& state)
{
    CGoalGrid& grid = goalGrid();
    grid.CreateInterpolationSearchTree();
    std::mt19937_64 random(7);
    std::uniform_int_distribution<qint64> cell(1, g_nGoalSize - 1);
    std::uniform_real_distribution<double> weight(0.05, 0.95);
    std::vector<DVector3D> points;
    for (int q = 0; q < 100000; ++q) {
        const qint64 i = cell(random), j = cell(random), k = cell(random);
        const double u = weight(random), v = weight(random), w = weight(random);
        DVector3D p;
        for (int c = 0; c < 8; ++c) {
            const int a = c & 1, b = (c >> 1) & 1, d = (c >> 2) & 1;
            p += grid.getP(i + a, j + b, k + d) * ((a ? u : 1 - u) * (b ? v : 1 - v) * (d ? w : 1 - w));
        }
        points.push_back(p);
    }
    qint64 found = 0;
    for (auto _ : state) {
        found = 0;
        for (const DVector3D& p : points)
            found += grid.SearchCellContainingPoint(p).i > 0;
    }
    state.counters["found"] = double(found);
    state.counters["latency_ns"] = memoryLatencyNs();
    state.counters["us_per_query"] =
        benchmark::Counter(double(points.size()) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_PointQueryGoal)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
