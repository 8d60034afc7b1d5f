// The window's file flows (open, save, recent files, dispatch to the modules),
// its refresh after a change of simulation, the preferences dialog, the
// simulation tabs and closing the window.

#include "common/CMemorySecretStore.h"
#include "common/CScriptedPrompt.h"
#include "common/CTestModule.h"
#include "common/CTestSimulation.h"
#include "common/SettingsFileText.h"
#include "selection/CSelectionTest.h"
#include "ui/CUiSelectionTest.h"
#include "ui/WindowTestServices.h"

#include "common/QtPrinters.h"
#include "framework/CPreferences.h"
#include "framework/CWidgetManager.h"
#include "framework/IItemPanel.h"
#include "selection/SelectionServices.h"
#include "ui/window/CMainWindow.h"
#include "ui/dialogs/CPreferencesDialog.h"
#include "ui/dialogs/CRemoteComputerDialog.h"
#include "ui/widgets/CTabBar.h"
#include "ui/widgets/CTabWidget.h"
#include "ui/window/MainWindowFactories.h"
#include "ui/window/UiServices.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDataStream>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A module that opens, saves and analyses into view 1 and records every call.
class CFlowModule : public CTestModule
{
public:
    CFlowModule(ModuleType_e type, const QString& name) : CTestModule(type, name) {}
    // The action exists from this call on. Its text is "Mask " and the module's name, such as
    // "Mask Dravo".
    void initializeData() override
    {
        m_pMask = addAction("Mask " + getModuleName());
        // setChecked has no effect on a QAction that is not checkable, and the mask test sets the
        // checked state directly.
        m_pMask->setCheckable(true);
    }
    // The list holds one entry, which is null until initializeData has run.
    QVector<QAction*> getMaskActionList() const override { return {m_pMask}; }
    bool canOpenSimulation() const override { return m_bCanOpen; }
    bool canAnalyzeSimulation() const override { return true; }
    // The call is recorded before its outcome is decided, so a test sees a failing attempt too.
    // Failure returns -1. Success returns the id of a new simulation named after the file without
    // folder and extension, so "b.tavlo" gives "b".
    qint64 startOpenSimulation(const QString& fileName, qint64 viewId) const override
    {
        m_Calls << QString("open %1 %2").arg(fileName).arg(viewId);
        // The view id is recorded but not used for placing: add puts the simulation into view 1
        // even when the window passes -1.
        return m_bFail ? -1 : add(QFileInfo(fileName).baseName());
    }
    qint64 startAnalyzeSimulation(const QString& path, qint64 viewId) const override
    {
        // The quotes make an empty path visible in the record: it reads "analyze '' -1".
        m_Calls << QString("analyze '%1' %2").arg(path).arg(viewId);
        return m_bFail ? -1 : add("run");
    }
    // Nothing is written to disk, so tests can save to paths such as /x/run without that folder
    // existing.
    bool startSaveSimulation(const QString& fileName, qint64 simulationId) const override
    {
        m_Calls << QString("save %1 %2").arg(fileName).arg(simulationId);
        return !m_bFail;
    }
    void showWidgets(qint64 simulationId) override { m_Calls << QString("show %1").arg(simulationId); }
    // Recorded first, then handed on, so the base module's own hiding still takes place.
    void hideWidgets() override
    {
        m_Calls << "hide";
        CTestModule::hideWidgets();
    }
    // Names the simulation before registering it, so it already has its name when it joins view 1.
    // The returned id is what the open and analyze calls report as their success.
    qint64 add(const QString& name) const
    {
        auto* simulation = new CTestSimulation(getModuleType());
        simulation->setName(name);
        return SimulationManager()->addSimulation(simulation, 1);
    }

    QAction* m_pMask = nullptr;
    // Cleared by a test to play a module that is known by name but does not open simulations.
    bool m_bCanOpen = true;
    // Makes open and analyze return -1 and save return false. The calls are still recorded.
    bool m_bFail = false;
    // Mutable because the open, analyze and save overrides are const and still have to record.
    mutable QStringList m_Calls;
};

// A simulation whose display bytes are its selectables' line thicknesses.
class CThicknessSimulation : public CTestSimulation
{
public:
    // Two selectables of thickness 2 and 3 give "2;3;". QByteArray::number writes six significant
    // digits by default, so 2.00000001 and 2 give the same bytes.
    QByteArray saveDispToByteArray(qint64) const override
    {
        QByteArray bytes;
        for (const CSelectable* selectable : m_Selectables)
            bytes += QByteArray::number(selectable->getLineThickness()) + ';';
        return bytes;
    }
    // Reads the values back by position. "2;3;" splits into "2", "3" and an empty last part, which
    // the loop does not reach because it counts selectables. A missing value would read as 0, so
    // the selectables must be the same, in the same order, as when the bytes were saved.
    bool loadDispFromByteArray(const QByteArray& bytes, qint64, double) override
    {
        const QList<QByteArray> values = bytes.split(';');
        for (int i = 0; i < m_Selectables.size(); ++i)
            m_Selectables[i]->setLineThickness(values.value(i).toDouble(), false);
        return true;
    }
    // Borrowed pointers: the fixture's own m_Selectables list holds the objects and must outlive
    // their use here.
    QVector<CSelectable*> m_Selectables;
};

