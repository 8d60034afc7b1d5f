#pragma once

#include "analysis/item/CTableItem.h"

// The force distribution table: forces and moments on dropped surfaces by segment.
// Surfaces dragged from the items panel become subjects of one filter per
// simulation and view; the table shows every column of each filter.
class CForceDistributionTableItem : public CTableItem
{
    Q_OBJECT

public:
    // A registered item without data sources that takes data only from drops.
    CForceDistributionTableItem();

    // The table's properties, its column properties hidden.
    void initializeProperties() override;
    // The table's source properties; the source shows all its filter's data ids, without a choice.
    bool initializeDataSourceProperties(CDataSource& source) override;
    // Makes or reuses the filters of the surfaces and recomputes them.
    void addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e type) override;
    bool dragEnterEvent(const QMimeData* mimeData) override;
    void dropEvent(const QMimeData* mimeData) override;
    // The dragged surfaces that carry "CanIntegrateForce".
    QVector<qint64> getDragSelectableIdList(const QMimeData* mimeData) const override;
};
