// The main window: construction order and fresh state, actions, menus and
// tool bars, recent files and themes (disabled widgets readable in each
// shipped style sheet), docks, the bytes of a view without simulations,
// display commands on the selection, simulation tabs, shutdown and the batch
// entry.

#include "common/CScriptedPrompt.h"
#include "common/CTestModule.h"
#include "common/PixelContrast.h"
#include "common/WaitFor.h"
#include "ui/CDisplaySimulation.h"
#include "selection/CSelectionTest.h"
#include "ui/CUiSelectionTest.h"
#include "ui/CWindowCommandTest.h"
#include "ui/WindowTestServices.h"

#include "common/QtPrinters.h"
#include "framework/CPreferences.h"
#include "framework/CWidgetManager.h"
#include "framework/TavloResources.h"
#include "selection/SelectionServices.h"
#include "ui/docks/CDockWidget.h"
#include "ui/panel/CItemPanel.h"
#include "ui/window/CMainWindow.h"
#include "ui/widgets/CRangeSlider.h"
#include "ui/widgets/CSliderWithValue.h"
#include "ui/widgets/CTabBar.h"
#include "ui/widgets/CTabWidget.h"
#include "ui/window/MainWindowFactories.h"
#include "ui/window/ProgramEntry.h"
#include "ui/window/UiServices.h"
#include "view/COpenGLDrawer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace
{
// A module with a menu, a mask action and answers the window asks for.
class CWindowModule : public CTestModule
{
public:
    // The two flags are fixed per module and answer the window's questions about which modules can
    // start or analyse a simulation. Saving and throwing start switched off, and a test turns them
    // on through the public fields.
    CWindowModule(ModuleType_e type, const QString& name, bool canNew, bool canAnalyze)
        : CTestModule(type, name), m_bNew(canNew), m_bAnalyze(canAnalyze)
    {
    }
    // Runs after construction, so m_pMask stays null until then. A test that reads the mask action
    // needs a module whose data has been initialised.
    void initializeData() override
    {
        // The title is built from the module's name, so "Dravo" gives "Dravo Menu", the text the
        // fresh window's menu bar is compared with.
        addMenu(getModuleName() + " Menu");
        m_pMask = addAction("Mask " + getModuleName());
        m_pMask->setCheckable(true);
    }
    bool canStartNewSimulation() const override { return m_bNew; }
    bool canAnalyzeSimulation() const override { return m_bAnalyze; }
    // Starts nothing: it counts the call and answers -1, so a test can see which module was
    // reached while the window still has no active simulation.
    qint64 startNewSimulation() const override
    {
        ++m_nStarted;
        return -1;
    }
    bool enableSaveSimulation(qint64) const override { return m_bSave; }
    QVector<QAction*> getMaskActionList() const override { return {m_pMask}; }
    // The old arguments are dropped and the new ones copied before the throw, so m_Arguments
    // describes the latest call even when that call fails. The text is read as UTF-8, matching the
    // bytes the batch entry test passes in.
    int startWithArguments(QApplication&, int argc, char** argv) override
    {
        m_Arguments.clear();
        for (int i = 0; i < argc; ++i)
            m_Arguments << QString::fromUtf8(argv[i]);
        if (m_bThrow)
            throw std::runtime_error("broken");
        // Differs from both 0 and 1, so a test can tell the module's own result from the 1 that a
        // failed batch run gives.
        return 7;
    }

    bool m_bNew;
    bool m_bAnalyze;
    // Off at first: a test can then show that an active simulation alone does not enable Save, and
    // that the module's answer does.
    bool m_bSave = false;
    bool m_bThrow = false;
    QAction* m_pMask = nullptr;
    // Mutable because startNewSimulation() is const and still has to count.
    mutable int m_nStarted = 0;
    QStringList m_Arguments;
};

// A dock that counts what the window tells it.
class CCountingDock : public CDockWidget
{
public:
    explicit CCountingDock(QWidget* parent, bool receiver = true) : CDockWidget(parent), m_bReceiver(receiver)
    {
        // Shared by all docks of the process, so object names never repeat, even across windows.
        // The number a dock gets depends on the docks made before it, so tests hold on to the
        // pointer and do not look a dock up by name.
        static int count = 0;
        setObjectName(QString("CountingDock%1").arg(++count));
    }
    // Decides whether the window passes selectable signals on to this dock. Refreshes are expected
    // whatever the answer.
    bool getIsSelectableReceiver() const override { return m_bReceiver; }
    void SlotRefreshAll() override { ++m_nRefreshes; }
    void SlotSelectableDeleted(ISelectable*) override { ++m_nDeleted; }
    bool m_bReceiver;
    int m_nRefreshes = 0;
    int m_nDeleted = 0;
};

// Counts the window's shutdown.
class CCountingWindow : public CMainWindow
{
public:
    // The counter belongs to the fixture, not to the window, so it can still be read after the
    // window has been destroyed.
    explicit CCountingWindow(int* exits) : m_pExits(exits) {}
    // Counts first and then runs the real shutdown, so the window behaves as it would without the
    // counter. By the rules of C++ a call made from the base class's destructor would not arrive
    // here, since this part of the object is gone by then.
    void startExit() override
    {
        ++*m_pExits;
        CMainWindow::startExit();
    }
    int* m_pExits;
};

// Fixture for one main window at a time. What the window is built from (modules, dock factories,
// stored preferences) is set before build(). Simulations are added afterwards, and the window is
// then told through SlotActiveSimulationChanged(), updatePossibleActions() or refreshView().
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { startWindowTest(); }
    // The selectables go while the window still stands, and the window goes before the test
    // services end. A test may have called destroyWindow() already, so the call here can come on
    // top of that one. The item panel factory is emptied last, so that none set by a test reaches
    // the next.
    void TearDown() override
    {
        m_Selectables.clear();
        destroyWindow();
        endWindowTest();
        setItemPanelFactory({});
    }
    // Registers the two test modules: Dravo starts simulations, Pelmo analyses them.
    void addModules()
    {
        ModuleManager()->setModuleFactory(ModuleTypeDravo,
                                          [] { return new CWindowModule(ModuleTypeDravo, "Dravo", true, false); });
        // Pelmo can start simulations as well as analyse them. That is why the action count
        // includes two New Simulation entries but one Analyze entry.
        ModuleManager()->setModuleFactory(ModuleTypePelmo,
                                          [] { return new CWindowModule(ModuleTypePelmo, "Pelmo", true, true); });
    }
    // The new window is constructed before the assignment frees the old one, so calling this twice
    // without destroyWindow() in between would have two windows alive at once. The returned
    // pointer is borrowed; m_pWindow stays the owner.
    CMainWindow* build()
    {
        m_pWindow = std::make_unique<CCountingWindow>(&m_nExits);
        return m_pWindow.get();
    }
    // Gives back the exit code of the event loop that the window's destruction ends; the tests
    // expect 0.
    int destroyWindow() { return destroyInEventLoop(m_pWindow); }
    // Several actions share a text, so occurrence picks among them, counting from 0. Past the last
    // one the answer is null: with three "Browse" actions, occurrence 2 is found and occurrence 3
    // is not.
    QAction* action(const QString& text, int occurrence = 0) const
    {
        return windowAction(m_pWindow.get(), text, occurrence);
    }
    // Looks a widget up by its object name and type, at any depth below the window. The result is
    // null if either does not match, and the window has to be built first.
    template <class T> T* child(const char* name) const { return m_pWindow->findChild<T*>(QString(name)); }
    // A registered simulation in view 1 with n selected selectables, each with one drawable.
    CDisplaySimulation* simulationWithSelection(int n)
    {
        // The order matters: registering the simulation yields the id that the active simulation
        // and each selectable are given. Nothing here tells the window, so the caller has to
        // update it afterwards. With n = 0 the result is an active simulation with nothing in it.
        auto* simulation = new CDisplaySimulation;
        const qint64 id = SimulationManager()->addSimulation(simulation, 1);
        SimulationManager()->setActiveSimulationId(1, id);
        for (int i = 0; i < n; ++i)
        {
            auto selectable = std::make_unique<CPlainSelectable>(1, id, 1, -1, true);
            selectable->addDrawable();
            selectable->setIsSelected(true);
            // The simulation gets a plain pointer, while the fixture's vector takes ownership in
            // the next line. The vector holds unique_ptrs, so its growth moves the pointers and
            // not the selectables, and the simulation's pointers stay valid.
            simulation->m_Selectables.append(selectable.get());
            m_Selectables.push_back(std::move(selectable));
        }
        return simulation;
    }

    std::unique_ptr<CCountingWindow> m_pWindow;
    int m_nExits = 0;
    // Owner of the selectables that simulationWithSelection() makes; the simulation's own list
    // only points at them. They live until TearDown().
    std::vector<std::unique_ptr<CPlainSelectable>> m_Selectables;
};
} // namespace