// SetUp puts recording modules in place of the real ones, and a test then calls build itself, so
// it can first set up preferences the window should find. The tests drive the window through its
// slots, actions and tab signals, script the dialogs' answers through TestPrompt, and read the
// outcome from the modules' records, the prompts and the preferences.
class MainWindowFlowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startWindowTest();
        // A fatal failure here keeps the test body from running, so no test works with a scratch
        // folder that was not created.
        ASSERT_TRUE(m_Folder.isValid());
        // The factories are set before any window is built. The names given here are what the head
        // of a simulation file is compared with.
        ModuleManager()->setModuleFactory(ModuleTypeDravo, [] { return new CFlowModule(ModuleTypeDravo, "Dravo"); });
        ModuleManager()->setModuleFactory(ModuleTypePlot3D,
                                          [] { return new CFlowModule(ModuleTypePlot3D, "PLOT3D"); });
    }
    // The selectables go first, while the window and the registries still stand, then the window,
    // and only then the shared test services. The empty item panel factory keeps one test's
    // factory from reaching the next.
    void TearDown() override
    {
        m_Selectables.clear();
        destroyWindow();
        endWindowTest();
        setItemPanelFactory({});
    }
    // The fixture keeps ownership and the caller gets a borrowed pointer. Calling this twice would
    // construct the second window before the first is destroyed, so a test that needs another
    // window calls destroyWindow in between.
    CMainWindow* build()
    {
        m_pWindow = std::make_unique<CMainWindow>();
        return m_pWindow.get();
    }
    void destroyWindow() { destroyInEventLoop(m_pWindow); }
    // The cast is unchecked. It holds for Dravo and PLOT3D, whose factories in SetUp create a
    // CFlowModule.
    CFlowModule* module(ModuleType_e type) const { return static_cast<CFlowModule*>(ModuleManager()->getModule(type)); }
    // Needs a built window. The occurrence, counted from 0, tells entries of the same text apart,
    // such as the recent-file places that all read "None".
    QAction* action(const QString& text, int occurrence = 0) const
    {
        return findAction(m_pWindow->getActionList(), text, occurrence);
    }
    // Looked up by object name, so renaming the widget in the window breaks the tests that use it.
    CTabWidget* tabs() const { return m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList"); }
    // A file in the scratch folder whose head is the module name as the data stream writes it.
    QString simulationFile(const QString& name, const QString& head) const
    {
        const QString path = m_Folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QDataStream stream(&file);
        // QDataStream writes a string as its length in bytes followed by UTF-16, so the head is
        // more than plain text. The number after it merely gives the file some content beyond the
        // head.
        stream << head << qint64(42);
        // The file is closed, and its buffer written out, when the local QFile is destroyed on
        // return. An existing file of that name is replaced, which lets a loop reuse one path.
        return path;
    }
    // Registers a test simulation of the module in view 1.
    CTestSimulation* addSimulation(const QString& name, ModuleType_e type = ModuleTypeDravo)
    {
        // Registering does not activate: the callers set the active simulation and then call
        // SlotActiveSimulationChanged to bring the tabs up to date.
        auto* simulation = new CTestSimulation(type);
        simulation->setName(name);
        SimulationManager()->addSimulation(simulation, 1);
        return simulation;
    }
    // The recent files as the settings store holds them.
    static QStringList storedRecentFiles()
    {
        // A fresh object is loaded from the store, so the result shows what was saved and not what
        // Preferences() holds in memory.
        CPreferences stored;
        stored.loadPreferences("MORVEK", "TAVLO");
        return stored.getRecentFiles();
    }

    std::unique_ptr<CMainWindow> m_pWindow;
    QTemporaryDir m_Folder;
    // Owns the selectables that simulations point to. Being held by unique_ptr, they keep their
    // addresses when the vector grows.
    std::vector<std::unique_ptr<CPlainSelectable>> m_Selectables;
};
} // namespace

// Opens real files with a valid head, because a file no module takes would not enter the list. The
// steps cover moving an entry already listed, adding a path that differs in case, and the limit of
// ten.
TEST_F(MainWindowFlowsTest, OpeningPutsTheFileAtTheFrontOfTheRecentFilesOnce)
{
    const QString a = simulationFile("a.tavlo", "Dravo");
    const QString b = simulationFile("b.tavlo", "Dravo");
    const QString c = simulationFile("c.tavlo", "Dravo");
    // On a file system that ignores case this is a.tavlo again. Both are written with the same
    // content, so the test holds either way, since the list compares paths.
    const QString upper = simulationFile("A.tavlo", "Dravo");
    // b starts in the middle, so opening it must move the entry: a, b, c becomes b, a, c, with no
    // second b.
    Preferences()->setRecentFiles({a, b, c});
    CMainWindow* window = build();

    window->SlotOpenSimulation(b);
    EXPECT_EQ(Preferences()->getRecentFiles(), QStringList({b, a, c}));
    // The list reaches the store as part of opening, without waiting for the window to close.
    EXPECT_EQ(storedRecentFiles(), QStringList({b, a, c}));
    // The window passes -1 as the view, the same value that getActiveSimulationId takes below for
    // the active view.
    EXPECT_EQ(module(ModuleTypeDravo)->m_Calls.filter("open"), QStringList({"open " + b + " -1"}));
    // The opened simulation is the active one of the active view and has its tab.
    const qint64 opened = window->getActiveSimulationId(-1);
    ASSERT_NE(opened, -1);
    EXPECT_EQ(SimulationManager()->getSimulation(opened)->getName(), QString("b"));
    EXPECT_EQ(tabs()->getTabBar()->getSimulationIdList(), QVector<qint64>({opened}));
    EXPECT_EQ(action(b)->isVisible(), true);

    // Paths differing in letter case are two entries.
    window->SlotOpenSimulation(upper);
    EXPECT_EQ(Preferences()->getRecentFiles(), QStringList({upper, b, a, c}));

    // An eleventh distinct file drops the oldest.
    QStringList ten;
    // These ten paths have no files behind them. They just fill the list to its limit, and a is
    // not among them.
    for (int i = 0; i < 10; ++i)
        ten << m_Folder.filePath(QString("old%1.tavlo").arg(i));
    Preferences()->setRecentFiles(ten);
    window->SlotOpenSimulation(a);
    // a comes first, followed by old0 to old8. old9, the last one, falls out, and the list stays
    // at ten.
    QStringList expected = QStringList({a}) + ten.mid(0, 9);
    EXPECT_EQ(Preferences()->getRecentFiles(), expected);
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

TEST_F(MainWindowFlowsTest, AMissingFileIsReportedAndStaysInTheList)
{
    // The path is never created, so the failure comes from the missing file and not from its
    // content.
    const QString gone = m_Folder.filePath("gone.tavlo");
    Preferences()->setRecentFiles({gone});
    CMainWindow* window = build();
    // Goes through the recent-file menu entry, whose text is the path.
    action(gone)->trigger();
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().kind, QString("message"));
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Open Simulation"));
    EXPECT_EQ(TestPrompt().lastCall().text, "Failed to open the selected file\n" + gone + ": the file does not exist");
    EXPECT_EQ(TestPrompt().lastCall().buttons, int(PromptButton::Ok));
    EXPECT_EQ(Preferences()->getRecentFiles(), QStringList({gone}));
    EXPECT_EQ(window->getActiveSimulationId(-1), -1);

    // A recent-file entry past the end of the list does nothing and asks nothing.
    TestPrompt().clear();
    // One file is listed, so the other recent-file places carry the text "None". This triggers the
    // first of them.
    action("None", 0)->trigger();
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    // Neither the missing file nor the empty place got as far as asking the module to open
    // something.
    EXPECT_TRUE(module(ModuleTypeDravo)->m_Calls.filter("open").isEmpty());
}

