// The post-processing docks in the real main window: a Dravo simulation file
// with a zone on a small PLOT3D block is opened, the module's "Coordinate
// Surface" opens its dock, "Y" turns the cut, Delete removes the subject row
// and Edit > Undo brings it back; in an analysed run with node velocities,
// "Streamlines" opens its dock, a typed seed is added and traced, and the
// dock a restart opens on a streamline it makes again shows the seeds it read; the trace
// lines of adding a seed, tracing and recording a movie reach the debug log
// as its level asks, never the terminal; a grid surface's dock keeps its few
// fields together at the top of a tall column; a dock whose object goes with
// its closed run closes, and one left without an object can still be closed.

#include "modules/dravo/CDravoSimulationFixture.h"
#include "modules/dravo/TimedRunFolder.h"
#include "modules/dravo/ZoneGridFiles.h"
#include "common/CDebugCapture.h"
#include "common/CScriptedPrompt.h"
#include "common/Plot3DFixtures.h"
#include "ui/MovieDialogScript.h"
#include "ui/WindowTestServices.h"

#include "data/io/registry/CSolutionManager.h"
#include "data/variable/CVariableManager.h"
#include "framework/CModuleManager.h"
#include "framework/CPreferences.h"
#include "framework/IItemPanel.h"
#include "framework/MessageHandler.h"
#include "framework/CSelectableManager.h"
#include "modules/dravo/module/CDravoModule.h"
#include "modules/dravo/module/DravoServices.h"
#include "modules/dravo/docks/CStreamlineDataDock.h"
#include "modules/dravo/selection/CStreamlineSelectable.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "ui/dialogs/CScreenshotDialog.h"
#include "ui/docks/CTimeDock.h"
#include "ui/postdocks/CCoordinateSurfaceDataDock.h"
#include "ui/postdocks/CSurfaceDataDock.h"
#include "ui/widgets/CTableWidget.h"
#include "ui/window/CMainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
bool writeRun(const QString& folder);

class CPostDocksWindowTest : public CDravoSimulationFixture
{
protected:
    void SetUp() override
    {
        CDravoSimulationFixture::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        // A simulation file with one zone on a 3 x 3 x 3 block (x, y and z from 0 to 2).
        const QString grid = m_Folder.filePath("zone.x");
        ASSERT_TRUE(writeZoneGridFile(grid, {IVector3D(3, 3, 3)}));
        ASSERT_NE(m_pSimulation->createZone(grid, 0, IVector3D(3, 3, 3)), -1);
        m_sFile = m_Folder.filePath("cut.tavlo");
        ASSERT_TRUE(CDravoModule().startSaveSimulation(m_sFile, m_nSimulationId));
        SimulationManager()->removeSimulation(m_nSimulationId, 1);
        startWindowTest();
        installDravoServices();
    }
    void TearDown() override
    {
        // The data registries outlive the simulations; a later test's may get the same id.
        for (qint64 id : SimulationManager()->getSimulationIdList()) {
            SolutionManager()->removeSolution(id, -1, -1);
            VariableManager()->clearSimulationVariables(id);
        }
        destroyInEventLoop(m_pWindow);
        endWindowTest();
        ModuleManager()->reset();
        CDravoSimulationFixture::TearDown();
    }

    // Triggers the action of the simulation's module with the text; false when there is none.
    static bool triggerModuleAction(const ISimulation* simulation, const QString& text)
    {
        CModuleInterface* module = ModuleManager()->getModule(simulation->getModuleType());
        QAction* action = module ? findAction(module->getActionList().toList(), text) : nullptr;
        if (action)
            action->trigger();
        return action != nullptr;
    }
    // Shows the window; false without a display.
    bool showWindow()
    {
        m_pWindow = std::make_unique<CMainWindow>();
        if (QGuiApplication::platformName() == "offscreen")
            return false;
        m_pWindow->resize(1200, 800);
        m_pWindow->show();
        return QTest::qWaitForWindowExposed(m_pWindow.get());
    }
    // Writes the analysed run's folder "run" and analyses it through File > Analyze... > Dravo, the
    // folder chosen in the dialog; the run, null when it fails.
    ISimulation* analyseRunInWindow()
    {
        const QString run = m_Folder.filePath("run");
        if (!QDir(m_Folder.path()).mkdir("run") || !writeRun(run))
            return nullptr;
        TestPrompt().answer(run);
        QAction* analyze = findAction(m_pWindow->getActionList(), "Dravo", 1);
        if (!analyze)
            return nullptr;
        analyze->trigger();
        const QVector<qint64> simulations = SimulationManager()->getSimulationIdList();
        return simulations.size() == 1 ? SimulationManager()->getSimulation(simulations.first()) : nullptr;
    }

