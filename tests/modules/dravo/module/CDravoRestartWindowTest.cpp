// Restarts in the real main window with the Dravo module: each record of a
// complete restart stands for one simulation; a restart asks, in the words
// closing asks, before it replaces a display that its case file does not hold,
// and replaces it in one undoable step that puts back all it removed, at the
// time it was shown at; a grid surface added to a saved case is asked about by
// its tab's close, Exit and the restarts; the data and display of a simulation
// restart go to the open case the file names, else to the case opened again in
// a tab of its own; the simulations a restart cannot bring back are named, with
// why, in one box; a run comes back in a new run of the program with its name,
// its time and the panes' links. Closing questions tell cases of one name apart.

#include "modules/dravo/CDravoCaseWindowFixture.h"
#include "modules/dravo/TimedRunFolder.h"
#include "modules/dravo/ZoneGridFiles.h"

#include "common/Plot3DFixtures.h"
#include "common/QtPrinters.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/DisplayComparison.h"
#include "data/memory/CMemoryManager.h"
#include "framework/CDrawableManager.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/module/DravoMasks.h"
#include "selection/CExtremePointSelectable.h"
#include "selection/CISOSurfaceSelectable.h"
#include "ui/panel/CItemPanel.h"
#include "ui/docks/CTimeDock.h"
#include "ui/widgets/CLineEdit.h"
#include "ui/widgets/CTabBar.h"
#include "ui/widgets/CTabWidget.h"
#include "view/CDrawable.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>

namespace
{
// The restarts that replace an open case's display: how each is exported and imported.
const struct SDisplayRestart
{
    const char* exported;
    const char* imported;
    const char* title;
    const char* file;
} g_DisplayRestarts[] = {{"Complete", "Complete (Data and Display)", "Complete Restart File", "all.crst"},
                         {"Simulation", "Simulation (Display only)", "Simulation Restart File", "one.srst"}};

class CDravoRestartWindowTest : public CDravoCaseWindowFixture
{
protected:
    // File > Export > Restart > Complete (or the entry given) into the folder; the file's path.
    QString exportRestart(const QString& entry = "Complete", const QString& name = "all.crst")
    {
        const QString path = m_Folder.filePath(name);
        TestPrompt().answer(path);
        fileAction(entry)->trigger();
        return path;
    }
    // File > Import > Restart > "Complete (Data and Display)" (or the entry given) with the
    // answers to its questions; the messages it showed, as "title: text".
    QStringList importRestart(const QString& path, const QList<int>& answers = {},
                              const QString& entry = "Complete (Data and Display)")
    {
        TestPrompt().clear();
        TestPrompt().answer(path);
        for (int answer : answers)
            TestPrompt().answer(answer);
        fileAction(entry)->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return messages();
    }
    // Adds extreme points to the simulation's display in the view until it shows that many.
    static void addPoints(CDravoSimulation* simulation, qint64 viewId, int count)
    {
        while (points(simulation, viewId) < count)
            simulation->createExtremePoint(viewId, false);
    }
    static QVector<ISelectable*> pointList(const ISimulation* simulation, qint64 viewId)
    {
        return SelectableManager()->getSelectableList(viewId, simulation->getId(), DravoMask::ExtremePoints, false);
    }
    static int points(const ISimulation* simulation, qint64 viewId) { return pointList(simulation, viewId).size(); }
    struct SShownCase
    {
        CDravoSimulation* simulation = nullptr;
        QString file;
        qint64 viewId = -1;
    };
    // In a new run of the program, a new case saved as "a" that shows one point; its file and view.
    SShownCase caseWithAPoint()
    {
        startProgramAgain();
        SShownCase shown;
        shown.simulation = newCase();
        if (!shown.simulation)
            return shown;
        shown.file = saveAs("a");
        shown.viewId = m_pWindow->getActiveViewId();
        addPoints(shown.simulation, shown.viewId, 1);
        return shown;
    }
    static int shown(const ISimulation* simulation, qint64 viewId, qint64 mask)
    {
        return SelectableManager()->getSelectableList(viewId, simulation->getId(), mask, false).size();
    }
    // Triggers the Dravo module's action with the text (Create > Surface, ...).
    static void moduleAction(const QString& text)
    {
        const CModuleInterface* module = ModuleManager()->getModule(qint64(ModuleTypeDravo));
        QAction* action = module ? findAction(module->getActionList().toList(), text) : nullptr;
        ASSERT_TRUE(action) << text.toStdString();
        action->trigger();
    }
    // A new case with a zone on a 3 x 3 x 3 block, saved as "a", closed and opened again; its file.
    QString newSavedCaseWithAZone(CDravoSimulation** opened)
    {
        const QString grid = m_Folder.filePath("zone.x");
        *opened = nullptr;
        CDravoSimulation* simulation = writeZoneGridFile(grid, {IVector3D(3, 3, 3)}) ? newCase() : nullptr;
        if (!simulation || simulation->createZone(grid, 0, IVector3D(3, 3, 3)) == -1)
            return QString();
        const QString file = saveAs("a");
        TestPrompt().answer(int(PromptButton::Yes));
        closeFirstSimulationTab(m_pWindow.get());
        *opened = open(file);
        return file;
    }
    // Create > Surface on the case's zone, selected alone.
    void addSurface(CDravoSimulation* simulation, qint64 viewId)
    {
        const CItem* zone = simulation->getItemList(ItemTypeZone).value(0);
        ASSERT_TRUE(zone && zone->getMainSelectable(viewId));
        SelectableManager()->selectOnly(viewId, simulation->getId(), zone->getMainSelectable(viewId));
        moduleAction("Surface");
    }
    // The run in the fixture's folder, with a whole grid and values for each of its three steps,
    // analysed (it opens without a word); null when it does not.
    ISimulation* analyseWholeRun()
    {
        const QString folder = m_Folder.path();
        if (!writeTimedRun(folder) || !plot3dGrid(SPlot3DLayout(), {{2, 2, 2}}).write(folder + "/flow.xyz"))
            return nullptr;
        for (const char* step : {"/flow-100.q", "/flow-200.q", "/flow-300.q"})
            if (!plot3dSolution(SPlot3DLayout(), 0, {{2, 2, 2}}).write(folder + step))
                return nullptr;
        return SimulationManager()->getSimulation(analyseRun());
    }
    // The messages shown since the prompt was cleared, as "title: text".
    static QStringList messages() { return TestPrompt().messages(); }
    CTabWidget* tabs() const { return m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList"); }
};

} // namespace

TEST_F(CDravoRestartWindowTest, ReplacingAnOpenCasesDisplayAsksWhenItDropsWhatWasAddedAndIsOneUndoStep)
{
    // Rows: the complete restart, and the simulation restart's display-only import.
    const auto& rows = g_DisplayRestarts;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.exported);
        // The restart shows one point; the case is saved with it, then gets a second.
        const auto [edited, file, viewId] = caseWithAPoint();
        ASSERT_TRUE(edited);
        const QString restart = exportRestart(row.exported, row.file);
        fileAction("Save")->trigger();
        addPoints(edited, viewId, 2);
        const auto import = [&](const QList<int>& answers) { return importRestart(restart, answers, row.imported); };
        const QStringList asked{QString(row.title) + ": Simulation 'DRAVO' (" + file +
                                ") data is not saved. Continue?"};

