/*
 * Stands in for the user: tests queue answers first, then the code under test asks its questions
 * and gets them back in the order queued. Each question goes through take(), which records the
 * call and removes one answer from the front of the queue. Answers are not matched to the kind of
 * question, so one question more or less than expected shifts all later answers. The queue and the
 * record last until clear().
 */
#include "common/CScriptedPrompt.h"

#include <QAction>
#include <QDialog>
#include <QMenu>

void CScriptedPrompt::answer(const QVariant& value)
{
    SAnswer a;
    a.value = value;
    m_Answers.append(a);
}

void CScriptedPrompt::answerDialog(DialogHandler handler)
{
    // If another kind of call takes this answer, the handler does not run and the empty value is
    // converted instead, giving 0 for a number or an empty text.
    SAnswer a;
    a.handler = std::move(handler);
    m_Answers.append(a);
}

void CScriptedPrompt::answerMessage(MessageHandler handler)
{
    SAnswer a;
    a.messageHandler = std::move(handler);
    m_Answers.append(a);
}

void CScriptedPrompt::answerCancel()
{
    SAnswer a;
    // Unlike an empty queue, a queued cancel uses up its place, so a test can cancel one question
    // and answer the next.
    a.cancel = true;
    m_Answers.append(a);
}

int CScriptedPrompt::callCount(const QString& kind) const
{
    int count = 0;
    for (const SPromptCall& call : m_Calls)
        count += call.kind == kind;
    return count;
}

QStringList CScriptedPrompt::shownCalls() const
{
    QStringList shown;
    for (const SPromptCall& call : m_Calls)
        if (call.kind != QLatin1String("dialog"))
            shown << call.kind + '|' + call.title + '|' + call.text;
    return shown;
}

SPromptCall CScriptedPrompt::lastCall() const
{
    return m_Calls.isEmpty() ? SPromptCall() : m_Calls.last();
}

QStringList CScriptedPrompt::messages() const
{
    QStringList texts;
    for (const SPromptCall& call : m_Calls)
        if (call.kind == "message")
            texts << call.title + ": " + call.text;
    return texts;
}

void CScriptedPrompt::clear()
{
    m_Answers.clear();
    m_Calls.clear();
}

bool CScriptedPrompt::take(SPromptCall call, SAnswer* answer)
{
    // Set before the answer is removed, so a queued cancel counts as scripted too; only a call
    // that found the queue empty is marked false.
    call.scripted = !m_Answers.isEmpty();
    // Recorded before any handler runs, so a handler that calls lastCall() finds its own question
    // there.
    m_Calls.append(call);
    if (m_Answers.isEmpty())
        return false;
    *answer = m_Answers.takeFirst();
    return !answer->cancel;
}

int CScriptedPrompt::message(QWidget*, PromptIcon_e, const QString& title, const QString& text, int buttons,
                             int, const QString& informativeText)
{
    SPromptCall call{"message", title, text, {informativeText}, buttons};
    SAnswer a;
    // The answer is already out of the queue and held in a local copy, so the handler may itself
    // cause further prompts or queue more answers.
    if (take(call, &a))
        return a.messageHandler ? a.messageHandler() : a.value.toInt();
    // The order matters when several are offered: with both No and Cancel, the result is Cancel.
    for (int b : {int(PromptButton::Cancel), int(PromptButton::No), int(PromptButton::Close)})
        if (buttons & b)
            return b;
    // Takes the lowest set bit: with none of the three above offered, buttons = 6 (bits 1 and 2)
    // gives 2. Stopping at bit 30 keeps the shift clear of the sign bit.
    for (int bit = 0; bit < 31; ++bit)
        if (buttons & (1 << bit))
            return 1 << bit;
    return PromptButton::NoButton;
}

int CScriptedPrompt::choice(QWidget*, PromptIcon_e, const QString& title, const QString& text,
                            const QStringList& buttonTexts, int)
{
    SAnswer a;
    // A text is looked up among the buttons and any other value is read as an index: for buttons
    // "A" and "B", both "B" and 1 give 1. A text that matches no button gives -1, the same as a
    // cancel.
    if (take({"choice", title, text, buttonTexts}, &a))
        return a.value.type() == QVariant::String ? buttonTexts.indexOf(a.value.toString()) : a.value.toInt();
    return -1;
}

QString CScriptedPrompt::openFileName(QWidget*, const QString& caption, const QString& dir, const QString& filter,
                                      QString*, int options)
{
    SAnswer a;
    return take({"openFileName", caption, dir, {filter}, options}, &a) ? a.value.toString() : QString();
}

QStringList CScriptedPrompt::openFileNames(QWidget*, const QString& caption, const QString& dir,
                                           const QString& filter, QString*, int options)
{
    SAnswer a;
    return take({"openFileNames", caption, dir, {filter}, options}, &a) ? a.value.toStringList() : QStringList();
}

