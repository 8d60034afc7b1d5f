// Drawing the surface kinds: display lists recorded through the immediate-mode
// seam (vertex runs, per-kind attributes, hole cells), the per-drawable
// uniforms, the pass rules, and pixels of both drawing paths.

#include "common/QtPrinters.h"
#include "view/CPointCloudDoubles.h"
#include "view/CSurfaceBlockFixture.h"
#include "view/CSurfaceListDoubles.h"
#include "view/CViewGLTest.h"

#include "data/variable/IVariable.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "view/CCoordinateSurfaceDrawable.h"
#include "view/CISOSurface.h"
#include "view/CSurfaceDrawable.h"
#include "view/CSurfaceFrame.h"
#include "view/ImmediateMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using SurfaceListTest = CFreshProgramsTest;

} // namespace

// The string handed in is enough to choose the run length, so the test needs no GL context and
// uses a plain TEST rather than a fixture.
TEST(SurfaceListRunsTest, TheVendorStringSetsTheRunLength)
{
    // The start value 7 equals neither expected length, so both expectations can be met only by
    // what setMaxStripForVendor writes.
    SMaxStrip saved(7);
    setMaxStripForVendor("Intel Open Source Technology Center");
    EXPECT_EQ(g_nMaxStrip, 24);
    setMaxStripForVendor("Mesa/X.org");
    // This is the largest 32-bit signed integer, so in practice a list for this vendor string is
    // one run however many vertices it has.
    EXPECT_EQ(g_nMaxStrip, 2147483647);
}

// The list is compiled into a recording sink instead of being drawn, so the test sees where one
// run ends and the next begins. 50 entries leave a short last run; 48 are an exact multiple of 24.
TEST_F(SurfaceListTest, RunsOfTwentyFourShareTheirLastEntryAndAnExactMultipleEndsEmpty)
{
    SMaxStrip strip(24);
    CRecordingSink sink;
    CListDouble surface(CSurfaceFrame::ListKind_Cut);
    surface.setDisplayType(DisplayType_Wireframe);
    surface.setPoints(50);
    for (int v : range(0, 50))
        surface.surface().m_vWireframeIndex.append(unsigned(v));
    surface.updateWireframeDisplayList();
    EXPECT_GT(surface.wireframeList(), 1000);
    expectRunsOfFifty(sink);
    EXPECT_EQ(sink.m_Runs[0].mode, unsigned(GL_LINES));
    // The cut kind's wireframe sends the outline flag 0 and the normal once for the list.
    EXPECT_EQ(sink.m_Constants, QStringList({"1=0,0,1", "4=0"}));

    // Points and indices shrink together, so that no index refers to a point that is gone.
    surface.setPoints(48);
    surface.surface().m_vWireframeIndex.resize(48);
    surface.updateWireframeDisplayList();
    // The sink holds the runs of the last compiled list, not a sum over all of them. 48 entries
    // give two full runs plus a third that was opened before the entries ran out, hence 3 and not
    // 2.
    ASSERT_EQ(sink.m_Runs.size(), 3);
    EXPECT_EQ(sink.m_Runs[1].vertices, range(24, 48));
    EXPECT_TRUE(sink.m_Runs[2].vertices.isEmpty());

    // Without points no list is compiled and the id stays.
    CListDouble empty(CSurfaceFrame::ListKind_Cut);
    empty.setDisplayType(DisplayType_Wireframe);
    empty.updateWireframeDisplayList();
    EXPECT_EQ(empty.wireframeList(), -1);
}

TEST_F(SurfaceListTest, ABlockCellWithAnyCornerNotExactlyOneIsAHoleAtAllSixVertices)
{
    CRecordingSink sink;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 2.0 shows that the rule is equality with one and not a lower limit. NaN compares false with
    // everything, so a test written as "less than one" would let it through as drawn.
    const struct
    {
        const char* what;
        double corner;
        // Whether the whole cell has to arrive with hole value 0.0.
        bool hole;
    } cases[] = {{"hole 0", 0.0, true}, {"above one", 2.0, true}, {"not a number", nan, true}, {"one", 1.0, false}};
    for (const auto& c : cases) {
        CListDouble surface(CSurfaceFrame::ListKind_Block);
        surface.setDisplayType(DisplayType_ShadedWireframe);
        surface.setPoints(4);
        // Corner 3 is the one tested; the others carry their own thresholds.
        for (int v = 0; v < 4; ++v)
            surface.surface().m_vThreshold[v] = DVector3D(v, 10 + v, v == 3 ? c.corner : 1.0);
        // The triangles 0, 1, 3 and 0, 3, 2 share the diagonal from 0 to 3, so corner 3 is sent
        // twice, at positions 2 and 4. The other four positions show that the hole reaches
        // vertices that are not holes themselves.
        surface.surface().m_vShadedIndex = {0, 1, 3, 0, 3, 2};
        surface.surface().m_vWireframeIndex = {0, 1, 3, 2, 0};
        surface.updateShadedDisplayList();
        ASSERT_EQ(sink.m_Runs.size(), 1) << c.what;
        const SRun& cell = sink.m_Runs[0];
        EXPECT_EQ(cell.mode, unsigned(GL_TRIANGLES));
        EXPECT_EQ(cell.vertices, QVector<int>({0, 1, 3, 0, 3, 2})) << c.what;
        // Only the third component may change. Position 5, for example, is corner 2 and must still
        // carry 2 and 12 in the first two, or the other thresholds would be tested against wrong
        // values.
        for (int k = 0; k < 6; ++k) {
            const int v = cell.vertices[k];
            EXPECT_EQ(cell.thresholds[k].x, v) << c.what;
            EXPECT_EQ(cell.thresholds[k].y, 10 + v) << c.what;
            if (c.hole)
                EXPECT_EQ(cell.thresholds[k].z, 0.0) << c.what << " vertex " << v;
            else
                EXPECT_EQ(cell.thresholds[k].z, 1.0) << c.what << " vertex " << v;
        }

        // The wireframe keeps each vertex's own hole value.
        surface.updateWireframeDisplayList();
        ASSERT_EQ(sink.m_Runs.size(), 1);
        EXPECT_EQ(sink.m_Runs[0].mode, unsigned(GL_LINE_STRIP));
        EXPECT_EQ(sink.m_Runs[0].thresholds[0].z, 1.0) << c.what;
        // Position 2 of the strip 0, 1, 3, 2, 0 is corner 3. NaN is not equal to itself, so that
        // case needs the separate isnan comparison below.
        const double own = sink.m_Runs[0].thresholds[2].z;
        EXPECT_TRUE(own == c.corner || (std::isnan(own) && std::isnan(c.corner))) << c.what;
    }
}

