// The Corvu module in the real main window: a new simulation, Save As, close,
// Open and the input-file export through the File menu.

#include "common/CScriptedPrompt.h"
#include "common/Golden.h"
#include "ui/WindowMenus.h"
#include "ui/WindowTestServices.h"

#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "modules/common/CSolverInputFile.h"
#include "modules/corvu/module/CorvuServices.h"
#include "ui/widgets/CTabWidget.h"
#include "ui/window/CMainWindow.h"

#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace
{
class CCorvuWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startWindowTest();
        installCorvuServices();
        TestPrompt().clear();
        CSolverInputFile::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7)); });
        CSolverInputFile::setProgramVersion("2.0");
    }
    void TearDown() override
    {
        destroyInEventLoop(m_pWindow);
        endWindowTest();
        CSolverInputFile::setClock({});
        CSolverInputFile::setProgramVersion(QString());
        TestPrompt().clear();
    }
    QMenu* fileMenu() const { return topMenu(m_pWindow.get(), "File"); }
    std::unique_ptr<CMainWindow> m_pWindow;
};
}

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
    TestPrompt().answer(folder.filePath("case"));
    m_pWindow->SlotSaveAsSimulation();
    ASSERT_TRUE(QFile::exists(path));
    const QByteArray viewState = SimulationManager()->getSimulation(first)->saveDispToByteArray(-1);

    // Saved and not running: the window asks its own plain question.
    TestPrompt().clear();
    TestPrompt().answer(int(PromptButton::Yes));
    emit tabs->tabCloseRequested(0);
    EXPECT_EQ(TestPrompt().lastCall().text, "Would you like to close the simulation 'Corvu'?");
    EXPECT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
    m_pWindow->SlotOpenSimulation(path);
    ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 1);
    ISimulation* reopened = SimulationManager()->getSimulation(SimulationManager()->getSimulationIdList().first());
    EXPECT_EQ(tabs->tabText(0), "Corvu");
    EXPECT_EQ(reopened->getFileName(), path);
    EXPECT_EQ(reopened->saveDispToByteArray(-1), viewState);
    // The camera read from the file is the simulation's kept view state.
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().endsWith(reopened->getSavedViewByteArray()));

    // With a directory the display of the view is backed up beside the run and read back.
    const qint64 view = m_pWindow->getActiveViewId();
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
    const QString head = "!TAVLO Version 2.0\n!Created on 05.03.24 14:07\n!Simulation Name: Corvu\n\n\n"
                         "!%%%%%%%%%%!\n! Parallel !\n!%%%%%%%%%%!\n--parallel\n\t-all.ranks -threads 1\n\t-parts 1\n";
    ASSERT_TRUE(text.startsWith(head));
    expectGolden(text.mid(head.size()), "corvu/default_solver_sections.txt");
}
