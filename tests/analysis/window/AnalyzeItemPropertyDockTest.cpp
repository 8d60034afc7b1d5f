// The analysis item property dock: the rows it builds for an item, its
// filter and its data source, edits written through the editors, rows
// refreshed from the model without writing back, and the data-source table.

#include "analysis/CAnalysisTest.h"
#include "analysis/item/CAnalyzeItem.h"
#include "analysis/item/CTableItem.h"
#include "analysis/window/CAnalyzeItemPropertyDock.h"
#include "ui/widgets/CCustomDataWidget.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <memory>

// Feeds a stand-alone CAnalyzeItemPropertyDock with items from the manager and checks what it
// shows against what the items and filters hold. A test creates an item, passes its id to
// SlotAnalyzeItemActivated to fill the trees and the table, then edits through the dock's slots
// and widgets or through the model and looks at the other side. Property edits are addressed by a
// QPoint, with the sheet in x and the index in that sheet's property name list in y. The widgets
// are reached by object name, and the dock is destroyed before the base tear-down clears up below
// it.
class AnalyzeItemPropertyDock : public CAnalysisTest
{
protected:
    void SetUp() override
    {
        CAnalysisTest::SetUp();
        m_pDock = std::make_unique<CAnalyzeItemPropertyDock>();
    }
    void TearDown() override
    {
        m_pDock.reset();
        CAnalysisTest::TearDown();
    }
    QTreeWidget* itemTree() const { return m_pDock->findChild<QTreeWidget*>("m_pItemTree"); }
    QTreeWidget* dataTree() const { return m_pDock->findChild<QTreeWidget*>("m_pDataTree"); }
    QTableWidget* table() const { return m_pDock->findChild<QTableWidget*>("m_pDataSourceTable"); }
    // A custom table with one source per filter name, each filter with two columns.
    CAnalyzeItem* tableWithSources(const QStringList& names)
    {
        // Each name gets its own filter, so the sources in the result are independent of each
        // other. Tests that need a shared filter add a further source themselves.
        CAnalyzeItem* item = AnalyzeItemManager()->createItem(AnalyzeItem_CustomTable);
        for (const QString& name : names)
        {
            CTestDataFilter* filter = makeFilter({{1, 2}, {3, 4}});
            filter->setName(name);
            // A data source ties the item to a filter by their two ids; the column ids 1 and 2
            // then select both columns of that filter.
            CDataSource source(item->getId(), filter->getId());
            source.setDataIdList({1, 2}, 0);
            item->addDataSource(source);
        }
        return item;
    }
    // Reads column 2, the name cell, of every row from top to bottom. That cell must exist in each
    // row, as its item is used without a check.
    QStringList tableNames() const
    {
        QStringList names;
        for (int i = 0; i < table()->rowCount(); ++i)
            names << table()->item(i, 2)->text();
        return names;
    }

    std::unique_ptr<CAnalyzeItemPropertyDock> m_pDock;
};

