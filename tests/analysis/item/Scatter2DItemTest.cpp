/*
 * Exercises a scatter chart item made through the item manager: its default property sheet, the
 * work table that is created and removed with it, and the actions on its data sources. The tests
 * attach a filter's data ids as sources, trigger an action by its name and read the result back
 * from the item or the filter. Signal spies count the notifications, and a scripted prompt answers
 * or records dialogs.
 */
#include "analysis/CAnalysisTest.h"
#include "analysis/item/CScatter2DItem.h"
#include "analysis/item/CWorkTableItem.h"

#include "core/CByteReader.h"

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>

namespace
{
// The manager hands back the base type and the static_cast does not check it, so this relies on
// the kind really creating a CScatter2DItem. A null result passes through unchanged.
CScatter2DItem* newScatter()
{
    return static_cast<CScatter2DItem*>(AnalyzeItemManager()->createItem(AnalyzeItem_Scatter2D));
}

// Adds a source over the filter's data ids.
void addSource(CScatter2DItem* item, const CDataFilter* filter, const QVector<qint64>& ids)
{
    // The source refers to its item and filter by id, not by pointer.
    CDataSource source(item->getId(), filter->getId());
    // Order matters in this list: the first id becomes X and the second Y.
    source.setDataIdList(ids, 0);
    item->addDataSource(source);
}
} // namespace

class Scatter2DItem : public CAnalysisTest
{
};

TEST_F(Scatter2DItem, ComesWithItsWorkTableWhichNamesAndIdentifiesItThroughIt)
{
    CScatter2DItem* item = newScatter();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getItemType(), AnalyzeItem_Scatter2D);
    // createItem returned only the chart, so its table is looked up by kind.
    const QVector<qint64> tables = AnalyzeItemManager()->getAnalyzeItemIdList(AnalyzeItem_WorkTable);
    ASSERT_EQ(tables.size(), 1);
    auto* table = dynamic_cast<CWorkTableItem*>(AnalyzeItemManager()->getAnalyzeItem(tables.first()));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getLinkedItemId(), item->getId());
    // Each of the pair knows the other's id, but only the table counts as the linked item.
    EXPECT_TRUE(table->isLinkedItem());
    EXPECT_FALSE(item->isLinkedItem());
    EXPECT_EQ(item->getLinkedItemId(), table->getId());
    EXPECT_EQ(item->getSupportedDataFilterTypeList(), QVector<qint64>({0, 1, 4, 6}));
    EXPECT_EQ(item->getDataSelectionNameList(), QStringList({"X", "Y"}));
    EXPECT_EQ(item->getDataSelectionCountRange(), QPoint(2, 2));

    // Identification: kind 7 and the linked item's identification number, 16 bytes.
    const QByteArray identification = table->saveIdentification();
    // Two qint64 values of 8 bytes each make 16.
    ASSERT_EQ(identification.size(), 16);
    CByteReader reader(identification);
    qint64 kind = 0;
    qint64 number = 0;
    // The && reads from left to right, so the kind is taken from the first 8 bytes and the number
    // from the next 8.
    ASSERT_TRUE(reader.read(kind) && reader.read(number));
    EXPECT_EQ(kind, 7);
    EXPECT_EQ(number, item->getIdentificationNumber());
    EXPECT_TRUE(table->isMatchIdentification(identification));
    EXPECT_EQ(AnalyzeItemManager()->searchAnalyzeItem(identification), table);

    // The table goes with its chart; its identification then names nothing.
    AnalyzeItemManager()->removeItem(item->getId());
    // Only the chart's id was passed, so a count of 0 shows that the table was removed as well.
    EXPECT_EQ(AnalyzeItemManager()->getAnalyzeItemCount(), 0);
    EXPECT_FALSE(table->isMatchIdentification(identification));
}

