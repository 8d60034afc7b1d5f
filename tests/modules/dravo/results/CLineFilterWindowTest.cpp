// A grid surface of an analysed Dravo run dropped on a custom table in the
// real main window: the table samples the surface's line and the filter draws
// its points in the 3-D view. A chart of the line's points fits its axes to
// them after a complete restart, in the same run of the program and in a new
// one, and shows the range of a chart without points once its sources go.

#include "modules/dravo/CAnalysisItemsWindowFixture.h"

#include "analysis/AnalysisServices.h"
#include "analysis/dialogs/CDataSourceDialog.h"
#include "analysis/filter/CCoordinateLineDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "analysis/item/CTableItem.h"
#include "analysis/widgets/CAnalyzeItemViewer.h"
#include "analysis/widgets/CAnalyzeItemWidget.h"
#include "analysis/window/CAnalyzeItemPropertyDock.h"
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
#include "ui/widgets/CTabWidget.h"
#include "ui/window/CMainWindow.h"
#include "view/COglViewer.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <QtCharts/QCategoryAxis>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <gtest/gtest.h>

using CLineFilterWindowTest = CAnalysisItemsWindowFixture;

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

namespace
{
// An axis as drawn: its range and the labels of its ticks.
struct SAxisShown
{
    double min = 0;
    double max = 0;
    QStringList ticks;
    bool operator==(const SAxisShown& other) const
    {
        return min == other.min && max == other.max && ticks == other.ticks;
    }
};

SAxisShown axisShown(QtCharts::QValueAxis* axis)
{
    auto* ticks = qobject_cast<QtCharts::QCategoryAxis*>(axis);
    return {axis->min(), axis->max(), ticks ? ticks->categoriesLabels() : QStringList()};
}

std::ostream& operator<<(std::ostream& out, const SAxisShown& axis)
{
    return out << axis.min << " .. " << axis.max << " [" << axis.ticks.join(' ').toStdString() << "]";
}

// The range a fit gives points from min to max: a twentieth of the span beyond each end.
QPair<double, double> fitted(double min, double max)
{
    const double margin = 0.05 * (max - min);
    return {min - margin, max + margin};
}
} // namespace

