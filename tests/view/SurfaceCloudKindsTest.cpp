// The cut, iso and unstructured boundary surfaces: their arrays, limits,
// value ranges, holes and picking answers from cloud doubles, a small
// structured block and a small CGNS boundary file.

#include "common/CGNSFixtures.h"
#include "common/QtPrinters.h"
#include "common/WaitFor.h"
#include "view/CPickItems.h"
#include "view/CPointCloudDoubles.h"
#include "view/CSurfaceBlockFixture.h"

#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "view/CCoordinateSurfaceDrawable.h"
#include "view/CGLPoint.h"
#include "view/CISOSurface.h"
#include "view/CUnsBCDrawable.h"

#include <QFile>
#include <QTemporaryDir>

#include <cgnslib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

namespace
{
using Indices = QVector<unsigned int>;

// A 2 x 2 x 2 block with node (i, j, k) at (i, j, k), the variable "v" = i + 10 j + 100 k
// and the hole variable "h", which blanks nodes (1, 2, 1) (0.0) and (2, 2, 1) (2.0).
class CloudKindsTest : public ::testing::Test
{
protected:
    // The block gets three count arguments of 2 and a function that puts each node at its own
    // indices, so a node's coordinates can be read straight off its i, j and k.
    CloudKindsTest()
        : m_Block(IVector3D(2, 2, 2),
                  [](qint64 i, qint64 j, qint64 k) { return DVector3D(double(i), double(j), double(k)); })
    {
        // Each index has its own decimal digit, so a value names its node: 111 is node (1, 1, 1),
        // 112 is (2, 1, 1) and 121 is (1, 2, 1). The interpolated values the tests expect are
        // built from these.
        m_pValue = m_Block.addVariable([](qint64 i, qint64 j, qint64 k) { return double(i + 10 * j + 100 * k); });
        m_pHole = m_Block.addVariable(
            [](qint64 i, qint64 j, qint64 k) {
                // One blanked node lies below 1.0 and the other above it, so the tests cover hole
                // values on both sides of the unblanked value.
                return k == 1 && j == 2 ? (i == 1 ? 0.0 : 2.0) : 1.0;
            },
            "h");
        // The preference is shared state that outlives the fixture, so its old value is kept here
        // before the tests change it and is put back in the destructor.
        m_bDisplayLists = Preferences()->m_bUseDisplayLists;
        Preferences()->m_bUseDisplayLists = true;
    }
    ~CloudKindsTest() override
    {
        Preferences()->m_bUseDisplayLists = m_bDisplayLists;
        // Each subject is taken out of the manager before it is deleted; in the other order the
        // manager would hold a dangling pointer for a while.
        for (CTestSelectable* subject : m_Subjects) {
            SelectableManager()->removeSelectable(subject, false);
            delete subject;
        }
    }

    // A registered subject selectable of view 1 on an item.
    void addSubject(qint64 id, qint64 itemId)
    {
        // The subject sits in view 1, the view id the drawables in these tests are built with. The
        // fixture owns the object through m_Subjects, and the manager gets the same pointer.
        m_Subjects << new CTestSelectable(id, 1, m_Block.simulationId(), itemId);
        SelectableManager()->addSelectable(m_Subjects.last());
    }
    void setHoles(bool on)
    {
        // The variable "h" exists in every test of this fixture but blanks nothing until it is
        // flagged here, so tests that never call this see no holes.
        m_pHole->setIsHole(on);
    }

    CSurfaceBlockFixture m_Block;
    IVariable* m_pValue = nullptr;
    IVariable* m_pHole = nullptr;
    QVector<CTestSelectable*> m_Subjects;
    bool m_bDisplayLists = true;
};

// Grid nodes used as edge ends, with indices that count from 1. With "v" they carry 111, 112, 121
// and 122, and with "h" they carry 1.0, 1.0, 0.0 and 2.0, in the order declared.
const IVector3D n111(1, 1, 1);
const IVector3D n211(2, 1, 1);
const IVector3D n121(1, 2, 1);
const IVector3D n221(2, 2, 1);

// Picks an item with the ids; the outputs start as marks that show what was written.
struct SPick
{
    // The pick runs inside the constructor. The default member initialisers have been applied by
    // then, so a field that still holds its mark afterwards was not written by getGLIdPoint.
    SPick(CDrawable& drawable, const DVector3D& at, const IVector3D& ids)
    {
        const double position[3] = {at.x, at.y, at.z};
        const qint64 id[3] = {ids.i, ids.j, ids.k};
        CGLPoint item(drawable.getDrawableId(), position, id, 999999.0, false);
        drawable.getGLIdPoint(&item, xyz, ijk, name, value, text);
    }
    DVector3D xyz;
    IVector3D ijk = IVector3D(-5, -5, -5);
    QString name = "mark";
    double value = -7.0;
    QString text = "mark";
};
} // namespace

