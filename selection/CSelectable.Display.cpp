// The display attributes of a selectable: each setter hands the value to the
// drawables, each getter reads it back and condenses several drawables (or
// several selectables) into one value or a fixed marker.

#include "selection/CSelectable.h"

#include "core/CTransform.h"
#include "framework/CSelectableManager.h"
#include "framework/SceneRevision.h"
#include "view/CDrawable.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <vector>

namespace
{
// Value markers of the list getters.
const qint64 g_nSentinel = 999999;
// Both markers have x above y, so neither equals a range given as (low, high) in that order.
const QPointF g_NoRange(1.0, 0.0);
const QPointF g_DifferentRanges(2.0, 0.0);

// Scopes of selectables new from a model load alive on this thread.
thread_local int g_nNewFromLoadScopes = 0;

// The first drawable's value, or none without drawables.
template <class T, class Getter> T firstValue(const QVector<CDrawable*>& drawables, Getter get, T none)
{
    // A null first drawable counts like an empty list, and drawables after the first are not
    // looked at, so a mixed state does not show in this answer.
    return drawables.isEmpty() || !drawables.first() ? none : T(get(drawables.first()));
}

// The value drawables fed one at a time share: none without drawables, differ as soon as one
// differs from the first.
template <class T> class CDrawablesValue
{
public:
    void add(const T& value)
    {
        // The first value is the reference for all later ones. With 3, 3, 5 the third add sets
        // m_bDiffer, and no later value clears it again.
        if (!m_bAny) {
            m_First = value;
            m_bAny = true;
        } else if (!(value == m_First)) {
            m_bDiffer = true;
        }
    }
    bool differs() const { return m_bDiffer; }
    // A flag, not a special value, tells that nothing was added, so here a drawable may hold the
    // none value itself without being overlooked.
    T result(T none, T differ) const { return !m_bAny ? none : (m_bDiffer ? differ : m_First); }

private:
    T m_First{};
    bool m_bAny = false;
    bool m_bDiffer = false;
};

// The value all drawables share, none without drawables, differ as soon as one differs.
template <class T, class Getter>
T commonValue(const QVector<CDrawable*>& drawables, Getter get, T none, T differ)
{
    CDrawablesValue<T> value;
    for (const CDrawable* drawable : drawables) {
        value.add(T(get(drawable)));
        // One difference settles the answer, so the remaining drawables need not be read.
        if (value.differs())
            break;
    }
    return value.result(none, differ);
}

// Check state of a flag over the drawables: 0 off or none, 1 mixed, 2 on.
template <class Getter> qint64 checkState(const QVector<CDrawable*>& drawables, Getter get)
{
    // The flag is mapped to 2 or 0 so that 1 is free as the differ marker: on, on gives 2, while
    // on, off gives 1.
    return commonValue<qint64>(drawables, [&](const CDrawable* d) { return get(d) ? 2 : 0; }, 0, 1);
}

// The full selectables of many selectables of a few classes: dynamic_cast finds each class's
// way to its full selectable once, and the selectables of a class seen before take the same
// move of their address (an object's layout is fixed by its class).
class CFullSelectables
{
public:
    const CSelectable* operator()(const ISelectable* selectable)
    {
        // The null test has to come first, because typeid of a dereferenced null pointer throws
        // std::bad_typeid.
        if (!selectable)
            return nullptr;
        // ISelectable is polymorphic, so this is the class of the object itself and not of the
        // pointer, which is what fixes the offset.
        const std::type_info* type = &typeid(*selectable);
        // Types are compared by address. Should one class have two type_info objects, the second
        // is a miss that goes through dynamic_cast, which costs time but gives the same answer.
        for (const SClass& known : m_Classes)
            if (known.type == type)
                return known.full ? moved(selectable, known.offset) : nullptr;
        const CSelectable* full = dynamic_cast<const CSelectable*>(selectable);
        // Classes that are no CSelectable are noted too, with an offset that is not used, so their
        // null answer is also found without a cast. Once 16 classes are noted, further ones are
        // cast at each call.
        if (m_Classes.size() < MostClasses)
            m_Classes.push_back({type, full != nullptr,
                                 full ? reinterpret_cast<const char*>(full) - reinterpret_cast<const char*>(selectable)
                                      : std::ptrdiff_t(0)});
        return full;
    }

private:
    struct SClass
    {
        const std::type_info* type;
        bool full;
        std::ptrdiff_t offset;
    };
    static const CSelectable* moved(const ISelectable* selectable, std::ptrdiff_t offset)
    {
        // The offset was measured in bytes, so it is added to a char pointer. It holds just for
        // objects of the very class it was measured on.
        return reinterpret_cast<const CSelectable*>(reinterpret_cast<const char*>(selectable) + offset);
    }
    static constexpr size_t MostClasses = 16;
    std::vector<SClass> m_Classes;
};

// What selectables share, fed one value at a time: empty for none, differ when two
// differ or one already answers differ.
template <class T> class CSharedValue
{
public:
    // The sentinel in m_Common means that no value has come yet, so it must be a value the getters
    // do not give and must differ from the differ marker.
    CSharedValue(T sentinel, T empty, T differ) : m_Common(sentinel), m_Sentinel(sentinel), m_Empty(empty), m_Differ(differ)
    {
    }
    bool decided() const { return m_bDecided; }
    void add(const T& value)
    {
        // The first value is stored and then compared with itself below, so it can decide at once
        // only by being the differ marker or by being unequal to itself, as NaN is.
        if (m_Common == m_Sentinel)
            m_Common = value;
        // With differ = -2, the values 5, 5, 7 decide at the 7, and a single -2 decides at once
        // because that selectable is already mixed in itself. Adding more after that leaves the
        // result at differ, so callers may go on adding.
        if (!(value == m_Common) || m_Common == m_Differ) {
            m_Common = m_Differ;
            m_bDecided = true;
        }
    }
    T result() const { return m_bDecided ? m_Differ : (m_Common == m_Sentinel ? m_Empty : m_Common); }

private:
    T m_Common;
    const T m_Sentinel;
    const T m_Empty;
    const T m_Differ;
    bool m_bDecided = false;
};

// What the selectables of the list share by a per-selectable getter.
template <class T, class Getter>
T commonOfSelectables(const QVector<ISelectable*>& selectables, Getter get, T sentinel, T empty, T differ)
{
    CSharedValue<T> shared(sentinel, empty, differ);
    for (ISelectable* entry : selectables) {
        if (shared.decided())
            break;
        // Null entries and those that are no CSelectable add nothing. One without drawables does
        // add its none value: -1 from it and 5 from another selectable give -2.
        if (const CSelectable* selectable = dynamic_cast<const CSelectable*>(entry))
            shared.add(get(selectable));
    }
    return shared.result();
}

// How a selectable condenses its drawables in the fields the window shows.
qint64 scalarOf(const QVector<CDrawable*>& drawables)
{
    // The -2 for mixed drawables is the same marker CSharedValue takes as differ, which carries a
    // mix inside one selectable up to the answer for the whole list.
    return commonValue<qint64>(drawables, [](const CDrawable* d) { return d->getScalarVariable(); }, -1, -2);
}

qint64 vectorOf(const QVector<CDrawable*>& drawables)
{
    return commonValue<qint64>(drawables, [](const CDrawable* d) { return d->getVectorVariable(); }, -1, -2);
}

qint64 thresholdVariableOf(const QVector<CDrawable*>& drawables)
{
    return commonValue<qint64>(drawables, [](const CDrawable* d) { return d->getThresholdVariable(); }, -1, -2);
}

qint64 thresholdEnabledOf(const QVector<CDrawable*>& drawables)
{
    // A selectable without drawables answers 0 here, so in a list it counts as one whose threshold
    // is off.
    return checkState(drawables, [](const CDrawable* d) { return d->getThresholdEnabled(); });
}

QPointF thresholdRangeOf(const QVector<CDrawable*>& drawables)
{
    // QPointF compares its coordinates with the relative tolerance of 1e-12.
    return commonValue<QPointF>(drawables, [](const CDrawable* d) { return d->getThresholdRange(); }, g_NoRange,
                                g_DifferentRanges);
}
} // namespace