TEST_F(MainWindowTest, AFreshWindowShowsOneViewNoSimulationAndHiddenDocks)
{
    addModules();
    // Factories have to be in place before build(), because the docks are made while the window is
    // being constructed.
    MainWindowFactories()->setDockFactory(DockTranslate, [](QWidget* parent) { return new CCountingDock(parent); });
    MainWindowFactories()->setDockFactory(DockTerminal, [](QWidget* parent) { return new CCountingDock(parent); });
    // The title takes the version at construction, so it is set just around build() and then
    // emptied again, which keeps it out of the later tests.
    QCoreApplication::setApplicationVersion("2.3.4-5");
    CMainWindow* window = build();
    QCoreApplication::setApplicationVersion(QString());

    EXPECT_EQ(window->windowTitle(), QString("TAVLO 2.3.4-5"));
    ASSERT_EQ(window->getOglViewerList().size(), 1);
    EXPECT_EQ(window->getOglViewerList().first()->getNameId(), 1);
    EXPECT_EQ(window->getActiveViewId(), 1);
    // No simulation is active, which the window reports as -1.
    EXPECT_EQ(window->getActiveSimulationId(-1), -1);
    EXPECT_EQ(window->getViewId(1), window->getOglViewer(1));
    // Modules reach a view's pane by its view id through the window's interface.
    EXPECT_EQ(static_cast<IMainWindow*>(window)->getViewPane(1), window->getViewId(1));
    // View ids start at 1, and an id without a view gives null.
    EXPECT_EQ(window->getOglViewer(2), nullptr);
    auto* tabs = child<CTabWidget>("m_pSimulationTabList");
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), QString("No Simulation"));
    EXPECT_FALSE(child<CItemPanel>("m_pEmptyItemPanel")->isEnabled());
    // The two registered here, the four post-processing docks and the rotate, scale,
    // mirror and time docks the ui services install.
    ASSERT_EQ(window->getDockList().size(), 10);
    // isHidden() tells whether a dock is hidden itself. isVisible() would be false here in any
    // case, because the window has not been shown.
    for (CDockWidget* dock : window->getDockList())
        EXPECT_TRUE(dock->isHidden());
    EXPECT_EQ(WidgetManager()->getWidget(WidgetMainWindow), window);

    QStringList menus;
    for (QAction* menu : window->menuBar()->actions())
        menus << menu->text();
    // The module menus sit between Display and Help, in the order of the modules.
    EXPECT_EQ(menus, QStringList({"File", "Edit", "View", "Selection", "Display", "Dravo Menu", "Pelmo Menu", "Help"}));
    EXPECT_FALSE(window->menuBar()->isNativeMenuBar());
}