TEST_F(CloudKindsTest, CutJoinsCloudsSkipsSubjectlessOnesAndInterpolatesOnEdges)
{
    addSubject(7, 424242); // an item without solutions: its cloud takes the fallback value
    addSubject(9, m_Block.itemId());
    CIntersectorDouble cut;
    // One subject id per cloud, in cloud order. The -1 leaves the second cloud without a subject,
    // so its points, triangle and polygon must all be missing from the arrays.
    cut.m_Ids = {7, -1, 9};
    // The length is 2 on purpose: the normals expected below are (0, 0, 1), so the surface has to
    // normalise this vector.
    cut.m_Normal = DVector3D(0, 0, 2);
    cut.addCloud({{10, 0, 0}, {11, 0, 0}, {11, 1, 0}, {10, 1, 0}}, {n111, n111, n111, n111},
                 {n211, n211, n211, n211}, {0.5, 0.5, 0.5, 0.5});
    cut.addCloud({{50, 50, 50}, {51, 50, 50}}, {n111, n111}, {n211, n211}, {1, 1});
    // The factors cover both ends of an edge and a point between them. A factor f gives f * first
    // + (1 - f) * second, so 0.25 on the edge 111 to 112 gives 27.75 + 84 = 111.75.
    cut.addCloud({{0, 0, 5}, {1, 0, 5}, {0, 1, 5}}, {n111, n111, n111}, {n211, n211, n211}, {1.0, 0.0, 0.25});
    // Indices count from 0 within their own cloud. The third cloud's triangle 0 1 2 becomes 4 5 6,
    // because the four points of the first cloud come before it and the skipped cloud takes no
    // places.
    cut.m_Triangles = {{}, {IVector3D(0, 1, 0)}, {IVector3D(0, 1, 2)}};
    // The lists include degenerate polygons: the empty one adds no lines, and the polygon of the
    // single point 1 closes on itself and gives the pair 5, 5.
    cut.m_Polygons = {{{0, 1, 2, 3}, {}}, {{0, 1}}, {{1}}};

    // The drawable is declared after the intersector it points to, so it is destroyed first and
    // never holds a pointer to a dead one.
    CCoordinateSurfaceDrawable drawable(m_Block.simulationId(), 1, -1);
    drawable.m_pPlaneIntersector = &cut;
    drawable.setDisplayType(DisplayType_ShadedWireframe);
    drawable.setScalarVariable(m_pValue->getVariableId());
    // The upper end, 500, is also the value expected at the four points of the cloud whose item
    // has no solution.
    drawable.setColormapRange(QPointF(0.0, 500.0));
    drawable.prepareArrays();

    EXPECT_EQ(cut.m_nRefreshes, 1);
    const SSurfaceArrays& a = drawable.getSurfaceArrays(SurfaceNeed_Surface);
    ASSERT_EQ(a.m_vPoint.size(), 7);
    EXPECT_EQ(a.m_vPoint[4], DVector3D(0, 0, 5));
    EXPECT_EQ(a.m_vShadedIndex, (Indices{4, 5, 6}));
    EXPECT_EQ(a.m_vWireframeIndex, (Indices{0, 1, 1, 2, 2, 3, 3, 0, 5, 5}));
    EXPECT_EQ(a.m_vNormal, QVector<DVector3D>(7, DVector3D(0, 0, 1)));
    EXPECT_EQ(a.m_vIsOutline, QVector<float>(7, 0.0f));
    // Factor 1 gives node 1's value exactly, factor 0 node 2's.
    EXPECT_EQ(a.m_vValue, (QVector<float>{500, 500, 500, 500, 111, 112, 111.75f}));
    // The fallback value counts in the range, so the maximum is 500 and not 112, the highest value
    // interpolated from the block.
    EXPECT_EQ(drawable.getVariableRange(), QPointF(111.0, 500.0));
    double extreme = 0.0;
    EXPECT_EQ(drawable.getMinimum(&extreme), DVector3D(0, 0, 5));
    EXPECT_EQ(drawable.getXYZMinimum(), DVector3D(0, 0, 0));
    // The skipped cloud reaches x = 51; a maximum of 11 shows that it does not widen the limits
    // either.
    EXPECT_EQ(drawable.getXYZMaximum(), DVector3D(11, 1, 5));

    // Picking: the value on the point's edge while the subject still owns the cloud.
    SPick pick(drawable, DVector3D(0, 1, 5), IVector3D(2, 2, 9));
    EXPECT_EQ(pick.xyz, DVector3D(0, 1, 5));
    // The ids (2, 2, 9) stand for cloud 2, point 2 of that cloud and the subject id. The cloud
    // number counts the skipped cloud, unlike the places in the arrays.
    EXPECT_EQ(pick.value, 111.75);
    EXPECT_EQ(pick.name, "v");
    EXPECT_EQ(pick.text, "");
    EXPECT_EQ(pick.ijk, IVector3D(-5, -5, -5));
    // The cloud now belongs to subject 8 while the pick item still carries 9. The position is
    // still answered, but name and value must stay untouched rather than describe another
    // subject's data.
    cut.m_Ids[2] = 8;
    SPick stale(drawable, DVector3D(0, 1, 5), IVector3D(2, 2, 9));
    EXPECT_EQ(stale.xyz, DVector3D(0, 1, 5));
    EXPECT_EQ(stale.name, "mark");
    EXPECT_EQ(stale.value, -7.0);
}

