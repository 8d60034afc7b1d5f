// Vector glyphs and contour lines of the surface kinds: glyph arrays, skip
// indices and lists; contour levels, the marching-squares and triangle
// crossings, uploads and lists; picking of contour items; both drawn beside a
// surface on both paths.

#include "common/QtPrinters.h"
#include "view/CPointCloudDoubles.h"
#include "view/CPickItems.h"
#include "view/CSurfaceBlockFixture.h"
#include "view/CSurfaceListDoubles.h"

#include "data/variable/IVariable.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "view/CCoordinateSurfaceDrawable.h"
#include "view/CGLPoint.h"
#include "view/CISOSurface.h"
#include "view/CSurfaceDrawable.h"
#include "view/CUnsBCDrawable.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <cfloat>
#include <limits>

namespace
{
using Indices = QVector<unsigned int>;
const double g_dNaN = std::numeric_limits<double>::quiet_NaN();
const Indices g_Pattern = {0, 1, 1, 2, 1, 3, 1, 4, 2, 3, 3, 4, 4, 2};

DVector3D atIndex(qint64 i, qint64 j, qint64 k)
{
    return DVector3D(double(i), double(j), double(k));
}

// The block surface with its list ids in reach.
class CLinesSurface : public CSurfaceDrawable
{
public:
    using CSurfaceDrawable::CSurfaceDrawable;
    int vectorList() const { return m_nVectorList; }
};

// Shows vectors only (of a variable without solution unless given) and prepares.
void showGlyphs(CSurfaceFrame& drawable, qint64 vectorVariable = 4242)
{
    drawable.setVectorVariable(vectorVariable);
    drawable.setDisplayType(DisplayType_Vector);
    drawable.prepareArrays();
}

// The items of one need's group.
QVector<CGLPoint*> groupItems(CDrawable& drawable, SurfaceNeed_e need)
{
    QVector<CGLPoint*> points;
    for (CGLPoint* item : pointItems(drawable))
        if (item->m_nGroup == need)
            points.append(item);
    return points;
}

// Keeps the display-list preference of a test.
class SurfaceLinesTest : public CFreshProgramsTest
{
protected:
    void TearDown() override
    {
        Preferences()->m_bUseDisplayLists = m_bSaved;
        CFreshProgramsTest::TearDown();
    }
    bool m_bSaved = Preferences()->m_bUseDisplayLists;
};

// The same without GL.
class SurfaceLinesArraysTest : public ::testing::Test
{
protected:
    ~SurfaceLinesArraysTest() override { Preferences()->m_bUseDisplayLists = m_bSaved; }
    bool m_bSaved = Preferences()->m_bUseDisplayLists;
};
} // namespace

TEST_F(SurfaceLinesTest, ABlockGlyphListFollowsThePatternOfEveryNode)
{
    Preferences()->m_bUseDisplayLists = true;
    CSurfaceBlockFixture face(IVector3D(3, 2, 1), atIndex);
    CLinesSurface surface(face.simulationId(), 1, face.itemId());
    showGlyphs(surface);
    ASSERT_TRUE(surface.isVectorDrawn());

    const SSurfaceArrays& a = surface.getSurfaceArrays(SurfaceNeed_Vector);
    ASSERT_EQ(a.m_vWireframeIndex.size(), 84);
    EXPECT_EQ(a.m_vWireframeIndex.mid(0, 14), g_Pattern);
    Indices last;
    for (unsigned code : g_Pattern)
        last << code + 25;
    EXPECT_EQ(a.m_vWireframeIndex.mid(70), last);
    // One entry per node with display lists: skip indices (a - 1, b - 1), the flat face's normal.
    EXPECT_EQ(a.m_vPoint.size(), 6);
    EXPECT_EQ(a.m_vIJ[1], DVector3D(0, 1, 0));
    EXPECT_EQ(a.m_vIJ[5], DVector3D(2, 1, 0));
    EXPECT_EQ(a.m_vNormal, QVector<DVector3D>(6, DVector3D(0, 0, 1)));
    EXPECT_EQ(a.m_vIsOutline, QVector<float>(6, 0.0f));

    CRecordingSink sink;
    surface.updateVectorDisplayList();
    EXPECT_GT(surface.vectorList(), 1000);
    ASSERT_EQ(sink.m_Runs.size(), 1);
    const SRun& run = sink.m_Runs[0];
    EXPECT_EQ(run.mode, unsigned(GL_LINES));
    ASSERT_EQ(run.vertices.size(), 84);
    // Position 14 is point 1 (node (1, 2)) with code 0, position 15 its tip.
    EXPECT_EQ(run.ij[14], DVector3D(0, 1, 0));
    EXPECT_EQ(run.ij[15], DVector3D(0, 1, 1));
    EXPECT_EQ(run.ij[83], DVector3D(2, 1, 2));
    EXPECT_EQ(sink.m_Constants, QStringList({"4=0"}));

    // Picking: one point item per node with the node's ids.
    const QVector<CGLPoint*> items = groupItems(surface, SurfaceNeed_Vector);
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items.first()->m_IJK[0] + items.first()->m_IJK[1], 2);
}

