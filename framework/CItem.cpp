/*
 * Keeps the identity, settings and tree links of one simulation item, turns them into bytes and
 * back, and looks after the selectables that show the item in the views. Parent, child and
 * dependant links are stored as ids among the pack's parameters and looked up through the
 * simulation when needed, so an id may find no item and the lookups are checked for null. The two
 * sides of a parent link are kept in step by addChild, removeChild and setParentId calling each
 * other; they store their own side before calling across, which ends the recursion. The main
 * selectables of a view are linked to mirror the item tree.
 */
#include "framework/CItem.h"

#include "core/ByteArrayViews.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/DataPackBytes.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IItemSelectable.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "framework/ISimulation.h"

#include <QSet>

#include <algorithm>

namespace
{
const char* const g_sParentIdKey = "#ParentId";
const char* const g_sChildIdListKey = "#ChildIdList";
const char* const g_sDependedItemIdListKey = "#DependedItemIdList";
// Passed as the third argument wherever the parent id is written, whereas getParentId passes -1
// when reading. In this code -1 is the value that means no parent.
const qint64 g_nParentIdWriteDefault = 999999;

// Items whose recursive walks are under way on this thread; a stored id list
// that leads back to one of them ends the walk instead of looping.
thread_local QSet<const CItem*> t_EntityWalk;
// Kept apart from the identification walk, so that asking for an identification in the middle of a
// transform is not cut short by the transform's marks.
thread_local QSet<const CItem*> t_TransformWalk;

// Marks an item as visited for the life of a walk step.
class CWalkGuard
{
public:
    CWalkGuard(QSet<const CItem*>& walk, const CItem* item) : m_Walk(walk), m_pItem(item)
    {
        m_bEntered = !walk.contains(item);
        if (m_bEntered)
            walk.insert(item);
    }
    ~CWalkGuard()
    {
        // Only the guard that placed the mark takes it away. In a walk A, B, A the second guard on
        // A did not enter; if it removed the mark, A would look unvisited while its outer call was
        // still running.
        if (m_bEntered)
            m_Walk.remove(m_pItem);
    }
    // False when the item was already being walked.
    bool entered() const { return m_bEntered; }

private:
    QSet<const CItem*>& m_Walk;
    const CItem* m_pItem;
    bool m_bEntered = false;
};
}

CItem::CItem() = default;

CItem::~CItem()
{
    // The derived parts are already destroyed here, so a virtual call on this item during the
    // removal reaches CItem's own version. The item still has its ids, which the lookup of its
    // selectables needs.
    removeAllSelectables();
}

ISimulation* CItem::getSimulation() const
{
    // Looked up afresh by id on each call, so the item holds no pointer that could outlive the
    // simulation. Callers must expect null.
    return SimulationManager()->getSimulation(m_nSimulationId);
}

void CItem::reportNoSimulation()
{
    Prompt().message(nullptr, PromptCritical, "Item Error", "Item is not inside any simulation", PromptButton::Ok);
}

void CItem::copyData(const CDataPack* other)
{
    // The copy goes through the byte form, so what the base form leaves out, such as the grid
    // status and the cached identifications, is not carried over. Copying an item onto itself is
    // skipped.
    if (other && other != this)
        loadFromByteArray(other->saveToByteArray(), -1);
}

QByteArray CItem::saveToByteArray() const
{
    CByteWriter writer;
    // The tables are framed as one byte array field, which lets loadFromByteArray fetch the whole
    // pack with a single read and hand it to CDataPack.
    const int pack = writer.beginArray();
    writeTables(writer);
    writer.endArray(pack);
    // These six numbers are read back by position into ids[0] to ids[5], so their order is part of
    // the format. A change here needs the same change in loadFromByteArray.
    writer << m_nSimulationId << m_nId << m_nInnerId << m_nItemType << m_nItemKind << m_nMask;
    writer << qint32(m_sNameList.size());
    for (const QString& name : m_sNameList)
        writer << name;
    writer << m_nOccurrenceCount;
    writer << m_GridDimension.i << m_GridDimension.j << m_GridDimension.k;
    return writer.bytes();
}

