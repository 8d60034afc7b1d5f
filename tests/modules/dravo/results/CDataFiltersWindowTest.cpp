// The plane-cut and tabular data filters on an analysed Dravo run in the real
// main window, made as the analysis window makes them: a plane cut of the
// active run and view without subjects (the add-data button) and a table of
// the run's log item (its selectable dropped on a table item).

#include "modules/dravo/CAnalysedRunWindowFixture.h"

#include "analysis/AnalysisServices.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/filter/CPlaneIntersectDataFilter.h"
#include "analysis/filter/CTabularDataFilter.h"
#include "common/CScriptedPrompt.h"
#include "common/Plot3DFixtures.h"
#include "common/WaitFor.h"
#include "data/variable/CVariableManager.h"
#include "framework/CItem.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IAnalyzeItemService.h"
#include "framework/ISimulation.h"
#include "modules/common/GasComponents.h"
#include "modules/dravo/module/DravoServices.h"
#include "modules/dravo/solver/DravoHelpLists.h"
#include "modules/dravo/solver/DravoTables.h"
#include "selection/CPointCloudSelectable.h"
#include "ui/WindowTestServices.h"
#include "ui/window/CMainWindow.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
class CDataFiltersWindowTest : public CAnalysedRunWindowFixture
{
protected:
    void SetUp() override
    {
        CAnalysedRunWindowFixture::SetUp();
        m_pWindow->show();
    }
    // One zone of 3 x 3 x 3 nodes at (i - 1, j - 1, 2 (k - 1)), all open, with a wall at Imin
    // (the plane x = 0, 2 wide in y and 4 high in z), its flow solution and a log of 3 lines.
    void writeRun()
    {
        write("global.log",
              {"# Execution H-hour: 10:00", "########## boundary conditions and grid topology ##########",
               "# zone a", "# zone size: 3 x 3 x 3", "# Imin ; j = 1,3 ; k = 1,3 ; noslip", "#############",
               "###### Out ######", "# p3d: flow ; node ; do ; x ; y ; 0:end:1", "# zone: a ; i=1,3 ; j=1,3 ; k=1,3",
               "# log: conv ; per.cycle", "# items: ITIME@global ; RES.NS@a", "#############"});
        write("conv.log", {"#! conv", "#", "#  Iter   Res", "#", "#------ -----", "      1   0.5", "      2  0.25",
                           "      3   0.1"});
        const IVector3D size(3, 3, 3);
        CFileBytes grid;
        grid.i32(1).i32(3).i32(3).i32(3);
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                for (int j = 0; j < 3; ++j)
                    for (int i = 0; i < 3; ++i)
                        grid.f64(c == 0 ? i : c == 1 ? j : 2.0 * k);
        for (int n = 0; n < 27; ++n)
            grid.i32(1);
        ASSERT_TRUE(grid.write(m_Folder.filePath("flow.xyzb")));
        ASSERT_TRUE(plot3dSolution(SPlot3DLayout(), 0, {size}).write(m_Folder.filePath("flow.q")));
    }
};
} // namespace

