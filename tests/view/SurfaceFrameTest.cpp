// The frame of the surface kinds: display types they accept, point-cloud
// sources that ask for a refresh, the iso-surface's display bytes, and a
// block surface painted through its model with a collapsed colour range.

#include "common/CTestSelectable.h"
#include "common/QtPrinters.h"
#include "view/CSurfaceBlockFixture.h"
#include "view/CPointCloudDoubles.h"
#include "view/CViewGLTest.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CPreferences.h"
#include "view/CCoordinateSurfaceDrawable.h"
#include "view/CISOSurface.h"
#include "view/CSurfaceDrawable.h"
#include "view/CUnsBCDrawable.h"
#include "view/IISOSurfaceSource.h"
#include "view/IPlaneIntersector.h"

#include <gtest/gtest.h>

namespace
{
QByteArray isoBytes(const QByteArray& base, const QByteArray& identification, double value)
{
    CByteWriter writer;
    writer << base << identification << value;
    return writer.bytes();
}
} // namespace

TEST(SurfaceFrameTest, EveryKindAcceptsEveryDisplayTypeAndTheIsoSurfaceStartsShaded)
{
    const QVector<DisplayType_e> surface = {DisplayType_Outline,         DisplayType_Shaded, DisplayType_Wireframe,
                                            DisplayType_ShadedWireframe, DisplayType_Node,   DisplayType_Contour,
                                            DisplayType_Vector};
    CCoordinateSurfaceDrawable cut(1, 1, -1);
    CISOSurface iso(1, 1, -1);
    CUnsBCDrawable boundary(1, 1, 2, "Wall");
    CSurfaceDrawable block(1, 1, -1);
    for (const CSurfaceFrame* kind : {static_cast<CSurfaceFrame*>(&cut), static_cast<CSurfaceFrame*>(&iso),
                                      static_cast<CSurfaceFrame*>(&boundary), static_cast<CSurfaceFrame*>(&block)}) {
        EXPECT_EQ(kind->getDisplayTypeList(), surface);
        EXPECT_EQ(kind->getShaderType(), Shader_Surface);
    }
    EXPECT_EQ(cut.getDisplayType(), DisplayType_Outline);
    EXPECT_EQ(iso.getDisplayType(), DisplayType_Shaded);
    EXPECT_EQ(iso.getISOVariable(), -1);
    EXPECT_EQ(iso.getISOValue(), 0.0);
    EXPECT_EQ(boundary.getBCName(), "Wall");
}

TEST(SurfaceFrameTest, PendingCloudsAskForARefreshAndAreRecomputedOnce)
{
    // Without an intersector the cut asks every time and prepares nothing.
    CCoordinateSurfaceDrawable cut(1, 1, -1);
    EXPECT_TRUE(cut.isDataRefresh());
    cut.prepareArrays();
    EXPECT_TRUE(cut.isDataRefresh());

    CIntersectorDouble intersector;
    cut.m_pPlaneIntersector = &intersector;
    EXPECT_TRUE(cut.isDataRefresh());
    EXPECT_TRUE(cut.isPrepareArrays());
    cut.prepareArrays();
    EXPECT_EQ(intersector.m_nRefreshes, 1);
    EXPECT_FALSE(cut.isDataRefresh());
    EXPECT_FALSE(cut.isRefreshNeeded());
    cut.prepareArrays();
    EXPECT_EQ(intersector.m_nRefreshes, 1);

    // The iso-surface reads the clouds of its owning selectable, when it has one.
    CISOSurface iso(1, 1, -1);
    EXPECT_FALSE(iso.isDataRefresh());
    CISOSelectableDouble owner;
    iso.setSelectable(&owner);
    EXPECT_TRUE(iso.isDataRefresh());
    iso.prepareArrays();
    EXPECT_EQ(owner.m_nRefreshes, 1);
    EXPECT_FALSE(iso.isDataRefresh());
    // Marking the clouds again clears every flag at the next preparation.
    iso.updateSurfaceGeometry();
    owner.m_nPending = 1;
    iso.prepareArrays();
    EXPECT_EQ(owner.m_nRefreshes, 2);
    EXPECT_FALSE(iso.isGeometryUpdated());
}

