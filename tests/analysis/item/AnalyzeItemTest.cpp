/*
 * Checks the life of analysis items: creation, naming, colouring, removal, saving and export.
 * Items and filters live in two managers and refer to each other by id through data sources. Each
 * filter counts the sources that use it, so removing the last source removes the filter, and
 * removing a filter takes its sources out of the items. Removed items leave their manager at once
 * but are deleted by the event loop, so tests that check the deletion run the deferred deletes
 * first. When saved data is loaded in place, filters must come before items so that the uses are
 * counted anew.
 */
#include "analysis/CAnalysisTest.h"
#include "analysis/CTestAnalyzeItem.h"
#include "analysis/item/CTableItem.h"

#include "core/CByteReader.h"
#include "framework/IAnalyzeItemService.h"
#include "view/CColormap.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>

namespace
{
// An item that shows one data source at most.
class CSingleItem : public CTestAnalyzeItem
{
public:
    // Makes the item depend on its one source: when the filter of that source is deleted, the item
    // goes too.
    bool isSingleDataSource() const override { return true; }
};

// The manager creates the item and keeps it, so tests do not delete the result. The cast relies on
// the custom table kind being made as a CTableItem.
CTableItem* newTable()
{
    return static_cast<CTableItem*>(AnalyzeItemManager()->createItem(AnalyzeItem_CustomTable));
}
} // namespace

class AnalyzeItem : public CAnalysisTest
{
};

TEST_F(AnalyzeItem, NewTableIsEmptyAndNamedAfterItsColumns)
{
    QSignalSpy created(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemCreated);
    CTableItem* table = newTable();
    ASSERT_NE(table, nullptr);
    // Ids start at 1, which also shows that the manager was empty when the test began.
    EXPECT_EQ(table->getId(), 1);
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created.at(0).at(0).toLongLong(), 1);
    EXPECT_EQ(table->getDisplayName(), "Table: No Data [0 Items]");
    EXPECT_EQ(table->getColumnCount(), 0);
    // The default passed is true, so a false result means that the property is really stored. A
    // missing one would read as visible.
    for (int c = 0; c < 50; ++c)
        EXPECT_FALSE(table->getPropertyParameterBool(QString("Column%1").arg(c), "IsVisible", true)) << c;
    EXPECT_EQ(table->getDataSelectionCountRange(), QPoint(1, 50));
    EXPECT_EQ(table->getSupportedDataFilterTypeList(), QVector<qint64>({0, 1, 4, 6}));
    // These two kinds cannot be created through the manager. The call returns null and adds
    // nothing to the item count.
    EXPECT_EQ(AnalyzeItemManager()->createItem(AnalyzeItem_Any), nullptr);
    EXPECT_EQ(AnalyzeItemManager()->createItem(AnalyzeItem_WorkTable), nullptr);
    EXPECT_EQ(AnalyzeItemManager()->getAnalyzeItemCount(), 1);

    // Each inner list is one column of samples, and the columns get the data ids 1, 2 and so on.
    CTestDataFilter* filter = makeFilter({{1}, {2}});
    filter->m_Names = {{1, "Mach"}, {2, "Cp"}};
    QSignalSpy named(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemNameChanged);
    CDataSource source(table->getId(), filter->getId());
    source.setDataIdList({1, 2}, 0);
    table->addDataSource(source);
    // With two columns the second id is named first, as in y versus x. With three, the names are
    // listed in order with commas.
    EXPECT_EQ(table->getDisplayName(), "Table: Cp vs Mach [1 Items]");
    EXPECT_EQ(named.size(), 1);
    EXPECT_EQ(table->getColumnCount(), 2);
    // Property names count columns from 0, so two ids turn on Column0 and Column1 and leave
    // Column2 hidden.
    EXPECT_TRUE(table->getPropertyParameterBool("Column1", "IsVisible", true));
    EXPECT_FALSE(table->getPropertyParameterBool("Column2", "IsVisible", true));
    // The source keeps the name of its own column as well, here that of its second id.
    EXPECT_EQ(table->getDataSourcePointer(0)->getPropertyValueString("Column1", ""), "Cp");
    EXPECT_EQ(filter->getDataSourceCount(), 1);
}

