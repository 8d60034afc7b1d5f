// The analysis window and its explorer dock without the main window: items
// made from the "Create" menu, sub-windows opened on activation, deletion
// after a question, and the explorer's rows, selection and drag data.

#include "analysis/CAnalysisTest.h"
#include "analysis/item/CAnalyzeItem.h"
#include "analysis/widgets/CAnalyzeItemWidget.h"
#include "analysis/window/CAnalysisDataDock.h"
#include "analysis/window/CAnalysisWindow.h"
#include "analysis/window/CAnalyzeItemPropertyDock.h"
#include "analysis/window/CMdiSubWindow.h"
#include "ui/WindowMenus.h"
#include "ui/panel/CDragData.h"
#include "ui/widgets/CTreeWidget.h"

#include <QMdiArea>
#include <QPointer>
#include <QMimeData>
#include <QSignalSpy>

#include <memory>

// Drives a CAnalysisWindow from three sides, its menu actions, calls on the item manager and the
// rows of the explorer tree, and reads the effect of each back on the others. The window is built
// after the base set-up and destroyed before the base tear-down. Items are addressed by id: the
// tests count on numbering from 1 in a fresh test, and a chart takes two ids in a row, its own and
// then its work table's. Answers to dialogs are queued in TestPrompt() before the step that asks,
// because that step runs straight through to its result.
class AnalysisWindow : public CAnalysisTest
{
protected:
    void SetUp() override
    {
        CAnalysisTest::SetUp();
        m_pWindow = std::make_unique<CAnalysisWindow>();
    }
    void TearDown() override
    {
        // Resetting here destroys the window while the base set-up is still in place; left to the
        // fixture's destructor, it would outlive the base tear-down.
        m_pWindow.reset();
        CAnalysisTest::TearDown();
    }
    // Looks an entry up by its visible texts. The category has to be given as well, because "Force
    // / Moment Distribution" stands under both "Table" and "Plot". An unknown category gives
    // nullptr, while the "Create" menu itself must exist, as it is used without a check.
    QAction* createAction(const QString& category, const QString& entry) const
    {
        QMenu* create = topMenu(m_pWindow.get(), "Create");
        for (QAction* action : create->actions())
        {
            if (action->menu() && action->text() == category)
                return menuAction(action->menu(), entry);
        }
        return nullptr;
    }
    // The tree is found by object name below the data dock, so renaming that widget breaks every
    // test that reads rows.
    QTreeWidget* tree() const { return m_pWindow->getDataDock()->findChild<CTreeWidget*>("m_pExplorerTree"); }
    // Collects the column 0 texts of the category rows from top to bottom, so a comparison checks
    // their order too. An empty tree gives an empty list.
    QStringList topRows() const
    {
        QStringList rows;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            rows << tree()->topLevelItem(i)->text(0);
        return rows;
    }

    std::unique_ptr<CAnalysisWindow> m_pWindow;
};

