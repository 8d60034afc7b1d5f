// The display attributes of a selectable: each setter hands the value to the
// drawables, each getter reads it back and condenses several drawables (or
// several selectables) into one value or a fixed marker.

#include "selection/CSelectable.h"

#include "core/CTransform.h"
#include "framework/CSelectableManager.h"
#include "view/CDrawable.h"

#include <cstddef>
#include <typeinfo>
#include <vector>

namespace
{
// Value markers of the list getters.
const qint64 g_nSentinel = 999999;
const QPointF g_NoRange(1.0, 0.0);
const QPointF g_DifferentRanges(2.0, 0.0);

// Scopes of selectables new from a model load alive on this thread.
thread_local int g_nNewFromLoadScopes = 0;

// The first drawable's value, or none without drawables.
template <class T, class Getter> T firstValue(const QVector<CDrawable*>& drawables, Getter get, T none)
{
    return drawables.isEmpty() || !drawables.first() ? none : T(get(drawables.first()));
}

// The value drawables fed one at a time share: none without drawables, differ as soon as one
// differs from the first.
template <class T> class CDrawablesValue
{
public:
    void add(const T& value)
    {
        if (!m_bAny) {
            m_First = value;
            m_bAny = true;
        } else if (!(value == m_First)) {
            m_bDiffer = true;
        }
    }
    bool differs() const { return m_bDiffer; }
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
        if (value.differs())
            break;
    }
    return value.result(none, differ);
}

// Check state of a flag over the drawables: 0 off or none, 1 mixed, 2 on.
template <class Getter> qint64 checkState(const QVector<CDrawable*>& drawables, Getter get)
{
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
        if (!selectable)
            return nullptr;
        const std::type_info* type = &typeid(*selectable);
        for (const SClass& known : m_Classes)
            if (known.type == type)
                return known.full ? moved(selectable, known.offset) : nullptr;
        const CSelectable* full = dynamic_cast<const CSelectable*>(selectable);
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
    CSharedValue(T sentinel, T empty, T differ) : m_Common(sentinel), m_Sentinel(sentinel), m_Empty(empty), m_Differ(differ)
    {
    }
    bool decided() const { return m_bDecided; }
    void add(const T& value)
    {
        if (m_Common == m_Sentinel)
            m_Common = value;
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
        if (const CSelectable* selectable = dynamic_cast<const CSelectable*>(entry))
            shared.add(get(selectable));
    }
    return shared.result();
}

// How a selectable condenses its drawables in the fields the window shows.
qint64 scalarOf(const QVector<CDrawable*>& drawables)
{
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
    return firstValue<bool>(getDrawableList(withDetached), [](const CDrawable* d) { return d->getVisible(); },
                            false);
}

void CSelectable::setVisible(bool visible, bool withDetached)
{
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
    return commonValue<qint64>(getDrawableList(false), [](const CDrawable* d) { return d->getContourCount(); }, 0,
                               -1);
}

void CSelectable::setScalarVariable(qint64 variableId, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setScalarVariable(variableId);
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
    for (CDrawable* drawable : getDrawableList(false))
        drawable->setTransformPreview(transform);
}

bool CSelectable::getIsTransformPreview(bool show, const CTransform& transform) const
{
    for (const CDrawable* drawable : getDrawableList(false)) {
        if (drawable->getShowTransformPreview() != show)
            return false;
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
    return commonOfSelectables<QPointF>(selectables, [](const CSelectable* s) { return s->getThresholdRange(); },
                                        QPointF(g_nSentinel, g_nSentinel), g_NoRange, g_DifferentRanges);
}

CSelectable::SSharedDisplay CSelectable::getSharedDisplay(const QVector<ISelectable*>& selectables)
{
    CSharedValue<qint64> scalar(g_nSentinel, -1, -2);
    CSharedValue<qint64> vector(g_nSentinel, -1, -2);
    CSharedValue<qint64> thresholdVariable(g_nSentinel, -1, -2);
    CSharedValue<qint64> thresholdEnabled(g_nSentinel, 0, 1);
    CSharedValue<QPointF> thresholdRange(QPointF(g_nSentinel, g_nSentinel), g_NoRange, g_DifferentRanges);
    CFullSelectables fullOf;
    for (ISelectable* entry : selectables) {
        if (scalar.decided() && vector.decided() && thresholdVariable.decided() && thresholdEnabled.decided() &&
            thresholdRange.decided())
            break;
        const CSelectable* selectable = fullOf(entry);
        if (!selectable)
            continue;
        // The drawables it reaches (as getDrawableList(false) lists them) read once for the five,
        // each condensed as its getter condenses them, without a list made of them.
        CDrawablesValue<qint64> scalarOwn;
        CDrawablesValue<qint64> vectorOwn;
        CDrawablesValue<qint64> thresholdVariableOwn;
        CDrawablesValue<qint64> thresholdEnabledOwn;
        CDrawablesValue<QPointF> thresholdRangeOwn;
        const auto read = [&](const CSelectable* reached, const auto& readChildren) -> void {
            for (const CDrawable* drawable : reached->m_pDrawableList) {
                scalarOwn.add(drawable->getScalarVariable());
                vectorOwn.add(drawable->getVectorVariable());
                thresholdVariableOwn.add(drawable->getThresholdVariable());
                thresholdEnabledOwn.add(drawable->getThresholdEnabled() ? 2 : 0);
                // QPointF compares its coordinates with the relative tolerance of 1e-12.
                thresholdRangeOwn.add(drawable->getThresholdRange());
            }
            for (ISelectable* child : reached->m_pChildList)
                if (const CSelectable* own = fullOf(child))
                    readChildren(own, readChildren);
        };
        read(selectable, read);
        if (!scalar.decided())
            scalar.add(scalarOwn.result(-1, -2));
        if (!vector.decided())
            vector.add(vectorOwn.result(-1, -2));
        if (!thresholdVariable.decided())
            thresholdVariable.add(thresholdVariableOwn.result(-1, -2));
        if (!thresholdEnabled.decided())
            thresholdEnabled.add(thresholdEnabledOwn.result(0, 1));
        if (!thresholdRange.decided())
            thresholdRange.add(thresholdRangeOwn.result(g_NoRange, g_DifferentRanges));
    }
    return {scalar.result(), vector.result(), thresholdVariable.result(), thresholdEnabled.result(),
            thresholdRange.result()};
}

qint64 CSelectable::getBindColormapToLocalRange(const QVector<ISelectable*>& selectables)
{
    return commonOfSelectables<qint64>(selectables,
                                       [](const CSelectable* s) { return s->getBindColormapToLocalRange(); },
                                       g_nSentinel, 0, 1);
}

CSelectable::CNewFromLoadScope::CNewFromLoadScope()
{
    ++g_nNewFromLoadScopes;
}

CSelectable::CNewFromLoadScope::~CNewFromLoadScope()
{
    --g_nNewFromLoadScopes;
}

bool CSelectable::CNewFromLoadScope::active()
{
    return g_nNewFromLoadScopes > 0;
}