TEST_F(AnalyzeItem, ColumnNamesComeFromTheFirstSourceThatHasThem)
{
    CTableItem* table = newTable();
    CTestDataFilter* first = makeFilter({{1}, {2}});
    CTestDataFilter* second = makeFilter({{1}, {2}, {3}});
    first->m_Names = {{1, "a"}, {2, "b"}};
    second->m_Names = {{1, "c"}, {2, "d"}, {3, "e"}};
    CDataSource one(table->getId(), first->getId());
    // The first source has two columns, the second of them the filter type. The other source has
    // three, so the third column can be named by that one alone.
    one.setDataIdList({1, 999999}, 0);
    CDataSource two(table->getId(), second->getId());
    two.setDataIdList({1, 2, 3}, 0);
    table->addDataSource(one);
    table->addDataSource(two);
    EXPECT_EQ(table->getDisplayName(), "Table: a, Filter Type, e [2 Items]");
    EXPECT_EQ(table->getColumnName(0), "a");
    // Here the "Filter Type" of the first source is passed over in favour of "d" from the second,
    // although the display name above keeps it.
    EXPECT_EQ(table->getColumnName(1), "d");
    EXPECT_EQ(table->getColumnName(2), "e");
    // No source has this column, so its name is made from the index plus one.
    EXPECT_EQ(table->getColumnName(7), "Column 8");
    // The key counts from 0, so this renames the third column. A name set on the item comes before
    // those of the sources.
    table->setPropertyValue("Column2", "Lift");
    EXPECT_EQ(table->getColumnName(2), "Lift");
    EXPECT_EQ(table->getColumnName(1), "d");
}

// Each new source takes the first colour along the colour table, at ever finer steps, that no other
// source of the item has: a removed source's colour goes to the next one, and one chosen by hand is
// passed over.
TEST_F(AnalyzeItem, SourcesTakeColoursAlongTheColourTableThatNoOtherSourceHas)
{
    // The item joins the manager when it is constructed and is not deleted here.
    CTestAnalyzeItem& item = *new CTestAnalyzeItem;
    CTestDataFilter* filter = makeFilter({{1}});
    const auto color = [](double position) { return CColormap().getColor(position); };
    // Both ends, the middle, then quarters, eighths and sixteenths. Within each step the positions
    // alternate between the low and the high side, moving inwards: 0.125, 0.875, 0.375, 0.625.
    const double positions[] = {0, 1, 0.5, 0.25, 0.75, 0.125, 0.875, 0.375, 0.625, 0.0625, 0.9375, 0.1875};
    for (double position : positions)
    {
        CDataSource* source = item.append(filter->getId(), {1});
        EXPECT_EQ(source->getPropertyValueColor("Color", QColor()), color(position)) << position;
    }
    EXPECT_EQ(item.m_nCountChanges, 12);
    EXPECT_EQ(filter->getDataSourceCount(), 12);

    // The higher index goes first, so that index 1 still means the second source. This frees the
    // colours at 0.25 and 1.
    item.removeDataSource(3);
    item.removeDataSource(1);
    // The first source gives up the colour at 0 and takes the one at 1 by hand. Free are now 0 and
    // 0.25, which the next two sources get. The third goes on to 0.8125, the partner of 0.1875.
    item.getDataSourcePointer(0)->setPropertyValue("Color", color(1));
    EXPECT_EQ(item.append(filter->getId(), {1})->getPropertyValueColor("Color", QColor()), color(0));
    EXPECT_EQ(item.append(filter->getId(), {1})->getPropertyValueColor("Color", QColor()), color(0.25));
    EXPECT_EQ(item.append(filter->getId(), {1})->getPropertyValueColor("Color", QColor()), color(0.8125));
    QSet<QRgb> colors;
    for (qint64 i = 0; i < item.getDataSourceCount(); ++i)
        colors.insert(item.getDataSourcePointer(i)->getPropertyValueColor("Color", QColor()).rgba());
    // Twelve sources less two plus three makes thirteen, each with a colour of its own.
    EXPECT_EQ(colors.size(), item.getDataSourceCount());
}

