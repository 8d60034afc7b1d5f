// The window's camera commands on linked panes (zoom, axis alignment, quarter
// turns, camera slots), the pane events, the default layout and the About box.

#include "ui/CWindowCommandTest.h"

#include "common/CLogCapture.h"
#include "common/CTestModule.h"
#include "common/QtPrinters.h"
#include "ui/dialogs/CAboutDialog.h"
#include "ui/docks/CDockWidget.h"
#include "view/COpenGLDrawer.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QtMath>
#include <QtTest/qtestspontaneevent.h>

#include <cmath>

namespace
{
// Width of a pane's orthographic window, the measure of its zoom.
double windowWidth(const COglViewer* pane)
{
    return pane->getCamera().m_size.width();
}

// Rows of the view rotation of a pane, each as "x y z" rounded to integers.
QStringList rotationRows(const COglViewer* pane)
{
    // qRound hides float noise and turns -0.0 into a plain 0, so the rows can be compared as exact
    // strings.
    const QMatrix4x4 m = pane->getCamera().m_viewMatrix;
    QStringList rows;
    for (int r = 0; r < 3; ++r)
        rows << QString("%1 %2 %3").arg(qRound(m(r, 0))).arg(qRound(m(r, 1))).arg(qRound(m(r, 2)));
    return rows;
}

// Compares with a tolerance, because a matrix built up from several turns misses exact equality by
// its last digits.
void expectNear(const QMatrix4x4& actual, const QMatrix4x4& expected)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual(r, c), expected(r, c), 1e-6) << r << "," << c;
}

// The angle in degrees between two directions.
double degreesBetween(const QVector3D& a, const QVector3D& b)
{
    // atan2 of the cross product's length and the dot product needs no unit vectors and stays
    // accurate for small angles, where acos loses digits. The result lies in 0 to 180 without a
    // sign, so turns to either side give the same value.
    return qRadiansToDegrees(std::atan2(double(QVector3D::crossProduct(a, b).length()), double(QVector3D::dotProduct(a, b))));
}

// The rows of a view matrix are the screen axes in world coordinates: row 0 points right, row 1 up
// and row 2 towards the viewer. The fourth element, the translation, is dropped.
QVector3D viewRow(const QMatrix4x4& view, int row)
{
    return view.row(row).toVector3D();
}

// A mouse event on the view as the window system sends it, so that the application's
// modifiers follow it.
void sendMouse(QWidget* view, QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, at, view->mapToGlobal(at), button, buttons, modifiers);
    // QApplication::notify takes over the buttons and modifiers of an event only if it is
    // spontaneous. sendEvent would clear that mark again, so notify is called directly.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(view, &event);
}

class CDock : public CDockWidget
{
public:
    // QMainWindow tells docks apart by object name when it saves and restores its layout. The
    // address gives two docks that live at the same time different names.
    explicit CDock(QWidget* parent) : CDockWidget(parent) { setObjectName(QString("Dock%1").arg(quintptr(this))); }
};
} // namespace

using MainWindowCameraTest = CWindowCommandTest;

TEST_F(MainWindowCameraTest, CameraCommandsReachOnlyTheLinkedPanes)
{
    CMainWindow* window = build();
    COglViewer* first = window->getOglViewer(1);
    COglViewer* linked = addPane();
    COglViewer* alone = addPane();
    ASSERT_NE(alone, nullptr);
    // New panes come linked, so this one has to be taken out of the group by hand.
    alone->setLink(false);
    const double start[3] = {windowWidth(first), windowWidth(linked), windowWidth(alone)};
    auto expectWidths = [&](double a, double b, double c) {
        EXPECT_NEAR(windowWidth(first), start[0] * a, 1e-12);
        EXPECT_NEAR(windowWidth(linked), start[1] * b, 1e-12);
        EXPECT_NEAR(windowWidth(alone), start[2] * c, 1e-12);
    };

    EXPECT_EQ(window->getLinkedViewList(first), QList<COglViewer*>({first, linked}));
    EXPECT_EQ(window->getLinkedViewList(alone), QList<COglViewer*>({alone}));
    EXPECT_TRUE(window->getLinkedViewList(nullptr).isEmpty());

    // A zoom step of the active, linked pane zooms both linked panes about their centres.
    action("Zoom In")->trigger();
    expectWidths(0.9, 0.9, 1.0);

    // A change that a linked pane made itself reaches the other linked panes only.
    SCameraOperator zoomOut;
    zoomOut.m_dZoom = -1.0;
    // The window passes the step on to the first pane, which gets 0.9 * 1.1 = 0.99 of its start.
    // It skips the sender, whose width stays at 0.9 because a pane has already applied its own
    // change.
    emit linked->SignalCameraChangeOut(linked->getPaneId(), CameraZoom, zoomOut);
    expectWidths(0.9 * 1.1, 0.9, 1.0);

    // An unlinked active pane moves alone.
    first->setLink(false);
    action("Zoom Out")->trigger();
    // Steps in and out are not inverse: one in and two out give 0.9 * 1.1 * 1.1 = 1.089 of the
    // start, not 1.1.
    expectWidths(0.9 * 1.1 * 1.1, 0.9, 1.0);
}

