/*
 * Checks the list dialog in two ways: directly, by filling its table, selecting rows and reading
 * the selection back after OK, and through its static helpers, which read a PLOT3D file, offer its
 * blocks in the dialog and return block indexes counted from zero. The helpers run the dialog
 * themselves, so a test first queues a callback with the scripted prompt; the callback gets the
 * open dialog, works its table and OK button and returns its result. With no callback queued the
 * dialog counts as cancelled.
 */
#include "common/QtPrinters.h"
#include "common/CScriptedPrompt.h"
#include "common/Plot3DFixtures.h"
#include "ui/dialogs/CListDialog.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
class ListDialogTest : public ::testing::Test
{
protected:
    // Takes the base class because the prompt's callbacks are handed a plain QDialog.
    static QTableWidget* table(QDialog* dialog) { return dialog->findChild<QTableWidget*>("m_pTable"); }
    static QPushButton* ok(QDialog* dialog) { return dialog->findChild<QPushButton*>("m_pOKB"); }
    // A PLOT3D grid file of the blocks in the test's folder.
    QString gridFile(const QString& name, const QVector<IVector3D>& blocks)
    {
        const QString path = m_Folder.filePath(name);
        // A fatal ASSERT needs a function that returns void, so a failed write is only recorded
        // here.
        EXPECT_TRUE(plot3dGrid(SPlot3DLayout(), blocks).write(path));
        return path;
    }
    // Answers the next dialog by selecting the rows and pressing OK.
    static void chooseRows(const QVector<int>& rows)
    {
        // The rows are captured by copy: the callback runs after this function has returned.
        TestPrompt().answerDialog([rows](QDialog* dialog) {
            QTableWidget* t = table(dialog);
            // The import dialog opens with all its rows selected, which would otherwise add to the
            // chosen ones.
            t->clearSelection();
            // The selection model adds row after row whatever selection mode the view has.
            for (int row : rows)
                t->selectionModel()->select(t->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
            ok(dialog)->click();
            return dialog->result();
        });
    }
    static QStringList column(QDialog* dialog, int c)
    {
        QStringList texts;
        for (int row = 0; row < table(dialog)->rowCount(); ++row)
            texts << table(dialog)->item(row, c)->text();
        return texts;
    }

    QTemporaryDir m_Folder;
};
} // namespace

TEST_F(ListDialogTest, NoneRowShiftsTheCallersEntries)
{
    CListDialog dialog;
    // The last argument puts a None row on top, which moves a to row 1 and b to row 2.
    dialog.setItems({"a", "b"}, 0, true);
    EXPECT_EQ(column(&dialog, 0), (QStringList{"None", "a", "b"}));
    dialog.setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are meant here, not the caller's entries: 2 is b, and the same number comes back after
    // OK.
    dialog.setSelectedItems({2});
    ok(&dialog)->click();
    EXPECT_EQ(dialog.getSelectedItems(), QVector<qint64>{2});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ListDialogTest, RowsOfSeveralColumnsCountOnceAndSelectionIgnoresTheMode)
{
    CListDialog dialog;
    dialog.setColumnCount(2);
    dialog.setHeadline(QStringList{"Name", "Kind"});
    dialog.setItems(QStringList{"x", "y", "z"}, 0, false);
    dialog.setItems(QStringList{"1", "2", "3"}, 1, false);
    dialog.setSelectionMode(QAbstractItemView::SingleSelection);
    // Single selection limits the user, not this call: both rows get selected.
    dialog.setSelectedItems({0, 2});
    // Two rows of two cells each make four selected items; getSelectedItems still reports each row
    // once.
    EXPECT_EQ(table(&dialog)->selectedItems().size(), 4);
    ok(&dialog)->click();
    EXPECT_EQ(dialog.getSelectedItems(), (QVector<qint64>{0, 2}));
    dialog.setSelectedItems({});
    EXPECT_TRUE(table(&dialog)->selectedItems().isEmpty());
}

TEST_F(ListDialogTest, FilterComparesCaseAsSet)
{
    CListDialog dialog;
    dialog.setColumnCount(2);
    dialog.setItems(QStringList{"alpha", "beta", "gamma"}, 0, false);
    dialog.setItems(QStringList{"one", "two", "three"}, 1, false);
    auto* filter = dialog.findChild<QLineEdit*>("m_pFilterE");
    EXPECT_TRUE(filter->isHidden());
    // The second argument is whether case counts. Without it TA finds beta alone, so rows 0 and 2
    // are hidden.
    dialog.enableFilter(true, false);
    EXPECT_FALSE(filter->isHidden());
    filter->setText("TA");
    EXPECT_EQ(
        (QVector<bool>{table(&dialog)->isRowHidden(0), table(&dialog)->isRowHidden(1), table(&dialog)->isRowHidden(2)}),
        (QVector<bool>{true, false, true}));
    dialog.enableFilter(true, true);
    // Setting the same text again sends no change signal, so another text goes in between to make
    // the filter run with the new case rule.
    filter->setText("TW");
    filter->setText("TA");
    EXPECT_TRUE(table(&dialog)->isRowHidden(1));
    // Matches two, in the second column of beta's row, so the filter looks beyond the first
    // column.
    filter->setText("tw");
    EXPECT_FALSE(table(&dialog)->isRowHidden(1));
    filter->clear();
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(table(&dialog)->isRowHidden(row));
}

