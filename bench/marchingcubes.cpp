// Marching-cube table lookups: case index per cell, then the edge list of
// the case, as an iso-surface extraction walks a block.

#include "core/CAlgebra.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
void BM_MarchingCubeLookup(benchmark::State& state)
{
    const qint64 n = state.range(0);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> values(n * n * n);
    for (qint64 k = 0; k < n; ++k) {
        for (qint64 j = 0; j < n; ++j) {
            for (qint64 i = 0; i < n; ++i) {
                const double x = double(i) / n - 0.5, y = double(j) / n - 0.5, z = double(k) / n - 0.5;
                values[i + n * (j + n * k)] = x * x + y * y + z * z + 0.01 * unit(random);
            }
        }
    }
    const double iso = 0.1;
    const CAlgebra& algebra = Algebra();
    const qint64 offset[8] = {0, 1, n, n + 1, n * n, n * n + 1, n * n + n, n * n + n + 1};
    for (auto _ : state) {
        double sum = 0.0;
        qint64 vertices = 0;
        for (qint64 k = 0; k + 1 < n; ++k) {
            for (qint64 j = 0; j + 1 < n; ++j) {
                for (qint64 i = 0; i + 1 < n; ++i) {
                    const double* f = &values[i + n * (j + n * k)];
                    qint64 index = 0;
                    for (int c = 0; c < 8; ++c) {
                        if (f[offset[c]] < iso)
                            index |= qint64(1) << c;
                    }
                    const qint64* edges = algebra.m_pTriangleEdges[index];
                    const qint64 count = algebra.m_nTriangleEdgeCount[index];
                    for (qint64 e = 0; e < count; e += 2) {
                        const double fa = f[offset[edges[e]]];
                        const double fb = f[offset[edges[e + 1]]];
                        sum += (iso - fa) / (fb - fa);
                    }
                    vertices += count / 2;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(vertices);
    }
    state.SetItemsProcessed(state.iterations() * (n - 1) * (n - 1) * (n - 1));
}
} // namespace

BENCHMARK(BM_MarchingCubeLookup)->Arg(47)->Arg(100)->Unit(benchmark::kMillisecond);
