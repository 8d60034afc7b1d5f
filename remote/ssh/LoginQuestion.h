#pragma once

#include <QString>
#include <QStringList>

// What a keyboard-interactive question of a server asks for.
enum LoginQuestion_e
{
    // The account's password ("Password:", "Passwort:", "Mot de passe :", "(current) UNIX password:").
    LoginQuestionPassword = 0,
    // Anything else the user must answer: a visible question, a code, a token, a one-time
    // password, or a new password and its repetition.
    LoginQuestionOther = 1,
    // A hidden question in words not known here: it may be the password in another language.
    LoginQuestionUnknown = 2
};

// Sorts a server's question: echo says the answer may be shown as typed; names (the user and
// host names) are left out of the reading, so a user called "newton" or a host called "code"
// changes nothing. The texts are read in English and the common languages.
LoginQuestion_e classifyLoginQuestion(const QString& question, bool echo, const QStringList& names = {});
