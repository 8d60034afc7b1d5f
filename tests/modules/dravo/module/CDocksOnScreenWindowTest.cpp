// Docks beside the 3-D view in the real main window with the Dravo and Pelmo
// modules: an analysed run's Streamlines dock open, then a new Pelmo
// simulation's solver dock, keep the window inside the screen's available area
// and leave the 3-D view at least a third of the window's width, also after the
// window grew and shrank; at the default size the solver's page shows whole, and
// one wider than the dock's share of a smaller window scrolls. A window
// shrunk below what its docks need asks for no dock of no width, and with larger
// fonts the items panel shows its texts whole.

#include "modules/dravo/CAnalysedRunWindowFixture.h"

#include "modules/pelmo/module/PelmoServices.h"
#include "modules/pelmo/solver/PelmoHelpLists.h"

#include "common/CLogCapture.h"
#include "common/WaitFor.h"
#include "framework/CPreferences.h"
#include "ui/panel/CItemPanel.h"
#include "view/COglViewer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBox>

namespace
{
class CDocksOnScreenWindowTest : public CAnalysedRunWindowFixture
{
protected:
    void SetUp() override
    {
        CAnalysedRunWindowFixture::SetUp();
        extractPelmoData();
        // The window is made again with both modules.
        destroyInEventLoop(m_pWindow);
        ModuleManager()->reset();
        installDravoServices();
        installPelmoServices();
        m_pWindow = std::make_unique<CMainWindow>();
    }
    void TearDown() override
    {
        CAnalysedRunWindowFixture::TearDown();
        ModuleManager()->setModuleFactory(ModuleTypePelmo, nullptr);
    }
    // Lets the layouts follow a change.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // Shows the window at the size; false without a display.
    bool showWindow(const QSize& size)
    {
        if (QGuiApplication::platformName() == "offscreen")
            return false;
        m_pWindow->resize(size);
        m_pWindow->show();
        return QTest::qWaitForWindowExposed(m_pWindow.get());
    }
    // The action of the module of that type with the text; null when there is none.
    static QAction* moduleAction(ModuleType_e type, const QString& text)
    {
        CModuleInterface* module = ModuleManager()->getModule(qint64(type));
        return module ? findAction(module->getActionList().toList(), text) : nullptr;
    }
    // Resizes the shown window and lets the window and its docks follow; false when
    // the window did not take the size.
    bool resizeWindow(const QSize& size)
    {
        m_pWindow->resize(size);
        const bool taken = waitFor([&] { return m_pWindow->size() == size; }, 5000);
        settle();
        return taken;
    }
    // An analysed run with the Streamlines dock open.
    void openStreamlines()
    {
        writeCubeRun({1.0, 1.0, 0.0, 0.0, 1.0});
        ASSERT_NE(analyseRun(), -1);
        QAction* streamlines = moduleAction(ModuleTypeDravo, "Streamlines");
        ASSERT_NE(streamlines, nullptr);
        streamlines->trigger();
        settle();
        ASSERT_TRUE(dock("CStreamlineDataDock")->isVisible());
    }
    // An analysed run with the Streamlines dock open, then a new Pelmo simulation
    // with its solver dock open.
    void openStreamlinesAndPelmoSolver()
    {
        openStreamlines();
        if (!HasFatalFailure())
            openPelmoSolver();
    }
    // A new Pelmo simulation with its solver dock open.
    void openPelmoSolver()
    {
        QMenu* file = topMenu(m_pWindow.get(), "File");
        QAction* pelmo = file ? menuAction(file, "Pelmo") : nullptr;
        ASSERT_NE(pelmo, nullptr);
        pelmo->trigger();
        settle();
        QAction* solver = moduleAction(ModuleTypePelmo, "Solver...");
        ASSERT_NE(solver, nullptr);
        solver->trigger();
        settle();
        ASSERT_TRUE(dock("CPelmoSolverDataDock")->isVisible());
    }
    CDockWidget* dock(const char* className) const
    {
        for (CDockWidget* candidate : m_pWindow->getDockList())
            if (candidate->inherits(className))
                return candidate;
        return nullptr;
    }
    // The window's frame inside the screen's available area, and every 3-D view at least a third of its width.
    void expectWindowOnScreenAndViewsAThirdWide() const
    {
        const QRect screen = m_pWindow->screen()->availableGeometry();
        const QRect frame = m_pWindow->frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << frame.width() << "x" << frame.height() << " on " << screen.width()
                                            << "x" << screen.height();
        const QList<COglViewer*> views = m_pWindow->getOglViewerList();
        ASSERT_FALSE(views.isEmpty());
        for (const COglViewer* view : views)
        {
            if (view->isVisible())
            {
                EXPECT_GE(3 * view->width(), m_pWindow->width()) << view->width() << " of " << m_pWindow->width();
            }
        }
    }
};
} // namespace