TEST_F(AnalyzeItemPropertyDock, HiddenDataGetsNoRowAndHiddenPropertiesAHiddenRow)
{
    // The custom table lists its column properties but keeps their rows hidden, while the other
    // three kinds do not list them at all. The two ways of hiding are told apart by the flag.
    const struct
    {
        AnalyzeItem_e kind;
        bool columnsListed;
    } cases[] = {{AnalyzeItem_CustomTable, true},
                 {AnalyzeItem_FluxTable, false},
                 {AnalyzeItem_ForceIntegrationTable, false},
                 {AnalyzeItem_ForceDistributionTable, false}};
    for (const auto& c : cases)
    {
        clearAnalysis();
        CAnalyzeItem* item = AnalyzeItemManager()->createItem(c.kind);
        m_pDock->SlotAnalyzeItemActivated(item->getId());
        const QStringList names = m_pDock->getPropertyNameList(PropertyPack_AnalyzeItem);
        EXPECT_EQ(names.contains("Column0"), c.columnsListed) << c.kind;
        // Column0 and Column49 are both checked, so a list that is cut short does not pass.
        EXPECT_EQ(names.contains("Column49"), c.columnsListed) << c.kind;
        EXPECT_TRUE(names.contains("Format")) << c.kind;
        // Property rows come in the order of the names; the column rows are hidden ones.
        QVector<bool> hidden;
        // The iterator visits category rows as well as property rows. A value of 1 under role 14
        // picks out the property rows, and their hidden states are collected in tree order.
        for (QTreeWidgetItemIterator it(itemTree()); *it; ++it)
        {
            if ((*it)->data(0, 14).toInt() == 1)
                hidden << (*it)->isHidden();
        }
        // The checks below use a name's index to look up its row, which is valid only while both
        // lists have the same length and order.
        ASSERT_EQ(hidden.size(), names.size());
        if (c.columnsListed) {
            EXPECT_TRUE(hidden.at(names.indexOf("Column0"))) << c.kind;
        }
        EXPECT_FALSE(hidden.at(names.indexOf("Format"))) << c.kind;
        // The dock is hidden before the next round clears away the item it was showing.
        m_pDock->hideDock();
    }
}

TEST_F(AnalyzeItemPropertyDock, EditsLandInTheItemAndAMinOnlyEditKeepsTheMaximum)
{
    CAnalyzeItem* item = AnalyzeItemManager()->createItem(AnalyzeItem_CustomTable);
    // The current value is (2, 8), inside the limits 0 to 10. The edits below start from it.
    item->setDataProperty(CDataProperty::MinMaxRangeProperty("Range", "Limits", "Limits", QPointF(0, 10),
                                                               QPointF(2, 8), false));
    item->setDataProperty(CDataProperty::TextProperty("Range", "Count", "Count", false, "", "3", 1));
    m_pDock->SlotAnalyzeItemActivated(item->getId());
    // The index in the name list is the y part of the address the slots take. indexOf gives -1 for
    // a missing name, hence the two checks before it is used.
    const int limits = m_pDock->getPropertyNameList(PropertyPack_AnalyzeItem).indexOf("Limits");
    const int count = m_pDock->getPropertyNameList(PropertyPack_AnalyzeItem).indexOf("Count");
    ASSERT_GE(limits, 0);
    ASSERT_GE(count, 0);

    // The spy is attached after the properties were added, so it counts the edits alone.
    QSignalSpy changed(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemPropertyParameterChanged);
    // 999999 in one half of the point means that this half was not edited. (1, 999999) on (2, 8)
    // gives (1, 8), and (999999, 9) on that gives (1, 9).
    m_pDock->SlotQPointFChanged(QPoint(0, limits), QPointF(1, 999999));
    EXPECT_EQ(item->getPropertyValueQPointF("Limits", QPointF()), QPointF(1, 8));
    m_pDock->SlotQPointFChanged(QPoint(0, limits), QPointF(999999, 9));
    EXPECT_EQ(item->getPropertyValueQPointF("Limits", QPointF()), QPointF(1, 9));
    EXPECT_EQ(changed.count(), 2);

    // The text check of the editor: an integer property refuses "2.5", takes "7".
    m_pDock->SlotTextChanged(QPoint(0, count), "2.5");
    // The refused text leaves the old "3" in place; it is neither rounded nor cleared.
    EXPECT_EQ(item->getPropertyValueString("Count", ""), "3");
    m_pDock->SlotTextChanged(QPoint(0, count), "7");
    EXPECT_EQ(item->getPropertyValueString("Count", ""), "7");

    // Addresses without a row or a sheet change nothing.
    m_pDock->SlotTextChanged(QPoint(0, 9999), "1");
    m_pDock->SlotTextChanged(QPoint(1, 0), "1");
    m_pDock->SlotTextChanged(QPoint(7, 0), "1");
    // Two range edits and the "7" make three. The refused "2.5" and the three addresses that lead
    // nowhere must not announce a change.
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(AnalyzeItemPropertyDock, RefreshingARowWritesNothingBack)
{
    CAnalyzeItem* item = AnalyzeItemManager()->createItem(AnalyzeItem_CustomTable);
    m_pDock->SlotAnalyzeItemActivated(item->getId());
    QSignalSpy changed(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemPropertyParameterChanged);
    // A change made elsewhere reaches the row's editor; the editor sends nothing back.
    item->setPropertyValue("Format", 2LL);
    item->setPropertyValue("Digits", 6LL);
    // Two values were set and two changes announced. An editor that wrote its refreshed value back
    // would show up as an extra one.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(item->getPropertyValueInt("Format", -1), 2);
    EXPECT_EQ(item->getPropertyValueInt("Digits", -1), 6);
}

TEST_F(AnalyzeItemPropertyDock, ACollapsedCategoryStaysCollapsedAfterARebuild)
{
    CAnalyzeItem* item = AnalyzeItemManager()->createItem(AnalyzeItem_CustomTable);
    m_pDock->SlotAnalyzeItemActivated(item->getId());
    // value(0) gives nullptr when no row matches, so a missing category ends the test at the check
    // instead of crashing it.
    QTreeWidgetItem* display = itemTree()->findItems("Display", Qt::MatchExactly).value(0);
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->isExpanded());
    display->setExpanded(false);
    m_pDock->updateData();
    // The row is looked up again because a rebuild may replace the tree's items, and the earlier
    // pointer must not be used after it.
    display = itemTree()->findItems("Display", Qt::MatchExactly).value(0);
    ASSERT_NE(display, nullptr);
    EXPECT_FALSE(display->isExpanded());
    // "Color" was left open and stays open, so the collapsed state is remembered for each category
    // and not for the tree as a whole.
    EXPECT_TRUE(itemTree()->findItems("Color", Qt::MatchExactly).value(0)->isExpanded());
    QFont font = display->font(0);
    EXPECT_EQ(font.weight(), 75);
}

