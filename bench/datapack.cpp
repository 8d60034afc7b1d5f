// Data pack costs: typed writes and reads through nested keys, the byte form
// of a pack shaped like a simulation's, and the refusal of damaged arrays
// whose counts promise far more than the bytes hold.

#include "core/CDataPack.h"

#include <benchmark/benchmark.h>

namespace
{
// A pack with a few hundred entries under numbered nested packs, like the
// boundary conditions of a zone.
CDataPack simulationLikePack()
{
    CDataPack pack;
    for (int bc = 1; bc <= 50; ++bc) {
        const QString prefix = QString("BC.%1.").arg(bc);
        pack.setParameter(prefix + "BCType", qint64(bc % 7), 0LL);
        pack.setParameter(prefix + "IStart", qint64(bc), 1LL);
        pack.setParameter(prefix + "Name", QString("wall %1").arg(bc), QString());
        pack.setParameter(prefix + "Pressure", 101325.0 + bc, 0.0);
    }
    pack.setParameter("Flow.Mach", 0.8, 0.0);
    return pack;
}
}

static void BM_WriteAndReadNestedKey(benchmark::State& state)
{
    CDataPack pack = simulationLikePack();
    qint64 n = 0;
    for (auto _ : state) {
        pack.setParameter("BC.25.IStart", ++n % 100 + 2, 1LL);
        benchmark::DoNotOptimize(pack.getParameterInt("BC.25.IStart", 1));
    }
}
BENCHMARK(BM_WriteAndReadNestedKey);

static void BM_SaveAndLoad(benchmark::State& state)
{
    const CDataPack pack = simulationLikePack();
    for (auto _ : state) {
        CDataPack loaded;
        benchmark::DoNotOptimize(loaded.loadFromByteArray(pack.saveToByteArray(), 1.0));
    }
}
BENCHMARK(BM_SaveAndLoad);

static void BM_RefuseHugeCounts(benchmark::State& state)
{
    const QByteArray nullCount = QByteArray::fromHex("FFFFFFFF00000000");
    const QByteArray hugeCount = QByteArray::fromHex("7FFFFFFF00000000");
    CDataPack pack = simulationLikePack();
    for (auto _ : state) {
        benchmark::DoNotOptimize(pack.loadFromByteArray(nullCount, 1.0));
        benchmark::DoNotOptimize(pack.loadFromByteArray(hugeCount, 1.0));
    }
}
BENCHMARK(BM_RefuseHugeCounts);
