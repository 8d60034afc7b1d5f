// The analysis window in the real main window: shown by "Analyze Window"
// from the View menu or the Analyze tool bar, an item made from its "Create"
// menu listed in the explorer and opened with its properties in a normal,
// active sub-window inside the area's visible part, the property dock
// following a click in the explorer, the main window's own property dock fed
// by it, and the selected item's data exported from its Edit menu. A renamed
// simulation or data source is named anew in the property dock's table and
// the chart's legend, its colour cell keeping its curve's colour; floated
// docks hide with the window and come back with it. Sources shown together
// in one table keep their colours apart.

#include "analysis/CAnalysisWindowTest.h"
#include "analysis/item/CAnalyzeItem.h"
#include "analysis/item/CScatter2DItem.h"
#include "analysis/item/CTableItem.h"
#include "analysis/widgets/CScatter2DChart.h"
#include "analysis/widgets/CScatter2DWidget.h"
#include "analysis/window/CAnalysisDataDock.h"
#include "analysis/window/CAnalysisWindow.h"
#include "analysis/window/CAnalyzeItemPropertyDock.h"
#include "analysis/window/CMdiSubWindow.h"
#include "common/CTestSimulation.h"
#include "framework/CSimulationManager.h"
#include "ui/CWindowCommandTest.h"
#include "ui/WindowMenus.h"
#include "ui/WindowTestServices.h"
#include "ui/widgets/CTabBar.h"
#include "ui/widgets/CTabWidget.h"
#include "ui/widgets/CTreeWidget.h"
#include "ui/window/CMainWindow.h"
#include "view/CColormap.h"
#include "view/COglViewer.h"

#include <QFile>
#include <QMap>
#include <QMdiArea>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <QtCharts/QScatterSeries>

#include <functional>
#include <memory>

class AnalysisMainWindow : public CAnalysisWindowTest
{
protected:
    // The analysis window, shown through the main window's action and exposed; null without a display.
    CAnalysisWindow* showAnalysisWindow()
    {
        auto* analysis = qobject_cast<CAnalysisWindow*>(m_pWindow->getAnalysisWindow());
        if (!analysis || QGuiApplication::platformName() == "offscreen")
            return nullptr;
        windowAction(m_pWindow.get(), "Analyze Window")->trigger();
        return QTest::qWaitForWindowExposed(analysis) ? analysis : nullptr;
    }
    // The entry of the analysis window's "Create" menu under the category.
    static QAction* createAction(CAnalysisWindow* analysis, const QString& category, const QString& entry)
    {
        for (QAction* action : topMenu(analysis, "Create")->actions())
        {
            if (action->menu() && action->text() == category)
                return menuAction(action->menu(), entry);
        }
        return nullptr;
    }
    // Activates the item's row in the explorer, as a double click does.
    static void activateRow(CAnalysisWindow* analysis, const QString& name)
    {
        auto* tree = analysis->getDataDock()->findChild<CTreeWidget*>("m_pExplorerTree");
        const QList<QTreeWidgetItem*> rows = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        emit tree->itemActivated(rows.first(), 0);
    }
    // Clicks the item's row in the explorer once.
    static void clickRow(CAnalysisWindow* analysis, const QString& name)
    {
        auto* tree = analysis->getDataDock()->findChild<CTreeWidget*>("m_pExplorerTree");
        const QList<QTreeWidgetItem*> rows = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree->visualItemRect(rows.first()).center());
    }
    // The sub-window that shows the item; null when it has none.
    static CMdiSubWindow* subWindowOf(CAnalysisWindow* analysis, qint64 itemId)
    {
        const int index = analysis->getSubWindowItemIdList().indexOf(itemId);
        return index < 0 ? nullptr : analysis->getSubWindowList().at(index);
    }
};

