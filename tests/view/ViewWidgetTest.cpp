// The view widget's painting: GL start-up and its failure, the pass order of
// the drawables, the overlays and off-screen images.

#include "view/CViewWidgetTest.h"

#include "common/CScriptedPrompt.h"
#include "common/QtPrinters.h"
#include "data/memory/CMemoryManager.h"
#include "view/CLineDrawable.h"

#include <QHBoxLayout>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QPainter>

namespace
{
// A drawable that draws nothing and logs each Draw call as
// "name onTop lineWidth".
class CRecordingDrawable : public CDrawable
{
public:
    CRecordingDrawable(QStringList* log, const QString& name, qint64 simulationId, DisplayType_e type)
        : CDrawable(Shader_Surface, simulationId, 1, -1), m_pLog(log), m_Name(name)
    {
        // The display type decides which pass, and which place within it, the drawable gets.
        setDisplayType(type);
    }

    // Reads the line width and viewport back from GL, so the log shows the state the view had set
    // when it called. A context must be current.
    void Draw(bool onTop) override
    {
        QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
        float width = 0.0f;
        gl->glGetFloatv(GL_LINE_WIDTH, &width);
        // The bool is written as 0 or 1, so a drawable "wire" drawn on top with width 2 logs "wire
        // 1 2".
        m_pLog->append(QString("%1 %2 %3").arg(m_Name).arg(onTop).arg(double(width)));
        GLint viewport[4] = {};
        gl->glGetIntegerv(GL_VIEWPORT, viewport);
        // GL returns x, y, width and height in device pixels; index 2 is the width.
        m_ViewportWidths.append(viewport[2]);
    }
    // Leaves the limits as they were passed in, so the recorder has no extent of its own.
    void getDrawLimits(double*, double*, const QMatrix4x4&) const override {}
    void getGLIdPoint(CGLPoint*, DVector3D&, IVector3D&, QString&, double&, QString&) override {}

    // Borrowed from the fixture, which must keep the log alive as long as the drawable.
    QStringList* m_pLog;
    QString m_Name;
    // The width of the viewport of each draw.
    QVector<int> m_ViewportWidths;
};

// A test simulation that refuses the highlight (selection stays allowed).
class CPlainSimulation : public CTestSimulation
{
public:
    bool allowHighlight() const override { return false; }
};
} // namespace

// Pairs each recording drawable with a selectable that carries its selected and highlighted state,
// and collects the draw calls in one shared log.
class ViewWidgetTest : public CViewWidgetTest
{
protected:
    // A negative simulation id stands for the fixture's own simulation. The returned pointer is
    // borrowed; the fixture owns the drawable.
    CRecordingDrawable* add(const QString& name, DisplayType_e type, bool selected = false, bool highlighted = false,
                            qint64 simulationId = -1)
    {
        // Ids count up from 1 with the size of the list, so no two selectables added here share
        // one.
        m_Selectables.push_back(std::make_unique<CTestSelectable>(qint64(m_Selectables.size()) + 1, 1,
                                                                  simulationId < 0 ? m_nSimulationId : simulationId));
        m_Selectables.back()->m_bSelected = selected;
        m_Selectables.back()->m_bHighlighted = highlighted;
        m_Drawables.push_back(std::make_unique<CRecordingDrawable>(
            &m_Log, name, simulationId < 0 ? m_nSimulationId : simulationId, type));
        m_Drawables.back()->setSelectable(m_Selectables.back().get());
        return m_Drawables.back().get();
    }
    // A few rounds of the event loop: the paints asked for and those the window system sends.
    static void rounds()
    {
        // Five waits of 20 ms let chained events through, such as a layout that posts a paint.
        for (int round = 0; round < 5; ++round)
            QTest::qWait(20);
    }
    // The draw calls of one paint.
    QStringList paint()
    {
        // Pending paints run before the log is cleared; otherwise they could be counted along with
        // the grab's own draw.
        QApplication::processEvents();
        m_Log.clear();
        m_pView->grabFramebuffer();
        return m_Log;
    }
    // One overlay painted on black at the widget's size.
    QImage overlay(void (COpenGLDrawer::*draw)(QPainter&))
    {
        QImage image(m_pView->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            // The inner block ends the painter before the image is returned.
            QPainter painter(&image);
            // The overlay is called outside a paint here, so the view's context has to be made
            // current first.
            m_pView->makeCurrent();
            (m_pView.get()->*draw)(painter);
        }
        return image;
    }
    void TearDown() override
    {
        // The drawables hold plain pointers to their selectables and belong to a simulation of the
        // base fixture, so they go first.
        m_Drawables.clear();
        CViewWidgetTest::TearDown();
    }