TEST_F(AnalyzeItem, RemovingTheLastSourceOfAFilterRemovesTheFilter)
{
    CTestAnalyzeItem& item = *new CTestAnalyzeItem;
    CTestDataFilter* kept = makeFilter({{1}});
    CTestDataFilter* gone = makeFilter({{1}});
    item.append(kept->getId(), {1});
    item.append(gone->getId(), {1});
    QSignalSpy deleted(DataFilterManager(), &CDataFilterManager::SignalDataFilterDeleted);
    QSignalSpy counted(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemDataSourceCountChanged);
    // There is no source 5. Nothing is removed and no signal is sent, which is why the count
    // signal is expected once in the end.
    item.removeDataSource(5);
    item.removeDataSource(1);
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted.at(0).at(0).toLongLong(), gone->getId());
    EXPECT_EQ(DataFilterManager()->getDataFilterList(), QVector<CDataFilter*>({kept}));
    EXPECT_EQ(counted.size(), 1);
    EXPECT_EQ(item.getDataSourceCount(), 1);
}

TEST_F(AnalyzeItem, DeletedFilterTakesItsSourcesAndASingleItemOnlyWhenItShowedIt)
{
    CTestDataFilter* filter = makeFilter({{1}});
    CTestDataFilter* other = makeFilter({{1}});
    auto* empty = new CSingleItem;
    auto* single = new CSingleItem;
    single->append(filter->getId(), {1});
    auto* table = newTable();
    CDataSource source(table->getId(), filter->getId());
    source.setDataIdList({1}, 0);
    table->addDataSource(source);
    // Has no data ids, yet it counts as a use of its filter and stays when the other source is
    // taken away.
    CDataSource second(table->getId(), other->getId());
    table->addDataSource(second);

    DataFilterManager()->removeDataFilter(filter->getId());
    // An empty single-source item stays: it showed nothing of the filter.
    EXPECT_NE(AnalyzeItemManager()->getAnalyzeItem(empty->getId()), nullptr);
    // The removed item can still be asked for its id because the event loop has not run yet, so
    // the object is alive though the manager no longer knows it.
    EXPECT_EQ(AnalyzeItemManager()->getAnalyzeItem(single->getId()), nullptr);
    EXPECT_EQ(table->getDataSourceCount(), 1);
    EXPECT_EQ(table->getDataSourceFilterId(0), other->getId());
}

TEST_F(AnalyzeItem, RemovedItemIsDeletedByTheEventLoopAndItsIdReused)
{
    newTable();
    // A QPointer turns null when its object is deleted, which tells removal from the manager apart
    // from deletion.
    QPointer<CTableItem> second = newTable();
    QSignalSpy deleted(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemDeleted);
    AnalyzeItemManager()->removeItem(2);
    EXPECT_EQ(AnalyzeItemManager()->getAnalyzeItem(2), nullptr);
    EXPECT_FALSE(second.isNull());
    EXPECT_EQ(deleted.size(), 1);
    // The id is free as soon as the item is removed, even while the old object still exists. An id
    // kept from before may therefore name a new item later.
    EXPECT_EQ(AnalyzeItemManager()->getNewId(), 2);
    runDeferredDeletes();
    EXPECT_TRUE(second.isNull());
    // An unknown id is ignored and sends no further signal.
    AnalyzeItemManager()->removeItem(42);
    EXPECT_EQ(deleted.size(), 1);
    QSignalSpy selected(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemSelected);
    AnalyzeItemManager()->SlotAnalyzeItemSelected(1);
    // Selecting the item that is already selected sends no second signal.
    AnalyzeItemManager()->SlotAnalyzeItemSelected(1);
    EXPECT_EQ(selected.size(), 1);
}

