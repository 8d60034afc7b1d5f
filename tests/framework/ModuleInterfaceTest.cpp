/*
 * Drives a module through CTestModule and checks what it answers, creates, hides and deletes. The
 * first two tests need no window: they read the plain answers and the conversion from a mask to an
 * index. The others let the module make actions, toolbars, menus and docks, place them in a real
 * window and watch how both sides follow each other. The last test lets the module die and follows
 * its objects through QPointer, which turns null when the object is gone.
 */
#include "common/CTestModule.h"

#include "framework/CWidgetManager.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <limits>

TEST(ModuleInterface, BaseAnswersMeanNotSupported)
{
    CTestModule module(ModuleTypePelmo, "Pelmo");
    // startWithArguments takes the argument count as a variable, and zero with a null array stands
    // for an empty command line. The refusal is 1 here, while the start calls for simulations
    // refuse with -1.
    int argc = 0;
    EXPECT_EQ(module.getModuleType(), ModuleTypePelmo);
    EXPECT_EQ(module.getModuleName(), QString("Pelmo"));
    EXPECT_EQ(module.startWithArguments(*qApp, argc, nullptr), 1);
    EXPECT_TRUE(module.getIsPreferencesWidgetValid(nullptr));
    EXPECT_FALSE(module.hasPreferencesWidget());
    EXPECT_EQ(module.getPreferencesWidget(nullptr), nullptr);
    EXPECT_EQ(module.startNewSimulation(), -1);
    EXPECT_EQ(module.startOpenSimulation("x.tavlo", -1), -1);
    EXPECT_EQ(module.startAnalyzeSimulation("/tmp", -1), -1);
    EXPECT_EQ(module.startLoadSimulation(QByteArray(), -1), -1);
    EXPECT_EQ(module.whyCannotLoadSimulation(QByteArray("x")), "its module does not open it again");
    EXPECT_FALSE(module.canStartNewSimulation());
    EXPECT_FALSE(module.canOpenSimulation());
    EXPECT_FALSE(module.startSaveSimulation("x.tavlo", 1));
    // Without a main window there is no active view or simulation.
    EXPECT_EQ(module.getActiveViewId(), -1);
    EXPECT_EQ(module.getActiveSimulationId(), -1);
}

TEST(ModuleInterface, MaskIndex)
{
    CTestModule module(ModuleTypeDravo, "Dravo");
    // The cast comes before the shift so that it is done in 64 bits; shifting a plain int by 62
    // would be undefined.
    const qint64 bit62 = qint64(1) << 62;
    // A mask has an index when exactly one bit is set, and the index is that bit's position: 256
    // is 2^8 and gives 8. Two bits (3), no bit (0) and negative values give -1. The smallest
    // qint64 also has a single bit set, the sign bit, but counts as negative and so gives -1
    // rather than 63.
    const struct
    {
        qint64 mask;
        qint64 index;
    } cases[] = {{1, 0},
                 {2, 1},
                 {256, 8},
                 {512, 9},
                 {bit62, 62},
                 {3, -1},
                 {0, -1},
                 {-5, -1},
                 {bit62 + 1, -1},
                 {std::numeric_limits<qint64>::max(), -1},
                 {std::numeric_limits<qint64>::min(), -1}};
    for (const auto& c : cases)
        EXPECT_EQ(module.getMaskIndex(c.mask), c.index) << c.mask;
}

TEST(ModuleInterface, ActionsTakeTheirTextAsToolTipWhenNoneIsGiven)
{
    CTestModule module(ModuleTypeDravo, "Dravo");
    QAction* plain = module.addAction("Run");
    QAction* tipped = module.addAction(QString(), "Stop", "Stops the run");
    EXPECT_EQ(plain->text(), QString("Run"));
    EXPECT_EQ(plain->toolTip(), QString("Run"));
    EXPECT_TRUE(plain->icon().isNull());
    EXPECT_EQ(tipped->toolTip(), QString("Stops the run"));
    // With no main window registered the action has no Qt parent, so its deletion is left to the
    // module.
    EXPECT_EQ(plain->parent(), nullptr);

    // With a main window registered, new actions hang under it.
    QMainWindow window;
    WidgetManager()->addWidget(&window, WidgetMainWindow);
    QAction* parented = module.addAction("Later");
    EXPECT_EQ(parented->parent(), &window);
    // The window lives on the stack, so it is taken out of the manager before it goes. It is
    // destroyed before the module, which was declared earlier, and takes the action "Later" with
    // it; the module's destructor then meets an action that no longer exists.
    WidgetManager()->reset();
}

