// The transform and time docks in the real main window with the Dravo module:
// a zone of an opened simulation file is moved through Edit > Transform >
// "Translate..." in one undoable step; the translate, scale and rotate docks
// apply on OK what their typed fields show, and say why they cannot read a
// field instead of dropping it; an analysed run with three time codes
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
#include "ui/widgets/CLineEdit.h"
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
#include <utility>

namespace
{
// Fixture that leaves a saved one-zone simulation file on disk and an empty simulation manager.
// Tests either open that file or analyse a run folder they write themselves, and so drive the
// program through its real actions and docks. showWindow has to come before action or other use of
// m_pWindow, which is null until then.
class CTransformTimeWindowTest : public CDravoSimulationFixture
{
protected:
    // The order matters: the base fixture supplies m_pSimulation, the zone is added and saved, and
    // the simulation is removed before the window services start. A test that opens one file or
    // analyses one run can then expect exactly one id in the manager's list. A failed ASSERT here
    // keeps the test body from running, but TearDown still runs.
    void SetUp() override
    {
        CDravoSimulationFixture::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        const QString grid = m_Folder.filePath("zone.x");
        ASSERT_TRUE(writeZoneGridFile(grid, {IVector3D(3, 3, 3)}));
        // The size given must match the block just written to the grid file; -1 is the failure
        // result.
        ASSERT_NE(m_pSimulation->createZone(grid, 0, IVector3D(3, 3, 3)), -1);
        m_sFile = m_Folder.filePath("moved.tavlo");
        ASSERT_TRUE(CDravoModule().startSaveSimulation(m_sFile, m_nSimulationId));
        // The copy in memory goes, so what a test sees later comes from reading m_sFile.
        SimulationManager()->removeSimulation(m_nSimulationId, 1);
        startWindowTest();
        installDravoServices();
        // Answers are queued ahead of the dialogs that use them, so each test starts with an empty
        // queue.
        TestPrompt().clear();
    }
    void TearDown() override
    {
        // This has to run while the simulations are still registered, because the ids to clean up
        // come from the manager's own list.
        for (qint64 id : SimulationManager()->getSimulationIdList()) {
            SolutionManager()->removeSolution(id, -1, -1);
            VariableManager()->clearSimulationVariables(id);
        }
        // The window is destroyed here and not left to the member's destructor, which would run
        // after the window services, the modules and the base fixture had been taken down.
        destroyInEventLoop(m_pWindow);
        endWindowTest();
        ModuleManager()->reset();
        TestPrompt().clear();
        CDravoSimulationFixture::TearDown();
    }
    // Shows the window, at its own default size when asked; false without a display.
    bool showWindow(bool defaultSize = false)
    {
        // The window is created before the platform check, so it exists even when the result is
        // false and the test skips itself.
        m_pWindow = std::make_unique<CMainWindow>();
        if (QGuiApplication::platformName() == "offscreen")
            return false;
        if (!defaultSize)
            m_pWindow->resize(1000, 700);
        m_pWindow->show();
        // Waits until the window system has really exposed the window; a timeout gives false, and
        // callers then skip instead of failing.
        return QTest::qWaitForWindowExposed(m_pWindow.get());
    }
    // Actions can share a text, and occurrence picks among them, counting from 0. "Dravo" at 0
    // makes a new simulation, while "Dravo" at 1 is the entry under Analyze.
    QAction* action(const QString& text, int occurrence = 0) const
    {
        return findAction(m_pWindow->getActionList(), text, occurrence);
    }

