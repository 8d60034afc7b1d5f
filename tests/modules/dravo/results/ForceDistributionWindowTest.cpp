// The force distribution filter over a wall of an analysed Dravo run in the
// real main window: its slices share the wall's area and force, the segment
// planes are drawn as the wall's cut points, and the end button takes the
// next picked point.

#include "analysis/AnalysisServices.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/filter/CForceDistributionDataFilter.h"
#include "common/CScriptedPrompt.h"
#include "common/Plot3DFixtures.h"
#include "common/WaitFor.h"
#include "data/variable/CVariableManager.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/ISimulation.h"
#include "framework/IAnalyzeItemService.h"
#include "modules/common/GasComponents.h"
#include "modules/dravo/module/DravoServices.h"
#include "modules/dravo/solver/DravoHelpLists.h"
#include "modules/dravo/solver/DravoTables.h"
#include "framework/CSelectableManager.h"
#include "selection/CPlaneIntersector.h"
#include "selection/CPointCloudSelectable.h"
#include "selection/CSurfaceSelectable.h"
#include "ui/WindowTestServices.h"
#include "ui/window/CMainWindow.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
class CForceDistributionWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ExtractYuVOComponents();
        ExtractP3DData();
        ExtractLogData();
        startWindowTest();
        ModuleManager()->reset();
        installDravoServices();
        installAnalysisServices();
        m_pWindow = std::make_unique<CMainWindow>();
        m_pWindow->show();
        ASSERT_TRUE(m_Folder.isValid());
    }
    void TearDown() override
    {
        m_pWall.reset();
        DataFilterManager()->shutdown();
        EXPECT_EQ(destroyInEventLoop(m_pWindow), 0);
        for (qint64 id : QVector<qint64>(SimulationManager()->getSimulationIdList()))
            for (qint64 view : SimulationManager()->getSimulationViewIdList(id))
                SimulationManager()->removeSimulation(id, view);
        setAnalyzeItemService(nullptr);
        ModuleManager()->reset();
        endWindowTest();
    }
    void write(const QString& name, const QStringList& lines)
    {
        QFile file(m_Folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString& line : lines)
            file.write((line + '\n').toUtf8());
    }
    // One zone of 2 x 2 x 2 nodes, node (i, j, k) at (i - 1, j - 1, k - 1), all
    // nodes in use, and a steady solution whose first variable is 2 everywhere.
    void writeRun()
    {
        write("global.log", {"# Execution H-hour: 10:00",
                             "########## boundary conditions and grid topology ##########", "# zone a",
                             "# zone size: 2 x 2 x 2", "#############", "###### Out ######",
                             "# p3d: flow ; node ; do ; x ; y ; 0:end:1", "# zone: a ; i=1,2 ; j=1,2 ; k=1,2",
                             "#############"});
        const auto header = [] {
            return CFileBytes().record(CFileBytes().i32(1)).record(CFileBytes().i32(2).i32(2).i32(2));
        };
        CFileBytes coordinates;
        for (int c = 0; c < 3; ++c)
            for (int n = 0; n < 8; ++n)
                coordinates.f64(double((n >> c) & 1));
        for (int n = 0; n < 8; ++n)
            coordinates.i32(1);
        ASSERT_TRUE(header().record(coordinates).write(m_Folder.filePath("flow.xyzb")));
        CFileBytes leading;
        for (int r = 0; r < 4; ++r)
            leading.f64(0.0);
        CFileBytes values;
        for (int v = 0; v < 5; ++v)
            for (int n = 0; n < 8; ++n)
                values.f64(v == 0 ? 2.0 : 0.0);
        ASSERT_TRUE(header().record(leading).record(values).write(m_Folder.filePath("flow.q")));
    }

    std::unique_ptr<CMainWindow> m_pWindow;
    std::unique_ptr<CSurfaceSelectable> m_pWall;
    QTemporaryDir m_Folder;
};
} // namespace