        // No changes nothing.
        const qint64 steps = edited->getUndoCount();
        EXPECT_EQ(import({PromptButton::No}), asked);
        EXPECT_EQ(points(edited, viewId), 2);
        EXPECT_EQ(edited->getUndoCount(), steps);

        // Yes shows the restart's one point in one step, which Undo and Redo take back and forth.
        EXPECT_EQ(import({PromptButton::Yes}), asked);
        ASSERT_EQ(SimulationManager()->getSimulationIdList(), QVector<qint64>{edited->getId()});
        EXPECT_EQ(points(edited, viewId), 1);
        EXPECT_EQ(edited->getUndoCount(), steps + 1);
        findAction(m_pWindow->getActionList(), "Undo")->trigger();
        EXPECT_EQ(points(edited, viewId), 2);
        findAction(m_pWindow->getActionList(), "Redo")->trigger();
        EXPECT_EQ(points(edited, viewId), 1);

        // Nothing added since the save is lost: no question.
        findAction(m_pWindow->getActionList(), "Undo")->trigger();
        fileAction("Save")->trigger();
        EXPECT_EQ(import({}), QStringList());
        EXPECT_EQ(points(edited, viewId), 1);

        // The saved point deleted and another one added: as many points as saved, but the
        // restart would remove the new one.
        SelectableManager()->removeSelectable(pointList(edited, viewId).first(), true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        addPoints(edited, viewId, 1);
        auto* added = dynamic_cast<CExtremePointSelectable*>(pointList(edited, viewId).first());
        ASSERT_TRUE(added);
        added->setExtremeOperator(Extreme_Maximum);
        EXPECT_EQ(import({PromptButton::No}), asked);
        ASSERT_EQ(points(edited, viewId), 1);
        EXPECT_EQ(pointList(edited, viewId).first(), added);
        EXPECT_EQ(added->getExtremeOperator(), Extreme_Maximum);
    }
}

TEST_F(CDravoRestartWindowTest, ASurfaceAddedToASavedCaseIsAskedAboutByEveryStepThatWouldLoseIt)
{
    // Rows: the tab's close, File > Exit, a complete restart and a display-only simulation
    // restart, the restarts exported before the surface was added.
    const struct
    {
        const char* step;
        const SDisplayRestart* restart;
    } rows[] = {{"the tab's close", nullptr},
                {"File > Exit", nullptr},
                {"a complete restart", &g_DisplayRestarts[0]},
                {"a display-only restart", &g_DisplayRestarts[1]}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.step);
        startProgramAgain();
        CDravoSimulation* edited = nullptr;
        const QString file = newSavedCaseWithAZone(&edited);
        ASSERT_TRUE(edited);
        const qint64 viewId = m_pWindow->getActiveViewId();
        const QString restart = row.restart ? exportRestart(row.restart->exported, row.restart->file) : QString();
        // Nothing was added since the save: closing asks only whether to close.
        TestPrompt().clear();
        TestPrompt().answer(int(PromptButton::No));
        closeFirstSimulationTab(m_pWindow.get());
        EXPECT_EQ(messages(), QStringList({"Close Simulation: Would you like to close the simulation 'DRAVO'?"}));

        addSurface(edited, viewId);
        ASSERT_EQ(shown(edited, viewId, DravoMask::Surfaces), 1);
        const QString title = row.restart ? row.restart->title : "Close Simulation";
        const QStringList asked{title + ": Simulation 'DRAVO' (" + file + ") data is not saved. Continue?"};
        const auto step = [&](int answer) {
            if (row.restart)
                return importRestart(restart, {answer}, row.restart->imported);
            TestPrompt().clear();
            TestPrompt().answer(int(answer));
            if (QString(row.step) == "File > Exit")
                fileAction("Exit")->trigger();
            else
                closeFirstSimulationTab(m_pWindow.get());
            return messages();
        };

        // No keeps the case and its surface.
        EXPECT_EQ(step(PromptButton::No), asked);
        ASSERT_EQ(SimulationManager()->getSimulationIdList(), QVector<qint64>{edited->getId()});
        EXPECT_EQ(shown(edited, viewId, DravoMask::Surfaces), 1);
        if (QString(row.step) == "File > Exit")
            continue;
        if (!row.restart)
        {
            // Yes closes the tab.
            EXPECT_EQ(step(PromptButton::Yes), asked);
            EXPECT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
            continue;
        }
        // Yes shows the restart's display, without the surface, in one step that Undo takes back.
        const qint64 steps = edited->getUndoCount();
        EXPECT_EQ(step(PromptButton::Yes), asked);
        ASSERT_EQ(SimulationManager()->getSimulationIdList(), QVector<qint64>{edited->getId()});
        EXPECT_EQ(shown(edited, viewId, DravoMask::Surfaces), 0);
        EXPECT_EQ(edited->getUndoCount(), steps + 1);
        // The same restart again would lose nothing: no question, no step.
        EXPECT_EQ(importRestart(restart, {}, row.restart->imported), QStringList());
        EXPECT_EQ(shown(edited, viewId, DravoMask::Surfaces), 0);
        EXPECT_EQ(edited->getUndoCount(), steps + 1);
        findAction(m_pWindow->getActionList(), "Undo")->trigger();
        EXPECT_EQ(shown(edited, viewId, DravoMask::Surfaces), 1);
    }
}