TEST_F(CLineFilterWindowTest, AChartOfALineFitsItsPointsAfterACompleteRestartAndShowsAnEmptyRangeWithoutSources)
{
    const QString restart = m_Folder.filePath("all.crst");
    enum EThen
    {
        SameRun,
        NewRun
    };
    enum ERemove
    {
        RemoveButton,
        RunClosed
    };
    // Imported in the same run of the program or in a new one, with the X range locked or not;
    // then the chart's one source goes by the dock's Remove Data button or with its run.
    const struct
    {
        const char* name;
        EThen then;
        bool lockX;
        ERemove remove;
    } cases[] = {{"same run", SameRun, false, RemoveButton},
                 {"new run", NewRun, false, RemoveButton},
                 {"new run, X locked", NewRun, true, RunClosed}};
    bool first = true;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!first)
            startProgramAgain();
        first = false;
        // One zone of 3 x 2 x 2 nodes; R is 10 i^2 at node (i, j, k).
        writeBlockRun(IVector3D(3, 2, 2),
                      [](int v, const IVector3D& node) { return v == 0 ? 10.0 * double(node.i * node.i) : 1.0; });
        ASSERT_TRUE(analyse());
        showWindowOrSkip();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The zone's K = 1 face: its line runs along I, three nodes.
        CSurfaceSelectable* face =
            adopt(new CSurfaceSelectable(DravoMask::Surfaces, m_nRun, m_nView, m_nZone, Face_Kmin, true));

        // An empty chart: the range and ticks of a chart without points.
        CAnalyzeItem* empty = createItem("Plot", "Custom 2D", AnalyzeItem_Scatter2D);
        ASSERT_NE(empty, nullptr);
        CScatter2DChart* emptyChart = shownChart(empty);
        ASSERT_NE(emptyChart, nullptr);
        const SAxisShown emptyX = axisShown(emptyChart->getAxisX());
        const SAxisShown emptyY = axisShown(emptyChart->getAxisY());

        // The line's points: I across, R up.
        CAnalyzeItem* chart = createItem("Plot", "Custom 2D", AnalyzeItem_Scatter2D);
        ASSERT_NE(chart, nullptr);
        ASSERT_NE(shownChart(chart), nullptr);
        TestPrompt().answerDialog([](QDialog* dialog) {
            auto* choice = qobject_cast<CDataSourceDialog*>(dialog);
            const CDataFilter* filter = DataFilterManager()->getDataFilterList().value(0);
            if (!choice || !filter)
                return int(QDialog::Rejected);
            QVector<qint64> columns(2, -1);
            for (qint64 id : filter->getDataIdList())
            {
                if (filter->getDataIdName(id) == "I")
                    columns[0] = id;
                if (filter->getDataIdName(id) == "R")
                    columns[1] = id;
            }
            choice->setSelectedDataIdList(columns, 0);
            return int(QDialog::Accepted);
        });
        drop(chart, {face});
        TestPrompt().clear();
        QCoreApplication::processEvents();
        ASSERT_EQ(chart->getDataSourceCount(), 1);
        const CDataFilter* line = DataFilterManager()->getDataFilter(chart->getDataSourceFilterId(0));
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->getSampleCount(), 3);
        const QPair<double, double> x = fitted(1, 3);
        const QPair<double, double> y = fitted(10, 90);
        CScatter2DChart* shown = shownChart(chart);
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->getAxisX()->min(), x.first);
        ASSERT_EQ(shown->getAxisX()->max(), x.second);
        ASSERT_EQ(shown->getAxisY()->min(), y.first);
        ASSERT_EQ(shown->getAxisY()->max(), y.second);
        const SAxisShown fittedX = axisShown(shown->getAxisX());
        const SAxisShown fittedY = axisShown(shown->getAxisY());
        // A locked X axis keeps a range typed before the lock.
        const SAxisShown lockedX{-5, 5, {"-4", "-2", "0", "2", "4"}};
        if (c.lockX)
        {
            chart->setPropertyValue("XMin", QString("-5"));
            chart->setPropertyValue("XMax", QString("5"));
            chart->setPropertyValue("LockX", true);
            ASSERT_EQ(axisShown(shown->getAxisX()), lockedX);
        }
        const SAxisShown expectedX = c.lockX ? lockedX : fittedX;

        // File > Export > Restart > Complete, then (after the new start) Import > Restart > Complete.
        TestPrompt().answer(restart);
        windowAction(m_pWindow.get(), "Complete")->trigger();
        ASSERT_TRUE(QFile::exists(restart));
        if (c.then == NewRun)
        {
            startProgramAgain();
            ASSERT_TRUE(DataFilterManager()->getDataFilterList().isEmpty());
            ASSERT_TRUE(AnalyzeItemManager()->getAnalyzeItemList().isEmpty());
            showWindowOrSkip();
        }
        TestPrompt().answer(restart);
        windowAction(m_pWindow.get(), "Complete (Data and Display)")->trigger();
        QCoreApplication::processEvents();
        const QVector<qint64> charts = AnalyzeItemManager()->getAnalyzeItemIdList(AnalyzeItem_Scatter2D);
        ASSERT_EQ(charts.size(), 2);
        chart = AnalyzeItemManager()->getAnalyzeItem(charts.last());
        ASSERT_EQ(chart->getDataSourceCount(), 1);
        line = DataFilterManager()->getDataFilter(chart->getDataSourceFilterId(0));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->getSampleCount(), 3);

        // Double-clicked in the explorer: the three points, and axes fitted to them unless locked.
        shown = shownChart(chart);
        ASSERT_NE(shown, nullptr);
        QCoreApplication::processEvents();
        ASSERT_NE(shown->getSeries(0, false), nullptr);
        EXPECT_EQ(shown->getSeries(0, false)->pointsVector(),
                  QVector<QPointF>({QPointF(1, 10), QPointF(2, 40), QPointF(3, 90)}));
        EXPECT_EQ(axisShown(shown->getAxisX()), expectedX);
        EXPECT_EQ(axisShown(shown->getAxisY()), fittedY);
        EXPECT_EQ(chart->getPropertyValueDouble("XMin", 999999), expectedX.min);
        EXPECT_EQ(chart->getPropertyValueDouble("XMax", 999999), expectedX.max);
        EXPECT_EQ(chart->getPropertyValueDouble("YMin", 999999), fittedY.min);
        EXPECT_EQ(chart->getPropertyValueDouble("YMax", 999999), fittedY.max);
        EXPECT_EQ(chart->getPropertyValueBool("LockX", true), c.lockX);

        // Its source gone, the chart shows what a chart without points shows; a locked axis stays.
        if (c.remove == RemoveButton)
        {
            auto* analysis = qobject_cast<CAnalysisWindow*>(m_pWindow->getAnalysisWindow());
            CAnalyzeItemPropertyDock* dock = analysis->getPropertyDock();
            ASSERT_EQ(dock->getAnalyzeItemId(), chart->getId());
            auto* sources = dock->findChild<QTableWidget*>("m_pDataSourceTable");
            ASSERT_NE(sources, nullptr);
            ASSERT_EQ(sources->rowCount(), 1);
            sources->selectRow(0);
            dock->findChild<QPushButton*>("m_pRemoveDataB")->click();
        }
        else
        {
            TestPrompt().answer(PromptButton::Yes);
            emit m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList")->tabCloseRequested(0);
            ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(chart->getDataSourceCount(), 0);
        EXPECT_EQ(shown->getSeries(0, false), nullptr);
        EXPECT_EQ(axisShown(shown->getAxisX()), c.lockX ? lockedX : emptyX);
        EXPECT_EQ(axisShown(shown->getAxisY()), emptyY);
        EXPECT_EQ(chart->getPropertyValueDouble("YMin", 999999), emptyY.min);
        EXPECT_EQ(chart->getPropertyValueDouble("YMax", 999999), emptyY.max);
    }
}
