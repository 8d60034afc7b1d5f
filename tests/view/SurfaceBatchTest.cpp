// The view drawing many small surfaces of one state together: the pixels are those of each
// surface drawn by itself, with per-surface colours, line widths, a colormap, a hidden surface,
// a selected and a highlighted one, and again after surfaces change.

#include "view/CSurfaceBlockFixture.h"
#include "view/CViewWidgetTest.h"
#include "view/FreshViewFrame.h"

#include "common/CTestSelectable.h"
#include "core/CGLNode.h"
#include "data/variable/IVariable.h"
#include "framework/CDrawableManager.h"
#include "view/CGLPoint.h"
#include "view/COpenGLDrawer.h"
#include "view/CShaderManager.h"
#include "view/CSurfaceBatches.h"
#include "view/CSurfaceDrawable.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QMatrix4x4>
#include <QStringList>

#include <cfloat>
#include <functional>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The pixels of a colour in an area of the image.
int pixelsIn(const QImage& image, QRgb colour, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

// A surface that makes a change once, as the view draws it by itself.
class CChangingSurface : public CSurfaceDrawable
{
public:
    using CSurfaceDrawable::CSurfaceDrawable;
    void Draw(bool onTop) override
    {
        CSurfaceDrawable::Draw(onTop);
        if (m_Change)
            std::exchange(m_Change, nullptr)();
    }
    std::function<void()> m_Change;
};

class SurfaceBatchTest : public CViewWidgetTest
{
protected:
    void TearDown() override
    {
        CSurfaceBatches::setUsed(true);
        CViewWidgetTest::TearDown();
    }
    // Shows the view on black without axes or scale, fitted to the box; false without a context.
    bool showOnBlack(int width, int height, const DVector3D& lo, const DVector3D& hi)
    {
        if (!showView(width, height))
            return false;
        Preferences()->m_BackgroundBrush = QBrush(Qt::black);
        Preferences()->m_bShowAxes = false;
        Preferences()->m_bShowScaling = false;
        m_pView->zoomToFit(lo, hi);
        return true;
    }
    // The frame drawn with the surfaces together or each by itself.
    QImage frame(bool together)
    {
        CSurfaceBatches::setUsed(together);
        return m_pView->grabFramebuffer();
    }
};

// A flat block of 13 x 7 x 1 nodes, 4 units apart: twelve shaded strips one cell wide on rows
// 1 to 4 and twelve outlined strips on rows 4 to 7, one drawable each.
struct SStrips
{
    SStrips()
        : block(IVector3D(13, 7, 1),
                [](qint64 i, qint64 j, qint64) { return DVector3D(4.0 * double(i - 1), 4.0 * double(j - 1), 0.0); })
    {
        value = block.addVariable([](qint64 i, qint64, qint64) { return double(i - 1) / 12.0; });
        for (int row = 0; row < 2; ++row)
            for (int s = 0; s < 12; ++s) {
                auto surface = std::make_unique<CSurfaceDrawable>(block.simulationId(), 1, block.itemId());
                surface->setIJKRange(IVector3D(s + 1, row == 0 ? 1 : 4, 1), IVector3D(s + 2, row == 0 ? 4 : 7, 1));
                surface->setDisplayType(row == 0 ? DisplayType_Shaded : DisplayType_Outline);
                (row == 0 ? shaded : outlined).push_back(std::move(surface));
            }
    }
    CSurfaceBlockFixture block;
    IVariable* value = nullptr;
    std::vector<std::unique_ptr<CSurfaceDrawable>> shaded;
    std::vector<std::unique_ptr<CSurfaceDrawable>> outlined;
};
} // namespace