    // Analyses the run in the window (simulation: the run) and opens its "Streamlines"; the dock
    // on the new streamline, null when any step fails.
    CStreamlineDataDock* openStreamlines(ISimulation*& simulation)
    {
        simulation = analyseRunInWindow();
        if (!simulation || !triggerModuleAction(simulation, "Streamlines"))
            return nullptr;
        auto* dock = qobject_cast<CStreamlineDataDock*>(m_pWindow->getOwnDockList().value(DockStreamline));
        return dock && dock->isVisible() && dock->currentStreamline() ? dock : nullptr;
    }

    // Opens the simulation file and selects its one zone; null when that fails.
    ISimulation* openWithZoneSelected()
    {
        m_pWindow->SlotOpenSimulation(m_sFile);
        const QVector<qint64> simulations = SimulationManager()->getSimulationIdList();
        ISimulation* simulation = simulations.size() == 1 ? SimulationManager()->getSimulation(simulations.first()) : nullptr;
        if (!simulation || simulation->getItemIdList(-1).size() != 1)
            return nullptr;
        const qint64 viewId = m_pWindow->getActiveViewId();
        ISelectable* zone = simulation->getItem(simulation->getItemIdList(-1).first(), -1)->getMainSelectable(viewId);
        if (!zone)
            return nullptr;
        SelectableManager()->selectOnly(viewId, simulation->getId(), zone);
        return simulation;
    }

    QTemporaryDir m_Folder;
    QString m_sFile;
    std::unique_ptr<CMainWindow> m_pWindow;
};

// A run folder: zone "a" of 3 x 3 x 3 nodes on a unit grid with blanking, and the
// node velocities U = 1, V = W = 0 in a function file.
bool writeRun(const QString& folder)
{
    QFile echo(folder + "/global.log");
    if (!echo.open(QIODevice::WriteOnly))
        return false;
    echo.write("# Execution H-hour: 10:00\n"
               "########## boundary conditions and grid topology ##########\n"
               "# zone a\n# zone size: 3 x 3 x 3\n#############\n"
               "###### Out ######\n# p3d: flow ; node ; do ; x ; y ; 0:end:1\n"
               "# zone: a ; i=1,3 ; j=1,3 ; k=1,3\n#############\n");
    echo.close();
    QFile names(folder + "/flow.nam");
    if (!names.open(QIODevice::WriteOnly))
        return false;
    names.write("U\nV\nW\n");
    names.close();
    CFileBytes grid;
    grid.i32(1).i32(3).i32(3).i32(3);
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    grid.f64(c == 0 ? i : c == 1 ? j : k);
    for (int n = 0; n < 27; ++n)
        grid.i32(1);
    CFileBytes velocities;
    velocities.i32(1).i32(3).i32(3).i32(3).i32(3);
    for (int c = 0; c < 3; ++c)
        for (int n = 0; n < 27; ++n)
            velocities.f64(c == 0 ? 1.0 : 0.0);
    return grid.write(folder + "/flow.xyzb") && velocities.write(folder + "/flow.f");
}
} // namespace

