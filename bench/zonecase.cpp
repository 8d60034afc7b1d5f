// Every action a user takes on a Dravo case of many zones, through the real
// main window: PLOT3D blocks of 5 x 5 x 3 nodes in overlapping pairs imported
// as zones, then selected (a click on "Zones" in the items panel), given
// surfaces and walls, hidden and shown, edited in the zone dock, searched for
// possible force overlaps and given them, the view turned by a step, the
// selection stepped in the items panel (Shift+Down, Shift+End), saved, closed through its tab and question
// and reopened, exported (input file, complete restart) and imported again,
// deleted, the delete undone and redone, the input file written by batch
// command 2 of the program; then the zones rebuilt from a configuration echo,
// each in a body, and selected beside their bodies.
// Each action starts from a window at rest (its surfaces routed for picking,
// as they are by the time a user clicks again) and is timed from its click
// until the window has handled every event it posted, and by the processor
// time of the window's thread (with the batch program's), which other work on
// a shared machine does not stretch.
// Run at 400 and 2,000 zones (and 10,000), it prints each action's times per
// size and the growth from each size to the next one; a time that grows with
// the case and not faster stays near the ratio of the sizes.
//
//   bench_zonecase --benchmark_filter="/(400|2000)/"
//
// What each call site holds after an action (heaptrack's leaked bytes):
//   ZONECASE_STOP_AFTER="undo delete all zones" heaptrack bench_zonecase --benchmark_filter="/2000/"

#include "BenchActions.h"
#include "BenchWindow.h"
#include "PaintClock.h"
#include "PairBlocks.h"

