// Mouse, wheel and key input of the view widget under the accelerators of
// preset 0, and the relay of its pane.

#include "view/CViewWidgetTest.h"

#include "common/CScriptedPrompt.h"
#include "common/QtPrinters.h"
#include "view/CLineDrawable.h"
#include "view/CTemporaryPointDrawable.h"

#include <QSignalSpy>
#include <QtMath>

#include <QTimer>

#include <cmath>

namespace
{
// A simulation that counts the edit and delete requests of its views.
class CCountingSimulation : public CTestSimulation
{
public:
    void editSelected(qint64) override { ++m_nEdits; }
    void deleteSelected(qint64) override { ++m_nDeletes; }
    int m_nEdits = 0;
    int m_nDeletes = 0;
};

// The angle (degrees) by which a view matrix turns the screen's up axis about the screen's x axis.
double tiltAboutX(const QMatrix4x4& view)
{
    const QVector3D up = view.mapVector(QVector3D(0, 1, 0));
    return qRadiansToDegrees(std::atan2(double(up.z()), double(up.y())));
}
} // namespace

using ViewInputTest = CViewWidgetTest;

TEST_F(ViewInputTest, ShiftRightDragPansLevelOrDownWithTheClosedHand)
{
    if (!showView(400, 400))
        GTEST_SKIP() << "no OpenGL context";
    QSignalSpy changes(m_pView.get(), &COpenGLDrawer::SignalCameraChange);
    QTest::mousePress(m_pView.get(), Qt::RightButton, Qt::ShiftModifier, QPoint(100, 100));
    EXPECT_NE(m_pView->cursor().shape(), Qt::ClosedHandCursor);
    move(QPoint(180, 100), Qt::RightButton, Qt::ShiftModifier); // level
    EXPECT_EQ(m_pView->cursor().shape(), Qt::ClosedHandCursor);
    m_pView->SlotTimerUpdate();
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).value<CameraOperator_e>(), CameraPan);
    // 80 of 400 pixels right: the window moves left by 4 * 0.2 * 0.05 * 0.1 per tick.
    EXPECT_WINDOW(window(), -2.004, 1.996, 2, -2);

    move(QPoint(100, 180), Qt::RightButton, Qt::ShiftModifier);
    m_pView->SlotTimerUpdate();
    ASSERT_EQ(changes.count(), 2);
    // 80 of 400 pixels down: the window moves up by as much.
    EXPECT_WINDOW(window(), -2.004, 1.996, 2.004, -1.996);
    EXPECT_EQ(changes.at(1).at(1).value<SCameraOperator>().m_delta, QPointF(0, 0.2));

    // The release ends the motion: no further pan even while the timer runs.
    QTest::mouseRelease(m_pView.get(), Qt::RightButton, Qt::ShiftModifier, QPoint(100, 180));
    m_pView->SlotTimerUpdate();
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(ViewInputTest, TheMotionTimerRunsOnlyWhileAHeldKeyOrButtonMovesTheCamera)
{
    if (!showView(400, 400))
        GTEST_SKIP() << "no OpenGL context";
    const auto ticking = [this] {
        for (const QTimer* timer : m_pView->findChildren<QTimer*>())
            if (timer->isActive())
                return true;
        return false;
    };
    EXPECT_FALSE(ticking());
    // Left alone moves nothing; with Control it pans.
    QTest::keyPress(m_pView.get(), Qt::Key_Left);
    EXPECT_FALSE(ticking());
    QTest::keyRelease(m_pView.get(), Qt::Key_Left);
    QTest::keyPress(m_pView.get(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_TRUE(ticking());
    QTest::keyRelease(m_pView.get(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_FALSE(ticking());
    // A right press with Shift does not pan yet; dragged level or down it does, until the release.
    QTest::mousePress(m_pView.get(), Qt::RightButton, Qt::ShiftModifier, QPoint(100, 100));
    EXPECT_FALSE(ticking());
    move(QPoint(150, 100), Qt::RightButton, Qt::ShiftModifier);
    EXPECT_TRUE(ticking());
    move(QPoint(100, 180), Qt::RightButton, Qt::ShiftModifier);
    EXPECT_TRUE(ticking());
    QTest::mouseRelease(m_pView.get(), Qt::RightButton, Qt::ShiftModifier, QPoint(100, 180));
    EXPECT_FALSE(ticking());
}

// The turn (Control + right drag) and the pan (Shift + right drag) move the camera by how far
// the button is from where it was pressed: held there, a tick of the motion timer turns nothing,
// tells the linked views nothing and draws nothing; away from it, each tick turns and draws.
TEST_F(ViewInputTest, AButtonHeldWhereItWasPressedDrawsNothing)
{
    if (!showView(400, 400))
        GTEST_SKIP() << "no OpenGL context";
    QSignalSpy changes(m_pView.get(), &COpenGLDrawer::SignalCameraChange);
    // The ticks are the test's own: the view's timers tick nothing meanwhile (a loaded machine
    // would let them in between).
    const QList<QTimer*> timers = m_pView->findChildren<QTimer*>();
    for (QTimer* timer : timers)
        timer->blockSignals(true);
    const auto ticks = [this](int count) {
        for (int tick = 0; tick < count; ++tick) {
            m_pView->SlotTimerUpdate();
            QApplication::processEvents();
        }
    };
    struct SCase
    {
        Qt::KeyboardModifier modifier;
        CameraOperator_e operation;
    };
    for (const SCase& motion : {SCase{Qt::ControlModifier, CameraRotate}, SCase{Qt::ShiftModifier, CameraPan}}) {
        changes.clear();
        const QMatrix4x4 view = m_pView->getCamera().m_viewMatrix;
        const QVector<double> edges = window();
        QTest::mousePress(m_pView.get(), Qt::RightButton, motion.modifier, QPoint(100, 100));
        // Dragged away and back: the drag goes on, at no distance.
        move(QPoint(160, 100), Qt::RightButton, motion.modifier);
        move(QPoint(100, 100), Qt::RightButton, motion.modifier);
        QApplication::processEvents();
        const qint64 frames = m_pView->getDrawnFrameCount();
        ticks(5);
        EXPECT_EQ(m_pView->getDrawnFrameCount(), frames) << motion.operation;
        EXPECT_EQ(changes.count(), 0) << motion.operation;
        EXPECT_EQ(m_pView->getCamera().m_viewMatrix, view) << motion.operation;
        EXPECT_EQ(window(), edges) << motion.operation;
        // Away from where it was pressed, each tick moves the camera and draws it.
        move(QPoint(160, 100), Qt::RightButton, motion.modifier);
        ticks(2);
        EXPECT_EQ(m_pView->getDrawnFrameCount(), frames + 2) << motion.operation;
        ASSERT_EQ(changes.count(), 2) << motion.operation;
        EXPECT_EQ(changes.at(0).at(0).value<CameraOperator_e>(), motion.operation);
        QTest::mouseRelease(m_pView.get(), Qt::RightButton, motion.modifier, QPoint(160, 100));
        QApplication::processEvents();
    }
}

TEST_F(ViewInputTest, ALeftClickSelectsAndALeftDragInAnyDirectionIsABox)
{
    if (!showView(400, 400))
        GTEST_SKIP() << "no OpenGL context";
    CTestSelectable* selected = addPoint(DVector3D(1.5, 1.5, 0));
    selected->m_bSelected = true;
    QSignalSpy modes(m_pView.get(), &COpenGLDrawer::SignalMode);
    QTest::mousePress(m_pView.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseRelease(m_pView.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    // A click on nothing deselects; a box selection would have ended the mode.
    EXPECT_FALSE(selected->m_bSelected);
    EXPECT_EQ(modes.count(), 0);

    // A level drag is a box as well: its selection ends the mode.
    QTest::mousePress(m_pView.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    move(QPoint(160, 100), Qt::LeftButton);
    QTest::mouseRelease(m_pView.get(), Qt::LeftButton, Qt::NoModifier, QPoint(160, 100));
    EXPECT_EQ(modes.count(), 1);

    // "Select On Box" around the point selects it.
    const QPoint at = pixelOf(1.5, 1.5);
    QTest::mousePress(m_pView.get(), Qt::LeftButton, Qt::NoModifier, at - QPoint(20, 20));
    move(at, Qt::LeftButton);
    move(at + QPoint(20, 20), Qt::LeftButton);
    QTest::mouseRelease(m_pView.get(), Qt::LeftButton, Qt::NoModifier, at + QPoint(20, 20));
    EXPECT_TRUE(selected->m_bSelected);
    ASSERT_EQ(modes.count(), 2);
    EXPECT_EQ(modes.at(1).at(0).value<OglMouseMode_e>(), MouseModeNormal);
}

TEST_F(ViewInputTest, KeySevenTurnsAboutTheScreenX)
{
    if (!showView(200, 200))
        GTEST_SKIP() << "no OpenGL context";
    QSignalSpy changes(m_pView.get(), &COpenGLDrawer::SignalCameraChange);
    struct SCase
    {
        Qt::KeyboardModifiers modifiers;
        int extraKey;
        double angle;
    };
    const SCase cases[] = {
        {Qt::NoModifier, 0, 45}, {Qt::ControlModifier, 0, 5}, {Qt::NoModifier, Qt::Key_PageDown, -45}};
    for (const SCase& c : cases) {
        m_pView->SlotCameraChange(CameraMatrix, SCameraOperator());
        changes.clear();
        if (c.extraKey)
            QTest::keyPress(m_pView.get(), Qt::Key(c.extraKey));
        QTest::keyPress(m_pView.get(), Qt::Key_7, c.modifiers);
        QTest::keyRelease(m_pView.get(), Qt::Key_7, c.modifiers);
        if (c.extraKey)
            QTest::keyRelease(m_pView.get(), Qt::Key(c.extraKey));
        EXPECT_NEAR(tiltAboutX(m_pView->getCamera().m_viewMatrix), c.angle, 1e-4);
        ASSERT_EQ(changes.count(), 1);
        EXPECT_EQ(changes.at(0).at(0).value<CameraOperator_e>(), CameraRotateScreen);
        const SCameraOperator sent = changes.at(0).at(1).value<SCameraOperator>();
        EXPECT_EQ(sent.m_nScreenAxis, 0);
        EXPECT_EQ(sent.m_dScreenAngle, c.angle);
    }

    // Page Up asks for the angle; a cancel turns nothing.
    m_pView->SlotCameraChange(CameraMatrix, SCameraOperator());
    changes.clear();
    QTest::keyPress(m_pView.get(), Qt::Key_PageUp);
    QTest::keyPress(m_pView.get(), Qt::Key_8);
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Custom Rotation"));
    EXPECT_EQ(TestPrompt().lastCall().text, QString("Angle [deg]"));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(m_pView->getCamera().m_viewMatrix.isIdentity());
    TestPrompt().answer(30.0);
    QTest::keyPress(m_pView.get(), Qt::Key_PageUp);
    QTest::keyPress(m_pView.get(), Qt::Key_7);
    EXPECT_NEAR(tiltAboutX(m_pView->getCamera().m_viewMatrix), 30, 1e-4);
}

TEST_F(ViewInputTest, EscapeReturnsToNormalMode)
{
    QSignalSpy modes(m_pView.get(), &COpenGLDrawer::SignalMode);
    m_pView->SlotMode(MouseModePickPoint);
    EXPECT_EQ(m_pView->getMouseMode(), MouseModePickPoint);
    QTest::keyPress(m_pView.get(), Qt::Key_Escape);
    EXPECT_EQ(m_pView->getMouseMode(), MouseModeNormal);
    ASSERT_EQ(modes.count(), 1);
    EXPECT_EQ(modes.at(0).at(0).value<OglMouseMode_e>(), MouseModeNormal);
}

TEST_F(ViewInputTest, ReturnEditsAndDeleteDeletesWhenPressedAlone)
{
    auto* simulation = new CCountingSimulation;
    const qint64 id = SimulationManager()->addSimulation(simulation, 1);
    SimulationManager()->setActiveSimulationId(1, id);
    QTest::keyPress(m_pView.get(), Qt::Key_Return);
    EXPECT_EQ(simulation->m_nEdits, 1);
    QTest::keyPress(m_pView.get(), Qt::Key_A);
    QTest::keyPress(m_pView.get(), Qt::Key_Return);
    QTest::keyPress(m_pView.get(), Qt::Key_Delete);
    EXPECT_EQ(simulation->m_nEdits, 1);
    EXPECT_EQ(simulation->m_nDeletes, 0);
    QTest::keyRelease(m_pView.get(), Qt::Key_A);
    QTest::keyRelease(m_pView.get(), Qt::Key_Return);
    QTest::keyRelease(m_pView.get(), Qt::Key_Delete);
    QTest::keyPress(m_pView.get(), Qt::Key_Delete);
    EXPECT_EQ(simulation->m_nDeletes, 1);
}

TEST_F(ViewInputTest, WheelZoomsAboutTheMouseAndFlipsOnRequest)
{
    if (!showView(400, 400))
        GTEST_SKIP() << "no OpenGL context";
    QSignalSpy changes(m_pView.get(), &COpenGLDrawer::SignalCameraChange);
    // (100, 300) is the eye point (-1, -1): it keeps its place while the window shrinks.
    wheel(120, QPoint(100, 300));
    EXPECT_WINDOW(window(), -1.9, 2 - 0.3, 2 - 0.3, -1.9);
    ASSERT_EQ(changes.count(), 1);
    const SCameraOperator sent = changes.at(0).at(1).value<SCameraOperator>();
    EXPECT_EQ(sent.m_dZoom, 1.0);
    EXPECT_EQ(sent.m_zoomPoint, QPointF(-1, -1));

    Preferences()->m_bFlipZoomDirection = true;
    Preferences()->m_bZoomOnMouse = false;
    const QVector<double> before = window();
    wheel(120, QPoint(100, 300));
    const QVector<double> after = window();
    EXPECT_NEAR(after[1] - after[0], (before[1] - before[0]) * 1.1, 1e-12);
    EXPECT_NEAR(after[0] + after[1], before[0] + before[1], 1e-12);
    EXPECT_EQ(changes.at(1).at(1).value<SCameraOperator>().m_zoomPoint, QPointF(999999, 999999));

    // The key zoom sends the window centre whatever the wheel left.
    Preferences()->m_bZoomOnMouse = true;
    wheel(-120, QPoint(10, 10));
    QTest::keyPress(m_pView.get(), Qt::Key_Plus);
    QTest::keyRelease(m_pView.get(), Qt::Key_Plus);
    const SCameraOperator key = changes.last().at(1).value<SCameraOperator>();
    EXPECT_EQ(key.m_dZoom, 1.0);
    EXPECT_EQ(key.m_zoomPoint, QPointF(999999, 999999));
}

TEST_F(ViewInputTest, MeasuringReportsTheDistanceFromThePreviousPoint)
{
    if (!showView(400, 400))
        GTEST_SKIP() << "no OpenGL context";
    addPoint(DVector3D(-1, 0, 0), "first");
    addPoint(DVector3D(1, 1, 0), "second");
    QTest::mousePress(m_pView.get(), Qt::LeftButton, Qt::AltModifier, pixelOf(-1, 0));
    EXPECT_TRUE(m_pView->getMeasureLine()->getVisible());
    EXPECT_EQ(m_Window.m_Calls.filter("status Distance").last(),
              QString::fromUtf8("status Distance: 0 [\u0394X 0 , \u0394Y 0 , \u0394Z 0]"));
    QTest::mouseRelease(m_pView.get(), Qt::LeftButton, Qt::AltModifier, pixelOf(-1, 0));
    EXPECT_FALSE(m_pView->getMeasureLine()->getVisible());

    QTest::mousePress(m_pView.get(), Qt::LeftButton, Qt::AltModifier, pixelOf(1, 1));
    EXPECT_EQ(m_Window.m_Calls.filter("status Distance").last(),
              QString::fromUtf8("status Distance: 2.23607 [\u0394X -2 , \u0394Y -1 , \u0394Z 0]"));
    EXPECT_TRUE(m_Window.m_Calls.contains("terminal"));
    const QStringList lines = SimulationManager()->getSimulationProcessOutput(m_nSimulationId);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.last(), QString::fromUtf8("second XYZ: (1, 1, 0), Distance from prev. point: 2.23607 "
                                              "[\u0394X -2 , \u0394Y -1 , \u0394Z 0]"));
}

TEST_F(ViewInputTest, ChangeAxisMovesTheRotationCentreToThePoint)
{
    if (!showView(400, 400))
        GTEST_SKIP() << "no OpenGL context";
    addPoint(DVector3D(1, 0.5, 0));
    QSignalSpy changes(m_pView.get(), &COpenGLDrawer::SignalCameraChange);
    // Control + Shift with the right button (preset 0); nothing there first.
    QTest::mouseClick(m_pView.get(), Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier, QPoint(5, 5));
    EXPECT_EQ(m_pView->getRotationCenter(), DVector3D());
    QTest::mouseClick(m_pView.get(), Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier, pixelOf(1, 0.5));
    EXPECT_EQ(m_pView->getRotationCenter(), DVector3D(1, 0.5, 0));
    EXPECT_TRUE(m_pView->getRotationCenterPoint()->getVisible());
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(ViewInputTest, AHoveredSelectableTakingInputGetsTheEventsFirst)
{
    if (!showView(400, 400))
        GTEST_SKIP() << "no OpenGL context";
    CTestSelectable* taker = addPoint(DVector3D(0, 0, 0));
    taker->m_bFlagB = true;
    taker->m_bConsumeInput = true;
    move(pixelOf(0, 0), Qt::NoButton, Qt::NoModifier, true);
    ASSERT_EQ(m_pView->getHoverIndex(), 0);
    QSignalSpy changes(m_pView.get(), &COpenGLDrawer::SignalCameraChange);
    wheel(120, pixelOf(0, 0));
    QTest::keyPress(m_pView.get(), Qt::Key_Plus);
    QTest::mouseDClick(m_pView.get(), Qt::LeftButton, Qt::NoModifier, pixelOf(0, 0));
    EXPECT_EQ(changes.count(), 0);
    // Stray pointer moves from the display server may reach the hovered taker too.
    taker->m_Hooks.removeAll(QStringLiteral("mouseMove"));
    EXPECT_EQ(taker->m_Hooks, (QStringList{"wheel", "keyPress", "mouseDoubleClick"}));
    taker->m_bConsumeInput = false;
    wheel(120, pixelOf(0, 0));
    EXPECT_EQ(changes.count(), 1);
}
