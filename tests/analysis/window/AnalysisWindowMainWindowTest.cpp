// The analysis window in the real main window: shown by "Analyze Window"
// from the View menu or the Analyze tool bar, an item made from its "Create"
// menu listed in the explorer and opened with its properties in a normal,
// active sub-window inside the area's visible part, the property dock
// following a click in the explorer, the main window's own property dock fed
// by it, and the selected item's data exported from its Edit menu.

#include "analysis/CAnalysisWindowTest.h"
#include "analysis/item/CAnalyzeItem.h"
#include "analysis/item/CScatter2DItem.h"
#include "analysis/window/CAnalysisDataDock.h"
#include "analysis/window/CAnalysisWindow.h"
#include "analysis/window/CAnalyzeItemPropertyDock.h"
#include "analysis/window/CMdiSubWindow.h"
#include "ui/CWindowCommandTest.h"
#include "ui/WindowMenus.h"
#include "ui/WindowTestServices.h"
#include "ui/widgets/CTreeWidget.h"
#include "ui/window/CMainWindow.h"

#include <QFile>
#include <QMdiArea>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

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
