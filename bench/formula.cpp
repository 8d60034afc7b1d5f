// Formula evaluation per point over a big block: the compiled tree alone, a
// formula variable fed one point's inputs at a time, and a derived-variable
// solution read over a whole block of stored values.

#include "core/IVector3D.h"
#include "data/variable/CExpressionVariable.h"
#include "data/solution/CSolutionDoublePrecision.h"
#include "data/variable/CSolutionVariable.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/ExpressionEvaluator.h"
#include "data/solution/ISolutionFileReader.h"
#include "data/solution/ISolutionRegistry.h"

#include "SideBySide.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <limits>
#include <memory>
#include <thread>
#include <vector>


namespace
{
// Speed of sound from conserved variables, as the base flow variables compute it.
const char* g_sFormula = "sqrt(1.4 * 0.4 * (<E> - 0.5 * <RU> * <RU> / <R>) / <R>)";
const char* g_sTree = "sqrt(1.4 * 0.4 * (e - 0.5 * ru * ru / r) / r)";

void BM_TreeEvaluation(benchmark::State& state)
{
    double r = 1.2, ru = 0.3, e = 2.5;
    const te_binding bindings[] = {
        {"r", &r, TE_VARIABLE, nullptr}, {"ru", &ru, TE_VARIABLE, nullptr}, {"e", &e, TE_VARIABLE, nullptr}};
    te_node* tree = te_compile(g_sTree, bindings, 3, nullptr);
    const qint64 points = state.range(0);
    for (auto _ : state)
    {
        double sum = 0.0;
        for (qint64 n = 0; n < points; ++n)
        {
            r = 1.0 + 1e-9 * double(n);
            sum += te_eval(tree);
        }
        benchmark::DoNotOptimize(sum);
    }
    te_free(tree);
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_TreeEvaluation)->Arg(1 << 20);

// Three registered file variables and the formula over them.
CExpressionVariable* makeFormula()
{
    VariableManager()->reset();
    QVector<qint64> ids;
    for (const char* name : {"R", "RU", "E"})
    {
        auto* variable = new IVariable(1, true);
        variable->setName(name);
        ids.append(variable->getVariableId());
    }
    auto* formula = new CExpressionVariable(1, true);
    formula->setCandidateIdList(ids);
    formula->setFormula(g_sFormula, false, false);
    return formula;
}

void BM_FormulaVariablePerPoint(benchmark::State& state)
{
    CExpressionVariable* formula = makeFormula();
    const qint64 points = state.range(0);
    for (auto _ : state)
    {
        double sum = 0.0;
        for (qint64 n = 0; n < points; ++n)
        {
            const double values[] = {1.0 + 1e-9 * double(n), 0.3, 2.5};
            sum += formula->getScalar(values, 3, false);
        }
        benchmark::DoNotOptimize(sum);
    }
    VariableManager()->reset();
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_FormulaVariablePerPoint)->Arg(1 << 20);

// Fills every structured solution with a constant per variable index.
class CConstantReader : public ISolutionFileReader
{
public:
    FileType_e solutionFileType(const QString&) override { return FileType_e(48); }
    int solutionFilePrecision(FileType_e) const override { return 1; }
    int loadStructuredSolution(IStructredSolution* solution) override
    {
        const IVector3D d = solution->getDimension();
        const qint64 n = d.i * d.j * d.k;
        if (!solution->allocateMemory(n))
            return 2;
        double* data = solution->getDoubleData();
        const double value = 1.0 + double(solution->getVariableIndex());
        for (qint64 i = 0; i < n; ++i)
            data[i] = value;
        return 0;
    }
    int loadUnstructuredSolution(CSolutionCGNS*, IGrid*) override { return 3; }
    void clearSolutionFileCaches() override {}
};

// Deletes the solutions views give back.
class CDeletingRegistry : public ISolutionRegistry
{
public:
    ISolution* getSolution(qint64, qint64, qint64, double, IVector3D, IVector3D) override { return nullptr; }
    void disposeSolution(ISolution* solution) override { delete solution; }
    bool hasSolution(qint64, qint64) const override { return false; }
};

void BM_DerivedSolutionOverBlock(benchmark::State& state)
{
    CConstantReader reader;
    CDeletingRegistry registry;
    setSolutionFileReader(&reader);
    setSolutionRegistry(&registry);
    CExpressionVariable* formula = makeFormula();
    const qint64 n = state.range(0);
    QVector<IStructredSolution*> inputs;
    for (int v = 0; v < 3; ++v)
    {
        auto* solution = new CSolutionDoublePrecision;
        solution->setData("block.q", 0, v, IVector3D(n, n, n), IVector3D(1, 1, 1));
        solution->Load();
        inputs.append(solution);
    }
    {
        CSolutionVariable view(inputs, formula->getVariableId());
        for (auto _ : state)
        {
            double sum = 0.0;
            for (qint64 k = 1; k <= n; ++k)
                for (qint64 j = 1; j <= n; ++j)
                    for (qint64 i = 1; i <= n; ++i)
                        sum += view.getScalar(i, j, k);
            benchmark::DoNotOptimize(sum);
        }
    }
    VariableManager()->reset();
    setSolutionRegistry(nullptr);
    setSolutionFileReader(nullptr);
    state.SetItemsProcessed(state.iterations() * n * n * n);
}
BENCHMARK(BM_DerivedSolutionOverBlock)->Arg(64);
}

