#pragma once

#include "core/DVector3D.h"
#include "core/IVector3D.h"
#include "framework/Accelerator.h"
#include "framework/DisplayType.h"
#include "framework/OglMouseMode.h"
#include "view/SCamera.h"
#include "view/SCameraOperator.h"
#include "view/Shader.h"

#include <QBrush>
#include <QMatrix4x4>
#include <QMutex>
#include <QOpenGLFunctions>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class CDrawable;
class CLineDrawable;
class CSurfaceBatches;
class CTemporaryPointDrawable;
class IDrawable;
class ISelectable;
class ISimulation;
class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class QOpenGLTexture;
class QPaintDevice;
class QPainter;
class QTimer;

// The GL vendor string of the last initialised view; empty before.
extern QString g_sOpenGLVendor;

// Replaces the call that ends the process after a fatal OpenGL failure (the
// default exits); tests install one that records the status. Empty restores the default.
void setOpenGLFailureExit(std::function<void(int)> exitFunction);

// The OpenGL widget of one 3-D view. It draws the drawables of the
// simulations shown in its view (from the managers) with the two shader
// programs in a fixed order of passes and paints the overlays (colour
// legends, axis cross, scale bar, rubber band) over them. It owns the
// orthographic camera, moved by camera operations, held accelerators and a
// 10 ms motion timer that runs while a held button or key moves the camera;
// takes mouse, wheel and key input through the named accelerators of the
// preferences; picks on the processor through the drawables' picking trees;
// and renders off-screen images. GUI thread only.
//
// The widget is a native window of its own that the views' GL context (sharing
// with the application's) paints directly, so a repaint of another widget of
// the window never composes the view again. The toolkit makes the sibling
// widgets of a native widget native too: the view is the only widget of its parent.
class COpenGLDrawer : public QWidget, protected QOpenGLFunctions
{
    Q_OBJECT

public:
    explicit COpenGLDrawer(QWidget* parent = nullptr);
    ~COpenGLDrawer() override;

    // The view whose simulations and drawables the widget shows.
    void setViewId(qint64 viewId) { m_nViewId = viewId; }
    qint64 getViewId() const { return m_nViewId; }
    // Whether the widget's pane is the active one.
    void setActive(bool active) { m_bActive = active; }
    bool getActive() const { return m_bActive; }
    OglMouseMode_e getMouseMode() const { return m_eMouseMode; }

    // Camera.
    // One zoom step is "Basic.ZoomSensitivity" / 1000 of the window per side;
    // the eye point keeps its place (999999 in a coordinate: the window centre).
    void zoomInOut(qint64 steps, QPointF point);
    // Fits the window (in the widget's shape) to the x-y extent of an eye-space box, its edges
    // half a drawn line inside the view.
    void zoomToFit(DVector3D minimum, DVector3D maximum);
    // Fits everything the view draws.
    void zoomToDrawables();
    // Whether a visible drawable of the view has points to fit, as its arrays were last prepared.
    bool showsDrawables() const;
    // Fits the visible drawables of the selected selectables of the active simulation, as drawn.
    void zoomToSelection();
    // Fits everything the view draws when its window shows no part of a visible drawable of the
    // simulation, as the drawables are prepared now; while a camera waits for the widget's size,
    // or before the widget can draw, at its next paint.
    void fitUnlessShowing(qint64 simulationId);
    // Fits everything the view draws, as the drawables are prepared now; while a camera waits
    // for the widget's size, or before the widget can draw, at its next paint.
    void fitWhenShown();
    // Fits a rubber band in widget pixels (at least 4 pixels each way).
    void zoomRubberBand(const QRect& rubberBand);
    // Turns the view about the screen axis through the centre.
    void rotateAxisCamera(const double& angle, const DVector3D& center, Axis_e axis);
    // The current camera.
    SCamera getCamera() const;
    // Applies a camera: mode 1 keeps its width, 2 its height, other modes the
    // side that matches the widget's aspect. Waits for a size while the widget has none.
    void setCamera(const SCamera& camera, qint64 mode);
    // The point every interactive rotation turns about (also sent to linked views).
    DVector3D getRotationCenter() const { return m_rotationCenter; }
    void setRotationCenter(const DVector3D& center);