TEST(SurfaceFrameTest, ACutRecomputedByAnotherReaderIsPreparedAgainAtTheViewsTimeCode)
{
    CCoordinateSurfaceDrawable cut(1, 1, -1);
    CIntersectorDouble intersector;
    cut.m_pPlaneIntersector = &intersector;
    cut.prepareArrays();
    ASSERT_EQ(intersector.m_nRefreshes, 1);
    ASSERT_FALSE(cut.isRefreshNeeded());

    // A table recut the plane at its own time code: nothing is left pending, but the
    // clouds are not those the arrays were made from.
    intersector.m_nPending = 0;
    intersector.m_dTimeCode = 42;
    ++intersector.m_nRevision;
    EXPECT_TRUE(cut.isDataRefresh());
    EXPECT_TRUE(cut.isPrepareArrays());
    cut.prepareArrays();
    EXPECT_EQ(intersector.m_nRefreshes, 2);
    // The view's time code (none without a simulation) is the one the cut is drawn at.
    EXPECT_EQ(intersector.m_dTimeCode, -1.0);
    EXPECT_FALSE(cut.isRefreshNeeded());
    cut.prepareArrays();
    EXPECT_EQ(intersector.m_nRefreshes, 2);
}

TEST(SurfaceFrameTest, IsoDisplayBytesRoundTripAndRefuseDamageWithoutChangingAnything)
{
    VariableManager()->reset();
    CISOSurface saved(1, 1, -1);
    saved.setISOValue(0.375);
    saved.setAlphaValue(0.5);
    const QByteArray bytes = saved.saveDispToByteArray();
    // Three fields: the drawable's bytes, an empty identification, the value.
    CByteReader reader(bytes);
    QByteArray base;
    QByteArray identification;
    double value = 0.0;
    ASSERT_TRUE(reader.read(base) && reader.read(identification) && reader.read(value));
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(base, saved.CDrawable::saveDispToByteArray());
    EXPECT_TRUE(identification.isEmpty());
    EXPECT_EQ(value, 0.375);

    CISOSurface loaded(1, 1, -1);
    loaded.setISOVariable(77);
    EXPECT_TRUE(loaded.loadDispFromByteArray(bytes, 1.0));
    EXPECT_EQ(loaded.getISOVariable(), -1);
    EXPECT_EQ(loaded.getISOValue(), 0.375);
    EXPECT_EQ(loaded.getAlphaValue(), 0.5);

    // A known variable travels by its identification.
    auto* variable = new IVariable(1, true);
    variable->setName("Mach");
    saved.setISOVariable(variable->getVariableId());
    EXPECT_TRUE(loaded.loadDispFromByteArray(saved.saveDispToByteArray(), 1.0));
    EXPECT_EQ(loaded.getISOVariable(), variable->getVariableId());

    // Truncated bytes, a value that is not a number and damaged drawable bytes change nothing.
    CISOSurface target(1, 1, -1);
    target.setISOVariable(5);
    target.setISOValue(9.0);
    const QByteArray good = saved.saveDispToByteArray();
    for (const QByteArray& damaged : {good.left(good.size() - 3), good.left(10), isoBytes(base, QByteArray(), qQNaN()),
                                      isoBytes(base.left(20), QByteArray(), 1.0)}) {
        EXPECT_FALSE(target.loadDispFromByteArray(damaged, 1.0));
        EXPECT_EQ(target.getISOVariable(), 5);
        EXPECT_EQ(target.getISOValue(), 9.0);
        EXPECT_EQ(target.getAlphaValue(), 1.0);
    }
    VariableManager()->reset();
}

namespace
{
// A kind whose arrays a test fills as its prepare steps would.
template <class Kind> class CFilledKind : public Kind
{
public:
    using Kind::Kind;
    SSurfaceArrays& surfaceArrays() { return this->needArrays(SurfaceNeed_Surface); }
};
} // namespace

TEST(SurfaceFrameTest, TheIsoSurfaceUploadsItsPreparedValuesOnePerPoint)
{
    const auto fill = [](SSurfaceArrays& a) {
        a.m_vPoint = QVector<DVector3D>(3, DVector3D(1, 2, 3));
        a.m_vValue = {5.0f, 6.0f, 7.0f, 8.0f};
        a.m_vThreshold = {DVector3D(0.5, 0.5, 2.0)};
    };
    CFilledKind<CISOSurface> iso(1, 1, -1);
    fill(iso.surfaceArrays());
    iso.updateSurfaceSolution(iso.getModel(SurfaceNeed_Surface));
    iso.updateSurfaceThreshold(iso.getModel(SurfaceNeed_Surface));
    // The prepared entries stay (a hole stays a hole); missing thresholds pass.
    EXPECT_EQ(iso.surfaceArrays().m_vValue, QVector<float>({5.0f, 6.0f, 7.0f}));
    EXPECT_EQ(iso.surfaceArrays().m_vThreshold,
              QVector<DVector3D>({DVector3D(0.5, 0.5, 2.0), DVector3D(0, 0, 1), DVector3D(0, 0, 1)}));
    EXPECT_TRUE(iso.isSolutionUpdated() && iso.isThresholdUpdated());

    // Other kinds upload their arrays as prepared.
    CFilledKind<CUnsBCDrawable> boundary(1, 1, 2, "Wall");
    fill(boundary.surfaceArrays());
    boundary.updateSurfaceSolution(boundary.getModel(SurfaceNeed_Surface));
    boundary.updateSurfaceThreshold(boundary.getModel(SurfaceNeed_Surface));
    EXPECT_EQ(boundary.surfaceArrays().m_vValue.size(), 4);
    EXPECT_EQ(boundary.surfaceArrays().m_vThreshold.size(), 1);
}

