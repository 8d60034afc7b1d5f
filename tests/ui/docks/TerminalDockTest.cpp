/*
 * Checks that the terminal dock keeps its text box in step with the process output that the global
 * simulation manager stores for one simulation. The fixture registers two simulations and builds a
 * dock without a window; the tests append or clear output through the manager and read the box
 * back. Output changed while the manager's signals are blocked is stored but not announced, which
 * lets the tests tell an appended line from a refilled box.
 */
#include "common/CTestSimulation.h"
#include "framework/CSimulationManager.h"
#include "ui/docks/CTerminalDockWidget.h"
#include "ui/docks/DockWidth.h"
#include "ui/window/MainWindowFactories.h"
#include "ui/window/UiServices.h"

#include <QFontDatabase>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include <gtest/gtest.h>

#include <memory>

namespace
{
class TerminalDockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The manager is global, so simulations left by an earlier test are dropped before new ids
        // are taken.
        SimulationManager()->reset();
        m_nFirst = SimulationManager()->addSimulation(new CTestSimulation, 1);
        m_nSecond = SimulationManager()->addSimulation(new CTestSimulation, 1);
        m_pDock = std::make_unique<CTerminalDockWidget>();
    }
    void TearDown() override
    {
        // The dock goes before the reset, so it is no longer there to react to what the reset
        // changes.
        m_pDock.reset();
        SimulationManager()->reset();
    }
    // The box joins its lines with a newline and puts none at the end, so two lines read as
    // "a\nb".
    QString shown() const { return m_pDock->findChild<QPlainTextEdit*>("m_pTextBox")->toPlainText(); }
    static void append(qint64 id, const QStringList& lines)
    {
        for (const QString& line : lines)
            SimulationManager()->appendSimulationProcessOutput(id, line);
    }

    qint64 m_nFirst = -1;
    qint64 m_nSecond = -1;
    std::unique_ptr<CTerminalDockWidget> m_pDock;
};

TEST_F(TerminalDockTest, TheFormIsAReadOnlyUnwrappedFixedWidthBoxAtTheBottom)
{
    EXPECT_EQ(m_pDock->objectName(), "CTerminalDockWidget");
    EXPECT_EQ(m_pDock->windowTitle(), "Terminal Output");
    EXPECT_EQ(m_pDock->getDockArea(), Qt::BottomDockWidgetArea);
    EXPECT_EQ(dockContents(m_pDock.get())->objectName(), "dockWidgetContents");
    auto* box = m_pDock->findChild<QPlainTextEdit*>("m_pTextBox");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_FALSE(box->backgroundVisible());
    EXPECT_EQ(box->font().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    EXPECT_EQ(m_pDock->getSimulationId(), -1);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(TerminalDockTest, NewLinesOfTheShownSimulationAreAppendedAndOthersIgnored)
{
    append(m_nFirst, {"a", "b"});
    m_pDock->setSimulationId(m_nFirst);
    EXPECT_EQ(shown(), "a\nb");
    append(m_nFirst, {"c"});
    EXPECT_EQ(shown(), "a\nb\nc");
    append(m_nSecond, {"other"});
    EXPECT_EQ(shown(), "a\nb\nc");
    // The same id again does not refill the box: a line added silently stays unseen.
    {
        const QSignalBlocker blocker(SimulationManager());
        append(m_nFirst, {"d"});
    }
    m_pDock->setSimulationId(m_nFirst);
    EXPECT_EQ(shown(), "a\nb\nc");
    // Going to another id and back does refill the box, which brings up the silently added "d".
    m_pDock->setSimulationId(m_nSecond);
    EXPECT_EQ(shown(), "other");
    m_pDock->setSimulationId(m_nFirst);
    EXPECT_EQ(shown(), "a\nb\nc\nd");
}

TEST_F(TerminalDockTest, AShorterOutputStartsTheBoxOver)
{
    m_pDock->setSimulationId(m_nFirst);
    append(m_nFirst, {"old 1", "old 2", "old 3"});
    SimulationManager()->clearSimulationProcessOutput(m_nFirst);
    EXPECT_TRUE(shown().isEmpty());
    append(m_nFirst, {"new 1"});
    EXPECT_EQ(shown(), "new 1");
    // A shorter list announced at once (no empty step) shows only the new list.
    {
        const QSignalBlocker blocker(SimulationManager());
        append(m_nFirst, {"new 2", "new 3"});
    }
    // The box holds one line and the stored list now has four, so this one announcement has to
    // bring in the two silent lines as well.
    SimulationManager()->appendSimulationProcessOutput(m_nFirst, "new 4");
    EXPECT_EQ(shown(), "new 1\nnew 2\nnew 3\nnew 4");
    {
        // The box holds four lines here, and the next announcement finds a list of three.
        const QSignalBlocker blocker(SimulationManager());
        SimulationManager()->clearSimulationProcessOutput(m_nFirst);
        append(m_nFirst, {"next 1", "next 2"});
    }
    SimulationManager()->appendSimulationProcessOutput(m_nFirst, "next 3");
    EXPECT_EQ(shown(), "next 1\nnext 2\nnext 3");
}

TEST_F(TerminalDockTest, ASimulationWithoutOutputShowsAnEmptyBox)
{
    append(m_nFirst, {"a"});
    for (qint64 id : {qint64(-1), qint64(99), m_nSecond}) {
        SCOPED_TRACE(id);
        // The box is given a line first; otherwise it could be empty without the switch having
        // cleared it.
        m_pDock->setSimulationId(m_nFirst);
        m_pDock->setSimulationId(id);
        EXPECT_TRUE(shown().isEmpty());
    }
}

TEST_F(TerminalDockTest, TheDockStaysOpenAndFollowsTheActiveSimulation)
{
    QMainWindow window;
    // The window owns this dock as its child and deletes it, so no smart pointer is used.
    auto* dock = new CTerminalDockWidget(&window);
    window.addDockWidget(dock->getDockArea(), dock);
    window.show();
    append(m_nSecond, {"run"});
    dock->setViewSimulationId(-1, m_nSecond);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(dock->getSimulationId(), m_nSecond);
    EXPECT_EQ(dock->findChild<QPlainTextEdit*>("m_pTextBox")->toPlainText(), "run");
    // hideDock leaves this dock open, while the plain hide of the widget closes it until
    // showTerminal.
    dock->hideDock();
    EXPECT_TRUE(dock->isVisible());
    dock->hide();
    dock->showTerminal();
    EXPECT_TRUE(dock->isVisible());
}

TEST_F(TerminalDockTest, TheMainWindowMakesTheTerminalDock)
{
    MainWindowFactories()->reset();
    installUiServices();
    std::unique_ptr<CDockWidget> dock(MainWindowFactories()->createDock(DockTerminal, nullptr));
    EXPECT_NE(dynamic_cast<CTerminalDockWidget*>(dock.get()), nullptr);
    MainWindowFactories()->reset();
}
} // namespace
