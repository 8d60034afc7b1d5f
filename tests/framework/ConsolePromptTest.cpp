/*
 * Checks that the console prompt answers without a user, as if each dialog had been dismissed.
 */
#include "framework/CConsolePrompt.h"

#include <QDialog>

#include <gtest/gtest.h>

TEST(ConsolePrompt, AnswersAsAClosedDialog)
{
    CConsolePrompt prompt;
    struct SCase
    {
        int buttons;
        int answer;
    };
    // The refusing button wins where there is one: No over Yes, Cancel over Ok. Otherwise the
    // answer is Ok or Yes.
    const SCase cases[] = {
        {PromptButton::Yes | PromptButton::No, PromptButton::No},
        {PromptButton::Ok | PromptButton::Cancel, PromptButton::Cancel},
        {PromptButton::Ok, PromptButton::Ok},
        {PromptButton::Yes | PromptButton::YesToAll, PromptButton::Yes},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(prompt.message(nullptr, PromptCritical, "T", "text", c.buttons, PromptButton::NoButton, QString()),
                  c.answer);
    // The result is -1 although index 0 is passed last.
    EXPECT_EQ(prompt.choice(nullptr, PromptQuestion, "T", "text", {"a", "b"}, 0), -1);
    EXPECT_TRUE(prompt.openFileName(nullptr, "c", "", "", nullptr, 0).isEmpty());
    EXPECT_EQ(prompt.dialog(nullptr), QDialog::Rejected);
    EXPECT_EQ(prompt.menu(nullptr, QPoint()), nullptr);
}
