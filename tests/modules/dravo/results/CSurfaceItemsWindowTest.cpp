// Surfaces of an analysed Dravo run dropped on the integration items made in
// the analysis window of the real main window: one filter per run and view,
// prepared by the run, with a table row per surface; once the run is closed,
// every kind of item, and every chart with its axes, is titled as one without data;
// closing the run's tab or its pane names the tables that read it there first,
// and a complete restart the tables and charts it removes. The property dock
// lists the data sources of an item restored by a complete restart and keeps
// the width it was given; a chart whose curve empties shows the range of a
// chart without points.

#include "modules/dravo/CAnalysisItemsWindowFixture.h"

#include "analysis/filter/CFluxDataFilter.h"
#include "analysis/filter/CForceDistributionDataFilter.h"
#include "analysis/filter/CForceIntegrationDataFilter.h"
#include "analysis/dialogs/CDataSourceDialog.h"
#include "analysis/widgets/CChartView.h"
#include "analysis/widgets/CScatter2DChart.h"
#include "analysis/window/CAnalyzeItemPropertyDock.h"
#include "framework/CSelectableManager.h"
#include "ui/widgets/CTabWidget.h"

#include <QFileInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <QtCharts/QValueAxis>
#include <QtCharts/QXYSeries>

namespace
{
class CSurfaceItemsWindowTest : public CAnalysisItemsWindowFixture
{
protected:
    // Analyses a cube run and adds its I = 1 and I = 2 faces as surfaces of the zone.
    void openRun()
    {
        writeCubeRun({2.0, 1.0, 0.5, 0.0, 3.0});
        ASSERT_TRUE(analyse());
        for (Face_e face : {Face_Imin, Face_Imax})
            m_Surfaces.append(adopt(new CSurfaceSelectable(DravoMask::Surfaces, m_nRun, m_nView, m_nZone, face, true)));
        // The surfaces are on screen, as when the user drags them.
        m_pWindow->show();
        QCoreApplication::processEvents();
    }
    std::unique_ptr<QMimeData> surfaceDrag() const { return CAnalysisItemsWindowFixture::surfaceDrag(m_Surfaces); }
    // Drops the surfaces on the item; a question for the coordinates picks the newest filter's first two
    // columns not named "X" or "Y" (the names a chart without data shows).
    void dropAnswering(CAnalyzeItem* item, const QVector<CSurfaceSelectable*>& surfaces)
    {
        TestPrompt().answerDialog([](QDialog* dialog) {
            auto* choice = qobject_cast<CDataSourceDialog*>(dialog);
            if (!choice)
                return int(QDialog::Rejected);
            const CDataFilter* filter = DataFilterManager()->getDataFilterList().last();
            QVector<qint64> columns;
            for (qint64 id : filter->getDataIdList())
                if (columns.size() < 2 && filter->getDataIdName(id) != "X" && filter->getDataIdName(id) != "Y")
                    columns.append(id);
            choice->setSelectedDataIdList(columns, 0);
            return int(QDialog::Accepted);
        });
        drop(item, surfaces);
        TestPrompt().clear();
    }
    // The rows of the item's table, shown in its sub-window.
    int tableRows(CAnalyzeItem* item) const
    {
        const QTableWidget* table = shownTable(item);
        return table ? table->rowCount() : -1;
    }

    QVector<CSurfaceSelectable*> m_Surfaces;
};
} // namespace