TEST_F(CDravoRestartWindowTest, ASimulationRestartsDataAndDisplayGoToTheOpenCaseItNamesAfterAsking)
{
    CDravoSimulation* edited = nullptr;
    const QString file = newSavedCaseWithAZone(&edited);
    ASSERT_TRUE(edited);
    const qint64 id = edited->getId();
    const qint64 viewId = m_pWindow->getActiveViewId();
    const QString restart = exportRestart("Simulation", "one.srst");
    addSurface(edited, viewId);
    ASSERT_EQ(shown(edited, viewId, DravoMask::Surfaces), 1);
    const QString entry = "Simulation (Data and Display)";
    const QStringList asked{"Simulation Restart File: Simulation 'DRAVO' (" + file + ") data is not saved. Continue?"};
    const qint64 steps = edited->getUndoCount();

    // No keeps the case and its surface.
    EXPECT_EQ(importRestart(restart, {PromptButton::No}, entry), asked);
    EXPECT_EQ(SimulationManager()->getSimulationIdList(), QVector<qint64>{id});
    EXPECT_EQ(shown(edited, viewId, DravoMask::Surfaces), 1);
    EXPECT_EQ(edited->getUndoCount(), steps);

    // Yes shows the file's display in the open case, in one step, with its one tab and every command.
    EXPECT_EQ(importRestart(restart, {PromptButton::Yes}, entry), asked);
    ASSERT_EQ(SimulationManager()->getSimulationIdList(), QVector<qint64>{id});
    EXPECT_EQ(tabs()->getTabBar()->getSimulationIdList(), QVector<qint64>{id});
    EXPECT_EQ(m_pWindow->getActiveSimulation(-1), edited);
    EXPECT_EQ(shown(edited, viewId, DravoMask::Surfaces), 0);
    EXPECT_EQ(edited->getUndoCount(), steps + 1);
    const CItem* zone = edited->getItemList(ItemTypeZone).value(0);
    ASSERT_TRUE(zone && zone->getMainSelectable(viewId));
    SelectableManager()->selectOnly(viewId, id, zone->getMainSelectable(viewId));
    m_pWindow->updatePossibleActions();
    for (const char* command : {"Undo", "Duplicate", "Delete"})
        EXPECT_TRUE(findAction(m_pWindow->getActionList(), command)->isEnabled()) << command;
    const CModuleInterface* module = ModuleManager()->getModule(qint64(ModuleTypeDravo));
    EXPECT_TRUE(findAction(module->getActionList().toList(), "Surface")->isEnabled());
    findAction(m_pWindow->getActionList(), "Undo")->trigger();
    EXPECT_EQ(shown(edited, viewId, DravoMask::Surfaces), 1);
    findAction(m_pWindow->getActionList(), "Redo")->trigger();
    EXPECT_EQ(shown(edited, viewId, DravoMask::Surfaces), 0);

    // Again it would lose nothing; the case is the only one of its name.
    EXPECT_EQ(importRestart(restart, {}, entry), QStringList());
    EXPECT_EQ(edited->getUndoCount(), steps + 1);
    TestPrompt().clear();
    TestPrompt().answer(int(PromptButton::No));
    closeFirstSimulationTab(m_pWindow.get());
    EXPECT_EQ(messages(), QStringList({"Close Simulation: Would you like to close the simulation 'DRAVO'?"}));

    // Shown in a second pane only, the case joins the active pane, with the file's display there.
    addSurface(edited, viewId);
    m_pWindow->SlotViewerSplit(m_pWindow->getOglViewerList().first()->getPaneId(), Qt::Horizontal, ViewSplitEmpty, 0);
    ASSERT_EQ(m_pWindow->getOglViewerList().size(), 2);
    const COglViewer* empty = m_pWindow->getOglViewerList().at(1);
    m_pWindow->SlotViewerActivated(empty->getPaneId(), true);
    ASSERT_EQ(m_pWindow->getActiveViewId(), empty->getId());
    EXPECT_EQ(importRestart(restart, {PromptButton::Yes}, entry), asked);
    ASSERT_EQ(SimulationManager()->getSimulationIdList(), QVector<qint64>{id});
    EXPECT_EQ(tabs()->getTabBar()->getSimulationIdList(), QVector<qint64>{id});
    EXPECT_EQ(m_pWindow->getActiveSimulation(empty->getId()), edited);
    EXPECT_EQ(shown(edited, empty->getId(), DravoMask::Surfaces), 0);
    EXPECT_EQ(shown(edited, viewId, DravoMask::Surfaces), 1);

    // In a new run, where it is not open, the module opens it again, in a tab of its own.
    startProgramAgain();
    EXPECT_EQ(importRestart(restart, {}, entry), QStringList());
    const QVector<qint64> opened = SimulationManager()->getSimulationIdList();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(tabs()->getTabBar()->getSimulationIdList(), opened);
    ASSERT_EQ(m_pWindow->getActiveSimulation(-1), SimulationManager()->getSimulation(opened.first()));
    EXPECT_EQ(m_pWindow->getActiveSimulation(-1)->getFileName(), file);
    EXPECT_EQ(shown(m_pWindow->getActiveSimulation(-1), m_pWindow->getActiveViewId(), DravoMask::Surfaces), 0);
}

TEST_F(CDravoRestartWindowTest, UndoOfARestartPutsBackAnISOSurfaceWithoutItems)
{
    // A run whose iso-surface, made while the zone was hidden, has no items.
    ISimulation* run = analyseWholeRun();
    ASSERT_TRUE(run);
    const qint64 id = run->getId();
    const qint64 viewId = m_pWindow->getActiveViewId();
    const QString restart = exportRestart();
    const CItem* zone = run->getItemList(ItemTypeZone).value(0);
    ASSERT_TRUE(zone && zone->getMainSelectable(viewId));
    SelectableManager()->selectOnly(viewId, id, zone->getMainSelectable(viewId));
    findAction(m_pWindow->getActionList(), "Hide")->trigger();
    moduleAction("ISO Surface");
    ASSERT_EQ(shown(run, viewId, DravoMask::ISOSurfaces), 1);
    const auto* iso = dynamic_cast<const CISOSurfaceSelectable*>(
        SelectableManager()->getSelectableList(viewId, id, DravoMask::ISOSurfaces, false).first());
    ASSERT_TRUE(iso);
    EXPECT_TRUE(iso->getChosenItemIdList().isEmpty());
    const QByteArray display = run->saveDispToByteArray(viewId);

    // The restart, exported before, removes it; Undo puts everything back. The run cannot be
    // saved: the question says what the restart replaces.
    EXPECT_EQ(importRestart(restart, {PromptButton::Yes}),
              QStringList({"Complete Restart File: Simulation " + run->getLocatedName() +
                           " cannot be saved: the restart replaces its display with the one in the file. "
                           "Continue?"}));
    EXPECT_EQ(shown(run, viewId, DravoMask::ISOSurfaces), 0);
    // Again, it would lose nothing.
    EXPECT_EQ(importRestart(restart), QStringList());
    findAction(m_pWindow->getActionList(), "Undo")->trigger();
    EXPECT_EQ(shown(run, viewId, DravoMask::ISOSurfaces), 1);
    EXPECT_TRUE(DisplayComparison::isSameButDrawCounts(display, [&] { return run->saveDispToByteArray(viewId); }));
}

