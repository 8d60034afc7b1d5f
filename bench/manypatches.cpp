// One Dravo zone of 200 x 200 x 3 nodes whose top face carries many wall
// patches, through the real main window: the configuration echo that lists
// them imported, the input file exported, everything selected with Ctrl+A in
// the items panel (the window's Select All), every patch selected (a click on
// "Boundary Conditions" in the items panel), opened in the condition dock
// (Modify) and given another type there, that undone, the patches deleted and
// the delete undone; then the saved case written as an input file by batch
// command 2 of the program. Each action starts from a window at rest and is
// timed from its click until the window has handled every event it posted;
// the tables give each action's times and memory per size and the growth from
// each size to the next, which should follow the patches.
//
//   bench_manypatches --benchmark_filter="/(2500|10000)/"

#include "BenchActions.h"
#include "BenchWindow.h"

#include "tests/modules/dravo/ZoneGridFiles.h"

#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "framework/IItemPanel.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/module/DravoMasks.h"
#include "modules/dravo/module/DravoServices.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextStream>
#include <QTreeWidget>

#include <cmath>
#include <cstdio>
#include <functional>

namespace
{
class CManyPatchesBench : public CWindowBench<CFilePrompt>
{
public:
    static CManyPatchesBench& instance()
    {
        static CManyPatchesBench bench;
        return bench;
    }
    // The module's Modify (of the view's menu); false when it is not offered.
    bool modify() const
    {
        const CModuleInterface* module = ModuleManager()->getModule(QString("Dravo"));
        for (QAction* action : module ? module->getActionList() : QVector<QAction*>())
            if (action->text() == "Modify" && action->isEnabled()) {
                action->trigger();
                return true;
            }
        return false;
    }
    CDravoSimulation* simulation() const
    {
        return dynamic_cast<CDravoSimulation*>(window()->getActiveSimulation(-1));
    }
    CZone* zone() const
    {
        const CDravoSimulation* active = simulation();
        const QVector<CItem*> zones = active ? active->getItemList(ItemTypeZone) : QVector<CItem*>();
        return zones.size() == 1 ? dynamic_cast<CZone*>(zones.first()) : nullptr;
    }
    int patches() const
    {
        const CZone* only = zone();
        return only ? int(only->getBCCount()) : -1;
    }
    // Clicks the first entry of a category in the items panel, then presses Ctrl+A there: the
    // window's Select All.
    bool selectAllInPanel(const QString& name) const
    {
        QTreeWidgetItem* header = category(name);
        if (!header || header->childCount() == 0)
            return false;
        QTreeWidget* tree = header->treeWidget();
        header->setExpanded(true);
        tree->scrollToItem(header->child(0));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(header->child(0)).center());
        settle();
        QTest::keyClick(tree, Qt::Key_A, Qt::ControlModifier);
        return true;
    }
    template <class Widget> Widget* find(const QString& dock, const QString& name) const
    {
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->objectName() == dock)
                return widget->findChild<Widget*>(name);
        return nullptr;
    }

private:
    CManyPatchesBench() : CWindowBench("bench_manypatches", [] { installDravoServices(); }) {}
};

// The grid of the zone and an echo whose zone has that many wall patches on its top face, in
// a square of equal patches; false when a file cannot be written.
bool writeCase(CManyPatchesBench& bench, int patches, QString* echo)
{
    const int side = int(std::lround(std::sqrt(double(patches))));
    const int nodes = 200;
    const int width = nodes / side;
    const QString grid = bench.path("top.x");
    if (!QFile::exists(grid) &&
        !writeGridBlocks(grid, {{IVector3D(nodes, nodes, 3), [](qint64 i, qint64 j, qint64 k) {
                                     return DVector3D(double(i - 1), double(j - 1), 0.1 * double(k - 1));
                                 }}}))
        return false;
    *echo = bench.path(QString("global%1.log").arg(patches));
    QFile file(*echo);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    out << "# Execution H-hour: 10:00\n########## boundary conditions and grid topology ##########\n"
        << "# zone top\n# zone size: " << nodes << " x " << nodes << " x 3\n# grid file: top.x:1\n";
    for (int b = 0; b < side; ++b)
        for (int a = 0; a < side; ++a)
            out << "# kmax ; i = " << a * width + 1 << ',' << (a + 1) * width << " ; j = " << b * width + 1 << ','
                << (b + 1) * width << " ; noslip\n";
    out << "#############\n";
    return out.status() == QTextStream::Ok && side * side == patches;
}

