// Marching cubes over a block: the table lookups of every cell as an
// iso-surface extraction walks a block; and the iso-surface of a 216^3 block
// as a slider drag repeats it (its clouds refreshed and its drawable prepared
// for each new value, the event loop turning in between) beside a floor: one
// marching-cubes pass over the same values on one thread, writing only
// single-precision vertices and a triangle index list.

#include "../tests/common/CTestSimulation.h"
#include "SideBySide.h"

#include "core/CAlgebra.h"
#include "core/CGLNode.h"
#include "core/DMatrix4x4.h"
#include "data/io/CFileCaches.h"
#include "data/io/DataIOServices.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "selection/CISOSurfaceSelectable.h"
#include "view/CSurfaceFrame.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <random>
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

// The drag's block: 216^3 nodes, about 10^7, sheared and waved so no cell is a cube; the
// field's level sets are wavy shells crossing the whole block, a few cells apart.
constexpr qint64 g_nDragBlock = 216;

double dragValue(qint64 i, qint64 j, qint64 k)
{
    return std::sin(0.11 * i) + std::cos(0.07 * j) * std::sin(0.09 * k);
}

// A one-block PLOT3D file (little-endian doubles without record markers, i fastest) of an
// n^3 block: the grid when function is false, else a function file of its columns.
bool writeCube(const QString& path, qint64 n, int columns, bool function,
               const std::function<double(int column, qint64 i, qint64 j, qint64 k)>& value)
{
    std::vector<qint32> header = {1, qint32(n), qint32(n), qint32(n)};
    if (function)
        header.push_back(columns);
    QByteArray bytes(int(header.size() * sizeof(qint32)), Qt::Uninitialized);
    std::memcpy(bytes.data(), header.data(), size_t(bytes.size()));
    std::vector<double> column(size_t(n * n * n));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    for (int c = 0; c < columns; ++c) {
        size_t at = 0;
        for (qint64 k = 1; k <= n; ++k)
            for (qint64 j = 1; j <= n; ++j)
                for (qint64 i = 1; i <= n; ++i)
                    column[at++] = value(c, i, j, k);
        const qint64 size = qint64(column.size() * sizeof(double));
        if (file.write(reinterpret_cast<const char*>(column.data()), size) != size)
            return false;
    }
    return true;
}

// A registered test simulation with the drag's block and its field as a node variable.
class CDragBlock
{
public:
    CDragBlock()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "bench_marchingcubes";
            static char* argv[] = {name, nullptr};
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            new QGuiApplication(argc, argv);
            // Without the file readers every solution reads as zeros.
            installDataIOServices();
        }
        reset();
        const qint64 n = g_nDragBlock;
        const IVector3D dimension(n, n, n);
        CTestItem* item = m_Simulation->add();
        item->setGridType(1);
        item->setGridDimension(dimension);
        m_nItem = item->getId();
        const QString grid = m_Dir.filePath("block.x");
        const QString values = m_Dir.filePath("values.f");
        m_bValid = writeCube(grid, n, 3, false,
                             [](int c, qint64 i, qint64 j, qint64 k) {
                                 return c == 0   ? i + 0.3 * std::sin(0.1 * j)
                                        : c == 1 ? j + 0.2 * std::cos(0.07 * k)
                                                 : k + 0.001 * i * j;
                             }) &&
                   writeCube(values, n, 1, true, [](int, qint64 i, qint64 j, qint64 k) { return dragValue(i, j, k); });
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
        reset();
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
    static void reset()
    {
        SolutionManager()->reset();
        GridManager()->reset();
        VariableManager()->reset();
        FileCaches().clear();
    }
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
// floor the minimal marching-cubes pass at the same value. The processor time of the refresh
// and of the preparation (every thread of the process, background work included) are counters
// too, and so are the first pick right after a preparation and the first pick after the
// surface stood still for a second.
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
    STimes refresh{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    STimes prepare = refresh;
    int next = 0;
    for (auto _ : state) {
        STimes refreshed, prepared;
        figures.time([&] {
            iso.setISOValue(levels[next++ % 2]);
            refreshed = timed([&] { iso.refreshPointClouds(); });
            prepared = timed([&] { surface->prepareArrays(); });
        });
        refresh = {std::min(refresh.wall, refreshed.wall), std::min(refresh.processor, refreshed.processor)};
        prepare = {std::min(prepare.wall, prepared.wall), std::min(prepare.processor, prepared.processor)};
        turnEventLoop(20);
    }
    iso.setISOValue(levels[0]);
    surface->prepareArrays();
    const qint64 vertices = surface->getSurfaceArrays(SurfaceNeed_Surface).m_vPoint.size();
    state.counters["refresh_ms"] = refresh.wall * 1e3;
    state.counters["refresh_cpu_ms"] = refresh.processor * 1e3;
    state.counters["prepare_ms"] = prepare.wall * 1e3;
    state.counters["prepare_cpu_ms"] = prepare.processor * 1e3;
    state.counters["triangles"] = double(vertices / 3);
    state.counters["floor_triangles"] = double(minimal.indices.size() / 3);
    {
        quint32 digest = 2166136261u;
        auto add = [&digest](const auto& array) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(array.constData());
            for (size_t n = 0; n < size_t(array.size()) * sizeof(array.at(0)); ++n)
                digest = (digest ^ bytes[n]) * 16777619u;
        };
        add(iso.getPointCloudList().value(0));
        add(iso.getIJK1List().value(0));
        add(iso.getIJK2List().value(0));
        add(iso.getFactorList().value(0));
        const SSurfaceArrays& a = surface->getSurfaceArrays(SurfaceNeed_Surface);
        add(a.m_vPoint); add(a.m_vNormal); add(a.m_vIsOutline); add(a.m_vWireframeIndex); add(a.m_vValue); add(a.m_vThreshold); add(a.m_vHole);
        state.counters["DIGEST"] = double(digest);
        state.counters["LOC"] = surface->getMinimum(nullptr).x + 1000 * surface->getMaximum(nullptr).y;
        state.counters["XYZ"] = surface->getXYZMinimum().x + 7 * surface->getXYZMaximum().z;
    }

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
