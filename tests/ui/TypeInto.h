#pragma once

// Typing into a dock's field as a user does.

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// Types the text into the widget's line edit of that object name, replacing what it held, and leaves the field.
inline void typeInto(QWidget* dock, const char* name, const QString& text)
{
    auto* edit = dock->findChild<QLineEdit*>(name);
    ASSERT_TRUE(edit) << name;
    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}
