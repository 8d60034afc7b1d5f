// Dravo runs in the real main window: the stand-in solver started through
// "Start Run..." ends with exit status 3, or is killed through "Stop Run"; the
// terminal dock's last line and the simulation say which. "Start Run..." is
// disabled while a run is live, and "Exit" and a complete restart ask before
// they end a live run or drop unsaved edits.

#include "modules/dravo/CDravoWindowFixture.h"

#include "common/QtPrinters.h"
#include "common/WaitFor.h"
#include "framework/IProcess.h"
#include "modules/dravo/module/CDravoModule.h"
#include "remote/RemoteServices.h"
#include "ui/widgets/CTabBar.h"
#include "ui/widgets/CTabWidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

namespace
{
class CDravoRunEndWindowTest : public CDravoWindowFixture
{
protected:
    void SetUp() override
    {
        // Real solver processes for the simulation the fixture makes.
        installRemoteServices();
        CDravoWindowFixture::SetUp();
        m_sSavedDefault = CDravoModule::getDefaultDravoExectuable();
        CDravoModule::setDefaultDravoExecutable(TAVLO_STAND_IN_SOLVER);
        m_pSimulation->setSolverPath(TAVLO_STAND_IN_SOLVER);
        m_pSimulation->setFileName(m_Folder.filePath("case.tavlo"));
        TestPrompt().clear();
    }
    void TearDown() override
    {
        CDravoModule::setDefaultDravoExecutable(m_sSavedDefault);
        CDravoWindowFixture::TearDown();
        setProcessFactory(nullptr);
        TestPrompt().clear();
    }
    QAction* moduleAction(const QString& text) const
    {
        return findAction(ModuleManager()->getModule(qint64(ModuleTypeDravo))->getActionList().toList(), text);
    }
    // "Start Run..." with the start dialog confirmed as it opens.
    void startRun()
    {
        TestPrompt().answerDialog([](QDialog* dialog) {
            dialog->findChild<QPushButton*>("m_pStartB")->click();
            return dialog->result();
        });
        moduleAction("Start Run...")->trigger();
    }
    QStringList terminalLines() const { return ::terminalLines(m_pWindow.get()); }
    // Makes the stand-in solver wait until it is killed (true) or end at once (false).
    void holdSolver(bool hold)
    {
        QFile wait(m_Folder.filePath("stand-in.wait"));
        if (hold)
            ASSERT_TRUE(wait.open(QIODevice::WriteOnly));
        else
            ASSERT_TRUE(!wait.exists() || wait.remove());
    }
    // A new Dravo simulation made through the window's File entry, now active.
    CDravoSimulation* newSimulation()
    {
        findAction(m_pWindow->getActionList(), ModuleManager()->getModule(qint64(ModuleTypeDravo))->getModuleName())
            ->trigger();
        return dynamic_cast<CDravoSimulation*>(SimulationManager()->getSimulation(m_pWindow->getActiveSimulationId(-1)));
    }
    static QStringList questions()
    {
        QStringList texts;
        for (const SPromptCall& call : TestPrompt().calls())
            texts << call.title + ": " + call.text;
        return texts;
    }

    QString m_sSavedDefault;
};
} // namespace

