// Phantom shapes: point counts by detail level, the strips and triangles of
// the tessellation, the fan's surfaces and normal, short fans, placement by
// the item, and pixels through both drawing paths with the preview.

#include "common/QtPrinters.h"
#include "view/CViewGLTest.h"

#include "framework/CPreferences.h"
#include "framework/CTestSimulation.h"
#include "view/CCylinderDrawable.h"
#include "view/CEllipseDrawable.h"
#include "view/CEllipsoidDrawable.h"
#include "view/CFanDrawable.h"

#include <cmath>

namespace
{
// A flat grid of imax x jmax points at (x0 + i * step, y0 + j * step, 0), one surface.
class CGridPhantom : public CPhantomDrawable
{
public:
    CGridPhantom(qint64 imax, qint64 jmax, double x0 = 0, double y0 = 0, double step = 1)
        : CPhantomDrawable(-1, -1, -1, 1), m_nImax(imax), m_nJmax(jmax), m_dX0(x0), m_dY0(y0), m_dStep(step)
    {}
    qint64 getImax(qint64) const override { return m_nImax; }
    qint64 getJmax(qint64) const override { return m_nJmax; }
    bool getIsValidSurface(qint64 surface) const override { return surface == 0; }
    void getPoint(double* out, qint64 i, qint64 j, qint64) const override
    {
        out[0] = m_dX0 + double(i) * m_dStep;
        out[1] = m_dY0 + double(j) * m_dStep;
        out[2] = 0.0;
    }
    qint64 m_nImax, m_nJmax;
    double m_dX0, m_dY0, m_dStep;
};

// Sets the detail preference for a scope.
class CDetail
{
public:
    explicit CDetail(qint64 detail) { Preferences()->setParameter("Dravo.PhantomDetail", (long long)detail, 0LL); }
    ~CDetail() { Preferences()->setParameter("Dravo.PhantomDetail", 0LL, 0LL); }
};

using PhantomPathTest = CDrawPathTest;
} // namespace

TEST(PhantomDrawableTest, TheDetailLevelSetsThePointsAroundEachShape)
{
    const struct
    {
        qint64 detail, cylinder, ellipsoid, ellipse;
    } cases[] = {{0, 18, 36, 37}, {1, 36, 72, 73}, {3, 72, 144, 145}};
    for (const auto& c : cases) {
        CDetail detail(c.detail);
        CCylinderDrawable cylinder(-1, -1, -1);
        CEllipsoidDrawable ellipsoid(-1, -1, -1);
        CEllipseDrawable ellipse(-1, -1, -1);
        EXPECT_EQ(cylinder.getIJmax(0), qMakePair(qint32(c.cylinder), qint32(2))) << c.detail;
        EXPECT_EQ(ellipsoid.getImax(0), c.ellipsoid);
        EXPECT_EQ(ellipsoid.getJmax(0), c.ellipsoid);
        EXPECT_EQ(ellipse.getIJmax(2), qMakePair(qint32(c.ellipse), qint32(2)));

        // Around each circle and along the ellipse outline the first and last points coincide.
        const DVector3D first = cylinder.getPoint(1, 1, 0), last = cylinder.getPoint(c.cylinder, 1, 0);
        EXPECT_NEAR((first - last).length(), 0.0, 1e-12);
        EXPECT_EQ(ellipse.getPoint(1, 1, 0), DVector3D(0, 0, 0));
        EXPECT_NEAR((ellipse.getPoint(c.ellipse, 1, 0) - DVector3D(0, 0, 0)).length(), 0.0, 1e-12);
        EXPECT_EQ(ellipse.getPoint((c.ellipse + 1) / 2, 1, 0), DVector3D(1, 0, 0));
        // The ellipsoid runs from pole (0, 0, 0) to pole (2A, 0, 0).
        EXPECT_EQ(ellipsoid.getPoint(5, 1, 0), DVector3D(0, 0, 0));
        EXPECT_EQ(ellipsoid.getPoint(5, c.ellipsoid, 0), DVector3D(1, 0, 0));
    }
}

