/*
 * Ties scene objects into a two-way parent/child graph and lets the drawables below each one be
 * gathered or updated through it. Both ends of a link are stored, so the link methods call each
 * other back, and each ends the exchange with an early return once its own side is up to date.
 * Walks up follow the single parent pointer; walks down follow the two child lists. Flags, texts
 * and secondary masks live in the inherited data pack, while ids, the main mask and the selection
 * state are plain members. Changes are reported through SceneRevision and the global managers, so
 * those must exist while selectables do.
 */
#include "selection/CSelectable.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CDrawableManager.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "framework/SceneRevision.h"
#include "view/CDrawable.h"

#include <QHash>
#include <QMutex>
#include <QPair>
#include <QVarLengthArray>

// A plain counter without a lock: the constructor takes the current value and then increments it,
// so the first selectable after a reset gets 0.
qint64 g_nSelectableId = 0;

namespace
{
// The selection-library side of a selectable, or null for another kind.
CSelectable* selectableOf(ISelectable* selectable)
{
    // A null argument gives null, so callers can pass a link without testing it first.
    return dynamic_cast<CSelectable*>(selectable);
}
} // namespace

// m_bRegistered starts true whatever registerNow says, so the destructor will call
// removeSelectable unless setIsValid(false) came before it.
CSelectable::CSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, bool registerNow)
    : m_nSimulationId(simulationId), m_nViewId(viewId), m_nItemId(itemId), m_nSelectableId(g_nSelectableId++),
      m_nMask(mask)
{
    // What keeps selectables as keys reads anew: this one may stand where a deleted one stood.
    SceneRevision::touch();
    // While this constructor runs, virtual calls still reach this class's versions and not those
    // of a derived class, which is why a derived class registers itself later.
    if (registerNow)
        SelectableManager()->addSelectable(this);
}

CSelectable::~CSelectable()
{
    // Its going touches the scene only where it changes what a view or a shared display read:
    // the links of those that stay and the drawables that a view lists.
    m_bDestroying = true;
    // Skipped after setIsValid(false), when the manager has already let go of this selectable.
    if (m_bRegistered)
        SelectableManager()->removeSelectable(this, false);
    // The parent's removeChildSelectable calls back setParentSelectable(nullptr, false) here,
    // which clears m_pParent. The assignment below also covers a parent that is not a CSelectable
    // and so makes no such call.
    if (ISelectable* parent = m_pParent) {
        if (CSelectable* own = selectableOf(parent))
            own->removeChildSelectable(this);
        m_pParent = nullptr;
    }
    // Each entry leaves the list before its candidate is told, so every pass shortens the list and
    // the loop ends. m_pParent is null by now, so the candidate's callback to setParentSelectable
    // returns at once.
    while (!m_pPossibleParentList.isEmpty()) {
        ISelectable* candidate = m_pPossibleParentList.takeLast();
        if (CSelectable* own = selectableOf(candidate))
            own->removeChildSelectable(this);
    }
    // The child is taken off the list first; when it drops its parent it calls
    // removeChildSelectable on this object, which then finds nothing left to remove.
    while (!m_pChildList.isEmpty()) {
        if (IItemSelectable* child = itemSelectable(m_pChildList.takeLast()))
            child->setParentSelectable(nullptr, false);
    }
    // Passing true leaves the child marked as detached even without a parent, whereas the loop
    // above clears that mark.
    while (!m_pDetachedChildList.isEmpty()) {
        if (IItemSelectable* child = itemSelectable(m_pDetachedChildList.takeLast()))
            child->setParentSelectable(nullptr, true);
    }
    // The loop runs over a copy, so it stays valid even if a call on a drawable changes
    // m_pDrawableList. The back pointer is cleared because a drawable may outlive this object
    // until its scheduled deletion.
    const QVector<CDrawable*> drawables = m_pDrawableList;
    for (CDrawable* drawable : drawables) {
        drawable->startDelete();
        drawable->setSelectable(nullptr);
    }
    m_pDrawableList.clear();
}

// The item is looked up by id on every call and no pointer to it is kept, so a closed simulation
// gives null and not a dangling pointer. An item id of -1 stands for no item.
CItem* CSelectable::findItem() const
{
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    return simulation && m_nItemId != -1 ? simulation->getItem(m_nItemId, -1) : nullptr;
}

