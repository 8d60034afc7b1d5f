/*
 * Checks the row widget that turns a property descriptor into input controls and reports edits as
 * signals that carry the row's id. Most tests build a row with rowOf(), find its controls by type,
 * act on them as a user would and count the signals with spies. Data from the model comes in
 * through updateProperty(), which must change the controls without a signal, while a change made
 * at a control must come out as one. Messages and the font and colour choices go through the
 * shared TestPrompt(), where an answer has to be set before the click that asks for it.
 */
#include "ui/widgets/CCustomDataWidget.h"

#include "common/CScriptedPrompt.h"
#include "core/CDataPropertyPack.h"
#include "ui/widgets/CSingleSlider.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace
{
// The two coordinates differ from each other and from the default (-1, -1), so a swapped or unset
// id shows up in the signals.
const QPoint RowId(3, 4);

// A widget built from a descriptor, with its identity set.
CCustomDataWidget* rowOf(QWidget& host, const CDataProperty& property)
{
    // The host owns the row and deletes it, so the tests never do.
    auto* row = new CCustomDataWidget(&host);
    row->initializeProperty(property);
    row->setId(RowId);
    return row;
}

// Red text marks an entry that failed its check. Only the active colour group is looked at.
bool isRed(const QLineEdit* lineEdit)
{
    return lineEdit->palette().color(QPalette::Active, QPalette::Text) == QColor(Qt::red);
}
}

TEST(CCustomDataWidget, FormAndIdentity)
{
    CCustomDataWidget row(nullptr);
    EXPECT_EQ(row.objectName(), QString("CCustomDataWidget"));
    EXPECT_EQ(row.windowTitle(), QString("Form"));
    EXPECT_EQ(row.size(), QSize(400, 300));
    // The outer grid, without margins, holds the row's grid in its first cell.
    auto* outer = qobject_cast<QGridLayout*>(row.layout());
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->objectName(), QString("gridLayout"));
    EXPECT_EQ(outer->contentsMargins(), QMargins(0, 0, 0, 0));
    ASSERT_EQ(outer->count(), 1);
    // The start values are impossible positions, so the comparison fails if the call fills in
    // nothing.
    int rowIndex = -1, column = -1, rowSpan = 0, columnSpan = 0;
    outer->getItemPosition(0, &rowIndex, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(QPoint(rowIndex, column), QPoint(0, 0));
    auto* inner = qobject_cast<QGridLayout*>(outer->itemAt(0)->layout());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->objectName(), QString("m_pLayout"));
    // The inner grid stays empty until a property or a single control is added, and asking for a
    // line edit then gives null.
    EXPECT_EQ(inner->count(), 0);
    EXPECT_EQ(row.getId(), QPoint(-1, -1));
    EXPECT_EQ(row.getLineEdit(0), nullptr);
}

TEST(CCustomDataWidget, TextRowChecksItsText)
{
    QWidget host;
    // The last argument chooses the check: with 2 the text has to be a number, with 999999 further
    // down nothing is checked.
    CCustomDataWidget* row = rowOf(host, CDataProperty::TextProperty("C", "N", "Label", false, "", "abc", 2));
    QLineEdit* lineEdit = row->getLineEdit(0);
    ASSERT_NE(lineEdit, nullptr);
    EXPECT_EQ(lineEdit->text(), QString("abc"));
    EXPECT_FALSE(lineEdit->isReadOnly());
    EXPECT_EQ(row->findChild<QLabel*>()->text(), QString("Label"));

    QSignalSpy text(row, &CCustomDataWidget::SignalTextChanged);
    // Calls recorded earlier would spoil the counts below.
    TestPrompt().clear();
    // setText() does not emit editingFinished, so the test does it to trigger the check. The
    // refused text turns red, is explained in a message and is not sent on.
    emit lineEdit->editingFinished();
    EXPECT_TRUE(isRed(lineEdit));
    EXPECT_EQ(text.count(), 0);
    // A finished edit that fails the check says why.
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().kind, "message");
    EXPECT_EQ(TestPrompt().lastCall().title, "Invalid Value");
    EXPECT_EQ(TestPrompt().lastCall().text, "\"abc\" is not a finite number.");

    lineEdit->setText("1.5");
    emit lineEdit->editingFinished();
    EXPECT_FALSE(isRed(lineEdit));
    ASSERT_EQ(text.count(), 1);
    EXPECT_EQ(text.at(0).at(0).toPoint(), RowId);
    EXPECT_EQ(text.at(0).at(1).toString(), QString("1.5"));

    // Empty text is valid: it is sent as the second signal, and the number of messages stays at 1.
    lineEdit->setText("");
    emit lineEdit->editingFinished();
    EXPECT_EQ(text.count(), 2);
    EXPECT_EQ(TestPrompt().calls().size(), 1);

    // Without a validator every text passes.
    CCustomDataWidget* free = rowOf(host, CDataProperty::TextProperty("C", "F", "T", false, "", "x", 999999));
    QSignalSpy freeText(free, &CCustomDataWidget::SignalTextChanged);
    emit free->getLineEdit(0)->editingFinished();
    EXPECT_EQ(freeText.count(), 1);
}