TEST_F(AnalysisMainWindow, TheAnalyzeWindowEntryIsInTheViewMenuAndOnTheAnalyzeToolBar)
{
    QMenu* view = topMenu(m_pWindow.get(), "View");
    ASSERT_NE(view, nullptr);
    QAction* entry = menuAction(view, "Analyze Window");
    ASSERT_NE(entry, nullptr);
    // One action behind the menu entry and the tool-bar button, with the window's icon.
    EXPECT_EQ(entry, windowAction(m_pWindow.get(), "Analyze Window"));
    EXPECT_FALSE(entry->icon().isNull());
    EXPECT_EQ(entry->toolTip(), "Show / Hide Analyze Window");
    auto* toolBar = m_pWindow->findChild<QToolBar*>("AnalyzeToolbar");
    ASSERT_NE(toolBar, nullptr);
    EXPECT_TRUE(toolBar->actions().contains(entry));

    QWidget* analysis = m_pWindow->getAnalysisWindow();
    entry->trigger();
    EXPECT_TRUE(analysis->isVisible());
    EXPECT_TRUE(entry->isChecked());
    entry->trigger();
    EXPECT_FALSE(analysis->isVisible());
    EXPECT_FALSE(entry->isChecked());
}

TEST_F(AnalysisMainWindow, AnActivatedNewItemOpensNormalActiveAndFocusedEvenBesideAMaximisedOne)
{
    CAnalysisWindow* analysis = showAnalysisWindow();
    if (!analysis)
        GTEST_SKIP() << "no display";
    auto* area = analysis->findChild<QMdiArea*>("m_pMdiArea");
    ASSERT_NE(area, nullptr);

    createAction(analysis, "Plot", "Custom 2D")->trigger();
    const CAnalyzeItem* chart = AnalyzeItemManager()->getAnalyzeItem(1);
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(analysis->getSubWindowList().isEmpty());
    activateRow(analysis, chart->getDisplayName());
    ASSERT_EQ(analysis->getSubWindowList().size(), 1);
    CMdiSubWindow* first = analysis->getSubWindowList().first();
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isMinimized());
    EXPECT_FALSE(first->isMaximized());
    EXPECT_EQ(first->size(), QSize(300, 300));
    EXPECT_EQ(area->activeSubWindow(), first);

    // The next item opens at its own size although the first one fills the area now.
    first->showMaximized();
    createAction(analysis, "Table", "Custom Table")->trigger();
    const CAnalyzeItem* table = AnalyzeItemManager()->getAnalyzeItem(3);
    ASSERT_NE(table, nullptr);
    activateRow(analysis, table->getDisplayName());
    ASSERT_EQ(analysis->getSubWindowList().size(), 2);
    CMdiSubWindow* second = analysis->getSubWindowList().at(1);
    EXPECT_EQ(second->getItemId(), 3);
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(second->isMinimized());
    EXPECT_FALSE(second->isMaximized());
    EXPECT_EQ(second->size(), QSize(300, 300));
    EXPECT_EQ(area->activeSubWindow(), second);
    // The maximised one stays as it was, behind.
    EXPECT_TRUE(first->isMaximized());
    QApplication::setActiveWindow(analysis);
    EXPECT_TRUE(second->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == second);
}

