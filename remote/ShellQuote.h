#pragma once

#include <QString>
#include <QStringList>

// One word for a POSIX shell: kept as it is when made only of letters,
// digits and _@%+=:,./- ; '' when empty; otherwise in single quotes, each '
// written as '\''.
QString shellQuote(const QString& word);
// A command line for a POSIX shell: the program and each argument quoted, joined by blanks.
QString shellCommandLine(const QString& program, const QStringList& arguments);
