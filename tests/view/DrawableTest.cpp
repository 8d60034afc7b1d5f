// The drawable base: display types and their flags, variables, colormap,
// selection through the owner, the picking stream and the display bytes.

#include "common/QtPrinters.h"
#include "view/CBareDrawable.h"

#include "common/CTestSelectable.h"
#include "common/CTestSimulation.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDrawableManager.h"
#include "framework/CSimulationManager.h"
#include "view/CGLLine.h"
#include "view/CGLPoint.h"
#include "view/CGLTriangle.h"

#include <QOpenGLFunctions>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>

namespace
{
// The kind is compared for equality, not as a bit mask: the callers pass 1 for points, 2 for lines
// and 4 for triangles.
int countKind(const QVector<CGLItem*>& items, quint32 kind)
{
    return int(std::count_if(items.begin(), items.end(), [kind](CGLItem* item) { return item->m_nKind == kind; }));
}

// A simulation whose selection and highlight the test switches off.
class CRefusingSimulation : public CTestSimulation
{
public:
    // Whether this refusal counts depends on the getter's argument: the drawable follows it when
    // asked with true and passes the owner's state on when asked with false.
    bool allowSelection() const override { return false; }
    bool allowHighlight() const override { return false; }
};

// The first byte of the legend's bytes inside the display bytes: the fields before it have fixed sizes.
const int g_nLegendOffset = 147;

// The display bytes without the legend's (which carry the drawable's id).
QByteArray withoutLegend(const QByteArray& bytes)
{
    // The legend is stored as a byte array behind a 4-byte length, so its size has to be read
    // before the fields after it can be found. A legend of 100 bytes takes offsets 147 to 250, and
    // the rest starts at 147 + 4 + 100 = 251.
    CByteReader reader(bytes.mid(g_nLegendOffset));
    QByteArray legend;
    // Bytes whose legend cannot be read come back whole. A caller that relies on the cut has to
    // check that the result is shorter.
    if (!reader.read(legend))
        return bytes;
    return bytes.left(g_nLegendOffset) + bytes.mid(g_nLegendOffset + 4 + legend.size());
}
} // namespace

TEST(DrawableTest, ANewDrawableShowsOutlineAndRegistersUnderItsNewId)
{
    CBareDrawable first(7, 3);
    CBareDrawable second(7, 3);
    // The two ids are neighbours because nothing else takes an id between the two constructors; a
    // drawable made between these lines would break the check.
    EXPECT_EQ(second.getDrawableId(), first.getDrawableId() + 1);
    EXPECT_EQ(DrawableManager()->getDrawable(first.getDrawableId()), &first);
    // This lookup takes the constructor's two numbers the other way round: a drawable made with
    // (7, 3) is found under 3, 7 and its id.
    EXPECT_EQ(DrawableManager()->getDrawable(3, 7, second.getDrawableId()), &second);
    EXPECT_EQ(first.getAnnotationColormap()->getDrawableId(), first.getDrawableId());

    EXPECT_EQ(first.getDisplayType(), DisplayType_Outline);
    EXPECT_TRUE(first.getDrawOutline());
    EXPECT_FALSE(first.getDrawWireframe() || first.getDrawShaded() || first.getDrawNodes() || first.getDrawContours() ||
                 first.getDrawVectors());
    EXPECT_EQ(first.getDisplayTypeList(),
              (QVector<DisplayType_e>{DisplayType_Outline, DisplayType_Shaded, DisplayType_Wireframe,
                                      DisplayType_ShadedWireframe, DisplayType_Node}));
    EXPECT_FALSE(first.isGeometryUpdated() || first.isSolutionUpdated() || first.isThresholdUpdated() ||
                 first.isVectorUpdated() || first.isContourUpdated());
    EXPECT_EQ(first.getUpdateCount(), 1);
    EXPECT_EQ(first.getContourCount(), 32);
    EXPECT_EQ(first.getShadeColor(), QColor(160, 160, 164));
    EXPECT_EQ(first.getWireframeColor(), QColor(0, 255, 0));
    // The default threshold range is reversed, with its low end 1 above its high end 0. The test
    // of the seldom changed settings uses the same pair to put a drawable back to its defaults.
    EXPECT_EQ(first.getThresholdRange(), QPointF(1, 0));
    EXPECT_EQ(first.getLineThickness(), 2.0);
    EXPECT_EQ(first.getShaderType(), Shader_Surface);

    // The legend holds the drawable's id itself, so a new id must be handed on to it, or the two
    // would disagree.
    first.setDrawableId(99);
    EXPECT_EQ(first.getAnnotationColormap()->getDrawableId(), 99);
}

