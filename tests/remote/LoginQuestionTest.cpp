// Which keyboard-interactive questions ask for the account's password.

#include "remote/ssh/LoginQuestion.h"

#include <gtest/gtest.h>

namespace
{
TEST(LoginQuestionTest, OnlyTheAccountsPasswordQuestionIsThePasswords)
{
    const LoginQuestion_e password = LoginQuestionPassword;
    const LoginQuestion_e other = LoginQuestionOther;
    const LoginQuestion_e unknown = LoginQuestionUnknown;
    const struct
    {
        const char* question;
        bool echo;
        LoginQuestion_e kind;
    } cases[] = {
        {"Password: ", false, password},
        {"kim@host.example's password: ", false, password},
        {"(current) UNIX password: ", false, password},
        {"Current password: ", false, password},
        {"Password: ", true, other},
        {"Passwort: ", false, password},
        {"Mot de passe : ", false, password},
        {"Contraseña: ", false, password},
        {"Senha: ", false, password},
        {"Wachtwoord: ", false, password},
        {"Adgangskode: ", false, password},
        {"Пароль: ", false, password},
        {"Κωδικός πρόσβασης: ", false, password},
        {"密码：", false, password},
        {"パスワード: ", false, password},
        {"암호:", false, password},
        {"One-time password (OATH) for `kim': ", false, other},
        {"Verification code: ", false, other},
        {"Enter PASSCODE: ", false, other},
        {"Token: ", false, other},
        {"OTP: ", false, other},
        {"PIN: ", false, other},
        {"New password: ", false, other},
        {"Retype new password: ", false, other},
        {"Enter new UNIX password: ", false, other},
        {"Re-enter password: ", false, other},
        {"Confirm password: ", false, other},
        {"Password (again): ", false, other},
        {"Einmalpasswort: ", false, other},
        {"Neues Passwort: ", false, other},
        {"Geben Sie das neue Passwort erneut ein: ", false, other},
        {"Nouveau mot de passe : ", false, other},
        {"Retapez le nouveau mot de passe : ", false, other},
        {"Nueva contraseña: ", false, other},
        {"Nova senha: ", false, other},
        {"Ny adgangskode: ", false, other},
        {"Engangskode: ", false, other},
        {"Новый пароль: ", false, other},
        {"Повторите ввод нового пароля: ", false, other},
        {"新的密码：", false, other},
        {"新しいパスワード: ", false, other},
        {"새 암호:", false, other},
        {"Lykilorð: ", false, unknown},
        {"Response: ", false, other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        EXPECT_EQ(classifyLoginQuestion(QString::fromUtf8(c.question), c.echo), c.kind);
    }
}

TEST(LoginQuestionTest, TheUserAndHostNamesAreNotRead)
{
    const QStringList names = {"newton", "code.example.com"};
    EXPECT_EQ(classifyLoginQuestion("Password for newton@code.example.com: ", false, names), LoginQuestionPassword);
    EXPECT_EQ(classifyLoginQuestion("New password for newton: ", false, names), LoginQuestionOther);
    // A name is left out as a whole word only.
    EXPECT_EQ(classifyLoginQuestion("Password: ", false, {"pass"}), LoginQuestionPassword);
}
} // namespace
