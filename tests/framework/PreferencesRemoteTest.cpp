/*
 * Checks how remote servers are numbered, stored and given their passwords. Host, port and similar
 * fields live in the preferences pack and go to the settings file, while passwords take a separate
 * path: kept in memory, written to the secret store on save and read back from it on load. A
 * secret store in memory replaces the real one for each test, and the settings file is searched
 * for the plain text to show what did not get there.
 */
#include "framework/CPreferences.h"
#include "framework/ISecretStore.h"

#include "common/CScriptedPrompt.h"
#include "common/SettingsFileText.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace
{
// A secret store in memory that can be told not to answer.
class CSwitchableSecretStore : public ISecretStore
{
public:
    // Remembers the store in use before putting itself in its place; the destructor brings that
    // one back. Objects of this type must therefore end in the reverse order of their creation,
    // which local variables do.
    CSwitchableSecretStore() : previous(&SecretStore()) { setSecretStore(this); }
    ~CSwitchableSecretStore() override { setSecretStore(previous); }
    // On failure the caller's string is left untouched, and a silent store looks the same as an
    // absent entry.
    bool readSecret(const QString& service, const QString& key, QString* secret) override
    {
        if (!answering || !secrets.contains(service + "|" + key))
            return false;
        *secret = secrets.value(service + "|" + key);
        return true;
    }
    bool writeSecret(const QString& service, const QString& key, const QString& secret) override
    {
        if (answering)
            secrets.insert(service + "|" + key, secret);
        return answering;
    }
    // Removing an entry that is not there still succeeds; only a silent store gives false.
    bool removeSecret(const QString& service, const QString& key) override
    {
        if (answering)
            secrets.remove(service + "|" + key);
        return answering;
    }
    bool isAvailable(const QString&) override { return answering; }
    ISecretStore* previous;
    bool answering = true;
    // Entries are filed under the service and the key joined by "|", the form the tests look up.
    QMap<QString, QString> secrets;
};

QString storeName()
{
    // Counts up for the whole run, so each call names a settings file no other call here uses.
    static int counter = 0;
    return QString("REMOTES%1").arg(++counter);
}

// True when the settings file holds the text, in plain form or inside the
// stored preferences bytes.
bool holds(const QString& application, const QString& text)
{
    return settingsFileHolds("MORVEK", application, text);
}
}

TEST(CPreferencesRemote, IdsAndEntries)
{
    CSwitchableSecretStore store;
    CPreferences preferences;
    EXPECT_EQ(preferences.addRemoteServer("one", "h1", 22, "u", 0, "", ""), 1);
    EXPECT_EQ(preferences.addRemoteServer("two", "h2", 0, "", 0, "", ""), 2);
    // Naming an unknown id creates its entry. The next new server then gets 6, one above the
    // highest id, and the gap at 3 and 4 is not filled.
    preferences.setRemoteServerName(5, "five");
    EXPECT_EQ(preferences.addRemoteServer("six", "", 0, "", 1, "", "/key"), 6);
    EXPECT_EQ(preferences.getRemoteServerCount(), 4);
    // The index is the position among the existing ids 1, 2, 5 and 6, so id 5 is at 2. An id that
    // does not exist gives -1.
    EXPECT_EQ(preferences.getRemoteServerIndex(5), 2);
    EXPECT_EQ(preferences.getRemoteServerIndex(3), -1);
    EXPECT_EQ(preferences.getRemoteServerPort(1), 22);
    EXPECT_EQ(preferences.getRemoteServerAuthenticationType(6), 1);
    EXPECT_EQ(preferences.getRemoteServerKeyFile(6), QString("/key"));
    EXPECT_EQ(preferences.getRemoteServerHost(3), QString());

    preferences.deleteRemoteServer(6);
    preferences.deleteRemoteServer(5);
    // Id 3 does not exist; deleting it changes nothing.
    preferences.deleteRemoteServer(3);
    EXPECT_EQ(preferences.getSubParameterNameList("Remote"), QStringList({"1", "2"}));
    preferences.deleteRemoteServer(2);
    // With 2 deleted the highest id is 1, so 2 is handed out again. An id is unique among the
    // present servers, not over time.
    EXPECT_EQ(preferences.addRemoteServer("again", "", 0, "", 0, "", ""), 2);
    // A server whose fields are all at their defaults leaves nothing in the pack. It is given id 3
    // but has no index, and the next server gets 3 once more. A key file alone is enough for an
    // entry to be stored.
    EXPECT_EQ(preferences.addRemoteServer("", "", 0, "", 0, "", ""), 3);
    EXPECT_EQ(preferences.getRemoteServerIndex(3), -1);
    EXPECT_EQ(preferences.addRemoteServer("", "", 0, "", 0, "", "/k"), 3);

    // Recreated out of order: the new id is above every id in use.
    CPreferences order;
    order.setRemoteServerName(4, "four");
    order.setRemoteServerName(1, "one");
    // Counting on from the entry made last would give 2 here.
    EXPECT_EQ(order.addRemoteServer("new", "", 0, "", 0, "", ""), 5);
}