TEST_F(CDocksOnScreenWindowTest, TheSolverDockOpenedBesideStreamlinesKeepsTheWindowAndItsPagesOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (!showWindow(QSize(screen.width(), screen.height() - 25)))
        GTEST_SKIP() << "no display";
    openStreamlinesAndPelmoSolver();
    if (HasFatalFailure())
        return;
    expectWindowOnScreenAndViewsAThirdWide();

    // The solver dock's page headers and its Close button are on the screen.
    CDockWidget* solver = dock("CPelmoSolverDataDock");
    auto* pages = solver->findChild<QToolBox*>("m_pToolBox");
    ASSERT_NE(pages, nullptr);
    QStringList headers;
    for (const QAbstractButton* header : pages->findChildren<QAbstractButton*>("qt_toolbox_toolboxbutton"))
    {
        const QRect shown(header->mapToGlobal(QPoint(0, 0)), header->size());
        if (header->isVisible() && screen.contains(shown))
            headers.append(header->text());
    }
    for (const char* page : {"Table", "Log", "Reference Values"})
        EXPECT_TRUE(headers.contains(page)) << page;
    auto* close = solver->findChild<QPushButton*>("m_pCloseB");
    ASSERT_NE(close, nullptr);
    pages->setCurrentWidget(solver->findChild<QWidget*>("m_pReferenceValuePage"));
    settle();
    EXPECT_TRUE(close->isVisible());
    EXPECT_TRUE(screen.contains(QRect(close->mapToGlobal(QPoint(0, 0)), close->size())));
}

TEST_F(CDocksOnScreenWindowTest, AtTheDefaultSizeTheDocksLeaveTheViewAThirdOfTheWindowAndThePageShowsWhole)
{
    if (!showWindow(QSize(1093, 659)))
        GTEST_SKIP() << "no display";
    openStreamlinesAndPelmoSolver();
    if (HasFatalFailure())
        return;
    int docks = 0;
    for (const QDockWidget* shown : m_pWindow->findChildren<QDockWidget*>())
        docks += shown->isVisible() && !shown->isFloating() ? 1 : 0;
    EXPECT_GE(docks, 2);
    expectWindowOnScreenAndViewsAThirdWide();
    EXPECT_EQ(m_pWindow->size(), QSize(1093, 659));

    // The solver's page fits the dock's share; in a window too small for it, it scrolls.
    CDockWidget* solver = dock("CPelmoSolverDataDock");
    auto* page = solver->findChild<QScrollArea*>("dockPageArea");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->horizontalScrollBar()->maximum(), 0);
    ASSERT_TRUE(resizeWindow(QSize(800, 600)));
    EXPECT_GT(page->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(page->horizontalScrollBar()->isVisible());
}