TEST(PhantomDrawableTest, AGridTessellatesIntoOneWireframeStripOneOutlineStripAndTwoTrianglesPerCell)
{
    CGridPhantom grid(3, 3);
    grid.setDisplayType(DisplayType_Shaded);
    grid.prepareArrays();
    EXPECT_EQ(grid.getWireframeIndexList(0), (QVector<unsigned>{0, 1, 2, 5, 4, 3, 6, 7, 8, 5, 2, 1, 4, 7, 6, 3, 0}));
    EXPECT_EQ(grid.getOutlineIndexList(0), (QVector<unsigned>{0, 1, 2, 5, 8, 7, 6, 3, 0}));
    EXPECT_EQ(grid.getTriangleIndexList(0).mid(0, 6), (QVector<unsigned>{1, 4, 0, 3, 4, 0}));
    EXPECT_EQ(grid.getTriangleIndexList(0).size(), 24);
    for (const DVector3D& normal : grid.getNormalList(0))
        EXPECT_EQ(normal, DVector3D(0, 0, 1));
    EXPECT_EQ(grid.getXYZMinimum(), DVector3D(1, 1, 0));
    EXPECT_EQ(grid.getXYZMaximum(), DVector3D(3, 3, 0));

    // A surface of one point in i keeps its strips and has no triangles; no points, no lists.
    CGridPhantom thin(1, 2);
    thin.setDisplayType(DisplayType_Shaded);
    thin.prepareArrays();
    EXPECT_EQ(thin.getWireframeIndexList(0), (QVector<unsigned>{0, 1, 0}));
    EXPECT_EQ(thin.getOutlineIndexList(0), (QVector<unsigned>{0, 1, 0}));
    EXPECT_TRUE(thin.getTriangleIndexList(0).isEmpty());
    EXPECT_EQ(thin.getNormalList(0).at(0), DVector3D(0, 0, 1));
    CGridPhantom none(0, 2);
    none.prepareArrays();
    EXPECT_TRUE(none.getPositionList(0).isEmpty() && none.getWireframeIndexList(0).isEmpty() &&
                none.getOutlineIndexList(0).isEmpty());
}

TEST(PhantomDrawableTest, AFanHasTwoEndsAndOneWallPerEdge)
{
    CFanDrawable fan(-1, -1, -1);
    EXPECT_EQ(fan.getSurfaceCount(), 5);
    EXPECT_EQ(fan.getNormal(), DVector3D(0, 0, 1));
    EXPECT_EQ(fan.getDisplayType(), DisplayType_Wireframe);
    for (qint64 s = 0; s < 5; ++s)
        EXPECT_TRUE(fan.getIsValidSurface(s));
    EXPECT_FALSE(fan.getIsValidSurface(5));
    // The last wall closes from (1, 0, 0) back to (0, 0, 0); the top lies a span along the normal.
    EXPECT_EQ(fan.getPoint(1, 1, 4), DVector3D(1, 0, 0));
    EXPECT_EQ(fan.getPoint(2, 1, 4), DVector3D(0, 0, 0));
    EXPECT_EQ(fan.getPoint(2, 2, 4), DVector3D(0, 0, 1));
    EXPECT_EQ(fan.getPoint(3, 2, 1), DVector3D(1, 0, 1));
    EXPECT_EQ(fan.getPoint(1, 1, 5), DVector3D(0, 0, 0));

    // Two points keep the normal; the surface count follows the points.
    fan.setPointList({DVector3D(0, 0, 0), DVector3D(0, 0, 2)});
    EXPECT_EQ(fan.getNormal(), DVector3D(0, 0, 1));
    EXPECT_EQ(fan.getSurfaceCount(), 4);
    fan.setDisplayType(DisplayType_Shaded);
    fan.prepareArrays();
    EXPECT_EQ(fan.getPositionList(0).size(), 4);

    // A fan of one point: its end surfaces hold one point in i and no triangles.
    fan.setPointList({DVector3D(1, 1, 1)});
    fan.prepareArrays();
    EXPECT_EQ(fan.getWireframeIndexList(0), (QVector<unsigned>{0, 1, 0}));
    EXPECT_TRUE(fan.getTriangleIndexList(1).isEmpty());
    EXPECT_EQ(fan.getNormalList(1).at(1), DVector3D(0, 0, 1));
    fan.setPointList({});
    fan.prepareArrays();
    EXPECT_TRUE(fan.getPositionList(0).isEmpty() && fan.getWireframeIndexList(1).isEmpty());

    // Edits by index ignore indices outside the list.
    fan.setPointList({DVector3D(0, 0, 0), DVector3D(0, 1, 0), DVector3D(1, 0, 0)});
    fan.swapPoint(1, 2);
    EXPECT_EQ(fan.getNormal(), DVector3D(0, 0, -1));
    fan.swapPoint(0, 3);
    fan.setPoint(7, DVector3D(5, 5, 5));
    fan.removePoint(-1);
    EXPECT_EQ(fan.getPointList().size(), 3);
    fan.addPoint(DVector3D(2, 2, 0));
    EXPECT_EQ(fan.getSurfaceCount(), 6);
    fan.setPoint(3, Z, 4.0);
    EXPECT_EQ(fan.getPointList().at(3), DVector3D(2, 2, 4));
}

