// Opening a PLOT3D analysis of a big grid with its Q file in the shown main
// window (File > Analyze... > PLOT3D, the blocks drawn), making a coordinate
// surface and an iso-surface of R through the window's Create actions and the
// iso-surface's dock, and closing it again through its tab, ten times: the
// process's resident memory after each close against the memory it had before
// the first open. The window has the services of every module, as the program
// has. What a close gives back should come back to the system, so that every
// close ends within 100 MB of the start and the cycles do not grow. Also
// reported: the peak, and the bytes the allocator holds for the program after
// each close (what is kept, freed or not). Runs under Xvfb.

#include "BenchBlock.h"
#include "BenchWindow.h"
#include "Plot3DImportPrompt.h"

#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "modules/corvu/module/CorvuServices.h"
#include "modules/dravo/module/DravoServices.h"
#include "modules/pelmo/module/PelmoServices.h"
#include "modules/plot3d/model/Plot3DMasks.h"
#include "modules/plot3d/module/Plot3DServices.h"
#include "remote/RemoteServices.h"
#include "selection/CISOSurfaceSelectable.h"
#include "ui/postdocks/CISOSurfaceDataDock.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>

#include <malloc.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// The case: six blocks of 200 x 200 x 40 nodes, 9.6 million nodes in all.
constexpr qint32 g_nBlocks = 6;
constexpr qint32 g_Dimension[3] = {200, 200, 40};
constexpr int g_nCycles = 10;

double megabytes(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// A size of /proc/self/status in bytes (VmRSS, VmHWM); -1 when unread.
qint64 statusMemory(const QByteArray& key)
{
    QFile file("/proc/self/status");
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).simplified().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// The resident memory of the process in bytes; -1 when unread.
qint64 residentMemory()
{
    return statusMemory("VmRSS");
}

// The bytes the allocator has handed to the program and not got back.
qint64 allocatedMemory()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
#else
    return -1;
#endif
}

// Writes the multi-block unformatted double-precision grid (withQ false) or Q file of the case.
bool writeCase(const QString& path, bool withQ)
{
    return writeMultiBlockFile(
        path, g_nBlocks, g_Dimension, withQ, [withQ](qint32 b, int a, qint32 i, qint32 j, qint32 k) {
            const double x = i + 210.0 * b;
            return withQ ? 1.0 + 0.001 * (x + j + k) * (a + 1) : a == 0 ? x : a == 1 ? double(j) : double(k);
        });
}

// The application, the services and the shown main window, made once.
class COpenCloseBench
{
public:
    static COpenCloseBench& instance()
    {
        static COpenCloseBench bench;
        return bench;
    }
    bool ready() const { return m_bReady; }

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
        settleWindow();
        return SimulationManager()->getSimulationIdList().size() == 1;
    }
    // Create > Coordinate Surface, then Create > ISO Surface with R at the middle of its range
    // picked in its dock, both drawn; false unless there is one of each and the iso-surface has
    // triangles.
    bool makeSurfaces()
    {
        if (!moduleAction("Coordinate Surface") || !moduleAction("ISO Surface"))
            return false;
        moduleAction("Coordinate Surface")->trigger();
        settleWindow();
        moduleAction("ISO Surface")->trigger();
        auto* dock = m_Window.window()->findChild<CISOSurfaceDataDock*>();
        auto* variable = dock ? dock->findChild<QPushButton*>("m_pVariableB") : nullptr;
        auto* minimum = dock ? dock->findChild<QLineEdit*>("m_pValueMinE") : nullptr;
        auto* maximum = dock ? dock->findChild<QLineEdit*>("m_pValueMaxE") : nullptr;
        auto* current = dock ? dock->findChild<QLineEdit*>("m_pValueCurE") : nullptr;
        if (!variable || !minimum || !maximum || !current)
            return false;
        variable->click();
        current->setText(QString::number(0.5 * (minimum->text().toDouble() + maximum->text().toDouble())));
        emit current->editingFinished();
        settleWindow();
        const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
        if (ids.size() != 1)
            return false;
        const qint64 view = m_Window.window()->getActiveViewId();
        const QVector<ISelectable*> isoSurfaces =
            SelectableManager()->getSelectableList(view, ids.first(), Plot3DMask::ISOSurfaces, false);
        const auto* iso = isoSurfaces.size() == 1 ? dynamic_cast<CISOSurfaceSelectable*>(isoSurfaces.first()) : nullptr;
        qint64 vertices = 0;
        for (const QVector<DVector3D>& cloud : iso ? iso->getPointCloudList() : QVector<QVector<DVector3D>>())
            vertices += cloud.size();
        return vertices > 0 &&
               SelectableManager()->getSelectableList(view, ids.first(), Plot3DMask::CoordinateSurfaces, false).size() == 1;
    }
    // Closes every simulation through its tab, as a user does.
    void close()
    {
        m_Window.closeAll();
        // The window hands the freed memory back once the closed analysis's drawables are deleted.
        settleWindow();
    }