TEST(DrawableTest, TheDisplayTypeSetsItsDrawingFlagsAndRefusesWhatIsNotAllowed)
{
    // The six characters follow the order in which the flags are joined below, so ShadedWireframe,
    // with wireframe and shaded on, reads "011000".
    const struct
    {
        DisplayType_e type;
        const char* flags; // outline, wireframe, shaded, contours, vectors, nodes
    } cases[] = {{DisplayType_Wireframe, "010000"},
                 {DisplayType_Shaded, "001000"},
                 {DisplayType_ShadedWireframe, "011000"},
                 {DisplayType_Node, "000001"},
                 {DisplayType_Outline, "100000"}};
    CBareDrawable drawable;
    for (const auto& c : cases) {
        // Another type goes first so that the call under test is a real change. Its flags must
        // also be cleared again: a wireframe flag left over would turn the "001000" of Shaded into
        // "011000".
        drawable.setDisplayType(DisplayType_Wireframe == c.type ? DisplayType_Node : DisplayType_Wireframe);
        drawable.setGeometryOutdated();
        drawable.setDisplayType(c.type);
        const QString flags = QString("%1%2%3%4%5%6")
                                  .arg(int(drawable.getDrawOutline()))
                                  .arg(int(drawable.getDrawWireframe()))
                                  .arg(int(drawable.getDrawShaded()))
                                  .arg(int(drawable.getDrawContours()))
                                  .arg(int(drawable.getDrawVectors()))
                                  .arg(int(drawable.getDrawNodes()));
        EXPECT_EQ(flags, c.flags) << c.type;
        EXPECT_EQ(drawable.getDisplayType(), c.type);
    }
    // The loop ended on Outline, which is its own alternative, as Node is below. ShadedWireframe
    // is the one of the three that falls back to another type, Wireframe.
    EXPECT_EQ(drawable.getAlternativeDisplayType(), DisplayType_Outline);
    drawable.setDisplayType(DisplayType_ShadedWireframe);
    EXPECT_EQ(drawable.getAlternativeDisplayType(), DisplayType_Wireframe);
    drawable.setDisplayType(DisplayType_Node);
    EXPECT_EQ(drawable.getAlternativeDisplayType(), DisplayType_Node);

    // Contour is refused while not allowed, then while no scalar variable is set.
    drawable.setDisplayType(DisplayType_Contour);
    EXPECT_EQ(drawable.getDisplayType(), DisplayType_Node);
    // Allowing the type is not enough, as no scalar variable is set yet. The refused call must
    // leave the drawing flags alone as well as the type, so the nodes stay on.
    drawable.m_vDisplayTypeList.append(DisplayType_Contour);
    drawable.setDisplayType(DisplayType_Contour);
    EXPECT_EQ(drawable.getDisplayType(), DisplayType_Node);
    EXPECT_TRUE(drawable.getDrawNodes());
    // The id is stored as given; no variable is made in this test, and having an id set is enough
    // for Contour to be accepted.
    drawable.setScalarVariable(5);
    drawable.setDisplayType(DisplayType_Contour);
    EXPECT_EQ(drawable.getDisplayType(), DisplayType_Contour);
    EXPECT_TRUE(drawable.isContourDrawn());

    // A vector variable without Vector allowed is stored; the type stays.
    drawable.setVectorVariable(8);
    EXPECT_EQ(drawable.getVectorVariable(), 8);
    EXPECT_EQ(drawable.getDisplayType(), DisplayType_Contour);
    EXPECT_EQ(drawable.getShaderType(), Shader_Surface);
    drawable.m_vDisplayTypeList.append(DisplayType_Vector);
    // The id is the one already set, yet the call now switches to Vector because the list has come
    // to allow it. A setter that returned early on an unchanged id would leave the type at
    // Contour.
    drawable.setVectorVariable(8);
    EXPECT_EQ(drawable.getDisplayType(), DisplayType_Vector);
    EXPECT_EQ(drawable.getShaderType(), Shader_Vector);
}

TEST(DrawableTest, DrawablesShareTheirDisplayTypesUntilOneChangesItsOwn)
{
    const QVector<DisplayType_e> base = {DisplayType_Outline, DisplayType_Shaded, DisplayType_Wireframe,
                                         DisplayType_ShadedWireframe, DisplayType_Node};
    const QVector<DisplayType_e> withValues = base + QVector<DisplayType_e>{DisplayType_Contour, DisplayType_Vector};
    CBareDrawable plain;
    CBareDrawable valued;
    CBareDrawable changed;
    CBareDrawable other;
    valued.addValueDisplayTypes();
    other.addValueDisplayTypes();
    // The append gives this drawable a list of its own. Adding the value types then appends both
    // without looking for duplicates, which is why Contour is expected twice.
    changed.m_vDisplayTypeList.append(DisplayType_Contour);
    changed.addValueDisplayTypes();
    // This takes Vector from a list that may be shared with the valued drawable, so the change
    // must go to a copy; the checks on the valued drawable and the next one would show a change
    // made in place.
    other.m_vDisplayTypeList.removeLast();
    EXPECT_EQ(plain.getDisplayTypeList(), base);
    EXPECT_EQ(valued.getDisplayTypeList(), withValues);
    EXPECT_EQ(changed.getDisplayTypeList(),
              (base + QVector<DisplayType_e>{DisplayType_Contour, DisplayType_Contour, DisplayType_Vector}));
    EXPECT_EQ(other.getDisplayTypeList(), (base + QVector<DisplayType_e>{DisplayType_Contour}));
    // The next drawables start from the lists as they were.
    CBareDrawable next;
    next.addValueDisplayTypes();
    EXPECT_EQ(next.getDisplayTypeList(), withValues);
    EXPECT_EQ(CBareDrawable().getDisplayTypeList(), base);

    // A list shared or not, what it allows decides the display type.
    next.setScalarVariable(5);
    next.setVectorVariable(8);
    EXPECT_EQ(next.getDisplayType(), DisplayType_Vector);
    // A scalar variable does not select Contour by itself although this list allows it, and the
    // vector variable cannot select Vector, which was removed. The type therefore stays Outline
    // until Contour is asked for.
    other.setScalarVariable(5);
    other.setVectorVariable(8);
    EXPECT_EQ(other.getDisplayType(), DisplayType_Outline);
    other.setDisplayType(DisplayType_Contour);
    EXPECT_EQ(other.getDisplayType(), DisplayType_Contour);
}