TEST_F(MainWindowTest, ActionsShortcutsAndToolBarsAreBuiltAsListed)
{
    addModules();
    CMainWindow* window = build();
    // 100 actions, two New Simulation entries, one Analyze entry and eight tool-bar toggles.
    EXPECT_EQ(window->getActionList().size(), 111);
    EXPECT_EQ(action("Redo")->shortcuts(), QList<QKeySequence>({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
    EXPECT_EQ(action("Save")->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_TRUE(action("Save As...")->icon().isNull());
    EXPECT_FALSE(action("Save")->icon().isNull());
    EXPECT_EQ(action("Browse", 2)->icon().isNull(), false);
    EXPECT_EQ(action("Browse", 3), nullptr);
    EXPECT_TRUE(action("Apply to children")->isCheckable());
    EXPECT_FALSE(action("Apply to children")->isChecked());

    // Camera slot 3: Save (Ctrl+3), Load (Alt+3) disabled until a camera is saved.
    QAction* save3 = action("Save", 3);
    // File's own Save is occurrence 0, so the camera Save of slot 3 is occurrence 3. There is no
    // such extra action named Load, so the Load of slot 3 is occurrence 2.
    QAction* load3 = action("Load", 2);
    EXPECT_EQ(save3->shortcut(), QKeySequence("Ctrl+3"));
    EXPECT_EQ(load3->shortcut(), QKeySequence("Alt+3"));
    EXPECT_FALSE(load3->isEnabled());
    save3->trigger();
    EXPECT_TRUE(load3->isEnabled());
    // Occurrence 1 is the Load of slot 2: no camera was saved there, so saving slot 3 must not
    // have enabled it.
    EXPECT_FALSE(action("Load", 1)->isEnabled());

    const QStringList names = {"FileToolbar",    "EditToolbar",    "ZoomToolbar", "AlignToolbar",
                               "DisplayToolbar", "AnalyzeToolbar", "MaskToolbar", "ThresholdToolbar"};
    for (const QString& name : names)
    {
        auto* bar = window->findChild<QToolBar*>(name);
        ASSERT_NE(bar, nullptr) << name.toStdString();
        // The zoom and align bars stand at the right of the window, the other six along the top.
        const bool right = name == "ZoomToolbar" || name == "AlignToolbar";
        EXPECT_EQ(window->toolBarArea(bar), right ? Qt::RightToolBarArea : Qt::TopToolBarArea) << name.toStdString();
    }
    // The toggle follows the tool bar both ways.
    auto* threshold = window->findChild<QToolBar*>("ThresholdToolbar");
    QAction* toggle = action("Threshold");
    EXPECT_TRUE(toggle->isChecked());
    toggle->setChecked(false);
    // The window is not shown in this test, so isVisible() would tell nothing; isHidden() follows
    // the bar's own show or hide.
    EXPECT_TRUE(threshold->isHidden());
    toggle->setChecked(true);
    EXPECT_FALSE(threshold->isHidden());

    // The module's mask action joins the Mask tool bar.
    auto* module = static_cast<CWindowModule*>(ModuleManager()->getModule(qint64(ModuleTypeDravo)));
    // The action exists because the module's data was initialised in the course of building the
    // window; before that the pointer would be null.
    EXPECT_TRUE(window->findChild<QToolBar*>("MaskToolbar")->actions().contains(module->m_pMask));
}

TEST_F(MainWindowTest, NewSimulationEntriesMapToTheModulesThatCanStartOne)
{
    addModules();
    CMainWindow* window = build();
    // The cast holds because addModules() registered a factory that makes a CWindowModule for this
    // type. The same goes for the other casts of getModule() in these tests.
    auto* pelmo = static_cast<CWindowModule*>(ModuleManager()->getModule(qint64(ModuleTypePelmo)));
    auto* dravo = static_cast<CWindowModule*>(ModuleManager()->getModule(qint64(ModuleTypeDravo)));
    // Entries: Dravo, Pelmo (module order); the second entry reaches Pelmo.
    action("Pelmo")->trigger();
    EXPECT_EQ(pelmo->m_nStarted, 1);
    EXPECT_EQ(dravo->m_nStarted, 0);
    // The module answered -1, so a start that yields no simulation must leave the window without
    // an active one.
    EXPECT_EQ(window->getActiveSimulationId(-1), -1);
}

TEST_F(MainWindowTest, PickingFromADropDownButtonMakesItTheDefault)
{
    CMainWindow* window = build();
    QToolButton* modes = nullptr;
    for (QToolButton* button : window->findChildren<QToolButton*>())
    {
        // A button without a default action returns null, so that is checked before its text is
        // read.
        if (button->defaultAction() && button->defaultAction()->text() == "Outline")
            modes = button;
    }
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes->popupMode(), QToolButton::MenuButtonPopup);
    // A pick in the popup is imitated by emitting the signal directly, so no menu has to open. Qt
    // leaves a button's default action as it was after a pick, so the change checked below has to
    // come from the window.
    emit modes->triggered(action("Wireframe"));
    EXPECT_EQ(modes->defaultAction(), action("Wireframe"));
}

TEST_F(MainWindowTest, RecentFilesShowAtMostTen)
{
    // Three cases: fewer files than the ten entries, more files than entries, and none, where the
    // menu itself is disabled.
    const struct
    {
        int files;
        int visible;
    } cases[] = {{3, 3}, {12, 10}, {0, 0}};
    for (const auto& c : cases)
    {
        QStringList files;
        for (int i = 0; i < c.files; ++i)
            files << QString("/data/case%1.tavlo").arg(i);
        // Set before build(), as the entries are filled while the window is constructed.
        Preferences()->setRecentFiles(files);
        ASSERT_NE(build(), nullptr);
        int visible = 0;
        for (int i = 0; i < 10; ++i)
        {
            // Entries with a file are found by path, the rest by the text "None". With 3 files, i
            // = 0 to 2 look up their paths and i = 3 to 9 look up "None" 0 to 6. With 12 files all
            // ten entries are looked up by path, and the last two files have no entry.
            QAction* entry = action(i < c.files ? files.at(i) : QString("None"), i < c.files ? 0 : i - c.files);
            ASSERT_NE(entry, nullptr);
            visible += entry->isVisible();
        }
        EXPECT_EQ(visible, c.visible) << c.files;
        QAction* clear = action("Clear Menu");
        // The menu is reached through the action it holds: the first widget that "Clear Menu" was
        // added to is the recent files menu.
        auto* recent = qobject_cast<QMenu*>(clear->associatedWidgets().value(0));
        ASSERT_NE(recent, nullptr);
        EXPECT_EQ(recent->isEnabled(), c.files > 0) << c.files;
        // The window is taken down and the widget registry reset within the loop, so the next case
        // starts with a fresh window built from its own list of files.
        destroyWindow();
        WidgetManager()->reset();
    }
}

TEST_F(MainWindowTest, TheThemeReachesTheWindowTheDocksAndTheAnalysisWindow)
{
    MainWindowFactories()->setDockFactory(DockTime, [](QWidget* parent) { return new CCountingDock(parent); });
    MainWindowFactories()->setAnalysisWindowFactory([] { return new QWidget; });
    // Chosen before build(), so the first checks show that the theme is applied during
    // construction, without a call of updateStyleSheet().
    Preferences()->setParameter("GUI.Theme", 2LL, 0LL);
    CMainWindow* window = build();
    QFile file(":/qss/combinear.qss");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString combinear = QString::fromLatin1(file.readAll());
    EXPECT_EQ(window->styleSheet(), combinear);
    EXPECT_EQ(window->getDockList().first()->styleSheet(), combinear);
    // The analysis window comes from the factory set above; without it there would be no plain
    // widget here to carry the sheet.
    ASSERT_NE(window->getAnalysisWindow(), nullptr);
    EXPECT_EQ(window->getAnalysisWindow()->styleSheet(), combinear);
    EXPECT_TRUE(window->getAnalysisWindow()->isHidden());
    // Theme 0 has an empty sheet, which leaves Qt's built-in look.
    EXPECT_EQ(window->getStyleSheetList().value(0), QString());

    // A theme outside 0 to 3 keeps the sheet in use.
    Preferences()->setParameter("GUI.Theme", 7LL, 0LL);
    window->updateStyleSheet();
    EXPECT_EQ(window->styleSheet(), combinear);
}

TEST_F(MainWindowTest, AStoredFontIncrementGrowsTheFontsOnlyWithinItsRange)
{
    const int points = QApplication::font().pointSize();
    // Qt reports -1 when a font's size was set in pixels, and the sums below would then mean
    // nothing.
    ASSERT_GT(points, 0);
    // A separate object writes to the settings store, while Preferences() is left alone. The
    // larger font can therefore only come from the window reading the store at its start.
    CPreferences stored;
    stored.setParameter("Data.FontInc", 2LL, 0LL);
    stored.savePreferences("MORVEK", "TAVLO");
    EXPECT_EQ(build()->font().pointSize(), points + 2);
    EXPECT_EQ(destroyWindow(), 0);

    // The bytes of a store whose increment is 2^63 - 1: read as no increment, every font keeps its size.
    QFile damaged(TAVLO_TEST_DATA_DIR "/faults/preferences/data-font-increment-2p63-1");
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    // The temporary QSettings is destroyed at the end of this statement and writes its value out
    // then, so build() on the next line finds the damaged bytes.
    QSettings(QSettings::UserScope, "MORVEK", "TAVLO").setValue("data", damaged.readAll());
    CMainWindow* window = build();
    EXPECT_EQ(Preferences()->getParameterInt("Data.FontInc", 0), 0);
    // The size is compared with the one taken at the top of the test, so neither the damaged value
    // nor the increment of 2 from the first window may still show.
    EXPECT_EQ(window->font().pointSize(), points);
}

TEST_F(MainWindowTest, DisabledWidgetsKeepReadableTextInEveryShippedStyleSheet)
{
    CMainWindow* window = build();
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "no display";
    window->resize(1200, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The rotate dock, every widget of it disabled: a caption, a field, a choice, a radio button, buttons.
    action("Rotate...")->trigger();
    CDockWidget* dock = window->getOwnDockList().value(DockRotate);
    ASSERT_TRUE(dock && dock->isVisible());
    // Disabling the dock's content widget disables its children with it, so each widget in the
    // table below is drawn in its disabled look.
    dock->widget()->setEnabled(false);
    // Where each widget shows its text (a choice's arrow and a radio button's mark left out).
    const struct
    {
        // from and to are fractions of the widget's width, so the table holds whatever size a
        // theme gives the widgets.
        const char* name;
        double from;
        double to;
    } widgets[] = {{"m_pRotateAngleT", 0.0, 1.0}, {"m_pRotateAngleE", 0.0, 1.0}, {"m_pRotationAxisE", 0.0, 0.6},
                   {"m_pPointRotationCB", 0.25, 1.0}, {"m_pApplyB", 0.0, 1.0}, {"m_pCancelB", 0.0, 1.0}};
    // Theme 0 is left out because it has no style sheet to test; the assertion in the loop makes
    // sure that the other three do.
    for (qint64 theme = 1; theme < 4; ++theme)
    {
        Preferences()->setParameter("GUI.Theme", theme, 0LL);
        window->updateStyleSheet();
        // A new style sheet takes effect partly through posted events, so these are worked off
        // before pixels are read.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        ASSERT_FALSE(dock->styleSheet().isEmpty()) << theme;
        for (const auto& w : widgets)
        {
            QWidget* widget = dock->findChild<QWidget*>(w.name);
            ASSERT_TRUE(widget) << w.name;
            EXPECT_FALSE(widget->isEnabled()) << w.name;
            // Leaves out three pixels on each side, so that the frame does not count as text.
            const QRect whole = widget->rect().adjusted(3, 3, -3, -3);
            // For a widget 106 pixels wide, whole starts at 3 and is 100 wide. The choice (0.0 to
            // 0.6) is then measured from 3 over 60 pixels, the radio button (0.25 to 1.0) from 28
            // over 75.
            const QRect text(whole.left() + int(w.from * whole.width()), whole.top(),
                             int((w.to - w.from) * whole.width()), whole.height());
            EXPECT_GE(textContrast(widget->grab().toImage(), text), 4.5) << "theme " << theme << ", " << w.name;
        }
    }
}

TEST_F(MainWindowTest, DocksAreConnectedOnceAndOnlyReceiversHearOfSelectables)
{
    CCountingDock* receiver = nullptr;
    CCountingDock* deaf = nullptr;
    // The factory hands the dock to the window and also leaves its address in the test's variable.
    // The variable is null until build() runs the factory, and the lambda refers to it by
    // reference, so the factory must not run after the test has returned.
    MainWindowFactories()->setDockFactory(DockSurface, [&receiver](QWidget* parent) {
        return receiver = new CCountingDock(parent);
    });
    MainWindowFactories()->setDockFactory(DockStreamline, [&deaf](QWidget* parent) {
        return deaf = new CCountingDock(parent, false);
    });
    CMainWindow* window = build();
    // The window connected the dock when it was built. Connecting it again must neither list it
    // twice nor make one refresh arrive twice.
    window->connectDockWidget(receiver, true);
    EXPECT_EQ(window->getDockList().count(receiver), 1);
    window->refreshDockWidgets();
    EXPECT_EQ(receiver->m_nRefreshes, 1);

    CPlainSelectable selectable(1, 5, 1, -1, true);
    emit SelectableManager()->SignalSelectableDeleted(&selectable);
    EXPECT_EQ(receiver->m_nDeleted, 1);
    EXPECT_EQ(deaf->m_nDeleted, 0);

    // A dock's close request closes every other dock.
    receiver->show();
    deaf->show();
    // The signal names the dock to keep open. Both docks were shown just before, so a hidden one
    // was closed by this signal.
    emit receiver->SignalCloseExcept(receiver);
    EXPECT_FALSE(receiver->isHidden());
    EXPECT_TRUE(deaf->isHidden());

    window->connectDockWidget(receiver, false);
    EXPECT_FALSE(window->getDockList().contains(receiver));
    window->refreshDockWidgets();
    // Still 1 from the earlier refresh: a disconnected dock hears nothing more. The dock object
    // itself lives on, so its counter can be read.
    EXPECT_EQ(receiver->m_nRefreshes, 1);
}

TEST_F(MainWindowTest, AViewWithoutSimulationsSavesEightBytes)
{
    CMainWindow* window = build();
    EXPECT_EQ(window->saveViewIdToByteArray(1), QByteArray(8, '\0'));
}

TEST_F(MainWindowTest, PaneBytesRoundTripAndUnknownPanesGiveNothing)
{
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "the view needs a display to take a camera";
    CMainWindow* window = build();
    window->resize(640, 480);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QByteArray bytes = window->saveViewIndexToByteArray(1);
    EXPECT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(window->saveViewIndexToByteArray(9).isEmpty());
    window->SlotZoomIn();
    // Shows that zooming changes the bytes. Without this, the comparison after loading would hold
    // even if loading did nothing.
    EXPECT_NE(window->saveViewIndexToByteArray(1), bytes);
    window->loadViewIndexFromByteArray(1, bytes);
    EXPECT_EQ(window->saveViewIndexToByteArray(1), bytes);
    EXPECT_EQ(window->getExpendedViewType(), 2);
}

TEST_F(MainWindowTest, HidingThreeItemsIsOneUndoStepAndTransparencyIsNone)
{
    CMainWindow* window = build();
    CDisplaySimulation* simulation = simulationWithSelection(3);
    // The simulation was added after the window was built, so the window has to be told before its
    // actions work on it.
    window->SlotActiveSimulationChanged();

    action("Hide")->trigger();
    EXPECT_EQ(simulation->getUndoCount(), 1);
    for (CSelectable* selectable : simulation->m_Selectables)
        EXPECT_FALSE(selectable->getVisible(false));
    EXPECT_TRUE(action("Undo")->isEnabled());

    // Asked for by type alone, so this is the first CSliderWithValue found below the window, here
    // the one for transparency.
    CSliderWithValue* slider = window->findChild<CSliderWithValue*>();
    ASSERT_NE(slider, nullptr);
    slider->setValue(30);
    // Still the one step from Hide: moving the slider records nothing to undo.
    EXPECT_EQ(simulation->getUndoCount(), 1);
    // The slider counts transparency in percent while a drawable keeps opacity, so 30 becomes 1 -
    // 30 / 100 = 0.70.
    for (CSelectable* selectable : simulation->m_Selectables)
        EXPECT_DOUBLE_EQ(selectable->getDrawableList(false).first()->getAlphaValue(), 0.70);

    // One undo brings back all three items, because Hide recorded them as a single step.
    action("Undo")->trigger();
    EXPECT_EQ(simulation->getUndoCount(), 0);
    for (CSelectable* selectable : simulation->m_Selectables)
        EXPECT_TRUE(selectable->getVisible(false));
    EXPECT_FALSE(action("Undo")->isEnabled());
    EXPECT_TRUE(action("Redo")->isEnabled());
}

TEST_F(MainWindowTest, ThresholdFieldsShowTheCommonRange)
{
    CMainWindow* window = build();
    CDisplaySimulation* simulation = simulationWithSelection(2);
    auto* minimum = child<QLineEdit>("m_pMinThresholdField");
    auto* maximum = child<QLineEdit>("m_pMaxThresholdField");
    auto* slider = child<CRangeSlider>("m_pThresholdSlider");

    window->updatePossibleActions();
    // The two selected items have no threshold range yet, so the fields are empty and do not show
    // zeros.
    EXPECT_EQ(minimum->text(), QString());
    EXPECT_EQ(maximum->text(), QString());

    for (CSelectable* selectable : simulation->m_Selectables)
        selectable->setThresholdRange(QPointF(0.125, 123.456), false);
    window->updatePossibleActions();
    EXPECT_EQ(minimum->text(), QString("0.125"));
    // The text is rounded, 123.456 to 123.46, while 0.125 is shown in full. The slider's handles
    // keep the unrounded values, as the next checks show.
    EXPECT_EQ(maximum->text(), QString("123.46"));
    EXPECT_DOUBLE_EQ(slider->getHandleValue(0), 0.125);
    EXPECT_DOUBLE_EQ(slider->getHandleValue(1), 123.456);
    // Threshold off: the widgets show the range but stay disabled.
    EXPECT_FALSE(minimum->isEnabled());
    EXPECT_EQ(child<QCheckBox>("m_pThresholdCheckBox")->checkState(), Qt::Unchecked);

    // The items now differ both in their range and in whether the threshold is on. The fields then
    // show a marker in place of a number, and the check box takes its third state.
    simulation->m_Selectables.at(1)->setThresholdRange(QPointF(1.0, 2.0), false);
    simulation->m_Selectables.at(1)->setThresholdEnabled(true, false);
    window->updatePossibleActions();
    EXPECT_EQ(minimum->text(), QString("-Multiple-"));
    EXPECT_EQ(maximum->text(), QString("-Multiple-"));
    EXPECT_EQ(child<QCheckBox>("m_pThresholdCheckBox")->checkState(), Qt::PartiallyChecked);

    // A minimum typed above the maximum is lowered to it, in one undo step.
    for (CSelectable* selectable : simulation->m_Selectables)
        selectable->setThresholdRange(QPointF(0.0, 10.0), false);
    window->updatePossibleActions();
    // Counted here and compared as a difference, so the check does not depend on what was recorded
    // before.
    const qint64 steps = simulation->getUndoCount();
    minimum->setText("25");
    // setText() does not emit editingFinished(), so the end of typing is signalled by hand.
    emit minimum->editingFinished();
    EXPECT_EQ(minimum->text(), QString("10"));
    // The typed 25 lies above the maximum of 10, so the minimum becomes 10 and the range shrinks
    // to the single value 10.
    EXPECT_EQ(simulation->m_Selectables.first()->getThresholdRange(), QPointF(10.0, 10.0));
    EXPECT_EQ(simulation->getUndoCount(), steps + 1);
}

TEST_F(MainWindowTest, ActionStateFollowsTheModuleAndTheSelection)
{
    addModules();
    CMainWindow* window = build();
    EXPECT_FALSE(action("Save")->isEnabled());
    EXPECT_FALSE(action("Select All")->isEnabled());
    EXPECT_FALSE(action("Colormap")->isEnabled());

    CDisplaySimulation* simulation = simulationWithSelection(1);
    // Ties the simulation to the Dravo module, whose enableSaveSimulation() then decides about
    // Save. It has to be set before the window looks at the active simulation.
    simulation->setModuleType(ModuleTypeDravo);
    window->SlotActiveSimulationChanged();
    EXPECT_FALSE(action("Save")->isEnabled());
    EXPECT_TRUE(action("Select All")->isEnabled());
    EXPECT_TRUE(action("Colormap")->isEnabled());
    static_cast<CWindowModule*>(ModuleManager()->getModule(qint64(ModuleTypeDravo)))->m_bSave = true;
    // The module does not announce that its answer has changed, so the window has to ask again.
    window->updatePossibleActions();
    EXPECT_TRUE(action("Save")->isEnabled());
    auto* tabs = child<CTabWidget>("m_pSimulationTabList");
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->getTabBar()->getSimulationIdList(), QVector<qint64>({simulation->getId()}));
    EXPECT_TRUE(tabs->tabsClosable());
}

TEST_F(MainWindowTest, DoubleClickingATabRenamesItsSimulation)
{
    CMainWindow* window = build();
    CDisplaySimulation* simulation = simulationWithSelection(0);
    simulation->setName("Old");
    window->SlotActiveSimulationChanged();
    auto* tabs = child<CTabWidget>("m_pSimulationTabList");
    CTabBar* bar = tabs->getTabBar();
    EXPECT_EQ(bar->tabText(0), QString("Old"));

    // Taken once and used for all the double clicks below, which go to the first tab.
    const QPoint centre = bar->tabRect(0).center();
    // The answer is queued before the click because the rename prompt asks for it while the click
    // is being handled.
    TestPrompt().answer(QString("Wing"));
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Rename Simulation"));
    EXPECT_EQ(TestPrompt().lastCall().text, QString("Name"));
    EXPECT_EQ(simulation->getName(), QString("Wing"));
    EXPECT_EQ(bar->tabText(0), QString("Wing"));

    // Cancelled, empty or right-button: nothing changes.
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, centre);
    TestPrompt().answer(QString());
    // This click gets an empty name, while the one before it had no answer queued and counts as
    // cancelled.
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(bar, Qt::RightButton, Qt::NoModifier, centre);
    // One call for the rename, one for the cancelled prompt and one for the empty name. The right
    // button asks nothing.
    EXPECT_EQ(TestPrompt().calls().size(), 3);
    EXPECT_EQ(simulation->getName(), QString("Wing"));

    // Relabelling reaches every tab of the simulation and none after the list is emptied.
    bar->addTab("twin");
    // The list runs parallel to the tabs, one id for each tab. Both tabs get the same id here, so
    // one new name has to reach both.
    bar->setSimulationIdList({simulation->getId(), simulation->getId()});
    bar->setSimulationName(simulation->getId(), "Both");
    EXPECT_EQ(bar->tabText(1), QString("Both"));
    bar->setSimulationIdList({});
    bar->setSimulationName(simulation->getId(), "None");
    EXPECT_EQ(bar->tabText(0), QString("Both"));
}

TEST_F(MainWindowTest, ExitDismantlesTheWindowOnce)
{
    build();
    // Gives the shutdown a simulation in view 1 to remove, so the empty list checked below is its
    // doing.
    SRegisteredSimulation simulation(1);
    // "Exit" ends the event loop with code 0.
    QTimer::singleShot(0, action("Exit"), &QAction::trigger);
    // The timer fires once the loop runs, so the action is triggered inside exec(). Triggered
    // before exec(), it would have no loop to end.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(m_nExits, 1);
    EXPECT_TRUE(SimulationManager()->getSimulationsIdList(1).isEmpty());
    EXPECT_TRUE(m_pWindow->getActionList().isEmpty());
    // The registry must not keep a pointer to a window that has been shut down, even though the
    // object itself still exists here.
    EXPECT_EQ(WidgetManager()->getWidget(WidgetMainWindow), nullptr);
    // Refreshes after the shutdown do nothing; the destructor ends the loop but does not dismantle again.
    m_pWindow->refreshView(-1, true, true);
    EXPECT_EQ(destroyWindow(), 0);
    EXPECT_EQ(m_nExits, 1);
}

TEST_F(MainWindowTest, DestroyingTheWindowDismantlesItAndEndsTheLoop)
{
    build();
    SRegisteredSimulation simulation(1);
    // There is no "Exit" beforehand, so the removal of the simulation and of the registry entry
    // has to come from the destruction itself.
    EXPECT_EQ(destroyWindow(), 0);
    EXPECT_TRUE(SimulationManager()->getSimulationsIdList(1).isEmpty());
    EXPECT_EQ(WidgetManager()->getWidget(WidgetMainWindow), nullptr);
}

TEST_F(MainWindowTest, PickedPointsGoToTheReceiverUntilItIsReleased)
{
    // Lives on the stack of the test while the window keeps a plain pointer to it. The receiver is
    // gone before TearDown() destroys the window, so it has to be released within the test.
    struct SReceiver : IMouseClickReceiver
    {
        void handleMouseClick(DVector3D point, IVector3D) override { points.append(point); }
        QVector<DVector3D> points;
    } receiver;
    CCountingDock* dock = nullptr;
    MainWindowFactories()->setDockFactory(DockExtreme, [&dock](QWidget* parent) {
        return dock = new CCountingDock(parent);
    });
    CMainWindow* window = build();
    emit dock->SignalMouseClickReceiver(&receiver);
    EXPECT_EQ(window->getMouseClickReceiver(), &receiver);
    EXPECT_EQ(window->getOglViewer(1)->getOpenGLDrawer()->getMouseMode(), MouseModePickPoint);
    // Stands for a click in the view. This point arrives at the receiver, while the one sent after
    // the release must not.
    emit window->getOglViewer(1)->SignalPointSelected(DVector3D(1, 2, 3), IVector3D(0, 0, 0));
    emit dock->SignalMouseClickReceiver(nullptr);
    emit window->getOglViewer(1)->SignalPointSelected(DVector3D(4, 5, 6), IVector3D(0, 0, 0));
    ASSERT_EQ(receiver.points.size(), 1);
    EXPECT_EQ(receiver.points.first(), DVector3D(1, 2, 3));
    EXPECT_EQ(window->getOglViewer(1)->getOpenGLDrawer()->getMouseMode(), MouseModeNormal);
}

TEST(BatchEntryTest, TheNamedModuleRunsAndItsResultIsTheExitCode)
{
    // There is no fixture here, so the test clears the registries itself, before its own factory
    // is set and again at the end.
    resetSelectionRegistries();
    CWindowModule* module = nullptr;
    // Stores the module's address for the checks below. The lambda refers to a local variable, so
    // the factory must not be run once the test has returned.
    ModuleManager()->setModuleFactory(ModuleTypeDravo, [&module] {
        return module = new CWindowModule(ModuleTypeDravo, "Dravo", false, false);
    });
    // Builds an argv as main() would receive it. All byte arrays are made first and the pointers
    // taken in a second loop, and bytes stays alive until runBatchMode() has returned. There is no
    // closing null pointer, so argc alone gives the length.
    auto run = [](QStringList arguments) {
        QList<QByteArray> bytes;
        std::vector<char*> argv;
        for (const QString& argument : arguments)
            bytes << argument.toUtf8();
        for (QByteArray& b : bytes)
            argv.push_back(b.data());
        return runBatchMode(*qApp, int(argv.size()), argv.data());
    };
    EXPECT_EQ(run({"tavlo", "Dravo", "case.tavlo", "Ünïcode"}), 7);
    ASSERT_NE(module, nullptr);
    // The module receives the whole command line, program name and its own name included, and
    // characters outside ASCII survive the way through UTF-8.
    EXPECT_EQ(module->m_Arguments, QStringList({"tavlo", "Dravo", "case.tavlo", "Ünïcode"}));
    // Names are matched with their case, so "dravo" is as unknown as a module that does not exist,
    // and both give 1.
    EXPECT_EQ(run({"tavlo", "dravo", "x"}), 1);
    EXPECT_EQ(run({"tavlo", "NoSuchModule", "x"}), 1);
    // Set on the module made during the first run, so this relies on the next run using that same
    // object. Its exception must be caught and turned into the exit code 1.
    module->m_bThrow = true;
    EXPECT_EQ(run({"tavlo", "Dravo", "x"}), 1);
    resetSelectionRegistries();
}

TEST_F(MainWindowTest, WithoutAnActiveSimulationCommandsReachTheViewsSelectionWithoutAStep)
{
    CMainWindow* window = build();
    CDisplaySimulation* simulation = simulationWithSelection(2);
    // The helper made its simulation the active one, and this takes that back while the simulation
    // and its selected items stay in the view.
    SimulationManager()->setActiveSimulationId(1, -1);
    window->SlotActiveSimulationChanged();
    EXPECT_EQ(window->getActiveSimulationId(-1), -1);
    action("Hide")->trigger();
    // The items are hidden all the same, but with no active simulation no undo step is recorded.
    EXPECT_EQ(simulation->getUndoCount(), 0);
    for (CSelectable* selectable : simulation->m_Selectables)
        EXPECT_FALSE(selectable->getVisible(false));
}

TEST_F(MainWindowTest, BatchModeLeavesTheTabsWithoutCloseButtons)
{
    CMainWindow* window = build();
    window->setBatchMode();
    simulationWithSelection(0);
    window->SlotActiveSimulationChanged();
    EXPECT_TRUE(window->getIsBatchMode());
    // With a simulation open the tabs can normally be closed, as the test of the action states
    // checks; batch mode is what makes the difference here.
    EXPECT_FALSE(child<CTabWidget>("m_pSimulationTabList")->tabsClosable());
}

TEST_F(MainWindowTest, ClearingTheRecentFilesDisablesTheirMenu)
{
    Preferences()->setRecentFiles({"/data/a.tavlo"});
    CMainWindow* window = build();
    QAction* clear = action("Clear Menu");
    auto* recent = qobject_cast<QMenu*>(clear->associatedWidgets().value(0));
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->isEnabled());
    clear->trigger();
    EXPECT_TRUE(Preferences()->getRecentFiles().isEmpty());
    EXPECT_FALSE(recent->isEnabled());
    // The entry that opens the menu is a separate action, so it is checked as well as the menu.
    EXPECT_FALSE(recent->menuAction()->isEnabled());
    // No action carries the path any longer, so the lookup gives null.
    EXPECT_FALSE(action("/data/a.tavlo"));
    // The 100 actions and eight tool-bar toggles, without the three entries that the two test
    // modules would add. Clearing the recent files takes no action out of the list.
    EXPECT_EQ(window->getActionList().count(), 108);
}

TEST_F(MainWindowTest, TheViewMenuHoldsDisplayAlignTransformAndTheLegend)
{
    CMainWindow* window = build();
    // The scripted prompt records the menu instead of opening it, so the test does not wait for a
    // choice.
    emit window->getOglViewer(1)->SignalPopupMenu();
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().kind, QString("menu"));
    EXPECT_EQ(TestPrompt().lastCall().options,
              QStringList({"Display", "", "Align", "", "Transform", "", "Show / Hide Legend"}));

    // The colormap menu offers the two ranges, the binding and the dialog.
    TestPrompt().clear();
    window->SlotColormap();
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().options,
              QStringList({"Set Selected Item(s) Range", "Set Global Range", "Bind To Local", "", "Colormap Dialog"}));
}