TEST_F(CloudKindsTest, CutHolesStayInTheArraysButOutOfLimitsAndRange)
{
    addSubject(9, m_Block.itemId());
    setHoles(true);
    CIntersectorDouble cut;
    cut.m_Ids = {9};
    // Hole values at the two nodes: (1, 1) no hole, (1, 0) hole, (2, 1) hole.
    cut.addCloud({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {n111, n111, n221}, {n211, n121, n111}, {0.5, 0.5, 0.5});
    CCoordinateSurfaceDrawable drawable(m_Block.simulationId(), 1, -1);
    drawable.m_pPlaneIntersector = &cut;
    drawable.setScalarVariable(m_pValue->getVariableId());
    drawable.setColormapRange(QPointF(0.0, 500.0));
    drawable.prepareArrays();

    const SSurfaceArrays& a = drawable.getSurfaceArrays(SurfaceNeed_Surface);
    EXPECT_EQ(a.m_vHole, (QVector<char>{0, 1, 1}));
    EXPECT_EQ(a.m_vPoint.size(), 3);
    // Point 0 alone has no blanked node on its edge, so it sets both the limits and the range. Its
    // value is 0.5 * 111 + 0.5 * 112 = 111.5.
    EXPECT_EQ(drawable.getXYZMaximum(), DVector3D(1, 0, 0));
    EXPECT_EQ(drawable.getVariableRange(), QPointF(111.5, 111.5));
    // The third threshold channel interpolates the hole values.
    ASSERT_EQ(a.m_vThreshold.size(), 3);
    // The hole values at the edge ends are mixed with factor 0.5: 1 and 1 give 1.0, 1 and 0 give
    // 0.5, and 2 and 1 give 1.5.
    EXPECT_EQ(a.m_vThreshold[0].z, 1.0);
    EXPECT_EQ(a.m_vThreshold[1].z, 0.5);
    EXPECT_EQ(a.m_vThreshold[2].z, 1.5);

    // The change takes effect through a second prepareArrays. The limits then reach all three
    // points, and the third threshold channel no longer holds the interpolated hole value 0.5.
    drawable.setShowHoles(false);
    drawable.prepareArrays();
    EXPECT_EQ(drawable.getXYZMaximum(), DVector3D(3, 0, 0));
    EXPECT_EQ(drawable.getSurfaceArrays(SurfaceNeed_Surface).m_vThreshold[1].z, 500.0);
}

TEST_F(CloudKindsTest, CutOutlineListsASideTwoPolygonsShareOnceWhereItFirstComes)
{
    addSubject(9, m_Block.itemId());
    CIntersectorDouble cut;
    cut.m_Ids = {9};
    // Two quads side by side and a triangle on the second: sides 1-4 and 2-5 are shared.
    cut.addCloud({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0.5, 0}},
                 QVector<IVector3D>(7, n111), QVector<IVector3D>(7, n211), QVector<double>(7, 0.5));
    // The shaded index follows this list as it stands, while the wireframe comes from the
    // polygons. The diagonals 0-4 and 1-5 therefore never show up as lines.
    cut.m_Triangles = {
        {IVector3D(0, 1, 4), IVector3D(0, 4, 3), IVector3D(1, 2, 5), IVector3D(1, 5, 4), IVector3D(2, 6, 5)}};
    // The triangle runs through the shared side as 5-2 and the second quad as 2-5, so a side has
    // to be recognised in either direction.
    cut.m_Polygons = {{{0, 1, 4, 3}, {1, 2, 5, 4}, {5, 2, 6}}};
    CCoordinateSurfaceDrawable drawable(m_Block.simulationId(), 1, -1);
    drawable.m_pPlaneIntersector = &cut;
    drawable.setDisplayType(DisplayType_ShadedWireframe);
    drawable.prepareArrays();

    const SSurfaceArrays& a = drawable.getSurfaceArrays(SurfaceNeed_Surface);
    // Nine sides remain out of eleven: four from the first quad, three from the second, which
    // leaves out 4-1, and two from the triangle, which leaves out 5-2.
    EXPECT_EQ(a.m_vWireframeIndex, (Indices{0, 1, 1, 4, 4, 3, 3, 0, 1, 2, 2, 5, 5, 4, 2, 6, 6, 5}));
    EXPECT_EQ(a.m_vShadedIndex, (Indices{0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4, 2, 6, 5}));
    EXPECT_EQ(drawable.getXYZMaximum(), DVector3D(3, 1, 0));
}