TEST_F(CSurfaceItemsWindowTest, SurfacesDroppedOnAForceIntegrationTableShareOnePreparedFilter)
{
    openRun();
    CAnalyzeItem* item = createItem("Table", "Force / Moment Integration", AnalyzeItem_ForceIntegrationTable);
    ASSERT_NE(item, nullptr);
    const std::unique_ptr<QMimeData> drag = surfaceDrag();
    ASSERT_TRUE(item->dragEnterEvent(drag.get()));
    item->dropEvent(drag.get());

    ASSERT_EQ(DataFilterManager()->getDataFilterList().size(), 1);
    auto* filter = qobject_cast<CForceIntegrationDataFilter*>(DataFilterManager()->getDataFilterList().first());
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->getSubjectIdList(),
              QVector<qint64>({m_Surfaces[0]->getSelectableId(), m_Surfaces[1]->getSelectableId()}));
    ASSERT_EQ(item->getDataSourceCount(), 1);
    EXPECT_EQ(item->getDataSource(0).getDataIdList(0), filter->getDataIdList());

    // The run chose the force variables by name and set the reference directions.
    const auto variable = [this](const char* name) {
        const qint64 id = VariableManager()->searchVariable(m_nRun, name, VariablePosition_CellCentres);
        return id != -1 ? id : VariableManager()->searchVariable(m_nRun, name, VariablePosition_Nodes);
    };
    const QVector<qint64> forces = filter->getForceDataIdListValue();
    EXPECT_EQ(forces, QVector<qint64>({variable("P"), variable("U"), variable("V"), variable("W"), variable("T"),
                                       VariableManager()->searchVariable(m_nRun, "nf", VariablePosition_CellCentres)}));
    EXPECT_EQ(filter->getPropertyValueDVector3D("ProjectDirection0", DVector3D()), DVector3D(1, 0, 0));
    EXPECT_EQ(filter->getPropertyValueDVector3D("ProjectDirection2", DVector3D()), DVector3D(0, 0, 1));

    // One row per surface; a second drop of the same surfaces adds no filter and no data source.
    EXPECT_EQ(filter->getSampleCount(), 2);
    EXPECT_EQ(tableRows(item), 2);
    item->dropEvent(drag.get());
    EXPECT_EQ(DataFilterManager()->getDataFilterList().size(), 1);
    EXPECT_EQ(item->getDataSourceCount(), 1);
    EXPECT_EQ(filter->getSubjectIdList().size(), 2);
}

TEST_F(CSurfaceItemsWindowTest, SurfacesDroppedOnAFluxTableListTheirIntegrals)
{
    openRun();
    CAnalyzeItem* item = createItem("Table", "Flux Integration", AnalyzeItem_FluxTable);
    ASSERT_NE(item, nullptr);
    const std::unique_ptr<QMimeData> drag = surfaceDrag();
    ASSERT_TRUE(item->dragEnterEvent(drag.get()));
    item->dropEvent(drag.get());

    ASSERT_EQ(DataFilterManager()->getDataFilterList().size(), 1);
    auto* filter = qobject_cast<CFluxDataFilter*>(DataFilterManager()->getDataFilterList().first());
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->getSubjectIdList(),
              QVector<qint64>({m_Surfaces[0]->getSelectableId(), m_Surfaces[1]->getSelectableId()}));
    // The run gave the filter "R", "U", "V", "W", each at the nodes or else at the cell centres.
    const auto variable = [this](const char* name) {
        const qint64 id = VariableManager()->searchVariable(m_nRun, name, VariablePosition_Nodes);
        return id != -1 ? id : VariableManager()->searchVariable(m_nRun, name, VariablePosition_CellCentres);
    };
    const QVector<qint64> variables{variable("R"), variable("U"), variable("V"), variable("W")};
    EXPECT_NE(variables[0], -1);
    EXPECT_EQ(filter->getFluxDataIdListValue(), variables);

    // One row per surface, each holding what the surface integrates itself.
    ASSERT_EQ(filter->getTimeCodeList().size(), 1);
    ASSERT_EQ(filter->getSampleCount(), 2);
    EXPECT_EQ(tableRows(item), 2);
    const double time = filter->getTimeCodeList().first();
    for (int s = 0; s < 2; ++s)
    {
        const SScalarIntegral integral =
            m_Surfaces[s]->integrateScalar(variables[0], variables[1], variables[2], variables[3], time);
        EXPECT_DOUBLE_EQ(filter->getSampleData(s, -16), double(m_Surfaces[s]->getSelectableId()));
        EXPECT_DOUBLE_EQ(filter->getSampleData(s, -12), integral.m_dArea);
        // A velocity chosen without values on the zone gives no flux, never one counted with 0.
        const QString fluxMissing = integral.m_ScalarMissing + integral.m_FluxMissing;
        EXPECT_EQ(filter->getSampleNote(s, -11), fluxMissing);
        EXPECT_DOUBLE_EQ(filter->getSampleData(s, -11), fluxMissing.isEmpty() ? integral.m_dFlux : NoSampleValue);
        EXPECT_DOUBLE_EQ(filter->getSampleData(s, -13), integral.m_ScalarNormal.x);
        EXPECT_DOUBLE_EQ(filter->getSampleData(s, -14), integral.m_ScalarNormal.y);
        EXPECT_DOUBLE_EQ(filter->getSampleData(s, -15), integral.m_ScalarNormal.z);
    }
    // The two I faces: unit area, "R" of 2 along the grid's I direction.
    for (int s = 0; s < 2; ++s)
    {
        EXPECT_DOUBLE_EQ(filter->getSampleData(s, -12), 1.0);
        EXPECT_DOUBLE_EQ(std::abs(filter->getSampleData(s, -13)), 2.0);
    }
}