bool CItem::loadFromByteArray(QByteArray bytes, double version)
{
    CByteReader reader(bytes);
    QByteArray pack;
    // Everything is read into locals first and assigned to the members at the end. A failed read
    // at any point, even in the last grid dimension, therefore returns with the item untouched.
    // The order is simulation id, id, inner id, type, kind, mask.
    qint64 ids[6] = {0, 0, 0, 0, 0, 0};
    qint32 nameCount = 0;
    if (!reader.read(pack))
        return false;
    for (qint64& id : ids)
        if (!reader.read(id))
            return false;
    if (!reader.readCount(nameCount, 4))
        return false;
    QStringList names;
    for (qint32 i = 0; i < nameCount; ++i) {
        QString name;
        if (!reader.read(name))
            return false;
        names.append(name);
    }
    qint64 occurrenceCount = 0;
    qint64 dimension[3] = {0, 0, 0};
    if (!reader.read(occurrenceCount) || !reader.read(dimension[0]) || !reader.read(dimension[1]) ||
        !reader.read(dimension[2]))
        return false;
    // Every field is read; the pack loader leaves the pack as it was when its bytes are damaged.
    if (!CDataPack::loadFromByteArray(pack, version))
        return false;
    // The item belongs to the simulation that holds it, not to the one its bytes were saved from
    // (another that may be open now): the stored simulation id is not taken.
    m_nId = ids[1];
    m_nInnerId = ids[2];
    m_nItemType = ids[3];
    m_nItemKind = ids[4];
    m_nMask = ids[5];
    m_sNameList = names;
    m_nOccurrenceCount = occurrenceCount;
    m_GridDimension = IVector3D(dimension[0], dimension[1], dimension[2]);
    return true;
}

bool CItem::copyItemData(CItem*)
{
    return false;
}

QByteArray CItem::getItemData() const
{
    return QByteArray();
}

void CItem::setIsSimulationClosing(bool closing)
{
    setParameter("IsSimulationClosing", closing, false);
}

bool CItem::getIsSimulationClosing() const
{
    return getParameterBool("IsSimulationClosing", false);
}

QByteArray CItem::saveDispToByteArray(qint64) const
{
    return QByteArray();
}

void CItem::writeDispTo(CByteWriter& writer, qint64 viewId) const
{
    writer << saveDispToByteArray(viewId);
}

bool CItem::loadDispFromByteArray(const QByteArray&, qint64, double)
{
    return true;
}

void CItem::setName(const QString& name, qint64 index)
{
    if (index < 0)
        return;
    // Grows the list until the index exists. Setting index 2 on an empty list appends three empty
    // names and then overwrites the third, leaving occurrences 0 and 1 unnamed.
    while (m_sNameList.size() <= index)
        m_sNameList.append(QString());
    m_sNameList[int(index)] = name;
}

QString CItem::getName(qint64 index) const
{
    return index >= 0 && index < m_sNameList.size() ? m_sNameList.at(int(index)) : QString();
}

void CItem::setIsLinked(bool linked)
{
    setParameter("IsLinked", linked, false);
}

bool CItem::getIsLinked() const
{
    return getParameterBool("IsLinked", false);
}

QString CItem::getFullName() const
{
    QString fullName = getName(0);
    // Stops at the first empty name, even when later occurrences have one. With a count of 4 and
    // the names "A", "B", "", "D" the result is "A @ B".
    for (qint64 i = 1; i < m_nOccurrenceCount; ++i) {
        const QString name = getName(i);
        if (name.isEmpty())
            break;
        fullName += QString(" @ %1").arg(name);
    }
    return fullName;
}

bool CItem::getIsLogVariableVisible(qint64) const
{
    return true;
}

QByteArray CItem::getCompleteIdentification()
{
    return m_baCompleteIdentification;
}