TEST_F(Scatter2DItem, ANewItemHasTheDefaultSheet)
{
    const CScatter2DItem* item = newScatter();
    const struct
    {
        const char* key;
        const char* value;
    } values[] = {{"Title", ""},      {"XLabel", ""},     {"YLabel", ""},     {"XMin", "0"},     {"XMax", "1"},
                  {"XFormat", "0"},   {"XDigits", "3"},   {"NormalizeX", "0"}, {"LockX", "0"},    {"FlipX", "0"},
                  {"YMin", "0"},      {"YMax", "1"},      {"YFormat", ""},    {"YDigits", "3"},  {"NormalizeY", "0"},
                  {"LockY", "0"},     {"FlipY", "0"},     {"Theme", ""}};
    // An empty value reads as the default given.
    for (const auto& entry : values)
        EXPECT_EQ(item->getPropertyValueString(entry.key, ""), entry.value) << entry.key;
    // The counts add up to 19, which equals the 18 keys above plus SelectColor.
    const struct
    {
        const char* category;
        int count;
    } categories[] = {{"Labels", 3}, {"X Axis", 7}, {"Y Axis", 7}, {"Display", 2}};
    for (const auto& entry : categories)
        EXPECT_EQ(item->getDataPropertyList(entry.category).size(), entry.count) << entry.category;
    // The fallback is black, so red can only come from the sheet itself.
    EXPECT_EQ(item->getPropertyValueColor("SelectColor", Qt::black), QColor(Qt::red));
    EXPECT_EQ(item->getPropertyParameterString("Title", "PlaceHolder", ""), "Default");
    // The axis ranges take any finite number: the real-number check.
    for (const char* key : {"XMin", "XMax", "YMin", "YMax"})
        EXPECT_EQ(item->getPropertyParameterString(key, "Validator", ""), "2") << key;
}

TEST_F(Scatter2DItem, AnItemSavedWithTheIntegerCheckOnItsRangesLoadsWithTheRealNumberCheck)
{
    CScatter2DItem* saved = newScatter();
    // A new item carries "2" here, so 1 puts the older check into the saved bytes.
    saved->setPropertyParameter("YMin", "Validator", 1LL);
    saved->setPropertyValue("YMin", -0.3);
    CScatter2DItem* loaded = newScatter();
    // Loading into a second item shows that the saved 1 does not replace the check, while the
    // saved value is still taken over.
    ASSERT_TRUE(loaded->loadFromByteArray(saved->saveToByteArray(), 1.7));
    EXPECT_EQ(loaded->getPropertyParameterString("YMin", "Validator", ""), "2");
    EXPECT_EQ(loaded->getPropertyValueString("YMin", ""), "-0.3");
}

TEST_F(Scatter2DItem, SourcesNameTheirCoordinatesAndShowAThreeDimensionalFilterInTheDefaultColour)
{
    CScatter2DItem* item = newScatter();
    CTestDataFilter* filter = makeFilter({{1, 2}, {3, 4}}, DataFilterType_ComputationalLine);
    filter->m_Names = {{1, "Mach"}, {2, "Cp"}};
    filter->m_bHas3DDisplay = true;
    // Green is set first so that the colour check below proves that adding the source overwrote
    // it.
    filter->setPropertyValue("Color", QColor(Qt::green));
    addSource(item, filter, {1, 2});
    const CDataSource* source = item->getDataSourcePointer(0);
    EXPECT_EQ(source->getPropertyValueString("X", ""), "Mach");
    EXPECT_EQ(source->getPropertyValueString("Y", ""), "Cp");
    // The fallback is 0, so 7 must have been set on the source.
    EXPECT_EQ(source->getPropertyValueInt("MarkerSize", 0), 7);
    EXPECT_EQ(filter->getPropertyValueColor("Color", Qt::black), QColor(0, 170, 255));
    EXPECT_TRUE(filter->getPropertyValueBool("IsVisible", true));

    // One id only: "Y" stays empty and shows its place-holder.
    addSource(item, filter, {1});
    EXPECT_EQ(item->getDataSourcePointer(1)->getPropertyValueString("Y", ""), "");
    EXPECT_EQ(item->getDataSourcePointer(1)->getPropertyParameterString("Y", "PlaceHolder", ""), "Not Set");
}

