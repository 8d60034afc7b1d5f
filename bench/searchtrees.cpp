// Build and query times of the picking tree and the grid search tree on
// 10^5 and 10^6 points.

#include "tests/core/TestPickItems.h"

#include "core/CGLNode.h"
#include "core/CGridNode.h"
#include "core/DMatrix4x4.h"
#include "core/DVector3D.h"
#include "core/IGridBounds.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
// Times two kinds of spatial tree on synthetic data drawn from fixed seeds. The picking cases fill
// a CGLNode tree with uniform points in the unit cube and query it in view coordinates through a
// turned, scaled matrix. The grid cases give CGridNode a curved block as its source of bounds,
// then search with points or a second tree. Points and blocks are made before the timed loops.
std::vector<double> randomPoints(qint64 count)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> xyz(3 * count);
    for (double& v : xyz)
        v = unit(random);
    return xyz;
}

std::unique_ptr<CGLNode> buildPickingTree(const std::vector<double>& xyz)
{
    auto root = std::make_unique<CGLNode>(0);
    const double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    root->setLimits(lo, hi);
    // Three consecutive doubles make one point, so the length must be a multiple of three or the
    // last step reads past the end.
    for (size_t i = 0; i < xyz.size(); i += 3)
        root->addItem(new CTestPoint(xyz[i], xyz[i + 1], xyz[i + 2]));
    return root;
}

DMatrix4x4 viewMatrix()
{
    DMatrix4x4 view;
    view.Rotate(0.4, DVector3D(1, 0.3, 0));
    view.Scale(800.0); // about a screen's worth of pixels across the model
    return view;
}

