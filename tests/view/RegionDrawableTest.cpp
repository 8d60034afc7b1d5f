// Region boxes: faces, lists and bounds from two corners, open sides where a
// coordinate is not set, and pixels through both drawing paths.

#include "common/QtPrinters.h"
#include "view/CViewGLTest.h"

#include "framework/CPreferences.h"
#include "view/CGLPoint.h"
#include "view/CRegionDrawable.h"

#include <cfloat>

namespace
{
const double g_dNotSet = 999999.0;

using RegionPathTest = CDrawPathTest;
} // namespace

TEST(RegionDrawableTest, TwoCornersMakeSixFacesInEitherOrder)
{
    CRegionDrawable forward(-1, -1, -1, DVector3D(0, 0, 0), DVector3D(1, 2, 3));
    CRegionDrawable backward(-1, -1, -1, DVector3D(1, 2, 3), DVector3D(0, 0, 0));
    for (CRegionDrawable* region : {&forward, &backward}) {
        region->setDisplayType(DisplayType_Shaded);
        region->prepareArrays();
        EXPECT_EQ(region->getPositionList().size(), 24);
        EXPECT_EQ(region->getWireframeIndexList().size(), 48);
        EXPECT_EQ(region->getTriangleIndexList().size(), 36);
        EXPECT_EQ(region->getXYZMinimum(), DVector3D(0, 0, 0));
        EXPECT_EQ(region->getXYZMaximum(), DVector3D(1, 2, 3));
    }
    EXPECT_EQ(forward.getPositionList(), backward.getPositionList());
    // Face 1 lies at x = 1 with corners (y, z) lo-lo, lo-hi, hi-lo, hi-hi, normal +x.
    EXPECT_EQ(forward.getPositionList().mid(4, 4),
              (QVector<DVector3D>{DVector3D(1, 0, 0), DVector3D(1, 0, 3), DVector3D(1, 2, 0), DVector3D(1, 2, 3)}));
    EXPECT_EQ(forward.getNormalList().at(5), DVector3D(1, 0, 0));
    EXPECT_EQ(forward.getWireframeIndexList().mid(8, 8), (QVector<unsigned>{4, 5, 5, 7, 7, 6, 6, 4}));
    EXPECT_EQ(forward.getTriangleIndexList().mid(6, 6), (QVector<unsigned>{5, 4, 6, 7, 5, 6}));

    // The pick report clears the IJK and the name.
    const qint64 ijk[3] = {1, 1, 1};
    const double at[3] = {1, 2, 3};
    CGLPoint corner(forward.getDrawableId(), at, ijk, 999999.0, false);
    DVector3D position;
    IVector3D reported(4, 4, 4);
    QString name = "stale", text = "stale";
    double value = 0;
    forward.getGLIdPoint(&corner, position, reported, name, value, text);
    EXPECT_EQ(position, DVector3D(1, 2, 3));
    EXPECT_EQ(reported, IVector3D(0, 0, 0));
    EXPECT_TRUE(name.isEmpty() && text.isEmpty());
    EXPECT_EQ(value, DBL_MAX);
}

TEST(RegionDrawableTest, AnUnsetCoordinateOpensItsSideAtAThousand)
{
    CRegionDrawable open(-1, -1, -1, DVector3D(g_dNotSet, 0, 0), DVector3D(5, 1, 1));
    open.prepareArrays();
    EXPECT_EQ(open.getPositionList().at(0).x, -1000.0);
    EXPECT_EQ(open.getXYZMinimum(), DVector3D(5, 0, 0));
    EXPECT_EQ(open.getXYZMaximum(), DVector3D(5, 1, 1));
    double low[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, high[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    open.getDrawLimits(low, high, QMatrix4x4());
    EXPECT_EQ(DVector3D(low), DVector3D(5, 0, 0));
    EXPECT_EQ(DVector3D(high), DVector3D(5, 1, 1));

    // Nothing set: a box of +-1000, empty bounds, nothing for the draw limits.
    CRegionDrawable unset(-1, -1, -1, DVector3D(g_dNotSet, g_dNotSet, g_dNotSet),
                          DVector3D(g_dNotSet, g_dNotSet, g_dNotSet));
    unset.prepareArrays();
    EXPECT_EQ(unset.getPositionList().at(0), DVector3D(-1000, -1000, -1000));
    EXPECT_EQ(unset.getXYZMinimum().x, DBL_MAX);
    double untouched[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
    unset.getDrawLimits(untouched, high, QMatrix4x4());
    EXPECT_EQ(untouched[0], DBL_MAX);
}

TEST_P(RegionPathTest, TheBoxDrawsEdgesAndFacesAndIgnoresTheSameCorners)
{
    const double lo = ndc(8), hi = ndc(23);
    CRegionDrawable box(-1, -1, -1, DVector3D(lo, lo, -0.5), DVector3D(hi, hi, 0.5));
    box.setShadeColor(QColor(100, 0, 0));
    box.setWireframeColor(QColor(0, 0, 255));
    box.setDisplayType(DisplayType_ShadedWireframe);
    paint(box);
    // The front face (z = -0.5 is nearest) is lit head-on. Its edges keep their colour: the display
    // list sends them as plain lines, the vertex buffers with the box's outline flags.
    EXPECT_EQ(rgb(16, 16), QColor(100, 0, 0));
    EXPECT_EQ(rgb(16, 8), GetParam() ? QColor(0, 0, 255) : QColor(Preferences()->m_OutlineColor.rgb()));
    EXPECT_EQ(rgb(4, 4), QColor(Qt::black));
    EXPECT_FALSE(box.isPrepareArrays());
    box.setStartEndPoint(DVector3D(lo, lo, -0.5), DVector3D(hi, hi, 0.5));
    EXPECT_FALSE(box.isPrepareArrays());
    box.setStartEndPoint(DVector3D(lo, lo, -0.5), DVector3D(hi, hi, 0.25));
    EXPECT_TRUE(box.isPrepareArrays());
}

INSTANTIATE_DRAW_PATHS(RegionPathTest);
