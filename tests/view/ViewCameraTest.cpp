// The camera of the view widget: window arithmetic, fits, resize, the camera
// record and its bytes, the axis operations and the motion of held keys.

#include "view/CViewWidgetTest.h"

#include "common/QtPrinters.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"

#include <QSignalSpy>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

namespace
{
// The eye-space image of a world direction under a view matrix.
QVector3D eye(const QMatrix4x4& view, const QVector3D& direction)
{
    return view.mapVector(direction);
}

void expectVector(const QVector3D& actual, const QVector3D& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6);
    EXPECT_NEAR(actual.z(), expected.z(), 1e-6);
}
} // namespace

using ViewCameraTest = CViewWidgetTest;

TEST_F(ViewCameraTest, ZoomStepsShrinkTheWindowAboutTheCentreOrAPoint)
{
    EXPECT_WINDOW(window(), -2, 2, 2, -2);
    SCameraOperator zoom;
    zoom.m_dZoom = 0.9; // truncates to no step
    m_pView->SlotCameraChange(CameraZoom, zoom);
    EXPECT_WINDOW(window(), -2, 2, 2, -2);
    zoom.m_dZoom = 1.0;
    m_pView->SlotCameraChange(CameraZoom, zoom);
    EXPECT_WINDOW(window(), -1.8, 1.8, 1.8, -1.8);

    // A point keeps its place in the window: (1, -1) lies at 0.777... of the width and 0.222... of the height.
    const QPointF point(1.0, -1.0);
    const double fx = (point.x() + 1.8) / 3.6;
    const double fy = (point.y() + 1.8) / 3.6;
    m_pView->zoomInOut(-1, point);
    const QVector<double> w = window();
    EXPECT_NEAR((point.x() - w[0]) / (w[1] - w[0]), fx, 1e-12);
    EXPECT_NEAR((point.y() - w[3]) / (w[2] - w[3]), fy, 1e-12);
    EXPECT_NEAR(w[1] - w[0], 3.6 * 1.1, 1e-12);
}

