// The Pelmo module in the real main window: a CGNS import from the File menu,
// a run of a stand-in solver started through the run dialog, and the stop
// menu's instruction file.

#include "common/CGNSFixtures.h"
#include "common/CScriptedPrompt.h"
#include "common/WaitFor.h"
#include "ui/WindowMenus.h"
#include "ui/WindowTestServices.h"

#include "framework/CSimulationManager.h"
#include "framework/IProcess.h"
#include "modules/pelmo/model/CPelmoSimulation.h"
#include "modules/pelmo/model/CUnsBlock.h"
#include "modules/pelmo/module/PelmoServices.h"
#include "remote/RemoteServices.h"
#include "selection/CSelectable.h"
#include "ui/window/CMainWindow.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// An unreadable or missing file gives an empty array, so a comparison with the expected text fails
// instead of the test crashing.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Holds the services and the scripted prompt around each test. The window is not built in SetUp:
// the test body makes it once the services are installed.
class CPelmoRunWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startWindowTest();
        installPelmoServices();
        installRemoteServices();
        TestPrompt().clear();
    }
    void TearDown() override
    {
        // The window goes first, while the test environment and the process factory are still in
        // place. The calls after it clear process-wide state that would otherwise reach the next
        // test.
        destroyInEventLoop(m_pWindow);
        endWindowTest();
        setProcessFactory(nullptr);
        TestPrompt().clear();
    }
    // Writes the grid to import. Its three conditions stand in unsorted order, so the import has
    // to sort them, and one of them has "Wall" in its name. A failed write is recorded, but the
    // path is still returned.
    QString writeWing()
    {
        SCGNSZone zone = cgnsTetrahedron(QString(), QString());
        zone.boundaries = {{"farfield", 3, 3}, {"Wall_upper", 2, 2}, {"SYM", 4, 4}};
        const QString path = m_Dir.filePath("wing.cgns");
        EXPECT_TRUE(writeCGNS(path, zone));
        return path;
    }

    // Declared before the window, so it is destroyed after it and the folder outlives anything the
    // window has open there.
    QTemporaryDir m_Dir;
    std::unique_ptr<CMainWindow> m_pWindow;
};
} // namespace