TEST_F(CSurfaceItemsWindowTest, SurfacesDroppedOnADistributionChartGetACurveEach)
{
    openRun();
    CAnalyzeItem* chart = createItem("Plot", "Force / Moment Distribution", AnalyzeItem_ForceDistributionChart);
    ASSERT_NE(chart, nullptr);
    // The coordinates are asked once: the slices' areas along the segment index (the run has no pressure).
    int asked = 0;
    TestPrompt().answerDialog([&asked](QDialog* dialog) {
        ++asked;
        auto* choice = qobject_cast<CDataSourceDialog*>(dialog);
        EXPECT_NE(choice, nullptr);
        EXPECT_TRUE(dialog->windowTitle().startsWith("Select data coordinates"));
        if (choice)
            choice->setSelectedDataIdList({1, -12}, 0);
        return int(QDialog::Accepted);
    });
    const std::unique_ptr<QMimeData> drag = surfaceDrag();
    ASSERT_TRUE(chart->dragEnterEvent(drag.get()));
    chart->dropEvent(drag.get());
    EXPECT_EQ(asked, 1);

    // A filter per surface, named after it, with the run's lift direction and five slices.
    const QVector<CDataFilter*> filters = DataFilterManager()->getDataFilterList();
    ASSERT_EQ(filters.size(), 2);
    ASSERT_EQ(chart->getDataSourceCount(), 2);
    for (int s = 0; s < 2; ++s)
    {
        auto* filter = qobject_cast<CForceDistributionDataFilter*>(filters.at(s));
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->getSubjectIdList(), QVector<qint64>({m_Surfaces[s]->getSelectableId()}));
        EXPECT_EQ(filter->getName(),
                  QString("%1 %2").arg(m_Surfaces[s]->getColumnText(0), m_Surfaces[s]->getColumnText(1)));
        EXPECT_EQ(filter->getPropertyValueDVector3D("ProjectDirection", DVector3D()), DVector3D(0, 0, 1));
        ASSERT_EQ(filter->getSampleCount(), 5);
        double area = 0;
        for (qint64 k = 0; k < 5; ++k)
            area += filter->getSampleData(k, -12);
        EXPECT_NEAR(area, 1.0, 1e-12);
        EXPECT_EQ(chart->getDataSource(s).getDataFilterId(), filter->getId());
        EXPECT_EQ(chart->getDataSource(s).getDataIdList(0), QVector<qint64>({1, -12}));
    }
    // The work table lists the same sources; the chart draws a curve per surface.
    CAnalyzeItem* table = AnalyzeItemManager()->getAnalyzeItem(chart->getLinkedItemId());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getDataSourceCount(), 2);
    activate(chart);
    auto* view = m_pWindow->getAnalysisWindow()->findChild<CChartView*>();
    ASSERT_NE(view, nullptr);
    QStringList curves;
    for (QtCharts::QAbstractSeries* series : view->chart()->series())
    {
        auto* points = qobject_cast<QtCharts::QXYSeries*>(series);
        if (points && points->count() == 5)
            curves.append(series->name());
    }
    EXPECT_EQ(curves, QStringList({filters.at(0)->getName(), filters.at(1)->getName()}));
}

