// The Corvu module in the real main window: a new simulation, Save As, close,
// Open and the input-file export through the File menu; a results folder
// analysed and a stand-in solver run and stopped through the menus.

#include "common/CScriptedPrompt.h"
#include "common/CGNSFixtures.h"
#include "common/Golden.h"
#include "common/WaitFor.h"
#include "ui/WindowMenus.h"
#include "ui/WindowTestServices.h"

#include "framework/CSimulationManager.h"
#include "framework/IProcess.h"
#include "framework/ISimulation.h"
#include "modules/common/CSolverInputFile.h"
#include "modules/corvu/model/CCorvuSimulation.h"
#include "modules/corvu/model/CCorvuUnsBlock.h"
#include "modules/corvu/module/CorvuServices.h"
#include "remote/RemoteServices.h"
#include "selection/CSelectable.h"
#include "ui/widgets/CTabWidget.h"
#include "ui/window/CMainWindow.h"

#include <QFile>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cgnslib.h>
#include <gtest/gtest.h>

#include <memory>

namespace
{
// Gives each test an empty window pointer and a known environment: scripted prompts, a fixed clock
// and a fixed program version. A failed ASSERT_ leaves the test body early, but TearDown still
// runs, so the window is destroyed whichever step stopped the test.
class CCorvuWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startWindowTest();
        installCorvuServices();
        TestPrompt().clear();
        // The exported header carries a date and a version, so both are pinned to make the text
        // comparable. 5 March 2024, 14:07 must appear as "05.03.24 14:07" in the export.
        CSolverInputFile::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7)); });
        CSolverInputFile::setProgramVersion("2.0");
    }
    void TearDown() override
    {
        // The window goes first, while the services set up for it are still in place. The process
        // factory, clock and version are set for the whole process and are put back to empty, so
        // that the next test does not inherit them.
        destroyInEventLoop(m_pWindow);
        endWindowTest();
        setProcessFactory({});
        CSolverInputFile::setClock({});
        CSolverInputFile::setProgramVersion(QString());
        TestPrompt().clear();
    }
    QMenu* fileMenu() const { return topMenu(m_pWindow.get(), "File"); }
    // The entry of a module in a sub-menu of the File menu ("New Simulation...", "Analyze...").
    QAction* fileEntry(const QString& menu, const QString& text) const
    {
        // Only actions that open a sub-menu are considered, and the title must match exactly, dots
        // included. The first match decides: if that sub-menu lacks the entry, no other is
        // searched. The window must exist and have a File menu before this is called.
        for (QAction* action : fileMenu()->actions())
            if (action->menu() && action->text() == menu)
                return menuAction(action->menu(), text);
        return nullptr;
    }
    std::unique_ptr<CMainWindow> m_pWindow;
};
}

