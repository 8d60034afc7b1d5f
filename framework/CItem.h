#pragma once

#include "core/CDataPack.h"
#include "core/DMatrix4x4.h"
#include "core/IVector3D.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class CByteWriter;
class CTransform;
class ISelectable;
class ISimulation;

// What an item's change means to the items that depend on it.
enum DependChange_e : qint32
{
    DependDeleted = 0,        // the item was deleted: forget its id
    DependPanelChanged = 1,   // its items-panel entry changed: update own entries
    DependDisplayChanged = 2  // its geometry or display changed: refresh own selectables
};

// One item of a simulation (zone, body, block, ...): its settings as a data
// pack plus identity fields kept outside the pack. Items hold ids, never
// pointers, of other items and find them through their simulation.
class CItem : public CDataPack
{
public:
    CItem();
    // Removes the item's selectables from the selectable manager.
    ~CItem() override;
    CItem(const CItem&) = delete;
    CItem& operator=(const CItem&) = delete;

    // Takes everything of the other item, identity fields included, but for its simulation.
    void copyData(const CDataPack* other) override;
    // Pack bytes, simulation id, ids, type, kind, mask, occurrence names and count, grid dimension.
    QByteArray saveToByteArray() const override;
    // Reads the form saveToByteArray writes, keeping the simulation the item is in; false, with
    // nothing changed, when the bytes are damaged.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    // Takes bytes saveToByteArray wrote that differ from the item's own only in the items
    // depending on it, as making or deleting those leaves them: that list alone, nothing the item
    // shows changing. False when they differ in more; the item then has to load them whole.
    bool takeDependedItemIds(const QByteArray& bytes);
    // The ids of the items depending on the item in such bytes; false when they do not read as
    // far as that list (takeDependedItemIds compares the rest).
    virtual bool readDependedItemIds(const QByteArray& bytes, QVector<qint64>* ids) const;