TEST(MainWindowIconsTest, EveryEmbeddedIconLoads)
{
    // No window is built in this test, so the embedded files have to be made available here.
    initTavloResources();
    const QStringList names = QDir(":/Icons").entryList(QDir::Files);
    // If the directory were missing, the list would be empty and the loop would pass without
    // checking an icon.
    EXPECT_GE(names.size(), 116);
    for (const QString& name : names)
        EXPECT_FALSE(QImage(":/Icons/" + name).isNull()) << name.toStdString();
}

TEST_F(MainWindowTest, EveryThemeKeepsToolBarGlyphsAndDropDownArrowsReadableAndDressesThePreferencesDialog)
{
    CMainWindow* window = build();
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "no display";
    window->resize(1200, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // A selection: the display buttons with drop-down arrows can be used.
    simulationWithSelection(1);
    window->refreshView(1, true, true);
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    for (qint64 theme = 0; theme < 4; ++theme)
    {
        SCOPED_TRACE(theme);
        Preferences()->setParameter("GUI.Theme", theme, 0LL);
        window->updateStyleSheet();
        settle();
        // The glyphs of the view's right-hand tool bars (X+, X-, ... the zoom and camera
        // buttons) against the button under them.
        for (const char* name : {"ZoomToolbar", "AlignToolbar"})
        {
            auto* bar = child<QToolBar>(name);
            ASSERT_NE(bar, nullptr) << name;
            EXPECT_EQ(window->toolBarArea(bar), Qt::RightToolBarArea);
            int buttons = 0;
            // Only the bar's own buttons, not those inside widgets placed on the bar.
            for (QToolButton* button : bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
            {
                if (!button->isVisible() || !button->isEnabled())
                    continue;
                ++buttons;
                // Drawn over its tool bar, as the window shows it.
                const QImage image = bar->grab(button->geometry()).toImage();
                // The picture covers just the button, so the area is given in the button's own
                // coordinates, less three pixels of border on each side.
                EXPECT_GE(textContrast(image, button->rect().adjusted(3, 3, -3, -3)), 4.5)
                    << name << " " << button->toolTip().toStdString();
            }
            // Hidden and disabled buttons are skipped above, so this makes sure that enough were
            // really measured.
            EXPECT_GE(buttons, 5) << name;
        }
        // A drop-down arrow beside a button's icon: drawn on the button's own face (no box of its
        // own), and seen on it while the button can be used (a disabled one greys it as its icon).
        int arrows = 0;
        for (QToolBar* bar : window->findChildren<QToolBar*>())
        {
            for (QToolButton* button : bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
            {
                if (!button->isVisible() || button->popupMode() != QToolButton::MenuButtonPopup)
                    continue;
                // Drawn over its tool bar, as the window shows it.
                const QImage image = bar->grab(button->geometry()).toImage();
                // For a button 40 pixels wide and 30 high, the arrow area covers x 27 to 37 and
                // the strip of plain face x 1 to 2, both from y 3 to 26.
                const QRect arrow(button->width() - 13, 3, 11, button->height() - 6);
                const QRect face(1, 3, 2, button->height() - 6);
                // (The built-in look shades its bars a little from top to bottom.)
                const QColor under = dominantColor(image, arrow);
                const QColor beside = dominantColor(image, face);
                // Takes the largest difference among red, green and blue. Backgrounds #303030 and
                // #3a3434 differ by 10, 4 and 4, so the result is 10 and they count as the same
                // face.
                EXPECT_LE(qMax(qAbs(under.red() - beside.red()), qMax(qAbs(under.green() - beside.green()),
                                                                        qAbs(under.blue() - beside.blue()))),
                          12)
                    << button->toolTip().toStdString() << " " << under.name().toStdString() << " beside "
                    << beside.name().toStdString();
                // The background check above applies to disabled buttons too; the contrast of the
                // arrow is required only of buttons that can be used.
                if (!button->isEnabled())
                    continue;
                ++arrows;
                EXPECT_GE(textContrast(image, arrow), 3.0) << button->toolTip().toStdString();
            }
        }
        EXPECT_GE(arrows, 3);

        // Preferences...: the dialog wears the theme: its captions on the window's background, readable.
        auto* panelCaption = child<QWidget>("m_pEmptyItemPanel")->findChild<QLabel*>("label");
        ASSERT_NE(panelCaption, nullptr);
        // Measured anew for each theme from a label in the window, and compared below with the
        // background of the dialog's caption.
        const QColor windowBackground = dominantColor(panelCaption->grab().toImage(), panelCaption->rect());
        bool asked = false;
        // Runs in place of a user while the dialog is being asked. The checks inside use EXPECT
        // because ASSERT returns without a value, which does not compile in a lambda that returns
        // an int.
        TestPrompt().answerDialog([&](QDialog* dialog) {
            asked = true;
            dialog->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            settle();
            auto* caption = dialog->findChild<QLabel*>("m_pThemeE");
            EXPECT_NE(caption, nullptr);
            if (caption)
            {
                const QImage image = caption->grab().toImage();
                EXPECT_EQ(dominantColor(image, caption->rect()), windowBackground);
                EXPECT_GE(textContrast(image, caption->rect()), 4.5);
            }
            // The dialog is turned down, so it stores nothing and the theme set by the loop stays
            // in force.
            return int(QDialog::Rejected);
        });
        action("Preferences...")->trigger();
        // Without this, a dialog that never opened would skip the checks inside the lambda
        // unnoticed.
        EXPECT_TRUE(asked);
        TestPrompt().clear();
    }
}

TEST_F(MainWindowTest, TheToolBarsOverflowButtonsShowAClearChevronInTheDarkThemes)
{
    CMainWindow* window = build();
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "no display";
    // Too small for the tool bars along the top and down the right-hand side.
    window->resize(700, 420);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    for (qint64 theme : {1LL, 2LL})
    {
        SCOPED_TRACE(theme);
        Preferences()->setParameter("GUI.Theme", theme, 0LL);
        window->updateStyleSheet();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        QVector<Qt::Orientation> seen;
        for (QToolBar* bar : window->findChildren<QToolBar*>())
        {
            // This is the object name Qt gives a tool bar's own overflow button. It is visible
            // while the bar is too short for its contents, so the other bars are passed over.
            auto* extension = bar->findChild<QToolButton*>("qt_toolbar_ext_button", Qt::FindDirectChildrenOnly);
            if (!extension || !extension->isVisible())
                continue;
            seen.append(bar->orientation());
            // Drawn over its tool bar, as the window shows it; the face inside the rounded border.
            const QImage image = bar->grab(extension->geometry()).toImage();
            const QRect face = extension->rect().adjusted(2, 2, -2, -2);
            // The most frequent colour is taken as the background, and the loop below counts the
            // pixels that stand out clearly against it.
            const QColor background = dominantColor(image, face);
            int strokes = 0;
            for (int y = face.top(); y <= face.bottom(); ++y)
                for (int x = face.left(); x <= face.right(); ++x)
                    strokes += contrastRatio(QColor::fromRgb(image.pixel(x, y)), background) >= 4.5 ? 1 : 0;
            EXPECT_GE(strokes, 12) << bar->objectName().toStdString();
        }
        // A bar without a visible overflow button is skipped, so these two checks make sure that
        // one of each direction was really examined.
        EXPECT_TRUE(seen.contains(Qt::Horizontal));
        EXPECT_TRUE(seen.contains(Qt::Vertical));
    }
}

TEST_F(MainWindowTest, TheThresholdToolBarsOverflowOpensOnScreenAboveTheView)
{
    addModules();
    CMainWindow* window = build();
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "no display";
    window->resize(1900, 1050);
    window->show();
    // Above any window left on the screen.
    window->raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* bar = child<QToolBar>("ThresholdToolbar");
    ASSERT_NE(bar, nullptr);
    auto* extension = bar->findChild<QToolButton*>("qt_toolbar_ext_button", Qt::FindDirectChildrenOnly);
    auto* maximum = child<QLineEdit>("m_pMaxThresholdField");
    // The overflow is opened and closed once under each theme, so the second turn relies on the
    // click at the end of the first.
    for (qint64 theme : {2LL, 0LL})
    {
        SCOPED_TRACE(theme);
        Preferences()->setParameter("GUI.Theme", theme, 0LL);
        window->updateStyleSheet();
        QTest::qWait(100);
        ASSERT_TRUE(extension && extension->isVisible());
        extension->click();
        QTest::qWait(300);
        ASSERT_TRUE(maximum->isVisible());
        // Whole, inside the tool bar and the screen.
        const QRect field(maximum->mapToGlobal(QPoint(0, 0)), maximum->size());
        const QRect opened(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        // The bar has grown to hold its overflow by now, so a field cut off or pushed outside it
        // would fail here.
        EXPECT_TRUE(opened.contains(field));
        EXPECT_TRUE(window->screen()->geometry().contains(opened));
        // What the screen shows there is the field, not the view under it.
        maximum->setText("12345");
        QTest::qWait(200);
        // Other test programs share the display: a window of theirs raised meanwhile is
        // lowered again by raising this one before each look.
        QImage shown;
        // Both pictures and the count are kept outside the lambda, so the checks after the wait
        // look at the last attempt.
        QImage own;
        int same = 0;
        waitFor(
            [&] {
                window->raise();
                QTest::qWait(50);
                // Window id 0 grabs the screen itself, so whatever covers the field is in the
                // picture. The field's own grab on the next line is not affected by other windows
                // and serves as the reference.
                shown = window->screen()->grabWindow(0, field.x(), field.y(), field.width(), field.height()).toImage();
                own = maximum->grab().toImage().convertToFormat(shown.format());
                same = 0;
                // If the sizes differ, no pixel is read, which avoids reading outside the smaller
                // picture; the count stays 0 and the attempt fails.
                for (int y = 0; y < own.height() && shown.size() == own.size(); ++y)
                    for (int x = 0; x < own.width(); ++x)
                        same += (shown.pixel(x, y) | 0xff000000u) == (own.pixel(x, y) | 0xff000000u) ? 1 : 0;
                // A tenth of the pixels may differ. A field of 100 by 20 has 2000 pixels, so 1800
                // have to match.
                return same >= own.width() * own.height() * 9 / 10;
            },
            5000);
        ASSERT_EQ(shown.size(), own.size());
        EXPECT_GE(same, own.width() * own.height() * 9 / 10);
        // Compares the background as well: text could match in most places by chance, but the main
        // colour has to be the field's own.
        EXPECT_EQ(dominantColor(shown, shown.rect()), dominantColor(own, own.rect()));
        // Closes the overflow again, so that the next theme starts from a closed bar.
        extension->click();
        QTest::qWait(200);
    }
}
