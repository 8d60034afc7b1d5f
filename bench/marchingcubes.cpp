// Marching cubes over a block: the table lookups of every cell as an
// iso-surface extraction walks a block; and the iso-surface of a 216^3 block
// as a slider drag repeats it (its clouds refreshed and its drawable prepared
// for each new value, the event loop turning in between) beside a floor: one
// marching-cubes pass over the same values on one thread, writing only
// single-precision vertices and a triangle index list. And the iso-surface
// alone of the window benches' case (bench/openclose): the middle of the
// density's range through the six blocks, what the window's path around the
// iso-surface is measured against.

#include "BenchBlock.h"
#include "ProcessMemory.h"
#include "SideBySide.h"
#include "WindowCaseBlocks.h"
#include "tests/common/CTestSimulation.h"

#include "core/CAlgebra.h"
#include "core/CGLNode.h"
#include "core/DMatrix4x4.h"
#include "data/io/DataIOServices.h"
#include "data/variable/IVariable.h"
#include "selection/CISOSurfaceSelectable.h"
#include "view/CSurfaceFrame.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
// Calls visit(kind, edges, count, i, j, k, corner values) for every cell of an
// n^3 lattice (i fastest) whose corners are not all on one side of the value;
// corner c lies at (i + bit 0, j + bit 1, k + bit 2) of c, as the extraction numbers them.
template <typename Visit> void walkCells(const std::vector<double>& values, qint64 n, double iso, Visit&& visit)
{
    const CAlgebra& algebra = Algebra();
    const qint64 offset[8] = {0, 1, n, n + 1, n * n, n * n + 1, n * n + n, n * n + n + 1};
    for (qint64 k = 0; k + 1 < n; ++k)
        for (qint64 j = 0; j + 1 < n; ++j)
            for (qint64 i = 0; i + 1 < n; ++i) {
                const double* f = &values[size_t(i + n * (j + n * k))];
                double corner[8];
                int kind = 0;
                for (int c = 0; c < 8; ++c) {
                    corner[c] = f[offset[c]];
                    if (corner[c] < iso)
                        kind |= 1 << c;
                }
                const qint64 count = algebra.m_nTriangleEdgeCount[kind];
                if (count > 0)
                    visit(algebra.m_pTriangleEdges[kind], count, i, j, k, corner);
            }
}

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
    for (auto _ : state) {
        double sum = 0.0;
        qint64 vertices = 0;
        walkCells(values, n, iso, [&](const qint64* edges, qint64 count, qint64, qint64, qint64, const double* f) {
            for (qint64 e = 0; e < count; e += 2)
                sum += (iso - f[edges[e]]) / (f[edges[e + 1]] - f[edges[e]]);
            vertices += count / 2;
        });
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(vertices);
    }
    state.SetItemsProcessed(state.iterations() * (n - 1) * (n - 1) * (n - 1));
}

// The floor's surface: three floats a vertex, three indices a triangle.
struct SMinimalSurface
{
    std::vector<float> vertices;
    std::vector<quint32> indices;
};

// The floor: the surface of the lattice's values on this thread, every vertex on its cell
// edge at the lattice's own positions (node (i, j, k) at (i, j, k)).
void minimalMarchingCubes(const std::vector<double>& values, qint64 n, double iso, SMinimalSurface& out)
{
    out.vertices.clear();
    out.indices.clear();
    walkCells(values, n, iso, [&](const qint64* edges, qint64 count, qint64 i, qint64 j, qint64 k, const double* f) {
        for (qint64 e = 0; e < count; e += 2) {
            const qint64 a = edges[e], b = edges[e + 1];
            const double t = (iso - f[a]) / (f[b] - f[a]);
            out.indices.push_back(quint32(out.vertices.size() / 3));
            out.vertices.push_back(float(i + (a & 1) + t * ((b & 1) - (a & 1))));
            out.vertices.push_back(float(j + ((a >> 1) & 1) + t * (((b >> 1) & 1) - ((a >> 1) & 1))));
            out.vertices.push_back(float(k + (a >> 2) + t * ((b >> 2) - (a >> 2))));
        }
    });
}

// The application the surfaces need and the file readers, made once.
void ensureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "bench_marchingcubes";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
    // Without the file readers every solution reads as zeros.
    installDataIOServices();
}

// The drag's block: 216^3 nodes, about 10^7, sheared and waved so no cell is a cube; the
// field's level sets are wavy shells crossing the whole block, a few cells apart.
constexpr qint64 g_nDragBlock = 216;

