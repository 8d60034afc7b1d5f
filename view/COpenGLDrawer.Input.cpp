// Mouse, wheel and key input of the view widget: the handlers record
// positions, buttons, held keys and motion rates (the motion timer applies
// them) and perform the one-shot actions.

#include "view/COpenGLDrawer.h"

#include "framework/CDrawableManager.h"
#include "framework/CPreferences.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "framework/ISimulation.h"
#include "view/CDrawable.h"
#include "view/CLineDrawable.h"
#include "view/CTemporaryPointDrawable.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>

ISelectable* COpenGLDrawer::hoveredSelectable() const
{
    // Covers an empty list as well as an index left past the end after removeDeletedSelectable
    // shortened the list, since that method does not move m_nHoverIndex.
    if (m_nHoverIndex < 0 || m_nHoverIndex >= m_hoverCandidates.size())
        return nullptr;
    return m_hoverCandidates.at(int(m_nHoverIndex));
}

// True means the hovered object has consumed the event, and the handlers then return without any
// handling of their own. The tests short-circuit, so the hook runs only for an existing object
// whose getIsFlagB() is true; in the other cases the event stays with the view.
bool COpenGLDrawer::offerToHovered(const std::function<bool(ISelectable*)>& hook)
{
    ISelectable* hovered = hoveredSelectable();
    return hovered && hovered->getIsFlagB() && hook(hovered);
}

// The result can be null when the view has no active simulation, so callers test it before use.
ISimulation* COpenGLDrawer::activeSimulation() const
{
    return SimulationManager()->getSimulation(SimulationManager()->getActiveSimulationId(m_nViewId));
}

// Overwrites all three flags from the full button set. Qt leaves a button that has just been
// released out of event->buttons(), so mouseReleaseEvent calls this only after its accelerator
// tests, while the flags still show the button.
void COpenGLDrawer::setButtons(Qt::MouseButtons buttons)
{
    m_bLeftButton = buttons.testFlag(Qt::LeftButton);
    m_bMiddleButton = buttons.testFlag(Qt::MiddleButton);
    m_bRightButton = buttons.testFlag(Qt::RightButton);
}

bool COpenGLDrawer::isMeasureAxis() const
{
    return isAcceleratorActive(Accelerator_MeasureDistance);
}

bool COpenGLDrawer::isAppend() const
{
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

bool COpenGLDrawer::isAlt() const
{
    return QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier);
}

bool COpenGLDrawer::isShift() const
{
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool COpenGLDrawer::event(QEvent* event)
{
    // The base class dispatches to keyPressEvent, mouseMoveEvent and the other handlers, so it has
    // to run first: the camera timer below is then decided from the state this event has just
    // produced.
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // What the input holds now decides whether the camera keeps moving.
        updateCameraTimer();
        break;
    case QEvent::WindowDeactivate:
        // The window's key releases go to the window now active.
        letGoInput();
        break;
    case QEvent::WinIdChange:
        // A window made anew is watched for its exposures too.
        if (QWindow* window = windowHandle())
            window->installEventFilter(this);
        break;
    default:
        break;
    }
    return handled;
}

void COpenGLDrawer::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    checkMouseLeft();
}

// Takes a mode from outside without emitting SignalMode. Where the view leaves a mode by itself,
// on Escape or after a box selection, it emits the signal as well.
void COpenGLDrawer::SlotMode(OglMouseMode_e mode)
{
    m_eMouseMode = mode;
    updateCursor();
}

// Keys