    // Drawing.
    // The surfaces the last frame drew together: draw calls of batches, the surfaces and the lines
    // they drew, and the batches whose buffers it made.
    int getBatchDraws() const;
    int getBatchedSurfaces() const;
    qint64 getBatchLines() const;
    int getBatchBuilds() const;
    // Draws the drawables of the program kind in the pass order (with markers: the
    // rotation-centre point and the measuring line too).
    void renderShader(Shader_e kind, bool markers);
    // The overlays, painted with the widget's painter.
    void drawAnnotations(QPainter& painter);
    void drawAxes(QPainter& painter);
    void drawScaling(QPainter& painter);
    void drawRubberBand(QPainter& painter);
    // Whether a box accelerator is active (moves then stretch the rubber band).
    bool isRubberBandShown() const;
    // Draws the scene again: at once (at the size the pending layouts give the widget), or at
    // the next paint.
    void Redraw(bool immediate);
    // How many pictures of the scene were drawn, for the window or for an image of it.
    qint64 getDrawnFrameCount() const { return m_nDrawnFrames; }
    // How many of them drew what the frame before drew without reading the drawables again.
    qint64 getKeptFrameCount() const { return m_nKeptFrames; }
    // How many drew it again but for what a change of the selection alone changed.
    qint64 getSelectionFrameCount() const { return m_nSelectionFrames; }
    // The system and OpenGL description of the about box.
    QString getSystemInfo();
    // The GL context the widget paints with (one for every view); null until the widget first
    // needed one (to paint or to render an image) or when none could be made.
    QOpenGLContext* context() const { return m_pContext.get(); }
    // Makes the context (made first when there is none) current on the widget's
    // window, or on a surface of its own while the widget has no window.
    void makeCurrent();
    void doneCurrent();
    // The picture the screen shows (background, scene and overlays as painted on the
    // widget), painted into a frame buffer of the widget's size; null without GL.
    QImage grabFramebuffer();
    // The view drawn at scale times the widget size (floored) with the
    // background (1 background colour 3, 2 transparent, else as on screen)
    // and the overlays chosen; the widget keeps its size and camera. A null
    // image when the size or the frame buffer cannot be had.
    QImage createImage(double scale, qint64 background, bool axes, bool annotations, bool scaling);
    // The scale bar's unit u (a power of ten, at most d) and label count n
    // (ceil(d / u), at least 2) for a half width of d eye units.
    static void scaleBarStep(double d, double* unit, qint64* count);
    // The display-list strip limit for a GL vendor: 24 for "Intel " drivers.
    static qint64 maxStripForVendor(const QString& vendor);
    // Checks the GL version texts; on failure shows "Error!", prints the report
    // and ends the process with status 1. False when it failed.
    bool checkOpenGLVersions(const QString& version, const QString& shaderVersion);

    // Input state.
    // Whether the action's accelerator in the current preset matches the buttons, keys and drag.
    bool isAcceleratorActive(Accelerator_e action) const;
    // Whether a mouse move updates the hover candidates / the point under the mouse.
    bool isUpdateObjectBelow() const;
    bool isUpdatePointBelow() const;
    // Sets the cursor from the active accelerators and the picking state.
    void updateCursor();
    // "Measure Distance" is active.
    bool isMeasureAxis() const;
    // The application's modifiers hold Control, Alt, Shift.
    bool isAppend() const;
    bool isAlt() const;
    bool isShift() const;
    // Moves the rotation centre to the point under the mouse.
    void changeAxis();
    // Handles a mouse press and gives the point found under the mouse.
    DVector3D mousePressEventStreamLine(QMouseEvent* event);

    // Picking.
    // The selectables of the active simulation with a suitable picking item in the widget rectangle;
    // nearest first: ordered by their drawables' items nearest the eye at the rectangle's centre.
    QVector<ISelectable*> getSelectableInsideArea(QRect rect, bool nearestFirst = false);
    // The picking point in the rectangle nearest the eye over all simulations of the view; fills the point fields.
    void pointInsideAreaTree(const QRect& rect);
    // Point search around the mouse; shows the point in the status bar.
    void updatePointUnderMouse();
    // Hover candidates and highlight around the mouse.
    void updateObjectUnderMouse();
    // Highlights the next hover candidate.
    void toggleHoverSelectable();
    // Drops the hover candidates no longer registered.
    void removeDeletedSelectable();
    // Click selection of the hovered selectable (toggled with Control).
    void selectObjectBelow();
    // Box selection with the rubber band: what lies wholly inside / what touches it.
    void selectInBox();
    void selectOnBox();
    // The drawable whose shown colour legend contains the widget point, -1 when none.
    qint64 getAnnotationUnderMouse(QPoint point);
    // Mode 0 and "Select" active.
    bool isSelectObjectBelow() const;
    bool isActiveObjectBelow() const;
    // Mode 1 and "Select" active.
    bool isSelectPointBelow() const;
    // Sends the point under the mouse when there is one.
    void selectPointBelow();
    // Click selection, then the hovered selectable's double click.
    void activeObjectBelow();
    // More than one hover candidate.
    bool isMultipleSelectable() const;
    // The owner text of the point under the mouse.
    QString getM_sSelectableStatusUnder();
    // A widget rectangle in eye units (its height comes out negative).
    QRectF getRubberBandRealCoordinate(const QRect& rect) const;