bool CSelectable::getVisible(bool withDetached) const
{
    // The first drawable speaks for all: with the first hidden and the second shown the answer is
    // false.
    return firstValue<bool>(getDrawableList(withDetached), [](const CDrawable* d) { return d->getVisible(); },
                            false);
}

void CSelectable::setVisible(bool visible, bool withDetached)
{
    // The list also takes in drawables of child selectables, as ownDisplay walks them, so one call
    // sets the whole tree. The same holds for the setters below.
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setVisible(visible);
}

void CSelectable::setNodeVisible(bool visible, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setNodeVisible(visible);
}

void CSelectable::setDisplayOnNodes(bool, bool)
{
}

bool CSelectable::getDisplayOnNodes() const
{
    // Without drawables the answer is true, unlike the other flags read from the first drawable,
    // which fall back to false.
    return firstValue<bool>(getDrawableList(false), [](const CDrawable* d) { return d->getDisplayOnNodes(); }, true);
}

void CSelectable::setDisplayType(DisplayType_e type, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setDisplayType(type);
}

DisplayType_e CSelectable::getDisplayType() const
{
    return firstValue<DisplayType_e>(getDrawableList(false), [](const CDrawable* d) { return d->getDisplayType(); },
                                     DisplayType_Wireframe);
}

void CSelectable::setAlphaValue(qint64 percent, bool withDetached)
{
    // Dividing by 100.0 keeps the fraction that integer division would lose: 35 becomes 0.35.
    // Values outside 0 to 100 are passed on unclamped.
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setAlphaValue(percent / 100.0);
}