// The two index arrays differ on purpose: 3, 4 and 5 occur in the wireframe index alone, so the
// recorded vertices tell which array the point list was built from.
TEST_F(SurfaceListTest, TheBlockPointListFollowsTheOutlineInOutlineDisplay)
{
    CRecordingSink sink;
    CListDouble surface(CSurfaceFrame::ListKind_Block);
    surface.setPoints(6);
    surface.surface().m_vOutlineIndex = {0, 1, 2, 0};
    surface.surface().m_vWireframeIndex = {0, 1, 2, 3, 4, 5};
    surface.setDisplayType(DisplayType_Outline);
    surface.updatePointDisplayList();
    ASSERT_EQ(sink.m_Runs.size(), 1);
    // The point list takes the outline index as it stands, so the closing 0 is sent a second time.
    EXPECT_EQ(sink.m_Runs[0].vertices, QVector<int>({0, 1, 2, 0}));
    // The block kind has no wireframe list in Outline display; the cut kind does.
    surface.updateWireframeDisplayList();
    EXPECT_EQ(surface.wireframeList(), -1);

    // The same drawable changes its display type and is compiled again, so the choice between the
    // arrays is made at each compile and not fixed by the first one.
    surface.setDisplayType(DisplayType_Wireframe);
    surface.updatePointDisplayList();
    EXPECT_EQ(sink.m_Runs[0].vertices, range(0, 6));
}

// Calls the uniform step directly and reads the values back from the bound GL program, so what is
// checked is what the shader would see and not what the drawable holds.
TEST_F(SurfaceListTest, UniformsCarryTheVectorScalesAndTheStoredNormalMatrix)
{
    CSurfaceShaderProgram* program = bindProgram(Shader_Vector);
    ASSERT_NE(program, nullptr);
    QMatrix3x3 stored;
    // A default QMatrix3x3 is the identity. One entry off the diagonal makes the stored matrix
    // differ from it and from its own transpose.
    stored(0, 1) = 0.5f;
    program->setNormalMatrix(stored, true);
    CListDouble surface(CSurfaceFrame::ListKind_Block);
    surface.setDisplayType(DisplayType_Wireframe);
    surface.setThresholdEnabled(true);
    // The program pointer is captured by reference, so after the second bindProgram the lambda
    // reads from the surface program. The buffer has nine floats because a 3 x 3 matrix fills them
    // all; a scalar fills the first and the rest stay zero.
    auto uniform = [&program, this](CSurfaceShaderProgram::Uniform_e which) {
        GLfloat value[9] = {};
        gl()->glGetUniformfv(program->programId(), GLint(program->getUniformLocation(which)), value);
        return QVector<float>(value, value + 9);
    };
    // Both rows fit 2^(head - 2) and 2^(body - 21): 2 and 21 give 1, while 0 and 0 give 2^-2 =
    // 0.25 and 2^-21 = 4.76837158203125e-07. Powers of two are exact in a float, so the results
    // can be compared with EXPECT_EQ.
    const struct
    {
        double head, body;
        float headSent, bodySent;
    } cases[] = {{2, 21, 1.0f, 1.0f}, {0, 0, 0.25f, 4.76837158203125e-07f}};
    for (const auto& c : cases) {
        surface.setVectorHeadScale(c.head);
        surface.setVectorBodyScale(c.body);
        surface.setUniformData(program);
        EXPECT_EQ(uniform(CSurfaceShaderProgram::Uniform_VecHeadScale)[0], c.headSent);
        EXPECT_EQ(uniform(CSurfaceShaderProgram::Uniform_VecBodyScale)[0], c.bodySent);
    }
    // The surface program: a threshold without a solution leaves every column zero.
    program = bindProgram(Shader_Surface);
    ASSERT_NE(program, nullptr);
    // The normal matrix is stored per program, so the one given to the vector program does not
    // count here and has to be set again.
    program->setNormalMatrix(stored, true);
    surface.setUniformData(program);
    EXPECT_EQ(uniform(CSurfaceShaderProgram::Uniform_ThresholdMatrix), QVector<float>(9, 0.0f));
    // The identity model matrix sends the view's stored normal matrix.
    const QVector<float> normal = uniform(CSurfaceShaderProgram::Uniform_NormalMatrix);
    // Both sides are in column order. The entry stored(0, 1) is row 0 of column 1 and so sits at
    // index 3; a transposed upload would put it at index 1 and fail.
    EXPECT_EQ(normal, QVector<float>(stored.constData(), stored.constData() + 9));
}

namespace
{
// The cloud kinds with their uniform step in reach.
template <class Kind> class CUniformKind : public Kind
{
public:
    // The -1 stands where a block surface gets the item id of its block: a cloud kind takes its
    // geometry from an intersector or selectable instead.
    CUniformKind(qint64 simulationId) : Kind(simulationId, 1, -1) {}
    using CSurfaceFrame::setUniformData;
};
} // namespace