TEST_F(MainWindowCameraTest, AlignmentsSetTheAxisViewsOnTheLinkedPanes)
{
    CMainWindow* window = build();
    COglViewer* first = window->getOglViewer(1);
    COglViewer* linked = addPane();
    // Each case lists screen right, screen up and the direction towards the viewer. "X Positive"
    // has +Y to the right, +Z up and the viewer on +X. A negative view flips the first and third
    // row and keeps the up row.
    const struct
    {
        const char* command;
        QStringList rows;
    } cases[] = {
        {"X Positive", {"0 1 0", "0 0 1", "1 0 0"}},   {"X Negative", {"0 -1 0", "0 0 1", "-1 0 0"}},
        {"Y Positive", {"0 0 1", "1 0 0", "0 1 0"}},   {"Y Negative", {"0 0 -1", "1 0 0", "0 -1 0"}},
        {"Z Positive", {"1 0 0", "0 1 0", "0 0 1"}},   {"Z Negative", {"-1 0 0", "0 1 0", "0 0 -1"}},
    };
    for (const auto& c : cases)
    {
        action(c.command)->trigger();
        EXPECT_EQ(rotationRows(first), c.rows) << c.command;
        EXPECT_EQ(rotationRows(linked), c.rows) << c.command;
    }
    // "Reset View" aligns with +Z whatever came before.
    action("Y Negative")->trigger();
    action("Reset View")->trigger();
    EXPECT_EQ(rotationRows(linked), QStringList({"1 0 0", "0 1 0", "0 0 1"}));
}

TEST_F(MainWindowCameraTest, QuarterTurnsTurnTheScreenAndFourComeBack)
{
    CMainWindow* window = build();
    COglViewer* first = window->getOglViewer(1);
    COglViewer* linked = addPane();
    action("X Positive")->trigger();
    const QMatrix4x4 start = first->getCamera().m_viewMatrix;

    // One turn from "X Positive": +Z, which was up, now points left; the view axis stays +X.
    action("+90[deg] Rotation")->trigger();
    // The old right axis +Y is now up and the old up axis +Z is left, so right is -Z: the picture
    // turned a quarter anticlockwise.
    EXPECT_EQ(rotationRows(first), QStringList({"0 0 -1", "0 1 0", "1 0 0"}));
    EXPECT_EQ(rotationRows(linked), rotationRows(first));
    for (int i = 0; i < 3; ++i)
        action("+90[deg] Rotation")->trigger();
    expectNear(first->getCamera().m_viewMatrix, start);
    action("+90[deg] Rotation")->trigger();
    action("-90[deg] Rotation")->trigger();
    expectNear(first->getCamera().m_viewMatrix, start);
    expectNear(linked->getCamera().m_viewMatrix, start);

    // Only +1 and -1 turn; anything else warns and keeps the operator's matrix.
    CLogCapture log;
    SCameraOperator turn;
    QMatrix4x4 view = start;
    // The capture has to exist before this call to catch the warning. A direction of 2 is not
    // taken as a half turn.
    turn.RotateView(view, 2);
    EXPECT_TRUE(log.contains("Invalid rotation direction. Must be +1 or -1."));
    EXPECT_TRUE(turn.m_matrix.isIdentity());
}

