/*
 * Exercises the Dravo module without a main window: its actions, menus and tool bars, the masks
 * that filter what a simulation shows, its docks, its preferences page and the export of a
 * simulation. Most tests use the fixture's module and its one simulation, first as a model and
 * then, after setOpenSimulation(OpenSimulationAnalyze), as an analysed run. Enabled states are
 * read after refreshActions or a process state change, and visibility after showWidgets. The two
 * DravoPreferences tests use no fixture and work on the module's static settings or on a
 * preferences object of their own.
 */
#include "modules/dravo/CDravoShellFixture.h"

#include "framework/CPreferences.h"
#include "modules/dravo/module/CDravoPreferencesWidget.h"
#include "modules/dravo/module/DravoDocks.h"

#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QCheckBox>
#include <QToolBar>
#include <QToolButton>

#include <QPointer>

#include <gtest/gtest.h>

namespace
{
// Writes each separator as "|", so that one list comparison checks the texts, their order and
// their grouping.
QStringList texts(const QVector<QAction*>& actions)
{
    QStringList list;
    for (const QAction* action : actions)
        list << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return list;
}

// Like texts(), but leaves out hidden entries, hidden separators included, which gives the list as
// a user would read it.
QStringList visibleTexts(const QList<QAction*>& actions)
{
    QStringList list;
    for (const QAction* action : actions)
        if (action->isVisible())
            list << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return list;
}

class CDravoModuleShellTest : public CDravoShellFixture
{
};
} // namespace