// Follows the third column of the threshold matrix while the hole variable, the subjects and the
// iso variable change. The cut part has to come first, because it relies on no variable being
// marked as a hole yet.
TEST_F(SurfaceListTest, CloudKindsLookAMissingHoleVariableUpAndTheIsoKindTestsHolesWhereItsVariableLies)
{
    CSurfaceBlockFixture block(IVector3D(2, 2, 1), [](qint64 i, qint64 j, qint64 k) { return DVector3D(i, j, k); });
    // The name "hole" alone has no effect. Until setIsHole is called further down, this is an
    // ordinary variable and the block counts as having no hole variable.
    IVariable* hole = block.addVariable([](qint64, qint64, qint64) { return 1.0; }, "hole");
    IVariable* cells = block.addVariable([](qint64, qint64, qint64) { return 0.0; }, "cells");
    ASSERT_TRUE(hole && cells);
    CSurfaceShaderProgram* program = bindProgram(Shader_Surface);
    ASSERT_NE(program, nullptr);
    // GL returns matrices column by column, so floats 6 to 8 are the third column, the one that
    // belongs to the hole value.
    auto holeColumn = [&]() {
        GLfloat value[9] = {};
        gl()->glGetUniformfv(program->programId(),
                             GLint(program->getUniformLocation(CSurfaceShaderProgram::Uniform_ThresholdMatrix)), value);
        return QVector<float>(value + 6, value + 9);
    };
    const QVector<float> on(3, 1.0f);
    const QVector<float> off(3, 0.0f);

    // No hole variable at all: the cut looks it up for every subject, so only an empty list passes.
    CTestSelectable subject(9, 1, block.simulationId(), block.itemId());
    // The manager is given the address of a local object, so the subject must be removed again
    // before the test returns. No ASSERT may stand between the two calls, as it would leave the
    // test early.
    SelectableManager()->addSelectable(&subject);
    CIntersectorDouble cut;
    CUniformKind<CCoordinateSurfaceDrawable> plane(block.simulationId());
    // The drawable borrows the intersector. The cut is declared before the plane and is therefore
    // destroyed after it.
    plane.m_pPlaneIntersector = &cut;
    plane.setUniformData(program);
    EXPECT_EQ(holeColumn(), on);
    // The 9 is the id under which the subject was registered. Its block has no hole variable, so
    // one such subject is enough to switch the hole column off.
    cut.m_Ids = {9};
    plane.setUniformData(program);
    EXPECT_EQ(holeColumn(), off);
    SelectableManager()->removeSelectable(&subject, false);

    // A hole variable at cell centres: the iso kind finds it through its iso variable's position.
    hole->setIsHole(true);
    // Both variables move to the cell centres together, because the iso kind searches for holes at
    // the position of its iso variable. With one of them left behind the search would not match.
    hole->setPosition(VariablePosition_CellCentres);
    cells->setPosition(VariablePosition_CellCentres);
    CISOSelectableDouble owner(block.simulationId());
    // The iso owner lists block item ids, unlike the cut, whose list holds the ids of selectables.
    owner.m_Ids = {block.itemId()};
    CUniformKind<CISOSurface> iso(block.simulationId());
    iso.setSelectable(&owner);
    // Display on nodes is on while the hole variable lies at cell centres. A search that went by
    // this flag would look at the nodes and find nothing, so the next expectation shows that the
    // variable's position decides.
    ASSERT_TRUE(iso.getDisplayOnNodes());
    iso.setISOVariable(cells->getVariableId());
    iso.setUniformData(program);
    EXPECT_EQ(holeColumn(), on);
    // Without an iso variable there is no position to search at, so the column goes back to zero
    // although the hole variable is still there.
    iso.setISOVariable(-1);
    iso.setUniformData(program);
    EXPECT_EQ(holeColumn(), off);
}

// Turning contours on after the first pass must make the second pass add the contours without
// compiling the surface again. Equal list ids and a surface need that is still current are the
// evidence.
TEST_F(SurfaceListTest, AContourRebuildKeepsTheSurfaceLists)
{
    CRecordingSink sink;
    CListDouble surface(CSurfaceFrame::ListKind_Cut);
    surface.setDisplayType(DisplayType_Shaded);
    surface.setScalarVariable(77);
    surface.setPoints(3);
    surface.surface().m_vShadedIndex = {0, 1, 2};
    surface.surface().m_vWireframeIndex = {0, 1, 1, 2};
    surface.drawPass(Shader_Surface, false);
    const int shaded = surface.shadedList();
    // This id is compared whether or not the first pass compiled a point list: a list that was not
    // needed must not appear through the contours either.
    const int points = surface.pointList();
    EXPECT_NE(shaded, -1);
    surface.setDrawContours(true);
    ASSERT_TRUE(surface.isContourDrawn());
    surface.drawPass(Shader_Surface, false);
    EXPECT_EQ(surface.shadedList(), shaded);
    EXPECT_EQ(surface.pointList(), points);
    EXPECT_TRUE(surface.isNeedCurrent(SurfaceNeed_Surface));
}