void CSelectable::setDrawContours(bool draw, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setDrawContours(draw);
}

qint64 CSelectable::getDrawContours() const
{
    return checkState(getDrawableList(false), [](const CDrawable* d) { return d->getDrawContours(); });
}

void CSelectable::setContourCount(qint64 count, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setContourCount(count);
}

qint64 CSelectable::getContourCount() const
{
    // The markers differ from those of the variables: 0 stands for no drawables and -1 for
    // differing counts, where a variable getter gives -1 and -2.
    return commonValue<qint64>(getDrawableList(false), [](const CDrawable* d) { return d->getContourCount(); }, 0,
                               -1);
}

void CSelectable::setScalarVariable(qint64 variableId, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setScalarVariable(variableId);
    // Told once after the loop, so that whoever reads the selectable in answer finds the new
    // variable on every drawable and not on some of them.
    SelectableManager()->updateSelectable(this);
}

qint64 CSelectable::getScalarVariable() const
{
    return scalarOf(getDrawableList(false));
}

void CSelectable::setVectorVariable(qint64 variableId, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setVectorVariable(variableId);
}

qint64 CSelectable::getVectorVariable() const
{
    return vectorOf(getDrawableList(false));
}

void CSelectable::setVectorPlane(qint64 plane, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setVectorPlane(plane);
}

qint64 CSelectable::getVectorPlane() const
{
    // Taken from the first drawable, so -1 means there is none; differing planes are not reported,
    // in contrast to getVectorVariable.
    return firstValue<qint64>(getDrawableList(false), [](const CDrawable* d) { return d->getVectorPlane(); }, -1);
}

void CSelectable::setVectorSkip(qint64 skip, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setVectorSkip(skip);
}

qint64 CSelectable::getVectorSkip() const
{
    return firstValue<qint64>(getDrawableList(false), [](const CDrawable* d) { return d->getVectorSkip(); }, -1);
}

void CSelectable::setVectorHeadScale(double scale, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setVectorHeadScale(scale);
}

double CSelectable::getVectorHeadScale() const
{
    return firstValue<double>(getDrawableList(false), [](const CDrawable* d) { return d->getVectorHeadScale(); },
                              -1.0);
}

void CSelectable::setVectorBodyScale(double scale, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setVectorBodyScale(scale);
}

double CSelectable::getVectorBodyScale() const
{
    return firstValue<double>(getDrawableList(false), [](const CDrawable* d) { return d->getVectorBodyScale(); },
                              -1.0);
}

void CSelectable::setThresholdEnabled(bool enabled, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setThresholdEnabled(enabled);
}

qint64 CSelectable::getThresholdEnabled() const
{
    return thresholdEnabledOf(getDrawableList(false));
}

void CSelectable::setThresholdVariable(qint64 variableId, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setThresholdVariable(variableId);
}

qint64 CSelectable::getThresholdVariable() const
{
    return thresholdVariableOf(getDrawableList(false));
}

void CSelectable::setThresholdRange(const QPointF& range, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setThresholdRange(range);
}

QPointF CSelectable::getThresholdRange() const
{
    return thresholdRangeOf(getDrawableList(false));
}

void CSelectable::setGeometricColor(bool geometric, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setGeometricColor(geometric);
}