TEST_F(AnalysisMainWindow, EveryOpenedSubWindowLiesInsideTheAreasVisiblePart)
{
    CAnalysisWindow* analysis = showAnalysisWindow();
    if (!analysis)
        GTEST_SKIP() << "no display";
    auto* area = analysis->findChild<QMdiArea*>("m_pMdiArea");
    ASSERT_NE(area, nullptr);
    const QRect visible = area->viewport()->rect();

    // Each kind opened in turn; from the custom table on, beside it maximised.
    const struct
    {
        const char* category;
        const char* entry;
        AnalyzeItem_e kind;
    } cases[] = {{"Table", "Flux Integration", AnalyzeItem_FluxTable},
                 {"Table", "Force / Moment Integration", AnalyzeItem_ForceIntegrationTable},
                 {"Table", "Custom Table", AnalyzeItem_CustomTable},
                 {"Plot", "Custom 2D", AnalyzeItem_Scatter2D},
                 {"Table", "Force / Moment Distribution", AnalyzeItem_ForceDistributionTable},
                 {"Plot", "Force / Moment Distribution", AnalyzeItem_ForceDistributionChart}};
    for (const auto& c : cases)
    {
        createAction(analysis, c.category, c.entry)->trigger();
        const qint64 id = AnalyzeItemManager()->getAnalyzeItemIdList(c.kind).value(0, -1);
        const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(id);
        ASSERT_NE(item, nullptr) << c.entry;
        activateRow(analysis, item->getDisplayName());
        CMdiSubWindow* subWindow = subWindowOf(analysis, id);
        ASSERT_NE(subWindow, nullptr) << c.entry;
        EXPECT_TRUE(subWindow->isVisible()) << c.entry;
        EXPECT_FALSE(subWindow->isMaximized()) << c.entry;
        EXPECT_EQ(area->activeSubWindow(), subWindow) << c.entry;
        const QRect shown = subWindow->geometry();
        EXPECT_TRUE(visible.contains(shown))
            << c.entry << ": " << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height()
            << " in " << visible.width() << "x" << visible.height();
        if (c.kind == AnalyzeItem_CustomTable)
            subWindow->showMaximized();
    }
    // The flux table, behind the maximised one, comes back inside when activated again.
    const qint64 flux = AnalyzeItemManager()->getAnalyzeItemIdList(AnalyzeItem_FluxTable).value(0, -1);
    subWindowOf(analysis, flux)->move(visible.right() - 40, visible.bottom() - 40);
    activateRow(analysis, AnalyzeItemManager()->getAnalyzeItem(flux)->getDisplayName());
    EXPECT_EQ(area->activeSubWindow(), subWindowOf(analysis, flux));
    EXPECT_TRUE(visible.contains(subWindowOf(analysis, flux)->geometry()));
}

TEST_F(AnalysisMainWindow, ThePropertiesDockFollowsASingleClickOnAnotherItemInTheExplorer)
{
    CAnalysisWindow* analysis = showAnalysisWindow();
    if (!analysis)
        GTEST_SKIP() << "no display";
    // Two custom tables, each showing a filter of its own.
    QVector<CAnalyzeItem*> tables;
    QVector<qint64> filters;
    for (const char* name : {"Left", "Right"})
    {
        createAction(analysis, "Table", "Custom Table")->trigger();
        CAnalyzeItem* table = AnalyzeItemManager()->getAnalyzeItem(
            AnalyzeItemManager()->getAnalyzeItemIdList(AnalyzeItem_CustomTable).last());
        ASSERT_NE(table, nullptr);
        table->setName(name);
        CTestDataFilter* filter = makeFilter({{1, 2}});
        filter->setName(QString("%1 samples").arg(name));
        CDataSource source(table->getId(), filter->getId());
        source.setDataIdList({1}, 0);
        table->addDataSource(source);
        tables.append(table);
        filters.append(filter->getId());
    }
    CAnalyzeItemPropertyDock* dock = analysis->getPropertyDock();
    auto* sources = dock->findChild<QTableWidget*>("m_pDataSourceTable");
    ASSERT_NE(sources, nullptr);

    activateRow(analysis, "Left");
    ASSERT_TRUE(dock->isVisible());
    EXPECT_EQ(dock->getAnalyzeItemId(), tables.at(0)->getId());

    // One click on the other row, then back on the first: the dock shows the clicked item's sources.
    const struct
    {
        const char* row;
        int table;
    } clicks[] = {{"Right", 1}, {"Left", 0}};
    for (const auto& click : clicks)
    {
        clickRow(analysis, click.row);
        EXPECT_EQ(AnalyzeItemManager()->getSelectedItemId(), tables.at(click.table)->getId()) << click.row;
        EXPECT_TRUE(dock->isVisible()) << click.row;
        EXPECT_EQ(dock->getAnalyzeItemId(), tables.at(click.table)->getId()) << click.row;
        ASSERT_EQ(sources->rowCount(), 1) << click.row;
        EXPECT_EQ(sources->item(0, 2)->text(), QString("%1 samples").arg(click.row)) << click.row;
        EXPECT_EQ(dock->getDataFilterId(), filters.at(click.table)) << click.row;
    }
}

