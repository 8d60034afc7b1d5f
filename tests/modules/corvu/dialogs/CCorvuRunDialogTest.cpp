// The Corvu "Start Run" dialog over a scripted remote computer: showing and
// writing the run settings, the checks of Start in their order, the
// continue/restart menu, grid uploads and browsing, and what happens while a
// remote call is waited for.

#include "common/CFakeRemoteConnection.h"
#include "common/CScriptedPrompt.h"
#include "common/WaitFor.h"
#include "framework/CItem.h"
#include "framework/CPreferences.h"
#include "framework/CSimulationManager.h"
#include "modules/corvu/dialogs/CCorvuRunDialog.h"
#include "modules/corvu/model/CCorvuSimulation.h"
#include "ui/widgets/CCustomDataWidget.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace
{
class CCorvuRunDialogTest : public ::testing::Test
{
public:
    // Preferences, simulations, prompts and the connection factory are global to the process, so
    // they are put into a known state before each test as well as after it. The folder is checked
    // first, since many tests write real files there.
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.isValid());
        Preferences()->reset();
        SimulationManager()->reset();
        TestPrompt().clear();
        m_pWorld = std::make_shared<SFakeRemoteWorld>();
        // The factory captures this local copy and not the fixture's member, so it keeps its world
        // alive on its own. The price is that a test which puts another world into m_pWorld must
        // install a new factory too, or new connections would still talk to the old world.
        std::shared_ptr<SFakeRemoteWorld> world = m_pWorld;
        setRemoteConnectionFactory([world] { return new CFakeRemoteConnection(world); });
        // The simulation is registered with SimulationManager and nothing in the fixture deletes
        // it. After a reset of the manager the pointer and m_nId must both be set again before
        // they are used.
        m_pSimulation = new CCorvuSimulation;
        m_nId = SimulationManager()->addSimulation(m_pSimulation, 1);
    }
    void TearDown() override
    {
        // The dialog goes first, while the simulation it is bound to and the connection factory
        // are still in place.
        m_pDialog.reset();
        SimulationManager()->reset();
        setRemoteConnectionFactory(nullptr);
        Preferences()->reset();
        TestPrompt().clear();
    }

    // Makes a fresh dialog and binds it to the current simulation; a dialog from an earlier call
    // is destroyed by the assignment. The dialog is not shown, which is enough for clicks and
    // edits. Tests that need a visible window call show() themselves.
    CCorvuRunDialog& open()
    {
        m_pDialog = std::make_unique<CCorvuRunDialog>();
        m_pDialog->setSimulationId(m_nId);
        return *m_pDialog;
    }
    // Finds a widget of the dialog by object name. A missing widget is recorded as a failure with
    // its name and null is returned; an ASSERT is not possible here, as gtest allows it only in
    // functions returning void.
    template <class T>
    T* child(const char* name) const
    {
        T* widget = m_pDialog->findChild<T*>(name);
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    // Asks whether the widget would be seen if the dialog were shown. Plain isVisible() would be
    // false for every widget of a dialog that is not on screen.
    bool shown(const char* name) const { return child<QWidget>(name)->isVisibleTo(m_pDialog.get()); }
    void click(const char* name) const { child<QPushButton>(name)->click(); }
    // Enters text as a user who then leaves the field. QLineEdit::setText() does not emit
    // editingFinished, so the signal is sent by hand; without it a handler waiting for the end of
    // the edit would not run.
    void type(const char* name, const QString& text) const
    {
        auto* edit = child<QLineEdit>(name);
        edit->setText(text);
        emit edit->editingFinished();
    }
    // Adds a Corvu block (item type 0) with the given name and local grid path. The path need not
    // exist, and tests use that to leave out the size comparison. Several tests count on
    // getItemList(0).first() being the block added first.
    CItem* addBlock(const QString& name, const QString& grid)
    {
        CItem* block = m_pSimulation->getItem(m_pSimulation->createItem(0, -1, false, -1, -1, 0), 0);
        block->setName(name, 0);
        block->setGridAbsoluteFileName(grid);
        return block;
    }
    // Registers a server and returns its id. Only the name varies: user, host and port are fixed,
    // so messages name every server as u@host:22. Whether a connect succeeds is decided by the id
    // being in the world's reachable set, not by the preferences.
    qint64 addServer(const QString& name, bool reachable = true)
    {
        const qint64 id = Preferences()->addRemoteServer(name, "host", 22, "u", 1, "", "/key");
        if (reachable)
            m_pWorld->reachable.insert(id);
        return id;
    }
    // A remote run on one reachable server with a working directory, solver and grid that all exist there.
    qint64 makeRemote()
    {
        // This is the starting point that passes every remote check of Start, so a test can spoil
        // a single thing and know what caused the refusal.
        const qint64 server = addServer("n1");
        m_pSimulation->setParameter("Run.IsRemoteServer", true, false);
        m_pSimulation->setRemoteServerIdList({server});
        m_pSimulation->setRemoteServerProcessCountList({6});
        m_pSimulation->setWorkingDirectory("/scratch/case");
        m_pSimulation->setSolverPath("/opt/corvu");
        // The key is the parent folder with its slash and the value lists the folders in it, so
        // this entry makes /scratch/case exist.
        m_pWorld->directories["/scratch/"] = QStringList("case");
        m_pWorld->addFile("/opt/corvu");
        m_pWorld->addFile("/scratch/grids/block1.cgns");
        // The local path points to no file, so there is no local size to compare and Start asks
        // only once about the remote grid. makeRemoteWithLocalGrid() adds the second question.
        addBlock("block1", "/data/block1.cgns")->setGridRemoteFileName("/scratch/grids/block1.cgns");
        return server;
    }
    QString localPath(const QString& name) const { return m_Folder.filePath(name); }
    // makeRemote with the block's local grid a file of 100 bytes, its remote copy of the same size.
    void makeRemoteWithLocalGrid()
    {
        makeRemote();
        QFile local(localPath("block1.cgns"));
        ASSERT_TRUE(local.open(QIODevice::WriteOnly));
        local.write(QByteArray(100, 'g'));
        // Closing flushes the 100 bytes to disk; the size on disk is what the dialog compares with
        // the remote one.
        local.close();
        m_pSimulation->getItemList(0).first()->setGridAbsoluteFileName(local.fileName());
        // The fake world does not derive sizes from the local file, so the matching size is given
        // by hand. Changing this number alone is enough to make the remote copy look cut short.
        m_pWorld->sizes["/scratch/grids/block1.cgns"] = 100;
    }
    // A local run in the scratch folder with an executable stand-in solver.
    void makeLocal()
    {
        QFile solver(localPath("corvu"));
        ASSERT_TRUE(solver.open(QIODevice::WriteOnly));
        solver.close();
        // The owner's execute bit is what sets this empty file apart from a plain one:
        // LocalStartChecksPathKinds shows that a file without it is refused as solver.
        solver.setPermissions(solver.permissions() | QFileDevice::ExeOwner);
        m_pSimulation->setWorkingDirectory(m_Folder.path());
        m_pSimulation->setSolverPath(localPath("corvu"));
    }
    // Gives the line edit of a grid table cell, column 0 holding the local file and column 1 the
    // remote one. Null means that the row or column has no custom cell widget.
    QLineEdit* cellEdit(int row, int column) const
    {
        auto* cell = qobject_cast<CCustomDataWidget*>(child<QTableWidget>("m_pLocalRemoteGridTable")->cellWidget(row, column));
        return cell ? cell->getLineEdit(0) : nullptr;
    }
    // Presses the button inside a grid table cell: in column 0 it uploads the local grid, in
    // column 1 it browses for a remote one. A failed ASSERT leaves only this helper, so the
    // calling test still runs on.
    void clickCell(int row, int column) const
    {
        auto* cell = qobject_cast<CCustomDataWidget*>(child<QTableWidget>("m_pLocalRemoteGridTable")->cellWidget(row, column));
        ASSERT_TRUE(cell);
        QPushButton* button = cell->findChild<QPushButton*>();
        ASSERT_TRUE(button);
        button->click();
    }
    // Joins title and text of the latest prompt, so that one comparison covers both. It tells
    // nothing about earlier prompts; tests that expect a single message also check the number of
    // calls.
    QString lastMessage() const { return TestPrompt().lastCall().title + " / " + TestPrompt().lastCall().text; }

    QTemporaryDir m_Folder;
    std::shared_ptr<SFakeRemoteWorld> m_pWorld;
    CCorvuSimulation* m_pSimulation = nullptr;
    qint64 m_nId = -1;
    std::unique_ptr<CCorvuRunDialog> m_pDialog;
};
} // namespace

