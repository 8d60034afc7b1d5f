// The search for suggested force overlaps on two zones whose walls overlap on
// a third of a cylinder, 10^6 wall faces in all (1000 x 500 and 1250 x 400),
// their grids loaded. Reports the time of one search, the memory it takes
// beyond the loaded grids per wall point, and the time of the first search,
// which reads the grids.

#include "SideBySide.h"
#include "tests/modules/dravo/CylinderWallGrids.h"

#include "data/grid/IGrid.h"
#include "data/io/DataIOServices.h"
#include "data/io/registry/CGridManager.h"
#include "data/memory/CMemoryManager.h"
#include "framework/CDisposer.h"
#include "framework/CSimulationManager.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CForcing.h"
#include "modules/dravo/model/CZone.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace
{
// Resident or peak resident bytes of the process ("VmRSS" or "VmHWM"), 0 when unknown.
qint64 residentBytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// Starts the peak resident size afresh from the current one.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void BM_SearchPossibleForcing(benchmark::State& state)
{
    ensureApplication();
    installDataIOServices();
    QTemporaryDir folder;
    const QString path = folder.filePath("cylinder.x");
    const QVector<SGridBlock> blocks = {cylinderBlock(0, 120, 1001, 0, 10, 501),
                                        cylinderBlock(60, 180, 1251, 0, 10, 401)};
    if (!writeGridBlocks(path, blocks)) {
        state.SkipWithError("the grid file cannot be written");
        return;
    }
    auto* simulation = new CDravoSimulation;
    const qint64 simulationId = SimulationManager()->addSimulation(simulation, 1);
    qint64 points = 0;
    for (int b = 0; b < blocks.size(); ++b) {
        const qint64 id = simulation->createZone(path, b, blocks.at(b).dimension);
        auto* zone = dynamic_cast<CZone*>(simulation->getItem(id, -1));
        zone->createBC(Face_Kmin, DravoBCWall, false);
        points += blocks.at(b).dimension.i * blocks.at(b).dimension.j;
    }
    // The first search reads the grids (from the page cache: the file was just written).
    const auto start = std::chrono::steady_clock::now();
    simulation->searchPossibleForcing(30.0, 1e-3, {});
    const double first = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Then they stay loaded: the search is timed, not the file reads.
    CDisposer held;
    for (qint64 id : simulation->getItemIdList(ItemTypeZone)) {
        IGrid* grid = GridManager()->getTransformGrid(simulationId, id, -1.0);
        held.append(grid);
        if (!grid || MemoryManager()->LoadMemoryItem(MemoryManager()->getMemoryItem(grid->getMemoryItemId(), false)) !=
                         TaskDone) {
            state.SkipWithError("a grid does not load");
            return;
        }
    }
    double extra = 0.0;
    for (auto _ : state) {
        const qint64 base = residentBytes("VmRSS:");
        resetPeak();
        simulation->searchPossibleForcing(30.0, 1e-3, {});
        extra = std::max(extra, double(residentBytes("VmHWM:") - base));
        if (simulation->getPossibleForcingList().size() != 1)
            state.SkipWithError("the overlap is not found");
    }
    state.counters["wall_points"] = double(points);
    state.counters["first_search_ms"] = first * 1e3;
    state.counters["bytes_per_point"] = extra / double(points);
    held.disposeSelf();
    SimulationManager()->removeSimulation(simulationId, 1);
}
BENCHMARK(BM_SearchPossibleForcing)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