TEST_F(CloudKindsTest, VectorPassesWalkTheVectorPointsAndKeepTheValueRange)
{
    // This replaces the value set in the fixture's constructor. The destructor still restores the
    // right one, since it was saved before either change.
    Preferences()->m_bUseDisplayLists = false;
    addSubject(9, m_Block.itemId());
    CIntersectorDouble cut;
    cut.m_Ids = {9};
    cut.addCloud({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {n111, n111, n111}, {n211, n211, n211}, {1.0, 0.5, 0.0});
    // Vectors are drawn at points 2 and 0, in that order, and point 1 gets none. The order shows
    // in the values below.
    cut.m_VectorPoints = {{2, 0}};
    CCoordinateSurfaceDrawable drawable(m_Block.simulationId(), 1, -1);
    drawable.m_pPlaneIntersector = &cut;
    drawable.setScalarVariable(m_pValue->getVariableId());
    drawable.setVectorVariable(424242); // no solution: zero vectors
    // No display type was set in this test; choosing a vector variable has switched the drawable
    // to the vector display by itself.
    ASSERT_EQ(drawable.getDisplayType(), DisplayType_Vector);
    drawable.prepareArrays();

    const SSurfaceArrays& a = drawable.getSurfaceArrays(SurfaceNeed_Vector);
    // Each vector takes five entries that share the value of its point. Point 2 comes first with
    // factor 0, hence 112, then point 0 with factor 1, hence 111.
    QVector<float> values(5, 112.0f);
    values += QVector<float>(5, 111.0f);
    EXPECT_EQ(a.m_vValue, values);
    EXPECT_EQ(a.m_vThreshold.size(), 10);
    EXPECT_EQ(a.m_vVector, QVector<DVector3D>(10, DVector3D()));
    EXPECT_EQ(drawable.getVariableRange(), QPointF(111.0, 112.0));
}

TEST_F(CloudKindsTest, IsoSurfacePlacesCloudsFlagsHolesAndChecksPickIds)
{
    setHoles(true);
    CTransform mirror;
    mirror.appendScale(DVector3D(-1, 1, 1), DVector3D());
    // The clouds are given in untransformed coordinates, so the surface has to apply the item's
    // transform: (1, 0, 0) must come out as (-1, 0, 0).
    GridManager()->setGridTransform(m_Block.simulationId(), m_Block.itemId(), mirror);
    CISOSelectableDouble owner(m_Block.simulationId());
    // The first cloud has no item. Its three points at (9, 9, 9) must be left out, which leaves
    // six points from the second cloud.
    owner.m_Ids = {-1, m_Block.itemId()};
    owner.addCloud({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}}, {n111, n111, n111}, {n211, n211, n211}, {1, 1, 1});
    // A triangle in z = 0 (its normal points to -z once mirrored) and a collinear one;
    // point 4 lies on an edge whose second node is blanked.
    owner.addCloud({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}},
                   {n111, n111, n111, n111, n111, n111}, {n211, n211, n211, n211, n121, n211},
                   {1, 1, 1, 1, 0.25, 0});
    CISOSurface iso(m_Block.simulationId(), 1, -1);
    iso.setSelectable(&owner);
    iso.setISOVariable(m_pValue->getVariableId());
    iso.setScalarVariable(m_pValue->getVariableId());
    iso.setDisplayType(DisplayType_ShadedWireframe);
    iso.prepareArrays();

    EXPECT_EQ(owner.m_nRefreshes, 1);
    const SSurfaceArrays& a = iso.getSurfaceArrays(SurfaceNeed_Surface);
    ASSERT_EQ(a.m_vPoint.size(), 6);
    EXPECT_EQ(a.m_vPoint[1], DVector3D(-1, 0, 0));
    EXPECT_EQ(a.m_vPoint[5], DVector3D(-2, 2, 2));
    // After mirroring, the first triangle's sides are (-1, 0, 0) and (0, 1, 0), whose cross
    // product is (0, 0, -1). The collinear triangle has no direction and keeps zero vectors.
    EXPECT_EQ(a.m_vNormal, (QVector<DVector3D>{{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {}, {}, {}}));
    // Here each run of three consecutive points is one triangle, so the pairs close after every
    // third point and no triangle index is needed.
    EXPECT_EQ(a.m_vWireframeIndex, (Indices{0, 1, 1, 2, 2, 0, 3, 4, 4, 5, 5, 3}));
    EXPECT_TRUE(a.m_vShadedIndex.isEmpty());
    EXPECT_EQ(a.m_vHole, (QVector<char>{0, 0, 0, 0, 1, 0}));
    ASSERT_EQ(a.m_vThreshold.size(), 6);
    // The edge runs from hole value 1 to 0, so factor 0.25 gives 0.25 * 1 + 0.75 * 0 = 0.25.
    EXPECT_EQ(a.m_vThreshold[4].z, 0.25);
    EXPECT_EQ(a.m_vValue, (QVector<float>{111, 111, 111, 111, 118.5f, 112}));
    // Point 4 has the value 0.25 * 111 + 0.75 * 121 = 118.5, but it is a hole and must not raise
    // the maximum above 112.
    EXPECT_EQ(iso.getVariableRange(), QPointF(111.0, 112.0));
    EXPECT_EQ(iso.getXYZMinimum(), DVector3D(-2, 0, 0));
    EXPECT_EQ(iso.getXYZMaximum(), DVector3D(0, 2, 2));

    // The ids are the cloud, the point in the cloud and the item. The value belongs to point 4
    // while the position given is that of point 1, so the ids decide the value and the position is
    // handed back as it came.
    SPick pick(iso, DVector3D(-1, 0, 0), IVector3D(1, 4, m_Block.itemId()));
    EXPECT_EQ(pick.value, 118.5);
    EXPECT_EQ(pick.name, "v");
    // With another item on the cloud the item id in the pick no longer matches, so name, value and
    // text keep their marks and the position alone is written.
    owner.m_Ids[1] = 424242;
    SPick stale(iso, DVector3D(-1, 0, 0), IVector3D(1, 4, m_Block.itemId()));
    EXPECT_EQ(stale.xyz, DVector3D(-1, 0, 0));
    EXPECT_EQ(stale.name, "mark");
    EXPECT_EQ(stale.value, -7.0);
    EXPECT_EQ(stale.text, "mark");
}