QString CScriptedPrompt::saveFileName(QWidget*, const QString& caption, const QString& dir, const QString& filter,
                                      QString* selectedFilter, int options)
{
    SAnswer a;
    if (!take({"saveFileName", caption, dir, {filter}, options}, &a))
        return QString();
    // A list answers the file name and the filter chosen.
    if (a.value.type() == QVariant::StringList)
    {
        // The list {"a.txt", "Text"} returns "a.txt" and sets the filter to "Text"; a list of one
        // leaves the caller's filter as it was.
        const QStringList answer = a.value.toStringList();
        if (selectedFilter && answer.size() > 1)
            *selectedFilter = answer.at(1);
        // value(0) gives an empty name for an empty list, where at(0) would fail.
        return answer.value(0);
    }
    return a.value.toString();
}

QString CScriptedPrompt::existingDirectory(QWidget*, const QString& caption, const QString& dir, int options)
{
    SAnswer a;
    return take({"existingDirectory", caption, dir, {}, options}, &a) ? a.value.toString() : QString();
}

bool CScriptedPrompt::color(QWidget*, const QColor& initial, const QString& title, bool, QColor* result)
{
    SAnswer a;
    SPromptCall call{"color", title, QString(), {}};
    // Set apart because the constructor of the record does not take it; it must be set before
    // take() stores its copy.
    call.initial = initial;
    if (!take(call, &a))
        return false;
    // The caller may pass null and still learn from the return value that the question was
    // accepted.
    if (result)
        *result = a.value.value<QColor>();
    return true;
}

bool CScriptedPrompt::font(QWidget*, const QFont&, const QString& title, QFont* result)
{
    SAnswer a;
    if (!take({"font", title, QString(), {}}, &a))
        return false;
    if (result)
        *result = a.value.value<QFont>();
    return true;
}

bool CScriptedPrompt::integer(QWidget*, const QString& title, const QString& label, int, int, int, int* result)
{
    SAnswer a;
    if (!take({"integer", title, label, {}}, &a))
        return false;
    // The value is passed on without a check against the bounds, so a test can also deliver one
    // that a real box would not allow.
    if (result)
        *result = a.value.toInt();
    return true;
}

bool CScriptedPrompt::real(QWidget*, const QString& title, const QString& label, double value, double min,
                           double max, int decimals, double* result)
{
    SAnswer a;
    // The options are the bounds and the decimals.
    SPromptCall call{"real", title, label, {QString::number(min), QString::number(max), QString::number(decimals)}};
    call.initial = value;
    if (!take(call, &a))
        return false;
    if (result)
        *result = a.value.toDouble();
    return true;
}

bool CScriptedPrompt::text(QWidget*, const QString& title, const QString& label, const QString&, QString* result)
{
    SAnswer a;
    if (!take({"text", title, label, {}}, &a))
        return false;
    if (result)
        *result = a.value.toString();
    return true;
}

int CScriptedPrompt::chooseOption(QWidget*, const QString& title, const QString& headline,
                                  const QStringList& options, const QString&)
{
    SAnswer a;
    // Works as in choice(): text is matched exactly against the options, other values are taken as
    // the index.
    if (take({"chooseOption", title, headline, options}, &a))
        return a.value.type() == QVariant::String ? options.indexOf(a.value.toString()) : a.value.toInt();
    return -1;
}

bool CScriptedPrompt::password(QWidget*, const QString& title, const QString& label, QString* result)
{
    SAnswer a;
    if (!take({"password", title, label, {}}, &a))
        return false;
    if (result)
        *result = a.value.toString();
    return true;
}

bool CScriptedPrompt::item(QWidget*, const QString& title, const QString& label, const QStringList& items, int,
                           bool, QString* result)
{
    SAnswer a;
    if (!take({"item", title, label, items}, &a))
        return false;
    // The text need not be one of the items.
    if (result)
        *result = a.value.toString();
    return true;
}

QAction* CScriptedPrompt::menu(QMenu* menu, const QPoint&)
{
    // Each action adds one entry, separators included, so an index in texts is also the index in
    // actions.
    QStringList texts;
    const QList<QAction*> actions = menu ? menu->actions() : QList<QAction*>();
    for (QAction* action : actions)
        texts.append(action->text());
    SAnswer a;
    if (!take({"menu", menu ? menu->title() : QString(), QString(), texts}, &a))
        return nullptr;
    // Texts are compared exactly, with any "&" shortcut mark, and the first of several equal ones
    // wins. An unknown text gives null, as a cancel does.
    const int index = texts.indexOf(a.value.toString());
    return index >= 0 ? actions.at(index) : nullptr;
}

int CScriptedPrompt::dialog(QDialog* dialog)
{
    SAnswer a;
    if (!take({"dialog", dialog ? dialog->windowTitle() : QString(), QString(), {}}, &a))
        return QDialog::Rejected;
    // The handler receives the dialog itself and can fill in its widgets before giving the result
    // code; without one, the queued number is the result.
    if (a.handler)
        return a.handler(dialog);
    return a.value.toInt();
}

CScriptedPrompt& TestPrompt()
{
    // One object serves all callers, so answers left over from one test reach the next unless
    // clear() is called.
    static CScriptedPrompt prompt;
    return prompt;
}
