/*
 * Writes a message or choice as UTF-8 text to standard error and returns an answer at once,
 * ignoring the default that the caller suggests.
 */
#include "framework/CConsolePrompt.h"

#include <cstdio>

namespace
{
void writeError(const QString& title, const QString& text)
{
    const QByteArray line = (title + QStringLiteral(": ") + text + QLatin1Char('\n')).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}
} // namespace

int CConsolePrompt::message(QWidget*, PromptIcon_e, const QString& title, const QString& text, int buttons, int,
                            const QString& informativeText)
{
    writeError(title, informativeText.isEmpty() ? text : text + QLatin1Char(' ') + informativeText);
    // The order decides when several are offered: Yes with No gives No, Ok with Cancel gives
    // Cancel. If none of these five is offered, the lowest set bit is kept, so 12 gives 4.
    for (int answer : {int(PromptButton::No), int(PromptButton::Cancel), int(PromptButton::Close),
                       int(PromptButton::Abort), int(PromptButton::Ok)})
        if (buttons & answer)
            return answer;
    // Otherwise the lowest button offered.
    return buttons & -buttons;
}

int CConsolePrompt::choice(QWidget*, PromptIcon_e, const QString& title, const QString& text, const QStringList&, int)
{
    writeError(title, text);
    return -1;
}