TEST_F(MainWindowFlowsTest, TheFileHeadChoosesTheModule)
{
    struct SCase
    {
        const char* head;
        const char* module; // the module asked to open it, or none
    };
    // "dravo" shows that the name is compared with its letter case. The empty string stands for a
    // file without a usable name at its head.
    const SCase cases[] = {{"PLOT3D", "PLOT3D"}, {"Dravo", "Dravo"}, {"dravo", nullptr}, {"Nobody", nullptr},
                           {"", nullptr}};
    CMainWindow* window = build();
    for (const SCase& c : cases)
    {
        // One window serves all cases, so prompts and records are cleared first. Otherwise the
        // counts below would include earlier cases.
        TestPrompt().clear();
        module(ModuleTypeDravo)->m_Calls.clear();
        module(ModuleTypePlot3D)->m_Calls.clear();
        // The same path is rewritten with another head each time, which is why the recent files
        // hold a single entry at the end.
        const QString path = simulationFile("case.tavlo", c.head);
        window->SlotOpenSimulation(path);
        const QStringList dravo = module(ModuleTypeDravo)->m_Calls.filter("open");
        const QStringList plot3d = module(ModuleTypePlot3D)->m_Calls.filter("open");
        const QString expected = "open " + path + " -1";
        // Both modules are checked in each case: the named one gets exactly one call, the other
        // none. For a head that names no module both lists must be empty.
        EXPECT_EQ(dravo, c.module && QString(c.module) == "Dravo" ? QStringList({expected}) : QStringList()) << c.head;
        EXPECT_EQ(plot3d, c.module && QString(c.module) == "PLOT3D" ? QStringList({expected}) : QStringList())
            << c.head;
        // A head that names no module is said, and changes nothing.
        if (c.module) {
            EXPECT_TRUE(TestPrompt().calls().isEmpty()) << c.head;
        } else {
            ASSERT_EQ(TestPrompt().calls().size(), 1) << c.head;
            EXPECT_EQ(TestPrompt().lastCall().title, "Open Simulation");
            // An empty head gets a reason of its own, since there is no name to quote. Any other
            // unknown head is quoted in the message.
            const QString why = QString(c.head).isEmpty()
                                    ? QString("it does not begin with the name of a module: it is no simulation file")
                                    : QString("it begins with \"%1\", which names no module of this program that "
                                              "opens simulations")
                                          .arg(c.head);
            EXPECT_EQ(TestPrompt().lastCall().text,
                      "The selected file is not a valid simulation file\n" + path + ": " + why);
        }
    }

    // A damaged head (a count beyond the file) and a module that refuses: the same message, nothing opened.
    TestPrompt().clear();
    const QString damaged = m_Folder.filePath("damaged.tavlo");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first four bytes are read as the string's length, which is far more than the two bytes
    // that follow, so reading the name fails.
    file.write(QByteArray::fromHex("7ffffffe0044"));
    // Closed before the window opens the path, so that the bytes are on disk and not in this
    // object's buffer.
    file.close();
    module(ModuleTypeDravo)->m_Calls.clear();
    window->SlotOpenSimulation(damaged);
    // Set after the damaged file was tried. The next file has a correct head, so its refusal can
    // come only from canOpenSimulation.
    module(ModuleTypeDravo)->m_bCanOpen = false;
    window->SlotOpenSimulation(simulationFile("refused.tavlo", "Dravo"));
    EXPECT_TRUE(module(ModuleTypeDravo)->m_Calls.filter("open").isEmpty());
    ASSERT_EQ(TestPrompt().calls().size(), 2);
    // A name that cannot be read gets the same reason as an empty one.
    EXPECT_EQ(TestPrompt().calls().at(0).text,
              "The selected file is not a valid simulation file\n" + damaged +
                  ": it does not begin with the name of a module: it is no simulation file");
    EXPECT_EQ(TestPrompt().calls().at(1).text,
              "The selected file is not a valid simulation file\n" + m_Folder.filePath("refused.tavlo") +
                  ": it begins with \"Dravo\", which names no module of this program that opens simulations");
    // Only the two opens that a module took reached the list, both of the same path.
    EXPECT_EQ(Preferences()->getRecentFiles(), QStringList({m_Folder.filePath("case.tavlo")}));
}

TEST_F(MainWindowFlowsTest, OpenAsksForAFileAndACancelChangesNothing)
{
    CMainWindow* window = build();
    // No answer has been scripted, which the prompt treats as a cancel.
    action("Open...")->trigger();
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().kind, QString("openFileName"));
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Open Simulation"));
    EXPECT_EQ(TestPrompt().lastCall().options, QStringList({"Simulation File (*.tavlo);; All Files (*)"}));
    EXPECT_TRUE(Preferences()->getRecentFiles().isEmpty());

    const QString path = simulationFile("asked.tavlo", "Dravo");
    // The answer is queued before the slot runs, because the dialog takes it while the slot is
    // still executing.
    TestPrompt().answer(path);
    window->SlotOpenSimulation();
    EXPECT_EQ(Preferences()->getRecentFiles(), QStringList({path}));

    // A module that fails to open leaves the list alone.
    module(ModuleTypeDravo)->m_bFail = true;
    // The head is valid and the module is asked, but it returns -1. The list is therefore updated
    // after the module's success, not before the attempt.
    window->SlotOpenSimulation(simulationFile("fails.tavlo", "Dravo"));
    EXPECT_EQ(Preferences()->getRecentFiles(), QStringList({path}));
}