TEST_F(ListDialogTest, GetDimCountsTheDimensionsThatAreNotOne)
{
    EXPECT_EQ(CListDialog::getDim({7, 5, 1}), 2);
    EXPECT_EQ(CListDialog::getDim({1, 1, 1}), 0);
    EXPECT_EQ(CListDialog::getDim({8, 8, 8}), 3);
}

TEST_F(ListDialogTest, SelectGridFromFile)
{
    const QString one = gridFile("one.x", {{4, 5, 6}});
    // A file of one block needs no choice, so index 0 comes back without a dialog.
    EXPECT_EQ(CListDialog::selectGridFromFile(one, {0, 0, 0}), 0);
    const QString three = gridFile("three.x", {{10, 10, 1}, {20, 10, 1}, {8, 8, 8}});
    // A wanted size is looked up in the file: 20 x 10 x 1 is the second block, index 1. Without a
    // match the result is -1, and the user is not asked in either case.
    EXPECT_EQ(CListDialog::selectGridFromFile(three, {20, 10, 1}), 1);
    EXPECT_EQ(CListDialog::selectGridFromFile(three, {3, 3, 3}), -1);
    EXPECT_EQ(CListDialog::selectGridFromFile(m_Folder.filePath("missing.x"), {0, 0, 0}), -1);
    EXPECT_TRUE(TestPrompt().calls().isEmpty());

    QStringList rows;
    // The callback runs inside the call below, while rows is still in scope, so it may be captured
    // by reference.
    TestPrompt().answerDialog([&rows](QDialog* dialog) {
        rows = column(dialog, 0);
        EXPECT_EQ(dialog->windowTitle(), "Select Zone Grid");
        EXPECT_EQ(table(dialog)->horizontalHeaderItem(0)->text(), "Select Grid From File");
        table(dialog)->selectRow(2);
        ok(dialog)->click();
        return dialog->result();
    });
    // Zero dimensions mean no size is wanted, so several blocks have to be offered. Row 2 is
    // labelled 3 but returned as index 2.
    EXPECT_EQ(CListDialog::selectGridFromFile(three, {0, 0, 0}), 2);
    EXPECT_EQ(rows, (QStringList{"1 . 10 x 10 x 1", "2 . 20 x 10 x 1", "3 . 8 x 8 x 8"}));
    // Cancel, and OK with nothing selected.
    EXPECT_EQ(CListDialog::selectGridFromFile(three, {0, 0, 0}), -1);
    // OK on an empty selection has to give the same -1 as Cancel, not index 0.
    chooseRows({});
    EXPECT_EQ(CListDialog::selectGridFromFile(three, {0, 0, 0}), -1);
}

TEST_F(ListDialogTest, ImportGridsFromFileKeepsOneDimensionality)
{
    const QString three = gridFile("import.x", {{10, 10, 1}, {20, 10, 1}, {8, 8, 8}});
    QStringList rows;
    int selectedAtStart = 0;
    TestPrompt().answerDialog([&](QDialog* dialog) {
        rows = column(dialog, 0);
        selectedAtStart = table(dialog)->selectedItems().size();
        ok(dialog)->click();
        return dialog->result();
    });
    // The dialog starts with all rows selected, so plain OK takes blocks with 2, 2 and 3
    // dimensions that are not one. That is refused with a box, and nothing is returned.
    EXPECT_TRUE(CListDialog::importGridsFromFile(three).isEmpty());
    EXPECT_EQ(rows, (QStringList{"1.\t10 x 10 x 1", "2.\t20 x 10 x 1", "3.\t8 x 8 x 8"}));
    EXPECT_EQ(selectedAtStart, 3);
    EXPECT_EQ(TestPrompt().lastCall().title, "Dimensionality Mismatch");
    EXPECT_EQ(TestPrompt().lastCall().text, "The dimensionality of the grids in the selected file is inconsistent.");

    TestPrompt().clear();
    // Both blocks are flat, so they pass. The rows are selected in reverse, and the indexes still
    // come back ascending.
    chooseRows({1, 0});
    EXPECT_EQ(CListDialog::importGridsFromFile(three), (QVector<qint64>{0, 1}));
    // Just the list dialog itself; no mismatch box followed.
    EXPECT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_TRUE(CListDialog::importGridsFromFile(three).isEmpty()); // cancelled

    TestPrompt().clear();
    // An empty path, as from a cancelled file prompt, returns quietly, while a file that cannot be
    // read is told below.
    EXPECT_TRUE(CListDialog::importGridsFromFile(QString()).isEmpty());
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    QFile junk(m_Folder.filePath("junk.x"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a grid");
    // Puts the text on disk before the import opens the file by name.
    junk.close();
    EXPECT_TRUE(CListDialog::importGridsFromFile(junk.fileName()).isEmpty());
    EXPECT_EQ(TestPrompt().lastCall().title, "Grid File Error");
    EXPECT_EQ(TestPrompt().lastCall().text, "The selected file is not valid grid file");
    // The details name the file and why.
    EXPECT_EQ(TestPrompt().lastCall().options,
              QStringList(QDir::toNativeSeparators(junk.fileName()) +
                          ": it is text that does not begin with the block dimensions of a PLOT3D grid (each from 1 "
                          "to 32000)."));
}