// Covers the two directions of binding on an untouched simulation: showing defaults must store
// nothing, while each change of a widget must reach the simulation at once, without waiting for
// Start.
TEST_F(CCorvuRunDialogTest, NewSimulationShowsDefaultsAndTheServerChoiceLaysOutAndStoresAtOnce)
{
    open();
    EXPECT_EQ(m_pDialog->windowTitle(), "Start Run");
    EXPECT_EQ(child<QComboBox>("m_pParallelMethodCB")->currentText(), "MPI");
    EXPECT_EQ(child<QSpinBox>("m_pProcessCountE")->value(), 1);
    EXPECT_EQ(child<QComboBox>("m_pPerformanceBalanceCB")->currentText(), "Balanced");
    EXPECT_EQ(child<QComboBox>("m_pServerCB")->currentText(), "Local");
    // The number in the remote entry is the total over the chosen servers, hence 0 while none is
    // chosen.
    EXPECT_EQ(child<QComboBox>("m_pServerCB")->itemText(1), "Remote (0 processes)");
    EXPECT_EQ(child<QLineEdit>("m_pWorkingDirectoryE")->placeholderText(), "Not Set");
    EXPECT_EQ(child<QLineEdit>("m_pSolverPathE")->placeholderText(), "Not Set");
    EXPECT_TRUE(shown("m_pProcessCountE") && shown("m_pProcessCountT"));
    EXPECT_FALSE(shown("m_pThreadE") || shown("m_pThreadT"));
    EXPECT_FALSE(child<QPushButton>("m_pServerB")->isEnabled());
    EXPECT_FALSE(shown("m_pLocalRemoteGridTable"));
    // Showing the settings stored nothing.
    EXPECT_TRUE(m_pSimulation->getDataPack("Run").isEmpty());

    child<QComboBox>("m_pServerCB")->setCurrentIndex(1);
    EXPECT_TRUE(m_pSimulation->getParameterBool("Run.IsRemoteServer", false));
    // With remote servers the process counts belong to the individual servers, so the dialog's own
    // count is hidden and the server button and the grid table come into use.
    EXPECT_FALSE(shown("m_pProcessCountE"));
    EXPECT_TRUE(child<QPushButton>("m_pServerB")->isEnabled());
    EXPECT_TRUE(shown("m_pLocalRemoteGridTable"));

    // The spin box is hidden at this point, but setting its value still stores it: hiding a field
    // does not cut it off from the simulation.
    child<QSpinBox>("m_pProcessCountE")->setValue(12);
    child<QComboBox>("m_pPerformanceBalanceCB")->setCurrentIndex(2);
    child<QSpinBox>("m_pThreadE")->setValue(3);
    // The second argument is the value returned when nothing is stored, so a result of 12 against
    // a default of 1 shows that the entry exists.
    EXPECT_EQ(m_pSimulation->getParameterInt("Run.ProcessCount", 1), 12);
    EXPECT_EQ(m_pSimulation->getParameterInt("Run.PerformanceBalance", 1), 2);
    EXPECT_EQ(m_pSimulation->getParameterInt("Run.ThreadPerRank", 1), 3);
    child<QSpinBox>("m_pProcessCountE")->setValue(1);
    // Reading with the odd default 77 tells a stored 1 from no entry at all. Going back to the
    // default of 1 removes the entry, so 77 comes back.
    EXPECT_EQ(m_pSimulation->getParameterInt("Run.ProcessCount", 77), 77);

    // Cancel keeps what was changed, as no undo step.
    type("m_pWorkingDirectoryE", " /w ");
    click("m_pCancelB");
    EXPECT_EQ(m_pDialog->result(), QDialog::Rejected);
    // The blanks around the path survive, so the field is stored as typed and not trimmed. Cancel
    // rejects the dialog but takes back none of the changes.
    EXPECT_EQ(m_pSimulation->getWorkingDirectory(), " /w ");
    EXPECT_EQ(m_pSimulation->getParameterInt("Run.PerformanceBalance", 1), 2);
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);
}

// Opens the dialog on values it cannot show faithfully, a deleted server and a count above the
// spin box's maximum, and checks that merely showing them leaves the simulation as it was.
TEST_F(CCorvuRunDialogTest, BindingShowsStoredValuesWithoutWritingBack)
{
    const qint64 kept = addServer("a");
    const qint64 removed = addServer("b");
    // Deleting the server from the preferences leaves its id and its 8 processes in the
    // simulation's own lists, which are set just below.
    Preferences()->deleteRemoteServer(removed);
    m_pSimulation->setRemoteServerIdList({kept, removed});
    m_pSimulation->setRemoteServerProcessCountList({4, 8});
    m_pSimulation->setParameter("Run.ProcessCount", qint64(20000), qint64(1));
    m_pSimulation->setParameter("Run.PerformanceBalance", qint64(0), qint64(1));
    m_pSimulation->setParameter("Run.IsRemoteServer", true, false);
    m_pSimulation->setWorkingDirectory("/w");
    // A snapshot of the whole simulation, taken before the dialog exists, catches a write to any
    // setting and not just to those checked by name.
    const QByteArray before = m_pSimulation->saveToByteArray();
    open();
    // The total is 4 and not 4 + 8 = 12, because the processes of a server that is no longer in
    // the preferences are left out.
    EXPECT_EQ(child<QComboBox>("m_pServerCB")->itemText(1), "Remote (4 processes)");
    EXPECT_EQ(child<QComboBox>("m_pServerCB")->currentIndex(), 1);
    EXPECT_EQ(child<QComboBox>("m_pPerformanceBalanceCB")->currentText(), "Low memory & speed");
    // The spin box clamps the stored 20000 to its maximum of 10000. If filling the widget were
    // taken for a user's edit, the clamped number would overwrite the stored one, which the next
    // checks rule out.
    EXPECT_EQ(child<QSpinBox>("m_pProcessCountE")->value(), 10000);
    EXPECT_EQ(child<QLineEdit>("m_pWorkingDirectoryE")->text(), "/w");
    EXPECT_EQ(m_pSimulation->getParameterInt("Run.ProcessCount", 1), 20000);
    EXPECT_EQ(m_pSimulation->saveToByteArray(), before);

    // With only the removed server chosen, no server counts.
    m_pSimulation->setRemoteServerIdList({removed});
    // The two lists belong together by position, so the count list is cut to one entry along with
    // the id list. Start reads both at the click, although the dialog was opened before the
    // change.
    m_pSimulation->setRemoteServerProcessCountList({8});
    click("m_pStartB");
    EXPECT_EQ(lastMessage(), "Invalid Servers / Please set the remote server(s)");
    EXPECT_NE(m_pDialog->result(), QDialog::Accepted);
}