TEST(CPreferencesRemote, PasswordsGoToTheSecretStoreNeverToTheFile)
{
    CSwitchableSecretStore store;
    const QString application = storeName();
    CPreferences saved;
    const long long id = saved.addRemoteServer("cluster", "hpc.example", 22, "me", 0, "Pa55word!", "");
    EXPECT_EQ(saved.getRemoteServerPassword(id), QString("Pa55word!"));
    EXPECT_TRUE(saved.getStringParameterNameList("Remote.1").contains("Host"));
    // The password is kept apart from the pack, so saving the pack cannot carry it into the file.
    EXPECT_FALSE(saved.getStringParameterNameList("Remote.1").contains("Password"));
    saved.savePreferences("MORVEK", application);
    EXPECT_FALSE(holds(application, "Pa55word!"));
    EXPECT_TRUE(holds(application, "hpc.example"));
    // The service name joins organisation and application; the key has the form of a parameter
    // path with the server's id.
    EXPECT_EQ(store.secrets.value("MORVEK/" + application + "|Remote.1.Password"), QString("Pa55word!"));

    CPreferences loaded;
    loaded.loadPreferences("MORVEK", application);
    EXPECT_EQ(loaded.getRemoteServerHost(id), QString("hpc.example"));
    EXPECT_EQ(loaded.getRemoteServerPassword(id), QString("Pa55word!"));

    // An emptied password and a deleted server leave the store too.
    loaded.setRemoteServerPassword(id, "");
    // Saving is what brings the store up to date: an empty password removes the entry.
    loaded.savePreferences("MORVEK", application);
    EXPECT_TRUE(store.secrets.isEmpty());
    // This object still had the password in memory from before; deleting the server drops it there
    // as well.
    saved.deleteRemoteServer(id);
    EXPECT_EQ(saved.getRemoteServerPassword(id), QString());
}

TEST(CPreferencesRemote, WithoutASecretStoreThePasswordLivesForTheSession)
{
    CSwitchableSecretStore store;
    // From here on reads, writes and removals all report failure.
    store.answering = false;
    const QString application = storeName();
    CPreferences preferences;
    preferences.addRemoteServer("cluster", "hpc.example", 22, "me", 0, "Secret-1", "");
    preferences.savePreferences("MORVEK", application);
    EXPECT_EQ(preferences.getRemoteServerPassword(1), QString("Secret-1"));
    // A failed write to the secret store must not fall back to the settings file.
    EXPECT_FALSE(holds(application, "Secret-1"));

    CPreferences nextSession;
    nextSession.loadPreferences("MORVEK", application);
    // A new object can get the password neither from the file nor from the store, so it reads as
    // empty.
    EXPECT_EQ(nextSession.getRemoteServerPassword(1), QString());
}

TEST(CPreferencesRemote, LegacyPasswordIsMovedOnce)
{
    CSwitchableSecretStore store;
    const QString application = storeName();
    {
        // Builds settings with the password inside the pack itself. The block ends before the file
        // is searched because QSettings writes its changes out when it is destroyed.
        CDataPack legacy;
        legacy.setParameter("Remote.3.Host", QString("old.example"), QString());
        legacy.setParameter("Remote.3.Password", QString("Legacy-pw"), QString());
        QSettings settings(QSettings::UserScope, "MORVEK", application);
        settings.setValue("data", legacy.saveToByteArray());
    }
    // Shows that the search does find the password, without which the later check for its absence
    // would prove nothing.
    ASSERT_TRUE(holds(application, "Legacy-pw"));
    CPreferences preferences;
    // Loading alone does the move: the password goes to the secret store and the file is rewritten
    // without it, with no save call. The host stays in the pack.
    preferences.loadPreferences("MORVEK", application);
    EXPECT_EQ(preferences.getRemoteServerPassword(3), QString("Legacy-pw"));
    EXPECT_EQ(preferences.getRemoteServerHost(3), QString("old.example"));
    EXPECT_FALSE(holds(application, "Legacy-pw"));
    EXPECT_EQ(store.secrets.value("MORVEK/" + application + "|Remote.3.Password"), QString("Legacy-pw"));
    const QFile::Permissions permissions = QFile::permissions(QSettings(QSettings::UserScope, "MORVEK", application).fileName());
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::ReadOther));
}

TEST(CPreferencesRemote, PasswordIsAskedForAtConnectTimeOnlyWhenUnknown)
{
    CSwitchableSecretStore store;
    CPreferences preferences;
    preferences.addRemoteServer("c", "host.example", 22, "me", 0, "", "");
    // The reply is set up before the call, since the scripted prompt answers in place of a dialog.
    TestPrompt().answer(QString("typed"));
    QString password;
    ASSERT_TRUE(preferences.askRemoteServerPassword(1, nullptr, &password));
    EXPECT_EQ(password, QString("typed"));
    EXPECT_EQ(TestPrompt().lastCall().kind, QString("password"));
    EXPECT_EQ(TestPrompt().calls().size(), 1);
    ASSERT_TRUE(preferences.askRemoteServerPassword(1, nullptr, &password));
    // The second request is met from memory, so the number of prompts does not grow.
    EXPECT_EQ(TestPrompt().calls().size(), 1);
    // Typed answers are kept for the session only.
    preferences.savePreferences("MORVEK", storeName());
    // A typed password differs from one given to addRemoteServer: saving does not put it into the
    // secret store.
    EXPECT_TRUE(store.secrets.isEmpty());

    CPreferences other;
    other.addRemoteServer("c", "host.example", 22, "me", 0, "", "");
    TestPrompt().answerCancel();
    // Another object knows nothing of the typed password and asks again; a cancelled prompt makes
    // the call fail.
    EXPECT_FALSE(other.askRemoteServerPassword(1, nullptr, &password));
}