TEST_F(CDocksOnScreenWindowTest, TheViewKeepsAThirdOfTheWindowAfterTheWindowGrowsAndShrinks)
{
    if (!showWindow(QSize(1093, 659)))
        GTEST_SKIP() << "no display";
    openStreamlines();
    if (HasFatalFailure())
        return;
    expectWindowOnScreenAndViewsAThirdWide();
    // Grown, shrunk back, and on to other sizes with the docks open; the Pelmo solver's
    // dock joins half way.
    const QSize sizes[] = {QSize(1600, 1000), QSize(1093, 659), QSize(1200, 800), QSize(1900, 1000),
                           QSize(1000, 700), QSize(1600, 1000), QSize(1093, 659)};
    int step = 0;
    for (const QSize& size : sizes)
    {
        SCOPED_TRACE(QString("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        if (step++ == 3)
        {
            openPelmoSolver();
            if (HasFatalFailure())
                return;
        }
        ASSERT_TRUE(resizeWindow(size)) << m_pWindow->width() << "x" << m_pWindow->height();
        expectWindowOnScreenAndViewsAThirdWide();
    }
}

TEST_F(CDocksOnScreenWindowTest, ShrinkingTheWindowBelowWhatItsDocksNeedAsksForNoDockOfNoWidth)
{
    if (!showWindow(QSize(1093, 659)))
        GTEST_SKIP() << "no display";
    openStreamlines();
    if (HasFatalFailure())
        return;
    CLogCapture log;
    // Narrower than the docks and the view's third need, down to what the window allows, and back.
    const QSize sizes[] = {QSize(800, 600), QSize(500, 500), QSize(300, 400), QSize(100, 300), QSize(1093, 659),
                           QSize(200, 659), QSize(1600, 1000)};
    for (const QSize& size : sizes)
    {
        m_pWindow->resize(size);
        waitFor([&] { return m_pWindow->size() == size; }, 500);
        settle();
    }
    for (const QString& message : log.messages())
        EXPECT_FALSE(message.contains("resizeDocks")) << message.toStdString();
    CDockWidget* streamlines = dock("CStreamlineDataDock");
    EXPECT_TRUE(streamlines->isVisible());
    EXPECT_GT(streamlines->width(), 0);
}

TEST_F(CDocksOnScreenWindowTest, WithFontsTwoPointsLargerTheItemsPanelShowsItsTextsWhole)
{
    // The window made again with the increment stored, as at the next start.
    destroyInEventLoop(m_pWindow);
    ModuleManager()->reset();
    installDravoServices();
    installPelmoServices();
    CPreferences stored;
    stored.setParameter("Data.FontInc", 2LL, 0LL);
    stored.savePreferences("MORVEK", "TAVLO");
    m_pWindow = std::make_unique<CMainWindow>();
    ASSERT_EQ(Preferences()->getParameterInt("Data.FontInc", 0), 2);
    if (!showWindow(QSize(1093, 659)))
        GTEST_SKIP() << "no display";
    // The window's own panel, then the panel of an analysed run (which can be refreshed).
    for (const bool run : {false, true})
    {
        SCOPED_TRACE(run ? "run" : "no simulation");
        if (run)
        {
            writeCubeRun({1.0, 1.0, 0.0, 0.0, 1.0});
            ASSERT_NE(analyseRun(), -1);
        }
        settle();
        auto* tabs = m_pWindow->findChild<QTabWidget*>("m_pSimulationTabList");
        ASSERT_NE(tabs, nullptr);
        QWidget* panel = qobject_cast<CItemPanel*>(tabs->currentWidget());
        if (!panel && tabs->currentWidget())
            panel = tabs->currentWidget()->findChild<CItemPanel*>();
        ASSERT_NE(panel, nullptr);
        QStringList names{"label", "m_pCategoryViewCB", "m_pHierarchyViewCB"};
        if (run)
            names << "m_pRefreshSimulationT";
        for (const QString& name : names)
        {
            const QWidget* text = panel->findChild<QWidget*>(name);
            ASSERT_NE(text, nullptr) << name.toStdString();
            EXPECT_TRUE(text->isVisible()) << name.toStdString();
            EXPECT_GE(text->width(), text->sizeHint().width()) << name.toStdString();
            // Wholly inside the panel.
            EXPECT_TRUE(panel->rect().contains(QRect(text->mapTo(panel, QPoint(0, 0)), text->size())))
                << name.toStdString();
        }
    }
}
