#pragma once

#include <QString>
#include <QStringList>

class QAction;
class QColor;
class QDialog;
class QFont;
class QMenu;
class QPoint;
class QWidget;

// Icon of a message box; the values are those of QMessageBox::Icon.
enum PromptIcon_e
{
    PromptNoIcon = 0,
    PromptInformation = 1,
    PromptWarning = 2,
    PromptCritical = 3,
    PromptQuestion = 4
};

// Buttons of a message box; the values are those of QMessageBox::StandardButton,
// so they can be or-ed into a button set.
namespace PromptButton
{
enum : int
{
    NoButton = 0x00000000,
    Ok = 0x00000400,
    Save = 0x00000800,
    SaveAll = 0x00001000,
    Open = 0x00002000,
    Yes = 0x00004000,
    YesToAll = 0x00008000,
    No = 0x00010000,
    NoToAll = 0x00020000,
    Abort = 0x00040000,
    Retry = 0x00080000,
    Ignore = 0x00100000,
    Close = 0x00200000,
    Cancel = 0x00400000,
    Discard = 0x00800000,
    Help = 0x01000000,
    Apply = 0x02000000,
    Reset = 0x04000000,
    RestoreDefaults = 0x08000000
};
}

// Every modal question the program asks goes through this interface, so
// tests can answer from a script and nothing blocks.
class IPrompt
{
public:
    virtual ~IPrompt() = default;

    // Message box with standard buttons; gives the PromptButton pressed.
    virtual int message(QWidget* parent, PromptIcon_e icon, const QString& title, const QString& text,
                        int buttons = PromptButton::Ok, int defaultButton = PromptButton::NoButton,
                        const QString& informativeText = QString()) = 0;
    // Message box with the given button texts; gives the index pressed, -1 when closed.
    virtual int choice(QWidget* parent, PromptIcon_e icon, const QString& title, const QString& text,
                       const QStringList& buttonTexts, int defaultIndex = 0) = 0;

    // File dialogs; an empty result means cancelled. The options are those of
    // QFileDialog::Options (1 is QFileDialog::ShowDirsOnly).
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter, QString* selectedFilter = nullptr, int options = 0) = 0;
    virtual QStringList openFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter, QString* selectedFilter = nullptr,
                                      int options = 0) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter, QString* selectedFilter = nullptr, int options = 0) = 0;
    virtual QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir,
                                      int options = 1) = 0;

    // Colour dialog; gives false when cancelled, otherwise writes the colour.
    virtual bool color(QWidget* parent, const QColor& initial, const QString& title, bool alpha, QColor* result) = 0;
    // Font dialog; gives false when cancelled, otherwise writes the font.
    virtual bool font(QWidget* parent, const QFont& initial, const QString& title, QFont* result) = 0;

    // Number, text and item input dialogs; give false when cancelled.
    virtual bool integer(QWidget* parent, const QString& title, const QString& label, int value, int min,
                         int max, int* result) = 0;
    virtual bool real(QWidget* parent, const QString& title, const QString& label, double value, double min,
                      double max, int decimals, double* result) = 0;
    virtual bool text(QWidget* parent, const QString& title, const QString& label, const QString& value,
                      QString* result) = 0;
    // Secret input (shown masked, never prefilled); gives false when cancelled.
    virtual bool password(QWidget* parent, const QString& title, const QString& label, QString* result) = 0;
    virtual bool item(QWidget* parent, const QString& title, const QString& label, const QStringList& items,
                      int current, bool editable, QString* result) = 0;

    // Choice among options shown as radio buttons under a headline (the first
    // one preselected), with OK and Cancel; gives the index of the option
    // accepted, -1 when cancelled. The icon is a resource path, empty for none.
    virtual int chooseOption(QWidget* parent, const QString& title, const QString& headline,
                             const QStringList& options, const QString& iconPath = QString()) = 0;

    // Pop-up menu at a global position; gives the action chosen or null.
    virtual QAction* menu(QMenu* menu, const QPoint& globalPos) = 0;
    // Runs any modal dialog; gives its result code (QDialog::Accepted or Rejected).
    virtual int dialog(QDialog* dialog) = 0;

    // False where nobody answers (batch mode without a window): every question
    // then gets the closed-dialog answer, so callers may report instead of asking.
    virtual bool isInteractive() const { return true; }
};

// The prompt in use: the installed one, else the one showing real dialogs.
IPrompt& Prompt();
// Installs a prompt (not owned); null goes back to the real dialogs.
void setPrompt(IPrompt* prompt);
// Asks, as a warning with Yes and No, before work is lost: No is the default button, so Return keeps
// the work. True for Yes.
bool askBeforeLosing(const QString& title, const QString& question);
// Before a browser opens from a button of a dialog: the button, which keeps the focus, stops taking
// Return, so that Return once the browser closes presses the dialog's own default button.
void keepReturnForDialog();
