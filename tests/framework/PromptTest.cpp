/*
 * Exercises the prompt interface with scripted answers in place of a user. A test queues answers
 * through TestPrompt(), the code under test asks through Prompt(), and the calls are recorded for
 * inspection afterwards. Answers have to be queued before the call that takes them; a call with
 * none queued returns a cancelling result at once.
 */
#include "common/CScriptedPrompt.h"

#include "framework/IPrompt.h"

#include <QAction>
#include <QDialog>
#include <QMenu>

#include <gtest/gtest.h>

TEST(PromptSeam, ScriptedAnswersAreRecordedInOrder)
{
    TestPrompt().answer(PromptButton::Yes);
    TestPrompt().answer(QString("/tmp/a.tavlo"));
    EXPECT_EQ(Prompt().message(nullptr, PromptQuestion, "Title", "Text?", PromptButton::Yes | PromptButton::No),
              int(PromptButton::Yes));
    EXPECT_EQ(Prompt().openFileName(nullptr, "Open", "/tmp", "*.tavlo"), QString("/tmp/a.tavlo"));
    // The count of 2 needs a record that is empty when the test starts. The assertion stops the
    // test before at(0) and at(1) could read past the end.
    ASSERT_EQ(TestPrompt().calls().size(), 2);
    EXPECT_EQ(TestPrompt().calls().at(0).title, QString("Title"));
    EXPECT_EQ(TestPrompt().calls().at(0).text, QString("Text?"));
    EXPECT_TRUE(TestPrompt().calls().at(1).scripted);
}

TEST(PromptSeam, UnscriptedCallsCancelWithoutBlocking)
{
    // Without a script, Cancel is returned when it is among the offered buttons; with Ok as the
    // sole button, Ok is the answer.
    EXPECT_EQ(Prompt().message(nullptr, PromptWarning, "T", "X", PromptButton::Ok | PromptButton::Cancel),
              int(PromptButton::Cancel));
    EXPECT_EQ(Prompt().message(nullptr, PromptWarning, "T", "X", PromptButton::Ok), int(PromptButton::Ok));
    // -1 means no option was chosen, as 0 would already stand for "A".
    EXPECT_EQ(Prompt().choice(nullptr, PromptQuestion, "T", "X", {"A", "B"}), -1);
    QDialog dialog;
    EXPECT_EQ(Prompt().dialog(&dialog), int(QDialog::Rejected));
    QMenu menu;
    menu.addAction("First");
    EXPECT_EQ(Prompt().menu(&menu, QPoint()), nullptr);
    EXPECT_FALSE(TestPrompt().lastCall().scripted);
    // For a menu, the recorded options are the texts of its actions.
    EXPECT_EQ(TestPrompt().lastCall().options, QStringList{"First"});
}

TEST(PromptSeam, MenusAndDialogsAreAnsweredByTextAndHandler)
{
    QMenu menu;
    menu.addAction("First");
    QAction* second = menu.addAction("Second");
    // The queued text is matched against the action texts, and the menu call returns the matching
    // action itself.
    TestPrompt().answer(QString("Second"));
    EXPECT_EQ(Prompt().menu(&menu, QPoint()), second);

    QDialog dialog;
    dialog.setWindowTitle("Pick");
    // The handler stands in for the user: it receives the dialog passed to Prompt().dialog(), may
    // change it, and its return value becomes the dialog result. The property set here proves that
    // it ran on that same object.
    TestPrompt().answerDialog([](QDialog* d) {
        d->setProperty("touched", true);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(Prompt().dialog(&dialog), int(QDialog::Accepted));
    EXPECT_TRUE(dialog.property("touched").toBool());
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Pick"));
}
