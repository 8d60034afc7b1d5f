// The PLOT3D import dialog: rows and their texts, the read-transient box,
// the row buttons and the checks of OK.

#include "modules/plot3d/CPlot3DFixture.h"

#include "common/CScriptedPrompt.h"
#include "modules/plot3d/dialogs/CPlot3DDialog.h"
#include "ui/dialogs/CListDialog.h"
#include "ui/widgets/CCustomDataWidget.h"

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

namespace
{
// Drives the dialog without showing it, through object names and row widgets. Message boxes, file
// choosers and nested dialogs go to the scripted prompt, which takes the answers queued beforehand
// in their order, so each test queues them before the click that needs them.
class CPlot3DDialogTest : public CPlot3DFixture
{
protected:
    QCheckBox* transientBox(CPlot3DDialog& dialog) const { return dialog.findChild<QCheckBox*>("m_pTransientCB"); }
    // Presses OK and gives the text of the message it showed (empty when none) and whether it accepted.
    QString pressOK(CPlot3DDialog& dialog, bool* accepted = nullptr) const
    {
        // The prompt also remembers earlier calls; only a count that has grown shows that this
        // click raised a message.
        const int before = TestPrompt().calls().size();
        // Puts back the refused state, so that an Accepted result can come only from this click.
        dialog.setResult(QDialog::Rejected);
        dialog.findChild<QPushButton*>("m_pOKB")->click();
        if (accepted)
            *accepted = dialog.result() == QDialog::Accepted;
        return TestPrompt().calls().size() > before ? TestPrompt().lastCall().text : QString();
    }
    // Clicks a button of the row widget of a tree row.
    void click(CPlot3DDialog& dialog, qint64 top, qint64 child, int button) const
    {
        // A child of -1 addresses the top row itself, as the function tests do to add a file.
        // Button 0 of a file row deletes it and button 1 browses.
        auto* tree = dialog.findChild<QTreeWidget*>("m_pTreeWidget");
        auto* widget = qobject_cast<CCustomDataWidget*>(tree->itemWidget(dialog.getItem(top, child), 0));
        ASSERT_TRUE(widget);
        widget->findChildren<QPushButton*>().at(button)->click();
    }
    // Every function-file dialog answers with its names as they are.
    static void acceptNames(int times)
    {
        // One answer is used up by each dialog, so the count must match the number of function
        // files added.
        for (int n = 0; n < times; ++n)
            TestPrompt().answerDialog([](QDialog*) { return int(QDialog::Accepted); });
    }
};
} // namespace

TEST_F(CPlot3DDialogTest, TheFormCarriesItsRowsAndNames)
{
    CPlot3DDialog dialog(nullptr);
    EXPECT_EQ(dialog.objectName(), QString("CPlot3DDialog"));
    EXPECT_EQ(dialog.windowTitle(), QString("Simulation Files"));
    EXPECT_EQ(dialog.size(), QSize(566, 471));
    EXPECT_TRUE(dialog.findChild<QPushButton*>("m_pOKB")->isDefault());
    EXPECT_EQ(dialog.findChild<QPushButton*>("m_pCancelB")->text(), QString("Cancel"));
    auto* tree = dialog.findChild<QTreeWidget*>("m_pTreeWidget");
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QString("Grid File"));
    // 75 is QFont::Bold on the weight scale of Qt 5; Qt 6 counts the same weight as 700.
    EXPECT_EQ(tree->topLevelItem(0)->font(0).weight(), 75);
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QString("Q File"));
    EXPECT_EQ(tree->topLevelItem(2)->childCount(), 0);
    EXPECT_TRUE(tree->header()->isHidden());
    // Rows that are not there answer with nothing.
    EXPECT_EQ(dialog.getItem(0, 1), nullptr);
    // The top rows are 0 to 2, so 3 is the first index past them.
    EXPECT_EQ(dialog.getItem(3, -1), nullptr);
    EXPECT_EQ(dialog.getItemLineEdit(2, 0), QString());
    EXPECT_FALSE(dialog.getIsReadTransient());
}