TEST_F(SurfaceBatchTest, ManySmallSurfacesDrawnTogetherPaintWhatEachDrawnByItselfPaints)
{
    SStrips strips;
    ASSERT_TRUE(strips.value);
    // Shaded: four red, four green (the second hidden), four blue (the first coloured by the
    // value, the second selected).
    const QColor colours[3] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
    for (int s = 0; s < 12; ++s)
        strips.shaded[size_t(s)]->setShadeColor(colours[s / 4]);
    strips.shaded[5]->setVisible(false);
    CTestSelectable selected(900, 1, strips.block.simulationId(), strips.block.itemId());
    selected.setIsSelected(true);
    strips.shaded[9]->setSelectable(&selected);
    strips.shaded[8]->setScalarVariable(strips.value->getVariableId());
    strips.shaded[8]->setColormapRange(QPointF(0.0, 1.0));
    // Outlined (in the outline colour of the preferences): the fourth one pixel wide, the others
    // two, the seventh highlighted, the last of another wireframe colour.
    strips.outlined[3]->setLineThickness(1.0);
    CTestSelectable highlighted(901, 1, strips.block.simulationId(), strips.block.itemId());
    highlighted.setIsHighlighted(true);
    strips.outlined[6]->setSelectable(&highlighted);
    strips.outlined[11]->setWireframeColor(Qt::white);

    if (!showOnBlack(260, 140, DVector3D(-2, -2, -1), DVector3D(50, 26, 1)))
        GTEST_SKIP() << "no OpenGL context";

    // Each frame drawn with the surfaces together, then each by itself; then the same after a change.
    const QImage together = frame(true);
    // Runs of one state: red 0-3, green 4, 6, 7 and blue 10-11 (8 coloured and 9 selected draw
    // by themselves); outlines 0-2 and 4, 5, 7-10 (3 thinner and 11 of its own colour by
    // themselves, 6 highlighted drawn over the scene).
    EXPECT_EQ(m_pView->getBatchDraws(), 5);
    EXPECT_EQ(m_pView->getBatchedSurfaces(), 4 + 3 + 2 + 3 + 6);
    const QImage alone = frame(false);
    EXPECT_EQ(m_pView->getBatchDraws(), 0);
    ASSERT_EQ(together.size(), QSize(260, 140));
    EXPECT_EQ(together, alone);

    // The strips' middles (row 1 to 2 of the shaded, 5 to 6 of the outlined).
    auto shadedMiddle = [&](int s) { return together.pixel(pixelOf(4.0 * s + 2.0, 6.0)); };
    EXPECT_EQ(shadedMiddle(0), qRgb(255, 0, 0));
    EXPECT_EQ(shadedMiddle(3), qRgb(255, 0, 0));
    EXPECT_EQ(shadedMiddle(4), qRgb(0, 255, 0));
    EXPECT_EQ(shadedMiddle(5), qRgb(0, 0, 0));
    EXPECT_EQ(shadedMiddle(7), qRgb(0, 255, 0));
    EXPECT_EQ(shadedMiddle(10), qRgb(0, 0, 255));
    // The pixels of a colour in a rectangle of eye units (the whole image without one).
    auto count = [&](const QImage& image, QRgb colour, QRectF eye = QRectF()) {
        const QRect area =
            eye.isNull() ? image.rect() : QRect(pixelOf(eye.left(), eye.bottom()), pixelOf(eye.right(), eye.top()));
        return pixelsIn(image, colour, area);
    };
    // The selected strip's edges lie over its faces in the selection colour; its neighbour's do not.
    const QRgb select = Preferences()->m_SelectColor.rgb();
    EXPECT_GT(count(together, select, QRectF(36.5, 0.5, 3.0, 11.0)), 10);
    EXPECT_EQ(count(together, select, QRectF(40.5, 0.5, 3.0, 11.0)), 0);
    EXPECT_EQ(count(together, qRgb(0, 0, 255), QRectF(40.5, 0.5, 3.0, 11.0)),
              count(together, qRgb(0, 0, 255), QRectF(44.5, 0.5, 3.0, 11.0)));
    // The coloured strip shows the colormap, not its shade colour.
    EXPECT_NE(shadedMiddle(8), qRgb(0, 0, 255));
    EXPECT_NE(shadedMiddle(8), qRgb(0, 0, 0));
    // Outlines: the strips' insides stay dark, their edges show.
    const QRgb outline = Preferences()->m_OutlineColor.rgb();
    EXPECT_EQ(together.pixel(pixelOf(4.0 * 1 + 2.0, 18.0)), qRgb(0, 0, 0));
    EXPECT_GT(count(together, outline), 200);
    EXPECT_GT(count(together, outline, QRectF(44.5, 23.0, 3.0, 2.0)), 3);
    EXPECT_GT(count(together, Preferences()->m_HighlightColor.rgb(), QRectF(24.5, 11.0, 3.0, 14.0)), 10);

    // Surfaces change their colours or their ranges, one is shown again: the batches that hold
    // them are made again.
    strips.shaded[1]->setShadeColor(QColor(255, 0, 255));
    strips.shaded[5]->setVisible(true);
    strips.shaded[6]->setIJKRange(IVector3D(7, 1, 1), IVector3D(8, 3, 1));
    strips.outlined[8]->setWireframeColor(Qt::cyan);
    strips.outlined[10]->setIJKRange(IVector3D(11, 4, 1), IVector3D(12, 6, 1));
    const QImage changed = frame(true);
    // Red 2-3, green 4-7, blue 10-11; outlines 0-2, 4, 5, 7 and 9-10.
    EXPECT_EQ(m_pView->getBatchedSurfaces(), 2 + 4 + 2 + 3 + 3 + 2);
    const QImage changedAlone = frame(false);
    EXPECT_EQ(changed, changedAlone);
    EXPECT_NE(changed, together);
    EXPECT_EQ(changed.pixel(pixelOf(4.0 * 1 + 2.0, 6.0)), qRgb(255, 0, 255));
    EXPECT_EQ(changed.pixel(pixelOf(4.0 * 5 + 2.0, 6.0)), qRgb(0, 255, 0));
    // The shortened strip leaves its top cell dark.
    EXPECT_EQ(changed.pixel(pixelOf(4.0 * 6 + 2.0, 10.0)), qRgb(0, 0, 0));
    EXPECT_EQ(changed.pixel(pixelOf(4.0 * 6 + 2.0, 6.0)), qRgb(0, 255, 0));
    // The shortened outline's top edge is gone, its neighbour's stays.
    EXPECT_GT(count(together, outline, QRectF(40.5, 23.0, 3.0, 2.0)), 3);
    EXPECT_EQ(count(changed, outline, QRectF(40.5, 23.0, 3.0, 2.0)), 0);
    EXPECT_GT(count(changed, outline, QRectF(36.5, 23.0, 3.0, 2.0)), 3);
}