private:
    static QAction* moduleAction(const QString& text)
    {
        for (QAction* action : ModuleManager()->getModule(ModuleTypePlot3D)->getActionList())
            if (action && action->text() == text)
                return action;
        return nullptr;
    }
    COpenCloseBench()
    {
        m_Prompt.grid = m_Folder.filePath("case.x");
        m_Prompt.q = m_Folder.filePath("case.q");
        for (qint64 b = 0; b < g_nBlocks; ++b)
            m_Prompt.blocks.append(b);
        if (!writeCase(m_Prompt.grid, false) || !writeCase(m_Prompt.q, true))
            return;
        m_Window.window()->resize(1100, 800);
        m_Window.window()->show();
        for (int wait = 0; wait < 100 && !m_bReady; ++wait) {
            pauseWindow(50);
            m_bReady = m_Window.window()->windowHandle() && m_Window.window()->windowHandle()->isExposed();
        }
        settleWindow();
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
    bool m_bReady = false;
};
} // namespace

// Ten open, cut, iso-surface and close cycles; the figures in megabytes: the process before
// the first open (start), the most it held with an analysis open (open) and its peak (peak),
// after the first close (first) and after the last (last); growth_mb, what the cycles after
// the first added (last - first); kept_mb, the most a close left above the start; after each
// close (closeN); and the allocator's bytes held after the first and the last close.
static void BM_OpenCloseAnalysis(benchmark::State& state)
{
    COpenCloseBench& bench = COpenCloseBench::instance();
    if (!bench.ready()) {
        state.SkipWithError("no window or no case (needs a display and 1 GB of disk)");
        return;
    }
    for (auto _ : state) {
        const qint64 start = residentMemory();
        std::vector<qint64> resident;
        std::vector<qint64> allocated;
        qint64 peak = 0;
        for (int cycle = 0; cycle < g_nCycles; ++cycle) {
            if (!bench.open()) {
                state.SkipWithError("the analysis did not open");
                return;
            }
            peak = std::max(peak, residentMemory());
            if (!bench.makeSurfaces()) {
                state.SkipWithError("the cut or the iso-surface was not made");
                return;
            }
            peak = std::max(peak, residentMemory());
            bench.close();
            resident.push_back(residentMemory());
            allocated.push_back(allocatedMemory());
        }
        state.counters["start_mb"] = megabytes(start);
        state.counters["open_mb"] = megabytes(peak);
        state.counters["peak_mb"] = megabytes(statusMemory("VmHWM"));
        state.counters["first_mb"] = megabytes(resident.front());
        state.counters["last_mb"] = megabytes(resident.back());
        state.counters["growth_mb"] = megabytes(resident.back() - resident.front());
        state.counters["kept_mb"] = megabytes(*std::max_element(resident.cbegin(), resident.cend()) - start);
        state.counters["held_first_mb"] = megabytes(allocated.front());
        state.counters["held_last_mb"] = megabytes(allocated.back());
        for (int cycle = 0; cycle < g_nCycles; ++cycle)
            state.counters["close" + std::to_string(cycle + 1) + "_mb"] = megabytes(resident[size_t(cycle)]);
    }
}
BENCHMARK(BM_OpenCloseAnalysis)->Iterations(1)->Unit(benchmark::kSecond);
