// The Corvu module's share of the main window: masks, actions, menus, tool
// bars, visibility and enabling, the solver dock and the run actions' state.

#include "common/CFakeMainWindow.h"
#include "common/CScriptedPrompt.h"
#include "common/CTestSimulation.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IProcess.h"
#include "modules/corvu/model/CCorvuSimulation.h"
#include "modules/corvu/model/CCorvuUnsBlock.h"
#include "modules/corvu/module/CCorvuModule.h"
#include "modules/corvu/module/CorvuDocks.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QToolBar>

#include <gtest/gtest.h>

namespace
{
// A process that only reports the states a test sets.
class CStateProcess : public IProcess
{
public:
    // Reading gives no output and kill() has no effect, so the run state changes only when a test
    // calls setState().
    QByteArray readAllStandardOutput() override { return {}; }
    QByteArray readAllStandardError() override { return {}; }
    void kill() override {}
    // The id is passed on as given, which lets a test report a state for a simulation other than
    // the active one.
    void setState(qint64 simulationId, QProcess::ProcessState state) { reportState(simulationId, state); }
};

// A solver dock that records the simulations it is bound to.
class CRecordingSolverDock : public QDockWidget, public ICorvuSolverDock
{
public:
    // Ids are appended, not overwritten, so a test sees how often the dock was bound and in what
    // order, including a binding to -1.
    void setSimulationId(qint64 simulationId) override { m_Ids.append(simulationId); }
    QVector<qint64> m_Ids;
};

// Separators become "|", so one comparison checks the texts, their order and where the groups are
// divided.
QStringList texts(const QList<QAction*>& actions)
{
    QStringList list;
    for (const QAction* action : actions)
        list << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return list;
}

QStringList texts(const QVector<QAction*>& actions)
{
    return texts(actions.toList());
}

// An initialised module with a recording solver dock, a fake main window whose active
// view 1 shows a new Corvu simulation, and state-reporting processes.
class CCorvuModuleTest : public ::testing::Test
{
protected:
    // The order matters. The process factory is set before the simulation exists, so that
    // process() can rely on the type it casts to, and the dock creator is registered before
    // initializeData(), so that the module finds it. The managers are emptied first because they
    // are shared by all tests of the program.
    void SetUp() override
    {
        setProcessFactory([] { return new CStateProcess; });
        SimulationManager()->reset();
        SelectableManager()->reset();
        TestPrompt().clear();
        clearCorvuDockCreators();
        setCorvuDockCreator(CorvuDockSolver, [this] {
            m_pSolverDock = new CRecordingSolverDock;
            return m_pSolverDock;
        });
        m_pModule = std::make_unique<CCorvuModule>();
        m_pModule->initializeData();
        m_pSimulation = new CCorvuSimulation;
        m_nId = SimulationManager()->addSimulation(m_pSimulation, 1);
        m_Window.m_nActiveViewId = 1;
        m_Window.m_nActiveSimulationId = m_nId;
        WidgetManager()->addWidget(&m_Window, WidgetMainWindow);
    }
    // The window is a member of the fixture, so it is taken out of the widget manager before it is
    // destroyed. Sending the DeferredDelete events carries out pending deleteLater() calls, which
    // no event loop would do here, while the module still exists. The dock creator captures this
    // fixture and must not outlive it, so the table is cleared as well.
    void TearDown() override
    {
        WidgetManager()->removeWidget(&m_Window);
        SimulationManager()->reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SelectableManager()->reset();
        m_pModule.reset();
        clearCorvuDockCreators();
        setProcessFactory({});
        TestPrompt().clear();
    }
    // Checkable actions are skipped because "Extreme Point" names both a create command and a
    // mask; this returns the command. A text that is not found records a failure and gives null,
    // which the callers then dereference.
    QAction* action(const QString& text) const
    {
        for (QAction* a : m_pModule->getActionList())
            if (a->text() == text && !a->isCheckable())
                return a;
        ADD_FAILURE() << "no action " << text.toStdString();
        return nullptr;
    }
    // The unchecked cast holds only for simulations whose process came from the factory set in
    // SetUp().
    CStateProcess* process() const { return static_cast<CStateProcess*>(m_pSimulation->getProcess()); }

