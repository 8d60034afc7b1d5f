/*
 * Drives the issues dialog without a user, through the ways an item's grid can be missing or
 * differ from its file. The fixture writes a real two-block PLOT3D file and registers a
 * simulation; each test adds items with a chosen grid status, hands the dialog the simulation id,
 * then clicks child widgets found by object name and reads back both the texts and the items. File
 * and message boxes are answered by the scripted prompt, so an answer has to be queued before the
 * click that needs it. In these tests status 0 is a grid not found, 1 a dimension mismatch and -1
 * an item with nothing left to decide.
 */
#include "common/QtPrinters.h"
#include "common/CTestSimulation.h"

#include "common/CScriptedPrompt.h"
#include "common/Plot3DFixtures.h"
#include "data/io/CPlot3DFile.h"
#include "framework/CSimulationManager.h"
#include "ui/dialogs/CFileBrowser.h"
#include "ui/dialogs/CIssuesDialog.h"

#include <QCommandLinkButton>
#include <QFile>
#include <QLabel>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace
{
class IssuesDialogTest : public ::testing::Test
{
protected:
    // The manager starts empty, so no item of an earlier test can show up as an issue.
    void SetUp() override
    {
        SimulationManager()->reset();
        m_pSimulation = std::make_unique<SRegisteredSimulation>(1);
        m_sGrid = m_Folder.filePath("blocks.x");
        // Index 0 is the 2 x 2 x 2 block and index 1 the 10 x 20 x 30 one. A failed write is fatal
        // here, and gtest then skips the test body.
        ASSERT_TRUE(plot3dGrid(SPlot3DLayout(), {{2, 2, 2}, {10, 20, 30}}).write(m_sGrid));
    }
    // Runs while m_pSimulation still exists: the fixture's members are destroyed only after
    // TearDown.
    void TearDown() override { SimulationManager()->reset(); }

    // A structured item of the file's block index with the given grid status.
    CTestItem* item(const QString& name, const QString& file, qint64 status, qint64 index = 1)
    {
        CTestItem* item = m_pSimulation->simulation->add(0);
        item->setName(name, 0);
        item->setGridType(1);
        item->setGridAbsoluteFileName(file);
        item->setParameter("Grid.FileIndex", index, -1LL);
        // Differs from both blocks of m_sGrid, so the item's own size and the file's can be told
        // apart in the dialog.
        item->setGridDimension(IVector3D(3, 3, 3));
        // The status is set by hand, so a test picks the issue itself and does not depend on a
        // load to find it.
        item->setGridStatus(status);
        return item;
    }
    // Gives null when no child has both this name and this type; text() relies on that to tell a
    // button from a label.
    template <class T> static T* child(CIssuesDialog& dialog, const char* name) { return dialog.findChild<T*>(name); }
    // Tries the name as a command link button first and falls back to a label, so the name has to
    // belong to one of the two.
    static QString text(CIssuesDialog& dialog, const char* name)
    {
        if (auto* button = child<QCommandLinkButton>(dialog, name))
            return button->text();
        return child<QLabel>(dialog, name)->text();
    }
    // Reads hidden columns too, so the file dimension can be checked even where the dialog does
    // not show it.
    static QStringList tableRow(CIssuesDialog& dialog, int row)
    {
        QStringList texts;
        auto* table = child<QTableWidget>(dialog, "m_pDetailsTable");
        for (int column = 0; column < table->columnCount(); ++column)
            texts << table->item(row, column)->text();
        return texts;
    }

    // Deletes the folder and the grids in it when the fixture is destroyed.
    QTemporaryDir m_Folder;
    QString m_sGrid;
    std::unique_ptr<SRegisteredSimulation> m_pSimulation;
};
} // namespace

