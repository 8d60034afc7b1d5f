// The camera of the view widget: operations, fits, resize, camera records
// and the motion timer, which runs while a held button or key moves the camera.

#include "view/COpenGLDrawer.h"

#include "framework/CDrawableManager.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IDrawable.h"
#include "framework/ISelectable.h"
#include "view/CDrawable.h"
#include "view/ViewDrawables.h"

#include <QCursor>
#include <QTimer>

#include <cfloat>
#include <cmath>

namespace
{
// The "window centre" marker of a zoom point coordinate.
constexpr double CentreMarker = 999999.0;

// Whether an edge pair spans a side the projection can draw undistorted: finite, within the
// sizes a single-precision projection takes, and wide enough against the edges' magnitude
// that single precision still tells the edges apart (the side keeps its length to well
// under a pixel in a thousand).
bool drawableSide(double low, double high)
{
    // Every test must hold, so a reversed pair (negative size) or a NaN edge fails as well. Edges
    // 1000 and 1000.005 span 0.005, less than 1e-5 * 1000 = 0.01, and are refused; 1000 and
    // 1000.02 pass.
    const double size = high - low;
    return std::isfinite(low) && std::isfinite(high) && size >= 1e-30 && size <= 1e30 &&
           size >= 1e-5 * qMax(std::abs(low), std::abs(high));
}
} // namespace

// All or nothing: on false the four edges, the projection and the picture stay as they were, so a
// caller that changed something else, as setCamera does with the view matrix, must call
// updateProjection itself. Right must exceed left and top must exceed bottom.
bool COpenGLDrawer::setWindow(double left, double right, double top, double bottom)
{
    // A window beyond what the projection can draw would collapse it (or stretch the picture)
    // and no fit could bring it back: such a change is not made.
    if (!drawableSide(left, right) || !drawableSide(bottom, top))
        return false;
    m_dLeft = left;
    m_dRight = right;
    m_dTop = top;
    m_dBottom = bottom;
    updateProjection();
    return true;
}

void COpenGLDrawer::updateProjection()
{
    // ortho() multiplies onto the matrix it is called on, so without this reset each window change
    // would pile up on the one before.
    m_projectionMatrix.setToIdentity();
    m_projectionMatrix.ortho(float(m_dLeft), float(m_dRight), float(m_dBottom), float(m_dTop), float(m_dNear),
                             float(m_dFar));
    Redraw(false);
}

// For a view matrix that only turns and shifts, a row of its upper part is a screen direction in
// model coordinates: row 0 points right, row 1 up and row 2 towards the viewer. Turning about a
// row therefore follows the screen, however the model lies.
QVector3D COpenGLDrawer::viewRow(int row) const
{
    return QVector3D(m_viewMatrix(row, 0), m_viewMatrix(row, 1), m_viewMatrix(row, 2));
}

// Turns the model about an axis through the centre, both in model coordinates. Each call
// multiplies on the right, giving old view * T(c) * R * T(-c): a point is moved so that the centre
// is the origin, turned, moved back and then seen through the old view, so the centre keeps its
// place on screen. The angle is in degrees, and the axis needs no unit length because rotate()
// normalises it.
void COpenGLDrawer::turnView(const QVector3D& axis, double angle, const DVector3D& center)
{
    // A null axis has no direction to turn about.
    if (axis.isNull())
        return;
    const QVector3D c(float(center.x), float(center.y), float(center.z));
    m_viewMatrix.translate(c);
    m_viewMatrix.rotate(float(angle), axis);
    m_viewMatrix.translate(-c);
}

// The centre is kept twice and must stay equal: m_rotationCenter serves this view's own turns,
// while the copy in m_cameraOperator travels with SignalCameraChange for the views that repeat the
// turn.
void COpenGLDrawer::setRotationCenter(const DVector3D& center)
{
    m_rotationCenter = center;
    m_cameraOperator.m_center = center;
}