bool CSelectable::getGeometricColor() const
{
    return firstValue<bool>(getDrawableList(false), [](const CDrawable* d) { return d->getGeometricColor(); }, false);
}

void CSelectable::setShowHoles(bool show, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setShowHoles(show);
}

void CSelectable::setShadeColor(const QColor& color, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setShadeColor(color);
}

QColor CSelectable::getShadeColor() const
{
    // Black is also the answer without drawables, so a caller cannot tell that case from a black
    // shade.
    return firstValue<QColor>(getDrawableList(false), [](const CDrawable* d) { return d->getShadeColor(); },
                              QColor(0, 0, 0));
}

void CSelectable::setWireframeColor(const QColor& color, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setWireframeColor(color);
}

QColor CSelectable::getWireframeColor() const
{
    return firstValue<QColor>(getDrawableList(false), [](const CDrawable* d) { return d->getWireframeColor(); },
                              QColor(0, 0, 0));
}

void CSelectable::setLineThickness(const double& thickness, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setLineThickness(thickness);
}

double CSelectable::getLineThickness() const
{
    return firstValue<double>(getDrawableList(false), [](const CDrawable* d) { return d->getLineThickness(); }, -1.0);
}

void CSelectable::setShowTransformPreview(bool show, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setShowTransformPreview(show);
}

void CSelectable::setTransformPreview(const CTransform& transform)
{
    // Reaches the drawables listed without the detached ones, the same set getIsTransformPreview
    // compares.
    for (CDrawable* drawable : getDrawableList(false))
        drawable->setTransformPreview(transform);
}

bool CSelectable::getIsTransformPreview(bool show, const CTransform& transform) const
{
    // True means that nothing would change by setting this state, so callers get true for a
    // selectable without drawables as well.
    for (const CDrawable* drawable : getDrawableList(false)) {
        if (drawable->getShowTransformPreview() != show)
            return false;
        // The matrix counts just while the preview is shown; with show false, drawables with any
        // stored transform match.
        if (show && !(drawable->getTransformPreview().m_Matrix == transform.m_Matrix))
            return false;
    }
    return true;
}

qint64 CSelectable::getScalarVariable(const QVector<ISelectable*>& selectables)
{
    return commonOfSelectables<qint64>(selectables, [](const CSelectable* s) { return s->getScalarVariable(); },
                                       g_nSentinel, -1, -2);
}

qint64 CSelectable::getVectorVariable(const QVector<ISelectable*>& selectables)
{
    return commonOfSelectables<qint64>(selectables, [](const CSelectable* s) { return s->getVectorVariable(); },
                                       g_nSentinel, -1, -2);
}

qint64 CSelectable::getThresholdVariable(const QVector<ISelectable*>& selectables)
{
    return commonOfSelectables<qint64>(selectables, [](const CSelectable* s) { return s->getThresholdVariable(); },
                                       g_nSentinel, -1, -2);
}

qint64 CSelectable::getThresholdEnabled(const QVector<ISelectable*>& selectables)
{
    return commonOfSelectables<qint64>(selectables, [](const CSelectable* s) { return s->getThresholdEnabled(); },
                                       g_nSentinel, 0, 1);
}

QPointF CSelectable::getThresholdRange(const QVector<ISelectable*>& selectables)
{
    // The sentinel is a point here, (999999, 999999), and CSharedValue compares it by the tolerant
    // equality of QPointF.
    return commonOfSelectables<QPointF>(selectables, [](const CSelectable* s) { return s->getThresholdRange(); },
                                        QPointF(g_nSentinel, g_nSentinel), g_NoRange, g_DifferentRanges);
}

