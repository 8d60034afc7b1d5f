// The transform and time docks in the real main window with the Dravo module:
// a zone of an opened simulation file is moved through Edit > Transform >
// "Translate..." in one undoable step; an analysed run with three time codes
// shows the Time dock, steps to the next code and records three frames; beside
// it, at the window's default size, each transform dock keeps its OK and Cancel
// buttons in sight.

#include "modules/dravo/CDravoSimulationFixture.h"
#include "modules/dravo/TimedRunFolder.h"
#include "modules/dravo/ZoneGridFiles.h"
#include "common/CScriptedPrompt.h"
#include "ui/MovieDialogScript.h"
#include "ui/WindowTestServices.h"

#include "data/io/registry/CSolutionManager.h"
#include "data/variable/CVariableManager.h"
#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "modules/dravo/module/CDravoModule.h"
#include "modules/dravo/module/DravoServices.h"
#include "ui/dialogs/CScreenshotDialog.h"
#include "ui/docks/CTimeDock.h"
#include "ui/docks/CTranslateDataDock.h"
#include "ui/window/MainWindowFactories.h"
#include "ui/window/CMainWindow.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{
class CTransformTimeWindowTest : public CDravoSimulationFixture
{
protected:
    void SetUp() override
    {
        CDravoSimulationFixture::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        const QString grid = m_Folder.filePath("zone.x");
        ASSERT_TRUE(writeZoneGridFile(grid, {IVector3D(3, 3, 3)}));
        ASSERT_NE(m_pSimulation->createZone(grid, 0, IVector3D(3, 3, 3)), -1);
        m_sFile = m_Folder.filePath("moved.tavlo");
        ASSERT_TRUE(CDravoModule().startSaveSimulation(m_sFile, m_nSimulationId));
        SimulationManager()->removeSimulation(m_nSimulationId, 1);
        startWindowTest();
        installDravoServices();
        TestPrompt().clear();
    }
    void TearDown() override
    {
        for (qint64 id : SimulationManager()->getSimulationIdList()) {
            SolutionManager()->removeSolution(id, -1, -1);
            VariableManager()->clearSimulationVariables(id);
        }
        destroyInEventLoop(m_pWindow);
        endWindowTest();
        ModuleManager()->reset();
        TestPrompt().clear();
        CDravoSimulationFixture::TearDown();
    }
    // Shows the window, at its own default size when asked; false without a display.
    bool showWindow(bool defaultSize = false)
    {
        m_pWindow = std::make_unique<CMainWindow>();
        if (QGuiApplication::platformName() == "offscreen")
            return false;
        if (!defaultSize)
            m_pWindow->resize(1000, 700);
        m_pWindow->show();
        return QTest::qWaitForWindowExposed(m_pWindow.get());
    }
    QAction* action(const QString& text, int occurrence = 0) const
    {
        return findAction(m_pWindow->getActionList(), text, occurrence);
    }

    QTemporaryDir m_Folder;
    QString m_sFile;
    std::unique_ptr<CMainWindow> m_pWindow;
};

// Whether the whole widget is on screen: shown and clipped by none of its parents.
bool wholeInSight(const QWidget* widget)
{
    return widget && widget->isVisible() && widget->visibleRegion().boundingRect() == widget->rect();
}

// Whether the whole widget comes into sight once the dock's page is scrolled to it.
bool wholeInSightScrolledTo(QWidget* widget)
{
    if (!widget)
        return false;
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* page = qobject_cast<QScrollArea*>(parent); page && page->objectName() == "dockPageArea")
            page->ensureWidgetVisible(widget, 0, 0);
    QApplication::processEvents();
    return wholeInSight(widget);
}

// The number of packets of the file's video stream, -1 when it cannot be read.
int videoFrames(const QString& path)
{
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return -1;
    int frames = -1;
    const int stream =
        avformat_find_stream_info(input, nullptr) >= 0 ? av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0) : -1;
    if (stream >= 0)
    {
        frames = 0;
        AVPacket* packet = av_packet_alloc();
        while (av_read_frame(input, packet) >= 0)
        {
            frames += packet->stream_index == stream ? 1 : 0;
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    }
    avformat_close_input(&input);
    return frames;
}
} // namespace

