// The remote file browser over a scripted connection: listing, navigation,
// servers, choosing paths, creating and deleting.

#include "common/CFakeRemoteConnection.h"
#include "common/CScriptedPrompt.h"
#include "framework/CPreferences.h"
#include "remote/CRemoteBrowser.h"
#include "remote/IRemoteConnection.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace
{
// Runs the static functions of CRemoteBrowser against a remote file system held in memory. A test
// fills the directories and files of m_pWorld, queues a handler with onDialog and then calls the
// browser, which runs the handler in place of a user before it returns. The handler therefore has
// to be queued before the call. What happened is read from three places: the returned path, the
// log of server calls in the world and the prompts recorded by TestPrompt().
class RemoteBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The preferences are shared by the whole program, and a browser opened with server -1
        // works through the servers it finds there, so a leftover entry would change the connects
        // and the location list.
        Preferences()->reset();
        m_pWorld = std::make_shared<SFakeRemoteWorld>();
        // The lambda takes this local copy by value and so shares ownership of the world. Naming
        // the member in it would capture the fixture's pointer instead.
        std::shared_ptr<SFakeRemoteWorld> world = m_pWorld;
        setRemoteConnectionFactory([world] { return new CFakeRemoteConnection(world); });
    }
    void TearDown() override
    {
        // The factory is global and holds this test's world, so it must not stay installed after
        // the fixture is gone.
        setRemoteConnectionFactory(nullptr);
        Preferences()->reset();
    }
    // An unreachable server still gets its entry in the preferences; only its id is left out of
    // the world's reachable set. The user, host and port given here come back in messages as
    // "u@host:22".
    qint64 addServer(const QString& name, bool reachable = true)
    {
        const qint64 id = Preferences()->addRemoteServer(name, "host", 22, "u", 1, "", "/key");
        if (reachable)
            m_pWorld->reachable.insert(id);
        return id;
    }
    // Runs the next browser dialog through the handler; the handler's answer is the dialog's result.
    void onDialog(const std::function<void(QDialog*)>& handler)
    {
        // The handler is copied because it runs later, when the argument of onDialog no longer
        // exists. Test locals it captures by reference are still alive, as the browser is called
        // from the same test.
        TestPrompt().answerDialog([handler](QDialog* dialog) {
            handler(dialog);
            // The result stays Rejected until something accepts the dialog, so a handler that only
            // looks around makes the browser return an empty path.
            return dialog->result();
        });
    }
    // Directories are told from files only by their bold font, so a bold item "B" is returned as
    // "B/" and a file "Z" as "Z".
    static QStringList entries(QDialog* dialog)
    {
        QStringList names;
        QListWidget* list = dialog->findChild<QListWidget*>("m_pList");
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text() + (list->item(i)->font().bold() ? "/" : "");
        return names;
    }
    // The name has to be the object name of a button in the dialog, because the result of
    // findChild is used without a test. A disabled button ignores the click.
    static void click(QDialog* dialog, const char* name) { dialog->findChild<QPushButton*>(name)->click(); }
    static QLineEdit* field(QDialog* dialog, const char* name) { return dialog->findChild<QLineEdit*>(name); }

    std::shared_ptr<SFakeRemoteWorld> m_pWorld;
};