void BM_PickingTreeBuild(benchmark::State& state)
{
    const std::vector<double> xyz = randomPoints(state.range(0));
    for (auto _ : state) {
        std::unique_ptr<CGLNode> root = buildPickingTree(xyz);
        benchmark::DoNotOptimize(root.get());
        // Freeing the tree is kept out of the figure; left to the end of the scope, it would run
        // with the clock on.
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A picking tree over random points seen through a view, with a reused
// output buffer and random cursor positions.
struct SPickScene
{
    // The seed steers only the cursor; the points come from randomPoints with its own seed, so
    // scenes of equal count hold the same points.
    SPickScene(qint64 count, unsigned seed, double span)
        : root(buildPickingTree(randomPoints(count))), view(viewMatrix()), random(seed), place(0.0, span)
    {}
    // A view-coordinate position inside the projected model.
    void nextCursor(double* at)
    {
        at[0] = place(random);
        at[1] = place(random) - 200.0;
        at[2] = 0.0;
    }

    std::unique_ptr<CGLNode> root;
    DMatrix4x4 view;
    std::mt19937 random;
    std::uniform_real_distribution<double> place;
    QVector<CGLItem*> found;
    qint64 size = 0;
};

// A pick under the mouse: a 5-pixel circle, first hit and all hits.
void BM_PickingTreeCircleQuery(benchmark::State& state)
{
    SPickScene scene(state.range(0), 2, 800.0);
    for (auto _ : state) {
        double centre[3];
        scene.nextCursor(centre);
        qint64 used = 0;
        scene.root->Intersect(scene.view, centre, 5.0, scene.found, used, scene.size, -1, false);
        // The same circle is queried again without an output buffer, so one iteration's time is
        // the sum of both calls.
        benchmark::DoNotOptimize(scene.root->Intersect(scene.view, centre, 5.0, -1, false));
        benchmark::DoNotOptimize(used);
    }
}

// A rubber-band selection over a tenth of the view in each direction.
void BM_PickingTreeRectQuery(benchmark::State& state)
{
    // A span of 720 leaves room for the 80 added to the low corner: x stays below 800 and y below
    // 600, as for the circle query's cursors.
    SPickScene scene(state.range(0), 3, 720.0);
    for (auto _ : state) {
        double lo[3];
        scene.nextCursor(lo);
        const double hi[3] = {lo[0] + 80.0, lo[1] + 80.0, 0};
        qint64 used = 0;
        scene.root->Intersect(scene.view, lo, hi, scene.found, used, scene.size, -1, false);
        benchmark::DoNotOptimize(used);
    }
}

// A curvilinear block held as one contiguous coordinate array; its box
// query scans the faces of the index range, as structured grids do.
class CBenchGrid : public IGridBounds
{
public:
    CBenchGrid(qint64 n, double shift) : n(n), xyz(3 * n * n * n)
    {
        for (qint64 k = 0; k < n; ++k) {
            for (qint64 j = 0; j < n; ++j) {
                for (qint64 i = 0; i < n; ++i) {
                    // The i index runs fastest: with n = 46, node (1, 2, 3) is number 1 + 46 * (2
                    // + 46 * 3) = 6441 and starts at element 19323.
                    double* p = &xyz[3 * (i + n * (j + n * k))];
                    const double r = 1.0 + double(i) / n;
                    const double angle = 1.5 * double(j) / n;
                    p[0] = r * std::cos(angle) + shift;
                    p[1] = r * std::sin(angle);
                    p[2] = double(k) / n;
                }
            }
        }
    }

    // Both ends of the range are inclusive. Reading only the six faces suffices because no
    // coordinate of this block turns back along an index; a shape bulging in its interior would
    // need a full scan.
    void CalculateMinMax(const qint64* first, const qint64* last, double* boxMin, double* boxMax,
                         double margin) override
    {
        // An inverted box lets the first node set both bounds; an empty range leaves it inverted.
        for (int a = 0; a < 3; ++a) {
            boxMin[a] = DBL_MAX;
            boxMax[a] = -DBL_MAX;
        }
        for (int d = 0; d < 3; ++d) {
            const int e = (d + 1) % 3, f = (d + 2) % 3;
            // Stepping by the whole extent visits just the two end layers: 2 to 10 gives step 8.
            // When both ends coincide, the minimum of 1 ends the loop after one layer, where 0
            // would repeat it forever.
            const qint64 step = std::max<qint64>(1, last[d] - first[d]);
            qint64 idx[3];
            for (idx[d] = first[d]; idx[d] <= last[d]; idx[d] += step) {
                for (idx[e] = first[e]; idx[e] <= last[e]; ++idx[e]) {
                    for (idx[f] = first[f]; idx[f] <= last[f]; ++idx[f]) {
                        const double* p = &xyz[3 * (idx[0] + n * (idx[1] + n * idx[2]))];
                        for (int a = 0; a < 3; ++a) {
                            boxMin[a] = std::min(boxMin[a], p[a] - margin);
                            boxMax[a] = std::max(boxMax[a], p[a] + margin);
                        }
                    }
                }
            }
        }
    }

    qint64 n;
    std::vector<double> xyz;
};

// Rounds to the nearest side, so the node count only approximates the request: 100000 gives 46 and
// thus 97336 nodes, 1000000 gives 100 exactly.
qint64 sideFor(qint64 points)
{
    return qint64(std::llround(std::cbrt(double(points))));
}

void BM_GridTreeBuild(benchmark::State& state)
{
    CBenchGrid grid(sideFor(state.range(0)), 0.0);
    const qint64 first[3] = {0, 0, 0}, last[3] = {grid.n - 1, grid.n - 1, grid.n - 1};
    for (auto _ : state) {
        // The destructor runs inside the timed body too, unlike in BM_PickingTreeBuild, so this
        // figure covers building and freeing.
        CGridNode root(&grid, first, last);
        benchmark::DoNotOptimize(root.m_pLow);
    }
    state.SetItemsProcessed(state.iterations() * grid.n * grid.n * grid.n);
}

void BM_GridTreePointSearch(benchmark::State& state)
{
    CBenchGrid grid(sideFor(state.range(0)), 0.0);
    const qint64 first[3] = {0, 0, 0}, last[3] = {grid.n - 1, grid.n - 1, grid.n - 1};
    CGridNode root(&grid, first, last);
    std::mt19937 random(4);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    QVector<CGridNode*> leaves;
    for (auto _ : state) {
        // The points spread over 0 to 2 in x and y, wider than the block's ring, so some miss it:
        // (0.1, 0.1) lies within the inner radius of 1.
        const double p[3] = {2.0 * unit(random), 2.0 * unit(random), unit(random)};
        leaves.clear();
        root.searchIntersect(p, leaves);
        benchmark::DoNotOptimize(leaves.size());
    }
}

// Overlapping leaf pairs of two shifted blocks (the donor search's first step).
void BM_GridTreePairSearch(benchmark::State& state)
{
    CBenchGrid donor(sideFor(state.range(0)), 0.0);
    CBenchGrid target(sideFor(state.range(0)), 0.37);
    const qint64 first[3] = {0, 0, 0}, last[3] = {donor.n - 1, donor.n - 1, donor.n - 1};
    CGridNode donorRoot(&donor, first, last);
    CGridNode targetRoot(&target, first, last);
    QVector<CGridNode*> mine, others;
    for (auto _ : state) {
        mine.clear();
        others.clear();
        targetRoot.searchIntersect(&donorRoot, mine, others);
        benchmark::DoNotOptimize(mine.size());
    }
    // Each iteration repeats the same search, so the last one's count stands for them all.
    state.counters["pairs"] = double(mine.size());
}
} // namespace

BENCHMARK(BM_PickingTreeBuild)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickingTreeCircleQuery)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickingTreeRectQuery)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridTreeBuild)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridTreePointSearch)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridTreePairSearch)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
