// The input file of a Pelmo simulation with many result files: the plot, log
// and table declarations and the request lines of every scope, as "Export >
// Input File..." and every run write them, and the file lists of the solver
// dock as it fills them.

#include "framework/CSimulationManager.h"
#include "modules/pelmo/model/CPelmoSimulation.h"
#include "modules/pelmo/solver/PelmoTables.h"

#include <QCoreApplication>
#include <QTextStream>

#include <benchmark/benchmark.h>

namespace
{
// A registered Pelmo simulation whose solver holds the count of log files, each
// requesting a parameter in the solve and mean-flow scopes, and a tenth as many
// plot and table files.
CPelmoSimulation* simulationWithFiles(qint64 count)
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    Q_UNUSED(application);
    SimulationManager()->reset();
    auto* simulation = new CPelmoSimulation;
    SimulationManager()->addSimulation(simulation, 1);
    CPelmoSolver& solver = simulation->getSolver();
    const QVector<IVector3D> scopes{IVector3D(PelmoScopeSolve, CResultFilePack::AnyScope, CResultFilePack::AnyScope),
                                    IVector3D(PelmoScopeMeanFlow, CResultFilePack::AnyScope, CResultFilePack::AnyScope)};
    for (qint64 i = 0; i < count; ++i) {
        const qint64 row = solver.addLogFile();
        solver.setLogFileName(row, QString("log%1").arg(i));
        solver.setLogFileParameterList(row, {"residual", "mass"});
        solver.setLogFileScopeInfoList(row, scopes);
    }
    for (qint64 i = 0; i < count / 10; ++i) {
        const qint64 plot = solver.addOutputFile();
        solver.setOutputFileName(plot, QString("plot%1").arg(i));
        solver.setOutputFileParameterList(plot, {"p"});
        solver.setOutputFileScopeInfoList(plot, {scopes.first()});
        const qint64 table = solver.addTableFile();
        solver.setTableFileName(table, QString("table%1").arg(i));
        solver.setTableFileParameterList(table, {"p"});
        solver.setTableFileScopeInfoList(table, {scopes.last()});
    }
    return simulation;
}
} // namespace

static void BM_ExportInputFile(benchmark::State& state)
{
    const CPelmoSimulation* simulation = simulationWithFiles(state.range(0));
    for (auto _ : state) {
        QString text;
        QTextStream stream(&text);
        benchmark::DoNotOptimize(simulation->exportInputFile(stream));
        stream.flush();
        benchmark::DoNotOptimize(text.size());
    }
    SimulationManager()->reset();
}
BENCHMARK(BM_ExportInputFile)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The names the dock's log-file list shows.
static void BM_FileNameList(benchmark::State& state)
{
    const CPelmoSimulation* simulation = simulationWithFiles(state.range(0));
    const CPelmoSolver& solver = simulation->getSolver();
    for (auto _ : state)
        benchmark::DoNotOptimize(solver.getLogFileNameList());
    SimulationManager()->reset();
}
BENCHMARK(BM_FileNameList)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