// Each case begins with a setup that would start and spoils one part of it, so the expected
// message can only come from the check of that part.
TEST_F(CCorvuRunDialogTest, RemoteStartChecksInOrder)
{
    struct SCase
    {
        const char* name;
        std::function<void(CCorvuRunDialogTest&)> spoil;
        QString message;
    };
    // The table follows the order of the checks in Start: servers, process counts, connection,
    // working directory, solver, then the grids with existence before size.
    const QVector<SCase> cases = {
        {"no server", [](CCorvuRunDialogTest& t) { t.m_pSimulation->setRemoteServerIdList({}); },
         "Invalid Servers / Please set the remote server(s)"},
        {"counts of 0", [](CCorvuRunDialogTest& t) { t.m_pSimulation->setRemoteServerProcessCountList({0}); },
         "Invalid Process / Please set a valid process count"},
        {"unreachable", [](CCorvuRunDialogTest& t) { t.m_pWorld->reachable.clear(); },
         "Connection / Failed to connect to remote server u@host:22"},
        {"empty directory", [](CCorvuRunDialogTest& t) { t.m_pSimulation->setWorkingDirectory(""); },
         "Working Directory / Please set a valid working directory"},
        {"missing directory", [](CCorvuRunDialogTest& t) { t.m_pSimulation->setWorkingDirectory("/nowhere"); },
         "Working Directory / Please set a valid working directory"},
        {"directory as solver", [](CCorvuRunDialogTest& t) { t.m_pSimulation->setSolverPath("/scratch/case"); },
         "Solver Path / Please set a valid solver path"},
        {"missing grid",
         [](CCorvuRunDialogTest& t) { t.m_pSimulation->getItemList(0).first()->setGridRemoteFileName("/g/x.cgns"); },
         "Invalid Grid / Failed to locate remote grid file '/g/x.cgns'"},
        {"grid never uploaded",
         [](CCorvuRunDialogTest& t) { t.m_pSimulation->getItemList(0).first()->setGridRemoteFileName(""); },
         "Invalid Grid / Failed to locate remote grid file ''"},
        // A remote copy cut short by a broken upload is never run on.
        {"remote grid of another size",
         [](CCorvuRunDialogTest& t) {
             // Gives the block a local file of 100 bytes against a remote size of 60. Without a
             // real local file the size would not be compared and the case would start.
             QFile local(t.localPath("block1.cgns"));
             ASSERT_TRUE(local.open(QIODevice::WriteOnly));
             local.write(QByteArray(100, 'g'));
             local.close();
             t.m_pSimulation->getItemList(0).first()->setGridAbsoluteFileName(local.fileName());
             t.m_pWorld->sizes["/scratch/grids/block1.cgns"] = 60;
         },
         QString("Invalid Grid / The remote grid file '/scratch/grids/block1.cgns' on u@host:22 holds 60 bytes, but "
                 "its local file %1 holds 100: upload the grid again")
             .arg(localPath("block1.cgns"))},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every case gets a new simulation, new preferences and a new world, so that nothing
        // spoiled before is carried along. The factory has to be replaced with the world, since
        // the old one still holds the previous world.
        SimulationManager()->reset();
        m_pSimulation = new CCorvuSimulation;
        m_nId = SimulationManager()->addSimulation(m_pSimulation, 1);
        Preferences()->reset();
        m_pWorld = std::make_shared<SFakeRemoteWorld>();
        std::shared_ptr<SFakeRemoteWorld> world = m_pWorld;
        setRemoteConnectionFactory([world] { return new CFakeRemoteConnection(world); });
        makeRemote();
        // Spoiling comes after makeRemote(), which would otherwise set the broken part right
        // again, and before open(), so the dialog shows the broken state from the start.
        c.spoil(*this);
        TestPrompt().clear();
        open();
        // Start writes this flag when it accepts, and writes false when there is nothing to
        // continue. Setting it to true beforehand makes it visible below if a refused Start
        // touched it.
        m_pSimulation->setIsContinueSimulation(true);
        click("m_pStartB");
        EXPECT_EQ(lastMessage(), c.message);
        // Exactly one prompt proves that Start stops at the first failed check and does not report
        // the rest.
        EXPECT_EQ(TestPrompt().calls().size(), 1);
        EXPECT_NE(m_pDialog->result(), QDialog::Accepted);
        EXPECT_TRUE(m_pSimulation->getIsContinueSimulation());
    }
}