TEST_F(CSurfaceItemsWindowTest, AfterTheRunIsClosedEveryKindOfItemIsTitledAsAnItemWithoutData)
{
    openRun();
    const struct
    {
        const char* category;
        const char* entry;
        AnalyzeItem_e kind;
        const char* closedTitle;
    } cases[] = {
        {"Table", "Custom Table", AnalyzeItem_CustomTable, "Table: No Data [0 Items]"},
        {"Table", "Flux Integration", AnalyzeItem_FluxTable, "Table: Flux Integration [0 Items]"},
        {"Table", "Force / Moment Integration", AnalyzeItem_ForceIntegrationTable,
         "Table: Force / Moment Integration [0 Items]"},
        {"Table", "Force / Moment Distribution", AnalyzeItem_ForceDistributionTable,
         "Table: Force / Moment Distribution [0 Items]"},
        {"Plot", "Custom 2D", AnalyzeItem_Scatter2D, "Plot: No Data [0 Items]"},
        {"Plot", "Force / Moment Distribution", AnalyzeItem_ForceDistributionChart,
         "Plot: Force / Moment Distribution [0 Items]"},
    };
    QVector<CAnalyzeItem*> items;
    for (const auto& c : cases)
    {
        CAnalyzeItem* item = createItem(c.category, c.entry, c.kind);
        ASSERT_NE(item, nullptr) << c.entry;
        // A custom item takes one surface's line, the others both surfaces.
        dropAnswering(item, item->getSupportedDataFilterTypeList().isEmpty() ? m_Surfaces : m_Surfaces.mid(0, 1));
        ASSERT_GE(item->getDataSourceCount(), 1) << c.entry;
        items.append(item);
    }
    // A chart's title and axis titles: "title|X axis|Y axis".
    const auto chartTitles = [this](CAnalyzeItem* item) {
        QWidget* window = shownWindow(item);
        auto* view = window ? window->findChild<CChartView*>() : nullptr;
        auto* chart = view ? qobject_cast<CScatter2DChart*>(view->chart()) : nullptr;
        return chart ? QStringList({chart->title(), chart->getAxisX()->titleText(), chart->getAxisY()->titleText()})
                           .join('|')
                     : QString();
    };
    for (CAnalyzeItem* item : items)
    {
        if (!item->isChartItem())
        {
            EXPECT_GE(tableRows(item), 1) << item->getDisplayName().toStdString();
        }
        else
        {
            // Named after the data the surfaces give.
            const QString titles = chartTitles(item);
            EXPECT_FALSE(titles.isEmpty()) << item->getDisplayName().toStdString();
            EXPECT_NE(titles, "Y vs. X|X|Y") << item->getDisplayName().toStdString();
        }
    }

    // The run's tab closed, answering Yes.
    TestPrompt().answer(PromptButton::Yes);
    emit m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList")->tabCloseRequested(0);
    ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
    QCoreApplication::processEvents();

    // The items, their work tables, their rows in the explorer and their sub-windows all say so.
    auto* analysis = qobject_cast<CAnalysisWindow*>(m_pWindow->getAnalysisWindow());
    auto* tree = analysis->getDataDock()->findChild<CTreeWidget*>("m_pExplorerTree");
    const auto explorerRows = [tree](const QString& title) {
        return tree->findItems(title, Qt::MatchExactly | Qt::MatchRecursive).size();
    };
    for (int i = 0; i < items.size(); ++i)
    {
        const QString title = cases[i].closedTitle;
        CAnalyzeItem* item = items.at(i);
        EXPECT_EQ(item->getDisplayName(), title);
        EXPECT_EQ(item->getDataSourceCount(), 0) << cases[i].entry;
        EXPECT_EQ(explorerRows(title), 1) << cases[i].closedTitle;
        QWidget* window = shownWindow(item);
        ASSERT_NE(window, nullptr) << cases[i].closedTitle;
        EXPECT_EQ(window->windowTitle(), title);
        if (!item->isChartItem())
        {
            EXPECT_EQ(tableRows(item), 0) << cases[i].closedTitle;
        }
        else
        {
            // The chart is titled as one without data too.
            EXPECT_EQ(chartTitles(item), "Y vs. X|X|Y") << cases[i].closedTitle;
        }
        if (item->getLinkedItemId() != -1)
        {
            const CAnalyzeItem* work = AnalyzeItemManager()->getAnalyzeItem(item->getLinkedItemId());
            ASSERT_NE(work, nullptr) << cases[i].closedTitle;
            EXPECT_EQ(work->getDisplayName(), "Work Table: " + title);
            EXPECT_EQ(work->getDataSourceCount(), 0) << cases[i].closedTitle;
        }
    }
    EXPECT_TRUE(DataFilterManager()->getDataFilterList().isEmpty());
}