void COpenGLDrawer::keyPressEvent(QKeyEvent* event)
{
    if (offerToHovered([event](ISelectable* s) { return s->keyPressHook(event); }))
        return;
    const int key = event->key();
    // Modifiers never enter the held key lists; they are read from QGuiApplication where needed.
    // Shift+Delete therefore still counts as a single held key.
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt)
        return;
    bool single = false;
    // Escape is not put on the held list. It empties the list instead, so the accelerator tests
    // further down run with no key held and single stays false.
    if (key == Qt::Key_Escape) {
        m_eMouseMode = MouseModeNormal;
        emit SignalMode(MouseModeNormal);
        releaseHeldKeys();
    } else {
        holdKey(key, event->nativeScanCode());
        // Taken right after holdKey, because later steps can empty the list. An auto-repeated
        // press finds its old entry, so a key kept down still counts as single.
        single = m_pressedKeys.size() == 1;
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && single) {
            if (ISimulation* simulation = activeSimulation()) {
                // Emptied before the simulation starts editing: if the release event goes to
                // another window, letGoKey would not see it and the key would stay held. Without
                // an active simulation, Enter goes on to the accelerator tests like other keys.
                releaseHeldKeys();
                simulation->editSelected(m_nViewId);
                return;
            }
        }
    }
    if (isAcceleratorActive(Accelerator_ZoomToFit))
        zoomToDrawables();
    if (isAcceleratorActive(Accelerator_ZoomToSelection))
        zoomToSelection();
    if (isAcceleratorActive(Accelerator_ZoomIn))
        zoomStepAboutCentre(1);
    if (isAcceleratorActive(Accelerator_ZoomOut))
        zoomStepAboutCentre(-1);
    int screenAxis = -1;
    if (isAcceleratorActive(Accelerator_RotateScreenX))
        screenAxis = 0;
    else if (isAcceleratorActive(Accelerator_RotateScreenY))
        screenAxis = 1;
    else if (isAcceleratorActive(Accelerator_RotateScreenZ))
        screenAxis = 2;
    // False means the angle prompt was refused or gave no finite number. The held keys are gone by
    // then, and the rest of the key handling is skipped.
    if (screenAxis >= 0 && !rotateScreenByKey(screenAxis))
        return;
    // The emptiness test guards first(): the rotation step above may have cleared the list after
    // single was set.
    if (single && !m_pressedKeys.isEmpty() &&
        (m_pressedKeys.first() == Qt::Key_Delete || m_pressedKeys.first() == Qt::Key_Backspace)) {
        releaseHeldKeys();
        if (ISimulation* simulation = activeSimulation())
            simulation->deleteSelected(m_nViewId);
    }
    if (isAcceleratorActive(Accelerator_ToggleHover))
        toggleHoverSelectable();
    updateCursor();
    if (isAcceleratorActive(Accelerator_ChangeAxis))
        changeAxis();
}

// The two lists run in parallel, with one index for a key's code and its scan code, so each change
// has to be made to both. A key code appears at most once.
void COpenGLDrawer::holdKey(int key, quint32 scanCode)
{
    // One physical key is one held key: pressed again under other modifiers ("=" then "+"),
    // it takes the new meaning in its place.
    int index = scanCode != 0 ? m_pressedKeyScanCodes.indexOf(scanCode) : -1;
    // With scan code 0 there is no physical key to compare, so the key code alone decides whether
    // the key is already held.
    if (index < 0)
        index = m_pressedKeys.indexOf(key);
    if (index < 0) {
        m_pressedKeys.append(key);
        m_pressedKeyScanCodes.append(scanCode);
        return;
    }
    m_pressedKeys[index] = key;
    // A press without a scan code does not wipe the one already known, which letGoKey needs to
    // match the release.
    if (scanCode != 0)
        m_pressedKeyScanCodes[index] = scanCode;
    // The new meaning may already be held by another physical key. With "=" from scan code 21 at
    // index 0 and "+" from scan code 78 at index 1, pressing the first again with Shift turns
    // entry 0 into "+", and entry 1 is removed. Going downwards keeps the indexes still to be
    // visited valid.
    for (int i = m_pressedKeys.size() - 1; i >= 0; --i) {
        if (i != index && m_pressedKeys.at(i) == key) {
            m_pressedKeys.remove(i);
            m_pressedKeyScanCodes.remove(i);
        }
    }
}

