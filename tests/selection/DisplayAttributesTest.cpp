// Display attributes: setters reach the drawables of the chosen list, getters
// condense the drawables of a selectable, list getters condense selectables.

#include "common/CTestSelectable.h"
#include "common/QtPrinters.h"
#include "selection/CSelectionTest.h"

#include "core/CTransform.h"

#include <QSignalSpy>

#include <cstring>
#include <memory>

namespace
{
using DisplayAttributesTest = CSelectionTest;

// A selectable with one drawable per given scalar variable.
struct SShowing
{
    // Adds the drawables in list order. An empty list leaves the selectable bare, which is how a
    // test reaches the -1 answer, and a repeated value still gets a drawable each: {7, 7} gives
    // two drawables that agree.
    explicit SShowing(QVector<qint64> variables)
    {
        for (qint64 variable : variables)
            selectable.addDrawable()->setScalarVariable(variable);
    }
    CPlainSelectable selectable;
};

// What one drawable shows of the five a selection's shared display reads.
struct SLook
{
    // Looks are written as positional aggregates: {5, 6, 7, true, QPointF(0, 1)} fills the members
    // in this order. The first three share a type, so swapping two of them would still compile and
    // quietly change what the cases mean.
    qint64 scalar;
    qint64 vector;
    qint64 thresholdVariable;
    bool thresholdEnabled;
    QPointF thresholdRange;
};

// A selectable with one drawable per look.
std::unique_ptr<CPlainSelectable> make(std::initializer_list<SLook> looks)
{
    // Built on the heap so that its address stays fixed while the tests pass raw pointers to it
    // around; the returned pointer owns it. Without looks it has no drawables.
    auto selectable = std::make_unique<CPlainSelectable>();
    for (const SLook& look : looks) {
        CDrawable* drawable = selectable->addDrawable();
        drawable->setScalarVariable(look.scalar);
        drawable->setVectorVariable(look.vector);
        drawable->setThresholdVariable(look.thresholdVariable);
        drawable->setThresholdEnabled(look.thresholdEnabled);
        drawable->setThresholdRange(look.thresholdRange);
    }
    return selectable;
}
} // namespace

// Both setters run on a selectable without drawables, and the getters still answer their markers:
// the values live in the drawables, so nothing is remembered for one added later.
TEST_F(DisplayAttributesTest, WithoutDrawablesEveryGetterAnswersItsNoneMarker)
{
    CPlainSelectable s;
    s.setVisible(false, true);
    s.setScalarVariable(3, true);
    EXPECT_FALSE(s.getVisible(true));
    EXPECT_TRUE(s.getDisplayOnNodes());
    EXPECT_EQ(s.getDisplayType(), DisplayType_Wireframe);
    EXPECT_EQ(s.getDrawContours(), 0);
    // No drawables answer 0 contours, while drawables that disagree answer -1, as the next test
    // shows. For the variables it is the other way round in spirit: -1 stands for none and -2 for
    // mixed.
    EXPECT_EQ(s.getContourCount(), 0);
    EXPECT_EQ(s.getScalarVariable(), -1);
    EXPECT_EQ(s.getVectorVariable(), -1);
    EXPECT_EQ(s.getThresholdVariable(), -1);
    EXPECT_EQ(s.getVectorPlane(), -1);
    EXPECT_EQ(s.getVectorSkip(), -1);
    EXPECT_EQ(s.getVectorHeadScale(), -1.0);
    EXPECT_EQ(s.getVectorBodyScale(), -1.0);
    EXPECT_EQ(s.getThresholdEnabled(), 0);
    // The marker has x above y, unlike the ranges these tests set, so it cannot be taken for one
    // of them. Mixed ranges answer (2, 0) in the same way.
    EXPECT_EQ(s.getThresholdRange(), QPointF(1, 0));
    EXPECT_FALSE(s.getGeometricColor());
    EXPECT_EQ(s.getShadeColor(), QColor(0, 0, 0, 255));
    EXPECT_EQ(s.getWireframeColor(), QColor(0, 0, 0, 255));
    EXPECT_EQ(s.getLineThickness(), -1.0);
}