// A frame the view draws again from what the frame before drew (no drawable read) while nothing
// changed but the camera, or but the selection (drawing again only what the changed selectables'
// drawables drew); each kind of change after such frames, alone or after another, shows at the
// next frame as a view made afresh draws it, and again once the camera turned. The frame that
// drew a change is drawn again (an edit then a change of the selection draws only what that
// changes), also while a second view of the drawables draws; a change made while the view draws
// shows at the next frame. A drawable deleted after the frame that no longer shows it leaves that
// frame drawn again, unless a view lists it again.
TEST_F(SurfaceBatchTest, AFrameDrawnAgainShowsEveryChangeAsAFreshViewDoes)
{
    if (!showOnBlack(260, 140, DVector3D(-2, -2, -1), DVector3D(50, 26, 1)))
        GTEST_SKIP() << "no OpenGL context";
    // The strips' owners: one owns strips of both rows and, through a child, the last shaded one;
    // one is selected from the start and owns none, another owns the first strips; strips 3 to 9
    // have one each.
    struct SScene
    {
        SScene()
        {
            child.m_pParent = &owner;
            picked.setIsSelected(true);
            for (int s = 3; s <= 9; ++s)
                single.push_back(
                    std::make_unique<CTestSelectable>(930 + s, 1, strips.block.simulationId(), strips.block.itemId()));
        }
        SStrips strips;
        CTestSelectable owner{920, 1, strips.block.simulationId(), strips.block.itemId()};
        CTestSelectable chosen{921, 1, strips.block.simulationId(), strips.block.itemId()};
        CTestSelectable child{922, 1, strips.block.simulationId(), strips.block.itemId()};
        CTestSelectable picked{923, 1, strips.block.simulationId(), strips.block.itemId()};
        std::vector<std::unique_ptr<CTestSelectable>> single;
        std::unique_ptr<CSurfaceDrawable> added;
        std::unique_ptr<CChangingSurface> changing;
        CTestSelectable& of(int strip) { return *single.at(size_t(strip - 3)); }
    };
    const auto addStrip = [](SScene& s) {
        s.added = std::make_unique<CSurfaceDrawable>(s.strips.block.simulationId(), 1, s.strips.block.itemId());
        s.added->setIJKRange(IVector3D(1, 3, 1), IVector3D(13, 5, 1));
        s.added->setDisplayType(DisplayType_Shaded);
        s.added->setShadeColor(Qt::white);
    };
    const auto colour = [](SScene& s) {
        s.strips.shaded[7]->setScalarVariable(s.strips.value->getVariableId());
        s.strips.shaded[7]->setColormapRange(QPointF(0.0, 1.0));
    };
    // The other view of the drawables, when a case has one; it draws before the view after each change.
    std::unique_ptr<COpenGLDrawer> other;
    const auto draw = [&]() {
        if (other)
            other->grabFramebuffer();
        return m_pView->grabFramebuffer();
    };
    // The deletion started goes now: the strip is deleted here.
    const auto disposeStarted = [](SScene&) {
        const qint64 live = CDrawable::getLiveCount();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(CDrawable::getLiveCount(), live - 1);
    };
    const auto selectMany = [](SScene& s) {
        for (int strip = 3; strip <= 9; strip += 2)
            s.of(strip).setIsSelected(true);
        s.of(6).setIsHighlighted(true);
    };
    const struct
    {
        const char* name;
        std::function<void(SScene&)> change;
        // Whether the view shows the strips at no placement until the change.
        bool unplaced = false;
        // Whether the change, or what changes after it is drawn, is one of the selection alone,
        // and what changes after it is drawn.
        bool selection = false;
        std::function<void(SScene&)> then = nullptr;
        // Whether another view of the drawables draws too.
        bool twoViews = false;
        // Whether the frame after what changes after the change is drawn again: it changes
        // nothing a view reads.
        bool keptThen = false;
    } cases[] = {
        {"a strip hidden", [](SScene& s) { s.strips.shaded[1]->setVisible(false); }},
        {"an outline masked", [](SScene& s) { s.strips.outlined[1]->setIsMasked(true); }},
        {"a shade colour", [](SScene& s) { s.strips.shaded[0]->setShadeColor(QColor(255, 255, 0)); }},
        {"a line thickness", [](SScene& s) { s.strips.outlined[4]->setLineThickness(4.0); }},
        {"a display type", [](SScene& s) { s.strips.shaded[3]->setDisplayType(DisplayType_Wireframe); }},
        {"a transparency", [](SScene& s) { s.strips.shaded[4]->setAlphaValue(0.5); }},
        {"the owner selected", [](SScene& s) { s.owner.setIsSelected(true); }, false, true},
        {"the owner highlighted", [](SScene& s) { s.owner.setIsHighlighted(true); }, false, true},
        {"a selected owner unselected", [](SScene& s) { s.picked.setIsSelected(false); }, false, true},
        {"many selected and one highlighted", selectMany, false, true},
        {"many selected, then some unselected", selectMany, false, true,
         [](SScene& s) {
             s.of(5).setIsSelected(false);
             s.of(6).setIsHighlighted(false);
             s.of(4).setIsSelected(true);
         }},
        {"the owner selected, then highlighted", [](SScene& s) { s.owner.setIsSelected(true); }, false, true,
         [](SScene& s) { s.owner.setIsHighlighted(true); }},
        {"a strip selected, then removed", [](SScene& s) { s.of(5).setIsSelected(true); }, false, true,
         [](SScene& s) { s.strips.shaded[5].reset(); }},
        {"a strip removed, then its neighbour selected", [](SScene& s) { s.strips.shaded[5].reset(); }, false, true,
         [](SScene& s) { s.of(6).setIsSelected(true); }},
        {"a strip given to a selected owner", [](SScene& s) { s.strips.outlined[5]->setSelectable(&s.chosen); }},
        {"a surface range", [](SScene& s) { s.strips.shaded[6]->setIJKRange(IVector3D(7, 1, 1), IVector3D(8, 2, 1)); }},
        {"a colouring value", colour},
        {"a threshold",
         [](SScene& s) {
             s.strips.shaded[10]->setThresholdVariable(s.strips.value->getVariableId());
             s.strips.shaded[10]->setThresholdRange(QPointF(0.0, 0.4));
             s.strips.shaded[10]->setThresholdEnabled(true);
         }},
        {"a strip added", addStrip},
        {"a strip removed", [](SScene& s) { s.strips.shaded[8].reset(); }},
        {"a placement given",
         [](SScene& s) {
             SimulationManager()->setViewSimulationTransformationList(1, s.strips.block.simulationId(), {QMatrix4x4()});
         },
         true},
        // After an edit the frame that draws it is drawn again, but for what a change of the selection changes.
        {"a strip added, then one selected", addStrip, false, true, [](SScene& s) { s.of(5).setIsSelected(true); }},
        {"a strip removed, then one highlighted", [](SScene& s) { s.strips.outlined[8].reset(); }, false, true,
         [](SScene& s) { s.of(4).setIsHighlighted(true); }},
        {"a strip hidden, then one selected", [](SScene& s) { s.strips.shaded[1]->setVisible(false); }, false, true,
         [](SScene& s) { s.of(3).setIsSelected(true); }},
        {"a strip hidden and shown, then one selected",
         [&](SScene& s) {
             s.strips.shaded[3]->setVisible(false);
             draw();
             s.strips.shaded[3]->setVisible(true);
         },
         false, true, [](SScene& s) { s.of(3).setIsSelected(true); }},
        {"a display type, then one selected",
         [](SScene& s) { s.strips.shaded[3]->setDisplayType(DisplayType_Wireframe); }, false, true,
         [](SScene& s) { s.of(3).setIsSelected(true); }},
        {"a colouring value, then one highlighted", colour, false, true,
         [](SScene& s) { s.of(7).setIsHighlighted(true); }},
        {"a display type, in two views", [](SScene& s) { s.strips.outlined[6]->setDisplayType(DisplayType_Shaded); },
         false, false, nullptr, true},
        {"a strip added, then one selected, in two views", addStrip, false, true,
         [](SScene& s) { s.of(6).setIsSelected(true); }, true},
        // A drawable's deletion started: the disposal that deletes it after the frame that no longer
        // shows it changes nothing the views read, but where a view lists it again.
        {"a strip's deletion started, then it is deleted",
         [](SScene& s) { s.strips.shaded[5].release()->startDelete(); }, false, false, disposeStarted, false, true},
        {"a strip's deletion started, then it is deleted in two views",
         [](SScene& s) { s.strips.outlined[7].release()->startDelete(); }, false, false, disposeStarted, true, true},
        {"a strip's deletion started while a view lists it again, then it is deleted",
         [](SScene& s) {
             CSurfaceDrawable* strip = s.strips.shaded[5].release();
             strip->startDelete();
             DrawableManager()->addDrawable(1, s.strips.block.simulationId(), strip);
         },
         false, false, disposeStarted},
        // A change made while the view draws, of what the frame read before it drew.
        {"a strip hidden as the view draws",
         [](SScene& s) {
             // Shaded with its edges: drawn by itself, after the strips.
             s.changing = std::make_unique<CChangingSurface>(s.strips.block.simulationId(), 1, s.strips.block.itemId());
             s.changing->setIJKRange(IVector3D(1, 3, 1), IVector3D(13, 5, 1));
             s.changing->setDisplayType(DisplayType_ShadedWireframe);
             s.changing->m_Change = [&s] { s.strips.shaded[1]->setVisible(false); };
         },
         false, false, [](SScene&) {}},
    };
    // Each case with the surfaces drawn together; a change of the selection alone also with each
    // drawn by itself.
    for (const auto& c : cases)
        for (const bool together : {true, false}) {
            if (!together && !c.selection)
                continue;
            SCOPED_TRACE(std::string(c.name) + (together ? "" : ", each drawn by itself"));
            CSurfaceBatches::setUsed(together);
            SScene scene;
            ASSERT_TRUE(scene.strips.value);
            scene.chosen.setIsSelected(true);
            if (c.unplaced)
                SimulationManager()->setViewSimulationTransformationList(1, scene.strips.block.simulationId(), {});
            scene.strips.shaded[2]->setSelectable(&scene.owner);
            scene.strips.outlined[2]->setSelectable(&scene.owner);
            scene.strips.shaded[11]->setSelectable(&scene.child);
            scene.strips.shaded[0]->setSelectable(&scene.picked);
            scene.strips.outlined[0]->setSelectable(&scene.picked);
            for (int s = 3; s <= 9; ++s) {
                scene.strips.shaded[size_t(s)]->setSelectable(&scene.of(s));
                scene.strips.outlined[size_t(s)]->setSelectable(&scene.of(s));
            }
            // Set as the fresh view sets it.
            const SCamera camera = m_pView->getCamera();
            m_pView->setCamera(camera, 0);
            if (c.twoViews) {
                other = std::make_unique<COpenGLDrawer>();
                other->setViewId(1);
                other->resize(m_pView->size());
                other->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(other.get()));
                other->setCamera(camera, 0);
            }
            const QImage before = draw();
            // The camera turns and comes back: frames drawn again.
            const qint64 kept = m_pView->getKeptFrameCount();
            m_pView->rotateAxisCamera(5.0, m_pView->getRotationCenter(), Y);
            m_pView->grabFramebuffer();
            m_pView->grabFramebuffer();
            m_pView->setCamera(camera, 0);
            EXPECT_EQ(m_pView->grabFramebuffer(), before);
            EXPECT_GE(m_pView->getKeptFrameCount(), kept + 2);

            const qint64 selectionFrames = m_pView->getSelectionFrameCount();
            c.change(scene);
            if (c.then) {
                draw();
                c.then(scene);
            }
            const qint64 keptBefore = m_pView->getKeptFrameCount();
            const QImage after = draw();
            EXPECT_EQ(m_pView->getKeptFrameCount() > keptBefore, c.keptThen);
            EXPECT_NE(after, before);
            EXPECT_EQ(m_pView->getSelectionFrameCount() > selectionFrames, c.selection);
            // The frame after the change is drawn again.
            const qint64 keptAfter = m_pView->getKeptFrameCount();
            EXPECT_EQ(draw(), after);
            EXPECT_EQ(m_pView->getKeptFrameCount(), keptAfter + 1);
            m_pView->rotateAxisCamera(5.0, m_pView->getRotationCenter(), Y);
            m_pView->grabFramebuffer();
            m_pView->setCamera(camera, 0);
            EXPECT_EQ(m_pView->grabFramebuffer(), after);
            // A view made afresh draws the same.
            EXPECT_EQ(after, freshViewFrame(m_pView->size(), camera));
            if (other) {
                EXPECT_EQ(other->grabFramebuffer(), after);
            }
            other.reset();
        }
}

