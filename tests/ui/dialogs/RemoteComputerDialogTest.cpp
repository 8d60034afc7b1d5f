/*
 * Fills a remote computer dialog through setData, presses its buttons and checks what it refuses,
 * shows and hands back. The dialog is never shown or run modally: a click works synchronously, so
 * its result and member values can be read straight afterwards. Message boxes and file choices go
 * to a shared scripted prompt, which records each call and returns an answer queued before the
 * click. The preferences are shared too, which is why the fixture resets them on both sides of a
 * test.
 */
#include "common/CScriptedPrompt.h"
#include "framework/CPreferences.h"
#include "ui/dialogs/CRemoteComputerDialog.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace
{
class RemoteComputerDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { Preferences()->reset(); }
    void TearDown() override { Preferences()->reset(); }
    static void fill(CRemoteComputerDialog& dialog, const char* name, const QString& text)
    {
        dialog.findChild<QLineEdit*>(name)->setText(text);
    }
    static void ok(CRemoteComputerDialog& dialog) { dialog.findChild<QPushButton*>("m_pOKB")->click(); }
    // Joins title and text of each recorded prompt, as in "Invalid Data|Please enter valid host",
    // so one list comparison checks the wording and the number of messages.
    static QStringList messages()
    {
        QStringList list;
        for (const SPromptCall& call : TestPrompt().calls())
            list << call.title + "|" + call.text;
        return list;
    }
};

TEST_F(RemoteComputerDialogTest, OkNamesTheFirstMissingField)
{
    // Down the rows one more field is filled, so the messages give the order of the checks: name,
    // host, user, then the one credential the type needs. Type 0 wants the password, so "/key"
    // does not help it; type 1 wants the key file, so "pw" does not help it. The row of single
    // blanks is accepted, because a blank counts as text.
    const struct
    {
        const char* name;
        const char* host;
        const char* user;
        int type;
        const char* password;
        const char* keyFile;
        const char* message;
    } cases[] = {
        {"", "", "", 0, "", "", "Please enter valid computer name"},
        {"n", "", "", 0, "", "", "Please enter valid host"},
        {"n", "h", "", 0, "", "", "Please enter valid user name"},
        {"n", "h", "u", 0, "", "/key", "Please enter valid password"},
        {"n", "h", "u", 1, "pw", "", "Please select valid key file"},
        {" ", " ", " ", 1, "", "/key", nullptr},
        {"n", "h", "u", 0, "pw", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "accepted");
        // Recorded calls pile up across rows, so without this a later row would also see the
        // earlier messages.
        TestPrompt().clear();
        CRemoteComputerDialog dialog;
        dialog.setData(c.name, c.host, 0, c.user, c.type, c.password, c.keyFile);
        ok(dialog);
        if (c.message) {
            EXPECT_EQ(messages(), QStringList(QString("Invalid Data|") + c.message));
            // Rejected is also the result of a dialog nobody has answered, so this says that OK
            // did not accept.
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        } else {
            EXPECT_TRUE(messages().isEmpty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.m_sPassword, QString(c.password));
            EXPECT_EQ(dialog.m_sKeyFile, QString(c.keyFile));
            EXPECT_EQ(dialog.m_nAuthenticationType, c.type);
        }
    }
}

TEST_F(RemoteComputerDialogTest, TheConnectionTypeShowsItsRow)
{
    CRemoteComputerDialog dialog;
    // isHidden reads the widget's own flag; isVisible would be false for every field here, as the
    // dialog is not on screen.
    EXPECT_FALSE(dialog.findChild<QLineEdit*>("m_pPasswordE")->isHidden());
    EXPECT_TRUE(dialog.findChild<QLineEdit*>("m_pKeyFileE")->isHidden());
    EXPECT_EQ(dialog.findChild<QLineEdit*>("m_pPasswordE")->echoMode(), QLineEdit::Password);
    dialog.setData("n", "h", 22, "u", 1, "", "/key");
    EXPECT_TRUE(dialog.findChild<QLineEdit*>("m_pPasswordE")->isHidden());
    EXPECT_FALSE(dialog.findChild<QLineEdit*>("m_pKeyFileE")->isHidden());
    EXPECT_FALSE(dialog.findChild<QPushButton*>("m_pKeyFileB")->isHidden());
    // Changing the combo box by hand has to switch the rows just as setData did.
    dialog.findChild<QComboBox*>("m_pConnectionTypeCB")->setCurrentIndex(0);
    EXPECT_FALSE(dialog.findChild<QLineEdit*>("m_pPasswordE")->isHidden());
    EXPECT_TRUE(dialog.findChild<QPushButton*>("m_pKeyFileB")->isHidden());
}