// The key is the address held in kind, not its text, so a kind must pass the same pointer each
// time to find its stored pack. The lock is held while fill runs and is not recursive: a fill that
// called startParameters again would deadlock.
void CSelectable::startParameters(const char* kind, qint64 variant, const std::function<void()>& fill)
{
    static QMutex lock;
    static QHash<QPair<quintptr, qint64>, CDataPack> started;
    const QMutexLocker locked(&lock);
    const QPair<quintptr, qint64> key(quintptr(kind), variant);
    const auto found = started.constFind(key);
    if (found == started.constEnd()) {
        fill();
        // The entry is made only after fill has run, and it stays for the life of the program. Its
        // parent is cleared so that the stored pack does not refer to the surroundings of the
        // first selectable.
        CDataPack& first = started[key];
        first = *this;
        first.setParent(nullptr);
        return;
    }
    // The qualified name matters: plain m_pParent is the hierarchy parent of this class, which
    // hides the data pack's own parent. That one is kept across the assignment below, since the
    // stored pack has none.
    CDataPack* const parent = CDataPack::m_pParent;
#ifndef QT_NO_DEBUG
    fill();
    Q_ASSERT(CDataPack::saveToByteArray() == found->CDataPack::saveToByteArray() &&
             getIsChanged() == found->getIsChanged());
#endif
    CDataPack::operator=(*found);
    CDataPack::m_pParent = parent;
}

void CSelectable::resetSelectableIdCounter()
{
    // Selectables still alive keep their ids, so a reset while some exist would let new ones
    // repeat them.
    g_nSelectableId = 0;
}

// Clearing the flag also stops the destructor from unregistering a second time and
// setParentSelectable from announcing this selectable. Only its own drawables are taken out, not
// those of children, and setting it valid again does not put them back.
void CSelectable::setIsValid(bool valid)
{
    m_bRegistered = valid;
    // Removed on its way to deletion: its drawings leave the views now, not when it is deleted,
    // so that the redraw right after the removal no longer shows them.
    if (!valid)
        for (CDrawable* drawable : m_pDrawableList)
            DrawableManager()->removeDrawable(drawable);
}

// Entries are stored in list order without any name or id, so loading relies on the drawables
// standing in the same order. Two drawables give the count 2 followed by two entries.
QByteArray CSelectable::saveDispToByteArray() const
{
    QVector<QByteArray> parts;
    parts.reserve(m_pDrawableList.size());
    for (const CDrawable* drawable : m_pDrawableList)
        parts.append(drawable->saveDispToByteArray());
    return CByteWriter::countedParts(parts);
}

// Each drawable writes straight into the shared writer, which spares the temporary array per
// drawable that saveDispToByteArray builds.
void CSelectable::writeDispTo(CByteWriter& writer) const
{
    const int start = writer.beginArray();
    writer << qint64(m_pDrawableList.size());
    for (const CDrawable* drawable : m_pDrawableList)
        drawable->writeDispTo(writer);
    writer.endArray(start);
    // The bytes from start onwards must equal the other form, so a class that overrides one of the
    // two methods has to override both. fromRawData compares in place without copying.
    Q_ASSERT(!writer.ok() || QByteArray::fromRawData(writer.bytes().constData() + start, writer.bytes().size() - start) ==
                                 saveDispToByteArray());
}