TEST_F(AnalysisMainWindow, EditExportDataWritesTheSelectedItemsRowsAsAPaneDoes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto* analysis = qobject_cast<CAnalysisWindow*>(m_pWindow->getAnalysisWindow());
    ASSERT_NE(analysis, nullptr);
    QMenu* edit = topMenu(analysis, "Edit");
    ASSERT_NE(edit, nullptr);
    QAction* exportData = menuAction(edit, "Export Data...");
    ASSERT_NE(exportData, nullptr);
    EXPECT_FALSE(exportData->icon().isNull());

    // No item selected: nothing to export, nothing asked.
    exportData->trigger();
    EXPECT_TRUE(TestPrompt().calls().isEmpty());

    auto* chart = static_cast<CScatter2DItem*>(AnalyzeItemManager()->createItem(AnalyzeItem_Scatter2D));
    CTestDataFilter* filter = makeFilter({{1, 2, 3}, {10, 20, 30}});
    CDataSource source(chart->getId(), filter->getId());
    source.setDataIdList({1, 2}, 0);
    chart->addDataSource(source);
    emit chart->SignalItemSelected(chart->getId());
    ASSERT_EQ(AnalyzeItemManager()->getSelectedItemId(), chart->getId());

    const QString path = folder.filePath("points.txt");
    TestPrompt().answer(path);
    exportData->trigger();
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Export Data");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("1\t10\n2\t20\n3\t30"));
    file.close();

    // A folder that does not exist is reported and nothing is written.
    TestPrompt().answer(folder.filePath("missing/points.txt"));
    exportData->trigger();
    EXPECT_EQ(TestPrompt().lastCall().kind, "message");
    EXPECT_EQ(TestPrompt().lastCall().text, "Failed to open the selected file for writing");
    EXPECT_FALSE(QFile::exists(folder.filePath("missing/points.txt")));
}

TEST_F(AnalysisMainWindow, AFluxItemMadeInTheAnalysisWindowIsListedOpenedAndShownInBothPropertyDocks)
{
    auto* analysis = qobject_cast<CAnalysisWindow*>(m_pWindow->getAnalysisWindow());
    ASSERT_NE(analysis, nullptr);
    EXPECT_FALSE(analysis->isVisible());
    EXPECT_EQ(analysis->windowTitle(), "Analyze Window");
    EXPECT_FALSE(analysis->windowIcon().isNull());
    EXPECT_EQ(analysis->parent(), nullptr);

    QAction* show = windowAction(m_pWindow.get(), "Analyze Window");
    ASSERT_NE(show, nullptr);
    show->trigger();
    EXPECT_TRUE(show->isChecked());
    EXPECT_TRUE(analysis->isVisible());

    QMenu* create = topMenu(analysis, "Create");
    ASSERT_NE(create, nullptr);
    QAction* flux = nullptr;
    for (QAction* category : create->actions())
    {
        if (category->text() == "Table" && category->menu())
            flux = menuAction(category->menu(), "Flux Integration");
    }
    ASSERT_NE(flux, nullptr);
    flux->trigger();
    ASSERT_EQ(AnalyzeItemManager()->getAnalyzeItemCount(), 1);
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(1);
    EXPECT_EQ(item->getItemType(), AnalyzeItem_FluxTable);

    // The explorer lists it under "Table"; activating the row opens its sub-window.
    auto* tree = analysis->getDataDock()->findChild<CTreeWidget*>("m_pExplorerTree");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* category = tree->topLevelItem(0);
    EXPECT_EQ(category->text(0), "Table");
    ASSERT_EQ(category->childCount(), 1);
    EXPECT_EQ(category->child(0)->text(0), item->getDisplayName());
    emit tree->itemActivated(category->child(0), 0);
    ASSERT_EQ(analysis->getSubWindowList().size(), 1);
    EXPECT_EQ(analysis->getSubWindowList().first()->windowTitle(), item->getDisplayName());

    // The analysis window's property dock shows the item's own rows, not its hidden columns.
    CAnalyzeItemPropertyDock* dock = analysis->getPropertyDock();
    EXPECT_TRUE(dock->isVisible());
    const QStringList rows = dock->getPropertyNameList(PropertyPack_AnalyzeItem);
    EXPECT_TRUE(rows.contains("Format"));
    EXPECT_FALSE(rows.contains("Column0"));
    EXPECT_EQ(dock->findChild<QTabWidget*>("m_pTabWidget")->tabText(1), "Table");

    // The main window's own property dock answers an activated analysis pane.
    CAnalyzeItemPropertyDock* own = nullptr;
    for (CDockWidget* candidate : m_pWindow->getDockList())
    {
        if (auto* found = qobject_cast<CAnalyzeItemPropertyDock*>(candidate))
            own = found;
    }
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->parent(), m_pWindow.get());
    EXPECT_EQ(own->getAnalyzeItemId(), -1);
    emit m_pWindow->SignalAnalyzeItemActivated(1);
    EXPECT_EQ(own->getAnalyzeItemId(), 1);
    EXPECT_EQ(own->getPropertyNameList(PropertyPack_AnalyzeItem), rows);

    // Closing the analysis window only hides it and unchecks the action.
    analysis->close();
    EXPECT_FALSE(analysis->isVisible());
    EXPECT_FALSE(show->isChecked());
    show->trigger();
    EXPECT_TRUE(analysis->isVisible());
    EXPECT_EQ(analysis->getSubWindowList().size(), 1);
}

