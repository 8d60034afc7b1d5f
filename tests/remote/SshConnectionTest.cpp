// Connecting to the private SSH server: server entries, log-in kinds,
// refusals and the host-key check against a known-hosts file.

#include "CSshTestFixture.h"

#include "common/CMemorySecretStore.h"
#include "common/CTestPasswordSshServer.h"
#include "common/QtPrinters.h"

#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace
{
using SshConnectionTest = CSshTestFixture;

// The password server, running.
CTestPasswordSshServer& passwordServer()
{
    CTestPasswordSshServer& server = CTestPasswordSshServer::instance();
    // A function that returns a value cannot use the ASSERT macros, so a server that failed to
    // start is reported here and the caller goes on.
    EXPECT_TRUE(server.isRunning()) << server.failure().toStdString();
    // The known-hosts file is a static setting of the client, shared by all connections. Pointing
    // it at this server's file keeps the host key question out of the log-in tests; a test that
    // also uses the key-only server has to switch it back.
    CSshClient::setKnownHostsFile(server.knownHostsFile());
    return server;
}

TEST_F(SshConnectionTest, AnIdWithoutServerEntryConnectsNothing)
{
    CSshConnection connection;
    EXPECT_FALSE(connection.startConnection(42));
    EXPECT_FALSE(connection.isConnected());
    // Nothing is shown to the user either, neither a question nor a message, so telling of the
    // failure is left to the caller.
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

TEST_F(SshConnectionTest, AKeyFileEntryLogsInWithItsKeyAndNeverItsPassword)
{
    // Type 1 is a log-in by key file. The wrong password stored beside the key must play no part:
    // the log-in has to succeed without a question.
    const qint64 id = Preferences()->addRemoteServer("local", "127.0.0.1", server().port(), server().user(), 1,
                                                     "not-the-password", server().keyFile());
    CSshConnection connection;
    EXPECT_TRUE(connection.startConnection(id));
    EXPECT_TRUE(connection.isConnected());
    EXPECT_TRUE(TestPrompt().calls().isEmpty());

    connection.endConnection();
    EXPECT_FALSE(connection.isConnected());
}

TEST_F(SshConnectionTest, AnEntryOfUnknownTypeConnectsNothing)
{
    const qint64 id = server().addKeyServer();
    // The types used by the other tests are 0 for a password and 1 for a key file; 2 is neither.
    // The entry is otherwise complete, so the type alone causes the refusal.
    Preferences()->setRemoteServerAuthenticationType(id, 2);
    CSshConnection connection;
    EXPECT_FALSE(connection.startConnection(id));
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

TEST_F(SshConnectionTest, APasswordEntryWithoutPasswordAsksForItAndCancelConnectsNothing)
{
    // Type 0 with an empty password: there is nothing to send, so the user has to be asked.
    const qint64 id =
        Preferences()->addRemoteServer("local", "127.0.0.1", server().port(), server().user(), 0, "", "");
    CSshConnection connection;
    EXPECT_FALSE(connection.startConnection(id));
    // One call in all: the question itself. No failure message follows it, since the user already
    // knows the log-in was given up.
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().kind, "password");
}

TEST_F(SshConnectionTest, ARefusedPasswordNamesTheServerWithTheLibraryTextAndAKeyConnectFollows)
{
    // The entry is of type 0 but also names a key file that this server would accept. The connect
    // must fail all the same: a password entry does not fall back to its key.
    const qint64 id = Preferences()->addRemoteServer("local", "127.0.0.1", server().port(), server().user(), 0,
                                                     "secret", server().keyFile());
    CSshConnection connection;
    EXPECT_FALSE(connection.startConnection(id));
    EXPECT_FALSE(connection.isConnected());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(
        messages().first().startsWith(QString("Connection Failed|Logging in to %1@127.0.0.1:%2 failed: the "
                                              "server takes no password log-in for this account.\nAccess denied")
                                          .arg(server().user())
                                          .arg(server().port())))
        << messages().first().toStdString();
    // The message is shown on screen and may be copied elsewhere, so it must not hold the
    // password.
    EXPECT_FALSE(messages().first().contains("secret"));

    // The failed log-in must leave the object fit for another one, here with the key.
    EXPECT_TRUE(connectWithKey(connection));
    EXPECT_TRUE(connection.isConnected());
}

TEST_F(SshConnectionTest, ARefusedPasswordIsForgottenAndTheNextConnectionAsksAgain)
{
    // The password server refuses every password but its own.
    CTestPasswordSshServer& passwords = passwordServer();
    const struct
    {
        const char* name;
        const char* user; // "pat" is asked by password log-in, "kim" by a keyboard-interactive question
        const char* kept; // the password of the entry, empty to be asked for
        bool reachable;   // false: the port answers nothing, so no password is refused
        int asked;        // password questions of the second connect
    } cases[] = {
        {"typed when asked", "pat", "", true, 1},
        {"kept in the secret store", "pat", "kept-pw", true, 1},
        {"kept, asked as a question", "kim", "kept-pw", true, 1},
        {"the server cannot be reached", "pat", "kept-pw", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences()->reset();
        TestPrompt().clear();
        const qint64 id = passwords.addServer(c.user, c.kept);
        // Port 1 stands for a server that does not answer. The connect then fails before a
        // password is sent, so there is no refusal that could count against it.
        if (!c.reachable)
            Preferences()->setRemoteServerPort(id, 1);
        // Saving puts the kept password into the secret store. Without this step the later check
        // could only show that the copy in memory was dropped, not the stored one.
        Preferences()->savePreferences("MORVEK", "TAVLO");
        const QString key = QString("Remote.%1.Password").arg(id);
        EXPECT_EQ(TestSecretStore().secret("MORVEK/TAVLO", key), QString(c.kept));

        // Only the first case uses this answer. Where a password is kept, that one is sent and
        // refused without a question, and the queued answer stays unused until the prompt is
        // cleared.
        TestPrompt().answer(QString("wrong-pw"));
        CSshConnection connection;
        EXPECT_FALSE(connection.startConnection(id));
        EXPECT_EQ(TestPrompt().callCount("password"), QString(c.kept).isEmpty() ? 1 : 0);
        ASSERT_EQ(messages().size(), 1);
        const QString refused =
            QString("Connection Failed|Logging in to %1@127.0.0.1:%2 failed: the password was refused.\nAccess denied")
                .arg(c.user)
                .arg(passwords.port());
        // For the unreachable server just the title is compared, since the reason comes from the
        // system.
        EXPECT_TRUE(messages().first().startsWith(c.reachable ? refused : QString("Connection Failed|")))
            << messages().first().toStdString();
        // A refusal empties the password in the preferences and in the secret store alike; if one
        // of them kept it, the refused password would come back after the next load.
        EXPECT_EQ(Preferences()->getRemoteServerPassword(id), c.reachable ? QString() : QString(c.kept));
        EXPECT_EQ(TestSecretStore().secret("MORVEK/TAVLO", key), c.reachable ? QString() : QString(c.kept));

        // Clearing also drops the unused "wrong-pw" answer of the cases with a kept password,
        // which would otherwise be given in place of Cancel.
        TestPrompt().clear();
        TestPrompt().answerCancel();
        EXPECT_FALSE(connection.startConnection(id));
        // The forgotten password leads to one question. The unreachable server's password is still
        // kept, so the second connect tries it again without asking and fails as before.
        EXPECT_EQ(TestPrompt().callCount("password"), c.asked);
        if (c.asked) {
            EXPECT_EQ(TestPrompt().calls().first().text, QString("Password of %1 on 127.0.0.1:").arg(c.user));
            // The box of the first connect was cleared above, so this shows that a cancelled
            // question brings no message.
            EXPECT_TRUE(messages().isEmpty());
        }
    }
    // Saving wrote to the user's settings under these names; they are emptied so that nothing
    // stays for later runs.
    QSettings(QSettings::UserScope, "MORVEK", "TAVLO").clear();
}

TEST_F(SshConnectionTest, OnlyTheServersRefusalOfThePasswordItselfForgetsIt)
{
    CTestPasswordSshServer& passwords = passwordServer();
    const QString right = CTestPasswordSshServer::password();
    // The cases differ in what exactly was turned down. The password is forgotten just where the
    // server refused the password: not for a key-only server, a locked or barred account, or a
    // wrong code. A barred account accepts the password and then cuts the link, so its message has
    // no word of a refused password.
    const struct
    {
        const char* name;
        const char* user; // a user of the password server; empty: the key-only server
        QString kept;     // the password kept in the secret store
        bool connected;
        bool forgotten;
        const char* message; // how the "Connection Failed" text goes on after "Logging in to user@127.0.0.1:port",
                             // empty for none
        QVariant code;       // the answer to a verification code question; invalid: Cancel
    } cases[] = {
        {"a server that takes keys only", "", right, false, false,
         " failed: the server takes no password log-in for this account.\nAccess denied", {}},
        {"a locked account, said without a question", "locked", right, false, false, " failed.\nAccess denied", {}},
        {"an account turned away after the password", "barred", right, false, false,
         " failed.\nReceived SSH_MSG_DISCONNECT: 11:Access denied for user barred by account configuration", {}},
        {"a wrong password", "pat", "wrong-pw", false, true, " failed: the password was refused.\nAccess denied", {}},
        {"a wrong answer to the password question", "kim", "wrong-pw", false, true,
         " failed: the password was refused.\nAccess denied", {}},
        {"the right password", "pat", right, true, false, nullptr, {}},
        {"the right answer to the password question", "kim", right, true, false, nullptr, {}},
        // A second question after the password's: the user answers it.
        {"the right password and a wrong code", "otp", right, false, false,
         " failed: the one-time code was refused.\nAccess denied", "135790"},
        {"the right password and code", "otp", right, true, false, nullptr, CTestPasswordSshServer::code()},
        // The user knows: the connection shows no message of its own (its caller tells).
        {"the right password and the code question cancelled", "otp", right, false, false, nullptr, {}},
        {"a wrong password before the code question", "otp", "wrong-pw", false, true,
         " failed: the password was refused.\nAccess denied", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences()->reset();
        TestPrompt().clear();
        // An empty user picks the key-only server, which refuses the password method as a whole
        // and so says nothing about the password.
        const bool keysOnly = QString(c.user).isEmpty();
        const qint64 id = keysOnly ? Preferences()->addRemoteServer("keys", "127.0.0.1", server().port(),
                                                                    server().user(), 0, c.kept, "")
                                   : passwords.addServer(c.user, c.kept);
        // passwordServer() left the setting on its own file. The case with the other server needs
        // the other file, or its host key would be unknown and a question would come first.
        CSshClient::setKnownHostsFile(keysOnly ? server().knownHostsFile() : passwords.knownHostsFile());
        Preferences()->savePreferences("MORVEK", "TAVLO");
        const QString key = QString("Remote.%1.Password").arg(id);

        // With an invalid code nothing is queued; that case stands for a user who cancels the code
        // question.
        if (c.code.isValid())
            TestPrompt().answer(c.code);
        // The "otp" user is asked for a code only once the password was taken. With "wrong-pw" the
        // log-in ends before that, and no question may be recorded.
        const bool codeAsked = QString(c.user) == "otp" && c.kept == right;

        CSshConnection connection;
        EXPECT_EQ(connection.startConnection(id), c.connected);
        EXPECT_EQ(connection.isConnected(), c.connected);
        // Only the code is asked for, never the password.
        ASSERT_EQ(TestPrompt().callCount("password"), codeAsked ? 1 : 0);
        if (codeAsked) {
            // The title names the server and the text is the server's own question, so the user
            // can see who asks and for what.
            EXPECT_EQ(TestPrompt().calls().first().title, "Log In to 127.0.0.1");
            EXPECT_EQ(TestPrompt().calls().first().text, "Verification code:");
        }
        if (c.message) {
            ASSERT_EQ(messages().size(), 1);
            const QString start = QString("Connection Failed|Logging in to %1@127.0.0.1:%2")
                                      .arg(keysOnly ? server().user() : QString(c.user))
                                      .arg(keysOnly ? server().port() : passwords.port()) +
                                  c.message;
            // The message goes on right after the port, which is why the texts in the table begin
            // with a space.
            EXPECT_TRUE(messages().first().startsWith(start)) << messages().first().toStdString();
            EXPECT_FALSE(messages().first().contains(c.kept));
        } else {
            EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        }
        // Both stores must agree: empty after a refusal of the password, unchanged in the other
        // cases. With the right password and a wrong code, for example, the kept password is still
        // there for the next attempt.
        const QString left = c.forgotten ? QString() : c.kept;
        EXPECT_EQ(Preferences()->getRemoteServerPassword(id), left);
        EXPECT_EQ(TestSecretStore().secret("MORVEK/TAVLO", key), left);
    }
    QSettings(QSettings::UserScope, "MORVEK", "TAVLO").clear();
}

// A refused round that the kept password answered beside the user's answer (or as a guess) does not
// say which answer was wrong: the next attempt puts every question of the round to the user, the
// kept password offered (an empty answer gives it) and never sent by itself; a password typed in its
// place that the server took becomes the kept one. No attempt sends a refused answer by itself.
TEST_F(SshConnectionTest, ARoundRefusedWithTheKeptPasswordIsPutWholeToTheUserNextTime)
{
    CTestPasswordSshServer& passwords = passwordServer();
    const QString right = CTestPasswordSshServer::password();
    const QString code = CTestPasswordSshServer::code();
    // This text stands before a question for which a kept password exists, and tells the user what
    // an empty answer does. It belongs to the question's text, so it is part of the comparison
    // below.
    const QString offered = "Leave the answer empty to give the password kept for this server.\n";
    struct SAttempt
    {
        QStringList typed;  // the user's answers, in order
        bool connected;
        QStringList asked;  // the questions put to the user
        QStringList given;  // what the server got, as "question=answer"
    };
    // In the first case the server refuses "wrong-pw" together with the right code and does not
    // say which was wrong. The second attempt therefore asks both questions, and the typed
    // password gets through. The third attempt asks for the code alone, as the typed password is
    // now the kept one. In the second case the empty first answer sends the kept password, which
    // was right all along.
    const struct
    {
        const char* name;
        const char* user;
        QString kept;
        QVector<SAttempt> attempts;
    } cases[] = {
        {"a mistyped kept password, then the right one typed",
         "pwcode",
         "wrong-pw",
         {{{code}, false, {"Verification code:"}, {"Password:=wrong-pw", "Verification code:=" + code}},
          {{right, code}, true, {offered + "Password:", "Verification code:"},
           {"Password:=" + right, "Verification code:=" + code}},
          // The typed password is kept now, and given by itself again.
          {{code}, true, {"Verification code:"}, {"Password:=" + right, "Verification code:=" + code}}}},
        {"the kept password right and the code mistyped",
         "pwcode",
         right,
         {{{"135790"}, false, {"Verification code:"}, {"Password:=" + right, "Verification code:=135790"}},
          {{"", code}, true, {offered + "Password:", "Verification code:"},
           {"Password:=" + right, "Verification code:=" + code}}}},
        {"a guess refused",
         "passphrase",
         right,
         {{{}, false, {}, {"Enter passphrase for key:=" + right}},
          {{code}, true, {offered + "Enter passphrase for key:"}, {"Enter passphrase for key:=" + code}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences()->reset();
        // The attempts of one case share this entry. What one attempt learns for the next, the
        // doubt about the password or its new value, has to be kept with the entry.
        const qint64 id = passwords.addServer(c.user, c.kept);
        for (int attempt = 0; attempt < c.attempts.size(); ++attempt) {
            SCOPED_TRACE(attempt);
            const SAttempt& a = c.attempts.at(attempt);
            TestPrompt().clear();
            for (const QString& answer : a.typed)
                TestPrompt().answer(answer);
            // The result is dropped on purpose: answers of earlier log-ins are taken out here, so
            // that the comparison below sees those of this attempt only.
            passwords.lastAnswers();
            // Each attempt gets a new connection object, so nothing it remembers itself can help
            // the next attempt.
            CSshConnection connection;
            EXPECT_EQ(connection.startConnection(id), a.connected);
            // The prompt records messages as well as questions; only the questions are compared
            // here, and the message is counted further down.
            QStringList asked;
            for (const SPromptCall& call : TestPrompt().calls())
                if (call.kind == "password")
                    asked << call.text;
            EXPECT_EQ(asked, a.asked);
            EXPECT_EQ(passwords.lastAnswers(), a.given);
            EXPECT_EQ(messages().size(), a.connected ? 0 : 1) << messages().join('\n').toStdString();
        }
        // All cases end with the right password kept. In the first it replaced the wrong one. In
        // the last the user typed something else for the passphrase question and got in, but that
        // answer must not take the place of the account's password.
        EXPECT_EQ(Preferences()->getRemoteServerPassword(id), right);
        // A successful log-in takes the doubt away. If it stayed, the user would be asked for the
        // password again at each connect.
        EXPECT_FALSE(Preferences()->isRemoteServerPasswordDoubted(id));
    }
}

TEST_F(SshConnectionTest, WithoutAWindowACodeQuestionEndsTheLogInWithAMessageAndForgetsNothing)
{
    CTestPasswordSshServer& passwords = passwordServer();
    Preferences()->reset();
    const qint64 id = passwords.addServer("otp", CTestPasswordSshServer::password());
    // The prompt of batch mode: nobody answers.
    struct CNoWindowPrompt : CScriptedPrompt
    {
        // Everything else comes from the scripted prompt, so a question asked in spite of this
        // answer would be recorded and show up below.
        bool isInteractive() const override { return false; }
    } noWindow;
    // The prompt is set for the whole program and points to a local object. It has to be set back
    // before this function ends, or later tests would use a destroyed prompt.
    setPrompt(&noWindow);
    {
        CSshConnection connection;
        EXPECT_FALSE(connection.startConnection(id));
    }
    // The block above has ended, so the connection is destroyed while its prompt was still in
    // place.
    setPrompt(&TestPrompt());
    // Questions and messages go into one list with their kind, so the comparison also proves that
    // no question was tried.
    QStringList told;
    for (const SPromptCall& call : noWindow.calls())
        told << call.kind + '|' + call.title + '|' + call.text;
    EXPECT_EQ(told, QStringList(QString("message|Connection Failed|Logging in to otp@127.0.0.1:%1 needs an answer "
                                        "to \"Verification code:\", which cannot be asked without a window")
                                    .arg(passwords.port())));
    // The password was accepted and only the code was missing, so there is no reason to forget it.
    EXPECT_EQ(Preferences()->getRemoteServerPassword(id), CTestPasswordSshServer::password());
    QSettings(QSettings::UserScope, "MORVEK", "TAVLO").clear();
}

// What a keyboard-interactive server's questions get: the kept password answers the account's
// password question only, in any language and whatever names the question holds, and the single
// hidden question of a first round; after a partial success (the password method taken) only a
// question plainly for the password. Codes, one-time and new passwords and unknown questions come
// from the user (or, without a window, end the log-in with a message naming the answer needed). A
// refusal names what was refused and forgets the password only when the password alone was refused;
// what the server said with a question the program answered reaches the user.
TEST_F(SshConnectionTest, TheKeptPasswordAnswersOnlyTheAccountsPasswordQuestion)
{
    CTestPasswordSshServer& passwords = passwordServer();
    const QString right = CTestPasswordSshServer::password();
    const QString code = CTestPasswordSshServer::code();
    const QString fresh = CTestPasswordSshServer::newPassword();
    // The text holds the word "password" although it asks for a one-time code. Sending the kept
    // password here would be wrong and would count as a failed log-in.
    const QString oath = "One-time password (OATH) for `oathpw':";
    const QString expired = "Your password has expired.";
    const QString notice = "You are required to change your password immediately (administrator enforced)";
    // The library's text comes after the program's own sentence and names the log-in method that
    // failed. It is compared in full, so a different wording in the library breaks these cases.
    const QString library = "Access denied for 'keyboard interactive'. Authentication that can continue: "
                            "keyboard-interactive";
    // The last two values go in with one call, which replaces both markers in one pass. A percent
    // sign within the first text can thus not be taken for the marker of the second.
    const auto refused = [&](const char* user, const QString& what) {
        return QString("Connection Failed|Logging in to %1@127.0.0.1:%2 failed: %3 was refused.\n%4")
            .arg(user)
            .arg(passwords.port())
            .arg(what, library);
    };
    // The question is put in last, so its text, which comes from the server, is not searched for
    // markers again.
    const auto cannotAsk = [&](const QString& question, const char* user) {
        return QString("Connection Failed|Logging in to %1@127.0.0.1:%2 needs an answer to \"%3\", which cannot be "
                       "asked without a window")
            .arg(user)
            .arg(passwords.port())
            .arg(question);
    };
    // Three cases show the border. "fr" with a wrong password is asked plainly for it and nothing
    // else, so the password is forgotten. "single" gets the same password as a guess for a
    // question of unknown meaning; its refusal proves nothing, and the password stays. "oathpw"
    // sends a wrong password after the user's code: the message blames the password, but the
    // log-in had two answers, so it stays as well.
    const struct
    {
        const char* name;
        const char* user;
        QString kept;
        bool window;
        QStringList typed;   // the user's answers, in order
        QStringList answers; // what the server was given, "question=answer"
        QStringList asked;   // the questions put to the user
        bool connected;
        bool forgotten;
        QString message; // the message shown, empty for none
    } cases[] = {
        {"a password question", "kim", right, true, {}, {"Password:=" + right}, {}, true, false, {}},
        {"a one-time password, then the password", "oathpw", right, true, {code},
         {oath + '=' + code, "Password:=" + right}, {oath}, true, false, {}},
        {"a wrong one-time password", "oathpw", right, true, {"135790"}, {oath + "=135790"}, {oath}, false, false,
         refused("oathpw", "the one-time code")},
        {"a wrong password after a one-time password", "oathpw", "wrong-pw", true, {code},
         {oath + '=' + code, "Password:=wrong-pw"}, {oath}, false, false, refused("oathpw", "the password")},
        {"an expired password: the new one is the user's", "expired", right, true, {fresh, fresh},
         {"Password:=" + right, "New password:=" + fresh, "Retype new password:=" + fresh},
         {expired + "\nNew password:", expired + "\nRetype new password:"}, true, false, {}},
        {"an expired password without a window", "expired", right, false, {}, {"Password:=" + right}, {}, false,
         false, cannotAsk("New password:", "expired") + "\nThe server said: " + expired},
        {"German, without a window", "de", right, false, {}, {"Passwort:=" + right}, {}, true, false, {}},
        {"French, without a window", "fr", right, false, {}, {"Mot de passe :=" + right}, {}, true, false, {}},
        {"French, refused", "fr", "wrong-pw", true, {}, {"Mot de passe :=wrong-pw"}, {}, false, true,
         refused("fr", "the password")},
        {"a realm holding markers, without a window", "neutron", right, false, {},
         {"Password for neutron@NEUROSCIENCE.EXAMPLE.ORG:=" + right}, {}, true, false, {}},
        {"a host holding a marker, without a window", "encore", right, false, {},
         {"Password for kim@encore.example.org:=" + right}, {}, true, false, {}},
        {"the single hidden question of a first round", "single", right, false, {},
         {QString::fromUtf8("Lykilorð:=") + right}, {}, true, false, {}},
        {"the single hidden question of a first round, refused: a guess forgets nothing", "single", "wrong-pw", true,
         {}, {QString::fromUtf8("Lykilorð:=wrong-pw")}, {}, false, false,
         refused("single", QString::fromUtf8("the password (given for \"Lykilorð:\")"))},
        {"a second factor as the first round's single question", "secondfactor", right, true, {code},
         {"Second factor:=" + code, "Password:=" + right}, {"Second factor:"}, true, false, {}},
        {"a wrong second factor", "secondfactor", right, true, {"135790"}, {"Second factor:=135790"},
         {"Second factor:"}, false, false, refused("secondfactor", "the one-time code")},
        {"a second factor without a window", "secondfactor", right, false, {}, {}, {}, false, false,
         cannotAsk("Second factor:", "secondfactor")},
        {"after a partial success, a second factor", "twostep", right, true, {code}, {"Second factor:=" + code},
         {"Second factor:"}, true, false, {}},
        {"after a partial success, a wrong second factor", "twostep", right, true, {"135790"},
         {"Second factor:=135790"}, {"Second factor:"}, false, false, refused("twostep", "the one-time code")},
        {"after a partial success, an unknown question", "twounknown", right, true, {code},
         {QString::fromUtf8("Lykilorð:=") + code}, {QString::fromUtf8("Lykilorð:")}, true, false, {}},
        {"after a partial success, an unknown question without a window", "twounknown", right, false, {}, {}, {},
         false, false, cannotAsk(QString::fromUtf8("Lykilorð:"), "twounknown")},
        {"after a partial success, the password question", "twopassword", right, false, {},
         {"Password for twopassword@nova:=" + right}, {}, true, false, {}},
        {"a notice with the password question, then new passwords", "notice", right, true, {fresh, fresh},
         {"Current password:=" + right, "New password:=" + fresh, "Retype new password:=" + fresh},
         {"New password:", "Retype new password:"}, true, false, "Log In to 127.0.0.1|The server said: " + notice},
        {"a notice with the password question, then a refused new password", "notice", right, true,
         {fresh, "other-pw"},
         {"Current password:=" + right, "New password:=" + fresh, "Retype new password:=other-pw"},
         {"New password:", "Retype new password:"}, false, false,
         refused("notice", "the new password") + "\nThe server said: " + notice},
        {"a notice with the password question, without a window", "notice", right, false, {},
         {"Current password:=" + right}, {}, false, false,
         cannotAsk("New password:", "notice") + "\nThe server said: " + notice},
        {"a locked account", "locked", right, true, {}, {}, {}, false, false,
         QString("Connection Failed|Logging in to locked@127.0.0.1:%1 failed.\n").arg(passwords.port()) + library +
             "\nThe server said: The account is locked."},
    };
    // The prompt of batch mode: nobody answers.
    struct CNoWindowPrompt : CScriptedPrompt
    {
        // The cases without a window use this prompt, which still records calls. An answer sent by
        // the program itself must work the same here as with a window.
        bool isInteractive() const override { return false; }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences()->reset();
        TestPrompt().clear();
        // Empties the server's record, so that answers from the case before do not mix with those
        // of this one.
        passwords.lastAnswers();
        const qint64 id = passwords.addServer(c.user, c.kept);
        // Made anew for each case, so its list of calls starts empty, as the shared prompt's does
        // after clear().
        CNoWindowPrompt noWindow;
        CScriptedPrompt& prompt = c.window ? TestPrompt() : noWindow;
        for (const QString& answer : c.typed)
            prompt.answer(answer);
        // Set after the answers are queued and before the connection exists, so that all of the
        // connect runs against this prompt.
        setPrompt(&prompt);
        bool connected = false;
        {
            CSshConnection connection;
            connected = connection.startConnection(id);
        }
        // Set back before the checks, as the local prompt ends with this pass of the loop. The
        // result was stored in a variable for that reason: the connection is already gone at this
        // point.
        setPrompt(&TestPrompt());
        EXPECT_EQ(connected, c.connected);
        // The order counts here: the record shows which question got which answer, and a password
        // sent to the wrong question would appear under that question's text.
        EXPECT_EQ(passwords.lastAnswers(), c.answers);
        QStringList asked;
        QStringList shown;
        // Sorts the calls into messages and questions. An expired password, for example, gives two
        // questions, each with the server's "Your password has expired." in front, and no message.
        for (const SPromptCall& call : prompt.calls()) {
            if (call.kind == "message")
                shown << call.title + '|' + call.text;
            else
                asked << call.text;
        }
        EXPECT_EQ(asked, c.asked);
        // One box at most, even if there is both a failure and a word from the server: the refused
        // new password and the notice stand in the same message. On success the notice gets a box
        // under the log-in title.
        EXPECT_EQ(shown.size(), c.message.isEmpty() ? 0 : 1);
        // value(0) gives an empty string if nothing was shown, which then equals the empty message
        // of the table.
        EXPECT_EQ(shown.value(0), c.message) << shown.value(0).toStdString();
        // An accepted new password does not replace the kept one: after the "expired" and "notice"
        // cases the entry still holds what it held before.
        EXPECT_EQ(Preferences()->getRemoteServerPassword(id), c.forgotten ? QString() : c.kept);
    }
    QSettings(QSettings::UserScope, "MORVEK", "TAVLO").clear();
}

// A server's banner reaches the user once per server while the program runs: in the failure's message
// when the log-in fails, in a message of its own when it succeeds.
TEST_F(SshConnectionTest, TheServersBannerIsShownOnceAlsoWhenTheLogInFails)
{
    CTestPasswordSshServer& passwords = passwordServer();
    const QString right = CTestPasswordSshServer::password();
    // The entry starts with a wrong password, so its first connect fails and its second one can
    // succeed with the typed password.
    const qint64 refused = passwords.addServer("banner", "wrong-pw");
    {
        CSshConnection connection;
        EXPECT_FALSE(connection.startConnection(refused));
    }
    ASSERT_EQ(messages().size(), 1);
    // Start and end are checked apart because the library's text stands between them.
    EXPECT_TRUE(messages().first().startsWith(
        QString("Connection Failed|Logging in to banner@127.0.0.1:%1 failed: the password was refused.\n")
            .arg(passwords.port())));
    EXPECT_TRUE(messages().first().endsWith("\nThe server said: " + CTestPasswordSshServer::banner("banner")))
        << messages().first().toStdString();

    // Asked again (the refused password was forgotten), and logged in: the banner is not shown twice.
    TestPrompt().clear();
    // The first connect made the entry forget its password, so this answer is asked for and used.
    TestPrompt().answer(right);
    {
        CSshConnection connection;
        EXPECT_TRUE(connection.startConnection(refused));
    }
    EXPECT_EQ(TestPrompt().callCount("password"), 1);
    // This connection is a new object and yet shows no banner, so the note that it was shown is
    // kept outside the connection.
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();

    // A log-in that succeeds shows the banner once logged in.
    const qint64 welcome = passwords.addServer("welcome", right);
    // Both passes use the same entry and a new connection each. The first shows the banner after
    // the log-in, the second nothing. The "banner" user's text was already shown for the same
    // address and port, and still the one for "welcome" appears, so address and port alone do not
    // decide.
    for (const int time : {1, 2}) {
        TestPrompt().clear();
        CSshConnection connection;
        EXPECT_TRUE(connection.startConnection(welcome));
        EXPECT_EQ(messages(), time == 1 ? QStringList("Log In to 127.0.0.1|The server said: " +
                                                      CTestPasswordSshServer::banner("welcome"))
                                        : QStringList())
            << time;
    }
    QSettings(QSettings::UserScope, "MORVEK", "TAVLO").clear();
}

TEST_F(SshConnectionTest, AConnectThatCannotStartForgetsNoPasswordForAnEarlierRefusal)
{
    CTestPasswordSshServer& passwords = passwordServer();
    CSshClient::setKnownHostsFile(passwords.knownHostsFile());
    // Both entries name the same user on the same server and differ in password and name. If the
    // refusal were booked on the wrong entry, the right password would be lost, and no other check
    // would notice.
    const qint64 mistyped = passwords.addServer("pat", "wrong-pw", "mistyped");
    const qint64 kept = passwords.addServer("pat", CTestPasswordSshServer::password(), "kept");

    // The refusal's message is still up (the connect still waits) when the second connect is asked
    // for on the same object: that one cannot start and tries no password.
    CSshConnection connection;
    // Starts as true, so that false below proves both that the callback ran and that the nested
    // connect was turned down.
    bool second = true;
    // The callback runs while the failure message of the outer startConnection is open, so the
    // nested call enters the same object before the first has returned.
    TestPrompt().answerMessage([&] {
        second = connection.startConnection(kept);
        return int(PromptButton::Ok);
    });
    EXPECT_FALSE(connection.startConnection(mistyped));
    EXPECT_FALSE(second);
    // Only the entry whose password the server refused loses it. The nested connect also returned
    // false, but it sent no password, and a plain false must not count as a refusal.
    EXPECT_TRUE(Preferences()->getRemoteServerPassword(mistyped).isEmpty());
    EXPECT_EQ(Preferences()->getRemoteServerPassword(kept), CTestPasswordSshServer::password());

    // Once the outer call is over, the same object connects with the kept password, and no
    // question is needed.
    EXPECT_TRUE(connection.startConnection(kept));
    EXPECT_EQ(TestPrompt().callCount("password"), 0);
}

TEST_F(SshConnectionTest, PortsOutsideTheSshRangeAreRefused)
{
    // 0 and 65536 lie just outside the range. 100000 would turn into 34464 if it were cut to 16
    // bits, so the check has to be made on the full number, or the connect would go to another
    // port.
    for (qint64 port : {0, 65536, 100000}) {
        TestPrompt().clear();
        CSshConnection connection;
        EXPECT_FALSE(connection.startConnectionKeyFile("127.0.0.1", port, server().user(), server().keyFile()));
        ASSERT_EQ(messages().size(), 1);
        // %2 stands in the text twice and one value fills both places. The number is shown as it
        // was given, not a cut one.
        EXPECT_EQ(messages().first(),
                  QString("Connection Failed|Connecting to %1@127.0.0.1:%2 failed: port %2 is not a valid SSH port "
                          "(1 to 65535)")
                      .arg(server().user())
                      .arg(port));
    }
}

TEST_F(SshConnectionTest, AnUnreachableServerFailsWithAMessage)
{
    CSshConnection connection;
    EXPECT_FALSE(connection.startConnectionKeyFile("127.0.0.1", 1, server().user(), server().keyFile()));
    ASSERT_EQ(messages().size(), 1);
    // The text after the title depends on the system, so only the title is compared.
    EXPECT_TRUE(messages().first().startsWith("Connection Failed|"));
}

// A server that closes the link in the middle of connecting, before the key exchange or while the
// user answers a question of the log-in (as a server whose own log-in time-out ran out does): one
// box, naming the server, the step and the system's reason.
TEST_F(SshConnectionTest, ALinkClosedWhileConnectingNamesTheServerTheStepAndTheReason)
{
    QTcpServer dropping;
    // Port 0 lets the system pick a free port, which serverPort() gives below.
    ASSERT_TRUE(dropping.listen(QHostAddress::LocalHost, 0));
    // The server lives in this thread, so this code runs only if the event loop turns while
    // startConnection waits. It accepts each link and closes it at once, before any SSH greeting
    // is sent.
    QObject::connect(&dropping, &QTcpServer::newConnection, [&dropping] {
        while (QTcpSocket* socket = dropping.nextPendingConnection()) {
            socket->close();
            socket->deleteLater();
        }
    });
    QTemporaryDir dir;
    // The two cases lose the link at different steps, and the message has to name the right one:
    // "Connecting to" before the log-in has begun, "Logging in to" once the host key's question
    // was open.
    const struct
    {
        const char* name;
        qint64 port;
        bool dropDuringQuestion; // the server's key is unknown: its question is open when the link goes
        QString step;
    } cases[] = {
        {"a server that drops the handshake", dropping.serverPort(), false, "Connecting to"},
        {"a link closed while the host key is asked about", server().port(), true, "Logging in to"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPrompt().clear();
        // For the second case the path names a file that does not exist in the new directory, so
        // the server's key is unknown and the question comes up. The first case never gets as far
        // as a host key.
        CSshClient::setKnownHostsFile(c.dropDuringQuestion ? dir.filePath(c.name) : server().knownHostsFile());
        if (c.dropDuringQuestion)
            TestPrompt().answerMessage([] {
                server().dropSessions();
                // Waits until the server has no session left. Without it the answer could arrive
                // while the link is still up, and the log-in might go through.
                waitFor([] { return server().sessionCount() == 0; });
                // The answer is Yes, so the connect fails because of the lost link and not because
                // the user turned the key down.
                return int(PromptButton::Yes);
            });
        CSshConnection connection;
        EXPECT_FALSE(connection.startConnectionKeyFile("127.0.0.1", c.port, server().user(), server().keyFile()));
        const QString head =
            QString("Connection Failed|%1 %2@127.0.0.1:%3 failed").arg(c.step, server().user()).arg(c.port);
        // After the host key's question, one box.
        ASSERT_EQ(messages().size(), c.dropDuringQuestion ? 2 : 1) << messages().join('\n').toStdString();
        // The last box is the failure; in the second case the host key question stands before it
        // in the list.
        EXPECT_TRUE(messages().last().startsWith(head)) << messages().last().toStdString();
        // The reason follows the step.
        EXPECT_GT(messages().last().size(), head.size() + 2) << messages().last().toStdString();
        // Tells the caller that the user has already seen the reason, so that a second box for the
        // same failure can be left out.
        EXPECT_TRUE(connection.isConnectFailureTold());
    }
}

TEST_F(SshConnectionTest, AMissingKeyFileFailsWithAMessage)
{
    CSshConnection connection;
    EXPECT_FALSE(connection.startConnectionKeyFile("127.0.0.1", server().port(), server().user(), "/nonexistent/key"));
    // The whole list is compared: one message, naming the file, and no question for another key or
    // a password.
    EXPECT_EQ(messages(),
              QStringList(QString("Connection Failed|Logging in to %1@127.0.0.1:%2 failed: the private key file "
                                  "/nonexistent/key could not be read")
                              .arg(server().user())
                              .arg(server().port())));
}

TEST_F(SshConnectionTest, ARefusedKeyNamesTheServerTheUserAndTheKey)
{
    QTemporaryDir dir;
    const QString other = dir.filePath("other");
    // Makes a valid key that the server does not know. The empty passphrase keeps a passphrase
    // question out of the test, so the refusal by the server is the only thing that can go wrong.
    ASSERT_EQ(QProcess::execute("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", other}), 0);
    CSshConnection connection;
    EXPECT_FALSE(connection.startConnectionKeyFile("127.0.0.1", server().port(), server().user(), other));
    ASSERT_EQ(messages().size(), 1);
    // The path of the key is part of the text, since a user with several keys has to see which one
    // was tried.
    EXPECT_TRUE(messages().first().startsWith(
        QString("Connection Failed|Logging in to %1@127.0.0.1:%2 failed: the key in %3 was refused.\nAccess denied")
            .arg(server().user())
            .arg(server().port())
            .arg(other)))
        << messages().first().toStdString();
    // The right key still logs in.
    EXPECT_TRUE(connectWithKey(connection));
}

// The host key is checked before any log-in.
class HostKeyTest : public CSshTestFixture
{
protected:
    void SetUp() override
    {
        // The base class goes first, so that the known-hosts path set afterwards is the one that
        // counts for the test.
        CSshTestFixture::SetUp();
        // Neither the file nor its "ssh" directory exists yet. Every key is thus unknown at first,
        // and recording one has to create the directory too.
        m_sKnownHosts = m_Dir.filePath("ssh/known_hosts");
        CSshClient::setKnownHostsFile(m_sKnownHosts);
    }
    QTemporaryDir m_Dir;
    QString m_sKnownHosts;
};

TEST_F(HostKeyTest, AnUnknownKeyIsShownAndNoRefusesWithoutRecording)
{
    CSshConnection connection;
    TestPrompt().answer(int(PromptButton::No));
    EXPECT_FALSE(connectWithKey(connection));
    // At least one, not exactly one: only the first call, the question, matters here, and whether
    // a message follows the No is left open.
    ASSERT_GE(TestPrompt().calls().size(), 1);
    const SPromptCall question = TestPrompt().calls().first();
    EXPECT_EQ(question.title, "Unknown Host Key");
    EXPECT_EQ(question.buttons, PromptButton::Yes | PromptButton::No);
    // The fingerprint is what the user compares with the one known from elsewhere, so it must be
    // the server's own. The port is shown as well, because servers on one address can have
    // different keys.
    EXPECT_TRUE(question.text.contains(server().hostKeyFingerprint())) << question.text.toStdString();
    EXPECT_TRUE(question.text.contains(QString("127.0.0.1 (port %1)").arg(server().port())));
    EXPECT_TRUE(server().hostKeyFingerprint().startsWith("SHA256:"));
    // A No leaves no trace: not even an empty file is made, and the next connect has to ask again.
    EXPECT_FALSE(QFile::exists(m_sKnownHosts));
}

TEST_F(HostKeyTest, YesRecordsTheKeyAndTheNextConnectAsksNothing)
{
    {
        CSshConnection connection;
        TestPrompt().answer(int(PromptButton::Yes));
        EXPECT_TRUE(connectWithKey(connection));
        // The host key question is the only call; the key log-in after it needs nothing from the
        // user.
        EXPECT_EQ(TestPrompt().calls().size(), 1);
    }
    // section(' ', 2) takes the line from its third field on, which leaves out the host and the
    // key type and compares the key itself.
    EXPECT_TRUE(readFile(m_sKnownHosts).contains(server().hostKeyLine().section(' ', 2).toLatin1()));
    // A known-hosts line writes a host with a port other than 22 as "[host]:port". Under the bare
    // address the entry would be taken for the server on port 22.
    EXPECT_TRUE(readFile(m_sKnownHosts).startsWith(QString("[127.0.0.1]:%1 ").arg(server().port()).toLatin1()));

    TestPrompt().clear();
    // A new object, so the key can only be known from the file that was written above.
    CSshConnection again;
    EXPECT_TRUE(connectWithKey(again));
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

TEST_F(HostKeyTest, AnotherRecordedKeyRefusesWithoutAsking)
{
    // The directory does not exist at this point, and the file written below needs it.
    QDir().mkpath(QFileInfo(m_sKnownHosts).absolutePath());
    // A key of the same type that is not the server's.
    const QString other = m_Dir.filePath("other");
    // The same key type matters: a recorded key of another type could be treated as an unknown
    // key, which leads to a question, and not as a changed one.
    QProcess::execute("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", other});
    // Keeps the type and the key, the first two fields of the public key file, and drops the
    // comment behind them.
    const QString otherKey = QString::fromLatin1(readFile(other + ".pub")).section(' ', 0, 1);
    const QByteArray recorded = QString("[127.0.0.1]:%1 %2\n").arg(server().port()).arg(otherKey).toLatin1();
    ASSERT_TRUE(writeFile(m_sKnownHosts, recorded));

    CSshConnection connection;
    EXPECT_FALSE(connectWithKey(connection));
    // Exactly one call, and it is the failure message: a changed key is refused outright, with no
    // Yes offered that could let the user go on.
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Connection Failed");
    EXPECT_TRUE(TestPrompt().lastCall().text.contains("does not match the one recorded"));
    // The recorded key stays byte for byte. If the new key were written here, the next connect
    // would accept it without a word.
    EXPECT_EQ(readFile(m_sKnownHosts), recorded);
}
}