QByteArray CItem::getEntityIdentification()
{
    // A filled cache is returned as it stands. Code that changes what the identification is built
    // from has to clear it, as addChild (without raw) and removeChild do for their own item.
    if (!m_baEntityIdentification.isEmpty())
        return m_baEntityIdentification;
    // Stored child ids could lead back to this item. The inner call then returns an empty
    // identification, which the loop below leaves out, instead of recursing without end.
    CWalkGuard guard(t_EntityWalk, this);
    if (!guard.entered())
        return QByteArray();
    const QVector<qint64> children = getChildIdList(-1, false);
    if (children.isEmpty())
        return m_baEntityIdentification;
    ISimulation* simulation = getSimulation();
    if (!simulation)
        return m_baEntityIdentification;
    // Kept sorted while it is filled, so the result depends on which identifications the children
    // have and not on the order in which the children are stored. Duplicates are kept, since two
    // equal children differ from one.
    QVector<QByteArray> sorted;
    for (qint64 childId : children) {
        CItem* child = simulation->getItem(childId, -1);
        if (!child)
            continue;
        const QByteArray identification = child->getEntityIdentification();
        if (identification.isEmpty())
            continue;
        // Equal identifications go after the ones already there.
        sorted.insert(std::upper_bound(sorted.begin(), sorted.end(), identification), identification);
    }
    // With nothing to combine the cache stays empty, so the next call tries again, for instance
    // once the children have an identification. A list with a count of zero is not stored.
    if (sorted.isEmpty())
        return m_baEntityIdentification;
    CByteWriter writer;
    writer << qint32(sorted.size());
    for (const QByteArray& identification : sorted)
        writer << identification;
    m_baEntityIdentification = writer.bytes();
    return m_baEntityIdentification;
}

void CItem::clearIdentification()
{
    m_baCompleteIdentification.clear();
    m_baEntityIdentification.clear();
}

QByteArray CItem::saveIdentification() const
{
    CByteWriter writer;
    // The order of id, type and full name is the one isMatchIdentification reads.
    writer << m_nId << m_nItemType << getFullName();
    return writer.bytes();
}

bool CItem::isMatchIdentification(const QByteArray& bytes, qint64 idOffset) const
{
    CByteReader reader(bytes);
    qint64 id = 0;
    qint64 shifted = 0;
    // The offset is added to the saved id: bytes saved for id 7 match item 107 when the offset is
    // 100. A sum that does not fit in 64 bits counts as no match. The fields are compared as they
    // are read, so the name is built only when id and type agree.
    if (!reader.read(id) || __builtin_add_overflow(id, idOffset, &shifted) || shifted != m_nId)
        return false;
    qint64 type = 0;
    if (!reader.read(type) || type != m_nItemType)
        return false;
    QString name;
    return reader.read(name) && name == getFullName();
}

bool CItem::getIsContainer() const
{
    return getParameterBool("#IsContainer", false);
}

void CItem::setIsContainer(bool container)
{
    setParameter("#IsContainer", container, false);
}

QString CItem::getDescription() const
{
    return getParameterString("#Description", QString());
}

void CItem::setDescription(const QString& description)
{
    setParameter("#Description", description, QString());
}

qint64 CItem::getGridType() const
{
    return getParameterInt("#GridType", 0);
}

void CItem::setGridType(qint64 type)
{
    setParameter("#GridType", type, qint64(0));
}

DMatrix4x4 CItem::getGridTransform() const
{
    return getParameterMatrix4x4("Grid.Transform", DMatrix4x4());
}

void CItem::setGridTransform(const DMatrix4x4& transform)
{
    setParameter("Grid.Transform", transform, DMatrix4x4());
}

void CItem::setConvert(const IVector3D& convert, bool apply)
{
    setParameter("Grid.Convert", convert, IVector3D(0, 0, 0));
    if (!apply)
        return;
    // Only the value 1 flips a direction; other values are stored but cause no flip. flipDirection
    // does nothing in this class, so the effect comes from overrides.
    if (convert.i == 1)
        flipDirection(0);
    if (convert.j == 1)
        flipDirection(1);
    if (convert.k == 1)
        flipDirection(2);
}

IVector3D CItem::getConvert() const
{
    return getParameterIVector3D("Grid.Convert", IVector3D(0, 0, 0));
}

void CItem::setCellPointTolerance(double tolerance)
{
    setParameter("#CellPointTolerance", tolerance, 999999.0);
}

double CItem::getCellPointTolerance() const
{
    return getParameterDouble(QStringLiteral("#CellPointTolerance"), 0.0);
}

void CItem::transformItem(const CTransform& transform, bool append)
{
    ISimulation* simulation = getSimulation();
    if (!simulation)
        return;
    // Stops a child list that leads back here from transforming without end. The mark lasts only
    // as long as this call, so a later transform of the same item runs in full.
    CWalkGuard guard(t_TransformWalk, this);
    if (!guard.entered())
        return;
    for (qint64 childId : getChildIdList(-1, false))
        if (CItem* child = simulation->getItem(childId, -1))
            child->transformItem(transform, append);
    // Also tells what follows the item's selectables (filters, cuts, panels) that they moved.
    refreshSelectables();
}

void CItem::flipDirection(int)
{
}