TEST_F(AnalysisMainWindow, DocksSqueezedByASmallerWindowGrowBackWithIt)
{
    CAnalysisWindow* analysis = showAnalysisWindow();
    if (!analysis)
        GTEST_SKIP() << "no display";
    createAction(analysis, "Table", "Custom Table")->trigger();
    CAnalyzeItem* table = AnalyzeItemManager()->getAnalyzeItem(
        AnalyzeItemManager()->getAnalyzeItemIdList(AnalyzeItem_CustomTable).last());
    ASSERT_NE(table, nullptr);
    table->setName("Wide");
    activateRow(analysis, "Wide");
    const auto settle = [] {
        for (int i = 0; i < 6; ++i)
            QTest::qWait(20);
    };
    const auto widths = [analysis] {
        return QPair<int, int>(analysis->getDataDock()->width(), analysis->getPropertyDock()->width());
    };
    analysis->resize(1400, 900);
    settle();
    ASSERT_TRUE(analysis->getPropertyDock()->isVisible());
    const QPair<int, int> wide = widths();
    // At once, or through a width between.
    const QVector<QVector<int>> shrinks = {{420}, {300, 700}, {420, 380}};
    for (const QVector<int>& steps : shrinks)
    {
        SCOPED_TRACE(::testing::PrintToString(steps.toStdVector()));
        for (int width : steps)
        {
            analysis->resize(width, 900);
            settle();
        }
        const QPair<int, int> squeezed = widths();
        EXPECT_TRUE(squeezed.first < wide.first || squeezed.second < wide.second)
            << squeezed.first << " " << squeezed.second;
        analysis->resize(1400, 900);
        settle();
        EXPECT_EQ(widths(), wide);
    }
}

