// Which keyboard-interactive questions ask for the account's password.

#include "remote/ssh/LoginQuestion.h"

#include <gtest/gtest.h>

namespace
{
// Feeds literal prompts with their echo flag to classifyLoginQuestion and compares the kind it
// returns. The first table gives no names and covers wordings in several languages, while the
// second keeps the echo off and varies the names that have to be ignored. Both tables are plain
// data walked by a loop, so a new wording needs only a new row.
TEST(LoginQuestionTest, OnlyTheAccountsPasswordQuestionIsThePasswords)
{
    const LoginQuestion_e password = LoginQuestionPassword;
    const LoginQuestion_e other = LoginQuestionOther;
    const LoginQuestion_e code = LoginQuestionOneTimeCode;
    const LoginQuestion_e fresh = LoginQuestionNewPassword;
    const LoginQuestion_e unknown = LoginQuestionUnknown;
    const struct
    {
        const char* question;
        // Whether the typed answer would be visible. "Password: " stands in the table with both
        // values: hidden it asks for the password, echoed it is LoginQuestionOther, so the words
        // alone do not decide.
        bool echo;
        // The rows also fix which marker wins when several occur. "One-time password (OATH)" holds
        // the word password yet is a code, and "Confirm password: " is a new password, while
        // "Enter your password to confirm your identity: " is still the account's. A hidden
        // question without a recognized word, such as "Geheimzahl eingeben: ", has to come out as
        // unknown and not as the password.
        LoginQuestion_e kind;
    } cases[] = {
        {"Password: ", false, password},
        {"kim@host.example's password: ", false, password},
        {"(kim@kodiak) Password: ", false, password},
        {"(current) UNIX password: ", false, password},
        {"Current password: ", false, password},
        {"LDAP Password: ", false, password},
        {"Enter your password to confirm your identity: ", false, password},
        {"Enter your password to verify your identity: ", false, password},
        {"Password: ", true, other},
        {"Username: ", true, other},
        {"Passwort: ", false, password},
        {"Geben Sie Ihr Passwort ein, um Ihre Identität zu bestätigen: ", false, password},
        {"Mot de passe : ", false, password},
        {"Entrez votre mot de passe pour confirmer votre identité : ", false, password},
        {"Contraseña: ", false, password},
        {"Senha: ", false, password},
        {"Wachtwoord: ", false, password},
        {"Adgangskode: ", false, password},
        {"Пароль: ", false, password},
        {"Введите пароль: ", false, password},
        {"Κωδικός πρόσβασης: ", false, password},
        {"密码：", false, password},
        {"パスワード: ", false, password},
        {"암호:", false, password},
        // Codes, tokens and second factors.
        {"One-time password (OATH) for `kim': ", false, code},
        {"Verification code: ", false, code},
        {"Enter PASSCODE: ", false, code},
        {"Token: ", false, code},
        {"OTP: ", false, code},
        {"PIN: ", false, code},
        {"Second factor: ", false, code},
        {"Security key: ", false, code},
        {"Response: ", false, code},
        {"Einmalpasswort: ", false, code},
        {"Bestätigungscode: ", false, code},
        {"Mot de passe à usage unique : ", false, code},
        {"Engangskode: ", false, code},
        {"Engångskod: ", false, code},
        {"Одноразовый пароль: ", false, code},
        {"验证码：", false, code},
        {"ワンタイムパスワード: ", false, code},
        // A new password and its repetition.
        {"New password: ", false, fresh},
        {"Retype new password: ", false, fresh},
        {"Enter new UNIX password: ", false, fresh},
        {"Re-enter password: ", false, fresh},
        {"Confirm password: ", false, fresh},
        {"Verify password: ", false, fresh},
        {"Password (again): ", false, fresh},
        {"Neues Passwort: ", false, fresh},
        {"Geben Sie das neue Passwort erneut ein: ", false, fresh},
        {"Nouveau mot de passe : ", false, fresh},
        {"Retapez le nouveau mot de passe : ", false, fresh},
        {"Nueva contraseña: ", false, fresh},
        {"Nova senha: ", false, fresh},
        {"Ny adgangskode: ", false, fresh},
        {"Новый пароль: ", false, fresh},
        {"Повторите ввод нового пароля: ", false, fresh},
        {"新的密码：", false, fresh},
        {"新しいパスワード: ", false, fresh},
        {"새 암호:", false, fresh},
        {"Lykilorð: ", false, unknown},
        {"Geheimzahl eingeben: ", false, unknown},
    };
    for (const auto& c : cases) {
        // The rows share one EXPECT line, so the trace is what names the question that failed.
        // EXPECT lets the remaining rows run.
        SCOPED_TRACE(c.question);
        // The literals hold characters outside ASCII, such as "密码：", so they have to be decoded as
        // UTF-8 for their markers to match.
        EXPECT_EQ(classifyLoginQuestion(QString::fromUtf8(c.question), c.echo), c.kind);
    }
}

// Names in a question are not read, whether or not they are the configured ones: every word holding
// '@' and every dotted name go, so markers inside them ("neu", "kod", "nova", "encore", "verif") and
// whole-word markers that are names change nothing.
TEST(LoginQuestionTest, NamesInTheQuestionAreNotRead)
{
    const struct
    {
        const char* question;
        // Empty where the name shows by its form, with an '@', a dot or a backslash. A bare name
        // needs the list: in "Password for new: " only the entry "new" tells the user's name from
        // the marker for a new password.
        QStringList names; // the configured user and host
        LoginQuestion_e kind;
    } cases[] = {
        {"Password for kim@neutron: ", {}, LoginQuestionPassword},
        {"Password for kim@nova: ", {}, LoginQuestionPassword},
        {"Password for kim@kodiak: ", {}, LoginQuestionPassword},
        {"Password for kim@encore.example.org: ", {}, LoginQuestionPassword},
        {"Password for kim@NEUROSCIENCE.EXAMPLE.ORG: ", {}, LoginQuestionPassword},
        {"Password for kim@verifier: ", {}, LoginQuestionPassword},
        {"Password for encore.example.org: ", {}, LoginQuestionPassword},
        {"Password for NEUROSCIENCE\\newton: ", {}, LoginQuestionPassword},
        {"Kerberos password for newton@CODE.EXAMPLE.ORG: ", {}, LoginQuestionPassword},
        {"(newton@pin) Password: ", {}, LoginQuestionPassword},
        {"Password for newton on code: ", {"newton", "code"}, LoginQuestionPassword},
        {"Password for new: ", {"new", "nova"}, LoginQuestionPassword},
        {"One-time password (OATH) for `new': ", {"new", "nova"}, LoginQuestionOneTimeCode},
        // The names go, the other words stay.
        {"New password for newton@code.example.com: ", {}, LoginQuestionNewPassword},
        {"New password for newton: ", {"newton", "code.example.com"}, LoginQuestionNewPassword},
        {"Verification code for kim@nova: ", {}, LoginQuestionOneTimeCode},
        // A name goes as a whole word only.
        {"Password: ", {"pass"}, LoginQuestionPassword},
        {"Token: ", {"tok"}, LoginQuestionOneTimeCode},
    };
    // The last two rows guard against cutting a name out of a longer word. Removing "pass" from
    // "Password: " would leave "word: ", and removing "tok" from "Token: " would leave "en: ",
    // neither of which holds its marker any more.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        // The echo stays off because a visible question is not taken for a password, which would
        // hide the effect of the names.
        EXPECT_EQ(classifyLoginQuestion(QString::fromUtf8(c.question), false, c.names), c.kind);
    }
}
} // namespace
