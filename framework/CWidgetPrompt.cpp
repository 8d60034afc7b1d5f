/*
 * Puts the toolkit's modal dialogs behind the IPrompt interface. Code that needs an answer calls
 * Prompt(), which goes through one hook, so an implementation given to setPrompt() takes over for
 * all callers without changes on their side. The input methods share one convention: the return
 * value says whether the user accepted, and the optional result is written only then. Choices
 * among options are passed on to ChooseDialog(), which has a hook of its own.
 */
#include "framework/CWidgetPrompt.h"

#include "core/CServiceHook.h"
#include "framework/IChooseDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

// message() casts button and icon numbers straight to the QMessageBox types and returns the
// pressed button's number unconverted. Equal values make that work without a translation table,
// and a mismatch stops the build here.
static_assert(int(PromptButton::Ok) == int(QMessageBox::Ok), "button values follow QMessageBox");
static_assert(int(PromptButton::Cancel) == int(QMessageBox::Cancel), "button values follow QMessageBox");
static_assert(int(PromptButton::RestoreDefaults) == int(QMessageBox::RestoreDefaults),
              "button values follow QMessageBox");
static_assert(int(PromptQuestion) == int(QMessageBox::Question), "icon values follow QMessageBox");

namespace
{
CServiceHook<IPrompt, CWidgetPrompt> g_Hook;
}

IPrompt& Prompt()
{
    return g_Hook.get();
}

// A reference obtained from Prompt() before this call does not follow the change, so callers
// should ask Prompt() each time.
void setPrompt(IPrompt* prompt)
{
    g_Hook.install(prompt);
}

// Keeps a focused auto-default button from answering the Return key in place of the dialog's own
// default button. Nothing changes unless the focus is on an auto-default push button whose window
// is a dialog.
void keepReturnForDialog()
{
    auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (!button || !button->autoDefault() || !qobject_cast<QDialog*>(button->window()))
        return;
    // An auto-default button with the focus is the dialog's default; leaving the focus gives the
    // default back to the dialog's own, and as no auto-default button it takes the focus back alone.
    button->clearFocus();
    // This has to come before the focus returns: an auto-default button that gains the focus would
    // become the default again.
    button->setAutoDefault(false);
    button->setFocus(Qt::OtherFocusReason);
}

// Only Yes gives true. No is the preselected button, so pressing Return at once keeps the data.
bool askBeforeLosing(const QString& title, const QString& question)
{
    return Prompt().message(nullptr, PromptWarning, title, question, PromptButton::Yes | PromptButton::No,
                            PromptButton::No) == PromptButton::Yes;
}

int CWidgetPrompt::message(QWidget* parent, PromptIcon_e icon, const QString& title, const QString& text,
                           int buttons, int defaultButton, const QString& informativeText)
{
    QMessageBox box(QMessageBox::Icon(icon), title, text, QMessageBox::StandardButtons(buttons), parent);
    // Texts may carry names read from files: never taken as markup.
    box.setTextFormat(Qt::PlainText);
    // NoButton leaves the choice of the default button to QMessageBox.
    if (defaultButton != PromptButton::NoButton)
        box.setDefaultButton(QMessageBox::StandardButton(defaultButton));
    if (!informativeText.isEmpty())
        box.setInformativeText(informativeText);
    return box.exec();
}

// Returns the position of the clicked button in buttonTexts, so with three texts a click on the
// second gives 1. With no texts QMessageBox supplies an OK button itself, which is not in the
// list, and the answer is -1.
int CWidgetPrompt::choice(QWidget* parent, PromptIcon_e icon, const QString& title, const QString& text,
                          const QStringList& buttonTexts, int defaultIndex)
{
    QMessageBox box(QMessageBox::Icon(icon), title, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton*> buttons;
    for (const QString& buttonText : buttonTexts)
        buttons.append(box.addButton(buttonText, QMessageBox::ActionRole));
    // An index outside the list, such as -1, sets no default. The list holds the base class, hence
    // the cast to the type setDefaultButton takes.
    if (defaultIndex >= 0 && defaultIndex < buttons.size())
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.at(defaultIndex)));
    box.exec();
    // For buttons with custom texts the value of exec() does not identify a position, so the
    // clicked button is looked up instead.
    return buttons.indexOf(box.clickedButton());
}

// A cancelled dialog gives an empty string; the open, save and directory methods share this, and
// openFileNames gives an empty list.
QString CWidgetPrompt::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter, QString* selectedFilter, int options)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter, QFileDialog::Options(options));
}