TEST_F(Scatter2DItem, UnifyReachesOnlySourcesOfTheSameKindAndSimulation)
{
    CScatter2DItem* item = newScatter();
    CTestDataFilter* line = makeFilter({{1}, {2}, {3}}, DataFilterType_ComputationalLine);
    CTestDataFilter* sameKind = makeFilter({{1}, {2}, {3}}, DataFilterType_ComputationalLine);
    CTestDataFilter* plane = makeFilter({{1}, {2}, {3}}, DataFilterType_PlaneIntersect);
    // Built directly because it needs its own simulation, 5, with the same type as the first
    // filter.
    auto* otherRun = new CTestDataFilter(DataFilterType_ComputationalLine, 5, true);
    otherRun->setSamples({1, 2, 3}, {{1, {1}}, {2, {2}}, {3, {3}}}, 1);
    // These ids differ from the {1, 2} of the other sources, so a copy is visible.
    addSource(item, line, {2, 3});
    addSource(item, sameKind, {1, 2});
    addSource(item, plane, {1, 2});
    addSource(item, otherRun, {1, 2});
    QSignalSpy changed(item, &CAnalyzeItem::SignalDataSourceDataIdChanged);

    // Source 0 is the pattern. Source 1 shares its type and simulation and takes {2, 3}; source 2
    // differs in type and source 3 in simulation, so both keep {1, 2}.
    item->modifyDataSourceProperty(0, "UnifyData");
    EXPECT_EQ(item->getDataSourcePointer(1)->getDataIdList(0), QVector<qint64>({2, 3}));
    // The name follows the copied ids: the first is now 2, hence "Data 2".
    EXPECT_EQ(item->getDataSourcePointer(1)->getPropertyValueString("X", ""), "Data 2");
    EXPECT_EQ(item->getDataSourcePointer(2)->getDataIdList(0), QVector<qint64>({1, 2}));
    EXPECT_EQ(item->getDataSourcePointer(3)->getDataIdList(0), QVector<qint64>({1, 2}));
    // Unifying does not send this signal, even though the ids of source 1 changed.
    EXPECT_EQ(changed.size(), 0);
    // Indices outside the sources do nothing.
    item->modifyDataSourceProperty(9, "UnifyData");
    item->modifyDataSourceProperty(-1, "SelectData");
    // The prompt records what is asked, so an empty list shows that "SelectData" on index -1
    // opened no dialog.
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

TEST_F(Scatter2DItem, SelectingTheSameDataAgainRedrawsWithoutANameChange)
{
    CScatter2DItem* item = newScatter();
    CTestDataFilter* filter = makeFilter({{1}, {2}});
    addSource(item, filter, {1, 2});
    QSignalSpy changed(item, &CAnalyzeItem::SignalDataSourceDataIdChanged);
    QSignalSpy named(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemNameChanged);

    // The answer is set up before the action, because the dialog is opened and closed within that
    // call.
    TestPrompt().answerDialog([](QDialog* dialog) {
        // 23 is the length of the expected text; whatever follows it in the title is not compared.
        EXPECT_EQ(dialog->windowTitle().left(23), "Select data coordinates");
        dialog->findChild<QPushButton*>("m_pOKB")->click();
        return dialog->result();
    });
    item->modifyDataSourceProperty(0, "SelectData");
    EXPECT_EQ(item->getDataSourcePointer(0)->getDataIdList(0), QVector<qint64>({1, 2}));
    ASSERT_EQ(changed.size(), 1);
    // The second signal argument is the index of the source.
    EXPECT_EQ(changed.at(0).at(1).toLongLong(), 0);
    EXPECT_EQ(named.size(), 0);

    // A cancelled dialog changes nothing and says nothing.
    item->modifyDataSourceProperty(0, "SelectData");
    EXPECT_EQ(changed.size(), 1);
}
