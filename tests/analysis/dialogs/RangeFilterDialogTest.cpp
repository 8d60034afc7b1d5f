/*
 * Tests the dialog that edits the range filters of a data filter, first on its own and then opened
 * by the filter itself through modifyProperty. The tests write text into the table cells, press
 * buttons found by object name and read the resulting lists. A dialog that opens during a click is
 * handled by a function given to TestPrompt beforehand, so that function must be set before the
 * click.
 */
#include "analysis/CAnalysisTest.h"
#include "analysis/dialogs/CDataSourceDialog.h"
#include "analysis/dialogs/CRangeFilterDialog.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace
{
QTableWidget* table(const QDialog* dialog)
{
    return dialog->findChild<QTableWidget*>("m_pRangeTable");
}

void click(const QDialog* dialog, const char* button)
{
    dialog->findChild<QPushButton*>(button)->click();
}

QStringList rows(const QDialog* dialog)
{
    QStringList list;
    // A row reads as name, minimum and maximum with single spaces between, such as "B 2 3".
    for (int r = 0; r < table(dialog)->rowCount(); ++r)
        list.append(QString("%1 %2 %3")
                        .arg(table(dialog)->item(r, 0)->text(), table(dialog)->item(r, 1)->text(),
                             table(dialog)->item(r, 2)->text()));
    return list;
}
} // namespace

class RangeFilterDialog : public CAnalysisTest
{
protected:
    // A filter of four columns named A to D, with range filters on the first three.
    CTestDataFilter* filterWithRanges()
    {
        CTestDataFilter* filter = makeFilter({{1, 2}, {3, 4}, {5, 6}, {7, 999999}});
        filter->m_Names = {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}};
        // Only sample 0, with 1, 3 and 5, lies within all three ranges; sample 1 has 2, 4 and 6,
        // each above its maximum.
        filter->setRangeFilter({1, 2, 3}, {QPointF(0, 1), QPointF(2, 3), QPointF(4, 5)});
        return filter;
    }
};

TEST_F(RangeFilterDialog, OkRefusesCellsThatAreNotFiniteNumbers)
{
    CTestDataFilter* filter = filterWithRanges();
    CRangeFilterDialog dialog;
    dialog.setDataFilterId(int(filter->getId()));
    EXPECT_EQ(rows(&dialog), QStringList({"A 0 1", "B 2 3", "C 4 5"}));

    struct SCase
    {
        QString minimum, maximum;
    };
    // The first four pairs each hold a text that is no finite number. The last holds two finite
    // numbers but is refused because the minimum 2 is above the maximum 1.
    for (const SCase& c : {SCase{"abc", "1"}, SCase{"nan", "1"}, SCase{"0", "inf"}, SCase{"", "1"}, SCase{"2", "1"}})
    {
        // Clearing in each round makes the single recorded call below belong to this pair alone.
        TestPrompt().clear();
        table(&dialog)->item(1, 1)->setText(c.minimum);
        table(&dialog)->item(1, 2)->setText(c.maximum);
        click(&dialog, "m_pOKB");
        ASSERT_EQ(TestPrompt().calls().size(), 1) << c.minimum.toStdString();
        EXPECT_EQ(TestPrompt().lastCall().title, "Invalid Range");
        EXPECT_EQ(TestPrompt().lastCall().text, "B: The entered range is not valid");
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // Blanks around a number are accepted, and equal bounds make a valid range of one value.
    table(&dialog)->item(1, 1)->setText(" 5 ");
    table(&dialog)->item(1, 2)->setText("5");
    click(&dialog, "m_pOKB");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.getRangeList(), QVector<QPointF>({QPointF(0, 1), QPointF(5, 5), QPointF(4, 5)}));
}

TEST_F(RangeFilterDialog, RemoveTakesEachSelectedRowOnce)
{
    CTestDataFilter* filter = filterWithRanges();
    // Adds a fourth range, for D, so that there is a row 3 to select.
    filter->setRangeFilter(4, QPointF(7, 7));
    CRangeFilterDialog dialog;
    dialog.setDataFilterId(int(filter->getId()));
    table(&dialog)->item(0, 1)->setText("edited");
    table(&dialog)->item(1, 1)->setSelected(true);
    // A second selected cell in the same row: removing index 1 twice would also take C, which
    // moves up into B's place.
    table(&dialog)->item(1, 2)->setSelected(true);
    table(&dialog)->item(3, 0)->setSelected(true);
    click(&dialog, "m_pRemoveB");
    EXPECT_EQ(dialog.getRangeDataIdList(), QVector<qint64>({1, 3}));
    // The table is rebuilt from the lists: the unconfirmed edit is gone.
    EXPECT_EQ(rows(&dialog), QStringList({"A 0 1", "C 4 5"}));
}