    std::unique_ptr<CCorvuModule> m_pModule;
    CRecordingSolverDock* m_pSolverDock = nullptr;
    CCorvuSimulation* m_pSimulation = nullptr;
    qint64 m_nId = -1;
    CFakeMainWindow m_Window;
};
} // namespace

TEST_F(CCorvuModuleTest, MasksNamesAndOfferedLists)
{
    EXPECT_EQ(texts(m_pModule->getMaskActionList()),
              QStringList({"Blocks", "Boundary Conditions", "Coordinate Surfaces", "ISO Surfaces", "Extreme Point"}));
    for (QAction* mask : m_pModule->getMaskActionList()) {
        EXPECT_TRUE(mask->isCheckable());
        EXPECT_TRUE(mask->isChecked());
    }
    // Only the single bits 1, 2, 4, 8 and 16 have a name. The value 3 combines two of them, 0 has
    // no bit, 32 lies above the last one and -1 has all bits set; each of these gives an empty
    // name.
    const struct
    {
        qint64 mask;
        const char* name;
    } names[] = {{1, "Unstructured Blocks"}, {2, "Boundary Conditions"}, {4, "Coordinate Surfaces"},
                 {8, "ISO Surfaces"},        {16, "Extreme Points"},     {3, ""},
                 {0, ""},                    {32, ""},                   {-1, ""}};
    for (const auto& row : names) {
        EXPECT_EQ(m_pModule->getMaskName(row.mask), QString::fromLatin1(row.name)) << row.mask;
        // The icon must be missing exactly where the name is empty: *row.name is the terminating
        // zero for "", which makes the right side true.
        EXPECT_EQ(m_pModule->getMaskIcon(row.mask).isNull(), *row.name == 0) << row.mask;
    }
    // The same five masks as above but in another order, with the boundary conditions before the
    // blocks.
    EXPECT_EQ(texts(m_pModule->getMaskVisibleActionList(m_nId)),
              QStringList({"Boundary Conditions", "Blocks", "Coordinate Surfaces", "ISO Surfaces", "Extreme Point"}));
    EXPECT_EQ(m_pModule->getCategoryMaskList(m_nId), QVector<qint64>({1, 2, 4, 8, 16}));
    // With every mask checked the sum is 1 + 2 + 4 + 8 + 16 = 31. Index 2 is "Coordinate Surfaces"
    // with the bit 4, so unchecking it leaves 27.
    EXPECT_EQ(m_pModule->getMask(m_nId), 31);
    m_pModule->getMaskActionList()[2]->setChecked(false);
    EXPECT_EQ(m_pModule->getMask(m_nId), 27);

    // Another module's simulation and unknown ids are offered nothing.
    const qint64 pelmo = SimulationManager()->addSimulation(new CTestSimulation(ModuleTypePelmo), 1);
    for (qint64 id : {pelmo, qint64(-1), qint64(999)}) {
        EXPECT_TRUE(m_pModule->getMaskVisibleActionList(id).isEmpty()) << id;
        EXPECT_TRUE(m_pModule->getCategoryMaskList(id).isEmpty()) << id;
        EXPECT_EQ(m_pModule->getMask(id), 0) << id;
    }
    EXPECT_EQ(m_pModule->getItemTypeName(0), "Block");
    EXPECT_EQ(m_pModule->getItemTypeName(1), "Unknown");
}