// Goals on 4.5 million points: the product of two variables read point by
// point through the derived-variable view and its range pass, against a
// plain loop doing the same multiply; and one formula evaluated by several
// threads at once.
namespace
{
constexpr qint64 g_nGoalSize = 165;

// R and RU as stored double solutions (distinct values per point), and the formula <R>*<RU>.
struct SProductCase
{
    // Keeps the solutions views give back.
    class CKeepingRegistry : public ISolutionRegistry
    {
    public:
        ISolution* getSolution(qint64, qint64, qint64, double, IVector3D, IVector3D) override { return nullptr; }
        void disposeSolution(ISolution*) override {}
        bool hasSolution(qint64, qint64) const override { return false; }
    };

    SProductCase()
    {
        setSolutionRegistry(&registry);
        VariableManager()->reset();
        QVector<qint64> ids;
        for (const char* name : {"R", "RU"}) {
            auto* variable = new IVariable(1, true);
            variable->setName(name);
            ids.append(variable->getVariableId());
        }
        formula = new CExpressionVariable(1, true);
        formula->setCandidateIdList(ids);
        formula->setFormula("<R>*<RU>", false, false);
        const qint64 n = g_nGoalSize;
        for (int v = 0; v < 2; ++v) {
            auto* solution = new CSolutionDoublePrecision;
            solution->setData(QString(), 0, v, IVector3D(n, n, n), IVector3D(1, 1, 1));
            solution->allocateMemory(n * n * n);
            double* data = solution->getDoubleData();
            for (qint64 p = 0; p < n * n * n; ++p)
                data[p] = 1.0 + 0.5 * v + 1e-7 * double(p % 1000003);
            inputs.append(solution);
        }
    }
    ~SProductCase()
    {
        qDeleteAll(inputs);
        setSolutionRegistry(nullptr);
        VariableManager()->reset();
    }
    // A view over the inputs (the registry installed keeps them when the view gives them back).
    std::unique_ptr<CSolutionVariable> view() const
    {
        QVector<IStructredSolution*> list;
        for (CSolutionDoublePrecision* input : inputs)
            list.append(input);
        return std::make_unique<CSolutionVariable>(list, formula->getVariableId());
    }
    double floorSum() const
    {
        const double* r = inputs[0]->getDoubleData();
        const double* ru = inputs[1]->getDoubleData();
        double sum = 0.0;
        for (qint64 p = 0; p < points; ++p)
            sum += r[p] * ru[p];
        return sum;
    }

    CKeepingRegistry registry;
    CExpressionVariable* formula = nullptr;
    QVector<CSolutionDoublePrecision*> inputs;
    const qint64 points = g_nGoalSize * g_nGoalSize * g_nGoalSize;
};
} // namespace

namespace
{
// Sum of the view's values read point by point in storage order.
double readAll(const CSolutionVariable& view, qint64 n)
{
    double sum = 0.0;
    for (qint64 k = 1; k <= n; ++k)
        for (qint64 j = 1; j <= n; ++j)
            for (qint64 i = 1; i <= n; ++i)
                sum += view.getScalar(i, j, k);
    return sum;
}

void BM_FormulaProductGoal(benchmark::State& state)
{
    SProductCase data;
    auto view = data.view();
    CSideBySide side(state);
    for (auto _ : state) {
        side.floor([&] { benchmark::DoNotOptimize(data.floorSum()); });
        side.time([&] { benchmark::DoNotOptimize(readAll(*view, g_nGoalSize)); });
    }
    state.counters["Mevals_per_s"] = double(data.points) / side.bestTime() * 1e-6;
    state.counters["floor_Mevals_per_s"] = double(data.points) / side.bestFloor() * 1e-6;
}
BENCHMARK(BM_FormulaProductGoal)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_FormulaRangeGoal(benchmark::State& state)
{
    SProductCase data;
    CSideBySide side(state);
    for (auto _ : state) {
        auto view = data.view();
        side.floor([&] { benchmark::DoNotOptimize(data.floorSum()); });
        side.time([&] { view->calculateMinMax(); });
        benchmark::DoNotOptimize(view->getRange(X, false));
    }
    state.counters["Mevals_per_s"] = double(data.points) / side.bestTime() * 1e-6;
    state.counters["floor_Mevals_per_s"] = double(data.points) / side.bestFloor() * 1e-6;
}
BENCHMARK(BM_FormulaRangeGoal)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// Runs work(t) on that many threads at once.
template <typename Work> void onThreads(int threads, Work&& work)
{
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back([&, t] { work(t); });
    for (std::thread& thread : running)
        thread.join();
}

// Arg: threads, each reading every point through a view of its own over the
// same inputs and the same formula variable; the floor is one thread doing the
// same, so with perfect scaling the ratio is 1. What the threads share (memory,
// the clock of a busy chip) slows them too: loop_ratio compares them with as
// many threads running the plain loop at once, and stays as it is for one
// thread when the formula scales as well as the machine lets it.
void BM_FormulaThreadsGoal(benchmark::State& state)
{
    SProductCase data;
    const int threads = int(state.range(0));
    std::vector<std::unique_ptr<CSolutionVariable>> views;
    for (int t = 0; t < threads; ++t)
        views.push_back(data.view());
    CSideBySide side(state);
    double loops = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        side.floor([&] { benchmark::DoNotOptimize(readAll(*views[0], g_nGoalSize)); });
        side.time([&] {
            onThreads(threads, [&](int t) { benchmark::DoNotOptimize(readAll(*views[size_t(t)], g_nGoalSize)); });
        });
        const auto start = std::chrono::steady_clock::now();
        onThreads(threads, [&](int) { benchmark::DoNotOptimize(data.floorSum()); });
        loops = std::min(loops, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["Mevals_per_s_per_thread"] = double(data.points) / side.bestTime() * 1e-6;
    state.counters["loop_ratio"] = side.bestTime() / loops;
}
BENCHMARK(BM_FormulaThreadsGoal)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
} // namespace