TEST_F(ViewCameraTest, AFitOfAShownViewLeavesTheBoxHalfALineInsideIt)
{
    if (!showView(800, 400))
        GTEST_SKIP() << "no OpenGL context";
    // The widget pixel (x to the right, y down) of an eye point.
    const auto pixel = [this](double x, double y) {
        const QVector<double> w = window();
        return QPointF((x - w[0]) / (w[1] - w[0]) * 800.0, (w[2] - y) / (w[2] - w[3]) * 400.0);
    };
    const struct
    {
        double thickness;
        double band; // pixels between the box and the view's edges on the limiting side
        DVector3D minimum, maximum;
        bool wide;
    } cases[] = {
        {2.0, 1.0, {-3, 0, 0}, {5, 1, 0}, true},
        {2.0, 1.0, {1, 1, 0}, {2, 4, 0}, false},
        {0.5, 0.5, {-3, 0, 0}, {5, 1, 0}, true},
        {6.0, 3.0, {1, 1, 0}, {2, 4, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("line %1, %2").arg(c.thickness).arg(c.wide ? "wide" : "tall").toStdString());
        Preferences()->m_dLineThickness = c.thickness;
        m_pView->zoomToFit(c.minimum, c.maximum);
        const QPointF low = pixel(c.minimum.x, c.minimum.y);
        const QPointF high = pixel(c.maximum.x, c.maximum.y);
        EXPECT_NEAR(low.x() + high.x(), 800.0, 1e-6);
        EXPECT_NEAR(low.y() + high.y(), 400.0, 1e-6);
        EXPECT_NEAR(c.wide ? low.x() : high.y(), c.band, 1e-6);
        EXPECT_GT(c.wide ? high.y() : low.x(), c.band);
        EXPECT_NEAR((window()[1] - window()[0]) / (window()[2] - window()[3]), 2.0, 1e-12);
    }
}

TEST_F(ViewCameraTest, ZoomingStopsWhereTheProjectionCouldNoLongerDrawTheWindow)
{
    if (!showView(800, 400))
        GTEST_SKIP() << "no OpenGL context";
    const auto expectDrawn = [this] {
        const QVector<double> w = window();
        SCOPED_TRACE(QString("window %1 %2 %3 %4")
                         .arg(w[0], 0, 'g', 17)
                         .arg(w[1], 0, 'g', 17)
                         .arg(w[2], 0, 'g', 17)
                         .arg(w[3], 0, 'g', 17)
                         .toStdString());
        ASSERT_GT(w[1] - w[0], 0.0);
        EXPECT_NEAR((w[1] - w[0]) / (w[2] - w[3]), 2.0, 1e-9);
        // The projection puts the window's corners on the corners of the picture: nothing stretched.
        const QMatrix4x4 projection = m_pView->getCamera().m_projectionMatrix;
        const QVector3D low = projection.map(QVector3D(float(w[0]), float(w[3]), 0.0f));
        const QVector3D high = projection.map(QVector3D(float(w[1]), float(w[2]), 0.0f));
        EXPECT_NEAR(low.x(), -1.0, 0.01);
        EXPECT_NEAR(low.y(), -1.0, 0.01);
        EXPECT_NEAR(high.x(), 1.0, 0.01);
        EXPECT_NEAR(high.y(), 1.0, 0.01);
    };
    // Far from the origin single precision runs out first: a box about (1002, 1000.5).
    m_pView->zoomToFit(DVector3D(1000, 999, 0), DVector3D(1004, 1002, 0));
    for (int step = 0; step < 400; ++step)
        m_pView->zoomInOut(1, QPointF(999999, 999999));
    expectDrawn();
    EXPECT_LT(window()[1] - window()[0], 0.1);
    EXPECT_NEAR((window()[0] + window()[1]) / 2.0, 1002.0, 1e-9);
    // About the origin the window stops short of the smallest numbers; zoomed out, of the largest.
    m_pView->zoomToFit(DVector3D(-2, -1.5, 0), DVector3D(2, 1.5, 0));
    for (int step = 0; step < 8000; ++step)
        m_pView->zoomInOut(1, QPointF(999999, 999999));
    expectDrawn();
    for (int step = 0; step < 16000; ++step)
        m_pView->zoomInOut(-1, QPointF(999999, 999999));
    expectDrawn();
    EXPECT_TRUE(std::isfinite(window()[1]));

    // A fit brings the box back; a camera whose window cannot be drawn keeps the window.
    m_pView->zoomToFit(DVector3D(0, 0, 0), DVector3D(4, 3, 0));
    const QVector<double> fitted = window();
    EXPECT_NEAR(fitted[2] - fitted[3], 3.0 * 400.0 / 398.0, 1e-9);
    SCamera damaged = m_pView->getCamera();
    damaged.m_size = QSizeF(0, 0);
    damaged.m_viewMatrix.rotate(90.0f, 0.0f, 0.0f, 1.0f);
    m_pView->setCamera(damaged, 1);
    EXPECT_WINDOW(window(), fitted[0], fitted[1], fitted[2], fitted[3]);
    EXPECT_EQ(m_pView->getCamera().m_viewMatrix, damaged.m_viewMatrix);
}

TEST_F(ViewCameraTest, ResizeKeepsUnitsPerPixel)
{
    if (!showView(800, 400))
        GTEST_SKIP() << "no OpenGL context";
    EXPECT_WINDOW(window(), -2, 2, 1, -1);
    m_pView->resize(400, 400);
    QApplication::processEvents();
    EXPECT_WINDOW(window(), -1, 1, 1, -1);
    SCameraOperator zoom;
    m_pView->SlotCameraChange(CameraZoom, zoom);
    EXPECT_WINDOW(window(), -0.9, 0.9, 0.9, -0.9);
}

TEST_F(ViewCameraTest, RubberBandZoomNeedsFourPixelsEachWay)
{
    if (!showView(400, 400))
        GTEST_SKIP() << "no OpenGL context";
    QSignalSpy modes(m_pView.get(), &COpenGLDrawer::SignalMode);
    m_pView->zoomRubberBand(QRect(100, 100, 3, 200));
    EXPECT_WINDOW(window(), -2, 2, 2, -2);
    EXPECT_EQ(modes.count(), 1);
    // 4 x 200 pixels: the box is taller than the widget's aspect, so its height fills the window.
    m_pView->zoomRubberBand(QRect(100, 100, 4, 200));
    const double cx = -2 + 4.0 * 102 / 400;
    EXPECT_WINDOW(window(), cx - 1, cx + 1, 1, -1);
    EXPECT_EQ(modes.count(), 2);
}

TEST_F(ViewCameraTest, FitsKeepTheAspectAndIgnoreFlatBoxes)
{
    m_pView->zoomToFit(DVector3D(0, 0, 0), DVector3D(1, 0, 0)); // a line along x
    m_pView->zoomToFit(DVector3D(1, 1, 1), DVector3D(1, 1, 1)); // a point
    m_pView->zoomToFit(DVector3D(DBL_MAX, DBL_MAX, DBL_MAX), DVector3D(-DBL_MAX, -DBL_MAX, -DBL_MAX));
    EXPECT_WINDOW(window(), -2, 2, 2, -2);
    m_pView->zoomToFit(DVector3D(0, 0, 0), DVector3D(2, 1, 5));
    EXPECT_WINDOW(window(), -0, 2, 1.5, -0.5);

    // Fitting the drawables of the view's selectables; the hidden one does not count.
    addPoint(DVector3D(-3, 0, 0));
    addPoint(DVector3D(5, 2, 0));
    addPoint(DVector3D(50, 50, 0));
    m_Points.back()->setVisible(false);
    m_pView->zoomToDrawables();
    EXPECT_WINDOW(window(), -3, 5, 5, -3);
    // Fitting the selection of the active simulation.
    m_Selectables[0]->m_bSelected = true;
    m_Selectables[2]->m_bSelected = true;
    m_pView->zoomToSelection();
    EXPECT_WINDOW(window(), -3, 5, 5, -3); // a single visible point has no extent
    m_Selectables[1]->m_bSelected = true;
    addPoint(DVector3D(-3, 4, 0))->m_bSelected = true;
    m_pView->zoomToSelection();
    EXPECT_WINDOW(window(), -3, 5, 6, -2);
}

TEST_F(ViewCameraTest, FitsTakeTheDrawablesAsDrawnUnderEachOfTheSimulationsTransformations)
{
    // Drawn twice, the second time moved by 10 in x (as a display extension draws a copy).
    QMatrix4x4 moved;
    moved.translate(10, 0, 0);
    SimulationManager()->setViewSimulationTransformationList(1, m_nSimulationId, {QMatrix4x4(), moved});
    addPoint(DVector3D(-3, 0, 0));
    addPoint(DVector3D(5, 2, 0))->m_bSelected = true;
    addPoint(DVector3D(5, 1, 0))->m_bSelected = true;
    m_pView->zoomToDrawables();
    EXPECT_WINDOW(window(), -3, 15, 10, -8);
    // The selection's two points and their copies: x from 5 to 15.
    m_pView->zoomToSelection();
    EXPECT_WINDOW(window(), 5, 15, 6.5, -3.5);
}

TEST_F(ViewCameraTest, SetCameraKeepsTheWidthTheHeightOrTheMatchingSide)
{
    m_pView->resize(400, 200);
    SCamera camera;
    camera.m_center = QPointF(1, 2);
    camera.m_size = QSizeF(10, 10);
    camera.m_viewport = QRect(0, 0, 300, 300);
    m_pView->setCamera(camera, 1);
    EXPECT_WINDOW(window(), -4, 6, 4.5, -0.5);
    m_pView->setCamera(camera, 2);
    EXPECT_WINDOW(window(), -9, 11, 7, -3);
    m_pView->setCamera(camera, -1); // widget 2:1 is wider than the square viewport: the width is kept
    EXPECT_WINDOW(window(), -4, 6, 4.5, -0.5);
    camera.m_viewport = QRect(0, 0, 600, 200);
    m_pView->setCamera(camera, -1);
    EXPECT_WINDOW(window(), -9, 11, 7, -3);
}

TEST_F(ViewCameraTest, ACameraGivenBeforeTheFirstSizeWaitsForIt)
{
    SCamera camera;
    camera.m_center = QPointF(3, 3);
    camera.m_size = QSizeF(6, 6);
    m_pView->resize(0, 0);
    m_pView->setCamera(camera, 1);
    EXPECT_WINDOW(window(), -2, 2, 2, -2);
    if (!showView(300, 150))
        GTEST_SKIP() << "no OpenGL context";
    EXPECT_WINDOW(window(), 0, 6, 4.5, 1.5);
}

TEST_F(ViewCameraTest, ACameraGivenBeforeTheFirstResizeIsTheOneShown)
{
    // A camera still waiting for a size does not come back over one given once the view has
    // a size, and the first resize, to that size, leaves the given window as it is.
    SCamera older;
    older.m_center = QPointF(3, 3);
    older.m_size = QSizeF(6, 6);
    m_pView->resize(0, 0);
    m_pView->setCamera(older, 1);
    m_pView->resize(300, 150);
    SCamera given;
    given.m_center = QPointF(-1, 1);
    given.m_size = QSizeF(4, 4);
    m_pView->setCamera(given, 1);
    EXPECT_WINDOW(window(), -3, 1, 2, 0);
    if (!showView(300, 150))
        GTEST_SKIP() << "no OpenGL context";
    EXPECT_WINDOW(window(), -3, 1, 2, 0);
}

TEST_F(ViewCameraTest, CameraBytesHoldTheFieldsAtFixedOffsets)
{
    SCamera camera;
    camera.m_viewMatrix.rotate(30, 0, 0, 1);
    camera.m_viewMatrix.translate(1, 2, 3);
    camera.m_center = QPointF(0.5, -1.25);
    camera.m_size = QSizeF(8, 4);
    camera.m_viewport = QRect(0, 0, 640, 320);
    const QByteArray bytes = camera.saveToByteArray();
    ASSERT_EQ(bytes.size(), 304);
    EXPECT_EQ(SCamera().saveToByteArray().size(), 304);

    CByteReader reader(bytes);
    double value = 0;
    for (int i = 0; i < 16; ++i) { // identity projection, row by row
        ASSERT_TRUE(reader.read(value));
        EXPECT_EQ(value, i % 5 == 0 ? 1.0 : 0.0);
    }
    for (int i = 0; i < 16; ++i) {
        ASSERT_TRUE(reader.read(value));
        EXPECT_EQ(value, double(camera.m_viewMatrix(i / 4, i % 4)));
    }
    qint32 rect[4];
    for (qint32& v : rect)
        reader.read(v);
    EXPECT_EQ(QVector<qint32>(rect, rect + 4), (QVector<qint32>{0, 0, 639, 319}));
    double tail[4];
    for (double& v : tail)
        reader.read(v);
    EXPECT_EQ(QVector<double>(tail, tail + 4), (QVector<double>{0.5, -1.25, 8, 4}));
    // Big-endian: the first double (1.0) starts with 0x3F 0xF0.
    EXPECT_EQ(bytes.left(2), QByteArray("\x3F\xF0"));

    SCamera loaded;
    ASSERT_TRUE(loaded.loadFromByteArray(bytes));
    EXPECT_EQ(loaded.m_viewMatrix, camera.m_viewMatrix);
    EXPECT_EQ(loaded.m_center, camera.m_center);
    EXPECT_EQ(loaded.m_size, camera.m_size);
    EXPECT_EQ(loaded.m_viewport, camera.m_viewport);
}

TEST_F(ViewCameraTest, DamagedCameraBytesAreRefused)
{
    SCamera good;
    good.m_center = QPointF(7, 7);
    const QByteArray bytes = good.saveToByteArray();
    // The bytes with one field replaced.
    auto with = [&](int offset, auto value) {
        CByteWriter writer;
        writer << value;
        QByteArray damaged = bytes;
        damaged.replace(offset, writer.bytes().size(), writer.bytes());
        return damaged;
    };
    const QByteArray cases[] = {
        QByteArray(),
        bytes.left(303),
        bytes + QByteArray(1, '\0'),
        with(288, 0.0),                                      // no width
        with(296, -1.0),                                     // negative height
        with(272, std::numeric_limits<double>::quiet_NaN()), // centre not a number
        with(128, std::numeric_limits<double>::infinity()),  // view matrix
        with(264, qint32(-1)),                               // viewport right before its left
        with(268, qint32(-1)),                               // viewport bottom above its top
        with(256, qint32(INT_MIN)),                          // viewport left whose width overflows
        with(260, qint32(INT_MIN)),                          // viewport top whose height overflows
        with(264, qint32(INT_MAX)),                          // viewport wider than any pane
        with(272, 1e165),                                    // centre whose window is one float wide
        with(280, -1e40),                                    // centre beyond what a float holds
        with(288, 1e300),                                    // width beyond what a float holds
        with(296, 1e-40),                                    // height below what a float resolves
        with(272, 1e12),                                     // centre too far for a window one wide
    };
    for (const QByteArray& damaged : cases) {
        SCamera camera;
        camera.m_center = QPointF(1, 2);
        EXPECT_FALSE(camera.loadFromByteArray(damaged));
        EXPECT_EQ(camera.m_center, QPointF(1, 2));
    }
    // Far but showable windows load.
    for (const QByteArray& far : {with(288, 1e25), with(256, qint32(-5000)), with(272, 1e5)}) {
        SCamera camera;
        EXPECT_TRUE(camera.loadFromByteArray(far));
    }
}

TEST_F(ViewCameraTest, AlignedViewsAndQuarterTurns)
{
    SCameraOperator op;
    op.AlignAxis(Z, 1);
    expectVector(eye(op.m_matrix, QVector3D(1, 0, 0)), QVector3D(1, 0, 0));
    expectVector(eye(op.m_matrix, QVector3D(0, 1, 0)), QVector3D(0, 1, 0));
    op.AlignAxis(X, -1);
    expectVector(eye(op.m_matrix, QVector3D(0, -1, 0)), QVector3D(1, 0, 0)); // -Y to the right
    expectVector(eye(op.m_matrix, QVector3D(0, 0, 1)), QVector3D(0, 1, 0));  // Z up
    expectVector(eye(op.m_matrix, QVector3D(-1, 0, 0)), QVector3D(0, 0, 1)); // the viewer on the -X side
    op.AlignAxis(Y, 1);
    expectVector(eye(op.m_matrix, QVector3D(0, 0, 1)), QVector3D(1, 0, 0));
    expectVector(eye(op.m_matrix, QVector3D(1, 0, 0)), QVector3D(0, 1, 0));

    // Operation 1 applies the matrix.
    m_pView->SlotCameraChange(CameraMatrix, op);
    EXPECT_EQ(m_pView->getCamera().m_viewMatrix, op.m_matrix);

    QMatrix4x4 view;
    const QMatrix4x4 before = op.m_matrix;
    op.RotateView(view, 2);
    EXPECT_EQ(op.m_matrix, before);
    EXPECT_TRUE(view.isIdentity());
    op.RotateView(view, 1);
    expectVector(eye(op.m_matrix, QVector3D(1, 0, 0)), QVector3D(0, 1, 0));
    EXPECT_EQ(op.m_matrix, view);
}

TEST_F(ViewCameraTest, LinkedOperationsPanAndTurnAboutTheGivenCentre)
{
    // Pan by widget fractions: 10 % of the width at the default sensitivity is 0.005 of the window.
    SCameraOperator pan;
    pan.m_delta = QPointF(1.0, 2.0);
    m_pView->SlotCameraChange(CameraPan, pan);
    EXPECT_WINDOW(window(), -2.02, 1.98, 2.04, -1.96);

    // Rotate 90 degrees about the screen up axis through (1, 0, 0): the origin moves to (1, 0, 1).
    SCameraOperator turn;
    turn.m_delta = QPointF(1.0, 0.0);
    turn.m_dAngle = 90.0;
    turn.m_center = DVector3D(1, 0, 0);
    m_pView->SlotCameraChange(CameraRotate, turn);
    expectVector(m_pView->getCamera().m_viewMatrix.map(QVector3D(0, 0, 0)), QVector3D(1, 0, 1));

    // Screen rotation turns about the receiver's own centre, not the operator's.
    m_pView->SlotCameraChange(CameraMatrix, SCameraOperator());
    m_pView->setRotationCenter(DVector3D(0, 1, 0));
    SCameraOperator screen;
    screen.m_nScreenAxis = 2;
    screen.m_dScreenAngle = 180.0;
    screen.m_center = DVector3D(5, 5, 5);
    m_pView->SlotCameraChange(CameraRotateScreen, screen);
    expectVector(m_pView->getCamera().m_viewMatrix.map(QVector3D(0, 0, 0)), QVector3D(0, 2, 0));
}

TEST_F(ViewCameraTest, HeldPanKeysSendFractionsThatLinkedViewsReadBack)
{
    if (!showView(400, 200))
        GTEST_SKIP() << "no OpenGL context";
    COpenGLDrawer linked;
    linked.resize(400, 200);
    QSignalSpy changes(m_pView.get(), &COpenGLDrawer::SignalCameraChange);
    QObject::connect(m_pView.get(), &COpenGLDrawer::SignalCameraChange, &linked, &COpenGLDrawer::SlotCameraChange);
    linked.setCamera(m_pView->getCamera(), 1);
    QTest::keyPress(m_pView.get(), Qt::Key_Left, Qt::ControlModifier);
    m_pView->SlotTimerUpdate();
    QTest::keyRelease(m_pView.get(), Qt::Key_Left, Qt::ControlModifier);
    ASSERT_GE(changes.count(), 1);
    EXPECT_EQ(changes.last().at(0).value<CameraOperator_e>(), CameraPan);
    // One tick moves the window left by 0.02 * 0.1 of its width; the linked view follows exactly.
    const QVector<double> own = window();
    EXPECT_LT(own[0], -2.0);
    EXPECT_NEAR(linked.getCamera().m_center.x(), m_pView->getCamera().m_center.x(), 1e-12);
    EXPECT_NEAR(linked.getCamera().m_center.y(), m_pView->getCamera().m_center.y(), 1e-12);

    // Keyboard rotation sends the axis from the rows and the sender's rotation centre.
    m_pView->setRotationCenter(DVector3D(0, 0, 1));
    QMatrix4x4 tilted;
    tilted.rotate(40, 1, 1, 0);
    SCameraOperator matrix;
    matrix.m_matrix = tilted;
    m_pView->SlotCameraChange(CameraMatrix, matrix);
    linked.SlotCameraChange(CameraMatrix, matrix);
    changes.clear();
    QTest::keyPress(m_pView.get(), Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    m_pView->SlotTimerUpdate();
    QTest::keyRelease(m_pView.get(), Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_GE(changes.count(), 1);
    const SCameraOperator sent = changes.first().at(1).value<SCameraOperator>();
    EXPECT_EQ(changes.first().at(0).value<CameraOperator_e>(), CameraRotate);
    EXPECT_EQ(sent.m_center, DVector3D(0, 0, 1));
    EXPECT_NEAR(sent.m_dAngle, 0.04 * 0.1 * 100, 1e-12);
    const QMatrix4x4 own2 = m_pView->getCamera().m_viewMatrix;
    const QMatrix4x4 theirs = linked.getCamera().m_viewMatrix;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(own2.constData()[i], theirs.constData()[i], 1e-6);
}