// The steps build on one another: the file saved here is the one opened again, and its folder
// later serves as the run directory and receives the export.
TEST_F(CCorvuWindowTest, NewSaveCloseOpenAndExport)
{
    m_pWindow = std::make_unique<CMainWindow>();
    QMenu* file = fileMenu();
    ASSERT_TRUE(file);
    QAction* corvu = menuAction(file, "Corvu");
    ASSERT_TRUE(corvu);
    corvu->trigger();
    auto* tabs = m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList");
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->tabText(0), "Corvu");
    ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 1);
    const qint64 first = SimulationManager()->getSimulationIdList().first();

    QTemporaryDir folder;
    const QString path = folder.filePath("case.tavlo");
    // The scripted path has no suffix, while the file is expected at "case.tavlo", so saving has
    // to add the extension itself.
    TestPrompt().answer(folder.filePath("case"));
    m_pWindow->SlotSaveAsSimulation();
    ASSERT_TRUE(QFile::exists(path));
    // Taken before the close, because the simulation is gone afterwards. The reopened one must
    // give the same bytes.
    const QByteArray viewState = SimulationManager()->getSimulation(first)->saveDispToByteArray(-1);

    // Saved and not running: the window asks its own plain question.
    TestPrompt().clear();
    // The answer has to be waiting before the signal is sent, since the question is asked while
    // the close request is handled. Clearing first removes what Save As left behind.
    TestPrompt().answer(int(PromptButton::Yes));
    emit tabs->tabCloseRequested(0);
    EXPECT_EQ(TestPrompt().lastCall().text, "Would you like to close the simulation 'Corvu'?");
    EXPECT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
    m_pWindow->SlotOpenSimulation(path);
    ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 1);
    // The id is read again from the list, because the reopened simulation need not have the id
    // held in "first".
    ISimulation* reopened = SimulationManager()->getSimulation(SimulationManager()->getSimulationIdList().first());
    EXPECT_EQ(tabs->tabText(0), "Corvu");
    EXPECT_EQ(reopened->getFileName(), path);
    EXPECT_EQ(reopened->saveDispToByteArray(-1), viewState);
    // The camera read from the file is the simulation's kept view state.
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The kept view state is expected as the last bytes of the file, so anything written after it
    // would fail here.
    EXPECT_TRUE(saved.readAll().endsWith(reopened->getSavedViewByteArray()));

    // With a directory the display of the view is backed up beside the run and read back.
    const qint64 view = m_pWindow->getActiveViewId();
    // The directory must be set before the backup, as it decides where "analyze.disp" is written
    // and later looked for.
    reopened->setParameter("Directory", folder.path(), QString());
    reopened->backupDisplayToFile(view);
    EXPECT_TRUE(QFile::exists(folder.filePath("analyze.disp")));
    EXPECT_TRUE(reopened->restoreDisplayFromFile(view));

    QAction* input = menuAction(file, "Input File...");
    ASSERT_TRUE(input);
    const QString inputPath = folder.filePath("inputfile");
    TestPrompt().clear();
    TestPrompt().answer(inputPath);
    input->trigger();
    EXPECT_EQ(TestPrompt().lastCall().text, "The input file was exported successfully " + inputPath);
    QFile written(inputPath);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    // Version and date are the values pinned in SetUp, and the name is that of the simulation.
    // This part is checked apart from the solver sections because it depends on the window and the
    // simulation.
    const QString head = "!TAVLO Version 2.0\n!Created on 05.03.24 14:07\n!Simulation Name: Corvu\n\n\n"
                         "!%%%%%%%%%%!\n! Parallel !\n!%%%%%%%%%%!\n--parallel\n\t-all.ranks -threads 1\n\t-parts 1\n";
    // This must stop the test on failure, since the next line cuts the text by the length of the
    // header. What remains is compared with the same golden file as the solver's own export test,
    // so the window's export has to be this header followed by exactly the solver's text.
    ASSERT_TRUE(text.startsWith(head));
    expectGolden(text.mid(head.size()), "corvu/default_solver_sections.txt");
}