namespace
{
// Paints a flat 2 x 2-cell face with nodes on pixel centres 4, 16 and 28,
// values (i - 1 + j - 1) / 4 over "RGB LINEAR" (0, 1), shaded, from the
// display lists or the models; with a hole at node holeAt (surface corner (1, 1)) or without.
QVector<QColor> paintFace(CViewGLTest& test, const std::function<void(CDrawable&)>& paint,
                          const std::function<QColor(int, int)>& pixel, bool lists, bool hole,
                          const IVector3D& holeAt = IVector3D(1, 1, 1))
{
    // This changes the global preference and leaves it changed; SurfacePixelTest puts it back in
    // TearDown.
    Preferences()->m_bUseDisplayLists = lists;
    // Nodes lie at 4.5, 16.5 and 28.5. The half puts them on pixel centres, so a sample a few
    // pixels inside a cell is clear of the rounding at its edges.
    CSurfaceBlockFixture face(IVector3D(3, 3, 1), [](qint64 i, qint64 j, qint64) {
        return DVector3D(12.0 * (i - 1) + 4.5, 12.0 * (j - 1) + 4.5, 0.0);
    });
    IVariable* holes = face.addVariable(
        [hole, holeAt](qint64 i, qint64 j, qint64) { return hole && i == holeAt.i && j == holeAt.j ? 0.0 : 1.0; },
        "hole");
    IVariable* value = face.addVariable([](qint64 i, qint64 j, qint64) { return (i - 1 + j - 1) / 4.0; }, "value");
    // The empty image makes the caller's check for 32 * 32 pixels fail, which reports the broken
    // set-up there instead of going on with null variables.
    if (!holes || !value)
        return {};
    holes->setIsHole(true);
    CSurfaceDrawable surface(face.simulationId(), 1, face.itemId());
    surface.setDisplayType(DisplayType_Shaded);
    surface.setScalarVariable(value->getVariableId());
    surface.setColormapRange(QPointF(0, 1));
    surface.setShowHoles(true);
    paint(surface);
    QVector<QColor> image;
    // Rows are the outer loop, so pixel (x, y) ends up at index 32 * y + x, which the reading side
    // relies on.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            image.append(pixel(x, y));
    Q_UNUSED(test);
    return image;
}

// Paints into a 32 x 32 pixel view and reads the colours back. The drawing itself sits in a free
// function that gets the fixture's protected helpers as lambdas; the fixture adds the clearing
// before each face and the restoring of the display list preference.
class SurfacePixelTest : public CFreshProgramsTest
{
protected:
    QVector<QColor> face(bool lists, bool hole, const IVector3D& holeAt = IVector3D(1, 1, 1))
    {
        // Without the clearing, a face painted earlier would show through where the next one has a
        // hole, and the comparison of two paths would be worthless.
        m_pGL->clear(Qt::black);
        return paintFace(
            *this, [this](CDrawable& d) { paint(d, false, pixelProjection()); },
            [this](int x, int y) { return rgb(x, y); }, lists, hole, holeAt);
    }
    // Google Test calls this after a failed ASSERT as well, so a test that stops early does not
    // pass its preference on to the next one.
    void TearDown() override
    {
        Preferences()->m_bUseDisplayLists = m_bSaved;
        CFreshProgramsTest::TearDown();
    }
    // Read when the fixture object is built, before the test body can change it. Each test gets
    // its own fixture object and so its own saved value.
    bool m_bSaved = Preferences()->m_bUseDisplayLists;
};
} // namespace

TEST_F(SurfacePixelTest, RGBLinearRunsFromBlueToRedAndAHoleCornerRemovesItsCellOnBothPaths)
{
    auto at = [](const QVector<QColor>& image, int x, int y) { return image.at(32 * y + x); };
    for (bool hole : {false, true}) {
        const QVector<QColor> lists = face(true, hole);
        const QVector<QColor> models = face(false, hole);
        ASSERT_EQ(lists.size(), 32 * 32);
        // Both paths give the same image.
        EXPECT_EQ(lists, models) << "hole " << hole;
        // Pixel 26 is 22 / 12 = 1.83 cells from the first node in both directions, so the value is
        // 2 * 1.83 / 4 = 0.92, near the red end. Pixel 6 gives 2 * 0.17 / 4 = 0.08, near the blue
        // end.
        const QColor high = at(lists, 26, 26);
        EXPECT_GT(high.red(), 200) << "hole " << hole;
        EXPECT_LT(high.blue(), 50) << "hole " << hole;
        const QColor low = at(lists, 6, 6);
        if (hole) {
            // The cell of the hole corner is gone; its neighbours stay.
            EXPECT_EQ(low, QColor(0, 0, 0));
            // This pixel lies near node (2, 2), opposite the hole corner. It must be black too, so
            // a colour that merely fades towards the hole would not pass.
            EXPECT_EQ(at(lists, 14, 14), QColor(0, 0, 0));
            EXPECT_NE(at(lists, 22, 8), QColor(0, 0, 0));
            EXPECT_NE(at(lists, 8, 22), QColor(0, 0, 0));
        } else {
            EXPECT_GT(low.blue(), 200);
            EXPECT_LT(low.red(), 50);
        }
        // Outside the face nothing is drawn.
        EXPECT_EQ(at(lists, 1, 1), QColor(0, 0, 0));
    }
}

// Paints the same face twice with display lists on and switches only between the shaded list and
// the shaded buffer. The hole moves through all four corners and the middle, since these take away
// different triangles.
TEST_F(SurfacePixelTest, TheShadedBufferPaintsWhatTheShadedListPaintsWithAndWithoutAHoleCell)
{
    // The switch is static and outlives the test. The destructor sets it to true on each way out,
    // including the early return of a failed ASSERT.
    struct SRestore
    {
        ~SRestore() { CSurfaceFrame::setShadedBufferUsed(true); }
    } restore;
    // A corner node lies in one or both triangles of its cell; the middle node in four cells.
    const QVector<IVector3D> holes = {IVector3D(0, 0, 0), IVector3D(1, 1, 1), IVector3D(3, 1, 1),
                                      IVector3D(1, 3, 1), IVector3D(3, 3, 1), IVector3D(2, 2, 1)};
    for (const IVector3D& at : holes) {
        // Node indices start at 1, so the entry (0, 0, 0) names no node and stands for the face
        // without a hole.
        const bool hole = at.i > 0;
        CSurfaceFrame::setShadedBufferUsed(false);
        const QVector<QColor> list = face(true, hole, at);
        CSurfaceFrame::setShadedBufferUsed(true);
        const QVector<QColor> buffer = face(true, hole, at);
        // The size is checked first because two failed set-ups would give two empty images, and
        // those compare equal.
        ASSERT_EQ(list.size(), 32 * 32);
        EXPECT_EQ(buffer, list) << "hole at " << at.i << ", " << at.j;
    }
}