TEST_F(CSurfaceItemsWindowTest, ClosingTheRunsTabOrPaneNamesTheTablesThatReadItThere)
{
    openRun();
    CAnalyzeItem* flux = createItem("Table", "Flux Integration", AnalyzeItem_FluxTable);
    CAnalyzeItem* unread = createItem("Table", "Custom Table", AnalyzeItem_CustomTable);
    CAnalyzeItem* forces = createItem("Table", "Force / Moment Integration", AnalyzeItem_ForceIntegrationTable);
    ASSERT_TRUE(flux && unread && forces);
    drop(flux, m_Surfaces);
    drop(forces, m_Surfaces.mid(0, 1));
    ASSERT_EQ(flux->getDataSourceCount(), 1);
    const QString name = SimulationManager()->getSimulation(m_nRun)->getName();
    const QString asked = "Would you like to close the simulation '" + name +
                          "'?\n\nThese tables and charts read the simulation and lose the data sources and "
                          "variable choices that read it: 'Table: Flux Integration [1 Items]', "
                          "'Table: Force / Moment Integration [1 Items]'.";
    const auto answeredNo = [](const std::function<void()>& close) {
        TestPrompt().clear();
        TestPrompt().answer(int(PromptButton::No));
        close();
        QStringList texts;
        for (const SPromptCall& call : TestPrompt().calls())
            texts << call.title + ": " + call.text;
        return texts;
    };

    // The tab's close; No keeps the run and the table's data.
    EXPECT_EQ(answeredNo([this] {
                  emit m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList")->tabCloseRequested(0);
              }),
              QStringList({"Close Simulation: " + asked}));
    ASSERT_EQ(SimulationManager()->getSimulationIdList(), QVector<qint64>{m_nRun});
    EXPECT_EQ(flux->getDataSourceCount(), 1);

    // The run copied into a second pane: closing the first pane asks the same, closing the
    // second, where no table reads it, asks nothing.
    m_pWindow->SlotViewerSplit(m_pWindow->getOglViewerList().first()->getPaneId(), Qt::Horizontal, ViewSplitCopy, 0);
    ASSERT_EQ(m_pWindow->getOglViewerList().size(), 2);
    const qint64 first = m_pWindow->getOglViewerList().at(0)->getPaneId();
    const qint64 second = m_pWindow->getOglViewerList().at(1)->getPaneId();
    EXPECT_EQ(answeredNo([&] { m_pWindow->SlotViewerClose(first); }), QStringList({"Close Simulation: " + asked}));
    ASSERT_EQ(m_pWindow->getOglViewerList().size(), 2);
    EXPECT_EQ(answeredNo([&] { m_pWindow->SlotViewerClose(second); }), QStringList());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pWindow->getOglViewerList().size(), 1);
    EXPECT_EQ(flux->getDataSourceCount(), 1);
}

TEST_F(CSurfaceItemsWindowTest, ACompleteRestartNamesTheTablesAndChartsItRemovesAndNoKeepsThem)
{
    openRun();
    const QString file = m_Folder.filePath("all.crst");
    TestPrompt().answer(file);
    findAction(m_pWindow->getActionList(), "Complete")->trigger();
    ASSERT_TRUE(QFileInfo::exists(file));
    // Since the export a flux table and a chart (with the work table it made) read the run.
    CAnalyzeItem* flux = createItem("Table", "Flux Integration", AnalyzeItem_FluxTable);
    CAnalyzeItem* chart = createItem("Plot", "Force / Moment Distribution", AnalyzeItem_ForceDistributionChart);
    ASSERT_TRUE(flux && chart);
    drop(flux, m_Surfaces);
    dropAnswering(chart, m_Surfaces.mid(0, 1));
    ASSERT_EQ(flux->getDataSourceCount(), 1);
    ASSERT_EQ(chart->getDataSourceCount(), 1);
    const QVector<CAnalyzeItem*> items = AnalyzeItemManager()->getAnalyzeItemList();
    ASSERT_EQ(items.size(), 3);
    const QStringList asked{"Complete Restart File: The restart removes these tables and charts, which are not in "
                            "the file, and Undo does not bring them back: 'Table: Flux Integration [1 Items]', "
                            "'Plot: Force / Moment Distribution [1 Items]', 'Work Table: Plot: Force / Moment "
                            "Distribution [1 Items]'. Continue?"};
    const auto import = [&](int answer) {
        TestPrompt().clear();
        TestPrompt().answer(file);
        TestPrompt().answer(answer);
        findAction(m_pWindow->getActionList(), "Complete (Data and Display)")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return TestPrompt().messages();
    };

    // No keeps them, reading the run.
    EXPECT_EQ(import(PromptButton::No), asked);
    EXPECT_EQ(AnalyzeItemManager()->getAnalyzeItemList(), items);
    EXPECT_EQ(flux->getDataSourceCount(), 1);
    EXPECT_EQ(tableRows(flux), 2);

    // Yes removes them; the run stays, and Undo does not bring them back.
    EXPECT_EQ(import(PromptButton::Yes), asked);
    EXPECT_TRUE(AnalyzeItemManager()->getAnalyzeItemList().isEmpty());
    EXPECT_EQ(SimulationManager()->getSimulationIdList(), QVector<qint64>{m_nRun});
    findAction(m_pWindow->getActionList(), "Undo")->trigger();
    EXPECT_TRUE(AnalyzeItemManager()->getAnalyzeItemList().isEmpty());
}

