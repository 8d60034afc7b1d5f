// A line of a PLOT3D block in the real main window: an IJK surface dropped on
// charts samples its line along I, and the charts' points, their axes and the
// line's points drawn in the 3-D view follow the block through a translate,
// its undo and redo, and a save followed by a complete restart; the chooser of
// a new line names each face of two blocks as the chart names it.

#include "modules/plot3d/CPlot3DWindowFixture.h"

#include "modules/common/BlockPlacementSteps.h"

#include "analysis/AnalysisServices.h"
#include "analysis/dialogs/CDataSourceDialog.h"
#include "analysis/filter/CCoordinateLineDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/widgets/CChartView.h"
#include "analysis/widgets/CScatter2DChart.h"
#include "analysis/window/CAnalyzeItemPropertyDock.h"
#include "common/QtPrinters.h"
#include "framework/IAnalyzeItemService.h"
#include "modules/plot3d/model/Plot3DMasks.h"
#include "selection/CPointCloudSelectable.h"
#include "ui/AnalysisItemsInWindow.h"

#include <QTreeWidgetItemIterator>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <functional>

namespace
{
class CPlot3DLineChartWindowTest : public CPlot3DAnalysisWindowFixture
{
protected:
    // The chart the item shows once activated; null when there is none.
    CScatter2DChart* shownChart(CAnalyzeItem* item) const
    {
        QWidget* window = shownAnalyzeWindow(m_pWindow.get(), item);
        auto* view = window ? window->findChild<CChartView*>() : nullptr;
        return view ? qobject_cast<CScatter2DChart*>(view->chart()) : nullptr;
    }
};

// The range a fit gives points from min to max: a twentieth of the span beyond each end.
QPair<double, double> fitted(double min, double max)
{
    const double margin = 0.05 * (max - min);
    return {min - margin, max + margin};
}
} // namespace

TEST_F(CPlot3DLineChartWindowTest, AChartAndItsLineFollowTheBlockThroughTranslateUndoRedoAndRestart)
{
    build();
    if (!showWindow(1200, 800))
        GTEST_SKIP() << "no display";
    // Node (i, j, k) at (i - 1, j - 1 + (i - 1) / 4, k - 1): the line along I at J = 2 rises.
    writeFiles("line", {{IVector3D(4, 3, 2), [](qint64 i, qint64 j, qint64 k) {
                             return DVector3D(double(i - 1), double(j - 1) + 0.25 * double(i - 1), double(k - 1));
                         }}});
    ASSERT_NE(analyseFiles("line", 1), -1);
    // Saved, so that a restart finds its file.
    BlockPlacementSteps::saveAndOpen(m_pWindow.get(), m_Dir.filePath("line.tavlo"));
    const qint64 view = m_pWindow->getActiveViewId();
    CItem* block = BlockPlacementSteps::block();
    ASSERT_TRUE(block);
    const qint64 simulation = block->getSimulationId();

    // An IJK surface on the block's K = 1 face, its longer side along I: the line runs along I at J = 2.
    SelectableManager()->selectOnly(view, simulation, block->getMainSelectable(view));
    m_pWindow->updatePossibleActions();
    moduleAction("Surface")->trigger();
    const QVector<ISelectable*> surfaces =
        SelectableManager()->getSelectableList(view, simulation, Plot3DMask::Surfaces, false);
    ASSERT_EQ(surfaces.size(), 1);

    // Two charts of the line, I across and Y up: Y as the line's coordinate and as the grid
    // file's variable.
    const struct
    {
        const char* name;
        bool variable;
    } columns[] = {{"coordinate Y", false}, {"variable Y", true}};
    QVector<qint64> charts;
    for (const auto& column : columns) {
        CAnalyzeItem* chart = createAnalyzeItem(m_pWindow.get(), "Plot", "Custom 2D", AnalyzeItem_Scatter2D);
        ASSERT_NE(chart, nullptr);
        ASSERT_NE(shownChart(chart), nullptr);
        const bool variable = column.variable;
        TestPrompt().answerDialog([variable](QDialog* dialog) {
            auto* choice = qobject_cast<CDataSourceDialog*>(dialog);
            const CDataFilter* filter = DataFilterManager()->getDataFilterList().value(
                DataFilterManager()->getDataFilterList().size() - 1);
            if (!choice || !filter)
                return int(QDialog::Rejected);
            QVector<qint64> chosen(2, -1);
            for (qint64 id : filter->getDataIdList()) {
                if (filter->getDataIdName(id) == "I")
                    chosen[0] = id;
                if (filter->getDataIdName(id) == "Y" && (id >= 0) == variable)
                    chosen[1] = id;
            }
            choice->setSelectedDataIdList(chosen, 0);
            return int(QDialog::Accepted);
        });
        const std::unique_ptr<QMimeData> drag = itemPanelDrag(view, simulation, surfaces.first());
        ASSERT_TRUE(drag);
        ASSERT_TRUE(chart->dragEnterEvent(drag.get()));
        chart->dropEvent(drag.get());
        TestPrompt().clear();
        ASSERT_EQ(chart->getDataSourceCount(), 1) << column.name;
        charts.append(chart->getId());
    }
    // The first chart's line drawn in the 3-D view.
    auto* drawnLine = qobject_cast<CCoordinateLineDataFilter*>(
        DataFilterManager()->getDataFilter(AnalyzeItemManager()->getAnalyzeItem(charts.first())->getDataSourceFilterId(0)));
    ASSERT_NE(drawnLine, nullptr);
    drawnLine->setPropertyValue("IsVisible", true);

    const QString restart = m_Dir.filePath("line.crst");
    const struct
    {
        const char* name;
        std::function<void()> act;
        double moved;
    } steps[] = {
        {"as analysed", [] {}, 0},
        {"translate", [this] { BlockPlacementSteps::translate(m_pWindow.get(), "0 5 0"); }, 5},
        {"undo", [this] { BlockPlacementSteps::editEntry(m_pWindow.get(), "Undo"); }, 0},
        {"redo", [this] { BlockPlacementSteps::editEntry(m_pWindow.get(), "Redo"); }, 5},
        {"saved, then a complete restart",
         [this, restart] {
             menuAction(topMenu(m_pWindow.get(), "File"), "Save")->trigger();
             BlockPlacementSteps::completeRestart(m_pWindow.get(), restart).act();
         },
         5},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        QCoreApplication::processEvents();
        QVector<QPointF> points;
        QVector<DVector3D> nodes;
        for (qint64 i = 1; i <= 4; ++i) {
            const double y = 1.0 + 0.25 * double(i - 1) + step.moved;
            points.append(QPointF(double(i), y));
            nodes.append(DVector3D(double(i - 1), y, 0.0));
        }
        const QVector<qint64> shownCharts = AnalyzeItemManager()->getAnalyzeItemIdList(AnalyzeItem_Scatter2D);
        for (int c = 0; c < 2; ++c) {
            SCOPED_TRACE(columns[c].name);
            CAnalyzeItem* chart = AnalyzeItemManager()->getAnalyzeItem(shownCharts.at(c));
            ASSERT_EQ(chart->getDataSourceCount(), 1);
            CScatter2DChart* shown = shownChart(chart);
            ASSERT_NE(shown, nullptr);
            QCoreApplication::processEvents();
            ASSERT_NE(shown->getSeries(0, false), nullptr);
            EXPECT_EQ(shown->getSeries(0, false)->pointsVector(), points);
            // The axes fit the points, and the chart keeps those ranges.
            const QPair<double, double> x = fitted(1, 4);
            const QPair<double, double> y = fitted(1 + step.moved, 1.75 + step.moved);
            EXPECT_DOUBLE_EQ(shown->getAxisX()->min(), x.first);
            EXPECT_DOUBLE_EQ(shown->getAxisX()->max(), x.second);
            EXPECT_DOUBLE_EQ(shown->getAxisY()->min(), y.first);
            EXPECT_DOUBLE_EQ(shown->getAxisY()->max(), y.second);
            EXPECT_DOUBLE_EQ(chart->getPropertyValueDouble("YMin", 999999), y.first);
            EXPECT_DOUBLE_EQ(chart->getPropertyValueDouble("YMax", 999999), y.second);
        }
        // The line's points as the 3-D view draws them.
        auto* line = qobject_cast<CCoordinateLineDataFilter*>(DataFilterManager()->getDataFilter(
            AnalyzeItemManager()->getAnalyzeItem(shownCharts.first())->getDataSourceFilterId(0)));
        ASSERT_NE(line, nullptr);
        auto* cloud = dynamic_cast<CPointCloudSelectable*>(
            SelectableManager()->getSelectable(-1, -1, line->getDisplaySelectableId()));
        ASSERT_NE(cloud, nullptr);
        EXPECT_EQ(cloud->getXYZList(), nodes);
    }
}