bool CSelectable::loadDispFromByteArray(const QByteArray& bytes, double version)
{
    // Every entry is read before any drawable is touched; the count must be the
    // drawables' own, so nothing is allocated from what the bytes claim.
    CByteReader reader(bytes);
    qint64 count = 0;
    if (!reader.read(count) || count != m_pDrawableList.size())
        return false;
    QVector<QByteArray> entries(m_pDrawableList.size());
    for (QByteArray& entry : entries) {
        if (!reader.read(entry))
            return false;
    }
    // Bytes this selectable writes now change nothing: each entry is what its drawable writes,
    // compared until the first that differs. A selectable new from a model load takes the bytes
    // without the comparison; with assertions on, what it wrote before is checked to come back
    // when the bytes were those.
    const auto isShown = [&] {
        // Bytes left over after the last entry count as a difference, so they are never taken for
        // what is shown.
        bool same = reader.atEnd();
        for (int i = 0; same && i < m_pDrawableList.size(); ++i)
            same = !entries.at(i).isNull() && entries.at(i) == m_pDrawableList.at(i)->saveDispToByteArray();
        return same;
    };
#ifndef QT_NO_DEBUG
    const bool fresh = CNewFromLoadScope::active();
    // Evaluated even inside a load scope, because the assertion after the loop needs to know
    // whether the bytes were already shown.
    const bool shown = isShown();
    if (shown && !fresh)
        return true;
#else
    // The scope is tested first, so a fresh selectable does not pay for writing out every
    // drawable.
    if (!CNewFromLoadScope::active() && isShown())
        return true;
#endif
    for (int i = 0; i < m_pDrawableList.size(); ++i) {
        if (!m_pDrawableList.at(i)->loadDispFromByteArray(entries.at(i), version))
            return false;
    }
#ifndef QT_NO_DEBUG
    Q_ASSERT(!shown || isShown());
#endif
    return true;
}

// Neither the selectable id nor the view id is written, so a copy in another view can give the
// same bytes.
QByteArray CSelectable::saveIdentification() const
{
    const CItem* item = findItem();
    CByteWriter writer;
    writer << getMask() << (item ? item->saveIdentification() : QByteArray());
    return writer.bytes();
}

bool CSelectable::isMatchIdentification(const QByteArray& bytes) const
{
    CByteReader reader(bytes);
    qint64 mask = 0;
    QByteArray itemBytes;
    if (!reader.read(mask) || mask != getMask() || !reader.read(itemBytes))
        return false;
    // Stays -1 when the bytes name no item or the simulation is not found, which then matches only
    // a selectable whose own item id is -1. For example, bytes with mask 4 and empty item bytes
    // fit a selectable of mask 4 and item id -1, but not one with item id 7.
    qint64 matched = -1;
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (simulation && !itemBytes.isEmpty())
        matched = simulation->searchItem(itemBytes);
    return matched == m_nItemId;
}

void CSelectable::copySelectableData(const ISelectable* other)
{
    if (!other)
        return;
    setIsMainSelectable(other->getIsMainSelectable());
    if (const CSelectable* source = dynamic_cast<const CSelectable*>(other)) {
        setStatusbarString(source->getStatusbarString());
        setIsSupportAnnotationColormap(source->getIsSupportAnnotationColormap());
        // A copy is cut, searched and integrated as its source is (the item set that on the source);
        // a flag it has already is not written, so that the copy keeps sharing its kind's parameters.
        const auto take = [this, source](bool (CSelectable::*get)() const, void (CSelectable::*set)(bool)) {
            if ((this->*get)() != (source->*get)())
                (this->*set)((source->*get)());
        };
        take(&CSelectable::getCanCalculatePlaneIntersection, &CSelectable::setCanCalculatePlaneIntersection);
        take(&CSelectable::getCanCalculateISOSurface, &CSelectable::setCanCalculateISOSurface);
        take(&CSelectable::getCanCalculateScalarExtreme, &CSelectable::setCanCalculateScalarExtreme);
        take(&CSelectable::getCanIntegrateScalar, &CSelectable::setCanIntegrateScalar);
        take(&CSelectable::getCanIntegrateForce, &CSelectable::setCanIntegrateForce);
    }
    // The mask goes last because its change is signalled: a directly connected slot then already
    // finds the copied flags and texts.
    setMask(other->getMask());
}

// The ids are turned into identification bytes and looked up again in this view, since a copy has
// a selectable id of its own.
QVector<qint64> CSelectable::getCopiesInView(const QVector<qint64>& selectableIds) const
{
    CSelectableManager* manager = SelectableManager();
    return manager->getSelectableFromIdentification(manager->saveSelectableIdentification(selectableIds), m_nViewId,
                                                    m_nSimulationId);
}

// Hierarchy.

