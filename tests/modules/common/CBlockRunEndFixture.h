#pragma once

// The block module's window with real solver processes, started through
// "Start Run..." and the run dialog: locally (a solver program in the folder
// "work") or on a fake remote computer whose runs the test ends. The terminal
// dock's lines are what the user reads of a run; "Start Run..." follows
// whether a run is live. The settings the run dialog stores are no undoable
// step: Undo and Redo of another edit leave them as they are.

#include "modules/common/CBlockWindowFixture.h"

#include "modules/common/BlockPlacementSteps.h"
#include "modules/common/RunDialogGridUpload.h"

#include "common/CFakeRemoteConnection.h"
#include "common/WaitFor.h"
#include "framework/CPreferences.h"
#include "framework/IProcess.h"
#include "remote/RemoteServices.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

template <class Traits> class CBlockRunEndFixture : public CBlockWindowFixture<Traits>
{
protected:
    using Base = CBlockWindowFixture<Traits>;

    void SetUp() override
    {
        Base::SetUp();
        m_pWorld = std::make_shared<SFakeRemoteWorld>();
        std::shared_ptr<SFakeRemoteWorld> world = m_pWorld;
        setRemoteConnectionFactory([world] { return new CFakeRemoteConnection(world); });
        installRemoteServices();
    }
    void TearDown() override
    {
        Base::TearDown();
        setProcessFactory(nullptr);
        setRemoteConnectionFactory(nullptr);
    }

    // The window, its simulation and a block; for a remote run, the server
    // "n1" with 2 processes, its working directory, solver and the block's grid.
    bool prepare(bool remote)
    {
        if (!Base::openWindow() || !Base::addBlock())
            return false;
        if (!remote)
            return QDir().mkpath(Base::m_Folder.filePath("work"));
        const qint64 server = Preferences()->addRemoteServer("n1", "host", 22, "u", 1, "", "/key");
        m_pWorld->reachable.insert(server);
        m_pWorld->directories["/home/u/"] = QStringList("run");
        m_pWorld->addFile("/opt/solver");
        m_pWorld->addFile("/home/u/run/grids/wing.cgns");
        Base::m_pSimulation->getItemList(0).value(0)->setGridRemoteFileName("/home/u/run/grids/wing.cgns");
        Base::m_pSimulation->setRemoteServerIdList({server});
        Base::m_pSimulation->setRemoteServerProcessCountList({2});
        return true;
    }
    // "Start Run..." with the run dialog filled: local with the solver program, or remote.
    void startRun(bool remote, const QString& solver = QString())
    {
        const QString work = remote ? QString("/home/u/run") : Base::m_Folder.filePath("work");
        const QString solverPath = remote ? QString("/opt/solver") : solver;
        TestPrompt().answerDialog([=](QDialog* dialog) {
            dialog->findChild<QComboBox*>("m_pServerCB")->setCurrentIndex(remote ? 1 : 0);
            const QStringList names{"m_pWorkingDirectoryE", "m_pSolverPathE"};
            const QStringList texts{work, solverPath};
            for (int i = 0; i < 2; ++i) {
                auto* edit = dialog->findChild<QLineEdit*>(names.at(i));
                edit->setText(texts.at(i));
                emit edit->editingFinished();
            }
            dialog->findChild<QPushButton*>("m_pStartB")->click();
            return dialog->result();
        });
        Base::moduleAction("Start Run...")->trigger();
    }
    // The connection of the last remote run, or null.
    CFakeRemoteConnection* lastRunConnection() const
    {
        return m_pWorld->runs.isEmpty() ? nullptr
                                        : dynamic_cast<CFakeRemoteConnection*>(m_pWorld->runs.last().connection.data());
    }
    QStringList terminalLines() const { return ::terminalLines(Base::m_pWindow.get()); }

    // A local stand-in solver that ends with exit status 3.
    void checkLocalRunEndsWithItsStatus(const QString& solver)
    {
        ASSERT_TRUE(prepare(false));
        startRun(false, solver);
        auto* simulation = Base::m_pSimulation;
        ASSERT_TRUE(waitFor([&] { return simulation->getRunEnd().kind != RunEndNone; }, kSolverWait));
        EXPECT_FALSE(simulation->getIsRunning());
        EXPECT_EQ(simulation->getRunEnd().kind, RunEndExited);
        EXPECT_EQ(simulation->getRunEnd().status, 3);
        const QStringList lines = terminalLines();
        EXPECT_TRUE(lines.contains("stand-in solver 1 --f inputfile")) << lines.join('\n').toStdString();
        EXPECT_EQ(lines.last(), "Run ended with exit status 3");
        EXPECT_FALSE(Base::moduleAction("Stop Run")->isEnabled());
    }
    // Prepares and starts a remote run and waits until it runs; gives the connection that runs it.
    CFakeRemoteConnection* startRunningRemotely()
    {
        if (!prepare(true))
            return nullptr;
        startRun(true);
        auto* simulation = Base::m_pSimulation;
        if (!waitFor([&] { return simulation->getProcess()->getProcessState() == QProcess::Running; }))
            return nullptr;
        return lastRunConnection();
    }
    // A remote run that ends with exit status 3, then one killed through "Stop Run".
    void checkRemoteRunEndsWithItsStatusOrKilled()
    {
        CFakeRemoteConnection* connection = startRunningRemotely();
        ASSERT_TRUE(connection);
        auto* simulation = Base::m_pSimulation;
        EXPECT_TRUE(Base::moduleAction("Stop Run")->isEnabled());
        connection->endRun(m_pWorld->runs.last().id, "step 1\nstep 2 failed", 3);
        EXPECT_FALSE(simulation->getIsRunning());
        EXPECT_EQ(simulation->getRunEnd().kind, RunEndExited);
        EXPECT_EQ(simulation->getRunEnd().status, 3);
        EXPECT_EQ(terminalLines(), QStringList({"step 1", "step 2 failed", "Run ended with exit status 3"}));

        startRun(true);
        ASSERT_TRUE(waitFor([&] { return simulation->getProcess()->getProcessState() == QProcess::Running; }));
        EXPECT_EQ(simulation->getRunEnd().kind, RunEndNone);
        TestPrompt().answer(QString("Kill Run (without saving data)"));
        Base::moduleAction("Stop Run")->trigger();
        EXPECT_FALSE(simulation->getIsRunning());
        EXPECT_EQ(simulation->getRunEnd().kind, RunEndKilled);
        EXPECT_EQ(terminalLines(), QStringList({"Run killed"}));
        EXPECT_EQ(m_pWorld->runs.size(), 2);
    }

    // A remote run whose connection breaks: the terminal says so and that the run's state on the
    // server is unknown, never an exit status, then why, naming the server; a new run can start.
    void checkALostRemoteRunSaysSo()
    {
        CFakeRemoteConnection* connection = startRunningRemotely();
        ASSERT_TRUE(connection);
        auto* simulation = Base::m_pSimulation;
        m_pWorld->error = "The connection to u@host:22 was lost: Socket error: disconnected";
        connection->loseRun(m_pWorld->runs.last().id, "step 1\n");
        EXPECT_FALSE(simulation->getIsRunning());
        EXPECT_EQ(simulation->getRunEnd().kind, RunEndLost);
        EXPECT_EQ(terminalLines(), QStringList({"step 1",
                                                "Run ended: the connection to the remote server was lost; the state "
                                                "of the run on the server is unknown",
                                                m_pWorld->error}));
        EXPECT_TRUE(Base::moduleAction("Start Run...")->isEnabled());
    }

    // "Stop Run (save data)" of a remote run whose server cannot be reached any more: one box, the
    // connection's own when it told why, else one naming the server; the run goes on.
    void checkAStopThatCannotConnectShowsOneBox()
    {
        ASSERT_TRUE(startRunningRemotely());
        auto* simulation = Base::m_pSimulation;
        const QSet<qint64> reachable = m_pWorld->reachable;
        m_pWorld->reachable.clear();
        for (const bool told : {true, false}) {
            SCOPED_TRACE(told ? "told by the connection" : "told by the stop");
            m_pWorld->connectFailureTold = told;
            TestPrompt().clear();
            TestPrompt().answer(QString("Stop Run (save data)"));
            Base::moduleAction("Stop Run")->trigger();
            QStringList messages;
            for (const SPromptCall& call : TestPrompt().calls())
                if (call.kind == "message")
                    messages << call.title + "|" + call.text;
            const QString box = "Connection|Failed to connect to remote server u@host:22";
            EXPECT_EQ(messages, told ? QStringList() : QStringList(box));
            // No instruction file was written.
            for (const QString& path : m_pWorld->uploads.keys())
                EXPECT_FALSE(path.endsWith(".ins")) << path.toStdString();
            EXPECT_TRUE(simulation->getIsRunning());
        }
        m_pWorld->reachable = reachable;
        m_pWorld->connectFailureTold = false;
    }

    // "Stop Run" (Kill) chosen while the run process still connects to the server, its preparation
    // done: the start is cancelled, nothing runs on the server, the terminal says so, and the next
    // start runs.
    void checkAKillWhileConnectingCancelsTheStart()
    {
        ASSERT_TRUE(prepare(true));
        auto* simulation = Base::m_pSimulation;
        bool killed = false;
        // The connect of the run process (the simulation already counts as running) is waited for
        // in an event loop: the user's choice comes meanwhile.
        m_pWorld->duringCall = [&] {
            if (killed || !m_pWorld->calls.last().startsWith("connect") || !simulation->getIsRunning())
                return;
            killed = true;
            TestPrompt().answer(QString("Kill Run (without saving data)"));
            Base::moduleAction("Stop Run")->trigger();
        };
        startRun(true);
        m_pWorld->duringCall = nullptr;
        ASSERT_TRUE(killed);
        EXPECT_FALSE(simulation->getIsRunning());
        EXPECT_EQ(simulation->getRunEnd().kind, RunEndCancelled);
        EXPECT_EQ(terminalLines(),
                  QStringList("Run cancelled: killed while connecting to the remote server; nothing was started"));
        EXPECT_TRUE(m_pWorld->runs.isEmpty()) << m_pWorld->calls.join('\n').toStdString();
        // Only the stop's question was put: no failed connection is told.
        QStringList messages;
        for (const SPromptCall& call : TestPrompt().calls())
            if (call.kind == "message")
                messages << call.title + "|" + call.text;
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        EXPECT_TRUE(Base::moduleAction("Start Run...")->isEnabled());

        startRun(true);
        ASSERT_TRUE(waitFor([&] { return simulation->getProcess()->getProcessState() == QProcess::Running; }));
        EXPECT_EQ(m_pWorld->runs.size(), 1);
    }

    // "Start Run..." of the Simulation menu while a local stand-in run is live: disabled; enabled
    // again once the run is killed.
    void checkStartRunIsDisabledWhileTheRunIsLive(const QString& solver)
    {
        ASSERT_TRUE(prepare(false));
        QMenu* menu = topMenu(Base::m_pWindow.get(), "Simulation");
        QAction* start = menu ? menuAction(menu, "Start Run...") : nullptr;
        ASSERT_TRUE(start);
        EXPECT_TRUE(start->isEnabled());
        QFile wait(Base::m_Folder.filePath("work/stand-in.wait"));
        ASSERT_TRUE(wait.open(QIODevice::WriteOnly));
        wait.close();
        auto* simulation = Base::m_pSimulation;
        startRun(false, solver);
        ASSERT_TRUE(waitFor([&] { return simulation->getProcess()->getProcessState() == QProcess::Running; },
                            kSolverWait));
        EXPECT_FALSE(start->isEnabled());
        TestPrompt().answer(QString("Kill Run (without saving data)"));
        menuAction(menu, "Stop Run")->trigger();
        ASSERT_TRUE(waitFor([&] { return !simulation->getIsRunning(); }, kSolverWait));
        EXPECT_EQ(simulation->getRunEnd().kind, RunEndKilled);
        EXPECT_TRUE(start->isEnabled());
    }

    // The run settings as "Start Run..." shows them, the dialog cancelled: processes, balance,
    // server, working directory, solver path and the remote grid of each block.
    QStringList shownRunSettings()
    {
        QStringList shown;
        TestPrompt().answerDialog([&shown](QDialog* dialog) {
            shown << QString::number(dialog->findChild<QSpinBox*>("m_pProcessCountE")->value())
                  << dialog->findChild<QComboBox*>("m_pPerformanceBalanceCB")->currentText()
                  << dialog->findChild<QComboBox*>("m_pServerCB")->currentText()
                  << dialog->findChild<QLineEdit*>("m_pWorkingDirectoryE")->text()
                  << dialog->findChild<QLineEdit*>("m_pSolverPathE")->text();
            auto* table = dialog->findChild<QTableWidget*>("m_pLocalRemoteGridTable");
            for (int row = 0; row < table->rowCount(); ++row)
                if (auto* cell = qobject_cast<CCustomDataWidget*>(table->cellWidget(row, 1)))
                    shown << cell->getLineEdit(0)->text();
            dialog->findChild<QPushButton*>("m_pCancelB")->click();
            return dialog->result();
        });
        Base::moduleAction("Start Run...")->trigger();
        return shown;
    }
    // An edit (the block translated), then run settings stored through "Start Run...": 3 processes,
    // high memory, a remote run with the block's grid uploaded. Edit > Undo takes the edit back and
    // Edit > Redo does it again; the run settings stay as stored.
    void checkRunSettingsSurviveUndoAndRedo()
    {
        ASSERT_TRUE(prepare(false));
        CMainWindow* window = Base::m_pWindow.get();
        BlockPlacementSteps::translate(window, "0 5 0");
        auto* simulation = Base::m_pSimulation;
        ASSERT_EQ(simulation->getUndoCount(), 2);
        TestPrompt().answerDialog([](QDialog* dialog) {
            dialog->findChild<QSpinBox*>("m_pProcessCountE")->setValue(3);
            dialog->findChild<QComboBox*>("m_pPerformanceBalanceCB")->setCurrentIndex(2);
            auto* solver = dialog->findChild<QLineEdit*>("m_pSolverPathE");
            solver->setText("/opt/solver");
            emit solver->editingFinished();
            dialog->findChild<QPushButton*>("m_pCancelB")->click();
            return dialog->result();
        });
        Base::moduleAction("Start Run...")->trigger();
        const QStringList uploaded = uploadEveryBlockGrid(Base::moduleAction("Start Run..."), *simulation, *m_pWorld);
        ASSERT_EQ(uploaded, QStringList({gridUploadRunFolder() + "/grids/wing.cgns"}));
        const QStringList stored{"3", "High memory & speed", "Remote (4 processes)", gridUploadRunFolder(),
                                 "/opt/solver", gridUploadRunFolder() + "/grids/wing.cgns"};
        ASSERT_EQ(shownRunSettings(), stored);

        BlockPlacementSteps::editEntry(window, "Undo");
        EXPECT_EQ(simulation->getUndoCount(), 1);
        EXPECT_EQ(simulation->getRedoCount(), 1);
        EXPECT_EQ(shownRunSettings(), stored);
        BlockPlacementSteps::editEntry(window, "Redo");
        EXPECT_EQ(simulation->getUndoCount(), 2);
        EXPECT_EQ(shownRunSettings(), stored);
        EXPECT_EQ(simulation->getRemoteServerProcessCountList(), QVector<qint64>{4});
    }

    std::shared_ptr<SFakeRemoteWorld> m_pWorld;
};