TEST_F(CloudKindsTest, IsoPicksNameEachPointOfItsCloudWhenRoutedAtOnceOrInTheBackground)
{
    const qint64 item = m_Block.itemId();
    CISOSelectableDouble owner(m_Block.simulationId());
    // Two clouds share one item, so the item id cannot tell their points apart; the cloud number
    // in the pick ids has to.
    owner.m_Ids = {item, -1, item};
    // The fourth point does not complete a triangle. It must yield no pick item, and (9, 9, 9) is
    // indeed missing from the expected list.
    owner.addCloud({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {9, 9, 9}}, {n111, n111, n111, n111}, {n211, n211, n211, n211},
                   {1, 1, 1, 1});
    owner.addCloud({{5, 5, 5}, {5, 5, 5}, {5, 5, 5}}, {n111, n111, n111}, {n211, n211, n211}, {1, 1, 1});
    owner.addCloud({{0, 0, 2}, {1, 0, 2}, {0, 1, 2}, {1, 1, 2}, {2, 1, 2}, {1, 2, 2}}, QVector<IVector3D>(6, n111),
                   QVector<IVector3D>(6, n211), QVector<double>(6, 1.0));
    CISOSurface iso(m_Block.simulationId(), 1, -1);
    iso.setSelectable(&owner);
    iso.setISOVariable(m_pValue->getVariableId());
    iso.setDisplayType(DisplayType_Node);
    // Each point item: its place and its ids (cloud, point in the cloud, item).
    auto points = [&iso] {
        QStringList all;
        for (const CGLPoint* p : pointItems(iso))
            all << QString("(%1 %2 %3)%4.%5.%6")
                       .arg(p->m_Position[0])
                       .arg(p->m_Position[1])
                       .arg(p->m_Position[2])
                       .arg(p->m_IJK[0])
                       .arg(p->m_IJK[1])
                       .arg(p->m_IJK[2]);
        // Sorting makes the comparison independent of the order in which the items were routed, so
        // the expected strings must be written in sorted order too.
        std::sort(all.begin(), all.end());
        return all.join(' ').toStdString();
    };
    const QString id = QString::number(item);
    // Cloud 2 keeps its number although cloud 1 has no item and is passed over; renumbering would
    // make later picks look up the wrong cloud.
    const std::string first = QString("(0 0 0)0.0.%1 (0 0 2)2.0.%1 (0 1 0)0.2.%1 (0 1 2)2.2.%1 (1 0 0)0.1.%1 "
                                      "(1 0 2)2.1.%1 (1 1 2)2.3.%1 (1 2 2)2.5.%1 (2 1 2)2.4.%1")
                                  .arg(id)
                                  .toStdString();
    iso.prepareArrays();
    EXPECT_EQ(points(), first);

    // Standing still, the items are routed on the pool, and again after a refresh to other clouds.
    const SPickingDelay delay(0);
    owner.m_nPending = 1;
    iso.prepareArrays();
    // This wait also has to come before the clouds are edited below, so that the first background
    // routing has finished by then.
    EXPECT_TRUE(waitFor([&] { return iso.isPickingRouted(); }));
    owner.m_Points[2] = {{3, 0, 0}, {4, 0, 0}, {3, 1, 0}};
    // Nodes and factors run parallel to the points, so all four arrays of the cloud must shrink
    // together from six entries to three.
    owner.m_Nodes1[2].resize(3);
    owner.m_Nodes2[2].resize(3);
    owner.m_Factors[2].resize(3);
    owner.m_nPending = 1;
    iso.prepareArrays();
    // New clouds make the earlier routing out of date, so the flag has to drop at once and rise
    // again when the new items are in place.
    EXPECT_FALSE(iso.isPickingRouted());
    EXPECT_TRUE(waitFor([&] { return iso.isPickingRouted(); }));
    // The items of cloud 2 are replaced, not added to: its six old places are gone, while cloud 0
    // keeps its three.
    EXPECT_EQ(points(), QString("(0 0 0)0.0.%1 (0 1 0)0.2.%1 (1 0 0)0.1.%1 (3 0 0)2.0.%1 (3 1 0)2.2.%1 (4 0 0)2.1.%1")
                            .arg(id)
                            .toStdString());
}