TEST_F(DisplayAttributesTest, ScalarVariableCondensesAndItsSetterAloneAnnounces)
{
    // Two drawables that show 3 and 4 have no common value, so the getter answers -2 rather than
    // either of them.
    SShowing surface({3, 4});
    EXPECT_EQ(surface.selectable.getScalarVariable(), -2);

    // The spy starts before the setter. One call that changes two drawables must give one signal,
    // not one for each drawable.
    QSignalSpy updated(SelectableManager(), &CSelectableManager::SignalUpdateSelectable);
    surface.selectable.setScalarVariable(7, false);
    EXPECT_EQ(surface.selectable.getScalarVariable(), 7);
    EXPECT_EQ(updated.count(), 1);

    // The count stays at 1 through these three setters, so code that waits for this signal does
    // not hear of them.
    surface.selectable.setAlphaValue(25, false);
    surface.selectable.setThresholdVariable(2, false);
    surface.selectable.setContourCount(12, false);
    EXPECT_EQ(updated.count(), 1);
    for (CDrawable* drawable : surface.selectable.getDrawableList(false)) {
        EXPECT_EQ(drawable->getScalarVariable(), 7);
        // The selectable takes alpha in percent and the drawable keeps a fraction: 25 becomes
        // 0.25, which a double holds exactly, so comparing with == is sound.
        EXPECT_EQ(drawable->getAlphaValue(), 0.25);
        EXPECT_FALSE(drawable->getGeometricColor());
    }
    EXPECT_EQ(surface.selectable.getThresholdVariable(), 2);
    EXPECT_EQ(surface.selectable.getContourCount(), 12);
    // Only the last drawable changes, which leaves 12 and 5 side by side and turns the common
    // count into the mixed marker -1.
    surface.selectable.getDrawableList(false).last()->setContourCount(5);
    EXPECT_EQ(surface.selectable.getContourCount(), -1);
}

// The flag given to setParentSelectable marks a child as detached, and the second argument of
// setVisible decides whether such a child follows its parent. An ordinary child follows either
// way.
TEST_F(DisplayAttributesTest, VisibilityReachesDetachedChildrenOnlyWhenAsked)
{
    CPlainSelectable parent;
    CPlainSelectable ordinary;
    CPlainSelectable detached;
    CDrawable* own = parent.addDrawable();
    CDrawable* below = ordinary.addDrawable();
    CDrawable* aside = detached.addDrawable();
    ordinary.setParentSelectable(&parent, false);
    detached.setParentSelectable(&parent, true);

    parent.setVisible(false, false);
    EXPECT_FALSE(own->getVisible());
    EXPECT_FALSE(below->getVisible());
    EXPECT_TRUE(aside->getVisible());
    parent.setVisible(false, true);
    EXPECT_FALSE(aside->getVisible());

    // A masked drawable reads as hidden; getVisible reads the first drawable of its list.
    parent.setVisible(true, true);
    // The mask is put on the parent's own first drawable after everything was made visible, so the
    // hidden answer comes from the mask alone. The detached child's drawable is not masked and
    // still reads as visible.
    own->setIsMasked(true);
    EXPECT_FALSE(parent.getVisible(false));
    EXPECT_TRUE(detached.getVisible(true));
}

// The states are 0 for none on, 1 for some and 2 for all, the same numbers as Qt::CheckState, so a
// mixed list must never answer 2.
TEST_F(DisplayAttributesTest, CheckStatesAreOffMixedOrOn)
{
    CPlainSelectable s;
    QVector<CDrawable*> list;
    for (int i = 0; i < 3; ++i)
        list.append(s.addDrawable());
    list.at(1)->setDrawContours(true);
    EXPECT_EQ(s.getDrawContours(), 1);
    s.setDrawContours(true, false);
    EXPECT_EQ(s.getDrawContours(), 2);
    // Brings all three drawables to off first, so that switching on the first one is what makes
    // the state mixed.
    s.setThresholdEnabled(false, false);
    EXPECT_EQ(s.getThresholdEnabled(), 0);
    list.first()->setThresholdEnabled(true);
    EXPECT_EQ(s.getThresholdEnabled(), 1);
}