bool removeInputFiles(CManyPatchesBench& bench, int patches)
{
    QFile geometry(bench.path("input_geometry"));
    const bool read = geometry.open(QIODevice::ReadOnly);
    const int walls = read ? geometry.readAll().count("\n-bc kmax noslip") : 0;
    geometry.close();
    const bool solver = QFile::remove(bench.path("input_solver"));
    return QFile::remove(bench.path("input_geometry")) && solver && walls == patches;
}

void BM_ManyPatches(benchmark::State& state)
{
    CManyPatchesBench& bench = CManyPatchesBench::instance();
    const int patches = int(state.range(0));
    QString echo;
    if (!writeCase(bench, patches, &echo)) {
        state.SkipWithError("the case files cannot be written");
        return;
    }
    CActionTimer timer(state, patches, bench.prompt(), [&bench] { return bench.window()->getActiveViewId(); },
                       "MANYPATCHES_STOP_AFTER");
    const auto timed = [&timer](const QString& action, const std::function<bool()>& act,
                                const std::function<bool()>& check = {}) { timer.timed(action, act, check); };
    const QString saved = bench.path(QString("patches%1").arg(patches));
    for (auto _ : state) {
        bench.closeAll();
        timer.untimed("new case", bench.trigger({"File", "New Simulation...", "Dravo"}) && bench.simulation());
        timed("import echo", [&] {
            bench.prompt().m_Files = QStringList{echo};
            return bench.trigger({"File", "Import", "Global.log..."});
        }, [&] { return bench.patches() == patches; });
        timed("export input file", [&] {
            bench.prompt().m_Files = QStringList{bench.path("input")};
            return bench.trigger({"File", "Export", "Input File..."});
        }, [&] { return removeInputFiles(bench, patches); });
        timed("save as", [&] {
            bench.prompt().m_Files = QStringList{saved};
            return bench.trigger({"File", "Save As..."});
        }, [&] { return QFile::exists(saved + ".tavlo"); });
        timed("select all (Ctrl+A in the panel)", [&] { return bench.selectAllInPanel("Boundary Conditions"); },
              [&] { return bench.selected(DravoMask::BoundaryConditions) == patches; });
        timed("select all patches", [&] { return bench.clickCategory("Boundary Conditions"); },
              [&] { return bench.selected(DravoMask::BoundaryConditions) == patches; });
        timed("open condition dock (Modify)", [&] { return bench.modify(); }, [&] {
            auto* type = bench.find<QComboBox>("CBCDataDock", "m_pTypeCB");
            return type && type->isVisible() && type->currentIndex() == int(DravoBCWall);
        });
        timed("set type on all", [&] {
            auto* type = bench.find<QComboBox>("CBCDataDock", "m_pTypeCB");
            if (!type)
                return false;
            type->setCurrentIndex(int(DravoBCSymmetry));
            return true;
        }, [&] { return bench.zone() && bench.zone()->getBCType(bench.zone()->getBCIdList().last()) == DravoBCSymmetry; });
        timed("undo set type", [&] { return bench.trigger({"Edit", "Undo"}); },
              [&] { return bench.zone() && bench.zone()->getBCType(bench.zone()->getBCIdList().last()) == DravoBCWall; });
        timer.untimed("select all patches again", bench.clickCategory("Boundary Conditions") &&
                                                      bench.selected(DravoMask::BoundaryConditions) == patches);
        timed("delete all patches", [&] { return bench.trigger({"Edit", "Delete"}); },
              [&] { return bench.patches() == 0; });
        timed("undo delete", [&] { return bench.trigger({"Edit", "Undo"}); },
              [&] { return bench.patches() == patches; });
        timed("redo delete", [&] { return bench.trigger({"Edit", "Redo"}); },
              [&] { return bench.patches() == 0; });
        bench.closeAll();
        timed("batch command 2 (input file)", [&] {
            QProcess program;
            // TAVLO_PROGRAM in the environment names another build of the program.
            program.start(qEnvironmentVariable("TAVLO_PROGRAM", QStringLiteral(TAVLO_PROGRAM)), {"Dravo", "2", saved + ".tavlo", "0"});
            return program.waitForFinished(600000) && program.exitStatus() == QProcess::NormalExit &&
                   program.exitCode() == 0;
        }, [&] { return removeInputFiles(bench, patches); });
    }
    if (!timer.failure.isEmpty())
        state.SkipWithError(timer.failure.toUtf8().constData());
    state.counters["patches"] = patches;
}
BENCHMARK(BM_ManyPatches)->Arg(625)->Arg(2500)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);
} // namespace