    // The last point search.
    bool isPointFound() const { return m_bPointFound; }
    DVector3D getPointPosition() const { return m_pointPosition; }
    IVector3D getPointIJK() const { return m_pointIJK; }
    // The hover candidates and the hovered index.
    const QVector<ISelectable*>& getHoverCandidates() const { return m_hoverCandidates; }
    qint64 getHoverIndex() const { return m_nHoverIndex; }
    // The measuring line and the rotation-centre marker.
    CLineDrawable* getMeasureLine() const { return m_pMeasureLine; }
    CTemporaryPointDrawable* getRotationCenterPoint() const { return m_pRotationCenterPoint; }

signals:
    void SignalCameraChange(CameraOperator_e operation, SCameraOperator cameraOperator);
    void SignalMode(OglMouseMode_e mode);
    void SignalActivated();
    void SignalPopupMenu();
    void SignalPointSelected(DVector3D position, IVector3D ijk);

public slots:
    // Applies one camera operation of a linked view.
    void SlotCameraChange(CameraOperator_e operation, const SCameraOperator& cameraOperator);
    // Sets the mouse mode and the cursor.
    void SlotMode(OglMouseMode_e mode);
    // The 10 ms motion tick (the timer stops when nothing held moves the camera).
    void SlotTimerUpdate();
    // Drops a deleted selectable from the hover candidates; clears the status bar that described it.
    void SlotSelectableDeleted(ISelectable* selectable);
    // Clears the status bar when it described something of the simulation the view no longer shows.
    void SlotSimulationRemoved(qint64 viewId, qint64 simulationId);
    // Clears the status bar when it shows a point's value of the simulation at another step: the
    // next pick reads the step shown.
    void SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Lets go of the held keys: their releases go to another widget.
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    // Draws the picture into the kept frame (an exposure of the window shows the kept one)
    // and shows it on the widget's window.
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Tells the paints of the window's exposures from the repaints asked for.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // None: the context paints the window.
    QPaintEngine* paintEngine() const override;
    // GL set-up, once the context is made; the camera's resize rule; the picture.
    void initializeGL();
    void resizeGL(int width, int height);
    void paintGL();

private:
    // Makes the context and sets GL up once; whether GL is ready.
    bool ensureGL();
    // Makes the context current on the window, or on the own surface without one.
    bool bindContext();
    // Paints the picture into the kept frame (made at the widget's size); false without one.
    bool paintFrame();
    // Whether a held button or key moves the camera (the motion timer's work).
    bool isCameraMotionHeld() const;
    // Runs the motion timer exactly while a held button or key moves the camera.
    void updateCameraTimer();
    // Unhighlights the view's selectables once the cursor is no longer over the widget.
    void checkMouseLeft();
    // The size painting and camera fitting use: the widget's, or the image's while one is rendered.
    QSize viewSize() const;
    // Rebuilds the projection from the window and requests a repaint.
    void updateProjection();
    // Takes the window edges and rebuilds the projection; false (nothing changed) when the
    // projection could not draw that window undistorted.
    bool setWindow(double left, double right, double top, double bottom);
    // The width-to-height ratio an undistorted window has: the widget's.
    double windowAspect() const;
    // Moves the window left by dx and up by dy eye units.
    void panWindow(double dx, double dy);
    // Zooms by steps about the window centre and sends the zoom to linked views.
    void zoomStepAboutCentre(qint64 steps);
    // view = view * T(center) * R(angle, axis) * T(-center).
    void turnView(const QVector3D& axis, double angle, const DVector3D& center);
    // Row r of the upper 3x3 block of the view matrix.
    QVector3D viewRow(int row) const;
    // Grows the eye-space box by the drawables of a simulation as the view draws them: the
    // visible ones, under each of the simulation's view transformations.
    void growDrawLimits(const QVector<CDrawable*>& drawables, qint64 simulationId, double* minimum,
                        double* maximum) const;
    // The eye-space box of what the view draws of its simulations (an empty box keeps the
    // largest double in minimum).
    void drawablesBox(double* minimum, double* maximum) const;
    // Whether the window shows part of a visible drawable of the simulation; true when none has points.
    bool showsSimulation(qint64 simulationId) const;
    // Paints the scene and the overlays on the device.
    void paintView(QPaintDevice* device, const QSize& size);
    // Shows the failure box, prints the report and ends the process with status 1.
    void failOpenGL(const QString& text, const QString& printed);
    // The accelerator test with an explicit drag direction.
    bool isAcceleratorActive(Accelerator_e action, int drag) const;
    // The drag direction of the pan rates once the pointer dragged: 3 down, 2 up, 1 level
    // (sideways only); 0 while it stayed within the drag distance of the press.
    int dragDirection() const;
    // Offers an event to the hovered selectable when it takes input; true when consumed.
    bool offerToHovered(const std::function<bool(ISelectable*)>& hook);
    // The hovered candidate, or null.
    ISelectable* hoveredSelectable() const;
    // The view's active simulation object, or null.
    ISimulation* activeSimulation() const;
    // The button flags from an event's buttons.
    void setButtons(Qt::MouseButtons buttons);
    // Holds a pressed key (its native scan code 0 when unknown).
    void holdKey(int key, quint32 scanCode);
    // Lets go of the held key the release names, matched by its key code or its physical key.
    void letGoKey(int key, quint32 scanCode);
    // Forgets every held key.
    void releaseHeldKeys();
    // Lets go of the held keys when the view no longer gets their releases (focus or window lost).
    void letGoInput();
    // Key rotation about screen axis a; false when its dialog was cancelled.
    bool rotateScreenByKey(int axis);
    // Shows or hides the measuring line; a change clears the status bar.
    void setMeasureLineShown(bool shown);
    // The measuring pick of a press, and the measuring update of a move.
    void measurePress();
    void measureMove();
    // The distance text between the measuring line's ends.
    QString distanceText(const QString& format) const;
    // Whether a fit waits for the next paint: a camera waits for the widget's size, or the widget
    // cannot draw yet.
    bool fitWaits() const;
    // The point information text; hover form indents the name.
    QString pointInformationText(bool hoverForm) const;
    // Shows a text in the status bar that describes the selectable (may be none) or something of
    // the simulation in this view; an empty text clears it. The text goes with what it describes.
    void showStatus(const QString& text, const ISelectable* selectable, qint64 simulationId, bool point = false);
    // Clears the status bar when its text describes the selectable.
    static void forgetStatusSelectable(const ISelectable* selectable);
    // The same for the point found.
    void showPointStatus(const QString& text) { showStatus(text, m_pPointSelectable, m_nPointSimulationId, true); }
    // The eye-space corners of a widget rectangle.
    void eyeCorners(const QRect& rect, double* corner1, double* corner2) const;
    // Applies a box selection (adding with Control) and ends the box mode.
    void applyBoxSelection(const QVector<ISelectable*>& list, const QVector<ISelectable*>& chosen, qint64 simulationId);
    // The pick square around the mouse.
    QRect pickRect() const;
    // The drawable of a manager entry as a view drawable, or null.
    static CDrawable* viewDrawable(IDrawable* drawable);
    // The colour legends the view shows, in drawing order with the dragged one first:
    // visible and enabled, of drawables shown in the view (visible, not masked).
    QVector<CDrawable*> legendDrawables() const;
    // What a frame reads besides the drawables and the camera (see SKeptFrame).
    struct SFrameKey;
    SFrameKey frameKey() const;
    // Reads what the passes draw and the drawables with a legend (see SKeptFrame).
    void readDrawables();
    // After a change of the selection alone: reads again the entries of the drawables the changed
    // selectables reach, keeping their states before (see SKeptFrame); false when the changes
    // are not all known or the kept frame does not fit, and the drawables are read anew.
    bool readSelection(const SFrameKey& key);
    // The sweeps of a program's passes for so many simulations.
    size_t sweepCount(int simulations) const;