TEST_F(AnalyzeItemPropertyDock, DeletingTheShownItemHidesTheDockAndEmptiesBothTrees)
{
    CAnalyzeItem* item = tableWithSources({"a"});
    m_pDock->SlotAnalyzeItemActivated(item->getId());
    // Activating an item with sources makes the first one current without a click, which is why
    // the data tree and both data property lists are filled below.
    EXPECT_EQ(m_pDock->getDataSourceIndex(), 0);
    EXPECT_GT(itemTree()->topLevelItemCount(), 0);
    EXPECT_GT(dataTree()->topLevelItemCount(), 0);
    EXPECT_FALSE(m_pDock->getPropertyNameList(PropertyPack_DataFilter).isEmpty());
    EXPECT_FALSE(m_pDock->getPropertyNameList(PropertyPack_DataSource).isEmpty());
    // The table item's data-source column properties are listed for the custom table.
    EXPECT_TRUE(m_pDock->getPropertyNameList(PropertyPack_DataSource).contains("SelectData"));

    // The test tells the dock nothing; it has to learn of the removal through the manager and let
    // go of the item, with -1 as its id for "none".
    AnalyzeItemManager()->removeItem(item->getId());
    EXPECT_EQ(m_pDock->getAnalyzeItemId(), -1);
    EXPECT_TRUE(m_pDock->isHidden());
    EXPECT_EQ(itemTree()->topLevelItemCount(), 0);
    EXPECT_EQ(dataTree()->topLevelItemCount(), 0);
    EXPECT_TRUE(table()->isHidden());

    // Activating the same id again after a close shows the dock again.
    CAnalyzeItem* other = AnalyzeItemManager()->createItem(AnalyzeItem_CustomTable);
    m_pDock->SlotAnalyzeItemActivated(other->getId());
    // Closing resets the id too. If the dock kept it, activating the same item again could be
    // taken for no change and the dock would stay hidden.
    m_pDock->findChild<QPushButton*>("m_pCloseB")->click();
    EXPECT_EQ(m_pDock->getAnalyzeItemId(), -1);
    m_pDock->SlotAnalyzeItemActivated(other->getId());
    EXPECT_EQ(m_pDock->getAnalyzeItemId(), other->getId());
    EXPECT_FALSE(m_pDock->isHidden());
}