TEST_F(MainWindowCameraTest, CameraSlotsLoadOnlyAfterASaveAndIntoEveryLinkedPane)
{
    CMainWindow* window = build();
    COglViewer* first = window->getOglViewer(1);
    COglViewer* second = addPane();
    COglViewer* third = addPane();
    if (!showWindow(900, 500))
        GTEST_SKIP() << "a camera is applied once the view has a size";

    // The second argument of action() picks among commands with the same text. The indices of
    // "Save" run one ahead of those of "Load": "Save" 2 fills the slot that "Load" 1 reads, and
    // "Save" 1 the slot of "Load" 0.
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_FALSE(action("Load", slot)->isEnabled()) << slot;
    action("Y Positive")->trigger();
    action("Zoom In")->trigger();
    action("Save", 2)->trigger(); // the second camera slot
    EXPECT_FALSE(action("Load", 0)->isEnabled());
    EXPECT_TRUE(action("Load", 1)->isEnabled());
    EXPECT_FALSE(action("Load", 2)->isEnabled());
    const SCamera saved = first->getCamera();

    action("Z Negative")->trigger();
    action("Zoom Out")->trigger();
    action("Zoom Out")->trigger();
    action("Load", 1)->trigger();
    for (const COglViewer* pane : {first, second, third})
    {
        EXPECT_EQ(pane->getCamera().m_viewMatrix, saved.m_viewMatrix);
        EXPECT_NEAR(pane->getCamera().m_center.x(), saved.m_center.x(), 1e-9);
        EXPECT_NEAR(pane->getCamera().m_center.y(), saved.m_center.y(), 1e-9);
    }

    // Loading into an unlinked active pane leaves the others.
    action("Z Positive")->trigger();
    // The link is cut after the alignment has reached all three panes, so the second one still
    // shows +Z when the first takes the saved camera.
    first->setLink(false);
    action("Load", 1)->trigger();
    EXPECT_EQ(first->getCamera().m_viewMatrix, saved.m_viewMatrix);
    EXPECT_EQ(rotationRows(second), QStringList({"1 0 0", "0 1 0", "0 0 1"}));
    action("Save", 1)->trigger();
    EXPECT_TRUE(action("Load", 0)->isEnabled());
}

TEST_F(MainWindowCameraTest, ARegisteredReceiverSwitchesOnlyTheActivePaneToPicking)
{
    CMainWindow* window = build();
    COglViewer* second = addPane();
    struct SReceiver : IMouseClickReceiver
    {
        void handleMouseClick(DVector3D, IVector3D) override {}
    } receiver;
    // Registering a receiver puts the active pane into pick mode, and null puts it back to normal.
    // The second pane is linked as well, but the mouse mode does not follow the link.
    window->SlotMouseClickReceiver(&receiver);
    EXPECT_EQ(window->getOglViewer(1)->getOpenGLDrawer()->getMouseMode(), MouseModePickPoint);
    EXPECT_EQ(second->getOpenGLDrawer()->getMouseMode(), MouseModeNormal);
    window->SlotMouseClickReceiver(nullptr);
    EXPECT_EQ(window->getOglViewer(1)->getOpenGLDrawer()->getMouseMode(), MouseModeNormal);
}

TEST_F(MainWindowCameraTest, DefaultViewRestoresTheToolBarsAndKeepsEachDocksVisibility)
{
    // The factories have to be in place before build(), which creates the docks through them.
    MainWindowFactories()->setDockFactory(DockTerminal, [](QWidget* parent) { return new CDock(parent); });
    MainWindowFactories()->setDockFactory(DockTranslate, [](QWidget* parent) { return new CDock(parent); });
    CMainWindow* window = build();
    if (!showWindow(1000, 700))
        GTEST_SKIP() << "tool bar places need a shown window";
    CDockWidget* terminal = window->getOwnDockList().at(DockTerminal);
    CDockWidget* translate = window->getOwnDockList().at(DockTranslate);
    terminal->show();
    auto* zoom = window->findChild<QToolBar*>("ZoomToolbar");
    window->addToolBar(Qt::BottomToolBarArea, zoom);
    zoom->hide();
    // Makes sure the bar really left its place; otherwise the check for the right area would pass
    // without the command doing anything.
    ASSERT_EQ(window->toolBarArea(zoom), Qt::BottomToolBarArea);

    action("Default View")->trigger();
    EXPECT_EQ(window->toolBarArea(zoom), Qt::RightToolBarArea);
    EXPECT_FALSE(zoom->isHidden());
    EXPECT_FALSE(terminal->isHidden());
    EXPECT_TRUE(translate->isHidden());
}

