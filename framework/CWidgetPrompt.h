/*
 * Answers every IPrompt question by running a dialog that blocks until the user is done. The class
 * holds no state of its own, so each call depends only on its arguments and on the installed
 * choice dialog. Methods with a result pointer accept null for it, when only the yes or no
 * matters.
 */
#pragma once

#include "framework/IPrompt.h"

// The prompt that shows the toolkit's real dialogs.
class CWidgetPrompt : public IPrompt
{
public:
    // Returns the value of the button that closed the box, to be compared with the PromptButton
    // values.
    int message(QWidget* parent, PromptIcon_e icon, const QString& title, const QString& text, int buttons,
                int defaultButton, const QString& informativeText) override;
    int choice(QWidget* parent, PromptIcon_e icon, const QString& title, const QString& text,
               const QStringList& buttonTexts, int defaultIndex) override;
    // The selectedFilter pointer works both ways in QFileDialog: its text preselects a filter, and
    // it receives the one the user ended with. Null leaves it out.
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         QString* selectedFilter, int options) override;
    QStringList openFileNames(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                              QString* selectedFilter, int options) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         QString* selectedFilter, int options) override;
    QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir, int options) override;
    // With alpha set the dialog also lets the user edit the opacity.
    bool color(QWidget* parent, const QColor& initial, const QString& title, bool alpha, QColor* result) override;
    bool font(QWidget* parent, const QFont& initial, const QString& title, QFont* result) override;
    bool integer(QWidget* parent, const QString& title, const QString& label, int value, int min, int max,
                 int* result) override;
    bool real(QWidget* parent, const QString& title, const QString& label, double value, double min, double max,
              int decimals, double* result) override;
    bool text(QWidget* parent, const QString& title, const QString& label, const QString& value,
              QString* result) override;
    bool password(QWidget* parent, const QString& title, const QString& label, QString* result) override;
    bool item(QWidget* parent, const QString& title, const QString& label, const QStringList& items, int current,
              bool editable, QString* result) override;
    // Gives the index of the accepted option, or -1 after a cancel, as IChooseDialog defines it.
    int chooseOption(QWidget* parent, const QString& title, const QString& headline, const QStringList& options,
                     const QString& iconPath) override;
    QAction* menu(QMenu* menu, const QPoint& globalPos) override;
    int dialog(QDialog* dialog) override;
};
