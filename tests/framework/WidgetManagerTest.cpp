/*
 * Exercises the shared widget manager as the link between callers and the registered main window.
 * Calls made on the manager show up as text entries in the fake window's call list, and queries
 * return the ids set on that window. With no main window registered, or after it is destroyed, the
 * queries give -1 or null. The manager is shared by the tests, so the fixture resets it on both
 * sides of each one.
 */
#include "common/CFakeMainWindow.h"

#include "framework/CWidgetManager.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{
class WidgetManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { WidgetManager()->reset(); }
    // Runs after the test body, when windows on its stack are already destroyed.
    void TearDown() override { WidgetManager()->reset(); }
};
}

TEST_F(WidgetManagerTest, WithoutMainWindowForwardingDoesNothing)
{
    QWidget analysis;
    // A widget is registered, but under another role, so it must not stand in for the main window.
    WidgetManager()->addWidget(&analysis, WidgetAnalysisWindow);
    EXPECT_EQ(WidgetManager()->getActiveViewId(), -1);
    EXPECT_EQ(WidgetManager()->getActiveSimulationId(), -1);
    WidgetManager()->refreshView(-1, true, true);
    WidgetManager()->setStatusBar("text");
    WidgetManager()->showTerminal();
    WidgetManager()->blockViewDrawing(1, true);
    WidgetManager()->refreshDockTitle();
    WidgetManager()->setOGLMouseMode(2);
    EXPECT_EQ(WidgetManager()->getWidget(WidgetMainWindow), nullptr);
    EXPECT_EQ(WidgetManager()->getWidget(WidgetAnalysisWindow), &analysis);
}

TEST_F(WidgetManagerTest, RegistrationKeepsOneEntryAndItsFirstRole)
{
    CFakeMainWindow window;
    WidgetManager()->addWidget(&window, WidgetMainWindow);
    // The second registration of the same widget is ignored, so the analysis role stays unfilled.
    WidgetManager()->addWidget(&window, WidgetAnalysisWindow);
    EXPECT_EQ(WidgetManager()->getWidget(WidgetMainWindow), &window);
    EXPECT_EQ(WidgetManager()->getWidget(WidgetAnalysisWindow), nullptr);
    WidgetManager()->removeWidget(&window);
    // Removing a widget that is no longer registered must be harmless.
    WidgetManager()->removeWidget(&window);
    EXPECT_EQ(WidgetManager()->getWidget(WidgetMainWindow), nullptr);
}

TEST_F(WidgetManagerTest, ForwardsToTheMainWindow)
{
    CFakeMainWindow window;
    window.m_nActiveViewId = 4;
    window.m_nActiveSimulationId = 9;
    WidgetManager()->addWidget(&window, WidgetMainWindow);
    EXPECT_EQ(WidgetManager()->getActiveViewId(), 4);
    EXPECT_EQ(WidgetManager()->getActiveSimulationId(), 9);
    WidgetManager()->refreshView(-1, true, false);
    WidgetManager()->blockViewDrawing(3, true);
    WidgetManager()->setStatusBar("Ready");
    WidgetManager()->refreshDockTitle();
    WidgetManager()->showTerminal();
    WidgetManager()->setOGLMouseMode(5);
    // The whole list is compared, so order and number of calls count too; true and false appear as
    // 1 and 0.
    EXPECT_EQ(window.m_Calls, (QStringList{"refreshView -1 1 0", "block 3 1", "status Ready", "docks", "terminal",
                                           "mouse 5"}));
}

TEST_F(WidgetManagerTest, DestroyedMainWindowCountsAsNone)
{
    auto* window = new CFakeMainWindow;
    window->m_nActiveViewId = 4;
    WidgetManager()->addWidget(window, WidgetMainWindow);
    // Deleted without removeWidget, so the manager itself has to notice the destruction.
    delete window;
    EXPECT_EQ(WidgetManager()->getWidget(WidgetMainWindow), nullptr);
    EXPECT_EQ(WidgetManager()->getActiveViewId(), -1);

    // A window registered later under the same role is found.
    CFakeMainWindow next;
    next.m_nActiveViewId = 6;
    WidgetManager()->addWidget(&next, WidgetMainWindow);
    EXPECT_EQ(WidgetManager()->getWidget(WidgetMainWindow), &next);
    EXPECT_EQ(WidgetManager()->getActiveViewId(), 6);
}

TEST_F(WidgetManagerTest, ExitWithQuitEndsTheEventLoopWithCodeZero)
{
    CFakeMainWindow window;
    WidgetManager()->addWidget(&window, WidgetMainWindow);
    QObject guard;
    // Fires once exec() below is running, so the exit is asked for from inside the loop. With
    // guard as context, the pending five-second timer dies with this test and cannot end a later
    // loop.
    QTimer::singleShot(0, &guard, [] { WidgetManager()->startExit(true); });
    // Ends the loop with another code should the exit not do it.
    QTimer::singleShot(5000, &guard, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(window.m_Calls, QStringList{"exit"});
    // The window is still alive here, yet the exit has taken it out of the manager.
    EXPECT_EQ(WidgetManager()->getWidget(WidgetMainWindow), nullptr);
}