TEST_F(MainWindowFlowsTest, SaveAppendsTheExtensionAndSaveAsAlwaysAsks)
{
    CMainWindow* window = build();
    CTestSimulation* simulation = addSimulation("wing");
    // Saving works on the active simulation, so one has to be active before the slot is called.
    SimulationManager()->setActiveSimulationId(1, simulation->getId());
    window->SlotActiveSimulationChanged();
    CFlowModule* dravo = module(ModuleTypeDravo);
    const QString id = QString::number(simulation->getId());

    struct SCase
    {
        QString answer;
        QString saved;
    };
    // The extension is compared with its letter case: "run" and "run.TAVLO" both get ".tavlo"
    // appended, and "run.tavlo" stays as it is.
    const SCase cases[] = {{"/x/run", "/x/run.tavlo"},
                           {"/x/run.TAVLO", "/x/run.TAVLO.tavlo"},
                           {"/x/run.tavlo", "/x/run.tavlo"}};
    for (const SCase& c : cases)
    {
        TestPrompt().clear();
        dravo->m_Calls.clear();
        TestPrompt().answer(c.answer);
        window->SlotSaveSimulation();
        ASSERT_EQ(TestPrompt().calls().size(), 1);
        EXPECT_EQ(TestPrompt().lastCall().kind, QString("saveFileName"));
        EXPECT_EQ(TestPrompt().lastCall().title, QString("Save Simulation"));
        EXPECT_EQ(TestPrompt().lastCall().options, QStringList({"Simulation File (*.tavlo)"}));
        EXPECT_EQ(dravo->m_Calls, QStringList({"save " + c.saved + " " + id}));
        // A saved file enters the recent files under its completed name, not under the name typed.
        // value(0) gives an empty string for an empty list, so a missing entry fails the check
        // without an index error.
        EXPECT_EQ(Preferences()->getRecentFiles().value(0), c.saved);
    }

    // With a file name Save asks nothing; Save As asks anyway.
    simulation->setFileName("/x/own.tavlo");
    TestPrompt().clear();
    dravo->m_Calls.clear();
    window->SlotSaveSimulation();
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    EXPECT_EQ(dravo->m_Calls, QStringList({"save /x/own.tavlo " + id}));
    TestPrompt().answer(QString("/x/copy"));
    window->SlotSaveAsSimulation();
    EXPECT_EQ(TestPrompt().lastCall().kind, QString("saveFileName"));
    EXPECT_EQ(Preferences()->getRecentFiles().value(0), QString("/x/copy.tavlo"));

    // A cancelled dialog or a failed save leaves the list as it was.
    const QStringList before = Preferences()->getRecentFiles();
    // Nothing is queued here, so this is the cancelled dialog. The answer for the failing save is
    // queued after it, or this call would consume it.
    window->SlotSaveAsSimulation();
    dravo->m_bFail = true;
    TestPrompt().answer(QString("/x/broken"));
    window->SlotSaveAsSimulation();
    EXPECT_EQ(Preferences()->getRecentFiles(), before);
    // The simulation stays active through the cancel and the failed save.
    EXPECT_EQ(window->getActiveSimulationId(-1), simulation->getId());
}

TEST_F(MainWindowFlowsTest, AnalysingZoomsTheActivePaneAndKeepsTheRecentFiles)
{
    CMainWindow* window = build();
    // The spy has to be connected before the action runs, because it records only signals emitted
    // after its creation.
    QSignalSpy camera(window->getOglViewer(1), &COglViewer::SignalCameraChangeIn);
    // Analyze entries: Dravo, then PLOT3D; the second reaches PLOT3D.
    action("PLOT3D")->trigger();
    EXPECT_EQ(module(ModuleTypePlot3D)->m_Calls.filter("analyze"), QStringList({"analyze '' -1"}));
    EXPECT_TRUE(module(ModuleTypeDravo)->m_Calls.filter("analyze").isEmpty());
    // A fatal check, since reading the first entry of an empty spy would be invalid.
    ASSERT_EQ(camera.size(), 1);
    EXPECT_EQ(camera.first().at(0).value<CameraOperator_e>(), CameraZoomToFit);
    // "run" is the name CFlowModule gives to an analysed simulation, so the new one has become
    // active.
    EXPECT_EQ(SimulationManager()->getSimulation(window->getActiveSimulationId(-1))->getName(), QString("run"));
    EXPECT_TRUE(Preferences()->getRecentFiles().isEmpty());

    // Opening a file keeps the camera.
    window->SlotOpenSimulation(simulationFile("b.tavlo", "Dravo"));
    // Still the one zoom from the analysis: opening the file added none.
    EXPECT_EQ(camera.size(), 1);
}

TEST_F(MainWindowFlowsTest, OnlyTheActiveModuleShowsItsWidgetsAndTheMaskToggleFollowsVisibleMasks)
{
    CMainWindow* window = build();
    CTestSimulation* simulation = addSimulation("wing", ModuleTypePlot3D);
    SimulationManager()->setActiveSimulationId(1, simulation->getId());
    // Building the window and activating the simulation may already have recorded calls. Clearing
    // here leaves those of updateSimulationWidgets alone.
    module(ModuleTypeDravo)->m_Calls.clear();
    module(ModuleTypePlot3D)->m_Calls.clear();
    window->updateSimulationWidgets();
    EXPECT_EQ(module(ModuleTypeDravo)->m_Calls, QStringList({"hide"}));
    EXPECT_EQ(module(ModuleTypePlot3D)->m_Calls, QStringList({QString("show %1").arg(simulation->getId())}));

    QAction* toggle = action("Toggle Masks");
    QAction* dravoMask = module(ModuleTypeDravo)->m_pMask;
    QAction* plot3dMask = module(ModuleTypePlot3D)->m_pMask;
    struct SCase
    {
        bool dravoVisible, dravoChecked, plot3dVisible, plot3dChecked, toggled;
    };
    // The toggle is checked when no visible mask is unchecked. In the third case the visible
    // PLOT3D mask is unchecked and the toggle goes off. In the second that mask is hidden and does
    // not matter. With no visible mask at all the toggle is on.
    const SCase cases[] = {
        {false, false, false, false, true}, // none visible
        {true, true, false, false, true},   // hidden ones do not count
        {true, true, true, false, false},
        {true, true, true, true, true},
    };
    for (const SCase& c : cases)
    {
        dravoMask->setVisible(c.dravoVisible);
        dravoMask->setChecked(c.dravoChecked);
        plot3dMask->setVisible(c.plot3dVisible);
        plot3dMask->setChecked(c.plot3dChecked);
        // Starts from the opposite of the expected state, so a slot that did nothing would fail
        // each case.
        toggle->setChecked(!c.toggled);
        window->SlotUpdateToggleMask();
        EXPECT_EQ(toggle->isChecked(), c.toggled) << c.dravoVisible << c.plot3dVisible << c.plot3dChecked;
    }

    // Without an active simulation every module hides.
    SimulationManager()->setActiveSimulationId(1, -1);
    module(ModuleTypePlot3D)->m_Calls.clear();
    window->updateSimulationWidgets();
    EXPECT_EQ(module(ModuleTypePlot3D)->m_Calls, QStringList({"hide"}));
}