TEST(CCustomDataWidget, RangeRowWithSpinBoxes)
{
    QWidget host;
    CCustomDataWidget* row =
        rowOf(host, CDataProperty::DoubleRangeProperty("C", "R", "T", QPointF(0, 10), QPointF(2, 8), true, true));
    const QList<QSpinBox*> boxes = row->findChildren<QSpinBox*>();
    ASSERT_EQ(boxes.size(), 2);
    // The children are listed in the order they were added, the minimum box first.
    QSpinBox* minBox = boxes.at(0);
    QSpinBox* maxBox = boxes.at(1);
    // Each box is limited by the outer range on one side and by the other box on the other. With
    // range 0 to 10 and values 2 and 8, the minimum runs from 0 to 8 and the maximum from 2 to 10.
    EXPECT_EQ(minBox->minimum(), 0);
    EXPECT_EQ(minBox->maximum(), 8);
    EXPECT_EQ(minBox->value(), 2);
    EXPECT_EQ(maxBox->minimum(), 2);
    EXPECT_EQ(maxBox->maximum(), 10);
    EXPECT_EQ(maxBox->value(), 8);

    QSignalSpy minMax(row, &CCustomDataWidget::SignalMinMaxChanged);
    minBox->setValue(3);
    ASSERT_EQ(minMax.count(), 1);
    EXPECT_EQ(minMax.at(0).at(0).toPoint(), RowId);
    // 999999 fills the half that did not change, so a receiver must not take it as a new limit.
    EXPECT_EQ(minMax.at(0).at(1).toPointF(), QPointF(3, 999999));
    maxBox->setValue(9);
    EXPECT_EQ(minMax.at(1).at(1).toPointF(), QPointF(999999, 9));

    // A refresh from the model writes nothing back.
    row->updateProperty(CDataProperty::DoubleRangeProperty("C", "R", "T", QPointF(0, 10), QPointF(4, 6), true, true));
    EXPECT_EQ(minBox->value(), 4);
    EXPECT_EQ(maxBox->maximum(), 10);
    EXPECT_EQ(maxBox->minimum(), 4);
    // Still the two edits made above; moving from 3 and 9 to 4 and 6 by refresh added none.
    EXPECT_EQ(minMax.count(), 2);
}

TEST(CCustomDataWidget, SpinBoxAndSliderRowsRefreshSilently)
{
    QWidget host;
    CCustomDataWidget* row = rowOf(host, CDataProperty::SpinBoxProperty("C", "S", "T", QPoint(0, 20), "none", "5", true));
    QSpinBox* spinBox = row->findChild<QSpinBox*>();
    CSingleSlider* slider = row->findChild<CSingleSlider*>();
    ASSERT_NE(spinBox, nullptr);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(spinBox->value(), 5);
    EXPECT_EQ(spinBox->specialValueText(), QString("none"));
    EXPECT_EQ(slider->getHandleValue(0), 5.0);
    EXPECT_TRUE(slider->m_bInteger);

    QSignalSpy spin(row, &CCustomDataWidget::SignalSpinBoxChanged);
    QSignalSpy slide(row, &CCustomDataWidget::SignalSliderChanged);
    // The refresh really moves both controls from 5 to 12, so the zero counts below are not just
    // the result of an unchanged value.
    row->updateProperty(CDataProperty::SpinBoxProperty("C", "S", "T", QPoint(0, 20), "none", "12", true));
    EXPECT_EQ(spinBox->value(), 12);
    EXPECT_EQ(slider->getHandleValue(0), 12.0);
    EXPECT_EQ(spin.count(), 0);
    EXPECT_EQ(slide.count(), 0);
    spinBox->setValue(7);
    ASSERT_EQ(spin.count(), 1);
    EXPECT_EQ(spin.at(0).at(1).toLongLong(), 7);

    // A reversed range runs the slider over [0, 1].
    CCustomDataWidget* reversed = rowOf(host, CDataProperty::SingleRangeProperty("C", "V", "T", QPointF(5, 2), 0.5, false));
    CSingleSlider* single = reversed->findChild<CSingleSlider*>();
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->m_dMin, 0.0);
    EXPECT_EQ(single->m_dMax, 1.0);
    EXPECT_EQ(single->getHandleValue(0), 0.5);
}