// The link breaks under each remote check of Start in turn: what the check got is no answer, so
// Start stops there, says which check the lost connection interrupted, and nothing is accepted.
TEST_F(CCorvuRunDialogTest, ALinkBrokenUnderARemoteCheckStopsStartAndNamesTheCheck)
{
    // Each case names the call under which the link drops; skip is the number of equal calls let
    // through before that. The grid path needs it because it is asked twice: with skip 0 the
    // search for the file breaks, with skip 1 the comparison of its size.
    const struct
    {
        const char* call;
        int skip;
        QString step;
    } cases[] = {
        {"pathInfo /scratch/case/", 0, "the check of the working directory"},
        {"pathInfo /opt/corvu", 0, "the check of the solver path"},
        {"pathInfo /scratch/grids/block1.cgns", 0, "the check of the remote grid file '/scratch/grids/block1.cgns'"},
        {"pathInfo /scratch/grids/block1.cgns", 1,
         "the check of the size of the remote grid file '/scratch/grids/block1.cgns'"},
        {"pathInfo /scratch/case/save", 0, "the check of the saved results in /scratch/case/save"},
        {"list /scratch/case/save", 0, "the check of the saved results in /scratch/case/save"},
    };
    // A local grid that exists is needed here, since otherwise the second question about the grid,
    // the one for its size, would never be asked.
    makeRemoteWithLocalGrid();
    // A save folder with a file of the first block's name makes Start go on to its last two remote
    // calls, so that these can be broken as well.
    m_pWorld->directories["/scratch/case/"] = QStringList("save");
    m_pWorld->files["/scratch/case/save"] = QStringList("block1.sol");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.call);
        // The simulation and the world are shared by all the cases, so the call list and the error
        // text are cleared to keep one break out of the next case's expectations.
        m_pWorld->calls.clear();
        m_pWorld->error.clear();
        m_pWorld->dropAt = c.call;
        m_pWorld->dropSkip = c.skip;
        m_pSimulation->setIsContinueSimulation(true);
        TestPrompt().clear();
        open();
        click("m_pStartB");
        EXPECT_EQ(TestPrompt().calls().size(), 1);
        EXPECT_EQ(lastMessage(), QString("Connection Lost / The connection to u@host:22 was lost during %1: "
                                         "nothing was started.\nThe connection to host was lost")
                                     .arg(c.step));
        // Nothing was asked of the server after the broken call.
        EXPECT_EQ(m_pWorld->calls.last(), c.call);
        EXPECT_NE(m_pDialog->result(), QDialog::Accepted);
        EXPECT_TRUE(m_pSimulation->getIsContinueSimulation());
    }
    // The same checks over a link that holds start.
    TestPrompt().answer("Restart Simulation");
    open();
    click("m_pStartB");
    EXPECT_EQ(m_pDialog->result(), QDialog::Accepted);
    // The flag was true before, so false shows that the answer Restart was carried out.
    EXPECT_FALSE(m_pSimulation->getIsContinueSimulation());
}

// A remote grid of the local file's size starts; blocks of one grid file look for it each, and
// compare its size once.
TEST_F(CCorvuRunDialogTest, ARemoteGridOfTheLocalSizeStarts)
{
    makeRemoteWithLocalGrid();
    open();
    click("m_pStartB");
    // There is no save folder, hence no question about continuing, and a run that passes all
    // checks is accepted without any prompt.
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    EXPECT_EQ(m_pDialog->result(), QDialog::Accepted);

    // The second block has both the same local file and the same remote file as the first, which
    // is what lets the size be compared just once.
    addBlock("block2", localPath("block1.cgns"))->setGridRemoteFileName("/scratch/grids/block1.cgns");
    open();
    m_pWorld->calls.clear();
    click("m_pStartB");
    EXPECT_EQ(m_pDialog->result(), QDialog::Accepted);
    // Two blocks each look for the file, which makes 2 calls, and one size comparison serves both,
    // so 3 in all. Comparing the size for each block would make 4.
    EXPECT_EQ(m_pWorld->calls.filter("pathInfo /scratch/grids/block1.cgns").size(), 3);
}

// Follows a complete remote Start up to the menu and pins down every call made to the server, with
// its order.
TEST_F(CCorvuRunDialogTest, RemoteStartChecksTheSlashedDirectoryAndOffersToContinue)
{
    const qint64 server = makeRemote();
    m_pWorld->directories["/scratch/case/"] = QStringList("save");
    // The first block is called block1, so two of the three names belong to it and notes.txt does
    // not. Finding such names brings up the menu.
    m_pWorld->files["/scratch/case/save"] = QStringList({"notes.txt", "block1.sol", "block1.old"});
    open();
    // The answer is queued before the click, because the menu opens and must be answered while the
    // click is still being handled.
    TestPrompt().answer("Continue Simulation");
    click("m_pStartB");
    EXPECT_EQ(m_pDialog->result(), QDialog::Accepted);
    EXPECT_TRUE(m_pSimulation->getIsContinueSimulation());
    EXPECT_EQ(TestPrompt().lastCall().kind, "menu");
    EXPECT_EQ(TestPrompt().lastCall().options, QStringList({"Continue Simulation", "Restart Simulation"}));
    // A single connection serves all the checks. The working directory is asked about with a slash
    // added, although it was typed without one, and the grid appears once because its local file
    // does not exist.
    EXPECT_EQ(m_pWorld->calls,
              QStringList({QString("connect %1").arg(server), "pathInfo /scratch/case/", "pathInfo /opt/corvu",
                           "pathInfo /scratch/grids/block1.cgns", "pathInfo /scratch/case/save",
                           "list /scratch/case/save"}));
    // The paths are stored as typed.
    EXPECT_EQ(m_pSimulation->getWorkingDirectory(), "/scratch/case");
}

// Covers paths that exist but are of the wrong kind, besides missing and empty ones: a file is no
// working directory, and a folder or a file without execute permission is no solver.
TEST_F(CCorvuRunDialogTest, LocalStartChecksPathKinds)
{
    makeLocal();
    QFile plain(localPath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Every row leaves the other path valid, apart from the solver in the last two kinds of
    // refusal, so the message names the path that the row is about.
    const struct
    {
        const char* name;
        QString directory;
        QString solver;
        QString message;
    } cases[] = {
        {"file as directory", localPath("plain"), localPath("corvu"),
         "Working Directory / Please set a valid working directory"},
        {"missing directory", localPath("none"), localPath("corvu"),
         "Working Directory / Please set a valid working directory"},
        {"line break in directory", m_Folder.path() + "\n", localPath("corvu"),
         "Working Directory / Please set a valid working directory"},
        {"empty solver", m_Folder.path(), "", "Solver Path / Please set a valid solver path"},
        {"directory as solver", m_Folder.path(), m_Folder.path(), "Solver Path / Please set a valid solver path"},
        {"solver not executable", m_Folder.path(), localPath("plain"),
         "Solver Path / Please set a valid solver path"},
    };
    open();
    // All cases use one dialog: a refused Start leaves it open and usable, and the next paths
    // typed into it count.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestPrompt().clear();
        type("m_pWorkingDirectoryE", c.directory);
        type("m_pSolverPathE", c.solver);
        click("m_pStartB");
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_NE(m_pDialog->result(), QDialog::Accepted);
    }
    // A local Start never turns to the remote side, not even to connect.
    EXPECT_TRUE(m_pWorld->calls.isEmpty());
    TestPrompt().clear();
    type("m_pWorkingDirectoryE", m_Folder.path());
    type("m_pSolverPathE", localPath("corvu"));
    click("m_pStartB");
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    // The same dialog that refused every case accepts once both paths are valid, so no refusal
    // sticks.
    EXPECT_EQ(m_pDialog->result(), QDialog::Accepted);
}