#include "analysis/AnalysisServices.h"
#include "data/DataServices.h"
#include "data/io/DataIOServices.h"
#include "core/DMatrix4x4.h"
#include "data/memory/CMemoryManager.h"
#include "framework/CConsolePrompt.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IItemPanel.h"
#include "framework/ISelectable.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/module/DravoMasks.h"
#include "modules/dravo/module/DravoServices.h"
#include "selection/CSelectable.h"
#include "selection/SelectionServices.h"
#include "ui/window/CMainWindow.h"
#include "ui/window/UiServices.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <benchmark/benchmark.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTreeWidget>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace
{
// The application, the services and a shown main window, made once.
class CZoneCaseBench
{
public:
    static CZoneCaseBench& instance()
    {
        static CZoneCaseBench bench;
        return bench;
    }
    CMainWindow* window() const { return m_pWindow.get(); }
    CFilePrompt& prompt() { return m_Prompt; }
    QString path(const QString& name) const { return m_Folder.filePath(name); }

    // The action at the end of a menu path of the window's menu bar, or null.
    QAction* menuAction(const QStringList& path) const
    {
        QList<QAction*> actions = m_pWindow->menuBar()->actions();
        QAction* found = nullptr;
        for (const QString& text : path) {
            found = nullptr;
            for (QAction* action : actions)
                if (action->text() == text) {
                    found = action;
                    break;
                }
            if (!found)
                return nullptr;
            actions = found->menu() ? found->menu()->actions() : QList<QAction*>();
        }
        return found;
    }
    // Triggers an enabled action of a menu path; false when it is missing or disabled.
    bool trigger(const QStringList& path) const { return triggerEnabled(menuAction(path)); }
    // A module action by its text (those outside the menu bar, as "Modify" of the view's menu).
    QAction* moduleAction(const QString& text) const
    {
        const CModuleInterface* module = ModuleManager()->getModule(qint64(ModuleTypeDravo));
        for (QAction* action : module ? module->getActionList() : QVector<QAction*>())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    // Triggers an enabled module action by its text; false when it is missing or disabled.
    bool triggerModuleAction(const QString& text) const { return triggerEnabled(moduleAction(text)); }
    CDravoSimulation* simulation() const
    {
        return dynamic_cast<CDravoSimulation*>(m_pWindow->getActiveSimulation(-1));
    }
    // The category tree of the active simulation's items panel.
    QTreeWidget* categoryTree() const
    {
        const CDravoSimulation* active = simulation();
        QWidget* panel =
            active ? SimulationManager()->getItemPanel(m_pWindow->getActiveViewId(), active->getId()) : nullptr;
        return panel ? panel->findChild<QTreeWidget*>("m_pCategoryTreeList") : nullptr;
    }
    // Clicks the header of a category in the items panel, as a user selects all its entries.
    bool clickCategory(const QString& name) const
    {
        QTreeWidget* tree = categoryTree();
        for (int row = 0; tree && row < tree->topLevelItemCount(); ++row) {
            QTreeWidgetItem* header = tree->topLevelItem(row);
            if (header->text(0) != name && !header->text(0).startsWith(name + " ("))
                continue;
            tree->scrollToItem(header);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(header).center());
            return true;
        }
        return false;
    }
    // Clicks the first entry of a category in the items panel, as a user selects one item.
    bool clickFirstEntry(const QString& name) const
    {
        QTreeWidget* tree = categoryTree();
        for (int row = 0; tree && row < tree->topLevelItemCount(); ++row) {
            QTreeWidgetItem* header = tree->topLevelItem(row);
            if ((header->text(0) != name && !header->text(0).startsWith(name + " (")) || header->childCount() == 0)
                continue;
            tree->setCurrentItem(header->child(0));
            return true;
        }
        return false;
    }
    // Turns the active view by a degree about its centre and draws it at once, as a step of a turn
    // with the mouse does.
    bool turnView() const
    {
        const COglViewer* pane = m_pWindow->getOglViewer(m_pWindow->getActiveViewIndex());
        COpenGLDrawer* view = pane ? pane->getOpenGLDrawer() : nullptr;
        if (!view)
            return false;
        view->rotateAxisCamera(1.0, view->getRotationCenter(), Y);
        view->Redraw(true);
        return true;
    }
    // Presses a key with Shift in the category tree of the items panel, as a user extends the
    // selection from the current entry.
    bool pressInPanel(Qt::Key key) const
    {
        QTreeWidget* tree = categoryTree();
        if (!tree || !tree->currentItem())
            return false;
        QTest::keyClick(tree, key, Qt::ShiftModifier);
        return true;
    }
    template <class Widget> Widget* dock(const QString& name) const
    {
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->objectName() == name)
                return qobject_cast<Widget*>(widget);
        return nullptr;
    }
    // A field of a dock on show, or null.
    template <class Field> Field* shownField(const QString& dockName, const QString& name) const
    {
        const QWidget* shown = dock<QWidget>(dockName);
        return shown && shown->isVisible() ? shown->findChild<Field*>(name) : nullptr;
    }
    // Closes the window's simulations, going on without saving their changes.
    void closeAll()
    {
        auto* tabs = m_pWindow->findChild<QTabWidget*>("m_pSimulationTabList");
        for (int guard = 0; tabs && guard < 20 && !SimulationManager()->getSimulationIdList().isEmpty(); ++guard)
            emit tabs->tabCloseRequested(0);
        settle();
    }

private:
    CZoneCaseBench()
    {
        // The preferences of the bench stay apart from the user's.
        qputenv("XDG_CONFIG_HOME", m_Folder.filePath("config").toUtf8());
        foldersRemovedOnStop().append(m_Folder.path());
        static int argc = 1;
        static char name[] = "bench_zonecase";
        static char* argv[] = {name, nullptr};
        // The allocator's arenas shared as the program shares them.
        CMemoryManager::shareAllocatorArenas();
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        m_pApplication = std::make_unique<QApplication>(argc, argv);
        QCoreApplication::setOrganizationName("MORVEK");
        QCoreApplication::setApplicationName("TAVLO");
        installDataServices();
        installDataIOServices();
        installSelectionServices();
        installUiServices();
        installAnalysisServices();
        installDravoServices();
        setPrompt(&m_Prompt);
        m_pWindow = std::make_unique<CMainWindow>();
        m_pWindow->resize(1600, 1000);
        m_pWindow->show();
        if (!QTest::qWaitForWindowExposed(m_pWindow.get()))
            std::fputs("the window is not exposed\n", stderr);
        settle();
    }
    ~CZoneCaseBench()
    {
        closeAll();
        m_pWindow.reset();
        shutdownServices();
        setPrompt(nullptr);
    }

    static bool triggerEnabled(QAction* action)
    {
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }

    QTemporaryDir m_Folder;
    CFilePrompt m_Prompt;
    std::unique_ptr<QApplication> m_pApplication;
    std::unique_ptr<CMainWindow> m_pWindow;
};