bool CSelectable::closesCycle(const ISelectable* parent, const ISelectable* child)
{
    // The links above parent form a chain (every link is checked when made);
    // the visited list only bounds the walk.
    QVarLengthArray<const ISelectable*, 8> visited;
    // With A above B above C, a request to hang A under C walks C, B, A and finds A, so it is
    // refused. Only actual parents are followed, not possible ones.
    for (const ISelectable* above = parent; above && !visited.contains(above);) {
        if (above == child)
            return true;
        visited.append(above);
        // An object without the hierarchy interface has no known parent and ends the walk as the
        // top of the chain.
        const IItemSelectable* links = dynamic_cast<const IItemSelectable*>(above);
        above = links ? links->getParentSelectable() : nullptr;
    }
    return false;
}

ISelectable* CSelectable::getParentSelectable() const
{
    return m_pParent;
}

// Either end may start a link. From here, m_pParent is set, the parent's addChildSelectable
// appends this selectable and calls back, and the callback returns because the parent is already
// the present one. For the same reason, asking for the present parent again changes nothing, even
// with another detached value. A refused cycle is silent.
void CSelectable::setParentSelectable(ISelectable* parent, bool detached)
{
    if (parent == this || parent == m_pParent)
        return;
    if (parent && closesCycle(parent, this))
        return;
    SceneRevision::touch();
    setIsDetachedFromParent(detached);
    if (ISelectable* old = m_pParent) {
        // Cleared before the old parent is told, because removeChildSelectable calls back with a
        // null parent. The callback then returns at once; otherwise it would reset the detached
        // flag set just above and announce a state in between.
        m_pParent = nullptr;
        if (CSelectable* own = selectableOf(old))
            own->removeChildSelectable(this);
    }
    m_pParent = parent;
    if (parent) {
        if (IItemSelectable* links = itemSelectable(parent))
            links->addChildSelectable(this, detached);
    }
    // One removed on its way to deletion (its parent going before it) was announced gone already.
    if (!m_bDestroying && m_bRegistered)
        SelectableManager()->updateSelectable(this);
}

bool CSelectable::getIsDetachedFromParent() const
{
    return m_bDetachedFromParent;
}

// Sets the mark alone and does not move this selectable between its parent's two child lists. The
// mark governs the walk up in getSelectableAbove, the lists govern the walks down.
void CSelectable::setIsDetachedFromParent(bool detached)
{
    SceneRevision::touch();
    m_bDetachedFromParent = detached;
}

QVector<ISelectable*> CSelectable::getPossibleParentList() const
{
    return m_pPossibleParentList;
}

// The candidate also becomes the actual parent, since its addChildSelectable calls
// setParentSelectable here. Adding A and then B leaves both listed, but m_pParent is B and A no
// longer has this selectable among its children.
void CSelectable::addPossibleParent(ISelectable* candidate)
{
    if (!candidate || m_pPossibleParentList.contains(candidate) || closesCycle(candidate, this))
        return;
    SceneRevision::touch();
    m_pPossibleParentList.append(candidate);
    if (IItemSelectable* links = itemSelectable(candidate))
        links->addChildSelectable(this, false);
}

// If the candidate is also the present parent, this selectable ends up with no parent; the
// remaining candidates are not tried in its place. If it is not, the present parent stays.
void CSelectable::removePossibleParent(ISelectable* candidate)
{
    if (!m_pPossibleParentList.removeOne(candidate))
        return;
    SceneRevision::touch();
    if (CSelectable* own = selectableOf(candidate))
        own->removeChildSelectable(this);
}

QVector<ISelectable*> CSelectable::getChildList() const
{
    return m_pChildList;
}

void CSelectable::addChildSelectable(ISelectable* child, bool detached)
{
    if (!child || child == this || closesCycle(this, child))
        return;
    QVector<ISelectable*>& list = detached ? m_pDetachedChildList : m_pChildList;
    // This test ends the mutual calls when the link was started by the child's
    // setParentSelectable.
    if (list.contains(child))
        return;
    SceneRevision::touch();
    // Appended before the child is told, so that its call back into this method finds the entry
    // and stops.
    list.append(child);
    if (IItemSelectable* links = itemSelectable(child))
        links->setParentSelectable(this, detached);
}

// The entry is removed before the child is told, so the child's own call back to this method finds
// nothing more to do. The scene revision is touched even when the child was in neither list.
void CSelectable::removeChildSelectable(ISelectable* child)
{
    SceneRevision::touch();
    if (m_pChildList.removeOne(child)) {
        if (IItemSelectable* links = itemSelectable(child))
            links->setParentSelectable(nullptr, false);
    }
    if (m_pDetachedChildList.removeOne(child)) {
        if (IItemSelectable* links = itemSelectable(child))
            links->setParentSelectable(nullptr, false);
    }
}

