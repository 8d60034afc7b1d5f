/*
 * Checks how the line edits judge their text against a validator and an optional range. A change
 * of text or range triggers the check, which sets the text colour, the reason given and whether
 * SignalTextChanged is sent.
 */
#include "ui/widgets/CDVectorLineEdit.h"
#include "ui/widgets/CLineEdit.h"

#include <QApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

TEST(CLineEdit, ValueIsNotSetUnlessTheTextIsOneValidNumber)
{
    // 999999 is the result whenever the text does not give one valid number: it is empty, fails
    // the check, is no number at all or belongs to a vector edit, where even "4" does not count.
    // For integers "-7" passes and "1.5" does not.
    const struct
    {
        Validator_e kind;
        const char* text;
        double value;
    } cases[] = {
        {Validator_Double, "", 999999.0},     {Validator_Double, "12.5", 12.5},  {Validator_Double, "abc", 999999.0},
        {Validator_Int, "-7", -7.0},          {Validator_Int, "1.5", 999999.0},  {Validator_None, "abc", 999999.0},
        {Validator_DVector, "1 2 3", 999999.0}, {Validator_DVector, "4", 999999.0},
    };
    for (const auto& c : cases) {
        CLineEdit edit(nullptr, c.kind);
        edit.setText(c.text);
        EXPECT_EQ(edit.getDoubleValue(), c.value) << c.text;
    }
    CDVectorLineEdit vector;
    EXPECT_EQ(vector.getValidator(), Validator_DVector);
    vector.setText("1,2,3");
    EXPECT_TRUE(vector.isValid());
    vector.setText("1 2");
    EXPECT_FALSE(vector.isValid());
    EXPECT_EQ(CLineEdit().getValidator(), Validator_Double);
}

TEST(CLineEdit, InvalidTextTurnsRedAndValidTextRestoresThePalette)
{
    CLineEdit edit(nullptr, Validator_Int);
    QSignalSpy changed(&edit, &CLineEdit::SignalTextChanged);
    const QPalette normal = QApplication::palette(&edit);
    edit.setText("x");
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(edit.palette().color(group, QPalette::Text), QColor(Qt::red));
    // Refused text stays in the field for correction; only the signal is withheld.
    EXPECT_EQ(edit.text(), "x");
    EXPECT_EQ(changed.count(), 0);

    edit.setText("42");
    EXPECT_EQ(edit.palette().color(QPalette::Active, QPalette::Text), normal.color(QPalette::Active, QPalette::Text));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), "42");
    // Empty text is valid and is reported, even though it has no number.
    edit.setText("");
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(edit.isValid());
}

TEST(CLineEdit, ANarrowedRangeMarksTheTextAgainAndSaysWhy)
{
    CLineEdit edit(nullptr, Validator_Double);
    edit.setText("0");
    EXPECT_TRUE(edit.isValid());
    EXPECT_EQ(edit.invalidReason(), QString());
    // The smallest positive double as lower limit shuts out exactly zero and what lies below it,
    // which the message words as "greater than 0". The text is checked again without being edited.
    edit.setRange(std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max());
    EXPECT_FALSE(edit.isValid());
    EXPECT_EQ(edit.palette().color(QPalette::Active, QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(edit.invalidReason(), "\"0\" is not a number greater than 0.");
    edit.setText("0.5");
    EXPECT_TRUE(edit.isValid());
    EXPECT_EQ(edit.getDoubleValue(), 0.5);
}