template <class FullOf>
CSelectable::SSharedDisplay CSelectable::ownDisplay(const CSelectable* selectable, FullOf& fullOf)
{
    // The drawables it reaches (as getDrawableList(false) lists them) read once for the five,
    // each condensed as its getter condenses them, without a list made of them.
    CDrawablesValue<qint64> scalar;
    // Each field has its own accumulator, as one may differ while the others still agree. All
    // drawables are therefore read to the end, without the early stop of commonValue.
    CDrawablesValue<qint64> vector;
    CDrawablesValue<qint64> thresholdVariable;
    CDrawablesValue<qint64> thresholdEnabled;
    CDrawablesValue<QPointF> thresholdRange;
    // A lambda cannot name itself, so it is handed to itself as readChildren to go down the tree.
    const auto read = [&](const CSelectable* reached, const auto& readChildren) -> void {
        // Own drawables come before those of the children. The order matters because the first
        // value is the reference for the comparison and the one returned, which shows for ranges
        // that are equal within the tolerance but not identical.
        for (const CDrawable* drawable : reached->m_pDrawableList) {
            scalar.add(drawable->getScalarVariable());
            vector.add(drawable->getVectorVariable());
            thresholdVariable.add(drawable->getThresholdVariable());
            thresholdEnabled.add(drawable->getThresholdEnabled() ? 2 : 0);
            // QPointF compares its coordinates with the relative tolerance of 1e-12.
            thresholdRange.add(drawable->getThresholdRange());
        }
        // Null children and those that are no CSelectable are passed over together with everything
        // below them.
        for (ISelectable* child : reached->m_pChildList)
            if (const CSelectable* own = fullOf(child))
                readChildren(own, readChildren);
    };
    read(selectable, read);
    // These none and differ markers have to stay the same as in scalarOf, vectorOf,
    // thresholdVariableOf, thresholdEnabledOf and thresholdRangeOf, or the combined read and the
    // single getters would disagree.
    return {scalar.result(-1, -2), vector.result(-1, -2), thresholdVariable.result(-1, -2),
            thresholdEnabled.result(0, 1), thresholdRange.result(g_NoRange, g_DifferentRanges)};
}

CSelectable::SSharedDisplay CSelectable::getSharedDisplay(const QVector<ISelectable*>& selectables)
{
    CSharedValue<qint64> scalar(g_nSentinel, -1, -2);
    CSharedValue<qint64> vector(g_nSentinel, -1, -2);
    CSharedValue<qint64> thresholdVariable(g_nSentinel, -1, -2);
    CSharedValue<qint64> thresholdEnabled(g_nSentinel, 0, 1);
    CSharedValue<QPointF> thresholdRange(QPointF(g_nSentinel, g_nSentinel), g_NoRange, g_DifferentRanges);
    // One table of classes serves the entries and all their descendants, so each class is cast
    // about once per call.
    CFullSelectables fullOf;
    for (ISelectable* entry : selectables) {
        // Stops early only when all five are settled; a single field still agreeing forces the
        // next selectable to be read.
        if (scalar.decided() && vector.decided() && thresholdVariable.decided() && thresholdEnabled.decided() &&
            thresholdRange.decided())
            break;
        const CSelectable* selectable = fullOf(entry);
        if (!selectable)
            continue;
        const SSharedDisplay own = ownDisplay(selectable, fullOf);
        // A settled field takes no more values; the answer would be the same with them, so the
        // test just saves the comparison.
        if (!scalar.decided())
            scalar.add(own.scalarVariable);
        if (!vector.decided())
            vector.add(own.vectorVariable);
        if (!thresholdVariable.decided())
            thresholdVariable.add(own.thresholdVariable);
        if (!thresholdEnabled.decided())
            thresholdEnabled.add(own.thresholdEnabled);
        if (!thresholdRange.decided())
            thresholdRange.add(own.thresholdRange);
    }
    return {scalar.result(), vector.result(), thresholdVariable.result(), thresholdEnabled.result(),
            thresholdRange.result()};
}