TEST_F(AnalysisMainWindow, ARenamedSourceIsNamedAnewInTheTableAndTheLegendAndKeepsItsCurvesColour)
{
    CAnalysisWindow* analysis = showAnalysisWindow();
    if (!analysis)
        GTEST_SKIP() << "no display";
    // A simulation open in the main window's tab and a chart fed by a filter named after it.
    const qint64 viewId = m_pWindow->getOglViewerList().first()->getId();
    auto* simulation = new CTestSimulation(ModuleTypeDravo);
    simulation->setName("case");
    const qint64 simulationId = SimulationManager()->addSimulation(simulation, viewId);
    SimulationManager()->setActiveSimulationId(viewId, simulationId);
    m_pWindow->SlotActiveSimulationChanged();
    CTabBar* bar = m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList")->getTabBar();
    ASSERT_EQ(bar->count(), 1);
    auto* filter = new CTestDataFilter(DataFilterType_Tabular, simulationId);
    filter->setSamples({1, 2}, {{1, {0, 1}}, {2, {2, 3}}}, 2);
    auto* chart = static_cast<CScatter2DItem*>(AnalyzeItemManager()->createItem(AnalyzeItem_Scatter2D));
    chart->setName("Chart");
    CDataSource source(chart->getId(), filter->getId());
    source.setDataIdList({1, 2}, 0);
    chart->addDataSource(source);
    activateRow(analysis, "Chart");
    CAnalyzeItemPropertyDock* dock = analysis->getPropertyDock();
    ASSERT_EQ(dock->getAnalyzeItemId(), chart->getId());
    auto* table = dock->findChild<QTableWidget*>("m_pDataSourceTable");
    ASSERT_EQ(table->rowCount(), 1);
    auto* widget = dynamic_cast<CScatter2DWidget*>(chart->getWidget(1));
    ASSERT_NE(widget, nullptr);
    QtCharts::QScatterSeries* curve = widget->getChart()->getSeries(0, false);
    ASSERT_NE(curve, nullptr);
    const QString kind = filter->getName().section(": ", 1);
    ASSERT_EQ(filter->getName(), "case: " + kind);
    // The filter's own colour is not the source's: the curve is drawn in the source's.
    ASSERT_NE(filter->getPropertyValueColor("Color", QColor()), curve->color());

    const struct
    {
        const char* how;
        std::function<void()> rename;
        QString shown;
        // The name the data source holds for views that read it; none until a rename.
        QString sourceName;
    } renames[] = {
        {"nothing renamed", [] {}, "case: " + kind, ""},
        {"the simulation renamed on its tab",
         [&] {
             TestPrompt().answer(QString("wing"));
             QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
         },
         "wing: " + kind, "wing: " + kind},
        {"the source renamed in the table", [&] { table->item(0, 2)->setText("flap"); }, "flap", "flap"},
        // A name of its own stays when the simulation is renamed again.
        {"the simulation renamed after the source",
         [&] {
             TestPrompt().answer(QString("tail"));
             QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
         },
         "flap", "flap"},
    };
    for (const auto& step : renames)
    {
        SCOPED_TRACE(step.how);
        step.rename();
        EXPECT_EQ(table->item(0, 2)->text(), step.shown);
        EXPECT_EQ(curve->name(), step.shown);
        EXPECT_EQ(chart->getDataSource(0).getPropertyValueString("Name", ""), step.sourceName);
        EXPECT_EQ(table->item(0, 0)->background().color(), curve->color());
    }
    EXPECT_EQ(bar->tabText(0), "tail");
}

// A flux table over the runs of three simulations; one run closes and is analysed again (its filter
// goes, a new one comes): the new source takes a colour none of the others has, in the table's
// bullets and in the property dock's colour cells alike.
TEST_F(AnalysisMainWindow, SourcesOfAFluxTableKeepTheirColoursApartWhenARunIsAnalysedAgain)
{
    CAnalysisWindow* analysis = showAnalysisWindow();
    if (!analysis)
        GTEST_SKIP() << "no display";
    const qint64 viewId = m_pWindow->getOglViewerList().first()->getId();
    createAction(analysis, "Table", "Flux Integration")->trigger();
    auto* flux = static_cast<CTableItem*>(AnalyzeItemManager()->getAnalyzeItem(
        AnalyzeItemManager()->getAnalyzeItemIdList(AnalyzeItem_FluxTable).value(0, -1)));
    ASSERT_NE(flux, nullptr);
    flux->setName("Flux");
    const auto addRun = [&](const QString& name) {
        auto* simulation = new CTestSimulation(ModuleTypeDravo);
        simulation->setName(name);
        const qint64 simulationId = SimulationManager()->addSimulation(simulation, viewId);
        auto* filter = new CTestDataFilter(DataFilterType_Flux, simulationId);
        filter->setSamples({1, 2}, {{1, {0.5}}, {2, {1.5}}}, 1);
        CDataSource source(flux->getId(), filter->getId());
        source.setDataIdList({1, 2}, 0);
        flux->addDataSource(source);
        return filter->getId();
    };
    addRun("pelmo");
    addRun("dravo");
    addRun("corvu");
    activateRow(analysis, "Flux");
    flux->removeDataSource(0);
    const qint64 again = addRun("pelmo again");

    CAnalyzeItemPropertyDock* dock = analysis->getPropertyDock();
    ASSERT_EQ(dock->getAnalyzeItemId(), flux->getId());
    auto* cells = dock->findChild<QTableWidget*>("m_pDataSourceTable");
    ASSERT_EQ(cells->rowCount(), 3);
    auto* widget = flux->getWidget(1);
    ASSERT_NE(widget, nullptr);
    auto* rows = widget->findChild<QTableWidget*>("m_pTable");
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->rowCount(), 3);
    QMap<qint64, QRgb> bullets;
    QSet<QRgb> dockColors;
    for (int row = 0; row < 3; ++row) {
        bullets.insert(rows->item(row, 0)->data(Qt::UserRole).toLongLong(),
                       rows->item(row, 0)->foreground().color().rgba());
        dockColors.insert(cells->item(row, 0)->background().color().rgba());
        EXPECT_EQ(cells->item(row, 0)->background().color(),
                  flux->getDataSourcePointer(row)->getPropertyValueColor("Color", QColor()));
    }
    EXPECT_EQ(bullets.size(), 3);
    EXPECT_EQ(QSet<QRgb>(bullets.begin(), bullets.end()).size(), 3);
    EXPECT_EQ(dockColors.size(), 3);
    // The colour its closed run had, which nobody holds now.
    EXPECT_EQ(bullets.value(again), CColormap().getColor(0.0).rgba());
}