    QStringList m_Log;
    std::vector<std::unique_ptr<CRecordingDrawable>> m_Drawables;
};

TEST_F(ViewWidgetTest, OpaqueByDisplayTypeThenTransparentThenSelectionThenHighlight)
{
    if (!showView(64, 64))
        GTEST_SKIP() << "no OpenGL context";
    add("shaded", DisplayType_Shaded);
    // Transparency outweighs the type: as an opaque node it would come first, but at 0.5 it is
    // drawn after the opaque ones.
    add("glass", DisplayType_Node)->setAlphaValue(0.5);
    add("node", DisplayType_Node);
    add("outline", DisplayType_Outline);
    add("hidden", DisplayType_Node)->setVisible(false);
    add("wire", DisplayType_Wireframe, true);
    add("face", DisplayType_Shaded, true);
    add("both", DisplayType_Wireframe, true, true);
    add("both shaded", DisplayType_ShadedWireframe, true, true);
    // Opaque drawables run node, outline, shaded wireframe, shaded, with equals in the order
    // added. Selected ones come again on top at width 2, highlighted ones last. "both" is selected
    // and highlighted yet drawn on top once, "face" appears in the opaque and the top pass, and
    // "hidden" is missing.
    EXPECT_EQ(paint(), (QStringList{"node 0 1", "outline 0 1", "both shaded 0 1", "shaded 0 1", "face 0 1", "glass 0 1",
                                    "wire 1 2", "face 1 2", "both 1 2", "both shaded 1 2"}));
}

TEST_F(ViewWidgetTest, ASimulationWithoutHighlightKeepsTheBaseWidth)
{
    if (!showView(64, 64))
        GTEST_SKIP() << "no OpenGL context";
    const qint64 plain = SimulationManager()->addSimulation(new CPlainSimulation, 1);
    // Both drawables are selected wireframes, so the simulation is the only difference between
    // them.
    add("plain", DisplayType_Wireframe, true, false, plain);
    add("own", DisplayType_Wireframe, true);
    // The refused highlight costs "plain" the wider line, not its place in the pass on top.
    EXPECT_EQ(paint(), (QStringList{"own 1 2", "plain 1 1"}));
}

TEST_F(ViewWidgetTest, EveryViewTransformationDrawsTheSimulationAgain)
{
    if (!showView(64, 64))
        GTEST_SKIP() << "no OpenGL context";
    add("a", DisplayType_Outline);
    QMatrix4x4 mirror;
    mirror.scale(-1, 1, 1);
    // Two transformations, the identity and a mirror in x, give two draws of the same drawable.
    SimulationManager()->setViewSimulationTransformationList(1, m_nSimulationId, {QMatrix4x4(), mirror});
    EXPECT_EQ(paint(), (QStringList{"a 0 1", "a 0 1"}));
    SimulationManager()->setViewSimulationTransformationList(1, m_nSimulationId, {});
    // An empty list means no draws at all, not one untransformed draw.
    EXPECT_EQ(paint(), QStringList());
}

TEST_F(ViewWidgetTest, StartsGLAndNamesTheDriver)
{
    if (!showView(64, 64))
        GTEST_SKIP() << "no OpenGL context";
    EXPECT_FALSE(g_sOpenGLVendor.isEmpty());
    // Still the fixture's starting value: starting GL asked for no exit.
    EXPECT_EQ(m_nExitStatus, -1);
    const QString info = m_pView->getSystemInfo();
    EXPECT_TRUE(info.startsWith("System Info:\nSystem Version: "));
    EXPECT_TRUE(info.contains("\nOpenGL Vendor: " + g_sOpenGLVendor + "\n"));
    EXPECT_TRUE(info.contains("\nOpenGL Shader Version: "));
}