namespace
{
bool sameBytes(const QPointF& a, const QPointF& b)
{
    // Compares bits, not numbers: ranges within the tolerance stay apart, and so do 0.0 and -0.0.
    // Merging them would hide from sharedRangeOfValues that the order of the list may decide. A
    // NaN equals itself here, so it does not fill the table with copies.
    return std::memcmp(&a, &b, sizeof(QPointF)) == 0;
}

bool sameOwn(const CSelectable::SSharedDisplay& a, const CSelectable::SSharedDisplay& b)
{
    // Equal in all five fields, so that one index in CSharedDisplayKeeper can stand for every
    // selectable with these values.
    return a.scalarVariable == b.scalarVariable && a.vectorVariable == b.vectorVariable &&
           a.thresholdVariable == b.thresholdVariable && a.thresholdEnabled == b.thresholdEnabled &&
           sameBytes(a.thresholdRange, b.thresholdRange);
}

// What a list shares whose distinct own values these are, as CSharedValue folds them in any
// order: none without values, the only one, or differ; false where the order could decide (the
// sentinel among them).
bool sharedOfValues(const QVarLengthArray<qint64, 8>& values, qint64 empty, qint64 differ, qint64* shared)
{
    // CSharedValue takes the sentinel for "no value yet", so with it in the list the answer
    // depends on what comes before and after.
    if (std::find(values.cbegin(), values.cend(), g_nSentinel) != values.cend())
        return false;
    *shared = values.isEmpty() ? empty : (values.size() == 1 ? values.first() : differ);
    // Integers compare exactly, so two distinct values differ in whichever order they come: {5,
    // -1} gives differ. A single value that is the differ marker already is the right answer.
    return true;
}

// The same for ranges, which compare within a tolerance: several distinct ones answer differ
// only where each differs from another one (then the first of any order differs from a later one).
bool sharedRangeOfValues(const QVarLengthArray<QPointF, 8>& ranges, QPointF* shared)
{
    if (ranges.isEmpty()) {
        *shared = g_NoRange;
        return true;
    }
    const QPointF sentinel(g_nSentinel, g_nSentinel);
    // Values that are not finite or lie at the sentinel do not compare in a way that is
    // independent of the order, so the caller has to read the list itself.
    for (const QPointF& range : ranges)
        if (!std::isfinite(range.x()) || !std::isfinite(range.y()) || range == sentinel)
            return false;
    // A lone range within the tolerance of the differ marker is answered as the exact marker, as
    // CSharedValue does.
    if (ranges.size() == 1) {
        *shared = ranges.first() == g_DifferentRanges ? g_DifferentRanges : ranges.first();
        return true;
    }
    // Tolerant equality does not carry over: a may equal b and b equal c while a and c differ.
    // With b first the list shares b, with a first it differs. Since b differs from no other, the
    // answer is false and the list is read in its order.
    for (const QPointF& range : ranges) {
        bool differs = false;
        for (const QPointF& other : ranges)
            differs = differs || !(other == range);
        if (!differs)
            return false;
    }
    *shared = g_DifferentRanges;
    return true;
}

// So many distinct own fives are kept at most; a list of more is read whole at each change.
constexpr size_t g_nMostKeptValues = 32;
} // namespace

// Gives the index of these values, adding them with count 0 when new; raising the count is up to
// the caller. Entries stay until forget, so the indices in m_Kept remain valid, and one whose
// count fell to 0 is found again when its values return.
int CSharedDisplayKeeper::valueOf(const CSelectable::SSharedDisplay& own)
{
    for (size_t k = 0; k < m_Values.size(); ++k)
        if (sameOwn(m_Values[k], own))
            return int(k);
    // The table is full, and unused entries fill it too. Both callers take a negative index as the
    // end of keeping.
    if (m_Values.size() >= g_nMostKeptValues)
        return -2;
    m_Values.push_back(own);
    m_Counts.push_back(0);
    return int(m_Values.size()) - 1;
}

void CSharedDisplayKeeper::forget()
{
    // The scene revision is not reset, since read sets it itself. The lists m_Listed and m_Next
    // are refilled before each use and need no clearing.
    m_bKept = false;
    m_bOrdered = false;
    m_Kept.clear();
    m_Values.clear();
    m_Counts.clear();
}