TEST_F(CDravoModuleShellTest, ActionTableMenusAndToolBars)
{
    // Other checks use positions in this table, so an insertion shifts them. Creation actions
    // start at 0, the ten boundary conditions at 16 and the twenty mask actions at 35. "Force
    // Overlap" therefore stands at 10 as a creation action and at 45 as a mask action.
    const QStringList expected = {
        "Surface", "Coordinate Surface", "ISO Surface", "Streamlines", "Vertex", "Extreme Point", "Envelope", "Body",
        "Formation", "Integrator", "Force Overlap", "Region", "Ellipse", "Ellipsoid", "Cylinder", "Fan", "Wall",
        "Farfield", "Symmetry", "Axis", "Intake", "Periodic", "Emesh", "Omesh", "Pressure Inlet", "None", "Modify",
        "Possible Force Overlap...", "Unify item data", "Solution Interpolation Tool...",
        "Create Sweep Simulations...", "Solver...", "Start Run...", "Stop Run", "Run Instructions...", "Surfaces",
        "Coordinate Surfaces", "ISO Surfaces", "Envelopes", "Boundary Conditions", "Phantoms", "Faces", "Zones",
        "Bodies", "Formations", "Force Overlap", "Integrators", "Vertex", "Extreme Point", "Warnings", "Errors",
        "Interpolation", "Polygon Overlap", "Log Files", "Streamline", "Plot3D...", "Simulation...", "Global.log...",
        "Plot3D...", "Input File...", "Partial Input File...", "Simulation...", "Create", "Run"};
    const QVector<QAction*> actions = m_Module.getActionList();
    EXPECT_EQ(texts(actions), expected);
    EXPECT_EQ(texts(m_Module.getImportActionList()), QStringList({"Plot3D...", "Simulation...", "Global.log..."}));
    EXPECT_EQ(texts(m_Module.getExportActionList()),
              QStringList({"Plot3D...", "Input File...", "Partial Input File...", "Simulation..."}));
    // Tool tips default to the text; creation actions and mask actions of one text stay apart.
    EXPECT_EQ(actions[11]->toolTip(), "Region");
    EXPECT_EQ(actions[0]->toolTip(), "Create surface");
    EXPECT_FALSE(actions[10]->isCheckable());
    EXPECT_TRUE(actions[45]->isCheckable());
    // Two separate objects share the text "Force Overlap"; the mask action is checkable and the
    // creation action is not.
    EXPECT_NE(actions[10], actions[45]);
    // A null pixmap would mean that the icon is missing from the resources or that its image
    // format cannot be read.
    EXPECT_FALSE(QIcon(":/Icons/start.ico").pixmap(16).isNull());
    EXPECT_FALSE(QIcon(":/Icons/interp.jpeg").pixmap(16).isNull());

    const QVector<QMenu*> menus = m_Module.getMenuList();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(texts(menus[0]->actions().toVector()),
              QStringList({"Boundary Condition", "Phantom", "Body", "Formation", "Envelope", "Surface",
                           "Coordinate Surface", "ISO Surface", "Streamlines", "Force Overlap", "Integrator", "Vertex",
                           "Extreme Point"}));
    EXPECT_EQ(texts(menus[1]->actions().toVector()),
              QStringList({"Unify item data", "Possible Force Overlap...", "Solution Interpolation Tool...",
                           "Create Sweep Simulations..."}));
    EXPECT_EQ(texts(menus[2]->actions().toVector()),
              QStringList({"Solver...", "|", "Start Run...", "Stop Run", "Run Instructions..."}));

    const QVector<QToolBar*> bars = m_Module.getToolBarList();
    ASSERT_EQ(bars.size(), 2);
    EXPECT_EQ(bars[0]->objectName(), "CreateToolbar");
    EXPECT_EQ(m_Module.getToolBarAreaList(), QVector<Qt::ToolBarArea>({Qt::TopToolBarArea, Qt::TopToolBarArea}));
    EXPECT_EQ(texts(bars[1]->actions().toVector()), QStringList({"Stop Run", "Start Run...", "|", "Run Instructions..."}));
    const QList<QToolButton*> buttons = bars[0]->findChildren<QToolButton*>();
    // The button is found by its tool tip, and its ten actions are as many as the boundary
    // conditions from "Wall" to "None".
    const auto bcButton = std::find_if(buttons.begin(), buttons.end(),
                                       [](QToolButton* b) { return b->toolTip() == "Define Boundary Condition"; });
    ASSERT_NE(bcButton, buttons.end());
    EXPECT_EQ((*bcButton)->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ((*bcButton)->actions().size(), 10);
}

TEST_F(CDravoModuleShellTest, MasksOfModelAndAnalysedRun)
{
    // 8185 is 8191 less 2 and 4, so eleven bits are set, as many as there are visible mask
    // actions. The category list is one entry shorter, here and for the analysed run (19 for 20
    // bits).
    EXPECT_EQ(m_Module.getMask(m_nSimulationId), 8185);
    EXPECT_EQ(m_Module.getCategoryMaskList(m_nSimulationId).size(), 10);
    EXPECT_EQ(m_Module.getMaskVisibleActionList(m_nSimulationId).size(), 11);
    // A bit's value follows the position of its mask action: "Vertex" is at 12, and 2 to the power
    // 12 is 4096. The names come from a separate table, hence "Vertexs" here where the action says
    // "Vertex".
    EXPECT_EQ(m_Module.getMaskName(4096), "Vertexs");
    EXPECT_EQ(m_Module.getMaskName(524288), "Streamlines");
    // Only a single known bit has a name: 0 has no bit, 3 has two, and 1048576 is 2 to the power
    // 20, one past the last.
    for (qint64 mask : {qint64(0), qint64(3), qint64(1048576)})
        EXPECT_TRUE(m_Module.getMaskName(mask).isEmpty()) << mask;

    // Unchecking "Warnings" leaves a model alone; unchecking "Zones" takes 128 away.
    m_Module.getMaskActionList()[14]->setChecked(false);
    EXPECT_EQ(m_Module.getMask(m_nSimulationId), 8185);
    m_Module.getMaskActionList()[7]->setChecked(false);
    EXPECT_EQ(m_Module.getMask(m_nSimulationId), 8185 - 128);
    // Both actions must be checked again, because the analysed run below is expected to have all
    // twenty bits, 1048575.
    m_Module.getMaskActionList()[7]->setChecked(true);
    m_Module.getMaskActionList()[14]->setChecked(true);

    m_pSimulation->setOpenSimulation(OpenSimulationAnalyze);
    EXPECT_EQ(m_Module.getMask(m_nSimulationId), 1048575);
    EXPECT_EQ(m_Module.getCategoryMaskList(m_nSimulationId).size(), 19);
    // Skips the first nine texts. The visible list has an order of its own: "Vertex" comes before
    // "Integrators" here, but after it in the action table.
    EXPECT_EQ(texts(m_Module.getMaskVisibleActionList(m_nSimulationId)).mid(9),
              QStringList({"Vertex", "Integrators", "Warnings", "Errors", "Interpolation", "Polygon Overlap",
                           "Log Files", "Streamline", "Coordinate Surfaces", "ISO Surfaces", "Extreme Point"}));

    // An id that belongs to no simulation gives an empty mask and an empty list rather than an
    // error.
    EXPECT_EQ(m_Module.getMask(12345), 0);
    EXPECT_TRUE(m_Module.getCategoryMaskList(12345).isEmpty());
}

TEST_F(CDravoModuleShellTest, EnablingFollowsTheSelection)
{
    // One row holds the masks of the selected objects, one object for each entry, and the enabled
    // state expected of five actions.
    struct SCase
    {
        QVector<qint64> masks;
        bool surface, forceOverlap, bc, envelope, unify;
    };
    // 128 is the bit of "Zones". Zones alone enable surface, boundary condition and envelope in
    // any number from one up, while force overlap needs exactly two. One object of another kind,
    // as in {128, 64}, disables them all. Unify needs a single object, and 256 shows that it need
    // not be a zone.
    const SCase cases[] = {
        {{128, 128}, true, true, true, true, false},
        {{128, 128, 128}, true, false, true, true, false},
        {{128, 64}, false, false, false, false, false},
        {{128, 128, 128, 64}, false, false, false, false, false},
        {{128}, true, false, true, true, true},
        {{256}, false, false, false, false, true},
        {{}, false, false, false, false, false},
    };
    for (const SCase& c : cases) {
        select(c.masks);
        m_Module.refreshActions(1, m_nSimulationId);
        const QString label = QString::number(c.masks.size());
        EXPECT_EQ(action("Surface")->isEnabled(), c.surface) << label.toStdString();
        EXPECT_EQ(action("Force Overlap")->isEnabled(), c.forceOverlap) << label.toStdString();
        EXPECT_EQ(action("Wall")->isEnabled(), c.bc) << label.toStdString();
        EXPECT_EQ(action("Envelope")->isEnabled(), c.envelope) << label.toStdString();
        EXPECT_EQ(action("Unify item data")->isEnabled(), c.unify) << label.toStdString();
        // The manager was given plain pointers, so each object is taken out of it before clear()
        // drops the fixture's hold. The next row then starts with nothing selected.
        for (auto& selectable : m_Selectables)
            SelectableManager()->removeSelectable(selectable.get(), false);
        m_Selectables.clear();
    }

    // An analysed run: the solver stays, runs, imports and most exports go.
    m_pSimulation->setOpenSimulation(OpenSimulationAnalyze);
    m_Module.refreshActions(1, m_nSimulationId);
    EXPECT_TRUE(action("Solver...")->isEnabled());
    EXPECT_FALSE(action("Start Run...")->isEnabled());
    // Taken by position, since "Simulation..." and "Plot3D..." each occur in both the import and
    // the export list. Position 1 is "Simulation..." for import and "Input File..." for export.
    EXPECT_FALSE(m_Module.getImportActionList()[1]->isEnabled());
    EXPECT_FALSE(m_Module.getExportActionList()[1]->isEnabled());
    EXPECT_TRUE(m_Module.getExportActionList()[0]->isEnabled());
}

TEST_F(CDravoModuleShellTest, RunActionsFollowTheProcess)
{
    m_Module.refreshActions(1, m_nSimulationId);
    EXPECT_FALSE(action("Stop Run")->isEnabled());
    // The change of process state must reach the actions by itself: no refreshActions call stands
    // between it and the checks.
    process()->setState(m_nSimulationId, QProcess::Running);
    EXPECT_TRUE(action("Stop Run")->isEnabled());
    EXPECT_TRUE(action("Run Instructions...")->isEnabled());
    EXPECT_FALSE(action("Start Run...")->isEnabled());
    // A refresh while the process runs must come to the same answer and not enable a second start.
    m_Module.refreshActions(1, m_nSimulationId);
    EXPECT_FALSE(action("Start Run...")->isEnabled());
    EXPECT_TRUE(action("Stop Run")->isEnabled());
    process()->setState(m_nSimulationId, QProcess::NotRunning);
    EXPECT_FALSE(action("Run Instructions...")->isEnabled());
    EXPECT_TRUE(action("Start Run...")->isEnabled());
}

TEST_F(CDravoModuleShellTest, VisibilityForModelAnalysedRunAndStranger)
{
    m_Module.showWidgets(m_nSimulationId);
    EXPECT_FALSE(action("Coordinate Surface")->isVisible());
    EXPECT_TRUE(action("Body")->isVisible());
    // "Pressure Inlet" has no keyword in the input file: it is never offered.
    EXPECT_FALSE(action("Pressure Inlet")->isVisible());
    EXPECT_TRUE(action("None")->isVisible());
    // Position 14 of the mask actions is "Warnings", which a model does not offer but an analysed
    // run does.
    EXPECT_FALSE(m_Module.getMaskActionList()[14]->isVisible());

    QMenu menu;
    select({128});
    // The selection is refreshed before the menu is built, so the menu is filled for one selected
    // zone.
    m_Module.refreshActions(1, m_nSimulationId);
    m_Module.getPopupMenu(menu, m_nSimulationId);
    EXPECT_EQ(visibleTexts(menu.actions()),
              QStringList({"Modify", "|", "Unify item data", "|", "Body", "|", "Boundary Condition", "Envelope",
                           "Surface", "Integrator", "Vertex", "|"}));

    m_pSimulation->setOpenSimulation(OpenSimulationAnalyze);
    m_Module.showWidgets(m_nSimulationId);
    EXPECT_TRUE(action("Streamlines")->isVisible());
    EXPECT_FALSE(action("Force Overlap")->isVisible());
    EXPECT_TRUE(m_Module.getMaskActionList()[14]->isVisible());
    const QList<QAction*> createBar = m_Module.getToolBarList()[0]->actions();
    EXPECT_FALSE(createBar[0]->isVisible());
    EXPECT_FALSE(createBar[1]->isVisible());

    // No simulation has the id 777, so nothing of the module may stay visible. The Create menu's
    // own action is checked too, since hiding only its entries would leave an empty menu title.
    m_Module.showWidgets(777);
    for (QAction* a : m_Module.getActionList())
        EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
    EXPECT_FALSE(m_Module.getMenuList()[0]->menuAction()->isVisible());
}

TEST_F(CDravoModuleShellTest, ItemTypeNamesAndBoundaryValues)
{
    // The position in the list is the type's number. "Unknown" stands at 9, one past the last
    // type, and -1 checks the other end.
    const QStringList names = {"Zone", "Body", "Collar", "Phantom", "Formation", "Forcing", "Log", "Integrator",
                               "Vertex", "Unknown"};
    for (int type = 0; type < names.size(); ++type)
        EXPECT_EQ(m_Module.getItemTypeName(type), names[type]);
    EXPECT_EQ(m_Module.getItemTypeName(-1), "Unknown");
    // Wall ... None in action order; "Intake" 7, "Periodic" 4, "None" the last type 8.
    const QVector<qint64> values = {0, 1, 2, 3, 7, 4, 6, 5, -1, 8};
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(CDravoModule::getBCActionValue(i), values[i]) << i;
    // The answer -1 has two causes: an index past the ten actions, as here, and "Pressure Inlet"
    // at index 8, which has no value.
    EXPECT_EQ(CDravoModule::getBCActionValue(10), -1);
}

TEST_F(CDravoModuleShellTest, CreatingAnItemIsOneStepThatOpensAndSelectsIt)
{
    add<CZone>(ItemTypeZone, 41, "A");
    add<CZone>(ItemTypeZone, 42, "B");
    select({128, 128});
    // The selected objects are tied to the two zones by item id; the new body's child list is then
    // expected to be 41 and 42.
    m_Selectables[0]->m_nItemId = 41;
    m_Selectables[1]->m_nItemId = 42;
    const qint64 undo = m_pSimulation->getUndoCount();
    action("Body")->trigger();
    EXPECT_EQ(m_pSimulation->getUndoCount(), undo + 1);
    const QVector<CItem*> bodies = m_pSimulation->getItemList(ItemTypeBody);
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(bodies[0]->getChildIdList(-1, false), QVector<qint64>({41, 42}));

    action("Fan")->trigger();
    ASSERT_EQ(m_pSimulation->getItemList(ItemTypePhantom).size(), 1);
    action("Vertex")->trigger();
    EXPECT_EQ(m_pSimulation->getItemList(ItemTypeVertex).size(), 1);
    // Body, Fan and Vertex each added exactly one undo step, hence three in all.
    EXPECT_EQ(m_pSimulation->getUndoCount(), undo + 3);
}

TEST_F(CDravoModuleShellTest, DockTableSkipsEmptySlotsAndBindsTheSolverDock)
{
    // Stands in for the solver dock: a real dock widget that also has the interface through which
    // the module hands over the simulation id. The id starts at -1, so a call that never came
    // would show.
    class CSolverDock : public QDockWidget, public IDravoSolverDock
    {
    public:
        void setSimulationId(qint64 id) override { m_nId = id; }
        void setBatchMode() override { m_bBatch = true; }
        qint64 m_nId = -1;
        bool m_bBatch = false;
    };
    CSolverDock* solver = nullptr;
    QDockWidget* log = nullptr;
    // The creators capture this test's local variables by reference, and the module learns of the
    // docks only through them. They must be registered before initializeData() and cleared before
    // those variables go.
    setDravoDockCreator(DravoDockLog, [&] { return log = new QDockWidget; });
    setDravoDockCreator(DravoDockSolver, [&] { return solver = new CSolverDock; });
    // A QPointer turns null when its object is deleted. Both are declared outside the block so
    // that they can be read after the module is destroyed.
    QPointer<QDockWidget> logGuard;
    QPointer<QDockWidget> solverGuard;
    {
        CDravoModule module;
        module.initializeData();
        clearDravoDockCreators();
        EXPECT_EQ(module.getDockWidgetList(), QVector<QDockWidget*>({log, solver}));
        // No id is passed: the module itself must find the simulation, give its id to the dock and
        // show the dock.
        module.SlotSolver();
        EXPECT_EQ(solver->m_nId, m_nSimulationId);
        EXPECT_FALSE(solver->isHidden());
        logGuard = log;
        solverGuard = solver;
    }
    // Docks no window took go with the module.
    EXPECT_FALSE(logGuard);
    EXPECT_FALSE(solverGuard);
    // Without registered docks the module lists none.
    EXPECT_TRUE(m_Module.getDockWidgetList().isEmpty());
}

TEST(DravoPreferences, PathTranslationTakesTheFirstMatchingPair)
{
    // The list is static and outlives the test, so it is put back at the end. The checks here are
    // EXPECTs, which carry on after a failure and so still reach that line.
    const QStringList saved = CDravoModule::getPrefixTranslationList();
    struct SCase
    {
        QStringList pairs;
        QString path;
        QString local;
    };
    // Entries come in pairs, remote prefix then local one, and the first pair that matches wins
    // even if a later one is longer. The match is on characters, not whole folders: "/data" also
    // fits "/database/x" and leaves "base/x" behind "/home/u". Case matters.
    const SCase cases[] = {
        {{"/remote/run", "/local/run", "/remote", "/mnt"}, "/remote/run/grid.x", "/local/run/grid.x"},
        {{"/remote", "/mnt", "/remote/run", "/local/run"}, "/remote/run/grid.x", "/mnt/run/grid.x"},
        {{"/data", "/home/u"}, "/database/x", "/home/ubase/x"},
        {{"/remote", "/mnt"}, "/Remote/x", "/Remote/x"},
        {{}, "/remote/x", "/remote/x"},
        // An unpaired last entry is never read.
        {{"/a", "/b", "/c"}, "/c/x", "/c/x"},
    };
    for (const SCase& c : cases) {
        CDravoModule::setPrefixTranslationList(c.pairs);
        EXPECT_EQ(CDravoModule::getLocalPath(c.path), c.local) << c.path.toStdString();
    }
    CDravoModule::setPrefixTranslationList({"/remote/run", "/local/run"});
    // The way back uses the same pairs with their sides swapped, and a path that no pair matches
    // is returned unchanged.
    EXPECT_EQ(CDravoModule::getRemotePath("/local/run/a.x"), "/remote/run/a.x");
    EXPECT_EQ(CDravoModule::getRemotePath("/elsewhere/a.x"), "/elsewhere/a.x");
    CDravoModule::setPrefixTranslationList(saved);
}

TEST(DravoPreferences, PageShowsDefaultsAndDropsIncompleteRows)
{
    CPreferences preferences;
    CDravoModule module;
    // The caller owns the page, so the unique_ptr deletes it at the end of the test.
    std::unique_ptr<QWidget> page(module.getPreferencesWidget(&preferences));
    ASSERT_TRUE(page);
    EXPECT_TRUE(module.getIsPreferencesWidgetValid(page.get()));
    EXPECT_FALSE(module.getIsPreferencesWidgetValid(nullptr));
    auto* table = page->findChild<QTableWidget*>("m_pPrefixTable");
    auto* split = page->findChild<QCheckBox*>("m_pSeperateInputCB");
    auto* solver = page->findChild<QLineEdit*>("m_pDravoE");
    ASSERT_TRUE(table && split && solver);
    EXPECT_TRUE(solver->text().isEmpty());
    EXPECT_TRUE(split->isChecked());
    EXPECT_EQ(table->rowCount(), 0);

    // Only rows 0 and 4 survive applying. Row 1 lacks its second path, row 2 has equal paths once
    // trimmed, and row 3 is blank. The result is the flat list of two pairs, "/r", "/l", "/r2",
    // "/l2".
    const QStringList rows[] = {{" /r ", "/l"}, {"/only", ""}, {"/same", " /same"}, {" ", " "}, {"/r2", "/l2"}};
    table->setRowCount(5);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 2; ++column)
            table->setItem(row, column, new QTableWidgetItem(rows[row][column]));
    solver->setText(" /opt/dravo ");
    split->setChecked(false);
    module.applyPreferencesWidget(&preferences, page.get());
    EXPECT_EQ(CDravoModule::getPrefixTranslationList(&preferences), QStringList({"/r", "/l", "/r2", "/l2"}));
    // Unlike the prefixes, the solver path is stored with its surrounding blanks.
    EXPECT_EQ(CDravoModule::getDefaultDravoExectuable(&preferences), " /opt/dravo ");
    EXPECT_FALSE(CDravoModule::getIsSplitInputFile(&preferences));

    // Cells selected in rows 1 and 3 remove exactly those rows.
    table->item(1, 0)->setSelected(true);
    // Row 3 has both cells selected and must still be removed only once. Rows 0, 2 and 4 remain,
    // so "/same" moves up to 1 and "/r2" to 2.
    table->item(3, 1)->setSelected(true);
    table->item(3, 0)->setSelected(true);
    page->findChild<QPushButton*>("m_pRemovePrefixB")->click();
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(1, 0)->text(), "/same");
    EXPECT_EQ(table->item(2, 0)->text(), "/r2");
}