double dragValue(qint64 i, qint64 j, qint64 k)
{
    return std::sin(0.11 * i) + std::cos(0.07 * j) * std::sin(0.09 * k);
}

// A registered test simulation with the drag's block and its field as a node variable.
class CDragBlock
{
public:
    CDragBlock()
    {
        ensureGuiApplication();
        resetBenchRegistries();
        const qint64 n = g_nDragBlock;
        const IVector3D dimension(n, n, n);
        CTestItem* item = m_Simulation->add();
        item->setGridType(1);
        item->setGridDimension(dimension);
        m_nItem = item->getId();
        const QString grid = m_Dir.filePath("block.x");
        const QString values = m_Dir.filePath("values.f");
        m_bValid = writeBenchBlock(grid, dimension, 3, false,
                                   [](int c, qint64 i, qint64 j, qint64 k) {
                                       return c == 0   ? i + 0.3 * std::sin(0.1 * j)
                                              : c == 1 ? j + 0.2 * std::cos(0.07 * k)
                                                       : k + 0.001 * i * j;
                                   }) &&
                   writeBenchBlock(values, dimension, 1, true,
                                   [](int, qint64 i, qint64 j, qint64 k) { return dragValue(i, j, k); });
        GridManager()->addGrid(m_Simulation.id, m_nItem, 0, grid, 0, -1, dimension, IVector3D(1, 1, 1));
        auto* variable = new IVariable(m_Simulation.id, true);
        variable->setIsFileVariable(true);
        variable->setName("f");
        m_nVariable = variable->getVariableId();
        SolutionManager()->addSolution(m_Simulation.id, m_nItem, m_nVariable, values, 0, 0, -1, dimension,
                                       IVector3D(1, 1, 1), false);
    }
    ~CDragBlock()
    {
        resetBenchRegistries();
        SimulationManager()->reset();
    }
    bool valid() const { return m_bValid; }
    qint64 simulation() const { return m_Simulation.id; }
    qint64 item() const { return m_nItem; }
    qint64 variable() const { return m_nVariable; }
    // The field over the lattice, as the floor reads it (node (i, j, k) at i - 1 + n ((j - 1) + n (k - 1))).
    static std::vector<double> values()
    {
        const qint64 n = g_nDragBlock;
        std::vector<double> field;
        field.reserve(size_t(n * n * n));
        for (qint64 k = 1; k <= n; ++k)
            for (qint64 j = 1; j <= n; ++j)
                for (qint64 i = 1; i <= n; ++i)
                    field.push_back(dragValue(i, j, k));
        return field;
    }

private:
    QTemporaryDir m_Dir;
    SRegisteredSimulation m_Simulation;
    qint64 m_nItem = -1;
    qint64 m_nVariable = -1;
    bool m_bValid = false;
};

// Processor time of the whole process (every thread) so far, in seconds.
double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

// Wall and processor seconds of a call.
struct STimes
{
    double wall = 0.0;
    double processor = 0.0;
};

template <typename Function> STimes timed(Function&& function)
{
    const double processor = processorSeconds();
    const auto start = std::chrono::steady_clock::now();
    function();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            processorSeconds() - processor};
}

// The first point item of the surface's picking tree near one of its vertices, as the view picks.
CGLItem* pickNear(CSurfaceFrame& surface, const DVector3D& at)
{
    const double lo[3] = {at.x - 0.5, at.y - 0.5, 0.0};
    const double hi[3] = {at.x + 0.5, at.y + 0.5, 0.0};
    return surface.getGLNodeTree()->Intersect(DMatrix4x4(), lo, hi, 1, true);
}

// Lets the event loop turn for the time given, as between two moves of a slider.
void turnEventLoop(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, milliseconds);
        if (milliseconds > 0)
            QThread::msleep(1);
    } while (clock.elapsed() < milliseconds);
}

