// Mouse and keys in the 3-D view of the real main window over an analysed zone of
// [0, 4] x [0, 3] x [0, 1] seen from +Z: a click whose pointer slips a pixel or two is a click
// in every preset; a held key is let go at its release whatever the modifiers did meanwhile,
// and when the view loses the focus or the window its activation, and no held zoom leaves
// the picture stretched; "+" typed with Shift zooms in; in the Tecplot keys a left drag turns
// the view and a Control left drag selects on the box, as the preferences' accelerator table says.

#include "modules/dravo/CAnalysedRunWindowFixture.h"

#include "common/DrawnBox.h"
#include "common/QtPrinters.h"
#include "framework/CItem.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "modules/dravo/module/DravoMasks.h"
#include "selection/CFaceSelectable.h"
#include "ui/CUiSelectionTest.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>

#include <cmath>

namespace
{
// A rectangle as text for the failure messages.
std::string describe(const QRectF& r)
{
    return QString("(%1, %2) to (%3, %4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom()).toStdString();
}

// The native scan code of the key that gives "=" and, with Shift, "+".
constexpr quint32 EqualsKey = 21;
constexpr quint32 ShiftKey = 50;

class ViewInputWindowTest : public CAnalysedRunWindowFixture
{
protected:
    void SetUp() override
    {
        CAnalysedRunWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        showWindowOrSkip();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A plain background and no axis cross: every pixel not white is the zone.
        Preferences()->m_BackgroundBrush = QBrush(Qt::white);
        Preferences()->m_bShowAxes = false;
        writeBlockRun(IVector3D(5, 4, 2), [](int, const IVector3D&) { return 1.0; });
        m_nRun = analyseRun();
        ASSERT_NE(m_nRun, -1);
        m_nView = m_pWindow->getActiveViewId();
        m_nZone = SimulationManager()->getSimulation(m_nRun)->getItemIdList(ItemTypeZone).value(0, -1);
        ASSERT_TRUE(face(Face_Kmax) && face(Face_Kmin));
        // The run opens with its zone hidden: shown shaded, a click on a face picks it.
        const CItem* zone = SimulationManager()->getSimulation(m_nRun)->getItem(m_nZone, -1);
        selectOnly({zone->getMainSelectable(m_nView)});
        action("Show")->trigger();
        action("Shaded")->trigger();
        selectOnly({});
        QApplication::setActiveWindow(m_pWindow.get());
        look();
    }
    void TearDown() override
    {
        Preferences()->m_nKeyPreset = 0;
        CAnalysedRunWindowFixture::TearDown();
    }

    QAction* action(const QString& text) const { return findAction(m_pWindow->getActionList(), text); }
    COpenGLDrawer* drawer() const { return m_pWindow->getOglViewerList().first()->getOpenGLDrawer(); }
    // The view from +Z fitted to the zone, painted (its picking items ready); gives the camera.
    SCamera look() const
    {
        action("Z Positive")->trigger();
        action("Zoom To Fit")->trigger();
        drawer()->grabFramebuffer();
        QCoreApplication::processEvents();
        return drawer()->getCamera();
    }
    // The widget pixel a model point is drawn at.
    QPoint pixelOf(const QVector3D& point) const
    {
        const SCamera camera = drawer()->getCamera();
        const QVector3D ndc = (camera.m_projectionMatrix * camera.m_viewMatrix).map(point);
        return QPoint(int(std::floor((ndc.x() + 1.0f) / 2.0f * float(drawer()->width()))),
                      int(std::floor((1.0f - ndc.y()) / 2.0f * float(drawer()->height()))));
    }
    // A mouse event on the view as the window system sends it.
    void mouse(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QMouseEvent event(type, at, drawer()->mapToGlobal(at), button, buttons, modifiers);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(drawer(), &event);
    }
    // The pointer come to rest over a point: the view takes the focus and the hover.
    void hover(const QPoint& at) const
    {
        QCursor::setPos(drawer()->mapToGlobal(at));
        QCoreApplication::processEvents();
        mouse(QEvent::MouseMove, at + QPoint(20, 0), Qt::NoButton, Qt::NoButton);
        mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    }
    // A key event as the window system sends it to the focus widget, with its physical key.
    static void key(QEvent::Type type, int code, Qt::KeyboardModifiers modifiers, quint32 scanCode,
                    const QString& text = QString())
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_TRUE(target);
        QKeyEvent event(type, code, modifiers, scanCode, 0, 0, text);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(target, &event);
    }
    // Whether the view's motion timer runs.
    bool ticking() const
    {
        for (const QTimer* timer : drawer()->findChildren<QTimer*>())
            if (timer->isActive())
                return true;
        return false;
    }
    CSelectable* face(Face_e which) const
    {
        for (ISelectable* selectable :
             SelectableManager()->getItemSelectableList(m_nView, m_nRun, m_nZone, DravoMask::Faces))
            if (auto* found = dynamic_cast<CFaceSelectable*>(selectable); found && found->getFace() == which)
                return found;
        return nullptr;
    }
    // The selected faces of the zone, by name.
    QStringList selectedFaces() const
    {
        QStringList names;
        for (ISelectable* selectable :
             SelectableManager()->getItemSelectableList(m_nView, m_nRun, m_nZone, DravoMask::Faces))
            if (auto* found = dynamic_cast<CFaceSelectable*>(selectable); found && found->getIsSelected())
                names << CFaceSelectable::faceName(found->getFace());
        names.sort();
        return names;
    }
    void selectOnly(const QVector<ISelectable*>& selectables) const
    {
        SelectableManager()->selectOnly(m_nView, m_nRun, selectables);
    }
    qint64 m_nRun = -1;
    qint64 m_nView = -1;
    qint64 m_nZone = -1;
};

void expectSameCamera(const SCamera& actual, const SCamera& expected)
{
    EXPECT_EQ(actual.m_viewMatrix, expected.m_viewMatrix);
    EXPECT_EQ(actual.m_center, expected.m_center);
    EXPECT_EQ(actual.m_size, expected.m_size);
}
} // namespace