// These getters have no mixed marker: after the second drawable turns blue and thin, the answers
// are still the first one's red and 3.5. The setters, in contrast, must reach both drawables.
TEST_F(DisplayAttributesTest, FirstDrawableAnswersTheSingleValueGetters)
{
    CPlainSelectable s;
    CDrawable* first = s.addDrawable();
    CDrawable* second = s.addDrawable();
    s.setShadeColor(Qt::red, false);
    s.setLineThickness(3.5, false);
    s.setVectorSkip(4, false);
    s.setVectorPlane(2, false);
    s.setVectorHeadScale(1.5, false);
    s.setVectorBodyScale(2.5, false);
    s.setShowHoles(false, false);
    s.setNodeVisible(true, false);
    s.setShowTransformPreview(true, false);
    s.setDisplayType(DisplayType_ShadedWireframe, false);
    second->setShadeColor(Qt::blue);
    second->setLineThickness(1.0);
    EXPECT_EQ(s.getShadeColor(), QColor(Qt::red));
    EXPECT_EQ(s.getLineThickness(), 3.5);
    EXPECT_EQ(s.getVectorSkip(), 4);
    EXPECT_EQ(s.getVectorPlane(), 2);
    EXPECT_EQ(s.getVectorHeadScale(), 1.5);
    EXPECT_EQ(s.getVectorBodyScale(), 2.5);
    EXPECT_EQ(s.getDisplayType(), DisplayType_ShadedWireframe);
    // Read from the drawables themselves, both of them, to show that the setters did not stop at
    // the first.
    for (CDrawable* d : {first, second}) {
        EXPECT_FALSE(d->getShowHoles());
        EXPECT_TRUE(d->getNodeVisible());
        EXPECT_TRUE(d->getShowTransformPreview());
    }

    CTransform shift;
    DMatrix4x4 matrix;
    matrix.Translate(DVector3D(1, 2, 3));
    shift.setMatrix(matrix);
    s.setTransformPreview(shift);
    // Looks at the second drawable, since a preview that reached only the first would otherwise go
    // unnoticed.
    EXPECT_EQ(second->getTransformPreview().m_Matrix, shift.m_Matrix);
}

TEST_F(DisplayAttributesTest, ThresholdRangesAgreeWithinTheRelativeTolerance)
{
    CPlainSelectable a;
    CPlainSelectable b;
    CPlainSelectable c;
    a.addDrawable()->setThresholdRange(QPointF(0, 1));
    // 1 + 1e-14 is a different double from 1, about 45 representable steps away, yet close enough
    // to count as the same range. The 2 in the next range is not.
    b.addDrawable()->setThresholdRange(QPointF(0, 1 + 1e-14));
    c.addDrawable()->setThresholdRange(QPointF(0, 2));
    CPlainSelectable split;
    split.addDrawable()->setThresholdRange(QPointF(0, 1));
    split.addDrawable()->setThresholdRange(QPointF(0, 2));
    EXPECT_EQ(split.getThresholdRange(), QPointF(2, 0));

    struct SCase
    {
        QVector<ISelectable*> selectables;
        QPointF expected;
    };
    // The empty list answers the none marker (1, 0). The last case gives the same mixed selectable
    // twice: its two answers are equal to each other, and the common answer must still be the
    // mixed marker (2, 0).
    const SCase cases[] = {
        {{}, QPointF(1, 0)},
        {{&a, &b}, QPointF(0, 1)},
        {{&a, &c}, QPointF(2, 0)},
        {{&split, &split}, QPointF(2, 0)},
    };
    for (const SCase& entry : cases)
        EXPECT_EQ(CSelectable::getThresholdRange(entry.selectables), entry.expected);
}

TEST_F(DisplayAttributesTest, ListGettersAnswerCommonValueOrMarker)
{
    SShowing seven({7});
    SShowing alsoSeven({7, 7});
    SShowing mixed({3, 4});
    SShowing none({});
    ISelectable* a = &seven.selectable;
    ISelectable* b = &alsoSeven.selectable;
    ISelectable* m = &mixed.selectable;
    ISelectable* n = &none.selectable;
    struct SCase
    {
        QVector<ISelectable*> selectables;
        qint64 expected;
    };
    // A selectable counts with its condensed answer. In {a, n} the 7 meets the -1 of a selectable
    // without drawables and gives -2, while {n} alone stays -1. A mixed selectable makes the list
    // mixed wherever it stands, first or last.
    const SCase cases[] = {
        {{}, -1}, {{a, b}, 7}, {{m, a, b}, -2}, {{a, m}, -2}, {{a, n}, -2}, {{n}, -1},
    };
    for (const SCase& entry : cases)
        EXPECT_EQ(CSelectable::getScalarVariable(entry.selectables), entry.expected);

    EXPECT_EQ(CSelectable::getVectorVariable({}), -1);
    EXPECT_EQ(CSelectable::getThresholdVariable({}), -1);
    EXPECT_EQ(CSelectable::getThresholdEnabled({}), 0);
    EXPECT_EQ(CSelectable::getBindColormapToLocalRange({}), 0);

    // Only a and b are switched on, so both answer 2 and so does their list; adding m, which was
    // left as it was, brings the list down to 1.
    seven.selectable.setThresholdEnabled(true, false);
    alsoSeven.selectable.setThresholdEnabled(true, false);
    EXPECT_EQ(CSelectable::getThresholdEnabled({a, b}), 2);
    EXPECT_EQ(CSelectable::getThresholdEnabled({a, b, m}), 1);
    // Now b is mixed in itself. Its 1 comes first in the list and must not be raised by the 2 of a
    // that follows.
    alsoSeven.selectable.getDrawableList(false).first()->setThresholdEnabled(false);
    EXPECT_EQ(CSelectable::getThresholdEnabled({b, a}), 1);

    // The same rule for another attribute: m and a are bound and give 2, and b, which was not,
    // makes it 1.
    mixed.selectable.setBindColormapToLocalRange(true, false);
    seven.selectable.setBindColormapToLocalRange(true, false);
    EXPECT_EQ(CSelectable::getBindColormapToLocalRange({m, a}), 2);
    EXPECT_EQ(CSelectable::getBindColormapToLocalRange({m, a, b}), 1);
}