TEST_F(AnalyzeItemPropertyDock, TheTableListsTheSourcesAndRemovingRowKMakesRowKMinusOneCurrent)
{
    CAnalyzeItem* item = tableWithSources({"a", "b", "c"});
    m_pDock->SlotAnalyzeItemActivated(item->getId());
    EXPECT_EQ(tableNames(), QStringList({"a", "b", "c"}));
    // Column 1 takes no input at all for these sources, whereas the name in column 2 can be
    // selected and edited.
    EXPECT_EQ(table()->item(0, 1)->flags(), Qt::NoItemFlags);
    EXPECT_EQ(table()->item(0, 2)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);

    // Selecting a row is what makes its source the current one, and Remove Data acts on that
    // source.
    table()->selectRow(2);
    EXPECT_EQ(m_pDock->getDataSourceIndex(), 2);
    m_pDock->findChild<QPushButton*>("m_pRemoveDataB")->click();
    EXPECT_EQ(item->getDataSourceCount(), 2);
    EXPECT_EQ(tableNames(), QStringList({"a", "b"}));
    // Removing row 2 of a, b, c leaves a and b with row 1 current, the row just above the removed
    // one.
    EXPECT_EQ(m_pDock->getDataSourceIndex(), 1);

    table()->selectRow(0);
    m_pDock->findChild<QPushButton*>("m_pRemoveDataB")->click();
    // Row 0 has no row above it. As "b" is still there, the index stays at 0 instead of falling to
    // -1.
    EXPECT_EQ(m_pDock->getDataSourceIndex(), 0);
    EXPECT_EQ(tableNames(), QStringList({"b"}));
    table()->selectRow(0);
    m_pDock->findChild<QPushButton*>("m_pRemoveDataB")->click();
    // With the last source gone there is no current one, so the index becomes -1 and the data tree
    // is emptied.
    EXPECT_EQ(m_pDock->getDataSourceIndex(), -1);
    EXPECT_EQ(table()->rowCount(), 0);
    EXPECT_EQ(dataTree()->topLevelItemCount(), 0);
    // No row selected: Remove Data does nothing.
    m_pDock->findChild<QPushButton*>("m_pRemoveDataB")->click();
    EXPECT_EQ(item->getDataSourceCount(), 0);
}

TEST_F(AnalyzeItemPropertyDock, RenamingAFilterInTheTableRenamesEveryRowThatUsesIt)
{
    CAnalyzeItem* item = tableWithSources({"a", "b"});
    // A third source on the first filter.
    CDataSource again(item->getId(), item->getDataSourceFilterId(0));
    again.setDataIdList({2}, 0);
    item->addDataSource(again);
    m_pDock->SlotAnalyzeItemActivated(item->getId());
    ASSERT_EQ(tableNames(), QStringList({"a", "b", "a"}));

    // Setting the cell text raises the table's change signal just as typing does, so this goes the
    // way of a user's edit.
    table()->item(0, 2)->setText("wing");
    EXPECT_EQ(DataFilterManager()->getDataFilter(item->getDataSourceFilterId(0))->getName(), "wing");
    // Row 2 was not touched. It changes because the name belongs to the filter, while "b" has a
    // filter of its own and keeps its name.
    EXPECT_EQ(tableNames(), QStringList({"wing", "b", "wing"}));
    // The data sources follow through their filter.
    EXPECT_EQ(item->getDataSource(0).getPropertyValueString("Name", ""), "wing");
    EXPECT_EQ(item->getDataSource(2).getPropertyValueString("Name", ""), "wing");
    EXPECT_NE(item->getDataSource(1).getPropertyValueString("Name", ""), "wing");
}

