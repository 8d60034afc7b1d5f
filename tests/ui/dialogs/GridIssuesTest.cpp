#include "common/CScriptedPrompt.h"
#include "common/CTestSimulation.h"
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
    int dialogCalls() const
    {
        int n = 0;
        for (const SPromptCall& call : TestPrompt().calls())
            n += call.kind == "dialog";
        return n;
    }
    QTemporaryDir m_Folder;
};
}

TEST_F(GridIssuesTest, NoIssueShowsNothing)
{
    SRegisteredSimulation registered;
    registered->add(0);
    resolveGridIssues(registered.id);
    EXPECT_EQ(dialogCalls(), 0);
}

// A reject shows the dialog once more; the issues are tested again after it.
TEST_F(GridIssuesTest, RejectShowsTheDialogAgainUntilAccepted)
{
    SRegisteredSimulation registered;
    addMissingGrid(registered);
    bool discardOffered = false;
    TestPrompt().answerDialog([&](QDialog* dialog) {
        auto* discard = dialog->findChild<QPushButton*>("m_pDiscardDisplayB");
        discardOffered = discard && !discard->isHidden();
        return int(QDialog::Rejected);
    });
    TestPrompt().answerDialog([](QDialog*) { return int(QDialog::Rejected); });
    TestPrompt().answerDialog([](QDialog*) { return int(QDialog::Accepted); });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    resolveGridIssues(registered.id);
    EXPECT_EQ(dialogCalls(), 3);
    EXPECT_TRUE(discardOffered);
    // The wait cursor is back once the issues are dealt with.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
}
