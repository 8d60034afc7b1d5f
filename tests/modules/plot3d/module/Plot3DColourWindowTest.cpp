// The colours of a shaded PLOT3D block in the real main window against its
// legend: the part of the block below the colormap's range wears the colour at
// the bottom of the legend's bar and the part above it the colour at the top,
// whatever the block's placement (as read, scaled, mirrored). A range whose
// ends meet is a step on the block and on the legend alike.

#include "modules/plot3d/CPlot3DWindowFixture.h"

#include "modules/common/BlockPlacementSteps.h"

#include "common/QtPrinters.h"
#include "framework/CPreferences.h"
#include "selection/CSelectable.h"
#include "ui/PickVariable.h"
#include "ui/WindowMenus.h"
#include "view/CAnnotationColormap.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QComboBox>
#include <QDockWidget>
#include <QImage>

#include <functional>

namespace
{
class CPlot3DColourWindowTest : public CPlot3DWindowFixture
{
protected:
    // Types the colormap range into the colormap dialog and closes it with OK.
    void setRange(const QString& minimum, const QString& maximum) const
    {
        selectBlocks();
        TestPrompt().answerDialog([minimum, maximum](QDialog* dialog) {
            for (const auto& field : {std::make_pair("m_pMinE", minimum), std::make_pair("m_pMaxE", maximum)}) {
                auto* edit = dialog->findChild<QLineEdit*>(field.first);
                edit->setText(field.second);
                emit edit->editingFinished();
            }
            dialog->findChild<QPushButton*>("m_pOKB")->click();
            return dialog->result();
        });
        action("Colormap Dialog")->trigger();
        TestPrompt().clear();
    }
    // The view fitted along z, nothing selected; its picture and camera.
    QImage picture(SCamera* camera) const
    {
        action("Z Positive")->trigger();
        action("Zoom To Fit")->trigger();
        // Smaller than the view, clear of the legend in its corner.
        action("Zoom Out")->trigger();
        action("Zoom Out")->trigger();
        SelectableManager()->deselectAll(m_pWindow->getActiveViewId(), BlockPlacementSteps::block()->getSimulationId());
        const QImage image = BlockPlacementSteps::picture(m_pWindow.get());
        *camera = m_pWindow->getOglViewer(m_pWindow->getActiveViewIndex())->getOpenGLDrawer()->getCamera();
        return image;
    }
    // The colour drawn where the top face's point (x, y) of the file lies, moved by the block's placement.
    static QColor blockColour(const QImage& image, const SCamera& camera, double x, double y)
    {
        const DVector3D placed = BlockPlacementSteps::block()->getGridTransform().Map(DVector3D(x, y, 0.1));
        const QPoint pixel = BlockPlacementSteps::pixelOf(camera, placed).toPoint();
        return image.pixelColor(pixel);
    }
    // The colour of the legend's bar at a fraction of its height from the top.
    QColor barColour(const QImage& image, double fromTop) const
    {
        const QRect bar = legend()->m_ColorbarRect;
        return image.pixelColor(bar.center().x(), bar.top() + int(fromTop * (bar.height() - 1)));
    }
};

// Whether two colours are the same to the units in each channel: one for the light's arithmetic, a few
// more against the first and last rows of a legend's bar, whose gradient is taken at their centres.
bool same(const QColor& a, const QColor& b, int units = 1)
{
    return std::abs(a.red() - b.red()) <= units && std::abs(a.green() - b.green()) <= units &&
           std::abs(a.blue() - b.blue()) <= units;
}
constexpr int BarEnd = 6;

std::string text(const QColor& colour)
{
    return colour.name().toStdString();
}
} // namespace