TEST_F(AnalysisMainWindow, FloatedDocksHideWithTheAnalysisWindowAndComeBackWithIt)
{
    CAnalysisWindow* analysis = showAnalysisWindow();
    if (!analysis)
        GTEST_SKIP() << "no display";
    QVector<CAnalyzeItem*> tables;
    for (const char* name : {"First", "Second"})
    {
        tables.append(AnalyzeItemManager()->createItem(AnalyzeItem_CustomTable));
        tables.last()->setName(name);
    }
    activateRow(analysis, "First");
    CAnalyzeItemPropertyDock* dock = analysis->getPropertyDock();
    CAnalysisDataDock* explorer = analysis->getDataDock();
    ASSERT_TRUE(dock->isVisible());
    dock->setFloating(true);
    explorer->setFloating(true);
    QApplication::processEvents();
    ASSERT_TRUE(dock->isVisible() && explorer->isVisible());

    QAction* toggle = windowAction(m_pWindow.get(), "Analyze Window");
    toggle->trigger();
    ASSERT_FALSE(analysis->isVisible());
    EXPECT_FALSE(dock->isVisible());
    EXPECT_FALSE(explorer->isVisible());
    // An item activated meanwhile waits for the window.
    emit tables.at(1)->SignalItemActivated(tables.at(1)->getId());
    EXPECT_FALSE(dock->isVisible());
    EXPECT_EQ(dock->getAnalyzeItemId(), tables.at(1)->getId());

    toggle->trigger();
    ASSERT_TRUE(analysis->isVisible());
    EXPECT_TRUE(dock->isVisible() && dock->isFloating());
    EXPECT_TRUE(explorer->isVisible() && explorer->isFloating());
    EXPECT_EQ(dock->getAnalyzeItemId(), tables.at(1)->getId());

    // The item it shows deleted while the window is hidden: the dock does not come back, the explorer does.
    toggle->trigger();
    AnalyzeItemManager()->removeItem(tables.at(1)->getId());
    toggle->trigger();
    EXPECT_FALSE(dock->isVisible());
    EXPECT_EQ(dock->getAnalyzeItemId(), -1);
    EXPECT_TRUE(explorer->isVisible());

    // Docked again, the dock is part of the window: it hides and shows with it as it always did.
    activateRow(analysis, "First");
    dock->setFloating(false);
    toggle->trigger();
    toggle->trigger();
    EXPECT_TRUE(dock->isVisible());
    EXPECT_FALSE(dock->isFloating());
    EXPECT_EQ(dock->getAnalyzeItemId(), tables.at(0)->getId());
}