TEST_F(CCorvuRunDialogTest, SavedResultsOfTheFirstBlockAskToContinueOrRestart)
{
    makeLocal();
    // Results are looked for in the folder named save inside the working directory, the same place
    // as in a remote run.
    ASSERT_TRUE(QDir(m_Folder.path()).mkpath("save"));
    QFile saved(localPath("save/block1.sol"));
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.close();
    addBlock("block1", "/data/block1.cgns");
    // A second block without saved results shows that the question depends on the first block
    // alone.
    addBlock("other", "/data/other.cgns");

    // Dismissing the menu leaves the dialog open with nothing set.
    m_pSimulation->setIsContinueSimulation(true);
    open();
    click("m_pStartB");
    // No answer was queued, so the scripted prompt counts as dismissed. That is a third outcome
    // beside continue and restart: it must neither close the dialog nor change the flag.
    EXPECT_EQ(TestPrompt().lastCall().kind, "menu");
    EXPECT_NE(m_pDialog->result(), QDialog::Accepted);
    EXPECT_TRUE(m_pSimulation->getIsContinueSimulation());

    TestPrompt().answer("Restart Simulation");
    // The dialog is still the one whose menu was dismissed, so a user can press Start again and
    // choose this time.
    click("m_pStartB");
    EXPECT_EQ(m_pDialog->result(), QDialog::Accepted);
    EXPECT_FALSE(m_pSimulation->getIsContinueSimulation());

    // No entry of the first block's name: no menu, restart.
    m_pSimulation->getItemList(0).first()->setName("wing", 0);
    // Set to true again so that the false at the end has to come from Start itself, which picks a
    // restart without asking when no results match.
    m_pSimulation->setIsContinueSimulation(true);
    TestPrompt().clear();
    open();
    click("m_pStartB");
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    EXPECT_EQ(m_pDialog->result(), QDialog::Accepted);
    EXPECT_FALSE(m_pSimulation->getIsContinueSimulation());

    // An empty first name would match "." and ".." of an empty save folder.
    ASSERT_TRUE(QFile::remove(localPath("save/block1.sol")));
    // With its only file removed the save folder is empty but still exists, so a match could come
    // only from the folder's own entries.
    m_pSimulation->getItemList(0).first()->setName("", 0);
    open();
    click("m_pStartB");
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    EXPECT_EQ(m_pDialog->result(), QDialog::Accepted);
}

TEST_F(CCorvuRunDialogTest, UploadPutsTheGridIntoTheGridsFolder)
{
    const qint64 server = addServer("n1");
    m_pSimulation->setParameter("Run.IsRemoteServer", true, false);
    m_pSimulation->setRemoteServerIdList({server});
    m_pSimulation->setRemoteServerProcessCountList({2});
    m_pSimulation->setWorkingDirectory("/home/u/run");
    // Only /home/u/run exists on the server. The grids folder inside it is absent, so the upload
    // has to make it.
    m_pWorld->directories["/home/u/"] = QStringList("run");
    CItem* block = addBlock("wing", "/data/grids/wing.cgns");
    open();
    EXPECT_EQ(child<QTableWidget>("m_pLocalRemoteGridTable")->rowCount(), 1);
    EXPECT_EQ(cellEdit(0, 0)->text(), "/data/grids/wing.cgns");
    EXPECT_TRUE(cellEdit(0, 0)->isReadOnly());
    // While no remote file is stored, the remote cell shows the local path as a greyed hint and
    // not as text, so the hint cannot be taken for a stored value.
    EXPECT_EQ(cellEdit(0, 1)->placeholderText(), "/data/grids/wing.cgns");
    EXPECT_FALSE(cellEdit(0, 1)->isReadOnly());
    const char* tips[] = {"Upload to working directory", "Browse grid file"};
    for (int column = 0; column < 2; ++column)
    {
        QWidget* cell = child<QTableWidget>("m_pLocalRemoteGridTable")->cellWidget(0, column);
        QPushButton* button = cell ? cell->findChild<QPushButton*>() : nullptr;
        ASSERT_TRUE(button);
        EXPECT_EQ(button->toolTip(), tips[column]);
        // Asks for real pixels, because a QIcon built from a file that cannot be found is not null
        // itself yet yields a null pixmap.
        EXPECT_FALSE(button->icon().pixmap(16, 16).isNull()) << column;
    }

    clickCell(0, 0);
    EXPECT_TRUE(TestPrompt().calls().isEmpty()) << lastMessage().toStdString();
    // The working directory is confirmed before the folder is made, and the folder is made before
    // the file is sent. A failure at one step thus leaves the later ones undone.
    EXPECT_EQ(m_pWorld->calls,
              QStringList({QString("connect %1").arg(server), "pathInfo /home/u/run/", "mkdir /home/u/run/grids 0",
                           "upload /data/grids/wing.cgns /home/u/run/grids/wing.cgns 1"}));
    // The remote name is the working directory, then grids, then the bare file name: /home/u/run
    // and /data/grids/wing.cgns give /home/u/run/grids/wing.cgns. The local folder plays no part.
    EXPECT_EQ(block->getGridRemoteFileName(), "/home/u/run/grids/wing.cgns");
    EXPECT_EQ(cellEdit(0, 1)->text(), "/home/u/run/grids/wing.cgns");
    // The new remote path is stored in the block without an undo step, like the other settings of
    // this dialog.
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);

    // Text typed into the remote cell is not stored.
    cellEdit(0, 1)->setText("/typed");
    emit cellEdit(0, 1)->editingFinished();
    EXPECT_EQ(block->getGridRemoteFileName(), "/home/u/run/grids/wing.cgns");
}

