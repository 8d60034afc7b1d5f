#pragma once

// Checks that a dock's number fields show whole values at the dock's
// narrowest width: the window gives the dock its minimum width, and each
// number field on each page draws the widest texts the docks write into it
// (six significant digits with an exponent, the mark of a mixed selection)
// from their first character to their last.

#include "ui/widgets/CLineEdit.h"

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QToolBox>

#include <gtest/gtest.h>

// The widest texts a number field of the kind shows.
inline QStringList widestNumberTexts(Validator_e kind)
{
    if (kind == Validator_Int)
        return {"100000", "-2147483648"};
    return {"100000", "-1.23457e+06", "-0.000123457", "-Multiple-"};
}

// Whether the field draws the whole text at its present width: the end of the text lies as far
// from its start as the text is wide, which a field that scrolls its text to the cursor does not.
inline bool showsWhole(QLineEdit* field, const QString& text)
{
    field->setText(text);
    field->setCursorPosition(0);
    // Painting places the text as it is drawn.
    field->grab();
    const int start = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    field->setCursorPosition(text.size());
    field->grab();
    const int end = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    return qAbs(end - start - field->fontMetrics().horizontalAdvance(text)) <= 1;
}

// Gives the dock its narrowest width and expects every number field on every page to show the
// widest texts whole; the fields get their texts back.
inline void expectNumberFieldsWholeAtNarrowestWidth(QMainWindow* window, QDockWidget* dock)
{
    window->resizeDocks({dock}, {1}, Qt::Horizontal);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(dock->width(), dock->minimumSizeHint().width()) << dock->objectName().toStdString();
    const auto checkVisible = [dock](const std::string& page) {
        for (CLineEdit* field : dock->findChildren<CLineEdit*>()) {
            if (!field->isVisible() || field->getValidator() == Validator_None)
                continue;
            const QString kept = field->text();
            for (const QString& text : widestNumberTexts(field->getValidator()))
                EXPECT_TRUE(showsWhole(field, text))
                    << dock->objectName().toStdString() << " " << page << " " << field->objectName().toStdString()
                    << " \"" << text.toStdString() << "\" in " << field->width() << " px";
            field->setText(kept);
        }
    };
    auto* box = dock->findChild<QToolBox*>();
    if (!box) {
        checkVisible(std::string());
        return;
    }
    const int current = box->currentIndex();
    for (int index = 0; index < box->count(); ++index) {
        box->setCurrentIndex(index);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        checkVisible(box->itemText(index).toStdString());
    }
    box->setCurrentIndex(current);
}
