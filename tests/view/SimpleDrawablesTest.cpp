// Point markers, lines, curves and point clouds: bounds, picking, display
// bytes, and pixels through each drawing path they have.

#include "common/QtPrinters.h"
#include "view/CBareDrawable.h"
#include "view/CViewGLTest.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CPreferences.h"
#include "view/CCurveDrawable.h"
#include "view/CGLPoint.h"
#include "view/CLineDrawable.h"
#include "view/CPointCloudDrawable.h"
#include "view/CPointDrawable.h"
#include "view/CTemporaryPointDrawable.h"

#include <cfloat>

namespace
{
// A point at the centre of pixel (x, y) in a view whose matrices are the identity.
DVector3D pixel(int x, int y)
{
    return DVector3D(CViewGLTest::ndc(x), CViewGLTest::ndc(y), 0.0);
}

using DrawPathTest = CDrawPathTest;

using ImmediateModeTest = CViewGLTest;
} // namespace

TEST(PointDrawableTest, AMarkerSpansTwoEpsilonsAndHasOnePickingPoint)
{
    CPointDrawable marker(-1, -1, -1);
    marker.setXYZ(DVector3D(1, 2, 3));
    // The expected bounds are worked out with the same additions, so rounding affects both sides
    // alike: 1 + DBL_EPSILON is a distinct double, while 3 + DBL_EPSILON rounds back to 3.
    EXPECT_EQ(marker.getXYZMinimum(), DVector3D(1 - DBL_EPSILON, 2 - DBL_EPSILON, 3 - DBL_EPSILON));
    EXPECT_EQ(marker.getXYZMaximum(), DVector3D(1 + DBL_EPSILON, 2 + DBL_EPSILON, 3 + DBL_EPSILON));
    const QVector<CGLItem*> items = pickingItems(marker);
    ASSERT_EQ(items.size(), 1);
    auto* point = static_cast<CGLPoint*>(items.first());
    EXPECT_EQ(DVector3D(point->m_Position), DVector3D(1, 2, 3));
    EXPECT_EQ(IVector3D(point->m_IJK[0], point->m_IJK[1], point->m_IJK[2]), IVector3D(1, 1, 1));
    EXPECT_FALSE(marker.isPrepareArrays());

    DVector3D position;
    // The outputs start with stale values, so the zeros and empty strings below prove that the
    // call wrote them. The item itself carries the IJK (1, 1, 1), yet the report gives zeros.
    IVector3D ijk(7, 7, 7);
    QString name = "old", text = "old";
    double value = 0;
    marker.getGLIdPoint(point, position, ijk, name, value, text);
    EXPECT_EQ(position, DVector3D(1, 2, 3));
    EXPECT_EQ(ijk, IVector3D(0, 0, 0));
    EXPECT_TRUE(name.isEmpty() && text.isEmpty());
    // The literal is DBL_MAX, reported in place of a property value.
    EXPECT_EQ(value, 1.7976931348623157e308);

    // Draw limits widen the given box and never narrow it.
    double low[3] = {0, 0, 0}, high[3] = {5, 5, 5};
    marker.getDrawLimits(low, high, QMatrix4x4());
    EXPECT_EQ(DVector3D(low), DVector3D(0, 0, 0));
    EXPECT_EQ(DVector3D(high), DVector3D(5, 5, 5));
}

TEST(PointDrawableTest, ATemporaryMarkerHidesItselfAfterHalfASecond)
{
    // The lambda captures this variable by reference, so assigning to it moves the marker's clock
    // without waiting.
    qint64 now = 1000;
    CTemporaryPointDrawable marker(-1, -1, -1);
    marker.setClock([&now] { return now; });
    EXPECT_FALSE(marker.getVisible());
    marker.setVisible(true);
    EXPECT_TRUE(marker.getVisible());
    // Shown at 1000, the marker is still visible after 499 ms and hidden once exactly 500 have
    // passed.
    now = 1499;
    EXPECT_TRUE(marker.getVisible());
    now = 1500;
    EXPECT_FALSE(marker.getVisible());
    // Turning the clock back leaves only 100 ms since showing, which would count as visible again.
    // The marker stays hidden, so running out is remembered until setVisible(true) starts a new
    // period, here at 1100.
    now = 1100;
    EXPECT_FALSE(marker.getVisible());
    marker.setVisible(true);
    EXPECT_TRUE(marker.getVisible());
    // Hiding does not restart the display time.
    marker.setVisible(false);
    EXPECT_EQ(marker.m_nShownAt, 1100);
}

