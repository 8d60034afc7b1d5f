// Item look-ups by id and the undo round trip (save and reload in place) of a simulation.

#include "tests/common/CTestSimulation.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
// Fills a simulation with named items, then times either random look-ups by id or reloading the
// simulation from bytes it saved before the timed loop.
void fill(CTestSimulation& simulation, qint64 count)
{
    for (qint64 i = 0; i < count; ++i) {
        const qint64 id = simulation.createItem(i % 9, 0, false, -1, -1, 0);
        simulation.getItem(id, 0)->setName(QString("Item %1").arg(id), 0);
    }
}
}

static void BM_ItemLookup(benchmark::State& state)
{
    CTestSimulation simulation;
    fill(simulation, state.range(0));
    std::mt19937_64 random(7);
    // Both ends are inclusive, so 1000 items draw ids 1 to 1000; this relies on a fresh simulation
    // numbering its items from 1.
    std::uniform_int_distribution<qint64> ids(1, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(simulation.getItem(ids(random), -1));
}
BENCHMARK(BM_ItemLookup)->Arg(1000)->Arg(100000);

static void BM_ReloadInPlace(benchmark::State& state)
{
    CTestSimulation simulation;
    fill(simulation, state.range(0));
    // Saved once, so each reload reads identical bytes and saving is not timed.
    const QByteArray bytes = simulation.saveToByteArray();
    for (auto _ : state)
        benchmark::DoNotOptimize(simulation.loadFromByteArray(bytes, -1));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReloadInPlace)->Arg(1000)->Unit(benchmark::kMillisecond);
