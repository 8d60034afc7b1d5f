// The force integration filter over a surface of an analysed Dravo run in the
// real main window: the pivot button takes the next picked point, and the
// moments follow it.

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
class CForceIntegrationWindowTest : public ::testing::Test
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

TEST_F(CForceIntegrationWindowTest, PickedPivotMovesTheMoments)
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
