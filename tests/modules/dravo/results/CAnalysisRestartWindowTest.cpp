// The analysis state of an analysed Dravo run in the real main window: data
// filters survive the complete restart file and the refresh of the run.

#include "analysis/AnalysisServices.h"
#include "analysis/CTestDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "common/CScriptedPrompt.h"
#include "common/CTestSimulation.h"
#include "framework/CModuleManager.h"
#include "framework/IAnalyzeItemService.h"
#include "modules/common/GasComponents.h"
#include "modules/dravo/module/DravoServices.h"
#include "modules/dravo/solver/DravoHelpLists.h"
#include "modules/dravo/solver/DravoTables.h"
#include "ui/CWindowCommandTest.h"
#include "ui/WindowTestServices.h"
#include "ui/window/CMainWindow.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
// Runs the analysis code against a real main window. Modules, services and the filter creator are
// reached through global functions, so SetUp installs them for one test and TearDown takes them
// out again, with the window going first.
class CAnalysisRestartWindowTest : public ::testing::Test
{
protected:
    // The window is built last, when the Dravo module, the analysis services and the filter
    // creator are already in place. A failed assertion here skips the test body, but TearDown
    // still runs.
    void SetUp() override
    {
        ExtractYuVOComponents();
        ExtractP3DData();
        ExtractLogData();
        startWindowTest();
        ModuleManager()->reset();
        installDravoServices();
        installAnalysisServices();
        // A test kind stands for the computational line: it follows an item of the run.
        DataFilterManager()->setDataFilterCreator(DataFilterType_ComputationalLine,
                                                  [](qint64 view, qint64 simulation, qint64 item) {
                                                      auto* filter = new CTestDataFilter(
                                                          DataFilterType_ComputationalLine, simulation, true);
                                                      filter->setIds(view, item);
                                                      return filter;
                                                  });
        m_pWindow = std::make_unique<CMainWindow>();
        ASSERT_TRUE(m_Folder.isValid());
    }
    void TearDown() override
    {
        EXPECT_EQ(destroyInEventLoop(m_pWindow), 0);
        // The loop walks a copy of the id list, so removing simulations inside it cannot disturb
        // the iteration.
        for (qint64 id : QVector<qint64>(SimulationManager()->getSimulationIdList()))
            for (qint64 view : SimulationManager()->getSimulationViewIdList(id))
                SimulationManager()->removeSimulation(id, view);
        DataFilterManager()->setDataFilterCreator(DataFilterType_ComputationalLine, nullptr);
        DataFilterManager()->shutdown();
        setAnalyzeItemService(nullptr);
        ModuleManager()->reset();
        endWindowTest();
    }
    // An empty list of lines leaves an empty file. A failed open ends this helper only, not the
    // test that called it.
    void write(const QString& name, const QStringList& lines)
    {
        QFile file(m_Folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString& line : lines)
            file.write((line + '\n').toUtf8());
    }
    // Gives a filter the range (5, 7) that the test later looks for. The manager lists the filter
    // once it is made, so callers may drop the returned pointer.
    CTestDataFilter* filter(DataFilterType_e type, qint64 simulationId, qint64 viewId, qint64 itemId)
    {
        auto* made = new CTestDataFilter(type, simulationId, true);
        made->setIds(viewId, itemId);
        made->setSamples({1}, {{1, {1, 5, 7}}}, 3);
        made->setRangeFilter(1, QPointF(5, 7));
        return made;
    }

    std::unique_ptr<CMainWindow> m_pWindow;
    QTemporaryDir m_Folder;
};
} // namespace

TEST_F(CAnalysisRestartWindowTest, FiltersComeBackFromTheCompleteRestartAndTheRefresh)
{
    // Simulations held elsewhere, so that the run's id is not its view's.
    SRegisteredSimulation first(99), second(99);
    write("global.log", {"# Execution H-hour: 10:00",
                         "########## boundary conditions and grid topology ##########", "# zone a",
                         "# zone size: 2 x 2 x 2", "#############", "###### Out ######",
                         "# p3d: flow ; node ; do ; x ; y ; 0:end:1", "# zone: a ; i=1,2 ; j=1,2 ; k=1,2",
                         "#############"});
    // The file is empty because its name alone gives the run time code 100. With just one time
    // code the later refresh reloads without asking.
    write("flow-100.q", {});
    CModuleInterface* module = ModuleManager()->getModule(qint64(ModuleTypeDravo));
    ASSERT_TRUE(module);
    // No view is passed in, so the test asks the window afterwards which view the run was opened
    // in.
    const qint64 run = module->startAnalyzeSimulation(m_Folder.path(), -1);
    ASSERT_NE(run, -1);
    const qint64 view = m_pWindow->getActiveViewId();
    ASSERT_NE(view, run);
    const qint64 zone = SimulationManager()->getSimulation(run)->getItemIdList(ItemTypeZone).value(0, -1);
    ASSERT_NE(zone, -1);

    // The id is kept instead of the pointer, since import and refresh may replace the filter
    // object behind it.
    const qint64 tabular = filter(DataFilterType_Tabular, run, view, -1)->getId();
    filter(DataFilterType_ComputationalLine, run, view, zone);

    // Export, change, import: the filters are back with their ids and ranges.
    TestPrompt().answer(m_Folder.filePath("all.crst"));
    windowAction(m_pWindow.get(), "Complete")->trigger();
    ASSERT_TRUE(QFile::exists(m_Folder.filePath("all.crst")));
    // Any range other than (5, 7) would do: the import must overwrite it with the exported one.
    DataFilterManager()->getDataFilter(tabular)->setRangeFilter(1, QPointF(1, 0));
    TestPrompt().answer(m_Folder.filePath("all.crst"));
    windowAction(m_pWindow.get(), "Complete (Data and Display)")->trigger();
    ASSERT_NE(DataFilterManager()->getDataFilter(tabular), nullptr);
    EXPECT_EQ(DataFilterManager()->getDataFilter(tabular)->getRangeFilter(1), QPointF(5, 7));
    // Two filters mean that the import replaced the existing ones. Adding to them would give four.
    ASSERT_EQ(DataFilterManager()->getDataFilterList().size(), 2);

    // The refresh keeps them; the line, whose item the refresh rebuilds, is made again with its range.
    DataFilterManager()->getDataFilter(tabular)->setRangeFilter(1, QPointF(0, 9));
    EXPECT_TRUE(module->startRefreshSimulation(run));
    // Objects handed to deleteLater are destroyed at this point, without an event loop running, so
    // the checks below see the state after the refresh has fully settled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(DataFilterManager()->getDataFilterList().size(), 2);
    // The range (0, 9) was set after the import, so finding it shows that the refresh saved the
    // current state and did not fall back on the restart file's (5, 7).
    EXPECT_EQ(DataFilterManager()->getDataFilter(tabular)->getRangeFilter(1), QPointF(0, 9));
    // The rebuilt line filter is found by its place at the end of the list, because its old id
    // need not be valid any more.
    const CDataFilter* line = DataFilterManager()->getDataFilterList().last();
    EXPECT_EQ(line->getType(), DataFilterType_ComputationalLine);
    EXPECT_EQ(line->getRangeFilter(1), QPointF(5, 7));
    EXPECT_EQ(line->getViewId(), view);
}
