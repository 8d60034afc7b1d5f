// The choice, renaming and message dialogs, the colormap widget and the release notes.

#include "common/CScriptedPrompt.h"
#include "ui/widgets/CColormapWidget.h"
#include "ui/dialogs/CMessageDialog.h"
#include "ui/dialogs/CMultiChoiceDialog.h"
#include "ui/dialogs/CMultipleRenamingDialog.h"
#include "ui/dialogs/CWhatsNew.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace
{
// The tests use positions in this list as choice numbers, so the buttons must come in the order of
// the choices.
QList<QRadioButton*> choices(CMultiChoiceDialog& dialog)
{
    return dialog.findChildren<QRadioButton*>();
}

void click(QWidget& dialog, const char* name)
{
    dialog.findChild<QPushButton*>(name)->click();
}
} // namespace

TEST(CMultiChoiceDialog, ChoicesAreNumberedAndTheFirstIsOn)
{
    CMultiChoiceDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Choose Desired Option");
    dialog.setHeadline("Which one?");
    EXPECT_EQ(dialog.findChild<QLabel*>("m_pTitle")->text(), "Which one?");
    // The buttons exist from here on. The pointers taken below are used to the end of the test, so
    // later text changes must relabel these buttons and not replace them.
    dialog.setChoiceCount(3);
    QList<QRadioButton*> buttons = choices(dialog);
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons[0]->text(), "Choice 1");
    EXPECT_EQ(buttons[2]->text(), "Choice 3");
    EXPECT_TRUE(buttons[0]->isChecked());
    EXPECT_FALSE(buttons[1]->isChecked());

    // Two texts for three choices do not fit, so the whole list is ignored and not even the first
    // two are applied.
    dialog.setChoiceText(QStringList{"a", "b"});
    EXPECT_EQ(buttons[1]->text(), "Choice 2");
    dialog.setChoiceText(QStringList{"a", "b", "c"});
    EXPECT_EQ(buttons[1]->text(), "b");
    // Index 5 lies outside 0 to 2 and is ignored; the next call, with index 2, takes effect.
    dialog.setChoiceText(5, "x");
    dialog.setChoiceText(2, "z");
    EXPECT_EQ(buttons[2]->text(), "z");

    click(dialog, "m_pOKB");
    EXPECT_EQ(dialog.getChoiceIndex(), 0);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(CMultiChoiceDialog, AClickLocksTheChoiceAndCancelGivesMinusOne)
{
    CMultiChoiceDialog dialog;
    dialog.setChoiceCount(3);
    QList<QRadioButton*> buttons = choices(dialog);
    // A click on one choice disables the others, while the chosen one stays enabled.
    buttons[1]->click();
    EXPECT_FALSE(buttons[0]->isEnabled());
    EXPECT_TRUE(buttons[1]->isEnabled());
    EXPECT_FALSE(buttons[2]->isEnabled());
    click(dialog, "m_pOKB");
    EXPECT_EQ(dialog.getChoiceIndex(), 1);
    // Cancel overrides the index 1 that OK had just stored.
    click(dialog, "m_pCancelB");
    EXPECT_EQ(dialog.getChoiceIndex(), -1);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // An index that matches no button disables them all; a valid one, as below, enables its button
    // again.
    dialog.setChoiceIndex(7);
    for (QRadioButton* button : choices(dialog))
        EXPECT_FALSE(button->isEnabled());
    dialog.setChoiceIndex(2);
    EXPECT_TRUE(buttons[2]->isEnabled());
    dialog.disableChoice(2);
    EXPECT_FALSE(buttons[2]->isEnabled());

    CMultiChoiceDialog empty;
    empty.setChoiceCount(0);
    EXPECT_TRUE(choices(empty).isEmpty());
    // OK without any choices also gives -1, so the index alone does not tell a cancel from an
    // empty dialog.
    click(empty, "m_pOKB");
    EXPECT_EQ(empty.getChoiceIndex(), -1);
}