QVector<ISelectable*> CSelectable::getSelectableAbove(qint64 mask, bool force)
{
    QVector<ISelectable*> list;
    // Every bit of the own mask must be present in the asked one: an own mask of 4 fits 6 (4 & 6 =
    // 4), but 5 does not (5 & 6 = 4). An own mask of 0 fits any.
    if (mask == -1 || (getMask() & mask) == getMask())
        list.append(this);
    if (!force && m_bDetachedFromParent)
        return list;
    // Force is passed on as true, so only a detached link at the starting selectable can stop the
    // walk; detached links higher up are crossed.
    if (m_pParent)
        list += m_pParent->getSelectableAbove(mask, true);
    // With -1 each ancestor adds its possible parents too, ahead of those of this selectable. A
    // parent that is also listed as possible appears twice, so callers must allow for duplicates.
    if (mask == -1)
        list += m_pPossibleParentList;
    return list;
}

QVector<CDrawable*> CSelectable::getDrawableList(bool withDetached) const
{
    // A selectable that reaches no other shares its own list.
    if (m_pChildList.isEmpty() && (!withDetached || m_pDetachedChildList.isEmpty()))
        return m_pDrawableList;
    QVector<CDrawable*> list;
    for (const CSelectable* selectable : getReachedSelectables(withDetached))
        list += selectable->m_pDrawableList;
    return list;
}

// Goes depth first, each selectable before what hangs below it. The recursion ends because links
// that close a cycle are refused. A child that is not a CSelectable is left out together with
// everything below it.
QVector<const CSelectable*> CSelectable::getReachedSelectables(bool withDetached) const
{
    QVector<const CSelectable*> list{this};
    for (ISelectable* child : m_pChildList) {
        if (const CSelectable* own = selectableOf(child))
            list += own->getReachedSelectables(withDetached);
    }
    if (withDetached) {
        for (ISelectable* child : m_pDetachedChildList) {
            if (const CSelectable* own = selectableOf(child))
                list += own->getReachedSelectables(true);
        }
    }
    return list;
}

// Flags and texts.

bool CSelectable::getIsMainSelectable() const
{
    // Kept in the data pack under this text, so getter and setter must spell the key alike; the
    // same holds for the other parameters below.
    return getParameterBool(QStringLiteral("IsMainSelectable"), false);
}

void CSelectable::setIsMainSelectable(bool main)
{
    setParameter(QStringLiteral("IsMainSelectable"), main, false);
}

bool CSelectable::getIsSelected() const
{
    return m_bSelected;
}

void CSelectable::setIsSelected(bool selected)
{
    // Only a real change touches the selection revision. Unlike highlighting, selecting sends no
    // notice to the manager from here.
    if (selected != m_bSelected)
        SceneRevision::touchSelection(this);
    m_bSelected = selected;
}

bool CSelectable::getIsHighlighted() const
{
    return m_bHighlighted;
}

void CSelectable::setIsHighlighted(bool highlighted)
{
    if (highlighted == m_bHighlighted)
        return;
    SceneRevision::touchSelection(this);
    // Stored before the manager is told, so whoever reacts reads the new state.
    m_bHighlighted = highlighted;
    SelectableManager()->highlightChanged(this);
}

void CSelectable::doubleClicked()
{
    emit SelectableManager()->SignalSelectableDoubleClicked(static_cast<ISelectable*>(this));
}

// Without a stored order the item id serves as the order, and it follows later changes of that id.
qint64 CSelectable::getItemOrder() const
{
    return getParameterInt(QStringLiteral("ItemOrder"), m_nItemId);
}

void CSelectable::setItemOrder(qint64 order)
{
    setParameter(QStringLiteral("ItemOrder"), order, m_nItemId);
}

QString CSelectable::getStatusbarString() const
{
    return getParameterString(QStringLiteral("StatusbarString"), QString());
}

void CSelectable::setStatusbarString(const QString& text)
{
    setParameter(QStringLiteral("StatusbarString"), text, QString());
}

