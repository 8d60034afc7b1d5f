// The force integration filter over a surface of an analysed Dravo run in the
// real main window: the pivot button takes the next picked point, and the
// moments follow it.

#include "modules/dravo/CAnalysedRunWindowFixture.h"

#include "analysis/AnalysisServices.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/filter/CForceIntegrationDataFilter.h"
#include "common/CScriptedPrompt.h"
#include "common/Plot3DFixtures.h"
#include "data/variable/CVariableManager.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/ISimulation.h"
#include "framework/IAnalyzeItemService.h"
#include "modules/common/GasComponents.h"
#include "modules/dravo/module/DravoServices.h"
#include "modules/dravo/solver/DravoHelpLists.h"
#include "modules/dravo/solver/DravoTables.h"
#include "selection/CSurfaceSelectable.h"
#include "ui/WindowTestServices.h"
#include "ui/window/CMainWindow.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
class CForceIntegrationWindowTest : public CAnalysedRunWindowFixture
{
protected:
    void TearDown() override
    {
        m_pWall.reset();
        CAnalysedRunWindowFixture::TearDown();
    }
    std::unique_ptr<CSurfaceSelectable> m_pWall;
};
} // namespace

TEST_F(CForceIntegrationWindowTest, PickedPivotMovesTheMoments)
{
    writeCubeRun({2.0});
    const qint64 run = analyseRun();
    ASSERT_NE(run, -1);
    const qint64 view = m_pWindow->getActiveViewId();
    const qint64 zone = SimulationManager()->getSimulation(run)->getItemIdList(ItemTypeZone).value(0, -1);
    ASSERT_NE(zone, -1);
    const qint64 pressure = VariableManager()->searchVariable(run, "R", VariablePosition_Nodes);
    ASSERT_NE(pressure, -1);
    // The k = 1 face of the zone: area 1 around (0.5, 0.5, 0), its normal into the zone.
    m_pWall = std::make_unique<CSurfaceSelectable>(1, run, view, zone, Face_Kmin, true);

    auto* filter = new CForceIntegrationDataFilter(run, view, true);
    filter->setForceDataIdList({pressure});
    filter->setSubjectIdList({m_pWall->getSelectableId()});
    ASSERT_EQ(filter->getSampleCount(), 1);
    EXPECT_DOUBLE_EQ(filter->getSampleData(0, 5), -2.0);
    EXPECT_DOUBLE_EQ(filter->getSampleData(0, -12), 1.0);
    // About the origin: (0.5, 0.5, 0) x (0, 0, -2).
    EXPECT_DOUBLE_EQ(filter->getSampleData(0, 23), -1.0);
    EXPECT_DOUBLE_EQ(filter->getSampleData(0, 24), 1.0);

    // The pivot button, then a point picked in the view.
    filter->modifyProperty("PivotPoint");
    const DVector3D pivot(2, -1, 4);
    m_pWindow->SlotPointSelected(pivot, IVector3D(1, 1, 1));
    EXPECT_EQ(filter->getPropertyValueDVector3D("PivotPoint", DVector3D()), pivot);
    const DVector3D lever = DVector3D(0.5, 0.5, 0) - pivot;
    const DVector3D moment = DVector3D::crossProduct(lever, DVector3D(0, 0, -2));
    EXPECT_DOUBLE_EQ(filter->getSampleData(0, 23), moment.x);
    EXPECT_DOUBLE_EQ(filter->getSampleData(0, 24), moment.y);
    EXPECT_DOUBLE_EQ(filter->getSampleData(0, 25), moment.z);
    // A static pressure reaches the moments as it reaches the forces.
    filter->setPropertyValue("StaticPressure", "1");
    EXPECT_DOUBLE_EQ(filter->getSampleData(0, 5), -1.0);
    EXPECT_DOUBLE_EQ(filter->getSampleData(0, 23), moment.x / 2);
    EXPECT_DOUBLE_EQ(filter->getSampleData(0, 24), moment.y / 2);

    // The pick is over: a further point changes nothing.
    m_pWindow->SlotPointSelected(DVector3D(9, 9, 9), IVector3D());
    EXPECT_EQ(filter->getPropertyValueDVector3D("PivotPoint", DVector3D()), pivot);
}