TEST_F(MainWindowFlowsTest, TabsCarryNameToolTipAndTheEmptyTabIsNotClosable)
{
    CMainWindow* window = build();
    // Without simulations the widget still holds one tab, a placeholder that stands for no
    // simulation.
    EXPECT_EQ(tabs()->tabText(0), QString("No Simulation"));
    EXPECT_EQ(tabs()->tabToolTip(0), QString("No Simulation"));
    EXPECT_FALSE(tabs()->tabsClosable());
    // The empty tab's close request is ignored.
    emit tabs()->tabCloseRequested(0);
    EXPECT_TRUE(TestPrompt().calls().isEmpty());

    CTestSimulation* first = addSimulation("first");
    first->setToolTip("/runs/first");
    CTestSimulation* second = addSimulation("second");
    // Two simulations replace the placeholder. The second is made active, so the current tab must
    // be at index 1 and not at the default 0.
    SimulationManager()->setActiveSimulationId(1, second->getId());
    window->SlotActiveSimulationChanged();
    ASSERT_EQ(tabs()->count(), 2);
    EXPECT_EQ(tabs()->tabText(0), QString("first"));
    EXPECT_EQ(tabs()->tabToolTip(0), QString("/runs/first"));
    EXPECT_EQ(tabs()->currentIndex(), 1);
    EXPECT_TRUE(tabs()->tabsClosable());

    // Switching tabs makes the tab's simulation active; rebuilding the tabs does not.
    tabs()->setCurrentIndex(0);
    EXPECT_EQ(window->getActiveSimulationId(-1), first->getId());
    // Rebuilding removes and adds tabs, which can change the current index on the way. Such
    // changes must not be taken for a user's switch to another simulation.
    window->updateItemPanel();
    EXPECT_EQ(window->getActiveSimulationId(-1), first->getId());
    EXPECT_EQ(tabs()->currentIndex(), 0);
}

TEST_F(MainWindowFlowsTest, ClosingATabAsksAndChoosesTheNextSimulation)
{
    struct SCase
    {
        int close;        // tab position closed
        const char* next; // name of the simulation then active
    };
    // The tabs are A, B, C with C active. Closing B activates A and closing C activates B, the tab
    // before. Closing A, which has none before it, activates B. Closing B moves the activity away
    // from C although C stays open.
    const SCase cases[] = {{1, "A"}, {0, "B"}, {2, "B"}};
    for (const SCase& c : cases)
    {
        CMainWindow* window = build();
        const QStringList names = {"A", "B", "C"};
        for (const QString& name : names)
            addSimulation(name);
        // Makes C active in every case, so all three closings start from the same state.
        SimulationManager()->setActiveSimulationId(1, SimulationManager()->getSimulationsIdList(1).last());
        window->SlotActiveSimulationChanged();
        TestPrompt().clear();
        TestPrompt().answer(int(PromptButton::Yes));
        emit tabs()->tabCloseRequested(c.close);
        ASSERT_EQ(TestPrompt().calls().size(), 1);
        EXPECT_EQ(TestPrompt().lastCall().title, QString("Close Simulation"));
        EXPECT_EQ(TestPrompt().lastCall().text,
                  QString("Would you like to close the simulation '%1'?").arg(names.at(c.close)));
        EXPECT_EQ(TestPrompt().lastCall().buttons, int(PromptButton::Yes | PromptButton::No));
        QStringList remaining = names;
        remaining.removeAt(c.close);
        QStringList shown;
        // Compares texts in tab order, so a wrong order among the remaining tabs fails as well.
        for (int i = 0; i < tabs()->count(); ++i)
            shown << tabs()->tabText(i);
        EXPECT_EQ(shown, remaining) << c.close;
        EXPECT_EQ(SimulationManager()->getSimulation(window->getActiveSimulationId(-1))->getName(),
                  QString(c.next))
            << c.close;
        EXPECT_EQ(tabs()->getTabBar()->getSimulationIdList().size(), 2);
        // The next pass starts from nothing: the window goes before the registries it uses are
        // reset, and the Dravo factory is set again before the next build.
        destroyWindow();
        resetSelectionRegistries();
        WidgetManager()->reset();
        ModuleManager()->setModuleFactory(ModuleTypeDravo,
                                          [] { return new CFlowModule(ModuleTypeDravo, "Dravo"); });
    }
}

TEST_F(MainWindowFlowsTest, ANoKeepsTheTabAndTheLastTabLeavesNoSimulation)
{
    CMainWindow* window = build();
    CTestSimulation* only = addSimulation("only");
    // A simulation can supply its own question, which then replaces the standard text with the
    // simulation's name.
    only->m_sClosingQuestion = "The run of 'only' is still going. Close it?";
    // Taken now because the simulation is gone after the second request. From then on the test
    // asks by id.
    const qint64 id = only->getId();
    SimulationManager()->setActiveSimulationId(1, id);
    window->SlotActiveSimulationChanged();

    // With no scripted answer the question does not count as agreed, so the simulation and its tab
    // remain.
    emit tabs()->tabCloseRequested(0);
    EXPECT_EQ(TestPrompt().lastCall().text, QString("The run of 'only' is still going. Close it?"));
    EXPECT_EQ(SimulationManager()->getSimulation(id), only);
    EXPECT_EQ(tabs()->tabText(0), QString("only"));

    TestPrompt().answer(int(PromptButton::Yes));
    emit tabs()->tabCloseRequested(0);
    EXPECT_EQ(SimulationManager()->getSimulation(id), nullptr);
    // Closing the last simulation leaves -1 as the active id, and the placeholder tab returns,
    // again not closable and without an id in the tab bar.
    EXPECT_EQ(window->getActiveSimulationId(-1), -1);
    ASSERT_EQ(tabs()->count(), 1);
    EXPECT_EQ(tabs()->tabText(0), QString("No Simulation"));
    EXPECT_FALSE(tabs()->tabsClosable());
    EXPECT_TRUE(tabs()->getTabBar()->getSimulationIdList().isEmpty());
}