TEST_F(ViewWidgetTest, AMissingGLVersionEndsTheProcessWithAFailureStatus)
{
    struct SCase
    {
        const char* version;
        const char* shaderVersion;
        const char* text;
    };
    const SCase cases[] = {{"", "1.20", "Invalid OpenGL Version"}, {"2.1", "", "Invalid OpenGL Shader Version"}};
    // Each case leaves one of the two versions blank. The status and the prompt are reset in every
    // round so that nothing carries over.
    for (const SCase& c : cases) {
        m_nExitStatus = -1;
        TestPrompt().clear();
        // The versions are passed in as text, so the failure can be tested without a context.
        EXPECT_FALSE(m_pView->checkOpenGLVersions(c.version, c.shaderVersion));
        EXPECT_EQ(m_nExitStatus, 1);
        // An assertion, because lastCall below needs a call to read.
        ASSERT_EQ(TestPrompt().calls().size(), 1);
        EXPECT_EQ(TestPrompt().lastCall().title, QString("Error!"));
        EXPECT_EQ(TestPrompt().lastCall().text, QString(c.text));
    }
    m_nExitStatus = -1;
    EXPECT_TRUE(m_pView->checkOpenGLVersions("4.5", "4.50"));
    EXPECT_EQ(m_nExitStatus, -1);
}

TEST_F(ViewWidgetTest, OnlyIntelDriversGetShortStrips)
{
    // The match is on "Intel" with a blank after it, at the start and in this case. "Intel" alone
    // lacks the blank, "Mesa Intel " has it later and "intel " differs in case, so these get the
    // largest 32-bit integer, in effect no limit.
    EXPECT_EQ(COpenGLDrawer::maxStripForVendor("Intel Open Source Technology Center"), 24);
    EXPECT_EQ(COpenGLDrawer::maxStripForVendor("Intel"), 2147483647);
    EXPECT_EQ(COpenGLDrawer::maxStripForVendor("Mesa Intel "), 2147483647);
    EXPECT_EQ(COpenGLDrawer::maxStripForVendor("intel "), 2147483647);
}

TEST_F(ViewWidgetTest, ScaleBarUnitsAndPlace)
{
    struct SCase
    {
        double d;
        double unit;
        qint64 count;
    };
    // The count is of marks, with the one at zero included: 4.99 gives unit 1 and marks 0 to 4, so
    // the bar spans 4 units. 10 keeps unit 1 with 10 marks, and 50 goes to unit 10 with 5.
    const SCase cases[] = {{4.99, 1, 5}, {10, 1, 10}, {50, 10, 5}, {0.3, 0.1, 3}, {1, 1, 2}};
    for (const SCase& c : cases) {
        double unit = 0;
        qint64 count = 0;
        COpenGLDrawer::scaleBarStep(c.d, &unit, &count);
        EXPECT_DOUBLE_EQ(unit, c.unit) << c.d;
        EXPECT_EQ(count, c.count) << c.d;
    }

    // The step sizes above need no context and are checked even where the drawing is skipped.
    if (!showView(600, 300))
        GTEST_SKIP() << "no OpenGL context";
    SCamera camera = m_pView->getCamera();
    // 10 units over 600 pixels make 60 pixels a unit, and 10 x 5 has the widget's own proportion.
    camera.m_size = QSizeF(10, 5);
    m_pView->setCamera(camera, 1);
    const QImage image = overlay(&COpenGLDrawer::drawScaling);
    const QRgb axes = Preferences()->m_AxesColor.rgb();
    // 4 units of the 4.99 over half the widget: 240 pixels from x 150 at y 270.
    EXPECT_EQ(image.pixel(150, 270), axes);
    EXPECT_EQ(image.pixel(300, 270), axes);
    EXPECT_EQ(image.pixel(389, 270), axes);
    EXPECT_NE(image.pixel(392, 270), axes);
    // The bar is one pixel thick, and x 300 lies between the ticks at 270 and 330.
    EXPECT_NE(image.pixel(300, 271), axes);
    EXPECT_EQ(image.pixel(150, 272), axes); // the first tick
}