TEST_F(CDravoRunEndWindowTest, ARunThatFailsSaysItsExitStatus)
{
    startRun();
    ASSERT_TRUE(waitFor([&] { return m_pSimulation->getRunEnd().kind != RunEndNone; }, kSolverWait));
    EXPECT_FALSE(m_pSimulation->getIsRunning());
    EXPECT_EQ(m_pSimulation->getRunEnd().kind, RunEndExited);
    EXPECT_EQ(m_pSimulation->getRunEnd().status, 3);
    // The solver's two channels in the order it printed them.
    const QStringList lines = terminalLines();
    EXPECT_EQ(lines.mid(lines.size() - 4),
              QStringList({"stand-in solver -f input_file -parallel 1 1", "stand-in solver stops on purpose",
                           "stand-in solver writes no results", "Run ended with exit status 3"}))
        << lines.join('\n').toStdString();
    EXPECT_FALSE(moduleAction("Stop Run")->isEnabled());

    // The next run starts afresh: while it runs the simulation has no end to tell.
    QFile wait(m_Folder.filePath("stand-in.wait"));
    ASSERT_TRUE(wait.open(QIODevice::WriteOnly));
    wait.close();
    startRun();
    ASSERT_TRUE(waitFor([&] { return terminalLines().contains("stand-in solver stops on purpose"); }, kSolverWait));
    EXPECT_TRUE(m_pSimulation->getIsRunning());
    EXPECT_EQ(m_pSimulation->getRunEnd().kind, RunEndNone);
    EXPECT_FALSE(terminalLines().contains("Run ended with exit status 3"));

    // Stop Run > "Kill Run (without saving data)".
    TestPrompt().answer(QString("Kill Run (without saving data)"));
    moduleAction("Stop Run")->trigger();
    ASSERT_TRUE(waitFor([&] { return !m_pSimulation->getIsRunning(); }, kSolverWait));
    EXPECT_EQ(m_pSimulation->getRunEnd().kind, RunEndKilled);
    EXPECT_EQ(terminalLines().last(), "Run killed");
    EXPECT_FALSE(terminalLines().contains("Process crashed"));
}

TEST_F(CDravoRunEndWindowTest, StartRunIsDisabledWhileTheRunIsLive)
{
    QAction* start = menuAction({"Simulation", "Start Run..."});
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->isEnabled());

    holdSolver(true);
    startRun();
    ASSERT_TRUE(waitFor([&] { return m_pSimulation->getIsRunning(); }, kSolverWait));
    EXPECT_FALSE(start->isEnabled());
    EXPECT_FALSE(trigger({"Simulation", "Start Run..."}));

    // Another simulation may start its own run; back on the live one it may not.
    CDravoSimulation* other = newSimulation();
    ASSERT_TRUE(other && other != m_pSimulation);
    EXPECT_TRUE(start->isEnabled());
    auto* tabs = m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList");
    ASSERT_TRUE(tabs);
    tabs->setCurrentIndex(tabs->getTabBar()->getSimulationIdList().indexOf(m_pSimulation->getId()));
    ASSERT_EQ(m_pWindow->getActiveSimulationId(-1), m_pSimulation->getId());
    EXPECT_FALSE(start->isEnabled());

    // Enabled again when the run is killed, and when a run ends on its own.
    TestPrompt().answer(QString("Kill Run (without saving data)"));
    ASSERT_TRUE(trigger({"Simulation", "Stop Run"}));
    ASSERT_TRUE(waitFor([&] { return !m_pSimulation->getIsRunning(); }, kSolverWait));
    EXPECT_TRUE(start->isEnabled());
    holdSolver(false);
    startRun();
    ASSERT_TRUE(waitFor([&] { return m_pSimulation->getRunEnd().kind == RunEndExited; }, kSolverWait));
    EXPECT_TRUE(start->isEnabled());
}