TEST_F(CPostDocksWindowTest, ACoordinateSurfaceIsTurnedAndItsSubjectRemovedAndRestored)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    m_pWindow->SlotOpenSimulation(m_sFile);
    const QVector<qint64> simulations = SimulationManager()->getSimulationIdList();
    ASSERT_EQ(simulations.size(), 1);
    const qint64 simulationId = simulations.first();
    const qint64 viewId = m_pWindow->getActiveViewId();
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    ASSERT_TRUE(simulation);
    const QVector<qint64> zones = simulation->getItemIdList(-1);
    ASSERT_EQ(zones.size(), 1);
    // The zone is the selection the new cut takes as its subject.
    const auto zoneShape = [&] { return simulation->getItem(zones.first(), -1)->getMainSelectable(viewId); };
    ASSERT_TRUE(zoneShape());
    SelectableManager()->selectOnly(viewId, simulationId, zoneShape());

    ASSERT_TRUE(triggerModuleAction(simulation, "Coordinate Surface"));

    auto* dock = qobject_cast<CCoordinateSurfaceDataDock*>(m_pWindow->getOwnDockList().value(DockCoordinateSurface));
    ASSERT_TRUE(dock);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(dock->windowTitle(), "Modify Coordinate Surface");
    CCoordinateSurfaceSelectable* surface = dock->currentSurface();
    ASSERT_TRUE(surface);
    CPlaneIntersector* cutter = surface->getPlaneIntersector();
    ASSERT_EQ(cutter->getSubjectIdList(), QVector<qint64>{zoneShape()->getSelectableId()});

    dock->findChild<QPushButton*>("b_pCoordinateYButton")->click();
    EXPECT_EQ(cutter->getPlaneNormal(), DVector3D(0, 1, 0));
    const double minimum = dock->findChild<QLineEdit*>("m_pPlaneMinE")->text().toDouble();
    const double maximum = dock->findChild<QLineEdit*>("m_pPlaneMaxE")->text().toDouble();
    EXPECT_EQ(minimum, 0.0);
    EXPECT_EQ(maximum, 2.0);
    EXPECT_GE(cutter->getPlaneValue(), minimum);
    EXPECT_LE(cutter->getPlaneValue(), maximum);

    // Delete on the selected row removes the subject; Undo brings it back, and the table with it.
    auto* table = dock->findChild<CTableWidget*>("m_pItemList");
    ASSERT_EQ(table->rowCount(), 1);
    table->setFocus();
    table->selectRow(0);
    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_TRUE(cutter->getSubjectIdList().isEmpty());
    EXPECT_EQ(table->rowCount(), 0);

    QAction* undo = findAction(m_pWindow->getActionList(), "Undo");
    ASSERT_TRUE(undo);
    undo->trigger();
    surface = dock->currentSurface();
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->getPlaneIntersector()->getSubjectIdList(), QVector<qint64>{zoneShape()->getSelectableId()});
    EXPECT_EQ(table->rowCount(), 1);
}

TEST_F(CPostDocksWindowTest, ADockWhoseObjectGoesWithItsClosedRunCloses)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    auto* tabs = m_pWindow->findChild<QTabWidget*>("m_pSimulationTabList");
    ASSERT_TRUE(tabs);
    // A post-processing dock made by a module action on the selected zone, and an item dock
    // opened by a double click on it.
    const struct
    {
        const char* action;
        const char* dock;
    } cases[] = {{"Coordinate Surface", "CCoordinateSurfaceDataDock"},
                 {"Surface", "CSurfaceDataDock"},
                 {nullptr, "CZoneDataDock"}};
    for (const auto& c : cases)
    {
        ISimulation* simulation = openWithZoneSelected();
        ASSERT_TRUE(simulation);
        ISelectable* zone =
            simulation->getItem(simulation->getItemIdList(-1).first(), -1)->getMainSelectable(m_pWindow->getActiveViewId());
        if (c.action)
            ASSERT_TRUE(triggerModuleAction(simulation, c.action));
        else
            zone->doubleClicked();
        CDockWidget* dock = nullptr;
        for (CDockWidget* candidate : m_pWindow->getDockList())
            if (candidate->objectName() == c.dock)
                dock = candidate;
        ASSERT_TRUE(dock) << c.dock;
        ASSERT_TRUE(dock->isVisible()) << c.dock;

        // The run's tab closed, answering Yes: the dock goes with what it edited.
        TestPrompt().answer(PromptButton::Yes);
        emit tabs->tabCloseRequested(0);
        TestPrompt().clear();
        ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty()) << c.dock;
        EXPECT_FALSE(dock->isVisible()) << c.dock;
    }
}