// Compares the two paths where colour, light, thresholds and holes act together. The number of lit
// pixels is checked as well, so that agreement on a blank or unchanged picture does not count as
// success.
TEST_F(SurfacePixelTest, TheShadedBufferPaintsWhatTheShadedListPaintsOnAColouredFaceWithThresholdsAndHoles)
{
    struct SRestore
    {
        ~SRestore() { CSurfaceFrame::setShadedBufferUsed(true); }
    } restore;
    Preferences()->m_bUseDisplayLists = true;
    // A bent 4 x 4-node face, nodes 8 pixels apart, coloured by i * j over "RGB LINEAR".
    CSurfaceBlockFixture block(IVector3D(4, 4, 1), [](qint64 i, qint64 j, qint64) {
        // The height is 0, 2 or 4, for example 2 at node (1, 1) and 4 at (2, 1), so the cells tilt
        // differently and a wrong normal would show in the shading.
        return DVector3D(8.0 * (i - 1) + 4.5, 8.0 * (j - 1) + 4.5, 2.0 * double((i * j) % 3));
    });
    // The values run from 1 / 16 to 1. Of these the threshold from 0.2 to 0.6 keeps the products 4
    // to 9 (0.25 to 0.5625) and drops 3 (0.1875) and 12 (0.75), so part of the face remains.
    IVariable* value = block.addVariable([](qint64 i, qint64 j, qint64) { return double(i * j) / 16.0; }, "value");
    IVariable* holes = block.addVariable([](qint64 i, qint64 j, qint64) { return i == 2 && j == 3 ? 0.0 : 1.0; },
                                         "hole");
    ASSERT_TRUE(value && holes);
    const struct
    {
        const char* what;
        QPointF range;     // the colormap range; a hole value is its upper end without a hole variable
        bool holeVariable; // node (2, 3) a hole, shown as one
        bool threshold;    // only values from 0.2 to 0.6 drawn
    } cases[] = {{"range 0 to 1", QPointF(0, 1), false, false},
                 {"every cell blanked by the range's upper end", QPointF(0, 2), false, false},
                 {"a threshold on the value", QPointF(0, 1), false, true},
                 {"a hole node among drawn cells", QPointF(0, 1), true, false},
                 {"a hole, a threshold and the range", QPointF(-1, 3), true, true}};
    // Lit pixels of the first case, which the others are measured against. The first row must
    // therefore stay one without a threshold and without a hole.
    int whole = 0;
    for (const auto& c : cases) {
        holes->setIsHole(c.holeVariable);
        auto image = [&](bool buffer) {
            CSurfaceFrame::setShadedBufferUsed(buffer);
            m_pGL->clear(Qt::black);
            // Each image has a drawable of its own, so nothing compiled or filled for one path can
            // be reused by the other.
            CSurfaceDrawable surface(block.simulationId(), 1, block.itemId());
            surface.setDisplayType(DisplayType_Shaded);
            surface.setScalarVariable(value->getVariableId());
            surface.setColormapRange(c.range);
            surface.setShowHoles(true);
            surface.setThresholdEnabled(c.threshold);
            // Variable and range are set in each case, even with the threshold off. The cases that
            // expect the whole face thus also show that a disabled threshold blanks nothing.
            surface.setThresholdVariable(value->getVariableId());
            surface.setThresholdRange(QPointF(0.2, 0.6));
            paint(surface, false, pixelProjection());
            QVector<QColor> pixels;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    pixels.append(rgb(x, y));
            return pixels;
        };
        const QVector<QColor> list = image(false);
        const QVector<QColor> buffer = image(true);
        ASSERT_EQ(list.size(), 32 * 32);
        EXPECT_EQ(buffer, list) << c.what;
        // Something is drawn: the whole face, or less where a threshold or a hole is on.
        const int lit = int(std::count_if(list.begin(), list.end(), [](const QColor& p) { return p != Qt::black; }));
        if (whole == 0)
            whole = lit;
        EXPECT_GT(lit, 50) << c.what;
        if (c.threshold || c.holeVariable) {
            EXPECT_LT(lit, whole) << c.what;
        } else {
            EXPECT_EQ(lit, whole) << c.what;
        }
    }
    holes->setIsHole(false);
}