    // The item-specific data shared by linked occurrences; copied by copyItemData.
    virtual bool copyItemData(CItem* source);
    virtual QByteArray getItemData() const;
    virtual void clampData() {}
    virtual void setIsSimulationClosing(bool closing);
    virtual bool getIsSimulationClosing() const;
    // Display state of the item in one view.
    virtual QByteArray saveDispToByteArray(qint64 viewId) const;
    // The same bytes as a byte array field, as writer << saveDispToByteArray(viewId) writes them.
    virtual void writeDispTo(CByteWriter& writer, qint64 viewId) const;
    virtual bool loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version);
    virtual void setSimulationId(qint64 id) { m_nSimulationId = id; }
    virtual qint64 getSimulationId() const { return m_nSimulationId; }
    virtual void setId(qint64 id) { m_nId = id; }
    virtual qint64 getId() const { return m_nId; }
    virtual void setInnerId(qint64 id) { m_nInnerId = id; }
    virtual qint64 getInnerId() const { return m_nInnerId; }
    virtual void setItemType(qint64 type) { m_nItemType = type; }
    virtual qint64 getItemType() const { return m_nItemType; }
    virtual void setItemKind(qint64 kind) { m_nItemKind = kind; }
    virtual qint64 getItemKind() const { return m_nItemKind; }
    virtual void setMask(qint64 mask) { m_nMask = mask; }
    virtual qint64 getMask() const { return m_nMask; }
    // Stores the name of an occurrence (from 0), filling shorter lists with empty names.
    virtual void setName(const QString& name, qint64 index);
    // The name of an occurrence; empty outside the list.
    virtual QString getName(qint64 index) const;
    virtual void setOccurrenceCount(qint64 count) { m_nOccurrenceCount = count; }
    virtual qint64 getOccurrenceCount() const { return m_nOccurrenceCount; }
    virtual void setIsLinked(bool linked);
    virtual bool getIsLinked() const;
    // The first name followed by " @ <name>" for each further named occurrence.
    virtual QString getFullName() const;

    // Log items answer these.
    virtual bool getIsLogItem() const { return false; }
    virtual QString getLogFileName() const { return QString(); }
    virtual QStringList getLogVariableNameList() const { return QStringList(); }
    virtual qint64 getLogValueCount() const { return 0; }
    // One list of cell texts per data row.
    virtual QVector<QStringList> getLogValueList() const { return QVector<QStringList>(); }
    // One list of numbers per data row (999999 where a cell holds no number).
    virtual QVector<QVector<double>> getLogTimeList() const { return QVector<QVector<double>>(); }
    virtual bool getIsLogVariableVisible(qint64 column) const;

    virtual qint64 getNodeCount() const { return 0; }
    virtual qint64 getCellCount() const { return 0; }

    // Identification: the bytes of the item's grid (block and zone classes fill them).
    virtual QByteArray getCompleteIdentification();
    // The sorted identifications of the direct children, cached.
    virtual QByteArray getEntityIdentification();
    virtual void clearIdentification();
    // Item id, type and full name, to find the item again.
    virtual QByteArray saveIdentification() const;
    // Whether identification bytes saved for id - offset name this item.
    // (The bytes begin with the id: the simulation's searchItem asks only the items of that id.)
    virtual bool isMatchIdentification(const QByteArray& bytes, qint64 idOffset) const;

    virtual bool getIsContainer() const;
    virtual void setIsContainer(bool container);
    virtual QString getDescription() const;
    virtual void setDescription(const QString& description);
    virtual IVector3D getGridDimension() const { return m_GridDimension; }
    virtual void setGridDimension(const IVector3D& dimension) { m_GridDimension = dimension; }
    virtual qint64 getGridStatus() const { return m_nGridStatus; }
    virtual void setGridStatus(qint64 status) { m_nGridStatus = status; }
    // Registers the item's grids with the grid manager (block and zone classes).
    virtual void registerGrid() {}
    virtual qint64 getGridType() const;
    virtual void setGridType(qint64 type);
    virtual DMatrix4x4 getGridTransform() const;
    virtual void setGridTransform(const DMatrix4x4& transform);
    // Stores the flip flags (1 per flipped direction) and, when asked, flips I, J, K in that order.
    virtual void setConvert(const IVector3D& convert, bool apply);
    virtual IVector3D getConvert() const;
    virtual void setCellPointTolerance(double tolerance);
    virtual double getCellPointTolerance() const;
    // Hands the transform to the direct children, then refreshes and announces the item's selectables.
    virtual void transformItem(const CTransform& transform, bool append);
    // Flips the item's grid in a direction (a Direction_e value: 0 I, 1 J, 2 K).
    virtual void flipDirection(int direction);

    // Selectables.
    // The item's main selectable in a view (-1: any view), or null.
    virtual ISelectable* getMainSelectable(qint64 viewId) const;
    virtual void setSelected(qint64 viewId) const;
    // Creates the main selectable in a view (-1: every view of the simulation).
    virtual void createSelectable(qint64 viewId) const;
    virtual void deleteSelectable(qint64 viewId) const;
    // Hangs the main selectables under the parent item's ones (none: detached).
    virtual void updateSelectableParent(CItem* parentItem) const;
    virtual void connectParentChildSelectable(qint64 viewId) const;
    virtual void updateSelectableInItemPanel(qint64 mask) const;

    // Tree and dependencies.
    virtual qint64 getParentId() const;
    virtual void setParentId(qint64 parentId, bool raw);
    virtual void removeFromParent();
    // Direct children of a type (-1: all); recursive: the item and all descendants, depth first.
    virtual QVector<qint64> getChildIdList(qint64 itemType, bool recursive) const;
    virtual void addChild(qint64 childId, bool raw);
    virtual void removeChild(qint64 childId);
    virtual void removeAllChildren(bool raw);
    virtual QVector<qint64> getDependedItemIdList() const;
    virtual void addDependedItemId(qint64 id);
    virtual void removeDependedItemId(qint64 id);
    virtual void notifyDependedItems(DependChange_e change);
    // Called on a dependant when the item it depends on changed.
    virtual void depandedChanged(qint64 itemId, DependChange_e change);
    // Forgets a deleted item as parent, child and dependant.
    virtual void itemIdDeleted(qint64 id);
    // Forgets deleted items (their ids in the order they went, and as a set) as itemIdDeleted
    // forgets each; base: itemIdDeleted for each id. An item that keeps ids of others may read
    // them once against the set instead.
    virtual void itemIdsDeleted(const QVector<qint64>& ids, const QSet<qint64>& idSet);
    // Whether the item names one of the ids, so that itemIdsDeleted of them may change it; it
    // may answer true for an item it leaves as it was, never false for one it changes. An item
    // that overrides itemIdsDeleted overrides this as well. Base: its children, parent and dependants.
    virtual bool getIsNamingAnyOf(const QSet<qint64>& idSet) const;
    // Shifts the item's own id and every id it stores.
    virtual void applyIdOffset(qint64 offset);
    // Whether every id applyIdOffset shifts stays a 64-bit number.
    bool canApplyIdOffset(qint64 offset) const;

    // Grid file names.
    QString getGridAbsoluteFileName() const;
    void setGridAbsoluteFileName(const QString& name);
    QString getGridRelativeFileName() const;
    void setGridRelativeFileName(const QString& name);
    QString getGridRemoteFileName() const;
    void setGridRemoteFileName(const QString& name);

    // The simulation that owns the item, or null.
    ISimulation* getSimulation() const;
    // Asks every selectable of the item, in every view, to rebuild its drawing, then
    // announces each through the selectable manager so that what is made from it follows.
    void refreshSelectables() const;

protected:
    // What the base itemIdDeleted does for every id of the set: the item's children, parent and
    // dependants are each read once.
    void forgetItemIds(const QSet<qint64>& idSet);
    QByteArray m_baCompleteIdentification;
    QByteArray m_baEntityIdentification;

private:
    // The item's selectables in a view (-1: every view) with a mask (-1: all).
    QVector<ISelectable*> selectables(qint64 viewId, qint64 mask) const;
    // The views that show the item's simulation.
    QVector<qint64> viewIds() const;
    // Removes every registered selectable of the item, in every view.
    void removeAllSelectables() const;
    // Reports an item outside any simulation.
    static void reportNoSimulation();
    // Keeps a container's description at "<n> Item(s)".
    void updateContainerDescription(qint64 childCount);
    // The recursive child list, each item visited once.
    void collectChildren(qint64 itemType, QVector<qint64>& result, QVector<qint64>& visited) const;

    qint64 m_nSimulationId = -1;
    qint64 m_nId = -1;
    qint64 m_nInnerId = 0;
    qint64 m_nItemType = -1;
    qint64 m_nItemKind = -1;
    qint64 m_nMask = 0;
    QStringList m_sNameList;
    qint64 m_nOccurrenceCount = 1;
    IVector3D m_GridDimension;
    qint64 m_nGridStatus = -1;
};