void COpenGLDrawer::letGoKey(int key, quint32 scanCode)
{
    // The release names the key as the modifiers of its moment read it ("+" pressed with Shift
    // is released as "=" once Shift is up): the physical key decides, the key code as well.
    for (int i = m_pressedKeys.size() - 1; i >= 0; --i) {
        // Either match is enough. A key held as "+" with scan code 21 and released as "=" differs
        // in key code but matches in scan code, so it goes. A release that matches nothing, such
        // as that of a key pressed in another window, changes nothing.
        if (m_pressedKeys.at(i) == key || (scanCode != 0 && m_pressedKeyScanCodes.at(i) == scanCode)) {
            m_pressedKeys.remove(i);
            m_pressedKeyScanCodes.remove(i);
        }
    }
}

void COpenGLDrawer::releaseHeldKeys()
{
    m_pressedKeys.clear();
    m_pressedKeyScanCodes.clear();
}

void COpenGLDrawer::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // The releases of keys held now go elsewhere.
    letGoInput();
}

// Reached both on focus loss and on window deactivation. Whichever comes second finds no key held
// and returns, so the line, cursor and timer are not updated twice.
void COpenGLDrawer::letGoInput()
{
    if (m_pressedKeys.isEmpty())
        return;
    releaseHeldKeys();
    setMeasureLineShown(isAcceleratorActive(Accelerator_MeasureDistance));
    updateCursor();
    updateCameraTimer();
}

// Turns the view about one of its own axes, 0 to 2, through the rotation centre. Page Up asks for
// the angle, Page Down reverses the step, otherwise the plain step is used: 45 degrees, or 5 with
// Ctrl, so Ctrl with Page Down gives -5. If both page keys are held, the prompt wins. Returns
// false only when the prompt yields no usable angle, and the view is then untouched.
bool COpenGLDrawer::rotateScreenByKey(int axis)
{
    const double step = QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier) ? 5.0 : 45.0;
    double angle = step;
    if (m_pressedKeys.contains(Qt::Key_PageUp)) {
        double entered = step;
        const bool accepted =
            Prompt().real(nullptr, "Custom Rotation", "Angle [deg]", step, -360.0, 360.0, 5, &entered);
        // The dialog took the key releases.
        releaseHeldKeys();
        if (!accepted || !std::isfinite(entered))
            return false;
        angle = entered;
    } else if (m_pressedKeys.contains(Qt::Key_PageDown)) {
        angle = -step;
    }
    // The operator is filled before the signal goes out, because the signal carries it as the
    // description of the turn.
    m_cameraOperator.m_nScreenAxis = axis;
    m_cameraOperator.m_dScreenAngle = angle;
    turnView(viewRow(axis), angle, m_rotationCenter);
    Redraw(false);
    emit SignalCameraChange(CameraRotateScreen, m_cameraOperator);
    return true;
}

void COpenGLDrawer::keyReleaseEvent(QKeyEvent* event)
{
    if (offerToHovered([event](ISelectable* s) { return s->keyReleaseHook(event); }))
        return;
    m_bMouseInside = true;
    // The key leaves the held lists before the measure line and cursor are brought up to date, the
    // same order as in letGoInput.
    letGoKey(event->key(), event->nativeScanCode());
    setMeasureLineShown(isAcceleratorActive(Accelerator_MeasureDistance));
    updateCursor();
}

// Mouse

void COpenGLDrawer::mousePressEvent(QMouseEvent* event)
{
    m_bMouseInside = true;
    setFocus();
    if (offerToHovered([event](ISelectable* s) { return s->mousePressHook(event); }))
        return;
    m_mousePos = event->localPos().toPoint();
    m_globalMousePos = event->screenPos().toPoint();
    // The anchor stays at the press position for the whole gesture, and mouseMoveEvent measures
    // the pan and rotation rates from it. Only a legend drag moves it along.
    m_mouseAnchor = m_mousePos;
    m_dPanX = 0.0;
    m_dPanY = 0.0;
    m_bDragging = false;
    setButtons(event->buttons());
    // -1 means no legend is grabbed. A legend can be grabbed only in normal mode by the select
    // gesture; mouseMoveEvent then moves it instead of the camera.
    m_nGrabbedAnnotationId = -1;
    if (m_eMouseMode == MouseModeNormal && isAcceleratorActive(Accelerator_Select, 0))
        m_nGrabbedAnnotationId = getAnnotationUnderMouse(m_mousePos);
    // QRect counts its right and bottom edges as inside, so ending one pixel before the start
    // makes it empty: a press at (100, 50) gives left 100 and right 99, which is width 0. The band
    // grows from there as the mouse moves.
    m_rubberBand = QRect(m_mousePos, m_mousePos - QPoint(1, 1));
    if (isAcceleratorActive(Accelerator_MeasureDistance))
        measurePress();
}