TEST(DrawableTest, TheModelMatrixReadsAsTheMatrixLastAssignedToTheByte)
{
    QMatrix4x4 moved;
    moved.translate(1.5f, -2.0f, 0.25f);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float negativeZero[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Negative zero compares equal to zero, so a comparison by value would take this matrix for
    // the identity and lose the sign bit.
    negativeZero[4] = -0.0f;
    QMatrix4x4 scaled;
    scaled.scale(2.0f);
    const QMatrix4x4 matrices[] = {
        QMatrix4x4(),                 // the default, marked identity
        QMatrix4x4(identity),         // an identity marked general, as a transform's matrix is
        moved,                        // marked translation
        QMatrix4x4(negativeZero),     // equal to the identity, other bytes
        QMatrix4x4(moved.constData()) // the values of a translation marked general
    };
    // The whole object is compared, including the marker by which QMatrix4x4 remembers what kind
    // of transform it holds. Its own equality looks at the values alone and would miss a changed
    // marker or a lost negative zero.
    const auto bytes = [](const QMatrix4x4& matrix) {
        return QByteArray(reinterpret_cast<const char*>(&matrix), int(sizeof(QMatrix4x4)));
    };
    EXPECT_EQ(bytes(CModelMatrix()), bytes(QMatrix4x4()));
    // Every matrix after every other, and after itself.
    for (const QMatrix4x4& before : matrices)
        for (const QMatrix4x4& after : matrices) {
            // Each of the 5 x 5 = 25 pairs gets a fresh model, so that what one pair leaves behind
            // cannot hide a fault in the next.
            CModelMatrix model;
            model = before;
            EXPECT_EQ(bytes(model), bytes(before));
            model = after;
            EXPECT_EQ(bytes(model), bytes(after));
            // The source here is the model's own matrix, possibly the very storage being assigned
            // to. Assignment must not release or overwrite that storage before it has read it.
            model = static_cast<const QMatrix4x4&>(model);
            EXPECT_EQ(bytes(model), bytes(after));
            // One more assignment after the self-assignment shows that the model can still take a
            // new value.
            model = scaled;
            EXPECT_EQ(bytes(model), bytes(scaled));
        }
    // A new drawable sends the default matrix.
    CBareDrawable drawable;
    EXPECT_EQ(bytes(drawable.getModelMatrix()), bytes(QMatrix4x4()));
}

TEST(DrawableTest, VariablesMarkTheirPartsOutdatedAndChooseTheColouring)
{
    CBareDrawable drawable;
    auto markCurrent = [&drawable] {
        // Nothing in the base marks parts current; loading bytes of a current drawable does not either.
        drawable.setAllOutdated();
    };
    markCurrent();
    EXPECT_TRUE(drawable.getGeometricColor());
    EXPECT_EQ(drawable.getUsedScalarVariable(), -1);
    drawable.setScalarVariable(4);
    EXPECT_FALSE(drawable.getGeometricColor());
    EXPECT_TRUE(drawable.isColormapDrawn());
    EXPECT_EQ(drawable.getUsedScalarVariable(), 4);
    EXPECT_EQ(drawable.getValueVariable(), 4);
    // Geometric colour hides the scalar variable without clearing it: the used variable becomes -1
    // while 4 stays stored.
    drawable.setGeometricColor(true);
    EXPECT_EQ(drawable.getUsedScalarVariable(), -1);
    // Contours need values, so drawing them brings the stored variable back into use even while
    // geometric colour is on.
    drawable.setDrawContours(true);
    EXPECT_EQ(drawable.getUsedScalarVariable(), 4);
    // The same id again still turns geometric colour off.
    drawable.setScalarVariable(4);
    EXPECT_FALSE(drawable.getGeometricColor());

    drawable.setVisible(true);
    // The mask wins over visibility: getVisible() answers false although the drawable was just set
    // visible.
    drawable.setIsMasked(true);
    EXPECT_FALSE(drawable.getVisible());
}

TEST(DrawableTest, TheColormapTakesTheEffectiveRangeButNotTheBindFlag)
{
    CBareDrawable drawable;
    CColormap colormap;
    colormap.m_nColormap = ColormapName_GRAY;
    colormap.setRange(QPointF(2, 4));
    colormap.m_LocalRange = QPointF(-1, 1);
    // With the bind flag on, the colormap's effective range is the local one, -1 to 1, rather than
    // 2 to 4. The drawable takes that as its range, and its own bind flag stays off.
    colormap.m_bBindToLocalRange = true;
    drawable.setColormap(colormap);
    EXPECT_EQ(drawable.getColormapName(), ColormapName_GRAY);
    EXPECT_EQ(drawable.getColormapRange(), QPointF(-1, 1));
    EXPECT_FALSE(drawable.getBindColormapToLocalRange());
    EXPECT_EQ(drawable.getColormap().m_dWidth, 2.0 + DBL_EPSILON);

    // The backup holds the contour count along with the colormap, so the restore undoes both the
    // range 0 to 10 and the count 8.
    drawable.backupColormap();
    drawable.setColormapRange(QPointF(0, 10));
    drawable.setContourCount(8);
    drawable.restoreColormap();
    EXPECT_EQ(drawable.getColormapRange(), QPointF(-1, 1));
    EXPECT_EQ(drawable.getContourCount(), 32);
    EXPECT_FALSE(drawable.isContourUpdated());
}

TEST(DrawableTest, AColormapPutBackWithoutABackupIsTheDefaultOneWithItsContourCount)
{
    CBareDrawable drawable;
    CColormap gray;
    gray.m_nColormap = ColormapName_GRAY;
    gray.setRange(QPointF(2, 4));
    drawable.setColormap(gray);
    drawable.setContourCount(8);
    // No backup was made, so there is nothing of this drawable's own to put back: the gray table,
    // the range 2 to 4 and the count 8 all give way to the defaults.
    drawable.restoreColormap();
    const CColormap defaults;
    EXPECT_EQ(drawable.getColormapName(), defaults.m_nColormap);
    EXPECT_EQ(drawable.getColormapRange(), defaults.m_Range);
    EXPECT_EQ(drawable.getColormapRangeSource(), defaults.m_nRangeSource);
    EXPECT_EQ(drawable.getContourCount(), 32);
    EXPECT_FALSE(drawable.isContourUpdated());
}

TEST(DrawableTest, ARangeTakenFromValuesStaysSoUntilAnotherRangeComes)
{
    CBareDrawable drawable;
    EXPECT_EQ(drawable.getColormapRangeSource(), ColormapRangeTyped);
    // This call stores the range together with where it came from; the plain range setter below
    // names no source.
    drawable.setColormapValueRange(QPointF(1, 3), ColormapRangeShownValues);
    EXPECT_EQ(drawable.getColormapBaseRange(), QPointF(1, 3));
    EXPECT_EQ(drawable.getColormapRangeSource(), ColormapRangeShownValues);

    // Another table over the same range, or the same range typed again, keeps the source.
    CColormap gray;
    gray.m_nColormap = ColormapName_GRAY;
    gray.setRange(QPointF(1, 3));
    // The source changes with the range, not with the call: this colormap has the same 1 to 3, so
    // the drawable still counts it as taken from the shown values. The retyped range in the next
    // line follows the same rule.
    drawable.setColormap(gray);
    drawable.setColormapRange(QPointF(1, 3));
    EXPECT_EQ(drawable.getColormapRangeSource(), ColormapRangeShownValues);
    // A colormap dialog's try-out put back keeps it too.
    drawable.backupColormap();
    // A range other than the current 1 to 3 counts as typed at once, so the source must be part of
    // the backup for the restore to bring it back.
    drawable.setColormapRange(QPointF(0, 10));
    EXPECT_EQ(drawable.getColormapRangeSource(), ColormapRangeTyped);
    drawable.restoreColormap();
    EXPECT_EQ(drawable.getColormapRangeSource(), ColormapRangeShownValues);

    // A colormap that names its source hands it over; a typed range of its own makes it typed.
    CColormap whole;
    whole.setRange(QPointF(-5, 5));
    whole.m_nRangeSource = ColormapRangeWholeVariable;
    drawable.setColormap(whole);
    EXPECT_EQ(drawable.getColormapRangeSource(), ColormapRangeWholeVariable);
    // The gray colormap names no source. Its range 0 to 2 differs from the current -5 to 5, so
    // this time the source falls back to typed, where the equal range above kept it.
    gray.setRange(QPointF(0, 2));
    drawable.setColormap(gray);
    EXPECT_EQ(drawable.getColormapRangeSource(), ColormapRangeTyped);

    // Display bytes keep no source: a restored range other than the current one counts as typed.
    drawable.setColormapValueRange(QPointF(1, 3), ColormapRangeShownValues);
    // These bytes hold the range the drawable already has, so loading them changes no range and
    // the source survives, though the bytes do not carry it.
    const QByteArray same = drawable.saveDispToByteArray();
    ASSERT_TRUE(drawable.loadDispFromByteArray(same, 1.0));
    EXPECT_EQ(drawable.getColormapRangeSource(), ColormapRangeShownValues);
    CBareDrawable other;
    other.setColormapRange(QPointF(4, 6));
    ASSERT_TRUE(drawable.loadDispFromByteArray(other.saveDispToByteArray(), 1.0));
    EXPECT_EQ(drawable.getColormapBaseRange(), QPointF(4, 6));
    EXPECT_EQ(drawable.getColormapRangeSource(), ColormapRangeTyped);
}

TEST(DrawableTest, SelectionAndHighlightComeDownFromTheOwnerAndTheSelectablesAboveIt)
{
    SRegisteredSimulation allowing(1);
    CRefusingSimulation* refusing = new CRefusingSimulation;
    const qint64 refusingId = SimulationManager()->addSimulation(refusing, 1);

    CTestSelectable parent(1, 1, allowing.id);
    CTestSelectable owner(2, 1, allowing.id);
    owner.m_pParent = &parent;
    CBareDrawable drawable(allowing.id, 1);
    // Without an owner there is nothing to take a selection from: the answer is false and the list
    // is empty.
    EXPECT_FALSE(drawable.getIsSelected(false));
    EXPECT_TRUE(drawable.getSelectableList(-1, false).isEmpty());
    drawable.setSelectable(&owner);
    // The list runs upwards, the owner first and then its parent.
    EXPECT_EQ(drawable.getSelectableList(-1, false), (QVector<ISelectable*>{&owner, &parent}));
    EXPECT_FALSE(drawable.getIsSelected(true));
    // Only the parent is selected and highlighted here; the drawable sees both through its owner,
    // whose own flags are still off.
    parent.m_bSelected = true;
    parent.m_bHighlighted = true;
    EXPECT_TRUE(drawable.getIsSelected(true));
    EXPECT_TRUE(drawable.getIsHighlighted(true));
    // A detached owner cuts off what comes from above, so the parent's selection no longer
    // arrives. The owner's own selection, set two lines later, still does.
    owner.m_bDetached = true;
    EXPECT_FALSE(drawable.getIsSelected(true));
    owner.m_bSelected = true;
    EXPECT_TRUE(drawable.getIsSelected(true));

    // A simulation that refuses selection and highlight refuses them when asked to check.
    CBareDrawable refused(refusingId, 1);
    // The owner is detached by now, so the parent's highlight would not reach the drawable; the
    // owner needs one of its own for the checks with false.
    owner.m_bHighlighted = true;
    refused.setSelectable(&owner);
    // The drawable's own simulation decides, not the owner's: the owner belongs to the one that
    // allows selection, yet the answer is false.
    EXPECT_FALSE(refused.getIsSelected(true));
    EXPECT_FALSE(refused.getIsHighlighted(true));
    EXPECT_TRUE(refused.getIsSelected(false));
    EXPECT_TRUE(refused.getIsHighlighted(false));
    SimulationManager()->reset();
}

TEST(DrawableTest, AFrameReadsTheSelectionOnceAndTheNextFrameSeesItsChanges)
{
    SRegisteredSimulation allowing(1);
    CTestSelectable owner(1, 1, allowing.id);
    CTestSelectable other(2, 1, allowing.id);
    CBareDrawable drawable(allowing.id, 1);
    drawable.setSelectable(&owner);
    {
        // The frame lasts as long as this object. The first read inside it is kept by the drawable
        // and answers later reads until the scope ends or the owner is replaced.
        const CDrawable::CFrame frame;
        EXPECT_FALSE(drawable.getIsSelected(true));
        owner.m_bSelected = true;
        owner.m_bHighlighted = true;
        // A paint changes no selection: the frame keeps what it read first.
        EXPECT_FALSE(drawable.getIsSelected(true));
        // The highlight was not asked for before it was set, yet it reads false: the first
        // selection query took both states together.
        EXPECT_FALSE(drawable.getIsHighlighted(false));
        {
            // An inner frame neither starts a new reading nor ends the outer one. The check after
            // its scope would turn true if closing it dropped what was read.
            const CDrawable::CFrame nested;
            EXPECT_FALSE(drawable.getIsSelected(false));
        }
        EXPECT_FALSE(drawable.getIsSelected(true));
        // Another owner is read again.
        drawable.setSelectable(&other);
        EXPECT_FALSE(drawable.getIsSelected(true));
        // Setting an owner drops what was read, even when it is an owner seen earlier in the same
        // frame. The selection made during the frame therefore shows now.
        drawable.setSelectable(&owner);
        EXPECT_TRUE(drawable.getIsSelected(true));
        EXPECT_TRUE(drawable.getIsHighlighted(true));
    }
    // Outside a frame nothing is kept, so this change is seen at once.
    owner.m_bSelected = false;
    EXPECT_FALSE(drawable.getIsSelected(true));
    EXPECT_TRUE(drawable.getIsHighlighted(true));
    {
        // The last frame ended with the drawable read as selected. A new frame must read afresh,
        // or it would still answer true here.
        const CDrawable::CFrame frame;
        EXPECT_FALSE(drawable.getIsSelected(true));
        EXPECT_TRUE(drawable.getIsHighlighted(true));
    }
    owner.m_bHighlighted = false;
    {
        const CDrawable::CFrame frame;
        EXPECT_FALSE(drawable.getIsHighlighted(true));
    }
    SimulationManager()->reset();
}

TEST(DrawableTest, ThePickingStreamTurnsEachFinishedPrimitiveIntoOneItem)
{
    // Vertices that do not finish a primitive yield nothing: 5 vertices of GL_LINES make 2 lines
    // and leave one over, and 7 of GL_TRIANGLES make 2 triangles. A strip makes an item for each
    // vertex once it has enough, so 5 vertices make 3 triangles. GL_LINE_LOOP makes no items.
    const struct
    {
        unsigned mode;
        int vertices;
        int points, lines, triangles;
    } cases[] = {{GL_POINTS, 3, 3, 0, 0},    {GL_LINES, 5, 0, 2, 0},          {GL_LINE_STRIP, 3, 0, 2, 0},
                 {GL_TRIANGLES, 7, 0, 0, 2}, {GL_TRIANGLE_STRIP, 5, 0, 0, 3}, {GL_LINE_LOOP, 4, 0, 0, 0}};
    for (const auto& c : cases) {
        CBareDrawable drawable;
        drawable.resetGLItem();
        for (int v = 0; v < c.vertices; ++v)
            drawable.addGLItem(DVector3D(v, v * v, 0), IVector3D(v, 0, 0), c.mode, CTransform(), v == 1);
        const QVector<CGLItem*> items = pickingItems(drawable);
        EXPECT_EQ(countKind(items, 1), c.points) << "mode " << c.mode;
        EXPECT_EQ(countKind(items, 2), c.lines) << "mode " << c.mode;
        EXPECT_EQ(countKind(items, 4), c.triangles) << "mode " << c.mode;
        // Items carry the id of the drawable they came from, so an item can be traced back once it
        // is in a list.
        for (CGLItem* item : items)
            EXPECT_EQ(item->m_nOwnerId, drawable.getDrawableId());
    }

    // A strip triangle holds this vertex, the oldest and the previous; flags OR together.
    CBareDrawable strip;
    strip.resetGLItem();
    // The third vertex finishes the triangle (2, 0, 1) and the fourth finishes (3, 1, 2). Only
    // vertex 3 is flagged, and it belongs to the second triangle alone.
    for (int v = 0; v < 4; ++v)
        strip.addGLItem(DVector3D(v, 0, 0), IVector3D(v, 0, 0), GL_TRIANGLE_STRIP, CTransform(), v == 3);
    QVector<CGLItem*> items = pickingItems(strip);
    ASSERT_EQ(items.size(), 2);
    QVector<QVector<qint64>> corners;
    for (CGLItem* item : items) {
        auto* triangle = static_cast<CGLTriangle*>(item);
        corners.append({triangle->m_IJK[0][0], triangle->m_IJK[1][0], triangle->m_IJK[2][0]});
    }
    // The order in which the items are handed out is not relied on, so the corners are sorted by
    // their first index, the vertex that finished the triangle.
    std::sort(corners.begin(), corners.end());
    EXPECT_EQ(corners, (QVector<QVector<qint64>>{{2, 0, 1}, {3, 1, 2}}));
    for (CGLItem* item : items)
        EXPECT_EQ(item->m_bFlag, static_cast<CGLTriangle*>(item)->m_IJK[0][0] == 3);

    // A change of mode in mid-stream restarts the counting.
    CBareDrawable restarted;
    restarted.resetGLItem();
    restarted.addGLItem(DVector3D(0, 0, 0), IVector3D(), GL_TRIANGLE_STRIP, CTransform(), false);
    restarted.addGLItem(DVector3D(1, 0, 0), IVector3D(), GL_TRIANGLE_STRIP, CTransform(), false);
    // This single line-strip vertex drops the two waiting triangle vertices and is too few for a
    // line itself. The two strip vertices after it start from nothing again and stay one short of
    // a triangle; had the first two still counted, they would have made some.
    restarted.addGLItem(DVector3D(2, 0, 0), IVector3D(), GL_LINE_STRIP, CTransform(), false);
    restarted.addGLItem(DVector3D(3, 0, 0), IVector3D(), GL_TRIANGLE_STRIP, CTransform(), false);
    restarted.addGLItem(DVector3D(4, 0, 0), IVector3D(), GL_TRIANGLE_STRIP, CTransform(), false);
    EXPECT_TRUE(pickingItems(restarted).isEmpty());

    // Positions are placed by the transform; points from the stream carry 999999, added points their value.
    CBareDrawable placed;
    CTransform shift;
    DMatrix4x4 matrix;
    matrix.Translate(DVector3D(10, 0, 0));
    shift.setMatrix(matrix);
    // A point is finished by its own vertex, so it needs none before it. The shift moves x from 1
    // to 11 and leaves the grid indices 4, 5, 6 as they are.
    placed.addGLItem(DVector3D(1, 2, 3), IVector3D(4, 5, 6), GL_POINTS, shift, false);
    placed.addGLPoint(DVector3D(0, 0, 0), IVector3D(1, 1, 1), shift, 2.5, true);
    items = pickingItems(placed);
    ASSERT_EQ(items.size(), 2);
    for (CGLItem* item : items) {
        auto* point = static_cast<CGLPoint*>(item);
        // The two points are told apart by their flag, since their order in the list is not
        // assumed.
        if (point->m_bFlag) {
            EXPECT_EQ(DVector3D(point->m_Position), DVector3D(10, 0, 0));
            EXPECT_EQ(point->m_dValue, 2.5);
        } else {
            EXPECT_EQ(DVector3D(point->m_Position), DVector3D(11, 2, 3));
            EXPECT_EQ(IVector3D(point->m_IJK[0], point->m_IJK[1], point->m_IJK[2]), IVector3D(4, 5, 6));
            EXPECT_EQ(point->m_dValue, 999999.0);
        }
    }
}

TEST(DrawableTest, PickingItemsTellTheSideOfASplittingPlane)
{
    const double a[3] = {0, 0, 0}, b[3] = {2, 0, 0}, c[3] = {0, 3, 0};
    const qint64 ijk[3] = {1, 1, 1};
    const qint64 axis = 0;
    // The names tell where the plane lies on the x axis relative to the line from 0 to 2: touching
    // its end, cutting it, or below all of it. Touching counts as cutting and gives 0; an item
    // wholly above the plane gives 1.
    const double on = 0.0, crossing = 1.0, below = -1.0;
    CGLLine line(1, a, ijk, b, ijk, false);
    EXPECT_EQ(line.splitSide(axis, crossing), 0.0);
    EXPECT_EQ(line.splitSide(axis, on), 0.0);
    EXPECT_EQ(line.splitSide(axis, below), 1.0);
    const double* corners[3] = {a, b, c};
    const qint64* ijks[3] = {ijk, ijk, ijk};
    CGLTriangle triangle(1, corners, ijks, false);
    // Two corners lie in the plane x = 0 and the third is at x = 2, which still gives 0: one
    // corner on the plane is enough to keep the triangle from counting as beside it.
    EXPECT_EQ(triangle.splitSide(axis, on), 0.0);
    EXPECT_EQ(triangle.splitSide(axis, below), 1.0);
    CGLPoint point(1, c, ijk, 999999.0, false);
    EXPECT_EQ(point.splitSide(axis, below), 1.0);
}

TEST(DrawableTest, UpdateLimitPlacesTheBoxCornersAndLeavesEmptyOrIdentityBoxes)
{
    CBareDrawable drawable;
    double low[3] = {0, 0, 0}, high[3] = {1, 2, 3};
    drawable.updateLimit(CTransform(), low, high);
    EXPECT_EQ(DVector3D(low), DVector3D(0, 0, 0));
    EXPECT_EQ(DVector3D(high), DVector3D(1, 2, 3));

    CTransform scale;
    DMatrix4x4 matrix;
    // The negative factor swaps the ends of x: 0 to 1 becomes -1 to 0. Transforming the low and
    // high corners without sorting them again would leave x running from 0 down to -1. In y, 0 to
    // 2 becomes 0 to 4.
    matrix.Scale(DVector3D(-1, 2, 1));
    scale.setMatrix(matrix);
    drawable.updateLimit(scale, low, high);
    EXPECT_EQ(DVector3D(low), DVector3D(-1, 0, 0));
    EXPECT_EQ(DVector3D(high), DVector3D(0, 4, 3));

    // An empty box has its low ends above its high ends. Scaling it by -1 in x would turn it into
    // a box from -DBL_MAX to DBL_MAX, which holds everything, so it must be left untouched.
    double emptyLow[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, emptyHigh[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    drawable.updateLimit(scale, emptyLow, emptyHigh);
    EXPECT_EQ(emptyLow[0], DBL_MAX);
    EXPECT_EQ(emptyHigh[2], -DBL_MAX);
}

TEST(DrawableTest, EveryDisplayFieldRoundTripsAndVariablesAreFoundByTheirIdentification)
{
    SRegisteredSimulation simulation(1);
    // The two variables are made alike and get different names before the save, so that a load can
    // find the right one for each role.
    IVariable* pressure = new IVariable(simulation.id, true);
    pressure->setName("pressure");
    IVariable* velocity = new IVariable(simulation.id, true);
    velocity->setName("velocity");

    CBareDrawable source(simulation.id, 1);
    // Vector has to be allowed before the vector variable is set below, as it is that call which
    // switches the display type. Without it the type saved would still be Outline.
    source.m_vDisplayTypeList.append(DisplayType_Vector);
    source.setScalarVariable(pressure->getVariableId());
    source.setVectorVariable(velocity->getVariableId());
    source.setVisible(false);
    source.setIsMasked(true);
    source.setNodeVisible(true);
    source.setDisplayOnNodes(false);
    source.setShowHoles(false);
    source.setDrawContours(true);
    source.setContourCount(12);
    source.setThresholdEnabled(true);
    source.setThresholdRange(QPointF(-2.5, 7.25));
    source.setShadeColor(QColor(1, 2, 3, 4));
    source.setLineThickness(3.5);
    source.setWireframeColor(QColor(200, 100, 50));
    source.setAlphaValue(0.25);
    source.setVectorPlane(3);
    source.setVectorSkip(2);
    source.setVectorHeadScale(1.5);
    source.setVectorBodyScale(20.0);
    CColormap colormap;
    colormap.m_nColormap = ColormapName_JET;
    colormap.setRange(QPointF(-1, 9));
    source.setColormap(colormap);
    source.setBindColormapToLocalRange(true);
    source.getAnnotationColormap()->m_sTitle = "Title";
    // 17 is 0x11, the last of the eight leading bytes checked below.
    source.m_nUpdateCount = 17;
    source.m_dTimeCode = 4.5;
    source.m_dMinimumValue = -3;
    source.m_MinimumLocation = DVector3D(1, 2, 3);
    source.m_dMaximumValue = 8;
    source.m_MaximumLocation = DVector3D(4, 5, 6);

    const QByteArray bytes = source.saveDispToByteArray();
    // The fields before the legend have fixed sizes; the revision leads, big-endian.
    EXPECT_EQ(bytes.left(8), QByteArray::fromHex("0000000000000011"));
    CByteReader legendReader(bytes.mid(g_nLegendOffset));
    QByteArray legend;
    ASSERT_TRUE(legendReader.read(legend));
    EXPECT_EQ(legend, source.getAnnotationColormap()->saveToByteArray());

    CBareDrawable target(simulation.id, 1);
    ASSERT_TRUE(target.loadDispFromByteArray(bytes, 1.0));
    EXPECT_EQ(target.getUpdateCount(), 17);
    EXPECT_FALSE(target.getVisible());
    EXPECT_TRUE(target.getIsMasked());
    EXPECT_TRUE(target.getNodeVisible());
    EXPECT_FALSE(target.getDisplayOnNodes());
    // The display type is taken as stored, though the target's list lacks it.
    EXPECT_EQ(target.getDisplayType(), DisplayType_Vector);
    // Loading the type does not turn on the drawing flag that belongs to it: vectors stay off, and
    // the outline that a new drawable starts with is off as well.
    EXPECT_TRUE(target.getDrawVectors() == false && target.getDrawOutline() == false);
    EXPECT_FALSE(target.getShowHoles());
    EXPECT_TRUE(target.getDrawContours());
    EXPECT_EQ(target.getContourCount(), 12);
    EXPECT_FALSE(target.getGeometricColor());
    EXPECT_TRUE(target.getThresholdEnabled());
    EXPECT_EQ(target.getThresholdRange(), QPointF(-2.5, 7.25));
    EXPECT_EQ(target.getShadeColor(), QColor(1, 2, 3, 4));
    EXPECT_EQ(target.getLineThickness(), 3.5);
    EXPECT_EQ(target.getWireframeColor(), QColor(200, 100, 50));
    EXPECT_EQ(target.getAlphaValue(), 0.25);
    EXPECT_EQ(target.getVectorPlane(), 3);
    EXPECT_EQ(target.getVectorSkip(), 2);
    EXPECT_EQ(target.getVectorHeadScale(), 1.5);
    EXPECT_EQ(target.getVectorBodyScale(), 20.0);
    EXPECT_EQ(target.getColormapName(), ColormapName_JET);
    EXPECT_EQ(target.getColormap().m_Range, QPointF(-1, 9));
    EXPECT_TRUE(target.getBindColormapToLocalRange());
    EXPECT_EQ(target.getAnnotationColormap()->m_sTitle, "Title");
    // The saved legend carries the id of the source drawable, so the load has to give it the
    // target's id again.
    EXPECT_EQ(target.getAnnotationColormap()->getDrawableId(), target.getDrawableId());
    EXPECT_EQ(target.getScalarVariable(), pressure->getVariableId());
    EXPECT_EQ(target.getVectorVariable(), velocity->getVariableId());
    EXPECT_EQ(target.getThresholdVariable(), -1);
    EXPECT_EQ(target.m_dTimeCode, 4.5);
    double value = 0;
    // The location is returned and the value goes out through the pointer, so each value must be
    // checked before the next call overwrites it.
    EXPECT_EQ(target.getMinimum(&value), DVector3D(1, 2, 3));
    EXPECT_EQ(value, -3.0);
    EXPECT_EQ(target.getMaximum(&value), DVector3D(4, 5, 6));
    EXPECT_EQ(value, 8.0);
    EXPECT_FALSE(target.isGeometryUpdated() || target.isContourUpdated());

    // A variable gone since the save loads as -1.
    delete velocity;
    CBareDrawable later(simulation.id, 1);
    ASSERT_TRUE(later.loadDispFromByteArray(bytes, 1.0));
    EXPECT_EQ(later.getVectorVariable(), -1);
    delete pressure;
    VariableManager()->reset();
    SimulationManager()->reset();
}

// Vectors, thresholds, contours and the legend's cover keep no room of their own until one leaves its
// default: values read back as written either way, a negative zero included, and a drawable put back
// to the defaults writes the bytes of one never changed.
TEST(DrawableTest, SeldomSettingsReadBackAsWrittenWhetherOrNotTheyLeaveTheirDefaults)
{
    SRegisteredSimulation simulation(1);
    IVariable* pressure = new IVariable(simulation.id, true);
    pressure->setName("pressure");
    const qint64 id = pressure->getVariableId();
    // Each case must hold after its set and fail after its reset; the test relies on both to know
    // that the setting really left its default and came back.
    struct SCase
    {
        const char* what;
        std::function<void(CDrawable&)> set;
        std::function<void(CDrawable&)> reset;
        std::function<bool(const CDrawable&)> holds;
    };
    // This equals the default 0.0 under ==, so the sign bit has to be tested. Code that decides by
    // == whether a value is still the default would drop the sign and save plain zero.
    const double negativeZero = -0.0;
    const SCase cases[] = {
        {"vector plane", [](CDrawable& d) { d.setVectorPlane(-4); }, [](CDrawable& d) { d.setVectorPlane(0); },
         [](const CDrawable& d) { return d.getVectorPlane() == -4; }},
        {"vector skip", [](CDrawable& d) { d.setVectorSkip(3); }, [](CDrawable& d) { d.setVectorSkip(0); },
         [](const CDrawable& d) { return d.getVectorSkip() == 3; }},
        {"head scale -0", [&](CDrawable& d) { d.setVectorHeadScale(negativeZero); },
         [](CDrawable& d) { d.setVectorHeadScale(0.0); },
         [](const CDrawable& d) { return d.getVectorHeadScale() == 0.0 && std::signbit(d.getVectorHeadScale()); }},
        {"body scale", [](CDrawable& d) { d.setVectorBodyScale(21.5); },
         [](CDrawable& d) { d.setVectorBodyScale(0.0); },
         [](const CDrawable& d) { return d.getVectorBodyScale() == 21.5; }},
        {"threshold range -0", [&](CDrawable& d) { d.setThresholdRange(QPointF(1.0, negativeZero)); },
         [](CDrawable& d) { d.setThresholdRange(QPointF(1.0, 0.0)); },
         [](const CDrawable& d) { return std::signbit(d.getThresholdRange().y()); }},
        {"contour count", [](CDrawable& d) { d.setContourCount(5); }, [](CDrawable& d) { d.setContourCount(32); },
         [](const CDrawable& d) { return d.getContourCount() == 5; }},
        {"threshold variable", [&](CDrawable& d) { d.setThresholdVariable(id); },
         [](CDrawable& d) { d.setThresholdVariable(-1); },
         [&](const CDrawable& d) { return d.getThresholdVariable() == id; }},
    };
    // Every drawable has another id and the legend's bytes contain it, so two untouched drawables
    // would differ if the legend stayed in the comparison.
    const QByteArray untouched = withoutLegend(CBareDrawable(simulation.id, 1).saveDispToByteArray());
    // Had the legend not been readable, the bytes would have come back whole; this makes sure that
    // the cut took place.
    ASSERT_LT(untouched.size(), CBareDrawable(simulation.id, 1).saveDispToByteArray().size());
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CBareDrawable source(simulation.id, 1);
        c.set(source);
        EXPECT_TRUE(c.holds(source));
        const QByteArray bytes = source.saveDispToByteArray();
        EXPECT_NE(withoutLegend(bytes), untouched);
        CBareDrawable target(simulation.id, 1);
        ASSERT_TRUE(target.loadDispFromByteArray(bytes, 1.0));
        EXPECT_TRUE(c.holds(target));
        // Saving the loaded drawable again catches what the case's own check cannot see, such as
        // another field disturbed by the load.
        EXPECT_EQ(withoutLegend(target.saveDispToByteArray()), withoutLegend(bytes));
        c.reset(source);
        EXPECT_FALSE(c.holds(source));
        // The source has held a non-default value by now. Its bytes must not tell that from a
        // drawable in which the setting was never touched.
        const QByteArray reset = source.saveDispToByteArray();
        EXPECT_EQ(withoutLegend(reset), untouched);
        // Default bytes loaded over a changed drawable put it back to the defaults.
        ASSERT_TRUE(target.loadDispFromByteArray(reset, 1.0));
        EXPECT_FALSE(c.holds(target));
        EXPECT_EQ(withoutLegend(target.saveDispToByteArray()), untouched);
    }
    delete pressure;
    VariableManager()->reset();
    SimulationManager()->reset();
}

TEST(DrawableTest, AnUnknownColourTableLoadsAsTheDefaultTable)
{
    CBareDrawable source;
    source.setAlphaValue(0.5);
    QByteArray bytes = source.saveDispToByteArray();
    // The table index sits just before the range, the bind flag and the legend.
    const int offset = g_nLegendOffset - 8 - 8 - 8 - 1;
    // The index is patched at 147 - 8 - 8 - 8 - 1 = 122. Of the three bad values, 1 << 40 does not
    // fit 32 bits and would become 0 if it were narrowed before the range check.
    for (qint64 index : {qint64(18), qint64(-1), qint64(1) << 40}) {
        CByteWriter writer;
        writer << index;
        // Eight bytes replace eight, so the fields behind the index keep their offsets.
        bytes.replace(offset, 8, writer.bytes());
        CBareDrawable target;
        CColormap gray;
        gray.m_nColormap = ColormapName_GRAY;
        // The target starts with the gray table, so finding the default one afterwards shows that
        // the load set it rather than left the old table in place.
        target.setColormap(gray);
        EXPECT_TRUE(target.loadDispFromByteArray(bytes, 1.0)) << index;
        EXPECT_EQ(target.getColormapName(), ColormapName_RGBLinear) << index;
        // A bad table index costs only the table: the other fields of the record still apply.
        EXPECT_EQ(target.getAlphaValue(), 0.5) << index;
    }
}

TEST(DrawableTest, DamagedDisplayBytesAreRefusedAndLeaveTheDrawableAsItWas)
{
    CBareDrawable source;
    source.setAlphaValue(0.5);
    const QByteArray good = source.saveDispToByteArray();

    auto patched = [&good](int offset, const QByteArray& replacement) {
        // Each case damages a copy, so that a refusal can be put down to that one change and the
        // good bytes stay intact for the next.
        QByteArray bytes = good;
        bytes.replace(offset, replacement.size(), replacement);
        return bytes;
    };
    CByteWriter nan;
    nan << std::numeric_limits<double>::quiet_NaN();
    CByteWriter badType;
    badType << qint64(9);
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {{"truncated", good.left(good.size() - 5)},
                 {"empty", QByteArray()},
                 {"display type 9", patched(12, badType.bytes())},
                 {"alpha not a number", patched(82, nan.bytes())}};
    for (const auto& c : cases) {
        CBareDrawable target;
        // A colour other than the default makes the target differ from a new drawable, so a failed
        // load that reset it would be noticed as well as one that applied some fields.
        target.setWireframeColor(Qt::red);
        const QByteArray before = target.saveDispToByteArray();
        EXPECT_FALSE(target.loadDispFromByteArray(c.bytes, 1.0)) << c.what;
        EXPECT_EQ(target.saveDispToByteArray(), before) << c.what;
    }

    // A legend that refuses its bytes refuses the whole record: the other fields do not apply.
    CByteWriter brokenLegend;
    // The single byte gets a proper length in front, so the outer record still reads correctly and
    // the refusal has to come from the legend itself.
    brokenLegend << QByteArray("x");
    QByteArray bytes = good.left(g_nLegendOffset) + brokenLegend.bytes();
    // Reading the good legend moves the reader just behind it; what remains is the tail that has
    // to follow the broken legend.
    CByteReader rest(good.mid(g_nLegendOffset));
    QByteArray skipped;
    ASSERT_TRUE(rest.read(skipped));
    bytes += good.right(int(rest.remaining()));
    CBareDrawable target;
    const QByteArray before = target.saveDispToByteArray();
    // The alpha value lies at offset 82, before the legend at 147, so it has been passed by the
    // time the legend refuses. Fields must be held back until the whole record is accepted, or 0.5
    // would already be in the target.
    EXPECT_FALSE(target.loadDispFromByteArray(bytes, 1.0));
    EXPECT_EQ(target.saveDispToByteArray(), before);
    EXPECT_NE(target.getAlphaValue(), 0.5);
}