void CItem::updateContainerDescription(qint64 childCount)
{
    if (getIsContainer())
        setDescription(QString("%1 Item(s)").arg(childCount));
}

qint64 CItem::getParentId() const
{
    return getParameterInt(g_sParentIdKey, -1);
}

void CItem::setParentId(qint64 parentId, bool raw)
{
    // Besides saving work, this ends the mutual calls: when removeChild on the old parent calls
    // back with -1, the stored id is already -1 and the call returns here.
    if (parentId == getParentId())
        return;
    if (raw) {
        // The raw form writes the id alone: neither the old parent's child list nor the
        // selectables are touched, and the new parent need not exist.
        setParameter(g_sParentIdKey, parentId, g_nParentIdWriteDefault);
        return;
    }
    ISimulation* simulation = getSimulation();
    if (!simulation) {
        reportNoSimulation();
        return;
    }
    const qint64 oldParentId = getParentId();
    if (oldParentId != -1) {
        CItem* oldParent = simulation->getItem(oldParentId, -1);
        // Must come before removeChild. That method calls setParentId(-1) on this item, which
        // would find the old parent still stored and go through the detaching again.
        setParameter(g_sParentIdKey, qint64(-1), g_nParentIdWriteDefault);
        if (oldParent)
            oldParent->removeChild(m_nId);
    }
    // An id that finds no item leaves this item without a parent. The new parent's child list is
    // not extended here; addChild does that and then calls this method, so linking should start
    // from addChild.
    CItem* newParent = simulation->getItem(parentId, -1);
    updateSelectableParent(newParent);
    setParameter(g_sParentIdKey, newParent ? parentId : qint64(-1), g_nParentIdWriteDefault);
}

void CItem::removeFromParent()
{
    ISimulation* simulation = getSimulation();
    if (!simulation) {
        reportNoSimulation();
        return;
    }
    // The parent's removeChild also resets the parent id of this item. If the parent is not found,
    // the stored id stays as it is.
    if (CItem* parent = simulation->getItem(getParentId(), -1))
        parent->removeChild(m_nId);
}

void CItem::collectChildren(qint64 itemType, QVector<qint64>& result, QVector<qint64>& visited) const
{
    if (visited.contains(m_nId))
        return;
    // Marked before the type test, because an item of another type is missing from the result but
    // its children must still be walked, and walked once. Checking the result instead would not
    // stop a cycle of items that the filter leaves out.
    visited.append(m_nId);
    if (itemType == -1 || itemType == m_nItemType)
        result.append(m_nId);
    ISimulation* simulation = getSimulation();
    if (!simulation)
        return;
    for (qint64 childId : getParameterIntList(g_sChildIdListKey, QVector<long long>()))
        if (const CItem* child = simulation->getItem(childId, -1))
            child->collectChildren(itemType, result, visited);
}

QVector<qint64> CItem::getChildIdList(qint64 itemType, bool recursive) const
{
    QVector<qint64> result;
    if (recursive) {
        QVector<qint64> visited;
        collectChildren(itemType, result, visited);
        return result;
    }
    // Ids that find no item are left out, so the answer can be shorter than the stored list, and
    // it is empty outside a simulation. Methods that must see ids of deleted items read the
    // parameter directly.
    ISimulation* simulation = getSimulation();
    if (!simulation)
        return result;
    for (qint64 childId : getParameterIntList(g_sChildIdListKey, QVector<long long>()))
        if (const CItem* child = simulation->getItem(childId, -1))
            if (itemType == -1 || itemType == child->getItemType())
                result.append(childId);
    return result;
}

void CItem::addChild(qint64 childId, bool raw)
{
    QVector<qint64> children = getChildIdList(-1, false);
    if (children.contains(childId))
        return;
    ISimulation* simulation = getSimulation();
    if (!simulation) {
        reportNoSimulation();
        return;
    }
    CItem* child = simulation->getItem(childId, -1);
    if (!child)
        return;
    // The child or one of its descendants is this item: the link would make a cycle.
    if (child->getChildIdList(-1, true).contains(m_nId))
        return;
    children.append(childId);
    // Stored before the child is told, so both sides agree once setParentId returns. That call
    // also takes the child out of its former parent's list. In raw form the child keeps its old
    // parent id, and the selectables and cached identification are left alone.
    setParameter(g_sChildIdListKey, children, QVector<long long>());
    updateContainerDescription(children.size());
    if (raw)
        return;
    child->setParentId(m_nId, false);
    updateSelectableInItemPanel(-1);
    m_baEntityIdentification.clear();
}