// Strips coloured by one value with one colormap range draw together, the value of each vertex
// kept with it, beside strips of one colour whose values and normals are the same everywhere:
// the pixels are those of each drawn by itself, in one call per run.
TEST_F(SurfaceBatchTest, SurfacesColouredByAValueDrawnTogetherPaintWhatEachDrawnByItselfPaints)
{
    SStrips strips;
    ASSERT_TRUE(strips.value);
    for (int s = 0; s < 12; ++s) {
        strips.shaded[size_t(s)]->setScalarVariable(strips.value->getVariableId());
        strips.shaded[size_t(s)]->setColormapRange(QPointF(0.0, 1.0));
        if (s >= 6)
            strips.outlined[size_t(s)]->setScalarVariable(strips.value->getVariableId());
    }
    if (!showOnBlack(260, 140, DVector3D(-2, -2, -1), DVector3D(50, 26, 1)))
        GTEST_SKIP() << "no OpenGL context";
    const QImage together = frame(true);
    // The shaded strips in one run, the outlines in two: those with a value and those without.
    EXPECT_EQ(m_pView->getBatchDraws(), 3);
    EXPECT_EQ(m_pView->getBatchedSurfaces(), 12 + 6 + 6);
    const QImage alone = frame(false);
    EXPECT_EQ(together, alone);
    // The colormap runs along the strips: their middles differ from one end to the other.
    const QRgb first = together.pixel(pixelOf(2.0, 6.0));
    const QRgb last = together.pixel(pixelOf(4.0 * 11 + 2.0, 6.0));
    EXPECT_NE(first, last);
    EXPECT_NE(first, qRgb(0, 0, 0));
    EXPECT_NE(last, qRgb(0, 0, 0));
}

// Loaded display bytes set a surface's revision back to the count they hold. A batch made since
// at that count again, of another range, is not taken for the surface's arrays: each frame
// paints what the surfaces drawn by themselves paint, whichever range the load finds.
TEST_F(SurfaceBatchTest, ASurfaceWhoseLoadedRevisionWasSeenBeforeIsBatchedAnew)
{
    SStrips strips;
    if (!showOnBlack(260, 140, DVector3D(-2, -2, -1), DVector3D(50, 26, 1)))
        GTEST_SKIP() << "no OpenGL context";
    CSurfaceDrawable& surface = *strips.outlined[10];
    const IVector3D full[2] = {IVector3D(11, 4, 1), IVector3D(12, 7, 1)};
    const IVector3D shorter[2] = {IVector3D(11, 4, 1), IVector3D(12, 6, 1)};
    const IVector3D shortest[2] = {IVector3D(11, 4, 1), IVector3D(12, 5, 1)};
    const QImage first = frame(true);
    EXPECT_EQ(first, frame(false));
    const QByteArray drawn = surface.saveDispToByteArray();
    // Each case: the range drawn after the first frame, the range set before the load.
    const struct
    {
        const IVector3D* between;
        const IVector3D* before;
    } cases[] = {{shorter, shortest}, {shortest, full}, {full, shorter}, {shorter, shorter}};
    for (const auto& c : cases) {
        ASSERT_TRUE(surface.loadDispFromByteArray(drawn, 1.0));
        surface.setIJKRange(c.between[0], c.between[1]);
        const QImage between = frame(true);
        // Drawn at the loaded count and once more: the count the batch above was made at.
        surface.setIJKRange(c.before[0], c.before[1]);
        ASSERT_TRUE(surface.loadDispFromByteArray(drawn, 1.0));
        const QImage loaded = frame(true);
        const QImage loadedAlone = frame(false);
        EXPECT_EQ(loaded, loadedAlone);
        EXPECT_EQ(surface.getIJKMax(), c.before[1]);
        if (c.before != c.between)
            EXPECT_NE(loaded, between);
        surface.setIJKRange(full[0], full[1]);
        EXPECT_EQ(frame(true), first);
    }
}