TEST_F(CDravoRunEndWindowTest, ExitAsksWhatClosingTheWindowAsksAndNoKeepsEverything)
{
    // "A" is saved and its run is live; "B" holds an unsaved edit.
    m_pSimulation->setName("A");
    holdSolver(true);
    startRun();
    ASSERT_TRUE(waitFor([&] { return m_pSimulation->getIsRunning(); }, kSolverWait));
    CModuleInterface* module = ModuleManager()->getModule(qint64(ModuleTypeDravo));
    ASSERT_TRUE(module->startSaveSimulation(m_pSimulation->getFileName(), m_pSimulation->getId()));
    CDravoSimulation* second = newSimulation();
    ASSERT_TRUE(second && second != m_pSimulation);
    second->setName("B");
    second->setBoardCount(4);
    const QByteArray unsaved = second->saveToByteArray();
    const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
    ASSERT_EQ(ids.size(), 2);
    const QStringList both{
        "Close Simulation: Closing simulation 'A' (" + m_Folder.filePath("case.tavlo") +
            ") will terminate its run. Continue?",
        "Close Simulation: Simulation 'B' (never saved) data is not saved. Continue?"};
    QSettings settings(QSettings::UserScope, "MORVEK", "TAVLO");
    // Whether the simulations, the live run, the unsaved edit and the window are all still there.
    auto kept = [&](const char* what) {
        SCOPED_TRACE(what);
        if (SimulationManager()->getSimulationIdList() != ids) {
            ADD_FAILURE() << "the simulations were closed";
            return false;
        }
        EXPECT_TRUE(m_pSimulation->getIsRunning());
        EXPECT_EQ(second->saveToByteArray(), unsaved);
        EXPECT_NE(second->getSavedDataByteArray(), unsaved);
        EXPECT_EQ(WidgetManager()->getWidget(WidgetMainWindow), m_pWindow.get());
        EXPECT_FALSE(m_pWindow->getActionList().isEmpty());
        settings.sync();
        EXPECT_FALSE(settings.contains("mainwindowgeometry"));
        return true;
    };

    // Closing the window: Yes to "A", No to "B".
    TestPrompt().clear();
    TestPrompt().answer(int(PromptButton::Yes));
    TestPrompt().answer(int(PromptButton::No));
    QCloseEvent close;
    QCoreApplication::sendEvent(m_pWindow.get(), &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_EQ(questions(), both);
    ASSERT_TRUE(kept("window close"));

    // File > Exit asks the same; No to the first question keeps everything.
    TestPrompt().clear();
    TestPrompt().answer(int(PromptButton::No));
    ASSERT_TRUE(trigger({"File", "Exit"}));
    EXPECT_EQ(questions(), both.mid(0, 1));
    ASSERT_TRUE(kept("Exit, No"));

    // Ctrl+Q: Yes to "A" and No to "B" still keeps "A" running.
    m_pWindow->show();
    QApplication::setActiveWindow(m_pWindow.get());
    TestPrompt().clear();
    TestPrompt().answer(int(PromptButton::Yes));
    TestPrompt().answer(int(PromptButton::No));
    QTest::keyClick(m_pWindow.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(questions(), both);
    ASSERT_TRUE(kept("Ctrl+Q, Yes then No"));

    // Yes to both ends as before: the window state stored, the simulations closed.
    TestPrompt().clear();
    TestPrompt().answer(int(PromptButton::Yes));
    TestPrompt().answer(int(PromptButton::Yes));
    const QByteArray geometry = m_pWindow->saveGeometry();
    const QByteArray state = m_pWindow->saveState(0);
    QTimer::singleShot(0, menuAction({"File", "Exit"}), &QAction::trigger);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(questions(), both);
    settings.sync();
    EXPECT_EQ(settings.value("mainwindowgeometry").toByteArray(), geometry);
    EXPECT_EQ(settings.value("mainwindowstate").toByteArray(), state);
    EXPECT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
    EXPECT_EQ(WidgetManager()->getWidget(WidgetMainWindow), nullptr);
}

TEST_F(CDravoRunEndWindowTest, ACompleteRestartAsksWhatClosingAsksAndADamagedFileChangesNothing)
{
    // The file shows the saved case "A" alone; then "A" is closed.
    CModuleInterface* module = ModuleManager()->getModule(qint64(ModuleTypeDravo));
    m_pSimulation->setName("A");
    ASSERT_TRUE(module->startSaveSimulation(m_pSimulation->getFileName(), m_pSimulation->getId()));
    const QString restart = m_Folder.filePath("a.crst");
    TestPrompt().answer(restart);
    ASSERT_TRUE(trigger({"File", "Export", "Restart", "Complete"}));
    QFile file(restart);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    TestPrompt().answer(int(PromptButton::Yes));
    closeFirstSimulationTab(m_pWindow.get());
    ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());

    // "R" is saved and runs the stand-in solver; "E" has Mach 0.35 and is not saved.
    CDravoSimulation* running = newSimulation();
    ASSERT_TRUE(running);
    running->setName("R");
    running->setSolverPath(TAVLO_STAND_IN_SOLVER);
    running->setFileName(m_Folder.filePath("r.tavlo"));
    holdSolver(true);
    startRun();
    ASSERT_TRUE(waitFor([&] { return running->getIsRunning(); }, kSolverWait));
    ASSERT_TRUE(module->startSaveSimulation(running->getFileName(), running->getId()));
    CDravoSimulation* edited = newSimulation();
    ASSERT_TRUE(edited);
    edited->setName("E");
    edited->getSolver().setFlowMach(0.35);
    const QByteArray unsaved = edited->saveToByteArray();
    ASSERT_NE(edited->getSavedDataByteArray(), unsaved);
    const QVector<qint64> ids{running->getId(), edited->getId()};
    ASSERT_EQ(SimulationManager()->getSimulationIdList(), ids);
    auto* tabs = m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList");
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->getTabBar()->getSimulationIdList(), ids);
    const auto messages = [] {
        QStringList texts;
        for (const SPromptCall& call : TestPrompt().calls())
            if (call.kind == "message")
                texts << call.title + ": " + call.text;
        return texts;
    };
    // The simulations, the run, the edit and the tabs as they were.
    const auto kept = [&] {
        if (SimulationManager()->getSimulationIdList() != ids)
            return ::testing::AssertionFailure() << "the simulations were closed";
        if (!running->getIsRunning())
            return ::testing::AssertionFailure() << "the run was ended";
        if (edited->saveToByteArray() != unsaved)
            return ::testing::AssertionFailure() << "the edit was lost";
        if (tabs->getTabBar()->getSimulationIdList() != ids || m_pWindow->getActiveSimulationId(-1) != ids.last())
            return ::testing::AssertionFailure() << "the tabs changed";
        return ::testing::AssertionSuccess();
    };
    const auto import = [&](const QString& path, const QList<int>& answers) {
        TestPrompt().clear();
        TestPrompt().answer(path);
        for (int answer : answers)
            TestPrompt().answer(answer);
        return trigger({"File", "Import", "Restart", "Complete (Data and Display)"});
    };

    // Damaged files are told and change nothing, without a question.
    const QString notRead = "Complete Restart File: The file %1 was not read: %2.";
    const struct
    {
        const char* name;
        QByteArray bytes;
        QStringList messages;
    } damaged[] = {
        {"cut short", bytes.left(bytes.size() / 2),
         {notRead.arg(m_Folder.filePath("damaged.crst"), "it is cut short or damaged")}},
    };
    for (const auto& entry : damaged)
    {
        SCOPED_TRACE(entry.name);
        QFile copy(m_Folder.filePath("damaged.crst"));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
        copy.write(entry.bytes);
        copy.close();
        ASSERT_TRUE(import(copy.fileName(), {}));
        EXPECT_EQ(messages(), entry.messages);
        EXPECT_TRUE(kept());
    }

    // The questions of closing the tabs; any No keeps everything.
    const QStringList both{
        "Close Simulation: Closing simulation 'R' (" + m_Folder.filePath("r.tavlo") +
            ") will terminate its run. Continue?",
        "Close Simulation: Simulation 'E' (never saved) data is not saved. Continue?"};
    const struct
    {
        const char* name;
        QList<int> answers;
    } refused[] = {{"No", {PromptButton::No}}, {"Yes, then No", {PromptButton::Yes, PromptButton::No}}};
    for (const auto& entry : refused)
    {
        SCOPED_TRACE(entry.name);
        ASSERT_TRUE(import(restart, entry.answers));
        EXPECT_EQ(messages(), both.mid(0, entry.answers.size()));
        EXPECT_TRUE(kept());
    }

    // Yes to both: "R" and "E" close, the run ends, and "A" is back alone.
    ASSERT_TRUE(import(restart, {PromptButton::Yes, PromptButton::Yes}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(messages(), both);
    const QVector<qint64> after = SimulationManager()->getSimulationIdList();
    ASSERT_EQ(after.size(), 1);
    const ISimulation* reopened = SimulationManager()->getSimulation(after.first());
    EXPECT_EQ(reopened->getName(), "A");
    EXPECT_EQ(reopened->getFileName(), m_Folder.filePath("case.tavlo"));
    EXPECT_FALSE(reopened->getIsRunning());
    EXPECT_EQ(tabs->getTabBar()->getSimulationIdList(), after);
    EXPECT_EQ(m_pWindow->getActiveSimulationId(-1), after.first());
}
