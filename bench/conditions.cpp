// Opening a Pelmo simulation of one block with many boundary conditions in the
// main window (the file read, the conditions' selectables, the items panel and
// the display bytes), and closing it again. The time should grow linearly with
// the number of conditions.

#include "analysis/AnalysisServices.h"
#include "data/DataServices.h"
#include "data/io/DataIOServices.h"
#include "framework/CConsolePrompt.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSimulationManager.h"
#include "modules/common/CUnstructuredBlock.h"
#include "modules/pelmo/model/CPelmoSimulation.h"
#include "modules/pelmo/module/PelmoServices.h"
#include "selection/SelectionServices.h"
#include "ui/window/CMainWindow.h"
#include "ui/window/UiServices.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace
{
// Answers Yes where offered (closing the simulation), and as a closed dialog elsewhere.
class CBenchPrompt : public CConsolePrompt
{
public:
    int message(QWidget*, PromptIcon_e, const QString&, const QString&, int buttons, int, const QString&) override
    {
        return (buttons & PromptButton::Yes) ? int(PromptButton::Yes) : int(PromptButton::Ok);
    }
};

// The application, the services and a main window, made once.
class CConditionsBench
{
public:
    static CConditionsBench& instance()
    {
        static CConditionsBench bench;
        return bench;
    }
    CMainWindow* window() const { return m_pWindow.get(); }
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
    void closeAll()
    {
        auto* tabs = m_pWindow->findChild<QTabWidget*>("m_pSimulationTabList");
        while (tabs && !SimulationManager()->getSimulationIdList().isEmpty())
            emit tabs->tabCloseRequested(0);
    }

private:
    CConditionsBench()
    {
        static int argc = 1;
        static char name[] = "bench_conditions";
        static char* argv[] = {name, nullptr};
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        m_pApplication = std::make_unique<QApplication>(argc, argv);
        installDataServices();
        installDataIOServices();
        installSelectionServices();
        installUiServices();
        installAnalysisServices();
        installPelmoServices();
        setPrompt(&m_Prompt);
        m_pWindow = std::make_unique<CMainWindow>();
    }

    ~CConditionsBench()
    {
        closeAll();
        m_pWindow.reset();
        shutdownServices();
        setPrompt(nullptr);
    }

    CBenchPrompt m_Prompt;
    std::unique_ptr<QApplication> m_pApplication;
    std::unique_ptr<CMainWindow> m_pWindow;
    QTemporaryDir m_Folder;
};
}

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
