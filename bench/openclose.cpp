// A user's session with a big multi-block result in the shown main window, ten
// times over: File > Analyze... > PLOT3D of the case (bench/WindowCase.h) with
// its Q file, Select All and R typed in the Scalar box (the blocks coloured by
// the density), Create > Coordinate Surface (its plane across the longest
// extent, through every block), Create > ISO Surface with R picked and the
// middle of its range typed in the dock, and the tab's close; the process's
// resident memory 3 s after each close. The window has the services of every
// module, as the program has. Ten cycles should stay flat, and every close
// end near the start.
//
// Of the first cycle also: from the click (the Create action, the dock's value)
// to the first picture that shows the cut or the iso-surface, beside the cut
// and the iso-surface alone on the same loaded grid (a plane intersector and an
// iso-surface selectable refreshed, nothing else); a repaint of the view once
// it stood still and one with its drawable hidden (the renderer's frame with it
// and without it); what each of them adds to
// the resident memory and to the allocator's bytes once it stood still (its
// picking routed), in all and per triangle; and the peak after open, cut and
// iso-surface. Runs under Xvfb; the argument is the case's node layers.
// BENCH_PERF_ACTION=cut or iso lets a profiler record the first one from its click to its picture
// (bench/ProcessMemory.h).

#include "BenchWindow.h"
#include "PaintClock.h"
#include "Plot3DImportPrompt.h"
#include "ProcessMemory.h"
#include "WindowCase.h"