TEST_F(ViewInputWindowTest, AClickWhosePointerSlipsAPixelOrTwoIsAClickInEveryPreset)
{
    const QPoint on = pixelOf(QVector3D(2.0f, 1.5f, 1.0f));
    const int distance = QApplication::startDragDistance();
    ASSERT_GT(distance, 2);
    const struct
    {
        int preset;
        Qt::MouseButton button;
    } presets[] = {
        {0, Qt::LeftButton}, {1, Qt::LeftButton}, {2, Qt::RightButton}, {3, Qt::LeftButton}, {4, Qt::LeftButton}};
    const QPoint slips[] = {{1, 0}, {-2, 0}, {0, 1}, {0, -2}, {2, 1}, {-1, -2}};
    for (const auto& p : presets)
        for (const QPoint& slip : slips) {
            SCOPED_TRACE(QString("preset %1, slip (%2, %3)").arg(p.preset).arg(slip.x()).arg(slip.y()).toStdString());
            Preferences()->m_nKeyPreset = p.preset;
            selectOnly({face(Face_Imin)});
            const SCamera before = look();
            hover(on);
            mouse(QEvent::MouseButtonPress, on, p.button, p.button);
            mouse(QEvent::MouseMove, on + slip, Qt::NoButton, p.button);
            drawer()->SlotTimerUpdate();
            mouse(QEvent::MouseButtonRelease, on + slip, p.button, Qt::NoButton);
            drawer()->SlotTimerUpdate();
            // The click selects the face in front alone; nothing turned, panned or zoomed.
            EXPECT_EQ(selectedFaces(), QStringList({"Kmax"}));
            expectSameCamera(drawer()->getCamera(), before);
        }

    // The Fast keys: Control and a left click that slips moves the rotation centre to the node under the pointer.
    Preferences()->m_nKeyPreset = 3;
    look();
    const QPoint node = pixelOf(QVector3D(3.0f, 2.0f, 1.0f));
    hover(node);
    ASSERT_EQ(drawer()->getRotationCenter(), DVector3D(0, 0, 0));
    mouse(QEvent::MouseButtonPress, node, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    mouse(QEvent::MouseMove, node + QPoint(2, -1), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    mouse(QEvent::MouseButtonRelease, node + QPoint(2, -1), Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    EXPECT_EQ(drawer()->getRotationCenter(), DVector3D(3, 2, 1));

    // At the drag distance the pointer drags: the Fast keys' left drag turns the view and selects nothing.
    selectOnly({face(Face_Imin)});
    const SCamera before = look();
    hover(on);
    mouse(QEvent::MouseButtonPress, on, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, on + QPoint(distance, 0), Qt::NoButton, Qt::LeftButton);
    drawer()->SlotTimerUpdate();
    mouse(QEvent::MouseButtonRelease, on + QPoint(distance, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_NE(drawer()->getCamera().m_viewMatrix, before.m_viewMatrix);
    EXPECT_EQ(selectedFaces(), QStringList({"Imin"}));
}

TEST_F(ViewInputWindowTest, AHeldKeyIsLetGoAtItsReleaseWhateverTheModifiersAndWhenTheViewLosesTheFocus)
{
    QAbstractItemView* elsewhere = nullptr;
    for (QAbstractItemView* candidate : m_pWindow->findChildren<QAbstractItemView*>())
        if (candidate->isVisible() && candidate->focusPolicy() != Qt::NoFocus)
            elsewhere = candidate;
    ASSERT_TRUE(elsewhere);
    const QPoint middle = pixelOf(QVector3D(2.0f, 1.5f, 1.0f));
    const auto releaseShift = [] { key(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, ShiftKey); };
    // Shift, then the key of "=" and "+", which the toolkit reports as "+".
    const struct
    {
        const char* name;
        bool shiftFirst;             // Shift goes up first: the "+" held alone zooms in on every tick
        std::function<void()> letGo; // what ends the hold
    } cases[] = {
        {"Shift released first, then the key, reported as \"=\"", true,
         [] { key(QEvent::KeyRelease, Qt::Key_Equal, Qt::NoModifier, EqualsKey, "="); }},
        {"the key released first as \"+\", then Shift", false,
         [&] {
             key(QEvent::KeyRelease, Qt::Key_Plus, Qt::ShiftModifier, EqualsKey, "+");
             releaseShift();
         }},
        {"the focus taken by another widget, the release going there", true,
         [elsewhere] {
             elsewhere->setFocus(Qt::MouseFocusReason);
             key(QEvent::KeyRelease, Qt::Key_Equal, Qt::NoModifier, EqualsKey, "=");
         }},
        {"the window deactivated", true,
         [this] {
             QApplication::setActiveWindow(nullptr);
             QApplication::setActiveWindow(m_pWindow.get());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SCamera fitted = look();
        hover(middle);
        ASSERT_EQ(QApplication::focusWidget(), drawer());
        key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, ShiftKey);
        key(QEvent::KeyPress, Qt::Key_Plus, Qt::ShiftModifier, EqualsKey, "+");
        // "+" with the Shift it is typed with zooms in at once, and on every tick while held.
        EXPECT_NEAR(drawer()->getCamera().m_size.width(), 0.9 * fitted.m_size.width(), 1e-9);
        EXPECT_TRUE(ticking());
        if (c.shiftFirst) {
            releaseShift();
            EXPECT_TRUE(ticking());
            drawer()->SlotTimerUpdate();
            EXPECT_NEAR(drawer()->getCamera().m_size.width(), 0.81 * fitted.m_size.width(), 1e-9);
        }
        c.letGo();
        // Let go: the view rests (no timer, no zoom on a tick) and the bindings work again.
        EXPECT_FALSE(ticking());
        const SCamera rested = drawer()->getCamera();
        drawer()->SlotTimerUpdate();
        expectSameCamera(drawer()->getCamera(), rested);
        hover(middle);
        mouse(QEvent::MouseButtonPress, middle, Qt::MiddleButton, Qt::MiddleButton);
        mouse(QEvent::MouseButtonRelease, middle, Qt::MiddleButton, Qt::NoButton);
        expectSameCamera(drawer()->getCamera(), fitted);
    }
}

TEST_F(ViewInputWindowTest, AZoomHeldOnAndOnLeavesTheFitUnstretched)
{
    const QRect fittedBox = drawnBox(drawer()->grabFramebuffer());
    const QPoint middle = pixelOf(QVector3D(2.0f, 1.5f, 1.0f));
    hover(middle);
    key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, ShiftKey);
    key(QEvent::KeyPress, Qt::Key_Plus, Qt::ShiftModifier, EqualsKey, "+");
    key(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, ShiftKey);
    // A minute and more of ticks: the window shrinks as far as it can be drawn, and no further.
    for (int tick = 0; tick < 8000; ++tick)
        drawer()->SlotTimerUpdate();
    const SCamera zoomed = drawer()->getCamera();
    EXPECT_GT(zoomed.m_size.width(), 0.0);
    EXPECT_NEAR(zoomed.m_size.width() / zoomed.m_size.height(), double(drawer()->width()) / drawer()->height(), 1e-9);
    // A middle click while the zoom runs, then the key let go.
    mouse(QEvent::MouseButtonPress, middle, Qt::MiddleButton, Qt::MiddleButton);
    mouse(QEvent::MouseButtonRelease, middle, Qt::MiddleButton, Qt::NoButton);
    key(QEvent::KeyRelease, Qt::Key_Equal, Qt::NoModifier, EqualsKey, "=");
    action("Zoom To Fit")->trigger();

    // The 4 x 3 zone is drawn 4 by 3 again, filling the view's width or height.
    const SCamera fitted = drawer()->getCamera();
    EXPECT_NEAR(fitted.m_size.width() / fitted.m_size.height(), double(drawer()->width()) / drawer()->height(), 1e-9);
    const QRect box = drawnBox(drawer()->grabFramebuffer());
    EXPECT_NEAR(double(box.width()) / box.height(), 4.0 / 3.0, 0.02) << describe(box);
    EXPECT_EQ(box, fittedBox);
}

TEST_F(ViewInputWindowTest, TecplotKeysTurnOnALeftDragAndSelectOnTheBoxWithControl)
{
    Preferences()->m_nKeyPreset = 4;
    const QPoint from = pixelOf(QVector3D(1.0f, 1.0f, 1.0f));
    const QPoint to = pixelOf(QVector3D(3.0f, 2.0f, 1.0f));
    const auto drag = [&](Qt::KeyboardModifiers modifiers) {
        hover(from);
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
        drawer()->SlotTimerUpdate();
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
    };

    // A plain left drag turns the view about the axis across the drag, and keeps the selection.
    selectOnly({face(Face_Imin)});
    const SCamera before = look();
    drag(Qt::NoModifier);
    const SCamera turned = drawer()->getCamera();
    EXPECT_NE(turned.m_viewMatrix, before.m_viewMatrix);
    EXPECT_EQ(turned.m_size, before.m_size);
    EXPECT_EQ(selectedFaces(), QStringList({"Imin"}));

    // With Control the drag selects on the box, adding what it touches; the view stays.
    const SCamera still = look();
    drag(Qt::ControlModifier);
    expectSameCamera(drawer()->getCamera(), still);
    EXPECT_EQ(selectedFaces(), QStringList({"Imin", "Kmax", "Kmin"}));

    // The accelerator table of the preferences, with the Tecplot keys chosen, says so.
    QStringList keys;
    TestPrompt().answerDialog([&keys](QDialog* dialog) {
        auto* presets = dialog->findChild<QComboBox*>("m_pAcceleratorKeysE");
        presets->setCurrentIndex(4);
        emit presets->activated(4);
        const auto* table = dialog->findChild<QTableWidget*>("m_pAcceleratorKeysTable");
        for (int row : {int(Accelerator_Rotate), int(Accelerator_SelectOnBox)})
            keys << table->item(row, 0)->text() + ": " + table->item(row, 1)->text();
        return int(QDialog::Rejected);
    });
    action("Preferences...")->trigger();
    EXPECT_EQ(keys, QStringList({"Rotate: Left Mouse Button + Drag", "Select On Box: Ctrl+ Left Mouse Button + Drag"}));
}