TEST(ModuleInterface, ToolbarAndItsToggleActionFollowEachOther)
{
    CTestModule module(ModuleTypeDravo, "Dravo");
    QMainWindow window;
    QToolBar* bar = module.addToolbar("Run Toolbar", Qt::LeftToolBarArea, "Run");
    QToolBar* second = module.addToolbar("Create Toolbar", Qt::TopToolBarArea, "Create");
    window.addToolBar(Qt::LeftToolBarArea, bar);
    window.addToolBar(Qt::TopToolBarArea, second);
    // A child widget counts as visible only while its window is shown, so the checks on the toggle
    // and on isVisible below need a shown window.
    window.show();
    QApplication::processEvents();

    EXPECT_EQ(bar->windowTitle(), QString("Run Toolbar"));
    // The object name is the title without its space.
    EXPECT_EQ(bar->objectName(), QString("RunToolbar"));
    EXPECT_EQ(second->objectName(), QString("CreateToolbar"));
    // The toolbar, area and action lists run in parallel, one entry per addToolbar call in call
    // order. These are ASSERTs because the lines below index into the action list.
    ASSERT_EQ(module.getToolBarList(), (QVector<QToolBar*>{bar, second}));
    ASSERT_EQ(module.getToolBarAreaList(), (QVector<Qt::ToolBarArea>{Qt::LeftToolBarArea, Qt::TopToolBarArea}));
    ASSERT_EQ(module.getToolBarActionList().size(), 2);
    QAction* toggle = module.getToolBarActionList().at(0);
    EXPECT_EQ(toggle->text(), QString("Run"));
    EXPECT_EQ(module.getToolBarActionList().at(1)->text(), QString("Create"));
    EXPECT_TRUE(toggle->isCheckable());
    EXPECT_TRUE(toggle->isChecked());

    // Both directions are tried: hiding the bar unchecks the action, then changing the action
    // shows and hides the bar.
    bar->hide();
    EXPECT_FALSE(toggle->isChecked());
    toggle->setChecked(true);
    EXPECT_TRUE(bar->isVisible());
    toggle->setChecked(false);
    EXPECT_TRUE(bar->isHidden());
}

TEST(ModuleInterface, HideWidgetsHidesTheModulesShare)
{
    CTestModule empty(ModuleTypePlot3D, "PLOT3D");
    // A module that has added nothing must get through this call with empty lists.
    empty.hideWidgets();

    CTestModule module(ModuleTypeDravo, "Dravo");
    QMainWindow window;
    QMenu* menu = module.addMenu("Dravo");
    QToolBar* bar = module.addToolbar("Run Toolbar", Qt::TopToolBarArea, "Run");
    QAction* own = module.addAction("Own");
    // The import and export actions belong to the test, not to the module, yet hideWidgets has to
    // hide them as well because they were handed over below.
    QAction importAction("Import", nullptr);
    QAction exportAction("Export", nullptr);
    QDockWidget* dock = new QDockWidget("Dock", &window);
    module.addDock(dock);
    module.addImportAction(&importAction);
    module.addExportAction(&exportAction);
    window.menuBar()->addMenu(menu);
    window.addToolBar(bar);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    window.show();
    QApplication::processEvents();
    ASSERT_TRUE(dock->isVisible());

    module.hideWidgets();
    EXPECT_FALSE(menu->menuAction()->isVisible());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_FALSE(module.getToolBarActionList().at(0)->isVisible());
    EXPECT_TRUE(dock->isHidden());
    EXPECT_FALSE(importAction.isVisible());
    EXPECT_FALSE(exportAction.isVisible());
    EXPECT_FALSE(own->isVisible());
    // Hiding leaves the registrations in place, so the toolbar's area is still listed.
    EXPECT_EQ(module.getToolBarAreaList().size(), 1);
    // The menu bar does not take ownership of a menu given to addMenu, so the test deletes it.
    delete menu;
}

TEST(ModuleInterface, DestructorSchedulesItsActionsAndDeletesTheWidgetsNoWindowTook)
{
    QPointer<QAction> action;
    QPointer<QAction> gone;
    QPointer<QToolButton> button;
    QPointer<QToolBar> taken;
    // Declared outside the block so that it outlives the module and keeps the toolbar it is given.
    QWidget window;
    {
        CTestModule module(ModuleTypeDravo, "Dravo");
        action = module.addAction("Run");
        gone = module.addAction("Gone");
        button = module.addToolButton();
        taken = module.addToolbar("Run", Qt::TopToolBarArea, "Run Toolbar");
        taken->setParent(&window);
        delete gone.data();  // deleted elsewhere first: the module must not touch it
    }
    // The module only schedules its actions for deletion, so this one still exists right after the
    // destructor.
    EXPECT_FALSE(action.isNull());
    // Deferred deletions wait for an event loop and none runs here, so they are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(action.isNull());
    EXPECT_TRUE(button.isNull());
    // The toolbar was moved under the window, which owns it now; the tool button had no parent and
    // went with the module.
    EXPECT_FALSE(taken.isNull());
}
