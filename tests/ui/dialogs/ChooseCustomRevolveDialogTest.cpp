// The choose, custom and revolve dialogs, and the choose dialog as the real prompt shows it.

#include "common/CScriptedPrompt.h"
#include "framework/CWidgetPrompt.h"
#include "framework/IChooseDialog.h"
#include "ui/dialogs/CChooseDialog.h"
#include "ui/dialogs/CCustomDialog.h"
#include "ui/dialogs/CFileBrowser.h"
#include "ui/dialogs/CRevolveDialog.h"
#include "ui/window/UiServices.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

// Works the dialogs through their named child widgets and public members, without showing a window
// except in the real prompt test. Answers reach a dialog in two ways: the revolve tests script
// them into TestPrompt() before pressing OK, while the real prompt test queues a timer that clicks
// inside the modal dialog. Both ways use state that outlives a single dialog, so the revolve
// fixture and the real prompt test clear it again.
TEST(CChooseDialog, TheFirstOptionStartsAndAClickChoosesAlone)
{
    CChooseDialog dialog;
    EXPECT_EQ(dialog.m_nSelectedIndex, -1);
    dialog.setTitle("Which one?");
    EXPECT_EQ(dialog.findChild<QLabel*>("m_pTitle")->text(), "Which one?");
    dialog.setOptionList({"One", "Two", "Three"});
    // Stops the test here on a wrong count, because the lines below index up to button 2.
    ASSERT_EQ(dialog.m_vButtons.size(), 3);
    EXPECT_EQ(dialog.m_nSelectedIndex, 0);
    EXPECT_TRUE(dialog.m_vButtons[0]->isChecked());
    EXPECT_EQ(dialog.m_vButtons[2]->text(), "Three");

    dialog.m_vButtons[2]->click();
    EXPECT_EQ(dialog.m_nSelectedIndex, 2);
    EXPECT_FALSE(dialog.m_vButtons[0]->isChecked());
    EXPECT_TRUE(dialog.m_vButtons[2]->isChecked());
    // Clicking the ticked option again keeps it the only ticked one.
    dialog.m_vButtons[2]->click();
    EXPECT_TRUE(dialog.m_vButtons[2]->isChecked());
    EXPECT_EQ(dialog.m_nSelectedIndex, 2);
    dialog.findChild<QPushButton*>("m_pOKB")->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));

    // An empty list has no first option to tick, so the index stays at -1 instead of moving to 0.
    CChooseDialog empty;
    empty.setOptionList({});
    EXPECT_EQ(empty.m_nSelectedIndex, -1);
    empty.findChild<QPushButton*>("m_pCancelB")->click();
    EXPECT_EQ(empty.result(), int(QDialog::Rejected));
}

TEST(CChooseDialog, TheRealPromptShowsItOnceTheWidgetLibraryIsInstalled)
{
    installUiServices();
    CWidgetPrompt real;
    QString shown;
    // Queued before chooseOption, which returns only after the dialog closes; the zero timer fires
    // once the dialog's own event loop runs.
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<CChooseDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = dialog->windowTitle() + "|" + dialog->findChild<QLabel*>("m_pTitle")->text();
        // Button 1 is "Unify", and its index is what chooseOption must return.
        dialog->m_vButtons.at(1)->click();
        dialog->findChild<QPushButton*>("m_pOKB")->click();
    });
    EXPECT_EQ(real.chooseOption(nullptr, "Link Items: A", "Headline", {"Cancel link", "Unify", "Other"},
                                ":/Icons/linked_item.png"),
              1);
    EXPECT_EQ(shown, "Link Items: A|Headline");
    // Unregisters the choose dialog, so tests run later in the same process don't inherit it.
    setChooseDialog(nullptr);
}

TEST(CCustomDialog, ShowsTheFirstWidgetGiven)
{
    CCustomDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Dialog");
    auto* first = new QLabel("first");
    dialog.setWidget(first);
    dialog.setWidget(new QLabel("second"));
    auto* stack = dialog.findChild<QStackedWidget*>("m_pStackWidget");
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->count(), 2);
    // A QStackedWidget makes only the first widget added to it current; later ones are stored
    // behind it.
    EXPECT_EQ(stack->currentWidget(), first);
    // The stack has become the parent, so it deletes the label and the test must not.
    EXPECT_EQ(first->parentWidget(), stack);
}

// The file browser's first-use flag and the scripted prompt are shared between tests, so both are
// reset before and after each one.
class CRevolveDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CFileBrowser::resetIsFirst();
        TestPrompt().clear();
    }
    void TearDown() override
    {
        CFileBrowser::resetIsFirst();
        TestPrompt().clear();
    }
};

TEST_F(CRevolveDialogTest, OnlyMultiplesOfFourAskForTheFile)
{
    // The refused values are even: 6 leaves 2 after division by 4, and so does 2398 (4 × 599 + 2).
    // A check for even numbers alone would therefore fail here.
    const struct
    {
        int points;
        bool accepted;
    } cases[] = {{4, true}, {8, true}, {2400, true}, {6, false}, {2398, false}};
    for (const auto& c : cases)
    {
        // Drops the previous case's calls, so the count of one below covers this case only.
        TestPrompt().clear();
        CRevolveDialog dialog;
        dialog.findChild<QComboBox*>("m_pRevolveAxisCB")->setCurrentIndex(2);
        dialog.findChild<QSpinBox*>("m_pRevolvePointE")->setValue(c.points);
        if (c.accepted)
            TestPrompt().answer(QString("/tmp/revolved.xyz"));
        dialog.findChild<QPushButton*>("m_pOKB")->click();
        // A refused value leaves the result at its initial 0, as OK doesn't accept the dialog.
        EXPECT_EQ(dialog.result(), c.accepted ? int(QDialog::Accepted) : 0) << c.points;
        // Points and axis are stored even when the value is refused.
        EXPECT_EQ(dialog.m_nRevolvePoints, c.points);
        EXPECT_EQ(dialog.m_nRevolveAxis, 2);
        ASSERT_EQ(TestPrompt().calls().size(), 1);
        const SPromptCall call = TestPrompt().lastCall();
        if (c.accepted)
        {
            EXPECT_EQ(call.kind, "saveFileName");
            EXPECT_EQ(call.title, "Select grid file");
            EXPECT_EQ(call.options.value(0), "All Files (*)");
            EXPECT_EQ(dialog.m_sFileName, "/tmp/revolved.xyz");
        }
        else
        {
            EXPECT_EQ(call.kind, "message");
            EXPECT_EQ(call.title, "Revolve Points");
            EXPECT_EQ(call.text, "Revolve points value must be devided by 4");
        }
    }
}

TEST_F(CRevolveDialogTest, ACancelledFileChoiceKeepsTheDialogOpen)
{
    CRevolveDialog dialog;
    // No answer is scripted, so the file question comes back as cancelled.
    dialog.findChild<QPushButton*>("m_pOKB")->click();
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(dialog.m_sFileName.isEmpty());
    // The first file dialog of the run starts in the working folder.
    EXPECT_EQ(TestPrompt().lastCall().text, QDir::currentPath());
    TestPrompt().answer(QString("/tmp/second.xyz"));
    dialog.findChild<QPushButton*>("m_pOKB")->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    // The first question used up the first-use flag, so this one passes no starting folder.
    EXPECT_EQ(TestPrompt().lastCall().text, QString());
    // Rejected is also 0, so this proves something only because the result was Accepted just
    // before.
    dialog.findChild<QPushButton*>("m_pCancelB")->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
}