// Several outlines are painted into one frame, changed and painted again, once through lists and
// once through buffers. Frame 0 checks how the buffers are filled, frame 1 how they follow a
// change in drawables that already hold data.
TEST_F(SurfacePixelTest, OutlineBuffersPaintWhatOutlineListsPaintForManySmallSurfacesAndAfterAChange)
{
    struct SRestore
    {
        ~SRestore() { CSurfaceFrame::setOutlineBufferUsed(true); }
    } restore;
    Preferences()->m_bUseDisplayLists = true;
    // A bent 8 x 8-node block, nodes 4 pixels apart, with a value and a hole-free threshold variable.
    CSurfaceBlockFixture block(IVector3D(8, 8, 1), [](qint64 i, qint64 j, qint64) {
        return DVector3D(4.0 * (i - 1) + 2.5, 4.0 * (j - 1) + 2.5, double((i + j) % 3));
    });
    IVariable* value = block.addVariable([](qint64 i, qint64 j, qint64) { return double(i * j) / 64.0; }, "value");
    ASSERT_TRUE(value);
    // Four quadrants and the whole face: thin and thick lines, coloured or plain, one with a threshold
    // that blanks some border nodes (each vertex its own threshold) and one that blanks none.
    const struct
    {
        // The first and last node of the part, both included: (1, 1) to (4, 4) is 4 x 4 nodes.
        IVector3D low, high;
        double thickness;
        bool coloured;
        bool threshold;
        // In the third part the values i * j / 64 start at 5 / 64 = 0.078, so nodes (1, 5) and (1,
        // 6) fall below 0.1 while (1, 7) with 0.109 stays. The empty entries are (0, 0) and belong
        // to parts with the threshold off.
        QPointF thresholdRange;
    } parts[] = {{IVector3D(1, 1, 1), IVector3D(4, 4, 1), 1.0, false, false, {}},
                 {IVector3D(5, 1, 1), IVector3D(8, 4, 1), 2.0, true, false, {}},
                 {IVector3D(1, 5, 1), IVector3D(4, 8, 1), 1.0, true, true, QPointF(0.1, 0.5)},
                 {IVector3D(5, 5, 1), IVector3D(8, 8, 1), 3.0, false, true, QPointF(-1.0, 2.0)},
                 {IVector3D(1, 1, 1), IVector3D(8, 8, 1), 1.0, true, false, {}}};
    auto pixels = [&] {
        QVector<QColor> image;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                image.append(rgb(x, y));
        return image;
    };
    // The frame of all the surfaces, then the frame after the first shrank and the second's colours moved.
    auto frames = [&](bool buffer) {
        CSurfaceFrame::setOutlineBufferUsed(buffer);
        // The drawables live across both frames. Made anew for each frame, they would hide an
        // update that was missed.
        std::vector<std::unique_ptr<CSurfaceDrawable>> surfaces;
        for (const auto& part : parts) {
            auto surface = std::make_unique<CSurfaceDrawable>(block.simulationId(), 1, block.itemId());
            surface->setIJKRange(part.low, part.high);
            surface->setDisplayType(DisplayType_Outline);
            surface->setWireframeColor(QColor(0, 255, 0));
            surface->setLineThickness(part.thickness);
            if (part.coloured) {
                surface->setScalarVariable(value->getVariableId());
                surface->setColormapRange(QPointF(0.0, 1.0));
            }
            surface->setThresholdEnabled(part.threshold);
            surface->setThresholdVariable(value->getVariableId());
            surface->setThresholdRange(part.thresholdRange);
            surfaces.push_back(std::move(surface));
        }
        QVector<QVector<QColor>> images;
        for (int frame = 0; frame < 2; ++frame) {
            if (frame == 1) {
                // The border shrinks from 12 node steps to 8, so data left over from the longer
                // outline would show as extra lines.
                surfaces[0]->setIJKRange(IVector3D(1, 1, 1), IVector3D(3, 3, 1));
                // The second quadrant's values end at 8 * 4 / 64 = 0.5, so all of them now lie at
                // or below the lower end of the range. The geometry stays the same; the colours
                // alone have to be renewed.
                surfaces[1]->setColormapRange(QPointF(0.5, 0.9));
                surfaces[2]->setThresholdRange(QPointF(0.2, 0.4));
            }
            // Cleared once per frame and not per surface, so the outlines lie over each other and
            // their drawing order counts in the comparison.
            m_pGL->clear(Qt::black);
            for (auto& surface : surfaces)
                paint(*surface, false, pixelProjection());
            // The state the lists leave behind reaches a surface drawn after them.
            CSurfaceDrawable shaded(block.simulationId(), 1, block.itemId());
            shaded.setIJKRange(IVector3D(2, 2, 1), IVector3D(3, 3, 1));
            shaded.setDisplayType(DisplayType_Shaded);
            shaded.setShadeColor(Qt::red);
            paint(shaded, false, pixelProjection());
            images.append(pixels());
        }
        return images;
    };
    const QVector<QVector<QColor>> lists = frames(false);
    const QVector<QVector<QColor>> buffers = frames(true);
    ASSERT_EQ(lists.size(), 2);
    ASSERT_EQ(buffers.size(), 2);
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_EQ(lists.at(frame).size(), 32 * 32);
        EXPECT_EQ(buffers.at(frame), lists.at(frame)) << "frame " << frame;
        const int lit = int(std::count_if(lists.at(frame).begin(), lists.at(frame).end(),
                                           [](const QColor& p) { return p != Qt::black; }));
        // Two black frames would be equal, so a minimum of lit pixels is required as well.
        EXPECT_GT(lit, 150) << "frame " << frame;
    }
    // The change shows.
    EXPECT_NE(lists.at(1), lists.at(0));
}

