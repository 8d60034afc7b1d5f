// Item look-ups by id and the undo round trip (save and reload in place) of a simulation.

#include "core/CTransform.h"
#include "framework/CItem.h"
#include "framework/ISimulation.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
class CBenchItem : public CItem
{
};

class CBenchSimulation : public ISimulation
{
public:
    CBenchSimulation() : ISimulation(0) {}
    qint64 createItem(qint64 type, qint64 kind, bool withSelectables, qint64 position, qint64 id,
                      qint64 innerId) override
    {
        auto* item = new CBenchItem;
        item->setItemType(type);
        item->setItemKind(kind);
        return registerCreatedItem(item, withSelectables, position, id, innerId);
    }
    QByteArray saveDispToByteArray(qint64) const override { return QByteArray(); }
    bool loadDispFromByteArray(const QByteArray&, qint64, double) override { return true; }
    void backupDisplayToFile(qint64) const override {}
    bool restoreDisplayFromFile(qint64) override { return true; }
    void selectAdjacent(qint64) override {}
    void editSelected(qint64) override {}
    void deleteSelected(qint64) override {}
    void duplicateSelected(qint64) override {}
    void transformSelected(const QVector<ISelectable*>&, const CTransform&, bool) override {}
    bool canEditSelected(qint64) override { return false; }
    bool canDeleteSelected(qint64) override { return false; }
    bool canDuplicateSelected(qint64) override { return false; }
    bool canTransformSelected(qint64) override { return false; }
};

void fill(CBenchSimulation& simulation, qint64 count)
{
    for (qint64 i = 0; i < count; ++i) {
        const qint64 id = simulation.createItem(i % 9, 0, false, -1, -1, 0);
        simulation.getItem(id, 0)->setName(QString("Item %1").arg(id), 0);
    }
}
}

static void BM_ItemLookup(benchmark::State& state)
{
    CBenchSimulation simulation;
    fill(simulation, state.range(0));
    std::mt19937_64 random(7);
    std::uniform_int_distribution<qint64> ids(1, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(simulation.getItem(ids(random), -1));
}
BENCHMARK(BM_ItemLookup)->Arg(1000)->Arg(100000);

static void BM_ReloadInPlace(benchmark::State& state)
{
    CBenchSimulation simulation;
    fill(simulation, state.range(0));
    const QByteArray bytes = simulation.saveToByteArray();
    for (auto _ : state)
        benchmark::DoNotOptimize(simulation.loadFromByteArray(bytes, -1));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReloadInPlace)->Arg(1000)->Unit(benchmark::kMillisecond);
