// Opening a Pelmo simulation of one block with many boundary conditions in the
// main window (the file read, the conditions' selectables, the items panel and
// the display bytes), and closing it again. The time should grow linearly with
// the number of conditions.

#include "BenchWindow.h"

#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "modules/common/CUnstructuredBlock.h"
#include "modules/pelmo/model/CPelmoSimulation.h"
#include "modules/pelmo/module/PelmoServices.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>

namespace
{
// The application, the services and a main window, made once.
class CConditionsBench
{
public:
    static CConditionsBench& instance()
    {
        static CConditionsBench bench;
        return bench;
    }
    CMainWindow* window() const { return m_Window.window(); }
    QString folder() const { return m_Folder.path(); }

    // Writes a Pelmo simulation with one block of that many conditions over a small STAR-CD grid; its path.
    QString writeSimulation(int conditions)
    {
        const QString grid = m_Folder.filePath("mesh.vrt");
        QFile vertices(grid);
        if (!vertices.open(QIODevice::WriteOnly))
            return QString();
        for (int n = 1; n <= 4; ++n)
            vertices.write(QString("%1%2%3%4 \n")
                               .arg(n, 15)
                               .arg(double(n), 16, 'E', 6)
                               .arg(double(2 * n), 16, 'E', 6)
                               .arg(double(3 * n), 16, 'E', 6)
                               .toLatin1());
        vertices.close();
        QFile boundary(m_Folder.filePath("mesh.bnd"));
        if (!boundary.open(QIODevice::WriteOnly) || boundary.write("1 1 2 3 4 0 WALL\n") < 0)
            return QString();
        boundary.close();

        auto* simulation = new CPelmoSimulation;
        const qint64 simulationId = SimulationManager()->addSimulation(simulation, 1);
        const qint64 id = simulation->createItem(0, -1, false, -1, -1, 0);
        auto* block = dynamic_cast<CUnstructuredBlock*>(simulation->getItem(id, 0));
        QString path;
        if (block)
        {
            block->setName("wing", 0);
            block->setGridAbsoluteFileName(grid);
            for (int n = 0; n < conditions; ++n)
                block->createBC(QString("region%1").arg(n), n % 2 == 0 ? 0 : 4, false);
            path = m_Folder.filePath(QString("conditions%1.tavlo").arg(conditions));
            CModuleInterface* module = ModuleManager()->getModule(QString("Pelmo"));
            if (!module || !module->startSaveSimulation(path, simulationId))
                path.clear();
        }
        SimulationManager()->removeSimulation(simulationId, 1);
        return path;
    }
    // Closes the window's simulations.
    void closeAll() { m_Window.closeAll(); }

private:
    CConditionsBench() = default;

    CBenchPrompt m_Prompt;
    CBenchWindow m_Window{"bench_conditions", &m_Prompt, [] { installPelmoServices(); }};
    QTemporaryDir m_Folder;
};
} // namespace

static void BM_OpenConditions(benchmark::State& state)
{
    CConditionsBench& bench = CConditionsBench::instance();
    const QString path = bench.writeSimulation(int(state.range(0)));
    if (path.isEmpty())
    {
        state.SkipWithError("the simulation file could not be written");
        return;
    }
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        bench.window()->SlotOpenSimulation(path);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (SimulationManager()->getSimulationIdList().size() != 1)
            state.SkipWithError("the simulation did not open");
        bench.closeAll();
    }
    state.counters["conditions"] = double(state.range(0));
}
BENCHMARK(BM_OpenConditions)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