TEST_F(CPostDocksWindowTest, ADockLeftWithoutAnObjectKeepsItsCloseUsable)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    ISimulation* simulation = openWithZoneSelected();
    ASSERT_TRUE(simulation);
    const qint64 simulationId = simulation->getId();
    const qint64 viewId = m_pWindow->getActiveViewId();
    ASSERT_TRUE(triggerModuleAction(simulation, "Coordinate Surface"));
    auto* dock = qobject_cast<CCoordinateSurfaceDataDock*>(m_pWindow->getOwnDockList().value(DockCoordinateSurface));
    ASSERT_TRUE(dock && dock->isVisible());

    // A new simulation becomes the active one: the dock has no surface of it to show.
    QAction* newDravo = findAction(m_pWindow->getActionList(), "Dravo");
    ASSERT_TRUE(newDravo);
    newDravo->trigger();
    ASSERT_NE(m_pWindow->getActiveSimulationId(-1), simulationId);
    ASSERT_TRUE(dock->isVisible());
    EXPECT_EQ(dock->windowTitle(), "Coordinate Surface: Not Selected");
    auto* close = dock->findChild<QPushButton*>("m_pCloseB");
    EXPECT_FALSE(dock->findChild<QLineEdit*>("m_pXE")->isEnabled());
    EXPECT_FALSE(dock->findChild<QPushButton*>("b_pCoordinateYButton")->isEnabled());
    EXPECT_TRUE(close->isEnabled());
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(dock->isVisible());

    // Back to the first simulation and its surface: every field is usable again, except
    // the range ends that are never typed into.
    for (ISelectable* selectable : SelectableManager()->getSelectableList(viewId, simulationId, -1, false))
        if (dynamic_cast<CCoordinateSurfaceSelectable*>(selectable))
            selectable->doubleClicked();
    ASSERT_TRUE(dock->isVisible());
    EXPECT_EQ(dock->windowTitle(), "Modify Coordinate Surface");
    EXPECT_TRUE(dock->findChild<QLineEdit*>("m_pXE")->isEnabled());
    EXPECT_TRUE(dock->findChild<QPushButton*>("b_pCoordinateYButton")->isEnabled());
    EXPECT_FALSE(dock->findChild<QLineEdit*>("m_pPlaneMinE")->isEnabled());
}

TEST_F(CPostDocksWindowTest, AGridSurfacesDockKeepsItsFewFieldsTogetherAtTheTop)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    ISimulation* simulation = openWithZoneSelected();
    ASSERT_TRUE(simulation);
    const qint64 simulationId = simulation->getId();
    const QVector<qint64> zones = simulation->getItemIdList(-1);
    const qint64 viewId = m_pWindow->getActiveViewId();

    // "Surface" on one selected zone makes one grid surface and opens its dock.
    ASSERT_TRUE(triggerModuleAction(simulation, "Surface"));
    auto* dock = qobject_cast<CSurfaceDataDock*>(m_pWindow->getOwnDockList().value(DockSurface));
    ASSERT_TRUE(dock && dock->isVisible());
    EXPECT_TRUE(dock->windowTitle().startsWith("Surface: [Zone "));
    m_pWindow->resizeDocks({dock}, {m_pWindow->height()}, Qt::Vertical);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();

    auto* contents = dock->findChild<QWidget*>("m_pScrollContents");
    auto* close = dock->findChild<QPushButton*>("m_pCloseB");
    ASSERT_TRUE(contents && close);
    const int packed = contents->minimumSizeHint().height();
    // Room to spare below the fields, and the fields do not spread into it.
    EXPECT_GT(contents->height(), packed + 100);
    EXPECT_LE(close->geometry().bottom(), packed);
}

