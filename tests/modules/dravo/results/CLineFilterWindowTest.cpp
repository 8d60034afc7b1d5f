// A grid surface of an analysed Dravo run dropped on a custom table in the
// real main window: the table samples the surface's line and the filter draws
// its points in the 3-D view.

#include "modules/dravo/CAnalysedRunWindowFixture.h"

#include "analysis/AnalysisServices.h"
#include "analysis/filter/CCoordinateLineDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "analysis/item/CTableItem.h"
#include "analysis/widgets/CAnalyzeItemViewer.h"
#include "analysis/widgets/CAnalyzeItemWidget.h"
#include "common/CScriptedPrompt.h"
#include "common/Plot3DFixtures.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/variable/CVariableManager.h"
#include "framework/CItem.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "framework/IAnalyzeItemService.h"
#include "framework/ISimulation.h"
#include "modules/common/GasComponents.h"
#include "modules/dravo/module/DravoMasks.h"
#include "modules/dravo/module/DravoServices.h"
#include "modules/dravo/solver/DravoHelpLists.h"
#include "modules/dravo/solver/DravoTables.h"
#include "selection/CPointCloudSelectable.h"
#include "selection/CSurfaceSelectable.h"
#include "ui/WindowMenus.h"
#include "ui/WindowTestServices.h"
#include "ui/panel/CDragData.h"
#include "ui/window/CMainWindow.h"
#include "view/COglViewer.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using CLineFilterWindowTest = CAnalysedRunWindowFixture;

TEST_F(CLineFilterWindowTest, ASurfaceDroppedOnACustomTableSamplesItsLineAndDrawsIt)
{
    // A run of one zone of 5 x 3 x 2 nodes with its grid and flow file.
    writeLog(IVector3D(5, 3, 2));
    const SPlot3DLayout layout;
    const QVector<IVector3D> blocks{IVector3D(5, 3, 2)};
    ASSERT_TRUE(plot3dGrid(layout, blocks).write(m_Folder.filePath("flow.xyz")));
    ASSERT_TRUE(plot3dSolution(layout, 0, blocks).write(m_Folder.filePath("flow.q")));
    const qint64 run = analyseRun();
    ASSERT_NE(run, -1);
    const qint64 view = m_pWindow->getActiveViewId();
    const ISimulation* simulation = SimulationManager()->getSimulation(run);
    const qint64 zone = simulation->getItemIdList(ItemTypeZone).value(0, -1);
    ASSERT_NE(zone, -1);

    // A grid surface on the zone's K = 1 face: its longer side runs along I.
    auto* surface = new CSurfaceSelectable(DravoMask::Surfaces, run, view, zone, Face_Kmin, true);
    if (ISelectable* main = simulation->getItem(zone, -1)->getMainSelectable(view))
        surface->setParentSelectable(main, true);

    // A custom table split off the 3-D pane.
    COglViewer* oglView = m_pWindow->getOglViewerList().first();
    QMenu* split = oglView->findChild<QToolButton*>("m_pSplitHB")->menu();
    ASSERT_NE(split, nullptr);
    QAction* tableAction = menuAction(split, "Custom Table");
    ASSERT_NE(tableAction, nullptr);
    tableAction->trigger();
    ASSERT_EQ(m_pWindow->getAnalyzeItemViewerList().size(), 1);
    auto* pane = dynamic_cast<CAnalyzeItemViewer*>(m_pWindow->getAnalyzeItemViewerList().first());
    ASSERT_NE(pane, nullptr);
    auto* table = dynamic_cast<CTableItem*>(AnalyzeItemManager()->getAnalyzeItem(pane->getAnalyzeItemId()));
    ASSERT_NE(table, nullptr);
    QWidget* widget = table->getWidget(0);
    ASSERT_NE(widget, nullptr);

    // The items panel's data of the surface.
    SSelectionDragData data;
    data.source = CDragData::SourceItemPanel;
    data.viewId = view;
    data.simulationId = run;
    data.itemIds = {zone};
    data.masks = {DravoMask::Surfaces};
    data.selectableIds = {surface->getSelectableId()};
    std::unique_ptr<QMimeData> mime(CDragData::createSelectionMimeData(data));

    // A drop that no widget of this program started is refused.
    QDropEvent foreign(QPointF(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &foreign);
    EXPECT_TRUE(DataFilterManager()->getDataFilterList().isEmpty());

    // The widget hands this program's drops to its item, asking nothing.
    const int asked = TestPrompt().calls().size();
    ASSERT_TRUE(table->dragEnterEvent(mime.get()));
    table->dropEvent(mime.get());
    QCoreApplication::processEvents();
    EXPECT_EQ(TestPrompt().calls().size(), asked);
    ASSERT_EQ(DataFilterManager()->getDataFilterList().size(), 1);
    auto* filter = dynamic_cast<CCoordinateLineDataFilter*>(DataFilterManager()->getDataFilterList().first());
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->getSampleCount(), 5);
    ASSERT_EQ(table->getDataSourceCount(), 1);
    EXPECT_EQ(table->getDataSource(0).getDataIdList(0).value(0), -2);
    auto* rows = widget->findChild<QTableWidget*>("m_pTable");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->rowCount(), 5);

    // Shown in the 3-D view: a point cloud of the line's five nodes.
    filter->setPropertyValue("IsVisible", true);
    auto* cloud = dynamic_cast<CPointCloudSelectable*>(
        SelectableManager()->getSelectable(view, run, filter->getDisplaySelectableId()));
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->getXYZList().size(), 5);
    EXPECT_EQ(cloud->getXYZList(), filter->getSampleXYZ());
}