QStringList CWidgetPrompt::openFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                         const QString& filter, QString* selectedFilter, int options)
{
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter, selectedFilter, QFileDialog::Options(options));
}

QString CWidgetPrompt::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter, QString* selectedFilter, int options)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter, QFileDialog::Options(options));
}

// The options passed here replace Qt's default of ShowDirsOnly, so a caller that relies on that
// flag has to include it.
QString CWidgetPrompt::existingDirectory(QWidget* parent, const QString& caption, const QString& dir,
                                         int options)
{
    return QFileDialog::getExistingDirectory(parent, caption, dir, QFileDialog::Options(options));
}

bool CWidgetPrompt::color(QWidget* parent, const QColor& initial, const QString& title, bool alpha,
                          QColor* result)
{
    // The toolkit's own dialog on every platform, so the window's colours look alike everywhere.
    QColorDialog::ColorDialogOptions options = QColorDialog::DontUseNativeDialog;
    if (alpha)
        options |= QColorDialog::ShowAlphaChannel;
    const QColor chosen = QColorDialog::getColor(initial, parent, title, options);
    // An invalid colour is how getColor reports a cancel; the caller's result stays as it was.
    if (!chosen.isValid())
        return false;
    if (result)
        *result = chosen;
    return true;
}

// On cancel getFont hands back the initial font, so the flag is the only sign of whether the user
// accepted.
bool CWidgetPrompt::font(QWidget* parent, const QFont& initial, const QString& title, QFont* result)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent, title);
    if (ok && result)
        *result = chosen;
    return ok;
}

// On cancel getInt returns the start value, which could also be a real answer; the flag tells them
// apart. The arrows step by 1.
bool CWidgetPrompt::integer(QWidget* parent, const QString& title, const QString& label, int value, int min,
                            int max, int* result)
{
    bool ok = false;
    const int chosen = QInputDialog::getInt(parent, title, label, value, min, max, 1, &ok);
    if (ok && result)
        *result = chosen;
    return ok;
}

// The input field rounds to the given decimals: a start value of 0.126 with 2 decimals shows as
// 0.13, and accepting it unchanged returns the rounded number.
bool CWidgetPrompt::real(QWidget* parent, const QString& title, const QString& label, double value, double min,
                         double max, int decimals, double* result)
{
    bool ok = false;
    const double chosen = QInputDialog::getDouble(parent, title, label, value, min, max, decimals, &ok);
    if (ok && result)
        *result = chosen;
    return ok;
}

// True means accepted, not filled in: OK on an empty field gives true and an empty result.
bool CWidgetPrompt::text(QWidget* parent, const QString& title, const QString& label, const QString& value,
                         QString* result)
{
    bool ok = false;
    const QString chosen = QInputDialog::getText(parent, title, label, QLineEdit::Normal, value, &ok);
    if (ok && result)
        *result = chosen;
    return ok;
}

// The field starts empty and masks what is typed; an empty entry can be accepted here too.
bool CWidgetPrompt::password(QWidget* parent, const QString& title, const QString& label, QString* result)
{
    bool ok = false;
    const QString chosen = QInputDialog::getText(parent, title, label, QLineEdit::Password, QString(), &ok);
    if (ok && result)
        *result = chosen;
    return ok;
}

// The current index selects the entry shown first. With editable set the user may type, so the
// result need not be one of the items.
bool CWidgetPrompt::item(QWidget* parent, const QString& title, const QString& label, const QStringList& items,
                         int current, bool editable, QString* result)
{
    bool ok = false;
    const QString chosen = QInputDialog::getItem(parent, title, label, items, current, editable, &ok);
    if (ok && result)
        *result = chosen;
    return ok;
}

// Blocks until the menu closes. Null means that no action was chosen or that there was no menu.
QAction* CWidgetPrompt::menu(QMenu* menu, const QPoint& globalPos)
{
    return menu ? menu->exec(globalPos) : nullptr;
}

// A null dialog gives 0, the same value as QDialog::Rejected, so callers see it as a cancel.
int CWidgetPrompt::dialog(QDialog* dialog)
{
    return dialog ? dialog->exec() : 0;
}

int CWidgetPrompt::chooseOption(QWidget* parent, const QString& title, const QString& headline,
                                const QStringList& options, const QString& iconPath)
{
    return ChooseDialog().chooseOption(parent, title, headline, options, iconPath);
}
