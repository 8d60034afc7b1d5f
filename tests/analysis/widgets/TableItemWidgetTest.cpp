/*
 * Drives a custom table item through its real widget and checks what the inner table shows and
 * what reaches the filters behind it. Each test builds in-memory filters, attaches them as data
 * sources, and only then asks for a widget, so the table is filled from sources already in place.
 * From there, changes are made on one side (item property, table selection, filter state or
 * context menu) and read back on the other. The filters are the shared state: two widgets of one
 * item meet only through them.
 */
#include "analysis/CAnalysisTest.h"
#include "analysis/item/CTableItem.h"
#include "analysis/widgets/CTableItemWidget.h"

#include <QAction>
#include <QTableWidget>

namespace
{
class TableItemWidget : public CAnalysisTest
{
protected:
    void SetUp() override
    {
        CAnalysisTest::SetUp();
        // The cast is unchecked, so the kind requested here has to stay one that creates a
        // CTableItem.
        m_pTable = static_cast<CTableItem*>(AnalyzeItemManager()->createItem(AnalyzeItem_CustomTable));
    }
    // Adds a source over the filter's columns.
    void add(const CTestDataFilter* filter, const QVector<qint64>& ids)
    {
        CDataSource source(m_pTable->getId(), filter->getId());
        source.setDataIdList(ids, 0);
        m_pTable->addDataSource(source);
    }
    // Different slots give separate widgets of the same item, which the selection test relies on.
    CTableItemWidget* widget(qint64 slot)
    {
        auto* shown = static_cast<CTableItemWidget*>(m_pTable->getWidget(slot));
        m_pTable->initializeWidget(slot);
        return shown;
    }
    // Finds the inner table by object name; the callers use the result without a null check.
    static QTableWidget* table(CTableItemWidget* widget) { return widget->findChild<QTableWidget*>("m_pTable"); }
    // Starts at column 1 because column 0 holds the bullet, so index 0 of the result is the first
    // data id. A cell without an item reads "none", which keeps it distinct from the "-" of a
    // missing value.
    static QStringList row(CTableItemWidget* widget, int r)
    {
        QStringList cells;
        for (int c = 1; c < table(widget)->columnCount(); ++c)
            cells.append(table(widget)->item(r, c) ? table(widget)->item(r, c)->text() : "none");
        return cells;
    }

    CTableItem* m_pTable = nullptr;
};
} // namespace

TEST_F(TableItemWidget, CellsFollowFormatAndDigits)
{
    CTestDataFilter* filter = makeFilter({{2.0, 0.123456, 999999}});
    add(filter, {1, DataId_FilterType, 4});
    CTableItemWidget* shown = widget(0);
    // One bullet column plus the three data ids.
    ASSERT_EQ(table(shown)->columnCount(), 4);
    EXPECT_EQ(table(shown)->horizontalHeaderItem(0)->text(), " ");
    EXPECT_EQ(table(shown)->horizontalHeaderItem(1)->text(), "Data 1");
    EXPECT_EQ(table(shown)->item(0, 0)->text(), QString::fromUtf8("\u25CF"));
    struct SCase
    {
        int format;
        QString text;
    };
    // 0.123456 keeps three decimals: 0.123 fixed, 1.235E-01 in scientific form. The whole number 2
    // stays "2" in all three formats.
    for (const SCase& c : {SCase{1, "0.123"}, SCase{2, "1.235E-01"}, SCase{0, "0.123"}})
    {
        m_pTable->setPropertyValue("Format", QString::number(c.format));
        EXPECT_EQ(row(shown, 0).first(), "2") << c.format;
        EXPECT_EQ(row(shown, 1).first(), c.text) << c.format;
    }
    // No value and text columns read "-" or their texts and sort as 999999.
    EXPECT_EQ(row(shown, 2), QStringList({"-", "-", "-"}));
    EXPECT_EQ(row(shown, 0).at(2), "-");
    EXPECT_EQ(table(shown)->item(2, 1)->data(Qt::UserRole).toDouble(), 999999);
    EXPECT_EQ(table(shown)->item(0, 1)->data(Qt::UserRole).toDouble(), 2.0);
}

TEST_F(TableItemWidget, SelectionGoesToTheFiltersAndComesBackOnlyToOtherItems)
{
    CTestDataFilter* filter = makeFilter({{1, 2, 3}});
    add(filter, {1});
    CTableItemWidget* first = widget(0);
    CTableItemWidget* second = widget(1);
    table(first)->selectRow(1);
    EXPECT_EQ(filter->getSelectedVisibleSampleList(), QVector<qint64>({1}));
    // The item's other widget has the sender's id and does not follow.
    EXPECT_TRUE(table(second)->selectedItems().isEmpty());

    // A change from elsewhere reaches both.
    filter->setSampleIsSelected(QVector<qint64>{2}, -1);
    EXPECT_TRUE(table(first)->item(2, 1)->isSelected());
    EXPECT_TRUE(table(second)->item(2, 1)->isSelected());
    // Sample 1 was selected through the first widget, yet its row is not picked up here.
    EXPECT_FALSE(table(second)->item(1, 1)->isSelected());
    // Hidden samples lose their rows' selection.
    filter->setRangeFilter(1, QPointF(0, 2));
    // The range 0 to 2 includes its upper end: value 2 in row 1 stays, value 3 in row 2 is hidden.
    EXPECT_TRUE(table(second)->isRowHidden(2));
    EXPECT_FALSE(table(second)->isRowHidden(1));
}

TEST_F(TableItemWidget, ShowOnlySelectedKeepsTheSelectedSamplesOfEachFilter)
{
    CTestDataFilter* chosen = makeFilter({{1, 2, 3}});
    CTestDataFilter* other = makeFilter({{4, 5}});
    add(chosen, {1});
    add(other, {1});
    CTableItemWidget* shown = widget(0);
    chosen->setSampleIsSelected(QVector<qint64>{0, 2}, -1);

    // The answer is queued before the menu opens, since the slot asks for the choice while it
    // runs.
    TestPrompt().answer("Show only selected");
    shown->SlotCustomContextMenuRequested(QPoint());
    ASSERT_EQ(TestPrompt().lastCall().kind, "menu");
    EXPECT_EQ(TestPrompt().lastCall().options,
              QStringList({"Copy Text", "Resize columns to contents", "", "Show only selected", ""}));
    EXPECT_EQ(chosen->getVisibleSampleList(), QVector<qint64>({0, 2}));
    EXPECT_TRUE(chosen->getSelectedVisibleSampleList().isEmpty());
    // No sample has index -1, so a filter with nothing selected ends up showing none.
    EXPECT_EQ(other->getSubSampleFilter(), QVector<qint64>({-1}));
    EXPECT_TRUE(other->getVisibleSampleList().isEmpty());
    int hidden = 0;
    for (int r = 0; r < table(shown)->rowCount(); ++r)
        hidden += table(shown)->isRowHidden(r) ? 1 : 0;
    // One unselected row of the first filter plus both rows of the second.
    EXPECT_EQ(hidden, 3);
}
