// The Pelmo module in the real main window: a new simulation from the File
// menu and its input file exported through File > Export.

#include "common/CGNSFixtures.h"
#include "common/CScriptedPrompt.h"
#include "common/Golden.h"
#include "ui/WindowMenus.h"
#include "ui/WindowTestServices.h"

#include "framework/CModuleManager.h"
#include "framework/CSimulationManager.h"
#include "modules/common/CSolverInputFile.h"
#include "modules/pelmo/model/CPelmoSimulation.h"
#include "modules/pelmo/model/CUnsBlock.h"
#include "modules/pelmo/module/PelmoServices.h"
#include "ui/widgets/CTabWidget.h"
#include "ui/window/CMainWindow.h"

#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Sets up a window test whose exported text is the same on each run. The test body builds the
// window, and TearDown destroys it before the environment ends.
class CPelmoWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startWindowTest();
        installPelmoServices();
        TestPrompt().clear();
        // The header of the input file holds the creation time and the program version. Both are
        // fixed here, as the comparison with the golden file would otherwise fail from one day or
        // build to the next.
        CSolverInputFile::setClock([] { return QDateTime(QDate(2026, 12, 12), QTime(8, 30, 5)); });
        CSolverInputFile::setProgramVersion("1.0.0-1");
    }
    void TearDown() override
    {
        destroyInEventLoop(m_pWindow);
        endWindowTest();
        // The clock and the version are static, so they are put back to empty values to keep them
        // out of later tests.
        CSolverInputFile::setClock({});
        CSolverInputFile::setProgramVersion(QString());
        TestPrompt().clear();
    }
    std::unique_ptr<CMainWindow> m_pWindow;
};
}

// Goes from the File menu to the written file: a new simulation gets its tab, and its untouched
// settings are exported and compared with the golden file.
TEST_F(CPelmoWindowTest, NewSimulationAndInputFileExport)
{
    m_pWindow = std::make_unique<CMainWindow>();
    QMenu* file = topMenu(m_pWindow.get(), "File");
    ASSERT_TRUE(file);
    QAction* pelmo = menuAction(file, "Pelmo");
    ASSERT_TRUE(pelmo);
    pelmo->trigger();
    const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
    ASSERT_EQ(ids.size(), 1);
    auto* tabs = m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList");
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->tabText(0), "Pelmo");

    QAction* input = menuAction(file, "Input File...");
    ASSERT_TRUE(input);
    EXPECT_TRUE(input->isVisible());
    QTemporaryDir folder;
    const QString path = folder.filePath("pelmo_input");
    // Queued before the trigger, because the save dialog takes its path from here while the action
    // runs.
    TestPrompt().answer(path);
    input->trigger();
    // Two prompts are expected at least, the save dialog first and the success message last. The
    // assertion also guards the at(0) below.
    ASSERT_GE(TestPrompt().calls().size(), 2);
    EXPECT_EQ(TestPrompt().calls().at(0).title, "Save Input File");
    EXPECT_EQ(TestPrompt().lastCall().title, "Export Input File");
    EXPECT_EQ(TestPrompt().lastCall().text, "The input file was exported successfully " + path);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    expectGolden(QString::fromUtf8(written.readAll()), "pelmo/default_input_file.txt");
}

// A block made from a CGNS file the way the grid import makes it: its section and
// its typed condition's section reach the exported file.
TEST_F(CPelmoWindowTest, BlockSectionsReachTheExportedFile)
{
    m_pWindow = std::make_unique<CMainWindow>();
    QMenu* file = topMenu(m_pWindow.get(), "File");
    ASSERT_TRUE(file);
    menuAction(file, "Pelmo")->trigger();
    auto* simulation = dynamic_cast<CPelmoSimulation*>(
        SimulationManager()->getSimulation(SimulationManager()->getSimulationIdList().value(0, -1)));
    ASSERT_TRUE(simulation);

    QTemporaryDir folder;
    // The grid has the same two condition names, "WALL" and "far", that are given to the block
    // below.
    const SCGNSZone zone = cgnsTetrahedron("WALL", "far");
    const QString grid = folder.filePath("wing.cgns");
    ASSERT_TRUE(writeCGNS(grid, zone));
    // The block is built between startAction and endAction in dependent steps: the grid file is
    // named before it is registered, and the conditions exist before the selectables are made.
    simulation->startAction();
    const qint64 id = simulation->createItem(0, -1, false, -1, -1, 0);
    auto* block = dynamic_cast<CUnsBlock*>(simulation->getItem(id, 0));
    ASSERT_TRUE(block);
    block->setName("wing", 0);
    block->setGridAbsoluteFileName(grid);
    block->registerGrid();
    // The types decide what is exported: "WALL" with type 0 gets a section, while "far" with type
    // 4 gets none in the text expected below.
    block->createBC("WALL", 0, false);
    block->createBC("far", 4, false);
    block->createSelectable(-1);
    simulation->endAction(false);
    // A selectable for condition 1 shows that the grid was really read and its surface built.
    EXPECT_TRUE(block->getMainSelectable(1));

    const QString path = folder.filePath("pelmo_input");
    TestPrompt().answer(path);
    menuAction(file, "Input File...")->trigger();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    // The block sections follow the last line of the default file. Blanks in the folder path are
    // written as '?', so the expected path is converted the same way. Matching the end of the text
    // also shows that no section for "far" comes after "WALL".
    EXPECT_TRUE(text.endsWith("\n\n-source.mom -1 -1 -1\n\n!%%%%%!\n! UNS !\n!%%%%%!\n--uns\n\t-name wing\n"
                              "\t-prefix.starcd " + QString(folder.path()).replace(' ', '?') + "/wing\n"
                              "--bc\n\t-name WALL\n\t-type nichols.wall.function\n"));
}