    // Removes itself and its contents when the fixture object is destroyed, which is after
    // TearDown.
    QTemporaryDir m_Folder;
    QString m_sFile;
    std::unique_ptr<CMainWindow> m_pWindow;
};

// Whether the whole widget is on screen: shown and clipped by none of its parents.
bool wholeInSight(const QWidget* widget)
{
    // visibleRegion leaves out what the parents clip, in the widget's own coordinates. A button of
    // 80 x 24 with its lower 10 rows cut off yields 80 x 14, which differs from rect(). A null
    // widget counts as not in sight, so a failed findChild shows up as a failed expectation.
    return widget && widget->isVisible() && widget->visibleRegion().boundingRect() == widget->rect();
}

// Whether the whole widget comes into sight once the dock's page is scrolled to it.
bool wholeInSightScrolledTo(QWidget* widget)
{
    if (!widget)
        return false;
    // Goes up through every ancestor, so the page is found however deeply the widget is nested in
    // it. Other scroll areas on the way are left as they are, and the margins of 0 scroll no
    // further than needed.
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* page = qobject_cast<QScrollArea*>(parent); page && page->objectName() == "dockPageArea")
            page->ensureWidgetVisible(widget, 0, 0);
    // Lets pending layout and scroll events take effect before the visible region is measured.
    QApplication::processEvents();
    return wholeInSight(widget);
}

// The number of packets of the file's video stream, -1 when it cannot be read.
int videoFrames(const QString& path)
{
    // With a null pointer avformat_open_input allocates the context itself, and on failure it
    // frees it again, so the early return has nothing to close.
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return -1;
    // Stays -1 when the stream information cannot be read or there is no video stream, which keeps
    // an unreadable movie apart from one with 0 packets.
    int frames = -1;
    const int stream =
        avformat_find_stream_info(input, nullptr) >= 0 ? av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0) : -1;
    if (stream >= 0)
    {
        frames = 0;
        AVPacket* packet = av_packet_alloc();
        // A negative result means the end of the file or a read error; both end the count. Packets
        // of other streams are read as well but add 0.
        while (av_read_frame(input, packet) >= 0)
        {
            frames += packet->stream_index == stream ? 1 : 0;
            // Each successful read hands over a reference to the packet's data, which must be
            // released before the packet is used again.
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    }
    avformat_close_input(&input);
    return frames;
}
} // namespace

// Follows one translation through selection, typed offset, OK and Undo, and checks the zone's
// placement by mapping a sample point instead of reading the dock back.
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
    // Taken after the selection and before the dock opens, so the later comparison with steps + 1
    // covers everything the dock does.
    const qint64 steps = simulation->getUndoCount();

    action("Translate...")->trigger();
    auto* dock = qobject_cast<CTranslateDataDock*>(m_pWindow->getOwnDockList().value(DockTranslate));
    ASSERT_TRUE(dock);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(dock->windowTitle(), "Translate Items");
    auto* offset = dock->findChild<QLineEdit*>("m_pOffsetE");
    offset->setFocus();
    offset->setText("1 0 0");
    // setText alone does not emit editingFinished; the Return key does, as it would for a user.
    QTest::keyClick(offset, Qt::Key_Return);
    dock->findChild<QPushButton*>("m_pApplyB")->click();
    EXPECT_FALSE(dock->isVisible());

    // The three coordinates differ, so an offset applied to the wrong axis would show: (2, 1, 0.5)
    // plus (1, 0, 0) is (3, 1, 0.5).
    const DVector3D moved = zone->getGridTransform().Map(DVector3D(2, 1, 0.5));
    EXPECT_EQ(moved, DVector3D(3, 1, 0.5));
    EXPECT_EQ(simulation->getUndoCount(), steps + 1);
    action("Undo")->trigger();
    // Looked up again by id, so the check does not depend on the old pointer outliving the Undo.
    zone = simulation->getItem(zones.first(), -1);
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->getGridTransform().Map(DVector3D(2, 1, 0.5)), DVector3D(2, 1, 0.5));

    // Reopening shows the offset of the last closing.
    action("Translate...")->trigger();
    // Undo took back the move but not the dock's text. The field is the same widget as in the
    // first opening, since the dock was hidden and not destroyed.
    EXPECT_EQ(offset->text(), "1 0 0");
}