// Writes a configuration echo of a run on the grid file of that many blocks: a zone of each
// block, each zone in a body of its own.
bool writeEcho(const QString& path, const QString& grid, int zones)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    out << "# Execution H-hour: 10:00\n########## boundary conditions and grid topology ##########\n";
    for (int b = 0; b < zones; ++b)
        out << "# zone z" << b + 1 << "\n# zone size: 5 x 5 x 3\n# grid file: " << grid << ':' << b + 1 << '\n';
    out << "#############\n### Chimera #####\n";
    for (int b = 0; b < zones; ++b)
        out << "# body: b" << b + 1 << "\n#   zone: z" << b + 1 << '\n';
    out << "#############\n";
    return out.status() == QTextStream::Ok;
}

int count(const ISimulation* simulation, qint64 mask)
{
    return simulation ? SelectableManager()->getSelectableList(-1, simulation->getId(), mask, false).size() : -1;
}

int selectedZones(CZoneCaseBench& bench)
{
    const ISimulation* simulation = bench.simulation();
    return simulation ? SelectableManager()
                            ->getSelectedSelectableList(bench.window()->getActiveViewId(), simulation->getId(),
                                                        DravoMask::Zones)
                            .size()
                      : -1;
}

// The zones whose CFL factor is the given one.
int zonesWithCFL(CZoneCaseBench& bench, double factor)
{
    const CDravoSimulation* simulation = bench.simulation();
    int found = 0;
    for (qint64 id : simulation ? simulation->getItemIdList(ItemTypeZone) : QVector<qint64>()) {
        const auto* zone = dynamic_cast<const CZone*>(simulation->getItem(id, -1));
        found += zone && zone->getCFLFactor() == factor ? 1 : 0;
    }
    return found;
}

// The zones placed other than where their grids lie.
int movedZones(CZoneCaseBench& bench)
{
    const CDravoSimulation* simulation = bench.simulation();
    int moved = 0;
    for (const CItem* zone : simulation ? simulation->getItemList(ItemTypeZone) : QVector<CItem*>())
        moved += zone->getGridTransform().isIdentity() ? 0 : 1;
    return moved;
}

// The solver's load threads.
qint64 loadThreads(CZoneCaseBench& bench)
{
    const CDravoSimulation* simulation = bench.simulation();
    return simulation ? simulation->getSolver().getParameterInt("Exec.ThreadLimit", 0) : -1;
}

// The zones inside a body.
int bodiedZones(CZoneCaseBench& bench)
{
    const CDravoSimulation* simulation = bench.simulation();
    int inside = 0;
    for (const CItem* body : simulation ? simulation->getItemList(ItemTypeBody) : QVector<CItem*>())
        inside += body->getChildIdList(ItemTypeZone, false).size();
    return inside;
}

// The envelopes of the zones with the usage (-1: any).
int envelopes(CZoneCaseBench& bench, qint64 usage)
{
    const CDravoSimulation* simulation = bench.simulation();
    int found = 0;
    for (const CItem* item : simulation ? simulation->getItemList(ItemTypeZone) : QVector<CItem*>())
        if (const auto* zone = dynamic_cast<const CZone*>(item))
            for (qint64 id : zone->getEnvelopeIdList())
                found += usage == -1 || zone->getEnvelopeUsage(id) == usage ? 1 : 0;
    return found;
}

// Opens the envelope dock by a double-click on the first envelope's box in the active view.
bool openEnvelopeDock(CZoneCaseBench& bench)
{
    const CDravoSimulation* simulation = bench.simulation();
    for (const CItem* item : simulation ? simulation->getItemList(ItemTypeZone) : QVector<CItem*>())
        if (const auto* zone = dynamic_cast<const CZone*>(item))
            for (qint64 id : zone->getEnvelopeIdList()) {
                const QVector<ISelectable*> boxes = zone->getEnvelopeSelectable(bench.window()->getActiveViewId(), id);
                if (boxes.isEmpty())
                    return false;
                boxes.first()->doubleClicked();
                const QWidget* dock = bench.dock<QWidget>("CEnvelopeDataDock");
                return dock && dock->isVisible();
            }
    return false;
}