TEST_F(CDravoRestartWindowTest, UndoOfARestartPutsBackThePanesDisplayAtTheTimeItWasShownAt)
{
    ISimulation* run = analyseWholeRun();
    ASSERT_TRUE(run);
    const qint64 id = run->getId();
    const qint64 viewId = m_pWindow->getActiveViewId();
    auto* time = qobject_cast<CTimeDock*>(m_pWindow->getOwnDockList().value(DockTime));
    ASSERT_TRUE(time);
    const auto shownTime = [&] {
        return QString::number(SimulationManager()->getSimulationTimeCode(viewId, id, true)) + " " +
               time->findChild<CLineEdit*>("m_pTimeCurE")->text();
    };
    // The restart shows the run at 200; since, the pane went back to 100 and shows a point.
    time->findChild<QPushButton*>("m_pForwardB")->click();
    ASSERT_EQ(shownTime(), "200 200");
    const QString restart = exportRestart();
    time->findChild<QPushButton*>("m_pBackB")->click();
    ASSERT_EQ(shownTime(), "100 100");
    addPoints(dynamic_cast<CDravoSimulation*>(run), viewId, 1);
    const QByteArray display = run->saveDispToByteArray(viewId);

    EXPECT_EQ(importRestart(restart, {PromptButton::Yes}),
              QStringList({"Complete Restart File: Simulation " + run->getLocatedName() +
                           " cannot be saved: the restart replaces its display with the one in the file. "
                           "Continue?"}));
    EXPECT_EQ(shownTime(), "200 200");
    EXPECT_EQ(points(run, viewId), 0);
    // Undo puts the point back at 100, where it was shown; Redo goes back to the file's time.
    findAction(m_pWindow->getActionList(), "Undo")->trigger();
    EXPECT_EQ(shownTime(), "100 100");
    EXPECT_EQ(points(run, viewId), 1);
    EXPECT_TRUE(DisplayComparison::isSameButDrawCounts(display, [&] { return run->saveDispToByteArray(viewId); }));
    findAction(m_pWindow->getActionList(), "Redo")->trigger();
    EXPECT_EQ(shownTime(), "200 200");
    EXPECT_EQ(points(run, viewId), 0);
}

TEST_F(CDravoRestartWindowTest, ARestartOfThePanesOwnViewStartsSelectionAndItemsPanelAfreshInOneUndoStep)
{
    CDravoSimulation* simulation = nullptr;
    const QString file = newSavedCaseWithAZone(&simulation);
    ASSERT_TRUE(simulation);
    const qint64 id = simulation->getId();
    const qint64 viewId = m_pWindow->getActiveViewId();
    // What the items panel lists: its filter, each category and its rows, selected ones with "*",
    // hidden ones in brackets.
    const auto panelRows = [&] {
        auto* panel = dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(viewId, id));
        auto* tree = panel ? panel->findChild<QTreeWidget*>("m_pCategoryTreeList") : nullptr;
        auto* filter = panel ? panel->findChild<QLineEdit*>("m_pFilterE") : nullptr;
        if (!tree || !filter)
            return QStringList{"no items panel"};
        QStringList rows{"filter '" + filter->text() + "'"};
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
        {
            const QTreeWidgetItem* header = tree->topLevelItem(i);
            rows << header->text(0);
            for (int row = 0; row < header->childCount(); ++row)
            {
                const QTreeWidgetItem* entry = header->child(row);
                const QString text = (entry->isSelected() ? "*" : "") + entry->text(0);
                rows << (entry->isHidden() ? "  (" + text + ")" : "  " + text);
            }
        }
        return rows;
    };
    const QStringList fresh = panelRows();
    ASSERT_TRUE(fresh.contains("  NONAME")) << fresh.join('\n').toStdString();
    const QString restart = exportRestart();

    // Since the export: a point added, the zone selected, a filter typed in the items panel.
    addPoints(simulation, viewId, 1);
    CItem* zone = simulation->getItemList(ItemTypeZone).value(0);
    ASSERT_TRUE(zone && zone->getMainSelectable(viewId));
    ISelectable* zoneSelectable = zone->getMainSelectable(viewId);
    SelectableManager()->selectOnly(viewId, id, zoneSelectable);
    auto* panel = dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(viewId, id));
    ASSERT_TRUE(panel && panel->findChild<QLineEdit*>("m_pFilterE"));
    panel->findChild<QLineEdit*>("m_pFilterE")->setText("no such row");
    ASSERT_NE(panelRows(), fresh);
    const QByteArray display = simulation->saveDispToByteArray(viewId);
    const qint64 steps = simulation->getUndoCount();

    EXPECT_EQ(importRestart(restart, {PromptButton::Yes}),
              QStringList({"Complete Restart File: Simulation 'DRAVO' (" + file + ") data is not saved. Continue?"}));
    // The pane shows the case as the file does, with its own zone, nothing selected, in an items
    // panel that lists it as a new one does.
    EXPECT_EQ(m_pWindow->getActiveViewId(), viewId);
    EXPECT_EQ(SimulationManager()->getViewIdList(), QVector<qint64>{viewId});
    EXPECT_EQ(SimulationManager()->getLastWorkedViewId(id), viewId);
    EXPECT_EQ(m_pWindow->getActiveSimulation(viewId), simulation);
    EXPECT_EQ(points(simulation, viewId), 0);
    EXPECT_EQ(zone->getMainSelectable(viewId), zoneSelectable);
    EXPECT_TRUE(SelectableManager()->getSelectedSelectableList(viewId, id, -1).isEmpty());
    EXPECT_EQ(panelRows(), fresh);
    EXPECT_EQ(simulation->getUndoCount(), steps + 1);

    // Undo gives back the display from before, Redo the file's.
    findAction(m_pWindow->getActionList(), "Undo")->trigger();
    EXPECT_EQ(points(simulation, viewId), 1);
    EXPECT_TRUE(
        DisplayComparison::isSameButDrawCounts(display, [&] { return simulation->saveDispToByteArray(viewId); }));
    findAction(m_pWindow->getActionList(), "Redo")->trigger();
    EXPECT_EQ(points(simulation, viewId), 0);
    EXPECT_EQ(simulation->getUndoCount(), steps + 1);
}

