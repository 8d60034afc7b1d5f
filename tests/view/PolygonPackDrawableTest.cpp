// Polygon packs: concatenated corners, closed edges, triangle indices,
// normals, names in the pick report, and faces and edges in both paths.

#include "common/QtPrinters.h"
#include "view/CBareDrawable.h"
#include "view/CViewGLTest.h"

#include "framework/CPreferences.h"
#include "view/CGLPoint.h"
#include "view/CPolygonPackDrawable.h"

namespace
{
QVector<unsigned> slice(const QVector<unsigned>& list, int from, int count)
{
    return list.mid(from, count);
}

using PolygonPackTest = CDrawPathTest;
} // namespace

TEST(PolygonPackDrawableTest, PolygonsConcatenateWithClosedEdgesAndShiftedTriangles)
{
    const QVector<QVector<DVector3D>> polygons = {
        {DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(0, 1, 0)},
        {DVector3D(0, 0, 1), DVector3D(0, 2, 1), DVector3D(2, 2, 1), DVector3D(2, 0, 1)}};
    CPolygonPackDrawable pack(polygons, {{0, 1, 2}, {0, 1, 2, 0, 2, 3}}, {"first", "second"}, -1, -1, -1);
    pack.setDisplayType(DisplayType_Shaded);
    pack.prepareArrays();

    EXPECT_EQ(pack.getPositionList().size(), 7);
    EXPECT_EQ(slice(pack.getEdgeIndexList(), 0, 6), (QVector<unsigned>{0, 1, 1, 2, 2, 0}));
    EXPECT_EQ(slice(pack.getEdgeIndexList(), 6, 8), (QVector<unsigned>{3, 4, 4, 5, 5, 6, 6, 3}));
    EXPECT_EQ(pack.getTriangleIndexList(), (QVector<unsigned>{0, 1, 2, 3, 4, 5, 3, 5, 6}));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(pack.getNormalList().at(c), DVector3D(0, 0, 1));
    EXPECT_EQ(pack.getNormalList().at(3), DVector3D(0, 0, -1));
    EXPECT_EQ(pack.getXYZMinimum(), DVector3D(0, 0, 0));
    EXPECT_EQ(pack.getXYZMaximum(), DVector3D(2, 2, 1));

    // Points, sides and (shaded) triangles are picking items.
    const QVector<CGLItem*> items = pickingItems(pack);
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](CGLItem* i) { return i->m_nKind == 1; }), 7);
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](CGLItem* i) { return i->m_nKind == 2; }), 7);
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](CGLItem* i) { return i->m_nKind == 4; }), 3);

    // A pick whose I index is polygon 1 answers the second name, value 0 and leaves the IJK.
    const qint64 side[3] = {1, 0, 0};
    const double at[3] = {1, 2, 1};
    CGLPoint picked(pack.getDrawableId(), at, side, 999999.0, false);
    DVector3D position;
    IVector3D ijk(7, 8, 9);
    QString name = "n", text;
    double value = 5;
    pack.getGLIdPoint(&picked, position, ijk, name, value, text);
    EXPECT_EQ(text, "second");
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(ijk, IVector3D(7, 8, 9));
    EXPECT_EQ(position, DVector3D(1, 2, 1));
    const qint64 outside[3] = {2, 0, 0};
    CGLPoint unnamed(pack.getDrawableId(), at, outside, 999999.0, false);
    pack.getGLIdPoint(&unnamed, position, ijk, name, value, text);
    EXPECT_TRUE(text.isEmpty());
}

TEST(PolygonPackDrawableTest, ShortPolygonsAndBadTriangleEntriesAddNothingOutsideTheCorners)
{
    // A two-corner polygon has no plane; triangles naming missing corners are dropped whole, and a
    // trailing part triple is ignored.
    const QVector<QVector<DVector3D>> polygons = {{DVector3D(0, 0, 0), DVector3D(1, 0, 0)},
                                                  {DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(0, 1, 0)}};
    CPolygonPackDrawable pack(polygons, {{0, 1, 2}, {0, 1, 2, 0, 3, 1, -1, 0, 1, 2, 0}}, {"a", "b"}, -1, -1, -1);
    pack.setDisplayType(DisplayType_Shaded);
    pack.prepareArrays();
    EXPECT_EQ(pack.getNormalList().at(0), DVector3D(0, 0, 0));
    EXPECT_EQ(pack.getNormalList().at(2), DVector3D(0, 0, 1));
    EXPECT_EQ(pack.getTriangleIndexList(), (QVector<unsigned>{2, 3, 4}));
    EXPECT_EQ(slice(pack.getEdgeIndexList(), 0, 4), (QVector<unsigned>{0, 1, 1, 0}));
}

TEST_P(PolygonPackTest, ShadedFacesTakeTheShadeColourAndEdgesTheWireframeColour)
{
    // A square over the middle of the framebuffer, lit head-on.
    const double lo = ndc(8), hi = ndc(23);
    const QVector<QVector<DVector3D>> polygons = {
        {DVector3D(lo, lo, 0), DVector3D(hi, lo, 0), DVector3D(hi, hi, 0), DVector3D(lo, hi, 0)}};
    CPolygonPackDrawable pack(polygons, {{0, 1, 2, 0, 2, 3}}, {"square"}, -1, -1, -1);
    pack.setShadeColor(QColor(200, 0, 0));
    pack.setWireframeColor(QColor(0, 0, 255));
    pack.setDisplayType(DisplayType_ShadedWireframe);
    paint(pack);
    EXPECT_EQ(rgb(16, 16), QColor(200, 0, 0));
    EXPECT_EQ(rgb(16, 8), QColor(0, 0, 255));
    EXPECT_EQ(rgb(2, 2), QColor(Qt::black));

    // Outline draws only the edges; in the on-top pass a shaded pack draws its edges and no faces.
    pack.setDisplayType(DisplayType_Outline);
    m_pGL->clear(Qt::black);
    paint(pack);
    EXPECT_EQ(rgb(16, 16), QColor(Qt::black));
    EXPECT_EQ(rgb(16, 8), QColor(0, 0, 255));
    pack.setDisplayType(DisplayType_Shaded);
    m_pGL->clear(Qt::black);
    paint(pack, true);
    EXPECT_EQ(rgb(16, 16), QColor(Qt::black));
    EXPECT_EQ(rgb(8, 16), QColor(0, 0, 255));
}

INSTANTIATE_DRAW_PATHS(PolygonPackTest);