void CSelectable::setColumnCount(qint64 count)
{
    setParameter(QStringLiteral("ColumnCount"), count, 1LL);
}

qint64 CSelectable::getColumnCount() const
{
    return getParameterInt(QStringLiteral("ColumnCount"), 1);
}

QString CSelectable::getColumnText(qint64 column) const
{
    // Column 0 is kept as "Column0", column 1 as "Column1". The index is not checked against the
    // column count, and a column never set reads as an empty text.
    return getParameterString(QString("Column%1").arg(column), QString());
}

void CSelectable::setColumnText(qint64 column, const QString& text)
{
    setParameter(QString("Column%1").arg(column), text, QString());
}

QString CSelectable::getLabel() const
{
    // The two-argument form fills both places in one pass, so a "%2" inside the first text is not
    // replaced. An empty second text leaves a trailing space.
    return QStringLiteral("%1 %2").arg(getColumnText(0), getColumnText(1));
}

// Masks and ids.

qint64 CSelectable::getMask() const
{
    return m_nMask;
}

void CSelectable::setMask(qint64 mask)
{
    if (mask == m_nMask)
        return;
    m_nMask = mask;
    // Emitted after the new mask is stored and only for a real change, so a slot that sets the
    // same mask again does not loop.
    emit SelectableManager()->SignalSelectableMaskChanged(this);
}

qint64 CSelectable::getBaseMask() const
{
    return getParameterInt(QStringLiteral("BaseMask"), 0);
}

void CSelectable::setBaseMask(qint64 mask)
{
    setParameter(QStringLiteral("BaseMask"), mask, 0LL);
}

void CSelectable::setUnifyType(qint64 type)
{
    setParameter(QStringLiteral("UnifyType"), type, -1LL);
}

qint64 CSelectable::getUnifyType() const
{
    return getParameterInt(QStringLiteral("UnifyType"), -1);
}

// Copies to the selectables that the manager lists for the same view, simulation and mask,
// provided they carry the same unify type; a type of -1 means it belongs to no group. Every setter
// gets false, so the detached children of the receivers keep their display.
void CSelectable::unifyToSelectable() const
{
    const qint64 type = getUnifyType();
    if (type == -1)
        return;
    const DisplayType_e displayType = getDisplayType();
    const QVector<ISelectable*> list =
        SelectableManager()->getSelectableList(m_nViewId, m_nSimulationId, getMask(), false);
    for (ISelectable* entry : list) {
        CSelectable* other = selectableOf(entry);
        if (!other || other == this || other->getUnifyType() != type)
            continue;
        other->setDisplayType(displayType, false);
        other->setScalarVariable(getScalarVariable(), false);
        // The local range is unbound before the colormap is handed over, so that the receiver uses
        // the range that comes with it.
        other->setBindColormapToLocalRange(false, false);
        // The vector settings are passed on only when vectors are displayed; otherwise the
        // receivers keep theirs.
        if (displayType == DisplayType_Vector) {
            other->setVectorVariable(getVectorVariable(), false);
            other->setVectorHeadScale(getVectorHeadScale(), false);
            other->setVectorBodyScale(getVectorBodyScale(), false);
            other->setVectorPlane(getVectorPlane(), false);
            other->setVectorSkip(getVectorSkip(), false);
        }
        other->setColormap(getColormap(), false);
        other->setWireframeColor(getWireframeColor(), false);
        other->setShadeColor(getShadeColor(), false);
        other->setGeometricColor(getGeometricColor(), false);
        other->setLineThickness(getLineThickness(), false);
    }
    // The views are refreshed once after the loop, not once per receiver.
    if (const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId))
        simulation->refreshViews();
}

qint64 CSelectable::getBaseDataDockMask() const
{
    return getParameterInt(QStringLiteral("BaseDataDockMask"), 0);
}

void CSelectable::setBaseDataDockMask(qint64 mask)
{
    setParameter(QStringLiteral("BaseDataDockMask"), mask, 0LL);
}

qint64 CSelectable::getSimulationId() const
{
    return m_nSimulationId;
}

// Only stores the id: neither the manager nor the drawables hear of it, unlike a change of view.
void CSelectable::setSimulationId(qint64 simulationId)
{
    m_nSimulationId = simulationId;
}

