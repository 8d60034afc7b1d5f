/*
 * Drives the real choose dialog without a user and checks which index it returns. Each answer is
 * queued before chooseOption is called, because that call blocks in the dialog's own event loop,
 * where the queued answer then runs.
 */
#include "framework/CWidgetPrompt.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{
// Answers the modal choose dialog once it shows: picks an option (or none) and presses a button.
void answerChooseDialog(int option, QDialogButtonBox::StandardButton button, QStringList* seen)
{
    // The lambda copies its arguments, as it runs after this function has returned; the list
    // behind seen must still exist then.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            seen->append(label->text());
        const QList<QRadioButton*> radios = dialog->findChildren<QRadioButton*>();
        // A star marks the option checked before any click, which shows the preselection.
        for (QRadioButton* radio : radios)
            seen->append(QString("%1%2").arg(radio->text(), radio->isChecked() ? "*" : ""));
        if (option >= 0)
            radios.at(option)->click();
        dialog->findChild<QDialogButtonBox*>()->button(button)->click();
    });
}
}

TEST(ChooseOption, TheRealDialogGivesTheAcceptedOption)
{
    CWidgetPrompt widgetPrompt;
    IPrompt& prompt = widgetPrompt;
    QStringList seen;
    answerChooseDialog(2, QDialogButtonBox::Ok, &seen);
    EXPECT_EQ(prompt.chooseOption(nullptr, "Link Items: A", "Headline", {"One", "Two", "Three"}), 2);
    EXPECT_EQ(seen, (QStringList{"Headline", "One*", "Two", "Three"}));

    // With no option clicked, Ok accepts the preselected first one, index 0.
    answerChooseDialog(-1, QDialogButtonBox::Ok, &seen);
    EXPECT_EQ(prompt.chooseOption(nullptr, "T", "H", {"One", "Two"}), 0);
    answerChooseDialog(1, QDialogButtonBox::Cancel, &seen);
    EXPECT_EQ(prompt.chooseOption(nullptr, "T", "H", {"One", "Two"}), -1);
}
