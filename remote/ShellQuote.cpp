/*
 * Builds POSIX shell text: shellCommandLine passes each word through shellQuote, which leaves
 * plain words bare.
 */
#include "remote/ShellQuote.h"

namespace
{
bool isPlain(QChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           QStringLiteral("_@%+=:,./-").contains(c);
}
}

QString shellQuote(const QString& word)
{
    if (word.isEmpty())
        return QStringLiteral("''");
    if (std::all_of(word.begin(), word.end(), isPlain))
        return word;
    QString quoted = word;
    // Must run before the outer quotes go on, or they would be escaped too: it's becomes
    // 'it'\''s'.
    quoted.replace('\'', QLatin1String("'\\''"));
    return '\'' + quoted + '\'';
}

QString shellCommandLine(const QString& program, const QStringList& arguments)
{
    QString line = shellQuote(program);
    for (const QString& argument : arguments)
        line += ' ' + shellQuote(argument);
    return line;
}