void CItem::removeChild(qint64 childId)
{
    // Reads the stored list and not getChildIdList, which would hide the id of an item that is
    // already deleted and so make it impossible to remove.
    QVector<qint64> stored = getParameterIntList(g_sChildIdListKey, QVector<long long>());
    const int position = stored.indexOf(childId);
    if (position < 0)
        return;
    stored.remove(position);
    // Written before the child is detached. For child 5, setParentId(-1) on it calls
    // removeChild(5) here again; that call no longer finds 5 and returns at once.
    setParameter(g_sChildIdListKey, stored, QVector<long long>());
    updateContainerDescription(stored.size());
    // By now the id is gone from the list, so outside a simulation the removal still counts; what
    // is skipped is the child's side, the panel update and the clearing of the cached
    // identification.
    ISimulation* simulation = getSimulation();
    if (!simulation) {
        reportNoSimulation();
        return;
    }
    if (CItem* child = simulation->getItem(childId, -1))
        child->setParentId(-1, false);
    updateSelectableInItemPanel(-1);
    m_baEntityIdentification.clear();
}

void CItem::removeAllChildren(bool raw)
{
    if (raw) {
        // The raw form empties the list alone; the children keep their parent id and the
        // description is not updated.
        setParameter(g_sChildIdListKey, QVector<long long>(), QVector<long long>());
        return;
    }
    // Walks a list taken beforehand, since removeChild rewrites the stored one at each step.
    for (qint64 childId : getChildIdList(-1, false))
        removeChild(childId);
}

bool CItem::readDependedItemIds(const QByteArray& bytes, QVector<qint64>* ids) const
{
    // The pack's bytes are read where they lie, as far as the list.
    CByteReader reader(bytes);
    QByteArray pack;
    static const QString key = QString::fromLatin1(g_sDependedItemIdListKey);
    // The pack is the first field saveToByteArray writes, so nothing has to be skipped to reach
    // it, and the fields after it are not checked here.
    return readByteArray(reader, bytes, true, &pack) && DataPackBytes::readIntList(pack, key, ids);
}

bool CItem::takeDependedItemIds(const QByteArray& bytes)
{
    QVector<qint64> ids;
    // An unchanged list means that any difference lies elsewhere, so false is returned before
    // anything is altered.
    if (!readDependedItemIds(bytes, &ids) || ids == getDependedItemIdList())
        return false;
    setParameter(g_sDependedItemIdListKey, ids, QVector<long long>());
    // Saving again shows whether the list was the sole difference. The new list is already in
    // place when this comparison fails, so the item is then partly updated until the caller loads
    // the bytes whole.
    return saveToByteArray() == bytes;
}

QVector<qint64> CItem::getDependedItemIdList() const
{
    return getParameterIntList(g_sDependedItemIdListKey, QVector<long long>());
}

void CItem::addDependedItemId(qint64 id)
{
    QVector<qint64> list = getDependedItemIdList();
    // Keeps the ids unique, which is why removeDependedItemId can stop at the first match.
    if (list.contains(id))
        return;
    list.append(id);
    setParameter(g_sDependedItemIdListKey, list, QVector<long long>());
}

void CItem::removeDependedItemId(qint64 id)
{
    QVector<qint64> list = getDependedItemIdList();
    const int position = list.indexOf(id);
    if (position < 0)
        return;
    list.remove(position);
    setParameter(g_sDependedItemIdListKey, list, QVector<long long>());
}

void CItem::notifyDependedItems(DependChange_e change)
{
    ISimulation* simulation = getSimulation();
    if (!simulation)
        return;
    // The loop runs over a copy of the list, so a dependant may add or remove itself while it is
    // being told. Passing the news on to further items is left to depandedChanged.
    for (qint64 id : getDependedItemIdList())
        if (CItem* item = simulation->getItem(id, -1))
            item->depandedChanged(m_nId, change);
}

void CItem::depandedChanged(qint64, DependChange_e)
{
}

void CItem::itemIdDeleted(qint64 id)
{
    removeChild(id);
    // Tested after removeChild and against the stored id, so it works even when the deleted parent
    // can no longer be looked up.
    if (id == getParentId())
        setParentId(-1, false);
    removeDependedItemId(id);
}