// Applies a camera change described by an operator, such as one from a linked view. The branches
// emit no SignalCameraChange themselves, so a change received here is not sent round again.
void COpenGLDrawer::SlotCameraChange(CameraOperator_e operation, const SCameraOperator& cameraOperator)
{
    const double w = m_dRight - m_dLeft;
    const double h = m_dTop - m_dBottom;
    const double s = Preferences()->m_dMouseSensitivity;
    switch (operation) {
    case CameraMatrix:
        m_viewMatrix = cameraOperator.m_matrix;
        Redraw(false);
        break;
    case CameraPan: {
        // The delta is a share of the window, so views at different zooms move by the same part of
        // their picture. With a width of 200, a delta of 0.5 and a sensitivity of 1, dx is 200 *
        // 0.5 * 0.1 = 10.
        const double dx = w * cameraOperator.m_delta.x() * s * 0.1;
        const double dy = h * cameraOperator.m_delta.y() * s * 0.1;
        panWindow(dx, dy);
        break;
    }
    case CameraRotate: {
        // The axis is built from this view's own rows, so a linked view with another orientation
        // turns the same way on its screen: x turns about the upward direction, y about the
        // rightward one.
        const QVector3D axis =
            float(cameraOperator.m_delta.x()) * viewRow(1) + float(cameraOperator.m_delta.y()) * viewRow(0);
        turnView(axis, cameraOperator.m_dAngle, cameraOperator.m_center);
        Redraw(false);
        break;
    }
    case CameraRotateAxis:
        rotateAxisCamera(cameraOperator.m_dAngle, cameraOperator.m_center, cameraOperator.m_axis);
        break;
    case CameraZoom:
        // Only whole steps count, cut towards zero: 1.7 zooms by one step and -0.7 by none.
        zoomInOut(qint64(std::trunc(cameraOperator.m_dZoom)), cameraOperator.m_zoomPoint);
        break;
    case CameraZoomToFit:
        zoomToDrawables();
        break;
    case CameraZoomToSelection:
        zoomToSelection();
        break;
    case CameraZoomBox:
        zoomRubberBand(cameraOperator.m_rect);
        break;
    case CameraRotateScreen:
        // The axis number picks a matrix row, so values other than 0 to 2 turn nothing. The turn
        // uses this view's own centre, not the one in the operator as CameraRotate does.
        if (cameraOperator.m_nScreenAxis >= 0 && cameraOperator.m_nScreenAxis <= 2)
            turnView(viewRow(cameraOperator.m_nScreenAxis), cameraOperator.m_dScreenAngle, m_rotationCenter);
        Redraw(false);
        break;
    }
}

void COpenGLDrawer::rotateAxisCamera(const double& angle, const DVector3D& center, Axis_e axis)
{
    // The enumerator serves as the row index of the view matrix, so a value outside X to Z must
    // stop here. The turn is about that screen direction, not about a model axis.
    if (axis < X || axis > Z)
        return;
    turnView(viewRow(axis), angle, center);
    Redraw(false);
}

// Zooms so that the given point, in window coordinates, stays where it is on screen; positive
// steps shrink the window. The new width is w * (1 - 2g): with g = 0.05 and w = 100 about the
// centre, each side moves in by 5 and 90 remain. One step in and one out thus leave 99, not 100.
// From g = 0.5 on, nothing would remain and setWindow refuses.
void COpenGLDrawer::zoomInOut(qint64 steps, QPointF point)
{
    const double g = double(steps) * double(Preferences()->m_nZoomSensitivity) * 0.001;
    const double w = m_dRight - m_dLeft;
    const double h = m_dTop - m_dBottom;
    const double fx = point.x() == CentreMarker || w == 0.0 ? 0.5 : (point.x() - m_dLeft) / w;
    // Measured from the bottom edge, hence the weight 1 - fy on the top edge and fy on the bottom
    // one below.
    const double fy = point.y() == CentreMarker || h == 0.0 ? 0.5 : (point.y() - m_dBottom) / h;
    // Zooming stops where the window could no longer be drawn.
    setWindow(m_dLeft + 2.0 * fx * w * g, m_dRight - 2.0 * (1.0 - fx) * w * g, m_dTop - 2.0 * (1.0 - fy) * h * g,
              m_dBottom + 2.0 * fy * h * g);
}

void COpenGLDrawer::panWindow(double dx, double dy)
{
    // The window moves against the picture: a positive dx shifts the picture right, and a positive
    // dy raises both edges, which shifts it down, as widget coordinates count.
    setWindow(m_dLeft - dx, m_dRight - dx, m_dTop + dy, m_dBottom + dy);
}

