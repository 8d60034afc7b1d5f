/*
 * Tests the dialog that picks data ids by toggling its rows, pressing its buttons and typing in
 * its filter field. The tests offer Mach, Cp and Rho with ids 1 to 3, except the last, which fills
 * the dialog from a data filter and an analysis item. Results are read back as picked ids, row
 * texts, window title and dialog result. Widgets are found by object name, so renaming one in the
 * dialog breaks these tests.
 */
#include "analysis/CAnalysisTest.h"
#include "analysis/CTestAnalyzeItem.h"
#include "analysis/dialogs/CDataSourceDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace
{
// The dialog with its rows at hand.
struct SDialog
{
    SDialog() { dialog.setTitle("Select"); }

    QTreeWidget* tree() const { return dialog.findChild<QTreeWidget*>("m_pDataTree"); }
    QTreeWidgetItem* row(int index) const { return tree()->topLevelItem(index); }
    // A click on a row's check box.
    void click(int index) const
    {
        QTreeWidgetItem* item = row(index);
        // Toggling through the item needs no shown window or mouse position.
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    QStringList texts() const
    {
        // A checked row gets a trailing "+", so "Cp (1)+" is a checked Cp that holds position 1.
        QStringList list;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            list.append(row(i)->text(0) + (row(i)->checkState(0) == Qt::Checked ? "+" : ""));
        return list;
    }
    void offer(QStringList selectionNames, QPoint range, QVector<qint64> checked = {})
    {
        // The range holds the least and the most picks as x and y; a y of -1 sets no upper limit.
        dialog.initializeTree({1, 2, 3}, {"Mach", "Cp", "Rho"}, {}, selectionNames, range, checked);
    }

    CDataSourceDialog dialog;
};
} // namespace

class DataSourceDialog : public CAnalysisTest
{
};

TEST_F(DataSourceDialog, MaximumOneReplacesThePick)
{
    SDialog d;
    d.offer({}, QPoint(1, 1));
    d.click(0);
    // The second click moves the single pick from id 1 to id 2 instead of being refused.
    d.click(1);
    EXPECT_EQ(d.dialog.getSelectedDataIdList(0), QVector<qint64>({2}));
    EXPECT_EQ(d.texts(), QStringList({"Mach", "Cp (1)+", "Rho"}));
    d.click(1);
    EXPECT_TRUE(d.dialog.getSelectedDataIdList(0).isEmpty());
}

TEST_F(DataSourceDialog, FullGroupTakesNoMorePicksAndUncheckingFreesAPosition)
{
    struct SCase
    {
        qint64 maximum;
        QVector<int> clicks;
        QVector<qint64> picks;
    };
    // Clicks are row numbers from 0, picks are ids from 1. In the second case rows 0 and 1 fill
    // the group, row 0 is released and row 2 takes the free place, which leaves ids 2 and 3. In
    // the last case the picks keep the order of the clicks.
    const SCase cases[] = {{2, {0, 1, 2}, {1, 2}}, {2, {0, 1, 0, 2}, {2, 3}}, {0, {0, 1}, {}}, {-1, {2, 0, 1}, {3, 1, 2}}};
    for (const SCase& c : cases)
    {
        SDialog d;
        d.offer({}, QPoint(0, int(c.maximum)));
        for (int click : c.clicks)
            d.click(click);
        EXPECT_EQ(d.dialog.getSelectedDataIdList(0), c.picks) << c.maximum;
    }
    // A maximum of 0 still lets a pre-checked id go.
    SDialog d;
    d.offer({}, QPoint(0, 0), {3});
    d.click(2);
    EXPECT_TRUE(d.dialog.getSelectedDataIdList(0).isEmpty());
}

TEST_F(DataSourceDialog, OrderedPicksLabelRowsAndTitle)
{
    SDialog d;
    // Id 1 is given twice and fills both positions, so the title has no open position to name.
    d.offer({"X", "Y"}, QPoint(2, 2), {1, 1});
    EXPECT_EQ(d.texts(), QStringList({"Mach (X,Y)+", "Cp", "Rho"}));
    EXPECT_EQ(d.dialog.windowTitle(), "Select");

    // Undo takes back only the latest pick: Y is open again while Mach keeps X.
    d.dialog.findChild<QPushButton*>("m_pUndoB")->click();
    EXPECT_EQ(d.texts(), QStringList({"Mach (X)+", "Cp", "Rho"}));
    EXPECT_EQ(d.dialog.windowTitle(), "Select - Y");
    d.click(0);
    EXPECT_EQ(d.dialog.windowTitle(), "Select - X");
    // Both positions are open here, so Rho, clicked first, gets X and Cp gets Y, whatever their
    // row order.
    d.click(2);
    d.click(1);
    EXPECT_EQ(d.texts(), QStringList({"Mach", "Cp (Y)+", "Rho (X)+"}));
    EXPECT_EQ(d.dialog.getSelectedDataIdList(0), QVector<qint64>({3, 2}));

    // Without names the positions are numbered; ids not offered at the end are dropped.
    SDialog numbered;
    numbered.offer({}, QPoint(1, -1), {2, 3, 9});
    EXPECT_EQ(numbered.texts(), QStringList({"Mach", "Cp (1)+", "Rho (2)+"}));
    // Two picks are held and there is no upper limit, so the title asks for a third.
    EXPECT_EQ(numbered.dialog.windowTitle(), "Select - 3");
}

TEST_F(DataSourceDialog, FilterTextShowsMatchingRows)
{
    SDialog d;
    d.offer({"X"}, QPoint(1, -1), {3});
    auto* filter = d.dialog.findChild<QLineEdit*>("m_pFilterE");
    filter->setText("mAcH");
    EXPECT_FALSE(d.row(0)->isHidden());
    EXPECT_TRUE(d.row(1)->isHidden());
    // The position label is part of the searched text: the pre-checked row reads "Rho (X)", and
    // case is ignored.
    filter->setText("(x)");
    EXPECT_TRUE(d.row(0)->isHidden());
    EXPECT_FALSE(d.row(2)->isHidden());
    filter->clear();
    EXPECT_FALSE(d.row(1)->isHidden());
}

TEST_F(DataSourceDialog, OkAcceptsOnlyEnoughPicks)
{
    SDialog d;
    d.offer({}, QPoint(2, -1), {1});
    auto* ok = d.dialog.findChild<QPushButton*>("m_pOKB");
    ok->click();
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().kind, "message");
    EXPECT_EQ(TestPrompt().lastCall().title, "No Selection");
    EXPECT_EQ(TestPrompt().lastCall().text, "Not enough data was selected");
    // A dialog that was never closed also has the result Rejected, so the recorded message above
    // is what shows that OK was refused.
    EXPECT_EQ(d.dialog.result(), QDialog::Rejected);
    d.click(1);
    ok->click();
    EXPECT_EQ(d.dialog.result(), QDialog::Accepted);
    EXPECT_EQ(d.dialog.getSelectedDataIdList(0), QVector<qint64>({1, 2}));

    SDialog none;
    none.offer({}, QPoint(0, -1));
    none.dialog.findChild<QPushButton*>("m_pOKB")->click();
    EXPECT_EQ(none.dialog.result(), QDialog::Accepted);
}