TEST_F(SurfaceLinesTest, GlyphListsComeInRunsOfTwentyFourWithTheLastOfAnExactMultipleEmpty)
{
    Preferences()->m_bUseDisplayLists = true;
    SMaxStrip strip(24);
    const struct
    {
        IVector3D block;
        QVector<int> runs;
    } cases[] = {{IVector3D(2, 1, 1), {25, 4}}, {IVector3D(4, 3, 1), {25, 25, 25, 25, 25, 25, 24, 0}}};
    for (const auto& c : cases) {
        CSurfaceBlockFixture face(c.block, atIndex);
        CLinesSurface surface(face.simulationId(), 1, face.itemId());
        showGlyphs(surface);
        CRecordingSink sink;
        surface.updateVectorDisplayList();
        QVector<int> runs;
        for (const SRun& run : sink.m_Runs)
            runs << run.vertices.size();
        EXPECT_EQ(runs, c.runs) << c.block.i;
        // Position 24 ends one run unpaired and starts the next.
        EXPECT_EQ(sink.m_Runs[0].ij[24], sink.m_Runs[1].ij[0]);
    }
}

TEST_F(SurfaceLinesArraysTest, WithoutDisplayListsEveryGlyphVertexHasItsOwnEntries)
{
    Preferences()->m_bUseDisplayLists = false;
    CSurfaceBlockFixture face(IVector3D(3, 2, 1), atIndex);
    IVariable* value = face.addVariable([](qint64 i, qint64 j, qint64) { return double(10 * i + j); });
    ASSERT_NE(value, nullptr);
    CSurfaceDrawable surface(face.simulationId(), 1, face.itemId());
    surface.setScalarVariable(value->getVariableId());
    showGlyphs(surface);
    const SSurfaceArrays& a = surface.getSurfaceArrays(SurfaceNeed_Vector);
    ASSERT_EQ(a.m_vPoint.size(), 30);
    ASSERT_EQ(a.m_vIJ.size(), 30);
    ASSERT_EQ(a.m_vValue.size(), 30);
    ASSERT_EQ(a.m_vThreshold.size(), 30);
    for (int p = 0; p < 6; ++p)
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(a.m_vPoint[5 * p + k], a.m_vPoint[5 * p]);
            EXPECT_EQ(a.m_vValue[5 * p + k], a.m_vValue[5 * p]);
            EXPECT_EQ(a.m_vIJ[5 * p + k], DVector3D(p / 2, p % 2, k));
        }
    EXPECT_EQ(a.m_vValue[5 * 5], 32.0f);
    EXPECT_EQ(a.m_vWireframeIndex.size(), 84);
}

TEST_F(SurfaceLinesTest, TheGlyphUploadGivesTheVectorModelItsPatternAndFiveVerticesPerNode)
{
    Preferences()->m_bUseDisplayLists = false;
    CSurfaceBlockFixture face(IVector3D(3, 2, 1), atIndex);
    CSurfaceDrawable surface(face.simulationId(), 1, face.itemId());
    showGlyphs(surface);
    surface.updateVectorsGeometry();
    const CSurfaceRawModel& model = surface.getModel(SurfaceNeed_Vector);
    EXPECT_TRUE(model.m_bHasData);
    EXPECT_EQ(model.m_nVertexCount, 30);
    EXPECT_EQ(model.m_nWireframeCount, 84);
    EXPECT_TRUE(surface.getSurfaceArrays(SurfaceNeed_Vector).m_bGeometryUpdated);
    EXPECT_FALSE(surface.getModel(SurfaceNeed_Surface).m_bHasData);

    // Without a source the model is marked empty.
    CSurfaceDrawable none(face.simulationId(), 1, -1);
    showGlyphs(none);
    none.updateVectorsGeometry();
    EXPECT_FALSE(none.getModel(SurfaceNeed_Vector).m_bHasData);
}