TEST_F(CPlot3DColourWindowTest, ABlockWearsItsLegendsColoursWhateverItsPlacement)
{
    if (!showColouredWindow())
        GTEST_SKIP() << "no display";
    // R from 2 to 3: x below 1 lies under the range, x above 2 over it.
    setRange("2", "3");
    const auto scale = [this](const QString& factor) {
        selectBlocks();
        menuAction(topMenu(m_pWindow.get(), "Edit"), "Scale...")->trigger();
        QWidget* dock = m_pWindow->getOwnDockList().value(DockScale);
        ASSERT_TRUE(dock && dock->isVisible());
        for (const auto& field : {std::make_pair("m_pScaleFactorE", factor), std::make_pair("m_pAnchorPointE", QString("0 0 0"))}) {
            auto* edit = dock->findChild<QLineEdit*>(field.first);
            edit->setText(field.second);
            emit edit->editingFinished();
        }
        dock->findChild<QPushButton*>("m_pApplyB")->click();
    };
    const auto mirror = [this](int plane) {
        selectBlocks();
        menuAction(topMenu(m_pWindow.get(), "Edit"), "Mirror...")->trigger();
        QWidget* dock = m_pWindow->getOwnDockList().value(DockMirror);
        ASSERT_TRUE(dock && dock->isVisible());
        dock->findChild<QComboBox*>("m_pMirrorPlaneCB")->setCurrentIndex(plane);
        dock->findChild<QPushButton*>("m_pApplyB")->click();
    };
    // Each placement from the block as read (undone after), and where it puts the point (1, 1, 1).
    const struct
    {
        const char* name;
        std::function<void()> place;
        DVector3D corner;
    } placements[] = {
        {"as read", [] {}, DVector3D(1, 1, 1)},
        {"scaled by 2", [&] { scale("2"); }, DVector3D(2, 2, 2)},
        {"scaled by 0.5", [&] { scale("0.5"); }, DVector3D(0.5, 0.5, 0.5)},
        {"mirrored in the X plane", [&] { mirror(0); }, DVector3D(-1, 1, 1)},
        {"mirrored in the Z plane", [&] { mirror(2); }, DVector3D(1, 1, -1)},
    };
    for (const auto& placement : placements) {
        SCOPED_TRACE(placement.name);
        placement.place();
        EXPECT_EQ(BlockPlacementSteps::block()->getGridTransform().Map(DVector3D(1, 1, 1)), placement.corner);
        SCamera camera;
        const QImage image = picture(&camera);
        const QColor top = barColour(image, 0.0);
        const QColor bottom = barColour(image, 1.0);
        ASSERT_FALSE(same(top, bottom, BarEnd)) << text(top) << " " << text(bottom);
        const QColor under = blockColour(image, camera, 0.5, 1.0);
        const QColor over = blockColour(image, camera, 2.5, 1.0);
        EXPECT_TRUE(same(under, bottom, BarEnd)) << text(under) << " drawn, the legend's bottom " << text(bottom);
        EXPECT_TRUE(same(over, top, BarEnd)) << text(over) << " drawn, the legend's top " << text(top);
        if (placement.name != std::string("as read"))
            BlockPlacementSteps::editEntry(m_pWindow.get(), "Undo");
    }
}

TEST_F(CPlot3DColourWindowTest, ARangeWhoseEndsMeetIsAStepOnTheBlockAndOnTheLegend)
{
    if (!showColouredWindow())
        GTEST_SKIP() << "no display";
    SCamera camera;
    QImage image = picture(&camera);
    const QColor highest = barColour(image, 0.0);
    const QColor lowest = barColour(image, 1.0);
    // R = 2.5 at x = 1.5: the block is a step there, and so is the legend, named by its one value.
    setRange("2.5", "2.5");
    image = picture(&camera);
    const QColor under = blockColour(image, camera, 0.5, 1.0);
    const QColor over = blockColour(image, camera, 2.5, 1.0);
    EXPECT_TRUE(same(under, lowest, BarEnd)) << text(under) << " " << text(lowest);
    EXPECT_TRUE(same(over, highest, BarEnd)) << text(over) << " " << text(highest);
    // Across the cells that hold the step (R from 2 to 3 between x = 1 and 2) the block is in those
    // two colours only, not in a band of the colours between them.
    for (int n = 1; n < 30; ++n) {
        if (n == 15)
            continue;
        const double x = 0.1 * n;
        const QColor drawn = blockColour(image, camera, x, 1.25);
        EXPECT_TRUE(same(drawn, n < 15 ? under : over)) << "x " << x << " " << text(drawn);
    }
    EXPECT_EQ(legend()->getLabelTexts(), QStringList{"2.500"});
    ASSERT_EQ(legend()->m_LabelRectList.size(), 1);
    const QRect bar = legend()->m_ColorbarRect;
    EXPECT_NEAR(legend()->m_LabelRectList.first().center().y(), bar.center().y(), 1);
    // The bar in the block's two colours, not a rainbow.
    for (double fromTop : {0.0, 0.25, 0.45})
        EXPECT_TRUE(same(barColour(image, fromTop), over)) << fromTop << " " << text(barColour(image, fromTop));
    for (double fromTop : {0.55, 0.75, 1.0})
        EXPECT_TRUE(same(barColour(image, fromTop), under)) << fromTop << " " << text(barColour(image, fromTop));
}
