// Hot grid paths: point lookups on a big block, plane cuts and the donor search.

#include "data/grid/CGridDoublePrecision.h"
#include "data/grid/CTransformGrid.h"
#include "data/collar/SInterpolationData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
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