TEST_F(CPelmoRunWindowTest, ImportRunAndStopFromTheMenus)
{
    m_pWindow = std::make_unique<CMainWindow>();
    m_pWindow->show();
    QMenu* file = topMenu(m_pWindow.get(), "File");
    ASSERT_TRUE(file);
    menuAction(file, "Pelmo")->trigger();
    // An empty id list gives -1 here instead of an out-of-range read, and a failed cast gives
    // null, which the assertion below stops on.
    auto* simulation = dynamic_cast<CPelmoSimulation*>(
        SimulationManager()->getSimulation(SimulationManager()->getSimulationIdList().value(0, -1)));
    ASSERT_TRUE(simulation);
    // The id is kept because the last wait looks the simulation up again by id instead of relying
    // on this pointer.
    const qint64 id = simulation->getId();

    // File > Import > CGNS...: conditions sorted by name, the wall shaded, the others hidden.
    const QString grid = writeWing();
    QAction* cgns = menuAction(file, "CGNS...");
    ASSERT_TRUE(cgns);
    // The answer has to be queued before the action is triggered, since the file dialog asks for
    // it during trigger().
    TestPrompt().answer(grid);
    cgns->trigger();
    EXPECT_EQ(TestPrompt().calls().value(0).title, "Select CGNS File");
    EXPECT_EQ(simulation->getName(), "wing-Pelmo");
    EXPECT_EQ(Preferences()->getRecentDirectory(), m_Dir.path());
    auto* block = dynamic_cast<CUnsBlock*>(simulation->getItemList(0).value(0));
    ASSERT_TRUE(block);
    // Sorted by character code, where capitals come before small letters: "SYM", "Wall_upper",
    // then "farfield".
    const QStringList names{"SYM", "Wall_upper", "farfield"};
    // Condition numbers start at 1 and list positions at 0, so condition 2 is names.at(1),
    // "Wall_upper". It is the one expected to have type 0, be visible and show "[Wall]"; the other
    // two have type 4 and an empty type in the status text.
    for (qint64 bc = 1; bc <= 3; ++bc)
    {
        EXPECT_EQ(block->getBCName(bc), names.at(int(bc - 1)));
        EXPECT_EQ(block->getBCType(bc), bc == 2 ? 0 : 4);
        const QVector<ISelectable*> selectables = block->getBCSelectable(-1, bc);
        ASSERT_FALSE(selectables.isEmpty());
        const auto* shown = dynamic_cast<CSelectable*>(selectables.first());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->getVisible(false), bc == 2) << bc;
        EXPECT_EQ(shown->getStatusbarString(), bc == 2 ? QString("Face Wall_upper [Wall]")
                                                        : "Face " + names.at(int(bc - 1)) + " []");
    }
    // The whole import, with its block and three conditions, is a single undo step.
    EXPECT_EQ(simulation->getUndoCount(), 1);

    // A stand-in solver: writes its arguments, then waits for the stop instruction.
    const QString solver = m_Dir.filePath("pelmo-solver");
    {
        QFile script(solver);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Each argument goes on its own line of argv.txt in the current directory, which shows
        // both the arguments and the working directory. The loop gives up after 200 waits of 0.05
        // s, about 10 s, so the process ends even if no instruction file appears.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > argv.txt\n"
                     "i=0\nwhile [ ! -f pelmo.ins ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n");
        script.close();
        // Without the execute permission the script could not be started as a program.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    const QString runs = m_Dir.filePath("run");
    ASSERT_TRUE(QDir().mkdir(runs));
    QMenu* simulationMenu = topMenu(m_pWindow.get(), "Simulation");
    ASSERT_TRUE(simulationMenu);
    QAction* start = menuAction(simulationMenu, "Start Run...");
    QAction* stop = menuAction(simulationMenu, "Stop Run");
    ASSERT_TRUE(start && stop);
    // Runs while the run dialog is open. setText() does not emit editingFinished by itself, so the
    // signal is emitted by hand for the dialog to take over each path as if it had been typed.
    TestPrompt().answerDialog([&](QDialog* dialog) {
        dialog->findChild<QSpinBox*>("m_pProcessCountE")->setValue(3);
        auto* directory = dialog->findChild<QLineEdit*>("m_pWorkingDirectoryE");
        directory->setText(runs);
        emit directory->editingFinished();
        auto* path = dialog->findChild<QLineEdit*>("m_pSolverPathE");
        path->setText(solver);
        emit path->editingFinished();
        dialog->findChild<QPushButton*>("m_pStartB")->click();
        return dialog->result();
    });
    start->trigger();
    // No answer left over means that the dialog really opened and used the one queued.
    EXPECT_EQ(TestPrompt().pendingAnswers(), 0);
    ASSERT_TRUE(waitFor([&] { return QFile::exists(runs + "/argv.txt"); }));
    // Two lines mean two arguments: the process count 3 set in the dialog, then "--f inputfile" as
    // one argument with a blank inside.
    EXPECT_EQ(readAll(runs + "/argv.txt"), QByteArray("3\n--f inputfile\n"));
    EXPECT_TRUE(QFileInfo(runs + "/save").isDir());
    EXPECT_TRUE(readAll(runs + "/inputfile").contains("--uns"));
    EXPECT_FALSE(QFile::exists(runs + "/machinefile"));
    // The running state is waited for, since the script may have written its file before the
    // simulation is told that it runs.
    ASSERT_TRUE(waitFor([&] { return simulation->getIsRunning(); }));
    EXPECT_TRUE(stop->isEnabled());

    // Stop Run > "Stop Run (save data)": the solver reads "stop" and ends.
    TestPrompt().answer(QString("Stop Run (save data)"));
    stop->trigger();
    EXPECT_EQ(TestPrompt().lastCall().options, QStringList({"Kill Run (without saving data)", "Stop Run (save data)"}));
    // The script merely tests that the file exists, so its content has to be checked here.
    EXPECT_EQ(readAll(runs + "/pelmo.ins"), QByteArray("stop\n"));
    EXPECT_TRUE(waitFor([&] { return !SimulationManager()->getSimulation(id)->getIsRunning(); }));
    EXPECT_FALSE(stop->isEnabled());
}