namespace
{
// Two zones of a block of 8 x 4 x 3 nodes, 3 units apart (zone A from i = 1 to 3, zone B from
// i = 6 to 8), each drawn by its six faces, one drawable a face.
struct SZones
{
    SZones()
        : block(IVector3D(8, 4, 3), [](qint64 i, qint64 j, qint64 k) {
              return DVector3D(3.0 * double(i - 1), 3.0 * double(j - 1), 2.0 * double(k - 1));
          })
    {
        const IVector3D first[2] = {IVector3D(1, 1, 1), IVector3D(6, 1, 1)};
        const IVector3D last[2] = {IVector3D(3, 4, 3), IVector3D(8, 4, 3)};
        for (int zone = 0; zone < 2; ++zone)
            for (int face = 0; face < 6; ++face) {
                const IVector3D constant = face % 2 == 0 ? first[zone] : last[zone];
                faces[zone].push_back(std::make_unique<CSurfaceDrawable>(block.simulationId(), 1, block.itemId(),
                                                                         Direction_e(face / 2), constant, first[zone],
                                                                         last[zone]));
            }
    }
    void setDisplayType(DisplayType_e type)
    {
        for (auto& zone : faces)
            for (auto& face : zone)
                face->setDisplayType(type);
    }
    CSurfaceBlockFixture block;
    std::vector<std::unique_ptr<CSurfaceDrawable>> faces[2];
};
} // namespace

// Zones selected together (and highlighted) draw their outlines, grid lines or edges over the
// scene in one call per run, as each zone's faces drawn by themselves would; deselecting one
// zone draws it with the scene again.
TEST_F(SurfaceBatchTest, SelectedZonesDrawnTogetherPaintWhatEachDrawnByItselfPaints)
{
    SZones zones;
    CTestSelectable mark[2] = {CTestSelectable(910, 1, zones.block.simulationId(), zones.block.itemId()),
                               CTestSelectable(911, 1, zones.block.simulationId(), zones.block.itemId())};
    for (int zone = 0; zone < 2; ++zone)
        for (auto& face : zones.faces[zone])
            face->setSelectable(&mark[zone]);

    if (!showOnBlack(240, 120, DVector3D(-2, -2, -1), DVector3D(23, 11, 5)))
        GTEST_SKIP() << "no OpenGL context";

    // The pixels of a colour over a zone's rectangle (x from 0 to 6 or 15 to 21, y from 0 to 9).
    auto count = [&](const QImage& image, QRgb colour, int zone) {
        const double left = zone == 0 ? 0.0 : 15.0;
        const QRect area(pixelOf(left - 0.5, 9.5), pixelOf(left + 6.5, -0.5));
        return pixelsIn(image, colour, area);
    };
    const QRgb select = Preferences()->m_SelectColor.rgb();
    const QRgb highlight = Preferences()->m_HighlightColor.rgb();
    const QRgb outline = Preferences()->m_OutlineColor.rgb();

    struct SCase
    {
        const char* name;
        DisplayType_e type;
        bool selected[2];
        bool highlighted[2];
        // The batch draws of the frame and the surfaces they draw.
        int draws;
        int batched;
    };
    const SCase cases[] = {
        // Outlines are drawn only over the scene while selected: one run of both zones.
        {"outlines of both zones selected", DisplayType_Outline, {true, true}, {false, false}, 1, 12},
        // Zone B with the scene, zone A over it.
        {"outlines of zone A selected", DisplayType_Outline, {true, false}, {false, false}, 2, 12},
        {"outlines of zone B highlighted", DisplayType_Outline, {true, false}, {false, true}, 2, 12},
        {"grid lines of both zones selected", DisplayType_Wireframe, {true, true}, {false, false}, 1, 12},
        {"grid lines of zone A selected", DisplayType_Wireframe, {true, false}, {false, false}, 2, 12},
        // Shaded faces draw with the scene (the selected zone's lying behind its edges), the
        // selected and the highlighted zone's edges over it, tested against the faces' depth.
        {"faces of zone A selected", DisplayType_Shaded, {true, false}, {false, false}, 3, 18},
        {"faces of both zones, B highlighted", DisplayType_Shaded, {true, true}, {false, true}, 4, 24},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        zones.setDisplayType(c.type);
        for (int zone = 0; zone < 2; ++zone) {
            mark[zone].setIsSelected(c.selected[zone]);
            mark[zone].setIsHighlighted(c.highlighted[zone]);
        }
        const QImage together = frame(true);
        EXPECT_EQ(m_pView->getBatchDraws(), c.draws);
        EXPECT_EQ(m_pView->getBatchedSurfaces(), c.batched);
        const QImage alone = frame(false);
        EXPECT_EQ(m_pView->getBatchDraws(), 0);
        ASSERT_EQ(together.size(), QSize(240, 120));
        EXPECT_EQ(together, alone);
        // Each zone shows its own state's colour and none of the other's.
        for (int zone = 0; zone < 2; ++zone) {
            const bool highlighted = c.highlighted[zone];
            const bool selected = c.selected[zone] && !highlighted;
            EXPECT_EQ(count(together, highlight, zone) > 20, highlighted) << "zone " << zone;
            EXPECT_EQ(count(together, select, zone) > 20, selected) << "zone " << zone;
            if (c.type != DisplayType_Shaded)
                EXPECT_EQ(count(together, outline, zone) > 20, !selected && !highlighted) << "zone " << zone;
        }
    }
}