TEST_F(CDravoModuleShellTest, ExportedSimulationReadsBlocksOfOneGridFileAndLeavesTheModelAlone)
{
    // The shift by 5 gives the second zone a transform that is not the identity, so the identity
    // expected in the exported file proves something.
    DMatrix4x4 moved;
    moved(0, 3) = 5;
    CZone* first = add<CZone>(ItemTypeZone, 1, "A");
    CZone* second = add<CZone>(ItemTypeZone, 2, "B");
    first->setGridAbsoluteFileName("/g/a.x");
    first->setGridRelativeFileName("a.x");
    first->setGridFileIndex(3);
    second->setGridAbsoluteFileName("/g/b.x");
    second->setGridTransform(moved);
    // Distinct values for the file name and the saved bytes make it visible if the export, which
    // writes a file of its own, overwrites the model's record of its last save.
    m_pSimulation->setFileName(path("own.tavlo"));
    m_pSimulation->setSavedDataByteArray("model");
    m_pSimulation->setSavedDisplayByteArray("display");
    const QByteArray before = m_pSimulation->saveToByteArray();

    ASSERT_TRUE(m_Module.saveExportedSimulation(m_nSimulationId, path("out")));
    EXPECT_EQ(m_pSimulation->saveToByteArray(), before);
    EXPECT_EQ(m_pSimulation->getFileName(), path("own.tavlo"));
    EXPECT_EQ(m_pSimulation->getSavedDataByteArray(), QByteArray("model"));
    EXPECT_EQ(m_pSimulation->getSavedDisplayByteArray(), QByteArray("display"));
    EXPECT_EQ(second->getGridTransform(), moved);

    const qint64 id = m_Module.startOpenDravoSimulation(path("out.tavlo"), 1, DravoLoadSimulationBatch, QString());
    CDravoSimulation* exported = CDravoModule::findSimulation(id);
    ASSERT_TRUE(exported);
    const QVector<CItem*> zones = exported->getItemList(ItemTypeZone);
    ASSERT_EQ(zones.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // The zones came from two grid files, the first with file index 3. After the export both
        // name "out.x" and are numbered 0 and 1 within it.
        EXPECT_EQ(zones[i]->getGridRelativeFileName(), "out.x");
        EXPECT_EQ(zones[i]->getParameterInt("Grid.FileIndex", -1), i);
        EXPECT_TRUE(zones[i]->getGridTransform().isIdentity());
    }
    // The reopened copy was added to the shared simulation manager, so it is removed again here.
    SimulationManager()->removeSimulation(id, 1);
}