TEST_F(CCorvuWindowTest, AnalyseAResultsFolderThenRunAndStopTheSolver)
{
    installRemoteServices();
    QTemporaryDir folder;
    const QString run = folder.filePath("run7");
    ASSERT_TRUE(QDir().mkdir(run));
    SCGNSZone zone;
    // One tetrahedron on four nodes: the origin and one unit step along each axis. CGNS counts
    // from 1, so node 1 is the origin and nodes 2, 3 and 4 lie on x, y and z.
    zone.x = {0, 1, 0, 0};
    zone.y = {0, 0, 1, 0};
    zone.z = {0, 0, 0, 1};
    zone.cells = 1;
    // Elements are numbered on through the sections: the tetrahedron is 1 and the two triangles
    // are 2 and 3. The boundary ranges below refer to these numbers, so "inlet" covers triangle 2
    // and "Wall_top" triangle 3.
    zone.sections = {{"cells", CGNS_ENUMV(TETRA_4), 1, 1, {1, 2, 3, 4}},
                     {"a", CGNS_ENUMV(TRI_3), 2, 2, {1, 2, 3}},
                     {"b", CGNS_ENUMV(TRI_3), 3, 3, {1, 2, 4}}};
    zone.boundaries = {{"inlet", 2, 2}, {"Wall_top", 3, 3}};
    ASSERT_TRUE(writeCGNS(run + "/grid.cgns", zone));
    // Both layouts refer to the same grid file, so the two time codes expected later come from the
    // layout files and not from the number of grids.
    ASSERT_TRUE(writeLayout(run + "/run7-t100.fvlayout", {"grid.cgns"}));
    ASSERT_TRUE(writeLayout(run + "/run7-t200.fvlayout", {"grid.cgns"}));

    m_pWindow = std::make_unique<CMainWindow>();
    QAction* analyze = fileEntry("Analyze...", "Corvu");
    ASSERT_TRUE(analyze);
    TestPrompt().answer(run);
    analyze->trigger();
    auto* tabs = m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList");
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "run7-Corvu");
    ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 1);
    auto* simulation = dynamic_cast<CCorvuSimulation*>(
        SimulationManager()->getSimulation(SimulationManager()->getSimulationIdList().first()));
    ASSERT_TRUE(simulation);
    EXPECT_EQ(simulation->getTimeCodeCount(), 2);
    auto* block = dynamic_cast<CCorvuUnsBlock*>(simulation->getItemList(0).value(0));
    ASSERT_TRUE(block);
    const qint64 view = m_pWindow->getActiveViewId();
    // The grid lists "inlet" first, but the block is expected to hand out "Wall_top" first. Code
    // that walks the conditions by index must not rely on the order in the grid file.
    const QStringList names = {"Wall_top", "inlet"};
    for (int i = 0; i < block->getBCCount(); ++i) {
        const qint64 id = block->getBCIdAt(i);
        const auto* selectable = dynamic_cast<CSelectable*>(block->getBCSelectable(view, id).value(0));
        ASSERT_TRUE(selectable);
        EXPECT_EQ(block->getBCName(id), names[i]);
        EXPECT_EQ(selectable->getVisible(false), block->getBCName(id) == "Wall_top") << i;
    }

    // A stand-in solver writes its arguments, then waits for the stop instruction.
    const QString work = folder.filePath("work");
    ASSERT_TRUE(QDir().mkdir(work));
    const QString solver = folder.filePath("corvu.sh");
    {
        QFile script(solver);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The file names are relative, so argv and cwd land in the directory the process is
        // started in. The wait is limited to 100 rounds of 0.05 s, about 5 seconds, so the script
        // ends even if no stop instruction arrives.
        script.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > argv\npwd > cwd\n"
                     "i=0\nwhile [ ! -f corvu.ins ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done\n");
        script.close();
        // A newly written file is not executable, so the owner's right to run it is added once the
        // content is closed.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    // Queued before the menu entry is triggered, because the dialog is filled in while it is open.
    // The result is read after the click, so it is the one Start leaves behind. The captured paths
    // are locals of the test and outlive the call.
    TestPrompt().answerDialog([&](QDialog* dialog) {
        dialog->findChild<QSpinBox*>("m_pProcessCountE")->setValue(4);
        dialog->findChild<QLineEdit*>("m_pWorkingDirectoryE")->setText(work);
        dialog->findChild<QLineEdit*>("m_pSolverPathE")->setText(solver);
        dialog->findChild<QPushButton*>("m_pStartB")->click();
        return dialog->result();
    });
    QMenu* menu = topMenu(m_pWindow.get(), "Simulation");
    ASSERT_TRUE(menu);
    QAction* start = menuAction(menu, "Start Run...");
    ASSERT_TRUE(start);
    start->trigger();
    // The process runs beside the test, so its first output and the running state are each waited
    // for.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(work + "/argv"); }));
    ASSERT_TRUE(waitFor([&] { return simulation->getIsRunning(); }));
    // The script creates only argv and cwd, so these four entries must come from the program's own
    // preparation of the run.
    for (const char* name : {"save", "plot", "log", "inputfile"})
        EXPECT_TRUE(QFileInfo::exists(work + "/" + name)) << name;

    TestPrompt().answer("Stop Run (save data)");
    menuAction(menu, "Stop Run")->trigger();
    // Read without waiting: the instruction has to be on disk when the menu action returns. Once
    // the file exists, the script leaves its loop and the run ends.
    QFile instructions(work + "/corvu.ins");
    ASSERT_TRUE(instructions.open(QIODevice::ReadOnly));
    EXPECT_EQ(instructions.readAll(), "stop\n");
    EXPECT_TRUE(waitFor([&] { return !simulation->getIsRunning(); }));
    // Read only after the run has ended, as the shell creates argv before its lines are complete.
    // Each argument takes one line, so "--f inputfile" arrives as a single argument after the
    // process count 4.
    QFile argv(work + "/argv");
    ASSERT_TRUE(argv.open(QIODevice::ReadOnly));
    EXPECT_EQ(argv.readAll(), "4\n--f inputfile\n");
    QFile cwd(work + "/cwd");
    ASSERT_TRUE(cwd.open(QIODevice::ReadOnly));
    // The canonical path is compared because the temporary folder may be reached through a
    // symbolic link; trimming removes the newline that pwd prints.
    EXPECT_EQ(QString::fromLocal8Bit(cwd.readAll()).trimmed(), QDir(work).canonicalPath());
}