    QMutex m_mutex;
    bool m_bActive = false;
    qint64 m_nViewId = -1;
    OglMouseMode_e m_eMouseMode = MouseModeNormal;
    QTimer* m_pCameraTimer = nullptr;
    CTemporaryPointDrawable* m_pRotationCenterPoint = nullptr;
    CLineDrawable* m_pMeasureLine = nullptr;
    QVector<DisplayType_e> m_displayTypeOrder;
    qint64 m_nMeasurePoint = -1;
    // The small surfaces the first pass draws together, and their buffers.
    std::unique_ptr<CSurfaceBatches> m_pBatches;
    // What the last frame drew from the drawables, which the next one draws again while nothing
    // it read changed; and the legends' drawables.
    struct SKeptFrame;
    std::unique_ptr<SKeptFrame> m_pKept;
    // Whether the frame being drawn draws the kept one again.
    bool m_bDrawingKept = false;
    // Whether it draws the kept one again but for what a change of the selection alone changed.
    bool m_bDrawingSelection = false;
    qint64 m_nKeptFrames = 0;
    qint64 m_nSelectionFrames = 0;

    // Camera.
    qint64 m_nViewportWidth = -1;
    qint64 m_nViewportHeight = -1;
    double m_dLeft = -2.0;
    double m_dRight = 2.0;
    double m_dTop = 2.0;
    double m_dBottom = -2.0;
    double m_dNear = -2000.0;
    double m_dFar = 2000.0;
    QMatrix4x4 m_projectionMatrix;
    QMatrix4x4 m_viewMatrix;
    DVector3D m_rotationCenter;
    DVector3D m_rotationAxis;
    double m_dRotationAngle = 0.0;
    double m_dScreenAngle = 0.0;
    double m_dPanX = 0.0;
    double m_dPanY = 0.0;