CSelectable::SSharedDisplay CSharedDisplayKeeper::readWhole(const QVector<ISelectable*>& selectables)
{
    // The counts have to start from zero, also when read comes here with them half updated.
    forget();
    CSharedValue<qint64> scalar(g_nSentinel, -1, -2);
    CSharedValue<qint64> vector(g_nSentinel, -1, -2);
    CSharedValue<qint64> thresholdVariable(g_nSentinel, -1, -2);
    CSharedValue<qint64> thresholdEnabled(g_nSentinel, 0, 1);
    CSharedValue<QPointF> thresholdRange(QPointF(g_nSentinel, g_nSentinel), g_NoRange, g_DifferentRanges);
    const auto decided = [&] {
        return scalar.decided() && vector.decided() && thresholdVariable.decided() && thresholdEnabled.decided() &&
               thresholdRange.decided();
    };
    CFullSelectables fullOf;
    bool keeping = true;
    for (ISelectable* entry : selectables) {
        // Tested before an entry is read, so a list settled by its last entry has still been read
        // completely and is kept. One settled earlier has entries whose values are unknown, and
        // these could not be counted off later.
        if (decided()) {
            keeping = false;
            break;
        }
        const CSelectable* selectable = fullOf(entry);
        // The value -1 marks an entry that is no CSelectable. It is kept all the same, so that the
        // next read does not take it for a new one, but it has no count.
        int value = -1;
        if (selectable) {
            const CSelectable::SSharedDisplay own = CSelectable::ownDisplay(selectable, fullOf);
            // Added without asking whether the field is decided, because further values leave a
            // decided field as it is.
            scalar.add(own.scalarVariable);
            vector.add(own.vectorVariable);
            thresholdVariable.add(own.thresholdVariable);
            thresholdEnabled.add(own.thresholdEnabled);
            thresholdRange.add(own.thresholdRange);
            value = keeping ? valueOf(own) : -1;
            // A full table ends the keeping but not the reading, as the answer still needs the
            // remaining entries.
            keeping = keeping && value >= 0;
            if (keeping)
                ++m_Counts[size_t(value)];
        }
        if (keeping)
            m_Kept.push_back({entry, value});
    }
    // Read to its end, every selectable of the list is kept (in address order once a change reads
    // them); a list decided before its end or of too many distinct values is not.
    if (keeping)
        m_bKept = true;
    else
        forget();
    return {scalar.result(), vector.result(), thresholdVariable.result(), thresholdEnabled.result(),
            thresholdRange.result()};
}