qint64 CSelectable::getViewId() const
{
    return m_nViewId;
}

void CSelectable::setViewId(qint64 viewId)
{
    if (viewId == m_nViewId)
        return;
    m_nViewId = viewId;
    // The list includes the drawables of attached children, so these move along, but the
    // children's own view ids stay as they are. The drawables of detached children are not moved.
    for (CDrawable* drawable : getDrawableList(false))
        DrawableManager()->moveDrawable(drawable, viewId);
}

qint64 CSelectable::getItemId() const
{
    return m_nItemId;
}

void CSelectable::setItemId(qint64 itemId)
{
    if (m_nItemId == itemId)
        return;
    m_nItemId = itemId;
    // The manager is asked directly because m_bRegistered is true from construction on, even
    // before the selectable has been added.
    if (SelectableManager()->isFound(this))
        SelectableManager()->itemIdChanged(this);
}

qint64 CSelectable::getSelectableId() const
{
    return m_nSelectableId;
}

void CSelectable::setSelectableId(qint64 selectableId)
{
    // The id counter is not moved on, so the caller has to keep the id distinct from those the
    // constructor hands out.
    m_nSelectableId = selectableId;
}

bool CSelectable::getIsFlagB() const
{
    return m_bFlagB;
}

void CSelectable::setIsFlagB(bool flag)
{
    m_bFlagB = flag;
}

QIcon CSelectable::getIcon() const
{
    return QIcon();
}

void CSelectable::refresh()
{
    // Drawables of attached children are marked too, those of detached children are not.
    for (CDrawable* drawable : getDrawableList(false))
        drawable->setAllOutdated();
}

// Capability flags and data filters.

QVector<qint64> CSelectable::getAnalyzeDataFilterList() const
{
    // qint64 is long long in Qt, so this default has the same type as the list returned.
    return getParameterIntList(QStringLiteral("AnalyzeDataFilterList"), QVector<long long>());
}

void CSelectable::setAnalyzeDataFilterList(const QVector<qint64>& list)
{
    setParameter(QStringLiteral("AnalyzeDataFilterList"), list, QVector<long long>());
}

bool CSelectable::getCanCalculatePlaneIntersection() const
{
    // False unless set: a kind of selectable has to opt in to being cut, as to each of the
    // capabilities below.
    return getParameterBool(QStringLiteral("CanCalculatePlaneIntersection"), false);
}

void CSelectable::setCanCalculatePlaneIntersection(bool can)
{
    // Writes without comparing with the present value, which is why copySelectableData checks for
    // a difference before it calls this or the four capability setters that follow.
    setParameter(QStringLiteral("CanCalculatePlaneIntersection"), can, false);
}

bool CSelectable::getCanCalculateISOSurface() const
{
    return getParameterBool(QStringLiteral("CanCalculateISOSurface"), false);
}

void CSelectable::setCanCalculateISOSurface(bool can)
{
    setParameter(QStringLiteral("CanCalculateISOSurface"), can, false);
}

bool CSelectable::getCanCalculateScalarExtreme() const
{
    return getParameterBool(QStringLiteral("CanCalculateScalarExtreme"), false);
}

void CSelectable::setCanCalculateScalarExtreme(bool can)
{
    setParameter(QStringLiteral("CanCalculateScalarExtreme"), can, false);
}

bool CSelectable::getCanIntegrateScalar() const
{
    // Independent of the force flag below, so a selectable may offer one integral without the
    // other.
    return getParameterBool(QStringLiteral("CanIntegrateScalar"), false);
}

void CSelectable::setCanIntegrateScalar(bool can)
{
    setParameter(QStringLiteral("CanIntegrateScalar"), can, false);
}

bool CSelectable::getCanIntegrateForce() const
{
    return getParameterBool(QStringLiteral("CanIntegrateForce"), false);
}

void CSelectable::setCanIntegrateForce(bool can)
{
    setParameter(QStringLiteral("CanIntegrateForce"), can, false);
}

bool CSelectable::getIsSupportAnnotationColormap() const
{
    return getParameterBool(QStringLiteral("IsSupportAnnotationColormap"), false);
}

void CSelectable::setIsSupportAnnotationColormap(bool support)
{
    setParameter(QStringLiteral("IsSupportAnnotationColormap"), support, false);
}
