/*
 * Exercises CDataSource, which ties an analyze item to a data filter and holds groups of data ids
 * taken from that filter. The tests set groups, save and load them, and follow edits from a source
 * to its item and filter. Saved bytes describe the item, the filter and the data ids instead of
 * storing bare ids, so loading has to find the filter again among the existing ones and fails
 * without it.
 */
#include "analysis/CAnalysisTest.h"
#include "analysis/CTestAnalyzeItem.h"

#include "core/CByteReader.h"

#include <QSignalSpy>

class DataSource : public CAnalysisTest
{
};

TEST_F(DataSource, GroupsGrowToTheIndexSet)
{
    CDataSource source(1, 2);
    // Setting group 2 first creates the groups 0 and 1 as empty ones. Reading past the last group,
    // as with index 5 below, gives an empty list.
    source.setDataIdList({4, 5}, 2);
    EXPECT_EQ(source.getGroupCount(), 3);
    EXPECT_TRUE(source.getDataIdList(0).isEmpty());
    EXPECT_TRUE(source.getDataIdList(1).isEmpty());
    EXPECT_EQ(source.getDataIdList(2), QVector<qint64>({4, 5}));
    EXPECT_TRUE(source.getDataIdList(5).isEmpty());
    EXPECT_TRUE(source.getPropertyParameterBool("Name", "IsHiddenData", false));
    EXPECT_EQ(source.getDataProperty("Name").getText(), "Display Name");
    EXPECT_EQ(source.getPropertyValueColor("Color", QColor()), QColor(0, 170, 255));
}

TEST_F(DataSource, BytesNameTheFilterAndItsDataIds)
{
    CTestDataFilter* filter = makeFilter({{1, 2}, {3, 4}});
    CTestAnalyzeItem& item = *new CTestAnalyzeItem;
    CDataSource* source = item.append(filter->getId(), {2, 1});
    source->setDataIdList({999999}, 1);
    source->setPropertyValue("Name", "Shown");
    const QByteArray bytes = source->saveToByteArray();

    // The data ids are stored as the filter describes them.
    CByteReader reader(bytes);
    QByteArray sheet, itemIdentification, filterIdentification, first;
    qint64 groups = 0, count = 0;
    // The reads must keep the order in which the source writes. The count is the length of the
    // first group, {2, 1}, so the first description is that of data id 2.
    ASSERT_TRUE(reader.read(sheet) && reader.read(itemIdentification) && reader.read(filterIdentification) &&
                reader.read(groups) && reader.read(count) && reader.read(first));
    EXPECT_EQ(itemIdentification, item.saveIdentification());
    EXPECT_EQ(filterIdentification, filter->saveIdentification());
    EXPECT_EQ(groups, 2);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(first, filter->convertDataIdToByteArray(2));

    // This source starts without ids, so the item and filter ids checked below were found through
    // the identifications in the bytes.
    CDataSource loaded;
    ASSERT_TRUE(loaded.loadFromByteArray(bytes, 1.7));
    EXPECT_EQ(loaded.getAnalyzeItemId(), item.getId());
    EXPECT_EQ(loaded.getDataFilterId(), filter->getId());
    EXPECT_EQ(loaded.getDataIdList(0), QVector<qint64>({2, 1}));
    EXPECT_EQ(loaded.getDataIdList(1), QVector<qint64>({999999}));
    EXPECT_EQ(loaded.getPropertyValueString("Name", ""), "Shown");

    // Damaged bytes change nothing.
    const QByteArray before = loaded.saveToByteArray();
    for (int size = 0; size < bytes.size(); size += 5)
        EXPECT_FALSE(loaded.loadFromByteArray(bytes.left(size), 1.7)) << size;
    EXPECT_EQ(loaded.saveToByteArray(), before);
}

TEST_F(DataSource, WithoutItsFilterTheLoadFailsKeepingTheGroups)
{
    CTestDataFilter* filter = makeFilter({{1}});
    CDataSource saved(-1, filter->getId());
    saved.setDataIdList({1}, 0);
    const QByteArray bytes = saved.saveToByteArray();
    // With the filter removed, the identification in the bytes matches nothing.
    DataFilterManager()->removeDataFilter(filter->getId());

    CDataSource loaded(-1, 5);
    loaded.setDataIdList({7, 8}, 0);
    EXPECT_FALSE(loaded.loadFromByteArray(bytes, 1.7));
    // The failed load still resets the filter id from 5 to -1, while the groups keep their former
    // ids.
    EXPECT_EQ(loaded.getDataFilterId(), -1);
    EXPECT_EQ(loaded.getDataIdList(0), QVector<qint64>({7, 8}));
    // Saved without a filter: empty identification and empty data-id descriptions.
    const QByteArray orphan = loaded.saveToByteArray();
    CByteReader reader(orphan);
    QByteArray sheet, itemIdentification, filterIdentification, id;
    qint64 groups = 0, count = 0;
    ASSERT_TRUE(reader.read(sheet) && reader.read(itemIdentification) && reader.read(filterIdentification) &&
                reader.read(groups) && reader.read(count) && reader.read(id));
    EXPECT_TRUE(filterIdentification.isEmpty());
    EXPECT_TRUE(id.isEmpty());
}

TEST_F(DataSource, EditsReachTheItemOnlyFromItsOwnSources)
{
    CTestDataFilter* filter = makeFilter({{1}});
    filter->m_bHas3DDisplay = true;
    CTestAnalyzeItem& item = *new CTestAnalyzeItem;
    CDataSource* own = item.append(filter->getId(), {1});
    QSignalSpy changed(AnalyzeItemManager(), &CAnalyzeItemManager::SignalDataSourcePropertyParameterChanged);

    own->modifyProperty("SelectData");
    // The copy names the same item but is not the source the item holds, so its button press must
    // not arrive. Only the press on the original is recorded, with the source's index 0 in front.
    CDataSource copy = item.getDataSource(0);
    copy.modifyProperty("SelectData");
    EXPECT_EQ(item.m_Buttons, QStringList({"0 SelectData"}));

    // A colour edit reaches a filter that draws in the 3-D view, and is announced.
    own->setPropertyValue("Color", QColor(Qt::green));
    EXPECT_EQ(filter->getPropertyValueColor("Color", QColor()), QColor(Qt::green));
    ASSERT_EQ(changed.size(), 1);
    // The signal names the item, the index of the source in it, the property and the parameter
    // that changed.
    EXPECT_EQ(changed.at(0), QVariantList({item.getId(), 0, "Color", "Value"}));
}
