// A PLOT3D grid file of many blocks of 5 x 5 x 3 nodes, through the real main
// window: imported into a Dravo case as zones (what the PLOT3D module's open
// is held against), then opened with File > Analyze... > PLOT3D, its blocks
// selected (a click on "Blocks" in the items panel), cut by a coordinate
// surface over all of them, everything selected (Selection > Select All),
// hidden and shown, and the case closed through its tab and question. Each
// action starts from a window at rest and is timed from its click until the
// window has handled every event it posted; the tables give each action's
// times per size and the growth from each size to the next.
//
//   bench_manyblocks --benchmark_filter="/(400|2000)/"

#include "BenchActions.h"
#include "BenchWindow.h"
#include "PairBlocks.h"

#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IItemPanel.h"
#include "framework/ISelectable.h"
#include "framework/ISimulation.h"
#include "modules/dravo/module/DravoMasks.h"
#include "modules/dravo/module/DravoServices.h"
#include "modules/plot3d/dialogs/CPlot3DDialog.h"
#include "modules/plot3d/model/Plot3DMasks.h"
#include "modules/plot3d/module/Plot3DServices.h"
#include "selection/CSelectable.h"

#include <benchmark/benchmark.h>

#include <QTest>
#include <QTreeWidget>

#include <cstdio>
#include <functional>

namespace
{
// Answers as CFilePrompt does, and fills the PLOT3D import dialog with every block of the grid
// file before its OK.
class CBlocksPrompt : public CFilePrompt
{
public:
    int dialog(QDialog* dialog) override
    {
        if (auto* import = qobject_cast<CPlot3DDialog*>(dialog)) {
            QVector<qint64> indices;
            for (int b = 0; b < m_nBlocks; ++b)
                indices.append(b);
            import->setData(m_GridFile, indices, QString(), {}, {}, false);
        }
        return CFilePrompt::dialog(dialog);
    }

    QString m_GridFile;
    int m_nBlocks = 0;
};

class CManyBlocksBench : public CWindowBench<CBlocksPrompt>
{
public:
    static CManyBlocksBench& instance()
    {
        static CManyBlocksBench bench;
        return bench;
    }
    ISimulation* simulation() const { return window()->getActiveSimulation(-1); }
    int count(qint64 mask) const
    {
        const ISimulation* active = simulation();
        return active ? SelectableManager()->getSelectableList(-1, active->getId(), mask, false).size() : -1;
    }
    // The selectables of the mask hidden in the active view.
    int hidden(qint64 mask) const
    {
        const ISimulation* active = simulation();
        int found = 0;
        for (ISelectable* selectable :
             active ? SelectableManager()->getSelectableList(window()->getActiveViewId(), active->getId(), mask, false)
                    : QVector<ISelectable*>())
            if (const auto* shown = dynamic_cast<const CSelectable*>(selectable))
                found += shown->getVisible(false) ? 0 : 1;
        return found;
    }

private:
    CManyBlocksBench()
        : CWindowBench("bench_manyblocks", [] {
              installDravoServices();
              installPlot3DServices();
          })
    {
    }
};

void BM_ManyBlocks(benchmark::State& state)
{
    CManyBlocksBench& bench = CManyBlocksBench::instance();
    const int blocks = int(state.range(0));
    const QString grid = bench.path(QString("pairs%1.x").arg(blocks));
    if (!writePairs(grid, blocks)) {
        state.SkipWithError("the grid file cannot be written");
        return;
    }
    bench.prompt().m_GridFile = grid;
    bench.prompt().m_nBlocks = blocks;
    CActionTimer timer(state, blocks, bench.prompt(), [&bench] { return bench.window()->getActiveViewId(); },
                       "MANYBLOCKS_STOP_AFTER");
    for (auto _ : state) {
        bench.closeAll();
        timer.untimed("new Dravo case", bench.trigger({"File", "New Simulation...", "Dravo"}) && bench.simulation());
        timer.timed("import blocks into Dravo", [&] {
            bench.prompt().m_Files = QStringList{grid};
            return bench.trigger({"File", "Import", "Plot3D..."});
        }, [&] { return bench.count(DravoMask::Zones) == blocks; });
        bench.closeAll();
        timer.timed("open (Analyze > PLOT3D)", [&] { return bench.trigger({"File", "Analyze...", "PLOT3D"}); },
                    [&] { return bench.count(Plot3DMask::Blocks) == blocks; });
        timer.timed("select all blocks (click Blocks)", [&] { return bench.clickCategory("Blocks"); },
                    [&] { return bench.selected(Plot3DMask::Blocks) == blocks; });
        timer.timed("create coordinate surface", [&] { return bench.trigger({"Create", "Coordinate Surface"}); },
                    [&] { return bench.count(Plot3DMask::CoordinateSurfaces) == 1; });
        timer.timed("select all (Selection > Select All)", [&] { return bench.trigger({"Selection", "Select All"}); },
                    [&] { return bench.selected(Plot3DMask::Blocks) == blocks; });
        timer.timed("hide", [&] { return bench.trigger({"Display", "Hide"}); },
                    [&] { return bench.hidden(Plot3DMask::Blocks) == blocks; });
        timer.timed("show", [&] { return bench.trigger({"Display", "Show"}); },
                    [&] { return bench.hidden(Plot3DMask::Blocks) == 0; });
        timer.timed("close (tab, Yes)", [&] { return clickActiveTabClose(bench.window()); },
                    [&] { return SimulationManager()->getSimulationIdList().isEmpty(); });
    }
    if (!timer.failure.isEmpty())
        state.SkipWithError(timer.failure.toUtf8().constData());
    state.counters["blocks"] = blocks;
}
BENCHMARK(BM_ManyBlocks)->Arg(400)->Arg(2000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);
} // namespace