// Handles the press as usual and returns the position from the latest point search. The press
// itself searches only while the measure accelerator is active; otherwise the result comes from an
// earlier search.
DVector3D COpenGLDrawer::mousePressEventStreamLine(QMouseEvent* event)
{
    mousePressEvent(event);
    return m_pointPosition;
}

void COpenGLDrawer::mouseMoveEvent(QMouseEvent* event)
{
    m_bMouseInside = true;
    setFocus();
    if (offerToHovered([event](ISelectable* s) { return s->mouseMoveHook(event); }))
        return;
    // Recorded before the range test, so a move outside the viewport still updates the buttons
    // although its position is dropped.
    setButtons(event->buttons());
    const QPoint position = event->localPos().toPoint();
    // Qt keeps sending moves while a button is held outside the widget. Dropping them keeps
    // m_mousePos within the viewport, 0 to 799 for a width of 800. A viewport without width or
    // height also ends here, which protects the divisions below.
    if (position.x() < 0 || position.y() < 0 || position.x() > m_nViewportWidth - 1 ||
        position.y() > m_nViewportHeight - 1)
        return;
    m_mousePos = position;
    m_globalMousePos = event->screenPos().toPoint();

    if (m_nGrabbedAnnotationId != -1) {
        CDrawable* drawable = viewDrawable(DrawableManager()->getDrawable(m_nGrabbedAnnotationId));
        if (CAnnotationColormap* legend = drawable ? drawable->getAnnotationColormap() : nullptr) {
            // Each move adds only its own step, because the anchor then follows the mouse. Moving
            // the anchor before this line would make the step zero.
            legend->setPosition(legend->getShownPosition() + (m_mousePos - m_mouseAnchor));
            m_mouseAnchor = m_mousePos;
            // Drawn only if the cursor is still where this event saw it. Otherwise newer moves are
            // waiting and would draw the legend again; the release draws the final place.
            if (m_globalMousePos == QCursor::pos())
                Redraw(true);
            return;
        }
    }
    if (isUpdateObjectBelow())
        updateObjectUnderMouse();
    if (isUpdatePointBelow())
        updatePointUnderMouse();
    if (isRubberBandShown()) {
        // Dragging left or up leaves the band with its right edge before its left or its bottom
        // above its top. It is kept that way, and eyeCorners and selectInBox sort the edges
        // themselves.
        m_rubberBand.setBottomRight(m_mousePos);
        Redraw(false);
    }
    if (isAcceleratorActive(Accelerator_MeasureDistance))
        measureMove();
    else
        setMeasureLineShown(false);

    const double w = m_dRight - m_dLeft;
    const double h = m_dTop - m_dBottom;
    const double s = Preferences()->m_dMouseSensitivity;
    // Distance from the anchor as a fraction of the viewport, so gestures do not depend on the
    // window's size in pixels: 80 pixels in a width of 800 give 0.1.
    const double dx = double(m_mousePos.x() - m_mouseAnchor.x()) / double(m_nViewportWidth);
    const double dy = double(m_mousePos.y() - m_mouseAnchor.y()) / double(m_nViewportHeight);
    if (m_bLeftButton || m_bMiddleButton || m_bRightButton) {
        // A rate, not a distance, and it grows with the distance from the press point. With a view
        // 20 units wide, sensitivity 1 and dx 0.1 it is 20 * 1 * 0.1 * 0.1 = 0.2. Without a button
        // the rates are zeroed, which ends the panning.
        m_dPanX = w * s * dx * 0.1;
        m_dPanY = h * dy * s * 0.1;
        // A hand's slip is no drag: the drag starts beyond the platform's distance and
        // lasts until the release.
        if ((m_mousePos - m_mouseAnchor).manhattanLength() >= QApplication::startDragDistance())
            m_bDragging = true;
    } else {
        m_dPanX = 0.0;
        m_dPanY = 0.0;
        m_bDragging = false;
    }
    m_cameraOperator.m_delta = QPointF(dx, dy);
    if (isAcceleratorActive(Accelerator_Rotate)) {
        double angle = 0.0;
        // Below this limit the previous axis is kept and the angle is 0, so no axis of zero length
        // is built. Above it, sideways movement turns about view row 1 and vertical movement about
        // row 0. The angle grows with the square of the distance: dx 0.1, dy 0 and sensitivity 1
        // give 0.01 * 100 = 1.
        if (std::abs(dx) + std::abs(dy) >= 1e-5) {
            m_rotationAxis = DVector3D(float(dx) * viewRow(1) + float(dy) * viewRow(0));
            angle = (dx * dx + dy * dy) * s * 100.0;
        }
        m_dRotationAngle = angle;
        m_cameraOperator.m_dAngle = angle;
    }
    if (isAcceleratorActive(Accelerator_RotateAroundScreen)) {
        // Squaring loses the direction, so copysign puts it back: dx -0.1 with sensitivity 1 gives
        // -1, dx 0.1 gives 1.
        const double angle = std::abs(dx) < 1e-5 ? 0.0 : std::copysign(dx * dx * s * 100.0, dx);
        m_dScreenAngle = angle;
        m_cameraOperator.m_dScreenAngle = angle;
        m_cameraOperator.m_nScreenAxis = 2;
    }
    updateCursor();
}