TEST_F(MainWindowCameraTest, DrawingCanBeSuspendedPerViewOrForAll)
{
    CMainWindow* window = build();
    COglViewer* second = addPane();
    COglViewer* third = addPane();
    window->setBlockViewDrawing(2, true);
    EXPECT_TRUE(window->getOglViewer(1)->getOpenGLDrawer()->updatesEnabled());
    EXPECT_FALSE(second->getOpenGLDrawer()->updatesEnabled());
    EXPECT_TRUE(third->getOpenGLDrawer()->updatesEnabled());
    window->setBlockViewDrawing(-1, true);
    EXPECT_FALSE(window->getOglViewer(1)->getOpenGLDrawer()->updatesEnabled());
    // The first argument is a pane id, and -1 means every pane. One release is enough for the
    // second pane although it was blocked twice, so blocks do not add up.
    window->setBlockViewDrawing(-1, false);
    for (const COglViewer* pane : window->getOglViewerList())
        EXPECT_TRUE(pane->getOpenGLDrawer()->updatesEnabled());
}

TEST_F(MainWindowCameraTest, TheAboutBoxNamesTheVersionAndTheView)
{
    // The version is global to the process, so it is cleared again below and does not leak into
    // other tests.
    QCoreApplication::setApplicationVersion("2.3.4");
    {
        // Without a main window there is no view to describe: the version line alone.
        CAboutDialog alone(nullptr);
        EXPECT_EQ(alone.findChild<QLabel*>("m_pTAVLOVersionT")->text(), QString("TAVLO version 2.3.4 (IO 1.7)"));
        for (const char* logo : {"m_pLogo", "m_pMORVEK"})
        {
            EXPECT_FALSE(alone.findChild<QLabel*>(logo)->pixmap(Qt::ReturnByValue).isNull()) << logo;
        }
    }
    CMainWindow* window = build();
    QString text;
    QWidget* parent = nullptr;
    // The answer has to be set up before the command opens the box. The handler runs while the
    // dialog exists, so it copies out what the checks below need.
    TestPrompt().answerDialog([&](QDialog* dialog) {
        text = dialog->findChild<QLabel*>("m_pTAVLOVersionT")->text();
        parent = dialog->parentWidget();
        return int(QDialog::Accepted);
    });
    action("About")->trigger();
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(TestPrompt().lastCall().title, QString("About"));
    EXPECT_TRUE(text.startsWith("TAVLO version 2.3.4 (IO 1.7)\nSystem Info:\n")) << text.toStdString();
    EXPECT_EQ(parent, window);
}

TEST_F(MainWindowCameraTest, TheContextMenuPutsTheModulesEntriesFirst)
{
    class CMenuModule : public CTestModule
    {
    public:
        CMenuModule() : CTestModule(ModuleTypeDravo, "Dravo") {}
        // The id ends up in the entry's text, which shows for which simulation the window asked
        // the module.
        void getPopupMenu(QMenu& menu, qint64 simulationId) override
        {
            menu.addAction(QString("Edit %1").arg(simulationId));
        }
    };
    ModuleManager()->setModuleFactory(ModuleTypeDravo, [] { return new CMenuModule; });
    CMainWindow* window = build();
    CEditSimulation* simulation = simulationWithItem(0);
    simulation->setModuleType(ModuleTypeDravo);
    window->SlotActiveSimulationChanged();
    emit window->getOglViewer(1)->SignalPopupMenu();
    ASSERT_EQ(TestPrompt().lastCall().kind, QString("menu"));
    EXPECT_EQ(TestPrompt().lastCall().options,
              QStringList({QString("Edit %1").arg(simulation->getId()), "", "Display", "", "Align", "", "Transform", "",
                           "Show / Hide Legend"}));
}