void CItem::itemIdsDeleted(const QVector<qint64>& ids, const QSet<qint64>&)
{
    for (qint64 id : ids)
        itemIdDeleted(id);
}

bool CItem::getIsNamingAnyOf(const QSet<qint64>& idSet) const
{
    if (idSet.contains(getParentId()))
        return true;
    // Reads the stored ids directly: getChildIdList drops those whose item is not found, and the
    // answer would then be false for children already deleted.
    for (qint64 child : getParameterIntList(g_sChildIdListKey, QVector<long long>()))
        if (idSet.contains(child))
            return true;
    for (qint64 depended : getDependedItemIdList())
        if (idSet.contains(depended))
            return true;
    return false;
}

void CItem::forgetItemIds(const QSet<qint64>& idSet)
{
    // Each loop walks a list read once at its start, while the remove calls rewrite the stored
    // one. An id in the set that this item does not name costs nothing, unlike in itemIdsDeleted,
    // which goes through itemIdDeleted for each id.
    for (qint64 child : getParameterIntList(g_sChildIdListKey, QVector<long long>()))
        if (idSet.contains(child))
            removeChild(child);
    if (idSet.contains(getParentId()))
        setParentId(-1, false);
    for (qint64 depended : getDependedItemIdList())
        if (idSet.contains(depended))
            removeDependedItemId(depended);
}

void CItem::applyIdOffset(qint64 offset)
{
    if (offset == 0)
        return;
    // The additions are unchecked, so canApplyIdOffset must have answered true for the same
    // offset. The lists are written as parameters and not through addChild or setParentId, because
    // the shifted ids may not belong to any item yet.
    m_nId += offset;
    QVector<qint64> children = getParameterIntList(g_sChildIdListKey, QVector<long long>());
    for (qint64& id : children)
        id += offset;
    setParameter(g_sChildIdListKey, children, QVector<long long>());
    const qint64 parentId = getParentId();
    // -1 means no parent and must stay -1. With an offset of 1000, parent 2 becomes 1002, while a
    // parentless item stays parentless instead of pointing at 999.
    if (parentId != -1)
        setParameter(g_sParentIdKey, parentId + offset, g_nParentIdWriteDefault);
    QVector<qint64> depended = getDependedItemIdList();
    for (qint64& id : depended)
        id += offset;
    setParameter(g_sDependedItemIdListKey, depended, QVector<long long>());
}

bool CItem::canApplyIdOffset(qint64 offset) const
{
    // Collects the same ids applyIdOffset shifts, again leaving out a parent of -1. An id kept by
    // a derived class is not seen here.
    QVector<qint64> ids = getParameterIntList(g_sChildIdListKey, QVector<long long>());
    ids += getDependedItemIdList();
    ids.append(m_nId);
    if (getParentId() != -1)
        ids.append(getParentId());
    qint64 shifted = 0;
    for (qint64 id : ids)
        if (__builtin_add_overflow(id, offset, &shifted))
            return false;
    return true;
}

QString CItem::getGridAbsoluteFileName() const
{
    return getParameterString("Grid.AbsoluteFileName", QString());
}

void CItem::setGridAbsoluteFileName(const QString& name)
{
    setParameter("Grid.AbsoluteFileName", name, QString());
}

QString CItem::getGridRelativeFileName() const
{
    return getParameterString("Grid.RelativeFileName", QString());
}

void CItem::setGridRelativeFileName(const QString& name)
{
    setParameter("Grid.RelativeFileName", name, QString());
}

QString CItem::getGridRemoteFileName() const
{
    return getParameterString("Grid.RemoteFileName", QString());
}

void CItem::setGridRemoteFileName(const QString& name)
{
    setParameter("Grid.RemoteFileName", name, QString());
}

// Selectables: one main selectable per view, linked like the item tree.

QVector<ISelectable*> CItem::selectables(qint64 viewId, qint64 mask) const
{
    // An item without an id owns none: item -1 names the selectables of no item.
    if (m_nId == -1)
        return QVector<ISelectable*>();
    return SelectableManager()->getItemSelectableList(viewId, m_nSimulationId, m_nId, mask);
}

QVector<qint64> CItem::viewIds() const
{
    return SimulationManager()->getSimulationViewIdList(m_nSimulationId);
}