TEST(PhantomDrawableTest, ACylinderOmitsTheSurfacesItsRadiiCollapse)
{
    CCylinderDrawable solid(-1, -1, -1);
    EXPECT_TRUE(solid.getIsValidSurface(0));
    EXPECT_FALSE(solid.getIsValidSurface(1));
    EXPECT_TRUE(solid.getIsValidSurface(2));
    EXPECT_TRUE(solid.getIsValidSurface(3));
    // A disc: the ring from radius 0.
    EXPECT_EQ(solid.getPoint(1, 1, 2), DVector3D(0, 0, 0));
    EXPECT_EQ(solid.getPoint(1, 2, 3), DVector3D(1, 0.5, 0));

    CCylinderDrawable tube(-1, -1, -1, QPointF(0.5, 0.5), QPointF(0.25, 1.0), 2.0);
    EXPECT_TRUE(tube.getIsValidSurface(1));
    EXPECT_FALSE(tube.getIsValidSurface(2));
    EXPECT_TRUE(tube.getIsValidSurface(3));
    EXPECT_EQ(tube.getPoint(1, 2, 0), DVector3D(2, 1, 0));
}

TEST(PhantomDrawableTest, TheOwningItemsGridTransformPlacesTheShape)
{
    SRegisteredSimulation simulation(1);
    CTestItem* item = simulation->add();
    DMatrix4x4 shift;
    shift.Translate(DVector3D(10, 0, 0));
    item->setGridTransform(shift);
    CEllipsoidDrawable placed(simulation.id, 1, item->getId());
    placed.prepareArrays();
    EXPECT_NEAR(placed.getXYZMinimum().x, 10.0, 1e-12);
    EXPECT_NEAR(placed.getXYZMaximum().x, 11.0, 1e-12);
    CEllipsoidDrawable unplaced(simulation.id, 1, 12345);
    EXPECT_TRUE(unplaced.getModelTransform().m_Matrix.isIdentity());
    SimulationManager()->reset();
}

TEST_P(PhantomPathTest, ShadedSurfacesWireframesAndThePreviewDrawInTheirColours)
{
    // One cell from pixel 8 to 23 in both directions.
    CGridPhantom square(2, 2, ndc(8) - (ndc(23) - ndc(8)), ndc(8) - (ndc(23) - ndc(8)), ndc(23) - ndc(8));
    square.setShadeColor(QColor(0, 200, 0));
    square.setWireframeColor(QColor(0, 0, 255));
    square.setDisplayType(DisplayType_ShadedWireframe);
    paint(square);
    EXPECT_EQ(rgb(16, 16), QColor(0, 200, 0));
    // Every point of one cell lies on the border: its lines take the outline colour.
    EXPECT_EQ(rgb(16, 8), QColor(Preferences()->m_OutlineColor.rgb()));
    EXPECT_EQ(rgb(4, 4), QColor(Qt::black));
    EXPECT_FALSE(square.isPrepareArrays());

    // The preview draws the shape again, moved 4 pixels down, in the preview colour.
    CTransform preview;
    DMatrix4x4 shift;
    shift.Translate(DVector3D(0, -0.25, 0));
    preview.setMatrix(shift);
    square.setTransformPreview(preview);
    square.setShowTransformPreview(true);
    square.setDisplayType(DisplayType_Wireframe);
    m_pGL->clear(Qt::black);
    paint(square);
    EXPECT_EQ(rgb(16, 23), QColor(Preferences()->m_OutlineColor.rgb()));
    EXPECT_EQ(rgb(16, 19), QColor(Preferences()->m_PreviewColor.rgb()));
    EXPECT_EQ(rgb(16, 4), QColor(Preferences()->m_PreviewColor.rgb()));
    EXPECT_EQ(rgb(16, 16), QColor(Qt::black));
}

TEST_P(PhantomPathTest, SettingASizeToItsValueDoesNotRebuild)
{
    CCylinderDrawable tube(-1, -1, -1, QPointF(0.1, 0.5), QPointF(0.1, 0.5), 0.5);
    paint(tube);
    EXPECT_FALSE(tube.isPrepareArrays());
    tube.setR0(QPointF(0.1, 0.5));
    tube.setSpan(0.5);
    EXPECT_FALSE(tube.isPrepareArrays());
    tube.setSpan(0.75);
    EXPECT_TRUE(tube.isPrepareArrays());
}

INSTANTIATE_DRAW_PATHS(PhantomPathTest);
