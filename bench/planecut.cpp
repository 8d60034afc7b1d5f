// The cut a user waits on in a Flux Integration table: a coordinate surface
// over blocks of 10^6 cells a layer and one integral over it, cut from
// scratch, the whole command, against the cut of the same cells between node
// planes. Each pair is run in each iteration and reported side by side: the
// best time of each, the memory the command adds at its peak and the
// process's peak during it, and their ratios.
// - On the outer face: the plane z = 0 on the block's lowest face (10^6 faces,
//   each from the cell above it) against z = 0.5.
// - On a node plane: z = 1 on the middle node plane of a block of three (each
//   face between a cell below and one above) against z = 0.5.
// - On an interface: z = 0 where two stacked blocks meet (each face from a
//   cell of each) against z = 0.5 through two such blocks side by side; the
//   upper block with the lower's node counts, or with its own (every face
//   from above then lies over several cells below).
// The last two for blocks of 1001 x 1001 and 10001 x 101 nodes a layer over
// the unit square.
// - Over a hole: the interface of two stacked blocks of their own node
//   counts, the lower with a square hole of a ninth of its nodes (the faces
//   from above count over it, and are clipped along its edges), against the
//   two side by side; at the origin, and all moved 10^6 along each axis.
// - Through concave cells: z = 0.5 through a block whose nodes are moved so
//   that every cell's section is a dart, against the same block with its
//   nodes in place.
// And the cover alone: faces from above over as many cells below, in one row
// against a square of them, is to cost alike whatever the shape of the faces.
// Through the window's path (first, as it makes the program's application):
// a PLOT3D analysis of two blocks of 300 x 300 x 3 nodes, one with its nodes
// jittered so that about 37 % of its cells are darts, the other in place,
// each with a coordinate surface shown in the view and a Flux Integration
// table; the plane of one moved as its dock moves it: the table's new
// integral and the view's next picture after the move, concave against
// convex (run it alone, --benchmark_filter=Window, under Xvfb).

#include "BenchSimulationBlock.h"
#include "BenchWindow.h"
#include "PaintClock.h"
#include "Plot3DImportPrompt.h"
#include "SideBySide.h"

#include "analysis/filter/CDataFilterManager.h"
#include "analysis/filter/CFluxDataFilter.h"
#include "analysis/item/CAnalyzeItem.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "analysis/window/CAnalysisWindow.h"
#include "data/grid/CPlaneCutCover.h"
#include "data/grid/SPlaneCut.h"
#include "data/io/DataIOServices.h"
#include "data/variable/CVariableManager.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/ISimulation.h"
#include "modules/plot3d/model/Plot3DMasks.h"
#include "modules/plot3d/module/Plot3DServices.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QAction>
#include <QEventLoop>
#include <QFile>
#include <QPointF>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <random>

namespace
{
// The window's case: two blocks of this many nodes, side by side over [0, 1] x [0, 1] and
// [2, 3] x [0, 1], z = 0, 1, 2 on straight columns.
const IVector3D g_WindowBlock(300, 300, 3);

// The nodes of a layer, i fastest: the unit square's, their inner nodes (when jittered) moved
// at random (seeded) up to 0.85 of a cell in x and y where the four quadrilaterals round the
// node stay simple and turning one way; and how many of its cells are then darts.
struct SWindowLayer
{
    std::vector<DVector3D> nodes;
    double darts = 0.0;