void CItem::refreshSelectables() const
{
    // The list is taken once for both loops. Announcing one selectable may remove another, hence
    // the isFound test before each update, so that a pointer the manager has dropped is not passed
    // on.
    const QVector<ISelectable*> own = selectables(-1, -1);
    for (ISelectable* selectable : own)
        if (IItemSelectable* s = itemSelectable(selectable))
            s->refresh();
    // What is made from the item (cuts, iso-surfaces, extremes) hears of the change from its selectables.
    for (ISelectable* selectable : own)
        if (SelectableManager()->isFound(selectable))
            SelectableManager()->updateSelectable(selectable);
}

ISelectable* CItem::getMainSelectable(qint64 viewId) const
{
    for (ISelectable* selectable : selectables(viewId, -1))
        if (selectable->getIsMainSelectable())
            return selectable;
    return nullptr;
}

void CItem::setSelected(qint64 viewId) const
{
    if (ISelectable* main = getMainSelectable(viewId))
        main->setIsSelected(true);
}

void CItem::createSelectable(qint64 viewId) const
{
    if (viewId == -1) {
        // A view id of -1 would call this method with the same argument again and never end, so it
        // is skipped.
        for (qint64 view : viewIds())
            if (view != -1)
                createSelectable(view);
        return;
    }
    // An existing main selectable is kept and only announced, so repeated calls do not create a
    // second one. A new one has to be flagged as main, because that flag is what getMainSelectable
    // searches for.
    if (getMainSelectable(viewId)) {
        updateSelectableInItemPanel(-1);
    } else if (ISelectable* created = createItemSelectable(m_nMask, m_nSimulationId, viewId, m_nId, true)) {
        if (IItemSelectable* s = itemSelectable(created))
            s->setIsMainSelectable(true);
    }
    // Runs in both cases, as the parent or children may have gained their main selectables since
    // the last call.
    connectParentChildSelectable(viewId);
}

void CItem::deleteSelectable(qint64 viewId) const
{
    if (viewId == -1) {
        for (qint64 view : viewIds())
            deleteSelectable(view);
        return;
    }
    // Removal defers the destruction, so the list stays valid while it is walked.
    const QVector<ISelectable*> list = selectables(viewId, -1);
    // Removal takes two passes: first the selectables without a parent selectable and those that
    // are not item selectables, then the ones that hang under a parent. The parent is asked for
    // before anything in that second group is removed.
    QVector<ISelectable*> remaining;
    for (ISelectable* selectable : list) {
        const IItemSelectable* s = itemSelectable(selectable);
        if (s && s->getParentSelectable())
            remaining.append(selectable);
        else
            SelectableManager()->removeSelectable(selectable, true);
    }
    for (ISelectable* selectable : remaining)
        SelectableManager()->removeSelectable(selectable, true);
}

void CItem::removeAllSelectables() const
{
    // The manager skips any that an earlier one's removal took away.
    SelectableManager()->removeSelectables(selectables(-1, -1), true);
}

void CItem::updateSelectableParent(CItem* parentItem) const
{
    for (qint64 view : viewIds()) {
        IItemSelectable* main = itemSelectable(getMainSelectable(view));
        if (!main)
            break;
        // With no parent item, or one that has no main selectable in this view, null is passed and
        // the selectable is detached.
        main->setParentSelectable(parentItem ? parentItem->getMainSelectable(view) : nullptr, false);
    }
}

void CItem::connectParentChildSelectable(qint64 viewId) const
{
    ISimulation* simulation = getSimulation();
    if (!simulation)
        return;
    IItemSelectable* main = itemSelectable(getMainSelectable(viewId));
    if (!main)
        return;
    // Links upwards and downwards, so the order of creation does not matter. If the parent's
    // selectable comes first, the child's call joins them here; if the child's comes first, the
    // parent's call does so in the loop below.
    if (const CItem* parent = simulation->getItem(getParentId(), -1))
        if (ISelectable* parentMain = parent->getMainSelectable(viewId))
            main->setParentSelectable(parentMain, false);
    for (qint64 childId : getChildIdList(-1, false))
        if (const CItem* child = simulation->getItem(childId, -1))
            if (ISelectable* childMain = child->getMainSelectable(viewId))
                main->addChildSelectable(childMain, false);
}

void CItem::updateSelectableInItemPanel(qint64 mask) const
{
    for (ISelectable* selectable : selectables(-1, mask))
        SelectableManager()->updateSelectable(selectable);
}