// The six faces of a zone outline each edge of the box twice, once from each face: drawn together
// a segment met again in the same direction goes where drawing it again changes no pixel (all the
// lines of one opaque colour: the outline's, or the selection's over the scene), and the pictures
// are those of the faces drawn by themselves, also with the zones half transparent and coloured by
// a value.
TEST_F(SurfaceBatchTest, EdgesTheFacesOfAZoneShareAreDrawnOnceTogether)
{
    SZones zones;
    IVariable* value = zones.block.addVariable([](qint64 i, qint64 j, qint64) { return double(i + j) / 12.0; });
    ASSERT_TRUE(value);
    CTestSelectable mark(912, 1, zones.block.simulationId(), zones.block.itemId());
    for (auto& face : zones.faces[0])
        face->setSelectable(&mark);
    if (!showOnBlack(240, 120, DVector3D(-2, -2, -1), DVector3D(23, 11, 5)))
        GTEST_SKIP() << "no OpenGL context";
    // A turn shows the faces apart, edges crossing edges.
    m_pView->rotateAxisCamera(25.0, DVector3D(10.5, 4.5, 2.0), X);
    m_pView->rotateAxisCamera(30.0, DVector3D(10.5, 4.5, 2.0), Y);
    // A zone of 3 x 4 x 3 nodes: 4 edges of 2, 3 and 2 segments each, which its faces outline in
    // 2 x 28 segments; half of the edges two faces run through in the same direction (drawn once),
    // the others in opposite directions (drawn by each face, as a line drawn backwards may take
    // other pixels).
    const qint64 segments = 2 * 4 * (2 + 3 + 2);
    const qint64 edges = segments - segments / 4;
    const struct
    {
        const char* name;
        bool selected;
        double alpha;
        bool coloured;
        // The lines of both zones: half transparent, or coloured by a value with the scene (zone B),
        // each segment goes.
        qint64 lines;
    } cases[] = {{"both with the scene", false, 1.0, false, 2 * edges},
                 {"zone A over the scene", true, 1.0, false, 2 * edges},
                 {"half transparent", true, 0.5, false, 2 * segments},
                 {"coloured by a value", true, 1.0, true, edges + segments}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mark.setIsSelected(c.selected);
        for (auto& zone : zones.faces)
            for (auto& face : zone) {
                face->setAlphaValue(c.alpha);
                face->setScalarVariable(c.coloured ? value->getVariableId() : -1);
                face->setColormapRange(QPointF(0.0, 1.0));
            }
        const QImage together = frame(true);
        EXPECT_EQ(m_pView->getBatchLines(), c.lines);
        EXPECT_EQ(together, frame(false));
        EXPECT_NE(together, QImage(together.size(), together.format()));
    }
}

// A selection change draws the zones' outlines over the scene or with it again from the buffers
// they already have: the lines are the same, only their colour is another. Buffers that dropped
// the lines met again for the selection's one colour are made again for lines of several colours.
TEST_F(SurfaceBatchTest, ASelectionChangeDrawsFromTheBuffersTheSurfacesHave)
{
    SZones zones;
    IVariable* value = zones.block.addVariable([](qint64 i, qint64 j, qint64) { return double(i + j) / 12.0; });
    ASSERT_TRUE(value);
    CTestSelectable mark(913, 1, zones.block.simulationId(), zones.block.itemId());
    for (auto& zone : zones.faces)
        for (auto& face : zone)
            face->setSelectable(&mark);
    zones.setDisplayType(DisplayType_Outline);
    if (!showOnBlack(240, 120, DVector3D(-2, -2, -1), DVector3D(23, 11, 5)))
        GTEST_SKIP() << "no OpenGL context";
    m_pView->rotateAxisCamera(25.0, DVector3D(10.5, 4.5, 2.0), X);
    const auto colour = [&](bool coloured) {
        for (auto& zone : zones.faces)
            for (auto& face : zone) {
                face->setScalarVariable(coloured ? value->getVariableId() : -1);
                face->setColormapRange(QPointF(0.0, 1.0));
            }
    };

    const QImage plain = frame(true);
    EXPECT_EQ(m_pView->getBatchDraws(), 1);
    mark.setIsSelected(true);
    const QImage selected = frame(true);
    EXPECT_EQ(m_pView->getBatchBuilds(), 0);
    EXPECT_EQ(m_pView->getBatchedSurfaces(), 12);
    mark.setIsSelected(false);
    EXPECT_EQ(frame(true), plain);
    EXPECT_EQ(m_pView->getBatchBuilds(), 0);

    colour(true);
    mark.setIsSelected(true);
    const QImage colouredSelected = frame(true);
    mark.setIsSelected(false);
    const QImage coloured = frame(true);
    EXPECT_EQ(m_pView->getBatchBuilds(), 1);
    EXPECT_EQ(m_pView->getBatchedSurfaces(), 12);

    // Each picture is that of the faces drawn by themselves.
    EXPECT_EQ(coloured, frame(false));
    mark.setIsSelected(true);
    EXPECT_EQ(colouredSelected, frame(false));
    colour(false);
    EXPECT_EQ(selected, frame(false));
    mark.setIsSelected(false);
    EXPECT_EQ(plain, frame(false));
    EXPECT_NE(plain, selected);
    EXPECT_NE(coloured, colouredSelected);
}