TEST_F(MainWindowFlowsTest, ClosingTheWindowAndExitAskEverySimulation)
{
    CMainWindow* window = build();
    CTestSimulation* first = addSimulation("first");
    CTestSimulation* second = addSimulation("second");
    // The first simulation has no question of its own. When the whole window closes, just this one
    // leads to a prompt, unlike closing a single tab, which asks for plain simulations too.
    second->m_sClosingQuestion = "Unsaved changes. Close?";
    QSettings settings(QSettings::UserScope, "MORVEK", "TAVLO");

    // A QCloseEvent starts out accepted, so finding it refused shows that the window actively
    // ignored it.
    QCloseEvent refused;
    // sendEvent delivers at once, so the result can be checked on the next line without running an
    // event loop.
    QCoreApplication::sendEvent(window, &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Close Simulation"));
    // The window writes through another QSettings object. sync brings this one up to date before
    // the keys are looked up.
    settings.sync();
    EXPECT_FALSE(settings.contains("mainwindowgeometry"));
    EXPECT_FALSE(settings.contains("mainwindowstate"));
    // Backups are made once the closing is agreed to, so a refusal leaves even the simulation
    // without a question untouched.
    EXPECT_TRUE(first->m_nBackups.isEmpty());

    TestPrompt().answer(int(PromptButton::Yes));
    QCloseEvent accepted;
    QCoreApplication::sendEvent(window, &accepted);
    EXPECT_TRUE(accepted.isAccepted());
    EXPECT_EQ(first->m_nBackups, QVector<qint64>({1}));
    settings.sync();
    // The window is hidden but still alive, as the fixture owns it, so its present geometry can be
    // compared with the stored one.
    EXPECT_EQ(settings.value("mainwindowgeometry").toByteArray(), window->saveGeometry());
    EXPECT_EQ(settings.value("mainwindowstate").toByteArray(), window->saveState(0));

    // Exit asks the same question: No keeps the window and its simulations and writes nothing.
    settings.clear();
    TestPrompt().clear();
    action("Exit")->trigger();
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Close Simulation"));
    EXPECT_EQ(TestPrompt().lastCall().text, QString("Unsaved changes. Close?"));
    EXPECT_EQ(SimulationManager()->getSimulationIdList().size(), 2);
    EXPECT_FALSE(window->getActionList().isEmpty());
    // Unchanged from the accepted close above: the refused Exit made no further backup.
    EXPECT_EQ(first->m_nBackups, QVector<qint64>({1}));
    settings.sync();
    EXPECT_FALSE(settings.contains("mainwindowgeometry"));

    // Yes: the two keys are written again and the loop ends with 0.
    TestPrompt().clear();
    TestPrompt().answer(int(PromptButton::Yes));
    // Queued so that Exit runs inside the loop started on the next line. Quitting before exec has
    // begun would have no effect, and the loop would keep running.
    QTimer::singleShot(0, action("Exit"), &QAction::trigger);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(TestPrompt().calls().size(), 1);
    settings.sync();
    EXPECT_TRUE(settings.contains("mainwindowgeometry"));
    EXPECT_TRUE(settings.contains("mainwindowstate"));
    // Unlike the close event, Exit also removes the simulations once it is agreed to.
    EXPECT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
}

TEST_F(MainWindowFlowsTest, ALineThicknessChangeIsOneUndoStepAndASinglePrecisionTwinIsNone)
{
    CMainWindow* window = build();
    auto* simulation = new CThicknessSimulation;
    const qint64 id = SimulationManager()->addSimulation(simulation, 1);
    SimulationManager()->setActiveSimulationId(1, id);
    for (int i = 0; i < 2; ++i)
    {
        auto selectable = std::make_unique<CPlainSelectable>(1, id, 1, -1, true);
        selectable->addDrawable();
        // The simulation gets the raw pointer before ownership moves to the fixture, since the
        // local unique_ptr is empty after the move.
        simulation->m_Selectables.append(selectable.get());
        m_Selectables.push_back(std::move(selectable));
    }
    window->SlotActiveSimulationChanged();
    // Builds a script that stands in for the user: it writes the thickness straight into the
    // preferences and accepts, without touching the dialog's widgets.
    auto accept = [](double thickness) {
        return [thickness](QDialog*) {
            Preferences()->setParameter("Display.LineThickness", thickness, 2.0);
            return int(QDialog::Accepted);
        };
    };

    // Near 2 neighbouring single-precision values lie about 0.0000002 apart, so 2.00000001 rounds
    // to exactly 2. Against the thickness of 2 already set this is no change, and no undo step may
    // arise.
    TestPrompt().answerDialog(accept(2.00000001));
    action("Preferences...")->trigger();
    EXPECT_EQ(simulation->getUndoCount(), 0);
    const double before = simulation->m_Selectables.first()->getLineThickness();

    TestPrompt().answerDialog(accept(3.0));
    window->SlotPreferences();
    // One step covers both selectables, not one step each.
    EXPECT_EQ(simulation->getUndoCount(), 1);
    for (CSelectable* selectable : simulation->m_Selectables)
        EXPECT_EQ(selectable->getLineThickness(), 3.0);

    window->SlotUndo();
    EXPECT_EQ(simulation->m_Selectables.first()->getLineThickness(), before);

    // A rejected dialog takes nothing over.
    TestPrompt().answerDialog([](QDialog*) {
        Preferences()->setParameter("Display.LineThickness", 5.0, 2.0);
        return int(QDialog::Rejected);
    });
    window->SlotPreferences();
    // The undo took the count from 1 back to 0, and the rejected dialog adds nothing, although its
    // script did write 5.0 into the preferences.
    EXPECT_EQ(simulation->getUndoCount(), 0);
}

TEST_F(MainWindowFlowsTest, APasswordTypedWithoutAKeyringIsSaidToLastOnlyThisRunOnce)
{
    const QString notice = "No keyring is available to store the password, so it is kept only while the program "
                           "runs. It will be asked for again after the program restarts.";
    const struct
    {
        const char* name;
        bool keyring;
    } cases[] = {{"no keyring", false}, {"a keyring", true}};
    build();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A password may remain in three places: the preferences in memory, the settings store and
        // the secret store. All three are emptied so that the cases do not affect each other.
        Preferences()->reset();
        QSettings(QSettings::UserScope, "MORVEK", "TAVLO").clear();
        TestSecretStore().removeSecret("MORVEK/TAVLO", "Remote.1.Password");
        // While it does not answer, the store plays a system without a keyring.
        TestSecretStore().setAnswering(c.keyring);
        TestPrompt().clear();
        // Queues the script for the next dialog, so it has to be called before the click or signal
        // that opens the server's editor. A dialog of another type is rejected, which shows up as
        // a wrong host at the end.
        auto remoteComputer = [](const QString& host, const QString& password) {
            TestPrompt().answerDialog([host, password](QDialog* dialog) {
                auto* remote = qobject_cast<CRemoteComputerDialog*>(dialog);
                if (!remote)
                    return int(QDialog::Rejected);
                remote->setData("cluster", host, 22, "ana", 0, password, QString());
                remote->findChild<QPushButton*>("m_pOKB")->click();
                return remote->result();
            });
        };
        // This script runs during the trigger call below, while the captured locals still exist.
        // The editors it opens are nested and take their answers from the same queue.
        TestPrompt().answerDialog([&](QDialog* dialog) {
            auto* table = dialog->findChild<QTableWidget*>("m_pRemoteComputerTable");
            remoteComputer("cluster.example", "pa55-word");
            dialog->findChild<QPushButton*>("m_pAddComputerB")->click();
            // Another host with the password kept, then a new password: said once in all.
            remoteComputer("cluster2.example", "pa55-word");
            // Emitting the signal plays the activation of the server's row, which opens the editor
            // on the entry just added.
            emit table->itemActivated(table->item(0, 1));
            remoteComputer("cluster2.example", "n3w-word");
            emit table->itemActivated(table->item(0, 1));
            // Apply and then OK take the preferences over twice, yet the notice must not come
            // again.
            dialog->findChild<QPushButton*>("m_pApplyB")->click();
            dialog->findChild<QPushButton*>("m_pOKB")->click();
            return dialog->result();
        });
        action("Preferences...")->trigger();

        QStringList told;
        // The dialogs are recorded among the calls too, so the messages are picked out before
        // counting.
        for (const SPromptCall& call : TestPrompt().calls())
            if (call.kind == "message")
                told << call.title + "|" + call.text;
        EXPECT_EQ(told, c.keyring ? QStringList() : QStringList("Remote Server Password|" + notice));
        EXPECT_EQ(Preferences()->getRemoteServerHost(1), "cluster2.example");
        // The running program knows the password in both cases. The keyring decides only whether
        // it outlasts the run.
        EXPECT_EQ(Preferences()->getRemoteServerPassword(1), "n3w-word");
        // With or without a keyring, the password must not end up readable in the settings file.
        EXPECT_FALSE(settingsFileHolds("MORVEK", "TAVLO", "n3w-word"));
        // What the next start finds: the keyring's password, or none to be asked for.
        TestSecretStore().setAnswering(true);
        CPreferences nextStart;
        nextStart.loadPreferences("MORVEK", "TAVLO");
        EXPECT_EQ(nextStart.getRemoteServerHost(1), "cluster2.example");
        EXPECT_EQ(nextStart.getRemoteServerPassword(1), c.keyring ? "n3w-word" : "");
    }
}