TEST_F(CPostDocksWindowTest, AStreamlineSeedTypedInItsDockIsTraced)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    ISimulation* simulation = nullptr;
    CStreamlineDataDock* dock = openStreamlines(simulation);
    ASSERT_TRUE(dock);
    EXPECT_EQ(dock->windowTitle(), "Modify Streamline");
    CStreamlineSelectable* streamline = dock->currentStreamline();
    ASSERT_TRUE(streamline);

    auto* point = dock->findChild<QLineEdit*>("m_pAddPointE");
    point->setFocus();
    point->setText("0.5 0.5 0.5");
    QTest::keyClick(point, Qt::Key_Return);
    auto* table = dock->findChild<QTableWidget*>("m_pSeedTable");
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), "(0.5, 0.5, 0.5)");
    dock->findChild<QPushButton*>("m_pIntegrateB")->click();
    const StreamlineList_t& lines = streamline->getLineList();
    ASSERT_FALSE(lines.isEmpty());
    ASSERT_FALSE(lines.first().isEmpty());
    EXPECT_EQ(lines.first().first().first, DVector3D(0.5, 0.5, 0.5));
    EXPECT_EQ(table->rowCount(), 1);
}

TEST_F(CPostDocksWindowTest, TheStreamlineEditorAnOpenRestartOpensShowsTheSeedsItRead)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    ISimulation* simulation = nullptr;
    CStreamlineDataDock* dock = openStreamlines(simulation);
    ASSERT_TRUE(dock);
    for (int s = 1; s <= 5; ++s)
        dock->currentStreamline()->addSeed(DVector3D(0.25 * s, 0.5, 0.5));
    const QString file = m_Folder.filePath("all.crst");
    TestPrompt().answer(file);
    findAction(m_pWindow->getActionList(), "Complete")->trigger();
    ASSERT_TRUE(QFile::exists(file));

    // The streamline deleted, the restart makes it again: made, it opens the editor before its
    // seeds are read; the editor shows them once they are.
    const qint64 view = m_pWindow->getActiveViewId();
    SelectableManager()->selectOnly(view, simulation->getId(), dock->currentStreamline());
    simulation->deleteSelected(view);
    ASSERT_FALSE(dock->currentStreamline());
    TestPrompt().clear();
    TestPrompt().answer(file);
    TestPrompt().answer(PromptButton::Yes);
    findAction(m_pWindow->getActionList(), "Complete (Data and Display)")->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(dock->isVisible());
    const CStreamlineSelectable* restored = dock->currentStreamline();
    ASSERT_TRUE(restored);
    ASSERT_EQ(restored->getSeedList().size(), 5);
    auto* table = dock->findChild<QTableWidget*>("m_pSeedTable");
    ASSERT_EQ(table->rowCount(), 5);
    EXPECT_EQ(table->item(0, 0)->text(), "(0.25, 0.5, 0.5)");
    EXPECT_EQ(table->item(4, 0)->text(), "(1.25, 0.5, 0.5)");
}