TEST_F(CPlot3DDialogTest, RowTextsCountChosenBlocksAndSeriesFiles)
{
    const QVector<IVector3D> blocks(5, IVector3D(2, 2, 2));
    const QString gridFile = grid("run-0001.x", blocks);
    // The number is padded to four digits, giving run-0002.x up to run-0012.x; with run-0001.x the
    // series has 12 files.
    for (int n = 2; n <= 12; ++n)
        grid(QString("run-%1.x").arg(n, 4, 10, QChar('0')), blocks);
    const QString q = qFile("flow.q", blocks);
    CPlot3DDialog dialog(nullptr);
    dialog.setData(gridFile, {0, 2}, q, {}, {}, true);
    // Two of the five blocks are chosen, and the series is found from the one file name that was
    // passed in.
    EXPECT_EQ(dialog.getItemLineEdit(0, 0), gridFile + "\t(2 / 5 grids, 12 transient files)");
    // The name flow.q carries no number, so the row shows no transient count.
    EXPECT_EQ(dialog.getItemLineEdit(1, 0), q + "\t(5 grids)");
    // The dialog is not shown, so isVisible would be false for any child; isVisibleTo tells
    // whether the box would appear along with the dialog.
    EXPECT_TRUE(transientBox(dialog)->isVisibleTo(&dialog));
    EXPECT_TRUE(transientBox(dialog)->isChecked());
    EXPECT_EQ(transientBox(dialog)->text(), QString("Read transient data (12 files)"));
    bool accepted = false;
    EXPECT_EQ(pressOK(dialog, &accepted), QString());
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(dialog.getIsReadTransient());
}

TEST_F(CPlot3DDialogTest, TheTransientBoxCountsDistinctTimeCodesOfSeriesOfTwoOrMore)
{
    const QVector<IVector3D> blocks{IVector3D(2, 2, 2)};
    grid("g-1.x", blocks);
    grid("g-2.x", blocks);
    qFile("s-1.q", blocks);
    qFile("s-3.q", blocks);
    qFile("lone-7.q", blocks);
    CPlot3DDialog dialog(nullptr);
    // The grid series has time codes 1 and 2, the Q series 1 and 3. Code 1 is shared, so the box
    // counts 1, 2 and 3: three, not four. The file lone-7.q belongs to neither series.
    dialog.setData(path("g-1.x"), {0}, path("s-3.q"), {}, {}, false);
    EXPECT_EQ(transientBox(dialog)->text(), QString("Read transient data (3 files)"));
    EXPECT_FALSE(transientBox(dialog)->isChecked());

    // A series of one shows its count in the row but hides the box.
    CPlot3DDialog single(nullptr);
    // The last argument asks for transient reading, which the final check shows to be dropped when
    // the box is hidden.
    single.setData(grid("plain.x", blocks), {0}, path("lone-7.q"), {}, {}, true);
    EXPECT_EQ(single.getItemLineEdit(1, 0), path("lone-7.q") + "\t(1 grids, 1 transient files)");
    EXPECT_FALSE(transientBox(single)->isVisibleTo(&single));
    // A hidden box hands on false whatever setData said.
    EXPECT_EQ(pressOK(single), QString());
    EXPECT_FALSE(single.getIsReadTransient());
}