TEST_F(CTransformTimeWindowTest, ATypedOffsetMovesTheSelectedZoneInOneUndoableStep)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    m_pWindow->SlotOpenSimulation(m_sFile);
    const QVector<qint64> simulations = SimulationManager()->getSimulationIdList();
    ASSERT_EQ(simulations.size(), 1);
    ISimulation* simulation = SimulationManager()->getSimulation(simulations.first());
    const qint64 viewId = m_pWindow->getActiveViewId();
    const QVector<qint64> zones = simulation->getItemIdList(-1);
    ASSERT_EQ(zones.size(), 1);
    CItem* zone = simulation->getItem(zones.first(), -1);
    ASSERT_TRUE(zone && zone->getMainSelectable(viewId));
    SelectableManager()->selectOnly(viewId, simulation->getId(), zone->getMainSelectable(viewId));
    const qint64 steps = simulation->getUndoCount();

    action("Translate...")->trigger();
    auto* dock = qobject_cast<CTranslateDataDock*>(m_pWindow->getOwnDockList().value(DockTranslate));
    ASSERT_TRUE(dock);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(dock->windowTitle(), "Translate Items");
    auto* offset = dock->findChild<QLineEdit*>("m_pOffsetE");
    offset->setFocus();
    offset->setText("1 0 0");
    QTest::keyClick(offset, Qt::Key_Return);
    dock->findChild<QPushButton*>("m_pApplyB")->click();
    EXPECT_FALSE(dock->isVisible());

    const DVector3D moved = zone->getGridTransform().Map(DVector3D(2, 1, 0.5));
    EXPECT_EQ(moved, DVector3D(3, 1, 0.5));
    EXPECT_EQ(simulation->getUndoCount(), steps + 1);
    action("Undo")->trigger();
    zone = simulation->getItem(zones.first(), -1);
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->getGridTransform().Map(DVector3D(2, 1, 0.5)), DVector3D(2, 1, 0.5));

    // Reopening shows the offset of the last closing.
    action("Translate...")->trigger();
    EXPECT_EQ(offset->text(), "1 0 0");
}

TEST_F(CTransformTimeWindowTest, AnAnalysedRunIsSteppedAndRecordedInTheTimeDock)
{
    const QString run = m_Folder.filePath("run");
    ASSERT_TRUE(QDir(m_Folder.path()).mkdir("run"));
    ASSERT_TRUE(writeTimedRun(run));
    if (!showWindow())
        GTEST_SKIP() << "no display";
    // File > Analyze... > Dravo, the folder chosen in the dialog.
    TestPrompt().answer(run);
    QAction* analyze = action("Dravo", 1);
    ASSERT_TRUE(analyze);
    analyze->trigger();
    const QVector<qint64> simulations = SimulationManager()->getSimulationIdList();
    ASSERT_EQ(simulations.size(), 1);
    const qint64 simulationId = simulations.first();
    const qint64 viewId = m_pWindow->getActiveViewId();
    ASSERT_EQ(SimulationManager()->getSimulation(simulationId)->getTimeCodeCount(), 3);

    auto* dock = qobject_cast<CTimeDock*>(m_pWindow->getOwnDockList().value(DockTime));
    ASSERT_TRUE(dock);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(dock->windowTitle(), "Time");
    EXPECT_FALSE(dock->findChild<QCheckBox*>("m_pTransientCB")->isChecked());
    dock->findChild<QPushButton*>("m_pForwardB")->click();
    EXPECT_EQ(SimulationManager()->getSimulationTimeCode(viewId, simulationId, true), 200.0);

    const QString movie = m_Folder.filePath("run.mp4");
    scriptMovie(movie);
    dock->findChild<QPushButton*>("m_pRecordB")->click();
    EXPECT_EQ(videoFrames(movie), 3);
    EXPECT_EQ(SimulationManager()->getSimulationTimeCode(viewId, simulationId, true), 300.0);
}

TEST_F(CTransformTimeWindowTest, EachTransformDockKeepsItsButtonsInSightBesideTheTimeDockAtTheDefaultSize)
{
    const QString run = m_Folder.filePath("run");
    ASSERT_TRUE(QDir(m_Folder.path()).mkdir("run"));
    ASSERT_TRUE(writeTimedRun(run));
    if (!showWindow(true))
        GTEST_SKIP() << "no display";
    TestPrompt().answer(run);
    QAction* analyze = action("Dravo", 1);
    ASSERT_TRUE(analyze);
    analyze->trigger();
    auto* time = qobject_cast<CTimeDock*>(m_pWindow->getOwnDockList().value(DockTime));
    ASSERT_TRUE(time && time->isVisible());

    const struct
    {
        const char* action;
        MainWindowDock_e dock;
    } cases[] = {{"Rotate...", DockRotate}, {"Scale...", DockScale}, {"Translate...", DockTranslate}};
    for (const auto& c : cases)
    {
        action(c.action)->trigger();
        CDockWidget* dock = m_pWindow->getOwnDockList().value(c.dock);
        ASSERT_TRUE(dock && dock->isVisible()) << c.action;
        QApplication::processEvents();
        // Both share the right column of the window.
        EXPECT_EQ(m_pWindow->dockWidgetArea(dock), Qt::RightDockWidgetArea) << c.action;
        EXPECT_EQ(m_pWindow->dockWidgetArea(time), Qt::RightDockWidgetArea) << c.action;
        EXPECT_TRUE(time->isVisible()) << c.action;
        // A page wider than the dock's share of the window scrolls to its buttons.
        for (const char* button : {"m_pApplyB", "m_pCancelB"})
            EXPECT_TRUE(wholeInSightScrolledTo(dock->findChild<QPushButton*>(button))) << c.action << " " << button;
        EXPECT_TRUE(wholeInSightScrolledTo(time->findChild<QPushButton*>("m_pRecordB"))) << c.action;
        dock->findChild<QPushButton*>("m_pCancelB")->click();
        EXPECT_FALSE(dock->isVisible()) << c.action;
    }
}
