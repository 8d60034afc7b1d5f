#pragma once

#include "framework/IPrompt.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>

// One question the program asked through the prompt seam.
struct SPromptCall
{
    SPromptCall() = default;
    SPromptCall(QString kind, QString title, QString text, QStringList options = {}, int buttons = 0)
        : kind(std::move(kind)), title(std::move(title)), text(std::move(text)), options(std::move(options)),
          buttons(buttons)
    {}

    QString kind;       // "message", "choice", "chooseOption", "openFileName", "password", "menu", "dialog", ...
    QString title;      // title or caption
    QString text;       // text, label or headline
    QStringList options; // button texts, items or menu action texts
    int buttons = 0;    // standard buttons of a message box, or a file dialog's options
    bool scripted = false;
    QVariant initial;   // the value a colour or number dialog opened with
};

// Test double of the prompt seam: answers from a queue and records every call.
// An unscripted call gets the "cancel" answer (Cancel, No or Close when offered,
// else the first button; -1; empty text; false; no action; Rejected).
class CScriptedPrompt : public IPrompt
{
public:
    using DialogHandler = std::function<int(QDialog*)>;
    using MessageHandler = std::function<int()>;

    // Queues the next answer: a PromptButton, a choice index, a file name,
    // a QStringList, a QColor, a number, a text or a menu action's text.
    // A save-file question answered with a list {file, filter} also selects that filter.
    void answer(const QVariant& value);
    // Queues a handler for the next dialog() call.
    void answerDialog(DialogHandler handler);
    // Queues a handler that answers the next message box: it runs while the box would show and
    // gives the button pressed.
    void answerMessage(MessageHandler handler);
    // Queues a cancel for the next call of any kind.
    void answerCancel();

    const QList<SPromptCall>& calls() const { return m_Calls; }
    // The last call, or an empty record when none was made.
    SPromptCall lastCall() const;
    // The questions and messages asked, as "kind|title|text" (dialogs left out).
    QStringList shownCalls() const;
    // The message boxes shown, as "title: text", in order.
    QStringList messages() const;
    // How many calls of one kind ("dialog", "message", ...) were made.
    int callCount(const QString& kind) const;
    int pendingAnswers() const { return m_Answers.size(); }
    void clear();

    int message(QWidget* parent, PromptIcon_e icon, const QString& title, const QString& text, int buttons,
                int defaultButton, const QString& informativeText) override;
    int choice(QWidget* parent, PromptIcon_e icon, const QString& title, const QString& text,
               const QStringList& buttonTexts, int defaultIndex) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         QString* selectedFilter, int options) override;
    QStringList openFileNames(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                              QString* selectedFilter, int options) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         QString* selectedFilter, int options) override;
    QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir, int options) override;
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
    int chooseOption(QWidget* parent, const QString& title, const QString& headline, const QStringList& options,
                     const QString& iconPath) override;
    QAction* menu(QMenu* menu, const QPoint& globalPos) override;
    int dialog(QDialog* dialog) override;

private:
    struct SAnswer
    {
        QVariant value;
        DialogHandler handler;
        MessageHandler messageHandler;
        bool cancel = false;
    };
    // Records the call and takes the next answer; false when none is queued or it is a cancel.
    bool take(SPromptCall call, SAnswer* answer);

    QList<SAnswer> m_Answers;
    QList<SPromptCall> m_Calls;
};

// The scripted prompt the test main installs for every test.
CScriptedPrompt& TestPrompt();