    DVector3D& at(qint64 i, qint64 j) { return nodes[size_t(i + g_WindowBlock.i * j)]; }
    static double turn(const DVector3D& a, const DVector3D& b, const DVector3D& c)
    {
        return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    }
    bool simple(qint64 i, qint64 j)
    {
        const DVector3D q[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
        double twice = 0.0;
        for (int c = 0; c < 4; ++c)
            twice += q[c].x * q[(c + 1) % 4].y - q[(c + 1) % 4].x * q[c].y;
        auto crosses = [](const DVector3D& a, const DVector3D& b, const DVector3D& c, const DVector3D& d) {
            return turn(a, b, c) * turn(a, b, d) < 0.0 && turn(c, d, a) * turn(c, d, b) < 0.0;
        };
        const double h = 1.0 / double(g_WindowBlock.i - 1);
        return twice > 2e-4 * h * h && !crosses(q[0], q[1], q[2], q[3]) && !crosses(q[1], q[2], q[3], q[0]);
    }
    bool dart(qint64 i, qint64 j)
    {
        const DVector3D q[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
        for (int c = 0; c < 4; ++c)
            if (turn(q[(c + 3) % 4], q[c], q[(c + 1) % 4]) < 0.0)
                return true;
        return false;
    }
    explicit SWindowLayer(bool jittered)
    {
        const qint64 n = g_WindowBlock.i;
        const double h = 1.0 / double(n - 1);
        for (qint64 j = 0; j < n; ++j)
            for (qint64 i = 0; i < n; ++i)
                nodes.push_back(DVector3D(h * double(i), h * double(j), 0.0));
        if (!jittered)
            return;
        std::mt19937 random(187);
        std::uniform_real_distribution<double> move(-0.85 * h, 0.85 * h);
        for (qint64 i = 1; i + 1 < n; ++i) {
            for (qint64 j = 1; j + 1 < n; ++j) {
                const DVector3D kept = at(i, j);
                for (int attempt = 0; attempt < 12; ++attempt) {
                    at(i, j) = kept + DVector3D(move(random), move(random), 0.0);
                    if (simple(i - 1, j - 1) && simple(i, j - 1) && simple(i - 1, j) && simple(i, j))
                        break;
                    at(i, j) = kept;
                }
            }
        }
        qint64 count = 0;
        for (qint64 i = 0; i + 1 < n; ++i)
            for (qint64 j = 0; j + 1 < n; ++j)
                count += dart(i, j) ? 1 : 0;
        darts = double(count) / double((n - 1) * (n - 1));
    }
};

// The window case's multi-block unformatted double-precision grid file (the jittered block
// first), or its Q file (R = 1, RU = 2, RV = 1, RW = 3, RE = 0).
bool writeWindowCase(const QString& path, bool q, const SWindowLayer& jittered, const SWindowLayer& plain)
{
    const qint32 size[3] = {qint32(g_WindowBlock.i), qint32(g_WindowBlock.j), qint32(g_WindowBlock.k)};
    return writeMultiBlockFile(path, 2, size, q, [&](qint32 b, int a, qint32 i, qint32 j, qint32 k) {
        const double flow[5] = {1.0, 2.0, 1.0, 3.0, 0.0};
        const DVector3D& p = (b == 0 ? jittered : plain).nodes[size_t(i + g_WindowBlock.i * j)];
        return q ? flow[a] : a == 0 ? p.x + 2.0 * b : a == 1 ? p.y : double(k);
    });
}

// The window with the case analysed, a coordinate surface over each block on z = 0.5 shown in the
// view (shaded and coloured by R when asked) and a Flux Integration table of R and (RU, RV, RW)
// over each, the tables shown.
class CWindowCut
{
public:
    explicit CWindowCut(bool coloured) : m_Jittered(true), m_Plain(false)
    {
        m_Prompt.grid = m_Folder.filePath("case.x");
        m_Prompt.q = m_Folder.filePath("case.q");
        m_Prompt.blocks = {0, 1};
        if (!writeWindowCase(m_Prompt.grid, false, m_Jittered, m_Plain) ||
            !writeWindowCase(m_Prompt.q, true, m_Jittered, m_Plain))
            return;
        m_pWindow = std::make_unique<CBenchWindow>("bench_planecut", &m_Prompt, [] { installPlot3DServices(); });
        CMainWindow* window = m_pWindow->window();
        window->resize(1280, 800);
        window->show();
        for (int wait = 0; wait < 100 && !(window->windowHandle() && window->windowHandle()->isExposed()); ++wait)
            pauseWindow(50);
        for (QAction* action : window->getActionList())
            if (action && action->text() == "PLOT3D")
                action->trigger();
        settleWindow();
        const QVector<qint64> simulations = SimulationManager()->getSimulationIdList();
        const ISimulation* simulation =
            simulations.size() == 1 ? SimulationManager()->getSimulation(simulations.first()) : nullptr;
        if (!simulation || simulation->getItemList(0).size() != 2)
            return;
        m_nSimulation = simulations.first();
        m_nView = window->getActiveViewId();
        QAction* coordinate = nullptr;
        for (QAction* action : ModuleManager()->getModule(ModuleTypePlot3D)->getActionList())
            if (action && action->text() == "Coordinate Surface")
                coordinate = action;
        if (!coordinate)
            return;
        const qint64 variables[4] = {VariableManager()->searchVariable(m_nSimulation, "R", VariablePosition_Nodes),
                                     VariableManager()->searchVariable(m_nSimulation, "RU", VariablePosition_Nodes),
                                     VariableManager()->searchVariable(m_nSimulation, "RV", VariablePosition_Nodes),
                                     VariableManager()->searchVariable(m_nSimulation, "RW", VariablePosition_Nodes)};
        auto* analysis = qobject_cast<CAnalysisWindow*>(window->getAnalysisWindow());
        for (int b = 0; b < 2; ++b) {
            coordinate->trigger();
            settleWindow();
            const QVector<ISelectable*> made =
                SelectableManager()->getSelectableList(m_nView, m_nSimulation, Plot3DMask::CoordinateSurfaces, false);
            auto* surface = made.size() == b + 1 ? dynamic_cast<CCoordinateSurfaceSelectable*>(made.last()) : nullptr;
            const ISelectable* block = simulation->getItemList(0).at(b)->getMainSelectable(m_nView);
            if (!surface || !block)
                return;
            m_pSurfaces[b] = surface;
            m_Cuts[b] = surface->getPlaneIntersector();
            m_Cuts[b]->setSubjectIdList({block->getSelectableId()});
            m_Cuts[b]->setPlane(DVector3D(0, 0, 1), 0.5);
            CAnalyzeItem* table = AnalyzeItemManager()->createItem(AnalyzeItem_FluxTable);
            if (!table)
                return;
            table->addSelectableIdList({surface->getSelectableId()}, DataFilterType_Any);
            m_Filters[b] = qobject_cast<CFluxDataFilter*>(
                DataFilterManager()->getDataFilter(table->getDataSource(0).getDataFilterId()));
            if (!m_Filters[b])
                return;
            m_Filters[b]->setFluxDataIdList(QVector<qint64>(variables, variables + 4));
            if (analysis) {
                analysis->show();
                analysis->SlotAnalyzeItemActivated(table->getId());
            }
            settleWindow();
        }
        if (coloured) {
            SelectableManager()->selectOnly(m_nView, m_nSimulation,
                                            QVector<ISelectable*>{m_pSurfaces[0], m_pSurfaces[1]});
            window->updatePossibleActions();
            for (const char* command : {"Shaded", "Browse"})
                for (QAction* action : window->getActionList())
                    if (action && action->text() == command) {
                        action->trigger();
                        break;
                    }
            SelectableManager()->selectOnly(m_nView, m_nSimulation, QVector<ISelectable*>());
            settleWindow();
        }
        m_pPaints =
            std::make_unique<CPaintClock>(window->getOglViewer(window->getActiveViewIndex())->getOpenGLDrawer());
        m_bReady = true;
    }
    ~CWindowCut()
    {
        m_pPaints.reset();
        AnalyzeItemManager()->clearItems();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (m_pWindow)
            m_pWindow->closeAll();
    }
    bool ready() const { return m_bReady; }
    double darts() const { return m_Jittered.darts; }
    double area(int block) const { return m_Filters[block] ? m_Filters[block]->getSampleData(0, -12) : 0.0; }

    // Moves block b's plane to z as the coordinate surface's dock does, and runs the window until
    // the table holds the new integral and the view painted after it; the seconds to the
    // table's integral and to the end of that paint.
    std::pair<double, double> move(int b, double z)
    {
        settleWindow();
        m_pPaints->clear();
        bool tabled = false;
        std::chrono::steady_clock::time_point tableEnd;
        const QMetaObject::Connection heard =
            QObject::connect(m_Filters[b], &CDataFilter::SignalSampleDataChanged, [&](qint64) {
                if (!tabled)
                    tableEnd = std::chrono::steady_clock::now();
                tabled = true;
            });
        const auto start = std::chrono::steady_clock::now();
        m_Cuts[b]->setPlane(DVector3D(0, 0, 1), z);
        WidgetManager()->refreshView(m_nView, false, true);
        while (!(tabled && !m_pPaints->ends().empty() && m_pPaints->ends().back() > tableEnd) &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QObject::disconnect(heard);
        const double table = std::chrono::duration<double>(tableEnd - start).count();
        const double picture = m_pPaints->ends().empty()
                                   ? HUGE_VAL
                                   : std::chrono::duration<double>(m_pPaints->ends().back() - start).count();
        return {table, picture};
    }

private:
    SWindowLayer m_Jittered;
    SWindowLayer m_Plain;
    CPlot3DImportPrompt m_Prompt;
    QTemporaryDir m_Folder;
    std::unique_ptr<CBenchWindow> m_pWindow;
    std::unique_ptr<CPaintClock> m_pPaints;
    qint64 m_nSimulation = -1;
    qint64 m_nView = -1;
    ISelectable* m_pSurfaces[2] = {nullptr, nullptr};
    CPlaneIntersector* m_Cuts[2] = {nullptr, nullptr};
    CFluxDataFilter* m_Filters[2] = {nullptr, nullptr};
    bool m_bReady = false;
};

// The plane of the concave block's surface (the time) and of the convex block's (the floor)
// moved in turn between two values, the table's integral and the view's picture of each, best
// of the iterations, and their ratios: between nodes (z = 0.5 and 0.6), on node planes (z = 1
// and the top face z = 2) or from the lowest face (z = 0, each face from above, and z = 1); the
// cuts drawn as made, or shaded and coloured by R. Each case makes its window first in its
// process: run one at a time.
void BM_WindowMovesThePlaneThroughConcaveCells(benchmark::State& state)
{
    if (QCoreApplication::instance() || !qEnvironmentVariableIsSet("DISPLAY")) {
        state.SkipWithError("needs a display and a process of its own: --benchmark_filter=Window/place:0/coloured:0");
        return;
    }
    const double planes[3][2] = {{0.6, 0.5}, {2.0, 1.0}, {0.0, 1.0}};
    const double* values = planes[state.range(0)];
    {
        CWindowCut bench(state.range(1) != 0);
        if (!bench.ready()) {
            state.SkipWithError("the case did not open in the window");
            return;
        }
        double best[2][2] = {{HUGE_VAL, HUGE_VAL}, {HUGE_VAL, HUGE_VAL}};
        int turn = 0;
        for (auto _ : state) {
            const double z = values[turn++ % 2];
            for (int b = 0; b < 2; ++b) {
                const std::pair<double, double> times = bench.move(b, z);
                best[b][0] = std::min(best[b][0], times.first);
                best[b][1] = std::min(best[b][1], times.second);
                if (b == 0)
                    state.SetIterationTime(times.second);
            }
        }
        state.counters["darts_percent"] = 100.0 * bench.darts();
        state.counters["table_ms"] = best[0][0] * 1e3;
        state.counters["table_floor_ms"] = best[1][0] * 1e3;
        state.counters["table_ratio"] = best[0][0] / best[1][0];
        state.counters["picture_ms"] = best[0][1] * 1e3;
        state.counters["picture_floor_ms"] = best[1][1] * 1e3;
        state.counters["picture_ratio"] = best[0][1] / best[1][1];
        if (std::fabs(bench.area(0) - 1.0) > 1e-9 || std::fabs(bench.area(1) - 1.0) > 1e-9)
            state.SkipWithError("a cut does not cover its block's section: the figures would not mean anything");
    }
}
BENCHMARK(BM_WindowMovesThePlaneThroughConcaveCells)
    ->ArgNames({"place", "coloured"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
// A figure of /proc/self/status in bytes (VmRSS: resident now, VmHWM: its peak); 0 when unread.
qint64 processMemory(const QByteArray& key)
{
    QFile file("/proc/self/status");
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).simplified().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// Starts the peak afresh at the resident memory of now.
void resetPeakMemory()
{
    QFile file("/proc/self/clear_refs");
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

// What one run of the command gives.
struct SRun
{
    double seconds = HUGE_VAL;
    double addedBytes = 0.0;
    double peakBytes = 0.0;
    double area = 0.0;
    qint64 points = 0;
};

// A new surface over the subjects on the plane z = value, its integral asked for;
// its best time and largest memory kept in best.
double runCommand(const CBenchSimulation& block, const QVector<qint64>& subjects, qint64 variable, double value,
                  SRun& best)
{
    const double timeCode = SimulationManager()->getSimulationTimeCode(1, block.simulation(), false);
    const qint64 before = processMemory("VmRSS");
    resetPeakMemory();
    const auto start = std::chrono::steady_clock::now();
    SRun run;
    {
        CCoordinateSurfaceSelectable surface(2, block.simulation(), 1, -1, true);
        CPlaneIntersector* cut = surface.getPlaneIntersector();
        cut->setSubjectIdList(subjects);
        cut->setPlane(DVector3D(0, 0, 1), value);
        run.area = surface.integrateScalar(variable, -1, -1, -1, timeCode).m_dArea;
        run.points = cut->getIntersectCount();
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    run.peakBytes = double(processMemory("VmHWM"));
    run.addedBytes = run.peakBytes - double(before);
    best.seconds = std::min(best.seconds, run.seconds);
    best.addedBytes = std::max(best.addedBytes, run.addedBytes);
    best.peakBytes = std::max(best.peakBytes, run.peakBytes);
    best.area = run.area;
    best.points = run.points;
    return run.seconds;
}

// Reports a cut (the benchmark's time) against its floor, and fails when an area is not the expected one.
void report(benchmark::State& state, const SRun& cut, const SRun& floor, double cutArea, double floorArea)
{
    const double mb = 1.0 / (1024.0 * 1024.0);
    state.counters["cut_ms"] = cut.seconds * 1e3;
    state.counters["floor_ms"] = floor.seconds * 1e3;
    state.counters["time_ratio"] = cut.seconds / floor.seconds;
    state.counters["cut_added_MB"] = cut.addedBytes * mb;
    state.counters["floor_added_MB"] = floor.addedBytes * mb;
    state.counters["added_ratio"] = floor.addedBytes > 0.0 ? cut.addedBytes / floor.addedBytes : 0.0;
    state.counters["cut_peak_MB"] = cut.peakBytes * mb;
    state.counters["floor_peak_MB"] = floor.peakBytes * mb;
    state.counters["peak_ratio"] = floor.peakBytes > 0.0 ? cut.peakBytes / floor.peakBytes : 0.0;
    state.counters["cut_points"] = double(cut.points);
    state.counters["floor_points"] = double(floor.points);
    if (std::fabs(cut.area - cutArea) > 1e-9 * cutArea || std::fabs(floor.area - floorArea) > 1e-9 * floorArea)
        state.SkipWithError("a cut does not cover the blocks' section: the figures would not mean anything");
}

// Node counts of a layer of 10^6 cells: square, stretched.
IVector3D layer(int shape)
{
    return shape == 0 ? IVector3D(1001, 1001, 3) : IVector3D(10001, 101, 3);
}

// Nodes of a block of that size over the unit square, z from z0 by 1 a node layer, all moved by offset.
std::function<DVector3D(qint64, qint64, qint64)> unitLayer(const IVector3D& n, double z0, double offset = 0.0)
{
    return [n, z0, offset](qint64 i, qint64 j, qint64 k) {
        return DVector3D(offset + double(i - 1) / double(n.i - 1), offset + double(j - 1) / double(n.j - 1),
                         offset + z0 + double(k - 1));
    };
}

// Times the cut of the subjects on a plane beside the floor (a cut between node planes): each is
// run once first, as the first cuts of a session read the grid and the values.
void measure(benchmark::State& state, CBenchSimulation& block, qint64 variable, const QVector<qint64>& cutSubjects,
             double cutPlane, const QVector<qint64>& floorSubjects, double floorPlane, double floorArea)
{
    SRun warm;
    runCommand(block, cutSubjects, variable, cutPlane, warm);
    runCommand(block, floorSubjects, variable, floorPlane, warm);
    SRun cut;
    SRun floor;
    for (auto _ : state) {
        state.SetIterationTime(runCommand(block, cutSubjects, variable, cutPlane, cut));
        runCommand(block, floorSubjects, variable, floorPlane, floor);
    }
    report(state, cut, floor, 1.0, floorArea);
}

// A value rising along I, so the integral depends on where the cut lies.
qint64 rampInI(CBenchSimulation& block)
{
    return block.addVariable([](qint64 i, qint64, qint64) { return 1.0 + 1e-3 * double(i); });
}

void BM_SurfaceOnTheOuterFace(benchmark::State& state)
{
    ensureApplication();
    installDataIOServices();
    const IVector3D n = layer(0);
    CBenchSimulation block(n, unitLayer(n, 0.0));
    const qint64 variable = rampInI(block);
    CBenchBlockSelectable subject(block.simulation(), block.item());
    const QVector<qint64> subjects{subject.getSelectableId()};
    measure(state, block, variable, subjects, 0.0, subjects, 0.5, 1.0);
}
BENCHMARK(BM_SurfaceOnTheOuterFace)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SurfaceOnANodePlane(benchmark::State& state)
{
    ensureApplication();
    installDataIOServices();
    const IVector3D n = layer(int(state.range(0)));
    CBenchSimulation block(n, unitLayer(n, 0.0));
    const qint64 variable = rampInI(block);
    CBenchBlockSelectable subject(block.simulation(), block.item());
    const QVector<qint64> subjects{subject.getSelectableId()};
    measure(state, block, variable, subjects, 1.0, subjects, 0.5, 1.0);
}
BENCHMARK(BM_SurfaceOnANodePlane)
    ->ArgName("shape")
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Times the cut on z = 0 of the block's first item and the upper one stacked on it against
// that on z = 0.5 of the two beside each other (both planes moved by offset).
void measureStacked(benchmark::State& state, CBenchSimulation& block, qint64 variable, qint64 upper, qint64 first,
                    qint64 second, double offset = 0.0)
{
    CBenchBlockSelectable lower(block.simulation(), block.item());
    CBenchBlockSelectable over(block.simulation(), upper);
    CBenchBlockSelectable besideA(block.simulation(), first);
    CBenchBlockSelectable besideB(block.simulation(), second);
    const QVector<qint64> stacked{lower.getSelectableId(), over.getSelectableId()};
    const QVector<qint64> beside{besideA.getSelectableId(), besideB.getSelectableId()};
    measure(state, block, variable, stacked, offset, beside, offset + 0.5, 2.0);
}

// The node counts of an upper block of a layer's size whose nodes are not those of the layer.
IVector3D otherLayer(const IVector3D& n)
{
    return n.j > 200 ? IVector3D(n.i - 100, n.j + 110, n.k) : IVector3D(n.i + 1000, n.j - 10, n.k);
}

void BM_SurfaceOnAnInterface(benchmark::State& state)
{
    ensureApplication();
    installDataIOServices();
    const IVector3D n = layer(int(state.range(0)));
    const IVector3D m = state.range(1) == 0 ? n : otherLayer(n);
    // Two blocks stacked on z = 0, and two side by side over z = 0 .. 2 for the floor.
    CBenchSimulation block(n, unitLayer(n, -2.0));
    const qint64 upper = block.addBlock(m, unitLayer(m, 0.0));
    const qint64 first = block.addBlock(n, unitLayer(n, 0.0));
    const qint64 second = block.addBlock(m, unitLayer(m, 0.0));
    measureStacked(state, block, rampInI(block), upper, first, second);
}
BENCHMARK(BM_SurfaceOnAnInterface)
    ->ArgNames({"shape", "own_nodes"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Nodes of unitLayer moved in x and y, a pattern of period two nodes, so that every cell's
// section is a dart (one reflex corner, every quadrilateral simple and turning one way).
std::function<DVector3D(qint64, qint64, qint64)> dartLayer(const IVector3D& n, double z0)
{
    return [n, z0](qint64 i, qint64 j, qint64 k) {
        static const double moves[2][2][2] = {{{0.55, 0.55}, {-0.55, 0.4}}, {{-0.6, -0.5}, {0.55, -0.55}}};
        const double* move = moves[(i - 1) % 2][(j - 1) % 2];
        const double hx = 1.0 / double(n.i - 1), hy = 1.0 / double(n.j - 1);
        return DVector3D(double(i - 1 + move[0]) * hx, double(j - 1 + move[1]) * hy, z0 + double(k - 1));
    };
}

// The area of the sections of a block of straight columns: its cells' quadrilaterals, shoelace.
double sectionArea(const IVector3D& n, const std::function<DVector3D(qint64, qint64, qint64)>& node)
{
    double area = 0.0;
    for (qint64 i = 1; i < n.i; ++i) {
        for (qint64 j = 1; j < n.j; ++j) {
            const DVector3D q[4] = {node(i, j, 1), node(i + 1, j, 1), node(i + 1, j + 1, 1), node(i, j + 1, 1)};
            for (int c = 0; c < 4; ++c)
                area += 0.5 * (q[c].x * q[(c + 1) % 4].y - q[(c + 1) % 4].x * q[c].y);
        }
    }
    return area;
}

// A block all of whose cells are concave, cut between node planes, against the same block
// with its nodes in place (every cell a square).
void BM_SurfaceThroughConcaveCells(benchmark::State& state)
{
    ensureApplication();
    installDataIOServices();
    const IVector3D n = layer(int(state.range(0)));
    const auto darts = dartLayer(n, 0.0);
    CBenchSimulation block(n, darts);
    const qint64 squares = block.addBlock(n, unitLayer(n, 0.0));
    const qint64 variable = rampInI(block);
    CBenchBlockSelectable concave(block.simulation(), block.item());
    CBenchBlockSelectable convex(block.simulation(), squares);
    const QVector<qint64> concaveSubjects{concave.getSelectableId()};
    const QVector<qint64> convexSubjects{convex.getSelectableId()};
    SRun warm;
    runCommand(block, concaveSubjects, variable, 0.5, warm);
    runCommand(block, convexSubjects, variable, 0.5, warm);
    SRun cut;
    SRun floor;
    for (auto _ : state) {
        state.SetIterationTime(runCommand(block, concaveSubjects, variable, 0.5, cut));
        runCommand(block, convexSubjects, variable, 0.5, floor);
    }
    report(state, cut, floor, sectionArea(n, darts), 1.0);
}
BENCHMARK(BM_SurfaceThroughConcaveCells)
    ->ArgName("shape")
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_SurfaceOverAHole(benchmark::State& state)
{
    ensureApplication();
    installDataIOServices();
    const IVector3D n = layer(0);
    const IVector3D m = otherLayer(n);
    const double offset = state.range(0) == 0 ? 0.0 : 1e6;
    CBenchSimulation block(n, unitLayer(n, -2.0, offset));
    const qint64 upper = block.addBlock(m, unitLayer(m, 0.0, offset));
    const qint64 first = block.addBlock(n, unitLayer(n, 0.0, offset));
    const qint64 second = block.addBlock(m, unitLayer(m, 0.0, offset));
    const qint64 variable = rampInI(block);
    // The lower block's nodes in the middle third of each direction are holes.
    const qint64 hole = block.addVariable([n](size_t b, qint64 i, qint64 j, qint64) {
        const bool inside = 3 * i > n.i && 3 * i < 2 * n.i && 3 * j > n.j && 3 * j < 2 * n.j;
        return b == 0 && inside ? 0.0 : 1.0;
    });
    VariableManager()->getVariable(hole)->setIsHole(true);
    measureStacked(state, block, variable, upper, first, second, offset);
}
BENCHMARK(BM_SurfaceOverAHole)
    ->ArgName("far")
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
// Unit faces on z = 0 at (x, y) for n = 0 .. count - 1 of place(n), each with
// points of its own and its two fan triangles; all faces from above, or none.
SPlaneCut unitFaces(qint64 count, bool fromAbove, const std::function<QPointF(qint64)>& place)
{
    SPlaneCut cut(4 * count);
    cut.polygons.reserve(int(count));
    cut.triangles.reserve(int(2 * count));
    for (qint64 n = 0; n < count; ++n) {
        const QPointF at = place(n);
        const qint64 first = cut.count;
        for (const QPointF& corner : {at, at + QPointF(1, 0), at + QPointF(1, 1), at + QPointF(0, 1)})
            cut.addPoint(DVector3D(corner.x(), corner.y(), 0.0), IVector3D(), IVector3D(), 1.0);
        if (fromAbove)
            cut.facesFromAbove.append(cut.polygons.size());
        cut.polygons.append({first, first + 1, first + 2, first + 3});
        cut.triangles.append(IVector3D(first, first + 1, first + 2));
        cut.triangles.append(IVector3D(first, first + 2, first + 3));
    }
    cut.trim();
    return cut;
}

// The cover of as many faces from above as cells below, all covered: in one row
// (the time) against a square (the floor), with the memory each adds at its peak.
void BM_CoverOfFacesInARow(benchmark::State& state)
{
    ensureApplication();
    const qint64 count = state.range(0);
    const qint64 side = qint64(std::ceil(std::sqrt(double(count))));
    const auto row = [](qint64 n) { return QPointF(double(n), 0.0); };
    const auto square = [side](qint64 n) { return QPointF(double(n % side), double(n / side)); };
    const double plane[4] = {0, 0, 1, 0};
    SRun inRow;
    SRun inSquare;
    auto cover = [&](const std::function<QPointF(qint64)>& place, SRun& best) {
        SPlaneCut below = unitFaces(count, false, place);
        SPlaneCut above = unitFaces(count, true, place);
        const qint64 before = processMemory("VmRSS");
        resetPeakMemory();
        const auto start = std::chrono::steady_clock::now();
        CPlaneCutCover::dropCovered({&below, &above}, plane, 1e-9);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best.seconds = std::min(best.seconds, seconds);
        best.addedBytes = std::max(best.addedBytes, double(processMemory("VmHWM") - before));
        best.points = above.count;
        return seconds;
    };
    for (auto _ : state) {
        state.SetIterationTime(cover(row, inRow));
        cover(square, inSquare);
    }
    const double mb = 1.0 / (1024.0 * 1024.0);
    state.counters["row_ms"] = inRow.seconds * 1e3;
    state.counters["square_ms"] = inSquare.seconds * 1e3;
    state.counters["time_ratio"] = inRow.seconds / inSquare.seconds;
    state.counters["row_added_MB"] = inRow.addedBytes * mb;
    state.counters["square_added_MB"] = inSquare.addedBytes * mb;
    state.counters["added_ratio"] = inSquare.addedBytes > 0.0 ? inRow.addedBytes / inSquare.addedBytes : 0.0;
    if (inRow.points != 0 || inSquare.points != 0)
        state.SkipWithError("faces over cells below stay: the figures would not mean anything");
}
BENCHMARK(BM_CoverOfFacesInARow)
    ->Arg(200000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
} // namespace