TEST_F(CSurfaceItemsWindowTest, AfterACompleteRestartThePropertyDockListsTheRestoredItemsDataSources)
{
    openRun();
    const QString file = m_Folder.filePath("all.crst");
    auto* analysis = qobject_cast<CAnalysisWindow*>(m_pWindow->getAnalysisWindow());
    CAnalyzeItemPropertyDock* dock = analysis->getPropertyDock();
    auto* sources = dock->findChild<QTableWidget*>("m_pDataSourceTable");
    ASSERT_NE(sources, nullptr);
    enum EBefore
    {
        Nothing,
        ItemDeleted,
        RunClosed
    };
    // What happens between the export and the import, the dock showing the item all along
    // (the restart made last brings the run back in a simulation of its own).
    const struct
    {
        EBefore before;
        const char* name;
    } cases[] = {{Nothing, "shown while imported"}, {ItemDeleted, "item deleted"}, {RunClosed, "run closed"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        AnalyzeItemManager()->clearItems();
        // After a restart the view shows the run anew: its surfaces are made again.
        if (c.before != Nothing)
        {
            m_Surfaces.clear();
            for (Face_e face : {Face_Imin, Face_Imax})
                m_Surfaces.append(
                    adopt(new CSurfaceSelectable(DravoMask::Surfaces, m_nRun, m_nView, m_nZone, face, true)));
            QCoreApplication::processEvents();
        }
        CAnalyzeItem* item = createItem("Table", "Force / Moment Integration", AnalyzeItem_ForceIntegrationTable);
        ASSERT_NE(item, nullptr);
        // (Its menu entry shows and hides the analysis window in turn.)
        analysis->show();
        dropAnswering(item, m_Surfaces);
        ASSERT_EQ(item->getDataSourceCount(), 1);
        activate(item);
        ASSERT_EQ(sources->rowCount(), 1);
        TestPrompt().answer(file);
        findAction(m_pWindow->getActionList(), "Complete")->trigger();
        ASSERT_TRUE(QFileInfo::exists(file));
        if (c.before == ItemDeleted)
            AnalyzeItemManager()->removeItem(item->getId());
        if (c.before == RunClosed)
        {
            TestPrompt().answer(PromptButton::Yes);
            emit m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList")->tabCloseRequested(0);
            ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
            QCoreApplication::processEvents();
            ASSERT_EQ(item->getDataSourceCount(), 0);
            EXPECT_EQ(sources->rowCount(), 0);
        }

        TestPrompt().answer(file);
        findAction(m_pWindow->getActionList(), "Complete (Display only)")->trigger();
        QCoreApplication::processEvents();
        const QVector<qint64> restored = AnalyzeItemManager()->getAnalyzeItemIdList(AnalyzeItem_ForceIntegrationTable);
        ASSERT_EQ(restored.size(), 1);
        item = AnalyzeItemManager()->getAnalyzeItem(restored.first());
        ASSERT_EQ(item->getDataSourceCount(), 1);
        const CDataFilter* filter = DataFilterManager()->getDataFilter(item->getDataSource(0).getDataFilterId());
        ASSERT_NE(filter, nullptr);
        EXPECT_GE(tableRows(item), 1);

        // Double-clicked in the explorer: the dock lists the source, its filter's settings below.
        activate(item);
        ASSERT_TRUE(dock->isVisible());
        EXPECT_EQ(dock->getAnalyzeItemId(), item->getId());
        ASSERT_EQ(sources->rowCount(), 1);
        EXPECT_EQ(sources->item(0, 2)->text(), filter->getName());
        EXPECT_EQ(dock->getDataFilterId(), filter->getId());
        EXPECT_TRUE(dock->getPropertyNameList(PropertyPack_DataFilter).contains("StaticPressure"));
    }
}

TEST_F(CSurfaceItemsWindowTest, ThePropertyDockKeepsTheWidthGivenItWhenItsTabsAreClicked)
{
    openRun();
    CAnalyzeItem* chart = createItem("Plot", "Force / Moment Distribution", AnalyzeItem_ForceDistributionChart);
    ASSERT_NE(chart, nullptr);
    dropAnswering(chart, m_Surfaces.mid(0, 1));
    auto* analysis = qobject_cast<CAnalysisWindow*>(m_pWindow->getAnalysisWindow());
    analysis->resize(1000, 700);
    activate(chart);
    CAnalyzeItemPropertyDock* dock = analysis->getPropertyDock();
    ASSERT_TRUE(dock->isVisible());
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // Widened as the separator's drag does.
    const int wide = dock->width() + 150;
    analysis->resizeDocks({dock}, {wide}, Qt::Horizontal);
    QCoreApplication::processEvents();
    ASSERT_EQ(dock->width(), wide);
    auto* tabs = dock->findChild<QTabWidget*>("m_pTabWidget");
    ASSERT_NE(tabs, nullptr);
    for (const int tab : {0, 1, 0})
    {
        SCOPED_TRACE(tabs->tabText(tab).toStdString());
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
        EXPECT_EQ(tabs->currentIndex(), tab);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(dock->width(), wide);
    }
}

TEST_F(CSurfaceItemsWindowTest, AChartWhoseCurveEmptiesShowsTheRangeOfAChartWithoutPoints)
{
    openRun();
    // A chart without data: the range an empty chart shows.
    CAnalyzeItem* empty = createItem("Plot", "Force / Moment Distribution", AnalyzeItem_ForceDistributionChart);
    ASSERT_NE(empty, nullptr);
    const auto ranges = [](const CScatter2DChart* chart) {
        return QVector<double>(
            {chart->getAxisX()->min(), chart->getAxisX()->max(), chart->getAxisY()->min(), chart->getAxisY()->max()});
    };
    const CScatter2DChart* fresh = shownChart(empty);
    ASSERT_NE(fresh, nullptr);
    const QVector<double> emptyRange = ranges(fresh);

    CAnalyzeItem* chart = createItem("Plot", "Force / Moment Distribution", AnalyzeItem_ForceDistributionChart);
    ASSERT_NE(chart, nullptr);
    const CScatter2DChart* shown = shownChart(chart);
    ASSERT_NE(shown, nullptr);
    // Slice areas along the segment index: five slices along Y of the face x = 0.
    TestPrompt().answerDialog([](QDialog* dialog) {
        if (auto* choice = qobject_cast<CDataSourceDialog*>(dialog))
            choice->setSelectedDataIdList({1, -12}, 0);
        return int(QDialog::Accepted);
    });
    drop(chart, m_Surfaces.mid(0, 1));
    TestPrompt().clear();
    QCoreApplication::processEvents();
    ASSERT_NE(ranges(shown), emptyRange);

    // Along X the face has no extent: no slice, no point.
    auto* filter = qobject_cast<CForceDistributionDataFilter*>(
        DataFilterManager()->getDataFilter(chart->getDataSource(0).getDataFilterId()));
    ASSERT_NE(filter, nullptr);
    filter->setPropertyValue("DistributionDirection", 0LL);
    QCoreApplication::processEvents();
    ASSERT_EQ(filter->getSampleCount(), 0);
    EXPECT_EQ(ranges(shown), emptyRange);
    EXPECT_EQ(chart->getPropertyValueDouble("XMin", -1), emptyRange.at(0));
    EXPECT_EQ(chart->getPropertyValueDouble("XMax", -1), emptyRange.at(1));

    // Back along Y the points come back, and so does a range that holds them.
    filter->setPropertyValue("DistributionDirection", 1LL);
    QCoreApplication::processEvents();
    ASSERT_EQ(filter->getSampleCount(), 5);
    EXPECT_NE(ranges(shown), emptyRange);
}
