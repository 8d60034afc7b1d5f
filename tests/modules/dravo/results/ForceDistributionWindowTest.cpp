// The force distribution filter over a wall of an analysed Dravo run in the
// real main window: its slices share the wall's area and force, the segment
// planes are drawn as the wall's cut points, and the end button takes the
// next picked point.

#include "modules/dravo/CAnalysedRunWindowFixture.h"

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
class CForceDistributionWindowTest : public CAnalysedRunWindowFixture
{
protected:
    void SetUp() override
    {
        CAnalysedRunWindowFixture::SetUp();
        m_pWindow->show();
    }
    void TearDown() override
    {
        m_pWall.reset();
        CAnalysedRunWindowFixture::TearDown();
    }
    std::unique_ptr<CSurfaceSelectable> m_pWall;
};
} // namespace

TEST_F(CForceDistributionWindowTest, SlicesShareTheWallAndShowTheirPlanes)
{
    writeCubeRun({2.0});
    const qint64 run = analyseRun();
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