TEST(LineDrawableTest, ANewLineSpansTheUnitYSegmentWithOnePickingLine)
{
    CLineDrawable line(-1, -1, -1);
    EXPECT_TRUE(line.isPrepareArrays());
    line.prepareArrays();
    EXPECT_EQ(line.getXYZMinimum(), DVector3D(0, 0, 0));
    EXPECT_EQ(line.getXYZMaximum(), DVector3D(0, 1, 0));
    const QVector<CGLItem*> items = pickingItems(line);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first()->m_nKind, 2u);
    // The box starts inverted, with the low corner at the largest double and the high one at the
    // smallest, so the first point widens both. The identity matrix leaves the coordinates as they
    // are.
    double low[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, high[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    line.getDrawLimits(low, high, QMatrix4x4());
    EXPECT_EQ(DVector3D(low), DVector3D(0, 0, 0));
    EXPECT_EQ(DVector3D(high), DVector3D(0, 1, 0));
}

TEST_P(DrawPathTest, ALineDrawsInItsWireframeColourThroughEitherPath)
{
    CLineDrawable line(-1, -1, -1);
    line.setPoint(0, pixel(2, 16));
    line.setPoint(1, pixel(29, 16));
    line.setWireframeColor(Qt::yellow);
    paint(line);
    // The samples lie just inside the ends at 2 and 29, because whether the last pixel of a line
    // is drawn depends on the rasteriser.
    for (int x : {3, 16, 28})
        EXPECT_EQ(rgb(x, 16), QColor(Qt::yellow)) << x;
    EXPECT_EQ(rgb(16, 20), QColor(Qt::black));
    // The vertex-buffer path has the geometry up to date once drawn; immediate mode keeps preparing.
    EXPECT_EQ(line.isGeometryUpdated(), !GetParam());

    // Moving an end redraws there.
    line.setPoint(1, pixel(2, 29));
    // Without this clear the old line would still be in the picture, and the black check at (16,
    // 16) would fail even if the move worked.
    m_pGL->clear(Qt::black);
    paint(line);
    EXPECT_EQ(rgb(2, 20), QColor(Qt::yellow));
    EXPECT_EQ(rgb(16, 16), QColor(Qt::black));
}

TEST_P(DrawPathTest, APointCloudDrawsItsPointsAndDrawsNothingWhenEmpty)
{
    CPointCloudDrawable cloud({pixel(4, 4), pixel(16, 16), pixel(27, 27)}, -1, -1, -1);
    paint(cloud);
    for (int p : {4, 16, 27})
        EXPECT_EQ(rgb(p, p), QColor(Qt::green)) << p;
    EXPECT_EQ(rgb(10, 22), QColor(Qt::black));
    EXPECT_TRUE(cloud.isGeometryUpdated());

    // The flags passed next drop the middle point. The update count then rises by one when the
    // parameter is true and stays the same on the vertex-buffer path, so both results are compared
    // with the count taken here.
    const qint64 revision = cloud.getUpdateCount();
    cloud.setXYZList({pixel(4, 4), pixel(16, 16), pixel(27, 27)}, {true, false, true});
    EXPECT_EQ(cloud.getXYZList(), (QVector<DVector3D>{pixel(4, 4), pixel(27, 27)}));
    m_pGL->clear(Qt::black);
    paint(cloud);
    EXPECT_EQ(rgb(16, 16), QColor(Qt::black));
    EXPECT_EQ(rgb(27, 27), QColor(Qt::green));
    EXPECT_EQ(cloud.getUpdateCount(), GetParam() ? revision + 1 : revision);

    // Drawing with an empty list has to be harmless on both paths and must not leave the two
    // points of the previous list behind.
    cloud.setXYZList(QVector<DVector3D>());
    m_pGL->clear(Qt::black);
    paint(cloud);
    EXPECT_EQ(m_pGL->countPixels(Qt::green), 0);
}

INSTANTIATE_DRAW_PATHS(DrawPathTest);

TEST_F(ImmediateModeTest, AMarkerDrawsItsPointInTheWireframeColour)
{
    CPointDrawable marker(-1, -1, -1);
    marker.setXYZ(pixel(12, 20));
    marker.setWireframeColor(Qt::cyan);
    paint(marker);
    EXPECT_EQ(rgb(12, 20), QColor(Qt::cyan));
    // The point size is the preference's.
    EXPECT_EQ(rgb(12 + 3, 20), QColor(Qt::cyan));
    // Together with the lit pixel three to the right, this brackets the marker's size: it reaches
    // at least 3 pixels from the centre and less than 6.
    EXPECT_EQ(rgb(12 + 6, 20), QColor(Qt::black));
}

TEST_F(ImmediateModeTest, ACurveClosesItsPolylineBackToTheFirstPoint)
{
    CCurveDrawable square({pixel(4, 4), pixel(27, 4), pixel(27, 27), pixel(4, 27)}, -1, -1, -1);
    square.setWireframeColor(Qt::yellow);
    paint(square);
    // The last sample, (4, 16), lies on the side from the fourth point back to the first, which no
    // pair of neighbouring points in the list provides.
    for (const auto& side : {QPoint(16, 4), QPoint(27, 16), QPoint(16, 27), QPoint(4, 16)})
        EXPECT_EQ(rgb(side.x(), side.y()), QColor(Qt::yellow)) << side.x() << "," << side.y();
    EXPECT_EQ(rgb(16, 16), QColor(Qt::black));

    // With two points the closing line runs back over the first, so one horizontal line remains
    // and the left side is gone.
    square.setXYZList({pixel(4, 4), pixel(27, 4)});
    m_pGL->clear(Qt::black);
    paint(square);
    EXPECT_EQ(rgb(16, 4), QColor(Qt::yellow));
    EXPECT_EQ(rgb(4, 16), QColor(Qt::black));
}

TEST(PointCloudDrawableTest, DisplayBytesCarryThePointsAfterTheBaseBytes)
{
    CPointCloudDrawable source({DVector3D(1, 2, 3), DVector3D(4, 5, 6)}, -1, -1, -1);
    source.setAlphaValue(0.75);
    const QByteArray bytes = source.saveDispToByteArray();
    CByteWriter expected;
    // Naming CDrawable explicitly skips the virtual override and yields the base bytes alone. The
    // count is written as a 32-bit integer and the coordinates as doubles; a literal 1 instead of
    // 1.0 would be streamed as an int.
    expected << source.CDrawable::saveDispToByteArray() << qint32(2) << 1.0 << 2.0 << 3.0 << 4.0 << 5.0 << 6.0;
    EXPECT_EQ(bytes, expected.bytes());

    CPointCloudDrawable target(QVector<DVector3D>(), -1, -1, -1);
    // The arrays are prepared before loading, so the final check on isPrepareArrays() shows that
    // loading asks for them again.
    target.prepareArrays();
    ASSERT_TRUE(target.loadDispFromByteArray(bytes, 1.0));
    EXPECT_EQ(target.getXYZList(), (QVector<DVector3D>{DVector3D(1, 2, 3), DVector3D(4, 5, 6)}));
    EXPECT_EQ(target.getAlphaValue(), 0.75);
    EXPECT_TRUE(target.isPrepareArrays());

    // Base bytes the base refuses: false, the points as they were.
    CByteWriter refused;
    // A complete point follows the unusable base bytes, so the two old points surviving shows that
    // loading stops at the base.
    refused << QByteArray("short") << qint32(1) << 7.0 << 8.0 << 9.0;
    EXPECT_FALSE(target.loadDispFromByteArray(refused.bytes(), 1.0));
    EXPECT_EQ(target.getXYZList().size(), 2);
}

TEST(PointCloudDrawableTest, APointCountTheBytesCannotHoldLoadsNoPoints)
{
    const QByteArray base = CPointCloudDrawable(QVector<DVector3D>(), -1, -1, -1).CDrawable::saveDispToByteArray();
    const struct
    {
        const char* what;
        qint32 count;
        int doubles;
    } cases[] = {{"negative count", -1, 3}, {"count beyond the bytes", 1000000000, 3}, {"truncated list", 2, 4}};
    // Three doubles hold one point, far from the billion announced, and the truncated list has
    // four of the six doubles it needs. Loading still returns true, and the one whole point of the
    // truncated list is not kept either.
    for (const auto& c : cases) {
        CByteWriter bytes;
        bytes << base << c.count;
        for (int d = 0; d < c.doubles; ++d)
            bytes << double(d);
        // The target starts with a point so that an empty list afterwards is the work of the load.
        CPointCloudDrawable target({DVector3D(9, 9, 9)}, -1, -1, -1);
        EXPECT_TRUE(target.loadDispFromByteArray(bytes.bytes(), 1.0)) << c.what;
        EXPECT_TRUE(target.getXYZList().isEmpty()) << c.what;
    }
}