namespace
{
// An unstructured block from a CGNS file: six vertices, one cell, and the
// conditions "Wall" (a quadrilateral 0 1 2 3) and "wall" (triangles 0 1 4 and
// 1 2 4 sharing the edge 1-4); field "p" holds item ids, 12 at vertex 1 and
// -12.7 at vertex 2, item 12 being "Twelve".
class UnsBCTest : public ::testing::Test
{
protected:
    UnsBCTest()
    {
        SCGNSZone zone;
        zone.x = {0, 1, 1, 0, 2, 0};
        zone.y = {0, 0, 1, 1, 0, 0};
        zone.z = {0, 0, 0, 0, 0, 1};
        zone.cells = 1;
        // Vertices in the connectivity count from 1, so the triangle 1 2 5 uses grid points 0, 1
        // and 4. The two numbers before each list are its first and last element, and the
        // boundaries refer to faces by these numbers.
        zone.sections = {{"cells", CGNS_ENUMV(TETRA_4), 1, 1, {1, 2, 4, 6}},
                         {"quad", CGNS_ENUMV(QUAD_4), 2, 2, {1, 2, 3, 4}},
                         {"tris", CGNS_ENUMV(TRI_3), 3, 4, {1, 2, 5, 2, 3, 5}}};
        zone.boundaries = {{"Wall", 2, 2}, {"wall", 3, 4}};
        zone.fields = {{"p", {1000, 12, -12.7, 32, 42, 52}}};
        const QString file = m_Dir.filePath("bc.cgns");
        // EXPECT is used because the fatal ASSERT macros return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(writeCGNS(file, zone));
        m_nItem = m_Simulation->add()->getId();
        m_Simulation->add(0, 12)->setName("Twelve", 0);
        GridManager()->addUnsGrid(m_Simulation.id, m_nItem, 0, file, IVector3D(6, 1, 1), IVector3D(1, 1, 1), -1);
        m_pValue = new IVariable(m_Simulation.id, true);
        m_pValue->setIsFileVariable(true);
        m_pValue->setName("p");
        SolutionManager()->addUnstructredSolution(m_Simulation.id, m_nItem, m_pValue->getVariableId(), {file}, file,
                                                  0, 0, -1, IVector3D(6, 1, 1), IVector3D(1, 1, 1), false);
    }
    ~UnsBCTest() override
    {
        // The fixture fills these managers through global accessors, so it must empty them again
        // or its grid, solution and variable would still be registered in the next test.
        SolutionManager()->reset();
        GridManager()->reset();
        VariableManager()->reset();
        SimulationManager()->reset();
    }