TEST_F(CPlot3DLineChartWindowTest, TheComputationalLinesChooserNamesEachFaceAsTheChartNamesIt)
{
    build();
    if (!showWindow(1200, 800))
        GTEST_SKIP() << "no display";
    writeFiles("two", {{IVector3D(3, 3, 2), [](qint64 i, qint64 j, qint64 k) {
                            return DVector3D(double(i - 1), double(j - 1), double(k - 1));
                        }},
                       {IVector3D(3, 3, 2), [](qint64 i, qint64 j, qint64 k) {
                            return DVector3D(double(i + 2), double(j - 1), double(k - 1));
                        }}});
    ASSERT_NE(analyseFiles("two", 2), -1);
    CAnalyzeItem* chart = createAnalyzeItem(m_pWindow.get(), "Plot", "Custom 2D", AnalyzeItem_Scatter2D);
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(shownChart(chart), nullptr);
    // The property panel's Add: Computational Line, and the chooser it opens.
    CAnalyzeItemPropertyDock* panel = nullptr;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* found = qobject_cast<CAnalyzeItemPropertyDock*>(widget); found && found->isVisible())
            panel = found;
    ASSERT_NE(panel, nullptr);
    QStringList offered;
    TestPrompt().answer(QString("Computational Line"));
    TestPrompt().answerDialog([&offered](QDialog* dialog) {
        auto* tree = dialog->findChild<QTreeWidget*>("m_pTreeWidget");
        for (QTreeWidgetItemIterator it(tree); tree && *it; ++it)
            if ((*it)->parent())
                offered.append((*it)->text(0));
        return int(QDialog::Rejected);
    });
    panel->findChild<QPushButton*>("m_pAddDataB")->click();
    ASSERT_GE(offered.size(), 12);
    for (const char* face : {"Block 1 Imin", "Block 1 Kmax", "Block 2 Imin", "Block 2 Jmax"})
        EXPECT_TRUE(offered.contains(face)) << face << " in " << offered.join(", ").toStdString();
    EXPECT_FALSE(offered.contains("Block 1"));
}