// Each path paints a red face over a blue ground, opaque and half transparent, with blending and
// point smoothing switched on beforehand. The pixel tells how the face was mixed, the two state
// queries whether the caller's settings survived.
TEST_F(SurfacePixelTest, OpaqueFacesCoverTheFrameSeeThroughOnesBlendAndTheStateComesBackForWhatFollows)
{
    struct SRestore
    {
        ~SRestore() { CSurfaceFrame::setShadedBufferUsed(true); }
    } restore;
    // A flat 4 x 4-node face lit head-on: its shade colour unchanged by the light.
    CSurfaceBlockFixture block(IVector3D(4, 4, 1), [](qint64 i, qint64 j, qint64) {
        return DVector3D(8.0 * (i - 1) + 4.5, 8.0 * (j - 1) + 4.5, 0.0);
    });
    const struct
    {
        const char* path;
        bool lists;
        bool buffer;
    } paths[] = {{"shaded buffer", true, true}, {"shaded list", true, false}, {"model", false, false}};
    for (const auto& path : paths) {
        for (double alpha : {1.0, 0.5}) {
            Preferences()->m_bUseDisplayLists = path.lists;
            CSurfaceFrame::setShadedBufferUsed(path.buffer);
            m_pGL->clear(Qt::blue);
            // The state is set by hand before painting, because the later queries prove something
            // only if both switches were on when the face was drawn.
            gl()->glEnable(GL_BLEND);
            gl()->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            gl()->glEnable(GL_POINT_SMOOTH);
            CSurfaceDrawable surface(block.simulationId(), 1, block.itemId());
            surface.setDisplayType(DisplayType_Shaded);
            surface.setShadeColor(Qt::red);
            surface.setAlphaValue(alpha);
            paint(surface, false, pixelProjection());
            // The face covers 4.5 to 28.5 in both directions, so pixel 12 is well inside it and
            // pixel 1, read below, is outside and must keep the clear colour.
            const QColor inside = rgb(12, 12);
            // What the faces turned off for themselves is on again for the points and lines after.
            EXPECT_TRUE(gl()->glIsEnabled(GL_BLEND)) << path.path << " " << alpha;
            EXPECT_TRUE(gl()->glIsEnabled(GL_POINT_SMOOTH)) << path.path << " " << alpha;
            // The next turn of the loop, with another path or alpha, then starts with both
            // switches off and sets them itself.
            gl()->glDisable(GL_BLEND);
            gl()->glDisable(GL_POINT_SMOOTH);
            if (alpha == 1.0) {
                EXPECT_EQ(inside, QColor(255, 0, 0)) << path.path;
            } else {
                // Half of 255 from the red face and half from the blue ground is 127.5 each, so
                // the tolerance of 1 covers rounding either way. Green occurs in neither colour
                // and stays exactly 0.
                EXPECT_NEAR(inside.red(), 128, 1) << path.path;
                EXPECT_NEAR(inside.blue(), 128, 1) << path.path;
                EXPECT_EQ(inside.green(), 0) << path.path;
            }
            EXPECT_EQ(rgb(1, 1), QColor(0, 0, 255)) << path.path << " " << alpha;
        }
    }
}

// One drawable is compiled at once to record what its three lists hold; an equal one is then drawn
// pass by pass. Each pass must compile the list it needs, with the same content, and leave the
// others at -1.
TEST_F(SurfaceListTest, EachSurfaceListIsCompiledWhenAPassFirstDrawsItAsAtTheRefresh)
{
    CRecordingSink sink;
    auto make = [](CListDouble& surface) {
        surface.setDisplayType(DisplayType_Shaded);
        surface.setPoints(4);
        surface.surface().m_vShadedIndex = {0, 1, 2, 0, 2, 3};
        surface.surface().m_vWireframeIndex = {0, 1, 1, 2, 2, 3, 3, 0};
    };
    // What each list holds when compiled at once.
    CListDouble direct(CSurfaceFrame::ListKind_Cut);
    make(direct);
    // Holds the recordings in the order points, wireframe, shaded, which the indices 0, 1 and 2
    // below depend on. The sink keeps just the last list, so its runs are copied after each
    // compile.
    QVector<QVector<SRun>> expected;
    direct.updatePointDisplayList();
    expected << sink.m_Runs;
    direct.updateWireframeDisplayList();
    expected << sink.m_Runs;
    direct.updateShadedDisplayList();
    expected << sink.m_Runs;
    // Flattens the runs into one row of numbers with the mode ahead of each run's vertices, so a
    // wrong mode or a different split shows too. A single GL_TRIANGLES run over the shaded index
    // reads 4, 0, 1, 2, 0, 2, 3.
    auto vertices = [](const QVector<SRun>& runs) {
        QVector<int> all;
        for (const SRun& run : runs)
            all << int(run.mode) << run.vertices;
        return all;
    };

    CListDouble surface(CSurfaceFrame::ListKind_Cut);
    make(surface);
    const qint64 revision = surface.getUpdateCount();
    surface.drawPass(Shader_Surface, false);
    // The first pass does the one refresh. The count is checked again at the end, where it shows
    // that the later lists were compiled without another one.
    EXPECT_EQ(surface.getUpdateCount(), revision + 1);
    EXPECT_NE(surface.shadedList(), -1);
    EXPECT_EQ(vertices(sink.m_Runs), vertices(expected[2]));
    EXPECT_EQ(surface.wireframeList(), -1);
    EXPECT_EQ(surface.pointList(), -1);
    // The selection pass draws the edges; a flag set since then does not change what the list holds.
    surface.setDrawShaded(false);
    surface.setDrawWireframe(true);
    // With the second argument true this is the selection pass, and it is the first to need the
    // edges.
    surface.drawPass(Shader_Surface, true);
    EXPECT_NE(surface.wireframeList(), -1);
    EXPECT_EQ(vertices(sink.m_Runs), vertices(expected[1]));
    // Visible nodes make an ordinary pass need the point list, the last of the three still at -1.
    surface.setNodeVisible(true);
    surface.drawPass(Shader_Surface, false);
    EXPECT_NE(surface.pointList(), -1);
    EXPECT_EQ(vertices(sink.m_Runs), vertices(expected[0]));
    EXPECT_EQ(surface.getUpdateCount(), revision + 1);
}