TEST_F(IssuesDialogTest, MissingFilesComeFirstAndUpdateResolvesMismatches)
{
    // Added before the missing ones, yet the dialog has to open on the missing file.
    CTestItem* mismatched = item("Zone1", m_sGrid, 1);
    const QString missing = m_Folder.filePath("gone.x");
    // The three items below share one path, so they are one entry in the file list and one page
    // that counts 3 items.
    item("Zone2", missing, 0, 0);
    item("Zone3", missing, 0, -1);
    item("Zone4", missing, 0, 2);
    CIssuesDialog dialog;
    dialog.setSimulationId(m_pSimulation->id);
    EXPECT_EQ(dialog.getIssuedFileList(-1), (QStringList{m_sGrid, missing}));
    EXPECT_EQ(dialog.windowTitle(), "Grid Not Found");
    EXPECT_EQ(text(dialog, "m_pHeadlineT"), missing + " was not found. 3 items effected.");
    // A path may hold characters that a label would otherwise read as markup.
    EXPECT_EQ(child<QLabel>(dialog, "m_pHeadlineT")->textFormat(), Qt::PlainText);
    // The dialog is never shown, so isVisible would be false for all of its children; isHidden
    // tells what was hidden on purpose.
    EXPECT_TRUE(child<QCommandLinkButton>(dialog, "m_pUpdateDimensionsB")->isHidden());
    EXPECT_EQ(text(dialog, "m_pDiscardB"), "Discard all items");
    EXPECT_EQ(text(dialog, "m_pDecideB"), "Let me decide for each item...");
    // A file that is not there has no dimensions to show, so the column for them is hidden.
    EXPECT_TRUE(child<QTableWidget>(dialog, "m_pDetailsTable")->isColumnHidden(3));
    EXPECT_TRUE(child<QCommandLinkButton>(dialog, "m_pDiscardDisplayB")->isHidden());
    // Index -1 reads 0 and has no file block.
    EXPECT_EQ(tableRow(dialog, 1), (QStringList{"Zone3", "0", "(3 x 3 x 3)", "(0 x 0 x 0)"}));

    // Discards the three items of the page in one click and moves on to the next file; the dialog
    // stays open.
    child<QCommandLinkButton>(dialog, "m_pDiscardB")->click();
    EXPECT_EQ(m_pSimulation->simulation->getItemIdList(-1), QVector<qint64>{mismatched->getId()});
    // The mismatch of one item: the single-item view.
    EXPECT_EQ(dialog.windowTitle(), "Dimension Mismatch");
    EXPECT_EQ(text(dialog, "m_pHeadlineT"), "Zone1 dimensions mismatch");
    EXPECT_EQ(text(dialog, "m_pUpdateDimensionsB"), "Update dimensions");
    EXPECT_EQ(text(dialog, "m_pDiscardB"), "Discard item");
    EXPECT_EQ(text(dialog, "m_pDecideB"), "Let me decide for each file...");
    EXPECT_EQ(child<QStackedWidget>(dialog, "m_pDetailsStackWidget")->currentIndex(), 1);
    // The block is shown counted from one: the stored index 1 reads 2.
    EXPECT_EQ(text(dialog, "m_pDetailFilePathE"), m_sGrid + " : 2");
    EXPECT_EQ(text(dialog, "m_pDetailDimensionE"), "(3 x 3 x 3)");
    EXPECT_EQ(text(dialog, "m_pDetailFileDimensionE"), "(10 x 20 x 30)");

    // The item takes the size of block index 1, so 3 x 3 x 3 becomes 10 x 20 x 30. It was the last
    // issue, so the dialog then accepts by itself.
    child<QCommandLinkButton>(dialog, "m_pUpdateDimensionsB")->click();
    EXPECT_EQ(mismatched->getDescription(), "(10 x 20 x 30)");
    EXPECT_EQ(mismatched->getGridStatus(), -1);
    EXPECT_EQ(mismatched->getGridDimension(), IVector3D(10, 20, 30));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(IssuesDialogTest, PerItemModeWalksTheItemsOfOneFile)
{
    const QString missing = m_Folder.filePath("gone.x");
    item("A", missing, 0);
    CTestItem* b = item("B", missing, 0);
    CTestItem* c = item("C", missing, 0);
    CIssuesDialog dialog;
    // The button that discards only the display is hidden unless this is called, as the first test
    // checks.
    dialog.enableDiscardDisplay();
    dialog.setSimulationId(m_pSimulation->id);
    EXPECT_FALSE(child<QCommandLinkButton>(dialog, "m_pDiscardDisplayB")->isHidden());
    // Leaves the page for all three items and shows one page per item, in the order they were
    // added.
    child<QCommandLinkButton>(dialog, "m_pDecideB")->click();
    EXPECT_EQ(text(dialog, "m_pHeadlineT"), "A grid was not found");
    child<QCommandLinkButton>(dialog, "m_pDiscardB")->click();
    EXPECT_EQ(text(dialog, "m_pHeadlineT"), "B grid was not found");
    // Unlike the discard button, this keeps the item in the simulation and only sets its status to
    // -1, which is enough to move on to C.
    child<QCommandLinkButton>(dialog, "m_pDiscardDisplayB")->click();
    EXPECT_EQ(b->getGridStatus(), -1);
    EXPECT_EQ(text(dialog, "m_pHeadlineT"), "C grid was not found");
    // A dialog's result is 0 until it finishes, so the walk is still going on.
    EXPECT_EQ(dialog.result(), 0);
    child<QCommandLinkButton>(dialog, "m_pDiscardB")->click();
    // A and C were removed; B stays because only its display was discarded.
    EXPECT_EQ(m_pSimulation->simulation->getItemIdList(-1), QVector<qint64>{b->getId()});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    Q_UNUSED(c);
}

TEST_F(IssuesDialogTest, BrowseTakesTheItemsBlocksOfTheNewFile)
{
    CFileBrowser::resetIsFirst();
    const QString missing = m_Folder.filePath("gone.x");
    CTestItem* a = item("A", missing, 0, 1);
    // Index 5 lies beyond the two blocks of m_sGrid, while A's index 1 is in it.
    CTestItem* b = item("B", missing, 0, 5);
    CIssuesDialog dialog;
    dialog.setSimulationId(m_pSimulation->id);

    // Cancelled, then a file that is no grid: nothing changes.
    child<QCommandLinkButton>(dialog, "m_pBrowseB")->click();
    EXPECT_EQ(TestPrompt().lastCall().title, "Select grid file");
    EXPECT_EQ(TestPrompt().lastCall().options, QStringList{"Grid Files (*.xyz *.x *.vrt);; All Files (*)"});
    // The name fits the filter, so only the content can make the dialog refuse it.
    const QString junk = m_Folder.filePath("junk.x");
    ASSERT_TRUE(CFileBytes().raw("junk").write(junk));
    TestPrompt().answer(junk);
    child<QCommandLinkButton>(dialog, "m_pBrowseB")->click();
    // The message box came after the file prompt, so it is the last call.
    EXPECT_EQ(TestPrompt().lastCall().title, "Invalid Grid File");
    EXPECT_EQ(TestPrompt().lastCall().text, "The selected file is not a valid grid file");
    EXPECT_EQ(a->getGridAbsoluteFileName(), missing);

    TestPrompt().answer(m_sGrid);
    // One file is offered to both items, and each is judged by its own block index: A finds block
    // 1 and is settled, B does not.
    child<QCommandLinkButton>(dialog, "m_pBrowseB")->click();
    EXPECT_EQ(a->getGridAbsoluteFileName(), m_sGrid);
    EXPECT_EQ(a->getGridStatus(), -1);
    EXPECT_EQ(a->getDescription(), "(10 x 20 x 30)");
    // Block 5 is not in the new file: still not found, under its old name.
    EXPECT_EQ(b->getGridStatus(), 0);
    EXPECT_EQ(b->getGridAbsoluteFileName(), missing);
    EXPECT_EQ(text(dialog, "m_pHeadlineT"), "B grid was not found");

    // Per item: a one-block file answers block 0 without asking.
    const QString single = m_Folder.filePath("single.x");
    ASSERT_TRUE(plot3dGrid(SPlot3DLayout(), {{4, 5, 6}}).write(single));
    // Only in this mode may an item be given a block other than the one it names: B goes from
    // index 5 to 0.
    child<QCommandLinkButton>(dialog, "m_pDecideB")->click();
    TestPrompt().answer(single);
    child<QCommandLinkButton>(dialog, "m_pBrowseB")->click();
    EXPECT_EQ(b->getParameterInt("Grid.FileIndex", -1), 0);
    EXPECT_EQ(b->getGridDimension(), IVector3D(4, 5, 6));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Why an issue is shown and why a browsed file is not taken: a file that is there but
// gives no block cannot be read (and the reason is shown), an item without a file says so;
// an item without a block takes the only block of the chosen file, and where none is taken
// a box lists each item and why.
TEST_F(IssuesDialogTest, UnreadableFilesAndBlocksThatAreNotTakenAreTold)
{
    CFileBrowser::resetIsFirst();
    const QString cut = m_Folder.filePath("cut.x");
    ASSERT_TRUE(plot3dGrid(SPlot3DLayout(), {{4, 5, 6}}).write(cut));
    {
        // The scope closes the file, so the shortened content is on disk before a dialog reads it.
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(file.size() / 2));
    }
    const QString single = m_Folder.filePath("single.x");
    ASSERT_TRUE(plot3dGrid(SPlot3DLayout(), {{4, 5, 6}}).write(single));
    // Each row has status 0, so only the file and the index decide the wording. The reason for the
    // cut file comes from fileProblem itself: the test fixes that it is shown, not how it is
    // phrased.
    const struct
    {
        const char* name;
        QString file;
        qint64 index;
        QString headline;
    } headlines[] = {
        {"a cut file", cut, 0, "A grid cannot be read: " + CPlot3DFile::fileProblem(cut, CPlot3DFile::GridKind)},
        {"no file", QString(), -1, "A grid was not found: no grid file is named for it"},
        {"a missing file", m_Folder.filePath("gone.x"), 0, "A grid was not found"},
        {"a block the file does not hold", single, 3, "A grid was not found"},
    };
    for (const auto& c : headlines) {
        SCOPED_TRACE(c.name);
        CTestItem* a = item("A", c.file, 0, c.index);
        CIssuesDialog dialog;
        dialog.setSimulationId(m_pSimulation->id);
        EXPECT_EQ(text(dialog, "m_pHeadlineT"), c.headline);
        // The item goes before the next row, so each headline is about a single item.
        m_pSimulation->simulation->removeItem(a->getId(), a->getInnerId());
    }
    // Several items of a cut file.
    item("A", cut, 0, 0);
    // A second item of the same file turns the headline from the item's name to the path, with the
    // count at the end.
    item("B", cut, 0, 0);
    {
        CIssuesDialog dialog;
        dialog.setSimulationId(m_pSimulation->id);
        EXPECT_EQ(text(dialog, "m_pHeadlineT"), cut + " cannot be read: " +
                                                    CPlot3DFile::fileProblem(cut, CPlot3DFile::GridKind) +
                                                    ". 2 items effected.");
        // Removes both items of the cut file, so the dialog below sees only the two without a
        // file.
        child<QCommandLinkButton>(dialog, "m_pDiscardB")->click();
    }

    // Items without a file: A has no block, B block 3; a file of two blocks takes neither.
    CTestItem* a = item("A", QString(), 0, -1);
    CTestItem* b = item("B", QString(), 0, 2);
    CIssuesDialog dialog;
    dialog.setSimulationId(m_pSimulation->id);
    // Items without a file share the empty path and so form one group, which has no name to show
    // in the headline.
    EXPECT_EQ(text(dialog, "m_pHeadlineT"), "No grid file is named for 2 items.");
    // Drops the calls recorded so far, so that lastCall can only come from the steps below.
    TestPrompt().clear();
    TestPrompt().answer(m_sGrid);
    child<QCommandLinkButton>(dialog, "m_pBrowseB")->click();
    EXPECT_EQ(TestPrompt().lastCall().title, "Grid File Not Taken");
    // One line per item. A could use either of the 2 blocks, so none is picked for it; B's index 2
    // is told as block 3, which a file of 2 does not have.
    EXPECT_EQ(TestPrompt().lastCall().text,
              m_sGrid + " was not taken for these items:\nA names no block, and the file holds 2 blocks: decide for "
                        "each item to choose one\nB uses block 3, and the file holds 2 blocks");
    // The refused file leaves both items as they were.
    EXPECT_EQ(a->getGridStatus(), 0);
    EXPECT_EQ(b->getGridAbsoluteFileName(), QString());
    // A file of one block: A takes it, B is told.
    TestPrompt().clear();
    TestPrompt().answer(single);
    // With one block there is no doubt, so A gets index 0. B's index 2 is still out of range, so
    // the box names B alone.
    child<QCommandLinkButton>(dialog, "m_pBrowseB")->click();
    EXPECT_EQ(a->getGridStatus(), -1);
    EXPECT_EQ(a->getGridAbsoluteFileName(), single);
    EXPECT_EQ(a->getParameterInt("Grid.FileIndex", -1), 0);
    EXPECT_EQ(a->getGridDimension(), IVector3D(4, 5, 6));
    EXPECT_EQ(TestPrompt().lastCall().text,
              single + " was not taken for these items:\nB uses block 3, and the file holds 1 block");
    // With A settled the group has one item left, and the headline goes back to the form for one
    // item.
    EXPECT_EQ(text(dialog, "m_pHeadlineT"), "B grid was not found: no grid file is named for it");
    // A file that is no grid: the box says why.
    const QString junk = m_Folder.filePath("junk.x");
    ASSERT_TRUE(CFileBytes().raw("junk").write(junk));
    TestPrompt().clear();
    TestPrompt().answer(junk);
    child<QCommandLinkButton>(dialog, "m_pBrowseB")->click();
    EXPECT_EQ(TestPrompt().lastCall().title, "Invalid Grid File");
    // value(0) gives an empty string for an empty list, so a box without details fails the check
    // and does not crash.
    EXPECT_EQ(TestPrompt().lastCall().options.value(0),
              junk + ": " + CPlot3DFile::fileProblem(junk, CPlot3DFile::GridKind) + ".");
}