TEST_F(CDravoRestartWindowTest, TheItemsPanelOfTheViewKeptListsTheRowsItListedBeforeTheRestart)
{
    const QString grid = m_Folder.filePath("zones.x");
    const QVector<IVector3D> blocks{IVector3D(3, 3, 3), IVector3D(3, 3, 3), IVector3D(3, 3, 3)};
    CDravoSimulation* simulation = writeZoneGridFile(grid, blocks) ? newCase() : nullptr;
    ASSERT_TRUE(simulation);
    // Made out of their order: the second block's zone first.
    for (int block : {1, 0, 2})
        ASSERT_NE(simulation->createZone(grid, block, blocks.at(block)), -1);
    const QVector<CItem*> zones = simulation->getItemList(ItemTypeZone);
    ASSERT_EQ(zones.size(), 3);
    for (int i = 0; i < zones.size(); ++i)
        zones.at(i)->setName(QString("zone %1").arg(i), 0);
    const QString file = saveAs("a");
    TestPrompt().answer(int(PromptButton::Yes));
    closeFirstSimulationTab(m_pWindow.get());
    simulation = open(file);
    ASSERT_TRUE(simulation);
    const qint64 id = simulation->getId();
    const qint64 viewId = m_pWindow->getActiveViewId();
    addSurface(simulation, viewId);
    SelectableManager()->selectOnly(viewId, id, QVector<ISelectable*>());
    // Both trees of the items panel, each row indented under its parent, hidden ones in brackets.
    const auto panelRows = [&] {
        auto* panel = dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(viewId, id));
        if (!panel)
            return QStringList{"no items panel"};
        QStringList rows;
        std::function<void(const QTreeWidgetItem*, const QString&)> list = [&](const QTreeWidgetItem* row,
                                                                               const QString& indent) {
            const QString text = row->text(0) + (row->columnCount() > 1 ? " | " + row->text(1) : QString());
            rows << indent + (row->isHidden() ? "(" + text + ")" : text);
            for (int child = 0; child < row->childCount(); ++child)
                list(row->child(child), indent + "  ");
        };
        for (const char* name : {"m_pCategoryTreeList", "m_pHierarchyTreeList"}) {
            auto* tree = panel->findChild<QTreeWidget*>(name);
            if (!tree)
                return QStringList{QString("no ") + name};
            rows << name;
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                list(tree->topLevelItem(i), "  ");
        }
        return rows;
    };
    const QStringList before = panelRows();
    ASSERT_EQ(before.filter("zone ").size(), 8) << before.join('\n').toStdString();
    const QString restart = exportRestart();

    importRestart(restart, {PromptButton::Yes});
    EXPECT_EQ(SimulationManager()->getViewIdList(), QVector<qint64>{viewId});
    EXPECT_EQ(panelRows(), before);
}