TEST_F(MainWindowFlowsTest, ReturnOnAServerRowEditsItAndThePreferencesStayOpenUntilTheirOwnButton)
{
    // The scaling depends on the preferences' own button alone. The new host needs both buttons:
    // taken in the editor but cancelled in the preferences, it is dropped and old.example stays.
    const struct
    {
        const char* name;
        const char* editorButton; // how the server's editor closes
        const char* ownButton;    // how the preferences close afterwards
        const char* host;         // the host stored at the end
        bool scaling;             // Show Scaling stored at the end
    } cases[] = {
        {"editor cancelled, preferences cancelled", "m_pCancelB", "m_pCancelB", "old.example", false},
        {"editor cancelled, preferences taken", "m_pCancelB", "m_pOKB", "old.example", true},
        {"editor taken, preferences cancelled", "m_pOKB", "m_pCancelB", "old.example", false},
        {"editor taken, preferences taken", "m_pOKB", "m_pOKB", "new.example", true},
    };
    build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with one stored server and the scaling off, so any change at the end
        // comes from the dialog.
        Preferences()->reset();
        Preferences()->m_bShowScaling = false;
        const qint64 id = Preferences()->addRemoteServer("cluster", "old.example", 22, "ana", 1, QString(), "/k");
        TestPrompt().clear();
        // These start at values the checks below reject, so a script that never ran cannot pass.
        bool openAfterEditor = false;
        QString copiedHost;
        bool scalingAfterEditor = true;
        TestPrompt().answerDialog([&](QDialog* dialog) {
            // The script runs in place of the dialog's usual display, so it shows the dialog
            // itself. Otherwise isVisible would be false whatever the Return key did.
            dialog->show();
            // Turns the scaling on in the dialog's copy. It is the second setting that tells a
            // taken dialog from a cancelled one.
            dialog->findChild<QCheckBox*>("m_pShowScaling")->click();
            auto* table = dialog->findChild<QTableWidget*>("m_pRemoteComputerTable");
            table->setCurrentCell(0, 1);
            table->setFocus();
            // Queued before the key press, because the editor opens and closes within keyClick.
            TestPrompt().answerDialog([&](QDialog* editor) {
                auto* remote = qobject_cast<CRemoteComputerDialog*>(editor);
                if (!remote)
                    return int(QDialog::Rejected);
                // The new host is entered in every case, so the button pressed next is all that
                // decides whether it counts.
                remote->setData("cluster", "new.example", 22, "ana", 1, QString(), "/k");
                remote->findChild<QPushButton*>(c.editorButton)->click();
                return remote->result();
            });
            // A QDialog answers Return by clicking its default button. The table has to use the
            // key itself, or the preferences would close along with the editor.
            QTest::keyClick(table, Qt::Key_Return);
            // Right after the editor: the preferences open, nothing stored yet.
            openAfterEditor = dialog->isVisible();
            // Read from the dialog's copy, which the editor changes before anything reaches the
            // shared preferences.
            copiedHost = qobject_cast<CPreferencesDialog*>(dialog)->getPreferences().getRemoteServerHost(id);
            scalingAfterEditor = Preferences()->m_bShowScaling;
            dialog->findChild<QPushButton*>(c.ownButton)->click();
            return dialog->result();
        });
        action("Preferences...")->trigger();

        // The preferences and one editor: a single Return opened no second one.
        EXPECT_EQ(TestPrompt().callCount("dialog"), 2);
        EXPECT_TRUE(openAfterEditor);
        EXPECT_EQ(copiedHost, QString(c.editorButton) == "m_pOKB" ? "new.example" : "old.example");
        EXPECT_FALSE(scalingAfterEditor);
        EXPECT_EQ(Preferences()->getRemoteServerHost(id), c.host);
        EXPECT_EQ(Preferences()->m_bShowScaling, c.scaling);
    }
    // The preferences and the settings store are shared by the whole program, so the last case's
    // server must not stay behind for later tests.
    Preferences()->reset();
    QSettings(QSettings::UserScope, "MORVEK", "TAVLO").clear();
}