TEST_F(CPlot3DDialogTest, OKRefusesAChoiceItCannotBuild)
{
    const QVector<IVector3D> blocks{IVector3D(2, 2, 2), IVector3D(3, 2, 2)};
    const QString gridFile = grid("g.x", blocks);
    // The same two block sizes in reverse order: block count and total node count agree with the
    // grid, so only a comparison block by block finds the difference.
    const QString other = qFile("other.q", {IVector3D(3, 2, 2), IVector3D(2, 2, 2)});
    const QString more = qFile("more.q", blocks + QVector<IVector3D>{IVector3D(2, 2, 2)});
    // A Q file one node plane short in its second block.
    const QString oneShort = qFile("short.q", {IVector3D(2, 2, 2), IVector3D(3, 2, 1)});
    struct SCase
    {
        QString grid;
        QVector<qint64> blocks;
        QString q;
        QString message;
    };
    // Chosen block indices count from 0, the block numbers in the messages from 1. The mismatch
    // cases choose only index 1, yet the first one reports block 1: the Q file is compared with
    // the whole grid file, not just with the chosen blocks.
    const SCase cases[] = {
        {QString(), {}, QString(), "Please select a valid grid file"},
        {other, {0}, QString(), "Please select a valid grid file"},
        {gridFile, {}, QString(), "Please the select the blocks you wish to load"},
        {gridFile, {0, 2}, QString(), "The selected blocks index exceeds the grid file size"},
        {gridFile, {-1}, QString(), "The selected blocks index exceeds the grid file size"},
        {gridFile,
         {1},
         other,
         "Solution " + other +
             " does not match grid files\nits block 1 has 3 x 2 x 2 nodes, block 1 of the grid file " + gridFile +
             " has 2 x 2 x 2"},
        {gridFile,
         {1},
         more,
         "Solution " + more + " does not match grid files\nit holds 3 blocks, the grid file " + gridFile + " holds 2"},
        {gridFile,
         {1},
         oneShort,
         "Solution " + oneShort +
             " does not match grid files\nits block 2 has 3 x 2 x 1 nodes, block 2 of the grid "
             "file " +
             gridFile + " has 3 x 2 x 2"},
    };
    // A fresh dialog for each case keeps the rows of one choice out of the next.
    for (const SCase& c : cases) {
        CPlot3DDialog dialog(nullptr);
        dialog.setData(c.grid, c.blocks, c.q, {}, {}, false);
        // Starts as true so that the check below fails unless pressOK really stored a refusal.
        bool accepted = true;
        EXPECT_EQ(pressOK(dialog, &accepted), c.message);
        EXPECT_FALSE(accepted) << qPrintable(c.message);
    }
    // A file of the wrong kind in a row is named.
    CPlot3DDialog dialog(nullptr);
    // Here the grid file stands in the Q row. It is refused for its kind, before any comparison of
    // blocks.
    dialog.setData(gridFile, {1}, gridFile, {}, {}, false);
    EXPECT_EQ(pressOK(dialog), "The file " + gridFile + " is not valid");
}

