#pragma once

#include "analysis/item/CTableItem.h"

// The work table (kind 7) that belongs to a chart or scatter item: a table of
// the linked item's data sources, named after it ("Work Table: <name>"),
// identified through it and removed with it. It takes no dropped selectables.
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
    // A work table has no context menu.
    void showMenu() override {}
    // "LinkData" set true copies the linked item's data ids; other changes are announced.
    void propertyParameterChanged(QString name, QString key) override;
    // Announces the change only: the table's colours never reach the chart's filters.
    void dataSourcePropertyParameterChanged(CDataSource* source, QString name, QString key) override;

private slots:
    // The table goes with its linked item.
    void SlotAnalyzeItemDeleted(qint64 itemId);
    // The table is named after its linked item.
    void SlotAnalyzeItemNameChanged(qint64 itemId);
    // The table takes over the linked item's data sources.
    void SlotAnalyzeItemDataSourceCountChanged(qint64 itemId);
    // The table follows the linked item's choice of data ids.
    void SlotDataSourceDataIdChanged(qint64 itemId, qint64 sourceIndex);

private:
    qint64 m_nLinkedItemId = -1;
};