TEST_F(RemoteBrowserTest, WithoutServersNothingIsShown)
{
    EXPECT_EQ(CRemoteBrowser::getOpenFileName(-1, nullptr, "Open", "", ""), QString());
    // The browser dialog itself counts as a call, so an empty list shows that neither it nor a
    // message was opened.
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    addServer("down", false);
    EXPECT_EQ(CRemoteBrowser::getExistingDirectory(-1, nullptr, "Open", ""), QString());
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

TEST_F(RemoteBrowserTest, DirectoriesComeFirstSortedByCharacterCodeAndHiddenNamesAreLeftOut)
{
    addServer("one");
    m_pWorld->directories["/"] = QStringList({"b", "B", ".h", "."});
    m_pWorld->files["/"] = QStringList({"a", "Z", ".profile"});
    QStringList shown;
    QString path;
    onDialog([&](QDialog* dialog) {
        shown = entries(dialog);
        path = field(dialog, "m_pPathE")->text();
    });
    EXPECT_EQ(CRemoteBrowser::getOpenFileName(-1, nullptr, "Open", "", ""), QString());
    // By character code 'B' (66) comes before 'b' (98) and 'Z' (90) before 'a' (97). The
    // directories form a group of their own, so "b/" still precedes "Z".
    EXPECT_EQ(shown, QStringList({"B/", "b/", "Z", "a"}));
    EXPECT_EQ(path, "/");
}

TEST_F(RemoteBrowserTest, AGivenServerIsTheOnlyOneTriedAndHidesTheLocations)
{
    const qint64 first = addServer("first", false);
    const qint64 second = addServer("second");
    bool treeHidden = false;
    onDialog([&](QDialog* dialog) { treeHidden = dialog->findChild<QTreeWidget*>("m_pLocationTree")->isHidden(); });
    CRemoteBrowser::getOpenFileName(second, nullptr, "Open", "", "");
    EXPECT_TRUE(treeHidden);
    // Only the given id is connected, although another server stands before it in the preferences.
    EXPECT_EQ(m_pWorld->calls.filter("connect"), QStringList(QString("connect %1").arg(second)));

    m_pWorld->calls.clear();
    int locations = 0;
    onDialog([&](QDialog* dialog) {
        treeHidden = dialog->findChild<QTreeWidget*>("m_pLocationTree")->isHidden();
        locations = dialog->findChild<QTreeWidget*>("m_pLocationTree")->topLevelItemCount();
    });
    CRemoteBrowser::getOpenFileName(-1, nullptr, "Open", "", "");
    EXPECT_FALSE(treeHidden);
    // The unreachable server is listed as a location too; failing to connect only moves the
    // browser on to the next one.
    EXPECT_EQ(locations, 2);
    EXPECT_EQ(m_pWorld->calls.filter("connect"),
              QStringList({QString("connect %1").arg(first), QString("connect %1").arg(second)}));
}

TEST_F(RemoteBrowserTest, SeveralQuotedNamesBecomeSeveralPaths)
{
    addServer("one");
    // Keys of the world are full paths ending in '/', while the names listed under them carry no
    // slash.
    m_pWorld->directories["/home/"] = QStringList("u");
    m_pWorld->files["/home/u/"] = QStringList({"a", "b", "c"});
    onDialog([&](QDialog* dialog) {
        field(dialog, "m_pFileNameE")->setText("\"a\" \"b\"");
        click(dialog, "m_pSelectB");
    });
    EXPECT_EQ(CRemoteBrowser::getOpenFileNames(-1, nullptr, "Open", "/home/u/", ""),
              QStringList({"/home/u/a", "/home/u/b"}));
}

TEST_F(RemoteBrowserTest, ChosenNamesWithBlanksQuotesAndBackslashesKeepTheirPaths)
{
    // A listing of one directory: each line's first letter its kind, the rest its name.
    QFile listing(TAVLO_TEST_DATA_DIR "/faults/remote/two-files-one-with-a-space.listing");
    ASSERT_TRUE(listing.open(QIODevice::ReadOnly | QIODevice::Text));
    // The letter 'd' sends a line to the directories of "/" and any other letter to its files;
    // mid(1) drops that letter.
    for (const QString& line : QString::fromUtf8(listing.readAll()).split('\n', Qt::SkipEmptyParts))
        (line.startsWith('d') ? m_pWorld->directories : m_pWorld->files)["/"].append(line.mid(1));
    // Checks the data file first, since the cases below rely on exactly these two names.
    ASSERT_EQ(m_pWorld->files["/"], QStringList({"my file.dat", "b.dat"}));
    m_pWorld->files["/"] << "say \"hi\"" << "back\\slash";
    addServer("one");

    struct SCase
    {
        QStringList chosen;
        // Paths come in the order of the list, not of the choice: "b.dat" sorts before "my
        // file.dat" whichever is named first.
        QStringList paths;
    };
    const SCase cases[] = {
        {{"my file.dat", "b.dat"}, {"/b.dat", "/my file.dat"}},
        {{"my file.dat"}, {"/my file.dat"}},
        {{"say \"hi\"", "back\\slash"}, {"/back\\slash", "/say \"hi\""}},
    };
    for (const SCase& c : cases) {
        TestPrompt().clear();
        QString shown;
        onDialog([&](QDialog* dialog) {
            QListWidget* list = dialog->findChild<QListWidget*>("m_pList");
            // Each item is set explicitly, so nothing but the case's names stays selected.
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setSelected(c.chosen.contains(list->item(i)->text()));
            shown = field(dialog, "m_pFileNameE")->text();
            click(dialog, "m_pSelectB");
        });
        EXPECT_EQ(CRemoteBrowser::getOpenFileNames(-1, nullptr, "Open", "", ""), c.paths) << shown.toStdString();
        // A name broken up on its way through the text field would be looked up in pieces and
        // reported as not found, so no message may appear.
        for (const SPromptCall& call : TestPrompt().calls())
            EXPECT_NE(call.kind, "message") << call.text.toStdString();
    }

    // What the field shows reads back as the names, and typed words between blanks are names too.
    EXPECT_EQ(CRemoteBrowser::splitFileNames(CRemoteBrowser::quoteFileName("a \"b\" \\c") + " plain  \"\" x"),
              QStringList({"a \"b\" \\c", "plain", "x"}));
}

TEST_F(RemoteBrowserTest, SelectingEntriesFillsTheFileNameField)
{
    addServer("one");
    m_pWorld->directories["/"] = QStringList("d");
    m_pWorld->files["/"] = QStringList({"a", "b", "c"});
    QStringList texts;
    onDialog([&](QDialog* dialog) {
        QListWidget* list = dialog->findChild<QListWidget*>("m_pList");
        list->item(0)->setSelected(true);
        texts << field(dialog, "m_pFileNameE")->text();
        for (int i = 1; i < 4; ++i) {
            list->item(i)->setSelected(true);
            texts << field(dialog, "m_pFileNameE")->text();
        }
    });
    CRemoteBrowser::getOpenFileNames(-1, nullptr, "Open", "", "");
    // Item 0 is the directory "d", which leaves the field empty. One file is shown bare, and
    // quotes appear from the second file on, when the names have to be told apart.
    EXPECT_EQ(texts, QStringList({"", "a", "\"a\" \"b\"", "\"a\" \"b\" \"c\""}));
}

TEST_F(RemoteBrowserTest, ASingleNameIsTakenAsTyped)
{
    addServer("one");
    m_pWorld->files["/"] = QStringList("my file");
    onDialog([&](QDialog* dialog) {
        field(dialog, "m_pFileNameE")->setText("my file");
        click(dialog, "m_pSelectB");
    });
    // The blank does not separate names here, unlike in splitFileNames, which would read "my" and
    // "file".
    EXPECT_EQ(CRemoteBrowser::getOpenFileName(-1, nullptr, "Open", "", ""), "/my file");
}

TEST_F(RemoteBrowserTest, ADirectoryIsChosenAsTheCurrentOneOrASelectedEntry)
{
    addServer("one");
    m_pWorld->directories["/"] = QStringList("work");
    m_pWorld->directories["/work/"] = QStringList("run");
    onDialog([&](QDialog* dialog) { click(dialog, "m_pSelectB"); });
    // With nothing selected the current directory is returned with its closing slash; a selected
    // entry, as below, comes without one.
    EXPECT_EQ(CRemoteBrowser::getExistingDirectory(-1, nullptr, "Directory", "/work"), "/work/");

    onDialog([&](QDialog* dialog) {
        dialog->findChild<QListWidget*>("m_pList")->item(0)->setSelected(true);
        click(dialog, "m_pSelectB");
    });
    EXPECT_EQ(CRemoteBrowser::getExistingDirectory(-1, nullptr, "Directory", "/work"), "/work/run");
}

TEST_F(RemoteBrowserTest, AStartPathNamingAFileOpensItsDirectory)
{
    addServer("one");
    m_pWorld->directories["/"] = QStringList("data");
    m_pWorld->files["/data/"] = QStringList("grid.xyz");
    QString directory;
    onDialog([&](QDialog* dialog) {
        directory = field(dialog, "m_pPathE")->text();
        // Nothing is typed before the click, so the file name must have been filled in from the
        // start path, whose outer blanks are dropped.
        click(dialog, "m_pSelectB");
    });
    EXPECT_EQ(CRemoteBrowser::getOpenFileName(-1, nullptr, "Open", " /data/grid.xyz ", ""), "/data/grid.xyz");
    EXPECT_EQ(directory, "/data/");
}

TEST_F(RemoteBrowserTest, MissingPathsAreReportedAndChangeNothing)
{
    addServer("one");
    m_pWorld->directories["/"] = QStringList("data");
    QString directory;
    onDialog([&](QDialog* dialog) {
        field(dialog, "m_pFileNameE")->setText("nothing");
        click(dialog, "m_pSelectB");
        field(dialog, "m_pPathE")->setText("/nowhere");
        click(dialog, "m_pChangePathB");
        // Asked of the browser and not read from the path field, where the rejected "/nowhere" was
        // typed.
        directory = static_cast<CRemoteBrowser*>(dialog)->getCurrentDirectory();
    });
    EXPECT_EQ(CRemoteBrowser::getOpenFileName(-1, nullptr, "Open", "/data", ""), QString());
    QStringList shown;
    for (const SPromptCall& call : TestPrompt().calls())
        if (call.kind == "message")
            shown << call.title + "|" + call.text;
    EXPECT_EQ(shown, QStringList({"Invalid Path|'/data/nothing' could not be found.",
                                  "Invalid Path|The entered path is not valid"}));
    EXPECT_EQ(directory, "/data/");
}

TEST_F(RemoteBrowserTest, SavingOverAnExistingFileAsksFirst)
{
    addServer("one");
    m_pWorld->files["/"] = QStringList("case.inp");
    int afterNo = -1;
    onDialog([&](QDialog* dialog) {
        field(dialog, "m_pFileNameE")->setText("case.inp");
        // The answer has to be queued before the click, because the question is asked while the
        // click is being handled.
        TestPrompt().answer(int(PromptButton::No));
        click(dialog, "m_pSelectB");
        // The start value -1 differs from Rejected, so the check below also proves that this line
        // ran. No keeps the dialog open for the second attempt.
        afterNo = dialog->result();
        TestPrompt().answer(int(PromptButton::Yes));
        click(dialog, "m_pSelectB");
    });
    EXPECT_EQ(CRemoteBrowser::getSaveFileName(-1, nullptr, "Save", "", ""), "/case.inp");
    EXPECT_EQ(afterNo, QDialog::Rejected);
    // Call 0 is the browser dialog, and calls 1 and 2 are the questions answered No and Yes.
    ASSERT_EQ(TestPrompt().calls().size(), 3);
    EXPECT_EQ(TestPrompt().calls().at(1).title, "Overwrite File");
    EXPECT_EQ(TestPrompt().calls().at(1).text, "'/case.inp' already exists. Would you like to replace it?");

    // A new name is taken without a question.
    TestPrompt().clear();
    onDialog([&](QDialog* dialog) {
        field(dialog, "m_pFileNameE")->setText("new.inp");
        click(dialog, "m_pSelectB");
    });
    EXPECT_EQ(CRemoteBrowser::getSaveFileName(-1, nullptr, "Save", "", ""), "/new.inp");
    EXPECT_EQ(TestPrompt().calls().size(), 1);
}

TEST_F(RemoteBrowserTest, BackAndForwardFollowPlacesAcrossServers)
{
    const qint64 first = addServer("first");
    const qint64 second = addServer("second");
    m_pWorld->directories["/"] = QStringList("a");
    m_pWorld->directories["/a/"] = QStringList("b");
    QStringList trail;
    onDialog([&](QDialog* dialog) {
        auto* browser = static_cast<CRemoteBrowser*>(dialog);
        QTreeWidget* tree = dialog->findChild<QTreeWidget*>("m_pLocationTree");
        QListWidget* list = dialog->findChild<QListWidget*>("m_pList");
        emit list->itemActivated(list->item(0));
        trail << browser->getCurrentDirectory();
        emit tree->itemClicked(tree->topLevelItem(1), 0);
        trail << browser->getCurrentDirectory();
        // Leaves only the connect caused by Back in the log, which shows that going back to a
        // place on another server connects to that server again.
        m_pWorld->calls.clear();
        click(dialog, "m_pBackB");
        trail << browser->getCurrentDirectory() + " " + m_pWorld->calls.filter("connect").join(",");
        click(dialog, "m_pForwardB");
        trail << browser->getCurrentDirectory();
        // Back on the first server it resumes where it was.
        emit tree->itemClicked(tree->topLevelItem(0), 0);
        trail << browser->getCurrentDirectory();
        click(dialog, "m_pUpB");
        trail << browser->getCurrentDirectory();
        // Moving up is a new step, so the places ahead are dropped and Forward is disabled.
        trail << QString::number(dialog->findChild<QPushButton*>("m_pForwardB")->isEnabled());
        m_pWorld->calls.clear();
        // A click on the location already open must ask nothing of the server, hence the final "0"
        // in the trail.
        emit tree->itemClicked(tree->topLevelItem(0), 0);
        trail << QString::number(m_pWorld->calls.size());
    });
    CRemoteBrowser::getOpenFileName(-1, nullptr, "Open", "", "");
    EXPECT_EQ(trail, QStringList({"/a/", "/", QString("/a/ connect %1").arg(first), "/", "/a/", "/", "0", "0"}));
    Q_UNUSED(second)
}

TEST_F(RemoteBrowserTest, NewAndDeleteWorkInTheCurrentDirectory)
{
    addServer("one");
    m_pWorld->directories["/"] = QStringList("d");
    m_pWorld->files["/"] = QStringList("f");
    onDialog([&](QDialog* dialog) {
        TestPrompt().answer(QString("x/y"));
        click(dialog, "m_pNewB");
        QListWidget* list = dialog->findChild<QListWidget*>("m_pList");
        // getOpenFileName opens the list for a single choice; both "d" and "f" have to be selected
        // for one delete.
        static_cast<CRemoteBrowser*>(dialog)->setIsMultipleSelection(true);
        list->selectAll();
        TestPrompt().answer(int(PromptButton::Yes));
        click(dialog, "m_pDeleteB");
    });
    m_pWorld->calls.clear();
    CRemoteBrowser::getOpenFileName(-1, nullptr, "Open", "", "");
    // One Yes covers both entries, and each is removed by the call for its kind: rmdir for the
    // directory, rm for the file.
    EXPECT_EQ(m_pWorld->calls.filter(QRegularExpression("^(mkdir|rm)")),
              QStringList({"mkdir /x/y 1", "rmdir /d", "rm /f"}));
}
// A listing waited for ends at Escape of the browser without a message, and nothing is chosen. A
// listing the link broke under is no empty folder: one message says the connection was lost.
TEST_F(RemoteBrowserTest, AListingEndsAtEscapeAndOneBrokenByTheLinkIsToldOnce)
{
    addServer("one");
    m_pWorld->directories["/"] = QStringList("data");
    m_pWorld->files["/data/"] = QStringList("grid.xyz");
    const struct
    {
        const char* name;
        bool escape;
        QStringList shown;
    } cases[] = {
        {"Escape", true, {}},
        {"a broken link",
         false,
         {"Connection Lost|The connection to u@host:22 was lost during the listing of /data/.\n"
          "The connection to host was lost"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPrompt().clear();
        m_pWorld->error.clear();
        // A value no listing gives, so that the empty list expected later proves the handler got
        // as far as reading the entries.
        QStringList listed{"not listed"};
        onDialog([&](QDialog* dialog) {
            bool pressed = false;
            if (c.escape)
                m_pWorld->duringCall = [&] {
                    // The hook can run again while the same listing is the last call, so the
                    // exchange lets Escape through only once.
                    if (m_pWorld->calls.last() == "list /data/" && !std::exchange(pressed, true))
                        QTest::keyClick(dialog, Qt::Key_Escape);
                };
            else
                m_pWorld->dropAt = "list /data/";
            field(dialog, "m_pPathE")->setText("/data");
            click(dialog, "m_pChangePathB");
            // The hook refers to locals of this handler and must be gone before they are.
            m_pWorld->duringCall = nullptr;
            listed = entries(dialog);
            // After a broken link the browser is still open and has to be closed here; Escape has
            // already ended it in the other case.
            if (!c.escape)
                click(dialog, "m_pCancelB");
        });
        m_pWorld->calls.clear();
        EXPECT_EQ(CRemoteBrowser::getOpenFileName(-1, nullptr, "Open", "", ""), QString());
        // The world does hold "grid.xyz" in this directory, so an empty list means that nothing of
        // the interrupted listing was shown.
        EXPECT_EQ(listed, QStringList());
        // Nothing was asked of the server after the listing.
        EXPECT_EQ(m_pWorld->calls.last(), "list /data/");
        QStringList shown;
        for (const SPromptCall& call : TestPrompt().calls())
            if (call.kind == "message")
                shown << call.title + "|" + call.text;
        EXPECT_EQ(shown, c.shown);
    }
}
}