TEST_F(ViewWidgetTest, AxisCrossArmsFromTheCorner)
{
    if (!showView(900, 600))
        GTEST_SKIP() << "no OpenGL context";
    const QImage image = overlay(&COpenGLDrawer::drawAxes);
    const QRgb axes = Preferences()->m_AxesColor.rgb();
    // The corner lies the arm length plus 10 from the left and bottom edges: 40 + 10 gives x 50
    // and y 600 - 50.
    EXPECT_EQ(image.pixel(50, 550), axes);
    EXPECT_EQ(image.pixel(89, 550), axes); // X arm, 40 pixels
    EXPECT_NE(image.pixel(93, 550), axes);
    // 40 pixels counted from row 550 upwards end at row 511.
    EXPECT_EQ(image.pixel(50, 511), axes); // Y arm, upwards
    EXPECT_NE(image.pixel(50, 506), axes);
    // The column left of the Y arm stays black, so the arm is one pixel wide on that side.
    EXPECT_NE(image.pixel(49, 540), axes);
}

TEST_F(ViewWidgetTest, ImagesHaveTheScaledSizeAndLeaveTheWidgetAsItWas)
{
    if (!showView(301, 201))
        GTEST_SKIP() << "no OpenGL context";
    // Moves the camera away from its default, so that a reset instead of a restore would be
    // noticed.
    m_pView->zoomInOut(1, QPointF(0.25, 0.5));
    const SCamera before = m_pView->getCamera();
    const QImage image = m_pView->createImage(1.5, 2, false, false, false);
    ASSERT_FALSE(image.isNull());
    // Sizes are cut, not rounded: 301 x 1.5 is 451.5 and 201 x 1.5 is 301.5. The odd widget size
    // is there to show this.
    EXPECT_EQ(image.size(), QSize(451, 301));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    // The middle of the image is as transparent as its corner, since background 2 paints nothing
    // and there is no drawable.
    EXPECT_EQ(qAlpha(image.pixel(225, 150)), 0);
    EXPECT_EQ(m_pView->size(), QSize(301, 201));
    const SCamera after = m_pView->getCamera();
    EXPECT_EQ(after.m_center, before.m_center);
    EXPECT_EQ(after.m_size, before.m_size);
    EXPECT_EQ(after.m_viewMatrix, before.m_viewMatrix);
    // The scale is a shared preference, so one left at 1.5 would also affect later drawing on the
    // screen.
    EXPECT_EQ(Preferences()->m_dDrawingScale, 1.0);

    // Background 1 is background colour 3, solid; the axis cross comes on request.
    const QImage white = m_pView->createImage(1.0, 1, true, false, false);
    ASSERT_EQ(white.size(), QSize(301, 201));
    EXPECT_EQ(white.pixel(150, 20), Preferences()->getBackgroundColor(3).rgba());
    // Arms of 13 pixels plus the margin of 10 put the corner at (23, 178); this pixel lies 5 along
    // the X arm.
    EXPECT_EQ(white.pixel(13 + 10 + 5, 201 - 13 - 10), Preferences()->m_AxesColor.rgba());

    // No image beyond what the driver can hold.
    EXPECT_TRUE(m_pView->createImage(1e6, 2, false, false, false).isNull());
    // 301 x 0.001 comes to less than one pixel, so there is no image to make.
    EXPECT_TRUE(m_pView->createImage(0.001, 2, false, false, false).isNull());
    EXPECT_EQ(m_pView->size(), QSize(301, 201));
}