TEST_F(CPostDocksWindowTest, TraceLinesOfASeedAndAMovieReachTheDebugLogNeverTheTerminal)
{
    const QString flow = m_Folder.filePath("flow");
    const QString timed = m_Folder.filePath("timed");
    ASSERT_TRUE(QDir(m_Folder.path()).mkdir("flow"));
    ASSERT_TRUE(QDir(m_Folder.path()).mkdir("timed"));
    ASSERT_TRUE(writeRun(flow));
    ASSERT_TRUE(writeTimedRun(timed));
    if (!showWindow())
        GTEST_SKIP() << "no display";
    // As the program does at its start; the test's own handler comes back at the end.
    struct SRestore
    {
        QtMessageHandler previous;
        ~SRestore() { qInstallMessageHandler(previous); }
    } restore{installMessageHandler()};

    // File > Analyze... > Dravo on both runs: streamlines in the first, a movie of the second.
    QAction* analyze = findAction(m_pWindow->getActionList(), "Dravo", 1);
    ASSERT_TRUE(analyze);
    TestPrompt().answer(flow);
    analyze->trigger();
    TestPrompt().answer(timed);
    analyze->trigger();
    const QVector<qint64> simulations = SimulationManager()->getSimulationIdList();
    ASSERT_EQ(simulations.size(), 2);
    auto* tabs = m_pWindow->findChild<QTabWidget*>("m_pSimulationTabList");
    ASSERT_TRUE(tabs);
    // Makes a simulation the active one through its tab, as a click does.
    const auto activate = [tabs](qint64 simulationId) {
        for (int i = 0; i < tabs->count(); ++i)
        {
            const auto* panel = qobject_cast<IItemPanel*>(tabs->widget(i));
            if (panel && panel->getSimulationId() == simulationId)
                tabs->setCurrentIndex(i);
        }
        return SimulationManager()->getSimulation(simulationId);
    };
    auto* streamlines = qobject_cast<CStreamlineDataDock*>(m_pWindow->getOwnDockList().value(DockStreamline));
    auto* time = qobject_cast<CTimeDock*>(m_pWindow->getOwnDockList().value(DockTime));
    ASSERT_TRUE(streamlines && time);

    const QStringList traceLines = {"on_m_pAddSeedB_clicked() called.", "mOutFile", "frame->pts", "Write frame",
                                    "Writing trailer", "------------------------------------", "Output #0"};
    const struct
    {
        qint64 level;
        bool logged;
    } cases[] = {{0, false}, {2, true}};
    for (const auto& c : cases)
    {
        Preferences()->setParameter("Data.DebugLevel", c.level, 0LL);
        CDebugCapture debugLog;
        const QString movie = m_Folder.filePath(QString("movie%1.mp4").arg(c.level));
        CStreamlineSelectable* streamline = nullptr;
        // What the user does; an assertion leaves the lambda, never the capture open.
        const auto addSeedAndRecord = [&] {
            // A new streamline, a seed through its button, traced at once.
            ASSERT_TRUE(triggerModuleAction(activate(simulations.first()), "Streamlines"));
            streamline = streamlines->currentStreamline();
            ASSERT_TRUE(streamline);
            streamlines->findChild<QLineEdit*>("m_pAddPointE")->setText("0.5 0.5 0.5");
            streamlines->findChild<QPushButton*>("m_pAddSeedB")->click();
            streamlines->findChild<QPushButton*>("m_pIntegrateB")->click();

            // The three time codes of the second run recorded as a movie.
            activate(simulations.last());
            scriptMovie(movie);
            ASSERT_TRUE(time->isVisible());
            time->findChild<QPushButton*>("m_pRecordB")->click();
        };
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        addSeedAndRecord();
        const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
        const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
        ASSERT_TRUE(streamline);
        EXPECT_EQ(streamline->getSeedIdList().size(), 1) << c.level;
        EXPECT_TRUE(QFile::exists(movie)) << c.level;
        EXPECT_EQ(out, QString()) << c.level;
        for (const QString& line : traceLines)
            EXPECT_FALSE(err.contains(line)) << c.level << " " << line.toStdString() << "\n" << err.toStdString();

        // The trace lines are in the debug log exactly when its level asks for details.
        const QStringList logged = debugLog.lines();
        const QString text = logged.join('\n');
        const StreamlineList_t& lines = streamline->getLineList();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(logged.contains("on_m_pAddSeedB_clicked() called."), c.logged) << text.toStdString();
        // The tracer's point count of the new line.
        EXPECT_EQ(logged.contains(QString::number(lines.first().size())), c.logged) << text.toStdString();
        EXPECT_EQ(logged.contains("Write frame complete"), c.logged) << text.toStdString();
        EXPECT_EQ(logged.contains("Writing trailer"), c.logged) << text.toStdString();
        EXPECT_EQ(text.contains("Output #0, mp4, to '" + movie + "'"), c.logged) << text.toStdString();
    }
}