TEST_F(DataSourceDialog, TakesTheItemsPickRulesAndTheFiltersColumns)
{
    CTestDataFilter* filter = makeFilter({{1}, {2}});
    filter->m_Names = {{1, "Mach"}, {2, "Cp"}};
    CTestAnalyzeItem& item = *new CTestAnalyzeItem;
    SDialog d;
    d.dialog.initializeDataFilterTree(filter->getId(), true);
    // Passing true leaves out the Filter Type column that makeFilter appends after the numbered
    // ones.
    EXPECT_EQ(d.texts(), QStringList({"Mach", "Cp"}));
    d.dialog.initializeDataFilterTree(filter->getId(), false);
    EXPECT_EQ(d.texts(), QStringList({"Mach", "Cp", "Filter Type"}));
    d.dialog.initializeDataFilterTree(99, false);
    // No filter has id 99, and the three rows of the previous call stay.
    EXPECT_EQ(d.tree()->topLevelItemCount(), 3);

    CDataSource source(item.getId(), filter->getId());
    source.setDataIdList({2}, 0);
    d.dialog.selectDataSourceData(source);
    EXPECT_EQ(d.texts(), QStringList({"Mach", "Cp (1)+", "Filter Type"}));
    EXPECT_TRUE(d.dialog.findChild<QPushButton*>("m_pUndoB")->isVisibleTo(&d.dialog));
    // The base item asks for at least two picks.
    d.dialog.findChild<QPushButton*>("m_pOKB")->click();
    EXPECT_EQ(TestPrompt().lastCall().title, "No Selection");

    SDialog unknown;
    // No item has id 42, so the dialog is rejected and the offered id 1 is not picked.
    unknown.dialog.selectAnalyzeItemData(42, {1});
    EXPECT_EQ(unknown.dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(unknown.dialog.getSelectedDataIdList(0).isEmpty());
}