TEST(CMultipleRenamingDialog, NamesCanChangeButNeverEmptyAndMustDiffer)
{
    CMultipleRenamingDialog dialog;
    dialog.setNameList({"p", "P", "rho"});
    QTableWidget* table = dialog.findChild<QTableWidget*>("m_pTable");
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), " Names");
    // Setting the text signals a change at once, and the dialog answers by putting the row's last
    // name back, so the next line already reads "rho".
    table->item(2, 0)->setText("");
    EXPECT_EQ(table->item(2, 0)->text(), "rho");
    table->item(2, 0)->setText("density");
    EXPECT_EQ(dialog.getNameList(), (QStringList{"p", "P", "density"}));

    // Names differing in case only are distinct.
    click(dialog, "m_pOKB");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(TestPrompt().calls().isEmpty());

    // The earlier OK left the result at Accepted; unless it is set back, a refused OK could not be
    // told from an accepted one.
    dialog.setResult(QDialog::Rejected);
    // Row 1 now equals row 2, so OK must ask for unique names and leave the result alone.
    table->item(1, 0)->setText("density");
    click(dialog, "m_pOKB");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Unique Names");
    EXPECT_EQ(TestPrompt().lastCall().text, "Please set unique name");

    // A cell beyond the names falls back to "-".
    table->setRowCount(4);
    // The table takes ownership of the item. Row 3 has no counterpart among the three names, so
    // there is no earlier name to restore.
    table->setItem(3, 0, new QTableWidgetItem("extra"));
    table->item(3, 0)->setText("");
    EXPECT_EQ(table->item(3, 0)->text(), "-");
}

