#include "common/CScriptedPrompt.h"
#include "common/CTestSimulation.h"
#include "common/Plot3DFixtures.h"
#include "data/io/CPlot3DFile.h"
#include "framework/CSimulationManager.h"
#include "ui/dialogs/GridIssues.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
class GridIssuesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SimulationManager()->reset();
        TestPrompt().clear();
    }
    void TearDown() override
    {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        SimulationManager()->reset();
        TestPrompt().clear();
    }
    // An item whose grid file was not found.
    void addMissingGrid(SRegisteredSimulation& registered)
    {
        CTestItem* item = registered->add(0);
        item->setGridType(1);
        item->setGridAbsoluteFileName(m_Folder.filePath("gone.x"));
        item->setGridStatus(0);
    }
    QTemporaryDir m_Folder;
};
}

TEST_F(GridIssuesTest, NoIssueShowsNothing)
{
    SRegisteredSimulation registered;
    registered->add(0);
    resolveGridIssues(registered.id, true);
    EXPECT_EQ(TestPrompt().callCount("dialog"), 0);
}

// A cancel shows the dialog once more; a second cancel lets loading go on
// with the file still missing, an accept ends at once.
TEST_F(GridIssuesTest, TheDialogEndsWhenAcceptedOrCancelledTwice)
{
    struct SCase
    {
        const char* name;
        QVector<int> answers;
        int shown;
    };
    const SCase cases[] = {
        {"cancel, cancel", {QDialog::Rejected, QDialog::Rejected, QDialog::Accepted}, 2},
        {"cancel, accept", {QDialog::Rejected, QDialog::Accepted, QDialog::Accepted}, 2},
        {"accept", {QDialog::Accepted, QDialog::Accepted, QDialog::Accepted}, 1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestPrompt().clear();
        SRegisteredSimulation registered;
        addMissingGrid(registered);
        for (int answer : c.answers)
            TestPrompt().answerDialog([answer](QDialog*) { return answer; });
        QApplication::setOverrideCursor(Qt::WaitCursor);
        resolveGridIssues(registered.id, true);
        EXPECT_EQ(TestPrompt().callCount("dialog"), c.shown);
        EXPECT_EQ(TestPrompt().pendingAnswers(), 3 - c.shown);
        // The file is still missing; the item keeps its issue.
        EXPECT_EQ(registered->getItemList(0).value(0)->getGridStatus(), 0);
        // The wait cursor is back once the dialog is done.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QApplication::restoreOverrideCursor();
    }
}

// Only the callers that ask for it offer to go on without showing the grids.
TEST_F(GridIssuesTest, GoingOnWithoutGridsIsOfferedWhereAsked)
{
    for (bool offer : {true, false})
    {
        TestPrompt().clear();
        SRegisteredSimulation registered;
        addMissingGrid(registered);
        bool offered = !offer;
        TestPrompt().answerDialog([&](QDialog* dialog) {
            auto* discard = dialog->findChild<QPushButton*>("m_pDiscardDisplayB");
            offered = discard && !discard->isHidden();
            return int(QDialog::Accepted);
        });
        resolveGridIssues(registered.id, offer);
        EXPECT_EQ(offered, offer);
    }
}

// Where nobody answers, no dialog is shown: each missing or changed file is one message.
TEST_F(GridIssuesTest, WithoutAUserEachIssueIsOneMessage)
{
    struct CUnattendedPrompt : CScriptedPrompt
    {
        bool isInteractive() const override { return false; }
    } prompt;
    setPrompt(&prompt);
    SRegisteredSimulation registered;
    addMissingGrid(registered);
    addMissingGrid(registered);
    // A file that is there but is no grid file is not missing: it cannot be read.
    const QString junk = m_Folder.filePath("junk.x");
    ASSERT_TRUE(CFileBytes().raw("junk").write(junk));
    CTestItem* unreadable = registered->add(0);
    unreadable->setGridType(1);
    unreadable->setGridAbsoluteFileName(junk);
    unreadable->setGridStatus(0);
    CTestItem* changed = registered->add(0);
    changed->setGridType(1);
    changed->setGridAbsoluteFileName(m_Folder.filePath("changed.x"));
    changed->setGridStatus(1);
    resolveGridIssues(registered.id, true);
    setPrompt(&TestPrompt());
    ASSERT_EQ(prompt.calls().size(), 3);
    EXPECT_EQ(prompt.calls().at(0).kind, "message");
    EXPECT_EQ(prompt.calls().at(0).title, "Grid Not Found");
    EXPECT_EQ(prompt.calls().at(0).text, m_Folder.filePath("gone.x") + " was not found (2 items)");
    EXPECT_EQ(prompt.calls().at(1).title, "Grid Not Found");
    EXPECT_EQ(prompt.calls().at(1).text,
              junk + " cannot be read: " + CPlot3DFile::fileProblem(junk, CPlot3DFile::GridKind) + " (1 item)");
    EXPECT_EQ(prompt.calls().at(2).title, "Dimension Mismatch");
    EXPECT_EQ(prompt.calls().at(2).text, m_Folder.filePath("changed.x") + " has different dimensions (1 item)");
    // The items keep their issues: loading goes on with them.
    EXPECT_EQ(registered->getItemList(0).value(0)->getGridStatus(), 0);

    // Items that name no grid file are told so, not as a file without a name.
    prompt.clear();
    setPrompt(&prompt);
    SRegisteredSimulation unnamed;
    for (int n = 0; n < 2; ++n) {
        CTestItem* item = unnamed->add(0);
        item->setGridType(1);
        item->setGridStatus(0);
    }
    resolveGridIssues(unnamed.id, true);
    setPrompt(&TestPrompt());
    ASSERT_EQ(prompt.calls().size(), 1);
    EXPECT_EQ(prompt.calls().at(0).text, "No grid file is named (2 items)");
}

// A load that adds items asks about theirs alone: the issue of an item that was
// there before stays unasked.
TEST_F(GridIssuesTest, OnlyTheItemsAfterTheGivenIdAreAsked)
{
    SRegisteredSimulation registered;
    addMissingGrid(registered);
    const qint64 before = registered->getItemList(0).value(0)->getId();
    CTestItem* added = registered->add(0);
    added->setGridType(1);
    added->setGridAbsoluteFileName(m_Folder.filePath("changed.x"));
    added->setGridStatus(1);
    for (qint64 after : {before, added->getId()})
    {
        SCOPED_TRACE(after);
        TestPrompt().clear();
        QStringList titles;
        TestPrompt().answerDialog([&titles](QDialog* dialog) {
            titles << dialog->windowTitle();
            return int(QDialog::Accepted);
        });
        resolveGridIssues(registered.id, true, after);
        EXPECT_EQ(titles, after == before ? QStringList{"Dimension Mismatch"} : QStringList());
    }
}
