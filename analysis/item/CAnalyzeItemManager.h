#pragma once

#include "analysis/item/AnalyzeItemType.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVector>

class CAnalyzeItem;

// The single owner of every analysis item: makes items by kind, gives them
// ids, keeps them in one ordered list, finds them by id, position, kind and
// identification, connects each to the filter list's signals, relays the
// items' signals as its own, removes items (deleted later, from the event
// loop) and saves and loads all of them.
class CAnalyzeItemManager : public QObject
{
    Q_OBJECT

public:
    CAnalyzeItemManager();
    ~CAnalyzeItemManager() override;

    // Makes a registered item of a kind (0 to 5); the charts of kinds 4 and 5
    // come with the work table that belongs to them. Null for other kinds.
    CAnalyzeItem* createItem(AnalyzeItem_e kind);
    // Lists the item under the id (-1: a new one), announces it and connects it; nothing when it is listed.
    void addItem(CAnalyzeItem* item, qint64 id);
    // One more than the largest listed id; 1 for an empty list.
    qint64 getNewId() const;
    // Disconnects the item, takes it out of the list and announces it; the item is deleted from the event loop.
    void removeItem(qint64 id);
    // Removes every item, in list order.
    void clearItems();
    // The item with the id; null for -1 or an unknown id.
    CAnalyzeItem* getAnalyzeItem(qint64 id) const;
    // The list position of the item with the id; -1 when none.
    qint64 getAnalyzeItemIndex(qint64 id) const;
    // The id of the item at a list position; -1 outside the list.
    qint64 getAnalyzeItemId(qint64 index) const;
    // Number of listed items.
    qint64 getAnalyzeItemCount() const { return m_pItemList.size(); }
    // The ids of the items of a kind (AnalyzeItem_Any: every item), in list order.
    QVector<qint64> getAnalyzeItemIdList(AnalyzeItem_e kind) const;
    // The listed items, in list order.
    const QVector<CAnalyzeItem*>& getAnalyzeItemList() const { return m_pItemList; }
    // The first item that the identification names; null when none.
    CAnalyzeItem* searchAnalyzeItem(const QByteArray& identification) const;
    // Makes (true) or breaks (false) the item's connections to the manager and the filter list.
    void connectItem(CAnalyzeItem* item, bool connect);
    // The last selected item; -1 before any.
    qint64 getSelectedItemId() const { return m_nSelectedItemId; }

    // Every item with its kind and identification.
    QByteArray saveToByteArray() const;
    // Reloads listed items of the same identification in place and makes the
    // others by kind; items the bytes do not name are removed. False, items
    // unchanged, for damaged bytes.
    bool loadFromByteArray(const QByteArray& bytes, double version);
    // The items that loading the bytes would remove, as they are listed: those the bytes do not
    // name. None for damaged bytes, which leave the items as they are.
    QVector<CAnalyzeItem*> getItemsNotIn(const QByteArray& bytes) const;

signals:
    void SignalAnalyzeItemCreated(qint64 itemId);
    void SignalAnalyzeItemDeleted(qint64 itemId);
    void SignalAnalyzeItemSelected(qint64 itemId);
    void SignalAnalyzeItemNameChanged(qint64 itemId);
    void SignalAnalyzeItemDataSourceCountChanged(qint64 itemId);
    void SignalAnalyzeItemDataSourceDataIdChanged(qint64 itemId, qint64 sourceIndex);
    void SignalAnalyzeItemActivated(qint64 itemId);
    void SignalAnalyzeItemPropertyParameterChanged(qint64 itemId, QString name, QString key);
    void SignalDataSourcePropertyParameterChanged(qint64 itemId, qint64 sourceIndex, QString name, QString key);

public slots:
    // Stores and announces a newly selected item.
    void SlotAnalyzeItemSelected(qint64 itemId);

private:
    QVector<CAnalyzeItem*> m_pItemList;
    qint64 m_nSelectedItemId = -1;
};

// The single analysis item manager.
CAnalyzeItemManager* AnalyzeItemManager();