double COpenGLDrawer::windowAspect() const
{
    // The widget's shape, which an undistorted window has; the window's own before the first size.
    if (m_nViewportWidth > 0 && m_nViewportHeight > 0)
        return double(m_nViewportWidth) / double(m_nViewportHeight);
    return (m_dRight - m_dLeft) / (m_dTop - m_dBottom);
}

// Takes a box in view coordinates, already turned by the view matrix, and changes only the window,
// never the orientation. A box without width or height, such as a line along a screen axis, leaves
// the window alone.
void COpenGLDrawer::zoomToFit(DVector3D minimum, DVector3D maximum)
{
    // A minimum still at DBL_MAX means that nothing widened the box: there is nothing to fit.
    if (minimum == DVector3D(DBL_MAX, DBL_MAX, DBL_MAX))
        return;
    const double boxWidth = maximum.x - minimum.x;
    const double boxHeight = maximum.y - minimum.y;
    const double a = windowAspect();
    // The negated comparisons also catch NaN, for which a plain "<= 0.0" would be false.
    if (!(boxWidth > 0.0) || !(boxHeight > 0.0) || !std::isfinite(boxWidth) || !std::isfinite(boxHeight) ||
        !(a > 0.0) || !std::isfinite(a))
        return;
    // The box touches the view on its limiting side, its edges half a drawn line inside: a
    // line on the window's very edge lies, after single-precision rounding, on either side of
    // it, and the part beyond (or the whole line, clipped by its centre) is not drawn.
    double fx = 1.0;
    double fy = 1.0;
    if (m_nViewportWidth > 0 && m_nViewportHeight > 0) {
        const double vw = double(m_nViewportWidth);
        const double vh = double(m_nViewportHeight);
        const double band = qMax(0.5, Preferences()->m_dLineThickness / 2.0);
        // With this condition the two bands take less than half of either side, so the divisors
        // below stay positive. For 800 pixels and a band of 0.5 the factor is 800 / 799, which
        // leaves half a pixel free at each end.
        if (4.0 * band < qMin(vw, vh)) {
            fx = vw / (vw - 2.0 * band);
            fy = vh / (vh - 2.0 * band);
        }
    }
    // The window takes the widget's shape, so a fit also mends a window whose shape went astray.
    const double w = qMax(boxWidth * fx, a * boxHeight * fy);
    const double h = w / a;
    const DVector3D c = (minimum + maximum) * 0.5;
    setWindow(c.x - w / 2.0, c.x + w / 2.0, c.y + h / 2.0, c.y - h / 2.0);
}

// Adds to the limits it is given, so callers preset them to DBL_MAX and -DBL_MAX. Null, hidden and
// other drawables outside the surface and vector passes are skipped; if none is left, the limits
// keep their preset values, which callers read as "empty".
void COpenGLDrawer::growDrawLimits(const QVector<CDrawable*>& drawables, qint64 simulationId, double* minimum,
                                   double* maximum) const
{
    // As painted: under each of the simulation's view transformations, in the drawable's own placement.
    const QVector<QMatrix4x4> transformations =
        SimulationManager()->getViewSimulationTransformationList(m_nViewId, simulationId);
    for (const CDrawable* drawable : drawables) {
        if (!drawable || !drawable->getVisible() ||
            !(drawable->takesPartInPass(Shader_Surface) || drawable->takesPartInPass(Shader_Vector)))
            continue;
        for (const QMatrix4x4& transformation : transformations)
            drawable->getDrawLimits(minimum, maximum, m_viewMatrix * transformation);
    }
}

void COpenGLDrawer::drawablesBox(double* minimum, double* maximum) const
{
    // Starts from an inverted box, which any real point widens; a minimum above the maximum
    // afterwards means that nothing is drawn.
    for (int c = 0; c < 3; ++c) {
        minimum[c] = DBL_MAX;
        maximum[c] = -DBL_MAX;
    }
    for (qint64 simulationId : SimulationManager()->getSimulationsIdList(m_nViewId)) {
        QVector<CDrawable*> drawn;
        for (IDrawable* item : DrawableManager()->getDrawableItems(m_nViewId, simulationId))
            drawn.append(viewDrawable(item));
        growDrawLimits(drawn, simulationId, minimum, maximum);
    }
}