// Runs two tables over the same zone: inputs that must move it, each undone before the next, and
// inputs that must be refused and leave both the zone and the undo count alone.
TEST_F(CTransformTimeWindowTest, OkAppliesWhatTheTypedFieldsShowAndSaysWhyItCannotReadOne)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    // Keyboard focus belongs to the active window, and the hasFocus checks below depend on it.
    QApplication::setActiveWindow(m_pWindow.get());
    m_pWindow->SlotOpenSimulation(m_sFile);
    const QVector<qint64> simulations = SimulationManager()->getSimulationIdList();
    ASSERT_EQ(simulations.size(), 1);
    ISimulation* simulation = SimulationManager()->getSimulation(simulations.first());
    const qint64 viewId = m_pWindow->getActiveViewId();
    const qint64 zoneId = simulation->getItemIdList(-1).value(0, -1);
    // The zone's bounds: its box [0, 2]^3 where its placement puts it.
    const auto bounds = [&] {
        // Fetched on every call, because Undo runs between the calls.
        const CItem* zone = simulation->getItem(zoneId, -1);
        DVector3D low(1e9, 1e9, 1e9);
        DVector3D high(-1e9, -1e9, -1e9);
        // The bits of corner choose the coordinates: bit 0 is x, bit 1 is y and bit 2 is z, so
        // corner 5 is (2, 0, 2). All eight are needed because a rotation changes which corners are
        // the extreme ones.
        for (int corner = 0; corner < 8; ++corner) {
            const DVector3D p = zone->getGridTransform().Map(
                DVector3D(corner & 1 ? 2 : 0, corner & 2 ? 2 : 0, corner & 4 ? 2 : 0));
            low = DVector3D(qMin(low.x, p.x), qMin(low.y, p.y), qMin(low.z, p.z));
            high = DVector3D(qMax(high.x, p.x), qMax(high.y, p.y), qMax(high.z, p.z));
        }
        return std::make_pair(low, high);
    };
    struct SField
    {
        const char* name;
        const char* text;
    };
    // Types into the dock's field as the user does, then leaves it with Tab when asked.
    const auto typeInto = [](QWidget* dock, const SField& field, bool tab) {
        auto* edit = dock->findChild<QLineEdit*>(field.name);
        ASSERT_TRUE(edit) << field.name;
        edit->setFocus(Qt::MouseFocusReason);
        // Select all first, so that the typed text replaces what an earlier row left in the field.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, field.text);
        if (tab) {
            QTest::keyClick(edit, Qt::Key_Tab);
            // Holds for refused texts too: an unreadable field must let the focus go.
            EXPECT_FALSE(edit->hasFocus()) << field.name;
        }
    };
    const auto open = [&](const char* action, MainWindowDock_e which) {
        CItem* zone = simulation->getItem(zoneId, -1);
        // Selected anew for each row, since the dock works on the current selection and an Undo
        // may have come in between.
        SelectableManager()->selectOnly(viewId, simulation->getId(), zone->getMainSelectable(viewId));
        findAction(m_pWindow->getActionList(), action)->trigger();
        QWidget* dock = m_pWindow->getOwnDockList().value(which);
        // An EXPECT, because a fatal ASSERT cannot be used in a lambda that returns a value.
        EXPECT_TRUE(dock && dock->isVisible()) << action;
        return dock;
    };

    const struct
    {
        const char* action;
        MainWindowDock_e dock;
        QVector<SField> fields;
        bool tab;
        // The expected bounds of the box [0, 2]^3 after the move. Scaling by 2 about 1 gives 1 + 2
        // * (0 - 1) = -1 and 1 + 2 * (2 - 1) = 3; scaling by 0.5 about 2 gives 1 and leaves 2 in
        // place. The quarter turn takes y from 0 to 2 into z, and z from 0 to 2 into y from -2 to
        // 0.
        DVector3D low, high;
    } moves[] = {
        {"Translate...", DockTranslate, {{"m_pOffsetE", "0.5, 0, 0"}}, true, {0.5, 0, 0}, {2.5, 2, 2}},
        {"Translate...", DockTranslate, {{"m_pOffsetE", "0.5 0 0"}}, true, {0.5, 0, 0}, {2.5, 2, 2}},
        // OK while the field still has the focus.
        {"Translate...", DockTranslate, {{"m_pOffsetE", "0,0.5,0"}}, false, {0, 0.5, 0}, {2, 2.5, 2}},
        {"Scale...", DockScale, {{"m_pScaleFactorE", "2"}, {"m_pAnchorPointE", "1, 1, 1"}}, true, {-1, -1, -1}, {3, 3, 3}},
        {"Scale...", DockScale, {{"m_pScaleFactorE", "0.5"}, {"m_pAnchorPointE", "2 2 2"}}, false, {1, 1, 1}, {2, 2, 2}},
        // About the X direction through (0, 0, 0): +y turns to +z.
        {"Rotate...", DockRotate, {{"m_pRotateAngleE", "90"}}, true, {0, -2, 0}, {2, 0, 2}},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(std::string(move.action) + " " + move.fields.first().text);
        QWidget* dock = open(move.action, move.dock);
        for (const SField& field : move.fields)
            typeInto(dock, field, move.tab);
        // Cleared right before OK, so the recorded calls are those that OK itself causes.
        TestPrompt().clear();
        dock->findChild<QPushButton*>("m_pApplyB")->click();
        EXPECT_TRUE(TestPrompt().calls().isEmpty());
        EXPECT_FALSE(dock->isVisible());
        const auto [low, high] = bounds();
        for (int c = 0; c < 3; ++c) {
            // Indexing from the address of x needs x, y and z to lie next to each other in
            // DVector3D. The tolerance allows for rounding, as the cosine of 90 degrees is not
            // exactly 0 in floating point.
            EXPECT_NEAR((&low.x)[c], (&move.low.x)[c], 1e-12) << c;
            EXPECT_NEAR((&high.x)[c], (&move.high.x)[c], 1e-12) << c;
        }
        findAction(m_pWindow->getActionList(), "Undo")->trigger();
        // Fatal on purpose: each row's expected bounds assume that the zone starts from [0, 2]^3
        // again.
        ASSERT_EQ(bounds().second, DVector3D(2, 2, 2));
    }

    // A text the field cannot read is marked; OK says why, moves nothing and keeps the dock open.
    // The refused field is typed last, after readable ones (a cancelled dock keeps its texts).
    const struct
    {
        const char* action;
        MainWindowDock_e dock;
        QVector<SField> fields;
        const char* title;
        const char* message;
    } refusals[] = {
        {"Translate...", DockTranslate, {{"m_pOffsetE", "0.5; 0; 0"}}, "Translate Items",
         "\"0.5; 0; 0\" is not three finite numbers separated by blanks or commas."},
        {"Translate...", DockTranslate, {{"m_pOffsetE", "0.5"}}, "Translate Items",
         "\"0.5\" is not three finite numbers separated by blanks or commas."},
        {"Scale...", DockScale, {{"m_pScaleFactorE", "2"}, {"m_pAnchorPointE", "1 1"}}, "Scale Items",
         "\"1 1\" is not three finite numbers separated by blanks or commas."},
        {"Scale...", DockScale, {{"m_pAnchorPointE", "1 1 1"}, {"m_pScaleFactorE", "0"}}, "Scale Items",
         "\"0\" is not a number greater than 0."},
        {"Rotate...", DockRotate, {{"m_pRotateAngleE", "9O"}}, "Rotate Items", "\"9O\" is not a finite number."},
    };
    // The moves above have been undone by now, so this is the count that every refusal has to
    // leave unchanged.
    const qint64 steps = simulation->getUndoCount();
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.message);
        QWidget* dock = open(refusal.action, refusal.dock);
        for (const SField& field : refusal.fields)
            typeInto(dock, field, true);
        auto* edit = dock->findChild<CLineEdit*>(refusal.fields.last().name);
        // Checked before OK is clicked, so the mark must come from typing and leaving the field.
        EXPECT_FALSE(edit->isValid());
        TestPrompt().clear();
        dock->findChild<QPushButton*>("m_pApplyB")->click();
        // Exactly one message, even where another field was filled in too; lastCall below relies
        // on there being one.
        ASSERT_EQ(TestPrompt().calls().size(), 1);
        EXPECT_EQ(TestPrompt().lastCall().kind, "message");
        EXPECT_EQ(TestPrompt().lastCall().title, refusal.title);
        EXPECT_EQ(TestPrompt().lastCall().text, refusal.message);
        EXPECT_TRUE(dock->isVisible());
        // Tab had moved the focus away, so OK must have put it back on the refused field.
        EXPECT_TRUE(edit->hasFocus());
        // Nothing may be applied in part: with factor 2 and the anchor "1 1", the readable factor
        // alone must not scale the zone.
        EXPECT_EQ(bounds().first, DVector3D(0, 0, 0));
        EXPECT_EQ(bounds().second, DVector3D(2, 2, 2));
        // Closes the dock so that the next row opens it afresh; cancelling must not add an undo
        // step either.
        dock->findChild<QPushButton*>("m_pCancelB")->click();
        EXPECT_EQ(simulation->getUndoCount(), steps);
    }
}