TEST_F(ViewWidgetTest, ImagesDrawTheSceneWithLinesScaled)
{
    if (!showView(40, 40))
        GTEST_SKIP() << "no OpenGL context";
    // Without the axis cross the line is the only thing drawn in the row that is counted.
    Preferences()->m_bShowAxes = false;
    CLineDrawable line(m_nSimulationId, 1, -1);
    line.setPoint(0, DVector3D(-1, -2, 0));
    line.setPoint(1, DVector3D(-1, 2, 0));
    line.setWireframeColor(Qt::green);
    const QImage image = m_pView->createImage(2.0, 2, false, false, false);
    ASSERT_EQ(image.size(), QSize(80, 80));
    // The line at eye x -1 lies at a quarter of the width; its width is doubled.
    int green = 0;
    // Only solid green pixels count, so an edge blended with the transparent background would not.
    for (int x = 0; x < 80; ++x)
        if (qGreen(image.pixel(x, 40)) > 200 && qAlpha(image.pixel(x, 40)) == 255)
            ++green;
    EXPECT_EQ(green, 2);
    // One of the two must be column 20: eye x -1 is 1 of the 4 units from the left, and 80 / 4 is
    // 20.
    EXPECT_GT(qGreen(image.pixel(20, 40)), 200);
}

TEST_F(ViewWidgetTest, TheScreenShowsTheBackgroundTheSceneAndTheAxisCross)
{
    if (!showView(200, 100))
        GTEST_SKIP() << "no OpenGL context";
    Preferences()->m_BackgroundBrush = QBrush(QColor(10, 20, 30));
    Preferences()->m_bShowAxes = true;
    Preferences()->m_bShowScaling = false;
    // The window is x -2..2, y -1..1: eye x 1.01 is the centre of pixel column 150.
    CLineDrawable line(m_nSimulationId, 1, -1);
    // A pixel is 0.02 units wide, so 1.01 falls at 150.5, the middle of a column. At 1.00 the line
    // would lie on the border of two columns.
    line.setPoint(0, DVector3D(1.01, -1, 0));
    line.setPoint(1, DVector3D(1.01, 1, 0));
    line.setWireframeColor(Qt::green);
    const QImage image = m_pView->grabFramebuffer();
    ASSERT_EQ(image.size(), QSize(200, 100));
    EXPECT_EQ(image.pixel(60, 10), qRgb(10, 20, 30));
    auto isGreen = [](QRgb pixel) { return qGreen(pixel) > 200 && qRed(pixel) < 50 && qBlue(pixel) < 50; };
    int green = 0;
    // Ten columns on either side are searched, so a line that is too wide or doubled would raise
    // the count.
    for (int x = 140; x < 160; ++x)
        if (isGreen(image.pixel(x, 30)))
            ++green;
    EXPECT_EQ(green, 1);
    EXPECT_TRUE(isGreen(image.pixel(150, 30)));
    // The cross: arms of 6 pixels from (16, 84); the X arm runs to the right.
    EXPECT_EQ(image.pixel(19, 84), Preferences()->m_AxesColor.rgb());
    // Left of the corner the background shows, so the arm does not run through it.
    EXPECT_EQ(image.pixel(10, 84), qRgb(10, 20, 30));
}