// The iso-surface of the drag's block, shaded, as a slider drag repeats it: every iteration
// takes the next of two nearby values, refreshes the clouds (refresh_ms) and prepares the
// drawable (prepare_ms), then lets the event loop turn for 20 ms; the time is their sum, the
// floor the minimal marching-cubes pass at the same value. The best and the median wall and
// processor times of the refresh and of the preparation (every thread of the process,
// background work included) are counters too, and so are the first pick right after a preparation and the first pick
// after the surface stood still for a second.
void BM_ISOSurfaceDrag(benchmark::State& state)
{
    CDragBlock block;
    if (!block.valid()) {
        state.SkipWithError("the block's files could not be written");
        return;
    }
    CISOSurfaceSelectable iso(1, block.simulation(), 1, -1, false);
    iso.addBaseItemId(block.item());
    iso.setISOVariable(block.variable());
    auto* surface = dynamic_cast<CSurfaceFrame*>(iso.getDrawableList(false).value(0));
    if (!surface) {
        state.SkipWithError("the iso-surface has no surface drawable");
        return;
    }
    surface->setDisplayType(DisplayType_Shaded);
    const double levels[2] = {0.2, 0.2 + 1e-3};
    // Loads the block and its values once, as a drag finds them.
    iso.setISOValue(levels[1]);
    surface->prepareArrays();
    CSideBySide figures(state);
    // The floor first, so that nothing it does lies between two moves of the drag.
    const std::vector<double> values = CDragBlock::values();
    SMinimalSurface minimal;
    for (int run = 0; run < 5; ++run)
        figures.floor([&] { minimalMarchingCubes(values, g_nDragBlock, levels[0], minimal); });
    // Per iteration: refresh wall, refresh processor, preparation wall, preparation processor.
    std::vector<double> figure[4];
    int next = 0;
    for (auto _ : state) {
        STimes refreshed, prepared;
        figures.time([&] {
            iso.setISOValue(levels[next++ % 2]);
            refreshed = timed([&] { iso.refreshPointClouds(); });
            prepared = timed([&] { surface->prepareArrays(); });
        });
        figure[0].push_back(refreshed.wall);
        figure[1].push_back(refreshed.processor);
        figure[2].push_back(prepared.wall);
        figure[3].push_back(prepared.processor);
        turnEventLoop(20);
    }
    iso.setISOValue(levels[0]);
    surface->prepareArrays();
    const qint64 vertices = surface->getSurfaceArrays(SurfaceNeed_Surface).m_vPoint.size();
    // The best and the median of each figure.
    const char* names[4] = {"refresh", "refresh_cpu", "prepare", "prepare_cpu"};
    for (int f = 0; f < 4; ++f) {
        std::vector<double>& times = figure[f];
        if (times.empty())
            break;
        std::sort(times.begin(), times.end());
        state.counters[std::string(names[f]) + "_ms"] = times.front() * 1e3;
        state.counters[std::string(names[f]) + "_median_ms"] = times[times.size() / 2] * 1e3;
    }
    state.counters["triangles"] = double(vertices / 3);
    state.counters["floor_triangles"] = double(minimal.indices.size() / 3);

    // A pick right after a preparation, then one after the surface stood still.
    const DVector3D at = surface->getSurfaceArrays(SurfaceNeed_Surface).m_vPoint.value(int(vertices / 2));
    bool found = true;
    state.counters["pick_at_once_ms"] = timed([&] { found = pickNear(*surface, at) != nullptr; }).wall * 1e3;
    iso.setISOValue(levels[1]);
    surface->prepareArrays();
    turnEventLoop(1000);
    state.counters["pick_still_ms"] = timed([&] { found = found && pickNear(*surface, at) != nullptr; }).wall * 1e3;
    if (vertices == 0 || minimal.indices.size() != size_t(vertices))
        state.SkipWithError("the surface and the floor's differ: the figures would not compare");
    else if (!found)
        state.SkipWithError("a pick found no point of the surface");
}
} // namespace

BENCHMARK(BM_MarchingCubeLookup)->Arg(47)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ISOSurfaceDrag)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

namespace
{
// The iso-surface alone of the window's case at the middle of the density's range, once its grids
// and values are read: an iso-surface selectable over the six blocks refreshed, its time, the
// memory its clouds add (resident and the allocator's) and per triangle.
void BM_ISOSurfaceOfTheWindowCase(benchmark::State& state)
{
    ensureGuiApplication();
    const int layers = int(state.range(0));
    CWindowCaseBlocks blocks(layers);
    const double middle = CWindowCaseBlocks::middleDensity(layers);
    QVector<qint64> items;
    for (qint64 item : blocks.items())
        items.append(item);
    timeAloneOnTheWindowCase(
        state, "iso_ms",
        [&] {
            auto iso = std::make_unique<CISOSurfaceSelectable>(1, blocks.simulation(), 1, -1, false);
            iso->setItemIdList(items);
            iso->setISOVariable(blocks.density());
            iso->setISOValue(middle);
            iso->refreshPointClouds();
            return iso;
        },
        [](const CISOSurfaceSelectable& iso) { return iso.getTriangleCount(); });
}
BENCHMARK(BM_ISOSurfaceOfTheWindowCase)
    ->ArgName("layers")
    ->Arg(WindowCase::SmallLayers)
    ->Arg(WindowCase::LargeLayers)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
} // namespace