void COpenGLDrawer::mouseReleaseEvent(QMouseEvent* event)
{
    m_bMouseInside = true;
    // Settled before the hovered object is offered the event, so a hook that consumes the release
    // cannot leave the legend grabbed. The return also keeps the drag from ending in a selection.
    if (m_nGrabbedAnnotationId != -1) {
        m_nGrabbedAnnotationId = -1;
        // The drag's last moves may have waited for newer ones: the legend is drawn where it is kept.
        Redraw(true);
        return;
    }
    if (offerToHovered([event](ISelectable* s) { return s->mouseReleaseHook(event); }))
        return;
    // From here down to setButtons the accelerators are tested with the released button still
    // recorded. Moving setButtons up would change what these tests see.
    if (m_eMouseMode == MouseModeNormal && isAcceleratorActive(Accelerator_Select))
        selectObjectBelow();
    if (m_eMouseMode == MouseModePickPoint && isAcceleratorActive(Accelerator_Select) && m_bPointFound)
        emit SignalPointSelected(m_pointPosition, m_pointIJK);
    if (isAcceleratorActive(Accelerator_ZoomToFit))
        zoomToDrawables();
    if (isAcceleratorActive(Accelerator_SelectInBox) && m_bActive)
        selectInBox();
    if (isAcceleratorActive(Accelerator_SelectOnBox) && m_bActive)
        selectOnBox();
    if (isAcceleratorActive(Accelerator_ChangeAxis))
        changeAxis();
    if (m_bActive && isAcceleratorActive(Accelerator_PopupMenu)) {
        // The menu acts on the selection. An object already selected keeps the whole selection for
        // the menu; an unselected one is selected first, and without Ctrl an empty spot clears the
        // selection.
        ISelectable* hovered = hoveredSelectable();
        if (!hovered || !hovered->getIsSelected())
            selectObjectBelow();
        emit SignalPopupMenu();
    }
    if (isAcceleratorActive(Accelerator_ZoomBox1) || isAcceleratorActive(Accelerator_ZoomBox2)) {
        zoomRubberBand(m_rubberBand);
        // The same rectangle goes to the listeners, so that they can repeat the zoom.
        m_cameraOperator.m_rect = m_rubberBand;
        emit SignalCameraChange(CameraZoomBox, m_cameraOperator);
    }
    // The direction is read before the loop can reset the drag. If one of the listed gestures has
    // just ended, the pan rates and the drag are cleared once and the measure test below gets
    // direction 0; otherwise it gets the direction read here.
    int drag = dragDirection();
    for (Accelerator_e action : {Accelerator_ZoomBox1, Accelerator_ZoomBox2, Accelerator_SelectInBox,
                                 Accelerator_SelectOnBox, Accelerator_Panning, Accelerator_Rotate,
                                 Accelerator_RotateAroundScreen, Accelerator_ZoomIn, Accelerator_ZoomOut}) {
        if (isAcceleratorActive(action)) {
            m_dPanX = 0.0;
            m_dPanY = 0.0;
            m_bDragging = false;
            drag = 0;
            break;
        }
    }
    setButtons(event->buttons());
    setMeasureLineShown(isAcceleratorActive(Accelerator_MeasureDistance, drag));
    updateCursor();
    Redraw(false);
}

