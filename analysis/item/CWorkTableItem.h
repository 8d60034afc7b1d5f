#pragma once

#include "analysis/item/CTableItem.h"

// The work table (kind 7) that belongs to a chart or scatter item: a table of
// the linked item's data, named after it, identified through it and removed
// with it.
class CWorkTableItem : public CTableItem
{
    Q_OBJECT

public:
    // A work table of the linked item, registered with the manager and named after that item.
    explicit CWorkTableItem(qint64 linkedItemId);
    ~CWorkTableItem() override;

    // The chart or scatter item the table belongs to.
    qint64 getLinkedItemId() const override { return m_nLinkedItemId; }
    bool isLinkedItem() const override { return true; }
    // The kind followed by the linked item's identification number (-1 when it is gone).
    QByteArray saveIdentification() const override;
    // Whether the bytes name kind 7 and the identification number of the existing linked item.
    bool isMatchIdentification(const QByteArray& bytes) const override;

private slots:
    // The table goes with its linked item.
    void SlotAnalyzeItemDeleted(qint64 itemId);

private:
    qint64 m_nLinkedItemId = -1;
};
