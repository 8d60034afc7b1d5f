#pragma once

#include <QString>
#include <QStringList>

// What a keyboard-interactive question of a server asks for.
enum LoginQuestion_e
{
    // Plainly the account's password ("Password:", "Passwort:", "Mot de passe :", "(current) UNIX password:").
    LoginQuestionPassword = 0,
    // An answer shown as typed.
    LoginQuestionOther = 1,
    // A hidden question in words not known here: it may be the password in another language.
    LoginQuestionUnknown = 2,
    // A one-time code: a verification code, a token, a PIN, a one-time password, a second factor.
    LoginQuestionOneTimeCode = 3,
    // A new password or its repetition.
    LoginQuestionNewPassword = 4
};

// Sorts a server's question: echo says the answer may be shown as typed. The question is read
// by whole words, in English and the common languages, after leaving out every user, host or
// realm name in it (a word holding '@', a dotted name, and the names given), so a user called
// "newton" or a host called "kodiak" changes nothing.
LoginQuestion_e classifyLoginQuestion(const QString& question, bool echo, const QStringList& names = {});