TEST_F(RemoteComputerDialogTest, PortsRunFromZeroTo100000)
{
    CRemoteComputerDialog dialog;
    dialog.setData("n", "h", 200000, "u", 0, "pw", "");
    // The spin box clamps what it is given: 200000 becomes 100000.
    EXPECT_EQ(dialog.findChild<QSpinBox*>("m_pPortE")->value(), 100000);
    // Zero is a legal port, so OK must not take it for a missing field.
    dialog.setData("n", "h", 0, "u", 0, "pw", "");
    ok(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nPort, 0);
}

TEST_F(RemoteComputerDialogTest, AStoredComputerKeepsItsPasswordOutOfTheSettingsFile)
{
    CRemoteComputerDialog dialog;
    dialog.setData("cluster", "10.0.0.5", 2222, "me", 0, "pa55-w0rd", "");
    ok(dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const qint64 id =
        Preferences()->addRemoteServer(dialog.m_sName, dialog.m_sHost, dialog.m_nPort, dialog.m_sUser,
                                       dialog.m_nAuthenticationType, dialog.m_sPassword, dialog.m_sKeyFile);
    // Must come before the file is read, and under the same two names as the QSettings below, or
    // the checks would look at another store.
    Preferences()->savePreferences("MORVEK", "REMOTEDIALOG");
    QSettings settings(QSettings::UserScope, "MORVEK", "REMOTEDIALOG");
    QFile file(settings.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    EXPECT_FALSE(stored.contains("pa55-w0rd"));
    // Nor inside the stored preferences bytes, where texts are UTF-16.
    QByteArray utf16;
    // Two bytes a character, high byte first: 'p' becomes 00 70.
    for (QChar c : QString("pa55-w0rd"))
        utf16 += QByteArray(1, char(c.unicode() >> 8)) + QByteArray(1, char(c.unicode() & 0xff));
    EXPECT_FALSE(settings.value("data").toByteArray().contains(utf16));
    // The password can still be fetched by the server's id, so its absence from the file does not
    // come from losing it.
    EXPECT_EQ(Preferences()->getRemoteServerPassword(id), "pa55-w0rd");
}
}

TEST_F(RemoteComputerDialogTest, TheKeyFileButtonAsksForAFileFromTheFieldsPath)
{
    const struct
    {
        const char* answer; // null: the user cancels
        const char* field;
    } cases[] = {{"/home/u/.ssh/id_ed25519", "/home/u/.ssh/id_ed25519"}, {nullptr, "/old/key"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        TestPrompt().clear();
        // The answer has to be queued before the click, which asks the prompt at once.
        if (c.answer)
            TestPrompt().answer(QString(c.answer));
        else
            TestPrompt().answerCancel();
        CRemoteComputerDialog dialog;
        dialog.setData("n", "h", 22, "u", 1, "", "/old/key");
        dialog.findChild<QPushButton*>("m_pKeyFileB")->click();
        ASSERT_EQ(TestPrompt().calls().size(), 1);
        const SPromptCall call = TestPrompt().lastCall();
        EXPECT_EQ(call.kind, "openFileName");
        EXPECT_EQ(call.title, "Browse Key File");
        // The field's current path travels as the prompt's text; after a cancel the field keeps
        // it.
        EXPECT_EQ(call.text, "/old/key");
        EXPECT_EQ(call.options, QStringList(QString()));
        EXPECT_EQ(dialog.findChild<QLineEdit*>("m_pKeyFileE")->text(), QString(c.field));
        ok(dialog);
        EXPECT_EQ(dialog.m_sKeyFile, QString(c.field));
    }
}