// Restarts that keep the pane's view leave what it shows to the close: closing the case after two
// of them hands the free memory back once, when its selectables and their drawables are all gone.
TEST_F(CDravoRestartWindowTest, ClosingACaseAfterRestartsKeptItsViewGivesMemoryBackOnceWhatItShowedIsGone)
{
    CDravoSimulation* simulation = nullptr;
    ASSERT_FALSE(newSavedCaseWithAZone(&simulation).isEmpty());
    ASSERT_TRUE(simulation);
    const qint64 id = simulation->getId();
    const qint64 viewId = m_pWindow->getActiveViewId();
    addSurface(simulation, viewId);
    const QString restart = exportRestart();
    // The selectables, and the drawables they own by their ids (never given twice).
    const auto shownObjects = [&] {
        QVector<QPointer<QObject>> objects;
        const QVector<ISelectable*> selectables = SelectableManager()->getSelectableList(viewId, id, -1, false);
        for (ISelectable* selectable : selectables)
            objects.append(selectable);
        QVector<qint64> drawables;
        for (IDrawable* drawable : DrawableManager()->getDrawableItems(viewId, id))
            if (auto* owned = dynamic_cast<CDrawable*>(drawable); owned && selectables.contains(owned->getSelectable()))
                drawables.append(owned->getDrawableId());
        return std::make_pair(objects, drawables);
    };
    const auto before = shownObjects();
    for (int restarts = 0; restarts < 2; ++restarts)
    {
        importRestart(restart, {PromptButton::Yes});
        ASSERT_EQ(SimulationManager()->getViewIdList(), QVector<qint64>{viewId});
        ASSERT_EQ(shownObjects(), before);
    }
    QCoreApplication::processEvents();
    const qint64 returns = CMemoryManager::getFreeMemoryReturns();
    const qint64 live = CDrawable::getLiveCount();
    ASSERT_FALSE(before.second.isEmpty());

    TestPrompt().answer(int(PromptButton::Yes));
    emit tabs()->tabCloseRequested(0);
    ASSERT_EQ(SimulationManager()->getSimulation(id), nullptr);
    EXPECT_EQ(CMemoryManager::getFreeMemoryReturns(), returns);
    // The selectables go first, then the drawables they delete.
    for (int pass = 0; pass < 2; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(std::count(before.first.cbegin(), before.first.cend(), nullptr), before.first.size());
    EXPECT_LE(CDrawable::getLiveCount(), live - before.second.size());
    EXPECT_EQ(CMemoryManager::getFreeMemoryReturns(), returns + 1);
}

// A restart over a display that is not saved asks nothing when the display now is the file's,
// of the very same bytes or drawn again since (its draw counts moved on), and asks when the
// display now holds what the file does not.
TEST_F(CDravoRestartWindowTest, ARestartAsksNothingOverTheFilesDisplayDrawnAgainAndAsksOverMore)
{
    CDravoSimulation* simulation = nullptr;
    const QString file = newSavedCaseWithAZone(&simulation);
    ASSERT_TRUE(simulation);
    const qint64 id = simulation->getId();
    const qint64 viewId = m_pWindow->getActiveViewId();
    addSurface(simulation, viewId);
    ASSERT_TRUE(simulation->getIsDisplayChangedSinceSaved());
    COpenGLDrawer* drawer = m_pWindow->getOglViewerList().first()->getOpenGLDrawer();
    drawer->grabFramebuffer();
    const QString restart = exportRestart();
    const QString asked = "Complete Restart File: Simulation 'DRAVO' (" + file + ") data is not saved. Continue?";
    const struct
    {
        const char* what;
        bool drawnAgain;
        int points;
        QStringList messages;
    } cases[] = {{"the file's bytes", false, 0, {}},
                 {"drawn again", true, 0, {}},
                 {"a point more", false, 1, {asked}},
                 {"a point more, drawn again", true, 1, {asked}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        addPoints(simulation, viewId, c.points);
        if (c.drawnAgain)
        {
            const QByteArray before = simulation->saveDispToByteArray(viewId);
            for (IDrawable* drawable : DrawableManager()->getDrawableItems(viewId, id))
                drawable->setGeometryOutdated();
            drawer->grabFramebuffer();
            ASSERT_NE(simulation->saveDispToByteArray(viewId), before);
            ASSERT_TRUE(DisplayComparison::isSameButDrawCounts(
                before, [&] { return simulation->saveDispToByteArray(viewId); }));
        }
        const qint64 steps = simulation->getUndoCount();
        EXPECT_EQ(importRestart(restart, {PromptButton::Yes}), c.messages);
        EXPECT_EQ(points(simulation, viewId), 0);
        EXPECT_EQ(simulation->getUndoCount(), steps + (c.points > 0 ? 1 : 0));
        drawer->grabFramebuffer();
    }
}

// A complete restart over the display it holds already, of the very same bytes, leaves that
// display as it was and takes no step; over another display its one step's Undo and Redo save
// what was saved before and after the import (draw counts aside, which a step does not keep).
TEST_F(CDravoRestartWindowTest, ARestartOverItsOwnDisplayTakesNoStepAndItsUndoAndRedoSaveTheBytesAround)
{
    const auto [simulation, file, viewId] = caseWithAPoint();
    ASSERT_TRUE(simulation);
    const QString restart = exportRestart();
    const auto saved = [&, path = file] {
        fileAction("Save")->trigger();
        QFile bytes(path);
        return bytes.open(QIODevice::ReadOnly) ? bytes.readAll() : QByteArray();
    };
    const auto savesAs = [&](const QByteArray& earlier) {
        return DisplayComparison::isSameButDrawCounts(earlier, saved);
    };
    const struct
    {
        const char* what;
        int points;
    } cases[] = {{"the file's display", 1}, {"a point more", 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        addPoints(simulation, viewId, c.points);
        const QByteArray before = saved();
        ASSERT_FALSE(before.isEmpty());
        const qint64 steps = simulation->getUndoCount();
        const QByteArray shown = simulation->saveDispToByteArray(viewId);
        EXPECT_EQ(importRestart(restart), QStringList());
        EXPECT_EQ(points(simulation, viewId), 1);
        const bool changed = c.points != 1;
        EXPECT_EQ(simulation->saveDispToByteArray(viewId) == shown, !changed);
        EXPECT_EQ(simulation->getUndoCount(), steps + (changed ? 1 : 0));
        if (!changed)
            continue;
        const QByteArray after = saved();
        findAction(m_pWindow->getActionList(), "Undo")->trigger();
        EXPECT_EQ(points(simulation, viewId), 2);
        EXPECT_TRUE(savesAs(before));
        findAction(m_pWindow->getActionList(), "Redo")->trigger();
        EXPECT_EQ(points(simulation, viewId), 1);
        EXPECT_TRUE(savesAs(after));
    }
}

TEST_F(CDravoRestartWindowTest, EachRecordStandsForOneSimulationAndANeverSavedOneOnlyForItself)
{
    // Rows: two copies of one saved case; two cases never saved. The first shows one point,
    // the second two.
    const struct
    {
        const char* name;
        bool saved;
    } rows[] = {{"one case opened twice", true}, {"two cases never saved", false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        startProgramAgain();
        CDravoSimulation* first = newCase();
        ASSERT_TRUE(first);
        CDravoSimulation* second = nullptr;
        QString file;
        if (row.saved)
        {
            file = saveAs("case");
            TestPrompt().answer(int(PromptButton::Yes));
            closeFirstSimulationTab(m_pWindow.get());
            first = open(file);
            second = open(file);
        }
        else
        {
            second = newCase();
        }
        ASSERT_TRUE(first && second && first != second);
        const qint64 viewId = m_pWindow->getActiveViewId();
        addPoints(first, viewId, 1);
        addPoints(second, viewId, 2);
        const QVector<qint64> ids{first->getId(), second->getId()};
        ASSERT_EQ(SimulationManager()->getSimulationsIdList(viewId), ids);
        const QString restart = exportRestart();

        // In the same run each record finds its own simulation: nothing is asked or closed.
        EXPECT_EQ(importRestart(restart), QStringList());
        EXPECT_EQ(SimulationManager()->getSimulationsIdList(viewId), ids);
        EXPECT_EQ(tabs()->getTabBar()->getSimulationIdList(), ids);
        EXPECT_EQ(points(first, viewId), 1);
        EXPECT_EQ(points(second, viewId), 2);

        // In a new run a new case never saved is not taken for one the file names.
        startProgramAgain();
        CDravoSimulation* fresh = newCase();
        ASSERT_TRUE(fresh);
        const QStringList messages = importRestart(restart, {PromptButton::Yes});
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.first(), "Close Simulation: Simulation 'DRAVO' (never saved) data is not saved. Continue?");
        const QVector<qint64> shown = SimulationManager()->getSimulationsIdList(viewId);
        if (row.saved)
        {
            // Both copies open again from the file, each with its own display.
            EXPECT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
            ASSERT_EQ(shown.size(), 2);
            EXPECT_EQ(points(SimulationManager()->getSimulation(shown.at(0)), viewId), 1);
            EXPECT_EQ(points(SimulationManager()->getSimulation(shown.at(1)), viewId), 2);
            EXPECT_EQ(SimulationManager()->getSimulation(shown.at(1))->getFileName(), file);
        }
        else
        {
            EXPECT_EQ(messages.mid(1),
                      QStringList({"Complete Restart File: The views are restored without these simulations, which "
                                   "could not be opened again:\nDravo simulation 'DRAVO': it was never saved\n"
                                   "Dravo simulation 'DRAVO': it was never saved"}));
            EXPECT_TRUE(shown.isEmpty());
        }
        EXPECT_EQ(tabs()->getTabBar()->getSimulationIdList(), shown);
    }
}

TEST_F(CDravoRestartWindowTest, ACaseFileThatCannotBeOpenedIsNamedWithWhyAndTheRestComesBack)
{
    CDravoSimulation* lost = newCase();
    ASSERT_TRUE(lost);
    const QString lostFile = saveAs("lost");
    CDravoSimulation* kept = newCase();
    ASSERT_TRUE(kept);
    kept->setName("K");
    const QString keptFile = saveAs("kept");
    const QString restart = exportRestart();
    QFile saved(lostFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    saved.close();
    // The same file with model bytes that do not load: its head and its arrays still read.
    CByteReader head(bytes);
    QString module;
    double versions[2] = {0, 0};
    QByteArray model;
    QByteArray display;
    ASSERT_TRUE(head.read(module) && head.read(versions[0]) && head.read(versions[1]) && head.read(model) &&
                head.read(display));
    CByteWriter badModel;
    badModel << module << versions[0] << versions[1] << QByteArray("x") << display;

    const struct
    {
        const char* name;
        QByteArray bytes; // null: the file is moved away
        const char* why;
    } rows[] = {{"moved", QByteArray(), "the file does not exist"},
                {"not a case", QByteArray("x"),
                 "the file is not a valid Dravo simulation: it does not begin with the name of a module: it is no "
                 "simulation file"},
                {"model bytes that do not load", badModel.bytes(),
                 "the file is not a valid Dravo simulation: its simulation data do not load"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        startProgramAgain();
        QFile::remove(lostFile);
        if (!row.bytes.isNull())
        {
            QFile damaged(lostFile);
            ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
            damaged.write(row.bytes);
        }
        // One box, and only one: the case that is back is shown.
        EXPECT_EQ(importRestart(restart),
                  QStringList({"Complete Restart File: The views are restored without these simulations, which "
                               "could not be opened again:\nDravo simulation " +
                               lostFile + ": " + row.why}));
        const QVector<qint64> shown = SimulationManager()->getSimulationsIdList(m_pWindow->getActiveViewId());
        ASSERT_EQ(shown.size(), 1);
        const ISimulation* back = SimulationManager()->getSimulation(shown.first());
        EXPECT_EQ(back->getFileName(), keptFile);
        EXPECT_EQ(back->getName(), "K");
        EXPECT_EQ(tabs()->tabText(0), "K");
        EXPECT_EQ(m_pWindow->getActiveSimulation(-1), back);
    }
    // The file itself is back: the case opens again.
    QFile::remove(lostFile);
    QFile restored(lostFile);
    ASSERT_TRUE(restored.open(QIODevice::WriteOnly));
    restored.write(bytes);
    restored.close();
    startProgramAgain();
    EXPECT_EQ(importRestart(restart), QStringList());
    EXPECT_EQ(SimulationManager()->getSimulationsIdList(m_pWindow->getActiveViewId()).size(), 2);
}

// A restart whose saved display of a case is damaged tells it in the window, and the case shows
// what it showed.
TEST_F(CDravoRestartWindowTest, ADamagedSavedDisplayIsToldInTheWindow)
{
    const auto& rows = g_DisplayRestarts;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.exported);
        const auto [edited, file, viewId] = caseWithAPoint();
        ASSERT_TRUE(edited);
        fileAction("Save")->trigger();
        const QByteArray display = edited->saveDispToByteArray(viewId);
        const QString restart = exportRestart(row.exported, row.file);
        // The display's bytes in the file, framing kept, all 0xff.
        QFile bytes(restart);
        ASSERT_TRUE(bytes.open(QIODevice::ReadWrite));
        QByteArray content = bytes.readAll();
        const int at = content.indexOf(display);
        ASSERT_GE(at, 0);
        content.replace(at, display.size(), QByteArray(display.size(), '\xff'));
        ASSERT_TRUE(bytes.seek(0));
        ASSERT_EQ(bytes.write(content), content.size());
        bytes.close();

        EXPECT_EQ(importRestart(restart, {}, row.imported),
                  QStringList{QString(row.title) + ": The saved display of these simulations was not restored in "
                                                   "full:\nDravo simulation 'DRAVO' (" + file + ")"});
        EXPECT_EQ(points(edited, viewId), 1);
    }
}

TEST_F(CDravoRestartWindowTest, ARunComesBackInANewRunWithItsNameItsTimeAndThePanesLinks)
{
    ISimulation* run = analyseWholeRun();
    ASSERT_TRUE(run);
    const qint64 id = run->getId();
    ASSERT_EQ(run->getTimeCodeCount(), 3);
    run->setName("runA");
    auto* time = qobject_cast<CTimeDock*>(m_pWindow->getOwnDockList().value(DockTime));
    ASSERT_TRUE(time);
    time->findChild<QPushButton*>("m_pForwardB")->click();
    const qint64 viewId = m_pWindow->getActiveViewId();
    ASSERT_EQ(SimulationManager()->getSimulationTimeCode(viewId, id, true), 200.0);
    // Two panes; the second is unlinked with its link button.
    m_pWindow->SlotViewerSplit(m_pWindow->getOglViewerList().first()->getPaneId(), Qt::Horizontal, ViewSplitEmpty, 0);
    ASSERT_EQ(m_pWindow->getOglViewerList().size(), 2);
    m_pWindow->getOglViewerList().at(1)->findChild<QPushButton*>("m_pLinkViewB")->click();
    ASSERT_FALSE(m_pWindow->getOglViewerList().at(1)->getLink());
    const QString restart = exportRestart();

    startProgramAgain();
    EXPECT_EQ(importRestart(restart), QStringList());
    const QVector<qint64> shown = SimulationManager()->getSimulationsIdList(viewId);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(SimulationManager()->getSimulation(shown.first())->getName(), "runA");
    EXPECT_EQ(tabs()->tabText(0), "runA");
    time = qobject_cast<CTimeDock*>(m_pWindow->getOwnDockList().value(DockTime));
    ASSERT_TRUE(time);
    EXPECT_EQ(time->findChild<CLineEdit*>("m_pIndexCurE")->text(), "2");
    EXPECT_EQ(time->findChild<CLineEdit*>("m_pTimeCurE")->text(), "200");
    QVector<bool> links;
    for (const COglViewer* pane : m_pWindow->getOglViewerList())
        links.append(pane->getLink());
    EXPECT_EQ(links, QVector<bool>({true, false}));
}

TEST_F(CDravoRestartWindowTest, ClosingQuestionsTellCasesOfOneNameApart)
{
    // The questions of closing the window (the first answered Yes, the second No), then of
    // closing the first tab (No), for two cases named "DRAVO"; both stay.
    const auto closingQuestions = [this](int windowQuestions) {
        TestPrompt().clear();
        for (int answer : QList<int>{PromptButton::Yes, PromptButton::No}.mid(0, windowQuestions))
            TestPrompt().answer(answer);
        QCloseEvent close;
        QCoreApplication::sendEvent(m_pWindow.get(), &close);
        EXPECT_EQ(close.isAccepted(), windowQuestions == 0);
        TestPrompt().answer(int(PromptButton::No));
        closeFirstSimulationTab(m_pWindow.get());
        EXPECT_EQ(SimulationManager()->getSimulationIdList().size(), 2);
        return messages();
    };
    const QString file = m_Folder.filePath("a.tavlo");
    const struct
    {
        const char* name;
        std::function<void()> make;
        QStringList asked;
    } rows[] = {
        {"a saved case and a new one, both changed",
         [&] {
             CDravoSimulation* saved = newCase();
             saveAs("a");
             saved->getSolver().setFlowMach(0.35);
             newCase();
         },
         {"Close Simulation: Simulation 'DRAVO' (" + file + ") data is not saved. Continue?",
          "Close Simulation: Simulation 'DRAVO' (never saved) data is not saved. Continue?",
          "Close Simulation: Simulation 'DRAVO' (" + file + ") data is not saved. Continue?"}},
        {"two new cases",
         [&] {
             newCase();
             newCase();
         },
         {"Close Simulation: Simulation 'DRAVO' (never saved, tab 1) data is not saved. Continue?",
          "Close Simulation: Simulation 'DRAVO' (never saved, tab 2) data is not saved. Continue?",
          "Close Simulation: Simulation 'DRAVO' (never saved, tab 1) data is not saved. Continue?"}},
        {"two saved cases, unchanged",
         [&] {
             newCase();
             saveAs("a");
             newCase();
             saveAs("b");
         },
         {"Close Simulation: Would you like to close the simulation 'DRAVO' (" + file + ")?"}},
        {"one case opened twice, unchanged",
         [&] {
             newCase();
             saveAs("a");
             TestPrompt().answer(int(PromptButton::Yes));
             closeFirstSimulationTab(m_pWindow.get());
             open(file);
             open(file);
         },
         {"Close Simulation: Would you like to close the simulation 'DRAVO' (" + file + ", tab 1)?"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        startProgramAgain();
        row.make();
        ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 2);
        EXPECT_EQ(closingQuestions(row.asked.size() - 1), row.asked);
    }
}

// A simulation restart written from a case that was then closed, moved and opened from its new
// place goes to that open case, in this run and the next, by either import and by a complete
// restart; with it not open, one box names the file the restart looked for and what is there.
TEST_F(CDravoRestartWindowTest, ARestartFindsItsCaseOpenedFromWhereItWasMoved)
{
    CDravoSimulation* edited = nullptr;
    const QString file = newSavedCaseWithAZone(&edited);
    ASSERT_TRUE(edited);
    const QString restart = exportRestart("Simulation", "one.srst");
    const QString complete = exportRestart("Complete", "all.crst");
    ASSERT_TRUE(QDir().mkpath(m_Folder.filePath("moved")));
    const QString moved = m_Folder.filePath("moved/a.tavlo");
    for (const bool newRun : {false, true}) {
        SCOPED_TRACE(newRun ? "in the next run" : "in the same run");
        if (newRun)
            startProgramAgain();
        else {
            TestPrompt().answer(int(PromptButton::Yes));
            closeFirstSimulationTab(m_pWindow.get());
            ASSERT_TRUE(QFile::rename(file, moved));
        }
        CDravoSimulation* opened = open(moved);
        ASSERT_TRUE(opened);
        const qint64 id = opened->getId();
        for (const char* entry : {"Simulation (Data and Display)", "Simulation (Display only)"}) {
            SCOPED_TRACE(entry);
            addSurface(opened, m_pWindow->getActiveViewId());
            ASSERT_EQ(shown(opened, m_pWindow->getActiveViewId(), DravoMask::Surfaces), 1);
            EXPECT_EQ(importRestart(restart, {PromptButton::Yes}, entry),
                      QStringList({"Simulation Restart File: Simulation 'DRAVO' (" + moved +
                                   ") data is not saved. Continue?"}));
            EXPECT_EQ(SimulationManager()->getSimulationIdList(), QVector<qint64>{id});
            EXPECT_EQ(shown(opened, m_pWindow->getActiveViewId(), DravoMask::Surfaces), 0);
        }
        EXPECT_EQ(importRestart(complete), QStringList());
        EXPECT_EQ(SimulationManager()->getSimulationIdList(), QVector<qint64>{id});
    }

    // Not open: the one box names the file looked for and what is found there.
    TestPrompt().answer(int(PromptButton::Yes));
    closeFirstSimulationTab(m_pWindow.get());
    ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
    EXPECT_EQ(importRestart(restart, {}, "Simulation (Data and Display)"),
              QStringList({"Invalid Simulation: Failed to load the data of the selected restart file: it names the "
                           "Dravo simulation " +
                           QDir::toNativeSeparators(file) + ", which is not open, and the file does not exist."}));
    EXPECT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
}