TEST_F(CDataFiltersWindowTest, PlaneCutOfTheWallsAndTheLogTable)
{
    writeRun();
    const qint64 run = analyseRun();
    ASSERT_NE(run, -1);
    const qint64 view = m_pWindow->getActiveViewId();
    const QVector<qint64> walls = SimulationManager()->getSimulation(run)->getWallSelectableIdList(view);
    ASSERT_EQ(walls.size(), 1);
    // The view has the wall's extent once its grid is loaded.
    ASSERT_TRUE(waitFor([&walls] {
        return SelectableManager()->getSelectableMinXYZ(walls).z < SelectableManager()->getSelectableMaxXYZ(walls).z;
    }));

    // The add-data button: the active run and view, no subjects: the run's wall is cut.
    auto* plane = new CPlaneIntersectDataFilter(run, view, {}, true);
    EXPECT_EQ(DataFilterManager()->getDataFilter(plane->getId()), plane);
    EXPECT_EQ(plane->getSubjectIdList(), walls);
    const QStringList names = plane->getDataIdNameList();
    EXPECT_EQ(names.mid(0, 3), QStringList({"X", "Y", "Z"}));
    EXPECT_TRUE(names.contains("R"));
    EXPECT_EQ(names.last(), "Filter Type");
    // The wall is highest in z: the cut is the line z = 2 on it.
    ASSERT_GT(plane->getSampleCount(), 0);
    EXPECT_EQ(plane->getPropertyValueString("PlaneNormalCB", QString()), "2");
    for (double z : plane->getAllSampleData(-7, true))
        EXPECT_DOUBLE_EQ(z, 2.0);
    EXPECT_EQ(plane->getVisibleSampleList().size(), plane->getSampleCount());

    // "Y Plane": the rows become the line y = 1 on the wall.
    const QStringList before = plane->getAllSampleStringData(-6, false);
    plane->setPropertyValue("PlaneNormalCB", 1);
    ASSERT_GT(plane->getSampleCount(), 0);
    EXPECT_NE(plane->getAllSampleStringData(-6, false), before);
    for (double y : plane->getAllSampleData(-6, true))
        EXPECT_DOUBLE_EQ(y, 1.0);
    for (double x : plane->getAllSampleData(-5, true))
        EXPECT_DOUBLE_EQ(x, 0.0);

    // Shown in the 3-D view: a point cloud of the run in the view with the cut points.
    plane->setPropertyValue("IsVisible", true);
    auto* cloud =
        dynamic_cast<CPointCloudSelectable*>(SelectableManager()->getSelectable(view, run, plane->getDisplaySelectableId()));
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->getXYZList(), plane->getSampleXYZ());
    EXPECT_EQ(cloud->getXYZList().size(), plane->getSampleCount());

    // The log item's selectable offers the table; dropped, it makes the tabular filter.
    const QVector<CItem*> logs = SimulationManager()->getSimulation(run)->getItemList(ItemTypeLog);
    ASSERT_EQ(logs.size(), 1);
    ISelectable* log = logs.first()->getMainSelectable(view);
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->getAnalyzeDataFilterList().contains(DataFilterType_Tabular));
    auto* table = new CTabularDataFilter(log->getSelectableId(), true);
    EXPECT_EQ(DataFilterManager()->getDataFilter(table->getId()), table);
    EXPECT_EQ(table->getSampleCount(), 3);
    EXPECT_EQ(table->getDataIdNameList(), QStringList({"Line #", "Iter", "Res", "Filter Type"}));
    EXPECT_EQ(table->getAllSampleData(-17, false), QVector<double>({1, 2, 3}));
    EXPECT_EQ(table->getAllSampleStringData(1, false), QStringList({"0.5", "0.25", "0.1"}));

    // A range filter on "Filter Type" outlives the filters' bytes saved and loaded again, as restart files do.
    table->setRangeFilter(999999, QPointF(5, 7));
    const QByteArray saved = AnalyzeItemService().saveDataFilters();
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    AnalyzeItemService().loadDataFilters(saved, views, views, 1.7);
    ASSERT_EQ(DataFilterManager()->getDataFilter(table->getId()), table);
    EXPECT_EQ(table->getRangeFilterDataIdList(), QVector<qint64>({999999}));
    EXPECT_EQ(table->getRangeFilter(999999), QPointF(5, 7));
    EXPECT_EQ(table->getVisibleSampleList(), QVector<qint64>({0, 1, 2}));

    // A refresh reads the log item again; its table comes back with the same identification and range filter.
    const QByteArray identification = table->saveIdentification();
    CModuleInterface* module = ModuleManager()->getModule(qint64(ModuleTypeDravo));
    ASSERT_NE(module, nullptr);
    ASSERT_TRUE(module->startRefreshSimulation(run));
    auto* again = dynamic_cast<CTabularDataFilter*>(DataFilterManager()->searchDataFilter(identification));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getSampleCount(), 3);
    EXPECT_EQ(again->getDataIdNameList(), QStringList({"Line #", "Iter", "Res", "Filter Type"}));
    EXPECT_EQ(again->getRangeFilterDataIdList(), QVector<qint64>({999999}));
    EXPECT_EQ(again->getRangeFilter(999999), QPointF(5, 7));
    EXPECT_EQ(again->getAllSampleStringData(1, false), QStringList({"0.5", "0.25", "0.1"}));
}