    // Input.
    QPoint m_mousePos;
    QPoint m_globalMousePos;
    QPoint m_mouseAnchor;
    // The pointer went beyond the drag distance of the press with a button down.
    bool m_bDragging = false;
    bool m_bMouseInside = false;
    QRect m_rubberBand;
    bool m_bLeftButton = false;
    bool m_bMiddleButton = false;
    bool m_bRightButton = false;
    QVector<int> m_pressedKeys;
    // The native scan code of each held key (0 when the event gave none).
    QVector<quint32> m_pressedKeyScanCodes;
    bool m_bPendingCamera = false;
    SCamera m_pendingCamera;
    qint64 m_nPendingCameraMode = -1;
    // The simulation whose fit unless shown waits for the next paint; -1 for none.
    qint64 m_nFitUnlessShowingId = -1;
    // A fit waits for the next paint.
    bool m_bFitWhenShown = false;
    SCameraOperator m_cameraOperator;

    // Picking.
    QVector<ISelectable*> m_hoverCandidates;
    qint64 m_nHoverIndex = -1;
    DVector3D m_pointPosition;
    QString m_pointOwner;
    // The selectable (none when the drawable has no owner) and the simulation of the point found.
    const ISelectable* m_pPointSelectable = nullptr;
    qint64 m_nPointSimulationId = -1;
    IVector3D m_pointIJK;
    QString m_pointName;
    double m_dPointValue;
    QString m_pointValueText;
    bool m_bPointFound = false;
    qint64 m_nGrabbedAnnotationId = -1;

    // Drawing and images.
    std::unique_ptr<QOpenGLTexture> m_pColormapTexture;
    std::unique_ptr<QOpenGLFramebufferObject> m_pImageFramebuffer;
    bool m_bImageMode = false;
    QBrush m_imageBackground;
    bool m_bImageAxes = false;
    bool m_bImageAnnotations = false;
    bool m_bImageScaling = false;
    QSize m_imageSize{0, 0};
    // The context, and the surface it is made current on while the widget has no window.
    std::shared_ptr<QOpenGLContext> m_pContext;
    std::unique_ptr<QOffscreenSurface> m_pOffscreenSurface;
    // The picture last painted, which the window shows; whether it shows the scene as last
    // asked for (not after the widget was hidden); whether a draw was asked for since it was
    // painted; whether an exposure is being painted. A paint the window system or a layout asks
    // for shows the picture unless it is missing, old or of another size.
    std::unique_ptr<QOpenGLFramebufferObject> m_pFrame;
    bool m_bFrameCurrent = false;
    bool m_bDrawAsked = true;
    bool m_bExposing = false;
    qint64 m_nDrawnFrames = 0;
    // Whether initializeGL succeeded.
    bool m_bGLReady = false;
};