namespace
{
// Every array of a surface's arrays, as one comparable list of numbers per array.
void expectSameArrays(const SSurfaceArrays& a, const SSurfaceArrays& b)
{
    EXPECT_EQ(a.m_vPoint, b.m_vPoint);
    EXPECT_EQ(a.m_vNormal, b.m_vNormal);
    EXPECT_EQ(a.m_vIJ, b.m_vIJ);
    EXPECT_EQ(a.m_vThreshold, b.m_vThreshold);
    EXPECT_EQ(a.m_vVector, b.m_vVector);
    EXPECT_EQ(a.m_vIsOutline, b.m_vIsOutline);
    EXPECT_EQ(a.m_vValue, b.m_vValue);
    EXPECT_EQ(a.m_vWireframeIndex, b.m_vWireframeIndex);
    EXPECT_EQ(a.m_vShadedIndex, b.m_vShadedIndex);
    EXPECT_EQ(a.m_vOutlineIndex, b.m_vOutlineIndex);
    EXPECT_EQ(a.m_vHole, b.m_vHole);
    EXPECT_EQ(a.m_vEvaluated, b.m_vEvaluated);
}

// What a drawable's picking tree hands out: each item's kind, flag and corner positions (all
// digits), and a point's node, sorted.
QStringList pickedItems(CDrawable& drawable)
{
    QVector<CGLItem*> items;
    qint64 used = 0;
    qint64 size = 0;
    drawable.getGLNodeTree()->appendAllItems(items, used, size, 7, true);
    QStringList lines;
    for (qint64 n = 0; n < used; ++n) {
        const CGLItem* item = items.at(int(n));
        QString line = QStringLiteral("%1 %2").arg(item->m_nKind).arg(item->m_bFlag);
        const double* corners[3] = {};
        const int count = item->cornerPositions(corners);
        for (int c = 0; c < count; ++c)
            for (int k = 0; k < 3; ++k)
                line += QStringLiteral(" %1").arg(corners[c][k], 0, 'g', 17);
        if (item->m_nKind == 1) {
            const auto* point = static_cast<const CGLPoint*>(item);
            line += QStringLiteral(" ijk %1 %2 %3").arg(point->m_IJK[0]).arg(point->m_IJK[1]).arg(point->m_IJK[2]);
        }
        lines << line;
    }
    lines.sort();
    return lines;
}

// Two zones of 3 x 4 x 3 nodes as SZones lays them out, placed at an origin, the first face of
// zone A coloured by a value varying along i; the faces drawn in view 1, and the same faces
// (twins) of view 2, which no view draws.
struct SPlacedZones
{
    explicit SPlacedZones(const DVector3D& origin)
        : block(IVector3D(8, 4, 3), [origin](qint64 i, qint64 j, qint64 k) {
              return DVector3D(origin.x + 3.0 * double(i - 1), origin.y + 3.0 * double(j - 1),
                               origin.z + 2.0 * double(k - 1));
          })
    {
        value = block.addVariable([](qint64 i, qint64, qint64) { return double(i - 1) / 7.0; });
        const IVector3D first[2] = {IVector3D(1, 1, 1), IVector3D(6, 1, 1)};
        const IVector3D last[2] = {IVector3D(3, 4, 3), IVector3D(8, 4, 3)};
        for (int view = 1; view <= 2; ++view)
            for (int zone = 0; zone < 2; ++zone)
                for (int face = 0; face < 6; ++face) {
                    const IVector3D constant = face % 2 == 0 ? first[zone] : last[zone];
                    (view == 1 ? faces : twins)
                        .push_back(std::make_unique<CSurfaceDrawable>(block.simulationId(), view, block.itemId(),
                                                                      Direction_e(face / 2), constant, first[zone],
                                                                      last[zone]));
                }
        for (auto* set : {&faces, &twins})
            if (value) {
                set->front()->setScalarVariable(value->getVariableId());
                set->front()->setColormapRange(QPointF(0.0, 1.0));
            }
    }
    void setDisplayType(DisplayType_e type)
    {
        for (auto* set : {&faces, &twins})
            for (auto& face : *set)
                face->setDisplayType(type);
    }
    CSurfaceBlockFixture block;
    IVariable* value = nullptr;
    std::vector<std::unique_ptr<CSurfaceDrawable>> faces;
    std::vector<std::unique_ptr<CSurfaceDrawable>> twins;
};
} // namespace