// Each case is checked twice, against answers written out by hand and against the five separate
// list getters, so the one combined read cannot drift away from them.
TEST_F(DisplayAttributesTest, SharedDisplayAnswersAsTheFiveListGetters)
{
    const SLook plain{5, 6, 7, true, QPointF(0, 1)};
    const auto same = make({plain, plain});
    const auto alsoSame = make({plain});
    const auto nearRange = make({{5, 6, 7, true, QPointF(0, 1 + 1e-14)}});
    const auto otherVector = make({{5, 8, 7, true, QPointF(0, 1)}});
    const auto offHalf = make({plain, {5, 6, 7, false, QPointF(0, 1)}});
    const auto otherThreshold = make({{5, 6, 9, false, QPointF(0, 2)}});
    const auto bare = make({});
    struct SCase
    {
        QVector<ISelectable*> selectables;
        CSelectable::SSharedDisplay expected;
    };
    // The five answers are condensed independently. In the three-selectable case the scalars 5, 5,
    // 5 give 5, the vectors 6, 6, 8 give -2, the threshold variables 7, 9, 7 give -2, on, off, on
    // gives 1, and the range (0, 2) among (0, 1) gives (2, 0).
    const SCase cases[] = {
        {{}, {-1, -1, -1, 0, QPointF(1, 0)}},
        {{same.get(), alsoSame.get()}, {5, 6, 7, 2, QPointF(0, 1)}},
        {{same.get(), nearRange.get()}, {5, 6, 7, 2, QPointF(0, 1)}},
        {{same.get(), otherVector.get()}, {5, -2, 7, 2, QPointF(0, 1)}},
        {{offHalf.get(), same.get()}, {5, 6, 7, 1, QPointF(0, 1)}},
        {{same.get(), otherThreshold.get(), otherVector.get()}, {5, -2, -2, 1, QPointF(2, 0)}},
        {{bare.get()}, {-1, -1, -1, 0, QPointF(1, 0)}},
        {{same.get(), bare.get()}, {-2, -2, -2, 1, QPointF(2, 0)}},
    };
    for (const SCase& entry : cases) {
        const CSelectable::SSharedDisplay shared = CSelectable::getSharedDisplay(entry.selectables);
        EXPECT_EQ(shared.scalarVariable, entry.expected.scalarVariable);
        EXPECT_EQ(shared.vectorVariable, entry.expected.vectorVariable);
        EXPECT_EQ(shared.thresholdVariable, entry.expected.thresholdVariable);
        EXPECT_EQ(shared.thresholdEnabled, entry.expected.thresholdEnabled);
        EXPECT_EQ(shared.thresholdRange, entry.expected.thresholdRange);
        EXPECT_EQ(shared.scalarVariable, CSelectable::getScalarVariable(entry.selectables));
        EXPECT_EQ(shared.vectorVariable, CSelectable::getVectorVariable(entry.selectables));
        EXPECT_EQ(shared.thresholdVariable, CSelectable::getThresholdVariable(entry.selectables));
        EXPECT_EQ(shared.thresholdEnabled, CSelectable::getThresholdEnabled(entry.selectables));
        EXPECT_EQ(shared.thresholdRange, CSelectable::getThresholdRange(entry.selectables));
    }
}