void COpenGLDrawer::zoomToDrawables()
{
    // Drawables made since the last paint have no points yet: prepare them as a paint would.
    if (context() && m_bGLReady) {
        makeCurrent();
        prepareViewDrawables(m_nViewId);
    }
    double minimum[3];
    double maximum[3];
    drawablesBox(minimum, maximum);
    zoomToFit(DVector3D(minimum), DVector3D(maximum));
}

bool COpenGLDrawer::showsDrawables() const
{
    double minimum[3];
    double maximum[3];
    drawablesBox(minimum, maximum);
    return minimum[0] <= maximum[0];
}

// Tells whether some drawable of the simulation overlaps the window in x and y; depth is not
// looked at, and touching an edge counts. A simulation that draws nothing counts as shown, so
// fitUnlessShowing does not move the camera for it.
bool COpenGLDrawer::showsSimulation(qint64 simulationId) const
{
    const double left = qMin(m_dLeft, m_dRight);
    const double right = qMax(m_dLeft, m_dRight);
    const double bottom = qMin(m_dBottom, m_dTop);
    const double top = qMax(m_dBottom, m_dTop);
    bool drawn = false;
    for (IDrawable* item : DrawableManager()->getDrawableItems(m_nViewId, simulationId)) {
        // Fresh limits for each item: a joint box of two drawables on either side of the window
        // would overlap it although neither is in view.
        double minimum[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
        double maximum[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
        growDrawLimits({viewDrawable(item)}, simulationId, minimum, maximum);
        if (minimum[0] > maximum[0])
            continue;
        drawn = true;
        if (minimum[0] <= right && maximum[0] >= left && minimum[1] <= top && maximum[1] >= bottom)
            return true;
    }
    return !drawn;
}

// A fit must wait while a camera is pending, since that camera would replace its window, and while
// there is no ready context to prepare drawables with.
bool COpenGLDrawer::fitWaits() const
{
    return m_bPendingCamera || !context() || !m_bGLReady;
}

void COpenGLDrawer::fitUnlessShowing(qint64 simulationId)
{
    if (fitWaits()) {
        // Only the latest request is kept; -1 stands for none.
        m_nFitUnlessShowingId = simulationId;
        return;
    }
    m_nFitUnlessShowingId = -1;
    makeCurrent();
    prepareViewDrawables(m_nViewId);
    if (!showsSimulation(simulationId))
        zoomToDrawables();
}

void COpenGLDrawer::fitWhenShown()
{
    // Both outcomes are stored, so a fit that can be done now also clears an earlier waiting one.
    m_bFitWhenShown = fitWaits();
    if (!m_bFitWhenShown)
        zoomToDrawables();
}

void COpenGLDrawer::zoomToSelection()
{
    const qint64 simulationId = SimulationManager()->getActiveSimulationId(m_nViewId);
    if (!SimulationManager()->getSimulation(simulationId))
        return;
    double minimum[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
    double maximum[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    QVector<CDrawable*> selected;
    for (ISelectable* selectable : SelectableManager()->getSelectedSelectableList(m_nViewId, simulationId, -1))
        if (selectable)
            selected += selectable->getDrawableList(false);
    // With nothing selected the limits stay at their preset values and zoomToFit leaves the window
    // as it is.
    growDrawLimits(selected, simulationId, minimum, maximum);
    zoomToFit(DVector3D(minimum), DVector3D(maximum));
}

// Zooms to a rectangle in widget pixels. The mode signal and the cursor come before the size test,
// so they are also updated when the band is too small to zoom.
void COpenGLDrawer::zoomRubberBand(const QRect& rubberBand)
{
    emit SignalMode(m_eMouseMode);
    updateCursor();
    const int w = rubberBand.width();
    const int h = rubberBand.height();
    if (std::abs(w) < 4 || std::abs(h) < 4 || m_nViewportWidth <= 0 || m_nViewportHeight <= 0)
        return;
    const double width = m_dRight - m_dLeft;
    const double height = m_dTop - m_dBottom;
    const double vw = double(m_nViewportWidth);
    const double vh = double(m_nViewportHeight);
    const double x1 = m_dLeft + width * rubberBand.x() / vw;
    // Widget y grows downwards and window y upwards, so y is subtracted from the top edge.
    const double y1 = m_dTop - height * rubberBand.y() / vh;
    const double x2 = m_dLeft + width * (rubberBand.x() + w) / vw;
    const double y2 = m_dTop - height * (rubberBand.y() + h) / vh;
    const double cx = (x1 + x2) / 2.0;
    const double cy = (y1 + y2) / 2.0;
    const double bw = std::abs(x2 - x1);
    const double bh = std::abs(y2 - y1);
    const double a = vw / vh;
    double newWidth = bh * a;
    double newHeight = bh;
    // The band's shorter side is extended to the widget's shape, so all of the band stays visible:
    // a 30 by 10 band with a = 2 becomes 30 by 15.
    if (bw / bh > a) {
        newWidth = bw;
        newHeight = bw / a;
    }
    setWindow(cx - newWidth / 2.0, cx + newWidth / 2.0, cy + newHeight / 2.0, cy - newHeight / 2.0);
}

SCamera COpenGLDrawer::getCamera() const
{
    SCamera camera;
    camera.m_projectionMatrix = m_projectionMatrix;
    camera.m_viewMatrix = m_viewMatrix;
    camera.m_center = QPointF((m_dLeft + m_dRight) / 2.0, (m_dTop + m_dBottom) / 2.0);
    camera.m_size = QSizeF(m_dRight - m_dLeft, m_dTop - m_dBottom);
    camera.m_viewport = QRect(QPoint(0, 0), viewSize());
    return camera;
}

// Fits a recorded camera to the present widget shape. Mode 1 keeps the recorded width, mode 2 the
// height, and other modes choose by comparing the shapes.
void COpenGLDrawer::setCamera(const SCamera& camera, qint64 mode)
{
    const QSize size = viewSize();
    // Without a size there is no shape to compute with, so the camera and its mode wait for
    // resizeGL.
    if (size.width() == 0 || size.height() == 0) {
        m_pendingCamera = camera;
        m_nPendingCameraMode = mode;
        m_bPendingCamera = true;
        return;
    }
    // A camera set now replaces one still waiting for a size, and its window is made for the
    // widget's present size: the next resize keeps its units per pixel from there.
    m_bPendingCamera = false;
    m_nViewportWidth = size.width();
    m_nViewportHeight = size.height();
    const double a = double(size.width()) / double(size.height());
    double w = camera.m_size.width();
    double h = w / a;
    bool keepWidth = mode == 1;
    if (mode != 1 && mode != 2) {
        const double v = camera.m_viewport.height() != 0
                             ? double(camera.m_viewport.width()) / double(camera.m_viewport.height())
                             : a;
        // A record of 100 by 100 from a square viewport, set in a widget with a = 2, keeps its
        // width and becomes 100 by 50; in a widget with a = 0.5 it keeps its height and becomes 50
        // by 100.
        keepWidth = a > v;
    }
    if (!keepWidth) {
        h = camera.m_size.height();
        w = a * h;
    }
    // Taken over before the window is tested, so the orientation applies even if the window is
    // refused; updateProjection then asks for the redraw that setWindow did not.
    m_viewMatrix = camera.m_viewMatrix;
    // A camera whose window cannot be drawn (a damaged record) keeps the current window.
    if (!setWindow(camera.m_center.x() - w / 2.0, camera.m_center.x() + w / 2.0, camera.m_center.y() + h / 2.0,
                   camera.m_center.y() - h / 2.0))
        updateProjection();
}

void COpenGLDrawer::resizeGL(int width, int height)
{
    if (width == 0 || height == 0)
        return;
    const qreal ratio = devicePixelRatioF();
    // The GL viewport is in device pixels, while the sizes remembered for the camera stay in
    // widget units.
    glViewport(0, 0, int(width * ratio), int(height * ratio));
    if (m_bPendingCamera) {
        m_nViewportWidth = width;
        m_nViewportHeight = height;
        setCamera(m_pendingCamera, m_nPendingCameraMode);
        m_bPendingCamera = false;
        return;
    }
    double rx = 1.0;
    double ry = 1.0;
    if (m_nViewportHeight == -1 || m_nViewportWidth <= 0 || m_nViewportHeight <= 0) {
        // First size: the longer side keeps its window length and the other shrinks in proportion.
        // At 800 by 400, a 100 by 100 window becomes 100 by 50.
        const double m = double(qMax(width, height));
        rx = width / m;
        ry = height / m;
    } else {
        // Later sizes scale the window with the widget about its centre, so the units per pixel
        // stay: from 400 to 800 pixels the window doubles and the model keeps its size on screen.
        rx = double(width) / double(m_nViewportWidth);
        ry = double(height) / double(m_nViewportHeight);
    }
    m_nViewportWidth = width;
    m_nViewportHeight = height;
    const double cx = (m_dLeft + m_dRight) / 2.0;
    const double cy = (m_dTop + m_dBottom) / 2.0;
    const double w = (m_dRight - m_dLeft) * rx;
    const double h = (m_dTop - m_dBottom) * ry;
    m_dLeft = cx - w / 2.0;
    m_dRight = cx + w / 2.0;
    m_dTop = cy + h / 2.0;
    m_dBottom = cy - h / 2.0;
    updateProjection();
}

void COpenGLDrawer::checkMouseLeft()
{
    // Once the flag has fallen this returns at once, so highlights are cleared and the view
    // refreshed once per exit, not at every tick.
    if (!m_bMouseInside)
        return;
    m_bMouseInside = rect().contains(mapFromGlobal(QCursor::pos()));
    if (!m_bMouseInside) {
        for (ISelectable* selectable : SelectableManager()->getAllViewSelectableList(m_nViewId))
            if (selectable)
                selectable->setIsHighlighted(false);
        WidgetManager()->refreshView(m_nViewId, false, false);
    }
}

bool COpenGLDrawer::isCameraMotionHeld() const
{
    if (!m_bLeftButton && !m_bMiddleButton && !m_bRightButton && m_pressedKeys.isEmpty())
        return false;
    // Has to cover each motion that SlotTimerUpdate carries out: one missing here would not start
    // the timer, and its tick would stop it.
    for (Accelerator_e action :
         {Accelerator_Panning, Accelerator_PanningLeft, Accelerator_PanningRight, Accelerator_PanningUp,
          Accelerator_PanningDown, Accelerator_Rotate, Accelerator_RotateLeft, Accelerator_RotateRight,
          Accelerator_RotateUp, Accelerator_RotateDown, Accelerator_RotateAroundScreen, Accelerator_ZoomIn,
          Accelerator_ZoomOut})
        if (isAcceleratorActive(action))
            return true;
    return false;
}

void COpenGLDrawer::updateCameraTimer()
{
    // An idle view wakes nobody up.
    if (isCameraMotionHeld()) {
        // start() on a running timer begins its interval anew, so frequent calls would keep
        // putting off the next tick.
        if (!m_pCameraTimer->isActive())
            m_pCameraTimer->start();
    } else {
        m_pCameraTimer->stop();
    }
}

// One tick of held motion. Mouse panning, keyboard panning and mouse rotation are tried in this
// order, and each ends the tick; keyboard rotation does not, so it can combine with a screen turn
// or a zoom. Each motion is applied here first and then signalled for linked views.
void COpenGLDrawer::SlotTimerUpdate()
{
    checkMouseLeft();
    updateCameraTimer();
    if (!m_bLeftButton && !m_bMiddleButton && !m_bRightButton && m_pressedKeys.isEmpty())
        return;

    const double w = m_dRight - m_dLeft;
    const double h = m_dTop - m_dBottom;
    const CPreferences* preferences = Preferences();
    // A button held where it was pressed moves nothing: the view is not drawn again for it.
    if (isAcceleratorActive(Accelerator_Panning)) {
        if (m_dPanX == 0.0 && m_dPanY == 0.0)
            return;
        panWindow(m_dPanX, m_dPanY);
        emit SignalCameraChange(CameraPan, m_cameraOperator);
        return;
    }
    const bool left = isAcceleratorActive(Accelerator_PanningLeft);
    const bool right = isAcceleratorActive(Accelerator_PanningRight);
    const bool up = isAcceleratorActive(Accelerator_PanningUp);
    const bool down = isAcceleratorActive(Accelerator_PanningDown);
    if (left || right || up || down) {
        const double k = preferences->m_dKeyboardSensitivity;
        const double stepX = 0.02 * k * w;
        const double stepY = 0.02 * k * h;
        // With opposite keys held, left wins over right and, below, up over down.
        const double sx = left ? stepX : (right ? -stepX : 0.0);
        const double sy = up ? stepY : (down ? -stepY : 0.0);
        panWindow(sx, sy);
        // Linked views read the pan as widget fractions of the mouse pan.
        const double s = preferences->m_dMouseSensitivity;
        if (s != 0.0 && w != 0.0 && h != 0.0) {
            SCameraOperator pan;
            // The inverse of the CameraPan formula in SlotCameraChange. With w = 200 and both
            // sensitivities at 1, the step is 4 and the delta 4 / (200 * 0.1) = 0.2; a linked view
            // 50 wide then pans by 50 * 0.2 * 0.1 = 1, again 2 % of its width.
            pan.m_delta = QPointF(sx / (w * s * 0.1), sy / (h * s * 0.1));
            emit SignalCameraChange(CameraPan, pan);
        }
        return;
    }
    if (isAcceleratorActive(Accelerator_Rotate)) {
        const QVector3D axis(float(m_rotationAxis.x), float(m_rotationAxis.y), float(m_rotationAxis.z));
        if (m_dRotationAngle == 0.0 || axis.isNull())
            return;
        turnView(axis, m_dRotationAngle, m_rotationCenter);
        Redraw(false);
        emit SignalCameraChange(CameraRotate, m_cameraOperator);
        return;
    }
    const bool rotateLeft = isAcceleratorActive(Accelerator_RotateLeft);
    const bool rotateRight = isAcceleratorActive(Accelerator_RotateRight);
    const bool rotateUp = isAcceleratorActive(Accelerator_RotateUp);
    const bool rotateDown = isAcceleratorActive(Accelerator_RotateDown);
    if (rotateLeft || rotateRight || rotateUp || rotateDown) {
        const double a = rotateLeft ? 0.2 : (rotateRight ? -0.2 : 0.0);
        const double b = rotateUp ? 0.2 : (rotateDown ? -0.2 : 0.0);
        // Rows, as linked views and the mouse rotation build the axis.
        const QVector3D axis = float(a) * viewRow(1) + float(b) * viewRow(0);
        // The length of the axis has no effect on the turn, so the speed lies in the angle: at
        // sensitivity 1 one key gives 0.04 * 100 = 4 degrees per tick, two crossed keys 8.
        const double angle = (a * a + b * b) * preferences->m_dKeyboardSensitivity * 100.0;
        turnView(axis, angle, m_rotationCenter);
        Redraw(false);
        // A separate operator, so the mouse values held in m_cameraOperator are not overwritten.
        SCameraOperator rotation;
        rotation.m_delta = QPointF(a, b);
        rotation.m_dAngle = angle;
        rotation.m_center = m_rotationCenter;
        emit SignalCameraChange(CameraRotate, rotation);
    }
    if (isAcceleratorActive(Accelerator_RotateAroundScreen)) {
        if (m_dScreenAngle == 0.0)
            return;
        turnView(viewRow(2), m_dScreenAngle, m_rotationCenter);
        Redraw(false);
        emit SignalCameraChange(CameraRotateScreen, m_cameraOperator);
        return;
    }
    if (isAcceleratorActive(Accelerator_ZoomIn))
        zoomStepAboutCentre(1);
    if (isAcceleratorActive(Accelerator_ZoomOut))
        zoomStepAboutCentre(-1);
}

// Sends the centre marker rather than a coordinate, so each linked view zooms about the middle of
// its own window.
void COpenGLDrawer::zoomStepAboutCentre(qint64 steps)
{
    const QPointF centre(CentreMarker, CentreMarker);
    zoomInOut(steps, centre);
    m_cameraOperator.m_dZoom = double(steps);
    m_cameraOperator.m_zoomPoint = centre;
    emit SignalCameraChange(CameraZoom, m_cameraOperator);
}