TEST_F(MainWindowCameraTest, TheAnalysisWindowFollowsItsActionAndIsShownOrHiddenOnlyOnAChange)
{
    struct SWindow : QWidget
    {
        // show() and hide() both go through the virtual setVisible(), so one counter sees both,
        // even a request that changes nothing.
        void setVisible(bool visible) override
        {
            ++calls;
            QWidget::setVisible(visible);
        }
        int calls = 0;
    };
    SWindow* analysis = nullptr;
    MainWindowFactories()->setAnalysisWindowFactory([&analysis] { return analysis = new SWindow; });
    CMainWindow* window = build();
    ASSERT_NE(analysis, nullptr);
    const int before = analysis->calls;
    window->SlotShowAnalyzeWindow(false);
    EXPECT_EQ(analysis->calls, before);
    EXPECT_FALSE(action("Analyze Window")->isChecked());
    window->SlotShowAnalyzeWindow(true);
    EXPECT_TRUE(action("Analyze Window")->isChecked());
    EXPECT_TRUE(analysis->isVisible());
    window->SlotShowAnalyzeWindow(false);
    EXPECT_FALSE(action("Analyze Window")->isChecked());
    EXPECT_TRUE(analysis->isHidden());
    // One show and one hide. The first SlotShowAnalyzeWindow(false) met a hidden window and added
    // no call.
    EXPECT_EQ(analysis->calls, before + 2);
}