TEST_F(AnalyzeItemPropertyDock, ColourAndVisibilityClicksGoToTheFilter)
{
    CAnalyzeItem* item = tableWithSources({"a"});
    // The cast holds because tableWithSources made this filter as a CTestDataFilter.
    auto* filter = static_cast<CTestDataFilter*>(DataFilterManager()->getDataFilter(item->getDataSourceFilterId(0)));
    m_pDock->SlotAnalyzeItemActivated(item->getId());

    // Without a 3-D display a click in column 1 changes nothing.
    const bool visible = filter->getPropertyValueBool("IsVisible", true);
    emit table()->itemClicked(table()->item(0, 1));
    EXPECT_EQ(filter->getPropertyValueBool("IsVisible", true), visible);

    // The answer must be queued before the click on column 0, since that click asks for the colour
    // at once.
    TestPrompt().answer(QColor(Qt::red));
    emit table()->itemClicked(table()->item(0, 0));
    EXPECT_EQ(filter->getPropertyValueColor("Color", QColor()), QColor(Qt::red));
    // The cell's background has to follow the filter's new colour without the item being activated
    // again.
    EXPECT_EQ(table()->item(0, 0)->background().color(), QColor(Qt::red));

    // A cancelled colour dialog keeps the colour.
    TestPrompt().answerCancel();
    // After the cancel the filter must still be red; taking over an invalid colour from the dialog
    // would show here.
    emit table()->itemClicked(table()->item(0, 0));
    EXPECT_EQ(filter->getPropertyValueColor("Color", QColor()), QColor(Qt::red));
}

TEST_F(AnalyzeItemPropertyDock, AddDataWithoutAnActiveViewShowsNoMenu)
{
    CAnalyzeItem* item = AnalyzeItemManager()->createItem(AnalyzeItem_CustomTable);
    m_pDock->SlotAnalyzeItemActivated(item->getId());
    m_pDock->findChild<QPushButton*>("m_pAddDataB")->click();
    // An empty call list means that the click asked for nothing, and the source count confirms
    // that no data was added.
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    EXPECT_EQ(item->getDataSourceCount(), 0);
}

TEST_F(AnalyzeItemPropertyDock, ButtonsFollowTheKindOfItem)
{
    // Add Data is offered for the custom table alone among these kinds, while each of the three
    // can have sources removed.
    const struct
    {
        AnalyzeItem_e kind;
        bool add;
        bool remove;
    } cases[] = {{AnalyzeItem_CustomTable, true, true},
                 {AnalyzeItem_FluxTable, false, true},
                 {AnalyzeItem_ForceDistributionChart, false, true}};
    for (const auto& c : cases)
    {
        clearAnalysis();
        CAnalyzeItem* item = AnalyzeItemManager()->createItem(c.kind);
        m_pDock->SlotAnalyzeItemActivated(item->getId());
        // isHidden tells whether the button itself was hidden. isVisible would also depend on the
        // dock being on screen.
        EXPECT_EQ(m_pDock->findChild<QPushButton*>("m_pAddDataB")->isHidden(), !c.add) << c.kind;
        EXPECT_EQ(m_pDock->findChild<QPushButton*>("m_pRemoveDataB")->isHidden(), !c.remove)
            << c.kind;
        // A work table (the second item of a chart) offers neither.
        if (c.kind == AnalyzeItem_ForceDistributionChart)
        {
            // The chart's linked item is its work table. Activating it straight after the chart
            // also shows that the buttons are set anew when the dock changes items.
            m_pDock->SlotAnalyzeItemActivated(item->getLinkedItemId());
            EXPECT_TRUE(m_pDock->findChild<QPushButton*>("m_pAddDataB")->isHidden());
            EXPECT_TRUE(m_pDock->findChild<QPushButton*>("m_pRemoveDataB")->isHidden());
        }
        m_pDock->hideDock();
    }
}