#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "modules/corvu/module/CorvuServices.h"
#include "modules/dravo/module/DravoServices.h"
#include "modules/pelmo/module/PelmoServices.h"
#include "modules/plot3d/model/Plot3DMasks.h"
#include "modules/plot3d/module/Plot3DServices.h"
#include "remote/RemoteServices.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CISOSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "ui/postdocks/CISOSurfaceDataDock.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"
#include "view/CSurfaceFrame.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace
{
constexpr int g_nCycles = 10;
using Clock = CPaintClock::Clock;

double megabytes(double bytes)
{
    return bytes / (1024.0 * 1024.0);
}

// The resident memory of the process in bytes.
qint64 residentMemory()
{
    return processMemory("VmRSS");
}

// Whether a surface drawable drew what it has: its arrays uploaded, none waiting.
bool drawn(const ISelectable* selectable)
{
    const auto* surface =
        selectable ? dynamic_cast<const CSurfaceFrame*>(selectable->getDrawableList(false).value(0)) : nullptr;
    return surface && !surface->isPrepareArrays() && surface->isNeedCurrent(SurfaceNeed_Surface);
}

// What one derived surface cost in the first cycle.
struct SSurfaceFigures
{
    double pictureSeconds = 0.0;
    double aloneSeconds = 0.0;
    double frameSeconds = 0.0;
    double frameWithoutSeconds = 0.0;
    double residentBytes = 0.0;
    double heldBytes = 0.0;
    qint64 triangles = 0;
};

// The application, the services and the shown main window, made once, with the case of a layer count.
class COpenCloseBench
{
public:
    static COpenCloseBench& instance(int layers)
    {
        static COpenCloseBench bench;
        bench.writeCase(layers);
        return bench;
    }
    bool ready() const { return m_bReady; }
    int layers() const { return m_nLayers; }

    // File > Analyze... > PLOT3D of the case, drawn in the window; false when nothing opened.
    bool open()
    {
        QAction* analyse = nullptr;
        for (QAction* action : m_Window.window()->getActionList())
            if (action && action->text() == "PLOT3D")
                analyse = action;
        if (!analyse)
            return false;
        analyse->trigger();
        settle();
        return SimulationManager()->getSimulationIdList().size() == 1;
    }
    // Select All, then R in the Scalar box; false without the field.
    bool colourByDensity()
    {
        QAction* all = nullptr;
        for (QAction* action : m_Window.window()->getActionList())
            if (action && action->text() == "Select All")
                all = action;
        auto* field = m_Window.window()->findChild<QLineEdit*>("m_pScalarField");
        if (!all || !field)
            return false;
        all->trigger();
        field->setText("R");
        emit field->editingFinished();
        settle();
        return true;
    }
    // Create > Coordinate Surface, timed to its first picture; false unless it cut something.
    bool makeCut(SSurfaceFigures& figures)
    {
        QAction* create = moduleAction("Coordinate Surface");
        if (!create)
            return false;
        const SMemory before = memory();
        const bool profiled = startProfile("cut");
        const Clock::time_point click = Clock::now();
        create->trigger();
        const ISelectable* cut = nullptr;
        Clock::time_point shown;
        const bool pictured = m_pClock->waitForPicture(
            [&] {
                cut = only(Plot3DMask::CoordinateSurfaces);
                return drawn(cut);
            },
            shown);
        if (profiled)
            tellProfiler("disable");
        if (!pictured)
            return false;
        noteStill(figures, before, click, shown);
        timeFrames(figures, cut);
        const auto* surface = dynamic_cast<const CCoordinateSurfaceSelectable*>(cut);
        const CPlaneIntersector* intersector = surface ? surface->getPlaneIntersector() : nullptr;
        if (!intersector)
            return false;
        for (const auto& triangles : intersector->getTriangleList())
            figures.triangles += triangles.size();
        return figures.triangles > 0;
    }
    // Create > ISO Surface, R picked and the middle of its range typed in the dock, timed from the
    // value to the first picture; false unless there are triangles.
    bool makeIsoSurface(SSurfaceFigures& figures)
    {
        QAction* create = moduleAction("ISO Surface");
        if (!create)
            return false;
        create->trigger();
        auto* dock = m_Window.window()->findChild<CISOSurfaceDataDock*>();
        auto* variable = dock ? dock->findChild<QPushButton*>("m_pVariableB") : nullptr;
        auto* minimum = dock ? dock->findChild<QLineEdit*>("m_pValueMinE") : nullptr;
        auto* maximum = dock ? dock->findChild<QLineEdit*>("m_pValueMaxE") : nullptr;
        auto* current = dock ? dock->findChild<QLineEdit*>("m_pValueCurE") : nullptr;
        if (!variable || !minimum || !maximum || !current)
            return false;
        variable->click();
        settle();
        const SMemory before = memory();
        current->setText(QString::number(0.5 * (minimum->text().toDouble() + maximum->text().toDouble())));
        const bool profiled = startProfile("iso");
        const Clock::time_point click = Clock::now();
        emit current->editingFinished();
        const ISelectable* iso = only(Plot3DMask::ISOSurfaces);
        Clock::time_point shown;
        const bool pictured = iso && m_pClock->waitForPicture([&] { return drawn(iso); }, shown);
        if (profiled)
            tellProfiler("disable");
        if (!pictured)
            return false;
        noteStill(figures, before, click, shown);
        timeFrames(figures, iso);
        const auto* surface = dynamic_cast<const CISOSurfaceSelectable*>(iso);
        if (!surface)
            return false;
        figures.triangles = surface->getTriangleCount();
        return figures.triangles > 0;
    }
    // The cut and the iso-surface the window made, each made alone on the same loaded grid and
    // values (a plane intersector and an iso-surface selectable refreshed, nothing else), timed.
    bool timeAlone(SSurfaceFigures& cutFigures, SSurfaceFigures& isoFigures)
    {
        const auto* surface = dynamic_cast<const CCoordinateSurfaceSelectable*>(only(Plot3DMask::CoordinateSurfaces));
        const auto* iso = dynamic_cast<const CISOSurfaceSelectable*>(only(Plot3DMask::ISOSurfaces));
        const CPlaneIntersector* intersector = surface ? surface->getPlaneIntersector() : nullptr;
        if (!intersector || !iso)
            return false;
        {
            CPlaneIntersector alone(surface->getSimulationId(), view(), -1);
            alone.setSubjectIdList(intersector->getSubjectIdList());
            alone.setPlane(intersector->getPlaneNormal(), intersector->getPlaneValue());
            const Clock::time_point start = Clock::now();
            alone.refreshPointClouds();
            cutFigures.aloneSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
        CISOSurfaceSelectable alone(1, iso->getSimulationId(), view(), -1, false);
        alone.setItemIdList(iso->getChosenItemIdList());
        alone.setISOVariable(iso->getISOVariable());
        alone.setISOValue(iso->getISOValue());
        const Clock::time_point start = Clock::now();
        alone.refreshPointClouds();
        isoFigures.aloneSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        return true;
    }
    // Closes every simulation through its tab, as a user does, and lets 3 s pass.
    void close()
    {
        m_Window.closeAll();
        // The window hands the freed memory back once the closed analysis's drawables are deleted.
        settle();
        pauseWindow(3000);
    }

private:
    struct SMemory
    {
        qint64 resident = 0;
        qint64 held = 0;
    };
    static SMemory memory() { return {residentMemory(), allocatedMemory()}; }
    // Whether BENCH_PERF_ACTION names the surface (cut or iso): the profiler records its first
    // one from the click to its picture; true when it was told to.
    static bool startProfile(const QByteArray& surface)
    {
        static QList<QByteArray> profiled;
        if (qgetenv("BENCH_PERF_ACTION") != surface || profiled.contains(surface))
            return false;
        profiled.append(surface);
        tellProfiler("enable");
        return true;
    }
    // Notes a surface's time from the click to its first picture and, once it stands still, what
    // it added to the memory there was before.
    static void noteStill(SSurfaceFigures& figures, const SMemory& before, Clock::time_point click,
                          Clock::time_point shown)
    {
        figures.pictureSeconds = std::chrono::duration<double>(shown - click).count();
        settle(true);
        const SMemory after = memory();
        figures.residentBytes = double(after.resident - before.resident);
        figures.heldBytes = double(after.held - before.held);
    }
    // From asking the view for a repaint to the end of the paint; 0 when none came.
    double frame()
    {
        const Clock::time_point asked = Clock::now();
        m_Window.window()->getOglViewerList().value(0)->getOpenGLDrawer()->Redraw(false);
        Clock::time_point painted;
        if (!m_pClock->waitForPicture([] { return true; }, painted))
            return 0.0;
        return std::chrono::duration<double>(painted - asked).count();
    }
    // A repaint of the view with the surface, one with its drawable hidden, and one to show it again.
    void timeFrames(SSurfaceFigures& figures, const ISelectable* selectable)
    {
        auto* drawable = dynamic_cast<CDrawable*>(selectable->getDrawableList(false).value(0));
        if (!drawable)
            return;
        figures.frameSeconds = frame();
        drawable->setVisible(false);
        figures.frameWithoutSeconds = frame();
        drawable->setVisible(true);
        frame();
    }
    static QAction* moduleAction(const QString& text)
    {
        for (QAction* action : ModuleManager()->getModule(ModuleTypePlot3D)->getActionList())
            if (action && action->text() == text)
                return action;
        return nullptr;
    }
    qint64 view() const { return m_Window.window()->getActiveViewId(); }
    // The one selectable of the mask in the open simulation, or null.
    const ISelectable* only(qint64 mask) const
    {
        const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
        if (ids.size() != 1)
            return nullptr;
        const QVector<ISelectable*> found = SelectableManager()->getSelectableList(view(), ids.first(), mask, false);
        return found.size() == 1 ? found.first() : nullptr;
    }
    COpenCloseBench()
    {
        for (qint64 b = 0; b < WindowCase::Blocks; ++b)
            m_Prompt.blocks.append(b);
        m_Window.window()->resize(1100, 800);
        m_Window.window()->show();
        for (int wait = 0; wait < 100 && !m_bReady; ++wait) {
            pauseWindow(50);
            m_bReady = m_Window.window()->windowHandle() && m_Window.window()->windowHandle()->isExposed();
        }
        COglViewer* pane = m_Window.window()->getOglViewerList().value(0);
        m_bReady = m_bReady && pane && pane->getOpenGLDrawer();
        if (m_bReady)
            m_pClock = std::make_unique<CPaintClock>(pane->getOpenGLDrawer());
        settle();
    }
    void writeCase(int layers)
    {
        if (layers == m_nLayers)
            return;
        m_Prompt.grid = m_Folder.filePath(QString("case%1.x").arg(layers));
        m_Prompt.q = m_Folder.filePath(QString("case%1.q").arg(layers));
        m_nLayers =
            WindowCase::write(m_Prompt.grid, layers, false) && WindowCase::write(m_Prompt.q, layers, true) ? layers : 0;
    }
    // Lets the window paint and every load and deferred deletion finish; with still, also the
    // time after which a surface that stands still routes its picking, and that routing.
    static void settle(bool still = false)
    {
        settleWindow();
        if (still) {
            pauseWindow(1500);
            settleWindow();
        }
    }

    CPlot3DImportPrompt m_Prompt;
    // The services of the program, every module's among them, as at its start.
    CBenchWindow m_Window{"bench_openclose", &m_Prompt, [] {
                              installRemoteServices();
                              installDravoServices();
                              installPlot3DServices();
                              installPelmoServices();
                              installCorvuServices();
                          }};
    QTemporaryDir m_Folder;
    std::unique_ptr<CPaintClock> m_pClock;
    int m_nLayers = 0;
    bool m_bReady = false;
};

// Reports what one surface cost (prefix cut or iso) in megabytes, bytes a triangle and milliseconds.
void report(benchmark::State& state, const std::string& prefix, const SSurfaceFigures& figures)
{
    const double triangles = double(std::max<qint64>(1, figures.triangles));
    state.counters[prefix + "_triangles"] = double(figures.triangles);
    state.counters[prefix + "_added_mb"] = megabytes(figures.residentBytes);
    state.counters[prefix + "_held_mb"] = megabytes(figures.heldBytes);
    state.counters[prefix + "_bytes_per_triangle"] = figures.residentBytes / triangles;
    state.counters[prefix + "_held_per_triangle"] = figures.heldBytes / triangles;
    state.counters[prefix + "_picture_ms"] = figures.pictureSeconds * 1e3;
    state.counters[prefix + "_alone_ms"] = figures.aloneSeconds * 1e3;
    if (figures.frameSeconds > 0.0)
        state.counters[prefix + "_frame_ms"] = figures.frameSeconds * 1e3;
    if (figures.frameWithoutSeconds > 0.0)
        state.counters[prefix + "_frame_without_ms"] = figures.frameWithoutSeconds * 1e3;
    state.counters[prefix + "_picture_ratio"] =
        figures.aloneSeconds > 0.0 ? figures.pictureSeconds / figures.aloneSeconds : 0.0;
}
} // namespace

// Ten open, colour, cut, iso-surface and close cycles; in megabytes: the process before the
// first open (start), after the first open and colouring (opened), its peak in the first cycle
// until the iso-surface stood still (peak), 3 s after the first close (first) and
// after the last (last); growth_mb, what the cycles after the first added (last - first);
// kept_mb, the most a close left above the start; after each close (closeN); and the
// allocator's bytes held after the first and the last close. With the first cycle's figures of
// the cut and the iso-surface (report above).
static void BM_OpenCloseAnalysis(benchmark::State& state)
{
    COpenCloseBench& bench = COpenCloseBench::instance(int(state.range(0)));
    if (!bench.ready() || bench.layers() == 0) {
        state.SkipWithError("no window or no case (needs a display and the disk for the case)");
        return;
    }
    for (auto _ : state) {
        const qint64 start = residentMemory();
        std::vector<qint64> resident;
        std::vector<qint64> allocated;
        SSurfaceFigures cut;
        SSurfaceFigures iso;
        double peak = 0.0;
        double opened = 0.0;
        for (int cycle = 0; cycle < g_nCycles; ++cycle) {
            if (cycle == 0)
                resetPeakMemory();
            if (!bench.open() || !bench.colourByDensity()) {
                state.SkipWithError("the analysis did not open");
                return;
            }
            if (cycle == 0)
                opened = double(residentMemory());
            SSurfaceFigures cycleCut;
            SSurfaceFigures cycleIso;
            if (!bench.makeCut(cycleCut) || !bench.makeIsoSurface(cycleIso)) {
                state.SkipWithError("the cut or the iso-surface was not made");
                return;
            }
            if (cycle == 0) {
                peak = double(processMemory("VmHWM"));
                if (!bench.timeAlone(cycleCut, cycleIso)) {
                    state.SkipWithError("the cut or the iso-surface went");
                    return;
                }
                cut = cycleCut;
                iso = cycleIso;
            }
            bench.close();
            resident.push_back(residentMemory());
            allocated.push_back(allocatedMemory());
        }
        state.counters["nodes"] =
            double(WindowCase::Blocks) * WindowCase::NodesI * WindowCase::NodesJ * double(bench.layers());
        state.counters["start_mb"] = megabytes(double(start));
        state.counters["opened_mb"] = megabytes(opened);
        state.counters["peak_mb"] = megabytes(peak);
        state.counters["first_mb"] = megabytes(double(resident.front()));
        state.counters["last_mb"] = megabytes(double(resident.back()));
        state.counters["growth_mb"] = megabytes(double(resident.back() - resident.front()));
        state.counters["kept_mb"] = megabytes(double(*std::max_element(resident.cbegin(), resident.cend()) - start));
        state.counters["held_first_mb"] = megabytes(double(allocated.front()));
        state.counters["held_last_mb"] = megabytes(double(allocated.back()));
        for (int cycle = 0; cycle < g_nCycles; ++cycle)
            state.counters["close" + std::to_string(cycle + 1) + "_mb"] = megabytes(double(resident[size_t(cycle)]));
        report(state, "cut", cut);
        report(state, "iso", iso);
    }
}
BENCHMARK(BM_OpenCloseAnalysis)
    ->ArgName("layers")
    ->Arg(WindowCase::SmallLayers)
    ->Arg(WindowCase::LargeLayers)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