// A grid made of a layout file: the layout and every CGNS file it names go to the grids folder, each
// where the layout names it (a sub-folder made first); Start looks for each and compares its size; a
// layout naming a file that is missing or lies outside its folder is not sent, with the reason.
TEST_F(CCorvuRunDialogTest, ALayoutGridSendsEveryCgnsFileItNamesAndStartChecksEach)
{
    makeRemote();
    // One CGNS file lives in a sub-folder, so the test can tell whether the relative path is kept
    // on the server or flattened to the file name.
    ASSERT_TRUE(QDir(m_Folder.path()).mkpath("parts"));
    // Writes a file into the scratch folder, replacing an older one of that name. The file is
    // closed and flushed when the lambda returns, before the dialog reads it.
    const auto write = [this](const QString& name, const QByteArray& bytes) {
        QFile file(localPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // After the header line each line names one CGNS file relative to the layout's own folder.
    write("run-t1.fvlayout", "FIELDVIEW LAYOUT 1\nrun-t1-0.cgns\nparts/run-t1-1.cgns\n");
    write("run-t1-0.cgns", QByteArray(100, 'a'));
    write("parts/run-t1-1.cgns", QByteArray(50, 'b'));
    CItem* block = m_pSimulation->getItemList(0).first();
    block->setGridAbsoluteFileName(localPath("run-t1.fvlayout"));
    const QString grids = "/scratch/case/grids/";
    open();
    m_pWorld->calls.clear();
    clickCell(0, 0);
    EXPECT_TRUE(TestPrompt().calls().isEmpty()) << lastMessage().toStdString();
    // Only the calls that change the server are compared. Both folders are made before anything is
    // sent; then come the layout and its CGNS files in the order in which it names them.
    EXPECT_EQ(m_pWorld->calls.filter(QRegularExpression("^(mkdir|upload) ")),
              QStringList({"mkdir /scratch/case/grids 0", "mkdir /scratch/case/grids/parts 1",
                           QString("upload %1 %2run-t1.fvlayout 1").arg(localPath("run-t1.fvlayout"), grids),
                           QString("upload %1 %2run-t1-0.cgns 1").arg(localPath("run-t1-0.cgns"), grids),
                           QString("upload %1 %2parts/run-t1-1.cgns 1").arg(localPath("parts/run-t1-1.cgns"), grids)}));
    // The block refers to the layout alone; the CGNS files are found again through the names in
    // it.
    EXPECT_EQ(block->getGridRemoteFileName(), grids + "run-t1.fvlayout");

    // The sizes are set by hand for all three files. The last one is given 40 instead of its 50
    // bytes, so Start must get past two good files before it refuses.
    m_pWorld->sizes[grids + "run-t1.fvlayout"] = QFileInfo(localPath("run-t1.fvlayout")).size();
    m_pWorld->sizes[grids + "run-t1-0.cgns"] = 100;
    m_pWorld->sizes[grids + "parts/run-t1-1.cgns"] = 40;
    click("m_pStartB");
    EXPECT_EQ(lastMessage(), QString("Invalid Grid / The remote grid file '%1parts/run-t1-1.cgns' on u@host:22 holds "
                                     "40 bytes, but its local file %2 holds 50: upload the grid again")
                                 .arg(grids, localPath("parts/run-t1-1.cgns")));
    m_pWorld->sizes[grids + "parts/run-t1-1.cgns"] = 50;
    // Taking the name out of the folder's listing makes the file missing, which Start reports with
    // a different message than a wrong size.
    m_pWorld->files[grids].removeAll("run-t1-0.cgns");
    click("m_pStartB");
    EXPECT_EQ(lastMessage(), QString("Invalid Grid / Failed to locate remote grid file '%1run-t1-0.cgns'").arg(grids));
    EXPECT_NE(m_pDialog->result(), QDialog::Accepted);
    m_pWorld->addFile(grids + "run-t1-0.cgns");
    TestPrompt().clear();
    click("m_pStartB");
    EXPECT_TRUE(TestPrompt().calls().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(m_pDialog->result(), QDialog::Accepted);

    // These layouts cannot be copied as a whole: one names a file that does not exist, the others
    // name one that would not be found beside the copy. Even an absolute path to a file in the
    // layout's own folder is refused, since it would mean nothing on the server.
    const struct
    {
        const char* name;
        QByteArray layout;
        QString reason;
    } refused[] = {
        {"a file that is not there", "FIELDVIEW LAYOUT 1\nrun-t1-0.cgns\ngone.cgns\n",
         "names the CGNS file gone.cgns, which is not there"},
        {"a file outside the folder", "FIELDVIEW LAYOUT 1\n../run-t1-0.cgns\n",
         "names the CGNS file ../run-t1-0.cgns outside its folder, where a copy of the layout would not find it"},
        {"a file by its absolute path", "FIELDVIEW LAYOUT 1\n" + localPath("run-t1-0.cgns").toUtf8() + "\n",
         QString("names the CGNS file %1 outside its folder, where a copy of the layout would not find it")
             .arg(localPath("run-t1-0.cgns"))},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.name);
        write("run-t1.fvlayout", c.layout);
        // The earlier successful upload left a remote name in the block. It is cleared so that the
        // empty name checked at the end shows that the refused upload stored nothing.
        block->setGridRemoteFileName(QString());
        open();
        m_pWorld->calls.clear();
        TestPrompt().clear();
        clickCell(0, 0);
        // Both places marked %1 take the layout's path and %2 the reason, as one arg() call with
        // several strings fills every marker in a single pass.
        EXPECT_EQ(lastMessage(), QString("Upload Failed / Failed to upload grid file %1\nThe layout file %1 %2")
                                     .arg(localPath("run-t1.fvlayout"), c.reason));
        // Not even a connect is recorded, so the layout is examined locally before the server is
        // involved.
        EXPECT_TRUE(m_pWorld->calls.isEmpty()) << m_pWorld->calls.join('\n').toStdString();
        EXPECT_EQ(block->getGridRemoteFileName(), "");
    }
}

TEST_F(CCorvuRunDialogTest, UploadFailuresTellWhatWentWrong)
{
    // An empty message stands for no prompt at all. Where the world supplies an error text, it
    // follows on a second line; without one, the failed folder is named by its path and the failed
    // transfer gets no second line.
    const struct
    {
        const char* name;
        std::function<void(CCorvuRunDialogTest&)> spoil;
        QString message;
    } cases[] = {
        {"no server", [](CCorvuRunDialogTest& t) { t.m_pSimulation->setRemoteServerIdList({}); },
         "Remote Server / Please first select the remote server(s)"},
        {"blank directory", [](CCorvuRunDialogTest& t) { t.type("m_pWorkingDirectoryE", "  "); },
         "Working Directory / Please set the simulation working directory"},
        // One box for a failed connect: the connection's own when it told why, else the upload's.
        {"unreachable, told by the connection",
         [](CCorvuRunDialogTest& t) {
             t.m_pWorld->reachable.clear();
             t.m_pWorld->connectFailureTold = true;
         },
         ""},
        {"unreachable", [](CCorvuRunDialogTest& t) { t.m_pWorld->reachable.clear(); },
         "Connection / Failed to connect to remote server u@host:22"},
        {"missing directory", [](CCorvuRunDialogTest& t) { t.m_pWorld->directories.clear(); },
         "Working Directory / Failed to locate working directory /home/u/run/"},
        {"no grids folder",
         [](CCorvuRunDialogTest& t) {
             t.m_pWorld->directoriesMade = false;
             t.m_pWorld->error = "/home/u/run/grids: Permission denied";
         },
         "Grids Directory / Failed to grids directory in /home/u/run/ on u@host:22\n/home/u/run/grids: Permission "
         "denied"},
        {"no grids folder, no reason given", [](CCorvuRunDialogTest& t) { t.m_pWorld->directoriesMade = false; },
         "Grids Directory / Failed to grids directory in /home/u/run/ on u@host:22\n/home/u/run/grids"},
        {"transfer fails", [](CCorvuRunDialogTest& t) { t.m_pWorld->uploadAnswer = 0; },
         "Upload Failed / Failed to upload grid file /data/grids/wing.cgns to /home/u/run/grids/wing.cgns on "
         "u@host:22"},
        {"transfer cut off",
         [](CCorvuRunDialogTest& t) {
             t.m_pWorld->uploadAnswer = 0;
             t.m_pWorld->error = "Connection reset by peer";
         },
         "Upload Failed / Failed to upload grid file /data/grids/wing.cgns to /home/u/run/grids/wing.cgns on "
         "u@host:22\nConnection reset by peer"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Preferences()->reset();
        // The world lives on through all the cases, so each field that a case may spoil is set
        // back here by hand. A new case that spoils another field needs a line here too.
        m_pWorld->reachable.clear();
        m_pWorld->directoriesMade = true;
        m_pWorld->uploadAnswer = 1;
        m_pWorld->error.clear();
        m_pWorld->connectFailureTold = false;
        m_pWorld->directories["/home/u/"] = QStringList("run");
        const qint64 server = addServer("n1");
        m_pSimulation->setParameter("Run.IsRemoteServer", true, false);
        m_pSimulation->setRemoteServerIdList({server});
        m_pSimulation->setRemoteServerProcessCountList({2});
        m_pSimulation->setWorkingDirectory("/home/u/run");
        // The block is added only once and reused. This works because a failed upload leaves its
        // remote name empty, as the last check of each round makes sure.
        if (m_pSimulation->getItemList(0).isEmpty())
            addBlock("wing", "/data/grids/wing.cgns");
        open();
        // Spoiling happens after open(), since one case types into the dialog. For the others it
        // shows that the upload reads servers and world at the moment of the click.
        c.spoil(*this);
        TestPrompt().clear();
        clickCell(0, 0);
        if (c.message.isEmpty())
            EXPECT_TRUE(TestPrompt().calls().isEmpty()) << lastMessage().toStdString();
        else
            EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(m_pSimulation->getItemList(0).first()->getGridRemoteFileName(), "");
    }
}

// Uploads are stored under their bare file names, so /a/wing.cgns and /b/wing.cgns both end up as
// /r/grids/wing.cgns. The test checks when this clash leads to a question.
TEST_F(CCorvuRunDialogTest, UploadAsksBeforeReplacingAnotherBlocksGrid)
{
    const qint64 server = addServer("n1");
    m_pSimulation->setParameter("Run.IsRemoteServer", true, false);
    m_pSimulation->setRemoteServerIdList({server});
    m_pSimulation->setRemoteServerProcessCountList({2});
    m_pSimulation->setWorkingDirectory("/r");
    // The working directory /r lies directly under the root, so its parent key is a single slash.
    m_pWorld->directories["/"] = QStringList("r");
    CItem* first = addBlock("a", "/a/wing.cgns");
    CItem* second = addBlock("b", "/b/wing.cgns");
    CItem* shared = addBlock("c", "/a/wing.cgns");
    open();
    clickCell(0, 0);
    ASSERT_EQ(first->getGridRemoteFileName(), "/r/grids/wing.cgns");
    // A block of the same local file shares the remote one without a question.
    clickCell(2, 0);
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    EXPECT_EQ(shared->getGridRemoteFileName(), "/r/grids/wing.cgns");

    m_pWorld->calls.clear();
    TestPrompt().answer(PromptButton::No);
    clickCell(1, 0);
    EXPECT_EQ(TestPrompt().lastCall().title, "Overwrite Grid");
    // The question comes before any connection, so answering No leaves the server untouched, and
    // the block keeps its empty remote name.
    EXPECT_TRUE(m_pWorld->calls.isEmpty());
    EXPECT_EQ(second->getGridRemoteFileName(), "");

    TestPrompt().answer(PromptButton::Yes);
    clickCell(1, 0);
    // Yes sends the file to the same remote path, replacing the one that was uploaded for the
    // first block.
    EXPECT_EQ(m_pWorld->calls.last(), "upload /b/wing.cgns /r/grids/wing.cgns 1");
    EXPECT_EQ(second->getGridRemoteFileName(), "/r/grids/wing.cgns");
}

// The same two browse buttons open a local chooser or need a server, depending on the server
// choice at the moment of the click.
TEST_F(CCorvuRunDialogTest, BrowsingChoosesLocallyOrNeedsAServer)
{
    makeLocal();
    open();
    TestPrompt().answer(QString("/chosen/dir"));
    click("m_pWorkingDirectoryB");
    EXPECT_EQ(TestPrompt().lastCall().kind, "existingDirectory");
    EXPECT_EQ(TestPrompt().lastCall().title, "Select Working Directory");
    EXPECT_EQ(m_pSimulation->getWorkingDirectory(), "/chosen/dir");
    TestPrompt().answer(QString("/chosen/solver"));
    click("m_pSolverPathB");
    EXPECT_EQ(TestPrompt().lastCall().title, "Select Corvu Solver Path");
    EXPECT_EQ(m_pSimulation->getSolverPath(), "/chosen/solver");
    // Cancelled: nothing changes.
    click("m_pSolverPathB");
    EXPECT_EQ(m_pSimulation->getSolverPath(), "/chosen/solver");

    // Switches to remote while no server is chosen, so there is no machine to browse.
    child<QComboBox>("m_pServerCB")->setCurrentIndex(1);
    TestPrompt().clear();
    click("m_pWorkingDirectoryB");
    click("m_pSolverPathB");
    // Each of the two clicks must give its own prompt. The count is asserted first, because the
    // loop below would pass without checking anything if the list were empty.
    ASSERT_EQ(TestPrompt().calls().size(), 2);
    for (const SPromptCall& call : TestPrompt().calls())
        EXPECT_EQ(call.title + " / " + call.text, "Remote Server / Please first select the remote server(s)");
    EXPECT_TRUE(m_pWorld->calls.isEmpty());
}

// Starts with only b chosen and adds a through the real server dialog, to see both the stored
// lists and the total in the server choice follow.
TEST_F(CCorvuRunDialogTest, ServerDialogStoresTheChosenServersAndTheirTotal)
{
    const qint64 a = addServer("a");
    const qint64 b = addServer("b");
    m_pSimulation->setParameter("Run.IsRemoteServer", true, false);
    m_pSimulation->setRemoteServerIdList({b});
    m_pSimulation->setRemoteServerProcessCountList({5});
    open();
    // The lambda acts as the user of the nested dialog and runs during the click on the server
    // button. Its return value serves as the dialog's result.
    TestPrompt().answerDialog([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Remote Servers");
        auto* table = dialog->findChild<QTableWidget*>("m_pServerTable");
        EXPECT_TRUE(table);
        // The lambda returns an int, so ASSERT cannot be used in it. Leaving early keeps the cell
        // accesses below from running on a missing table or row.
        if (!table || table->rowCount() != 2)
            return int(QDialog::Rejected);
        // Row 1 is server b with its stored 5 processes. Row 0 is a, which becomes a chosen server
        // simply by getting a count above 0.
        EXPECT_EQ(qobject_cast<QSpinBox*>(table->cellWidget(1, 1))->value(), 5);
        qobject_cast<QSpinBox*>(table->cellWidget(0, 1))->setValue(3);
        dialog->findChild<QPushButton*>("m_pOKB")->click();
        return dialog->result();
    });
    click("m_pServerB");
    // The lists follow the rows of the table and not the order of choosing: a comes first although
    // b was stored before it.
    EXPECT_EQ(m_pSimulation->getRemoteServerIdList(), QVector<qint64>({a, b}));
    EXPECT_EQ(m_pSimulation->getRemoteServerProcessCountList(), QVector<qint64>({3, 5}));
    // The entry is refreshed when the server dialog closes, with the new total of 3 + 5 = 8.
    EXPECT_EQ(child<QComboBox>("m_pServerCB")->itemText(1), "Remote (8 processes)");
}

TEST_F(CCorvuRunDialogTest, WaitedRemoteCallsLockTheDialogButCancel)
{
    const qint64 server = makeRemote();
    open();
    bool sawLocked = false;
    // The hook runs inside a waited call, while Start is still at work. The flag is set before the
    // second Start is tried, so a nested or later call returns at once. That Start goes through
    // the slot by name, because click() does nothing on a disabled button and would not test the
    // guard.
    m_pWorld->duringCall = [&] {
        if (sawLocked)
            return;
        sawLocked = true;
        EXPECT_FALSE(child<QPushButton>("m_pStartB")->isEnabled());
        EXPECT_FALSE(child<QPushButton>("m_pServerB")->isEnabled());
        EXPECT_TRUE(child<QPushButton>("m_pCancelB")->isEnabled());
        // A second Start meanwhile is ignored.
        QMetaObject::invokeMethod(m_pDialog.get(), "on_m_pStartB_clicked");
    };
    click("m_pStartB");
    EXPECT_TRUE(sawLocked);
    // One connect for the server means that the second Start did not begin a run of its own.
    EXPECT_EQ(m_pWorld->calls.count(QString("connect %1").arg(server)), 1);
    EXPECT_EQ(m_pDialog->result(), QDialog::Accepted);
    // The lock ends with the waiting, also when the dialog has accepted.
    EXPECT_TRUE(child<QPushButton>("m_pStartB")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("m_pServerB")->isEnabled());
}

// Cancel, Escape or closing the window during a waited call ends its connection: the call
// returns at once, nothing more is asked of the server, no message shows and the dialog closes.
TEST_F(CCorvuRunDialogTest, CancelDuringAWaitedCallEndsItAndClosesTheDialog)
{
    // The three ways in which a user can leave the dialog must have the same effect while a call
    // is waited for.
    const struct
    {
        const char* name;
        std::function<void(QDialog*)> cancel;
    } cases[] = {
        {"Cancel", [](QDialog* dialog) { dialog->findChild<QPushButton*>("m_pCancelB")->click(); }},
        {"Escape", [](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }},
        {"close", [](QDialog* dialog) { dialog->close(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each round adds a server of its own and makes it the only chosen one, so the id of this
        // round is the one expected in the connect.
        const qint64 server = makeRemote();
        open();
        // Here the dialog has to be on screen, since the test checks afterwards that it
        // disappears.
        m_pDialog->show();
        m_pWorld->calls.clear();
        m_pWorld->duringCall = [&] {
            m_pWorld->duringCall = nullptr;
            c.cancel(m_pDialog.get());
        };
        TestPrompt().clear();
        click("m_pStartB");
        // The connect was the last call: no check followed it.
        EXPECT_EQ(m_pWorld->calls, QStringList(QString("connect %1").arg(server)));
        EXPECT_TRUE(TestPrompt().calls().isEmpty());
        // The dialog may close only after the click has returned, so the test keeps waiting, for
        // up to 2 seconds, until it is hidden.
        EXPECT_TRUE(waitFor([&] { return !m_pDialog->isVisible(); }, 2000));
        EXPECT_EQ(m_pDialog->result(), QDialog::Rejected);
    }
}

// A remote browser's connect is waited for with Cancel live: Escape (or Cancel) ends the browser's
// connection, the browser is not shown, nothing is chosen and the dialog closes.
TEST_F(CCorvuRunDialogTest, ABrowsersConnectIsCancelledFromTheDialog)
{
    const qint64 server = addServer("n1");
    m_pSimulation->setParameter("Run.IsRemoteServer", true, false);
    m_pSimulation->setRemoteServerIdList({server});
    m_pSimulation->setRemoteServerProcessCountList({2});
    // An old solver path makes it visible if cancelling cleared or replaced the stored value.
    m_pSimulation->setSolverPath("/opt/old");
    m_pWorld->files["/"] = QStringList({"corvu"});
    open();
    m_pDialog->show();
    QPushButton* cancel = m_pDialog->findChild<QPushButton*>("m_pCancelB");
    bool cancelEnabled = false;
    bool pressed = false;
    m_pWorld->duringCall = [&] {
        // std::exchange gives back the old value while setting the new one, so the first waited
        // call goes on to press Escape and later ones return here.
        if (std::exchange(pressed, true))
            return;
        cancelEnabled = cancel->isEnabled();
        QTest::keyClick(m_pDialog.get(), Qt::Key_Escape);
    };
    // This answer would choose corvu if the browser were shown. It is there to be left over: an
    // unused answer proves that the browser never opened.
    TestPrompt().answerDialog([](QDialog* dialog) {
        dialog->findChild<QLineEdit*>("m_pFileNameE")->setText("corvu");
        dialog->findChild<QPushButton*>("m_pSelectB")->click();
        return dialog->result();
    });
    click("m_pSolverPathB");
    // The hook refers to local variables of this test, so it is removed before they go out of
    // scope.
    m_pWorld->duringCall = nullptr;
    EXPECT_TRUE(cancelEnabled);
    // The browser was not shown: its answer is still waiting.
    EXPECT_EQ(TestPrompt().pendingAnswers(), 1);
    EXPECT_EQ(m_pWorld->calls, QStringList(QString("connect %1").arg(server)));
    EXPECT_EQ(m_pSimulation->getSolverPath(), "/opt/old");
    EXPECT_TRUE(waitFor([&] { return !m_pDialog->isVisible(); }, 2000));
    EXPECT_EQ(m_pDialog->result(), QDialog::Rejected);
    // Drops the answer that was deliberately left unused.
    TestPrompt().clear();
}

TEST_F(CCorvuRunDialogTest, RemoteBrowsingChoosesOnTheMainServer)
{
    const qint64 server = addServer("n1");
    m_pSimulation->setParameter("Run.IsRemoteServer", true, false);
    m_pSimulation->setRemoteServerIdList({server});
    m_pSimulation->setRemoteServerProcessCountList({2});
    // Both files lie in the root folder, so choosing a name gives a path made of a slash and that
    // name, as in /g.cgns.
    m_pWorld->files["/"] = QStringList({"g.cgns", "corvu"});
    CItem* block = addBlock("wing", "/data/wing.cgns");
    open();
    QStringList titles;
    // Queues an answer for the next browser: it notes the title, types the name and presses
    // Select. The name is captured by value because the inner lambda runs only after choose() has
    // returned, while titles outlives both.
    auto choose = [&titles](const QString& name) {
        TestPrompt().answerDialog([&titles, name](QDialog* dialog) {
            titles << dialog->windowTitle();
            dialog->findChild<QLineEdit*>("m_pFileNameE")->setText(name);
            dialog->findChild<QPushButton*>("m_pSelectB")->click();
            return dialog->result();
        });
    };
    choose("g.cgns");
    clickCell(0, 1);
    EXPECT_EQ(block->getGridRemoteFileName(), "/g.cgns");
    EXPECT_EQ(cellEdit(0, 1)->text(), "/g.cgns");
    choose("corvu");
    click("m_pSolverPathB");
    EXPECT_EQ(m_pSimulation->getSolverPath(), "/corvu");
    EXPECT_EQ(titles, QStringList({"Select remote file location", "Select Corvu Solver Path"}));
    // Each browser makes a connection of its own, so two choices give two connects to the same
    // server.
    EXPECT_EQ(m_pWorld->calls.filter("connect"),
              QStringList({QString("connect %1").arg(server), QString("connect %1").arg(server)}));
}