TEST_F(MainWindowFlowsTest, TheThemeAloneReloadsTheStyleSheetAndLeavesTheThickness)
{
    CMainWindow* window = build();
    auto* simulation = new CThicknessSimulation;
    const qint64 id = SimulationManager()->addSimulation(simulation, 1);
    SimulationManager()->setActiveSimulationId(1, id);
    auto selectable = std::make_unique<CPlainSelectable>(1, id, 1, -1, true);
    simulation->m_Selectables.append(selectable.get());
    m_Selectables.push_back(std::move(selectable));
    window->SlotActiveSimulationChanged();
    const double thickness = simulation->m_Selectables.first()->getLineThickness();

    TestPrompt().answerDialog([](QDialog* dialog) {
        // The index chosen here is also the number stored for the theme and the position in the
        // style sheet list checked below.
        dialog->findChild<QComboBox*>("m_pThemeCB")->setCurrentIndex(2);
        dialog->findChild<QPushButton*>("m_pOKB")->click();
        return dialog->result();
    });
    window->SlotPreferences();
    EXPECT_EQ(Preferences()->getParameterInt("GUI.Theme", 0), 2);
    EXPECT_EQ(window->styleSheet(), window->getStyleSheetList().at(2));
    EXPECT_EQ(simulation->m_Selectables.first()->getLineThickness(), thickness);
    // Accepting the dialog does not by itself create an undo step: the thickness has to differ.
    EXPECT_EQ(simulation->getUndoCount(), 0);
}

// Runs without the window fixture, on the dialog alone. It first cancels edits, then applies one
// and accepts another, comparing the dialog's copy with the shared preferences after each stage.
TEST(PreferencesDialogTest, TheDialogEditsACopyUntilApplied)
{
    Preferences()->reset();
    // A theme other than 0 shows that the dialog starts from the stored value and not from its
    // first entry.
    Preferences()->setParameter("GUI.Theme", 1LL, 0LL);
    {
        CPreferencesDialog dialog;
        EXPECT_EQ(dialog.windowTitle(), QString("Preferences"));
        auto* theme = dialog.findChild<QComboBox*>("m_pThemeCB");
        auto* thickness = dialog.findChild<QDoubleSpinBox*>("m_pLineThicknessE");
        ASSERT_TRUE(theme && thickness);
        EXPECT_EQ(theme->currentIndex(), 1);
        EXPECT_EQ(thickness->value(), 2.0);
        theme->setCurrentIndex(3);
        thickness->setValue(4.5);
        // At this point the copy holds 4.5 and theme 3, while the shared preferences still have
        // theme 1. Cancel then discards the copy.
        EXPECT_EQ(Preferences()->getParameterInt("GUI.Theme", 0), 1);
        EXPECT_EQ(dialog.getPreferences().getParameterDouble("Display.LineThickness", 0.0), 4.5);
        dialog.findChild<QPushButton*>("m_pCancelB")->click();
        EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    }
    EXPECT_EQ(Preferences()->getParameterInt("GUI.Theme", 0), 1);
    EXPECT_EQ(Preferences()->m_dLineThickness, 2.0);

    {
        CPreferencesDialog dialog;
        QSignalSpy applied(&dialog, &CPreferencesDialog::SignalApplied);
        dialog.findChild<QDoubleSpinBox*>("m_pLineThicknessE")->setValue(1.5);
        dialog.findChild<QPushButton*>("m_pApplyB")->click();
        EXPECT_EQ(applied.size(), 1);
        // Apply hands the copy over while the dialog stays open for the theme change that follows.
        EXPECT_EQ(Preferences()->m_dLineThickness, 1.5);
        dialog.findChild<QComboBox*>("m_pThemeCB")->setCurrentIndex(0);
        dialog.findChild<QPushButton*>("m_pOKB")->click();
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
        // Still one: OK takes the new theme over without emitting SignalApplied a second time.
        EXPECT_EQ(applied.size(), 1);
    }
    EXPECT_EQ(Preferences()->getParameterInt("GUI.Theme", 0), 0);
    // A second object loaded from the store shows that the thickness was saved and not just
    // changed in memory.
    CPreferences stored;
    stored.loadPreferences("MORVEK", "TAVLO");
    EXPECT_EQ(stored.getParameterDouble("Display.LineThickness", 0.0), 1.5);
    // No fixture cleans up here, so the test empties the shared preferences and the store itself.
    Preferences()->reset();
    QSettings(QSettings::UserScope, "MORVEK", "TAVLO").clear();
}