CSelectable::SSharedDisplay CSharedDisplayKeeper::read(const QVector<ISelectable*>& selectables)
{
    // Any change of what the drawables show or of the links between selectables, and a selectable
    // made (it may stand where a deleted one stood), moves the scene's revision: what is kept is
    // read anew.
    const quint64 scene = SceneRevision::current();
    // After this, kept pointers are only compared, not followed, so one whose selectable has left
    // the list does no harm. An address used again for a new selectable would match wrongly, which
    // is why a moved revision drops everything.
    if (scene != m_nScene) {
        forget();
        m_nScene = scene;
    }
    if (!m_bKept)
        return readWhole(selectables);
    // std::less orders any two pointers, which the built-in comparison does not promise for
    // unrelated objects.
    const std::less<const ISelectable*> lower;
    // Sorting waits until a second read of the same scene, so a list read once does not pay for
    // it.
    if (!m_bOrdered) {
        std::sort(m_Kept.begin(), m_Kept.end(),
                  [&lower](const SKept& a, const SKept& b) { return lower(a.selectable, b.selectable); });
        // A selectable listed twice is counted once.
        auto last = m_Kept.begin();
        // Written out instead of std::unique because each repeat must also leave the counts. For
        // the list A, B, A with values 0, 1, 0 the counts go from 2, 1 to 1, 1.
        for (auto it = m_Kept.begin(); it != m_Kept.end(); ++it) {
            if (last != m_Kept.begin() && (last - 1)->selectable == it->selectable) {
                if (it->value >= 0)
                    --m_Counts[size_t(it->value)];
                continue;
            }
            *last++ = *it;
        }
        m_Kept.erase(last, m_Kept.end());
        // Stays true for later reads, since the list swapped in below is built in address order.
        m_bOrdered = true;
    }
    // The list's selectables and the kept ones, both in address order, walked side by side: those
    // that stay keep their values, those that left are taken off the counts, new ones are read.
    std::vector<const ISelectable*>& listed = m_Listed;
    // The members m_Listed and m_Next are working storage, held between calls so that a repeated
    // read can reuse their memory.
    listed.assign(selectables.cbegin(), selectables.cend());
    std::sort(listed.begin(), listed.end(), lower);
    // Repeats are dropped as they were from the kept list. The answer does not suffer, as it asks
    // only whether a count is zero.
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    size_t arriving = 0;
    {
        // This first walk only counts and changes nothing, so the kept state is intact when the
        // choice is made. With 2 kept and 3 arriving the list is read whole, with 3 kept and 3
        // arriving it is updated.
        auto before = m_Kept.cbegin();
        for (const ISelectable* entry : listed) {
            while (before != m_Kept.cend() && lower(before->selectable, entry))
                ++before;
            if (before == m_Kept.cend() || before->selectable != entry)
                ++arriving;
        }
    }
    // More coming than kept: the whole list may be decided before its end.
    if (arriving > m_Kept.size())
        return readWhole(selectables);
    std::vector<SKept>& kept = m_Next;
    kept.clear();
    CFullSelectables fullOf;
    auto before = m_Kept.cbegin();
    // With A, B, C kept and B, C, D listed, A is taken off its count, B and C are carried over
    // unread, and D is read and counted.
    for (const ISelectable* entry : listed) {
        for (; before != m_Kept.cend() && lower(before->selectable, entry); ++before)
            if (before->value >= 0)
                --m_Counts[size_t(before->value)];
        if (before != m_Kept.cend() && before->selectable == entry) {
            // Copies the kept entry and steps past it, so its value is neither counted again nor
            // taken off.
            kept.push_back(*before++);
            continue;
        }
        int value = -1;
        if (const CSelectable* selectable = fullOf(entry)) {
            value = valueOf(CSelectable::ownDisplay(selectable, fullOf));
            // The table is full. The counts are half updated by now, but readWhole starts by
            // forgetting them.
            if (value < 0)
                return readWhole(selectables);
            ++m_Counts[size_t(value)];
        }
        kept.push_back({entry, value});
    }
    // What is left over lies above the last listed address, so these selectables have gone from
    // the list too.
    for (; before != m_Kept.cend(); ++before)
        if (before->value >= 0)
            --m_Counts[size_t(before->value)];
    // The former list becomes the working storage of the next read, which clears it first.
    m_Kept.swap(kept);
    // What the counted values share.
    QVarLengthArray<qint64, 8> fields[4];
    QVarLengthArray<QPointF, 8> ranges;
    for (size_t k = 0; k < m_Values.size(); ++k) {
        // No selectable of the list has these values any more, and taking them in would let one
        // that left still influence the answer.
        if (m_Counts[k] == 0)
            continue;
        const CSelectable::SSharedDisplay& own = m_Values[k];
        const qint64 values[4] = {own.scalarVariable, own.vectorVariable, own.thresholdVariable,
                                  own.thresholdEnabled};
        // Collects distinct values field by field, as two entries of the table may agree in one
        // and not in another: scalars 5 and 5 with vectors -1 and 3 give the scalar 5 and the
        // vector -2.
        for (int field = 0; field < 4; ++field)
            if (std::find(fields[field].cbegin(), fields[field].cend(), values[field]) == fields[field].cend())
                fields[field].append(values[field]);
        // Ranges are told apart by their bits, so near ones both reach sharedRangeOfValues and are
        // judged there.
        if (std::none_of(ranges.cbegin(), ranges.cend(),
                         [&own](const QPointF& range) { return sameBytes(range, own.thresholdRange); }))
            ranges.append(own.thresholdRange);
    }
    CSelectable::SSharedDisplay shared{};
    // The markers must match those readWhole uses, or an updated list would answer differently
    // from the same list read whole.
    if (sharedOfValues(fields[0], -1, -2, &shared.scalarVariable) &&
        sharedOfValues(fields[1], -1, -2, &shared.vectorVariable) &&
        sharedOfValues(fields[2], -1, -2, &shared.thresholdVariable) &&
        sharedOfValues(fields[3], 0, 1, &shared.thresholdEnabled) && sharedRangeOfValues(ranges, &shared.thresholdRange))
        return shared;
    // For at least one field the order could decide, and the kept entries are in address order, so
    // all five are read again in the order of the list.
    return readWhole(selectables);
}

qint64 CSelectable::getBindColormapToLocalRange(const QVector<ISelectable*>& selectables)
{
    // An empty list answers 0 and differing selectables 1, as for the threshold flag.
    return commonOfSelectables<qint64>(selectables,
                                       [](const CSelectable* s) { return s->getBindColormapToLocalRange(); },
                                       g_nSentinel, 0, 1);
}

CSelectable::CNewFromLoadScope::CNewFromLoadScope()
{
    // A count and not a flag, so that scopes can nest: when an inner one ends, the count falls
    // from 2 to 1 and active stays true.
    ++g_nNewFromLoadScopes;
}

CSelectable::CNewFromLoadScope::~CNewFromLoadScope()
{
    // The count belongs to the thread, so a scope has to end on the thread that began it.
    --g_nNewFromLoadScopes;
}

bool CSelectable::CNewFromLoadScope::active()
{
    // Tells of scopes on the calling thread alone; a load running on another thread is not seen
    // here.
    return g_nNewFromLoadScopes > 0;
}