// Uses a run folder instead of the saved file, because the Time dock needs several time codes. It
// steps once, records, and then counts the frames in the written movie itself.
TEST_F(CTransformTimeWindowTest, AnAnalysedRunIsSteppedAndRecordedInTheTimeDock)
{
    const QString run = m_Folder.filePath("run");
    ASSERT_TRUE(QDir(m_Folder.path()).mkdir("run"));
    // Written before the display check, so a failure to write the run is reported even where the
    // window part is skipped.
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
    // One step forward from the start reaches the second of the three codes.
    EXPECT_EQ(SimulationManager()->getSimulationTimeCode(viewId, simulationId, true), 200.0);

    const QString movie = m_Folder.filePath("run.mp4");
    // The dialog's answers must be in place before the click, since they are needed while the
    // click is being handled.
    scriptMovie(movie);
    dock->findChild<QPushButton*>("m_pRecordB")->click();
    // Three frames although the view stood at the second code, so recording covers the whole range
    // and not just the rest of it.
    EXPECT_EQ(videoFrames(movie), 3);
    // The view is left at the last recorded code, not put back to 200.
    EXPECT_EQ(SimulationManager()->getSimulationTimeCode(viewId, simulationId, true), 300.0);
}

// Checks that the docks can be used at the size a user first sees, where the Time dock takes part
// of the same column.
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
        // Gives the window a chance to lay out the newly shown dock before positions are checked.
        QApplication::processEvents();
        // Both share the right column of the window.
        EXPECT_EQ(m_pWindow->dockWidgetArea(dock), Qt::RightDockWidgetArea) << c.action;
        EXPECT_EQ(m_pWindow->dockWidgetArea(time), Qt::RightDockWidgetArea) << c.action;
        EXPECT_TRUE(time->isVisible()) << c.action;
        // A page wider than the dock's share of the window scrolls to its buttons.
        for (const char* button : {"m_pApplyB", "m_pCancelB"})
            EXPECT_TRUE(wholeInSightScrolledTo(dock->findChild<QPushButton*>(button))) << c.action << " " << button;
        // The new dock must not squeeze the Time dock so far that its record button gets out of
        // reach.
        EXPECT_TRUE(wholeInSightScrolledTo(time->findChild<QPushButton*>("m_pRecordB"))) << c.action;
        // Each dock is closed before the next case, so every one is measured without the other
        // transform docks beside it.
        dock->findChild<QPushButton*>("m_pCancelB")->click();
        EXPECT_FALSE(dock->isVisible()) << c.action;
    }
}