// The free memory going back lets the renderer's kept frames go through clears of a frame of
// their own: the picture, the context current (the view's, or none) and its state stay as they were.
TEST_F(ViewWidgetTest, FreeMemoryGoingBackLeavesThePictureAndTheContextAsTheyWere)
{
    if (!showView(200, 100))
        GTEST_SKIP() << "no OpenGL context";
    Preferences()->m_BackgroundBrush = QBrush(QColor(10, 20, 30));
    CLineDrawable line(m_nSimulationId, 1, -1);
    line.setPoint(0, DVector3D(1.01, -1, 0));
    line.setPoint(1, DVector3D(1.01, 1, 0));
    line.setWireframeColor(Qt::green);
    const QImage before = m_pView->grabFramebuffer();
    QOpenGLContext* view = m_pView->context();
    // Handing memory back has to work in both situations and leave each as it was, including
    // having no context current.
    for (const bool current : {true, false}) {
        SCOPED_TRACE(current ? "the view's context current" : "no context current");
        m_pView->makeCurrent();
        QSurface* surface = view->surface();
        QOpenGLFunctions* gl = view->functions();
        gl->glEnable(GL_SCISSOR_TEST);
        // An uneven mask and an enabled scissor test are settings that clearing a frame would want
        // to change, so a missing restore shows up below.
        gl->glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
        GLint framebuffer = -1;
        // Starts at -1, which is no framebuffer's name, so a query that returned nothing would be
        // noticed.
        gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        if (!current)
            m_pView->doneCurrent();
        CMemoryManager::returnWorkingMemory();
        if (current) {
            EXPECT_EQ(QOpenGLContext::currentContext(), view);
            // The same context could have been left current on another surface, so the surface is
            // compared too.
            EXPECT_EQ(view->surface(), surface);
        } else {
            EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
            // The state can only be read with the context current. In this round makeCurrent also
            // binds the widget's framebuffer again.
            m_pView->makeCurrent();
        }
        GLint after = -1;
        gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &after);
        EXPECT_EQ(after, framebuffer);
        EXPECT_TRUE(gl->glIsEnabled(GL_SCISSOR_TEST));
        GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
        gl->glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        EXPECT_EQ(QVector<int>({mask[0], mask[1], mask[2], mask[3]}), QVector<int>({1, 0, 1, 0}));
        // Back to the usual state before drawing; otherwise the mask and the scissor would spoil
        // the picture and the next round.
        gl->glDisable(GL_SCISSOR_TEST);
        gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Draws the scene anew, so the comparison is not made with the picture kept from before.
        m_pView->Redraw(true);
        EXPECT_EQ(m_pView->grabFramebuffer(), before);
    }
}

TEST_F(ViewWidgetTest, AViewMadeAfterTheLastOneClosedPaintsWithTheSameContext)
{
    add("a", DisplayType_Outline);
    if (!showView(64, 64))
        GTEST_SKIP() << "no OpenGL context";
    // A QPointer turns null when its object is deleted, so the check after the reset shows that
    // the context outlived its last view.
    const QPointer<QOpenGLContext> first = m_pView->context();
    m_pView.reset();
    ASSERT_FALSE(first.isNull());
    auto next = std::make_unique<COpenGLDrawer>();
    // The drawable was made for view 1, so the new view needs that id to draw it.
    next->setViewId(1);
    next->resize(64, 64);
    next->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(next.get()));
    EXPECT_EQ(next->context(), first.data());
    // It paints as the first did.
    m_Log.clear();
    next->grabFramebuffer();
    EXPECT_EQ(m_Log, QStringList{"a 0 1"});
}

TEST_F(ViewWidgetTest, ShowingPaintsOnceAndAWidgetWithNothingChangingPaintsNoMore)
{
    // Added before the view is shown, so the first picture already contains it.
    add("a", DisplayType_Outline);
    if (!showView(64, 64))
        GTEST_SKIP() << "no OpenGL context";
    rounds();
    // The first picture is painted once.
    EXPECT_EQ(m_Log, QStringList{"a 0 1"});
    m_Log.clear();
    rounds();
    EXPECT_EQ(m_Log, QStringList());
    // A repaint asked for is one paint.
    m_pView->Redraw(false);
    // Redraw(false) only asks for a draw, which is made once the event loop runs.
    rounds();
    EXPECT_EQ(m_Log, QStringList{"a 0 1"});
}