TEST_F(SurfaceLinesArraysTest, GlyphsFirstShownAfterTheSurfaceMatchGlyphsShownFromTheStart)
{
    Preferences()->m_bUseDisplayLists = false;
    CSurfaceBlockFixture face(IVector3D(3, 2, 1), atIndex);
    CSurfaceDrawable late(face.simulationId(), 1, face.itemId());
    late.prepareArrays();
    // Never shown: the glyphs and contour lines read as empty and outdated, with empty models.
    for (SurfaceNeed_e need : {SurfaceNeed_Vector, SurfaceNeed_Contour}) {
        const SSurfaceArrays& unshown = late.getSurfaceArrays(need);
        EXPECT_TRUE(unshown.m_vPoint.isEmpty());
        EXPECT_FALSE(unshown.m_bGeometryUpdated || unshown.m_bSolutionUpdated || unshown.m_bThresholdUpdated ||
                     unshown.m_bVecUpdated || unshown.m_bContourUpdated);
        EXPECT_EQ(unshown.m_nPrepared, 0);
        EXPECT_FALSE(late.getModel(need).m_bHasData);
    }
    EXPECT_FALSE(late.isNeedCurrent(SurfaceNeed_Vector));
    late.setGeometryOutdated();
    late.setVectorOutdated();
    late.setContourOutdated();
    showGlyphs(late);

    CSurfaceDrawable early(face.simulationId(), 1, face.itemId());
    showGlyphs(early);
    const SSurfaceArrays& a = late.getSurfaceArrays(SurfaceNeed_Vector);
    const SSurfaceArrays& b = early.getSurfaceArrays(SurfaceNeed_Vector);
    ASSERT_EQ(a.m_vPoint.size(), 30);
    EXPECT_EQ(a.m_vPoint, b.m_vPoint);
    EXPECT_EQ(a.m_vIJ, b.m_vIJ);
    EXPECT_EQ(a.m_vWireframeIndex, b.m_vWireframeIndex);
    EXPECT_EQ(a.m_vPickPoint, b.m_vPickPoint);
    EXPECT_EQ(a.m_nPrepared, b.m_nPrepared);
    EXPECT_EQ(late.isNeedCurrent(SurfaceNeed_Vector), early.isNeedCurrent(SurfaceNeed_Vector));
}