TEST_F(DisplayAttributesTest, KeptSharedDisplayAnswersAsTheListReadWholeThroughItsChanges)
{
    const SLook plain{5, 6, 7, true, QPointF(0, 1)};
    const auto same = make({plain, plain});
    const auto alsoSame = make({plain});
    const auto nearRange = make({{5, 6, 7, true, QPointF(0, 1 + 1e-14)}});
    // Three selectables now agree within the tolerance but hold three different doubles, 1, 1 +
    // 1e-14 and 1 + 2e-14, so the bits of an answer tell which of them it was taken from.
    const auto nearerRange = make({{5, 6, 7, true, QPointF(0, 1 + 2e-14)}});
    const auto otherVector = make({{5, 8, 7, true, QPointF(0, 1)}});
    const auto otherRange = make({{5, 6, 7, true, QPointF(0, 2)}});
    const auto bare = make({});
    // A parent shows its children's drawables too.
    const auto parent = make({plain});
    // The threshold is on in the parent and off in the child, so the parent alone already reads as
    // mixed.
    const auto child = make({{5, 6, 7, false, QPointF(0, 1)}});
    parent->addChildSelectable(child.get(), false);
    CTestSelectable notFull(1, 1, 1);
    ISelectable* s = same.get();
    ISelectable* a = alsoSame.get();
    ISelectable* n = nearRange.get();
    ISelectable* m = nearerRange.get();
    ISelectable* v = otherVector.get();
    ISelectable* r = otherRange.get();
    ISelectable* b = bare.get();
    ISelectable* p = parent.get();
    // Lists that grow, shrink, turn over and come back; ranges equal within their tolerance answer
    // the first one's bits, whichever comes first.
    const QVector<QVector<ISelectable*>> lists = {
        {s},         {s, a},       {s, a, v}, {a},    {n, s},    {s, n},          {m, n, s}, {r, n, s},
        {},          {&notFull},   {&notFull, a}, {s, b}, {b},   {p},             {p, a},    {s, a, s},
        {v, r, b, p}, {a},
    };
    // The reference is a whole read of the same list, made after the keeper has answered. The text
    // names the step in a failure message, as the same checks run for many lists.
    const auto expectRead = [](const CSelectable::SSharedDisplay& kept, const QVector<ISelectable*>& list,
                               const QString& when) {
        const CSelectable::SSharedDisplay whole = CSelectable::getSharedDisplay(list);
        EXPECT_EQ(kept.scalarVariable, whole.scalarVariable) << qPrintable(when);
        EXPECT_EQ(kept.vectorVariable, whole.vectorVariable) << qPrintable(when);
        EXPECT_EQ(kept.thresholdVariable, whole.thresholdVariable) << qPrintable(when);
        EXPECT_EQ(kept.thresholdEnabled, whole.thresholdEnabled) << qPrintable(when);
        // To the bit, not within the tolerance QPointF compares with.
        EXPECT_EQ(std::memcmp(&kept.thresholdRange, &whole.thresholdRange, sizeof(QPointF)), 0) << qPrintable(when);
    };
    // One keeper goes through all the lists in turn, so each read starts from what the list before
    // left behind. A new keeper for each list would not show an answer carried over wrongly.
    CSharedDisplayKeeper keeper;
    for (int k = 0; k < lists.size(); ++k)
        expectRead(keeper.read(lists.at(k)), lists.at(k), QString("list %1").arg(k));
    // The same two selectables in both orders: the range must follow the one that is now first,
    // although the two ranges compare as equal.
    EXPECT_EQ(keeper.read({s, n}).thresholdRange.y(), 1.0);
    EXPECT_EQ(keeper.read({n, s}).thresholdRange.y(), 1 + 1e-14);
    EXPECT_EQ(keeper.read({s, a, v, p}).vectorVariable, -2);
    EXPECT_EQ(keeper.read({s, a, p}).thresholdEnabled, 1);

    // What the drawables show changes between two reads of the same list.
    const QVector<ISelectable*> kept{s, a, p};
    // Reads the list once before the drawables change, so the reads below repeat a list the keeper
    // already knows and must still notice the new values.
    keeper.read(kept);
    for (CSelectable* selectable : {same.get(), alsoSame.get(), parent.get(), child.get()})
        for (CDrawable* drawable : selectable->getDrawableList(false))
            drawable->setThresholdEnabled(true);
    expectRead(keeper.read(kept), kept, "all thresholds on");
    EXPECT_EQ(keeper.read(kept).thresholdEnabled, 2);
    // The list itself holds no child, only its parent p. The child's 9 against the 5 of the others
    // must still show through p and give -2.
    child->getDrawableList(false).first()->setScalarVariable(9);
    expectRead(keeper.read(kept), kept, "a child's scalar");
    EXPECT_EQ(keeper.read(kept).scalarVariable, -2);
    // Taking the child away removes the 9 from what p shows, so the common scalar is 5 again. The
    // child itself lives on in its unique_ptr.
    parent->removeChildSelectable(child.get());
    expectRead(keeper.read(kept), kept, "the child gone");
    EXPECT_EQ(keeper.read(kept).scalarVariable, 5);
}