TEST(CCustomDataWidget, ComboRowRebuildsWithoutSignals)
{
    QWidget host;
    // The value "1" is the index of the chosen entry, written as text.
    CCustomDataWidget* row = rowOf(host, CDataProperty::ComboBoxProperty("C", "K", "T", {"a", "b", "c"}, "1"));
    QComboBox* comboBox = row->findChild<QComboBox*>();
    ASSERT_NE(comboBox, nullptr);
    EXPECT_EQ(comboBox->currentIndex(), 1);
    QSignalSpy changed(row, &CCustomDataWidget::SignalComboBoxChanged);
    // Index 3 does not exist in the old list of three, so the entries have to be replaced before
    // the index is set.
    row->updateProperty(CDataProperty::ComboBoxProperty("C", "K", "T", {"a", "b", "c", "d"}, "3"));
    EXPECT_EQ(comboBox->count(), 4);
    EXPECT_EQ(comboBox->currentIndex(), 3);
    // Count and index are the same as before and only the texts differ, so comparing the number of
    // entries would not be enough to notice the change.
    row->updateProperty(CDataProperty::ComboBoxProperty("C", "K", "T", {"w", "x", "y", "z"}, "3"));
    EXPECT_EQ(comboBox->itemText(0), QString("w"));
    EXPECT_EQ(changed.count(), 0);
    comboBox->setCurrentIndex(0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(1).toLongLong(), 0);
}

TEST(CCustomDataWidget, ButtonsReportPressesOnly)
{
    QWidget host;
    CDataPropertyPack sheet;
    sheet.setDataProperty(CDataProperty::TextButtonProperty("C", "F", "T", "", "", "file", true, 0));
    sheet.setDataProperty(CDataProperty::ButtonProperty("C", "B", "T", ""));
    sheet.setDataProperty(CDataProperty::LabelProperty("C", "L", "Just a label", true));
    for (const char* name : {"F", "B"}) {
        CCustomDataWidget* row = rowOf(host, sheet.getDataProperty(name));
        QSignalSpy pressed(row, &CCustomDataWidget::SignalButtonPressed);
        // The file row also has a text, but a click on its button must not report that text as
        // changed.
        QSignalSpy text(row, &CCustomDataWidget::SignalTextChanged);
        row->findChild<QPushButton*>()->click();
        EXPECT_EQ(pressed.count(), 1) << name;
        EXPECT_EQ(text.count(), 0);
    }
    EXPECT_EQ(sheet.getPropertyValueString("F", ""), QString("file"));

    CCustomDataWidget* label = rowOf(host, sheet.getDataProperty("L"));
    EXPECT_EQ(label->findChild<QLabel*>()->text(), QString("Just a label"));
    // A label row holds the label and no other widget.
    EXPECT_EQ(label->findChildren<QWidget*>().size(), 1);
}