TEST_F(CForceDistributionWindowTest, SlicesShareTheWallAndShowTheirPlanes)
{
    writeRun();
    CModuleInterface* module = ModuleManager()->getModule(qint64(ModuleTypeDravo));
    ASSERT_TRUE(module);
    const qint64 run = module->startAnalyzeSimulation(m_Folder.path(), -1);
    ASSERT_NE(run, -1);
    const qint64 view = m_pWindow->getActiveViewId();
    const qint64 zone = SimulationManager()->getSimulation(run)->getItemIdList(ItemTypeZone).value(0, -1);
    ASSERT_NE(zone, -1);
    const qint64 pressure = VariableManager()->searchVariable(run, "R", VariablePosition_Nodes);
    ASSERT_NE(pressure, -1);
    // The k = 1 face of the zone: the unit square at z = 0, pressure 2 pushing along -z.
    m_pWall = std::make_unique<CSurfaceSelectable>(1, run, view, zone, Face_Kmin, true);
    // The view has the wall's extent once its grid is loaded.
    ASSERT_TRUE(waitFor([this] { return m_pWall->getXYZMaximum() == DVector3D(1, 1, 0); }));

    auto* filter = new CForceDistributionDataFilter(run, view, true);
    filter->setForceDataIdList({pressure});
    filter->setSubjectIdList({m_pWall->getSelectableId()});
    filter->setPropertyValue("SegmentCount", "3");
    filter->setPropertyValue("ProjectDirection", "0, 0, 1");
    filter->setPropertyValue("IsVisible", "1");
    ASSERT_EQ(filter->getSampleCount(), 3);
    EXPECT_EQ(filter->getActualSegmentStart(), DVector3D(0, 0, 0));
    EXPECT_EQ(filter->getActualSegmentEnd(), DVector3D(0, 1, 0));
    const auto sum = [filter](qint64 dataId) {
        double total = 0.0;
        for (double value : filter->getAllSampleData(dataId, false))
            total += value;
        return total;
    };
    EXPECT_NEAR(sum(-12), 1.0, 1e-12);
    EXPECT_NEAR(sum(3), -2.0, 1e-12);
    for (qint64 slice = 0; slice < 3; ++slice)
        EXPECT_NEAR(filter->getSampleData(slice, -12), 1.0 / 3, 1e-12) << slice;

    // The display is a point cloud of the view holding the wall's cuts by the four planes.
    auto* cloud = dynamic_cast<CPointCloudSelectable*>(
        SelectableManager()->getSelectable(view, run, filter->getDisplaySelectableId()));
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(filter->getPlaneIntersectorCount(), 4);
    QVector<DVector3D> expected;
    for (int c = 0; c <= 3; ++c) {
        CPlaneIntersector plane(run, view, -1);
        plane.setPlane(DVector3D(0, 1, 0), c / 3.0);
        plane.setSubjectIdList({m_pWall->getSelectableId()});
        plane.refreshPointClouds();
        ASSERT_EQ(plane.getPointCloudList().size(), 1);
        const QVector<DVector3D>& points = plane.getPointCloudList().at(0);
        EXPECT_GE(points.size(), 2) << c;
        for (const DVector3D& point : points) {
            EXPECT_NEAR(point.y, c / 3.0, 1e-12);
            EXPECT_EQ(point.z, 0.0);
        }
        expected += points;
    }
    EXPECT_EQ(cloud->getXYZList(), expected);

    // "Y End" takes the y of the next picked point: the slices cover half the wall.
    filter->modifyProperty("SegmentYEnd");
    m_pWindow->SlotPointSelected(DVector3D(0.3, 0.5, 0), IVector3D(1, 1, 1));
    EXPECT_EQ(filter->getPropertyValueString("SegmentYEnd", ""), "0.5");
    EXPECT_EQ(filter->getActualSegmentEnd(), DVector3D(0, 0.5, 0));
    EXPECT_NEAR(sum(-12), 0.5, 1e-12);
    EXPECT_NEAR(sum(3), -1.0, 1e-12);
    for (const DVector3D& point : cloud->getXYZList())
        EXPECT_LE(point.y, 0.5 + 1e-12);
}