// The cut and the iso kind write their shaded buffer and the edges over it from their clouds:
// the pixels of the lists, shaded or as lines, selected (edges over the scene) or not. The clouds
// share points between triangles; the iso's corners are not all on a plane.
TEST_F(SurfacePixelTest, TheCloudKindsBuffersPaintWhatTheirListsPaint)
{
    struct SRestore
    {
        ~SRestore() { CSurfaceFrame::setShadedBufferUsed(true); }
    } restore;
    Preferences()->m_bUseDisplayLists = true;
    // This block is not painted. It supplies the node values from which the cloud points get
    // theirs, so its coordinates need not match the pixels.
    CSurfaceBlockFixture block(IVector3D(3, 3, 1), [](qint64 i, qint64 j, qint64) { return DVector3D(i, j, 0); });
    IVariable* value = block.addVariable([](qint64 i, qint64 j, qint64) { return double(i * 3 + j) / 12.0; }, "value");
    ASSERT_TRUE(value);
    CTestSelectable subject(9, 1, block.simulationId(), block.itemId());
    SelectableManager()->addSelectable(&subject);
    // Five points of a fan round (15, 14) whose edges run at odd slopes, on edges of the block's cells.
    const QVector<DVector3D> points = {
        {15.2, 14.1, 0.5}, {3.3, 2.9, 0.0}, {28.6, 5.1, 1.0}, {27.9, 29.4, -1.0}, {4.1, 26.7, 2.0}};
    // Point k lies on the edge from node first[k] to node second[k] at weights[k]. Point 0 is
    // halfway between (1, 1) with 4 / 12 and (2, 2) with 8 / 12 and so has the value 0.5.
    const IVector3D first[5] = {IVector3D(1, 1, 1), IVector3D(2, 1, 1), IVector3D(3, 1, 1), IVector3D(3, 3, 1),
                                IVector3D(1, 3, 1)};
    const IVector3D second[5] = {IVector3D(2, 2, 1), IVector3D(2, 2, 1), IVector3D(3, 2, 1), IVector3D(2, 3, 1),
                                 IVector3D(1, 2, 1)};
    const QVector<double> weights = {0.5, 0.25, 0.75, 0.1, 0.9};
    // Four triangles round point 0, the last one closing the ring back to point 1. Point 0 is
    // shared by all four and each outer point by two.
    const QVector<IVector3D> fan = {IVector3D(0, 1, 2), IVector3D(0, 2, 3), IVector3D(0, 3, 4), IVector3D(0, 4, 1)};
    CIntersectorDouble cut;
    cut.m_Ids = {9};
    cut.m_Normal = DVector3D(0, 0, 1);
    cut.addCloud(points, QVector<IVector3D>(first, first + 5), QVector<IVector3D>(second, second + 5), weights);
    cut.m_Triangles = {fan};
    // The cut also gets polygons, of three, four and two points; the last is a bare line from 1 to
    // 4. The iso owner below gets triangles alone.
    cut.m_Polygons = {{{0, 1, 2}, {0, 2, 3, 4}, {1, 4}}};
    CISOSelectableDouble owner(block.simulationId());
    owner.m_Ids = {block.itemId()};
    owner.addCloud(points, QVector<IVector3D>(first, first + 5), QVector<IVector3D>(second, second + 5), weights);
    owner.m_Triangles = {fan};
    const struct
    {
        const char* what;
        DisplayType_e display;
        bool onTop;
        bool threshold; // a threshold of each vertex's own: values from 0.2 to 0.8 drawn
    } cases[] = {{"shaded", DisplayType_Shaded, false, false},
                 {"shaded, its edges over the scene", DisplayType_Shaded, true, false},
                 {"shaded with its wireframe", DisplayType_ShadedWireframe, false, false},
                 {"shaded with its wireframe and a threshold", DisplayType_ShadedWireframe, false, true},
                 {"wireframe", DisplayType_Wireframe, false, false},
                 {"outline", DisplayType_Outline, false, false},
                 {"outline over the scene", DisplayType_Outline, true, false}};
    for (bool iso : {false, true}) {
        for (const auto& c : cases) {
            auto image = [&](bool buffer) {
                CSurfaceFrame::setShadedBufferUsed(buffer);
                m_pGL->clear(Qt::black);
                // Held by the common base, so all settings after the branch apply to both kinds
                // alike. Only the source of the cloud needs the concrete type, and reset then
                // takes over the ownership.
                std::unique_ptr<CSurfaceFrame> surface;
                if (iso) {
                    auto* drawable = new CISOSurface(block.simulationId(), 1, -1);
                    drawable->setSelectable(&owner);
                    drawable->setISOVariable(value->getVariableId());
                    surface.reset(drawable);
                } else {
                    auto* drawable = new CCoordinateSurfaceDrawable(block.simulationId(), 1, -1);
                    drawable->m_pPlaneIntersector = &cut;
                    surface.reset(drawable);
                }
                surface->setDisplayType(c.display);
                surface->setScalarVariable(value->getVariableId());
                surface->setColormapRange(QPointF(0, 1));
                surface->setThresholdEnabled(c.threshold);
                surface->setThresholdVariable(value->getVariableId());
                // Both end nodes of point 2 have values above 0.8 (10 / 12 and 11 / 12), so that
                // corner fails the threshold whatever its weight, while point 0 with 0.5 passes.
                surface->setThresholdRange(QPointF(0.2, 0.8));
                paint(*surface, c.onTop, pixelProjection());
                QVector<QColor> pixels;
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x)
                        pixels.append(rgb(x, y));
                return pixels;
            };
            const QVector<QColor> lists = image(false);
            const QVector<QColor> buffers = image(true);
            const char* kind = iso ? "iso: " : "cut: ";
            EXPECT_EQ(buffers, lists) << kind << c.what;
            const int lit =
                int(std::count_if(lists.begin(), lists.end(), [](const QColor& p) { return p != Qt::black; }));
            // The limit is low because the outline cases light just a few thin lines, yet it still
            // rules out two black images being taken for a match.
            EXPECT_GT(lit, 40) << kind << c.what;
        }
    }
    SelectableManager()->removeSelectable(&subject, false);
}