TEST(CCustomDataWidget, FontAndColourComeFromThePrompt)
{
    QWidget host;
    CCustomDataWidget* row = rowOf(host, CDataProperty("C", "Co", "T", PropertyColor, "#102030"));
    EXPECT_EQ(row->getLineEdit(0)->text(), QString("#102030"));
    QSignalSpy colour(row, &CCustomDataWidget::SignalColorChanged);
    // The answer is queued first because the click asks the prompt and uses the result before it
    // returns.
    TestPrompt().answer(QColor(1, 2, 3));
    row->findChild<QPushButton*>()->click();
    ASSERT_EQ(colour.count(), 1);
    EXPECT_EQ(colour.at(0).at(1).value<QColor>(), QColor(1, 2, 3));
    TestPrompt().answerCancel();
    row->findChild<QPushButton*>()->click();
    // A cancelled prompt sends no signal, so the count stays at 1.
    EXPECT_EQ(colour.count(), 1);
    // The row only reports the chosen colour; its own text keeps the old value. The font button
    // below behaves the same way.
    EXPECT_EQ(row->getLineEdit(0)->text(), QString("#102030"));

    CDataProperty fontProperty("C", "Fo", "T", PropertyFont, "");
    // The constructor takes its value as text, so the font is put in afterwards as a parameter.
    fontProperty.setParameter("Value", QFont("Serif", 9), QFont());
    CCustomDataWidget* fontRow = rowOf(host, fontProperty);
    QPushButton* button = fontRow->findChild<QPushButton*>();
    EXPECT_EQ(button->text(), QString("Serif,9"));
    QSignalSpy font(fontRow, &CCustomDataWidget::SignalFontChanged);
    TestPrompt().answer(QFont("Sans", 14));
    button->click();
    ASSERT_EQ(font.count(), 1);
    EXPECT_EQ(font.at(0).at(1).value<QFont>().pointSize(), 14);
    EXPECT_EQ(button->text(), QString("Serif,9"));
}

TEST(CCustomDataWidget, StripControls)
{
    // This row is put together control by control, without a descriptor.
    CCustomDataWidget row(nullptr);
    row.setId(RowId);
    row.initializeTextButton("/grid.x", "file", true, QIcon(), "Browse");
    EXPECT_TRUE(row.getLineEdit(0)->isReadOnly());
    EXPECT_EQ(row.findChild<QPushButton*>()->toolTip(), QString("Browse"));
    row.addSeperator(10, QSizePolicy::Fixed);
    // Each kind of control has its own count, and the add calls return the index within it. The
    // combo box and the tool button are both 0, while the new line edit is 1 because
    // initializeTextButton() already made number 0.
    EXPECT_EQ(row.addComboBox(QStringList{"one", "two"}), 0);
    EXPECT_EQ(row.addToolButton(QStringList{"First", "Second"}), 0);
    EXPECT_EQ(row.addLineEdit("7", "n"), 1);
    const QGridLayout* layout = row.findChild<QGridLayout*>("m_pLayout");
    ASSERT_NE(layout, nullptr);
    // Line edit, button, spacer, combo box, tool button, line edit.
    EXPECT_EQ(layout->itemAtPosition(0, 3)->widget(), row.findChild<QComboBox*>());
    // The spacer takes up column 2 although it is no widget, which puts the combo box in column 3
    // and this line edit in column 5.
    EXPECT_EQ(layout->itemAtPosition(0, 5)->widget(), row.getLineEdit(1));

    QSignalSpy pushed(&row, &CCustomDataWidget::SignalPushButton_clicked);
    row.findChild<QPushButton*>()->click();
    ASSERT_EQ(pushed.count(), 1);
    EXPECT_EQ(pushed.at(0).at(1).toLongLong(), 0);

    // Searching direct children only leaves out tool buttons nested inside other controls.
    QToolButton* tool = row.findChild<QToolButton*>("", Qt::FindDirectChildrenOnly);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->text(), QString("First"));
    QSignalSpy action(&row, &CCustomDataWidget::SignalToolButton_actionTriggered);
    tool->actions().at(1)->trigger();
    ASSERT_EQ(action.count(), 1);
    // The third argument is the index of the triggered action, and the button then takes over that
    // action's text.
    EXPECT_EQ(action.at(0).at(2).toLongLong(), 1);
    EXPECT_EQ(tool->text(), QString("Second"));

    QSignalSpy typed(&row, &CCustomDataWidget::SignalLineEdit_textChanged);
    // Here setText() is enough, because this signal follows each text change and does not wait for
    // the end of the edit.
    row.getLineEdit(1)->setText("8");
    ASSERT_EQ(typed.count(), 1);
    EXPECT_EQ(typed.at(0).at(1).toLongLong(), 1);
    EXPECT_EQ(typed.at(0).at(2).toString(), QString("8"));
}