TEST_F(CPlot3DDialogTest, FunctionRowsKeepTheirIdsAndRefuseAFileAddedTwice)
{
    const QVector<IVector3D> blocks{IVector3D(2, 2, 2)};
    const QString gridFile = grid("g.x", blocks);
    const QStringList functions{functionFile("a.f", blocks, 2), functionFile("b.f", blocks, 1),
                                functionFile("c.f", blocks, 1)};
    CPlot3DDialog dialog(nullptr);
    // The three name lists go with the three files by position: two names for a.f, one each for
    // b.f and c.f.
    dialog.setData(gridFile, {0}, QString(), functions, {{"a1", "a2"}, {"b1"}, {"c1"}}, false);
    ASSERT_EQ(dialog.getFunctionPackList().size(), 3);
    EXPECT_EQ(dialog.getItemLineEdit(2, 1), functions.at(1) + "\t(1 grids)");

    // Deleting the second row leaves ids 1 and 3; the next row gets id 4.
    click(dialog, 2, 1, 0);
    ASSERT_EQ(dialog.getFunctionPackList().size(), 2);
    // The third file has moved up to position 1, while its id stays 3, as checked below.
    EXPECT_EQ(dialog.getFunctionPackList().at(1).getParameterString("FileName", QString()), functions.at(2));
    auto* tree = dialog.findChild<QTreeWidget*>("m_pTreeWidget");
    // Turns a position among the function rows into the id of the widget there: x is the top row,
    // y the function's own id. After a deletion position and id differ.
    const auto idOf = [&](int child) {
        return qobject_cast<CCustomDataWidget*>(tree->itemWidget(dialog.getItem(2, child), 0))->getId();
    };
    EXPECT_EQ(idOf(0), QPoint(2, 1));
    EXPECT_EQ(idOf(1), QPoint(2, 3));

    // This answers the file chooser with a file that is still in the list. No answer for a names
    // dialog is queued, as the refusal comes before it.
    TestPrompt().answer(functions.at(0));
    click(dialog, 2, -1, 0);
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Function Exists"));
    EXPECT_EQ(dialog.getFunctionPackList().size(), 2);

    // The second file was deleted above, so it may be added again; this time the names dialog
    // follows the chooser and needs its own answer.
    TestPrompt().answer(functions.at(1));
    acceptNames(1);
    click(dialog, 2, -1, 0);
    ASSERT_EQ(dialog.getFunctionPackList().size(), 3);
    // Id 2 is free again but not handed out a second time; the new row takes 4.
    EXPECT_EQ(idOf(2), QPoint(2, 4));
    EXPECT_EQ(dialog.getItemLineEdit(2, 2), functions.at(1) + "\t(1 grids)");
    // The name is made anew from the file's base name and the variable number, giving b-F1; the
    // name b1 given to setData went with the deleted row.
    EXPECT_EQ(dialog.getFunctionPackList().at(2).getParameterStringList("VariableNameList", {}),
              QStringList({"b-F1"}));

    // A file that is no function file is refused by name.
    TestPrompt().answer(gridFile);
    click(dialog, 2, -1, 0);
    EXPECT_EQ(TestPrompt().lastCall().text, QString("The selected file could not be identified"));
    // The message shows the path with the platform's separators, hence the conversion before
    // comparing.
    EXPECT_EQ(TestPrompt().lastCall().options,
              QStringList(QDir::toNativeSeparators(gridFile) + ": it is a PLOT3D grid file, not a PLOT3D function file."));
    EXPECT_EQ(dialog.getFunctionPackList().size(), 3);
}

