#pragma once

#include "analysis/item/AnalyzeItemType.h"

#include <QByteArray>
#include <QObject>
#include <QVector>

class CAnalyzeItem;

// The single owner of every analysis item: gives items their ids, keeps them
// in one ordered list, finds them by id, position, kind and identification,
// and removes them (deleted later, from the event loop).
class CAnalyzeItemManager : public QObject
{
    Q_OBJECT

public:
    CAnalyzeItemManager();
    ~CAnalyzeItemManager() override;

    // Lists the item under the id (-1: a new one) and announces it; nothing when it is listed.
    void addItem(CAnalyzeItem* item, qint64 id);
    // One more than the largest listed id; 1 for an empty list.
    qint64 getNewId() const;
    // Takes the item out of the list and announces it; the item is deleted from the event loop.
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

signals:
    void SignalAnalyzeItemCreated(qint64 itemId);
    void SignalAnalyzeItemDeleted(qint64 itemId);
    void SignalAnalyzeItemNameChanged(qint64 itemId);
    void SignalDataSourcePropertyParameterChanged(qint64 itemId, qint64 sourceIndex, QString name, QString key);

private:
    // Makes or breaks the relay of the item's signals.
    void connectItem(CAnalyzeItem* item, bool connect);

    QVector<CAnalyzeItem*> m_pItemList;
};

// The single analysis item manager.
CAnalyzeItemManager* AnalyzeItemManager();