TEST_F(RangeFilterDialog, AddOnlyAddsWithTheVisibleValueRange)
{
    CTestDataFilter* filter = filterWithRanges();
    CRangeFilterDialog dialog;
    dialog.setDataFilterId(int(filter->getId()));
    // Stands in for the user in the picker that the Add button opens.
    TestPrompt().answerDialog([](QDialog* opened) {
        auto* picker = qobject_cast<CDataSourceDialog*>(opened);
        EXPECT_EQ(opened->windowTitle(), "Add Range-Filter Parameter(s)");
        auto* tree = opened->findChild<QTreeWidget*>("m_pDataTree");
        // Listed ids start checked; unchecking one does not remove it, checking D adds it.
        EXPECT_EQ(tree->topLevelItem(0)->checkState(0), Qt::Checked);
        tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        tree->topLevelItem(3)->setCheckState(0, Qt::Checked);
        EXPECT_EQ(picker->getSelectedDataIdList(0), QVector<qint64>({2, 3, 4}));
        opened->findChild<QPushButton*>("m_pOKB")->click();
        return opened->result();
    });
    click(&dialog, "m_pAddB");
    EXPECT_EQ(dialog.getRangeDataIdList(), QVector<qint64>({1, 2, 3, 4}));
    // D's range over the visible samples (only sample 0 passes the other ranges).
    EXPECT_EQ(dialog.getRangeList().last(), QPointF(7, 7));
}

TEST_F(RangeFilterDialog, UnknownFilterRejectsTheDialog)
{
    CRangeFilterDialog dialog;
    dialog.setDataFilterId(77);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(table(&dialog)->rowCount(), 0);
    // With no rows there is nothing to refuse, so OK still accepts the dialog.
    click(&dialog, "m_pOKB");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(RangeFilterDialog, FilterButtonAppliesOnlyChangedRanges)
{
    CTestDataFilter* filter = makeFilter({{1, 5, 999999, 7, 5}});
    filter->m_Names = {{1, "Mach"}};
    // Accepted unchanged: nothing is applied.
    TestPrompt().answerDialog([](QDialog* opened) {
        opened->accept();
        return int(QDialog::Accepted);
    });
    // Building the filter has already applied it through setSamples, so the test compares with
    // this count and not with zero.
    const int applied = filter->m_nApplyCount;
    filter->modifyProperty("RangeFiltering");
    EXPECT_EQ(filter->m_nApplyCount, applied);

    // Adding Mach and narrowing it to 5..5 filters the samples.
    TestPrompt().answerDialog([](QDialog* opened) {
        // Set from inside the first answer, this one serves the picker that the Add click below
        // opens while the range dialog is still being handled.
        TestPrompt().answerDialog([](QDialog* picker) {
            picker->findChild<QTreeWidget*>("m_pDataTree")->topLevelItem(0)->setCheckState(0, Qt::Checked);
            picker->accept();
            return int(QDialog::Accepted);
        });
        click(opened, "m_pAddB");
        // The new range spans the visible values from 1 to 7; the sample of 999999 does not widen
        // it.
        EXPECT_EQ(rows(opened), QStringList({"Mach 1 7"}));
        table(opened)->item(0, 1)->setText("5");
        table(opened)->item(0, 2)->setText("5");
        click(opened, "m_pOKB");
        return opened->result();
    });
    filter->modifyProperty("RangeFiltering");
    EXPECT_EQ(filter->getRangeFilter(1), QPointF(5, 5));
    // Samples are numbered from 0, and those at 1 and 4 hold the value 5.
    EXPECT_EQ(filter->getVisibleSampleList(), QVector<qint64>({1, 4}));
    // The three calls are the range dialog accepted unchanged, the range dialog opened again and
    // the picker opened from within it.
    ASSERT_EQ(TestPrompt().calls().size(), 3);
    EXPECT_EQ(TestPrompt().calls().at(1).title, "Set Range Filter");
    EXPECT_EQ(TestPrompt().calls().at(2).title, "Add Range-Filter Parameter(s)");
}