TEST_F(MainWindowCameraTest, ADragInEveryDirectionTurnsOrPansWithEachPresetsKeys)
{
    CMainWindow* window = build();
    if (!showWindow(1000, 800))
        GTEST_SKIP() << "dragging needs a shown view";
    QApplication::processEvents();
    COglViewer* pane = window->getOglViewer(1);
    COpenGLDrawer* view = pane->getOpenGLDrawer();
    // The press is at the centre and the drags reach 200 pixels sideways and 150 up or down. With
    // 450 / 2 = 225 and 350 / 2 = 175 the pointer stays inside the view.
    ASSERT_GT(view->width(), 450);
    ASSERT_GT(view->height(), 350);
    const QPoint press(view->width() / 2, view->height() / 2);
    const double s = Preferences()->m_dMouseSensitivity;

    // The values index the names array in the loop below, so the two orders must match.
    enum Motion_e { Pan, Rotate, Spin, Zoom };
    const struct
    {
        int preset;
        Motion_e motion;
        Qt::MouseButton button;
        Qt::KeyboardModifiers keys;
    } motions[] = {
        {0, Pan, Qt::RightButton, Qt::ShiftModifier},    {0, Rotate, Qt::RightButton, Qt::ControlModifier},
        {0, Spin, Qt::MiddleButton, Qt::ControlModifier}, {1, Pan, Qt::LeftButton, Qt::NoModifier},
        {1, Rotate, Qt::MiddleButton, Qt::NoModifier},    {2, Pan, Qt::LeftButton, Qt::NoModifier},
        {2, Rotate, Qt::LeftButton, Qt::ControlModifier}, {3, Pan, Qt::RightButton, Qt::NoModifier},
        {3, Rotate, Qt::LeftButton, Qt::NoModifier},      {3, Spin, Qt::LeftButton, Qt::ControlModifier},
        {4, Pan, Qt::RightButton, Qt::NoModifier},        {4, Rotate, Qt::LeftButton, Qt::NoModifier},
        {4, Spin, Qt::MiddleButton, Qt::ControlModifier}, {4, Zoom, Qt::MiddleButton, Qt::NoModifier},
    };
    // The pointer's path from the press; the last point sets the motion.
    const struct
    {
        const char* name;
        // Offsets from the press in pixels, y downwards. "back to the starting row" goes down 120
        // first but ends at (200, 0), so it must give the same motion as "level": points on the
        // way do not add up.
        QVector<QPoint> path;
    } drags[] = {
        {"level", {QPoint(200, 0)}},
        {"level to the left", {QPoint(-200, 0)}},
        {"back to the starting row", {QPoint(0, 120), QPoint(200, 0)}},
        {"down", {QPoint(0, 150)}},
        {"up", {QPoint(0, -150)}},
        {"diagonal", {QPoint(150, 120)}},
    };
    for (const auto& m : motions)
    {
        Preferences()->m_nKeyPreset = m.preset;
        for (const auto& d : drags)
        {
            const char* const names[] = {"pan", "rotate", "spin", "zoom"};
            SCOPED_TRACE(QString("preset %1, %2, %3 drag").arg(m.preset).arg(names[m.motion], d.name).toStdString());
            // Each drag starts from the +Z view, so the turn of one case does not carry over into
            // the next.
            action("Reset View")->trigger();
            const SCamera before = pane->getCamera();
            sendMouse(view, QEvent::MouseButtonPress, press, m.button, m.button, m.keys);
            for (const QPoint& step : d.path)
                sendMouse(view, QEvent::MouseMove, press + step, Qt::NoButton, m.button, m.keys);
            // One tick by hand moves the camera by one step, without waiting for the timer. The
            // events are delivered directly, with no event loop between them that could add a
            // tick.
            view->SlotTimerUpdate();
            const SCamera after = pane->getCamera();
            // Sent after the camera has been read; it ends the drag, so the next case starts with
            // no button held.
            sendMouse(view, QEvent::MouseButtonRelease, press + d.path.last(), m.button, Qt::NoButton, m.keys);

            // Offsets as fractions of the view: 200 pixels in a view 1000 wide give dx = 0.2. A
            // positive dy is a drag down.
            const double dx = double(d.path.last().x()) / view->width();
            const double dy = double(d.path.last().y()) / view->height();
            const QMatrix4x4 v0 = before.m_viewMatrix;
            const QMatrix4x4 v1 = after.m_viewMatrix;
            const QPointF moved = after.m_center - before.m_center;
            switch (m.motion)
            {
            case Pan:
                // The scene follows the pointer: the window moves against it, at 0.1 * s of the
                // dragged fraction per tick.
                EXPECT_EQ(v1, v0);
                // With a window width of 10, s = 1 and dx = 0.2 the centre moves by -10 * 0.2 *
                // 0.1 = -0.2. The y sign is opposite because pixel rows count down while the
                // camera's y goes up.
                EXPECT_NEAR(moved.x(), -before.m_size.width() * s * dx * 0.1, 1e-12);
                EXPECT_NEAR(moved.y(), before.m_size.height() * s * dy * 0.1, 1e-12);
                EXPECT_EQ(after.m_size, before.m_size);
                break;
            case Rotate:
            {
                // About the screen axis across the drag, by (dx^2 + dy^2) * s * 100 degrees:
                // the viewing direction turns by that much, the axis keeps its place.
                EXPECT_EQ(moved, QPointF(0, 0));
                // A level drag leaves just the screen's up axis here, a straight vertical one just
                // the right axis.
                const QVector3D axis = float(dx) * viewRow(v0, 1) + float(dy) * viewRow(v0, 0);
                // The axis lies in the screen plane, at right angles to row 2, so row 2 turns by
                // the whole angle. With s = 1, dx = 0.2 and dy = 0 that is 0.04 * 100 = 4 degrees.
                EXPECT_NEAR(degreesBetween(viewRow(v0, 2), viewRow(v1, 2)), (dx * dx + dy * dy) * s * 100.0, 1e-3);
                EXPECT_LT((v1.mapVector(axis) - v0.mapVector(axis)).length(), 1e-5);
                break;
            }
            case Spin:
                // About the viewing direction by the sideways offset, dx^2 * s * 100 degrees.
                EXPECT_EQ(moved, QPointF(0, 0));
                EXPECT_LT((viewRow(v1, 2) - viewRow(v0, 2)).length(), 1e-5);
                // Row 0 is at right angles to the viewing direction, so it shows the full turn.
                // For a straight vertical drag dx is 0 and the view must not turn.
                EXPECT_NEAR(degreesBetween(viewRow(v0, 0), viewRow(v1, 0)), dx * dx * s * 100.0, 1e-3);
                break;
            case Zoom:
                // Up zooms in, down zooms out, one step per tick; sideways is neither.
                EXPECT_EQ(v1, v0);
                // The step does not depend on the length of the drag: the diagonal, with dy > 0,
                // widens by the same 1.1 as the drag down.
                EXPECT_NEAR(after.m_size.width() / before.m_size.width(), dy < 0 ? 0.9 : (dy > 0 ? 1.1 : 1.0), 1e-12);
                break;
            }
        }
    }
}