    // Declared first and so destroyed last: the directory with the CGNS file outlives the other
    // members.
    QTemporaryDir m_Dir;
    SRegisteredSimulation m_Simulation;
    qint64 m_nItem = -1;
    IVariable* m_pValue = nullptr;
};
} // namespace

TEST_F(UnsBCTest, FacesBecomeFansEdgePairsAndAnOutlineOfSingleUseEdges)
{
    CUnsBCDrawable quad(m_Simulation.id, 1, m_nItem, "Wall");
    quad.setDisplayType(DisplayType_Shaded);
    quad.prepareArrays();
    const SSurfaceArrays& q = quad.getSurfaceArrays(SurfaceNeed_Surface);
    EXPECT_EQ(q.m_vPoint, (QVector<DVector3D>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
    // The quadrilateral is split as a fan from its first corner, into 0 1 2 and 0 2 3.
    EXPECT_EQ(q.m_vShadedIndex, (Indices{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(q.m_vWireframeIndex, (Indices{0, 1, 1, 2, 2, 3, 3, 0}));
    // With a single face no edge is shared, so the outline has to equal the full set of edges.
    EXPECT_EQ(q.m_vOutlineIndex, q.m_vWireframeIndex);
    EXPECT_EQ(q.m_vNormal, QVector<DVector3D>(4, DVector3D(0, 0, 1)));

    // The exact name picks the second group; the shared edge 1-4 is no outline.
    CUnsBCDrawable tris(m_Simulation.id, 1, m_nItem, "wall");
    tris.setDisplayType(DisplayType_Wireframe);
    tris.prepareArrays();
    const SSurfaceArrays& t = tris.getSurfaceArrays(SurfaceNeed_Surface);
    // Corners are stored per face, so two triangles give six points although they use four grid
    // points. Grid point 1 is at places 1 and 3, and grid point 4 at 2 and 5.
    ASSERT_EQ(t.m_vPoint.size(), 6);
    EXPECT_EQ(t.m_vWireframeIndex, (Indices{0, 1, 1, 2, 2, 0, 3, 4, 4, 5, 5, 3}));
    // The shared edge appears as 1-2 in the first triangle and 5-3 in the second. It is left out
    // of both, so edges must be matched by grid point and not by place in the arrays.
    EXPECT_EQ(t.m_vOutlineIndex, (Indices{0, 1, 2, 0, 3, 4, 4, 5}));
    EXPECT_EQ(t.m_vNormal, QVector<DVector3D>(6, DVector3D(0, 0, 1)));

    CUnsBCDrawable missing(m_Simulation.id, 1, m_nItem, "WALL");
    missing.prepareArrays();
    EXPECT_TRUE(missing.getSurfaceArrays(SurfaceNeed_Surface).m_vPoint.isEmpty());
    // No condition has this spelling, so the surface is empty and the minimum stays at its
    // starting value; callers must not take it for a real coordinate.
    EXPECT_EQ(missing.getXYZMinimum().x, DBL_MAX);
}

TEST_F(UnsBCTest, ValuesFollowTheGridPointsAndItemIdsNameItemsWhenPicked)
{
    CUnsBCDrawable tris(m_Simulation.id, 1, m_nItem, "wall");
    tris.setScalarVariable(m_pValue->getVariableId());
    tris.prepareArrays();
    const SSurfaceArrays& t = tris.getSurfaceArrays(SurfaceNeed_Surface);
    // Values are looked up by grid point for each face corner: points 0, 1, 4 and then 1, 2, 4, so
    // 12 and 42 both appear twice.
    EXPECT_EQ(t.m_vValue, (QVector<float>{1000, 12, 42, 12, -12.7f, 42}));
    EXPECT_EQ(tris.getVariableRange(), QPointF(-12.7, 1000.0));
    double extreme = 0.0;
    // The minimum, -12.7, is at grid point 2 and the maximum, 1000, at grid point 0; the positions
    // returned are those of these points.
    EXPECT_EQ(tris.getMinimum(&extreme), DVector3D(1, 1, 0));
    EXPECT_EQ(tris.getMaximum(&extreme), DVector3D(0, 0, 0));

    // From here the numbers in "p" are read as item ids, and a pick answers with the item's name
    // in its text.
    m_pValue->setIsFlagD(true);
    const struct
    {
        qint64 gridPoint;
        QString text;
    } cases[] = {{1, ": Twelve [12]"}, {2, ": Twelve [-12.7]"}, {0, ": None"}};
    for (const auto& c : cases) {
        // The first id is the grid point and not the place in the surface arrays: grid point 2
        // holds -12.7, whereas place 2 holds 42.
        SPick pick(tris, DVector3D(), IVector3D(c.gridPoint, 0, 0));
        EXPECT_EQ(pick.name, "p");
        EXPECT_EQ(pick.text, c.text);
    }
}

TEST_F(UnsBCTest, VectorAndContourDisplaysPrepareNothing)
{
    CUnsBCDrawable tris(m_Simulation.id, 1, m_nItem, "wall");
    tris.setScalarVariable(m_pValue->getVariableId());
    tris.setVectorVariable(m_pValue->getVariableId());
    tris.prepareArrays();
    // The condition does have faces and values, as the test before shows, so the empty arrays come
    // from the display type and not from missing data.
    EXPECT_TRUE(tris.getSurfaceArrays(SurfaceNeed_Vector).m_vValue.isEmpty());
    EXPECT_TRUE(tris.getSurfaceArrays(SurfaceNeed_Vector).m_vPoint.isEmpty());
}

TEST(UnsBCStarCDTest, AFaceVertexOutsideTheGridNeverReachesTheSurface)
{
    QTemporaryDir dir;
    QByteArray vertices;
    const double corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int n = 0; n < 4; ++n) {
        // The vertex file has fixed columns: 15 characters for the number, counted from 1, and 16
        // for each of three coordinates, 63 in all.
        QByteArray line = QByteArray::number(n + 1).rightJustified(15, ' ');
        for (double c : {corners[n][0], corners[n][1], 0.0})
            line += QByteArray::number(c, 'f', 1).rightJustified(16, ' ');
        vertices += line.leftJustified(63, ' ') + "\n";
    }
    // The face's fourth vertex (99) lies outside the four grid points.
    const QByteArray boundary = "1 1 2 3 99 0 Outer\n";
    QFile vertexFile(dir.filePath("grid.vrt"));
    QFile boundaryFile(dir.filePath("grid.bnd"));
    ASSERT_TRUE(vertexFile.open(QIODevice::WriteOnly) && vertexFile.write(vertices) == vertices.size());
    ASSERT_TRUE(boundaryFile.open(QIODevice::WriteOnly) && boundaryFile.write(boundary) == boundary.size());
    // Closing flushes both files to disk before the grid manager and the drawable read them.
    vertexFile.close();
    boundaryFile.close();
    {
        // The inner scope ends the drawable and the simulation before the managers are reset
        // below.
        SRegisteredSimulation simulation;
        const qint64 item = simulation->add()->getId();
        // The vertex file is the one path passed in. The boundary file is found beside it through
        // the shared base name "grid", so the two names must stay alike.
        GridManager()->addUnsGrid(simulation.id, item, 0, vertexFile.fileName(), IVector3D(4, 1, 1),
                                  IVector3D(1, 1, 1), -1);
        CUnsBCDrawable outer(simulation.id, 1, item, "Outer");
        outer.setDisplayType(DisplayType_Shaded);
        outer.prepareArrays();
        const SSurfaceArrays& a = outer.getSurfaceArrays(SurfaceNeed_Surface);
        // The bad vertex is dropped and the rest of the face is kept: 1 2 3 99 becomes the
        // triangle of grid points 0, 1 and 2, with no index beyond the three points.
        EXPECT_EQ(a.m_vPoint, (QVector<DVector3D>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
        EXPECT_EQ(a.m_vShadedIndex, (Indices{0, 1, 2}));
    }
    GridManager()->reset();
    SimulationManager()->reset();
}
