// The work table of a chart: named after it, following its data sources and
// their data ids, and removed with it.

#include "analysis/CAnalysisTest.h"
#include "analysis/item/CAnalyzeItem.h"
#include "analysis/item/CWorkTableItem.h"

class WorkTableItem : public CAnalysisTest
{
protected:
    // A "Custom 2D" chart and a source on a new two-column filter.
    CAnalyzeItem* chart()
    {
        CAnalyzeItem* item = AnalyzeItemManager()->createItem(AnalyzeItem_Scatter2D);
        return item;
    }
    qint64 addSource(CAnalyzeItem* item, const QVector<qint64>& ids)
    {
        CTestDataFilter* filter = makeFilter({{1, 2}, {3, 4}, {5, 6}});
        CDataSource source(item->getId(), filter->getId());
        source.setDataIdList(ids, 0);
        item->addDataSource(source);
        return filter->getId();
    }
    static CAnalyzeItem* tableOf(const CAnalyzeItem* item)
    {
        return AnalyzeItemManager()->getAnalyzeItem(item->getLinkedItemId());
    }
};

TEST_F(WorkTableItem, IsNamedAfterItsChart)
{
    CAnalyzeItem* item = chart();
    CAnalyzeItem* table = tableOf(item);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getId(), 2);
    EXPECT_EQ(table->getName(), "Work Table: " + item->getDisplayName());
    item->setName("Drag");
    EXPECT_EQ(table->getName(), "Work Table: Drag");
    EXPECT_EQ(table->getPropertyValueString("Name", ""), "Work Table: Drag");
    EXPECT_TRUE(table->getSupportedDataFilterTypeList().isEmpty());

    // A work table whose chart is gone is named with "None".
    auto* orphan = new CWorkTableItem(99);
    EXPECT_EQ(orphan->getName(), "Work Table: None");
    EXPECT_EQ(orphan->saveIdentification().size(), 16);
    EXPECT_FALSE(orphan->isMatchIdentification(orphan->saveIdentification()));
}

TEST_F(WorkTableItem, FollowsTheChartsSourcesAndTheirDataIds)
{
    CAnalyzeItem* item = chart();
    CAnalyzeItem* table = tableOf(item);
    const qint64 first = addSource(item, {1, 2});
    const qint64 second = addSource(item, {2, 3});
    ASSERT_EQ(table->getDataSourceCount(), 2);
    EXPECT_EQ(table->getDataSourceFilterId(0), first);
    EXPECT_EQ(table->getDataSource(1).getDataIdList(0), QVector<qint64>({2, 3}));

    // A changed choice of data ids is followed at once.
    CDataSource changed = item->getDataSource(1);
    changed.setDataIdList({3, 1}, 0);
    item->setDataSource(1, changed);
    emit AnalyzeItemManager()->SignalAnalyzeItemDataSourceDataIdChanged(item->getId(), 1);
    EXPECT_EQ(table->getDataSource(1).getDataIdList(0), QVector<qint64>({3, 1}));

    // Removing a chart source removes the table's source of that filter only.
    item->removeDataSource(0);
    ASSERT_EQ(table->getDataSourceCount(), 1);
    EXPECT_EQ(table->getDataSourceFilterId(0), second);

    // Signals of other items are ignored.
    CAnalyzeItem* other = chart();
    addSource(other, {1, 2});
    EXPECT_EQ(table->getDataSourceCount(), 1);
}

TEST_F(WorkTableItem, GoesWithItsChartAndHasNoMenu)
{
    CAnalyzeItem* item = chart();
    CAnalyzeItem* table = tableOf(item);
    table->showMenu();
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    AnalyzeItemManager()->removeItem(item->getId());
    EXPECT_EQ(AnalyzeItemManager()->getAnalyzeItemCount(), 0);
}