void COpenGLDrawer::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (offerToHovered([event](ISelectable* s) { return s->mouseDoubleClickHook(event); }))
        return;
    // A double click in an inactive view asks for activation and is then still handled as usual.
    if (!m_bActive)
        emit SignalActivated();
    setButtons(event->buttons());
    if (m_eMouseMode == MouseModeNormal && isAcceleratorActive(Accelerator_Select)) {
        const qint64 id = getAnnotationUnderMouse(event->localPos().toPoint());
        // A legend lies over the scene and takes precedence: only where there is none, id -1, does
        // the double click reach the object below.
        if (id == -1) {
            activeObjectBelow();
        } else {
            CDrawable* drawable = viewDrawable(DrawableManager()->getDrawable(id));
            CAnnotationColormap* legend = drawable ? drawable->getAnnotationColormap() : nullptr;
            if (legend && legend->Modify(this)) {
                // The editor took the key releases.
                releaseHeldKeys();
                updateCursor();
                Redraw(true);
            }
        }
    }
    Redraw(false);
}

void COpenGLDrawer::wheelEvent(QWheelEvent* event)
{
    if (offerToHovered([event](ISelectable* s) { return s->wheelHook(event); }))
        return;
    const QPoint angle = event->angleDelta();
    // Some wheels and modifier combinations report only horizontal movement, so x stands in when y
    // is 0.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    // Only the sign counts: a delta of 120 and one of 15 both give one step. The flip preference
    // then reverses it.
    qint64 step = delta >= 0 ? 1 : -1;
    if (Preferences()->m_bFlipZoomDirection)
        step = -step;
    // Passed on unchanged when zooming at the mouse is off or the viewport has no size. zoomInOut
    // and the camera signal receive the same point in either case.
    QPointF point(999999.0, 999999.0);
    if (Preferences()->m_bZoomOnMouse && m_nViewportWidth > 0 && m_nViewportHeight > 0) {
        const QPoint position = event->position().toPoint();
        const double w = m_dRight - m_dLeft;
        const double h = m_dTop - m_dBottom;
        // Pixel rows count downwards and view coordinates upwards, hence 1 minus the fraction. For
        // an 800 by 600 viewport showing -10 to 10 and -7.5 to 7.5, the pixel (200, 150) becomes
        // (-5, 3.75).
        point = QPointF(m_dLeft + w * position.x() / double(m_nViewportWidth),
                        m_dBottom + h * (1.0 - position.y() / double(m_nViewportHeight)));
    }
    zoomInOut(step, point);
    m_cameraOperator.m_dZoom = double(step);
    m_cameraOperator.m_zoomPoint = point;
    emit SignalCameraChange(CameraZoom, m_cameraOperator);
}

// Rotation centre and measuring

void COpenGLDrawer::changeAxis()
{
    // Searches afresh for the point under the mouse. If there is none, the rotation centre and its
    // marker stay as they were.
    updatePointUnderMouse();
    if (!m_bPointFound)
        return;
    showPointStatus(QString());
    // Linked views keep their own rotation centres: no camera signal.
    setRotationCenter(m_pointPosition);
    m_pRotationCenterPoint->setXYZ(m_pointPosition);
    m_pRotationCenterPoint->setVisible(true);
    Redraw(false);
}