TEST_F(SurfaceLinesArraysTest, HoleGlyphsStayInTheArraysButOutOfTheLimitsAndFlagTheirItems)
{
    Preferences()->m_bUseDisplayLists = true;
    CSurfaceBlockFixture face(IVector3D(3, 2, 1), atIndex);
    IVariable* hole = face.addVariable([](qint64 i, qint64, qint64) { return i == 3 ? 0.0 : 1.0; }, "hole");
    ASSERT_NE(hole, nullptr);
    hole->setIsHole(true);
    CSurfaceDrawable surface(face.simulationId(), 1, face.itemId());
    showGlyphs(surface);
    EXPECT_EQ(surface.getSurfaceArrays(SurfaceNeed_Vector).m_vPoint.size(), 6);
    EXPECT_EQ(surface.getXYZMaximum(), DVector3D(2, 2, 1));
    // The draw limits take each vector point once, from its first entry; holes do not count.
    double low[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
    double high[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    surface.getDrawLimits(low, high, QMatrix4x4());
    EXPECT_EQ(DVector3D(low), DVector3D(1, 1, 1));
    EXPECT_EQ(DVector3D(high), DVector3D(2, 2, 1));
    int flagged = 0;
    for (CGLPoint* item : groupItems(surface, SurfaceNeed_Vector))
        flagged += item->m_bFlag && item->m_IJK[0] == 3 ? 1 : 0;
    EXPECT_EQ(flagged, 2);
}

TEST_F(SurfaceLinesArraysTest, CutAndIsoGlyphsCarryTheirCloudIndices)
{
    Preferences()->m_bUseDisplayLists = true;
    CSurfaceBlockFixture block(IVector3D(2, 2, 1), atIndex);
    CTestSelectable subject(9, 1, block.simulationId(), block.itemId());
    SelectableManager()->addSelectable(&subject);
    const IVector3D n111(1, 1, 1);
    const IVector3D n211(2, 1, 1);

    // The cut: clouds with vector-point lists of 4 (one index outside the cloud) and 3 entries.
    CIntersectorDouble cut;
    cut.m_Ids = {9, -1, 9};
    for (int c = 0; c < 3; ++c)
        cut.addCloud({{0, 0, double(c)}, {1, 0, double(c)}, {2, 0, double(c)}, {3, 0, double(c)}},
                     {n111, n111, n111, n111}, {n211, n211, n211, n211}, {1, 1, 1, 1});
    cut.m_VectorPoints = {{3, 7, 1, 0}, {0}, {2, 1, 0}};
    CCoordinateSurfaceDrawable plane(block.simulationId(), 1, -1);
    plane.m_pPlaneIntersector = &cut;
    plane.setVectorVariable(4242);
    plane.prepareArrays();
    const SSurfaceArrays& a = plane.getSurfaceArrays(SurfaceNeed_Vector);
    EXPECT_EQ(a.m_vIJ, (QVector<DVector3D>{{-1, 0, 0}, {-1, 2, 0}, {-1, 3, 0}, {-1, 0, 0}, {-1, 1, 0}, {-1, 2, 0}}));
    EXPECT_EQ(a.m_vPoint[0], DVector3D(3, 0, 0));
    EXPECT_EQ(a.m_vPoint[3], DVector3D(2, 0, 2));
    EXPECT_EQ(a.m_vWireframeIndex, (Indices{0, 1, 2, 3, 4, 5}));
    const QVector<CGLPoint*> cutItems = groupItems(plane, SurfaceNeed_Vector);
    ASSERT_EQ(cutItems.size(), 6);

    // The iso-surface: five entries per point whatever the path, (cloud, point, code).
    CISOSelectableDouble owner(block.simulationId());
    owner.m_Ids = {block.itemId(), block.itemId()};
    for (int c = 0; c < 2; ++c)
        owner.addCloud({{0, 0, 0}, {1, 0, 0}, {0, 2, 0}}, {n111, n111, n111}, {n211, n211, n211}, {1, 1, 1});
    CISOSurface iso(block.simulationId(), 1, -1);
    iso.setSelectable(&owner);
    showGlyphs(iso);
    const SSurfaceArrays& b = iso.getSurfaceArrays(SurfaceNeed_Vector);
    ASSERT_EQ(b.m_vPoint.size(), 30);
    EXPECT_EQ(b.m_vValue.size(), 6);
    EXPECT_EQ(b.m_vIJ[5 * 4 + 3], DVector3D(1, 1, 3));
    EXPECT_EQ(b.m_vWireframeIndex.size(), 84);
    // The triangle's normal, of unit vectors along two edges (not normalised again).
    EXPECT_EQ(b.m_vNormal[7], DVector3D(0, 0, 1));
    SelectableManager()->removeSelectable(&subject, false);
}

namespace
{
// A 2 x 2 face (corners 0 (1, 1), 1 (2, 1), 2 (2, 2), 3 (1, 2)) with the corner
// values, contours only, over the range with the count; optionally a hole
// variable with the value at corner 2.
struct SQuad
{
    SQuad(const double (&v)[4], QPointF range, qint64 count, bool hole = false, double holeValue = 1.0)
        : face(IVector3D(2, 2, 1), atIndex)
    {
        IVariable* value = face.addVariable([v](qint64 i, qint64 j, qint64) {
            return i == 1 ? (j == 1 ? v[0] : v[3]) : (j == 1 ? v[1] : v[2]);
        });
        if (hole) {
            IVariable* holes = face.addVariable(
                [holeValue](qint64 i, qint64 j, qint64) { return i == 2 && j == 2 ? holeValue : 1.0; }, "hole");
            holes->setIsHole(true);
        }
        surface = std::make_unique<CSurfaceDrawable>(face.simulationId(), 1, face.itemId());
        surface->setScalarVariable(value->getVariableId());
        surface->setDisplayType(DisplayType_Contour);
        // Contours blank whatever the drawable's own setting.
        surface->setShowHoles(false);
        surface->setColormapRange(range);
        surface->setContourCount(count);
        surface->prepareArrays();
    }
    const SSurfaceArrays& lines() const { return surface->getSurfaceArrays(SurfaceNeed_Contour); }

    CSurfaceBlockFixture face;
    std::unique_ptr<CSurfaceDrawable> surface;
};
} // namespace

TEST_F(SurfaceLinesArraysTest, QuadsFollowTheCornerTable)
{
    const struct
    {
        const char* what;
        double v[4];
        QPointF range;
        qint64 count;
        QVector<DVector3D> points;
    } cases[] = {
        // A corner at the level counts as below it: the segment runs through corners 1 and 0.
        {"edge", {0, 0, 1, 1}, QPointF(0, 1), 1, {{2, 1, 1}, {1, 1, 1}}},
        {"saddle",
         {1, 0, 1, 0},
         QPointF(-0.5, 0.5),
         1,
         {{1.5, 1, 1}, {2, 1.5, 1}, {2, 1.5, 1}, {1.5, 2, 1}, {1.5, 2, 1}, {1, 1.5, 1}, {1, 1.5, 1}, {1.5, 1, 1}}},
        {"flat", {0.5, 0.5, 0.5, 0.5}, QPointF(0, 1), 2, {}},
        {"corner 2 alone", {0, 0, 1, 0}, QPointF(0.5, 1.5), 1, {{1.5, 2, 1}, {2, 1.5, 1}}},
    };
    for (const auto& c : cases) {
        SQuad quad(c.v, c.range, c.count);
        EXPECT_EQ(quad.lines().m_vPoint, c.points) << c.what;
        EXPECT_EQ(quad.lines().m_vValue.size(), c.points.size()) << c.what;
        EXPECT_EQ(quad.lines().m_vNormal, QVector<DVector3D>(c.points.size(), DVector3D(0, 0, 1))) << c.what;
        EXPECT_EQ(quad.lines().m_vIsOutline, QVector<float>(c.points.size(), 0.0f)) << c.what;
    }
    // One blanked corner removes the cell at every level.
    for (double hole : {0.0, 2.0, g_dNaN}) {
        SQuad quad({0, 0, 1, 1}, QPointF(0, 1), 4, true, hole);
        EXPECT_TRUE(quad.lines().m_vPoint.isEmpty()) << hole;
    }
    SQuad kept({0, 0, 1, 1}, QPointF(0, 1), 4, true, 1.0);
    EXPECT_EQ(kept.lines().m_vPoint.size(), 8);
}

TEST_F(SurfaceLinesArraysTest, LevelsSpanTheColormapRangeAndCarryTheirIndex)
{
    // Values 0 along a = 1 and 1 along a = 2: every level but the last crosses once.
    SQuad quad({0, 1, 1, 0}, QPointF(0, 1), 32);
    const SSurfaceArrays& a = quad.lines();
    ASSERT_EQ(a.m_vPoint.size(), 64);
    EXPECT_EQ(a.m_vValue[32], 0.5f);
    EXPECT_EQ(a.m_vPoint[32].x, 1.5);
    bool found = false;
    for (CGLPoint* item : groupItems(*quad.surface, SurfaceNeed_Contour))
        if (item->m_dValue == 0.5) {
            EXPECT_EQ(item->m_IJK[0], 16);
            EXPECT_EQ(item->m_IJK[1], 0);
            found = true;
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(quad.surface->getXYZMinimum(), DVector3D(1, 1, 1));
    EXPECT_EQ(quad.surface->getXYZMaximum(), DVector3D(2 - 1.0 / 32, 2, 1));

    // A negative count: no levels, no lines, the limits empty; count 0: one level that is not a number.
    for (qint64 count : {-1, 0}) {
        SQuad none({0, 1, 1, 0}, QPointF(0, 1), count);
        EXPECT_TRUE(none.lines().m_vPoint.isEmpty()) << count;
        EXPECT_EQ(none.surface->getXYZMinimum().x, DBL_MAX) << count;
        EXPECT_TRUE(pointItems(*none.surface).isEmpty()) << count;
    }
}

namespace
{
// A 2 x 2 block whose node values make cloud points with weight 1 take
// 0.2, 0.5 and 1.0 at nodes (1, 1), (2, 1) and (1, 2).
class TriangleContoursTest : public SurfaceLinesArraysTest
{
protected:
    TriangleContoursTest() : m_Block(IVector3D(2, 2, 1), atIndex)
    {
        m_pValue = m_Block.addVariable([](qint64 i, qint64 j, qint64) {
            return i == 1 ? (j == 1 ? 0.2 : 1.0) : (j == 1 ? 0.5 : 0.0);
        });
        SelectableManager()->addSelectable(&m_Subject);
    }
    ~TriangleContoursTest() override { SelectableManager()->removeSelectable(&m_Subject, false); }

    // The triangle (0, 0, 0), (1, 0, 0), (0, 1, 0) on those nodes.
    template <class T> void addTriangle(T& source)
    {
        source.addCloud({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {IVector3D(1, 1, 1), IVector3D(2, 1, 1), IVector3D(1, 2, 1)},
                        {IVector3D(2, 2, 1), IVector3D(2, 2, 1), IVector3D(2, 2, 1)}, {1, 1, 1});
    }
    void setUp(CSurfaceFrame& drawable)
    {
        drawable.setScalarVariable(m_pValue->getVariableId());
        drawable.setDisplayType(DisplayType_Contour);
        drawable.setColormapRange(QPointF(0, 1));
        drawable.setContourCount(2);
        drawable.prepareArrays();
    }

    CSurfaceBlockFixture m_Block;
    IVariable* m_pValue = nullptr;
    CTestSelectable m_Subject{9, 1, m_Block.simulationId(), m_Block.itemId()};
};
} // namespace

TEST_F(TriangleContoursTest, TheLoneVertexGivesTheSegmentAndTheLevelAtTheTopGivesNone)
{
    // Levels 0, 0.5 and 1: at 0.5 vertex 2 lies alone, at 1 all lie below.
    auto expectSegment = [](const QVector<DVector3D>& points) {
        ASSERT_EQ(points.size(), 2);
        EXPECT_EQ(points[0].x, 0.0);
        EXPECT_NEAR(points[0].y, 0.375, 1e-15);
        EXPECT_EQ(points[1], DVector3D(1, 0, 0));
    };
    CIntersectorDouble cut;
    cut.m_Ids = {-1, 9};
    cut.m_Normal = DVector3D(0, 2, 0);
    addTriangle(cut);
    addTriangle(cut);
    cut.m_Triangles = {{IVector3D(0, 1, 2)}, {IVector3D(0, 1, 2), IVector3D(0, 1, 5)}};
    CCoordinateSurfaceDrawable plane(m_Block.simulationId(), 1, -1);
    plane.m_pPlaneIntersector = &cut;
    setUp(plane);
    const SSurfaceArrays& a = plane.getSurfaceArrays(SurfaceNeed_Contour);
    expectSegment(a.m_vPoint);
    EXPECT_EQ(a.m_vValue, QVector<float>({0.5f, 0.5f}));
    // The cut's lines take its plane normal scaled to length 1.
    EXPECT_EQ(a.m_vNormal, QVector<DVector3D>(2, DVector3D(0, 1, 0)));
    double extreme = 0.0;
    EXPECT_EQ(plane.getMinimum(&extreme), DVector3D(0, 0, 0));
    EXPECT_EQ(extreme, 0.2);
    EXPECT_EQ(plane.getMaximum(&extreme), DVector3D(0, 1, 0));
    EXPECT_EQ(extreme, 1.0);
    const QVector<CGLPoint*> cutItems = groupItems(plane, SurfaceNeed_Contour);
    ASSERT_EQ(cutItems.size(), 2);
    EXPECT_EQ(IVector3D(cutItems[0]->m_IJK), IVector3D(9, 0, 1));

    CISOSelectableDouble owner(m_Block.simulationId());
    owner.m_Ids = {m_Block.itemId()};
    addTriangle(owner);
    CISOSurface iso(m_Block.simulationId(), 1, -1);
    iso.setSelectable(&owner);
    setUp(iso);
    const SSurfaceArrays& b = iso.getSurfaceArrays(SurfaceNeed_Contour);
    expectSegment(b.m_vPoint);
    EXPECT_EQ(b.m_vNormal, QVector<DVector3D>(2, DVector3D(0, 0, 1)));
    const QVector<CGLPoint*> isoItems = groupItems(iso, SurfaceNeed_Contour);
    ASSERT_EQ(isoItems.size(), 2);
    EXPECT_EQ(IVector3D(isoItems[1]->m_IJK), IVector3D(m_Block.itemId(), 0, 1));

    // Picking a contour item reports its level and the variable; a surface item its own value.
    plane.setDisplayType(DisplayType_Shaded);
    plane.setDrawContours(true);
    plane.prepareArrays();
    DVector3D position;
    IVector3D ijk(7, 7, 7);
    QString name;
    QString text;
    double value = 0.0;
    const QVector<CGLPoint*> contourItems = groupItems(plane, SurfaceNeed_Contour);
    ASSERT_FALSE(contourItems.isEmpty());
    plane.getGLIdPoint(contourItems.first(), position, ijk, name, value, text);
    EXPECT_EQ(value, 0.5);
    EXPECT_EQ(name, "v");
    EXPECT_EQ(ijk, IVector3D(7, 7, 7));
    const qint64 ids[3] = {1, 2, 9};
    const double at[3] = {0, 1, 0};
    CGLPoint surfaceItem(plane.getDrawableId(), at, ids, 999999.0, false);
    plane.getGLIdPoint(&surfaceItem, position, ijk, name, value, text);
    EXPECT_EQ(value, 1.0);
}

// Blanking whose values cannot be read (its file cut short) blanks no contour of a cut or an
// iso-surface, as it blanks nothing of their surfaces.
TEST_F(TriangleContoursTest, BlankingThatCannotBeReadBlanksNoContour)
{
    // Read whole, these hole values would blank every node.
    IVariable* hole = m_Block.addVariable([](qint64, qint64, qint64) { return 0.0; }, "hole");
    ASSERT_NE(hole, nullptr);
    hole->setIsHole(true);
    const QString file = m_Block.variableFile(2);
    ASSERT_TRUE(QFile(file).resize(QFileInfo(file).size() / 2));

    CIntersectorDouble cut;
    cut.m_Ids = {9};
    cut.m_Normal = DVector3D(0, 1, 0);
    addTriangle(cut);
    cut.m_Triangles = {{IVector3D(0, 1, 2)}};
    CCoordinateSurfaceDrawable plane(m_Block.simulationId(), 1, -1);
    plane.m_pPlaneIntersector = &cut;
    setUp(plane);
    EXPECT_EQ(plane.getSurfaceArrays(SurfaceNeed_Contour).m_vPoint.size(), 2);

    CISOSelectableDouble owner(m_Block.simulationId());
    owner.m_Ids = {m_Block.itemId()};
    addTriangle(owner);
    CISOSurface iso(m_Block.simulationId(), 1, -1);
    iso.setSelectable(&owner);
    setUp(iso);
    EXPECT_EQ(iso.getSurfaceArrays(SurfaceNeed_Contour).m_vPoint.size(), 2);
}

TEST_F(SurfaceLinesArraysTest, TheUnstructuredKindKeepsNoContourOrGlyphData)
{
    CUnsBCDrawable boundary(1, 1, 2, "Wall");
    boundary.setScalarVariable(5);
    boundary.setVectorVariable(6);
    for (DisplayType_e type : {DisplayType_Contour, DisplayType_Vector}) {
        boundary.setDisplayType(type);
        boundary.prepareArrays();
        EXPECT_TRUE(boundary.getSurfaceArrays(SurfaceNeed_Contour).m_vPoint.isEmpty());
        EXPECT_TRUE(boundary.getSurfaceArrays(SurfaceNeed_Vector).m_vPoint.isEmpty());
    }
}

TEST_F(SurfaceLinesTest, ContourUploadsAndListsCarryEachPointWithItsLevel)
{
    CListDouble lines(CSurfaceFrame::ListKind_Cut);
    lines.setScalarVariable(5);
    lines.setDisplayType(DisplayType_Contour);
    lines.setLineThickness(3.0);
    SSurfaceArrays& a = lines.need(SurfaceNeed_Contour);
    for (int i = 0; i < 6; ++i) {
        a.m_vPoint << DVector3D(i, 0, 0);
        a.m_vValue << float(i / 2);
        a.m_vNormal << DVector3D(0, 0, 1);
        a.m_vIsOutline << 0.0f;
    }
    lines.updateContoursGeometry();
    EXPECT_TRUE(lines.contourModel().m_bHasData);
    EXPECT_EQ(lines.contourModel().m_nVertexCount, 6);
    EXPECT_TRUE(a.m_bContourUpdated);
    a.m_vPoint.clear();
    a.m_vValue.clear();
    a.m_bContourUpdated = false;
    lines.updateContoursGeometry();
    EXPECT_FALSE(lines.contourModel().m_bHasData);
    EXPECT_TRUE(a.m_bContourUpdated);

    SMaxStrip strip(24);
    CRecordingSink sink;
    for (int i = 0; i < 50; ++i) {
        a.m_vPoint << DVector3D(i, 0, 0);
        a.m_vValue << float(i / 2);
    }
    lines.updateContourDisplayList();
    EXPECT_GT(lines.contourList(), 1000);
    expectRunsOfFifty(sink);
    EXPECT_EQ(sink.m_Runs[2].values, QVector<float>({24, 24}));
    // The cut records its line width; every kind sends the outline flag and the normal once.
    EXPECT_EQ(sink.m_Constants, QStringList({"width=3", "4=0", "1=0,0,1"}));

    lines.m_eKind = CSurfaceFrame::ListKind_Iso;
    lines.updateContourDisplayList();
    EXPECT_EQ(sink.m_Constants, QStringList({"4=0", "1=0,0,1"}));
}

namespace
{
// A 3 x 3 face with nodes on pixel centres 4, 16 and 28 and values (i - 1) / 2,
// wireframe with contour lines at levels 0, 0.25, ..., 1 in plain colours.
class SurfaceLinesPixelTest : public SurfaceLinesTest, public ::testing::WithParamInterface<bool>
{
};
} // namespace

TEST_P(SurfaceLinesPixelTest, ContoursAndTheSurfaceAreBothDrawn)
{
    Preferences()->m_bUseDisplayLists = GetParam();
    CSurfaceBlockFixture face(IVector3D(3, 3, 1), [](qint64 i, qint64 j, qint64) {
        return DVector3D(12.0 * (i - 1) + 4.5, 12.0 * (j - 1) + 4.5, 0.0);
    });
    IVariable* value = face.addVariable([](qint64 i, qint64, qint64) { return (i - 1) / 2.0; });
    ASSERT_NE(value, nullptr);
    CSurfaceDrawable surface(face.simulationId(), 1, face.itemId());
    surface.setDisplayType(DisplayType_Wireframe);
    surface.setScalarVariable(value->getVariableId());
    surface.setGeometricColor(true);
    surface.setWireframeColor(Qt::red);
    surface.setColormapRange(QPointF(0, 1));
    surface.setContourCount(4);
    surface.setDrawContours(true);
    paint(surface, false, pixelProjection());
    // The grid line at x = 16 and the contour lines at x = 10 and 22, between the rows of nodes.
    EXPECT_EQ(rgb(16, 10), QColor(Qt::red));
    EXPECT_EQ(rgb(10, 10), QColor(Qt::red));
    EXPECT_EQ(rgb(22, 22), QColor(Qt::red));
    EXPECT_EQ(rgb(7, 10), QColor(Qt::black));
    EXPECT_EQ(rgb(13, 22), QColor(Qt::black));
}

INSTANTIATE_TEST_SUITE_P(Paths, SurfaceLinesPixelTest, ::testing::Values(true, false), drawPathName);

TEST_P(SurfaceLinesPixelTest, GlyphsPointAlongTheirVectorAndSkipEverySecondNode)
{
    Preferences()->m_bUseDisplayLists = GetParam();
    // Three nodes along x at pixel centres 4, 14 and 24 of row 4; the vector (4, 4, 4) at each.
    CSurfaceBlockFixture row(IVector3D(3, 1, 1), [](qint64 i, qint64, qint64) {
        return DVector3D(10.0 * (i - 1) + 4.5, 4.5, 0.0);
    });
    IVariable* vector = row.addVariable([](qint64, qint64, qint64) { return 4.0; });
    ASSERT_NE(vector, nullptr);
    CSurfaceDrawable surface(row.simulationId(), 1, row.itemId());
    surface.setDisplayType(DisplayType_Vector);
    surface.setVectorVariable(vector->getVariableId());
    surface.setWireframeColor(Qt::green);
    // The XY plane drops z; body scale 21 draws the vector at its own length.
    surface.setVectorPlane(1);
    surface.setVectorBodyScale(21);
    surface.setVectorHeadScale(0);
    // The emptied caches do not know what earlier tests left in the program: no preview.
    CSurfaceShaderProgram* program = bindProgram(Shader_Vector);
    ASSERT_NE(program, nullptr);
    program->setIsPreview(0.0f);
    for (qint64 skip : {0, 1}) {
        m_pGL->clear(Qt::black);
        surface.setVectorSkip(skip);
        paint(surface, false, pixelProjection());
        // Half-way along each shaft; the middle glyph goes with skip 1.
        EXPECT_EQ(rgb(6, 6), QColor(Qt::green)) << skip;
        EXPECT_EQ(rgb(16, 6), skip == 0 ? QColor(Qt::green) : QColor(Qt::black)) << skip;
        EXPECT_EQ(rgb(26, 6), QColor(Qt::green)) << skip;
        // Nothing beyond the tips.
        EXPECT_EQ(rgb(6, 12), QColor(Qt::black)) << skip;
    }
}