TEST(CMessageDialog, ShowsItsTextAndClosesAccepted)
{
    CMessageDialog dialog;
    dialog.changeText("Done");
    EXPECT_EQ(dialog.findChild<QLabel*>("m_pMessageT")->text(), "Done");
    EXPECT_EQ(dialog.size(), QSize(400, 80));
    // Closing counts as accepting, not as a cancel.
    click(dialog, "m_pCloseB");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(CColormapWidget, ShowsTitleRangeAndStrip)
{
    CColormapWidget widget;
    EXPECT_EQ(widget.findChild<QLabel*>("m_pTitle")->text(), "Title");
    EXPECT_EQ(widget.findChild<QLabel*>("m_pMin")->text(), "0");
    EXPECT_EQ(widget.findChild<QLabel*>("m_pMax")->text(), "1");
    // The point carries the minimum in x and the maximum in y. Numbers are shown with six
    // significant digits, so 0.000012345678 becomes 1.23457e-05 and 1e7 becomes 1e+07.
    widget.setRange(QPointF(0.000012345678, 1e7));
    EXPECT_EQ(widget.findChild<QLabel*>("m_pMin")->text(), "1.23457e-05");
    EXPECT_EQ(widget.findChild<QLabel*>("m_pMax")->text(), "1e+07");
    widget.setRange("low", "<b>high</b>");
    // Plain text keeps a label with tags in it literal; with automatic detection the tags would
    // vanish and the text turn bold.
    EXPECT_EQ(widget.findChild<QLabel*>("m_pMax")->textFormat(), Qt::PlainText);
    EXPECT_EQ(widget.findChild<QLabel*>("m_pMax")->text(), "<b>high</b>");

    QLabel* strip = widget.findChild<QLabel*>("m_pPixmap");
    // The strip gets its size before the colormap is set, because the picture is expected to be as
    // tall as the label, 100 pixels.
    strip->resize(35, 100);
    widget.setColormap(ColormapName_GRAY);
    const QImage image = strip->pixmap(Qt::ReturnByValue).toImage();
    ASSERT_EQ(image.height(), 100);
    // The top row is the bright, high end of the map and the bottom row, 99, the dark one. In a
    // grey map the red channel stands for all three.
    EXPECT_GT(image.pixelColor(0, 0).red(), 240);
    EXPECT_LT(image.pixelColor(0, 99).red(), 15);
}

namespace
{
// The paragraphs of a text edit.
QStringList paragraphs(QTextEdit* edit)
{
    // Empty paragraphs are kept, as the counts below include the separators.
    QStringList list;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
        list << block.text();
    return list;
}
} // namespace

TEST(CWhatsNew, ListsEveryEntryWithOneEmptyParagraphBetween)
{
    const QVector<QStringList> features = CWhatsNew::getFeatureList();
    const QVector<QStringList> bugs = CWhatsNew::getBugFixList();
    // An entry is a heading followed by its notes, so it adds its size less one; an entry without
    // a note fails.
    auto notes = [](const QVector<QStringList>& entries) {
        int count = 0;
        for (const QStringList& entry : entries) {
            EXPECT_GE(entry.size(), 2);
            count += entry.size() - 1;
        }
        return count;
    };
    // These totals are fixed on purpose of the count below: a new entry changes them, the
    // paragraph sums and the limits 24 and 16.
    EXPECT_EQ(features.size(), 29);
    EXPECT_EQ(notes(features), 108);
    EXPECT_EQ(bugs.size(), 20);
    EXPECT_EQ(notes(bugs), 52);
    // Headings are versions; only the oldest entries carry a date.
    const QRegularExpression plain("^v\\d+\\.\\d+\\.\\d+$");
    const QRegularExpression dated("^v\\d+\\.\\d+\\.\\d+ \\(\\d\\d-\\d\\d-\\d\\d\\d\\d\\)$");
    // The entries run from newest to oldest, so the dated ones are the last five features, 24 to
    // 28, and the last four bug fixes, 16 to 19.
    for (int i = 0; i < features.size(); ++i)
        EXPECT_TRUE((i >= 24 ? dated : plain).match(features[i][0]).hasMatch()) << features[i][0].toStdString();
    for (int i = 0; i < bugs.size(); ++i)
        EXPECT_TRUE((i >= 16 ? dated : plain).match(bugs[i][0]).hasMatch()) << bugs[i][0].toStdString();

    CWhatsNew dialog;
    EXPECT_EQ(dialog.windowTitle(), "Whats New");
    EXPECT_EQ(dialog.findChild<QTabWidget*>("m_pStack")->currentIndex(), 0);
    QTextEdit* featureText = dialog.findChild<QTextEdit*>("m_pFeaturesT");
    QTextEdit* bugText = dialog.findChild<QTextEdit*>("m_pBugsT");
    EXPECT_TRUE(featureText->isReadOnly());
    EXPECT_FALSE(bugText->isReadOnly());
    EXPECT_EQ(featureText->textCursor().position(), 0);

    const QStringList lines = paragraphs(featureText);
    // 29 headings, 108 notes and 28 gaps between the entries make 165 paragraphs.
    EXPECT_EQ(lines.size(), 29 + 108 + 28);
    EXPECT_EQ(lines.first(), features[0][0] + ":");
    EXPECT_EQ(lines.at(1), "- " + features[0][1]);
    // An entry of n strings fills paragraphs 0 to n - 1, so the gap is at n and the next heading
    // at n + 1.
    EXPECT_EQ(lines.at(features[0].size()), "");
    EXPECT_EQ(lines.at(features[0].size() + 1), features[1][0] + ":");
    EXPECT_FALSE(lines.last().isEmpty());
    EXPECT_EQ(paragraphs(bugText).size(), 20 + 52 + 19);
    EXPECT_FALSE(paragraphs(bugText).last().isEmpty());

    // Headings are bold, notes are not.
    QTextBlock heading = featureText->document()->begin();
    // On the toolkit's weight scale used here 75 is bold and 50 is normal.
    EXPECT_EQ(heading.begin().fragment().charFormat().fontWeight(), 75);
    EXPECT_EQ(heading.next().begin().fragment().charFormat().fontWeight(), 50);
}