TEST_F(CCorvuModuleTest, ActionsMenusAndToolbars)
{
    // "Extreme Point" stands here twice, third as the create command and eleventh as the mask,
    // which is why action() has to tell them apart.
    EXPECT_EQ(texts(m_pModule->getActionList()),
              QStringList({"Coordinate Surface", "ISO Surface", "Extreme Point", "Modify", "Solver...", "Start Run...",
                           "Stop Run", "Coordinate Surfaces", "ISO Surfaces", "Blocks", "Extreme Point",
                           "Boundary Conditions", "STAR CD...", "Input File...", "Create", "Run"}));
    EXPECT_EQ(action("Coordinate Surface")->toolTip(), "Create coordinate surface");
    EXPECT_EQ(action("Modify")->toolTip(), "Modify");
    EXPECT_EQ(texts(m_pModule->getImportActionList()), QStringList({"STAR CD..."}));
    EXPECT_EQ(texts(m_pModule->getExportActionList()), QStringList({"Input File..."}));
    EXPECT_TRUE(m_pModule->getImportActionList().first()->icon().isNull());

    const QVector<QMenu*> menus = m_pModule->getMenuList();
    // A fatal check, since the entries are indexed right after it; the same holds for the tool
    // bars below.
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->title(), "Create");
    EXPECT_EQ(texts(menus[0]->actions()), QStringList({"Coordinate Surface", "ISO Surface", "Extreme Point"}));
    EXPECT_EQ(menus[1]->title(), "Simulation");
    EXPECT_EQ(texts(menus[1]->actions()), QStringList({"Solver...", "|", "Start Run...", "Stop Run"}));

    const QVector<QToolBar*> bars = m_pModule->getToolBarList();
    ASSERT_EQ(bars.size(), 2);
    EXPECT_EQ(bars[0]->objectName(), "CreateToolbar");
    EXPECT_EQ(texts(bars[0]->actions()), QStringList({"Coordinate Surface", "ISO Surface", "Extreme Point"}));
    // Stop left of start.
    EXPECT_EQ(bars[1]->objectName(), "RunToolbar");
    EXPECT_EQ(texts(bars[1]->actions()), QStringList({"Stop Run", "Start Run..."}));
    // The areas run parallel to the tool bar list, one entry for each bar.
    EXPECT_EQ(m_pModule->getToolBarAreaList(), QVector<Qt::ToolBarArea>({Qt::TopToolBarArea, Qt::TopToolBarArea}));

    QMenu popup;
    m_pModule->getPopupMenu(popup, m_nId);
    EXPECT_EQ(texts(popup.actions()), QStringList({"Modify", "|", "Coordinate Surface", "|"}));
    QMenu none;
    // An unknown simulation leaves the popup as it was, without even a separator.
    m_pModule->getPopupMenu(none, 999);
    EXPECT_TRUE(none.actions().isEmpty());

    // instance() returns the base type, and the cast gives null if the test program runs with a
    // plain QCoreApplication.
    QApplication* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_TRUE(application);
    EXPECT_EQ(m_pModule->startWithArguments(*application, 0, nullptr), 1);
    EXPECT_TRUE(m_pModule->canAnalyzeSimulation());
    EXPECT_FALSE(m_pModule->canRefreshSimulation(m_nId));
    EXPECT_FALSE(m_pModule->getIsPreferencesWidgetValid(nullptr));
}

TEST_F(CCorvuModuleTest, CoordinateSurfaceShownOnlyForAnalysedSimulations)
{
    QAction* create = action("Coordinate Surface");
    QAction* mask = m_pModule->getMaskActionList()[2];
    // The simulation has not been given a load level yet. Only the command that creates a
    // coordinate surface is hidden; its mask and the ISO surface command stay visible.
    m_pModule->showWidgets(m_nId);
    EXPECT_FALSE(create->isVisible());
    EXPECT_TRUE(mask->isVisible());
    EXPECT_TRUE(action("ISO Surface")->isVisible());
    m_pSimulation->setLoadLevel(2);
    // showWidgets() is called again to apply the new load level to the actions.
    m_pModule->showWidgets(m_nId);
    EXPECT_TRUE(create->isVisible());
    EXPECT_TRUE(mask->isVisible());

    const qint64 pelmo = SimulationManager()->addSimulation(new CTestSimulation(ModuleTypePelmo), 1);
    m_pModule->showWidgets(pelmo);
    EXPECT_FALSE(action("Solver...")->isVisible());
    // A menu is shown or hidden through its menuAction(), the entry that stands for it in a menu
    // bar.
    EXPECT_FALSE(m_pModule->getMenuList()[0]->menuAction()->isVisible());
    EXPECT_FALSE(m_pModule->getImportActionList()[0]->isVisible());
}