// Runs on each mouse move outside measuring, so an unchanged state returns before the redraw. A
// change in either direction also empties the point status text.
void COpenGLDrawer::setMeasureLineShown(bool shown)
{
    if (shown == m_pMeasureLine->getVisible())
        return;
    m_pMeasureLine->setVisible(shown);
    showPointStatus(QString());
    Redraw(false);
}

// The format needs the places %1 to %4 for the length and the three differences. The differences
// run from the end last set to the other one: with the last set end at (0, 0, 0) and the other at
// (3, 4, 0) they are 3, 4, 0 and the length is 5. Before the first measured point, index -1 is
// read as 0.
QString COpenGLDrawer::distanceText(const QString& format) const
{
    const QVector<DVector3D>& ends = m_pMeasureLine->getPointList();
    const qint64 current = m_nMeasurePoint < 0 ? 0 : m_nMeasurePoint;
    const DVector3D d = ends.at(int((current + 1) % 2)) - ends.at(int(current));
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return format.arg(QString::number(length, 'g', 6), QString::number(d.x, 'g', 6), QString::number(d.y, 'g', 6),
                      QString::number(d.z, 'g', 6));
}

void COpenGLDrawer::measurePress()
{
    updatePointUnderMouse();
    if (!m_bPointFound)
        return;
    // The first point sets both ends, so the line starts with length 0. Each later press switches
    // to the other end, index 0, 1, 0 and so on, and sets it; measureMove then moves that end
    // while the other stays.
    if (m_nMeasurePoint == -1) {
        m_pMeasureLine->setPoint(0, m_pointPosition);
        m_pMeasureLine->setPoint(1, m_pointPosition);
        m_nMeasurePoint = 0;
    } else {
        m_nMeasurePoint = (m_nMeasurePoint + 1) % 2;
        m_pMeasureLine->setPoint(int(m_nMeasurePoint), m_pointPosition);
    }
    m_pMeasureLine->setVisible(true);
    // The text belongs to no selectable, hence the null, but it carries the point's simulation so
    // that removing that simulation clears it.
    showStatus(distanceText(QString::fromUtf8("Distance: %1 [\u0394X %2 , \u0394Y %3 , \u0394Z %4]")), nullptr,
               m_nPointSimulationId);
    WidgetManager()->showTerminal();
    // The output goes to the view's active simulation. The point may belong to another one,
    // because the point search covers every simulation of the view.
    const qint64 simulationId = SimulationManager()->getActiveSimulationId(m_nViewId);
    if (SimulationManager()->getSimulation(simulationId))
        SimulationManager()->appendSimulationProcessOutput(
            simulationId, pointInformationText(false) + ", " +
                              distanceText(QString::fromUtf8(
                                  "Distance from prev. point: %1 [\u0394X %2 , \u0394Y %3 , \u0394Z %4]")));
    Redraw(false);
}

// Moves the current end to the point under the mouse, or starts a line if none was begun. Over
// empty space the line is only hidden: its ends and index remain, so it continues at the next
// point found.
void COpenGLDrawer::measureMove()
{
    updatePointUnderMouse();
    if (m_bPointFound) {
        if (m_nMeasurePoint == -1) {
            m_pMeasureLine->setPoint(0, m_pointPosition);
            m_pMeasureLine->setPoint(1, m_pointPosition);
            m_nMeasurePoint = 0;
        } else {
            m_pMeasureLine->setPoint(int(m_nMeasurePoint), m_pointPosition);
        }
        m_pMeasureLine->setVisible(true);
        showStatus(distanceText(QString::fromUtf8("Distance: %1 [\u0394X %2 , \u0394Y %3 , \u0394Z %4]")),
                   nullptr, m_nPointSimulationId);
        Redraw(false);
    } else if (m_pMeasureLine->getVisible()) {
        m_pMeasureLine->setVisible(false);
        showPointStatus(QString());
        Redraw(false);
    }
}