// Surfaces whose arrays a batch's buffers hold let go of what they make again: picked then, they
// give the items of a surface that kept everything, their arrays come back exactly, and a display
// change after the batching paints what the surfaces drawn by themselves paint; near the origin
// and far from it.
TEST_F(SurfaceBatchTest, BatchedSurfacesLetTheirArraysGoAndMakeThemAgainExactly)
{
    const DVector3D origins[] = {DVector3D(0, 0, 0), DVector3D(3.0e7, -2.0e7, 1.0e6)};
    for (const DVector3D& origin : origins) {
        SCOPED_TRACE(origin.x);
        SPlacedZones zones(origin);
        ASSERT_TRUE(zones.value);
        const DVector3D lo = origin + DVector3D(-2, -2, -1);
        const DVector3D hi = origin + DVector3D(23, 11, 5);
        if (!showOnBlack(240, 120, lo, hi))
            GTEST_SKIP() << "no OpenGL context";
        const DisplayType_e types[] = {DisplayType_Outline, DisplayType_Wireframe, DisplayType_Shaded,
                                       DisplayType_Outline};
        for (DisplayType_e type : types) {
            SCOPED_TRACE(int(type));
            zones.setDisplayType(type);
            // The display changes after the batching of the last type.
            const QImage alone = frame(false);
            const QImage together = frame(true);
            EXPECT_EQ(together, alone);
            EXPECT_GT(m_pView->getBatchedSurfaces(), 0);
            int released = 0;
            for (size_t f = 0; f < zones.faces.size(); ++f) {
                CSurfaceDrawable& face = *zones.faces[f];
                CSurfaceDrawable& twin = *zones.twins[f];
                twin.prepareArrays();
                // The coloured face draws by itself; as an outline it never made what the outline does not draw.
                EXPECT_EQ(face.isArraysReleased(), f > 0 || type == DisplayType_Outline) << "face " << f;
                if (!face.isArraysReleased())
                    continue;
                ++released;
                // Picked with its arrays let go, and the picking reads none of them again.
                EXPECT_EQ(pickedItems(face), pickedItems(twin)) << "face " << f;
                EXPECT_TRUE(face.isArraysReleased());
                // The limits read the arrays made again and let them go after.
                double faceMin[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
                double faceMax[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
                double twinMin[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
                double twinMax[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
                face.getDrawLimits(faceMin, faceMax, QMatrix4x4());
                twin.getDrawLimits(twinMin, twinMax, QMatrix4x4());
                for (int k = 0; k < 3; ++k) {
                    EXPECT_EQ(faceMin[k], twinMin[k]);
                    EXPECT_EQ(faceMax[k], twinMax[k]);
                }
                EXPECT_TRUE(face.isArraysReleased());
                expectSameArrays(face.getSurfaceArrays(SurfaceNeed_Surface), twin.getSurfaceArrays(SurfaceNeed_Surface));
                EXPECT_FALSE(face.isArraysReleased());
            }
            EXPECT_EQ(released, int(zones.faces.size()) - (type == DisplayType_Outline ? 0 : 1));
            // Made again, the arrays rebuild no batch and go again when the batch draws.
            const QImage again = frame(true);
            EXPECT_EQ(again, together);
            EXPECT_TRUE(zones.faces.back()->isArraysReleased());
            EXPECT_EQ(pickedItems(*zones.faces.back()), pickedItems(*zones.twins.back()));
        }
        // Coloured after its arrays went, a face paints, picks and holds what its twin does.
        CSurfaceDrawable& face = *zones.faces.back();
        CSurfaceDrawable& twin = *zones.twins.back();
        ASSERT_TRUE(face.isArraysReleased());
        for (CSurfaceDrawable* surface : {&face, &twin}) {
            surface->setScalarVariable(zones.value->getVariableId());
            surface->setColormapRange(QPointF(0.0, 1.0));
        }
        const QImage coloured = frame(false);
        EXPECT_EQ(frame(true), coloured);
        twin.prepareArrays();
        EXPECT_EQ(pickedItems(face), pickedItems(twin));
        expectSameArrays(face.getSurfaceArrays(SurfaceNeed_Surface), twin.getSurfaceArrays(SurfaceNeed_Surface));
    }
}

// Surfaces whose first frame draws them, in a batch or by themselves over the scene, paint what
// they paint drawn by themselves, and pick and hold what surfaces that made every array (their
// twins, with their nodes shown) hold: as outlines, grid lines or faces, thresholded, and after
// a change of display type.
TEST_F(SurfaceBatchTest, SurfacesComingInHoldWhatSurfacesThatMadeEveryArrayHold)
{
    const struct
    {
        const char* name;
        DisplayType_e type;
        bool selected;
        bool thresholded;
        DisplayType_e then;
    } cases[] = {
        {"outlines", DisplayType_Outline, false, false, DisplayType_Outline},
        {"outlines selected from the start", DisplayType_Outline, true, false, DisplayType_Outline},
        {"grid lines selected from the start", DisplayType_Wireframe, true, false, DisplayType_Wireframe},
        {"faces", DisplayType_Shaded, false, false, DisplayType_Shaded},
        {"faces selected from the start", DisplayType_Shaded, true, false, DisplayType_Shaded},
        {"thresholded outlines", DisplayType_Outline, false, true, DisplayType_Outline},
        {"outlines shaded after their first frame", DisplayType_Outline, false, false, DisplayType_Shaded},
        {"grid lines outlined after their first frame", DisplayType_Wireframe, true, false, DisplayType_Outline},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SPlacedZones zones(DVector3D(0, 0, 0));
        ASSERT_TRUE(zones.value);
        CTestSelectable mark(931, 1, zones.block.simulationId(), zones.block.itemId());
        for (auto& face : zones.faces)
            face->setSelectable(&mark);
        for (auto& twin : zones.twins)
            twin->setNodeVisible(true);
        zones.setDisplayType(c.type);
        if (c.thresholded)
            for (auto* set : {&zones.faces, &zones.twins})
                for (auto& face : *set) {
                    face->setThresholdVariable(zones.value->getVariableId());
                    face->setThresholdRange(QPointF(0.0, 0.5));
                    face->setThresholdEnabled(true);
                }
        mark.setIsSelected(c.selected);
        if (!showOnBlack(240, 120, DVector3D(-2, -2, -1), DVector3D(23, 11, 5)))
            GTEST_SKIP() << "no OpenGL context";
        // The twins go through the same preparations (nodes a pass does not evaluate keep what they held).
        const auto prepareTwins = [&zones] {
            for (auto& twin : zones.twins)
                twin->prepareArrays();
        };
        const QImage first = frame(true);
        prepareTwins();
        EXPECT_NE(first, QImage(first.size(), first.format()));
        EXPECT_EQ(first, frame(false));
        if (c.then != c.type) {
            zones.setDisplayType(c.then);
            const QImage changed = frame(true);
            prepareTwins();
            EXPECT_NE(changed, first);
            EXPECT_EQ(changed, frame(false));
        }
        for (size_t f = 0; f < zones.faces.size(); ++f) {
            CSurfaceDrawable& face = *zones.faces[f];
            CSurfaceDrawable& twin = *zones.twins[f];
            EXPECT_EQ(pickedItems(face), pickedItems(twin)) << "face " << f;
            expectSameArrays(face.getSurfaceArrays(SurfaceNeed_Surface), twin.getSurfaceArrays(SurfaceNeed_Surface));
        }
    }
}

// Lines that take one colour at every fragment (no colormap, threshold or lighting) paint what
// each surface drawn by itself paints, in the outline colour of the preferences or their own,
// opaque or not, edges or grid lines.
TEST_F(SurfaceBatchTest, LinesOfOneColourDrawnTogetherPaintWhatEachDrawnByItselfPaints)
{
    const struct
    {
        const char* name;
        DisplayType_e type;
        bool outlineColour;
        double alpha;
        // Whether every line shows in the one colour expected (not blended, no outline flag that
        // varies), or the lines in both colours: strips two cells wide, the outline colour on
        // their outlines, their own inside and changing halfway along a line from one to the other.
        bool oneColour;
        bool twoColours;
    } cases[] = {
        {"edges in the outline colour", DisplayType_Outline, true, 1.0, true, false},
        {"edges in their own colour", DisplayType_Outline, false, 1.0, true, false},
        {"translucent edges", DisplayType_Outline, false, 0.5, false, false},
        {"grid lines in their own colour", DisplayType_Wireframe, false, 1.0, true, false},
        {"grid lines in the outline colour", DisplayType_Wireframe, true, 1.0, false, false},
        {"grid lines in both colours", DisplayType_Wireframe, true, 1.0, false, true},
    };
    SStrips strips;
    if (!showOnBlack(260, 140, DVector3D(-2, -2, -1), DVector3D(50, 26, 1)))
        GTEST_SKIP() << "no OpenGL context";
    const bool outlineColour = Preferences()->m_bUseOutlineColor;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Preferences()->m_bUseOutlineColor = test.outlineColour;
        m_pView->makeCurrent();
        ShaderManager()->initGlobalData();
        for (int s = 0; test.twoColours && s < 12; ++s)
            strips.outlined[size_t(s)]->setIJKRange(IVector3D(s + 1, 4, 1), IVector3D(qMin(s + 3, 13), 7, 1));
        for (const auto& outlined : strips.outlined) {
            outlined->setDisplayType(test.type);
            outlined->setWireframeColor(QColor(255, 255, 0));
            outlined->setAlphaValue(test.alpha);
        }
        const QImage together = frame(true);
        EXPECT_GT(m_pView->getBatchDraws(), 0);
        EXPECT_EQ(together, frame(false));
        const QRgb colour = test.outlineColour ? Preferences()->m_OutlineColor.rgb() : qRgb(255, 255, 0);
        if (test.oneColour)
            EXPECT_GT(pixelsIn(together, colour, together.rect()), 200);
        if (test.twoColours) {
            EXPECT_GT(pixelsIn(together, Preferences()->m_OutlineColor.rgb(), together.rect()), 200);
            EXPECT_GT(pixelsIn(together, qRgb(255, 255, 0), together.rect()), 50);
        }
    }
    Preferences()->m_bUseOutlineColor = outlineColour;
    m_pView->makeCurrent();
    ShaderManager()->initGlobalData();
}