TEST_F(CCorvuModuleTest, RefreshAndRunStateFollowTheProcess)
{
    QAction* start = action("Start Run...");
    QAction* stop = action("Stop Run");
    QAction* modify = action("Modify");
    // createItem() gives an id, getItem() looks the item up, and the cast confirms that type 0 is
    // an unstructured block. The block then gets a boundary condition, so that there is something
    // to select.
    auto* block = dynamic_cast<CCorvuUnsBlock*>(m_pSimulation->getItem(m_pSimulation->createItem(0, 0, true, -1, -1, 0), 0));
    ASSERT_TRUE(block);
    const qint64 wall = block->createBC("W", 0, true);

    m_pModule->refreshActions(1, m_nId);
    EXPECT_FALSE(modify->isEnabled());
    EXPECT_TRUE(start->isEnabled());
    EXPECT_FALSE(stop->isEnabled());
    for (const char* text : {"Solver...", "STAR CD...", "Input File..."})
        EXPECT_TRUE(action(text)->isEnabled()) << text;
    // The selection is made first and the actions refreshed after it; "Modify" was disabled above
    // with nothing selected.
    SelectableManager()->selectOnly(1, m_nId, block->getBCSelectable(1, wall));
    m_pModule->refreshActions(1, m_nId);
    EXPECT_TRUE(modify->isEnabled());

    // While the run goes on start is disabled with the running icon; stop is enabled.
    const qint64 startKey = start->icon().cacheKey();
    process()->setState(m_nId, QProcess::Running);
    // Checked before any refreshActions() call: the process's report alone must switch the
    // actions. The refresh that follows must then agree with it and not reset them.
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_FALSE(start->isEnabled());
    // QIcon has no comparison operator, so the cache keys tell whether the icon was replaced.
    EXPECT_NE(start->icon().cacheKey(), startKey);
    m_pModule->refreshActions(1, m_nId);
    EXPECT_FALSE(start->isEnabled());
    EXPECT_TRUE(stop->isEnabled());
    process()->setState(m_nId, QProcess::NotRunning);
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_TRUE(start->isEnabled());

    // Another simulation's process changes nothing.
    const qint64 other = SimulationManager()->addSimulation(new CCorvuSimulation, 2);
    // This simulation was added to view 2 while the fake window still names the first one as
    // active, so its running process must leave "Stop Run" disabled.
    static_cast<CStateProcess*>(SimulationManager()->getSimulation(other)->getProcess())
        ->setState(other, QProcess::Running);
    EXPECT_FALSE(stop->isEnabled());
}

TEST_F(CCorvuModuleTest, SolverDockComesFromTheTableAndIsBoundToTheActiveSimulation)
{
    ASSERT_TRUE(m_pSolverDock);
    EXPECT_EQ(m_pModule->getDockWidgetList(), QVector<QDockWidget*>({m_pSolverDock}));
    action("Solver...")->trigger();
    // The list holds exactly one id, so setting up the module has not bound the dock by itself.
    EXPECT_EQ(m_pSolverDock->m_Ids, QVector<qint64>({m_nId}));
    // Whatever the active simulation is: the dock decides.
    m_Window.m_nActiveSimulationId = -1;
    action("Solver...")->trigger();
    EXPECT_EQ(m_pSolverDock->m_Ids, QVector<qint64>({m_nId, -1}));
}

TEST_F(CCorvuModuleTest, CreateCommandsMakePostObjectsInTheActiveView)
{
    m_pSimulation->createItem(0, 0, true, -1, -1, 0);
    action("ISO Surface")->trigger();
    action("Extreme Point")->trigger();
    // The numbers 8 and 16 are the mask bits of ISO surfaces and extreme points. Each command must
    // have made exactly one object in view 1, where the fake window says the user is.
    EXPECT_EQ(SelectableManager()->getSelectableList(1, m_nId, 8, false).size(), 1);
    EXPECT_EQ(SelectableManager()->getSelectableList(1, m_nId, 16, false).size(), 1);
}