TEST_F(AnalyzeItem, ItemsLoadInPlaceOrAnewAndDamagedBytesAreRefused)
{
    CTestDataFilter* filter = makeFilter({{1, 2}});
    CTableItem* table = newTable();
    CDataSource source(table->getId(), filter->getId());
    source.setDataIdList({1}, 0);
    table->addDataSource(source);
    table->setPropertyValue("Digits", "5");
    newTable();
    const QByteArray bytes = AnalyzeItemService().saveAnalyzeItems();

    // The identification: kind and number, two qint64.
    const QByteArray identification = AnalyzeItemService().saveAnalyzeItemIdentification(table->getId());
    CByteReader reader(identification);
    qint64 kind = -1, number = -1;
    // Reading to the end proves that nothing follows the two numbers.
    ASSERT_TRUE(reader.read(kind) && reader.read(number) && reader.atEnd());
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(number, table->getIdentificationNumber());
    EXPECT_EQ(AnalyzeItemService().searchAnalyzeItem(identification), table->getId());
    EXPECT_TRUE(AnalyzeItemService().saveAnalyzeItemIdentification(99).isEmpty());
    // Bytes that are no identification give -1, the same kind of answer as finding no item.
    EXPECT_EQ(AnalyzeItemService().searchAnalyzeItem(QByteArray("x")), -1);

    // In place: same items, same ids, filter uses counted once again after the filters reload.
    table->setPropertyValue("Digits", "7");
    AnalyzeItemService().loadDataFilters(AnalyzeItemService().saveDataFilters(), {}, {}, 1.7);
    AnalyzeItemService().loadAnalyzeItems(bytes, 1.7);
    EXPECT_EQ(AnalyzeItemManager()->getAnalyzeItemIdList(AnalyzeItem_Any), QVector<qint64>({1, 2}));
    EXPECT_EQ(table->getPropertyValueInt("Digits", 0), 5);
    EXPECT_EQ(table->getDataSourceCount(), 1);
    // One use and not two: the loaded source replaces the old count instead of adding to it.
    EXPECT_EQ(filter->getDataSourceCount(), 1);

    // Damaged bytes change nothing.
    for (int size = 0; size < bytes.size(); size += 13)
        EXPECT_FALSE(AnalyzeItemManager()->loadFromByteArray(bytes.left(size), 1.7)) << size;
    EXPECT_EQ(AnalyzeItemManager()->getAnalyzeItemCount(), 2);

    // Into an empty manager: new items, new ids, the same identification. (The
    // filter, kept by another use, outlives the items.)
    filter->addDataSource();
    AnalyzeItemManager()->clearItems();
    runDeferredDeletes();
    // This fresh table does not end up as a third item beside the two loaded ones; the count below
    // stays at two.
    newTable();
    ASSERT_TRUE(AnalyzeItemManager()->loadFromByteArray(bytes, 1.7));
    const QVector<qint64> ids = AnalyzeItemManager()->getAnalyzeItemIdList(AnalyzeItem_Any);
    ASSERT_EQ(ids.size(), 2);
    // Ids may differ after a load, so the item is found by the identification taken from the
    // original table.
    const CAnalyzeItem* reloaded = AnalyzeItemManager()->searchAnalyzeItem(identification);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->getDataSourceCount(), 1);
    EXPECT_EQ(reloaded->getDisplayName(), "Table: Data 1 [1 Items]");

    // Bytes of another kind are not a table's.
    CTestAnalyzeItem& chart = *new CTestAnalyzeItem(AnalyzeItem_Scatter2D);
    EXPECT_FALSE(chart.loadFromByteArray(reloaded->saveToByteArray(), 1.7));
}

TEST_F(AnalyzeItem, ExportGivesTabSeparatedVisibleSamples)
{
    CTestDataFilter* filter = makeFilter({{1, 3, 5, 7}, {2, 4, 6}});
    // The limits belong to the range: 5 stays and 7 is hidden, which leaves three lines.
    filter->setRangeFilter(1, QPointF(0, 5));
    CTestAnalyzeItem& item = *new CTestAnalyzeItem;
    item.append(filter->getId(), {1, 2});
    EXPECT_EQ(item.exportStringData(), "1\t2\n3\t4\n5\t6");
    EXPECT_TRUE(TestPrompt().calls().isEmpty());

    // A lower limit above the upper one switches the filter off and does not hide everything, so
    // all four samples return. The second column has three values, and its missing fourth is
    // written as "-".
    filter->setRangeFilter(1, QPointF(1, 0));
    EXPECT_EQ(item.exportStringData(), "1\t2\n3\t4\n5\t6\n7\t-");

    // With two sources the user picks them in a check list; a cancel exports nothing.
    CTestDataFilter* second = makeFilter({{8, 9}});
    item.append(second->getId(), {1});
    // No answer is waiting, so the check list is cancelled and the result is empty.
    EXPECT_TRUE(item.exportStringData().isEmpty());
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().kind, "dialog");
    // OK is pressed without touching the list, and both sources are exported, so they are checked
    // from the start. Their lines follow each other, and those of the second have a single column.
    TestPrompt().answerDialog([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Export Data");
        dialog->findChild<QPushButton*>("m_pOKB")->click();
        return dialog->result();
    });
    EXPECT_EQ(item.exportStringData(), "1\t2\n3\t4\n5\t6\n7\t-\n8\n9");
}