TEST_F(CPlot3DDialogTest, BrowsingTheGridRowChoosesBlocksAndDeletingTheQRowClearsItsName)
{
    const QVector<IVector3D> blocks{IVector3D(2, 2, 2), IVector3D(3, 2, 2), IVector3D(2, 3, 2)};
    const QString first = grid("first.x", {IVector3D(2, 2, 2)});
    const QString second = grid("second.x", blocks);
    const QString q = qFile("s-1.q", blocks);
    qFile("s-2.q", blocks);
    CPlot3DDialog dialog(nullptr);
    dialog.setData(first, {0}, q, {}, {}, false);
    // The two files s-1.q and s-2.q make the box appear; this is the state the deletion at the end
    // has to undo.
    ASSERT_TRUE(transientBox(dialog)->isVisibleTo(&dialog));

    // The block choice cancelled: the previous grid stays.
    TestPrompt().answer(second);
    // Browsing asks twice, first for the file and then for its blocks; this cancels the second
    // question.
    TestPrompt().answerCancel();
    click(dialog, 0, 0, 1);
    EXPECT_EQ(dialog.getGridPack().getParameterString("FileName", QString()), first);
    // The block list is the last call, so the file chooser is the one before it.
    EXPECT_EQ(TestPrompt().calls().at(TestPrompt().calls().size() - 2).title, QString("Select file"));

    TestPrompt().answer(second);
    TestPrompt().answerDialog([](QDialog* list) {
        auto* table = list->findChild<QTableWidget*>();
        // Drops whatever the list selected on opening, so that only the rows picked below count.
        table->clearSelection();
        // Rows are picked as 2, then 0, but the pack must hold {0, 2}: ascending, whatever the
        // order of selection.
        for (int row : {2, 0})
            table->selectionModel()->select(table->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list->findChild<QPushButton*>("m_pOKB")->click();
        return list->result();
    });
    click(dialog, 0, 0, 1);
    EXPECT_EQ(dialog.getGridPack().getParameterIntList("FileIndexList", {}), QVector<long long>({0, 2}));
    EXPECT_EQ(dialog.getItemLineEdit(0, 0), second + "\t(2 / 3 grids)");

    // Button 0 of the Q row deletes its file. With that the only series is gone, since second.x
    // has no number, and the box hides.
    click(dialog, 1, 0, 0);
    EXPECT_EQ(dialog.getItemLineEdit(1, 0), QString());
    EXPECT_EQ(dialog.getQPack().getParameterString("FileName", QString()), QString());
    EXPECT_FALSE(transientBox(dialog)->isVisibleTo(&dialog));
    // A Q file is optional: OK raises no message with the grid alone.
    EXPECT_EQ(pressOK(dialog), QString());
}

// In the shown dialog, as the user clicks through the window system: the grid's browse button, the
// block list answered with OK, then the Q file's browse button: that first click opens the chooser
// and fills the Q row; the list is the dialog's own, so closing it gives the dialog back its window.
TEST_F(CPlot3DDialogTest, AfterTheBlockListTheFirstClickOnTheQFilesBrowseActs)
{
    // Window activation and ownership are what is tested here, and the offscreen platform has no
    // window system to provide them.
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "no display";
    const QVector<IVector3D> blocks{IVector3D(2, 2, 2), IVector3D(3, 2, 2)};
    const QString gridFile = grid("pair.x", blocks);
    const QString q = qFile("pair.q", blocks);
    CPlot3DDialog dialog(nullptr);
    dialog.show();
    // The clicks below go to the native window, which must exist and be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* tree = dialog.findChild<QTreeWidget*>("m_pTreeWidget");
    // Looks the button up anew on each call and gives null when the row or its second button is
    // not there, so the assertion below can report it.
    const auto button = [&](qint64 top) {
        auto* row = qobject_cast<CCustomDataWidget*>(tree->itemWidget(dialog.getItem(top, 0), 0));
        return row ? row->findChildren<QPushButton*>().value(1) : nullptr;
    };
    // A click as the window system delivers it to the dialog's window.
    const auto clickOnScreen = [](QWidget* widget) {
        QWidget* window = widget->window();
        // Sent to the window at the button's centre, not to the button itself. Calling click()
        // would reach the button even if its window were blocked or the first click were
        // swallowed.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          widget->mapTo(window, widget->rect().center()));
    };
    ASSERT_TRUE(button(0) && button(1));

    // The window system gives the window back to the list's own dialog when the list closes.
    QWindow* listOwner = nullptr;
    // Queued in the order browsing asks: the chooser gets the grid file, then the block list runs
    // for real.
    TestPrompt().answer(gridFile);
    TestPrompt().answerDialog([&](QDialog* list) {
        // The list runs as the user sees it; its OK is clicked once it is up.
        QTimer::singleShot(0, list, [&listOwner, list, clickOnScreen] {
            QTest::qWaitForWindowExposed(list);
            // Must be read while the list is open, as its window is gone after exec returns.
            listOwner = list->windowHandle()->transientParent();
            clickOnScreen(list->findChild<QPushButton*>("m_pOKB"));
        });
        // Blocks in the list's own event loop; the timer set above fires inside that loop and
        // clicks OK, which ends it.
        return list->exec();
    });
    clickOnScreen(button(0));
    // OK was clicked without touching the selection, so the list opens with both blocks chosen.
    // Fatal, because the rest makes sense only after a completed list.
    ASSERT_EQ(dialog.getGridPack().getParameterIntList("FileIndexList", {}), QVector<long long>({0, 1}));
    EXPECT_EQ(listOwner, dialog.windowHandle());

    TestPrompt().answer(q);
    // The grid's chooser has already been counted, so the check is on the increase: exactly one
    // more call shows that a single click was enough.
    const int asked = TestPrompt().callCount("openFileName");
    clickOnScreen(button(1));
    EXPECT_EQ(TestPrompt().callCount("openFileName"), asked + 1);
    EXPECT_EQ(dialog.getQPack().getParameterString("FileName", QString()), q);
}