// The zones hidden in the active view.
int hiddenZones(CZoneCaseBench& bench)
{
    const ISimulation* simulation = bench.simulation();
    int hidden = 0;
    for (ISelectable* selectable :
         simulation ? SelectableManager()->getSelectableList(bench.window()->getActiveViewId(), simulation->getId(),
                                                             DravoMask::Zones, false)
                    : QVector<ISelectable*>()) {
        const auto* zone = dynamic_cast<const CSelectable*>(selectable);
        hidden += zone && !zone->getVisible(false) ? 1 : 0;
    }
    return hidden;
}

// Removes the input file written into the bench's folder, split in two parts as the preferences
// have it by default; false when a part is missing.
bool removeInputFiles(CZoneCaseBench& bench)
{
    const bool solver = QFile::remove(bench.path("input_solver"));
    return QFile::remove(bench.path("input_geometry")) && solver;
}

// The paints of the view during each action, the most of its runs.
CTable& paintTable()
{
    static CTable instance("view paints", false);
    return instance;
}

// The time of each action outside the paints of the view.
CTable& outsidePaintTable()
{
    static CTable instance("outside the view's paints (seconds)");
    return instance;
}

// One case of that many zones through every action, each timed once.
void BM_ZoneCase(benchmark::State& state)
{
    CZoneCaseBench& bench = CZoneCaseBench::instance();
    const int zones = int(state.range(0));
    const QString grid = bench.path(QString("pairs%1.x").arg(zones));
    const QString echo = bench.path(QString("echo%1/global.log").arg(zones));
    if (!writePairs(grid, zones) || !writeEcho(echo, grid, zones)) {
        state.SkipWithError("the grid file or the echo cannot be written");
        return;
    }
    CActionTimer timer(state, zones, bench.prompt(), [&bench] { return bench.window()->getActiveViewId(); },
                       "ZONECASE_STOP_AFTER");
    // The paints of the active view from each click until the window is idle.
    std::unique_ptr<CPaintClock> paints;
    const auto timed = [&](const QString& action, const std::function<bool()>& act,
                           const std::function<bool()>& check = {}) {
        const COglViewer* pane = bench.window()->getOglViewer(bench.window()->getActiveViewIndex());
        QWidget* view = pane ? pane->getOpenGLDrawer() : nullptr;
        if (view && (!paints || paints->widget() != view))
            paints = std::make_unique<CPaintClock>(view);
        timer.timed(action, [&] {
            if (paints)
                paints->clear();
            return act();
        }, check);
        if (paints && paints->widget() && timer.failure.isEmpty()) {
            paintTable().record(action, zones, paints->paints());
            const double seconds = state.counters[action.toStdString()].value * 1e-3;
            outsidePaintTable().record(
                action, zones, seconds - std::chrono::duration<double>(paints->painting()).count());
        }
    };
    const auto untimed = [&timer](const QString& what, bool done) { timer.untimed(what, done); };
    const QString saved = bench.path(QString("case%1").arg(zones));
    for (auto _ : state) {
        bench.closeAll();
        untimed("new case", bench.trigger({"File", "New Simulation...", "Dravo"}) && bench.simulation());
        settle();
        timed("import blocks as zones", [&] {
            bench.prompt().m_Files = QStringList{grid};
            return bench.trigger({"File", "Import", "Plot3D..."});
        }, [&] { return count(bench.simulation(), DravoMask::Zones) == zones; });
        timed("select all (click Zones)", [&] { return bench.clickCategory("Zones"); },
              [&] { return selectedZones(bench) == zones; });
        timed("create surface on all", [&] { return bench.trigger({"Create", "Surface"}); },
              [&] { return count(bench.simulation(), DravoMask::Surfaces) == zones; });
        untimed("select all zones", bench.clickCategory("Zones") && selectedZones(bench) == zones);
        timed("create wall on all", [&] { return bench.trigger({"Create", "Boundary Condition", "Wall"}); },
              [&] { return count(bench.simulation(), DravoMask::BoundaryConditions) == zones; });
        untimed("select all zones", bench.clickCategory("Zones") && selectedZones(bench) == zones);
        timed("hide", [&] { return bench.trigger({"Display", "Hide"}); });
        timed("show", [&] { return bench.trigger({"Display", "Show"}); });
        timed("open zone dock on all (Modify)", [&] { return bench.triggerModuleAction("Modify"); });
        timed("set CFL factor on all zones", [&] {
            auto* field = bench.shownField<QDoubleSpinBox>("CZoneDataDock", "m_pCFLFactorE");
            if (!field)
                return false;
            field->setValue(field->value() == 0.5 ? 0.75 : 0.5);
            return true;
        });
        timed("open possible force overlaps", [&] { return bench.trigger({"Tools", "Possible Force Overlap..."}); });
        timed("search possible force overlaps", [&] {
            auto* dock = bench.dock<QWidget>("CPossibleForceOverlapDock");
            auto* search = dock ? dock->findChild<QPushButton*>("m_pSearchB") : nullptr;
            if (!search)
                return false;
            search->click();
            return true;
        }, [&] { return bench.simulation()->getPossibleForcingList().size() == zones / 2; });
        // Two clicks, each answered before the next: every suggestion selected in the list, then Create.
        const auto suggestions = [&]() -> QTreeWidget* {
            auto* dock = bench.dock<QWidget>("CPossibleForceOverlapDock");
            return dock ? dock->findChild<QTreeWidget*>("m_pForcingList") : nullptr;
        };
        timed("select the suggested overlaps", [&] {
            QTreeWidget* list = suggestions();
            if (!list)
                return false;
            list->selectAll();
            return true;
        }, [&] { return suggestions() && suggestions()->selectedItems().size() == zones / 2; });
        timed("create the suggested overlaps", [&] {
            auto* dock = bench.dock<QWidget>("CPossibleForceOverlapDock");
            auto* create = dock ? dock->findChild<QPushButton*>("m_pCreateB") : nullptr;
            if (!create)
                return false;
            create->click();
            return true;
        }, [&] { return bench.simulation()->getItemIdList(ItemTypeForcing).size() == zones / 2; });
        timed("undo create the suggested overlaps", [&] { return bench.trigger({"Edit", "Undo"}); },
              [&] { return bench.simulation()->getItemIdList(ItemTypeForcing).isEmpty(); });
        timed("redo create the suggested overlaps", [&] { return bench.trigger({"Edit", "Redo"}); },
              [&] { return bench.simulation()->getItemIdList(ItemTypeForcing).size() == zones / 2; });
        // The view turned by one step with everything shown (zones, surfaces, walls, overlaps):
        // the first frame after the redo, then the best of a few frames.
        timed("turn the view after the redo (a frame)", [&] { return bench.turnView(); });
        for (int frame = 0; frame < 3; ++frame)
            timed("turn the view (a frame)", [&] { return bench.turnView(); });
        // The selection stepped in the items panel, as a user extends it with the keys.
        untimed("select one zone", bench.clickFirstEntry("Zones") && selectedZones(bench) == 1);
        timed("step the panel selection (Shift+Down)", [&] { return bench.pressInPanel(Qt::Key_Down); },
              [&] { return selectedZones(bench) == 2; });
        timed("extend the panel selection (Shift+End)", [&] { return bench.pressInPanel(Qt::Key_End); },
              [&] { return selectedZones(bench) == zones; });
        // One zone's setting changed in the full case, then undone and redone: what one edit costs.
        untimed("select one zone", bench.clickFirstEntry("Zones") && selectedZones(bench) == 1);
        untimed("open zone dock on one (Modify)", bench.triggerModuleAction("Modify"));
        double oneZoneCFL = 0.0;
        timed("set CFL factor on one zone", [&] {
            auto* field = bench.shownField<QDoubleSpinBox>("CZoneDataDock", "m_pCFLFactorE");
            if (!field)
                return false;
            oneZoneCFL = field->value() == 0.25 ? 0.3 : 0.25;
            field->setValue(oneZoneCFL);
            return true;
        }, [&] { return zonesWithCFL(bench, oneZoneCFL) == 1; });
        timed("undo set CFL factor on one zone", [&] { return bench.trigger({"Edit", "Undo"}); },
              [&] { return zonesWithCFL(bench, oneZoneCFL) == 0; });
        timed("redo set CFL factor on one zone", [&] { return bench.trigger({"Edit", "Redo"}); },
              [&] { return zonesWithCFL(bench, oneZoneCFL) == 1; });
        timed("hide one zone", [&] { return bench.trigger({"Display", "Hide"}); },
              [&] { return hiddenZones(bench) == 1; });
        timed("undo hide one zone", [&] { return bench.trigger({"Edit", "Undo"}); },
              [&] { return hiddenZones(bench) == 0; });
        timed("delete one zone", [&] { return bench.trigger({"Edit", "Delete"}); },
              [&] { return count(bench.simulation(), DravoMask::Zones) == zones - 1; });
        timed("undo delete one zone", [&] { return bench.trigger({"Edit", "Undo"}); },
              [&] { return count(bench.simulation(), DravoMask::Zones) == zones; });
        untimed("select one zone", bench.clickFirstEntry("Zones") && selectedZones(bench) == 1);
        timed("create wall on one zone", [&] { return bench.trigger({"Create", "Boundary Condition", "Wall"}); },
              [&] { return count(bench.simulation(), DravoMask::BoundaryConditions) == zones + 1; });
        timed("undo create wall on one zone", [&] { return bench.trigger({"Edit", "Undo"}); },
              [&] { return count(bench.simulation(), DravoMask::BoundaryConditions) == zones; });
        // An envelope made on one zone, its kill region set in its dock and undone; then the
        // envelope goes again, leaving the case as it was.
        untimed("select one zone", bench.clickFirstEntry("Zones") && selectedZones(bench) == 1);
        untimed("create an envelope on one zone",
                bench.trigger({"Create", "Envelope"}) && envelopes(bench, -1) == 1 && openEnvelopeDock(bench));
        timed("set envelope kill on one zone", [&] {
            auto* kill = bench.shownField<QCheckBox>("CEnvelopeDataDock", "m_pKillRegionCB");
            if (!kill)
                return false;
            kill->click();
            return true;
        }, [&] { return envelopes(bench, 1) == 1; });
        timed("undo envelope kill on one zone", [&] { return bench.trigger({"Edit", "Undo"}); },
              [&] { return envelopes(bench, 1) == 0 && envelopes(bench, -1) == 1; });
        untimed("undo the envelope", bench.trigger({"Edit", "Undo"}) && envelopes(bench, -1) == 0);
        // A solver setting typed in its dock and undone.
        untimed("open the solver dock", bench.triggerModuleAction("Solver..."));
        timed("set a solver setting", [&] {
            auto* threads = bench.shownField<QSpinBox>("CSolverDataDock", "m_pLoadThreadsE");
            if (!threads)
                return false;
            threads->setValue(threads->value() == 8 ? 7 : 8);
            return true;
        }, [&] { return bench.simulation()->getUndoCount() > 0 && loadThreads(bench) == 8; });
        timed("undo a solver setting", [&] { return bench.trigger({"Edit", "Undo"}); },
              [&] { return loadThreads(bench) != 8; });
        // A body made of one zone (its dock opens), and undone.
        untimed("select one zone", bench.clickFirstEntry("Zones") && selectedZones(bench) == 1);
        timed("create a body of one zone", [&] { return bench.trigger({"Create", "Body"}); },
              [&] { return bodiedZones(bench) == 1; });
        timed("undo create a body of one zone", [&] { return bench.trigger({"Edit", "Undo"}); },
              [&] { return bodiedZones(bench) == 0 && bench.simulation()->getItemList(ItemTypeBody).isEmpty(); });
        untimed("select one zone", bench.clickFirstEntry("Zones") && selectedZones(bench) == 1);
        untimed("open the translate dock", bench.trigger({"Edit", "Transform", "Translate..."}));
        timed("translate one zone", [&] {
            auto* dock = bench.dock<QWidget>("CTranslateDataDock");
            auto* offset = dock ? dock->findChild<QLineEdit*>("m_pOffsetE") : nullptr;
            auto* apply = dock ? dock->findChild<QPushButton*>("m_pApplyB") : nullptr;
            if (!offset || !apply || !dock->isVisible())
                return false;
            offset->setText("0 3 0");
            emit offset->editingFinished();
            apply->click();
            return true;
        }, [&] { return movedZones(bench) == 1; });
        timed("undo translate one zone", [&] { return bench.trigger({"Edit", "Undo"}); },
              [&] { return movedZones(bench) == 0; });
        timed("save as", [&] {
            bench.prompt().m_Files = QStringList{saved};
            return bench.trigger({"File", "Save As..."});
        }, [&] { return QFile::exists(saved + ".tavlo"); });
        // The full case, its undo steps with it, closed through its tab and the question its change
        // since the save asks; then opened again.
        untimed("hide one zone", bench.clickFirstEntry("Zones") && bench.trigger({"Display", "Hide"}) &&
                                     hiddenZones(bench) == 1);
        timed("close the full case (tab, Yes)", [&] { return clickActiveTabClose(bench.window()); }, [&] {
            return SimulationManager()->getSimulationIdList().isEmpty() &&
                   bench.prompt().m_Messages.filter("Close Simulation: ").size() == 1;
        });
        timed("reopen the saved case", [&] {
            bench.window()->SlotOpenSimulation(saved + ".tavlo");
            return true;
        }, [&] { return count(bench.simulation(), DravoMask::Zones) == zones; });
        timed("export input file", [&] {
            bench.prompt().m_Files = QStringList{bench.path("input")};
            return bench.trigger({"File", "Export", "Input File..."});
        }, [&] { return removeInputFiles(bench); });
        const QString restart = bench.path(QString("all%1.crst").arg(zones));
        timed("export complete restart", [&] {
            bench.prompt().m_Files = QStringList{restart};
            return bench.trigger({"File", "Export", "Restart", "Complete"});
        }, [&] { return QFile::exists(restart); });
        timed("import complete restart", [&] {
            bench.prompt().m_Files = QStringList{restart};
            return bench.trigger({"File", "Import", "Restart", "Complete (Data and Display)"});
        }, [&] { return count(bench.simulation(), DravoMask::Zones) == zones; });
        untimed("select all zones", bench.clickCategory("Zones") && selectedZones(bench) == zones);
        timed("delete all zones", [&] { return bench.trigger({"Edit", "Delete"}); },
              [&] { return count(bench.simulation(), DravoMask::Zones) == 0; });
        timed("undo delete all zones", [&] { return bench.trigger({"Edit", "Undo"}); }, [&] {
            return count(bench.simulation(), DravoMask::Zones) == zones &&
                   count(bench.simulation(), DravoMask::BoundaryConditions) == zones;
        });
        timed("redo delete all zones", [&] { return bench.trigger({"Edit", "Redo"}); },
              [&] { return count(bench.simulation(), DravoMask::Zones) == 0; });
        // The case its deletes emptied goes untimed: the full case's close is timed above.
        bench.closeAll();
        untimed("close the emptied case", SimulationManager()->getSimulationIdList().isEmpty());
        timed("batch command 2 (input file)", [&] {
            QProcess program;
            // TAVLO_PROGRAM in the environment names another build of the program.
            program.start(qEnvironmentVariable("TAVLO_PROGRAM", QStringLiteral(TAVLO_PROGRAM)),
                          {"Dravo", "2", saved + ".tavlo", "0"});
            return program.waitForFinished(600000) && program.exitStatus() == QProcess::NormalExit &&
                   program.exitCode() == 0;
        }, [&] { return removeInputFiles(bench); });
        // The zones rebuilt from a run's configuration echo, each in a body of its own; then all
        // of them selected in the items panel beside their bodies.
        untimed("new case", bench.trigger({"File", "New Simulation...", "Dravo"}) && bench.simulation());
        timed("import configuration echo", [&] {
            bench.prompt().m_Files = QStringList{echo};
            return bench.trigger({"File", "Import", "Global.log..."});
        }, [&] {
            return count(bench.simulation(), DravoMask::Zones) == zones && bodiedZones(bench) == zones &&
                   bench.simulation()->getItemList(ItemTypeBody).size() == zones;
        });
        timed("select all zones beside bodies", [&] { return bench.clickCategory("Zones"); },
              [&] { return selectedZones(bench) == zones; });
        bench.closeAll();
    }
    if (!timer.failure.isEmpty())
        state.SkipWithError(timer.failure.toUtf8().constData());
    state.counters["zones"] = zones;
}
BENCHMARK(BM_ZoneCase)->Arg(100)->Arg(400)->Arg(2000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);
} // namespace