TEST_F(AnalysisWindow, TheCreateMenuListsTheKindsUnderTheirCategories)
{
    QMenu* create = topMenu(m_pWindow.get(), "Create");
    ASSERT_NE(create, nullptr);
    QStringList layout;
    // Each submenu is flattened to one string such as "Plot: Custom 2D, Force / Moment
    // Distribution", so that a single comparison covers the categories, their entries and the
    // order of both. An entry placed directly under "Create" has no submenu and stops the test.
    for (QAction* category : create->actions())
    {
        ASSERT_NE(category->menu(), nullptr);
        QStringList entries;
        for (QAction* entry : category->menu()->actions())
            entries << entry->text();
        layout << category->text() + ": " + entries.join(", ");
    }
    EXPECT_EQ(layout, QStringList({"Table: Custom Table, Flux Integration, Force / Moment Integration, "
                                   "Force / Moment Distribution",
                                   "Plot: Custom 2D, Force / Moment Distribution"}));
    QStringList menus;
    for (QAction* action : m_pWindow->menuBar()->actions())
        menus << action->text();
    EXPECT_EQ(menus, QStringList({"Edit", "Create", "Window"}));
    EXPECT_EQ(m_pWindow->windowTitle(), "Analysis Window");
    EXPECT_EQ(m_pWindow->getDataDock()->objectName(), "AnalysisDataDock");
    EXPECT_EQ(m_pWindow->getPropertyDock()->objectName(), "ItemPropertyDock");
    EXPECT_EQ(m_pWindow->dockWidgetArea(m_pWindow->getDataDock()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(m_pWindow->dockWidgetArea(m_pWindow->getPropertyDock()), Qt::RightDockWidgetArea);
}

TEST_F(AnalysisWindow, EachCreateEntryMakesItsKind)
{
    // The kinds are the numeric item types in order of creation. Both plot entries expect two
    // numbers, the chart's own (4 or 5) followed by 7 for the work table made along with it.
    const struct
    {
        const char* category;
        const char* entry;
        QVector<qint64> kinds;
    } cases[] = {{"Table", "Custom Table", {0}},
                 {"Table", "Flux Integration", {1}},
                 {"Table", "Force / Moment Integration", {2}},
                 {"Table", "Force / Moment Distribution", {3}},
                 {"Plot", "Custom 2D", {4, 7}},
                 {"Plot", "Force / Moment Distribution", {5, 7}}};
    for (const auto& c : cases)
    {
        // Each case starts from an empty manager; otherwise the list read below would also hold
        // the kinds of the cases before it.
        clearAnalysis();
        QAction* action = createAction(c.category, c.entry);
        ASSERT_NE(action, nullptr) << c.entry;
        action->trigger();
        QVector<qint64> kinds;
        for (const CAnalyzeItem* item : AnalyzeItemManager()->getAnalyzeItemList())
            kinds << item->getItemType();
        EXPECT_EQ(kinds, c.kinds) << c.category << " " << c.entry;
    }
    // Six entries were triggered and no sub-window exists, so creating an item does not open it.
    // That is left to activation.
    EXPECT_TRUE(m_pWindow->getSubWindowList().isEmpty());
}

TEST_F(AnalysisWindow, AChartAndItsWorkTableOpenOneSubWindowEachOnActivation)
{
    createAction("Plot", "Custom 2D")->trigger();
    // The rest of the test fetches the chart as 1 and the table as 2, so a different numbering has
    // to stop it here.
    ASSERT_EQ(AnalyzeItemManager()->getAnalyzeItemIdList(AnalyzeItem_Any), QVector<qint64>({1, 2}));
    CAnalyzeItem* chart = AnalyzeItemManager()->getAnalyzeItem(1);
    CAnalyzeItem* table = AnalyzeItemManager()->getAnalyzeItem(2);
    EXPECT_EQ(table->getDisplayName(), "Work Table: " + chart->getDisplayName());
    EXPECT_TRUE(m_pWindow->getSubWindowList().isEmpty());

    chart->activate();
    ASSERT_EQ(m_pWindow->getSubWindowList().size(), 1);
    CMdiSubWindow* sub = m_pWindow->getSubWindowList().first();
    EXPECT_EQ(sub->size(), QSize(300, 300));
    EXPECT_EQ(sub->windowTitle(), chart->getDisplayName());
    // The sub-window shows the item's own widget and not a copy, which matters on deletion, when
    // the widget has to go back to the item.
    EXPECT_EQ(sub->widget(), chart->getWidget(1));
    EXPECT_EQ(sub->getItemId(), 1);
    // The property dock shows the activated item.
    EXPECT_EQ(m_pWindow->getPropertyDock()->getAnalyzeItemId(), 1);

    // Activating an item that is already open must reuse its sub-window, so the count stays at 1.
    chart->activate();
    EXPECT_EQ(m_pWindow->getSubWindowList().size(), 1);
    table->activate();
    // The ids come in the order in which the sub-windows were opened, chart first. The at(1)
    // further down relies on that to reach the table.
    EXPECT_EQ(m_pWindow->getSubWindowItemIdList(), QVector<qint64>({1, 2}));

    // A new name retitles the sub-window.
    chart->setName("Lift");
    EXPECT_EQ(sub->windowTitle(), "Lift");
    // The table was not renamed itself. Its display name is put together from the chart's current
    // name, so "Lift" gives "Work Table: Lift", and its sub-window title has to follow as well.
    EXPECT_EQ(table->getDisplayName(), "Work Table: Lift");
    EXPECT_EQ(m_pWindow->getSubWindowList().at(1)->windowTitle(), "Work Table: Lift");
}

TEST_F(AnalysisWindow, DeletingAWorkTableAsksOnceAndRemovesItWithItsChart)
{
    createAction("Plot", "Custom 2D")->trigger();
    AnalyzeItemManager()->getAnalyzeItem(1)->activate();
    AnalyzeItemManager()->getAnalyzeItem(2)->activate();
    ASSERT_EQ(m_pWindow->getSubWindowList().size(), 2);
    // A QPointer turns null when its widget is destroyed, so it can be tested after the deletion,
    // where a plain pointer would dangle.
    QPointer<QWidget> tableWidget = AnalyzeItemManager()->getAnalyzeItem(2)->getWidget(1);

    // No keeps everything.
    TestPrompt().answer(PromptButton::No);
    // Index 1 is the work table, which was activated second. Closing its sub-window is what raises
    // the question, and after No the sub-window must still be there.
    m_pWindow->getSubWindowList().at(1)->close();
    EXPECT_EQ(AnalyzeItemManager()->getAnalyzeItemCount(), 2);
    EXPECT_EQ(m_pWindow->getSubWindowList().size(), 2);

    // Drops the call recorded for the No round, so the count of 1 below stands for the second
    // close alone.
    TestPrompt().clear();
    TestPrompt().answer(PromptButton::Yes);
    m_pWindow->getSubWindowList().at(1)->close();
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    const SPromptCall call = TestPrompt().calls().first();
    EXPECT_EQ(call.kind, "message");
    EXPECT_EQ(call.title, "Delete Analyze Item");
    EXPECT_EQ(call.text, "Would you like to delete the analyze item");
    // From 2 to 0 although just the table was closed: its chart goes with it, and one question
    // covers both.
    EXPECT_EQ(AnalyzeItemManager()->getAnalyzeItemCount(), 0);
    EXPECT_TRUE(m_pWindow->getSubWindowList().isEmpty());
    // The window's own list and the QMdiArea hold the sub-windows separately, so both are checked
    // for leftovers.
    EXPECT_TRUE(m_pWindow->findChild<QMdiArea*>("m_pMdiArea")->subWindowList().isEmpty());
    // The widget went back to its item, which deletes it.
    runDeferredDeletes();
    // The second pass covers objects whose deletion is queued while the first one is running.
    runDeferredDeletes();
    EXPECT_TRUE(tableWidget.isNull());
}

TEST_F(AnalysisWindow, DeleteWithoutASelectedItemAsksNothing)
{
    AnalyzeItemManager()->createItem(AnalyzeItem_CustomTable);
    // An item exists but creating it did not select it, so Delete has nothing to act on and must
    // not raise a question.
    m_pWindow->findChild<QAction*>("actionDelete")->trigger();
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    EXPECT_EQ(AnalyzeItemManager()->getAnalyzeItemCount(), 1);

    // Selected through the explorer, the item is deleted after Yes.
    tree()->topLevelItem(0)->child(0)->setSelected(true);
    // Selecting the row has to reach the manager before Delete is triggered; without a selected
    // item the queued Yes would never be used.
    ASSERT_EQ(AnalyzeItemManager()->getSelectedItemId(), 1);
    TestPrompt().answer(PromptButton::Yes);
    m_pWindow->findChild<QAction*>("actionDelete")->trigger();
    EXPECT_EQ(AnalyzeItemManager()->getAnalyzeItemCount(), 0);
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
}

TEST_F(AnalysisWindow, ClosingWithoutAMainWindowClosesNormally)
{
    // The window must be shown first, because a widget that was never shown is not visible anyway
    // and the last check would prove nothing.
    m_pWindow->show();
    EXPECT_TRUE(m_pWindow->close());
    EXPECT_FALSE(m_pWindow->isVisible());
}

TEST_F(AnalysisWindow, TheExplorerSortsTablesAbovePlotsAndDropsEmptyCategories)
{
    AnalyzeItemManager()->createItem(AnalyzeItem_Scatter2D); // 1 and its work table 2
    // The chart has the lower id and was created first, yet "Table" stands on top: the order
    // belongs to the categories and not to creation.
    EXPECT_EQ(topRows(), QStringList({"Table", "Plot"}));
    AnalyzeItemManager()->createItem(AnalyzeItem_CustomTable); // 3
    AnalyzeItemManager()->createItem(AnalyzeItem_Scatter2D);   // 4 and 5
    EXPECT_EQ(topRows(), QStringList({"Table", "Plot"}));
    QTreeWidgetItem* tables = tree()->topLevelItem(0);
    QTreeWidgetItem* plots = tree()->topLevelItem(1);
    EXPECT_TRUE(tables->isExpanded());
    EXPECT_TRUE(plots->isExpanded());
    // Tables are 2, 3 and 5, counting the work tables of both charts; plots are 1 and 4.
    EXPECT_EQ(tables->childCount(), 3);
    EXPECT_EQ(plots->childCount(), 2);
    // Enabled and nothing else, so a category row cannot be selected, edited or dragged by the
    // user.
    EXPECT_EQ(tables->flags(), Qt::ItemIsEnabled);

    // Deleting one of two plots keeps "Plot"; the last table removes "Table".
    AnalyzeItemManager()->removeItem(4);
    // Chart 4 took its work table 5 along. Items 2 and 3 remain under "Table" and 1 under "Plot".
    EXPECT_EQ(topRows(), QStringList({"Table", "Plot"}));
    AnalyzeItemManager()->removeItem(3);
    AnalyzeItemManager()->removeItem(1); // with its work table
    EXPECT_EQ(topRows(), QStringList());
    // A category row that was dropped has to be made anew when an item of its kind appears again.
    AnalyzeItemManager()->createItem(AnalyzeItem_CustomTable);
    EXPECT_EQ(topRows(), QStringList({"Table"}));
}

TEST_F(AnalysisWindow, TheExplorerKeepsSelectionAndNamesInStep)
{
    AnalyzeItemManager()->createItem(AnalyzeItem_CustomTable);
    AnalyzeItemManager()->createItem(AnalyzeItem_CustomTable);
    CAnalyzeItem* first = AnalyzeItemManager()->getAnalyzeItem(1);
    CAnalyzeItem* second = AnalyzeItemManager()->getAnalyzeItem(2);
    QTreeWidgetItem* firstRow = m_pWindow->getDataDock()->getItemNode(1);
    QTreeWidgetItem* secondRow = m_pWindow->getDataDock()->getItemNode(2);

    // A row selected in the tree makes its item announce itself once.
    QSignalSpy selected(second, &CAnalyzeItem::SignalItemSelected);
    secondRow->setSelected(true);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(AnalyzeItemManager()->getSelectedItemId(), 2);

    // An item selected elsewhere selects its row without being announced back.
    QSignalSpy firstSelected(first, &CAnalyzeItem::SignalItemSelected);
    // Calling the manager's slot directly stands for a selection made outside the tree. The spy on
    // the first item then shows whether the row update is sent back as a new selection, which
    // could go round in a loop.
    AnalyzeItemManager()->SlotAnalyzeItemSelected(1);
    EXPECT_TRUE(firstRow->isSelected());
    EXPECT_FALSE(secondRow->isSelected());
    EXPECT_EQ(firstSelected.count(), 0);

    first->setName("Pressures");
    EXPECT_EQ(firstRow->text(0), "Pressures");

    // Activation: item rows only.
    QSignalSpy activated(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemActivated);
    // The signal is emitted by hand, first for the category row, which has no item to activate,
    // and then for an item row.
    emit tree()->itemActivated(firstRow->parent(), 0);
    EXPECT_EQ(activated.count(), 0);
    emit tree()->itemActivated(firstRow, 0);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.first().first().toLongLong(), 1);
}

TEST_F(AnalysisWindow, DraggingRowsCarriesTheirIdsInTheAnalysisLayout)
{
    AnalyzeItemManager()->createItem(AnalyzeItem_CustomTable);
    AnalyzeItemManager()->createItem(AnalyzeItem_Scatter2D);
    CAnalysisDataDock* dock = m_pWindow->getDataDock();
    // Item 1 is the custom table, 2 the chart and 3 its work table. A category row has no item id
    // and is carried as -1.
    const struct
    {
        QList<QTreeWidgetItem*> rows;
        QVector<qint64> ids;
    } cases[] = {{{dock->getItemNode(2)}, {2}},
                 {{dock->getItemNode(1), dock->getItemNode(3)}, {1, 3}},
                 {{dock->getCategoryNode(0)}, {-1}}};
    for (const auto& c : cases)
    {
        // The caller owns the returned mime data, so the unique_ptr frees it in each round.
        std::unique_ptr<QMimeData> data(dock->supplyTreeMimeData(0, c.rows));
        ASSERT_NE(data, nullptr);
        // The format name is the one Qt uses for item model drags, but the bytes under it follow
        // CDragData's own layout.
        EXPECT_EQ(data->data("application/x-qabstractitemmodeldatalist"), CDragData::analysisBytes(c.ids));
    }
    // The exact bytes for one row: qint64 -2, quint32 1, qint64 id.
    const QByteArray expected = QByteArray::fromHex("fffffffffffffffe" "00000001" "0000000000000002");
    // The loop compares the dock with analysisBytes, so a change to that function would pass there
    // unnoticed. The fixed 20 bytes (8 + 4 + 8, high byte first) pin the layout itself.
    EXPECT_EQ(CDragData::analysisBytes({2}), expected);
}

TEST_F(AnalysisWindow, AMinimisedSubWindowComesBackInItsSavedState)
{
    m_pWindow->show();
    AnalyzeItemManager()->createItem(AnalyzeItem_CustomTable);
    AnalyzeItemManager()->getAnalyzeItem(1)->activate();
    CMdiSubWindow* sub = m_pWindow->getSubWindowList().first();
    sub->showMaximized();
    EXPECT_EQ(sub->getSavedShowState(), Qt::WindowMaximized);
    sub->showMinimized();
    // Minimising must not overwrite the saved state, or activation would have nothing but
    // "minimised" to return to.
    EXPECT_EQ(sub->getSavedShowState(), Qt::WindowMaximized);
    AnalyzeItemManager()->getAnalyzeItem(1)->activate();
    EXPECT_EQ(m_pWindow->getSubWindowList().size(), 1);
    EXPECT_TRUE(sub->isMaximized());
}