namespace
{
// Painting a block surface: a flat 3 x 3 face over the framebuffer, drawn from its model.
class SurfacePaintTest : public CViewGLTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        m_bDisplayLists = Preferences()->m_bUseDisplayLists;
        Preferences()->m_bUseDisplayLists = GetParam();
        m_pBlock = std::make_unique<CSurfaceBlockFixture>(
            IVector3D(3, 3, 1), [](qint64 i, qint64 j, qint64) { return DVector3D(i - 2.0, j - 2.0, 0.0); });
        CViewGLTest::SetUp();
    }
    void TearDown() override
    {
        CViewGLTest::TearDown();
        m_pBlock.reset();
        Preferences()->m_bUseDisplayLists = m_bDisplayLists;
    }

    std::unique_ptr<CSurfaceBlockFixture> m_pBlock;
    bool m_bDisplayLists = true;
};
} // namespace

TEST_P(SurfacePaintTest, AConstantValueTakesTheUpperEndOfItsCollapsedRange)
{
    IVariable* constant = m_pBlock->addVariable([](qint64, qint64, qint64) { return 3.0; });
    ASSERT_NE(constant, nullptr);
    CSurfaceDrawable surface(m_pBlock->simulationId(), 1, m_pBlock->itemId());
    surface.setDisplayType(DisplayType_Shaded);
    surface.setScalarVariable(constant->getVariableId());
    surface.setBindColormapToLocalRange(true);
    paint(surface);
    EXPECT_EQ(surface.getColormapRange(), QPointF(3, 3));
    EXPECT_FALSE(surface.isPrepareArrays());
    // "RGB LINEAR": the upper end is red.
    EXPECT_EQ(rgb(16, 16), QColor(255, 0, 0));
    EXPECT_EQ(rgb(2, 30), QColor(255, 0, 0));

    // Geometric colour: the shade colour, lit face on.
    surface.setGeometricColor(true);
    surface.setShadeColor(QColor(0, 0, 200));
    m_pGL->clear(Qt::black);
    paint(surface);
    EXPECT_EQ(rgb(16, 16), QColor(0, 0, 200));
}

TEST_P(SurfacePaintTest, TheWireframeDrawsEveryGridLineAndTheOutlineOnlyTheBorder)
{
    // Nodes on the centres of pixel columns and rows 8, 16 and 24.
    m_pBlock.reset();
    m_pBlock = std::make_unique<CSurfaceBlockFixture>(
        IVector3D(3, 3, 1), [](qint64 i, qint64 j, qint64) { return DVector3D(8.0 * i + 0.5, 8.0 * j + 0.5, 0.0); });
    CSurfaceDrawable surface(m_pBlock->simulationId(), 1, m_pBlock->itemId());
    surface.setGeometricColor(true);
    const QColor green(0, 255, 0);
    const QColor black(0, 0, 0);
    // Border vertices take the program-wide outline colour.
    QColor border = Preferences()->m_OutlineColor;
    border.setAlpha(255);
    surface.setWireframeColor(green);
    const struct
    {
        DisplayType_e type;
        QColor inner;
    } cases[] = {{DisplayType_Wireframe, green}, {DisplayType_Outline, black}};
    for (const auto& c : cases) {
        m_pGL->clear(Qt::black);
        surface.setDisplayType(c.type);
        paint(surface, false, pixelProjection());
        EXPECT_FALSE(surface.isPrepareArrays()) << c.type;
        // The border on all four sides.
        EXPECT_EQ(rgb(8, 12), border) << c.type;
        EXPECT_EQ(rgb(24, 20), border) << c.type;
        EXPECT_EQ(rgb(12, 8), border) << c.type;
        EXPECT_EQ(rgb(20, 24), border) << c.type;
        // The inner grid lines, and no diagonal or fill.
        EXPECT_EQ(rgb(16, 12), c.inner) << c.type;
        EXPECT_EQ(rgb(12, 16), c.inner) << c.type;
        EXPECT_EQ(rgb(12, 12), black) << c.type;
        EXPECT_EQ(rgb(4, 4), black) << c.type;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, SurfacePaintTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "DisplayLists" : "VertexBuffers";
                         });