TEST_F(ViewWidgetTest, APaintTheWindowAsksForShowsThePictureAndOnlyADrawAskedForDrawsTheScene)
{
    CRecordingDrawable* drawable = add("a", DisplayType_Outline);
    if (!showView(64, 64))
        GTEST_SKIP() << "no OpenGL context";
    rounds();
    m_Log.clear();
    // A layout, an uncovered region or a repaint of the widget shows the picture there is.
    m_pView->update();
    rounds();
    m_pView->repaint(0, 0, 10, 10);
    m_pView->repaint();
    rounds();
    EXPECT_EQ(m_Log, QStringList());
    // Each draw asked for is one, however many repaints come after it.
    m_pView->Redraw(true);
    // No events have run since the call: with true the draw is made before Redraw returns.
    EXPECT_EQ(m_Log, QStringList{"a 0 1"});
    m_pView->Redraw(false);
    m_pView->update();
    rounds();
    m_pView->repaint();
    // The log was not cleared in between: one entry is the draw made at once, the other the one
    // asked for, with the update and repaint after it adding none.
    EXPECT_EQ(m_Log, (QStringList{"a 0 1", "a 0 1"}));
    // A new size, and showing again after a hide, draw once.
    m_Log.clear();
    drawable->m_ViewportWidths.clear();
    m_pView->resize(80, 64);
    rounds();
    EXPECT_EQ(m_Log, QStringList{"a 0 1"});
    // GL counts device pixels, so a ratio of 1.5 would turn the width 80 into 120.
    EXPECT_EQ(drawable->m_ViewportWidths, QVector<int>{int(80 * m_pView->devicePixelRatioF())});
    m_Log.clear();
    m_pView->hide();
    m_pView->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pView.get()));
    rounds();
    EXPECT_EQ(m_Log, QStringList{"a 0 1"});
}

TEST_F(ViewWidgetTest, ADrawableMadeJustBeforeTheWindowIsExposedIsInTheNextPicture)
{
    add("a", DisplayType_Outline);
    if (!showView(64, 64))
        GTEST_SKIP() << "no OpenGL context";
    rounds();
    m_Log.clear();
    // A new drawable asks for a draw; the window system exposes the view before the draw is made,
    // its paint taking in the update asked for, and shows the picture there is: the draw asked
    // for still comes.
    add("b", DisplayType_Outline);
    m_pView->Redraw(false);
    // Drops the posted update so that the exposure below is what paints next, as if it had arrived
    // first.
    QCoreApplication::removePostedEvents(m_pView.get(), QEvent::UpdateRequest);
    QExposeEvent exposure(QRegion(QRect(QPoint(0, 0), m_pView->size())));
    // sendEvent delivers the exposure at once, before the event loop gets to the draw asked for.
    QCoreApplication::sendEvent(m_pView->windowHandle(), &exposure);
    rounds();
    // The number of draws is left open here; what counts is that the new drawable appears, and
    // that the view then falls quiet.
    EXPECT_TRUE(m_Log.contains("b 0 1")) << m_Log.join(", ").toStdString();
    m_Log.clear();
    rounds();
    EXPECT_EQ(m_Log, QStringList());
}

TEST_F(ViewWidgetTest, ADrawAtOnceAfterASiblingIsHiddenDrawsOnceAtTheWidthItLeaves)
{
    CRecordingDrawable* drawable = add("a", DisplayType_Outline);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    // Without margins and spacing the widths add up exactly: 120 for the window less 40 for the
    // dock leaves 80 for the view.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window takes ownership through its layout, so the view is gone before TearDown destroys
    // the drawables.
    auto* view = new COpenGLDrawer;
    view->setViewId(1);
    view->setActive(true);
    auto* dock = new QWidget;
    dock->setFixedWidth(40);
    layout->addWidget(view);
    layout->addWidget(dock);
    window.resize(120, 60);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) || !view->context())
        GTEST_SKIP() << "no OpenGL context";
    rounds();
    // Makes sure the layout has run, or the growth to 120 below would prove nothing.
    ASSERT_EQ(view->width(), 80);
    m_Log.clear();
    drawable->m_ViewportWidths.clear();
    const qint64 frames = view->getDrawnFrameCount();
    // An edit closes its dock and asks for the picture at once, before its layout has run.
    dock->hide();
    view->Redraw(true);
    rounds();
    EXPECT_EQ(view->width(), 120);
    // One frame more, not one at the old width followed by a second after the layout; the viewport
    // below shows it was drawn at 120.
    EXPECT_EQ(view->getDrawnFrameCount(), frames + 1);
    EXPECT_EQ(m_Log, QStringList{"a 0 1"});
    EXPECT_EQ(drawable->m_ViewportWidths, QVector<int>{int(120 * view->devicePixelRatioF())});
}
